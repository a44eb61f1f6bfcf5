/*
 * Turns the course groups of the year into placement rules on their sections and, where a group
 * asks for it, into rules on its students' choices. BuildCourseGroupConstraints makes one
 * CPodmCourseGroup per group helper; its constructor walks the sections, puts strict checks on
 * their areas and files each check in m_Checks under the rule it serves. Most limits come from the
 * section's own lessons, so a section is held to what its most demanding lesson needs by itself.
 * The same constructor makes the student constraints. ReportErrors reads m_Checks again to tell
 * which rules are broken, so a check missing from its list goes unreported.
 */
#include "engine/constraints/CourseGroupConstraints.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/Importance.h"
#include "engine/constraints/CChybaItem.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CCheckConstruct.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/expressions/SameKeyCheck.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CCourseGroupHelper.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CParameterSeminarZiakPredmet.h"
#include "engine/model/CPredmetHelper.h"
#include "engine/model/CZiakHelper.h"
#include "engine/model/CZiakSeminarPredmetHelper.h"
#include "lessons/CHodina.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "students/CCourseGroup.h"
#include "students/CCourseGroupSection.h"
#include "students/CZiak.h"

IMPLEMENT_DYNAMIC(CPodmCourseGroup, CPodmienka)
IMPLEMENT_DYNAMIC(CPodmCourseGroupStudent, CPodmienka)

namespace {

// Indexed by RuleList, so the order of the labels has to follow that enum.
constexpr const char* kCourseGroupLabels[CPodmCourseGroup::ListCount] = {
    "Same period", "Consecutive periods", "Same day", "Same term", "Different terms", "Same positions"};

/// The largest maximum of a kind over the lessons' own areas (0 without lessons).
int CourseGroupLargestOfLessons(CAlgoritmus* pAlgoritmus, const CFastObList& lessons, int nKind) {
    // Lessons without a helper or without a node of this kind add nothing. The constructor uses
    // the result as the limit of a whole section: with lessons that need 2, 3 and 1 the limit is
    // 3, so the smaller ones have to share with the largest.
    int nMax = 0;
    for (CObject* p : lessons)
        if (auto* pHodina = pAlgoritmus->GetHelperAs<CHodinaHelper>(p))
            if (CSInteger* pNode = pHodina->GetAggregate(nKind)) nMax = std::max(nMax, pNode->GetMaxValue());
    return nMax;
}

/// The terms a lesson may use when the year has several, else 0 (one term cannot clash).
int CourseGroupClashBits(const CRok& rok, const CHodina& hodina) {
    // With 0 here the overlap test in the constructor cannot fire. A lesson without term masks
    // returns all bits instead and overlaps with every lesson whose bits are not 0. Masks 1 and 2
    // merge to 3.
    if (rok.GetTermCount() <= 1) return 0;
    if (!hodina.m_pTermDef || hodina.m_pTermDef->GetMaskCount() == 0) return ~0;
    int n = 0;
    for (int nMask : hodina.m_pTermDef->m_masks) n |= nMask;
    return n;
}

/// The number of times the subject stands in the group's subjects before index i.
int CourseGroupOccurrence(const CFastObList& predmety, int i) {
    // For the subjects A, B, A the indexes 0, 1, 2 give 0, 0, 1. The number tells a section's
    // entries apart when one subject stands in the group more than once.
    int k = 0;
    for (int j = 0; j < i; ++j) k += predmety.GetAt(j) == predmety.GetAt(i) ? 1 : 0;
    return k;
}

}  // namespace

