/*
 * Collects sheets in memory and turns them into a workbook file through a library that is opened
 * at run time. The setters work on the current sheet, which Active supplies, and keep values and
 * styles in separate maps keyed by (row, column), so a cell can be styled before or after it gets
 * its value. CreateWorkbook has to come first: it gives the path that Finish needs and throws away
 * sheets filled earlier. Finish then translates the styles into shared formats and writes, sheet
 * by sheet, the columns, the merges, the values and last the styled cells that have no value.
 */
#include "spreadsheet/CExcelExport.h"

#include <dlfcn.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "core/StringUtil.h"

namespace {

constexpr int kExcelSheetNameLength = 28;
constexpr int kExcelSmallFontSize = 8;

/// Cuts the UTF-8 text after n code points.
std::string ExcelCutCodePoints(const std::string& text, int n) {
    // i always stops on the start of a code point: the inner loop skips continuation bytes
    // (10xxxxxx), so a multi-byte letter is kept or dropped whole. With n = 1 a text that begins
    // with the bytes C3 A9 keeps both of them. A text shorter than n comes back unchanged.
    std::size_t i = 0;
    int nCount = 0;
    while (i < text.size() && nCount < n) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
        ++nCount;
    }
    return text.substr(0, i);
}

/// A whole number in plain decimal digits (at most 15, so a double holds it exactly).
bool ExcelIsWholeNumber(const std::string& text) {
    // The sign does not count towards the 15 digits. An empty text and a lone "-" fail the next
    // test, because no digit is left at position i. "-12" passes, while "12.5" and "+5" fail on
    // the character test and stay texts.
    std::size_t i = (!text.empty() && text[0] == '-') ? 1 : 0;
    if (i >= text.size() || text.size() - i > 15) return false;
    if (text[i] == '0' && text.size() - i > 1) return false;  // "007" stays a text
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

/// Header texts are written with "&L", "&C", "&R": an "&" of the text itself that is not one
/// of the codes stays as it is (the codes used are "&D", "&P" and "&N").
std::string ExcelHeaderString(const std::string& left, const std::string& centre, const std::string& right) {
    std::string out;
    if (!left.empty()) out += "&L" + left;
    if (!centre.empty()) out += "&C" + centre;
    if (!right.empty()) out += "&R" + right;
    return out;
}

// Weights 1 and 2 give a thin line, 3 and 4 a medium one. Weight 0 would also come out thin here,
// which is why Finish calls this just for edges that are not 0.
std::uint8_t ExcelBorderStyle(std::uint8_t nWeight) { return nWeight >= 3 ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN; }

/// The spreadsheet library's calls, opened on the first workbook written: linked into the
/// program it would load itself and its cryptography library into every process (some
/// 130 page faults and several milliseconds at each start, a batch run's included).
struct SExcelLibrary {
    // True only when every function below was found. Finish tests it before it calls through any
    // of these pointers.
    bool m_bReady = false;
    // decltype takes the function's type from the library's header without using the function
    // itself, so the program needs no link to the library. The "::" is needed because the member
    // has the same name as the function. A new library call needs a member here and a line in
    // ExcelLibrary.
    decltype(&::workbook_new) workbook_new = nullptr;
    decltype(&::workbook_close) workbook_close = nullptr;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet = nullptr;
    decltype(&::workbook_add_format) workbook_add_format = nullptr;
    decltype(&::worksheet_write_string) worksheet_write_string = nullptr;
    decltype(&::worksheet_write_number) worksheet_write_number = nullptr;
    decltype(&::worksheet_write_blank) worksheet_write_blank = nullptr;
    decltype(&::worksheet_set_landscape) worksheet_set_landscape = nullptr;
    decltype(&::worksheet_set_header) worksheet_set_header = nullptr;
    decltype(&::worksheet_set_column) worksheet_set_column = nullptr;
    decltype(&::worksheet_merge_range) worksheet_merge_range = nullptr;
    decltype(&::worksheet_center_horizontally) worksheet_center_horizontally = nullptr;
    decltype(&::lxw_strerror) lxw_strerror = nullptr;
    decltype(&::format_set_align) format_set_align = nullptr;
    decltype(&::format_set_top) format_set_top = nullptr;
    decltype(&::format_set_text_wrap) format_set_text_wrap = nullptr;
    decltype(&::format_set_right) format_set_right = nullptr;
    decltype(&::format_set_left) format_set_left = nullptr;
    decltype(&::format_set_italic) format_set_italic = nullptr;
    decltype(&::format_set_font_size) format_set_font_size = nullptr;
    decltype(&::format_set_bottom) format_set_bottom = nullptr;
    decltype(&::format_set_bold) format_set_bold = nullptr;
};

// F is deduced from the member passed in, so the untyped address from dlsym gets exactly the type
// that the library's header declares. The name is a plain string that the compiler cannot check
// against the member: the two must be kept the same by hand.
template <typename F>
bool ExcelSymbol(void* pLibrary, const char* pName, F& function) {
    function = reinterpret_cast<F>(dlsym(pLibrary, pName));
    return function != nullptr;
}

const SExcelLibrary& ExcelLibrary() {
    // The static is initialised on the first call and a failure is remembered as well: once the
    // library could not be opened, later exports in the same process do not try again. The handle
    // is not closed, because the pointers stay in use until the process ends.
    static const SExcelLibrary s_library = [] {
        SExcelLibrary lib;
        void* pLibrary = dlopen("libxlsxwriter.so.4", RTLD_NOW | RTLD_LOCAL);
        // The name with the version number is tried first, then the plain name as a fallback. If
        // both fail, the struct is returned with m_bReady false and null pointers.
        if (!pLibrary) pLibrary = dlopen("libxlsxwriter.so", RTLD_NOW | RTLD_LOCAL);
        if (!pLibrary) return lib;
        // The chain stops at the first name that is not found. The pointers after it then stay
        // null, but m_bReady is false too, so they are not called.
        lib.m_bReady = ExcelSymbol(pLibrary, "workbook_new", lib.workbook_new) &&
                       ExcelSymbol(pLibrary, "workbook_close", lib.workbook_close) &&
                       ExcelSymbol(pLibrary, "workbook_add_worksheet", lib.workbook_add_worksheet) &&
                       ExcelSymbol(pLibrary, "workbook_add_format", lib.workbook_add_format) &&
                       ExcelSymbol(pLibrary, "worksheet_write_string", lib.worksheet_write_string) &&
                       ExcelSymbol(pLibrary, "worksheet_write_number", lib.worksheet_write_number) &&
                       ExcelSymbol(pLibrary, "worksheet_write_blank", lib.worksheet_write_blank) &&
                       ExcelSymbol(pLibrary, "worksheet_set_landscape", lib.worksheet_set_landscape) &&
                       ExcelSymbol(pLibrary, "worksheet_set_header", lib.worksheet_set_header) &&
                       ExcelSymbol(pLibrary, "worksheet_set_column", lib.worksheet_set_column) &&
                       ExcelSymbol(pLibrary, "worksheet_merge_range", lib.worksheet_merge_range) &&
                       ExcelSymbol(pLibrary, "worksheet_center_horizontally", lib.worksheet_center_horizontally) &&
                       ExcelSymbol(pLibrary, "lxw_strerror", lib.lxw_strerror) &&
                       ExcelSymbol(pLibrary, "format_set_align", lib.format_set_align) &&
                       ExcelSymbol(pLibrary, "format_set_top", lib.format_set_top) &&
                       ExcelSymbol(pLibrary, "format_set_text_wrap", lib.format_set_text_wrap) &&
                       ExcelSymbol(pLibrary, "format_set_right", lib.format_set_right) &&
                       ExcelSymbol(pLibrary, "format_set_left", lib.format_set_left) &&
                       ExcelSymbol(pLibrary, "format_set_italic", lib.format_set_italic) &&
                       ExcelSymbol(pLibrary, "format_set_font_size", lib.format_set_font_size) &&
                       ExcelSymbol(pLibrary, "format_set_bottom", lib.format_set_bottom) &&
                       ExcelSymbol(pLibrary, "format_set_bold", lib.format_set_bold);
        return lib;
    }();
    return s_library;
}

}  // namespace

