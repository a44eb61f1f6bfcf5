#pragma once
// CTTRowRenderer: lays out the cards of one record over one day of time slots,
// the way a timetable row shows them. The grid view uses one renderer for all its
// rows in turn (reset per day); printing lays its rows out through the same object.
//
// A layout has one slot per period from the first to the last period given. Cards
// that overlap in time share the height of the row: each run of overlapping cards
// (a cluster) is split into as many sub-rows as it needs so that no two of its
// cards overlap in one sub-row; every slot of the cluster has that many sub-rows,
// every other slot one. Each card becomes one box over its slots, with its upper
// and lower edge as fractions (0..1) of the row height, and a lesson descriptor of
// the card seen from the record.

#include <memory>
#include <vector>

#include "core/CFastObList.h"

class CKarta;
class CMHodina;
class CObject;
class CRok;
class CRokObject;
class CVolno;

class CTTRowRenderer {
public:
    /// One box of a layout.
    struct Box {
        int m_nFirstSlot = 0;      ///< index of its first slot
        int m_nLastSlot = 0;       ///< index of its last slot
        int m_nSubRow = 0;         ///< its sub-row in its cluster
        double m_dUpper = 0.0;     ///< upper edge, fraction of the row height
        double m_dLower = 1.0;     ///< lower edge
        CFastObList m_cards;       ///< the cards it shows (one card)
        CMHodina* m_pHodina = nullptr;  ///< the cards seen from the record (owned by the renderer)
    };

    CTTRowRenderer();
    ~CTTRowRenderer();
    CTTRowRenderer(const CTTRowRenderer&) = delete;
    CTTRowRenderer& operator=(const CTTRowRenderer&) = delete;

    /// Forgets the input and the layout (the descriptors are kept for reuse).
    void Reset();

    // --- input ----------------------------------------------------------------------
    CRok* m_pRok = nullptr;
    CRokObject* m_pObject = nullptr;   ///< the record the row shows (the descriptors' context)
    CVolno* m_pVolno = nullptr;        ///< its time-off grid, or null
    int m_nFlags = 0;                  ///< lesson query flags of the view
    int m_nTermMask = -1;              ///< one bit per term shown; -1 any
    int m_nWeekMask = -1;
    int m_nDayMask = -1;
    int m_nFirstPeriod = 0;            ///< period of the first slot
    int m_nLastPeriod = 0;             ///< period of the last slot
    const CFastObList* m_pCards = nullptr;  ///< the cards to lay out (not owned)
    /// Class rows: the groups of one division share the row by their place in the division
    /// (printing sets it; the grid view stacks).
    bool m_bGroupLayout = false;

    /// The most boxes a layout makes (cards beyond are left out).
    static constexpr int kMaxBoxes = 950;
    /// The caller's cells, one per slot, in order (not owned).
    CFastObList m_cells;
    void AddCell(CObject* pCell) { m_cells.Add(pCell); }

    // --- layout -----------------------------------------------------------------------
    /// Lays the cards out; answers the slot count (last - first + 1, 0 when negative).
    int Layout();
    int GetSlotCount() const { return m_nSlotCount; }
    /// The slot's period.
    int GetSlotPeriod(int nSlot) const { return m_nFirstPeriod + nSlot; }
    /// The index of the caller's cell among the cells, -1 when absent.
    int FindCell(const CObject* pCell) const;
    /// Sub-rows of a slot (at least 1).
    int GetSubRowCount(int nSlot) const;
    /// The time-off value of a sub-slot (0 off .. 4 available); 4 without a time-off grid.
    int GetVolnoValue(int nSlot, int nSubRow) const;
    const std::vector<Box>& GetBoxes() const { return m_boxes; }

private:
    CMHodina* TakeDescriptor();

    int m_nSlotCount = 0;
    std::vector<int> m_subRows;   ///< per slot
    std::vector<int> m_volno;     ///< per slot (the same for each of its sub-rows)
    std::vector<Box> m_boxes;
    std::vector<std::unique_ptr<CMHodina>> m_pool;  ///< descriptors, reused
    std::size_t m_nPoolUsed = 0;
};
