/*
 * Lays out the position space and makes the partitions over it. Each maker fills a class array
 * numbered by first appearance and sends it through NewPartition and MakeCanonical, which keeps it
 * or swaps it for an equal one already listed. Level, mask, calendar-set and full partitions are
 * cached here, while pairwise combinations are cached by the partitions themselves. Combine is the
 * shared core behind calendar sets with several masks, the full partition and both kinds of
 * combination. Init has to fill dimensions, strides and coordinates before any partition is
 * requested.
 */
#include "engine/expressions/CSIEkvivalenciaPool.h"

#include <algorithm>

#include "model/CObdobie.h"
#include "model/CRok.h"

IMPLEMENT_DYNAMIC(CSIEkvivalenciaPool, CObject)

std::recursive_mutex& GetEkvivalenciaLock() {
    // A function-local static is constructed on first use, so the lock does not depend on the
    // initialisation order of other globals. It is recursive so that a thread already holding it
    // can call another function that takes it.
    static std::recursive_mutex s_lock;
    return s_lock;
}

CSIEkvivalenciaPool* GetEkvivalenciaPool(CRok& rok) {
    std::lock_guard<std::recursive_mutex> lock(GetEkvivalenciaLock());
    auto* pCurrent = static_cast<CSIEkvivalenciaPool*>(rok.m_lstEkvivalenciaPools.GetLast());
    if (!pCurrent || !pCurrent->HasCounts(rok.GetTermCount(), rok.GetTyzdenCount(), rok.GetDenCount(), rok.GetPeriodCount())) {
        pCurrent = new CSIEkvivalenciaPool(&rok);
        rok.m_lstEkvivalenciaPools.Add(pCurrent);
    }
    return pCurrent;
}

CSIEkvivalenciaPool::CSIEkvivalenciaPool(const CRok* pRok) : m_pRok(pRok) {
    Init(pRok->GetTermCount(), pRok->GetTyzdenCount(), pRok->GetDenCount(), pRok->GetPeriodCount());
}

CSIEkvivalenciaPool::CSIEkvivalenciaPool(int nTerms, int nWeeks, int nDays, int nPeriods) {
    Init(nTerms, nWeeks, nDays, nPeriods);
}

CSIEkvivalenciaPool::~CSIEkvivalenciaPool() = default;

void CSIEkvivalenciaPool::Init(int nTerms, int nWeeks, int nDays, int nPeriods) {
    // A count of zero or less becomes 1, which leaves at least one position and keeps the modulo
    // below from dividing by zero.
    m_dims = {1, std::max(nTerms, 1), std::max(nWeeks, 1), std::max(nDays, 1), std::max(nPeriods, 1)};
    m_strides[STypH] = 1;
    // Runs from fine to coarse because each stride builds on the next finer one. Counts 2, 1, 5, 8
    // give strides H 1, D 8, W 40, T 40 and Y 80, hence 80 positions.
    for (int l = STypH - 1; l >= 0; --l)
        m_strides[static_cast<std::size_t>(l)] = m_strides[static_cast<std::size_t>(l + 1)] * m_dims[static_cast<std::size_t>(l + 1)];
    m_nPositions = m_strides[STypY];
    for (int l = 0; l < kLevelCount; ++l) {
        auto& coords = m_coords[static_cast<std::size_t>(l)];
        coords.resize(static_cast<std::size_t>(m_nPositions));
        // With those counts, position 53 has T 53 / 40 % 2 = 1, W 0, D 53 / 8 % 5 = 1 and H 53 % 8
        // = 5, and 40 + 8 + 5 leads back to 53.
        for (int p = 0; p < m_nPositions; ++p)
            coords[static_cast<std::size_t>(p)] = p / m_strides[static_cast<std::size_t>(l)] % m_dims[static_cast<std::size_t>(l)];
    }
}

bool CSIEkvivalenciaPool::HasCounts(int nTerms, int nWeeks, int nDays, int nPeriods) const {
    return m_dims[STypT] == nTerms && m_dims[STypW] == nWeeks && m_dims[STypD] == nDays && m_dims[STypH] == nPeriods;
}

