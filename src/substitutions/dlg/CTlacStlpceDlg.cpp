/*
 * Edits one print table: the shown columns and their order, the hidden ones, and up to four sort
 * keys with a flag each. The dialog works on copies, m_shown and m_hidden, whose indexes match the
 * rows of the two list boxes. The sort slots are filled from m_shown, and a slot leaves out the
 * keys chosen in earlier slots, so a change has to be carried from the first affected slot to the
 * last. OnOK writes the copies back to the document, while OnDefaults changes the document
 * directly.
 */
#include "substitutions/dlg/CTlacStlpceDlg.h"

#include <algorithm>

#include "platform/Translate.h"
#include "substitutions/CSuplDoc.h"
#include "substitutions/dlg/CSuplTlacSuhrnDlg.h"

IMPLEMENT_DYNAMIC(CTlacStlpceDlg, CMLDialog)

namespace {

constexpr std::array<int, 4> kColSetSlots{IDC_COLSET_SORT1, IDC_COLSET_SORT2, IDC_COLSET_SORT3, IDC_COLSET_SORT4};
constexpr std::array<int, 4> kColSetLabels{1583, 1584, 1585, 1586};

void RegisterColSetTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_SUPL_COLUMN_SET;
        t.m_strCaption = "#1429";
        t.m_controls = {
            {IDC_COLSET_SHOWN, EControlKind::ListBox, "", "#2892"},
            {IDC_COLSET_UP, EControlKind::Button, "\u25b2", "", 0, DCS_NOTRANSLATE},
            {IDC_COLSET_DOWN, EControlKind::Button, "\u25bc", "", 0, DCS_NOTRANSLATE | DCS_SAMEROW},
            {IDC_COLSET_HIDE, EControlKind::Button, "->", "", 0, DCS_NOTRANSLATE | DCS_SAMEROW},
            {IDC_COLSET_SHOW, EControlKind::Button, "<-", "", 0, DCS_NOTRANSLATE | DCS_SAMEROW},
            {IDC_COLSET_HIDDEN, EControlKind::ListBox, "", "#2893"},
            {-1, EControlKind::Static, "#2903"},
        };
        // The flag ids must be consecutive, since the code reaches them as IDC_COLSET_FLAG1 + i;
        // the combo ids come from kColSetSlots and may be in any order.
        for (int i = 0; i < 4; ++i) {
            const std::string n = std::to_string(i + 1) + ".";
            t.m_controls.push_back({kColSetSlots[static_cast<std::size_t>(i)], EControlKind::DropDownList, "", n});
            t.m_controls.push_back({IDC_COLSET_FLAG1 + i, EControlKind::Check, "#2894", "", 0, DCS_SAMEROW});
        }
        t.m_controls.push_back({IDC_COLSET_SKIP_FLAGGED, EControlKind::Check, "#3925"});
        t.m_controls.push_back({IDC_COLSET_DEFAULTS, EControlKind::Button, "#1345"});
        t.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT | DCS_SAMEROW});
        t.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1007", "", 0, DCS_SAMEROW});
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

// The table number indexes the per-table arrays throughout, hence the clamp to 0 to 9.
CTlacStlpceDlg::CTlacStlpceDlg(CSuplDoc& doc, CTlacZostavaSupl& report, int nTable, CWnd* pParent)
    : CMLDialog(IDD_SUPL_COLUMN_SET, pParent), m_doc(doc), m_report(report), m_nTable(std::clamp(nTable, 0, 9)) {
    RegisterColSetTemplate();
    OnCommandHandler(IDC_COLSET_DOWN, BN_CLICKED, [this] { OnMove(1); });
    OnCommandHandler(IDC_COLSET_UP, BN_CLICKED, [this] { OnMove(-1); });
    OnCommandHandler(IDC_COLSET_HIDE, BN_CLICKED, [this] { OnHide(); });
    OnCommandHandler(IDC_COLSET_SHOW, BN_CLICKED, [this] { OnShow(); });
    OnCommandHandler(IDC_COLSET_DEFAULTS, BN_CLICKED, [this] { OnDefaults(); });
    // The slot number is captured by value, so each handler keeps its own after the loop has
    // ended.
    for (int i = 0; i < 4; ++i)
        OnCommandHandler(kColSetSlots[static_cast<std::size_t>(i)], CBN_SELCHANGE, [this, i] {
            m_bDefaults = false;
            UpdateSortSlots(i);
        });
}

