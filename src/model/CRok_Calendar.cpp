// The year's calendar: the terms, weeks and days lists kept in line with the
// counts, and the bell list kept in line with the period count.
//
// Each calendar list is ordered: the "all" entry (type 0), the single entries
// (type 1) by index, then the other entries in their own order. Rebuilding
// keeps every entry that still fits (with its name and id), drops single
// entries beyond the count, creates the missing ones, and cuts the masks of
// the other entries to the count. The days list also keeps one "any one day"
// entry (type 2), which new lessons take as their day definition.

#include <string>
#include <unordered_set>
#include <vector>

#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CVztahAdv.h"
#include "model/CRok.h"
#include "model/PositionMask.h"
#include "platform/Translate.h"
#include "records/CDozor.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CTypPredmetu.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"
#include "students/CZiak.h"

namespace {

/// The default names of a list's entries: each a text id and its English text. The single
/// entries' texts hold "%s" for the number (index + 1).
struct EntryNames {
    const char* pszAllId;
    const char* pszAll;
    const char* pszAllShortId;
    const char* pszAllShort;
    const char* pszSingleId;
    const char* pszSingle;
    const char* pszSingleShortId;
    const char* pszSingleShort;
};

constexpr EntryNames kTermNames{"#6734", "All terms", "#6670", "All", "#6735", "Term %s", "#6736", "T%s"};
constexpr EntryNames kWeekNames{"#6731", "All weeks", "#6670", "All", "#6732", "Week %s", "#6733", "W%s"};
// The single days are named by CRok::GetDefaultDenName.
constexpr EntryNames kDayNames{"#6669", "All days", "#6670", "All", nullptr, nullptr, nullptr, nullptr};

/// The user's language's text of a calendar entry's default name, else the English one (the
/// built-in table of a headless run answers a text id it does not know with the id itself).
std::string CalendarDefaultText(const char* pszId, const char* pszEnglish) {
    const std::string text = TranslateText(pszId);
    return text.empty() || text[0] == '#' ? std::string(pszEnglish) : text;
}

/// The default name of the single entry of the index: the text with its "%s" the number.
std::string CalendarSingleText(const char* pszId, const char* pszEnglish, int nIndex) {
    std::string text = CalendarDefaultText(pszId, pszEnglish);
    if (const std::size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, std::to_string(nIndex + 1));
    return text;
}

/// True when the entry offers exactly each index below nCount as one alternative.
bool IsAnyOfAll(const CObdobie& entry, int nCount) {
    if (entry.m_nTyp != ObdobieAnyOne || entry.GetMaskCount() != nCount) return false;
    for (int i = 0; i < nCount; ++i)
        if (entry.m_masks[static_cast<std::size_t>(i)] != IndexToMask(i)) return false;
    return true;
}

template <class T>
void RebuildList(CRok& rok, CRokList<T>& list, int nCount, int nOldCount, bool bDropChoices, const EntryNames& names) {
    std::vector<T*> alls;
    std::vector<T*> singles(static_cast<std::size_t>(nCount), nullptr);
    std::vector<T*> others;
    std::vector<T*> dropped;
    int nNextId = list.GetNextFreeId();

    for (T* p : list) {
        if (p->m_nTyp == ObdobieAll) {
            alls.push_back(p);
        } else if (p->m_nTyp == ObdobieSingle) {
            if (p->m_nIndex >= 0 && p->m_nIndex < nCount && !singles[static_cast<std::size_t>(p->m_nIndex)])
                singles[static_cast<std::size_t>(p->m_nIndex)] = p;
            else
                dropped.push_back(p);
        } else if (bDropChoices) {
            dropped.push_back(p);
        } else {
            others.push_back(p);
        }
    }
    list.Clear();
    for (T* p : dropped) delete p;

    auto create = [&](const std::string& name, const std::string& shortName) {
        T* p = new T;
        p->AttachOwner(&rok);
        p->m_nRecordId = nNextId++;
        p->m_strName = name;
        p->m_strShortName = shortName;
        return p;
    };

    // New entries are named in the user's language.
    if (alls.empty())
        alls.push_back(create(CalendarDefaultText(names.pszAllId, names.pszAll),
                              CalendarDefaultText(names.pszAllShortId, names.pszAllShort)));
    for (T* p : alls) p->SetAll(nCount);
    for (int i = 0; i < nCount; ++i) {
        T*& p = singles[static_cast<std::size_t>(i)];
        if (!p) {
            if (names.pszSingle)
                p = create(CalendarSingleText(names.pszSingleId, names.pszSingle, i),
                           CalendarSingleText(names.pszSingleShortId, names.pszSingleShort, i));
            else
                p = create(rok.GetDefaultDenName(i, false), rok.GetDefaultDenName(i, true));
        }
        p->SetSingle(i);
    }
    std::vector<T*> emptied;
    for (T* p : others) {
        if (IsAnyOfAll(*p, nOldCount)) {
            p->SetAnyOne(nCount);
            continue;
        }
        std::vector<int> masks;
        for (int m : p->m_masks)
            if (CutMask(m, nCount) != 0) masks.push_back(CutMask(m, nCount));
        if (masks.empty() && !p->m_masks.empty()) emptied.push_back(p);
        p->m_masks.swap(masks);
    }
    // A set that held only entries beyond the count holds nothing now: it goes, and its
    // lessons take the entry of them all (RepointHodinyToListedObdobie).
    for (T* p : emptied) {
        std::erase(others, p);
        delete p;
    }

    for (T* p : alls) list.Add(p);
    for (T* p : singles) list.Add(p);
    for (T* p : others) list.Add(p);
}

}  // namespace

