/*
 * Holds a grid of small values by term, week, day and period, and finds the lowest or highest
 * value over a chosen part of it. The cells live in blocks, one per term and week, which GetBlock
 * makes on first use, so reading can also add blocks. Masks, optionally narrowed by a card, become
 * index lists that one shared walk uses to set, test or compare cells. Counts, first period and
 * file version come from the owner's year, so the owner has to be set before the grid is loaded or
 * written. The archive form relies on those counts, while the JSON form folds equal terms, weeks
 * and days together.
 */
#include "records/CVolno.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "core/JSONNode.h"
#include "lessons/CKarta.h"
#include "model/CChrontaObj.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "model/PositionMask.h"
#include "model/RokTypes.h"
#include "platform/CArchive.h"

IMPLEMENT_DYNAMIC(CVolnoTT, CObject)
IMPLEMENT_DYNCREATE(CVolno, CObject)

// --- VolnoCardScope -------------------------------------------------------------------------

VolnoCardScope VolnoCardScope::FromKarta(const CKarta& karta) {
    // A snapshot: the masks are copied, so a later move of the card does not show in a scope
    // already made.
    VolnoCardScope scope;
    scope.pTermDef = karta.GetLessonTermDefinition();
    scope.pTyzdenDef = karta.GetLessonTyzdenDefinition();
    scope.pDenDef = karta.GetLessonDenDefinition();
    scope.nTerms = karta.GetLessonTermsMask();
    scope.nWeeks = karta.m_nWeeks;
    scope.nDays = karta.m_nDays;
    return scope;
}

// --- CVolnoTT -------------------------------------------------------------------------------

CVolnoTT::CVolnoTT(CVolno* pVolno) : m_aCells{}, m_pVolno(pVolno) {}

CVolnoTT::~CVolnoTT() = default;

// Empty because CVolno::Serialize reads and writes the cells of its blocks itself.
void CVolnoTT::Serialize(CArchive&) {}

// Compares just the days and periods inside the owning grid's counts, so leftovers in other cells
// do not matter. Term and week are not compared, which lets IsSameForAllTerms match blocks of
// different terms.
bool CVolnoTT::Equals(const CVolnoTT& other) const {
    const int nDays = m_pVolno ? m_pVolno->GetDayCount() : kDays;
    const int nPeriods = m_pVolno ? m_pVolno->GetPeriodCount() : kPeriods;
    const int nFirst = m_pVolno ? m_pVolno->GetFirstPeriod() : 0;
    for (int d = 0; d < nDays; ++d)
        for (int p = nFirst; p < nPeriods; ++p)
            if (Cell(d, p) != other.Cell(d, p)) return false;
    return true;
}

// Takes term, week and cells but not m_pVolno, so a copy keeps pointing to the grid it was made
// for.
void CVolnoTT::CopyFrom(const CVolnoTT& other) {
    m_nTerm = other.m_nTerm;
    m_nWeek = other.m_nWeek;
    std::copy(std::begin(other.m_aCells), std::end(other.m_aCells), std::begin(m_aCells));
}

// Fills the whole block, including cells outside the year's counts, so they hold a known value if
// the counts grow later.
void CVolnoTT::Reset() {
    const int nValue = m_pVolno ? m_pVolno->GetDefaultValue() : kVolnoAvailable;
    std::fill(std::begin(m_aCells), std::end(m_aCells), nValue);
}

// --- CVolno: construction -------------------------------------------------------------------

CVolno::CVolno() = default;

CVolno::CVolno(int nKind) : m_nKind(nKind) {}

CVolno::~CVolno() = default;

// Sets the year only when the owner is a CChrontaObj; with another owner, or null, the earlier
// year stays.
void CVolno::SetOwner(CObject* pOwner) {
    m_pOwner = pOwner;
    // Records and advanced relations both come from CChrontaObj and know their year.
    if (const auto* pRecord = DynamicDowncast<CChrontaObj>(pOwner)) m_pRok = pRecord->GetOwningRok();
}

