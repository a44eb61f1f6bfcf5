/*
 * Lets the user choose which columns of summary table 2 or 3 are printed and which of three count
 * modes applies. OnInitDialog lists the table's usable columns and records the table position
 * behind each row; OnOK follows those positions to write the check marks back, so rows must keep
 * their order in between. The column tables are the document's own and are edited in place on OK.
 * The count mode travels through m_nCountMode, which RunSuplSummaryColumnsDialog sets before the
 * dialog runs and copies back after OK.
 */
#include "substitutions/dlg/CSuplTlacSuhrnDlg.h"

#include <array>
#include <memory>

#include "platform/Translate.h"
#include "substitutions/CSuplDoc.h"

IMPLEMENT_DYNAMIC(CSuplTlacSuhrnDlg, CMLDialog)

namespace {

void RegisterSuplSummaryTemplates() {
    static const bool bDone = [] {
        // Both templates share the control ids, so one dialog class can serve them; they differ in
        // their texts and in the hidden check box, which only the substitutions get.
        auto make = [](int nId, const char* caption, const char* group, const char* label,
                       const std::array<const char*, 3>& modes, const char* ok, const char* cancel, bool bHidden) {
            CDialogTemplate t;
            t.m_nId = nId;
            t.m_strCaption = caption;
            t.m_controls = {
                {IDC_SUPL_SUMMARY_COLUMNS, EControlKind::OwnerDraw, "", group, 0, 0, {}, CRect(0, 0, 280, 300)},
                {IDC_SUPL_SUMMARY_MODE0, EControlKind::Radio, modes[0], label, 0, DCS_GROUPSTART},
                {IDC_SUPL_SUMMARY_MODE1, EControlKind::Radio, modes[1]},
                {IDC_SUPL_SUMMARY_MODE2, EControlKind::Radio, modes[2]},
                {IDOK, EControlKind::Button, ok, "", 0, DCS_DEFAULT},
                {IDCANCEL, EControlKind::Button, cancel},
            };
            if (bHidden)
                t.m_controls.push_back({IDC_SUPL_SUMMARY_HIDDEN, EControlKind::Check, "#1524", "", 0, DCS_HIDDEN});
            RegisterDialogTemplate(t);
        };
        make(IDD_SUPL_SUMMARY_ABSENCES, "#1509", "#1515", "#2534", {"#2533", "#2531", "#2532"}, "#1510", "#1511",
             false);
        make(IDD_SUPL_SUMMARY_SUBSTITUTIONS, "#1517", "#1523", "#2538", {"#2537", "#2535", "#2536"}, "#1518", "#1519",
             true);
        return true;
    }();
    (void)bDone;
}

// Any mode other than 1 or 2 selects the first radio button, the same fallback OnOK uses when
// reading the buttons.
int SuplSummaryRadioOf(int nMode) {
    return nMode == 1 ? IDC_SUPL_SUMMARY_MODE1 : nMode == 2 ? IDC_SUPL_SUMMARY_MODE2 : IDC_SUPL_SUMMARY_MODE0;
}

}  // namespace

CSuplTlacSuhrnDlg::CSuplTlacSuhrnDlg(int nTemplate, int nTable, CSuplDoc& doc, CTlacStlpceManag& columns, CWnd* pParent)
    : CMLDialog(nTemplate, pParent), m_doc(doc), m_columns(columns), m_nTable(nTable) {
    RegisterSuplSummaryTemplates();
}

bool CSuplTlacSuhrnDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    m_list.SetCheckBoxes(true);
    m_list.Attach(this, IDC_SUPL_SUMMARY_COLUMNS);
    m_list.InsertColumn(0, "", LVCFMT_LEFT, 260);
    // Cleared so that the row numbers start from 0 again whenever the list is filled.
    m_positions.clear();
    const auto t = static_cast<std::size_t>(m_nTable);
    for (int p = 0; p < m_columns.m_counts[t]; ++p) {
        const CTlacStlpec& c = m_columns.m_columns[t][static_cast<std::size_t>(p)];
        if (c.m_nKey < 0) continue;  // not offered
        const int nItem = m_list.InsertItem(m_list.GetItemCount(), c.m_strTitle);
        m_list.SetCheck(nItem, c.m_nVisible == 1);
        // Skipped columns make rows and positions differ: keys 5, -1, 7 give rows 0 and 1 for
        // positions 0 and 2.
        m_positions.push_back(p);
    }
    CheckDlgButton(SuplSummaryRadioOf(m_nCountMode), 1);
    return true;
}

void CSuplTlacSuhrnDlg::OnOK() {
    m_nCountMode = IsDlgButtonChecked(IDC_SUPL_SUMMARY_MODE1) ? 1 : IsDlgButtonChecked(IDC_SUPL_SUMMARY_MODE2) ? 2 : 0;
    const auto t = static_cast<std::size_t>(m_nTable);
    for (std::size_t i = 0; i < m_positions.size(); ++i) {
        CTlacStlpec& c = m_columns.m_columns[t][static_cast<std::size_t>(m_positions[i])];
        const int nShown = m_list.GetCheck(static_cast<int>(i)) ? 1 : 0;
        // A column whose state did not change keeps its start and end; one that was switched on or
        // off has them zeroed for the new layout.
        if (nShown == c.m_nVisible) continue;
        c.m_nVisible = nShown;
        c.m_nStart = c.m_nEnd = 0;
    }
    // Runs after the loop, so that it sees the final flags of the whole table.
    m_columns.NormalizeColumnWidths(m_nTable);
    CMLDialog::OnOK();
}

// Ties the template to its table index; 3 is also the report kind that RunSuplSummaryColumnsDialog
// maps to this class.
CSuplTlacSuhrnChybajucichDlg::CSuplTlacSuhrnChybajucichDlg(CSuplDoc& doc, CTlacStlpceManag& columns, CWnd* pParent)
    : CSuplTlacSuhrnDlg(IDD_SUPL_SUMMARY_ABSENCES, 3, doc, columns, pParent) {}

CSuplTlacSuhrnSuplovaniaDlg::CSuplTlacSuhrnSuplovaniaDlg(CSuplDoc& doc, CTlacStlpceManag& columns, CWnd* pParent)
    : CSuplTlacSuhrnDlg(IDD_SUPL_SUMMARY_SUBSTITUTIONS, 2, doc, columns, pParent) {}

bool RunSuplSummaryColumnsDialog(CSuplDoc& doc, int nReportKind, CWnd* pParent) {
    std::unique_ptr<CSuplTlacSuhrnDlg> pDlg;
    if (nReportKind == 3)
        pDlg = std::make_unique<CSuplTlacSuhrnChybajucichDlg>(doc, doc.m_printColumns, pParent);
    else if (nReportKind == 2)
        pDlg = std::make_unique<CSuplTlacSuhrnSuplovaniaDlg>(doc, doc.m_printColumns, pParent);
    else
        return false;
    // The mode has to be set before DoModal, because OnInitDialog checks the radio button from it.
    pDlg->m_nCountMode = doc.m_nSummaryCountMode;
    // Cancelling leaves the document as it was: the column flags are written in OnOK and the mode
    // below.
    if (pDlg->DoModal() != IDOK) return false;
    doc.m_nSummaryCountMode = pDlg->m_nCountMode;
    return true;
}
