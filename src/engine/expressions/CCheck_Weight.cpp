// CCheck: weight and penalty, the relaxation table, tolerance, collisions and satisfaction.

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/Importance.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSInteger.h"
#include "engine/expressions/CSIntegerFilter.h"
#include "engine/expressions/CSIntegerSum.h"

namespace {

// Reads class 0 alone, which is enough because ApplyWeight sums the penalty up to the year level.
// A missing or unbound penalty counts as 0, so the callers can multiply the result without testing
// first.
std::int64_t PenaltyValue(const CSInteger* pPenalty) {
    return pPenalty && pPenalty->IsBound() ? pPenalty->GetClassValue(0) : 0;
}

}  // namespace

// --- weight and penalty --------------------------------------------------------------

std::int64_t CCheck::GetImportanceWeight(int nImportance) {
    switch (nImportance) {
    case ImportanceLow: return 10;
    case ImportanceNormal: return 100;
    case ImportanceHigh: return 1000;
    case ImportanceStrict: return 10000;
    case ImportanceOptimize: return 1;
    // A switched-off rule must not weigh at all (not the heaviest of all).
    case ImportanceDisabled: return 0;
    // An importance outside the listed values weighs more than a strict one.
    default: return 1000000;
    }
}

// A body with one value per year or per term is scaled up by the weeks and terms that value
// covers. With normal importance, 2 terms and 2 weeks, a year-level body weighs 100 * 4 = 400, a
// term-level one 100 * 2 = 200, and finer levels stay at 100. The body's pool supplies the counts,
// then the generator, else 1.
std::int64_t CCheck::ComputeWeight(int nImportance) const {
    std::int64_t nWeight = GetImportanceWeight(nImportance);
    if (!m_pBody) return nWeight;
    const CSIEkvivalenciaPool* pPool = m_pBody->GetPool();
    const std::int64_t nTerms = pPool ? pPool->GetDim(STypT) : (m_pAlgoritmus ? m_pAlgoritmus->GetTermCount() : 1);
    const std::int64_t nWeeks = pPool ? pPool->GetDim(STypW) : (m_pAlgoritmus ? m_pAlgoritmus->GetWeekCount() : 1);
    if (m_pBody->GetSTyp() == STypY) nWeight *= nTerms * nWeeks;
    else if (m_pBody->GetSTyp() == STypT) nWeight *= nWeeks;
    return nWeight;
}

// Keeps the generator's total equal to penalty times weight while the weight changes. If the
// penalty exists, the total moves by the difference: a penalty of 3 going from weight 100 to 1000
// adds 3 * 900 = 2700. Otherwise the first non-zero weight builds the penalty nodes.
void CCheck::ApplyWeight(std::int64_t nWeight) {
    if (nWeight == m_nWeight) return;
    if (m_pPenalty) {
        if (m_pAlgoritmus) m_pAlgoritmus->m_nBody += PenaltyValue(m_pPenalty) * (nWeight - m_nWeight);
        m_nWeight = nWeight;
        return;
    }
    if (nWeight == 0 || !m_pBody) return;
    // The weight has to be in place before the listener is attached below, since attaching it
    // already brings points into the total.
    m_nWeight = nWeight;
    CFastObList* pNodes = m_pPodmienka ? &m_pPodmienka->m_lstNodes : nullptr;
    CSInteger* pExcess = NewThreshold(m_pBody, nullptr, m_nAllowed);
    // Summing the excess up to the year level leaves a single value for the whole check, the one
    // PenaltyValue reads.
    CSInteger* pPenalty = CreateLevelSumNode(pExcess, STypY, pNodes);
    auto* pBodyAlg = new CSOCheckBodyAlg(this);
    if (pNodes) pNodes->Add(pBodyAlg);
    m_pPenalty = pPenalty;
    // The replay of the penalty's value brings its points into the total.
    pPenalty->AddListener(SIListenerInt, pBodyAlg);
}

