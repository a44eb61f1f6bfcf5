// A grid row: its record, title and the drawing of its cards.

#include "views/CVRiadok.h"

#include <algorithm>
#include <array>
#include <functional>
#include <unordered_set>

#include "lessons/CMHodina.h"
#include "core/Colour.h"
#include "model/CRok.h"
#include "platform/CObList.h"
#include "platform/CDC.h"
#include "printing/render/CTTRowRenderer.h"
#include "records/CDozor.h"
#include "records/CPohlad.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
#include "lessons/CHodina.h"
#include "views/CTriedyView.h"
#include "views/CVPolicko.h"
#include "views/CVRiadokDesign.h"

namespace {

/// A time-off cross: a dark stroke and a light one a pixel lower.
void RiadokDrawCross(CDC& dc, int cx, int cy, const CPen& dark, const CPen& light) {
    // The end of each LineTo is one past the last pixel drawn, so every arm covers the five pixels
    // from -2 to +2 around the centre. The dark strokes come first because the light ones overlap
    // them.
    dc.SelectObject(&dark);
    dc.MoveTo(cx - 2, cy - 2);
    dc.LineTo(cx + 3, cy + 3);
    dc.MoveTo(cx - 2, cy + 2);
    dc.LineTo(cx + 3, cy - 3);
    // The light pen is still selected on return. Both pens belong to the caller, which has to
    // select another pen before they are destroyed.
    dc.SelectObject(&light);
    dc.MoveTo(cx - 2, cy - 1);
    dc.LineTo(cx + 3, cy + 4);
    dc.MoveTo(cx - 2, cy + 3);
    dc.LineTo(cx + 3, cy - 2);
}

/// The lunch mark, 10 x 10 pixels from its top-left corner: a fork and a knife.
void RiadokDrawLunch(CDC& dc, int x, int y) {
    const CPen grey(PS_SOLID, 1, RGB(0x80, 0x80, 0x80));
    const CPen* pOld = dc.SelectObject(&grey);
    for (int i = 0; i < 3; ++i) {  // the fork's prongs
        dc.MoveTo(x + 1 + 2 * i, y);
        dc.LineTo(x + 1 + 2 * i, y + 4);
    }
    dc.MoveTo(x + 1, y + 4);
    dc.LineTo(x + 6, y + 4);
    dc.MoveTo(x + 3, y + 4);  // the fork's handle
    dc.LineTo(x + 3, y + 10);
    dc.MoveTo(x + 8, y);      // the knife
    dc.LineTo(x + 8, y + 10);
    dc.MoveTo(x + 9, y);
    dc.LineTo(x + 9, y + 5);
    dc.SelectObject(pOld);  // the pen goes when this returns
}

}  // namespace

bool CVRiadok::SetObject(CObject* pObject) {
    // All slots are cleared before the kind is tested, which keeps at most one of them set. An
    // object of another kind therefore leaves the row without a record, not with its old one.
    m_pTrieda = nullptr;
    m_pUcitel = nullptr;
    m_pUcebna = nullptr;
    m_pPredmet = nullptr;
    m_pZiak = nullptr;
    m_pRok = nullptr;
    if (auto* p = DynamicDowncast<CTrieda>(pObject)) m_pTrieda = p;
    else if (auto* p2 = DynamicDowncast<CUcitel>(pObject)) m_pUcitel = p2;
    else if (auto* p3 = DynamicDowncast<CUcebna>(pObject)) m_pUcebna = p3;
    else if (auto* p4 = DynamicDowncast<CPredmet>(pObject)) m_pPredmet = p4;
    else if (auto* p5 = DynamicDowncast<CZiak>(pObject)) m_pZiak = p5;
    else if (auto* p6 = DynamicDowncast<CRok>(pObject)) m_pRok = p6;
    else return false;
    return true;
}

CObject* CVRiadok::GetObject() const {
    if (m_pTrieda) return m_pTrieda;
    if (m_pUcitel) return m_pUcitel;
    if (m_pUcebna) return m_pUcebna;
    if (m_pPredmet) return m_pPredmet;
    if (m_pZiak) return m_pZiak;
    // The year slot is tested last, so a row with no record answers null here.
    return m_pRok;
}

