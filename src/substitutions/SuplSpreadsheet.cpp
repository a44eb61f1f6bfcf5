/*
 * Fills two workbooks from the substitution document: one with the absences and substitutions of
 * the current day, one with per-teacher totals over a range of days. The two export functions
 * create the workbook, let the sheet writers fill it and then finish it. The summary writers take
 * their range from the print days stored in the document, so these must be set first. Columns are
 * counted from 0, while the rows used start at 1. The counting helpers resolve a teacher in the
 * timetable of the day concerned, because the timetable can differ from day to day.
 */
#include "substitutions/SuplSpreadsheet.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "core/StringUtil.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/CObList.h"
#include "platform/Translate.h"
#include "records/CDozor.h"
#include "records/CPredmet.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "spreadsheet/CExcelExport.h"
#include "substitutions/CSuplDoc.h"

namespace {

// The limit is inclusive, so an array indexed by period needs one element more, 21 in all.
constexpr int kSuplSheetMaxPeriod = 20;  ///< periods 0..20 are looked at

// Column indexes of the sheets.
enum : int { ColA = 0, ColB, ColC, ColD, ColE, ColF, ColG, ColH, ColI };

std::string SuplSheetNumber(int n) { return std::to_string(n); }

// Gives null for a day outside the calendar, which the callers treat as a day with nothing to show
// or count.
const CDenInfo* SuplSheetDay(const CSuplDoc& doc, int nDay) {
    return doc.IsDayValid(nDay) ? &doc.m_calendar[static_cast<std::size_t>(nDay)] : nullptr;
}

/// The print range clamped to the calendar (an unset one is the current day).
std::pair<int, int> SuplSheetRange(const CSuplDoc& doc) {
    // With an empty calendar this is 0 rather than -1, as std::clamp needs a lower bound not above
    // the upper one. For 10 days, an unset range on current day 3 gives {3, 3}, and 2 to 50 gives
    // {2, 9}. The ends are never swapped, so a first day after the last makes the day loops run
    // zero times.
    const int nLastValid = std::max(0, doc.m_nDayCount - 1);
    int nFirst = doc.m_nPrintFirstDay < 0 ? doc.m_nCurrentDay : doc.m_nPrintFirstDay;
    int nLast = doc.m_nPrintLastDay < 0 ? doc.m_nCurrentDay : doc.m_nPrintLastDay;
    nFirst = std::clamp(nFirst, 0, nLastValid);
    nLast = std::clamp(nLast, 0, nLastValid);
    return {nFirst, nLast};
}

/// The counterpart of the teacher in the day's timetable version, or null.
const CUcitel* SuplSheetCounterpart(const CSuplDoc& doc, const CSuplUcitel& ucitel, int nDay) {
    // Callers also pass -1 in place of a day, so the validity of nDay is left to GetRokForDay.
    const CRok* pRok = doc.GetRokForDay(nDay);
    return pRok ? ucitel.Resolve(pRok) : nullptr;
}

/// The teacher's placed cards that are taught on the day.
std::vector<const CKarta*> SuplSheetCardsOfDay(const CSuplDoc& doc, const CSuplUcitel& ucitel, int nDay) {
    std::vector<const CKarta*> cards;
    const CUcitel* pCounterpart = SuplSheetCounterpart(doc, ucitel, nDay);
    if (!pCounterpart) return cards;
    CObList list;
    // The list is untyped, so the cast below relies on CollectKarta adding only cards. Cards
    // without a lesson are dropped here, and a teacher unknown to that day's timetable has none.
    pCounterpart->CollectKarta(list);
    for (int i = 0; i < list.GetCount(); ++i) {
        const auto* k = static_cast<const CKarta*>(list.GetAt(i));
        if (k && k->IsPlaced() && k->m_pHodina && doc.CardTakesPlace(nDay, *k)) cards.push_back(k);
    }
    return cards;
}

/// "%d. %s": the record's period and the short name of the subject of its card's lesson.
std::string SuplSheetLessonText(const CRurazuriziAbstract& r, const CKarta& k) {
    // The period comes from the record and not from the card: a record at period 3 with subject
    // "Mat" gives "3. Mat". Without a subject the text ends after the dot.
    const std::string subject = k.m_pHodina && k.m_pHodina->m_pPredmet ? k.m_pHodina->m_pPredmet->GetShortName() : "";
    return std::to_string(r.m_nPeriod) + ". " + subject;
}

std::string SuplSheetClassText(const CKarta& k) {
    return k.m_pHodina ? k.m_pHodina->GetTriedaShortNames(false) : std::string();
}

// The duty test must precede the cast, which is unchecked and holds only for records with a card.
// The result can be null, so callers have to test it.
const CKarta* SuplSheetCardOf(const CRurazuriziAbstract& r) {
    if (r.IsDuty()) return nullptr;
    return static_cast<const CRurazuriziSKartou&>(r).GetKarta();
}

}  // namespace

