/*
 * Manages the lessons the user holds or has highlighted, and answers questions of collision and
 * free rooms for cards. Each way of picking builds a new CMHodina, validates it, compares it with
 * the present hold in m_PickedHodina and stores it through StorePicked, then refreshes the pick
 * cursor and the views. Picking also clears the highlight, and letting go is the same path with an
 * empty descriptor. Windows are reached through interfaces, found among the document's views or
 * set as the splitter; where one is absent, its part of the work is skipped.
 */
#include "document/Placement.h"

#include <algorithm>

#include "core/CFastObList.h"
#include "document/CPuxDoc.h"
#include "document/PlacementView.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CMHodina.h"
#include "model/CRok.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"

namespace {

// One pointer for the whole program, not owned here; whoever sets it must set null before the
// splitter goes away.
IErrorPaneSplitter* g_pErrorPaneSplitter = nullptr;

constexpr int kAllDerivedBits = CMHodina::kValidLists | CMHodina::kValidPeriods;

/// The lessons a descriptor speaks about: its lessons, or its cards' lessons.
bool HasLongLesson(const CMHodina& hodina) {
    for (CObject* p : hodina.m_lstHodina)
        if (static_cast<const CHodina*>(p)->m_nLength > 0) return true;
    for (CObject* p : hodina.m_lstKarta) {
        const CHodina* pHodina = static_cast<const CKarta*>(p)->m_pHodina;
        if (pHodina && pHodina->m_nLength > 0) return true;
    }
    return false;
}

/// Two groups cannot meet apart: the same group, an entire class, or groups of
/// different divisions of one class.
bool SkupinyCollide(const CSkupina& a, const CSkupina& b) {
    if (&a == &b) return true;
    // A group without a class collides only with itself, and groups of different classes do not
    // collide.
    if (!a.m_pTrieda || a.m_pTrieda != b.m_pTrieda) return false;
    // Groups of one division split the class between them and can meet at the same time, while
    // groups of divisions 1 and 2 may have students in common.
    return a.m_bEntireClass || b.m_bEntireClass || a.m_nDelenie != b.m_nDelenie;
}

// Teachers are compared by pointer, so both lessons must belong to the same year.
bool HodinyShareUcitel(const CHodina& a, const CHodina& b) {
    for (CObject* p : a.m_lstUcitelia)
        if (p && b.m_lstUcitelia.Contains(p)) return true;
    return false;
}

bool HodinySkupinyCollide(const CHodina& a, const CHodina& b) {
    for (CObject* pa : a.m_lstSkupiny)
        for (CObject* pb : b.m_lstSkupiny)
            if (pa && pb && SkupinyCollide(*static_cast<const CSkupina*>(pa), *static_cast<const CSkupina*>(pb)))
                return true;
    return false;
}

/// The cards standing in the room that overlap the card's positions (the card left out).
bool IsUcebnaFreeFor(const CUcebna& room, const CKarta& karta) {
    for (CObject* p : room.m_lstKarty) {
        const auto* pOther = static_cast<const CKarta*>(p);
        if (pOther != &karta && pOther->OverlapsWith(karta)) return false;
    }
    return true;
}

bool IsUcebnaBlocked(const CUcebna& room, const CKarta& karta) {
    // The smallest value over the card decides, so a single value below 1 blocks the room; a room
    // without m_pVolno is not blocked.
    return room.m_pVolno && room.m_pVolno->MinValueOverKarta(&karta) < 1;
}

/// Lessons of a record through its own answer, else the lessons that refer to it.
void CollectObjectLessons(CObject* pObject, CFastObList& out, int nFlags) {
    out.Clear();
    auto* pRecord = DynamicDowncast<CRokObject>(pObject);
    if (!pRecord) return;
    pRecord->GetLessons(out, nFlags);
}

}  // namespace

// --- helpers without the document ------------------------------------------------------------

