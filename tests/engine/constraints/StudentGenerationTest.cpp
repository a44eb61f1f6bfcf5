// Student mode end to end: the fixtures' school (800 students, 1600 requests) generates in
// student mode and the independent checker (StudentChecker.h, plain counts over the
// document) confirms that no student has two lessons at one position, every request is
// assigned or reported, and every section keeps its size. The checker itself is tested on
// assignments written by hand that keep and break each rule. The fixtures' school has no
// seminar lessons of its own; a second run adds elective sections to it.

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "../model/GeneratorTestYear.h"
#include "GenerateYear.h"
#include "StudentChecker.h"
#include "StudentSchool.h"
#include "fixtures/SchoolGenerator.h"
#include "lessons/CKarta.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;
using namespace pux_student_check;
using namespace pux_student_school;

// --- a hand-made year: class 1A with a divided half, a subject in two seminar groups -------------

struct SStudentYear {
    TinyYear y;
    CPredmet* pSeminar = nullptr;
    CHodina* pMath = nullptr;     ///< 1A's whole-class lesson (two cards)
    CHodina* pGroup1 = nullptr;   ///< seminar group 1, open to 1A
    CHodina* pGroup2 = nullptr;   ///< seminar group 2, open to 1A
    CHodina* pHalfA = nullptr;    ///< 1A's first half
    CHodina* pHalfB = nullptr;    ///< 1A's second half
    CSkupina* pA = nullptr;
    CSkupina* pB = nullptr;

    SStudentYear() {
        pSeminar = y.AddSubject("Drama");
        pMath = y.rok.m_lstHodiny.GetAt(0);
        pGroup1 = AddSeminarLesson(1);
        pGroup2 = AddSeminarLesson(2);
        pA = AddHalf("a");
        pB = AddHalf("b");
        pHalfA = y.AddLesson(y.s2, {y.t2}, {pA}, 1);
        pHalfB = y.AddLesson(y.s2, {y.t2}, {pB}, 1);
    }

    CHodina* AddSeminarLesson(int nGroup) {
        CHodina* p = y.AddLesson(pSeminar, {y.t2}, {}, 1);
        p->m_lstSeminarTriedy.AddTail(y.c1);
        p->m_nSeminar = 1;
        p->m_nSeminarGroup = nGroup;
        return p;
    }
    CSkupina* AddHalf(const char* pszName) {
        auto* p = new CSkupina;
        p->m_pTrieda = y.c1;
        p->m_strNazov = pszName;
        p->m_nDelenie = 1;
        y.c1->AddSkupina(p);
        y.rok.AddSkupina(p);
        y.c1->RenumberSkupina();
        return p;
    }
    CZiak* AddStudent(CTrieda* pTrieda) {
        auto* z = new CZiak(&y.rok);
        z->m_strFirstName = "Ana";
        z->m_strLastName = "Student" + std::to_string(y.rok.m_lstZiaci.GetCount() + 1);
        z->m_strName = z->FormatFullName();
        y.rok.AddZiak(z);
        z->SetTrieda(pTrieda);
        return z;
    }
    /// The student requests the seminar subject and sits in group nGroup (-1 none).
    CZiakPredmet* Request(CZiak* z, int nImportance, int nGroup) {
        CZiakPredmet* r = z->GetZiakPredmet(pSeminar, true);
        r->m_nImportance = nImportance;
        r->SetSeminarGroup(nGroup);
        return r;
    }
    static void Place(CHodina* pHodina, int nCard, int nDay, int nPeriod, int nWeeks = 0) {
        PlaceKarta(static_cast<CKarta*>(pHodina->m_lstKarty.GetAt(nCard)), 1 << nDay, nPeriod, 0, nWeeks);
    }
};

