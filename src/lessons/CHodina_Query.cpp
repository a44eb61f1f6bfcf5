// CHodina: the queries and texts the lesson dialogs, the clipboard import and the exchange
// rows use: the count text with its day set, class units, membership tests, the pasted
// teacher, class and group texts and the lesson's own exchange columns.

#include <algorithm>
#include <cctype>
#include <string>

#include "core/CFastObList.h"
#include "core/StringUtil.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "model/DbColumnContext.h"
#include "model/DbFields.h"
#include "model/RokTypes.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/UcebnaSections.h"

namespace {

/// The first days entry of type "any one", the day set of a lesson that names none.
CDen* HodinaQueryDefaultDen(const CRok& rok) {
    // The first match in list order wins, so the order of the year's days list decides which entry
    // counts as the default.
    for (CDen* p : rok.m_lstDni)
        if (p->m_nTyp == ObdobieAnyOne) return p;
    return rok.FindAllDenEntry();
}

std::string HodinaQueryTrimmed(std::string text) {
    TrimSpaces(text);
    return text;
}

/// The text with "/" turned into "," and a final "," (the pasted list form).
std::string HodinaQueryListText(const std::string& text) {
    // "A/B" becomes "A,B," and "A," stays as it is. The final comma is what lets
    // HodinaQueryNextItem return the last item. An empty text becomes ",", which is one empty item
    // and not none.
    std::string s = HodinaQueryTrimmed(text);
    std::replace(s.begin(), s.end(), '/', ',');
    if (s.empty() || s.back() != ',') s += ',';
    return s;
}

/// Cuts the next item up to the next ","; false when none is left.
bool HodinaQueryNextItem(std::string& rest, std::string& item) {
    const std::size_t n = rest.find(',');
    if (n == std::string::npos) return false;
    item = rest.substr(0, n);
    // The comma goes with the item. After the last one the rest is empty, no comma is found and
    // the caller's loop ends.
    rest.erase(0, n + 1);
    return true;
}

const CTrieda* HodinaQuerySkupinaTrieda(const CObject* p) {
    const auto* pSkupina = DynamicDowncast<CSkupina>(p);
    return pSkupina ? pSkupina->m_pTrieda : nullptr;
}

CTrieda* HodinaQueryFindTrieda(const CRok& rok, const std::string& name) {
    // The name is tried first, with the year's m_bExactNames setting; the short name is tried only
    // when that finds nothing.
    if (CTrieda* p = rok.FindTriedaByName(name, rok.m_bExactNames)) return p;
    return rok.FindTriedaByShortNameNoCase(name);
}

}  // namespace

std::string CHodina::GetCountText() const {
    // The type is tested again because the default can fall back to the all-days entry, which need
    // not be of type "any one". Such an entry is then named in the text below.
    if (m_pRok && m_pDenDef && m_pDenDef == HodinaQueryDefaultDen(*m_pRok) && m_pDenDef->m_nTyp == ObdobieAnyOne)
        return std::to_string(m_nCount);
    if (!m_pDenDef) return std::to_string(m_nCount);
    // A count of one is left out when a day name follows. With the short name "Mo", a count of 1
    // gives "Mo" and a count of 2 gives "2Mo"; SetCountText reads both forms back.
    std::string text = m_nCount == 1 ? std::string() : std::to_string(m_nCount);
    return text + m_pDenDef->GetShortName();
}