void CRok::RebuildCalendar(int nOldTerms, int nOldWeeks, int nOldDays, bool bDropTermChoices) {
    RebuildList(*this, m_lstTermy, m_nTermCount, nOldTerms, bDropTermChoices, kTermNames);
    RebuildList(*this, m_lstTyzdne, m_nTyzdenCount, nOldWeeks, false, kWeekNames);
    RebuildList(*this, m_lstDni, m_nDenCount, nOldDays, false, kDayNames);

    bool bHasAnyDay = false;
    for (CDen* p : m_lstDni) bHasAnyDay = bHasAnyDay || p->m_nTyp == ObdobieAnyOne;
    if (!bHasAnyDay) {
        auto* p = new CDen;
        p->AttachOwner(this);
        p->m_nRecordId = m_lstDni.GetNextFreeId();
        p->m_strName = CalendarDefaultText("#6671", "Any day");
        p->m_strShortName = CalendarDefaultText("#6672", "Any");
        p->SetAnyOne(m_nDenCount);
        m_lstDni.Add(p);
    }
    RepointHodinyToListedObdobie();
}

void CRok::RepointHodinyToListedObdobie() {
    // Rebuilding deletes the single entries beyond a count and, with a new term count, the
    // term sets: a lesson must not keep naming an entry that is gone.
    const std::unordered_set<const CObject*> terms(m_lstTermy.begin(), m_lstTermy.end());
    const std::unordered_set<const CObject*> weeks(m_lstTyzdne.begin(), m_lstTyzdne.end());
    const std::unordered_set<const CObject*> days(m_lstDni.begin(), m_lstDni.end());
    for (CHodina* pHodina : m_lstHodiny) {
        if (pHodina->m_pTermDef && !terms.contains(pHodina->m_pTermDef)) pHodina->m_pTermDef = FindAllTermEntry();
        if (pHodina->m_pTyzdenDef && !weeks.contains(pHodina->m_pTyzdenDef))
            pHodina->m_pTyzdenDef = FindAllTyzdenEntry();
        if (pHodina->m_pDenDef && !days.contains(pHodina->m_pDenDef)) pHodina->m_pDenDef = GetDefaultDen();
    }
}

CObdobie* CRok::NewObdobie(int nKind) {
    switch (nKind) {
    case ObdobieTerms: return new CTerm;
    case ObdobieWeeks: return new CTyzden;
    case ObdobieDays: return new CDen;
    default: return nullptr;
    }
}

int CRok::CountHodinyUsingObdobie(const CObdobie* pEntry) const {
    if (!pEntry) return 0;
    int nCount = 0;
    for (const CHodina* pHodina : m_lstHodiny)
        if (pHodina->m_pTermDef == pEntry || pHodina->m_pTyzdenDef == pEntry || pHodina->m_pDenDef == pEntry) ++nCount;
    return nCount;
}

bool CRok::DeleteObdobie(CObdobie* pEntry) {
    if (!pEntry || pEntry->m_nTyp == ObdobieAll || pEntry->m_nTyp == ObdobieSingle) return false;
    if (CountHodinyUsingObdobie(pEntry) > 0) return false;
    const int nKind = pEntry->GetKind();
    if (m_currentObdobie[static_cast<std::size_t>(nKind)] == pEntry) SetCurrentObdobie(nKind, nullptr);
    if (nKind == ObdobieDays && m_nDefaultDenId == pEntry->GetRecordId()) m_nDefaultDenId = -1;
    bool bDeleted = false;
    if (auto* pTerm = DynamicDowncast<CTerm>(pEntry))
        bDeleted = m_lstTermy.Delete(pTerm);
    else if (auto* pTyzden = DynamicDowncast<CTyzden>(pEntry))
        bDeleted = m_lstTyzdne.Delete(pTyzden);
    else if (auto* pDen = DynamicDowncast<CDen>(pEntry))
        bDeleted = m_lstDni.Delete(pDen);
    if (bDeleted) SetModified();
    return bDeleted;
}

