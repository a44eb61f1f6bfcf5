/*
 * Runs the main window's ribbon, status bar, zoom and find box on top of a model that is kept here
 * and mirrored to an optional host. CreateRibbon builds the model and hands the host its
 * callbacks; commands, keys, zoom and searches come back through these. A command goes to the
 * installed handler first and then to the built-in cases, after which the command states are
 * refreshed. Methods update the model and members before telling the host, so the state can be
 * queried without one. The document and its records are held as plain pointers, so SetDocument
 * must be called when the document changes.
 */
#include "ui/CMainFrame.h"

#include "core/CFastObList.h"
#include "model/CRok.h"
#include "model/CRokObjectBase.h"
#include "model/RokTypes.h"
#include "platform/MainWindowHost.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "ui/ZoomControl.h"

CMainFrame::CMainFrame(std::function<std::string(const std::string&)> resolveIcon, std::string vendorFolder)
    : m_icons(std::move(resolveIcon), std::move(vendorFolder)) {}

CMainFrame::~CMainFrame() = default;

bool CMainFrame::CreateRibbon(const SRibbonLayoutOptions& options, std::shared_ptr<IRibbonHost> host) {
    m_options = options;
    m_pHost = std::move(host);
    // Set before the model is built, because the build and the texts applied after it both read
    // the table. The namer holds a plain pointer, which is good for as long as m_pHost keeps the
    // host.
    if (m_pHost)
        m_table.SetStandardKeyNamer(
            [pHost = m_pHost.get()](EStandardKey key) { return pHost->GetStandardKeyText(key); });
    m_model = CRibbonLayout::Build(options, m_table);
    m_model.m_accelerators = m_table.GetAccelerators();
    CRibbonLayout::ApplyCommandTable(m_model, m_table, m_icons);
    // Without a host the model is complete at this point, and that counts as success.
    if (!m_pHost) return true;
    SRibbonCallbacks callbacks;
    callbacks.m_onCommand = [this](int nId) { OnCommand(nId); };
    callbacks.m_onAccelerator = [this](int nId) { OnAccelerator(nId); };
    callbacks.m_onZoomScroll = [this](int nCode, int nPosition) { OnZoomScroll(nCode, nPosition); };
    callbacks.m_onZoomPaneClick = [this] { OnZoomPaneClick(); };
    callbacks.m_onFindText = [this](const std::string& text) { OnFindText(text); };
    callbacks.m_onStartScreenChoice = [this](int nList, int nIndex) { OnStartScreenChoice(nList, nIndex); };
    callbacks.m_onIdle = [this] { UpdateCommandStates(); };
    callbacks.m_chooseGroupSteps = &CRibbonLayout::ChooseGroupSteps;
    callbacks.m_onFindResultChosen = [this](int nIndex) {
        const auto& items = m_find.GetItems();
        // The index counts in the current find results. One out of range, or an item without a
        // record, is ignored.
        if (nIndex >= 0 && nIndex < static_cast<int>(items.size()) && items[nIndex].m_pRecord)
            SetPaneText(kStatusMessagePane, items[nIndex].m_strCaption);
    };
    if (!m_pHost->ShowRibbon(m_model, callbacks)) return false;
    // Replays to the new host what was set before it existed: zoom, message, a hidden status bar
    // and the document. SetDocument gets the pointer already held, so it does not clear the
    // message pane.
    UpdateZoomPanes();
    m_pHost->SetStatusText(GetPaneText(kStatusMessagePane));
    if (!m_bStatusBarShown) m_pHost->ShowStatusBar(false);
    SetDocument(m_pRok, {});
    return true;
}

void CMainFrame::PushModel() {
    if (m_pHost) m_pHost->UpdateRibbon(m_model);
}

void CMainFrame::RefreshCommandTexts() {
    CRibbonLayout::ApplyCommandTable(m_model, m_table, m_icons);
    PushModel();
    UpdateZoomPanes();
    if (m_bStartScreen) UpdateRibbonForDocument(true);  // its texts in the new language
}

