// The card pane: its entries, their layout and drawing, the information box.

#include "views/CPuxView.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/CDC.h"
#include "platform/Translate.h"
#include "records/CDozor.h"
#include "records/CPohlad.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
#include "ui/CApplicationLookDlg.h"
#include "ui/DialogServices.h"
#include "ui/SkinImage.h"
#include "views/CPuxvrhWnd.h"
#include "views/CTriedyView.h"
#include "views/CVRiadok.h"
#include "views/ViewMirrorDC.h"

namespace {

constexpr COLORREF kCardPaneShadow = RGB(127, 127, 127);
// The Validate calls below pass this mask, so entries and the information box derive the same
// parts.
constexpr int kCardPaneDerived = CMHodina::kValidLists | CMHodina::kValidPeriods;

/// The longest lesson of the entry in periods (at least 1).
int CardPaneEntryLength(const CPuxViewMHodina& item) {
    // Starting at 1 gives an entry without cards or lessons a width too, since LayoutItems
    // multiplies this length by its unit. Cards of 1 and 3 periods give 3. Course requests bring
    // lessons rather than cards, hence the second loop.
    int n = 1;
    for (CObject* p : item.m_lstKarta) n = std::max(n, static_cast<CKarta*>(p)->GetLength());
    for (CObject* p : item.m_lstHodina) n = std::max(n, static_cast<CHodina*>(p)->GetPeriodsPerCard());
    return n;
}

/// Every entry of the list is one of the year's records of that kind.
template <class T>
bool CardPaneListInYear(const CFastObList& list, const CRokList<T>& year) {
    if (list.IsEmpty()) return true;
    // The year's addresses go into a set once, so each list entry costs one lookup instead of a
    // walk through the year. The entries of the list are compared but not dereferenced, because
    // they may point to records that no longer exist.
    std::unordered_set<const CObject*> known;
    known.reserve(static_cast<std::size_t>(year.GetCount()));
    for (const T* p : year) known.insert(p);
    for (const CObject* p : list)
        if (!known.contains(p)) return false;
    return true;
}

/// Every record the information box names is still the year's (compared as addresses, never
/// read): a general refresh after a look or text size change keeps the box's contents.
bool CardPaneHoverInYear(const CMHodina& hover, const CRok* pRok) {
    // Contents tied to another year fail at once. After that a null single record passes, as it
    // names nothing, while one non-null record missing from its year list is enough to reject the
    // whole box.
    if (!pRok || hover.m_pRok != pRok) return false;
    const auto has = [](const auto& year, const auto* p) { return !p || year.IndexOf(p) >= 0; };
    return has(pRok->m_lstTriedy, hover.m_pTrieda) && has(pRok->m_lstPredmety, hover.m_pPredmet) &&
           has(pRok->m_lstZiaci, hover.m_pZiak) && CardPaneListInYear(hover.m_lstKarta, pRok->m_lstKarty) &&
           CardPaneListInYear(hover.m_lstHodina, pRok->m_lstHodiny) &&
           CardPaneListInYear(hover.m_lstDozor, pRok->m_lstDozory) &&
           CardPaneListInYear(hover.m_lstPredmet, pRok->m_lstPredmety) &&
           CardPaneListInYear(hover.m_lstUcitel, pRok->m_lstUcitelia) &&
           CardPaneListInYear(hover.m_lstTrieda, pRok->m_lstTriedy) &&
           CardPaneListInYear(hover.m_lstUcebna, pRok->m_lstUcebne) &&
           CardPaneListInYear(hover.m_lstZiak, pRok->m_lstZiaci);
}

}  // namespace

CPuxView::CPuxView(CPuxDoc& doc) : m_doc(doc) {
    m_bRightToLeft = IsRightToLeftLayout();
    m_doc.AddView(this);
    m_hover.m_pRok = m_doc.m_pRok;
}

CPuxView::~CPuxView() {
    // The floating window goes first, while this view is still registered with the document and
    // its members are still alive.
    m_pFloating.reset();
    m_doc.RemoveView(this);
}

// Packs subject, class and group into one number so that a plain comparison sorts by subject, then
// class, then group. Subject 3, class 12, group 2 gives (3 * 100 + 12) * 1000 + 2 = 312002. The
// fields stay apart while the class index is below 100 and the group below 1000. A missing subject
// or class, or one not found in the year, counts as index 0.
std::int64_t CPuxView::LessonSortKey(const CRok& rok, const CHodina& hodina) {
    const std::int64_t nSubject = hodina.m_pPredmet ? std::max(0, rok.m_lstPredmety.IndexOf(hodina.m_pPredmet)) : 0;
    std::int64_t nClass = 0;
    std::int64_t nGroup = 0;
    if (hodina.m_lstSeminarTriedy.GetCount() > 0) {
        nClass = std::max(0, rok.m_lstTriedy.IndexOf(static_cast<CTrieda*>(hodina.m_lstSeminarTriedy.GetAt(0))));
        nGroup = hodina.m_nSeminarGroup;
    } else if (hodina.m_lstSkupiny.GetCount() > 0) {
        const CTrieda* pTrieda = static_cast<CSkupina*>(hodina.m_lstSkupiny.GetAt(0))->m_pTrieda;
        nClass = pTrieda ? std::max(0, rok.m_lstTriedy.IndexOf(pTrieda)) : 0;
    }
    return (nSubject * 100 + nClass) * 1000 + nGroup;
}

