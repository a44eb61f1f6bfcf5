// The page renderer: drawing the cells, lines, headers and extra items of a page.

#include <algorithm>
#include <array>

#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CMHodina.h"
#include "model/CObdobie.h"
#include "model/CPeriod.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "printing/CPrintKartyManag.h"
#include "printing/PrintText.h"
#include "printing/render/CTTRowRenderer.h"
#include "printing/render/CTlacRender.h"
#include "printing/render/CTlacZostava.h"
#include "records/CDozor.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "students/CZiak.h"

namespace {

// kDrawPartInside and kDrawPartCard are used directly as indexes into m_ColorRects, and these
// constants also go to FillStylePart as the part number, so the values have to keep step with the
// order of that array.
constexpr int kDrawPartRowHeader = 0;
constexpr int kDrawPartColumnHeader = 1;
constexpr int kDrawPartInside = 2;
constexpr int kDrawPartBreak = 3;
constexpr int kDrawPartCard = 4;

/// The first object that is a class, room, teacher, subject or student, in that order for
/// each object.
CRokObject* DrawFindOwner(const std::vector<CRokObject*>& objects) {
    // The position in the list decides, not the type: a list holding a teacher and then a class
    // gives the teacher.
    for (CRokObject* p : objects)
        if (DynamicDowncast<CTrieda>(p) || DynamicDowncast<CUcebna>(p) || DynamicDowncast<CUcitel>(p) ||
            DynamicDowncast<CPredmet>(p) || DynamicDowncast<CZiak>(p))
            return p;
    // Null means that the page is for no such record, for example when the filters hold only days.
    // DrawRun then leaves out the current time bar and the duties.
    return nullptr;
}

// The product is formed before the division, so the result truncates once: 5 percent of 130 is 6.
// When the size is zero or negative the percentage itself comes back as the number of units.
int DrawPercent(int nPercent, int nSize) { return nSize > 0 ? nSize * nPercent / 100 : nPercent; }

/// "H:MM" of a bell time, empty when unset.
std::string DrawClock(int h, int m) {
    // Zero is a valid hour and minute; a negative part counts as unset. 8 and 5 give "8:05".
    if (h < 0 || m < 0) return {};
    return std::to_string(h) + ":" + (m < 10 ? "0" : "") + std::to_string(m);
}

}  // namespace

