// Print reports: the default set of a new document, page groups, paging and sheets, titles,
// and what a drawn page holds (cards, lines, extra items), through the recording context.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <numeric>
#include <utility>

#include <memory>
#include "core/JSONNode.h"
#include "core/StringUtil.h"
#include "document/CPuxDoc.h"
#include "fixtures/SchoolGenerator.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CCustomFields.h"
#include "model/CObdobie.h"
#include "model/CPeriod.h"
#include "model/CRok.h"
#include "platform/CRecordingDC.h"
#include "platform/Translate.h"
#include "printing/CFilter.h"
#include "printing/CPrintGridParts.h"
#include "printing/CPrintKartaStyle.h"
#include "printing/CPrintKartyManag.h"
#include "printing/render/CTTRowRenderer.h"
#include "printing/render/CTlacRender.h"
#include "printing/render/CTlacZostava.h"
#include "printing/render/PrintCard.h"
#include "printing/render/ReportPrintJob.h"
#include "records/CDozor.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"

namespace {

/// One class, two teachers, lessons placed by hand: a double period on day 0 at period 1,
/// a lesson of both teachers on day 1 at period 1, and the two halves of the class side by
/// side on day 2 at period 1.
struct ReportFixture {
    CPuxDoc doc;
    CTrieda* pTrieda = nullptr;
    CUcitel* pA = nullptr;
    CUcitel* pB = nullptr;
    CHodina* pDouble = nullptr;
    CHodina* pBoth = nullptr;
    CHodina* pHalf1 = nullptr;
    CHodina* pHalf2 = nullptr;

    ReportFixture() {
        SSchoolSize size;
        size.nClasses = 1;
        size.nTeachers = 2;
        size.nRooms = 2;
        size.nLessons = 0;
        size.nStudents = 0;
        size.nPlacedPercent = 100;
        doc.AdoptRok(GenerateSchool(size, &doc));
        CRok& rok = *doc.m_pRok;
        pTrieda = rok.m_lstTriedy.GetAt(0);
        pA = rok.m_lstUcitelia.GetAt(0);
        pB = rok.m_lstUcitelia.GetAt(1);
        CFastObList halves;
        pTrieda->CollectSkupinaOfDelenie(1, halves);
        pDouble = AddLesson(0, {pA}, pTrieda->GetEntireSkupina(), 1, 0, 1);
        pBoth = AddLesson(1, {pA, pB}, pTrieda->GetEntireSkupina(), 0, 1, 1);
        pHalf1 = AddLesson(2, {pA}, static_cast<CSkupina*>(halves.GetAt(0)), 0, 2, 1);
        pHalf2 = AddLesson(3, {pB}, static_cast<CSkupina*>(halves.GetAt(1)), 0, 2, 1);
    }

    CHodina* AddLesson(int nSubject, std::vector<CUcitel*> teachers, CSkupina* pGroup, int nLength, int nDay,
                       int nPeriod) {
        CRok& rok = *doc.m_pRok;
        auto* p = new CHodina;
        p->AttachToRok(&rok);
        p->m_pPredmet = rok.m_lstPredmety.GetAt(nSubject);
        for (CUcitel* t : teachers) p->m_lstUcitelia.AddTail(t);
        p->m_lstSkupiny.AddTail(pGroup);
        p->m_nLength = nLength;
        p->m_nCount = 1;
        p->m_nSlotCount = 1;
        rok.AddHodina(p);
        rok.CreateMissingKarta(p);
        auto* pKarta = static_cast<CKarta*>(p->m_lstKarty.GetAt(0));
        EXPECT_TRUE(PlaceKarta(pKarta, 1 << nDay, nPeriod, -1, -1));
        return p;
    }

    /// Draws page 0 of the class report with the card calls recorded.
    std::vector<STlacCardDraw> DrawClassPage(CRecordingDC& dc) {
        CTlacZostava* pReport = doc.FindZostava(0);
        std::vector<STlacCardDraw> cards;
        pReport->m_drawCard = [&cards](CDC& d, const STlacCardDraw& draw) {
            cards.push_back(draw);
            DrawPrintCard(d, draw);
        };
        pReport->Prepare();
        STlacRenderArgs args;
        args.m_bCountOnly = false;
        args.m_pDC = &dc;
        args.m_nPage = 0;
        args.m_sheet = CRect(0, 0, 3000, 2000);
        pReport->Render(args);
        pReport->m_drawCard = nullptr;
        return cards;
    }
};

const STlacCardDraw* FindCard(const std::vector<STlacCardDraw>& cards, const CHodina* pHodina) {
    for (const STlacCardDraw& c : cards)
        if (c.m_pKarta && c.m_pKarta->m_pHodina == pHodina) return &c;
    return nullptr;
}

}  // namespace

TEST(PrintReports, ANewDocumentHasTheDefaultSet) {
    CPuxDoc doc;
    EXPECT_EQ(doc.m_Zostavy.GetCount(), 24);
    ASSERT_NE(doc.m_pCurrentZostava, nullptr);
    EXPECT_EQ(doc.m_pCurrentZostava->m_nTyp, 0);
    std::vector<int> selected;
    for (CObject* p : doc.m_Zostavy)
        if (static_cast<CTlacZostava*>(p)->m_bSelected) selected.push_back(static_cast<CTlacZostava*>(p)->m_nTyp);
    EXPECT_EQ(selected, (std::vector<int>{0, 22, 23, 24}));
    EXPECT_TRUE(doc.FindZostava(0)->m_bLandscape);
    EXPECT_FALSE(doc.FindZostava(23)->m_bLandscape);
    EXPECT_EQ(GetPrintKindName(16), "Master timeable");
    EXPECT_EQ(GetPrintKindName(12), "");
    // Class timetables: a page per class, days in rows and periods in columns.
    const CTlacZostava* p0 = doc.FindZostava(0);
    ASSERT_EQ(p0->m_PageTables.GetCount(), 1);
    EXPECT_EQ(static_cast<CTlacDefObject*>(p0->m_PageTables.GetAt(0))->m_nType, 4);
    EXPECT_EQ(static_cast<CTlacDefObject*>(p0->m_RowTables.GetAt(0))->m_nType, 0);
    EXPECT_EQ(static_cast<CTlacDefObject*>(p0->m_ColumnTables.GetAt(0))->m_nType, 1);
    doc.SetCurrentZostava(5);
    int nSelected = 0;
    for (CObject* p : doc.m_Zostavy) nSelected += static_cast<CTlacZostava*>(p)->m_bSelected ? 1 : 0;
    EXPECT_EQ(nSelected, 1);
    EXPECT_EQ(doc.GetPrintedZostavy().front()->m_nTyp, 5);
}

TEST(PrintReports, FixedCellWidthSplitsColumnsOntoPages) {
    CTlacRender render(nullptr, nullptr);
    CTlacZostava report;
    report.m_nCellWidth = 1500;
    render.m_pZostava = &report;
    render.m_columnTables.emplace_back();
    std::vector<std::unique_ptr<CPeriod>> periods;
    for (int i = 0; i < 20; ++i) {
        periods.push_back(std::make_unique<CPeriod>());
        periods.back()->m_nNumber = i;
        render.m_columnTables.back().Add(periods.back().get());
    }
    render.BuildAllStrips();
    EXPECT_EQ(render.CountPages(1, 0), 4);  // 10000 / 1500 = 6 a page
    int nOnPage0 = 0, nOnPage3 = 0;
    for (const auto& s : render.m_splitColumns) {
        nOnPage0 += s->m_pages[0];
        nOnPage3 += s->m_pages[3];
    }
    EXPECT_EQ(nOnPage0, 6);
    EXPECT_EQ(nOnPage3, 2);
    EXPECT_EQ(render.CountPages(0, 0), 1);
}

TEST(PrintReports, PagesGoColumnBandFirstAndSheetsHoldCells) {
    CTlacRender render(nullptr, nullptr);
    CTlacZostava report;
    report.m_nCellWidth = 5000;
    report.m_nCellHeight = 5000;
    render.m_pZostava = &report;
    render.m_columnTables.emplace_back();
    render.m_rowTables.emplace_back();
    std::vector<std::unique_ptr<CPeriod>> objects;
    for (int i = 0; i < 4; ++i) {
        objects.push_back(std::make_unique<CPeriod>());
        objects.back()->m_nNumber = i;
        (i < 2 ? render.m_columnTables : render.m_rowTables).back().Add(objects.back().get());
    }
    objects.push_back(std::make_unique<CPeriod>());
    render.m_columnTables.back().Add(objects.back().get());
    objects.push_back(std::make_unique<CPeriod>());
    render.m_rowTables.back().Add(objects.back().get());
    render.BuildAllStrips();
    ASSERT_EQ(render.CountPages(1, 1), 4);
    // Page p = column band c x 2 + row band r: (0,0), (0,1), (1,0), (1,1).
    const auto& c = render.m_splitColumns;
    const auto& r = render.m_splitRows;
    EXPECT_TRUE(c[0]->m_pages[0] && c[0]->m_pages[1] && !c[0]->m_pages[2]);
    EXPECT_TRUE(c[2]->m_pages[2] && c[2]->m_pages[3] && !c[2]->m_pages[0]);
    EXPECT_TRUE(r[0]->m_pages[0] && r[0]->m_pages[2] && !r[0]->m_pages[1]);
    EXPECT_TRUE(r[2]->m_pages[1] && r[2]->m_pages[3] && !r[2]->m_pages[0]);

    // 2 x 2 cells a sheet: 9 pages give 3 sheets; page 5 is cell 1 (top right) of sheet 2.
    report.m_nPagesAcross = report.m_nPagesDown = 2;
    EXPECT_EQ(report.GetSheetNumber(9), 3);
    EXPECT_EQ(5 / 4 + 1, 2);
    EXPECT_EQ(5 % 4, 1);
    const CRect cell = report.GetCellRect(5 % 4, CRect(0, 0, 200, 100));
    EXPECT_EQ(cell, CRect(100, 0, 200, 50));
}