void CHodina::SetCountText(const std::string& text) {
    // Unchanged text must leave the lesson alone. Without this return, a lesson that has no day
    // definition would be given the default one just because its own text was confirmed.
    if (text == GetCountText()) return;
    std::size_t n = 0;
    long long nCount = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9') {
        // The value stops growing once it reaches 100000, so a long run of digits cannot overflow,
        // yet all the digits are still consumed. "1234567" stops at 123456 and the day text starts
        // after the 7.
        if (nCount < 100000) nCount = nCount * 10 + (text[n] - '0');
        ++n;
    }
    // Text without leading digits gives 0 and so a count of 1, which matches the way GetCountText
    // leaves out a single count. Counts of 1000 and above also become 1.
    m_nCount = nCount <= 0 || nCount >= 1000 ? 1 : static_cast<int>(nCount);
    const std::string rest = HodinaQueryTrimmed(text.substr(n));
    // The count has been stored by now; without a year there is no days list to search, so the day
    // definition stays.
    if (!m_pRok) return;
    CDen* pFound = nullptr;
    if (!rest.empty()) {
        // Names are searched through the whole list before short names, so an entry whose name
        // matches wins over an earlier entry whose short name matches.
        for (CDen* p : m_pRok->m_lstDni)
            if (p->GetName() == rest) {
                pFound = p;
                break;
            }
        if (!pFound)
            for (CDen* p : m_pRok->m_lstDni)
                if (p->GetShortName() == rest) {
                    pFound = p;
                    break;
                }
    }
    // Both an empty rest and a day text that matches nothing end in the default day set.
    m_pDenDef = pFound ? pFound : HodinaQueryDefaultDen(*m_pRok);
}

std::string CHodina::GetLengthText() const { return std::to_string(GetPeriodsPerCard()); }

std::string CHodina::GetLengthCaption(int nPeriods) {
    // The entries stand in order of 1 to 8 periods, because the lookup below uses nPeriods - 1 as
    // the index. A new entry must keep that order and the range test must grow with it.
    static const std::pair<int, const char*> kCaptions[] = {
        {62458, "#2704"}, {62459, "#1645"}, {62460, "#1646"}, {63067, "4"},
        {63068, "5"},     {63069, "6"},     {63070, "7"},     {63071, "8"},
    };
    // Lengths outside the table are shown as plain numbers instead of indexing past its end.
    if (nPeriods < 1 || nPeriods > 8) return std::to_string(nPeriods);
    const auto& entry = kCaptions[nPeriods - 1];
    return LoadResourceTextOr(entry.first, entry.second);
}

void CHodina::SetOwnSubjectText(const std::string& text) {
    m_strOwnSubjectText = text;
    // The flag belongs to the whole year. A lesson's text switches it on, but clearing that text
    // does not switch it off, since other lessons may have texts of their own.
    if (!text.empty() && m_pRok) m_pRok->m_bOwnSubjectText = true;
}

int CHodina::CountTriedaUnits() const {
    // Without seminar classes every group counts as one unit, automatic or not.
    if (m_lstSeminarTriedy.IsEmpty()) return m_lstSkupiny.GetCount();
    // Holds the classes already counted through an automatic group or the seminar list, so neither
    // source counts a class twice. With an automatic group of 1A, a named group of 1A and seminar
    // classes 1A and 1B, the result is 3: 1A once, the named group, and 1B.
    CFastObList automaticTriedy;
    int nUnits = 0;
    for (CObject* p : m_lstSkupiny) {
        const auto* pSkupina = static_cast<const CSkupina*>(p);
        if (pSkupina->m_bAutomatic) {
            if (automaticTriedy.AddUnique(pSkupina->m_pTrieda)) ++nUnits;
        } else {
            ++nUnits;
        }
    }
    for (CObject* p : m_lstSeminarTriedy)
        if (automaticTriedy.AddUnique(p)) ++nUnits;
    return nUnits;
}

bool CHodina::ContainsAnyTrieda(const CObList& triedy) const {
    // A class belongs to the lesson either as a seminar class or through the class of one of its
    // groups; one hit is enough.
    for (CObject* p : triedy) {
        if (m_lstSeminarTriedy.Contains(p)) return true;
        for (CObject* pSkupina : m_lstSkupiny)
            if (HodinaQuerySkupinaTrieda(pSkupina) == p) return true;
    }
    return false;
}

bool CHodina::SharesUcitel(const CObList& ucitelia) const {
    for (CObject* p : m_lstUcitelia)
        if (ucitelia.Contains(p)) return true;
    return false;
}

