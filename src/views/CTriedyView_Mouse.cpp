// The grid's mouse, wheel and keys: hover, picking and placing cards, the row
// selection of the title column and the header band's menus.

#include <algorithm>
#include <cstdint>

#include "document/CPuxDoc.h"
#include "document/CUndo.h"
#include "document/LessonMenu.h"
#include "document/RecordEditors.h"
#include "lessons/CKarta.h"
#include "lessons/CMHodina.h"
#include "lessons/CVztah.h"
#include "lessons/CVztahAdv.h"
#include "lessons/CVztahObject.h"
#include "model/CRok.h"
#include "model/RokTypes.h"
#include "platform/CTime.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "printing/render/CTTRowRenderer.h"
#include "records/CDozor.h"
#include "records/CPohlad.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "ui/CPopupMenu.h"
#include "ui/DialogServices.h"
#include "views/CTriedyView.h"
#include "views/CVPolicko.h"
#include "views/CVRiadok.h"
#include "views/GridPlacement.h"

namespace {

/// Menu values of the grid's own menus.
constexpr int kTriedyMenuCard = 10;
constexpr int kTriedyMenuCancel = 2;
// Values are unique only within one menu: 10 stands for a card, for the lock command and for a
// CVztah entry. Each menu's result is compared with that menu's own values, so the overlap does no
// harm, but two entries of the same menu must differ.
constexpr int kTriedyMenuLock = 10;
constexpr int kTriedyMenuUnlock = 11;
constexpr int kTriedyMenuVztah = 10;
constexpr int kTriedyMenuVztahAdv = 11;
constexpr int kTriedyMenuDozorGenerator = 42470;
constexpr int kTriedyMenuDozorUnlock = 42489;
constexpr int kTriedyMenuDozorLock = 42490;
/// A room row's command that takes the room off its unlocked cards.
constexpr int kTriedyMenuRoomOffCards = 35917;
/// The card menu's entry that places the lesson's unplaced cards.
constexpr int kTriedyMenuPlaceAutomatically = 63450;
/// The card menu's entry that edits the card's lesson.
constexpr int kTriedyMenuEditLesson = 42740;

}  // namespace

void CTriedyView::OnSize(int /*cx*/, int /*cy*/) { RecalcLayout(); }

// Repaints just the parts that change look: the title strip of the row left and the row entered,
// then the column header of the cell left and the cell entered. Null for either argument means
// nothing is hovered there, so the old one is repainted and no new one.
void CTriedyView::SetHover(CVRiadok* pRow, CVPolicko* pCell) {
    if (pRow != m_pHoverRow) {
        // The old row may have left m_rows since it was stored. Its negative index is then clamped
        // to 0, so the first row's title is repainted instead of a strip at a position before the
        // grid.
        if (m_pHoverRow) InvalidateRect(CRect(0, GetRowTop(std::max(0, m_rows.Find(m_pHoverRow))), m_nTitleWidth,
                                              GetRowTop(std::max(0, m_rows.Find(m_pHoverRow))) + m_nRowHeight));
        m_pHoverRow = pRow;
        if (pRow) InvalidateRect(CRect(0, GetRowTop(m_rows.Find(pRow)), m_nTitleWidth, GetRowTop(m_rows.Find(pRow)) + m_nRowHeight));
    }
    if (pCell != m_pHoverCell) {
        if (m_pHoverCell) InvalidateColumnHeader(m_pHoverCell);
        m_pHoverCell = pCell;
        if (pCell) InvalidateColumnHeader(pCell);
    }
}

void CTriedyView::OnMouseMove(unsigned /*nFlags*/, CPoint point) {
    point.x = MirrorX(point.x);
    m_ptMouse = point;
    UpdateFollowMode();
    CVRiadok* pRow = nullptr;
    CVPolicko* pCell = nullptr;
    double dFraction = 0.0;
    // The result is not tested: pRow and pCell start as null, and the code below copes with either
    // being null, which is how leaving the grid clears the hover.
    HitTest(point.x, point.y, pRow, pCell, &dFraction, true);
    if (!m_pDoc || !m_pDoc->m_pRok) return;
    CMHodina hodina;
    // The year record serves as the context when no row is under the mouse; a row's own record is
    // set after it and takes its place.
    hodina.SetContextObject(reinterpret_cast<CObject*>(m_pDoc->m_pRok));
    if (pRow) hodina.SetContextObject(pRow->GetObject());
    // The band's rows are not the hovered row (their titles have no hover look).
    if (!pRow || !m_companionRows.Contains(pRow)) SetHover(pRow, pCell);
    if (!m_bSubjectColumns && pRow) {
        // A duty under the mouse is the highlighted item (the card pane describes it); else a card.
        if (CDozor* pDozor = pRow->DozorAt(*this, point)) {
            hodina.AddDozor(pDozor);
        } else {
            bool bThin = false;
            if (CKarta* pKarta = CardFromPoint(dFraction, pRow, pCell, bThin)) hodina.AddKarta(pKarta);
        }
    }
    hodina.Validate(CMHodina::kValidLists | CMHodina::kValidPeriods);
    // Both lessons are validated for the same parts before they are compared, so that the
    // comparison does not meet lists or periods that are still out of date on one side. The
    // document is told only about a difference, so moving the mouse within one card does not set
    // the highlight again.
    m_pDoc->m_HighlightedHodina.Validate(CMHodina::kValidLists | CMHodina::kValidPeriods);
    if (!hodina.Equals(m_pDoc->m_HighlightedHodina)) m_pDoc->SetHighlightedLesson(hodina);
    // Moving the mouse cuts the blinking short, but not before phase 3. The phase jumps to 6, the
    // next tick raises it to 7 and OnTimer stops there. In phases 0 to 2 the movement changes
    // nothing, so a pick made with a moving mouse still blinks for the first ticks.
    if (m_nBlinkPhase > 2) m_nBlinkPhase = 6;
}

