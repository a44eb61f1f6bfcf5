/*
 * Lets the user choose up to three object tables for each of the pages, columns and rows of a
 * report, with its fit, hide and cell type settings. OnInitDialog fills the controls from a print
 * copy, and OnOK gathers them into an SReportTablesChoice. ApplyReportTablesChoice then rebuilds
 * the report's lists and settles tables chosen on more than one side. Table types travel as combo
 * item data, with -1 for the blank entry at index 0. OnDefaults bypasses all this and has the
 * document rebuild the default report.
 */
#include "printing/dlg/CTlacZostavaDlg.h"

#include <memory>

#include "document/CPuxDoc.h"
#include "platform/DialogTemplate.h"
#include "platform/Translate.h"
#include "printing/render/CTlacZostava.h"
#include "printing/render/CTlacZostavaParts.h"
#include "ui/DialogServices.h"

namespace {

// Each number is both the id of a group box and the group value of the controls inside it, so the
// two uses must agree.
constexpr int kReportTablesGroupPages = 3001;
constexpr int kReportTablesGroupColumns = 3002;
constexpr int kReportTablesGroupRows = 3003;
constexpr int kReportTablesGroupCell = 3004;

// The static's initialiser runs once, on the first construction of the dialog, so later dialogs
// reuse the registered template.
void RegisterReportTablesTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_PRINT_REPORT_TABLES;
        t.m_strCaption = "#3360";
        t.m_controls.push_back({-1, EControlKind::Static, "#3546", "", 0, 0, {}, CRect(0, 0, 460, 40)});
        // Adds the three combos of one side; the second and third carry DCS_SAMEROW to stand
        // beside the first.
        const auto addCombos = [&t](int nGroup, const std::array<int, 3>& ids) {
            for (std::size_t i = 0; i < ids.size(); ++i)
                t.m_controls.push_back({ids[i],
                                        EControlKind::DropDownList,
                                        "",
                                        "",
                                        nGroup,
                                        DCS_NOTRANSLATE | (i > 0 ? DCS_SAMEROW : 0u),
                                        {},
                                        CRect(0, 0, 140, 24)});
        };
        t.m_controls.push_back({kReportTablesGroupPages, EControlKind::GroupBox, "#3352"});
        addCombos(kReportTablesGroupPages, kReportPageTableCombos);
        t.m_controls.push_back({kReportTablesGroupColumns, EControlKind::GroupBox, "#1515"});
        addCombos(kReportTablesGroupColumns, kReportColumnTableCombos);
        t.m_controls.push_back(
            {IDC_REPORT_TABLES_FIT_COLUMNS, EControlKind::Check, "#3358", "", kReportTablesGroupColumns});
        t.m_controls.push_back(
            {IDC_REPORT_TABLES_HIDE_COLUMNS, EControlKind::Check, "#3359", "", kReportTablesGroupColumns});
        t.m_controls.push_back({kReportTablesGroupRows, EControlKind::GroupBox, "#3353"});
        addCombos(kReportTablesGroupRows, kReportRowTableCombos);
        t.m_controls.push_back({IDC_REPORT_TABLES_FIT_ROWS, EControlKind::Check, "#3356", "", kReportTablesGroupRows});
        t.m_controls.push_back({IDC_REPORT_TABLES_HIDE_ROWS, EControlKind::Check, "#3357", "", kReportTablesGroupRows});
        t.m_controls.push_back({kReportTablesGroupCell, EControlKind::GroupBox, "#3355"});
        t.m_controls.push_back({IDC_REPORT_TABLES_CELL_TYPE,
                                EControlKind::DropDownList,
                                "",
                                "",
                                kReportTablesGroupCell,
                                DCS_NOTRANSLATE,
                                {},
                                CRect(0, 0, 300, 24)});
        t.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
        t.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1007"});
        t.m_controls.push_back({IDC_REPORT_TABLES_DEFAULTS, EControlKind::Button, "#3354"});
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

// Gives -1 for an object that is not a CTlacDefObject; callers treat any negative type as no
// table.
int ReportTablesTypeOf(const CObject* p) {
    const auto* pDef = DynamicDowncast<CTlacDefObject>(p);
    return pDef ? pDef->m_nType : -1;
}

/// Keeps the first place of every table of the list.
void ReportTablesRemoveRepeats(CXList& list) {
    // Walks from the end, so a removal shifts only places already checked, and it is the later
    // copy that goes: A, B, A becomes A, B. Tables are compared by pointer, not by type.
    for (int i = list.GetCount() - 1; i > 0; --i)
        for (int j = 0; j < i; ++j)
            if (list.GetAt(j) == list.GetAt(i)) {
                list.RemoveAt(i);
                // Position i no longer holds the compared table after the removal, so the inner
                // loop must stop here.
                break;
            }
}

// Days, weeks and terms. Periods (1) are left out, so they are not removed from one side for
// standing on another.
bool ReportTablesIsCalendarType(int nType) { return nType == 0 || nType == 2 || nType == 3; }

}  // namespace

