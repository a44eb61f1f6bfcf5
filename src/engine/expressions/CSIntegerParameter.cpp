/*
 * Turns a decision variable's value index into node values the network can read, and turns
 * requests on those nodes back into moves that change the variable. SetValue drives the downward
 * path: it stores the index, then updates the value nodes, the table nodes and the unassigned
 * node, on which the check node listens. Requests travel the other way through GetRiesenia, where
 * locked variables yield no move. Variable and nodes point at each other, so whichever dies first
 * must clear the other's pointer.
 */
#include "engine/expressions/CSIntegerParameter.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/expressions/CPositionServices.h"
#include "engine/expressions/CSIntegerPlacement.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"

IMPLEMENT_DYNAMIC(CSIntegerParameterNeprideleny, CSInteger)
IMPLEMENT_DYNAMIC(CSIntegerParameterCheckPrideleny, CSInteger)
IMPLEMENT_DYNAMIC(CSIntegerParameterHodnota, CSInteger)
IMPLEMENT_DYNAMIC(CSIntegerParameterToInt, CSInteger)
IMPLEMENT_DYNAMIC(CSIntegerParameterIntDen, CSInteger)
IMPLEMENT_DYNAMIC(CSIntegerParameterIntDenT, CSIntegerParameterIntDen)
IMPLEMENT_DYNAMIC(CSIntegerTermSectionOverride, CSInteger)
IMPLEMENT_DYNAMIC(CParameterNetworkBase, CParameterBase)

namespace {

/// Appends the move that unassigns the variable, unless it is locked or missing.
void UnassignUnlessLocked(CParameterNetworkBase* pParameter, CFastObList& moves) {
    if (pParameter && !pParameter->IsLocked()) AddParameterRiesenie(pParameter, moves);
}

}  // namespace

// --- unassigned node --------------------------------------------------------------------

CSIntegerParameterNeprideleny::CSIntegerParameterNeprideleny(CParameterNetworkBase* pParameter)
    : CSInteger(STypY), m_pParameter(pParameter) {
    if (pParameter->m_pAlgoritmus) SetAlgoritmus(pParameter->m_pAlgoritmus);
    SetAllValues(1);  // every variable starts unassigned
    m_bNeverNegative = true;
    m_bZeroedByOneMove = true;
}

// The node reads at most 1, and unassigning brings it there. An at-most request gets no move here,
// since meeting it would take a concrete value index.
void CSIntegerParameterNeprideleny::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    if (request.m_bAtLeast && request.m_nTarget == 1) UnassignUnlessLocked(m_pParameter, moves);
}

// --- check node ----------------------------------------------------------------------------

CSIntegerParameterCheckPrideleny::CSIntegerParameterCheckPrideleny(CParameterNetworkBase* pParameter,
                                                                   CSIntegerParameterNeprideleny* pUnassigned)
    : CSInteger(STypY), m_pParameter(pParameter), m_pUnassigned(pUnassigned) {
    if (pParameter->m_pAlgoritmus) SetAlgoritmus(pParameter->m_pAlgoritmus);
    m_bNeverNegative = true;
    pUnassigned->AddListener(SIListenerInt, this);
}

// Follows the unassigned node rather than the variable, so while that node is held at 0 the check
// reads 0 even if the variable has no value.
void CSIntegerParameterCheckPrideleny::Recompute() {
    SetAllValues(m_bRequired && m_pUnassigned->GetValue(0) > 0 ? 1 : 0);
}

void CSIntegerParameterCheckPrideleny::SetRequired(bool bRequired) {
    m_bRequired = bRequired ? 1 : 0;
    Recompute();
}

void CSIntegerParameterCheckPrideleny::OnSourceChanged(CSInteger*, int, int) { Recompute(); }

void CSIntegerParameterCheckPrideleny::GetSources(CFastObList& list) const { list.AddUnique(m_pUnassigned); }

// --- value node ------------------------------------------------------------------------------

