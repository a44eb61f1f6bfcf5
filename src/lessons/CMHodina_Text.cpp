// The lesson descriptor's texts: field codes, report field ids and the lesson-length text.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/StringUtil.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CMHodina.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"
#include "students/CZiak.h"

namespace {

// A separator goes in once text is non-empty, so an empty first part vanishes, but an empty middle
// one leaves two separators in a row: "a", "", "b" with "/" give "a//b".
std::string Join(const std::vector<std::string>& parts, const char* separator) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) text += separator;
        text += part;
    }
    return text;
}

/// A record's caption in a name mode: 0 the short name, 1 the name, 2 the short name in
/// parentheses, a blank and the name. An empty short name stands in for the name and back.
/// Students and groups are prefixed with their class's short name and " - ".
std::string GetRecordCaption(const CObject* pObject, int nNameMode) {
    const auto* pRecord = DynamicDowncast<CRecord>(pObject);
    if (!pRecord) return {};
    const std::string& name = pRecord->GetName();
    const std::string& shortName = pRecord->GetShortName();
    const CTrieda* pOwner = nullptr;
    if (const auto* pZiak = DynamicDowncast<CZiak>(pObject)) pOwner = pZiak->m_pTrieda;
    if (const auto* pSkupina = DynamicDowncast<CSkupina>(pObject)) pOwner = pSkupina->m_pTrieda;
    // A record with a class ignores the name mode; a student or group without one goes on to the
    // switch.
    if (pOwner) return pOwner->GetShortName() + " - " + name;
    switch (nNameMode) {
    case 1: return name.empty() ? shortName : name;
    case 2:
        // "MAT" and "Mathematics" give "(MAT) Mathematics"; if both are "MAT", the parentheses
        // would repeat the name, so it stands alone.
        if (shortName.empty() || shortName == name) return name.empty() ? shortName : name;
        if (name.empty()) return shortName;
        return "(" + shortName + ") " + name;
    default: return shortName.empty() ? name : shortName;
    }
}

std::string JoinCaptions(const CFastObList& list, int nNameMode) {
    std::vector<std::string> parts;
    for (CObject* p : list)
        if (std::string caption = GetRecordCaption(p, nNameMode); !caption.empty()) parts.push_back(caption);
    return Join(parts, ", ");
}

/// When a card stands: "Pending" while it is not placed; the period alone (prefixed
/// "Period " with names) in a one-day year; otherwise the term (with several terms),
/// week (with several weeks) and day captions joined with " ", then ":" and the period.
std::string GetKartaTimeText(const CKarta* pKarta, int nNameMode) {
    if (!pKarta) return {};
    if (!pKarta->IsPlaced()) {
        // The language file's text; the plain English one where no language file is read.
        const std::string pending = TranslateText("#6134");
        return ParseTextId(pending) >= 0 ? std::string("Pending") : pending;
    }
    // The card's own year comes first, then its lesson's. Without either there are no names to
    // look up, and the bare period number is the answer.
    const CRok* pRok = pKarta->m_pRok ? pKarta->m_pRok : (pKarta->m_pHodina ? pKarta->m_pHodina->m_pRok : nullptr);
    if (!pRok) return IntToStr(pKarta->m_nPeriod);
    const std::string period = pRok->GetPeriodOrBreakName(pKarta->m_nPeriod, false, nNameMode == 1);
    if (pRok->GetDenCount() == 1) return nNameMode == 1 ? "Period " + period : period;
    // The lowest bit serves as a fallback: a mask without a named entry whose lowest bit is 2
    // shows as "3", an empty mask as nothing.
    const auto caption = [nNameMode](const CObdobie* pEntry, int nIndex) {
        std::string text = pEntry ? GetRecordCaption(pEntry, nNameMode) : std::string();
        return text.empty() && nIndex >= 0 ? IntToStr(nIndex + 1) : text;
    };
    const auto lowestBit = [](int nMask) {
        for (int i = 0; i < 32; ++i)
            if (static_cast<unsigned>(nMask) & (1u << i)) return i;
        return -1;
    };
    std::vector<std::string> parts;
    if (pRok->GetTermCount() > 1) {
        const int nMask = pKarta->GetLessonTermsMask();
        parts.push_back(caption(pRok->FindTermByMask(nMask), lowestBit(nMask)));
    }
    if (pRok->GetTyzdenCount() > 1)
        parts.push_back(caption(pRok->FindTyzdenByMask(pKarta->m_nWeeks), lowestBit(pKarta->m_nWeeks)));
    parts.push_back(caption(pRok->FindDenByMask(pKarta->m_nDays), lowestBit(pKarta->m_nDays)));
    // Join would leave a double blank for an empty middle part, so empty captions are dropped
    // first.
    std::vector<std::string> kept;
    for (std::string& part : parts)
        if (!part.empty()) kept.push_back(std::move(part));
    return Join(kept, " ") + ":" + period;
}