// The size goes into the options as well as into the current model. The icons are reset before
// RefreshCommandTexts, which passes them to ApplyCommandTable again.
void CMainFrame::SetFontSize(int nFontSize) {
    m_options.m_nFontSize = nFontSize;
    m_model.m_nFontSize = nFontSize;
    m_icons.Reset();
    RefreshCommandTexts();
}

void CMainFrame::SetDocument(const CRok* pRok, const std::string& title) {
    // The print tab belongs to the document it was shown for.
    if (pRok != m_pRok && IsPrintTabShown()) UpdatePrintTab(false, {});
    // The message pane spoke of the document shown before.
    if (pRok != m_pRok) SetPaneText(kStatusMessagePane, {});
    // Assigned only after the comparisons above, which need the previous document.
    m_pRok = pRok;
    // Results and selection point at records of the document they were found in, so they are
    // dropped on each call, even for the same document.
    m_find = CFindResults();
    m_pFindSelection = nullptr;
    if (SRibbonControl* pFind = CRibbonLayout::FindControl(m_model, 42704)) pFind->m_bVisible = pRok != nullptr;
    FillDocumentGalleries();
    PushModel();
    UpdateRibbonForDocument(pRok == nullptr);
    if (!m_pHost) return;
    if (!pRok) {
        m_pHost->SetDocumentArea({}, {});
        return;
    }
    std::vector<std::string> lines;
    const std::pair<int, const char*> kinds[] = {{RokTableClasses, "#1026"}, {RokTableTeachers, "#1038"},
                                                 {RokTableSubjects, "#1021"}, {RokTableClassrooms, "#1085"},
                                                 {RokTableStudents, "#4391"}, {RokTableLessons, "#1032"}};
    // Each table gives one line, its name and its count, such as the text of #1026 followed by ":
    // 12". A table without a list is left out.
    for (const auto& [nTable, textId] : kinds)
        if (const CFastObList* pList = pRok->GetListByType(nTable))
            lines.push_back(FinishCommandText(textId) + ": " + std::to_string(pList->GetCount()));
    m_pHost->SetDocumentArea(title, lines);
}

void CMainFrame::SetDocumentWindow(CViewWindow* pWindow) {
    if (m_pHost) m_pHost->SetDocumentWindow(pWindow);
}

void CMainFrame::SelectFirstTab() {
    if (m_pHost && !m_model.m_tabs.empty()) m_pHost->SelectTab(m_model.m_tabs.front().m_nId);
}

namespace {

// Visits a control before its sub-items, down through nested menus.
template <typename Fn>
void MainFrameForEachControl(std::vector<SRibbonControl>& controls, const Fn& fn) {
    for (SRibbonControl& control : controls) {
        fn(control);
        MainFrameForEachControl(control.m_items, fn);
    }
}

// Covers tabs, tab row, system menu and quick access bar. The system button itself is not passed
// to fn, only its items.
template <typename Fn>
void MainFrameForEachControl(SRibbonModel& model, const Fn& fn) {
    for (SRibbonTab& tab : model.m_tabs)
        for (SRibbonGroup& group : tab.m_groups) MainFrameForEachControl(group.m_controls, fn);
    MainFrameForEachControl(model.m_tabRow, fn);
    MainFrameForEachControl(model.m_systemButton.m_items, fn);
    MainFrameForEachControl(model.m_quickAccess, fn);
}

}  // namespace

