// The page renderer: strips, pages, layout and the drawing of a page.

#include "printing/render/CTlacRender.h"

#include <algorithm>
#include <cmath>

#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CMHodina.h"
#include "model/CObdobie.h"
#include "model/CPeriod.h"
#include "model/CRok.h"
#include "model/RokTypes.h"
#include "printing/CPrintKartaStyle.h"
#include "printing/CPrintKartyManag.h"
#include "printing/PrintText.h"
#include "printing/render/CTTRowRenderer.h"
#include "printing/render/CTlacZostava.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "students/CZiak.h"
#include "students/SummaryRecords.h"

namespace {

bool RenderIsRecord(const CObject* p) {
    return DynamicDowncast<CTrieda>(p) || DynamicDowncast<CPredmet>(p) || DynamicDowncast<CUcitel>(p) ||
           DynamicDowncast<CZiak>(p) || DynamicDowncast<CUcebna>(p);
}

// Takes the percentage of the size in whole numbers, so 5 percent of 250 is 12; with a size of 0
// or less the raw number is returned instead.
int RenderPercent(int nPercent, int nSize, int nRaw) { return nSize > 0 ? nSize * nPercent / 100 : nRaw; }

}  // namespace

// --- strips -------------------------------------------------------------------------------------

bool CTlacRenderSlizik::Matches(const CTlacRenderSlizik& o) const {
    // The period is left out of the comparison on purpose: a merged strip has to match every
    // period strip of the same record, term, week and day. Comparing it would leave a merged strip
    // with its first period alone.
    return m_pRecord == o.m_pRecord && m_pTerm == o.m_pTerm && m_nTermMask == o.m_nTermMask &&
           m_pTyzden == o.m_pTyzden && m_nTyzdenMask == o.m_nTyzdenMask && m_pDen == o.m_pDen &&
           m_nDenMask == o.m_nDenMask;
}

// The result keeps the order of the split list, which SelectPage relies on for the first and last
// period. The pointers are borrowed and die when their strips are erased.
std::vector<CTlacRenderSlizik*> CTlacRenderSlizik::FindMembers(
    const std::vector<std::unique_ptr<CTlacRenderSlizik>>& split) const {
    std::vector<CTlacRenderSlizik*> out;
    for (const auto& p : split)
        if (Matches(*p)) out.push_back(p.get());
    return out;
}

int CTlacRenderSlizik::CountMembers(const std::vector<std::unique_ptr<CTlacRenderSlizik>>& split) const {
    // A strip without a period is one row or column wide by itself, so nothing needs counting.
    if (!m_pPeriod) return 1;
    int n = 0;
    for (const auto& p : split)
        if (Matches(*p)) ++n;
    return n;
}

// Each condition applies only if the strip carries that object, so a strip with just a record
// takes the record's cards of any day, week and term. For a period strip, nPeriod -1 accepts any
// period and -2 refuses every card.
bool CTlacRenderSlizik::AcceptsCard(const CKarta* pKarta, int nPeriod) const {
    if (!pKarta || !pKarta->IsPlaced()) return false;
    if (m_pDen && (pKarta->m_nDays & m_nDenMask) == 0) return false;
    if (m_pTerm && (pKarta->GetLessonTermsMask() & m_nTermMask) == 0) return false;
    if (m_pTyzden && (pKarta->m_nWeeks & m_nTyzdenMask) == 0) return false;
    if (m_pPeriod) {
        if (nPeriod == -2) return false;
        const int nStart = pKarta->m_nPeriod;
        const int nEnd = nStart + pKarta->GetLessonLength();
        // Both ends belong to the card: one starting at period 3 with length 1 is accepted for 3
        // and for 4.
        if (nPeriod >= 0 && (nPeriod < nStart || nPeriod > nEnd)) return false;
    }
    return !m_pRecord || m_pRecord->IsInCard(pKarta, 0);
}