// Draws the crossing of row strip R and column strip C for one run of slots. It first collects
// cells from the page's cards or lessons, then derives from their spans which slot boundaries stay
// open, and only then paints: backgrounds, time bar, cards with their own lines, slot separators,
// duties. Later steps paint over earlier ones, so this order matters. The run must hold at least
// one strip and m_pDC must be set, as both are used without a check.
void CTlacRender::DrawRun(const CTlacRenderSlizik& R, const CTlacRenderSlizik& C, int nRowIndex, const Run& run,
                          bool bRowsArePeriods) {
    CDC& dc = *m_pDC;
    const CTlacRenderSlizik& F = *run.strips.front();
    const CTlacRenderSlizik& L = *run.strips.back();
    // n is the number of slots and is 0 when neither strip has a period. The whole crossing of R
    // and C then acts as a single slot, and the later steps test n for this case.
    const bool bPeriods = R.m_pPeriod || C.m_pPeriod;
    const int n = bPeriods ? static_cast<int>(run.strips.size()) : 0;
    const std::vector<CRokObject*> filters = GetFilterObjects(R, C);
    // A null among the filter objects leaves the whole run undrawn, so the code below can use each
    // filter without testing it.
    for (CRokObject* p : filters)
        if (!p) return;
    CRokObject* pOwner = DrawFindOwner(filters);

    // Without a period on the strips the range covers the whole timetable, from the first period
    // to the count less one, so that the row renderer still has a range to place cards in.
    int nFirst = F.m_pPeriod ? F.m_pPeriod->m_nNumber : (m_pRok ? m_pRok->GetFirstPeriod() : 0);
    int nLast = L.m_pPeriod ? L.m_pPeriod->m_nNumber : (m_pRok ? m_pRok->GetPeriodCount() - 1 : 0);
    // Keeps at least one period in the range, for instance when the timetable has no periods and
    // the count less one is -1.
    if (nLast < nFirst) nLast = nFirst;

    // Slot rectangles along the axis.
    const auto slotRect = [&](int i) {
        // Both edges are computed from the run's start as doubles and truncated last, so
        // neighbouring slots share an edge and errors do not add up. From 0 with a width of 33.4
        // the slots are 0 to 33, 33 to 66 and 66 to 100.
        if (bRowsArePeriods)
            return CRect(static_cast<int>(C.m_dLeft), static_cast<int>(F.m_dTop + i * m_dRowHeight),
                         static_cast<int>(C.m_dRight), static_cast<int>(F.m_dTop + (i + 1) * m_dRowHeight));
        return CRect(static_cast<int>(F.m_dLeft + i * m_dColumnWidth), static_cast<int>(R.m_dTop),
                     static_cast<int>(F.m_dLeft + (i + 1) * m_dColumnWidth), static_cast<int>(R.m_dBottom));
    };

    // A rectangle in run coordinates. nStart and nEnd are slot indexes counted from the run's
    // first slot, both inclusive. dUpper and dLower are shares from 0 to 1 across the slot axis,
    // so two cards sharing a slot have 0 to 0.5 and 0.5 to 1. The pointers are borrowed.
    struct SCell {
        int nStart = 0, nEnd = 0;
        double dUpper = 0.0, dLower = 1.0;
        CKarta* pKarta = nullptr;
        CMHodina* pHodina = nullptr;
    };
    std::vector<SCell> cells;
    // Holds the descriptors made for cell types 1 and 2. The cells keep raw pointers to them, so
    // this vector has to live until the drawing loop is done.
    std::vector<std::unique_ptr<CMHodina>> ownedHodiny;
    CTTRowRenderer rows;
    const int nCellType = m_pZostava ? m_pZostava->m_nCellType : 0;
    // Judged by the first strip alone, so a run is expected to be either a break or made of
    // ordinary periods.
    const bool bBreakRun = F.m_pPeriod && F.m_pPeriod->m_bBreak;

    // The cards of the cell: the page's, accepted by both strips and every filter record.
    CFastObList cellCards;
    if (m_pPageCardsNow)
        for (CObject* p : *m_pPageCardsNow) {
            auto* pKarta = static_cast<CKarta*>(p);
            // The -1 leaves the period open here; the period is settled later, by the slot test
            // for type 1 or by the row renderer's layout.
            if (!R.AcceptsCard(pKarta, -1) || !C.AcceptsCard(pKarta, -1)) continue;
            cellCards.Add(pKarta);
        }

    // These two types show one lesson descriptor per slot instead of laid-out cards: type 1
    // gathers the cards placed in the slot, type 2 gathers lessons of m_pRok whether or not they
    // have a card there.
    if (nCellType == 1 || nCellType == 2) {
        const int k = bPeriods ? nLast - nFirst + 1 : 1;
        // Period numbers of the run without its breaks, in strip order. An index past the end of
        // this list has no period and gets -1, which the card test below turns into -2, meaning no
        // period.
        std::vector<int> nonBreak;
        for (const CTlacRenderSlizik* s : run.strips)
            if (s->m_pPeriod && !s->m_pPeriod->m_bBreak) nonBreak.push_back(s->m_pPeriod->m_nNumber);
        for (int j = 0; j < k && j < kMaxRowCells; ++j) {
            const int t = j < static_cast<int>(nonBreak.size()) ? nonBreak[static_cast<std::size_t>(j)] : -1;
            auto pHodina = std::make_unique<CMHodina>();
            if (nCellType == 1) {
                for (CObject* p : cellCards) {
                    auto* pKarta = static_cast<CKarta*>(p);
                    // Either axis may carry the periods, so both strips are asked with the same
                    // number.
                    if (C.AcceptsCard(pKarta, t < 0 ? -2 : t) && R.AcceptsCard(pKarta, t < 0 ? -2 : t))
                        pHodina->AddKarta(pKarta);
                }
            } else if (m_pRok) {
                for (CHodina* pLesson : m_pRok->m_lstHodiny) {
                    bool bIn = true;
                    // A lesson is taken only if every filter object takes part in it, so a page
                    // for a class crossed with a teacher's column shows the lessons the two have
                    // in common.
                    for (CRokObject* o : filters)
                        if (!o->IsInLesson(pLesson, 2)) bIn = false;
                    if (bIn) pHodina->AddHodina(pLesson);
                }
                if (R.m_pRecord) pHodina->SetContextObject(R.m_pRecord);
                if (C.m_pRecord) pHodina->SetContextObject(C.m_pRecord);
            }
            // Runs after the last card or lesson has been added, as it works on the finished lists
            // of the descriptor.
            pHodina->Recalculate(CMHodina::kValidLists);
            SCell cell;
            // Turns the period number into a slot index: period 4 in a run that starts at period 2
            // goes to slot 2.
            cell.nStart = cell.nEnd = bPeriods && t != -1 ? t - nFirst : 0;
            cell.pHodina = pHodina.get();
            ownedHodiny.push_back(std::move(pHodina));
            cells.push_back(cell);
        }
    } else if (bBreakRun) {
        // A break gets one default cell without card or descriptor. No card is drawn for it, but
        // it still passes through the line drawing below.
        cells.push_back(SCell{});
    } else {
        rows.m_pRok = m_pRok;
        rows.m_pObject = pOwner;
        rows.m_bGroupLayout = true;
        // The column strip's mask is used before the row strip's. With neither, -1 has all bits
        // set and so limits nothing.
        const auto maskOf = [&](auto member, auto ptr) {
            int nMask = -1;
            if (C.*ptr) nMask = C.*member;
            else if (R.*ptr) nMask = R.*member;
            return nMask;
        };
        rows.m_nTermMask = maskOf(&CTlacRenderSlizik::m_nTermMask, &CTlacRenderSlizik::m_pTerm);
        rows.m_nWeekMask = maskOf(&CTlacRenderSlizik::m_nTyzdenMask, &CTlacRenderSlizik::m_pTyzden);
        rows.m_nDayMask = maskOf(&CTlacRenderSlizik::m_nDenMask, &CTlacRenderSlizik::m_pDen);
        // The page's own term, week and day narrow the masks further. A strip mask of 6 with a
        // page mask of 2 leaves 2, and an open mask of -1 takes on the page's mask unchanged.
        for (CRokObject* o : filters) {
            if (auto* pTerm = DynamicDowncast<CTerm>(o)) rows.m_nTermMask &= pTerm->GetMaskUnion();
            if (auto* pTyzden = DynamicDowncast<CTyzden>(o)) rows.m_nWeekMask &= pTyzden->GetMaskUnion();
            if (auto* pDen = DynamicDowncast<CDen>(o)) rows.m_nDayMask &= pDen->GetMaskUnion();
        }
        rows.m_nFirstPeriod = nFirst;
        rows.m_nLastPeriod = nLast;
        rows.m_pCards = &cellCards;
        // Layout needs the masks, the period range and the cards set above, and the boxes read
        // next are its result.
        rows.Layout();
        for (const CTTRowRenderer::Box& box : rows.GetBoxes()) {
            // Boxes past kMaxRowCells are not drawn.
            if (static_cast<int>(cells.size()) >= kMaxRowCells) break;
            SCell cell;
            cell.nStart = box.m_nFirstSlot;
            cell.nEnd = box.m_nLastSlot;
            cell.dUpper = box.m_dUpper;
            cell.dLower = box.m_dLower;
            // A box can hold several cards. The first one stands for them and the descriptor goes
            // along with it; a box without cards leaves the pointer null.
            cell.pKarta = box.m_cards.GetCount() ? static_cast<CKarta*>(box.m_cards.GetAt(0)) : nullptr;
            cell.pHodina = box.m_pHodina;
            cells.push_back(cell);
        }
    }
    // The single slot has index 0, so spans that the row renderer gave in periods are folded to
    // it. This also keeps them inside sep, which then has one entry.
    if (n == 0)
        for (SCell& cell : cells) cell.nStart = cell.nEnd = 0;

    // Separator flags: none inside a cell's span.
    std::vector<unsigned char> sep(static_cast<std::size_t>(std::max(n, 1)), 1);
    // sep[b] stands for the boundary after slot b. A cell over slots 1 to 3 clears 1 and 2 and
    // leaves 3, so no separator cuts through the card while its trailing edge keeps one.
    for (const SCell& cell : cells)
        for (int b = cell.nStart; b < cell.nEnd && b < static_cast<int>(sep.size()); ++b)
            if (b >= 0) sep[static_cast<std::size_t>(b)] = 0;

    // Slot backgrounds.
    const int nSlots = std::max(n, 1);
    const CPrintColorRect* pInside = m_pZostava ? &m_pZostava->m_ColorRects[kDrawPartInside] : nullptr;
    for (int i = 0; i < nSlots; ++i) {
        CRect S = n ? slotRect(i)
                    : CRect(static_cast<int>(C.m_dLeft), static_cast<int>(R.m_dTop), static_cast<int>(C.m_dRight),
                            static_cast<int>(R.m_dBottom));
        // Without periods there is one slot and it takes the run's first strip; the limit keeps
        // the index inside the run.
        const CTlacRenderSlizik* pSlot = run.strips[static_cast<std::size_t>(std::min<int>(i, static_cast<int>(run.strips.size()) - 1))];
        const bool bBreak = pSlot->m_pPeriod && pSlot->m_pPeriod->m_bBreak;
        if (pInside && !bBreak) {
            // Padding along the slot axis goes only to the outer ends of slots joined by a cell,
            // so the background of a double lesson has no gap in the middle. With slots 100 wide
            // and 5 percent padding, two joined slots fill 5 to 100 and 100 to 195.
            const bool bLead = i == 0 || sep[static_cast<std::size_t>(i - 1)];
            const bool bTrail = sep[static_cast<std::size_t>(i)] != 0;
            const int w = S.Width(), h = S.Height();
            CRect in = S;
            if (bRowsArePeriods) {
                in.left += DrawPercent(pInside->m_nPaddingLeft, w);
                in.right -= DrawPercent(pInside->m_nPaddingRight, w);
                if (bLead) in.top += DrawPercent(pInside->m_nPaddingTop, h);
                if (bTrail) in.bottom -= DrawPercent(pInside->m_nPaddingBottom, h);
            } else {
                in.top += DrawPercent(pInside->m_nPaddingTop, h);
                in.bottom -= DrawPercent(pInside->m_nPaddingBottom, h);
                if (bLead) in.left += DrawPercent(pInside->m_nPaddingLeft, w);
                if (bTrail) in.right -= DrawPercent(pInside->m_nPaddingRight, w);
            }
            const int nNumber = pSlot->m_pPeriod ? pSlot->m_pPeriod->m_nNumber : 0;
            // The shade follows the parity of the period number rather than the slot index, so a
            // period keeps its shade in each run. The margins are already taken off above, hence
            // the false for applying them.
            FillStylePart(kDrawPartInside, (nNumber % 2) != 0, false, MirrorRect(in.left, in.top, in.right, in.bottom));
        } else if (bBreak) {
            FillStylePart(kDrawPartBreak, true, false, MirrorRect(S.left, S.top, S.right, S.bottom));
        }
        (void)nRowIndex;
    }

    // The bar at the current time.
    if (n && m_bShowCurrentTime && pOwner && (R.m_pDen || C.m_pDen)) {
        // Bell times are asked for by day index while the strip holds a day object, so the index
        // is found by comparing first masks; without a match it stays 0. The bar is painted before
        // the cards, which therefore lie over it.
        const CDen* pDen = R.m_pDen ? R.m_pDen : C.m_pDen;
        int nDay = 0;
        if (m_pRok)
            for (int d = 0; d < m_pRok->GetDenCount(); ++d)
                if (const CDen* p = m_pRok->FindDenByIndex(d); p && p->GetFirstMask() == pDen->GetFirstMask()) nDay = d;
        for (int i = 0; i < n; ++i) {
            const CRect bar = GetCurrentTimeBar(run.strips[static_cast<std::size_t>(i)]->m_pPeriod, nDay, slotRect(i),
                                                !bRowsArePeriods);
            if (!bar.IsRectEmpty())
                dc.FillSolidRect(MirrorRect(bar.left, bar.top, bar.right, bar.bottom), m_rgbCurrentTime);
        }
    }

    // The cells.
    const CPrintColorRect* pCardPart = m_pZostava ? &m_pZostava->m_ColorRects[kDrawPartCard] : nullptr;
    for (const SCell& cell : cells) {
        // Zero shares on both sides mark a cell that got no room; it gets neither a card nor
        // lines.
        if (cell.dUpper == 0.0 && cell.dLower == 0.0) continue;
        double l = 0, t = 0, r = 0, b = 0;
        // With no slot axis the shares divide the height of the row: between 100 and 200, a cell
        // from 0.5 to 1 takes 150 to 200.
        if (n == 0) {
            l = C.m_dLeft;
            r = C.m_dRight;
            t = R.m_dTop + cell.dUpper * (R.m_dBottom - R.m_dTop);
            b = R.m_dTop + cell.dLower * (R.m_dBottom - R.m_dTop);
        } else if (!bRowsArePeriods) {
            // The end slot is inclusive, hence the + 1. With the run starting at 100 and columns
            // 40 wide, a cell over slots 1 and 2 reaches from 140 to 220.
            l = F.m_dLeft + cell.nStart * m_dColumnWidth;
            r = F.m_dLeft + (cell.nEnd + 1) * m_dColumnWidth;
            t = R.m_dTop + cell.dUpper * m_dRowHeight;
            b = R.m_dTop + cell.dLower * m_dRowHeight;
            if (pCardPart) {
                const int w = static_cast<int>(m_dColumnWidth), h = static_cast<int>(m_dRowHeight);
                l += DrawPercent(pCardPart->m_nPaddingLeft, w);
                r -= DrawPercent(pCardPart->m_nPaddingRight, w);
                // Padding across the slot axis is for the outer edges of the row only, so cards
                // stacked in one slot meet without a gap. The test is exact: it relies on outer
                // cells carrying precisely 0 and 1.
                if (cell.dUpper == 0.0) t += DrawPercent(pCardPart->m_nPaddingTop, h);
                if (cell.dLower == 1.0) b -= DrawPercent(pCardPart->m_nPaddingBottom, h);
            }
        } else {
            // The axes change places: slots run downwards and the shares divide the width of the
            // column.
            t = F.m_dTop + cell.nStart * m_dRowHeight;
            b = F.m_dTop + (cell.nEnd + 1) * m_dRowHeight;
            l = C.m_dLeft + cell.dUpper * m_dColumnWidth;
            r = C.m_dLeft + cell.dLower * m_dColumnWidth;
        }
        const CRect rc = MirrorRect(l, t, r, b);
        // A cell whose height truncates to nothing is passed over together with its lines.
        if (rc.bottom - rc.top == 0) continue;
        const double dHeight = cell.dLower - cell.dUpper;
        // Turns the share of the slot into a count of neighbours: a full cell gives 0, a half
        // gives 1 and a third gives 2. The 0.49 rounds to the nearest count, so a share stored as
        // slightly more than a third still gives 2, while two thirds gives 1.99, truncated to 1,
        // and so level 0.
        int nLevel = dHeight > 0 ? static_cast<int>(1.0 / dHeight + 0.49) - 1 : 0;
        if (nLevel < 0) nLevel = 0;
        CKarta* pKarta = cell.pKarta;
        // Types 1 and 2 have no card of their own. One taken from the descriptor serves only to
        // choose the style below and is not handed to the drawing call.
        if (!pKarta && cell.pHodina && nCellType != 0) pKarta = cell.pHodina->GetSingleKarta();
        int nGroupKind = 1;
        if (pKarta && pKarta->m_pHodina) {
            const CHodina* pLesson = pKarta->m_pHodina;
            // 0 is a lesson without groups, 2 one with groups but without teachers, and 1 the
            // rest, which is also the value when no lesson is known.
            nGroupKind = pLesson->m_lstSkupiny.GetCount() == 0 ? 0 : pLesson->m_lstUcitelia.GetCount() == 0 ? 2 : 1;
        }
        STlacCardDraw draw;
        // The style is looked up by the number of slots beyond the first, so a single lesson asks
        // with 0 and a double one with 1.
        draw.m_pStyle = m_pZostava ? m_pZostava->FindCardStyle(cell.nEnd - cell.nStart, nLevel, nGroupKind) : nullptr;
        draw.m_pOwner = pOwner;
        draw.m_nKind = m_nReportKind;
        draw.m_rect = rc;
        // The texts scale with the larger side of a slot (a summary's rows are low, its
        // columns wide); fitting shrinks what does not fit the card.
        draw.m_nRefHeight = static_cast<int>(std::max(m_dColumnWidth, m_dRowHeight));
        if (nCellType == 1 || nCellType == 2) {
            draw.m_pHodina = cell.pHodina;
            // An empty descriptor is neither drawn nor counted, so m_nCellsDrawn tells how many
            // cells really went to m_drawCard.
            if (cell.pHodina && !cell.pHodina->IsEmpty() && m_drawCard) {
                m_drawCard(dc, draw);
                ++m_nCellsDrawn;
            }
        } else {
            draw.m_pKarta = cell.pKarta;
            draw.m_pHodina = cell.pHodina;
            draw.m_rgbText = pCardPart ? static_cast<COLORREF>(pCardPart->m_rgbColorFont) : 0;
            draw.m_strFace = m_pZostava ? m_pZostava->m_strFont : std::string();
            if (cell.pKarta && m_drawCard) {
                m_drawCard(dc, draw);
                ++m_nCellsDrawn;
            }
        }
        // Cell lines.
        if (n == 0) continue;
        if (!bRowsArePeriods) {
            // Where another cell spans this boundary, the separator pass below skips the boundary
            // for the full height of the row. A cell that does end there has to draw its own part:
            // with one card over slots 1 to 3 and another below it in slot 2, the second draws
            // both of its sides.
            if (cell.nStart != 0 && !sep[static_cast<std::size_t>(cell.nStart - 1)]) Line(m_pGridPen, l, t, l, b);
            if (!sep[static_cast<std::size_t>(cell.nEnd)]) Line(m_pGridPen, r, t, r, b);
            // Dotted lines part cards that share a slot. The margins of 0.01 leave out the outer
            // edges even if a share is slightly off 0 or 1, as those edges have solid lines.
            if (cell.dUpper > 0.01) Line(m_pDottedPen, l, t, r, t);
            if (cell.dLower < 0.99) Line(m_pDottedPen, l, b, r, b);
        } else {
            Line(m_pGridPen, l, t, r, t);
            Line(m_pGridPen, l, b, r, b);
            if (cell.dUpper > 0.01) Line(m_pDottedPen, l, t, l, b);
            if (cell.dLower < 0.99) Line(m_pDottedPen, r, t, r, b);
        }
    }

    // Separator lines after the slots.
    const int nFrame = m_pZostava ? m_pZostava->m_nSirkaCiaryOkraj : 1;
    for (int i = 0; i < n; ++i) {
        // Boundaries inside a spanning cell stay open; cells ending there have drawn their own
        // parts already.
        if (!sep[static_cast<std::size_t>(i)]) continue;
        // With a border width of 0 the outer edge of the run stays without a line.
        if (i == n - 1 && nFrame == 0) continue;
        if (bRowsArePeriods) {
            const double y = F.m_dTop + (i + 1) * m_dRowHeight;
            Line(m_pGridPen, C.m_dLeft, y, C.m_dRight, y);
        } else {
            const double x = F.m_dLeft + (i + 1) * m_dColumnWidth;
            Line(m_pGridPen, x, R.m_dTop, x, R.m_dBottom);
        }
    }

    // Supervision duties of the page's teacher or place, over the lines.
    if (n && m_bShowBreakDuties && pOwner && m_pRok && !m_pRok->m_lstDozory.IsEmpty() && !bBreakRun &&
        (R.m_pDen || C.m_pDen)) {
        // The duties are stored by day index, found here by first mask in the same way as for the
        // time bar, with 0 when no day matches.
        const CDen* pDen = R.m_pDen ? R.m_pDen : C.m_pDen;
        int nDay = 0;
        for (int d = 0; d < m_pRok->GetDenCount(); ++d)
            if (const CDen* p = m_pRok->FindDenByIndex(d); p && p->GetFirstMask() == pDen->GetFirstMask()) nDay = d;
        CObList before, during, after;
        for (int i = 0; i < n; ++i) {
            const CPeriod* pPeriod = run.strips[static_cast<std::size_t>(i)]->m_pPeriod;
            if (!pPeriod || pPeriod->m_bBreak) continue;
            const CPeriod* pPrevious = i > 0 ? run.strips[static_cast<std::size_t>(i - 1)]->m_pPeriod : nullptr;
            const int nNumber = pPeriod->m_nNumber;
            m_pRok->CollectDozorFor(pOwner, -1, -1, nDay, nNumber, 0, during);
            // Collecting into before and after depends on conditions, so both lists are emptied
            // first; otherwise the duties of the previous slot would show again.
            before.RemoveAll();
            // A break with a strip of its own takes the place before this period, so no duty is
            // put on the edge then. Otherwise the duty is asked for right after the previous
            // strip's period: if period 3 is left out between 2 and 4, the question is for 3, not
            // 4.
            if (!pPrevious || !pPrevious->m_bBreak)
                m_pRok->CollectDozorFor(pOwner, -1, -1, nDay, pPrevious ? pPrevious->m_nNumber + 1 : nNumber, 1,
                                        before);
            after.RemoveAll();
            // The break after an inner slot is drawn by the next slot as its duty before. Only the
            // last slot has no follower, and after the timetable's final period there is no
            // further break to ask for.
            if (i == n - 1 && nNumber + 1 < m_pRok->GetPeriodCount())
                m_pRok->CollectDozorFor(pOwner, -1, -1, nDay, nNumber + 1, 1, after);
            const std::array<CRect, 3> boxes = GetBreakDutyBoxes(slotRect(i), i > 0, !bRowsArePeriods);
            DrawDutyList(before, boxes[0], !bRowsArePeriods, pOwner);
            DrawDutyList(during, boxes[1], !bRowsArePeriods, pOwner);
            DrawDutyList(after, boxes[2], !bRowsArePeriods, pOwner);
        }
    }
}