namespace {
template <class T>
void AddEntry(CRok& rok, CRokList<T>& list, T* p) {
    p->AttachOwner(&rok);
    if (p->m_nRecordId == 0) p->m_nRecordId = list.GetNextFreeId();
    list.Add(p);
}
}  // namespace

bool CRok::AddObdobie(CObdobie* pEntry) {
    if (auto* pTerm = DynamicDowncast<CTerm>(pEntry)) AddEntry(*this, m_lstTermy, pTerm);
    else if (auto* pTyzden = DynamicDowncast<CTyzden>(pEntry)) AddEntry(*this, m_lstTyzdne, pTyzden);
    else if (auto* pDen = DynamicDowncast<CDen>(pEntry)) AddEntry(*this, m_lstDni, pDen);
    else return false;
    return true;
}

void CRok::AddPeriod(CPeriod* pPeriod) {
    AddEntry(*this, m_lstPeriody, pPeriod);
    SortPeriods();
}

bool CRok::SetObdobieCounts(int nTerms, int nWeeks, int nDays) {
    if (nTerms < 1 || nTerms > kMaxTerms || nWeeks < 1 || nWeeks > kMaxWeeks || nDays < 1 || nDays > kMaxDays)
        return false;
    const int nOldTerms = m_nTermCount;
    const int nOldWeeks = m_nTyzdenCount;
    const int nOldDays = m_nDenCount;
    m_nTermCount = nTerms;
    m_nTyzdenCount = nWeeks;
    m_nDenCount = nDays;
    // Term combinations and choices do not survive a change of the term count.
    RebuildCalendar(nOldTerms, nOldWeeks, nOldDays, nTerms != nOldTerms);
    SetModified();
    return true;
}

// --- the bell list -------------------------------------------------------------------------

void CRok::SortPeriods() {
    m_lstPeriody.Sort([](const CPeriod* a, const CPeriod* b) {
        if (a->m_nNumber != b->m_nNumber) return a->m_nNumber < b->m_nNumber;
        return a->m_bBreak && !b->m_bBreak;  // break n lies before period n
    });
}

void CRok::CreateMissingPeriods() {
    for (int n = GetFirstPeriod(); n < m_nPeriodCount; ++n) {
        if (FindPeriod(n, false)) continue;
        auto* p = new CPeriod;
        p->AttachOwner(this);
        p->m_nRecordId = m_lstPeriody.GetNextFreeId();
        p->m_nNumber = n;
        p->m_strName = p->m_strShortName = std::to_string(n);
        m_lstPeriody.Add(p);
    }
    SortPeriods();
}

CRok::SCalendarCounts CRok::GetCalendarCounts() const {
    return {m_nTermCount, m_nTyzdenCount, m_nDenCount, GetFirstPeriod(), m_nPeriodCount};
}

namespace {
/// A mask with bits of which none is below the count: what it named is gone.
bool IsCutAway(int nMask, int nCount) { return nMask != 0 && CutMask(nMask, nCount) == 0; }
/// A mask with bits at or above the count; -1 (every index, whatever the count) has none.
bool ReachesBeyond(int nMask, int nCount) { return nMask != -1 && CutMask(nMask, nCount) != nMask; }
}  // namespace

bool CRok::KartaFitsTheCalendar(const CKarta& karta, const SCalendarCounts& counts) {
    const unsigned nDayBits = static_cast<unsigned>(karta.m_nDays);
    const unsigned nAllowed = static_cast<unsigned>(FullMask(counts.nDays));
    return karta.m_nPeriod >= counts.nFirstPeriod && karta.m_nPeriod + karta.GetLength() <= counts.nPeriodCount &&
           nDayBits != 0 && (nDayBits & ~nAllowed) == 0 && !IsCutAway(karta.m_nWeeks, counts.nWeeks) &&
           !IsCutAway(karta.GetLessonTermsMask(), counts.nTerms);
}

bool CRok::KartaFitsTheDays(const CKarta& karta) const { return KartaFitsTheCalendar(karta, GetCalendarCounts()); }