// Answers the text of an extra row or column for this strip, worked out from m_cards or read from
// the record. The cards must have been filled in before, and a missing renderer, report or item
// gives an empty text.
std::string CTlacRenderSlizik::GetExtraValueText(int nKind, int nIndex) const {
    if (!m_pRender || !m_pRender->m_pZostava) return {};
    const CTlacZostavaExtraItem* pItem = m_pRender->m_pZostava->GetExtraItem(nKind, nIndex);
    if (!pItem) return {};
    switch (pItem->m_nContent) {
    case -206: {
        CRok* pRok = m_pRender->m_pRok;
        if (!pRok) return {};
        const int nDays = std::min(pRok->GetDenCount(), 32);
        const int nPeriods = std::min(pRok->GetPeriodCount(), 200);
        // One mark per day and period, so two cards at the same time count once in the sum.
        std::vector<unsigned char> grid(static_cast<std::size_t>(nDays * nPeriods), 0);
        for (CObject* p : m_cards) {
            auto* pKarta = static_cast<CKarta*>(p);
            if (!pKarta->IsPlaced()) continue;
            const int nDay = pKarta->GetDenIndex();
            // A card whose day index falls outside the grid is left out, which keeps the writes
            // below in bounds.
            if (nDay < 0 || nDay >= nDays) continue;
            for (int k = pKarta->m_nPeriod; k <= pKarta->m_nPeriod + pKarta->GetLessonLength(); ++k)
                if (k >= 0 && k < nPeriods) grid[static_cast<std::size_t>(nDay * nPeriods + k)] = 1;
        }
        const long nSet = std::count(grid.begin(), grid.end(), 1);
        // The total drops one period per day when the zero period is off: 9 periods over 5 days
        // with 12 marks set read "12/40".
        const int nAll = (pRok->IsZeroPeriodOff() ? pRok->GetPeriodCount() - 1 : pRok->GetPeriodCount()) * nDays;
        return std::to_string(nSet) + "/" + std::to_string(nAll);
    }
    case -205:
    case -204:
    case -203:
    case -202: {
        // A temporary descriptor gathers the strip's cards, so the text covers them together
        // rather than card by card.
        CMHodina hodina;
        for (CObject* p : m_cards) hodina.AddKarta(static_cast<CKarta*>(p));
        const int nCode = pItem->m_nContent == -205 ? 1 : pItem->m_nContent == -204 ? 5 : pItem->m_nContent == -203 ? 2 : 7;
        return hodina.GetText(nCode, 0);
    }
    case -201: return {};
    // Other content numbers are passed on as columns of the strip's record; a strip without a
    // record has no text.
    default: return m_pRecord ? m_pRecord->GetColumnText(pItem->m_nContent) : std::string();
    }
}

// --- the renderer ----------------------------------------------------------------------------

bool CTlacRender::PageObjectsAccept(const CKarta* pKarta, int nFlags) const {
    // The page objects combine by "and": the first one the card does not meet refuses it. Objects
    // that are neither a day, week, term nor record have no say, and with no filters each placed
    // card passes.
    if (!pKarta || !pKarta->IsPlaced()) return false;
    for (const CFastObList* pFilter : m_pageFilters)
        for (CObject* p : *pFilter) {
            if (auto* pDen = DynamicDowncast<CDen>(p)) {
                if ((pKarta->m_nDays & pDen->GetMaskUnion()) == 0) return false;
            } else if (auto* pTyzden = DynamicDowncast<CTyzden>(p)) {
                if ((pKarta->m_nWeeks & pTyzden->GetMaskUnion()) == 0) return false;
            } else if (auto* pTerm = DynamicDowncast<CTerm>(p)) {
                if ((pKarta->GetLessonTermsMask() & pTerm->GetMaskUnion()) == 0) return false;
            } else if (RenderIsRecord(p) && !static_cast<CRokObject*>(p)->IsInCard(pKarta, nFlags)) {
                return false;
            }
        }
    return true;
}

CTlacRender::CTlacRender(CRok* pRok, CTlacZostava* pZostava) : m_pRok(pRok), m_pZostava(pZostava) {}
CTlacRender::~CTlacRender() = default;

void CTlacRender::AddPageObjects(const CFastObList* pObjects) {
    if (!pObjects || !m_pRok) return;
    // The summary records stand for all records: they filter nothing.
    bool bAny = false;
    for (CObject* p : *pObjects)
        if (!m_pRok->m_lstSummary.Contains(p)) bAny = true;
    // A list of summary records alone adds no filter, so the page keeps its cards unrestricted by
    // it.
    if (!bAny) return;
    // The filter is a copy without the summary records. m_ownedFilters takes the new list and
    // m_pageFilters refers to the same one, so the two have to be kept in step.
    auto* pList = new CFastObList;
    for (CObject* p : *pObjects)
        if (!m_pRok->m_lstSummary.Contains(p)) pList->Add(p);
    m_ownedFilters.emplace_back(pList);
    m_pageFilters.push_back(pList);
}

// Kind 1 is the rows and kind 2 the columns, each built split by period and merged. The strips are
// appended to their lists, so a second call would double them; the row and column tables must be
// complete first.
void CTlacRender::BuildAllStrips() {
    BuildStrips(1, true);
    BuildStrips(1, false);
    BuildStrips(2, true);
    BuildStrips(2, false);
}

