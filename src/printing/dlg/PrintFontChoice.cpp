/*
 * Lets the user restyle a print font in the card font dialog. The font's current look and drawn
 * height fill the dialog, and one apply step writes each choice back to the font, to the linked
 * font if there is one, and then runs the preview. The same step serves live changes and the final
 * OK, while copies taken before the dialog opens are what any other result puts back.
 */
#include "printing/dlg/PrintFontChoice.h"

#include <algorithm>
#include <cmath>

#include "printing/CPrintFont.h"
#include "ui/CFontComboDlg.h"

namespace {

constexpr int kPrintFontChoiceBold = 700;
constexpr int kPrintFontChoiceVertical = 900;

/// The dialog's choice as the font: its face, style, direction and height.
void PrintFontChoiceApply(CPrintFont& font, const CFontComboDlg& dlg, int nRef) {
    SLogFont lf = font.m_LogFont.value_or(SLogFont());
    // The face is cut to 31 characters, the longest name a LOGFONT holds beside its terminating
    // zero.
    lf.lfFaceName = dlg.m_strFace.substr(0, 31);
    lf.lfWeight = dlg.m_bBold ? kPrintFontChoiceBold : 400;
    lf.lfItalic = dlg.m_bItalic ? 1 : 0;
    lf.lfUnderline = dlg.m_bUnderline ? 1 : 0;
    lf.lfOrientation = dlg.m_bVertical ? kPrintFontChoiceVertical : 0;
    lf.lfEscapement = lf.lfOrientation;  // the drawing turns the text by its escapement
    const double dRatio = std::clamp(dlg.m_dRatio, 0.0, 1.0);
    // The height follows from the share: a reference of 200 and a ratio of 0.25 give 50.
    lf.lfHeight = static_cast<std::int32_t>(std::lround(nRef * dRatio));
    font.m_LogFont = lf;
    font.m_dRatio = dRatio;
    font.m_nLastHeight = lf.lfHeight;
}

}  // namespace

bool ChoosePrintFont(CPrintFont& font, int nRefHeight, CWnd* pParent, bool bAllowVertical, CPrintFont* pLinked,
                     const std::function<void()>& fnPreview) {
    const int nRef = std::max(1, nRefHeight);
    const CPrintFont before = font;
    const CPrintFont linkedBefore = pLinked ? *pLinked : CPrintFont();
    CFontComboDlg dlg(pParent);
    // The ratio of the height really drawn (rounded, at least 3).
    dlg.m_dRatio = std::clamp(static_cast<double>(font.GetScaledHeight(nRef)) / nRef, 0.0, 1.0);
    const SLogFont lf = font.m_LogFont.value_or(SLogFont());
    dlg.m_strFace = lf.lfFaceName.empty() ? kPrintFontFace : lf.lfFaceName;
    // A weight below 700 shows as not bold, so applying the dialog then stores 400 in its place.
    dlg.m_bBold = lf.lfWeight >= kPrintFontChoiceBold;
    dlg.m_bItalic = lf.lfItalic != 0;
    dlg.m_bUnderline = lf.lfUnderline != 0;
    dlg.m_bVertical =
        bAllowVertical && (lf.lfOrientation == kPrintFontChoiceVertical || lf.lfEscapement == kPrintFontChoiceVertical);
    dlg.m_bAllowVertical = bAllowVertical;
    const auto apply = [&](const CFontComboDlg& d) {
        PrintFontChoiceApply(font, d, nRef);
        if (pLinked) PrintFontChoiceApply(*pLinked, d, nRef);
        if (fnPreview) fnPreview();
    };
    dlg.m_fnApply = apply;
    if (dlg.DoModal() != IDOK) {
        font = before;
        if (pLinked) *pLinked = linkedBefore;
        if (fnPreview) fnPreview();
        return false;
    }
    apply(dlg);
    return true;
}
