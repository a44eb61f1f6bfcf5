// The seminar combinations dialog and the advanced seminar settings dialog headless.

#include <gtest/gtest.h>

#include <string>

#include "ui/DialogKitFixture.h"
#include "model/CSettings.h"
#include "students/CSeminareKombinacia.h"
#include "students/StudentFixture.h"
#include "students/dlg/CSeminareAdvancedDlg.h"
#include "students/dlg/CSeminareKombinacieDlg.h"
#include "ui/CInputDlg.h"
#include "ui/CVyberDlg.h"

namespace {

// Nothing queued in a test runs until DoModal: the modal loop then plays the clicks, texts and
// calls in the order they were queued, against whichever dialog is open at that moment. A step
// that opens a nested input or chooser box must therefore be followed by the steps that fill and
// close it.
class SeminareDlgTest : public DialogKitTest {
protected:
    void SetUp() override {
        DialogKitTest::SetUp();
        // The filter buttons' labels (the fixture empties the texts after each test).
        RegisterTranslation("#1242", "Classes:");
        RegisterTranslation("#6424", "Subjects:");
    }
    /// 1.A: Ann, Bob and Cid request art and music, Dan nothing; 1.B: Eve art.
    struct Kombinacie : School {
        // Members are initialised in declaration order, so the classes and subjects must stay
        // above the students, whose initialisers read them.
        CTrieda* a = AddClass("1.A");
        CTrieda* b = AddClass("1.B");
        CPredmet* art = AddSubject("Art");
        CPredmet* music = AddSubject("Music");
        CZiak* ann = Student(a, "Ann", true);
        CZiak* bob = Student(a, "Bob", true);
        CZiak* cid = Student(a, "Cid", true);
        CZiak* dan = Student(a, "Dan", false);
        CZiak* eve = Student(b, "Eve", false);
        // Runs after the members are set. Eve gets art alone, which gives her a combination of her
        // own.
        Kombinacie() { Request(eve, art); }
        CZiak* Student(CTrieda* c, const std::string& name, bool bBoth) {
            CZiak* z = AddStudent(c, name, "X");
            if (bBoth) {
                Request(z, art);
                Request(z, music);
            }
            return z;
        }
    };
    // Static, so the queued lambdas can call it without capturing the fixture. With no box asked
    // it returns an empty string instead of reading the back of an empty list.
    static std::string LastBox() {
        const auto boxes = GetAskedBoxes();
        return boxes.empty() ? std::string() : boxes.back().m_strText;
    }
};

TEST_F(SeminareDlgTest, CombinationsMostStudentsFirstAndSelectingSomeOfThem) {
    RegisterTranslation("#3383", "Move %s");
    Kombinacie s;
    CSeminarFilter filter;
    CSeminareKombinacieDlg dlg(&s.rok, &filter);
    QueueCall([](CDialog& d) {
        auto& k = static_cast<CSeminareKombinacieDlg&>(d);
        // Art with music, art alone (Eve) and no request at all (Dan) make three rows, so a
        // student without requests counts too.
        ASSERT_EQ(k.GetList().GetItemCount(), 3);
        EXPECT_EQ(k.GetList().GetItemText(0, 0), "Ar,Mu");
        EXPECT_EQ(k.GetList().GetItemText(0, 1), "3");
        EXPECT_EQ(k.GetList().GetItemText(0, 2), "2");
        // The first row starts selected, which is why the clicks below need no selection step.
        EXPECT_EQ(k.GetList().GetSelectedItems(), std::vector<int>{0});
        EXPECT_EQ(d.GetDlgItemText(IDC_KOMBINACIE_CLASSES), "Classes: *");
        EXPECT_EQ(d.GetDlgItemText(IDC_KOMBINACIE_SUBJECTS), "Subjects: *");
        EXPECT_EQ(d.GetDlgItemText(IDC_KOMBINACIE_MOVE), "Move ...");
        EXPECT_FALSE(d.GetDlgItem(IDC_KOMBINACIE_GENERATE)->IsWindowVisible());
    });
    // A count outside 1..30000 is refused and the dialog stays.
    QueueClick(IDC_KOMBINACIE_SELECT);
    QueueSetText(IDC_INPUT_EDIT, "0");
    QueueClick(IDOK);
    QueueCall([](CDialog& d) {
        // The next step clicks the select button again, so a refused count closes the input box
        // while this dialog stays open.
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(LastBox(), "Please input correct number");
    });
    // More students than the row has selects all of them.
    QueueClick(IDC_KOMBINACIE_SELECT);
    // 7 is in the accepted range but above the row's 3 students, so the result holds 3.
    QueueSetText(IDC_INPUT_EDIT, "7");
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), CSeminareKombinacieDlg::kSelectStudents);
    EXPECT_EQ(dlg.GetResult().GetCount(), 3);
    EXPECT_TRUE(dlg.GetResult().Contains(s.ann));
    RegisterTranslation("#3383", "#3383");
}

