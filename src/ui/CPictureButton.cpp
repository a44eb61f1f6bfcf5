/*
 * Draws two kinds of picture controls on a dialog. CPictureButton paints a background, a scaled
 * picture, an optional overlay and captions, each layer over the one before.
 * CPictureButtonConstraint shows an importance value as an icon and opens a menu on a left press.
 * Its changes of value go through SetImportance, which keeps value, icon and width together, while
 * the settings command is passed on to the dialog. Both reach their control through the pointer
 * that Attach sets and do without it until then.
 */
#include "ui/CPictureButton.h"

#include "core/Importance.h"
#include "platform/CDC.h"
#include "platform/FileUtil.h"
#include "platform/Translate.h"
#include "ui/CMLDialog.h"
#include "ui/CPopupMenu.h"
#include "ui/HelpLinks.h"
#include "ui/SkinImage.h"

IMPLEMENT_DYNAMIC(CPictureButton, CObject)
IMPLEMENT_DYNAMIC(CPicture, CPictureButton)
IMPLEMENT_DYNAMIC(CPictureButtonConstraint, CObject)

// --- CPictureButton ------------------------------------------------------------------------------

CPictureButton::~CPictureButton() {
    // The control must not keep a pointer to a destroyed object; a different drawer set in the
    // meantime is left in place.
    if (m_pControl && m_pControl->GetOwnerDraw() == this) m_pControl->SetOwnerDraw(nullptr);
}

bool CPictureButton::Attach(CDialog* pDialog, int nId) {
    if (!pDialog || !pDialog->SubclassDlgItem(nId, this)) return false;
    m_pControl = pDialog->GetDlgItem(nId);
    return true;
}

void CPictureButton::Invalidate() {
    if (m_pControl) m_pControl->Invalidate();
}

void CPictureButton::SetPicture(const std::string& path, bool bRedraw) {
    m_strPicture = path;
    if (bRedraw) Invalidate();
}

void CPictureButton::SetPictureButton(const std::string& path) {
    // The repaint is requested here, so SetPicture is told not to request another.
    Invalidate();
    SetPicture(path, false);
}

void CPictureButton::DrawItem(CDC& dc, const CRect& client) {
    const CRect c = client;
    if (m_bColorMode) dc.FillSolidRect(c, m_crFill);
    // A transparent button fills nothing, so what is already on the surface shows behind the
    // picture.
    if (!m_bColorMode && !m_bTransparent) dc.FillSolidRect(c, m_bCustomBackground ? m_crBackground : kDialogBrushColour);

    const CPictureDrawResult drawn = DrawPictureFileInto(dc, m_strPicture, c, m_bFitPicture, m_bActualSize);

    // The overlay stands at a point of the main picture, scaled as the picture was.
    if (!m_strOverlayPicture.empty() && m_nOverlayX != 0 && m_nOverlayY != 0 && drawn.m_bDrawn &&
        drawn.m_pictureSize.cx > 0 && drawn.m_pictureSize.cy > 0) {
        // Drawn size against the picture's own size. The check above keeps the divisors from being
        // zero.
        const double sx = static_cast<double>(drawn.m_occupied.Width()) / drawn.m_pictureSize.cx;
        const double sy = static_cast<double>(drawn.m_occupied.Height()) / drawn.m_pictureSize.cy;
        // The anchor point is scaled with the main picture, but the anchor's distance from the
        // overlay's corner is not. With left 10, overlay x 40, anchor 8 and scale 0.5 this gives
        // 10 + 24 - 8 = 26.
        const int x =
            drawn.m_occupied.left + static_cast<int>((m_nOverlayX + m_nOverlayAnchorX) * sx) - m_nOverlayAnchorX;
        const int y =
            drawn.m_occupied.top + static_cast<int>((m_nOverlayY + m_nOverlayAnchorY) * sy) - m_nOverlayAnchorY;
        DrawPictureFileInto(dc, m_strOverlayPicture, CRect(x, y, 1000, 1000), false, true);
    }

    if (m_bShowCaptions && c.Height() > 0) {
        // The matching RestoreDC takes both fonts out of the device context before they are
        // destroyed at the end of the block.
        const int nSaved = dc.SaveDC();
        dc.SetBkMode(TRANSPARENT);
        CFont first;
        // Integer division gives 0 for a control lower than 5 pixels, so the font height is kept
        // at 1 or more.
        first.CreateFont(std::max(1, c.Height() / 5), FW_NORMAL, false, "");
        dc.SelectObject(&first);
        const std::string text1 = TranslateText("#1440");
        const CSize size1 = dc.GetTextExtent(text1);
        dc.SetTextColor(m_crCaption1);
        dc.TextOut(c.left + c.Width() / 2 - size1.cx / 2, c.top + c.Height() / 2 - size1.cy / 2, text1);
        CFont second;
        second.CreateFont(std::max(1, c.Height() / 7), FW_NORMAL, false, "");
        dc.SelectObject(&second);
        if (m_bShowSecondCaption) {
            const std::string text2 = TranslateText("#1441");
            const CSize size2 = dc.GetTextExtent(text2);
            dc.SetTextColor(m_crCaption2);
            dc.TextOut(c.right - c.Width() / 15 - size2.cx, c.bottom - c.Height() / 15 - size2.cy, text2);
        }
        dc.RestoreDC(nSaved);
    }
}

