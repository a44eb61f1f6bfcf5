// The grid's developer submenu of a card: shown in developer mode when the application has
// installed the developer commands; choosing one runs it for the card, then the grid and
// the document follow whatever the command changed, and what it moved is one undo step.

#include "platform/CProfile.h"
#include "ui/CPopupMenu.h"
#include "views/CTriedyView.h"

namespace {

/// The values of the submenu's entries: this base plus the command's number.
constexpr int kTriedyDeveloperMenuBase = 63500;
constexpr int kTriedyDeveloperMenuEnd = kTriedyDeveloperMenuBase + 100;

bool TriedyDeveloperModeOn() { return GetProfileInt("Develop", "Quorvex", 0) != 0; }

}  // namespace

void CTriedyView::AddCardDeveloperMenu(CPopupMenu& menu) const {
    if (!m_fnCardDeveloperCommand || m_cardDeveloperCommands.empty() || !TriedyDeveloperModeOn()) return;
    menu.AddSeparator();
    CPopupMenu* pSub = menu.AddSubmenu("Developer");
    for (const auto& [nCommand, title] : m_cardDeveloperCommands)
        pSub->AddItem(kTriedyDeveloperMenuBase + nCommand, title, nullptr, false, "button");
}

bool CTriedyView::RunCardDeveloperChoice(const CPopupMenuItem& chosen, CKarta* pKarta) {
    if (chosen.m_nValue < kTriedyDeveloperMenuBase || chosen.m_nValue >= kTriedyDeveloperMenuEnd) return false;
    if (!m_fnCardDeveloperCommand || !m_pDoc || !m_pDoc->m_pRok) return true;
    m_fnCardDeveloperCommand(chosen.m_nValue - kTriedyDeveloperMenuBase, pKarta, *m_pDoc->m_pRok);
    // What the command moved is one undo step (a command that moved nothing adds none).
    m_pDoc->TakeUndoCheckpoint();
    m_pDoc->UpdateAllViews(0);
    Invalidate();
    return true;
}