CExcelExport::CExcelExport() = default;
CExcelExport::~CExcelExport() = default;

// Letters are produced from the last to the first. There is no zero digit in this numbering, hence
// the "- 1" after each division: column 25 is "z" and column 26 is "aa". For column 27, 27 % 26 =
// 1 gives "b", then 27 / 26 - 1 = 0 gives "a" in front, and the next step gives -1 and ends the
// loop with "ab". A negative column counts as 0.
std::string CExcelExport::GetCellName(int nCol, int nRow) {
    std::string letters;
    int n = std::max(0, nCol);
    do {
        letters.insert(letters.begin(), static_cast<char>('a' + n % 26));
        n = n / 26 - 1;
    } while (n >= 0);
    if (nRow > 0) letters += std::to_string(nRow);
    return letters;
}

std::string CExcelExport::MakeSheetName(const std::string& name) {
    std::string clean = name;
    // The characters replaced are all ASCII, so going byte by byte cannot damage a multi-byte
    // UTF-8 letter. "3/4: A" becomes "3_4_ A".
    for (char& c : clean)
        if (std::string_view("[]:*?/\\").find(c) != std::string_view::npos) c = '_';
    // The cut comes before the apostrophe tests, since it can itself bring an apostrophe to the
    // end of the name.
    clean = ExcelCutCodePoints(clean, kExcelSheetNameLength);
    // A name may not begin or end with an apostrophe.
    if (!clean.empty() && clean.front() == '\'') clean.front() = '_';
    if (!clean.empty() && clean.back() == '\'') clean.back() = '_';
    return clean.empty() ? std::string("Sheet") : clean;
}

