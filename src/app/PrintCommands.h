#pragma once
// Printing a timetable document: the print preview, printing through the print dialog,
// the export to PDF (from the window) and "--print-pdf" (from the command line). All draw
// with the same report renderer through the platform's print host.

#include <iosfwd>
#include <string>

class CPuxDoc;

/// Prints the document's selected reports (or the report of kind nReport when it is not
/// -1) to a PDF file. 0 on success (a line on out); 1 with the reason on err when nothing
/// could be printed or the file could not be written; 2 for an unknown report.
int PrintDocumentToPdf(CPuxDoc& doc, const std::string& path, int nReport, std::ostream& err);

/// The window's commands: each tells the user why when it cannot print.
void ShowDocumentPrintPreview(CPuxDoc& doc);
void PrintDocumentWithDialog(CPuxDoc& doc);
void ExportDocumentToPdf(CPuxDoc& doc);