// With the mouse disabled the event is reported as handled and nothing is done; otherwise it is
// left unhandled.
bool CPicture::OnMouse(const CControlMouseEvent& /*event*/) { return !m_bMouseEnabled; }

// --- CPictureButtonConstraint ------------------------------------------------------------------------

std::string CPictureButtonConstraint::GetIconFileName(int nImportance) {
    // The three values with the plain icon are the ones UpdateWidth treats as narrow, so the two
    // lists have to agree. A value not listed gives an empty name.
    switch (nImportance) {
    case kImportanceNoMenu:
    case ImportanceDefault:
    case ImportanceNormal: return "configure.png";
    case ImportanceLow: return "configure_low_22.png";
    case ImportanceHigh: return "configure_high_22.png";
    case ImportanceStrict: return "configure_strict_22.png";
    case ImportanceOptimize: return "configure_optimize_22.png";
    case ImportanceAlternative:
    case ImportanceAlternative2: return "configure_alternative_22.png";
    case ImportanceDisabled: return "configure_disabled_22.png";
    default: return {};
    }
}

bool CPictureButtonConstraint::Attach(int nId, CMLDialog* pDialog, int nImportance, int nButtonId,
                                      const std::string& helpLink) {
    m_strHelpLink = helpLink;
    m_nButtonId = nButtonId;
    m_pDialog = pDialog;
    if (!pDialog || !pDialog->SubclassDlgItem(nId, this)) return false;
    m_pControl = pDialog->GetDlgItem(nId);
    // Has to come after m_pControl is set, because the width and the repaint need the control.
    SetImportance(nImportance);
    return true;
}

void CPictureButtonConstraint::SetImportance(int nValue) {
    m_nImportance = nValue;
    const std::string file = GetIconFileName(nValue);
    // Without an icon of its own the new value is kept, but the old icon and width stay.
    if (file.empty()) return;
    m_strIcon = (GetProgramDataFolder() / "skins" / "configure" / file).string();
    UpdateWidth();
    if (m_pControl) m_pControl->Invalidate();
}

void CPictureButtonConstraint::UpdateWidth() {
    if (!m_pControl) return;
    const bool bNarrow = m_nImportance == ImportanceNormal || m_nImportance == ImportanceDefault ||
                         m_nImportance == kImportanceNoMenu;
    const CRect r = m_pControl->GetWindowRect();
    // Only the right edge moves: 30 pixels wide for the plain icon, 50 for the others.
    m_pControl->MoveWindow(CRect(r.left, r.top, r.left + (bNarrow ? 30 : 50), r.bottom));
}