// Adds one strip: the parent's restrictions copied, then narrowed by the object. False tells the
// caller to skip the rest of the table, which happens once a merged period strip already covers
// the remaining periods.
bool CTlacRender::AddStrip(std::vector<std::unique_ptr<CTlacRenderSlizik>>& target, const CTlacRenderSlizik* pParent,
                           CObject* pObject, bool bSplit) {
    auto strip = std::make_unique<CTlacRenderSlizik>();
    strip->m_pRender = this;
    if (pParent) {
        strip->m_pRecord = pParent->m_pRecord;
        strip->m_pTerm = pParent->m_pTerm;
        strip->m_nTermMask = pParent->m_nTermMask;
        strip->m_pTyzden = pParent->m_pTyzden;
        strip->m_nTyzdenMask = pParent->m_nTyzdenMask;
        strip->m_pDen = pParent->m_pDen;
        strip->m_nDenMask = pParent->m_nDenMask;
        strip->m_pPeriod = pParent->m_pPeriod;
        strip->m_pEndPeriod = pParent->m_pEndPeriod;
        strip->m_pages = pParent->m_pages;
    }
    bool bGoOn = true;
    if (auto* pTyzden = DynamicDowncast<CTyzden>(pObject)) {
        strip->m_pTyzden = pTyzden;
        strip->m_nTyzdenMask = pTyzden->GetMaskUnion();
    } else if (auto* pDen = DynamicDowncast<CDen>(pObject)) {
        strip->m_pDen = pDen;
        strip->m_nDenMask = pDen->GetMaskUnion();
    } else if (auto* pTerm = DynamicDowncast<CTerm>(pObject)) {
        strip->m_pTerm = pTerm;
        strip->m_nTermMask = pTerm->GetMaskUnion();
    } else if (auto* pPeriod = DynamicDowncast<CPeriod>(pObject)) {
        // A split strip starts and ends at the same period; only the merged form below moves the
        // end.
        strip->m_pPeriod = strip->m_pEndPeriod = pPeriod;
        if (!bSplit) {
            // One merged strip from the first period listed to the last of the day.
            CPeriod* pLast = pPeriod;
            // The end climbs through the periods by number, passing over placeholders and breaks.
            // With periods 1 to 7 and a break, a strip started at 1 ends at 7.
            if (m_pRok)
                for (CPeriod* p : m_pRok->m_lstPeriody)
                    if (!p->m_bPlaceholder && p->m_nNumber >= pLast->m_nNumber && !p->m_bBreak) pLast = p;
            strip->m_pEndPeriod = pLast;
            bGoOn = false;
        }
    } else if (RenderIsRecord(pObject)) {
        strip->m_pRecord = static_cast<CRokObject*>(pObject);
    }
    target.push_back(std::move(strip));
    return bGoOn;
}

// Combines the tables like nested loops, each table multiplying the strips made so far. Days in
// the first table and periods in the second, 5 by 8, give 40 split strips, but 5 merged ones
// because each day stops after its first period.
void CTlacRender::BuildStrips(int nKind, bool bSplit) {
    std::vector<CFastObList>& tables = nKind == 1 ? m_rowTables : m_columnTables;
    auto& target = nKind == 1 ? (bSplit ? m_splitRows : m_mergedRows) : (bSplit ? m_splitColumns : m_mergedColumns);
    std::vector<std::unique_ptr<CTlacRenderSlizik>> work;
    const int nCount = static_cast<int>(std::min<std::size_t>(tables.size(), 10));
    for (int i = 0; i < nCount; ++i) {
        // Only the last table may be merged; a period table before it stays split, since the
        // tables after it need a strip for each period.
        const bool bFlag = i == nCount - 1 ? bSplit : true;
        const CFastObList& table = tables[static_cast<std::size_t>(i)];
        // Without strips so far the table starts the list itself, so an empty leading table does
        // not wipe out those after it.
        if (work.empty()) {
            for (CObject* p : table)
                if (!AddStrip(work, nullptr, p, bFlag)) break;
        } else {
            // The earlier strips serve only as parents here; they are replaced by their children
            // and freed at the end of the step.
            std::vector<std::unique_ptr<CTlacRenderSlizik>> parents = std::move(work);
            work.clear();
            for (const auto& pParent : parents)
                for (CObject* p : table)
                    if (!AddStrip(work, pParent.get(), p, bFlag)) break;
        }
    }
    for (auto& p : work) target.push_back(std::move(p));
}

