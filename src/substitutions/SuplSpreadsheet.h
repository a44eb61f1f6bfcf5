#pragma once
// The spreadsheet workbooks of the substitutions (.xlsx through CExcelExport): the day
// workbook (the current day's absences and records) and the summary workbook over the print
// range (substitutions by type, records by reason, the count sheet, the duty sheet, the
// balance sheet and the teacher sheet). Each sheet is a function of its own on an open
// workbook, so other exports can add them to workbooks of their own.

#include <string>
#include <vector>

class CExcelExport;
class CSuplDoc;
class CSuplUcitel;

/// "%s %d. %s %d": weekday name, day of month, month name, year of the calendar day.
std::string FormatDayLong(const CSuplDoc& doc, int nDay);
/// The long texts of the first and the last day joined with " - ".
std::string FormatDayRangeLong(const CSuplDoc& doc, int nFirst, int nLast);
/// The teachers of the listings in list order; with the current-version filter only those
/// with a counterpart in the current day's timetable version.
std::vector<CSuplUcitel*> CollectListedTeachers(const CSuplDoc& doc);

/// The teacher teaches at the period of the day (by the day's timetable version) a lesson
/// whose class groups are all absent.
bool IsLessonAbsentAt(const CSuplDoc& doc, const CSuplUcitel& ucitel, int nDay, int nPeriod);
/// Periods of the day with the substitution grid value 3: the teacher's lessons whose classes
/// are all away there, and the original periods of the day's card records the teacher's
/// absences caused. 0 on a holiday.
int CountMarkedPeriodsOfDay(const CSuplDoc& doc, const CSuplUcitel& ucitel, int nDay);
/// Periods of the teacher's cards taught on the day that have the grid value 3. 0 on a holiday.
int CountMarkedLessonPeriods(const CSuplDoc& doc, const CSuplUcitel& ucitel, int nDay);
/// Records of the days first..last caused by the teacher's absences at a period with the
/// grid value 3.
int CountMarkedAbsencePeriods(const CSuplDoc& doc, const CSuplUcitel& ucitel, int nFirst, int nLast);

/// The sheets' frame: a sheet of the title (cut to 28 characters), landscape page with the
/// headers, small columns A-K, the title in A1 (bold, A1:E1) and the print range in A2
/// (italics, A2:E2).
void WriteSuplSheetFrame(const CSuplDoc& doc, CExcelExport& x, const std::string& title);

/// The day workbook's two sheets (absences "#1995", records "#2086") into the open workbook.
void WriteDayWorkbook(const CSuplDoc& doc, CExcelExport& x);
/// The summary workbook's sheets over the document's print range into the open workbook.
void WriteSummaryWorkbook(const CSuplDoc& doc, CExcelExport& x);
void WriteSubstitutionTypeSheet(const CSuplDoc& doc, CExcelExport& x);
void WriteAbsenceReasonSheet(const CSuplDoc& doc, CExcelExport& x);
void WriteSupervisionSheet(const CSuplDoc& doc, CExcelExport& x);
void WriteTeacherSubstitutionSheet(const CSuplDoc& doc, CExcelExport& x);
void WriteTeacherBalanceSheet(const CSuplDoc& doc, CExcelExport& x);
void WriteAbsenceCountSheet(const CSuplDoc& doc, CExcelExport& x);

/// The day workbook of the current day written to the path; false with the reason.
bool ExportDayToSpreadsheet(const CSuplDoc& doc, const std::string& path, std::string& error);
/// The summary workbook of the days first..last (they become the print range) written to the
/// path; false with the reason.
bool ExportSummaryToSpreadsheet(CSuplDoc& doc, int nFirst, int nLast, const std::string& path, std::string& error);
