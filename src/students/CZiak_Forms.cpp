// CZiak: the archive form (with every format gate), the JSON form, the list columns
// and the exchange-table fields.

#include <cstdint>
#include <string>
#include <vector>

#include "core/CFastObList.h"
#include "core/JSONNode.h"
#include "core/PersonName.h"
#include "core/StringUtil.h"
#include "lessons/CHodina.h"
#include "lessons/CMHodina.h"
#include "model/CCustomFields.h"
#include "model/CRok.h"
#include "model/DbColumnContext.h"
#include "model/DbFields.h"
#include "platform/CArchive.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CVolno.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

namespace {
// Student exchange fields the schema header does not name.
constexpr int kDbFieldGroupNamesOfStudent = 31;
// Export only: GetDbColumnValue answers this field, while SetDbColumnValue refuses it with false.
constexpr int kDbFieldLessonSubjectIds = 60;

// dynamic_cast answers null both for a null pointer and for an object that is no CRecord, so
// either gives -1.
std::int32_t RecordIdOf(const CObject* p) {
    const auto* pRecord = dynamic_cast<const CRecord*>(p);
    return pRecord ? pRecord->GetRecordId() : -1;
}

// Writes a 32-bit count and then the ids. The ids are gathered first because null entries are
// dropped: the count must equal the ids that follow, or the loader would read the next field from
// the wrong place.
void WriteIdList(CArchive& ar, const CObList& list) {
    std::vector<std::int32_t> ids;
    for (CObject* p : list)
        if (p) ids.push_back(RecordIdOf(p));
    ar << static_cast<std::int32_t>(ids.size());
    for (std::int32_t nId : ids) ar << nId;
}

/// The groups that exchanges name: neither the entire class nor automatic.
void CollectNamedSkupiny(const CXList& skupiny, CFastObList& out) {
    for (CObject* p : skupiny) {
        auto* pSkupina = static_cast<CSkupina*>(p);
        if (pSkupina && !pSkupina->m_bEntireClass && !pSkupina->m_bAutomatic) out.Add(pSkupina);
    }
}

/// The first character of the trimmed text in lower case (ASCII), 0 for an empty text.
char FirstLetterLower(std::string text) {
    // The text is taken by value, so trimming changes only this copy and not the caller's string.
    TrimSpaces(text);
    if (text.empty()) return 0;
    const char c = text[0];
    // Only A to Z are folded; any other byte comes back unchanged. "  Male" gives 'm'.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

// --- archive --------------------------------------------------------------------------------

void CZiak::Serialize(CArchive& ar) {
    const bool bStoring = ar.IsStoring();
    // Storing writes the current layout, while loading follows the version of the file being read,
    // which drives the gates in LoadOwnFields.
    const int nVersion = bStoring ? kCurrentFileVersion : GetFileVersion();
    const bool bScratch = m_pRok && m_pRok->IsScratchCopy();
    CRokObject::Serialize(ar);

    if (bStoring) {
        // From here on, order and width of the fields must mirror LoadOwnFields. A new field needs
        // a higher kCurrentFileVersion and a matching gate there, or older files would be read out
        // of step.
        ar << m_strName << m_strNumber << m_strExtra;
        ar << static_cast<std::int32_t>(m_pTrieda ? m_pTrieda->GetRecordId() : -1);
        WriteIdList(ar, m_lstHodiny);
        // No group is written as 0, not as -1 like a missing class; the loader tests for exactly
        // this 0 before it searches.
        ar << static_cast<std::int32_t>(m_pOldSkupina ? m_pOldSkupina->GetRecordId() : 0);
        // Must follow m_lstHodiny: on loading, a locked lesson is accepted only if it is already
        // among the student's lessons.
        WriteIdList(ar, m_lstLockedHodiny);
        ar << m_strDbId;
        ar << static_cast<std::uint8_t>(m_cGender);
        WriteIdList(ar, m_lstSkupiny);
        // The loader reads this block unconditionally from version 258 on, so a student without
        // the object gets one now. Saving can therefore change the student.
        if (!m_pVolno) {
            m_pVolno = new CVolno(VolnoKindStudent);
            m_pVolno->SetOwner(this);
        }
        m_pVolno->Serialize(ar);
        ar << m_strEmail << m_strMobile;
        ar << static_cast<std::uint8_t>(m_bSplitName ? 1 : 0);
        ar << m_strFirstName << m_strLastName << m_strSuffix << m_strPrefix;
        return;
    }

    // Loading: the record starts from empty lists. A damaged record leaves no group
    // pointing at it (the reader deletes it).
    try {
        LoadOwnFields(ar, nVersion, bScratch);
    } catch (...) {
        LeaveAllSkupiny();
        throw;
    }
}

void CZiak::LoadOwnFields(CArchive& ar, int nVersion, bool bScratch) {
    // Goes through LeaveAllSkupiny because membership is kept on both sides; clearing just the
    // student's own list would leave groups still pointing at the student.
    LeaveAllSkupiny();
    m_lstHodiny.RemoveAll();
    m_lstLockedHodiny.RemoveAll();
    m_aLegacySeminarIds.clear();
    m_pOldSkupina = nullptr;
    m_pTrieda = nullptr;

    ar >> m_strName;
    if (nVersion >= 60) ar >> m_strNumber >> m_strExtra;

    std::int32_t nId = 0;
    ar >> nId;
    // The class has to be resolved before the group list further down, which accepts a group only
    // when its class equals m_pTrieda.
    if (m_pRok) m_pTrieda = m_pRok->m_lstTriedy.FindById(nId);

    if (nVersion >= 58) {
        // Every id is read even when there is no year or no such lesson, since skipping the read
        // would shift all later fields. Ids that resolve to nothing are dropped and repeated ones
        // collapse.
        for (std::int32_t i = 0, n = ar.ReadCount("a student", "ids"); i < n; ++i) {
            ar >> nId;
            if (CHodina* pHodina = m_pRok ? m_pRok->m_lstHodiny.FindById(nId) : nullptr)
                m_lstHodiny.AddUnique(pHodina);
        }
    } else {
        // Electives of old files: each is a common record part and the seminar's id. The
        // seminars come later in the file; the year turns the ids into lessons afterwards.
        const int n = ar.ReadCount("a student", "electives", 1);
        for (int i = 0; i < n; ++i) {
            // A throwaway object that consumes the bytes of the common record part; of the whole
            // elective only the id read after it is kept.
            CRokObject elective;
            elective.AttachOwner(m_pRok);
            elective.CRokObject::Serialize(ar);
            ar >> nId;
            m_aLegacySeminarIds.push_back(nId);
        }
    }

    if (nVersion >= 40) {
        ar >> nId;
        // 0 stands for no group, so it is never looked up.
        CSkupina* pOld = (m_pRok && nId != 0) ? m_pRok->m_lstSkupiny.FindById(nId) : nullptr;
        if (pOld) {
            m_pOldSkupina = pOld;
            JoinSkupina(pOld);
        }
    }

    if (nVersion >= 59) {
        for (std::int32_t i = 0, n = ar.ReadCount("a student", "ids"); i < n; ++i) {
            ar >> nId;
            CHodina* pHodina = m_pRok ? m_pRok->m_lstHodiny.FindById(nId) : nullptr;
            // Keeps the locked lessons a subset of m_lstHodiny, whatever the file says.
            if (pHodina && m_lstHodiny.Contains(pHodina)) m_lstLockedHodiny.AddUnique(pHodina);
        }
    }

    if (nVersion >= 64) ar >> m_strDbId;

    if (nVersion >= 204) {
        std::uint8_t nGender = 0;
        ar >> nGender;
        // Any other byte becomes '?', so a loaded gender is 'M', 'F' or '?', the values the JSON
        // and column code tell apart.
        m_cGender = (nGender == 'M' || nGender == 'F') ? static_cast<char>(nGender) : '?';
    }

    if (nVersion >= 242) {
        for (std::int32_t i = 0, n = ar.ReadCount("a student", "ids"); i < n; ++i) {
            ar >> nId;
            CSkupina* pSkupina = m_pRok ? m_pRok->m_lstSkupiny.FindById(nId) : nullptr;
            // Only groups of the student's own class: a student is never in a foreign group.
            if (pSkupina && m_pTrieda && pSkupina->m_pTrieda == m_pTrieda) AddSkupinaBothSides(pSkupina);
        }
    } else if (m_pTrieda) {
        // Files before 242 carry no group list, so the student gets at least the group of the
        // entire class.
        AddSkupinaBothSides(m_pTrieda->GetEntireSkupina());
    }

    if (nVersion >= 258) {
        // An object left from an earlier load is reused, so loading twice into one student doesn't
        // allocate a second one.
        if (!m_pVolno) {
            m_pVolno = new CVolno(VolnoKindStudent);
            m_pVolno->SetOwner(this);
        }
        m_pVolno->Serialize(ar);
    }

    if (nVersion >= 268) ar >> m_strEmail >> m_strMobile;

    if (nVersion >= 311) {
        std::uint8_t nSplit = 0;
        ar >> nSplit;
        m_bSplitName = nSplit != 0;
        ar >> m_strFirstName >> m_strLastName >> m_strSuffix >> m_strPrefix;
        // A split flag with neither first nor last name, next to a filled full name, is dropped;
        // ExchangeJson then derives the parts from m_strName again. A scratch copy keeps the flag
        // as stored.
        if (m_bSplitName && m_strFirstName.empty() && m_strLastName.empty() && !m_strName.empty() && !bScratch)
            m_bSplitName = false;
    } else {
        // Older files know only the full name. Empty parts make GetDbColumnValue split m_strName
        // on demand, and the cleared flag makes ExchangeJson do so when writing.
        m_strFirstName.clear();
        m_strLastName.clear();
        m_strSuffix.clear();
        m_strPrefix.clear();
        m_bSplitName = false;
    }

    if (!bScratch) RemoveControlCharsFromNames();
}

// --- JSON ------------------------------------------------------------------------------------

void CZiak::ExchangeJson(JSONNode& node, bool bWrite) {
    // Without a year, name format 2 applies, the same fallback as in GetDbColumnValue.
    const int nFormat = m_pRok ? m_pRok->m_nNameFormat : 2;
    // While the flag is off the full name is the master, so the parts are refreshed from it before
    // they are written. Writing JSON thus updates the student's part fields too.
    if (bWrite && !m_bSplitName)
        SplitPersonName(nFormat, m_strName, m_strFirstName, m_strLastName, m_strPrefix, m_strSuffix);

    CRokObject::ExchangeJson(node, bWrite);
    node.ExchangeString(m_strLastName, "lastname", bWrite);
    node.ExchangeString(m_strFirstName, "firstname", bWrite);
    node.ExchangeString(m_strPrefix, "prefix", bWrite);
    node.ExchangeString(m_strSuffix, "sufix", bWrite);
    if (!bWrite) {
        // A node that carries only a name keeps it: the parts are taken from the name.
        if (m_strFirstName.empty() && m_strLastName.empty() && !m_strName.empty())
            SplitPersonName(nFormat, m_strName, m_strFirstName, m_strLastName, m_strPrefix, m_strSuffix);
        // After a read the parts are the master: the flag is set and the full name is rebuilt from
        // them, replacing whatever name was held before.
        m_bSplitName = true;
        m_strName = FormatFullName();
    }

    node.ExchangeString(m_strNumber, "number", bWrite);

    static const JSONEnumPair kGenders[] = {{"M", 0}, {"F", 1}, {nullptr, 0}};
    // '?' maps to -1, which has no entry in the table, so the condition below leaves the key out
    // when writing. On reading, m_cGender changes only if ExchangeEnum succeeds.
    int nGender = m_cGender == 'M' ? 0 : m_cGender == 'F' ? 1 : -1;
    if (!bWrite || nGender >= 0) {
        if (node.ExchangeEnum(nGender, "gender", bWrite, kGenders) && !bWrite) m_cGender = nGender == 0 ? 'M' : 'F';
    }

    // An empty list stands in when there is no year, so the references below can be exchanged
    // without a null test for each list.
    static const CFastObList kNone;
    const CFastObList& triedy = m_pRok ? static_cast<const CFastObList&>(m_pRok->m_lstTriedy) : kNone;
    const CFastObList& skupiny = m_pRok ? static_cast<const CFastObList&>(m_pRok->m_lstSkupiny) : kNone;

    // A local copy, so that a class read from the node goes through SetTrieda instead of
    // overwriting m_pTrieda directly. This comes before the groups because they are checked
    // against the new class.
    CRecord* pTrieda = m_pTrieda;
    if (node.ExchangeObjectRef(pTrieda, "classid", bWrite, triedy) && !bWrite && pTrieda)
        SetTrieda(static_cast<CTrieda*>(pTrieda));

    if (bWrite) {
        // Leaves out automatic groups but keeps the entire-class group, unlike
        // CollectNamedSkupiny, which drops both.
        CXList named;
        for (CObject* p : m_lstSkupiny)
            if (p && !static_cast<CSkupina*>(p)->m_bAutomatic) named.AddTail(p);
        node.ExchangeIdList(static_cast<CObList&>(named), "groupids", true, skupiny);
        return;
    }
    CXList read;
    if (node.ExchangeIdList(static_cast<CObList&>(read), "groupids", false, skupiny)) {
        // Groups of another class are ignored. The loop only adds: a group the student already has
        // isn't left because the node omits it.
        for (CObject* p : read) {
            auto* pSkupina = static_cast<CSkupina*>(p);
            if (pSkupina && m_pTrieda && pSkupina->m_pTrieda == m_pTrieda) AddSkupinaBothSides(pSkupina);
        }
        m_bSplitName = true;
    }
}

// --- list columns ---------------------------------------------------------------------------

std::string CZiak::GetSubjectColumnText(const CPredmet* pPredmet) const {
    // The first request for the subject decides. A student who doesn't request it gets an empty
    // text instead of a number.
    for (CObject* p : m_lstZiakPredmety) {
        auto* pRequest = static_cast<CZiakPredmet*>(p);
        if (pRequest->m_pPredmet == pPredmet) return std::to_string(pRequest->GetSeminarGroup());
    }
    return {};
}

std::string CZiak::GetColumnText(int nColumn) const {
    switch (nColumn) {
    case 2001: return GetName();
    case 2002: return m_pTrieda ? m_pTrieda->GetName() : std::string();
    case 2003: return m_pTrieda ? m_pTrieda->GetShortName() : std::string();
    case 2004: return std::to_string(CountUnfulfilled());
    case 2005: return std::to_string(CountActiveRequests());
    // Unfulfilled before active: 2 unfulfilled of 9 active requests shows as "2/9".
    case 2007: return std::to_string(CountUnfulfilled()) + "/" + std::to_string(CountActiveRequests());
    case 2008: {
        // Periods per week: the seminar lessons of every request that needs a lesson.
        if (!m_pTrieda) return {};
        CMHodina desc;
        desc.SetContextObject(m_pTrieda);
        for (CObject* p : m_lstZiakPredmety) {
            auto* pRequest = static_cast<CZiakPredmet*>(p);
            // Importance 4 to 7 is left out, as is a request without a subject, whose lesson list
            // couldn't be followed.
            if ((pRequest->m_nImportance >= 4 && pRequest->m_nImportance <= 7) || !pRequest->m_pPredmet) continue;
            for (CObject* q : pRequest->m_pPredmet->m_lstHodiny) {
                auto* pHodina = static_cast<CHodina*>(q);
                // A lesson counts only if it still names this subject itself and the student's
                // class takes part in it; other classes' seminar lessons of the same subject stay
                // out.
                if (pHodina && pHodina->m_pPredmet == pRequest->m_pPredmet &&
                    pHodina->m_lstSeminarTriedy.Contains(m_pTrieda))
                    desc.AddHodina(pHodina);
            }
        }
        // Runs once after the last AddHodina, so that the text is built from the complete set of
        // lessons.
        desc.Validate(CMHodina::kValidLists | CMHodina::kValidPeriods);
        return desc.GetText(7, 0);
    }
    case 2009: {
        std::string text;
        GetUvazokByTerm(text, -6, nullptr);
        return text;
    }
    case 2010: return m_strNumber;
    default: break;
    }
    return CRokObject::GetColumnText(nColumn);
}

// --- exchange rows ---------------------------------------------------------------------------

std::string CZiak::GetDbColumnValue(int nField, IDbColumnContext* pContext) const {
    // The method is const, so the split goes into locals and nothing is stored in the student; the
    // prefix and suffix it yields are discarded.
    auto splitName = [this](std::string& first, std::string& last) {
        std::string prefix, suffix;
        SplitPersonName(m_pRok ? m_pRok->m_nNameFormat : 2, m_strName, first, last, prefix, suffix);
    };
    switch (nField) {
    case DbFieldFirstName:
    case DbFieldLastName: {
        // The full name is split only when both parts are empty. If just one is filled, both are
        // answered as stored, so one of them can be empty.
        if (m_strFirstName.empty() && m_strLastName.empty() && !m_strName.empty()) {
            std::string first, last;
            splitName(first, last);
            return nField == DbFieldFirstName ? first : last;
        }
        return nField == DbFieldFirstName ? m_strFirstName : m_strLastName;
    }
    case DbFieldNamePrefix: return m_strPrefix;
    case DbFieldNameSuffix: return m_strSuffix;
    case 9: return (pContext && m_pTrieda) ? pContext->GetKeyOf(m_pTrieda, DbKeyClass) : std::string();
    case DbFieldGroupIds: {
        CFastObList named;
        CollectNamedSkupiny(m_lstSkupiny, named);
        return pContext ? pContext->GetKeyList(named, DbKeyGroup) : std::string();
    }
    case kDbFieldGroupNamesOfStudent: {
        CFastObList named;
        CollectNamedSkupiny(m_lstSkupiny, named);
        std::string text;
        for (CObject* p : named) {
            // The comma is the separator SetDbColumnValue splits at: groups A1 and B2 give
            // "A1,B2".
            if (!text.empty()) text += ",";
            text += static_cast<CSkupina*>(p)->GetName();
        }
        return text;
    }
    case DbFieldGender: return m_cGender == 'M' ? "M" : m_cGender == 'F' ? "F" : "";
    case kDbFieldLessonSubjectIds: {
        CFastObList subjects;
        // Several lessons of one subject yield a single key, and lessons without a subject are
        // passed over.
        for (CObject* p : m_lstHodiny)
            if (p && static_cast<CHodina*>(p)->m_pPredmet) subjects.AddUnique(static_cast<CHodina*>(p)->m_pPredmet);
        return pContext ? pContext->GetKeyList(subjects, DbKeySubject) : std::string();
    }
    case DbFieldEmail: return m_strEmail;
    case DbFieldMobile: return m_strMobile;
    case DbFieldNumber: return m_strNumber;
    case DbFieldPartnerId: return GetCustomFieldValue(kPartnerIdField);
    default: break;
    }
    return CRokObject::GetDbColumnValue(nField, pContext);
}

bool CZiak::SetDbColumnValue(int nField, const std::string& value, IDbColumnContext* pContext) {
    // The result tells whether the value was taken; false means the field is refused or the value
    // wasn't fully understood.
    switch (nField) {
    // The four name cases store just the part; m_strName and m_bSplitName stay as they are.
    case DbFieldFirstName: m_strFirstName = value; return true;
    case DbFieldLastName: m_strLastName = value; return true;
    case DbFieldNamePrefix: m_strPrefix = value; return true;
    case DbFieldNameSuffix: m_strSuffix = value; return true;
    case 9: return false;
    case DbFieldGroupIds: {
        CFastObList found;
        if (pContext) pContext->ResolveKeyList(value, DbKeyGroup, found);
        // Joins the resolved groups without leaving others. Keys that resolve to nothing go
        // unreported here, in contrast to the group names below.
        for (CObject* p : found)
            if (auto* pSkupina = dynamic_cast<CSkupina*>(p)) JoinSkupina(pSkupina);
        return true;
    }
    case kDbFieldGroupNamesOfStudent: {
        // Names are searched within the student's class, so without a class there is nothing to
        // search.
        if (!m_pTrieda) return false;
        bool bFound = true;
        std::size_t at = 0;
        // For "A1, B2" (6 characters) the first comma is at 2, giving "A1" and at = 3; the next
        // search finds none, end becomes 6, " B2" is trimmed to "B2", and at = 7 ends the loop.
        // Empty pieces, as after a trailing comma, are skipped.
        while (at <= value.size()) {
            const std::size_t end = std::min(value.find(',', at), value.size());
            std::string name = value.substr(at, end - at);
            TrimSpaces(name);
            at = end + 1;
            if (name.empty()) continue;
            // An unknown name makes the result false but doesn't stop the loop, so the remaining
            // groups are still joined.
            CSkupina* pSkupina = m_pTrieda->FindSkupinaByName(name, true);
            if (pSkupina)
                JoinSkupina(pSkupina);
            else
                bFound = false;
        }
        return bFound;
    }
    case DbFieldGender: {
        char cGender = 0;
        const std::string male = TranslateText("#4302");
        const std::string female = TranslateText("#4303");
        const char cText = FirstLetterLower(value);
        // The order matters: whole translated words first, then translated initials, and the
        // literal M or F last. In a language whose female initial is M, and whose male one isn't,
        // "M" is therefore read as female.
        if (value == male)
            cGender = 'M';
        else if (value == female)
            cGender = 'F';
        else if (cText && cText == FirstLetterLower(TranslateText("#1056")))
            cGender = 'M';
        else if (cText && cText == FirstLetterLower(TranslateText("#3517")))
            cGender = 'F';
        else if (value == "M" || value == "F")
            cGender = value[0];
        // An unrecognized text leaves the stored gender untouched.
        if (!cGender) return false;
        m_cGender = cGender;
        return true;
    }
    case kDbFieldLessonSubjectIds: return false;
    case DbFieldEmail: m_strEmail = value; return true;
    case DbFieldMobile: m_strMobile = value; return true;
    case DbFieldNumber: m_strNumber = value; return true;
    case DbFieldPartnerId:
        // An empty value counts as accepted but changes nothing: an existing partner id stays, and
        // no custom field object is created just to hold an empty text.
        if (!value.empty()) {
            if (!m_pCustomFields) CreateCustomFields(CustomFieldTableStudents);
            m_pCustomFields->SetValueKeepName(kPartnerIdField, value);
        }
        return true;
    default: break;
    }
    return CRokObject::SetDbColumnValue(nField, value, pContext);
}
