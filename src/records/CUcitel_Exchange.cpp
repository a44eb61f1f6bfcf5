// CUcitel: the JSON form, the exchange-table row and the list texts.

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/CFastObList.h"
#include "core/JSONNode.h"
#include "core/PersonName.h"
#include "core/StringUtil.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CCustomFields.h"
#include "model/CProperty.h"
#include "model/CRok.h"
#include "model/DbColumnContext.h"
#include "model/DbFields.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"

#include <utility>

#include "model/CProperty.h"
#include "records/CVolno.h"

namespace {

/// A limit written as "i" when off, "*" from 100 up, else its value; read back into flag and maximum.
void ExchangeGapLimit(JSONNode& node, const char* key, bool bWrite, int& bFlag, int& nMax) {
    // Off travels as -1, so one integer carries both flag and maximum: flag 0 gives -1, flag 1
    // with maximum 3 gives 3.
    int nValue = bFlag ? nMax : -1;
    // Writing ends here, and so does a read for which the exchange reports nothing; flag and
    // maximum then stay as they were.
    if (!node.ExchangeIntWithLimit(nValue, key, bWrite, "i", 100, "*") || bWrite) return;
    bFlag = nValue >= 0 ? 1 : 0;
    // A limit read as off keeps the old maximum; only the flag changes.
    if (nValue >= 0) nMax = nValue;
}

/// A limit written as its decimal text when on, else "*"; read back into flag and maximum.
void ExchangeStarLimit(JSONNode& node, const char* key, bool bWrite, int& bFlag, int& nMax) {
    // The member flag is an int while the exchange works on a bool, so it passes through bOn and
    // is copied back after a successful read.
    bool bOn = bFlag != 0;
    if (!node.ExchangeFlaggedInt(nMax, bOn, key, bWrite, "*") || bWrite) return;
    bFlag = bOn ? 1 : 0;
}

/// The year's rooms followed by its special rooms: where a teacher's room ids are looked up.
CFastObList CollectUcebnaLookup(const CRok* pRok) {
    // Built anew on each call; without a year it is empty, so no room id can be found in it.
    CFastObList lookup;
    if (!pRok) return lookup;
    lookup.Append(pRok->m_lstUcebne);
    lookup.Append(pRok->m_lstSpecialUcebne);
    return lookup;
}

/// A decimal number in either "." or the table's separator; false for anything else.
bool ParseDecimal(std::string text, char cSeparator, double& dValue) {
    // The text is a by-value copy, so trimming it and replacing the separator leave the caller's
    // string alone.
    TrimSpaces(text);
    if (text.empty()) return false;
    // With ',' as separator "12,5" becomes "12.5". A text like "1.234,5" becomes "1.234.5", where
    // strtod stops at the second point and the check below refuses it.
    for (char& c : text)
        if (c == cSeparator) c = '.';
    char* pEnd = nullptr;
    const double d = std::strtod(text.c_str(), &pEnd);
    // Refuses a text that does not start with a number and one with characters left over, such as
    // "12h". dValue is written only past this check, so a failed parse keeps the caller's number.
    if (pEnd == text.c_str() || *pEnd != '\0') return false;
    dValue = d;
    return true;
}

// Puts two spaces after each short name, the last one included, and skips objects that are not
// records.
std::string JoinShortNames(const CXList& list) {
    std::string text;
    for (CObject* p : list)
        if (const auto* pRecord = DynamicDowncast<CRecord>(p)) text += pRecord->GetShortName() + "  ";
    return text;
}
}  // namespace

// --- JSON ---------------------------------------------------------------------------------