int CVolno::GetDefaultValue() const {
    // Grids of these kinds start at 0 instead of available. Serialize has to allow for that when a
    // file says the grid holds no data.
    return IsSubstitutionGrid() || m_nKind == VolnoKindClassTeacherPos ? 0 : kVolnoAvailable;
}

CVolnoTT* CVolno::GetBlockAt(int nIndex) const {
    // Takes a position in the block list, not a term or week, and gives null outside it. It does
    // not make blocks.
    return nIndex >= 0 && nIndex < GetBlockCount() ? m_blocks[static_cast<std::size_t>(nIndex)].get() : nullptr;
}

// --- counts ---------------------------------------------------------------------------------

int CVolno::GetTermCount() const { return m_pRok ? std::clamp(m_pRok->GetTermCount(), 0, 32) : 1; }
// At most 32, because masks and IndexSelection have room for 32 indexes. Without a year the grid
// has one term and one week.
int CVolno::GetWeekCount() const { return m_pRok ? std::clamp(m_pRok->GetTyzdenCount(), 0, 32) : 1; }
int CVolno::GetDayCount() const {
    // Cut to the block's size, so a year with more days cannot lead Cell past its array. Without a
    // year the full block counts; the periods below follow the same rule.
    return m_pRok ? std::clamp(m_pRok->GetDenCount(), 0, CVolnoTT::kDays) : CVolnoTT::kDays;
}
int CVolno::GetPeriodCount() const {
    return m_pRok ? std::clamp(m_pRok->GetPeriodCount(), 0, CVolnoTT::kPeriods) : CVolnoTT::kPeriods;
}
int CVolno::GetFirstPeriod() const { return m_pRok ? m_pRok->GetFirstPeriod() : 0; }

bool CVolno::IsValidPeriodIndex(int nPeriod) const {
    return nPeriod >= GetFirstPeriod() && nPeriod < GetPeriodCount();
}

// A grid without a year is read as the current version.
int CVolno::GetDocumentVersion() const { return m_pRok ? m_pRok->GetFileVersion() : kCurrentFileVersion; }

// --- cells ----------------------------------------------------------------------------------

CVolnoTT* CVolno::GetBlock(int nTerm, int nWeek) {
    // Term and week are not checked here, so a block outside the counts can arise;
    // RemoveBlocksOutsideCounts drops those.
    for (const auto& pBlock : m_blocks)
        if (pBlock->m_nTerm == nTerm && pBlock->m_nWeek == nWeek) return pBlock.get();
    auto pBlock = std::make_unique<CVolnoTT>(this);
    pBlock->Reset();
    // A new block starts as a copy of the first one made, not as a default grid. If the block for
    // term 0 has a 0 on some day, a block made later for term 1 has it too.
    if (!m_blocks.empty()) pBlock->CopyFrom(*m_blocks.front());
    // Has to follow CopyFrom, which also brings over the first block's term and week.
    pBlock->m_nTerm = nTerm;
    pBlock->m_nWeek = nWeek;
    m_blocks.push_back(std::move(pBlock));
    // The list holds pointers to blocks, so this address stays good when more are added, until the
    // block itself is removed.
    return m_blocks.back().get();
}

