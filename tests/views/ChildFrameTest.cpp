// The document window: the heights of its two rows, and the view switcher's tabs as they
// are laid out, painted (through the recording context) and clicked.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/CPositionsRecord.h"
#include "document/CPuxDoc.h"
#include "model/CRok.h"
#include "platform/CRecordingDC.h"
#include "records/CPohlad.h"
#include "records/CUcebna.h"
#include "ui/DialogServices.h"
#include "views/CChildFrame.h"

namespace {

/// A document window of the size, made as the main window makes it.
struct FrameFixture {
    CPuxDoc doc;
    CChildFrame frame;
    FrameFixture(int nFontSize, CSize size) : frame(doc, nFontSize) {
        frame.CreateFrame(nullptr, CRect(CPoint(0, 0), size));
    }
    int UpperHeight() { return frame.GetSplitter().GetPane(0)->GetWindowRect().Height(); }
    int LowerHeight() { return frame.GetSplitter().GetPane(1)->GetWindowRect().Height(); }
};

/// The tabs' names, starts and ends as laid out on a recording context.
std::vector<CPohladSwitcherView::STab> LaidOutTabs(CPohladSwitcherView& switcher) {
    CRecordingDC dc;
    switcher.LayoutTabs(dc);
    return switcher.GetTabs();
}

/// The width the recording context measures for a name in the 13-px font.
int NameWidth(const std::string& name) {
    return static_cast<int>(name.size()) * CRecordingDC::CharWidth(CPohladSwitcherView::kFontHeight);
}

}  // namespace

TEST(ChildFrame, LowerRowFollowsTheFontSizeAndKeepsItsHeight) {
    const std::pair<int, int> cases[] = {{12, 120}, {14, 120}, {15, 150}, {17, 150}, {18, 200}, {20, 200}, {21, 250}};
    for (const auto& [nFont, nLower] : cases) {
        SCOPED_TRACE(nFont);
        EXPECT_EQ(CChildFrame::GetLowerRowHeight(nFont), nLower);
        FrameFixture f(nFont, CSize(900, 700));
        EXPECT_EQ(f.LowerHeight(), nLower);
        EXPECT_EQ(f.UpperHeight(), 700 - nLower - CSplitterWnd::kBarHeight);
        // Resizing keeps the card pane; the upper row takes the change.
        f.frame.MoveWindow(CRect(0, 0, 1000, 900));
        EXPECT_EQ(f.LowerHeight(), nLower);
        EXPECT_EQ(f.UpperHeight(), 900 - nLower - CSplitterWnd::kBarHeight);
        f.frame.MoveWindow(CRect(0, 0, 1000, 500));
        EXPECT_EQ(f.LowerHeight(), nLower);
        EXPECT_EQ(f.frame.GetSplitter().GetPane(1)->GetWindowRect().bottom, 500);
    }
}

TEST(ChildFrame, TooLowAWindowLeavesTheRowsAsTheSplitterPutsThem) {
    FrameFixture f(21, CSize(900, 700));
    // 260 leaves the upper row 4 px: the heights set before stay, the splitter fits them in.
    // The upper row keeps all it can, the card pane its minimum.
    f.frame.MoveWindow(CRect(0, 0, 900, 260));
    EXPECT_EQ(f.LowerHeight(), CChildFrame::kMinRowHeight);
    EXPECT_EQ(f.UpperHeight(), 260 - CChildFrame::kMinRowHeight - CSplitterWnd::kBarHeight);
    // From then on the card pane keeps the height it has.
    f.frame.MoveWindow(CRect(0, 0, 900, 800));
    EXPECT_EQ(f.LowerHeight(), CChildFrame::kMinRowHeight);
    EXPECT_EQ(f.UpperHeight(), 800 - CChildFrame::kMinRowHeight - CSplitterWnd::kBarHeight);
}

TEST(ChildFrame, SwitcherHostsTheGridRightOfTheStrip) {
    FrameFixture f(15, CSize(900, 700));
    CPohladSwitcherView* pSwitcher = f.frame.GetSwitcher();
    ASSERT_NE(pSwitcher, nullptr);
    CViewWindow* pGrid = pSwitcher->GetDlgItem(CPohladSwitcherView::kGridId);
    ASSERT_NE(pGrid, nullptr);
    EXPECT_EQ(pGrid->GetWindowRect(), CRect(17, 0, 900, f.UpperHeight()));
    f.frame.MoveWindow(CRect(0, 0, 1200, 800));
    EXPECT_EQ(pGrid->GetWindowRect(), CRect(17, 0, 1200, f.UpperHeight()));
}