// The first copy is the entry itself, so 1 copy gives no shadow and 3 copies give 2, up to
// kMaxShadows. A count of 0 is clamped to 0 rather than going negative.
int CPuxView::ShadowLayers(int nCount) { return std::clamp(nCount - 1, 0, kMaxShadows); }

CTriedyView* CPuxView::GetGridView() const { return dynamic_cast<CTriedyView*>(FindTriedyView(m_doc)); }

// Builds three groups of entries (cards to place, placed cards lacking a room, course requests),
// then orders them by what the grid's rows show. LayoutItems calls it when m_bItemsDirty is set,
// so a change only has to set that flag.
void CPuxView::RebuildItems() {
    CTriedyView* pGrid = GetGridView();
    CRok* pRok = m_doc.m_pRok;
    if (!pGrid || !pRok) return;
    // Cleared only after the checks above: without a grid or a year the flag stays set, and the
    // next layout tries again.
    m_bItemsDirty = false;
    // The lessons of the selection the tabs chose (the whole year when none).
    CFastObList selected;
    m_doc.m_Selector.GetLessons(selected, pGrid->GetLessonFlags());
    std::vector<CHodina*> lessons;
    lessons.reserve(static_cast<std::size_t>(selected.GetCount()));
    for (CObject* p : selected)
        if (auto* pHodina = DynamicDowncast<CHodina>(p)) lessons.push_back(pHodina);
    // The sort is stable, so lessons with equal keys keep the order in which the selector
    // delivered them and entries don't swap places between rebuilds.
    std::stable_sort(lessons.begin(), lessons.end(), [&](const CHodina* a, const CHodina* b) {
        return LessonSortKey(*pRok, *a) < LessonSortKey(*pRok, *b);
    });

    const CPohlad* pCurrentPohlad = pGrid->GetPohlad();
    const bool bClassView = pCurrentPohlad && pCurrentPohlad->GetRowObjectType() == ObjectTypeClass;
    const CObList* chosenClasses = m_doc.m_Selector.GetListOfMode(1);

    // Cards not placed, in lesson order; the lesson grid lists the placed cards as well (it
    // shows the selection's whole load, the placed part grey).
    const bool bAllCards = pCurrentPohlad && pCurrentPohlad->m_nType == PohladLessonGrid;
    std::vector<CKarta*> collected;
    for (CHodina* pHodina : lessons)
        for (CObject* p : pHodina->m_lstKarty)
            if (bAllCards || !static_cast<CKarta*>(p)->IsPlaced()) collected.push_back(static_cast<CKarta*>(p));
    // A card is marked once an entry has taken it, either as a member or as a counted copy. No
    // card can therefore appear in two entries.
    std::vector<bool> used(collected.size(), false);
    // Each lesson's collected cards, for the copies below.
    std::unordered_map<const CHodina*, std::vector<size_t>> byLesson;
    for (size_t i = 0; i < collected.size(); ++i) byLesson[collected[i]->m_pHodina].push_back(i);
    // Finds the lesson's next free card without marking it; the caller marks it once it is really
    // taken. The cursor only moves forward, which is enough because a used card never becomes free
    // again.
    const auto nextUnused = [&](const CHodina* pLesson, size_t& nCursor) -> std::optional<size_t> {
        const std::vector<size_t>& list = byLesson[pLesson];
        while (nCursor < list.size() && used[list[nCursor]]) ++nCursor;
        if (nCursor >= list.size()) return std::nullopt;
        return list[nCursor];
    };
    std::vector<CPuxViewMHodina*> unplaced;
    for (size_t i = 0; i < collected.size(); ++i) {
        if (used[i]) continue;
        auto* pItem = new CPuxViewMHodina;
        pItem->m_pView = this;
        pItem->m_pRok = pRok;
        pItem->AddKarta(collected[i]);
        used[i] = true;
        if (bClassView) {
            // The entry's class: the last of its classes that the selector chose, else its first.
            pItem->Validate(kCardPaneDerived);
            CTrieda* pClass = nullptr;
            for (CObject* p : pItem->m_lstTrieda)
                if (chosenClasses && chosenClasses->Contains(p)) pClass = static_cast<CTrieda*>(p);
            if (!pClass && pItem->m_lstTrieda.GetCount() > 0)
                pClass = static_cast<CTrieda*>(pItem->m_lstTrieda.GetAt(0));
            pItem->m_pTrieda = pClass;
            if (m_bGroupParallel && pClass) {
                // Parallel cards of the class join it when they can share the slot with all of it.
                for (size_t j = i + 1; j < collected.size(); ++j) {
                    // Starting at i + 1 misses nothing: each earlier card is already used, having
                    // either started an entry or joined one.
                    if (used[j] || !pClass->IsInLesson(collected[j]->m_pHodina, pGrid->GetLessonFlags())) continue;
                    bool bShares = true;
                    // The candidate is tested against the cards that joined in this loop as well
                    // as the first one. If B has joined A, a card C that can share with A but not
                    // with B stays out and is left for a later entry.
                    for (CObject* p : pItem->m_lstKarta)
                        bShares = bShares && collected[j]->CanShareSlot(*static_cast<CKarta*>(p));
                    if (!bShares) continue;
                    pItem->AddKarta(collected[j]);
                    used[j] = true;
                }
            }
        }
        // Stacked copies: one more card of each of the entry's lessons, as long as all have one.
        pItem->m_nCount = 1;
        // Each lesson is listed once even if the entry holds several of its cards, so a stacked
        // copy takes one card per lesson.
        std::vector<const CHodina*> itemLessons;
        for (CObject* p : pItem->m_lstKarta)
            if (const CHodina* pLesson = static_cast<CKarta*>(p)->m_pHodina;
                std::find(itemLessons.begin(), itemLessons.end(), pLesson) == itemLessons.end())
                itemLessons.push_back(pLesson);
        std::vector<size_t> cursors(itemLessons.size(), 0);
        // Takes one card per lesson in each round, all or nothing. If lesson A has 2 free cards
        // left and lesson B has 1, the first round raises the count to 2, the second finds nothing
        // for B and stops, and A's last card starts an entry of its own later. The entry needs at
        // least one lesson here, which its first card provides: with none, the round could never
        // come up short and the loop would not end.
        for (;;) {
            std::vector<size_t> take;
            for (size_t k = 0; k < itemLessons.size(); ++k) {
                const std::optional<size_t> j = nextUnused(itemLessons[k], cursors[k]);
                if (!j) break;
                take.push_back(*j);
            }
            if (take.size() < itemLessons.size()) break;
            // Marked only after the size check, so the cards of an incomplete round stay free.
            // Copies are counted in m_nCount but are not added to the entry's card list.
            for (size_t j : take) used[j] = true;
            ++pItem->m_nCount;
        }
        // Cards may have joined since the Validate in the class branch, and outside a class view
        // the entry has not been validated yet.
        pItem->Validate(kCardPaneDerived);
        unplaced.push_back(pItem);
    }
    // Whether a row of the grid takes part in a lesson, asked once a lesson.
    std::unordered_map<const CHodina*, bool> placeable;
    // An entry stays active if at least one of its unplaced cards belongs to a lesson that a grid
    // row takes part in. In the lesson grid, an entry made only of placed cards finds no such card
    // and turns grey. The answers are kept per lesson because GridTakesPartIn may walk through all
    // the rows.
    for (CPuxViewMHodina* pItem : unplaced) {
        bool bPlaceable = false;
        for (CObject* p : pItem->m_lstKarta) {
            if (static_cast<CKarta*>(p)->IsPlaced()) continue;  // only a card to place makes it placeable
            const CHodina* pLesson = static_cast<CKarta*>(p)->m_pHodina;
            auto it = placeable.find(pLesson);
            if (it == placeable.end()) it = placeable.emplace(pLesson, GridTakesPartIn(pLesson)).first;
            bPlaceable = bPlaceable || it->second;
        }
        pItem->m_bDisabled = !bPlaceable;
    }

    // Placed cards that still lack a room, one entry a lesson.
    std::vector<CPuxViewMHodina*> rooms;
    // The entry is created at the first card that qualifies, so a lesson whose placed cards all
    // have their rooms adds nothing to the pane.
    for (CHodina* pHodina : lessons) {
        CPuxViewMHodina* pItem = nullptr;
        for (CObject* p : pHodina->m_lstKarty) {
            auto* pKarta = static_cast<CKarta*>(p);
            if (!pKarta->IsPlaced() || pKarta->AreAllUcebnaAssigned()) continue;
            if (!pItem) {
                pItem = new CPuxViewMHodina;
                pItem->m_pView = this;
                pItem->m_pRok = pRok;
                pItem->m_nKind = 1;
            }
            pItem->AddKarta(pKarta);
            ++pItem->m_nCount;
        }
        if (pItem) {
            pItem->Validate(kCardPaneDerived);
            // For kind 1 this asks the same question as the filter above, and the grid test is not
            // reached. These entries therefore start out active and turn grey only if the group
            // ends up in the inactive list.
            pItem->m_bDisabled = !CanPlaceItem(*pItem, true);
            rooms.push_back(pItem);
        }
    }

    std::vector<CPuxViewMHodina*> requests = BuildRequestItems(lessons);

    // A view of rooms puts the missing rooms first (both kinds active), a view of students the
    // course requests; any other view the cards to place. The rest follows, grey.
    const CPohlad* pPohlad = pGrid->GetPohlad();
    const int nRows = pPohlad ? pPohlad->GetRowObjectType() : ObjectTypeNone;
    std::vector<CPuxViewMHodina*> active;
    std::vector<CPuxViewMHodina*> inactive;
    const auto append = [](std::vector<CPuxViewMHodina*>& to, const std::vector<CPuxViewMHodina*>& from) {
        to.insert(to.end(), from.begin(), from.end());
    };
    if (nRows == ObjectTypeRoom) {
        append(active, rooms);
        append(active, unplaced);
        append(inactive, requests);
    } else if (nRows == ObjectTypeStudent) {
        append(active, requests);
        append(inactive, unplaced);
        append(inactive, rooms);
    } else {
        append(active, unplaced);
        append(inactive, rooms);
        append(inactive, requests);
    }
    // Overrides what was worked out for each entry: a group that does not suit the grid's rows is
    // grey even where its cards could be placed.
    for (CPuxViewMHodina* pItem : inactive) pItem->m_bDisabled = true;

    m_items.RemoveAll();
    // Two passes over the active groups put the usable entries ahead of the grey ones while
    // keeping the order within each. In a view of rooms this gives missing rooms and placeable
    // cards, then cards that cannot be placed, then the requests.
    for (CPuxViewMHodina* pItem : active)
        if (!pItem->m_bDisabled) m_items.Add(pItem);
    for (CPuxViewMHodina* pItem : active)
        if (pItem->m_bDisabled) m_items.Add(pItem);
    for (CPuxViewMHodina* pItem : inactive) m_items.Add(pItem);
    // The list may have become shorter than the remembered position; an empty list also goes back
    // to 0.
    if (GetScrollIndex() >= m_items.GetCount()) SetScrollIndex(0);
}