bool CExcelExport::CreateWorkbook(const std::string& path, std::string& error) {
    // Make sure the file can be written before any sheet is filled.
    {
        // Append mode leaves the content of an existing file alone, where plain output mode would
        // empty it; a file that does not exist yet is created empty. The probe is closed at the
        // end of this block, before the library opens the same path in Finish.
        std::ofstream probe(path, std::ios::binary | std::ios::app);
        if (!probe) {
            error = "Cannot open file: " + path;
            return false;
        }
    }
    // State changes only from here on: after a failed probe the earlier path and sheets are still
    // in place.
    m_strPath = path;
    m_sheets.clear();
    m_sheets.push_back(SSheet{});
    m_sheets.back().m_strName = "Sheet1";
    m_nActive = 0;
    return true;
}

// The reference points into m_sheets, so it must not be kept across a call that adds a sheet, as
// the vector may then move its elements.
CExcelExport::SSheet& CExcelExport::Active() {
    // m_strPath stays empty in this case, and that is what makes Finish refuse to write.
    if (m_nActive < 0) {  // used without CreateWorkbook: keep the sheets, write nowhere
        m_sheets.push_back(SSheet{});
        m_sheets.back().m_strName = "Sheet1";
        m_nActive = 0;
    }
    return m_sheets[static_cast<std::size_t>(m_nActive)];
}

void CExcelExport::RenameActiveSheet(const std::string& name) { Active().m_strName = MakeSheetName(name); }

// The names are compared after cleaning and without regard to case, so "a/b" and "A_B" mean the
// same sheet; a workbook cannot hold two names that differ in case alone. A sheet found this way
// keeps its content and further cells are added to it.
void CExcelExport::AddWorksheet(const std::string& name) {
    const std::string sheetName = MakeSheetName(name);
    for (std::size_t i = 0; i < m_sheets.size(); ++i)
        if (EqualsNoCase(m_sheets[i].m_strName, sheetName)) {
            m_nActive = static_cast<int>(i);
            return;
        }
    m_sheets.push_back(SSheet{});
    m_sheets.back().m_strName = sheetName;
    m_nActive = static_cast<int>(m_sheets.size()) - 1;
}

