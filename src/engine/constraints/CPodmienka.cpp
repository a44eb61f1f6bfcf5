/*
 * Holds the shared behaviour of a constraint: a list of checks, a verdict drawn from them, and the
 * error items shown to the user. The constructor enters the constraint in its owning helper's
 * list; derived constructors then build their checks and may end with PrepareChecks, which makes
 * them strict unless the given key is soft. For reporting, CollectErrorItems creates the items,
 * FillErrorItem fills in place, texts, icon, importance and points, and the virtual ReportErrors
 * adds rows or replaces texts. IsBrokenWish and CanBeRepaired judge the same checks for other
 * callers. A constraint without checks counts as satisfied and shows up only through its problem
 * kinds.
 */
#include "engine/model/CPodmienka.h"

#include <algorithm>

#include "core/Importance.h"
#include "engine/constraints/CChybaItem.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CHelper.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CParameter.h"
#include "platform/Translate.h"

IMPLEMENT_DYNAMIC(CPodmienka, CPodmienkaBase)
IMPLEMENT_DYNAMIC(CPodmienkaParameterPrideleny, CPodmienka)
IMPLEMENT_DYNAMIC(CPodmWarning, CPodmienka)

// --- problem kinds and importances ---------------------------------------------------------

std::string GetProblemKindText(int nKind) {
    // Two kinds share the text #2986; only the suffix tells ProblemKindTooManyCards from
    // ProblemKind4.
    switch (nKind) {
    case ProblemKindCapacity: return TranslateText("#2983");
    case ProblemKindNotSplit: return TranslateText("#2984");
    case ProblemKind3: return TranslateText("#2985");
    case ProblemKind4: return TranslateText("#2986");
    case ProblemKind5: return TranslateText("#3037");
    case ProblemKindDefinition: return "Error in definition of constraint";
    case ProblemKindNotImplemented: return "Constraint is not implemented";
    case ProblemKindTooManyCards: return TranslateText("#2986") + " (Too many cards)";
    default: return "???";
    }
}

// Kind 0 adds no prefix, so a constraint can ask for an item through its problem kinds and still
// keep its plain name.
std::string PrefixProblemKind(const std::string& strText, int nKind) {
    return nKind > 0 ? GetProblemKindText(nKind) + " -> " + strText : strText;
}

// Gives the strongest importance, where ImportanceOptimize counts as the weakest although it ends
// the range. Low, High, Optimize folds to High; Optimize alone stays Optimize. An empty list gives
// -1, and so does a value out of range among several. A single value comes back without the range
// test.
int FoldCheckImportances(const std::vector<int>& importances) {
    if (importances.empty()) return -1;
    auto inRange = [](int n) { return n >= ImportanceLow && n <= ImportanceOptimize; };
    int nCurrent = importances.front();
    for (std::size_t i = 1; i < importances.size(); ++i) {
        const int nNext = importances[i];
        if (!inRange(nCurrent) || !inRange(nNext)) return -1;
        // Optimize gives way to whatever follows it and does not replace another value; otherwise
        // the larger one wins.
        if (nCurrent == ImportanceOptimize || (nNext != ImportanceOptimize && nNext >= nCurrent)) nCurrent = nNext;
    }
    return nCurrent;
}

// --- CPodmienka -------------------------------------------------------------------------------

CPodmienka::CPodmienka(CMiniHelper* pHelper)
    : CPodmienkaBase(pHelper ? pHelper->m_pAlgoritmus : nullptr),
      m_pHelper(pHelper),
      m_pOwningHelper(pHelper ? pHelper->GetOwner() : nullptr) {
    // Creators such as CTriedaHelper::CreateConstraints drop the result of new, so this list is
    // how the owner reaches the constraint later.
    if (m_pOwningHelper) m_pOwningHelper->m_Podmienky.Add(this);
}

CPodmienka::~CPodmienka() = default;

// Null for a constraint without a helper; the callers below test for that.
CAlgoritmus* CPodmienka::GetAlgoritmus() const { return m_pHelper ? m_pHelper->GetAlgoritmus() : nullptr; }

// FillErrorItem calls this after setting the texts, so an override may replace m_TextAppend or
// m_TextDetaily.
void CPodmienka::ReportErrors(CChybaItem& item) {
    // A rule without reports of its own shows where its checks fail.
    for (CObject* p : m_lstChecks) {
        auto* pCheck = static_cast<CCheck*>(p);
        if (!pCheck->IsDisabled() && !pCheck->IsSatisfied()) pCheck->DescribeViolations(item);
    }
}

