#pragma once
// Printouts of substitutions: a day's page with its heading (title, date, the lists of who is
// absent) and the day's substitution rows, as a print job the print host writes to PDF, prints
// or previews. The absence lists are laid out here as lines, so the layout is testable
// without drawing.

#include <functional>
#include <string>
#include <vector>

class CDC;
struct CRect;
class CRurazuriziAbstract;
class CSuplDoc;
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

/// Draws the page of a day (heading, absence lists and the substitution rows) into the sheet.
void DrawSubstitutionDayPage(const CSuplDoc& doc, CDC& dc, int nDay, const CRect& sheet);
/// A job of one sheet per day of first..last (the document must outlive it).
SPrintJob MakeSubstitutionPrintJob(const CSuplDoc& doc, int nFirst, int nLast);
/// Writes the days as a PDF file through the print host; false with the reason.
bool PrintSubstitutionsToPdf(const CSuplDoc& doc, int nFirst, int nLast, const std::string& path, std::string& error);