void CCheck::DropPenalty() {
    if (!m_pPenalty) return;
    // The points leave the total while the penalty and its weight are still known; both are
    // cleared at the end.
    if (m_pAlgoritmus) m_pAlgoritmus->m_nBody -= PenaltyValue(m_pPenalty) * m_nWeight;
    // The listeners are copied first because RemoveListener changes the list that would otherwise
    // be walked.
    CFastObList listeners;
    for (CObject* p : m_pPenalty->m_IntListeners) listeners.Add(p);
    for (CObject* p : listeners) {
        auto* pBodyAlg = DynamicDowncast<CSOCheckBodyAlg>(p);
        // Other listeners of the node stay attached; only the one that reports to this check is
        // taken off.
        if (pBodyAlg && pBodyAlg->m_pCheck == this) m_pPenalty->RemoveListener(pBodyAlg);
    }
    m_pPenalty = nullptr;
    m_nWeight = 0;
}

// Changes weight, optimize flag and relaxation table together. A relaxed check is counted out
// under its old importance and back in under the new one, so the order of the steps matters.
// Without a body the call changes nothing.
void CCheck::SetImportance(int nImportance, int nScale) {
    if (!m_pBody) return;
    // The relaxed counters follow the importance (and the optimize flag) of the check.
    if (m_bRelaxed) CountRelaxed(-1);
    m_nImportance = nImportance;
    ApplyWeight(ComputeWeight(nImportance));
    m_bOptimize = nImportance == ImportanceOptimize;
    // A strict check gets no table of its own, but one left from an earlier importance is refilled
    // so that its old relaxation no longer applies.
    if ((nImportance != ImportanceStrict || m_pRelaxTable) && m_nMaxRelaxation > 0) BuildRelaxTable(nImportance, nScale);
    if (m_bRelaxed) CountRelaxed(+1);
}

// Fills the table that turns the generator's relax level into extra allowance. Up to the lower
// bound the entry is 0, from the upper bound on it is the maximum, and between them it climbs.
// Normal importance with a maximum of 4 gives 0 at level 14 (0.29), 1 at level 15 (0.31), 3 at
// level 24 (0.5) and 4 at level 29 (0.60).
void CCheck::BuildRelaxTable(int nImportance, int nScale) {
    // Bounds of 10 lie above j / 48 for any j below 480, so an importance without a case below
    // gets zeros from the loop.
    double dLower = 10.0;
    double dUpper = 10.0;
    m_bOptimize = false;
    switch (nImportance) {
    case ImportanceLow: dLower = 0.0; dUpper = 0.2; break;
    case ImportanceNormal: dLower = 0.3; dUpper = 0.6; break;
    case ImportanceHigh: dLower = 0.6; dUpper = 1.0; break;
    case ImportanceOptimize:
        dLower = 0.0;
        dUpper = 1.0;
        m_bOptimize = true;
        break;
    default: break;
    }
    // Halved bounds make the relaxation start earlier: for normal importance at level 8 (0.167 >
    // 0.15) instead of level 15.
    if (nScale == 2) {
        dLower /= 2;
        dUpper /= 2;
    }
    // The array is allocated once and refilled in place later, so its address stays the same for
    // compiled code that reads it.
    if (!m_pRelaxTable) {
        m_pRelaxTable = std::make_unique<int[]>(kRelaxTableSize);
        FreeDependentJit();  // compiled code reads the table
    }
    int* pTable = m_pRelaxTable.get();
    std::fill(pTable, pTable + kRelaxTableSize, 0);
    pTable[kRelaxTableSize - 1] = kRelaxLastResort;
    const int nMax = m_nMaxRelaxation;
    for (int j = 1; j <= kRelaxTableSize - 2; ++j) {
        const double x = j / 48.0;
        if (x <= dLower)
            pTable[j] = 0;
        else if (x >= dUpper)
            pTable[j] = nMax;
        else
            pTable[j] = static_cast<int>(std::floor((x - dLower) / (dUpper - dLower) * (nMax - 0.5) + 0.5 + 0.49));
    }
    // The last-resort entry is withdrawn too, which leaves a strict check with zeros at all
    // levels.
    if (nImportance == ImportanceStrict) pTable[kRelaxTableSize - 1] = 0;
}

