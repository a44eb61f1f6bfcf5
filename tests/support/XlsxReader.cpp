/*
 * Turns a workbook into an SXlsxBook by way of a Python script kept here as text. ReadXlsx writes
 * that script beside the workbook, runs it, collects its output and fills the book from the
 * tab-separated lines. Order matters in that output: a "sheet" line opens a sheet, and the page,
 * row, merge, width and cell lines after it belong to that sheet. The script and the parser share
 * the field positions, so a change to one needs the same change in the other. The lookup methods
 * then read the filled maps and lists without changing them.
 */
#include "support/XlsxReader.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Each line: a kind and tab-separated fields; texts have tabs and line breaks as blanks.
const char* const kXlsxDumpScript = R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
def clean(t):
    return str(t).replace('\t', ' ').replace('\n', ' ').replace('\r', ' ')
for ws in wb.worksheets:
    print('sheet\t' + clean(ws.title))
    ps = ws.page_setup
    print('page\t%s\t%d\t%s' % (ps.orientation or '', 1 if ws.print_options.horizontalCentered else 0,
                               clean(ws.oddHeader.left.text or '') + '|' + clean(ws.oddHeader.center.text or '') + '|' + clean(ws.oddHeader.right.text or '')))
    print('maxrow\t%d' % ws.max_row)
    for m in ws.merged_cells.ranges:
        print('merge\t' + str(m))
    for k, d in ws.column_dimensions.items():
        if d.width is not None and d.customWidth:
            # Stored widths carry the cell padding (5 px of 7): the width as it was set.
            print('width\t%s\t%g' % (k, round((d.width * 7 - 5) / 7, 2)))
    for row in ws.iter_rows():
        for c in row:
            if c.value is None and not c.has_style:
                continue
            v = c.value
            num = isinstance(v, (int, float)) and not isinstance(v, bool)
            if num and float(v).is_integer():
                v = int(v)
            b = c.border
            f = c.font
            a = c.alignment
            print('\t'.join(['cell', c.coordinate, '1' if num else '0', '' if v is None else clean(v),
                             '1' if f.b else '0', '1' if f.i else '0', '1' if a.wrap_text else '0',
                             '%g' % (f.sz or 0), a.horizontal or '', a.vertical or '',
                             b.left.style or '', b.top.style or '', b.bottom.style or '', b.right.style or '']))
)PY";

// Keeps empty fields, since the parser goes by position and checks the field count.
std::vector<std::string> XlsxSplitTabs(const std::string& line) {
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t')) out.push_back(field);
    // getline gives no field after a final tab, so that one is added here. A cell without a right
    // border ends in a tab: without this line it would have 13 fields and fail the check for 14.
    if (!line.empty() && line.back() == '\t') out.emplace_back();
    return out;
}

}  // namespace

// A missing cell and a styled cell without a value both give an empty string; m_cells tells them
// apart.
std::string SXlsxSheet::Value(const std::string& cell) const {
    auto it = m_cells.find(cell);
    return it == m_cells.end() ? std::string() : it->second.m_strValue;
}

const SXlsxCell& SXlsxSheet::Cell(const std::string& cell) const {
    // Static, so the reference returned for a missing cell outlives the call.
    static const SXlsxCell empty;
    auto it = m_cells.find(cell);
    return it == m_cells.end() ? empty : it->second;
}

// Compares the range as text: with "A1:E1" merged, "A1:C1" is not found.
bool SXlsxSheet::IsMerged(const std::string& range) const {
    for (const std::string& m : m_merges)
        if (m == range) return true;
    return false;
}

// The first sheet of that name, or null. The pointer goes into m_sheets, so it holds only while
// that vector is left unchanged.
const SXlsxSheet* SXlsxBook::Find(const std::string& name) const {
    for (const SXlsxSheet& s : m_sheets)
        if (s.m_strName == name) return &s;
    return nullptr;
}

bool ReadXlsx(const std::string& path, SXlsxBook& book, std::string& error) {
    const std::string script = path + ".dump.py";
    {
        // The inner block closes the stream, so the script is completely on disk before the
        // interpreter opens it.
        std::ofstream out(script);
        out << kXlsxDumpScript;
    }
    // The system's interpreter: the reader is installed as a system package (python3-openpyxl).
    const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    // Error output joins the normal output, so a Python traceback can be handed back as the error
    // text.
    const std::string command = python + " '" + script + "' '" + path + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        error = "cannot start python3";
        return false;
    }
    std::string output;
    // A line longer than the buffer comes in several pieces; appending them makes it whole before
    // it is split.
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), static_cast<int>(buf.size()), pipe)) output += buf.data();
    // Waits for the interpreter to end, so the script file can be removed after it. A status other
    // than 0 means that the output is a message, not a dump.
    const int nStatus = pclose(pipe);
    std::remove(script.c_str());
    if (nStatus != 0) {
        error = output;
        return false;
    }
    // Emptied only once the dump has succeeded: after a failure the caller's book is as it was,
    // and after a success no sheets of an earlier read remain.
    book = SXlsxBook{};
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const std::vector<std::string> f = XlsxSplitTabs(line);
        if (f.empty()) continue;
        if (f[0] == "sheet" && f.size() >= 2) {
            book.m_sheets.emplace_back();
            book.m_sheets.back().m_strName = f[1];
            continue;
        }
        // Anything printed before the first sheet line, such as a warning from the joined error
        // output, has no sheet to go to and is skipped.
        if (book.m_sheets.empty()) continue;
        // Taken anew for every line, because adding a sheet may move the earlier ones in memory.
        SXlsxSheet& sheet = book.m_sheets.back();
        if (f[0] == "page" && f.size() >= 4) {
            sheet.m_strOrientation = f[1];
            sheet.m_bCentreHorizontally = f[2] == "1";
            sheet.m_strHeader = f[3];
        } else if (f[0] == "maxrow" && f.size() >= 2) {
            sheet.m_nMaxRow = std::stoi(f[1]);
        } else if (f[0] == "merge" && f.size() >= 2) {
            sheet.m_merges.push_back(f[1]);
        } else if (f[0] == "width" && f.size() >= 3) {
            sheet.m_widths[f[1]] = std::stod(f[2]);
        } else if (f[0] == "cell" && f.size() >= 14) {
            SXlsxCell cell;
            cell.m_bNumber = f[2] == "1";
            cell.m_strValue = f[3];
            cell.m_bBold = f[4] == "1";
            cell.m_bItalic = f[5] == "1";
            cell.m_bWrap = f[6] == "1";
            cell.m_dSize = std::stod(f[7]);
            cell.m_strHAlign = f[8];
            cell.m_strVAlign = f[9];
            // Fields 10 to 13 are the left, top, bottom and right border, in the order of
            // m_strBorder.
            for (int i = 0; i < 4; ++i) cell.m_strBorder[i] = f[10 + static_cast<std::size_t>(i)];
            sheet.m_cells[f[1]] = cell;
        }
    }
    return true;
}
