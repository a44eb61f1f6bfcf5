// The row renderer's day layout.

#include "printing/render/CTTRowRenderer.h"

#include <algorithm>
#include <cstdint>

#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CMHodina.h"
#include "model/CRokObject.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CVolno.h"

namespace {

/// A card's span in slots and its order in the input.
struct RowRendererSpan {
    CKarta* pKarta;
    int nFirst;
    int nLast;
    int nOrder;
};

/// The division of the class's groups that a card's lesson teaches (-1 none or several) and
/// the card's groups as bits of their places in that division; the division's group count.
int RowRendererDivision(const CKarta* pKarta, const CTrieda* pTrieda, std::uint64_t& nMask, int& nGroups) {
    nMask = 0;
    nGroups = 0;
    if (!pKarta->m_pHodina || !pTrieda) return -1;
    int nDelenie = -1;
    for (CObject* p : pKarta->m_pHodina->m_lstSkupiny) {
        const auto* pSkupina = static_cast<const CSkupina*>(p);
        // Groups of other classes in the same lesson say nothing about this class's row and are
        // passed over.
        if (pSkupina->m_pTrieda != pTrieda) continue;
        if (nDelenie != -1 && nDelenie != pSkupina->m_nDelenie) return -1;
        nDelenie = pSkupina->m_nDelenie;
    }
    if (nDelenie < 0) return -1;
    CFastObList groups;
    pTrieda->CollectSkupinaOfDelenie(nDelenie, groups);
    nGroups = groups.GetCount();
    // The mask has 64 bits, so the limit of 60 groups keeps every shift below in range.
    if (nGroups < 1 || nGroups > 60) return -1;
    for (int i = 0; i < nGroups; ++i)
        if (pKarta->m_pHodina->m_lstSkupiny.Contains(groups.GetAt(i))) nMask |= std::uint64_t{1} << i;
    // In a division of three groups, a lesson with the first and third gives the mask 5; a mask of
    // 0 counts as no division.
    return nMask ? nDelenie : -1;
}

}  // namespace

CTTRowRenderer::CTTRowRenderer() = default;
CTTRowRenderer::~CTTRowRenderer() = default;

void CTTRowRenderer::Reset() {
    m_pRok = nullptr;
    m_pObject = nullptr;
    m_pVolno = nullptr;
    m_nFlags = 0;
    // With -1 every bit is set, so the mask tests in Layout let any term, week and day through.
    m_nTermMask = m_nWeekMask = m_nDayMask = -1;
    m_nFirstPeriod = m_nLastPeriod = 0;
    m_pCards = nullptr;
    m_cells.Clear();
    m_nSlotCount = 0;
    m_subRows.clear();
    m_volno.clear();
    m_boxes.clear();
    m_nPoolUsed = 0;
}

// Hands out the next pooled descriptor, cleared, and grows the pool only when it is used up. The
// pool holds pointers, so growing it moves no descriptor that a box already refers to. Layout and
// Reset start again from the first one, which makes boxes copied from an earlier layout
// unreliable.
CMHodina* CTTRowRenderer::TakeDescriptor() {
    if (m_nPoolUsed == m_pool.size()) m_pool.push_back(std::make_unique<CMHodina>());
    CMHodina* p = m_pool[m_nPoolUsed++].get();
    p->Clear(true);
    return p;
}

