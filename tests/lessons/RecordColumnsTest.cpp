// The list columns of teachers and subjects on a generated school, each against a plain count
// over the year.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/StringUtil.h"
#include "fixtures/SchoolGenerator.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"
#include "students/CZiakPredmet.h"

namespace {

std::unique_ptr<CRok> RecordColumnsSchool() {
    // Each test builds a year of its own from these sizes, because the tests write into teachers,
    // lessons and the year's settings. The returned pointer must stay alive as long as records
    // taken from it are used.
    SSchoolSize size;
    size.nClasses = 6;
    size.nTeachers = 12;
    size.nRooms = 10;
    size.nLessons = 60;
    size.nStudents = 60;
    size.nElectiveSections = 2;
    return GenerateSchool(size);
}

TEST(RecordColumns, TeacherContractAndLoadColumns) {
    auto pRok = RecordColumnsSchool();
    CUcitel* pTeacher = nullptr;
    // The loop has no break, so the last teacher with at least two lessons is taken. The assertion
    // after it guards the uses that follow.
    for (CUcitel* p : pRok->m_lstUcitelia)
        if (p->m_lstHodiny.GetCount() >= 2) pTeacher = p;
    ASSERT_NE(pTeacher, nullptr);
    double dPeriods = 0;
    for (CObject* p : pTeacher->m_lstHodiny) {
        auto* h = static_cast<CHodina*>(p);
        // A week cycle of 1 lets each lesson count in full, which keeps the expected values to
        // plain sums. The length is stored as periods beyond the first, so 2 cards of length 1 add
        // 2 * 2 = 4.
        h->m_nWeekCycle = 1;
        h->m_pPredmet->m_nContractWeight = 150;  // 1.5
        dPeriods += h->m_nCount * (h->m_nLength + 1);
    }
    int nWeighted = 0;
    // The weight is applied per lesson in whole numbers, and the length plays no part. Two lessons
    // with one card each give 150 / 100 = 1 twice, so 2 and not 3; the division must stay inside
    // the sum.
    for (CObject* p : pTeacher->m_lstHodiny) nWeighted += 150 * static_cast<CHodina*>(p)->m_nCount / 100;

    pTeacher->m_dContract = 22.5;
    EXPECT_EQ(pTeacher->GetColumnText(27002), "22.5");
    EXPECT_EQ(pTeacher->GetColumnText(27003), std::to_string(nWeighted));
    EXPECT_DOUBLE_EQ(pTeacher->GetUvazokTotal(), dPeriods);
    // The column shows the difference between load and contract: 24 periods against 22.5 give 1.5.
    EXPECT_EQ(pTeacher->GetColumnText(27004), FormatDecimal2(dPeriods - 22.5));
    pTeacher->m_dContract = 20;
    EXPECT_EQ(pTeacher->GetColumnText(27002), "20");
    // With a contract of 20, the percentage is periods / 20 * 100, which is periods * 5: 18
    // periods make 90.
    EXPECT_EQ(pTeacher->GetContractPercentText(), FormatDecimal2(dPeriods * 5) + "%");
    // Unset: no contract text, the whole total, no percentage.
    pTeacher->m_dContract = -1;
    EXPECT_EQ(pTeacher->GetColumnText(27002), "");
    // The -1 must not enter the subtraction, or a load of 18 would show as 19.
    EXPECT_EQ(pTeacher->GetColumnText(27004), FormatDecimal2(dPeriods));
    EXPECT_EQ(pTeacher->GetContractPercentText(), "");
    // The load columns show a value for a teacher with lessons.
    for (int nColumn : {27003, 27004}) EXPECT_FALSE(pTeacher->GetColumnText(nColumn).empty()) << nColumn;
}

TEST(RecordColumns, SubjectRequestColumns) {
    auto pRok = RecordColumnsSchool();
    ASSERT_GT(pRok->m_lstZiakPredmety.GetCount(), 0);
    // Taking the subject from an existing request guarantees that it has at least one, so the
    // request columns have something to count.
    CPredmet* pSubject = pRok->m_lstZiakPredmety.GetAt(0)->m_pPredmet;
    int nOpen = 0;
    for (const CZiakPredmet* p : pRok->m_lstZiakPredmety)
        if (p->m_pPredmet == pSubject) {
            // A request counts as open while its lessons are not placed. The combined column puts
            // this number before the slash and the text of column 20001 after it.
            nOpen += p->AreHodinaPlaced() ? 0 : 1;
        }
    EXPECT_EQ(pSubject->GetColumnText(20000), std::to_string(nOpen));
    EXPECT_EQ(pSubject->GetColumnText(20002), std::to_string(nOpen) + "/" + pSubject->GetColumnText(20001));
    EXPECT_FALSE(pSubject->GetColumnText(20108).empty());
    EXPECT_FALSE(pSubject->GetColumnText(20111).empty());
    // Seminar groups 1..n: one "(boys/girls)" each.
    const int nGroups = pSubject->GetMaxSeminarGroup();
    ASSERT_GT(nGroups, 0);
    const std::string gender = pSubject->GetColumnText(20106);
    // Counting the opening brackets checks one entry per seminar group without fixing how many
    // boys and girls the generator put there.
    EXPECT_EQ(static_cast<int>(std::count(gender.begin(), gender.end(), '(')), nGroups) << gender;
}

TEST(RecordColumns, SubjectWithoutSeminarLessons) {
    auto pRok = RecordColumnsSchool();
    CPredmet* pPlain = nullptr;
    for (CPredmet* p : pRok->m_lstPredmety) {
        bool bSeminar = false;
        for (const CHodina* h : pRok->m_lstHodiny) bSeminar = bSeminar || (h->m_pPredmet == p && h->IsSeminar());
        // A subject with no lessons at all qualifies too, since its flag is never raised. The last
        // match is used.
        if (!bSeminar) pPlain = p;
    }
    ASSERT_NE(pPlain, nullptr);
    EXPECT_EQ(pPlain->GetMaxSeminarGroup(), 0);
    EXPECT_EQ(pPlain->GetColumnText(20106), "");
}

}  // namespace