void CMainFrame::UpdateCommandStates() {
    if (m_dateFaceSource) {
        // Only the captions change: the ribbon is not built again (this runs while the program
        // is idle, also in a dialog opened from one of the ribbon's menus).
        const std::string face = m_dateFaceSource();
        // The host hears of a caption only when it differs from the one in the model, so an idle
        // pass without a change sends nothing.
        for (int nId : {5241, 5245}) {
            bool bChanged = false;
            MainFrameForEachControl(m_model, [&](SRibbonControl& control) {
                if (control.m_nId != nId || control.m_kind != ERibbonControlKind::Popup || control.m_strCaption == face)
                    return;
                control.m_strCaption = face;
                bChanged = true;
            });
            if (bChanged && m_pHost) m_pHost->SetFaceCaption(nId, face);
        }
    }
    if (!m_stateProvider) return;
    // One command can sit in several places of the ribbon. Keyed by id, its change is sent to the
    // host once, after all its controls in the model have been updated.
    std::map<int, SCommandUiState> changed;
    MainFrameForEachControl(m_model, [&](SRibbonControl& control) {
        if (control.m_nId <= 0 || control.m_kind == ERibbonControlKind::Label) return;
        SCommandUiState state;
        // Passed in with the present check mark, so a provider that sets only the enabled flag
        // leaves the mark as it is.
        state.m_bChecked = control.m_bChecked;
        if (!m_stateProvider(control.m_nId, state)) return;
        // The first answer for an id is recorded even when it equals the control's values; later
        // ones only when they differ. Without the count test, GetCommandState would miss commands
        // that never changed.
        if (control.m_bEnabled == state.m_bEnabled && control.m_bChecked == state.m_bChecked &&
            m_states.count(control.m_nId))
            return;
        control.m_bEnabled = state.m_bEnabled;
        control.m_bChecked = state.m_bChecked;
        changed[control.m_nId] = state;
    });
    for (const auto& [nId, state] : changed) {
        m_states[nId] = state;
        if (m_pHost) m_pHost->SetCommandState(nId, state.m_bEnabled, state.m_bChecked);
    }
}

SCommandUiState CMainFrame::GetCommandState(int nId) const {
    // The status bar command is answered from the window's own flag; the others give the state
    // last recorded, or a default one when none was.
    if (nId == kStatusBarCommand) return SCommandUiState{true, m_bStatusBarShown};
    const auto it = m_states.find(nId);
    return it == m_states.end() ? SCommandUiState() : it->second;
}

void CMainFrame::SetRecentFiles(const std::vector<std::string>& paths) {
    std::vector<SRibbonControl> items;
    for (std::size_t i = 0; i < paths.size() && kFirstRecentFileCommand + static_cast<int>(i) <= kLastRecentFileCommand;
         ++i) {
        // An empty path is skipped but still uses up its number. With "a", "" and "c" the menu
        // shows 1 and 3, so a command id less kFirstRecentFileCommand is still the position in
        // paths.
        if (paths[i].empty()) continue;
        SRibbonControl item;
        item.m_nId = kFirstRecentFileCommand + static_cast<int>(i);
        // "&1 path": the number is the item's key in the menu; "&" in the path stays text.
        std::string path;
        for (char c : paths[i]) path += c == '&' ? std::string("&&") : std::string(1, c);
        item.m_strCaption = "&" + std::to_string(i + 1) + " " + path;
        item.m_strTooltip = paths[i];
        items.push_back(std::move(item));
    }
    bool bFound = false;
    for (SRibbonControl& control : m_model.m_systemButton.m_items)
        if (control.m_nId == kRecentFileListId) {
            control.m_items = items;
            bFound = true;
        }
    // The paths are kept only as menu items of the model, so a call made while the model has no
    // recent file list leaves nothing behind.
    if (!bFound) return;
    PushModel();
}

bool CMainFrame::OnCommand(int nId) {
    if (RunCommand(nId)) {
        UpdateCommandStates();
        return true;
    }
    const std::string caption = m_table.GetCommandInfo(nId).m_strCaption;
    std::string text = TranslateText("#4390");
    if (!caption.empty() && caption != "???") text = caption + ": " + text;
    tyvBox(text, "", MB_OK | MB_ICONINFORMATION);
    return false;
}