namespace {
/// The indexes one dimension of a walk selects, in rising order.
struct IndexSelection {
    // Enough for any selection: the counts are at most 32, and a single index comes from a 32-bit
    // mask.
    int a[32];
    int n = 0;
};

/// Fills the selection of one dimension. A one-bit mask names its index (false when a card
/// is given and the lesson's definition does not hold it); any other mask selects the
/// indexes below the count whose bits it holds, skipping with a card those outside the
/// card's non-zero mask. Indexes at or above nLimit (the block's size) select nothing.
bool SelectIndexes(int nMask, int nCount, int nLimit, const VolnoCardScope* pScope, const CObdobie* pDef,
                   int nCardMask, IndexSelection& out) {
    // A single index is held against the lesson's definition and the block's size, but neither
    // against nCount nor against the card's mask.
    const int nSingle = MaskSingleIndex(nMask);
    if (nSingle >= 0) {
        if (pScope && pDef && !pDef->ContainsIndex(nSingle)) return false;
        if (nSingle < nLimit) out.a[out.n++] = nSingle;
        return true;
    }
    // With mask 5 (indexes 0 and 2), count 3 and a card mask of 4, only index 2 is selected. A
    // card mask of 0 does not narrow anything.
    ForEachIndexInMask(nMask, nCount, [&](int i) {
        if (i >= nLimit) return;
        if (pScope && nCardMask != 0 && (nCardMask & IndexToMask(i)) == 0) return;
        out.a[out.n++] = i;
    });
    return true;
}
}  // namespace

int CVolno::AccessCells(int nTermMask, int nWeekMask, int nDayMask, int nPeriod, const CKarta* pKarta, unsigned nOp) {
    // Without a card the masks alone decide which cells are visited.
    if (!pKarta) return AccessCellsInScope(nTermMask, nWeekMask, nDayMask, nPeriod, nullptr, nOp);
    const VolnoCardScope scope = VolnoCardScope::FromKarta(*pKarta);
    return AccessCellsInScope(nTermMask, nWeekMask, nDayMask, nPeriod, &scope, nOp);
}

int CVolno::AccessCellsInScope(int nTermMask, int nWeekMask, int nDayMask, int nPeriod, const VolnoCardScope* pScope,
                               unsigned nOp) {
    IndexSelection terms, weeks, days;
    // If the lesson's definition lacks a named index, the result is 0 whatever the operation. This
    // happens before any block is made or cell written.
    if (!SelectIndexes(nTermMask, GetTermCount(), 32, pScope, pScope ? pScope->pTermDef : nullptr,
                       pScope ? pScope->nTerms : 0, terms))
        return 0;
    if (!SelectIndexes(nWeekMask, GetWeekCount(), 32, pScope, pScope ? pScope->pTyzdenDef : nullptr,
                       pScope ? pScope->nWeeks : 0, weeks))
        return 0;
    // A block holds 10 days: a single day index beyond them selects nothing.
    if (!SelectIndexes(nDayMask, GetDayCount(), CVolnoTT::kDays, pScope, pScope ? pScope->pDenDef : nullptr,
                       pScope ? pScope->nDays : 0, days))
        return 0;

    // A negative nPeriod means all valid periods. One outside the valid range makes the last
    // period smaller than the first, so the loop below does not run.
    int nFirst = GetFirstPeriod();
    int nLast = GetPeriodCount() - 1;
    if (nPeriod >= 0) {
        if (IsValidPeriodIndex(nPeriod))
            nFirst = nLast = nPeriod;
        else
            nLast = nFirst - 1;  // nothing
    }

    // The operation code carries its own value: up to OpSetLast it is the value to write, and in
    // the test range its distance from OpTestFirst is the value to look for.
    const bool bSet = nOp <= OpSetLast;
    const bool bTest = nOp >= OpTestFirst && nOp <= OpTestLast;
    const int nTestValue = bTest ? static_cast<int>(nOp - OpTestFirst) : 0;
    // This start value is also the answer when no cell is selected: 0 for OpMax and kVolnoNoCell
    // for setting and OpMin. A test gives 0.
    int nAcc = nOp == OpMax ? 0 : kVolnoNoCell;

    for (int it = 0; it < terms.n; ++it) {
        for (int iw = 0; iw < weeks.n; ++iw) {
            // Makes the block if it is missing, even for a pure read, which is why the walk cannot
            // be const.
            CVolnoTT* pBlock = GetBlock(terms.a[it], weeks.a[iw]);
            for (int id = 0; id < days.n; ++id) {
                const int d = days.a[id];
                for (int p = nFirst; p <= nLast; ++p) {
                    int& cell = pBlock->Cell(d, p);
                    if (bSet) {
                        cell = static_cast<int>(nOp);
                        // Setting returns the lowest value written, so kVolnoNoCell tells the
                        // caller that no cell was reached.
                        nAcc = std::min(nAcc, cell);
                    } else if (nOp == OpMax) {
                        nAcc = std::max(nAcc, cell);
                    } else {
                        // A test ends at the first match with 1; the 0 after the loops means no
                        // visited cell had the value.
                        if (bTest && cell == nTestValue) return 1;
                        nAcc = std::min(nAcc, cell);
                    }
                }
            }
        }
    }
    return bTest ? 0 : nAcc;
}