// Refills the cards of the split rows (0) or split columns (any other value) from m_pageCards.
// Merged strips are not touched, and with bHideEmpty the strips without cards are erased, so
// pointers to them must not be kept across the call.
void CTlacRender::FillStripCards(int nWhich, bool bHideEmpty) {
    auto& strips = nWhich == 0 ? m_splitRows : m_splitColumns;
    for (auto it = strips.begin(); it != strips.end();) {
        CTlacRenderSlizik& s = **it;
        s.m_cards.Clear();
        // A strip without a period passes -1, which AcceptsCard reads as any period.
        const int nPeriod = s.m_pPeriod ? s.m_pPeriod->m_nNumber : -1;
        for (CObject* p : m_pageCards)
            if (s.AcceptsCard(static_cast<CKarta*>(p), nPeriod)) s.m_cards.Add(p);
        if (s.m_cards.GetCount() == 0 && bHideEmpty)
            it = strips.erase(it);
        else
            ++it;
    }
}

bool CTlacRender::HasRecordTables() const { return m_pZostava && m_pZostava->HasRecordTables(); }

// Decides whether a strip's period stays out of the print, first by the period's own show flag for
// this sort of report, then by its bell variant. Strips without a period are not hidden.
bool CTlacRender::IsPeriodHidden(const CTlacRenderSlizik& s) const {
    const CPeriod* p = s.m_pPeriod;
    if (!p) return false;
    // Record tables take precedence: with them flag 0 decides alone and the report kind is not
    // looked at.
    if (HasRecordTables()) {
        if (!p->m_bShowInReport[0]) return true;
    } else if (m_nReportKind == 1 && !p->m_bShowInReport[1]) {
        return true;
    } else if ((m_nReportKind == 0 || m_nReportKind == 2) && !p->m_bShowInReport[2]) {
        return true;
    } else if (m_nReportKind == 3 && !p->m_bShowInReport[3]) {
        return true;
    }
    // A period's bell number is one above the variant it belongs to, and 0 fits everyone: number 2
    // shows only for classes whose m_nBell is 1. A teacher with -1 accepts any variant.
    if (p->m_nBell != 0) {
        const int nVariant = p->m_nBell - 1;
        if (auto* pTrieda = DynamicDowncast<CTrieda>(s.m_pRecord); pTrieda && pTrieda->m_nBell != nVariant) return true;
        for (const CFastObList* pFilter : m_pageFilters)
            for (CObject* o : *pFilter) {
                if (auto* pTrieda = DynamicDowncast<CTrieda>(o); pTrieda && pTrieda->m_nBell != nVariant) return true;
                if (auto* pUcitel = DynamicDowncast<CUcitel>(o);
                    pUcitel && pUcitel->m_nBell != -1 && pUcitel->m_nBell != nVariant)
                    return true;
            }
    }
    return false;
}

// Cuts the strips down to one page and drops hidden periods; a negative page keeps the strips of
// every page. It erases for good, so another page needs the strips and their page flags built
// again.
void CTlacRender::SelectPage(int nPage) {
    const auto keep = [&](std::vector<std::unique_ptr<CTlacRenderSlizik>>& strips) {
        std::erase_if(strips, [&](const std::unique_ptr<CTlacRenderSlizik>& s) {
            if (nPage >= 0 && (nPage >= CTlacRenderSlizik::kMaxPages || !s->m_pages[static_cast<std::size_t>(nPage)]))
                return true;
            return IsPeriodHidden(*s);
        });
    };
    // The split strips must be cut first, because the merged ones are then judged by the members
    // left.
    keep(m_splitColumns);
    keep(m_splitRows);
    const auto merge = [](std::vector<std::unique_ptr<CTlacRenderSlizik>>& merged,
                          const std::vector<std::unique_ptr<CTlacRenderSlizik>>& split) {
        std::erase_if(merged, [&](const std::unique_ptr<CTlacRenderSlizik>& s) {
            const std::vector<CTlacRenderSlizik*> members = s->FindMembers(split);
            if (members.empty()) return true;
            if (s->m_pPeriod) {
                // The ends shrink to the members still there: a strip over periods 1 to 8 on a
                // page holding 5 to 8 now runs from 5 to 8.
                s->m_pPeriod = members.front()->m_pPeriod;
                s->m_pEndPeriod = members.back()->m_pPeriod;
            }
            return false;
        });
    };
    merge(m_mergedColumns, m_splitColumns);
    merge(m_mergedRows, m_splitRows);
}