std::string CTriedyView::GetToolTipText(CPoint point) const {
    if (!m_pDoc || !m_pDoc->m_pRok || m_bSubjectColumns) return {};
    point.x = MirrorX(point.x);
    if (point.y < GetHeaderHeight()) return {};
    const CVRiadok* pRow = RowFromPoint(point.y, nullptr, true);
    // The duty boxes are laid out by the view; asking for them changes nothing.
    const CDozor* pDozor = pRow ? pRow->DozorAt(const_cast<CTriedyView&>(*this), point) : nullptr;
    if (!pDozor) return {};
    // Joins short and full name, as in "MA" and "Maths" giving "MA - Maths". When both are equal
    // or the full name is empty, the short name stands alone, which avoids "MA - MA" and a
    // dangling dash.
    const auto named = [](const CRokObject& record) {
        return record.GetShortName() == record.GetName() || record.GetName().empty()
                   ? record.GetShortName()
                   : record.GetShortName() + " - " + record.GetName();
    };
    std::string text = pDozor->m_pUcitel ? named(*pDozor->m_pUcitel) : TranslateText("#3118");
    if (pDozor->m_pUcebna) text += "\n" + named(*pDozor->m_pUcebna);
    text += "\n";
    // A negative day means the duty has no day to name, so the last line starts with the break
    // itself.
    if (pDozor->m_nDay >= 0) {
        const std::string strDay = m_pDoc->m_pRok->GetDenNameByIndex(pDozor->m_nDay);
        if (!strDay.empty()) text += strDay + " ";
    }
    text += pDozor->GetBreakName() + " (" + std::to_string(pDozor->GetDurationMinutes()) + ")";
    return text;
}

// Left alone, the blinking lasts six ticks of 200 ms, about 1.2 seconds. The phases 0 to 5 pass
// true, false, true, false, true, false to UpdatePickCursor, so it ends on the plain state.
void CTriedyView::StartBlink() {
    m_nBlinkPhase = 0;
    SetTimer(kBlinkTimer, 200);
}

void CTriedyView::OnTimer(int nId) {
    if (!m_pDoc) return;
    if (nId == kBlinkTimer) {
        // The held cards may be put down or dropped while the timer still runs. The timer is
        // stopped here without touching the cursor, since there is no pick left to show.
        if (m_pDoc->m_PickedHodina.IsEmpty()) {
            KillTimer(kBlinkTimer);
            m_nBlinkPhase = 1;
            return;
        }
        m_pDoc->UpdatePickCursor(m_nBlinkPhase % 2 == 0);
        // A phase moved past 6 by the mouse ends the blinking at this tick as well.
        if (++m_nBlinkPhase >= 6) {
            KillTimer(kBlinkTimer);
            m_nBlinkPhase = 0;
            m_pDoc->UpdatePickCursor(false);
        }
        return;
    }
    if (nId == kBackupTimer) {
        // The age is counted from the later of the two times, so a document that was opened but
        // not yet saved is measured from its opening and not from an older save.
        const CTime last = m_pDoc->m_timeSaved.GetTime() > m_pDoc->m_timeOpened.GetTime() ? m_pDoc->m_timeSaved
                                                                                          : m_pDoc->m_timeOpened;
        const std::int64_t nElapsed = (CTime::GetCurrentTime() - last).GetTotalSeconds();
        // A backup needs more than 1500 seconds (25 minutes), unsaved changes, no cards in the
        // hand and no running generation. If one condition fails, the timer keeps running and the
        // next tick tests again, so the backup is put off and not lost.
        if (nElapsed > 1500 && m_pDoc->IsModified() && m_pDoc->m_PickedHodina.IsEmpty() && !m_pDoc->m_bGenerating) {
            // The timer is stopped while the backup is written, so no further tick can start a
            // second one meanwhile, and the full interval begins again after it.
            KillTimer(kBackupTimer);
            m_pDoc->SaveLocalBackup(m_pDoc->GetTitle(), true, "auto");
            SetTimer(kBackupTimer, kBackupInterval);
        }
    }
}