std::string GetReportTableTypeName(int nType) {
    static const char* const kNames[] = {
        "#1503", "#3324", "#3410", "#3409", "#1035", "#1048", "#1011", "#1092", "#2956"};
    // The type is the index into kNames, so this range must grow together with the array.
    if (nType < 0 || nType > 8) return {};
    return TrimLabel(TranslateText(kNames[nType]));
}

// The order of steps matters: fill the lists, drop repeats within each, then clear conflicts
// between sides with pages winning over rows and rows over columns, and arrange the periods last.
void ApplyReportTablesChoice(CTlacZostava& report, const SReportTablesChoice& choice) {
    report.m_PageTables.RemoveAll();
    // Slots with -1 are skipped, so gaps close up: {4, -1, 5} adds type 4 and then type 5.
    for (int nType : choice.page)
        if (nType >= 0) report.AddPageTable(nType);
    report.m_ColumnTables.RemoveAll();
    for (int nType : choice.columns)
        if (nType >= 0) report.AddColumnTable(nType);
    report.m_RowTables.RemoveAll();
    for (int nType : choice.rows)
        if (nType >= 0) report.AddRowTable(nType);
    // The report stores the opposite of the check box: fitting to the page means the size is not
    // fixed.
    report.m_bFixedCellHeight = choice.bFitRows ? 0 : 1;
    report.m_bFixedCellWidth = choice.bFitColumns ? 0 : 1;
    report.m_bHideEmptyRows = choice.bHideEmptyRows;
    report.m_bHideEmptyColumns = choice.bHideEmptyColumns;
    report.m_nCellType = choice.nCellType;
    ReportTablesRemoveRepeats(report.m_RowTables);
    ReportTablesRemoveRepeats(report.m_ColumnTables);
    ReportTablesRemoveRepeats(report.m_PageTables);
    // The loop runs over a copy, so it does not depend on what the removal calls do to the
    // report's own lists.
    const CXList pages = report.m_PageTables;
    for (CObject* p : pages)
        if (ReportTablesIsCalendarType(ReportTablesTypeOf(p))) {
            // With days chosen for pages, rows and columns, this leaves them on the pages only.
            // Classes or teachers may stay on several sides.
            report.RemoveTableAndPruneExtraColumns(report.m_RowTables, p);
            report.RemoveTableAndPruneExtraColumns(report.m_ColumnTables, p);
        }
    // Copied after the pages' pass, so a table the pages have just taken from the rows no longer
    // counts here. Weeks in both rows and columns stay in the rows.
    const CXList rows = report.m_RowTables;
    for (CObject* p : rows)
        if (ReportTablesIsCalendarType(ReportTablesTypeOf(p)))
            report.RemoveTableAndPruneExtraColumns(report.m_ColumnTables, p);
    // Comes after the removals, so it arranges the lists in their final make-up.
    report.ArrangePeriodTables(false);
}

CTlacZostavaDlg::CTlacZostavaDlg(CPuxDoc* pDoc, CTlacZostava* pReport, CWnd* pParent)
    : CMLDialog(IDD_PRINT_REPORT_TABLES, pParent), m_pDoc(pDoc), m_pReport(pReport) {
    RegisterReportTablesTemplate();
    OnCommandHandler(IDC_REPORT_TABLES_DEFAULTS, BN_CLICKED, [this] { OnDefaults(); });
}

// Offers the tables of the document and selects the one at place nIndex of the given list. A place
// past the end of the list, or a type the document does not offer, selects the blank entry.
void CTlacZostavaDlg::FillTableCombo(int nId, const CXList& tables, int nIndex) {
    CDialogControl* pCombo = GetDlgItem(nId);
    if (!pCombo || !m_pDoc) return;
    pCombo->ResetContent();
    // The blank entry must be added first: SelectedTableType takes index 0 as no table.
    pCombo->SetItemData(pCombo->AddString(""), static_cast<std::uintptr_t>(-1));
    for (CObject* p : m_pDoc->m_ZostavaObjects) {
        const int nType = ReportTablesTypeOf(p);
        if (nType < 0) continue;
        pCombo->SetItemData(pCombo->AddString(GetReportTableTypeName(nType)), static_cast<std::uintptr_t>(nType));
    }
    const int nType = nIndex < tables.GetCount() ? ReportTablesTypeOf(tables.GetAt(nIndex)) : -1;
    const int nAt = nType >= 0 ? pCombo->FindItemData(static_cast<std::uintptr_t>(nType)) : -1;
    pCombo->SetCurSel(nAt >= 0 ? nAt : 0);
}

