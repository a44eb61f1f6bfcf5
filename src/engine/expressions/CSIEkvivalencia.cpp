/*
 * Derives what a partition offers beyond its bare class array: chains of positions per class,
 * independence flags per level, combinations, projections and translation tables. FinishCanonical
 * runs when the pool accepts the partition as canonical, and ProjectToLevel and BuildTranslation
 * rely on what it filled. Combinations and projections are made on first request under the
 * process-wide lock, passed through the pool so that equal results share one object, and
 * remembered here. Translation tables are kept per source level and target slot, with their rows
 * in memory held by the pool. DumpLinks prints this state as text and lists only tables that have
 * already been built.
 */
#include "engine/expressions/CSIEkvivalencia.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/SDumpLinks.h"

IMPLEMENT_DYNAMIC(CSIEkvivalencia, CObject)

std::string GetLevelLetter(int nLevel) {
    const char* p = GetSTypLetter(nLevel);
    if (p && *p) return p;
    return std::to_string(nLevel);
}

CSIEkvivalencia::CSIEkvivalencia(CSIEkvivalenciaPool* pPool)
    : m_pPool(pPool), m_nPositions(pPool->GetPositionCount()) {}

// The combination maps, the projections and the translation rows are plain pointers to objects and
// blocks held elsewhere, so nothing they point to is freed here.
CSIEkvivalencia::~CSIEkvivalencia() = default;

// Must cover no field that HasSameClasses ignores, or equal partitions could land under different
// hashes and MakeCanonical would keep both. The mask and the canonical index are therefore left
// out.
std::uint64_t CSIEkvivalencia::ComputeHash() const {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    mix(static_cast<std::uint64_t>(m_nClassCount));
    // The + 1 turns the "none" value -1 into 0.
    mix(static_cast<std::uint64_t>(m_nBasicClass + 1));
    mix(static_cast<std::uint64_t>(m_nZeroClass + 1));
    for (int c : m_classOf) mix(static_cast<std::uint64_t>(c));
    return h;
}

// The basic and zero classes count as part of the identity. A week mask that covers every week
// puts all positions in class 0, as the Y partition does, yet stays a separate object because its
// basic class is 0 instead of -1.
bool CSIEkvivalencia::HasSameClasses(const CSIEkvivalencia& other) const {
    return m_nClassCount == other.m_nClassCount && m_nBasicClass == other.m_nBasicClass &&
           m_nZeroClass == other.m_nZeroClass && m_classOf == other.m_classOf;
}

// Needs m_classOf and m_nClassCount in their final state, with every class number below the count.
// MakeCanonical calls it before it lists the partition.
void CSIEkvivalencia::FinishCanonical() {
    const auto nClasses = static_cast<std::size_t>(m_nClassCount);
    m_firstPos.assign(nClasses, -1);
    m_nextPos.assign(static_cast<std::size_t>(m_nPositions), -1);
    // Threads each class into an ascending chain in one pass, with last[c] as its current tail.
    // Classes 0 1 0 1 give first positions 0 1 and next positions 2 3 -1 -1.
    std::vector<int> last(nClasses, -1);
    for (int p = 0; p < m_nPositions; ++p) {
        const auto c = static_cast<std::size_t>(m_classOf[static_cast<std::size_t>(p)]);
        if (last[c] < 0)
            m_firstPos[c] = p;
        else
            m_nextPos[static_cast<std::size_t>(last[c])] = p;
        last[c] = p;
    }
    m_bIndependent[STypY] = true;
    for (int nLevel = STypT; nLevel < kLevelCount; ++nLevel) {
        const int nStride = m_pPool->GetStride(nLevel);
        bool bIndependent = true;
        for (int p = 0; p < m_nPositions && bIndependent; ++p) {
            // A coordinate of at least 1 means that p - nStride exists and lies in the same parent
            // unit. Comparing direct neighbours is enough, since equality carries along the whole
            // run of coordinates.
            if (m_pPool->GetCoord(nLevel, p) >= 1 &&
                m_classOf[static_cast<std::size_t>(p)] != m_classOf[static_cast<std::size_t>(p - nStride)])
                bIndependent = false;
        }
        m_bIndependent[static_cast<std::size_t>(nLevel)] = bIndependent;
    }
    for (auto& tables : m_translation) tables.clear();
}

