#pragma once
// The settings of a printed table, opened on the table in the print preview: the printout's
// title (empty: the kind's default), which lists of the day's absentees the printout shows
// above the table (each with its heading, inline or on a line of its own, in names or short
// names) and whether the day's note is printed. The summaries have only the title.

#include <array>

#include "ui/CMLDialog.h"

class CSuplDoc;
class CTlacZostavaSupl;

inline constexpr int IDD_SUPL_PRINT_GRID = 443;
inline constexpr int IDC_SUPL_GRID_TITLE = 2120;
inline constexpr int IDC_SUPL_GRID_DEFAULT_TITLE = 1172;
inline constexpr int IDC_SUPL_GRID_NOTE = 1173;

class CZPrintMriezkaDlg : public CMLDialog {
    DECLARE_DYNAMIC(CZPrintMriezkaDlg)
public:
    /// The list rows: teachers, classes, rooms; each a check box (print it), its heading, an
    /// inline check box and a short-names check box.
    static constexpr std::array<int, 3> kListChecks{2121, 2148, 1174};
    static constexpr std::array<int, 3> kListHeadings{2122, 2123, 2124};
    static constexpr std::array<int, 3> kListInline{2219, 2220, 2221};
    static constexpr std::array<int, 3> kListShort{2224, 2225, 2226};

    /// The table of the report's kind in the document.
    CZPrintMriezkaDlg(CSuplDoc& doc, CTlacZostavaSupl& report, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void EnableHeadings();

    CSuplDoc& m_doc;
    CTlacZostavaSupl& m_report;
    int m_nTable;
};
