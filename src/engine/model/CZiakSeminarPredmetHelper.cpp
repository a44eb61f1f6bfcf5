/*
 * Models one course request as a choice between options, one per section of the subject plus
 * option 0, each holding its lessons. The constructor groups the lessons by section, creates the
 * choice parameter and then has the options build their nodes, which the items link into the
 * lessons' student counts. Sections are translated to parameter values through m_SectionKeys, so
 * its order must not change once the nodes exist. Later the student's helper links alternatives
 * between requests and reads the items' aggregates, and ReadDocumentChoice loads the stored
 * section into the parameters.
 */
#include "engine/model/CZiakSeminarPredmetHelper.h"

#include <algorithm>

#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerCurriculum.h"
#include "engine/expressions/CSIntegerFilter.h"
#include "engine/expressions/CSIntegerMinMax.h"
#include "engine/expressions/CSIntegerParameter.h"
#include "engine/expressions/CSIntegerPosition.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/expressions/SDumpLinks.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CDelenieHelper.h"
#include "engine/model/CHodinaDelenieHelper.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CParameterSeminarZiakPredmet.h"
#include "engine/model/CTriedaHelper.h"
#include "engine/model/CTriedaPredmetHelper.h"
#include "engine/model/CZiakHelper.h"
#include "engine/model/SolverText.h"
#include "lessons/CHodina.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

IMPLEMENT_DYNAMIC(CZiakSeminarPredmetHelperMoznostHodina, CMicroHelper)
IMPLEMENT_DYNAMIC(CZiakSeminarPredmetHelperMoznost, CMicroHelper)
IMPLEMENT_DYNAMIC(CZiakSeminarPredmetHelper, CZiakSeminarPredmetHelperBase)

// --- an option's lesson ----------------------------------------------------------------------------

CZiakSeminarPredmetHelperMoznostHodina::CZiakSeminarPredmetHelperMoznostHodina(CZiakSeminarPredmetHelperMoznost* pMoznost,
                                                                               CHodina* pHodina)
    : m_pMoznost(pMoznost), m_pHelper(pMoznost->m_pHelper), m_pHodina(pHodina),
      m_pHodinaHelper(m_pHelper->m_pGenerator->GetHelperAs<CHodinaHelper>(pHodina)),
      m_pHodinaDelenie(m_pHodinaHelper ? m_pHodinaHelper->FindHodinaDelenieForClass(m_pHelper->m_pTrieda) : nullptr) {}

void CZiakSeminarPredmetHelperMoznostHodina::BuildNodes() {
    if (!m_pHodinaHelper) return;
    CZiakSeminarPredmetHelper* pHelper = m_pHelper;
    CFastObList* pNodes = &pHelper->m_lstOwnedNodes;
    CSInteger* pLessonPos = m_pHodinaHelper->GetAggregate(PAK_POS);
    // With per-student term sections the lesson's positions are filtered by the option's term
    // node, since the student may sit in different sections in different terms; otherwise the
    // single choice value decides.
    if (pHelper->HasTermOverride() && m_pMoznost->m_pTermNode) {
        auto* pFilter = new CSIntegerFilter(STypH, pLessonPos, m_pMoznost->m_pTermNode, 0, pNodes);
        m_pPos = pFilter;
    } else {
        m_pPos = new CSIntegerZiakHodinaPos(pHelper, m_pHodinaHelper, pLessonPos, m_pMoznost->m_pValueNode, pNodes);
    }
    pHelper->AddNamedObject("Pos#" + std::to_string(m_pMoznost->m_nGroup), m_pPos);

    CSInteger* pUnassigned = pHelper->m_pChoiceVariable->GetUnassignedNode();
    if (m_pHodinaDelenie && m_pHodinaDelenie->m_pZiaci) {
        CHodinaDelenieHelper_Ziaci* pPart = m_pHodinaDelenie->m_pZiaci;
        pPart->m_lstFirst.AddUnique(pHelper);
        pPart->m_lstSecond.AddUnique(pHelper->m_pZiakHelper);
        // Chosen and still open are kept apart: the option's value node goes to one count and the
        // unassigned node to the other, here for the class's part and below for the lesson as a
        // whole.
        if (pPart->m_pMax) pPart->m_pMax->AddSource(m_pMoznost->m_pValueNode);
        if (pPart->m_pCount) pPart->m_pCount->AddSource(pUnassigned);
    }
    m_pHodinaHelper->GetAssignedStudents()->AddSource(m_pMoznost->m_pValueNode);
    m_pHodinaHelper->GetStudentsSecond()->AddSource(pUnassigned);
}