CPodmCourseGroup::CPodmCourseGroup(CCourseGroupHelper* pGroup) : CPodmienka(pGroup), m_pCourseGroup(pGroup) {
    m_sName = "CPodmCourseGroup";
    const CCourseGroup* pRecord = pGroup->m_pGroup;
    m_sUINazov = TranslateText("#3302") + ": " + pRecord->GetName();
    m_pNastavObject = pGroup->m_pGroup;
    m_sNastav = "coursegroup";
    m_bDetailedReport = false;
    // The early return also skips the student constraints and PrepareChecks. The lists in m_Checks
    // stay empty, so ReportErrors still adds the subject rows but no rule labels.
    if (pGroup->m_bInconsistent || pGroup->m_Sections.IsEmpty()) {
        AddZlavaKey(6);
        return;
    }
    CAlgoritmus* pAlgoritmus = pGroup->m_pGenerator;
    CSIEkvivalenciaPool* pPool = pAlgoritmus->GetEkvivalenciaPool();
    const bool bSamePositions = pRecord->m_bSamePositions;
    for (CObject* p : pGroup->m_Sections) {
        auto* pSection = static_cast<CCourseGroupSectionHelper*>(p);
        CPlocha* pArea = pSection->GetOwnPlocha();
        if (pRecord->m_bSamePeriod && !bSamePositions) {
            // The limit is the length of the section's longest lesson: with lengths 1 and 2 it is
            // 2, which leaves the longer card room for both of its periods. Without the node the
            // limit is 0.
            CSInteger* pLongest = pArea->GetAggregate(PAK_MAXDLZKA);
            CCheck* pCheck =
                CreateCheckForNode(this, CheckTypeMaxDaysSamePeriodYear, pArea, pLongest ? pLongest->GetMaxValue() : 0);
            pCheck->SetImportance(ImportanceStrict);
            m_Checks[ListSamePeriod].Add(pCheck);
        }
        // Neighbours in m_Hodiny are tied in pairs, so the order of that list is the order the
        // cards must follow. Three lessons give two checks, (0, 1) and (1, 2); a single lesson
        // gives none.
        if (pRecord->m_bConsecutivePeriods)
            for (int i = 0; i + 1 < pSection->m_Hodiny.GetCount(); ++i) {
                CFastObList first;
                CFastObList second;
                first.Add(pSection->m_Hodiny.GetAt(i));
                second.Add(pSection->m_Hodiny.GetAt(i + 1));
                CFastObList plochy;
                plochy.Add(pArea->GetSubPlocha(first));
                plochy.Add(pArea->GetSubPlocha(second));
                CCheck* pCheck = CreateCheck(this, CheckTypeSetsInOrderDirectly, plochy, -1);
                pCheck->SetImportance(ImportanceStrict);
                m_Checks[ListConsecutive].Add(pCheck);
            }
        if (pRecord->m_bSameDay && !bSamePositions) {
            CCheck* pCheck =
                CreateCheckForNode(this, CheckTypeMaxDaysPerWeek, pArea,
                                   CourseGroupLargestOfLessons(pAlgoritmus, pSection->m_Hodiny, PAK_TYZDEN_DNI));
            pCheck->SetImportance(ImportanceStrict);
            m_Checks[ListSameDay].Add(pCheck);
        }
        if (pRecord->m_bSameTerm) {
            CFastObList sources;
            if (CSInteger* pTerms = pArea->GetAggregate(PAK_TERM_SUMBOOL)) sources.Add(pTerms);
            // The count is a node of its own because the check watches it directly, not through a
            // check type. It is kept in m_lstNodes of the constraint.
            CSInteger* pCount = CreateSumBoolNode(pPool, STypY, sources, &m_lstNodes);
            int nAllowed = 0;
            for (CObject* q : pSection->m_Hodiny) {
                const CTerm* pDef = static_cast<CHodina*>(q)->m_pTermDef;
                int nTerms = 0;
                // Each mask is one set of terms and its bit count is the number of terms in it.
                // Masks 3 and 4 count 2 and 1, so this lesson raises the limit to at least 2.
                if (pDef)
                    for (int nMask : pDef->m_masks) nTerms = std::max(nTerms, __builtin_popcount(static_cast<unsigned>(nMask)));
                nAllowed = std::max(nAllowed, nTerms);
            }
            auto* pCheck = new CCheck(this);
            pCheck->AddPlocha(pArea);
            pCheck->WatchNode(pCount, nAllowed);
            pCheck->SetImportance(ImportanceStrict);
            m_Checks[ListSameTerm].Add(pCheck);
        }
    }
    if (pRecord->m_bDifferentTerms) {
        // The overlap is tested over all sections before any check is made: one clash in one
        // section replaces the checks of every section by a single warning.
        bool bClash = false;
        const CRok& rok = *pAlgoritmus->GetRok();
        if (pGroup->m_Predmety.GetCount() >= 2)
            for (CObject* p : pGroup->m_Sections) {
                int nCollected = 0;
                for (CObject* pPredmet : pGroup->m_Predmety) {
                    int nBits = 0;
                    for (CObject* q : static_cast<CCourseGroupSectionHelper*>(p)->m_Hodiny)
                        if (static_cast<CHodina*>(q)->m_pPredmet == pPredmet) nBits |= CourseGroupClashBits(rok, *static_cast<CHodina*>(q));
                    // The bits of a subject are gathered over all its lessons before this
                    // comparison, so two lessons of the same subject do not clash with each other.
                    // Subjects with bits 1 and 2 leave 3 collected, and a third one with 2 then
                    // clashes.
                    if (nBits & nCollected) bClash = true;
                    nCollected |= nBits;
                }
            }
        if (bClash) {
            pAlgoritmus->AddWarning(1, "Different terms (" + m_sUINazov + ")", m_pNastavObject, m_sNastav, std::string());
        } else {
            for (CObject* p : pGroup->m_Sections) {
                // Each lesson's own area is a set of its own, and the parameter 1 lets one of
                // these sets at most use a term.
                CFastObList plochy;
                for (CObject* q : static_cast<CCourseGroupSectionHelper*>(p)->m_Hodiny)
                    if (auto* pHodina = pAlgoritmus->GetHelperAs<CHodinaHelper>(q)) plochy.Add(pHodina->GetOwnPlocha());
                CCheck* pCheck = CreateCheck(this, CheckTypeMaxSetsPerTerm, plochy, 1);
                pCheck->SetImportance(ImportanceStrict);
                m_Checks[ListDifferentTerms].Add(pCheck);
            }
        }
    }
    if (bSamePositions)
        for (CObject* p : pGroup->m_Sections) {
            auto* pSection = static_cast<CCourseGroupSectionHelper*>(p);
            // The limit is the largest number of periods a single lesson takes in a term. With
            // lessons of 2 and 3 periods it is 3, so the shorter lesson has to lie on positions of
            // the longer one.
            CCheck* pCheck =
                CreateCheckForNode(this, CheckTypeMaxPeriodsPerTerm, pSection->GetOwnPlocha(),
                                   CourseGroupLargestOfLessons(pAlgoritmus, pSection->m_Hodiny, PAK_TERM_HODIN));
            pCheck->SetImportance(ImportanceStrict);
            m_Checks[ListSamePositions].Add(pCheck);
        }
    // The student constraint hands the student's helper, not the group's, to its base class, and
    // no pointer to it is kept here.
    if (pRecord->m_bSameStudents)
        for (CObject* p : pGroup->m_Ziaci) new CPodmCourseGroupStudent(pGroup, static_cast<CZiakHelper*>(p));
    // Runs after all checks of this constraint have been added. The key 1024 is the one
    // BuildCourseGroupConstraints tests before it makes anything.
    PrepareChecks(1024);
}