TEST(ViewSwitcher, TabsStartAtTenWithTenPixelGaps) {
    FrameFixture f(15, CSize(900, 700));
    CRok& rok = *f.doc.m_pRok;
    const std::vector<CPohladSwitcherView::STab> tabs = LaidOutTabs(*f.frame.GetSwitcher());
    // A new year has no rooms and no students: those views get no tab, and the master view
    // shows only in special mode 1.
    std::vector<int> types;
    for (const auto& tab : tabs) types.push_back(tab.pPohlad->m_nType);
    EXPECT_EQ(types, std::vector<int>({0, 3, 7, 6, 5}));
    int y = 10;
    for (const auto& tab : tabs) {
        EXPECT_EQ(tab.nStart, y + 5) << tab.pPohlad->m_strName;
        EXPECT_EQ(tab.nEnd, tab.nStart + NameWidth(tab.pPohlad->m_strName));
        y = tab.nEnd + 5;
    }

    // A room makes the rooms view available: its tab comes in after the teachers.
    auto* pRoom = new CUcebna;
    rok.AddUcebna(pRoom);
    types.clear();
    for (const auto& tab : LaidOutTabs(*f.frame.GetSwitcher())) types.push_back(tab.pPohlad->m_nType);
    EXPECT_EQ(types, std::vector<int>({0, 3, 4, 7, 6, 5}));
}

TEST(ViewSwitcher, AtMostTwentyTabs) {
    FrameFixture f(15, CSize(900, 700));
    for (int i = 0; i < 30; ++i) {
        auto* p = new CPohlad(PohladCustom);
        p->m_strName = "V" + std::to_string(i);
        f.doc.m_pRok->AddPohlad(p);
    }
    EXPECT_EQ(LaidOutTabs(*f.frame.GetSwitcher()).size(), 20u);
}

TEST(ViewSwitcher, ClickOnATabMakesItCurrentAndAGapChangesNothing) {
    FrameFixture f(15, CSize(900, 700));
    CPohladSwitcherView& switcher = *f.frame.GetSwitcher();
    CRok& rok = *f.doc.m_pRok;
    const auto tabs = LaidOutTabs(switcher);
    ASSERT_GE(tabs.size(), 3u);
    CPohlad* const pFirst = rok.GetCurrentPohlad();
    ASSERT_EQ(pFirst, tabs[0].pPohlad);

    struct Click {
        const char* what;
        CPoint at;
        CPohlad* pExpected;
    };
    const Click clicks[] = {
        {"in the gap after the first tab", CPoint(5, tabs[0].nEnd + 5), pFirst},
        {"right of the strip", CPoint(CPohladSwitcherView::kStripWidth, tabs[1].nStart + 2), pFirst},
        {"above the first tab", CPoint(5, 3), pFirst},
        {"on the second tab's first pixel", CPoint(3, tabs[1].nStart), tabs[1].pPohlad},
        {"on the third tab's last pixel", CPoint(15, tabs[2].nEnd), tabs[2].pPohlad},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.what);
        const int nBefore = switcher.GetInvalidateCount();
        CPohlad* pBefore = rok.GetCurrentPohlad();
        switcher.OnLButtonUp(0, c.at);
        EXPECT_EQ(rok.GetCurrentPohlad(), c.pExpected);
        // A change reaches the switcher as hint 12, which repaints it.
        EXPECT_EQ(switcher.GetInvalidateCount() > nBefore, c.pExpected != pBefore);
    }

    // A tab whose view definition has left the list is not followed.
    CPohlad* pCurrent = rok.GetCurrentPohlad();
    const auto stale = LaidOutTabs(switcher);
    CPohlad* pGone = stale.back().pPohlad;
    ASSERT_NE(pGone, pCurrent);
    ASSERT_TRUE(rok.m_lstPohlady.Remove(pGone));
    switcher.OnLButtonUp(0, CPoint(5, stale.back().nStart + 1));
    EXPECT_EQ(rok.GetCurrentPohlad(), pCurrent);
    delete pGone;
}