// The new cell replaces the whole earlier value, text and number, while the style stays because it
// lives in another map. The number test runs on the text after the replacement and guarantees that
// std::stod gets something it can convert. For "12" both the text and the number 12 are kept:
// Finish writes the number, GetCellText returns the text.
void CExcelExport::SetCellText(int nCol, int nRow, const std::string& text) {
    SCell cell;
    cell.m_strText = text;
    std::replace(cell.m_strText.begin(), cell.m_strText.end(), '=', '-');
    if (ExcelIsWholeNumber(cell.m_strText)) cell.m_number = std::stod(cell.m_strText);
    Active().m_cells[{nRow, nCol}] = std::move(cell);
}

void CExcelExport::SetCellNumber(int nCol, int nRow, double dValue) {
    SCell cell;
    cell.m_number = dValue;
    Active().m_cells[{nRow, nCol}] = std::move(cell);
}

std::string CExcelExport::GetCellText(int nCol, int nRow) const {
    const SSheet* pSheet = GetActiveSheet();
    if (!pSheet) return {};
    auto it = pSheet->m_cells.find({nRow, nCol});
    if (it == pSheet->m_cells.end()) return {};
    // Only a value from SetCellNumber has a number without a text. "%g" keeps six significant
    // digits, so 1234567 reads back as "1.23457e+06", whereas the file gets the full value.
    if (it->second.m_number && it->second.m_strText.empty()) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", *it->second.m_number);
        return buf;
    }
    return it->second.m_strText;
}

void CExcelExport::MergeCells(int nCol, int nRow, int nMoreCols, int nMoreRows) {
    if (nMoreCols <= 0 && nMoreRows <= 0) return;
    SSheet& sheet = Active();
    // The further columns and rows become inclusive last positions: column 1, row 2 with 2 more
    // columns covers columns 1 to 3 of row 2. A negative count is taken as 0.
    SMerge merge{nCol, nRow, nCol + std::max(0, nMoreCols), nRow + std::max(0, nMoreRows)};
    // A merge over an earlier one replaces it (a workbook may not hold overlapping merges).
    std::erase_if(sheet.m_merges, [&](const SMerge& m) {
        // Two ranges are apart when one ends before the other begins, in columns or in rows;
        // everything else overlaps. For a new merge over columns 1 to 3 of row 2, an earlier one
        // over columns 3 to 4 of that row is dropped whole, and one over columns 4 to 5 stays.
        return !(m.m_nLastCol < merge.m_nCol || m.m_nCol > merge.m_nLastCol || m.m_nLastRow < merge.m_nRow ||
                 m.m_nRow > merge.m_nLastRow);
    });
    sheet.m_merges.push_back(merge);
}

// A count, not a last index: 11 covers columns 0 to 10. Finish applies it to the columns and to
// the cells in them.
void CExcelExport::SetSmallFont() { Active().m_nSmallColumns = 11; }

void CExcelExport::SetColumnWidth(int nCol, double dWidth) { Active().m_columnWidths[nCol] = dWidth; }

// Asking for a style creates it when there is none, and Finish writes a cell for each entry, even
// without a value.
CExcelExport::SCellStyle& CExcelExport::StyleAt(int nCol, int nRow) { return Active().m_styles[{nRow, nCol}]; }

template <typename F>
void CExcelExport::ForRange(int nCol, int nRow, int nLastCol, int nLastRow, F f) {
    // The corners may be given in any order and both ends are included. Every cell of the range
    // gets its own style entry, so a large range costs memory and file size; whole columns belong
    // in m_columnStyles.
    for (int r = std::min(nRow, nLastRow); r <= std::max(nRow, nLastRow); ++r)
        for (int c = std::min(nCol, nLastCol); c <= std::max(nCol, nLastCol); ++c) f(StyleAt(c, r), c, r);
}

