/*
 * Cuts pasted text into a bounded grid in a single pass and reads cells back from it.
 * SplitPastedTable() pushes each row together with its line number, so m_rows and m_lines share
 * one index. Cells are kept as pasted, cut to the byte limit where needed; trimming waits until
 * Cell() reads one.
 */
#include "exchange/PastedTable.h"

namespace {

bool IsBlankByte(char c) { return c == ' ' || c == '\t' || c == '\b' || c == '\r' || c == '\n'; }

/// The text cut to at most nMax bytes, never inside a UTF-8 character.
std::string CutCell(std::string_view cell, bool& bCut) {
    if (cell.size() <= kPastedTableMaxCell) return std::string(cell);
    bCut = true;
    // cell[n] is the first byte dropped. While it is a UTF-8 continuation byte, the cut moves
    // back: for a two-byte character at 3998 and 3999, n goes from 3999 to 3998 and the whole
    // character goes.
    std::size_t n = kPastedTableMaxCell;
    while (n > 0 && (static_cast<unsigned char>(cell[n]) & 0xC0) == 0x80) --n;
    return std::string(cell.substr(0, n));
}

}  // namespace

std::string TrimPastedCell(std::string_view text) {
    std::size_t nBegin = 0;
    std::size_t nEnd = text.size();
    while (nBegin < nEnd && (IsBlankByte(text[nBegin]) || text[nBegin] == '\v' || text[nBegin] == '\f')) ++nBegin;
    while (nEnd > nBegin && (IsBlankByte(text[nEnd - 1]) || text[nEnd - 1] == '\v' || text[nEnd - 1] == '\f')) --nEnd;
    return std::string(text.substr(nBegin, nEnd - nBegin));
}

std::string SPastedTable::Cell(int nRow, int nColumn) const {
    if (nRow < 0 || nColumn < 0 || nRow >= static_cast<int>(m_rows.size())) return {};
    const std::vector<std::string>& row = m_rows[static_cast<std::size_t>(nRow)];
    if (nColumn >= static_cast<int>(row.size())) return {};
    return TrimPastedCell(row[static_cast<std::size_t>(nColumn)]);
}

SPastedTable SplitPastedTable(std::string_view text) {
    SPastedTable table;
    std::size_t nStart = 0;
    int nLine = 0;
    while (nStart < text.size()) {
        std::size_t nEnd = text.find('\n', nStart);
        if (nEnd == std::string_view::npos) nEnd = text.size();
        std::string_view line = text.substr(nStart, nEnd - nStart);
        nStart = nEnd + 1;
        ++nLine;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        bool bBlank = true;
        for (char c : line)
            if (!IsBlankByte(c)) {
                bBlank = false;
                break;
            }
        if (bBlank) continue;
        if (static_cast<int>(table.m_rows.size()) >= kPastedTableMaxRows) {
            ++table.m_nRowsLeftOut;
            continue;
        }
        std::vector<std::string> cells;
        std::size_t nCell = 0;
        // Empty cells between tabs are kept so later cells stay in their columns: "a\t\tb" gives
        // three cells, "a\t" one.
        while (nCell < line.size()) {
            std::size_t nTab = line.find('\t', nCell);
            if (nTab == std::string_view::npos) nTab = line.size();
            if (static_cast<int>(cells.size()) >= kPastedTableMaxColumns) {
                table.m_bColumnsLeftOut = true;
                break;
            }
            cells.push_back(CutCell(line.substr(nCell, nTab - nCell), table.m_bCellsCut));
            nCell = nTab + 1;
        }
        if (static_cast<int>(cells.size()) > table.m_nColumns) table.m_nColumns = static_cast<int>(cells.size());
        table.m_rows.push_back(std::move(cells));
        table.m_lines.push_back(nLine);
    }
    return table;
}
