// Broken wishes after a run: a rule the user gave as a wish (importance low, normal or high)
// that the result breaks is reported as a wish, in the after-run list, the result message
// and the count of broken wishes, though the search let it go. Two small years force a
// broken wish: a student requests two seminar subjects whose only sections stand at the
// same period, and a teacher with a no-gap wish is free only around a gap. The document,
// read back after the write-back, gives the independent count.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "../constraints/GenerateYear.h"
#include "../constraints/StudentChecker.h"
#include "RunTestYear.h"
#include "engine/constraints/CChybaItem.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CPodmienka.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "platform/MessageBox.h"
#include "records/CPredmet.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

namespace {

using pux_gen_test::MakeQuietHost;

/// Class 1A with one student who requests Drama and Music; each subject has one section of
/// one card that may stand on Monday's first period only, so the student can attend only one.
struct SClashingRequestsYear {
    pux_gen_test::TinyYear y;
    CZiak* pStudent = nullptr;
    CZiakPredmet* pDrama = nullptr;
    CZiakPredmet* pMusic = nullptr;

    SClashingRequestsYear(int nDramaImportance, int nMusicImportance) {
        y.rok.m_bNahodneGener = false;
        CHodina* pDramaLesson = AddSection(y.AddSubject("Drama"), y.t1);
        CHodina* pMusicLesson = AddSection(y.AddSubject("Music"), y.t2);
        pStudent = new CZiak(&y.rok);
        pStudent->m_strFirstName = "Ana";
        pStudent->m_strLastName = "Wish";
        pStudent->m_strName = pStudent->FormatFullName();
        y.rok.AddZiak(pStudent);
        pStudent->SetTrieda(y.c1);
        pDrama = Request(pDramaLesson->m_pPredmet, nDramaImportance);
        pMusic = Request(pMusicLesson->m_pPredmet, nMusicImportance);
    }

