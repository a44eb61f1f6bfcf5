// The kick-out search and its moves: the direct protocol and the harvest of collision
// records, the compound and indirect moves, the backtrack modes, the log, MixRandom's
// values, and the units of a small year placed one by one, checked by a plain count.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "../model/GeneratorTestYear.h"
#include "core/Importance.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CHelper.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CRiesenieNepriame.h"
#include "engine/expressions/CSIntegerPlacement.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/expressions/CSJitAsmCompiler.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameter.h"
#include "engine/model/CParameterKartaPozicia.h"
#include "engine/model/CPodmienka.h"
#include "engine/search/CBacktrack.h"
#include "engine/search/CPriebeznyProblem.h"
#include "engine/search/MixRandom.h"
#include "lessons/CKarta.h"
#include "support/PlacementAudit.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;

struct BacktrackFixture : ::testing::Test {
    // The member order is a rule: alg takes the year and the host, helper is made from alg, and
    // search refers into alg. Members are destroyed in reverse, so the test's collision records go
    // while the generator still exists.
    TinyYear year;
    std::unique_ptr<CHeadlessGeneratorHost> host = MakeQuietHost();
    // One thread and no compiled propagation, so the tests run the plain interpreted search.
    CAlgoritmus alg{&year.rok, "threads=1 jit=0", false, nullptr, false, host.get()};
    CHelper* helper = MakeHelper();
    CBacktrack& search = *alg.m_pBacktrack;
    CFastDObList collisions;  ///< records the test raised (owned)

    // Runs while the fixture is still being constructed, as the initializer of helper, so it may
    // use only members declared above it. The helper is registered with the generator, which the
    // variables and checks made later hang on.
    CHelper* MakeHelper() {
        auto* p = new CHelper(&alg);
        p->m_sName = "Test";
        alg.AddHelper(HelperKindKarta, p);
        return p;
    }
    /// An internal variable of nValues values with its parameter check.
    CPseudoParameter* NewVar(int nValues) {
        auto* pVar = new CPseudoParameter(helper, nValues, 0);
        // The object is made for its effect and its pointer is dropped: it gives the variable the
        // check and the check node that the tests reach through m_pCheck and GetCheckNode. A new
        // variable starts at -1, unassigned.
        new CPodmienkaParameterPrideleny(helper, pVar);
        return pVar;
    }
    /// A points-only check on the variable's value node: nPoints while it holds the value.
    void CostOf(CPseudoParameter* pVar, int nValue, int nImportance) {
        auto* pPodmienka = new CPodmienka(helper);
        // With a limit of 0 the check is broken as soon as the value node is 1, that is while the
        // variable holds nValue.
        CCheck* pCheck = CreateNodeCheck(pPodmienka, pVar->GetValueNode(nValue), 0);
        pCheck->SetImportance(nImportance);
        // The node reaches 1 at most, far below this limit, so the check changes the points but
        // raises no collision record.
        pCheck->SetCollisionLimit(1000000);
    }
    /// Requires the variable and keeps the collision records that raised.
    void Require(CParameter* pVar) {
        // Collecting has to be on before the node becomes required, since the records are raised
        // during that call. An assigned variable raises none, an unassigned one raises one.
        alg.m_bCollectKolizie = true;
        pVar->GetCheckNode()->SetRequired(true);
        // The pointers move to the test's list and the generator's list then forgets them, so a
        // record is not left in both.
        collisions.Append(alg.m_lstKolizie);
        alg.m_lstKolizie.Clear();
        alg.m_bCollectKolizie = false;
    }
    /// A period-level constant node of one value.
    CSInteger* Constant(int nValue) {
        // The node is attached to the helper's owned objects, so the tests use it without deleting
        // it.
        auto* pNode = new CSIntegerConstantH(alg.GetEkvivalenciaPool(), 0, &helper->m_OwnedObjects);
        pNode->SetEkvivalencia(alg.GetEkvivalenciaPool()->GetLevelEkvivalencia(STypH));
        pNode->SetAllValues(nValue);
        return pNode;
    }
    // Builds a collision record by hand. Direction 0 asks for at most nLimit and direction 1 for
    // at least nLimit: a node of value 1 breaks a limit of 0 in direction 0, and a node of value 0
    // breaks a limit of 1 in direction 1.
    static CKolizia2* Record(CSInteger* pNode, int nPosition, int nLimit, int nDirection, CCheck* pCheck = nullptr) {
        CKolizia2* p = AllocKolizia();
        p->m_pCheck = pCheck;
        p->m_nPosition = nPosition;
        p->m_nThreshold = nLimit;
        p->m_nFlags = static_cast<std::uint8_t>(nDirection);
        p->m_pNode = pNode;
        // The record points straight at the node's value for this position, so whether it is
        // violated follows the node as moves change it.
        p->m_pValueCell = RiesenieValueCell(pNode, nPosition);
        return p;
    }
};

