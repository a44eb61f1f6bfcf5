// CAlgoritmus: the run driver. A run decides by its generation mode which variables take
// part and how, gives them their search priority, creates the placement units and runs one
// or more passes of the placement loop; the batch modes repeat passes, keep the best state
// in a snapshot and write it back at the end. Also the run clock and the result message.

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/constraints/CChybaItem.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameter.h"
#include "engine/model/GeneratorNames.h"
#include "engine/model/IGeneratorHost.h"
#include "engine/search/CAlgRiesenie.h"
#include "engine/search/CMCMaster.h"
#include "engine/search/CPriebeznyProblem.h"
#include "engine/search/MixRandom.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CDraftZlavaObject.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "model/RokTypes.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"

namespace {

/// Passes of batch mode 1 (and of modes 2 and 3 without a stagnation limit in a batch run)
/// when nothing else ends the run.
constexpr int kRunBatchPassCap = 100;
/// Mixed with the pass number into the seed of a batch's later passes.
constexpr std::int32_t kRunPassSeedSalt = 0x2c1b3c6d;

// What a pass learnt of one unit, carried into the next pass ("carry").
struct SRunCarriedWeights {
    double dMultiplier = 0.0;
    float fWeight = 1.0f;
    int nFewestKicked = 0;
    int nNavratov = 0;
};
/// Lines of each list of the result message before "...".
constexpr int kRunReportLines = 10;

std::int64_t RunNowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t RunNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// The policy of each variable type (0..5) in a generation mode.
std::array<int, 6> RunModePolicies(int nMode) {
    switch (nMode) {
    case 1: return {2, 2, 0, 6, 2, 0};
    case 2: return {3, 3, 0, 6, 3, 0};
    case 3: return {0, 0, 3, 3, 0, 0};
    case 4: return {0, 0, 2, 2, 0, 0};
    case 6: return {2, 0, 2, 2, 2, 0};
    case 7: return {2, 4, 2, 2, 2, 0};
    case 8: return {0, 3, 0, 6, 0, 0};
    case 9: return {2, 1, 5, 1, 2, 0};
    case 10: return {2, 1, 7, 1, 2, 0};
    case 11:
    case 12:
    case 14: return {0, 0, 1, 6, 0, 0};
    default: return {0, 0, 0, 6, 0, 0};
    }
}

int RunPolicyOf(const std::array<int, 6>& policies, const CParameter* pParameter) {
    const int nType = pParameter->m_nTyp;
    return nType >= 0 && nType < 6 ? policies[static_cast<std::size_t>(nType)] : 0;
}

bool RunHasAnyLock(const CParameter* pParameter) {
    return pParameter->m_aLock[ParameterLockDocument] || pParameter->m_aLock[ParameterLockMove] ||
           pParameter->m_aLock[ParameterLockRun];
}

/// A unit counts unplaced when given up or when its variable is not required and assigned.
bool RunIsUnitUnplaced(const CPriebeznyProblem* pUnit) {
    return pUnit->m_bMrtvy || !(pUnit->m_pParameter->GetCheckNode()->m_bRequired && pUnit->IsPlaced());
}

/// The room variable of a room slot with no room to choose from (a lesson kept to the home
/// classroom in a class that has none): no value can ever be given to it.
bool RunIsRoomlessSlot(const CParameter* pParameter) {
    return pParameter->m_nTyp == ParameterTypeKartaUcebna && pParameter->GetValueCount() == 0;
}

/// Whether a card's weeks are those of the weeks entry (its first mask; every week bit set
/// counts as all weeks).
bool RunCardInWeeks(const CKarta* pKarta, const CObdobie* pEntry, const CRok& rok) {
    if (!pEntry) return false;
    const int nAll = rok.GetTyzdenCount() >= 31 ? -1 : (1 << rok.GetTyzdenCount()) - 1;
    const int nCard = pKarta->m_nWeeks == -1 ? nAll : pKarta->m_nWeeks;
    const int nEntry = pEntry->m_nTyp == ObdobieAll ? nAll : pEntry->GetFirstMask();
    return nCard == nEntry;
}


}  // namespace

