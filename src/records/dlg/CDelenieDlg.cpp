/*
 * Edits how a class is divided into groups. The list dialog opens CDelenieDlg for a division,
 * which either shows six rows or passes the work to the many-groups dialog. Both end in the free
 * function ApplyDivisionGroups, which hands the texts to the class and reports a refusal, so a
 * dialog closes with OK only after the class has accepted them. They share one SDivisionEdit,
 * through which the number of a new division gets back to the list. In the list a row's item data,
 * not its index, tells which division it shows.
 */
#include "records/dlg/CDelenieDlg.h"

#include <string>
#include <utility>
#include <vector>

#include "core/CFastObList.h"
#include "core/StringUtil.h"
#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "ui/CInputDlg.h"
#include "ui/CVyberDlg.h"

IMPLEMENT_DYNAMIC(CSkupinaDlg, CMLDialog)
IMPLEMENT_DYNAMIC(CSkupinyViacDlg, CMLDialog)
IMPLEMENT_DYNAMIC(CDelenieDlg, CMLDialog)
IMPLEMENT_DYNAMIC(CDeleniaDefDlg, CMLDialog)

namespace {

// The four dialog constructors call this, and the static makes the registration run once,
// whichever dialog is made first.
void RegisterDelenieTemplates() {
    static const bool bDone = [] {
        CDialogTemplate def;
        def.m_nId = IDD_DELENIA_DEF;
        def.m_strCaption = "#1192";
        def.m_controls = {
            {1099, EControlKind::Static, "#1185"},
            {IDC_DD_CLASS, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE | DCS_SAMEROW},
            {IDC_DD_LIST,
             EControlKind::ListBox,
             "",
             "",
             0,
             DCS_NOTRANSLATE | DCS_OWNERDRAWITEMS,
             {},
             CRect(0, 0, 360, 220)},
            {IDC_DD_NEW, EControlKind::Button, "#1194", "", 0, DCS_NEWCOLUMN},
            {IDC_DD_EDIT, EControlKind::Button, "#1195"},
            {IDC_DD_DELETE, EControlKind::Button, "#1196"},
            {IDC_DD_COPY, EControlKind::Button, "#2784"},
            {IDC_DD_INFO, EControlKind::Button, "#2634"},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
        };
        RegisterDialogTemplate(def);

        CDialogTemplate d;
        d.m_nId = IDD_DELENIE;
        d.m_strCaption = "#1031";
        d.m_controls = {
            {1099, EControlKind::Static, "#1185"},
            {IDC_DELENIE_CLASS, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE | DCS_SAMEROW},
        };
        // The ids of the six rows do not follow one another, so they come from the tables in the
        // header. The count edits start hidden and ShowCounts reveals them when counts are in use.
        for (int i = 0; i < 6; ++i) {
            d.m_controls.push_back({kDelenieLabelIds[i], EControlKind::Static, "#1179"});
            d.m_controls.push_back({kDelenieNameIds[i], EControlKind::Edit});
            d.m_controls.push_back({kDelenieCountIds[i], EControlKind::Edit, "", "", 0, DCS_SAMEROW | DCS_HIDDEN});
        }
        d.m_controls.push_back({IDC_DELENIE_COUNTS, EControlKind::Check, "#2624"});
        d.m_controls.push_back({IDC_DELENIE_MORE, EControlKind::Button, "#2525"});
        d.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
        d.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1049"});
        RegisterDialogTemplate(d);

        CDialogTemplate g;
        g.m_nId = IDD_SKUPINA;
        g.m_strCaption = "#1101";
        g.m_controls = {
            {IDC_SKUPINA_NAME, EControlKind::Edit, "", "#1102"},
            {IDC_SKUPINA_COUNT, EControlKind::Edit, "", "#6426"},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1049"},
        };
        RegisterDialogTemplate(g);

        CDialogTemplate v;
        v.m_nId = IDD_SKUPINY_VIAC;
        v.m_strCaption = "#2555";
        v.m_controls = {
            {IDC_SV_LIST, EControlKind::ListBox, "", "", 0, 0, {}, CRect(0, 0, 260, 220)},
            {IDC_SV_ADD, EControlKind::Button, "#2556", "", 0, DCS_NEWCOLUMN},
            {IDC_SV_EDIT, EControlKind::Button, "#1017"},
            {IDC_SV_REMOVE, EControlKind::Button, "#2557"},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1007"},
        };
        RegisterDialogTemplate(v);
        return true;
    }();
    (void)bDone;
}

std::string DelenieTrim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

// An empty message from the class means success. The edit's division number and result group are
// handed over to be updated, so callers read them from the same struct afterwards. On false the
// calling dialogs stay open, and the user can correct the input.
bool ApplyDivisionGroups(SDivisionEdit& edit, const std::vector<std::string>& names,
                         const std::vector<std::string>& counts, bool bOneGroup) {
    if (!edit.m_pTrieda) return false;
    const std::string message =
        edit.m_pTrieda->ApplyDivisionGroups(edit.m_nDelenie, names, counts, bOneGroup, &edit.m_pResult);
    if (message.empty()) return true;
    tyvBox(message, "", MB_OK | MB_ICONWARNING);
    return false;
}

// Only the name is trimmed: " Boys " with "12" gives "Boys", a tab and "12". A name of blanks
// gives an empty line, and its count is dropped with it.
std::string MakeDivisionLine(const std::string& name, const std::string& count) {
    const std::string trimmed = DelenieTrim(name);
    return trimmed.empty() ? std::string() : trimmed + "\t" + count;
}

// An empty line comes back as an empty name and an empty count, so a row emptied in the
// many-groups list reaches the class as a group without a name.
void SplitDivisionLine(const std::string& line, std::string& name, std::string& count) {
    const auto tab = line.find('\t');
    if (tab == std::string::npos) {
        name.clear();
        count = line;
        return;
    }
    name = line.substr(0, tab);
    count = line.substr(tab + 1);
}

// --- the group dialog --------------------------------------------------------------------------

CSkupinaDlg::CSkupinaDlg(CWnd* pParent) : CMLDialog(IDD_SKUPINA, pParent) { RegisterDelenieTemplates(); }

// DDX_Text works in both directions: what the caller puts into the two members before DoModal
// appears in the edits, and OK copies the edits back. The count stays plain text here.
void CSkupinaDlg::DoDataExchange(CDataExchange* pDX) {
    CMLDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SKUPINA_NAME, m_strName);
    DDX_Text(pDX, IDC_SKUPINA_COUNT, m_strCount);
}

