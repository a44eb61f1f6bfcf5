// The assignment search dialog headless: its bounds, the worker with Stop, the question and
// applying, Close that never applies, and the refusals.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "students/StudentFixture.h"
#include "students/dlg/CStudentsAssignToClassesDlg.h"
#include "ui/DialogKitFixture.h"

namespace {

class StudentsAssignDlgTest : public DialogKitTest {
protected:
    struct Year : School {
        std::vector<CTrieda*> classes;
        std::vector<CPredmet*> subjects;
        Year(int nClasses, int nStudents, int nSubjects) {
            for (int c = 0; c < nClasses; ++c) classes.push_back(AddClass("C" + std::to_string(c)));
            for (int s = 0; s < nSubjects; ++s) subjects.push_back(AddSubject("Subject" + std::to_string(s)));
            for (int i = 0; i < nStudents; ++i) {
                CZiak* z = AddStudent(classes.empty() ? nullptr : classes[static_cast<std::size_t>(i % nClasses)],
                                      "S" + std::to_string(i), "L");
                if (nSubjects > 0) Request(z, subjects[static_cast<std::size_t>(i % nSubjects)]);
                if (nSubjects > 1) Request(z, subjects[static_cast<std::size_t>((i + 1) % nSubjects)]);
            }
        }
    };
    static CStudentsAssignToClassesDlg& Assign(CDialog& d) { return static_cast<CStudentsAssignToClassesDlg&>(d); }
};

TEST_F(StudentsAssignDlgTest, OpensWithBoundsAndStartCorrectsThem) {
    Year y(4, 95, 3);
    CStudentsAssignToClassesDlg dlg(&y.rok, y.subjects);
    dlg.SetRandomSource(MakeSeededStudentAssignRandom(5));
    dlg.SetLastPass(0);
    QueueCall([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_ASSIGN_MIN), "20");
        EXPECT_EQ(d.GetDlgItemText(IDC_ASSIGN_MAX), "25");
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_ASSIGN_GENDER), BST_CHECKED);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_ASSIGN_ENDLESS), BST_UNCHECKED);
    });
    QueueSetText(IDC_ASSIGN_MIN, "30");
    QueueSetText(IDC_ASSIGN_MAX, "ten");
    QueueAnswer(IDNO);  // the question after the single pass
    QueueClick(IDC_ASSIGN_START);
    QueueCall([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_ASSIGN_MIN), "23");
        EXPECT_EQ(d.GetDlgItemText(IDC_ASSIGN_MAX), "24");  // "ten" reads as 0, raised to 24
        EXPECT_FALSE(d.GetDlgItem(IDC_ASSIGN_START)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(IDCANCEL)->IsWindowEnabled());
        EXPECT_TRUE(d.GetDlgItem(IDC_ASSIGN_STOP)->IsWindowEnabled());
        Assign(d).WaitForSearch();
        // Answered No: idle again and nothing changed.
        EXPECT_TRUE(d.GetDlgItem(IDC_ASSIGN_START)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(IDC_ASSIGN_STOP)->IsWindowEnabled());
        EXPECT_NE(d.GetDlgItemText(IDC_ASSIGN_RESULT).find("Total :"), std::string::npos);
    });
    QueueClick(IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    const auto boxes = GetAskedBoxes();
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].m_strText.rfind("Do you want to use this solution and assign students to generated classes?\n\n"
                                       "Total :",
                                       0),
              0U);
    for (int i = 0; i < y.rok.m_lstZiaci.GetCount(); ++i)
        EXPECT_EQ(y.rok.m_lstZiaci[i]->m_pTrieda, y.classes[static_cast<std::size_t>(i % 4)]);
}

