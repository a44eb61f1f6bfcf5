#include "engine/search/CBacktrack.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <vector>

#include "core/StringUtil.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CHelper.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CRiesenie.h"
#include "engine/expressions/CRiesenieNepriame.h"
#include "engine/expressions/CSInteger.h"
#include "engine/expressions/CSIntegerPlacement.h"
#include "engine/model/CMnozinaUcebniHelper.h"
#include "engine/model/CParameter.h"
#include "engine/model/CParameterKartaPozicia.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CTriedaHelper.h"
#include "engine/model/CUcebnaHelper.h"
#include "engine/model/CUcitelHelper.h"
#include "engine/search/CMCMaster.h"
#include "engine/search/CPriebeznyProblem.h"
#include "engine/search/MixRandom.h"

IMPLEMENT_DYNAMIC(CBacktrack, CObject)

namespace {

constexpr int kBacktrackWalkSalt = 38948;
constexpr int kBacktrackRankSalt = 9991749;

/// The ranking's hold on a variable's unassigned node as a move of its own, around the trials
/// of the variable's values (CParameterNetworkBase::HoldUnassigned): the collisions its chain
/// poses are harvested once and stand for every trial.
class CRiesenieHoldUnassigned final : public CRieseniePriame {
public:
    explicit CRiesenieHoldUnassigned(CParameterNetworkBase* pVariable) : m_pVariable(pVariable) {}
    std::string ToString() const override { return "Riesenie: hold unassigned"; }
    bool DoApply(CBacktrack&) override {
        m_pVariable->HoldUnassigned(true);
        return true;
    }
    void DoUndo(CBacktrack&) override { m_pVariable->HoldUnassigned(false); }

private:
    CParameterNetworkBase* m_pVariable;
};
/// "valuehole": a card can take a period when its penalty there is at most this.
constexpr int kBacktrackHoleBound = 1000;
constexpr std::size_t kBacktrackJitMemoryLimit = 536870912;

/// The generator's stop request, or its master's for a slave's search.
bool BacktrackAborted(const CAlgoritmus& algoritmus) {
    if (algoritmus.m_bAbort.load(std::memory_order_relaxed)) return true;
    const CAlgoritmus* pMaster = algoritmus.GetMasterAlgoritmus();
    return pMaster && pMaster->m_bAbort.load(std::memory_order_relaxed);
}

CRiesenie* BacktrackMoveAt(const CFastObList& moves, int i) { return static_cast<CRiesenie*>(moves.GetAt(i)); }

void BacktrackPop(CFastObList& list) {
    if (!list.IsEmpty()) list.RemoveAt(list.GetCount() - 1);
}

SRiesenieRequest BacktrackRequestOf(const CKolizia2* pCollision) {
    return {pCollision->m_nPosition, pCollision->m_nThreshold, pCollision->m_nFlags};
}

/// The variable a check watches, as the model's class; null when none.
CParameter* BacktrackCheckVariable(const CCheck* pCheck) {
    return pCheck ? DynamicDowncast<CParameter>(pCheck->m_pParamObject) : nullptr;
}

/// The node of a type-36 record proposes no move for it.
bool BacktrackHasNoProposal(const CKolizia2* pCollision) {
    if (!pCollision->m_pNode) return true;
    CFastDObList proposals;
    pCollision->m_pNode->GetRiesenia(BacktrackRequestOf(pCollision), proposals);
    return proposals.IsEmpty();
}

/// A type-8 check over one lesson whose shortest-card aggregate's smallest positive value
/// equals the check's type value: no other card can ever satisfy it.
bool BacktrackIsHopelessType8(CCheck* pCheck) {
    if (pCheck->m_nTyp != CheckTypeMaxPeriodsPerDay || !pCheck->m_pPlocha ||
        pCheck->m_pPlocha->m_Hodiny.GetCount() != 1)
        return false;
    CSInteger* pAggregate = pCheck->m_pPlocha->GetAggregate(PAK_MINDLZKA);
    return pAggregate && pAggregate->GetMinPositiveValue() == pCheck->m_nLimit;
}

/// The area test of the default estimate: an area of exactly one member that the other
/// area lacks makes two checks different.
bool BacktrackAreasAlike(const CPlocha* pA, const CPlocha* pB) {
    if (!pA || !pB) return true;
    if (pA->m_Hodiny.GetCount() == 1 && !pB->m_Hodiny.Contains(pA->m_Hodiny.GetAt(0))) return false;
    if (pB->m_Hodiny.GetCount() == 1 && !pA->m_Hodiny.Contains(pB->m_Hodiny.GetAt(0))) return false;
    return true;
}

bool BacktrackChecksAlike(const CCheck* pA, const CCheck* pB) {
    const CObject* pUnitA = pA->m_pPriebeznyProblem;
    const CObject* pUnitB = pB->m_pPriebeznyProblem;
    if (pUnitA || pUnitB) return pUnitA == pUnitB;
    return BacktrackAreasAlike(pA->m_pPlocha, pB->m_pPlocha);
}

/// The node's path stream of random numbers opened for a while (GenerateMoves), closed again at
/// the end unless it was open before.
struct SNodePathStream {
    CGeneratorRandom& random;
    const bool bWasOpen;
    SNodePathStream(CGeneratorRandom& r, std::int32_t nSeed) : random(r), bWasOpen(r.IsPathStreamOpen()) {
        random.OpenPathStream(static_cast<std::uint32_t>(MixRandom(nSeed, CBacktrack::kMoveRandomSalt)));
    }
    ~SNodePathStream() {
        if (!bWasOpen) random.ClosePathStream();
    }
    SNodePathStream(const SNodePathStream&) = delete;
    SNodePathStream& operator=(const SNodePathStream&) = delete;
};

/// The helpers of a kind that own the areas: 1 teachers, 2 classes, 4 rooms and room sets.
int BacktrackOwnerKind(const CObject* pHelper) {
    if (DynamicDowncast<CUcitelHelper>(pHelper)) return 1;
    if (DynamicDowncast<CTriedaHelper>(pHelper)) return 2;
    if (DynamicDowncast<CUcebnaHelper>(pHelper) || DynamicDowncast<CMnozinaUcebniHelper>(pHelper)) return 4;
    return 0;
}

}  // namespace

/// A fresh value order epoch for a stretch in which the cards stand still; the one before
/// is put back at the end.
struct CBacktrack::SValueOrderEpoch {
    CBacktrack& search;
    const std::uint64_t nBefore;
    explicit SValueOrderEpoch(CBacktrack& s) : search(s), nBefore(s.m_nValueOrderEpoch) {
        search.m_nValueOrderEpoch = CKartaHelper::NextValueOrderEpoch();
    }
    ~SValueOrderEpoch() { search.m_nValueOrderEpoch = nBefore; }
    SValueOrderEpoch(const SValueOrderEpoch&) = delete;
    SValueOrderEpoch& operator=(const SValueOrderEpoch&) = delete;
};

const int* RiesenieValueCell(CSInteger* pNode, int nPosition) {
    if (!pNode || !pNode->m_pEkvivalencia || !pNode->m_pValues) return nullptr;
    return &pNode->m_pValues[static_cast<std::size_t>(pNode->GetClassOf(nPosition))];
}

CBacktrack::CBacktrack(CAlgoritmus* pAlgoritmus) : m_pAlgoritmus(pAlgoritmus) {}

CBacktrack::~CBacktrack() {
    ClearCollisions();
    m_lstPending.RemoveAll();
}

// --- record helpers -----------------------------------------------------------------------

namespace {

/// GetExcess's body, inlined at this file's callers (the estimates walk every record).
[[gnu::always_inline]] inline std::int64_t ExcessOf(const CKolizia2* pCollision) {
    if (!pCollision->m_pNode) return 0;
    // Read through the node: a refined partition moves the value cells.
    const std::int64_t nValue = pCollision->m_pNode->GetValue(pCollision->m_nPosition);
    const std::int64_t nLimit = pCollision->m_nThreshold;
    if (pCollision->m_nFlags == 0) return nValue > nLimit ? nValue - nLimit : 0;
    return nValue < nLimit ? nLimit - nValue : 0;
}

[[gnu::always_inline]] inline bool ViolatedNow(const CKolizia2* pCollision) { return ExcessOf(pCollision) > 0; }

}  // namespace

bool CBacktrack::IsViolated(const CKolizia2* pCollision) { return ViolatedNow(pCollision); }

std::int64_t CBacktrack::GetExcess(const CKolizia2* pCollision) { return ExcessOf(pCollision); }

CPriebeznyProblem* CBacktrack::GetCheckUnit(const CCheck* pCheck) {
    return pCheck ? static_cast<CPriebeznyProblem*>(pCheck->m_pPriebeznyProblem) : nullptr;
}