TEST(ViewSwitcher, AShortStripNarrowsTheGapsThenScrollsWithEveryNameWhole) {
    // Five tabs, 61 characters of 8 px: 488 px of names.
    const std::vector<std::string> names = {"Classes", "Teachers", "Subjects", "Supervision duties",
                                            "Unfulfilled requests"};
    struct Case {
        const char* what;
        int nStrip;  ///< the strip's height
        int nGap;    ///< the gap either side of a name
        bool bScrolls;
    };
    const Case cases[] = {
        {"room for the usual spacing", 600, 5, false},
        {"narrower gaps", 540, 4, false},
        {"the narrowest gaps just fit", 488 + 9 + 24 + CPohladSwitcherView::kTailSpace, 3, false},
        {"one pixel less scrolls", 488 + 9 + 24 + CPohladSwitcherView::kTailSpace - 1, 3, true},
        {"a short strip scrolls", 400, 3, true},
        {"shorter than the longest name", 130, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameFixture f(15, CSize(900, c.nStrip + 150 + CSplitterWnd::kBarHeight));
        CPohladSwitcherView& switcher = *f.frame.GetSwitcher();
        ASSERT_EQ(switcher.GetClientRect().Height(), c.nStrip);
        auto tabs = LaidOutTabs(switcher);
        ASSERT_EQ(tabs.size(), names.size());
        for (std::size_t i = 0; i < tabs.size(); ++i) tabs[i].pPohlad->m_strName = names[i];
        tabs = LaidOutTabs(switcher);
        EXPECT_EQ(switcher.IsScrolling(), c.bScrolls);
        const int nBottom = switcher.GetTabsBottom();
        EXPECT_EQ(nBottom, c.nStrip - (c.bScrolls ? 2 * CPohladSwitcherView::kScrollButtonHeight : 0));
        // The first tab current: the tabs at their places, every name whole.
        EXPECT_EQ(switcher.GetScroll(), 0);
        int nPrevEnd = 2 * c.nGap - c.nGap;
        for (std::size_t i = 0; i < tabs.size(); ++i) {
            SCOPED_TRACE(names[i]);
            EXPECT_EQ(tabs[i].strName, names[i]);
            EXPECT_EQ(tabs[i].nStart, nPrevEnd + 2 * c.nGap) << "gaps of " << c.nGap;
            EXPECT_EQ(tabs[i].nEnd - tabs[i].nStart, NameWidth(names[i]));
            nPrevEnd = tabs[i].nEnd;
        }
        if (!c.bScrolls) {
            EXPECT_LE(tabs.back().nEnd, c.nStrip - CPohladSwitcherView::kTailSpace) << "the last name in the strip";
            EXPECT_EQ(switcher.GetMaxScroll(), 0);
            continue;
        }
        // The strip scrolls by whole tabs: scrolled to the end, the first tab in view is the
        // first from which the last name fits whole above the buttons.
        const auto offset = [&](std::size_t k) { return tabs[k].nStart - tabs.front().nStart; };
        const auto lastFitsFrom = [&](std::size_t k) {
            return tabs.back().nEnd - offset(k) + CPohladSwitcherView::kTailSpace <= nBottom;
        };
        std::size_t nLastFirst = tabs.size() - 1;
        while (nLastFirst > 0 && lastFitsFrom(nLastFirst - 1)) --nLastFirst;
        EXPECT_EQ(switcher.GetMaxScroll(), offset(nLastFirst));
        // The lower button scrolls on by a tab, the upper one back; neither beyond the ends.
        const CPoint upper(8, nBottom + CPohladSwitcherView::kScrollButtonHeight / 2);
        const CPoint lower(8, nBottom + CPohladSwitcherView::kScrollButtonHeight * 3 / 2);
        CPohlad* const pFirst = f.doc.m_pRok->GetCurrentPohlad();
        switcher.OnLButtonUp(0, lower);
        EXPECT_EQ(switcher.GetScroll(), offset(1));
        EXPECT_EQ(switcher.GetTabs()[1].nStart, tabs.front().nStart) << "the second tab at the first one's place";
        EXPECT_EQ(f.doc.m_pRok->GetCurrentPohlad(), pFirst) << "a button chooses no view";
        switcher.OnLButtonUp(0, upper);
        switcher.OnLButtonUp(0, upper);
        EXPECT_EQ(switcher.GetScroll(), 0);
        // The wheel: a notch towards the user shows later tabs.
        switcher.OnMouseWheel(0, -60, CPoint(8, 50));
        EXPECT_EQ(switcher.GetScroll(), 0) << "half a notch";
        switcher.OnMouseWheel(0, -60, CPoint(8, 50));
        EXPECT_EQ(switcher.GetScroll(), offset(1));
        switcher.OnMouseWheel(0, -120 * 100, CPoint(8, 50));
        EXPECT_EQ(switcher.GetScroll(), switcher.GetMaxScroll());
        switcher.OnMouseWheel(0, 120 * 100, CPoint(8, 50));
        EXPECT_EQ(switcher.GetScroll(), 0);
        // Each tab, scrolled into sight with the lower button (a name longer than the strip as
        // the first tab in view), is what a click on its shown middle chooses; choosing a tab
        // in view does not move the tabs.
        const auto inView = [&](const CPohladSwitcherView::STab& tab) {
            return tab.nStart >= 0 && tab.nEnd + CPohladSwitcherView::kTailSpace <= nBottom;
        };
        for (std::size_t i = 0; i < tabs.size(); ++i) {
            SCOPED_TRACE(names[i]);
            for (int n = 0; n < 40 && !switcher.IsTabShown(switcher.GetTabs()[i]); ++n)
                switcher.OnLButtonUp(0, lower);
            ASSERT_TRUE(switcher.IsTabShown(switcher.GetTabs()[i]));
            const auto tab = switcher.GetTabs()[i];
            const int nScroll = switcher.GetScroll();
            switcher.OnLButtonUp(0, CPoint(5, (std::max(tab.nStart, 0) + std::min(tab.nEnd, nBottom - 1)) / 2));
            EXPECT_EQ(f.doc.m_pRok->GetCurrentPohlad(), tab.pPohlad);
            LaidOutTabs(switcher);
            if (inView(tab)) {
                EXPECT_EQ(switcher.GetScroll(), nScroll);
            }
        }
        // A choice made elsewhere brings the current tab whole into view (as far as it fits),
        // the first one back to its place.
        for (std::size_t i = tabs.size(); i-- > 0;) {
            SCOPED_TRACE(names[i]);
            f.doc.SetActivePohlad(tabs[i].pPohlad);
            const auto shown = LaidOutTabs(switcher);
            if (NameWidth(names[i]) + 2 * CPohladSwitcherView::kTailSpace <= nBottom) {
                EXPECT_TRUE(inView(shown[i]));
            }
        }
        EXPECT_EQ(switcher.GetScroll(), 0);
        // A click below the tabs' area on a tab scrolled under the buttons chooses nothing.
        f.doc.SetActivePohlad(pFirst);
        LaidOutTabs(switcher);
        ASSERT_GT(switcher.GetTabs().back().nEnd, nBottom);
        EXPECT_EQ(switcher.HitTab(nBottom), nullptr);
        // Painted, at every scroll: only whole names (a name cut at the buttons read
        // "nfulfilled requests"), clipped to the tabs' area; the buttons below it.
        CRecordingDC dc;
        for (std::size_t k = 0; k <= nLastFirst; ++k) {
            SCOPED_TRACE("scrolled by " + std::to_string(k) + " tabs");
            CRecordingDC each;
            switcher.OnPaint(each);
            const auto texts = each.GetEntries(DrawKind::TextOut);
            EXPECT_FALSE(texts.empty());
            for (const DrawEntry* e : texts) {
                EXPECT_NE(std::find(names.begin(), names.end(), e->text), names.end()) << e->text;
                EXPECT_LE(e->clip.bottom, nBottom) << e->text;
                if (NameWidth(e->text) + 2 * CPohladSwitcherView::kTailSpace <= nBottom) {
                    EXPECT_GE(e->rect.top, 0) << e->text;
                    EXPECT_LE(e->rect.bottom + CPohladSwitcherView::kTailSpace, nBottom) << e->text;
                }
            }
            switcher.ScrollTabs(1);
        }
        switcher.ScrollTabs(-100);
        switcher.OnPaint(dc);
        int nButtons = 0;
        for (const DrawEntry* e : dc.GetEntries(DrawKind::Polygon))
            if (!e->points.empty() && e->points.front().y >= nBottom) ++nButtons;
        EXPECT_EQ(nButtons, 4) << "two buttons, each with its arrow";
    }
}

TEST(ViewSwitcher, PaintsTheCurrentTabLastInWhite) {
    FrameFixture f(15, CSize(900, 400));
    CPohladSwitcherView& switcher = *f.frame.GetSwitcher();
    CRok& rok = *f.doc.m_pRok;
    rok.SetCurrentPohlad(rok.FindPohladByType(PohladSubjects));
    CRecordingDC dc;
    switcher.OnPaint(dc);

    const auto fills = dc.GetEntries(DrawKind::FillSolidRect);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.front()->rect, switcher.GetClientRect());
    EXPECT_EQ(fills.front()->colour, CPohladSwitcherView::kBackColour);

    const auto tabs = switcher.GetTabs();
    const auto polygons = dc.GetEntries(DrawKind::Polygon);
    const auto texts = dc.GetEntries(DrawKind::TextOut);
    ASSERT_EQ(polygons.size(), tabs.size());
    ASSERT_EQ(texts.size(), tabs.size());
    // Tabs in order, the current one (subjects) moved to the end.
    std::vector<std::string> drawn;
    for (const DrawEntry* p : texts) drawn.push_back(p->text);
    std::vector<std::string> expected;
    for (const auto& tab : tabs)
        if (tab.pPohlad->m_nType != PohladSubjects) expected.push_back(tab.pPohlad->m_strName);
    expected.push_back(rok.GetCurrentPohlad()->m_strName);
    EXPECT_EQ(drawn, expected);

    for (std::size_t i = 0; i < polygons.size(); ++i) {
        const bool bCurrent = i + 1 == polygons.size();
        EXPECT_EQ(polygons[i]->colour, bCurrent ? RGB(255, 255, 255) : CPohladSwitcherView::kTabColour);
        EXPECT_EQ(polygons[i]->pen.crColour, RGB(0, 0, 0));
        EXPECT_EQ(texts[i]->font.nEscapement, 900);
        EXPECT_EQ(texts[i]->font.nHeight, 13);
        EXPECT_EQ(texts[i]->nBkMode, TRANSPARENT);
    }
    const auto& current = tabs[2];  // classes, teachers, subjects
    ASSERT_EQ(current.pPohlad->m_nType, PohladSubjects);
    EXPECT_EQ(polygons.back()->points, std::vector<CPoint>({CPoint(16, current.nStart - 8), CPoint(0, current.nStart),
                                                            CPoint(0, current.nEnd), CPoint(16, current.nEnd + 8)}));
    EXPECT_EQ(texts.back()->rect.left, 1);
    EXPECT_EQ(texts.back()->rect.bottom, current.nEnd);
    EXPECT_EQ(texts.back()->rect.top, current.nStart);

    const auto lines = dc.GetEntries(DrawKind::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->from, CPoint(16, 0));
    EXPECT_EQ(lines[0]->to, CPoint(16, 400 - 150 - CSplitterWnd::kBarHeight));
}

