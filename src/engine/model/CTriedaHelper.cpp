/*
 * Collects what the generator needs to know about one class before any network is built. The
 * constructor works in dependent steps: it sets the mode flags, walks the lessons of the class's
 * groups, adds seminar lessons in student mode, and only then creates subject and division helpers
 * from the gathered lists. The flags found during the walk, above all m_bYearLevel, later decide
 * whether the block network works per week or per year. The remaining methods look up those
 * helpers or answer questions about a lesson from the class's point of view.
 */
#include "engine/model/CTriedaHelper.h"

#include <cstdlib>

#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerDayShape.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/model/BreakNodes.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CDelenieHelper.h"
#include "engine/model/CHodinaDelenieHelper.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CTriedaPredmetHelper.h"
#include "lessons/CHodina.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"

IMPLEMENT_DYNAMIC(CTriedaHelper, CHelper)

CTriedaHelper::CTriedaHelper(CAlgoritmus* pAlgoritmus, CTrieda* pTrieda)
    : CHelper(pAlgoritmus), m_pGenerator(pAlgoritmus), m_pTrieda(pTrieda) {
    m_pObject = pTrieda;
    pAlgoritmus->SetHelperFor(pTrieda, this);
    m_sName = "Trieda: " + pTrieda->GetShortName();
    pAlgoritmus->AddHelper(HelperKindTrieda, this);
    CRok* pRok = pAlgoritmus->GetRok();
    // The first teacher in the year's order who lists the class wins; others listing it are
    // ignored.
    for (CUcitel* pUcitel : pRok->m_lstUcitelia)
        if (pUcitel->m_lstTriedy.Contains(pTrieda)) {
            m_pTriedny = pUcitel;
            break;
        }
    const bool bStudentMode = pAlgoritmus->hsmode != 0;
    const int nZiakov = pTrieda->CollectEntireZiak(nullptr, false);
    if (bStudentMode && nZiakov > 0) {
        // One hand-made partial group with lessons is enough to turn the per-student rule off.
        // Entire-class groups, automatic groups and groups without lessons do not count.
        bool bPartialWithLessons = false;
        for (CObject* p : pTrieda->m_lstSkupiny) {
            const auto* pSkupina = DynamicDowncast<CSkupina>(p);
            if (pSkupina && !pSkupina->m_bEntireClass && !pSkupina->m_bAutomatic && !pSkupina->m_lstHodiny.IsEmpty())
                bPartialWithLessons = true;
        }
        m_bPoZiakoch = !bPartialWithLessons;
    }
    // Mode 0 is automatic and mode 2 switches the block off. Mode 1 sets neither flag, and
    // ComputeBlockWindows then takes the windows entered by hand.
    m_bAutoBlok = pTrieda->m_nManualnyBlok == 0;
    m_bNoBlok = pTrieda->m_nManualnyBlok == 2;
    // atoi gives 0 for empty or non-numeric text, so a missing field, 0 and a negative number all
    // mean no limit, while the text 3 gives a limit of 3.
    const int nGapLimit = std::atoi(pTrieda->GetCustomFieldValue("blokMaxDier").c_str());
    m_nGapLimit = nGapLimit > 0 ? nGapLimit : 0;
    m_bGapLimitSet = m_nGapLimit >= 1;

    // Break nodes: a break of the class before the period (periods 0 and 1 never).
    CSIEkvivalenciaPool* pPool = pAlgoritmus->GetEkvivalenciaPool();
    m_pPrestavkaPredHodinou = BuildBreakNode(*pPool, *pRok, pTrieda, false, &m_OwnedObjects);
    m_pVelkaPrestavkaPredHodinou = BuildBreakNode(*pPool, *pRok, pTrieda, true, &m_OwnedObjects);

    // Lessons and subjects of the class's groups.
    for (CObject* p : pTrieda->m_lstSkupiny) {
        auto* pSkupina = DynamicDowncast<CSkupina>(p);
        if (!pSkupina) continue;
        // Recorded before the skip below, so the entire-class group is known even when it is
        // automatic and its lessons are passed over.
        if (pSkupina->m_bEntireClass) m_pCelaTrieda = pSkupina;
        if (bStudentMode && pSkupina->m_bAutomatic) continue;
        for (CObject* q : pSkupina->m_lstHodiny) {
            auto* pHodina = DynamicDowncast<CHodina>(q);
            if (!pHodina) continue;
            m_Hodiny.AddUnique(pHodina);
            if (pHodina->m_pPredmet) m_Predmety.AddUnique(pHodina->m_pPredmet);
            // The length counts the periods after the first one, so any value above 0 means a
            // lesson of two or more periods.
            if (pHodina->m_nLength > 0) m_bMultiPeriod = true;
            // More than one mask means the generator still has to choose, so the lesson's term or
            // week is not fixed.
            const bool bTermChoice = pHodina->m_pTermDef && pHodina->m_pTermDef->GetMaskCount() > 1;
            const bool bWeekChoice = pHodina->m_pTyzdenDef && pHodina->m_pTyzdenDef->GetMaskCount() > 1;
            if (bTermChoice || bWeekChoice) m_bVariableWeeks = true;
        }
    }
    // Seminar lessons name their classes directly, so they are searched for in the whole year.
    // AddUnique keeps a lesson already found through a group from appearing twice.
    if (bStudentMode)
        for (CHodina* pHodina : pRok->m_lstHodiny) {
            if (!pHodina->m_lstSeminarTriedy.Contains(pTrieda)) continue;
            m_Hodiny.AddUnique(pHodina);
            if (pHodina->m_pPredmet) {
                m_Predmety.AddUnique(pHodina->m_pPredmet);
                m_SeminarPredmety.AddUnique(pHodina->m_pPredmet);
            }
        }
    m_bYearLevel = m_bVariableWeeks;

    // Runs after both lesson walks, because only then does m_Predmety hold the seminar subjects
    // too.
    for (CObject* p : m_Predmety) new CTriedaPredmetHelper(this, static_cast<CPredmet*>(p));

    for (int i = 0; i < pTrieda->m_nDeleniaCount; ++i) {
        if (bStudentMode) {
            bool bSkip = false;
            for (CObject* p : pTrieda->m_lstSkupiny) {
                const auto* pSkupina = DynamicDowncast<CSkupina>(p);
                // The group with index 0 stands for its whole division: if it is automatic,
                // student mode makes no helper for the division.
                if (pSkupina && pSkupina->m_nDelenie == i && pSkupina->m_nIndex == 0) bSkip = pSkupina->m_bAutomatic != 0;
            }
            if (bSkip) continue;
        }
        new CDelenieHelper(this, i);
    }
    // The students division has index -1, which cannot clash with the numbered divisions from 0
    // up. It is made for a class with students even outside student mode.
    if (!m_SeminarPredmety.IsEmpty() || nZiakov > 0) new CDelenieHelper(this, -1);
}