TEST(PrintReports, PageGroupsTitlesAndTwicePrintedReports) {
    ReportFixture f;
    CTlacZostava* pClasses = f.doc.FindZostava(0);
    f.pTrieda->m_strName = "5.A";
    EXPECT_EQ(pClasses->GetPageCount(), 1);
    ASSERT_EQ(pClasses->m_pageGroups.size(), 1u);
    EXPECT_EQ(pClasses->GetPageTitle(pClasses->m_pageGroups[0]), " 5.A");

    // Teachers: the note text, a blank and the full name.
    CTlacZostava* pTeachers = f.doc.FindZostava(1);
    pTeachers->Prepare();
    ASSERT_EQ(pTeachers->m_pageGroups.size(), 2u);
    const std::string full = f.pA->FormatFullName(f.doc.m_pRok->m_nNameFormat);
    EXPECT_EQ(pTeachers->GetPageTitle(pTeachers->m_pageGroups[0]), f.pA->GetNoteText() + " " + full);
    pTeachers->m_bPageHeaderPrefix = false;
    EXPECT_EQ(pTeachers->GetPageTitle(pTeachers->m_pageGroups[0]), " " + full);

    // The class summary has one page group: the summary of all classes.
    CTlacZostava* pSummary = f.doc.FindZostava(5);
    pSummary->Prepare();
    ASSERT_EQ(pSummary->m_pageGroups.size(), 1u);
    EXPECT_EQ(pSummary->GetPageTitle(pSummary->m_pageGroups[0]), TranslateText("#1004"));
    // The duty list and the class list hold the same summaries and print their own names.
    for (const auto& [nKind, title] : {std::pair{27, "#4279"}, std::pair{28, "#4280"}}) {
        CTlacZostava* pList = f.doc.FindZostava(nKind);
        ASSERT_NE(pList, nullptr) << nKind;
        pList->Prepare();
        ASSERT_EQ(pList->m_pageGroups.size(), 1u) << nKind;
        EXPECT_EQ(pList->GetPageTitle(pList->m_pageGroups[0]), TranslateText(title)) << nKind;
    }

    // Kind 24 prints every page group twice.
    CTlacZostava* pTwice = f.doc.FindZostava(24);
    pTwice->Prepare();
    STlacRenderArgs count;
    EXPECT_EQ(pTwice->Render(count), 2 * static_cast<int>(pTwice->m_pageGroups.size()));
}

TEST(PrintReports, ClassPageCells) {
    ReportFixture f;
    CRecordingDC dc(CSize(3000, 2000));
    const std::vector<STlacCardDraw> cards = f.DrawClassPage(dc);
    ASSERT_EQ(cards.size(), 4u);

    // The double period is one cell two columns wide, with no grid line between its slots.
    const STlacCardDraw* pDouble = FindCard(cards, f.pDouble);
    const STlacCardDraw* pSingle = FindCard(cards, f.pBoth);
    ASSERT_TRUE(pDouble && pSingle);
    EXPECT_NEAR(pDouble->m_rect.Width(), 2 * pSingle->m_rect.Width(), 2);
    const int xMiddle = pDouble->m_rect.left + pDouble->m_rect.Width() / 2;
    for (const DrawEntry* e : dc.GetEntries(DrawKind::Line)) {
        const bool bVertical = e->from.x == e->to.x;
        const bool bInside = e->from.y > pDouble->m_rect.top && e->from.y < pDouble->m_rect.bottom;
        EXPECT_FALSE(bVertical && bInside && std::abs(e->from.x - xMiddle) <= 1)
            << "a line at " << e->from.x << " inside the double period";
    }

    // The two halves: the upper from 0 to 0.5, the lower from 0.5 to 1, a dotted line between.
    const STlacCardDraw* pUpper = FindCard(cards, f.pHalf1);
    const STlacCardDraw* pLower = FindCard(cards, f.pHalf2);
    ASSERT_TRUE(pUpper && pLower);
    EXPECT_EQ(pUpper->m_rect.left, pLower->m_rect.left);
    EXPECT_NEAR(pUpper->m_rect.Height(), pLower->m_rect.Height(), 1);
    EXPECT_EQ(pUpper->m_rect.bottom, pLower->m_rect.top);
    const int nRowHeight = pSingle->m_rect.Height();
    EXPECT_NEAR(pUpper->m_rect.Height(), nRowHeight / 2, 1);
    bool bDotted = false;
    for (const DrawEntry* e : dc.GetEntries(DrawKind::Line))
        if (e->from.y == e->to.y && e->from.y == pUpper->m_rect.bottom && e->pen.crColour == RGB(160, 160, 160))
            bDotted = true;
    EXPECT_TRUE(bDotted);

    // Teachers: one gives the teacher's text, two give "A / B".
    CPrintKartaStyle style;
    style.m_nTeacherNameCol = 1;
    const auto* pKartaBoth = static_cast<CKarta*>(f.pBoth->m_lstKarty.GetAt(0));
    const auto* pKartaOne = static_cast<CKarta*>(f.pDouble->m_lstKarty.GetAt(0));
    EXPECT_EQ(GetPrintCardPartText(*pKartaOne, style, CPrintKartaStyle::Teachers, f.pTrieda, 0), f.pA->GetName());
    EXPECT_EQ(GetPrintCardPartText(*pKartaBoth, style, CPrintKartaStyle::Teachers, f.pTrieda, 0),
              f.pA->GetShortName() + " / " + f.pB->GetShortName());
    // The subject's short name is on the page.
    bool bSubject = false;
    for (const DrawEntry* e : dc.GetEntries(DrawKind::TextOut))
        if (e->text == f.pDouble->m_pPredmet->GetShortName()) bSubject = true;
    EXPECT_TRUE(bSubject);
}

TEST(PrintReports, OccupancyExtraColumn) {
    ReportFixture f;
    CRok& rok = *f.doc.m_pRok;
    CTlacZostava* pSummary = f.doc.FindZostava(5);
    auto* pItem = new CTlacZostavaExtraItem;
    pItem->m_nContent = -206;
    pItem->m_nSize = 10;
    pSummary->m_ExtraColumns.AddTail(pItem);
    pSummary->Prepare();
    CTlacRender render(&rok, pSummary);
    render.m_nExtraColumns = 1;
    render.AddPageObjects(&pSummary->m_pageGroups[0]);
    render.m_rowTables.emplace_back();
    pSummary->CollectObjects(render.m_rowTables.back(), pSummary->m_RowTables.GetAt(0));
    render.BuildAllStrips();
    for (CKarta* p : rok.m_lstKarty) render.m_pageCards.Add(p);
    render.FillStripCards(0, false);
    ASSERT_EQ(render.m_splitRows.size(), 1u);
    // Day 0 periods 1-2, day 1 period 1, day 2 period 1 (both halves): 4 of days x periods.
    const int nPeriods = rok.IsZeroPeriodOff() ? rok.GetPeriodCount() - 1 : rok.GetPeriodCount();
    EXPECT_EQ(render.m_splitRows[0]->GetExtraValueText(1, 0), "4/" + std::to_string(nPeriods * rok.GetDenCount()));
}

namespace {

/// Every text a page drew, in drawing order.
std::vector<std::string> PageTexts(CTlacZostava& report, int nPage) {
    report.Prepare();
    CRecordingDC dc(CSize(3000, 2000));
    STlacRenderArgs args;
    args.m_bCountOnly = false;
    args.m_pDC = &dc;
    args.m_nPage = nPage;
    args.m_sheet = CRect(0, 0, 3000, 2000);
    report.Render(args);
    std::vector<std::string> out;
    for (const DrawEntry* e : dc.GetEntries(DrawKind::TextOut)) out.push_back(e->text);
    return out;
}

/// The drawn texts joined without blanks (a narrow cell breaks its text into lines).
std::string JoinedTexts(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& t : texts)
        for (char c : t)
            if (c != ' ') out += c;
    return out + "|";
}

}  // namespace