std::string CBacktrack::DescribeCollision(const CKolizia2* pCollision) {
    std::string s = "Kolizia: ";
    if (const CCheck* pCheck = pCollision->m_pCheck) {
        if (pCheck->m_pPodmienka) s += pCheck->m_pPodmienka->m_sName;
        if (pCheck->m_nTyp >= 0) s += " " + CCheck::GetTypeName(pCheck->m_nTyp);
        if (pCheck->m_pPlocha && pCheck->m_pPlocha->m_pHelper) {
            s += "@" + pCheck->m_pPlocha->m_pHelper->m_sName;
        } else if (CParameter* pVariable = BacktrackCheckVariable(pCheck); pVariable && pVariable->GetHelper()) {
            s += "@" + pVariable->GetHelper()->m_sName;
        }
    } else {
        s += "SI(" + (pCollision->m_pNode ? pCollision->m_pNode->GetScriptName() : std::string()) + ")";
    }
    s += " P=" + std::to_string(pCollision->m_nPosition) + " OK=" + std::to_string(pCollision->m_nThreshold) +
         (pCollision->m_nFlags ? "+" : "-");
    return s;
}

// --- the collision list --------------------------------------------------------------------

void CBacktrack::HarvestCollisions() {
    CFastObList& fresh = m_pAlgoritmus->m_lstKolizie;
    for (CObject* pObject : fresh) {
        auto* pRecord = static_cast<CKolizia2*>(pObject);
        bool bKeep = ViolatedNow(pRecord);
        if (bKeep && pRecord->m_pCheck) {
            for (CObject* pActive : pRecord->m_pCheck->m_lstActiveKolizie) {
                const auto* pOld = static_cast<const CKolizia2*>(pActive);
                if (pOld->m_pCheck == pRecord->m_pCheck && pOld->m_nPosition == pRecord->m_nPosition &&
                    pOld->m_pNode == pRecord->m_pNode && pOld->m_nFlags == pRecord->m_nFlags &&
                    pOld->m_nThreshold == pRecord->m_nThreshold) {
                    bKeep = false;
                    break;
                }
            }
            if (bKeep) pRecord->m_pCheck->m_lstActiveKolizie.Add(pRecord);
        } else if (bKeep) {
            for (CObject* pListed : m_lstKolizie) {
                const auto* pOld = static_cast<const CKolizia2*>(pListed);
                if (!pOld->m_pCheck && pOld->m_nPosition == pRecord->m_nPosition) {
                    bKeep = false;
                    break;
                }
            }
        }
        if (bKeep)
            m_lstKolizie.Add(pRecord);
        else
            delete pRecord;
    }
    fresh.Clear();
}

void CBacktrack::DropCollisionsFrom(int nLength) {
    // The latest records first, each listed once with its check (its latest records last: the
    // search from the back finds them at once); the list is cut once at the end.
    const int nKeep = std::max(nLength, 0);
    for (int i = m_lstKolizie.GetCount() - 1; i >= nKeep; --i) {
        auto* pRecord = static_cast<CKolizia2*>(m_lstKolizie.GetAt(i));
        if (pRecord->m_pCheck) pRecord->m_pCheck->m_lstActiveKolizie.RemoveFastLast(pRecord);
        delete pRecord;
    }
    m_lstKolizie.Truncate(nKeep);
}

void CBacktrack::ClearCollisions() {
    for (CObject* pObject : m_lstKolizie) {
        auto* pRecord = static_cast<CKolizia2*>(pObject);
        if (pRecord->m_pCheck) pRecord->m_pCheck->m_lstActiveKolizie.RemoveFast(pRecord);
    }
    m_lstKolizie.RemoveAll();
}

// --- log -------------------------------------------------------------------------------------

void CBacktrack::Log(const std::string& strText) {
    if (!m_bLog) return;
    for (int i = 0; i < m_nDepth; ++i) m_strLog += "  ";
    m_strLog += strText;
    m_strLog += "\r\n";
}

void CBacktrack::LogIndented(const std::string& strText) {
    if (m_bLog) Log("  " + strText);
}

// --- entry points ------------------------------------------------------------------------------

void CBacktrack::Reset() {
    ClearCollisions();
    m_lstPending.RemoveAll();
    m_pCurrent = nullptr;
    m_lstSolution.RemoveAll();
    m_nBestPoints = -1;
    m_nBranchings = 0;
    m_nSharedBranchings = 0;
    m_nPathHash = 0;
    m_nSplitCounter = 0;
    m_nSplitExplored = 0;
    m_pRankMemoMoves = nullptr;
    m_pAlgoritmus->m_nBacktrackMode = 0;
}

bool CBacktrack::Solve(int nTries, const CFastObList& collisions, int nMode) {
    Reset();
    m_pAlgoritmus->m_nBacktrackMode = nMode;
    bool bAnyViolated = false;
    for (CObject* pObject : collisions)
        if (ViolatedNow(static_cast<const CKolizia2*>(pObject))) {
            bAnyViolated = true;
            break;
        }
    if (!bAnyViolated) return true;
    ClearCollisions();
    for (CObject* pObject : collisions) {
        auto* pRecord = static_cast<CKolizia2*>(pObject);
        m_lstKolizie.Add(pRecord);
        if (pRecord->m_pCheck) pRecord->m_pCheck->m_lstActiveKolizie.Add(pRecord);
    }
    const bool bSolved = Run(nTries);
    ClearCollisions();
    if (bSolved) {
        for (CObject* pObject : m_lstSolution) {
            const auto* pEntry = static_cast<const CHodnotaParametra*>(pObject);
            if (pEntry->m_nValue >= 0) pEntry->m_pParameter->SetValue(-1);
            pEntry->m_pParameter->SetValue(pEntry->m_nValue);
        }
    }
    return bSolved;
}

bool CBacktrack::TryRepair(CKolizia2* pCollision, int nLimit) {
    if (!pCollision || m_bRunning) return false;
    const int nOldMode = m_pAlgoritmus->m_nBacktrackMode;
    Reset();
    m_pAlgoritmus->m_nBacktrackMode = 2;
    m_lstKolizie.Add(pCollision);
    if (pCollision->m_pCheck) pCollision->m_pCheck->m_lstActiveKolizie.Add(pCollision);
    const bool bRepaired = Run(nLimit);
    ClearCollisions();
    m_pAlgoritmus->m_nBacktrackMode = nOldMode;
    return bRepaired;
}

bool CBacktrack::Run(int nTries) {
    if (m_bCountTries) {
        m_pAlgoritmus->m_nTriesGiven = nTries;
        CAlgoritmus::ShowFigure(m_pAlgoritmus->m_nTriesUsed, std::int64_t{0});
    }
    m_nInitialTries = nTries;
    m_nDepth = 0;
    m_nRunTries = 0;
    m_bCapReached = 0;
    if (m_bLog) Log("Ries0 t=" + std::to_string(nTries));
    m_bSplitActive = 0;
    CMCMaster* pMaster = m_pAlgoritmus->GetMCMaster();
    if (pMaster) {
        std::lock_guard<CJavaSync> guard(pMaster->m_sync);
        pMaster->StartSplit(*this);
    }
    const auto runStart = std::chrono::steady_clock::now();
    const bool bSplittable = m_pAlgoritmus->m_nBacktrackMode == 0 && nTries > CMCMaster::ComputeSplitThreshold(nTries, 3);
    m_nStatThreshold = bSplittable ? CMCMaster::ComputeSplitThreshold(nTries, 3) : 0;
    const bool bSplitRun = m_bSplitActive != 0;
    const std::uint64_t nBranchingsBefore = m_nBranchings;
    // Random choices of the run come from path streams (see GenerateMoves): the generator's
    // main sequence is the same after a run whatever part of the tree this thread walked.
    CGeneratorRandom& random = m_pAlgoritmus->GetRandom();
    BeginCarriedTrials(pMaster != nullptr);
    const bool bStreamWasOpen = random.IsPathStreamOpen();
    random.OpenPathStream(static_cast<std::uint32_t>(MixRandom(m_nSeed, kMoveRandomSalt)));
    m_bRunning = 1;
    bool bResult = Step(nTries);
    m_bRunning = 0;
    EndCarriedTrials();
    if (!bStreamWasOpen) random.ClosePathStream();
    if (m_pAlgoritmus->m_nBacktrackMode == 3) bResult = m_nBestPoints >= 0;
    if (pMaster && m_bSplitActive) {
        std::lock_guard<CJavaSync> guard(pMaster->m_sync);
        pMaster->ReportResult(*this, nullptr, bResult);
        pMaster->WaitSplitDone(*this);
        m_lstSolution.RemoveAll();
        for (const auto& [nVariable, nValue] : pMaster->m_collected)
            m_lstSolution.Add(new CHodnotaParametra(
                static_cast<CParameter*>(m_pAlgoritmus->m_lstParametre.GetAt(nVariable)), nValue));
        pMaster->m_collected.clear();
        bResult = pMaster->m_nBestSplit.load() >= 0;
        m_bSplitActive = 0;
        m_bSplitPosted = 0;
        m_pSplitClaims = nullptr;
        m_pSplitBest = nullptr;
    }
    const std::int64_t nMicros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - runStart).count();
    m_nStatRunMicros += nMicros;
    if (bSplitRun) m_nStatSplitRunMicros += nMicros;
    if (bSplittable) {
        ++m_nStatSplittableRuns;
        m_nStatSplittableMicros += nMicros;
        if (m_nBranchings - nBranchingsBefore > static_cast<std::uint64_t>(CMCMaster::kDefaultSplitJoinBranchings))
            m_nStatLongMicros += nMicros;
    }
    m_nStatThreshold = 0;
    if (m_bLog) {
        // Best effort: a log that cannot be written is dropped.
        std::ofstream file("backtrack.txt", std::ios::binary | std::ios::trunc);
        if (file) file << m_strLog;
        m_strLog.clear();
    }
    if (m_bCountTries) {
        CAlgoritmus::ShowFigure(m_pAlgoritmus->m_nTries, m_pAlgoritmus->m_nTries + m_pAlgoritmus->m_nTriesUsed);
        m_pAlgoritmus->m_nTriesGiven = nTries;
        CAlgoritmus::ShowFigure(m_pAlgoritmus->m_nTriesUsed, std::int64_t{0});
    }
    return bResult;
}

