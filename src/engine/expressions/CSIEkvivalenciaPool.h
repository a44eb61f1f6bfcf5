#pragma once
// CSIEkvivalenciaPool: the position space of one school year (for one set of
// counts) with the partitions of its positions. The pool creates, caches and owns
// every partition; all partitions it hands out are canonical. It also registers
// the slots (pairs of partition and level) by which nodes index their values, and
// owns the memory of the translation tables.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "core/CFastObList.h"
#include "engine/expressions/CSIEkvivalencia.h"

class CObdobie;
class CRok;

class CSIEkvivalenciaPool : public CObject {
    DECLARE_DYNAMIC(CSIEkvivalenciaPool)
public:
    /// The position space of the year's counts of terms, weeks, days and periods.
    explicit CSIEkvivalenciaPool(const CRok* pRok);
    /// A position space of given counts without a year (each count at least 1).
    CSIEkvivalenciaPool(int nTerms, int nWeeks, int nDays, int nPeriods);
    ~CSIEkvivalenciaPool() override;
    CSIEkvivalenciaPool(const CSIEkvivalenciaPool&) = delete;
    CSIEkvivalenciaPool& operator=(const CSIEkvivalenciaPool&) = delete;

    /// The year the pool was made from; null for a pool made from counts.
    const CRok* GetRok() const { return m_pRok; }
    /// dims: 1, T, W, D, H.
    int GetDim(int nLevel) const { return m_dims[static_cast<std::size_t>(nLevel)]; }
    /// The product of the dims of the finer levels (stride of H is 1, of Y the total).
    int GetStride(int nLevel) const { return m_strides[static_cast<std::size_t>(nLevel)]; }
    int GetPositionCount() const { return m_nPositions; }
    /// The coordinate of a position at a level.
    int GetCoord(int nLevel, int nPosition) const {
        return m_coords[static_cast<std::size_t>(nLevel)][static_cast<std::size_t>(nPosition)];
    }
    /// The position of coordinates (t, w, d, h).
    int GetPosition(int t, int w, int d, int h) const {
        return t * m_strides[1] + w * m_strides[2] + d * m_strides[3] + h;
    }
    /// How many fine units one coarse unit holds; 1 when the fine level is not finer.
    int GetUnitsBetween(int nCoarse, int nFine) const;
    /// The pool was made for exactly these counts.
    bool HasCounts(int nTerms, int nWeeks, int nDays, int nPeriods) const;

    /// The base partition of a level (class = coordinate at the level).
    CSIEkvivalencia* GetLevelEkvivalencia(int nLevel);
    /// The two-class partition of a level mask: coordinates c with bit (c mod 32) set form
    /// the basic class, the others the always-zero class.
    CSIEkvivalencia* GetMaskEkvivalencia(int nLevel, int nMask);
    /// The partition of a calendar set (weeks, terms or days definition of the year).
    CSIEkvivalencia* GetObdobieEkvivalencia(const CObdobie* pSet);
    /// Every position of distinct coordinates its own class.
    CSIEkvivalencia* GetFullEkvivalencia();

    /// The canonical partition with these classes of the positions (one entry per position,
    /// any non-negative numbers; classes are renumbered by first appearance).
    CSIEkvivalencia* FromClasses(const std::vector<int>& classes);
    /// The canonical partition equal to the new one; the pool takes the new one and deletes
    /// it when an equal one exists.
    CSIEkvivalencia* MakeCanonical(CSIEkvivalencia* pNew);
    /// The canonical combination of the listed partitions of this pool.
    CSIEkvivalencia* BuildCombined(const std::vector<CSIEkvivalencia*>& parts);
    /// The canonical zero-union combination of the listed partitions.
    CSIEkvivalencia* BuildCombinedZeroUnion(const std::vector<CSIEkvivalencia*>& parts);

    int GetCanonicalCount() const { return m_lstCanonical.GetCount(); }
    CSIEkvivalencia* GetCanonical(int nIndex) const {
        return static_cast<CSIEkvivalencia*>(m_lstCanonical.GetAt(nIndex));
    }
    int GetSlotCount() const { return static_cast<int>(m_slots.size()); }
    CSIEkvivalencia* GetSlotEkvivalencia(int nSlot) const { return m_slots[static_cast<std::size_t>(nSlot)].first; }
    int GetSlotLevel(int nSlot) const { return m_slots[static_cast<std::size_t>(nSlot)].second; }

    /// An int block owned by the pool (freed with it).
    int* AllocInts(std::size_t n);
    /// A block of row pointers owned by the pool.
    const int** AllocRows(std::size_t n);

private:
    friend class CSIEkvivalencia;

    void Init(int nTerms, int nWeeks, int nDays, int nPeriods);
    int RegisterSlot(CSIEkvivalencia* pPartition, int nLevel);
    /// A new (not yet canonical) partition with the given classes.
    CSIEkvivalencia* NewPartition(std::vector<int> classes, int nClassCount, int nBasic, int nZero);
    CSIEkvivalencia* Combine(const std::vector<CSIEkvivalencia*>& parts, bool bZeroUnion);

    struct SObdobieEntry {
        CSIEkvivalencia* m_pPartition;
        int m_nKind;
        std::vector<int> m_masks;
    };

    const CRok* m_pRok = nullptr;
    std::array<int, kLevelCount> m_dims{};
    std::array<int, kLevelCount> m_strides{};
    int m_nPositions = 0;
    std::array<std::vector<int>, kLevelCount> m_coords;
    std::array<CSIEkvivalencia*, kLevelCount> m_levelPartitions{};
    CSIEkvivalencia* m_pFull = nullptr;
    CFastDObList m_lstCanonical;
    std::unordered_multimap<std::uint64_t, CSIEkvivalencia*> m_byHash;
    std::vector<std::pair<CSIEkvivalencia*, int>> m_slots;
    std::map<std::pair<int, int>, CSIEkvivalencia*> m_maskCache;
    std::unordered_map<const CObdobie*, SObdobieEntry> m_obdobieCache;
    std::vector<std::unique_ptr<int[]>> m_intBlocks;
    std::vector<std::unique_ptr<const int*[]>> m_rowBlocks;
};

/// The process-wide lock of the partition caches and of the creation of pools.
std::recursive_mutex& GetEkvivalenciaLock();

/// The year's current pool: made when there is none or when any of the four counts
/// differs from those the current pool was made for. Pools are kept in the year's
/// m_lstEkvivalenciaPools (the last is the current one) and live as long as the year.
CSIEkvivalenciaPool* GetEkvivalenciaPool(CRok& rok);