bool CHodina::ContainsObject(const CObject* pRecord) const {
    const auto* pObject = DynamicDowncast<CRokObject>(pRecord);
    if (!pObject) return false;
    // The table type selects the comparison: teachers by list, the subject by pointer, classes
    // through ContainsAnyTrieda. Other tables, such as rooms or groups, answer false.
    switch (pObject->m_nTableType) {
    case RokTableTeachers: return m_lstUcitelia.Contains(pObject);
    case RokTableSubjects: return m_pPredmet == pObject;
    case RokTableClasses: {
        CObList triedy;
        // The list takes non-const pointers, hence the cast; the object is only compared, not
        // changed.
        triedy.AddTail(const_cast<CRokObject*>(pObject));
        return ContainsAnyTrieda(triedy);
    }
    default: return false;
    }
}

bool CHodina::HasPartialSkupina() const {
    for (CObject* p : m_lstSkupiny)
        if (!static_cast<const CSkupina*>(p)->m_bEntireClass) return true;
    return false;
}

bool CHodina::HasKartaAt(int t, int w, int d, int p) const {
    for (CObject* pObject : m_lstKarty)
        if (static_cast<const CKarta*>(pObject)->CoversSlot(t, w, d, p)) return true;
    return false;
}

std::string CHodina::GetOtherUcitelText(const CUcitel* pUcitel) const {
    const int nCount = m_lstUcitelia.GetCount();
    // With fewer than two teachers there is no other one to name, so the text is empty even if the
    // single teacher is not pUcitel.
    if (nCount < 2) return {};
    std::string text;
    for (CObject* p : m_lstUcitelia) {
        if (p == pUcitel) continue;
        const auto* pOther = static_cast<const CUcitel*>(p);
        if (!text.empty()) text += " / ";
        // The choice follows the number of teachers in the lesson, not the number written. With
        // two, the one left over is named in full; with three or more, short names are joined as
        // "B / C".
        text += nCount == 2 ? pOther->GetName() : pOther->GetShortName();
    }
    return text;
}

std::string CHodina::GetUnplacedPeriodsText() const {
    int nPeriods = 0;
    // Counts periods, not cards: three unplaced cards of a lesson with two periods per card give
    // "6".
    for (CObject* p : m_lstKarty)
        if (!static_cast<const CKarta*>(p)->IsPlaced()) nPeriods += GetPeriodsPerCard();
    return std::to_string(nPeriods);
}

std::string CHodina::GetTriedaNames() const {
    // Only groups are looked at here, so a lesson that has just seminar classes gets this text
    // too.
    if (m_lstSkupiny.IsEmpty()) return LoadResourceTextOr(63225, "#2825");
    CFastObList triedy;
    std::string text;
    for (CObject* p : m_lstSkupiny) {
        const CTrieda* pTrieda = HodinaQuerySkupinaTrieda(p);
        // A class taking part with several groups is named once, at the place of its first group;
        // groups without a class are passed over.
        if (!pTrieda || !triedy.AddUnique(const_cast<CTrieda*>(pTrieda))) continue;
        if (!text.empty()) text += ", ";
        text += pTrieda->GetName();
    }
    return text;
}

std::string CHodina::GetSkupinaDetailText() const {
    // Groups and seminar classes are counted together. A lesson with a single one of them has
    // nothing to tell apart and gives an empty text.
    if (m_lstSkupiny.GetCount() + m_lstSeminarTriedy.GetCount() <= 1) return {};
    const std::string seminar = LoadResourceTextOr(63227, "#2609");
    std::string text = LoadResourceTextOr(63118, "#2645");
    CFastObList written;
    for (CObject* p : m_lstSkupiny) {
        const auto* pSkupina = static_cast<const CSkupina*>(p);
        CTrieda* pTrieda = pSkupina->m_pTrieda;
        // Only an automatic group marks its class as written. A class with two named groups
        // therefore appears twice, as "1A(x) 1A(y) ", while an automatic group already written
        // stands for the class from then on.
        if (written.Contains(pTrieda)) continue;
        const std::string className = pTrieda ? pTrieda->GetName() : std::string();
        if (pSkupina->m_bAutomatic) {
            text += className + "(" + seminar + ") ";
            written.Add(pTrieda);
        } else {
            text += className + "(" + pSkupina->GetName() + ") ";
        }
    }
    // Adds the seminar classes that no automatic group has covered; marking them keeps a repeated
    // class from being written again.
    for (CObject* p : m_lstSeminarTriedy) {
        if (written.Contains(p)) continue;
        text += static_cast<const CTrieda*>(p)->GetName() + "(" + seminar + ") ";
        written.Add(p);
    }
    return text;
}