// --- the search --------------------------------------------------------------------------------

bool CBacktrack::Step(int nTries) {
    CAlgoritmus& algoritmus = *m_pAlgoritmus;
    if (BacktrackAborted(algoritmus)) return false;
    if (m_bCapReached) return false;
    if (m_bLog)
        LogIndented("BT t=" + std::to_string(nTries) + " " + " k=" + std::to_string(m_lstKolizie.GetCount()) +
                    " s=" + std::to_string(m_lstPending.GetCount()) + " a=" + (m_pCurrent ? "1" : "0"));
    const int nMode = algoritmus.m_nBacktrackMode;
    if (nMode == 2 && !m_lstChanged.IsEmpty()) {
        if (m_bLog) Log("MANELOCKNUTERIESENIE - naslo sa");
        return true;
    }
    if (m_pCurrent) return ResolveCollision(nTries);
    if (m_lstPending.IsEmpty()) {
        CKolizia2* pBest = nullptr;
        double dBest = 0.0;
        for (CObject* pObject : m_lstKolizie) {
            auto* pRecord = static_cast<CKolizia2*>(pObject);
            if (!ViolatedNow(pRecord)) continue;
            const double dPriority = CollisionPriority(pRecord);
            if (!pBest || dPriority > dBest) {
                pBest = pRecord;
                dBest = dPriority;
            }
        }
        if (!pBest) return RecordSolution();
        m_pCurrent = pBest;
        const bool bResult = Step(nTries);
        m_pCurrent = nullptr;
        return bResult;
    }
    auto* pMove = static_cast<CRiesenie*>(m_lstPending.GetLast());
    BacktrackPop(m_lstPending);
    if (m_bLog) {
        LogIndented(pMove->ToString());
        if (auto* pCompound = DynamicDowncast<CRiesenieNepriameCompound>(pMove); pCompound && pCompound->m_bDirect)
            for (CObject* pSub : pCompound->m_lstRiesenia) LogIndented("  " + static_cast<CRiesenie*>(pSub)->ToString());
    }
    bool bResult = false;
    STrial trial;
    if (ApplyTrial(*pMove, trial, 2)) {
        if (algoritmus.m_nRunMode == 13 && m_lstPending.IsEmpty()) AnalysePosition(pMove);
        bResult = Step(nTries);
        UndoTrial(*pMove, trial);
    }
    m_lstPending.Add(pMove);
    return bResult;
}

bool CBacktrack::ResolveCollision(int nTries) {
    CAlgoritmus& algoritmus = *m_pAlgoritmus;
    CKolizia2* pCollision = m_pCurrent;
    const std::int32_t nSeedOnEntry = m_nSeed;
    const int nMode = algoritmus.m_nBacktrackMode;
    if (!ViolatedNow(pCollision)) {
        if (m_bLog) Log("je OK");
        m_pCurrent = nullptr;
        const bool bResult = Step(nTries);
        m_pCurrent = pCollision;
        return bResult;
    }
    if (m_bLog) {
        LogIndented(DescribeCollision(pCollision));
        if (m_lstKolizie.GetCount() > 1) {
            if (m_bLog) Log("Dalsie kolizie:");
            for (CObject* pObject : m_lstKolizie) {
                auto* pOther = static_cast<CKolizia2*>(pObject);
                if (pOther != pCollision && ViolatedNow(pOther)) LogIndented("  " + DescribeCollision(pOther));
            }
        }
        LogIndented("Hladam riesenia");
    }
    CCheck* pCheck = pCollision->m_pCheck;
    // Learning in mode 1 is always allowed: the split search is not built.
    const bool bMayLearn = nMode == 1;
    if (nMode == 1) {
        CPriebeznyProblem* pUnit = GetCheckUnit(pCheck);
        if (pUnit && !pUnit->m_bVykopnuty) {
            if (m_bLog) Log("VykopPP");
            auto* pKick = new CRiesenieVykopni(pUnit);
            m_pCurrent = nullptr;
            m_lstPending.Add(pKick);
            const bool bResult = Step(nTries);
            BacktrackPop(m_lstPending);
            m_pCurrent = pCollision;
            delete pKick;
            return bResult;
        }
    }
    if (nTries < 1) {
        if (m_bLog) Log("FAIL - Nemam tries");
        if (bMayLearn) RaiseUnitWeights(false);
        return false;
    }
    // The cap ends the whole run at the first try it refuses.
    if (m_nTryCap > 0 && m_nRunTries >= m_nTryCap) {
        if (m_bLog) Log("FAIL - cap");
        m_bCapReached = 1;
        return false;
    }
    ++m_nRunTries;
    if (m_bCountTries) CAlgoritmus::ShowFigure(algoritmus.m_nTriesUsed, algoritmus.m_nTriesUsed + 1);
    int nLeft = nTries - 1;
    CFastDObList moves;
    GenerateMoves(pCollision, moves);
    if (m_bLog) Log("r=" + std::to_string(moves.GetCount()));
    if (moves.IsEmpty()) {
        if (m_bLog) Log("FAIL - Ziadne riesenie");
        if (bMayLearn) RaiseUnitWeights(false);
        return false;
    }
    if ((!pCheck || !pCheck->m_pParamObject) && moves.GetCount() >= 2) DropEqualMoves(moves);
    if (m_nCarryNow)
        for (int i = 0; i < moves.GetCount(); ++i) BacktrackMoveAt(moves, i)->m_nListIndex = i;
    const int nEstimate = EstimateMinTries();
    const int nNeed = nEstimate <= 1 ? 0 : nEstimate - 1;
    double dSum = 0.0;
    // A variable's own collision (placing a unit) whose best value is known without ranking
    // the others: the walk below tries that value alone and ends with it.
    CRiesenie* pResolving = nullptr;
    // Only at the search's root: deeper, other collisions are pending and one value rarely
    // removes them all, so the attempt would cost more than it saves.
    if (m_nDepth == 0 && !m_bRankEveryMove && pCheck && pCheck->m_pParamObject && nMode == 0 && !m_bLog &&
        !m_bSplitActive && algoritmus.m_nRunMode != 13)
        pResolving = FindResolvingMove(moves, nLeft - nNeed);
    if (pResolving) {
        ++m_nStatFoundAtOnce;
        moves.RemoveFastAt(moves.Find(pResolving));
        moves.InsertAt(0, pResolving);
        pResolving->m_nTries = nLeft;
    } else {
        RankMoves(moves, nLeft - nNeed, dSum);
    }
    if (GetCheckUnit(pCheck)) ++algoritmus.m_nStatBranchingsOwnCheck;
    ++algoritmus.m_nStatBranchings;
    ++m_nBranchings;
    if (m_nStatThreshold > 0) ++(m_nStatThreshold < nTries ? m_nStatSharedBranchings : m_nStatSubtreeBranchings);
    if (m_bSplitActive && !m_bSplitPosted && --m_nSplitJoinCountdown <= 0) {
        // A long run: the slaves are called in now; they walk it from its root.
        if (CMCMaster* pMaster = algoritmus.GetMCMaster()) {
            std::lock_guard<CJavaSync> guard(pMaster->m_sync);
            pMaster->PostSplit(*this);
        }
    }
    if (m_bSplitActive) {
        if (m_nSplitThreshold < nTries) {
            ++m_nSharedBranchings;
        } else if (CAlgoritmus* pMasterAlg = algoritmus.GetMasterAlgoritmus()) {
            // Counted in the slave's own figures only: the master's are its thread's.
            (void)pMasterAlg;
            ++algoritmus.m_nStatSlaveBranchings;
        }
    }
    const int nCount = pResolving ? 1 : moves.GetCount();
    if (!pResolving && nCount > 1)
        SortByDoubleKeyDescending(const_cast<CObject**>(moves.begin()), 0, nCount - 1,
                                  [](const CObject* p) { return static_cast<const CRiesenie*>(p)->m_dScore; });
    for (int i = 0; i < nCount && !pResolving; ++i) {
        CRiesenie* pMove = BacktrackMoveAt(moves, i);
        int nShare = 0;
        if (nLeft >= 1) {
            nShare = dSum > 0.0 ? static_cast<int>(std::floor(pMove->m_dScore / dSum * nLeft + 0.99)) : nLeft;
            int nMin = pMove->m_nMinTries;
            if (algoritmus.m_bengine_doubleoptimtries && nMin > 1) nMin *= 2;
            if (nShare < nMin) nShare = nMin < nLeft ? nMin : nLeft;
            if (nShare > nLeft) nShare = nLeft;
        }
        pMove->m_nTries = nShare;
        nLeft = nLeft - nShare > 0 ? nLeft - nShare : 0;
        dSum -= pMove->m_dScore;
    }
    if (m_bLog) Log("VETVENIE");
    m_pCurrent = nullptr;
    bool bResult = false;
    int nCounter = kBacktrackWalkSalt;
    for (int i = 0; i < nCount; ++i) {
        CRiesenie* pMove = BacktrackMoveAt(moves, i);
        ++nCounter;
        if (m_bLog) Log("  t=" + std::to_string(pMove->m_nTries) + " " + pMove->ToString());
        // A move kept only for the log is never tried, not even in mode 2.
        if (!pMove->m_bRejected && (nMode == 2 || pMove->m_nTries >= pMove->m_nMinTries)) {
            if (m_bSplitActive && SplitSkips(pMove, nTries, nCounter)) {
                if (m_nStopWalk) break;
                continue;
            }
            m_lstPending.Add(pMove);
            m_nSeed = MixRandom(m_nSeed, nCounter);
            if (m_nCarryNow) m_carryPath.push_back(pMove->m_nListIndex);
            ++m_nDepth;
            const bool bFound = Step(pMove->m_nTries);
            --m_nDepth;
            if (m_nCarryNow) m_carryPath.pop_back();
            BacktrackPop(m_lstPending);
            m_nSeed = nSeedOnEntry;
            if (bFound) {
                bResult = true;
                break;
            }
        } else {
            if (m_bLog) Log("  MinTries " + std::to_string(pMove->m_nTries) + ">" + std::to_string(pMove->m_nMinTries));
            if (bMayLearn) RaiseUnitWeights(false);
        }
    }
    m_pCurrent = pCollision;
    return bResult;
}

