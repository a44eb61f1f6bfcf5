#include "ui/ReportColors.h"

COLORREF CReportColorTable::Get(const std::string& name) const {
    auto it = m_colours.find(name);
    return it == m_colours.end() ? 0 : it->second;
}

void InitReportColors(CReportColorTable& table) {
    table.Set("ReportZvislaCiara", RGB(150, 150, 150));       // vertical grid lines
    table.Set("ReportHeaderBack", RGB(245, 245, 245));        // header background
    table.Set("ReportHeaderFont", RGB(0, 0, 1));              // header text
    table.Set("ReportTextChyba", RGB(181, 1, 0));             // text of error rows
    table.Set("ReportSeparatorRowBack", RGB(100, 100, 100));  // separator rows
    table.Set("ReportAlternateColor", RGB(245, 245, 245));    // every second row
    table.Set("ReportSelectionColor", RGB(240, 238, 249));    // selected row
}
