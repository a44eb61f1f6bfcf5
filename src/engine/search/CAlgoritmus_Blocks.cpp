// CAlgoritmus: the rigid blocks that the groups' full weeks force ("blockunit"). A group whose
// at-most-one area (its own area, whose check keeps two cards off one position) holds cards of
// as many periods as the cells its cards can cover is taught at every one of those cells. In a
// component of such groups (groups joined by the lessons they share) with one set of cells, the
// lessons running at a cell cover the component's groups exactly once; the lessons are taken by
// their groups (a part: the cards of the lessons of one set of groups), so each cell holds one
// exact cover of the component by its parts. A part that lies only in covers holding the same
// other parts runs only together with them: those parts form a rigid block and take the same
// cells. A block is kept only when every cover of its component was listed, so it holds in every
// timetable the checks allow. The placement loop places a card's mates (one card of the same
// length of each other part) at its period and a kick-out step takes them off with it.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <numeric>
#include <unordered_map>
#include <vector>

#include "engine/expressions/CCheck.h"
#include "engine/expressions/CPlocha.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameter.h"
#include "engine/model/CParameterKartaPozicia.h"
#include "engine/model/CSkupinaHelper.h"
#include "engine/search/CBacktrack.h"
#include "engine/search/CPriebeznyProblem.h"
#include "engine/search/MixRandom.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CDraftZlavaObject.h"
#include "model/CRok.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CVolno.h"

namespace blocks_detail {

/// The most exact covers listed for one component, and the most steps of their search: a
/// component past either keeps no block.
constexpr std::size_t kBlockMaxCovers = 20000;
constexpr std::int64_t kBlockMaxSteps = 5000000;
/// A cell: week bit, day bit and period, each below 32.
constexpr int kBlockCellSide = 32;

int CellOf(int nWeek, int nDay, int nPeriod) {
    return (nWeek * kBlockCellSide + nDay) * kBlockCellSide + nPeriod;
}

struct SBlockCard {
    CKartaHelper* pHelper = nullptr;
    int nLength = 1;
    int nBlock = -1;
    int nPart = -1;  ///< the part's index inside its block
    int nCoverComponent = -1;  ///< the component of full weeks whose covers were listed
    int nCoverPart = -1;       ///< the card's part inside that component
};

struct SBlock {
    std::vector<std::vector<int>> parts;  ///< each part's cards (indices into the cards)
    bool bAligned = false;                ///< the parts have the same card lengths
    bool bOneLength = false;              ///< ... and every card has one length
};

/// A set of small indices as words of bits.
using Bits = std::vector<std::uint64_t>;

/// A component of full weeks with its exact covers listed ("coverorder"), and a picture of its
/// cards taken once per ranked list of moves.
struct SCoverComponent {
    std::vector<int> cards;          ///< its cards (indices into the cards)
    std::vector<int> cells;          ///< its groups' cells, sorted
    std::size_t nCoverWords = 0;     ///< words of a set of covers
    std::size_t nPartWords = 0;      ///< words of a set of parts
    std::vector<Bits> partCovers;    ///< each part's covers
    // The picture, valid while nStamp is the algorithm's stamp.
    std::int64_t nStamp = -1;
    std::vector<int> pending;            ///< each part's periods of cards not placed
    std::vector<std::uint64_t> present;  ///< each cell's parts standing there (nPartWords a cell)
    std::vector<std::uint64_t> inCovers; ///< each cell's covers holding every part standing there
    std::vector<std::uint64_t> closed;   ///< each cell's covers holding a part neither there nor pending
    std::vector<std::uint64_t> openTo;   ///< each cell's parts pending that could still join it (nPartWords a cell)
    std::vector<int> tight;              ///< the parts pending with no more open cells than periods pending
    std::vector<std::uint64_t> needs;    ///< each cell's pending parts held by every open cover there (nPartWords a cell)
    std::vector<int> needed;             ///< each part's cells whose open covers all hold it
};

bool Intersects(const Bits& a, const Bits& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] & b[i]) return true;
    return false;
}

/// The exact covers of the groups 0 .. nGroups - 1 by the parts (sets of groups); false when
/// there are more than the limit or the search runs too long.
class CExactCovers {
public:
    CExactCovers(int nGroups, const std::vector<Bits>& parts) : m_nGroups(nGroups), m_parts(parts) {
        m_byGroup.resize(static_cast<std::size_t>(nGroups));
        for (std::size_t p = 0; p < parts.size(); ++p)
            for (int g = 0; g < nGroups; ++g)
                if (parts[p][static_cast<std::size_t>(g) / 64] >> (g % 64) & 1u) m_byGroup[static_cast<std::size_t>(g)].push_back(static_cast<int>(p));
    }
    bool List(std::vector<std::vector<int>>& covers) {
        Bits covered((static_cast<std::size_t>(m_nGroups) + 63) / 64, 0);
        std::vector<int> chosen;
        m_bOver = false;
        Walk(covered, chosen, covers);
        return !m_bOver;
    }

private:
    void Walk(Bits& covered, std::vector<int>& chosen, std::vector<std::vector<int>>& covers) {
        if (m_bOver) return;
        if (++m_nSteps > kBlockMaxSteps) {
            m_bOver = true;
            return;
        }
        int nFirst = -1;
        for (std::size_t w = 0; w < covered.size() && nFirst < 0; ++w) {
            std::uint64_t nFree = ~covered[w];
            if (w + 1 == covered.size() && m_nGroups % 64) nFree &= (std::uint64_t{1} << (m_nGroups % 64)) - 1;
            if (nFree) nFirst = static_cast<int>(w * 64) + std::countr_zero(nFree);
        }
        if (nFirst < 0) {
            if (covers.size() >= kBlockMaxCovers) {
                m_bOver = true;
                return;
            }
            covers.push_back(chosen);
            return;
        }
        for (int p : m_byGroup[static_cast<std::size_t>(nFirst)]) {
            const Bits& part = m_parts[static_cast<std::size_t>(p)];
            if (Intersects(part, covered)) continue;
            for (std::size_t w = 0; w < covered.size(); ++w) covered[w] |= part[w];
            chosen.push_back(p);
            Walk(covered, chosen, covers);
            chosen.pop_back();
            for (std::size_t w = 0; w < covered.size(); ++w) covered[w] &= ~part[w];
            if (m_bOver) return;
        }
    }