void CPictureButtonConstraint::ShowMenu(const CPoint& point) {
    CPopupMenu menu;
    menu.AddItem(kConstraintCmdSettings, "#1216", nullptr, false, "button");
    // With kImportanceNoMenu the importance cannot be changed from here; settings and, given a
    // link, help remain.
    if (m_nImportance != kImportanceNoMenu) {
        menu.AddSeparator();
        menu.AddItem(kConstraintCmdDefault, "#3944", nullptr, false, "button");
        menu.AddItem(kConstraintCmdDisable, "#3943", nullptr, false, "button");
        menu.AddSeparator();
        CPopupMenu* pLevels = menu.AddSubmenu("#3067");
        auto level = [&](int nValue, const std::string& text, const std::string& icon) {
            CPopupMenuItem* pItem = pLevels->AddItem(nValue, text, nullptr, false, "button");
            if (!icon.empty()) pItem->SetIcon(icon);
            // Marks the current level. Disabled and alternative values are not in this list, so
            // with them no level is marked.
            pItem->Check(nValue == m_nImportance);
        };
        level(ImportanceDefault, "#3721", "");
        level(ImportanceStrict, "#3073", "importance_strict");
        level(ImportanceHigh, "#3066", "importance_high");
        level(ImportanceNormal, "#3064", "importance_normal");
        level(ImportanceLow, GetImportanceText(ImportanceLow), GetImportanceIconName(ImportanceLow));
        level(ImportanceOptimize, GetImportanceText(ImportanceOptimize), GetImportanceIconName(ImportanceOptimize));
    }
    menu.AddSeparator();
    if (!m_strHelpLink.empty()) menu.AddItem(kConstraintCmdHelp, "#3945", nullptr, false, "button");

    CPoint screen = point;
    // The point is relative to the control: adding the control's corner makes it relative to the
    // dialog, and ClientToScreen then makes it a screen position.
    if (m_pControl) screen.Offset(m_pControl->GetWindowRect().left, m_pControl->GetWindowRect().top);
    if (m_pDialog) m_pDialog->ClientToScreen(screen);
    const CPopupMenuItem* pChosen = menu.Track(m_pDialog, screen.x, screen.y);
    if (!pChosen) return;   // dismissed: nothing changes
    const int nValue = pChosen->m_nValue;
    // Levels and commands share one number field. Checking which menu the item belongs to keeps a
    // main menu command from being taken for a level, whatever its number.
    if (pChosen->m_pMenu != &menu && nValue >= ImportanceDefault && nValue <= ImportanceOptimize) {
        SetImportance(nValue);
    } else if (nValue == kConstraintCmdSettings) {
        // The button id tells the dialog which of its constraint buttons was used.
        if (m_pDialog) m_pDialog->OnConstraintButtonCommand(m_nButtonId);
    } else if (nValue == kConstraintCmdHelp) {
        OpenHelpLink(m_strHelpLink);
    } else if (nValue == kConstraintCmdDefault) {
        SetImportance(ImportanceDefault);
    } else if (nValue == kConstraintCmdDisable) {
        SetImportance(ImportanceDisabled);
    }
    if (m_pControl) m_pControl->Invalidate();
}

void CPictureButtonConstraint::OnPaint(CDC& dc, const CRect& client) {
    dc.FillSolidRect(client, kDialogBrushColour);
    CPen pen(PS_SOLID, 1, RGB(172, 172, 172));
    CBrush hollow;
    // With a hollow brush Rectangle draws just the border and leaves the fill below it alone.
    hollow.CreateStockObject(NULL_BRUSH);
    const CPen* pOldPen = dc.SelectObject(&pen);
    const CBrush* pOldBrush = dc.SelectObject(&hollow);
    dc.Rectangle(client);
    // The old pen and brush go back in before the local ones are destroyed.
    dc.SelectObject(pOldPen);
    dc.SelectObject(pOldBrush);
    CRect icon = client;
    // Keeps the icon off the border: a client area 30 wide leaves 24 for it.
    icon.DeflateRect(3, 3);
    DrawPictureFileInto(dc, m_strIcon, icon, true, false);
}

bool CPictureButtonConstraint::OnMouse(const CControlMouseEvent& event) {
    // The menu opens on the press itself; other mouse events stay unhandled.
    if (event.m_kind != EMouseEvent::LButtonDown) return false;
    ShowMenu(event.m_point);
    return true;
}