std::string EngineTextRangeTokens(const std::string& strText) {
    std::string out;
    std::size_t nPos = 0;
    while (nPos < strText.size()) {
        const std::size_t nStart = strText.find_first_not_of(" \t\r\n,", nPos);
        if (nStart == std::string::npos) break;
        std::size_t nEnd = strText.find_first_of(" \t\r\n,", nStart);
        if (nEnd == std::string::npos) nEnd = strText.size();
        const std::string strToken = strText.substr(nStart, nEnd - nStart);
        const std::size_t nEq = strToken.find('=');
        if (nEq != std::string::npos && strToken.find('-', nEq + 2) != std::string::npos)
            out += (out.empty() ? "" : " ") + strToken;
        nPos = nEnd;
    }
    return out;
}

void CAlgoritmus::StartRunClock(bool bReset) {
    if (rndseed != 0) {
        m_nSeed = static_cast<std::uint32_t>(rndseed);
        if (!m_pHost->IsBatchMode() && !m_pHost->IsDeveloperMode())
            m_pHost->ShowMessage("WARNING: Fixed seed! " + std::to_string(rndseed), MB_OK | MB_ICONWARNING);
    } else if (!m_bNahodneGener) {
        m_nSeed = 0x67549854u;
    } else {
        m_nSeed = static_cast<std::uint32_t>(std::time(nullptr));
    }
    m_nRandomCounter = 0x7634287u;
    if (!m_pRunClock) m_pRunClock = std::make_unique<CAlgRiesenie>(this);
    m_pRunClock->StartThreadTimes();
    if (bReset) {
        ResetStatistics();
        ShowFigure(m_nTries, std::int64_t{0});
        m_nTriesOptimization = 0;
        m_nMoves = 0;
        m_nReturns = 0;
        m_nKickOutSteps = 0;
        m_nRepairSteps = 0;
        m_nRunKickOuts = 0;
        m_nWatchUnitFailures = 0;
        ShowFigure(m_nRunStartMs, RunNowMs());
    }
    m_nUnplaced = 0;
    m_nFirstMrtvaTries = -1;
}

void CAlgoritmus::StopRunClock() {
    m_nWallMs = RunNowMs() - m_nRunStartMs;
    if (!m_pRunClock) return;
    m_pRunClock->MeasureThreadTimes();
    m_nKernelMs = m_pRunClock->m_nKernelMs;
    m_nUserMs = m_pRunClock->m_nUserMs;
    m_nCycles = m_pRunClock->m_nCycles;
    m_nTimeTotal = m_nWallMs;
    m_nTimeTotalCPU = m_nKernelMs + m_nUserMs;
    m_nTimeTotalCPUCycles = m_nCycles;
}

void CAlgoritmus::CollectRunParameters(const CFastObList& objects, CFastObList& out) {
    std::set<CObject*> seen;
    const auto add = [&](CObject* p) {
        if (p && seen.insert(p).second) out.Add(p);
    };
    const auto addLesson = [&](CHodina* pHodina) {
        auto* pHelper = DynamicDowncast<CHodinaHelper>(GetHelperFor(pHodina));
        if (!pHelper) return;
        CFastObList list;
        pHelper->CollectParameters(list);
        for (CObject* p : list) add(p);
    };
    for (CObject* pObject : objects) {
        if (pObject == m_pRok) {
            for (CObject* p : m_lstParametre) add(p);
        } else if (auto* pParameter = DynamicDowncast<CParameter>(pObject)) {
            add(pParameter);
        } else if (auto* pKarta = DynamicDowncast<CKarta>(pObject)) {
            if (auto* pHelper = GetHelperAs<CKartaHelper>(pKarta)) {
                CFastObList list;
                pHelper->CollectParameters(list);
                for (CObject* p : list) add(p);
            }
        } else if (auto* pHodina = DynamicDowncast<CHodina>(pObject)) {
            addLesson(pHodina);
        } else if (auto* pRecord = DynamicDowncast<CRokObject>(pObject)) {
            // Classes, teachers, rooms, subjects and students: the variables of their lessons.
            CFastObList lessons;
            pRecord->GetLessons(lessons, 2);
            for (CObject* p : lessons)
                if (auto* pLesson = DynamicDowncast<CHodina>(p)) addLesson(pLesson);
        }
    }
}

