// The section commands of the students dialog and the course group and joined classes dialogs,
// headless.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lessons/CVztah.h"
#include "lessons/dlg/CHodinaDlg.h"
#include "model/CSettings.h"
#include "platform/DialogMenu.h"
#include "platform/Translate.h"
#include "records/CGrade.h"
#include "students/CCourseGroup.h"
#include "students/CCourseGroupSection.h"
#include "students/StudentFixture.h"
#include "students/dlg/CCourseGroupsDlg.h"
#include "students/dlg/CSpojeneTriedyViacDlg.h"
#include "students/dlg/CStudentSections.h"
#include "students/dlg/CStudentsDlg.h"
#include "students/dlg/CZiakSearchDlg.h"
#include "ui/DialogKitFixture.h"

namespace {

class StudentSectionsTest : public DialogKitTest {
protected:
    struct Call {
        std::vector<std::string> students;
        bool bMayShare = false;
        bool bAutomatic = false;
    };
    /// Records every add-course flow; answers bAnswer.
    void Record(CStudentSections& sections, bool bAnswer = true) {
        sections.SetAddCourse([this, bAnswer](const SAddCourseRequest& r) {
            Call call;
            if (r.m_pObjects)
                for (CObject* p : *r.m_pObjects) call.students.push_back(static_cast<CZiak*>(p)->m_strFirstName);
            call.bMayShare = r.m_bMayShare;
            call.bAutomatic = r.m_bAutomatic;
            m_calls.push_back(call);
            return bAnswer;
        });
    }
    static int Boxes(const std::string& text) {
        int n = 0;
        for (const auto& box : GetAskedBoxes()) n += box.m_strText == text ? 1 : 0;
        return n;
    }
    std::vector<Call> m_calls;
};

TEST_F(StudentSectionsTest, EntireClassSectionsTakeClassRowsTheOthersNamedRows) {
    School s;
    CTrieda* a = s.AddClass("1.A");
    CTrieda* b = s.AddClass("1.B");
    CPredmet* art = s.AddSubject("Art");
    s.Request(s.AddStudent(a, "Ann", "X"), art);
    s.Request(s.AddStudent(a, "Bob", "X"), art)->m_strHintGroup = "G1";
    s.Request(s.AddStudent(b, "Cid", "X"), art);
    s.Request(s.AddStudent(b, "Dan", "X"), art)->m_strHintGroup = "G1";
    s.Request(s.AddStudent(b, "Eve", "X"), art, 6);  // disabled: never in a row
    CStudentSections sections(&s.rok, nullptr);
    Record(sections);
    EXPECT_EQ(sections.CreateSections(CStudentSections::EScope::EntireClass, {art}, false), 1);
    ASSERT_EQ(m_calls.size(), 1u);
    EXPECT_EQ(m_calls[0].students, (std::vector<std::string>{"Ann", "Cid"}));
    EXPECT_FALSE(m_calls[0].bMayShare);
    m_calls.clear();
    EXPECT_EQ(sections.CreateSections(CStudentSections::EScope::School, {art}, false), 1);
    ASSERT_EQ(m_calls.size(), 1u);
    EXPECT_EQ(m_calls[0].students, (std::vector<std::string>{"Bob", "Dan"}));
    EXPECT_TRUE(m_calls[0].bMayShare);
}

TEST_F(StudentSectionsTest, ARerunOfTheHiddenDialogAddsNothing) {
    School s;
    CTrieda* a = s.AddClass("1.A");
    CTrieda* b = s.AddClass("1.B");
    CPredmet* art = s.AddSubject("Art");
    for (CTrieda* c : {a, b})
        for (const char* name : {"Ann", "Bob"}) s.Request(s.AddStudent(c, name, c->m_strName), art);
    CStudentSections sections(&s.rok, nullptr);
    ASSERT_EQ(sections.CreateSections(CStudentSections::EScope::EntireClass, {art}, true), 1);
    const int nLessons = s.rok.m_lstHodiny.GetCount();
    EXPECT_EQ(nLessons, 2);  // one per class: classes may not share
    for (CHodina* h : s.rok.m_lstHodiny) EXPECT_TRUE(h->IsSeminar());
    EXPECT_EQ(sections.CreateSections(CStudentSections::EScope::EntireClass, {art}, true), 0);
    EXPECT_EQ(s.rok.m_lstHodiny.GetCount(), nLessons);
}

TEST_F(StudentSectionsTest, TheQuestionComesAfterMoreThanTwoDeclines) {
    School s;
    CPredmet* art = s.AddSubject("Art");
    std::vector<CTrieda*> classes;
    for (int g = 0; g < 4; ++g) {
        CTrieda* c = s.AddClass("C" + std::to_string(g));
        c->m_pGrade = s.rok.m_lstGrades.GetAt(g);
        s.Request(s.AddStudent(c, "S" + std::to_string(g), "X"), art)->m_strHintGroup = "G";
    }
    const std::string question = "Cancel adding sections?";
    {
        CStudentSections sections(&s.rok, nullptr);
        Record(sections, false);
        QueueAnswer(IDNO);
        EXPECT_EQ(sections.CreateSections(CStudentSections::EScope::Grades, {art}, false), 0);
        EXPECT_EQ(m_calls.size(), 4u);
        EXPECT_EQ(Boxes(question), 1);  // after the third; No starts counting again
    }
    ClearAskedBoxes();
    m_calls.clear();
    CStudentSections sections(&s.rok, nullptr);
    Record(sections, false);
    QueueAnswer(IDYES);
    EXPECT_EQ(sections.CreateSections(CStudentSections::EScope::Grades, {art}, false), CStudentSections::kStopped);
    EXPECT_EQ(m_calls.size(), 3u);
}

TEST_F(StudentSectionsTest, MajorityIsMoreThanNinetyPercentAndTheSuffixComesOnce) {
    School s;
    CPredmet* math = s.AddSubject("Math");
    math->m_strShortName = "Ma";
    // 27 of 30 is not a majority; 28 of 30 is, in a class already named with the suffix.
    CTrieda* a = s.AddClass("1.A");
    CTrieda* b = s.AddClass("1.B_Ma");
    CTrieda* c = s.AddClass("1.C");
    for (auto [pClass, nRequests] : std::vector<std::pair<CTrieda*, int>>{{a, 27}, {b, 28}, {c, 29}})
        for (int i = 0; i < 30; ++i) {
            CZiak* z = s.AddStudent(pClass, "S" + std::to_string(i), pClass->m_strName);
            if (i < nRequests) s.Request(z, math);
        }
    CStudentSections sections(&s.rok, nullptr);
    Record(sections);
    sections.CreateMajorityClassLessons({math});
    ASSERT_EQ(m_calls.size(), 3u);  // 1.B and 1.C at once, then the rest
    EXPECT_TRUE(m_calls[0].bAutomatic);
    EXPECT_EQ(m_calls[0].students.size(), 28u);
    EXPECT_EQ(m_calls[1].students.size(), 29u);
    EXPECT_FALSE(m_calls[2].bAutomatic);
    EXPECT_EQ(m_calls[2].students.size(), 27u);
    EXPECT_EQ(a->m_strName, "1.A");
    EXPECT_EQ(b->m_strName, "1.B_Ma");
    EXPECT_EQ(c->m_strName, "1.C_Ma");
    EXPECT_EQ(c->m_strShortName, "1.C_Ma");
    EXPECT_EQ(CStudentSections::MajoritySuffix(*math), "_Ma");
}

TEST_F(StudentSectionsTest, AutomaticSectionsMakeOneRelationshipOfKind17) {
    School s;
    CTrieda* a = s.AddClass("1.A");
    a->m_pGrade = s.rok.m_lstGrades.GetAt(0);
    CPredmet* elective = s.AddSubject("agArt");
    s.AddSubject("Math");
    CStudentSections sections(&s.rok, nullptr);
    Record(sections);
    for (int run = 0; run < 2; ++run) EXPECT_EQ(sections.CreateSectionsAutomatically({elective}), 1);
    int nKind17 = 0;
    for (CVztah* v : s.rok.m_lstVztahy)
        if (v->m_nTyp == 17) {
            ++nKind17;
            EXPECT_EQ(v->m_lstPredmety.GetCount(), 1);
            EXPECT_EQ(v->m_lstPredmety.GetAt(0), elective);
        }
    EXPECT_EQ(nKind17, 1);
}

TEST_F(StudentSectionsTest, RemovingDisabledRequests) {
    School s;
    CTrieda* a = s.AddClass("1.A");
    CPredmet* art = s.AddSubject("Art");
    CZiak* ann = s.AddStudent(a, "Ann", "X");
    s.Request(ann, art);
    CStudentSections sections(&s.rok, nullptr);
    EXPECT_FALSE(sections.RemoveDisabledRequests({art}));  // none: no question
    EXPECT_TRUE(GetAskedBoxes().empty());
    s.Request(s.AddStudent(a, "Bob", "X"), art, 6);
    QueueAnswer(IDYES);
    EXPECT_TRUE(sections.RemoveDisabledRequests({art}));
    EXPECT_EQ(Boxes("Do you really want to remove 1 requests marked as 'disabled'?"), 1);
    EXPECT_EQ(art->m_lstZiakPredmety.GetCount(), 1);
    EXPECT_EQ(s.rok.m_lstZiakPredmety.GetCount(), 1);
}

TEST_F(StudentSectionsTest, OpeningWithoutAClassInUseAsksFirst) {
    School s;
    CTrieda* a = s.AddClass("1.A");
    QueueAnswer(2);
    EXPECT_FALSE(CStudentSections::ConfirmClassesInUse(s.rok, nullptr));
    QueueAnswer(1);
    EXPECT_TRUE(CStudentSections::ConfirmClassesInUse(s.rok, nullptr));
    EXPECT_EQ(GetAskedBoxes().size(), 2u);
    s.AddStudent(a, "Ann", "X");
    EXPECT_TRUE(CStudentSections::ConfirmClassesInUse(s.rok, nullptr));
    EXPECT_EQ(GetAskedBoxes().size(), 2u);
}

TEST_F(StudentSectionsTest, SearchTextsAndStatusLine) {
    School s;
    CZiak* ann = s.AddStudent(s.AddClass("1.A"), "Ann", "Lee");
    ann->m_strNumber = "A-17";
    struct Case {
        const char* name;
        const char* number;
        bool bMatch;
    };
    for (const Case& c : {Case{"", "", false}, Case{"LEE", "", true}, Case{"", "a-1", true}, Case{"bob", "99", false},
                          Case{"bob", "17", true}})
        EXPECT_EQ(CZiakSearchDlg::Matches(*ann, c.name, c.number), c.bMatch) << c.name << "/" << c.number;
    RegisterTranslation("#3400", "Students: %d");
    RegisterTranslation("#3401", "Selected: %d of %d");
    EXPECT_EQ(StudentsStatusText(12, 1), "Students: 12");
    EXPECT_EQ(StudentsStatusText(12, 3), "Selected: 3 of 12");
}

TEST_F(StudentSectionsTest, TheHideFlagDropsClassesWithoutStudents) {
    School s;
    s.AddStudent(s.AddClass("1.A"), "Ann", "X");
    s.AddClass("1.B");
    CStudentsDlg dlg(&s.rok);
    QueueCall([](CDialog& d) { EXPECT_EQ(static_cast<CStudentsDlg&>(d).GetClassList().GetItemCount(), 3); });
    QueueClick(IDC_STUDENTS_HIDE);
    QueueCall([](CDialog& d) {
        EXPECT_EQ(static_cast<CStudentsDlg&>(d).GetClassList().GetItemCount(), 2);
        EXPECT_EQ(static_cast<CStudentsDlg&>(d).GetStudentList().GetItemCount(), 1);
    });
    QueueClick(IDOK);
    dlg.DoModal();
    EXPECT_TRUE(s.rok.IsStudentsHideEmpty());
}

TEST_F(StudentSectionsTest, TheSectionsMenuTakesTheSubjectsSelectedInTheSubjectPane) {
    School s;
    CTrieda* a = s.AddClass("1.A");
    CPredmet* art = s.AddSubject("Art");
    CPredmet* music = s.AddSubject("Music");
    CZiak* ann = s.AddStudent(a, "Ann", "X");
    s.Request(ann, art);
    s.Request(ann, music);
    s.Request(s.AddStudent(a, "Bob", "X"), art);
    CStudentsDlg dlg(&s.rok);
    QueueCall([art, music](CDialog& d) {
        CReport& subjects = static_cast<CStudentsDlg&>(d).GetSubjectList();
        std::vector<int> rows;
        for (int i = 0; i < subjects.GetItemCount(); ++i)
            if (subjects.GetItemData(i) == art || subjects.GetItemData(i) == music) rows.push_back(i);
        ASSERT_EQ(rows.size(), 2u);
        subjects.SelectItems(rows);
        // The students of both subjects.
        std::string both = TranslateText("#3396");
        for (std::size_t at = both.find("%s"); at != std::string::npos; at = both.find("%s"))
            both.replace(at, 2, "...");
        QueueMenuChoiceText(both);
    });
    QueueClick(IDC_STUDENTS_SECTIONS);
    QueueCall([ann](CDialog& d) {
        const std::vector<CZiak*> selected = static_cast<CStudentsDlg&>(d).SelectedStudents();
        ASSERT_EQ(selected.size(), 1u);
        EXPECT_EQ(selected.front(), ann);
    });
    QueueClick(IDOK);
    dlg.DoModal();
    EXPECT_TRUE(GetAskedBoxes().empty()) << "no subject selection asked for";
}

TEST_F(StudentSectionsTest, SeminarGroupCommandsHaveARangeOfTheirOwn) {
    EXPECT_EQ(SeminarGroupOfCommand(SeminarGroupCommand(195)), 195);
    EXPECT_NE(SeminarGroupCommand(195), 205);
    for (int nOther : {10, 110, 200, 205, 206, 801, 14007}) EXPECT_EQ(SeminarGroupOfCommand(nOther), -1) << nOther;
    EXPECT_EQ(SeminarGroupCommand(201), -1);
    EXPECT_EQ(SeminarGroupOfCommand(SeminarGroupCommand(200)), 200);
}

// --- course groups -----------------------------------------------------------------------------

class CourseGroupDlgTest : public DialogKitTest {};

TEST_F(CourseGroupDlgTest, OneSubjectIsHeldTwice) {
    School s;
    CPredmet* art = s.AddSubject("Art");
    CCourseGroup group;
    group.m_pRok = &s.rok;
    group.m_lstPredmet.AddTail(art);
    CCourseGroupDlg dlg(&group);
    QueueSetText(IDC_COURSE_GROUP_NAME, "Arts");
    QueueClick(IDC_COURSE_GROUP_SUBJECTS);
    QueueEndDialog(IDOK);  // the subject selection keeps the one subject
    QueueCall([](CDialog& d) {
        auto& g = static_cast<CCourseGroupDlg&>(d);
        EXPECT_EQ(d.GetDlgItemText(IDC_COURSE_GROUP_SUBJECTS), "Courses: Ar");
        EXPECT_EQ(g.GetGrid().size(), 5u);  // category, number, Art twice, capacity
        EXPECT_TRUE(g.SetGridValue(100, "2 "));
        EXPECT_TRUE(g.SetGridValue(101, "3 "));
    });
    QueueClick(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(group.m_lstPredmet.GetCount(), 2);
    EXPECT_EQ(group.m_lstPredmet.GetAt(1), art);
    const auto* pSection = group.GetSection(0);
    EXPECT_EQ(pSection->GetSeminarGroup(art, 0), 2);
    EXPECT_EQ(pSection->GetSeminarGroup(art, 1), 3);
}

TEST_F(CourseGroupDlgTest, SectionsAreSortedAndGroupsAbove200BecomeNone) {
    School s;
    CPredmet* art = s.AddSubject("Art");
    CCourseGroup group;
    group.m_pRok = &s.rok;
    group.m_lstPredmet.AddTail(art);
    for (int i = 0; i < 3; ++i) group.AddSection();
    group.GetSection(0)->SetSeminarGroupText(art, 0, "250");
    auto* first = group.GetSection(0);
    CCourseGroupDlg dlg(&group);
    QueueCall([](CDialog& d) {
        auto& g = static_cast<CCourseGroupDlg&>(d);
        EXPECT_EQ(g.GetGridValue(100), "");  // 250 has no choice
        g.SetGridValue(1, "3");
        g.SetGridValue(1001, "1");
        g.SetGridValue(2001, "2");
        g.SetGridValue(3, "0");      // ignored
        g.SetGridValue(1003, "25");  // taken
    });
    QueueClick(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    std::vector<int> numbers;
    for (int i = 0; i < group.GetSectionCount(); ++i) numbers.push_back(group.GetSection(i)->m_nNumber);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(group.GetSection(2), first);
    EXPECT_EQ(first->GetSeminarGroup(art, 0), -1);
    EXPECT_EQ(first->m_nMaxStudents, -1);
    EXPECT_EQ(group.GetSection(0)->m_nMaxStudents, 25);
}

TEST_F(CourseGroupDlgTest, ListWarnsBeforeEditingAGroupOfManySections) {
    School s;
    for (int nSections : {150, 50}) {
        auto* pGroup = new CCourseGroup;
        pGroup->m_pRok = &s.rok;
        for (int i = 0; i < nSections; ++i) pGroup->AddSection();
        s.rok.m_lstCourseGroups.Add(pGroup);
    }
    for (int nRow : {0, 1}) {
        ClearAskedBoxes();
        CCourseGroupsDlg dlg(&s.rok);
        QueueCall([nRow](CDialog& d) { static_cast<CCourseGroupsDlg&>(d).GetList().SelectItems({nRow}); });
        QueueClick(IDC_COURSE_GROUPS_EDIT);
        QueueEndDialog(IDCANCEL);
        QueueClick(IDOK);
        dlg.DoModal();
        EXPECT_EQ(GetAskedBoxes().size(), nRow == 0 ? 1u : 0u);
    }
}

TEST_F(CourseGroupDlgTest, NewGroupCancelledLeavesNothing) {
    School s;
    CCourseGroupsDlg dlg(&s.rok);
    QueueClick(IDC_COURSE_GROUPS_NEW);
    QueueCall([](CDialog& d) { EXPECT_EQ(static_cast<CCourseGroupDlg&>(d).GetGrid().size(), 3u); });
    QueueEndDialog(IDCANCEL);
    QueueClick(IDC_COURSE_GROUPS_NEW);
    QueueSetText(IDC_COURSE_GROUP_NAME, "Languages");
    QueueClick(IDOK);
    QueueClick(IDOK);
    dlg.DoModal();
    ASSERT_EQ(s.rok.m_lstCourseGroups.GetCount(), 1);
    EXPECT_EQ(s.rok.m_lstCourseGroups.GetAt(0)->GetName(), "Languages");
    // Remove asks; No keeps the group, Yes removes it.
    CCourseGroupsDlg again(&s.rok);
    QueueAnswer(IDNO);
    QueueClick(IDC_COURSE_GROUPS_REMOVE);
    QueueCall([&s](CDialog& d) {
        EXPECT_EQ(s.rok.m_lstCourseGroups.GetCount(), 1);
        QueueAnswer(IDYES);
        d.UserClick(IDC_COURSE_GROUPS_REMOVE);
    });
    QueueClick(IDOK);
    again.DoModal();
    EXPECT_EQ(s.rok.m_lstCourseGroups.GetCount(), 0);
}

// --- joined classes ----------------------------------------------------------------------------

class SpojeneTriedyViacDlgTest : public DialogKitTest {};

TEST_F(SpojeneTriedyViacDlgTest, AGroupReplacesItsClassesOtherDivisionAndAllClassesAddsEach) {
    School s;
    std::vector<CTrieda*> classes;
    for (int i = 0; i < 30; ++i) classes.push_back(s.AddClass("C" + std::to_string(i)));
    CTrieda* a = classes[0];
    CHodina lesson;
    lesson.m_lstSkupiny.AddTail(School::Group(a, 1, 0));
    CSpojeneTriedyViacDlg dlg(&s.rok, &lesson);
    QueueSelect(IDC_SPOJENE_CLASS, 1);  // C0 after the empty item
    QueueCall([](CDialog& d) {
        // The seminar item is last: "C0 (Seminar)" once added.
        CDialogControl* g = d.GetDlgItem(IDC_SPOJENE_GROUP);
        ASSERT_GE(g->GetCount(), 2);
    });
    QueueCall([a](CDialog& d) {
        CDialogControl* g = d.GetDlgItem(IDC_SPOJENE_GROUP);
        for (int i = 0; i < g->GetCount(); ++i)
            if (g->GetItemDataPtr(i) == School::Group(a, 2, 1)) d.UserSelect(IDC_SPOJENE_GROUP, i);
    });
    QueueClick(IDC_SPOJENE_ADD);
    QueueClick(IDC_SPOJENE_ADD);  // nothing chosen any more: nothing added
    QueueCall([](CDialog& d) { EXPECT_EQ(d.GetDlgItem(IDC_SPOJENE_LIST)->GetCount(), 1); });
    QueueClick(IDC_SPOJENE_ALL);
    QueueClick(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(lesson.m_lstSkupiny.Contains(School::Group(a, 1, 0)));
    EXPECT_TRUE(lesson.m_lstSkupiny.Contains(School::Group(a, 2, 1)));
    EXPECT_EQ(lesson.m_lstSkupiny.GetCount(), 31);
    EXPECT_EQ(CountJoinedEntries(lesson), 31);
}

TEST_F(SpojeneTriedyViacDlgTest, TheLessonDialogOpensItForNineEntries) {
    for (int nClasses : {8, 9}) {
        ClearDialogRuns();
        School s;
        CPredmet* art = s.AddSubject("Art");
        CHodina lesson;
        lesson.AttachToRok(&s.rok);
        lesson.m_pPredmet = art;
        lesson.m_nCount = 1;
        for (int i = 0; i < nClasses; ++i)
            lesson.m_lstSkupiny.AddTail(s.AddClass("C" + std::to_string(i))->GetEntireSkupina());
        CHodinaDlg dlg(&lesson, nullptr, 0);
        QueueClick(IDC_HODINA_JOINED);
        QueueEndDialog(IDCANCEL);  // the joined-classes list or the class selection
        QueueEndDialog(IDCANCEL);
        dlg.DoModal();
        const auto runs = GetDialogRuns();
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[0].m_nTemplateId == IDD_SPOJENE_TRIEDY_VIAC, nClasses == 9) << nClasses;
    }
}

}  // namespace