// --- the many-groups dialog --------------------------------------------------------------------

CSkupinyViacDlg::CSkupinyViacDlg(SDivisionEdit& edit, std::vector<std::string> startLines, CWnd* pParent)
    : CMLDialog(IDD_SKUPINY_VIAC, pParent), m_edit(edit), m_startLines(std::move(startLines)) {
    // m_edit is a reference to the caller's struct, which must outlive this dialog. This is how a
    // new division's number and result group get back to the CDelenieDlg that opened it.
    RegisterDelenieTemplates();
    OnCommandHandler(IDC_SV_ADD, BN_CLICKED, [this] { OnAdd(); });
    OnCommandHandler(IDC_SV_EDIT, BN_CLICKED, [this] { OnEdit(); });
    OnCommandHandler(IDC_SV_LIST, LBN_DBLCLK, [this] { OnEdit(); });
    OnCommandHandler(IDC_SV_REMOVE, BN_CLICKED, [this] { OnRemove(); });
}

bool CSkupinyViacDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    CDialogControl* pList = GetDlgItem(IDC_SV_LIST);
    pList->ResetContent();
    for (const std::string& line : m_startLines)
        if (!line.empty()) pList->AddString(line);
    // With no start lines to show, an existing division is read from the class. That is the case
    // when CDelenieDlg skips its own window for seven or more groups and passes six empty lines.
    if (m_edit.m_nDelenie >= 0 && pList->GetCount() == 0 && m_edit.m_pTrieda) {
        CFastObList groups;
        m_edit.m_pTrieda->CollectSkupinaOfDelenie(m_edit.m_nDelenie, groups);
        for (CObject* p : groups) {
            const auto* pSkupina = static_cast<const CSkupina*>(p);
            pList->AddString(MakeDivisionLine(pSkupina->GetName(), pSkupina->GetZiakCountText()));
        }
    }
    return true;
}

void CSkupinyViacDlg::OnAdd() {
    CSkupinaDlg dlg(this);
    if (dlg.DoModal() != IDOK || dlg.m_strName.empty()) return;
    CDialogControl* pList = GetDlgItem(IDC_SV_LIST);
    // The new group is just a line of the list until OK, so Cancel leaves the class untouched.
    pList->SetCurSel(pList->AddString(MakeDivisionLine(dlg.m_strName, dlg.m_strCount)));
}

