/*
 * Builds the advanced relation rules that apply to one student's choice of sections, one
 * constraint object per student and relation. BuildStudentRelationConstraints filters relations
 * and students, and the constructor then switches on the relation type, gathers the student's
 * options or lessons, and combines their nodes into a count or an order that a check watches. The
 * helpers above it supply the student's requests, the area of one side and the lessons attended
 * per term. IsStudentRuleType has to name the same types as that switch, because a type missing
 * there is never built and one missing in the switch gets no check.
 */
#include "engine/constraints/StudentRelationConstraints.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/constraints/CChybaItem.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CCheckConstruct.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerEdge.h"
#include "engine/expressions/CSIntegerFilter.h"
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

// The same key is tested with IsZlavaOff before any rule is built and handed to PrepareChecks
// afterwards, so both places must keep using this constant.
constexpr int kStudentRelationKey = 32;

/// The request helpers of the student whose subject is on side A (every one with the
/// all-subjects flag).
CFastObList StudentRelationChoices(const CZiakHelper& ziak, const CVztahAdv& vztah) {
    CFastObList out;
    for (CObject* p : ziak.m_SeminarPredmety) {
        auto* pChoice = static_cast<CZiakSeminarPredmetHelper*>(p);
        // Only side A's subjects are looked at. The types that also use side B take its lessons
        // through StudentRelationSide.
        if (vztah.m_bAllPredmetA || vztah.m_lstPredmetA.Contains(pChoice->m_pRequest->m_pPredmet)) out.Add(pChoice);
    }
    return out;
}

/// A side's area of the student: its choice-dependent lessons of the side's subjects (every
/// subject of the year with the side's all-subjects flag).
CPlocha* StudentRelationSide(CZiakHelper& ziak, const CVztahAdv& vztah, const CRok& rok, bool bSideB) {
    // The subjects are collected first because the student's helper finds an area by its list of
    // subjects. With the all-subjects flag the relation's own list for that side is ignored.
    CFastObList predmety;
    if (bSideB ? vztah.m_bAllPredmetB : vztah.m_bAllPredmetA)
        for (CPredmet* p : rok.m_lstPredmety) predmety.Add(p);
    else
        for (CObject* p : bSideB ? vztah.m_lstPredmetB : vztah.m_lstPredmetA) predmety.Add(p);
    return ziak.GetSeminarPlochaForPredmety(predmety);
}

CPlocha* StudentRelationSideA(CZiakHelper& ziak, const CVztahAdv& vztah, const CRok& rok) {
    return StudentRelationSide(ziak, vztah, rok, false);
}

/// Per term, the number of the area's lessons that the student attends in that term: a
/// lesson counts in the terms it runs in (its term node, which follows the lesson's term
/// variable) while the student sits in its section (in that term, with per-term sections),
/// whether its cards are placed yet or not.
CSInteger* StudentRelationTerms(CZiakHelper& ziak, CPlocha* pArea, CFastObList* pNodes) {
    CSIEkvivalenciaPool* pPool = ziak.m_pGenerator->GetEkvivalenciaPool();
    CFastObList present;
    for (CObject* p : pArea->m_Hodiny) {
        auto* pHodina = static_cast<CHodina*>(p);
        CZiakSeminarPredmetHelper* pChoice = ziak.FindSeminarPredmetHelper(pHodina->m_pPredmet);
        CZiakSeminarPredmetHelperMoznostHodina* pItem = pChoice ? pChoice->FindMoznostHodina(pHodina) : nullptr;
        // Lessons for which the student has no request, no matching option or no lesson helper are
        // left out, so they count in no term.
        if (!pItem || !pItem->m_pHodinaHelper) continue;
        CSInteger* pTerms = &pItem->m_pHodinaHelper->m_TermNode;
        CZiakSeminarPredmetHelperMoznost* pMoznost = pItem->m_pMoznost;
        // The per-term node is used only if the request has term overrides and the option has such
        // a node; otherwise the option's value node holds for all terms alike.
        CSInteger* pChosen =
            pChoice->HasTermOverride() && pMoznost->m_pTermNode ? pMoznost->m_pTermNode : pMoznost->m_pValueNode;
        if (!pChosen) continue;
        // The filter ties the lesson's terms to the student's choice, so a lesson of a section
        // that was not chosen adds nothing to the sum below.
        present.Add(new CSIntegerFilter(STypT, pTerms, pChosen, 0, pNodes));
    }
    return CreateSumBoolNode(pPool, STypT, present, pNodes);
}