/// Periods with two decimals, trailing zeros of "4.00" and "4.50" dropped.
std::string FormatPeriods(double dPeriods) {
    // "4.00" loses three characters and becomes "4", "4.50" becomes "4.5", and "4.25" stays. The
    // length test keeps the look back at n - 3 inside the text.
    std::string text = DoubleToStr(dPeriods, 2);
    const std::size_t n = text.size();
    if (n >= 3 && text[n - 1] == '0') {
        if (text[n - 3] == '.' && text[n - 2] == '0')
            text.erase(n - 3);
        else
            text.erase(n - 1);
    }
    return text;
}

/// Index of the lowest (or highest) set bit, -1 for none.
int BitIndex(unsigned nMask, bool bHighest) {
    // For the highest bit the loop runs on and a later hit replaces the earlier one: mask 6 gives
    // 1 as lowest and 2 as highest.
    int nFound = -1;
    for (int i = 0; i < 32; ++i) {
        if (!(nMask & (1u << i))) continue;
        nFound = i;
        if (!bHighest) break;
    }
    return nFound;
}

}  // namespace

std::string CMHodina::GetText(int nCode, int nNameMode) {
    Validate(kValidLists);
    switch (nCode) {
    case 0: return {};
    case 1: return m_bDozor ? TranslateText("#3121") : JoinCaptions(m_lstPredmet, nNameMode);
    case 2: return JoinCaptions(m_lstUcitel, nNameMode);
    case 3: return JoinCaptions(m_lstTrieda, nNameMode);
    case 4: {
        if (m_bSeminar) return TranslateText("#2609");
        std::vector<std::string> names(m_lstSkupinaNames.begin(), m_lstSkupinaNames.end());
        return Join(names, "/");
    }
    case 5: return JoinCaptions(m_lstUcebna, nNameMode);
    case 7: {
        Validate(kValidLists | kValidPeriods);
        const std::string text = FormatPeriods(m_dPeriods);
        // The star marks unequal periods: 4.5 with m_bUnequal set reads "*4.5".
        return m_bUnequal ? "*" + text : text;
    }
    case 8: {
        if (m_nFocus != ObjectTypeLesson) return {};
        // Each time once: the lessons of a section in several classes stand at the same times.
        // Every unplaced card still says so.
        std::vector<std::string> parts;
        for (CObject* p : m_lstHodina)
            for (CObject* q : static_cast<const CHodina*>(p)->m_lstKarty) {
                const auto* pKarta = DynamicDowncast<CKarta>(q);
                std::string time = GetKartaTimeText(pKarta, nNameMode);
                if (pKarta && pKarta->IsPlaced() && std::find(parts.begin(), parts.end(), time) != parts.end())
                    continue;
                parts.push_back(std::move(time));
            }
        return Join(parts, ", ");
    }
    case 9: {
        std::vector<int> groups;
        for (CObject* p : m_lstHodina) {
            // Negative numbers are left out; the rest appear once, in order of first occurrence:
            // -1, 2, 2, 1 give "2, 1".
            const int n = static_cast<const CHodina*>(p)->m_nSeminarGroup;
            if (n >= 0 && std::find(groups.begin(), groups.end(), n) == groups.end()) groups.push_back(n);
        }
        std::vector<std::string> parts;
        for (int n : groups) parts.push_back(IntToStr(n));
        return Join(parts, ", ");
    }
    case 10: {
        // The first card alone gives the clock time, even if the descriptor has more.
        const auto* pKarta = m_lstKarta.IsEmpty() ? nullptr : static_cast<const CKarta*>(m_lstKarta.GetAt(0));
        return pKarta ? pKarta->GetClockTimeText(true, true) : std::string();
    }
    case 11:
    case 12: {
        // The term masks of the placed cards are merged, then the lowest or highest bit becomes a
        // number from 1: terms 1 and 3 make mask 5, so code 11 gives "1" and code 12 gives "3".
        // With nothing placed, -1 + 1 gives "0".
        unsigned nTerms = 0;
        for (CObject* p : m_lstHodina)
            for (CObject* q : static_cast<const CHodina*>(p)->m_lstKarty) {
                const auto* pKarta = DynamicDowncast<CKarta>(q);
                if (pKarta && pKarta->IsPlaced()) nTerms |= static_cast<unsigned>(pKarta->GetLessonTermsMask());
            }
        return IntToStr(BitIndex(nTerms, nCode == 12) + 1);
    }
    case 13: {
        std::vector<std::string> ids;
        for (CObject* p : m_lstHodina) {
            const std::string& id = static_cast<const CHodina*>(p)->m_strDbId;
            if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
        }
        return Join(ids, ", ");
    }
    case 14:
    case 15: {
        int nStudents = 0;
        int nCapacity = 0;
        bool bCapacityKnown = true;
        for (CObject* p : m_lstHodina) {
            const auto* pHodina = static_cast<const CHodina*>(p);
            nStudents += pHodina->GetZiakCount(m_pTrieda);
            const int nMax = pHodina->GetMaxStudents();
            // One negative maximum makes the whole capacity unknown, and code 15 then shows the
            // students alone. Lessons with 12 and 10 students and maxima of 15 and 16 give
            // "(22/31)".
            if (nMax < 0) bCapacityKnown = false;
            if (bCapacityKnown) nCapacity += nMax;
        }
        if (nCode == 14) return nStudents < 0 ? "(?)" : "(" + IntToStr(nStudents) + ")";
        if (!bCapacityKnown) return "(" + IntToStr(nStudents) + ")";
        return "(" + IntToStr(nStudents) + "/" + IntToStr(nCapacity) + ")";
    }
    case 16: {
        std::vector<std::string> parts;
        for (CObject* t : m_lstTrieda) {
            const auto* pTrieda = DynamicDowncast<CTrieda>(t);
            if (!pTrieda) continue;
            // A joint lesson counts in full for each class it includes, through a seminar class or
            // a group: two periods per card and a count of 3 give "5A:6, 5B:6". Adding these sums
            // up would count such lessons twice.
            int nPeriods = 0;
            for (CObject* p : m_lstHodina) {
                const auto* pHodina = static_cast<const CHodina*>(p);
                bool bIncludes = pHodina->m_lstSeminarTriedy.Contains(pTrieda);
                for (CObject* q : pHodina->m_lstSkupiny) {
                    const auto* pSkupina = DynamicDowncast<CSkupina>(q);
                    if (pSkupina && pSkupina->m_pTrieda == pTrieda) bIncludes = true;
                }
                if (bIncludes) nPeriods += pHodina->GetPeriodsPerCard() * pHodina->m_nCount;
            }
            parts.push_back(pTrieda->GetShortName() + ":" + IntToStr(nPeriods));
        }
        return Join(parts, ", ");
    }
    case 17: {
        // Without lessons the text is empty even if teachers are listed.
        if (m_lstHodina.IsEmpty()) return {};
        std::vector<std::string> numbers;
        for (CObject* p : m_lstUcitel)
            if (const auto* pUcitel = DynamicDowncast<CUcitel>(p)) numbers.push_back(pUcitel->GetNumberText());
        return Join(numbers, ",");
    }
    default: return "???";
    }
}