// The product skips the coarse level itself: with 5 days and 8 periods, W to H gives 5 * 8 = 40.
// An empty range leaves 1.
int CSIEkvivalenciaPool::GetUnitsBetween(int nCoarse, int nFine) const {
    int n = 1;
    for (int l = nCoarse + 1; l <= nFine && l < kLevelCount; ++l) n *= m_dims[static_cast<std::size_t>(l)];
    return n;
}

// Growing m_intBlocks moves only the owning pointers, so blocks handed out earlier keep their
// addresses.
int* CSIEkvivalenciaPool::AllocInts(std::size_t n) {
    m_intBlocks.push_back(std::make_unique<int[]>(std::max<std::size_t>(n, 1)));
    return m_intBlocks.back().get();
}

const int** CSIEkvivalenciaPool::AllocRows(std::size_t n) {
    m_rowBlocks.push_back(std::make_unique<const int*[]>(std::max<std::size_t>(n, 1)));
    return m_rowBlocks.back().get();
}

// Does not look for duplicates; GetSlot calls it only while the partition has no number for that
// level. Slots are never removed, so a number stays valid as an index into the translation tables.
int CSIEkvivalenciaPool::RegisterSlot(CSIEkvivalencia* pPartition, int nLevel) {
    m_slots.emplace_back(pPartition, nLevel);
    return static_cast<int>(m_slots.size()) - 1;
}

// The result is not yet in any list of the pool. It has to go to MakeCanonical, which either keeps
// or deletes it.
CSIEkvivalencia* CSIEkvivalenciaPool::NewPartition(std::vector<int> classes, int nClassCount, int nBasic, int nZero) {
    auto* p = new CSIEkvivalencia(this);
    p->m_classOf = std::move(classes);
    p->m_nClassCount = nClassCount;
    p->m_nBasicClass = nBasic;
    p->m_nZeroClass = nZero;
    return p;
}

// With five positions, the table 7 3 7 becomes 0 1 0 2 2. Entries past the position count are
// ignored.
CSIEkvivalencia* CSIEkvivalenciaPool::FromClasses(const std::vector<int>& classes) {
    std::vector<int> renumbered(static_cast<std::size_t>(m_nPositions), 0);
    std::unordered_map<int, int> numbers;
    int nCount = 0;
    int nRest = -1;  // positions beyond the given table share one class
    for (std::size_t p = 0; p < renumbered.size(); ++p) {
        if (p < classes.size()) {
            const auto it = numbers.emplace(classes[p], nCount).first;
            // Numbers given out earlier are all below nCount, so equality means that emplace has
            // just inserted a new class.
            if (it->second == nCount) ++nCount;
            renumbered[p] = it->second;
        } else {
            if (nRest < 0) nRest = nCount++;
            renumbered[p] = nRest;
        }
    }
    return MakeCanonical(NewPartition(std::move(renumbered), nCount, -1, -1));
}

// Callers must go on with the returned pointer only, since the one passed in may have been
// deleted.
CSIEkvivalencia* CSIEkvivalenciaPool::MakeCanonical(CSIEkvivalencia* pNew) {
    // Without this exit, a listed partition would find itself in the hash map and be deleted while
    // still in use.
    if (pNew->m_nCanonicalIndex >= 0) return pNew;
    const std::uint64_t h = pNew->ComputeHash();
    auto range = m_byHash.equal_range(h);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second->HasSameClasses(*pNew)) {
            delete pNew;
            return it->second;
        }
    }
    pNew->m_nHash = h;
    // The count before Add is the index the partition is about to get, so this line must stay
    // ahead of Add.
    pNew->m_nCanonicalIndex = m_lstCanonical.GetCount();
    pNew->FinishCanonical();
    m_lstCanonical.Add(pNew);
    m_byHash.emplace(h, pNew);
    return pNew;
}

CSIEkvivalencia* CSIEkvivalenciaPool::GetLevelEkvivalencia(int nLevel) {
    CSIEkvivalencia*& p = m_levelPartitions[static_cast<std::size_t>(nLevel)];
    // Coordinates first appear in ascending order, so they already are a first-appearance
    // numbering. With a single term, levels Y and T both put all positions in class 0 and share
    // one object.
    if (!p) p = MakeCanonical(NewPartition(m_coords[static_cast<std::size_t>(nLevel)], GetDim(nLevel), -1, -1));
    return p;
}