namespace {

TEST(RecordColumns, WorkloadTextWithThePlacedPart) {
    auto pRok = RecordColumnsSchool();
    CUcitel* pTeacher = nullptr;
    for (CUcitel* p : pRok->m_lstUcitelia)
        if (p->m_lstHodiny.GetCount() >= 2) pTeacher = p;
    ASSERT_NE(pTeacher, nullptr);
    pRok->m_bUvazokShowsPlaced = false;
    const std::string lessons = pTeacher->GetUvazokLongText();
    // With the setting off, the long text is just the periods per week. It is kept as the
    // right-hand part of the text expected at the end.
    EXPECT_EQ(lessons, pTeacher->GetPeriodsPerWeekText());
    int nPlaced = 0;
    for (CObject* p : pTeacher->m_lstHodiny) {
        auto* h = static_cast<CHodina*>(p);
        h->m_nWeekCycle = 1;
        // Cards are summed by length, so a placed double card adds 2. With 5 periods placed and a
        // text of "8", the result reads "5/8".
        for (CObject* k : h->m_lstKarty)
            if (static_cast<CKarta*>(k)->IsPlaced()) nPlaced += static_cast<CKarta*>(k)->GetLength();
    }
    pRok->m_bUvazokShowsPlaced = true;
    EXPECT_EQ(pTeacher->GetUvazokLongText(), std::to_string(nPlaced) + "/" + lessons);
}

}  // namespace

namespace {

TEST(RecordColumns, TeacherSubjectsWithTheirClassesAndDays) {
    auto pRok = RecordColumnsSchool();
    CUcitel* pTeacher = nullptr;
    for (CUcitel* p : pRok->m_lstUcitelia)
        if (p->m_lstHodiny.GetCount() >= 3) pTeacher = p;
    ASSERT_NE(pTeacher, nullptr);
    // The expected text from a plain walk: subjects in lesson order, classes in the year's order.
    std::vector<const CPredmet*> subjects;
    // The set answers whether a class is taught, but it is sorted by address. The order in the
    // text must therefore come from walking the year's class list below.
    std::map<const CPredmet*, std::set<const CTrieda*>> taught;
    for (const CHodina* h : pRok->m_lstHodiny) {
        if (!h->m_lstUcitelia.Contains(pTeacher)) continue;
        if (std::find(subjects.begin(), subjects.end(), h->m_pPredmet) == subjects.end())
            subjects.push_back(h->m_pPredmet);
        // A class counts through its groups and also through the seminar list, so both are
        // collected for the expected text.
        for (CObject* g : h->m_lstSkupiny) taught[h->m_pPredmet].insert(static_cast<CSkupina*>(g)->m_pTrieda);
        for (CObject* t : h->m_lstSeminarTriedy) taught[h->m_pPredmet].insert(static_cast<CTrieda*>(t));
    }
    std::string expected;
    for (const CPredmet* s : subjects) {
        // Subjects are parted by "; " and classes by a space, as in "Ma 1A 1B; En 1A".
        expected += (expected.empty() ? "" : "; ") + s->GetShortName() + " ";
        std::string classes;
        for (const CTrieda* t : pRok->m_lstTriedy)
            if (taught[s].count(t)) classes += (classes.empty() ? "" : " ") + t->GetShortName();
        expected += classes;
    }
    CFastObList shown;
    EXPECT_EQ(pTeacher->GetPredmetTriedaText(shown), expected);
    EXPECT_GE(shown.GetCount(), static_cast<int>(subjects.size()));

    // Teaching in a class, and the periods of one day, against plain counts.
    for (const CTrieda* t : pRok->m_lstTriedy) {
        bool bGroups = false;
        for (const CHodina* h : pRok->m_lstHodiny)
            if (h->m_lstUcitelia.Contains(pTeacher))
                for (CObject* g : h->m_lstSkupiny) bGroups = bGroups || static_cast<CSkupina*>(g)->m_pTrieda == t;
        // Here a class counts through its groups alone; seminar classes, which the text above
        // includes, are left out of the expected value.
        EXPECT_EQ(pTeacher->TeachesInTrieda(t), bGroups) << t->GetShortName();
    }
    // Days count from 0. A card adds its whole length to the day it stands on, and unplaced cards
    // are skipped.
    for (int d = 0; d < pRok->GetDenCount(); ++d) {
        int n = 0;
        for (const CKarta* k : pRok->m_lstKarty)
            if (k->IsPlaced() && k->m_pHodina && k->m_pHodina->m_lstUcitelia.Contains(pTeacher) &&
                k->GetDenIndex() == d)
                n += k->GetLength();
        EXPECT_EQ(pTeacher->CountPeriodsOnDay(d, nullptr, true), n) << d;
    }
    EXPECT_EQ(pTeacher->GetDozorDayText(), "0");
}

}  // namespace