// A command found in no control counts as shown, so a key without a ribbon control still works.
// With several controls, one visible one is enough; only the control's own flag is looked at, not
// that of its parents.
bool CMainFrame::IsCommandShown(int nId) const {
    bool bAny = false;
    bool bShown = false;
    // A lambda cannot refer to itself by name, so it is passed to itself as the first argument to
    // recurse into sub-items.
    const auto visit = [&](const auto& self, const std::vector<SRibbonControl>& controls) -> void {
        for (const SRibbonControl& control : controls) {
            if (control.m_nId == nId) {
                bAny = true;
                bShown = bShown || control.m_bVisible;
            }
            self(self, control.m_items);
        }
    };
    visit(visit, m_model.m_systemButton.m_items);
    visit(visit, m_model.m_tabRow);
    visit(visit, m_model.m_quickAccess);
    for (const SRibbonTab& tab : m_model.m_tabs)
        for (const SRibbonGroup& group : tab.m_groups) visit(visit, group.m_controls);
    return !bAny || bShown;
}

bool CMainFrame::OnAccelerator(int nId) {
    // A command the window does not show (the find box without a school) is out of reach.
    if (!IsCommandShown(nId)) return false;
    if (nId == 42704) {
        if (m_pHost) m_pHost->FocusFindBox();
        return true;
    }
    // A key runs only what its control would: nothing while the command is disabled. The state
    // is asked now, not read from the last idle update, which may predate the last change.
    if (m_stateProvider) {
        SCommandUiState state;
        // A command the provider does not know is not held back here.
        if (m_stateProvider(nId, state) && !state.m_bEnabled) return false;
    }
    // Unlike OnCommand, a key that nothing handles ends without a message box.
    if (!RunCommand(nId)) return false;
    UpdateCommandStates();
    return true;
}

bool CMainFrame::RunCommand(int nId) {
    // The handler comes first, so by returning true it can replace any built-in case below.
    if (m_commandHandler && m_commandHandler(nId)) return true;
    switch (nId) {
        case 1997:
            if (m_pHost && !m_model.m_tabs.empty()) m_pHost->SelectTab(m_model.m_tabs.front().m_nId);
            return true;
        case 42498:
            m_model.m_bMinimised = !m_model.m_bMinimised;
            // The check mark is the opposite of the flag: checked means the ribbon is not
            // minimised.
            if (SRibbonControl* p = CRibbonLayout::FindControl(m_model, 42498)) p->m_bChecked = !m_model.m_bMinimised;
            PushModel();
            return true;
        case 42495:
            m_model.m_bQuickAccessBelow = !m_model.m_bQuickAccessBelow;
            if (SRibbonControl* p = CRibbonLayout::FindControl(m_model, 42495)) p->m_bChecked = m_model.m_bQuickAccessBelow;
            PushModel();
            return true;
        case 38980: SetZoom(100); return true;
        case 38981: SetZoom(50); return true;
        case 38982: SetZoom(200); return true;
        case 38984: SetZoom(-1); return true;
        case 38991: SetZoom(ZoomKeyStep(m_nZoom, true)); return true;
        case 38992: SetZoom(ZoomKeyStep(m_nZoom, false)); return true;
        case kStatusBarCommand: ShowStatusBar(!m_bStatusBarShown); return true;
        case 57665:
            if (auto pWindow = GetMainWindowHost()) pWindow->CloseMainWindow();
            return true;
        default: break;
    }
    return false;
}

// The new zoom is stored and shown before the handler runs, so a handler that asks this window
// sees the new value.
void CMainFrame::SetZoom(int nZoom) {
    ShowZoom(nZoom);
    if (m_zoomHandler) m_zoomHandler(nZoom);
}

// Shows a zoom without calling the zoom handler, so the code behind that handler can use it
// without being called back.
void CMainFrame::ShowZoom(int nZoom) {
    m_nZoom = nZoom;
    UpdateZoomPanes();
}

void CMainFrame::UpdateZoomPanes() {
    const std::string text = ZoomPaneText(m_nZoom);
    for (SStatusPane& pane : m_statusPanes)
        if (pane.m_nId == kStatusZoomPane) pane.m_strText = text;
    if (m_pHost) m_pHost->SetZoom(ZoomSliderPosition(m_nZoom), text);
}

