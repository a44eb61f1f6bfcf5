// A generated school whose grades take their electives in parallel seminar sections (each
// section at the same period, open to the grade's classes), generated completely: checked
// by plain counts over the result, the classes' and the students' days without a gap.

#include <gtest/gtest.h>

#include <string>

#include "../../support/GapAudit.h"
#include "../../support/PlacementAudit.h"
#include "../model/GeneratorTestYear.h"
#include "engine/model/CAlgoritmus.h"
#include "fixtures/SchoolGenerator.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"

namespace {

TEST(ElectiveSectionsRun, ParallelSectionsLeaveNoGapInAClassDay) {
    // The demo school's size and seed.
    const SSchoolSize size = DemoSchoolSize();
    auto rok = GenerateSchool(size);
    auto host = pux_gen_test::MakeQuietHost();
    CAlgoritmus alg(rok.get(), "rndseed=3", false, nullptr, false, host.get());
    EXPECT_TRUE(alg.RunAll());
    const SPlacementAudit a = AuditPlacement(*rok);
    EXPECT_EQ(a.nPlaced, rok->m_lstKarty.GetCount());
    EXPECT_EQ(a.nOutside + a.nTeacherClashes + a.nGroupClashes + a.nRoomOverflows + a.nOnTimeOff, 0);
    EXPECT_EQ(CountClassGaps(*rok), 0) << "no class waits between two periods";
    EXPECT_EQ(CountStudentGaps(*rok), 0) << "no student waits between two periods";
}

}  // namespace
