// The planner's components, skins and backgrounds: split and margin layouts, the splitter
// bar, background placement, skin lookups and the list's sort.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/XMLNode.h"
#include "platform/CRecordingDC.h"
#include "substitutions/planner/ZComponent.h"
#include "substitutions/planner/ZList.h"
#include "substitutions/planner/ZSkin.h"

namespace {

class ZTestOwner : public IZOwner {
public:
    const CZSkin* GetSkin() const override { return nullptr; }
    void CaptureMouse(bool bCapture) override { m_bCaptured = bCapture; }
    void InvalidateArea(const CRect&) override { ++m_nInvalidated; }
    bool m_bCaptured = false;
    int m_nInvalidated = 0;
};

/// A pane with a preferred and a minimum size, counting the clicks it gets.
class ZTestPane : public CZComponent {
public:
    ZTestPane(IZOwner* pOwner, int cx, int cy, int minCx = 0, int minCy = 0) : CZComponent(pOwner) {
        SetPreferredSize(cx, cy);
        m_configuredMin = CSize(minCx, minCy);
    }
    void OnLButtonDown(unsigned, int, int) override { ++m_nClicks; }
    int m_nClicks = 0;
};

CZLayout* ZTestSplit(ZTestOwner& owner, int r1, int r2, int min1 = 0, int min2 = 0) {
    auto* p = new CZLayout(&owner);
    p->AddChild(new ZTestPane(&owner, 100, 100, min1 > 0 ? 10 : 0, min1));
    p->AddChild(new ZTestPane(&owner, 100, 100, min2 > 0 ? 10 : 0, min2));
    p->m_nRequest1 = r1;
    p->m_nRequest2 = r2;
    return p;
}

TEST(ZLayoutTest, SplitsByRequestsAndMinimums) {
    ZTestOwner owner;
    struct Case {
        int r1, r2, min1, min2, split;
    } cases[] = {
        {3, 1, 0, 0, 300},      // weights 3:1 of 400
        {3, 1, 350, 0, 350},    // the first pane's minimum pushes the split down
        {3, 1, 0, 150, 250},    // the second pane's minimum pulls it up
        {120, -1, 0, 0, 120},   // fixed first pane
        {-1, 120, 0, 0, 280},   // fixed second pane
        {3, 1, 300, 200, 300},  // minimums reach the height: the first gets its minimum
    };
    for (const Case& c : cases) {
        std::unique_ptr<CZLayout> p(ZTestSplit(owner, c.r1, c.r2, c.min1, c.min2));
        p->SetRect(CRect(0, 0, 200, 400));
        EXPECT_EQ(p->m_nSplitY, c.split) << c.r1 << "/" << c.r2 << " min " << c.min1 << "/" << c.min2;
        EXPECT_EQ(p->GetChild(0)->GetRect(), CRect(0, 0, 200, c.split));
        EXPECT_EQ(p->GetChild(1)->GetRect(), CRect(0, c.split, 200, 400));
    }
    // Both requests 0 and panes without a height: the split stays where it was.
    std::unique_ptr<CZLayout> p(new CZLayout(&owner));
    p->AddChild(new ZTestPane(&owner, 100, 0));
    p->AddChild(new ZTestPane(&owner, 100, 0));
    p->m_nSplitY = 77;
    p->SetRect(CRect(0, 0, 100, 400));
    EXPECT_EQ(p->m_nSplitY, 77);
}

TEST(ZLayoutTest, BarIsGrabbedNearItsLineAndDragKeepsProportion) {
    ZTestOwner owner;
    std::unique_ptr<CZLayout> p(ZTestSplit(owner, 3, 1));
    p->m_bNoBar = false;
    p->m_nBarWidth = 2;
    p->SetRect(CRect(0, 0, 200, 402));
    ASSERT_EQ(p->m_nSplitY, 301);
    EXPECT_EQ(p->m_bar, CRect(0, 301, 200, 303));
    // Centre line 302: grabbed from 299 up to 304, not at 298 or 305.
    for (int y : {299, 302, 304}) {
        p->OnLButtonDown(0, 50, y);
        EXPECT_TRUE(p->m_bDragging) << y;
        p->m_bDragging = false;
    }
    for (int y : {298, 305}) {
        p->OnLButtonDown(0, 50, y);
        EXPECT_FALSE(p->m_bDragging) << y;
    }
    p->OnLButtonDown(0, 50, 302);
    EXPECT_TRUE(owner.m_bCaptured);
    p->OnMouseMove(0, 50, 100);
    p->OnLButtonUp(0, 50, 100);
    EXPECT_FALSE(owner.m_bCaptured);
    EXPECT_TRUE(p->m_bUseRatio);
    p->SetRect(CRect(0, 0, 200, 804));
    EXPECT_EQ(p->m_nSplitY, 200);  // 100/402 of 804
}

TEST(ZLayoutTest, MarginsShrinkToFitTheChild) {
    ZTestOwner owner;
    CZMarginLayout m(&owner);
    m.PlaceChild(0, new ZTestPane(&owner, 390, 20));
    m.m_nLeft = m.m_nRight = m.m_nTop = m.m_nBottom = 10;
    m.SetRect(CRect(0, 0, 400, 100));
    EXPECT_EQ(m.GetChild(0)->GetRect(), CRect(5, 10, 395, 90));
    m.CalcPreferredSize();
    EXPECT_EQ(m.GetPreferredSize(), CSize(410, 40));
}

TEST(ZLayoutTest, OverlappingChildrenBothGetTheClick) {
    ZTestOwner owner;
    CZAbstractLayout l(&owner, 2);
    auto* a = new ZTestPane(&owner, 1, 1);
    auto* b = new ZTestPane(&owner, 1, 1);
    l.AddChild(a);
    l.AddChild(b);
    a->SetRect(CRect(0, 0, 50, 50));
    b->SetRect(CRect(40, 40, 90, 90));
    l.OnLButtonDown(0, 45, 45);
    l.OnLButtonDown(0, 50, 50);  // right and bottom edges lie outside
    EXPECT_EQ(a->m_nClicks, 1);
    EXPECT_EQ(b->m_nClicks, 2);
}

std::unique_ptr<CPozadie> ZTestImageBackground(int iw, int ih, int mode) {
    auto p = std::make_unique<CPozadie>();
    p->m_pImage = std::make_unique<CZBitmap>();
    p->m_pImage->SetPixels(iw, ih, std::vector<COLORREF>(static_cast<std::size_t>(iw * ih), 0x123456));
    p->m_nResizeMode = mode;
    return p;
}

TEST(ZBackgroundTest, TilesNinePartsAndAlignment) {
    auto tiled = ZTestImageBackground(10, 10, CPozadie::Tiled);
    std::vector<std::pair<int, int>> sizes;
    for (const SZBlit& b : tiled->PlanImage(CRect(0, 0, 25, 15))) sizes.emplace_back(b.dest.Width(), b.dest.Height());
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{10, 10}, {10, 10}, {5, 10}, {10, 5}, {10, 5}, {5, 5}}));

    auto nine = ZTestImageBackground(30, 30, CPozadie::NinePart);
    nine->m_x1 = 10;
    nine->m_x2 = 20;
    nine->m_y1 = 10;
    nine->m_y2 = 20;
    const auto exact = nine->PlanImage(CRect(0, 0, 30, 30));
    ASSERT_EQ(exact.size(), 9u);
    for (const SZBlit& b : exact) EXPECT_EQ(b.dest.Width(), b.sw);
    // One pixel narrower than x1 and higher than the image: the two left corners cut to 9 and
    // the left edge between them; no top edge, bottom edge or centre.
    const auto narrow = nine->PlanImage(CRect(0, 0, 9, 40));
    std::vector<CRect> dests;
    for (const SZBlit& b : narrow)
        if (b.dest.Width() > 0 && b.dest.Height() > 0) dests.push_back(b.dest);
    EXPECT_EQ(dests, (std::vector<CRect>{CRect(0, 0, 9, 10), CRect(0, 30, 9, 40), CRect(0, 10, 9, 30)}));

    auto south = ZTestImageBackground(5, 20, CPozadie::StretchWidth);
    south->m_nAlign = ParseAlignment("south");
    EXPECT_EQ(south->PlanImage(CRect(0, 100, 50, 150)).front().dest.top, 130);
    EXPECT_EQ(south->PlanImage(CRect(0, 100, 50, 110)).front().dest.top, 100);
    EXPECT_EQ(ParseAlignment("middle"), 4);
}

class ZSkinTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = std::filesystem::temp_directory_path() / ("pux_zskin_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder);
        CZSkin::SetSkinsFolderOverride(m_folder);
    }
    void TearDown() override {
        CZSkin::SetSkinsFolderOverride({});
        std::filesystem::remove_all(m_folder);
    }
    void Write(const std::string& folder, const std::string& text) {
        std::filesystem::create_directories(m_folder / folder);
        std::ofstream(m_folder / folder / "popis.xml") << text;
    }
    std::filesystem::path m_folder;
};

TEST_F(ZSkinTest, LastMatchingFolderWinsAndLookupsTakeTheFirstUsable) {
    Write("a", R"(<skin name="Blue Book"><color name="x" rgb="#010203"/></skin>)");
    Write("b", R"(<skin name="Blue Book">
        <color name="c"/><color name="c" rgb="#102030"/>
        <img name="i"/><img name="i" file="pic.bmp"/>
        <pozadie name="p" fillcolor="c" resizeable="only_width" align="south"/></skin>)");
    Write("c", "not xml at all <");
    std::filesystem::create_directories(m_folder / "empty");
    std::vector<std::string> names;
    CZSkin::ListSkinNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Blue Book", "Blue Book"}));
    CZSkin skin;
    ASSERT_TRUE(skin.Load("Blue Book"));
    EXPECT_EQ(CZSkin::FindSkinFolder("Blue Book"), "b");
    EXPECT_EQ(skin.GetColor("c"), RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(skin.GetColor("x"), 0u);
    EXPECT_EQ(skin.LoadNamedImage("i"), nullptr);
    CPozadie back(&skin, "p");
    EXPECT_TRUE(back.m_bHasFill);
    EXPECT_EQ(back.m_crFill, RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(back.m_nResizeMode, CPozadie::StretchWidth);
    EXPECT_EQ(back.m_nAlign, 7);
    // The name is recorded before reading: a second load of a missing skin reads nothing.
    CZSkin other;
    EXPECT_FALSE(other.Load("Sand"));
    EXPECT_TRUE(other.Load("Sand"));
}

TEST(ZListTest, SortsNumbersAsNumbersAndKeepsEqualRows) {
    CZList list;
    const int keys[] = {10, 9, 3, 9};
    for (int r = 0; r < 4; ++r) {
        list.SetCellText(r, 0, "row" + std::to_string(r));
        list.SetSortNumber(r, 0, keys[r]);
        list.SetCellText(r, 1, "same");
    }
    list.AddSortColumn(0, false);
    list.Sort();
    EXPECT_EQ(list.GetCellText(0, 0), "row2");
    EXPECT_EQ(list.GetCellText(1, 0), "row1");  // the two 9s keep their order
    EXPECT_EQ(list.GetCellText(2, 0), "row3");
    EXPECT_EQ(list.GetCellText(3, 0), "row0");
    list.AddSortColumn(0, false);  // the same column again: largest first
    EXPECT_EQ(list.m_sortColumns, (std::vector<CZSortColumn>{{0, 0}}));
    list.Sort();
    EXPECT_EQ(list.GetCellText(0, 0), "row0");
    // Equal keys in every sort column: nothing moves.
    list.ClearSortColumns();
    list.AddSortColumn(1, false);
    const std::string first = list.GetCellText(0, 0);
    list.Sort();
    EXPECT_EQ(list.GetCellText(0, 0), first);
    CZColumnLook look;
    look.m_nWidth = 0;
    list.AddColumn(2, "x", &look);
    EXPECT_EQ(list.Column(2).m_nWidth, 40);
    EXPECT_EQ(look.m_nOrder, 2);
}

TEST(ZListTest, HoldsAtMostAThousandRows) {
    CZList list;
    for (int r = 0; r < 1005; ++r) list.SetCellText(r, 0, "r");
    EXPECT_EQ(list.GetRowCount(), CZList::kMaxRows);
}

TEST(ZTableTest, HeadersFitTheirColumnsWholeBesideTheSortMark) {
    // The recording context measures 0.6 x 14 = 8 px a character in the header's 14-px font.
    struct Case {
        const char* header;
        int nWidth;     ///< the width the column is given
        int nExpected;  ///< the width it is painted in
    };
    const int kChar = CRecordingDC::CharWidth(14);
    const int kExtra = 2 * CZTable::kHeaderPadding + CZTable::kSortMarkReserve;
    const Case cases[] = {
        {"Period", 40, 6 * kChar + kExtra},  // too narrow for its title: widened
        {"Note", 100, 100},                  // room enough: kept
        {"P.", 12, 12},                      // an abbreviation gives way in a narrow column
        {"", 25, 25},                        // a picture column
    };
    CZList list;
    for (int c = 0; c < static_cast<int>(std::size(cases)); ++c) {
        CZColumnLook look;
        look.m_nWidth = cases[c].nWidth;
        list.AddColumn(c, cases[c].header, &look);
        list.Column(c).m_pLook = nullptr;
    }
    list.SetCellText(0, 0, "2");
    list.AddSortColumn(0, false);  // the sorted column shows its mark
    CZTable table(nullptr, list, "list");
    table.SetRect(CRect(0, 0, 600, 200));
    CRecordingDC dc;
    table.Paint(dc);
    for (int c = 0; c < static_cast<int>(std::size(cases)); ++c) {
        SCOPED_TRACE(cases[c].header);
        EXPECT_EQ(list.Column(c).m_nWidth, cases[c].nExpected);
        if (!*cases[c].header || list.Column(c).m_nWidth == 12) continue;
        const CRect cell = table.GetCellRect(0, c);
        const DrawEntry* pHeader = nullptr;
        for (const DrawEntry* e : dc.GetEntries(DrawKind::DrawText))
            if (e->text == cases[c].header && e->rect.top == 0) pHeader = e;
        ASSERT_NE(pHeader, nullptr);
        EXPECT_EQ(pHeader->rect.left, cell.left);
        EXPECT_LE(pHeader->rect.right, cell.right);
        EXPECT_LE(static_cast<int>(pHeader->text.size()) * CRecordingDC::CharWidth(pHeader->font.nHeight), pHeader->rect.Width()) << "the whole title shows";
    }
}

TEST(ZTableTest, ALeftAlignedTextRunsOnOverTheEmptyCellsAfterIt) {
    // Four text columns of 60 px and a picture column: a row's text in the second column (the
    // empty day's message) is drawn as far as the next cell with a text or a picture.
    struct Case {
        const char* what;
        std::vector<std::string> cells;  ///< the row's texts, column by column
        int nExpectedRight;              ///< the right edge of the second column's text
    };
    const Case cases[] = {
        {"the rest of the row empty", {"", "No substitutions on this day", "", ""}, 240},
        {"a text in the fourth column", {"", "No substitutions on this day", "", "Note"}, 180},
        {"a text in the next column", {"", "No substitutions on this day", "7.A", ""}, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CZList list;
        for (int n = 0; n < 5; ++n) {
            CZColumnLook look;
            look.m_nWidth = 60;
            list.AddColumn(n, "", &look);
            list.Column(n).m_pLook = nullptr;
        }
        list.Column(4).m_nCellKind = ZCellImage;
        for (int n = 0; n < static_cast<int>(c.cells.size()); ++n) list.SetCellText(0, n, c.cells[static_cast<std::size_t>(n)]);
        CZTable table(nullptr, list, "list");
        table.SetRect(CRect(0, 0, 600, 200));
        CRecordingDC dc;
        table.Paint(dc);
        const DrawEntry* pMessage = nullptr;
        for (const DrawEntry* e : dc.GetEntries(DrawKind::DrawText))
            if (e->text == c.cells[1]) pMessage = e;
        ASSERT_NE(pMessage, nullptr);
        EXPECT_EQ(pMessage->rect.left, table.GetCellRect(0, 1).left + 5);
        EXPECT_EQ(pMessage->rect.right, c.nExpectedRight);
    }
}

}  // namespace