// True for an empty list, which is why CollectErrorItems tests for missing checks separately.
bool CPodmienka::IsSatisfied() {
    for (CObject* p : m_lstChecks)
        if (!static_cast<CCheck*>(p)->IsSatisfied()) return false;
    return true;
}

// Accepts the placement by default; a constraint that can reject a card early overrides this, as
// CPodmBlok does.
int CPodmienka::CheckPlacement(CCheck*, CParameterBase*, int, int, int, int) { return RejectNone; }

// A negative value means there is no limit to show; FillErrorItem prints it from 0 up.
int CPodmienka::GetLimit() { return -1; }

bool CPodmienka::IsHeuristic() const { return false; }

// An empty key asks for the constraint itself, "checks" for its list; other keys leave the request
// as it was.
void CPodmienka::FillDebugInfo(SDumpLinks& request) {
    if (request.m_strKey.empty()) {
        request.m_strDetails = m_sName;
        request.m_strCaption = GetDescription();
        request.m_childObjects.Append(m_lstChecks);
    } else if (request.m_strKey == "checks") {
        request.m_strCaption = "Checks: " + std::to_string(m_lstChecks.GetCount());
        request.m_childObjects.Append(m_lstChecks);
    }
}

// Call this last in a constructor, since it reaches only checks already in the list. An importance
// set before, such as ImportanceNormal, therefore survives only when the key is soft, or for the
// checks skipped below.
void CPodmienka::PrepareChecks(int nZlavaKey) {
    const CAlgoritmus* pAlgoritmus = GetAlgoritmus();
    if (!pAlgoritmus || pAlgoritmus->IsZlavaSoft(nZlavaKey, true)) return;
    for (CObject* p : m_lstChecks) {
        auto* pCheck = static_cast<CCheck*>(p);
        if (pCheck->m_bOptimize || !pCheck->m_pBody) continue;
        // Strict weight, scaled by the body's level; a relaxation table becomes all 0.
        pCheck->SetImportance(ImportanceStrict);
    }
}

// Takes the cached name first, then the translated id, then the type names of the checks. The
// result is cached once it is not empty, so checks added later no longer change it.
std::string CPodmienka::GetUIName() {
    if (!m_sUINazov.empty()) return m_sUINazov;
    if (m_pszUINameId) {
        m_sUINazov = TranslateText(m_pszUINameId);
        if (m_pszUINameDetailId) m_sUINazov += " (" + TranslateText(m_pszUINameDetailId) + ")";
        return m_sUINazov;
    }
    // Repeated types are named once: three checks of types A, B, A give "A, B". Checks with a
    // negative type have no name to add.
    std::vector<std::string> names;
    for (CObject* p : m_lstChecks) {
        const int nTyp = static_cast<CCheck*>(p)->m_nTyp;
        if (nTyp < 0) continue;
        std::string strName = CCheck::GetTypeName(nTyp);
        if (std::find(names.begin(), names.end(), strName) == names.end()) names.push_back(std::move(strName));
    }
    for (std::size_t i = 0; i < names.size(); ++i) m_sUINazov += (i ? ", " : "") + names[i];
    return m_sUINazov;
}

std::string CPodmienka::GetDescription() {
    return m_sName + "\r\n" + "UINazov: " + GetUIName() + "\r\n" +
           "Kde: " + (m_pOwningHelper ? m_pOwningHelper->m_sName : std::string()) + "\r\n" +
           "Checks: " + std::to_string(m_lstChecks.GetCount()) + "\r\n";
}

