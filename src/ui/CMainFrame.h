#pragma once
// The main frame: the ribbon of the main window (built from the layout and the command
// table), the status bar's zoom controls and find box, and the document area. It talks to
// the window only through the platform's ribbon host, so it runs headless in tests.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/RibbonModel.h"
#include "ui/CCommandTable.h"
#include "ui/CFindResults.h"
#include "ui/CRibbonLayout.h"

class CRok;
class CViewWindow;

class CMainFrame {
public:
    /// resolveIcon: icon name -> skin image path without size and extension.
    CMainFrame(std::function<std::string(const std::string&)> resolveIcon, std::string vendorFolder);
    ~CMainFrame();

    CCommandTable& GetCommandTable() { return m_table; }
    CCommandIconLoader& GetIconLoader() { return m_icons; }

    /// Builds the ribbon of the mode and shows it through the host (when there is one).
    bool CreateRibbon(const SRibbonLayoutOptions& options, std::shared_ptr<IRibbonHost> host);
    /// Re-applies the command table after a language change; icons already loaded stay.
    void RefreshCommandTexts();
    /// After a skin or font-size change: every icon is read again.
    void SetFontSize(int nFontSize);

    /// The open document's school year and title; null closes the document area.
    void SetDocument(const CRok* pRok, const std::string& title);
    /// Shows the document's window in the document area (null: the summary again).
    void SetDocumentWindow(CViewWindow* pWindow);
    /// Selects the ribbon's first tab.
    void SelectFirstTab();

    /// A command from the ribbon, the file menu or the quick-access bar.
    void OnCommand(int nId);
    /// A command's keyboard shortcut: the command's own handler, as its ribbon control runs it;
    /// a command whose controls are all hidden, or that is not available yet, does nothing
    /// and says nothing. True when the command ran.
    bool OnAccelerator(int nId);
    /// Commands that the application handles first (answers true when it did).
    void SetCommandHandler(std::function<bool(int)> handler) { m_commandHandler = std::move(handler); }

    void OnZoomScroll(int nCode, int nPosition);
    void OnZoomPaneClick();
    int GetZoom() const { return m_nZoom; }
    void SetZoom(int nZoom);

    void OnFindText(const std::string& text);
    const CFindResults& GetFindResults() const { return m_find; }
    const CRokObjectBase* GetFindSelection() const { return m_pFindSelection; }

    const SRibbonModel& GetModel() const { return m_model; }
    bool IsRibbonExpanded() const { return !m_model.m_bMinimised; }

private:
    /// Runs the command; false when nothing handles it (not available yet).
    bool RunCommand(int nId);
    bool IsCommandShown(int nId) const;
    void UpdateZoomPanes();
    void PushModel();
    std::vector<const CRokObjectBase*> SearchableRecords() const;

    CCommandTable m_table;
    CCommandIconLoader m_icons;
    SRibbonLayoutOptions m_options;
    SRibbonModel m_model;
    std::shared_ptr<IRibbonHost> m_pHost;
    std::function<bool(int)> m_commandHandler;
    const CRok* m_pRok = nullptr;
    int m_nZoom = 100;
    CFindResults m_find;
    const CRokObjectBase* m_pFindSelection = nullptr;
};
