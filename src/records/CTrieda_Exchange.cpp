// CTrieda: the JSON form and the exchange-table row.

#include <algorithm>
#include <string>

#include "core/JSONNode.h"
#include "core/StringUtil.h"
#include "model/CCustomFields.h"
#include "model/CRok.h"
#include "model/DbColumnContext.h"
#include "model/DbFields.h"
#include "records/CGrade.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"

namespace {
/// Key kind of grades in exchange tables.

/// Custom fields behind exchange columns 59 and 90.
const char* const kClassLevelField = "#3232";

// Gives ExchangeJson a list that outlives the call, so its reference stays valid when the class
// has no year.
const CFastObList& EmptyList() {
    static const CFastObList kEmpty;
    return kEmpty;
}

// Returns the first grade with that number, or null when there is none or the class has no year.
CGrade* FindGradeByNumber(const CRok* pRok, int nNumber) {
    if (!pRok) return nullptr;
    for (CGrade* pGrade : pRok->m_lstGrades)
        if (pGrade->m_nGrade == nNumber) return pGrade;
    return nullptr;
}

/// A limit written as its number when on, else as the label; reading sets the flag to
/// whether the text differs from the label and, when on, the limit to its number. A
/// missing member reads as the label (off).
void ExchangeLimit(JSONNode& node, const char* pszKey, bool bWrite, int& bFlag, int& nValue, const char* pszOff) {
    const std::string off(pszOff);
    if (bWrite) {
        std::string text = bFlag ? std::to_string(nValue) : off;
        node.ExchangeString(text, pszKey, true);
        return;
    }
    std::string read(off);
    node.ExchangeString(read, pszKey, false);
    // With "*" as the label, "5" turns the limit on with value 5, while "*" turns it off and
    // leaves the old number in place.
    bFlag = read != off ? 1 : 0;
    if (bFlag) nValue = TextToInt(read);
}
}  // namespace

// --- JSON ---------------------------------------------------------------------------------

