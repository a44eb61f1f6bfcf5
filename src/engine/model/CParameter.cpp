/*
 * Implements the part common to the search's variables: registration with generator and helper,
 * the starting value read from the document, named value nodes, and machine code made for often
 * ranked variables. Construction only registers the variable; Init then sets its value count and
 * value, and must run once the concrete class is ready. Later value changes go to the document
 * through ApplyValue. The document-related methods here are neutral defaults. The pseudo variable
 * at the end shows the full order of construction.
 */
#include "engine/model/CParameter.h"

#include "engine/expressions/CAlgoritmusBase.h"
#include "engine/expressions/CMiniHelper.h"
#include "engine/expressions/CSIntegerPlacement.h"
#include "engine/expressions/SDumpLinks.h"
#include "engine/model/CAlgoritmus.h"
#include "model/CRok.h"
#include "platform/Translate.h"

IMPLEMENT_DYNAMIC(CParameter, CParameterNetworkBase)
IMPLEMENT_DYNAMIC(CPseudoParameter, CParameter)
IMPLEMENT_DYNAMIC(CHodnotaParametra, CObject)

namespace {

// A function of its own because the constructor needs the pool in its initialiser list, where a
// missing helper or generator must give null.
CSIEkvivalenciaPool* ParameterPool(const CMiniHelper* pHelper) {
    return pHelper && pHelper->m_pAlgoritmus ? pHelper->m_pAlgoritmus->GetEkvivalenciaPool() : nullptr;
}

}  // namespace

CParameter::CParameter(CMiniHelper* pHelper, int nType)
    : CParameterNetworkBase(pHelper ? pHelper->m_pAlgoritmus : nullptr, 1, pHelper ? &pHelper->m_OwnedObjects : nullptr),
      m_pGenerator(pHelper ? pHelper->GetAlgoritmus() : nullptr), m_pHelper(pHelper),
      m_nIndex(m_pGenerator ? m_pGenerator->m_lstParametre.GetCount() : 0), m_One(ParameterPool(pHelper), 1),
      m_Prideleny(&m_One, &m_Neprideleny, true) {
    // Init is not called here: while this constructor runs, overrides of a derived class are not
    // reached yet. m_nIndex was read from the list's count before the variable is added below, so
    // it is the variable's own place: with 3 variables present it gets 3.
    m_nTyp = nType;
    if (m_pGenerator) m_pGenerator->m_lstParametre.Add(this);
    // The helper owns its variables (and, through the owner list above, their value nodes).
    if (pHelper) pHelper->m_OwnedObjects.Add(this);
}

CParameter::~CParameter() {
    // Nothing may go on calling the embedded assigned node once the variable is gone.
    m_Neprideleny.RemoveListener(&m_Prideleny);
    m_One.RemoveListener(&m_Prideleny);
    // Takes back a penalty still being compiled and releases finished code, so the generator is
    // not left with a request for a destroyed variable.
    CParameter::FreeJit();
}

void CParameter::Init() {
    // A negative count becomes 0. The node list only grows, so nodes made by an earlier Init stay
    // when the count shrinks; GetValueNode checks against m_nValueCount, not the list's size.
    m_nValueCount = std::max(ComputeValueCount(), 0);
    if (m_ValueNodes.size() < static_cast<std::size_t>(m_nValueCount)) m_ValueNodes.resize(static_cast<std::size_t>(m_nValueCount));
    int nValue = GetDocumentValue();
    // A stored value beyond the present choices counts as none: with 5 values, a stored 7 becomes
    // -1.
    if (nValue >= m_nValueCount) nValue = -1;
    // While the flag is set ApplyValue does nothing, so a value just read from the document is not
    // written back to it.
    m_bInInit = true;
    CParameterNetworkBase::SetValue(nValue);
    m_bInInit = false;
}

void CParameter::ApplyValue(int, int nNewValue) {
    if (!m_bInInit) ApplyToDocument(nNewValue);
}

CSInteger* CParameter::GetValueNode(int nValue) {
    if (nValue < 0 || nValue >= m_nValueCount) return nullptr;
    // Must be found out before the base call, which may create the node. Only a new node is
    // registered; otherwise each call would add the same node again under "@1", "@2" and so on.
    const bool bNew = static_cast<std::size_t>(nValue) >= m_ValueNodes.size() || !m_ValueNodes[static_cast<std::size_t>(nValue)];
    CSInteger* pNode = CParameterNetworkBase::GetValueNode(nValue);
    if (bNew && pNode) {
        if (m_pAlgoritmus) pNode->SetAlgoritmus(m_pAlgoritmus);
        if (m_pHelper) m_pHelper->AddNamedObject("Par=" + GetValueText(nValue), pNode);
    }
    return pNode;
}

void CParameter::CompileJit() {
    // Compiles in stages: first a finished penalty is installed, then the shared unassigned chain,
    // and last the variable's own nodes and penalty. Each stage tests for existing code, so
    // repeated calls are cheap.
    if (IsLocked()) return;
    // A penalty whose code was being made takes it at the variable's next ranking.
    if (m_bPenaltyPending && m_pGenerator) m_pGenerator->InstallFinishedJit();
    // The unassigned node's chain is propagated at every value a ranking tries (and taken
    // back from the trail): the part the lesson's cards share is compiled once for them all,
    // at the first rankings; the variable's own nodes wait for the ranking count below.
    const int nChainCount = m_pGenerator ? m_pGenerator->m_nEngine_JitUnassignedCount : 0;
    // A chain count of 0 switches this stage off. The code belongs to the chain, so whichever
    // variable gets here first compiles it and the others find it present.
    if (m_pUnassignedChain && nChainCount > 0 && m_nRanked >= nChainCount && !m_pUnassignedChain->m_pJitCode)
        m_pUnassignedChain->CompileJit();
    // Compiled once the search has come back to the variable often enough to pay for it.
    if (m_pGenerator && m_nRanked < m_pGenerator->m_nEngine_JitRankCount) return;
    for (CSIntegerParameterHodnota* pNode : m_ValueNodes)
        if (pNode && !pNode->m_pJitCode && pNode->m_JitDependents.IsEmpty()) pNode->CompileJit();
    if (!m_Neprideleny.m_pJitCode && m_Neprideleny.m_JitDependents.IsEmpty()) m_Neprideleny.CompileJit();
    // A penalty already compiled or still pending is not asked for a second time.
    if (!m_pPenaltyJit && !m_bPenaltyPending) EmitPenaltyJit();
}

