#pragma once
// The print job of a timetable document: the reports that print, one after another, each
// as many sheets as its pages fill (pages across x down per sheet). It counts the sheets,
// tells each sheet's orientation and draws a sheet into a device context; the preview, the
// printer, the PDF export and the command line all print through it.

#include <string>
#include <vector>

#include "platform/Geometry.h"

class CDC;
class CTlacZostava;
struct SPrintJob;

class CReportPrintJob {
public:
    /// The reports in print order (not owned); their sheets are counted at once.
    explicit CReportPrintJob(std::vector<CTlacZostava*> reports);

    int GetSheetCount() const { return m_nSheets; }
    /// The report of a sheet (0-based), null beyond the last.
    CTlacZostava* GetSheetReport(int nSheet) const;
    bool IsLandscape(int nSheet) const;
    /// Draws the sheet (0-based) into the rectangle of the whole sheet.
    void DrawSheet(CDC& dc, int nSheet, const CRect& sheet) const;
    /// The job for the print host (drawing through this object, which must outlive it).
    SPrintJob MakePrintJob(const std::string& strTitle) const;

private:
    struct SPart {
        CTlacZostava* pReport = nullptr;
        int nFirstSheet = 0;
        int nSheets = 0;
    };
    const SPart* FindPart(int nSheet) const;
    std::vector<SPart> m_parts;
    int m_nSheets = 0;
};