void CExcelExport::SetColumnsBold(int nCol, int nLastCol) {
    // Kept per column, so no cell entries are made. Finish merges this style into the cells of the
    // column.
    for (int c = std::min(nCol, nLastCol); c <= std::max(nCol, nLastCol); ++c)
        Active().m_columnStyles[c].m_bBold = true;
}
void CExcelExport::SetColumnsHorizontalCentre(int nCol, int nLastCol) {
    for (int c = std::min(nCol, nLastCol); c <= std::max(nCol, nLastCol); ++c)
        Active().m_columnStyles[c].m_bHCentre = true;
}

CExcelExport::SCellStyle CExcelExport::Combine(const SCellStyle& column, const SCellStyle& cell) {
    // A flag set on the column cannot be switched off by a cell, because the flags are joined with
    // "or". For borders the cell wins where it has a line: column weight 3 and cell weight 2 on
    // the same edge give 2, cell weight 0 gives 3.
    SCellStyle s = cell;
    s.m_bBold = s.m_bBold || column.m_bBold;
    s.m_bItalic = s.m_bItalic || column.m_bItalic;
    s.m_bWrap = s.m_bWrap || column.m_bWrap;
    s.m_bHCentre = s.m_bHCentre || column.m_bHCentre;
    s.m_bVCentre = s.m_bVCentre || column.m_bVCentre;
    for (int i = 0; i < 4; ++i)
        if (!s.m_border[i]) s.m_border[i] = column.m_border[i];
    return s;
}

void CExcelExport::SetBold(int nCol, int nRow, int nLastCol, int nLastRow) {
    ForRange(nCol, nRow, nLastCol, nLastRow, [](SCellStyle& s, int, int) { s.m_bBold = true; });
}
void CExcelExport::SetItalic(int nCol, int nRow, int nLastCol, int nLastRow) {
    ForRange(nCol, nRow, nLastCol, nLastRow, [](SCellStyle& s, int, int) { s.m_bItalic = true; });
}
void CExcelExport::SetWrapText(int nCol, int nRow, int nLastCol, int nLastRow) {
    ForRange(nCol, nRow, nLastCol, nLastRow, [](SCellStyle& s, int, int) { s.m_bWrap = true; });
}
void CExcelExport::SetVerticalCentre(int nCol, int nRow, int nLastCol, int nLastRow) {
    ForRange(nCol, nRow, nLastCol, nLastRow, [](SCellStyle& s, int, int) { s.m_bVCentre = true; });
}
void CExcelExport::SetHorizontalCentre(int nCol, int nRow, int nLastCol, int nLastRow) {
    ForRange(nCol, nRow, nLastCol, nLastRow, [](SCellStyle& s, int, int) { s.m_bHCentre = true; });
}

void CExcelExport::SetRangeBorder(int nCol, int nRow, int nLastCol, int nLastRow, int nEdges, int nWeight,
                                  bool bInside) {
    // The corners are sorted before the edge tests, because c == c0 has to mean the left side even
    // when the caller passes the right column first.
    const int c0 = std::min(nCol, nLastCol), c1 = std::max(nCol, nLastCol);
    const int r0 = std::min(nRow, nLastRow), r1 = std::max(nRow, nLastRow);
    // A weight of 0 is raised to 1, so this method can draw or change a line but not remove one.
    const auto w = static_cast<std::uint8_t>(std::clamp(nWeight, 1, 4));
    ForRange(c0, r0, c1, r1, [&](SCellStyle& s, int c, int r) {
        // The indices 0 to 3 follow the order left, top, bottom, right that Finish reads. For
        // columns 1 to 3 and rows 2 to 4 with all edges, the cell at column 1, row 2 gets left and
        // top, and the one at column 2, row 3 gets nothing unless bInside is set. Edges outside
        // the mask keep their earlier line.
        if ((nEdges & EdgeLeft) && (bInside || c == c0)) s.m_border[0] = w;
        if ((nEdges & EdgeTop) && (bInside || r == r0)) s.m_border[1] = w;
        if ((nEdges & EdgeBottom) && (bInside || r == r1)) s.m_border[2] = w;
        if ((nEdges & EdgeRight) && (bInside || c == c1)) s.m_border[3] = w;
    });
}

