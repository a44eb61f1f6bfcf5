#pragma once
// Printouts of substitutions: a day's page with its heading (title, date, the lists of who is
// absent) and the day's substitution rows, as a print job the print host writes to PDF, prints
// or previews. The absence lists are laid out here as lines, so the layout is testable
// without drawing.

#include <ctime>
#include <functional>
#include <string>
#include <vector>

class CDC;
struct CRect;
class CRurazuriziAbstract;
class CSuplDoc;
class CSuplUcitel;
class CTlacStlpceManag;
class CTlacZostavaSupl;
struct SPrintJob;

/// `AbsenceListKind`: 3 teachers, 1 classes, 2 rooms.
enum AbsenceListKind { AbsenceListClasses = 1, AbsenceListRooms = 2, AbsenceListTeachers = 3 };

/// "#2114" for kind 2, "#2079" for 3, "#1474" for 0, 1 and 4..9 (translated); else empty.
std::string GetDefaultPrintTitle(int nKind);
/// The document's title of the kind, else the default.
std::string GetPrintTitle(const CSuplDoc& doc, int nKind);

/// The options of one printed absence list.
struct SAbsenceListStyle {
    std::string m_strHeading;
    bool m_bInlineHeading = false;
    bool m_bShortNames = false;
};
/// The default style of a list kind (teachers shown with "#2088", classes "#3779:", rooms "#3780:").
SAbsenceListStyle DefaultAbsenceListStyle(int nListKind);

/// The lines of a day's absence list of the kind, wrapped so that each line's width (as the
/// measure gives it) + 8 fits the width: the heading on a line of its own unless inline, then
/// " A, B and C" (a later line begins with its entry). Empty when no absence belongs to it.
std::vector<std::string> LayoutAbsenceList(const CSuplDoc& doc, int nDay, int nListKind, const SAbsenceListStyle& style,
                                           int nWidth, const std::function<int(const std::string&)>& measure);
/// The date line of a day: the weekday name and the date; a holiday "#3882 - " before it.
std::string FormatPrintedDayLine(const CSuplDoc& doc, int nDay);

/// The text of a record's cell in a column of the day's table (table 0) by the column's kind:
/// 0 the absentee, 1 the reason, 2 the period, 3 the classes, 4 the type, 5 the lesson, 6 the
/// substitute (or "cancelled"), 7 the record's note, 8 the absence's note, 9 the lesson's
/// teacher, 11 the room, 12 the groups; "-" for a missing absentee, period or substitute.
/// The sort text (when asked) orders periods as numbers, a duty in a break before its period.
std::string GetSuplPrintCellText(const CRurazuriziAbstract& r, int nKind, std::string* pSortText = nullptr);
/// -1, 0 or 1 comparing two records by a column kind of table 0: periods by their sort text,
/// other texts by the locale's collation.
int CompareSuplPrintRows(int nKind, const CRurazuriziAbstract& a, const CRurazuriziAbstract& b);
/// The day's records in print order: by the table's sort entries, then by its visible columns
/// from left to right; equal rows keep their order.
std::vector<const CRurazuriziAbstract*> SortSuplPrintRows(const CSuplDoc& doc, int nTable, int nDay);

/// The report's style of a list kind: whether it is printed, its heading, inline heading and
/// name form (the report's "others" list is the classes', its "classes" list the rooms').
SAbsenceListStyle ReportAbsenceListStyle(const CTlacZostavaSupl& report, int nListKind, bool& bShown);

/// The printout kinds that print days (0 the day's substitutions, 1 by class, 6 by
/// substitute); 2 (substitutions by type) and 3 (absences by reason) are summaries of the
/// print range, one row per listed teacher.
inline bool IsSuplSummaryKind(int nKind) { return nKind == 2 || nKind == 3; }

/// One printout: a report kind over the days first..last, its rows and its pages. The rows of
/// a day printout are the records of each day in print order (kind 1 without duties), each
/// day starting a page of its own; the rows of a summary are the listed teachers.
/// Where a drawn page put its table: the column borders a user may drag in the preview.
struct SSuplPrintTableGeometry {
    struct SBorder {
        int m_nPercent = 0;  ///< of the table's width
        int m_nX = 0;        ///< on the sheet
        int m_nLeft = -1;    ///< the column (index of its table) ending here, -1 none
        int m_nRight = -1;   ///< the column starting here, -1 none
    };
    int m_nTable = -1;               ///< -1: the page drew no table
    int m_nLeft = 0, m_nWidth = 0;   ///< the table's left and width (100 %)
    int m_nTop = 0, m_nBottom = 0;   ///< the header's top, the last row's bottom
    std::vector<SBorder> m_borders;  ///< left to right
    /// The border within the distance of the point, else null.
    const SBorder* HitBorder(int x, int y, int nDistance) const;
    /// The shown column (index of its table) under the point, from the header's top to the
    /// last row's bottom; -1 outside the columns.
    int HitColumn(int x, int y) const;
};