void CSkupinyViacDlg::OnEdit() {
    CDialogControl* pList = GetDlgItem(IDC_SV_LIST);
    const int nSel = pList->GetCurSel();
    if (nSel < 0) return;
    CSkupinaDlg dlg(this);
    SplitDivisionLine(pList->GetItemText(nSel), dlg.m_strName, dlg.m_strCount);
    if (dlg.DoModal() != IDOK) return;
    // Clearing the name makes the line empty. In an existing division that is the same mark
    // OnRemove leaves, so the group at this position is deleted on OK.
    pList->SetItemText(nSel, MakeDivisionLine(dlg.m_strName, dlg.m_strCount));
    pList->SetCurSel(nSel);
}

void CSkupinyViacDlg::OnRemove() {
    CDialogControl* pList = GetDlgItem(IDC_SV_LIST);
    const int nSel = pList->GetCurSel();
    if (nSel < 0) return;
    // An existing division works by position: the empty line deletes the group there.
    if (m_edit.m_nDelenie < 0)
        pList->DeleteString(nSel);
    else
        pList->SetItemText(nSel, "");
}

void CSkupinyViacDlg::OnOK() {
    // Empty lines are passed on too, because the class matches names to the groups of an existing
    // division by position; leaving one out would move the later names onto the wrong groups.
    const CDialogControl* pList = GetDlgItem(IDC_SV_LIST);
    std::vector<std::string> names;
    std::vector<std::string> counts;
    for (int i = 0; i < pList->GetCount(); ++i) {
        std::string name;
        std::string count;
        SplitDivisionLine(pList->GetItemText(i), name, count);
        names.push_back(name);
        counts.push_back(count);
    }
    // A refused apply keeps the dialog open with its lines.
    if (ApplyDivisionGroups(m_edit, names, counts)) EndDialog(IDOK);
}

// --- the division dialog -----------------------------------------------------------------------

CDelenieDlg::CDelenieDlg(CTrieda* pTrieda, int nDelenie, CWnd* pParent) : CMLDialog(IDD_DELENIE, pParent) {
    RegisterDelenieTemplates();
    m_edit.m_pTrieda = pTrieda;
    m_edit.m_nDelenie = nDelenie;
    if (pTrieda && nDelenie >= 0) {
        CFastObList groups;
        pTrieda->CollectSkupinaOfDelenie(nDelenie, groups);
        // The loop runs through the whole division even though six rows are filled: a seventh
        // group may be the one with a student count, and a count of 0 or more in any group turns
        // the count column on. The test on i keeps the writes inside the two arrays of six.
        int i = 0;
        for (CObject* p : groups) {
            const auto* pSkupina = static_cast<const CSkupina*>(p);
            if (pSkupina->m_nZiakCount >= 0) m_bShowCounts = true;
            if (i < 6) {
                m_names[i] = pSkupina->GetName();  // as the user sees it, not a text id
                m_counts[i] = pSkupina->GetZiakCountText();
            }
            ++i;
        }
    }
    OnCommandHandler(IDC_DELENIE_COUNTS, BN_CLICKED, [this] { OnShowCounts(); });
    OnCommandHandler(IDC_DELENIE_MORE, BN_CLICKED, [this] { OnMoreGroups(); });
}

// Returns the result of whichever dialog had the last word. Up to six groups, or a new division,
// open this window first. With seven or more the lines stay empty and the many-groups dialog loads
// the groups itself.
int CDelenieDlg::DoModal() {
    if (!m_edit.m_pTrieda) return IDCANCEL;
    std::vector<std::string> lines(6);
    if (m_edit.m_nDelenie < 0 || m_edit.m_pTrieda->CountSkupinaInDelenie(m_edit.m_nDelenie) < 7) {
        const int nResult = CMLDialog::DoModal();
        // OnMoreGroups also ends the window with IDCANCEL, so the flag is what tells a hand-over
        // from a real cancel.
        if (!m_bHandOver) return nResult;
        // The typed rows are carried over as list lines: "A" with "12" becomes "A", a tab and "12"
        // while the counts are shown, and "A" with a bare tab while they are hidden.
        for (int i = 0; i < 6; ++i)
            lines[i] = MakeDivisionLine(m_names[i], m_bShowCounts ? m_counts[i] : std::string());
    }
    // This window has closed by now, so the next dialog gets this one's parent as its own. It
    // works on the same m_edit, which keeps GetDelenie and GetResultGroup valid for the caller.
    CSkupinyViacDlg many(m_edit, lines, GetParent());
    return many.DoModal();
}