std::string CVRiadok::GetTitle() const {
    if (m_pTrieda) return m_pTrieda->GetShortName();
    if (m_pUcitel) return m_pUcitel->GetShortName();
    if (m_pUcebna) return m_pUcebna->GetShortName();
    if (m_pPredmet) return m_pPredmet->GetShortName();
    if (m_pZiak) return m_pZiak->GetName();
    if (m_pRok) return "*";
    return {};
}

void CVRiadok::GetSubjectRequests(CFastObList& out, int nFlags) const {
    // nFlags matters only in the last branch, where it selects the record's lessons; the other
    // branches read the request lists directly.
    out.RemoveAll();
    if (m_pPredmet) {
        for (CObject* p : m_pPredmet->m_lstZiakPredmety) out.Add(p);
    } else if (m_pZiak) {
        for (CObject* p : m_pZiak->m_lstZiakPredmety) out.Add(p);
    } else if (m_pTrieda) {
        CFastObList students;
        m_pTrieda->CollectZiak(students);
        for (CObject* pZiak : students)
            for (CObject* p : static_cast<CZiak*>(pZiak)->m_lstZiakPredmety) out.Add(p);
    } else if (const auto* pRecord = DynamicDowncast<CRokObject>(GetObject())) {
        CFastObList lessons;
        pRecord->GetLessons(lessons, nFlags);
        // Only seminar lessons with a subject count. A request of that subject is taken when its
        // student's class is among the lesson's seminar classes. Two lessons of one subject can
        // reach the same request, hence AddUnique in this branch.
        for (CObject* p : lessons) {
            const auto* pHodina = static_cast<const CHodina*>(p);
            if (!pHodina->IsSeminar() || !pHodina->m_pPredmet) continue;
            for (CObject* pRequest : pHodina->m_pPredmet->m_lstZiakPredmety) {
                const auto* pZp = static_cast<const CZiakPredmet*>(pRequest);
                if (pZp->m_pZiak && pHodina->m_lstSeminarTriedy.Contains(pZp->m_pZiak->m_pTrieda))
                    out.AddUnique(pRequest);
            }
        }
    }
}