CSIEkvivalencia* CSIEkvivalenciaPool::GetMaskEkvivalencia(int nLevel, int nMask) {
    const auto key = std::make_pair(nLevel, nMask);
    if (auto it = m_maskCache.find(key); it != m_maskCache.end()) return it->second;
    const auto& coords = m_coords[static_cast<std::size_t>(nLevel)];
    std::vector<int> classes(static_cast<std::size_t>(m_nPositions));
    int nBasic = -1;
    int nZero = -1;
    int nCount = 0;
    for (int p = 0; p < m_nPositions; ++p) {
        const int c = coords[static_cast<std::size_t>(p)];
        const bool bIn = (static_cast<std::uint32_t>(nMask) >> (c % 32)) & 1u;
        // Whichever side appears first gets class 0. With five days, mask 1 makes day 0 the basic
        // class 0 and the rest zero class 1; mask 6 makes day 0 part of zero class 0 and days 1
        // and 2 basic class 1. A side with no positions keeps -1.
        int& nClass = bIn ? nBasic : nZero;
        if (nClass < 0) nClass = nCount++;
        classes[static_cast<std::size_t>(p)] = nClass;
    }
    CSIEkvivalencia* pResult = MakeCanonical(NewPartition(std::move(classes), nCount, nBasic, nZero));
    // Set on the canonical object, which several masks can share: with five days, 31 and 63 differ
    // only in a bit no day uses. The field then holds the mask of the latest call that missed the
    // cache.
    pResult->m_nMask[static_cast<std::size_t>(nLevel)] = nMask;
    m_maskCache.emplace(key, pResult);
    return pResult;
}

CSIEkvivalencia* CSIEkvivalenciaPool::GetObdobieEkvivalencia(const CObdobie* pSet) {
    if (!pSet) return GetLevelEkvivalencia(STypY);
    const int nKind = pSet->GetKind();
    // The entry is keyed by the object but checked against its present masks, so an
    // entry edited in place (or a new one at a freed address) never gets a stale answer.
    if (auto it = m_obdobieCache.find(pSet); it != m_obdobieCache.end()) {
        if (it->second.m_nKind == nKind && it->second.m_masks == pSet->m_masks) return it->second.m_pPartition;
    }
    // For any other kind the level stays Y, whose only coordinate is 0, so just bit 0 of a mask
    // matters.
    int nLevel = STypY;
    switch (nKind) {
    case ObdobieWeeks: nLevel = STypW; break;
    case ObdobieTerms: nLevel = STypT; break;
    case ObdobieDays: nLevel = STypD; break;
    default: break;
    }
    CSIEkvivalencia* pResult = nullptr;
    if (pSet->m_masks.empty()) {
        pResult = GetLevelEkvivalencia(STypY);
    } else if (pSet->m_masks.size() == 1) {
        pResult = GetMaskEkvivalencia(nLevel, pSet->m_masks.front());
    } else {
        // Positions share a class when every mask treats them alike. Week masks 1 and 2 over three
        // weeks give classes 0, 1 and 2, and week 2, outside both masks, is the zero class.
        std::vector<CSIEkvivalencia*> parts;
        for (int nMask : pSet->m_masks) parts.push_back(GetMaskEkvivalencia(nLevel, nMask));
        pResult = BuildCombined(parts);
    }
    // Assignment replaces an outdated entry for the same address; emplace would leave the old one
    // in place.
    m_obdobieCache[pSet] = SObdobieEntry{pResult, nKind, pSet->m_masks};
    return pResult;
}

CSIEkvivalencia* CSIEkvivalenciaPool::GetFullEkvivalencia() {
    if (!m_pFull) {
        std::vector<CSIEkvivalencia*> parts;
        // The five coordinates together identify a position, so the combined class of position p
        // is p itself.
        for (int l = 0; l < kLevelCount; ++l) parts.push_back(GetLevelEkvivalencia(l));
        m_pFull = BuildCombined(parts);
    }
    return m_pFull;
}

CSIEkvivalencia* CSIEkvivalenciaPool::BuildCombined(const std::vector<CSIEkvivalencia*>& parts) {
    return Combine(parts, false);
}

CSIEkvivalencia* CSIEkvivalenciaPool::BuildCombinedZeroUnion(const std::vector<CSIEkvivalencia*>& parts) {
    return Combine(parts, true);
}

