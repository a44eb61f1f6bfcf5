/*
 * Turns a course group into solver helpers: it finds the lessons of each section, decides which
 * sections can be held as one unit and picks the students who take part. The group's constructor
 * drives it all. It fills the subject lists, then creates the sections, which read those lists,
 * add their lessons to the owner's m_Hodiny and may set its m_bInconsistent. The comparison with
 * earlier groups and the search for members come last, because they rely on the finished lesson
 * list and on each section's m_bOneUnit.
 */
#include "engine/model/CCourseGroupHelper.h"

#include "engine/expressions/CPlocha.h"
#include "engine/expressions/SDumpLinks.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CPredmetHelper.h"
#include "engine/model/CZiakHelper.h"
#include "engine/model/CZiakSeminarPredmetHelper.h"
#include "lessons/CHodina.h"
#include "model/CObdobie.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "students/CCourseGroup.h"
#include "students/CCourseGroupSection.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

IMPLEMENT_DYNAMIC(CCourseGroupHelper, CHelper)
IMPLEMENT_DYNAMIC(CCourseGroupSectionHelper, CMiniHelper)

namespace {

/// The number of alternatives of a definition (a lesson without one has one: every term).
int CourseGroupMaskCount(const CObdobie* pDef) { return pDef ? pDef->GetMaskCount() : 1; }

/// The terms a lesson's definition allows (all bits without a definition).
int CourseGroupTermBits(const CHodina& hodina) {
    // A definition without masks counts as no restriction, like a missing one; otherwise masks 1
    // and 4 give 5.
    if (!hodina.m_pTermDef || hodina.m_pTermDef->GetMaskCount() == 0) return ~0;
    int n = 0;
    for (int nMask : hodina.m_pTermDef->m_masks) n |= nMask;
    return n;
}

/// The student's first request helper of the subject, or null.
CZiakSeminarPredmetHelper* CourseGroupChoice(CZiakHelper* pZiak, const CPredmet* pPredmet) {
    return pZiak->FindSeminarPredmetHelper(pPredmet);
}

}  // namespace

// --- the group ----------------------------------------------------------------------------------------

CCourseGroupHelper::CCourseGroupHelper(CAlgoritmus* pAlgoritmus, CCourseGroup* pGroup)
    : CHelper(pAlgoritmus), m_pGenerator(pAlgoritmus), m_pGroup(pGroup) {
    m_pObject = pGroup;
    pAlgoritmus->SetHelperFor(pGroup, this);
    pAlgoritmus->AddHelper(HelperKindCourseGroup, this);
    m_sName = "CourseGroup: " + pGroup->GetName();
    for (CObject* p : pGroup->m_lstPredmet) {
        m_Predmety.Add(p);
        m_PredmetHelpers.Add(pAlgoritmus->GetHelperAs<CPredmetHelper>(p));
    }
    // Each section enters itself in m_Sections, so the pointer is not kept here. The subjects and
    // their helpers must be complete by now, as the section constructor walks both lists by index.
    for (CObject* p : pGroup->m_lstSections) new CCourseGroupSectionHelper(this, static_cast<CCourseGroupSection*>(p));

    // The list holds the groups built so far, so each pair is compared once, when the later group
    // is built. A lesson found in both makes both groups inconsistent.
    if (pGroup->m_bSamePeriod)
        for (CObject* p : pAlgoritmus->GetHelpers(HelperKindCourseGroup)) {
            auto* pOther = static_cast<CCourseGroupHelper*>(p);
            if (pOther == this || !pOther->m_pGroup->m_bSamePeriod) continue;
            if (m_Hodiny.ContainsAny(pOther->m_Hodiny)) m_bInconsistent = pOther->m_bInconsistent = 1;
        }

    // Without subjects there is nothing to choose by, and the loop below reads the subject at
    // index 0.
    if (m_Predmety.IsEmpty()) return;
    for (CObject* p : pAlgoritmus->GetHelpers(HelperKindZiak)) {
        auto* pZiak = static_cast<CZiakHelper*>(p);
        bool bMember = CourseGroupChoice(pZiak, static_cast<CPredmet*>(m_Predmety.GetAt(0))) != nullptr;
        // A member needs a request for every subject of the group, each with a status from 0 to 3;
        // one missing request rules the student out.
        for (int i = 0; bMember && i < m_Predmety.GetCount(); ++i) {
            CZiakSeminarPredmetHelper* pChoice = CourseGroupChoice(pZiak, static_cast<CPredmet*>(m_Predmety.GetAt(i)));
            bMember = pChoice && pChoice->m_nStatus >= 0 && pChoice->m_nStatus <= 3;
        }
        // The student's class must also belong to every lesson of the group, either as one of its
        // seminar classes or among those from CollectTrieda. A group without lessons skips this
        // test.
        for (int i = 0; bMember && i < m_Hodiny.GetCount(); ++i) {
            auto* pHodina = static_cast<CHodina*>(m_Hodiny.GetAt(i));
            CObList classes;
            pHodina->CollectTrieda(classes, false);
            bool bClass = pHodina->m_lstSeminarTriedy.Contains(pZiak->m_pZiak->m_pTrieda);
            for (CObject* c : classes) bClass = bClass || c == pZiak->m_pZiak->m_pTrieda;
            bMember = bClass;
        }
        if (!bMember) continue;
        m_Ziaci.Add(pZiak);
        for (CObject* q : m_Sections) {
            auto* pSection = static_cast<CCourseGroupSectionHelper*>(q);
            // A section held as one unit gives each member an area over its lessons; AddUnique
            // keeps an area that is found again from being listed twice.
            if (pSection->m_bOneUnit) pZiak->m_Podplochy.AddUnique(pZiak->FindOrCreatePlocha(pSection->m_Hodiny));
        }
    }
}

