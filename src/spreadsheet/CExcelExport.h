#pragma once
// CExcelExport: writes a spreadsheet workbook (.xlsx) on libxlsxwriter. The sheets are kept
// in memory while they are filled (texts, numbers, fonts, borders, merges, column widths and
// the page setup can be set in any order, also on cells written before) and the file is
// written once by Finish.
//
// Columns are counted from 0 ("A"), rows from 1, as the sheets are read.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CExcelExport {
public:
    /// Border edges of a cell.
    enum EEdge : std::uint8_t { EdgeLeft = 1, EdgeTop = 2, EdgeBottom = 4, EdgeRight = 8, EdgeAll = 15 };

    struct SCellStyle {
        bool m_bBold = false;
        bool m_bItalic = false;
        bool m_bWrap = false;
        bool m_bHCentre = false;
        bool m_bVCentre = false;
        /// Line weight per edge (left, top, bottom, right): 0 none, 2 thin, 3 medium.
        std::uint8_t m_border[4] = {0, 0, 0, 0};
        auto Key() const {
            return std::make_tuple(m_bBold, m_bItalic, m_bWrap, m_bHCentre, m_bVCentre, m_border[0], m_border[1],
                                   m_border[2], m_border[3]);
        }
    };
    struct SCell {
        std::string m_strText;
        std::optional<double> m_number;
    };
    struct SMerge {
        int m_nCol = 0, m_nRow = 1, m_nLastCol = 0, m_nLastRow = 1;
    };
    struct SSheet {
        std::string m_strName;
        std::map<std::pair<int, int>, SCell> m_cells;        ///< (row, column)
        std::map<std::pair<int, int>, SCellStyle> m_styles;  ///< (row, column)
        std::vector<SMerge> m_merges;
        std::map<int, double> m_columnWidths;
        std::map<int, SCellStyle> m_columnStyles;  ///< the format of whole columns
        int m_nSmallColumns = 0;                   ///< columns 0..n-1 in 8-point type
        bool m_bLandscape = false;
        bool m_bCentreHorizontally = false;
        std::string m_strLeftHeader, m_strCentreHeader, m_strRightHeader;
    };

    CExcelExport();
    ~CExcelExport();
    CExcelExport(const CExcelExport&) = delete;
    CExcelExport& operator=(const CExcelExport&) = delete;

    /// Starts a workbook with one sheet ("Sheet1") that will be written to the path; false
    /// with the reason when the folder cannot take the file.
    bool CreateWorkbook(const std::string& path, std::string& error);
    /// Writes the workbook; false with the reason (nothing is reported as written then).
    bool Finish(std::string& error);

    /// The current sheet's new name (made valid as AddWorksheet does).
    void RenameActiveSheet(const std::string& name);
    /// A new sheet that becomes the current one. The name is cut to 28 characters; the
    /// characters a sheet name cannot hold become "_"; a sheet of that name is reused.
    void AddWorksheet(const std::string& name);
    /// The cell's value: "=" becomes "-" (no formulas); a whole number in decimal digits is
    /// stored as a number.
    void SetCellText(int nCol, int nRow, const std::string& text);
    void SetCellNumber(int nCol, int nRow, double dValue);
    /// Merges the cell with the further columns and rows given (0, 0: nothing to merge).
    void MergeCells(int nCol, int nRow, int nMoreCols, int nMoreRows);
    /// Columns A to K in 8-point type.
    void SetSmallFont();
    void SetColumnWidth(int nCol, double dWidth);
    /// Whole columns first..last in bold, or centred (cells of the columns keep their own
    /// formats on top).
    void SetColumnsBold(int nCol, int nLastCol);
    void SetColumnsHorizontalCentre(int nCol, int nLastCol);
    void SetBold(int nCol, int nRow, int nLastCol, int nLastRow);
    void SetItalic(int nCol, int nRow, int nLastCol, int nLastRow);
    void SetWrapText(int nCol, int nRow, int nLastCol, int nLastRow);
    void SetVerticalCentre(int nCol, int nRow, int nLastCol, int nLastRow);
    void SetHorizontalCentre(int nCol, int nRow, int nLastCol, int nLastRow);
    /// The outer edges of the range given by the mask get a line of the weight (2 thin, 3
    /// medium); with bInside every cell of the range gets them (Excel's "all borders").
    void SetRangeBorder(int nCol, int nRow, int nLastCol, int nLastRow, int nEdges, int nWeight, bool bInside = false);
    /// Page setup of the current sheet; the headers take the codes "&D", "&P" and "&N".
    void SetPageSetup(bool bLandscape, bool bCentreHorizontally, const std::string& left, const std::string& centre,
                      const std::string& right);

    /// "a", ... "z", "aa", ... then the row number when given (> 0).
    static std::string GetCellName(int nCol, int nRow = 0);
    /// A valid sheet name: at most 28 characters, no []:*?/\ (each becomes "_"), not empty.
    static std::string MakeSheetName(const std::string& name);

    const std::vector<SSheet>& GetSheets() const { return m_sheets; }
    const SSheet* GetActiveSheet() const { return m_nActive < 0 ? nullptr : &m_sheets[m_nActive]; }
    /// The text of a cell of the current sheet (a number as "%g"); empty when none.
    std::string GetCellText(int nCol, int nRow) const;

private:
    std::string m_strPath;
    std::vector<SSheet> m_sheets;
    int m_nActive = -1;
    SSheet& Active();
    SCellStyle& StyleAt(int nCol, int nRow);
    /// The cell's format over its column's.
    static SCellStyle Combine(const SCellStyle& column, const SCellStyle& cell);
    template <typename F>
    void ForRange(int nCol, int nRow, int nLastCol, int nLastRow, F f);
};
