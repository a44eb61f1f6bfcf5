// CZiakPredmet: the seminar group derived from the student's lessons, the lock, the
// fulfilment tests, and the archive, JSON, exchange and list forms.

#include "students/CZiakPredmet.h"

#include <algorithm>
#include <compare>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/CFastObList.h"
#include "core/Importance.h"
#include "core/JSONNode.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CMHodina.h"
#include "model/CProperty.h"
#include "model/CRok.h"
#include "model/DbColumnContext.h"
#include "model/DbFields.h"
#include "platform/CArchive.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "students/CZiak.h"

// Group and lock answers are worked out afresh on each call from lists that belong to other
// objects: the student's lessons, the student's locked lessons and the subject's lessons.
// SetSeminarGroup and RelinkHodina change the student's two lists, and both JSON reading and row
// import go through them. CollectGroupHodiny selects from the subject's side and feeds the move
// into a group as well as the descriptors behind the list columns. Serialize adds links,
// importance, term overrides and hint texts, but neither group nor lock. The student and the
// subject must be linked before a group or lock is set.
IMPLEMENT_DYNCREATE(CZiakPredmet, CRokObject)

namespace {
// Request exchange fields the schema header does not name.
constexpr int kDbFieldStudentId = 32;
constexpr int kDbFieldTermOverride = 63;
constexpr int kDbFieldImportance = 73;
constexpr int kDbFieldAlternateFor = 74;
constexpr int kDbFieldHintNazov = 91;
constexpr int kDbFieldHintTyp = 92;
constexpr int kDbFieldHintUcitel = 93;
constexpr int kDbFieldHintPocet = 94;
constexpr int kDbFieldHintGroup = 95;
constexpr int kDbFieldHintSection = 97;

/// Letters of the quick positions (N, Q and W are not used).
constexpr const char* kQuickLetters = "ABCDEFGHIJKLMOPRSTUVXYZ";

// The importances that let a request stand in for another one in IsFulfilled. 4 and 6 also count
// as fulfilled there, but they never cover for another subject.
bool IsAlternativeImportance(int nImportance) { return nImportance == 5 || nImportance == 7; }
}  // namespace

CZiakPredmet::CZiakPredmet() {
    m_nTableType = RokTableStudentSubjects;
    // The array has no initializer of its own, and 0 would already mean "no section in that term",
    // so every slot must start at -1.
    m_aTermSection.fill(-1);
}

CZiakPredmet::CZiakPredmet(CRok* pRok) : CZiakPredmet() { m_pRok = pRok; }

CZiakPredmet::~CZiakPredmet() = default;

// --- the student's lessons of the subject ------------------------------------------------------

void CZiakPredmet::CollectOwnHodiny(CFastObList& out) const {
    // A request without a student yields nothing, so callers see an empty list and need no test of
    // their own.
    if (!m_pZiak) return;
    for (CObject* p : m_pZiak->m_lstHodiny)
        if (p && static_cast<CHodina*>(p)->m_pPredmet == m_pPredmet) out.Add(p);
}

void CZiakPredmet::CollectGroupHodiny(int nGroup, CFastObList& out, bool bClassOnly) const {
    if (!m_pPredmet) return;
    // Without a student or a class the pointer stays null, and a call with bClassOnly then
    // collects nothing; a call without bClassOnly still works.
    const CTrieda* pTrieda = m_pZiak ? m_pZiak->m_pTrieda : nullptr;
    for (CObject* p : m_pPredmet->m_lstHodiny) {
        auto* pHodina = static_cast<CHodina*>(p);
        // Only sections count: the subject's class lessons (group -1 as well) are none.
        if (!pHodina || pHodina->m_pPredmet != m_pPredmet || !pHodina->IsSeminar() ||
            pHodina->m_nSeminarGroup != nGroup)
            continue;
        if (bClassOnly && (!pTrieda || !pHodina->m_lstSeminarTriedy.Contains(pTrieda))) continue;
        out.Add(pHodina);
    }
}

