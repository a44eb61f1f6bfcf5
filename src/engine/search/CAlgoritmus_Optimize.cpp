// CAlgoritmus: the end optimisation of points (lowering the points with kick-out searches
// once the units are placed) and the generator-wide steps that prepare the variables and
// checks for it: requirements, stored values, refreshing and relaxing the tolerances.

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/expressions/CCheck.h"
#include "engine/expressions/CSInteger.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CParameter.h"
#include "engine/search/CAlgRiesenie.h"
#include "engine/search/CBacktrack.h"
#include "engine/search/CMCMaster.h"

namespace {

/// The present violation count of a check (its penalty's value); 0 without one.
int OptimizeViolationCount(const CCheck& check) {
    // A penalty node that is there but not bound counts as 0 as well, so callers need no test of
    // their own before they read it.
    return check.m_pPenalty && check.m_pPenalty->IsBound() ? check.m_pPenalty->GetClassValue(0) : 0;
}

/// Sets every entry of the search's solution on its variable: an entry with a value first
/// unassigns the variable, so the network sees a removal and then the placement.
void OptimizeApplySolution(const CFastObList& solution) {
    for (CObject* p : solution) {
        auto* pEntry = static_cast<CHodnotaParametra*>(p);
        if (pEntry->m_nValue >= 0) pEntry->m_pParameter->SetValue(-1);
        // For a negative entry this is the one call made, and it takes the value off.
        pEntry->m_pParameter->SetValue(pEntry->m_nValue);
    }
}

/// A record of the whole check: its violation count must fall below nLimit + 1.
CKolizia2* OptimizeCountRecord(CCheck& check, int nLimit) {
    // The caller owns the record, and the check must have a penalty node, because it is
    // dereferenced here without a test. The value cell is a raw pointer into the penalty's values,
    // so the record must not outlive them.
    CKolizia2* pRecord = AllocKolizia();
    pRecord->m_pCheck = nullptr;
    pRecord->m_nPosition = 0;
    pRecord->m_nThreshold = nLimit;
    pRecord->m_nFlags = 0;
    pRecord->m_pNode = check.m_pPenalty;
    pRecord->m_pValueCell = &check.m_pPenalty->m_pValues[0];
    return pRecord;
}

}  // namespace

// Runs one search that must bring the check's count below nViolations and puts the result on the
// variables only if the points fall too. With 5 violations the record's threshold is 4, so the
// search has to reach 4 or fewer.
bool CAlgoritmus::OptimizeRunBest(CCheck& check, int nViolations) {
    // Read before the search starts, so that its best points are measured against the state it set
    // out from.
    const std::int64_t nBefore = m_nBody;
    CBacktrack& search = *m_pBacktrack;
    search.Reset();
    m_nBacktrackMode = 3;
    search.m_bCountTries = 1;
    CKolizia2* pRecord = OptimizeCountRecord(check, nViolations - 1);
    search.m_lstKolizie.Add(pRecord);
    const bool bRun = search.Run(m_bFinish ? m_nEngine_t0 : m_nEngine_t2);
    // Equal points are no gain, and a negative best is not taken as a result. The strict
    // comparison matters to OptimizeByWeight, which repeats the search for as long as this returns
    // true.
    const bool bBetter = bRun && search.m_nBestPoints >= 0 && search.m_nBestPoints < nBefore;
    if (bBetter) OptimizeApplySolution(search.m_lstSolution);
    // The search's list lets go of the record before it is deleted; the other order would leave a
    // dangling pointer in the list.
    search.ClearCollisions();
    delete pRecord;
    return bBetter;
}

// Values 2 and 3 share one method, and a value outside 0 to 3 leaves the points as they are.
void CAlgoritmus::OptimizePoints() {
    switch (m_nEngine_OptimalizujBody) {
    case 0: OptimizeByTightening(); break;
    case 1: OptimizeByPenalty(); break;
    case 2:
    case 3: OptimizeByWeight(); break;
    default: break;
    }
}

// Unlike RequireAssignedNow, this requires a parameter whether or not it has a value.
void CAlgoritmus::RequireAll() {
    for (CObject* p : m_lstParametre) static_cast<CParameter*>(p)->GetCheckNode()->SetRequired(true);
}