void CUcitel::ExchangeJson(JSONNode& node, bool bWrite) {
    // While m_bNameParts is false, m_strName is the master and the parts may be out of date, so
    // they are split from it afresh before they are written.
    if (bWrite && !m_bNameParts)
        SplitPersonName(GetNameFormat(), m_strName, m_strFirstName, m_strLastName, m_strNamePrefix, m_strNameSuffix);

    CRokObject::ExchangeJson(node, bWrite);
    // Kept for the name rules at the end, which treat a node with its own "name" differently from
    // one that brings just the parts.
    const bool bNameRead = !bWrite && node.FindChild("name") != nullptr;
    // The time-off grid shares this node: it reads and writes the "timeoff" member.
    m_pVolno->ExchangeJson(node, bWrite);

    // The |= evaluates its right side each time, so all four parts are exchanged even after one
    // was found; a chain of || would stop at the first.
    bool bPartRead = false;
    bPartRead |= node.ExchangeString(m_strLastName, "lastname", bWrite);
    bPartRead |= node.ExchangeString(m_strFirstName, "firstname", bWrite);
    bPartRead |= node.ExchangeString(m_strNamePrefix, "nameprefix", bWrite);
    bPartRead |= node.ExchangeString(m_strNameSuffix, "namesuffix", bWrite);
    node.ExchangeString(m_strNumber, "number", bWrite);

    const CFastObList rooms = CollectUcebnaLookup(m_pRok);
    node.ExchangeIdList(GetUcebne(), "classroomids", bWrite, rooms);
    // The empty list in which class ids are looked up when there is no year.
    static const CFastObList s_noRecords;
    node.ExchangeIdList(m_lstTriedy, "classids", bWrite, m_pRok ? m_pRok->m_lstTriedy : s_noRecords);

    std::string gender = m_nGender != 0 ? "F" : "M";
    if (node.ExchangeString(gender, "gender", bWrite) && !bWrite) {
        // Any text other than "F" or "M" leaves the gender unchanged.
        if (gender == "F") m_nGender = 1;
        else if (gender == "M") m_nGender = 0;
    }

    // Reading a bell of 0 or more also turns on the year's m_bOwnBellTimes. A negative bell does
    // not turn it off again.
    if (node.ExchangeOptionalInt(m_nBell, "bell", bWrite) && !bWrite && m_nBell >= 0 && m_pRok)
        m_pRok->m_bOwnBellTimes = true;
    node.ExchangeOptionalDouble(m_dContract, "contract", bWrite);

    // When this gives no object, none of the limits below is touched.
    if (JSONNode* pLimits = node.ExchangeObjectMember("constraints", bWrite)) {
        JSONNode& c = *pLimits;
        ExchangeGapLimit(c, "maxgapsweek", bWrite, m_bMaxGapsWeek, m_nMaxGapsWeek);

        // The stored code is not the number of gaps: code 0 goes out as -1, code 2 as 1 gap and
        // other codes as 2 gaps. Reading reverses this, so 1 gives code 2, 2 gives code 1 and
        // other numbers give code 0.
        int nGapsDay = m_nMaxGapsDayCode == 0 ? -1 : (m_nMaxGapsDayCode == 2 ? 1 : 2);
        if (c.ExchangeIntOrLabel(nGapsDay, "maxgapsday", bWrite, "*") && !bWrite)
            m_nMaxGapsDayCode = nGapsDay == 1 ? 2 : (nGapsDay == 2 ? 1 : 0);

        ExchangeGapLimit(c, "maxconsecutiveperiods", bWrite, m_bMaxConsecutive, m_nMaxConsecutive);

        // Periods per day: "*" stands for no lower (0) or no upper (32) bound.
        std::string minText = m_bPeriodsPerDay && m_nMinPeriodsPerDay > 0 ? IntToStr(m_nMinPeriodsPerDay) : "*";
        std::string maxText = m_bPeriodsPerDay && m_nMaxPeriodsPerDay < 32 ? IntToStr(m_nMaxPeriodsPerDay) : "*";
        // Both texts hold the current bounds before the read. If the range is 2 to 6 and only
        // "maxperiodsday" comes in, as "8", minText is still "2" and the new range is 2 to 8.
        const bool bMinRead = c.ExchangeString(minText, "minperiodsday", bWrite);
        const bool bMaxRead = c.ExchangeString(maxText, "maxperiodsday", bWrite);
        if (!bWrite && (bMinRead || bMaxRead)) {
            if (minText == "*" && maxText == "*") {
                // Two open ends switch the limit off. The stored minimum and maximum keep their
                // old numbers, which writing ignores while the flag is 0.
                m_bPeriodsPerDay = 0;
            } else {
                m_bPeriodsPerDay = 1;
                m_nMinPeriodsPerDay = minText == "*" ? 0 : TextToInt(minText);
                m_nMaxPeriodsPerDay = maxText == "*" ? 32 : TextToInt(maxText);
            }
        }

        ExchangeStarLimit(c, "maxdaysweek", bWrite, m_bMaxDaysWeek, m_nMaxDaysWeek);
        // The key texts here are spelled like the members but belong to the JSON form. Renaming a
        // member must leave its string alone, or existing data would no longer be read.
        c.ExchangeOptionalInt(m_nMinDozorovPocet, "m_nMinDozorovPocet", bWrite);
        c.ExchangeOptionalInt(m_nMinDozorovMinut, "m_nMinDozorovMinut", bWrite);
        c.ExchangeOptionalInt(m_nMaxDozorovPocet, "m_nMaxDozorovPocet", bWrite);
        c.ExchangeOptionalInt(m_nMaxDozorovMinut, "m_nMaxDozorovMinut", bWrite);

        // One flag covers both limits, and while it is 0 both go out as -1.
        int nPerDay = m_bPrechodyBudov ? m_nMaxPrechodovBudovDen : -1;
        int nPerWeek = m_bPrechodyBudov ? m_nMaxPrechodovBudovTyzden : -1;
        const bool bDayRead = c.ExchangeOptionalInt(nPerDay, "m_nMaxPrechodovBudovDen", bWrite);
        const bool bWeekRead = c.ExchangeOptionalInt(nPerWeek, "m_nMaxPrechodovBudovTyzden", bWrite);
        // Either key is enough to set both limits and the flag again. A day limit of 2 with a week
        // limit of -1 turns the flag on; two negative numbers turn it off.
        if (!bWrite && (bDayRead || bWeekRead)) {
            m_nMaxPrechodovBudovDen = nPerDay;
            m_nMaxPrechodovBudovTyzden = nPerWeek;
            m_bPrechodyBudov = nPerDay >= 0 || nPerWeek >= 0 ? 1 : 0;
        }

        ExchangeStarLimit(c, "maxquestionmarked", bWrite, m_bMaxQuestionMarked, m_nMaxQuestionMarked);
    }

    if (bWrite) return;
    // The parts are the source of the name. Two guards keep a name that the parts
    // cannot give: a name whose parts are all empty, and a name (say with titles that
    // the format does not show) from which exactly these parts were derived.
    const std::string composed = FormatFullName();
    // Needs the name and all four parts in their final state, so this has to stay after the
    // exchanges above.
    if (bPartRead && !composed.empty()) {
        std::string first, last, prefix, suffix;
        // Splits the present name into locals, to see whether it yields exactly the parts now
        // stored.
        SplitPersonName(GetNameFormat(), m_strName, first, last, prefix, suffix);
        const bool bDerivedFromName = bNameRead && composed != m_strName && first == m_strFirstName &&
                                      last == m_strLastName && prefix == m_strNamePrefix &&
                                      suffix == m_strNameSuffix;
        if (bDerivedFromName) {
            // The fuller name stays the master, and the next write splits the parts from it again.
            m_bNameParts = false;
        } else {
            // Otherwise the parts win, even over a "name" read from the same node.
            m_strName = composed;
            m_bNameParts = true;
        }
    } else if (bPartRead || bNameRead) {
        // Reached when the parts compose to nothing or when just the name was read. The parts
        // become the source only if they compose to exactly the present name; an empty result
        // leaves the name as master.
        m_bNameParts = !composed.empty() && composed == m_strName;
    }
}