    int m_nGroups;
    const std::vector<Bits>& m_parts;
    std::vector<std::vector<int>> m_byGroup;
    std::int64_t m_nSteps = 0;
    bool m_bOver = false;
};

/// The at-most-one check of a group's own area: two cards never share a position.
bool HasAtMostOneCheck(CPlocha* pPlocha) {
    if (!pPlocha) return false;
    return std::any_of(pPlocha->m_SimpleChecks.begin(), pPlocha->m_SimpleChecks.end(), [](CObject* p) {
        const auto* pCheck = static_cast<const CCheck*>(p);
        return pCheck->m_nTyp == CheckTypeMaxCardsAtPosition && pCheck->m_nLimit == 1 && !pCheck->m_bOptimize;
    });
}

}  // namespace blocks_detail

struct CAlgoritmus::SBlockState {
    std::vector<blocks_detail::SBlockCard> cards;
    std::unordered_map<const CObject*, int> cardOfHelper;
    std::vector<blocks_detail::SBlock> blocks;
    std::vector<blocks_detail::SCoverComponent> coverComponents;
    int nUsedBlocks = 0;  ///< blocks of the key's kind
    int nUsedForKey = -1; ///< the key nUsedBlocks was counted for

    void Find(CAlgoritmus& alg);
};

void CAlgoritmus::BlockStateDeleter::operator()(SBlockState* p) const { delete p; }