TEST(StudentCheckerTest, ClashesCountTheStudentsOwnLessonsOnly) {
    struct SCase {
        const char* m_pszName;
        int m_nGroup;        ///< the student's seminar group, -1 none
        int m_nSeminarDay;   ///< group 1's card
        int m_nSeminarWeeks; ///< group 1's card's weeks
        int m_nExpected;
    };
    const SCase cases[] = {
        {"seminar on Math's position", 1, 0, 0, 1},
        {"the other group's lesson is not the student's", 2, 0, 0, 0},
        {"seminar on another day", 1, 1, 0, 0},
        {"seminar in another week than Math", 1, 0, 2, 0},
        {"unassigned student", -1, 0, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_pszName);
        SStudentYear s;
        s.y.rok.SetObdobieCounts(1, 2, 5);
        CZiak* z = s.AddStudent(s.y.c1);
        s.Request(z, 1, c.m_nGroup);
        s.Place(s.pMath, 0, 0, 1, 1);
        s.Place(s.pGroup1, 0, c.m_nSeminarDay, 1, c.m_nSeminarWeeks);
        s.Place(s.pGroup2, 0, 3, 1);
        EXPECT_EQ(StudentClashCount(s.y.rok, *z), c.m_nExpected);
        EXPECT_EQ(StudentsWithClash(s.y.rok), c.m_nExpected > 0 ? 1 : 0);
        EXPECT_EQ(StudentSeminarOnClassLessonPositions(s.y.rok), c.m_nExpected) << "Math's card covers one position";
    }
}

TEST(StudentCheckerTest, DivisionsDecideWhichHalfIsTheStudents) {
    SStudentYear s;
    CZiak* pInA = s.AddStudent(s.y.c1);
    pInA->JoinSkupina(s.pA);
    CZiak* pInNone = s.AddStudent(s.y.c1);
    CZiak* pOtherClass = s.AddStudent(s.y.c2);
    s.Place(s.pHalfA, 0, 2, 3);
    s.Place(s.pHalfB, 0, 2, 3);
    EXPECT_EQ(StudentClashCount(s.y.rok, *pInA), 0) << "the other half's lesson is not the student's";
    EXPECT_EQ(StudentClashCount(s.y.rok, *pInNone), 1) << "a student in no half attends both halves";
    EXPECT_EQ(StudentClashCount(s.y.rok, *pOtherClass), 0);
    // A card that covers two periods meets a card on its second period.
    s.pMath->m_nLength = 1;
    s.Place(s.pMath, 0, 2, 2);
    EXPECT_EQ(StudentClashCount(s.y.rok, *pInA), 1);
    EXPECT_EQ(StudentsWithClash(s.y.rok), 2);
    // Only the student in no half stands outside one group of the division.
    EXPECT_EQ(StudentsOutsideOneGroupPerDivision(s.y.rok), 1);
    pInNone->JoinSkupina(s.pB);
    EXPECT_EQ(StudentsOutsideOneGroupPerDivision(s.y.rok), 0);
    EXPECT_EQ(StudentClashCount(s.y.rok, *pInNone), 1) << "the second half meets only the double Math card";
}

TEST(StudentCheckerTest, RequestsAreAssignedOrReported) {
    struct SCase {
        const char* m_pszName;
        int m_nImportance;
        int m_nGroup;
        bool m_bReported;
        int m_nExpected;
    };
    const SCase cases[] = {
        {"required and assigned", 1, 1, false, 0},
        {"required and unassigned", 1, -1, false, 1},
        {"required, unassigned, reported", 1, -1, true, 0},
        {"optional (4) unassigned", 4, -1, false, 0},
        {"forbidden (6) unassigned", 6, -1, false, 0},
        {"forbidden (6) assigned", 6, 2, false, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_pszName);
        SStudentYear s;
        CZiakPredmet* r = s.Request(s.AddStudent(s.y.c1), c.m_nImportance, c.m_nGroup);
        std::set<const CZiakPredmet*> reported;
        if (c.m_bReported) reported.insert(r);
        EXPECT_EQ(StudentRequestsUnreported(s.y.rok, reported), c.m_nExpected);
    }
}