std::string CHodina::GetSlotContentText(int nKind) const {
    if (nKind < UcebnaSpecialHome || nKind > UcebnaSpecialSubject) return {};
    CObList rooms;
    // For a teacher or subject choice this is a copy of the record's own list, so quality heads
    // and other special rooms can be among the entries.
    GetUcebnaOfSpecialKind(nKind, rooms);
    std::string text;
    for (CObject* p : rooms) {
        const auto* pUcebna = static_cast<const CUcebna*>(p);
        const int nSpecial = pUcebna->m_nSpecialKind;
        if (nSpecial >= UcebnaSpecialOptimal && nSpecial <= UcebnaSpecialEmergency) {
            text += GetUcebnaQualityName(nSpecial - UcebnaSpecialOptimal, true) + ":";
            continue;
        }
        // No comma follows a head, so rooms after a head X read "X:R1, R2".
        if (!text.empty() && text.back() != ':') text += ", ";
        text += pUcebna->GetShortName();
    }
    return text;
}

std::string CHodina::GetAllowedUcebnaText() const {
    std::string text;
    const int nSlots = std::clamp(m_nSlotCount, 0, kMaxSlots);
    for (int i = 0; i < nSlots; ++i)
        for (CObject* p : m_aResolvedUcebne[static_cast<std::size_t>(i)]) {
            if (!text.empty()) text += ",";
            text += static_cast<const CUcebna*>(p)->GetShortName();
        }
    return text;
}

std::string CHodina::GetSkupinaSubstText() const {
    std::string text;
    for (CObject* p : m_lstSkupiny) {
        const auto* pSkupina = static_cast<const CSkupina*>(p);
        // Whole-class and automatic groups are left out, so a lesson of whole classes gives an
        // empty text unless it is a seminar.
        if (pSkupina->m_bEntireClass || pSkupina->m_bAutomatic) continue;
        if (!text.empty()) text += ",";
        text += pSkupina->GetName();
    }
    // The seminar number follows the group names as one more item, for example
    // "g1,seminargroup:2".
    if (IsSeminar()) {
        if (!text.empty()) text += ",";
        text += "seminargroup:" + std::to_string(m_nSeminarGroup);
    }
    return text;
}

std::string CHodina::GetTriedaSkupinaShortText() const {
    return GetTriedaShortNames(true) + " " + GetSkupinaNamesText(true, false, false);
}

void CHodina::CollectZiak(CObList& out) const {
    // The list given by the caller is replaced, not extended. Nothing filters repeats, so an entry
    // found in two groups is added for both.
    out.RemoveAll();
    for (CObject* p : m_lstSkupiny)
        for (CObject* pZiak : static_cast<const CSkupina*>(p)->m_lstZiaci) out.AddTail(pZiak);
}

std::string CHodina::GetDescriptionText() const {
    // Trailing punctuation is taken off the translated label because the text below adds its own
    // colon.
    const auto label = [](const char* pszId) { return TrimTrailingPunctuation(TranslateText(pszId)); };
    std::string teachers;
    for (CObject* p : m_lstUcitelia) teachers += static_cast<const CUcitel*>(p)->GetName() + ",";
    std::string groups;
    for (CObject* p : m_lstSkupiny) {
        const auto* pSkupina = static_cast<const CSkupina*>(p);
        groups += pSkupina->GetName() + "/" + (pSkupina->m_pTrieda ? pSkupina->m_pTrieda->GetName() : std::string()) + ",";
    }
    std::string rooms;
    const int nSlots = std::clamp(m_nSlotCount, 0, kMaxSlots);
    for (int i = 0; i < nSlots; ++i) {
        for (CObject* p : m_aSlotUcebne[static_cast<std::size_t>(i)]) {
            const int nKind = static_cast<const CUcebna*>(p)->m_nSpecialKind;
            // Quality heads only divide the list and are skipped; choices such as the home room
            // stay and are listed by name.
            if (nKind >= UcebnaSpecialOptimal && nKind <= UcebnaSpecialEmergency) continue;
            rooms += static_cast<const CUcebna*>(p)->GetName() + ",";
        }
        // Every used slot ends its line, even an empty one, so the position of a line still tells
        // its slot.
        rooms += "\n";
    }
    return TranslateText("#1011") + ": " + (m_pPredmet ? m_pPredmet->GetName() : std::string(" ")) + " " +
           TranslateText("#1640") + ":" + std::to_string(m_nLength) + " " + label("#1075") + ":" +
           std::to_string(m_nCount) + " " + label("#1504") + ":" + std::to_string(m_nWeekCycle) + " " +
           TranslateText("#1038") + ": " + teachers + " " + label("#1076") + ": " + groups + " " +
           TranslateText("#1085") + ": " + rooms;
}

