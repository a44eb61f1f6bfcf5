#include "engine/constraints/StudentRelationConstraints.h"

#include <algorithm>
#include <string>

#include "engine/constraints/CChybaItem.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerMinMax.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CParameterSeminarZiakPredmet.h"
#include "engine/model/CTriedaHelper.h"
#include "engine/model/CZiakHelper.h"
#include "engine/model/CZiakSeminarPredmetHelper.h"
#include "lessons/CHodina.h"
#include "lessons/CVztahAdv.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

IMPLEMENT_DYNAMIC(CPodmVztahZiakSeminare, CPodmienka)

namespace {

constexpr int kStudentRelationKey = 32;

/// The request helpers of the student whose subject is on side A (every one with the
/// all-subjects flag).
CFastObList StudentRelationChoices(const CZiakHelper& ziak, const CVztahAdv& vztah) {
    CFastObList out;
    for (CObject* p : ziak.m_SeminarPredmety) {
        auto* pChoice = static_cast<CZiakSeminarPredmetHelper*>(p);
        if (vztah.m_bAllPredmetA || vztah.m_lstPredmetA.Contains(pChoice->m_pRequest->m_pPredmet)) out.Add(pChoice);
    }
    return out;
}

/// Side A's area of the student: its choice-dependent lessons of side A's subjects.
CPlocha* StudentRelationSideA(CZiakHelper& ziak, const CVztahAdv& vztah, const CRok& rok) {
    CFastObList predmety;
    if (vztah.m_bAllPredmetA)
        for (CPredmet* p : rok.m_lstPredmety) predmety.Add(p);
    else
        for (CObject* p : vztah.m_lstPredmetA) predmety.Add(p);
    return ziak.GetSeminarPlochaForPredmety(predmety);
}

/// 1 while the request sits in no section.
CSInteger* StudentRelationNoSection(CZiakSeminarPredmetHelper* pChoice) {
    CSInteger* pNode = pChoice->m_pChoiceVariable->GetValueNode(pChoice->IndexOfGroup(0));
    return pNode ? pNode : pChoice->m_pChoiceVariable->GetUnassignedNode();
}

}  // namespace

bool CPodmVztahZiakSeminare::IsStudentRuleType(int nType) {
    switch (nType) {
    case 2: case 35: case 44: case 45: case 46: case 47: case 52: case 53: case 62: case 65: case 66: return true;
    default: return false;
    }
}

