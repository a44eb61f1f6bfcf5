#pragma once
// CSIEkvivalencia: a partition of the school year's positions into classes.
// Expression nodes store one value per class; positions of one class always hold
// equal values in every node bound to the partition. Partitions are made and
// owned by their pool (CSIEkvivalenciaPool) and are canonical: equal partitions
// exist once per pool, so pointer equality is partition equality.
//
// A position is one period of one day of one week of one term, numbered
// ((t * W + w) * D + d) * H + h; the levels are those of STyp (Y T W D H).

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/RokTypes.h"
#include "platform/CObject.h"

class CSIEkvivalenciaPool;
struct SDumpLinks;

/// Number of position levels (Y, T, W, D, H).
inline constexpr int kLevelCount = 5;

/// "Y", "T", "W", "D", "H"; any other value as its decimal number.
std::string GetLevelLetter(int nLevel);

/// A translation table: for every class of the source partition a row of target
/// classes ended by -1 (see CSIEkvivalencia::BuildTranslation).
struct SSITranslation {
    const int* const* m_pRows = nullptr;  ///< one row per source class; null until built
    bool m_bOneToOne = false;             ///< every row holds exactly one class
};

class CSIEkvivalencia : public CObject {
    DECLARE_DYNAMIC(CSIEkvivalencia)
public:
    /// An empty partition of the pool's positions (class count 0); filled by the pool.
    explicit CSIEkvivalencia(CSIEkvivalenciaPool* pPool);
    ~CSIEkvivalencia() override;
    CSIEkvivalencia(const CSIEkvivalencia&) = delete;
    CSIEkvivalencia& operator=(const CSIEkvivalencia&) = delete;

    CSIEkvivalenciaPool* GetPool() const { return m_pPool; }
    int GetPositionCount() const { return m_nPositions; }
    int GetClassCount() const { return m_nClassCount; }
    /// The class of a position.
    int GetClass(int nPosition) const { return m_classOf[static_cast<std::size_t>(nPosition)]; }
    const int* GetClassTable() const { return m_classOf.data(); }
    /// The first position of a class.
    int GetFirstPosition(int nClass) const { return m_firstPos[static_cast<std::size_t>(nClass)]; }
    const int* GetFirstPositionTable() const { return m_firstPos.data(); }
    /// The next position of the same class after a position, -1 at the end of the class.
    int GetNextPosition(int nPosition) const { return m_nextPos[static_cast<std::size_t>(nPosition)]; }
    /// No two positions one step apart at that level lie in different classes (always true for Y).
    bool IsIndependent(int nLevel) const { return m_bIndependent[static_cast<std::size_t>(nLevel)]; }
    /// Place in the pool's canonical list, -1 before MakeCanonical.
    int GetCanonicalIndex() const { return m_nCanonicalIndex; }
    /// The level mask that made the partition, -1 when none.
    int GetMask(int nLevel) const { return m_nMask[static_cast<std::size_t>(nLevel)]; }
    /// In a mask partition: the class of the positions inside the mask, -1 when none.
    int GetBasicClass() const { return m_nBasicClass; }
    /// The class of the positions where nodes over this partition are 0 by construction, -1 when none.
    int GetZeroClass() const { return m_nZeroClass; }

    /// The partition whose classes are the non-empty intersections of a class of this
    /// partition with a class of the other; this partition itself for other == this.
    CSIEkvivalencia* CombineWith(CSIEkvivalencia* pOther);
    /// As CombineWith, but every position in the always-zero class of either partition
    /// goes to one always-zero class of the result.
    CSIEkvivalencia* CombineWithZeroUnion(CSIEkvivalencia* pOther);
    /// The coarsening to a level: units of the level with equal class sequences share a class.
    CSIEkvivalencia* ProjectToLevel(int nLevel);
    /// The pool slot of the pair (this partition, level), registered on first use.
    int GetSlot(int nLevel);
    /// Slot of a level without registering; -1 when not registered.
    int PeekSlot(int nLevel) const { return m_nSlot[static_cast<std::size_t>(nLevel)]; }

    /// The translation table from this partition seen at a source level to the partition
    /// registered in a target slot, built on first use.
    SSITranslation GetTranslation(int nSourceLevel, int nTargetSlot) {
        const auto& tables = m_translation[static_cast<std::size_t>(nSourceLevel)];
        if (static_cast<std::size_t>(nTargetSlot) < tables.size() && tables[static_cast<std::size_t>(nTargetSlot)].m_pRows)
            return tables[static_cast<std::size_t>(nTargetSlot)];
        return BuildTranslation(nSourceLevel, nTargetSlot);
    }
    /// The row of target classes (ended by -1) of one class of this partition.
    const int* GetTranslationRow(int nSourceLevel, int nTargetSlot, int nClass) {
        return GetTranslation(nSourceLevel, nTargetSlot).m_pRows[nClass];
    }
    /// Builds (or returns the built) translation table; see the README of this folder.
    SSITranslation BuildTranslation(int nSourceLevel, int nTargetSlot);
    /// True when the table of that source level and target slot has been built.
    bool HasTranslation(int nSourceLevel, int nTargetSlot) const;

    /// The partition's entry in the generator's developer data browser.
    void DumpLinks(SDumpLinks& request);

private:
    friend class CSIEkvivalenciaPool;

    /// Fills the first-position and next-position arrays and the independence flags.
    void FinishCanonical();
    /// Structural equality: class count, basic and zero classes, class of every position.
    bool HasSameClasses(const CSIEkvivalencia& other) const;
    std::uint64_t ComputeHash() const;

    CSIEkvivalenciaPool* m_pPool;
    int m_nPositions;
    std::vector<int> m_classOf;      // class of each position
    int m_nClassCount = 0;
    std::vector<int> m_firstPos;     // first position of each class
    std::vector<int> m_nextPos;      // next position of the same class, -1 at the end
    std::array<bool, kLevelCount> m_bIndependent{};
    int m_nCanonicalIndex = -1;
    std::array<int, kLevelCount> m_nSlot{-1, -1, -1, -1, -1};
    std::array<int, kLevelCount> m_nMask{-1, -1, -1, -1, -1};
    int m_nBasicClass = -1;
    int m_nZeroClass = -1;
    std::uint64_t m_nHash = 0;
    std::unordered_map<const CSIEkvivalencia*, CSIEkvivalencia*> m_combined;
    std::unordered_map<const CSIEkvivalencia*, CSIEkvivalencia*> m_combinedZeroUnion;
    /// ProjectToLevel's results: written under the partitions' lock, read without it once set.
    std::array<std::atomic<CSIEkvivalencia*>, kLevelCount> m_projection{};
    std::array<std::vector<SSITranslation>, kLevelCount> m_translation;  // by target slot
};
