/*
 * Holds a course group: a list of subjects that belong to the year, sections that the group owns,
 * and flags that constrain how the sections are placed. The same data passes through a binary
 * archive, JSON, database columns and list texts, each with its own pair of branches or methods
 * that must stay in step. A section enters the group's list when it is constructed and keeps
 * values per subject entry, so the subjects have to be in place before the sections are read. Old
 * archives, where each section had its own subject, are brought into this shape by
 * ConvertOldSections at the end of Serialize.
 */
#include "students/CCourseGroup.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "core/CFastObList.h"
#include "core/JSONNode.h"
#include "core/StringUtil.h"
#include "lessons/CHodina.h"
#include "model/CCustomFields.h"
#include "model/CRok.h"
#include "model/DbColumnContext.h"
#include "model/DbFields.h"
#include "model/RokTypes.h"
#include "platform/CArchive.h"
#include "records/CPredmet.h"
#include "records/CUcitel.h"

IMPLEMENT_DYNCREATE(CCourseGroup, CRokObject)

namespace {

constexpr int kFieldConstraints = 65;  // "constraints"

/// The keys of the "constraints" column, in the order they are written and tried.
struct ConstraintKey {
    const char* pszKey;
    bool CCourseGroup::*pFlag;
};
// Each key includes its colon and none is the beginning of another, so a text matches at most one
// entry and the order does not affect reading.
constexpr ConstraintKey kConstraintKeys[] = {
    {"samestudents:", &CCourseGroup::m_bSameStudents},
    {"sameperiod:", &CCourseGroup::m_bSamePeriod},
    {"consecutiveperiods:", &CCourseGroup::m_bConsecutivePeriods},
    {"sameday:", &CCourseGroup::m_bSameDay},
    {"sameterm:", &CCourseGroup::m_bSameTerm},
    {"differentterms:", &CCourseGroup::m_bDifferentTerms},
};

/// Drops the last character of a UTF-8 text (a whole multi-byte sequence).
void DropLastCharacter(std::string& text) {
    // Continuation bytes (10xxxxxx) are removed until the lead or ASCII byte has gone too. For the
    // bytes C3 A9 the loop takes A9, goes on, takes C3 and stops. An empty text stays empty.
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

/// True when the subject has seminar lessons of that seminar group.
bool HasSeminarGroup(const CPredmet* pPredmet, int nGroup) {
    // A missing subject has no groups, which makes FillFromSubjects stop instead of creating
    // sections for it.
    if (!pPredmet) return false;
    for (CObject* p : pPredmet->m_lstHodiny) {
        const auto* pHodina = static_cast<const CHodina*>(p);
        if (pHodina->IsSeminar() && pHodina->m_nSeminarGroup == nGroup) return true;
    }
    return false;
}

}  // namespace

CCourseGroup::CCourseGroup() {
    m_nTableType = RokTableCourseGroups;
    CreateCustomFields(CustomFieldTableCourseGroups);
}

// The sections go with the owning list, before the subject list.
CCourseGroup::~CCourseGroup() { m_lstSections.RemoveAll(); }

// A stored name wins; otherwise the short names are joined, for example "Ma + Fy". The result is
// then a reference to m_strNameCache, which is rebuilt on each such call, so a caller that needs
// the text for longer must copy it. Empty entries in the list are skipped.
const std::string& CCourseGroup::GetName() const {
    if (!m_strName.empty()) return m_strName;
    m_strNameCache.clear();
    for (CObject* p : m_lstPredmet) {
        const auto* pPredmet = static_cast<const CPredmet*>(p);
        if (!pPredmet) continue;
        if (!m_strNameCache.empty()) m_strNameCache += " + ";
        m_strNameCache += pPredmet->GetShortName();
    }
    return m_strNameCache;
}

// --- sections ------------------------------------------------------------------------------------

CCourseGroupSection* CCourseGroup::GetSection(int i) const {
    return static_cast<CCourseGroupSection*>(m_lstSections.GetAt(i));
}

// Looks for the section's number, whereas GetSection takes a position in the list; the two differ
// as soon as the numbers have a gap. Returns null when no section has the number.
CCourseGroupSection* CCourseGroup::FindSection(int nNumber) const {
    for (CObject* p : m_lstSections) {
        auto* pSection = static_cast<CCourseGroupSection*>(p);
        if (pSection->m_nNumber == nNumber) return pSection;
    }
    return nullptr;
}

int CCourseGroup::GetMaxSectionNumber() const {
    // Starting from 0 gives the first section the number 1. Gaps are not filled: after sections 1
    // and 3 the next one is 4.
    int nMax = 0;
    for (CObject* p : m_lstSections) nMax = std::max(nMax, static_cast<const CCourseGroupSection*>(p)->m_nNumber);
    return nMax;
}

CCourseGroupSection* CCourseGroup::AddSection() {
    // The constructor puts the section into this group's list, which owns it, so it is not added
    // here and the caller must not delete it.
    return new CCourseGroupSection(this, GetMaxSectionNumber() + 1, m_pRok);
}

// The same subject may be listed more than once, and this tells its entries apart by counting the
// equal ones before it. In the list A, B, A the entries 0, 1 and 2 give 0, 0 and 1. A position
// outside the list gives 0.
int CCourseGroup::GetOccurrence(int nEntry) const {
    if (nEntry < 0 || nEntry >= m_lstPredmet.GetCount()) return 0;
    const CObject* pPredmet = m_lstPredmet.GetAt(nEntry);
    int n = 0;
    for (int i = 0; i < nEntry; ++i)
        if (m_lstPredmet.GetAt(i) == pPredmet) ++n;
    return n;
}

void CCourseGroup::FillFromSubjects() {
    // A group with two or more sections is taken as already set up, and its name and sections are
    // left alone.
    if (m_lstSections.GetCount() > 1 || m_lstPredmet.IsEmpty()) return;

    // The name: the longest common beginning of the subjects' names.
    const auto* pFirst = static_cast<const CPredmet*>(m_lstPredmet.GetHead());
    // The prefix starts as the first name and is shortened, one whole character at a time, until
    // each name begins with it. "Maths A" and "Maths B" leave "Maths ", which is then trimmed.
    // Names with nothing in common leave an empty name, and GetName falls back to the joined short
    // names.
    std::string prefix = pFirst ? pFirst->GetName() : std::string();
    for (CObject* p : m_lstPredmet) {
        const auto* pPredmet = static_cast<const CPredmet*>(p);
        const std::string& name = pPredmet ? pPredmet->GetName() : std::string();
        while (!prefix.empty() && name.compare(0, prefix.size(), prefix) != 0) DropLastCharacter(prefix);
    }
    TrimSpaces(prefix);
    m_strName = prefix;

    // A section for every seminar group that all the subjects have, from group 1 up.
    for (int i = 1; i <= 10000; ++i) {
        // The first number that some subject lacks ends the whole method, so later groups behind a
        // gap are not considered. With groups 1, 2 in one subject and 1, 2, 3 in the other, the
        // loop returns at 3 and two sections remain.
        for (CObject* p : m_lstPredmet)
            if (!HasSeminarGroup(static_cast<const CPredmet*>(p), i)) return;
        // A section that existed before counts for group 1, so it is not doubled.
        if (m_lstSections.GetCount() < i) AddSection();
    }
}

void CCourseGroup::RemovePredmet(const CPredmet* pPredmet) {
    // The subject may have several entries and all of them go. The sections are told as well,
    // because they keep their own values for the subject.
    m_lstPredmet.RemoveAllOf(pPredmet);
    for (CObject* p : m_lstSections) static_cast<CCourseGroupSection*>(p)->RemovePredmet(pPredmet);
}

void CCourseGroup::CollectSectionLessons(CFastObList& out) const {
    for (CObject* p : m_lstSections) {
        CFastObList lessons;
        static_cast<const CCourseGroupSection*>(p)->GetLessons(lessons, 0);
        // Lessons are added to what the caller already has in the list, and one shared by several
        // sections appears once.
        out.AppendUnique(lessons);
    }
}

void CCourseGroup::CollectUcitel(CFastObList& out) const {
    for (CObject* p : m_lstSections) {
        CFastObList lessons;
        static_cast<const CCourseGroupSection*>(p)->GetLessons(lessons, 0);
        // A teacher is added once, however many lessons or sections share that teacher.
        for (CObject* q : lessons)
            for (CObject* pUcitel : static_cast<const CHodina*>(q)->m_lstUcitelia) out.AddUnique(pUcitel);
    }
}

// --- archive -------------------------------------------------------------------------------------

void CCourseGroup::Serialize(CArchive& ar) {
    CRokObject::Serialize(ar);
    if (ar.IsStoring()) {
        // This order must equal the order in which the newest version is read below. Fields added
        // later stand at the end; a new one needs its own version test on the reading side, or
        // older files would be read out of step.
        ar << m_strName;
        ar.ExchangeByteFlag(m_bSamePeriod);
        ar.ExchangeByteFlag(m_bSameStudents);
        ar.ExchangeByteFlag(m_bConsecutivePeriods);
        ar.ExchangeByteFlag(m_bSameDay);
        ar.ExchangeByteFlag(m_bDifferentTerms);
        ar.ExchangeByteFlag(m_bSameTerm);
        ar << static_cast<std::int32_t>(m_nMaxStudents);
        m_lstPredmet.SerializeIds(ar, nullptr);
        ar << static_cast<std::int32_t>(m_lstSections.GetCount());
        for (CObject* p : m_lstSections) static_cast<CCourseGroupSection*>(p)->Serialize(ar);
        ar << m_strShortName;
        ar.ExchangeByteFlag(m_bSamePositions);
        return;
    }

    // Each field is read only from the versions that contain it. A field that the file lacks keeps
    // the value the object had before.
    const int v = GetFileVersion();
    // Reading adds sections through their constructor, so the old ones have to go first or they
    // would remain beside the new ones.
    m_lstSections.RemoveAll();
    const auto readSections = [&] {
        const int n = ar.ReadCount("a course group", "sections", 1);
        for (int i = 0; i < n; ++i) {
            // The section joins the group first: it reads one value per subject entry.
            auto* pSection = new CCourseGroupSection(this, i + 1, m_pRok);
            pSection->Serialize(ar);
        }
    };

    // Up to version 276 the sections stand before the name and there is no subject list; the
    // subjects are gathered from the sections at the end.
    if (v <= 276) readSections();
    ar >> m_strName;
    ar.ExchangeByteFlag(m_bSamePeriod);
    ar.ExchangeByteFlag(m_bSameStudents);
    if (v > 300) {
        ar.ExchangeByteFlag(m_bConsecutivePeriods);
        ar.ExchangeByteFlag(m_bSameDay);
        ar.ExchangeByteFlag(m_bDifferentTerms);
    }
    if (v > 304) ar.ExchangeByteFlag(m_bSameTerm);
    if (v > 276) m_nMaxStudents = ar.ReadInt();
    if (v == 277) {
        // Whole subjects, matched with the year's subjects by their unique ids.
        m_lstPredmet.RemoveAll();
        const int n = ar.ReadCount("a course group", "subjects", 1);
        // Temporary copies: they have to be read in full to bring the archive to the next field,
        // but only their ids are used. The group ends up pointing to the year's own subjects, and
        // the copies are freed with this block. A subject whose id is not found in the year is
        // left out.
        std::vector<std::unique_ptr<CPredmet>> read;
        for (int i = 0; i < n; ++i) {
            auto pPredmet = std::make_unique<CPredmet>();
            if (m_pRok) pPredmet->AttachOwner(m_pRok);
            pPredmet->Serialize(ar);
            read.push_back(std::move(pPredmet));
        }
        for (const auto& pRead : read) {
            // Without a year there is nothing to match, yet the copies above had to be read all
            // the same.
            if (!m_pRok) break;
            for (CPredmet* pPredmet : m_pRok->m_lstPredmety)
                if (pPredmet->m_nChrId == pRead->m_nChrId) {
                    m_lstPredmet.AddTail(pPredmet);
                    break;
                }
        }
    }
    if (v > 277) m_lstPredmet.SerializeIds(ar, m_pRok ? &m_pRok->m_lstPredmety : nullptr);
    // Has to follow the subject list, since the number of values in each section depends on the
    // number of subject entries.
    if (v > 276) readSections();
    if (v > 279) ar >> m_strShortName;
    if (v > 313) ar.ExchangeByteFlag(m_bSamePositions);
    if (v <= 276) ConvertOldSections();
}

void CCourseGroup::ConvertOldSections() {
    for (CObject* p : m_lstSections) {
        auto* pSection = static_cast<CCourseGroupSection*>(p);
        pSection->m_pGroup = this;
        pSection->m_nMaxStudents = -1;
        CPredmet* pPredmet = pSection->m_pOldPredmet;
        if (!pPredmet) continue;
        // Sections of the same subject share one entry, which must exist before the section's text
        // for it is set. Sections 1 and 2 of subject A give the list A and the texts "1" and "2".
        if (!m_lstPredmet.Contains(pPredmet)) m_lstPredmet.AddTail(pPredmet);
        // The section was that subject's numbered section: its number is the seminar group.
        pSection->SetSeminarGroupText(pPredmet, 0, IntToStr(pSection->m_nNumber));
    }
}

// --- JSON ----------------------------------------------------------------------------------------

void CCourseGroup::ExchangeJson(JSONNode& node, bool bWrite) {
    CRokObject::ExchangeJson(node, bWrite);

    if (bWrite) {
        // The last argument is the list in which ids are looked up on reading; writing has no use
        // for it, so an empty one is passed.
        CFastObList none;
        node.ExchangeIdList(m_lstPredmet, "subjectids", true, none);
    } else if (m_pRok && node.FindChild("subjectids")) {
        // The list is replaced only when the member is present and there is a year to look the ids
        // up in. A node without "subjectids" leaves the subjects as they are.
        m_lstPredmet.RemoveAll();
        node.ExchangeIdList(m_lstPredmet, "subjectids", false, m_pRok->m_lstPredmety);
    }

    if (JSONNode* pConstraints = node.ExchangeObjectMember("constraints", bWrite)) {
        pConstraints->ExchangeBool(m_bSamePeriod, "sameperiod", bWrite);
        pConstraints->ExchangeBool(m_bConsecutivePeriods, "consecutiveperiods", bWrite);
        pConstraints->ExchangeBool(m_bSameDay, "sameday", bWrite);
        pConstraints->ExchangeBool(m_bSameTerm, "sameterm", bWrite);
        pConstraints->ExchangeBool(m_bSameStudents, "samestudents", bWrite);
        pConstraints->ExchangeBool(m_bDifferentTerms, "differentterms", bWrite);
        pConstraints->ExchangeBool(m_bSamePositions, "samewdp", bWrite);
        pConstraints->ExchangeIntOrLabel(m_nMaxStudents, "maxstudents", bWrite, "");
    }

    if (bWrite) {
        JSONNode* pArray = node.ExchangeArrayMember("sections", true);
        for (CObject* p : m_lstSections)
            static_cast<CCourseGroupSection*>(p)->ExchangeJson(*pArray->AddArrayItem(JSONNode::Object), true);
        return;
    }
    const JSONNode* pArray = node.ExchangeArrayMember("sections", false);
    // A missing member or one that is not an array ends the reading without touching the sections.
    // In the loop an item that is not an object is passed over and the others are still read.
    if (!pArray || pArray->GetKind() != JSONNode::Array) return;
    for (int i = 0; i < pArray->GetItemCount(); ++i) {
        JSONNode* pItem = pArray->GetItem(i);
        if (pItem->GetKind() != JSONNode::Object) continue;
        auto* pSection = new CCourseGroupSection(this, 0, m_pRok);
        pSection->ExchangeJson(*pItem, false);
    }
}

// --- list columns and exchange rows --------------------------------------------------------------

std::string CCourseGroup::GetColumnText(int nColumn) const {
    switch (nColumn) {
    case 29600: return GetName();
    case 29601: return IntToStr(m_lstSections.GetCount());
    case 29602: {
        // Only the captions of set flags are shown: same period and same day give "Same period,
        // Same day". With no flag set the text is empty.
        const std::pair<bool, const char*> flags[] = {
            {m_bSamePeriod, "Same period"}, {m_bSameStudents, "Same students"},
            {m_bConsecutivePeriods, "Consecutive periods"}, {m_bSameDay, "Same day"},
            {m_bSameTerm, "Same term"}, {m_bDifferentTerms, "Different terms"},
            {m_bSamePositions, "Same positions"},
        };
        std::string text;
        for (const auto& [bSet, pszCaption] : flags) {
            if (!bSet) continue;
            if (!text.empty()) text += ", ";
            text += pszCaption;
        }
        return text;
    }
    case 29603: return m_lstPredmet.GetNamesText(",", true);
    case 29604: {
        CFastObList teachers;
        CollectUcitel(teachers);
        std::string text;
        for (CObject* p : teachers) {
            if (!text.empty()) text += ", ";
            text += static_cast<const CUcitel*>(p)->GetName();
        }
        return text;
    }
    default: return {};
    }
}

std::string CCourseGroup::GetDbColumnValue(int nField, IDbColumnContext* pContext) const {
    switch (nField) {
    case DbFieldSubjectIds: {
        if (!pContext) return {};
        CFastObList subjects;
        // Empty entries are left out, so the key list holds real subjects only.
        for (CObject* p : m_lstPredmet)
            if (p) subjects.Add(p);
        return pContext->GetKeyList(subjects, DbKeySubject);
    }
    case DbFieldCapacity: return CourseCapacityToText(m_nMaxStudents);
    case kFieldConstraints: {
        // All keys are written, set or not, so that reading the text back also clears flags. With
        // only the same period set it begins "samestudents:0,sameperiod:1,consecutiveperiods:0".
        std::string text;
        for (const ConstraintKey& key : kConstraintKeys) {
            if (!text.empty()) text += ',';
            text += key.pszKey;
            text += this->*key.pFlag ? '1' : '0';
        }
        return text;
    }
    default: return CRokObject::GetDbColumnValue(nField, pContext);
    }
}

bool CCourseGroup::SetDbColumnValue(int nField, const std::string& value, IDbColumnContext* pContext) {
    switch (nField) {
    case DbFieldSubjectIds: {
        // Without a context the keys cannot be resolved, so the value is refused before the
        // present subjects are removed.
        if (!pContext) return false;
        CFastObList subjects;
        pContext->ResolveKeyList(value, DbKeySubject, subjects);
        m_lstPredmet.RemoveAll();
        for (CObject* p : subjects) m_lstPredmet.AddTail(p);
        return true;
    }
    case DbFieldCapacity: ApplyCourseCapacityText(m_nMaxStudents, value); return true;
    case kFieldConstraints: {
        bool bOk = true;
        std::size_t nPos = 0;
        // "<=" lets an empty value or a trailing comma give one last empty token, which is skipped
        // without an error; nPos then lies past the end and the loop stops. Flags whose key is
        // absent keep their value.
        while (nPos <= value.size()) {
            std::size_t nEnd = value.find(',', nPos);
            if (nEnd == std::string::npos) nEnd = value.size();
            const std::string token = value.substr(nPos, nEnd - nPos);
            nPos = nEnd + 1;
            if (token.empty()) continue;
            bool bMatched = false;
            for (const ConstraintKey& key : kConstraintKeys) {
                const std::string_view k(key.pszKey);
                if (token.compare(0, k.size(), k) != 0) continue;
                // The last character alone decides: "sameday:1" sets the flag, while "sameday:0"
                // and "sameday:" clear it.
                this->*key.pFlag = token.back() == '1';
                bMatched = true;
                break;
            }
            // An unknown key makes the result false, but parsing goes on: "foo:1,sameday:1"
            // returns false and still sets the same-day flag.
            if (!bMatched) bOk = false;
        }
        return bOk;
    }
    default: return CRokObject::SetDbColumnValue(nField, value, pContext);
    }
}