// Shares the split strips out over pages, marks each strip's page flags and answers the page
// count. It has to run before SelectPage is asked for a particular page, as that one reads the
// flags.
int CTlacRender::CountPages(int nFixedWidth, int nFixedHeight) {
    const int nCellWidth = m_pZostava ? m_pZostava->m_nCellWidth : 1000;
    const int nCellHeight = m_pZostava ? m_pZostava->m_nCellHeight : 1000;
    // A size of 0 or above the whole width gives one column (row) per page.
    const auto perPage = [](int nFixed, int nCell) {
        if (nFixed != 1) return 100000;
        // Cell sizes are ten-thousandths of the available length, so a size of 2500 puts four on a
        // page. Without a fixed size the large number above in effect keeps the whole direction on
        // one page.
        return nCell <= 0 || nCell > 10000 ? 1 : std::max(1, 10000 / nCell);
    };
    const int nColumnsPerPage = perPage(nFixedWidth, nCellWidth);
    int nRowsPerPage = perPage(nFixedHeight, nCellHeight);
    const int nColumns = static_cast<int>(m_splitColumns.size());
    const int nRows = static_cast<int>(m_splitRows.size());
    if (nFixedHeight != 1 && nRows > kMaxFittedRows) {
        // Too many fitted rows are spread evenly instead of filling one page and leaving a
        // remnant: with a limit of 60, say, 61 rows make two pages of at most 31.
        const int nDown = (nRows + kMaxFittedRows - 1) / kMaxFittedRows;
        nRowsPerPage = (nRows + nDown - 1) / nDown;
    }
    m_nColumnBands = std::max(1, (nColumns + nColumnsPerPage - 1) / nColumnsPerPage);
    m_nRowBands = std::max(1, (nRows + nRowsPerPage - 1) / nRowsPerPage);
    // The page flags hold kMaxPages pages: the bands beyond are cut.
    while (m_nColumnBands * m_nRowBands > CTlacRenderSlizik::kMaxPages) {
        // The direction with more bands gives way first, and on a tie the rows do.
        if (m_nColumnBands > m_nRowBands) --m_nColumnBands;
        else --m_nRowBands;
    }
    int k = 0;
    for (auto& s : m_splitColumns) {
        // Pages run down before across, at index column band * row bands + row band: with two row
        // bands, index 2 is the top of the second column band. Strips beyond a cut band gather in
        // the last one.
        const int c = std::min(k++ / nColumnsPerPage, m_nColumnBands - 1);
        for (int r = 0; r < m_nRowBands; ++r) s->m_pages[static_cast<std::size_t>(c * m_nRowBands + r)] = 1;
    }
    k = 0;
    // A row strip appears on the page of its band in every column band, just as a column strip
    // repeats down the row bands.
    for (auto& s : m_splitRows) {
        const int r = std::min(k++ / nRowsPerPage, m_nRowBands - 1);
        for (int l = 0; l < m_nColumnBands; ++l) s->m_pages[static_cast<std::size_t>(l * m_nRowBands + r)] = 1;
    }
    // Merged strips follow their members (SelectPage with a page).
    return m_nColumnBands * m_nRowBands;
}

