// CMainFrame: the look of the main window (colour scheme, font size, skin, card shadows,
// layout direction) as the ribbon shows it.

#include "ui/CMainFrame.h"

namespace {

/// Ticks every control of the id (a command may sit in several menus).
void LookTick(std::vector<SRibbonControl>& controls, int nId, bool bChecked) {
    for (SRibbonControl& control : controls) {
        if (control.m_nId == nId) control.m_bChecked = bChecked;
        LookTick(control.m_items, nId, bChecked);
    }
}

void LookTickModel(SRibbonModel& model, int nId, bool bChecked) {
    for (SRibbonTab& tab : model.m_tabs)
        for (SRibbonGroup& group : tab.m_groups) LookTick(group.m_controls, nId, bChecked);
    LookTick(model.m_systemButton.m_items, nId, bChecked);
    LookTick(model.m_tabRow, nId, bChecked);
    LookTick(model.m_quickAccess, nId, bChecked);
}

}  // namespace

void CMainFrame::ApplyLook(const SRibbonLook& look) {
    const bool bIconsAgain = look.m_nFontSize != m_look.m_nFontSize || look.m_strSkin != m_look.m_strSkin ||
                             look.m_nFontSize != m_model.m_nFontSize;
    m_look = look;
    for (int nId = 692; nId <= 695; ++nId) LookTickModel(m_model, nId, nId == look.m_nColourScheme);
    // 698 (18) is stored as 21 and is never ticked itself.
    LookTickModel(m_model, 696, look.m_nFontSize == 12);
    LookTickModel(m_model, 697, look.m_nFontSize == 15);
    LookTickModel(m_model, 699, look.m_nFontSize == 21);
    const std::pair<int, const char*> skins[] = {{2298, "standard"}, {2299, "line"}, {2358, "office"}, {2359, "color"}};
    for (const auto& [nId, name] : skins) LookTickModel(m_model, nId, look.m_strSkin == name);
    LookTickModel(m_model, 5210, look.m_bCardShadows);
    LookTickModel(m_model, 717, look.m_bRightToLeft);
    if (bIconsAgain) {
        FillDocumentGalleries();
        SetFontSize(look.m_nFontSize);  // reads every icon again and shows the model
    } else {
        PushModel();
    }
    if (m_pHost) m_pHost->SetLook(look);
}
