// Wishes mended at the end of a run: a batch run whose "autogenerparam.txt" asks for
// "autogenerzlav=1" ends with the penalty optimisation, and a wish that the placement left
// broken is kept afterwards. The wish here is a teacher's "no gaps" of normal importance; the
// gaps are counted over the placed cards (RuleChecker.h), not by the engine.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "../constraints/GenerateYear.h"
#include "../constraints/RuleChecker.h"
#include "../model/GeneratorTestYear.h"
#include "platform/FileUtil.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;

/// Five single cards of one teacher for two classes, with the teacher's wish of no gaps.
struct SWishMendingYear {
    TinyYear y;
    SWishMendingYear() {
        y.AddLesson(y.s2, {y.t1}, {y.c1->GetEntireSkupina()}, 3);
        y.AddLesson(y.s2, {y.t1}, {y.c2->GetEntireSkupina()}, 2);
        y.rok.m_bUcitelDiery = true;
        y.t1->m_bMaxGapsWeek = 1;
        y.t1->m_nMaxGapsWeek = 0;
    }
    int Gaps() const {
        int nGaps = 0;
        for (const auto& [day, periods] : pux_rule_check::RuleOccupied(
                 pux_rule_check::CollectPlacedCards(y.rok), [&](const pux_rule_check::SPlacedCard& c) {
                     return pux_rule_check::RuleHasTeacher(c.m_pHodina, y.t1);
                 }))
            nGaps += *periods.rbegin() - *periods.begin() + 1 - static_cast<int>(periods.size());
        return nGaps;
    }
};

TEST(WishMending, ABatchRunWithAutogenerzlavMendsTheTeachersGaps) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pux_wishmending_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto host = MakeQuietHost();
    host->m_bBatchMode = true;
    host->m_programFolder = folder;

    // The value order that packs a teacher's day (on by default for teachers with a weekly
    // limit of gaps) would leave no gap to mend: both runs place as without it.
    int nBrokenWithout = 0;
    for (unsigned nSeed = 1; nSeed <= 12; ++nSeed) {
        SCOPED_TRACE(nSeed);
        SWishMendingYear plain;
        ASSERT_TRUE(WriteStringToFile(folder / "autogenerparam.txt", "valuecompact=0"));
        EXPECT_TRUE(pux_gen_test::GenerateYear(plain.y.rok, host.get(), nSeed));
        nBrokenWithout += plain.Gaps() > 0 ? 1 : 0;

        SWishMendingYear mended;
        ASSERT_TRUE(WriteStringToFile(folder / "autogenerparam.txt", "autogenerzlav=1 valuecompact=0"));
        EXPECT_TRUE(pux_gen_test::GenerateYear(mended.y.rok, host.get(), nSeed));
        EXPECT_EQ(pux_rule_check::CountUnplacedCards(mended.y.rok), 0);
        EXPECT_EQ(mended.Gaps(), 0) << "the end optimisation keeps the wish";
    }
    EXPECT_GT(nBrokenWithout, 0) << "without the end optimisation some run leaves the wish broken";
    std::filesystem::remove_all(folder);
}

}  // namespace