// Both partitions must belong to the same pool, because the combining loop indexes both class
// arrays with one position count. The result is stored on one side only, so both maps are
// searched. That works because numbering by first appearance gives the same result for either
// order of the pair.
CSIEkvivalencia* CSIEkvivalencia::CombineWith(CSIEkvivalencia* pOther) {
    if (pOther == this) return this;
    std::lock_guard<std::recursive_mutex> lock(GetEkvivalenciaLock());
    if (auto it = m_combined.find(pOther); it != m_combined.end()) return it->second;
    if (auto it = pOther->m_combined.find(this); it != pOther->m_combined.end()) return it->second;
    CSIEkvivalencia* pResult = m_pPool->BuildCombined({this, pOther});
    m_combined.emplace(pOther, pResult);
    return pResult;
}

// There is no shortcut for a partition paired with itself: the result never carries a basic class,
// so for a partition that has one it is a different object.
CSIEkvivalencia* CSIEkvivalencia::CombineWithZeroUnion(CSIEkvivalencia* pOther) {
    std::lock_guard<std::recursive_mutex> lock(GetEkvivalenciaLock());
    if (auto it = m_combinedZeroUnion.find(pOther); it != m_combinedZeroUnion.end()) return it->second;
    if (auto it = pOther->m_combinedZeroUnion.find(this); it != pOther->m_combinedZeroUnion.end()) return it->second;
    CSIEkvivalencia* pResult = m_pPool->BuildCombinedZeroUnion({this, pOther});
    m_combinedZeroUnion.emplace(pOther, pResult);
    return pResult;
}

CSIEkvivalencia* CSIEkvivalencia::ProjectToLevel(int nLevel) {
    // At the finest level each unit is a single position, so there is nothing to merge.
    if (nLevel >= STypH) return this;
    // A projection once made never changes: the model's build asks for it at every node it
    // binds (some 13 000 times on a 360-card school), mostly after it was made, and needs
    // the lock only to make it.
    std::atomic<CSIEkvivalencia*>& cached = m_projection[static_cast<std::size_t>(nLevel)];
    // The acquire load pairs with the release stores below, so a thread that sees the pointer also
    // sees the finished partition behind it.
    if (CSIEkvivalencia* pMade = cached.load(std::memory_order_acquire)) return pMade;
    std::lock_guard<std::recursive_mutex> lock(GetEkvivalenciaLock());
    // Another thread may have made the projection while this one waited. Relaxed order is enough
    // here because the stores happen under the same lock.
    if (CSIEkvivalencia* pMade = cached.load(std::memory_order_relaxed)) return pMade;
    // Already constant inside every unit of the level: the projection is this partition.
    bool bCoarse = true;
    // Projecting to W, for example, needs both D and H to be independent. This shortcut returns
    // the partition with its basic and zero classes, while a projection built below has neither.
    for (int l = nLevel + 1; l < kLevelCount; ++l) bCoarse = bCoarse && m_bIndependent[static_cast<std::size_t>(l)];
    if (bCoarse && m_nCanonicalIndex >= 0) {
        cached.store(this, std::memory_order_release);
        return this;
    }
    // The positions of one unit are contiguous, so a unit is a block of n entries in m_classOf.
    // With two periods a day, the classes 0 1, 0 1, 0 0 of three days project to day classes 0, 0,
    // 1, written out as 0 0 0 0 1 1.
    const int n = m_pPool->GetStride(nLevel);
    const int nBlocks = m_nPositions / n;
    std::vector<int> classes(static_cast<std::size_t>(m_nPositions));
    std::unordered_multimap<std::uint64_t, int> seen;  // hash of a block's classes -> first block
    std::vector<int> blockClass(static_cast<std::size_t>(nBlocks), -1);
    int nCount = 0;
    for (int k = 0; k < nBlocks; ++k) {
        const int* pBlock = m_classOf.data() + static_cast<std::ptrdiff_t>(k) * n;
        std::uint64_t h = 1469598103934665603ull;
        for (int i = 0; i < n; ++i) {
            h ^= static_cast<std::uint64_t>(pBlock[i]);
            h *= 1099511628211ull;
        }
        int nClass = -1;
        auto range = seen.equal_range(h);
        // The hash only narrows the candidates; the comparison of the full blocks decides, so
        // colliding hashes cannot merge different units.
        for (auto it = range.first; it != range.second && nClass < 0; ++it) {
            const int* pEarlier = m_classOf.data() + static_cast<std::ptrdiff_t>(it->second) * n;
            if (std::memcmp(pEarlier, pBlock, sizeof(int) * static_cast<std::size_t>(n)) == 0)
                nClass = blockClass[static_cast<std::size_t>(it->second)];
        }
        if (nClass < 0) {
            // Blocks are visited in position order, so new numbers follow first appearance, the
            // numbering by which MakeCanonical can recognise an equal partition.
            nClass = nCount++;
            seen.emplace(h, k);
        }
        blockClass[static_cast<std::size_t>(k)] = nClass;
        std::fill_n(classes.begin() + static_cast<std::ptrdiff_t>(k) * n, n, nClass);
    }
    CSIEkvivalencia* pMade = m_pPool->MakeCanonical(m_pPool->NewPartition(std::move(classes), nCount, -1, -1));
    cached.store(pMade, std::memory_order_release);
    return pMade;
}

