// CCheck: construction, the watch forms, areas, and the change step of the body.

#include "engine/expressions/CCheck.h"

#include <climits>
#include <algorithm>
#include <atomic>
#include <cstdint>

#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSInteger.h"
#include "engine/expressions/CSIntegerFilter.h"
#include "engine/expressions/CSIntegerSum.h"
#include "lessons/CHodina.h"

IMPLEMENT_DYNAMIC(CCheck, CScriptObject)
IMPLEMENT_DYNAMIC(CSOCheckBodyAlg, CScriptObject)

CCheck::CCheck(CPodmienkaBase* pPodmienka, bool bDescriptive)
    : m_pAlgoritmus(pPodmienka ? pPodmienka->m_pAlgoritmus : nullptr), m_pPodmienka(pPodmienka),
      m_bDescriptive(bDescriptive) {
    if (m_pPodmienka) m_pPodmienka->m_lstChecks.Add(this);
    if (m_pAlgoritmus && !bDescriptive) {
        m_nIndex = m_pAlgoritmus->m_lstChecks.GetCount();
        m_pAlgoritmus->m_lstChecks.Add(this);
    }
}

CCheck::~CCheck() {
    FreeDependentJit();
    // The tolerance node listens to nothing and nothing listens to it; the table goes with
    // the unique pointer. The penalty node belongs to the constraint's node list.
}

// --- nodes the check builds (in the constraint's node list) ------------------------------

CSInteger* CCheck::NewThreshold(CSInteger* pValue, CSInteger* pLimit, int nDelta) {
    return new CSIntegerThreshold(pValue, pLimit, nDelta, m_pPodmienka ? &m_pPodmienka->m_lstNodes : nullptr);
}

CSInteger* CCheck::NewSum(int nLevel) {
    auto* pSum = new CSIntegerSum(nLevel, m_pPodmienka ? &m_pPodmienka->m_lstNodes : nullptr);
    if (m_pAlgoritmus) pSum->SetAlgoritmus(m_pAlgoritmus);
    return pSum;
}

// --- body and output -----------------------------------------------------------------

void CCheck::WatchNode(CSInteger* pNode, int nAllowed) {
    FreeDependentJit();
    if (!m_pOutput) {
        m_pOutput = pNode;
        m_nOutputThreshold = nAllowed;
    }
    // A new body after the importance: the penalty of the old body goes, and a new one is
    // built for the new body with the same importance (its level may scale the weight).
    const bool bHadPenalty = m_pPenalty != nullptr;
    if (bHadPenalty) DropPenalty();
    if (m_pBody) m_pBody->RemoveListener(this);
    if (pNode != m_pBody && m_pTolerance) {
        // Tolerances were given for the positions of the old body.
        SetRelaxed(false);
        m_pTolerance.reset();
    }
    m_pBody = pNode;
    m_nAllowed = nAllowed;
    // The change step records nothing while the body's value stays at or below the allowed
    // value (from the lowest integer up to it); other sources it ignores altogether.
    SetQuietRange(INT_MIN, nAllowed);
    if (m_pBody) m_pBody->AddListener(SIListenerInt, this);
    if (bHadPenalty && m_pBody) ApplyWeight(ComputeWeight(m_nImportance));
}

void CCheck::WatchSumOf(CSInteger* pFirst, CSInteger* pSecond, int nAllowed) {
    m_pOutput = pFirst;
    m_nOutputThreshold = 0;
    auto* pSum = static_cast<CSIntegerSum*>(NewSum(pSecond->GetSTyp()));
    pSum->AddSource(pFirst);
    pSum->AddNegativeSource(pSecond);
    WatchNode(pSum, nAllowed);
}