// Returns false for an unknown pane. The text is stored for each known pane, but only the message
// and zoom panes are passed on to the host. For the zoom pane the slider still follows m_nZoom,
// whatever the text says.
bool CMainFrame::SetPaneText(int nPaneId, const std::string& text) {
    for (SStatusPane& pane : m_statusPanes) {
        if (pane.m_nId != nPaneId) continue;
        pane.m_strText = text;
        if (!m_pHost) return true;
        if (nPaneId == kStatusMessagePane) m_pHost->SetStatusText(text);
        if (nPaneId == kStatusZoomPane) m_pHost->SetZoom(ZoomSliderPosition(m_nZoom), text);
        return true;
    }
    return false;
}

std::string CMainFrame::GetPaneText(int nPaneId) const {
    for (const SStatusPane& pane : m_statusPanes)
        if (pane.m_nId == nPaneId) return pane.m_strText;
    return {};
}

std::vector<int> CMainFrame::GetPaneIds() const {
    std::vector<int> ids;
    for (const SStatusPane& pane : m_statusPanes) ids.push_back(pane.m_nId);
    return ids;
}

void CMainFrame::ShowStatusBar(bool bShow) {
    m_bStatusBarShown = bShow;
    if (SRibbonControl* p = CRibbonLayout::FindControl(m_model, kStatusBarCommand)) p->m_bChecked = bShow;
    // Recorded at once along with the flag and the check mark, so the three agree without waiting
    // for the next idle update.
    m_states[kStatusBarCommand] = SCommandUiState{true, bShow};
    if (!m_pHost) return;
    m_pHost->ShowStatusBar(bShow);
    m_pHost->SetCommandState(kStatusBarCommand, true, bShow);
}

void CMainFrame::OnZoomScroll(int nCode, int nPosition) {
    const int nZoom = ApplyZoomScroll(nCode, m_nZoom, nPosition);
    // A scroll that ends on the same zoom does not call the zoom handler.
    if (nZoom != m_nZoom) SetZoom(nZoom);
}

void CMainFrame::OnZoomPaneClick() {
    if (!m_pHost) {
        SetZoom(100);
        return;
    }
    // The zoom changes only with a choice: a menu closed without one keeps it.
    const int nChoice = m_pHost->TrackZoomMenu({TranslateText("#4392"), "100%"});
    if (nChoice == 0) SetZoom(-1);
    if (nChoice == 1) SetZoom(100);
}

// The tables are walked in a fixed order, which is the order the search receives the records in.
// Entries that are not CRokObjectBase are passed over. The pointers belong to the document and
// must not outlive it.
std::vector<const CRokObjectBase*> CMainFrame::SearchableRecords() const {
    std::vector<const CRokObjectBase*> records;
    if (!m_pRok) return records;
    for (int nTable : {RokTableSubjects, RokTableTeachers, RokTableClasses, RokTableClassrooms, RokTableStudents,
                       RokTableLessons})
        if (const CFastObList* pList = m_pRok->GetListByType(nTable))
            for (int i = 0; i < pList->GetCount(); ++i)
                if (const auto* pRecord = dynamic_cast<const CRokObjectBase*>(pList->GetAt(i))) records.push_back(pRecord);
    return records;
}

void CMainFrame::OnFindText(const std::string& text) {
    m_pFindSelection = m_find.Update(text, SearchableRecords());
    // The handler is also called with null when nothing is selected, so it can drop an earlier
    // selection.
    if (m_findHandler) m_findHandler(m_pFindSelection);
    if (!m_pHost) return;
    std::vector<std::string> captions;
    // One caption for each item, in the same order, because the host later reports a choice by its
    // index in this list.
    for (const SFindResultItem& item : m_find.GetItems()) captions.push_back(item.m_strCaption);
    m_pHost->SetFindResults(captions);
    SetPaneText(kStatusMessagePane, m_pFindSelection ? CFindResults::Caption(*m_pFindSelection) : std::string());
}