CSInteger* CZiakSeminarPredmetHelperMoznostHodina::GetAggregate(int nKind) {
    if (nKind == PAK_POS) return m_pPos;
    if (!m_pHodinaHelper) return nullptr;
    CFastObList* pNodes = &m_pHelper->m_lstOwnedNodes;
    // The lesson's cards still to come for the student: its unplaced cards while this option is
    // chosen, and none otherwise. A student sits in one section, so a section the student is
    // not in brings the student nothing (counting it would let the class's and the student's
    // blocks keep empty periods for cards that never come); while the choice is open nothing
    // is certain to come.
    CSInteger* pUnassigned = m_pHelper->m_pChoiceVariable->GetUnassignedNode();
    CSIEkvivalenciaPool* pPool = m_pHelper->m_pGenerator->GetEkvivalenciaPool();
    // Each call makes a new constant and selector owned by the request's helper, so a caller that
    // needs the node again should keep it. pOtherwise is only a condition: without that node the
    // lesson has no such aggregate.
    const auto select = [&](int nSTyp, CSInteger* pOtherwise, CSInteger* pSelected) -> CSInteger* {
        if (!pOtherwise || !pSelected || !pPool) return nullptr;
        auto* pNothing = new CSIntegerConstant(pPool, nSTyp, 0, pNodes);
        auto* pNode = new CSIntegerVyberMaxNeumiestnenych(nSTyp, m_pMoznost->m_pValueNode, pUnassigned, pNothing,
                                                          pSelected, pNodes);
        pNode->BindPool(pPool);
        return pNode;
    };
    switch (nKind) {
    case PAK_TYZDEN_MAXNEUMIESTNENYCH:
        return select(STypW, m_pHodinaHelper->GetAggregateAtLevel(PAK_TYZDEN_HODIN, STypW),
                      m_pHodinaHelper->GetAggregateAtLevel(PAK_TYZDEN_MAXNEUMIESTNENYCH, STypW));
    case PAK_TERM_MAXNEUMIESTNENYCH:
        // Term and year ask for the weekly kinds at their own level, while the year count in weeks
        // below has kinds of its own.
        return select(STypT, m_pHodinaHelper->GetAggregateAtLevel(PAK_TYZDEN_HODIN, STypT),
                      m_pHodinaHelper->GetAggregateAtLevel(PAK_TYZDEN_MAXNEUMIESTNENYCH, STypT));
    case PAK_ROK_MAXNEUMIESTNENYCH:
        return select(STypY, m_pHodinaHelper->GetAggregateAtLevel(PAK_TYZDEN_HODIN, STypY),
                      m_pHodinaHelper->GetAggregateAtLevel(PAK_TYZDEN_MAXNEUMIESTNENYCH, STypY));
    case PAK_ROK_MAXNEUMIESTNENYCH_TYZDNOV:
        return select(STypY, m_pHodinaHelper->GetAggregate(PAK_ROK_TYZDNOV),
                      m_pHodinaHelper->GetAggregate(PAK_ROK_MAXNEUMIESTNENYCH_TYZDNOV));
    // Other kinds ignore the choice: they are what the lesson would bring if its option were
    // taken, and the student's CreateAggregate picks the largest option.
    default: return m_pHodinaHelper->GetAggregate(nKind);
    }
}

