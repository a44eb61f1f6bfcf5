// The end optimisation of points: which variant runs, and that it never makes the points
// of a generated timetable worse or the timetable unsound.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/PlacementAudit.h"
#include "../constraints/GenerateYear.h"
#include "RunTestYear.h"
#include "engine/constraints/CChybaItem.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CSInteger.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CParameter.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "records/CPredmet.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_run_test::CardPlaces;
using pux_run_test::RunTestYear;

/// Teachers who should teach on at most three days: a soft rule that a first timetable
/// breaks and that moving cards can mend.
void EndOptimisationSoftRule(RunTestYear& year) {
    for (CUcitel* pUcitel : {year.t1, year.t2, year.t3, year.t4, year.t5}) {
        pUcitel->m_bMaxDaysWeek = 1;
        pUcitel->m_nMaxDaysWeek = 3;
    }
}

TEST(EndOptimisation, NeverWorsensThePointsNorTheTimetable) {
    std::int64_t nPlain = 0;
    {
        RunTestYear year(24);
        EndOptimisationSoftRule(year);
        year.rok.m_bNahodneGener = false;
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.rok, "optimize=0", false, nullptr, false, host.get());
        ASSERT_TRUE(alg.RunAll());
        nPlain = alg.m_nBody;
        ASSERT_GT(nPlain, 0) << "the first timetable breaks the soft rule";
    }
    for (const char* pVariant : {"m_nengine_optimalizujbody=0", "m_nengine_optimalizujbody=1", "m_nengine_optimalizujbody=2"}) {
        SCOPED_TRACE(pVariant);
        RunTestYear year(24);
        EndOptimisationSoftRule(year);
        year.rok.m_bNahodneGener = false;
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.rok, pVariant, false, nullptr, false, host.get());
        ASSERT_TRUE(alg.RunAll());
        EXPECT_LT(alg.m_nBody, nPlain);
        EXPECT_NE(alg.m_strDeveloperLog.find("p_TriesOptimalizujNaKonci2="), std::string::npos);
        const SPlacementAudit audit = AuditPlacement(year.rok);
        EXPECT_EQ(audit.nPlaced, year.rok.m_lstKarty.GetCount());
        EXPECT_EQ(audit.nTeacherClashes + audit.nGroupClashes + audit.nRoomOverflows + audit.nOnTimeOff, 0);
    }
}

/// Teachers of the year who teach on more than three days, counted over the document's placed
/// cards (independent of the generator's checks).
int EndOptimisationTeachersOverThreeDays(RunTestYear& year) {
    int nOver = 0;
    for (CUcitel* pUcitel : {year.t1, year.t2, year.t3, year.t4, year.t5}) {
        int nDays = 0;
        for (CKarta* pKarta : year.rok.m_lstKarty) {
            if (!pKarta->IsPlaced()) continue;
            for (CObject* p : pKarta->m_pHodina->m_lstUcitelia)
                if (p == pUcitel) nDays |= pKarta->m_nDays;
        }
        int nCount = 0;
        for (int d = 0; d < 7; ++d) nCount += (nDays >> d) & 1;
        if (nCount > 3) ++nOver;
    }
    return nOver;
}

TEST(EndOptimisation, ARunByDefaultMendsWishesTheFirstTimetableBreaks) {
    // By default (no engine text) a run ends with the end optimisation; the same run without it
    // leaves more teachers on more than three days.
    int nWishesPlain = 0;
    int nOverPlain = 0;
    for (const char* pText : {"optimize=0", ""}) {
        SCOPED_TRACE(pText);
        RunTestYear year(24);
        EndOptimisationSoftRule(year);
        year.rok.m_bNahodneGener = false;
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.rok, pText, false, nullptr, false, host.get());
        ASSERT_TRUE(alg.RunAll());
        const int nWishes = alg.CountBrokenWishes();
        const int nOver = EndOptimisationTeachersOverThreeDays(year);
        const SPlacementAudit audit = AuditPlacement(year.rok);
        EXPECT_EQ(audit.nPlaced, year.rok.m_lstKarty.GetCount());
        EXPECT_EQ(audit.nTeacherClashes + audit.nGroupClashes + audit.nRoomOverflows + audit.nOnTimeOff, 0);
        if (*pText) {
            nWishesPlain = nWishes;
            nOverPlain = nOver;
            ASSERT_GT(nOverPlain, 0) << "the first timetable breaks the wish";
        } else {
            EXPECT_LT(nOver, nOverPlain) << "the independent count";
            EXPECT_LT(nWishes, nWishesPlain);
        }
    }
}