// --- relaxation and tolerance ------------------------------------------------------------

int CCheck::GetRelaxation() const {
    if (!m_pRelaxTable || !m_pAlgoritmus) return 0;
    // A level outside the table reads the nearest end entry instead of foreign memory.
    const int nLevel = std::clamp(m_pAlgoritmus->m_nRelaxLevel, 0, kRelaxTableSize - 1);
    return m_pRelaxTable[static_cast<std::size_t>(nLevel)];
}

int CCheck::GetTolerance(int nPosition) const { return m_pTolerance ? m_pTolerance->GetValue(nPosition) : 0; }

// The larger of relaxation and tolerance counts, not their sum: allowed 1, relaxation 2 and
// tolerance 3 give 4.
int CCheck::GetAllowedAt(int nPosition) const {
    return m_nAllowed + std::max(GetRelaxation(), GetTolerance(nPosition));
}

// Makes the tolerance node on first need and returns null while the body is missing or unbound,
// because the node takes over the body's partition.
CSInteger* CCheck::EnsureToleranceNode() {
    if (m_pTolerance) return m_pTolerance.get();
    if (!m_pBody || !m_pBody->IsBound()) return nullptr;
    auto pNode = std::make_unique<CSInteger>(m_pBody->GetSTyp());
    // The check leaves the relaxed list while the node is new; SetTolerance enters it again when
    // it sets a positive value.
    if (m_bRelaxed) SetRelaxed(false);
    // Sharing the partition gives one tolerance per class of the body, so a value set at one
    // position holds for its whole class.
    pNode->JoinEkvivalencia(m_pBody->GetEkvivalencia());
    m_pTolerance = std::move(pNode);
    FreeDependentJit();  // compiled code reads the tolerance node
    return m_pTolerance.get();
}

void CCheck::SetTolerance(int nPosition, int nValue) {
    // An unchanged value ends here, so setting 0 on a check without a tolerance node does not
    // create one.
    if (GetTolerance(nPosition) == nValue) return;
    CSInteger* pTolerance = EnsureToleranceNode();
    if (!pTolerance) return;
    const int nClass = pTolerance->GetClassOf(nPosition);
    pTolerance->ApplyChange(nClass, nValue - pTolerance->GetClassValue(nClass));
    if (nValue <= 0) {
        // The check stays relaxed while another class still has a positive tolerance: with
        // tolerances 2 and 1, clearing the first leaves a maximum of 1.
        if (m_bRelaxed && pTolerance->GetMaxValue() <= 0) SetRelaxed(false);
    } else if (!m_bRelaxed) {
        SetRelaxed(true);
    }
    if (m_pAlgoritmus && m_pAlgoritmus->m_pSlaveMaster) m_pAlgoritmus->m_pSlaveMaster->BroadcastNodeCommand(this, nPosition);
}

// The overall counter leaves out optimize checks, while the counter per importance includes them.
// An importance outside the array is not counted there.
void CCheck::CountRelaxed(int nStep) {
    if (!m_pAlgoritmus) return;
    if (!m_bOptimize) m_pAlgoritmus->m_nRelaxedChecks += nStep;
    if (m_nImportance >= 0 && m_nImportance < CCheckAlgoritmus::kImportanceCount)
        m_pAlgoritmus->m_aRelaxedByImportance[static_cast<std::size_t>(m_nImportance)] += nStep;
}