// Finds the card at a height within the row, where dFraction runs from the row's top downwards as
// a share of its height. It looks through the boxes of the row's renderer, so picking follows the
// same layout object as drawing. The card is returned even when bThin is set; the caller decides
// whether the box was too small to trust the aim.
CKarta* CTriedyView::CardFromPoint(double dFraction, CVRiadok* pRow, CVPolicko* pCell, bool& bThin) {
    bThin = false;
    if (m_bSubjectColumns || !pRow || !pCell) return nullptr;
    CTTRowRenderer* pRenderer = pRow->DrawCards(this, nullptr, pCell, 0, 0, 0, 0);
    if (!pRenderer) return nullptr;
    const int i = pRenderer->FindCell(pCell);
    for (const CTTRowRenderer::Box& box : pRenderer->GetBoxes()) {
        // A box can span several slots, so the cell's index has to lie between its first and last
        // slot, both included. The heights below are inclusive too: on an edge shared by two boxes
        // the earlier one in the list wins.
        if (i < box.m_nFirstSlot || i > box.m_nLastSlot) continue;
        if (dFraction < box.m_dUpper || dFraction > box.m_dLower) continue;
        // A box holding several cards does not tell which one is meant, so there is no answer, and
        // bThin stays false.
        if (box.m_cards.GetCount() != 1) return nullptr;
        // Turns the box's share of the row into pixels: a box from 0.25 to 0.5 in a row 40 high is
        // 10 pixels, which is thin if m_nMinPickHeight is 11 or more.
        bThin = static_cast<int>((box.m_dLower - box.m_dUpper) * m_nRowHeight) < m_nMinPickHeight;
        return static_cast<CKarta*>(box.m_cards.GetAt(0));
    }
    return nullptr;
}

void CTriedyView::OnLButtonDown(unsigned nFlags, CPoint point) {
    point.x = MirrorX(point.x);
    // Cleared at each press and set once the press has done something. OnLButtonUp reads it, so
    // that one click does not both move a card and open the duty menu.
    m_bLeftDownActed = false;
    // A companion row's title pins or unpins its record.
    if (const int y = point.y - GetHeaderHeight(); y >= 0 && y < m_nCompanionHeight && point.x < m_nTitleWidth) {
        // Whole division gives the row within the band: with rows 20 high, y = 45 is index 2. A
        // click in the band below its last row is swallowed without effect.
        const int i = y / m_nCompanionRowHeight;
        if (i < m_companionRows.GetCount()) TogglePinned(static_cast<CVRiadok*>(m_companionRows.GetAt(i)));
        return;
    }
    if (m_bSubjectColumns) {
        // A Ctrl press ends here because the toggle is done in OnLButtonUp; handling it in both
        // places would change the cell twice.
        if (OnTitleClick(nFlags, point.x, point.y) || (nFlags & MK_CONTROL)) return;
        CVRiadok* pRow = RowFromPoint(point.y, nullptr, false);
        CVPolicko* pCell = pRow ? CellFromPoint(pRow, point.x) : nullptr;
        if (!pRow || !pCell || pCell->m_bSummary) return;
        if (!(nFlags & MK_SHIFT)) {
            ClearCellSelection();
            SelectCell(pRow, pCell, true);
            NotifyLessonGridBar();
            return;
        }
        // Shift: from the anchor in the same column, every row between is taken as well.
        CVRiadok* pAnchorRow = nullptr;
        CVPolicko* pAnchorCell = nullptr;
        // The anchor has to be read before anything is selected, because it is the last entry of
        // m_selectedCells. With an empty selection it falls back to the grid's first row and cell,
        // so the test for an empty list below keeps that fallback from starting a range.
        GetSelectionAnchor(pAnchorRow, pAnchorCell);
        if (!m_selectedCells.empty() && pAnchorCell == pCell && pAnchorRow != pRow) {
            const int a = m_rows.Find(pAnchorRow);
            const int b = m_rows.Find(pRow);
            // The clicked row is left out of the loop and selected afterwards, whichever way the
            // range runs. With the anchor on row 2 and a click on row 5, the loop takes 2, 3 and
            // 4, and row 5 comes last. With an anchor in another column, just the clicked cell is
            // added.
            for (int i = std::min(a, b); i <= std::max(a, b); ++i)
                if (i != b) SelectCell(static_cast<CVRiadok*>(m_rows.GetAt(i)), pCell, true);
        }
        SelectCell(pRow, pCell, true);
        NotifyLessonGridBar();
        return;
    }
    if (!OnTitleClick(nFlags, point.x, point.y)) OnCellClick(nFlags, point.x, point.y);
}