void CPodmCourseGroup::ReportErrors(CChybaItem& item) {
    CAlgoritmus* pAlgoritmus = m_pCourseGroup->m_pGenerator;
    CFastObList done;
    for (CObject* pPredmet : m_pCourseGroup->m_Predmety) {
        // A subject listed twice in the group gets one row, which already holds all of the group's
        // lessons of that subject.
        if (!done.AddUnique(pPredmet)) continue;
        CFastObList lessons;
        for (CObject* q : m_pCourseGroup->m_Hodiny)
            if (static_cast<CHodina*>(q)->m_pPredmet == pPredmet) lessons.Add(q);
        CMiniHelper* pPredmetHelper = pAlgoritmus->GetHelperFor(pPredmet);
        CPlocha* pArea = pPredmetHelper && !lessons.IsEmpty() ? pPredmetHelper->FindOrCreatePlocha(lessons) : nullptr;
        item.AddRowForObject(pPredmet, &lessons, nullptr, nullptr, false, pArea ? pArea->GetAggregate(PAK_POS) : nullptr);
    }
    std::string violated;
    for (int i = 0; i < ListCount; ++i) {
        // A rule without checks was not asked for or could not be applied, so its label is left
        // out rather than shown as satisfied.
        if (m_Checks[static_cast<std::size_t>(i)].IsEmpty()) continue;
        bool bViolated = false;
        for (CObject* p : m_Checks[static_cast<std::size_t>(i)]) bViolated = bViolated || !static_cast<CCheck*>(p)->IsSatisfied();
        item.m_TextDetaily += std::string(bViolated ? "<imgchyba>" : "") + kCourseGroupLabels[i] + "\r\n";
        if (bViolated) violated += (violated.empty() ? "" : ", ") + std::string(kCourseGroupLabels[i]);
    }
    if (!violated.empty()) item.m_TextAppend = violated;
}

// --- same students ------------------------------------------------------------------------------------