/// The first teacher of the option's first lesson that has one; null when none has.
CObject* StudentRelationOptionTeacher(const CZiakSeminarPredmetHelperMoznost& moznost) {
    // Later teachers of the same lesson and teachers of later lessons are ignored, so an option
    // stands for one teacher at most. Type 35 groups the options by this result.
    for (CObject* h : moznost.m_Hodiny) {
        const CXList& teachers = static_cast<CHodina*>(h)->m_lstUcitelia;
        if (!teachers.IsEmpty()) return teachers.GetHead();
    }
    return nullptr;
}

/// 1 while the request sits in no section.
CSInteger* StudentRelationNoSection(CZiakSeminarPredmetHelper* pChoice) {
    CSInteger* pNode = pChoice->m_pChoiceVariable->GetValueNode(pChoice->IndexOfGroup(0));
    return pNode ? pNode : pChoice->m_pChoiceVariable->GetUnassignedNode();
}

}  // namespace

// Acts as the gate in BuildStudentRelationConstraints: each type listed has its own branch in the
// constructor, so a new type needs an entry in both places.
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
    // This parameter is used by types 52 and 53 alone, as the required or the highest number of
    // assigned requests.
    const int n = pVztah->m_nParam1;
    CCheck* pLast = nullptr;
    // Creates a check and remembers it in pLast, so that the importance can be set after the
    // switch. A null area adds none, and a negative nBound leaves the check's own relaxation range
    // untouched.
    const auto watch = [&](CSInteger* pNode, int nAllowed, CPlocha* pArea, int nBound) {
        auto* pCheck = new CCheck(this);
        if (pArea) pCheck->AddPlocha(pArea);
        pCheck->WatchNode(pNode, nAllowed);
        if (nBound >= 0) pCheck->m_nMaxRelaxation = nBound;
        pLast = pCheck;
        return pCheck;
    };
    switch (pVztah->m_nType) {
    case 2: {
        int nCount = 0;
        // The highest group number among the requests bounds the loop below, which starts at 1 and
        // so leaves out group 0, the option without a section.
        for (CObject* p : choices) nCount = std::max(nCount, static_cast<CZiakSeminarPredmetHelper*>(p)->m_nMaxGroup);
        CFastObList perNumber;
        for (int i = 1; i <= nCount; ++i) {
            CFastObList nodes;
            for (CObject* p : choices)
                if (CSInteger* pNode = static_cast<CZiakSeminarPredmetHelper*>(p)->GetChoiceValueNode(i)) nodes.Add(pNode);
            if (!nodes.IsEmpty()) perNumber.Add(CreateSumNode(pPool, STypY, nodes, &m_lstNodes));
        }
        // Counts the group numbers in use, not the requests. Sections 1, 1 and 2 give the sums 2
        // and 1, thus two numbers in use, which is one more than allowed.
        CSInteger* pDistinct = CreateSumBoolNode(pPool, STypY, perNumber, &m_lstNodes);
        pZiak->AddNamedObject("volieb", pDistinct);
        watch(pDistinct, 1, StudentRelationSideA(*pZiak, *pVztah, rok), 100);
        break;
    }
    case 35: {
        // Per teacher, whether the student's chosen sections lead to that teacher; at most one.
        std::vector<CObject*> teachers;
        std::vector<CFastObList> perTeacher;
        for (CObject* p : choices)
            for (CObject* q : static_cast<CZiakSeminarPredmetHelper*>(p)->m_Moznosti) {
                auto* pMoznost = static_cast<CZiakSeminarPredmetHelperMoznost*>(q);
                CObject* pTeacher = StudentRelationOptionTeacher(*pMoznost);
                // Options without a teacher or without a value node can't lead the student to a
                // teacher and are left out.
                if (!pTeacher || !pMoznost->m_pValueNode) continue;
                auto it = std::find(teachers.begin(), teachers.end(), pTeacher);
                if (it == teachers.end()) {
                    teachers.push_back(pTeacher);
                    perTeacher.emplace_back();
                    it = teachers.end() - 1;
                }
                // The two vectors run in parallel: the position of a teacher in one is the
                // position of its option nodes in the other, which is why both grow together
                // above.
                perTeacher[static_cast<std::size_t>(it - teachers.begin())].Add(pMoznost->m_pValueNode);
            }
        // A single teacher can never exceed the limit of one, so no check is made.
        if (teachers.size() < 2) break;
        CFastObList counts;
        for (const CFastObList& nodes : perTeacher) counts.Add(CreateSumBoolNode(pPool, STypY, nodes, &m_lstNodes));
        const int nTeachers = static_cast<int>(teachers.size());
        // With three teachers the count can reach 3, which is 2 above the allowed 1; hence the
        // bound of one less than the number of teachers.
        watch(CreateSumBoolNode(pPool, STypY, counts, &m_lstNodes), 1, StudentRelationSideA(*pZiak, *pVztah, rok),
              nTeachers - 1);
        break;
    }
    case 44:
    case 45: {
        // The last term with A's lessons against the first term with B's.
        CPlocha* pA = StudentRelationSide(*pZiak, *pVztah, rok, false);
        CPlocha* pB = StudentRelationSide(*pZiak, *pVztah, rok, true);
        CSInteger* pTermsA = StudentRelationTerms(*pZiak, pA, &m_lstNodes);
        CSInteger* pTermsB = StudentRelationTerms(*pZiak, pB, &m_lstNodes);
        auto* pLastA = new CSIntegerOkraj(pPool, STypY, 1, pTermsA, &m_lstNodes);
        auto* pFirstB = new CSIntegerOkraj(pPool, STypY, 0, pTermsB, &m_lstNodes);
        // Types 44 and 45 differ only in this offset, -1 against 0, applied when the two edges are
        // compared.
        auto* pOrder = new CSIntegerThreshold(pLastA, pFirstB, pVztah->m_nType == 44 ? -1 : 0, &m_lstNodes);
        CCheck* pCheck = watch(pOrder, 0, pA, rok.GetTermCount());
        // The check was created with side A's area alone, so side B's is added to link it with the
        // lessons of both sides.
        pCheck->AddPlocha(pB);
        break;
    }
    case 47: {
        // Per term the student attends the lessons of at most one of side A's subjects.
        CFastObList parts;
        StudentRelationSideA(*pZiak, *pVztah, rok)->SplitBySubject(parts);
        // With fewer than two subjects no term can hold lessons of two, and the rule has nothing
        // to check.
        if (parts.GetCount() < 2) break;
        // The check of type 35 over the parts, each part present in the terms of its lessons.
        CFastObList terms;
        for (CObject* p : parts) terms.Add(StudentRelationTerms(*pZiak, static_cast<CPlocha*>(p), &m_lstNodes));
        CCheck* pCheck =
            watch(CreateSumBoolNode(pPool, STypT, terms, &m_lstNodes), 1, nullptr, std::max(1, parts.GetCount() - 1));
        pCheck->m_nTyp = CheckTypeMaxSetsPerTerm;
        pCheck->m_nLimit = 1;
        // No area was passed to watch because the subject parts themselves become the check's
        // areas, in the form its type expects.
        pCheck->m_Plochy.Assign(parts);
        break;
    }
    case 46: {
        CPlocha* pArea = StudentRelationSideA(*pZiak, *pVztah, rok);
        // Finds the most terms a single lesson can cover, at least 1, by counting the bits of its
        // term masks. A mask with bits 0 and 1 set counts as 2, and a lesson without a term
        // definition is passed over.
        int nMost = 1;
        for (CObject* p : pArea->m_Hodiny) {
            const CTerm* pDef = static_cast<CHodina*>(p)->m_pTermDef;
            if (!pDef) continue;
            for (int nMask : pDef->m_masks) nMost = std::max(nMost, __builtin_popcount(static_cast<unsigned>(nMask)));
        }
        // If one lesson may already run in all terms, the limit could not be exceeded, so key 6 is
        // recorded in place of a check.
        if (nMost >= rok.GetTermCount()) {
            AddZlavaKey(6);
            break;
        }
        CFastObList sources;
        sources.Add(StudentRelationTerms(*pZiak, pArea, &m_lstNodes));
        // With four terms and nMost 2, lessons in three terms are 1 above the limit. The largest
        // possible excess is 4 - 2, which is the bound passed here.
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
        // Type 53 limits the assigned requests to n. Type 52 asks for at least n by limiting those
        // without a section: of 5 requests with n = 3, at most 2 may stay out.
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
                // Type 65 accepts options with a listed teacher and type 66 accepts those without
                // one, so a single comparison serves both. One listed teacher in one lesson of the
                // option is enough.
                if (bTeacher == bInside)
                    ++nAcceptable;
                else if (pMoznost->m_pValueNode)
                    wrong.Add(pMoznost->m_pValueNode);
            }
            // A request whose options are all wrong can't be assigned without breaking the rule,
            // so this is recorded at build time. The check is still created if wrong options have
            // value nodes.
            if (nAcceptable == 0) AddZlavaKey(1);
            if (!wrong.IsEmpty())
                watch(CreateSumNode(pPool, STypY, wrong, &m_lstNodes), 0, pChoice->GetOwnPlocha(), wrong.GetCount());
        }
        break;
    }
    case 62: {
        // Per teacher of side A's lessons: the student attends that teacher's lessons of at
        // most one subject.
        CPlocha* pArea = StudentRelationSideA(*pZiak, *pVztah, rok);
        CFastObList teachers;
        // Unlike type 35, this takes all teachers of a lesson into account; AddUnique keeps one
        // who teaches several lessons from being handled twice.
        for (CObject* h : pArea->m_Hodiny)
            for (CObject* u : static_cast<CHodina*>(h)->m_lstUcitelia) teachers.AddUnique(u);
        for (CObject* u : teachers) {
            CFastObList lessons;
            std::vector<CPredmet*> subjects;
            for (CObject* h : pArea->m_Hodiny) {
                auto* pHodina = static_cast<CHodina*>(h);
                if (!pHodina->m_lstUcitelia.Contains(u)) continue;
                lessons.Add(pHodina);
                if (std::find(subjects.begin(), subjects.end(), pHodina->m_pPredmet) == subjects.end())
                    subjects.push_back(pHodina->m_pPredmet);
            }
            // A teacher with lessons of one subject only can't break the rule. The same test is
            // repeated further down, since subjects without a usable option drop out in between.
            if (subjects.size() < 2) continue;
            CFastObList perSubject;
            for (CPredmet* pPredmet : subjects) {
                CZiakSeminarPredmetHelper* pChoice = pZiak->FindSeminarPredmetHelper(pPredmet);
                if (!pChoice) continue;
                CFastObList chosen;
                for (CObject* h : lessons) {
                    auto* pHodina = static_cast<CHodina*>(h);
                    if (pHodina->m_pPredmet != pPredmet) continue;
                    CZiakSeminarPredmetHelperMoznost* pMoznost = pChoice->FindMoznost(pHodina->m_nSeminarGroup);
                    // Several lessons can belong to the same section and lead to the same option,
                    // so its node is added once and the subject's sum doesn't count that choice
                    // repeatedly.
                    if (pMoznost && pMoznost->m_pValueNode) chosen.AddUnique(pMoznost->m_pValueNode);
                }
                if (!chosen.IsEmpty()) perSubject.Add(CreateSumNode(pPool, STypY, chosen, &m_lstNodes));
            }
            if (perSubject.GetCount() < 2) continue;
            // The count is over subjects: chosen sections with this teacher in two subjects give 2
            // against the allowed 1. The bound -1 leaves the relaxation range as the check has it.
            CCheck* pCheck = watch(CreateSumBoolNode(pPool, STypY, perSubject, &m_lstNodes), 1,
                                   pZiak->FindOrCreatePlocha(lessons), -1);
            // Set here for each teacher's check, because pLast would reach only the final one. A
            // negative importance in the relation is replaced by 1.
            pCheck->SetImportance(pVztah->m_nImportance < 0 ? 1 : pVztah->m_nImportance);
        }
        break;
    }
    default: break;
    }
    // The teachers' rules (35, 62) leave the last check as it is.
    if (pLast && pVztah->m_nType != 35 && pVztah->m_nType != 62)
        pLast->SetImportance(pVztah->m_nImportance < 0 ? 1 : pVztah->m_nImportance);
    PrepareChecks(kStudentRelationKey);
}