bool CTlacStlpceDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    LoadTable();
    return true;
}

// Splits the table into the two copies and fills the list boxes in the same order. The handlers
// use a selected row directly as a vector index, so vector and box must be changed together.
void CTlacStlpceDlg::FillLists() {
    const auto t = static_cast<std::size_t>(m_nTable);
    m_shown.clear();
    m_hidden.clear();
    for (int p = 0; p < m_doc.m_printColumns.m_counts[t]; ++p) {
        const CTlacStlpec& c = m_doc.m_printColumns.m_columns[t][static_cast<std::size_t>(p)];
        (c.m_nVisible == 1 ? m_shown : m_hidden).push_back(c);
    }
    for (auto [nId, pList] : {std::pair{IDC_COLSET_SHOWN, &m_shown}, std::pair{IDC_COLSET_HIDDEN, &m_hidden}}) {
        CDialogControl* pBox = GetDlgItem(nId);
        pBox->ResetContent();
        for (const CTlacStlpec& c : *pList) pBox->AddString(c.m_strTitle);
    }
}

void CTlacStlpceDlg::LoadTable() {
    FillLists();
    CheckDlgButton(IDC_COLSET_SKIP_FLAGGED, m_report.m_bSkipFlagged ? 1 : 0);
    const auto t = static_cast<std::size_t>(m_nTable);
    // Slots are filled from first to last, because FillSortSlot reads the selections of the
    // earlier ones to decide what to offer.
    for (int i = 0; i < 4; ++i) FillSortSlot(i, m_doc.m_printColumns.m_sortKeys[t][static_cast<std::size_t>(i)]);
    for (int i = 0; i < 4; ++i)
        CheckDlgButton(IDC_COLSET_FLAG1 + i, m_doc.m_printColumns.m_sortFlags[t][static_cast<std::size_t>(i)] ? 1 : 0);
    m_bDefaults = false;
    // Slot 3 needs no pass of its own: it has no successor, and FillSortSlot already sets the
    // state of its flag.
    for (int i = 0; i < 3; ++i) UpdateSortSlots(i);
}

// Rebuilds a slot's combo and selects nKey, or the blank first row if that key is not on offer.
// With shown keys 4, 7, 9 and 4 taken by slot 0, slot 1 holds -1, 7, 9: asking for 9 selects row
// 2, asking for 4 selects row 0.
void CTlacStlpceDlg::FillSortSlot(int nSlot, int nKey) {
    CDialogControl* pCombo = GetDlgItem(kColSetSlots[static_cast<std::size_t>(nSlot)]);
    std::vector<int>& keys = m_slotKeys[static_cast<std::size_t>(nSlot)];
    pCombo->ResetContent();
    // m_slotKeys runs parallel to the combo rows; -1 stands for the blank row.
    keys.assign(1, -1);
    pCombo->AddString("");
    for (const CTlacStlpec& c : m_shown) {
        bool bEarlier = false;
        for (int s = 0; s < nSlot; ++s) bEarlier = bEarlier || GetSortSlotKey(s) == c.m_nKey;
        if (bEarlier) continue;
        pCombo->AddString(c.m_strTitle);
        keys.push_back(c.m_nKey);
    }
    const auto it = std::find(keys.begin(), keys.end(), nKey);
    pCombo->SetCurSel(it == keys.end() ? 0 : static_cast<int>(it - keys.begin()));
    // The flag belongs to a key, so it is disabled while the slot is blank.
    GetDlgItem(IDC_COLSET_FLAG1 + nSlot)->EnableWindow(GetSortSlotKey(nSlot) != -1);
}

