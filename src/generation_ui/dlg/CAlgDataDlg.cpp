/*
 * Keeps an outline of generator entries as a flat list of rows in display order, where a row holds
 * its depth and the index of its parent. Opening a row inserts its children behind it and closing
 * erases all its descendants, so row indexes hold only until the next such change and parent
 * indexes are renumbered with it. A row's 32-bit value leads through m_objects or m_keys back to
 * the reference that CGeneratorData needs to give the row's children or text. The list control
 * mirrors m_rows index by index, so a change to the rows has to be followed by RefreshList.
 */
#include "generation_ui/dlg/CAlgDataDlg.h"

#include "engine/Generator.h"
#include "model/CRok.h"
#include "ui/CPopupMenu.h"

IMPLEMENT_DYNAMIC(CAlgDataDlg, CDialog)

namespace {

// The static's initializer runs once in the process, so later dialogs find the template already
// registered.
void RegisterAlgDataTemplate() {
    static const bool bDone = [] {
        auto at = [](CControlDesc d, CRect r) {
            d.m_rect = r;
            return d;
        };
        // Captions with this flag are shown as written. The OK button goes without it, because
        // "#3333" is a text number that has to be translated.
        constexpr unsigned kPlain = DCS_NOTRANSLATE;
        CDialogTemplate t;
        t.m_nId = IDD_ALG_DATA;
        t.m_strCaption = "Algoritmus - Data";
        // The outline and the text side by side, the buttons in one row below; the whole dialog
        // fits a 1024 x 768 screen.
        t.m_size = CSize(1000, 680);
        t.m_controls = {
            at({IDC_ALGDATA_TREE, EControlKind::ListBox, "", "", 0, kPlain}, CRect(8, 8, 496, 632)),
            at({IDC_ALGDATA_TEXT, EControlKind::Edit, "", "", 0, DCS_MULTILINE | DCS_READONLY | DCS_SAMEROW | kPlain},
               CRect(504, 8, 992, 632)),
            at({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT}, CRect(8, 642, 88, 670)),
            at({IDC_ALGDATA_PROFILING, EControlKind::Button, "Profiling Data", "", 0, kPlain},
               CRect(104, 642, 224, 670)),
            at({IDC_ALGDATA_COMPLEXITY, EControlKind::Button, "Zlozitost", "", 0, DCS_SAMEROW | kPlain},
               CRect(240, 642, 340, 670)),
            at({IDC_ALGDATA_CONDITIONS, EControlKind::Button, "Podmienky", "", 0, DCS_SAMEROW | kPlain},
               CRect(348, 642, 448, 670)),
            at({IDC_ALGDATA_ORDER, EControlKind::Button, "Poradie", "", 0, DCS_SAMEROW | kPlain},
               CRect(456, 642, 556, 670)),
            at({IDC_ALGDATA_PROFILING_NODES, EControlKind::Button, "ProfilingSIntegers", "", 0, DCS_SAMEROW | kPlain},
               CRect(852, 642, 992, 670)),
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

// The base class receives only the template's id; the body registers the template itself, which
// has to happen before the dialog is opened. The dialog keeps a reference to data, so data must
// outlive it.
CAlgDataDlg::CAlgDataDlg(CGeneratorData& data, CWnd* pParent) : CDialog(IDD_ALG_DATA, pParent), m_data(data) {
    RegisterAlgDataTemplate();
    OnCommandHandler(IDC_ALGDATA_TREE, LBN_SELCHANGE, [this] { OnSelChange(); });
    OnCommandHandler(IDC_ALGDATA_TREE, LBN_DBLCLK, [this] { OnDoubleClick(); });
    OnCommandHandler(IDC_ALGDATA_COMPLEXITY, BN_CLICKED, [this] { OnComplexity(); });
    OnCommandHandler(IDC_ALGDATA_CONDITIONS, BN_CLICKED, [this] { OnConditions(); });
    OnCommandHandler(IDC_ALGDATA_ORDER, BN_CLICKED, [this] { OnOrder(); });
    // "Profiling Data" and "ProfilingSIntegers" do nothing.
}

// Starts from empty arrays and adds the root entries only; deeper levels are fetched when a row is
// opened. The rows' values index m_objects and m_keys, so the three are cleared together.
bool CAlgDataDlg::OnInitDialog() {
    m_rows.clear();
    m_objects.clear();
    m_keys.clear();
    for (const SAlgDataEntry& entry : m_data.GetRootEntries())
        AddItem(entry.m_strTitle, DataOf(entry), -1, entry.m_bHasChildren, entry.m_nImage);
    RefreshList();
    return CDialog::OnInitDialog();
}

// Stores the entry's object or key and answers the tagged index for it; the third object gives
// 0xABCD0002. An object wins over a key when the entry has both. An entry with neither gives 0,
// which matches no tag.
std::uint32_t CAlgDataDlg::DataOf(const SAlgDataEntry& entry) {
    if (entry.m_ref.m_pObject) {
        m_objects.push_back(entry.m_ref.m_pObject);
        return (kAlgDataObjectTag << 16) | static_cast<std::uint32_t>((m_objects.size() - 1) & 0xFFFFu);
    }
    if (!entry.m_ref.m_strKey.empty()) {
        m_keys.push_back(entry.m_ref.m_strKey);
        return (kAlgDataKeyTag << 16) | static_cast<std::uint32_t>((m_keys.size() - 1) & 0xFFFFu);
    }
    return 0;
}

// nParent must be -1 or an existing row, as it is used as an index unchecked. With a parent at row
// 2 (depth 1), its children at rows 3 and 4 and a row of depth 1 at 5, the scan stops at 5 and the
// new row goes there.
int CAlgDataDlg::AddItem(const std::string& title, std::uint32_t nData, int nParent, bool bHasChildren, int nImage) {
    SRow row;
    row.m_strTitle = title;
    row.m_nData = nData;
    row.m_nParent = nParent;
    row.m_nDepth = nParent >= 0 ? m_rows[static_cast<std::size_t>(nParent)].m_nDepth + 1 : 0;
    row.m_bHasChildren = bHasChildren;
    row.m_nImage = nImage;
    // The last child of the parent: after the parent's last descendant.
    int nAt = nParent + 1;
    if (nParent < 0) {
        nAt = GetRowCount();
    } else {
        while (nAt < GetRowCount() && m_rows[static_cast<std::size_t>(nAt)].m_nDepth > row.m_nDepth - 1) ++nAt;
    }
    // Rows from nAt on move down by one, so parent indexes that point at them must follow. The new
    // row's own parent lies above nAt and stays as it is.
    for (SRow& r : m_rows)
        if (r.m_nParent >= nAt) ++r.m_nParent;
    m_rows.insert(m_rows.begin() + nAt, row);
    return nAt;
}

// Reverses DataOf for objects: the high half must carry the object tag and the low half must lie
// within m_objects. A row that stands for a key, or an nRow of -1 for no selection, gives null.
CObject* CAlgDataDlg::GetItemObject(int nRow) const {
    if (nRow < 0 || nRow >= GetRowCount()) return nullptr;
    const std::uint32_t n = m_rows[static_cast<std::size_t>(nRow)].m_nData;
    const std::size_t i = n & 0xFFFFu;
    return (n >> 16) == kAlgDataObjectTag && i < m_objects.size() ? m_objects[i] : nullptr;
}

std::string CAlgDataDlg::GetItemKey(int nRow) const {
    if (nRow < 0 || nRow >= GetRowCount()) return {};
    const std::uint32_t n = m_rows[static_cast<std::size_t>(nRow)].m_nData;
    const std::size_t i = n & 0xFFFFu;
    return (n >> 16) == kAlgDataKeyTag && i < m_keys.size() ? m_keys[i] : std::string();
}

int CAlgDataDlg::GetRowParent(int nRow) const {
    return nRow >= 0 && nRow < GetRowCount() ? m_rows[static_cast<std::size_t>(nRow)].m_nParent : -1;
}

// Answers a reference, hence the static empty string for an index out of range. A reference to a
// row's title holds only until the rows change.
const std::string& CAlgDataDlg::GetRowTitle(int nRow) const {
    static const std::string s_empty;
    return nRow >= 0 && nRow < GetRowCount() ? m_rows[static_cast<std::size_t>(nRow)].m_strTitle : s_empty;
}

// Rebuilds the reference that DataOf took apart, with either the object or the key filled in; both
// stay empty for a row that stands for nothing.
SAlgDataRef CAlgDataDlg::RefOf(int nRow) const {
    SAlgDataRef ref;
    ref.m_pObject = GetItemObject(nRow);
    if (!ref.m_pObject) ref.m_strKey = GetItemKey(nRow);
    return ref;
}

// Starts at the row's parent, never at the row itself. With an object at row 0, a key at row 1
// below it and a key at row 2 below that, row 2 gives the object of row 0.
CObject* CAlgDataDlg::ParentObjectOf(int nRow) const {
    // A key below a key belongs to the nearest row above that stands for an object.
    for (int n = GetRowParent(nRow); n >= 0; n = GetRowParent(n))
        if (CObject* p = GetItemObject(n)) return p;
    return nullptr;
}

// Erases the whole run of deeper rows behind nRow, grandchildren included. It leaves the list
// control alone, so the caller has to call RefreshList.
void CAlgDataDlg::CollapseRow(int nRow) {
    if (nRow < 0 || nRow >= GetRowCount()) return;
    SRow& row = m_rows[static_cast<std::size_t>(nRow)];
    int nEnd = nRow + 1;
    while (nEnd < GetRowCount() && m_rows[static_cast<std::size_t>(nEnd)].m_nDepth > row.m_nDepth) ++nEnd;
    const int nRemoved = nEnd - nRow - 1;
    m_rows.erase(m_rows.begin() + nRow + 1, m_rows.begin() + nEnd);
    // With nRow 2 and descendants at rows 3 to 5, nEnd is 6 and nRemoved is 3, so a parent index
    // of 7 becomes 4. Indexes up to nRow are below nEnd and stay.
    for (SRow& r : m_rows)
        if (r.m_nParent >= nEnd) r.m_nParent -= nRemoved;
    m_rows[static_cast<std::size_t>(nRow)].m_bExpanded = false;
}

// Collapsing first keeps a second opening from adding the children twice. Children go in behind
// nRow, so nRow stays valid throughout, and AddItem puts each one last, which keeps the
// generator's order.
void CAlgDataDlg::ExpandRow(int nRow) {
    if (nRow < 0 || nRow >= GetRowCount()) return;
    CollapseRow(nRow);
    const std::vector<SAlgDataEntry> children = m_data.GetChildren(ParentObjectOf(nRow), RefOf(nRow));
    for (const SAlgDataEntry& child : children)
        AddItem(child.m_strTitle, DataOf(child), nRow, child.m_bHasChildren, child.m_nImage);
    m_rows[static_cast<std::size_t>(nRow)].m_bExpanded = true;
    // The generator may promise children and then give none; after the row is closed again it then
    // shows no "+".
    if (children.empty()) m_rows[static_cast<std::size_t>(nRow)].m_bHasChildren = false;
    RefreshList();
}

// Calls OnSelChange directly, so the text pane follows without depending on a notification from
// the list.
void CAlgDataDlg::SelectRow(int nRow) {
    if (CDialogControl* pList = GetDlgItem(IDC_ALGDATA_TREE)) pList->SetCurSel(nRow);
    OnSelChange();
}

// Answers the first match in list order. Children of a closed row are not in m_rows and so cannot
// be found.
int CAlgDataDlg::FindRow(const std::string& title, int nParent) const {
    for (int i = 0; i < GetRowCount(); ++i) {
        const SRow& r = m_rows[static_cast<std::size_t>(i)];
        if (r.m_strTitle == title && (nParent < 0 ? true : r.m_nParent == nParent)) return i;
    }
    return -1;
}

// Four spaces for each level, then a mark two characters wide, so titles of one depth line up:
// depth 2 starts its mark after 8 spaces. The open mark is tested first and wins over "+".
std::string CAlgDataDlg::RowText(const SRow& row) const {
    std::string s(static_cast<std::size_t>(row.m_nDepth) * 4, ' ');
    s += row.m_bExpanded ? "- " : row.m_bHasChildren ? "+ " : "  ";
    return s + row.m_strTitle;
}

void CAlgDataDlg::RefreshList() {
    CDialogControl* pList = GetDlgItem(IDC_ALGDATA_TREE);
    if (!pList) return;
    // Read before the list is emptied and restored by index, not by entry. When rows above it came
    // or went, the index means another row, so callers that open or close a row select it again
    // themselves.
    const int nSel = pList->GetCurSel();
    pList->ResetContent();
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        pList->AddString(RowText(m_rows[i]));
        pList->SetItemData(static_cast<int>(i), m_rows[i].m_nData);
    }
    if (nSel >= 0 && nSel < GetRowCount()) pList->SetCurSel(nSel);
}

void CAlgDataDlg::OnSelChange() {
    CDialogControl* pList = GetDlgItem(IDC_ALGDATA_TREE);
    const int nRow = pList ? pList->GetCurSel() : -1;
    const std::string text = nRow >= 0 ? m_data.GetText(ParentObjectOf(nRow), RefOf(nRow)) : std::string();
    SetDlgItemText(IDC_ALGDATA_TEXT, text);
}

// A row that is closed and has no children is only selected again. A selection of 0 or more also
// proves that pList is not null for the last line.
void CAlgDataDlg::OnDoubleClick() {
    CDialogControl* pList = GetDlgItem(IDC_ALGDATA_TREE);
    const int nRow = pList ? pList->GetCurSel() : -1;
    if (nRow < 0) return;
    if (m_rows[static_cast<std::size_t>(nRow)].m_bExpanded) {
        CollapseRow(nRow);
        RefreshList();
    } else if (m_rows[static_cast<std::size_t>(nRow)].m_bHasChildren) {
        ExpandRow(nRow);
    }
    pList->SetCurSel(nRow);
}

// Takes only plain Left and Right while the outline has the focus; everything else goes to the
// base class. Once taken, the key counts as handled even when nothing is selected or there is
// nowhere to go.
bool CAlgDataDlg::PreTranslateKey(const CControlKeyEvent& event) {
    if (event.m_kind != EKeyEvent::KeyDown || event.m_nFlags != 0 || GetModel().GetFocusId() != IDC_ALGDATA_TREE ||
        (event.m_nChar != VK_RIGHT && event.m_nChar != VK_LEFT))
        return CDialog::PreTranslateKey(event);
    CDialogControl* pList = GetDlgItem(IDC_ALGDATA_TREE);
    const int nRow = pList ? pList->GetCurSel() : -1;
    if (nRow < 0 || nRow >= GetRowCount()) return true;
    // ExpandRow and CollapseRow change m_rows and may leave this reference dangling, so the code
    // after those calls uses nRow only.
    const SRow& row = m_rows[static_cast<std::size_t>(nRow)];
    if (event.m_nChar == VK_RIGHT) {
        if (row.m_bExpanded) {
            // An open row may have no children; the next row is then a sibling or belongs
            // elsewhere, and the parent check keeps the selection where it is.
            if (nRow + 1 < GetRowCount() && GetRowParent(nRow + 1) == nRow) SelectRow(nRow + 1);
        } else if (row.m_bHasChildren) {
            ExpandRow(nRow);
            pList->SetCurSel(nRow);
        }
    } else if (row.m_bExpanded) {
        CollapseRow(nRow);
        RefreshList();
        pList->SetCurSel(nRow);
    } else if (row.m_nParent >= 0) {
        SelectRow(row.m_nParent);
    }
    return true;
}

// Replaces the selected row's text but leaves the selection alone; the next OnSelChange writes
// over it.
void CAlgDataDlg::OnComplexity() { SetDlgItemText(IDC_ALGDATA_TEXT, m_data.GetComplexityText()); }

void CAlgDataDlg::OnConditions() { SetDlgItemText(IDC_ALGDATA_TEXT, ""); }

// A variable with 3 values gives -1, 0, 1 and 2. The result for a variable has at least the -1, so
// an empty one tells OnOrder to leave out the submenu.
std::vector<int> CAlgDataDlg::GetSetValueChoices(CObject* pObject) const {
    std::vector<int> values;
    if (!m_data.IsVariable(pObject)) return values;
    for (int n = -1; n < m_data.GetValueCount(pObject); ++n) values.push_back(n);
    return values;
}

void CAlgDataDlg::OnOrder() {
    CDialogControl* pList = GetDlgItem(IDC_ALGDATA_TREE);
    const int nRow = pList ? pList->GetCurSel() : -1;
    // With no selection nRow is -1, for which GetItemObject gives null, so the check below covers
    // that case and rows that stand for a key.
    CObject* pObject = GetItemObject(nRow);
    if (!pObject) return;
    CPopupMenu menu;
    menu.AddHeader(m_data.GetObjectTitle(pObject), "#e3efff");
    const std::vector<int> choices = GetSetValueChoices(pObject);
    if (!choices.empty()) {
        CPopupMenu* pValues = menu.AddSubmenu("SetValue");
        const int nCurrent = m_data.GetValue(pObject);
        for (int nValue : choices) {
            CPopupMenuItem* pItem = pValues->AddItem(nValue, std::to_string(nValue), nullptr, false, "button");
            if (!pItem) continue;
            pItem->SetIcon("button");
            pItem->Check(nValue == nCurrent);
            pItem->m_nExtra1 = 1;  // a value entry
        }
    }
    const CRect rect = GetDlgItem(IDC_ALGDATA_ORDER)->GetWindowRect();
    CPoint at(rect.left, rect.bottom + 20);
    ClientToScreen(at);
    const CPopupMenuItem* pChosen = menu.Track(this, at.x, at.y);
    // The mark set in the loop above is what allows m_nValue to be read as a value for the
    // variable; a dismissed menu or another item changes nothing.
    if (!pChosen || pChosen->m_nExtra1 != 1) return;
    m_data.SetValue(pObject, pChosen->m_nValue);
    // Fetches the selected row's text again after the new value is set. The outline keeps its rows
    // and titles as they were.
    OnSelChange();
}

// The dialog holds a reference to data, so data is declared first and lives until DoModal has
// returned. The host is asked about a tutorial only in developer mode.
void ShowAlgDataDialog(CRok& rok, CWnd* pParent) {
    if (!IsDeveloperMode() || GetGeneratorHost()->IsTutorialRunning()) return;
    CGeneratorData data(rok);
    CAlgDataDlg dlg(data, pParent);
    dlg.DoModal();
}