TEST(EndOptimisation, PenaltyAndWeightSearchesLowerThePointsOnTheirOwn) {
    struct Case {
        const char* pName;
        void (CAlgoritmus::*pVariant)();
    } cases[] = {{"penalty", &CAlgoritmus::OptimizeByPenalty}, {"weight", &CAlgoritmus::OptimizeByWeight}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        RunTestYear year(24);
        EndOptimisationSoftRule(year);
        year.rok.m_bNahodneGener = false;
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.rok, "optimize=0", false, nullptr, false, host.get());
        ASSERT_TRUE(alg.RunAll());
        const std::int64_t nBefore = alg.m_nBody;
        ASSERT_GT(nBefore, 0);
        (alg.*c.pVariant)();
        EXPECT_LT(alg.m_nBody, nBefore);
        const SPlacementAudit audit = AuditPlacement(year.rok);
        EXPECT_EQ(audit.nPlaced, year.rok.m_lstKarty.GetCount()) << "the result is written back whole";
        EXPECT_EQ(audit.nTeacherClashes + audit.nGroupClashes + audit.nRoomOverflows + audit.nOnTimeOff, 0);
        for (CObject* p : alg.m_lstChecks) EXPECT_EQ(static_cast<CCheck*>(p)->m_nCollisionLimit, -1);
    }
}

TEST(EndOptimisation, UnknownVariantDoesNothing) {
    RunTestYear year(24);
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "optimize=0", false, nullptr, false, host.get());
    ASSERT_TRUE(alg.RunAll());
    const auto before = CardPlaces(year.rok);
    const std::int64_t nPoints = alg.m_nBody;
    alg.m_nEngine_OptimalizujBody = 4;
    alg.OptimizePoints();
    alg.ApplySolution();
    EXPECT_EQ(alg.m_nBody, nPoints);
    EXPECT_EQ(CardPlaces(year.rok), before);
}

TEST(EndOptimisation, RefreshAndRelaxSetTheTolerances) {
    RunTestYear year(24);
    EndOptimisationSoftRule(year);
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "optimize=0", false, nullptr, false, host.get());
    ASSERT_TRUE(alg.RunAll());
    // With thresholds, every check with a relaxation table takes its last entry everywhere.
    alg.RefreshChecks(false);
    int nSoft = 0;
    for (CObject* p : alg.m_lstChecks) {
        auto* pCheck = static_cast<CCheck*>(p);
        if (!pCheck->m_pRelaxTable || pCheck->m_pRelaxTable[CCheck::kRelaxTableSize - 1] <= 0 || !pCheck->m_pTolerance) continue;
        ++nSoft;
        EXPECT_EQ(pCheck->GetTolerance(pCheck->m_pBody->GetFirstPosition(0)), pCheck->m_pRelaxTable[CCheck::kRelaxTableSize - 1]);
        EXPECT_TRUE(pCheck->m_bRelaxed);
    }
    // Without them, every relaxed check goes back to none; relaxing then covers exactly the
    // present excess, so nothing is violated.
    alg.RefreshChecks(true);
    for (CObject* p : alg.m_lstChecks) EXPECT_FALSE(static_cast<CCheck*>(p)->m_bRelaxed);
    CFastObList records;
    alg.RelaxChecks(&records);
    alg.CountViolatedChecks();
    EXPECT_EQ(alg.m_nViolated, 0);
    for (CObject* p : records) {
        auto* pRecord = static_cast<CKolizia2*>(p);
        ASSERT_NE(pRecord->m_pCheck, nullptr);
        EXPECT_GT(pRecord->m_pCheck->m_pBody->GetValue(pRecord->m_nPosition), pRecord->m_nThreshold);
    }
    records.DeleteAll();
    EXPECT_GT(nSoft, 0);
}