// A click has three outcomes, tested in this order: a duty opens its menu, an empty hand picks up
// the card under the mouse, and a full hand tries to place what it holds. The return value tells
// whether the click landed on something the grid handles.
bool CTriedyView::OnCellClick(unsigned nFlags, int x, int y) {
    CVRiadok* pRow = nullptr;
    CVPolicko* pCell = nullptr;
    double dFraction = 0.0;
    // A click on a duty opens the duty menu, as a right click would.
    if (CVRiadok* pMain = m_pDoc && y >= GetHeaderHeight() ? RowFromPoint(y, nullptr, false) : nullptr;
        pMain && pMain->DozorAt(*this, CPoint(x, y))) {
        m_bLeftDownActed = ShowDutyMenu(0, x, y);
        return true;
    }
    if (!m_pDoc || !HitTest(x, y, pRow, pCell, &dFraction, true)) return false;
    auto* pRecord = DynamicDowncast<CRokObject>(pRow->GetObject());
    if (!pRecord) return false;
    if (m_pDoc->m_PickedHodina.IsEmpty()) {
        bool bThin = false;
        CKarta* pKarta = CardFromPoint(dFraction, pRow, pCell, bThin);
        // In a thin box the mouse may easily hit a neighbour by mistake, so all cards of that slot
        // are offered in a menu. With a single card in the slot there is nothing to choose and the
        // one found is used. Cancelling the menu leaves no card, and nothing is picked up.
        if (bThin) {
            CFastObList cards;
            pRecord->CollectKartaAtSlot(cards, pCell->m_nTerm, pCell->m_nWeek, pCell->m_nDay, pCell->m_nPeriod,
                                        m_nLessonFlags);
            if (cards.GetCount() > 1) {
                CPopupMenu menu;
                for (CObject* p : cards) menu.AddCommand(kTriedyMenuCard, {}, p);
                menu.AddSeparator();
                menu.AddCommand(kTriedyMenuCancel, "#1007");
                CPopupMenuItem* pChosen = TrackPopupMenuAt(&menu, x, y);
                pKarta = pChosen && pChosen->m_nValue == kTriedyMenuCard ? DynamicDowncast<CKarta>(pChosen->m_pData)
                                                                         : nullptr;
            }
        }
        // The old snapshot is dropped at each pick attempt, so a later double click cannot put
        // back a card from an earlier pick.
        m_lastPicked = {};
        // The card's place, lock and rooms are noted before GridDropCard runs, since
        // OnLButtonDblClk needs them to restore the card. Room rows take no snapshot: there the
        // click takes the room off the card.
        if (pKarta && pKarta->IsPlaced() && !DynamicDowncast<CUcebna>(pRecord)) {
            m_lastPicked.pKarta = pKarta;
            m_lastPicked.nDays = pKarta->m_nDays;
            m_lastPicked.nPeriod = pKarta->m_nPeriod;
            m_lastPicked.nTerms = pKarta->GetLessonTermsMask();
            m_lastPicked.nWeeks = pKarta->m_nWeeks;
            m_lastPicked.nLocked = pKarta->m_nLocked;
            // One entry per slot, nulls included, so that the index in the list stays the room's
            // slot number when the rooms are assigned again.
            for (int k = 0; k < CKarta::kSlotCount; ++k) m_lastPicked.rooms.push_back(pKarta->GetUcebnaInSlot(k));
        }
        // A thin box counts as acted on even if its menu was cancelled; otherwise releasing the
        // button in the supervision view would open the duty menu straight afterwards.
        m_bLeftDownActed = pKarta != nullptr || bThin;
        // A room taken off a card is a step; a card picked up is not: its put-down ends the step.
        if (pKarta && GridDropCard(*pRecord, *this, pCell, pKarta) && !m_pDoc->m_bPickedOffGrid)
            m_pDoc->SaveUndoAndSetModified();
        return true;
    }
    // With cards in the hand the press counts as used even when they cannot be placed here, so a
    // failed attempt does not bring up the duty menu on release.
    m_bLeftDownActed = true;
    CMHodina held;
    held.Assign(m_pDoc->m_PickedHodina);
    if (GridPlaceHeldLesson(*pRecord, *this, held, pCell, nFlags, x, y)) m_pDoc->SaveUndoAndSetModified();
    return true;
}

