// The report grid's cells of the student lists over a small school: the request list's name
// and week timetable cells (sort keys, text colours, bands per group coloured by own group,
// fullness and clashes, separator rows) and the seminar cell of the students dialog.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/CRecordingDC.h"
#include "records/CPohlad.h"
#include "students/StudentFixture.h"
#include "students/dlg/CReportItemSeminar.h"
#include "students/dlg/CZiakDlg.h"
#include "ui/CReport.h"
#include "ui/DialogKitFixture.h"
#include "ui/ReportColors.h"

namespace {

/// Biology in groups 1 and 2 and chemistry in group 1, all on Monday's first period; Ann is
/// in biology group 1 and chemistry group 1, wants music (no group) and art (needs no lesson).
struct SeminarCellsSchool : School {
    CTrieda* a = AddClass("1.A");
    CPredmet* bio = AddSubject("Biology");
    CPredmet* chem = AddSubject("Chemistry");
    CPredmet* music = AddSubject("Music");
    CPredmet* art = AddSubject("Art");
    CHodina* bio1 = AddLesson(bio, {a}, 1);
    CHodina* bio2 = AddLesson(bio, {a}, 2);
    CHodina* chem1 = AddLesson(chem, {a}, 1);
    CHodina* music1 = AddLesson(music, {a}, 1);
    CKarta* bioCard1 = AddCard(bio1, true, 0, 1);
    CKarta* bioCard2 = AddCard(bio2, true, 0, 1);
    CKarta* chemCard = AddCard(chem1, true, 0, 1);
    CKarta* musicCard = AddCard(music1, true, 2, 4);
    CZiak* ann = AddStudent(a, "Ann", "Lee");
    CZiakPredmet* annBio = Request(ann, bio, 1);
    CZiakPredmet* annChem = Request(ann, chem, 3);
    CZiakPredmet* annMusic = Request(ann, music, 2);
    CZiakPredmet* annArt = Request(ann, art, 5);
    CZiakPredmet separator{&rok};

    SeminarCellsSchool() {
        annBio->SetSeminarGroup(1);
        annChem->SetSeminarGroup(1);
        separator.m_pZiak = ann;
    }

    /// The student dialog's request grid: name cells and 550-pixel timetable cells.
    void FillRequestGrid(CReport& grid) {
        InstallStudentReportCells(grid);
        grid.m_pRok = &rok;
        grid.m_cellText = [](const CObject* p, int nId) {
            const auto* r = static_cast<const CZiakPredmet*>(p);
            return r->m_pPredmet ? r->GetColumnText(nId) : std::string();
        };
        grid.AddColumn(23000, "#1011", ReportCellSeminarName, false, 160);
        grid.AddColumn(23001, "#3578", ReportCellStudentTimetable, false, 550);
        grid.m_sortKeys = {1};
        grid.AddRows({annBio, annChem, annMusic, annArt, &separator});
    }
};

template <class T>
T& SeminarCellOf(CReport& grid, const CObject* pRow, int nCol) {
    auto* p = DynamicDowncast<T>(grid.GetCellOfObject(pRow, nCol));
    EXPECT_NE(p, nullptr);
    return *p;
}

std::vector<COLORREF> SeminarCellFills(const CRecordingDC& dc) {
    std::vector<COLORREF> fills;
    for (const DrawEntry* e : dc.GetEntries(DrawKind::FillSolidRect)) fills.push_back(e->colour);
    return fills;
}

}  // namespace