void CCheck::SetRelaxed(bool bRelaxed) {
    if (bRelaxed == m_bRelaxed) return;
    m_bRelaxed = bRelaxed;
    if (!m_pAlgoritmus) return;
    // The list is a set (nobody walks it in order): a check leaves it in one step, the last
    // check taking its place, instead of a search and a shift of the list (the wishes' count
    // takes every relaxed check out and puts it back, thousands on a large school).
    CFastObList& relaxed = m_pAlgoritmus->m_lstRelaxedChecks;
    if (bRelaxed) {
        // The count before adding is the index the check is about to get.
        m_nRelaxedSlot = relaxed.GetCount();
        relaxed.Add(this);
    } else if (m_nRelaxedSlot >= 0 && m_nRelaxedSlot < relaxed.GetCount() && relaxed.GetAt(m_nRelaxedSlot) == this) {
        auto* pLast = static_cast<CCheck*>(relaxed.GetAt(relaxed.GetCount() - 1));
        relaxed.RemoveFastAt(m_nRelaxedSlot);
        // With A, B, C in slots 0, 1, 2, removing A moves C into slot 0, and C has to learn its
        // new slot or its own quick removal would miss.
        if (pLast != this) pLast->m_nRelaxedSlot = m_nRelaxedSlot;
        m_nRelaxedSlot = -1;
    } else {
        // The remembered slot does not hold this check, so it is searched for instead.
        relaxed.Remove(this);
        m_nRelaxedSlot = -1;
    }
    CountRelaxed(bRelaxed ? 1 : -1);
}

// Accepts the present violations by raising the tolerance of each class to what its value needs,
// and lowers none. With allowed 1, value 4 and tolerance 0 the need is 3, and the optional record
// keeps the old threshold 1. The relaxation level plays no part here.
void CCheck::AbsorbViolations(CFastObList* pList) {
    if (!m_pBody || !m_pBody->IsBound()) return;
    const int nClasses = m_pBody->GetClassCount();
    for (int c = 0; c < nClasses; ++c) {
        const int p = m_pBody->GetFirstPosition(c);
        const int nOld = GetTolerance(p);
        const std::int64_t nNeed = static_cast<std::int64_t>(m_pBody->GetClassValue(c)) - m_nAllowed;
        if (nOld >= nNeed) continue;
        SetTolerance(p, static_cast<int>(nNeed));
        if (!pList) continue;
        CKolizia2* pRecord = AllocKolizia();
        pRecord->m_pCheck = this;
        pRecord->m_nPosition = p;
        pRecord->m_nThreshold = nOld + m_nAllowed;
        pRecord->m_pNode = m_pBody;
        pRecord->m_pValueCell = &m_pBody->m_pValues[static_cast<std::size_t>(c)];
        pList->Add(pRecord);
    }
}

// --- collisions and satisfaction ------------------------------------------------------------

void CCheck::SetCollisionLimit(int nLimit) {
    // The equality test also ends the recursion when slave checks pass the same limit on.
    if (nLimit == m_nCollisionLimit) return;
    m_nCollisionLimit = nLimit;
    CCheckSlaveMaster* pMaster = m_pAlgoritmus ? m_pAlgoritmus->m_pSlaveMaster : nullptr;
    if (!pMaster || m_nIndex < 0) return;
    for (int i = 0; i < pMaster->GetSlaveCount(); ++i) {
        CCheckAlgoritmus* pSlave = pMaster->GetSlaveAlgoritmus(i);
        // Checks are matched between generators by index, so a slave whose list is too short is
        // skipped.
        if (!pSlave || pSlave == m_pAlgoritmus || m_nIndex >= pSlave->m_lstChecks.GetCount()) continue;
        static_cast<CCheck*>(pSlave->m_lstChecks.GetAt(m_nIndex))->SetCollisionLimit(nLimit);
    }
}