// A shortcut for a single cell without a card. It has to give the same result as the walk with
// OpMin, including which blocks get made, so a change to one must be carried to the other.
int CVolno::MinCellAt(int nTerm, int nWeek, int nDay, int nPeriod) {
    if (nPeriod < 0) return AccessCells(IndexToMask(nTerm), IndexToMask(nWeek), IndexToMask(nDay), nPeriod, nullptr, OpMin);
    // A term or week outside 0..31 has no mask bit and selects nothing (no block is made); a
    // day selects nothing at or past the block's days, a period outside the valid ones neither,
    // but the block of the term and week is made first, as the walk makes it.
    if (nTerm < 0 || nTerm >= 32 || nWeek < 0 || nWeek >= 32) return kVolnoNoCell;
    CVolnoTT* pBlock = GetBlock(nTerm, nWeek);
    if (nDay < 0 || nDay >= CVolnoTT::kDays || !IsValidPeriodIndex(nPeriod)) return kVolnoNoCell;
    // The walk starts from kVolnoNoCell, so the result is capped at the same value here.
    return std::min(kVolnoNoCell, pBlock->Cell(nDay, nPeriod));
}

// First period and period count are read once, here. A reader must not be kept across a change of
// the year's periods, or it would use the old range.
CVolno::CMinCellReader::CMinCellReader(CVolno& volno)
    : m_volno(volno), m_nFirstPeriod(volno.GetFirstPeriod()), m_nPeriodCount(volno.GetPeriodCount()) {}

int CVolno::CMinCellReader::MinCellAt(int nTerm, int nWeek, int nDay, int nPeriod) {
    if (nPeriod < 0) return m_volno.MinCellAt(nTerm, nWeek, nDay, nPeriod);
    if (nTerm < 0 || nTerm >= 32 || nWeek < 0 || nWeek >= 32) return kVolnoNoCell;
    // Remembers the last block, so going through the days and periods of one week searches the
    // block list once. The pointer is valid only while the grid keeps that block, so make a new
    // reader after removing blocks or calling Assign.
    if (!m_pBlock || nTerm != m_nTerm || nWeek != m_nWeek) {
        m_pBlock = m_volno.GetBlock(nTerm, nWeek);  // blocks stay where they are once made
        m_nTerm = nTerm;
        m_nWeek = nWeek;
    }
    if (nDay < 0 || nDay >= CVolnoTT::kDays || nPeriod < m_nFirstPeriod || nPeriod >= m_nPeriodCount) return kVolnoNoCell;
    return std::min(kVolnoNoCell, m_pBlock->Cell(nDay, nPeriod));
}

int CVolno::AccessCellsAt(int nTerm, int nWeek, int nDay, int nPeriod, const CKarta* pKarta, unsigned nOp) {
    // An index above 31 has no bit of its own; it selects nothing rather than everything.
    auto toMask = [](int nIndex) { return nIndex < 0 ? -1 : IndexToMask(nIndex); };
    // A negative index becomes -1, a mask with all bits set, and so selects each index below the
    // count.
    return AccessCells(toMask(nTerm), toMask(nWeek), toMask(nDay), nPeriod, pKarta, nOp);
}