TEST(ReportItemSeminar, RequestRowsSortByImportanceThenFirstPeriodWithTheSeparatorBetween) {
    SeminarCellsSchool s;
    CReport grid;
    s.FillRequestGrid(grid);
    // Strict (3) first, then high (2), normal (1); the separator; then the requests that need
    // no lesson.
    const std::vector<const CObject*> order{s.annChem, s.annMusic, s.annBio, &s.separator, s.annArt};
    ASSERT_EQ(grid.GetItemCount(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(grid.GetItemData(i), order[static_cast<std::size_t>(i)]) << i;
    struct Case {
        const CObject* pRow;
        int nKey;
    };
    // Base by importance plus the period of the group's first card (-1 without a group).
    for (const Case& c : {Case{s.annChem, -5000 + 1}, Case{s.annMusic, -4000 - 1}, Case{s.annBio, -3000 + 1},
                          Case{&s.separator, 100}, Case{s.annArt, 1000 - 1}})
        EXPECT_EQ(SeminarCellOf<CReportItemStudentPuxvrh>(grid, c.pRow, 1).m_nSortKey, c.nKey);
    EXPECT_LT(StudentTimetableImportanceKey(0), StudentTimetableImportanceKey(4));
    EXPECT_LT(StudentTimetableImportanceKey(7), StudentTimetableImportanceKey(6));
    // The name column sorts by importance.
    grid.m_sortKeys = {0};
    grid.SortRows();
    EXPECT_EQ(grid.GetItemData(4), s.annArt);
    EXPECT_EQ(SeminarCellOf<CReportItemSeminarName>(grid, s.annArt, 0).m_nStatus, 5);
}

TEST(ReportItemSeminar, NameCellsColourTheirTextsByStateAndSeparatorsFillTheRow) {
    SeminarCellsSchool s;
    CReport grid;
    s.FillRequestGrid(grid);
    const COLORREF error = ReportColors().Get("ReportTextChyba");
    ASSERT_EQ(error, RGB(181, 1, 0));
    // With a group: black; no group and importance 0..3: the error colour; 4..7: grey.
    EXPECT_EQ(SeminarCellOf<CReportItemSeminarName>(grid, s.annBio, 0).GetTextColour(), RGB(0, 0, 0));
    EXPECT_EQ(SeminarCellOf<CReportItemSeminarName>(grid, s.annMusic, 0).GetTextColour(), error);
    EXPECT_EQ(SeminarCellOf<CReportItemSeminarName>(grid, s.annArt, 0).GetTextColour(), RGB(0x82, 0x82, 0x82));

    CRecordingDC dc;
    const CRect rc(0, 0, 160, 60);
    ASSERT_TRUE(SeminarCellOf<CReportItemSeminarName>(grid, s.annMusic, 0).Draw(dc, rc));
    std::vector<std::string> texts;
    for (const DrawEntry* e : dc.GetEntries(DrawKind::DrawText)) {
        texts.push_back(e->text);
        EXPECT_EQ(e->colour, error);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Music", "Mu----"}));

    for (int nCol : {0, 1}) {
        CRecordingDC sep;
        ASSERT_TRUE(grid.GetCellOfObject(&s.separator, nCol)->Draw(sep, CRect(0, 0, 550, 10)));
        EXPECT_EQ(SeminarCellFills(sep), std::vector<COLORREF>{ReportColors().Get("ReportSeparatorRowBack")});
        EXPECT_TRUE(sep.GetEntries(DrawKind::DrawText).empty());
    }
}

TEST(ReportItemSeminar, TimetableBandsPerGroupColouredByOwnGroupFullnessAndClashes) {
    SeminarCellsSchool s;
    const SReportSlotGeometry g = ComputeReportSlotGeometry(s.rok, 550);
    EXPECT_EQ(g.nSlots, 40);  // 5 days of 8 periods
    EXPECT_EQ(g.nSlotWidth, 10);
    EXPECT_EQ(g.nSummaryWidth, 150);

    CReport grid;
    s.FillRequestGrid(grid);
    auto& cell = SeminarCellOf<CReportItemStudentPuxvrh>(grid, s.annBio, 1);
    const auto draw = [&] {
        CRecordingDC dc;
        cell.Draw(dc, CRect(0, 0, 550, 60));
    };
    draw();
    // Both biology groups meet in Monday's first slot: two bands of half the height, group 1
    // on top. Chemistry clashes with both: Ann's own group red, the other pink.
    ASSERT_EQ(cell.m_nBandCount, 2);
    EXPECT_EQ(cell.m_bandRects[0], CRect(1, 0, 10, 30));
    EXPECT_EQ(cell.m_bandRects[1], CRect(1, 30, 10, 60));
    EXPECT_EQ(cell.m_bandLessons[0], s.bio1);
    EXPECT_EQ(cell.m_bandColours[0], RGB(0xFF, 0, 0));
    EXPECT_EQ(cell.m_bandColours[1], RGB(0xF0, 0xD5, 0xDC));
    EXPECT_EQ(cell.GetLessonAt(CPoint(5, 45)), s.bio2);
    EXPECT_EQ(cell.GetLessonAt(CPoint(200, 45)), nullptr);

    // Chemistry moves to Tuesday: own group green, the other salmon, or dark when full.
    s.chemCard->m_nDays = 1 << 1;
    draw();
    EXPECT_EQ(cell.m_bandColours[0], RGB(0x7D, 0xE3, 0x64));
    EXPECT_EQ(cell.m_bandColours[1], RGB(0xC8, 0xCF, 0xF2));
    s.bio2->m_nMaxStudents = 0;  // full with nobody in it
    s.bio1->m_nMaxStudents = 0;  // Ann is one over
    draw();
    EXPECT_EQ(cell.m_bandColours[0], RGB(0x37, 0xC8, 0x37));
    EXPECT_EQ(cell.m_bandColours[1], RGB(0x96, 0x96, 0xC8));
    // A chemistry card in another week does not clash.
    s.chemCard->m_nDays = 1;
    s.chemCard->m_nWeeks = 2;
    s.bioCard1->m_nWeeks = 1;
    s.bioCard2->m_nWeeks = 1;
    draw();
    EXPECT_EQ(cell.m_bandColours[0], RGB(0x37, 0xC8, 0x37));
}

TEST(ReportItemSeminar, SeminarCellFollowsTheViewAndMarksMissingSeminarLessons) {
    SeminarCellsSchool s;
    s.annMusic->m_strHintNazov = "Lab";
    s.annMusic->m_strHintTyp = "A";
    CPohlad view(0);
    view.m_nCardText[0] = PohladTextSubjects;
    CReport grid;
    InstallStudentReportCells(grid);
    for (CPredmet* p : {s.bio, s.music, s.art}) {
        const int n = grid.AddColumn(10000, p->GetName(), ReportCellSeminar, false, 80);
        grid.SetColumnObject(n, p);
    }
    grid.AddRows({s.ann});
    const auto cell = [&](int nCol) -> CReportItemSeminar& {
        return SeminarCellOf<CReportItemSeminar>(grid, s.ann, nCol);
    };
    // Without a view the cells stay blank.
    for (int c = 0; c < 3; ++c) EXPECT_EQ(cell(c).m_nGroup, 0);
    CRecordingDC blank;
    cell(0).Draw(blank, CRect(0, 0, 80, 20));
    EXPECT_TRUE(blank.GetEntries(DrawKind::FillSolidRect).empty());

    for (int c = 0; c < 3; ++c) cell(c).m_pView = &view;
    grid.RefreshAllRows();
    // In a group: the view's subject text, the selected colour and export style.
    EXPECT_EQ(cell(0).m_nGroup, 1);
    EXPECT_EQ(cell(0).m_strCaption, "Bi");  // the subject text of the group's lessons
    EXPECT_EQ(cell(0).GetExportStyle(), "SeminarSelected");
    // No group in a view of another type than 9: short name and the request's texts on the
    // light red-orange background.
    EXPECT_EQ(cell(1).m_nGroup, -1);
    EXPECT_EQ(cell(1).m_strText, "Mu A Lab");
    CRecordingDC none;
    cell(1).Draw(none, CRect(0, 0, 80, 20));
    EXPECT_EQ(SeminarCellFills(none).front(), RGB(0xFF, 0xD7, 0xCD));
    // Art has no seminar lesson for the class: the whole cell light red (type 9 shows it).
    view.m_nType = 9;
    CRecordingDC missing;
    cell(2).Draw(missing, CRect(0, 0, 80, 20));
    EXPECT_EQ(SeminarCellFills(missing).back(), kReportHighlightUnselected);
    // A cell without request sorts after one with a request.
    CZiak* bob = s.AddStudent(s.a, "Bob", "Cox");
    grid.AddRows({bob});
    auto& bobBio = SeminarCellOf<CReportItemSeminar>(grid, bob, 0);
    bobBio.m_pView = &view;
    bobBio.RefreshCaption();
    EXPECT_GT(bobBio.Compare(cell(0)), 0);
    EXPECT_LT(cell(0).Compare(bobBio), 0);
    EXPECT_EQ(bobBio.GetExportStyle(), "");
}

class ReportItemSeminarDlgTest : public DialogKitTest {};

TEST_F(ReportItemSeminarDlgTest, StudentDialogShowsRequestsAsNameAndTimetableCells) {
    SeminarCellsSchool s;
    CZiakDlg dlg(s.ann);
    QueueCall([&s](CDialog& d) {
        CReport& list = static_cast<CZiakDlg&>(d).GetRequestList();
        ASSERT_EQ(list.GetColumnCount(), 2);
        EXPECT_EQ(list.GetReportColumn(0).nKind, ReportCellSeminarName);
        EXPECT_EQ(list.GetReportColumn(1).nKind, ReportCellStudentTimetable);
        ASSERT_EQ(list.GetItemCount(), 5);
        EXPECT_EQ(list.GetItemData(0), s.annChem);
        // The separator row (no subject) is 10 pixels high, the others 60.
        const auto* pSeparator = static_cast<const CZiakPredmet*>(list.GetItemData(3));
        ASSERT_NE(pSeparator, nullptr);
        EXPECT_EQ(pSeparator->m_pPredmet, nullptr);
        EXPECT_EQ(list.GetItemHeight(3), 10);
        EXPECT_EQ(list.GetItemHeight(0), 60);
        EXPECT_EQ(list.GetItemRect(4, LVIR_BOUNDS).top, list.GetItemRect(3, LVIR_BOUNDS).top + 10);
        // Painting the list records the bands; a click finds the row by the rows' heights.
        CRecordingDC dc;
        list.OnPaint(dc, CRect(0, 0, 460, 400));
        const CRect bioRow = list.GetItemRect(2, LVIR_BOUNDS);
        auto* pCell = DynamicDowncast<CReportItemStudentPuxvrh>(list.GetCell(2, 1));
        ASSERT_NE(pCell, nullptr);
        ASSERT_EQ(pCell->m_nBandCount, 2);
        EXPECT_EQ(pCell->m_bandRects[0].top, bioRow.top);
        EXPECT_EQ(list.HitTest(CPoint(170, bioRow.top + 5)), 2);
        EXPECT_EQ(list.HitTest(CPoint(170, list.GetItemRect(3, LVIR_BOUNDS).top + 5)), 3);
    });
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
}