CPodmVztahZiakSeminare::CPodmVztahZiakSeminare(CZiakHelper* pZiak, CVztahAdv* pVztah)
    : CPodmienka(pZiak), m_pZiak(pZiak), m_pVztah(pVztah) {
    m_sName = "CPodmVztahZiakSeminare";
    m_sUINazov = pVztah->GetName();
    m_sNastav = "vztahadv";
    m_pNastavObject = pVztah;
    CAlgoritmus* pAlgoritmus = pZiak->m_pGenerator;
    CSIEkvivalenciaPool* pPool = pAlgoritmus->GetEkvivalenciaPool();
    const CRok& rok = *pAlgoritmus->GetRok();
    const CFastObList choices = StudentRelationChoices(*pZiak, *pVztah);
    const int n = pVztah->m_nParam1;
    CCheck* pLast = nullptr;
    const auto watch = [&](CSInteger* pNode, int nAllowed, CPlocha* pArea, int nBound) {
        auto* pCheck = new CCheck(this);
        if (pArea) pCheck->AddPlocha(pArea);
        pCheck->WatchNode(pNode, nAllowed);
        pCheck->m_nMaxRelaxation = nBound;
        pLast = pCheck;
        return pCheck;
    };
    switch (pVztah->m_nType) {
    case 2: {
        int nCount = 0;
        for (CObject* p : choices) nCount = std::max(nCount, static_cast<CZiakSeminarPredmetHelper*>(p)->m_nMaxGroup);
        CFastObList perNumber;
        for (int i = 1; i <= nCount; ++i) {
            CFastObList nodes;
            for (CObject* p : choices)
                if (CSInteger* pNode = static_cast<CZiakSeminarPredmetHelper*>(p)->GetChoiceValueNode(i)) nodes.Add(pNode);
            if (!nodes.IsEmpty()) perNumber.Add(CreateSumNode(pPool, STypY, nodes, &m_lstNodes));
        }
        CSInteger* pDistinct = CreateSumBoolNode(pPool, STypY, perNumber, &m_lstNodes);
        pZiak->AddNamedObject("volieb", pDistinct);
        watch(pDistinct, 1, StudentRelationSideA(*pZiak, *pVztah, rok), 100);
        break;
    }
    case 46: {
        CPlocha* pArea = StudentRelationSideA(*pZiak, *pVztah, rok);
        int nMost = 1;
        for (CObject* p : pArea->m_Hodiny) {
            const CTerm* pDef = static_cast<CHodina*>(p)->m_pTermDef;
            if (!pDef) continue;
            for (int nMask : pDef->m_masks) nMost = std::max(nMost, __builtin_popcount(static_cast<unsigned>(nMask)));
        }
        if (nMost >= rok.GetTermCount()) {
            AddZlavaKey(6);
            break;
        }
        CFastObList sources;
        if (CSInteger* pTerms = pArea->GetAggregate(PAK_TERM_SUMBOOL)) sources.Add(pTerms);
        watch(CreateSumBoolNode(pPool, STypY, sources, &m_lstNodes), nMost, pArea, rok.GetTermCount() - nMost);
        break;
    }
    case 52:
    case 53: {
        CFastObList assigned;
        CFastObList noSection;
        for (CObject* p : choices) {
            auto* pChoice = static_cast<CZiakSeminarPredmetHelper*>(p);
            assigned.Add(pChoice->m_pVybrany);
            noSection.Add(StudentRelationNoSection(pChoice));
        }
        CPlocha* pArea = StudentRelationSideA(*pZiak, *pVztah, rok);
        const int nChoices = choices.GetCount();
        if (pVztah->m_nType == 53)
            watch(CreateSumNode(pPool, STypY, assigned, &m_lstNodes), n, pArea, nChoices + n);
        else
            watch(CreateSumNode(pPool, STypY, noSection, &m_lstNodes), nChoices - n, pArea, nChoices + n);
        break;
    }
    case 65:
    case 66: {
        const bool bInside = pVztah->m_nType == 65;
        for (CObject* p : choices) {
            auto* pChoice = static_cast<CZiakSeminarPredmetHelper*>(p);
            CFastObList wrong;
            int nAcceptable = 0;
            for (CObject* q : pChoice->m_Moznosti) {
                auto* pMoznost = static_cast<CZiakSeminarPredmetHelperMoznost*>(q);
                if (pMoznost->m_Hodiny.IsEmpty()) continue;  // the option without a section
                bool bTeacher = false;
                for (CObject* h : pMoznost->m_Hodiny)
                    for (CObject* u : static_cast<CHodina*>(h)->m_lstUcitelia)
                        bTeacher = bTeacher || pVztah->m_bAllUcitelA || pVztah->m_lstUcitelA.Contains(u);
                if (bTeacher == bInside)
                    ++nAcceptable;
                else if (pMoznost->m_pValueNode)
                    wrong.Add(pMoznost->m_pValueNode);
            }
            if (nAcceptable == 0) AddZlavaKey(1);
            if (!wrong.IsEmpty())
                watch(CreateSumNode(pPool, STypY, wrong, &m_lstNodes), 0, pChoice->GetOwnPlocha(), wrong.GetCount());
        }
        break;
    }
    default: break;  // the other student rule types are not built yet
    }
    if (pLast) pLast->SetImportance(pVztah->m_nImportance < 0 ? 1 : pVztah->m_nImportance);
    PrepareChecks(kStudentRelationKey);
}

void CPodmVztahZiakSeminare::ReportErrors(CChybaItem& item) {
    const int nType = m_pVztah->m_nType;
    if ((nType != 52 && nType != 53) || m_lstChecks.IsEmpty()) return;
    CSInteger* pOut = static_cast<CCheck*>(m_lstChecks.GetAt(0))->GetOutputNode();
    if (!pOut) return;
    const int b = pOut->GetMaxValue();
    const int n = m_pVztah->m_nParam1;
    if (nType == 52 && b >= 1) item.m_Text = std::to_string(n - b) + "<" + std::to_string(n);
    if (nType == 53) item.m_Text = std::to_string(n + b) + ">" + std::to_string(n);
}

void BuildStudentRelationConstraints(CTriedaHelper* pTrieda) {
    CAlgoritmus* pAlgoritmus = pTrieda->m_pGenerator;
    if (pAlgoritmus->IsZlavaOff(kStudentRelationKey)) return;
    for (CVztahAdv* pVztah : pAlgoritmus->GetRok()->m_lstVztahyAdv) {
        if (!pVztah->m_bEnabled || !CPodmVztahZiakSeminare::IsStudentRuleType(pVztah->m_nType)) continue;
        if (!pVztah->m_bZiaci && !pVztah->m_bAllTriedaA && !pVztah->m_lstTriedaA.Contains(pTrieda->m_pTrieda)) continue;
        for (CObject* p : pTrieda->m_Ziaci) {
            auto* pZiak = static_cast<CZiakHelper*>(p);
            if (pVztah->m_bZiaci && !pVztah->m_lstZiaci.Contains(pZiak->m_pZiak)) continue;
            if (StudentRelationChoices(*pZiak, *pVztah).IsEmpty()) continue;
            new CPodmVztahZiakSeminare(pZiak, pVztah);
        }
    }
}