bool CDelenieDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    CheckDlgButton(IDC_DELENIE_COUNTS, m_bShowCounts ? BST_CHECKED : BST_UNCHECKED);
    ShowCounts();
    GotoDlgCtrl(kDelenieNameIds[0]);
    return true;
}

void CDelenieDlg::DoDataExchange(CDataExchange* pDX) {
    CMLDialog::DoDataExchange(pDX);
    for (int i = 0; i < 6; ++i) {
        DDX_Text(pDX, kDelenieNameIds[i], m_names[i]);
        DDX_Text(pDX, kDelenieCountIds[i], m_counts[i]);
    }
    // When loading, the labels get their row numbers, "%1" becoming 1 to 6. The class is used
    // without a null check because DoModal returns before showing the window when there is none.
    if (!pDX->m_bSaveAndValidate) {
        SetDlgItemText(IDC_DELENIE_CLASS, m_edit.m_pTrieda->m_strName);
        for (int i = 0; i < 6; ++i) {
            std::string label = TranslateText("#1179");
            ReplaceAllText(label, "%1", std::to_string(i + 1));
            SetDlgItemText(kDelenieLabelIds[i], label);
        }
        ShowCounts();
    }
}

void CDelenieDlg::ShowCounts() {
    for (int nId : kDelenieCountIds) GetDlgItem(nId)->ShowWindow(m_bShowCounts ? SW_SHOW : SW_HIDE);
}

void CDelenieDlg::OnShowCounts() {
    // Hiding the column does not clear the edits, so counts already typed are back when the box is
    // ticked again.
    m_bShowCounts = IsDlgButtonChecked(IDC_DELENIE_COUNTS) == BST_CHECKED;
    ShowCounts();
}

void CDelenieDlg::OnOK() {
    if (!UpdateData(true)) return;
    std::vector<std::string> names(m_names, m_names + 6);
    // With the column hidden six empty counts are sent, whatever the hidden edits hold; the two
    // vectors stay equally long.
    std::vector<std::string> counts(6);
    if (m_bShowCounts) counts.assign(m_counts, m_counts + 6);
    if (!ApplyDivisionGroups(m_edit, names, counts)) return;
    if (m_edit.m_pTrieda->m_pRok) m_edit.m_pTrieda->m_pRok->SetModified();
    EndDialog(IDOK);
}

void CDelenieDlg::OnMoreGroups() {
    // The rows must be read into m_names and m_counts before the window closes, since DoModal
    // builds the lines from these members.
    if (!UpdateData(true)) return;
    m_bHandOver = true;
    EndDialog(IDCANCEL);
}

// --- the divisions dialog ----------------------------------------------------------------------

int CDeleniaListBox::OnMeasureItem(int /*nItem*/) {
    // The list's font (16 pixels with its leading) and room for the boxes around the names.
    return 16 + 21;
}