// Turns the strips of the chosen page into coordinates within m_table. The page index and band
// counts must be set and the strips already reduced to the page, since the cell sizes divide the
// space by the strips still present.
void CTlacRender::ComputeLayout(bool bFixedWidth, bool bFixedHeight) {
    const double W = m_table.Width(), H = m_table.Height();
    std::vector<int> columnSizes, rowSizes;
    // Extra columns belong to the last column band only. With two column and two row bands,
    // indexes 2 and 3 keep them and 0 and 1 lose them.
    if (m_nPageIndex / std::max(1, m_nRowBands) != m_nColumnBands - 1) m_nExtraColumns = 0;
    // Extra rows belong to the bottom row band: with two row bands, index 1 keeps them and index 0
    // does not.
    if ((m_nPageIndex + 1) % std::max(1, m_nRowBands) != 0) m_nExtraRows = 0;
    // Header sizes are ten-thousandths of the table as well, so 1000 takes a tenth of the height.
    m_dHeaderRowHeight = H * (m_pZostava ? m_pZostava->m_nHeaderHeight : 1000) / 10000.0;
    m_dHeaderColumnWidth = W * (m_pZostava ? m_pZostava->m_nHeaderWidth : 1000) / 10000.0;
    const auto extras = [&](int nKind, int nCount, double dAvailable, std::vector<int>& sizes, std::vector<int>& offsets) {
        sizes.clear();
        offsets.clear();
        int nSum = 0;
        for (int i = 0; i < nCount; ++i) {
            const CTlacZostavaExtraItem* p = m_pZostava->GetExtraItem(nKind, i);
            nSum += p ? p->m_nSize : 0;
        }
        int nOffset = 0;
        for (int i = 0; i < nCount; ++i) {
            const CTlacZostavaExtraItem* p = m_pZostava->GetExtraItem(nKind, i);
            // Sizes are percentages of the space beside the header; if they are all 0, each item
            // takes 10 percent. Of 800 units an item of 25 gets 200.
            const double dPercent = nSum == 0 ? 10.0 : (p ? p->m_nSize : 0);
            const int nSize = static_cast<int>(dAvailable * dPercent / 100.0);
            sizes.push_back(nSize);
            offsets.push_back(nOffset);
            // Offsets add up the truncated sizes, so neighbouring items meet without a gap.
            nOffset += nSize;
        }
        return nOffset;
    };
    const int nExtraRowsTotal = m_nExtraRows && m_pZostava
                                    ? extras(2, m_nExtraRows, H - m_dHeaderRowHeight, m_extraRowSize, m_extraRowOffset)
                                    : 0;
    const int nExtraColumnsTotal =
        m_nExtraColumns && m_pZostava
            ? extras(1, m_nExtraColumns, W - m_dHeaderColumnWidth, m_extraColumnSize, m_extraColumnOffset)
            : 0;
    const double nRows = static_cast<double>(m_splitRows.size());
    const double nColumns = static_cast<double>(m_splitColumns.size());
    // No rows would mean a division by zero below, so a set height stands in; the same goes for
    // the columns.
    if (nRows == 0)
        m_dRowHeight = 200.0;
    else {
        const double dAvail = H - m_dHeaderRowHeight - nExtraRowsTotal;
        // A fixed height takes its share of the space left, whatever the number of rows; otherwise
        // the rows split that space equally.
        m_dRowHeight = bFixedHeight ? dAvail * (m_pZostava ? m_pZostava->m_nCellHeight : 1000) / 10000.0 : dAvail / nRows;
    }
    // Cells are kept at least one unit high, even when the header and extra rows use up the table.
    m_dRowHeight = std::max(1.0, m_dRowHeight);
    if (m_pZostava && m_pZostava->m_pCellDozor) m_pZostava->m_pCellDozor->m_fBaseHeight = m_dRowHeight;
    if (nColumns == 0)
        m_dColumnWidth = 200.0;
    else {
        const double dAvail = W - m_dHeaderColumnWidth - nExtraColumnsTotal;
        m_dColumnWidth =
            bFixedWidth ? dAvail * (m_pZostava ? m_pZostava->m_nCellWidth : 1000) / 10000.0 : dAvail / nColumns;
    }
    m_dColumnWidth = std::max(1.0, m_dColumnWidth);
    int n = 0;
    // A merged strip is as wide as its members together: with columns of 50, a day of 8 periods
    // takes 400 and the next day starts right there. This only lines up if merged and split strips
    // follow the same order.
    for (auto& s : m_mergedColumns) {
        s->m_dLeft = m_table.left + m_dHeaderColumnWidth + n * m_dColumnWidth;
        n += s->CountMembers(m_splitColumns);
        s->m_dRight = m_table.left + m_dHeaderColumnWidth + n * m_dColumnWidth;
    }
    n = 0;
    for (auto& s : m_mergedRows) {
        s->m_dTop = m_table.top + m_dHeaderRowHeight + n * m_dRowHeight;
        n += s->CountMembers(m_splitRows);
        s->m_dBottom = m_table.top + m_dHeaderRowHeight + n * m_dRowHeight;
    }
    n = 0;
    // Split strips each take one cell, counted from the same origin as the merged ones so that
    // their edges coincide.
    for (auto& s : m_splitColumns) {
        s->m_dLeft = m_table.left + m_dHeaderColumnWidth + n++ * m_dColumnWidth;
        s->m_dRight = s->m_dLeft + m_dColumnWidth;
    }
    n = 0;
    for (auto& s : m_splitRows) {
        s->m_dTop = m_table.top + m_dHeaderRowHeight + n++ * m_dRowHeight;
        s->m_dBottom = s->m_dTop + m_dRowHeight;
    }
    m_dReferenceRowHeight = m_dRowHeight;
    // The body ends after the split rows, the grid after the extra rows too; with a fixed cell
    // size both may lie short of the table's edge.
    m_dBodyBottom = m_table.top + m_dHeaderRowHeight + nRows * m_dRowHeight;
    m_dGridBottom = m_dBodyBottom + nExtraRowsTotal;
    m_dBodyRight = m_table.left + m_dHeaderColumnWidth + nColumns * m_dColumnWidth;
    m_dGridRight = m_dBodyRight + nExtraColumnsTotal;
}

// No rows at all also answers true, so the font heights then go by the header and not by a row
// height that stands for nothing.
bool CTlacRender::HasRowWithoutPeriod() const {
    if (m_splitRows.empty()) return true;
    return std::any_of(m_splitRows.begin(), m_splitRows.end(), [](const auto& s) { return !s->m_pPeriod; });
}