// The order matters: defaults come first, ReportErrors may then override them, and the points are
// summed last. CollectProblemKindItems in turn overrides the text and icon set here.
void CPodmienka::FillErrorItem(CChybaItem& item) {
    item.m_pKde = m_pOwningHelper ? m_pOwningHelper->m_pObject : nullptr;
    item.m_pKde2 = nullptr;
    if (m_pHelper) m_pHelper->GetErrorPlace(item.m_pKde, item.m_pKde2);
    item.m_pPodmienka = this;
    item.m_PodmienkaNazov = m_sName;
    item.m_Text = GetUIName();

    bool bAllSatisfied = true;
    bool bAllOptimize = true;
    for (CObject* p : m_lstChecks) {
        const auto* pCheck = static_cast<const CCheck*>(p);
        if (!pCheck->IsSatisfied()) bAllSatisfied = false;
        if (!pCheck->m_bOptimize) bAllOptimize = false;
    }
    // Icon 1 marks a violated constraint, 3 a satisfied one whose checks all just optimize, 0 the
    // rest. CanBeRepaired may run a repair search, so it is asked only on a violation.
    if (!bAllSatisfied) {
        item.m_nIkona = 1;
        item.m_bLocked = !CanBeRepaired();
    } else {
        // With no checks bAllOptimize is still true, hence the test for an empty list.
        item.m_nIkona = !m_lstChecks.IsEmpty() && bAllOptimize ? 3 : 0;
        item.m_bLocked = false;
    }
    item.m_bHeuristika = IsHeuristic();
    item.m_Nastav = m_sNastav;
    item.m_pNastavObject = m_pNastavObject;
    // With m_sHelpID empty, CPodmBlok gets "verification-CPodmBlok", so renaming m_sName also
    // changes the help topic.
    item.m_HelpID = "verification-" + (m_sHelpID.empty() ? m_sName : m_sHelpID);

    if (m_bDetailedReport) {
        std::vector<std::string> texts;
        // A lone check gives just its violation text. Among several, the type name goes in front
        // to tell them apart, and equal texts are listed once.
        if (m_lstChecks.GetCount() == 1) {
            const auto* pCheck = static_cast<const CCheck*>(m_lstChecks.GetAt(0));
            if (!pCheck->IsSatisfied()) item.m_TextAppend = pCheck->GetViolationText();
        } else {
            for (CObject* p : m_lstChecks) {
                const auto* pCheck = static_cast<const CCheck*>(p);
                if (pCheck->IsSatisfied() || pCheck->m_nTyp < 0) continue;
                std::string strText = CCheck::GetTypeName(pCheck->m_nTyp);
                const std::string strViolation = pCheck->GetViolationText();
                if (!strViolation.empty()) strText += " " + strViolation;
                if (std::find(texts.begin(), texts.end(), strText) == texts.end()) texts.push_back(std::move(strText));
            }
            for (std::size_t i = 0; i < texts.size(); ++i) item.m_TextAppend += (i ? ", " : "") + texts[i];
        }
    }

    // Violated checks decide the importance. Only when there are none do the satisfied ones count,
    // and then values out of range are left out, since one of them among several would fold to -1.
    std::vector<int> importances;
    for (CObject* p : m_lstChecks) {
        const auto* pCheck = static_cast<const CCheck*>(p);
        if (!pCheck->IsSatisfied()) importances.push_back(pCheck->m_nImportance);
    }
    if (importances.empty())
        for (CObject* p : m_lstChecks) {
            const int nImportance = static_cast<const CCheck*>(p)->m_nImportance;
            if (nImportance >= ImportanceLow && nImportance <= ImportanceOptimize) importances.push_back(nImportance);
        }
    item.m_nImportance = FoldCheckImportances(importances);

    item.m_nLimit = GetLimit();
    // The bare limit is a fallback for when no violation text was written; it must come before
    // ReportErrors, which may put a fuller text in its place.
    if (item.m_nLimit >= 0 && item.m_TextAppend.empty()) item.m_TextAppend = std::to_string(item.m_nLimit);
    ReportErrors(item);
    std::int64_t nBody = 0;
    for (CObject* p : m_lstChecks) nBody += static_cast<const CCheck*>(p)->GetPointsPerWeek();
    item.m_nBody = nBody;
}

// Makes one item per recorded problem kind, whether or not the checks hold. Text and icon are
// changed after FillErrorItem because that call would overwrite them.
void CPodmienka::CollectProblemKindItems(CFastObList& out) {
    const CAlgoritmus* pAlgoritmus = GetAlgoritmus();
    CSIEkvivalenciaPool* pPool = pAlgoritmus ? pAlgoritmus->GetEkvivalenciaPool() : nullptr;
    CRok* pRok = pAlgoritmus ? pAlgoritmus->GetRok() : nullptr;
    for (int nKind : m_lstZlavaKeys) {
        auto* pItem = new CChybaItem(pPool);
        pItem->m_pRok = pRok;
        FillErrorItem(*pItem);
        pItem->m_Text = PrefixProblemKind(pItem->m_Text, nKind);
        pItem->m_nIkona = 2;
        if (m_pProblemPlocha) pItem->AddRowForObject(m_pProblemPlocha->m_pHelper, &m_pProblemPlocha->m_Hodiny);
        out.Add(pItem);
    }
}

// Problem kinds are collected even with bOnlyViolated set and the constraint satisfied; the flag
// filters only the item for the checks.
void CPodmienka::CollectErrorItems(CFastObList& out, bool bOnlyViolated) {
    CollectProblemKindItems(out);
    if (m_lstChecks.IsEmpty()) return;
    if (bOnlyViolated && IsSatisfied()) return;
    const CAlgoritmus* pAlgoritmus = GetAlgoritmus();
    auto* pItem = new CChybaItem(pAlgoritmus ? pAlgoritmus->GetEkvivalenciaPool() : nullptr);
    CRok* pRok = pAlgoritmus ? pAlgoritmus->GetRok() : nullptr;
    pItem->m_pRok = pRok;
    FillErrorItem(*pItem);
    out.Add(pItem);
}