/// Class 1A with one student who asks for Drama and for Music; each has one section of one card
/// that may stand on Monday's first period only, so at most one request can be kept.
struct SEndOptimisationRequestsYear {
    pux_gen_test::TinyYear y;
    CZiak* pStudent = nullptr;

    SEndOptimisationRequestsYear() {
        y.rok.m_bNahodneGener = false;
        pStudent = new CZiak(&y.rok);
        pStudent->m_strFirstName = "Ana";
        pStudent->m_strLastName = "Points";
        pStudent->m_strName = pStudent->FormatFullName();
        y.rok.AddZiak(pStudent);
        pStudent->SetTrieda(y.c1);
        for (const char* pName : {"Drama", "Music"}) {
            CPredmet* pPredmet = y.AddSubject(pName);
            CHodina* pLesson = y.AddLesson(pPredmet, {pName[0] == 'D' ? y.t1 : y.t2}, {}, 1);
            pLesson->m_lstSeminarTriedy.AddTail(y.c1);
            pLesson->m_nSeminar = 1;
            pLesson->m_nSeminarGroup = 1;
            pLesson->m_nMinStudents = 0;
            pLesson->m_nMaxStudents = 5;
            const int nFirst = y.rok.GetFirstPeriod();
            for (int d = 0; d < 5; ++d)
                for (int h = nFirst; h < y.rok.GetPeriodCount(); ++h)
                    if (d != 0 || h != nFirst)
                        pPredmet->m_pVolno->AccessCellsAt(-1, -1, d, h, nullptr, CVolno::OpSet(0));
            CZiakPredmet* pRequest = pStudent->GetZiakPredmet(pPredmet, true);
            pRequest->m_nImportance = 1;
            pRequest->SetSeminarGroup(-1);
        }
    }
};

/// The points per week of the timetable check's findings: a plain sum over the items of a
/// generator of its own (the points summary left out).
std::int64_t EndOptimisationCheckedPoints(CRok& rok) {
    auto host = MakeQuietHost();
    CAlgoritmus alg(&rok, "", false, nullptr, false, host.get());
    alg.BuildModel();
    CFastObList items;
    alg.CollectErrors(items, 5, 0);
    std::int64_t nSum = 0;
    for (CObject* p : items) nSum += static_cast<const CChybaItem*>(p)->m_nBody;
    items.DeleteAll();
    const std::int64_t nUnits = static_cast<std::int64_t>(rok.GetTermCount()) * rok.GetTyzdenCount();
    return nUnits > 0 ? nSum / nUnits : nSum;
}

// The improve pass keeps a result only when the check's points do not rise, so its own count of
// them must be the check's: a student's course request left without a section counts as the
// check counts it, whether the run kept a request off every section or a pass left both
// students' choices without a value (as a kick-out leaves them).
TEST(EndOptimisation, ThePointsAnImprovePassComparesAreTheChecks) {
    for (const bool bCleared : {false, true}) {
        SCOPED_TRACE(bCleared ? "both requests cleared" : "as generated");
        SEndOptimisationRequestsYear year;
        {
            auto host = MakeQuietHost();
            pux_gen_test::GenerateYear(year.y.rok, host.get(), 3, "hsmode=1");
        }
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.y.rok, "", false, nullptr, false, host.get());
        alg.BuildModel();
        if (bCleared) {
            for (CObject* p : alg.m_lstParametre)
                if (static_cast<CParameter*>(p)->m_nTyp == ParameterTypeSeminarZiakPredmet)
                    static_cast<CParameter*>(p)->SetValue(-1);
            alg.ApplySolution();
        }
        const std::int64_t nChecked = EndOptimisationCheckedPoints(year.y.rok);
        std::vector<int> values;
        for (CObject* p : alg.m_lstParametre) values.push_back(static_cast<CParameter*>(p)->GetValue());
        EXPECT_EQ(alg.CheckedPointsNow(), nChecked);
        // Counting changes nothing: every variable keeps its value.
        std::vector<int> after;
        for (CObject* p : alg.m_lstParametre) after.push_back(static_cast<CParameter*>(p)->GetValue());
        EXPECT_EQ(after, values);
        EXPECT_EQ(alg.CheckedPointsNow(), nChecked) << "a second count";
    }
}

}  // namespace
