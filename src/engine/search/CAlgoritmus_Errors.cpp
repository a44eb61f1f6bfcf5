// CAlgoritmus: error items of the timetable check: collecting them by report kind,
// filtering by the view's selection, grouping equal items and merging long runs; the
// watched unit and the points per week.

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/constraints/CChybaItem.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CHelper.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CPlochaServices.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameter.h"
#include "engine/model/CPodmienka.h"
#include "engine/search/CPriebeznyProblem.h"
#include "lessons/CKarta.h"
#include "model/CRokObject.h"
#include "model/RokTypes.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "students/CZiak.h"

namespace {

/// The record type a view selector mode shows (1 classes .. 6 students).
int ErrorsSelectorObjectType(int nMode) {
    switch (nMode) {
    case 1: return ObjectTypeClass;
    case 2: return ObjectTypeTeacher;
    case 3: return ObjectTypeRoom;
    case 4: return ObjectTypeSubject;
    case 5: return ObjectTypeLesson;
    case 6: return ObjectTypeStudent;
    default: return -1;
    }
}

int ErrorsObjectTypeOf(const CObject* pObject) {
    const auto* pRecord = DynamicDowncast<CRokObject>(const_cast<CObject*>(pObject));
    return pRecord ? pRecord->GetObjectTypeCode() : -1;
}

/// The grouping key: lock mark, icon, importance, object kind, text, append number.
std::string ErrorsGroupKey(const CChybaItem& item) {
    int nKind = -1;
    if (item.m_pKde) {
        if (ErrorsObjectTypeOf(item.m_pKde) == ObjectTypeClass && item.m_pKde2 &&
            ErrorsObjectTypeOf(item.m_pKde2) == ObjectTypeSubject)
            nKind = 7;
        else
            nKind = ErrorsObjectTypeOf(item.m_pKde);
    }
    return std::string(item.m_bLocked ? "9" : "0") + "_" + std::to_string(item.m_nIkona) + "__" +
           std::to_string(8 - item.m_nImportance) + "__" + std::to_string(nKind) + "__" + item.m_Text + "__" +
           std::to_string(99 - item.m_nAppendNumber);
}

/// Items of one run of MergeRepeatedErrorItems say the same thing.
bool ErrorsSameRun(const CChybaItem& a, const CChybaItem& b) {
    return a.m_Text == b.m_Text && a.m_nIkona == b.m_nIkona && a.m_bLocked == b.m_bLocked &&
           a.m_bHeuristika == b.m_bHeuristika && a.m_strKey == b.m_strKey;
}

/// A new item of the year that stands for several items.
CChybaItem* ErrorsNewSummary(CAlgoritmus& alg, const CChybaItem& first) {
    auto* pItem = new CChybaItem(alg.GetEkvivalenciaPool());
    pItem->m_pRok = alg.GetRok();
    pItem->m_Text = first.m_Text;
    pItem->m_nIkona = first.m_nIkona;
    pItem->m_bLocked = first.m_bLocked;
    pItem->m_bHeuristika = first.m_bHeuristika;
    pItem->m_nImportance = first.m_nImportance;
    return pItem;
}

/// Moves the item's rows into the summary and adds its points; the item is deleted.
void ErrorsAbsorbInto(CChybaItem& summary, CChybaItem* pItem) {
    for (CObject* p : pItem->m_Riadky) {
        auto* pRow = static_cast<CChybaItemRiadok*>(p);
        pRow->m_pOwner = &summary;
        summary.m_Riadky.Add(pRow);
    }
    pItem->m_Riadky.Clear();
    summary.m_nBody += pItem->m_nBody;
    delete pItem;
}

}  // namespace