// True when the folded importance of the failing checks lies between Low and High. Failures of
// optimizing checks alone do not count, nor does a fold of -1.
bool CPodmienka::IsBrokenWish() {
    // The constraint's own answer first: some constraints never count as violated.
    if (IsHeuristic() || IsSatisfied()) return false;
    std::vector<int> importances;
    for (CObject* p : m_lstChecks) {
        const auto* pCheck = static_cast<const CCheck*>(p);
        if (!pCheck->IsSatisfied()) importances.push_back(pCheck->m_nImportance);
    }
    // An overridden IsSatisfied may say no while no single check fails; there is then no
    // importance to judge.
    if (importances.empty()) return false;
    const int nImportance = FoldCheckImportances(importances);
    return nImportance >= ImportanceLow && nImportance <= ImportanceHigh;
}

// A violation is repairable if a check's own variable can still change, or if the repair search
// resolves one of the collisions gathered from the other checks.
bool CPodmienka::CanBeRepaired() {
    CFastDObList collisions;
    for (CObject* p : m_lstChecks) {
        auto* pCheck = static_cast<CCheck*>(p);
        if (auto* pVariable = dynamic_cast<CParameterNetworkBase*>(pCheck->m_pParamObject)) {
            // An unlocked variable that need not be assigned is enough by itself; a required one
            // counts only while its check fails. Variable checks add no collisions.
            const bool bRequired = pVariable->m_CheckPrideleny.m_bRequired != 0;
            if (!pVariable->IsLocked() && (!bRequired || !pCheck->IsSatisfied())) return true;
            continue;
        }
        pCheck->CollectCollisions(collisions);
    }
    if (collisions.IsEmpty()) return false;
    // Each collision goes to the kick-out search as its only problem; until the generator has
    // one, no collision counts as repairable.
    CAlgoritmus* pAlgoritmus = GetAlgoritmus();
    if (!pAlgoritmus || !pAlgoritmus->m_pRepairSearch) return false;
    for (CObject* p : collisions)
        if (pAlgoritmus->m_pRepairSearch->TryRepair(static_cast<CKolizia2*>(p), 500)) return true;
    return false;
}

// --- CPodmienkaParameterPrideleny ---------------------------------------------------------------

CPodmienkaParameterPrideleny::CPodmienkaParameterPrideleny(CMiniHelper* pHelper, CParameter* pParameter)
    : CPodmienka(pHelper), m_pParameter(pParameter), m_pCheck(CreateParameterCheck(this, pParameter)) {
    // The check is created in the initializer list with this constraint as its argument; that
    // works because the CPodmienka base is complete by then.
    m_sName = "CPodmienkaParameterPrideleny";
}

void CPodmienkaParameterPrideleny::FillDebugInfo(SDumpLinks& request) {
    CPodmienka::FillDebugInfo(request);
    if (request.m_strKey.empty() && m_pParameter) request.m_childObjects.Add(m_pParameter);
}

// --- CPodmWarning -----------------------------------------------------------------------------

namespace {

// Makes a node of constant 0 at period level, so a colour marks nothing until a constraint gives
// it values through CopyValuesFrom.
CSInteger* NewPodmWarningNode(CSIEkvivalenciaPool* pPool, CFastObList* pOwner) {
    auto* pNode = new CSIntegerConstantH(pPool, 0, pOwner);
    if (pPool) pNode->SetEkvivalencia(pPool->GetLevelEkvivalencia(STypH));
    return pNode;
}

}  // namespace

// Creates colour nodes but no checks, so a warning becomes visible through a problem kind and not
// through a violation.
CPodmWarning::CPodmWarning(CMiniHelper* pHelper) : CPodmienka(pHelper) {
    m_sName = "CPodmWarning";
    CSIEkvivalenciaPool* pPool = m_pAlgoritmus ? m_pAlgoritmus->GetEkvivalenciaPool() : nullptr;
    m_pColour1 = NewPodmWarningNode(pPool, &m_lstNodes);
    m_pColour2 = NewPodmWarningNode(pPool, &m_lstNodes);
    m_pColour3 = NewPodmWarningNode(pPool, &m_lstNodes);
}

void CPodmWarning::ReportErrors(CChybaItem& item) {
    item.AddRowForObject(m_pOwningHelper, nullptr, m_lstKarty.IsEmpty() ? nullptr : &m_lstKarty, nullptr, false,
                         m_pColour1, m_pColour2, m_pColour3);
    if (!m_strText.empty()) item.m_TextDetaily = m_strText;
}