// Clips the matching cards to the slots, sorts them by first slot, cuts them into clusters and
// turns each cluster into boxes, either by group bands or by stacked sub-rows. The input fields
// must be set beforehand; the previous layout is discarded here.
int CTTRowRenderer::Layout() {
    m_boxes.clear();
    m_nPoolUsed = 0;
    m_nSlotCount = std::max(0, m_nLastPeriod - m_nFirstPeriod + 1);
    m_subRows.assign(static_cast<std::size_t>(m_nSlotCount), 1);
    m_volno.assign(static_cast<std::size_t>(m_nSlotCount), 4);
    if (m_pVolno)
        for (int s = 0; s < m_nSlotCount; ++s)
            m_volno[static_cast<std::size_t>(s)] =
                m_pVolno->AccessCells(m_nTermMask, m_nWeekMask, m_nDayMask, GetSlotPeriod(s), nullptr, CVolno::OpMin);
    // The per-slot values are filled before this exit, so a row without cards still answers its
    // sub-row counts and time-off.
    if (!m_pCards || m_nSlotCount == 0) return m_nSlotCount;

    std::vector<RowRendererSpan> spans;
    int nOrder = 0;
    for (CObject* p : *m_pCards) {
        auto* pKarta = DynamicDowncast<CKarta>(p);
        if (!pKarta || !pKarta->IsPlaced()) continue;
        if ((pKarta->GetLessonTermsMask() & m_nTermMask) == 0) continue;
        if ((pKarta->m_nWeeks & m_nWeekMask) == 0 || (pKarta->m_nDays & m_nDayMask) == 0) continue;
        // The lesson length counts the periods after the start, so both ends are inclusive. With
        // slots for periods 2 to 8, a card at period 3 of length 1 takes slots 1 and 2.
        const int nFirst = std::max(pKarta->m_nPeriod, m_nFirstPeriod) - m_nFirstPeriod;
        const int nLast = std::min(pKarta->m_nPeriod + pKarta->GetLessonLength(), m_nLastPeriod) - m_nFirstPeriod;
        // After clipping, a card wholly outside the shown periods has its ends crossed.
        if (nFirst > nLast) continue;
        spans.push_back({pKarta, nFirst, nLast, nOrder++});
    }
    // The cluster sweep needs ascending first slots; the input order breaks ties, so equal starts
    // keep a fixed stacking.
    std::sort(spans.begin(), spans.end(), [](const RowRendererSpan& a, const RowRendererSpan& b) {
        if (a.nFirst != b.nFirst) return a.nFirst < b.nFirst;
        return a.nOrder < b.nOrder;
    });

    // Clusters of overlapping spans; in each, every card takes the lowest free sub-row.
    std::size_t i = 0;
    // A cluster goes on while the next card starts no later than the furthest slot reached. Cards
    // over slots 0-1, 1-2 and 2-2 make one cluster with lanes 0, 1 and 0, hence two sub-rows.
    while (i < spans.size()) {
        std::size_t j = i;
        int nEnd = spans[i].nLast;
        std::vector<int> laneEnd;  // last slot used by each sub-row
        std::vector<int> lanes;
        for (; j < spans.size() && spans[j].nFirst <= nEnd; ++j) {
            nEnd = std::max(nEnd, spans[j].nLast);
            int nLane = 0;
            while (nLane < static_cast<int>(laneEnd.size()) && laneEnd[static_cast<std::size_t>(nLane)] >= spans[j].nFirst)
                ++nLane;
            if (nLane == static_cast<int>(laneEnd.size())) laneEnd.push_back(spans[j].nLast);
            else laneEnd[static_cast<std::size_t>(nLane)] = spans[j].nLast;
            lanes.push_back(nLane);
        }
        // Group layout: the cards of one division of a class, none sharing a group, lie in the
        // bands of their groups (a card of the second of two groups: 0.5 to 1).
        auto* pTrieda = m_bGroupLayout ? DynamicDowncast<CTrieda>(m_pObject) : nullptr;
        if (pTrieda) {
            int nDivision = -2, nGroups = 0;
            bool bEligible = true;
            std::vector<std::uint64_t> masks;
            for (std::size_t k = i; k < j && bEligible; ++k) {
                std::uint64_t nMask = 0;
                int g = 0;
                const int d = RowRendererDivision(spans[k].pKarta, pTrieda, nMask, g);
                // The start value -2 means no division seen yet; a card without a single division,
                // or with another one than its predecessor, sends the cluster to plain stacking.
                if (d < 0 || (nDivision != -2 && d != nDivision)) bEligible = false;
                nDivision = d;
                nGroups = g;
                for (std::size_t m = i; m < k && bEligible; ++m)
                    if (spans[m].nFirst <= spans[k].nLast && spans[k].nFirst <= spans[m].nLast &&
                        (masks[m - i] & nMask))
                        bEligible = false;
                masks.push_back(nMask);
            }
            if (bEligible) {
                for (std::size_t k = i; k < j; ++k) {
                    // One box per run of consecutive groups.
                    for (int a = 0; a < nGroups; ++a) {
                        // Groups that are not neighbours need separate boxes: mask 5 of three
                        // groups gives one from 0 to 1/3 and one from 2/3 to 1, while mask 3 gives
                        // a single box from 0 to 2/3.
                        if (!(masks[k - i] & (std::uint64_t{1} << a))) continue;
                        int b = a;
                        while (b + 1 < nGroups && (masks[k - i] & (std::uint64_t{1} << (b + 1)))) ++b;
                        // Boxes stop at 940, where the count plus 10 reaches kMaxBoxes.
                        if (static_cast<int>(m_boxes.size()) + 10 >= kMaxBoxes) break;
                        Box box;
                        box.m_nFirstSlot = spans[k].nFirst;
                        box.m_nLastSlot = spans[k].nLast;
                        box.m_nSubRow = 0;
                        box.m_dUpper = static_cast<double>(a) / nGroups;
                        box.m_dLower = static_cast<double>(b + 1) / nGroups;
                        box.m_cards.Add(spans[k].pKarta);
                        box.m_pHodina = TakeDescriptor();
                        box.m_pHodina->SetContextObject(m_pObject);
                        box.m_pHodina->AddKarta(spans[k].pKarta);
                        m_boxes.push_back(std::move(box));
                        // The search resumes after the run, so its groups are not boxed twice.
                        a = b;
                    }
                }
                // The slots of a group cluster keep their initial count of one sub-row, as the
                // bands come from the edges alone.
                i = j;
                continue;
            }
        }
        const int nCount = static_cast<int>(laneEnd.size());
        // Every slot of the cluster gets the full lane count, even one where fewer cards meet, so
        // all its boxes divide the height alike.
        for (int s = spans[i].nFirst; s <= nEnd; ++s) m_subRows[static_cast<std::size_t>(s)] = nCount;
        for (std::size_t k = i; k < j; ++k) {
            if (static_cast<int>(m_boxes.size()) + 10 >= kMaxBoxes) break;
            Box box;
            box.m_nFirstSlot = spans[k].nFirst;
            box.m_nLastSlot = spans[k].nLast;
            box.m_nSubRow = lanes[k - i];
            box.m_dUpper = static_cast<double>(box.m_nSubRow) / nCount;
            box.m_dLower = static_cast<double>(box.m_nSubRow + 1) / nCount;
            box.m_cards.Add(spans[k].pKarta);
            box.m_pHodina = TakeDescriptor();
            box.m_pHodina->SetContextObject(m_pObject);
            box.m_pHodina->AddKarta(spans[k].pKarta);
            m_boxes.push_back(std::move(box));
        }
        i = j;
    }
    return m_nSlotCount;
}

int CTTRowRenderer::FindCell(const CObject* pCell) const {
    int n = 0;
    for (CObject* p : m_cells) {
        if (p == pCell) return n;
        ++n;
    }
    return -1;
}

int CTTRowRenderer::GetSubRowCount(int nSlot) const {
    if (nSlot < 0 || nSlot >= m_nSlotCount) return 1;
    return m_subRows[static_cast<std::size_t>(nSlot)];
}

// The sub-row is ignored because time-off is held per slot; a slot out of range reads as 4, like a
// row without a time-off grid.
int CTTRowRenderer::GetVolnoValue(int nSlot, int /*nSubRow*/) const {
    if (nSlot < 0 || nSlot >= m_nSlotCount) return 4;
    return m_volno[static_cast<std::size_t>(nSlot)];
}