CTTRowRenderer* CVRiadok::DrawCards(CTriedyView* pView, CDC* pDC, CVPolicko* pFindCell, int left, int top,
                                    int right, int bottom) {
    // The renderer gets its lessons and cards through the record, so a row whose object is no
    // CRokObject cannot be laid out.
    auto* pRecord = DynamicDowncast<CRokObject>(GetObject());
    if (!pRecord || !pView || !m_pDesign) return nullptr;
    // The row's own view definition goes before the view's current one; without either there is no
    // card style to draw with.
    CPohlad* pPohlad = m_pPohlad ? m_pPohlad : pView->GetPohlad();
    if (!pPohlad) return nullptr;
    // The cards of the record's lessons (bit 0: all of them), and its own (a room's: the cards
    // placed in it, also where the lesson no longer offers the room), of which the row shows
    // those the record takes part in: a room's cards placed in it, a student's own sections
    // and groups, not every card the room could take or the student's class has.
    CFastObList candidates;
    pRecord->GetCards(candidates, 1);
    // Masking out bit 0 turns off the wide collection of the call before and leaves the view's
    // other flags as they are.
    pRecord->GetCards(candidates, pView->m_nLessonFlags & ~1);
    CFastObList cards;
    // The two collections can overlap. A card is kept at its first appearance, so the order of the
    // candidates survives.
    std::unordered_set<const CObject*> seen;
    for (CObject* p : candidates)
        if (seen.insert(p).second && pRecord->IsInCard(p, pView->m_nLessonFlags)) cards.Add(p);
    // The renderer is the view's and is reset for each day, so after a full drawing it holds the
    // layout of the last day only.
    CTTRowRenderer& renderer = *pView->m_pRenderer;
    const CardViewStyle style = CTriedyView::MakeCardStyle(pPohlad);
    const int nHeight = bottom - top;
    const int nWidth = right - left;
    const CPen dark(PS_SOLID, 1, RGB(0x28, 0x28, 0x28));
    const CPen light(PS_SOLID, 1, RGB(0xE6, 0xE6, 0xE6));

    const int nCells = m_pDesign->GetCount();
    int i = 0;
    // Each pass handles the cells i to j - 1, one day of one week and term. With six periods a day
    // the first pass takes cells 0 to 5 and the next starts at 6.
    while (i < nCells) {
        CVPolicko* pFirst = m_pDesign->GetCell(i);
        renderer.Reset();
        renderer.m_pRok = pFirst->m_pRok;
        renderer.m_pObject = pRecord;
        renderer.m_pVolno = pRecord->m_pVolno;
        renderer.m_nFlags = pView->m_nLessonFlags;
        // A mask of -1 has every bit set, so a column without a fixed term stands for all terms;
        // term 2 gives 1 << 2 = 4. Week and day follow the same rule.
        renderer.m_nTermMask = pFirst->m_nTerm < 0 ? -1 : 1 << pFirst->m_nTerm;
        renderer.m_nWeekMask = pFirst->m_nWeek < 0 ? -1 : 1 << pFirst->m_nWeek;
        renderer.m_nDayMask = pFirst->m_nDay < 0 ? -1 : 1 << pFirst->m_nDay;
        renderer.m_nFirstPeriod = pFirst->m_nPeriod;
        renderer.m_pCards = &cards;
        bool bHolds = false;
        int j = i;
        // The cells of a day must lie next to each other and in period order, as
        // CVRiadokDesign::Build creates them: the first and last cell of the group supply the
        // period range.
        for (; j < nCells && m_pDesign->GetCell(j)->IsSameDay(*pFirst); ++j) {
            renderer.AddCell(m_pDesign->GetCell(j));
            if (m_pDesign->GetCell(j) == pFindCell) bHolds = true;
        }
        renderer.m_nLastPeriod = m_pDesign->GetCell(j - 1)->m_nPeriod;
        const int nGroup = j - i;
        // A search lays out only the day that holds pFindCell and passes over the others, so
        // looking up one cell costs one layout.
        if (!pDC) {
            if (bHolds) {
                renderer.Layout();
                return &renderer;
            }
            i = j;
            continue;
        }
        // Slot s of the layout is taken as cell i + s from here on. With a different count the
        // boxes would land in wrong columns, so drawing stops; days already drawn remain.
        if (renderer.Layout() != nGroup) return nullptr;
        CDC& dc = *pDC;
        // Turns a slot of this day into a pixel position. In a row 800 wide, a cell starting at
        // 0.25 gives 200 plus left. Neighbouring cells share the same fraction at their border and
        // so get the same pixel.
        const auto cellX = [&](int nSlot, bool bRight) {
            const CVPolicko* pCell = m_pDesign->GetCell(i + nSlot);
            return static_cast<int>(nWidth * (bRight ? pCell->m_dEnd : pCell->m_dStart)) + left;
        };

        // Time off: a cross on every sub-slot that is off; else the lunch mark of a class in
        // its lunch window.
        if (pRecord->m_pVolno) {
            // The lunch mark is 10 pixels high, so rows lower than 12 go without it. Both marks
            // are reached only for a record that has time-off data.
            const bool bLunch = m_pTrieda && m_pTrieda->m_bLunch && nHeight >= 12;
            for (int s = 0; s < nGroup; ++s) {
                const int nSub = renderer.GetSubRowCount(s);
                const int cx = (cellX(s, false) + cellX(s, true)) / 2;
                const int nPeriod = renderer.GetSlotPeriod(s);
                for (int r = 0; r < nSub; ++r) {
                    // The middle of sub-row r: in a row 40 high with two sub-rows the marks are
                    // centred 10 and 30 below the top. The lunch mark is then moved by half its
                    // size, as it is drawn from its corner.
                    const int cy = top + static_cast<int>((r + 0.5) * nHeight / nSub);
                    // Only the value 0 counts as off. The cross wins over the lunch mark, so a
                    // sub-slot never shows both.
                    if (renderer.GetVolnoValue(s, r) == 0) RiadokDrawCross(dc, cx, cy, dark, light);
                    else if (bLunch && nPeriod >= m_pTrieda->m_nLunchPeriodFrom && nPeriod <= m_pTrieda->m_nLunchPeriodTo)
                        RiadokDrawLunch(dc, cx - 5, cy - 5);
                }
            }
        }

        // The boxes.
        for (const CTTRowRenderer::Box& box : renderer.GetBoxes()) {
            // The extra pixel on the left keeps the column's border line visible. Adding 0.5
            // rounds to the nearest pixel: at a height of 25 a card ending at 0.5 and one starting
            // there both get 13 and meet without a gap.
            const CRect rect(cellX(box.m_nFirstSlot, false) + 1, top + static_cast<int>(nHeight * box.m_dUpper + 0.5),
                             cellX(box.m_nLastSlot, true), top + static_cast<int>(nHeight * box.m_dLower + 0.5));
            box.m_pHodina->Draw(dc, rect, style, false, false, false, !pView->m_bCardShadowsNow, false);
        }

        // Borders between sub-rows.
        const CPen grey(PS_SOLID, 1, RGB(0xC0, 0xC0, 0xC0));
        for (int s = 0; s < nGroup; ++s) {
            const int nSub = renderer.GetSubRowCount(s);
            // Starting at 1 leaves out the row's own top edge, and a slot with a single sub-row
            // gets no line. Three sub-rows in 30 pixels are divided at 10 and 20.
            for (int l = 1; l < nSub; ++l) {
                const int y = top + static_cast<int>(static_cast<double>(l) * nHeight / nSub + 0.5);
                dc.SelectObject(&grey);
                dc.MoveTo(cellX(s, false) + 1, y);
                dc.LineTo(cellX(s, true), y);
            }
        }
        // The grey pen ends with this pass and the cross pens with the method, so a stock pen has
        // to replace them in the context first.
        dc.SelectStockObject(BLACK_PEN);
        i = j;
    }
    // Reaching this point without a context means that no day held pFindCell.
    return pDC ? &renderer : nullptr;
}