// Looks at all lessons of the subject, whether or not they are open to the student's class. A loop
// up to this number can therefore meet groups for which CollectGroupHodiny with bClassOnly finds
// nothing.
int CZiakPredmet::GetMaxSeminarGroup() const {
    int nMax = -1;
    if (m_pPredmet)
        for (CObject* p : m_pPredmet->m_lstHodiny)
            if (p && static_cast<CHodina*>(p)->m_pPredmet == m_pPredmet)
                nMax = std::max(nMax, static_cast<CHodina*>(p)->m_nSeminarGroup);
    return nMax;
}

// --- lesson descriptors ---------------------------------------------------------------------

namespace {
// The first lesson speaks for the whole descriptor, which holds because descriptors are filled
// with lessons of one group. An empty descriptor gives -1 and so sorts to the front.
int DescriptorGroup(const CObject* p) {
    const auto* pDesc = static_cast<const CMHodina*>(p);
    return pDesc->m_lstHodina.IsEmpty() ? -1 : static_cast<CHodina*>(pDesc->m_lstHodina.GetAt(0))->m_nSeminarGroup;
}
}  // namespace

void CZiakPredmet::CollectGroupDescriptors(CFastObList& list) const {
    // The list is emptied before the early return below, so a request without subject or class
    // leaves an empty list and no stale descriptors.
    if (list.OwnsObjects())
        list.DeleteAll();
    else
        list.RemoveAll();
    const CTrieda* pTrieda = m_pZiak ? m_pZiak->m_pTrieda : nullptr;
    if (!m_pPredmet || !pTrieda) return;
    for (CObject* p : m_pPredmet->m_lstHodiny) {
        auto* pHodina = static_cast<CHodina*>(p);
        // Here only the class decides, with no IsSeminar test as in CollectGroupHodiny. Open
        // lessons whose group is -1 share one descriptor of their own.
        if (!pHodina || pHodina->m_pPredmet != m_pPredmet || !pHodina->m_lstSeminarTriedy.Contains(pTrieda)) continue;
        CMHodina* pDesc = nullptr;
        for (CObject* q : list)
            if (DescriptorGroup(q) == pHodina->m_nSeminarGroup) pDesc = static_cast<CMHodina*>(q);
        // A group gets its descriptor when its first lesson is met. Lessons of groups 2, 1, 2 give
        // two descriptors, group 2 first with two lessons and then group 1;
        // SortDescriptorsBySeminarGroup brings them into number order.
        if (!pDesc) {
            pDesc = new CMHodina;
            pDesc->SetContextObject(m_pPredmet);
            list.Add(pDesc);
        }
        // The lesson must go in before the next round, because DescriptorGroup reads the group
        // from the descriptor's lessons and would take an empty one for group -1.
        pDesc->AddHodina(pHodina);
        pDesc->Validate(CMHodina::kValidLists);
    }
}

// Never returns null: without a subject or matching lessons the caller gets a descriptor with no
// lessons added. The caller must delete it, which the callers here do through unique_ptr.
CMHodina* CZiakPredmet::MakeGroupDescriptor(int nGroup, bool bClassOnly) const {
    auto* pDesc = new CMHodina;
    if (m_pPredmet) pDesc->SetContextObject(m_pPredmet);
    CFastObList hodiny;
    CollectGroupHodiny(nGroup, hodiny, bClassOnly);
    for (CObject* p : hodiny) pDesc->AddHodina(static_cast<CHodina*>(p));
    pDesc->Validate(CMHodina::kValidLists | CMHodina::kValidPeriods);
    return pDesc;
}

void CZiakPredmet::GetGroupSpanTexts(std::string& first, std::string& last) const {
    // Other classes' lessons count too, so the span covers the whole group. The unique_ptr frees
    // the descriptor once both texts are copied out.
    std::unique_ptr<CMHodina> pDesc(MakeGroupDescriptor(GetSeminarGroup(), false));
    first = pDesc->GetText(11, 0);
    last = pDesc->GetText(12, 0);
}

void SortDescriptorsBySeminarGroup(CFastObList& list) {
    // Sorting happens in a copy of the pointers, which are then written back by index, so the list
    // keeps its length. Descriptors of equal group keep their order.
    std::vector<CObject*> items(list.begin(), list.end());
    std::stable_sort(items.begin(), items.end(),
                     [](const CObject* a, const CObject* b) { return DescriptorGroup(a) < DescriptorGroup(b); });
    for (std::size_t i = 0; i < items.size(); ++i) list.SetAt(static_cast<int>(i), items[i]);
}