void CAlgoritmus::SBlockState::Find(CAlgoritmus& alg) {
    using namespace blocks_detail;
    // A card's cells are its weeks, days and periods: in a year of several terms two cards of one
    // group may share a cell in different terms, and a load equal to the cells proves nothing.
    if (!alg.GetRok() || alg.GetRok()->GetTermCount() != 1) return;
    // The cards by lesson, and each card's cells: every cell a value of it covers (a value over
    // several days or weeks makes its lesson's groups unusable).
    std::unordered_map<const CObject*, std::vector<int>> cardsOfLesson;
    std::vector<std::vector<int>> cardCells;
    std::vector<char> cardOneCell;
    for (CObject* p : alg.GetHelpers(HelperKindKarta)) {
        auto* pHelper = DynamicDowncast<CKartaHelper>(p);
        if (!pHelper || !pHelper->m_pPozicia || !pHelper->m_pKarta || !pHelper->m_pKarta->m_pHodina) continue;
        const int n = static_cast<int>(cards.size());
        SBlockCard card;
        card.pHelper = pHelper;
        card.nLength = pHelper->m_nExtraPeriods + 1;
        cards.push_back(card);
        cardOfHelper.emplace(pHelper, n);
        cardsOfLesson[pHelper->m_pKarta->m_pHodina].push_back(n);
        std::vector<int> cells;
        bool bUsable = true;
        CParameterKartaPozicia* pPozicia = pHelper->m_pPozicia;
        for (int v = 0; v < pPozicia->GetValueCount() && bUsable; ++v) {
            int nWeekKey = 0;
            int nDayKey = 0;
            int nPeriod = -1;
            if (!pPozicia->Decode(v, nWeekKey, nDayKey, nPeriod)) continue;
            const auto nWeeks = static_cast<unsigned>(nWeekKey);
            const auto nDays = static_cast<unsigned>(nDayKey);
            if (std::popcount(nWeeks) != 1 || std::popcount(nDays) != 1 || nPeriod < 0 ||
                nPeriod + card.nLength > kBlockCellSide || std::countr_zero(nWeeks) >= kBlockCellSide ||
                std::countr_zero(nDays) >= kBlockCellSide) {
                bUsable = false;
                break;
            }
            for (int q = nPeriod; q < nPeriod + card.nLength; ++q)
                cells.push_back(CellOf(std::countr_zero(nWeeks), std::countr_zero(nDays), q));
        }
        std::sort(cells.begin(), cells.end());
        cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
        cardCells.push_back(std::move(cells));
        cardOneCell.push_back(bUsable ? 1 : 0);
    }

    // The groups: each group's lessons (its own area's, under an at-most-one check), its load and
    // cells; full when the load reaches the cells.
    struct SGroup {
        std::vector<const CObject*> lessons;
        std::vector<int> cells;
        bool bFull = false;
    };
    std::vector<SGroup> groups;
    const bool bClassOffStrict = !alg.IsZlavaOff(ZlavaClassTimeOff) && !alg.IsZlavaSoft(ZlavaClassTimeOff, false);
    std::unordered_map<const CObject*, std::vector<int>> groupsOfLesson;
    for (CObject* p : alg.GetHelpers(HelperKindSkupina)) {
        auto* pGroup = DynamicDowncast<CSkupinaHelper>(p);
        if (!pGroup) continue;
        CPlocha* pPlocha = pGroup->GetOwnPlocha();
        SGroup group;
        const int nGroup = static_cast<int>(groups.size());
        bool bUsable = HasAtMostOneCheck(pPlocha);
        int nLoad = 0;
        if (pPlocha)
            for (CObject* pLesson : pPlocha->m_Hodiny) {
                group.lessons.push_back(pLesson);
                groupsOfLesson[pLesson].push_back(nGroup);
                auto it = cardsOfLesson.find(pLesson);
                if (it == cardsOfLesson.end()) continue;
                for (int c : it->second) {
                    nLoad += cards[static_cast<std::size_t>(c)].nLength;
                    if (!cardOneCell[static_cast<std::size_t>(c)]) bUsable = false;
                    group.cells.insert(group.cells.end(), cardCells[static_cast<std::size_t>(c)].begin(),
                                       cardCells[static_cast<std::size_t>(c)].end());
                }
            }
        std::sort(group.cells.begin(), group.cells.end());
        group.cells.erase(std::unique(group.cells.begin(), group.cells.end()), group.cells.end());
        // The class's strict time off (its breaks among it): no card of the group stands there.
        const CSkupina* pSkupina = pGroup->m_pSkupina;
        CVolno* pClassOff = bClassOffStrict && pSkupina && pSkupina->m_pTrieda ? pSkupina->m_pTrieda->m_pVolno : nullptr;
        if (pClassOff)
            std::erase_if(group.cells, [pClassOff](int nCell) {
                const int nDay = nCell / kBlockCellSide % kBlockCellSide;
                const int nPeriod = nCell % kBlockCellSide;
                return pClassOff->AccessCellsAt(-1, -1, nDay, nPeriod, nullptr, CVolno::OpMin) <= kVolnoUnavailable;
            });
        group.bFull = bUsable && nLoad > 0 && nLoad == static_cast<int>(group.cells.size());
        groups.push_back(std::move(group));
    }

    // The parts: the lessons by the set of groups whose areas hold them.
    std::map<std::vector<int>, int> partOfGroups;
    std::vector<std::vector<int>> partGroups;
    std::vector<std::vector<int>> partCards;
    for (auto& [pLesson, lessonGroups] : groupsOfLesson) {
        std::sort(lessonGroups.begin(), lessonGroups.end());
        lessonGroups.erase(std::unique(lessonGroups.begin(), lessonGroups.end()), lessonGroups.end());
        auto [it, bNew] = partOfGroups.emplace(lessonGroups, static_cast<int>(partGroups.size()));
        if (bNew) {
            partGroups.push_back(lessonGroups);
            partCards.emplace_back();
        }
        auto itCards = cardsOfLesson.find(pLesson);
        if (itCards != cardsOfLesson.end())
            partCards[static_cast<std::size_t>(it->second)].insert(partCards[static_cast<std::size_t>(it->second)].end(),
                                                                   itCards->second.begin(), itCards->second.end());
    }
    // The map's order of the parts is by their groups, so the blocks come out the same in every
    // run; each part's cards by their place among the helpers.
    for (std::vector<int>& v : partCards) std::sort(v.begin(), v.end());

    // The components: groups joined by their parts.
    std::vector<int> parent(groups.size());
    std::iota(parent.begin(), parent.end(), 0);
    const auto find = [&parent](int x) {
        while (parent[static_cast<std::size_t>(x)] != x) {
            parent[static_cast<std::size_t>(x)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(x)])];
            x = parent[static_cast<std::size_t>(x)];
        }
        return x;
    };
    for (const std::vector<int>& pg : partGroups)
        for (std::size_t i = 1; i < pg.size(); ++i) parent[static_cast<std::size_t>(find(pg[i]))] = find(pg[0]);
    std::map<int, std::vector<int>> partsOfComponent;
    for (std::size_t p = 0; p < partGroups.size(); ++p)
        if (!partGroups[p].empty()) partsOfComponent[find(partGroups[p][0])].push_back(static_cast<int>(p));

    for (const auto& [nRoot, componentParts] : partsOfComponent) {
        // Every group full, all with one set of cells, every part with cards.
        std::vector<int> members;
        for (std::size_t g = 0; g < groups.size(); ++g)
            if (find(static_cast<int>(g)) == nRoot) members.push_back(static_cast<int>(g));
        bool bFull = componentParts.size() > 1;
        for (int g : members)
            if (!groups[static_cast<std::size_t>(g)].bFull || groups[static_cast<std::size_t>(g)].cells != groups[static_cast<std::size_t>(members[0])].cells)
                bFull = false;
        for (int p : componentParts)
            if (partCards[static_cast<std::size_t>(p)].empty()) bFull = false;
        if (!bFull) continue;
        std::unordered_map<int, int> local;
        for (int g : members) local.emplace(g, static_cast<int>(local.size()));
        const std::size_t nWords = (members.size() + 63) / 64;
        std::vector<Bits> parts;
        for (int p : componentParts) {
            Bits bits(nWords, 0);
            for (int g : partGroups[static_cast<std::size_t>(p)]) {
                const int l = local[g];
                bits[static_cast<std::size_t>(l) / 64] |= std::uint64_t{1} << (l % 64);
            }
            parts.push_back(std::move(bits));
        }
        std::vector<std::vector<int>> covers;
        CExactCovers search(static_cast<int>(members.size()), parts);
        if (!search.List(covers) || covers.empty()) continue;
        {
            SCoverComponent component;
            component.cells = groups[static_cast<std::size_t>(members[0])].cells;
            component.nCoverWords = (covers.size() + 63) / 64;
            component.nPartWords = (componentParts.size() + 63) / 64;
            component.partCovers.assign(componentParts.size(), Bits(component.nCoverWords, 0));
            for (std::size_t k = 0; k < covers.size(); ++k)
                for (int i : covers[k])
                    component.partCovers[static_cast<std::size_t>(i)][k / 64] |= std::uint64_t{1} << (k % 64);
            const int nComponent = static_cast<int>(coverComponents.size());
            for (std::size_t j = 0; j < componentParts.size(); ++j)
                for (int c : partCards[static_cast<std::size_t>(componentParts[j])]) {
                    cards[static_cast<std::size_t>(c)].nCoverComponent = nComponent;
                    cards[static_cast<std::size_t>(c)].nCoverPart = static_cast<int>(j);
                    component.cards.push_back(c);
                }
            coverComponents.push_back(std::move(component));
        }
        // Each part's mates: the parts in every cover that holds it.
        const std::size_t nParts = parts.size();
        std::vector<std::vector<char>> together(nParts);
        for (const std::vector<int>& cover : covers) {
            std::vector<char> in(nParts, 0);
            for (int i : cover) in[static_cast<std::size_t>(i)] = 1;
            for (int i : cover) {
                auto& t = together[static_cast<std::size_t>(i)];
                if (t.empty())
                    t = in;
                else
                    for (std::size_t j = 0; j < nParts; ++j) t[j] = static_cast<char>(t[j] && in[j]);
            }
        }
        // A part in no cover: the year has no timetable, and no block is kept.
        if (std::any_of(together.begin(), together.end(), [](const std::vector<char>& t) { return t.empty(); })) continue;
        std::vector<char> done(nParts, 0);
        for (std::size_t i = 0; i < nParts; ++i) {
            if (done[i]) continue;
            const std::vector<char>& mates = together[i];
            std::vector<int> block;
            for (std::size_t j = 0; j < nParts; ++j)
                if (mates[j]) block.push_back(static_cast<int>(j));
            if (block.size() < 2) continue;
            if (!std::all_of(block.begin(), block.end(), [&](int j) { return together[static_cast<std::size_t>(j)] == mates; }))
                continue;
            for (int j : block) done[static_cast<std::size_t>(j)] = 1;
            SBlock out;
            std::vector<std::vector<int>> lengths;
            for (int j : block) {
                const std::vector<int>& pc = partCards[static_cast<std::size_t>(componentParts[static_cast<std::size_t>(j)])];
                out.parts.push_back(pc);
                std::vector<int> l;
                for (int c : pc) l.push_back(cards[static_cast<std::size_t>(c)].nLength);
                std::sort(l.begin(), l.end());
                lengths.push_back(std::move(l));
            }
            out.bAligned = std::all_of(lengths.begin(), lengths.end(), [&](const std::vector<int>& l) { return l == lengths[0]; });
            out.bOneLength = out.bAligned && lengths[0].front() == lengths[0].back();
            const int nBlock = static_cast<int>(blocks.size());
            for (std::size_t q = 0; q < out.parts.size(); ++q)
                for (int c : out.parts[q]) {
                    cards[static_cast<std::size_t>(c)].nBlock = nBlock;
                    cards[static_cast<std::size_t>(c)].nPart = static_cast<int>(q);
                }
            blocks.push_back(std::move(out));
        }
    }
}