// Sizes derive from the column width and row height of the layout, so ComputeLayout has to run
// first. The slot must be unmirrored; mirroring is done when the boxes are drawn.
std::array<CRect, 3> CTlacRender::GetBreakDutyBoxes(const CRect& slot, bool bNotFirst, bool bPeriodsOnColumns) const {
    const int x1 = slot.left, y1 = slot.top, x2 = slot.right, y2 = slot.bottom;
    if (bPeriodsOnColumns) {
        const int m = static_cast<int>(m_dColumnWidth / 10);
        const int v = static_cast<int>(m_dRowHeight / 6);
        // For a slot from 200 to 300 with columns 100 wide, the boxes take 190 to 210, 230 to 270
        // and 290 to 300. The first reaches back into the previous slot only if there is one; in
        // the run's first slot it starts at 200 and so keeps out of whatever lies before the run.
        return {CRect(bNotFirst ? x1 - m : x1, y1 + v, x1 + m, y2 - v), CRect(x1 + 3 * m, y1 + v, x2 - 3 * m, y2 - v),
                CRect(x2 - m, y1 + v, x2, y2 - v)};
    }
    // The same division with the axes exchanged: tenths of the row height run along the slots,
    // while the inset across them is a tenth of the column width.
    const int m = static_cast<int>(m_dRowHeight / 10);
    const int h = static_cast<int>(m_dColumnWidth / 10);
    return {CRect(x1 + h, bNotFirst ? y1 - m : y1, x2 - h, y1 + m), CRect(x1 + h, y1 + 3 * m, x2 - h, y2 - 3 * m),
            CRect(x1 + h, y2 - m, x2 - h, y2)};
}