// Collects the requests that have no group yet into one entry per subject, in the order in which
// the year's students first bring up each subject. An entry's count is its number of open
// requests. Returns an empty list without a year.
std::vector<CPuxViewMHodina*> CPuxView::BuildRequestItems(const std::vector<CHodina*>& lessons) {
    std::vector<CPuxViewMHodina*> items;
    CRok* pRok = m_doc.m_pRok;
    if (!pRok) return items;
    const CRadSelector& selector = m_doc.m_Selector;
    const int nMode = selector.m_nMode;
    const bool bBroad = nMode == 0 || nMode == 1 || nMode == 6;
    const std::uint64_t nFilter = selector.m_nClassFilter;
    const CObList* pChosen = selector.GetListOfMode(nMode);
    // The sections of each subject by the classes they are offered to.
    std::map<std::pair<const CPredmet*, const CTrieda*>, std::vector<CHodina*>> sections;
    // This index covers the whole year, not just the selected lessons, so an entry can list
    // sections that lie outside the selection.
    for (CHodina* pHodina : pRok->m_lstHodiny)
        if (pHodina->m_pPredmet)
            for (CObject* p : pHodina->m_lstSeminarTriedy)
                sections[{pHodina->m_pPredmet, static_cast<CTrieda*>(p)}].push_back(pHodina);
    // Uses find rather than the index operator, which would insert an empty list for every pair
    // asked about. Null means that the class is offered no section of the subject.
    const auto offered = [&](const CPredmet* pPredmet, const CTrieda* pTrieda) -> const std::vector<CHodina*>* {
        auto it = sections.find({pPredmet, pTrieda});
        return it == sections.end() ? nullptr : &it->second;
    };
    const auto passesFilter = [&](const CTrieda* pTrieda) {
        if (nFilter == 0) return true;
        const int nIndex = pRok->m_lstTriedy.IndexOf(pTrieda);
        // Bit n of the filter stands for the class at index n of the year, so the class at index 5
        // passes when the bit worth 32 is set. The bounds come first because shifting a 64-bit
        // value by a negative amount or by 64 and more is undefined. A filter of 0 lets every
        // class pass.
        return nIndex >= 0 && nIndex < 64 && (nFilter >> nIndex & 1U) != 0;
    };
    std::map<const CPredmet*, CPuxViewMHodina*> bySubject;
    for (CZiak* pZiak : pRok->m_lstZiaci) {
        // The students in scope: the chosen classes' or the chosen students, else all.
        if (nMode == 1 && !(pChosen && pChosen->Contains(pZiak->m_pTrieda))) continue;
        if (nMode == 6 && !(pChosen && pChosen->Contains(pZiak))) continue;
        for (CObject* pObject : pZiak->m_lstZiakPredmety) {
            auto* pRequest = static_cast<CZiakPredmet*>(pObject);
            CPredmet* pPredmet = pRequest->m_pPredmet;
            if (!pPredmet) continue;
            // Requests that need no lesson never wait for one.
            if (pRequest->m_nImportance >= 4 && pRequest->m_nImportance <= 7) continue;
            // The order of the cases matters. Mode 4 first refuses subjects that were not chosen.
            // Without a class filter, mode 4 and the broad modes then take the request even if no
            // section exists. With a filter, mode 1 needs a section offered to the student's class
            // and that class's bit. What remains needs a selected lesson of the subject that is
            // offered to the student's class.
            bool bTake = false;
            if (nMode == 4 && !(pChosen && pChosen->Contains(pPredmet))) {
                bTake = false;
            } else if ((nMode == 4 || bBroad) && nFilter == 0) {
                bTake = true;
            } else if (nMode == 1) {
                bTake = offered(pPredmet, pZiak->m_pTrieda) && passesFilter(pZiak->m_pTrieda);
            } else {
                for (const CHodina* pHodina : lessons)
                    if (pHodina->m_pPredmet == pPredmet && pHodina->m_lstSeminarTriedy.Contains(pZiak->m_pTrieda))
                        bTake = true;
            }
            // A request with a group number of 0 or more already has its section and is no longer
            // open.
            if (!bTake || pRequest->GetSeminarGroup() >= 0) continue;
            // A reference into the map, so assigning the new entry below also records it for the
            // subject's later requests.
            CPuxViewMHodina*& pItem = bySubject[pPredmet];
            if (!pItem) {
                pItem = new CPuxViewMHodina;
                pItem->m_pView = this;
                pItem->m_pRok = pRok;
                pItem->m_nKind = 2;
                pItem->m_pRequestSubject = pPredmet;
                items.push_back(pItem);
            }
            ++pItem->m_nCount;
            pItem->m_requests.push_back(pRequest);
            if (const std::vector<CHodina*>* pSections = offered(pPredmet, pZiak->m_pTrieda))
                for (CHodina* pHodina : *pSections) pItem->AddHodina(pHodina);
        }
    }
    for (CPuxViewMHodina* pItem : items) {
        pItem->Validate(kCardPaneDerived);
        // The subject and the students and classes of the requests, each once.
        if (!pItem->m_lstPredmet.Contains(pItem->m_pRequestSubject)) pItem->m_lstPredmet.Add(pItem->m_pRequestSubject);
        for (CZiakPredmet* pRequest : pItem->m_requests) {
            // Validate works from the sections, so a student's class that is offered none of them
            // might be absent from the lists; the requests themselves fill the gap. A student
            // without a class adds only the student.
            if (!pItem->m_lstZiak.Contains(pRequest->m_pZiak)) pItem->m_lstZiak.Add(pRequest->m_pZiak);
            if (pRequest->m_pZiak->m_pTrieda && !pItem->m_lstTrieda.Contains(pRequest->m_pZiak->m_pTrieda))
                pItem->m_lstTrieda.Add(pRequest->m_pZiak->m_pTrieda);
        }
        pItem->m_pPredmet = pItem->m_pRequestSubject;
    }
    return items;
}