SPickCursorLayout ComputePickCursorLayout(const CMHodina& hodina, bool bHighlight, int nCursorWidth,
                                          int nCursorHeight, int nCellWidth, int nCellHeight) {
    SPickCursorLayout layout;
    // The picture stays at least one pixel smaller than the cursor and never goes negative: a
    // cursor 32 wide over a cell 40 wide gives 31, with the hot spot at 15.
    layout.nWidth = std::max(0, std::min(nCellWidth, nCursorWidth - 1));
    layout.nHeight = std::max(0, std::min(nCellHeight, nCursorHeight - 1));
    layout.nHotX = layout.nWidth / 2;
    layout.nHotY = layout.nHeight / 2;
    if (bHighlight) {
        layout.frameRgb[0] = 255;
        layout.frameRgb[1] = 255;
        layout.frameRgb[2] = 0;
    }
    layout.bPlus = HasLongLesson(hodina);
    if (layout.bPlus) {
        const int w = layout.nWidth;
        // A small plus near the top right corner, each stroke as x1, y1, x2, y2; with w = 31 they
        // run from (25, 3) to (30, 3) and from (28, 2) to (28, 5).
        const int lines[2][4] = {{w - 6, 3, w - 1, 3}, {w - 3, 2, w - 3, 5}};
        std::copy(&lines[0][0], &lines[0][0] + 8, &layout.plusLines[0][0]);
    }
    return layout;
}

bool ComputeErrorPaneRows(int& nRememberedHeight, int nCurrent0, int nCurrent1, int& nRow0, int& nRow1) {
    // Without a remembered height, twice the present height of row 1 is taken and handed back
    // through the reference; if that is 0 as well, the caller is told to leave the rows alone.
    if (nRememberedHeight <= 0) {
        nRememberedHeight = 2 * nCurrent1;
        if (nRememberedHeight <= 0) return false;
    }
    const int nSum = nCurrent0 + nCurrent1;
    int nHeight = nRememberedHeight;
    // A height that does not fit leaves a tenth to row 0: rows of 300 and 100 with 500 remembered
    // become 40 and 360, and the remembered 500 is kept. The product is widened because nine times
    // the sum could overflow an int.
    if (nSum < nHeight) nHeight = static_cast<int>(static_cast<long long>(nSum) * 9 / 10);
    nRow0 = nSum - nHeight;
    nRow1 = nHeight;
    return true;
}

void CollectKartaCollidingThroughUcitelSkupina(const CKarta& karta, CFastObList& out) {
    const CHodina* pHodina = karta.m_pHodina;
    if (!pHodina || !karta.IsPlaced()) return;
    // A card may be met through several teachers and classes, so AddUnique keeps it to one entry.
    const auto consider = [&](CObject* p) {
        auto* pOther = static_cast<CKarta*>(p);
        if (pOther && pOther != &karta && pOther->OverlapsWith(karta)) out.AddUnique(pOther);
    };
    for (CObject* pUcitel : pHodina->m_lstUcitelia) {
        if (!pUcitel) continue;
        for (CObject* pLesson : static_cast<const CUcitel*>(pUcitel)->m_lstHodiny)
            for (CObject* p : static_cast<const CHodina*>(pLesson)->m_lstKarty) consider(p);
    }
    CFastObList triedy;
    for (CObject* p : pHodina->m_lstSkupiny)
        if (p && static_cast<const CSkupina*>(p)->m_pTrieda) triedy.AddUnique(static_cast<const CSkupina*>(p)->m_pTrieda);
    for (CObject* pTrieda : triedy)
        for (CObject* p : static_cast<const CTrieda*>(pTrieda)->m_lstKarty) {
            const auto* pOther = static_cast<const CKarta*>(p);
            // Sharing a class is not enough, as cards for two groups of one division may stand
            // side by side.
            if (pOther && pOther->m_pHodina && HodinySkupinyCollide(*pHodina, *pOther->m_pHodina)) consider(p);
        }
}

// Tells whether two cards may stand at the same position as far as teachers and groups go; rooms
// are not looked at. A card fits neither itself nor another card of its own lesson, which keeps
// ExtendPickedCardInClass from adding its starting card twice.
bool CanKartaShareSlot(const CKarta& a, const CKarta& b) {
    if (&a == &b || !a.m_pHodina || !b.m_pHodina || a.m_pHodina == b.m_pHodina) return false;
    return !HodinyShareUcitel(*a.m_pHodina, *b.m_pHodina) && !HodinySkupinyCollide(*a.m_pHodina, *b.m_pHodina);
}