void CAlgoritmus::CollectErrors(CFastObList& items, int nKind, int nFilter) {
    // 1. The variables in the state of the report. The checks are judged by their own limits:
    // the last-resort allowance of a soft check (its relaxation table's last level) lets the
    // search go on past a wish, but a report that applied it would show a broken wish as kept.
    // The relaxation level is 0 and every allowance 0 while the items are made; the search's
    // allowances come back at the end.
    const int nRelaxLevel = m_nRelaxLevel;
    m_nRelaxLevel = 0;
    bool bOnlyViolated = false;
    if (nKind == 1) {
        for (CObject* p : m_lstParametre) {
            auto* pParameter = static_cast<CParameter*>(p);
            pParameter->GetCheckNode()->SetRequired(pParameter->m_nTyp != ParameterTypePseudo);
        }
        RefreshChecks(true);
    } else if (nKind == 4) {
        RefreshChecks(true);
        bOnlyViolated = true;
    } else {
        RequireAll();
        for (CObject* p : m_lstParametre) {
            auto* pParameter = static_cast<CParameter*>(p);
            if (pParameter->m_nTyp == ParameterTypeSeminarZiakPredmet && pParameter->GetValue() < 0)
                pParameter->SetValue(0);
        }
        RefreshChecks(true);
        bOnlyViolated = nKind != 3;
    }

    // 2. The constraints in helper order. No constraint of this model is an information one,
    // so kind 3 (information only) collects nothing.
    CFastObList collected;
    if (nKind != 3) {
        for (CObject* pObject : m_lstAllHelpers) {
            auto* pHelper = DynamicDowncast<CHelper>(pObject);
            if (!pHelper) continue;
            for (CObject* p : pHelper->m_Podmienky) static_cast<CPodmienka*>(p)->CollectErrorItems(collected, bOnlyViolated);
        }
    }

    // 3. Kind 6: the constraints the placement of each unplaced card consults.
    if (nKind == 6) {
        std::vector<CPodmienka*> named;
        std::set<CPodmienka*> seen;
        for (CObject* p : m_lstPriebezneProblemy) {
            auto* pUnit = static_cast<CPriebeznyProblem*>(p);
            CParameter* pParameter = pUnit->m_pParameter;
            if (pParameter->m_nTyp != ParameterTypeKartaPozicia || pParameter->GetValue() >= 0) continue;
            pParameter->GetCheckNode()->SetRequired(true);
            auto* pKarta = DynamicDowncast<CKartaHelper>(pParameter->GetHelper());
            CHodinaHelperBase* pLesson =
                pKarta && pKarta->m_pKarta ? GetHodinaHelper(pKarta->m_pKarta->m_pHodina) : nullptr;
            if (!pLesson) continue;
            for (CObject* pArea : pLesson->m_PlacementPlochy)
                for (CObject* pCheck : static_cast<CPlocha*>(pArea)->m_PlacementChecks) {
                    auto* pPodmienka = DynamicDowncast<CPodmienka>(static_cast<CCheck*>(pCheck)->m_pPodmienka);
                    if (pPodmienka && seen.insert(pPodmienka).second) named.push_back(pPodmienka);
                }
        }
        for (CPodmienka* pPodmienka : named) {
            auto* pItem = new CChybaItem(GetEkvivalenciaPool());
            pItem->m_pRok = m_pRok;
            pPodmienka->FillErrorItem(*pItem);
            collected.Add(pItem);
        }
    }

    // 4. The view's selection.
    const int nSelectorType = ErrorsSelectorObjectType(m_nSelectorMode);
    if (nFilter && nSelectorType >= 0) {
        std::set<CObject*> selected(m_lstSelectorObjects.begin(), m_lstSelectorObjects.end());
        std::set<CObject*> lessons;
        for (CObject* p : m_lstSelectorObjects) {
            auto* pRecord = DynamicDowncast<CRokObject>(p);
            if (!pRecord) continue;
            CFastObList own;
            pRecord->GetLessons(own, 2);
            lessons.insert(own.begin(), own.end());
        }
        const auto touchesSelectedLesson = [&lessons](const CChybaItem& item) {
            auto* pPodmienka = DynamicDowncast<CPodmienka>(item.m_pPodmienka);
            if (!pPodmienka) return true;
            for (CObject* pCheck : pPodmienka->m_lstChecks)
                for (CObject* pArea : static_cast<CCheck*>(pCheck)->m_Plochy)
                    for (CObject* pLesson : static_cast<CPlocha*>(pArea)->m_Hodiny)
                        if (lessons.count(pLesson)) return true;
            return false;
        };
        CFastObList kept;
        for (CObject* p : collected) {
            auto* pItem = static_cast<CChybaItem*>(p);
            bool bKeep;
            const int nType = ErrorsObjectTypeOf(pItem->m_pKde);
            if (pItem->m_pKde && nType == nSelectorType) {
                bKeep = selected.count(pItem->m_pKde) != 0;
            } else if (pItem->m_pKde && nType == ObjectTypeStudent && nSelectorType == ObjectTypeClass) {
                auto* pZiak = DynamicDowncast<CZiak>(pItem->m_pKde);
                bKeep = pZiak && selected.count(pZiak->m_pTrieda) != 0;
            } else {
                bKeep = touchesSelectedLesson(*pItem);
            }
            if (bKeep)
                kept.Add(pItem);
            else
                delete pItem;
        }
        collected.Clear();
        collected.Append(kept);
    }

    // 5. Equal items become one; 6. long runs of equal items become one summary (not for kind 5).
    CFastObList grouped;
    GroupErrorItems(grouped, collected);
    if (nKind != 5) MergeRepeatedErrorItems(grouped);
    items.Append(grouped);

    // 7. Back to the search's requirement and allowances.
    RequireAssignedNow();
    RefreshChecks(false);
    m_nRelaxLevel = nRelaxLevel;
}

