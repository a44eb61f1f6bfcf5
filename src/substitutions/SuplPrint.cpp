/*
 * Turns substitution records and teachers' summaries into printed pages. CSuplPrintout collects
 * and sorts its rows when constructed, Paginate splits them for a sheet by measuring without a
 * device context, and DrawPage draws one of those pages, so Paginate must run first and for a
 * sheet of the same size. MakeSuplReportPrintJob wraps the three steps in a job, which the PDF
 * functions hand to the print host. Cell texts and their sort texts come from one function, so
 * printing and sorting agree on what a column holds. Measuring and drawing share the heading and
 * row height code, and a change to one side's spacing must be made on the other.
 */
#include "substitutions/SuplPrint.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <utility>

#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "platform/CDC.h"
#include "platform/PrintHost.h"
#include "platform/Translate.h"
#include "records/CDozor.h"
#include "records/CUcebna.h"
#include "substitutions/CSuplDoc.h"
#include "substitutions/SuplSpreadsheet.h"

namespace {

/// The name of the list an absence belongs to; empty when another list holds it.
std::string SuplPrintListName(const CChybajuci& a, int nListKind, bool bShort) {
    // An absence held by another list leaves p null, and the empty name tells LayoutAbsenceList to
    // skip it.
    const CSuplPuxObject* p = nullptr;
    if (nListKind == AbsenceListTeachers) p = a.m_pUcitel;
    if (nListKind == AbsenceListClasses) p = a.m_pTrieda;
    if (nListKind == AbsenceListRooms) p = a.m_pUcebna;
    if (!p) return {};
    // A missing short name falls back to the full one, because an empty result would drop the
    // absentee from the list.
    return bShort && !p->m_strShortName.empty() ? p->m_strShortName : p->m_strName;
}

// In a rectangle from 100 to 300 a text 50 wide starts at 100 + (200 - 50) / 2 = 175. A text wider
// than the rectangle sticks out on both sides.
int SuplPrintCentre(const CRect& rect, int nWidth) { return rect.left + (rect.right - rect.left - nWidth) / 2; }

void SuplPrintCentred(CDC& dc, const CRect& rect, int y, const std::string& text) {
    dc.TextOut(SuplPrintCentre(rect, dc.GetTextExtent(text).cx), y, text);
}

}  // namespace

// Kinds 2 and 3 have titles of their own, the rest of 0 to 9 share one, and a kind outside that
// range has none.
std::string GetDefaultPrintTitle(int nKind) {
    if (nKind == 2) return TranslateId(2114);
    if (nKind == 3) return TranslateId(2079);
    if (nKind >= 0 && nKind <= 9) return TranslateId(1474);
    return {};
}

// A title set in the document wins over the default. The range test comes first because the kind
// indexes the array.
std::string GetPrintTitle(const CSuplDoc& doc, int nKind) {
    if (nKind >= 0 && nKind < 10 && !doc.m_printTitles[static_cast<std::size_t>(nKind)].empty())
        return doc.m_printTitles[static_cast<std::size_t>(nKind)];
    return GetDefaultPrintTitle(nKind);
}

// Sets just the heading; the inline and short name flags keep the struct's defaults.
SAbsenceListStyle DefaultAbsenceListStyle(int nListKind) {
    SAbsenceListStyle style;
    if (nListKind == AbsenceListTeachers) style.m_strHeading = TranslateId(2088);
    if (nListKind == AbsenceListClasses) style.m_strHeading = TranslateId(3779) + ":";
    if (nListKind == AbsenceListRooms) style.m_strHeading = TranslateId(3780) + ":";
    return style;
}