// Fills the empty room slots of a card from the lesson's allowed rooms, in list order, and leaves
// occupied slots alone. True also covers the cases with nothing to do, such as an unplaced card.
// After false, rooms found for other slots stay assigned.
bool AssignFreeRoomsToKarta(CKarta* pKarta) {
    if (!pKarta || !pKarta->IsPlaced() || !pKarta->m_pHodina) return true;
    CHodina& hodina = *pKarta->m_pHodina;
    const int nSlots = std::clamp(hodina.GetSlotCount(), 0, CHodina::kMaxSlots);
    if (nSlots == 0) return true;
    const int nStudents = hodina.GetZiakCount();
    bool bAll = true;
    for (int n = 0; n < nSlots; ++n) {
        if (pKarta->GetUcebnaInSlot(n)) continue;
        const CXList& allowed = hodina.m_aResolvedUcebne[static_cast<std::size_t>(n)];
        // A slot without allowed rooms is not counted as a failure.
        if (allowed.IsEmpty()) continue;
        CUcebna* pFound = nullptr;
        for (CObject* p : allowed) {
            auto* pRoom = static_cast<CUcebna*>(p);
            if (!pRoom || IsUcebnaBlocked(*pRoom, *pKarta)) continue;
            bool bInEarlierSlot = false;
            for (int k = 0; k < n; ++k) bInEarlierSlot = bInEarlierSlot || pKarta->GetUcebnaInSlot(k) == pRoom;
            if (bInEarlierSlot) continue;
            // A negative number on either side switches the size test off; otherwise a room for 20
            // is passed over when there are 25 students.
            if (nStudents >= 0 && pRoom->m_nCapacity >= 0 && pRoom->m_nCapacity < nStudents) continue;
            if (pRoom->m_nMaxCardsPerPosition > 1 || IsUcebnaFreeFor(*pRoom, *pKarta)) {
                pFound = pRoom;
                break;
            }
        }
        // When no room met all conditions, the size is given up and a room that is too small will
        // do. It must then be empty at the card's positions, even if it may take several cards.
        if (!pFound)
            for (CObject* p : allowed) {
                auto* pRoom = static_cast<CUcebna*>(p);
                if (pRoom && !IsUcebnaBlocked(*pRoom, *pKarta) && IsUcebnaFreeFor(*pRoom, *pKarta)) {
                    pFound = pRoom;
                    break;
                }
            }
        if (pFound)
            pKarta->AssignUcebna(pFound, n);
        else
            bAll = false;
    }
    return bAll;
}

// --- windows -----------------------------------------------------------------------------------

ITriedyView* FindTriedyView(const CPuxDoc& doc) {
    for (IPuxDocView* pView : doc.GetViews())
        if (auto* pGrid = dynamic_cast<ITriedyView*>(pView)) return pGrid;
    return nullptr;
}

IPuxView* FindPuxView(const CPuxDoc& doc) {
    for (IPuxDocView* pView : doc.GetViews())
        if (auto* pMain = dynamic_cast<IPuxView*>(pView)) return pMain;
    return nullptr;
}

IErrorPaneSplitter* GetErrorPaneSplitter() { return g_pErrorPaneSplitter; }

void SetErrorPaneSplitter(IErrorPaneSplitter* pSplitter) { g_pErrorPaneSplitter = pSplitter; }

// --- the document's held and highlighted lessons --------------------------------------------------

namespace {

/// Stores a new held descriptor (its derived data computed) and tells the cursor and views.
/// A hold that began with cards picked up off the grid ends here: its pick-up and whatever
/// ended it (the put-down) become one undo step.
void StorePicked(CPuxDoc& doc, const CMHodina& hodina) {
    // The undo step is closed before the old hold is overwritten.
    if (doc.m_bPickedOffGrid) {
        doc.m_bPickedOffGrid = false;
        doc.TakeUndoCheckpoint();
    }
    doc.m_PickedHodina.Assign(hodina);
    doc.m_PickedHodina.m_pRok = doc.m_pRok;
    doc.m_PickedHodina.Validate(kAllDerivedBits);
    // Each stored hold starts with 0 here, so a caller that wants another value must set it
    // afterwards.
    doc.m_bPickedByProblem = 0;
}

}  // namespace