std::string FormatDayLong(const CSuplDoc& doc, int nDay) {
    const CDenInfo* e = SuplSheetDay(doc, nDay);
    if (!e) return {};
    char buf[256];
    // Text ids are computed from a base, so the weekday and month texts must keep consecutive
    // numbers: weekday 2 reads "#1694" and month 3 reads "#2202". snprintf cuts a longer text to
    // fit the buffer.
    std::snprintf(buf, sizeof buf, "%s %d. %s %d", TranslateText("#" + std::to_string(1692 + e->m_nWeekday)).c_str(),
                  e->m_nDay, TranslateText("#" + std::to_string(2199 + e->m_nMonth)).c_str(), e->m_nYear);
    return buf;
}

// An end outside the calendar contributes an empty text, leaving only the separator and the other
// end.
std::string FormatDayRangeLong(const CSuplDoc& doc, int nFirst, int nLast) {
    return FormatDayLong(doc, nFirst) + " - " + FormatDayLong(doc, nLast);
}

std::vector<CSuplUcitel*> CollectListedTeachers(const CSuplDoc& doc) {
    std::vector<CSuplUcitel*> out;
    // A filter of 0 lists all teachers. Otherwise a teacher must resolve in the year returned for
    // -1, and if there is no such year the list is empty. The pointers remain owned by the
    // document, and the order is that of its teachers, so the summary sheets list them in the same
    // order.
    const CRok* pRok = doc.GetRokForDay(-1);
    for (const auto& t : doc.m_teachers) {
        if (doc.m_nCurrentVersionFilter != 0 && (!pRok || !t->Resolve(pRok))) continue;
        out.push_back(t.get());
    }
    return out;
}

// The teacher must resolve both for -1 and for the day itself. The first card covering the period
// gives the answer, and later ones are not asked. The end is exclusive: a card at period 3 with
// length 2 covers 3 and 4 but not 5.
bool IsLessonAbsentAt(const CSuplDoc& doc, const CSuplUcitel& ucitel, int nDay, int nPeriod) {
    if (!SuplSheetCounterpart(doc, ucitel, -1)) return false;
    for (const CKarta* k : SuplSheetCardsOfDay(doc, ucitel, nDay))
        if (nPeriod >= k->m_nPeriod && nPeriod < k->m_nPeriod + k->GetLength())
            return doc.AreAllGroupsAbsent(nDay, nPeriod, k);
    return false;
}

// Adds up two sources: periods whose lesson has all its groups absent, and records of this
// teacher's own absence. Either counts only where the teacher's time map holds 3, the value
// treated as marked throughout these helpers. Holidays and days outside the calendar give 0.
int CountMarkedPeriodsOfDay(const CSuplDoc& doc, const CSuplUcitel& ucitel, int nDay) {
    const CDenInfo* e = SuplSheetDay(doc, nDay);
    if (!e || e->m_nHoliday) return 0;
    int n = 0;
    // The map value is tested first because IsLessonAbsentAt collects the teacher's cards anew on
    // each call. The loop below looks at the record's original period, not at the one it now has,
    // and leaves duties out.
    for (int p = 0; p <= kSuplSheetMaxPeriod; ++p)
        if (doc.GetTimeMapValue(ucitel, nDay, p) == 3 && IsLessonAbsentAt(doc, ucitel, nDay, p)) ++n;
    for (const auto& r : doc.m_records.Day(nDay))
        if (!r->IsDuty() && r->m_pAbsence && r->m_pAbsence->m_nKind == AbsentTeacher &&
            r->m_pAbsence->m_pUcitel == &ucitel && doc.GetTimeMapValue(ucitel, nDay, r->GetOriginalPeriod()) == 3)
            ++n;
    return n;
}

// Counts per card, so two cards sharing a marked period add 2. This matches the balance sheet,
// which sums card lengths in the same way and subtracts this count from that sum. A card at period
// 2 with length 3 adds 2 if only periods 3 and 4 are marked.
int CountMarkedLessonPeriods(const CSuplDoc& doc, const CSuplUcitel& ucitel, int nDay) {
    const CDenInfo* e = SuplSheetDay(doc, nDay);
    if (!e || e->m_nHoliday) return 0;
    int n = 0;
    for (const CKarta* k : SuplSheetCardsOfDay(doc, ucitel, nDay))
        for (int p = k->m_nPeriod; p < k->m_nPeriod + k->GetLength(); ++p)
            if (doc.GetTimeMapValue(ucitel, nDay, p) == 3) ++n;
    return n;
}