CAlgoritmus::SBlockState* CAlgoritmus::BlockState() {
    if (!m_pBlocks) {
        m_pBlocks.reset(new SBlockState);
        m_pBlocks->Find(*this);
        int nAligned = 0;
        int nOne = 0;
        std::size_t nCards = 0;
        for (const blocks_detail::SBlock& b : m_pBlocks->blocks) {
            nAligned += b.bAligned ? 1 : 0;
            nOne += b.bOneLength ? 1 : 0;
            for (const auto& part : b.parts) nCards += part.size();
        }
        AddDeveloperLog("blocks: " + std::to_string(m_pBlocks->blocks.size()) + " rigid blocks of " +
                        std::to_string(nCards) + " cards, " + std::to_string(nAligned) + " aligned, " +
                        std::to_string(nOne) + " of one card length, " +
                        std::to_string(m_pBlocks->coverComponents.size()) + " components with their covers\n");
    }
    return m_pBlocks.get();
}

namespace {

/// Whether the block is of the kind the key places: one card length with 4, else aligned.
bool BlockOfKeysKind(const blocks_detail::SBlock& block, int nKey) {
    return (nKey & 4) ? block.bOneLength : block.bAligned;
}

/// The block card of a placement unit of the key's kind of block, or null.
const blocks_detail::SBlockCard* BlockCardOf(CAlgoritmus::SBlockState& state, int nKey, const CPriebeznyProblem* pUnit) {
    if (pUnit->m_pParameter->m_nTyp != ParameterTypeKartaPozicia) return nullptr;
    auto it = state.cardOfHelper.find(pUnit->m_pParameter->GetHelper());
    if (it == state.cardOfHelper.end()) return nullptr;
    const blocks_detail::SBlockCard& card = state.cards[static_cast<std::size_t>(it->second)];
    if (card.nBlock < 0) return nullptr;
    const blocks_detail::SBlock& block = state.blocks[static_cast<std::size_t>(card.nBlock)];
    if (!BlockOfKeysKind(block, nKey)) return nullptr;
    return &card;
}

/// The card's first cell: week key, day key and period; false when not placed.
bool BlockCardPlace(const CKartaHelper* pHelper, int& nWeekKey, int& nDayKey, int& nPeriod) {
    const int nValue = pHelper->m_pPozicia->GetValue();
    return nValue >= 0 && pHelper->m_pPozicia->Decode(nValue, nWeekKey, nDayKey, nPeriod);
}

/// A placed unit's block card, its block and the card's first cell.
struct SPlacedBlockCard {
    const blocks_detail::SBlockCard* pCard = nullptr;
    const blocks_detail::SBlock* pBlock = nullptr;
    int nWeekKey = 0;
    int nDayKey = 0;
    int nPeriod = -1;
};

/// The unit's card when it is placed and of the key's kind of block; false otherwise.
bool PlacedBlockCardOf(CAlgoritmus::SBlockState& state, int nKey, const CPriebeznyProblem* pUnit, SPlacedBlockCard& out) {
    out.pCard = BlockCardOf(state, nKey, pUnit);
    if (!out.pCard || !BlockCardPlace(out.pCard->pHelper, out.nWeekKey, out.nDayKey, out.nPeriod)) return false;
    out.pBlock = &state.blocks[static_cast<std::size_t>(out.pCard->nBlock)];
    return true;
}

/// Moves a mate just placed to right after the unit at nAt and the nMoved mates moved before it
/// in the order (the placed units stand before the loop's place); one pending before the unit
/// stays where it stands (placed now, the walk passes it). nMoved grows when it moved.
void MoveMateAfter(CFastObList& order, CPriebeznyProblem* pMate, int nAt, int& nMoved) {
    const int nFrom = order.Find(pMate);
    const int nTo = nAt + 1 + nMoved;
    if (nFrom < nTo) return;
    for (int i = nFrom; i > nTo; --i) order.SetAt(i, order.GetAt(i - 1));
    order.SetAt(nTo, pMate);
    ++nMoved;
}

}  // namespace

bool CAlgoritmus::BlockUnitsInUse() {
    if (m_nengine_blockunit <= 0) return false;
    SBlockState* pState = BlockState();
    if (pState->nUsedForKey != m_nengine_blockunit) {
        pState->nUsedForKey = m_nengine_blockunit;
        pState->nUsedBlocks = 0;
        for (const blocks_detail::SBlock& b : pState->blocks)
            pState->nUsedBlocks += BlockOfKeysKind(b, m_nengine_blockunit) ? 1 : 0;
    }
    return pState->nUsedBlocks > 0;
}

bool CAlgoritmus::HasCoverComponents() { return !BlockState()->coverComponents.empty(); }