// The two modes differ in the zero class: a plain combination needs a position to be in the zero
// class of every part, a zero union in that of at least one. The parts must all have this pool's
// position count.
CSIEkvivalencia* CSIEkvivalenciaPool::Combine(const std::vector<CSIEkvivalencia*>& parts, bool bZeroUnion) {
    if (parts.empty()) return GetLevelEkvivalencia(STypY);
    // A lone part is returned as it is, basic class included. A zero union still has to run,
    // because its result carries no basic class.
    if (parts.size() == 1 && !bZeroUnion) return parts.front();
    const auto nPos = static_cast<std::size_t>(m_nPositions);
    // Class of each position's tuple of classes, numbered by first appearance in
    // position order; built pair by pair, which gives the same numbering.
    std::vector<int> tuple(parts.front()->m_classOf);
    int nTupleCount = parts.front()->m_nClassCount;
    for (std::size_t k = 1; k < parts.size(); ++k) {
        const CSIEkvivalencia& b = *parts[k];
        const auto nB = static_cast<std::uint64_t>(b.m_nClassCount);
        // A pair is coded as a * nB + b, which is unique because b is below nB: a = 2, b = 1 with
        // nB = 3 gives 7. The 64-bit product avoids int overflow.
        const std::uint64_t nPairs = static_cast<std::uint64_t>(nTupleCount) * nB;
        int nCount = 0;
        // Up to 4194304 possible pairs use a directly indexed table; beyond that a hash map stores
        // only the pairs that occur. Both branches number the pairs identically.
        if (nPairs <= (1u << 22)) {
            std::vector<int> lookup(static_cast<std::size_t>(nPairs), -1);
            for (std::size_t p = 0; p < nPos; ++p) {
                int& n = lookup[static_cast<std::size_t>(static_cast<std::uint64_t>(tuple[p]) * nB +
                                                         static_cast<std::uint64_t>(b.m_classOf[p]))];
                if (n < 0) n = nCount++;
                tuple[p] = n;
            }
        } else {
            std::unordered_map<std::uint64_t, int> lookup;
            for (std::size_t p = 0; p < nPos; ++p) {
                const std::uint64_t key = static_cast<std::uint64_t>(tuple[p]) * nB + static_cast<std::uint64_t>(b.m_classOf[p]);
                auto [it, bNew] = lookup.emplace(key, nCount);
                if (bNew) ++nCount;
                tuple[p] = it->second;
            }
        }
        nTupleCount = nCount;
    }
    auto inZero = [&](std::size_t p, bool bAll) {
        for (const CSIEkvivalencia* pPart : parts) {
            // A part without a zero class never counts as zero, so one such part leaves a plain
            // combination without a zero class.
            const bool bZero = pPart->m_nZeroClass >= 0 && pPart->m_classOf[p] == pPart->m_nZeroClass;
            if (bAll && !bZero) return false;
            if (!bAll && bZero) return true;
        }
        return bAll;
    };
    if (!bZeroUnion) {
        int nZero = -1;
        // Membership depends only on a position's tuple, so positions that are zero in every part
        // all share one tuple class and the first hit settles it.
        for (std::size_t p = 0; p < nPos && nZero < 0; ++p)
            if (inZero(p, true)) nZero = tuple[p];
        return MakeCanonical(NewPartition(std::move(tuple), nTupleCount, -1, nZero));
    }
    // Merging the zero positions leaves gaps in the tuple numbers, so classes are numbered afresh.
    // Parts 0 0 1 1 and 0 1 0 1, each with zero class 1, give tuples 0 1 2 3 and the result 0 1 1
    // 1 with zero class 1; the plain combination keeps four classes with zero class 3.
    std::vector<int> renumber(static_cast<std::size_t>(nTupleCount), -1);
    std::vector<int> classes(nPos);
    int nCount = 0;
    int nZero = -1;
    for (std::size_t p = 0; p < nPos; ++p) {
        if (inZero(p, false)) {
            if (nZero < 0) nZero = nCount++;
            classes[p] = nZero;
        } else {
            int& n = renumber[static_cast<std::size_t>(tuple[p])];
            if (n < 0) n = nCount++;
            classes[p] = n;
        }
    }
    return MakeCanonical(NewPartition(std::move(classes), nCount, -1, nZero));
}