void CPodmVztahZiakSeminare::ReportErrors(CChybaItem& item) {
    const int nType = m_pVztah->m_nType;
    // Other types get no numbers here. An empty list of checks also ends the method, because the
    // first check is read next.
    if ((nType != 52 && nType != 53) || m_lstChecks.IsEmpty()) return;
    CSInteger* pOut = static_cast<CCheck*>(m_lstChecks.GetAt(0))->GetOutputNode();
    if (!pOut) return;
    const int b = pOut->GetMaxValue();
    const int n = m_pVztah->m_nParam1;
    // The output is taken as the excess over the allowed value. For type 52 with n = 3 and an
    // excess of 1 the text is "2<3"; for type 53 it is "4>3".
    if (nType == 52 && b >= 1) item.m_Text = std::to_string(n - b) + "<" + std::to_string(n);
    if (nType == 53) item.m_Text = std::to_string(n + b) + ">" + std::to_string(n);
}

void BuildStudentRelationConstraints(CTriedaHelper* pTrieda) {
    CAlgoritmus* pAlgoritmus = pTrieda->m_pGenerator;
    if (pAlgoritmus->IsZlavaOff(kStudentRelationKey)) return;
    for (CVztahAdv* pVztah : pAlgoritmus->GetRok()->m_lstVztahyAdv) {
        if (!pVztah->m_bEnabled || !CPodmVztahZiakSeminare::IsStudentRuleType(pVztah->m_nType)) continue;
        // A relation aimed at students skips the class test here and is matched against its
        // student list in the inner loop; otherwise the class must be listed or all classes be
        // meant.
        if (!pVztah->m_bZiaci && !pVztah->m_bAllTriedaA && !pVztah->m_lstTriedaA.Contains(pTrieda->m_pTrieda)) continue;
        for (CObject* p : pTrieda->m_Ziaci) {
            auto* pZiak = static_cast<CZiakHelper*>(p);
            if (pVztah->m_bZiaci && !pVztah->m_lstZiaci.Contains(pZiak->m_pZiak)) continue;
            // A student with no request for a side A subject gets no constraint, so the
            // constructor can count on at least one choice.
            if (StudentRelationChoices(*pZiak, *pVztah).IsEmpty()) continue;
            new CPodmVztahZiakSeminare(pZiak, pVztah);
        }
    }
}