// Selects records in the document's selector: a plain click selects one, Ctrl toggles one, and
// Shift extends to a row already selected. The selector holds one kind of record at a time, so a
// click on a row of another kind clears the lists first. False means the point is not on a row
// title and the caller may try the cells.
bool CTriedyView::OnTitleClick(unsigned nFlags, int x, int y) {
    if (x < 0 || x >= m_nTitleWidth || y < GetHeaderHeight() || !m_pDoc) return false;
    CVRiadok* pRow = RowFromPoint(y, nullptr, true);
    if (!pRow) return false;
    CObject* pRecord = pRow->GetObject();
    const int nKind = TriedyRowKind(pRow);
    CRadSelector& selector = m_pDoc->m_Selector;
    // Kinds 1 to 6 map to lists 0 to 5, and kinds outside that range are clamped to the nearest
    // end, so the index stays within the six lists. The mode keeps the kind itself, unclamped.
    const int nList = std::clamp(nKind - 1, 0, 5);
    CObList& list = selector.m_Lists[static_cast<std::size_t>(nList)];
    const auto clearAll = [&] {
        for (CObList& l : selector.m_Lists) l.RemoveAll();
    };
    if (nFlags & MK_SHIFT) {
        if (selector.m_nMode != nKind) {
            clearAll();
            selector.m_nMode = nKind;
            list.AddTail(pRecord);
        }
        // Gather rows toward the nearest row already selected, upward first.
        const int nClicked = m_rows.Find(pRow);
        // With row 2 selected and a click on row 5, the upward pass gathers 5, 4 and 3, meets row
        // 2 and adds the three. A pass that reaches the end of the grid without meeting a selected
        // row adds nothing, and the downward pass is tried next.
        for (int nStep : {-1, 1}) {
            std::vector<CObject*> gathered;
            bool bFound = false;
            for (int i = nClicked; i >= 0 && i < m_rows.GetCount(); i += nStep) {
                CObject* p = static_cast<CVRiadok*>(m_rows.GetAt(i))->GetObject();
                // The clicked row is not allowed to end its own search: if it is selected already,
                // the range still reaches on to another selected row.
                if (i != nClicked && list.Contains(p)) {
                    bFound = true;
                    break;
                }
                gathered.push_back(p);
            }
            if (bFound) {
                for (CObject* p : gathered)
                    if (!list.Contains(p)) list.AddTail(p);
                break;
            }
        }
    } else if (nFlags & MK_CONTROL) {
        if (selector.m_nMode == nKind && list.Contains(pRecord)) {
            list.RemoveAt(list.Find(pRecord));
        } else {
            if (selector.m_nMode != nKind) clearAll();
            selector.m_nMode = nKind;
            list.AddTail(pRecord);
        }
    } else {
        clearAll();
        selector.m_nMode = nKind;
        list.AddTail(pRecord);
    }
    m_pDoc->UpdateAllViews(15);
    return true;
}

void CTriedyView::OnLButtonUp(unsigned nFlags, CPoint point) {
    point.x = MirrorX(point.x);
    // In the supervision view a left click on a duty slot opens the duty menu, unless its
    // button down already picked or placed a card or opened a menu.
    if (!m_bSubjectColumns) {
        const CPohlad* pPohlad = GetPohlad();
        const bool bActed = m_bLeftDownActed;
        // The mark is read and cleared together, so it holds back the duty menu just for the
        // release that belongs to this press.
        m_bLeftDownActed = false;
        if (pPohlad && pPohlad->m_nType == PohladSupervision && !bActed) ShowDutyMenu(nFlags, point.x, point.y);
        return;
    }
    // Ctrl+click toggles a subject cell.
    if (!m_bSubjectColumns || !(nFlags & MK_CONTROL)) return;
    CVRiadok* pRow = RowFromPoint(point.y, nullptr, false);
    CVPolicko* pCell = pRow ? CellFromPoint(pRow, point.x) : nullptr;
    if (pRow && pCell && !pCell->m_bSummary) SelectCell(pRow, pCell, !IsCellSelected(pRow, pCell));
    NotifyLessonGridBar();
}

void CTriedyView::OnChar(unsigned nChar, unsigned /*nRepCnt*/, unsigned /*nFlags*/) {
    if (!m_bSubjectColumns) {
        OnTeacherRowChar(nChar);
        return;
    }
    if (!m_pLessonGridBar) return;
    // Only plain Latin letters, digits, Backspace (8), '*' and '=' reach the bar; other
    // characters, accented letters among them, are ignored over the subject columns.
    const bool bLetter = (nChar >= 'A' && nChar <= 'Z') || (nChar >= 'a' && nChar <= 'z');
    const bool bDigit = nChar >= '0' && nChar <= '9';
    if (bLetter || bDigit || nChar == 8 || nChar == '*' || nChar == '=')
        m_pLessonGridBar->OnTypedChar(static_cast<int>(nChar));
}