// --- exchange row -----------------------------------------------------------------------

std::string CUcitel::GetDbColumnValue(int nField, IDbColumnContext* pContext) const {
    switch (nField) {
    case DbFieldFirstName:
    case DbFieldLastName: {
        // Works on copies: if both names are empty they are split from the full name for this
        // answer only, and the record is not changed.
        std::string first = m_strFirstName, last = m_strLastName;
        if (first.empty() && last.empty() && !m_strName.empty()) {
            std::string prefix, suffix;
            SplitPersonName(GetNameFormat(), m_strName, first, last, prefix, suffix);
        }
        return nField == DbFieldFirstName ? first : last;
    }
    case DbFieldNamePrefix: return m_strNamePrefix;
    case DbFieldNameSuffix: return m_strNameSuffix;
    case DbFieldSubjectIds: {
        // Keys can be made only by the context, so without one the column is empty.
        if (!pContext) return {};
        CFastObList subjects;
        subjects.AppendCObList(m_lstPredmety);
        return pContext->GetKeyList(subjects, DbKeySubject);
    }
    case DbFieldContractPeriods: {
        // The "*" for an unset contract is what SetDbColumnValue turns back into kUnsetDecimal.
        if (m_dContract == kUnsetDecimal) return "*";
        // Without a context the number gets two decimals and a point. With one, the point is
        // replaced by the table's separator, which ParseDecimal accepts on the way back.
        const int nDecimals = pContext ? pContext->GetDecimals() : 2;
        const char cSeparator = pContext ? pContext->GetDecimalSeparator() : '.';
        std::string text = FloatToStr(m_dContract, nDecimals, 0);
        for (char& c : text)
            if (c == '.') c = cSeparator;
        return text;
    }
    case DbFieldGender: return m_nGender != 0 ? "F" : "M";
    case DbFieldEmail: return m_strEmail;
    case DbFieldMobile: return m_strMobile;
    case DbFieldNumber: return m_strNumber;
    case DbFieldPartnerId: return GetCustomFieldValue(kPartnerIdField);
    default: return CRokObject::GetDbColumnValue(nField, pContext);
    }
}

