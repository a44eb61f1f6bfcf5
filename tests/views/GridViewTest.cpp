// The timetable grid on generated schools: layout, painting through the recording
// context, picking and placing cards, the choice menu, dropping and day locks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include "core/Colour.h"
#include "document/Backup.h"
#include "document/CPuxDoc.h"
#include "document/CUndo.h"
#include "fixtures/SchoolGenerator.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/CRecordingDC.h"
#include "platform/DialogMenu.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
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
#include "views/CTriedyView.h"
#include "views/CVPolicko.h"
#include "views/CVRiadok.h"

namespace {

struct GridFixture {
    CPuxDoc doc;
    CTriedyView view;

    explicit GridFixture(int nClasses = 3, int nLessons = 24) {
        SSchoolSize size;
        size.nClasses = nClasses;
        size.nTeachers = 6;
        size.nRooms = 4;
        size.nLessons = nLessons;
        size.nStudents = 0;
        size.nSeed = 7;
        size.nPlacedPercent = 100;
        doc.AdoptRok(GenerateSchool(size, &doc));
        doc.ResetUndo();
        doc.SetModifiedFlag(false);
        view.Create(nullptr, CRect(0, 0, 900, 400), 1000);
        view.OnInitialUpdate(&doc);
    }
    CRok& Rok() { return *doc.m_pRok; }
    CVRiadok* Row(int i) { return static_cast<CVRiadok*>(view.m_rows.GetAt(i)); }
    int UndoSteps() { return doc.GetUndo()->m_UndoList.GetCount(); }
    /// The column of a day and period.
    CVPolicko* Cell(int nDay, int nPeriod) {
        for (int i = 0; i < view.m_design.GetCount(); ++i) {
            CVPolicko* p = view.m_design.GetCell(i);
            if (p->m_nDay == nDay && p->m_nPeriod == nPeriod) return p;
        }
        return nullptr;
    }
    /// The client point in the middle of a cell of a row (at a fraction of the row height).
    CPoint PointAt(int nRow, const CVPolicko* pCell, double dFraction = 0.5) {
        int x0 = 0;
        int x1 = 0;
        view.GetCellSpan(pCell, x0, x1);
        return CPoint((x0 + x1) / 2, view.GetRowTop(nRow) + static_cast<int>(view.m_nRowHeight * dFraction));
    }
    /// A placed card of the row's class alone in its slot (no other card of the class there).
    CKarta* LoneCard(int nRow) {
        auto* pTrieda = Row(nRow)->m_pTrieda;
        CFastObList cards;
        pTrieda->GetCards(cards, 1);
        for (CObject* p : cards) {
            auto* pKarta = static_cast<CKarta*>(p);
            if (!pKarta->IsPlaced() || pKarta->IsLocked()) continue;
            CFastObList at;
            pTrieda->CollectKartaAtSlot(at, -1, -1, pKarta->GetDenIndex(), pKarta->m_nPeriod, 0);
            if (at.GetCount() == 1 && pKarta->GetLength() == 1) return pKarta;
        }
        return nullptr;
    }
};

/// The interval of a running timer of the window, 0 when it does not run.
int TimerOf(const CViewWindow& window, int nId) {
    const auto it = window.GetTimers().find(nId);
    return it == window.GetTimers().end() ? 0 : it->second;
}

}  // namespace

TEST(GridLayout, HeaderAndRowHeightFollowTheDisplaySize) {
    struct Case {
        int nSize, nHeader, nRow;
    };
    for (const Case& c : {Case{12, 26, 27}, Case{15, 33, 34}, Case{18, 40, 42}, Case{21, 47, 53}}) {
        GridFixture f;
        f.view.SetDisplaySize(c.nSize);
        EXPECT_EQ(GetGridHeaderHeight(c.nSize), c.nHeader) << c.nSize;
        EXPECT_EQ(f.view.m_nRowHeight, c.nRow) << c.nSize;
    }
}

// The main window gives a new grid its display size before the grid's first update: the header
// band's texts then take that size's font, as they do when the size is chosen later (they kept
// the normal size's font, small in the tall band of the largest text).
TEST(GridLayout, ADisplaySizeGivenBeforeTheFirstUpdateSetsTheHeaderFont) {
    const auto headerTexts = [](CTriedyView& view) {
        CRecordingDC dc;
        view.OnPaint(dc);
        std::vector<std::pair<std::string, int>> texts;
        for (const DrawKind kind : {DrawKind::DrawText, DrawKind::TextOut})
            for (const DrawEntry* e : dc.GetEntries(kind))
                if (e->rect.bottom <= view.GetHeaderHeight() && !e->text.empty())
                    texts.emplace_back(e->text, e->font.nHeight);
        return texts;
    };
    for (const int nSize : {15, 21}) {
        SCOPED_TRACE(nSize);
        GridFixture chosen;
        chosen.view.SetDisplaySize(nSize);
        GridFixture given;
        CTriedyView view;
        view.m_nDisplaySize = nSize;
        view.Create(nullptr, CRect(0, 0, 900, 400), 1000);
        view.OnInitialUpdate(&given.doc);
        const auto expected = headerTexts(chosen.view);
        ASSERT_FALSE(expected.empty());
        GridFixture normal;
        EXPECT_NE(expected, headerTexts(normal.view)) << "the normal size draws otherwise";
        EXPECT_EQ(headerTexts(view), expected);
    }
}

// Two weeks of twelve periods in one view: the period names of two digits stand whole in
// their narrow columns (a smaller font); the one-digit names keep the header's font.
TEST(GridLayout, TwoDigitPeriodNamesFitTheirNarrowColumns) {
    GridFixture f;
    CRok& rok = f.Rok();
    ASSERT_TRUE(rok.SetPeriodCount(12));
    ASSERT_TRUE(rok.SetObdobieCounts(rok.GetTermCount(), 2, rok.GetDenCount()));
    CTriedyView view;
    view.Create(nullptr, CRect(0, 0, 1100, 400), 1000);
    view.OnInitialUpdate(&f.doc);
    CRecordingDC dc;
    view.OnPaint(dc);
    int nTwoDigits = 0;
    for (const DrawEntry* e : dc.GetEntries(DrawKind::DrawText)) {
        if (e->rect.bottom > view.GetHeaderHeight() || e->text.empty() ||
            e->text.find_first_not_of("0123456789") != std::string::npos)
            continue;
        SCOPED_TRACE(e->text);
        const int nWidth = CRecordingDC::CharWidth(e->font.nHeight) * static_cast<int>(e->text.size());
        EXPECT_LE(nWidth, e->rect.Width()) << "cut: " << nWidth << " pixels in a column of " << e->rect.Width();
        if (e->text.size() > 1)
            ++nTwoDigits;
        else
            EXPECT_EQ(e->font, view.m_headerFont.GetSpec());
    }
    EXPECT_GT(nTwoDigits, 0) << "the header names periods 10 to 12";
}

/// A context that measures every text some pixels wider than the headless one, as a screen's
/// face may.
class WiderMeasureDC : public CRecordingDC {
public:
    WiderMeasureDC(CSize size, int nMore) : CRecordingDC(size), m_nMore(nMore) {}

protected:
    CSize MeasureText(const FontSpec& font, std::string_view text) const override {
        CSize size = CRecordingDC::MeasureText(font, text);
        if (!text.empty()) size.cx += m_nMore;
        return size;
    }

private:
    int m_nMore;
};

TEST(GridLayout, APaintThatFindsANewTitleWidthDrawsWithItAndAsksForTheRestOnlyWhenPartial) {
    GridFixture f;
    const int nHeadless = f.view.m_nTitleWidth;
    // The whole window painted by a context that measures the titles 40 pixels wider: the title
    // column widens, this paint's columns stand at the new width, and nothing is asked again.
    f.view.ValidateAll();
    WiderMeasureDC whole(CSize(900, 400), 40);
    f.view.OnDraw(whole);
    const int nWide = f.view.m_nTitleWidth;
    ASSERT_GT(nWide, nHeadless);
    EXPECT_TRUE(f.view.GetInvalidRects().empty());
    int x0 = 0;
    int x1 = 0;
    f.view.GetCellSpan(f.view.m_design.GetCell(0), x0, x1);
    EXPECT_GE(x0, nWide);
    bool bLineAtTitle = false;
    for (const DrawEntry* e : whole.GetEntries(DrawKind::Line))
        if (e->from.x == nWide && e->to.x == nWide) bLineAtTitle = true;
    EXPECT_TRUE(bLineAtTitle) << "the title column's edge drawn at the new width";
    // The same width again: nothing changes.
    f.view.OnDraw(whole);
    EXPECT_EQ(f.view.m_nTitleWidth, nWide);
    EXPECT_TRUE(f.view.GetInvalidRects().empty());
    // A paint of part of the window that finds another width asks for the whole window, as
    // the columns outside it stand at the old width.
    WiderMeasureDC part(CSize(900, 400), 50);
    part.IntersectClipRect(CRect(0, 0, 200, 100));
    f.view.OnDraw(part);
    EXPECT_GT(f.view.m_nTitleWidth, nWide);
    EXPECT_FALSE(f.view.GetInvalidRects().empty());
}