int CourseRequestRank(int nImportance) {
    // The position in this array is the rank, so moving an entry changes the order
    // SortCourseRequests produces. ImportanceNormal at index 2, for example, gives 3.
    static constexpr int kRankOrder[] = {ImportanceStrict,       ImportanceHigh,     ImportanceNormal,
                                         ImportanceLow,          ImportanceOptimize, ImportanceAlternative,
                                         ImportanceAlternative2, ImportanceDisabled};
    for (int i = 0; i < static_cast<int>(std::size(kRankOrder)); ++i)
        if (kRankOrder[i] == nImportance) return i + 1;
    return static_cast<int>(std::size(kRankOrder)) + 1;
}

void SortCourseRequests(std::vector<CZiakPredmet*>& requests, int nFirst, int nLast) {
    // Clamping makes any range usable: -2..10 on four requests becomes 0..3. An empty array gives
    // nLast = -1 and returns at the test below.
    nFirst = std::max(nFirst, 0);
    nLast = std::min(nLast, static_cast<int>(requests.size()) - 1);
    if (nFirst >= nLast) return;
    // The defaulted comparison goes through the members in the order they are declared, so that
    // order is the sort priority. False sorts before true, which puts unfulfilled requests first
    // within a rank.
    struct SRequestKey {
        int nRank;
        bool bFulfilled;
        int nSubject;
        auto operator<=>(const SRequestKey&) const = default;
    };
    // The key is built anew for each comparison and IsFulfilled walks the student's lists, so
    // those lists must not change during the sort. Entries of the range must not be null.
    const auto keyOf = [](const CZiakPredmet* p) {
        return SRequestKey{CourseRequestRank(p->m_nImportance), p->IsFulfilled(false),
                           p->m_pPredmet ? p->m_pPredmet->GetRecordId() : 0};
    };
    std::stable_sort(requests.begin() + nFirst, requests.begin() + nLast + 1,
                     [&keyOf](const CZiakPredmet* a, const CZiakPredmet* b) { return keyOf(a) < keyOf(b); });
}

// The first lesson of the subject in list order decides, even if its group is -1 and a later one
// has a group. This relies on the student's lessons of a subject sharing one group, which
// SetSeminarGroup brings about by replacing them together.
int CZiakPredmet::GetSeminarGroup() const {
    if (!m_pZiak) return -1;
    for (CObject* p : m_pZiak->m_lstHodiny) {
        auto* pHodina = static_cast<CHodina*>(p);
        if (pHodina && pHodina->m_pPredmet == m_pPredmet) return pHodina->m_nSeminarGroup;
    }
    return -1;
}

std::string CZiakPredmet::GetSeminarGroupText() const {
    const int nGroup = GetSeminarGroup();
    return nGroup == -1 ? std::string("---") : std::to_string(nGroup);
}

int CZiakPredmet::GetSeminarGroupForTerm(int nTerm) const {
    const int nGroup = GetSeminarGroup();
    // Having no group wins over the overrides: a term section counts only while the student is in
    // some group.
    if (nGroup < 0) return -1;
    if (!m_pPredmet || !m_pPredmet->m_bPerStudentParts) return nGroup;
    // A term outside the array or an override of -1 falls back to the student's group. An override
    // of 0 passes this test and is returned as 0, meaning no section in that term.
    if (nTerm < 0 || nTerm >= kMaxTermSections || m_aTermSection[static_cast<std::size_t>(nTerm)] < 0) return nGroup;
    return m_aTermSection[static_cast<std::size_t>(nTerm)];
}

