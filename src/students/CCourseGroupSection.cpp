/*
 * Holds the seminar group chosen for each subject entry of a section and carries those choices
 * through the archive, JSON and exchange rows. The shared state is the section's entry list: a
 * position in the group's subject list becomes a subject plus an occurrence index, and that pair
 * leads to an entry, so a subject listed twice can have two different groups. The lesson methods
 * match the entries' pairs of subject and group against seminar lessons, and the exchange column
 * also builds entries from lessons. Subject references are looked up through m_pRok, so it has to
 * be set before reading.
 */
#include "students/CCourseGroupSection.h"

#include <cstdint>
#include <string_view>

#include "core/CFastObList.h"
#include "core/JSONNode.h"
#include "core/StringUtil.h"
#include "lessons/CHodina.h"
#include "model/CCustomFields.h"
#include "model/CRok.h"
#include "model/DbColumnContext.h"
#include "model/DbFields.h"
#include "platform/CArchive.h"
#include "records/CPredmet.h"
#include "students/CCourseGroup.h"

IMPLEMENT_DYNCREATE(CCourseGroupSection, CRokObject)

namespace {

// Exchange columns and key kinds of course group sections.
constexpr int kFieldLessonIds = 21;          // "lessonids"
constexpr int kFieldCourseGroupId = 84;      // "coursegroupid"
constexpr int kFieldCourseGroupSection = 86; // "coursegroupsection"
constexpr int kKeyLesson = 8;
constexpr int kKeyCourseGroup = 39;

constexpr int kMinSeminarGroup = 1;
constexpr int kMaxSectionSeminarGroup = 10000;
/// Highest occurrence index of a subject a section takes (a group lists far fewer entries).
constexpr int kMaxOccurrence = 10000;

}  // namespace

// --- capacity text, shared with the group ------------------------------------------------------

std::string CourseCapacityToText(int nCapacity) { return nCapacity < 0 ? std::string("*") : IntToStr(nCapacity); }

void ApplyCourseCapacityText(int& nCapacity, const std::string& text) {
    if (text.empty()) return;
    // Negative capacities all print as "*" and come back as -1, so -5 does not survive a round
    // trip. Text without a number gives 0, not "no limit".
    nCapacity = text == "*" ? -1 : TextToInt(text);
}

// --- entry ---------------------------------------------------------------------------------------

CCourseGroupSectionPredmet::CCourseGroupSectionPredmet(CPredmet* pPredmet, int nSeminarGroup)
    : m_pPredmet(pPredmet), m_nSeminarGroup(nSeminarGroup) {}

CCourseGroupSectionPredmet::~CCourseGroupSectionPredmet() = default;

void CCourseGroupSectionPredmet::ExchangeJson(JSONNode& node, bool bWrite) {
    CRecord* pRecord = m_pPredmet;
    // With m_pRok set the reference is resolved among its subjects, and a record of another class
    // reads as null. Without it a write gets an empty lookup list, and a read leaves the subject
    // as it was.
    if (m_pRok) {
        node.ExchangeObjectRef(pRecord, "subjectid", bWrite, m_pRok->m_lstPredmety);
        if (!bWrite) m_pPredmet = DynamicDowncast<CPredmet>(pRecord);
    } else if (bWrite) {
        CFastObList none;
        node.ExchangeObjectRef(pRecord, "subjectid", true, none);
    }
    node.ExchangeIntWithLabels(m_nSeminarGroup, "seminargroup", bWrite, "", "");
}

// --- section -------------------------------------------------------------------------------------

CCourseGroupSection::CCourseGroupSection(CCourseGroup* pGroup, int nNumber, CRok* pRok)
    : m_pGroup(pGroup), m_nNumber(nNumber) {
    CreateCustomFields(CustomFieldTableCourseGroupSections);
    m_pRok = pRok;
    // Numbers continue from the highest, so gaps are not refilled: after sections 1, 2 and 5 the
    // next is 6. Without a group the section gets 1.
    if (m_nNumber <= 0) m_nNumber = pGroup ? pGroup->GetMaxSectionNumber() + 1 : 1;
    // The group's list owns the section from here on, so the caller must neither delete it nor
    // append it again.
    if (pGroup) pGroup->m_lstSections.AddTail(this);
}