// Translates the combo's selected row into a column key; a blank row, no selection or a missing
// control all give -1.
int CTlacStlpceDlg::GetSortSlotKey(int nSlot) const {
    const CDialogControl* pCombo =
        const_cast<CTlacStlpceDlg*>(this)->GetDlgItem(kColSetSlots[static_cast<std::size_t>(nSlot)]);
    const int n = pCombo ? pCombo->GetCurSel() : -1;
    const std::vector<int>& keys = m_slotKeys[static_cast<std::size_t>(nSlot)];
    return n >= 0 && static_cast<std::size_t>(n) < keys.size() ? keys[static_cast<std::size_t>(n)] : -1;
}

void CTlacStlpceDlg::EnableSortSlot(int nSlot, bool bEnable) {
    // Out-of-range slots are ignored, so UpdateSortSlots can pass s + 1 and s + 2 without
    // checking: for s = 3 these are 4 and 5.
    if (nSlot < 0 || nSlot > 3) return;
    GetDlgItem(kColSetSlots[static_cast<std::size_t>(nSlot)])->EnableWindow(bEnable);
    GetDlgItem(IDC_COLSET_FLAG1 + nSlot)->EnableWindow(bEnable && GetSortSlotKey(nSlot) != -1);
    // The label is optional, unlike the combo and the flag, which are used unchecked.
    if (CDialogControl* pLabel = GetDlgItem(kColSetLabels[static_cast<std::size_t>(nSlot)]))
        pLabel->EnableWindow(bEnable);
}

// Brings the slots after nSlot in line with its selection. Keys may not have gaps: once a slot is
// blank, those after it are blank and disabled too.
void CTlacStlpceDlg::UpdateSortSlots(int nSlot) {
    if (GetSortSlotKey(nSlot) == -1) {
        GetDlgItem(IDC_COLSET_FLAG1 + nSlot)->EnableWindow(false);
        for (int s = nSlot + 1; s < 4; ++s) {
            FillSortSlot(s, -1);
            EnableSortSlot(s, false);
        }
        return;
    }
    GetDlgItem(IDC_COLSET_FLAG1 + nSlot)->EnableWindow(true);
    // Only the next slot is opened; the one after it opens when that slot gets a key.
    EnableSortSlot(nSlot + 1, true);
    bool bEmptyFound = false;
    for (int s = nSlot + 1; s < 4; ++s) {
        // The old key is read before FillSortSlot empties the combo, so it survives if still on
        // offer. With keys 4, 7, 9 and slot 0 changed to 7, slot 1 loses its 7 and goes blank, and
        // slot 2 is then blanked although 9 is still free.
        FillSortSlot(s, bEmptyFound ? -1 : GetSortSlotKey(s));
        if (GetSortSlotKey(s) == -1) {
            EnableSortSlot(s + 1, false);
            EnableSortSlot(s + 2, false);
            bEmptyFound = true;
        }
    }
}

void CTlacStlpceDlg::OnMove(int nStep) {
    m_bDefaults = false;
    CDialogControl* pBox = GetDlgItem(IDC_COLSET_SHOWN);
    const int n = pBox->GetCurSel(), m = n + nStep;
    // No selection, or a step past either end of the list, moves nothing.
    if (n < 0 || m < 0 || m >= static_cast<int>(m_shown.size())) return;
    std::swap(m_shown[static_cast<std::size_t>(n)], m_shown[static_cast<std::size_t>(m)]);
    pBox->SetItemText(n, m_shown[static_cast<std::size_t>(n)].m_strTitle);
    pBox->SetItemText(m, m_shown[static_cast<std::size_t>(m)].m_strTitle);
    // The selection follows the moved column, so repeated clicks carry it further.
    pBox->SetCurSel(m);
}

