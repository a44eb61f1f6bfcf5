// CPuxApp: the look commands of the main window. The design settings (ribbon colour, font
// size, skin, forced right to left) are kept in the profile at once; the card shadows with
// the view colours in "Settings".

#include "app/CPuxApp.h"
#include "document/CPuxDoc.h"
#include "platform/CProfile.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "ui/CApplicationLookDlg.h"
#include "ui/CMainFrame.h"
#include "ui/DialogServices.h"
#include "views/CTriedyView.h"

namespace {

/// Every open timetable repaints with the look just chosen.
void RepaintLookViews(const CPuxApp& app) {
    for (CPuxDoc* pDoc : app.GetOpenDocuments()) pDoc->UpdateAllViews(0);
}

/// The open timetables' grids take the text size (header, row height, the card pane's tabs
/// after them) as soon as it is chosen, not only the windows opened afterwards.
void ApplyDisplaySizeToViews(const CPuxApp& app, int nSize) {
    for (CPuxDoc* pDoc : app.GetOpenDocuments()) {
        for (IPuxDocView* pView : pDoc->GetViews())
            if (auto* pGrid = dynamic_cast<CTriedyView*>(pView); pGrid && pGrid->GetDisplaySize() != nSize)
                pGrid->SetDisplaySize(nSize);
        pDoc->UpdateAllViews(0);
    }
}

}  // namespace

void CPuxApp::ApplyLookToFrame() {
    if (!m_pMainFrame) return;
    SRibbonLook look;
    look.m_nColourScheme = NormaliseRibbonColour(m_design.m_nRibbonColour);
    look.m_nFontSize = NormaliseFontSize(m_design.m_nFontSize);
    look.m_strSkin = m_design.m_strSkinName;
    look.m_bCardShadows = m_pColours ? m_pColours->m_nCardShadows != 0 : ReadViewColours().m_nCardShadows != 0;
    look.m_bRightToLeft = IsRightToLeft();
    m_pMainFrame->ApplyLook(look);
}

bool CPuxApp::OnLookCommand(int nId) {
    switch (nId) {
    case 692:
    case 693:
    case 694:
    case 695: m_design.m_nRibbonColour = nId; break;
    case 696: m_design.m_nFontSize = 12; break;
    case 697: m_design.m_nFontSize = 15; break;
    case 698:  // 18 is stored as 21
    case 699: m_design.m_nFontSize = 21; break;
    case 2298: SetSkinName("standard"); break;
    case 2299: SetSkinName("line"); break;
    case 2358: SetSkinName("office"); break;
    case 2359: SetSkinName("color"); break;
    case 717:
        // A toggle of the layout the window has now, whatever the language's default.
        m_design.m_nForceRtl = IsRightToLeft() ? 0 : 1;
        RefreshKitServices();
        SaveDesignSettings();
        ApplyLookToFrame();
        RepaintLookViews(*this);  // the timetable views take the new direction
        return true;
    case 5210: {
        if (!m_pColours) m_pColours = std::make_unique<ViewColours>(ReadViewColours());
        m_pColours->m_nCardShadows = m_pColours->m_nCardShadows ? 0 : 1;
        WriteProfileInt("Settings", "CardShadows", m_pColours->m_nCardShadows);
        SLookColours::Reload();
        RepaintLookViews(*this);
        break;
    }
    case 45775: {
        // The colours of the timetable window and the card shadows.
        if (!m_pColours) m_pColours = std::make_unique<ViewColours>(ReadViewColours());
        SLookColours look;
        look.m_nTheme = m_pColours->m_nTheme;
        look.m_rgbBack = m_pColours->m_rgbBackground;
        look.m_rgbPanel = m_pColours->m_rgbPanel;
        look.m_rgbInfoCard = m_pColours->m_rgbInfoCard;
        look.m_bCardShadows = m_pColours->m_nCardShadows != 0;
        CApplicationLookDlg dlg(look);
        if (dlg.DoModal() != IDOK && !dlg.m_bDefaultsApplied) return true;
        m_pColours->m_nTheme = look.m_nTheme;
        m_pColours->m_rgbBackground = look.m_rgbBack;
        m_pColours->m_rgbPanel = look.m_rgbPanel;
        m_pColours->m_rgbInfoCard = look.m_rgbInfoCard;
        m_pColours->m_nCardShadows = look.m_bCardShadows ? 1 : 0;
        look.MakeCurrent();  // saved on OK; the defaults stay unsaved after a cancel
        ApplyLookToFrame();
        RepaintLookViews(*this);
        return true;
    }
    case 5211: {
        // The look as it was first installed.
        const ViewColours defaults;
        if (!m_pColours) m_pColours = std::make_unique<ViewColours>(defaults);
        m_pColours->m_rgbBackground = defaults.m_rgbBackground;
        m_pColours->m_rgbPanel = defaults.m_rgbPanel;
        m_pColours->m_rgbInfoCard = defaults.m_rgbInfoCard;
        m_pColours->m_rgbHighlight = defaults.m_rgbHighlight;
        m_pColours->m_nCardShadows = 1;
        WriteProfileInt("Settings", "m_PuxvrhBackColor", static_cast<int>(m_pColours->m_rgbBackground));
        WriteProfileInt("Settings", "m_PuxvrhPanelColor", static_cast<int>(m_pColours->m_rgbPanel));
        WriteProfileInt("Settings", "m_PuxvrhInfoCardColor", static_cast<int>(m_pColours->m_rgbInfoCard));
        WriteProfileInt("Settings", "CardShadows", 1);
        SLookColours::Reload();
        m_design.m_nRibbonColour = 695;
        m_design.m_nFontSize = 12;
        SetDisplayFontSize(12);
        SaveDesignSettings();
        ApplyLookToFrame();
        ApplyDisplaySizeToViews(*this, 12);
        tyvBox(TranslateText("#4337"), "", MB_OK | MB_ICONINFORMATION);
        return true;
    }
    default: return false;
    }
    m_design.m_nFontSize = NormaliseFontSize(m_design.m_nFontSize);
    SetDisplayFontSize(m_design.m_nFontSize);
    SaveDesignSettings();
    ApplyLookToFrame();
    if (nId >= 696 && nId <= 699) ApplyDisplaySizeToViews(*this, m_design.m_nFontSize);
    return true;
}