// Replaces the hold; an equal one leaves cursor and views untouched. The highlight is cleared in
// either case, and before hodina is copied, so the caller must not pass m_HighlightedHodina
// itself.
void CPuxDoc::SetPickedLesson(const CMHodina& hodina) {
    ClearHighlightedLesson();
    CMHodina candidate;
    candidate.m_pRok = m_pRok;
    candidate.Assign(hodina);
    candidate.Validate(kAllDerivedBits);
    m_PickedHodina.Validate(kAllDerivedBits);
    if (candidate.Equals(m_PickedHodina)) return;
    StorePicked(*this, candidate);
    UpdatePickCursor(false);
    UpdateAllViews(HintPickedChanged);
}

// Goes through SetPickedLesson, so letting go of cards picked off the grid also closes their undo
// step.
void CPuxDoc::ClearPickedLesson() {
    CMHodina empty;
    empty.m_pRok = m_pRok;
    SetPickedLesson(empty);
}

// Takes cards as they are and lessons with all their cards; a list holding neither leaves the hold
// empty. Unlike SetPickedLesson, it refreshes cursor and views even for an equal hold.
void CPuxDoc::SetPickedCards(const CObList& cards, bool bBlink) {
    if (cards.IsEmpty()) {
        ClearPickedLesson();
        return;
    }
    CMHodina hodina;
    hodina.m_pRok = m_pRok;
    for (CObject* p : cards) {
        if (auto* pKarta = DynamicDowncast<CKarta>(p)) {
            hodina.AddKarta(pKarta);
        } else if (auto* pHodina = DynamicDowncast<CHodina>(p)) {
            for (CObject* pCard : pHodina->m_lstKarty) hodina.AddKarta(static_cast<CKarta*>(pCard));
        }
    }
    hodina.Validate(kAllDerivedBits);
    ClearHighlightedLesson();
    m_PickedHodina.Validate(kAllDerivedBits);
    if (!hodina.Equals(m_PickedHodina)) StorePicked(*this, hodina);
    UpdatePickCursor(false);
    UpdateAllViews(HintPickedChanged);
    if (bBlink)
        if (ITriedyView* pView = FindTriedyView(*this)) pView->StartBlink();
}

void CPuxDoc::ShowObject(CObject* pObject, bool bBlink) {
    if (!pObject) {
        ClearPickedLesson();
        return;
    }
    CObList one;
    one.AddTail(pObject);
    SetPickedCards(one, bBlink);
}

// Picks whole lessons of a record instead of cards. A lesson without cards is left out, and with a
// filter a lesson is taken as soon as one of its cards is in it.
void CPuxDoc::PickObjectLessons(CObject* pObject, const CObList* pCardFilter) {
    CMHodina hodina;
    hodina.m_pRok = m_pRok;
    hodina.SetContextObject(pObject);
    CFastObList lessons;
    CollectObjectLessons(pObject, lessons, 1);
    for (CObject* p : lessons) {
        auto* pHodina = DynamicDowncast<CHodina>(p);
        if (!pHodina || pHodina->m_lstKarty.IsEmpty()) continue;
        // Without a filter bTake is true from the start, and the || below then never reaches the
        // null pointer.
        bool bTake = !pCardFilter;
        for (CObject* pCard : pHodina->m_lstKarty)
            bTake = bTake || pCardFilter->Contains(pCard);
        if (bTake) hodina.AddHodina(pHodina);
    }
    hodina.Validate(kAllDerivedBits);
    ClearHighlightedLesson();
    m_PickedHodina.Validate(kAllDerivedBits);
    if (hodina.Equals(m_PickedHodina)) return;
    StorePicked(*this, hodina);
    UpdatePickCursor(false);
    UpdateAllViews(HintPickedChanged);
}