    CHodina* AddSection(CPredmet* pPredmet, CUcitel* pUcitel) {
        CHodina* p = y.AddLesson(pPredmet, {pUcitel}, {}, 1);
        p->m_lstSeminarTriedy.AddTail(y.c1);
        p->m_nSeminar = 1;
        p->m_nSeminarGroup = 1;
        // Sizes that never break: the only rule the clash can break is a request's own.
        p->m_nMinStudents = 0;
        p->m_nMaxStudents = 5;
        // The subject may be taught on Monday's first period only.
        const int nFirst = y.rok.GetFirstPeriod();
        for (int d = 0; d < 5; ++d)
            for (int h = nFirst; h < y.rok.GetPeriodCount(); ++h)
                if (d != 0 || h != nFirst) pPredmet->m_pVolno->AccessCellsAt(-1, -1, d, h, nullptr, CVolno::OpSet(0));
        return p;
    }
    CZiakPredmet* Request(CPredmet* pPredmet, int nImportance) {
        CZiakPredmet* r = pStudent->GetZiakPredmet(pPredmet, true);
        r->m_nImportance = nImportance;
        r->SetSeminarGroup(-1);
        return r;
    }
};

/// What the run reports, seen between the run and the write-back.
struct SWishReport {
    int nWishItems = 0;            ///< after-run items (kind 4) that are broken wishes
    int nWishItemsOfRequests = 0;  ///< of them, the course-request rule's
    int nRuleItems = 0;            ///< after-run items of broken rules that are not wishes
    int nWishImportance = -1;      ///< the importance of the request item
    CObject* pWishPlace = nullptr;
    int nCounted = 0;              ///< CountBrokenWishes
    int nViolatedBefore = -1;      ///< the search's count of violated checks, before the report
    int nViolatedAfter = -1;       ///< and after it
    std::string strMessage;
};

SWishReport GenerateAndReport(SClashingRequestsYear& year, unsigned nSeed) {
    SWishReport report;
    auto host = MakeQuietHost();
    pux_gen_test::GenerateYear(year.y.rok, host.get(), nSeed, "hsmode=1", [&report](CAlgoritmus& alg) {
        alg.CountViolatedChecks();
        report.nViolatedBefore = alg.m_nViolated;
        CFastObList items;
        alg.CollectErrors(items, 4, 0);
        for (CObject* p : items) {
            const auto* pItem = static_cast<const CChybaItem*>(p);
            if (!pItem->IsBrokenWish()) {
                if (pItem->m_nIkona == 1) ++report.nRuleItems;
                continue;
            }
            ++report.nWishItems;
            if (pItem->m_PodmienkaNazov == "CPodmZiakPredmetPrideleny") {
                ++report.nWishItemsOfRequests;
                report.nWishImportance = pItem->m_nImportance;
                report.pWishPlace = pItem->m_pKde;
            }
        }
        items.DeleteAll();
        report.nCounted = alg.CountBrokenWishes();
        alg.CountViolatedChecks();
        report.nViolatedAfter = alg.m_nViolated;
        report.strMessage = alg.FormatResultLines();
    });
    return report;
}

TEST(BrokenWishes, ARequestLeftWithoutASectionIsReportedAsAWish) {
    struct Case {
        int nDrama;
        int nMusic;
    } cases[] = {{1, 1}, {0, 2}, {2, 0}, {1, 2}};
    for (const Case& c : cases) {
        for (unsigned nSeed : {3u, 11u}) {
            SCOPED_TRACE("importances " + std::to_string(c.nDrama) + "/" + std::to_string(c.nMusic) + " seed " +
                         std::to_string(nSeed));
            SClashingRequestsYear year(c.nDrama, c.nMusic);
            const SWishReport report = GenerateAndReport(year, nSeed);

            // The independent count, over the written-back document.
            EXPECT_EQ(pux_student_check::StudentsWithClash(year.y.rok), 0);
            const bool bDrama = pux_student_check::StudentRequestAssigned(*year.pDrama);
            const bool bMusic = pux_student_check::StudentRequestAssigned(*year.pMusic);
            ASSERT_EQ(int(bDrama) + int(bMusic), 1) << "one request kept, the other dropped";
            const CZiakPredmet* pDropped = bDrama ? year.pMusic : year.pDrama;

            EXPECT_EQ(report.nWishItemsOfRequests, 1);
            EXPECT_EQ(report.nWishImportance, pDropped->m_nImportance) << "reported with its own importance";
            EXPECT_EQ(report.pWishPlace, year.pStudent);
            EXPECT_EQ(report.nWishItems, report.nCounted) << "the count and the list agree";
            EXPECT_EQ(report.nRuleItems, 0) << "no strict rule is broken";
            EXPECT_EQ(report.nViolatedAfter, report.nViolatedBefore) << "the report leaves the search's state";
            EXPECT_NE(report.strMessage.find("#6381"), std::string::npos) << report.strMessage;
            EXPECT_EQ(report.strMessage.find("#3226"), std::string::npos) << report.strMessage;
        }
    }
}

TEST(BrokenWishes, KeptRequestsGiveNoWish) {
    // Music must not be taken (status 6): no clash is left, nothing is reported and the
    // message says nothing about wishes.
    SClashingRequestsYear fresh(1, 6);
    CZiakPredmet* pMusic = fresh.pMusic;
    const SWishReport report = GenerateAndReport(fresh, 5);
    EXPECT_TRUE(pux_student_check::StudentRequestAssigned(*fresh.pDrama));
    EXPECT_FALSE(pux_student_check::StudentRequestAssigned(*pMusic));
    EXPECT_EQ(report.nWishItems, 0);
    EXPECT_EQ(report.nCounted, 0);
    EXPECT_EQ(report.strMessage.find("#6381"), std::string::npos) << report.strMessage;
}

// --- a teacher's gap wish against the teacher's time off --------------------------------------------

/// Free periods between a teacher's first and last card of each day, counted over the
/// document's placed cards.
int TeacherGapsInDocument(const CRok& rok, const CUcitel* pUcitel) {
    int nGaps = 0;
    for (int d = 0; d < 5; ++d) {
        std::vector<bool> busy(static_cast<std::size_t>(CRok::kMaxPeriods), false);
        for (CKarta* pKarta : rok.m_lstKarty) {
            if (!pKarta->IsPlaced() || !(pKarta->m_nDays & (1 << d))) continue;
            bool bTeaches = false;
            for (CObject* p : pKarta->m_pHodina->m_lstUcitelia) bTeaches = bTeaches || p == pUcitel;
            if (!bTeaches) continue;
            for (int h = pKarta->m_nPeriod; h < pKarta->m_nPeriod + pKarta->GetLength(); ++h)
                busy[static_cast<std::size_t>(h)] = true;
        }
        const auto first = std::find(busy.begin(), busy.end(), true);
        const auto last = std::find(busy.rbegin(), busy.rend(), true);
        if (first == busy.end()) continue;
        nGaps += static_cast<int>(std::count(first, last.base(), false));
    }
    return nGaps;
}

TEST(BrokenWishes, ATeachersGapWishThatTheTimeOffBreaksIsReportedAsAWish) {
    pux_gen_test::TinyYear y;
    y.rok.m_bNahodneGener = false;
    y.rok.m_bUcitelDiery = true;
    y.rok.m_nUcitelDiery = 0;  // no gap in the week: a wish of normal importance
    CUcitel* pTeacher = y.AddTeacher("Gap");
    // One card in each of two new classes; the teacher is free on Monday's first and third
    // periods only, so the second period stays a gap.
    y.AddLesson(y.s1, {pTeacher}, {y.AddClass("3A")->GetEntireSkupina()}, 1);
    y.AddLesson(y.s2, {pTeacher}, {y.AddClass("4A")->GetEntireSkupina()}, 1);
    const int nFirst = y.rok.GetFirstPeriod();
    for (int d = 0; d < 5; ++d)
        for (int h = nFirst; h < y.rok.GetPeriodCount(); ++h)
            if (d != 0 || (h != nFirst && h != nFirst + 2))
                pTeacher->m_pVolno->AccessCellsAt(-1, -1, d, h, nullptr, CVolno::OpSet(0));

    int nGapItems = 0;
    int nGapImportance = -1;
    int nCounted = 0;
    int nWishItems = 0;
    auto host = MakeQuietHost();
    const bool bPlaced = pux_gen_test::GenerateYear(y.rok, host.get(), 7, {}, [&](CAlgoritmus& alg) {
        CFastObList items;
        alg.CollectErrors(items, 4, 0);
        for (CObject* p : items) {
            const auto* pItem = static_cast<const CChybaItem*>(p);
            if (!pItem->IsBrokenWish()) continue;
            ++nWishItems;
            if (pItem->m_PodmienkaNazov == "CPodmUcitelDiery" && pItem->m_pKde == pTeacher) {
                ++nGapItems;
                nGapImportance = pItem->m_nImportance;
            }
        }
        items.DeleteAll();
        nCounted = alg.CountBrokenWishes();
    });
    ASSERT_TRUE(bPlaced);
    ASSERT_EQ(TeacherGapsInDocument(y.rok, pTeacher), 1) << "the independent count";
    EXPECT_EQ(nGapItems, 1);
    EXPECT_EQ(nGapImportance, 1) << "a wish of normal importance, not an error";
    EXPECT_EQ(nCounted, nWishItems);
}

}  // namespace
