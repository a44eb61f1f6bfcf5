/*
 * Lets the user pick a font's face, style and relative height, keeping a slider and a percent edit
 * in step. The public fields hold the state: OnInitDialog copies them into the controls, and
 * ReadStyle copies face, size and style back. The ratio is the exception, as the slider and
 * percent handlers write it directly. Each change updates the fields before Apply hands the dialog
 * to the caller's callback, which therefore reads current values. OnOK reads the style once more
 * and scales the ratio.
 */
#include "ui/CFontComboDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/StringUtil.h"

IMPLEMENT_DYNAMIC(CFontComboDlg, CMLDialog)

namespace {

// One step is 0.01 percent, so the two decimals of the percent text can show each slider position:
// 1234 gives 0.1234, shown as "12.34".
constexpr int kFontComboSteps = 10000;

// The static initialiser registers the template on the first call only; later dialogs reuse it.
void RegisterFontComboTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_FONT_COMBO;
        t.m_strCaption = "#2864";
        t.m_controls = {
            {IDC_FONT_COMBO_FACE, EControlKind::DropDownList, "", "Font", 0, DCS_NOTRANSLATE},
            {IDC_FONT_COMBO_SIZE,
             EControlKind::ComboBox,
             "",
             "",
             0,
             DCS_HIDDEN,
             {"8", "10", "12", "14", "18", "24", "36"}},
            {IDC_FONT_COMBO_BOLD, EControlKind::Check, "Bold"},
            {IDC_FONT_COMBO_ITALIC, EControlKind::Check, "Italic", "", 0, DCS_SAMEROW},
            {IDC_FONT_COMBO_UNDERLINE, EControlKind::Check, "Underline", "", 0, DCS_SAMEROW},
            {IDC_FONT_COMBO_VERTICAL, EControlKind::Check, "Vertical", "", 0, DCS_SAMEROW},
            {IDC_FONT_COMBO_SLIDER, EControlKind::OwnerDraw, "", "", 0, 0, {}, CRect(0, 0, 300, 26)},
            {IDC_FONT_COMBO_PERCENT, EControlKind::Edit, "", "%", 0, DCS_SAMEROW, {}, CRect(0, 0, 60, 22)},
            {IDC_FONT_COMBO_MESSAGE, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE, {}, CRect(0, 0, 300, 18)},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1007", "", 0, DCS_SAMEROW},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

CFontComboDlg::CFontComboDlg(CWnd* pParent) : CMLDialog(IDD_FONT_COMBO, pParent) {
    RegisterFontComboTemplate();
    OnCommandHandler(IDC_FONT_COMBO_SLIDER, CSliderCtrlEx::kNotifyPosChanged,
                     [this] { OnSliderScroll(kFontComboThumbTrack, m_slider.GetPos()); });
    OnCommandHandler(IDC_FONT_COMBO_PERCENT, EN_CHANGE, [this] { OnPercentChanged(); });
    // ReadStyle must come before Apply, since the callback gets the dialog itself and reads the
    // fields, not the controls.
    for (int nId : {IDC_FONT_COMBO_BOLD, IDC_FONT_COMBO_ITALIC, IDC_FONT_COMBO_UNDERLINE, IDC_FONT_COMBO_VERTICAL})
        OnCommandHandler(nId, BN_CLICKED, [this] {
            ReadStyle();
            Apply();
        });
    OnCommandHandler(IDC_FONT_COMBO_FACE, CBN_SELCHANGE, [this] {
        ReadStyle();
        Apply();
    });
}

std::string CFontComboDlg::FormatPercent(double dRatio) {
    std::string text = DoubleToStr(dRatio * 100.0, 2);
    // Zeros are trimmed only behind a decimal point; otherwise "100" would shrink to "1". With a
    // point, "12.50" becomes "12.5", and "25.00" loses its zeros and then the point.
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    return text;
}

bool CFontComboDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    m_slider.Attach(this, IDC_FONT_COMBO_SLIDER);
    m_slider.SetRange(0, kFontComboSteps);
    // Rounds to the nearest step: the default ratio 0.1 gives position 1000.
    m_slider.SetPos(static_cast<int>(std::lround(m_dRatio * kFontComboSteps)));
    CDialogControl* pFace = GetDlgItem(IDC_FONT_COMBO_FACE);
    pFace->ResetContent();
    for (const char* face : {"Arial", "Calibri", "Courier New", "DejaVu Sans", "Tahoma", "Times New Roman", "Verdana"})
        pFace->AddString(face);
    // A face outside the fixed list is added, so that the selection below finds it and ReadStyle
    // does not lose the caller's font.
    if (pFace->FindStringExact(-1, m_strFace) < 0) pFace->AddString(m_strFace);
    pFace->SetCurSel(pFace->FindStringExact(-1, m_strFace));
    SetDlgItemText(IDC_FONT_COMBO_SIZE, m_strSize);
    GetDlgItem(IDC_FONT_COMBO_VERTICAL)->ShowWindow(m_bAllowVertical ? SW_SHOW : SW_HIDE);
    CheckDlgButton(IDC_FONT_COMBO_BOLD, m_bBold ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_FONT_COMBO_ITALIC, m_bItalic ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_FONT_COMBO_UNDERLINE, m_bUnderline ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_FONT_COMBO_VERTICAL, m_bVertical ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IDC_FONT_COMBO_PERCENT, FormatPercent(m_dRatio));
    return true;
}

void CFontComboDlg::ReadStyle() {
    const CDialogControl* pFace = GetDlgItem(IDC_FONT_COMBO_FACE);
    // Without a selection the previous face stays.
    if (const int n = pFace->GetCurSel(); n >= 0) m_strFace = pFace->GetItemText(n);
    m_strSize = GetDlgItemText(IDC_FONT_COMBO_SIZE);
    m_bBold = IsDlgButtonChecked(IDC_FONT_COMBO_BOLD) == BST_CHECKED;
    m_bItalic = IsDlgButtonChecked(IDC_FONT_COMBO_ITALIC) == BST_CHECKED;
    m_bUnderline = IsDlgButtonChecked(IDC_FONT_COMBO_UNDERLINE) == BST_CHECKED;
    m_bVertical = IsDlgButtonChecked(IDC_FONT_COMBO_VERTICAL) == BST_CHECKED;
}

void CFontComboDlg::Apply() {
    if (m_fnApply) m_fnApply(*this);
}

// Turns a scroll code into a new position, then sets slider, ratio and percent text from it. The
// page codes keep the position but still run the update; an unknown code does nothing.
void CFontComboDlg::OnSliderScroll(int nCode, int nPos) {
    int nNew = m_slider.GetPos();
    switch (nCode) {
    case kFontComboLineRight: nNew = m_slider.GetPos() + 1; break;
    case kFontComboLineLeft:  // one step left goes to the start, as Home does
    case kFontComboLeft: nNew = 0; break;
    case kFontComboRight: nNew = kFontComboSteps; break;
    case kFontComboPageLeft:
    case kFontComboPageRight: nNew = m_slider.GetPos(); break;
    case kFontComboThumbPosition:
    case kFontComboThumbTrack: nNew = nPos; break;
    // The end of a scroll applies the current ratio again without moving anything.
    case kFontComboEndScroll: Apply(); return;
    default: return;
    }
    // Keeps the ratio within 0..1, for example when a step right is made at 10000.
    nNew = std::clamp(nNew, 0, kFontComboSteps);
    m_slider.SetPos(nNew);
    m_dRatio = static_cast<double>(nNew) / kFontComboSteps;
    Apply();
    SetDlgItemText(IDC_FONT_COMBO_PERCENT, FormatPercent(m_dRatio));
}

void CFontComboDlg::OnPercentChanged() {
    const std::string text = GetDlgItemText(IDC_FONT_COMBO_PERCENT);
    char* pEnd = nullptr;
    // Empty text skips strtod and leaves pEnd null, hence the null test below. For other text,
    // pEnd must reach the terminator, so "12x" is refused.
    const double dValue = text.empty() ? -1.0 : std::strtod(text.c_str(), &pEnd);
    if (text.empty() || (pEnd && *pEnd != '\0') || dValue < 0.0 || dValue > 100.0) {
        // Refused text leaves the ratio and slider at their last good values and does not call the
        // callback.
        SetDlgItemText(IDC_FONT_COMBO_MESSAGE, "Please input number from 0-100");
        return;
    }
    // "12.5" gives the ratio 0.125 and slider position 1250. The edit is not rewritten here, so
    // the user's typing stays as it is.
    m_dRatio = dValue / 100.0;
    m_slider.SetPos(static_cast<int>(std::lround(m_dRatio * kFontComboSteps)));
    Apply();
    SetDlgItemText(IDC_FONT_COMBO_MESSAGE, "");
}

void CFontComboDlg::OnOK() {
    ReadStyle();
    // The division happens only here, so the callback sees the undivided ratio: 0.1 with divisor 2
    // is previewed as 0.1 and returned as 0.05. A zero divisor leaves the ratio alone.
    if (m_dDivisor != 0) m_dRatio /= m_dDivisor;
    EndDialog(IDOK);
}
