#pragma once
// The look dialog: the colours of the timetable window (background, panel, information card)
// and whether cards cast shadows. The caller hands in the current values and, on IDOK, keeps
// the edited ones; the defaults button sets the values at once (also when the dialog is then
// cancelled, the caller reads m_bDefaultsApplied). The grid and the card pane paint with the
// saved look (SLookColours::Current).

#include <memory>

#include "platform/Colour.h"
#include "ui/CMLDialog.h"

inline constexpr int IDD_APPLICATION_LOOK = 516;
inline constexpr int IDC_LOOK_BACK = 1747;
inline constexpr int IDC_LOOK_PANEL = 1748;
inline constexpr int IDC_LOOK_INFO_CARD = 1749;
inline constexpr int IDC_LOOK_BACK_SWATCH = 1757;  ///< 1757..1759: the colours shown
inline constexpr int IDC_LOOK_SHADOWS = 1173;
inline constexpr int IDC_LOOK_DEFAULTS = 1544;
inline constexpr int IDC_LOOK_THEME_FIRST = 1743;  ///< 1743..1746: themes 0..3 (hidden)

/// The look settings the dialog edits.
struct SLookColours {
    int m_nTheme = 0;
    COLORREF m_rgbBack = RGB(206, 206, 211);
    COLORREF m_rgbPanel = RGB(121, 121, 144);
    COLORREF m_rgbInfoCard = RGB(144, 144, 161);
    bool m_bCardShadows = true;
    /// Writes the colours and the shadow flag to the profile section "Settings" and makes
    /// them the look the views paint with.
    void Save() const;
    /// The look the views paint with: read from the profile on first use, then kept until
    /// the next Save or Reload.
    static const SLookColours& Current();
    /// Makes this the look the views paint with, without saving it.
    void MakeCurrent() const;
    /// Reads the look from the profile again (after its entries were written directly).
    static void Reload();
};

class CApplicationLookDlg : public CMLDialog {
    DECLARE_DYNAMIC(CApplicationLookDlg)
public:
    explicit CApplicationLookDlg(SLookColours& look, CWnd* pParent = nullptr);
    ~CApplicationLookDlg() override;
    bool OnInitDialog() override;
    void OnOK() override;

    /// The defaults button was pressed: the look holds the defaults whatever the answer.
    bool m_bDefaultsApplied = false;

private:
    void OnPick(int nIndex);
    void OnDefaults();
    void ShowValues();

    SLookColours& m_look;
    COLORREF m_colours[3];  ///< the edited colours: background, panel, information card
    struct SSwatch;
    std::unique_ptr<SSwatch> m_swatches[3];
};
