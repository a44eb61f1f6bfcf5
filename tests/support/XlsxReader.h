#pragma once
// Reads a written .xlsx back with a real spreadsheet reader (python3-openpyxl), so the tests
// see what a spreadsheet program sees: values, fonts, borders, merges, widths, page setup.

#include <map>
#include <string>
#include <vector>

struct SXlsxCell {
    std::string m_strValue;  ///< numbers as "%d" when whole
    bool m_bNumber = false;
    bool m_bBold = false;
    bool m_bItalic = false;
    bool m_bWrap = false;
    double m_dSize = 0;
    std::string m_strHAlign, m_strVAlign;
    std::string m_strBorder[4];  ///< left, top, bottom, right: "thin", "medium" or empty
};

struct SXlsxSheet {
    std::string m_strName;
    std::map<std::string, SXlsxCell> m_cells;  ///< by cell name in upper case ("A1")
    std::vector<std::string> m_merges;         ///< "A1:E1"
    std::map<std::string, double> m_widths;    ///< by column letters
    std::string m_strHeader;                   ///< the odd page header as stored
    std::string m_strOrientation;
    bool m_bCentreHorizontally = false;
    int m_nMaxRow = 0;
    /// The value of the cell; empty when none.
    std::string Value(const std::string& cell) const;
    const SXlsxCell& Cell(const std::string& cell) const;
    bool IsMerged(const std::string& range) const;
};

struct SXlsxBook {
    std::vector<SXlsxSheet> m_sheets;
    const SXlsxSheet* Find(const std::string& name) const;
};

/// False with the reader's message when the file is no workbook it can read.
bool ReadXlsx(const std::string& path, SXlsxBook& book, std::string& error);