void CTrieda::ExchangeJson(JSONNode& node, bool bWrite) {
    CRokObject::ExchangeJson(node, bWrite);
    m_pVolno->ExchangeJson(node, bWrite);

    const CFastObList& rooms = m_pRok ? static_cast<const CFastObList&>(m_pRok->m_lstUcebne) : EmptyList();
    // The rooms are cleared only when the member is present, so input without it leaves the
    // class's rooms untouched.
    if (!bWrite && node.FindChild("classroomids")) m_lstUcebne.RemoveAll();
    node.ExchangeIdList(m_lstUcebne, "classroomids", bWrite, rooms);

    node.ExchangeBool(m_bPrintSubjectPictures, "printsubjectpictures", bWrite);

    int nGrade = m_pGrade ? m_pGrade->m_nGrade : -1;
    // The exchange is the first operand because it must run in both directions; the assignment is
    // for reading only. -1 stands for no grade. A negative number clears the grade, and so does
    // one that no grade of the year has.
    if (node.ExchangeIntOrLabel(nGrade, "grade", bWrite, "") && !bWrite)
        m_pGrade = nGrade < 0 ? nullptr : FindGradeByNumber(m_pRok, nGrade);

    // Any bell other than 0 that is read here switches on own bell times for the whole year, not
    // just for this class.
    if (node.ExchangeInt(m_nBell, "bell", bWrite) && !bWrite && m_nBell != 0 && m_pRok) m_pRok->m_bOwnBellTimes = true;

    JSONNode* pConstraints = node.ExchangeObjectMember("constraints", bWrite);
    // Without a constraints object everything below is skipped when reading, so the class keeps
    // its present limits.
    if (!pConstraints || pConstraints->GetKind() != JSONNode::Object) return;
    JSONNode& c = *pConstraints;
    c.ExchangeInt(m_nManualnyBlok, "m_nManualnyBlok", bWrite);
    c.ExchangeIntOrLabel(m_nMinBlokOd, "m_nMinBlokOd", bWrite, "*");
    c.ExchangeIntOrLabel(m_nMinBlokDo, "m_nMinBlokDo", bWrite, "*");
    c.ExchangeIntOrLabel(m_nMaxVyucOd, "m_nMaxVyucOd", bWrite, "*");
    c.ExchangeIntOrLabel(m_nMaxVyucDo, "m_nMaxVyucDo", bWrite, "*");
    c.ExchangeBoolInt(m_bDruheHodiny, "m_bDruheHodiny", bWrite);
    c.ExchangeBoolInt(m_bKoncitNaraz, "m_bKoncitNaraz", bWrite);

    // The lunch window: "d" stands for "no lunch rule"; the rule is on when the first
    // period is a number.
    if (bWrite) {
        std::string from = m_bLunch ? std::to_string(m_nLunchPeriodFrom) : "d";
        std::string to = m_bLunch ? std::to_string(m_nLunchPeriodTo) : "d";
        c.ExchangeString(from, "lunch_periodfrom", true);
        c.ExchangeString(to, "lunch_periodto", true);
    } else {
        std::string from = "d", to = "d";
        c.ExchangeString(from, "lunch_periodfrom", false);
        c.ExchangeString(to, "lunch_periodto", false);
        // The first period alone decides the flag. "4" and "6" give a window from 4 to 6; "d" and
        // "6" switch the rule off but still store 6 as the last period.
        m_bLunch = from != "d" ? 1 : 0;
        if (from != "d") m_nLunchPeriodFrom = TextToInt(from);
        if (to != "d") m_nLunchPeriodTo = TextToInt(to);
    }

    ExchangeLimit(c, "maxquestionmarked", bWrite, m_bMaxQuestionMarked, m_nMaxQuestionMarked, "*");

    if (bWrite) {
        // 0 and 32 are the open ends of the range and are written as "*". A range of 0 to 32
        // therefore writes two stars, which reads back as no limit at all.
        std::string minText = (m_bPeriodsPerDay == 1 && m_nMinPeriodsPerDay > 0) ? std::to_string(m_nMinPeriodsPerDay) : "*";
        std::string maxText = (m_bPeriodsPerDay == 1 && m_nMaxPeriodsPerDay < 32) ? std::to_string(m_nMaxPeriodsPerDay) : "*";
        c.ExchangeString(minText, "minperiodsday", true);
        c.ExchangeString(maxText, "maxperiodsday", true);
    } else {
        std::string minText = "*", maxText = "*";
        c.ExchangeString(minText, "minperiodsday", false);
        c.ExchangeString(maxText, "maxperiodsday", false);
        // One given end is enough to turn the limit on, and the other falls back to its open end:
        // "*" and "6" give 0 to 6.
        if (minText != "*" || maxText != "*") {
            m_bPeriodsPerDay = 1;
            m_nMinPeriodsPerDay = minText == "*" ? 0 : TextToInt(minText);
            m_nMaxPeriodsPerDay = maxText == "*" ? 32 : TextToInt(maxText);
        } else {
            m_bPeriodsPerDay = 0;
        }
    }

    ExchangeLimit(c, "maxneedspreparation", bWrite, m_bMaxNeedsPreparation, m_nMaxNeedsPreparation, "*");

    if (bWrite) {
        if (m_bClassTeacherPos == 1) m_VolnoClassTeacher.ExchangeJsonMember(c, "classteacherpos", true);
    } else if (c.FindChild("classteacherpos")) {
        m_VolnoClassTeacher.ExchangeJsonMember(c, "classteacherpos", false);
        // When the lowest and the highest cell are both "available", every cell is, so the table
        // restricts nothing and the flag goes off.
        const int nMin = m_VolnoClassTeacher.AccessCells(-1, -1, -1, -1, nullptr, CVolno::OpMin);
        const int nMax = m_VolnoClassTeacher.AccessCells(-1, -1, -1, -1, nullptr, CVolno::OpMax);
        m_bClassTeacherPos = (nMin == kVolnoAvailable && nMax == kVolnoAvailable) ? 0 : 1;
    } else {
        // The writer leaves the member out exactly when the positions are not in use.
        m_bClassTeacherPos = 0;
    }
}

// --- exchange row -------------------------------------------------------------------------

std::string CTrieda::GetDbColumnValue(int nField, IDbColumnContext* pContext) const {
    switch (nField) {
    case DbFieldTeacherId: {
        const CUcitel* pUcitel = GetTriednyUcitel();
        return pContext && pUcitel ? pContext->GetKeyOf(pUcitel, DbKeyTeacher) : std::string();
    }
    case DbFieldClassroomIds: {
        if (!pContext) return {};
        CFastObList rooms;
        rooms.AppendCObList(m_lstUcebne);
        return pContext->GetKeyList(rooms, DbKeyRoom);
    }
    case DbFieldStudentCount: {
        // The class's students; without any, the entire-class group's declared count.
        int nCount = CountZiak();
        // A class without students falls back to the declared count: 24 gives "24". If that count
        // is -1, or there is no entire-class group, the column stays empty.
        if (nCount == 0) {
            const CSkupina* pEntire = GetEntireSkupina();
            nCount = pEntire ? pEntire->m_nZiakCount : -1;
        }
        return nCount < 0 ? std::string() : std::to_string(nCount);
    }
    case DbFieldClassLevel: return GetCustomFieldValue(kClassLevelField);
    case DbFieldGrade: return m_pGrade ? std::to_string(m_pGrade->m_nGrade) : std::string();
    case DbFieldGradeId: return pContext && m_pGrade ? pContext->GetKeyOf(m_pGrade, DbKeyGrade) : std::string();
    case DbFieldNumber: return m_strNumber;
    case DbFieldPartnerId: return GetCustomFieldValue(kPartnerIdField);
    default: return CRokObject::GetDbColumnValue(nField, pContext);
    }
}