std::string CHodina::GetImportCheckText() const {
    std::string text;
    if (!m_pPredmet) text += TrimTrailingPunctuation(TranslateText("#2913")) + "\n";
    if (m_lstUcitelia.IsEmpty()) text += TrimTrailingPunctuation(TranslateText("#2909")) + "\n";
    // The limits 0 to 29 are the stored form of 1 to 30 periods, the range SetLengthFromText
    // accepts.
    if (m_nLength < 0 || m_nLength > 29) text += TranslateText("#2916") + std::to_string(m_nLength) + "\n";
    return text + GetDescriptionText();
}

bool CHodina::SetLengthFromText(const std::string& text) {
    const std::string s = HodinaQueryTrimmed(text);
    int nPeriods = 0;
    // The three translated captions are compared before the text is read as a number, so both a
    // word and a digit can name a length.
    if (EqualsNoCase(s, TranslateText("#2704")))
        nPeriods = 1;
    else if (EqualsNoCase(s, TranslateText("#1645")))
        nPeriods = 2;
    else if (EqualsNoCase(s, TranslateText("#1646")))
        nPeriods = 3;
    else
        nPeriods = TextToInt(s);
    // The length is stored before the range is judged: "31" leaves 30 in the field and returns
    // false. GetImportCheckText reports such a value later, so callers can go on and still show
    // the problem.
    m_nLength = nPeriods - 1;
    return nPeriods >= 1 && nPeriods <= 30;
}

void CHodina::SetUcitelFromText(const std::string& text, std::string& unmatched) {
    std::string rest = HodinaQueryListText(text);
    std::string item;
    while (HodinaQueryNextItem(rest, item)) {
        const std::string name = HodinaQueryTrimmed(item);
        CUcitel* pUcitel = nullptr;
        if (m_pRok && !name.empty()) {
            // The name is tried before the short name. Empty items and a lesson without a year
            // skip the lookup and are reported as unmatched.
            pUcitel = m_pRok->FindUcitelByName(name);
            if (!pUcitel) pUcitel = m_pRok->FindUcitelByShortName(name);
        }
        if (!pUcitel) {
            unmatched += "'" + name + "', ";
            continue;
        }
        // Teachers are put at the head, so "A,B" read into an empty list ends up as B, A. The
        // order counts, because RebuildOneSlot takes the head of this list for its sections.
        if (!m_lstUcitelia.Contains(pUcitel)) m_lstUcitelia.AddHead(pUcitel);
    }
}