void CAlgoritmus::RequireAssignedNow() {
    for (CObject* p : m_lstParametre) {
        auto* pParameter = static_cast<CParameter*>(p);
        // A value below 0 means unassigned, so a search started after this is not asked to place
        // what is still out.
        pParameter->GetCheckNode()->SetRequired(pParameter->GetValue() >= 0);
    }
    if (m_pMCMaster) m_pMCMaster->RequireAssignedNow();
}

void CAlgoritmus::RestoreStoredValues() { RestoreStoredValuesOf(m_lstParametre); }

void CAlgoritmus::RestoreStoredValuesOf(const CFastObList& parameters) {
    for (CObject* p : parameters) {
        auto* pParameter = static_cast<CParameter*>(p);
        // A locked parameter keeps its present value even where the stored one differs. Equal
        // values are skipped to spare the network a pointless change.
        if (pParameter->IsLocked() || pParameter->GetValue() == pParameter->m_nStoredValue) continue;
        pParameter->SetValue(pParameter->m_nStoredValue);
    }
}

// Sets one tolerance on all classes of a check: the last entry of its relax table, or 0 when
// thresholds are skipped or the check has no table. A last entry of 3 gives every class 3 and
// marks the check relaxed; a later call with bSkipThresholds puts the classes back to 0 and clears
// the mark.
void CAlgoritmus::RefreshChecks(bool bSkipThresholds) {
    for (CObject* p : m_lstChecks) {
        auto* pCheck = static_cast<CCheck*>(p);
        int v = 0;
        if (!bSkipThresholds && pCheck->m_pRelaxTable) v = pCheck->m_pRelaxTable[CCheck::kRelaxTableSize - 1];
        if (v > 0) {
            // The tolerance node is made on demand, and a check that cannot get one is left as it
            // is.
            if (!pCheck->EnsureToleranceNode()) continue;
        } else if (!pCheck->m_bRelaxed) {
            // With a tolerance of 0 and no relaxed mark there is nothing to undo.
            continue;
        }
        CSInteger* pTolerance = pCheck->m_pTolerance.get();
        if (!pTolerance) continue;
        const int nClasses = pTolerance->GetClassCount();
        // Tolerances are held per class of positions, so setting the first position of a class is
        // enough.
        for (int c = 0; c < nClasses; ++c) pCheck->SetTolerance(pTolerance->GetFirstPosition(c), v);
        pCheck->SetRelaxed(v > 0);
    }
}

// Callers that tighten afterwards pass a list and must delete the records in it; the others pass
// null.
void CAlgoritmus::RelaxChecks(CFastObList* pRecords) {
    for (CObject* p : m_lstChecks) static_cast<CCheck*>(p)->AbsorbViolations(pRecords);
}