// Returns true when the value was taken. On false the teacher's own fields handled here keep their
// earlier content.
bool CUcitel::SetDbColumnValue(int nField, const std::string& value, IDbColumnContext* pContext) {
    switch (nField) {
    case DbFieldFirstName: m_strFirstName = value; return true;
    case DbFieldLastName: m_strLastName = value; return true;
    case DbFieldNamePrefix: m_strNamePrefix = value; return true;
    case DbFieldNameSuffix: m_strNameSuffix = value; return true;
    case DbFieldSubjectIds: {
        if (!pContext) return false;
        CFastObList subjects;
        // Keys are resolved into a separate list first, and the result replaces the old subjects
        // as a whole; if nothing resolves, the teacher ends up with none.
        pContext->ResolveKeyList(value, DbKeySubject, subjects);
        m_lstPredmety.RemoveAll();
        for (CObject* p : subjects) m_lstPredmety.AddTail(p);
        return true;
    }
    case DbFieldContractPeriods: {
        // An empty cell is refused and does not clear the contract; "*" is the text that clears
        // it.
        if (value.empty()) return false;
        if (value == "*") {
            m_dContract = kUnsetDecimal;
            return true;
        }
        return ParseDecimal(value, pContext ? pContext->GetDecimalSeparator() : '.', m_dContract);
    }
    case DbFieldGender:
        if (value == "F") m_nGender = 1;
        else if (value == "M") m_nGender = 0;
        else return false;
        return true;
    case DbFieldEmail: m_strEmail = value; return true;
    case DbFieldMobile: m_strMobile = value; return true;
    case DbFieldNumber: m_strNumber = value; return true;
    case DbFieldPartnerId:
        // An empty id is refused, so an existing one is not wiped. The custom fields are made on
        // the first real value.
        if (value.empty()) return false;
        if (!m_pCustomFields) CreateCustomFields(CustomFieldTableTeachers);
        m_pCustomFields->SetValueKeepName(kPartnerIdField, value);
        return true;
    default: return CRokObject::SetDbColumnValue(nField, value, pContext);
    }
}

// --- texts --------------------------------------------------------------------------------

std::string CUcitel::GetColumnText(int nColumn) const {
    // These numbers must match the ids in GetProperties, which offers the columns under them.
    switch (nColumn) {
    case 27000: return GetQualifiedPredmetText();
    case 27001: return GetTriedaText();
    case 27002: return GetContractText();
    case 27003: return GetContractLoadText();
    case 27004: return GetUvazokMinusContractText();
    default: return CRokObject::GetColumnText(nColumn);
    }
}

// Adds the base properties first, then the five teacher columns, then the custom fields. The table
// holds text keys, not captions, and they are translated on each call.
void CUcitel::GetProperties(CObList& out) const {
    CRokObject::GetProperties(out);
    static constexpr std::pair<int, const char*> kColumns[] = {
        {27000, "#1053"}, {27001, "#1052"}, {27002, "#3313"}, {27003, "#3314"}, {27004, "#3315"}};
    for (const auto& [nId, pszCaption] : kColumns) out.AddTail(new CProperty(nId, TranslateText(pszCaption)));
    AddCustomFieldProperties(out, 0);
}