std::string CMHodina::GetTextById(int nId) {
    // Maps a report field id to a text code and a name mode, 1 for names and 0 for short names.
    switch (nId) {
    case 28000: return GetText(1, 1);
    case 28001: return GetText(3, 1);
    case 28004: return GetText(7, 0);
    case 28005: return GetText(1, 0);
    case 28006: return GetText(3, 0);
    case 28007: return GetText(2, 0);
    case 28008: return GetText(2, 1);
    case 28018: {
        Validate(kValidLists);
        const CPredmet* pPredmet = GetSinglePredmet();
        // The weight is stored in hundredths, so 150 is formatted as 1.5; without a single subject
        // the text is empty.
        return pPredmet ? FormatDecimal2(pPredmet->m_nContractWeight / 100.0) : std::string();
    }
    default: return {};
    }
}

// --- lesson-length text ----------------------------------------------------------------------------

std::string CMHodina::GetLengthText() {
    // FillForGroup cuts the descriptor into group columns, and a text comes out only if the
    // columns with lessons agree in their length counts. Columns with 2, 1 and 2, 1 share one
    // text; 2, 1 beside 3, 0 gives an empty one.
    if (IsEmpty()) return {};
    const int nColumns = GetGroupCount();
    if (nColumns <= 0) return {};
    int anFirst[kLengthCount] = {};
    bool bAny = false;
    for (int n = 0; n < nColumns; ++n) {
        CMHodina column;
        FillForGroup(n, column);
        // A column without lessons has no say, so it cannot spoil the match.
        if (column.m_lstHodina.IsEmpty()) continue;
        int anCounts[kLengthCount] = {};
        if (!column.GetLengthCounts(anCounts)) return {};
        if (!bAny) {
            std::copy(anCounts, anCounts + kLengthCount, anFirst);
            bAny = true;
        } else if (!std::equal(anCounts, anCounts + kLengthCount, anFirst)) {
            return {};
        }
    }
    return bAny ? FormatLengthText(anFirst) : std::string();
}