CTriedaPredmetHelper* CTriedaHelper::GetTriedaPredmetHelper(CPredmet* pPredmet, bool bCreate) {
    for (CObject* p : m_TriedaPredmety)
        if (static_cast<CTriedaPredmetHelper*>(p)->m_pPredmet == pPredmet) return static_cast<CTriedaPredmetHelper*>(p);
    // A null subject never creates a helper, even with bCreate set.
    return bCreate && pPredmet ? new CTriedaPredmetHelper(this, pPredmet) : nullptr;
}

CDelenieHelper* CTriedaHelper::FindDelenie(int nDelenie) const {
    for (CObject* p : m_Delenia)
        if (static_cast<CDelenieHelper*>(p)->m_nDelenie == nDelenie) return static_cast<CDelenieHelper*>(p);
    return nullptr;
}

// A lesson without a helper, or without a division for this class, counts as not certain.
bool CTriedaHelper::IsLessonCertain(CHodina* pHodina) {
    auto* pLesson = m_pGenerator->GetHelperAs<CHodinaHelper>(pHodina);
    const CHodinaDelenieHelper* pDelenie = pLesson ? pLesson->FindHodinaDelenieForClass(this) : nullptr;
    return pDelenie && pDelenie->m_pSkupiny;
}

// Returns null when any link is missing: the lesson's helper, its division for this class, or that
// division's students part. Callers have to test the result.
CSInteger* CTriedaHelper::GetLessonAggregate(CHodina* pHodina, int nKind) {
    auto* pLesson = m_pGenerator->GetHelperAs<CHodinaHelper>(pHodina);
    CHodinaDelenieHelper* pDelenie = pLesson ? pLesson->FindHodinaDelenieForClass(this) : nullptr;
    return pDelenie && pDelenie->m_pZiaci ? pDelenie->m_pZiaci->GetZiaciAggregate(nKind) : nullptr;
}

std::string CTriedaHelper::GetDebugName() const {
    std::string text = "TriedaHelper: " + m_pTrieda->GetName() + "\r\n";
    if (m_bPoZiakoch) text += "po ziakoch\r\n";
    text += "Ziakov: " + std::to_string(m_Ziaci.GetCount()) + "\r\n";
    // Null nodes print as empty text, so this also works in block mode 2, where most of the block
    // nodes are never created.
    auto nodeText = [](const CSInteger* pNode) { return pNode ? pNode->ToString() : std::string(); };
    text += "m_MaxInBlokMax: " + nodeText(m_pMaxInBlokMaxW) + "\r\n";
    text += "m_MaxVyuc:\r\n" + nodeText(m_pMaxVyuc) + "\r\n";
    text += "m_MaxVyucVelkostAktivna: " + nodeText(m_pMaxVyucVelkostAktivna) + "\r\n";
    text += "m_Blok:\r\n" + nodeText(m_pBlok) + "\r\n";
    text += "m_BlokVelkostAktivna: " + nodeText(m_pBlokVelkostAktivnaW) + "\r\n";
    text += "m_MaxInBlok: " + nodeText(m_pMaxInBlokW) + "\r\n";
    text += "m_MinBlokVelkostAktivna: " + nodeText(m_pMinBlokVelkostAktivna) + "\r\n";
    text += "m_OutMinBlokVelkost: " + nodeText(m_pOutMinBlokVelkost) + "\r\n";
    for (const std::string& strName : GetNameOrder()) {
        const CObject* pObject = FindNamedObject(strName);
        const auto* pNode = DynamicDowncast<CSInteger>(pObject);
        text += strName + ":\r\n" + (pNode ? pNode->ToString() : std::string()) + "\r\n";
    }
    return text;
}
