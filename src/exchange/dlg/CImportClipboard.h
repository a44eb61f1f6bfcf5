#pragma once
// CImportClipboard: the import of a table copied to the clipboard (a spreadsheet's cells).
// The dialog shows the pasted table, lets the user say what the lines are and, by a click on
// a column's heading, what each column holds; a first line of column names binds the columns
// by itself. Import shows what would be added, changed or refused (CImportClipboardCountsDlg)
// and writes only when the user agrees; Close changes nothing.
//
// CImportClipboardCountsDlg: the question before an import writes: the counts of records to
// add and to change, unchanged and refused lines, and every refused line with its reason.

#include <cstdint>
#include <string>
#include <vector>

#include "exchange/PastedTable.h"
#include "ui/CListCtrlEx.h"
#include "ui/CMLDialog.h"

class CRok;

inline constexpr int IDD_IMPORT_CLIPBOARD = 407;
inline constexpr int IDC_IMPORT_CLIPBOARD_RUN = 1539;
inline constexpr int IDC_IMPORT_CLIPBOARD_REREAD = 1392;
inline constexpr int IDC_IMPORT_CLIPBOARD_LIST = 1546;
inline constexpr int IDC_IMPORT_CLIPBOARD_KIND = 1300;
inline constexpr int IDC_IMPORT_CLIPBOARD_HEADER = 1173;
inline constexpr int IDC_IMPORT_CLIPBOARD_HELP = 2235;
inline constexpr int IDC_IMPORT_CLIPBOARD_COUNTS = 1547;
inline constexpr int IDC_IMPORT_CLIPBOARD_TEXT = 1548;

inline constexpr int IDD_IMPORT_COUNTS = 452;
inline constexpr int IDC_IMPORT_COUNTS_SUMMARY = 1601;
inline constexpr int IDC_IMPORT_COUNTS_DETAILS = 1605;

/// The grid of the pasted table: each column as wide as its heading and its widest cell (up
/// to a limit), unless the user dragged its edge.
class CPastedTableGrid : public CListCtrlEx {
public:
    static constexpr int kMinColumnWidth = 60;
    static constexpr int kMaxColumnWidth = 360;
    void FitColumns(const CDC& dc) override;

private:
    std::uint64_t m_nFittedTexts = ~std::uint64_t{0};
    int m_nFittedProbe = -1;
    std::vector<int> m_fittedWidths;
};

class CImportClipboard : public CMLDialog {
    DECLARE_DYNAMIC(CImportClipboard)
public:
    CImportClipboard(CRok* pRok, CWnd* pParent = nullptr);
    ~CImportClipboard() override;

    /// The kind to select when the dialog opens (EPastedTableKind); -1 the first.
    int m_nPresetKind = -1;

    bool OnInitDialog() override;

    /// Reads the clipboard and fills the grid (the re-read button).
    void OnRefresh();
    /// The field menu of the column (a heading click).
    void OnPickColumnField(int nColumn);
    /// Binds the column to the field (-1: not imported) and shows the headings.
    void BindColumn(int nColumn, int nField);
    /// Shows the counts, asks, and writes: true when the records were written.
    bool OnImport();

    int GetKind() const;
    bool IsFirstRowHeader() const;
    const SPastedTable& GetTable() const { return m_table; }
    const std::vector<int>& GetColumnFields() const { return m_columnFields; }
    CPastedTableGrid& GetList() { return m_list; }
    /// The records were written by an import.
    bool Imported() const { return m_bImported; }

private:
    bool ReadClipboard();
    void FillGrid();
    void FillKindCombo();
    void BindColumnsFromFirstRow();
    void UpdateColumnHeaders();
    void OnKindChanged();

    CRok* m_pRok;  ///< not owned
    SPastedTable m_table;
    bool m_bTextOk = false;
    bool m_bImported = false;
    std::vector<int> m_columnFields;
    CPastedTableGrid m_list;
};

class CImportClipboardCountsDlg : public CMLDialog {
    DECLARE_DYNAMIC(CImportClipboardCountsDlg)
public:
    CImportClipboardCountsDlg(std::string summary, std::string details, CWnd* pParent = nullptr);
    bool OnInitDialog() override;

private:
    std::string m_strSummary;
    std::string m_strDetails;
};

/// Runs the import dialog on the year with the kind preselected (-1: the first). True when
/// the import wrote records (the caller then takes one undo checkpoint for the whole import).
bool RunClipboardImport(CRok& rok, int nPresetKind, CWnd* pParent = nullptr);