// Lowers the tolerances behind the records one unit at a time, with a search after each step to
// repair what the step breaks. The levels run from the last relax table entry to the first, so all
// records come down to one level's floor before any goes on to the next. The records stay the
// caller's; the work lists only copy pointers.
void CAlgoritmus::TightenAllowances(const CFastObList& records, int nTries, bool bCounting, bool bKeepLevel) {
    if (!bKeepLevel) m_nRelaxLevel = 0;
    std::vector<CKolizia2*> work;
    for (CObject* p : records) work.push_back(static_cast<CKolizia2*>(p));
    for (int nLevel = CCheck::kRelaxTableSize - 1; nLevel >= 0; --nLevel) {
        if (bCounting) {
            ShowFigure(m_nProgressTotal, static_cast<int>(work.size()));
            ShowFigure(m_nProgressDone, 0);
        }
        if (m_bAbort || m_bFinish) break;
        std::vector<CKolizia2*> kept;
        for (CKolizia2* pRecord : work) {
            if (bCounting) ShowFigure(m_nProgressDone, m_nProgressDone + 1);
            CCheck* pCheck = pRecord->m_pCheck;
            if (!pCheck || !pCheck->m_pBody) continue;
            const int p = pRecord->m_nPosition;
            // A record no longer violated is dropped.
            if (pCheck->m_pBody->GetValue(p) <= pRecord->m_nThreshold) continue;
            if (m_bAbort || m_bFinish) break;
            int cur = pCheck->GetTolerance(p);
            // The tolerance at which the record's own threshold is reached, below which it is
            // never pushed: threshold 3 with 2 allowed gives 1.
            const int f = pRecord->m_nThreshold - pCheck->m_nAllowed;
            const int nFloor = pCheck->m_pRelaxTable ? pCheck->m_pRelaxTable[static_cast<std::size_t>(nLevel)] : 0;
            // With a tolerance of 5, f at 1 and a level floor of 3, the steps go to 4 and 3 and
            // stop; a later level with a lower floor takes the record on towards 1.
            const int target = std::max(f, nFloor);
            bool bDropped = false;
            while (target < cur) {
                // Lowered before the allowed value is read, so that the new record carries the
                // tighter limit.
                pCheck->SetTolerance(p, cur - 1);
                CFastObList raised;
                const int nAllowedNow = pCheck->GetAllowedAt(p);
                if (pCheck->m_pBody->GetValue(p) > nAllowedNow) {
                    CKolizia2* pRaised = AllocKolizia();
                    pRaised->m_pCheck = pCheck;
                    pRaised->m_nPosition = p;
                    pRaised->m_nThreshold = nAllowedNow;
                    pRaised->m_nFlags = 0;
                    pRaised->m_pNode = pCheck->m_pBody;
                    pRaised->m_pValueCell =
                        &pCheck->m_pBody->m_pValues[static_cast<std::size_t>(pCheck->m_pBody->GetClassOf(p))];
                    raised.Add(pRaised);
                }
                m_pBacktrack->m_bCountTries = bCounting ? 1 : 0;
                // The list is empty when the value already fits the lowered tolerance; the search
                // is called all the same.
                const bool bSolved = m_pBacktrack->Solve(nTries, raised, 0);
                raised.DeleteAll();
                if (!bSolved) {
                    // The last tolerance that could be solved comes back, and the record leaves
                    // the work for all later levels, since a lower floor would only ask for more.
                    pCheck->SetTolerance(p, cur);
                    bDropped = true;
                    break;
                }
                --cur;
                if (target >= cur) break;
            }
            if (bDropped) continue;
            // Goes on to the next level only while there is still room above f.
            if (target >= cur && f < cur) kept.push_back(pRecord);
        }
        work.swap(kept);
        if (bCounting) ReportProgress(false);
    }
}

void CAlgoritmus::OptimizeByTightening() {
    // A pass without placement starts from a timetable the user already has: its searches are
    // held to the rules that timetable keeps (relaxation level 0, no allowance beyond the
    // violations it already has), so a step may lower a violation but never break a rule kept.
    m_nRelaxLevel = 0;
    // Has to come before the violations are absorbed, so that units without a value are not
    // required in the searches.
    RequireAssignedNow();
    // Clears earlier relaxations first, so that the allowances start from 0 and not from a
    // previous pass's tolerances.
    RefreshChecks(true);
    CFastObList records;
    RelaxChecks(&records);
    if (m_pMCMaster) m_pMCMaster->SyncValues();
    TightenAllowances(records, m_nEngine_t2, true, false);
    m_nRelaxLevel = 0;
    records.DeleteAll();
}

std::int64_t CAlgoritmus::CheckedPointsNow() {
    // As the timetable check counts them: relaxation level 0, the checks' own allowances, and a
    // student's course request without a section taken as the check takes it (the option of no
    // section, value 0). The requests go back to no value afterwards, so counting moves nothing.
    const int nRelaxLevel = m_nRelaxLevel;
    m_nRelaxLevel = 0;
    std::vector<CParameter*> opened;
    for (CObject* p : m_lstParametre) {
        auto* pParameter = static_cast<CParameter*>(p);
        if (pParameter->m_nTyp != ParameterTypeSeminarZiakPredmet || pParameter->GetValue() >= 0) continue;
        pParameter->SetValue(0);
        opened.push_back(pParameter);
    }
    // Comes after the requests got their value 0, so that they count as assigned. The marks and
    // tolerances set here stay after the call, and OptimizeByTightening sets both again for
    // itself.
    RequireAssignedNow();
    RefreshChecks(false);
    const std::int64_t nPoints = PointsPerWeek();
    if (!opened.empty()) {
        // Required marks follow the values, so both steps are repeated once the requests are open
        // again.
        for (CParameter* pParameter : opened) pParameter->SetValue(-1);
        RequireAssignedNow();
        RefreshChecks(false);
    }
    m_nRelaxLevel = nRelaxLevel;
    return nPoints;
}