// Works from the records alone, with the period each record now has. A negative first day starts
// at 0, and the loop ends at the first invalid day instead of skipping it.
int CountMarkedAbsencePeriods(const CSuplDoc& doc, const CSuplUcitel& ucitel, int nFirst, int nLast) {
    int n = 0;
    for (int d = std::max(0, nFirst); d <= nLast && doc.IsDayValid(d); ++d)
        for (const auto& r : doc.m_records.Day(d))
            if (r->m_pAbsence && r->m_pAbsence->m_nKind == AbsentTeacher && r->m_pAbsence->m_pUcitel == &ucitel &&
                doc.GetTimeMapValue(ucitel, d, r->m_nPeriod) == 3)
                ++n;
    return n;
}

// Starts a new sheet and fills rows 1 and 2 with the title and the range, so the caller writes its
// table below them. The sheet has to be added first, as the calls after it work on that sheet.
void WriteSuplSheetFrame(const CSuplDoc& doc, CExcelExport& x, const std::string& title) {
    const auto [nFirst, nLast] = SuplSheetRange(doc);
    x.AddWorksheet(title);
    // In spreadsheet headers and footers, &D prints the date, &P the page number and &N the number
    // of pages.
    x.SetPageSetup(true, true, TranslateText("#1474"), "&D", "Page &P/&N");
    x.SetSmallFont();
    x.SetCellText(ColA, 1, title);
    x.MergeCells(ColA, 1, 4, 0);
    x.SetBold(ColA, 1, ColA, 1);
    x.SetCellText(ColA, 2, FormatDayRangeLong(doc, nFirst, nLast));
    x.MergeCells(ColA, 2, 4, 0);
    x.SetItalic(ColA, 2, ColA, 2);
}

// --- the day workbook ---------------------------------------------------------------------

void WriteDayWorkbook(const CSuplDoc& doc, CExcelExport& x) {
    // This workbook follows the current day and ignores the print range.
    const int nDay = doc.m_nCurrentDay;
    const std::string dayText = FormatDayLong(doc, nDay);
    // A new workbook already has an active sheet, so the first sheet is renamed and only the
    // second one is added.
    x.RenameActiveSheet(TranslateText("#1995"));
    x.SetCellText(ColA, 1, TranslateText("#1995"));
    x.MergeCells(ColA, 1, 4, 0);
    x.SetCellText(ColA, 2, dayText);
    x.MergeCells(ColA, 2, 4, 0);
    x.SetCellText(ColA, 5, TranslateText("#1995"));
    x.SetCellText(ColB, 5, TranslateText("#1996"));
    x.SetCellText(ColC, 5, TranslateText("#2095"));
    int nRow = 6;
    // Without a timetable for the day the filter below is off and all collected absences are
    // listed. With one, an absence is left out if the pointer for its kind is null or its name
    // does not resolve.
    const CRok* pRok = doc.GetRokForDay(nDay);
    for (const CChybajuci* a : doc.CollectAbsencesForDay(nDay)) {
        // Only absentees that the day's timetable knows.
        if (pRok) {
            if (a->m_nKind == AbsentTeacher && (!a->m_pUcitel || !a->m_pUcitel->Resolve(pRok))) continue;
            if (a->m_nKind == AbsentClass && (!a->m_pTrieda || !a->m_pTrieda->Resolve(pRok))) continue;
            if (a->m_nKind == AbsentRoom && (!a->m_pUcebna || !a->m_pUcebna->Resolve(pRok))) continue;
        }
        x.SetCellText(ColA, nRow, a->GetAbsenteeName());
        if (a->m_pDovod) x.SetCellText(ColB, nRow, a->m_pDovod->m_strName);
        // A whole-day absence shows a fixed text, since its period fields are not used and may
        // still hold the defaults 0 and 32.
        if (a->m_nWholeDay)
            x.SetCellText(ColC, nRow, TranslateText("#2010"));
        else
            x.SetCellText(ColC, nRow,
                          " " + std::to_string(a->m_nFirstPeriod) + " - " + std::to_string(a->m_nLastPeriod));
        ++nRow;
    }

    x.AddWorksheet(TranslateText("#2086"));
    // A title set in the document takes precedence over the standard text.
    const std::string& printTitle = doc.m_printTitles[6];
    x.SetCellText(ColA, 1, printTitle.empty() ? TranslateText("#1474") : printTitle);
    x.MergeCells(ColA, 1, 4, 0);
    x.SetCellText(ColA, 2, dayText);
    x.MergeCells(ColA, 2, 4, 0);
    // The order must match the columns written in the record loop, from ColA for the absentee to
    // ColH for the room.
    const char* const headings[] = {"#2034", "#2035", "#2036", "#2151", "#2038", "#2039", "#2041", "#1092"};
    for (int c = 0; c < 8; ++c) x.SetCellText(c, 5, TranslateText(headings[c]));
    nRow = 6;
    // Each record of the day gets a row, even one without an absence: its absentee cell stays
    // blank and its reason is "?".
    for (const auto& r : doc.m_records.Day(nDay)) {
        const CChybajuci* a = r->m_pAbsence;
        if (a) x.SetCellText(ColA, nRow, a->GetAbsenteeName());
        x.SetCellText(ColB, nRow, a && a->m_pDovod ? a->m_pDovod->m_strName : std::string("?"));
        std::string period, subject, classes;
        // Three cases: a card gives period text, subject and classes; a duty gives its period, the
        // break's name and the room; a record that is neither shows only its period. IsDuty must
        // hold before the cast to the duty type.
        if (const CKarta* k = SuplSheetCardOf(*r)) {
            period = static_cast<const CRurazuriziSKartou&>(*r).GetPeriodText();
            if (k->m_pHodina && k->m_pHodina->m_pPredmet) subject = k->m_pHodina->m_pPredmet->m_strName;
            classes = SuplSheetClassText(*k);
        } else if (r->IsDuty()) {
            period = std::to_string(r->m_nPeriod);
            if (const CDozor* d = static_cast<const CRurazuriziDozor&>(*r).GetDozor()) {
                subject = d->GetBreakName();
                if (d->m_pUcebna) classes = d->m_pUcebna->m_strName;
            }
        } else {
            period = std::to_string(r->m_nPeriod);
        }
        x.SetCellText(ColC, nRow, period);
        x.SetCellText(ColD, nRow, subject);
        x.SetCellText(ColE, nRow, classes);
        if (r->m_pType) x.SetCellText(ColF, nRow, r->m_pType->m_strShortName);
        // Cancellation wins over a substitute, so a cancelled lesson never shows a name here.
        x.SetCellText(ColG, nRow, r->m_nCancelled ? TranslateText("#1476") : r->GetSubstituteText(false));
        if (r->m_pUcebna) x.SetCellText(ColH, nRow, r->m_pUcebna->m_strName);
        ++nRow;
    }
}