void CTlacRender::DrawDutyList(const CObList& duties, const CRect& rect, bool bStacked, const CRokObject* pOwner) {
    // Draws nothing for an empty list, which is the usual case in DrawRun, or for a box that a
    // small layout has reduced to nothing.
    const int nCount = duties.GetCount();
    if (nCount == 0 || !m_pDC || rect.IsRectEmpty()) return;
    CDC& dc = *m_pDC;
    for (int k = 0; k < nCount; ++k) {
        const auto* pDozor = static_cast<const CDozor*>(duties.GetAt(k));
        CRect part = rect;
        if (bStacked) {
            // Multiplying before dividing makes each band end exactly where the next begins: three
            // duties in a height of 50 get 0 to 16, 16 to 33 and 33 to 50.
            part.top = rect.top + k * rect.Height() / nCount;
            part.bottom = rect.top + (k + 1) * rect.Height() / nCount;
        } else {
            part.left = rect.left + k * rect.Width() / nCount;
            part.right = rect.left + (k + 1) * rect.Width() / nCount;
        }
        const CRect mirrored = MirrorRect(part.left, part.top, part.right, part.bottom);
        // The white fill covers the cards and grid lines drawn before, so that the text of the
        // duty can be read over them.
        dc.FillSolidRect(mirrored, RGB(255, 255, 255));
        // The report's supervision cell says what a duty shows, where and how large; the
        // preview edits it on a double click. Every item draws its text of the duty into the box.
        CTlacZostavaCell* pCell = m_pZostava ? m_pZostava->m_pCellDozor.get() : nullptr;
        if (m_pCardPrint && pCell) m_pCardPrint->AddRect({0, mirrored, mirrored, true, pCell});
        CMHodina duty;
        // A descriptor holding just this duty lets GetText produce the duty's texts by content
        // number, as it does for lessons.
        duty.AddDozor(const_cast<CDozor*>(pDozor));
        const auto drawItem = [&](int nContent, double dRelSize, const std::optional<SLogFont>& logFont, int nPos) {
            // Returning before SaveDC keeps the save and restore calls in pairs.
            const std::string text = duty.GetText(nContent, 0);
            if (text.empty()) return;
            const int nLevel = dc.SaveDC();
            // The item's font (the program's without one) at its share of the duty rows' height.
            CPrintFont itemFont;
            itemFont.m_LogFont = logFont;
            // The item's relative size refers to the base height kept in the report's cell, or to
            // the band's height when there is no cell. A base of 200 and a size of 0.1 ask for a
            // height of 20, and never less than 1.
            const double dBase = pCell ? pCell->m_fBaseHeight : part.Height();
            FontSpec spec = itemFont.MakeFontSpec(std::max(1, static_cast<int>(dBase * dRelSize)));
            // The report's face replaces the default one only; an item with a font of its own
            // keeps its face.
            if (!logFont && m_pZostava && !m_pZostava->m_strFont.empty()) spec.strFace = m_pZostava->m_strFont;
            // Turning the text is left to FitAndDrawText through bVertical, so an angle stored in
            // the font must not be applied as well.
            spec.nEscapement = 0;
            // A box at least nine tenths as high as it is wide turns its text.
            const bool bVertical = 0.9 * part.Width() <= part.Height();
            CFont font;
            font.CreateFontIndirect(spec);
            dc.SelectObject(&font);
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(RGB(0, 0, 0));
            SPrintTextBox box;
            box.m_rcPage = mirrored;
            box.m_anMargin = {2, 2, 2, 2};
            FitAndDrawText(dc, box, text, std::clamp(nPos, 0, 8), spec.nHeight, bVertical, true, true, false, 1.0);
            // Takes the local font out of the context before the font is destroyed at the end of
            // the lambda.
            dc.RestoreDC(nLevel);
        };
        if (pCell && pCell->m_Items.GetCount() > 0) {
            for (CObject* p : pCell->m_Items) {
                const auto* pItem = static_cast<const CTlacZostavaCellItem*>(p);
                drawItem(pItem->m_nContent, pItem->m_fRelSize, pItem->m_Font, pItem->m_nPosition);
            }
        } else {
            // Without a cell a teacher's page names the place, a place's page the teacher.
            drawItem(pDozor->m_pUcitel == pOwner ? 5 : 2, 0.1, std::nullopt, 0);
        }
        if (m_pGridPen) {
            Line(m_pGridPen, part.left, part.top, part.right, part.top);
            Line(m_pGridPen, part.right, part.top, part.right, part.bottom);
            Line(m_pGridPen, part.right, part.bottom, part.left, part.bottom);
            Line(m_pGridPen, part.left, part.bottom, part.left, part.top);
        }
    }
}

