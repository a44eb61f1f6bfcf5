#pragma once
// The Qt form of the main window's ribbon: a row with the file menu, the category tabs,
// the find box and the options menu; one page of groups per category (large and small
// buttons, menus, galleries, check boxes), whose groups shrink step by step to the window's
// width (the steps chosen by the callbacks' rule); the quick-access bar; the status bar with the
// zoom pane and slider; and the document area. Built into the main window from the model,
// with the model's keyboard shortcuts bound in the main window.

#include <memory>

#include "platform/RibbonModel.h"

class CQtRibbonHost final : public IRibbonHost {
public:
    CQtRibbonHost();
    ~CQtRibbonHost() override;

    bool ShowRibbon(const SRibbonModel& model, SRibbonCallbacks callbacks) override;
    void UpdateRibbon(const SRibbonModel& model) override;
    void SelectTab(int nTabId) override;
    void SetCommandState(int nId, bool bEnabled, bool bChecked) override;
    void SetFaceCaption(int nId, const std::string& caption) override;
    void SetZoom(int nSliderPosition, const std::string& paneText) override;
    void SetStatusText(const std::string& text) override;
    void ShowStatusBar(bool bShow) override;
    void SetDocumentArea(const std::string& title, const std::vector<std::string>& lines) override;
    void SetDocumentWindow(CViewWindow* pWindow) override;
    void SetFindResults(const std::vector<std::string>& captions) override;
    void ShowStartScreen(const SStartScreenModel* pScreen) override;
    void SetLook(const SRibbonLook& look) override;
    int TrackZoomMenu(const std::vector<std::string>& entries) override;
    void FocusFindBox() override;
    std::string GetStandardKeyText(EStandardKey key) const override;

private:
    struct SImpl;
    std::unique_ptr<SImpl> m_pImpl;
};