// Nothing is written unless the workbook could be created. Finish decides the final result, so a
// failure there also returns false, with the error text passed along.
bool ExportDayToSpreadsheet(const CSuplDoc& doc, const std::string& path, std::string& error) {
    CExcelExport x;
    if (!x.CreateWorkbook(path, error)) return false;
    WriteDayWorkbook(doc, x);
    return x.Finish(error);
}

// --- the summary workbook -----------------------------------------------------------------

void WriteSubstitutionTypeSheet(const CSuplDoc& doc, CExcelExport& x) {
    const auto [nFirst, nLast] = SuplSheetRange(doc);
    x.RenameActiveSheet(TranslateText("#2114"));
    x.SetCellText(ColA, 1, TranslateText("#2114"));
    x.MergeCells(ColA, 1, 4, 0);
    x.SetCellText(ColA, 2, FormatDayRangeLong(doc, nFirst, nLast));
    x.MergeCells(ColA, 2, 4, 0);
    x.SetCellText(ColA, 5, TranslateText("#2043"));
    const int nTypes = static_cast<int>(doc.m_types.size());
    // Type i goes to column 1 + i, after the name: with 3 types these are columns 1 to 3, and the
    // total is in column 4. The data rows below use the same positions.
    for (int i = 0; i < nTypes; ++i) x.SetCellText(1 + i, 5, doc.m_types[static_cast<std::size_t>(i)]->m_strName);
    x.SetCellText(1 + nTypes, 5, TranslateText("#2143"));
    int nRow = 6;
    for (const CSuplUcitel* t : CollectListedTeachers(doc)) {
        x.SetCellText(ColA, nRow, t->m_strName);
        // nSum adds up the cells of the row, so the total agrees with what is shown. nDays is
        // there only for the call and is not written.
        int nSum = 0, nDays = 0;
        for (int i = 0; i < nTypes; ++i) {
            const int n =
                doc.CountSubstituteRecords(*t, nFirst, nLast, doc.m_types[static_cast<std::size_t>(i)].get(), nDays);
            x.SetCellText(1 + i, nRow, SuplSheetNumber(n));
            nSum += n;
        }
        x.SetCellText(1 + nTypes, nRow, SuplSheetNumber(nSum));
        ++nRow;
    }
}