void CAlgoritmus::WidenPassBudgets() {
    if (m_bPassWidened) return;
    // "wident2" and "widenmaxk" are per cent of the run's budgets (by default twice "t2", three
    // times where the rule of WidenT2Percent fires, and half "maxk"); a "t2" of 0 stays 0 and
    // "maxk" never falls below "mink".
    if (m_nEngine_t2 > 0)
        m_nEngine_t2 = static_cast<int>(std::clamp<std::int64_t>(
            static_cast<std::int64_t>(m_nEngine_t2) * std::max(0, WidenT2Percent()) / 100, 1, std::numeric_limits<int>::max()));
    m_nEngine_max_vykop = std::max(
        m_nEngine_min_vykop,
        static_cast<int>(static_cast<std::int64_t>(m_nEngine_max_vykop) * std::max(0, m_nengine_widenmaxk) / 100));
    m_bPassWidened = true;
    m_nEarlyCapStepsLeft = 0;
}

bool CAlgoritmus::Run(const CFastObList& objects, int nFlags) {
    // A year beyond the model's limits has no model: nothing can be generated.
    if (m_bModelRefused) return false;
    // A slave that cannot build its model ends the run with an error.
    if (!StartMaster()) {
        SetRunStatus(m_strThreadError);
        AddDeveloperLog(m_strThreadError + "\n");
        return false;
    }
    if (nFlags & RunFlagOptimizeOnly) {
        // Only the points: no placement, the penalty end optimisation with relaxation on.
        StartRunClock(true);
        m_strOwnParameters =
            "m_bengine_zlava_enabled=1 m_boptimalizujpozlave=1 m_nEngine_Mrtvost=3 m_nEngine_OptimalizujBody=2";
        OptimizeByPenalty();
        return true;
    }

    CFastObList list;
    list.Append(objects);
    for (CKarta* pKarta : m_pRok->m_lstKarty) pKarta->m_strWork.clear();
    m_nRoomsGivenAfterSearch = 0;
    m_nRoomsLeftAfterSearch = 0;

    ShowFigure(m_nReportedUnplaced, 0);
    ShowFigure(m_nReportedViolated, 0);
    ShowFigures(m_aReportedByType, {});
    ShowFigure(m_nReportedPoints, std::int64_t{0});
    m_nStagnacia = 0;
    m_nBatchPasses = 0;
    m_nAllPassesTries = 0;
    m_nResultPass = 0;
    m_bBestShown = false;
    m_nSearchFlags = nFlags & ~RunFlagModeMask;
    m_nRunMode = nFlags & RunFlagModeMask;
    const int nMode = m_nRunMode;
    const bool bKeepPlacement = (nFlags & RunFlagKeepPlacement) != 0;
    const bool bNoPlacement = (nFlags & RunFlagNoPlacement) != 0;

    if (nMode == 11 || nMode == 12) {
        list.RemoveAll();
        const CObdobie* pAll = m_pRok->FindAllTyzdenEntry();
        const CObdobie* pAny = nullptr;
        if (const CFastObList* pWeeks = m_pRok->GetObdobieList(ObdobieWeeks))
            for (CObject* p : *pWeeks)
                if (static_cast<CObdobie*>(p)->m_nTyp == ObdobieAnyOne) {
                    pAny = static_cast<CObdobie*>(p);
                    break;
                }
        const CObdobie* pOne = m_pRok->FindTyzdenByIndex(nMode == 11 ? 0 : 1);
        for (CKarta* pKarta : m_pRok->m_lstKarty) {
            if (pKarta->IsLocked()) continue;
            if (RunCardInWeeks(pKarta, pAll, *m_pRok) || RunCardInWeeks(pKarta, pAny, *m_pRok) ||
                RunCardInWeeks(pKarta, pOne, *m_pRok))
                list.Add(pKarta);
        }
    }

    // Locks and priorities by the mode's policies.
    const std::array<int, 6> policies = RunModePolicies(nMode);
    for (CObject* p : m_lstParametre) {
        auto* pParameter = static_cast<CParameter*>(p);
        pParameter->m_aLock[ParameterLockRun] = 0;
        pParameter->m_dPriorita = 0.0;
        pParameter->m_dFaktor = 1.0;
        switch (RunPolicyOf(policies, pParameter)) {
        case 2: pParameter->m_aLock[ParameterLockRun] = 1; break;
        case 3:
            if (!RunHasAnyLock(pParameter)) pParameter->SetValue(-1);
            pParameter->m_aLock[ParameterLockRun] = 1;
            break;
        case 4:
            if (pParameter->GetValue() >= 0)
                pParameter->m_aLock[ParameterLockRun] = 1;
            else
                pParameter->m_aLock[ParameterLockDocument] = 0;
            break;
        case 6:
            if (!RunHasAnyLock(pParameter)) pParameter->SetValue(-1);
            break;
        case 7:
            if (!RunHasAnyLock(pParameter) && pParameter->GetValue() == 0) pParameter->SetValue(-1);
            break;
        default: break;
        }
        switch (pParameter->m_nTyp) {
        case ParameterTypeKartaPozicia: pParameter->m_dPriorita = m_nengine_ptypkartapoziciab; break;
        case ParameterTypeKartaUcebna: pParameter->m_dFaktor = 0.1; break;
        case ParameterTypeSeminarZiakPredmet:
            pParameter->m_dPriorita = m_nengine_ptypziakpredmetskupinab;
            pParameter->m_dFaktor = m_nengine_ptypziakpredmetskupinaf;
            break;
        case ParameterTypeTermSectionOverride:
        case ParameterTypeHodinaTerm: pParameter->m_dPriorita = 1.0; break;
        case ParameterTypePseudo: pParameter->m_dPriorita = 2.0; break;
        default: break;
        }
        if (bKeepPlacement && pParameter->GetValue() >= 0) pParameter->m_dPriorita += 0.1;
    }

    // The variables to place.
    CFastObList collected;
    CollectRunParameters(list, collected);
    CFastObList toPlace;
    const bool bRoomsOff = IsZlavaOff(ZlavaRoomAssignment);
    for (CObject* p : collected) {
        auto* pParameter = static_cast<CParameter*>(p);
        const int nPolicy = RunPolicyOf(policies, pParameter);
        if (nPolicy == 1 || nPolicy == 6) continue;
        if (bRoomsOff && pParameter->m_nTyp == ParameterTypeKartaUcebna) continue;
        // A room slot with no room to choose from stays empty, as the slots stay when room
        // assignment is off: its card is placed when its position is, and the run is judged by
        // the cards as a user sees them. As a unit it could never be placed, so every pass
        // failed for it and a batch ran its whole budget.
        if (RunIsRoomlessSlot(pParameter)) continue;
        toPlace.Add(pParameter);
    }
    // Only the variables of this run start again from their stored values: a run for one
    // class leaves the rest of the timetable as it is.
    if (!bKeepPlacement && !bNoPlacement) {
        SetPassStartValues(toPlace);
        RestoreStoredValuesOf(toPlace);
    }

    // Passes.
    bool bResult = false;
    bool bResetStatistics = true;
    std::unique_ptr<CAlgRiesenie> pBest;
    int nBestPass = 0;            // the pass pBest holds
    std::int64_t nBestTries = 0;  // its tries (each pass counts its own where passes restart the figures)
    const std::int64_t nRunStartUs = RunNowUs();
    m_nPassesStartUs = m_nBatchStartUs > 0 ? m_nBatchStartUs : nRunStartUs;
    const bool bNoStagnationLimit = m_nEngine_batchmode_maxStagnacia < 0;
    // The run's budgets, kept while the passes go on: each pass starts from them, and a pass
    // side by side runs inside another pass's run (perhaps widened), which must not take that
    // pass's widened budgets for the run's own.
    const bool bOuterRun = !m_bPassBasesKept;
    if (bOuterRun) {
        m_bPassBasesKept = true;
        m_nPassBaseT2 = m_nEngine_t2;
        m_nPassBaseMaxKick = m_nEngine_max_vykop;
    }
    int nCounter = 0;
    std::int64_t nBetweenFromUs = 0;
    const auto countBetween = [this, &nBetweenFromUs] {
        if (nBetweenFromUs > 0) m_RunPartsUs.nBetween += RunNowUs() - nBetweenFromUs;
        nBetweenFromUs = 0;
    };
    for (;;) {
        countBetween();
        m_nEngine_t2 = m_nPassBaseT2;
        m_nEngine_max_vykop = m_nPassBaseMaxKick;
        // Range values are drawn anew for each pass; a text without ranges is not parsed
        // again (each parse records what it used).
        const std::string strRanges = EngineTextRangeTokens(m_pHost->GetEngineParameters());
        if (!strRanges.empty()) ParseEngineParameters(strRanges, true, EngineTextUser);
        m_bPassWidened = false;
        StartRunClock(bResetStatistics);
        // Later passes of a batch start from another seed, mixed from the first and the pass
        // number: a batch of equal passes would find nothing new, a fixed seed stays
        // reproducible, and the passes of seeds S and S + 1 differ (adding the pass number
        // made pass k of seed S the pass k - 1 of seed S + 1).
        if (const int nPass = m_nBatchPasses + m_nPassOffset; nPass > 0)
            m_nSeed = static_cast<std::uint32_t>(
                MixRandom(static_cast<std::int32_t>(m_nSeed), kRunPassSeedSalt + static_cast<std::int32_t>(nPass)));
        SeedRandom(m_nSeed);
        if (m_nEngine_batchmode >= 1) WriteDeveloperFile("rndseed.txt", std::to_string(m_nSeed) + "\r\n");
        // With "carry" a later pass starts with what the passes before learnt of each unit (its
        // kick-out weight and the repair's take-off count), so the units they gave up start
        // early instead of from nothing.
        std::unordered_map<const CParameter*, SRunCarriedWeights> carried;
        if (m_nengine_carry > 0 && m_nBatchPasses > 0) {
            for (CObject* p : m_lstPriebezneProblemy) {
                const auto* pUnit = static_cast<const CPriebeznyProblem*>(p);
                carried[pUnit->m_pParameter] = {pUnit->m_dMultiplier, pUnit->m_fWeight, pUnit->m_nFewestKicked,
                                                pUnit->m_nNavratov};
            }
        }
        const std::int64_t nSetUpStartUs = RunNowUs();
        CreatePlacementUnits(*this, toPlace);
        m_nValueCompact = RunValueCompact();
        m_bValueHole = m_nengine_valuehole > 0 || (m_nengine_valuehole < 0 && BlockOrder());
        m_bCoverOrder = m_nengine_coverorder > 0 && HasCoverComponents();
        if (BlockOrder()) {
            if (m_nValueCompact == 0) m_nValueCompact = 3;
            if (m_nengine_hardfirst > 0)
                AddContentionToUnits();
            else
                AddContentionToUnits(m_nengine_blockhard, true);
        } else {
            AddContentionToUnits();
        }
        AddSizeToUnits(BigFirstWeight());
        if (!carried.empty()) {
            for (CObject* p : m_lstPriebezneProblemy) {
                auto* pUnit = static_cast<CPriebeznyProblem*>(p);
                const auto it = carried.find(pUnit->m_pParameter);
                if (it == carried.end()) continue;
                pUnit->m_dMultiplier = it->second.dMultiplier;
                pUnit->m_fWeight = it->second.fWeight;
                pUnit->m_nFewestKicked = it->second.nFewestKicked;
                pUnit->m_nNavratov = it->second.nNavratov;
            }
        }
        const std::int64_t nCapBefore = m_nPassTriesCap;
        if (bOuterRun && m_nEngine_batchmode == 1 && PassCap() > 0)
            m_nPassTriesCap = RestartPassCap(PassCap(), m_nBatchPasses + m_nPassOffset);
        // "giveupcut=2" cuts every pass at its first unit given up, also where one worker runs the
        // passes (for measuring how often a loop ends clean).
        const bool bCutBefore = m_bPassCutAtGiveUp;
        if (bOuterRun && m_nEngine_batchmode == 1 && m_nengine_giveupcut == 2 &&
            (m_nengine_stop_time < 0 || (RunNowUs() - m_nPassesStartUs) * 100 <
                                            static_cast<std::int64_t>(m_nengine_stop_time) * 1000000 * m_nengine_giveupcutuntil))
            m_bPassCutAtGiveUp = true;
        const std::int64_t nTriesBeforePass = static_cast<std::int64_t>(m_nTries);
        m_RunPartsUs.nSetUp += RunNowUs() - nSetUpStartUs;
        bResult = RunMainLoop();
        m_nAllPassesTries += static_cast<std::int64_t>(m_nTries) - nTriesBeforePass;
        m_bPassCutAtGiveUp = bCutBefore;
        m_nPassTriesCap = nCapBefore;
        StopRunClock();
        const std::int64_t nPassEndUs = RunNowUs();
        ReportProgress(true);
        const std::int64_t nBetweenStartUs = RunNowUs();
        m_RunPartsUs.nEndCounts += nBetweenStartUs - nPassEndUs;
        // The bookkeeping between this pass and the next (or the run's end) is counted when the
        // next pass starts or the passes end.
        nBetweenFromUs = nBetweenStartUs;
        ++m_nBatchPasses;

        if (m_nEngine_batchmode < 1 || m_bAbort || m_bFinish || bKeepPlacement || bNoPlacement) break;
        // A batch that nothing else ends stops at the time limit or after its pass budget.
        const bool bOverTime = m_nengine_stop_time >= 0 &&
                               RunNowUs() - nRunStartUs > static_cast<std::int64_t>(m_nengine_stop_time) * 1000000;
        const int nMaxPasses = m_nEngine_batchmode_maxStagnacia > 0 ? m_nEngine_batchmode_maxStagnacia : kRunBatchPassCap;
        if (m_nEngine_batchmode == 1) {
            // The result is the pass that ran to its end with the fewest units left (the later
            // of equal ones): a pass cut off by the time limit stopped halfway and is never
            // the result when a pass before it ended; nor is a later pass that left more.
            if (bResult) {
                pBest.reset();
                break;
            }
            if (m_bStoppedByLimit && bOverTime) break;
            if (bOverTime || m_nBatchPasses >= nMaxPasses) {
                if (!pBest || m_nUnplaced <= pBest->m_nUnplaced) pBest.reset();
                break;
            }
            if (!pBest) {
                pBest = std::make_unique<CAlgRiesenie>(this);
                nBestPass = m_nBatchPasses - 1;
                nBestTries = m_nTries;
            } else if (m_nUnplaced <= pBest->m_nUnplaced) {
                pBest->Capture();
                nBestPass = m_nBatchPasses - 1;
                nBestTries = m_nTries;
            }
            ++nCounter;
            SetRunStatus("Count: " + std::to_string(nCounter));
            RestoreStoredValuesOf(toPlace);
            bResetStatistics = true;
            continue;
        }
        if (m_nEngine_batchmode == 2 || m_nEngine_batchmode == 3) {
            ++nCounter;
            if (!pBest) {
                pBest = std::make_unique<CAlgRiesenie>(this);
                nBestPass = m_nBatchPasses - 1;
                nBestTries = m_nTries;
                m_nStagnacia = 0;
            } else if (pBest->IsCurrentBetter()) {
                pBest->Capture();
                nBestPass = m_nBatchPasses - 1;
                nBestTries = m_nTries;
                m_nStagnacia = 0;
            } else {
                ++m_nStagnacia;
            }
            ShowFigure(m_nReportedUnplaced, pBest->m_nUnplaced);
            ShowFigure(m_nReportedViolated, pBest->m_nViolated);
            ShowFigures(m_aReportedByType, pBest->m_aViolatedByType);
            ShowFigure(m_nReportedPoints, pBest->m_nPoints);
            m_bBestShown = true;
            if ((!bNoStagnationLimit && m_nEngine_batchmode_maxStagnacia <= m_nStagnacia) ||
                (pBest->m_nUnplaced == 0 && pBest->m_nViolated == 0))
                break;
            if (bNoStagnationLimit && (bOverTime || (m_pHost->IsBatchMode() && m_nBatchPasses >= kRunBatchPassCap)))
                break;
            if (m_nEngine_batchmode == 3)
                m_nEngine_stop_pp = pBest->m_nUnplaced;
            else
                m_pReference = pBest.get();
            if (m_pHost->IsDeveloperMode())
                SetRunStatus("Count: " + std::to_string(nCounter) + "  stagnacia=" + std::to_string(m_nStagnacia) +
                             "  Best: pp=" + std::to_string(pBest->m_nUnplaced) +
                             " zl=" + std::to_string(pBest->m_nViolated));
            RestoreStoredValuesOf(toPlace);
            bResetStatistics = false;
            continue;
        }
        if (m_nEngine_batchmode == 4) {
            if (!pBest) {
                pBest = std::make_unique<CAlgRiesenie>(this);
                nBestPass = m_nBatchPasses - 1;
                nBestTries = m_nTries;
                m_nStagnacia = 1;
            } else {
                if (pBest->IsCurrentBetter()) {
                    pBest->Capture();
                    nBestPass = m_nBatchPasses - 1;
                    nBestTries = m_nTries;
                }
                ++m_nStagnacia;
            }
            m_bBestShown = true;
            m_pHost->AddActivityLine("Gener " + std::to_string(m_nStagnacia));
            RestoreStoredValuesOf(toPlace);
            bResetStatistics = true;
            if (m_nStagnacia < m_nEngine_batchmode_maxStagnacia) continue;
        }
        break;
    }
    countBetween();

    m_nPassesStartUs = 0;
    if (bOuterRun) {
        m_nEngine_t2 = m_nPassBaseT2;
        m_nEngine_max_vykop = m_nPassBaseMaxKick;
        m_bPassBasesKept = false;
    }
    m_nResultPass = std::max(m_nBatchPasses - 1, 0);
    if (pBest) {
        m_nResultPass = nBestPass;
        // The figures name the pass written back: where each pass counts its own tries, the
        // tries are that pass's, not the last pass's.
        if (bResetStatistics) ShowFigure(m_nTries, nBestTries);
        const std::int64_t nRestoreStartUs = RunNowUs();
        pBest->Restore();
        // The units' state of the last pass gives way to the restored values.
        RequireAssignedNow();
        for (CObject* p : m_lstPriebezneProblemy) {
            auto* pUnit = static_cast<CPriebeznyProblem*>(p);
            pUnit->m_bMrtvy = pUnit->m_pParameter->GetValue() < 0 ? 1 : 0;
        }
        ApplySolution();
        m_RunPartsUs.nWriteBack += RunNowUs() - nRestoreStartUs;
        m_pReference = nullptr;
        pBest.reset();
        bResult = m_nUnplaced == 0 && !m_bAbort;
    }
    // The placed cards of the kept result get the rooms a pass cut short had not reached yet
    // (the passes side by side do it once, for the result they keep).
    if (!bNoPlacement && !m_bRoomsAfterSearchHeld) GiveRoomsAfterSearch();
    // The report is made only where it is written (it walks the whole model).
    if (m_nEngine_batchmode >= 1 && m_bDeveloperFiles) WriteDeveloperFile("gener2.txt", GetDeveloperReport() + "\r\n");
    if (nMode == 5) {
        for (CObject* p : m_lstParametre) {
            auto* pParameter = static_cast<CParameter*>(p);
            if (pParameter->m_nTyp != ParameterTypeSeminarZiakPredmet) continue;
            pParameter->m_aLock[ParameterLockRun] = 0;
            if (!pParameter->IsLocked()) pParameter->SetValue(-1);
        }
        ApplySolution();
    }
    return bResult;
}