void CZiakSeminarPredmetHelperMoznostHodina::Describe(SDumpLinks& request) {
    if (request.m_strKey.empty()) {
        request.m_strCaption = m_pHelper->m_sName + ":" + (m_pHodinaHelper ? m_pHodinaHelper->m_sName : std::string());
        request.m_childKeys.push_back("pos");
    } else if (request.m_strKey == "pos") {
        request.m_strCaption = "Pos";
        if (m_pPos) request.m_childObjects.Add(m_pPos);
    }
}

// --- an option ---------------------------------------------------------------------------------------

CZiakSeminarPredmetHelperMoznost::CZiakSeminarPredmetHelperMoznost(CZiakSeminarPredmetHelper* pHelper, int nGroup)
    : m_pHelper(pHelper), m_nGroup(nGroup) {}

void CZiakSeminarPredmetHelperMoznost::BuildNodes() {
    CZiakSeminarPredmetHelper* pHelper = m_pHelper;
    // The parameter's values are indices into m_SectionKeys, not section numbers.
    m_pValueNode = pHelper->m_pChoiceVariable->GetValueNode(pHelper->IndexOfGroup(m_nGroup));
    // Option 0 is kept out, so m_pVybrany is the maximum over the numbered sections only.
    if (m_nGroup > 0 && m_pValueNode) pHelper->m_pVybrany->AddSource(m_pValueNode);
    if (pHelper->HasTermOverride()) m_pTermNode = new CSIntegerTermSectionOverride(pHelper, m_nGroup, &pHelper->m_lstOwnedNodes);
    // Last, because the items read m_pValueNode and m_pTermNode.
    for (CObject* p : m_Items) static_cast<CZiakSeminarPredmetHelperMoznostHodina*>(p)->BuildNodes();
}

void CZiakSeminarPredmetHelperMoznost::Describe(SDumpLinks& request) {
    if (request.m_strKey.empty()) {
        request.m_strCaption = m_pHelper->m_sName + "#" + std::to_string(m_nGroup);
        request.m_childKeys.push_back("volba");
        if (m_pHelper->HasTermOverride()) request.m_childKeys.push_back("termsectionoverride");
        request.m_childObjects.Append(m_Items);
    } else if (request.m_strKey == "volba") {
        request.m_strCaption = "SIVolba";
        if (m_pValueNode) request.m_childObjects.Add(m_pValueNode);
    } else if (request.m_strKey == "termsectionoverride") {
        request.m_strCaption = "SITermSectionOverride";
        if (m_pTermNode) request.m_childObjects.Add(m_pTermNode);
    }
}

CZiakSeminarPredmetHelperMoznostHodina* CZiakSeminarPredmetHelperMoznost::FindHodina(const CHodina* pHodina) const {
    for (CObject* p : m_Items) {
        auto* pItem = static_cast<CZiakSeminarPredmetHelperMoznostHodina*>(p);
        if (pItem->m_pHodina == pHodina) return pItem;
    }
    return nullptr;
}

// --- the request's helper ----------------------------------------------------------------------------