CSIntegerParameterHodnota::CSIntegerParameterHodnota(CParameterNetworkBase* pParameter, int nValue, CFastObList* pOwner)
    : CSInteger(STypY, pOwner), m_pParameter(pParameter), m_nValue(nValue) {
    if (pParameter->m_pAlgoritmus) SetAlgoritmus(pParameter->m_pAlgoritmus);
    Update();
    m_bNeverNegative = true;
    m_bZeroedByOneMove = true;
    // GetValueText is virtual. GetValueNode builds this node on request, so a derived variable's
    // override supplies the text once the variable is fully constructed.
    m_sName = "Par=" + pParameter->GetValueText(nValue);
}

// Clearing the slot lets GetValueNode build a fresh node later instead of returning a dangling
// one. A null parameter means the variable went first and there is no table left to touch.
CSIntegerParameterHodnota::~CSIntegerParameterHodnota() {
    if (!m_pParameter) return;
    for (CSIntegerParameterHodnota*& pNode : m_pParameter->m_ValueNodes)
        if (pNode == this) pNode = nullptr;
}

void CSIntegerParameterHodnota::Update() {
    if (m_pParameter) SetAllValues(m_pParameter->GetValue() == m_nValue ? 1 : 0);
}

// Only the node of the current value reads 1, so a request on another value's node adds nothing.
void CSIntegerParameterHodnota::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    if (m_pParameter && !request.m_bAtLeast && request.m_nTarget == 0 && GetValue(request.m_nPosition) == 1)
        UnassignUnlessLocked(m_pParameter, moves);
}

// --- table node -------------------------------------------------------------------------------

CSIntegerParameterToInt::CSIntegerParameterToInt(CParameterNetworkBase* pParameter, std::vector<int> table,
                                                 CFastObList* pOwner, int nUnassigned)
    : CSInteger(STypY, pOwner), m_pParameter(pParameter), m_pTable(std::move(table)), m_nUnassigned(nUnassigned) {
    if (pParameter->m_pAlgoritmus) SetAlgoritmus(pParameter->m_pAlgoritmus);
    pParameter->AddValueDependent(this);
    Update();
}

CSIntegerParameterToInt::~CSIntegerParameterToInt() {
    if (m_pParameter) m_pParameter->m_lstDependents.Remove(this);
}

// With the table {5, 7} and m_nUnassigned 0, index 1 reads 7, while index 2 and index -1 both read
// 0.
void CSIntegerParameterToInt::Update() {
    if (!m_pParameter) return;
    const int v = m_pParameter->GetValue();
    // A table shorter than the values reads like an unassigned variable, never past its end.
    const bool bInTable = v >= 0 && static_cast<std::size_t>(v) < m_pTable.size();
    SetAllValues(bInTable ? m_pTable[static_cast<std::size_t>(v)] : m_nUnassigned);
}

// Unassigning makes the node read m_nUnassigned, so the move helps only if the target allows that
// value. With m_nUnassigned 0, a target of 3 is served and a target of -1 is not.
void CSIntegerParameterToInt::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    if (m_pParameter && !request.m_bAtLeast && request.m_nTarget >= m_nUnassigned) UnassignUnlessLocked(m_pParameter, moves);
}

// --- mask node ------------------------------------------------------------------------------------

CSIntegerParameterIntDen::CSIntegerParameterIntDen(int nSTyp, CParameterNetworkBase* pParameter, CFastObList* pOwner)
    : CSInteger(nSTyp, pOwner), m_pParameter(pParameter) {}

void CSIntegerParameterIntDen::SetFromMask(int nMask) {
    if (!m_pPool || m_nSTyp == STypY) return;
    // SetClassValue writes a whole class, so the partition must separate the level's units first;
    // otherwise a later unit would overwrite an earlier one sharing its class.
    JoinEkvivalencia(m_pPool->GetLevelEkvivalencia(m_nSTyp));
    const int nDim = m_pPool->GetDim(m_nSTyp);
    const int nStride = m_pPool->GetStride(m_nSTyp);
    const int nPositions = m_pPool->GetPositionCount();
    for (int p = 0; p < nPositions; p += nStride) {
        // With stride 10, dimension 3 and mask 5 (binary 101), positions 0, 10 and 20 take 1, 0
        // and 1, and position 30 starts again at bit 0. The unsigned shift and the limit of 31
        // keep negative masks and units beyond 31 well defined.
        const int i = (p / nStride) % nDim;
        SetClassValue(GetClassOf(p), static_cast<int>((static_cast<unsigned>(nMask) >> (i & 31)) & 1u));
    }
}