void WriteAbsenceReasonSheet(const CSuplDoc& doc, CExcelExport& x) {
    const auto [nFirst, nLast] = SuplSheetRange(doc);
    x.AddWorksheet(TranslateText("#2113"));
    x.SetCellText(ColA, 1, TranslateText("#2113"));
    x.MergeCells(ColA, 1, 4, 0);
    x.SetCellText(ColA, 2, FormatDayRangeLong(doc, nFirst, nLast));
    x.MergeCells(ColA, 2, 4, 0);
    x.SetCellText(ColA, 5, TranslateText("#2043"));
    const int nReasons = static_cast<int>(doc.m_reasons.size());
    for (int i = 0; i < nReasons; ++i) x.SetCellText(1 + i, 5, doc.m_reasons[static_cast<std::size_t>(i)]->m_strName);
    x.SetCellText(1 + nReasons, 5, TranslateText("#2143"));
    // This column stands after the total and is not part of it: it counts absence records in
    // marked periods, whatever their reason.
    x.SetCellText(2 + nReasons, 5, TranslateText("#2529"));
    int nRow = 6;
    for (const CSuplUcitel* t : CollectListedTeachers(doc)) {
        x.SetCellText(ColA, nRow, t->m_strName);
        int nSum = 0, nDays = 0;
        for (int i = 0; i < nReasons; ++i) {
            const int n =
                doc.CountAbsenceRecords(*t, nFirst, nLast, doc.m_reasons[static_cast<std::size_t>(i)].get(), nDays);
            x.SetCellText(1 + i, nRow, SuplSheetNumber(n));
            nSum += n;
        }
        x.SetCellText(1 + nReasons, nRow, SuplSheetNumber(nSum));
        x.SetCellText(2 + nReasons, nRow, SuplSheetNumber(CountMarkedAbsencePeriods(doc, *t, nFirst, nLast)));
        ++nRow;
    }
}

void WriteSupervisionSheet(const CSuplDoc& doc, CExcelExport& x) {
    const auto [nFirst, nLast] = SuplSheetRange(doc);
    const std::string title = TranslateText("#3295");
    x.AddWorksheet(title);
    x.SetSmallFont();
    x.SetCellText(ColA, 1, title);
    x.MergeCells(ColA, 1, 4, 0);
    x.SetCellText(ColA, 2, FormatDayRangeLong(doc, nFirst, nLast));
    x.MergeCells(ColA, 2, 4, 0);
    // The heading takes two rows: the name spans both, while row 5 holds the titles of the pairs
    // B-C and D-E and row 6 the count and minutes of each.
    x.SetBold(ColA, 5, 25, 6);
    x.SetRangeBorder(ColA, 5, ColE, 6, CExcelExport::EdgeAll, 2, true);
    x.SetWrapText(ColA, 5, ColE, 6);
    x.SetCellText(ColA, 5, TranslateText("#2212"));
    x.MergeCells(ColA, 5, 0, 1);
    x.SetCellText(ColB, 5, TrimTrailingPunctuation(TranslateText("#2140")) + " - " + title);
    x.MergeCells(ColB, 5, 1, 0);
    x.SetCellText(ColD, 5, TrimTrailingPunctuation(TranslateText("#2142")) + " - " + title);
    x.MergeCells(ColD, 5, 1, 0);
    for (int c : {ColB, ColD}) x.SetCellText(c, 6, TranslateText("#1266"));
    for (int c : {ColC, ColE}) x.SetCellText(c, 6, TranslateText("#3162"));
    int nRow = 7;
    for (const CSuplUcitel* t : CollectListedTeachers(doc)) {
        x.SetCellText(ColA, nRow, t->m_strName);
        // The two variables serve both calls, so the missed duties must be written out before the
        // duty substitutions overwrite them.
        int nCount = 0, nMinutes = 0;
        doc.CountMissedDuties(*t, nFirst, nLast, nCount, nMinutes);
        x.SetCellText(ColB, nRow, SuplSheetNumber(nCount));
        x.SetCellText(ColC, nRow, SuplSheetNumber(nMinutes));
        doc.CountDutySubstitutions(*t, nFirst, nLast, nCount, nMinutes);
        x.SetCellText(ColD, nRow, SuplSheetNumber(nCount));
        x.SetCellText(ColE, nRow, SuplSheetNumber(nMinutes));
        ++nRow;
    }
    const int nLastRow = nRow - 1;
    // The left edge of ColF closes the table on the right of ColE.
    for (int c : {ColB, ColD, ColF}) x.SetRangeBorder(c, 7, c, nLastRow, CExcelExport::EdgeLeft, 2);
}

