// The small years the pass-end moves (the group-day lay, ruin and recreate) are tried on, and
// the steps their tests share: the tiny year's own cards placed, a pass's units and order made,
// and a plain count over the document at the end.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "../../support/PlacementAudit.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameterKartaPozicia.h"
#include "engine/search/CPriebeznyProblem.h"
#include "lessons/CKarta.h"
#include "records/CVolno.h"
#include "../model/GeneratorTestYear.h"

namespace pux_gen_test {

/// The position of a lesson's card in the generator.
inline CParameterKartaPozicia* CardPosition(CAlgoritmus& alg, const CHodina* pHodina, int nCard = 0) {
    return alg.GetHelperAs<CKartaHelper>(pHodina->m_lstKarty.GetAt(nCard))->m_pPozicia;
}

/// The tiny year's own lessons placed: 1A's two cards fill its day, 2A's card at the first period.
inline void PlaceTinyYearsOwnCards(CAlgoritmus& alg, CRok& rok) {
    const auto lesson = [&](int n) { return static_cast<const CHodina*>(rok.m_lstHodiny.GetAt(n)); };
    CardPosition(alg, lesson(0), 0)->SetValue(0);
    CardPosition(alg, lesson(0), 1)->SetValue(1);
    CardPosition(alg, lesson(1), 0)->SetValue(0);
}

/// The units and the order as a pass builds them, with the run's seed (which a run sets); with
/// bPassEnd the unplaced ones given up as a pass's end leaves them.
inline void PrepareThePass(CAlgoritmus& alg, int nSeed, bool bPassEnd = false) {
    alg.m_nSeed = nSeed;
    CreatePlacementUnits(alg, alg.m_lstParametre);
    BuildSearchOrder(alg);
    alg.RequireAssignedNow();
    if (!bPassEnd) return;
    for (CObject* p : alg.m_lstSearchOrder) {
        auto* pUnit = static_cast<CPriebeznyProblem*>(p);
        if (pUnit->m_pParameter->GetValue() < 0) pUnit->GiveUp();
    }
}

/// A plain count over the document: the cards placed, and nothing broken.
inline void ExpectPlacedCleanly(CAlgoritmus& alg, CRok& rok, int nPlaced) {
    alg.ApplySolution();
    const SPlacementAudit audit = AuditPlacement(rok);
    EXPECT_EQ(audit.nPlaced, nPlaced);
    EXPECT_EQ(audit.nTeacherClashes + audit.nGroupClashes + audit.nOnTimeOff + audit.nOutside, 0);
}

/// One day of two periods, every group's day full. Class 3A in groups A and B: A's card at the
/// first period (its teacher is off at the second), B's at the second, so 3A's whole-class card
/// (W) fits nowhere. Its teacher teaches class 4A (X) at the second period, and 4A's other card
/// (Y) stands at the first. Optionally W's teacher is off at the first period too.
struct SPendingWholeClassYear {
    TinyYear y{1, 1, 1};
    int nFirst = 0;
    CTrieda* p3A = nullptr;
    CTrieda* p4A = nullptr;
    std::vector<CSkupina*> groups;
    CUcitel* pWhole = nullptr;
    CUcitel* pTeacherA = nullptr;
    CUcitel* pTeacherB = nullptr;
    CUcitel* pTeacherY = nullptr;
    CHodina* pW = nullptr;
    CHodina* pA = nullptr;
    CHodina* pB = nullptr;
    CHodina* pX = nullptr;
    CHodina* pY = nullptr;

    explicit SPendingWholeClassYear(bool bWholeTeacherOffFirst = false) {
        nFirst = y.rok.GetFirstPeriod();
        EXPECT_TRUE(y.rok.SetPeriodCount(nFirst + 2));
        p3A = y.AddClass("3A");
        p4A = y.AddClass("4A");
        groups = SplitInTwo(y, p3A);
        pWhole = y.AddTeacher("Whole");
        pTeacherA = y.AddTeacher("A teacher");
        pTeacherB = y.AddTeacher("B teacher");
        pTeacherY = y.AddTeacher("Y teacher");
        pW = y.AddLesson(y.s1, {pWhole}, {p3A->GetEntireSkupina()}, 1);
        pA = y.AddLesson(y.s2, {pTeacherA}, {groups[0]}, 1);
        pB = y.AddLesson(y.s2, {pTeacherB}, {groups[1]}, 1);
        pX = y.AddLesson(y.s1, {pWhole}, {p4A->GetEntireSkupina()}, 1);
        pY = y.AddLesson(y.s2, {pTeacherY}, {p4A->GetEntireSkupina()}, 1);
        pTeacherA->m_pVolno->AccessCellsAt(-1, -1, 0, nFirst + 1, nullptr, CVolno::OpSet(0));
        if (bWholeTeacherOffFirst) pWhole->m_pVolno->AccessCellsAt(-1, -1, 0, nFirst, nullptr, CVolno::OpSet(0));
    }

    /// Every card but W placed as described.
    void PlaceAllButTheWholeClassCard(CAlgoritmus& alg) {
        PlaceTinyYearsOwnCards(alg, y.rok);
        CardPosition(alg, pA)->SetValue(0);
        CardPosition(alg, pB)->SetValue(1);
        CardPosition(alg, pX)->SetValue(1);
        CardPosition(alg, pY)->SetValue(0);
    }
};

}  // namespace pux_gen_test
