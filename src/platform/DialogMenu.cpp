/*
 * Builds popup menus as trees of entries and turns a popup request into a command id.
 * TrackPopupMenu records the menu, then hands it to the installed presenter or resolves one queued
 * choice against it. Queue and record share one process-wide state and mutex, so choices must be
 * queued before the menu pops up.
 */
#include "platform/DialogMenu.h"

#include <deque>
#include <mutex>
#include <optional>

#include "platform/DialogRunner.h"

namespace {

struct SHeadlessMenuChoice {
    int nId = 0;
    std::string strText;
    bool bByText = false;
};

struct SHeadlessMenuState {
    std::mutex mutex;
    std::deque<SHeadlessMenuChoice> menuChoices;
    std::deque<CMenuModel> trackedMenus;
};

SHeadlessMenuState& HeadlessMenuState() {
    static SHeadlessMenuState state;
    return state;
}

constexpr std::size_t kMaxTrackedMenus = 100;

}  // namespace

// The reference points into m_entries, so the next append to the same menu may invalidate it; set
// the entry's flags first.
CMenuEntry& CMenuModel::Append(int nId, const std::string& text) {
    CMenuEntry e;
    e.m_nId = nId;
    e.m_strText = text;
    m_entries.push_back(std::move(e));
    return m_entries.back();
}

CMenuEntry& CMenuModel::AppendSeparator() {
    CMenuEntry e;
    e.m_bSeparator = true;
    m_entries.push_back(std::move(e));
    return m_entries.back();
}

// The submenu lives on the heap, so the answered reference survives later appends to this menu,
// unlike the one from Append.
CMenuModel& CMenuModel::AppendSubmenu(const std::string& text) {
    CMenuEntry& e = Append(0, text);
    e.m_pSubmenu = std::make_shared<CMenuModel>();
    return *e.m_pSubmenu;
}

// Searches depth first in entry order, so the first of two equal ids wins. Submenu openers never
// match, but a markup row can; TrackPopupMenu rejects it afterwards.
const CMenuEntry* CMenuModel::FindById(int nId) const {
    for (const auto& e : m_entries) {
        if (!e.m_bSeparator && !e.m_pSubmenu && e.m_nId == nId)
            return &e;
        if (e.m_pSubmenu)
            if (const CMenuEntry* p = e.m_pSubmenu->FindById(nId))
                return p;
    }
    return nullptr;
}

CMenuEntry* CMenuModel::FindById(int nId) {
    return const_cast<CMenuEntry*>(static_cast<const CMenuModel*>(this)->FindById(nId));
}

const CMenuEntry* CMenuModel::FindByText(const std::string& text) const {
    for (const auto& e : m_entries) {
        if (!e.m_bSeparator && !e.m_bMarkup && !e.m_pSubmenu && e.m_strText == text)
            return &e;
        if (e.m_pSubmenu)
            if (const CMenuEntry* p = e.m_pSubmenu->FindByText(text))
                return p;
    }
    return nullptr;
}

int TrackPopupMenu(const CMenuModel& menu, const CPoint& screenPoint, CWnd* pOwner) {
    auto& s = HeadlessMenuState();
    const std::shared_ptr<IDialogPresenter> presenter = GetDialogPresenter();
    std::optional<SHeadlessMenuChoice> choice;
    {
        std::lock_guard lock(s.mutex);
        if (s.trackedMenus.size() >= kMaxTrackedMenus)
            s.trackedMenus.pop_front();
        s.trackedMenus.push_back(menu);
        // With a presenter, queued choices stay queued. Without one, a choice is used up even if
        // the menu turns out not to hold it.
        if (!presenter && !s.menuChoices.empty()) {
            choice = s.menuChoices.front();
            s.menuChoices.pop_front();
        }
    }
    // Runs after the lock is released: the mutex is not recursive, so a presenter reaching
    // QueueMenuChoice under it would deadlock.
    if (presenter)
        return presenter->TrackPopupMenu(menu, screenPoint, pOwner);
    if (!choice)
        return 0;
    const CMenuEntry* e = choice->bByText ? menu.FindByText(choice->strText) : menu.FindById(choice->nId);
    // With 7 queued and entry 7 disabled, the answer is 0, as for a dismissed menu.
    if (!e || !e->m_bEnabled || e->m_bMarkup || e->m_nId == 0)
        return 0;
    return e->m_nId;
}

// --- headless answers -------------------------------------------------------------------------------

void QueueMenuChoice(int nCommandId) {
    auto& s = HeadlessMenuState();
    std::lock_guard lock(s.mutex);
    s.menuChoices.push_back({nCommandId, {}, false});
}

void QueueMenuChoiceText(const std::string& text) {
    auto& s = HeadlessMenuState();
    std::lock_guard lock(s.mutex);
    s.menuChoices.push_back({0, text, true});
}

void ClearMenuChoices() {
    auto& s = HeadlessMenuState();
    std::lock_guard lock(s.mutex);
    s.menuChoices.clear();
}

std::vector<CMenuModel> GetTrackedMenus() {
    auto& s = HeadlessMenuState();
    std::lock_guard lock(s.mutex);
    return {s.trackedMenus.begin(), s.trackedMenus.end()};
}

void ClearTrackedMenus() {
    auto& s = HeadlessMenuState();
    std::lock_guard lock(s.mutex);
    s.trackedMenus.clear();
}