// Writes one block per teacher, with absences on the left (B to E) and substitutions taken on the
// right (F to I). Both sides are filled in a single pass over the days and grow independently, so
// the block's height is known only afterwards.
void WriteTeacherSubstitutionSheet(const CSuplDoc& doc, CExcelExport& x) {
    const auto [nFirst, nLast] = SuplSheetRange(doc);
    WriteSuplSheetFrame(doc, x, TranslateText("#2900"));
    const std::string total = TranslateText("#2143") + ":";
    int nStart = 4;
    for (const CSuplUcitel* t : CollectListedTeachers(doc)) {
        const int S = nStart;
        x.SetCellText(ColA, S, t->m_strName);
        x.SetRangeBorder(ColB, S, ColI, S + 1, CExcelExport::EdgeAll, 3);
        x.SetBold(ColB, S, ColI, S + 1);
        x.SetCellText(ColB, S, TrimTrailingPunctuation(TranslateText("#2140")));
        x.MergeCells(ColB, S, 3, 0);
        x.SetCellText(ColF, S, TrimTrailingPunctuation(TranslateText("#2142")));
        x.MergeCells(ColF, S, 3, 0);
        const char* const headings[] = {"#2901", "#1063", "#1035", "#1464", "#2901", "#1063", "#1035", "#1459"};
        for (int c = 0; c < 8; ++c) x.SetCellText(ColB + c, S + 1, TranslateText(headings[c]));
        // r and q are the next free rows of the left and right side, m and nTaken their counts.
        // Both sides start below the two heading rows.
        int r = S + 2, q = S + 2, m = 0, nTaken = 0;
        for (int d = nFirst; d <= nLast; ++d) {
            if (!SuplSheetCounterpart(doc, *t, d)) continue;  // not in the day's timetable
            const std::string dayText = FormatDayLong(doc, d);
            for (const auto& rec : doc.m_records.Day(d)) {
                const CKarta* k = SuplSheetCardOf(*rec);
                // Duties have no card and so do not appear on this sheet.
                if (!k) continue;
                const CChybajuci* a = rec->m_pAbsence;
                if (a && a->m_nKind == AbsentTeacher && a->m_pUcitel == t) {
                    ++m;
                    x.SetCellText(ColB, r, dayText);
                    x.SetCellText(ColC, r, SuplSheetLessonText(*rec, *k));
                    x.SetCellText(ColD, r, SuplSheetClassText(*k));
                    x.SetCellText(ColE, r, a->m_pDovod ? a->m_pDovod->m_strName : std::string());
                    ++r;
                }
                // Tested apart from the absence above, so a record can appear on both sides if the
                // teacher is both its absentee and its substitute.
                if (rec->m_pSubstitute == t) {
                    ++nTaken;
                    x.SetCellText(ColF, q, dayText);
                    x.SetCellText(ColG, q, SuplSheetLessonText(*rec, *k));
                    x.SetCellText(ColH, q, SuplSheetClassText(*k));
                    x.SetCellText(ColI, q, rec->m_pType ? rec->m_pType->m_strName : std::string());
                    ++q;
                }
            }
        }
        // The totals go below the longer side. For a block at row 4 the lists start at row 6; 3
        // absences and 1 substitution give r = 9 and q = 7, so the totals are in row 9 and the
        // next block starts at row 12, after two empty rows.
        const int T = std::max(r, q);
        x.SetCellText(ColB, T, total);
        x.SetCellText(ColC, T, SuplSheetNumber(m));
        x.SetCellText(ColF, T, total);
        x.SetCellText(ColG, T, SuplSheetNumber(nTaken));
        x.SetRangeBorder(ColE, S + 2, ColE, T, CExcelExport::EdgeRight, 2);
        x.SetRangeBorder(ColB, S + 2, ColI, T,
                         CExcelExport::EdgeLeft | CExcelExport::EdgeRight | CExcelExport::EdgeBottom, 2);
        nStart = T + 3;
    }
    // Done last because only now is the extent of column A, which holds the names, known.
    x.SetBold(ColA, 3, ColA, nStart);
}