void CCheck::WatchExcess(CSInteger* pLimit, CSInteger* pValue, CSInteger* pSubtrahend) {
    auto* pExcess = static_cast<CSIntegerThreshold*>(NewThreshold(pValue, pLimit, 0));
    pExcess->m_bNoLimitRaise = true;
    m_pOutput = pExcess;
    m_nOutputThreshold = 0;
    auto* pSum = static_cast<CSIntegerSum*>(NewSum(pSubtrahend->GetSTyp()));
    pSum->AddSource(pExcess);
    pSum->AddNegativeSource(pSubtrahend);
    WatchNode(pSum, 0);
}

void CCheck::WatchAfterUnplaced(CSInteger* pNode, CPlocha* pPlocha) {
    m_pOutput = pNode;
    m_nOutputThreshold = 0;
    const int nLevel = std::min(pNode->GetSTyp(), static_cast<int>(STypW));
    auto* pSum = static_cast<CSIntegerSum*>(NewSum(nLevel));
    pSum->AddSource(pNode->GetSTyp() == nLevel ? pNode : NewThreshold(pNode, nullptr, 0));
    if (pPlocha) {
        if (CSInteger* pUnplaced = pPlocha->GetAggregateAtLevel(PAK_TYZDEN_MAXNEUMIESTNENYCH, nLevel))
            pSum->AddNegativeSource(pUnplaced);
    }
    WatchNode(pSum, 0);
}

CSInteger* CCheck::GetOutputNode() {
    if (!m_pOutput) return nullptr;
    if (m_nOutputThreshold != 0) {
        m_pOutput = NewThreshold(m_pOutput, nullptr, m_nOutputThreshold);
        m_nOutputThreshold = 0;
    }
    return m_pOutput;
}

// --- areas -----------------------------------------------------------------------------

void CCheck::AddPlocha(CPlocha* pPlocha) {
    if (m_pPlocha || !pPlocha) return;
    m_Plochy.AddUnique(pPlocha);
    m_pPlocha = pPlocha;
    pPlocha->m_SimpleChecks.Add(this);
}

namespace {

std::atomic<int> g_nPlacementRegistrations{0};

}  // namespace

int CCheck::GetPlacementRegistrations() { return g_nPlacementRegistrations.load(std::memory_order_relaxed); }

void CCheck::RegisterWithHelpers() {
    g_nPlacementRegistrations.fetch_add(1, std::memory_order_relaxed);
    for (CObject* pObject : m_Plochy) {
        auto* pPlocha = static_cast<CPlocha*>(pObject);
        pPlocha->m_PlacementChecks.AddUnique(this);
        for (CObject* pLesson : pPlocha->m_Hodiny) {
            auto* pHodina = static_cast<CHodina*>(pLesson);
            if (!pPlocha->m_pHelper || !pPlocha->m_pHelper->IsLessonCertain(pHodina)) continue;
            if (CHodinaHelperBase* pHelper = pPlocha->m_pAlgoritmus->GetHodinaHelper(pHodina))
                pHelper->m_PlacementPlochy.AddUnique(pPlocha);
        }
    }
}

// --- the virtual protocol ------------------------------------------------------------------

void CCheck::HandleEvent(int nCode, CObject* pSender) {
    if (nCode != ScriptEventSourceAttached || !m_pTolerance) return;
    if (auto* pSource = DynamicDowncast<CSInteger>(pSender)) m_pTolerance->JoinEkvivalenciaOf(pSource);
}

void CCheck::OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) {
    if (nDelta <= 0 || !m_pAlgoritmus || !m_pAlgoritmus->m_bCollectKolizie || pSource != m_pBody) return;
    // The body's value at the changed class (its cell, the value at the class's first
    // position) is read first: most changes leave it at or below the allowed value.
    const int b = m_pBody->GetClassValue(nIndex);
    if (b <= m_nAllowed || IsDisabled()) return;
    const int p = pSource->GetFirstPosition(nIndex);
    const int t = GetAllowedAt(p);
    if (static_cast<std::int64_t>(b) - t > 0) AddCollision(p, t);
}