// Tells whether at least one thing in the entry can still be dealt with, by kind: a request needs
// a placed card in a fitting section, a missing room needs a placed card without all its rooms,
// and other entries need an unplaced card. bGridTest affects only those other entries; when it is
// false they pass without a look at their cards.
bool CPuxView::CanPlaceItem(const CPuxViewMHodina& item, bool bGridTest) const {
    if (item.m_nKind == 2) {
        // A section offered to a student's class that has a card on the timetable.
        for (const CZiakPredmet* pRequest : item.m_requests)
            for (CObject* p : item.m_lstHodina) {
                const auto* pHodina = static_cast<const CHodina*>(p);
                if (!pRequest->m_pZiak || !pHodina->m_lstSeminarTriedy.Contains(pRequest->m_pZiak->m_pTrieda)) continue;
                for (CObject* pCard : pHodina->m_lstKarty)
                    if (static_cast<const CKarta*>(pCard)->IsPlaced()) return true;
            }
        return false;
    }
    if (item.m_nKind == 1) {
        for (CObject* p : item.m_lstKarta) {
            const auto* pKarta = static_cast<const CKarta*>(p);
            if (pKarta->IsPlaced() && !pKarta->AreAllUcebnaAssigned()) return true;
        }
        return false;
    }
    if (!bGridTest) return true;
    for (CObject* p : item.m_lstKarta) {
        const auto* pKarta = static_cast<const CKarta*>(p);
        if (!pKarta->IsPlaced() && GridTakesPartIn(pKarta->m_pHodina)) return true;
    }
    return false;
}