// Each lesson's share is cut to a whole number before it is added. Weight 50 with count 3 gives
// 150 / 100 = 1, so two such lessons add up to 2.
std::string CUcitel::GetContractLoadText() const {
    int nLoad = 0;
    for (CObject* p : m_lstHodiny)
        if (const auto* h = dynamic_cast<const CHodina*>(p); h && h->m_pPredmet)
            nLoad += h->m_pPredmet->m_nContractWeight * h->m_nCount / 100;
    return FormatDecimal2(nLoad);
}

// m_nLength is one less than the number of periods, hence the + 1. Count 3, length 1 and week
// cycle 2 give 3 * 2 / 2 = 3. The cast keeps halves, and a cycle of 0 counts as 1 to avoid
// dividing by zero.
double CUcitel::GetUvazokTotal() const {
    double dTotal = 0;
    for (CObject* p : m_lstHodiny)
        if (const auto* h = dynamic_cast<const CHodina*>(p))
            dTotal += static_cast<double>(h->m_nCount) * (h->m_nLength + 1) / std::max(1, h->m_nWeekCycle);
    return dTotal;
}

// Empties the list first, then adds card pointers in lesson order; the cards still belong to their
// lessons.
void CUcitel::CollectKarta(CObList& out) const {
    out.RemoveAll();
    for (CObject* p : m_lstHodiny)
        if (const auto* h = dynamic_cast<const CHodina*>(p))
            for (CObject* k : h->m_lstKarty) out.AddTail(k);
}

// Looks at the lessons' groups alone. Unlike GetPredmetTriedaText, it does not look at
// m_lstSeminarTriedy.
bool CUcitel::TeachesInTrieda(const CObject* pTrieda) const {
    for (CObject* p : m_lstHodiny)
        if (const auto* h = dynamic_cast<const CHodina*>(p))
            for (CObject* g : h->m_lstSkupiny)
                if (const auto* pSkupina = dynamic_cast<const CSkupina*>(g); pSkupina && pSkupina->m_pTrieda == pTrieda)
                    return true;
    return false;
}

int CUcitel::CountPeriodsOnDay(int nDay, const CObject* pPredmet, bool bMarkerSubjects) const {
    CObList cards;
    CollectKarta(cards);
    int n = 0;
    for (CObject* p : cards) {
        const auto* pKarta = static_cast<const CKarta*>(p);
        const CHodina* h = pKarta->m_pHodina;
        // Day 2 tests bit 4 of the card's day mask, so a card whose mask holds several days counts
        // on each of them. The remainder keeps the shift below 32.
        if (!h || !pKarta->IsPlaced() || !(pKarta->m_nDays & (1 << (nDay % 32)))) continue;
        // Lessons of temporary subjects count only on request. A null pPredmet below means no
        // filter by subject.
        if (h->m_pPredmet && h->m_pPredmet->m_bTemporary && !bMarkerSubjects) continue;
        if (pPredmet && h->m_pPredmet != pPredmet) continue;
        // Adds the card's length, so a double period counts as two.
        n += pKarta->GetLength();
    }
    return n;
}

// The duty lesson is found by its subject's name, compared with the translated text, so the match
// follows the current language. The first card found decides, and its day index is raised by one,
// which leaves "0" for no duty.
std::string CUcitel::GetDozorDayText() const {
    const std::string duty = TranslateText("#4011");
    for (CObject* p : m_lstHodiny)
        if (const auto* h = dynamic_cast<const CHodina*>(p); h && h->m_pPredmet && h->m_pPredmet->GetName() == duty)
            for (CObject* k : h->m_lstKarty)
                if (const auto* pKarta = dynamic_cast<const CKarta*>(k); pKarta && m_pRok)
                    return IntToStr(m_pRok->GetDenIndexByMask(pKarta->m_nDays) + 1);
    return "0";
}

