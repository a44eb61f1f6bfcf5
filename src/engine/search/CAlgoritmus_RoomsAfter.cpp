// CAlgoritmus: the rooms given after the search. A pass that a limit or the user stops leaves
// the room units it had not reached unassigned (they stand behind the position units in the
// search order), so its placed cards stand without a room although rooms may be free where
// they are. Before the result is left to the year, each such slot gets a room of its list that
// the model takes there without a violated rule, the one that adds the fewest points; where
// none does, it stays empty.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/model/CAlgoritmus.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameterKartaUcebna.h"
#include "engine/search/CPriebeznyProblem.h"

int CAlgoritmus::GiveRoomsAfterSearch() {
    m_nRoomsGivenAfterSearch = 0;
    m_nRoomsLeftAfterSearch = 0;
    if (!m_bModelBuilt || m_bModelRefused || m_nengine_roomsafter <= 0) return 0;
    // The room units of this run whose card stands and whose slot is empty. A complete pass has
    // none: every one of its room units is placed.
    std::vector<CPriebeznyProblem*> waiting;
    for (CObject* p : m_lstPriebezneProblemy) {
        auto* pUnit = static_cast<CPriebeznyProblem*>(p);
        auto* pRoom = DynamicDowncast<CParameterKartaUcebna>(pUnit->m_pParameter);
        if (!pRoom || pRoom->GetValue() >= 0 || pRoom->IsLocked() || pRoom->GetValueCount() == 0) continue;
        if (!pRoom->m_pKartaHelper->IsPlaced()) continue;
        waiting.push_back(pUnit);
    }
    if (waiting.empty()) return 0;
    // The values written back are the ones the rules hold to: a result restored from another
    // pass (or a helper's) carries no required marks of its own.
    RequireAssignedNow();
    // The cards given a room, each once, in the units' order.
    std::vector<CKartaHelper*> given;
    std::set<const CKartaHelper*> seen;
    for (CPriebeznyProblem* pUnit : waiting) {
        auto* pRoom = static_cast<CParameterKartaUcebna*>(pUnit->m_pParameter);
        // Of the rooms that pass, the one that adds the fewest points (the wishes on rooms: the
        // room's quality level, a teacher's or class's rooms); of equal ones the first listed.
        int nBest = -1;
        std::int64_t nBestAdded = 0;
        for (int nValue = 0; nValue < pRoom->GetValueCount(); ++nValue) {
            // The room's own answer at the card's place first (taken, or time off), then every
            // rule the room raises.
            if (pRoom->ValuePenaltyExceeds(nValue, 0)) continue;
            const std::int64_t nBefore = m_nBody;
            if (!PlaceAtValueIfClean(pUnit, nValue)) continue;
            const std::int64_t nAdded = m_nBody - nBefore;
            TakeOffUnit(pUnit);
            if (nBest < 0 || nAdded < nBestAdded) {
                nBest = nValue;
                nBestAdded = nAdded;
            }
            if (nAdded <= 0) break;
        }
        const bool bGiven = nBest >= 0 && PlaceAtValueIfClean(pUnit, nBest);
        if (!bGiven) {
            ++m_nRoomsLeftAfterSearch;
            continue;
        }
        ++m_nRoomsGivenAfterSearch;
        pUnit->m_bMrtvy = 0;
        if (seen.insert(pRoom->m_pKartaHelper).second) given.push_back(pRoom->m_pKartaHelper);
    }
    if (m_nRoomsGivenAfterSearch > 0) {
        // Each unit given a room was counted as left (given up, or not reached); the figures
        // read after the run count what is left now.
        const auto less = [this](int nFigure) {
            return nFigure > m_nRoomsGivenAfterSearch ? nFigure - m_nRoomsGivenAfterSearch : 0;
        };
        m_nUnplaced = less(m_nUnplaced);
        ShowFigure(m_nReportedUnplaced, less(m_nReportedUnplaced));
        for (CKartaHelper* pKarta : given) WriteCardRooms(*pKarta);
    }
    AddDeveloperLog("rooms after the search: " + std::to_string(m_nRoomsGivenAfterSearch) + " given, " +
                    std::to_string(m_nRoomsLeftAfterSearch) + " left without a room\n");
    return m_nRoomsGivenAfterSearch;
}
