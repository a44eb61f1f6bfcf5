#pragma once
// Buttons that show pictures in dialogs.
//
// - CPictureButton paints a picture file instead of a caption, optionally a second
//   picture laid over it at a point of the first and two caption texts.
// - CPicture is the same used as a picture display: it ignores the mouse unless told.
// - CPictureButtonConstraint is the small button beside a constraint setting that
//   shows the constraint's importance as an icon and offers the importance levels,
//   the settings command and help in a popup menu.
//
// Pictures are drawn through the installed picture renderer (ui/SkinImage.h).

#include <string>

#include "platform/Colour.h"
#include "platform/DialogModel.h"
#include "platform/Geometry.h"

class CDC;
class CMLDialog;

class CPictureButton : public CObject, public IOwnerDrawControl {
    DECLARE_DYNAMIC(CPictureButton)
public:
    CPictureButton() = default;
    ~CPictureButton() override;
    CPictureButton(const CPictureButton&) = delete;
    CPictureButton& operator=(const CPictureButton&) = delete;

    std::string m_strPicture;             ///< full path of the picture file
    bool m_bActualSize = true;            ///< drawn at its own size from the top-left corner
    bool m_bFitPicture = false;           ///< scaled into the client area, centred (wins over m_bActualSize)
    COLORREF m_crFill = RGB(255, 255, 255);  ///< fill of colour mode
    bool m_bMouseEnabled = false;         ///< CPicture passes the mouse on only when set
    COLORREF m_crCaption1 = RGB(0, 0, 0);
    COLORREF m_crCaption2 = RGB(0, 0, 0);
    bool m_bShowCaptions = false;
    bool m_bShowSecondCaption = true;
    bool m_bColorMode = false;            ///< fill with m_crFill before the picture
    COLORREF m_crBackground = RGB(255, 255, 255);
    bool m_bCustomBackground = false;
    bool m_bTransparent = false;          ///< no background fill
    int m_nOverlayX = 0;                  ///< overlay position in pixels of the picture; 0 disables
    int m_nOverlayY = 0;
    /// The overlay's own point that stands at the overlay position's scaled place (a marker's
    /// tip): the overlay keeps its size when the picture is fitted, so only this point follows
    /// the scale. 0, 0: the overlay's top left corner.
    int m_nOverlayAnchorX = 0;
    int m_nOverlayAnchorY = 0;
    std::string m_strOverlayPicture;

    /// Takes over the dialog's control; false when it is missing.
    bool Attach(CDialog* pDialog, int nId);
    CDialogControl* GetControl() const { return m_pControl; }
    /// Stores the path; with bRedraw the button is painted again.
    void SetPicture(const std::string& path, bool bRedraw = true);
    /// The picture-button style, then SetPicture without redrawing.
    void SetPictureButton(const std::string& path);
    /// Draws the button into the client rectangle.
    void DrawItem(CDC& dc, const CRect& client);

    void OnPaint(CDC& dc, const CRect& client) override { DrawItem(dc, client); }

protected:
    void Invalidate();
    CDialogControl* m_pControl = nullptr;
};

/// A picture display: a picture button that ignores the mouse unless m_bMouseEnabled.
class CPicture : public CPictureButton {
    DECLARE_DYNAMIC(CPicture)
public:
    void SetPictureFile(const std::string& path) { SetPictureButton(path); }
    /// Dropped (answered as handled) unless the mouse is enabled.
    bool OnMouse(const CControlMouseEvent& event) override;
};

/// Commands of the importance menu.
inline constexpr int kConstraintCmdSettings = 494;
inline constexpr int kConstraintCmdHelp = 495;
inline constexpr int kConstraintCmdDefault = 500;
inline constexpr int kConstraintCmdDisable = 501;
/// The importance value of a button that offers only the settings command.
inline constexpr int kImportanceNoMenu = -99;

class CPictureButtonConstraint : public CObject, public IOwnerDrawControl {
    DECLARE_DYNAMIC(CPictureButtonConstraint)
public:
    int m_nImportance = kImportanceNoMenu;
    CMLDialog* m_pDialog = nullptr;    ///< gets the settings command
    int m_nButtonId = 0;               ///< handed to the dialog with that command
    std::string m_strHelpLink;         ///< offered in the menu; empty for none
    std::string m_strIcon;             ///< path of the icon shown

    /// Takes over the dialog's control and shows the importance.
    bool Attach(int nId, CMLDialog* pDialog, int nImportance, int nButtonId, const std::string& helpLink);
    /// Shows the importance's icon; a value without an icon changes nothing but the value.
    void SetImportance(int nValue);
    /// The button keeps its place and height; 30 pixels wide for 1, -1 and -99, else 50.
    void UpdateWidth();
    /// The icon file name of an importance ("configure_high_22.png"), empty when it has none.
    static std::string GetIconFileName(int nImportance);

    /// Builds the menu, shows it at the point (client coordinates) and carries out the choice.
    void ShowMenu(const CPoint& point);

    void OnPaint(CDC& dc, const CRect& client) override;
    bool OnMouse(const CControlMouseEvent& event) override;

private:
    CDialogControl* m_pControl = nullptr;
};