// Draws the lower edge of each merged row and the right edge of each merged column. The lines are
// made of one piece per split strip, which lets them leave out the break strips. When the report
// has record tables, the edges that close a merged strip of periods use the day pen instead of the
// grid pen, so the blocks stand out from the single periods.
void CTlacRender::DrawLinesBetweenStrips(bool bRowsArePeriods) {
    const int nFrame = m_pZostava ? m_pZostava->m_nSirkaCiaryOkraj : 1;
    const bool bRecords = HasRecordTables();
    for (std::size_t i = 0; i < m_mergedRows.size(); ++i) {
        const CTlacRenderSlizik& R = *m_mergedRows[i];
        // Carries the day line on through the header column. It stands before the border test, so
        // the last row gets it too.
        if (bRowsArePeriods && bRecords)
            Line(m_pDayPen, m_table.left, R.m_dBottom, m_table.left + m_dHeaderColumnWidth, R.m_dBottom);
        if (i + 1 == m_mergedRows.size() && nFrame == 0) continue;
        for (const auto& s : m_splitColumns)
            if (!s->m_pPeriod || !s->m_pPeriod->m_bBreak)
                Line(bRowsArePeriods && bRecords ? m_pDayPen : m_pGridPen, s->m_dLeft, R.m_dBottom, s->m_dRight,
                     R.m_dBottom);
    }
    for (std::size_t i = 0; i < m_mergedColumns.size(); ++i) {
        const CTlacRenderSlizik& C = *m_mergedColumns[i];
        // The same rule for columns, applied when the periods run across: the day line also passes
        // through the header row.
        const bool bDay = !bRowsArePeriods && bRecords;
        if (bDay) Line(m_pDayPen, C.m_dRight, m_table.top, C.m_dRight, m_table.top + m_dHeaderRowHeight);
        if (i + 1 == m_mergedColumns.size() && nFrame == 0) continue;
        for (const auto& s : m_splitRows)
            if (!s->m_pPeriod || !s->m_pPeriod->m_bBreak)
                Line(bDay ? m_pDayPen : m_pGridPen, C.m_dRight, s->m_dTop, C.m_dRight, s->m_dBottom);
    }
}