namespace {

/// The cell's index among the component's cells, or -1.
int CoverCellIndex(const blocks_detail::SCoverComponent& component, int nCell) {
    auto it = std::lower_bound(component.cells.begin(), component.cells.end(), nCell);
    return it != component.cells.end() && *it == nCell ? static_cast<int>(it - component.cells.begin()) : -1;
}

/// The component's picture of its cards as they stand: each part's pending periods, and at each
/// cell the parts standing there, the covers holding all of them and the covers holding a part
/// that neither stands there nor has a card pending.
void TakeCoverPicture(CAlgoritmus::SBlockState& state, blocks_detail::SCoverComponent& component, bool bTight, bool bNeeded) {
    using namespace blocks_detail;
    const std::size_t nCells = component.cells.size();
    const std::size_t nParts = component.partCovers.size();
    const std::size_t nCw = component.nCoverWords;
    const std::size_t nPw = component.nPartWords;
    component.pending.assign(nParts, 0);
    component.present.assign(nCells * nPw, 0);
    component.inCovers.assign(nCells * nCw, ~std::uint64_t{0});
    component.closed.assign(nCells * nCw, 0);
    for (int c : component.cards) {
        const SBlockCard& card = state.cards[static_cast<std::size_t>(c)];
        const auto nPart = static_cast<std::size_t>(card.nCoverPart);
        int nWeekKey = 0;
        int nDayKey = 0;
        int nPeriod = -1;
        if (!BlockCardPlace(card.pHelper, nWeekKey, nDayKey, nPeriod)) {
            component.pending[nPart] += card.nLength;
            continue;
        }
        if (std::popcount(static_cast<unsigned>(nWeekKey)) != 1 || std::popcount(static_cast<unsigned>(nDayKey)) != 1) continue;
        const int nWeek = std::countr_zero(static_cast<unsigned>(nWeekKey));
        const int nDay = std::countr_zero(static_cast<unsigned>(nDayKey));
        for (int q = nPeriod; q < nPeriod + card.nLength; ++q) {
            const int nIndex = CoverCellIndex(component, CellOf(nWeek, nDay, q));
            if (nIndex < 0) continue;
            const auto i = static_cast<std::size_t>(nIndex);
            component.present[i * nPw + nPart / 64] |= std::uint64_t{1} << (nPart % 64);
            for (std::size_t w = 0; w < nCw; ++w) component.inCovers[i * nCw + w] &= component.partCovers[nPart][w];
        }
    }
    for (std::size_t i = 0; i < nCells; ++i)
        for (std::size_t j = 0; j < nParts; ++j) {
            if (component.pending[j] > 0 || (component.present[i * nPw + j / 64] >> (j % 64) & 1u)) continue;
            for (std::size_t w = 0; w < nCw; ++w) component.closed[i * nCw + w] |= component.partCovers[j][w];
        }
    // "coverorder" with 4: the cells each pending part could still join (an open cover there
    // holds it), and the parts with no more of them than their pending periods.
    component.tight.clear();
    if (!bTight && !bNeeded) return;
    component.openTo.assign(nCells * nPw, 0);
    component.needs.assign(nCells * nPw, 0);
    component.needed.assign(nParts, 0);
    std::vector<int> open(nParts, 0);
    for (std::size_t i = 0; i < nCells; ++i)
        for (std::size_t j = 0; j < nParts; ++j) {
            if (component.pending[j] == 0 || (component.present[i * nPw + j / 64] >> (j % 64) & 1u)) continue;
            bool bOpen = false;
            bool bAll = true;
            bool bAny = false;
            for (std::size_t w = 0; w < nCw; ++w) {
                const std::uint64_t nOpen = component.inCovers[i * nCw + w] & ~component.closed[i * nCw + w];
                bOpen = bOpen || (nOpen & component.partCovers[j][w]) != 0;
                bAll = bAll && (nOpen & ~component.partCovers[j][w]) == 0;
                bAny = bAny || nOpen != 0;
            }
            if (!bOpen) continue;
            component.openTo[i * nPw + j / 64] |= std::uint64_t{1} << (j % 64);
            ++open[j];
            if (bAll && bAny) {
                component.needs[i * nPw + j / 64] |= std::uint64_t{1} << (j % 64);
                ++component.needed[j];
            }
        }
    if (!bTight) return;
    for (std::size_t j = 0; j < nParts; ++j)
        if (component.pending[j] > 0 && open[j] <= component.pending[j]) component.tight.push_back(static_cast<int>(j));
}

}  // namespace