bool CBacktrack::SplitSkips(CRiesenie* pMove, int nTries, int nCounter) {
    m_nStopWalk = 0;
    const int nBest = m_pSplitBest ? m_pSplitBest->load(std::memory_order_acquire) : -1;
    if (nBest >= 0 && nBest <= m_nSplitCounter) {
        if (m_bLog) Log("  Solution from other thread " + std::to_string(nBest) + "<" + std::to_string(m_nSplitCounter));
        m_nStopWalk = 1;
        return true;
    }
    if (m_nSplitThreshold >= nTries) return false;
    m_nPathHash ^= static_cast<std::uint32_t>(
        MixRandom(m_nSeed, static_cast<std::int32_t>(static_cast<std::uint32_t>(pMove->GetHash()) +
                                                     static_cast<std::uint32_t>(nCounter))));
    if (pMove->m_nTries > m_nSplitThreshold) return false;
    if (m_bLog) Log("  Split possible");
    const int nIndex = m_nSplitCounter++;
    // Past the claim counters every thread explores the subtree itself.
    if (!m_pSplitClaims || nIndex >= CMCMaster::kClaimCount) return false;
    if (m_pSplitClaims[nIndex].fetch_add(1, std::memory_order_acq_rel) + 1 <= 1) {
        ++m_nSplitExplored;
        return false;
    }
    if (m_bCountTries) CAlgoritmus::ShowFigure(m_pAlgoritmus->m_nTriesUsed, m_pAlgoritmus->m_nTriesUsed + pMove->m_nTries);
    if (m_bLog) Log("  Skipped");
    return true;
}

namespace {

/// Whether the collision is of a check on a variable of its own (the check's parameter object),
/// and that variable when it may be moved: null where the collision asks nothing of it (a met
/// threshold) or the variable is not a network variable or is locked.
bool BacktrackCheckVariable(const CKolizia2* pCollision, CParameterNetworkBase*& pVariable) {
    pVariable = nullptr;
    const CCheck* pCheck = pCollision->m_pCheck;
    if (!pCheck || !pCheck->m_pParamObject) return false;
    if ((pCollision->m_nFlags == 1 && pCollision->m_nThreshold > 0) ||
        (pCollision->m_nFlags == 0 && pCollision->m_nThreshold < 0))
        return true;
    pVariable = DynamicDowncast<CParameterNetworkBase>(pCheck->m_pParamObject);
    if (pVariable && pVariable->IsLocked()) pVariable = nullptr;
    return true;
}

}  // namespace

void CBacktrack::GenerateMoves(CKolizia2* pCollision, CFastObList& moves) {
    CParameterNetworkBase* pVariable = nullptr;
    if (BacktrackCheckVariable(pCollision, pVariable)) {
        if (!pVariable) return;
        const int nValues = pVariable->GetValueCount();
        for (int v = 0; v < nValues; ++v) moves.Add(new CRiesenieParameter(pVariable, v));
        return;
    }
    if (!pCollision->m_pNode) return;
    // A move that draws a random choice (which student of a seminar clash moves) draws it from
    // this node's own stream: the choice depends on the path alone, so every thread of a split
    // search makes the same one at the same node. Within a run the stream stays open for the
    // ranking of the node's moves (Run closes it).
    const SNodePathStream stream(m_pAlgoritmus->GetRandom(), m_nSeed);
    pCollision->m_pNode->GetRiesenia(BacktrackRequestOf(pCollision), moves);
}

void CBacktrack::CollectDirectTargets(CKolizia2* pCollision, std::vector<CObject*>& out) {
    CParameterNetworkBase* pVariable = nullptr;
    if (BacktrackCheckVariable(pCollision, pVariable)) {
        if (pVariable && pVariable->GetValueCount() > 0) out.push_back(pVariable);
        return;
    }
    if (!pCollision->m_pNode) return;
    // As GenerateMoves: the kinds that still build their moves draw from the node's stream.
    const SNodePathStream stream(m_pAlgoritmus->GetRandom(), m_nSeed);
    pCollision->m_pNode->CollectDirectTargets(BacktrackRequestOf(pCollision), out);
}

void CBacktrack::DropEqualMoves(CFastObList& moves) {
    const int nCount = moves.GetCount();
    for (int i = 0; i < nCount; ++i) BacktrackMoveAt(moves, i)->m_nHash = BacktrackMoveAt(moves, i)->GetHash();
    CFastObList sorted;
    sorted.Append(moves);
    SortByIntKeyAscending(const_cast<CObject**>(sorted.begin()), 0, nCount - 1,
                          [](const CObject* p) { return static_cast<const CRiesenie*>(p)->m_nHash; });
    std::vector<CRiesenie*> run;  // the moves kept so far in the present run of equal hashes
    for (int i = 0; i < nCount; ++i) {
        auto* pMove = static_cast<CRiesenie*>(sorted.GetAt(i));
        if (!run.empty() && run.front()->m_nHash != pMove->m_nHash) run.clear();
        bool bDuplicate = false;
        for (const CRiesenie* pKept : run)
            if (pMove->Equals(*pKept)) {
                bDuplicate = true;
                break;
            }
        if (!bDuplicate) {
            run.push_back(pMove);
            continue;
        }
        moves.RemoveFastAt(moves.Find(pMove));
        delete pMove;
    }
}

double CBacktrack::CollisionPriority(const CKolizia2* pCollision) const {
    const CCheck* pCheck = pCollision->m_pCheck;
    if (m_pAlgoritmus->m_bengine_priorita2 == 1) {
        if (!pCheck) return 10.0;
        if (pCheck->m_pParamObject) {
            const auto* pVariable = DynamicDowncast<CParameterNetworkBase>(pCheck->m_pParamObject);
            return pVariable && pVariable->m_nTyp == ParameterTypeSeminarZiakPredmet ? 2.0 : 3.0;
        }
        return pCheck->IsAtMostOne() ? 6.0 : 5.0;
    }
    return pCheck && pCheck->IsAtMostOne() ? 5.0 : 1.0;
}

std::int64_t CBacktrack::TotalViolation() const {
    std::int64_t nTotal = 0;
    for (CObject* pObject : m_lstKolizie) nTotal += ExcessOf(static_cast<const CKolizia2*>(pObject));
    if (m_pCurrent && !m_lstKolizie.Contains(m_pCurrent)) nTotal += ExcessOf(m_pCurrent);
    return nTotal;
}