// Draws one level of the header, for the rows with kind 1 and else for the columns. The tables
// share the header's size equally: with a header column 120 wide and two tables, table 1 starts 60
// from the left. A table number out of range draws nothing.
void CTlacRender::DrawHeaderTable(int nKind, int nTable) {
    const std::vector<CFastObList>& tables = nKind == 1 ? m_rowTables : m_columnTables;
    if (nTable < 0 || nTable >= static_cast<int>(tables.size())) return;
    const auto& strips = nKind == 1 ? m_splitRows : m_splitColumns;
    const double dShare = nKind == 1 ? m_dHeaderColumnWidth / static_cast<double>(tables.size())
                                     : m_dHeaderRowHeight / static_cast<double>(tables.size());
    const int nFrame = m_pZostava ? m_pZostava->m_nSirkaCiaryOkraj : 1;
    for (CObject* pObject : tables[static_cast<std::size_t>(nTable)]) {
        // Strips are matched by the identity of the object, so the same function serves terms,
        // weeks, days, periods and records.
        const auto refers = [pObject](const CTlacRenderSlizik& s) {
            return s.m_pTerm == pObject || s.m_pTyzden == pObject || s.m_pDen == pObject || s.m_pPeriod == pObject ||
                   s.m_pRecord == pObject;
        };
        const int nCount = static_cast<int>(strips.size());
        // Neighbouring strips that refer to the object become one cell. With days and then periods
        // as row tables, a day gets one cell along all its periods, while a period is found anew
        // in each day and gets a cell there.
        for (int k = 0; k < nCount;) {
            if (!refers(*strips[static_cast<std::size_t>(k)])) {
                ++k;
                continue;
            }
            int e = k;
            while (e + 1 < nCount && refers(*strips[static_cast<std::size_t>(e + 1)])) ++e;
            const CTlacRenderSlizik& first = *strips[static_cast<std::size_t>(k)];
            const CTlacRenderSlizik& last = *strips[static_cast<std::size_t>(e)];
            double l = 0, t = 0, r = 0, b = 0;
            if (nKind == 1) {
                l = m_table.left + nTable * dShare;
                r = l + dShare;
                t = first.m_dTop;
                b = last.m_dBottom;
            } else {
                t = m_table.top + nTable * dShare;
                b = t + dShare;
                l = first.m_dLeft;
                r = last.m_dRight;
            }
            const CRect cell = MirrorRect(l, t, r, b);
            // The shade depends on the index of the last strip covered, so cells of one strip
            // alternate.
            FillStylePart(nKind == 1 ? kDrawPartRowHeader : kDrawPartColumnHeader, (e % 2) != 0, true, cell);
            if (nKind == 1) {
                if (nFrame != 0 || e + 1 < nCount) Line(m_pGridPen, l, b, r, b);
            } else if (nFrame != 0) {
                Line(m_pGridPen, r, t, r, b);
            }
            // A period's bell times can depend on the day. If the strip has none, the day comes
            // from the page's filters, and with several of them the last one counts.
            CDen* pDen = last.m_pDen;
            if (!pDen)
                for (const CFastObList* pFilter : m_pageFilters)
                    for (CObject* o : *pFilter)
                        if (auto* d = DynamicDowncast<CDen>(o)) pDen = d;
            DrawHeaderText(pObject, pDen, cell, nKind);
            k = e + 1;
        }
    }
}