std::string CParameter::ToString() const { return "Parameter: " + (m_pHelper ? m_pHelper->m_sName : std::string()); }

void CParameter::FreeJit() {
    // The pending request is cancelled before its flag is cleared, as the flag is the only sign
    // here that one exists. Calling FreeJit again does no harm: the flag is then false and the
    // pointer null.
    if (m_bPenaltyPending && m_pGenerator) m_pGenerator->CancelJitPendingTest(*this);
    m_bPenaltyPending = false;
    if (m_pPenaltyJit && m_pAlgoritmus && m_pAlgoritmus->m_pJitCompiler)
        m_pAlgoritmus->m_pJitCompiler->Release(reinterpret_cast<SJitChangeFn>(reinterpret_cast<void (*)()>(m_pPenaltyJit)));
    // Cleared even when no compiler was there to release the code, so a later CompileJit can emit
    // the penalty anew.
    m_pPenaltyJit = nullptr;
    m_nPenaltyChecked = 0;
    // The areas and checks inside the penalty's code no longer need to free it.
    ClearJitContents();
    CParameterNetworkBase::FreeJit();
}

// The defaults from here on describe a variable with one value, nothing stored in the document,
// nothing to write back and no penalty.
int CParameter::ComputeValueCount() const { return 1; }

int CParameter::GetDocumentValue() const { return -1; }

void CParameter::ApplyToDocument(int) {}

int CParameter::GetValuePenalty(int) { return 0; }

CObject* CParameter::GetObject() const { return m_pHelper ? m_pHelper->m_pObject : nullptr; }

void CParameter::MarkValue(int) {}

void CParameter::EmitPenaltyJit() {}

void CParameter::Describe(SDumpLinks& request) const {
    // The variable has no child keys of its own, so only the empty key is answered.
    if (!request.m_strKey.empty()) return;
    auto line = [](const char* pLabel, int nValue) { return std::string(pLabel) + std::to_string(nValue) + "\r\n"; };
    std::string text = "Par: " + m_sName;
    text += line("Hodnota=", m_nValue);
    text += line("Moznosti=", m_nValueCount);
    text += line("MoznostPrideleneNic=", m_nNoPositionValue);
    text += line("Locked=", m_aLock[ParameterLockDocument] ? 1 : 0);
    text += line("OLocked=", m_aLock[ParameterLockRun] ? 1 : 0);
    text += line("ALocked=", m_aLock[ParameterLockMove] ? 1 : 0);
    request.m_strCaption = text;
    if (m_pHelper) request.m_childObjects.Add(m_pHelper);
    if (m_pRelated1) request.m_childObjects.Add(m_pRelated1);
    if (m_pRelated2) request.m_childObjects.Add(m_pRelated2);
}

// The move carries -1, the number Init uses for no value, whereas NewMoveToCurrent carries the
// value held at the time of the call.
CRiesenieParameter* CParameter::NewMove() { return new CRiesenieParameter(this, -1); }

CRiesenieParameter* CParameter::NewMoveToCurrent() { return new CRiesenieParameter(this, m_nValue); }

void CParameter::AddMove(CFastObList& moves) { moves.Add(NewMove()); }

void CParameter::AddFreeMove(CFastObList& moves) {
    if (IsFree()) AddMove(moves);
}

// Gives the helper itself, while GetObject gives the record behind it.
CObject* CParameter::GetSchoolObject() const { return m_pHelper; }

std::string CParameter::GetParameterTypeName(int nType) {
    switch (nType) {
    case ParameterTypeKartaPozicia: return TranslateText("#3488");
    case ParameterTypeKartaUcebna: return TranslateText("#1092");
    case ParameterTypeSeminarZiakPredmet: return "Course request";
    case ParameterTypeTermSectionOverride: return "Term section override";
    case ParameterTypeHodinaTerm: return TranslateText("#3327");
    case ParameterTypePseudo: return "Internal parameter";
    default: return "PTYP???";
    }
}

// --- CPseudoParameter ----------------------------------------------------------------------

CPseudoParameter::CPseudoParameter(CMiniHelper* pHelper, int nValueCount, int nExtra)
    : CParameter(pHelper, ParameterTypePseudo), m_nPseudoValueCount(nValueCount), m_nExtra(nExtra) {
    // Pseudo variables stand in two lists of the generator: the general one, filled by the base
    // constructor, and this one.
    if (m_pGenerator) {
        m_lstObjects.Add(m_pGenerator->GetRok());
        m_pGenerator->m_lstPseudoParametre.Add(this);
    }
    m_sName = "PseudoParameter: " + (pHelper ? pHelper->m_sName : std::string());
    // Comes last, when the value count and the name are set.
    Init();
}

// An object set on the variable itself goes before the helper's.
CObject* CPseudoParameter::GetObject() const { return m_pOwnObject ? m_pOwnObject : CParameter::GetObject(); }