// Asks the rows one by one and stops at the first whose record takes part in the lesson. Rows
// whose object is not a CRokObject are skipped. Without a grid or a lesson the answer is false.
bool CPuxView::GridTakesPartIn(const CHodina* pHodina) const {
    CTriedyView* pGrid = GetGridView();
    if (!pGrid || !pHodina) return false;
    for (CObject* pRowObject : pGrid->m_rows) {
        const auto* pRecord = dynamic_cast<const CRokObject*>(static_cast<CVRiadok*>(pRowObject)->GetObject());
        if (pRecord && pRecord->IsInLesson(pHodina, pGrid->GetLessonFlags())) return true;
    }
    return false;
}

// Drawing and hit testing share this walk, so an entry is hit exactly where it is drawn. Drawing
// passes a context, a hit test passes a point and gets back the entry under it, or null. Each run
// also renews the entries' m_rect and m_bRowStart, which GetNeighbourRowStart depends on.
CPuxViewMHodina* CPuxView::LayoutItems(CDC* pDC, const CPoint* pPoint) {
    if (m_bItemsDirty) RebuildItems();
    CTriedyView* pGrid = GetGridView();
    if (!pGrid || m_rectPanel.IsRectEmpty()) return nullptr;
    const int left = m_rectPanel.left + kPanelMargin;
    const int right = m_rectPanel.right - kPanelMargin;
    const int limit = m_rectPanel.bottom - kTabRowHeight;
    int top = m_rectPanel.top + kPanelMargin;
    // The header line names the selection; the preview icon after it opens its timetable.
    const std::string header = GetHeaderText();
    // Emptied first, so that no icon area from an earlier selection remains when there is no
    // header.
    m_rectPreviewIcon = CRect();
    if (!header.empty()) {
        const std::string text = TranslateText("#3508") + ": " + header;
        CFont font;
        font.CreateFont(14, FW_BOLD, false, "Arial");
        const int nSaved = pDC ? pDC->SaveDC() : 0;
        int nTextWidth = 0;
        if (pDC) {
            pDC->SelectObject(&font);
            pDC->SetBkMode(TRANSPARENT);
            pDC->SetTextColor(RGB(64, 64, 64));
            CRect line(left + 2, top, right, top + kHeaderHeight);
            pDC->DrawText(text, line, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
            // DrawText shortens a long header to the line, so the measured width is capped to
            // match; otherwise the icon would land beyond the panel's edge.
            nTextWidth = std::min(pDC->GetTextExtent(text).cx, right - left - 2);
        } else {
            // Hit tests come without a context: the width of the last drawing stands.
            nTextWidth = m_nHeaderTextWidth;
        }
        m_nHeaderTextWidth = nTextWidth;
        // A 16 by 16 square 3 pixels after the text. With left at 100 and a text 80 wide it spans
        // x from 185 to 201.
        m_rectPreviewIcon = CRect(left + 2 + nTextWidth + 3, top - 2, left + 2 + nTextWidth + 19, top + 14);
        if (pDC && m_doc.m_Selector.HasObjects()) {
            DrawPictureFileInto(*pDC, ResolveSkinImage("print_preview", 16), m_rectPreviewIcon, true, false);
        }
        // Gives the context its former font back while the local font still exists.
        if (pDC) pDC->RestoreDC(nSaved);
        top += kHeaderHeight;
    }
    // One period takes the grid's cell width but at most a fifth of the line, so a lesson of five
    // periods still fits. With 200 pixels available and cells 60 wide, the unit is 40.
    const int u = std::max(1, std::min(m_doc.m_nCellWidth, (right - left) / 5));
    // The height follows the grid's cells between 20 and 30 pixels, but never exceeds the space
    // above the tab row. Cells of 50 give 30 and cells of 12 give 20 when there is room; with no
    // space left the height is 1.
    int h = std::min(std::max(m_doc.m_nCellHeight, 20), limit - top);
    h = std::max(1, std::min(h, 30));
    // The entries take the style of the grid's view definition; the lesson grid's shows the
    // periods a week of its cells, which a card to place does not have ("0" on every entry):
    // there they take the style of the year's main view definition, as a held card does.
    const CPohlad* pStylePohlad = pGrid->GetPohlad();
    if (pStylePohlad && pStylePohlad->m_nType == PohladLessonGrid && m_doc.m_pRok && m_doc.m_pRok->FindMainPohlad())
        pStylePohlad = m_doc.m_pRok->FindMainPohlad();
    const CardViewStyle style = CTriedyView::MakeCardStyle(pStylePohlad);
    // Course requests are drawn as the year's first view of kind 8 draws its cards.
    const CardViewStyle requestStyle =
        CTriedyView::MakeCardStyle(m_doc.m_pRok ? m_doc.m_pRok->FindPohladByType(PohladStudents) : nullptr);

    const int nScroll = GetScrollIndex();
    // Entries before the scroll position are skipped and those past the bottom are not drawn, but
    // the loop still runs through all of them. Their row starts are needed to find where the
    // arrows can scroll to.
    enum { Skipping, Drawing, Full } state = nScroll > 0 ? Skipping : Drawing;
    int x = left;
    int y = top;
    CPuxViewMHodina* pHit = nullptr;
    const CPuxViewMHodina* pPrevious = nullptr;
    const CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    const CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    const CPen grey(PS_SOLID, 1, kCardPaneShadow);
    // The pens go with this function: the context gets its own back before.
    const int nSavedPens = pDC ? pDC->SaveDC() : 0;
    for (int i = 0; i < m_items.GetCount(); ++i) {
        auto* pItem = static_cast<CPuxViewMHodina*>(m_items.GetAt(i));
        pItem->m_bRowStart = false;
        // An entry outside the visible rows is left with an empty rectangle instead of its place
        // from an earlier layout.
        pItem->m_rect = CRect();
        const int g =
            pPrevious && (pPrevious->m_nKind != pItem->m_nKind || pPrevious->m_bDisabled != pItem->m_bDisabled)
                ? kGroupGap
                : 0;
        const int w = u * CardPaneEntryLength(*pItem);
        // An entry that would cross the right edge starts a new row. Its group gap stays in force
        // there, so the first entry of a new group can begin a little inside the line.
        if (x + g + w > right) {
            pItem->m_bRowStart = true;
            x = left;
            // Drawing begins at the first row start at or after the scroll index, and y is still
            // at the top because skipped rows do not move it. With rows starting at 5 and 10, an
            // index of 7 begins drawing at entry 10.
            if (state == Skipping && i >= nScroll) {
                state = Drawing;
            } else if (state == Drawing) {
                y += h + 5;
                // Only whole rows are shown. The first row needs no such test, since h was already
                // limited to the space available.
                if (y + h > limit) state = Full;
            }
        }
        const CRect rect(x + g, y, x + g + w, y + h);
        if (state == Drawing) {
            pItem->m_rect = rect;
            if (pPoint && rect.PtInRect(*pPoint)) pHit = pItem;
            if (pDC) {
                pItem->Draw(*pDC, rect, pItem->m_nKind == 2 ? requestStyle : style, pItem->m_bDisabled, false, false,
                            false, false);
                pDC->SelectObject(&grey);
                // Each further layer lies 2 pixels more to the right and down, and only its bottom
                // and right edges are drawn because the rest would be behind the card.
                for (int k = 1; k <= ShadowLayers(pItem->m_nCount); ++k) {
                    pDC->MoveTo(rect.left + 2 * k, rect.bottom + 2 * k - 1);
                    pDC->LineTo(rect.right + 2 * k - 1, rect.bottom + 2 * k - 1);
                    pDC->LineTo(rect.right + 2 * k - 1, rect.top + 2 * k - 1);
                }
                pDC->SelectObject(&white);
                // White left and top edges with black right and bottom ones make the card look
                // raised. The black lines continue from the point where the white ones ended, so
                // the order of these calls matters.
                pDC->MoveTo(rect.left, rect.bottom - 1);
                pDC->LineTo(rect.left, rect.top);
                pDC->LineTo(rect.right - 1, rect.top);
                pDC->SelectObject(&black);
                pDC->LineTo(rect.right - 1, rect.bottom - 1);
                pDC->LineTo(rect.left - 1, rect.bottom - 1);
            }
        }
        x = rect.right + kEntryGap;
        pPrevious = pItem;
    }
    if (pDC) pDC->RestoreDC(nSavedPens);
    return pHit;
}

// The position is kept per selector mode, so changing tabs and coming back finds the list where it
// was. A mode outside 0 to 7 reads as 0, and SetScrollIndex ignores it.
int CPuxView::GetScrollIndex() const {
    const int nMode = m_doc.m_Selector.m_nMode;
    return nMode >= 0 && nMode < 8 ? m_doc.m_Selector.m_nFirstShown[static_cast<std::size_t>(nMode)] : 0;
}

void CPuxView::SetScrollIndex(int nIndex) {
    const int nMode = m_doc.m_Selector.m_nMode;
    if (nMode >= 0 && nMode < 8) m_doc.m_Selector.m_nFirstShown[static_cast<std::size_t>(nMode)] = nIndex;
}

// Returns the index at which the previous or next row starts, or -1 when there is none. It reads
// the marks left by the last LayoutItems, so a layout must come first. With rows starting at 0, 5
// and 10 and the position at 5, down gives 10 and up gives 0.
int CPuxView::GetNeighbourRowStart(int nDirection) const {
    const int n = m_items.GetCount();
    const int m_nScroll = GetScrollIndex();
    if (m_nScroll < 0 || m_nScroll >= n) return -1;
    if (nDirection == 0) return m_nScroll;
    if (nDirection > 0) {
        for (int i = m_nScroll + 1; i < n; ++i)
            if (static_cast<CPuxViewMHodina*>(m_items.GetAt(i))->m_bRowStart) return i;
        return -1;
    }
    if (m_nScroll == 0) return -1;
    for (int i = m_nScroll - 1; i > 0; --i)
        if (static_cast<CPuxViewMHodina*>(m_items.GetAt(i))->m_bRowStart) return i;
    // LayoutItems marks only entries that wrapped, so entry 0 normally carries no mark and is
    // returned here as the first row.
    return 0;
}

CRect CPuxView::GetUpArrowRect() const {
    return CRect(m_rectPanel.right - 20, m_rectPanel.top + 2, m_rectPanel.right - 1, m_rectPanel.top + 20);
}

CRect CPuxView::GetDownArrowRect() const {
    return CRect(m_rectPanel.right - 20, m_rectPanel.bottom - 20, m_rectPanel.right - 1, m_rectPanel.bottom - 1);
}

void CPuxView::OnSize(int cx, int cy) {
    m_rectPanel = CRect(kPanelLeft, 0, cx, cy);
    m_rectInfo = CRect(5, 9, 289, 101);
    m_bItemsDirty = true;
    Invalidate();
}

void CPuxView::OnUpdate(CPuxDoc* /*pDoc*/, int nHint, CObject* pHint) {
    if (nHint == 0 && m_bRightToLeft != IsRightToLeftLayout()) {
        m_bRightToLeft = IsRightToLeftLayout();
        Invalidate();
    }
    // Whatever the hint, the entries are read again before they are next used.
    m_bItemsDirty = true;
    // Records may be gone: the information box forgets what it showed unless every record of
    // it is still the year's (a general refresh of the look or the text size changes none);
    // what it shows of them is worked out again.
    if (nHint == 0 || nHint == 110 || nHint == 122) {
        if (CardPaneHoverInYear(m_hover, m_doc.m_pRok)) {
            // Clearing the valid flags makes the Validate in DrawInfoBox derive the contents anew,
            // while the records themselves stay.
            m_hover.m_nValid = 0;
        } else {
            m_hover.Clear(true);
            m_hover.m_pRok = m_doc.m_pRok;
        }
    }
    // These hints return without a repaint; the entries are still marked dirty above and are
    // rebuilt at the next layout.
    switch (nHint) {
    case 14:
    case 52:
    case 104:
    case 110:
    case 123: return;
    case 27: CloseFloating(true); return;
    case 28: {
        CRadSelector& selector = m_doc.m_Selector;
        // A class as the hint becomes the sole selection of mode 1; anything else, null included,
        // clears the selection. The other views are then told with hint 15.
        if (auto* pTrieda = DynamicDowncast<CTrieda>(pHint))
            selector.SelectOnly(1, pTrieda);
        else
            selector.Clear(true);
        Invalidate();
        m_doc.UpdateAllViews(15);
        return;
    }
    case 121:
        // The highlighted item changed (here or in the grid): the information box describes it.
        m_hover.Assign(m_doc.m_HighlightedHodina);
        // A highlighted item without a year falls back to the document's, because
        // CardPaneHoverInYear rejects a box whose year does not match.
        m_hover.m_pRok = m_doc.m_HighlightedHodina.m_pRok ? m_doc.m_HighlightedHodina.m_pRok : m_doc.m_pRok;
        InvalidateRect(m_rectInfo);
        return;
    default: Invalidate();
    }
}

// Everything in the pane is laid out in left-to-right coordinates. For a right-to-left layout only
// the output is mirrored, so the drawing code needs no second version.
void CPuxView::OnPaint(CDC& dc) {
    if (!m_bRightToLeft) {
        DrawPane(dc);
        return;
    }
    const CRect client = GetClientRect();
    CViewMirrorDC mirrored(dc, client.right, client.Height());
    DrawPane(mirrored);
}

// Converts a pixel position between window and pane coordinates and is its own inverse: in a
// client area 500 wide, 0 becomes 499 and 499 becomes 0.
int CPuxView::MirrorX(int x) const { return m_bRightToLeft ? GetClientRect().right - 1 - x : x; }

void CPuxView::InvalidateRect(const CRect& rect) {
    if (!m_bRightToLeft) {
        CViewWindow::InvalidateRect(rect);
        return;
    }
    const int nRight = GetClientRect().right;
    // A rectangle's right edge is exclusive, so the edges swap without the - 1 that MirrorX uses
    // for a single pixel. In a width of 500, the range 5 to 289 becomes 211 to 495.
    CViewWindow::InvalidateRect(CRect(nRight - rect.right, rect.top, nRight - rect.left, rect.bottom));
}

// Takes a point in pane coordinates and mirrors it before the base class converts it, so callers
// can pass positions from the layout directly.
CPoint CPuxView::ClientToScreen(const CPoint& point) const {
    return CViewWindow::ClientToScreen(CPoint(MirrorX(point.x), point.y));
}

void CPuxView::DrawPane(CDC& dc) {
    const CRect client = GetClientRect();
    // The colours of the look the user chose, as saved when this paint starts.
    const SLookColours& look = SLookColours::Current();
    // While the document is locked only a plain area is painted, and the return comes before any
    // entry or the information box is drawn.
    if (m_doc.IsLockedByPassword()) {
        dc.FillSolidRect(client, look.m_rgbPanel);
        return;
    }
    dc.FillSolidRect(CRect(0, 0, m_rectPanel.left + 1, client.bottom), look.m_rgbPanel);
    DrawPanel(dc);
    DrawInfoBox(dc);
}

void CPuxView::DrawArrow(CDC& dc, const CRect& rect, bool bUp) {
    const int cx = (rect.left + rect.right) / 2;
    CPoint points[3];
    if (bUp) {
        points[0] = CPoint(cx, rect.top + 4);
        points[1] = CPoint(rect.left + 3, rect.bottom - 5);
        points[2] = CPoint(rect.right - 3, rect.bottom - 5);
    } else {
        points[0] = CPoint(cx, rect.bottom - 4);
        points[1] = CPoint(rect.left + 3, rect.top + 5);
        points[2] = CPoint(rect.right - 3, rect.top + 5);
    }
    const CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    const CBrush brush(RGB(64, 64, 64));
    // The pen and brush are local, so the context must drop them again before this function ends.
    const int nSaved = dc.SaveDC();
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    dc.Polygon(points, 3);
    dc.RestoreDC(nSaved);
}

void CPuxView::DrawPanel(CDC& dc) {
    if (!GetGridView() || m_rectPanel.IsRectEmpty()) return;
    const int nSaved = dc.SaveDC();
    dc.FillSolidRect(m_rectPanel, SLookColours::Current().m_rgbBack);
    CFont font;
    font.CreateFont(14, FW_NORMAL, false, "Arial");
    dc.SelectObject(&font);
    DrawTabs(dc);
    // Must run before the arrows are drawn: it refreshes the entries and their row marks, from
    // which GetNeighbourRowStart decides whether there is anything to scroll to.
    LayoutItems(&dc, nullptr);
    if (GetNeighbourRowStart(-1) >= 0) DrawArrow(dc, GetUpArrowRect(), true);
    if (GetNeighbourRowStart(+1) >= 0) DrawArrow(dc, GetDownArrowRect(), false);
    dc.RestoreDC(nSaved);
}

void CPuxView::DrawInfoBox(CDC& dc) {
    // The contents are worked out here, just before use, which also picks up the reset that
    // OnUpdate makes after a general refresh.
    m_hover.Validate(kCardPaneDerived);
    if (m_hover.IsEmpty()) return;
    const int nSaved = dc.SaveDC();
    dc.FillSolidRect(m_rectInfo, SLookColours::Current().m_rgbInfoCard);
    CTriedyView* pGrid = GetGridView();
    const CardViewStyle style = CTriedyView::MakeCardStyle(pGrid ? pGrid->GetPohlad() : nullptr);
    // The sample card is 38 by 33 pixels in the box's upper left corner. The label lines start 47
    // pixels from the box's left edge, which leaves 7 pixels between card and text.
    const CRect card(m_rectInfo.left + 2, m_rectInfo.top + 2, m_rectInfo.left + 40, m_rectInfo.top + 35);
    m_hover.Draw(dc, card, style, false, false, true, false, false);
    CFont font;
    font.CreateFont(14, FW_NORMAL, false, "Arial");
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 0));
    CRect text(m_rectInfo.left + 47, m_rectInfo.top, m_rectInfo.right, m_rectInfo.bottom);
    m_hover.DrawLabelLines(dc, text);
    dc.RestoreDC(nSaved);
}