void CExcelExport::SetPageSetup(bool bLandscape, bool bCentreHorizontally, const std::string& left,
                                const std::string& centre, const std::string& right) {
    SSheet& sheet = Active();
    sheet.m_bLandscape = bLandscape;
    sheet.m_bCentreHorizontally = bCentreHorizontally;
    sheet.m_strLeftHeader = left;
    sheet.m_strCentreHeader = centre;
    sheet.m_strRightHeader = right;
}

bool CExcelExport::Finish(std::string& error) {
    if (m_strPath.empty()) {
        error = "No workbook was created.";
        return false;
    }
    const SExcelLibrary& lib = ExcelLibrary();
    if (!lib.m_bReady) {
        error = "The spreadsheet library (libxlsxwriter) could not be loaded: " + m_strPath + " was not written.";
        return false;
    }
    lxw_workbook* pBook = lib.workbook_new(m_strPath.c_str());
    if (!pBook) {
        error = "Cannot open file: " + m_strPath;
        return false;
    }
    using FormatKey = std::tuple<bool, decltype(SCellStyle{}.Key())>;
    // One format per distinct look, shared by all sheets, since a format belongs to the workbook.
    // Without the map each styled cell would add another format to the file. The key holds the
    // font size as well as the style, as the size is not part of SCellStyle. A new style field
    // must be added to SCellStyle::Key too, or two different looks would share one format.
    std::map<FormatKey, lxw_format*> formats;
    auto formatFor = [&](const SCellStyle& style, bool bSmall) -> lxw_format* {
        const FormatKey key{bSmall, style.Key()};
        auto it = formats.find(key);
        if (it != formats.end()) return it->second;
        lxw_format* pFormat = lib.workbook_add_format(pBook);
        if (bSmall) lib.format_set_font_size(pFormat, kExcelSmallFontSize);
        if (style.m_bBold) lib.format_set_bold(pFormat);
        if (style.m_bItalic) lib.format_set_italic(pFormat);
        if (style.m_bWrap) lib.format_set_text_wrap(pFormat);
        // Horizontal and vertical alignment go through the same call, but the library stores them
        // apart, so the second does not undo the first.
        if (style.m_bHCentre) lib.format_set_align(pFormat, LXW_ALIGN_CENTER);
        if (style.m_bVCentre) lib.format_set_align(pFormat, LXW_ALIGN_VERTICAL_CENTER);
        if (style.m_border[0]) lib.format_set_left(pFormat, ExcelBorderStyle(style.m_border[0]));
        if (style.m_border[1]) lib.format_set_top(pFormat, ExcelBorderStyle(style.m_border[1]));
        if (style.m_border[2]) lib.format_set_bottom(pFormat, ExcelBorderStyle(style.m_border[2]));
        if (style.m_border[3]) lib.format_set_right(pFormat, ExcelBorderStyle(style.m_border[3]));
        formats.emplace(key, pFormat);
        return pFormat;
    };

    bool bOk = true;
    for (const SSheet& sheet : m_sheets) {
        lxw_worksheet* pSheet = lib.workbook_add_worksheet(pBook, sheet.m_strName.c_str());
        if (!pSheet) {
            error = "Cannot add the sheet \"" + sheet.m_strName + "\".";
            bOk = false;
            // Leaves the loop but not the function, so that workbook_close below still releases
            // the workbook.
            break;
        }
        if (sheet.m_bLandscape) lib.worksheet_set_landscape(pSheet);
        if (sheet.m_bCentreHorizontally) lib.worksheet_center_horizontally(pSheet);
        const std::string header =
            ExcelHeaderString(sheet.m_strLeftHeader, sheet.m_strCentreHeader, sheet.m_strRightHeader);
        if (!header.empty()) lib.worksheet_set_header(pSheet, header.c_str());

        const SCellStyle plain;
        // The library sets width and format of a column in one call, so a column with a format but
        // no width needs the default width here. try_emplace leaves a width already set: with
        // column 2 at 20 and the small font on, column 2 stays at 20 and the rest of columns 0 to
        // 10 get the default.
        std::map<int, double> widths = sheet.m_columnWidths;
        for (int c = 0; c < sheet.m_nSmallColumns; ++c) widths.try_emplace(c, LXW_DEF_COL_WIDTH);
        for (const auto& [nCol, style] : sheet.m_columnStyles) widths.try_emplace(nCol, LXW_DEF_COL_WIDTH);
        auto columnStyle = [&](int nCol) {
            auto it = sheet.m_columnStyles.find(nCol);
            return it == sheet.m_columnStyles.end() ? plain : it->second;
        };
        for (const auto& [nCol, dWidth] : widths) {
            const bool bSmall = nCol < sheet.m_nSmallColumns;
            const SCellStyle style = columnStyle(nCol);
            // A column with nothing but a width gets no format, which avoids an empty entry in the
            // workbook.
            lxw_format* pFormat = (bSmall || style.Key() != plain.Key()) ? formatFor(style, bSmall) : nullptr;
            lib.worksheet_set_column(pSheet, static_cast<lxw_col_t>(nCol), static_cast<lxw_col_t>(nCol), dWidth,
                                     pFormat);
        }
        // In a workbook a cell's own format replaces the column's instead of adding to it. The
        // column's style is therefore combined into each cell, or a cell in a bold column would
        // lose the bold.
        auto styleOf = [&](int nRow, int nCol) {
            auto it = sheet.m_styles.find({nRow, nCol});
            return formatFor(Combine(columnStyle(nCol), it == sheet.m_styles.end() ? plain : it->second),
                             nCol < sheet.m_nSmallColumns);
        };
        // Merges first: they write blank cells that the cells below overwrite with their own
        // value and format.
        for (const SMerge& m : sheet.m_merges)
            lib.worksheet_merge_range(pSheet, static_cast<lxw_row_t>(m.m_nRow - 1), static_cast<lxw_col_t>(m.m_nCol),
                                      static_cast<lxw_row_t>(m.m_nLastRow - 1), static_cast<lxw_col_t>(m.m_nLastCol),
                                      "", styleOf(m.m_nRow, m.m_nCol));
        // Positions that have a value, so that the pass over the styles does not overwrite them
        // with blanks.
        std::map<std::pair<int, int>, bool> written;
        for (const auto& [pos, cell] : sheet.m_cells) {
            // Rows are kept from 1 and the library counts from 0, so row 5 is passed as 4. Columns
            // already start at 0 on both sides.
            const auto row = static_cast<lxw_row_t>(pos.first - 1);
            const auto col = static_cast<lxw_col_t>(pos.second);
            lxw_format* pFormat = styleOf(pos.first, pos.second);
            if (cell.m_number)
                lib.worksheet_write_number(pSheet, row, col, *cell.m_number, pFormat);
            else
                lib.worksheet_write_string(pSheet, row, col, cell.m_strText.c_str(), pFormat);
            written[pos] = true;
        }
        // A border or other format on an empty cell shows only if a blank cell carries it. This
        // also reaches the styled cells inside a merge, which gives the merged area its lines on
        // the far sides.
        for (const auto& [pos, style] : sheet.m_styles) {
            if (written.count(pos)) continue;
            lib.worksheet_write_blank(pSheet, static_cast<lxw_row_t>(pos.first - 1), static_cast<lxw_col_t>(pos.second),
                                      styleOf(pos.first, pos.second));
        }
    }
    // Writes the file and frees the workbook, so it runs on every path once the workbook exists.
    // The formats and sheets obtained from it must not be used afterwards.
    const lxw_error nResult = lib.workbook_close(pBook);
    // An error from a sheet that could not be added is the first cause, so its message is kept and
    // not replaced by one from closing.
    if (bOk && nResult != LXW_NO_ERROR) {
        error = std::string("Cannot write the workbook ") + m_strPath + ": " + lib.lxw_strerror(nResult);
        bOk = false;
    }
    if (!bOk) {
        // With an error_code the removal does not throw, and its failure leaves the message for
        // the caller as it is.
        std::error_code ec;
        std::filesystem::remove(m_strPath, ec);  // no half-written workbook is left behind
    }
    return bOk;
}