std::string FormatLengthText(const int anCounts[CMHodina::kLengthCount]) {
    // Index k stands for a lesson of k + 1 periods. The forms match ParseLengthText, which takes a
    // small plain number as a count of single periods: five singles give "5", one double "2*", two
    // doubles "22", three singles and a double "2111".
    int nLengths = 0;
    int nPeriods = 0;
    int nLongest = 0;
    for (int k = 0; k < CMHodina::kLengthCount; ++k) {
        if (anCounts[k] <= 0) continue;
        ++nLengths;
        nPeriods += anCounts[k] * (k + 1);
        nLongest = k + 1;
    }
    if (nLengths == 0 || nPeriods == 0) return {};
    if (nLengths == 1) {
        const int nCount = anCounts[nLongest - 1];
        // Up to 20 singles fit the plain number the parser accepts; 25 needs the "=" form.
        if (nLongest == 1) return nCount <= 20 ? IntToStr(nCount) : "=" + IntToStr(nCount);
        if (nCount == 1) return IntToStr(nLongest) + "*";
    }
    std::string text;
    // Putting the longest first keeps the digit text apart from a plain count: the smallest
    // two-digit one is "21", just above the parser's limit of 20.
    for (int k = CMHodina::kLengthCount - 1; k >= 0; --k)
        if (anCounts[k] > 0) text.append(static_cast<std::size_t>(anCounts[k]), static_cast<char>('1' + k));
    return text;
}

namespace {

/// The text is the plain decimal writing (no sign, no leading zero) of a number within the bounds.
bool ReadBoundedNumber(std::string_view text, int nMin, int nMax, int& nValue) {
    // Three characters at most keep nValue from overflowing, and the test for a leading zero also
    // refuses "0" itself. nValue may have changed even when the result is false.
    if (text.empty() || text.size() > 3 || text[0] == '0') return false;
    nValue = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        nValue = nValue * 10 + (c - '0');
    }
    return nValue >= nMin && nValue <= nMax;
}

}  // namespace

bool ParseLengthText(const std::string& text, int anCounts[CMHodina::kLengthCount]) {
    // The counts are cleared before any check, and a digit text that fails midway leaves some of
    // them set, so use the array only after a true result.
    std::fill(anCounts, anCounts + CMHodina::kLengthCount, 0);
    if (text.empty()) return false;
    const std::string_view view = text;
    int nValue = 0;
    // The order of the forms matters: "12" is twelve singles, while "21" exceeds 20 and falls
    // through to the digit form as one double and one single.
    if (text.size() <= 2 && ReadBoundedNumber(view, 1, 20, nValue)) {
        anCounts[0] = nValue;
        return true;
    }
    if (text.back() == '*') {
        if (!ReadBoundedNumber(view.substr(0, view.size() - 1), 1, CMHodina::kLengthCount, nValue)) return false;
        anCounts[nValue - 1] = 1;
        return true;
    }
    if (text.front() == '=') {
        if (!ReadBoundedNumber(view.substr(1), 1, 50, nValue)) return false;
        anCounts[0] = nValue;
        return true;
    }
    for (char c : text) {
        // A zero, a digit beyond the longest length or any other character refuses the whole text;
        // "2111" gives one double and three singles.
        if (c < '1' || c > '0' + CMHodina::kLengthCount) return false;
        ++anCounts[c - '1'];
    }
    return true;
}
