#pragma once
// The ribbon of the main window as plain data, and the host that shows it. The user
// interface layer builds the model (tabs, groups, controls with their captions, tooltips
// and icon files); a GUI back-end turns it into widgets and reports the user's actions
// back through the callbacks. Without a back-end there is no host and the model stays data.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CViewWindow;

enum class ERibbonControlKind { Button, Popup, DropDown, Label, CheckBox, GalleryCombo, FindBox, Static };

/// The desktop's standard keys of a command, as the GUI back-end knows them for its platform
/// (Open is Ctrl+O on most desktops). None: the command has no standard key.
enum class EStandardKey { None, Open, Save, SaveAs, Close, Quit, Undo, Redo, Find, Print, HelpContents };

/// A keyboard shortcut of a command: a key written in the portable form ("Ctrl+Shift+A",
/// "Num+/" for a key of the number pad) or one of the desktop's standard keys.
struct SRibbonAccelerator {
    int m_nId = 0;
    std::string m_strKeys;
    EStandardKey m_standardKey = EStandardKey::None;
};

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
    std::string m_strKeys;  ///< the keyboard shortcut as the user reads it, shown beside menu entries
    std::string m_strIconName;
    std::map<int, std::string> m_icons;  ///< pixel size -> PNG file
    std::vector<SRibbonControl> m_items;  ///< popup, drop-down and gallery contents
};

struct SRibbonGroup {
    int m_nId = 0;
    bool m_bVisible = true;
    std::string m_strCaptionId;  ///< the text of the group's name (its folded button's caption)
    std::string m_strCaption;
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
    std::vector<SRibbonAccelerator> m_accelerators;  ///< the main window's keyboard shortcuts
};

/// The look of the main window: the ribbon's colour scheme (692 blue, 693 black, 694 silver,
/// 695 aqua), the font size (12, 15 or 21), the skin, the card shadows and the layout direction.
struct SRibbonLook {
    int m_nColourScheme = 695;
    int m_nFontSize = 12;
    std::string m_strSkin = "office";
    bool m_bCardShadows = true;
    bool m_bRightToLeft = false;
};

/// One entry of the start screen: a tile, a recent file or a demo file.
struct SStartScreenEntry {
    std::string m_strCaption;
    std::string m_strSecondLine;  ///< shown smaller under the caption (a recent file's folder)
    std::string m_strPicture;     ///< picture file; empty: none
    bool m_bHeading = false;      ///< a group's heading: shown, never chosen
};

/// The start screen shown while no timetable is open: large tiles, the recent files and the
/// demo files that come with the installation.
struct SStartScreenModel {
    std::vector<SStartScreenEntry> m_tiles;
    std::vector<SStartScreenEntry> m_recent;
    std::vector<SStartScreenEntry> m_demos;
    std::string m_strRecentCaption;
    std::string m_strDemosCaption;
};

/// The start screen's lists, as the choice callback names them.
enum EStartScreenList { StartScreenTiles = 0, StartScreenRecent = 1, StartScreenDemos = 2 };

/// The sizes a ribbon group takes as the window narrows: large buttons (the icon above the
/// caption), small buttons (a small icon, the caption beside it), small icons alone (the caption
/// in the tooltip), and folded into one drop-down button that opens the group's commands.
enum class ERibbonGroupStep { Large = 0, Small = 1, IconOnly = 2, Folded = 3 };
constexpr int kRibbonGroupSteps = 4;
/// A group's width in pixels at each step (indexed by ERibbonGroupStep).
using RibbonGroupWidths = std::array<int, kRibbonGroupSteps>;

/// What the user does in the ribbon and the status bar.
struct SRibbonCallbacks {
    std::function<void(int)> m_onCommand;                          ///< a command id was executed
    std::function<void(int nCode, int nPosition)> m_onZoomScroll;  ///< slider: scroll code, position
    std::function<void()> m_onZoomPaneClick;
    std::function<void(const std::string&)> m_onFindText;  ///< the find box's text changed
    std::function<void(int)> m_onFindResultChosen;         ///< index of the chosen find result
    /// An entry of the start screen was chosen: its list (EStartScreenList) and its index.
    std::function<void(int nList, int nIndex)> m_onStartScreenChoice;
    /// The key of an accelerator was pressed (never while an edit field takes that key).
    std::function<void(int)> m_onAccelerator;
    /// The program is idle (a few times a second while the window is open): the frame brings
    /// the enabled and checked states of its commands up to date.
    std::function<void()> m_onIdle;
    /// The step of each group of a page for the page's room in pixels, from the groups' widths
    /// at every step (the ribbon layout's rule). Empty: every group stays large.
    std::function<std::vector<ERibbonGroupStep>(const std::vector<RibbonGroupWidths>&, int nRoom)> m_chooseGroupSteps;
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
    /// Shows a new caption on the controls of a face (a caption-only popup) without building
    /// the ribbon again (a command of the ribbon may be running from one of its menus).
    virtual void SetFaceCaption(int /*nId*/, const std::string& /*caption*/) {}
    virtual void SetZoom(int nSliderPosition, const std::string& paneText) = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    /// Shows or hides the status bar at the window's bottom (the document area takes its room).
    virtual void ShowStatusBar(bool /*bShow*/) {}
    /// The document area: a title and lines of text (the document's summary).
    virtual void SetDocumentArea(const std::string& title, const std::vector<std::string>& lines) = 0;
    /// Shows the window (a document's window) in the document area in place of the summary;
    /// null shows the summary again. The caller keeps the window alive while it is shown.
    virtual void SetDocumentWindow(CViewWindow* /*pWindow*/) {}
    virtual void SetFindResults(const std::vector<std::string>& captions) = 0;
    /// Paints the main window in the look's colour scheme and layout direction.
    virtual void SetLook(const SRibbonLook& /*look*/) {}
    /// Shows the start screen in the document area (null hides it again).
    virtual void ShowStartScreen(const SStartScreenModel* /*pScreen*/) {}
    /// Shows a small menu at the zoom pane; answers the chosen entry's index, -1 when dismissed.
    virtual int TrackZoomMenu(const std::vector<std::string>& entries) = 0;
    /// Puts the keyboard focus into the find box (with its text selected).
    virtual void FocusFindBox() {}
    /// The text of a standard key on this desktop ("Ctrl+O"); empty when the host has none.
    virtual std::string GetStandardKeyText(EStandardKey /*key*/) const { return {}; }
};

/// Installs the host; null returns to headless running.
void SetRibbonHost(std::shared_ptr<IRibbonHost> host);
/// The installed host, null when headless.
std::shared_ptr<IRibbonHost> GetRibbonHost();