TEST(PrintReports, AttendanceSheetAndListsPrintTheirExtraRowsAndColumns) {
    ReportFixture f;
    CRok& rok = *f.doc.m_pRok;
    f.pTrieda->m_strName = "5.A";
    f.pA->m_lstTriedy.AddTail(f.pTrieda);
    f.pTrieda->m_lstUcebne.AddTail(rok.m_lstUcebne.GetAt(1));
    rok.m_lstUcebne.GetAt(1)->m_strName = rok.m_lstUcebne.GetAt(1)->m_strShortName = "Lab";
    // A duty-days field of teacher A gives the duty list its first column.
    f.pA->m_pCustomFields->SetValue("Nöbet Günü Ve Yeri", "Monday yard");
    f.doc.ResetPrintReports();

    // The daily attendance sheet: a page a day and class, the periods across, and beneath them
    // the lesson, the absent students, the total and the teacher's signature.
    CTlacZostava* pAttendance = f.doc.FindZostava(26);
    ASSERT_NE(pAttendance, nullptr);
    ASSERT_EQ(pAttendance->m_ExtraRows.GetCount(), 4);
    const std::vector<std::pair<int, int>> rows = {{-205, 10}, {-201, 65}, {-201, 5}, {-203, 20}};
    for (int i = 0; i < 4; ++i) {
        const auto* pItem = pAttendance->GetExtraItem(2, i);
        EXPECT_EQ(pItem->m_nContent, rows[static_cast<std::size_t>(i)].first) << i;
        EXPECT_EQ(pItem->m_nSize, rows[static_cast<std::size_t>(i)].second) << i;
        // The total's row is low: it keeps its texts upright, the others turn them.
        ASSERT_TRUE(pItem->m_HeaderFont && pItem->m_HeaderFont->m_LogFont) << i;
        EXPECT_EQ(pItem->m_HeaderFont->m_LogFont->lfEscapement, i == 2 ? 0 : 900) << i;
    }
    // Day 0 holds the double period of subject 0 (teacher A) from period 1.
    const std::string day0 = JoinedTexts(PageTexts(*pAttendance, 0));
    for (const char* caption : {"DersAdı", "DerseGelmeyenÖğrenciNumaraları", "TOPLAM", "ÖĞRETMENİNİMZASI"})
        EXPECT_NE(day0.find(caption), std::string::npos) << caption << " in " << day0;
    const std::vector<std::string> texts0 = PageTexts(*pAttendance, 0);
    const auto count = [](const std::vector<std::string>& texts, const std::string& text) {
        return std::count(texts.begin(), texts.end(), text);
    };
    const std::string subject = rok.m_lstPredmety.GetAt(0)->GetShortName();
    EXPECT_GE(count(texts0, subject), 2) << day0;
    EXPECT_GE(count(texts0, f.pA->GetShortName()) + count(texts0, f.pA->GetName()), 2) << day0;
    // Day 1: the lesson of both teachers; the signature row names them both.
    const std::string day1 = JoinedTexts(PageTexts(*pAttendance, 1));
    EXPECT_NE(day1.find(rok.m_lstPredmety.GetAt(1)->GetShortName()), std::string::npos) << day1;
    EXPECT_NE(day1.find(f.pA->GetShortName() + "," + f.pB->GetShortName()), std::string::npos) << day1;
    EXPECT_EQ(day1.find(subject), std::string::npos) << day1;

    // The class list: the class teacher and the home classroom beside each class.
    CTlacZostava* pClasses = f.doc.FindZostava(28);
    ASSERT_EQ(pClasses->m_ExtraColumns.GetCount(), 2);
    EXPECT_EQ(pClasses->GetExtraItem(1, 0)->m_nContent, 22005);
    EXPECT_EQ(pClasses->GetExtraItem(1, 1)->m_nContent, 22006);
    const std::vector<std::string> classTexts = PageTexts(*pClasses, 0);
    const std::string classPage = JoinedTexts(classTexts);
    const auto squeezed = [](std::string text) {
        text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
        return text;
    };
    EXPECT_NE(classPage.find(squeezed(f.pA->GetName())), std::string::npos) << classPage;
    EXPECT_NE(classPage.find("Lab"), std::string::npos) << classPage;
    EXPECT_NE(classPage.find(squeezed(TrimLabel(TranslateText("#1532")))), std::string::npos) << classPage;

    // The duty list: the duty days and places, then the classes of each teacher.
    CTlacZostava* pDuties = f.doc.FindZostava(27);
    ASSERT_EQ(pDuties->m_ExtraColumns.GetCount(), 2);
    EXPECT_EQ(pDuties->GetExtraItem(1, 0)->m_strCaption, "Nöbet Günü Ve Yeri");
    EXPECT_EQ(pDuties->GetExtraItem(1, 1)->m_nContent, 27001);
    const std::string dutyTexts = JoinedTexts(PageTexts(*pDuties, 0));
    EXPECT_NE(dutyTexts.find("Mondayyard"), std::string::npos) << dutyTexts;
    EXPECT_NE(dutyTexts.find(f.pTrieda->GetShortName()), std::string::npos) << dutyTexts;

    // Without the field the duty list keeps only the classes column.
    f.pA->m_pCustomFields->RemoveField("Nöbet Günü Ve Yeri");
    f.doc.CreateDefaultZostavy(27);
    ASSERT_EQ(pDuties->m_ExtraColumns.GetCount(), 1);
    EXPECT_EQ(pDuties->GetExtraItem(1, 0)->m_nContent, 27001);

    // A print copy draws the rows with the same fonts.
    CTlacZostava copy;
    copy.m_pRok = &rok;
    copy.CopyFrom(*pAttendance);
    ASSERT_EQ(copy.m_ExtraRows.GetCount(), 4);
    EXPECT_EQ(copy.GetExtraItem(2, 1)->m_strCaption, "Derse Gelmeyen Öğrenci Numaraları");
    EXPECT_TRUE(copy.GetExtraItem(2, 1)->m_CellFont == pAttendance->GetExtraItem(2, 1)->m_CellFont);
}

/// Files saved before the attendance sheet and the lists had their rows and columns hold these
/// reports without them: some with no table at all (they printed the period numbers, the names,
/// landscape), some with their tables and no extra item. Read back, each takes its rows or
/// columns, and a report without tables prints its kind's built-in layout; what a user chose
/// stays.
TEST(PrintReports, OldFilesAttendanceSheetAndListsTakeTheirBuiltInLayout) {
    ReportFixture f;
    f.pA->m_lstTriedy.AddTail(f.pTrieda);
    const auto bare = [&f](int nKind, bool bTables) {
        CTlacZostava* p = f.doc.FindZostava(nKind);
        p->m_ExtraRows.RemoveAll();
        p->m_ExtraColumns.RemoveAll();
        if (!bTables) {
            p->m_nTyp = nKind;
            p->ResetToDefaults();
        }
    };
    bare(26, false);
    bare(27, true);
    bare(28, false);
    f.doc.FindZostava(28)->m_nHeaderWidth = 3000;  // the user's own header width
    const std::string path = testing::TempDir() + "old_attendance_reports.pux";
    ASSERT_TRUE(f.doc.OnSaveDocument(path));
    CPuxDoc doc;
    ASSERT_TRUE(doc.ReadDocumentFile(path));
    std::remove(path.c_str());

    CTlacZostava* pSheet = doc.FindZostava(26);
    ASSERT_EQ(pSheet->m_ExtraRows.GetCount(), 4);
    EXPECT_EQ(pSheet->m_RowTables.GetCount() + pSheet->m_ColumnTables.GetCount(), 0);  // as stored
    EXPECT_EQ(doc.FindZostava(27)->m_ExtraColumns.GetCount(), 1);                      // the classes (no duty field)
    ASSERT_EQ(doc.FindZostava(28)->m_ExtraColumns.GetCount(), 2);

    struct SCase {
        int nKind;
        bool bLandscape;
        int nPagesAcross;
        int nHeaderWidth;
        std::vector<std::string> texts;
    };
    const SCase cases[] = {
        {26, true, 2, 1000, {"DersAdı", "TOPLAM", "ÖĞRETMENİNİMZASI"}},
        {27, false, 1, 2500, {f.pTrieda->GetShortName()}},
        {28, false, 1, 3000, {TrimLabel(TranslateText("#1532"))}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.nKind);
        const std::unique_ptr<CTlacZostava> pCopy = doc.MakePrintCopy(*doc.FindZostava(c.nKind));
        EXPECT_GT(pCopy->m_RowTables.GetCount() + pCopy->m_ColumnTables.GetCount(), 0);
        EXPECT_EQ(pCopy->m_bLandscape, c.bLandscape);
        EXPECT_EQ(pCopy->m_nPagesAcross, c.nPagesAcross);
        EXPECT_EQ(pCopy->m_nHeaderWidth, c.nHeaderWidth);
        const std::string page = JoinedTexts(PageTexts(*pCopy, 0));
        for (std::string text : c.texts) {
            text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
            EXPECT_NE(page.find(text), std::string::npos) << text << " in " << page;
        }
    }
    // The report itself keeps its stored form until the user changes its layout.
    EXPECT_TRUE(doc.FindZostava(28)->m_bLandscape);
    EXPECT_FALSE(doc.TakeBuiltInLayout(*doc.FindZostava(27)));  // it has its tables
    EXPECT_TRUE(doc.TakeBuiltInLayout(*doc.FindZostava(28)));
    EXPECT_FALSE(doc.FindZostava(28)->m_bLandscape);
}

