#pragma once
// The report tables dialog: which object tables make the pages, the columns and the rows of a
// printout's grid (three of each), whether rows and columns are fitted to the page or hidden
// when empty, and the cell type. The print preview's and the print tab's "Modify" open it on
// the current report.

#include <array>
#include <string>

#include "ui/CMLDialog.h"

class CPuxDoc;
class CTlacZostava;

inline constexpr int IDD_PRINT_REPORT_TABLES = 714;
inline constexpr int IDC_REPORT_TABLES_FIT_ROWS = 1173;
inline constexpr int IDC_REPORT_TABLES_FIT_COLUMNS = 1174;
inline constexpr int IDC_REPORT_TABLES_HIDE_ROWS = 1175;
inline constexpr int IDC_REPORT_TABLES_HIDE_COLUMNS = 1176;
inline constexpr int IDC_REPORT_TABLES_CELL_TYPE = 2049;
inline constexpr int IDC_REPORT_TABLES_DEFAULTS = 1165;
/// The combo boxes of the page, column and row tables, three each.
inline constexpr std::array<int, 3> kReportPageTableCombos{2036, 2039, 2040};
inline constexpr std::array<int, 3> kReportColumnTableCombos{2037, 2043, 2044};
inline constexpr std::array<int, 3> kReportRowTableCombos{2054, 2041, 2042};

/// The name of an object table type (days, periods, weeks, terms, classes, teachers, subjects,
/// rooms, students), empty for another type.
std::string GetReportTableTypeName(int nType);

/// What the dialog stores: the table types of each slot (-1 none), the fit and hide flags and
/// the cell type.
struct SReportTablesChoice {
    std::array<int, 3> page{-1, -1, -1}, columns{-1, -1, -1}, rows{-1, -1, -1};
    bool bFitRows = true, bFitColumns = true, bHideEmptyRows = false, bHideEmptyColumns = false;
    int nCellType = 0;
};

/// Stores the choice in the report: the tables in slot order, each table once (its first
/// place), days, weeks and terms of the pages left out of rows and columns and those of the
/// rows left out of the columns, the periods last on their side.
void ApplyReportTablesChoice(CTlacZostava& report, const SReportTablesChoice& choice);

class CTlacZostavaDlg : public CMLDialog {
public:
    CTlacZostavaDlg(CPuxDoc* pDoc, CTlacZostava* pReport, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    /// The kind's default report: the document rebuilds its first report of the kind.
    void OnDefaults();

private:
    void FillTableCombo(int nId, const class CXList& tables, int nIndex);
    int SelectedTableType(int nId) const;

    CPuxDoc* m_pDoc;
    CTlacZostava* m_pReport;
};
