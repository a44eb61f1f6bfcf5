#include "engine/constraints/SeminarConflictHeuristic.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/constraints/CChybaItem.h"
#include "engine/constraints/SpaceHeuristics.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CCheckConstruct.h"
#include "engine/expressions/CPlocha.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CHodinaDelenieHelper.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CParameterSeminarZiakPredmet.h"
#include "engine/model/CRokHelper.h"
#include "engine/model/CZiakHelper.h"
#include "engine/model/CZiakSeminarPredmetHelper.h"
#include "lessons/CHodina.h"
#include "platform/Translate.h"
#include "students/CZiak.h"

IMPLEMENT_DYNAMIC(CPodmH_ZiakJendoznacnySeminarKonflikt, CPodmienkaHeuristika)

namespace {

/// The student has the rule of one lesson at a time: a check of type 4 with limit 1 over
/// one of its own areas.
bool SeminarConflictHasOwnCollisionRule(CZiakHelper* pZiak) {
    for (CObject* p : pZiak->m_Podmienky)
        for (CObject* q : static_cast<CPodmienka*>(p)->m_lstChecks) {
            auto* pCheck = static_cast<CCheck*>(q);
            if (pCheck->m_nTyp != CheckTypeMaxCardsAtPosition || pCheck->m_nLimit != 1) continue;
            for (CObject* r : pCheck->m_Plochy)
                if (static_cast<CPlocha*>(r)->m_pHelper == pZiak) return true;
        }
    return false;
}

/// The request status under which the student attends the lesson (through the option of the
/// lesson's seminar group), -1 when the student has no such option.
int SeminarConflictStatusOf(CZiakHelper* pZiak, CHodina* pHodina) {
    CZiakSeminarPredmetHelper* pHelper = pZiak->FindSeminarPredmetHelper(pHodina->m_pPredmet);
    CZiakSeminarPredmetHelperMoznost* pMoznost = pHelper ? pHelper->FindMoznost(pHodina->m_nSeminarGroup) : nullptr;
    CZiakSeminarPredmetHelperMoznostHodina* pItem = pMoznost ? pMoznost->FindHodina(pHodina) : nullptr;
    return pItem ? pItem->m_pHelper->m_nStatus : -1;
}

/// The one option of a request that holds lessons, or null when there are none or several.
CZiakSeminarPredmetHelperMoznost* SeminarConflictOnlyOption(CZiakSeminarPredmetHelper* pHelper) {
    CZiakSeminarPredmetHelperMoznost* pOnly = nullptr;
    for (CObject* p : pHelper->m_Moznosti) {
        auto* pMoznost = static_cast<CZiakSeminarPredmetHelperMoznost*>(p);
        if (pMoznost->m_Hodiny.IsEmpty()) continue;
        if (pOnly) return nullptr;
        pOnly = pMoznost;
    }
    return pOnly;
}

/// A matrix cell takes a student's value: an empty cell (-1) takes it as it is, -1 never
/// overrides a value, else the two fold.
int SeminarConflictFoldCell(int nCell, int nValue) {
    if (nValue < 0) return nCell;
    if (nCell < 0) return nValue;
    return FoldSeminarConflictStatus(nCell, nValue);
}

}  // namespace

CPodmH_ZiakJendoznacnySeminarKonflikt::CPodmH_ZiakJendoznacnySeminarKonflikt(CHelper* pRoot, CHodinaHelper* pFirst,
                                                                             CHodinaHelper* pSecond, int nImportance)
    : CPodmienkaHeuristika(pRoot), m_pFirst(pFirst), m_pSecond(pSecond) {
    m_sName = "CPodmH_ZiakJendoznacnySeminarKonflikt";
    SetUINameId("#3503");
    CFastObList lessons;
    lessons.Add(pFirst->m_pHodina);
    lessons.Add(pSecond->m_pHodina);
    m_pCheck = CreateCheckForNode(this, CheckTypeMaxCardsAtPosition, pRoot->FindOrCreatePlocha(lessons), 1);
    m_pCheck->SetImportance(nImportance);
    // The students the two lessons share: those in the students part of a division of one
    // class on both sides.
    for (CObject* p : pFirst->m_DelenieHelpers) {
        auto* pA = static_cast<CHodinaDelenieHelper*>(p);
        if (!pA->m_pZiaci) continue;
        for (CObject* q : pSecond->m_DelenieHelpers) {
            auto* pB = static_cast<CHodinaDelenieHelper*>(q);
            if (!pB->m_pZiaci || pB->m_pTrieda != pA->m_pTrieda) continue;
            for (CObject* r : pA->m_pZiaci->m_lstSecond)
                if (pB->m_pZiaci->m_lstSecond.Contains(r)) m_lstZiaci.AddUnique(r);
        }
    }
}