int CTlacZostavaDlg::SelectedTableType(int nId) const {
    const CDialogControl* pCombo = GetDlgItem(nId);
    // Covers both no selection (-1) and the blank entry (0).
    if (!pCombo || pCombo->GetCurSel() <= 0) return -1;
    return static_cast<int>(static_cast<std::intptr_t>(pCombo->GetItemData(pCombo->GetCurSel())));
}

bool CTlacZostavaDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    if (!m_pReport) return false;
    // What prints: a report stored without tables prints the built-in tables of its kind.
    const std::unique_ptr<CTlacZostava> pPrinted = m_pDoc ? m_pDoc->MakePrintCopy(*m_pReport) : nullptr;
    // Refers into the copy held by pPrinted, which therefore has to live until the controls are
    // filled. Without a document or a copy, the stored report is shown.
    const CTlacZostava& shown = pPrinted ? *pPrinted : *m_pReport;
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<std::size_t>(i);
        FillTableCombo(kReportPageTableCombos[k], shown.m_PageTables, i);
        FillTableCombo(kReportColumnTableCombos[k], shown.m_ColumnTables, i);
        FillTableCombo(kReportRowTableCombos[k], shown.m_RowTables, i);
    }
    CheckDlgButton(IDC_REPORT_TABLES_FIT_ROWS, shown.m_bFixedCellHeight == 0);
    CheckDlgButton(IDC_REPORT_TABLES_FIT_COLUMNS, shown.m_bFixedCellWidth == 0);
    CheckDlgButton(IDC_REPORT_TABLES_HIDE_ROWS, shown.m_bHideEmptyRows);
    CheckDlgButton(IDC_REPORT_TABLES_HIDE_COLUMNS, shown.m_bHideEmptyColumns);
    if (CDialogControl* pCell = GetDlgItem(IDC_REPORT_TABLES_CELL_TYPE)) {
        // The place in this list is the cell type itself, which OnOK reads back with GetCurSel, so
        // the order of the texts must not change.
        for (const char* pszId : {"#3586", "#3587", "#3588"}) pCell->AddString(TranslateText(pszId));
        // A stored type outside 0 to 2 leaves the list without a selection.
        pCell->SetCurSel(shown.m_nCellType >= 0 && shown.m_nCellType < 3 ? shown.m_nCellType : -1);
    }
    return false;
}

// Nothing reaches the report before this point, so leaving the dialog by Cancel keeps the old
// tables. Without a report it only closes.
void CTlacZostavaDlg::OnOK() {
    if (m_pReport) {
        SReportTablesChoice choice;
        for (std::size_t k = 0; k < 3; ++k) {
            choice.page[k] = SelectedTableType(kReportPageTableCombos[k]);
            choice.columns[k] = SelectedTableType(kReportColumnTableCombos[k]);
            choice.rows[k] = SelectedTableType(kReportRowTableCombos[k]);
        }
        choice.bFitRows = IsDlgButtonChecked(IDC_REPORT_TABLES_FIT_ROWS) != 0;
        choice.bFitColumns = IsDlgButtonChecked(IDC_REPORT_TABLES_FIT_COLUMNS) != 0;
        choice.bHideEmptyRows = IsDlgButtonChecked(IDC_REPORT_TABLES_HIDE_ROWS) != 0;
        choice.bHideEmptyColumns = IsDlgButtonChecked(IDC_REPORT_TABLES_HIDE_COLUMNS) != 0;
        if (const CDialogControl* pCell = GetDlgItem(IDC_REPORT_TABLES_CELL_TYPE))
            choice.nCellType = pCell->GetCurSel();
        // A report stored without tables takes the layout it printed with before the choice.
        if (m_pDoc) m_pDoc->TakeBuiltInLayout(*m_pReport);
        ApplyReportTablesChoice(*m_pReport, choice);
        if (m_pDoc) m_pDoc->SetModifiedFlag(true);
    }
    EndDialog(IDOK);
}

// Drops whatever was chosen in the controls. The kind is read before the rebuild and m_pReport is
// not used after it. Closing with IDOK gives the caller the same result as a confirmed choice.
void CTlacZostavaDlg::OnDefaults() {
    if (m_pDoc && m_pReport) {
        m_pDoc->CreateDefaultZostavy(m_pReport->m_nTyp);
        m_pDoc->SetModifiedFlag(true);
    }
    EndDialog(IDOK);
}