TEST(StudentCheckerTest, AnAlternativeStandsForItsRequestExactlyOnce) {
    // Student takes Drama (importance 1) or, as its alternative, Art (importance 5).
    const int cases[][3] = {
        // Drama group, Art group, expected
        {1, -1, 0},
        {-1, 1, 0},
        {-1, -1, 1},
        {1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Drama " << c[0] << ", Art " << c[1]);
        SStudentYear s;
        CHodina* pArt = s.y.AddLesson(s.y.s2, {s.y.t1}, {}, 1);
        pArt->m_lstSeminarTriedy.AddTail(s.y.c1);
        pArt->m_nSeminar = 1;
        pArt->m_nSeminarGroup = 1;
        CZiak* z = s.AddStudent(s.y.c1);
        s.Request(z, 1, c[0]);
        CZiakPredmet* pAlt = z->GetZiakPredmet(s.y.s2, true);
        pAlt->m_nImportance = 5;
        pAlt->m_pAlternateFor = s.pSeminar;
        pAlt->SetSeminarGroup(c[1]);
        EXPECT_EQ(StudentRequestsUnreported(s.y.rok, {}), c[2]);
    }
}

TEST(StudentCheckerTest, SectionSizesFollowTheLessonThenTheSubjectThenTheRatio) {
    SStudentYear s;
    // Five students ask for Drama: three in group 1, two in group 2.
    for (int i = 0; i < 5; ++i) s.Request(s.AddStudent(s.y.c1), 1, i < 3 ? 1 : 2);
    EXPECT_EQ(StudentSectionSize(s.y.rok, *s.pGroup1), 3);
    EXPECT_EQ(StudentSectionSize(s.y.rok, *s.pGroup2), 2);

    // The ratio 5 / 2 with tolerance 20: at most ceil(3.0) = 3, at least floor(2.0) = 2.
    SStudentSectionLimits limits = StudentSectionLimits(s.y.rok, *s.pGroup1, 20);
    EXPECT_EQ(limits.m_nMax, 3);
    EXPECT_EQ(limits.m_nMin, 2);
    EXPECT_EQ(StudentSectionExcess(s.y.rok, 20), 0);
    // Without tolerance: at most 3 (ceil 2.5), at least 2.
    EXPECT_EQ(StudentSectionExcess(s.y.rok, 0), 0);

    // The subject's limits come before the ratio, the lesson's before the subject's.
    s.pSeminar->m_nMaxStudents = 2;
    EXPECT_EQ(StudentSectionExcess(s.y.rok, 20), 1) << "group 1 holds one student too many";
    s.pSeminar->m_nMinStudents = 3;
    EXPECT_EQ(StudentSectionExcess(s.y.rok, 20), 2) << "and group 2 one too few";
    s.pGroup1->m_nMaxStudents = 4;
    s.pGroup1->m_nMinStudents = 0;
    EXPECT_EQ(StudentSectionExcess(s.y.rok, 20), 1) << "group 1 keeps its own limits";

    // A ratio's minimum does not hold where a request has an alternative.
    SStudentYear t;
    for (int i = 0; i < 4; ++i) t.Request(t.AddStudent(t.y.c1), 1, 1);
    EXPECT_EQ(StudentSectionExcess(t.y.rok, 0), 4) << "group 2 holds none of its two, group 1 two too many";
    CZiakPredmet* pAlt = t.y.rok.m_lstZiaci.GetAt(0)->GetZiakPredmet(t.y.s2, true);
    pAlt->m_nImportance = 5;
    pAlt->m_pAlternateFor = t.pSeminar;
    EXPECT_EQ(StudentSectionLimits(t.y.rok, *t.pGroup2, 0).m_nMin, -1);
    EXPECT_EQ(StudentSectionExcess(t.y.rok, 0), 2) << "group 1 still holds two too many";
}

// --- the generated school ----------------------------------------------------------------------------

/// Generates the year in student mode, writes the result back and gives the reported
/// requests; false when the run did not finish.
bool StudentGenerate(CRok& rok, IGeneratorHost* pHost, std::set<const CZiakPredmet*>& reported, int nSeed = 7) {
    return pux_gen_test::GenerateYear(rok, pHost, static_cast<unsigned>(nSeed), "hsmode=1",
                                      [&reported](CAlgoritmus& alg) { reported = StudentReportedRequests(alg); });
}

TEST(StudentGenerationTest, TheChosenSectionIsWrittenBackToTheStudent) {
    SStudentYear s;
    CZiak* z = s.AddStudent(s.y.c1);
    z->JoinSkupina(s.pA);
    s.Request(z, 1, -1);
    auto pHost = MakeQuietHost();
    std::set<const CZiakPredmet*> reported;
    StudentGenerate(s.y.rok, pHost.get(), reported);
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(StudentRequestsUnreported(s.y.rok, reported), 0);
    const int nGroup = z->GetZiakPredmet(s.pSeminar, false)->GetSeminarGroup();
    EXPECT_TRUE(nGroup == 1 || nGroup == 2) << nGroup;
    EXPECT_EQ(StudentsWithClash(s.y.rok), 0);
}

TEST(StudentGenerationTest, TheStudentIsKeptApartFromSeminarCardsOnEverySeed) {
    for (int nSeed = 1; nSeed <= 60; ++nSeed) {
        SCOPED_TRACE(nSeed);
        SStudentYear s;
        CZiak* z = s.AddStudent(s.y.c1);
        z->JoinSkupina(s.pA);
        s.Request(z, 1, -1);
        auto pHost = MakeQuietHost();
        std::set<const CZiakPredmet*> reported;
        StudentGenerate(s.y.rok, pHost.get(), reported, nSeed);
        EXPECT_EQ(StudentsWithClash(s.y.rok), 0);
    }
}

TEST(StudentGenerationTest, TheFixturesSchoolGeneratesInStudentMode) {
    // A school whose timetable can be completed: its special rooms and teachers suffice.
    SSchoolSize size;
    size.bCompleteTimetable = true;
    std::unique_ptr<CRok> pRok = GenerateSchool(size);
    ASSERT_EQ(pRok->m_lstZiaci.GetCount(), 800);
    ASSERT_EQ(pRok->m_lstZiakPredmety.GetCount(), 1600);
    // The halves of a divided class stand side by side: a student in neither half (or in
    // both) would sit in two lessons at once, so each student is in one group of each division.
    EXPECT_EQ(StudentsOutsideOneGroupPerDivision(*pRok), 0);
    auto pHost = MakeQuietHost();
    std::set<const CZiakPredmet*> reported;
    EXPECT_TRUE(StudentGenerate(*pRok, pHost.get(), reported));
    EXPECT_EQ(StudentsWithClash(*pRok), 0);
    EXPECT_EQ(StudentRequestsUnreported(*pRok, reported), 0);
    EXPECT_EQ(StudentSectionExcess(*pRok, 0), 0);
    // The run's result is read by the checker: every card stands, and the requests the
    // generator reports are truly without a section (the fixtures' school has no seminar
    // lessons, so every request is reported).
    int nCards = 0;
    int nPlaced = 0;
    for (const CHodina* pHodina : pRok->m_lstHodiny)
        for (CObject* p : pHodina->m_lstKarty) {
            ++nCards;
            nPlaced += static_cast<const CKarta*>(p)->IsPlaced() ? 1 : 0;
        }
    EXPECT_GT(nCards, 0);
    EXPECT_EQ(nPlaced, nCards);
    for (const CZiakPredmet* pRequest : reported) EXPECT_FALSE(StudentRequestAssigned(*pRequest));
}

TEST(StudentGenerationTest, TheFixturesSchoolWithElectiveSectionsGeneratesInStudentMode) {
    SSchoolSize size;
    size.bCompleteTimetable = true;
    std::unique_ptr<CRok> pRok = GenerateSchool(size);
    StudentAddElectiveSections(*pRok, 3, 20);
    ASSERT_EQ(pRok->m_lstZiaci.GetCount(), 800);
    ASSERT_EQ(pRok->m_lstZiakPredmety.GetCount(), 1600);
    auto pHost = MakeQuietHost();
    std::set<const CZiakPredmet*> reported;
    // The school asks its section limits to hold strictly (by default they are wishes of high
    // importance that a run may leave broken by a student).
    EXPECT_TRUE(pux_gen_test::GenerateYear(
        *pRok, pHost.get(), 7u, "hsmode=1 lessonstrictmaxovercapacity=0 lessonstrictmaxundercapacity=0",
        [&reported](CAlgoritmus& alg) { reported = StudentReportedRequests(alg); }));
    EXPECT_EQ(StudentsWithClash(*pRok), 0) << "no seminar card on a student's class lesson or other seminar";
    EXPECT_EQ(StudentRequestsUnreported(*pRok, reported), 0);
    EXPECT_EQ(StudentSectionExcess(*pRok, pRok->m_nSekciaTolerancia), 0) << "the limits the generator was given";
    // The choices are written back: every request that is not reported sits in a section of
    // its subject, and the generator gives up on few of them (dropping every request would
    // keep the other rules trivially): runs report about 10 to 50 of the 1600.
    EXPECT_LT(reported.size(), 80u);
    int nAssigned = 0;
    for (const CZiakPredmet* pRequest : pRok->m_lstZiakPredmety) nAssigned += StudentRequestAssigned(*pRequest) ? 1 : 0;
    EXPECT_EQ(nAssigned + static_cast<int>(reported.size()), pRok->m_lstZiakPredmety.GetCount());
}

}  // namespace