TEST_F(StudentsAssignDlgTest, NoClassesGiveTheDefaultAverage) {
    Year y(0, 9, 3);
    CStudentsAssignToClassesDlg dlg(&y.rok, y.subjects);
    QueueCall([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_ASSIGN_MIN), "16");
        EXPECT_EQ(d.GetDlgItemText(IDC_ASSIGN_MAX), "21");
    });
    QueueClick(IDC_ASSIGN_START);
    QueueCall([](CDialog& d) {
        EXPECT_FALSE(Assign(d).IsSearching());
        EXPECT_EQ(GetAskedBoxes().back().m_strText, "There are no classes to assign the students to.");
    });
    QueueClick(IDCANCEL);
    dlg.DoModal();
}

TEST_F(StudentsAssignDlgTest, OneSubjectAndTooManySubjectsAreRefused) {
    for (int nSubjects : {1, 101}) {
        ClearAskedBoxes();
        Year y(2, 6, nSubjects);
        CStudentsAssignToClassesDlg dlg(&y.rok, y.subjects);
        QueueClick(IDC_ASSIGN_START);
        QueueCall([nSubjects](CDialog& d) {
            EXPECT_FALSE(Assign(d).IsSearching());
            ASSERT_EQ(GetAskedBoxes().size(), 1U);
            EXPECT_NE(GetAskedBoxes()[0].m_strText.find(nSubjects == 1 ? "at least two" : "at most 100"),
                      std::string::npos);
        });
        QueueClick(IDCANCEL);
        dlg.DoModal();
    }
}

TEST_F(StudentsAssignDlgTest, StopOffersTheBestAndYesApplies) {
    Year y(3, 30, 4);
    CZiakPredmet* pRequest = static_cast<CZiakPredmet*>(y.rok.m_lstZiaci[0]->m_lstZiakPredmety.GetAt(0));
    CStudentsAssignToClassesDlg dlg(&y.rok, y.subjects);
    dlg.SetRandomSource(MakeSeededStudentAssignRandom(9));
    QueueCheck(IDC_ASSIGN_ENDLESS, BST_CHECKED);
    QueueClick(IDC_ASSIGN_START);
    QueueAnswer(IDYES);
    QueueAnswer(IDOK);
    QueueClick(IDC_ASSIGN_STOP);
    QueueCall([](CDialog& d) {
        // Stop does not wait; the running pass ends and then the question comes.
        EXPECT_TRUE(Assign(d).IsSearching());
        Assign(d).WaitForSearch();
        EXPECT_FALSE(Assign(d).IsSearching());
    });
    QueueClick(IDCANCEL);
    dlg.DoModal();
    const auto boxes = GetAskedBoxes();
    ASSERT_EQ(boxes.size(), 2U);
    EXPECT_EQ(boxes[1].m_strText, "Ok. Students have been assigned to new classes");
    // Every student has one of the year's classes; the requests left their groups.
    int nMoved = 0;
    for (int i = 0; i < y.rok.m_lstZiaci.GetCount(); ++i) {
        ASSERT_NE(y.rok.m_lstZiaci[i]->m_pTrieda, nullptr);
        nMoved += y.rok.m_lstZiaci[i]->m_pTrieda != y.classes[static_cast<std::size_t>(i % 3)];
    }
    EXPECT_GT(nMoved, 0);
    EXPECT_EQ(pRequest->GetSeminarGroup(), -1);
}

TEST_F(StudentsAssignDlgTest, CloseWhileSearchingNeverAsksNorApplies) {
    Year y(3, 30, 4);
    CStudentsAssignToClassesDlg dlg(&y.rok, y.subjects);
    QueueCheck(IDC_ASSIGN_ENDLESS, BST_CHECKED);
    QueueClick(IDC_ASSIGN_START);
    QueueCall([](CDialog& d) {
        EXPECT_TRUE(Assign(d).IsSearching());
        d.OnCancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(GetAskedBoxes().empty());
    for (int i = 0; i < y.rok.m_lstZiaci.GetCount(); ++i)
        EXPECT_EQ(y.rok.m_lstZiaci[i]->m_pTrieda, y.classes[static_cast<std::size_t>(i % 3)]);
}

}  // namespace
