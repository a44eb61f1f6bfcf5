// The late loop ("lateloop", "latekicks", "latesteps"): a placement loop that has run for a share
// of the time limit, or made so many kick-out steps, gives its units up after fewer kick-outs, and the pass's own total is back for the next
// pass and the repair.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/CFastObList.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/IGeneratorHost.h"
#include "records/CVolno.h"
#include "../model/GeneratorTestYear.h"

namespace {

using pux_gen_test::TinyYear;

/// One day with only its first period free for class 1A, whose two Math cards cannot both be
/// placed; a generator of one core for it, built with the engine text given.
struct SOneCardTooMany {
    TinyYear y{1, 1, 1};
    CHeadlessGeneratorHost host;
    std::unique_ptr<CAlgoritmus> pAlg;
    explicit SOneCardTooMany(const std::string& strEngine) {
        for (int q = y.rok.GetFirstPeriod() + 1; q < y.rok.GetPeriodCount(); ++q)
            y.c1->m_pVolno->AccessCellsAt(-1, -1, 0, q, nullptr, CVolno::OpSet(0));
        host.m_bSeveralCores = false;
        host.m_nDeveloperMode = 0;
        pAlg = std::make_unique<CAlgoritmus>(&y.rok, strEngine, false, nullptr, false, &host);
        pAlg->BuildModel();
    }
    bool Run() {
        CFastObList objects;
        objects.Add(&y.rok);
        return pAlg->Run(objects, 0);
    }
};

TEST(LateLoop, AUnitThatCannotBePlacedIsGivenUpAfterTheLateKickOuts) {
    // One day; class 1A's two Math cards have one period between them (the rest is the class's
    // time off), so one card is kicked out back and forth until it is given up. Switched at once
    // ("lateloop=0"), the loop gives it up after a single kick-out.
    struct SCase {
        const char* pszKeys;
        bool bLate;
    };
    // "latesteps=1" switches after the first kick-out step whatever the clock says.
    const SCase cases[] = {{"lateloop=-1", false},
                           {"lateloop=0 latekicks=1", true},
                           {"latekicks=1", false},
                           {"lateloop=-1 latesteps=1 latekicks=1", true},
                           {"lateloop=-1 latesteps=0 latekicks=1", false}};
    long long nTriesNotLate = -1;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszKeys);
        // One pass with a limit far away: only the late loop's own share of it counts.
        SOneCardTooMany year(std::string("rndseed=3 batchmode=1 stoptime=1000 ") + c.pszKeys);
        CAlgoritmus& alg = *year.pAlg;
        const int nTotal = alg.m_nEngine_max_vykop_celkom;
        ASSERT_GT(nTotal, 1);
        year.Run();
        EXPECT_EQ(alg.m_nEngine_max_vykop_celkom, nTotal) << "the pass's total is restored";
        EXPECT_GE(alg.m_nUnplaced, 1);
        if (!c.bLate) {
            if (nTriesNotLate < 0) nTriesNotLate = alg.m_nTries;
            EXPECT_EQ(alg.m_nTries, nTriesNotLate) << "without the switch the keys change nothing";
        } else {
            ASSERT_GT(nTriesNotLate, 0);
            EXPECT_LT(alg.m_nTries, nTriesNotLate);
        }
    }
}

TEST(LateLoop, APassCutAtItsFirstUnitGivenUpEndsThere) {
    // The year of the test above: one Math card of 1A cannot be placed and is given up. With
    // "giveupcut=2" and "giveupcutunits=0" the pass ends there, as at a limit (no retry rounds, no
    // repair); one unit given up is within the default of 2; "giveupcut=1" cuts only the helpers'
    // passes, and a pass that starts past "giveupcutuntil" per cent of the time limit runs whole,
    // as without the key.
    struct SCase {
        const char* pszKeys;
        bool bCut;
    };
    const SCase cases[] = {{"", false},
                           {"giveupcut=2 giveupcutunits=0", true},
                           {"giveupcut=2", false},
                           {"giveupcut=1 giveupcutunits=0", false},
                           {"giveupcut=2 giveupcutunits=0 giveupcutuntil=0", false}};
    long long nTriesWhole = -1;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszKeys);
        SOneCardTooMany year(std::string("rndseed=3 batchmode=1 stoptime=1000 ") + c.pszKeys);
        CAlgoritmus& alg = *year.pAlg;
        EXPECT_FALSE(year.Run());
        EXPECT_EQ(alg.m_bStoppedByLimit, c.bCut);
        EXPECT_FALSE(alg.m_bPassCutAtGiveUp) << "the flag is the pass's own";
        if (!c.bCut) {
            if (nTriesWhole < 0) nTriesWhole = alg.m_nTries;
            EXPECT_EQ(alg.m_nTries, nTriesWhole) << "a pass not cut is the pass without the key";
        } else {
            ASSERT_GT(nTriesWhole, 0);
            EXPECT_LT(alg.m_nTries, nTriesWhole);
        }
    }
}

}  // namespace