// With three terms, own group 2 and overrides -1, 0, 2, asking for group 2 sets bits 0 and 2 and
// gives 5, while asking for group 0 gives 2. Without term sections the answer is all bits or none.
std::uint32_t CZiakPredmet::GetTermMaskForGroup(int nGroup) const {
    const int nOwn = GetSeminarGroup();
    if (!m_pPredmet || !m_pPredmet->m_bPerStudentParts) return nOwn == nGroup ? 0xFFFFFFFFu : 0u;
    if (nOwn < 0) return 0;
    // The limit of 12 keeps the index inside m_aTermSection and the shift below 32 bits. A request
    // without a year is treated as having one term.
    const int nTerms = std::min(m_pRok ? m_pRok->GetTermCount() : 1, kMaxTermSections);
    std::uint32_t nMask = 0;
    for (int t = 0; t < nTerms; ++t) {
        const int nOverride = m_aTermSection[static_cast<std::size_t>(t)];
        if ((nOverride >= 0 ? nOverride : nOwn) == nGroup) nMask |= 1u << t;
    }
    return nMask;
}

// One locked lesson of the subject is enough. RelinkHodina locks or frees a subject's lessons
// together, so a partly locked subject becomes fully locked or fully free the next time it runs.
bool CZiakPredmet::IsLocked() const {
    if (!m_pZiak) return false;
    for (CObject* p : m_pZiak->m_lstLockedHodiny)
        if (p && static_cast<CHodina*>(p)->m_pPredmet == m_pPredmet) return true;
    return false;
}

void CZiakPredmet::RelinkHodina(bool bLock) {
    if (!m_pZiak) return;
    CXList& locked = m_pZiak->m_lstLockedHodiny;
    // Runs from the back so that RemoveAt does not shift entries still to be visited. Null entries
    // are dropped on the way.
    for (int i = locked.GetCount() - 1; i >= 0; --i) {
        auto* pHodina = static_cast<CHodina*>(locked.GetAt(i));
        if (!pHodina || pHodina->m_pPredmet == m_pPredmet) locked.RemoveAt(i);
    }
    if (!bLock) return;
    // Only lessons the student has now are locked, which keeps the locked list a subset of the
    // lesson list. After a change of lessons this has to run again.
    CFastObList own;
    CollectOwnHodiny(own);
    for (CObject* p : own) locked.AddUnique(p);
}

bool CZiakPredmet::SetSeminarGroup(int nGroup) {
    // Without a student there is nothing to change; "no group" already holds and succeeds, while a
    // real group fails.
    if (!m_pZiak) return nGroup < 0;
    // The lock must be read first, because the next call empties the subject's entries from the
    // locked list and IsLocked would then answer false.
    const bool bLocked = IsLocked();
    RelinkHodina(false);
    CXList& lessons = m_pZiak->m_lstHodiny;
    // The old group's lessons go before the new ones are looked up, so a failed move does not
    // restore them. Moving from group 1 to a group 3 closed to the class returns false and leaves
    // the student without a group.
    for (int i = lessons.GetCount() - 1; i >= 0; --i) {
        auto* pHodina = static_cast<CHodina*>(lessons.GetAt(i));
        if (!pHodina || pHodina->m_pPredmet == m_pPredmet) lessons.RemoveAt(i);
    }
    int nAdded = 0;
    if (nGroup >= 0) {
        CFastObList group;
        CollectGroupHodiny(nGroup, group, true);
        for (CObject* p : group)
            if (lessons.AddUnique(p)) ++nAdded;
    }
    // The lock is put on the lessons just added. If none were added there is nothing to lock, so
    // the lock is lost with the group.
    RelinkHodina(bLocked);
    return nAdded > 0 || nGroup < 0;
}

bool CZiakPredmet::AreHodinaPlaced() const {
    CFastObList own;
    CollectOwnHodiny(own);
    for (CObject* p : own) {
        auto* pHodina = static_cast<CHodina*>(p);
        // One lesson without a seminar group fails the whole request, whatever its cards say.
        if (pHodina->m_nSeminarGroup == -1) return false;
        // A single unplaced card is enough to fail. A lesson with no cards at all passes this
        // loop.
        for (CObject* q : pHodina->m_lstKarty)
            if (q && !static_cast<CKarta*>(q)->IsPlaced()) return false;
    }
    return !own.IsEmpty();
}

