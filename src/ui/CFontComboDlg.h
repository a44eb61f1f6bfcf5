#pragma once
// The card font dialog: one font of a printed card's style, its face, bold, italic, underline,
// vertical, and its size as a share of the card's height (a slider 0..10000 and a percent
// edit that follow each other). The caller applies the result on IDOK (the dialog's own
// fields), or follows each change through m_fnApply for a live preview.

#include <functional>
#include <string>

#include "ui/CMLDialog.h"
#include "ui/CSliderCtrlEx.h"

inline constexpr int IDD_FONT_COMBO = 734;
inline constexpr int IDC_FONT_COMBO_FACE = 5222;
inline constexpr int IDC_FONT_COMBO_SIZE = 5224;
inline constexpr int IDC_FONT_COMBO_BOLD = 5225;
inline constexpr int IDC_FONT_COMBO_ITALIC = 5226;
inline constexpr int IDC_FONT_COMBO_UNDERLINE = 5227;
inline constexpr int IDC_FONT_COMBO_VERTICAL = 5228;
inline constexpr int IDC_FONT_COMBO_SLIDER = 2116;
inline constexpr int IDC_FONT_COMBO_PERCENT = 2203;
inline constexpr int IDC_FONT_COMBO_MESSAGE = 2204;

/// The slider's scroll codes (the horizontal counterparts of SB_LINEUP ...).
inline constexpr int kFontComboLineLeft = 0;
inline constexpr int kFontComboLineRight = 1;
inline constexpr int kFontComboPageLeft = 2;
inline constexpr int kFontComboPageRight = 3;
inline constexpr int kFontComboThumbPosition = 4;
inline constexpr int kFontComboThumbTrack = 5;
inline constexpr int kFontComboLeft = 6;
inline constexpr int kFontComboRight = 7;
inline constexpr int kFontComboEndScroll = 8;

class CFontComboDlg : public CMLDialog {
    DECLARE_DYNAMIC(CFontComboDlg)
public:
    explicit CFontComboDlg(CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;

    /// A move of the slider (kFontCombo* code, the thumb's position for the thumb codes).
    void OnSliderScroll(int nCode, int nPos);
    /// The percent edit changed.
    void OnPercentChanged();

    double m_dRatio = 0.1;  ///< the font height as a share of the card's height, 0..1
    double m_dDivisor = 1;  ///< the ratio is divided by it on OK
    std::string m_strFace = "Arial";
    std::string m_strSize = "10";
    bool m_bBold = false;
    bool m_bItalic = false;
    bool m_bUnderline = false;
    bool m_bVertical = false;
    bool m_bAllowVertical = false;                        ///< the caller offers "Vertical"
    std::function<void(const CFontComboDlg&)> m_fnApply;  ///< each change, for a preview
    CSliderCtrlEx m_slider;

    /// The percent text of a ratio ("25" for 0.25, "12.5" for 0.125).
    static std::string FormatPercent(double dRatio);

private:
    void Apply();
    void ReadStyle();
};