void CTlacStlpceDlg::OnHide() {
    m_bDefaults = false;
    CDialogControl* pBox = GetDlgItem(IDC_COLSET_SHOWN);
    const int n = pBox->GetCurSel();
    if (n < 0 || n >= static_cast<int>(m_shown.size())) return;
    // A copy, because erasing the element would invalidate a reference to it.
    const CTlacStlpec moved = m_shown[static_cast<std::size_t>(n)];
    m_shown.erase(m_shown.begin() + n);
    pBox->DeleteString(n);
    m_hidden.push_back(moved);
    GetDlgItem(IDC_COLSET_HIDDEN)->AddString(moved.m_strTitle);
    // The slot that sorted by the hidden column is blanked together with its successors; the
    // others are refilled with their own key, so that the column disappears from their choices.
    for (int s = 0; s < 4; ++s) {
        if (GetSortSlotKey(s) == moved.m_nKey) {
            FillSortSlot(s, -1);
            UpdateSortSlots(s);
        } else {
            FillSortSlot(s, GetSortSlotKey(s));
        }
    }
}

void CTlacStlpceDlg::OnShow() {
    m_bDefaults = false;
    CDialogControl* pBox = GetDlgItem(IDC_COLSET_HIDDEN);
    const int n = pBox->GetCurSel();
    if (n < 0 || n >= static_cast<int>(m_hidden.size())) return;
    const CTlacStlpec moved = m_hidden[static_cast<std::size_t>(n)];
    m_hidden.erase(m_hidden.begin() + n);
    pBox->DeleteString(n);
    m_shown.push_back(moved);
    GetDlgItem(IDC_COLSET_SHOWN)->AddString(moved.m_strTitle);
    // Slot 0 is refilled by hand to offer the new column; UpdateSortSlots(0) then refills the
    // later slots.
    FillSortSlot(0, GetSortSlotKey(0));
    UpdateSortSlots(0);
}

void CTlacStlpceDlg::OnDefaults() {
    // Takes effect at once: every table back to its defaults, 2 and 3 built again.
    m_doc.m_printColumns = CTlacStlpceManag();
    m_doc.m_printColumns.SetDefaultColumns();
    m_doc.RebuildPrintColumnTables();
    LoadTable();
    // Must come after LoadTable, which clears it. While it stays set, OnOK keeps the default
    // widths; moving, hiding or showing a column or choosing a sort key clears it.
    m_bDefaults = true;
}

void CTlacStlpceDlg::OnOK() {
    CTlacStlpceManag& m = m_doc.m_printColumns;
    const auto t = static_cast<std::size_t>(m_nTable);
    int p = 0;
    // Shown columns come first, then the hidden ones, numbered through: three shown and two hidden
    // get positions 0 to 2 and 3 to 4, and the count becomes 5.
    for (auto [pList, nVisible] : {std::pair{&m_shown, 1}, std::pair{&m_hidden, 0}})
        for (CTlacStlpec c : *pList) {
            c.m_nVisible = nVisible;
            c.m_nPosition = p;
            c.m_nTable = m_nTable;
            m.m_columns[t][static_cast<std::size_t>(p++)] = c;
        }
    m.m_counts[t] = p;
    // Needs the new columns and count in place, so it follows the loop.
    if (!m_bDefaults) m.NormalizeColumnWidths(m_nTable);
    for (int i = 0; i < 4; ++i) {
        m.m_sortKeys[t][static_cast<std::size_t>(i)] = GetSortSlotKey(i);
        m.m_sortFlags[t][static_cast<std::size_t>(i)] = IsDlgButtonChecked(IDC_COLSET_FLAG1 + i) ? 1 : 0;
    }
    m_report.m_bSkipFlagged = IsDlgButtonChecked(IDC_COLSET_SKIP_FLAGGED) != 0;
    CMLDialog::OnOK();
}

bool RunSuplPrintColumnsDialog(CSuplDoc& doc, int nReportKind, CWnd* pParent) {
    // The summary tables have their own dialog, with check marks and a count mode instead of order
    // and sort keys.
    if (nReportKind == 2 || nReportKind == 3) return RunSuplSummaryColumnsDialog(doc, nReportKind, pParent);
    CTlacZostavaSupl* pReport = doc.FindPrintReport(nReportKind);
    // The report kind doubles as the table index, so it must lie within the tables as well as have
    // a report.
    if (!pReport || nReportKind < 0 || nReportKind >= kSuplColumnTables) return false;
    CTlacStlpceDlg dlg(doc, *pReport, nReportKind, pParent);
    return dlg.DoModal() == IDOK;
}