bool CZiakPredmet::IsFulfilled(bool bSimple) const {
    // These importances need no lesson, so they are answered before any list is read.
    if (m_nImportance >= 4 && m_nImportance <= 7) return true;
    if (bSimple ? GetSeminarGroup() >= 0 : AreHodinaPlaced()) return true;
    if (!m_pZiak) return false;
    for (CObject* p : m_pZiak->m_lstZiakPredmety) {
        auto* pOther = static_cast<CZiakPredmet*>(p);
        // Another request of the same student covers this one when its importance is 5 or 7, it
        // names this subject as the one it replaces, and it has a group. The placement of its
        // cards is not asked for, even when bSimple is false.
        if (pOther != this && IsAlternativeImportance(pOther->m_nImportance) && m_pPredmet &&
            pOther->m_pAlternateFor == m_pPredmet && pOther->GetSeminarGroup() >= 0)
            return true;
    }
    return false;
}

std::string CZiakPredmet::GetAlternateForName() const {
    return m_pAlternateFor ? m_pAlternateFor->GetName() : std::string();
}

// --- archive ---------------------------------------------------------------------------------

void CZiakPredmet::Serialize(CArchive& ar) {
    CRokObject::Serialize(ar);
    // The term count comes from the year, so m_pRok must be set and its terms known before
    // loading; otherwise the number of values read differs from the number written.
    const int nTerms = std::min(m_pRok ? m_pRok->GetTermCount() : 1, kMaxTermSections);
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(m_pZiak ? m_pZiak->GetRecordId() : -1);
        ar << static_cast<std::int32_t>(m_pPredmet ? m_pPredmet->GetRecordId() : -1);
        ar << static_cast<std::int32_t>(m_nImportance);
        ar << static_cast<std::int32_t>(m_pAlternateFor ? m_pAlternateFor->GetRecordId() : -1);
        // Overrides are written only for subjects with term sections, so the length of a record
        // depends on the subject's flag.
        if (m_pPredmet && m_pPredmet->m_bPerStudentParts)
            for (int t = 0; t < nTerms; ++t) ar << static_cast<std::int32_t>(m_aTermSection[static_cast<std::size_t>(t)]);
        ar << m_strHintNazov << m_strHintPocet << m_strHintTyp << m_strHintUcitel;
        ar << m_strHintGroup << m_strHintSection;
        return;
    }

    const int nVersion = GetFileVersion();
    std::int32_t nId = 0;
    ar >> nId;
    // Ids are resolved against the year's lists, so students and subjects have to be loaded before
    // the requests.
    m_pZiak = m_pRok ? m_pRok->m_lstZiaci.FindById(nId) : nullptr;
    ar >> nId;
    m_pPredmet = m_pRok ? m_pRok->m_lstPredmety.FindById(nId) : nullptr;
    // Items are read in the order they were written, not in the order of the versions that added
    // them. A file of version 212 has the alternative but no importance, which then keeps its
    // default of 1.
    if (nVersion >= 213) {
        ar >> nId;
        // A damaged importance falls back to the default.
        m_nImportance = (nId >= 0 && nId <= 7) ? nId : 1;
    }
    if (nVersion >= 211) {
        ar >> nId;
        m_pAlternateFor = (nId != -1 && m_pRok) ? m_pRok->m_lstPredmety.FindById(nId) : nullptr;
    }
    // The flag is taken from the subject just found, so the subject must already carry its loaded
    // flag here, or the reading position no longer matches the file.
    if (nVersion >= 281 && m_pPredmet && m_pPredmet->m_bPerStudentParts) {
        for (int t = 0; t < nTerms; ++t) {
            ar >> nId;
            m_aTermSection[static_cast<std::size_t>(t)] = nId;
        }
    }
    if (nVersion >= 322) ar >> m_strHintNazov >> m_strHintPocet >> m_strHintTyp >> m_strHintUcitel;
    if (nVersion >= 333) ar >> m_strHintGroup >> m_strHintSection;
}

// --- JSON --------------------------------------------------------------------------------------