/// The footer stands in the strip below the table and inside the sheet on every page, the
/// compact summaries' low strip included (their footer ran over the sheet's bottom edge).
TEST(PrintReports, FootersStayOnTheSheetBelowTheTable) {
    ReportFixture f;
    const std::string right = TranslateId(62559);
    for (int nKind : {0, 1, 5, 8, 9, 10, 27}) {
        SCOPED_TRACE(nKind);
        for (const CSize sheet : {CSize(3000, 2000), CSize(2000, 3000), CSize(842, 595)}) {
            CTlacZostava& report = *f.doc.FindZostava(nKind);
            report.Prepare();
            CRecordingDC dc(sheet);
            STlacRenderArgs args;
            args.m_bCountOnly = false;
            args.m_pDC = &dc;
            args.m_nPage = 0;
            args.m_sheet = CRect(CPoint(0, 0), sheet);
            report.Render(args);
            int nFooters = 0;
            for (const DrawEntry* e : dc.GetEntries(DrawKind::TextOut)) {
                if (e->text != right &&
                    e->text.find(f.doc.GetPrintFooterText().empty() ? TranslateId(62669)
                                                                    : f.doc.GetPrintFooterText()) != 0)
                    continue;
                ++nFooters;
                EXPECT_GE(e->rect.top, report.m_rcTable.bottom) << e->text << " " << sheet.cx << "x" << sheet.cy;
                EXPECT_LE(e->rect.bottom, sheet.cy) << e->text << " " << sheet.cx << "x" << sheet.cy;
                EXPECT_GE(e->rect.Height(), sheet.cy / 100) << e->text << " stays readable";
            }
            EXPECT_EQ(nFooters, 2) << sheet.cx << "x" << sheet.cy;
        }
    }
}

/// The footer's date is written in the form the interface's language gives ("#6029"); a form
/// without a conversion gives the numeric date.
TEST(PrintReports, TheFootersDateTakesTheLanguagesForm) {
    ReportFixture f;
    ASSERT_TRUE(f.doc.GetPrintFooterText().empty());
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    const auto footer = [&] {
        for (const std::string& text : PageTexts(*f.doc.FindZostava(0), 0))
            if (text.find(TranslateId(62669)) == 0) return text.substr(TranslateId(62669).size());
        return std::string("no footer");
    };
    const auto formatted = [&](const char* pszForm) {
        char buffer[64];
        std::strftime(buffer, sizeof buffer, pszForm, &tm);
        return std::string(buffer);
    };
    struct Case {
        const char* pszForm;
        const char* pszExpected;
    };
    for (const Case& c : {Case{"%d. %m. %Y", "%d. %m. %Y"}, Case{"%m/%d/%y", "%m/%d/%y"}, Case{"today", "%m/%d/%y"}}) {
        SCOPED_TRACE(c.pszForm);
        RegisterTranslation("#6029", c.pszForm);
        EXPECT_EQ(footer(), formatted(c.pszExpected));
    }
    RegisterTranslation("#6029", "#6029");
}

/// The lessons tables name their subjects in the header row as large as the header row lets
/// them (they took 0.4 of a class row: a few points in a header row several rows tall), and the
/// records of the rows take 0.6 of their row.
TEST(PrintReports, RecordNamesOfTheHeaderRowTakeItsHeight) {
    CPuxDoc doc;
    SSchoolSize size;
    size.nClasses = 30;
    size.nTeachers = 12;
    size.nRooms = 4;
    size.nLessons = 60;
    size.nStudents = 0;
    doc.AdoptRok(GenerateSchool(size, &doc));
    const CRok& rok = *doc.m_pRok;
    for (int nKind : {15, 25}) {
        SCOPED_TRACE(nKind);
        CTlacZostava& report = *doc.FindZostava(nKind);
        report.Prepare();
        CRecordingDC dc(CSize(3000, 2000));
        STlacRenderArgs args;
        args.m_bCountOnly = false;
        args.m_pDC = &dc;
        args.m_nPage = 0;
        args.m_sheet = CRect(0, 0, 3000, 2000);
        report.Render(args);
        const CRect& table = report.m_rcTable;
        int nColumnNames = 0, nRowNames = 0, nTallestRowName = 0, nLowestColumnName = table.Height();
        std::vector<std::pair<int, int>> rowNames;  // top and height of each row's name
        for (const DrawEntry* e : dc.GetEntries(DrawKind::TextOut)) {
            const bool bSubject = std::any_of(
                rok.m_lstPredmety.begin(), rok.m_lstPredmety.end(),
                [&](const CObject* p) { return static_cast<const CPredmet*>(p)->GetShortName() == e->text; });
            if (bSubject && e->rect.top >= table.top && e->rect.left > table.left + table.Width() / 10) {
                ++nColumnNames;
                nLowestColumnName = std::min(nLowestColumnName, static_cast<int>(e->rect.Height()));
            }
            if (e->rect.left < table.left + table.Width() / 10 && e->rect.top > table.top) {
                ++nRowNames;
                nTallestRowName = std::max(nTallestRowName, static_cast<int>(e->rect.Height()));
                rowNames.emplace_back(e->rect.top, e->rect.Height());
            }
        }
        EXPECT_GT(nColumnNames, 3);
        EXPECT_GT(nRowNames, 10);
        // The header row is a tenth of the table: its names at least a thirtieth of the table.
        EXPECT_GE(nLowestColumnName, table.Height() / 30);
        EXPECT_LE(nTallestRowName, table.Height() * 9 / 10 / nRowNames) << "a row's name keeps to its row";
        // The classes' short names fill more than half of their rows (0.4 of a row before: about
        // three points on paper).
        std::sort(rowNames.begin(), rowNames.end());
        for (std::size_t i = 1; nKind == 15 && i < rowNames.size(); ++i)
            EXPECT_GE(rowNames[i].second * 2, rowNames[i].first - rowNames[i - 1].first) << i;
    }
}

/// The extra columns' values of the page drawn, with and without the empty rows hidden: the
/// teachers' occupancy beside each teacher; a teacher without cards prints "0/..." or, hidden,
/// not at all.
TEST(PrintReports, ExtraColumnValuesWithAndWithoutEmptyRowsHidden) {
    ReportFixture f;
    CRok& rok = *f.doc.m_pRok;
    auto* pIdle = new CUcitel;
    pIdle->m_strName = pIdle->m_strShortName = "Idle";
    rok.AddUcitel(pIdle);
    const int nSlots = (rok.IsZeroPeriodOff() ? rok.GetPeriodCount() - 1 : rok.GetPeriodCount()) * rok.GetDenCount();
    const std::string all = "/" + std::to_string(nSlots);
    CTlacZostava* pTeachers = f.doc.FindZostava(6);
    auto* pItem = new CTlacZostavaExtraItem;
    pItem->m_nContent = -206;
    pItem->m_nSize = 60;  // wide enough for the value on one line
    pTeachers->m_ExtraColumns.AddTail(pItem);
    for (bool bHide : {false, true}) {
        SCOPED_TRACE(bHide);
        pTeachers->m_bHideEmptyRows = bHide;
        // The extra columns go on the last band of columns.
        const std::vector<std::string> texts = PageTexts(*pTeachers, pTeachers->GetPageCount() - 1);
        const auto has = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
        // Teacher A: the double period, the shared lesson, a half: 4; teacher B: 2.
        EXPECT_TRUE(has("4" + all)) << JoinedTexts(texts);
        EXPECT_TRUE(has("2" + all)) << JoinedTexts(texts);
        EXPECT_EQ(has("0" + all), !bHide) << JoinedTexts(texts);
        EXPECT_EQ(JoinedTexts(texts).find("Idle") != std::string::npos, !bHide) << JoinedTexts(texts);
    }
}

TEST(PrintReports, PrintJobCountsSheetsOverReports) {
    ReportFixture f;
    std::vector<CTlacZostava*> reports = {f.doc.FindZostava(0), f.doc.FindZostava(1)};
    CReportPrintJob job(reports);
    EXPECT_EQ(job.GetSheetCount(), 1 + 2);
    EXPECT_EQ(job.GetSheetReport(0), reports[0]);
    EXPECT_EQ(job.GetSheetReport(2), reports[1]);
    EXPECT_EQ(job.GetSheetReport(3), nullptr);
    EXPECT_TRUE(job.IsLandscape(0));
}

