#pragma once
// The legend dialog: what a legend of a print design lists (subjects, teachers, rooms or
// lessons, lessons optionally one row a subject), its columns (the preview's header menu), in
// how many blocks side by side, and how its table is framed, coloured, padded and lettered.
// The print preview opens it on a double click on a legend; OK stores the values in the
// legend, Cancel gives the legend back as it was.

#include <memory>
#include <string>
#include <vector>

#include "model/CReportData.h"
#include "printing/CPrintFont.h"
#include "ui/CListCtrlEx.h"
#include "ui/CMLDialog.h"

class CPrintTemplateObj;
class CRok;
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
inline constexpr int IDC_LEGEND_HEADER_BACK = 1874;
inline constexpr int IDC_LEGEND_HEADER_TEXT = 2110;
inline constexpr int IDC_LEGEND_ODD = 1875;
inline constexpr int IDC_LEGEND_EVEN = 1876;
inline constexpr int IDC_LEGEND_BODY_TEXT = 1873;
inline constexpr int IDC_LEGEND_FOOTER_BACK = 1877;
inline constexpr int IDC_LEGEND_FOOTER_TEXT = 1880;
inline constexpr int IDC_LEGEND_HEADER_PAD_X = 2258;
inline constexpr int IDC_LEGEND_HEADER_PAD_Y = 2053;
inline constexpr int IDC_LEGEND_BODY_PAD_X = 2259;
inline constexpr int IDC_LEGEND_BODY_PAD_Y = 2054;
inline constexpr int IDC_LEGEND_FOOTER_PAD_X = 2260;
inline constexpr int IDC_LEGEND_FOOTER_PAD_Y = 2055;
inline constexpr int IDC_LEGEND_BODY_FONT = 1544;
inline constexpr int IDC_LEGEND_HEADER_FONT = 1545;
inline constexpr int IDC_LEGEND_FOOTER_FONT = 1546;

/// The column header menu of the legend's preview.
inline constexpr int kLegendMenuAddColumn = 101;
inline constexpr int kLegendMenuRemoveColumn = 102;
inline constexpr int kLegendMenuCaption = 103;
inline constexpr int kLegendMenuFooter = 104;
inline constexpr int kLegendMenuFirstProperty = 1000;

/// The default columns of a legend kind: the lesson texts for lessons, else colour, picture,
/// short name and name.
std::vector<int> DefaultLegendColumns(int nKind);
/// Puts the legend's columns back to the defaults of its kind.
void ResetLegendColumns(CPrintTemplateObj& legend);
/// A record of the legend's kind in the year (its properties are the columns offered), or null.
const CRokObject* LegendSampleRecord(const CRok* pRok, int nKind);
/// The caption a column stores for an entered text: "{}" (the default caption) when the text is
/// that default.
std::string LegendColumnCaption(const std::string& entered, const std::string& defaultCaption);
/// The legend's preview list: each column shows its printed share of the list's width (the
/// width it is painted in), until the user drags its edge.
class CLegendPreviewList : public CListCtrlEx {
public:
    /// One per column: its share of the width in percent.
    std::vector<int> m_shares;
    void FitColumns(const CDC& dc) override;
};

class CLegendaDlg : public CMLDialog {
public:
    /// The legend and the record it is printed for (its rows in the preview list).
    CLegendaDlg(CPrintTemplateObj* pLegend, CRokObject* pRecord, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    /// A kind chosen: its default columns; grouping only for lessons.
    void OnKind(int nKind);
    void OnCancel() override;
    /// The rows the legend prints for the record, as the preview list shows them.
    void FillPreview();
    /// The column header menu for the preview column (-1: none hit) at a screen point.
    void OnColumnMenu(int nColumn, const CPoint& screen);
    /// A colour button: the platform's colour chooser on its colour.
    void OnColour(int nId);
    /// A font button: the print font of that band at its size on the legend.
    void OnFont(int nId);
    /// The header's and footer's colour controls show while their band is printed.
    void ShowBandControls();
    const CListCtrlEx& GetPreview() const { return m_preview; }

private:
    void ShowColours();
    COLORREF* ColourOf(int nId);

    CPrintTemplateObj* m_pLegend;
    CRokObject* m_pRecord;
    CLegendPreviewList m_preview;
    // The legend as it came, given back on Cancel.
    int m_nOldKind = 3;
    int m_nOldBlocks = 1;
    std::unique_ptr<CReportData> m_pOldData;
    CPrintFont m_oldFonts[3];
    // The colours as chosen, stored on OK.
    COLORREF m_colours[7] = {};
};