void CZiakPredmet::ExchangeJson(JSONNode& node, bool bWrite) {
    CRokObject::ExchangeJson(node, bWrite);
    // Stands in for the year's lists when there is no year, so that the reference calls below have
    // an empty list to search.
    static const CFastObList kNone;
    const CFastObList& predmety = m_pRok ? static_cast<const CFastObList&>(m_pRok->m_lstPredmety) : kNone;
    const CFastObList& ziaci = m_pRok ? static_cast<const CFastObList&>(m_pRok->m_lstZiaci) : kNone;

    // The exchange call takes a reference to a CRecord pointer, so a local of that type is passed
    // and cast back to the subject only after a successful read.
    CRecord* pPredmet = m_pPredmet;
    if (node.ExchangeObjectRef(pPredmet, "subjectid", bWrite, predmety) && !bWrite)
        m_pPredmet = static_cast<CPredmet*>(pPredmet);
    CRecord* pZiak = m_pZiak;
    if (node.ExchangeObjectRef(pZiak, "studentid", bWrite, ziaci) && !bWrite) m_pZiak = static_cast<CZiak*>(pZiak);
    node.ExchangeImportance(m_nImportance, "importance", bWrite);
    CRecord* pAlternate = m_pAlternateFor;
    if (node.ExchangeObjectRef(pAlternate, "alternatefor", bWrite, predmety) && !bWrite)
        m_pAlternateFor = static_cast<CPredmet*>(pAlternate);

    if (bWrite) {
        // Group and lock are derived values, so locals are written out and no field of the request
        // takes part.
        int nGroup = GetSeminarGroup();
        node.ExchangeIntOrLabel(nGroup, "seminargroup", true, "");
        int nLocked = IsLocked() ? 1 : 0;
        node.ExchangeInt(nLocked, "locked", true);
        return;
    }
    int nGroup = -1;
    // A missing or unreadable group counts as none, and the next call then removes the subject's
    // lessons from the student. Student and subject were read above because that call works on
    // both.
    if (!node.ExchangeIntOrLabel(nGroup, "seminargroup", false, "")) nGroup = -1;
    SetSeminarGroup(nGroup);
    bool bLocked = false;
    // The lock comes after the group because RelinkHodina locks the lessons the student has at
    // that moment. If no value is read, the state carried over by SetSeminarGroup stays.
    if (node.ExchangeBool(bLocked, "locked", false)) RelinkHodina(bLocked);
}

// --- list columns -------------------------------------------------------------------------------

