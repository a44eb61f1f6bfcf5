#pragma once
// The column dialogs of the printed summaries: which columns of the absences' table (3) or
// the substitutions' table (2) are printed, and how a count cell shows its two numbers.

#include <vector>

#include "ui/CListCtrlEx.h"
#include "ui/CMLDialog.h"

class CSuplDoc;
class CTlacStlpceManag;

inline constexpr int IDD_SUPL_SUMMARY_ABSENCES = 30732;
inline constexpr int IDD_SUPL_SUMMARY_SUBSTITUTIONS = 30733;
inline constexpr int IDC_SUPL_SUMMARY_COLUMNS = 1994;
inline constexpr int IDC_SUPL_SUMMARY_MODE0 = 1379;
inline constexpr int IDC_SUPL_SUMMARY_MODE1 = 1377;
inline constexpr int IDC_SUPL_SUMMARY_MODE2 = 1378;
inline constexpr int IDC_SUPL_SUMMARY_HIDDEN = 1344;

/// The common dialog: one row per column in use, checked when shown; OK sets the shown flags
/// that changed (their positions reset), lays the table out again and gives the count mode.
class CSuplTlacSuhrnDlg : public CMLDialog {
    DECLARE_DYNAMIC(CSuplTlacSuhrnDlg)
public:
    CSuplTlacSuhrnDlg(int nTemplate, int nTable, CSuplDoc& doc, CTlacStlpceManag& columns, CWnd* pParent);
    bool OnInitDialog() override;
    void OnOK() override;
    /// In: the mode to show (0 both numbers, 1 the first, 2 the second); out after OK.
    int m_nCountMode = 0;
    CListCtrlEx& GetColumnList() { return m_list; }

private:
    CSuplDoc& m_doc;
    CTlacStlpceManag& m_columns;
    int m_nTable;
    std::vector<int> m_positions;  ///< the table position of each row
    CListCtrlEx m_list;
};

/// The printed summary of absences (table 3).
class CSuplTlacSuhrnChybajucichDlg : public CSuplTlacSuhrnDlg {
public:
    CSuplTlacSuhrnChybajucichDlg(CSuplDoc& doc, CTlacStlpceManag& columns, CWnd* pParent = nullptr);
};

/// The printed summary of substitutions (table 2).
class CSuplTlacSuhrnSuplovaniaDlg : public CSuplTlacSuhrnDlg {
public:
    CSuplTlacSuhrnSuplovaniaDlg(CSuplDoc& doc, CTlacStlpceManag& columns, CWnd* pParent = nullptr);
};

/// Runs the dialog of the summary (report kind 3: absences, 2: substitutions) on the document's
/// column tables with the document's shared count mode, stored back after OK. False when the
/// kind has no summary dialog or the user cancelled.
bool RunSuplSummaryColumnsDialog(CSuplDoc& doc, int nReportKind, CWnd* pParent = nullptr);