void CPodmH_ZiakJendoznacnySeminarKonflikt::ReportErrors(CChybaItem& item) {
    std::string names;
    for (CObject* p : m_lstZiaci) {
        if (!names.empty()) names += ", ";
        names += static_cast<CZiakHelper*>(p)->m_pZiak->GetName();
    }
    item.AppendMessage("Students (" + std::to_string(m_lstZiaci.GetCount()) + "): " + names, 0);
}

void AddSeminarConflictHeuristics(CAlgoritmus* pAlgoritmus) {
    if (!pAlgoritmus->hsmode) return;
    // The students with the rule of one lesson at a time, and the seminar lessons, by index.
    std::vector<CZiakHelper*> students;
    for (CObject* p : pAlgoritmus->GetHelpers(HelperKindZiak))
        if (SeminarConflictHasOwnCollisionRule(static_cast<CZiakHelper*>(p)))
            students.push_back(static_cast<CZiakHelper*>(p));
    std::vector<CHodinaHelper*> lessons;
    std::map<const CHodina*, int> lessonIndex;
    for (CObject* p : pAlgoritmus->GetHelpers(HelperKindHodina)) {
        auto* pHodina = static_cast<CHodinaHelper*>(p);
        if (!pHodina->m_pSeminarHelper) continue;
        lessonIndex[pHodina->m_pHodina] = static_cast<int>(lessons.size());
        lessons.push_back(pHodina);
    }
    if (students.empty() || lessons.size() < 2) return;

    // Links: a request that is open (not locked by the document), wanted (status 0..3) and
    // can only be met by one option ties the student to that option's lessons.
    std::vector<std::vector<int>> lessonsOfStudent(students.size());
    std::vector<std::vector<int>> studentsOfLesson(lessons.size());
    for (std::size_t s = 0; s < students.size(); ++s)
        for (CObject* p : students[s]->m_SeminarPredmety) {
            auto* pHelper = static_cast<CZiakSeminarPredmetHelper*>(p);
            if (pHelper->m_pChoiceVariable && pHelper->m_pChoiceVariable->m_aLock[ParameterLockDocument]) continue;
            if (pHelper->m_nStatus < 0 || pHelper->m_nStatus > 3) continue;
            CZiakSeminarPredmetHelperMoznost* pOnly = SeminarConflictOnlyOption(pHelper);
            if (!pOnly) continue;
            for (CObject* q : pOnly->m_Hodiny) {
                const auto it = lessonIndex.find(static_cast<CHodina*>(q));
                if (it == lessonIndex.end()) continue;
                lessonsOfStudent[s].push_back(it->second);
                studentsOfLesson[static_cast<std::size_t>(it->second)].push_back(static_cast<int>(s));
            }
        }

    // The matrix over pairs of lessons (kept by the smaller index first: both cells of a pair
    // take the same values).
    std::map<std::pair<int, int>, int> matrix;
    for (std::size_t a = 0; a < lessons.size(); ++a)
        for (int s : studentsOfLesson[a]) {
            CZiakHelper* pZiak = students[static_cast<std::size_t>(s)];
            const int nStatusA = SeminarConflictStatusOf(pZiak, lessons[a]->m_pHodina);
            for (int b : lessonsOfStudent[static_cast<std::size_t>(s)]) {
                if (b == static_cast<int>(a)) continue;
                const int nStatusB = SeminarConflictStatusOf(pZiak, lessons[static_cast<std::size_t>(b)]->m_pHodina);
                const int nValue = FoldSeminarConflictStatus(nStatusA, nStatusB);
                const std::pair<int, int> key{std::min(static_cast<int>(a), b), std::max(static_cast<int>(a), b)};
                const auto it = matrix.find(key);
                matrix[key] = SeminarConflictFoldCell(it == matrix.end() ? -1 : it->second, nValue);
            }
        }
    CHelper* pRoot = pAlgoritmus->GetRootHelper();
    for (const auto& [key, nValue] : matrix)
        if (nValue >= 0)
            new CPodmH_ZiakJendoznacnySeminarKonflikt(pRoot, lessons[static_cast<std::size_t>(key.first)],
                                                      lessons[static_cast<std::size_t>(key.second)], nValue);
}
