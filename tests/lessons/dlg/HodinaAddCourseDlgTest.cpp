// The add-course dialog headless: course rows from the requests' hints (a group hint makes
// one row, two teacher hints two rows, importance 6 is left out, at most 2000 rows), the
// refusals of OK, and a dissolved group whose students go to the kept group with fewest.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CFastObList.h"
#include "fixtures/SchoolGenerator.h"
#include "lessons/CHodina.h"
#include "lessons/dlg/CHodinaAddCourseDlg.h"
#include "model/CRok.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
#include "ui/DialogKitFixture.h"

namespace {

class HodinaAddCourseDlgTest : public DialogKitTest {
protected:
    void SetUp() override {
        DialogKitTest::SetUp();
        SSchoolSize size;
        size.nClasses = 2;
        size.nTeachers = 4;
        size.nRooms = 2;
        size.nLessons = 4;
        size.nStudents = 16;
        m_pRok = GenerateSchool(size);
        ASSERT_GE(m_pRok->m_lstZiaci.GetCount(), 13);
        // A subject of its own that nobody requests yet.
        m_pSubject = new CPredmet;
        m_pSubject->m_strName = "Drama";
        m_pSubject->m_strShortName = "DR";
        m_pSubject->m_nRecordId = m_pRok->m_lstPredmety.GetNextFreeId();
        m_pRok->AddPredmet(m_pSubject);
    }
    void TearDown() override {
        for (CZiakPredmet* p : m_requests) {
            m_pSubject->m_lstZiakPredmety.RemoveAt(m_pSubject->m_lstZiakPredmety.Find(p));
            if (p->m_pZiak) p->m_pZiak->m_lstZiakPredmety.RemoveAt(p->m_pZiak->m_lstZiakPredmety.Find(p));
        }
        DialogKitTest::TearDown();
    }
    /// A request of the student for the subject with the hints, linked both ways.
    CZiakPredmet* Request(CZiak* pZiak, const std::string& group, const std::string& name = {},
                          const std::string& teacher = {}, int nImportance = 1) {
        auto p = std::make_unique<CZiakPredmet>(m_pRok.get());
        p->m_pZiak = pZiak;
        p->m_pPredmet = m_pSubject;
        p->m_strHintGroup = group;
        p->m_strHintNazov = name;
        p->m_strHintUcitel = teacher;
        p->m_nImportance = nImportance;
        m_pSubject->m_lstZiakPredmety.AddTail(p.get());
        pZiak->m_lstZiakPredmety.AddTail(p.get());
        m_requests.push_back(p.get());
        m_owned.push_back(std::move(p));
        return m_requests.back();
    }
    CZiak* Student(int i) const { return m_pRok->m_lstZiaci.GetAt(i); }
    CObList Students(int n) const {
        CObList list;
        for (int i = 0; i < n; ++i) list.AddTail(Student(i));
        return list;
    }