int CAlgoritmus::CoverLevelAt(const CObject* pKartaHelper, int nWeekKey, int nDayKey, int nPeriod) {
    using namespace blocks_detail;
    SBlockState* pState = BlockState();
    auto it = pState->cardOfHelper.find(pKartaHelper);
    if (it == pState->cardOfHelper.end()) return -1;
    const SBlockCard& card = pState->cards[static_cast<std::size_t>(it->second)];
    if (card.nCoverComponent < 0) return -1;
    if (std::popcount(static_cast<unsigned>(nWeekKey)) != 1 || std::popcount(static_cast<unsigned>(nDayKey)) != 1 || nPeriod < 0)
        return -1;
    SCoverComponent& component = pState->coverComponents[static_cast<std::size_t>(card.nCoverComponent)];
    if (component.nStamp != m_nCoverStamp) {
        TakeCoverPicture(*pState, component, (m_nengine_coverorder & 4) != 0, (m_nengine_coverorder & 8) != 0);
        component.nStamp = m_nCoverStamp;
    }
    const std::size_t nCw = component.nCoverWords;
    const std::size_t nPw = component.nPartWords;
    const auto nPart = static_cast<std::size_t>(card.nCoverPart);
    const Bits& own = component.partCovers[nPart];
    const bool bOwnClosed = component.pending[nPart] == 0;
    const int nWeek = std::countr_zero(static_cast<unsigned>(nWeekKey));
    const int nDay = std::countr_zero(static_cast<unsigned>(nDayKey));
    bool bTakes = false;
    // With 8: a pending card of a part that other cells need (their open covers all hold it)
    // placed where its part's cards left pending no longer reach all of them.
    const bool bNeeded = (m_nengine_coverorder & 8) && card.pHelper->m_pPozicia->GetValue() < 0;
    int nNeededLeft = bNeeded ? component.needed[nPart] : 0;
    for (int q = nPeriod; q < nPeriod + card.nLength; ++q) {
        const int nIndex = CoverCellIndex(component, CellOf(nWeek, nDay, q));
        if (nIndex < 0) return 0;
        const auto i = static_cast<std::size_t>(nIndex);
        const bool bOwnThere = component.present[i * nPw + nPart / 64] >> (nPart % 64) & 1u;
        bool bOpen = false;
        Bits& covers = m_CoverScratch;
        covers.assign(nCw, 0);
        if (bOwnClosed && !bOwnThere) {
            // The card's part counts among the closed parts of the cell (its cards all stand
            // elsewhere, this one among them): the closed covers without it.
            Bits closed(nCw, 0);
            for (std::size_t j = 0; j < component.partCovers.size(); ++j) {
                if (j == nPart || component.pending[j] > 0 || (component.present[i * nPw + j / 64] >> (j % 64) & 1u)) continue;
                for (std::size_t w = 0; w < nCw; ++w) closed[w] |= component.partCovers[j][w];
            }
            for (std::size_t w = 0; w < nCw; ++w) {
                covers[w] = component.inCovers[i * nCw + w] & own[w] & ~closed[w];
                bOpen = bOpen || covers[w] != 0;
            }
        } else {
            for (std::size_t w = 0; w < nCw; ++w) {
                covers[w] = component.inCovers[i * nCw + w] & own[w] & ~component.closed[i * nCw + w];
                bOpen = bOpen || covers[w] != 0;
            }
        }
        if (!bOpen) return 0;
        if (bNeeded && (component.needs[i * nPw + nPart / 64] >> (nPart % 64) & 1u)) --nNeededLeft;
        // With 4: a tight pending part (not the card's) open at this cell that no cover left
        // here holds loses a cell it needs.
        for (int j : component.tight) {
            const auto nJ = static_cast<std::size_t>(j);
            if (nJ == nPart || !(component.openTo[i * nPw + nJ / 64] >> (nJ % 64) & 1u)) continue;
            bool bKeeps = false;
            for (std::size_t w = 0; w < nCw && !bKeeps; ++w) bKeeps = (covers[w] & component.partCovers[nJ][w]) != 0;
            if (!bKeeps) bTakes = true;
        }
    }
    if (bNeeded && component.pending[nPart] - card.nLength < nNeededLeft) bTakes = true;
    return bTakes ? 1 : 2;
}

void CAlgoritmus::ProbeCoverBlockersAt(CPriebeznyProblem* pUnit, std::vector<CPriebeznyProblem*>& hit) {
    using namespace blocks_detail;
    SBlockState* pState = BlockState();
    auto it = pState->cardOfHelper.find(pUnit->m_pParameter->GetHelper());
    if (it == pState->cardOfHelper.end()) return;
    const SBlockCard& card = pState->cards[static_cast<std::size_t>(it->second)];
    if (card.nCoverComponent < 0) return;
    int nWeekKey = 0;
    int nDayKey = 0;
    int nPeriod = -1;
    if (!BlockCardPlace(card.pHelper, nWeekKey, nDayKey, nPeriod)) return;
    if (std::popcount(static_cast<unsigned>(nWeekKey)) != 1 || std::popcount(static_cast<unsigned>(nDayKey)) != 1) return;
    const SCoverComponent& component = pState->coverComponents[static_cast<std::size_t>(card.nCoverComponent)];
    const Bits& own = component.partCovers[static_cast<std::size_t>(card.nCoverPart)];
    const std::size_t nFirst = hit.size();
    for (int c : component.cards) {
        const SBlockCard& other = pState->cards[static_cast<std::size_t>(c)];
        if (&other == &card) continue;
        int nOtherWeek = 0;
        int nOtherDay = 0;
        int nOtherPeriod = -1;
        if (!BlockCardPlace(other.pHelper, nOtherWeek, nOtherDay, nOtherPeriod)) continue;
        if (nOtherWeek != nWeekKey || nOtherDay != nDayKey || nOtherPeriod + other.nLength <= nPeriod ||
            nOtherPeriod >= nPeriod + card.nLength)
            continue;
        // Sharing a cell: a part in no cover with the card's part keeps the cell from being made.
        const Bits& theirs = component.partCovers[static_cast<std::size_t>(other.nCoverPart)];
        bool bTogether = false;
        for (std::size_t w = 0; w < own.size() && !bTogether; ++w) bTogether = (own[w] & theirs[w]) != 0;
        if (bTogether) continue;
        CPriebeznyProblem* pOther = other.pHelper->m_pPozicia->m_pPriebeznyProblem;
        if (!pOther || pOther->m_pParameter->IsLocked()) continue;
        hit.push_back(pOther);
    }
    m_nCoverBlockersHit += static_cast<std::int64_t>(hit.size() - nFirst);
}

bool CAlgoritmus::PlaceAtValueIfClean(CPriebeznyProblem* pUnit, int nValue) {
    CParameter* pVariable = pUnit->m_pParameter;
    if (pVariable->GetValue() >= 0 || pVariable->IsLocked() || nValue < 0 || nValue >= pVariable->GetValueCount()) return false;
    // The value is set with the unit not yet required, so that only the collisions the value
    // itself raises are collected; one that stays violated leaves the unit pending.
    const bool bOldCollect = m_bCollectKolizie;
    m_bCollectKolizie = true;
    ClearCollisions();
    pVariable->SetValue(nValue);
    m_bCollectKolizie = false;
    const bool bClean = std::none_of(m_lstKolizie.begin(), m_lstKolizie.end(),
                                     [](CObject* p) { return CBacktrack::IsViolated(static_cast<CKolizia2*>(p)); });
    if (!bClean) pVariable->SetValue(-1);
    ClearCollisions();
    m_bCollectKolizie = bOldCollect;
    if (bClean) pUnit->SetRequired(true);
    return bClean;
}