// The entries are deleted by the owning list.
CCourseGroupSection::~CCourseGroupSection() = default;

CCourseGroupSectionPredmet* CCourseGroupSection::FindEntry(const CPredmet* pPredmet, int nOccurrence) const {
    if (nOccurrence < 0) return nullptr;
    int nSeen = 0;
    for (CObject* p : m_lstSectionPredmet) {
        auto* pEntry = static_cast<CCourseGroupSectionPredmet*>(p);
        if (pEntry->m_pPredmet != pPredmet) continue;
        // The count is compared before it grows, so occurrences start at 0. With entries A, B, A,
        // occurrence 1 of A is the third entry.
        if (nSeen++ == nOccurrence) return pEntry;
    }
    return nullptr;
}

int CCourseGroupSection::GetSeminarGroup(const CPredmet* pPredmet, int nOccurrence) const {
    const CCourseGroupSectionPredmet* pEntry = FindEntry(pPredmet, nOccurrence);
    // A missing entry and an entry without a group both give -1, so callers cannot tell them apart
    // here.
    return pEntry ? pEntry->m_nSeminarGroup : -1;
}

void CCourseGroupSection::SetSeminarGroupText(CPredmet* pPredmet, int nOccurrence, const std::string& text) {
    // The text may be a choice label ("12 3x T"): only what stands before the first blank counts.
    std::string_view number(text);
    const std::size_t nBlank = number.find(' ');
    if (nBlank != std::string_view::npos) number = number.substr(0, nBlank);
    int nValue = TextToInt(number);
    // Both limits are accepted; 0, text without a number and 10001 all end as -1, the stored form
    // of "none".
    if (nValue < kMinSeminarGroup || nValue > kMaxSectionSeminarGroup) nValue = -1;

    // The upper bound also limits how many filler entries the loop below can create for one call.
    if (nOccurrence < 0 || nOccurrence > kMaxOccurrence) return;
    if (CCourseGroupSectionPredmet* pEntry = FindEntry(pPredmet, nOccurrence)) {
        // Clearing a choice stores -1 and keeps the entry, because deleting it would shift the
        // later occurrences of the subject down by one.
        pEntry->m_nSeminarGroup = nValue;
        return;
    }
    // Earlier occurrences that have no entry yet get one without a seminar group, so that
    // the value lands on the occurrence it was meant for.
    int nHave = 0;
    for (CObject* p : m_lstSectionPredmet)
        if (static_cast<const CCourseGroupSectionPredmet*>(p)->m_pPredmet == pPredmet) ++nHave;
    // FindEntry failed, so nHave is at most nOccurrence and at least one entry is added. With none
    // present, occurrence 2 and value 7, the subject gets entries -1, -1 and 7.
    for (int i = nHave; i <= nOccurrence; ++i) {
        auto* pEntry = new CCourseGroupSectionPredmet(pPredmet, i == nOccurrence ? nValue : -1);
        pEntry->m_pRok = m_pRok;
        m_lstSectionPredmet.AddTail(pEntry);
    }
}

bool CCourseGroupSection::RemovePredmet(const CPredmet* pPredmet) {
    bool bRemoved = false;
    // Going backwards keeps the indexes still to be visited valid after a removal. The entry is
    // unlinked before it is deleted, so the list does not keep a dangling pointer.
    for (int i = m_lstSectionPredmet.GetCount() - 1; i >= 0; --i) {
        auto* pEntry = static_cast<CCourseGroupSectionPredmet*>(m_lstSectionPredmet.GetAt(i));
        if (pEntry->m_pPredmet != pPredmet) continue;
        m_lstSectionPredmet.RemoveAt(i);
        delete pEntry;
        bRemoved = true;
    }
    return bRemoved;
}

// --- archive -------------------------------------------------------------------------------------