int CRok::CountKartaOutsideTheCalendar(const SCalendarCounts& counts) const {
    int nCount = 0;
    for (const CKarta* pKarta : m_lstKarty)
        if (pKarta->IsPlaced() && !KartaFitsTheCalendar(*pKarta, counts)) ++nCount;
    return nCount;
}

namespace {
/// A duty stands on a day, in a week and term and at a period or break that the counts keep
/// (break n lies between periods n - 1 and n, both valid).
bool DozorFitsTheCalendar(const CDozor& dozor, const CRok::SCalendarCounts& counts) {
    if (dozor.m_nDay < 0 || dozor.m_nDay >= counts.nDays || dozor.m_nWeek >= counts.nWeeks ||
        dozor.m_nTerm >= counts.nTerms)
        return false;
    const int nFirst = dozor.m_bBreak ? counts.nFirstPeriod + 1 : counts.nFirstPeriod;
    return dozor.m_nIndex >= nFirst && dozor.m_nIndex < counts.nPeriodCount;
}
}  // namespace

int CRok::TakeOffKartaOutsideTheDays() {
    const SCalendarCounts counts = GetCalendarCounts();
    int nTaken = 0;
    bool bChanged = false;
    for (CKarta* pKarta : m_lstKarty) {
        if (!pKarta->IsPlaced()) continue;
        if (!KartaFitsTheCalendar(*pKarta, counts)) {
            UnplaceKarta(pKarta);
            ++nTaken;
        } else if (ReachesBeyond(pKarta->m_nWeeks, counts.nWeeks)) {
            pKarta->m_nWeeks = CutMask(pKarta->m_nWeeks, counts.nWeeks);
            bChanged = true;
        }
    }
    // The lessons' terms: a card of a lesson answers the lesson's terms, so they are cut once
    // every card was looked at.
    for (CHodina* pHodina : m_lstHodiny) {
        if (!ReachesBeyond(pHodina->m_nTerms, counts.nTerms)) continue;
        pHodina->m_nTerms = CutMask(pHodina->m_nTerms, counts.nTerms);
        bChanged = true;
    }
    // The time-off grids and the duties.
    auto fitGrid = [&](CVolno* pVolno) {
        if (pVolno && pVolno->ForgetCellsOutsideCounts()) bChanged = true;
    };
    auto fitRecords = [&](auto& list) {
        for (auto* p : list) fitGrid(p->m_pVolno);
    };
    fitRecords(m_lstUcitelia);
    fitRecords(m_lstPredmety);
    fitRecords(m_lstTypyPredmetov);
    fitRecords(m_lstTriedy);
    fitRecords(m_lstUcebne);
    fitRecords(m_lstZiaci);
    for (CTrieda* p : m_lstTriedy) fitGrid(&p->m_VolnoClassTeacher);
    for (CVztahAdv* p : m_lstVztahyAdv) {
        fitGrid(p->m_pPositionsA.get());
        fitGrid(p->m_pPositionsB.get());
    }
    std::vector<CDozor*> goneDuties;
    for (CDozor* p : m_lstDozory)
        if (!DozorFitsTheCalendar(*p, counts)) goneDuties.push_back(p);
    for (CDozor* p : goneDuties) m_lstDozory.Delete(p);
    if (nTaken > 0 || bChanged || !goneDuties.empty()) SetModified();
    return nTaken;
}

bool CRok::SetPeriodCount(int nCount) {
    if (nCount > kMaxPeriods || nCount <= GetFirstPeriod()) return false;
    std::vector<CPeriod*> gone;
    for (CPeriod* p : m_lstPeriody)
        if (p->m_nNumber >= nCount) gone.push_back(p);
    for (CPeriod* p : gone) m_lstPeriody.Delete(p);
    m_nPeriodCount = nCount;
    CreateMissingPeriods();
    SetModified();
    return true;
}

void CRok::EnableZeroPeriod(bool bOn) {
    if (bOn) {
        m_nZeroPeriodOff = 0;
        for (CPeriod* p : m_lstPeriody)
            if (p->m_nNumber == 0 && !p->m_bBreak) p->m_bPlaceholder = false;
    } else {
        m_nZeroPeriodOff = 1;
        m_bAllowZeroPeriod = false;
        std::vector<CPeriod*> gone;
        for (CPeriod* p : m_lstPeriody)
            if (p->m_bBreak ? p->m_nNumber <= 1 : p->m_nNumber <= 0) gone.push_back(p);
        for (CPeriod* p : gone) m_lstPeriody.Delete(p);
        if (m_nPeriodCount < 2) m_nPeriodCount = 2;
    }
    CreateMissingPeriods();
    SetModified();
}
