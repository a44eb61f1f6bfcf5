#pragma once
// Printing a timetable document: the print preview, printing through the print dialog,
// the export to PDF (from the window) and "--print-pdf" (from the command line). All draw
// with the same report renderer through the platform's print host.

#include <iosfwd>
#include <string>
#include <vector>

class CPuxDoc;
class CTlacZostava;

/// Prints the document's selected reports (or the report of kind nReport when it is not
/// -1) to a PDF file. 0 on success (a line on out); 1 with the reason on err when nothing
/// could be printed or the file could not be written; 2 for an unknown report.
int PrintDocumentToPdf(CPuxDoc& doc, const std::string& path, int nReport, std::ostream& err);

/// The window's commands: each tells the user why when it cannot print.
void ShowDocumentPrintPreview(CPuxDoc& doc);
void PrintDocumentWithDialog(CPuxDoc& doc);
void ExportDocumentToPdf(CPuxDoc& doc);

/// The reports the print tab's gallery lists, in this order. A Slovak interface lists the
/// class timetables first, the internal class tables second and then the others but the
/// teacher tables printed twice; any other interface lists every report but the teacher
/// tables printed twice, the daily attendance, the duty list and the class list. Student
/// timetables, the master timetable and the students summary only when the year has students.
std::vector<CTlacZostava*> GetGalleryPrintReports(const CPuxDoc& doc, bool bSlovak);
/// Before the print tab shows: without a current report the first selected one becomes
/// current; then the current report is the only selected one.
void MakeCurrentReportTheOnlySelected(CPuxDoc& doc);
/// The gallery's choice: the report becomes current and the only selected one.
void ChoosePrintReport(CPuxDoc& doc, CTlacZostava& report);
/// The print tab's commands on the document's current report: layout (42712), design (42722),
/// colours (42723), extra columns (42724), placement (42730), print settings (42731) and the
/// preview help (42734); the views are drawn again afterwards. False for another command.
bool RunPrintTabCommand(CPuxDoc& doc, int nId);
/// The printer the next prints go to; a failure is shown.
void ChoosePrinter();
/// The printed reports dialog: a click on a report switches whether it prints.
void ChooseDocumentPrintReports(CPuxDoc& doc);
/// The print filter dialog on the document's filter; true when the user took a new choice.
bool EditDocumentPrintFilter(CPuxDoc& doc);