void CSIntegerParameterIntDen::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    if (request.m_bAtLeast || request.m_nTarget < 0) return;
    if (m_pParameter && m_pParameter->GetValue() >= 0) UnassignUnlessLocked(m_pParameter, moves);
}

// --- term section override ------------------------------------------------------------------

CSIntegerTermSectionOverride::CSIntegerTermSectionOverride(CZiakSeminarPredmetHelperBase* pChoiceHelper, int nSection,
                                                           CFastObList* pOwner)
    : CSInteger(STypT, pOwner), m_pChoiceHelper(pChoiceHelper), m_nSection(nSection) {
    if (pChoiceHelper->m_pAlgoritmus) SetAlgoritmus(pChoiceHelper->m_pAlgoritmus);
    if (m_pPool) JoinEkvivalencia(m_pPool->GetLevelEkvivalencia(STypT));
    Recompute();
    pChoiceHelper->RegisterNode(this);
}

// A negative default gives 0 in every term, whatever the overrides say. Otherwise a non-negative
// override replaces the default for its term: with default 4 and override 7 in term 1 only, the
// node of section 7 reads 0 in term 0 and 1 in term 1.
void CSIntegerTermSectionOverride::Recompute() {
    if (!m_pPool) return;
    const int nDefault = m_pChoiceHelper->m_nDefaultSection;
    const int nStride = m_pPool->GetStride(STypT);
    for (int t = 0; t < m_pPool->GetDim(STypT); ++t) {
        int v = 0;
        if (nDefault >= 0) {
            const int nOverride = m_pChoiceHelper->GetOverrideKey(t);
            v = (nOverride >= 0 ? nOverride : nDefault) == m_nSection ? 1 : 0;
        }
        SetClassValue(GetClassOf(t * nStride), v);
    }
}

void CSIntegerTermSectionOverride::HandleEvent(int nCode, CObject*) {
    if (nCode == ScriptEventChoiceChanged) Recompute();
}

void CSIntegerTermSectionOverride::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    const bool bServed = request.m_bAtLeast ? request.m_nTarget <= 0 : request.m_nTarget >= 0;
    if (!bServed || !m_pPool) return;
    // The choice's move comes before the override checks, so a missing or locked override still
    // leaves it available.
    UnassignUnlessLocked(m_pChoiceHelper->m_pChoice, moves);
    CParameterNetworkBase* pOverride = m_pChoiceHelper->GetOverrideParameter(m_pPool->GetCoord(STypT, request.m_nPosition));
    if (!pOverride || pOverride->IsLocked()) return;
    const auto& keys = m_pChoiceHelper->m_SectionKeys;
    const auto it = std::find(keys.begin(), keys.end(), m_nSection);
    // Position of this section among the keys, which is also the override value that would select
    // it. With keys {3, 7, 9}, section 7, three values and the override now at 0, the loop
    // proposes -1 (no override) and 2.
    const int nOwn = it == keys.end() ? -1 : static_cast<int>(it - keys.begin());
    for (int j = -1; j < pOverride->GetValueCount(); ++j)
        if (j != pOverride->GetValue() && j != nOwn) moves.Add(new CRiesenieParameter(pOverride, j));
}

// --- the variable -----------------------------------------------------------------------------

CParameterNetworkBase::CParameterNetworkBase(CAlgoritmusBase* pAlgoritmus, int nValueCount, CFastObList* pOwnerNodes)
    : m_pAlgoritmus(pAlgoritmus), m_pOwnerNodes(pOwnerNodes ? pOwnerNodes : &m_lstOwnNodes),
      m_nValueCount(std::max(nValueCount, 0)), m_Neprideleny(this), m_CheckPrideleny(this, &m_Neprideleny) {}