int CAlgoritmus::PlaceBlockMates(CPriebeznyProblem* pUnit, int nAt) {
    if (!(m_nengine_blockunit & 1) || !BlockUnitsInUse()) return 0;
    SBlockState& state = *BlockState();
    SPlacedBlockCard placed;
    if (!PlacedBlockCardOf(state, m_nengine_blockunit, pUnit, placed)) return 0;
    const blocks_detail::SBlockCard* pCard = placed.pCard;
    const blocks_detail::SBlock& block = *placed.pBlock;
    const int nWeekKey = placed.nWeekKey;
    const int nDayKey = placed.nDayKey;
    const int nPeriod = placed.nPeriod;
    int nPlaced = 0;
    int nMoved = 0;
    for (std::size_t q = 0; q < block.parts.size(); ++q) {
        if (static_cast<int>(q) == pCard->nPart) continue;
        // A card of the part of that length already there: the part is with the card.
        bool bThere = false;
        CPriebeznyProblem* pMate = nullptr;
        const CKartaHelper* pMateHelper = nullptr;
        for (int c : block.parts[q]) {
            const blocks_detail::SBlockCard& other = state.cards[static_cast<std::size_t>(c)];
            if (other.nLength != pCard->nLength) continue;
            int w = 0;
            int d = 0;
            int s = -1;
            if (BlockCardPlace(other.pHelper, w, d, s)) {
                if (w == nWeekKey && d == nDayKey && s == nPeriod) {
                    bThere = true;
                    break;
                }
                continue;
            }
            auto* pOtherUnit = static_cast<CPriebeznyProblem*>(other.pHelper->m_pPozicia->m_pPriebeznyProblem);
            if (!pMate && pOtherUnit && !pOtherUnit->m_bMrtvy && !pOtherUnit->m_bALocked && !other.pHelper->m_pPozicia->IsLocked())
            {
                pMate = pOtherUnit;
                pMateHelper = other.pHelper;
            }
        }
        if (bThere || !pMate) continue;
        const int nValue = pMateHelper->m_pHodinaHelper->PositionIndexOf(nWeekKey, nDayKey, nPeriod);
        if (!PlaceAtValueIfClean(pMate, nValue)) continue;
        pMate->m_nKeptValue = -1;
        ++nPlaced;
        ++m_nBlockMatesPlaced;
        MoveMateAfter(m_lstSearchOrder, pMate, nAt, nMoved);
    }
    return nPlaced;
}

void CAlgoritmus::CollectPlacedBlockMates(CPriebeznyProblem* pUnit, std::vector<CPriebeznyProblem*>& out) {
    if (!BlockUnitsInUse()) return;
    SBlockState& state = *BlockState();
    SPlacedBlockCard placed;
    if (!PlacedBlockCardOf(state, m_nengine_blockunit, pUnit, placed)) return;
    const blocks_detail::SBlockCard* pCard = placed.pCard;
    const blocks_detail::SBlock& block = *placed.pBlock;
    const int nWeekKey = placed.nWeekKey;
    const int nDayKey = placed.nDayKey;
    const int nPeriod = placed.nPeriod;
    for (std::size_t q = 0; q < block.parts.size(); ++q) {
        if (static_cast<int>(q) == pCard->nPart) continue;
        for (int c : block.parts[q]) {
            const blocks_detail::SBlockCard& other = state.cards[static_cast<std::size_t>(c)];
            int w = 0;
            int d = 0;
            int s = -1;
            if (other.nLength != pCard->nLength || !BlockCardPlace(other.pHelper, w, d, s) || w != nWeekKey || d != nDayKey ||
                s != nPeriod)
                continue;
            auto* pOtherUnit = static_cast<CPriebeznyProblem*>(other.pHelper->m_pPozicia->m_pPriebeznyProblem);
            if (pOtherUnit && !other.pHelper->m_pPozicia->IsLocked() && pOtherUnit->m_pParameter->GetCheckNode()->m_bRequired)
                out.push_back(pOtherUnit);
            break;
        }
    }
}

bool CAlgoritmus::PlaceBlockUnit(CPriebeznyProblem* pUnit, int nAt) {
    if (!(m_nengine_blockunit & 16) || !BlockUnitsInUse()) return false;
    SBlockState& state = *BlockState();
    const blocks_detail::SBlockCard* pCard = BlockCardOf(state, m_nengine_blockunit, pUnit);
    if (!pCard || pUnit->m_pParameter->GetValue() >= 0) return false;
    const blocks_detail::SBlock& block = state.blocks[static_cast<std::size_t>(pCard->nBlock)];
    // The unit: the card and one pending card of its length of each other part that has one.
    std::vector<std::pair<CPriebeznyProblem*, const CKartaHelper*>> unit;
    for (std::size_t q = 0; q < block.parts.size(); ++q) {
        if (static_cast<int>(q) == pCard->nPart) continue;
        for (int c : block.parts[q]) {
            const blocks_detail::SBlockCard& other = state.cards[static_cast<std::size_t>(c)];
            if (other.nLength != pCard->nLength || other.pHelper->m_pPozicia->GetValue() >= 0 ||
                other.pHelper->m_pPozicia->IsLocked())
                continue;
            CPriebeznyProblem* pOtherUnit = other.pHelper->m_pPozicia->m_pPriebeznyProblem;
            if (!pOtherUnit || pOtherUnit->m_bMrtvy || pOtherUnit->m_bALocked) continue;
            unit.emplace_back(pOtherUnit, other.pHelper);
            break;
        }
    }
    if (unit.empty()) return false;
    CParameter* pVariable = pUnit->m_pParameter;
    const int nValues = pVariable->GetValueCount();
    if (nValues <= 0) return false;
    // The values from a random one on: the first where the card and every mate break nothing.
    const auto nStart = static_cast<int>(static_cast<std::uint32_t>(MixRandom(static_cast<std::int32_t>(m_nSeed),
                                                                              static_cast<std::int32_t>(m_nRandomCounter++))) %
                                         static_cast<std::uint32_t>(nValues));
    for (int i = 0; i < nValues; ++i) {
        const int v = (nStart + i) % nValues;
        int nWeekKey = 0;
        int nDayKey = 0;
        int nPeriod = -1;
        if (!pCard->pHelper->m_pPozicia->Decode(v, nWeekKey, nDayKey, nPeriod)) continue;
        ++m_nBlockUnitTrials;
        if (!PlaceAtValueIfClean(pUnit, v)) continue;
        std::size_t nSet = 0;
        for (; nSet < unit.size(); ++nSet) {
            const int nMateValue = unit[nSet].second->m_pHodinaHelper->PositionIndexOf(nWeekKey, nDayKey, nPeriod);
            if (!PlaceAtValueIfClean(unit[nSet].first, nMateValue)) break;
        }
        if (nSet == unit.size()) {
            int nMoved = 0;
            for (auto& [pMate, pHelper] : unit) {
                pMate->m_nKeptValue = -1;
                ++m_nBlockMatesPlaced;
                MoveMateAfter(m_lstSearchOrder, pMate, nAt, nMoved);
            }
            ++m_nBlockUnitsPlaced;
            return true;
        }
        while (nSet > 0) TakeOffUnit(unit[--nSet].first);
        TakeOffUnit(pUnit);
    }
    return false;
}