void CHodina::SetTriedaSkupinaFromText(const std::string& classText, const std::string& groupText,
                                       std::string& unmatchedClasses, std::string& unmatchedGroups) {
    if (HodinaQueryTrimmed(classText).empty() || !m_pRok) return;
    std::string classes = HodinaQueryListText(classText);
    std::string groups = HodinaQueryListText(groupText);
    const std::string seminar = LoadResourceTextOr(63227, "#2609");
    int nAdded = 0;
    std::string classItem;
    std::string groupItem;
    // Class and group items are consumed in step. "1A,1B" with "g1" pairs 1A with g1 and leaves 1B
    // to the loop below. An empty group text still holds one empty item, which pairs with the
    // first class.
    while (classes.find(',') != std::string::npos && groups.find(',') != std::string::npos) {
        HodinaQueryNextItem(classes, classItem);
        HodinaQueryNextItem(groups, groupItem);
        CTrieda* pTrieda = HodinaQueryFindTrieda(*m_pRok, classItem);
        // The group item has already been taken, so an unknown class does not shift the later
        // pairs.
        if (!pTrieda) {
            unmatchedClasses += "'" + classItem + "', ";
            continue;
        }
        // The translated seminar word in place of a group name puts the class among the seminar
        // classes; no group is added.
        if (EqualsNoCase(groupItem, seminar)) {
            m_lstSeminarTriedy.AddTail(pTrieda);
            continue;
        }
        CSkupina* pSkupina = pTrieda->FindSkupinaByName(groupItem, false);
        // A blank group item means the whole class. A group name that is filled in but unknown
        // goes to unmatchedGroups instead.
        if (!pSkupina && HodinaQueryTrimmed(groupItem).empty()) pSkupina = pTrieda->GetEntireSkupina();
        if (pSkupina) {
            m_lstSkupiny.AddTail(pSkupina);
            ++nAdded;
        } else {
            unmatchedGroups += "'" + classItem + "(" + groupItem + ")', ";
        }
    }
    // Classes left over after the last group item take part with their entire-class group.
    while (HodinaQueryNextItem(classes, classItem)) {
        if (nAdded == kMaxSlots) break;
        CTrieda* pTrieda = HodinaQueryFindTrieda(*m_pRok, classItem);
        if (!pTrieda) {
            unmatchedClasses += "'" + classItem + "', ";
            continue;
        }
        if (CSkupina* pSkupina = pTrieda->GetEntireSkupina()) {
            m_lstSkupiny.AddTail(pSkupina);
            ++nAdded;
        }
    }
}

std::string CHodina::GetDbColumnValue(int nField, IDbColumnContext* pContext) const {
    switch (nField) {
    case DbFieldPeriodsPerCard:
    case DbFieldDurationPeriods: return std::to_string(GetPeriodsPerCard());
    case DbFieldPeriodsPerWeek: {
        // A mask of -1 has every bit set, so the figure covers all terms and weeks of the year.
        const double dPeriods = GetPeriodsPerWeekFor(-1, -1);
        std::string text = DoubleToStr(dPeriods, pContext ? pContext->GetDecimals() : 2);
        if (pContext && pContext->GetDecimalSeparator() != '.')
            std::replace(text.begin(), text.end(), '.', pContext->GetDecimalSeparator());
        return text;
    }
    case DbFieldCapacity: return m_nMaxStudents >= 0 ? std::to_string(m_nMaxStudents) : std::string("*");
    case DbFieldSeminarTag: return IsSeminar() ? "1" : "";
    case DbFieldSeminarGroup: return IsSeminar() ? std::to_string(m_nSeminarGroup) : std::string();
    case DbFieldLocked: {
        // One value stands for all cards. It is empty when the lesson has no cards, when one of
        // them is unplaced, or when locked and unlocked cards are mixed.
        std::string value;
        bool bFirst = true;
        for (CObject* p : m_lstKarty) {
            const auto* pKarta = static_cast<const CKarta*>(p);
            if (!pKarta->IsPlaced()) return {};
            const std::string one = pKarta->IsLocked() ? "1" : "0";
            if (!bFirst && one != value) return {};
            value = one;
            bFirst = false;
        }
        return value;
    }
    default: return CRokObject::GetDbColumnValue(nField, pContext);
    }
}