int CSIEkvivalencia::GetSlot(int nLevel) {
    int& nSlot = m_nSlot[static_cast<std::size_t>(nLevel)];
    // The number is kept per level, so a pair of partition and level enters the pool's slot list
    // once.
    if (nSlot < 0) nSlot = m_pPool->RegisterSlot(this, nLevel);
    return nSlot;
}

// Never builds anything, so DumpLinks can use it to check a key. A negative slot becomes a huge
// unsigned value and yields false.
bool CSIEkvivalencia::HasTranslation(int nSourceLevel, int nTargetSlot) const {
    const auto& tables = m_translation[static_cast<std::size_t>(nSourceLevel)];
    return static_cast<std::size_t>(nTargetSlot) < tables.size() &&
           tables[static_cast<std::size_t>(nTargetSlot)].m_pRows != nullptr;
}

// Returns the entry by value: a later resize of the vector may move the entries, but the rows they
// point to stay where they are.
SSITranslation CSIEkvivalencia::BuildTranslation(int nSourceLevel, int nTargetSlot) {
    auto& tables = m_translation[static_cast<std::size_t>(nSourceLevel)];
    if (tables.size() <= static_cast<std::size_t>(nTargetSlot)) tables.resize(static_cast<std::size_t>(nTargetSlot) + 1);
    SSITranslation& table = tables[static_cast<std::size_t>(nTargetSlot)];
    if (table.m_pRows) return table;

    const CSIEkvivalencia* pTarget = m_pPool->GetSlotEkvivalencia(nTargetSlot);
    const int nTargetLevel = m_pPool->GetSlotLevel(nTargetSlot);
    // The finer of the two levels sets the step: of each fine unit only the first position
    // belonging to the class is looked at.
    const int nFine = std::max(nSourceLevel, nTargetLevel);
    const int nFineStride = m_pPool->GetStride(nFine);
    const int nTargetStride = m_pPool->GetStride(nTargetLevel);

    // Rows are laid out one after the other in one block: cache friendly and freed with the pool.
    std::vector<int> flat;
    // Offsets are kept instead of pointers because flat may reallocate while it grows.
    std::vector<std::size_t> offsets(static_cast<std::size_t>(m_nClassCount));
    bool bOneToOne = true;
    for (int c = 0; c < m_nClassCount; ++c) {
        offsets[static_cast<std::size_t>(c)] = flat.size();
        int nTaken = 0;
        int nMaxTaken = -1;
        int nBlockEnd = -1;
        int nLastFineBlock = -1;
        for (int p = m_firstPos[static_cast<std::size_t>(c)]; p >= 0; p = m_nextPos[static_cast<std::size_t>(p)]) {
            const int nFineBlock = p / nFineStride;
            if (nFineBlock == nLastFineBlock) continue;
            nLastFineBlock = nFineBlock;
            const int g = pTarget->GetClass(p);
            // A class above the highest one taken opens a window up to the end of the target-level
            // unit around p. Inside it each further fine unit adds its class, even a repeated one;
            // past it only a higher class is added. Take four periods a day and a source class on
            // positions 0 to 3 with target classes 0 0 1 1. Source level H and target level D give
            // the row 0 0 1 1 -1, while target level H has a window of one position and gives 0 1
            // -1.
            if (g > nMaxTaken) {
                nMaxTaken = g;
                nBlockEnd = (p / nTargetStride + 1) * nTargetStride;
            } else if (p >= nBlockEnd) {
                continue;
            }
            flat.push_back(g);
            ++nTaken;
        }
        // Class numbers are never negative, so -1 can end the row without a stored length.
        flat.push_back(-1);
        // Repeated entries count too, so a row such as 0 0 -1 also clears the flag.
        if (nTaken != 1) bOneToOne = false;
    }
    int* pBlock = m_pPool->AllocInts(flat.size());
    std::copy(flat.begin(), flat.end(), pBlock);
    const int** pRows = m_pPool->AllocRows(static_cast<std::size_t>(std::max(m_nClassCount, 1)));
    for (int c = 0; c < m_nClassCount; ++c) pRows[c] = pBlock + offsets[static_cast<std::size_t>(c)];
    // A non-null m_pRows is what marks the table as built for GetTranslation and HasTranslation.
    table.m_pRows = pRows;
    table.m_bOneToOne = bOneToOne;
    return table;
}