void CPuxDoc::PickObjectLessonsForCard(CObject* pObject, CKarta* pKarta) {
    if (!pKarta) {
        PickObjectLessons(pObject, nullptr);
        return;
    }
    CObList filter;
    filter.AddTail(pKarta);
    PickObjectLessons(pObject, &filter);
}

// Grows the hold from one card to a set of cards of the class that can all share a position. The
// start must be a single held card, or a single held lesson with just one card, and the grid row
// of the hold must be a class.
void CPuxDoc::ExtendPickedCardInClass() {
    CKarta* pKarta = nullptr;
    if (m_PickedHodina.m_lstKarta.GetCount() == 1) {
        pKarta = static_cast<CKarta*>(m_PickedHodina.m_lstKarta.GetAt(0));
    } else if (m_PickedHodina.m_lstKarta.IsEmpty() && m_PickedHodina.m_lstHodina.GetCount() == 1) {
        const auto* pHodina = static_cast<const CHodina*>(m_PickedHodina.m_lstHodina.GetAt(0));
        if (pHodina->m_lstKarty.GetCount() == 1) pKarta = static_cast<CKarta*>(pHodina->m_lstKarty.GetAt(0));
    }
    ITriedyView* pView = FindTriedyView(*this);
    if (!pKarta || !pView) return;
    auto* pTrieda = DynamicDowncast<CTrieda>(pView->GetRowObjectOf(m_PickedHodina));
    if (!pTrieda) return;
    CObList held;
    held.AddTail(pKarta);
    CFastObList lessons;
    CollectObjectLessons(pTrieda, lessons, pView->GetLessonFlags());
    for (CObject* pLesson : lessons)
        for (CObject* p : static_cast<const CHodina*>(pLesson)->m_lstKarty) {
            const auto* pCard = static_cast<const CKarta*>(p);
            // Each candidate is tested against everything held so far, newly added cards included,
            // so the order of the lessons decides which set comes out.
            const bool bFits = std::all_of(held.begin(), held.end(), [&](CObject* q) {
                return CanKartaShareSlot(*pCard, *static_cast<const CKarta*>(q));
            });
            if (bFits) held.AddTail(p);
        }
    SetPickedCards(held, false);
}

bool CPuxDoc::RevealPickedLesson() {
    ITriedyView* pView = FindTriedyView(*this);
    if (m_PickedHodina.IsEmpty() || !pView) return false;
    // The view definitions are searched once the year keeps them.
    return pView->ScrollToHodina(m_PickedHodina);
}

void CPuxDoc::SetHighlightedLesson(const CMHodina& hodina) {
    CMHodina candidate;
    // A descriptor that brings its own year keeps it; one without gets the document's.
    candidate.m_pRok = hodina.m_pRok ? hodina.m_pRok : m_pRok;
    candidate.Assign(hodina);
    candidate.Validate(kAllDerivedBits);
    m_HighlightedHodina.Validate(kAllDerivedBits);
    if (candidate.Equals(m_HighlightedHodina)) return;
    m_HighlightedHodina.Assign(candidate);
    m_HighlightedHodina.m_pRok = candidate.m_pRok;
    m_HighlightedHodina.Validate(kAllDerivedBits);
    UpdateAllViews(HintHighlightChanged);
}

void CPuxDoc::ClearHighlightedLesson() {
    CMHodina empty;
    empty.m_pRok = m_pRok;
    SetHighlightedLesson(empty);
}

// --- pick cursor ------------------------------------------------------------------------------------

void CPuxDoc::UpdatePickCursor(bool bHighlight) {
    ITriedyView* pView = FindTriedyView(*this);
    if (!pView) return;
    int hCursor = kPickCursorResource;
    if (!m_PickedHodina.IsEmpty()) {
        // The context object is set on a copy, so the hold itself does not change with the view.
        CMHodina copy;
        copy.m_pRok = m_pRok;
        copy.Assign(m_PickedHodina);
        copy.SetContextObject(pView->GetContextObject());
        hCursor = CreatePickCursor(copy, bHighlight);
    }
    // The program's own resource cursor is shared and never destroyed.
    if (m_hPickCursor != hCursor && m_hPickCursor != kPickCursorResource) pView->DestroyCursor(m_hPickCursor);
    m_hPickCursor = hCursor;
    pView->SetCursor(hCursor);
}