/// A report that fits its height takes at most sixty rows a page; more go onto further pages
/// down, spread evenly (the demo's students summary printed 650 rows on one sheet, a black
/// block). The column bands stay as they were: ten columns a page.
TEST(PrintReports, FittedSummariesTakeAtMostSixtyRowsAPage) {
    struct SCase {
        int nStudents;
        int nBandsDown;
    };
    for (const SCase& c : {SCase{60, 1}, SCase{61, 2}, SCase{130, 3}}) {
        CPuxDoc doc;
        SSchoolSize size;
        size.nClasses = 2;
        size.nTeachers = 2;
        size.nRooms = 2;
        size.nLessons = 4;
        size.nStudents = c.nStudents;
        doc.AdoptRok(GenerateSchool(size, &doc));
        ASSERT_EQ(doc.m_pRok->m_lstZiaci.GetCount(), c.nStudents);
        CTlacZostava* pSummary = doc.FindZostava(17);
        ASSERT_NE(pSummary, nullptr);
        pSummary->Prepare();
        ASSERT_EQ(pSummary->m_pageGroups.size(), 1u);
        CTlacRender render(doc.m_pRok, pSummary);
        render.AddPageObjects(&pSummary->m_pageGroups[0]);
        for (CObject* pTable : pSummary->m_RowTables) {
            render.m_rowTables.emplace_back();
            pSummary->CollectObjects(render.m_rowTables.back(), pTable);
        }
        for (CObject* pTable : pSummary->m_ColumnTables) {
            render.m_columnTables.emplace_back();
            pSummary->CollectObjects(render.m_columnTables.back(), pTable);
        }
        render.BuildAllStrips();
        ASSERT_EQ(static_cast<int>(render.m_splitRows.size()), c.nStudents);
        const int nPages = render.CountPages(pSummary->m_bFixedCellWidth, pSummary->m_bFixedCellHeight);
        EXPECT_EQ(render.m_nRowBands, c.nBandsDown) << c.nStudents;
        EXPECT_EQ(nPages, render.m_nColumnBands * c.nBandsDown) << c.nStudents;
        // Every row on one band down, each band as full as an even share (the last takes the rest).
        std::vector<int> perBand(static_cast<std::size_t>(c.nBandsDown), 0);
        for (const auto& pRow : render.m_splitRows)
            for (int r = 0; r < c.nBandsDown; ++r)
                if (pRow->m_pages[static_cast<std::size_t>(r)]) ++perBand[static_cast<std::size_t>(r)];
        EXPECT_EQ(std::accumulate(perBand.begin(), perBand.end(), 0), c.nStudents);
        EXPECT_LE(*std::max_element(perBand.begin(), perBand.end()), CTlacRender::kMaxFittedRows);
        EXPECT_EQ(*std::max_element(perBand.begin(), perBand.end()), (c.nStudents + c.nBandsDown - 1) / c.nBandsDown);
    }
}

TEST(PrintReports, JsonForm) {
    CPuxDoc doc;
    CTlacZostava* pReport = doc.FindZostava(0);
    pReport->m_nCellWidth = 1500;
    pReport->m_bFixedCellWidth = 0;
    pReport->m_nFarbaLeftOnlyTriangle = 1;
    JSONNode node;
    pReport->ExchangeJson(node, true);
    EXPECT_DOUBLE_EQ(node.FindChild("cellwidth")->GetDouble(), 0.15);
    EXPECT_EQ(node.FindChild("fitwidth")->GetInt(), 1);
    EXPECT_EQ(node.FindChild("cardcolorpos")->GetValueText(), "topleft");
    EXPECT_EQ(node.FindChild("page_tables")->GetItem(0)->GetValueText(), "classes");

    // Read back into another report: 0.15 is 1500 again (not 1499).
    CTlacZostava* pOther = doc.FindZostava(1);
    const std::string text = node.ToText();
    auto parsed = JSONNode::Parse(R"({"cellwidth": 0.15, "fitwidth": 0, "cardcolorpos": "left",
        "page_tables": ["classes", "weeks", "rooms"], "splitpage_w": 3, "splitpage_h": 1})");
    ASSERT_TRUE(parsed);
    pOther->ExchangeJson(*parsed, false);
    EXPECT_EQ(pOther->m_nCellWidth, 1500);
    EXPECT_EQ(pOther->m_bFixedCellWidth, 1);
    EXPECT_EQ(pOther->m_nFarbaLeftOnly, 1);
    EXPECT_EQ(pOther->m_nFarbaLeftOnlyTriangle, 0);
    ASSERT_EQ(pOther->m_PageTables.GetCount(), 2);  // "rooms" is no table name
    EXPECT_EQ(static_cast<CTlacDefObject*>(pOther->m_PageTables.GetAt(1))->m_nType, 2);
    EXPECT_EQ(pOther->m_nSheetMode, 2);
    auto back = JSONNode::Parse(text);
    ASSERT_TRUE(back);
    pOther->ExchangeJson(*back, false);
    EXPECT_EQ(pOther->m_nCellWidth, 1500);
    EXPECT_EQ(pOther->m_nFarbaLeftOnlyTriangle, 1);
}

TEST(PrintReports, JsonFormCarriesStylesCellHeadersExtrasAndColours) {
    CPuxDoc doc;
    CTlacZostava* pReport = doc.FindZostava(26);
    ASSERT_NE(pReport, nullptr);
    // A card style of its own, the supervision cell's size stored negative, a custom-field
    // column, the grid's times on two lines and the row header colours.
    CPrintKartaStyle* pStyle = pReport->FindCardStyle(2, 3, 0);
    pStyle->m_abEnabled[CPrintKartaStyle::Count] = 1;
    pStyle->m_anPos[CPrintKartaStyle::Count] = 4;
    pStyle->m_nTeacherNameCol = 1;
    pStyle->m_bHideHomeRoom = 0;
    pStyle->m_aFont[CPrintKartaStyle::Subjects].m_dRatio = 0.3;
    pReport->EnsureSupervisionCell();
    static_cast<CTlacZostavaCellItem*>(pReport->m_pCellDozor->m_Items.GetAt(0))->m_fRelSize = -0.25;
    auto* pField = new CTlacZostavaExtraItem;
    pField->m_nContent = -3;  // a custom field's column
    pField->m_strCaption = "Duty";
    pField->m_nSize = 30;
    pReport->m_ExtraColumns.AddTail(pField);
    CPrintMriezka& grid = doc.GetCardPrintSettings()->m_aGrid[26];
    grid.m_bTimesTwoLines = 1;
    grid.m_nRecordNameMode = 2;
    grid.m_fontDay.m_dRatio = 0.2;
    pReport->m_ColorRects[0].m_bTlacitPozadie = true;
    pReport->m_ColorRects[0].m_rgbBackColor1 = RGB(0x12, 0x34, 0x56);
    pReport->m_ColorRects[0].m_nPaddingLeft = 7;

    JSONNode node;
    pReport->ExchangeJson(node, true);
    ASSERT_TRUE(node.FindChild("extrarows"));
    const JSONNode* pRow = node.FindChild("extrarows")->GetItem(1);
    EXPECT_EQ(pRow->FindChild("typ")->GetValueText(), "empty");
    EXPECT_EQ(pRow->FindChild("name")->GetValueText(), "Derse Gelmeyen Öğrenci Numaraları");
    EXPECT_EQ(pRow->FindChild("headerstyle")->FindChild("vertical")->GetInt(), 1);
    EXPECT_EQ(node.FindChild("extracolumns")->GetItem(0)->FindChild("typ")->GetInt(), -3);
    EXPECT_DOUBLE_EQ(node.FindChild("classroomsupervisionstyle")->FindChild("size")->GetDouble(), 0.25);
    EXPECT_EQ(node.FindChild("gridheadertexts")->FindChild("time")->FindChild("column")->GetValueText(), "2lines");
    EXPECT_EQ(node.FindChild("gridheadertexts")->FindChild("days")->FindChild("column")->GetValueText(), "short");
    // A title font without a face is written as it prints: the program's, bold.
    EXPECT_EQ(node.FindChild("pageheader")->FindChild("bold")->GetInt(), 1);
    EXPECT_EQ(node.FindChild("rowheadercolors")->FindChild("bgcolor1")->GetValueText(), "#123456");
    EXPECT_GE(node.FindChild("cardstyles")->GetItemCount(), 2);

    // Read into another document's report of the kind.
    CPuxDoc other;
    CTlacZostava* pBack = other.FindZostava(26);
    pBack->m_ExtraRows.RemoveAll();
    other.GetCardPrintSettings()->m_aGrid[26].m_nRecordNameMode = 1;
    pBack->m_ColorRects[0].m_nPaddingLeft = 3;
    auto parsed = JSONNode::Parse(node.ToText());
    ASSERT_TRUE(parsed);
    pBack->ExchangeJson(*parsed, false);
    ASSERT_EQ(pBack->m_ExtraRows.GetCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const auto* a = pReport->GetExtraItem(2, i);
        const auto* b = pBack->GetExtraItem(2, i);
        EXPECT_EQ(b->m_nContent, a->m_nContent) << i;
        EXPECT_EQ(b->m_strCaption, a->m_strCaption) << i;
        EXPECT_EQ(b->m_nSize, a->m_nSize) << i;
        ASSERT_TRUE(b->m_HeaderFont && b->m_HeaderFont->m_LogFont) << i;
        EXPECT_EQ(b->m_HeaderFont->m_LogFont->lfEscapement, a->m_HeaderFont->m_LogFont->lfEscapement) << i;
        EXPECT_DOUBLE_EQ(b->m_HeaderFont->m_dRatio, a->m_HeaderFont->m_dRatio) << i;
    }
    ASSERT_EQ(pBack->m_ExtraColumns.GetCount(), 1);
    EXPECT_EQ(pBack->GetExtraItem(1, 0)->m_nContent, -3);
    EXPECT_EQ(pBack->GetExtraItem(1, 0)->m_nSize, 30);
    CPrintKartaStyle* pRead = nullptr;
    for (CObject* p : pBack->m_CardStyles) {
        auto* q = static_cast<CPrintKartaStyle*>(p);
        if (q->m_nDlzka == 2 && q->m_nPocetRiadkov == 3 && q->m_nBezTriedyAleboUcitela == 0) pRead = q;
    }
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->m_nPrintArea, 26);
    EXPECT_EQ(pRead->m_abEnabled, pStyle->m_abEnabled);
    EXPECT_EQ(pRead->m_anPos, pStyle->m_anPos);
    EXPECT_EQ(pRead->m_nTeacherNameCol, 1);
    EXPECT_EQ(pRead->m_bHideHomeRoom, 0);
    EXPECT_DOUBLE_EQ(pRead->m_aFont[CPrintKartaStyle::Subjects].m_dRatio, 0.3);
    EXPECT_DOUBLE_EQ(static_cast<CTlacZostavaCellItem*>(pBack->m_pCellDozor->m_Items.GetAt(0))->m_fRelSize, 0.25);
    const CPrintMriezka& backGrid = other.GetCardPrintSettings()->m_aGrid[26];
    EXPECT_EQ(backGrid.m_bTimesTwoLines, 1);
    EXPECT_EQ(backGrid.m_nRecordNameMode, 2);
    EXPECT_DOUBLE_EQ(backGrid.m_fontDay.m_dRatio, 0.2);
    ASSERT_TRUE(other.GetCardPrintSettings()->m_aHeader[26].m_fontTitle.m_LogFont);
    EXPECT_GE(other.GetCardPrintSettings()->m_aHeader[26].m_fontTitle.m_LogFont->lfWeight, 700);
    // The colour part's colours come back; its padding is no part of the form.
    EXPECT_TRUE(pBack->m_ColorRects[0].m_bTlacitPozadie);
    EXPECT_EQ(pBack->m_ColorRects[0].m_rgbBackColor1, static_cast<std::int32_t>(RGB(0x12, 0x34, 0x56)));
    EXPECT_EQ(pBack->m_ColorRects[0].m_nPaddingLeft, 3);
}

