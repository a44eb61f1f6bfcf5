#pragma once
// The legend dialog: what a legend of a print design lists (subjects, teachers, rooms or
// lessons, lessons optionally one row a subject), in how many blocks side by side, and how its
// table is framed. The print preview opens it on a double click on a legend; OK stores the
// values in the legend.

#include <string>
#include <vector>

#include "ui/CMLDialog.h"

class CPrintTemplateObj;
class CRokObject;

inline constexpr int IDD_PRINT_LEGEND = 687;
inline constexpr int IDC_LEGEND_SUBJECTS = 1967;
inline constexpr int IDC_LEGEND_TEACHERS = 1670;
inline constexpr int IDC_LEGEND_ROOMS = 1671;
inline constexpr int IDC_LEGEND_LESSONS = 1672;
inline constexpr int IDC_LEGEND_GROUP = 2121;
inline constexpr int IDC_LEGEND_BLOCKS = 1968;
inline constexpr int IDC_LEGEND_PREVIEW = 2104;
inline constexpr int IDC_LEGEND_HEADER = 2107;
inline constexpr int IDC_LEGEND_FOOTER = 2108;
inline constexpr int IDC_LEGEND_SUMMARY_BELOW = 2148;
inline constexpr int IDC_LEGEND_HEADER_HEIGHT = 2257;
inline constexpr int IDC_LEGEND_FOOTER_HEIGHT = 2261;
inline constexpr int IDC_LEGEND_MAIN_BORDER = 2106;
inline constexpr int IDC_LEGEND_BORDERS = 2109;

/// The default columns of a legend kind: the lesson texts for lessons, else colour, picture,
/// short name and name.
std::vector<int> DefaultLegendColumns(int nKind);
/// Puts the legend's columns back to the defaults of its kind.
void ResetLegendColumns(CPrintTemplateObj& legend);

class CLegendaDlg : public CMLDialog {
public:
    /// The legend and the record it is printed for (its rows in the preview list).
    CLegendaDlg(CPrintTemplateObj* pLegend, CRokObject* pRecord, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    /// A kind chosen: its default columns; grouping only for lessons.
    void OnKind(int nKind);
    /// The rows the legend prints for the record, as the preview list shows them.
    void FillPreview();

private:
    CPrintTemplateObj* m_pLegend;
    CRokObject* m_pRecord;
};