bool CAlgoritmus::RunForObject(CObject* pObject, CFastObList& out) {
    out.RemoveAll();
    // No object stands for the whole year: an empty list would place nothing and still
    // take every free card off the timetable.
    CFastObList list;
    list.Add(pObject ? pObject : m_pRok);
    const bool bResult = Run(list, 0);
    if (!bResult) {
        for (CObject* p : m_lstSearchOrder) {
            auto* pUnit = static_cast<CPriebeznyProblem*>(p);
            if (!RunIsUnitUnplaced(pUnit)) continue;
            if (CObject* pDocument = pUnit->m_pParameter->GetObject()) out.AddUnique(pDocument);
        }
    }
    return bResult;
}

bool CAlgoritmus::RunAll() {
    CFastObList out;
    return RunForObject(nullptr, out);
}

void CAlgoritmus::SetRunStatus(const std::string& strText) { m_strRunStatus = strText; }

std::string CAlgoritmus::FormatResultLines() {
    std::string text;
    if (m_nUnplaced > 0) {
        text += TranslateText("#1746") + ": " + std::to_string(m_nUnplaced) + "\r\n";
        int nLines = 0;
        for (CObject* p : m_lstSearchOrder) {
            auto* pUnit = static_cast<CPriebeznyProblem*>(p);
            if (!RunIsUnitUnplaced(pUnit)) continue;
            if (nLines == kRunReportLines) {
                text += "...\r\n";
                break;
            }
            text += GetObjectCaption(pUnit->m_pParameter->GetObject(), 2) + "\r\n";
            ++nLines;
        }
    }
    // The rules the run broke, then the wishes it could not keep (each in a list of its own:
    // a wish is not an error). The wishes are listed whether or not a rule is broken. A soft
    // heuristic of the generator's own is neither: it only guided the search.
    CFastObList items;
    CollectErrors(items, 4, 0);
    std::vector<const CChybaItem*> rules;
    std::vector<const CChybaItem*> wishes;
    for (CObject* p : items) {
        const auto* pItem = static_cast<const CChybaItem*>(p);
        if (pItem->IsBrokenWish())
            wishes.push_back(pItem);
        else if (!pItem->IsSoftBreak())
            rules.push_back(pItem);
    }
    const auto appendList = [this, &text](const std::string& strHeading, const std::vector<const CChybaItem*>& list) {
        if (!text.empty()) text += "\r\n";
        text += TranslateText(strHeading) + ":\r\n";
        int nLines = 0;
        for (const CChybaItem* pItem : list) {
            if (nLines == kRunReportLines) {
                text += "...\r\n";
                break;
            }
            const std::string strWhere = GetObjectCaption(pItem->m_pKde, 2);
            text += (strWhere.empty() ? std::string() : strWhere + " ") + pItem->m_Text + "\r\n";
            ++nLines;
        }
    };
    if (m_nViolated > 0 && !rules.empty()) appendList("#3226", rules);
    if (!wishes.empty()) appendList("#6381", wishes);
    items.DeleteAll();
    return text;
}