bool CHodina::SetDbColumnValue(int nField, const std::string& value, IDbColumnContext* pContext) {
    // A change of the count or the length rebuilds the lesson's cards: the lesson leaves the
    // year and comes back with its new cards.
    const auto reAdd = [this](int nLength, int nCount) {
        // Whether the lesson is in the year is noted before it is taken out, as the same answer
        // decides about putting it back. A lesson outside the year just gets its two fields set.
        const bool bInYear = m_pRok && m_pRok->m_lstHodiny.IndexOf(this) >= 0;
        if (bInYear) m_pRok->DeleteHodina(this, false);
        m_nLength = nLength;
        m_nCount = nCount;
        if (bInYear) {
            m_pRok->AddHodina(this);
            m_pRok->CreateMissingKarta(this);
            m_pRok->SetModified();
        }
    };
    switch (nField) {
    case DbFieldPeriodsPerCard:
    case DbFieldDurationPeriods: {
        const int nNew = TextToInt(value);
        if (nNew < 1 || nNew > 8) return false;
        const int nOld = GetPeriodsPerCard();
        // The weekly total is kept as far as whole cards allow. Three cards of 2 periods make 6: a
        // length of 3 gives two cards, 4 gives one, and 8 would give none and is raised to one.
        if (nNew != nOld) reAdd(nNew - 1, std::max(1, nOld * m_nCount / nNew));
        return true;
    }
    case DbFieldPeriodsPerWeek: {
        std::string text = value;
        std::replace(text.begin(), text.end(), ',', '.');
        const float fValue = std::strtof(text.c_str(), nullptr);
        const float fTerms = m_pRok ? static_cast<float>(m_pRok->GetTermCount()) : 1.0F;
        const float fWeeks = m_pRok ? static_cast<float>(m_pRok->GetTyzdenCount()) : 1.0F;
        // Each divisor is at least 1, so a definition that selects nothing cannot cause a division
        // by zero.
        const float fTermsSel = m_pTermDef ? static_cast<float>(std::max(1, m_pTermDef->CountSelected())) : 1.0F;
        const float fWeeksSel = m_pTyzdenDef ? static_cast<float>(std::max(1, m_pTyzdenDef->CountSelected())) : 1.0F;
        const float fDaysSel = m_pDenDef ? static_cast<float>(std::max(1, m_pDenDef->CountSelected())) : 1.0F;
        // Turns the weekly periods back into a card count, undoing the shares GetPeriodsPerWeekFor
        // applies. With one of two weeks selected, one term, one day and 2 periods per card, a
        // value of 4 gives 4 * 2 / 2 + 0.3 = 4.3 and so 4 cards.
        const float fCount =
            fValue * fTerms / fTermsSel * fWeeks / fWeeksSel / fDaysSel / static_cast<float>(GetPeriodsPerCard()) +
            0.3F;
        // The added 0.3 makes the cut round up only from about 0.7 on and absorbs small float
        // errors: 2.5 gives 2, 2.75 gives 3. A value too small for one card is refused.
        const int nCount = static_cast<int>(fCount);
        if (nCount < 1) return false;
        if (nCount != m_nCount) reAdd(m_nLength, nCount);
        return true;
    }
    case DbFieldCapacity: {
        const std::string s = HodinaQueryTrimmed(value);
        if (s.empty()) return false;
        if (s == "*") {
            m_nMaxStudents = -1;
            return true;
        }
        const int n = TextToInt(s);
        // Zero counts only when written exactly as "0"; other text that converts to zero is
        // refused and the old limit stays.
        if (n < 0 || (n == 0 && s != "0")) return false;
        m_nMaxStudents = n;
        return true;
    }
    case DbFieldSeminarGroup: {
        const int n = TextToInt(value);
        if (n < 1 || n > 200) return false;
        // The year is marked as changed only when the number differs. m_nSeminar is left as it is,
        // so setting a number does not by itself set that flag.
        if (n != m_nSeminarGroup && m_pRok) m_pRok->SetModified();
        m_nSeminarGroup = n;
        return true;
    }
    case DbFieldLocked: {
        if (value != "1" && value != "0") return false;
        const int nLock = value == "1" ? 1 : 0;
        for (CObject* p : m_lstKarty) {
            auto* pKarta = static_cast<CKarta*>(p);
            // Locking is refused when an unplaced card is met, while unlocking just passes over
            // such cards.
            if (!pKarta->IsPlaced()) {
                if (nLock == 1) return false;
                continue;
            }
            pKarta->m_nLocked = nLock;
        }
        return true;
    }
    default: return CRokObject::SetDbColumnValue(nField, value, pContext);
    }
}