void WriteTeacherBalanceSheet(const CSuplDoc& doc, CExcelExport& x) {
    const auto [nFirst, nLast] = SuplSheetRange(doc);
    WriteSuplSheetFrame(doc, x, TranslateText("#2844"));
    x.SetBold(ColA, 5, 25, 6);
    x.SetRangeBorder(ColA, 5, ColI, 6, CExcelExport::EdgeAll, 2, true);
    x.SetWrapText(ColA, 5, ColI, 6);
    x.SetVerticalCentre(ColA, 5, ColI, 6);
    x.SetCellText(ColA, 5, TranslateText("#2043"));
    x.MergeCells(ColA, 5, 0, 1);
    x.SetCellText(ColB, 5, TranslateText("#2895"));
    x.MergeCells(ColB, 5, 2, 0);
    x.SetCellText(ColE, 5, TranslateText("#2896"));
    x.MergeCells(ColE, 5, 2, 0);
    x.SetCellText(ColH, 5, TranslateText("#2898"));
    x.MergeCells(ColH, 5, 0, 1);
    x.SetCellText(ColI, 5, TranslateText("#2897"));
    x.MergeCells(ColI, 5, 0, 1);
    for (int c : {ColB, ColE}) x.SetCellText(c, 6, TranslateText("#2529"));
    for (int c : {ColC, ColF}) x.SetCellText(c, 6, TranslateText("#2899"));
    for (int c : {ColD, ColG}) x.SetCellText(c, 6, TranslateText("#2143"));
    for (int c = ColB; c <= ColG; ++c) x.SetColumnWidth(c, 10);
    int nRow = 7;
    for (const CSuplUcitel* t : CollectListedTeachers(doc)) {
        // P sums the lengths of the teacher's lessons, A the periods not taught, Y the marked
        // periods of the lessons, X the marked ones among those not taught, and S the
        // substitutions.
        int P = 0, A = 0, X = 0, Y = 0, S = 0;
        for (int d = nFirst; d <= nLast; ++d) {
            const CDenInfo* e = SuplSheetDay(doc, d);
            if (!e) continue;
            // The two counting functions below return 0 for a holiday by themselves, so such a day
            // adds nothing to P, A, X or Y.
            if (!e->m_nHoliday) {
                const std::vector<const CKarta*> cards = SuplSheetCardsOfDay(doc, *t, d);
                // Same condition as in IsLessonAbsentAt, worked out once per day here, as are the
                // cards, instead of once per period.
                const bool bCurrent = SuplSheetCounterpart(doc, *t, -1) != nullptr;
                // The periods of his lessons whose classes are all away (as IsLessonAbsentAt:
                // the first lesson at a period decides it).
                std::array<bool, kSuplSheetMaxPeriod + 1> decided{};
                for (const CKarta* k : cards) {
                    P += k->GetLength();
                    // Two cards at period 3 add both lengths to P, but only the first is asked
                    // about the groups, so A grows by at most 1. Periods outside 0 to 20 are not
                    // looked at, which also keeps the index inside the array.
                    for (int p = std::max(0, k->m_nPeriod); bCurrent && p < k->m_nPeriod + k->GetLength(); ++p) {
                        if (p > kSuplSheetMaxPeriod || decided[static_cast<std::size_t>(p)]) continue;
                        decided[static_cast<std::size_t>(p)] = true;
                        if (doc.AreAllGroupsAbsent(d, p, k)) ++A;
                    }
                }
                for (const auto& r : doc.m_records.Day(d))
                    if (r->m_pAbsence && r->m_pAbsence->m_nKind == AbsentTeacher && r->m_pAbsence->m_pUcitel == t) ++A;
            }
            X += CountMarkedPeriodsOfDay(doc, *t, d);
            Y += CountMarkedLessonPeriods(doc, *t, d);
        }
        int nDays = 0;
        // Adding up the types gives the same figure as the total on the substitution type sheet.
        for (const auto& type : doc.m_types) S += doc.CountSubstituteRecords(*t, nFirst, nLast, type.get(), nDays);
        x.SetCellText(ColA, nRow, t->m_strName);
        // Two groups of marked, other and total, first as planned and then as taught, followed by
        // the substitutions and the overall sum. With P = 20, A = 4, X = 1, Y = 5 and S = 3 the
        // row reads 5, 15, 20, 4, 12, 16, 3, 19.
        const int values[] = {Y, P - Y, P, Y - X, (P - A) - (Y - X), P - A, S, S + (P - A)};
        for (int c = 0; c < 8; ++c) x.SetCellText(ColB + c, nRow, SuplSheetNumber(values[c]));
        ++nRow;
    }
    x.SetBold(ColA, 5, ColA, nRow);
    for (int c : {ColB, ColE, ColH}) x.SetRangeBorder(c, 7, c, nRow, CExcelExport::EdgeLeft, 2);
}

