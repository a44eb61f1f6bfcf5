// The supervision-duty generator: every open duty of the year gets a teacher, with no
// teacher on duty while teaching or off, nor twice at one time; locked duties stay as they
// are. The result is checked by a plain walk over the duties and the teachers' cards.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "../model/GeneratorTestYear.h"
#include "document/CPuxDoc.h"
#include "engine/search/CAlgDozory.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/FileUtil.h"
#include "records/CDozor.h"
#include "records/CDozoryKriteria.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"

namespace {

using pux_gen_test::TinyYear;

struct SDutyAudit {
    int nWithoutTeacher = 0;
    int nWhileTeaching = 0;  ///< a duty through a period in which its teacher teaches
    int nInsideLesson = 0;   ///< a duty in the break inside its teacher's double lesson
    int nWhileOff = 0;       ///< a duty through a period of its teacher's time off
    int nTwice = 0;          ///< a teacher's second duty at one day, period and side
};

SDutyAudit AuditDuties(CRok& rok) {
    SDutyAudit a;
    std::map<std::tuple<const CUcitel*, int, int, bool>, int> places;
    for (CDozor* pDozor : rok.m_lstDozory) {
        CUcitel* pUcitel = pDozor->m_pUcitel;
        if (!pUcitel) {
            ++a.nWithoutTeacher;
            continue;
        }
        if (++places[{pUcitel, pDozor->m_nDay, pDozor->m_nIndex, pDozor->m_bBreak}] > 1) ++a.nTwice;
        CKarta* pKarta = nullptr;
        if (!pDozor->m_bBreak && pUcitel->FindKartaAt(pDozor->m_nDay, pDozor->m_nIndex, pDozor->m_nWeek, -1, pKarta))
            ++a.nWhileTeaching;
        if (pDozor->m_bBreak && pDozor->m_nIndex > 0 &&
            pUcitel->FindKartaAt(pDozor->m_nDay, pDozor->m_nIndex - 1, pDozor->m_nWeek, -1, pKarta) && pKarta &&
            pKarta->m_nPeriod + pKarta->GetLength() - 1 > pDozor->m_nIndex - 1)
            ++a.nInsideLesson;
        if (!pDozor->m_bBreak && pUcitel->m_pVolno &&
            pUcitel->m_pVolno->AccessCellsAt(pDozor->m_nTerm, pDozor->m_nWeek, pDozor->m_nDay, pDozor->m_nIndex,
                                             nullptr, CVolno::OpMin) == kVolnoUnavailable)
            ++a.nWhileOff;
    }
    return a;
}

TEST(DutyGenerator, FillsTheDemosDutiesWithoutConflicts) {
    CPuxDoc doc;
    ASSERT_TRUE(doc.ReadDocumentFile((GetProgramDataFolder() / "demos" / "demo.pux").string())) << doc.GetLastError();
    CRok& rok = *doc.m_pRok;
    ASSERT_GT(rok.m_lstDozory.GetCount(), 0) << "the demo has supervision duties";
    // Every duty open and without a teacher, one locked with its teacher kept.
    CDozor* pLocked = rok.m_lstDozory.GetAt(0);
    CUcitel* pLockedTeacher = rok.m_lstUcitelia.GetAt(0);
    for (CDozor* pDozor : rok.m_lstDozory) {
        pDozor->m_bLocked = false;
        pDozor->m_pUcitel = nullptr;
    }
    pLocked->m_bLocked = true;
    pLocked->m_pUcitel = pLockedTeacher;

    CAlgDozory generator(&rok);
    const double dBefore = generator.ComputeCost();
    EXPECT_EQ(static_cast<int>(generator.GetOpenDuties().size()), rok.m_lstDozory.GetCount() - 1);
    int nSteps = 0;
    generator.Run([&](int) {
        ++nSteps;
        return false;
    });
    EXPECT_EQ(nSteps, CAlgDozory::kIterations / 500 + 1) << "progress every 500 iterations";
    const double dRunning = generator.GetCost();
    EXPECT_NEAR(generator.ComputeCost(), dRunning, 0.01) << "the running cost is the cost";
    EXPECT_LT(dRunning, dBefore);

    const SDutyAudit audit = AuditDuties(rok);
    EXPECT_EQ(audit.nWithoutTeacher, 0);
    EXPECT_EQ(audit.nWhileTeaching, 0);
    EXPECT_EQ(audit.nInsideLesson, 0);
    EXPECT_EQ(audit.nWhileOff, 0);
    EXPECT_EQ(audit.nTwice, 0);
    EXPECT_EQ(pLocked->m_pUcitel, pLockedTeacher) << "a locked duty is never moved";
    doc.OnCloseDocument();
}

TEST(DutyGenerator, HardCostsAndNothingToDo) {
    TinyYear y;
    // Novak teaches a double lesson in periods 2 and 3 of day 0.
    CHodina* pDouble = y.AddLesson(y.s1, {y.t1}, {y.c2->GetEntireSkupina()}, 1);
    pDouble->m_nLength = 1;
    CKarta* pKarta = pDouble->m_lstKarty.GetCount() > 0 ? static_cast<CKarta*>(pDouble->m_lstKarty.GetAt(0)) : nullptr;
    ASSERT_NE(pKarta, nullptr);
    ASSERT_TRUE(PlaceKarta(pKarta, 1, 2, -1, -1));
    {
        CAlgDozory empty(&y.rok);
        empty.Run();
        EXPECT_TRUE(empty.GetOpenDuties().empty()) << "no duties: nothing to do";
    }
    CDozor* pInside = y.rok.FindOrAddDozor(y.room, -1, -1, 0, 3, true);   // the break inside the double lesson
    CDozor* pDuring = y.rok.FindOrAddDozor(y.room, -1, -1, 0, 2, false);  // period 2 itself
    ASSERT_NE(pInside, nullptr);
    ASSERT_NE(pDuring, nullptr);
    // Only the hard costs and the double-lesson weight count.
    y.rok.m_pDozoryKriteria->m_aWeights.fill(0.0);
    y.rok.m_pDozoryKriteria->m_aWeights[8] = -100000;
    y.t2->m_nMaxDozorovPocet = 0;  // Horak takes no duties
    for (CDozor* pDozor : y.rok.m_lstDozory) pDozor->m_pUcitel = nullptr;
    // Without teachers: 100000 each. Novak in the break inside his double lesson, or through a
    // period he teaches: 100000 as well.
    EXPECT_NEAR(CAlgDozory(&y.rok).GetCost(), 200000.0, 0.01);
    pInside->m_pUcitel = y.t1;
    EXPECT_NEAR(CAlgDozory(&y.rok).GetCost(), 200000.0, 0.01);
    pInside->m_pUcitel = nullptr;
    pDuring->m_pUcitel = y.t1;
    EXPECT_NEAR(CAlgDozory(&y.rok).GetCost(), 200000.0, 0.01);
    // In break 2 (before his lesson, not inside it) he costs nothing.
    pDuring->m_pUcitel = nullptr;
    CDozor* pBefore = y.rok.FindOrAddDozor(y.room, -1, -1, 0, 2, true);
    ASSERT_NE(pBefore, nullptr);
    pBefore->m_pUcitel = y.t1;
    EXPECT_NEAR(CAlgDozory(&y.rok).GetCost(), 200000.0, 0.01);
    CAlgDozory candidates(&y.rok);
    EXPECT_EQ(candidates.GetCandidates().size(), 1u) << "only Novak takes duties";
}

}  // namespace
