// CAlgoritmus: the group-day move's days laid again as an exact cover of their cells ("groupcover").
// Where every group's week is full, the cards a group-day move took off and the pending card
// must fill the free periods of their groups on those days exactly: each period of a group with
// as many lessons as free periods there is taken by one card. The plain lay (GroupDaysLay) picks
// the card with the fewest values and finds out that a period stays empty only when the cards
// run out, deep in its tree. This lay keeps its own picture of the cells: the students' atoms of
// each class (one group of each division) and the teachers at each period of those days, each
// card's values that break nothing with the cards left standing, and for each cell the values
// that can take it. At each node it branches on the cell of a full atom with the fewest values
// that can still take it, or on the card with the fewest values when that is fewer; a cell or a
// card with none ends the branch at once. The picture only guides the search: each value is set
// and its checks asked before the search goes on (a room, a daily limit, a block).

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "engine/model/CAlgoritmus.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameter.h"
#include "engine/model/CParameterKartaPozicia.h"
#include "engine/search/CPriebeznyProblem.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"

namespace {

/// A class whose divisions make more atoms than this (one group of each division) gets none:
/// the picture leaves its cells to the checks.
constexpr std::size_t kGroupCoverMaxAtoms = 512;

/// The atoms of one class: the mixed-radix digits of its divisions.
struct SClassAtoms {
    std::size_t nBase = 0;
    std::size_t nCount = 0;  ///< 0: no atoms (too many)
    std::vector<int> divisions;                       ///< the division numbers, in digit order
    std::vector<std::size_t> radix;                   ///< groups of each division
    std::map<const CSkupina*, std::pair<std::size_t, std::size_t>> digitOf;  ///< group -> (digit, value)
};

/// The steady clock in microseconds, as the run's clock.
std::int64_t GroupCoverNowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

struct CAlgoritmus::SGroupCover {
    std::size_t nCards = 0;
    std::size_t nSlots = 0;
    std::size_t nAtoms = 0;
    std::size_t nTeachers = 0;
    std::vector<std::vector<std::size_t>> atomsOf;     ///< each card's atoms
    std::vector<std::vector<std::size_t>> teachersOf;  ///< each card's teachers
    std::vector<std::vector<int>> values;              ///< each card's values that break nothing at the start
    std::vector<std::vector<std::vector<std::size_t>>> slotsOf;  ///< each card's value's slots
    /// Each cell (atom * nSlots + slot): the (card, value index) pairs that take it.
    std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> cellValues;
    std::vector<std::size_t> fullCells;  ///< the cells that must be taken (atoms with no spare period)
    std::vector<std::uint8_t> atomBusy;
    std::vector<std::uint8_t> teacherBusy;
    std::vector<std::uint8_t> laid;
    std::size_t nLaid = 0;
    std::int64_t nProbes = 0;
    std::int64_t nBudget = 0;
    std::int64_t nNodes = 0;
    std::int64_t nDeadlineUs = 0;  ///< the run's deadline (steady clock, microseconds); 0: none
    bool bOut = false;             ///< the budget or the deadline cut the search
    bool bProof = true;  ///< no branch cut by the budget
};

bool CAlgoritmus::GroupCoverFits(const SGroupCover& s, std::size_t nCard, std::size_t nValue) const {
    for (std::size_t nSlot : s.slotsOf[nCard][nValue]) {
        for (std::size_t a : s.atomsOf[nCard])
            if (s.atomBusy[a * s.nSlots + nSlot]) return false;
        for (std::size_t t : s.teachersOf[nCard])
            if (s.teacherBusy[t * s.nSlots + nSlot]) return false;
    }
    return true;
}

void CAlgoritmus::GroupCoverMark(SGroupCover& s, std::size_t nCard, std::size_t nValue, std::uint8_t nBusy) {
    for (std::size_t nSlot : s.slotsOf[nCard][nValue]) {
        for (std::size_t a : s.atomsOf[nCard]) s.atomBusy[a * s.nSlots + nSlot] = nBusy;
        for (std::size_t t : s.teachersOf[nCard]) s.teacherBusy[t * s.nSlots + nSlot] = nBusy;
    }
}

bool CAlgoritmus::GroupCoverPrepare(SGroupCover& s, const std::vector<CPriebeznyProblem*>& units,
                                    const std::vector<std::vector<int>>& values) {
    s.nCards = units.size();
    std::map<std::tuple<int, int, int>, std::size_t> slotIndex;
    std::map<const CObject*, std::size_t> teacherIndex;
    std::map<const CTrieda*, SClassAtoms> classAtoms;
    const auto atomsOfClass = [&](const CTrieda* pClass) -> SClassAtoms& {
        auto it = classAtoms.find(pClass);
        if (it != classAtoms.end()) return it->second;
        SClassAtoms& c = classAtoms[pClass];
        std::map<int, std::vector<const CSkupina*>> byDivision;
        for (CObject* p : pClass->m_lstSkupiny) {
            const auto* pGroup = static_cast<const CSkupina*>(p);
            if (!pGroup->m_bEntireClass) byDivision[pGroup->m_nDelenie].push_back(pGroup);
        }
        std::size_t nCount = 1;
        for (const auto& [nDivision, groups] : byDivision) {
            c.divisions.push_back(nDivision);
            c.radix.push_back(groups.size());
            for (std::size_t k = 0; k < groups.size(); ++k) c.digitOf[groups[k]] = {c.divisions.size() - 1, k};
            nCount *= groups.size();
            if (nCount > kGroupCoverMaxAtoms) break;
        }
        if (nCount <= kGroupCoverMaxAtoms) {
            c.nBase = s.nAtoms;
            c.nCount = nCount;
            s.nAtoms += nCount;
        }
        return c;
    };
    s.atomsOf.assign(s.nCards, {});
    s.teachersOf.assign(s.nCards, {});
    s.values.assign(s.nCards, {});
    s.slotsOf.assign(s.nCards, {});
    for (std::size_t i = 0; i < s.nCards; ++i) {
        auto* pHelper = DynamicDowncast<CKartaHelper>(units[i]->m_pParameter->GetHelper());
        if (!pHelper || !pHelper->m_pKarta || !pHelper->m_pKarta->m_pHodina) return false;
        const CHodina* pLesson = pHelper->m_pKarta->m_pHodina;
        // The card's atoms: of each class, those whose digit of a group's division is the group's
        // (an entire-class group, every atom of its class).
        std::map<const CTrieda*, std::vector<const CSkupina*>> groupsByClass;
        for (CObject* p : pLesson->m_lstSkupiny) {
            const auto* pGroup = static_cast<const CSkupina*>(p);
            if (pGroup->m_pTrieda) groupsByClass[pGroup->m_pTrieda].push_back(pGroup);
        }
        std::set<std::size_t> atoms;
        for (const auto& [pClass, groups] : groupsByClass) {
            const SClassAtoms& c = atomsOfClass(pClass);
            if (c.nCount == 0) continue;
            for (std::size_t a = 0; a < c.nCount; ++a) {
                bool bIn = false;
                for (const CSkupina* pGroup : groups) {
                    if (pGroup->m_bEntireClass) {
                        bIn = true;
                        break;
                    }
                    const auto it = c.digitOf.find(pGroup);
                    if (it == c.digitOf.end()) continue;
                    std::size_t nRest = a;
                    for (std::size_t d = 0; d < it->second.first; ++d) nRest /= c.radix[d];
                    if (nRest % c.radix[it->second.first] == it->second.second) {
                        bIn = true;
                        break;
                    }
                }
                if (bIn) atoms.insert(c.nBase + a);
            }
        }
        s.atomsOf[i].assign(atoms.begin(), atoms.end());
        for (CObject* pTeacher : pLesson->m_lstUcitelia) {
            const auto it = teacherIndex.emplace(pTeacher, teacherIndex.size()).first;
            s.teachersOf[i].push_back(it->second);
        }
        // The values that break nothing with the cards left standing, and the periods they take.
        auto* pPozicia = static_cast<CParameterKartaPozicia*>(units[i]->m_pParameter);
        const int nLength = std::max(1, pHelper->m_pKarta->GetLength());
        for (int v : values[i]) {
            ++s.nProbes;
            if (!GroupDaysClean(units[i], v)) continue;
            int nWeekKey = 0, nDayKey = 0, nPeriod = 0;
            if (!pPozicia->Decode(v, nWeekKey, nDayKey, nPeriod)) continue;
            std::vector<std::size_t> slots;
            for (int k = 0; k < nLength; ++k) {
                const auto key = std::make_tuple(nWeekKey, nDayKey, nPeriod + k);
                slots.push_back(slotIndex.emplace(key, slotIndex.size()).first->second);
            }
            s.values[i].push_back(v);
            s.slotsOf[i].push_back(std::move(slots));
        }
        if (s.values[i].empty()) return false;
    }
    s.nSlots = slotIndex.size();
    s.nTeachers = teacherIndex.size();
    s.cellValues.assign(s.nAtoms * s.nSlots, {});
    std::vector<int> demand(s.nAtoms, 0);
    for (std::size_t i = 0; i < s.nCards; ++i) {
        const int nLength = s.slotsOf[i].empty() ? 0 : static_cast<int>(s.slotsOf[i].front().size());
        for (std::size_t a : s.atomsOf[i]) demand[a] += nLength;
        for (std::size_t j = 0; j < s.values[i].size(); ++j)
            for (std::size_t nSlot : s.slotsOf[i][j])
                for (std::size_t a : s.atomsOf[i])
                    s.cellValues[a * s.nSlots + nSlot].emplace_back(static_cast<std::uint32_t>(i),
                                                                     static_cast<std::uint32_t>(j));
    }
    // An atom whose cards need as many periods as the cells they can take has every such cell
    // taken; one that needs more cannot be laid on these days.
    for (std::size_t a = 0; a < s.nAtoms; ++a) {
        if (demand[a] == 0) continue;
        int nSupply = 0;
        for (std::size_t nSlot = 0; nSlot < s.nSlots; ++nSlot) nSupply += s.cellValues[a * s.nSlots + nSlot].empty() ? 0 : 1;
        if (nSupply < demand[a]) return false;
        if (nSupply == demand[a])
            for (std::size_t nSlot = 0; nSlot < s.nSlots; ++nSlot)
                if (!s.cellValues[a * s.nSlots + nSlot].empty()) s.fullCells.push_back(a * s.nSlots + nSlot);
    }
    s.atomBusy.assign(s.nAtoms * s.nSlots, 0);
    s.teacherBusy.assign(s.nTeachers * s.nSlots, 0);
    s.laid.assign(s.nCards, 0);
    return true;
}

bool CAlgoritmus::GroupCoverSearch(SGroupCover& s, const std::vector<CPriebeznyProblem*>& units) {
    if (s.nLaid == s.nCards) return true;
    if (s.bOut || m_bAbort || s.nProbes >= s.nBudget ||
        ((s.nNodes & 255) == 0 && s.nDeadlineUs > 0 && GroupCoverNowUs() >= s.nDeadlineUs)) {
        s.bOut = true;
        s.bProof = false;
        return false;
    }
    ++s.nNodes;
    // The branch: the card with the fewest values that fit the picture, or the full cell with the
    // fewest values that can still take it when that is fewer.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> branch;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> fits;
    std::size_t nBest = SIZE_MAX;
    for (std::size_t i = 0; i < s.nCards && nBest > 1; ++i) {
        if (s.laid[i]) continue;
        fits.clear();
        for (std::size_t j = 0; j < s.values[i].size() && fits.size() < nBest; ++j)
            if (GroupCoverFits(s, i, j)) fits.emplace_back(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j));
        if (fits.empty()) return false;
        if (fits.size() < nBest) {
            nBest = fits.size();
            branch.swap(fits);
        }
    }
    for (std::size_t nCell : s.fullCells) {
        if (nBest <= 1) break;
        if (s.atomBusy[nCell]) continue;
        fits.clear();
        for (const auto& [i, j] : s.cellValues[nCell]) {
            if (s.laid[i] || !GroupCoverFits(s, i, j)) continue;
            fits.emplace_back(i, j);
            if (fits.size() >= nBest) break;
        }
        if (fits.empty()) return false;
        if (fits.size() < nBest) {
            nBest = fits.size();
            branch.swap(fits);
        }
    }
    for (std::size_t k = branch.size(); k > 1; --k) {
        const std::size_t r = GroupDaysDrawFor(m_nSeed, m_nRandomCounter++) % k;
        std::swap(branch[k - 1], branch[r]);
    }
    for (const auto& [i, j] : branch) {
        if (s.bOut || m_bAbort || s.nProbes >= s.nBudget) {
            s.bOut = true;
            s.bProof = false;
            break;
        }
        ++s.nProbes;
        if (!GroupDaysClean(units[i], s.values[i][j], true)) continue;
        s.laid[i] = 1;
        ++s.nLaid;
        GroupCoverMark(s, i, j, 1);
        if (GroupCoverSearch(s, units)) return true;
        GroupCoverMark(s, i, j, 0);
        s.laid[i] = 0;
        --s.nLaid;
        TakeOffUnit(units[i]);
    }
    return false;
}

bool CAlgoritmus::GroupCoverLay(const std::vector<CPriebeznyProblem*>& units, const std::vector<std::vector<int>>& values,
                                std::int64_t nBudget) {
    SGroupCover s;
    s.nBudget = nBudget;
    s.nDeadlineUs = m_nGroupDaysDeadlineUs;
    if (!GroupCoverPrepare(s, units, values)) {
        ++m_nGroupCoverProofs;
        m_nGroupCoverProbes += s.nProbes;
        return false;
    }
    const bool bLaid = GroupCoverSearch(s, units);
    m_nGroupCoverProbes += s.nProbes;
    m_nGroupCoverNodes += s.nNodes;
    if (!bLaid && s.bProof) ++m_nGroupCoverProofs;
    return bLaid;
}