void CTriedyView::OnRButtonDown(unsigned nFlags, CPoint point) {
    point.x = MirrorX(point.x);
    if (!m_pDoc) return;
    // With cards in the hand a right click means letting go of them and opens no menu. This has to
    // come first, so that the menu commands are not run from here during a pick.
    if (!m_pDoc->m_PickedHodina.IsEmpty()) {
        m_pDoc->ClearPickedLesson();
        return;
    }
    if (ShowCornerMenu(nFlags, point.x, point.y)) return;
    if (m_bSubjectColumns) {
        // A right click on a cell selects it (alone, unless it is selected) and opens the
        // lesson grid bar's options menu there.
        CVRiadok* pRow = RowFromPoint(point.y, nullptr, false);
        // The row title is ruled out before the cell is looked up, so a right click there goes on
        // to the title menu below.
        CVPolicko* pCell = pRow && point.x >= m_nTitleWidth ? CellFromPoint(pRow, point.x) : nullptr;
        if (pRow && pCell && !pCell->m_bSummary && m_pLessonGridBar) {
            if (!IsCellSelected(pRow, pCell)) {
                ClearCellSelection();
                SelectCell(pRow, pCell, true);
            }
            // The bar is brought up to date with the selection just made before its menu opens, so
            // that the options refer to the cell that was clicked.
            m_pLessonGridBar->RefreshFromView(true);
            const CPoint screen = ClientToScreen(point);
            m_pLessonGridBar->ShowOptionsMenu(screen.x, screen.y);
            return;
        }
    }
    // Each of these returns true once it has used the click, and the first that does ends the
    // chain. The order is therefore the priority where areas overlap: a duty comes before the
    // card, and a card before the bare cell.
    if (ShowTitleMenu(nFlags, point.x, point.y)) return;
    if (ShowDutyMenu(nFlags, point.x, point.y)) return;
    if (ShowPeriodHeaderMenu(nFlags, point.x, point.y)) return;
    if (ShowCardMenu(nFlags, point.x, point.y)) return;
    ShowCellMenu(nFlags, point.x, point.y);
}

void CTriedyView::OnDozorGenerator() {
    if (!m_pDoc || !m_pDoc->m_pRok || !m_fnDozorGenerator) return;
    m_fnDozorGenerator(*m_pDoc->m_pRok);
    // Whatever the dialog's answer: every duty's place and teacher row is drawn again.
    Invalidate();
    m_pDoc->SaveUndoAndSetModified();
}

// Offers the year's relations in a submenu and lets the chosen one generate its cards. Any click
// in the corner returns true, even without a document or after a cancelled menu, so that
// OnRButtonDown does not open a second menu there.
bool CTriedyView::ShowCornerMenu(unsigned /*nFlags*/, int x, int y) {
    if (y >= GetHeaderHeight() || x >= m_nTitleWidth) return false;
    if (!m_pDoc || !m_pDoc->m_pRok) return true;
    CPopupMenu menu;
    CPopupMenu* pSub = menu.AddSubmenu(TranslateText("#2047") + " - " + TranslateText("#1400"));
    const auto add = [&](CVztahObject* pVztah, int nValue) {
        std::string caption = pVztah->GetTypeText();
        // The caption is the type and the objects joined by a dash. If one of the two is empty,
        // the other stands alone without the dash.
        if (const std::string objects = pVztah->GetObjectsText(); !objects.empty())
            caption += caption.empty() ? objects : " - " + objects;
        CPopupMenuItem* pItem = pSub->AddItem(nValue, caption, pVztah, false, "button");
        pSub->SetItemIcon(pItem->m_nId, "constraints");
        // A relation that is switched off stays visible in the list but cannot be chosen.
        if (!pVztah->m_bEnabled) pItem->Enable(false);
    };
    for (CVztah* p : m_pDoc->m_pRok->m_lstVztahy) add(p, kTriedyMenuVztah);
    for (CVztahAdv* p : m_pDoc->m_pRok->m_lstVztahyAdv) add(p, kTriedyMenuVztahAdv);
    CPopupMenuItem* pChosen = TrackPopupMenuAt(&menu, x, y);
    if (pChosen && (pChosen->m_nValue == kTriedyMenuVztah || pChosen->m_nValue == kTriedyMenuVztahAdv))
        if (auto* pVztah = DynamicDowncast<CVztahObject>(pChosen->m_pData)) pVztah->GenerateCards();
    return true;
}

