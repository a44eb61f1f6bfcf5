#pragma once
// The print colours dialog: the colour and line set of the design shown in the print preview,
// or, without a design, the report's own set: colour printing, the card colour sources, four
// colour parts with their margins, the card's margins and text colour, the line colour and
// widths and a font face. A design's set is written to its file when the user says so; a
// built-in design is never overwritten.

#include <string>

#include "printing/CPrintTemplateColors.h"
#include "ui/CMLDialog.h"

class CPrintTemplate;
class CRokObject;
class CTlacZostava;

inline constexpr int IDD_PRINT_COLOURS = 716;
inline constexpr int IDC_COLOURS_CAPTION = 2323;
inline constexpr int IDC_COLOURS_PRINT = 1173;
inline constexpr int IDC_COLOURS_SOURCE1 = 1830;
inline constexpr int IDC_COLOURS_SOURCE2 = 1831;
inline constexpr int IDC_COLOURS_LEFT_ONLY = 2118;
inline constexpr int IDC_COLOURS_LEFT_TRIANGLE = 2119;
inline constexpr int IDC_COLOURS_CARD_TEXT = 1752;
inline constexpr int IDC_COLOURS_LINE = 1753;
inline constexpr int IDC_COLOURS_FRAME_WIDTH = 1966;
inline constexpr int IDC_COLOURS_LESSON_WIDTH = 1946;
inline constexpr int IDC_COLOURS_DAY_WIDTH = 1947;
inline constexpr int IDC_COLOURS_USE_FONT = 2121;
inline constexpr int IDC_COLOURS_FONT = 5222;

/// The controls of one colour part: its switch, its two back colours and text colour (0: not
/// offered) and its four margin edits (left, right, top, bottom).
struct SColoursPart {
    int nCheck;  ///< 0 for the card, which is always printed
    const char* pszCheck;
    int nBack1, nBack2, nText;
    int nLeft, nRight, nTop, nBottom;
};
/// Row header, column header, inside, break, card.
extern const SColoursPart kColoursParts[5];

/// The report's own colour set (its colour parts and flags) as a design's set, and back.
CPrintTemplateColors GetReportColours(const CTlacZostava& report);
void SetReportColours(CTlacZostava& report, const CPrintTemplateColors& colours);

class CTlacColorsDlg : public CMLDialog {
public:
    /// pDesign: the design the preview shows (its set is edited), or null for the report's own
    /// set; pRecord: the record the design belongs to, or null.
    CTlacColorsDlg(CTlacZostava* pReport, CPrintTemplate* pDesign, CRokObject* pRecord, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    /// The design's file was written.
    bool Saved() const { return m_bSaved; }

private:
    void ShowPartControls();
    void ShowColours();
    void OnColour(int nId);
    void StoreValues(CPrintTemplateColors& set);
    std::int32_t* ColourOf(int nId);

    CTlacZostava* m_pReport;
    CPrintTemplate* m_pDesign;
    CRokObject* m_pRecord;
    CPrintTemplateColors m_working;
    bool m_bSaved = false;
};