int CBacktrack::EstimateMinTries() const {
    int nEstimate = 0;
    std::vector<const CCheck*>& walked = m_scratchChecks;
    walked.clear();
    for (CObject* pObject : m_lstKolizie) {
        const auto* pRecord = static_cast<const CKolizia2*>(pObject);
        if (!pRecord->m_pCheck || !ViolatedNow(pRecord)) continue;
        bool bAlike = false;
        for (const CCheck* pEarlier : walked)
            if (BacktrackChecksAlike(pRecord->m_pCheck, pEarlier)) {
                bAlike = true;
                break;
            }
        walked.push_back(pRecord->m_pCheck);
        if (!bAlike) nEstimate += pRecord->m_pCheck->m_pPriebeznyProblem ? 1 : 2;
    }
    return nEstimate;
}

int CBacktrack::EstimateMinTriesByAreas() { return EstimateByAreas(false); }

int CBacktrack::EstimateMinTriesByAreasStrict() { return EstimateByAreas(true); }

int CBacktrack::EstimateByAreas(bool bStrict) {
    int n = 0;
    bool bOther = false;
    std::vector<const CPlocha*> areas;
    for (CObject* pObject : m_lstKolizie) {
        const auto* pRecord = static_cast<const CKolizia2*>(pObject);
        CCheck* pCheck = pRecord->m_pCheck;
        if (!pCheck || !ViolatedNow(pRecord)) continue;
        if (pCheck->m_pParamObject) {
            ++n;
            continue;
        }
        if (pCheck->m_nTyp == CheckTypeNoCardsOnTimeOff) {
            if (BacktrackHasNoProposal(pRecord)) return kImpossibleTries;
            if (!bStrict) continue;
        }
        if (bStrict && m_pAlgoritmus->m_nBacktrackMode == 0 && BacktrackIsHopelessType8(pCheck)) return kImpossibleTries;
        if (!pCheck->m_pPlocha) {
            bOther = true;
            continue;
        }
        if (bStrict || std::find(areas.begin(), areas.end(), pCheck->m_pPlocha) == areas.end())
            areas.push_back(pCheck->m_pPlocha);
    }
    int k = static_cast<int>(areas.size());
    if (areas.size() >= 2) {
        std::stable_sort(areas.begin(), areas.end(), [](const CPlocha* a, const CPlocha* b) {
            return a->m_Hodiny.GetCount() < b->m_Hodiny.GetCount();
        });
        k = 0;
        std::vector<const CPlocha*> counted;
        for (const CPlocha* pArea : areas) {
            bool bShares = false;
            for (const CPlocha* pEarlier : counted)
                if (pArea->m_Hodiny.ContainsAny(pEarlier->m_Hodiny)) {
                    bShares = true;
                    break;
                }
            counted.push_back(pArea);
            if (!bShares) ++k;
        }
    }
    if (k == 0 && bOther) return n + 2;
    return n + 2 * k;
}

double CBacktrack::RankRandomPart(CRiesenie* pMove, int nCounter) const {
    bool bBanded = false;
    double dRank = RankValueOrder(pMove, nCounter, &bBanded);
    // "tiedorder": a tied card's positions by how many of its tied areas start a card there or
    // could (two bands' width, the random part ordering each), where no other value order puts
    // the move in a band. A card tied to none keeps its part, so a school without the together
    // rule is searched as without the key.
    if (const int nTied = m_pAlgoritmus->TiedOrder(); nTied > 0 && (!bBanded || nTied >= 2))
        dRank = RankTiedBand(pMove, dRank);
    if (!m_pAlgoritmus->CoverOrder()) return dRank;
    // "coverorder": a card's position that leaves one of its periods with no exact cover of its
    // component the parts standing there and those with cards pending can still make goes after
    // every other move (two bands, the value order's part below ordering each).
    // With 4 or 8 a third band: a position that takes the last open periods a pending part needs,
    // or leaves a part fewer cards pending than the periods that need it, goes between the two.
    if (!(m_pAlgoritmus->m_nengine_coverorder & 12)) return (dRank + (CoverLevelOfMove(pMove) != 0 ? 0.01 : 0.0)) / 2.0;
    const int nLevel = CoverLevelOfMove(pMove);
    return (dRank + (nLevel < 0 ? 2 : nLevel) * 0.01) / 3.0;
}

double CBacktrack::RankTiedBand(CRiesenie* pMove, double dRank) const {
    auto* pParameterMove = DynamicDowncast<CRiesenieParameter>(pMove);
    auto* pPozicia = pParameterMove ? DynamicDowncast<CParameterKartaPozicia>(pParameterMove->m_pParameter) : nullptr;
    if (!pPozicia || pParameterMove->m_nValue < 0) return dRank;
    const CKartaHelper& card = *pPozicia->m_pKartaHelper;
    if (m_pAlgoritmus->TiedPartnersOf(card).empty()) return dRank;
    int nWeekKey = 0;
    int nDayKey = 0;
    int nPeriod = -1;
    if (!pPozicia->Decode(pParameterMove->m_nValue, nWeekKey, nDayKey, nPeriod)) return dRank;
    return (dRank + 0.01 * m_pAlgoritmus->TiedPartnersAbleAt(card, nWeekKey, nDayKey, nPeriod)) / 2.0;
}

int CBacktrack::CoverLevelOfMove(CRiesenie* pMove) const {
    auto* pParameterMove = DynamicDowncast<CRiesenieParameter>(pMove);
    auto* pPozicia = pParameterMove ? DynamicDowncast<CParameterKartaPozicia>(pParameterMove->m_pParameter) : nullptr;
    if (!pPozicia || pParameterMove->m_nValue < 0) return -1;
    int nWeekKey = 0;
    int nDayKey = 0;
    int nPeriod = -1;
    if (!pPozicia->Decode(pParameterMove->m_nValue, nWeekKey, nDayKey, nPeriod)) return -1;
    return m_pAlgoritmus->CoverLevelAt(pPozicia->m_pKartaHelper, nWeekKey, nDayKey, nPeriod);
}

double CBacktrack::RankValueOrder(CRiesenie* pMove, int nCounter, bool* pBanded) const {
    const auto nRandom = static_cast<int>(MixRandom(m_nSeed, nCounter) % 1000);
    const double dPlain = static_cast<double>(nRandom) / 100000.0;
    const int nCompact = m_pAlgoritmus->ValueCompact();
    const bool bHole = m_pAlgoritmus->ValueHole();
    if (nCompact <= 0 && !bHole) return dPlain;
    // "valuecompact": a card's position goes first where more of its teachers' cards stand right
    // before or after it (four bands; the random number orders a band). A move that is no card's
    // position, or of a card that shares no counted teacher with another, keeps the plain part,
    // so a school without such teachers is searched as without the key.
    auto* pParameterMove = DynamicDowncast<CRiesenieParameter>(pMove);
    auto* pPozicia = pParameterMove ? DynamicDowncast<CParameterKartaPozicia>(pParameterMove->m_pParameter) : nullptr;
    if (!pPozicia) return dPlain;
    CKartaHelper* pCard = pPozicia->m_pKartaHelper;
    // The card's own variable: the count may come from the card's table for the ranking's
    // epoch (the other cards stand still while one node's moves are ranked).
    const std::uint64_t nEpoch = pCard->m_pPozicia == pPozicia ? m_nValueOrderEpoch : 0;
    const int nValue = pParameterMove->m_nValue;
    int nLevel = 0;
    bool bTeachers = false;
    if (nCompact > 0 && nCompact != 2) {
        // 3: only the teachers with a limit of gaps count; 4: only those with a limit a week.
        const int nCounted = nCompact == 3   ? CKartaHelper::TeacherMatesGaps
                             : nCompact >= 4 ? CKartaHelper::TeacherMatesWeekGaps
                                             : CKartaHelper::TeacherMatesAll;
        const int nNext = pCard->CountTeacherNeighboursAt(nValue, nEpoch, nullptr, nCounted);
        bTeachers = nNext >= 0;
        nLevel = std::min(3, std::max(0, nNext));
    } else if (nCompact == 2) {
        // 2: next to two of the teachers' cards (a hole filled), next to one, on a day none of
        // them stands on, and last beside none on a day they teach (a gap made).
        int nSameDay = 0;
        const int nNext = pCard->CountTeacherNeighboursAt(nValue, nEpoch, &nSameDay);
        bTeachers = nNext >= 0;
        if (bTeachers) nLevel = nNext >= 2 ? 3 : nNext == 1 ? 2 : nSameDay == 0 ? 1 : 0;
    }
    if (!bHole) {
        if (pBanded) *pBanded = bTeachers;
        return bTeachers ? static_cast<double>(nLevel * 1000 + nRandom) / 400000.0 : dPlain;
    }
    if (pBanded) *pBanded = true;
    int nWeekKey = 0;
    int nDayKey = 0;
    int nPeriod = -1;
    pPozicia->Decode(nValue, nWeekKey, nDayKey, nPeriod);
    // "valuehole": a position after which no other card of the class can start the next period
    // of its day (the card itself could) goes first, four bands above the teachers' four. In a
    // class whose groups' days are single runs of periods such a period can only end the day:
    // the card closes that day now instead of a card that could still go elsewhere.
    if (pPozicia->m_pKartaHelper->LeavesClassHole(nWeekKey, nDayKey, nPeriod, kBacktrackHoleBound)) nLevel += 4;
    return static_cast<double>(nLevel * 1000 + nRandom) / 800000.0;
}