// The groups are collected from the class at each paint, so a row shows the division as it is now;
// the item data set by FillList says which one. Past the first check there is no early return,
// which keeps SaveDC and RestoreDC paired.
void CDeleniaListBox::OnDrawItem(CDrawItemStruct& item) {
    if (!m_pTrieda || !item.m_pDC || item.m_nItemId < 0) return;
    CDC& dc = *item.m_pDC;
    const CRect r = item.m_rcItem;
    const bool bSelected = (item.m_nItemState & ODS_SELECTED) != 0;
    const int nDelenie = static_cast<int>(item.m_nItemData);
    CFastObList groups;
    m_pTrieda->CollectSkupinaOfDelenie(nDelenie, groups);
    dc.SaveDC();
    dc.FillSolidRect(r, bSelected ? RGB(0, 120, 215) : RGB(255, 255, 255));
    const int n = groups.GetCount();
    if (n > 0) {
        // Leaves 10 pixels at each side and 5 for each box. A row from 0 to 360 with three groups
        // gives (360 - 15 - 20) / 3 = 108, so the boxes start at 10, 123 and 236 and the last ends
        // at 344.
        const int w = (r.right - n * 5 - (r.left + 10) - 10) / n;
        const bool bCounts = m_pTrieda->HasZiakCountInDelenie(nDelenie);
        // Groups without a count, marked by a negative number, add nothing to the sum. In a class
        // of 30, groups of 14 and 16 add up, while 14 and an uncounted group do not. A class
        // without an entire group never adds up.
        int nSum = 0;
        for (CObject* p : groups)
            if (static_cast<const CSkupina*>(p)->m_nZiakCount >= 0)
                nSum += static_cast<const CSkupina*>(p)->m_nZiakCount;
        const CSkupina* pEntire = m_pTrieda->GetEntireSkupina();
        const bool bCountsAddUp = pEntire && pEntire->m_nZiakCount == nSum;
        const COLORREF crBox =
            bSelected ? RGB(198, 215, 253) : (nDelenie % 2 == 1 ? RGB(147, 254, 147) : RGB(177, 254, 187));
        dc.SetBkMode(TRANSPARENT);
        for (int k = 0; k < n; ++k) {
            const auto* pSkupina = static_cast<const CSkupina*>(groups[k]);
            const CRect box(r.left + 10 + (w + 5) * k, r.top + 5, r.left + 10 + (w + 5) * k + w, r.bottom - 5);
            // With many groups the width runs out: 68 of them in a row 360 wide leave 0 for each
            // box, and then only the background is painted.
            if (box.Width() <= 0 || box.Height() <= 0) continue;
            dc.FillSolidRect(box, crBox);
            dc.SetTextColor(RGB(0, 0, 0));
            dc.DrawText(pSkupina->GetName(), CRect(box.left + 2, box.top + box.Height() / 4, box.right - 2, box.bottom),
                        DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
            dc.SetTextColor(RGB(128, 128, 128));
            dc.DrawText(pSkupina->GetPeriodsPerWeekText(), CRect(box.left, box.top, box.right - 2, box.bottom - 1),
                        DT_RIGHT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
            if (bCounts) {
                dc.SetTextColor(bCountsAddUp ? RGB(128, 128, 128) : RGB(255, 28, 28));
                dc.DrawText(pSkupina->GetZiakCountText(), CRect(box.left, box.top + 1, box.right - 2, box.bottom),
                            DT_RIGHT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
            }
        }
    }
    dc.RestoreDC(-1);
}

CDeleniaDefDlg::CDeleniaDefDlg(CTrieda* pTrieda, CWnd* pParent)
    : CMLDialog(IDD_DELENIA_DEF, pParent), m_pTrieda(pTrieda), m_list(pTrieda) {
    RegisterDelenieTemplates();
    OnCommandHandler(IDC_DD_LIST, LBN_SELCHANGE, [this] { OnSelChange(); });
    OnCommandHandler(IDC_DD_LIST, LBN_DBLCLK, [this] { OnEdit(); });
    OnCommandHandler(IDC_DD_NEW, BN_CLICKED, [this] { OnNew(); });
    OnCommandHandler(IDC_DD_EDIT, BN_CLICKED, [this] { OnEdit(); });
    OnCommandHandler(IDC_DD_DELETE, BN_CLICKED, [this] { OnDelete(); });
    OnCommandHandler(IDC_DD_INFO, BN_CLICKED, [this] { OnInfo(); });
    OnCommandHandler(IDC_DD_COPY, BN_CLICKED, [this] { OnCopy(); });
}

bool CDeleniaDefDlg::OnInitDialog() {
    if (!m_pTrieda) {
        EndDialog(IDCANCEL);
        return false;
    }
    // The list object that measures and draws the rows is attached before FillList adds any. It is
    // a member, so it lives as long as the dialog.
    SubclassDlgItem(IDC_DD_LIST, &m_list);
    CMLDialog::OnInitDialog();
    FillList();
    SetDlgItemText(IDC_DD_CLASS, m_pTrieda->m_strName);
    return true;
}

// Divisions without a text are left out, so a row's index can differ from its division: if
// division 1 has none, row 1 stands for division 2. The number is therefore kept as item data.
// OnSelChange is called by hand because setting the selection from code sends no notification, and
// the Delete button would keep its old state.
void CDeleniaDefDlg::FillList(int nSelect) {
    CDialogControl* pList = GetDlgItem(IDC_DD_LIST);
    pList->ResetContent();
    for (int d = 0; d < m_pTrieda->m_nDeleniaCount; ++d) {
        // The names the user sees: the demo's default groups keep their text ids.
        const std::string text = m_pTrieda->GetDelenieShownText(d);
        if (text.empty()) continue;
        const int nItem = pList->AddString(text);
        pList->SetItemData(nItem, static_cast<std::uintptr_t>(d));
        if (d == nSelect) pList->SetCurSel(nItem);
    }
    OnSelChange();
}

int CDeleniaDefDlg::SelectedDelenie() const {
    const CDialogControl* pList = GetDlgItem(IDC_DD_LIST);
    const int nSel = pList->GetCurSel();
    return nSel < 0 ? -1 : static_cast<int>(pList->GetItemData(nSel));
}

void CDeleniaDefDlg::OnSelChange() {
    const int nSel = GetDlgItem(IDC_DD_LIST)->GetCurSel();
    // Row 0 stands for the entire class and row -1 for no selection, so Delete is enabled from row
    // 1 on.
    GetDlgItem(IDC_DD_DELETE)->EnableWindow(nSel > 0);
}

// The dialog starts with -1, and after OK GetDelenie gives the number the class assigned. After
// Cancel the old selection is read before FillList empties the list, so it survives the refill.
void CDeleniaDefDlg::OnNew() {
    CDelenieDlg dlg(m_pTrieda, -1, this);
    const bool bOk = dlg.DoModal() == IDOK;
    if (bOk) m_bChanged = true;
    // The new division is the one selected, ready to edit or copy.
    FillList(bOk ? dlg.GetDelenie() : SelectedDelenie());
}

void CDeleniaDefDlg::OnEdit() {
    const int nSel = GetDlgItem(IDC_DD_LIST)->GetCurSel();
    if (nSel < 0) return;
    // The entire class has no groups to rename, so its row offers just the student count, edited
    // as text in an input box.
    if (nSel == 0) {
        CSkupina* pEntire = m_pTrieda->GetEntireSkupina();
        if (!pEntire) return;
        std::string text = pEntire->GetZiakCountText();
        CInputDlg dlg(&text, TranslateText("#2624"), this);
        if (dlg.DoModal() != IDOK) return;
        pEntire->SetZiakCountText(text);
        m_bChanged = true;
        FillList(0);
        return;
    }
    const int nDelenie = SelectedDelenie();
    CDelenieDlg dlg(m_pTrieda, nDelenie, this);
    if (dlg.DoModal() == IDOK) m_bChanged = true;
    FillList(nDelenie);
}

void CDeleniaDefDlg::OnDelete() {
    const int nSel = GetDlgItem(IDC_DD_LIST)->GetCurSel();
    // The entire class is no division to delete.
    if (nSel <= 0) return;
    if (tyvBox(TranslateText("#1758"), "", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    m_pTrieda->DeleteDelenie(SelectedDelenie());
    m_bChanged = true;
    // No row is selected after the refill, which also disables the Delete button through
    // OnSelChange.
    FillList();
}

void CDeleniaDefDlg::OnInfo() { tyvBox(TranslateText("#2640"), "", MB_OK | MB_ICONINFORMATION); }

void CDeleniaDefDlg::OnCopy() {
    const int nDelenie = SelectedDelenie();
    if (nDelenie < 0) return;
    CObList selection;
    CVyberDlg dlg(m_pTrieda->m_pRok, 0, &selection);
    if (dlg.DoModal() != IDOK) return;
    CFastObList groups;
    m_pTrieda->CollectSkupinaOfDelenie(nDelenie, groups);
    // A division with a single group, such as the entire class, is not copied.
    if (groups.GetCount() <= 1) return;
    for (CObject* p : selection) {
        // Objects that are not classes give null and are skipped, as is this class itself.
        auto* pOther = dynamic_cast<CTrieda*>(p);
        if (!pOther || pOther == m_pTrieda) continue;
        // A class that already has a division with these group names is left alone, so copying
        // twice makes no duplicate. m_bChanged is set only when some class receives a copy, and
        // the list needs no refill because this class stays the same.
        if (pOther->FindDelenieBySkupinaNames(groups) != -1) continue;
        pOther->AddDelenieCopy(groups);
        m_bChanged = true;
    }
}