CZiakSeminarPredmetHelper::CZiakSeminarPredmetHelper(CAlgoritmus* pAlgoritmus, CZiakPredmet* pRequest)
    : CZiakSeminarPredmetHelperBase(pAlgoritmus, pAlgoritmus->GetHelperAs<CZiakHelper>(pRequest->m_pZiak)),
      m_pGenerator(pAlgoritmus), m_pRequest(pRequest), m_pTrieda(nullptr),
      m_pZiakHelper(pAlgoritmus->GetHelperAs<CZiakHelper>(pRequest->m_pZiak)), m_nStatus(pRequest->m_nImportance) {
    CZiak* pZiak = pRequest->m_pZiak;
    CPredmet* pPredmet = pRequest->m_pPredmet;
    m_sName = "ZiakPredmet: " + (pZiak ? pZiak->GetName() : std::string()) + " - " +
              (pPredmet ? pPredmet->GetName() : std::string());
    m_pObject = pRequest;
    pAlgoritmus->SetHelperFor(pRequest, this);
    // Has to be set before the lesson loop: each item looks up its class part through m_pTrieda in
    // its constructor.
    if (m_pZiakHelper) m_pTrieda = m_pZiakHelper->m_pTrieda;
    m_bTermOverride = pPredmet && pPredmet->m_bPerStudentParts;
    m_nDefaultSection = -1;

    pAlgoritmus->AddHelper(HelperKindZiakSeminarPredmet, this);
    if (m_pZiakHelper) {
        m_pZiakHelper->m_SeminarPredmety.Add(this);
        m_pZiakHelper->m_AttachedHelpers.Add(this);
    }
    CSIEkvivalenciaPool* pPool = pAlgoritmus->GetEkvivalenciaPool();
    m_pVybrany = new CSIntegerMaxY(&m_lstOwnedNodes);
    m_pSumH = new CSIntegerSumH(&m_lstOwnedNodes);
    if (pPool) {
        m_pVybrany->BindPool(pPool);
        m_pSumH->BindPool(pPool);
    }

    // Added first so that option 0 holds index 0, which ReadDocumentChoice falls back to.
    AddMoznost(0);
    CTriedaPredmetHelper* pTriedaPredmet = m_pTrieda && pPredmet ? m_pTrieda->GetTriedaPredmetHelper(pPredmet, true) : nullptr;
    if (pTriedaPredmet && pZiak)
        for (CObject* p : pTriedaPredmet->m_Hodiny) {
            auto* pHodina = static_cast<CHodina*>(p);
            if (!pHodina->m_lstSeminarTriedy.Contains(pZiak->m_pTrieda)) continue;
            m_Hodiny.Add(pHodina);
            // The list may already hold the lesson, from the groups or another request, hence
            // AddUnique. m_pZiakHelper is set here, since pTriedaPredmet is found only through
            // m_pTrieda, which came from it.
            m_pZiakHelper->m_Hodiny.AddUnique(pHodina);
            // The first lesson of a section creates its option. Lessons of sections 2, 1, 2 give
            // the keys 0, 2, 1, with two items in option 2 and one in option 1.
            CZiakSeminarPredmetHelperMoznost* pMoznost = FindMoznost(pHodina->m_nSeminarGroup);
            if (!pMoznost) pMoznost = AddMoznost(pHodina->m_nSeminarGroup);
            auto* pItem = new CZiakSeminarPredmetHelperMoznostHodina(pMoznost, pHodina);
            pMoznost->m_Items.Add(pItem);
            if (pItem->m_pHodinaHelper) pItem->m_pHodinaHelper->m_StudentLinks.Add(pItem);
            pMoznost->m_Hodiny.Add(pHodina);
        }

    // Comes after the loop, when the set of options is complete, and before BuildNodes, which asks
    // it for value and unassigned nodes.
    m_pChoiceVariable = new CParameterSeminarZiakPredmet(this);
    if (m_bTermOverride) {
        // Both tables get one slot per term before the term parameters are made; -1 means no
        // section, and a negative term count gives empty tables.
        const std::size_t nTerms = static_cast<std::size_t>(std::max(pAlgoritmus->m_nTermCount, 0));
        m_OverrideKeys.assign(nTerms, -1);
        m_Overrides.assign(nTerms, nullptr);
        for (std::size_t t = 0; t < nTerms; ++t) new CParameterZiakPredmetTermSectionOverride(this, static_cast<int>(t));
    }
    for (CObject* p : m_Moznosti) static_cast<CZiakSeminarPredmetHelperMoznost*>(p)->BuildNodes();

    bool bLockedLesson = false;
    if (pZiak)
        for (CObject* p : pZiak->m_lstLockedHodiny)
            if (p && static_cast<CHodina*>(p)->m_pPredmet == pPredmet) bLockedLesson = true;
    if (bLockedLesson) {
        // A locked lesson of the subject pins the whole request: the stored section is loaded
        // first, then the choice and the term parameters receive the document lock.
        ReadDocumentChoice();
        m_pChoiceVariable->m_aLock[ParameterLockDocument] = 1;
        for (CParameterNetworkBase* pTerm : m_Overrides)
            if (pTerm) pTerm->m_aLock[ParameterLockDocument] = 1;
    }
}