void CBacktrack::RankMoves(CFastObList& moves, int nBudget, double& dSum) {
    CAlgoritmus& algoritmus = *m_pAlgoritmus;
    algoritmus.BeginCoverRanking();
    if (m_bLog) Log("Puxhadzovanie ###");
    const std::int64_t nBefore = TotalViolation();
    // Every move is tried and taken back before its random part is drawn: the cards stand
    // still for the value order's counts.
    const SValueOrderEpoch epoch(*this);
    CParameter* pWatched = m_pCurrent ? BacktrackCheckVariable(m_pCurrent->m_pCheck) : nullptr;
    if (pWatched) {
        ++pWatched->m_nRanked;
        if (m_bCompile && (!algoritmus.m_pJitCompiler || algoritmus.m_pJitCompiler->GetAllocatedSize() < kBacktrackJitMemoryLimit))
            pWatched->CompileJit();
    }
    const int nMode = algoritmus.m_nBacktrackMode;
    const int nVersion = algoritmus.m_nengine_mintriesver;
    const double dEpsilon = algoritmus.m_bengine_fastchecktries05 == 1 && nBudget > 99 ? 0.5 : 0.1;
    bool bImproved = false;
    // FindResolvingMove's memo of this list, when it has just given up on it.
    const SRankMemo* pMemo = m_pRankMemoMoves == &moves &&
                                     m_rankMemo.size() == static_cast<std::size_t>(moves.GetCount())
                                 ? m_rankMemo.data()
                                 : nullptr;
    m_pRankMemoMoves = nullptr;
    SCarriedRanking* pCarried = m_nCarryNow ? CarriedRankingHere(moves) : nullptr;
    const bool bKeepTrials = pCarried && m_nCarryNow == 1;
    const bool bTakeTrials = pCarried && m_nCarryNow == 2;
    const bool bCoverFilter = algoritmus.CoverOrder() && (algoritmus.m_nengine_coverorder & 2);
    // The trials of the watched variable's own values may run under the hold on its unassigned
    // node ("rankhold"): its chain is propagated once for them all instead of once a value.
    const bool bHold = algoritmus.m_nEngine_RankHold > 0 && pWatched && pWatched->GetValue() < 0 &&
                       !pWatched->IsLocked() && !pWatched->IsUnassignedHeld();
    const int nCount = moves.GetCount();
    std::vector<SRankedMove>& ranked = m_scratchRanked;
    ranked.assign(static_cast<std::size_t>(nCount), SRankedMove{});
    bool bAnyHeld = false;
    auto tryMove = [&](CRiesenie* pMove, SRankedMove& r) {
        ++algoritmus.m_nStatMovesApplied;
        STrial trial;
        if (!ApplyTrial(*pMove, trial, 1)) {
            r.bRejected = true;
            if (bKeepTrials) pCarried->trials[static_cast<std::size_t>(pMove->m_nListIndex)].nTrial = 1;
            return;
        }
        // The default estimate's walk gives the summed violation as well.
        std::int64_t nTotal = 0;
        bool bTotalKnown = false;
        if (nVersion == 4) {
            r.nMinTries = EstimateMinTriesByAreasStrict();
        } else if (nVersion == 3) {
            r.nMinTries = EstimateMinTriesByAreas();
        } else if (nVersion == 2) {
            r.nMinTries = EstimateByVariables();
        } else {
            r.nMinTries = EstimateDefaultOrRejectWithTotal(nTotal);
            bTotalKnown = true;
        }
        if (r.nMinTries >= kImpossibleTries)
            r.bRejected = true;
        else
            r.nChange = (bTotalKnown ? nTotal : TotalViolation()) - nBefore;
        UndoTrial(*pMove, trial);
        if (bKeepTrials) {
            SRankMemo& carried = pCarried->trials[static_cast<std::size_t>(pMove->m_nListIndex)];
            carried.nTrial = 2;
            carried.nMinTries = r.nMinTries;
            carried.nTotal = r.nChange + nBefore;
        }
        if (!r.bRejected && r.nChange < 0) bImproved = true;
    };
    // The quick checks, the memo and the trials of other moves first, in the list's order.
    for (int i = 0; i < nCount; ++i) {
        auto* pMove = static_cast<CRiesenie*>(moves.GetAt(i));
        SRankedMove& r = ranked[static_cast<std::size_t>(i)];
        const SRankMemo* pKnown = pMemo ? pMemo + i : nullptr;
        ++algoritmus.m_nStatMovesEvaluated;
        if (pKnown && pKnown->nQuick != 0 ? pKnown->nQuick == 1 : pMove->QuickCheckExceeds(nBudget)) {
            r.bRejected = true;
            ++algoritmus.m_nStatMovesQuickRejected;
        } else if (!pMove->m_bDirect) {
            r.nChange = 10;
            r.nMinTries = 2;
            ++algoritmus.m_nStatMovesIndirect;
        } else if (const SRankMemo* pTrial =
                       pKnown && pKnown->nTrial != 0
                           ? pKnown
                           : (bTakeTrials && pCarried->trials[static_cast<std::size_t>(pMove->m_nListIndex)].nTrial != 0
                                  ? &pCarried->trials[static_cast<std::size_t>(pMove->m_nListIndex)]
                                  : nullptr)) {
            // Tried by FindResolvingMove on this same state, or by the run that carried its
            // trials on the same path: its answer, not a second trial.
            ++algoritmus.m_nStatMovesApplied;
            ++(pTrial == pKnown ? m_nStatMemoTrials : m_nStatCarriedTrials);
            if (pTrial->nTrial == 1 || pTrial->nMinTries >= kImpossibleTries) {
                r.bRejected = true;
            } else {
                r.nMinTries = pTrial->nMinTries;
                r.nChange = pTrial->nTotal - nBefore;
                if (r.nChange < 0) bImproved = true;
            }
            if (bKeepTrials) pCarried->trials[static_cast<std::size_t>(pMove->m_nListIndex)] = *pTrial;
        } else if (const auto* pValue = bHold ? DynamicDowncast<CRiesenieParameter>(pMove) : nullptr;
                   pValue && pValue->m_pParameter == static_cast<CObject*>(pWatched) && pValue->m_nValue >= 0) {
            r.bHeld = true;
            bAnyHeld = true;
        } else {
            tryMove(pMove, r);
        }
    }
    // The watched variable's values, its unassigned node held at "assigned" for them all.
    if (bAnyHeld) {
        CRiesenieHoldUnassigned hold(pWatched);
        STrial holdTrial;
        const bool bHeld = ApplyTrial(hold, holdTrial, 1);
        for (int i = 0; i < nCount; ++i) {
            if (!ranked[static_cast<std::size_t>(i)].bHeld) continue;
            tryMove(static_cast<CRiesenie*>(moves.GetAt(i)), ranked[static_cast<std::size_t>(i)]);
            m_nStatHeldTrials += bHeld ? 1 : 0;
        }
        if (bHeld) UndoTrial(hold, holdTrial);
    }
    CFastObList kept;
    for (int i = 0; i < nCount; ++i) {
        auto* pMove = static_cast<CRiesenie*>(moves.GetAt(i));
        const SRankedMove& r = ranked[static_cast<std::size_t>(i)];
        const SRankMemo* pKnown = pMemo ? pMemo + i : nullptr;
        const int nCounter = kBacktrackRankSalt + 1 + i;
        std::int64_t nChange = r.nChange;
        const bool bRejected = r.bRejected;
        double dScore = 0.0;
        // "coverorder" 2: a position that leaves a period of its component with no cover to make
        // scores as one more violation.
        if (!bRejected && bCoverFilter && CoverLevelOfMove(pMove) == 0) ++nChange;
        if (!bRejected) {
            double x = nChange < 0 ? dEpsilon / (1.0 - static_cast<double>(nChange)) : static_cast<double>(nChange) + dEpsilon;
            if (nMode == 1) x = 1.0;
            dScore = 1.0 / (x + 0.01) + (pKnown ? pKnown->dPart : RankRandomPart(pMove, nCounter));
            pMove->m_bRejected = 0;
            pMove->m_nMinTries = r.nMinTries;
            pMove->m_dScore = dScore;
            dSum += dScore;
        } else if (m_bLog) {
            pMove->m_bRejected = 1;
            pMove->m_dScore = 0.0;
            pMove->m_nMinTries = kNeverTries;
        }
        if (m_bLog)
            LogIndented("  v=" + std::to_string(nChange) + " p=" + FloatToStr(pMove->m_dScore, 6, 0) +
                        " mt=" + std::to_string(pMove->m_nMinTries) + " " + pMove->ToString());
        if (bRejected && !m_bLog)
            delete pMove;
        else
            kept.Add(pMove);
    }
    moves.Clear();
    moves.Append(kept);
    if (bImproved && pWatched) ++pWatched->m_nImproved;
}