/// Runs f in a fresh temporary folder and gives back what "backtrack.txt" holds there
/// (empty when no file was written).
template <class F>
std::string BacktrackLogOf(F&& f) {
    // The log goes to a relative file name, so the working folder is switched for the duration of
    // f. The process id and the test name keep test processes running at the same time apart.
    const std::filesystem::path old = std::filesystem::current_path();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("pux_backtrack_" + std::to_string(::getpid()) +
                                       "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left, so an old log cannot be
    // taken for a new one.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    f();
    std::string text;
    // Read as binary because the log ends its lines with a carriage return and a line feed, which
    // tests compare. The stream closes at the end of this block, before the folder is removed.
    if (std::ifstream in(dir / "backtrack.txt", std::ios::binary); in) {
        std::ostringstream s;
        s << in.rdbuf();
        text = s.str();
    }
    // The process has to leave the folder before it is deleted.
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
    return text;
}

TEST_F(BacktrackFixture, SolveWithNothingViolatedSucceedsWithoutRunning) {
    auto* pVar = NewVar(3);
    // The variable is not required, so its check node is 0 and the limit of 0 is met. Solve is
    // handed a record that is not violated.
    collisions.Add(Record(pVar->GetCheckNode(), 0, 0, 0, pVar->m_pCheck));
    const std::string log = BacktrackLogOf([&] {
        // The log is switched on so that an empty result means no run took place, rather than
        // logging being off.
        search.m_bLog = 1;
        EXPECT_TRUE(search.Solve(50, collisions, 0));
        search.m_bLog = 0;
    });
    EXPECT_EQ(search.m_nBranchings, 0u);
    EXPECT_EQ(log, "") << "no run, no log";
    EXPECT_EQ(pVar->GetValue(), -1);
    EXPECT_TRUE(pVar->m_pCheck->m_lstActiveKolizie.IsEmpty());
}

TEST_F(BacktrackFixture, ModeZeroSetsTheFoundValueAndLeavesNoState) {
    auto* pVar = NewVar(4);
    // Value 0 costs points, but mode 0 looks for a solution and not for the best one, so the check
    // below accepts whichever value was found.
    CostOf(pVar, 0, ImportanceNormal);
    Require(pVar);
    ASSERT_EQ(collisions.GetCount(), 1);
    const std::string log = BacktrackLogOf([&] { EXPECT_TRUE(search.Solve(20, collisions, 0)); });
    EXPECT_EQ(log, "") << "no backtrack.txt unless the caller asks for the log";
    EXPECT_GE(pVar->GetValue(), 0);
    EXPECT_EQ(pVar->m_aLock[ParameterLockMove], 0) << "the move lock is gone after the run";
    // The lists the search works with are empty again after success; what remains is the solution,
    // one move here, and the count of branchings.
    EXPECT_EQ(search.GetCollisionCount(), 0);
    EXPECT_TRUE(search.m_lstPending.IsEmpty());
    EXPECT_TRUE(search.m_lstChanged.IsEmpty());
    EXPECT_EQ(search.m_lstSolution.GetCount(), 1);
    EXPECT_GT(search.m_nBranchings, 0u);
    EXPECT_TRUE(pVar->m_pCheck->IsSatisfied());
}

TEST_F(BacktrackFixture, ModeTwoSucceedsAtTheFirstChangeAndChangesNothing) {
    auto* pVar = NewVar(3);
    Require(pVar);
    ASSERT_EQ(collisions.GetCount(), 1);
    auto* pRecord = static_cast<CKolizia2*>(collisions.GetAt(0));
    // TryRepair asks whether the collision could be repaired at all. It tries moves and takes them
    // back, so the variable stays unassigned and the check keeps no active record.
    EXPECT_TRUE(search.TryRepair(pRecord, 500));
    EXPECT_EQ(pVar->GetValue(), -1) << "the unlock test only looks";
    EXPECT_EQ(search.GetCollisionCount(), 0);
    EXPECT_TRUE(pVar->m_pCheck->m_lstActiveKolizie.IsEmpty());
    EXPECT_EQ(alg.m_nBacktrackMode, 0) << "the generator's mode is restored";
    // Mode 2 through Solve: the solution is empty, so nothing is set either.
    EXPECT_TRUE(search.Solve(5, collisions, 2));
    EXPECT_EQ(pVar->GetValue(), -1);
    // A locked variable has no move: no repair.
    pVar->m_aLock[ParameterLockDocument] = 1;
    EXPECT_FALSE(search.TryRepair(pRecord, 500));
}

TEST_F(BacktrackFixture, ModeThreeKeepsTheLowestPoints) {
    auto* pVar = NewVar(4);
    CostOf(pVar, 0, ImportanceNormal);
    CostOf(pVar, 1, ImportanceLow);
    CostOf(pVar, 2, ImportanceHigh);
    CostOf(pVar, 3, ImportanceNormal);
    Require(pVar);
    // Taken while the variable is unassigned and pays none of the four costs. The best value still
    // costs its low importance, so the points end higher than they started.
    const std::int64_t nStart = alg.m_nPoints;
    // Mode 3 goes on after the first solution and compares points. Every value carries a cost
    // here, so stopping early could end on a dearer one; 40 tries are ample for four values.
    EXPECT_TRUE(search.Solve(40, collisions, 3));
    EXPECT_EQ(pVar->GetValue(), 1) << "the cheapest value wins";
    EXPECT_EQ(search.m_nBestPoints, alg.m_nPoints);
    EXPECT_GT(alg.m_nPoints, nStart);
    // Without tries no leaf is reached: false, and nothing is set.
    pVar->SetValue(-1);
    EXPECT_FALSE(search.Solve(0, collisions, 3));
    EXPECT_EQ(pVar->GetValue(), -1);
}

TEST_F(BacktrackFixture, ModeOneKicksTheUnitOutAndRaisesItsWeight) {
    auto* pVar = NewVar(2);
    // The unit is built around the variable and enters itself in the variable's check, which is
    // how a collision record leads back to the unit to kick out.
    auto* pUnit = new CPriebeznyProblem(pVar);
    EXPECT_EQ(pVar->m_pCheck->m_pPriebeznyProblem, pUnit);
    Require(pVar);
    const float fBefore = pUnit->m_fWeight;
    // Mode 1 is run for its side effect: the unit that was in the way gains 1.0 in weight, while
    // its required state and the variable's value return to what they were.
    EXPECT_FALSE(search.Solve(10, collisions, 1)) << "learning never succeeds";
    EXPECT_FLOAT_EQ(pUnit->m_fWeight, fBefore + 1.0f);
    EXPECT_EQ(pUnit->m_bVykopnuty, 0);
    EXPECT_EQ(pVar->GetCheckNode()->m_bRequired, 1) << "the kick-out is undone";
    EXPECT_EQ(pVar->GetValue(), -1);
}

TEST_F(BacktrackFixture, OneTryRunsOnlyMovesThatNeedNoneAndMoreTriesMoveOthers) {
    // b has one value, 0, which collides with a (at most one of the two at value 0); a is
    // placed and required, with two other values free.
    auto* pA = NewVar(3);
    auto* pB = NewVar(1);
    // The value is set before the variable is required; the other way round, a record would be
    // raised and the test would start with two collisions.
    pA->SetValue(0);
    Require(pA);
    ASSERT_TRUE(collisions.IsEmpty()) << "an assigned variable raises nothing";
    auto* pPodmienka = new CPodmienka(helper);
    // The node adds the two value nodes, so it is 2 when both variables are at 0. With a limit of
    // 1 that is one too many, and either variable alone at 0 is fine. The sources are bound before
    // Prepare, and the check is made on the finished node.
    auto* pBoth = new CSIntegerSumY(&pPodmienka->m_lstNodes);
    pBoth->SetAlgoritmus(&alg);
    pBoth->BindAndAddSource(pA->GetValueNode(0));
    pBoth->BindAndAddSource(pB->GetValueNode(0));
    pBoth->Prepare();
    CCheck* pOnce = CreateNodeCheck(pPodmienka, pBoth, 1);
    pOnce->SetImportance(ImportanceStrict);
    new CPriebeznyProblem(pA);
    new CPriebeznyProblem(pB);  // its own check counts one try, so the budget is 0, not -1
    Require(pB);
    ASSERT_EQ(collisions.GetCount(), 1);
    std::string log = BacktrackLogOf([&] {
        search.m_bLog = 1;
        // Setting b to 0 breaks the shared check, which belongs to no unit and is estimated at two
        // tries. The budget left is 0, so the search does not go on from there and both variables
        // keep their values.
        EXPECT_FALSE(search.Solve(1, collisions, 0));
        search.m_bLog = 0;
    });
    EXPECT_EQ(pB->GetValue(), -1);
    EXPECT_EQ(pA->GetValue(), 0);
    EXPECT_NE(log.find("Ries0 t=1\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" mt=2 Riesenie: Parameter na 0 "), std::string::npos) << "the move leaves a collision\n" << log;
    EXPECT_NE(log.find("  MinTries 0>2"), std::string::npos) << "so it needs tries it does not get\n" << log;
    EXPECT_EQ(log.find("OK riesenie"), std::string::npos) << log;

    log = BacktrackLogOf([&] {
        search.m_bLog = 1;
        // With 20 tries the search may follow that same move: b takes 0, the shared check is
        // broken, and a goes to 1 or 2 to repair it.
        EXPECT_TRUE(search.Solve(20, collisions, 0));
        search.m_bLog = 0;
    });
    EXPECT_EQ(pB->GetValue(), 0);
    EXPECT_GE(pA->GetValue(), 1) << "a made room\n" << log;
    EXPECT_TRUE(pOnce->IsSatisfied());
    EXPECT_TRUE(pA->m_pCheck->IsSatisfied());
    EXPECT_NE(log.find("OK riesenie r=2"), std::string::npos) << log;
}

TEST_F(BacktrackFixture, RejectedMoveStaysInTheLogWithNeverEnoughTries) {
    auto* pVar = NewVar(2);
    Require(pVar);
    ASSERT_EQ(collisions.GetCount(), 1);
    // With the lock set the variable refuses to change, so both moves below fail as soon as
    // ranking applies them.
    pVar->m_aLock[ParameterLockRun] = 1;  // every move of it fails when applied
    // Ranks two moves for the one collision. RankMoves works on the search's current collision, so
    // it is set around the call and cleared afterwards. The returned sum of scores is 0 when both
    // moves are rejected.
    const auto rank = [&](CFastObList& moves) {
        moves.Add(new CRiesenieParameter(pVar, 0));
        moves.Add(new CRiesenieParameter(pVar, 1));
        double dSum = 0.0;
        search.m_pCurrent = static_cast<CKolizia2*>(collisions.GetAt(0));
        search.RankMoves(moves, 10, dSum);
        search.m_pCurrent = nullptr;
        return dSum;
    };
    // With the log on, rejected moves stay in the list, marked and with a score of 0, so that they
    // can be printed; their try count appears as mt=1000000.
    search.m_bLog = 1;
    CFastDObList logged;
    EXPECT_EQ(rank(logged), 0.0);
    ASSERT_EQ(logged.GetCount(), 2) << "kept for the log";
    for (CObject* p : logged) {
        auto* pMove = static_cast<CRiesenie*>(p);
        EXPECT_EQ(pMove->m_bRejected, 1);
        EXPECT_EQ(pMove->m_nMinTries, CBacktrack::kNeverTries);
        EXPECT_EQ(pMove->m_dScore, 0.0);
    }
    EXPECT_NE(search.m_strLog.find("Puxhadzovanie ###"), std::string::npos);
    EXPECT_NE(search.m_strLog.find(" mt=1000000 Riesenie: Parameter na 0 "), std::string::npos) << search.m_strLog;
    // The same ranking without the log. The text is cleared as well, so the second call starts
    // from the same state as the first.
    search.m_bLog = 0;
    search.m_strLog.clear();
    CFastDObList quiet;
    rank(quiet);
    EXPECT_TRUE(quiet.IsEmpty()) << "without the log rejected moves are deleted";
    EXPECT_EQ(search.GetCollisionCount(), 0) << "failed moves leave no records behind";
}

TEST_F(BacktrackFixture, FailedKickOutLeavesTheCollisionList) {
    auto* pVar = NewVar(2);
    auto* pUnit = new CPriebeznyProblem(pVar);
    // A node of value 1 against a limit of 0 gives a violated record, which has nothing to do with
    // the unit and so has to survive the failed move.
    CSInteger* pNode = Constant(1);
    CKolizia2* pKept = Record(pNode, 3, 0, 0);
    search.m_lstKolizie.Add(pKept);
    {
        CRiesenieVykopni kick(pUnit);
        EXPECT_EQ(kick.ToString(), "Riesenie: Priame");
        EXPECT_EQ(kick.GetHash(), kRiesenieOtherHash);
        // A refused kick-out must leave things as it found them: the earlier record in place, no
        // new ones in the generator, and collecting switched off again.
        EXPECT_FALSE(kick.Apply(search)) << "the variable is not required";
        ASSERT_EQ(search.GetCollisionCount(), 1);
        EXPECT_EQ(search.m_lstKolizie.GetAt(0), pKept);
        EXPECT_TRUE(alg.m_lstKolizie.IsEmpty());
        EXPECT_FALSE(alg.m_bCollectKolizie);
    }
    // Once required and still unassigned, the variable has a check node of 1, and now there is
    // something to kick out.
    Require(pVar);
    EXPECT_EQ(pVar->GetCheckNode()->GetValue(0), 1);
    {
        CRiesenieVykopni kick(pUnit);
        // Kicking out lifts the requirement, so the check node falls from 1 to 0, and the unit is
        // marked and listed. The mark is what makes a second kick-out fail.
        ASSERT_TRUE(kick.Apply(search));
        EXPECT_EQ(pUnit->m_bVykopnuty, 1);
        EXPECT_EQ(pVar->GetCheckNode()->GetValue(0), 0);
        EXPECT_EQ(search.m_lstVykopnute.GetCount(), 1);
        CRiesenieVykopni again(pUnit);
        EXPECT_FALSE(again.Apply(search)) << "already kicked out";
        // Undo reverses the mark, the list entry and the requirement, which brings the check node
        // back to 1.
        kick.Undo(search);
        EXPECT_EQ(pUnit->m_bVykopnuty, 0);
        EXPECT_EQ(pVar->GetCheckNode()->GetValue(0), 1);
        EXPECT_TRUE(search.m_lstVykopnute.IsEmpty());
    }
    search.DropCollisionsFrom(0);
}

TEST_F(BacktrackFixture, CompoundIsDirectOnlyWhenEverySubMoveIs) {
    auto* pA = NewVar(3);
    auto* pB = NewVar(3);
    CRiesenieNepriameCompound* pCompound = AllocRiesenieNepriameCompound();
    pCompound->AddSubMove(new CRiesenieParameter(pA, 1));
    pCompound->AddSubMove(new CRiesenieParameter(pB, 2));
    // Whether a compound is direct is stored, not worked out on demand, so it has to be recomputed
    // after sub-moves are added. The text further down shows the old answer until then.
    pCompound->RecomputeDirect();
    EXPECT_EQ(pCompound->ToString(), "RiesenieNepriameCompound: podriesenia=2 priame");
    // A direct compound applies in order and undoes the applied ones when one fails.
    pB->m_aLock[ParameterLockDocument] = 1;
    EXPECT_FALSE(pCompound->Apply(search));
    EXPECT_EQ(pA->GetValue(), -1);
    EXPECT_TRUE(search.m_lstChanged.IsEmpty());
    pB->m_aLock[ParameterLockDocument] = 0;
    ASSERT_TRUE(pCompound->Apply(search));
    EXPECT_EQ(pA->GetValue(), 1);
    EXPECT_EQ(pB->GetValue(), 2);
    // Undo after a full apply returns both variables to unassigned.
    pCompound->Undo(search);
    EXPECT_EQ(pA->GetValue(), -1);
    EXPECT_EQ(pB->GetValue(), -1);

    CSInteger* pNode = Constant(2);
    // The request gives position, limit and direction, here position 4 with at most 0. A move that
    // poses a collision instead of setting a value makes the compound indirect.
    pCompound->AddSubMove(new CRiesenieNepriameSI(pNode, SRiesenieRequest{4, 0, 0}));
    EXPECT_EQ(pCompound->ToString(), "RiesenieNepriameCompound: podriesenia=3 priame") << "until recomputed";
    pCompound->RecomputeDirect();
    EXPECT_EQ(pCompound->ToString(), "RiesenieNepriameCompound: podriesenia=3");
    // An indirect compound queues its sub-moves so that they pop in their order.
    ASSERT_TRUE(pCompound->Apply(search));
    // Pending moves are taken from the end, so the sub-moves are queued in reverse and the first
    // one lies last. Undo has to take the three of them out again.
    ASSERT_EQ(search.m_lstPending.GetCount(), 3);
    EXPECT_EQ(search.m_lstPending.GetLast(), pCompound->GetAt(0));
    pCompound->Undo(search);
    EXPECT_TRUE(search.m_lstPending.IsEmpty());
    delete pCompound;
}

TEST_F(BacktrackFixture, IndirectAndStepMovesPoseCollisions) {
    CSInteger* pNode = Constant(3);
    // Asks for at most 1 at position 2, where the node is 3, so the collision posed has an excess
    // of 3 - 1 = 2.
    CRiesenieNepriameSI indirect(pNode, SRiesenieRequest{2, 1, 0});
    EXPECT_EQ(indirect.ToString(), "RiesenieNepriameSI:");
    EXPECT_EQ(indirect.m_bDirect, 0);
    ASSERT_TRUE(indirect.Apply(search));
    ASSERT_NE(search.m_pCurrent, nullptr);
    EXPECT_EQ(search.m_pCurrent->m_nThreshold, 1);
    EXPECT_EQ(CBacktrack::GetExcess(search.m_pCurrent), 2);
    // Undo also restores the current collision, which was null before the move was applied.
    indirect.Undo(search);
    EXPECT_EQ(search.m_pCurrent, nullptr);
    // At most 3 for a value of 3 is already met. Applying still succeeds, but there is nothing to
    // repair and no current collision is set.
    CRiesenieNepriameSI met(pNode, SRiesenieRequest{2, 3, 0});
    ASSERT_TRUE(met.Apply(search));
    EXPECT_EQ(search.m_pCurrent, nullptr) << "a met request raises nothing";

    // The goal is 0 but the node is 3, so the first collision asks for at most 2. The move then
    // waits in the pending list to ask for the next step.
    auto* pStep = new CRieseniePostupneSI(pNode, SRiesenieRequest{2, 0, 0});
    EXPECT_EQ(pStep->ToString(), "RieseniePostupneSI:");
    ASSERT_TRUE(pStep->Apply(search));
    ASSERT_NE(search.m_pCurrent, nullptr);
    EXPECT_EQ(search.m_pCurrent->m_nThreshold, 2) << "one step below the value";
    EXPECT_EQ(search.m_lstPending.GetLast(), pStep) << "comes back for the next step";
    // Undo takes back the collision posed, the pending entry and the move's own records, so it can
    // be deleted afterwards.
    pStep->Undo(search);
    EXPECT_EQ(search.m_pCurrent, nullptr);
    EXPECT_TRUE(search.m_lstPending.IsEmpty());
    EXPECT_TRUE(pStep->m_lstKolizie.IsEmpty());
    delete pStep;
}

TEST_F(BacktrackFixture, HarvestKeepsNewViolatedRecordsOnce) {
    CSInteger* pOne = Constant(1);
    CSInteger* pOther = Constant(1);
    CSInteger* pZero = Constant(0);
    search.m_lstKolizie.Add(Record(pOne, 5, 0, 0));
    alg.m_lstKolizie.Add(Record(pOther, 5, 0, 0));  // same index, other node: a duplicate
    alg.m_lstKolizie.Add(Record(pZero, 6, 0, 0));   // not violated
    alg.m_lstKolizie.Add(Record(pOther, 7, 0, 0));  // new
    alg.m_lstKolizie.Add(Record(pZero, 8, 1, 1));   // at least 1: violated
    // Records without a check are compared by index alone. Of the four raised, 5 is known and 6 is
    // not violated, so 7 and 8 join the first record.
    search.HarvestCollisions();
    EXPECT_TRUE(alg.m_lstKolizie.IsEmpty());
    ASSERT_EQ(search.GetCollisionCount(), 3);
    EXPECT_EQ(static_cast<CKolizia2*>(search.m_lstKolizie.GetAt(1))->m_nPosition, 7);
    EXPECT_EQ(static_cast<CKolizia2*>(search.m_lstKolizie.GetAt(2))->m_nPosition, 8);
    // Three records with an excess of 1 each: 1 over 0 twice, and 0 where at least 1 is asked.
    EXPECT_EQ(search.TotalViolation(), 3);
    // The plus after the limit marks a record that asks for at least that much.
    EXPECT_EQ(CBacktrack::DescribeCollision(static_cast<CKolizia2*>(search.m_lstKolizie.GetAt(2))),
              "Kolizia: SI() P=8 OK=1+");

    // Records of a check: one per check, index, node, direction and limit.
    auto* pVar = NewVar(2);
    CCheck* pCheck = pVar->m_pCheck;
    Require(pVar);
    search.HarvestCollisions();  // nothing new in the generator's list
    // Puts the record where a harvest would: in the search's list and among the active records of
    // its check.
    for (CObject* p : collisions) {
        auto* pRecord = static_cast<CKolizia2*>(p);
        search.m_lstKolizie.Add(pRecord);
        pCheck->m_lstActiveKolizie.Add(pRecord);
    }
    // Lets go of the pointers without deleting the records, which are now in the search's list and
    // have to live until the drop below.
    collisions.Clear();
    // The same check, node, index, limit and direction as the record already there, so the harvest
    // must not count it twice: 3 + 1 stays 4.
    alg.m_lstKolizie.Add(Record(pVar->GetCheckNode(), 0, 0, 0, pCheck));
    search.HarvestCollisions();
    EXPECT_EQ(search.GetCollisionCount(), 4) << "the same request of the check is there already";
    EXPECT_EQ(pCheck->m_lstActiveKolizie.GetCount(), 1);
    // Dropping records from the search has to take them out of their check's active list as well,
    // or the check would keep pointers to them.
    search.DropCollisionsFrom(0);
    EXPECT_TRUE(pCheck->m_lstActiveKolizie.IsEmpty());
}

TEST_F(BacktrackFixture, DuplicateMovesAreDropped) {
    auto* pA = NewVar(3);
    CFastDObList moves;
    moves.Add(new CRiesenieParameter(pA, 1));
    moves.Add(new CRiesenieParameter(pA, 2));
    // Equal to the first move, with the same variable and value; the move to value 2 differs and
    // stays. The test does not say which of the two equal moves is kept.
    moves.Add(new CRiesenieParameter(pA, 1));
    moves.Add(AllocRiesenieNepriameCompound());
    moves.Add(AllocRiesenieNepriameCompound());
    search.DropEqualMoves(moves);
    ASSERT_EQ(moves.GetCount(), 4) << "one parameter move of value 1 goes; compounds never equal";
    int nOnes = 0;
    for (CObject* p : moves)
        if (auto* pMove = DynamicDowncast<CRiesenieParameter>(p); pMove && pMove->m_nValue == 1) ++nOnes;
    EXPECT_EQ(nOnes, 1);
}

TEST_F(BacktrackFixture, CollisionPriorityByKind) {
    auto* pVar = NewVar(2);
    CSInteger* pNode = Constant(1);
    // These records are not given to the search, so the test deletes them itself.
    std::unique_ptr<CKolizia2> pNodeRecord(Record(pNode, 0, 0, 0));
    std::unique_ptr<CKolizia2> pVarRecord(Record(pVar->GetCheckNode(), 0, 0, 0, pVar->m_pCheck));
    auto* pPodmienka = new CPodmienka(helper);
    CCheck* pOneValue = CreateNodeCheck(pPodmienka, pNode, 0);
    // Type and limit are set by hand to reach the branch for cards at a position, where a limit of
    // 1 is ranked apart from a larger one.
    pOneValue->m_nTyp = CheckTypeMaxCardsAtPosition;
    pOneValue->m_nLimit = 1;
    std::unique_ptr<CKolizia2> pOneRecord(Record(pNode, 0, 0, 0, pOneValue));
    // With this option on, a record without a check gets 10, a variable's check 3, and the
    // position check 6 at limit 1 or 5 at limit 2.
    alg.m_bengine_priorita2 = 1;
    EXPECT_EQ(search.CollisionPriority(pNodeRecord.get()), 10.0);
    EXPECT_EQ(search.CollisionPriority(pVarRecord.get()), 3.0);
    EXPECT_EQ(search.CollisionPriority(pOneRecord.get()), 6.0);
    pOneValue->m_nLimit = 2;
    EXPECT_EQ(search.CollisionPriority(pOneRecord.get()), 5.0);
    // With the option off the same records fall on another scale: the position check gets 1 at
    // limit 2 and 5 at limit 1, and a record without a check drops from 10 to 1.
    alg.m_bengine_priorita2 = 0;
    EXPECT_EQ(search.CollisionPriority(pOneRecord.get()), 1.0);
    pOneValue->m_nLimit = 1;
    EXPECT_EQ(search.CollisionPriority(pOneRecord.get()), 5.0);
    EXPECT_EQ(search.CollisionPriority(pNodeRecord.get()), 1.0);
}

TEST_F(BacktrackFixture, DefaultEstimateCountsUnitsOnceAndOtherChecksTwice) {
    auto* pA = NewVar(2);
    auto* pB = NewVar(2);
    new CPriebeznyProblem(pA);
    new CPriebeznyProblem(pB);
    auto* pPodmienka = new CPodmienka(helper);
    CSInteger* pOne = Constant(1);
    CCheck* pFirst = CreateNodeCheck(pPodmienka, pOne, 0);
    CCheck* pSecond = CreateNodeCheck(pPodmienka, pOne, 0);
    struct Case {
        std::vector<CKolizia2*> records;
        int expected;
    };
    // The variables are not required, so their check nodes are 0, and the limit of -1 is what
    // makes their records violated. A unit adds 1 however many records it has, and the other
    // checks add 2 once: a unit with another check gives 1 + 2 = 3.
    const std::vector<Case> cases = {
        {{}, 0},
        {{Record(pA->GetCheckNode(), 0, -1, 0, pA->m_pCheck)}, 1},
        {{Record(pA->GetCheckNode(), 0, -1, 0, pA->m_pCheck), Record(pA->GetCheckNode(), 0, -1, 0, pA->m_pCheck)}, 1},
        {{Record(pA->GetCheckNode(), 0, -1, 0, pA->m_pCheck), Record(pB->GetCheckNode(), 0, -1, 0, pB->m_pCheck)}, 2},
        {{Record(pOne, 0, 0, 0, pFirst), Record(pOne, 1, 0, 0, pSecond)}, 2},  // no areas: alike
        {{Record(pA->GetCheckNode(), 0, -1, 0, pA->m_pCheck), Record(pOne, 0, 0, 0, pFirst)}, 3},
        {{Record(pOne, 0, 1, 0, pFirst)}, 0},  // not violated
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        for (CKolizia2* p : cases[i].records) search.m_lstKolizie.Add(p);
        EXPECT_EQ(search.EstimateMinTries(), cases[i].expected) << "case " << i;
        // Empties the search between cases; records left over would be added to the next estimate.
        search.DropCollisionsFrom(0);
    }
}

TEST_F(BacktrackFixture, AreaEstimatesCountDisjointAreas) {
    CHodina* h0 = year.rok.m_lstHodiny.GetAt(0);
    CHodina* h1 = year.rok.m_lstHodiny.GetAt(1);
    // Builds an area from a list of lessons, so that checks can be given areas that overlap or
    // stay apart.
    const auto area = [&](std::vector<CHodina*> lessons) {
        CFastObList list;
        for (CHodina* h : lessons) list.Add(h);
        return new CPlocha(&alg, list, helper, nullptr);
    };
    CPlocha* pOnly0 = area({h0});
    CPlocha* pBoth = area({h0, h1});
    CPlocha* pOnly1 = area({h1});
    auto* pPodmienka = new CPodmienka(helper);
    CSInteger* pOne = Constant(1);
    const auto check = [&](CPlocha* pArea, int nType) {
        // The checks share one node and differ in type and area, so differences between the cases
        // come from those two alone. A null area leaves the check without one.
        CCheck* pCheck = CreateNodeCheck(pPodmienka, pOne, 0);
        if (pArea) pCheck->AddPlocha(pArea);
        pCheck->m_nTyp = nType;
        return pCheck;
    };
    CCheck* p0 = check(pOnly0, 5);
    CCheck* pB = check(pBoth, 5);
    CCheck* p1 = check(pOnly1, 5);
    CCheck* pNone = check(nullptr, 5);
    CCheck* pCross = check(pOnly0, 36);  // its node proposes nothing
    auto* pVar = NewVar(2);
    struct Case {
        std::vector<CCheck*> checks;
        int expected;
    };
    // An area that shares no lesson with those already counted adds 2, and a variable's check adds
    // 1. In the third case {h0} and {h1} give 2 + 2 = 4, and {h0, h1} adds nothing because it
    // meets both.
    const std::vector<Case> cases = {
        {{p0}, 2},
        {{p0, pB}, 2},          // the larger area shares a lesson with the smaller one
        {{p0, pB, p1}, 4},      // sorted by size: {h0}, {h1} count, {h0, h1} does not
        {{pNone}, 2},           // no area at all: the "other" flag
        {{pNone, p0}, 2},
        {{pVar->m_pCheck, p0}, 3},
        {{p0, pCross}, CBacktrack::kImpossibleTries},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        for (CCheck* pCheck : cases[i].checks) {
            // A variable's record has to refer to its own check node; the other checks watch the
            // shared node. The limit of -1 is exceeded by both, whether they are at 0 or 1.
            CSInteger* pNode = pCheck == pVar->m_pCheck ? static_cast<CSInteger*>(pVar->GetCheckNode()) : pOne;
            search.m_lstKolizie.Add(Record(pNode, 0, -1, 0, pCheck));
        }
        EXPECT_EQ(search.EstimateMinTriesByAreas(), cases[i].expected) << "case " << i;
        // The strict estimate has to agree with the first one on these cases.
        EXPECT_EQ(search.EstimateMinTriesByAreasStrict(), cases[i].expected) << "case " << i;
        search.DropCollisionsFrom(0);
    }
}

TEST(MixRandomGolden, FixedValues) {
    struct Case {
        std::int32_t a, b, expected;
    };
    // Fixed results for zero, small, large and negative arguments, so that a change in the mixing
    // arithmetic shows here.
    const std::vector<Case> cases = {
        {0, 0, 2421}, {1, 2, 2463}, {0x67549854, 38949, 1837614722}, {-1, 9991750, 43690}, {4711, 0x75f4e8bc, 8169760},
    };
    for (const Case& c : cases) EXPECT_EQ(MixRandom(c.a, c.b), c.expected) << c.a << " " << c.b;
}

}  // namespace

namespace {

/// One day whose usable periods U are exactly filled for the first teacher, the first
/// class and the room (which the first class's lessons need), with a double card: most
/// placements collide and only a few arrangements work.
struct CrowdedYear : TinyYear {
    CrowdedYear() : TinyYear(1, 1, 1) {
        // The counts are derived from this number U. The first teacher gets 2 + (U - 4) + 2 = U
        // periods and the first class 2 + (U - 2) = U. With U = 8 that is 2 + 4 + 2 and 2 + 6. The
        // second teacher and the second class stay one period short of U.
        const int nUsable = rok.GetPeriodCount() - rok.GetFirstPeriod();
        // From the tiny year: Math t1 1A x2, Art t2 2A x1.
        AddLesson(s1, {t1}, {c2->GetEntireSkupina()}, nUsable - 4);
        AddLesson(s2, {t2}, {c1->GetEntireSkupina()}, nUsable - 2);
        pDouble = AddLesson(s2, {t1}, {c2->GetEntireSkupina()}, 1);
        // A length of 1 makes the card cover two periods in a row, which is why it counts as 2 in
        // the first teacher's total.
        pDouble->m_nLength = 1;
        for (CHodina* pHodina : rok.m_lstHodiny) {
            // Only lessons whose first group is the whole first class get the room. They fill U
            // periods, so the room is as full as the class.
            if (pHodina->m_lstSkupiny.GetHead() != c1->GetEntireSkupina()) continue;
            pHodina->m_nSlotCount = 1;
            pHodina->GetSlotList(0).AddTail(room);
            // Run after the slot's room list has changed, so that the lesson's rooms are rebuilt
            // from it.
            pHodina->RebuildSlotUcebna();
        }
    }
    CHodina* pDouble = nullptr;
};

/// The crowded year with its placement units in their search order (threads=1 jit=0, the seed
/// given), the double card's unit last: by then the first teacher's two free periods are seldom
/// next to each other, so placing it takes moving others.
struct CCrowdedSearch {
    // The members below are ready when this body runs. The order inside matters: the seed and the
    // priority of the double card are set before the units are made and sorted.
    explicit CCrowdedSearch(std::uint32_t nSeed) {
        alg.m_nSeed = nSeed;
        for (CKarta* pKarta : year.rok.m_lstKarty)
            if (pKarta->m_pHodina == year.pDouble) alg.GetHelperAs<CKartaHelper>(pKarta)->m_pPozicia->m_dPriorita = -100.0;
        CreatePlacementUnits(alg, alg.m_lstParametre);
        BuildSearchOrder(alg);
    }
    // The generator is declared last because it takes the year and the host, and so it is also
    // destroyed first.
    CrowdedYear year;
    std::unique_ptr<CHeadlessGeneratorHost> host = MakeQuietHost();
    CAlgoritmus alg{&year.rok, "threads=1 jit=0", false, nullptr, false, host.get()};
};

TEST(PlaceUnits, EveryUnitOfASmallYearPlacedOneByOneWithoutClashes) {
    // Kept across the seeds, since one seed alone may happen to place its cards without moving
    // others.
    int nMoved = 0;  // seeds where some placement had to move other cards
    for (std::uint32_t nSeed : {1u, 7u, 0x67549854u, 99u, 12345u}) {
        CCrowdedSearch crowded(nSeed);
        CrowdedYear& year = crowded.year;
        CAlgoritmus& alg = crowded.alg;
        // There has to be at least one unit per card, or the loop below could pass while leaving
        // cards out.
        ASSERT_GE(alg.m_lstSearchOrder.GetCount(), year.rok.m_lstKarty.GetCount());
        CBacktrack& search = *alg.m_pBacktrack;
        for (CObject* pObject : alg.m_lstSearchOrder) {
            auto* pUnit = static_cast<CPriebeznyProblem*>(pObject);
            // A placement may kick out units that were placed before, but it has to bring them
            // back before it reports success.
            ASSERT_TRUE(pUnit->Place(search, 500, false, true)) << pUnit->GetLogName() << " seed " << nSeed;
            EXPECT_TRUE(pUnit->IsPlaced()) << pUnit->GetLogName();
            EXPECT_EQ(pUnit->m_bALocked, 0);
        }
        // If each unit went in at the first try, the tries would equal the number of units. A
        // larger total means that some placement needed more than one.
        nMoved += alg.m_nTries > alg.m_lstSearchOrder.GetCount() ? 1 : 0;
        EXPECT_EQ(alg.m_nTriesUsed, 0) << "reset at the end of each run";
        // A second pass over the finished plan: the check inside the first loop looks at a unit
        // right after its own placement, not after the later ones that may have moved it.
        for (CObject* pObject : alg.m_lstSearchOrder) {
            auto* pUnit = static_cast<CPriebeznyProblem*>(pObject);
            EXPECT_TRUE(pUnit->IsPlaced()) << "kicked-out units were placed again: " << pUnit->GetLogName();
            EXPECT_EQ(pUnit->m_pParameter->m_aLock[ParameterLockMove], 0);
        }
        // The solution is written to the year's cards before the audit, which counts clashes from
        // the year alone and does not rely on the generator's own checks.
        alg.ApplySolution();
        const SPlacementAudit audit = AuditPlacement(year.rok);
        EXPECT_EQ(audit.nPlaced, year.rok.m_lstKarty.GetCount()) << "seed " << nSeed;
        EXPECT_EQ(audit.nTeacherClashes, 0);
        EXPECT_EQ(audit.nGroupClashes, 0);
        EXPECT_EQ(audit.nRoomOverflows, 0);
        EXPECT_EQ(audit.nOutside, 0);
        EXPECT_EQ(audit.nOnTimeOff, 0);
    }
    EXPECT_GT(nMoved, 0) << "the year is crowded enough to need the kick-out search";
}

}  // namespace

namespace {

/// Places every unit of the crowded year with the given engine text and seed; gives each
/// card's final position and the number of tries.
std::pair<std::vector<int>, long> PlaceCrowdedYear(const char* pParameters, std::uint32_t nSeed) {
    // Set up afresh for each call, so two runs with one seed start from the same state and differ
    // only in the engine text.
    CrowdedYear year;
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, pParameters, false, nullptr, false, host.get());
    alg.m_nSeed = nSeed;
    for (CKarta* pKarta : year.rok.m_lstKarty)
        if (pKarta->m_pHodina == year.pDouble) alg.GetHelperAs<CKartaHelper>(pKarta)->m_pPozicia->m_dPriorita = -100.0;
    CreatePlacementUnits(alg, alg.m_lstParametre);
    BuildSearchOrder(alg);
    for (CObject* pObject : alg.m_lstSearchOrder) static_cast<CPriebeznyProblem*>(pObject)->Place(*alg.m_pBacktrack, 500, false, true);
    std::vector<int> positions;
    // Positions are listed in the order of the year's cards, not of the search, so that two runs
    // can be compared index by index.
    for (CKarta* pKarta : year.rok.m_lstKarty) positions.push_back(alg.GetHelperAs<CKartaHelper>(pKarta)->m_pPozicia->GetValue());
    return {positions, static_cast<long>(alg.m_nTries)};
}

}  // namespace

// The whole solver model run with compiled propagation (hot nodes compiled after two
// changes, few listeners inlined) makes the same search as the interpreted one.
TEST(PlaceUnits, CompiledPropagationMakesTheSameSearch) {
    if (!GetProcessJitCompiler()) GTEST_SKIP() << "no code generator on this build or processor";
    for (std::uint32_t nSeed : {7u, 0x67549854u, 12345u}) {
        SCOPED_TRACE(nSeed);
        const auto interpreted = PlaceCrowdedYear("threads=1 jit=0", nSeed);
        auto* pCompiler = static_cast<CSJitAsmCompiler*>(GetProcessJitCompiler());
        // Read after the interpreted run and before the compiled one, so that the rise checked
        // below belongs to the compiled run.
        const long nBefore = pCompiler->GetCompiledCount();
        const auto compiled =
            PlaceCrowdedYear("threads=1 jit=1 m_nEngine_JitCompileCount=2 m_nEngine_JitCompileCountListeners=4", nSeed);
        EXPECT_EQ(compiled.first, interpreted.first);
        // Equal positions could be reached by different routes; the equal number of tries shows
        // that the search took as many steps as well.
        EXPECT_EQ(compiled.second, interpreted.second);
        EXPECT_GT(pCompiler->GetCompiledCount(), nBefore) << "the run went through compiled code";
    }
}

namespace {

/// The crowded year placed unit by unit (budget 500) up to unit nLast, which gets the try cap
/// nCap (0: none): each placement's tries and result, and every card's position at the end.
struct SCappedReplay {
    std::vector<long> tries;
    std::vector<bool> placed;
    std::vector<int> positions;
};
// Starts from a new year each time. With the same seed the units before nLast are placed as in the
// other replays, so runs can be compared at that one unit.
SCappedReplay ReplayCrowdedYear(std::uint32_t nSeed, int nLast, int nCap) {
    CCrowdedSearch crowded(nSeed);
    CrowdedYear& year = crowded.year;
    CAlgoritmus& alg = crowded.alg;
    SCappedReplay out;
    // The second condition lets a caller pass a huge nLast to place every unit. An nLast of -1
    // places none and gives the starting positions.
    for (int i = 0; i <= nLast && i < alg.m_lstSearchOrder.GetCount(); ++i) {
        auto* pUnit = static_cast<CPriebeznyProblem*>(alg.m_lstSearchOrder.GetAt(i));
        const long nBefore = static_cast<long>(alg.m_nTries);
        // The cap applies to the last unit alone and is cleared after its placement, so the units
        // before it run with their usual budget.
        alg.m_pBacktrack->m_nTryCap = i == nLast ? nCap : 0;
        out.placed.push_back(pUnit->Place(*alg.m_pBacktrack, 500, false, true));
        alg.m_pBacktrack->m_nTryCap = 0;
        // The generator's counter runs on through the whole replay, so a placement's own tries are
        // the difference before and after it.
        out.tries.push_back(static_cast<long>(alg.m_nTries) - nBefore);
    }
    for (CKarta* pKarta : year.rok.m_lstKarty)
        out.positions.push_back(alg.GetHelperAs<CKartaHelper>(pKarta)->m_pPozicia->GetValue());
    return out;
}

}  // namespace

// A cap on a search's tries keeps the tree its budget shapes: a placement that needs T tries
// finds the same solution with the same tries under a cap of T, and under a cap of T - 1 it
// fails after exactly T - 1 tries, leaving every card where it stood and the unit unplaced.
TEST(PlaceUnits, TryCapKeepsTheBudgetsTreeAndFailsCleanly) {
    int nCapped = 0;
    for (std::uint32_t nSeed : {1u, 7u, 99u, 12345u, 0x67549854u}) {
        SCOPED_TRACE(nSeed);
        const SCappedReplay free = ReplayCrowdedYear(nSeed, 1 << 20, 0);
        // The costliest placement of the run.
        const auto it = std::max_element(free.tries.begin(), free.tries.end());
        const int nUnit = static_cast<int>(it - free.tries.begin());
        const int nTries = static_cast<int>(*it);
        ASSERT_TRUE(free.placed[static_cast<std::size_t>(nUnit)]);
        // A cap of 0 means no cap, so a placement of one try could not be cut by T - 1. From 3
        // tries on, the cut run still gets at least 2.
        if (nTries < 3) continue;
        ++nCapped;
        // The state just before the costly unit, needed to show that the cut search puts
        // everything back.
        const SCappedReplay before = ReplayCrowdedYear(nSeed, nUnit - 1, 0);
        const SCappedReplay enough = ReplayCrowdedYear(nSeed, nUnit, nTries);
        // Replayed up to the same unit, because the first full run went on and later placements
        // may have moved cards.
        const SCappedReplay uncapped = ReplayCrowdedYear(nSeed, nUnit, 0);
        EXPECT_TRUE(enough.placed.back());
        EXPECT_EQ(enough.tries.back(), nTries);
        EXPECT_EQ(enough.positions, uncapped.positions);

        // One try short: if the unit needs 7, this run gets 6. It must use all 6, report failure
        // and leave the cards as they were before the unit.
        const SCappedReplay cut = ReplayCrowdedYear(nSeed, nUnit, nTries - 1);
        EXPECT_FALSE(cut.placed.back());
        EXPECT_EQ(cut.tries.back(), nTries - 1);
        EXPECT_EQ(cut.positions, before.positions) << "a search cut by its cap changes nothing";
    }
    // Without this the test would pass even if no seed reached the comparisons above.
    EXPECT_GT(nCapped, 0) << "some seed needs a placement of several tries";
}