void CCourseGroupSection::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(m_nNumber) << static_cast<std::int32_t>(m_nMaxStudents);
        if (!m_pGroup) return;
        const int nEntries = m_pGroup->m_lstPredmet.GetCount();
        // One number is written per subject entry of the group, with no count or subject ids, so
        // the reader depends on the same subject list in the same order. For group subjects A, B,
        // A and section entries A:3, B:1 the numbers are 3, 1, -1.
        for (int i = 0; i < nEntries; ++i) {
            const auto* pPredmet = static_cast<const CPredmet*>(m_pGroup->m_lstPredmet.GetAt(i));
            ar << static_cast<std::int32_t>(GetSeminarGroup(pPredmet, m_pGroup->GetOccurrence(i)));
        }
        return;
    }

    const int v = GetFileVersion();
    if (v <= 276) {
        // The id is read even when there is no m_pRok to search, because the section number
        // follows it in the stream.
        std::int64_t nChrId = 0;
        ar >> nChrId;
        m_pOldPredmet = nullptr;
        if (nChrId != -1 && m_pRok) {
            // Both halves -1 means none; otherwise the last subject with that unique id.
            for (CPredmet* p : m_pRok->m_lstPredmety)
                if (p->m_nChrId == nChrId) m_pOldPredmet = p;
        }
    }
    m_nNumber = ar.ReadInt();
    // The older layout ends with the number, so the capacity and the entries stay as they were.
    if (v < 277) return;
    m_nMaxStudents = ar.ReadInt();
    if (!m_pGroup) return;
    const int nEntries = m_pGroup->m_lstPredmet.GetCount();
    for (int i = 0; i < nEntries; ++i) {
        auto* pPredmet = static_cast<CPredmet*>(m_pGroup->m_lstPredmet.GetAt(i));
        // Passing the number on as text reuses the range check and the filling of earlier
        // occurrences. A stored -1 also creates an entry, so the positions of a repeated subject
        // are kept.
        SetSeminarGroupText(pPredmet, m_pGroup->GetOccurrence(i), IntToStr(ar.ReadInt()));
    }
}

// --- JSON ----------------------------------------------------------------------------------------

void CCourseGroupSection::ExchangeJson(JSONNode& node, bool bWrite) {
    node.ExchangeInt(m_nNumber, "coursegroupsection", bWrite);
    node.ExchangeIntOrLabel(m_nMaxStudents, "maxstudents", bWrite, "");
    if (bWrite) {
        JSONNode* pArray = node.ExchangeArrayMember("subjects", true);
        for (CObject* p : m_lstSectionPredmet)
            static_cast<CCourseGroupSectionPredmet*>(p)->ExchangeJson(*pArray->AddArrayItem(JSONNode::Object), true);
        return;
    }
    // Unlike the archive form, each item names its own subject, so the group's list is not needed
    // here. A missing or non-array member changes nothing; otherwise the items are appended to the
    // entries already present.
    const JSONNode* pArray = node.ExchangeArrayMember("subjects", false);
    if (!pArray || pArray->GetKind() != JSONNode::Array) return;
    for (int i = 0; i < pArray->GetItemCount(); ++i) {
        JSONNode* pItem = pArray->GetItem(i);
        if (pItem->GetKind() != JSONNode::Object) continue;
        auto* pEntry = new CCourseGroupSectionPredmet;
        // Must come before the entry's ExchangeJson, which cannot resolve "subjectid" on reading
        // without it.
        pEntry->m_pRok = m_pRok;
        pEntry->ExchangeJson(*pItem, false);
        m_lstSectionPredmet.AddTail(pEntry);
    }
}

// --- lessons -------------------------------------------------------------------------------------

