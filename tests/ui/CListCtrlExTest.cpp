/*
 * Tests the extended list control without a window. Rows are drawn either singly through DrawItem
 * or with header and scrolling through OnPaint, and the recording context keeps the fills, texts,
 * lines and rectangles that the tests compare. OnPaint also gives the list its size, so paging,
 * scrolling and the filled last column are checked after a paint. Most expected numbers follow
 * from a header 20 pixels high, rows 20 pixels high and a font 10 pixels wide per character.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/SchoolGenerator.h"
#include "lessons/CHodina.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "platform/CRecordingDC.h"
#include "records/CUcitel.h"
#include "ui/CListCtrlEx.h"
#include "ui/SkinImage.h"

namespace {

/// One click on a column header: the column and whether Ctrl was down.
struct Click {
    int nColumn;
    bool bCtrl;
};

// The pointers refer to entries held by the context, so the result must not be used after the
// context has gone.
std::vector<const DrawEntry*> Fills(const CRecordingDC& dc) { return dc.GetEntries(DrawKind::FillSolidRect); }

/// The texts drawn, in order.
std::vector<std::string> Texts(const CRecordingDC& dc) {
    std::vector<std::string> out;
    for (const DrawEntry* e : dc.GetEntries(DrawKind::DrawText)) out.push_back(e->ShownText());
    return out;
}

// Draws a single row, without header or scroll handling, so that the recorded entries belong to
// this row alone.
void DrawRow(CListCtrlEx& list, CRecordingDC& dc, int nItem) {
    CDrawItemStruct dis;
    dis.m_nItemId = nItem;
    dis.m_pDC = &dc;
    list.DrawItem(dis);
}

}  // namespace

TEST(ListCtrlEx, SortKeysFollowTheClicks) {
    struct Case {
        const char* name;
        std::vector<Click> clicks;
        std::vector<int> expected;
    };
    // A key is the column number, or the number plus 1000 when that column sorts in reverse. {1,
    // 1002} means column 1 increasing, then column 2 decreasing. A column numbered 1000 could not
    // be told from column 0 reversed, so such clicks change nothing.
    const std::vector<Case> cases = {
        {"one click", {{2, false}}, {2}},
        {"two clicks reverse", {{2, false}, {2, false}}, {1002}},
        {"three clicks back", {{2, false}, {2, false}, {2, false}}, {2}},
        {"ctrl adds a key", {{1, false}, {2, true}}, {1, 2}},
        {"plain click on the last key reverses it only", {{1, false}, {2, true}, {2, false}}, {1, 1002}},
        {"plain click elsewhere starts over", {{1, false}, {2, true}, {1, false}}, {1}},
        {"ctrl on an earlier key changes nothing", {{1, false}, {2, true}, {3, true}, {1, true}}, {1, 2, 3}},
        {"ctrl on the last key reverses it", {{1, false}, {2, true}, {2, true}}, {1, 1002}},
        {"columns from 1000 cannot be keys", {{1, false}, {1000, false}}, {1}},
    };
    for (const Case& c : cases) {
        CListCtrlEx list;
        for (const Click& k : c.clicks) list.SortByColumn(k.nColumn, k.bCtrl);
        EXPECT_EQ(list.m_sortKeys, c.expected) << c.name;
    }
}

TEST(ListCtrlEx, SortsNaturallyByTheKeysInTheirDirections) {
    CListCtrlEx list;
    list.InsertColumn(0, "Name");
    list.InsertColumn(1, "Hours");
    // The hours are texts: compared character by character, "10" would come before "9". The order
    // below holds only if the digits are compared as numbers.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"b", "10"}, {"a", "9"}, {"c", "10"}, {"d", "9"}};
    for (const auto& [name, hours] : rows) {
        const int i = list.InsertItem(list.GetItemCount(), name);
        list.SetItemText(i, 1, hours);
    }
    list.m_bSortOnClick = true;
    auto names = [&] {
        std::string s;
        for (int i = 0; i < list.GetItemCount(); ++i) s += list.GetItemText(i, 0);
        return s;
    };
    EXPECT_TRUE(list.OnColumnClick(1, false));   // "9" before "10"; equal rows keep their order
    EXPECT_EQ(names(), "adbc");
    // The order is the same as before, since the names already increase within equal hours.
    EXPECT_TRUE(list.OnColumnClick(0, true));    // then by name, increasing
    EXPECT_EQ(names(), "adbc");
    EXPECT_TRUE(list.OnColumnClick(0, false));   // the last key reverses: name decreasing within hours
    // With the keys {1, 1000} the rows with 9 hours give d, a and those with 10 give c, b.
    EXPECT_EQ(names(), "dacb");
    EXPECT_TRUE(list.OnColumnClick(0, true));    // Ctrl on the last key also reverses it
    EXPECT_EQ(list.m_sortKeys, (std::vector<int>{1, 0}));
    EXPECT_EQ(names(), "adbc");

    list.m_bSortOnClick = false;
    EXPECT_FALSE(list.OnColumnClick(1, false));  // the owner handles it; nothing changes
    EXPECT_EQ(names(), "adbc");
}

TEST(ListCtrlEx, FitTextToWidth) {
    CRecordingDC dc;   // default font: 10 pixels per character
    struct Case {
        std::string text;
        int nWidth;
        int nMargin;
        std::string expected;
    };
    // A text stays whole if its width plus the margin fits: "abcdef" needs 60 + 4 = 64, so 64 is
    // enough and 63 is not. Otherwise characters are dropped until the rest with "..." and the
    // margin fits: "ab..." needs 54. One character is kept however narrow the space is, as "W"
    // shows. The last case has seven two-byte characters and must be cut between two of them.
    const std::vector<Case> cases = {
        {"", 5, 4, ""},
        {"abc", 40, 4, "abc"},
        {"abc", 33, 4, "a..."},
        {"abcdef", 64, 4, "abcdef"},
        {"abcdef", 63, 4, "ab..."},
        {"abcdef", 50, 4, "a..."},
        {"W", 5, 0, "W..."},
        {"\xC3\xA1\xC3\xA9\xC3\xAD\xC3\xB3\xC3\xBA\xC3\xA1\xC3\xA9", 64, 4, "\xC3\xA1\xC3\xA9\xC3\xAD..."},  // never inside a character
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitTextToWidth(dc, c.text, c.nWidth, c.nMargin), c.expected) << c.text << " " << c.nWidth;
}

TEST(ListCtrlEx, RowsAreShadedMarkedAndHighlighted) {
    CListCtrlEx list;
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 120);
    list.InsertColumn(1, "Count", LVCFMT_RIGHT, 60);
    for (int i = 0; i < 4; ++i) list.InsertItem(i, "row " + std::to_string(i));
    // Sizes the marks to the four rows present now; it has to come before the marks are set.
    list.ResetItemMarks();
    list.m_rowMarks1[2] = 1;
    list.m_rowMarks2[2] = 1;   // mark 1 wins
    list.m_rowMarks2[3] = 1;
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);

    struct Case {
        const char* name;
        bool bFocus;
        int nItem;
        COLORREF expected;
    };
    // The selection is highlighted only while the list has the focus; without it row 1 keeps its
    // normal colour. Row 2 carries both marks and shows the first.
    const std::vector<Case> cases = {
        {"even row", false, 0, ListColours::kEvenRow},
        {"odd row, selected without focus", false, 1, ListColours::kWindow},
        {"selected with focus", true, 1, ListColours::kHighlight},
        {"marked in both", false, 2, list.m_crMark1},
        {"marked in the second", false, 3, list.m_crMark2},
    };
    for (const Case& c : cases) {
        list.m_bHasFocus = c.bFocus;
        CRecordingDC dc;
        DrawRow(list, dc, c.nItem);
        const auto fills = Fills(dc);
        ASSERT_FALSE(fills.empty()) << c.name;
        EXPECT_EQ(fills[0]->colour, c.expected) << c.name;
        // The row starts at the label and spans the columns.
        EXPECT_EQ(fills[0]->rect, CRect(0, 20 + 20 * c.nItem, 180, 40 + 20 * c.nItem)) << c.name;
        const auto texts = dc.GetEntries(DrawKind::DrawText);
        // The second column was given no text, so the row draws the label alone.
        ASSERT_EQ(texts.size(), 1u) << c.name;
        EXPECT_EQ(texts[0]->colour, c.expected == ListColours::kHighlight ? RGB(255, 255, 255) : RGB(0, 0, 0));
    }

    // A row count that changed without ResetItemMarks shows no marks.
    list.InsertItem(4, "new");
    list.m_bHasFocus = false;
    CRecordingDC dc;
    DrawRow(list, dc, 2);
    EXPECT_EQ(Fills(dc)[0]->colour, ListColours::kEvenRow);
}

TEST(ListCtrlEx, ColumnTextsAlignUnlessShortened) {
    CListCtrlEx list;
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    list.InsertColumn(1, "Count", LVCFMT_RIGHT, 80);
    list.InsertColumn(2, "Where", LVCFMT_CENTER, 80);
    list.InsertItem(0, "A rather long first column text");
    list.SetItemText(0, 1, "12");
    list.SetItemText(0, 2, "far too long for it");
    CRecordingDC dc;
    DrawRow(list, dc, 0);
    const auto texts = dc.GetEntries(DrawKind::DrawText);
    ASSERT_EQ(texts.size(), 3u);
    // Six characters and the dots take 90 pixels; a seventh would take the full 100 and leave no
    // margin.
    EXPECT_EQ(texts[0]->ShownText(), "A rath...");   // 6 characters, "..." and the margin fit 100
    EXPECT_EQ(texts[0]->rect, CRect(2, 20, 98, 40));
    EXPECT_EQ(texts[1]->ShownText(), "12");
    EXPECT_EQ(texts[1]->nFormat & (DT_RIGHT | DT_CENTER), DT_RIGHT);
    // Column 1 spans 100 to 180 and its text is set in by 6 on both sides, where the first column
    // uses 2.
    EXPECT_EQ(texts[1]->rect, CRect(106, 20, 174, 40));
    EXPECT_EQ(texts[2]->ShownText(), "far...");        // shortened: drawn left-aligned
    // A shortened text ignores the column's alignment, here centred, so that its beginning stays
    // at the left.
    EXPECT_EQ(texts[2]->nFormat & (DT_RIGHT | DT_CENTER), 0u);
}

TEST(ListCtrlEx, ColourBoxesForTeachersAndCheckBoxes) {
    // The rows keep pointers to these records, so both are declared before the list and outlive
    // it.
    CUcitel teacher;
    teacher.m_rgbColor = RGB(10, 200, 30);
    CRokObject other;
    other.m_rgbColor = RGB(1, 2, 3);

    CListCtrlEx list;
    list.SetCheckBoxes(true);
    list.SetSmallImageSize(36, 20);
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 150);
    list.InsertItem(0, "teacher");
    list.SetItemData(0, &teacher);
    list.InsertItem(1, "other");
    list.SetItemData(1, &other);
    list.InsertItem(2, "no record");
    list.SetCheck(0, true);

    // Copies the entries, since the context ends with the lambda.
    auto boxes = [&](int nItem) {
        CRecordingDC dc;
        DrawRow(list, dc, nItem);
        std::vector<DrawEntry> out;
        for (const DrawEntry* e : dc.GetEntries(DrawKind::Rectangle)) out.push_back(*e);
        return out;
    };
    // Check box (white) at the row's left, then the teacher's colour box in the icon area.
    auto teacherBoxes = boxes(0);
    ASSERT_EQ(teacherBoxes.size(), 2u);
    EXPECT_EQ(teacherBoxes[0].brush.crColour, RGB(255, 255, 255));
    EXPECT_EQ(teacherBoxes[1].brush.crColour, RGB(10, 200, 30));
    // The check box takes the first 16 pixels and the icon area follows. The colour box starts 17
    // into that area and ends at 34, which gives 33 to 50, and it leaves 1 pixel free above and
    // below within the row from 20 to 40.
    EXPECT_EQ(teacherBoxes[1].rect, CRect(16 + 17, 21, 16 + 34, 39));
    // The frame has the colour of the row's background, so it does not stand out from an even row.
    EXPECT_EQ(teacherBoxes[1].pen.crColour, ListColours::kEvenRow);
    EXPECT_EQ(boxes(1).size(), 1u);    // only teachers without m_bColorBoxes
    // The switch extends colour boxes to records that are not teachers; a row without a record
    // still has no colour to show.
    list.m_bColorBoxes = true;
    EXPECT_EQ(boxes(1).size(), 2u);
    EXPECT_EQ(boxes(2).size(), 1u);    // a row without a record: no box
    EXPECT_TRUE(list.GetCheck(0));
    EXPECT_FALSE(list.GetCheck(1));
}

TEST(ListCtrlEx, WeekPatternColumn) {
    CRok rok;
    ASSERT_TRUE(rok.SetObdobieCounts(1, 3, 5));
    CTyzden weeks;
    weeks.m_pRok = &rok;
    weeks.m_nTyp = ObdobieAnyOne;
    // Each mask has one bit per week: 1 is bit 0 and 4 is bit 2, so week 1 is the one left out.
    weeks.m_masks = {1, 4};   // week 0 or week 2
    CTyzden all;
    all.m_pRok = &rok;
    all.SetAll(3);
    CHodina lesson;

    CListCtrlEx list;
    list.InsertColumn(0, "Lesson", LVCFMT_LEFT, 100);
    list.InsertColumn(1, "Weeks", LVCFMT_LEFT, 100);
    list.m_nWeeksColumn = 1;
    list.InsertItem(0, "lesson");
    list.SetItemText(0, 1, "text");
    list.SetItemData(0, &lesson);

    lesson.m_pTyzdenDef = &weeks;
    CRecordingDC dc;
    DrawRow(list, dc, 0);
    const auto rects = dc.GetEntries(DrawKind::Rectangle);
    ASSERT_EQ(rects.size(), 3u);
    // Column 1 starts at 100 and the first box at 104. The boxes are 14 wide and stand side by
    // side, so the third starts at 104 + 28 = 132.
    EXPECT_EQ(rects[0]->rect, CRect(104, 22, 118, 36));
    EXPECT_EQ(rects[2]->rect, CRect(132, 22, 146, 36));
    std::vector<COLORREF> inner;
    // The inside of a week box is 11 pixels wide; the width picks these fills out from the row's
    // background. Black stands for a week in the pattern, white for one that is not.
    for (const DrawEntry* e : Fills(dc))
        if (e->rect.Width() == 11) inner.push_back(e->colour);
    EXPECT_EQ(inner, (std::vector<COLORREF>{RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0)}));
    EXPECT_EQ(Texts(dc), (std::vector<std::string>{"lesson", "text"}));

    // With every week allowed the pattern says nothing, so both the boxes and the column's own
    // text are left out.
    lesson.m_pTyzdenDef = &all;   // every week: the column stays empty
    CRecordingDC dcAll;
    DrawRow(list, dcAll, 0);
    EXPECT_TRUE(dcAll.GetEntries(DrawKind::Rectangle).empty());
    EXPECT_EQ(Texts(dcAll), (std::vector<std::string>{"lesson"}));
}

TEST(ListCtrlEx, HeaderShowsRankFromTheSecondKeyAndTooltips) {
    CListCtrlEx list;
    for (int i = 0; i < 6; ++i) {
        list.InsertColumn(i, "Column heading " + std::to_string(i), LVCFMT_LEFT, 60);
        list.m_header.SetItemOwnerDraw(i);
    }
    // Five keys in order of rank; 1004 is column 4 in reverse and ranks fifth. Column 5 is no key.
    list.m_sortKeys = {0, 1, 2, 3, 1004};
    auto rankText = [&](int nItem) {
        CRecordingDC dc;
        list.m_header.DrawItem(dc, nItem, CRect(60 * nItem, 0, 60 * nItem + 60, 20), false);
        std::string s;
        for (const DrawEntry* e : dc.GetEntries(DrawKind::TextOut)) s += e->text;
        return std::make_pair(s, dc.GetEntries(DrawKind::Line).size());
    };
    // The first key gets its direction mark but no number. The rank is written from the second key
    // on, so column 4 shows "5".
    EXPECT_EQ(rankText(0), std::make_pair(std::string(), std::size_t{4 + 3}));  // frame 4 + mark 3
    EXPECT_EQ(rankText(4).first, "5");
    EXPECT_EQ(rankText(5), std::make_pair(std::string(), std::size_t{4}));      // not a key: no mark

    CHeaderToolInfo info;
    // The headings are 60 wide, so x = 130 falls into column 2, from 120 to 180. The six columns
    // end at 360, so 500 hits none and answers -1.
    EXPECT_EQ(list.m_header.OnToolHitTest(CPoint(130, 5), &info), 2);
    EXPECT_EQ(info.m_rect, CRect(120, 0, 180, 20));
    EXPECT_EQ(info.m_strText, "Column heading 2");
    EXPECT_EQ(list.m_header.OnToolHitTest(CPoint(500, 5), &info), -1);
}

TEST(ListCtrlEx, FindListItemByData) {
    CRokObject a, b, c;
    CListCtrlEx list;
    list.InsertColumn(0, "x");
    list.InsertItem(0, "a");
    list.SetItemData(0, &a);
    list.InsertItem(1, "b");
    list.SetItemData(1, &b);
    EXPECT_EQ(FindListItemByData(list, &b), 1);
    // A record that is not in the list answers 0, the same as a match in the first row, so a
    // caller has to compare the row's data if the difference matters.
    EXPECT_EQ(FindListItemByData(list, &c), 0);   // none: the first row
}

TEST(ListCtrlEx, CardModeDrawsTheLessonsFirstCard) {
    SSchoolSize size;
    size.nClasses = 2;
    size.nTeachers = 3;
    size.nRooms = 2;
    size.nLessons = 4;
    size.nStudents = 2;
    auto rok = GenerateSchool(size);
    ASSERT_FALSE(rok->m_lstHodiny.IsEmpty());
    CHodina* pLesson = rok->m_lstHodiny.GetAt(0);
    CHodina lonely;   // a lesson without cards: nothing but the background

    CListCtrlEx list;
    list.m_bCardMode = true;
    // The image size sets the row height too: the icon area is 80 by 40 and starts right below the
    // header.
    list.SetSmallImageSize(80, 40);
    list.InsertColumn(0, "Lesson", LVCFMT_LEFT, 200);
    list.InsertItem(0, "with cards");
    list.SetItemData(0, pLesson);
    list.InsertItem(1, "without");
    list.SetItemData(1, &lonely);

    const CRect icon = list.GetItemRect(0, LVIR_ICON);
    EXPECT_EQ(icon, CRect(0, 20, 80, 60));
    CRecordingDC dc;
    DrawRow(list, dc, 0);
    // Beyond the row and icon fills, the card draws inside the shrunk icon area.
    int nInside = 0;
    // Counts what lies wholly within the icon area less a small margin. The label is skipped, and
    // the row and icon fills drop out because they reach the area's edge.
    for (const DrawEntry& e : dc.GetEntries()) {
        if (e.kind == DrawKind::DrawText && e.text == "with cards") continue;
        if (e.rect.left >= icon.left + 2 && e.rect.top >= icon.top + 2 && e.rect.right <= icon.right - 3 &&
            e.rect.bottom <= icon.bottom - 2)
            ++nInside;
    }
    EXPECT_GT(nInside, 0) << dc.Describe();

    CRecordingDC dcLonely;
    DrawRow(list, dcLonely, 1);
    // A lesson without cards still gets its three backgrounds, so the list does not need a card to
    // draw such a row.
    EXPECT_EQ(dcLonely.GetEntries(DrawKind::FillSolidRect).size(), 3u);   // row, icon area, card area
}

TEST(ListCtrlEx, WideColumnsScrollSideways) {
    CListCtrlEx list;
    for (int i = 0; i < 3; ++i) list.InsertColumn(i, "Heading " + std::to_string(i), LVCFMT_LEFT, 150);
    for (int r = 0; r < 3; ++r) {
        list.InsertItem(r, "row " + std::to_string(r));
        for (int c = 1; c < 3; ++c) list.SetItemText(r, c, "cell " + std::to_string(r) + std::to_string(c));
    }
    // The list learns its size of 200 by 100 here, and the scroll information is worked out from
    // it.
    CRecordingDC paint;
    list.OnPaint(paint, CRect(0, 0, 200, 100));
    CScrollInfo info;
    ASSERT_TRUE(list.GetHScrollInfo(info));
    // Three columns of 150 make 450 pixels, and the range counts from 0 to the last one, 449.
    EXPECT_EQ(info.m_nMax, 449);
    EXPECT_EQ(info.m_nPage, 200);
    EXPECT_EQ(info.m_nPos, 0);

    list.OnHScroll(1000);  // no further than the last column's right edge
    // The last position that still fills the view is 450 - 200 = 250, so 1000 is reduced to it.
    EXPECT_EQ(list.m_nScrollX, 250);
    // Rows, hits, headings and their tooltips all move with the columns.
    int nSub = -1;
    // x = 10 in the view is 260 in the columns, which lies in column 1, from 150 to 300.
    EXPECT_EQ(list.HitTest(CPoint(10, 30), &nSub), 0);
    EXPECT_EQ(nSub, 1);
    EXPECT_EQ(list.GetItemRect(0, LVIR_BOUNDS).left, -250);
    CHeaderToolInfo tip;
    // x = 60 is 310 in the columns, so it hits column 2. Its rectangle moves from 300 to 50 and is
    // given in view coordinates.
    EXPECT_EQ(list.m_header.OnToolHitTest(CPoint(60, 5), &tip), 2);
    EXPECT_EQ(tip.m_rect, CRect(50, 0, 200, 20));
    CRecordingDC shifted;
    list.OnPaint(shifted, CRect(0, 0, 200, 100));
    const std::vector<std::string> texts = Texts(shifted);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Heading 2"), texts.end());

    CControlKeyEvent key;
    key.m_kind = EKeyEvent::KeyDown;
    key.m_nChar = VK_LEFT;
    EXPECT_TRUE(list.OnKey(key));
    // The Left key moves the view by 20 pixels.
    EXPECT_EQ(list.m_nScrollX, 230);

    // Narrower columns that fit: no bar, back at the left edge.
    for (int i = 0; i < 3; ++i) list.SetColumnWidth(i, 60);
    CRecordingDC fitted;
    // Three columns of 60 need 180 of the 200 pixels. The scroll position is put right while
    // painting, so it is checked after this call.
    list.OnPaint(fitted, CRect(0, 0, 200, 100));
    EXPECT_EQ(list.m_nScrollX, 0);
    EXPECT_FALSE(list.GetHScrollInfo(info));
}

// Rows of their own heights (a list whose texts wrap): the page, the scroll range and the
// keyboard's scrolling count the rows as high as they are, so the row the focus moves to shows.
TEST(ListCtrlEx, RowsOfTheirOwnHeightsScrollAsTheyAreHigh) {
    class CTallRowsList : public CListCtrlEx {
    public:
        std::vector<int> m_heightsOf;
        // Rows beyond the given heights get the list's normal height. The list can ask about a row
        // index that has no entry here, so the bounds check is needed.
        int GetItemHeight(int nItem) const override {
            return nItem < static_cast<int>(m_heightsOf.size()) ? m_heightsOf[static_cast<std::size_t>(nItem)]
                                                                 : m_nRowHeight;
        }
    };
    // Below the 20-pixel header 100 pixels: five rows of 20.
    const struct {
        const char* what;
        std::vector<int> heights;
        int nPage;      // rows shown from the top
        int nLastTop;   // the first row shown when scrolled to the end
        int nFocusTo;   // a row the Down key walks to
        int nTopThen;   // the first row shown then
    } cases[] = {
        {"rows of the list's height", {20, 20, 20, 20, 20, 20, 20, 20}, 5, 3, 6, 2},
        {"tall rows at the top", {60, 60, 20, 20, 20, 20, 20, 20}, 1, 3, 2, 1},
        {"a tall row at the end", {20, 20, 20, 20, 20, 20, 20, 80}, 5, 6, 7, 6},
        {"a row higher than the list", {20, 20, 20, 150, 20, 20}, 3, 4, 3, 3},
        {"a short list", {20, 40}, 4, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTallRowsList list;
        list.InsertColumn(0, "Text", LVCFMT_LEFT, 100);
        list.m_heightsOf = c.heights;
        for (std::size_t r = 0; r < c.heights.size(); ++r) list.InsertItem(static_cast<int>(r), "row " + std::to_string(r));
        CRecordingDC paint;
        // 120 pixels less the header of 20 leave the 100 on which the table is based.
        list.OnPaint(paint, CRect(0, 0, 100, 120));
        EXPECT_EQ(list.GetCountPerPage(), c.nPage);
        // Far beyond the end, so the list has to stop at the first row from which the rest fits.
        list.OnVScroll(1000);
        EXPECT_EQ(list.m_nTopIndex, c.nLastTop);
        // The bar's page ends it at that row.
        CScrollInfo info;
        ASSERT_TRUE(list.GetVScrollInfo(info));
        // A scroll bar can go no further than maximum - page + 1. The page is converted to int
        // first, so that a result below zero stays negative for the max with 0.
        EXPECT_EQ(std::max(0, info.m_nMax - static_cast<int>(info.m_nPage) + 1), c.nLastTop);
        // Back to the top with the focus on row 0, so that nFocusTo key presses end exactly on
        // that row.
        list.OnVScroll(0);
        list.SetItemState(0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
        CControlKeyEvent key;
        key.m_kind = EKeyEvent::KeyDown;
        key.m_nChar = VK_DOWN;
        for (int i = 0; i < c.nFocusTo; ++i) EXPECT_TRUE(list.OnKey(key));
        EXPECT_EQ(list.GetSelectedItems(), std::vector<int>{c.nFocusTo});
        EXPECT_EQ(list.m_nTopIndex, c.nTopThen);
        // The focused row lies inside the list, below the header.
        const CRect row = list.GetItemRect(c.nFocusTo, LVIR_BOUNDS);
        EXPECT_GE(row.top, list.m_nHeaderHeight);
        // A row higher than the 100 pixels cannot show whole; for it only the top edge is checked.
        if (row.Height() <= 100) {
            EXPECT_LE(row.bottom, 120);
        }
    }
}

TEST(ListCtrlEx, TheLastColumnFillsTheWidthTheOthersLeave) {
    CListCtrlEx list;
    list.m_bFillLastColumn = true;
    list.InsertColumn(0, "Where", LVCFMT_LEFT, 60);
    list.InsertColumn(1, "Description", LVCFMT_LEFT, 80);
    list.InsertItem(0, "class");
    list.SetItemText(0, 1, "Even distribution");
    CRecordingDC wide;
    list.OnPaint(wide, CRect(0, 0, 300, 100));
    // Rows, hits and the header reach the right edge; nothing to scroll; the stored width stays.
    EXPECT_EQ(list.GetItemRect(0, LVIR_BOUNDS).right, 300);
    int nSub = -1;
    // x = 290 lies beyond the stored widths, 60 + 80 = 140, and still hits column 1 because hit
    // testing uses the widened column.
    EXPECT_EQ(list.HitTest(CPoint(290, 30), &nSub), 0);
    EXPECT_EQ(nSub, 1);
    CScrollInfo info;
    EXPECT_FALSE(list.GetHScrollInfo(info));
    int nWidth = 0;
    list.GetColumn(1, nullptr, &nWidth);
    // The widening applies to the display and is not written back, so a later, narrower paint can
    // return to 80.
    EXPECT_EQ(nWidth, 80);

    // Narrower than the columns: the last one keeps its own width and the columns scroll.
    CRecordingDC narrow;
    list.OnPaint(narrow, CRect(0, 0, 100, 100));
    // 140 pixels do not fit into 100, so the last column is not squeezed and the horizontal range
    // runs to 139.
    EXPECT_EQ(list.GetItemRect(0, LVIR_BOUNDS).right, 140);
    ASSERT_TRUE(list.GetHScrollInfo(info));
    EXPECT_EQ(info.m_nMax, 139);
}

TEST(ListCtrlEx, AnEmptyListShowsItsEmptyTextCentred) {
    CListCtrlEx list;
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    const auto emptyTexts = [&list]() {
        CRecordingDC dc;  // default font: 10 pixels per character
        list.OnPaint(dc, CRect(0, 0, 200, 100));
        std::vector<DrawEntry> found;  // copies: the entries end with the drawing context
        // The heading is recorded as a text as well, so entries are matched against the empty
        // text.
        for (const DrawEntry* e : dc.GetEntries(DrawKind::DrawText))
            if (e->text == list.m_strEmptyText) found.push_back(*e);
        return found;
    };
    EXPECT_TRUE(emptyTexts().empty()) << "no empty text set: nothing is drawn";

    // Centred below the header, 5 pixels inside; a text wider than the list wraps.
    list.m_strEmptyText = "No items";
    std::vector<DrawEntry> drawn = emptyTexts();
    ASSERT_EQ(drawn.size(), 1u);
    // 5 pixels inside the 200 by 100 area on each side, counted from the header's lower edge at
    // the top: 5 to 195 and 25 to 95.
    EXPECT_EQ(drawn[0].rect, CRect(5, list.m_nHeaderHeight + 5, 195, 95));
    ASSERT_EQ(drawn[0].lines.size(), 1u);
    const CRect& line = drawn[0].lines[0].rect;
    EXPECT_EQ(line.left - 5, 195 - line.right) << "centred";
    EXPECT_EQ(line.top, list.m_nHeaderHeight + 5);
    // 39 characters of 10 pixels need 390, more than the 190 available, so the text takes several
    // lines.
    list.m_strEmptyText = "There are no items to show in this list";
    drawn = emptyTexts();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_GT(drawn[0].lines.size(), 1u) << "wrapped";

    // A row: the text goes.
    list.InsertItem(0, "row");
    EXPECT_TRUE(emptyTexts().empty());
}

namespace {

// Stands in for the real renderer: it notes the path and reports the picture as drawn, so no image
// file is needed.
class ListPictureRenderer : public IPictureRenderer {
public:
    std::vector<std::string> paths;
    CPictureDrawResult DrawPicture(CDC&, const std::string& path, const CRect&, bool, bool) override {
        paths.push_back(path);
        CPictureDrawResult r;
        r.m_bDrawn = true;
        return r;
    }
};

// A first column that names a picture (the selection dialog's room sections) shows the
// picture, never its name.
TEST(ListCtrlEx, FirstColumnNamingAPictureDrawsThePicture) {
    // The test keeps its own shared pointer, so the noted paths can still be read after the
    // renderer is unset.
    auto renderer = std::make_shared<ListPictureRenderer>();
    SetPictureRenderer(renderer);
    CListCtrlEx list;
    // Tells the list that the texts of column 0 are picture names.
    list.m_nPictureNameColumn = 0;
    list.InsertColumn(0, "", LVCFMT_LEFT, 30);
    list.InsertColumn(1, "Name", LVCFMT_LEFT, 100);
    list.InsertItem(0, "vyber_bad");
    list.SetItemText(0, 1, "Room 1");
    CRecordingDC dc;
    DrawRow(list, dc, 0);
    // The renderer is shared by the whole program, so it is removed as soon as the row is drawn.
    SetPictureRenderer(nullptr);
    EXPECT_EQ(renderer->paths, std::vector<std::string>{ResolveSkinImage("vyber_bad", 16)});
    // Two empty paths would also compare equal above, so this makes sure that the name led to a
    // real path.
    EXPECT_FALSE(renderer->paths.front().empty());
    for (const std::string& text : Texts(dc)) EXPECT_EQ(text.find("vyber"), std::string::npos) << text;
}

}  // namespace