int CVolno::MinValueOverKarta(const CKarta* pKarta) {
    // No card, or one not yet placed, cannot clash with anything and counts as available.
    if (!pKarta || !pKarta->IsPlaced()) return kVolnoAvailable;
    return MinValueOverPlacement(VolnoCardScope::FromKarta(*pKarta), pKarta->m_nPeriod, pKarta->GetLessonLength());
}

// nLength is the number of periods after the first, so period 3 with length 1 checks periods 3 and
// 4. The lowest value wins, and because nMin starts at kVolnoAvailable the result never exceeds
// it.
int CVolno::MinValueOverPlacement(const VolnoCardScope& scope, int nPeriod, int nLength) {
    int nMin = kVolnoAvailable;
    if (nPeriod < 0) return nMin;  // a placed card always has a start period
    // The end is cut to the block's last period, and a negative length counts as 0.
    const int nEnd = std::min(nPeriod + std::max(nLength, 0), CVolnoTT::kPeriods - 1);
    // The masks of -1 leave the choice of terms, weeks and days to the card's scope.
    for (int p = nPeriod; p <= nEnd; ++p) nMin = std::min(nMin, AccessCellsInScope(-1, -1, -1, p, &scope, OpMin));
    return nMin;
}

// --- whole grid ----------------------------------------------------------------------------

void CVolno::Assign(const CVolno& other) {
    if (&other == this) return;
    m_nKind = other.m_nKind;
    // Owner and year come along with the cells, so a copy meant for another record needs SetOwner
    // afterwards.
    m_pOwner = other.m_pOwner;
    m_pRok = other.m_pRok;
    std::vector<std::unique_ptr<CVolnoTT>> blocks;
    blocks.reserve(other.m_blocks.size());
    for (const auto& pBlock : other.m_blocks) {
        // Each copy is tied to this grid, whose counts and default it will ask for.
        auto pCopy = std::make_unique<CVolnoTT>(this);
        pCopy->CopyFrom(*pBlock);
        blocks.push_back(std::move(pCopy));
    }
    // The old blocks are released here, once the copies are complete; pointers to them end with
    // this line.
    m_blocks = std::move(blocks);
}

// Compares over this grid's counts. GetBlock fills in missing blocks on both sides, so a week
// without a block compares as a copy of the first one, and neither grid can be const. Kind and
// owner are not compared.
bool CVolno::Equals(CVolno& other) {
    const int nTerms = GetTermCount(), nWeeks = GetWeekCount(), nDays = GetDayCount();
    const int nFirst = GetFirstPeriod(), nPeriods = GetPeriodCount();
    for (int t = 0; t < nTerms; ++t)
        for (int w = 0; w < nWeeks; ++w) {
            const CVolnoTT* pMine = GetBlock(t, w);
            const CVolnoTT* pOther = other.GetBlock(t, w);
            for (int d = 0; d < nDays; ++d)
                for (int p = nFirst; p < nPeriods; ++p)
                    if (pMine->Cell(d, p) != pOther->Cell(d, p)) return false;
        }
    return true;
}

// Holds each week of the later terms against the same week of term 0; with a single term the
// answer is true. The JSON form uses this to write one term entry.
bool CVolno::IsSameForAllTerms() {
    const int nTerms = GetTermCount(), nWeeks = GetWeekCount();
    for (int w = 0; w < nWeeks; ++w) {
        const CVolnoTT* pFirst = GetBlock(0, w);
        for (int t = 1; t < nTerms; ++t)
            if (!GetBlock(t, w)->Equals(*pFirst)) return false;
    }
    return true;
}

// Changes each stored cell, also those outside the counts. A grid without blocks stays without
// them, so its default value is not replaced.
void CVolno::ReplaceValue(int nFrom, int nTo) {
    for (const auto& pBlock : m_blocks)
        for (int& cell : pBlock->m_aCells)
            if (cell == nFrom) cell = nTo;
}