// Builds a text like "M 1A 1B; F 2A" and adds the subjects and classes it names to shown, which is
// not emptied first. Subjects appear once each, in the order of their first lesson.
std::string CUcitel::GetPredmetTriedaText(CFastObList& shown) const {
    std::vector<const CPredmet*> subjects;
    for (CObject* p : m_lstHodiny)
        if (const auto* h = dynamic_cast<const CHodina*>(p);
            h && h->m_pPredmet && std::find(subjects.begin(), subjects.end(), h->m_pPredmet) == subjects.end())
            subjects.push_back(h->m_pPredmet);
    std::string text;
    for (const CPredmet* pPredmet : subjects) {
        if (!text.empty()) text += "; ";
        shown.Add(const_cast<CPredmet*>(pPredmet));
        text += pPredmet->GetShortName() + " ";
        // Without a year there are no classes to go through, so just the subject names are listed.
        if (!m_pRok) continue;
        std::string classes;
        // Walking the year's classes rather than the lessons gives the year's class order and
        // names a class once per subject, however many lessons it has.
        for (CTrieda* pTrieda : m_pRok->m_lstTriedy) {
            bool bTaught = false;
            for (CObject* p : m_lstHodiny) {
                const auto* h = dynamic_cast<const CHodina*>(p);
                if (!h || h->m_pPredmet != pPredmet) continue;
                // A class counts as taught through the lesson's seminar list or through one of its
                // groups.
                bTaught = bTaught || h->m_lstSeminarTriedy.Contains(pTrieda);
                for (CObject* g : h->m_lstSkupiny)
                    if (const auto* pSkupina = dynamic_cast<const CSkupina*>(g);
                        pSkupina && pSkupina->m_pTrieda == pTrieda)
                        bTaught = true;
            }
            if (!bTaught) continue;
            classes += (classes.empty() ? "" : " ") + pTrieda->GetShortName();
            shown.Add(pTrieda);
        }
        text += classes;
    }
    return text;
}

// Gives the lesson total alone, or "placed/total" when the year asks for it. A placed card of
// length 2 in a two-week cycle adds 1 to the placed part.
std::string CUcitel::GetUvazokLongText() const {
    const std::string lessons = GetPeriodsPerWeekText();
    if (!m_pRok || !m_pRok->m_bUvazokShowsPlaced) return lessons;
    // The placed part: the periods of the teacher's placed cards, over each lesson's week cycle.
    double dPlaced = 0;
    for (CObject* p : m_lstHodiny)
        if (const auto* h = dynamic_cast<const CHodina*>(p))
            for (CObject* k : h->m_lstKarty)
                if (const auto* pKarta = dynamic_cast<const CKarta*>(k); pKarta && pKarta->IsPlaced())
                    dPlaced += static_cast<double>(pKarta->GetLength()) / std::max(1, h->m_nWeekCycle);
    return FormatDecimal2(dPlaced) + "/" + lessons;
}

std::string CUcitel::GetUvazokMinusContractText() const {
    // A negative contract counts as 0: a total of 22 gives 2 against a contract of 20, but 22
    // against one of -1.
    return FormatDecimal2(GetUvazokTotal() - std::max(0.0, m_dContract));
}

std::string CUcitel::GetContractPercentText() const {
    // Also keeps the division below from a zero contract. A total of 22 against 20 gives 110
    // percent.
    if (m_dContract <= 0) return {};
    return FormatDecimal2(GetUvazokTotal() * 100.0 / m_dContract) + "%";
}

std::string CUcitel::GetTriedaText() const { return JoinShortNames(m_lstTriedy); }

std::string CUcitel::GetQualifiedPredmetText() const { return JoinShortNames(m_lstPredmety); }

std::string CUcitel::GetContractText() const {
    if (m_dContract < 0) return {};
    std::string text = DoubleToStr(m_dContract, 2);
    while (!text.empty() && text.back() == '0') text.pop_back();
    // Cutting zeros stops at the point, so "20.00" becomes "20." and then "20", while "22.50" ends
    // as "22.5".
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

std::string CUcitel::GetNoteText() const {
    const std::string note = GetCustomFieldValue("#3487");
    std::string trimmed = note;
    TrimSpaces(trimmed);
    // Trimming serves only to detect a blank note; a real note is returned with its spaces. A
    // blank one gives a default text chosen by gender.
    if (!trimmed.empty()) return note;
    return TranslateText(m_nGender == 1 ? "#2843" : "#1048");
}

// A negative bound means that side is open: 2 and 5 give "2-5", one bound gives a word and its
// number, and none gives a text of its own.
std::string FormatMinMaxText(int nMin, int nMax) {
    if (nMin >= 0 && nMax >= 0) return IntToStr(nMin) + "-" + IntToStr(nMax);
    if (nMin >= 0) return TranslateText("#3002") + " " + IntToStr(nMin);
    if (nMax >= 0) return TranslateText("#3001") + " " + IntToStr(nMax);
    return TranslateText("#1870");
}