namespace {

/// The tail of the change step that compiled code calls when the body rose above the
/// allowed value at a position: the relaxation and tolerance allowance, then the record.
int CheckJitRecordCollision(void* pObject, int nPosition, int nBody) {
    auto* pCheck = static_cast<CCheck*>(pObject);
    if (pCheck->IsDisabled()) return 0;
    const int t = pCheck->GetAllowedAt(nPosition);
    if (static_cast<std::int64_t>(nBody) - t > 0) pCheck->AddCollision(nPosition, t);
    return 0;
}

}  // namespace

void CCheck::EmitJitChange(CScriptObject* pRoot, CSJitEmitter& cc, CSInteger* pSource, SJitVar index, SJitVar delta) {
    // Rewiring the body, the table or the tolerance frees the code that holds this check.
    pRoot->AddJitContent(this);
    if (!m_pAlgoritmus || pSource != m_pBody || !m_pBody->IsBound()) {
        EmitJitCall(pRoot, cc, pSource, index, delta);
        return;
    }
    const SJitLabel end = cc.NewLabel();
    cc.JumpIf(delta, EJitCond::Le, 0, end);
    const SJitVar v = cc.NewVar();
    cc.LoadFlag(v, &m_pAlgoritmus->m_bCollectKolizie);
    cc.JumpIf(v, EJitCond::Eq, 0, end);
    const SJitVar p = cc.NewVar();
    cc.LoadIndexed(p, m_pBody->GetEkvivalencia()->GetFirstPositionTable(), index);
    m_pBody->EmitJitLoadValue(pRoot, cc, p, v);
    const SJitVar allowed = cc.NewVar();
    cc.LoadCell(allowed, &m_nAllowed);  // read at run time: relaxation moves it
    cc.JumpIfVar(v, EJitCond::Le, allowed, end);
    const SJitVar ignored = cc.NewVar();
    cc.CallIntHelper(ignored, &CheckJitRecordCollision, this, p, v);
    cc.Bind(end);
}

void CCheck::Prepare() {
    if (m_pBody) m_pBody->Prepare();
}

void CCheck::AddCollision(int nPosition, int nThreshold) {
    if (m_nCollisionLimit >= 0 || !m_pAlgoritmus) return;
    CKolizia2* pRecord = AllocKolizia();
    pRecord->m_pCheck = this;
    pRecord->m_nPosition = nPosition;
    pRecord->m_nThreshold = nThreshold;
    pRecord->m_nFlags = 0;
    pRecord->m_pNode = m_pBody;
    pRecord->m_pValueCell = &m_pBody->m_pValues[static_cast<std::size_t>(m_pBody->GetClassOf(nPosition))];
    m_pAlgoritmus->m_lstKolizie.Add(pRecord);
}

void CSOCheckBodyAlg::OnSourceChanged(CSInteger* pSource, int, int nDelta) {
    CCheck& check = *m_pCheck;
    CCheckAlgoritmus* pAlgoritmus = check.m_pAlgoritmus;
    if (!pAlgoritmus) return;
    pAlgoritmus->m_nBody += check.m_nWeight * nDelta;
    // The whole-check record: only while collecting and for a rise, like the per-position ones.
    if (check.m_nCollisionLimit < 0 || nDelta <= 0 || !pAlgoritmus->m_bCollectKolizie || check.IsDisabled()) return;
    if (pSource->GetClassValue(0) <= check.m_nCollisionLimit) return;
    CKolizia2* pRecord = AllocKolizia();
    pRecord->m_pCheck = nullptr;
    pRecord->m_nPosition = 0;
    pRecord->m_nThreshold = check.m_nCollisionLimit;
    pRecord->m_nFlags = 0;
    pRecord->m_pNode = pSource;
    pRecord->m_pValueCell = &pSource->m_pValues[static_cast<std::size_t>(pSource->GetClassOf(0))];
    pAlgoritmus->m_lstKolizie.Add(pRecord);
}