// An empty key offers the two child keys, and a request with one of them then returns the matching
// list.
void CCourseGroupHelper::Describe(SDumpLinks& request) {
    CHelper::Describe(request);
    if (request.m_strKey.empty()) {
        request.m_childKeys.push_back("sections");
        request.m_childKeys.push_back("students");
    } else if (request.m_strKey == "sections") {
        request.m_strCaption = "Sections: " + std::to_string(m_Sections.GetCount());
        request.m_childObjects.Append(m_Sections);
    } else if (request.m_strKey == "students") {
        request.m_strCaption = "Students: " + std::to_string(m_Ziaci.GetCount());
        request.m_childObjects.Append(m_Ziaci);
    }
}

// --- a section ----------------------------------------------------------------------------------------

CCourseGroupSectionHelper::CCourseGroupSectionHelper(CCourseGroupHelper* pOwner, CCourseGroupSection* pSection)
    : CMiniHelper(pOwner), m_pGenerator(pOwner->m_pGenerator), m_pSection(pSection), m_pCourseGroup(pOwner),
      m_nNumber(pSection->m_nNumber) {
    m_pAlgoritmus = m_pGenerator;
    m_pObject = pSection;
    // Registered before the lessons are looked up, so a section stays in the owner's list even
    // when its lessons turn out unsound.
    pOwner->m_Sections.Add(this);
    m_pGenerator->AddHelper(HelperKindCourseGroupSection, this);
    m_sName = "CourseGroupSection: " + pOwner->m_pGroup->GetName() + "#" + std::to_string(m_nNumber);

    const CFastObList& predmety = pOwner->m_Predmety;
    for (int i = 0; i < predmety.GetCount(); ++i) {
        auto* pPredmet = static_cast<CPredmet*>(predmety.GetAt(i));
        int k = 0;
        // Counts the earlier places of the same subject, so that a repeated subject asks for its
        // next seminar group. With subjects A, B, A the last one has k = 1 and the first has k =
        // 0.
        for (int j = 0; j < i; ++j) k += predmety.GetAt(j) == pPredmet ? 1 : 0;
        const int nGroup = pSection->GetSeminarGroup(pPredmet, k);
        // A negative number means the section names no group here. The owner is marked, yet the
        // remaining subjects are still collected.
        if (nGroup < 0) {
            pOwner->m_bInconsistent = 1;
            continue;
        }
        auto* pPredmetHelper = static_cast<CPredmetHelper*>(pOwner->m_PredmetHelpers.GetAt(i));
        int nMatched = 0;
        if (pPredmetHelper)
            for (CObject* p : pPredmetHelper->m_Hodiny) {
                auto* pHodina = static_cast<CHodina*>(p);
                CObList classes;
                pHodina->CollectTrieda(classes, false);
                // Lessons without any class, and those of other seminar groups, do not belong to
                // the section.
                if ((classes.GetCount() == 0 && pHodina->m_lstSeminarTriedy.IsEmpty()) || pHodina->m_nSeminarGroup != nGroup)
                    continue;
                ++nMatched;
                // A lesson may be claimed once in the whole group. A second claim, by another
                // section or a repeated subject, marks the group, but the lesson still joins this
                // section's own list.
                if (pOwner->m_Hodiny.Contains(pHodina))
                    pOwner->m_bInconsistent = 1;
                else
                    pOwner->m_Hodiny.Add(pHodina);
                m_Hodiny.Add(pHodina);
                if (auto* pHodinaHelper = m_pGenerator->GetHelperAs<CHodinaHelper>(pHodina))
                    m_UcitelHelpers.AppendUnique(pHodinaHelper->m_UcitelHelpers);
            }
        // A seminar group that matches no lesson is as unsound as a missing one.
        if (nMatched == 0) pOwner->m_bInconsistent = 1;
    }
    DecideOneUnit();
}