void CVRiadok::ForEachDutyBox(CTriedyView& view, const std::function<void(const CDozor&, const CRect&)>& visit) const {
    int T = 0;
    int B = 0;
    // DrawDuties and DozorAt both get their boxes from here, so a click is tested against the same
    // rectangles that were drawn. A row for which the view has no span gives no boxes.
    if (!view.GetRowSpan(this, T, B) || !m_pDesign) return;
    CRokObject* pRecord = m_pUcebna ? static_cast<CRokObject*>(m_pUcebna) : static_cast<CRokObject*>(m_pUcitel);
    if (!pRecord || !pRecord->m_pRok) return;
    const CRok& rok = *pRecord->m_pRok;
    // The columns share the width to the right of the title column, so toX adds the title width
    // back.
    const int nWidth = view.GetGridClientRect().right - view.m_nTitleWidth;
    const auto toX = [&](double f) { return static_cast<int>(nWidth * f) + view.m_nTitleWidth; };
    for (int i = 0; i < m_pDesign->GetCount(); ++i) {
        const CVPolicko* pCell = m_pDesign->GetCell(i);
        const CVPolicko* pPrev = i > 0 ? m_pDesign->GetCell(i - 1) : nullptr;
        const double w = pCell->m_dEnd - pCell->m_dStart;
        for (int k = 0; k < 2; ++k) {
            CObList duties;
            rok.CollectDozorFor(pRecord, pCell->m_nTerm, pCell->m_nWeek, pCell->m_nDay, pCell->m_nPeriod, k, duties);
            // The highlighted duty is shown even when the record does not have it. A negative day
            // or index fits every column, and the break flag has to match k. Term and week are not
            // compared, so it appears in each of them.
            if (m_pDozor && (m_pDozor->m_nDay < 0 || m_pDozor->m_nDay == pCell->m_nDay) &&
                (m_pDozor->m_nIndex < 0 || m_pDozor->m_nIndex == pCell->m_nPeriod) && m_pDozor->m_bBreak == (k == 1) &&
                !duties.Contains(m_pDozor))
                duties.AddTail(m_pDozor);
            const int n = duties.GetCount();
            if (n == 0) continue;
            int x0 = 0;
            int x1 = 0;
            if (k == 0) {
                // A column from 100 to 180 gives a box from 120 to 160.
                x0 = toX(pCell->m_dStart + w / 4);
                x1 = toX(pCell->m_dStart + 3 * w / 4);
            } else if (pPrev && pPrev->m_nDay == pCell->m_nDay) {
                // With the previous column at 100 to 180 and this one at 180 to 260, the break box
                // runs from 160 to 200. It ends where this column's period box begins.
                x0 = toX(pPrev->m_dStart + 3 * (pPrev->m_dEnd - pPrev->m_dStart) / 4);
                x1 = toX(pCell->m_dStart + w / 4);
            } else {
                // The day's first column has no neighbour to reach into, so its break box is only
                // the first quarter of the column.
                x0 = toX(pCell->m_dStart);
                x1 = toX(pCell->m_dStart + w / 4);
            }
            // A row from 100 to 140 gives a band from 110 to 130.
            const int bandTop = (B + 3 * T) / 4;
            const int bandBottom = (T + 3 * B) / 4;
            // Multiplying before dividing makes each box start where the one above ends: three
            // duties in a band from 110 to 130 are cut at 116 and 123.
            for (int d = 0; d < n; ++d)
                visit(*static_cast<const CDozor*>(duties.GetAt(d)),
                      CRect(x0, bandTop + (bandBottom - bandTop) * d / n, x1,
                            bandTop + (bandBottom - bandTop) * (d + 1) / n));
        }
    }
}

