#pragma once
// A table pasted from a spreadsheet: the clipboard's text cut into lines and cells. A line
// ends at a line feed (a carriage return before it is not part of the line); its cells are
// parted by tabs, and a tab at the end of a line makes no further cell. Lines of nothing but
// blanks, tabs and control characters give no row. The text is outside data, so every size is
// bounded: what lies past a bound is left out and counted.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

/// Columns of a pasted table; cells past the last are left out.
inline constexpr int kPastedTableMaxColumns = 1000;
/// Rows of a pasted table; lines past the last are counted only.
inline constexpr int kPastedTableMaxRows = 10000;
/// Characters (bytes) of a cell; a longer cell is cut at a character's start.
inline constexpr std::size_t kPastedTableMaxCell = 3999;

struct SPastedTable {
    /// The rows in the text's order, each with its cells (as pasted, not trimmed).
    std::vector<std::vector<std::string>> m_rows;
    /// The line of the text (counting from 1) each row came from.
    std::vector<int> m_lines;
    /// The widest row's cell count.
    int m_nColumns = 0;
    /// Lines with cells that were left out past kPastedTableMaxRows.
    int m_nRowsLeftOut = 0;
    /// Some row had cells past kPastedTableMaxColumns.
    bool m_bColumnsLeftOut = false;
    /// Some cell was longer than kPastedTableMaxCell.
    bool m_bCellsCut = false;

    /// The cell's text trimmed of white space at both ends; empty past the row's end.
    std::string Cell(int nRow, int nColumn) const;
};

/// Cuts the text into the table's rows and cells.
SPastedTable SplitPastedTable(std::string_view text);
/// The text trimmed of blanks, tabs, carriage returns and line feeds at both ends.
std::string TrimPastedCell(std::string_view text);