std::string CZiakPredmet::GetColumnText(int nColumn) const {
    const int nGroup = GetSeminarGroup();
    switch (nColumn) {
    case 23000: return m_pPredmet ? m_pPredmet->GetName() : std::string();
    case 23003: return IsLocked() ? "lock" : "unlock";
    case 23004: return nGroup < 0 ? std::string() : TranslateText("#1101") + " : " + std::to_string(nGroup);
    case 23006: return GetImportanceIconName(m_nImportance);
    case 23007: return GetAlternateForName();
    case 23008: return m_pZiak ? m_pZiak->GetName() : std::string();
    case 23016: return (m_pZiak && m_pZiak->m_pTrieda) ? m_pZiak->m_pTrieda->GetName() : std::string();
    case 23017: return m_pZiak ? m_pZiak->m_strNumber : std::string();
    case 23028: return m_pPredmet ? m_pPredmet->GetShortName() : std::string();
    case 23001: {
        // A placed student sees the text of the own group. Otherwise the texts of groups 1 up to
        // the highest are joined, so three groups give "a | b | c".
        if (nGroup >= 0) return std::unique_ptr<CMHodina>(MakeGroupDescriptor(nGroup, true))->GetText(8, 1);
        std::string text;
        for (int g = 1; g <= GetMaxSeminarGroup(); ++g) {
            // The separator depends on text already present, so empty texts of the first groups
            // leave no leading bar.
            if (!text.empty()) text += " | ";
            text += std::unique_ptr<CMHodina>(MakeGroupDescriptor(g, true))->GetText(8, 1);
        }
        return text;
    }
    case 23005:
        return nGroup < 0 ? std::string() : std::unique_ptr<CMHodina>(MakeGroupDescriptor(nGroup, true))->GetText(2, 0);
    case 23009:
    case 23010: {
        std::string first, last;
        GetGroupSpanTexts(first, last);
        return nColumn == 23009 ? first : last;
    }
    case 23011:
        return nGroup < 0 ? std::string() : std::unique_ptr<CMHodina>(MakeGroupDescriptor(nGroup, true))->GetText(13, 0);
    case 23027:
        return nGroup < 0 ? std::string() : std::unique_ptr<CMHodina>(MakeGroupDescriptor(nGroup, true))->GetText(17, 0);
    default: break;
    }
    if (nColumn == 23018 || (nColumn >= 23019 && nColumn <= 23026)) {
        // The lessons of the student's group open to its class, and their placed cards by day.
        CFastObList group;
        CollectGroupHodiny(nGroup, group, true);
        auto dayOf = [this](const CKarta* pKarta) {
            return m_pRok ? m_pRok->GetDenIndexByMask(pKarta->m_nDays) : pKarta->GetDenIndex();
        };
        if (nColumn >= 23019) {
            // Column 23019 is day index 0 and 23026 is day index 7. The first placed card found on
            // that day gives the period, and a day without one shows "-".
            const int nDay = nColumn - 23019;
            for (CObject* p : group)
                for (CObject* q : static_cast<CHodina*>(p)->m_lstKarty) {
                    auto* pKarta = static_cast<CKarta*>(q);
                    if (pKarta && pKarta->IsPlaced() && dayOf(pKarta) == nDay) return std::to_string(pKarta->m_nPeriod);
                }
            return "-";
        }
        // The position is a run of day and period numbers with no separator, in day order. Cards
        // on day index 0 in period 3 and on day index 2 in period 2 give "1332".
        std::string position;
        const int nDays = m_pRok ? m_pRok->GetDenCount() : 0;
        for (int d = 0; d < nDays; ++d)
            for (CObject* p : group)
                for (CObject* q : static_cast<CHodina*>(p)->m_lstKarty) {
                    auto* pKarta = static_cast<CKarta*>(q);
                    if (pKarta && pKarta->IsPlaced() && dayOf(pKarta) == d)
                        position += std::to_string(d + 1) + std::to_string(pKarta->m_nPeriod);
                }
        // The position is compared as text with the year's custom fields "Quick position A" and so
        // on, so those fields must use the same form and day order. The first match wins; without
        // one the base class answers.
        if (m_pRok)
            for (const char* c = kQuickLetters; *c; ++c)
                if (m_pRok->m_CustomFields.GetValue(std::string("Quick position ") + *c) == position)
                    return std::string(1, *c);
    }
    return CRokObject::GetColumnText(nColumn);
}

void CZiakPredmet::GetProperties(CObList& out) const {
    // The ids are column numbers that GetColumnText handles, so a new entry here needs a case
    // there as well. The captions are translation keys.
    const std::pair<int, const char*> items[] = {{23000, "#1011"}, {23004, "#3529"}, {23001, "#3578"},
                                                 {23005, "#1048"}, {23007, "#3310"}, {23006, "#3067"},
                                                 {23016, "#1666"}, {23017, "#3678"}};
    for (const auto& [nId, pszCaption] : items) out.AddTail(new CProperty(nId, TranslateText(pszCaption)));
    AddCustomFieldProperties(out, 0);
}

// --- exchange rows --------------------------------------------------------------------------------