// Collects the names first, since the last one needs a different joining word, then fills lines up
// to the width. Measuring is left to the caller, so the same code serves drawing and page layout.
// A day without entries for this list gives no lines, not even the heading.
std::vector<std::string> LayoutAbsenceList(const CSuplDoc& doc, int nDay, int nListKind, const SAbsenceListStyle& style,
                                           int nWidth, const std::function<int(const std::string&)>& measure) {
    std::vector<std::string> entries;
    for (CChybajuci* a : doc.CollectAbsencesForDay(nDay)) {
        std::string name = SuplPrintListName(*a, nListKind, style.m_bShortNames);
        if (name.empty()) continue;
        // Someone away for part of the day gets the periods after the name, as "A(2-4)" for
        // periods 2 to 4.
        if (!a->m_nWholeDay)
            name += "(" + std::to_string(a->m_nFirstPeriod) + "-" + std::to_string(a->m_nLastPeriod) + ")";
        entries.push_back(std::move(name));
    }
    std::vector<std::string> lines;
    if (entries.empty()) return lines;
    std::string line = style.m_strHeading;
    if (!style.m_bInlineHeading) {
        lines.push_back(line);
        line.clear();
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The first entry is added without measuring, so it stays on the heading's line, or on its
        // own, however wide it is.
        if (i == 0) {
            line += " " + entries[i];
            continue;
        }
        // Kept so that an entry that does not fit can be taken back with its separator: the line
        // goes out as it was before, and the entry starts the next one. The 8 added to the
        // measured width is a margin at the edge.
        const std::string before = line;
        line += (i + 1 == entries.size() ? " " + TranslateId(2091) + " " : std::string(", ")) + entries[i];
        if (measure(line) + 8 > nWidth) {
            lines.push_back(before);
            line = entries[i];
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Numbers are not padded: day 5 of month 9 prints as "5.9." before the year. The holiday word goes
// in front of the whole line.
std::string FormatPrintedDayLine(const CSuplDoc& doc, int nDay) {
    const CDenInfo& e = doc.m_calendar[static_cast<std::size_t>(doc.ResolveDay(nDay))];
    std::string text = e.GetDayName() + " " + std::to_string(e.m_nDay) + "." + std::to_string(e.m_nMonth) + "." +
                       std::to_string(e.m_nYear);
    if (e.m_nHoliday) text = TranslateId(3882) + " - " + text;
    return text;
}

// Gives the printed text of one column kind and, when asked, the text to sort by, which differs
// from the printed one for the period alone. A duty, or a lesson whose card is gone, has no h, so
// its class columns stay empty. A kind without a case gives an empty text.
std::string GetSuplPrintCellText(const CRurazuriziAbstract& r, int nKind, std::string* pSortText) {
    const CChybajuci* a = r.m_pAbsence;
    const CKarta* k = r.IsDuty() ? nullptr : static_cast<const CRurazuriziSKartou&>(r).GetKarta();
    const CHodina* h = k ? k->m_pHodina : nullptr;
    std::string text;
    switch (nKind) {
    case 0: text = a ? a->GetAbsenteeName() : std::string("-"); break;
    case 1: text = a && a->m_pDovod ? a->m_pDovod->m_strName : std::string(); break;
    case 2: {
        // A duty in a break sorts before the period it leads to.
        const int nPeriod = r.m_nPeriod;
        if (k) {
            text = static_cast<const CRurazuriziSKartou&>(r).GetPeriodText();
        } else {
            text = nPeriod >= 0 ? std::to_string(nPeriod) : std::string("-");
        }
        if (pSortText) {
            // Twice the period, one less for the break before it (a morning duty before period
            // 0 too), padded so that the texts compare as the numbers do.
            char buf[32];
            // A lesson in period 3 gives 10 + 6 = 16, a duty before it 15, a lesson in period 2
            // gives 14. The 10 keeps the number positive for a duty at period 0 or below. The
            // present period counts, so a lesson moved from 2 to 5 prints "2->5" but sorts as 20,
            // among those of period 5.
            std::snprintf(buf, sizeof buf, "%06d", 10 + 2 * std::max(0, nPeriod) - (r.IsDuty() ? 1 : 0));
            *pSortText = buf;
        }
        return text;
    }
    case 3:
        if (h) text = h->GetTriedaShortNames(false);
        break;
    case 4:
        // The type of moved lessons prints the settings' text for them (its short name is "->").
        if (r.m_pType && r.m_pType->m_nMove && r.m_pDoc && !r.m_pDoc->m_strPrintText.empty())
            text = TranslateText(r.m_pDoc->m_strPrintText);
        else
            text = r.m_pType ? r.m_pType->m_strShortName : std::string();
        break;
    case 5: text = r.GetDescription(); break;
    case 6:
        // A cancelled lesson prints the settings' text for it ("Cancelled" unless changed).
        text = !r.m_nCancelled                                  ? r.GetSubstituteText(true)
               : r.m_pDoc && !r.m_pDoc->m_strPrintLabel.empty() ? TranslateText(r.m_pDoc->m_strPrintLabel)
                                                                : TranslateId(2044);
        if (text.empty()) text = "-";
        break;
    case 7: text = r.m_strNote; break;
    case 8: text = a ? a->m_strNote : std::string(); break;
    case 9:
        if (const CSuplUcitel* t = r.GetOriginalTeacher()) text = t->m_strName;
        break;
    // The room chosen in the record comes first. Without one, a duty shows its place from the
    // timetable, and a lesson shows nothing.
    case 11:
        if (r.m_pUcebna)
            text = r.m_pUcebna->m_strName;
        else if (r.IsDuty()) {
            if (const CDozor* d = static_cast<const CRurazuriziDozor&>(r).GetDozor(); d && d->m_pUcebna)
                text = d->m_pUcebna->m_strName;
        }
        break;
    case 12:
        if (h) text = h->GetTriedaAndSkupinaText();
        break;
    default: break;
    }
    if (pSortText) *pSortText = text;
    return text;
}

// Sorts by the sort texts, not the printed ones. Names go through strcoll and so follow the
// alphabet of the program's current locale; the padded period numbers need a plain comparison.
int CompareSuplPrintRows(int nKind, const CRurazuriziAbstract& a, const CRurazuriziAbstract& b) {
    std::string sa, sb;
    GetSuplPrintCellText(a, nKind, &sa);
    GetSuplPrintCellText(b, nKind, &sb);
    if (nKind == 2) {
        return sa < sb ? -1 : sa > sb ? 1 : 0;  // padded numbers
    }
    const int n = std::strcoll(sa.c_str(), sb.c_str());
    return n < 0 ? -1 : n > 0 ? 1 : 0;
}

// The stored sort keys come first, up to the first negative one, and the visible columns from left
// to right settle ties. Rows equal in all of these keep the day list's order, thanks to the stable
// sort. Column keys are used directly as text kinds, without the mapping SuplPrintRecordKey does
// for table 1. The pointers belong to the day list and end with its records.
std::vector<const CRurazuriziAbstract*> SortSuplPrintRows(const CSuplDoc& doc, int nTable, int nDay) {
    std::vector<const CRurazuriziAbstract*> rows;
    if (!doc.IsDayValid(nDay)) return rows;
    for (const auto& r : doc.m_records.Day(nDay)) rows.push_back(r.get());
    const CTlacStlpceManag& columns = doc.m_printColumns;
    std::vector<std::pair<int, bool>> keys;  // kind, descending
    const auto& sortKeys = columns.m_sortKeys[static_cast<std::size_t>(nTable)];
    for (std::size_t i = 0; i < sortKeys.size() && sortKeys[i] >= 0; ++i) keys.emplace_back(sortKeys[i], false);
    for (const CTlacStlpec* c = columns.GetNextVisibleColumn(nTable, -1); c;
         c = columns.GetNextVisibleColumn(nTable, c->m_nPosition))
        keys.emplace_back(c->m_nKey, false);
    std::stable_sort(rows.begin(), rows.end(), [&keys](const CRurazuriziAbstract* a, const CRurazuriziAbstract* b) {
        for (const auto& [nKind, bDescending] : keys) {
            const int n = CompareSuplPrintRows(nKind, *a, *b);
            if (n != 0) return bDescending ? n > 0 : n < 0;
        }
        return false;
    });
    return rows;
}

bool PrintSubstitutionsToPdf(const CSuplDoc& doc, int nFirst, int nLast, const std::string& path, std::string& error) {
    const auto host = GetPrintHost();
    if (!host) {
        error = "Printing is not available in this run of the program.";
        return false;
    }
    const SPrintJob job = MakeSubstitutionPrintJob(doc, nFirst, nLast);
    // The job has no pages when the range holds no day of the document, so the host is not asked
    // to write an empty file.
    if (job.m_nPages <= 0) {
        error = "No day to print.";
        return false;
    }
    return host->ExportPdf(path, job, error);
}

bool PrintSuplReportToPdf(const CSuplDoc& doc, const CTlacZostavaSupl& report, const std::string& path,
                          std::string& error) {
    const auto host = GetPrintHost();
    if (!host) {
        error = "Printing is not available in this run of the program.";
        return false;
    }
    // A negative stored day stands for the current one: with -1 and -1 on day 40 the range is 40
    // to 40. Each end is replaced separately, so a range can also come out reversed; that gives a
    // job without pages and the message below.
    const int nFirst = std::max(0, doc.m_nPrintFirstDay < 0 ? doc.m_nCurrentDay : doc.m_nPrintFirstDay);
    const int nLast = doc.m_nPrintLastDay < 0 ? doc.m_nCurrentDay : doc.m_nPrintLastDay;
    const SPrintJob job = MakeSuplReportPrintJob(doc, &report, nFirst, nLast);
    if (job.m_nPages <= 0) {
        error = "No day to print.";
        return false;
    }
    return host->ExportPdf(path, job, error);
}

// The report's field names do not match the lists one to one: the "Others" fields serve the list
// of classes and the "Classes" fields the list of rooms. An unknown list kind leaves bShown false
// and the style at its defaults.
SAbsenceListStyle ReportAbsenceListStyle(const CTlacZostavaSupl& report, int nListKind, bool& bShown) {
    SAbsenceListStyle style;
    bShown = false;
    if (nListKind == AbsenceListTeachers) {
        bShown = report.m_bListTeachers;
        style = {report.m_strHeadingTeachers, report.m_bInlineTeachers, report.m_bShortTeachers};
    } else if (nListKind == AbsenceListClasses) {
        bShown = report.m_bListOthers;
        style = {report.m_strHeadingOthers, report.m_bInlineOthers, report.m_bShortOthers};
    } else if (nListKind == AbsenceListRooms) {
        bShown = report.m_bListClasses;
        style = {report.m_strHeadingClasses, report.m_bInlineClasses, report.m_bShortClasses};
    }
    return style;
}

// --- printouts of a report --------------------------------------------------------------------

namespace {

/// The record text kind (a column kind of table 0) of a column kind of a record table.
int SuplPrintRecordKey(int nTable, int nKey) {
    if (nTable != 1) return nKey;
    // The table by class: class, period, absentee, teacher, substitute, note, room, groups.
    static constexpr int kTable1[] = {2, 3, 0, 9, 6, 7, 11, 12};
    // Column 3, for example, maps to kind 9, the original teacher. A key outside the array gives
    // -1, which prints as an empty cell and is passed over by SortRows.
    return nKey >= 0 && nKey < 8 ? kTable1[nKey] : -1;
}

/// A text's width in the font: the context's when there is one, else a conservative figure
/// (0.6 of the height a character, wider than the printed fonts) for laying pages out.
int SuplPrintMeasure(CDC* pDC, int nHeight, const std::string& text) {
    if (pDC) return pDC->GetTextExtent(text).cx;
    // Counts characters, not bytes: UTF-8 continuation bytes have the top bits 10 and are skipped.
    // At height 40 a character is taken as (240 + 5) / 10 = 24 wide, so five characters measure
    // 120.
    int n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n * std::max(1, (nHeight * 6 + 5) / 10);
}

/// The note of the day in lines (a carriage return before a line feed dropped).
std::vector<std::string> SuplPrintNoteLines(const CSuplDoc& doc, int nDay) {
    std::vector<std::string> lines;
    if (!doc.IsDayValid(nDay)) return lines;
    const std::string& note = doc.m_dayNotes[static_cast<std::size_t>(nDay)];
    if (note.empty()) return lines;
    std::size_t at = 0;
    // The test includes the end of the text, so a closing line feed yields one more empty line.
    // "a", an empty line and "b" with a line feed after it gives four lines, and the loop below
    // drops the last. Empty lines in the middle stay. The search ends because at moves past the
    // size after the last piece.
    while (at <= note.size()) {
        std::size_t end = note.find('\n', at);
        if (end == std::string::npos) end = note.size();
        std::string line = note.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        at = end + 1;
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

/// A millimetre of the sheet (its long side is 297 mm).
int SuplPrintUnit(const CRect& sheet) { return std::max(1, std::max(sheet.Width(), sheet.Height()) / 297); }

/// The footer of a sheet: its line lies 10 mm above the sheet's foot; above it the program's
/// name, below it the time of printing when the settings ask for it. The rows end 1 mm above
/// the name.
int SuplPrintFooterLine(const CRect& sheet, int u) { return sheet.bottom - 10 * u; }
// The 6 units are 1 between line and name, 4 for the name's font and 1 above it. With u = 10 on a
// sheet 2970 high, the line lies at 2870 and rows must end by 2810.
int SuplPrintRowsBottom(const CRect& sheet, int u) { return SuplPrintFooterLine(sheet, u) - 6 * u; }

/// "%d (%d)" of two counts by the count mode (0 both, 1 the first, 2 the second); "-" for none.
std::string SuplPrintCount(int nMode, int nFirst, int nSecond, std::string* pSortText) {
    // Two numbers of eight digits each, so comparing the texts orders by the first count and then
    // by the second, whatever the count mode prints. Counts of 12 and 3 give "0000001200000003".
    if (pSortText) {
        char sort[32];
        std::snprintf(sort, sizeof sort, "%08d%08d", std::max(0, nFirst), std::max(0, nSecond));
        *pSortText = sort;
    }
    // The first count alone decides on the dash, also in the mode that prints the second.
    if (nFirst <= 0) return "-";
    char buf[32];
    if (nMode == 1)
        std::snprintf(buf, sizeof buf, "%d", nFirst);
    else if (nMode == 2)
        std::snprintf(buf, sizeof buf, "%d", nSecond);
    else
        std::snprintf(buf, sizeof buf, "%d (%d)", nFirst, nSecond);
    return buf;
}

}  // namespace

CSuplPrintout::CSuplPrintout(const CSuplDoc& doc, const CTlacZostavaSupl* pReport, int nFirst, int nLast)
    : m_doc(doc), m_pReport(pReport), m_nKind(pReport ? pReport->m_nKind : 0), m_printedAt(std::time(nullptr)) {
    // A kind without a column table of its own uses table 0. This index is used for the columns,
    // sort keys and print grids alike, so it must stay within their bounds.
    m_nTable = m_nKind >= 0 && m_nKind < kSuplColumnTables ? m_nKind : 0;
    // The range is cut to the document's days. When nothing is left, m_nFirst exceeds m_nLast and
    // the loop below adds no rows.
    m_nFirst = std::max(0, nFirst);
    m_nLast = std::min(nLast, doc.m_nDayCount - 1);
    // A summary has one row per listed teacher and no record; its cells are counted over the whole
    // range when asked for, so the rows stay out of the day loop.
    if (IsSuplSummaryKind(m_nKind)) {
        for (const CSuplUcitel* t : CollectListedTeachers(doc)) m_rows.push_back({nullptr, t, m_nFirst});
        SortRows(m_rows);
        return;
    }
    for (int d = m_nFirst; d <= m_nLast; ++d) {
        std::vector<SRow> day;
        for (const auto& r : doc.m_records.Day(d)) {
            if (m_nKind == 1 && r->IsDuty()) continue;  // by class: the lessons alone
            day.push_back({r.get(), nullptr, d});
        }
        // Sorted within the day, not over the whole range: Paginate and the day note rely on the
        // rows of one day lying together and the days ascending.
        SortRows(day);
        m_rows.insert(m_rows.end(), day.begin(), day.end());
    }
}

namespace {

/// The records of every entry of the list over the days (count(entry, first, last)), and the
/// days with a record of any of them.
template <class List, class Count>
std::pair<int, int> CountOverDays(const List& list, int nFirst, int nLast, Count count) {
    // The total sums the entries, but a day counts once however many of them occur on it. With
    // type A twice on day 1 and type B once on days 1 and 2, the total is 4 and the days are 2;
    // adding up the days of each type would give 3. That is why the days are walked separately.
    int nTotal = 0, nDays = 0;
    for (const auto& p : list) nTotal += count(p.get(), nFirst, nLast);
    for (int d = nFirst; d <= nLast; ++d) {
        int nOfDay = 0;
        for (const auto& p : list) nOfDay += count(p.get(), d, d);
        if (nOfDay > 0) ++nDays;
    }
    return {nTotal, nDays};
}

}  // namespace

// A row with a record passes the key on, mapped for its table. A teacher's row works its counts
// out here on every call, for sorting as well as drawing, and the key's number tells which type or
// reason is meant.
std::string CSuplPrintout::GetCellText(const SRow& row, int nKey, std::string* pSortText) const {
    if (row.m_pRecord) return GetSuplPrintCellText(*row.m_pRecord, SuplPrintRecordKey(m_nTable, nKey), pSortText);
    if (!row.m_pTeacher) return {};
    const CSuplUcitel& t = *row.m_pTeacher;
    if (nKey == 0) {
        if (pSortText) *pSortText = t.m_strName;
        return t.m_strName;
    }
    const int nMode = m_doc.m_nSummaryCountMode;
    int nDays = 0;
    if (m_nTable == 2) {
        const auto& types = m_doc.m_types;
        // Key 1 is the total, and the even keys from 2 on are the types: key 2 is types[0], key 6
        // is types[2]. The size test keeps out columns whose type no longer exists; those print
        // empty.
        if (nKey >= 2 && nKey % 2 == 0 && static_cast<std::size_t>(nKey / 2 - 1) < types.size()) {
            const int n = m_doc.CountSubstituteRecords(t, m_nFirst, m_nLast,
                                                       types[static_cast<std::size_t>(nKey / 2 - 1)].get(), nDays);
            return SuplPrintCount(nMode, n, nDays, pSortText);
        }
        if (nKey == 1) {
            // The total of the types, and the days with a substitution of any of them.
            const auto [nTotal, nTotalDays] = CountOverDays(
                types, m_nFirst, m_nLast,
                [&](const auto* pType, int a, int b) { return m_doc.CountSubstituteRecords(t, a, b, pType, nDays); });
            return SuplPrintCount(nMode, nTotal, nTotalDays, pSortText);
        }
    }
    if (m_nTable == 3) {
        const auto& reasons = m_doc.m_reasons;
        // The reasons lie three keys apart: key 3 is reasons[0], key 6 is reasons[1]. Keys 1 and 2
        // are taken by the two totals below.
        if (nKey >= 3 && nKey % 3 == 0 && static_cast<std::size_t>(nKey / 3 - 1) < reasons.size()) {
            const int n = m_doc.CountAbsenceRecords(t, m_nFirst, m_nLast,
                                                    reasons[static_cast<std::size_t>(nKey / 3 - 1)].get(), nDays);
            return SuplPrintCount(nMode, n, nDays, pSortText);
        }
        if (nKey == 2) {
            const auto [nTotal, nTotalDays] = CountOverDays(
                reasons, m_nFirst, m_nLast,
                [&](const auto* pReason, int a, int b) { return m_doc.CountAbsenceRecords(t, a, b, pReason, nDays); });
            return SuplPrintCount(nMode, nTotal, nTotalDays, pSortText);
        }
        if (nKey == 1) {
            // The periods marked as away with the class: a single number.
            const int n = CountMarkedAbsencePeriods(m_doc, t, m_nFirst, m_nLast);
            // Count mode 1 is forced, as there is no number of days to put in brackets.
            std::string text = SuplPrintCount(1, n, 0, pSortText);
            return text;
        }
    }
    // The sort text is cleared as well, so rows tie on such a column instead of keeping whatever
    // the caller's string held.
    if (pSortText) pSortText->clear();
    return {};
}

int CSuplPrintout::RowHeight(const CRect& rect, int u) const {
    // The grid's stored row height when its ratio gives a pixel or more of the table's
    // height; else 5 mm, within the grid's least and largest ratios where it has them.
    const CZPomerUdaj& r = m_doc.m_printGrids[static_cast<std::size_t>(m_nTable)].m_rowHeight;
    const int nTable = rect.Height();
    // A ratio of 0.02 in a table 2000 high gives rows of 40. The cap at half the height keeps a
    // large ratio from filling the page with a single row.
    if (r.m_dRatio > 0.0 && static_cast<int>(r.m_dRatio * nTable) >= 1)
        return std::min(static_cast<int>(r.m_dRatio * nTable), std::max(1, nTable / 2));
    // With u = 10 the default is 50; a least ratio of 0.03 in a height of 2000 raises it to 60.
    // The largest ratio is applied last and so wins if the two contradict each other.
    int h = 5 * u;
    if (r.m_dMin >= 0.0) h = std::max(h, static_cast<int>(r.m_dMin * nTable));
    if (r.m_dMax >= 0.0) h = std::min(h, static_cast<int>(r.m_dMax * nTable));
    return std::max(1, h);
}

// The test for a usable font matches the one DrawPage makes before creating the note font. Keep
// the two alike, or Paginate reserves a different height from the one drawn.
int CSuplPrintout::NoteFontHeight(const CRect& rect, int u) const {
    CPrintFont font = m_doc.m_printGrids[static_cast<std::size_t>(m_nTable)].m_noteFont;
    if (!font.m_LogFont || font.m_dRatio == 0.0) return 4 * u;
    return font.GetScaledHeight(rect.Height());
}

bool CSuplPrintout::PrintsNote() const { return m_doc.m_printGrids[static_cast<std::size_t>(m_nTable)].m_nPrint != 0; }

// Uses the same key order as SortSuplPrintRows, but maps the keys for the table and also handles
// teacher rows. Those collate names by locale and compare counts by their padded texts.
void CSuplPrintout::SortRows(std::vector<SRow>& rows) const {
    const CTlacStlpceManag& columns = m_doc.m_printColumns;
    std::vector<int> keys;
    const auto& sortKeys = columns.m_sortKeys[static_cast<std::size_t>(m_nTable)];
    for (std::size_t i = 0; i < sortKeys.size() && sortKeys[i] >= 0; ++i) keys.push_back(sortKeys[i]);
    for (const CTlacStlpec* c = columns.GetNextVisibleColumn(m_nTable, -1); c;
         c = columns.GetNextVisibleColumn(m_nTable, c->m_nPosition))
        keys.push_back(c->m_nKey);
    std::stable_sort(rows.begin(), rows.end(), [&](const SRow& a, const SRow& b) {
        for (int nKey : keys) {
            int n = 0;
            if (a.m_pRecord && b.m_pRecord) {
                const int nKind = SuplPrintRecordKey(m_nTable, nKey);
                // A column without a record text has nothing to compare, so the next key decides.
                if (nKind < 0) continue;
                n = CompareSuplPrintRows(nKind, *a.m_pRecord, *b.m_pRecord);
            } else {
                std::string sa, sb;
                GetCellText(a, nKey, &sa);
                GetCellText(b, nKey, &sb);
                n = nKey == 0 ? std::strcoll(sa.c_str(), sb.c_str()) : sa.compare(sb);
            }
            if (n != 0) return n < 0;
        }
        return false;
    });
}

// Draws the heading, or only measures it when pDC is null, and returns the y below it. Paginate
// depends on that second use, so every step of y must be taken whether or not anything is drawn.
int CSuplPrintout::DrawHeading(CDC* pDC, const SPage& page, const CRect& rect, int u) const {
    CFont title, date, heading, list;
    title.CreateFont(8 * u, FW_BOLD, false, "");
    date.CreateFont(5 * u, FW_NORMAL, false, "");
    heading.CreateFont(5 * u, FW_BOLD, false, "");
    list.CreateFont(4 * u, FW_NORMAL, false, "");
    // The fonts are local, so each return below first selects the old one again; otherwise the
    // context would keep a font that is gone.
    const CFont* pOld = pDC ? pDC->SelectObject(&title) : nullptr;
    const auto centred = [&](const CFont& font, int y, const std::string& text) {
        if (!pDC) return;
        pDC->SelectObject(&font);
        SuplPrintCentred(*pDC, rect, y, text);
    };
    centred(title, rect.top, GetPrintTitle(m_doc, m_nKind));
    int y = rect.top + 10 * u;
    // A summary covers the whole range, so it shows the range in place of a day and has no absence
    // lists.
    if (IsSuplSummaryKind(m_nKind)) {
        centred(date, y, FormatDayRangeLong(m_doc, m_nFirst, m_nLast));
        if (pDC) pDC->SelectObject(pOld);
        return y + 5 * u + u;
    }
    centred(date, y, FormatPrintedDayLine(m_doc, page.m_nDay));
    y += 5 * u + u;
    if (m_nKind == 1) {
        centred(heading, y, TranslateId(2087));
        y += 5 * u + u;
    }
    // A holiday has just the title and the date line; DrawPage leaves the table out as well.
    if (m_doc.m_calendar[static_cast<std::size_t>(page.m_nDay)].m_nHoliday) {
        if (pDC) pDC->SelectObject(pOld);
        return y;
    }
    const CTlacZostavaSupl defaults;
    const CTlacZostavaSupl& report = m_pReport ? *m_pReport : defaults;
    for (int nList : {AbsenceListTeachers, AbsenceListClasses, AbsenceListRooms}) {
        bool bShown = false;
        const SAbsenceListStyle style = ReportAbsenceListStyle(report, nList, bShown);
        if (!bShown) continue;
        // Must be selected before the layout, because the context measures in its current font,
        // and the centred lines of the previous list may have left the heading font there.
        if (pDC) pDC->SelectObject(&list);
        const auto lines = LayoutAbsenceList(m_doc, page.m_nDay, nList, style, rect.Width(),
                                             [&](const std::string& s) { return SuplPrintMeasure(pDC, 4 * u, s); });
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const bool bHeading = i == 0 && !style.m_bInlineHeading;
            centred(bHeading ? heading : list, y, lines[i]);
            // The step depends on the line's font, plus 2 pixels between lines. An empty list adds
            // nothing, not even the gap after it.
            y += (bHeading ? 5 * u : 4 * u) + 2;
        }
        if (!lines.empty()) y += u;
    }
    if (pDC) pDC->SelectObject(pOld);
    return y;
}

// Builds the page list anew for this sheet. Each page holds a day and a half-open range of row
// indices, from m_nFirstRow up to but not including m_nEndRow.
void CSuplPrintout::Paginate(const CRect& sheet) {
    m_pages.clear();
    const int u = SuplPrintUnit(sheet);
    const CRect rect(sheet.left + 15 * u, sheet.top + 15 * u, sheet.right - 15 * u, sheet.bottom - 15 * u);
    const int h = RowHeight(rect, u);
    const int nBottom = SuplPrintRowsBottom(sheet, u);
    const auto capacity = [&](const SPage& page) {
        // The 3 units are the gap before the table and the 5 its header row, as in DrawPage. With
        // u = 10, a heading ending at 310, rows ending at 2810 and a row height of 50, (2810 -
        // 390) / 50 gives 48 rows. At least one is returned, or the loops below would not advance.
        const int nTop = DrawHeading(nullptr, page, rect, u) + 3 * u + 5 * u;
        return std::max(1, (nBottom - nTop) / h);
    };
    if (IsSuplSummaryKind(m_nKind)) {
        const int nRows = static_cast<int>(m_rows.size());
        SPage page{m_nFirst, 0, 0};
        const int n = capacity(page);
        // Runs at least once, so a summary without teachers still prints its heading.
        do {
            page.m_nEndRow = std::min(nRows, page.m_nFirstRow + n);
            m_pages.push_back(page);
            page.m_nFirstRow = page.m_nEndRow;
        } while (page.m_nFirstRow < nRows);
        return;
    }
    std::size_t at = 0;
    for (int d = m_nFirst; d <= m_nLast; ++d) {
        // Relies on the rows being in day order. A day without records gives an empty range and
        // still gets a page.
        std::size_t end = at;
        while (end < m_rows.size() && m_rows[end].m_nDay == d) ++end;
        SPage page{d, static_cast<int>(at), static_cast<int>(at)};
        const int n = capacity(page);
        const std::size_t nNote = PrintsNote() ? SuplPrintNoteLines(m_doc, d).size() : 0;
        const int nNoteHeight = nNote ? u + static_cast<int>(nNote) * (NoteFontHeight(rect, u) + 2) : 0;
        do {
            // With n = 48, rows of 50 and 47 rows left, 50 remains under the last row; a note
            // needing 136 moves one row on, and k becomes 46. The note then prints under that row
            // on the next page. A page with a single row keeps it, so the loop ends.
            int k = std::min<int>(n, static_cast<int>(end) - page.m_nFirstRow);
            // The day's last rows take the note along: a last row leaves for the next page
            // when the note would not fit under it.
            if (page.m_nFirstRow + k == static_cast<int>(end) && k > 1 && (n - k) * h < nNoteHeight) --k;
            page.m_nEndRow = page.m_nFirstRow + k;
            m_pages.push_back(page);
            page.m_nFirstRow = page.m_nEndRow;
        } while (page.m_nFirstRow < static_cast<int>(end));
        at = end;
    }
    // Reached without pages only when the range is empty, since each day in it adds at least one.
    if (m_pages.empty()) m_pages.push_back({m_nFirst, 0, 0});
}

const SSuplPrintTableGeometry::SBorder* SSuplPrintTableGeometry::HitBorder(int x, int y, int nDistance) const {
    // A negative table means no table was drawn, so there is nothing to hit.
    if (m_nTable < 0 || y < m_nTop || y > m_nBottom) return nullptr;
    const SBorder* pBest = nullptr;
    // The nearest border within the distance wins; of two equally near, the one stored first.
    for (const SBorder& b : m_borders)
        if (std::abs(b.m_nX - x) <= nDistance && (!pBest || std::abs(b.m_nX - x) < std::abs(pBest->m_nX - x)))
            pBest = &b;
    return pBest;
}

int SSuplPrintTableGeometry::HitColumn(int x, int y) const {
    if (m_nTable < 0 || y < m_nTop || y > m_nBottom) return -1;
    for (std::size_t i = 0; i + 1 < m_borders.size(); ++i) {
        const SBorder& a = m_borders[i];
        const SBorder& b = m_borders[i + 1];
        // Two neighbouring borders enclose a column when the first has it on its right and the
        // second on its left. A gap between columns has -1 there and is no hit. The left edge
        // belongs to the column, the right one to what follows.
        if (a.m_nRight >= 0 && a.m_nRight == b.m_nLeft && x >= a.m_nX && x < b.m_nX) return a.m_nRight;
    }
    return -1;
}

// Moves the end of the left column and the start of the right one together, or just one of them at
// a border that is not shared. The result is true only when a percentage really changed, so a
// caller can tell whether there is something to save or redraw.
bool MoveSuplPrintColumnBorder(CTlacStlpceManag& columns, int nTable, const SSuplPrintTableGeometry::SBorder& border,
                               int nPercent) {
    if (nTable < 0 || nTable >= kSuplColumnTables) return false;
    auto& table = columns.m_columns[static_cast<std::size_t>(nTable)];
    const auto column = [&](int i) -> CTlacStlpec* {
        return i >= 0 && i < static_cast<int>(table.size()) ? &table[static_cast<std::size_t>(i)] : nullptr;
    };
    CTlacStlpec* pLeft = column(border.m_nLeft);
    CTlacStlpec* pRight = column(border.m_nRight);
    if (!pLeft && !pRight) return false;
    int nLeast = 0, nMost = 100;
    // Each column touched keeps at least 1 percent. If the left one starts at 10 and the right one
    // ends at 40, the border can go from 11 to 39, and a request for 50 ends at 39.
    if (pLeft) nLeast = std::max(nLeast, pLeft->m_nStart + 1);
    if (pRight) nMost = std::min(nMost, pRight->m_nEnd - 1);
    // Columns too narrow to leave any position stay as they are; clamp also needs its limits in
    // order.
    if (nLeast > nMost) return false;
    nPercent = std::clamp(nPercent, nLeast, nMost);
    bool bChanged = false;
    if (pLeft && pLeft->m_nEnd != nPercent) {
        pLeft->m_nEnd = nPercent;
        bChanged = true;
    }
    if (pRight && pRight->m_nStart != nPercent) {
        pRight->m_nStart = nPercent;
        bChanged = true;
    }
    return bChanged;
}

// Draws heading, footer, table and day note from top to bottom, with y carrying the position on.
// The geometry is optional and lets HitBorder and HitColumn find the table's columns again; it is
// reset first, so a page without a table does not keep the values of an earlier one.
void CSuplPrintout::DrawPage(CDC& dc, int nPage, const CRect& sheet, SSuplPrintTableGeometry* pGeometry) const {
    if (pGeometry) *pGeometry = SSuplPrintTableGeometry();
    if (nPage < 0 || static_cast<std::size_t>(nPage) >= m_pages.size()) return;
    const SPage& page = m_pages[static_cast<std::size_t>(nPage)];
    // Paginate's placeholder page can carry a day outside the calendar, and the heading indexes
    // the calendar with it.
    if (!m_doc.IsDayValid(page.m_nDay)) return;
    const int u = SuplPrintUnit(sheet);
    const CRect rect(sheet.left + 15 * u, sheet.top + 15 * u, sheet.right - 15 * u, sheet.bottom - 15 * u);
    const int nBottom = SuplPrintRowsBottom(sheet, u);
    int y = DrawHeading(&dc, page, rect, u);
    DrawFooter(dc, sheet, rect, u);
    if (!IsSuplSummaryKind(m_nKind) && m_doc.m_calendar[static_cast<std::size_t>(page.m_nDay)].m_nHoliday) return;
    // The table with the visible columns of the kind's table.
    y += 3 * u;
    // The cells in the table font of the table's grid when it has one, else the plain one.
    CFont row, bold;
    CPrintFont tableFont = m_doc.m_printGrids[static_cast<std::size_t>(m_nTable)].m_tableFont;
    if (!tableFont.m_LogFont || tableFont.m_dRatio == 0.0 || !tableFont.CreateScaledFont(row, rect.Height()))
        row.CreateFont(4 * u, FW_NORMAL, false, "");
    bold.CreateFont(4 * u, FW_BOLD, false, "");
    const CFont* pOld = dc.SelectObject(&row);
    const CTlacStlpceManag& columns = m_doc.m_printColumns;
    std::vector<const CTlacStlpec*> shown;
    for (const CTlacStlpec* c = columns.GetNextVisibleColumn(m_nTable, -1); c;
         c = columns.GetNextVisibleColumn(m_nTable, c->m_nPosition))
        shown.push_back(c);
    if (shown.empty()) {
        dc.SelectObject(pOld);
        return;  // no visible column: neither header nor cells
    }
    const int h = RowHeight(rect, u), nHeader = 5 * u;
    // Column positions are percentages of the width between the margins. At a width of 1800 a
    // column from 10 to 25 runs from 180 to 450. Neighbours that share a percentage round to the
    // same pixel, so their cells meet.
    const double scale = rect.Width() / 100.0;
    const auto cellRect = [&](const CTlacStlpec& c, int top, int nHeight) {
        return CRect(rect.left + static_cast<int>(scale * c.m_nStart), top,
                     rect.left + static_cast<int>(scale * c.m_nEnd), top + nHeight);
    };
    const auto drawCell = [&](const CTlacStlpec& c, int top, const std::string& text, int nHeight) {
        CRect cell = cellRect(c, top, nHeight);
        cell.left += u / 2;
        cell.right -= u / 2;
        // Alignment 7 is left and 8 is right; any other value centres the text. What still does
        // not fit ends in an ellipsis.
        const unsigned nFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS |
                                 (c.m_nAlign == 7   ? DT_LEFT
                                  : c.m_nAlign == 8 ? DT_RIGHT
                                                    : DT_CENTER);
        dc.DrawText(text, cell, nFormat);
    };
    dc.SelectObject(&bold);
    // A text wider than its column is drawn smaller (down to three quarters) before it is cut:
    // "Reason" read "Reas..." over a column that shows its texts whole, "Gajdos Jana" read
    // "Gajdos Ja..." beside empty columns.
    const auto drawFitted = [&](const CTlacStlpec& c, int top, const std::string& text, int nHeight,
                                const CFont& font) {
        // The width is measured in whatever font is selected, so the caller must have selected the
        // font it passes. The room leaves out the half unit drawCell cuts from either side.
        const int nRoom = cellRect(c, top, nHeight).Width() - u;
        const int nWidth = dc.GetTextExtent(text).cx;
        if (nWidth <= nRoom || nWidth <= 0) {
            drawCell(c, top, text, nHeight);
            return;
        }
        FontSpec spec = font.GetSpec();
        const int nLeast = std::max(1, spec.nHeight * 3 / 4);
        // At height 40, a text 100 wide in a room of 90 shrinks to 36. In a room of 50 it would
        // need 20, stops at the least height of 30 and is cut with an ellipsis.
        spec.nHeight = std::max(nLeast, spec.nHeight * nRoom / nWidth);
        CFont smaller;
        smaller.CreateFontIndirect(spec);
        dc.SelectObject(&smaller);
        // Widths do not shrink quite in proportion: a step smaller while the text still overruns.
        while (spec.nHeight > nLeast && dc.GetTextExtent(text).cx > nRoom) {
            --spec.nHeight;
            // The passed font is put back first, so that the smaller one is not selected while it
            // is created anew.
            dc.SelectObject(&font);
            smaller.CreateFontIndirect(spec);
            dc.SelectObject(&smaller);
        }
        drawCell(c, top, text, nHeight);
        // Needed twice over: the smaller font ends with this call, and the next cell is measured
        // in the selected font.
        dc.SelectObject(&font);
    };
    for (const CTlacStlpec* c : shown) drawFitted(*c, y, c->m_strTitle, nHeader, bold);
    dc.SelectObject(&row);
    y += nHeader;
    CPen pen(PS_SOLID, std::max(1, u / 5) * std::max(1, m_doc.m_nLineWidth), RGB(0, 0, 0));
    const CPen* pOldPen = dc.SelectObject(&pen);
    const int nLeft = cellRect(*shown.front(), y, h).left, nRight = cellRect(*shown.back(), y, h).right;
    // The lines lie on the last pixel row of the header or row above them, so they take no height
    // of their own, and the row count from Paginate holds.
    dc.MoveTo(nLeft, y - 1);
    dc.LineTo(nRight, y - 1);
    if (pGeometry) {
        // The borders of the shown columns, a border shared where one column starts at the
        // other's end.
        SSuplPrintTableGeometry& g = *pGeometry;
        g.m_nTable = m_nTable;
        g.m_nLeft = rect.left;
        g.m_nWidth = rect.Width();
        g.m_nTop = y - nHeader;
        const auto& all = columns.m_columns[static_cast<std::size_t>(m_nTable)];
        for (const CTlacStlpec* c : shown) {
            // The column's index is its distance from the start of the table, as
            // MoveSuplPrintColumnBorder expects it. This holds because the shown pointers point
            // into that same vector.
            const int i = static_cast<int>(c - all.data());
            const auto x = [&](int nPercent) { return rect.left + static_cast<int>(scale * nPercent); };
            // Columns at 0-20, 20-50 and 60-80 give borders at 0, 20, 50, 60 and 80. The one at 20
            // has a column on both sides; those at 50 and 60 have one each, with the gap between
            // them.
            if (!g.m_borders.empty() && g.m_borders.back().m_nPercent == c->m_nStart && g.m_borders.back().m_nRight < 0)
                g.m_borders.back().m_nRight = i;
            else
                g.m_borders.push_back({c->m_nStart, x(c->m_nStart), -1, i});
            g.m_borders.push_back({c->m_nEnd, x(c->m_nEnd), i, -1});
        }
    }
    for (int i = page.m_nFirstRow; i < page.m_nEndRow && i < static_cast<int>(m_rows.size()); ++i) {
        // The drawn heading is measured in real fonts and may differ from Paginate's estimate, so
        // the space is tested again to keep the rows out of the footer.
        if (y + h > nBottom) break;
        for (const CTlacStlpec* c : shown)
            drawFitted(*c, y, GetCellText(m_rows[static_cast<std::size_t>(i)], c->m_nKey), h, row);
        y += h;
        dc.MoveTo(nLeft, y - 1);
        dc.LineTo(nRight, y - 1);
    }
    // Set after the last drawn row, so the hit tests cover the header and exactly the rows on this
    // page.
    if (pGeometry) pGeometry->m_nBottom = y;
    dc.SelectObject(pOldPen);
    // The day's note under its last row.
    const bool bDayEnds =
        !IsSuplSummaryKind(m_nKind) && (static_cast<std::size_t>(page.m_nEndRow) >= m_rows.size() ||
                                        m_rows[static_cast<std::size_t>(page.m_nEndRow)].m_nDay != page.m_nDay);
    if (bDayEnds && PrintsNote()) {
        // In the note font of the table's grid when it has one.
        CFont note;
        CPrintFont noteFont = m_doc.m_printGrids[static_cast<std::size_t>(m_nTable)].m_noteFont;
        if (!noteFont.m_LogFont || noteFont.m_dRatio == 0.0 || !noteFont.CreateScaledFont(note, rect.Height()))
            note.CreateFont(4 * u, FW_NORMAL, false, "");
        dc.SelectObject(&note);
        // The line height and the 2 pixels between lines are the figures Paginate reserved. Lines
        // that would still reach the footer are left out.
        const int nLine = NoteFontHeight(rect, u);
        y += u;
        for (const std::string& line : SuplPrintNoteLines(m_doc, page.m_nDay)) {
            if (y + nLine > nBottom) break;
            dc.TextOut(rect.left, y, line);
            y += nLine + 2;
        }
    }
    dc.SelectObject(pOld);
}

// Uses the moment the printout was constructed, so its pages carry the same time even when drawn
// later. Only the minutes are padded: five past nine reads "9:05".
std::string CSuplPrintout::FooterDateText() const {
    std::tm tm{};
    localtime_r(&m_printedAt, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, ": %d.%d.%d %d:%02d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900, tm.tm_hour,
                  tm.tm_min);
    return TranslateText("#6601") + buf;
}

void CSuplPrintout::DrawFooter(CDC& dc, const CRect& sheet, const CRect& rect, int u) const {
    const int y = SuplPrintFooterLine(sheet, u);
    CPen pen(PS_SOLID, std::max(1, u / 5) * std::max(1, m_doc.m_nLineWidth), RGB(0, 0, 0));
    const CPen* pOldPen = dc.SelectObject(&pen);
    dc.MoveTo(rect.left, y);
    dc.LineTo(rect.right, y);
    dc.SelectObject(pOldPen);
    CFont bold, plain;
    bold.CreateFont(4 * u, FW_BOLD, false, "");
    plain.CreateFont(4 * u, FW_NORMAL, false, "");
    const CFont* pOld = dc.SelectObject(&bold);
    // The program's name just above the line, the time of printing just below it.
    const std::string maker = "Tyv ";
    // Placed from the text's real height: with the line at 2870, u = 10 and a height of 40, the
    // name starts at 2820 and ends 10 above the line.
    const int nTop = y - u - dc.GetTextExtent(maker).cy;
    dc.TextOut(rect.left, nTop, maker);
    // Measured while the bold font is still selected, so the plain text continues right where the
    // bold one ends.
    const int nMaker = dc.GetTextExtent(maker).cx;
    dc.SelectObject(&plain);
    dc.TextOut(rect.left + nMaker, nTop, TranslateText("#2093"));
    if (m_doc.m_nPrintDate) dc.TextOut(rect.left, y + u, FooterDateText());
    dc.SelectObject(pOld);
}

// Draws just the first page of the day; records that go over to a second one do not appear here.
// The printout lives for this call alone.
void DrawSubstitutionDayPage(const CSuplDoc& doc, CDC& dc, int nDay, const CRect& sheet) {
    CSuplPrintout printout(doc, doc.FindPrintReport(0), nDay, nDay);
    printout.Paginate(sheet);
    printout.DrawPage(dc, 0, sheet);
}

SPrintJob MakeSuplReportPrintJob(const CSuplDoc& doc, const CTlacZostavaSupl* pReport, int nFirst, int nLast) {
    SPrintJob job;
    const int nKind = pReport ? pReport->m_nKind : 0;
    job.m_strTitle = GetPrintTitle(doc, nKind);
    // The same limits as in the CSuplPrintout constructor. The early return leaves the job with
    // its title and the default page count, and the PDF functions take a count of 0 or less as no
    // day to print.
    if (std::max(0, nFirst) > std::min(nLast, doc.m_nDayCount - 1)) return job;
    // Shared, because the job's drawing function is called after this function has returned and
    // may be copied; the printout lives as long as a copy holds it.
    auto printout = std::make_shared<CSuplPrintout>(doc, pReport, nFirst, nLast);
    const bool bLandscape = doc.m_nLandscape != 0;
    // The job's width is taken as the short side and its height as the long one; landscape swaps
    // them. For example, 210 mm at 300 dpi gives 2480 dots.
    const int nShort = static_cast<int>(job.m_dWidthMm * job.m_nDpi / 25.4);
    const int nLong = static_cast<int>(job.m_dHeightMm * job.m_nDpi / 25.4);
    // The pages are split for this sheet now, while the drawing function receives its sheet from
    // the host. The row ranges fit only if both have the same size and orientation, which is why
    // the landscape flag is passed on below.
    printout->Paginate(bLandscape ? CRect(0, 0, nLong, nShort) : CRect(0, 0, nShort, nLong));
    job.m_nPages = static_cast<int>(printout->m_pages.size());
    if (bLandscape) job.m_isLandscape = [](int) { return true; };
    job.m_drawPage = [printout](CDC& dc, int nPage, const CRect& sheet) { printout->DrawPage(dc, nPage, sheet); };
    return job;
}

// The ordinary printout is the report of kind 0; without such a report the null is accepted and
// the defaults are used.
SPrintJob MakeSubstitutionPrintJob(const CSuplDoc& doc, int nFirst, int nLast) {
    return MakeSuplReportPrintJob(doc, doc.FindPrintReport(0), nFirst, nLast);
}