CZiakSeminarPredmetHelper::~CZiakSeminarPredmetHelper() = default;

// The caller must have checked with FindMoznost that the section is new: a second option for it
// would share the first one's index. Only sections above 0 count in m_nGroupCount.
CZiakSeminarPredmetHelperMoznost* CZiakSeminarPredmetHelper::AddMoznost(int nGroup) {
    auto* pMoznost = new CZiakSeminarPredmetHelperMoznost(this, nGroup);
    m_Moznosti.Add(pMoznost);
    if (nGroup > 0) ++m_nGroupCount;
    if (std::find(m_SectionKeys.begin(), m_SectionKeys.end(), nGroup) == m_SectionKeys.end()) m_SectionKeys.push_back(nGroup);
    m_nMaxGroup = std::max(m_nMaxGroup, nGroup);
    return pMoznost;
}

void CZiakSeminarPredmetHelper::LinkAlternative() {
    if (m_nStatus != 5 && m_nStatus != 7) return;
    const CPredmet* pAlternateFor = m_pRequest->m_pAlternateFor;
    if (!pAlternateFor) return;
    m_pAlternative = m_pZiakHelper ? m_pZiakHelper->FindSeminarPredmetHelper(pAlternateFor) : nullptr;
    if (m_pAlternative) {
        m_pAlternative->m_Alternatives.Add(this);
        return;
    }
    // Reached when the student has no request for the named subject; this request then stays
    // without m_pAlternative.
    m_pGenerator->AddWarning(0, "Missing alternative to subject in student's subject choice", m_pRequest->m_pZiak, "ziak",
                             std::string());
}

void CZiakSeminarPredmetHelper::ReadDocumentChoice() {
    int nGroup = m_pRequest->GetSeminarGroup();
    int nValue = -1;
    if (nGroup < 0) {
        // No stored section: a request of status 4 to 7, or one with alternatives, takes option 0
        // as a definite choice; others keep -1, which is no option's index. With no alternatives,
        // status 3 gives -1 and status 4 gives 0.
        if ((m_nStatus >= 4 && m_nStatus <= 7) || !m_Alternatives.IsEmpty()) nValue = IndexOfGroup(0);
    } else {
        nValue = IndexOfGroup(nGroup);
    }
    m_pChoiceVariable->SetValue(nValue);
    if (!m_bTermOverride) return;
    for (std::size_t t = 0; t < m_Overrides.size(); ++t) {
        // Terms beyond the request's stored table have no override of their own.
        const int nStored = t < m_pRequest->m_aTermSection.size() ? m_pRequest->m_aTermSection[t] : -1;
        int nTermValue = -1;
        // A stored section that has no option becomes 0 here, whereas the main choice above
        // becomes -1. With keys 0, 2, 1 the stored terms 2, -1, 7 give the values 1, -1, 0.
        if (nStored >= 0) nTermValue = std::max(IndexOfGroup(nStored), 0);
        if (m_Overrides[t]) static_cast<CParameter*>(m_Overrides[t])->SetValue(nTermValue);
    }
}