// An empty key asks for the summary and the list of child keys; a key "convertout:N" asks for one
// translation table. An unknown or malformed key leaves the request untouched.
void CSIEkvivalencia::DumpLinks(SDumpLinks& request) {
    const std::string& key = request.m_strKey;
    if (key.empty()) {
        request.m_strCaption = "Ekvivalencia#" + std::to_string(m_nCanonicalIndex) + " M=" + std::to_string(m_nClassCount);
        std::string s;
        s += "ZakladnaMoznost: " + std::to_string(m_nBasicClass) + "\r\n";
        s += "VzdyNulaMoznost: " + std::to_string(m_nZeroClass) + "\r\n";
        for (int nLevel = 0; nLevel < kLevelCount; ++nLevel) {
            s += GetLevelLetter(nLevel) + ": ";
            const int nMask = m_nMask[static_cast<std::size_t>(nLevel)];
            if (nMask == -1) {
                s += "-";
            } else {
                // Uses the same bit rule as GetMaskEkvivalencia: coordinate 33 reads bit 1.
                for (int c = 0; c < m_pPool->GetDim(nLevel); ++c)
                    s += (static_cast<std::uint32_t>(nMask) >> (c % 32)) & 1u ? '1' : '0';
            }
            s += "\r\n";
        }
        // One line of output is one day.
        const int nPerLine = m_pPool->GetDim(STypH);
        for (int p = 0; p < m_nPositions; ++p) {
            s += std::to_string(m_classOf[static_cast<std::size_t>(p)]) + " ";
            if ((p + 1) % nPerLine == 0) s += "\r\n";
        }
        s += "Symetrie: ";
        for (int nLevel = 0; nLevel < kLevelCount; ++nLevel)
            if (m_bIndependent[static_cast<std::size_t>(nLevel)]) s += GetLevelLetter(nLevel);
        s += "\r\n";
        if (m_nClassCount > 0) {
            s += "MoznostPrvaPozicia\r\n";
            for (int c = 0; c < m_nClassCount; ++c) s += std::to_string(m_firstPos[static_cast<std::size_t>(c)]) + " ";
            s += "\r\n";
        }
        request.m_strDetails = std::move(s);
        // A child key packs slot and level as slot * 5 + level, so slot 3 at level 2 becomes 17.
        // The branch below unpacks it with 17 % 5 = 2 and 17 / 5 = 3, so both places must use the
        // same factor.
        for (int nLevel = 0; nLevel < kLevelCount; ++nLevel) {
            const auto& tables = m_translation[static_cast<std::size_t>(nLevel)];
            for (std::size_t nSlot = 0; nSlot < tables.size(); ++nSlot)
                if (tables[nSlot].m_pRows)
                    request.m_childKeys.push_back("convertout:" + std::to_string(static_cast<int>(nSlot) * 5 + nLevel));
        }
        return;
    }
    static const std::string kConvert = "convertout:";
    if (key.compare(0, kConvert.size(), kConvert) != 0) return;
    int n = 0;
    try {
        // Throws when no number follows the prefix or when it does not fit an int.
        n = std::stoi(key.substr(kConvert.size()));
    } catch (...) {
        return;
    }
    const int nLevel = n % 5;
    const int nSlot = n / 5;
    // The sign test must come first, since a negative remainder would index m_translation out of
    // range.
    if (n < 0 || !HasTranslation(nLevel, nSlot)) return;
    CSIEkvivalencia* pTarget = m_pPool->GetSlotEkvivalencia(nSlot);
    request.m_strCaption = GetLevelLetter(nLevel) + "->" + GetLevelLetter(m_pPool->GetSlotLevel(nSlot)) + "#" +
                           std::to_string(pTarget->GetCanonicalIndex());
    const SSITranslation table = m_translation[static_cast<std::size_t>(nLevel)][static_cast<std::size_t>(nSlot)];
    std::string s;
    for (int c = 0; c < m_nClassCount; ++c) {
        s += std::to_string(c) + " -> ";
        bool bFirst = true;
        for (const int* pRow = table.m_pRows[c]; *pRow >= 0; ++pRow) {
            if (!bFirst) s += ", ";
            s += std::to_string(*pRow);
            bFirst = false;
        }
        s += "\r\n";
    }
    request.m_strDetails = std::move(s);
    request.m_childObjects.Add(pTarget);
}