// Picks the text, font and settings by the type of the object: period, then day, then any other
// record. An object of another type gets no text. The default grid settings stand in when the
// document's are absent or the report kind is out of their range.
void CTlacRender::DrawHeaderText(CObject* pObject, CDen* pDen, const CRect& cell, int nKind) {
    if (!m_pDC) return;
    CDC& dc = *m_pDC;
    CPrintMriezka defaults;
    const CPrintMriezka* pGrid = &defaults;
    if (m_pCardPrint && m_nReportKind >= 0 && m_nReportKind < CPrintKartyManag::kPrintKinds)
        pGrid = &m_pCardPrint->m_aGrid[static_cast<std::size_t>(m_nReportKind)];
    const std::string face = m_pZostava && !m_pZostava->m_strFont.empty() ? m_pZostava->m_strFont : "";
    SPrintTextBox box;
    box.m_rcPage = cell;
    // The preview edits a header cell's settings on a double click.
    if (m_pCardPrint && pObject) m_pCardPrint->AddRect({0, cell, cell, false, pObject});
    // A grid font of its own (a ratio and a chosen face) scales from the default height.
    const auto select = [&](const CPrintFont& font, int nDefaultHeight, CFont& out, double& dRatio) {
        // dRatio is returned relative to 0.4: a font with a ratio of 0.6 gives 1.5. Without a
        // chosen font it is 1, and the report's face, when set, replaces the font's own. The
        // caller passes in the CFont because it has to stay alive while selected.
        FontSpec spec = font.MakeFontSpec(std::max(1, nDefaultHeight));
        dRatio = 1.0;
        if (font.m_LogFont && font.m_dRatio > 0) dRatio = font.m_dRatio / 0.4;
        if (!face.empty()) spec.strFace = face;
        out.CreateFontIndirect(spec);
        dc.SelectObject(&out);
    };
    // The fonts outlive their selection: the state is restored before they go.
    CFont font, timeFont;
    const int nLevel = dc.SaveDC();
    dc.SetBkMode(TRANSPARENT);
    if (auto* pPeriod = DynamicDowncast<CPeriod>(pObject)) {
        double dRatio = 1.0;
        const int nPeriodHeight = std::max(1, GetPeriodFontHeight());
        select(pGrid->m_fontPeriod, nPeriodHeight, font, dRatio);
        std::string name = m_pRok ? m_pRok->GetPeriodOrBreakName(pPeriod->m_nNumber, pPeriod->m_bBreak, false) : "";
        if (name.empty()) name = pPeriod->GetName();
        // With bell times the name keeps to the upper part of the cell.
        SPrintTextBox nameBox = box;
        std::string times;
        if (pGrid->m_bPrintTimes) {
            // Bell schedule 0 is used unless the page is for a class or teacher with another one.
            // A teacher's negative value falls back to 0.
            int nBell = 0;
            if (!pGrid->m_bGeneralTimes && m_pZostava && m_pZostava->m_pCurrentRecord) {
                if (auto* pTrieda = DynamicDowncast<CTrieda>(m_pZostava->m_pCurrentRecord)) nBell = pTrieda->m_nBell;
                if (auto* pUcitel = DynamicDowncast<CUcitel>(m_pZostava->m_pCurrentRecord))
                    nBell = std::max(0, pUcitel->m_nBell);
            }
            const CBellTime bt = pPeriod->GetBellTimes(nBell, pDen ? pDen->m_nIndex : -1);
            const std::string from = DrawClock(bt.nStartHour, bt.nStartMinute);
            const std::string to = DrawClock(bt.nEndHour, bt.nEndMinute);
            // The exact separator matters, as the two-line form below searches for it. If just one
            // of the times is set, the other side stays blank.
            if (!from.empty() || !to.empty()) times = from + " - " + to;
        }
        // In a cell 60 high the name gets the upper 40, and it is scaled to 0.8 as well, which
        // leaves room for the times.
        if (!times.empty()) nameBox.m_rcPage.bottom = cell.top + cell.Height() * 2 / 3;
        FitAndDrawText(dc, nameBox, name, pGrid->m_nPeriodTextPos, nPeriodHeight, false, true, false, false,
                       dRatio * (times.empty() ? 1.0 : 0.8));
        if (!times.empty()) {
            // Two lines: the start time and the end time.
            std::vector<std::string> lines = {times};
            // "8:00 - 8:45" has its separator at index 4 and splits into "8:00" and "8:45"; the 3
            // skips the separator itself.
            if (const std::size_t nDash = times.find(" - "); pGrid->m_bTimesTwoLines && nDash != std::string::npos)
                lines = {times.substr(0, nDash), times.substr(nDash + 3)};
            double dTimeRatio = 1.0;
            select(pGrid->m_fontTime, std::max(1, GetTimeFontHeight()), timeFont, dTimeRatio);
            // The times shrink until they fit the cell's width.
            SPrintTextBox timeBox = box;
            timeBox.m_rcPage = InsetRectForPosition(cell, pGrid->m_nTimesPos, box.m_anMargin);
            double w = 0, h = 0;
            double dScale = 1.0;
            // Each step takes a tenth off until the first line fits 95 percent of the width. The
            // limit of 22 steps ends the loop even in a very narrow cell, at about a tenth of the
            // size.
            for (int i = 0; i < 22; ++i) {
                MeasurePrintText(dc, lines[0], GetTimeFontHeight(), dScale, w, h);
                if (w <= timeBox.m_rcPage.Width() * 0.95) break;
                dScale *= 0.9;
            }
            DrawTextLines(dc, timeBox.m_rcPage, lines, pGrid->m_nTimesPos, dScale, GetTimeFontHeight(), false, false);
        }
    } else if (auto* pDenObject = DynamicDowncast<CDen>(pObject)) {
        double dRatio = 1.0;
        const int nHeight = std::max(1, GetDayFontHeight());
        select(pGrid->m_fontDay, nHeight, font, dRatio);
        std::string text;
        if (pGrid->m_nDayNameMode == 1) text = pDenObject->GetShortName();
        // Also serves as the fallback for a day without a short name.
        if (text.empty()) text = pDenObject->GetName();
        const bool bVertical = m_pZostava && m_pZostava->m_bVerticalDayNames;
        FitAndDrawText(dc, box, text, pGrid->m_nNameTextPos, nHeight, bVertical, pGrid->m_bNameShrink,
                       pGrid->m_bNameWrap, pGrid->m_bNameClip, dRatio);
    } else if (auto* pRecord = DynamicDowncast<CRokObject>(pObject)) {
        double dRatio = 1.0;
        const int nHeight = std::max(1, GetRecordFontHeight(nKind == 2));
        select(pGrid->m_fontRecord, nHeight, font, dRatio);
        std::string text;
        // Mode 1 prefers the short name and falls back to the full one, mode 2 takes the full
        // name, and with any other value the text stays empty.
        if (pGrid->m_nRecordNameMode == 1) {
            text = pRecord->GetShortName();
            if (text.empty()) text = pRecord->GetName();
        } else if (pGrid->m_nRecordNameMode == 2) {
            text = pRecord->GetName();
        }
        FitAndDrawText(dc, box, text, pGrid->m_nNameTextPos, nHeight, false, pGrid->m_bNameShrink,
                       pGrid->m_bNameWrap, pGrid->m_bNameClip, dRatio);
    }
    dc.RestoreDC(nLevel);
}