bool CVolno::HasNoZeroCells() const {
    // For this kind 0 is the starting value, so zeros say nothing and the cells are not looked at.
    if (!IsSubstitutionGrid() && m_nKind == VolnoKindClassTeacherPos) return true;
    for (const auto& pBlock : m_blocks)
        for (int cell : pBlock->m_aCells)
            if (cell == 0) return false;
    return true;
}

// Frees the blocks it drops, so pointers got earlier from GetBlock may no longer be used.
void CVolno::RemoveBlocksOutsideCounts() {
    const int nTerms = GetTermCount(), nWeeks = GetWeekCount();
    std::erase_if(m_blocks, [&](const std::unique_ptr<CVolnoTT>& pBlock) {
        return pBlock->m_nTerm < 0 || pBlock->m_nTerm >= nTerms || pBlock->m_nWeek < 0 || pBlock->m_nWeek >= nWeeks;
    });
}

// Puts the grid back to defaults wherever the year no longer reaches, so old values do not return
// if the counts grow again. Returns true only if a block was dropped or a cell really changed.
bool CVolno::ForgetCellsOutsideCounts() {
    const std::size_t nBlocks = m_blocks.size();
    RemoveBlocksOutsideCounts();
    bool bChanged = m_blocks.size() != nBlocks;
    const int nDays = GetDayCount();
    const int nDefault = GetDefaultValue();
    for (const auto& pBlock : m_blocks)
        for (int d = 0; d < CVolnoTT::kDays; ++d)
            for (int p = 0; p < CVolnoTT::kPeriods; ++p) {
                // Cells inside the day count and the valid periods are kept.
                if (d < nDays && IsValidPeriodIndex(p)) continue;
                int& cell = pBlock->Cell(d, p);
                if (cell == nDefault) continue;
                cell = nDefault;
                bChanged = true;
            }
    return bChanged;
}

// --- archive --------------------------------------------------------------------------------

void CVolno::StoreLoadedValue(CVolnoTT& block, int nDay, int nPeriod, int nValue) const {
    // Skips values that the set operations could not write either, leaving the cell as GetBlock
    // made it. Cells of invalid periods, stored as kVolnoNoCell, are dropped by the next check.
    if (nValue < 0 || nValue > static_cast<int>(OpSetLast)) return;
    if (nDay < 0 || nDay >= CVolnoTT::kDays || !IsValidPeriodIndex(nPeriod)) return;
    block.Cell(nDay, nPeriod) = nValue;
}