int CAlgoritmus::ReportResult(const std::string& strTitle, int nType) {
    ReportProgress(true);
    const std::string strText = strTitle + "\r\n\r\n" + FormatResultLines();
    return m_pHost->ShowMessage(strText, static_cast<unsigned>(nType));
}

int CAlgoritmus::PassCap() {
    if (m_nengine_passcap >= 0) return m_nengine_passcap;
    // Where the groups taught apart order the cards (Pireus), a pass either completes within
    // 0.7-3.7 M tries or runs into a wall at about 5 M, where its units reach their kick-out
    // total together, and its repair then leaves one to three cards: cut at 4 M, the next pass
    // starts some 25 s of processor time sooner (bench RESULTS.md, branch s23-pireus).
    if (m_nengine_hardfirst < 0 && HardFirstWeight() > 0) return kPassCapByRule;
    return 0;
}

std::int64_t CAlgoritmus::RestartPassCap(int nBase, int nPass) {
    // The term i (from 1) of the sequence: 2^(k-1) when i = 2^k - 1, else the term i - 2^(k-1) + 1
    // for the k with 2^(k-1) <= i < 2^k - 1.
    std::int64_t i = static_cast<std::int64_t>(std::max(nPass, 0)) + 1;
    for (;;) {
        int k = 1;
        while ((std::int64_t{1} << k) - 1 < i) ++k;
        if ((std::int64_t{1} << k) - 1 == i) return static_cast<std::int64_t>(nBase) << (k - 1);
        i -= (std::int64_t{1} << (k - 1)) - 1;
    }
}