namespace {
double RenderHeaderShare(const CTlacRender& r) {
    // The height of one header line when the column tables share the header row; at least one
    // table is assumed, to avoid dividing by zero.
    return r.m_dHeaderRowHeight / std::max<std::size_t>(1, r.m_columnTables.size());
}
}  // namespace

int CTlacRender::GetPeriodFontHeight() const {
    // Periods that name the rows are sized by the row, otherwise by their header line: a row of 50
    // gives a font of 30.
    return static_cast<int>(0.6 * (!HasRowWithoutPeriod() ? m_dRowHeight : RenderHeaderShare(*this)));
}

int CTlacRender::GetRecordFontHeight(bool bInHeaderRow) const {
    // The lessons tables name their subjects above the columns: at 0.4 of a class row they
    // were a few points high in a header row several rows tall.
    // A summary's rows are low (up to sixty a page): its records' names take 0.6 of a row, as
    // the periods do; at 0.4 they were about three points high on paper.
    const bool bAll = !bInHeaderRow && !m_splitRows.empty() &&
                      std::all_of(m_splitRows.begin(), m_splitRows.end(), [](const auto& s) { return s->m_pRecord; });
    return static_cast<int>(bAll ? 0.6 * m_dRowHeight : 0.4 * RenderHeaderShare(*this));
}

int CTlacRender::GetDayFontHeight() const {
    // The smaller factor for kinds 22 and 23 applies in both cases: a row of 100 gives 15 there
    // and 40 elsewhere.
    const double f = m_nReportKind == 22 || m_nReportKind == 23 ? 0.15 : 0.4;
    const bool bAll = !m_splitRows.empty() &&
                      std::all_of(m_splitRows.begin(), m_splitRows.end(), [](const auto& s) { return s->m_pDen; });
    return static_cast<int>(f * (bAll ? m_dRowHeight : RenderHeaderShare(*this)));
}

int CTlacRender::GetTimeFontHeight() const {
    // A factor set in the report wins over both defaults, and 0 means none is set; reports with
    // record tables fall back to 0.15 and others to 0.25.
    double f = 0.25;
    if (m_pZostava && m_pZostava->m_dTimeFontFactor != 0)
        f = m_pZostava->m_dTimeFontFactor;
    else if (HasRecordTables())
        f = 0.15;
    return static_cast<int>(f * (!HasRowWithoutPeriod() ? m_dRowHeight : RenderHeaderShare(*this)));
}

// Reflects a position within the table for right-to-left printing: between 100 and 500, the
// position 150 becomes 450. The value is cut to a whole number first, so both directions round
// from the same unit.
int CTlacRender::MirrorX(double x) const {
    const int n = static_cast<int>(x);
    return m_bRightToLeft ? m_table.right - (n - m_table.left) : n;
}

CRect CTlacRender::MirrorRect(double l, double t, double r, double b) const {
    CRect rc(static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b));
    if (m_bRightToLeft) {
        // Mirroring exchanges the edges, so the new left comes from the old right: 150 to 200 in a
        // table from 100 to 500 becomes 400 to 450. The old right is read before it is
        // overwritten.
        const int nLeft = m_table.right - (rc.right - m_table.left);
        rc.right = m_table.right - (rc.left - m_table.left);
        rc.left = nLeft;
    }
    return rc;
}

void CTlacRender::Line(const CPen* pPen, double x1, double y1, double x2, double y2) {
    if (!m_pDC || !pPen) return;
    // A null pen would draw nothing, so the device context is left untouched.
    if (pPen->GetSpec().nStyle == PS_NULL) return;
    const CPen* pOld = m_pDC->SelectObject(pPen);
    m_pDC->MoveTo(MirrorX(x1), static_cast<int>(y1));
    m_pDC->LineTo(MirrorX(x2), static_cast<int>(y2));
    // The earlier pen goes back, so the context does not hold on to one whose life this method
    // does not control.
    if (pOld) m_pDC->SelectObject(pOld);
}