TEST_F(SeminareDlgTest, CombinationsNeedASelectedRow) {
    Kombinacie s;
    CSeminarFilter filter;
    CSeminareKombinacieDlg dlg(&s.rok, &filter);
    // Clears the initial selection; otherwise the click below would go on to ask for a count.
    QueueCall([](CDialog& d) { static_cast<CSeminareKombinacieDlg&>(d).GetList().SelectItems({}); });
    QueueClick(IDC_KOMBINACIE_MOVE_NEW);
    QueueCall([](CDialog& d) { EXPECT_FALSE(d.IsEnded()); });
    // The refused click leaves the dialog open, so the test has to close it itself.
    QueueClick(IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(LastBox(), "Please select an item");
}

TEST_F(SeminareDlgTest, FilterAndMoveStudentsToAnotherClass) {
    Kombinacie s;
    CSeminarFilter filter;
    CSeminareKombinacieDlg dlg(&s.rok, &filter);
    // The class filter: only 1.A.
    QueueClick(IDC_KOMBINACIE_CLASSES);
    QueueSetText(IDC_VYBER_NAMES, "1.A");
    QueueClick(IDC_VYBER_ADD_NAMES);
    QueueClick(IDOK);
    QueueCall([](CDialog& d) {
        auto& k = static_cast<CSeminareKombinacieDlg&>(d);
        EXPECT_EQ(d.GetDlgItemText(IDC_KOMBINACIE_CLASSES), "Classes: 1.A");
        // Eve's art row drops out with 1.B, leaving the art and music row and Dan's empty one.
        EXPECT_EQ(k.GetList().GetItemCount(), 2);
    });
    // Two of the first row's students move to 1.B, keeping no course the class lacks.
    QueueClick(IDC_KOMBINACIE_MOVE);
    // 2 of the row's 3 students: Ann and Bob go, Cid stays, as the class checks after the dialog
    // show.
    QueueSetText(IDC_INPUT_EDIT, "2");
    QueueClick(IDOK);
    QueueSetText(IDC_VYBER_NAMES, "1.B");
    QueueClick(IDC_VYBER_ADD_NAMES);
    QueueClick(IDOK);
    // Answers wait in a queue of their own and are used up in the order the boxes appear, so this
    // one serves the filter step although it is queued after the later clicks. Adding or removing
    // a box shifts all answers behind it.
    QueueAnswer(IDOK);   // the filter's class added by name
    QueueAnswer(IDOK);   // the target class added by name
    QueueAnswer(IDYES);  // no grades to check: go on
    QueueAnswer(IDNO);   // the courses stay behind
    QueueAnswer(IDOK);   // who moved
    QueueCall([](CDialog& d) {
        auto& k = static_cast<CSeminareKombinacieDlg&>(d);
        EXPECT_EQ(k.GetList().GetItemText(0, 1), "1");  // Cid is left with art and music in 1.A
    });
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(s.ann->m_pTrieda, s.b);
    EXPECT_EQ(s.bob->m_pTrieda, s.b);
    EXPECT_EQ(s.cid->m_pTrieda, s.a);
    // The dialog works on the caller's filter through a pointer, so the choice of 1.A outlives it.
    EXPECT_FALSE(filter.m_triedy.m_bAll);
}

TEST_F(SeminareDlgTest, MoveStudentsToANewClass) {
    Kombinacie s;
    CSeminarFilter filter;
    CSeminareKombinacieDlg dlg(&s.rok, &filter);
    QueueClick(IDC_KOMBINACIE_MOVE_NEW);
    // Two input boxes follow each other with the same edit control: first the number of students,
    // then the name of the new class.
    QueueSetText(IDC_INPUT_EDIT, "1");
    QueueClick(IDOK);
    QueueSetText(IDC_INPUT_EDIT, "3.C");
    QueueClick(IDOK);
    QueueAnswer(IDNO);
    // The move is already done by now, and cancelling does not undo it.
    QueueClick(IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    CTrieda* pNew = s.rok.FindTriedaByName("3.C", true);
    ASSERT_NE(pNew, nullptr);
    EXPECT_NE(pNew->GetEntireSkupina(), nullptr);
    EXPECT_EQ(s.ann->m_pTrieda, pNew);
    EXPECT_EQ(pNew->CountZiak(), 1);
}

TEST_F(SeminareDlgTest, AdvancedSeminarSettings) {
    School s;
    s.rok.m_nSeminarPercentA = 30;
    s.rok.m_nSeminarPercentB = 10;
    // -1 means no value and shows as an empty edit field.
    s.rok.m_nSeminarPercentC = -1;
    s.rok.m_pSettings->m_nSeminarCount = 5;
    int nMode = 2;
    CSeminareAdvancedDlg dlg(&s.rok, &nMode);
    QueueCall([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_SEMINAR_PERCENT_LOWER), "30");
        EXPECT_EQ(d.GetDlgItemText(IDC_SEMINAR_PERCENT_UPPER), "10");
        EXPECT_EQ(d.GetDlgItemText(IDC_SEMINAR_COUNT), "5");
        EXPECT_EQ(d.GetDlgItemText(IDC_SEMINAR_PERCENT_THIRD), "");
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_SEMINAR_MODE_2), BST_CHECKED);
        EXPECT_FALSE(d.GetDlgItem(IDC_SEMINAR_MODE_GROUP)->IsWindowVisible());
        EXPECT_FALSE(d.GetDlgItem(IDC_SEMINAR_MODE_0)->IsWindowVisible());
    });
    SetQuietMode(true);
    // 101 is out of range for a percentage, and the refusal keeps the dialog open for the
    // corrected values below.
    QueueSetText(IDC_SEMINAR_PERCENT_LOWER, "101");  // refused: the dialog stays
    QueueClick(IDOK);
    QueueCall([](CDialog& d) { EXPECT_FALSE(d.IsEnded()); });
    QueueSetText(IDC_SEMINAR_PERCENT_LOWER, "40");
    // Zero is a real value and is stored as 0, unlike an empty field.
    QueueSetText(IDC_SEMINAR_PERCENT_UPPER, "0");
    // The reverse of the -1 shown as empty: clearing the field stores -1, while the third
    // percentage goes from empty to 15.
    QueueSetText(IDC_SEMINAR_COUNT, "");
    QueueSetText(IDC_SEMINAR_PERCENT_THIRD, "15");
    // One click has to end as true, so the test relies on the box starting unticked.
    QueueClick(IDC_SEMINAR_ADVANCED_STATS);
    QueueClick(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(s.rok.m_nSeminarPercentA, 40);
    EXPECT_EQ(s.rok.m_nSeminarPercentB, 0);
    EXPECT_EQ(s.rok.m_pSettings->m_nSeminarCount, -1);
    EXPECT_EQ(s.rok.m_nSeminarPercentC, 15);
    EXPECT_EQ(s.rok.m_pSettings->m_bShowAdvancedStats, true);
    // The mode is handed over by pointer and, with its buttons hidden, comes back as it went in.
    EXPECT_EQ(nMode, 2);
}

}  // namespace