TEST(GridLayout, RowHeightLimits) {
    GridFixture f;
    CPohlad* pPohlad = f.view.GetPohlad();
    struct Case {
        int nPercent, nClientHeight, nExpected;
    };
    // 10 % of 27 is 2, raised to 4; 1000 % is limited to 90 % of the client; -1 shares the height.
    for (const Case& c : {Case{10, 400, 4}, Case{1000, 100, 90}, Case{-1, 400, (400 - 26) / 3}}) {
        pPohlad->m_nRowHeightPercent = c.nPercent;
        f.view.MoveWindow(CRect(0, 0, 900, c.nClientHeight));
        f.view.RecalcLayout();
        EXPECT_EQ(f.view.m_nRowHeight, c.nExpected) << c.nPercent;
    }
    // No rows and a negative percentage: 10.
    pPohlad->m_nType = PohladCustom;
    pPohlad->m_classes.RemoveAll();
    pPohlad->m_teachers.RemoveAll();
    f.view.RebuildRows(true);
    EXPECT_EQ(f.view.m_rows.GetCount(), 0);
    EXPECT_EQ(f.view.m_nRowHeight, 10);
}

TEST(GridLayout, ScrollingKeepsWholeRowsAndShowsTheLastRow) {
    GridFixture f(20, 60);
    f.view.MoveWindow(CRect(0, 0, 900, 200));
    const int h = f.view.m_nRowHeight;
    ASSERT_TRUE(f.view.OnScroll(SB_THUMBTRACK, h * 3 + h / 2));
    EXPECT_EQ(f.view.GetScrollPos(), h * 3);
    f.view.OnScroll(SB_LINEDOWN, 0);
    EXPECT_EQ(f.view.GetScrollPos() % h, 0);
    f.view.OnScroll(SB_BOTTOM, 0);
    int top = 0;
    int bottom = 0;
    ASSERT_TRUE(f.view.GetRowSpan(f.Row(19), top, bottom));
    EXPECT_LE(bottom, 200);
    EXPECT_EQ(f.view.GetScrollPos() % h, 0);
    // A small move scrolls the pixels and repaints only the uncovered strip.
    f.view.OnScroll(SB_TOP, 0);
    f.view.ValidateAll();
    f.view.OnScroll(SB_LINEDOWN, 0);
    ASSERT_EQ(f.view.GetInvalidRects().size(), 1u);
    EXPECT_EQ(f.view.GetInvalidRects()[0].Height(), h);
}

TEST(GridLayout, SubjectColumnParts) {
    struct Case {
        int nSubjects, nParts;
    };
    for (const Case& c : {Case{60, 1}, Case{61, 2}, Case{500, 10}}) {
        GridFixture f(2, 4);
        ASSERT_LE(f.Rok().m_lstPredmety.GetCount(), c.nSubjects);
        while (f.Rok().m_lstPredmety.GetCount() < c.nSubjects) {
            auto* pPredmet = new CPredmet;
            pPredmet->SetName("S" + std::to_string(f.Rok().m_lstPredmety.GetCount()));
            f.Rok().AddPredmet(pPredmet);
        }
        f.view.GetPohlad()->m_nType = PohladLessonGrid;
        f.view.RebuildRows(true);
        EXPECT_TRUE(f.view.m_bSubjectColumns);
        EXPECT_EQ(f.view.m_nColumnParts, c.nParts) << c.nSubjects;
        EXPECT_EQ(f.view.m_design.GetCount(), c.nSubjects + 1) << "all parts shown, then the summary";
    }
}

TEST(GridLayout, BordersBelongToTheLeftCellAndDayBandsNameDays) {
    GridFixture f;
    CVPolicko* pFirst = f.view.m_design.GetCell(0);
    CVPolicko* pSecond = f.view.m_design.GetCell(1);
    const int nWidth = 900 - f.view.m_nTitleWidth;
    // A point exactly on the border (when the border falls on a whole pixel) or just left of it.
    const double dBorder = nWidth * pFirst->m_dEnd;
    const int x = static_cast<int>(std::floor(dBorder)) + f.view.m_nTitleWidth;
    EXPECT_EQ(f.view.CellFromPoint(nullptr, x), pFirst);
    EXPECT_EQ(f.view.CellFromPoint(nullptr, x + 1), pSecond);
    EXPECT_EQ(f.view.CellFromPoint(nullptr, f.view.m_nTitleWidth - 1), nullptr);

    CVPolicko dayOnly;
    dayOnly.m_pRok = &f.Rok();
    dayOnly.m_nTerm = -1;
    dayOnly.m_nWeek = -1;
    dayOnly.m_nDay = 0;
    EXPECT_EQ(dayOnly.GetCaption(), f.Rok().FindDenByIndex(0)->GetName());

    // One term and one week: a column of term 0, week 0 is named by its day alone, in full.
    ASSERT_EQ(f.Rok().GetTermCount(), 1);
    ASSERT_EQ(f.Rok().GetTyzdenCount(), 1);
    CVPolicko full;
    full.m_pRok = &f.Rok();
    full.m_nTerm = 0;
    full.m_nWeek = 0;
    full.m_nDay = 1;
    EXPECT_EQ(full.GetCaption(), f.Rok().FindDenByIndex(1)->GetName());
}