void CAlgoritmus::ImprovePlacedTimetable() {
    const std::int64_t nBefore = CheckedPointsNow();
    m_nImprovedFrom = nBefore;
    // Stays at the starting points when the pass is taken back.
    m_nImprovedTo = nBefore;
    CAlgRiesenie before(this);
    // Tightening runs whatever the option says; options 1 to 3 add their own method after it.
    OptimizeByTightening();
    if (m_nEngine_OptimalizujBody == 1)
        OptimizeByPenalty();
    else if (m_nEngine_OptimalizujBody == 2 || m_nEngine_OptimalizujBody == 3)
        OptimizeByWeight();
    const std::int64_t nAfter = CheckedPointsNow();
    AddDeveloperLog("improve: points " + std::to_string(nBefore) + " -> " + std::to_string(nAfter) + "\n");
    // An equal count is kept: 120 to 120 stays, 120 to 121 goes back.
    if (nAfter <= nBefore) {
        m_nImprovedTo = nAfter;
        return;
    }
    // Worse by the check's count: the timetable goes back to where the pass found it.
    before.Restore();
    if (m_pMCMaster) m_pMCMaster->SyncValues();
    AddDeveloperLog("improve: taken back, points " + std::to_string(CheckedPointsNow()) + "\n");
}

void CAlgoritmus::OptimizeByPenalty() {
    m_nRelaxLevel = 0;
    RequireAssignedNow();
    RefreshChecks(false);
    RelaxChecks(nullptr);
    std::vector<CCheck*> checks;
    for (CObject* p : m_lstChecks) {
        auto* pCheck = static_cast<CCheck*>(p);
        // The product is taken in 64 bits, so a large count times a large weight cannot overflow
        // an int.
        if (pCheck->m_pPenalty && static_cast<std::int64_t>(OptimizeViolationCount(*pCheck)) * pCheck->m_nWeight > 0)
            checks.push_back(pCheck);
    }
    // The costliest check goes first: 3 violations of weight 10 (30) come before 5 of weight 4
    // (20). Ties keep the order of the check list.
    std::stable_sort(checks.begin(), checks.end(), [](const CCheck* a, const CCheck* b) {
        return static_cast<std::int64_t>(OptimizeViolationCount(*a)) * a->m_nWeight >
               static_cast<std::int64_t>(OptimizeViolationCount(*b)) * b->m_nWeight;
    });
    ShowFigure(m_nProgressTotal, static_cast<int>(checks.size()));
    ShowFigure(m_nProgressDone, 0);
    for (CCheck* pCheck : checks) {
        ShowFigure(m_nProgressDone, m_nProgressDone + 1);
        if (m_bAbort) break;
        // Counted again, because a search for an earlier check may have changed this one. Each
        // check gets one search here, while OptimizeByWeight repeats it until nothing is gained.
        const int v = OptimizeViolationCount(*pCheck);
        if (v <= 0) continue;
        OptimizeRunBest(*pCheck, v);
        ReportProgress(false);
    }
    ApplySolution();
}