TEST(PrintReports, GroupsOfADivisionKeepTheirBands) {
    ReportFixture f;
    CFastObList halves;
    f.pTrieda->CollectSkupinaOfDelenie(1, halves);
    // The second half alone on day 3: its band is the lower half, whatever the first does.
    CHodina* pAlone = f.AddLesson(4, {f.pB}, static_cast<CSkupina*>(halves.GetAt(1)), 0, 3, 2);
    CTTRowRenderer rows;
    rows.m_pRok = f.doc.m_pRok;
    rows.m_pObject = f.pTrieda;
    rows.m_bGroupLayout = true;
    rows.m_nDayMask = 1 << 3;
    rows.m_nFirstPeriod = 1;
    rows.m_nLastPeriod = 4;
    CFastObList cards;
    for (CObject* p : pAlone->m_lstKarty) cards.Add(p);
    rows.m_pCards = &cards;
    rows.Layout();
    ASSERT_EQ(rows.GetBoxes().size(), 1u);
    EXPECT_DOUBLE_EQ(rows.GetBoxes()[0].m_dUpper, 0.5);
    EXPECT_DOUBLE_EQ(rows.GetBoxes()[0].m_dLower, 1.0);
    // Without the group layout (the grid view) the card fills the row.
    rows.m_bGroupLayout = false;
    rows.Layout();
    ASSERT_EQ(rows.GetBoxes().size(), 1u);
    EXPECT_DOUBLE_EQ(rows.GetBoxes()[0].m_dUpper, 0.0);
}

TEST(PrintReports, OccupancyOfTwentyEightOfThirtyFive) {
    ReportFixture f;
    CRok& rok = *f.doc.m_pRok;
    // A week of 5 days of 7 periods (the zero period off).
    ASSERT_TRUE(rok.SetPeriodCount(rok.IsZeroPeriodOff() ? 8 : 7));
    const int nPeriods = rok.IsZeroPeriodOff() ? rok.GetPeriodCount() - 1 : rok.GetPeriodCount();
    ASSERT_EQ(nPeriods * rok.GetDenCount(), 35);
    // 28 single periods of one lesson on distinct day-periods (the fixture's cards take 4 more).
    auto* p = new CHodina;
    p->AttachToRok(&rok);
    p->m_pPredmet = rok.m_lstPredmety.GetAt(5);
    p->m_lstUcitelia.AddTail(f.pA);
    p->m_lstSkupiny.AddTail(f.pTrieda->GetEntireSkupina());
    p->m_nCount = 28;
    p->m_nSlotCount = 1;
    rok.AddHodina(p);
    rok.CreateMissingKarta(p);
    ASSERT_EQ(p->m_lstKarty.GetCount(), 28);
    int k = 0;
    for (CObject* o : p->m_lstKarty) {
        const int nDay = k / 7, nPeriod = rok.GetFirstPeriod() + k % 7;
        ++k;
        ASSERT_TRUE(PlaceKarta(static_cast<CKarta*>(o), 1 << nDay, nPeriod, -1, -1));
    }
    CTlacRender render(&rok, f.doc.FindZostava(5));
    auto* pItem = new CTlacZostavaExtraItem;
    pItem->m_nContent = -206;
    f.doc.FindZostava(5)->m_ExtraColumns.AddTail(pItem);
    render.m_rowTables.emplace_back();
    render.m_rowTables.back().Add(f.pTrieda);
    render.BuildAllStrips();
    for (CObject* o : p->m_lstKarty) render.m_pageCards.Add(o);
    render.FillStripCards(0, false);
    ASSERT_EQ(render.m_splitRows.size(), 1u);
    EXPECT_EQ(render.m_splitRows[0]->GetExtraValueText(1, 0), "28/35");
}

TEST(PrintReports, GoldenDrawCallsOfACard) {
    ReportFixture f;
    f.pA->m_strShortName = "AB";
    f.pB->m_strShortName = "CD";
    f.pBoth->m_pPredmet->m_strShortName = "MA";
    CRecordingDC dc(CSize(400, 300));
    std::unique_ptr<CPrintKartaStyle> pStyle(CPrintKartaStyle::CreateForKind(f.doc.m_pRok, 0, 1));
    pStyle->m_aFont[CPrintKartaStyle::Subjects].SetAppFont(0.26);
    pStyle->m_aFont[CPrintKartaStyle::Teachers].SetAppFont(0.1);
    pStyle->m_aFont[CPrintKartaStyle::Classrooms].SetAppFont(0.1);
    pStyle->m_aFont[CPrintKartaStyle::GroupNames].SetAppFont(0.1);
    STlacCardDraw draw;
    draw.m_pKarta = static_cast<CKarta*>(f.pBoth->m_lstKarty.GetAt(0));
    draw.m_pStyle = pStyle.get();
    draw.m_pOwner = f.pTrieda;
    draw.m_rect = CRect(0, 0, 200, 100);
    draw.m_nRefHeight = 100;
    DrawPrintCard(dc, draw);
    std::string calls;
    for (const DrawEntry& e : dc.GetEntries()) {
        if (e.kind == DrawKind::FillSolidRect)
            calls += "fill " + std::to_string(e.rect.left) + "," + std::to_string(e.rect.top) + "," +
                     std::to_string(e.rect.right) + "," + std::to_string(e.rect.bottom) + "\n";
        else if (e.kind == DrawKind::TextOut)
            calls += "text \"" + e.text + "\" " + std::to_string(e.rect.left) + "," + std::to_string(e.rect.top) +
                     " h" + std::to_string(e.font.nHeight) + (e.font.nWeight >= FW_BOLD ? " bold" : "") + "\n";
        else
            calls += "other\n";
    }
    // The subject in the middle (bold, 0.26 of 100), both teachers' short names joined by
    // " / " at the bottom right (0.1 of 100); the whole class shows no group text.
    EXPECT_EQ(calls,
              "fill 1,1,200,100\n"
              "text \"MA\" 84,37 h26 bold\n"
              "text \"AB / CD\" 148,85 h10\n")
        << calls;
}