// Expects one character per period, with a comma between days. "10,?" makes period 0 of day 0
// available and period 1 unavailable, then sets period 0 of day 1 to "if necessary". Cells that
// the text does not reach keep their value.
void CTrieda::SetVolnoFromDbText(const std::string& text) {
    const int nDays = std::min(m_pVolno->GetDayCount(), CVolnoTT::kDays);
    int nDay = 0, nPeriod = 0;
    for (char ch : text) {
        if (ch == ',') {
            ++nDay;
            nPeriod = 0;
            continue;
        }
        // Characters for days beyond the table end the reading.
        if (nDay >= nDays) break;
        // Characters past the last period of a day are ignored until the next comma starts a new
        // day.
        if (nPeriod < CVolnoTT::kPeriods) {
            int nValue = -1;
            if (ch == '0') nValue = kVolnoUnavailable;
            else if (ch == '1') nValue = kVolnoAvailable;
            else if (ch == '?') nValue = kVolnoIfNecessary;
            // The day is passed as a bit mask, the period as a number. Any other character leaves
            // its cell alone but still counts as a period, so the ones after it keep their place.
            if (nValue >= 0) m_pVolno->AccessCells(-1, -1, 1 << nDay, nPeriod, nullptr, CVolno::OpSet(nValue));
        }
        ++nPeriod;
    }
}

// Returns whether the value was accepted; a false result from the cases below means that nothing
// was changed.
bool CTrieda::SetDbColumnValue(int nField, const std::string& value, IDbColumnContext* pContext) {
    switch (nField) {
    case DbFieldTeacherId: {
        CUcitel* pNew = nullptr;
        if (!value.empty()) {
            pNew = pContext ? DynamicDowncast<CUcitel>(pContext->FindObjectByKey(DbKeyTeacher, value)) : nullptr;
            // An unknown key is refused before the present teacher is touched. An empty value, on
            // the other hand, takes the class away from its teacher.
            if (!pNew) return false;
        }
        CUcitel* pOld = GetTriednyUcitel();
        if (pNew != pOld) {
            if (pOld) {
                // The link is kept in the teachers' class lists, so a change means leaving the old
                // teacher's list and joining the new one's.
                const int i = pOld->m_lstTriedy.Find(this);
                if (i >= 0) pOld->m_lstTriedy.RemoveAt(i);
            }
            if (pNew && !pNew->m_lstTriedy.Contains(this)) pNew->m_lstTriedy.AddTail(this);
        }
        return true;
    }
    case DbFieldClassroomIds: {
        if (!pContext) return false;
        CFastObList found;
        pContext->ResolveKeyList(value, DbKeyRoom, found);
        // The new list replaces the old one, so a value that resolves to no room leaves the class
        // without rooms. Repeated rooms are added once.
        m_lstUcebne.RemoveAll();
        for (CObject* p : found)
            if (DynamicDowncast<CUcebna>(p) && !m_lstUcebne.Contains(p)) m_lstUcebne.AddTail(p);
        return true;
    }
    case DbFieldTimeOff: SetVolnoFromDbText(value); return true;
    case DbFieldClassLevel:
        // The field is written only when the value differs. The result tells whether the class has
        // custom fields at all, so an unchanged value also counts as accepted.
        if (m_pCustomFields && m_pCustomFields->GetValue(kClassLevelField) != value)
            m_pCustomFields->SetValue(kClassLevelField, value);
        return m_pCustomFields != nullptr;
    case DbFieldGrade:
    case DbFieldGradeId: {
        // An empty value does not clear the grade; it is accepted only if the class has none.
        if (value.empty()) return m_pGrade == nullptr;
        CGrade* pGrade = nullptr;
        // The same target is reached by two routes: the grade's number within the year, or its
        // key, which needs the context.
        if (nField == DbFieldGrade) pGrade = FindGradeByNumber(m_pRok, TextToInt(value));
        else if (pContext) pGrade = DynamicDowncast<CGrade>(pContext->FindObjectByKey(DbKeyGrade, value));
        if (!pGrade) return false;
        m_pGrade = pGrade;
        return true;
    }
    case DbFieldNumber: m_strNumber = value; return true;
    case DbFieldPartnerId:
        // An empty partner id is refused, so an existing one cannot be erased through this column.
        if (value.empty() || !m_pCustomFields) return false;
        m_pCustomFields->SetValueKeepName(kPartnerIdField, value);
        return true;
    default: return CRokObject::SetDbColumnValue(nField, value, pContext);
    }
}
