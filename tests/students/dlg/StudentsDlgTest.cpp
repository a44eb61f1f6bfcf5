// The students dialog headless: its three panes (summary rows first, the hide flag, the view
// kinds' columns, the co-request columns), the filters and the search, the request menu of
// the student pane, the subject menu's way to the assignment search, and the pane export read
// back with an XML parser.

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/CRecordingDC.h"
#include "platform/DialogMenu.h"
#include "students/StudentFixture.h"
#include "students/SummaryRecords.h"
#include "students/dlg/CStudentsAssignToClassesDlg.h"
#include "students/dlg/CStudentsDlg.h"
#include "students/dlg/CZiakSearchDlg.h"
#include "ui/CInputDlg.h"
#include "ui/DialogKitFixture.h"

namespace {

// Drives the students dialog without a screen, on a small school year built afresh in each dialog
// test. A test queues its steps first and then calls DoModal, which runs them in the order queued;
// a step that opens a menu or a further dialog must queue the answers for it before opening it.
// The steps work on the live panes and requests, so a later check sees what earlier steps changed.
// Rows and columns are mostly looked up by record pointer rather than by a fixed position.
class StudentsDlgTest : public DialogKitTest {
protected:
    // Drops menu choices still queued before the base class tears down, so a choice that a failed
    // test never used cannot answer a menu in the next test.
    void TearDown() override {
        ClearMenuChoices();
        DialogKitTest::TearDown();
    }
    // The members are initialised in the order they are declared, after the School base. The
    // lessons and students use the class and subject pointers, so they must stay below them; moved
    // up, they would read pointers not yet set. The pane counts in the tests follow from this
    // list: three classes, four subjects and three students.
    struct Year : School {
        CTrieda* a = AddClass("1.A");
        CTrieda* b = AddClass("1.B");
        CTrieda* empty = AddClass("2.C");
        CPredmet* art = AddSubject("Art");
        CPredmet* music = AddSubject("Music");
        CPredmet* drama = AddSubject("Drama");
        CPredmet* unused = AddSubject("Latin");
        CHodina* art1 = AddLesson(art, {a, b}, 1);
        CHodina* art2 = AddLesson(art, {a, b}, 2);
        CZiak* ann = AddStudent(a, "Ann", "Lee");
        CZiak* bob = AddStudent(a, "Bob", "Fox");
        CZiak* cid = AddStudent(b, "Cid", "Ray");
        // Ann requests Art and Music, Bob only Art, Cid Music and Drama. Many expected values rest
        // on this: only Ann has both Art and Music, Latin has no request, and 2.C has no student.
        // Adding a request here changes the filter, co-request and hide results below.
        Year() {
            AddCard(art1, true, 0, 1);
            AddCard(art2, true, 1, 2);
            Request(ann, art);
            Request(ann, music);
            Request(bob, art);
            Request(cid, music);
            Request(cid, drama);
            ann->m_strNumber = "A-17";
        }
    };
    static CStudentsDlg& St(CDialog& d) { return static_cast<CStudentsDlg&>(d); }
    // Compares record pointers, so two records with equal names are not mixed up. It gives -1 when
    // the record has no row, which the hide checks rely on; a caller that passes the result on to
    // SelectItems or to a menu needs the record to be listed at that moment.
    static int FindRow(const CReport& r, const CObject* p) {
        for (int i = 0; i < r.GetItemCount(); ++i)
            if (r.GetItemData(i) == p) return i;
        return -1;
    }
};

TEST(StudentsDlgLayout, PaneTopFollowsTheFontSize) {
    // The tops do not grow in a straight line: each step of 3 in the font size adds 18, then 22,
    // then 26. One factor taken from a single pair would therefore miss the others.
    for (auto [nFont, nTop] : std::vector<std::pair<int, int>>{{12, 80}, {15, 98}, {18, 120}, {21, 146}})
        EXPECT_EQ(StudentsDlgPaneTop(nFont), nTop) << nFont;
}

TEST_F(StudentsDlgTest, SummaryRowsFirstAndTheHideFlagDropsEmptyRows) {
    Year y;
    CStudentsDlg dlg(&y.rok);
    // This step does not run here but inside DoModal below. Capturing the year by reference works
    // because it is declared before the dialog and outlives the run.
    QueueCall([&y](CDialog& d) {
        CStudentsDlg& st = St(d);
        EXPECT_EQ(st.GetClassList().GetItemData(0), y.rok.GetTriedaSum());
        EXPECT_EQ(st.GetSubjectList().GetItemData(0), y.rok.GetPredmetSum());
        // One summary row plus three classes gives 4, and one plus four subjects gives 5. The
        // student pane shows 3 for three students, so it has no summary row.
        EXPECT_EQ(st.GetClassList().GetItemCount(), 4);
        EXPECT_EQ(st.GetSubjectList().GetItemCount(), 5);
        EXPECT_EQ(st.GetStudentList().GetItemCount(), 3);
    });
    QueueCheck(IDC_STUDENTS_HIDE, BST_CHECKED);
    QueueCall([&y](CDialog& d) {
        CStudentsDlg& st = St(d);
        // 2.C has no student, Latin neither a request nor a seminar lesson.
        EXPECT_EQ(FindRow(st.GetClassList(), y.empty), -1);
        EXPECT_EQ(FindRow(st.GetSubjectList(), y.unused), -1);
        EXPECT_EQ(st.GetClassList().GetItemData(0), y.rok.GetTriedaSum());
        EXPECT_EQ(st.GetSubjectList().GetItemData(0), y.rok.GetPredmetSum());
        // With empty rows hidden, the summary row stays with 1.A and 1.B, which makes 3, and with
        // Art, Music and Drama, which makes 4.
        EXPECT_EQ(st.GetClassList().GetItemCount(), 3);
        EXPECT_EQ(st.GetSubjectList().GetItemCount(), 4);
        // Taken before the box is checked, because the co-request columns are appended after the
        // existing ones and are addressed as offsets from this count.
        const int nBefore = st.GetSubjectList().GetColumnCount();
        d.UserCheck(IDC_STUDENTS_CO_REQUESTS, BST_CHECKED);
        ASSERT_EQ(st.GetSubjectList().GetColumnCount(), nBefore + 22);
        // Art is requested with Music once (Ann); Drama has Music (Cid).
        const int nArt = FindRow(st.GetSubjectList(), y.art);
        // The cell holds the number of shared students and then the other subject. Bob requests
        // Art alone, so Music through Ann is Art's only partner and the next cell is empty. The
        // first partner stands at offset 2 and the last of the 22 new columns, C19, at offset 21.
        EXPECT_EQ(st.GetSubjectList().GetItemText(nArt, nBefore + 2), "1 - Music");
        EXPECT_EQ(st.GetSubjectList().GetItemText(nArt, nBefore + 3), "");
        EXPECT_EQ(st.GetSubjectList().GetColumnHeading(nBefore + 21), "C19");
    });
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Read after the dialog has closed: the choice is kept in the year, not only in the check box.
    EXPECT_TRUE(y.rok.IsStudentsHideEmpty());
}

TEST_F(StudentsDlgTest, PickViewColumnsAndItsSubjectFilter) {
    Year y;
    CStudentsDlg dlg(&y.rok);
    QueueCall([&y](CDialog& d) {
        CStudentsDlg& st = St(d);
        st.SetViewKind(kStudentsViewPicks);
        CReport& r = st.GetStudentList();
        // Five fixed columns, then the picks "1" .. "19".
        ASSERT_EQ(r.GetColumnCount(), 5 + 19);
        // Column indexes start at 0, so the picks take 5 to 23: pick "1" is column 5 and pick "19"
        // is column 5 + 18 = 23.
        EXPECT_EQ(r.GetColumnHeading(5), "1");
        EXPECT_EQ(r.GetColumnHeading(23), "19");
        // Ann's picks: Art and Music, neither in a group yet.
        const int nAnn = FindRow(r, y.ann);
        // A pick shows the subject's short form and the group number, with -1 while the student is
        // in no group. Ann has two requests, so the third pick column is empty.
        EXPECT_EQ(r.GetItemText(nAnn, 5), "Ar -1");
        EXPECT_EQ(r.GetItemText(nAnn, 6), "Mu -1");
        EXPECT_EQ(r.GetItemText(nAnn, 7), "");
        // Art and Music selected in the subject pane: only Ann requests both.
        st.GetSubjectList().SelectItems({FindRow(st.GetSubjectList(), y.art), FindRow(st.GetSubjectList(), y.music)});
        // Selecting rows from code is followed by an explicit refill before the student rows are
        // read. Several selected subjects must all be requested: Bob lacks Music and Cid lacks
        // Art, so only Ann is left.
        st.FillStudentRows();
        ASSERT_EQ(r.GetItemCount(), 1);
        EXPECT_EQ(r.GetItemData(0), y.ann);
        // Class 1.B selected: its students only (the subject filter still holds).
        st.GetSubjectList().SelectItems({0});
        // The subject selection has just moved to row 0, the summary row, so the earlier pair no
        // longer limits the list. Cid shows this: he has no Art request, yet he is listed as the
        // only student of 1.B.
        st.GetClassList().SelectItems({FindRow(st.GetClassList(), y.b)});
        st.FillStudentRows();
        ASSERT_EQ(r.GetItemCount(), 1);
        EXPECT_EQ(r.GetItemData(0), y.cid);
    });
    QueueClick(IDOK);
    dlg.DoModal();
}

TEST_F(StudentsDlgTest, SearchMatchesNamesAndNumbersAndAnEmptySearchNothing) {
    Year y;
    CStudentsDlg dlg(&y.rok);
    // Both texts empty: nothing matches.
    QueueClick(IDC_STUDENTS_SEARCH);
    // Closes the search dialog with both fields blank. The step after it then runs in the students
    // dialog, where nothing is selected and the last message reports a count of 0.
    QueueClick(IDOK);
    QueueCall([](CDialog& d) {
        EXPECT_EQ(St(d).GetStudentList().GetSelectedCount(), 0);
        EXPECT_NE(GetAskedBoxes().back().m_strText.find('0'), std::string::npos);
    });
    QueueClick(IDC_STUDENTS_SEARCH);
    // Each text finds a different student, so a match on either field is enough: "RAY" finds Cid
    // by last name and "a-1" finds Ann through her number "A-17", both regardless of case. If both
    // fields had to match, nobody would be found.
    QueueSetText(IDC_ZIAK_SEARCH_NAME, "RAY");
    QueueSetText(IDC_ZIAK_SEARCH_NUMBER, "a-1");
    QueueClick(IDOK);
    QueueCall([&y](CDialog& d) {
        const std::vector<CObject*> found = St(d).GetStudentList().GetSelectedObjects();
        // The size is asserted, not merely expected, because the next two lines index into the
        // vector.
        ASSERT_EQ(found.size(), 2U);
        EXPECT_EQ(found[0], y.ann);
        EXPECT_EQ(found[1], y.cid);
    });
    QueueClick(IDOK);
    dlg.DoModal();
}

TEST_F(StudentsDlgTest, RequestMenuLocksUnlocksAndPlacesInAGroup) {
    Year y;
    CStudentsDlg dlg(&y.rok);
    QueueCall([&y](CDialog& d) {
        CStudentsDlg& st = St(d);
        st.SetViewKind(kStudentsViewSubjects);
        CReport& r = st.GetStudentList();
        // The position of a subject's column is not assumed; it is found through the view's column
        // record. The start value -1 lets the assertion below stop the test if Art has no column.
        int nArtColumn = -1;
        for (int c = 0; c < r.GetColumnCount(); ++c)
            if (st.GetViewColumn(c).pPredmet == y.art) nArtColumn = c;
        ASSERT_GE(nArtColumn, 0);
        r.SelectItems({FindRow(r, y.ann), FindRow(r, y.bob)});
        // The group submenu offers Art's two groups; choose group 2.
        st.OnStudentContextMenu(FindRow(r, y.ann), nArtColumn);
        // The menu opened just before had no choice queued, so it was only recorded. This copy
        // must live until the id is read from pGroup2, which points into one of its entries.
        const std::vector<CMenuModel> menus = GetTrackedMenus();
        ASSERT_FALSE(menus.empty());
        const CMenuModel& menu = menus.back();
        const CMenuEntry* pLock = menu.FindByText(TranslateText("#1618"));
        ASSERT_NE(pLock, nullptr);
        EXPECT_EQ(menu.FindByText(TranslateText("#1619")), nullptr);  // nothing locked yet
        const CMenuEntry* pGroup2 = nullptr;
        // The search calls itself for nested submenus, so it needs a named std::function; a plain
        // auto lambda could not refer to itself.
        std::function<void(const CMenuModel&)> find = [&](const CMenuModel& m) {
            for (const CMenuEntry& e : m.m_entries) {
                // The blank after the 2 is part of the compared prefix, so an entry for a group
                // such as 20 would not be taken for group 2.
                if (e.m_strText.rfind(TranslateText("#3380") + " 2 ", 0) == 0) pGroup2 = &e;
                if (e.m_pSubmenu) find(*e.m_pSubmenu);
            }
        };
        find(menu);
        ASSERT_NE(pGroup2, nullptr);
        // The id comes from the first opening and answers the second, so the entries must get the
        // same ids when the menu is built again for the same selection. The command acts on both
        // selected students, although the menu is opened on Ann's row.
        QueueMenuChoice(pGroup2->m_nId);
        st.OnStudentContextMenu(FindRow(r, y.ann), nArtColumn);
        CZiakPredmet* pAnn = y.ann->GetZiakPredmet(y.art, false);
        CZiakPredmet* pBob = y.bob->GetZiakPredmet(y.art, false);
        EXPECT_EQ(pAnn->GetSeminarGroup(), 2);
        EXPECT_EQ(pBob->GetSeminarGroup(), 2);
        EXPECT_EQ(r.GetItemText(FindRow(r, y.ann), nArtColumn), "2");
        // Lock both, then the menu offers unlock only.
        st.OnStudentContextMenu(FindRow(r, y.ann), nArtColumn);
        // The id is read within the same statement that creates the temporary copy of the menus.
        // Keeping the entry pointer for a later statement would leave it dangling.
        QueueMenuChoice(GetTrackedMenus().back().FindByText(TranslateText("#1618"))->m_nId);
        st.OnStudentContextMenu(FindRow(r, y.ann), nArtColumn);
        EXPECT_TRUE(pAnn->IsLocked());
        EXPECT_TRUE(pBob->IsLocked());
        st.OnStudentContextMenu(FindRow(r, y.ann), nArtColumn);
        EXPECT_EQ(GetTrackedMenus().back().FindByText(TranslateText("#1618")), nullptr);
        QueueMenuChoice(GetTrackedMenus().back().FindByText(TranslateText("#1619"))->m_nId);
        st.OnStudentContextMenu(FindRow(r, y.ann), nArtColumn);
        EXPECT_FALSE(pAnn->IsLocked());
        // Unlocking clears only the lock; the group chosen earlier stays.
        EXPECT_EQ(pAnn->GetSeminarGroup(), 2);
    });
    QueueClick(IDOK);
    dlg.DoModal();
}

TEST_F(StudentsDlgTest, RequestMenuDeletesTheRequestsItNamesAndKeepsTheStudents) {
    Year y;
    const int nStudents = y.rok.m_lstZiaci.GetCount();
    CStudentsDlg dlg(&y.rok);
    QueueCall([&y, nStudents](CDialog& d) {
        CStudentsDlg& st = St(d);
        st.SetViewKind(kStudentsViewSubjects);
        CReport& r = st.GetStudentList();
        int nArtColumn = -1;
        for (int c = 0; c < r.GetColumnCount(); ++c)
            if (st.GetViewColumn(c).pPredmet == y.art) nArtColumn = c;
        ASSERT_GE(nArtColumn, 0);
        r.SelectItems({FindRow(r, y.ann), FindRow(r, y.bob)});
        // The question names the students whose requests go and the subject.
        st.OnStudentContextMenu(FindRow(r, y.ann), nArtColumn);
        // The menus are copies: keep the entry's id, not a pointer into them.
        const std::vector<CMenuModel> menus = GetTrackedMenus();
        ASSERT_FALSE(menus.empty());
        const CMenuEntry* pDelete = menus.back().FindByText(TranslateText("#1025"));
        ASSERT_NE(pDelete, nullptr);
        const int nDeleteId = pDelete->m_nId;
        // No has to come before Yes: the first round proves that a refusal keeps both requests,
        // and the second deletes them. In the other order nothing would be left to refuse.
        for (const int nAnswer : {IDNO, IDYES}) {
            // Emptied in each round, so that the last box read below is this round's question and
            // not the one from the round before.
            ClearAskedBoxes();
            QueueMenuChoice(nDeleteId);
            QueueAnswer(nAnswer);
            st.OnStudentContextMenu(FindRow(r, y.ann), nArtColumn);
            ASSERT_FALSE(GetAskedBoxes().empty());
            const std::string question = GetAskedBoxes().back().m_strText;
            EXPECT_EQ(question.find(TranslateText("#3610")), 0u) << question;
            EXPECT_NE(question.find(TranslateText("#3609") + "\r\n\r\n" + y.art->GetName()), std::string::npos)
                << question;
            EXPECT_NE(question.find(y.ann->GetName()), std::string::npos) << question;
            EXPECT_NE(question.find(y.bob->GetName()), std::string::npos) << question;
            EXPECT_EQ(question.find(TranslateText("#3394")), std::string::npos) << question;
            const bool bGone = nAnswer == IDYES;
            // One comparison serves both rounds. After No, bGone is false and the request must
            // still exist; after Yes it is true and the lookup must give null.
            EXPECT_EQ(y.ann->GetZiakPredmet(y.art, false) == nullptr, bGone);
            EXPECT_EQ(y.bob->GetZiakPredmet(y.art, false) == nullptr, bGone);
        }
        EXPECT_EQ(y.rok.m_lstZiaci.GetCount(), nStudents) << "the students stay";
    });
    QueueClick(IDOK);
    dlg.DoModal();
}

TEST_F(StudentsDlgTest, SubjectMenuOpensTheAssignmentSearch) {
    Year y;
    CStudentsDlg dlg(&y.rok);
    QueueCall([&y](CDialog& d) {
        CStudentsDlg& st = St(d);
        st.GetSubjectList().SelectItems({FindRow(st.GetSubjectList(), y.art), FindRow(st.GetSubjectList(), y.music)});
        QueueMenuChoiceText("Assign students to classes based on same requests");
        // Queued before the menu opens, because the assignment dialog runs inside the
        // OnSubjectContextMenu call and takes this step as its own. Cancelling there lets that
        // call return.
        QueueCall([](CDialog& assign) {
            EXPECT_EQ(assign.GetDlgItemText(IDC_ASSIGN_MIN), "-3");  // 3 students, 3 classes
            assign.OnCancel();
        });
        st.OnSubjectContextMenu(FindRow(st.GetSubjectList(), y.art));
        // Closes the students dialog from within the step. An OK queued up front would stand ahead
        // of the inner step and would be taken by the assignment dialog.
        d.OnOK();
    });
    dlg.DoModal();
    // The check on the inner dialog sits in a step that would not be evaluated if that dialog
    // never opened, so the recorded runs are searched for its template as well.
    bool bAssignRan = false;
    for (const CDialogRunRecord& run : GetDialogRuns())
        bAssignRan = bAssignRan || run.m_nTemplateId == IDD_STUDENTS_ASSIGN;
    EXPECT_TRUE(bAssignRan);
}

TEST_F(StudentsDlgTest, PaneExportHoldsVisibleRowsAndColumnsWithItsStyles) {
    Year y;
    y.ann->GetZiakPredmet(y.art, false)->SetSeminarGroup(1);
    CStudentsDlg dlg(&y.rok);
    QueueCall([&y](CDialog& d) {
        CStudentsDlg& st = St(d);
        st.SetViewKind(kStudentsViewSubjects);
        CReport& r = st.GetStudentList();
        // Class 1.A only, and the short-name column hidden.
        st.GetClassList().SelectItems({FindRow(st.GetClassList(), y.a)});
        st.FillStudentRows();
        // A width of 0 is how a column is hidden, and the export has to skip such a column.
        r.SetColumnWidth(1, 0);
        const std::string xml = st.ExportPaneXml(r, "Students", true);
        pugi::xml_document doc;
        const pugi::xml_parse_result parsed = doc.load_string(xml.c_str());
        ASSERT_TRUE(parsed) << parsed.description();
        const pugi::xml_node book = doc.child("Workbook");
        ASSERT_TRUE(book);
        EXPECT_STREQ(book.attribute("xmlns").value(), "urn:schemas-microsoft-com:office:spreadsheet");
        std::vector<std::string> styleIds;
        std::string selectedColour;
        // pugixml does not resolve namespaces, so attributes are asked for by their literal
        // prefixed names, such as "ss:ID". The colour is picked up while the ids are collected,
        // when the id just added is "SeminarSelected".
        for (pugi::xml_node s : book.child("Styles").children("Style")) {
            styleIds.push_back(s.attribute("ss:ID").value());
            if (styleIds.back() == "SeminarSelected")
                selectedColour = s.child("Interior").attribute("ss:Color").value();
        }
        for (const char* id : {"Bold", "AlternateRowBold", "AlternateRow", "SeminarSelected", "SeminarLeft"})
            EXPECT_NE(std::find(styleIds.begin(), styleIds.end(), id), styleIds.end()) << id;
        EXPECT_EQ(selectedColour, "#D7E1FF");
        const pugi::xml_node table = book.child("Worksheet").child("Table");
        EXPECT_STREQ(book.child("Worksheet").attribute("ss:Name").value(), "Students");
        // Each cell is kept as a pair of its text and its style id, so contents and formatting can
        // be checked by the same row and column.
        std::vector<std::vector<std::pair<std::string, std::string>>> rows;
        for (pugi::xml_node row : table.children("Row")) {
            rows.emplace_back();
            for (pugi::xml_node cell : row.children("Cell"))
                rows.back().emplace_back(cell.child("Data").text().get(), cell.attribute("ss:StyleID").value());
        }
        // The header and the two students of 1.A; the hidden column is left out.
        ASSERT_EQ(rows.size(), 3U);
        int nVisible = 0;
        for (int c = 0; c < r.GetColumnCount(); ++c) {
            int nWidth = 0;
            r.GetColumn(c, nullptr, &nWidth);
            nVisible += nWidth > 0;
        }
        EXPECT_EQ(rows[0].size(), static_cast<std::size_t>(nVisible));
        EXPECT_EQ(rows[0][0].second, "Bold");
        for (const auto& cell : rows[0]) EXPECT_NE(cell.first, r.GetColumnHeading(1));
        // Ann is in Art's group 1, Bob in none: the seminar styles.
        const std::size_t nArt = [&] {
            // Searches the exported header, whose indexes differ from the pane's because the
            // hidden column is missing. An absent Art gives 0, which the assertion after it
            // rejects.
            for (std::size_t c = 0; c < rows[0].size(); ++c)
                if (rows[0][c].first == "Art") return c;
            return std::size_t{0};
        }();
        ASSERT_GT(nArt, 0U);
        // The order of the two students is not assumed: if the first data row does not hold the
        // name, the second one is taken.
        const auto& ann = rows[1][0].first.find("Ann") != std::string::npos ? rows[1] : rows[2];
        const auto& bob = rows[1][0].first.find("Bob") != std::string::npos ? rows[1] : rows[2];
        EXPECT_EQ(ann[nArt].second, "SeminarSelected");
        EXPECT_EQ(bob[nArt].second, "SeminarLeft");
        // The alternate style goes with the row's position, whichever student is in it: the second
        // data row has it, with the bold form in its first column.
        EXPECT_EQ(rows[2][1].second, "AlternateRow");
        EXPECT_EQ(rows[2][0].second, "AlternateRowBold");
    });
    QueueClick(IDOK);
    dlg.DoModal();
}

TEST_F(StudentsDlgTest, HeaderMenuValuesFilterTheStudentsUntilCleared) {
    Year y;
    y.ann->GetZiakPredmet(y.art, false)->m_strHintNazov = "Art A";
    CZiakPredmet* pBobArt = y.bob->GetZiakPredmet(y.art, false);
    pBobArt->m_strHintNazov = "Art B";
    pBobArt->m_strHintTyp = "evening";
    y.ann->GetZiakPredmet(y.music, false)->m_strHintNazov = "Band";
    y.cid->GetZiakPredmet(y.music, false)->m_strHintNazov = "Band";
    CStudentsDlg dlg(&y.rok);
    QueueCall([&y](CDialog& d) {
        CStudentsDlg& st = St(d);
        st.SetViewKind(kStudentsViewSubjects);
        CReport& r = st.GetStudentList();
        const auto column = [&](const CPredmet* p) {
            for (int c = 0; c < r.GetColumnCount(); ++c)
                if (st.GetViewColumn(c).pPredmet == p) return c;
            return -1;
        };
        const auto rows = [&r]() {
            std::vector<CObject*> out;
            for (int i = 0; i < r.GetItemCount(); ++i) out.push_back(r.GetItemData(i));
            return out;
        };
        // A first hint value keeps the students whose request for the column's subject has it
        // (Cid, without an Art request, goes too); the status line names the filter.
        // (A right click on the column's heading, as the user opens the menu.)
        int nLeft = 0;
        // Adds up the widths of the columns left of Art, so that the click 5 units further right
        // lands in Art's heading at half the header's height. Calling the menu handler directly
        // would not test the way from the mouse to the menu.
        for (int c = 0; c < column(y.art); ++c) {
            int nWidth = 0;
            r.GetColumn(c, nullptr, &nWidth);
            nLeft += nWidth;
        }
        CControlMouseEvent click;
        click.m_kind = EMouseEvent::RButtonDown;
        click.m_point = CPoint(nLeft + 5, r.m_nHeaderHeight / 2);
        QueueMenuChoiceText("Art B");
        EXPECT_TRUE(r.OnMouse(click));
        EXPECT_EQ(r.GetNotifySubItem(), column(y.art));
        EXPECT_EQ(rows(), std::vector<CObject*>{y.bob});
        EXPECT_NE(d.GetDlgItemText(IDC_STUDENTS_STATUS).find("(Art: Art B)"), std::string::npos);
        // The menu now lists the shown rows' values; a second value of the same column narrows.
        QueueMenuChoiceText("evening");
        // Row -1 stands for the heading. Only Bob is listed now, so Ann's "Art A" is no longer
        // offered, and "evening" becomes the second filter text beside "Art B".
        st.OnStudentContextMenu(-1, column(y.art));
        EXPECT_EQ(GetTrackedMenus().back().FindByText("Art A"), nullptr);
        EXPECT_EQ(st.GetFilterText1(), "Art B");
        EXPECT_EQ(st.GetFilterText2(), "evening");
        EXPECT_EQ(rows(), std::vector<CObject*>{y.bob});
        // Another column without values among the shown rows still offers the clearing.
        QueueMenuChoiceText("Clear the filter");
        // Bob, the only student shown, has no Music request, so this column has no value to offer.
        // The clearing entry must be there all the same, or the filter could not be removed from
        // here.
        st.OnStudentContextMenu(-1, column(y.music));
        EXPECT_NE(GetTrackedMenus().back().FindByText("No filter possible"), nullptr);
        EXPECT_EQ(st.GetFilterSubject(), nullptr);
        EXPECT_EQ(rows().size(), 3U);
        EXPECT_EQ(d.GetDlgItemText(IDC_STUDENTS_STATUS).find('('), std::string::npos);
        // A value of another column starts a new filter; another view drops it.
        st.SetColumnFilter(y.art, "Art A", "");
        EXPECT_EQ(rows(), std::vector<CObject*>{y.ann});
        QueueMenuChoiceText("Band");
        st.OnStudentContextMenu(-1, column(y.music));
        EXPECT_EQ(st.GetFilterSubject(), y.music);
        EXPECT_EQ(st.GetFilterText1(), "Band");
        // The new column's filter replaces the Art filter instead of adding to it: Cid has no Art
        // request and still comes back through his "Band" hint.
        EXPECT_EQ(rows(), (std::vector<CObject*>{y.ann, y.cid}));
        st.SetViewKind(kStudentsViewPicks);
        EXPECT_EQ(st.GetFilterSubject(), nullptr);
        EXPECT_EQ(rows().size(), 3U);
        // An empty pane says so.
        EXPECT_EQ(r.m_strEmptyText, TranslateText("#3595"));
        // With no class highlighted the pane has no students, and painting it into a recording
        // device shows whether the empty text is really drawn.
        st.HighlightAllClasses(false);
        ASSERT_EQ(r.GetItemCount(), 0);
        CRecordingDC dc;
        r.OnPaint(dc, CRect(0, 0, 400, 200));
        bool bShown = false;
        for (const DrawEntry* e : dc.GetEntries(DrawKind::DrawText)) bShown |= e->text == r.m_strEmptyText;
        EXPECT_TRUE(bShown);
        d.OnOK();
    });
    dlg.DoModal();
}

TEST_F(StudentsDlgTest, HeaderMenuOffersHintsAndNewClassTakesTheStudents) {
    Year y;
    CStudentsDlg dlg(&y.rok);
    QueueCall([&y](CDialog& d) {
        CStudentsDlg& st = St(d);
        st.SetViewKind(kStudentsViewSubjects);
        CReport& r = st.GetStudentList();
        int nArt = -1;
        int nDrama = -1;
        for (int c = 0; c < r.GetColumnCount(); ++c) {
            if (st.GetViewColumn(c).pPredmet == y.art) nArt = c;
            if (st.GetViewColumn(c).pPredmet == y.drama) nDrama = c;
        }
        // A fixed column has no header menu; a subject column without hints only says so.
        const std::size_t nMenus = GetTrackedMenus().size();
        st.OnStudentContextMenu(-1, 0);
        // The count is compared because a menu that was never opened leaves no record of its own;
        // the last one recorded could be an older menu.
        EXPECT_EQ(GetTrackedMenus().size(), nMenus);
        st.OnStudentContextMenu(-1, nDrama);
        ASSERT_EQ(GetTrackedMenus().size(), nMenus + 1);
        EXPECT_NE(GetTrackedMenus().back().FindByText("No filter possible"), nullptr);
        // The hints are set while the dialog is open, and the next opening already offers them, so
        // the menu is built from the requests each time.
        y.ann->GetZiakPredmet(y.art, false)->m_strHintNazov = "Art A";
        y.bob->GetZiakPredmet(y.art, false)->m_strHintTyp = "evening";
        QueueMenuChoiceText("evening");
        st.OnStudentContextMenu(-1, nArt);
        EXPECT_EQ(st.GetFilterText2(), "evening");
        EXPECT_NE(GetTrackedMenus().back().FindByText("Art A"), nullptr);
        // Under "evening" only Bob is listed, so FindRow would give -1 for Ann and the selection
        // below would miss her.
        st.SetColumnFilter(nullptr, {}, {});  // every student again for the class submenu
        // The class submenu's last entry: a new class for the selected students.
        r.SelectItems({FindRow(r, y.ann), FindRow(r, y.bob)});
        QueueMenuChoiceText(TranslateText("#3384"));
        // The menu choice opens an input dialog, which takes these two steps: the name first, then
        // OK. Both must be queued before the menu is opened.
        QueueSetText(IDC_INPUT_EDIT, "9.Z");
        QueueClick(IDOK);
        st.OnStudentContextMenu(FindRow(r, y.ann), 0);
        d.OnOK();
    });
    dlg.DoModal();
    ASSERT_EQ(y.rok.m_lstTriedy.GetCount(), 4);
    // The new class is added after the three of the year, hence index 3. Only the selected
    // students move there; Cid stays in 1.B.
    CTrieda* pNew = y.rok.m_lstTriedy.GetAt(3);
    EXPECT_EQ(pNew->GetName(), "9.Z");
    EXPECT_EQ(y.ann->m_pTrieda, pNew);
    EXPECT_EQ(y.bob->m_pTrieda, pNew);
    EXPECT_EQ(y.cid->m_pTrieda, y.b);
}

TEST_F(StudentsDlgTest, TimeOffIsOfferedForOneStudentOnly) {
    Year y;
    CStudentsDlg dlg(&y.rok);
    QueueCall([&y](CDialog& d) {
        CStudentsDlg& st = St(d);
        CReport& r = st.GetStudentList();
        r.SelectItems({FindRow(r, y.ann), FindRow(r, y.bob)});
        st.OnStudentContextMenu(FindRow(r, y.ann), 0);
        const std::vector<CMenuModel> menus = GetTrackedMenus();  // the entry lives in this copy
        const CMenuEntry* pEntry = menus.back().FindByText(TranslateText("#1033"));
        ASSERT_NE(pEntry, nullptr);
        // With two students selected the entry is still in the menu but disabled; with Cid alone
        // it can be chosen.
        EXPECT_FALSE(pEntry->m_bEnabled);
        r.SelectItems({FindRow(r, y.cid)});
        QueueMenuChoiceText(TranslateText("#1033"));
        QueueCall([](CDialog& volno) { volno.OnCancel(); });
        st.OnStudentContextMenu(FindRow(r, y.cid), 0);
        d.OnOK();
    });
    dlg.DoModal();
    ASSERT_GE(GetDialogRuns().size(), 2U);
    // The inner dialog's record is read at index 0, ahead of the students dialog that opened it
    // and closes after it.
    EXPECT_NE(GetDialogRuns()[0].m_strCaption.find("Cid"), std::string::npos);
}

TEST_F(StudentsDlgTest, AdvancedSubjectCommands) {
    Year y;
    CHodina* pMusic = y.AddLesson(y.music, {y.a}, 1);
    CStudentsDlg dlg(&y.rok);
    QueueCall([&y](CDialog& d) {
        CStudentsDlg& st = St(d);
        CReport& subjects = st.GetSubjectList();
        // Complementary subjects, twice: "N_Art" is made once and reused.
        for (int i = 0; i < 2; ++i) {
            // Selected anew in each round, and the Yes is queued again, since the command asks its
            // question both times.
            subjects.SelectItems({FindRow(subjects, y.art)});
            QueueAnswer(IDYES);
            QueueMenuChoiceText("Add complementary subjects");
            st.OnSubjectContextMenu(FindRow(subjects, y.art));
        }
        // Every subject selected (the summary row alone) is refused.
        subjects.SelectItems({0});
        QueueMenuChoiceText("Add complementary subjects");
        st.OnSubjectContextMenu(0);
        EXPECT_EQ(GetAskedBoxes().back().m_strText,
                  "Please select just the main-selected subjects. (add Math, Eng, Chin first)");
        // Music's one-class lesson is opened to every class.
        subjects.SelectItems({FindRow(subjects, y.music)});
        QueueAnswer(IDYES);
        QueueMenuChoiceText("Allow students from other classes to join lesson created for 'compatible' students");
        st.OnSubjectContextMenu(FindRow(subjects, y.music));
        // Art's lessons removed after a question (refused first).
        subjects.SelectItems({FindRow(subjects, y.art)});
        QueueAnswer(IDNO);
        QueueMenuChoiceText("Remove lessons");
        st.OnSubjectContextMenu(FindRow(subjects, y.art));
        EXPECT_EQ(GetAskedBoxes().back().m_strText, "Do you really want to delete the 2 lessons of these 1 subjects?");
        // After No the lesson still exists and can be read through its pointer. Once the deletion
        // is confirmed that pointer must not be used, so the last check walks the year's lesson
        // list instead.
        EXPECT_EQ(y.art1->m_pPredmet, y.art);
        QueueAnswer(IDYES);
        QueueMenuChoiceText("Remove lessons");
        st.OnSubjectContextMenu(FindRow(subjects, y.art));
        d.OnOK();
    });
    dlg.DoModal();
    int nComplements = 0;
    CPredmet* pComplement = nullptr;
    for (CPredmet* p : y.rok.m_lstPredmety)
        if (p->GetName() == "N_Art") {
            ++nComplements;
            pComplement = p;
        }
    // Two runs and one subject: the second run found "N_Art" and used it again. It is requested
    // for students without an Art request, so Cid has it and Ann does not.
    ASSERT_EQ(nComplements, 1);
    EXPECT_EQ(pComplement->GetShortName(), "N_Ar");
    EXPECT_NE(y.cid->GetZiakPredmet(pComplement, false), nullptr);
    EXPECT_EQ(y.ann->GetZiakPredmet(pComplement, false), nullptr);
    // The lesson began with 1.A alone and now lists all three classes, including 2.C, which has no
    // students.
    EXPECT_EQ(pMusic->m_lstSeminarTriedy.GetCount(), 3);
    for (CHodina* h : y.rok.m_lstHodiny) EXPECT_NE(h->m_pPredmet, y.art);
}

}  // namespace