bool CBacktrack::ApplyTrial(CRiesenie& move, STrial& trial, int nLevel) {
    CAlgoritmus& algoritmus = *m_pAlgoritmus;
    trial.m_bOpen = false;
    trial.m_bWhole = false;
    if (algoritmus.m_nengine_trailundo < nLevel) return move.Apply(*this);
    trial.m_nBody = algoritmus.m_nBody;
    trial.m_mark = algoritmus.OpenTrail();
    bool bApplied = false;
    try {
        bApplied = move.Apply(*this);
    } catch (...) {
        algoritmus.CloseTrail(trial.m_mark);
        throw;
    }
    // A move that could not be made took back what it had changed itself.
    if (!bApplied) {
        algoritmus.CloseTrail(trial.m_mark);
        return false;
    }
    trial.m_bOpen = true;
    return true;
}

void CBacktrack::UndoTrial(CRiesenie& move, STrial& trial) {
    CAlgoritmus& algoritmus = *m_pAlgoritmus;
    if (!trial.m_bOpen) {
        move.Undo(*this);
        return;
    }
    trial.m_bOpen = false;
    trial.m_bWhole = algoritmus.TakeBackTrailLevel(trial.m_mark, trial.m_nBody, [&] { move.Undo(*this); });
}

void CBacktrack::BeginCarriedTrials(bool bSplit) {
    ++m_nRunCount;
    m_nCarryNow = m_nCarryNext;
    const CObject* pOwner = m_pCarryNextOwner;
    m_nCarryNext = 0;
    m_pCarryNextOwner = nullptr;
    // Only a plain first-solution run of one thread: a split, logged or learning run walks
    // otherwise.
    if (bSplit || m_bLog || m_pAlgoritmus->m_nBacktrackMode != 0) m_nCarryNow = 0;
    if (m_nCarryNow == 2 && (m_nCarriedRun + 1 != m_nRunCount || pOwner != m_pCarriedOwner || m_nCarried == 0))
        m_nCarryNow = 0;
    if (m_nCarryNow != 2) m_nCarried = 0;
    if (m_nCarryNow == 1) {
        m_nCarriedRun = m_nRunCount;
        m_pCarriedOwner = pOwner;
    }
    m_carryPath.clear();
    m_nCarryDraws = m_pAlgoritmus->GetRandom().GetDrawCount();
}

void CBacktrack::EndCarriedTrials() {
    // A run that drew a random number may have built a list its seed chose: its trials stay
    // with it. A run that took the trials leaves none for another.
    if (m_nCarryNow == 2 || m_pAlgoritmus->GetRandom().GetDrawCount() != m_nCarryDraws) m_nCarried = 0;
    m_nCarryNow = 0;
    m_carryPath.clear();
}

namespace {

std::uint64_t BacktrackPathHash(const std::vector<int>& path) {
    std::uint64_t h = 0x9e3779b97f4a7c15ULL;
    for (int i : path) h = (h ^ static_cast<std::uint32_t>(i)) * 0x100000001b3ULL;
    return h;
}

}  // namespace

CBacktrack::SCarriedRanking* CBacktrack::CarriedRankingHere(const CFastObList& moves) {
    if (!m_pCurrent) return nullptr;
    const CKolizia2& record = *m_pCurrent;
    const int nMoves = moves.GetCount();
    const std::uint64_t nHash = BacktrackPathHash(m_carryPath);
    if (m_nCarryNow == 1) {
        if (m_nCarried == m_carried.size()) m_carried.emplace_back();
        SCarriedRanking& ranking = m_carried[m_nCarried++];
        ranking.nPathHash = nHash;
        ranking.path = m_carryPath;
        ranking.pNode = record.m_pNode;
        ranking.nPosition = record.m_nPosition;
        ranking.nThreshold = record.m_nThreshold;
        ranking.nFlags = record.m_nFlags;
        ranking.nMoves = nMoves;
        ranking.trials.assign(static_cast<std::size_t>(nMoves), SRankMemo{});
        return &ranking;
    }
    // Taken only while this run has drawn nothing: then every list on its path is the one the
    // state gives, the list the carrying run had there.
    if (m_pAlgoritmus->GetRandom().GetDrawCount() != m_nCarryDraws) return nullptr;
    SCarriedRanking* pFound = nullptr;
    for (std::size_t i = 0; i < m_nCarried; ++i) {
        SCarriedRanking& ranking = m_carried[i];
        if (ranking.nPathHash != nHash || ranking.path != m_carryPath) continue;
        // Two rankings on one path: neither is taken.
        if (pFound) return nullptr;
        pFound = &ranking;
    }
    if (!pFound || pFound->nMoves != nMoves || pFound->pNode != record.m_pNode || pFound->nPosition != record.m_nPosition ||
        pFound->nThreshold != record.m_nThreshold || pFound->nFlags != record.m_nFlags)
        return nullptr;
    return pFound;
}

CRiesenie* CBacktrack::FindResolvingMove(CFastObList& moves, int nBudget) {
    // RankMoves scores a kept direct move 1 / (x + 0.01) + r, where x falls with the change
    // of the summed violation and r (the move's random part, |r| < 0.01) depends only on the
    // seed and the move's place in the list. A move that removes every violation has the
    // smallest x there is; if the next smaller change already scores more than 0.01 less, it
    // outranks every move that leaves a violation, and among the moves that remove all, the
    // one with the largest r comes first. RankMoves' other effects are counts that the
    // search never reads.
    CAlgoritmus& algoritmus = *m_pAlgoritmus;
    m_pRankMemoMoves = nullptr;
    const int nCount = moves.GetCount();
    if (nCount < 2) return nullptr;
    const std::int64_t nBefore = TotalViolation();
    if (nBefore <= 0) return nullptr;
    const double dEpsilon = algoritmus.m_bengine_fastchecktries05 == 1 && nBudget > 99 ? 0.5 : 0.1;
    const double dBest = 1.0 / (dEpsilon / (1.0 + static_cast<double>(nBefore)) + 0.01);
    const double dNext = 1.0 / (dEpsilon / static_cast<double>(nBefore) + 0.01);
    if (dBest - dNext <= 0.02) return nullptr;
    algoritmus.BeginCoverRanking();
    const bool bCoverFilter = algoritmus.CoverOrder() && (algoritmus.m_nengine_coverorder & 2);
    std::vector<double>& parts = m_scratchRandomParts;
    parts.resize(static_cast<std::size_t>(nCount));
    double dMaxR = -1.0;
    {
        const SValueOrderEpoch epoch(*this);
        for (int i = 0; i < nCount; ++i) {
            const double dR = RankRandomPart(BacktrackMoveAt(moves, i), kBacktrackRankSalt + 1 + i);
            parts[static_cast<std::size_t>(i)] = dR;
            dMaxR = std::max(dMaxR, dR);
        }
    }
    // What RankMoves needs of the moves, should this give up: the parts now, the trials below.
    m_rankMemo.assign(static_cast<std::size_t>(nCount), SRankMemo{});
    for (int i = 0; i < nCount; ++i) m_rankMemo[static_cast<std::size_t>(i)].dPart = parts[static_cast<std::size_t>(i)];
    m_pRankMemoMoves = &moves;
    CParameter* pWatched = m_pCurrent ? BacktrackCheckVariable(m_pCurrent->m_pCheck) : nullptr;
    if (pWatched && m_bCompile &&
        (!algoritmus.m_pJitCompiler || algoritmus.m_pJitCompiler->GetAllocatedSize() < kBacktrackJitMemoryLimit))
        pWatched->CompileJit();
    const int nVersion = algoritmus.m_nengine_mintriesver;
    constexpr int kTriesBeforeRankingAll = 6;
    CRiesenie* pFound = nullptr;
    double dFoundR = 0.0;
    int nTried = 0;
    // The moves by falling random part, picked one at a time (few are needed); a picked part
    // is marked with a value below every real one.
    constexpr double kPicked = -1.0;
    for (int nPicked = 0; nPicked < nCount; ++nPicked) {
        int nIndex = 0;
        for (int i = 1; i < nCount; ++i)
            if (parts[static_cast<std::size_t>(i)] > parts[static_cast<std::size_t>(nIndex)]) nIndex = i;
        const double dR = parts[static_cast<std::size_t>(nIndex)];
        parts[static_cast<std::size_t>(nIndex)] = kPicked;
        if (pFound && dR < dFoundR) break;
        if (!pFound && nTried >= kTriesBeforeRankingAll) return nullptr;
        auto* pMove = BacktrackMoveAt(moves, nIndex);
        if (!pMove->m_bDirect) continue;
        SRankMemo& known = m_rankMemo[static_cast<std::size_t>(nIndex)];
        const bool bExceeds = pMove->QuickCheckExceeds(nBudget);
        known.nQuick = bExceeds ? 1 : 2;
        if (bExceeds) continue;
        if (bCoverFilter && CoverLevelOfMove(pMove) == 0) continue;
        ++nTried;
        STrial trial;
        if (!ApplyTrial(*pMove, trial, 1)) {
            known.nTrial = 1;
            continue;
        }
        int nMinTries = 0;
        std::int64_t nTotal = 0;
        bool bTotalKnown = false;
        if (nVersion == 4) {
            nMinTries = EstimateMinTriesByAreasStrict();
        } else if (nVersion == 3) {
            nMinTries = EstimateMinTriesByAreas();
        } else if (nVersion == 2) {
            nMinTries = EstimateByVariables();
        } else {
            nMinTries = EstimateDefaultOrRejectWithTotal(nTotal);
            bTotalKnown = true;
        }
        if (nMinTries < kImpossibleTries && !bTotalKnown) nTotal = TotalViolation();
        const bool bResolves = nMinTries < kImpossibleTries && nTotal == 0;
        UndoTrial(*pMove, trial);
        known.nTrial = 2;
        known.nMinTries = nMinTries;
        known.nTotal = nTotal;
        if (!bResolves) continue;
        // Two moves that remove every violation with the same random part: their order is the sort's.
        if (pFound) return nullptr;
        pFound = pMove;
        dFoundR = dR;
        pMove->m_nMinTries = nMinTries;
    }
    // Every move that leaves a violation scores at most dNext + dMaxR.
    if (!pFound || dBest + dFoundR <= dNext + dMaxR + 1e-9) return nullptr;
    m_pRankMemoMoves = nullptr;
    if (pWatched) {
        ++pWatched->m_nRanked;
        ++pWatched->m_nImproved;
    }
    pFound->m_bRejected = 0;
    pFound->m_dScore = dBest + dFoundR;
    return pFound;
}