int CAlgoritmus::CountBrokenWishes() {
    const int nRelaxLevel = m_nRelaxLevel;
    m_nRelaxLevel = 0;
    RefreshChecks(true);
    int nCount = 0;
    for (CObject* pObject : m_lstAllHelpers) {
        auto* pHelper = DynamicDowncast<CHelper>(pObject);
        if (!pHelper) continue;
        for (CObject* p : pHelper->m_Podmienky)
            if (static_cast<CPodmienka*>(p)->IsBrokenWish()) ++nCount;
    }
    RefreshChecks(false);
    m_nRelaxLevel = nRelaxLevel;
    return nCount;
}

void CAlgoritmus::GroupErrorItems(CFastObList& out, const CFastObList& items) {
    // A sorted map keeps the pairs in increasing key order; each key's items keep their order.
    std::map<std::string, std::vector<CChybaItem*>> pairs;
    for (CObject* p : items) {
        auto* pItem = static_cast<CChybaItem*>(p);
        pairs[ErrorsGroupKey(*pItem)].push_back(pItem);
    }
    for (auto& [strKey, members] : pairs) {
        if (members.size() == 1) {
            out.Add(members.front());
            continue;
        }
        const CChybaItem& first = *members.front();
        CChybaItem* pGroup = ErrorsNewSummary(*this, first);
        if (first.m_nAppendNumber >= 0) pGroup->m_TextAppend = std::to_string(first.m_nAppendNumber);
        for (CChybaItem* pMember : members) {
            pGroup->m_nBody += pMember->m_nBody;
            pGroup->m_ZgrcnuteChyby.Add(pMember);
        }
        out.Add(pGroup);
    }
}

void CAlgoritmus::MergeRepeatedErrorItems(CFastObList& items) {
    std::vector<CChybaItem*> sorted;
    for (CObject* p : items) sorted.push_back(static_cast<CChybaItem*>(p));
    std::stable_sort(sorted.begin(), sorted.end(), [](const CChybaItem* a, const CChybaItem* b) {
        const std::string ka = ErrorsGroupKey(*a) + "__" + a->m_strKey;
        const std::string kb = ErrorsGroupKey(*b) + "__" + b->m_strKey;
        return ka < kb;
    });
    CFastObList result;
    std::vector<CChybaItem*> held;  // the first items of the present run, at most three
    CChybaItem* pSummary = nullptr;
    const auto flushHeld = [&]() {
        for (CChybaItem* p : held) result.Add(p);
        held.clear();
    };
    for (CChybaItem* pItem : sorted) {
        const CChybaItem* pRunHead = pSummary ? pSummary : (held.empty() ? nullptr : held.front());
        const bool bSameRun = pRunHead && ErrorsSameRun(*pRunHead, *pItem);
        if (!bSameRun) {
            flushHeld();
            pSummary = nullptr;
        }
        if (pSummary) {
            ErrorsAbsorbInto(*pSummary, pItem);
            continue;
        }
        if (held.size() < 3) {
            held.push_back(pItem);
            continue;
        }
        pSummary = ErrorsNewSummary(*this, *pItem);
        pSummary->m_strKey = pItem->m_strKey;
        for (CChybaItem* pHeld : held) ErrorsAbsorbInto(*pSummary, pHeld);
        held.clear();
        ErrorsAbsorbInto(*pSummary, pItem);
        result.Add(pSummary);
    }
    flushHeld();
    items.Clear();
    items.Append(result);
}

void CAlgoritmus::BuildErrorList(CFastObList& items, int nKind, bool bFilter) {
    items.RemoveAll();
    CFastObList collected;
    CollectErrors(collected, nKind, bFilter ? 1 : 0);
    auto* pSummary = new CChybaItem(GetEkvivalenciaPool());
    pSummary->m_pRok = m_pRok;
    pSummary->m_nKind = 2;
    pSummary->m_nValue = PointsPerWeek();
    pSummary->m_strKey = "points";
    items.Add(pSummary);
    items.Append(collected);
}

CPriebeznyProblem* CAlgoritmus::FindWatchUnit() const {
    if (m_nWatchUnit < 0) return nullptr;
    for (CObject* p : m_lstPriebezneProblemy) {
        auto* pUnit = static_cast<CPriebeznyProblem*>(p);
        if (pUnit->m_nIndex == m_nWatchUnit) return pUnit;
    }
    return nullptr;
}

std::int64_t CAlgoritmus::PointsPerWeek() const {
    const std::int64_t nUnits = static_cast<std::int64_t>(m_nTermCount) * m_nWeekCount;
    return nUnits > 0 ? m_nBody / nUnits : m_nBody;
}

void CAlgoritmus::CountViolatedChecks() {
    m_nViolated = 0;
    m_aViolatedByType.fill(0);
    for (CObject* p : m_lstChecks) {
        const auto* pCheck = static_cast<const CCheck*>(p);
        if (pCheck->IsDisabled() || pCheck->IsSatisfied()) continue;
        ++m_nViolated;
        if (pCheck->m_nImportance >= 0 && pCheck->m_nImportance < static_cast<int>(m_aViolatedByType.size()))
            ++m_aViolatedByType[static_cast<std::size_t>(pCheck->m_nImportance)];
    }
}