CCourseGroupSectionHelper::~CCourseGroupSectionHelper() = default;

// Sets m_bOneUnit when the group's rules and the lesson definitions force all lessons of the
// section to one time, then looks for a sole teacher and a sole room. Each early return leaves the
// three flags at 0.
void CCourseGroupSectionHelper::DecideOneUnit() {
    m_bOneUnit = m_bSingleTeacherArea = m_bSingleRoomArea = 0;
    if (m_Hodiny.GetCount() <= 1) return;
    const CCourseGroup* pGroup = m_pCourseGroup->m_pGroup;
    const auto* pFirst = static_cast<CHodina*>(m_Hodiny.GetAt(0));
    // With several possible terms the lessons could end up in different ones, unless the group
    // demands the same term.
    if (CourseGroupMaskCount(pFirst->m_pTermDef) > 1 && !pGroup->m_bSameTerm) return;
    // Equal positions are enough alone. Equal periods need the day settled too, by at most one day
    // alternative or by the same-day rule.
    if (!pGroup->m_bSamePositions &&
        !(pGroup->m_bSamePeriod && (CourseGroupMaskCount(pFirst->m_pDenDef) <= 1 || pGroup->m_bSameDay)))
        return;
    for (CObject* p : m_Hodiny) {
        const auto* pHodina = static_cast<CHodina*>(p);
        // Definitions are compared by pointer, so two separate ones with equal content do not
        // match.
        if (pHodina->m_pDenDef != pFirst->m_pDenDef || pHodina->m_pTyzdenDef != pFirst->m_pTyzdenDef) return;
        // Without the same-term rule each lesson needs a single term alternative that overlaps the
        // first lesson's. Masks 1 and 3 share bit 1 and pass; masks 1 and 2 give 0 and fail.
        if (!pGroup->m_bSameTerm &&
            (CourseGroupMaskCount(pHodina->m_pTermDef) > 1 || (CourseGroupTermBits(*pHodina) & CourseGroupTermBits(*pFirst)) == 0))
            return;
    }
    m_bOneUnit = 1;
    CPlocha* pArea = nullptr;
    // With one distinct teacher the lessons also form an area of that teacher.
    if (m_UcitelHelpers.GetCount() == 1) {
        pArea = m_pCourseGroup->FindOrCreatePlocha(m_Hodiny);
        static_cast<CMiniHelper*>(m_UcitelHelpers.GetAt(0))->m_Podplochy.AddUnique(pArea);
        m_bSingleTeacherArea = 1;
    }
    CMiniHelper* pRoom = nullptr;
    bool bSingleRoom = true;
    for (CObject* p : m_Hodiny) {
        auto* pHodinaHelper = m_pGenerator->GetHelperAs<CHodinaHelper>(p);
        // The room is certain when a lesson has exactly one room slot with exactly one candidate,
        // and it must be the same room for all lessons. The first lesson that differs, or has no
        // helper, ends the search.
        CHodinaHelperPotrebnaUcebna* pSlot = pHodinaHelper && pHodinaHelper->m_nRoomSlotCount == 1 ? pHodinaHelper->GetRoomSlot(0) : nullptr;
        if (!pSlot || pSlot->m_UcebnaHelpers.GetCount() != 1 ||
            (pRoom && pRoom != pSlot->m_UcebnaHelpers.GetAt(0))) {
            bSingleRoom = false;
            break;
        }
        pRoom = static_cast<CMiniHelper*>(pSlot->m_UcebnaHelpers.GetAt(0));
    }
    if (bSingleRoom && pRoom) {
        // Reuses the area made for the teacher, if there is one, so both point to the same object.
        if (!pArea) pArea = m_pCourseGroup->FindOrCreatePlocha(m_Hodiny);
        pRoom->m_Podplochy.AddUnique(pArea);
        m_bSingleRoomArea = 1;
    }
}