void CVolno::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(m_nKind);
        // Lowest and highest both equal to kVolnoAvailable means each valid cell has that value,
        // so a flag of 0 replaces all the cells.
        const int nMin = AccessCells(-1, -1, -1, -1, nullptr, OpMin);
        const int nMax = AccessCells(-1, -1, -1, -1, nullptr, OpMax);
        const bool bHasData = nMin != kVolnoAvailable || nMax != kVolnoAvailable;
        ar << static_cast<std::uint8_t>(bHasData ? 1 : 0);
        if (bHasData) {
            // Neither the counts nor a block's term and week are stored. Reading relies on the
            // year giving the same numbers, so the year has to be known first.
            const int nTerms = GetTermCount(), nWeeks = GetWeekCount();
            // A block's cells go out in one piece: the same 32-bit values, day by day.
            std::array<std::int32_t, CVolnoTT::kCells> cells{};
            for (int t = 0; t < nTerms; ++t)
                for (int w = 0; w < nWeeks; ++w) {
                    const CVolnoTT* pBlock = GetBlock(t, w);
                    std::size_t k = 0;
                    for (int d = 0; d < CVolnoTT::kDays; ++d)
                        for (int p = 0; p < CVolnoTT::kPeriods; ++p)
                            cells[k++] = static_cast<std::int32_t>(IsValidPeriodIndex(p) ? pBlock->Cell(d, p) : kVolnoNoCell);
                    // Each block goes out at full size, whatever the year's day and period counts,
                    // so the reader can tell its length in advance.
                    ar.Write(cells.data(), k * sizeof(std::int32_t));
                }
        }
    } else {
        std::int32_t nKind = 0;
        ar >> nKind;
        m_nKind = nKind;
        // Loading replaces whatever the grid held.
        RemoveAllBlocks();

        const int nVersion = GetDocumentVersion();
        int nWeeks = GetWeekCount();
        // Versions 21 to 224 store their own week count. It is checked before use, so a damaged
        // file cannot drive the loop below with a wild number.
        if (nVersion >= 21 && nVersion <= 224) {
            std::int32_t n = 0;
            ar >> n;
            if (n < 0 || n > CRok::kMaxWeeks) CArchive::ThrowBadFormat("Bad week count in a time-off grid");
            nWeeks = n;
        }
        int nTerms = GetTermCount(), nDays = CVolnoTT::kDays, nPeriods = CVolnoTT::kPeriods;
        bool bHasData = true;
        // Before version 225 there is one term and smaller blocks: version 22 has 7 * 19 = 133
        // values per block, version 90 has 10 * 19 = 190.
        if (nVersion < 225) {
            nTerms = 1;
            if (nVersion < 23) nDays = 7;
            if (nVersion < 100) nPeriods = 19;
        } else {
            nWeeks = GetWeekCount();
            // The flag exists from version 259 on; older files always carry the cells.
            if (nVersion >= 259) {
                std::uint8_t nHasData = 0;
                ar >> nHasData;
                bHasData = nHasData != 0;
            }
        }
        if (bHasData) {
            // A block's cells come in one piece (older files have fewer days or periods).
            std::vector<std::int32_t> cells(static_cast<std::size_t>(nDays) * static_cast<std::size_t>(nPeriods));
            for (int t = 0; t < nTerms; ++t)
                for (int w = 0; w < nWeeks; ++w) {
                    CVolnoTT* pBlock = GetBlock(t, w);
                    // Takes in the whole block even if some values are then ignored; reading less
                    // would put everything after it in the archive out of step.
                    ar.Read(cells.data(), cells.size() * sizeof(std::int32_t));
                    std::size_t k = 0;
                    for (int d = 0; d < nDays; ++d)
                        for (int p = 0; p < nPeriods; ++p) StoreLoadedValue(*pBlock, d, p, cells[k++]);
                }
        } else if (GetDefaultValue() != kVolnoAvailable) {
            // No data stands for "every cell 4"; a grid whose cells start at 0 must be told.
            std::fill(std::begin(GetBlock(0, 0)->m_aCells), std::end(GetBlock(0, 0)->m_aCells), kVolnoAvailable);
        }
    }
    // An older file may bring more weeks than the year has. They had to be read to stay in step
    // and are dropped here.
    RemoveBlocksOutsideCounts();
}

// --- JSON -----------------------------------------------------------------------------------

void CVolno::ExchangeJson(JSONNode& node, bool bWrite) { ExchangeJsonMember(node, "timeoff", bWrite); }

namespace {
// Values without a character of their own become 'x', which JsonCharToCell reads back as
// available.
char CellToJsonChar(int nValue) {
    switch (nValue) {
    case 0: return '0';
    case 2: return '?';
    case 4:
    case kVolnoNoCell: return '1';
    default: return 'x';
    }
}

// Any character except '?' and '0' counts as available, so both '1' and 'x' end up there.
int JsonCharToCell(char c) {
    switch (c) {
    case '?': return kVolnoIfNecessary;
    case '0': return kVolnoUnavailable;
    default: return kVolnoAvailable;
    }
}

/// Entry min(i, count - 1) of an array node; null for an empty or missing array.
const JSONNode* PickEntry(const JSONNode* pArray, int i) {
    // Repeating the last entry is what unfolds the short form: a single day text serves all days
    // of the week, and a single term entry all terms.
    if (!pArray || pArray->GetKind() != JSONNode::Array || pArray->GetItemCount() == 0) return nullptr;
    return pArray->GetItem(std::min(i, pArray->GetItemCount() - 1));
}
}  // namespace