// Adds a record for each class whose value exceeds its allowance, or at most one for the whole
// check when a collision limit is set. Value 5 with allowed 1 and relaxation 2 gives a record with
// threshold 3.
void CCheck::CollectCollisions(CFastObList& list) {
    if (!m_pBody || !m_pBody->IsBound() || IsDisabled()) return;
    if (m_nCollisionLimit >= 0) {
        // Whole-check mode: the one record the penalty's rise would have made.
        if (!m_pPenalty || PenaltyValue(m_pPenalty) <= m_nCollisionLimit) return;
        CKolizia2* pRecord = AllocKolizia();
        pRecord->m_nThreshold = m_nCollisionLimit;
        pRecord->m_pNode = m_pPenalty;
        // The record points into the node's value array rather than holding a copy of the number.
        pRecord->m_pValueCell = &m_pPenalty->m_pValues[0];
        list.Add(pRecord);
        return;
    }
    const int nClasses = m_pBody->GetClassCount();
    for (int c = 0; c < nClasses; ++c) {
        const int p = m_pBody->GetFirstPosition(c);
        const int t = GetAllowedAt(p);
        if (static_cast<std::int64_t>(m_pBody->GetClassValue(c)) - t <= 0) continue;
        CKolizia2* pRecord = AllocKolizia();
        pRecord->m_pCheck = this;
        pRecord->m_nPosition = p;
        pRecord->m_nThreshold = t;
        pRecord->m_pNode = m_pBody;
        pRecord->m_pValueCell = &m_pBody->m_pValues[static_cast<std::size_t>(c)];
        list.Add(pRecord);
    }
}

// Answers without making records and stops at the first class over its allowance. A missing or
// unbound body counts as satisfied.
bool CCheck::IsSatisfied() const {
    if (!m_pBody || !m_pBody->IsBound()) return true;
    const int nClasses = m_pBody->GetClassCount();
    // GetAllowedAt with the relaxation read once (it is the same at every position); without a
    // tolerance node the allowance is the same everywhere too, and the classes' values are only
    // compared with it (the count of violated checks walks every check of the model).
    const int nRelaxation = GetRelaxation();
    if (!m_pTolerance) {
        // The 0 stands for the missing tolerance, so the result agrees with GetAllowedAt.
        const int nAllowedAt = m_nAllowed + std::max(nRelaxation, 0);
        for (int c = 0; c < nClasses; ++c)
            if (static_cast<std::int64_t>(m_pBody->GetClassValue(c)) - nAllowedAt > 0) return false;
        return true;
    }
    for (int c = 0; c < nClasses; ++c) {
        const int nAllowedAt = m_nAllowed + std::max(nRelaxation, m_pTolerance->GetValue(m_pBody->GetFirstPosition(c)));
        if (static_cast<std::int64_t>(m_pBody->GetClassValue(c)) - nAllowedAt > 0) return false;
    }
    return true;
}

bool CCheck::IsDisabled() const { return m_nImportance == ImportanceDisabled; }

// True only for the listed maximum types with a limit of exactly 1; other types answer false
// whatever their limit.
bool CCheck::IsAtMostOne() const {
    switch (m_nTyp) {
    case CheckTypeMaxCardsAtPosition:
    case CheckTypeMaxPeriodsPerDay:
    case CheckTypeMaxPeriodsPerWeek:
    case CheckTypeMaxFirstPeriodsPerWeek:
    case CheckTypeMaxLastPeriodsPerWeek:
    case CheckTypeMaxDaysPerWeek:
    case CheckTypeMaxPeriodsPerTerm:
    case CheckTypeMaxDaysPerTerm:
    case CheckTypeMaxPositionChanges: return m_nLimit == 1;
    default: return false;
    }
}

int CCheck::GetPointsPerWeek() const {
    if (!m_pPenalty) return 0;
    const std::int64_t nUnits =
        static_cast<std::int64_t>(m_pAlgoritmus ? m_pAlgoritmus->GetWeekCount() : 1) * (m_pAlgoritmus ? m_pAlgoritmus->GetTermCount() : 1);
    // Spreads the weighted points evenly: penalty 6, weight 100, 2 weeks and 2 terms give 600 / 4
    // = 150. The division drops fractions, and the divisor is kept at 1 or more.
    const std::int64_t nPoints = PenaltyValue(m_pPenalty) * m_nWeight / std::max<std::int64_t>(nUnits, 1);
    return static_cast<int>(std::clamp<std::int64_t>(nPoints, INT_MIN, INT_MAX));
}