CZiakSeminarPredmetHelperMoznost* CZiakSeminarPredmetHelper::FindMoznost(int nGroup) const {
    for (CObject* p : m_Moznosti)
        if (static_cast<CZiakSeminarPredmetHelperMoznost*>(p)->m_nGroup == nGroup) return static_cast<CZiakSeminarPredmetHelperMoznost*>(p);
    return nullptr;
}

CZiakSeminarPredmetHelperMoznostHodina* CZiakSeminarPredmetHelper::FindMoznostHodina(const CHodina* pHodina) const {
    if (!pHodina) return nullptr;
    CZiakSeminarPredmetHelperMoznost* pMoznost = FindMoznost(pHodina->m_nSeminarGroup);
    return pMoznost ? pMoznost->FindHodina(pHodina) : nullptr;
}

CSInteger* CZiakSeminarPredmetHelper::GetChoiceValueNode(int nGroup) {
    // A section without an option must be caught here, as -1 is no valid value index.
    const int nIndex = IndexOfGroup(nGroup);
    return nIndex >= 0 && m_pChoiceVariable ? m_pChoiceVariable->GetValueNode(nIndex) : nullptr;
}

void CZiakSeminarPredmetHelper::CollectParameters(CFastObList& list) const {
    if (m_pChoiceVariable) list.Add(m_pChoiceVariable);
    for (CParameterNetworkBase* pTerm : m_Overrides)
        if (pTerm) list.Add(pTerm);
}

// Position of the section in creation order, the inverse of GroupOfIndex. With keys 0, 2, 1,
// section 2 has index 1 and section 5 gives -1.
int CZiakSeminarPredmetHelper::IndexOfGroup(int nGroup) const {
    const auto it = std::find(m_SectionKeys.begin(), m_SectionKeys.end(), nGroup);
    return it == m_SectionKeys.end() ? -1 : static_cast<int>(it - m_SectionKeys.begin());
}

// An index outside the keys, such as the -1 of an open choice, gives -1; with three keys, so does
// index 3.
int CZiakSeminarPredmetHelper::GroupOfIndex(int nIndex) const {
    return nIndex >= 0 && static_cast<std::size_t>(nIndex) < m_SectionKeys.size() ? m_SectionKeys[static_cast<std::size_t>(nIndex)] : -1;
}

void CZiakSeminarPredmetHelper::SetTermGroup(int nTerm, int nGroup) {
    if (nTerm < 0) return;
    const auto nIndex = static_cast<std::size_t>(nTerm);
    // Grows the table on demand: with two slots, setting term 4 makes five and leaves terms 2 and
    // 3 at -1. The slot holds the section number itself, not an index.
    if (m_OverrideKeys.size() <= nIndex) m_OverrideKeys.resize(nIndex + 1, -1);
    m_OverrideKeys[nIndex] = nGroup;
}

void CZiakSeminarPredmetHelper::Describe(SDumpLinks& request) {
    CMiniHelper::Describe(request);
    if (request.m_strKey.empty()) {
        request.m_childKeys.push_back("moznosti");
    } else if (request.m_strKey == "moznosti") {
        request.m_strCaption = "Moznosti: " + std::to_string(m_Moznosti.GetCount());
        request.m_childObjects.Append(m_Moznosti);
    }
}

std::string CZiakSeminarPredmetHelper::GetDebugName() const {
    // Reports the move lock; the document lock set in the constructor does not show here.
    const bool bALocked = m_pChoiceVariable && m_pChoiceVariable->m_aLock[ParameterLockMove] != 0;
    return CMicroHelper::GetDebugName() + "ALocked: " + YesNoText(bALocked) + "\n" + "aktualna volba: " +
           std::to_string(m_nDefaultSection) + "\r\n";
}

// Both places come from the request, so a message about it can name the student and the subject.
void CZiakSeminarPredmetHelper::GetErrorPlace(CObject*& pKde, CObject*& pKde2) const {
    pKde = m_pRequest->m_pZiak;
    pKde2 = m_pRequest->m_pPredmet;
}