void CVolno::ExchangeJsonMember(JSONNode& node, const std::string& member, bool bWrite) {
    const int nTerms = GetTermCount(), nWeeks = GetWeekCount(), nDays = GetDayCount();
    const int nPeriods = GetPeriodCount(), nFirst = GetFirstPeriod();

    if (bWrite) {
        JSONNode* pTerms = node.AddMemberNew(member, JSONNode::Array);
        // One entry stands for all when they are equal; otherwise all are written, never a part.
        // The same rule holds for weeks and days below.
        const int nTermEntries = IsSameForAllTerms() ? 1 : nTerms;
        for (int t = 0; t < nTermEntries; ++t) {
            JSONNode* pWeeks = pTerms->AddArrayItem(JSONNode::Array);
            int nWeekEntries = 1;
            for (int w = 1; w < nWeeks; ++w)
                if (!GetBlock(t, w)->Equals(*GetBlock(t, 0))) {
                    nWeekEntries = nWeeks;
                    break;
                }
            for (int w = 0; w < nWeekEntries; ++w) {
                const CVolnoTT* pBlock = GetBlock(t, w);
                JSONNode* pDays = pWeeks->AddArrayItem(JSONNode::Array);
                bool bSameDays = true;
                // Holds each day against day 0 over the valid periods and stops at the first
                // difference.
                for (int d = 1; d < nDays && bSameDays; ++d)
                    for (int p = nFirst; p < nPeriods; ++p)
                        if (pBlock->Cell(d, p) != pBlock->Cell(0, p)) {
                            bSameDays = false;
                            break;
                        }
                const int nDayEntries = bSameDays ? 1 : nDays;
                for (int d = 0; d < nDayEntries; ++d) {
                    // The text starts at period 0 even when the first valid period is 1, so a
                    // character's position is its period number.
                    std::string text;
                    for (int p = 0; p < nPeriods; ++p) {
                        // With the zero period off, its character repeats period 1.
                        const int nSource = p == 0 && nFirst == 1 && nPeriods > 1 ? 1 : p;
                        // With first period 1, five periods and the values 4, 4, 0, 2 in periods 1
                        // to 4, the text is "1110?".
                        text += CellToJsonChar(pBlock->Cell(d, nSource));
                    }
                    pDays->AddArrayItem(JSONNode::String)->SetString(text);
                }
            }
        }
        return;
    }

    const JSONNode* pTerms = node.FindChild(member);
    // A missing member, or one that is not an array, leaves the grid untouched.
    if (!pTerms || pTerms->GetKind() != JSONNode::Array) return;
    for (int t = 0; t < nTerms; ++t) {
        const JSONNode* pWeeks = PickEntry(pTerms, t);
        for (int w = 0; w < nWeeks; ++w) {
            const JSONNode* pDays = PickEntry(pWeeks, w);
            // Leaves before GetBlock, so an empty week entry neither makes nor changes a block.
            if (!pDays) continue;
            CVolnoTT* pBlock = GetBlock(t, w);
            for (int d = 0; d < nDays; ++d) {
                const JSONNode* pDay = PickEntry(pDays, d);
                // Anything but a string leaves the day as it was.
                if (!pDay || pDay->GetKind() != JSONNode::String) continue;
                const std::string text = pDay->GetValueText();
                // Starts at the first valid period, so with the zero period off the text's first
                // character is ignored.
                for (int p = nFirst; p < nPeriods; ++p) {
                    // An empty text makes the whole day unavailable. A short one repeats its last
                    // character: "10" over five periods from 0 gives one available period and four
                    // unavailable ones.
                    const int nValue = text.empty() ? kVolnoUnavailable
                                                    : JsonCharToCell(text[std::min<std::size_t>(
                                                          static_cast<std::size_t>(p), text.size() - 1)]);
                    pBlock->Cell(d, p) = nValue;
                }
            }
        }
    }
}