int CPuxDoc::CreatePickCursor(const CMHodina& hodina, bool bHighlight) {
    ITriedyView* pView = FindTriedyView(*this);
    const int hCursor = pView ? pView->DrawPickCursor(hodina, bHighlight) : 0;
    // Without a grid, or when the grid answers 0, the shared resource cursor stands in.
    return hCursor != 0 ? hCursor : kPickCursorResource;
}

// --- error pane -------------------------------------------------------------------------------------

void CPuxDoc::ShowErrorPane(int nMode, std::uint8_t nOption) {
    // Opening the pane in a mode other than 2 drops the hold.
    if (nMode != 2 && !m_bErrorPaneOpen) {
        ClearPickedLesson();
        CloseErrorPane();
    }
    // A call while the pane is open closes it, whatever mode was asked for.
    if (m_bErrorPaneOpen) {
        CloseErrorPane();
        return;
    }
    m_bErrorPaneOption = nOption;
    m_nErrorPaneMode = nMode;
    m_bErrorPaneOpen = 1;
    UpdateAllViews(HintErrorPaneOpened);

    IErrorPaneSplitter* pSplitter = GetErrorPaneSplitter();
    if (!pSplitter) return;
    int nCurrent0 = 0, nMin0 = 0, nCurrent1 = 0, nMin1 = 0;
    pSplitter->GetRowInfo(1, nCurrent1, nMin1);
    m_nErrorPaneOpenHeight = nCurrent1;
    pSplitter->GetRowInfo(0, nCurrent0, nMin0);
    int nRemembered = m_nErrorPaneHeight;
    int nRow0 = 0, nRow1 = 0;
    const bool bLayout = ComputeErrorPaneRows(nRemembered, nCurrent0, nCurrent1, nRow0, nRow1);
    // Stored even if no layout follows; on a first opening this is the doubled height that
    // ComputeErrorPaneRows chose.
    m_nErrorPaneHeight = nRemembered;
    if (!bLayout) return;
    pSplitter->SetRowInfo(0, nRow0, nMin0);
    pSplitter->SetRowInfo(1, nRow1, nMin1);
    pSplitter->RecalcLayout();
}

// --- colliding cards and the tutorial filter ---------------------------------------------------------

int CPuxDoc::GetCollidingCards(CKarta* pKarta, CObList& out) {
    out.RemoveAll();
    if (!pKarta) return 0;
    CFastObList found;
    CollectKartaCollidingThroughUcitelSkupina(*pKarta, found);
    // After teachers and groups come the cards standing in the same rooms; one found both ways is
    // listed once.
    for (int k = 0; k < CKarta::kSlotCount; ++k)
        if (CUcebna* pRoom = pKarta->GetUcebnaInSlot(k))
            for (CObject* p : pRoom->m_lstKarty) {
                auto* pOther = static_cast<CKarta*>(p);
                if (pOther != pKarta && pOther->OverlapsWith(*pKarta)) found.AddUnique(pOther);
            }
    found.RemoveFast(pKarta);
    for (CObject* p : found) out.AddTail(p);
    return out.GetCount();
}

// Narrows the selector to one teacher, given by index in the year's list; -1 empties the selector
// again. An index outside the list changes nothing and no view is told.
void CPuxDoc::OnTutorialTeacherFilter() {
    if (m_nTutorialTeacher == -1) {
        m_Selector.m_nMode = 0;
        m_Selector.m_nCount = 0;
        for (CObList& list : m_Selector.m_Lists) list.RemoveAll();
    } else {
        if (!m_pRok || m_nTutorialTeacher < 0 || m_nTutorialTeacher >= m_pRok->m_lstUcitelia.GetCount()) return;
        CObList& teachers = m_Selector.m_Lists[1];
        teachers.RemoveAll();
        teachers.AddTail(m_pRok->m_lstUcitelia.GetAt(m_nTutorialTeacher));
        m_Selector.m_nMode = 2;
    }
    UpdateAllViews(HintSelectorChanged);
    UpdateAllViews(HintPlacementRedraw);
}