// Locks or unlocks the placed cards under a column header, across the rows of the grid. A
// cancelled menu still returns true, because the click was used.
bool CTriedyView::ShowPeriodHeaderMenu(unsigned /*nFlags*/, int x, int y) {
    if (y >= GetHeaderHeight() || m_bSubjectColumns || !m_pDoc) return false;
    CVPolicko* pCell = CellFromPoint(nullptr, x);
    if (!pCell) return false;
    CPopupMenu menu;
    menu.AddHeader(pCell->GetCaption(), "#e3efff");
    menu.SetItemIcon(menu.AddCommand(kTriedyMenuLock, "#1618")->m_nId, "lock");
    menu.SetItemIcon(menu.AddCommand(kTriedyMenuUnlock, "#1619")->m_nId, "unlock");
    CPopupMenuItem* pChosen = TrackPopupMenuAt(&menu, x, y);
    if (!pChosen || (pChosen->m_nValue != kTriedyMenuLock && pChosen->m_nValue != kTriedyMenuUnlock)) return true;
    const int nLock = pChosen->m_nValue == kTriedyMenuLock ? 1 : 0;
    CFastObList cards;
    // The period is passed as -1 where OnCellClick passes the cell's own, so the command covers
    // the whole day and not the one period clicked. The rows add to one common list.
    for (CObject* p : m_rows)
        if (const auto* pRecord = DynamicDowncast<CRokObject>(static_cast<CVRiadok*>(p)->GetObject()))
            pRecord->CollectKartaAtSlot(cards, pCell->m_nTerm, pCell->m_nWeek, pCell->m_nDay, -1, m_nLessonFlags);
    int nChanged = 0;
    for (CObject* p : cards) {
        auto* pKarta = static_cast<CKarta*>(p);
        // Unplaced cards are left as they are. A card met again through another row already has
        // the new flag, so it is skipped and not counted twice.
        if (!pKarta->IsPlaced() || pKarta->m_nLocked == nLock) continue;
        pKarta->m_nLocked = nLock;
        InvalidateCardRects(pKarta);
        ++nChanged;
    }
    // A day whose cards have the flag already: nothing changed, nothing to save.
    if (nChanged > 0) m_pDoc->SaveUndoAndSetModified();
    return true;
}

// A double click on a card opens its lesson. Its first press has usually picked the card up
// already through OnCellClick, so the card is first restored from m_lastPicked and the lesson is
// edited with the card back on the grid.
void CTriedyView::OnLButtonDblClk(unsigned /*nFlags*/, CPoint point) {
    point.x = MirrorX(point.x);
    // Over the subject columns a double click opens the workload list of the selected cells.
    if (m_bSubjectColumns) {
        if (m_pLessonGridBar && !m_selectedCells.empty()) m_pLessonGridBar->OpenUvazok();
        return;
    }
    if (!m_pDoc) return;
    CHodina* pHodina = nullptr;
    if (!m_pDoc->m_PickedHodina.IsEmpty()) {
        // The first click of the double click picked the card up: it goes back where it stood.
        CKarta* pKarta = m_lastPicked.pKarta;
        // The snapshot is used only if it names a card that is still off the grid and still among
        // the held ones. In other cases, such as a pick from a room row, the double click does
        // nothing and the cards stay in the hand.
        if (!pKarta || pKarta->IsPlaced() || !m_pDoc->m_PickedHodina.m_lstKarta.Contains(pKarta)) return;
        m_pDoc->NotePickedOffGrid(false);  // back where it stood: no step
        // The hand is emptied before the card is placed, so the card is not held and placed at the
        // same time.
        m_pDoc->ClearPickedLesson();
        // Rooms and lock go back only once the card stands in its old place. If it cannot be
        // placed there it stays without them, but the lesson is still opened below.
        if (PlaceKarta(pKarta, m_lastPicked.nDays, m_lastPicked.nPeriod, m_lastPicked.nTerms, m_lastPicked.nWeeks)) {
            for (int k = 0; k < static_cast<int>(m_lastPicked.rooms.size()); ++k)
                if (CUcebna* pUcebna = m_lastPicked.rooms[static_cast<std::size_t>(k)])
                    pKarta->AssignUcebna(pUcebna, k);
            pKarta->m_nLocked = m_lastPicked.nLocked;
        }
        m_pDoc->SaveUndoAndSetModified();
        m_pDoc->UpdateAllViews(0);
        pHodina = pKarta->m_pHodina;
    } else {
        CVRiadok* pRow = nullptr;
        CVPolicko* pCell = nullptr;
        double dFraction = 0.0;
        if (!HitTest(point.x, point.y, pRow, pCell, &dFraction, true)) return;
        bool bThin = false;
        if (CKarta* pKarta = CardFromPoint(dFraction, pRow, pCell, bThin)) pHodina = pKarta->m_pHodina;
    }
    // The snapshot is used up here, so the next double click starts from a new pick.
    m_lastPicked = {};
    if (pHodina) EditLessonFromGrid(pHodina);
}