// Draws one extra column to the right of the body (kind 1) or one extra row below it: the caption
// in the header and a value for each split strip. It uses the sizes and offsets of the layout, so
// ComputeLayout has to come first.
void CTlacRender::DrawExtraItem(int nKind, int nIndex) {
    if (!m_pDC || !m_pZostava) return;
    CDC& dc = *m_pDC;
    const CTlacZostavaExtraItem* pItem = m_pZostava->GetExtraItem(nKind, nIndex);
    if (!pItem) return;
    const auto& sizes = nKind == 1 ? m_extraColumnSize : m_extraRowSize;
    const auto& offsets = nKind == 1 ? m_extraColumnOffset : m_extraRowOffset;
    // An item without an entry in the layout is not drawn; the check also covers the index into
    // the offsets, which are kept alongside the sizes.
    if (nIndex >= static_cast<int>(sizes.size())) return;
    // An item without its own font draws with the one its defaults make.
    const CPrintFont defaultCell = pItem->MakeDefaultFont(false), defaultHeader = pItem->MakeDefaultFont(true);
    const auto text = [&](const std::string& s, const CRect& cell, const std::optional<CPrintFont>& own) {
        const int nLevel = dc.SaveDC();
        dc.SetBkMode(TRANSPARENT);
        // The header is recognised by the address of its font member. The parameter has to stay a
        // reference, and callers must pass the member itself, since a copy would get the cell
        // default.
        const CPrintFont* font = own ? &*own : &own == &pItem->m_HeaderFont ? &defaultHeader : &defaultCell;
        const double dRatio = font->m_dRatio > 0 ? font->m_dRatio : 0.4;
        CFont f;
        FontSpec spec = font->MakeFontSpec(std::max(1, cell.Height()));
        // lfEscapement counts tenths of a degree, so 900 is text turned by 90 degrees. The turn is
        // passed on as bVertical and cleared in the font, so that it is not applied twice.
        const bool bVertical = font->m_LogFont && font->m_LogFont->lfEscapement == 900;
        spec.nEscapement = 0;
        f.CreateFontIndirect(spec);
        dc.SelectObject(&f);
        SPrintTextBox box;
        box.m_rcPage = cell;
        FitAndDrawText(dc, box, s, 0, cell.Height(), bVertical, true, true, false, dRatio);
        dc.RestoreDC(nLevel);
    };
    const std::string name = pItem->m_strCaption.empty() ? TranslateText(pItem->m_strReserved) : TranslateText(pItem->m_strCaption);
    if (nKind == 1) {
        // Offsets count from the edge of the body: with the body ending at 500, an offset of 30
        // and a size of 40 give a column from 530 to 570.
        const double x1 = m_dBodyRight + offsets[static_cast<std::size_t>(nIndex)];
        const double x2 = x1 + sizes[static_cast<std::size_t>(nIndex)];
        text(name, MirrorRect(x1, m_table.top, x2, m_table.top + m_dHeaderRowHeight), pItem->m_HeaderFont);
        for (const auto& r : m_splitRows) {
            text(r->GetExtraValueText(1, nIndex), MirrorRect(x1, r->m_dTop, x2, r->m_dBottom), pItem->m_CellFont);
            // The line runs over the full band of extra columns, not just the one being drawn, and
            // so continues the row across all of them.
            Line(m_pGridPen, m_dBodyRight, r->m_dBottom, m_dGridRight, r->m_dBottom);
        }
        Line(m_pGridPen, x2, m_table.top, x2, m_dBodyBottom);
    } else {
        const double y1 = m_dBodyBottom + offsets[static_cast<std::size_t>(nIndex)];
        const double y2 = y1 + sizes[static_cast<std::size_t>(nIndex)];
        text(name, MirrorRect(m_table.left, y1, m_table.left + m_dHeaderColumnWidth, y2), pItem->m_HeaderFont);
        for (const auto& c : m_splitColumns) {
            text(c->GetExtraValueText(2, nIndex), MirrorRect(c->m_dLeft, y1, c->m_dRight, y2), pItem->m_CellFont);
            // Continues the column's edge down through the whole band of extra rows.
            Line(m_pGridPen, c->m_dRight, m_dBodyBottom, c->m_dRight, m_dGridBottom);
        }
        Line(m_pGridPen, m_table.left, y2, m_dBodyRight, y2);
    }
}

// The body's right and bottom edges get a frame line in every case. The outer edges of the grid
// get theirs only when there are extra rows or columns to enclose. The last two lines part the
// header column and header row from the body and run on through the extra items.
void CTlacRender::DrawFrame() {
    const double L = m_table.left, T = m_table.top;
    Line(m_pFramePen, m_dBodyRight, T, m_dBodyRight, m_dGridBottom);
    Line(m_pFramePen, L, T, L, m_dGridBottom);
    Line(m_pFramePen, L, T, m_dGridRight, T);
    Line(m_pFramePen, L, m_dBodyBottom, m_dGridRight, m_dBodyBottom);
    if (m_nExtraRows) Line(m_pFramePen, L, m_dGridBottom, m_dGridRight, m_dGridBottom);
    if (m_nExtraColumns) Line(m_pFramePen, m_dGridRight, T, m_dGridRight, m_dGridBottom);
    Line(m_pFramePen, L + m_dHeaderColumnWidth, T, L + m_dHeaderColumnWidth, m_dGridBottom);
    Line(m_pFramePen, L, T + m_dHeaderRowHeight, m_dGridRight, T + m_dHeaderRowHeight);
}

// Places the bar by the share of the period that has passed. For a period from 8:00 to 8:45 at
// 8:15 the share is 15 / 45; in a slot from 0 to 90 with columns 90 wide the centre is 30 and the
// bar spans 21 to 39. The result is unmirrored, and DrawRun mirrors it.
CRect CTlacRender::GetCurrentTimeBar(const CPeriod* pPeriod, int nDay, const CRect& slot,
                                     bool bPeriodsOnColumns) const {
    if (!pPeriod || m_nNowMinutes < 0) return {};
    int h1 = -1, m1 = -1, h2 = -1, m2 = -1;
    if (!pPeriod->GetStartTime(-1, nDay, h1, m1) || !pPeriod->GetEndTime(-1, nDay, h2, m2)) return {};
    const int nStart = h1 * 60 + m1, nEnd = h2 * 60 + m2;
    // Both ends count as running, so at a minute where one period ends and the next starts, both
    // get a bar.
    if (m_nNowMinutes < nStart || m_nNowMinutes > nEnd) return {};
    // A period that starts and ends in the same minute puts the bar in the middle instead of
    // dividing by zero.
    const double f = nEnd > nStart ? static_cast<double>(m_nNowMinutes - nStart) / (nEnd - nStart) : 0.5;
    if (bPeriodsOnColumns) {
        const int x = slot.left + static_cast<int>(f * slot.Width());
        const int nHalf = static_cast<int>(m_dColumnWidth / 10);
        // Near the start or end of the period the bar is cut at the slot's edges, so at the very
        // start only its right half shows.
        return CRect(std::max(x - nHalf, slot.left), slot.top, std::min(x + nHalf, slot.right), slot.bottom);
    }
    const int y = slot.top + static_cast<int>(f * slot.Height());
    const int nHalf = static_cast<int>(m_dRowHeight / 10);
    return CRect(slot.left, y - nHalf, slot.right, y + nHalf);
}