void WriteAbsenceCountSheet(const CSuplDoc& doc, CExcelExport& x) {
    const auto [nFirst, nLast] = SuplSheetRange(doc);
    const int nR = static_cast<int>(doc.m_reasons.size());
    const int nT = static_cast<int>(doc.m_types.size());
    // Index of the last column: the reasons, three sums, the types and two closing columns follow
    // the name in column 0. With 4 reasons and 3 types w is 12: reasons in 1 to 4, sums in 5 to 7,
    // types in 8 to 10, their total in 11 and the balance in 12.
    const int w = nR + nT + 5;
    WriteSuplSheetFrame(doc, x, TranslateText("#1676"));
    x.SetBold(ColA, 5, 25, 5);
    x.SetWrapText(ColA, 5, 25, 5);
    x.SetVerticalCentre(ColA, 5, 25, 5);
    x.SetColumnsHorizontalCentre(ColB, 25);
    // Shares a fixed total width among the columns, with a minimum of 5: w = 12 gives 118 / 12 - 1
    // = 8, while w = 30 would give 2 and is raised to 5. w is at least 5, so the division is
    // always defined.
    for (int c = ColB; c <= w; ++c) x.SetColumnWidth(c, std::max(118 / w - 1, 5));
    for (int c : {nR + 3, nR + nT + 4, nR + nT + 5}) x.SetColumnsBold(c, c);
    // Sized by all teachers of the document, not by the filtered list.
    x.SetRangeBorder(ColA, 5, w, 5 + static_cast<int>(doc.m_teachers.size()), CExcelExport::EdgeAll, 2);

    x.SetCellText(ColA, 5, TranslateText("#2043"));
    for (int j = 0; j < nR; ++j) x.SetCellText(1 + j, 5, doc.m_reasons[static_cast<std::size_t>(j)]->m_strName);
    x.SetCellText(nR + 1, 5, TranslateText("#2694"));
    x.SetCellText(nR + 2, 5, TranslateText("#2695"));
    x.SetCellText(nR + 3, 5, TranslateText("#2143") + " (" + TrimTrailingPunctuation(TranslateText("#2140")) + ")");
    for (int k = 0; k < nT; ++k) x.SetCellText(nR + 4 + k, 5, doc.m_types[static_cast<std::size_t>(k)]->m_strName);
    x.SetCellText(nR + nT + 4, 5,
                  TranslateText("#2143") + " (" + TrimTrailingPunctuation(TranslateText("#2142")) + ")");
    x.SetCellText(nR + nT + 5, 5, TranslateText("#2689"));

    int nRow = 6;
    for (const CSuplUcitel* t : CollectListedTeachers(doc)) {
        x.SetCellText(ColA, nRow, t->m_strName);
        // Absences are split by their reason's points: nZero takes reasons worth 0 points, nOther
        // the rest.
        int nZero = 0, nOther = 0, nDays = 0;
        for (int j = 0; j < nR; ++j) {
            const CDovodChybania* pReason = doc.m_reasons[static_cast<std::size_t>(j)].get();
            const int n = doc.CountAbsenceRecords(*t, nFirst, nLast, pReason, nDays);
            x.SetCellText(1 + j, nRow, SuplSheetNumber(n));
            (pReason->m_nPoints == 0 ? nZero : nOther) += n;
        }
        x.SetCellText(nR + 1, nRow, SuplSheetNumber(nZero));
        x.SetCellText(nR + 2, nRow, SuplSheetNumber(nOther));
        x.SetCellText(nR + 3, nRow, SuplSheetNumber(nZero + nOther));
        int nTaken = 0;
        for (int k = 0; k < nT; ++k) {
            const int n =
                doc.CountSubstituteRecords(*t, nFirst, nLast, doc.m_types[static_cast<std::size_t>(k)].get(), nDays);
            x.SetCellText(nR + 4 + k, nRow, SuplSheetNumber(n));
            nTaken += n;
        }
        x.SetCellText(nR + nT + 4, nRow, SuplSheetNumber(nTaken));
        // Only absences whose reason has points count against the substitutions: with nZero = 2,
        // nOther = 5 and 7 taken, the balance is 2.
        x.SetCellText(nR + nT + 5, nRow, SuplSheetNumber(nTaken - nOther));
        x.SetRangeBorder(ColA, nRow, w, nRow, CExcelExport::EdgeTop | CExcelExport::EdgeBottom, 2);
        ++nRow;
    }
}

// The first call has to stay first, since it names the initial sheet; the others add theirs in the
// order of the calls.
void WriteSummaryWorkbook(const CSuplDoc& doc, CExcelExport& x) {
    WriteSubstitutionTypeSheet(doc, x);
    WriteAbsenceReasonSheet(doc, x);
    WriteAbsenceCountSheet(doc, x);
    WriteSupervisionSheet(doc, x);
    WriteTeacherBalanceSheet(doc, x);
    WriteTeacherSubstitutionSheet(doc, x);
}

// Stores the range in the document before writing, since the sheet writers read it from there. It
// stays set afterwards, even if the export fails, which is why the document is not const. A
// negative day stands for the current one.
bool ExportSummaryToSpreadsheet(CSuplDoc& doc, int nFirst, int nLast, const std::string& path, std::string& error) {
    doc.m_nPrintFirstDay = nFirst;
    doc.m_nPrintLastDay = nLast;
    CExcelExport x;
    if (!x.CreateWorkbook(path, error)) return false;
    WriteSummaryWorkbook(doc, x);
    return x.Finish(error);
}