void CAlgoritmus::PendingBlockMatesAt(CPriebeznyProblem* pUnit, std::vector<std::pair<CPriebeznyProblem*, int>>& out) {
    out.clear();
    if (!BlockUnitsInUse()) return;
    SBlockState& state = *BlockState();
    SPlacedBlockCard placed;
    if (!PlacedBlockCardOf(state, m_nengine_blockunit, pUnit, placed)) return;
    const blocks_detail::SBlockCard* pCard = placed.pCard;
    const blocks_detail::SBlock& block = *placed.pBlock;
    const int nWeekKey = placed.nWeekKey;
    const int nDayKey = placed.nDayKey;
    const int nPeriod = placed.nPeriod;
    for (std::size_t q = 0; q < block.parts.size(); ++q) {
        if (static_cast<int>(q) == pCard->nPart) continue;
        for (int c : block.parts[q]) {
            const blocks_detail::SBlockCard& other = state.cards[static_cast<std::size_t>(c)];
            if (other.nLength != pCard->nLength || other.pHelper->m_pPozicia->GetValue() >= 0 ||
                other.pHelper->m_pPozicia->IsLocked())
                continue;
            CPriebeznyProblem* pOtherUnit = other.pHelper->m_pPozicia->m_pPriebeznyProblem;
            if (!pOtherUnit || pOtherUnit->m_bMrtvy) continue;
            const int nValue = other.pHelper->m_pHodinaHelper->PositionIndexOf(nWeekKey, nDayKey, nPeriod);
            if (nValue >= 0 && nValue < pOtherUnit->m_pParameter->GetValueCount()) out.emplace_back(pOtherUnit, nValue);
            break;
        }
    }
}

void CAlgoritmus::SnapshotBlockCards(std::vector<int>& values) {
    values.clear();
    if (!(m_nengine_blockunit & 64) || !BlockUnitsInUse()) return;
    const SBlockState& state = *BlockState();
    values.reserve(state.cards.size());
    for (const blocks_detail::SBlockCard& card : state.cards) values.push_back(card.nBlock >= 0 ? card.pHelper->m_pPozicia->GetValue() : -1);
}

int CAlgoritmus::FollowMovedBlockCards(const std::vector<int>& before) {
    if (!(m_nengine_blockunit & 64) || before.empty() || !BlockUnitsInUse()) return 0;
    SBlockState& state = *BlockState();
    const bool bOldCollect = m_bCollectKolizie;
    int nMoved = 0;
    for (std::size_t i = 0; i < state.cards.size() && i < before.size(); ++i) {
        const blocks_detail::SBlockCard& card = state.cards[i];
        if (card.nBlock < 0 || before[i] < 0) continue;
        CParameterKartaPozicia* pPozicia = card.pHelper->m_pPozicia;
        const int nNow = pPozicia->GetValue();
        if (nNow < 0 || nNow == before[i] || !pPozicia->m_pPriebeznyProblem) continue;
        const blocks_detail::SBlock& block = state.blocks[static_cast<std::size_t>(card.nBlock)];
        if (!BlockOfKeysKind(block, m_nengine_blockunit)) continue;
        int nOldWeek = 0;
        int nOldDay = 0;
        int nOldPeriod = -1;
        int nWeek = 0;
        int nDay = 0;
        int nPeriod = -1;
        if (!pPozicia->Decode(before[i], nOldWeek, nOldDay, nOldPeriod) || !pPozicia->Decode(nNow, nWeek, nDay, nPeriod)) continue;
        // The search moved the card: its mates at its old period (that the search left there) go
        // with it where that breaks nothing, else they stay.
        for (std::size_t q = 0; q < block.parts.size(); ++q) {
            if (static_cast<int>(q) == card.nPart) continue;
            for (int c : block.parts[q]) {
                const blocks_detail::SBlockCard& other = state.cards[static_cast<std::size_t>(c)];
                if (other.nLength != card.nLength) continue;
                CParameterKartaPozicia* pOther = other.pHelper->m_pPozicia;
                const int nOtherValue = pOther->GetValue();
                if (nOtherValue < 0 || static_cast<std::size_t>(c) >= before.size() || before[static_cast<std::size_t>(c)] != nOtherValue)
                    continue;
                int w = 0;
                int d = 0;
                int p = -1;
                if (!pOther->Decode(nOtherValue, w, d, p) || w != nOldWeek || d != nOldDay || p != nOldPeriod) continue;
                CPriebeznyProblem* pMate = pOther->m_pPriebeznyProblem;
                if (!pMate || pOther->IsLocked() || !pMate->m_pParameter->GetCheckNode()->m_bRequired) break;
                const int nTarget = other.pHelper->m_pHodinaHelper->PositionIndexOf(nWeek, nDay, nPeriod);
                if (nTarget < 0) break;
                TakeOffUnit(pMate);
                if (PlaceAtValueIfClean(pMate, nTarget)) {
                    ++nMoved;
                    ++m_nBlockMatesPlaced;
                } else {
                    // Back where it stood: nothing else moved meanwhile, so it breaks nothing there.
                    m_bCollectKolizie = true;
                    ClearCollisions();
                    pOther->SetValue(nOtherValue);
                    ClearCollisions();
                    m_bCollectKolizie = bOldCollect;
                    pMate->SetRequired(true);
                }
                break;
            }
        }
    }
    return nMoved;
}
