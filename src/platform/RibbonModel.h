#pragma once
// The ribbon of the main window as plain data, and the host that shows it. The user
// interface layer builds the model (tabs, groups, controls with their captions, tooltips
// and icon files); a GUI back-end turns it into widgets and reports the user's actions
// back through the callbacks. Without a back-end there is no host and the model stays data.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CViewWindow;

enum class ERibbonControlKind { Button, Popup, DropDown, Label, CheckBox, GalleryCombo, FindBox, Static };

/// Button styles: automatic, caption only, icon and caption, large (icon above caption).
enum class ERibbonButtonStyle { Automatic = 0, CaptionOnly = 1, IconAndCaption = 3, Large = 4 };

struct SRibbonControl {
    int m_nId = 0;
    ERibbonControlKind m_kind = ERibbonControlKind::Button;
    ERibbonButtonStyle m_style = ERibbonButtonStyle::Automatic;
    int m_nWidth = 0;  ///< pixels; 0 lets the control size itself
    bool m_bVisible = true;
    bool m_bRightAligned = false;
    bool m_bChecked = false;
    bool m_bEnabled = true;  ///< from the command's state (undo without a step to undo is disabled)
    std::string m_strCaption;
    std::string m_strCaptionId;  ///< a text the caption is made from instead of the command table's
    std::string m_strDescription;
    std::string m_strTooltip;
    std::string m_strIconName;
    std::map<int, std::string> m_icons;  ///< pixel size -> PNG file
    std::vector<SRibbonControl> m_items;  ///< popup, drop-down and gallery contents
};

struct SRibbonGroup {
    int m_nId = 0;
    bool m_bVisible = true;
    std::vector<SRibbonControl> m_controls;
};

struct SRibbonTab {
    int m_nId = 0;
    std::string m_strCaption;
    bool m_bVisible = true;
    std::vector<SRibbonGroup> m_groups;
};

struct SRibbonModel {
    SRibbonControl m_systemButton;            ///< the file menu (its items)
    std::vector<SRibbonControl> m_tabRow;     ///< controls at the right end of the tab row
    std::vector<SRibbonTab> m_tabs;
    std::vector<SRibbonControl> m_quickAccess;
    int m_nFontSize = 12;
    bool m_bQuickAccessBelow = false;
    bool m_bMinimised = false;
};

/// What the user does in the ribbon and the status bar.
struct SRibbonCallbacks {
    std::function<void(int)> m_onCommand;                          ///< a command id was executed
    std::function<void(int nCode, int nPosition)> m_onZoomScroll;  ///< slider: scroll code, position
    std::function<void()> m_onZoomPaneClick;
    std::function<void(const std::string&)> m_onFindText;  ///< the find box's text changed
    std::function<void(int)> m_onFindResultChosen;         ///< index of the chosen find result
    /// The program is idle (a few times a second while the window is open): the frame brings
    /// the enabled and checked states of its commands up to date.
    std::function<void()> m_onIdle;
};

/// Slider scroll codes, as the zoom logic reads them.
enum ERibbonZoomScroll { ZoomLineUp = 0, ZoomLineDown = 1, ZoomPageUp = 2, ZoomPageDown = 3, ZoomThumbTrack = 5, ZoomTop = 6, ZoomBottom = 7 };

/// The main window's ribbon, status bar and document area as a GUI back-end shows them.
class IRibbonHost {
public:
    virtual ~IRibbonHost() = default;
    /// Builds the widgets of the model into the main window; false without a main window.
    virtual bool ShowRibbon(const SRibbonModel& model, SRibbonCallbacks callbacks) = 0;
    /// Re-applies captions, tooltips, icons and visibility of a model with the same structure.
    virtual void UpdateRibbon(const SRibbonModel& model) = 0;
    virtual void SelectTab(int nTabId) = 0;
    /// Enables and checks every control of the command (ribbon, file menu, quick-access bar)
    /// without rebuilding the ribbon.
    virtual void SetCommandState(int /*nId*/, bool /*bEnabled*/, bool /*bChecked*/) {}
    virtual void SetZoom(int nSliderPosition, const std::string& paneText) = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    /// The document area: a title and lines of text (the document's summary).
    virtual void SetDocumentArea(const std::string& title, const std::vector<std::string>& lines) = 0;
    /// Shows the window (a document's window) in the document area in place of the summary;
    /// null shows the summary again. The caller keeps the window alive while it is shown.
    virtual void SetDocumentWindow(CViewWindow* /*pWindow*/) {}
    virtual void SetFindResults(const std::vector<std::string>& captions) = 0;
    /// Shows a small menu at the zoom pane; answers the chosen entry's index, -1 when dismissed.
    virtual int TrackZoomMenu(const std::vector<std::string>& entries) = 0;
};

/// Installs the host; null returns to headless running.
void SetRibbonHost(std::shared_ptr<IRibbonHost> host);
/// The installed host, null when headless.
std::shared_ptr<IRibbonHost> GetRibbonHost();