std::string CZiakPredmet::GetDbColumnValue(int nField, IDbColumnContext* pContext) const {
    switch (nField) {
    // Links are exported as keys that the context supplies; without a context or a link the value
    // is empty.
    case DbFieldSubjectId: return (pContext && m_pPredmet) ? pContext->GetKeyOf(m_pPredmet, DbKeySubject) : std::string();
    case kDbFieldStudentId: return (pContext && m_pZiak) ? pContext->GetKeyOf(m_pZiak, DbKeyStudent) : std::string();
    case DbFieldSeminarGroup: {
        const int nGroup = GetSeminarGroup();
        // "-" for no group is the same mark ImportSeminarGroup accepts, so an exported value can
        // be read back.
        return nGroup < 0 ? std::string("-") : std::to_string(nGroup);
    }
    case kDbFieldTermOverride: {
        if (!m_pPredmet || !m_pPredmet->m_bPerStudentParts) return {};
        const int nTerms = std::min(m_pRok ? m_pRok->GetTermCount() : 1, kMaxTermSections);
        std::string text;
        // One entry per term, joined by commas: overrides 2, -1, 0 give "2,-,0". The dash means no
        // override, while 0 is a real value.
        for (int t = 0; t < nTerms; ++t) {
            if (t) text += ",";
            const int n = m_aTermSection[static_cast<std::size_t>(t)];
            text += n < 0 ? std::string("-") : std::to_string(n);
        }
        return text;
    }
    case kDbFieldImportance: return GetImportanceKeyword(m_nImportance);
    case kDbFieldAlternateFor:
        return (pContext && m_pAlternateFor) ? pContext->GetKeyOf(m_pAlternateFor, DbKeySubject) : std::string();
    // Without a group there is nothing to lock, so the value is empty instead of "0". Import
    // likewise refuses a lock for a request without a group.
    case DbFieldLocked: return GetSeminarGroup() < 0 ? std::string() : std::string(IsLocked() ? "1" : "0");
    case kDbFieldHintNazov: return m_strHintNazov;
    case kDbFieldHintTyp: return m_strHintTyp;
    case kDbFieldHintUcitel: return m_strHintUcitel;
    case kDbFieldHintPocet: return m_strHintPocet;
    case kDbFieldHintGroup: return m_strHintGroup;
    case kDbFieldHintSection: return m_strHintSection;
    default: break;
    }
    return CRokObject::GetDbColumnValue(nField, pContext);
}

bool CZiakPredmet::ImportSeminarGroup(const std::string& value, IDbColumnContext*) {
    // An empty value is refused and changes nothing; leaving the group takes an explicit "-".
    if (value.empty()) return false;
    if (value == "-") {
        SetSeminarGroup(-1);
        return true;
    }
    // A decimal number of 1..200, nothing else.
    if (value.size() > 3) return false;
    // With at most three digits the sum cannot exceed 999, so it cannot overflow. Leading zeros
    // are accepted: "007" gives 7, while "201" and "0" fail the range test.
    int nGroup = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return false;
        nGroup = nGroup * 10 + (c - '0');
    }
    if (nGroup < 1 || nGroup > 200) return false;
    // A refusal above leaves the student untouched, but a false from here means that no lesson of
    // the group is open to the class and the former group has already been left.
    return SetSeminarGroup(nGroup);
}

bool CZiakPredmet::SetDbColumnValue(int nField, const std::string& value, IDbColumnContext* pContext) {
    switch (nField) {
    case DbFieldSeminarGroup:
    case kDbFieldHintSection: return ImportSeminarGroup(value, pContext);
    case kDbFieldImportance: {
        const int nImportance = ParseImportanceKeyword(value);
        // An unknown keyword is refused and the former importance stays.
        if (nImportance < 0) return false;
        m_nImportance = nImportance;
        return true;
    }
    case kDbFieldAlternateFor: {
        if (value.empty()) {
            m_pAlternateFor = nullptr;
            return true;
        }
        // The cast turns a key that leads to some other kind of object into a refusal. An unknown
        // key keeps the present link; only an empty value clears it.
        auto* pPredmet = pContext ? dynamic_cast<CPredmet*>(pContext->FindObjectByKey(DbKeySubject, value)) : nullptr;
        if (!pPredmet) return false;
        m_pAlternateFor = pPredmet;
        return true;
    }
    case DbFieldLocked: {
        if (value != "1" && value != "0") return false;
        // Checked before RelinkHodina because locking without lessons would do nothing and still
        // be reported as a success.
        if (GetSeminarGroup() < 0) return false;
        RelinkHodina(value == "1");
        return true;
    }
    case kDbFieldHintNazov: m_strHintNazov = value; break;
    case kDbFieldHintTyp: m_strHintTyp = value; break;
    case kDbFieldHintUcitel: m_strHintUcitel = value; break;
    case kDbFieldHintPocet:
        m_strHintPocet = value;
        // The text "0" exactly also sets importance 6, which lies in 4..7, so IsFulfilled then
        // answers true without a lesson. Other texts leave the importance as it is.
        if (m_strHintPocet == "0") m_nImportance = 6;
        break;
    case kDbFieldHintGroup: m_strHintGroup = value; break;
    default: break;
    }
    return CRokObject::SetDbColumnValue(nField, value, pContext);
}