CParameterNetworkBase::~CParameterNetworkBase() {
    // The value and dependent nodes may live on in the owner's list: they must not call back.
    for (CSIntegerParameterHodnota* pNode : m_ValueNodes)
        if (pNode) pNode->m_pParameter = nullptr;
    // Nodes in the variable's own list are destroyed after this body, when m_ValueNodes is already
    // gone. Their nulled parameter makes their destructors return before reaching it.
    m_ValueNodes.clear();
    for (CObject* p : m_lstDependents) static_cast<CSIntegerParameterToInt*>(p)->m_pParameter = nullptr;
    m_lstDependents.RemoveAll();
    // The check node is declared later and so destroyed first; it leaves the listener list while
    // both still exist.
    m_Neprideleny.RemoveListener(&m_CheckPrideleny);
}

// The range check precedes the store, so a throw leaves the variable unchanged. Going from -1 to 2
// turns value node 2 to 1, if built, and the unassigned node to 0.
void CParameterNetworkBase::SetValue(int nValue) {
    if (nValue < 0) nValue = -1;
    if (nValue >= m_nValueCount)
        throw std::out_of_range("decision variable: value index " + std::to_string(nValue) + " of " +
                                std::to_string(m_nValueCount) + " values");
    // Setting the present value again runs no update and no ApplyValue.
    if (nValue == m_nValue) return;
    const int nOld = m_nValue;
    // Stored before the updates because each node's Update reads the value back through GetValue.
    m_nValue = nValue;
    auto update = [this](int v) {
        if (v >= 0 && static_cast<std::size_t>(v) < m_ValueNodes.size() && m_ValueNodes[static_cast<std::size_t>(v)])
            m_ValueNodes[static_cast<std::size_t>(v)]->Update();
    };
    // The old node drops to 0 before the new one rises, so listeners never see two value nodes at
    // 1.
    update(nOld);
    update(nValue);
    for (int i = 0; i < m_lstDependents.GetCount(); ++i) static_cast<CSIntegerParameterToInt*>(m_lstDependents.GetAt(i))->Update();
    ApplyValue(nOld, nValue);
    // A held node is skipped here; HoldUnassigned(false) sets it from the value current at
    // release.
    if (!m_bUnassignedHeld) m_Neprideleny.SetAllValues(nValue < 0 ? 1 : 0);
}

void CParameterNetworkBase::HoldUnassigned(bool bHold) {
    m_bUnassignedHeld = bHold ? 1 : 0;
    m_Neprideleny.SetAllValues(bHold || m_nValue >= 0 ? 0 : 1);
}

CSInteger* CParameterNetworkBase::GetValueNode(int nValue) {
    if (nValue < 0 || nValue >= m_nValueCount) return nullptr;
    // Sized to the full count at once, so slots beyond the requested index stay null until asked
    // for, and SetValue passes over them.
    if (m_ValueNodes.size() < static_cast<std::size_t>(m_nValueCount)) m_ValueNodes.resize(static_cast<std::size_t>(m_nValueCount));
    CSIntegerParameterHodnota*& pNode = m_ValueNodes[static_cast<std::size_t>(nValue)];
    if (!pNode) pNode = new CSIntegerParameterHodnota(this, nValue, m_pOwnerNodes);
    return pNode;
}

std::string CParameterNetworkBase::GetValueText(int nValue) const { return std::to_string(nValue); }

void CParameterNetworkBase::ApplyValue(int, int) {}

std::string BuildRelationLabel(const std::string& strFirst, const std::string& strSecond, const std::string& strKind,
                               const std::string& strDetail) {
    // "A", "B", "gap" and "2" give "[A | B] gap 2"; an empty detail leaves a trailing space.
    return "[" + strFirst + " | " + strSecond + "] " + strKind + " " + strDetail;
}