// Paints the background of one style part and leaves the context with the text colour for what is
// drawn next. The rectangle is a copy, so the margins shrink the painted area but not the caller's
// rectangle.
void CTlacRender::FillStylePart(int nPart, bool bOdd, bool bApplyMargins, CRect rect) {
    if (!m_pDC || !m_pZostava) return;
    const CPrintColorRect& part = m_pZostava->m_ColorRects[static_cast<std::size_t>(nPart)];
    if (bApplyMargins) {
        // The size is taken before any edge moves, so the left and right margins are shares of the
        // same width.
        const int w = rect.Width(), h = rect.Height();
        rect.left += RenderPercent(part.m_nPaddingLeft, w, part.m_nPaddingLeft);
        rect.right -= RenderPercent(part.m_nPaddingRight, w, part.m_nPaddingRight);
        rect.top += RenderPercent(part.m_nPaddingTop, h, part.m_nPaddingTop);
        rect.bottom -= RenderPercent(part.m_nPaddingBottom, h, part.m_nPaddingBottom);
    }
    // Without a background the part's own font colour is not used either: the text turns black.
    if (!part.m_bTlacitPozadie) {
        m_pDC->SetTextColor(0);
        return;
    }
    const COLORREF c = static_cast<COLORREF>(bOdd ? part.m_rgbBackColor2 : part.m_rgbBackColor1) & 0xFFFFFF;
    // White is not painted, which leaves whatever already lies beneath visible.
    if (c != 0xFFFFFF) m_pDC->FillSolidRect(rect, c);
    m_pDC->SetTextColor(static_cast<COLORREF>(part.m_rgbColorFont));
}

// Lists the page's objects first, then the record of the row and that of the column. Strips
// without a record add nothing, and an object present in several places is listed more than once.
std::vector<CRokObject*> CTlacRender::GetFilterObjects(const CTlacRenderSlizik& R, const CTlacRenderSlizik& C) const {
    std::vector<CRokObject*> out;
    for (const CFastObList* pFilter : m_pageFilters)
        for (CObject* p : *pFilter) out.push_back(static_cast<CRokObject*>(p));
    if (R.m_pRecord) out.push_back(R.m_pRecord);
    if (C.m_pRecord) out.push_back(C.m_pRecord);
    return out;
}

// Draws the page in layers: the cells of each merged row and column, the lines between strips, the
// extra items, the header tables and last the frame. Later layers lie over earlier ones, so the
// order matters. ComputeLayout must have placed the strips.
void CTlacRender::RenderPage() {
    if (!m_pDC) return;
    const bool bRowsArePeriods = !HasRowWithoutPeriod();
    // The cards of the page: those every page object takes part in.
    CFastObList pageCards;
    if (m_pRok)
        for (CKarta* pKarta : m_pRok->m_lstKarty)
            if (PageObjectsAccept(pKarta, 0)) pageCards.Add(pKarta);
    // The drawing reaches the page's cards through this pointer to a local list, so it is cleared
    // again once the cells are done.
    m_pPageCardsNow = &pageCards;
    for (std::size_t r = 0; r < m_mergedRows.size(); ++r) {
        const CTlacRenderSlizik& R = *m_mergedRows[r];
        const std::vector<CTlacRenderSlizik*> Rm = R.FindMembers(m_splitRows);
        // A merged strip with no split strip on the page has nothing to draw in.
        if (Rm.empty()) continue;
        for (const auto& pC : m_mergedColumns) {
            const CTlacRenderSlizik& C = *pC;
            const std::vector<CTlacRenderSlizik*> Cm = C.FindMembers(m_splitColumns);
            if (Cm.empty()) continue;
            // Cells are joined along the direction that holds the periods: down the rows if every
            // row has one, otherwise across the columns.
            const std::vector<CTlacRenderSlizik*>& axis = bRowsArePeriods ? Rm : Cm;
            std::vector<Run> runs;
            const CTlacRenderSlizik* pPrev = nullptr;
            for (CTlacRenderSlizik* s : axis) {
                // A run is a stretch of periods with consecutive numbers. Periods 1, 2, 3 and 5
                // give two runs, 1-3 and 5; a break and a strip without a period each stand alone,
                // so nothing is drawn as one piece across them.
                const bool bNew = !pPrev || !pPrev->m_pPeriod || pPrev->m_pPeriod->m_bBreak || !s->m_pPeriod ||
                                  s->m_pPeriod->m_bBreak || s->m_pPeriod->m_nNumber != pPrev->m_pPeriod->m_nNumber + 1;
                if (bNew) runs.emplace_back();
                runs.back().strips.push_back(s);
                pPrev = s;
            }
            for (const Run& run : runs) DrawRun(R, C, static_cast<int>(r), run, bRowsArePeriods);
        }
    }
    m_pPageCardsNow = nullptr;
    DrawLinesBetweenStrips(bRowsArePeriods);
    // The counts may be 0 by now, as ComputeLayout clears them on pages that are not last in their
    // direction.
    for (int m = 0; m < m_nExtraColumns; ++m) DrawExtraItem(1, m);
    for (int m = 0; m < m_nExtraRows; ++m) DrawExtraItem(2, m);
    for (std::size_t i = 0; i < m_rowTables.size(); ++i) DrawHeaderTable(1, static_cast<int>(i));
    for (std::size_t j = 0; j < m_columnTables.size(); ++j) DrawHeaderTable(2, static_cast<int>(j));
    DrawFrame();
}