// Opens the lesson editor and redraws the views after a change. If the editor reports no change,
// no undo step is saved and the document is not marked as modified.
void CTriedyView::EditLessonFromGrid(CHodina* pHodina) {
    if (!m_pDoc || !pHodina) return;
    IRecordEditors* pEditors = GetRecordEditors();
    if (!pEditors) {
        tyvBox(TranslateText("#4390"), "", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!pEditors->EditLesson(*m_pDoc, pHodina, nullptr)) return;
    m_pDoc->SaveUndoAndSetModified();
    m_pDoc->UpdateAllViews(0);
}

// Only the sign of the delta counts: a delta of 120 and one of 240 both scroll by a single line,
// and 0 does nothing.
void CTriedyView::OnMouseWheel(unsigned /*nFlags*/, int nDelta, CPoint /*point*/) {
    if (nDelta > 0) OnScroll(SB_LINEUP, 0);
    else if (nDelta < 0) OnScroll(SB_LINEDOWN, 0);
}

// The anchor is the last cell in the selection list. With no selection it is the first row and
// first cell, so the keyboard has a place to start; either is null if the grid has none, and
// callers have to test for that.
void CTriedyView::GetSelectionAnchor(CVRiadok*& pRow, CVPolicko*& pCell) const {
    if (!m_selectedCells.empty()) {
        pRow = m_selectedCells.back().first;
        pCell = m_selectedCells.back().second;
        return;
    }
    pRow = m_rows.IsEmpty() ? nullptr : static_cast<CVRiadok*>(m_rows.GetAt(0));
    pCell = m_design.GetCell(0);
}

// True means the key belongs to the grid, even if the move stops at an edge and changes nothing.
// False is left for keys it does not know and for a grid without rows or cells.
bool CTriedyView::OnSubjectKey(unsigned nChar, bool bShift) {
    CVRiadok* pRow = nullptr;
    CVPolicko* pCell = nullptr;
    GetSelectionAnchor(pRow, pCell);
    if (!pRow || !pCell) return false;
    int nRow = m_rows.Find(pRow);
    int nCol = m_design.IndexOf(pCell);
    switch (nChar) {
        case VK_PRIOR: OnScroll(SB_PAGEUP, 0); return true;
        case VK_NEXT: OnScroll(SB_PAGEDOWN, 0); return true;
        case VK_END: nCol = m_design.GetCount() - 1; break;
        // If the first column is a summary, Home goes to column 1, because summary cells cannot be
        // selected and the key would otherwise have no effect.
        case VK_HOME: nCol = m_design.GetCell(0) && m_design.GetCell(0)->m_bSummary ? 1 : 0; break;
        case VK_LEFT: --nCol; break;
        case VK_RIGHT: ++nCol; break;
        case VK_UP: --nRow; break;
        case VK_DOWN: ++nRow; break;
        default: return false;
    }
    // A step beyond the first or last row is dropped, and the selection stays as it was. The same
    // holds below for a column that does not exist or is a summary.
    if (nRow < 0 || nRow >= m_rows.GetCount()) return true;
    CVPolicko* pTargetCell = m_design.GetCell(nCol);
    if (!pTargetCell || pTargetCell->m_bSummary) return true;
    auto* pTargetRow = static_cast<CVRiadok*>(m_rows.GetAt(nRow));
    if (bShift && (nChar == VK_UP || nChar == VK_DOWN)) {
        // The selection grows toward the target, or shrinks when the target is selected already.
        if (IsCellSelected(pTargetRow, pTargetCell)) {
            // Deselects the cell being left, not the target. With rows 3 to 5 selected and the
            // anchor on 5, Shift+Up finds row 4 selected and takes row 5 out.
            SelectCell(pRow, pCell, false);
        } else {
            SelectCell(pTargetRow, pTargetCell, true);
        }
    } else {
        ClearCellSelection();
        SelectCell(pTargetRow, pTargetCell, true);
    }
    EnsureRowVisible(pTargetRow);
    return true;
}

void CTriedyView::OnKeyDown(unsigned nChar, unsigned /*nRepCnt*/, unsigned nFlags) {
    if (nChar == 0x10) UpdateFollowMode();  // Shift: the companion rows may follow the mouse
    if (m_bSubjectColumns) {
        if (nChar == VK_DELETE && m_pLessonGridBar) {
            // VK_DELETE is 46, which is also the character code of the full stop. The negative
            // value keeps the key apart from the characters that OnChar sends.
            m_pLessonGridBar->OnTypedChar(-46);
            return;
        }
        if (OnSubjectKey(nChar, (nFlags & MK_SHIFT) != 0)) NotifyLessonGridBar();
        return;
    }
    // Without subject columns there is no cell selection to move, so the same keys scroll the
    // grid: Home and End go to its top and bottom instead of the first and last column.
    switch (nChar) {
        case VK_PRIOR: OnScroll(SB_PAGEUP, 0); break;
        case VK_NEXT: OnScroll(SB_PAGEDOWN, 0); break;
        case VK_END: OnScroll(SB_BOTTOM, 0); break;
        case VK_HOME: OnScroll(SB_TOP, 0); break;
        case VK_UP: OnScroll(SB_LINEUP, 0); break;
        case VK_DOWN: OnScroll(SB_LINEDOWN, 0); break;
        case VK_DELETE: OnTeacherRowDelete(); break;
        case VK_ESCAPE:
            // Drops the held cards, as a right click does (the keyboard's way out of a pick).
            if (m_pDoc && !m_pDoc->m_PickedHodina.IsEmpty()) m_pDoc->ClearPickedLesson();
            break;
        default: break;
    }
}