/// Moves a border of the table to the percentage (kept a percent off the columns' other
/// edges, within 0..100): the column ending there ends, the one starting there starts there.
/// False when nothing changed.
bool MoveSuplPrintColumnBorder(CTlacStlpceManag& columns, int nTable, const SSuplPrintTableGeometry::SBorder& border,
                               int nPercent);

class CSuplPrintout {
public:
    struct SRow {
        const CRurazuriziAbstract* m_pRecord = nullptr;
        const CSuplUcitel* m_pTeacher = nullptr;
        int m_nDay = -1;
    };
    struct SPage {
        int m_nDay = -1;      ///< the day the page prints (the first day of a summary)
        int m_nFirstRow = 0;  ///< rows [first, end) of m_rows
        int m_nEndRow = 0;
    };
    /// The report's kind, its list options; null report: kind 0 with the default options.
    CSuplPrintout(const CSuplDoc& doc, const CTlacZostavaSupl* pReport, int nFirst, int nLast);
    const CSuplDoc& m_doc;
    const CTlacZostavaSupl* m_pReport;
    int m_nKind = 0;
    int m_nTable = 0;  ///< the column table (the kind's own)
    int m_nFirst = 0, m_nLast = -1;
    std::vector<SRow> m_rows;
    std::vector<SPage> m_pages;
    /// The time the footer prints (when the settings' print date is on): the printout's making.
    std::time_t m_printedAt = 0;

    /// The text of a row's cell in a column of the table (summaries: the teacher's name, or
    /// the count of a type or reason over the range as "%d (%d)", the records and the days
    /// with one, by the document's count mode; "-" for none).
    std::string GetCellText(const SRow& row, int nKey, std::string* pSortText = nullptr) const;
    /// Cuts the rows into pages for a sheet of that size: each page has the heading, the
    /// column headers and as many rows as fit above the foot; the day's note follows the
    /// day's last row. At least one page.
    void Paginate(const CRect& sheet);
    /// Draws the page (0-based) into the sheet; nothing for a page outside the printout. The
    /// geometry, when asked, receives where the table and its column borders lie.
    void DrawPage(CDC& dc, int nPage, const CRect& sheet, SSuplPrintTableGeometry* pGeometry = nullptr) const;

    /// The day's note is printed (the print flag of the table's grid).
    bool PrintsNote() const;
    /// The height of a row in a table of that rectangle: the grid's stored row height (its
    /// ratio of the table's height), else 5 mm within the grid's bounds.
    int RowHeight(const CRect& rect, int u) const;
    /// The height of the note's lines: the grid's note font when it has one, else 4 mm.
    int NoteFontHeight(const CRect& rect, int u) const;

    /// The footer's text of the time of printing: "Printed: d.m.yyyy h:mm".
    std::string FooterDateText() const;
    /// The footer of every sheet: a line across the table's width 10 mm above the sheet's foot,
    /// above it "Tyv " in bold and the planner's name, below it the time of printing when the
    /// settings' print date is on.
    void DrawFooter(CDC& dc, const CRect& sheet, const CRect& rect, int u) const;

private:
    /// The heading of a page; gives the height at which the column headers start.
    int DrawHeading(CDC* pDC, const SPage& page, const CRect& rect, int u) const;
    void SortRows(std::vector<SRow>& rows) const;
};

/// Draws the page of a day (heading, absence lists and the substitution rows) into the sheet.
void DrawSubstitutionDayPage(const CSuplDoc& doc, CDC& dc, int nDay, const CRect& sheet);
/// A job of the report's printout over first..last (the document must outlive it); a null
/// report prints the day's substitutions.
SPrintJob MakeSuplReportPrintJob(const CSuplDoc& doc, const CTlacZostavaSupl* pReport, int nFirst, int nLast);
/// A job of the day's substitutions of first..last, a sheet (or more) per day.
SPrintJob MakeSubstitutionPrintJob(const CSuplDoc& doc, int nFirst, int nLast);
/// Writes the days as a PDF file through the print host; false with the reason.
bool PrintSubstitutionsToPdf(const CSuplDoc& doc, int nFirst, int nLast, const std::string& path, std::string& error);
/// Writes the report's printout over the print range as a PDF file; false with the reason.
bool PrintSuplReportToPdf(const CSuplDoc& doc, const CTlacZostavaSupl& report, const std::string& path,
                          std::string& error);