namespace {

/// A card pane that notes the print commands it receives.
class PrintNotingPane : public CViewWindow, public IPrintCommandPane {
public:
    void OnFilePrint() override { calls.push_back("print"); }
    void OnFilePrintDirect() override { calls.push_back("direct"); }
    void OnFilePrintPreview() override { calls.push_back("preview"); }
    std::vector<std::string> calls;
};

}  // namespace

TEST(ChildFrame, PrintCommandsGoToTheCardPane) {
    CPuxDoc bare;
    CChildFrame withoutPane(bare, 15);
    withoutPane.CreateFrame(nullptr, CRect(0, 0, 800, 600));
    const int nPreviews = GetApplicationPositions().m_nCounters[PositionsRecord::PrintPreview];
    EXPECT_FALSE(withoutPane.OnCommand(57609));  // the application prints the document's reports
    EXPECT_EQ(GetApplicationPositions().m_nCounters[PositionsRecord::PrintPreview], nPreviews);

    CPuxDoc doc;
    SChildFrameViews views;
    PrintNotingPane* pPane = nullptr;
    views.makeCardPane = [&pPane](CPuxDoc&) {
        auto p = std::make_unique<PrintNotingPane>();
        pPane = p.get();
        return p;
    };
    CChildFrame frame(doc, 15, views);
    frame.CreateFrame(nullptr, CRect(0, 0, 800, 600));
    ASSERT_NE(pPane, nullptr);
    EXPECT_TRUE(frame.OnCommand(57607));
    EXPECT_TRUE(frame.OnCommand(57608));
    EXPECT_TRUE(frame.OnCommand(57609));
    EXPECT_FALSE(frame.OnCommand(57603));
    EXPECT_EQ(pPane->calls, std::vector<std::string>({"print", "direct", "preview"}));
    EXPECT_EQ(GetApplicationPositions().m_nCounters[PositionsRecord::PrintPreview], nPreviews + 1);
    EXPECT_EQ(doc.m_Positions->m_nCounters[PositionsRecord::PrintPreview], 1);
    EXPECT_NE(GetActionTrail().find("PP/"), std::string::npos);
}