/// The texts of a card drawn by each kind's default style never run over each other nor out of
/// the card, however long they are: a lesson of eight classes and four teachers (the subject
/// timetables' class list at the bottom right once wrapped up over the teachers at the right).
TEST(PrintReports, CardPartsNeverOverlap) {
    ReportFixture f;
    CRok& rok = *f.doc.m_pRok;
    std::vector<CTrieda*> classes;
    for (int i = 0; i < 7; ++i) {
        auto* p = new CTrieda;
        p->AttachToRok(&rok);
        p->m_strName = p->m_strShortName = "K" + std::to_string(i + 2);
        p->CreateDefaultSkupina(false);
        rok.AddTrieda(p, true);
        classes.push_back(p);
    }
    CHodina* pLesson = f.AddLesson(0, {f.pA, f.pB}, f.pTrieda->GetEntireSkupina(), 0, 3, 2);
    for (CTrieda* p : classes) pLesson->m_lstSkupiny.AddTail(p->GetEntireSkupina());
    f.pA->m_strName = "Alexandra Longname-Teacher";
    f.pB->m_strName = "Bartholomew Longname-Teacher";
    f.pA->m_strShortName = "Longname-A";
    f.pB->m_strShortName = "Longname-B";
    pLesson->m_pPredmet->m_strShortName = "Mathematics";
    pLesson->m_pPredmet->m_strName = "Mathematics and Geometry";
    auto* pKarta = static_cast<CKarta*>(pLesson->m_lstKarty.GetAt(0));
    struct SCase {
        int nKind;
        CSize card;
    };
    const SCase cases[] = {{4, {200, 100}}, {4, {120, 60}}, {4, {60, 40}},  {0, {200, 100}}, {0, {90, 50}},
                           {1, {200, 100}}, {1, {90, 50}},  {3, {160, 80}}, {3, {60, 30}},   {2, {120, 60}},
                           {17, {120, 60}}, {18, {80, 40}}, {8, {50, 30}},  {9, {50, 30}}};
    for (const SCase& c : cases) {
        std::unique_ptr<CPrintKartaStyle> pStyle(CPrintKartaStyle::CreateForKind(&rok, c.nKind, 1));
        // The ratios the report gives a new style of the kind.
        const int k = c.nKind;
        pStyle->m_aFont[CPrintKartaStyle::Subjects].SetAppFont(k == 1 || k == 3 ? 0.1 : 0.26);
        pStyle->m_aFont[CPrintKartaStyle::Teachers].SetAppFont(0.1);
        pStyle->m_aFont[CPrintKartaStyle::Classes].SetAppFont(k == 1 || k == 3 ? 0.26 : 0.1);
        pStyle->m_aFont[CPrintKartaStyle::GroupNames].SetAppFont(0.1);
        pStyle->m_aFont[CPrintKartaStyle::Count].SetAppFont(0.2);
        pStyle->m_aFont[CPrintKartaStyle::Classrooms].SetAppFont(0.1);
        pStyle->m_aFont[CPrintKartaStyle::Time].SetAppFont(0.1);
        pStyle->m_bHideWholeClassGroup = 0;
        pStyle->m_abEnabled[CPrintKartaStyle::Time] = 1;
        pStyle->m_anPos[CPrintKartaStyle::Time] = pStyle->m_anPos[CPrintKartaStyle::Count];
        STlacCardDraw draw;
        draw.m_pKarta = pKarta;
        draw.m_pStyle = pStyle.get();
        draw.m_pOwner = k == 4 ? static_cast<CRokObject*>(pLesson->m_pPredmet) : f.pTrieda;
        draw.m_nKind = k;
        draw.m_rect = CRect(CPoint(300, 200), c.card);
        draw.m_nRefHeight = std::max(c.card.cx, c.card.cy);
        CRecordingDC dc(CSize(1000, 1000));
        DrawPrintCard(dc, draw);
        const std::vector<const DrawEntry*> texts = dc.GetEntries(DrawKind::TextOut);
        const std::string where =
            "kind " + std::to_string(k) + " card " + std::to_string(c.card.cx) + "x" + std::to_string(c.card.cy);
        EXPECT_GE(texts.size(), 2u) << where;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const CRect& r = texts[i]->rect;
            EXPECT_TRUE(r.left >= draw.m_rect.left && r.top >= draw.m_rect.top && r.right <= draw.m_rect.right &&
                        r.bottom <= draw.m_rect.bottom)
                << where << ": \"" << texts[i]->text << "\" at " << r.left << "," << r.top << "," << r.right << ","
                << r.bottom;
            for (std::size_t j = 0; j < i; ++j) {
                const CRect& q = texts[j]->rect;
                const bool bOverlap = r.left < q.right && q.left < r.right && r.top < q.bottom && q.top < r.bottom;
                EXPECT_FALSE(bOverlap) << where << ": \"" << texts[i]->text << "\" runs over \"" << texts[j]->text
                                       << "\"";
            }
        }
    }
}

TEST(PrintReports, RightToLeftPagesAreMirrored) {
    ReportFixture f;
    CRecordingDC left(CSize(3000, 2000)), right(CSize(3000, 2000));
    const STlacCardDraw a = *FindCard(f.DrawClassPage(left), f.pBoth);
    f.doc.FindZostava(0)->m_bRightToLeft = true;
    const STlacCardDraw b = *FindCard(f.DrawClassPage(right), f.pBoth);
    const CRect& T = f.doc.FindZostava(0)->m_rcTable;
    // x becomes table right - (x - table left); y stays.
    EXPECT_EQ(b.m_rect.left, T.right - (a.m_rect.right - T.left));
    EXPECT_EQ(b.m_rect.right, T.right - (a.m_rect.left - T.left));
    EXPECT_EQ(b.m_rect.top, a.m_rect.top);
}

TEST(PrintReports, BreakDutiesOfTheTeachersPage) {
    ReportFixture f;
    CRok& rok = *f.doc.m_pRok;
    CUcebna* pYard = rok.m_lstUcebne.GetAt(0);
    CUcebna* pHall = rok.m_lstUcebne.GetAt(1);
    pYard->m_strShortName = "Yard";
    pHall->m_strShortName = "Hall";
    while (!rok.m_lstDozory.IsEmpty()) rok.m_lstDozory.Delete(rok.m_lstDozory.GetAt(0));
    // Teacher A: the break before period 1 on day 0 (where the double period starts) in the
    // yard, and through period 3 on day 1 in the hall.
    CDozor* pBreak = rok.FindOrAddDozor(pYard, -1, -1, 0, 1, true);
    pBreak->m_pUcitel = f.pA;
    CDozor* pDuring = rok.FindOrAddDozor(pHall, -1, -1, 1, 3, false);
    pDuring->m_pUcitel = f.pA;
    // And the break before period 3 on day 0, in the yard too.
    CDozor* pLater = rok.FindOrAddDozor(pYard, -1, -1, 0, 3, true);
    pLater->m_pUcitel = f.pA;

    CTlacZostava* pTeachers = f.doc.FindZostava(1);
    std::vector<STlacCardDraw> cards;
    pTeachers->m_drawCard = [&cards](CDC& d, const STlacCardDraw& draw) {
        cards.push_back(draw);
        DrawPrintCard(d, draw);
    };
    pTeachers->Prepare();
    const auto drawPage = [&](CRecordingDC& dc, int nPage, bool bDuties) {
        STlacRenderArgs args;
        args.m_bCountOnly = false;
        args.m_pDC = &dc;
        args.m_nPage = nPage;
        args.m_sheet = CRect(0, 0, 3000, 2000);
        args.m_bShowBreakDuties = bDuties;
        pTeachers->Render(args);
    };
    CRecordingDC dcA(CSize(3000, 2000)), dcB(CSize(3000, 2000)), dcOff(CSize(3000, 2000));
    drawPage(dcA, 0, true);
    const std::vector<STlacCardDraw> cardsA = cards;
    drawPage(dcB, 1, true);
    drawPage(dcOff, 0, false);
    pTeachers->m_drawCard = nullptr;

    const auto texts = [](const CRecordingDC& dc, const std::string& text) {
        int n = 0;
        for (const DrawEntry* e : dc.GetEntries(DrawKind::TextOut)) n += e->text == text ? 1 : 0;
        return n;
    };
    EXPECT_EQ(texts(dcA, "Yard"), 2);
    EXPECT_EQ(texts(dcA, "Hall"), 1);
    EXPECT_EQ(texts(dcB, "Yard") + texts(dcB, "Hall"), 0);
    EXPECT_EQ(texts(dcOff, "Yard") + texts(dcOff, "Hall"), 0);

    // The boxes (the white fills the duties add), in drawing order: day 0's breaks before
    // period 1 (the run's first slot: from its left edge, a tenth of a column wide) and before
    // period 3 (straddling the slot's edge, a tenth on each side), then day 1's duty through
    // period 3 (in the middle, four tenths wide).
    const STlacCardDraw* pDouble = FindCard(cardsA, f.pDouble);
    ASSERT_TRUE(pDouble);
    const auto whites = [](const CRecordingDC& dc) {
        std::vector<CRect> out;
        for (const DrawEntry* e : dc.GetEntries(DrawKind::FillSolidRect))
            if (e->colour == RGB(255, 255, 255)) out.push_back(e->rect);
        return out;
    };
    std::vector<CRect> boxes = whites(dcA);
    for (const CRect& r : whites(dcOff)) {
        const auto it = std::find(boxes.begin(), boxes.end(), r);
        if (it != boxes.end()) boxes.erase(it);
    }
    ASSERT_EQ(boxes.size(), 3U);
    const CRect& first = boxes[0];
    const CRect& straddling = boxes[1];
    const CRect& during = boxes[2];
    // m = a tenth of the column, truncated; the middle box is the column less 6 m.
    const int m = first.Width();
    const int nColumn = during.Width() + 6 * m;
    EXPECT_NEAR(first.left, pDouble->m_rect.left, 10);
    EXPECT_EQ(m, nColumn / 10);
    EXPECT_NEAR(straddling.Width(), 2 * first.Width(), 3);
    EXPECT_NEAR(straddling.left + straddling.Width() / 2, first.left + 2 * nColumn, 10);
    EXPECT_GE(during.top, pDouble->m_rect.bottom - 2);
}