CPodmCourseGroupStudent::CPodmCourseGroupStudent(CCourseGroupHelper* pGroup, CZiakHelper* pZiak)
    : CPodmienka(pZiak), m_pCourseGroup(pGroup), m_pZiak(pZiak) {
    m_sName = "CPodmCourseGroupStudent";
    m_sUINazov = "Student must be in the same section of course group: " + pGroup->m_pGroup->GetName();
    m_pNastavObject = pGroup->m_pGroup;
    m_sNastav = "coursegroup";
    CAlgoritmus* pAlgoritmus = pGroup->m_pGenerator;
    // One row per usable choice, with one key per value of its variable. Two choices agree when
    // their current values carry the same key.
    std::vector<SSameKeyRow> table;
    for (int i = 0; i < pGroup->m_Predmety.GetCount(); ++i) {
        auto* pPredmet = static_cast<CPredmet*>(pGroup->m_Predmety.GetAt(i));
        CZiakSeminarPredmetHelper* pChoice = pZiak->FindSeminarPredmetHelper(pPredmet);
        // A student without a choice variable for the subject has nothing to decide there, so the
        // subject gets no row and does not bind the others.
        if (!pChoice || !pChoice->m_pChoiceVariable) continue;
        SSameKeyRow row;
        row.m_pVariable = pChoice->m_pChoiceVariable;
        // Values whose group belongs to no section of this course group keep a null key.
        row.m_keys.assign(static_cast<std::size_t>(std::max(pChoice->m_pChoiceVariable->GetValueCount(), 0)), nullptr);
        const int k = CourseGroupOccurrence(pGroup->m_Predmety, i);
        for (CObject* q : pGroup->m_Sections) {
            auto* pSection = static_cast<CCourseGroupSectionHelper*>(q);
            const int nGroup = pSection->m_pSection->GetSeminarGroup(pPredmet, k);
            const int nIndex = nGroup < 0 ? -1 : pChoice->IndexOfGroup(nGroup);
            // The key is the section helper itself. If group 2 of one subject and group 5 of
            // another belong to the same section, both values point to the same helper and match.
            if (nIndex >= 0 && static_cast<std::size_t>(nIndex) < row.m_keys.size()) row.m_keys[static_cast<std::size_t>(nIndex)] = pSection;
        }
        // Group 0 is the choice of no group. Its key is the course group helper, which differs
        // from every section, so "no group" matches another "no group" but not a section.
        const int nNone = pChoice->IndexOfGroup(0);
        if (nNone >= 0 && static_cast<std::size_t>(nNone) < row.m_keys.size()) row.m_keys[static_cast<std::size_t>(nNone)] = pGroup;
        table.push_back(std::move(row));
    }
    CCheck* pCheck = CreateSameKeyCheck(this, pAlgoritmus->GetEkvivalenciaPool(), table, &m_lstNodes);
    pCheck->AddPlocha(pZiak->GetSeminarPlochaForPredmety(pGroup->m_Predmety));
    pCheck->SetImportance(ImportanceStrict);
}

void CPodmCourseGroupStudent::ReportErrors(CChybaItem& item) {
    const CZiak* pZiak = m_pZiak->m_pZiak;
    std::string text = (pZiak->m_pTrieda ? pZiak->m_pTrieda->GetName() : std::string()) + " - " + pZiak->GetName() + "\r\n";
    const CFastObList& predmety = m_pCourseGroup->m_Predmety;
    for (CObject* q : m_pCourseGroup->m_Sections) {
        auto* pSection = static_cast<CCourseGroupSectionHelper*>(q);
        text += "Section " + std::to_string(pSection->m_nNumber) + "\r\n";
        for (int i = 0; i < predmety.GetCount(); ++i) {
            auto* pPredmet = static_cast<CPredmet*>(predmety.GetAt(i));
            const int nGroup = pSection->m_pSection->GetSeminarGroup(pPredmet, CourseGroupOccurrence(predmety, i));
            CZiakSeminarPredmetHelper* pChoice = m_pZiak->FindSeminarPredmetHelper(pPredmet);
            // Without a choice variable the current group counts as -1, so the subject is marked
            // as wrong unless the section's own group number is -1 too.
            const int nCurrent =
                pChoice && pChoice->m_pChoiceVariable ? pChoice->GroupOfIndex(pChoice->m_pChoiceVariable->GetValue()) : -1;
            text += std::string(nCurrent == nGroup ? "<imgok>" : "<imgchyba>") + " " + pPredmet->GetName() + " (" +
                    std::to_string(nGroup) + ")\r\n";
        }
    }
    item.m_TextDetaily += text;
}

void BuildCourseGroupConstraints(CAlgoritmus* pAlgoritmus) {
    // Leaving here also drops the student constraints, because they are made inside the
    // constructor of CPodmCourseGroup.
    if (pAlgoritmus->IsZlavaOff(1024)) return;
    for (CObject* p : pAlgoritmus->GetHelpers(HelperKindCourseGroup)) new CPodmCourseGroup(static_cast<CCourseGroupHelper*>(p));
}