int CBacktrack::EstimateByVariables() {
    int n = 0;
    bool bOther = false;
    for (CObject* pObject : m_lstKolizie) {
        const auto* pRecord = static_cast<const CKolizia2*>(pObject);
        const CCheck* pCheck = pRecord->m_pCheck;
        if (!pCheck || !ViolatedNow(pRecord)) continue;
        if (pCheck->m_pParamObject) {
            ++n;
            continue;
        }
        if (pCheck->m_nTyp == CheckTypeNoCardsOnTimeOff && BacktrackHasNoProposal(pRecord)) return kImpossibleTries;
        bOther = true;
    }
    return n + (bOther ? 2 : 0);
}

int CBacktrack::EstimateDefaultOrRejectWithTotal(std::int64_t& nTotal) {
    const bool bModeZero = m_pAlgoritmus->m_nBacktrackMode == 0;
    // The hopeless records, EstimateMinTries and TotalViolation in one walk: a hopeless record
    // anywhere in the list rejects, whatever was summed before it.
    int nEstimate = 0;
    nTotal = 0;
    std::vector<const CCheck*>& walked = m_scratchChecks;
    walked.clear();
    for (CObject* pObject : m_lstKolizie) {
        const auto* pRecord = static_cast<const CKolizia2*>(pObject);
        const std::int64_t nExcess = ExcessOf(pRecord);
        CCheck* pCheck = pRecord->m_pCheck;
        if (pCheck) {
            if (pCheck->m_nTyp == CheckTypeNoCardsOnTimeOff && nExcess > 0 && BacktrackHasNoProposal(pRecord))
                return kImpossibleTries;
            // The type is tested here: nearly every record is of another, and the call is not made.
            if (bModeZero && pCheck->m_nTyp == CheckTypeMaxPeriodsPerDay && BacktrackIsHopelessType8(pCheck))
                return kImpossibleTries;
        }
        nTotal += nExcess;
        if (!pCheck || nExcess <= 0) continue;
        bool bAlike = false;
        for (const CCheck* pEarlier : walked)
            if (BacktrackChecksAlike(pRecord->m_pCheck, pEarlier)) {
                bAlike = true;
                break;
            }
        walked.push_back(pRecord->m_pCheck);
        if (!bAlike) nEstimate += pRecord->m_pCheck->m_pPriebeznyProblem ? 1 : 2;
    }
    if (m_pCurrent && !m_lstKolizie.Contains(m_pCurrent)) nTotal += ExcessOf(m_pCurrent);
    return nEstimate;
}

bool CBacktrack::RecordSolution() {
    switch (m_pAlgoritmus->m_nBacktrackMode) {
    case 0:
        RebuildSolution();
        if (m_bLog) Log("OK riesenie r=" + std::to_string(m_lstSolution.GetCount()));
        return true;
    case 2:
        return true;
    case 1:
        RaiseUnitWeights(true);
        return false;
    case 3: {
        const std::int64_t nPoints = m_pAlgoritmus->m_nPoints;
        if (m_bLog) Log("OK riesenie r=" + std::to_string(m_lstChanged.GetCount()) + " body=" + std::to_string(nPoints));
        if (m_nBestPoints == -1 || nPoints < m_nBestPoints) {
            if (m_bLog) Log("BODY lepsie. orig_body=" + std::to_string(m_nBestPoints));
            m_nBestPoints = nPoints;
            RebuildSolution();
        } else {
            if (m_bLog) Log("BODY horsie. orig_body=" + std::to_string(m_nBestPoints));
        }
        return false;
    }
    default:
        return false;
    }
}

void CBacktrack::RebuildSolution() {
    m_lstSolution.RemoveAll();
    CFastObList seen;
    for (CObject* pObject : m_lstChanged) {
        auto* pParameter = DynamicDowncast<CParameter>(pObject);
        if (!pParameter || !seen.AddUnique(pParameter)) continue;
        m_lstSolution.Add(new CHodnotaParametra(pParameter, pParameter->GetValue()));
    }
}

void CBacktrack::RaiseUnitWeights(bool bSolved) {
    CFastObList units;
    units.Append(m_lstVykopnute);
    bool bParameterRecords = false;
    for (CObject* pObject : m_lstKolizie) {
        const auto* pRecord = static_cast<const CKolizia2*>(pObject);
        const CCheck* pCheck = pRecord->m_pCheck;
        if (!pCheck || pCheck->m_nTyp != CheckTypeParameter || !ViolatedNow(pRecord)) continue;
        const CParameter* pVariable = BacktrackCheckVariable(pCheck);
        if (!pVariable || !pVariable->m_pPriebeznyProblem) continue;
        units.Add(pVariable->m_pPriebeznyProblem);
        bParameterRecords = true;
    }
    const float fStep = !bSolved && bParameterRecords ? 0.1f : 1.0f;
    for (CObject* pObject : units) static_cast<CPriebeznyProblem*>(pObject)->m_fWeight += fStep;
    if (!m_bLog) return;
    LogIndented("Vykop=" + std::to_string(units.GetCount()) + " vaha=" + FloatToStr(fStep, 6, 0) +
                " res=" + std::to_string(bSolved ? 1 : 0));
    for (CObject* pObject : units) LogIndented("  " + static_cast<CPriebeznyProblem*>(pObject)->GetLogName());
}

void CBacktrack::AnalysePosition(CRiesenie* pMove) {
    auto* pParameterMove = DynamicDowncast<CRiesenieParameter>(pMove);
    if (!pParameterMove || pParameterMove->m_nValue < 0 || m_lstKolizie.IsEmpty()) return;
    auto* pVariable = DynamicDowncast<CParameter>(pParameterMove->m_pParameter);
    if (!pVariable || pVariable->m_nTyp != ParameterTypeKartaPozicia) return;
    int nKind = -1;
    CFastObList owners;
    for (CObject* pObject : m_lstKolizie) {
        const auto* pRecord = static_cast<const CKolizia2*>(pObject);
        if (!ViolatedNow(pRecord)) continue;
        const CCheck* pCheck = pRecord->m_pCheck;
        CObject* pOwner = pCheck && pCheck->m_pPlocha ? pCheck->m_pPlocha->m_pHelper : nullptr;
        const int nOwnerKind = BacktrackOwnerKind(pOwner);
        if (nOwnerKind == 0 || (nKind >= 0 && nOwnerKind != nKind)) return;
        nKind = nOwnerKind;
        owners.AddUnique(pOwner);
        if (auto* pSet = DynamicDowncast<CMnozinaUcebniHelper>(pOwner)) owners.AppendUnique(pSet->m_UcebnaHelpers);
    }
    if (nKind < 0 || owners.IsEmpty()) return;
    pVariable->MarkValue(nKind == 1 ? 1 : nKind == 2 ? 0 : 2);
    const float fShare = 1.0f / static_cast<float>(owners.GetCount());
    for (CObject* pOwner : owners)
        if (auto* pHelper = DynamicDowncast<CHelper>(pOwner)) pHelper->m_fAnalyzePozicie += fShare;
}