TEST(GridPaint, HeatColour) {
    EXPECT_EQ(GetGridHeatColour(0.0), RGB(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(GetGridHeatColour(1.0), RGB(0xFF, 0x44, 0x00));
    // v = 0.5: factor 1 - 0.5^4 = 0.9375.
    EXPECT_EQ(GetGridHeatColour(0.5),
              RGB(static_cast<int>(0xC0 + (0xFF - 0xC0) * 0.9375 + 0.5),
                  static_cast<int>(0xC0 + (0x44 - 0xC0) * 0.9375 + 0.5), static_cast<int>(0xC0 * 0.0625 + 0.5)));
}

// The semantic picture of a small class view: header captions, row titles, one box per
// placed card where its cells are, and the crosses of time off.
TEST(GridPaint, GoldenClassView) {
    GridFixture f(2, 10);
    CTrieda* pTrieda = f.Row(0)->m_pTrieda;
    ASSERT_NE(pTrieda->m_pVolno, nullptr);
    // Day 0: a free period becomes time off.
    int nOffPeriod = -1;
    for (int p = f.Rok().GetFirstPeriod(); p < f.Rok().GetPeriodCount() && nOffPeriod < 0; ++p) {
        CFastObList at;
        pTrieda->CollectKartaAtSlot(at, -1, -1, 0, p, 0);
        if (at.IsEmpty()) nOffPeriod = p;
    }
    ASSERT_GE(nOffPeriod, 0);
    pTrieda->m_pVolno->AccessCellsAt(-1, -1, 0, nOffPeriod, nullptr, CVolno::OpSet(0));

    CRecordingDC dc(CSize(900, 400));
    f.view.OnDraw(dc);

    // Period captions and day bands in grey with the header font.
    int nPeriodTexts = 0;
    for (const DrawEntry* e : dc.GetEntries(DrawKind::DrawText))
        if (e->colour == RGB(0x80, 0x80, 0x80) && e->rect.top >= 15 && e->rect.bottom == 26) ++nPeriodTexts;
    EXPECT_EQ(nPeriodTexts, f.view.m_design.GetCount());

    // Row titles: the classes' short names in black.
    for (int r = 0; r < 2; ++r) {
        const std::string title = f.Row(r)->GetTitle();
        const bool bShown = std::any_of(dc.GetEntries().begin(), dc.GetEntries().end(), [&](const DrawEntry& e) {
            return e.kind == DrawKind::DrawText && e.ShownText() == title && e.rect.right <= f.view.m_nTitleWidth;
        });
        EXPECT_TRUE(bShown) << title;
    }

    // Every placed card of the first class has a box filled over its cells.
    CFastObList cards;
    pTrieda->GetCards(cards, 1);
    const int top = f.view.GetRowTop(0) + 1;
    for (CObject* p : cards) {
        auto* pKarta = static_cast<CKarta*>(p);
        if (!pKarta->IsPlaced()) continue;
        int x0 = 0;
        int x1 = 0;
        int dummy = 0;
        f.view.GetCellSpan(f.Cell(pKarta->GetDenIndex(), pKarta->m_nPeriod), x0, dummy);
        f.view.GetCellSpan(f.Cell(pKarta->GetDenIndex(), pKarta->m_nPeriod + pKarta->GetLessonLength()), dummy, x1);
        const bool bBox = std::any_of(dc.GetEntries().begin(), dc.GetEntries().end(), [&](const DrawEntry& e) {
            return (e.kind == DrawKind::FillSolidRect || e.kind == DrawKind::Gradient) && e.rect.left == x0 + 1 &&
                   e.rect.right == x1 && e.rect.top >= top && e.rect.bottom <= top + f.view.m_nRowHeight;
        });
        EXPECT_TRUE(bBox) << "card at day " << pKarta->GetDenIndex() << " period " << pKarta->m_nPeriod;
    }

    // The cross: two dark strokes, then the same one pixel lower in light grey.
    int x0 = 0;
    int x1 = 0;
    f.view.GetCellSpan(f.Cell(0, nOffPeriod), x0, x1);
    const int cx = (x0 + x1) / 2;
    const int cy = top + static_cast<int>(0.5 * (f.view.m_nRowHeight - 1));
    struct Stroke {
        CPoint from, to;
        COLORREF colour;
    };
    const Stroke expected[] = {{{cx - 2, cy - 2}, {cx + 3, cy + 3}, RGB(0x28, 0x28, 0x28)},
                               {{cx - 2, cy + 2}, {cx + 3, cy - 3}, RGB(0x28, 0x28, 0x28)},
                               {{cx - 2, cy - 1}, {cx + 3, cy + 4}, RGB(0xE6, 0xE6, 0xE6)},
                               {{cx - 2, cy + 3}, {cx + 3, cy - 2}, RGB(0xE6, 0xE6, 0xE6)}};
    const auto lines = dc.GetEntries(DrawKind::Line);
    const auto it = std::find_if(lines.begin(), lines.end(), [&](const DrawEntry* e) {
        return e->from == expected[0].from && e->to == expected[0].to;
    });
    ASSERT_NE(it, lines.end()) << dc.Describe();
    for (std::size_t k = 0; k < 4; ++k) {
        ASSERT_LT(static_cast<std::size_t>(it - lines.begin()) + k, lines.size());
        const DrawEntry* e = *(it + static_cast<std::ptrdiff_t>(k));
        EXPECT_EQ(e->from, expected[k].from) << k;
        EXPECT_EQ(e->to, expected[k].to) << k;
        EXPECT_EQ(e->colour, expected[k].colour) << k;
    }
}

TEST(GridInteraction, APickAndItsPlaceAreOneUndoStep) {
    GridFixture f;
    CKarta* pKarta = f.LoneCard(0);
    ASSERT_NE(pKarta, nullptr);
    const int nDay = pKarta->GetDenIndex();
    const int nPeriod = pKarta->m_nPeriod;
    // An empty period of the class on the same day.
    int nTarget = -1;
    for (int p = f.Rok().GetFirstPeriod(); p < f.Rok().GetPeriodCount() && nTarget < 0; ++p) {
        CFastObList at;
        f.Row(0)->m_pTrieda->CollectKartaAtSlot(at, -1, -1, nDay, p, 0);
        if (at.IsEmpty()) nTarget = p;
    }
    ASSERT_GE(nTarget, 0);
    const auto pick = [&] { f.view.OnLButtonDown(0, f.PointAt(0, f.Cell(nDay, pKarta->m_nPeriod))); };

    // The move: picked up (no step yet, but undo is offered), put down: one step.
    pick();
    EXPECT_FALSE(pKarta->IsPlaced());
    EXPECT_TRUE(f.doc.m_PickedHodina.m_lstKarta.Contains(pKarta));
    EXPECT_TRUE(f.doc.IsModified());
    EXPECT_EQ(f.UndoSteps(), 0);
    EXPECT_TRUE(f.doc.OnUpdateEditUndo()) << "the held card can go back";
    f.view.OnLButtonDown(0, f.PointAt(0, f.Cell(nDay, nTarget)));
    EXPECT_TRUE(pKarta->IsPlaced());
    EXPECT_EQ(pKarta->m_nPeriod, nTarget);
    EXPECT_TRUE(f.doc.m_PickedHodina.IsEmpty());
    EXPECT_EQ(f.UndoSteps(), 1);

    // One undo puts it back, one redo moves it again.
    f.doc.OnEditUndo();
    EXPECT_TRUE(pKarta->IsPlaced());
    EXPECT_EQ(pKarta->m_nPeriod, nPeriod);
    EXPECT_EQ(f.UndoSteps(), 0);
    f.doc.OnEditRedo();
    EXPECT_EQ(pKarta->m_nPeriod, nTarget);
    EXPECT_EQ(f.UndoSteps(), 1);

    // Ways a hold ends without a put-down: whether the card stands again (where it stood) and
    // the steps the hold added; a drop is taken back by one undo.
    struct SEnd {
        const char* what;
        std::function<void()> end;
        bool bPlacedAfter;
        int nStepsAdded;
    };
    const SEnd ends[] = {
        {"a right click drops the card: a step of its own", [&] { f.view.OnRButtonDown(0, CPoint(5, 5)); }, false, 1},
        {"Escape drops it as well", [&] { f.view.OnKeyDown(VK_ESCAPE, 1, 0); }, false, 1},
        {"Undo while holding puts it back where it stood", [&] { f.doc.OnEditUndo(); }, true, 0},
        {"a double click puts it back before the lesson dialog: no step",
         [&] { f.view.OnLButtonDblClk(0, f.PointAt(0, f.Cell(nDay, nTarget))); }, true, 0},
    };
    for (const SEnd& e : ends) {
        SCOPED_TRACE(e.what);
        const int nSteps = f.UndoSteps();
        pick();
        ASSERT_FALSE(pKarta->IsPlaced());
        e.end();
        EXPECT_TRUE(f.doc.m_PickedHodina.IsEmpty());
        EXPECT_EQ(pKarta->IsPlaced(), e.bPlacedAfter);
        EXPECT_EQ(f.UndoSteps(), nSteps + e.nStepsAdded);
        if (e.bPlacedAfter) {
            EXPECT_EQ(pKarta->m_nPeriod, nTarget);
        } else {
            f.doc.OnEditUndo();  // the drop taken back: the card where it stood
            EXPECT_TRUE(pKarta->IsPlaced());
            EXPECT_EQ(pKarta->m_nPeriod, nTarget);
        }
        // The next hand move is again one step.
        EXPECT_FALSE(f.doc.m_bPickedOffGrid);
    }
    // A locked card is not picked and takes no undo step.
    pKarta->m_nLocked = 1;
    const int nSteps = f.UndoSteps();
    f.view.OnLButtonDown(0, f.PointAt(0, f.Cell(nDay, nTarget)));
    EXPECT_TRUE(pKarta->IsPlaced());
    EXPECT_EQ(f.UndoSteps(), nSteps);
}

TEST(GridInteraction, ThinBoxWithTwoCardsAsksWhichCard) {
    GridFixture f;
    CKarta* pKarta = f.LoneCard(0);
    ASSERT_NE(pKarta, nullptr);
    // A second card of the class in the same slot: the slot gets two sub-rows.
    CKarta* pOther = nullptr;
    CFastObList cards;
    f.Row(0)->m_pTrieda->GetCards(cards, 1);
    for (CObject* p : cards) {
        auto* pCandidate = static_cast<CKarta*>(p);
        if (pCandidate != pKarta && pCandidate->GetLength() == 1 && pCandidate->m_pHodina != pKarta->m_pHodina) {
            pOther = pCandidate;
            break;
        }
    }
    ASSERT_NE(pOther, nullptr);
    UnplaceKarta(pOther);
    ASSERT_TRUE(PlaceKarta(pOther, pKarta->m_nDays, pKarta->m_nPeriod, -1, -1));
    // Rows 6 pixels high: each box is 3 pixels.
    f.view.GetPohlad()->m_nRowHeightPercent = 23;
    f.view.RecalcLayout();
    ASSERT_EQ(f.view.m_nRowHeight, 6);

    ClearMenuChoices();
    ClearTrackedMenus();
    QueueMenuChoice(3001);  // the second card's entry
    f.view.OnLButtonDown(0, f.PointAt(0, f.Cell(pKarta->GetDenIndex(), pKarta->m_nPeriod), 0.2));
    const auto menus = GetTrackedMenus();
    ASSERT_EQ(menus.size(), 1u);
    const int nSecondPicked = pKarta->IsPlaced() ? (pOther->IsPlaced() ? 0 : 2) : 1;
    EXPECT_NE(nSecondPicked, 0);
    EXPECT_EQ(f.UndoSteps(), 0) << "the pick waits for its put-down or drop";

    // One card in a thin box is picked at once, without a menu.
    f.view.OnRButtonDown(0, CPoint(5, 5));
    f.doc.OnEditUndo();
    UnplaceKarta(pOther);
    ClearTrackedMenus();
    f.view.OnLButtonDown(0, f.PointAt(0, f.Cell(pKarta->GetDenIndex(), pKarta->m_nPeriod), 0.5));
    EXPECT_TRUE(GetTrackedMenus().empty());
    EXPECT_FALSE(pKarta->IsPlaced());
}

TEST(GridInteraction, RightClickWhileHoldingOnlyDrops) {
    GridFixture f;
    CKarta* pKarta = f.LoneCard(0);
    ASSERT_NE(pKarta, nullptr);
    f.view.OnLButtonDown(0, f.PointAt(0, f.Cell(pKarta->GetDenIndex(), pKarta->m_nPeriod)));
    ASSERT_FALSE(f.doc.m_PickedHodina.IsEmpty());
    ClearTrackedMenus();
    // Over a period header, which would otherwise open the day menu.
    f.view.OnRButtonDown(0, CPoint(f.PointAt(0, f.Cell(0, f.Rok().GetFirstPeriod())).x, 20));
    EXPECT_TRUE(f.doc.m_PickedHodina.IsEmpty());
    EXPECT_TRUE(GetTrackedMenus().empty());
    EXPECT_FALSE(pKarta->IsPlaced());
}

TEST(GridInteraction, DayLockChangesOnlyDifferingCardsInOneStep) {
    GridFixture f;
    const int nDay = 1;
    CFastObList dayCards;
    for (CTrieda* pTrieda : f.Rok().m_lstTriedy) pTrieda->CollectKartaAtSlot(dayCards, -1, -1, nDay, -1, 0);
    ASSERT_GE(dayCards.GetCount(), 2);
    auto* pAlreadyLocked = static_cast<CKarta*>(dayCards.GetAt(0));
    pAlreadyLocked->m_nLocked = 1;
    CFastObList otherCards;
    for (CTrieda* pTrieda : f.Rok().m_lstTriedy) pTrieda->CollectKartaAtSlot(otherCards, -1, -1, 0, -1, 0);

    ClearMenuChoices();
    for (int nLock : {1, 0}) {
        const int nSteps = f.UndoSteps();
        f.view.ValidateAll();
        QueueMenuChoiceText(TranslateText(nLock ? "#1618" : "#1619"));
        f.view.OnRButtonDown(0, CPoint(f.PointAt(0, f.Cell(nDay, f.Rok().GetFirstPeriod())).x, 20));
        for (CObject* p : dayCards) EXPECT_EQ(static_cast<CKarta*>(p)->m_nLocked, nLock);
        for (CObject* p : otherCards) EXPECT_EQ(static_cast<CKarta*>(p)->m_nLocked, 0);
        EXPECT_EQ(f.UndoSteps(), nSteps + 1);
        EXPECT_TRUE(f.doc.IsModified());
        if (nLock) {
            // The card that was locked already is not repainted.
            std::vector<CRect> rects;
            f.view.CollectCardRects(pAlreadyLocked, rects);
            for (const CRect& r : rects)
                EXPECT_EQ(std::count(f.view.GetInvalidRects().begin(), f.view.GetInvalidRects().end(), r), 0);
        }
    }
}

TEST(GridInteraction, CardMenuConvertsPlacesAndDeletesTheLesson) {
    GridFixture f;
    CKarta* pKarta = f.LoneCard(0);
    ASSERT_NE(pKarta, nullptr);
    CHodina* pHodina = pKarta->m_pHodina;
    const CPoint at = f.PointAt(0, f.Cell(pKarta->GetDenIndex(), pKarta->m_nPeriod));
    SetQuietMode(false);
    ClearQueuedAnswers();
    ClearAskedBoxes();
    ClearMenuChoices();
    ClearTrackedMenus();

    // Double periods to single periods on a single lesson changes nothing and says so.
    QueueMenuChoiceText(TranslateText("#4345"));
    f.view.OnRButtonDown(0, at);
    const std::vector<CMenuModel> menus = GetTrackedMenus();
    ASSERT_EQ(menus.size(), 1u);
    for (const char* id : {"#4030", "#4031", "#4344", "#4345", "#4346"})
        EXPECT_NE(menus[0].FindByText(TranslateText(id)), nullptr) << id;
    // Every card of the lesson placed: automatic placement has nothing to do and is grey (it
    // did nothing without a word).
    EXPECT_FALSE(menus[0].FindByText(TranslateText("#4346"))->m_bEnabled);
    ASSERT_EQ(GetAskedBoxes().size(), 1u);
    EXPECT_EQ(GetAskedBoxes()[0].m_strText, "0 lessons changed\n\nNote: Lesson has to have at least 1 double lesson");

    // Automatic placement puts the lesson's unplaced cards back somewhere.
    CKarta* pOther = nullptr;
    for (CObject* p : pHodina->m_lstKarty)
        if (p != pKarta) pOther = static_cast<CKarta*>(p);
    ASSERT_NE(pOther, nullptr);
    UnplaceKarta(pOther);
    ClearTrackedMenus();
    QueueMenuChoiceText(TranslateText("#4346"));
    f.view.OnRButtonDown(0, at);
    ASSERT_EQ(GetTrackedMenus().size(), 1u);
    EXPECT_TRUE(GetTrackedMenus()[0].FindByText(TranslateText("#4346"))->m_bEnabled);
    EXPECT_TRUE(pOther->IsPlaced());
    EXPECT_EQ(GetAskedBoxes().size(), 1u) << "all placed: nothing to tell";
    // A card that finds no free position (its class off everywhere) is told.
    UnplaceKarta(pOther);
    CTrieda* pTrieda = f.Row(0)->m_pTrieda;
    ASSERT_NE(pTrieda->m_pVolno, nullptr);
    for (int d = 0; d < f.Rok().GetDenCount(); ++d)
        for (int p = 0; p < f.Rok().GetPeriodCount(); ++p)
            pTrieda->m_pVolno->AccessCells(-1, -1, 1 << d, p, nullptr, CVolno::OpSet(0));
    RegisterTranslation("#6560", "Cards without a place: %1.");
    QueueMenuChoiceText(TranslateText("#4346"));
    f.view.OnRButtonDown(0, at);
    ClearTranslations();
    EXPECT_FALSE(pOther->IsPlaced());
    ASSERT_EQ(GetAskedBoxes().size(), 2u);
    EXPECT_EQ(GetAskedBoxes()[1].m_strText, "Cards without a place: 1.");

    // Deleting the lessons takes the lesson out in one undo step.
    const int nSteps = f.UndoSteps();
    QueueMenuChoiceText(TranslateText("#4030"));
    f.view.OnRButtonDown(0, at);
    EXPECT_LT(f.Rok().m_lstHodiny.IndexOf(pHodina), 0);
    EXPECT_EQ(f.UndoSteps(), nSteps + 1);
    ClearAskedBoxes();
}

TEST(GridInteraction, TitleClicksSelectRows) {
    GridFixture f(6, 24);
    CRadSelector& s = f.doc.m_Selector;
    CObList& classes = s.m_Lists[0];
    const auto titleClick = [&](int nRow, unsigned nFlags) {
        EXPECT_TRUE(f.view.OnTitleClick(nFlags, 5, f.view.GetRowTop(nRow) + 2));
    };
    titleClick(1, 0);
    EXPECT_EQ(s.m_nMode, 1);
    ASSERT_EQ(classes.GetCount(), 1);
    EXPECT_EQ(classes.GetHead(), f.Row(1)->m_pTrieda);
    titleClick(4, MK_SHIFT);  // rows 2..4 join the selected row 1
    EXPECT_EQ(classes.GetCount(), 4);
    titleClick(2, MK_CONTROL);  // Ctrl takes a selected row out
    EXPECT_EQ(classes.GetCount(), 3);
    EXPECT_FALSE(classes.Contains(f.Row(2)->m_pTrieda));
    // Shift with nothing selected while the selector already holds classes adds nothing.
    classes.RemoveAll();
    titleClick(3, MK_SHIFT);
    EXPECT_EQ(classes.GetCount(), 0);
    // Outside the title column or above the rows: not a title click.
    EXPECT_FALSE(f.view.OnTitleClick(0, f.view.m_nTitleWidth, f.view.GetRowTop(0) + 2));
    EXPECT_FALSE(f.view.OnTitleClick(0, 5, 10));
}

TEST(GridPaint, ThinCardRectanglesAreRepaintedOverTenPixels) {
    GridFixture f;
    f.view.GetPohlad()->m_nRowHeightPercent = 15;  // int(0.15 x 27) = 4
    f.view.RecalcLayout();
    ASSERT_EQ(f.view.m_nRowHeight, 4);
    CKarta* pKarta = f.LoneCard(0);
    ASSERT_NE(pKarta, nullptr);
    std::vector<CRect> rects;
    f.view.CollectCardRects(pKarta, rects);
    ASSERT_FALSE(rects.empty());
    f.view.ValidateAll();
    f.view.InvalidateCardRects(pKarta);
    ASSERT_EQ(f.view.GetInvalidRects().size(), rects.size());
    EXPECT_EQ(f.view.GetInvalidRects()[0].top, rects[0].top - 4);
    EXPECT_EQ(f.view.GetInvalidRects()[0].Height(), 10);
}

TEST(GridPaint, LessonGridShowsPeriodsPerWeekAndSelects) {
    GridFixture f;
    f.view.GetPohlad()->m_nType = PohladLessonGrid;
    f.view.RebuildRows(true);
    ASSERT_TRUE(f.view.m_bSubjectColumns);
    CVPolicko* pSummary = f.view.m_design.GetCell(f.view.m_design.GetCount() - 1);
    ASSERT_TRUE(pSummary->m_bSummary);
    CMHodina all;
    ASSERT_TRUE(f.view.GetCellLessons(f.Row(0), pSummary, all));
    CRecordingDC dc(CSize(900, 400));
    f.view.OnDraw(dc);
    const std::string total = all.GetText(7, 0);
    const bool bShown = std::any_of(dc.GetEntries().begin(), dc.GetEntries().end(), [&](const DrawEntry& e) {
        return e.kind == DrawKind::DrawText && e.ShownText() == total && e.rect.top > f.view.GetRowTop(0);
    });
    EXPECT_TRUE(bShown) << total;

    // A click selects one subject cell; Shift adds; a click on the summary column does nothing.
    CVPolicko* pFirst = f.view.m_design.GetCell(0);
    f.view.OnLButtonDown(0, f.PointAt(0, pFirst));
    EXPECT_TRUE(f.view.IsCellSelected(f.Row(0), pFirst));
    f.view.OnLButtonDown(MK_SHIFT, f.PointAt(1, pFirst));
    EXPECT_EQ(f.view.m_selectedCells.size(), 2u);
    f.view.OnLButtonDown(0, f.PointAt(1, pSummary));
    EXPECT_EQ(f.view.m_selectedCells.size(), 2u);
    f.view.OnLButtonUp(MK_CONTROL, f.PointAt(0, pFirst));
    EXPECT_FALSE(f.view.IsCellSelected(f.Row(0), pFirst));
}

TEST(GridInteraction, HeaderCornerOffersRelationshipsNeverTheDayMenu) {
    GridFixture f;
    ClearMenuChoices();
    ClearTrackedMenus();
    f.view.OnRButtonDown(0, CPoint(3, 3));
    auto menus = GetTrackedMenus();
    ASSERT_EQ(menus.size(), 1u);
    ASSERT_FALSE(menus[0].m_entries.empty());
    EXPECT_EQ(menus[0].m_entries[0].m_strText, TranslateText("#2047") + " - " + TranslateText("#1400"));
    EXPECT_NE(menus[0].m_entries[0].m_pSubmenu, nullptr);

    // Over a period header the day menu opens; in the lesson grid it does not.
    ClearTrackedMenus();
    f.view.OnRButtonDown(0, CPoint(f.PointAt(0, f.view.m_design.GetCell(0)).x, 20));
    EXPECT_EQ(GetTrackedMenus().size(), 1u);
    f.view.GetPohlad()->m_nType = PohladLessonGrid;
    f.view.RebuildRows(true);
    ClearTrackedMenus();
    f.view.OnRButtonDown(0, CPoint(f.PointAt(0, f.view.m_design.GetCell(0)).x, 20));
    EXPECT_TRUE(GetTrackedMenus().empty());
}

TEST(GridPaint, TwoDutiesInOneBreakShareTheMiddleBand) {
    GridFixture f;
    f.view.GetPohlad()->m_nType = PohladRooms;
    f.view.RebuildRows(true);
    ASSERT_GT(f.view.m_rows.GetCount(), 0);
    CUcebna* pUcebna = f.Row(0)->m_pUcebna;
    ASSERT_NE(pUcebna, nullptr);
    const int nPeriod = f.Rok().GetFirstPeriod() + 2;
    f.Rok().SetDozorCount(pUcebna, -1, -1, 0, nPeriod, true, 2);

    CRecordingDC dc(CSize(900, 400));
    f.view.OnDraw(dc);
    int T = 0;
    int B = 0;
    ASSERT_TRUE(f.view.GetRowSpan(f.Row(0), T, B));
    const int bandTop = (B + 3 * T) / 4;
    const int bandBottom = (T + 3 * B) / 4;
    // Across the border: from 3/4 of the period before to 1/4 of this one.
    int x0 = 0;
    int x1 = 0;
    int p0 = 0;
    int p1 = 0;
    f.view.GetCellSpan(f.Cell(0, nPeriod), x0, x1);
    f.view.GetCellSpan(f.Cell(0, nPeriod - 1), p0, p1);
    std::vector<CRect> frames;
    for (const DrawEntry* e : dc.GetEntries(DrawKind::Rectangle))
        if (e->pen.crColour == RGB(0, 0, 0) && e->brush.nStyle == BS_NULL && e->rect.top >= bandTop &&
            e->rect.bottom <= bandBottom && e->rect.right <= x1 && e->rect.left >= p0)
            frames.push_back(e->rect);
    ASSERT_EQ(frames.size(), 2u) << dc.Describe();
    EXPECT_EQ(frames[0].top, bandTop);
    EXPECT_EQ(frames[0].bottom, bandTop + (bandBottom - bandTop) / 2);
    EXPECT_EQ(frames[1].top, frames[0].bottom);
    EXPECT_EQ(frames[1].bottom, bandBottom);
    EXPECT_LT(frames[0].left, x0);
    EXPECT_GT(frames[0].right, x0);
    // A duty without a teacher shows "?".
    CObList duties;
    f.Rok().CollectDozorFor(pUcebna, -1, -1, 0, nPeriod, 1, duties);
    EXPECT_EQ(duties.GetCount(), 2);
    int nWithout = 0;
    for (CObject* p : duties)
        if (!static_cast<CDozor*>(p)->m_pUcitel) ++nWithout;
    int nQuestion = 0;
    for (const DrawEntry* e : dc.GetEntries(DrawKind::DrawText))
        if (e->text == "?") ++nQuestion;
    EXPECT_EQ(nQuestion, nWithout);
}

TEST(GridPaint, ADutyBoxNamesTheOtherSideFittedAndClippedAndItsHoverTextSaysWhoWhereAndWhen) {
    GridFixture f;
    f.view.MoveWindow(CRect(0, 0, 3000, 400));  // boxes wide enough for a short name
    CRok& rok = f.Rok();
    ASSERT_GE(rok.m_lstUcitelia.GetCount(), 2);
    CUcitel* pShort = rok.m_lstUcitelia.GetAt(0);
    CUcitel* pLong = rok.m_lstUcitelia.GetAt(1);
    pShort->m_strShortName = "Ab";
    pLong->m_strShortName = "Longname";
    const int nPeriod = rok.GetFirstPeriod() + 2;
    struct Case {
        const char* pszWhat;
        int nView;            ///< rooms or teachers
        CUcitel* pUcitel;     ///< the duty's teacher
        bool bDarkPlace;      ///< a place whose colour (a room row's fill) is dark
        std::string strText;  ///< what the box shows
        bool bWhole;          ///< centred whole, else its beginning from the left
    };
    const Case cases[] = {
        {"room row: the teacher", PohladRooms, pShort, false, "Ab", true},
        {"dark place: white text", PohladRooms, pShort, true, "Ab", true},
        {"too long: its beginning, cut", PohladRooms, pLong, false, "Longname", false},
        {"nobody yet", PohladRooms, nullptr, false, "?", true},
        {"teacher row: the place", PohladTeachers, pShort, true, "", true},
    };
    // Rooms take their colours from the palette by position: one light place, one dark.
    const auto placeOf = [&](bool bDark) -> CUcebna* {
        for (CUcebna* p : rok.m_lstUcebne)
            if ((ColourLuma(p->GetColor()) < 128) == bDark) return p;
        return nullptr;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        f.view.GetPohlad()->m_nType = c.nView;
        f.view.RebuildRows(true);
        ASSERT_GT(f.view.m_rows.GetCount(), 0);
        CUcebna* pPlace = placeOf(c.bDarkPlace);
        ASSERT_NE(pPlace, nullptr);
        pPlace->m_strShortName = "R1";
        pPlace->m_strName = "Hall";
        CDozor* pDozor = rok.FindOrAddDozor(pPlace, -1, -1, 0, nPeriod, true);
        pDozor->m_pUcitel = c.pUcitel;
        int nRow = -1;
        for (int i = 0; i < f.view.m_rows.GetCount() && nRow < 0; ++i)
            if (c.nView == PohladRooms ? f.Row(i)->m_pUcebna == pPlace : f.Row(i)->m_pUcitel == c.pUcitel) nRow = i;
        ASSERT_GE(nRow, 0);
        CRect box;
        f.Row(nRow)->ForEachDutyBox(f.view, [&](const CDozor& d, const CRect& r) {
            if (&d == pDozor) box = r;
        });
        ASSERT_FALSE(box.IsRectEmpty());
        const std::string strText = c.strText.empty() ? pPlace->m_strShortName : c.strText;

        CRecordingDC dc(CSize(3000, 400));
        f.view.OnDraw(dc);
        const DrawEntry* pText = nullptr;
        for (const DrawEntry* e : dc.GetEntries(DrawKind::DrawText))
            if (box.PtInRect(e->rect.CenterPoint())) pText = e;
        ASSERT_NE(pText, nullptr) << dc.Describe();
        if (c.bWhole) {
            EXPECT_EQ(pText->text, strText);
        } else {
            // The characters that fit whole, from the left.
            ASSERT_FALSE(pText->text.empty());
            EXPECT_EQ(strText.rfind(pText->text, 0), 0u) << pText->text;
            const int nChar = CRecordingDC::CharWidth(pText->font.nHeight);
            EXPECT_LE(static_cast<int>(pText->text.size()) * nChar, box.Width() - 2);
            EXPECT_GT(static_cast<int>(pText->text.size() + 1) * nChar, box.Width() - 2);
        }
        // Inside the frame, in a size between the smallest readable one and the cards' own.
        const CRect inner(box.left + 1, box.top + 1, box.right - 1, box.bottom - 1);
        EXPECT_EQ(pText->rect, inner);
        EXPECT_FALSE(pText->nFormat & DT_NOCLIP);
        EXPECT_GE(pText->font.nHeight, CVRiadok::kDutyMinFontHeight);
        EXPECT_LE(pText->font.nHeight, CVRiadok::kDutyFontHeight);
        EXPECT_EQ((pText->nFormat & DT_CENTER) != 0, c.bWhole);
        if (c.bWhole)
            EXPECT_LE(static_cast<int>(strText.size()) * CRecordingDC::CharWidth(pText->font.nHeight), inner.Width());
        else
            EXPECT_EQ(pText->font.nHeight, CVRiadok::kDutyMinFontHeight) << "shrunk as far as it goes first";
        if (c.nView == PohladRooms) {
            EXPECT_EQ(pText->colour, c.bDarkPlace ? RGB(255, 255, 255) : RGB(0, 0, 0));
        }

        // The hover text: who (or nobody), where, and the day's break with its minutes.
        ASSERT_TRUE(!c.pUcitel || !c.pUcitel->GetName().empty());
        const std::string strWho =
            c.pUcitel ? c.pUcitel->GetShortName() + " - " + c.pUcitel->GetName() : TranslateText("#3118");
        EXPECT_EQ(f.view.GetToolTipText(box.CenterPoint()), strWho + "\nR1 - Hall\n" + rok.GetDenNameByIndex(0) + " " +
                                                                pDozor->GetBreakName() + " (" +
                                                                std::to_string(pDozor->GetDurationMinutes()) + ")");
        // Under the mouse the duty is the highlighted item, which the card pane describes.
        f.view.OnMouseMove(0, box.CenterPoint());
        EXPECT_TRUE(f.doc.m_HighlightedHodina.m_lstDozor.Contains(pDozor));
        EXPECT_TRUE(f.doc.m_HighlightedHodina.m_lstKarta.IsEmpty());
    }
    // Beside the boxes there is no hover text, nor over the header band.
    int x0 = 0;
    int x1 = 0;
    f.view.GetCellSpan(f.Cell(0, nPeriod), x0, x1);
    EXPECT_EQ(f.view.GetToolTipText(CPoint((x0 + x1) / 2, f.view.GetRowTop(0) + 2)), "");
    EXPECT_EQ(f.view.GetToolTipText(CPoint((x0 + x1) / 2, 2)), "");
}

TEST(GridTimers, AutomaticBackupOnlyForALongUnsavedChangeWithNothingHeld) {
    const auto folder = std::filesystem::temp_directory_path() / ("pux_grid_backup_test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    SetBackupFolder(folder);
    const auto count = [&] {
        return std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator());
    };
    GridFixture f;
    EXPECT_EQ(TimerOf(f.view, CTriedyView::kBackupTimer), 900000);
    f.doc.SetTitle("grid-backup");
    const CTime now = CTime::GetCurrentTime();
    struct Case {
        std::int64_t nAgo;
        bool bModified;
        bool bHold;
        bool bWritten;
    };
    for (const Case& c : {Case{1400, true, false, false}, Case{2000, false, false, false},
                          Case{2000, true, true, false}, Case{2000, true, false, true}}) {
        f.doc.m_timeSaved = CTime(now.GetTime() - c.nAgo);
        f.doc.m_timeOpened = f.doc.m_timeSaved;
        f.doc.SetModifiedFlag(c.bModified);
        if (c.bHold)
            f.view.OnLButtonDown(0, f.PointAt(0, f.Cell(f.LoneCard(0)->GetDenIndex(), f.LoneCard(0)->m_nPeriod)));
        f.doc.SetModifiedFlag(c.bModified);
        const auto before = count();
        f.view.OnTimer(CTriedyView::kBackupTimer);
        EXPECT_EQ(count() - before, c.bWritten ? 1 : 0) << c.nAgo << c.bModified << c.bHold;
        EXPECT_EQ(TimerOf(f.view, CTriedyView::kBackupTimer), 900000);
        f.doc.ClearPickedLesson();
    }
    SetBackupFolder({});
    std::filesystem::remove_all(folder);
}

TEST(GridTimers, BlinkEndsAfterSixTicksOrWhenNothingIsHeld) {
    GridFixture f;
    f.view.StartBlink();
    EXPECT_EQ(TimerOf(f.view, CTriedyView::kBlinkTimer), 200);
    f.view.OnTimer(CTriedyView::kBlinkTimer);  // nothing held: stops
    EXPECT_EQ(TimerOf(f.view, CTriedyView::kBlinkTimer), 0);
    CKarta* pKarta = f.LoneCard(0);
    ASSERT_NE(pKarta, nullptr);
    f.view.OnLButtonDown(0, f.PointAt(0, f.Cell(pKarta->GetDenIndex(), pKarta->m_nPeriod)));
    f.view.StartBlink();
    for (int i = 0; i < 5; ++i) {
        f.view.OnTimer(CTriedyView::kBlinkTimer);
        EXPECT_EQ(TimerOf(f.view, CTriedyView::kBlinkTimer), 200) << i;
    }
    f.view.OnTimer(CTriedyView::kBlinkTimer);
    EXPECT_EQ(TimerOf(f.view, CTriedyView::kBlinkTimer), 0);
    // Moving the mouse during a long blink ends it at the next tick.
    f.view.StartBlink();
    for (int i = 0; i < 3; ++i) f.view.OnTimer(CTriedyView::kBlinkTimer);
    f.view.OnMouseMove(0, CPoint(1, 1));
    f.view.OnTimer(CTriedyView::kBlinkTimer);
    EXPECT_EQ(TimerOf(f.view, CTriedyView::kBlinkTimer), 0);
}

TEST(GridPaint, HeldCardsColourThePeriodHeaders) {
    GridFixture f;
    CKarta* pKarta = f.LoneCard(0);
    ASSERT_NE(pKarta, nullptr);
    const int nDay = pKarta->GetDenIndex();
    const int nPeriod = pKarta->m_nPeriod;
    f.view.OnLButtonDown(0, f.PointAt(0, f.Cell(nDay, nPeriod)));
    ASSERT_FALSE(f.doc.m_PickedHodina.IsEmpty());
    CRecordingDC dc(CSize(900, 400));
    f.view.OnDraw(dc);
    const auto headerFill = [&](const CVPolicko* pCell) {
        int x0 = 0;
        int x1 = 0;
        f.view.GetCellSpan(pCell, x0, x1);
        for (const DrawEntry* e : dc.GetEntries(DrawKind::FillSolidRect))
            if (e->rect == CRect(x0 + 1, 15, x1, 26)) return e->colour;
        return static_cast<COLORREF>(0xFFFFFFFF);
    };
    // Every column is coloured by the view definition's hint for the held card.
    for (int i = 0; i < f.view.m_design.GetCount(); ++i) {
        const CVPolicko* pCell = f.view.m_design.GetCell(i);
        const int nState = f.view.GetPohlad()->GetSlotState(f.doc.m_PickedHodina, pCell->m_nTerm, pCell->m_nWeek,
                                                            pCell->m_nDay, pCell->m_nPeriod, f.view.m_nLessonFlags);
        const COLORREF expected = nState == 2     ? 0x02FF4444
                                  : nState == 4   ? RGB(0, 255, 0)
                                  : nState == 100 ? RGB(255, 0, 0)
                                                  : RGB(255, 255, 255);
        EXPECT_EQ(headerFill(pCell), expected) << "column " << i << " state " << nState;
    }
    // The card's own slot is free again.
    EXPECT_EQ(headerFill(f.Cell(nDay, nPeriod)), RGB(0, 255, 0));
}

TEST(GridLayout, PeriodRangeOfTheViewDefinition) {
    GridFixture f;
    CPohlad* pPohlad = f.view.GetPohlad();
    ASSERT_TRUE(f.Rok().IsZeroPeriodOff());
    // A stored first period of 0 shows the periods from 1 and is stored back as -1.
    pPohlad->m_nFirstPeriod = 0;
    pPohlad->m_nLastPeriod = 40;  // out of range: the year's last
    f.view.RebuildRows(true);
    EXPECT_EQ(pPohlad->m_nFirstPeriod, -1);
    EXPECT_EQ(pPohlad->m_nLastPeriod, -1);
    EXPECT_EQ(f.view.m_design.GetCell(0)->m_nPeriod, 1);
    EXPECT_EQ(f.view.m_design.GetCount(), f.Rok().GetDenCount() * (f.Rok().GetPeriodCount() - 1));

    // One period per day: one day band per day, the last day's included.
    pPohlad->m_nFirstPeriod = 3;
    pPohlad->m_nLastPeriod = 3;
    f.view.RebuildRows(true);
    ASSERT_EQ(f.view.m_design.GetCount(), f.Rok().GetDenCount());
    CRecordingDC dc(CSize(900, 400));
    f.view.OnDraw(dc);
    for (int d = 0; d < f.Rok().GetDenCount(); ++d) {
        const std::string caption = f.view.m_design.GetCell(d)->GetCaption();
        const auto n = std::count_if(dc.GetEntries().begin(), dc.GetEntries().end(), [&](const DrawEntry& e) {
            return e.kind == DrawKind::DrawText && e.text == caption && e.rect.bottom <= 14;
        });
        EXPECT_EQ(n, 1) << caption;
    }
}

TEST(GridPaint, RowTitlesCountUnplacedCardsAndOpenRequests) {
    SSchoolSize size;
    size.nClasses = 2;
    size.nTeachers = 6;
    size.nRooms = 4;
    size.nLessons = 20;
    size.nStudents = 40;
    size.nSeed = 3;
    size.nPlacedPercent = 70;
    CPuxDoc doc;
    doc.AdoptRok(GenerateSchool(size, &doc));
    CTriedyView view;
    view.Create(nullptr, CRect(0, 0, 900, 400), 1000);
    view.OnInitialUpdate(&doc);
    ASSERT_GT(view.m_nRowHeight, 15);
    auto* pRow = static_cast<CVRiadok*>(view.m_rows.GetAt(0));
    // Independent counts over the year's lists.
    int nUnplaced = 0;
    for (CKarta* pKarta : doc.m_pRok->m_lstKarty)
        if (!pKarta->IsPlaced() && pKarta->m_pHodina && pRow->m_pTrieda->IsInLesson(pKarta->m_pHodina, 1)) ++nUnplaced;
    int nOpen = 0;
    for (CZiakPredmet* pRequest : doc.m_pRok->m_lstZiakPredmety)
        if (pRequest->m_pZiak && pRequest->m_pZiak->m_pTrieda == pRow->m_pTrieda && !pRequest->IsFulfilled(false))
            ++nOpen;
    CRecordingDC dc(CSize(900, 400));
    view.OnDraw(dc);
    const auto shownIn = [&](int n, unsigned nVertical) {
        return std::any_of(dc.GetEntries().begin(), dc.GetEntries().end(), [&](const DrawEntry& e) {
            return e.kind == DrawKind::DrawText && e.text == std::to_string(n) &&
                   (e.nFormat & (DT_BOTTOM | DT_TOP)) == nVertical && e.rect.right == view.m_nTitleWidth - 1 &&
                   e.rect.top == view.GetRowTop(0) + 1;
        });
    };
    if (nUnplaced > 0) {
        EXPECT_TRUE(shownIn(nUnplaced, DT_BOTTOM)) << nUnplaced;
    }
    if (nOpen > 0) {
        EXPECT_TRUE(shownIn(nOpen, DT_TOP)) << nOpen;
    }
    EXPECT_GT(nUnplaced + nOpen, 0) << "the fixture shows at least one count";
    view.Detach();
}

TEST(GridLayout, StructureChangeRebuildsRowsOfRemovedRecords) {
    GridFixture f(4, 16);
    ASSERT_EQ(f.view.m_rows.GetCount(), 4);
    CTrieda* pGone = f.Rok().m_lstTriedy.GetAt(3);
    f.Rok().m_lstTriedy.RemoveFast(pGone);  // the list no longer names it; the record itself stays alive here
    f.doc.UpdateAllViews(122);
    EXPECT_EQ(f.view.m_rows.GetCount(), 3);
    EXPECT_EQ(f.view.FindRowByObject(pGone), nullptr);
    f.Rok().m_lstTriedy.Add(pGone);
    f.doc.UpdateAllViews(0);
    EXPECT_EQ(f.view.m_rows.GetCount(), 4);
}

TEST(GridPaint, LunchMarkOnlyWhereTheClassIsNotOff) {
    GridFixture f(2, 6);
    CTrieda* pTrieda = f.Row(0)->m_pTrieda;
    pTrieda->m_bLunch = 1;
    pTrieda->m_nLunchPeriodFrom = 5;
    pTrieda->m_nLunchPeriodTo = 6;
    // Free the lunch window on day 0, and make period 6 time off.
    for (int p : {5, 6}) {
        CFastObList at;
        pTrieda->CollectKartaAtSlot(at, -1, -1, 0, p, 0);
        for (CObject* c : at) UnplaceKarta(static_cast<CKarta*>(c));
    }
    pTrieda->m_pVolno->AccessCellsAt(-1, -1, 0, 6, nullptr, CVolno::OpSet(0));
    CRecordingDC dc(CSize(900, 400));
    f.view.OnDraw(dc);
    const int top = f.view.GetRowTop(0) + 1;
    const int cy = top + static_cast<int>(0.5 * (f.view.m_nRowHeight - 1));
    const auto markAt = [&](int nPeriod, COLORREF colour) {
        int x0 = 0;
        int x1 = 0;
        f.view.GetCellSpan(f.Cell(0, nPeriod), x0, x1);
        const int cx = (x0 + x1) / 2;
        return std::count_if(dc.GetEntries().begin(), dc.GetEntries().end(), [&](const DrawEntry& e) {
            return e.kind == DrawKind::Line && e.colour == colour && e.from.x >= cx - 5 && e.from.x <= cx + 5 &&
                   e.from.y >= cy - 5 && e.from.y <= cy + 5;
        });
    };
    EXPECT_GT(markAt(5, RGB(0x80, 0x80, 0x80)), 0) << "lunch mark";
    EXPECT_EQ(markAt(5, RGB(0x28, 0x28, 0x28)), 0);
    EXPECT_EQ(markAt(6, RGB(0x80, 0x80, 0x80)), 0) << "off and in the lunch window: only the cross";
    EXPECT_EQ(markAt(6, RGB(0x28, 0x28, 0x28)), 2);
}

TEST(GridInteraction, LessonGridKeysAndShiftClicksGrowAndShrinkTheSelection) {
    GridFixture f(5, 20);
    f.view.GetPohlad()->m_nType = PohladLessonGrid;
    f.view.RebuildRows(true);
    CVPolicko* pColumn = f.view.m_design.GetCell(1);
    const auto selectedRows = [&] {
        std::vector<int> rows;
        for (const auto& [pRow, pCell] : f.view.m_selectedCells) {
            EXPECT_EQ(pCell, pColumn);
            rows.push_back(f.view.m_rows.Find(pRow));
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    f.view.OnLButtonDown(0, f.PointAt(1, pColumn));
    f.view.OnKeyDown(VK_DOWN, 1, MK_SHIFT);
    f.view.OnKeyDown(VK_DOWN, 1, MK_SHIFT);
    EXPECT_EQ(selectedRows(), (std::vector<int>{1, 2, 3}));
    f.view.OnKeyDown(VK_UP, 1, MK_SHIFT);  // over a selected cell: the anchor goes
    EXPECT_EQ(selectedRows(), (std::vector<int>{1, 2}));
    f.view.OnKeyDown(VK_DOWN, 1, 0);  // a plain move selects the target alone
    EXPECT_EQ(selectedRows(), (std::vector<int>{3}));
    // Shift+click in the anchor's column takes every row between.
    f.view.OnLButtonDown(MK_SHIFT, f.PointAt(0, pColumn));
    EXPECT_EQ(selectedRows(), (std::vector<int>{0, 1, 2, 3}));
}

TEST(GridInteraction, ADutyBoxOffersLockingAndTheDutyGenerator) {
    GridFixture f;
    f.view.GetPohlad()->m_nType = PohladRooms;
    f.view.RebuildRows(true);
    CUcebna* pUcebna = f.Row(0)->m_pUcebna;
    ASSERT_NE(pUcebna, nullptr);
    const int nPeriod = f.Rok().GetFirstPeriod() + 2;
    f.Rok().SetDozorCount(pUcebna, -1, -1, 0, nPeriod, false, 1);
    CDozor* pDozor = f.Rok().FindOrAddDozor(pUcebna, -1, -1, 0, nPeriod, false);
    ASSERT_NE(pDozor, nullptr);
    pDozor->m_bLocked = false;
    CRok* pRan = nullptr;
    f.view.m_fnDozorGenerator = [&](CRok& rok) {
        pRan = &rok;
        return 1;  // OK
    };
    // The middle of the duty's box: the middle of its period, the middle of the row.
    const CPoint point = f.PointAt(0, f.Cell(0, nPeriod));
    ASSERT_EQ(f.Row(0)->DozorAt(f.view, point), pDozor);
    EXPECT_EQ(f.Row(0)->DozorAt(f.view, CPoint(point.x, f.view.GetRowTop(0) + 1)), nullptr) << "above the band";

    QueueMenuChoiceText(TranslateText("#1618"));
    f.view.OnRButtonDown(0, point);
    EXPECT_TRUE(pDozor->m_bLocked);
    EXPECT_TRUE(f.doc.IsModified());
    // A locked duty offers unlocking, and no generator.
    QueueMenuChoiceText(TranslateText("#1619"));
    f.view.OnRButtonDown(0, point);
    EXPECT_FALSE(pDozor->m_bLocked);
    EXPECT_EQ(pRan, nullptr);

    QueueMenuChoiceText(TranslateText("#1090"));
    f.view.OnRButtonDown(0, point);
    EXPECT_EQ(pRan, f.doc.m_pRok);
}

TEST(GridRightToLeft, PaintsAndHitsMirroredWithinTheGridWidth) {
    GridFixture f;
    const std::string title = f.Row(0)->GetTitle();
    const auto titleRect = [&](CRecordingDC& dc) {
        for (const DrawEntry* p : dc.GetEntries(DrawKind::DrawText))
            if (p->text == title) return p->rect;
        return CRect();
    };
    CRecordingDC ltr(CSize(900, 400));
    f.view.OnPaint(ltr);
    const CRect left = titleRect(ltr);
    ASSERT_FALSE(left.IsRectEmpty());
    EXPECT_LT(left.left, f.view.m_nTitleWidth);

    f.view.SetRightToLeft(true);
    const int nRight = f.view.GetGridClientRect().right;
    CRecordingDC rtl(CSize(900, 400));
    f.view.OnPaint(rtl);
    const CRect mirrored = titleRect(rtl);
    EXPECT_EQ(mirrored.left, nRight - left.right);
    EXPECT_EQ(mirrored.right, nRight - left.left);
    EXPECT_EQ(mirrored.top, left.top);
    // The title's alignment turns: right becomes left, left becomes right.
    unsigned nLtrFormat = 0;
    for (const DrawEntry* p : ltr.GetEntries(DrawKind::DrawText))
        if (p->text == title) nLtrFormat = p->nFormat;
    for (const DrawEntry* p : rtl.GetEntries(DrawKind::DrawText))
        if (p->text == title && !(nLtrFormat & DT_CENTER)) {
            EXPECT_NE((p->nFormat & DT_RIGHT) != 0, (nLtrFormat & DT_RIGHT) != 0);
        }

    // A click at a card's mirrored place picks that card; repainted parts are mirrored too.
    CKarta* pKarta = f.LoneCard(0);
    ASSERT_NE(pKarta, nullptr);
    CPoint point = f.PointAt(0, f.Cell(pKarta->GetDenIndex(), pKarta->m_nPeriod));
    EXPECT_EQ(f.view.MirrorX(f.view.MirrorX(point.x)), point.x);
    f.view.ValidateAll();
    f.view.InvalidateRect(CRect(0, 0, 10, 10));
    ASSERT_EQ(f.view.GetInvalidRects().size(), 1u);
    EXPECT_EQ(f.view.GetInvalidRects()[0], CRect(nRight - 10, 0, nRight, 10));
    point.x = nRight - 1 - point.x;
    f.view.OnLButtonDown(0, point);
    EXPECT_FALSE(pKarta->IsPlaced());
    EXPECT_TRUE(f.doc.m_PickedHodina.m_lstKarta.Contains(pKarta));
}

TEST(GridLessonGrid, WorkloadLineCountsTeachersContractsAndLessonsWithoutTeacher) {
    GridFixture f(2, 6);
    CRok& rok = f.Rok();
    for (CUcitel* p : rok.m_lstUcitelia) p->m_dContract = kUnsetDecimal;
    // Plain counts: each lesson's periods a week, once per teacher.
    const auto count = [&](bool bTeachers) {
        double d = 0.0;
        for (CHodina* p : rok.m_lstHodiny)
            if ((p->m_lstUcitelia.GetCount() > 0) == bTeachers)
                d += p->m_nCount * p->GetPeriodsPerCard() * std::max(1, p->m_lstUcitelia.GetCount());
        return static_cast<int>(d);
    };
    // Every lesson with its teacher: no contract, no lesson without a teacher.
    for (CHodina* p : rok.m_lstHodiny)
        if (p->m_lstUcitelia.IsEmpty()) p->m_lstUcitelia.AddTail(rok.m_lstUcitelia.GetAt(0));
    EXPECT_EQ(GetWorkloadStatusText(rok), "Contract: " + std::to_string(count(true)));

    // A second teacher counts the lesson twice; a lesson loses its teacher; two contracts.
    CHodina* pShared = rok.m_lstHodiny.GetAt(0);
    CHodina* pAlone = rok.m_lstHodiny.GetAt(1);
    pShared->m_lstUcitelia.RemoveAll();
    pShared->m_lstUcitelia.AddTail(rok.m_lstUcitelia.GetAt(0));
    pShared->m_lstUcitelia.AddTail(rok.m_lstUcitelia.GetAt(1));
    pAlone->m_lstUcitelia.RemoveAll();
    rok.m_lstUcitelia.GetAt(0)->m_dContract = 20.5;
    rok.m_lstUcitelia.GetAt(1)->m_dContract = 0.0;  // not a positive contract
    rok.m_lstUcitelia.GetAt(2)->m_dContract = 4.25;
    EXPECT_EQ(GetWorkloadStatusText(rok),
              "Contract: " + std::to_string(count(true)) + "/24.75, Without teacher: " + std::to_string(count(false)));
}