CDozor* CVRiadok::DozorAt(CTriedyView& view, CPoint point) const {
    const CDozor* pFound = nullptr;
    // The visit does not stop at a hit, so where boxes overlap the last one is found, which is
    // also the one drawn on top.
    ForEachDutyBox(view, [&](const CDozor& dozor, const CRect& box) {
        if (box.PtInRect(point)) pFound = &dozor;
    });
    return const_cast<CDozor*>(pFound);
}

const CRokObject* CVRiadok::GetDutyPartner(const CDozor& dozor) const {
    // The room slot takes precedence, as it does when the boxes are collected.
    if (m_pUcitel && !m_pUcebna) return dozor.m_pUcebna;
    return dozor.m_pUcitel;
}

void CVRiadok::DrawDutyText(CDC& dc, const CDozor& dozor, const CRect& box, COLORREF crFill) const {
    const CRokObject* pPartner = GetDutyPartner(dozor);
    std::string text = pPartner ? pPartner->GetShortName() : std::string("?");
    // Inside the frame, as a card's text stays inside its box.
    const CRect inner(box.left + 1, box.top + 1, box.right - 1, box.bottom - 1);
    // The frame takes a pixel on each side, so a box two pixels wide or high has no room for text.
    if (text.empty() || inner.IsRectEmpty()) return;
    // The cards' size where the box is tall and wide enough, smaller (down to the smallest
    // readable size) where it is not.
    int nHeight = std::clamp(inner.Height() + 2, kDutyMinFontHeight, kDutyFontHeight);
    CFont font;
    font.CreateFont(nHeight, FW_NORMAL, false, kDutyFontFace);
    dc.SelectObject(&font);
    // The size starts at the inner height plus 2, held between the two limits: 9 gives 11, while
    // 20 gives 13. It drops by one until the text fits or the smallest size is reached.
    while (nHeight > kDutyMinFontHeight && dc.GetTextExtent(text).cx > inner.Width()) {
        --nHeight;
        font.CreateFont(nHeight, FW_NORMAL, false, kDutyFontFace);
        dc.SelectObject(&font);
    }
    // A name still too wide shows the characters that fit whole (at least its first one, cut
    // at the frame), from the left: no half letters at the edge.
    const bool bFits = dc.GetTextExtent(text).cx <= inner.Width();
    if (!bFits) {
        // The text is UTF-8, where bytes of the form 10xxxxxx continue a character. After each
        // step back the inner loop moves on to a character's first byte, so the cut never splits
        // one: from two characters of two bytes each, nEnd goes 4, 3, 2.
        std::size_t nEnd = text.size();
        while (nEnd > 0 && dc.GetTextExtent(std::string_view(text).substr(0, nEnd)).cx > inner.Width()) {
            --nEnd;
            while (nEnd > 0 && (static_cast<unsigned char>(text[nEnd]) & 0xC0) == 0x80) --nEnd;
        }
        // Not even one character fits, so the first is taken with all its continuation bytes. The
        // text is known not to be empty here.
        if (nEnd == 0) {
            nEnd = 1;
            while (nEnd < text.size() && (static_cast<unsigned char>(text[nEnd]) & 0xC0) == 0x80) ++nEnd;
        }
        text.resize(nEnd);
    }
    dc.SetTextColor(ReadableTextColour(crFill));
    // DT_NOPREFIX shows an ampersand in a name as it is, and DT_VCENTER takes effect only together
    // with DT_SINGLELINE.
    dc.DrawText(text, inner, (bFits ? DT_CENTER : DT_LEFT) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void CVRiadok::DrawDuties(CDC& dc, CTriedyView& view) {
    CRokObject* pRecord = m_pUcebna ? static_cast<CRokObject*>(m_pUcebna) : static_cast<CRokObject*>(m_pUcitel);
    // ForEachDutyBox makes the same test, but the year is needed here as well, for the week and
    // term counts of the bars.
    if (!pRecord || !pRecord->m_pRok) return;
    const CRok& rok = *pRecord->m_pRok;
    const int nSaved = dc.SaveDC();
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.SelectObject(&view.m_uiFont);
    const CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    ForEachDutyBox(view, [&](const CDozor& dozor, const CRect& box) {
        const CDozor* pDozor = &dozor;
        // Yellow marks every duty at the highlighted duty's place, not just that duty. Otherwise a
        // room's row takes the place's colour and a teacher's row the view's background.
        COLORREF crFill = view.m_crBack;
        if (m_pDozor && m_pDozor->m_pUcebna && m_pDozor->m_pUcebna == pDozor->m_pUcebna)
            crFill = RGB(255, 255, 0);
        else if (m_pUcebna && pDozor->m_pUcebna)
            crFill = pDozor->m_pUcebna->GetColor();
        dc.FillSolidRect(box, crFill);
        // Who takes the duty (a place's row) or where (a teacher's row): "?" while nobody does.
        {
            // DrawDutyText changes the font and the text colour; the restore brings the earlier
            // ones back for the next box.
            const int nText = dc.SaveDC();
            DrawDutyText(dc, *pDozor, box, crFill);
            dc.RestoreDC(nText);
        }
        // A bar at the left edge: the week's grey (or the term's) when there are several.
        const auto bar = [&](int nIndex, int nCount) {
            // The first index is black and the last white: three weeks give 0, 127 and 255. The
            // test for more than one also prevents a division by zero.
            const int g = nCount > 1 ? nIndex * 255 / (nCount - 1) : 0;
            dc.FillSolidRect(CRect(box.left, box.top, box.left + 2, box.bottom), RGB(g, g, g));
        };
        // The week comes first; the term gets the bar only when the duty has no fixed week or the
        // year has a single one.
        if (pDozor->m_nWeek >= 0 && rok.GetTyzdenCount() > 1)
            bar(pDozor->m_nWeek, rok.GetTyzdenCount());
        else if (pDozor->m_nTerm >= 0 && rok.GetTermCount() > 1)
            bar(pDozor->m_nTerm, rok.GetTermCount());
        dc.SelectObject(&black);
        // The frame is drawn last and without a brush, so that the fill, text and bar stay visible
        // inside it. It covers the outer of the bar's two pixels.
        dc.SelectStockObject(NULL_BRUSH);
        dc.Rectangle(box);
        if (pDozor->m_bLocked) {
            // The lock sign, two diagonal lines in the lower right corner, is light grey, or black
            // where the fill is too close to that grey.
            const bool bClose = AreColoursClose(crFill, RGB(0xC0, 0xC0, 0xC0));
            const CPen sign(PS_SOLID, 1, bClose ? RGB(0, 0, 0) : RGB(0xC0, 0xC0, 0xC0));
            dc.SelectObject(&sign);
            dc.MoveTo(box.right - 5, box.bottom - 1);
            dc.LineTo(box.right, box.bottom - 6);
            dc.MoveTo(box.right - 4, box.bottom - 1);
            dc.LineTo(box.right, box.bottom - 5);
            // The sign's pen ends with this block, so the black one is selected again before that.
            dc.SelectObject(&black);
        }
    });
    // This takes the black pen out of the context while the pen still exists.
    dc.RestoreDC(nSaved);
}