TEST(PrintReports, SupervisionCellItemsLabelTheDuties) {
    ReportFixture f;
    CRok& rok = *f.doc.m_pRok;
    CUcebna* pYard = rok.m_lstUcebne.GetAt(0);
    pYard->m_strShortName = "Yard";
    f.pA->m_strShortName = "TA";
    while (!rok.m_lstDozory.IsEmpty()) rok.m_lstDozory.Delete(rok.m_lstDozory.GetAt(0));
    // Teacher A supervises the yard through period 3 on day 1.
    CDozor* pDuring = rok.FindOrAddDozor(pYard, -1, -1, 1, 3, false);
    pDuring->m_pUcitel = f.pA;

    CTlacZostava* pTeachers = f.doc.FindZostava(1);
    ASSERT_TRUE(pTeachers->m_pCellDozor);
    auto& items = pTeachers->m_pCellDozor->m_Items;
    auto* pFirst = static_cast<CTlacZostavaCellItem*>(items.GetAt(0));
    const auto dutyTexts = [&] {
        pTeachers->Prepare();
        CRecordingDC dc(CSize(3000, 2000));
        STlacRenderArgs args;
        args.m_bCountOnly = false;
        args.m_pDC = &dc;
        args.m_nPage = 0;
        args.m_sheet = CRect(0, 0, 3000, 2000);
        pTeachers->Render(args);
        std::vector<DrawEntry> out;
        for (const DrawEntry* e : dc.GetEntries(DrawKind::TextOut))
            if (e->text == "Yard" || e->text == "TA") out.push_back(*e);
        return out;
    };
    // The default item: the place of a teacher's duty, in the middle.
    std::vector<DrawEntry> texts = dutyTexts();
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_EQ(texts[0].text, "Yard");
    const int nDefaultHeight = texts[0].font.nHeight;

    // The teachers instead, and then a second item with the place, top left, in its own face.
    pFirst->m_nContent = 2;
    texts = dutyTexts();
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_EQ(texts[0].text, "TA");
    auto* pSecond = new CTlacZostavaCellItem;
    pSecond->m_nContent = 5;
    pSecond->m_fRelSize = pFirst->m_fRelSize / 2;
    pSecond->m_nPosition = 1;
    SLogFont face;
    face.lfFaceName = "Verdana";
    face.lfWeight = 700;
    pSecond->m_Font = face;
    items.AddTail(pSecond);
    texts = dutyTexts();
    ASSERT_EQ(texts.size(), 2U);
    EXPECT_EQ(texts[0].text, "TA");
    EXPECT_EQ(texts[1].text, "Yard");
    EXPECT_EQ(texts[1].font.strFace, "Verdana");
    EXPECT_EQ(texts[1].font.nWeight, 700);
    EXPECT_LE(texts[1].font.nHeight, texts[0].font.nHeight);
    // The box through the period is higher than wide: its texts are turned.
    EXPECT_EQ(texts[0].font.nEscapement, 900);
    EXPECT_EQ(texts[1].font.nEscapement, 900);
    // A larger share of the row gives a larger text (as far as the box lets it grow).
    pFirst->m_fRelSize /= 4;
    texts = dutyTexts();
    ASSERT_EQ(texts.size(), 2U);
    EXPECT_LT(texts[0].font.nHeight, nDefaultHeight);
}

TEST(PrintFilter, DaysAndPeriodRangeOfThePrintedTables) {
    ReportFixture f;
    CRok& rok = *f.doc.m_pRok;
    auto filter = std::make_shared<CFilter>(&rok);
    // A new filter takes the year's "any day" entry: every single day, in order.
    ASSERT_NE(filter->m_pDay, nullptr);
    EXPECT_EQ(filter->m_pDay->m_nTyp, ObdobieAnyOne);
    ASSERT_EQ(static_cast<int>(filter->GetDays().size()), rok.GetDenCount());
    EXPECT_EQ(filter->GetDays()[1], rok.FindDenByIndex(1));

    CTlacZostava* pClasses = f.doc.FindZostava(0);
    const auto periodNumbers = [&] {
        CFastObList periods;
        pClasses->CollectObjects(periods, pClasses->m_ColumnTables.GetAt(0));
        std::vector<int> out;
        for (CObject* p : periods) out.push_back(static_cast<CPeriod*>(p)->m_nNumber);
        return out;
    };
    const int nFirst = rok.GetFirstPeriod();
    const int nLast = rok.GetPeriodCount() - 1;
    ASSERT_GE(nLast - nFirst, 3);
    pClasses->m_pPrintFilter = filter;
    std::vector<int> every(static_cast<std::size_t>(nLast - nFirst + 1));
    std::iota(every.begin(), every.end(), nFirst);
    struct SRange {
        int nFirst, nLast;
        std::vector<int> expected;
    };
    const std::vector<SRange> ranges = {
        {-1, -1, every},
        {nFirst + 1, nFirst + 2, {nFirst + 1, nFirst + 2}},
        {nFirst + 2, nFirst + 2, {nFirst + 2}},  // one period
        {nFirst + 3, nFirst + 1, {}},            // an empty range
        {-1, nFirst, {nFirst}},                  // through the first
        {nLast, -1, {nLast}},                    // from the last
    };
    for (const SRange& r : ranges) {
        filter->m_nFirstPeriod = r.nFirst;
        filter->m_nLastPeriod = r.nLast;
        EXPECT_EQ(periodNumbers(), r.expected) << r.nFirst << ".." << r.nLast;
    }

    // One day: the class page has the one row; its cards print, the other days' do not.
    filter->m_nFirstPeriod = filter->m_nLastPeriod = -1;
    filter->m_pDay = rok.FindDenByIndex(1);
    ASSERT_EQ(filter->GetDays(), (std::vector<const CObdobie*>{rok.FindDenByIndex(1)}));
    CRecordingDC dc(CSize(3000, 2000));
    const std::vector<STlacCardDraw> cards = f.DrawClassPage(dc);
    EXPECT_TRUE(FindCard(cards, f.pBoth));
    EXPECT_FALSE(FindCard(cards, f.pDouble));
    EXPECT_FALSE(FindCard(cards, f.pHalf1));
    const std::vector<std::string> page = PageTexts(*pClasses, 0);
    for (int nDay = 0; nDay < rok.GetDenCount(); ++nDay)
        EXPECT_EQ(std::count(page.begin(), page.end(), rok.FindDenByIndex(nDay)->GetShortName()), nDay == 1 ? 1 : 0)
            << nDay << ": " << JoinedTexts(page);

    // The empty range prints the page with no period and no card.
    filter->m_nFirstPeriod = nFirst + 3;
    filter->m_nLastPeriod = nFirst + 1;
    CRecordingDC empty(CSize(3000, 2000));
    EXPECT_TRUE(f.DrawClassPage(empty).empty());
    EXPECT_EQ(pClasses->GetPageCount(), 1);

    // A day entry gone from the year is the "any day" entry again.
    CFilter& docFilter = f.doc.GetPrintFilter();
    CDen gone;
    docFilter.m_pDay = &gone;
    EXPECT_EQ(f.doc.GetPrintFilter().m_pDay, CFilter(&rok).m_pDay);
    pClasses->m_pPrintFilter = nullptr;
}

TEST(PrintFilter, SubsetsOfEveryRecordOrNoneAreAll) {
    ReportFixture f;
    CRok& rok = *f.doc.m_pRok;
    CFilter& filter = f.doc.GetPrintFilter();
    EXPECT_TRUE(filter.IsAll());
    // Both teachers chosen is every teacher; one is a subset that leaves the other out.
    filter.m_teachers.SetObjects({f.pA, f.pB});
    EXPECT_TRUE(filter.m_teachers.m_bAll);
    EXPECT_TRUE(filter.m_teachers.m_list.empty());
    filter.m_teachers.SetObjects({f.pB});
    EXPECT_FALSE(filter.m_teachers.m_bAll);
    EXPECT_EQ(filter.GetExcluded(), std::vector<const CObject*>{f.pA});
    EXPECT_EQ(filter.m_teachers.GetCountText(), "Selected 1:\r\n");
    EXPECT_EQ(filter.m_teachers.GetText(), f.pB->GetName());
    // The only chosen teacher gone from the year: the kind is every teacher again.
    rok.m_lstUcitelia.RemoveAt(rok.m_lstUcitelia.Find(f.pB));
    EXPECT_TRUE(f.doc.GetPrintFilter().m_teachers.m_bAll);
    rok.m_lstUcitelia.Add(f.pB);
    // The filter is kept by the document between uses.
    f.doc.GetPrintFilter().m_classes.SetObjects({});
    EXPECT_TRUE(f.doc.GetPrintFilter().m_classes.m_bAll);
    EXPECT_EQ(&f.doc.GetPrintFilter(), &filter);
}