    std::unique_ptr<CRok> m_pRok;
    CPredmet* m_pSubject = nullptr;
    std::vector<std::unique_ptr<CZiakPredmet>> m_owned;
    std::vector<CZiakPredmet*> m_requests;
};

TEST_F(HodinaAddCourseDlgTest, RowsFollowTheHints) {
    const std::string teacherA = m_pRok->m_lstUcitelia.GetAt(0)->GetName();
    const std::string teacherB = m_pRok->m_lstUcitelia.GetAt(1)->GetName();
    Request(Student(0), "G1", "Drama A");
    Request(Student(1), "G1", "Drama B");  // the same group hint: the same row
    Request(Student(2), "", "Drama", teacherA);
    Request(Student(3), "", "Drama", teacherB);     // another teacher: another row
    Request(Student(4), "", "Drama", teacherA, 6);  // importance 6: left out
    Request(Student(9), "G1");                      // not in the list
    std::vector<CourseRow> rows;
    ASSERT_EQ(FillZiakPredmetRows(m_pSubject, Students(5), rows, true), 3);
    EXPECT_EQ(rows[0].m_lstZiaci.GetCount(), 2);
    EXPECT_EQ(rows[1].m_pUcitel, m_pRok->m_lstUcitelia.GetAt(0));
    EXPECT_EQ(rows[2].m_pUcitel, m_pRok->m_lstUcitelia.GetAt(1));
    EXPECT_EQ(rows[1].m_lstZiaci.GetCount(), 1);
    EXPECT_EQ(rows[0].m_pTrieda, nullptr);
    EXPECT_EQ(FillZiakPredmetRows(nullptr, Students(5), rows, true), 0);
}

TEST_F(HodinaAddCourseDlgTest, AtMostTwoThousandRows) {
    for (int i = 0; i < kMaxCourseRows + 5; ++i) Request(Student(0), "G" + std::to_string(i));
    std::vector<CourseRow> rows;
    EXPECT_EQ(FillZiakPredmetRows(m_pSubject, Students(1), rows, true), kMaxCourseRows);
}

TEST_F(HodinaAddCourseDlgTest, OkRefusesWithoutCountOrClasses) {
    CHodinaAddCourseDlg dlg(m_pRok.get(), m_pSubject, nullptr, false, true);
    QueueClick(IDOK);  // no count
    QueueSetText(IDC_COURSE_COUNT, "2");
    QueueClick(IDOK);  // no class
    QueueClick(IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    std::vector<std::string> texts;
    for (const auto& box : GetAskedBoxes()) texts.push_back(box.m_strText);
    EXPECT_EQ(texts, (std::vector<std::string>{"#3569", "#3566"}));
    EXPECT_TRUE(m_pSubject->m_lstHodiny.IsEmpty());
}

TEST_F(HodinaAddCourseDlgTest, DissolvedGroupGoesToTheGroupWithFewest) {
    // Groups 1, 2 and 3 of 4, 3 and 6 students; group 2 is dissolved.
    int n = 0;
    for (const auto& [group, nStudents] : std::vector<std::pair<std::string, int>>{{"A", 4}, {"B", 3}, {"C", 6}})
        for (int i = 0; i < nStudents; ++i) Request(Student(n++), group);
    const CObList students = Students(n);
    CHodinaAddCourseDlg dlg(m_pRok.get(), m_pSubject, &students, true, true);
    QueueCall([](CDialog& d) {
        CDialogControl* c = d.GetDlgItem(kCourseTeacherIds[1]);
        d.UserSelect(kCourseTeacherIds[1], c->GetCount() - 1);  // "#4295"
    });
    QueueSetText(IDC_COURSE_COUNT, "2");
    QueueClick(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetGroupCount(), 3);
    ASSERT_EQ(dlg.m_created.size(), 2u);
    const auto& rows = dlg.GetRows();
    // 4 and 6: the first goes to 5, then 6 and 6 tie and the first row wins: 7 and 6.
    EXPECT_EQ(rows[0].m_lstZiaci.GetCount(), 7);
    EXPECT_EQ(rows[1].m_lstZiaci.GetCount(), 0);
    EXPECT_EQ(rows[2].m_lstZiaci.GetCount(), 6);
    for (CHodina* h : dlg.m_created) {
        EXPECT_EQ(h->m_pPredmet, m_pSubject);
        EXPECT_TRUE(h->IsSeminar());
        EXPECT_EQ(h->m_nCount, 2);
        EXPECT_EQ(h->m_lstKarty.GetCount(), 2);
    }
    EXPECT_EQ(dlg.m_created[0]->m_nSeminarGroup, 1);
    EXPECT_EQ(dlg.m_created[1]->m_nSeminarGroup, 2);
}

}  // namespace

// The class's seminar split (the class selection's extra column when lessons are made for
// classes): its own students asking for the subject, their course rows, a star per lesson.
TEST_F(HodinaAddCourseDlgTest, AClassSplitTextCountsItsOwnStudentsCourses) {
    CTrieda* pClass = Student(0)->m_pTrieda;
    ASSERT_NE(pClass, nullptr);
    CFastObList members;
    ASSERT_GE(pClass->CollectEntireZiak(&members, false), 4);
    const auto member = [&members](int i) { return static_cast<CZiak*>(members.GetAt(i)); };
    CZiak* pOutsider = nullptr;
    for (CZiak* z : m_pRok->m_lstZiaci)
        if (z->m_pTrieda != pClass) pOutsider = z;
    ASSERT_NE(pOutsider, nullptr);
    CUcitel* pA = m_pRok->m_lstUcitelia.GetAt(0);
    CUcitel* pB = m_pRok->m_lstUcitelia.GetAt(1);
    EXPECT_EQ(pClass->GetSeminarSplitText(m_pSubject), " ") << "nobody asks: no count";

    Request(member(0), "", "Drama", pA->GetName());
    Request(member(1), "", "Drama", pA->GetName());
    Request(member(2), "", "", pB->GetName());
    Request(member(3), "", "Drama", "", 6);         // importance 6 does not count
    Request(pOutsider, "", "Drama", pA->GetName());  // another class's student
    const std::string split = "3 Drama[" + pA->GetShortName() + "]:2 " + pB->GetShortName() + ":1 ";
    EXPECT_EQ(pClass->GetSeminarSplitText(m_pSubject), split);
    EXPECT_EQ(pClass->GetColumnTextFor(22011, m_pSubject), split);
    EXPECT_EQ(pClass->GetColumnTextFor(22011, nullptr), "") << "no subject: empty";

    // Two seminar lessons of the subject for the class: a star for each; the subject's teacher column.
    for (int n = 1; n <= 2; ++n) {
        auto* p = new CHodina;
        p->AttachToRok(m_pRok.get());
        p->m_pPredmet = m_pSubject;
        p->m_lstSeminarTriedy.AddTail(pClass);
        p->m_lstUcitelia.AddTail(pB);
        p->m_nSeminar = 1;
        p->m_nSeminarGroup = n;
        m_pRok->AddHodina(p);
    }
    EXPECT_EQ(pClass->GetColumnTextFor(22011, m_pSubject), "* * " + split);
    EXPECT_EQ(pClass->GetColumnTextFor(22010, m_pSubject), pB->GetName());
    EXPECT_EQ(pClass->GetColumnTextFor(22003, m_pSubject), pClass->GetColumnText(22003)) << "other columns as without a context";
}