void CCourseGroupSection::GetLessons(CFastObList& out, int /*nFlags*/) const {
    for (CObject* p : m_lstSectionPredmet) {
        const auto* pEntry = static_cast<const CCourseGroupSectionPredmet*>(p);
        if (pEntry->m_nSeminarGroup <= 0 || !pEntry->m_pPredmet) continue;
        for (CObject* q : pEntry->m_pPredmet->m_lstHodiny) {
            auto* pHodina = static_cast<CHodina*>(q);
            // Lessons are added to whatever out already holds. AddUnique matters when two entries
            // name the same subject and group, as both find the same lessons.
            if (pHodina->IsSeminar() && pHodina->m_nSeminarGroup == pEntry->m_nSeminarGroup) out.AddUnique(pHodina);
        }
    }
}

// --- exchange rows -------------------------------------------------------------------------------

std::string CCourseGroupSection::GetDbColumnValue(int nField, IDbColumnContext* pContext) const {
    switch (nField) {
    case kFieldLessonIds: {
        if (!pContext || !m_pRok || !m_pGroup) return {};
        CFastObList lessons;
        // Walks the lessons of m_pRok rather than the entries, so the keys follow that list's
        // order. Subjects no longer in the group are left out even if an entry still names them.
        for (CHodina* pHodina : m_pRok->m_lstHodiny) {
            if (!pHodina->m_pPredmet || !pHodina->IsSeminar()) continue;
            if (!m_pGroup->m_lstPredmet.Contains(pHodina->m_pPredmet)) continue;
            // Once for every matching entry.
            for (CObject* p : m_lstSectionPredmet) {
                const auto* pEntry = static_cast<const CCourseGroupSectionPredmet*>(p);
                if (pEntry->m_pPredmet == pHodina->m_pPredmet && pEntry->m_nSeminarGroup == pHodina->m_nSeminarGroup)
                    lessons.Add(pHodina);
            }
        }
        return pContext->GetKeyList(lessons, kKeyLesson);
    }
    case DbFieldCapacity: return CourseCapacityToText(m_nMaxStudents);
    case kFieldCourseGroupId: return pContext && m_pGroup ? pContext->GetKeyOf(m_pGroup, kKeyCourseGroup) : std::string();
    case kFieldCourseGroupSection: return IntToStr(m_nNumber);
    default: return CRokObject::GetDbColumnValue(nField, pContext);
    }
}

bool CCourseGroupSection::SetDbColumnValue(int nField, const std::string& value, IDbColumnContext* pContext) {
    switch (nField) {
    case kFieldLessonIds: {
        if (!pContext) return false;
        CFastObList lessons;
        pContext->ResolveKeyList(value, kKeyLesson, lessons);
        bool bOk = true;
        // Lessons that do not fit make the result false but do not stop the loop, so the valid
        // ones still take effect. Entries are only added here: those whose lessons are absent from
        // the value remain.
        for (CObject* p : lessons) {
            auto* pHodina = DynamicDowncast<CHodina>(p);
            if (!pHodina || !pHodina->m_pPredmet || !pHodina->IsSeminar() || !m_pGroup ||
                !m_pGroup->m_lstPredmet.Contains(pHodina->m_pPredmet)) {
                bOk = false;
                continue;
            }
            bool bHave = false;
            for (CObject* q : m_lstSectionPredmet) {
                const auto* pEntry = static_cast<const CCourseGroupSectionPredmet*>(q);
                if (pEntry->m_pPredmet == pHodina->m_pPredmet && pEntry->m_nSeminarGroup == pHodina->m_nSeminarGroup)
                    bHave = true;
            }
            // Several lessons can share one seminar group, and they need one entry between them.
            // Lessons A:3, A:3, A:5 on an empty section give the entries A:3 and A:5, which become
            // occurrences 0 and 1 of A.
            if (bHave) continue;
            auto* pEntry = new CCourseGroupSectionPredmet(pHodina->m_pPredmet, pHodina->m_nSeminarGroup);
            pEntry->m_pRok = m_pRok;
            m_lstSectionPredmet.AddTail(pEntry);
        }
        return bOk;
    }
    case DbFieldCapacity: ApplyCourseCapacityText(m_nMaxStudents, value); return true;
    // The group key and section number columns are produced by GetDbColumnValue but have no case
    // here, so their values go to the base class.
    default: return CRokObject::SetDbColumnValue(nField, value, pContext);
    }
}
