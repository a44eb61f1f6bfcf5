/*
 * Keeps one split per dialog in a process-wide map keyed by the dialog's address, with a mutex
 * around each map access.
 */
#include "platform/DialogPaneSplit.h"

#include <map>
#include <mutex>

namespace {

std::mutex& PaneSplitMutex() {
    static std::mutex m;
    return m;
}

std::map<const CDialog*, SDialogPaneSplit>& PaneSplits() {
    static std::map<const CDialog*, SDialogPaneSplit> splits;
    return splits;
}

}  // namespace

void SetDialogPaneSplit(const CDialog* pDlg, const SDialogPaneSplit& split) {
    const std::lock_guard<std::mutex> lock(PaneSplitMutex());
    PaneSplits()[pDlg] = split;
}

// Map nodes do not move, so the pointer outlasts changes for other dialogs; it ends with this
// dialog's removal.
const SDialogPaneSplit* FindDialogPaneSplit(const CDialog* pDlg) {
    const std::lock_guard<std::mutex> lock(PaneSplitMutex());
    const auto it = PaneSplits().find(pDlg);
    return it == PaneSplits().end() ? nullptr : &it->second;
}

void RemoveDialogPaneSplit(const CDialog* pDlg) {
    const std::lock_guard<std::mutex> lock(PaneSplitMutex());
    PaneSplits().erase(pDlg);
}
