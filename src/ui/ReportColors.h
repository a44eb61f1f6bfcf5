#pragma once
// The report colour table: the named colours with which report grids paint their
// header, lines, error rows, separators, alternate rows and selection. The
// application owns one table and fills it with the defaults at start-up
// (InitReportColors); grids read colours by name, and a name not in the table
// reads as 0 (black).

#include <map>
#include <string>

#include "platform/Colour.h"

class CReportColorTable {
public:
    /// The colour of the name; 0 when the table has no such name.
    COLORREF Get(const std::string& name) const;
    void Set(const std::string& name, COLORREF colour) { m_colours[name] = colour; }
    bool Contains(const std::string& name) const { return m_colours.count(name) != 0; }
    const std::map<std::string, COLORREF>& GetAll() const { return m_colours; }

private:
    std::map<std::string, COLORREF> m_colours;
};

/// Fills the table with the default report colours ("ReportZvislaCiara", "ReportHeaderBack",
/// "ReportHeaderFont", "ReportTextChyba", "ReportSeparatorRowBack", "ReportAlternateColor",
/// "ReportSelectionColor").
void InitReportColors(CReportColorTable& table);