// Works through the checks by falling weight, one group of equal weights at a time, with a limit
// on each check's whole count. Lighter checks have slack while heavier ones are improved, and lose
// it when their own group's turn comes.
void CAlgoritmus::OptimizeByWeight() {
    AddDeveloperLog("Ries3_OptimalizujBody2\n");
    AddDeveloperLog("Povodne body=" + std::to_string(m_nBody) + "\n");
    m_nRelaxLevel = 0;
    RequireAssignedNow();
    RefreshChecks(false);
    std::vector<CCheck*> collected;
    for (CObject* p : m_lstChecks) {
        auto* pCheck = static_cast<CCheck*>(p);
        // Such a check has no points to win, so its present violations are absorbed and it takes
        // no part in the groups.
        if (pCheck->m_nWeight <= 0 || !pCheck->m_pPenalty) {
            pCheck->AbsorbViolations(nullptr);
            continue;
        }
        // A check with 7 violations may rise to 107 until its group is reached.
        pCheck->SetCollisionLimit(OptimizeViolationCount(*pCheck) + 100);
        collected.push_back(pCheck);
    }
    std::stable_sort(collected.begin(), collected.end(),
                     [](const CCheck* a, const CCheck* b) { return a->m_nWeight > b->m_nWeight; });
    ShowFigure(m_nProgressTotal, static_cast<int>(collected.size()));
    ShowFigure(m_nProgressDone, 0);
    for (std::size_t nGroup = 0; nGroup < collected.size();) {
        std::size_t nEnd = nGroup;
        while (nEnd < collected.size() && collected[nEnd]->m_nWeight == collected[nGroup]->m_nWeight) ++nEnd;
        // The whole group is pinned to its present counts before its first search, so that a gain
        // on one check is not paid for by another of the same weight.
        for (std::size_t i = nGroup; i < nEnd; ++i) collected[i]->SetCollisionLimit(OptimizeViolationCount(*collected[i]));
        for (std::size_t i = nGroup; i < nEnd; ++i) {
            CCheck* pCheck = collected[i];
            ShowFigure(m_nProgressDone, m_nProgressDone + 1);
            for (int v = OptimizeViolationCount(*pCheck); v > 0; v = OptimizeViolationCount(*pCheck)) {
                const std::int64_t nBefore = m_nBody;
                if (!OptimizeRunBest(*pCheck, v)) break;
                // The limit follows the count down, so later searches, those for lighter groups
                // included, have to keep the gain.
                pCheck->SetCollisionLimit(OptimizeViolationCount(*pCheck));
                if (m_nBody != nBefore) {
                    // The longest text is 9 characters, a 20-character number and a line end, 31
                    // bytes with the terminator.
                    char buffer[64];
                    std::snprintf(buffer, sizeof buffer, "New body=%" PRId64 "\n", m_nBody);
                    AddDeveloperLog(buffer);
                }
                ReportProgress(false);
            }
        }
        nGroup = nEnd;
    }
    for (CCheck* pCheck : collected) {
        // Back to per-position collisions, in this generator only.
        CCheckSlaveMaster* pMaster = m_pSlaveMaster;
        m_pSlaveMaster = nullptr;
        pCheck->SetCollisionLimit(-1);
        m_pSlaveMaster = pMaster;
    }
    // Runs after the whole-count limits are gone, so that the violations still there are absorbed
    // per position.
    RelaxChecks(nullptr);
    ReportProgress(false);
    AddDeveloperLog("Vysledne body=" + std::to_string(m_nBody) + "\n");
    ApplySolution();
}

bool CAlgoritmus::WriteDeveloperFile(const std::string& strName, const std::string& strText) {
    if (!m_bDeveloperFiles) return false;
    // A bare file name only: the file goes into the current folder and nowhere else.
    const std::filesystem::path name(strName);
    // A name such as "a.txt" passes, while "logs/a.txt" is refused for its parent path.
    if (strName.empty() || name.has_parent_path() || name.is_absolute() || strName == "." || strName == "..")
        return false;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (error) return false;
    // Repeated calls add to the file, and binary mode leaves line ends as they were given.
    std::ofstream file(folder / name, std::ios::binary | std::ios::app);
    if (!file) return false;
    file << strText;
    return static_cast<bool>(file);
}

void CAlgoritmus::AddDeveloperLog(const std::string& strText) {
    constexpr std::size_t kKeep = 64 * 1024;
    m_strDeveloperLog += strText;
    // Drops the oldest text: at 65600 characters the first 64 go and 65536 stay, so the kept log
    // may begin in the middle of a line.
    if (m_strDeveloperLog.size() > kKeep) m_strDeveloperLog.erase(0, m_strDeveloperLog.size() - kKeep);
}
