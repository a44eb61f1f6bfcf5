/*
 * Sets up a school year with default options, calendar, periods and records, and answers lookups
 * in its lists. The constructor fills the options first and then creates the entries that the
 * finders search. Terms, weeks and days share the template finders below, which work on an entry's
 * type, index and masks. Finders answer null when nothing fits, but the index-by-mask lookups
 * answer 0. The pointers they return belong to the year's lists, so a remembered one is checked
 * against its list before it is used again.
 */
#include "model/CRok.h"

#include <algorithm>

#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CVztah.h"
#include "lessons/CVztahAdv.h"
#include "model/CDraftZlavaObject.h"
#include "model/CSettings.h"
#include "model/IRokDocument.h"
#include "model/IRokServices.h"
#include "model/PositionMask.h"
#include "platform/Translate.h"
#include "records/CBudova.h"
#include "records/CDefNastavenie.h"
#include "records/CDozor.h"
#include "records/CDozoryKriteria.h"
#include "records/CGrade.h"
#include "records/CImportanceObj.h"
#include "records/CPohlad.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CTypPredmetu.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "students/CCourseGroup.h"
#include "students/CSeminar.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

IMPLEMENT_DYNCREATE(CRok, CChrontaObj)

CRok::CRok(IRokDocument* pDocument)
    : m_pDocument(pDocument), m_pServices(&IRokServices::Null()), m_CustomFields(this, CustomFieldTableSchool) {
    m_pSettings = std::make_unique<CSettings>(this);
    m_pDozoryKriteria = std::make_unique<CDozoryKriteria>();
    // Options are set before the calendar, periods and records are created, so a step that reads
    // an option finds its default. ResetSettings does not touch the three counts passed on the
    // next line.
    ResetSettings();
    RebuildCalendar(m_nTermCount, m_nTyzdenCount, m_nDenCount, false);
    CreateMissingPeriods();
    CreateSpecialUcebne();
    CreateDefaultRecords();
    CreateSummaryRecords();
    CreateZlavaGroups();
    EnsureDefaultPohlad();
    EnsureSeminarPohlady();
}

// Defaulted here, where the includes make CSettings and CDozoryKriteria complete types, as
// deleting them requires.
CRok::~CRok() = default;

int CRok::GetFileVersion() const { return m_pDocument ? m_pDocument->GetFileVersion() : kCurrentFileVersion; }

// Null puts back the shared default object, as in the constructor, so m_pServices can be used
// without a null test.
void CRok::SetServices(IRokServices* pServices) { m_pServices = pServices ? pServices : &IRokServices::Null(); }

bool CRok::IsScratchCopy() const { return m_pDocument && m_pDocument->IsScratchCopy(); }

void CRok::SetModified(bool bModified) {
    if (m_pDocument) m_pDocument->SetModifiedFlag(bModified);
}

bool CRok::IsStudentsHideEmpty() const { return m_pSettings && m_pSettings->m_bHideUnused; }

void CRok::SetStudentsHideEmpty(bool bHide) {
    // Returns early when nothing changes, so setting the same value again does not mark the
    // document as modified.
    if (!m_pSettings || m_pSettings->m_bHideUnused == bHide) return;
    m_pSettings->m_bHideUnused = bHide;
    SetModified();
}

int CRok::GetObdobieCount(int nKind) const {
    switch (nKind) {
    case ObdobieTerms: return m_nTermCount;
    case ObdobieWeeks: return m_nTyzdenCount;
    case ObdobieDays: return m_nDenCount;
    // Any other kind answers 32 here, while GetObdobieList answers null for it, so a positive
    // count does not prove that a list exists.
    default: return 32;
    }
}

// --- settings -------------------------------------------------------------------------

void CRok::ResetSettings() {
    m_nNameFormat = 2;
    m_bNameFormatChosen = false;
    m_bShortNamesRepeatNames = false;
    m_bUseNumbers = false;
    m_bOwnBellTimes = false;
    m_bUvazokShowsPlaced = false;
    m_bOwnSubjectText = false;
    m_bStudentCount = false;
    m_bLessonMinutes = false;
    m_bWideTeacherList = false;
    m_bExactNames = false;
    m_bNonPlacedColumn = false;
    m_nSpecialMode = 0;
    m_nYearNumber = 0;
    m_nMode = 1;
    // Empty texts make GetDefaultDenName fall back to the translated names. Day entries that
    // already exist keep their names, since just SetDayNameText copies a text into its entry.
    m_strDayNames.fill(std::string());
    m_nBuildingTransfer = 0;
    m_bOneBuildingPerDay = false;
    m_nDenLabelMode = 0;
    // The ten values are matched by position, so their order must stay as it is.
    m_nOptionWord = {0, 0, 1, 0, 1, 0, 6, 0, 20, 1};
    m_nHebrewOptionA = 0;
    m_bHebrewOptionB = false;
    m_bHebrewOptionC = false;
    m_nHebrewOptionD = 0;
    m_nHebrewDayOption = 0;
    m_nSeminarPercentA = 30;
    m_nSeminarPercentB = 10;
    m_nSeminarPercentC = -1;
    m_nDefaultDenId = -1;
    m_nTimetableType = 0;
    m_bPreviewRows = false;
    m_nPreviewRowCount = 1;
    m_bPreviewRowsOption = false;
    ResetGeneratorSettings();
}

// Kept apart from ResetSettings, which calls it last, so that the generator options can go back to
// their defaults without touching the rest. The numbers 6 and 20 are set although the flags beside
// them start off, so a flag switched on later finds a value.
void CRok::ResetGeneratorSettings() {
    m_nGenerLevel = 1;
    m_nRelaxMode = 0;
    m_bDraftMode = false;
    m_nGenerMode = 0;
    m_bStrictAllowed = true;
    m_bNahodneGener = true;
    m_bUcitelZaSebou = false;
    m_nUcitelZaSebou = 6;
    m_bUcitelDiery = false;
    m_nUcitelDiery = 20;
    m_bAllowZeroPeriod = false;
    m_bSpreadEvenly = false;
    m_nKapacitaTolerancia = -1;
    m_bAlternativeGapRule = false;
}

bool CRok::TestModeFeature(int nFeature) const {
    int nAllowed = 0;
    if (m_nSpecialMode == 1) nAllowed = 1 | 2 | 4;
    else if (m_nSpecialMode == 2) nAllowed = 1 | 4;
    // All requested bits must be allowed: in mode 2 the mask is 5, so feature 3 gives 3 & 5 = 1
    // and fails. Zero is refused explicitly because it would pass the mask test. In modes other
    // than 1 and 2 no feature is allowed.
    return nFeature != 0 && (nFeature & nAllowed) == nFeature;
}

bool CRok::UsesNumbers(int nTableType) const {
    if (nTableType != RokTableSubjects && nTableType != RokTableClasses && nTableType != RokTableTeachers)
        return false;
    if (m_bUseNumbers) return true;
    // With the option off, a single record that has a number text is enough. The scan stops at the
    // first one, but walks the whole list when there is none.
    if (const CFastObList* pList = GetListByType(nTableType)) {
        for (CObject* p : *pList) {
            const auto* pRecord = DynamicDowncast<CRokObject>(p);
            if (pRecord && !pRecord->GetNumberText().empty()) return true;
        }
    }
    return false;
}

// The text lives in the school's custom fields. Getter and setter must use the same key, or a
// saved text is not found again.
std::string CRok::GetSchoolYearText() const { return m_CustomFields.GetValue("#1167"); }

void CRok::SetSchoolYearText(const std::string& text) { m_CustomFields.SetValue("#1167", text); }

// --- calendar finders -------------------------------------------------------------------

const CFastObList* CRok::GetObdobieList(int nKind) const {
    switch (nKind) {
    case ObdobieTerms: return &m_lstTermy;
    case ObdobieWeeks: return &m_lstTyzdne;
    case ObdobieDays: return &m_lstDni;
    default: return nullptr;
    }
}

namespace {
template <class T>
T* FindAllEntry(const CRokList<T>& list) {
    for (T* p : list)
        if (p->m_nTyp == ObdobieAll) return p;
    return nullptr;
}

// Matches the stored m_nIndex, not the place in the list, so the order of entries does not matter.
template <class T>
T* FindSingleEntry(const CRokList<T>& list, int nIndex) {
    for (T* p : list)
        if (p->m_nTyp == ObdobieSingle && p->m_nIndex == nIndex) return p;
    return nullptr;
}

template <class T>
T* FindEntryByMask(const CRokList<T>& list, int nMask) {
    for (T* p : list) {
        // These two types offer a choice between masks, so one mask does not identify them. The
        // test for no masks has to come before GetFirstMask. Entries of the remaining types can
        // match, and the first in list order wins.
        if (p->m_nTyp == ObdobieAnyOne || p->m_nTyp == ObdobieOneOfSets || p->m_masks.empty()) continue;
        if (p->GetFirstMask() == nMask) return p;
    }
    return nullptr;
}

template <class T>
int GetSingleIndexByMask(const CRokList<T>& list, int nMask) {
    for (T* p : list)
        if (p->m_nTyp == ObdobieSingle && !p->m_masks.empty() && p->GetFirstMask() == nMask) return p->m_nIndex;
    // 0 is also the index of the first single entry, so a caller cannot tell "not found" from
    // "first" by the result.
    return 0;
}
}  // namespace

CObdobie* CRok::GetCurrentObdobie(int nKind) const {
    if (nKind < 0 || nKind >= static_cast<int>(m_currentObdobie.size())) return nullptr;
    CObdobie* pEntry = m_currentObdobie[static_cast<std::size_t>(nKind)];
    const CFastObList* pList = GetObdobieList(nKind);
    if (!pEntry || !pList) return nullptr;
    // The remembered entry may have been removed from the list since it was set. Its address is
    // compared without being dereferenced, so a stale pointer yields null instead of being used.
    for (int i = 0; i < pList->GetCount(); ++i)
        if (pList->GetAt(i) == pEntry) return pEntry;
    return nullptr;
}

void CRok::SetCurrentObdobie(int nKind, CObdobie* pEntry) {
    if (nKind < 0 || nKind >= static_cast<int>(m_currentObdobie.size())) return;
    // Stored without checking that the entry is in the list, as GetCurrentObdobie does that on
    // each read. Null clears the choice.
    m_currentObdobie[static_cast<std::size_t>(nKind)] = pEntry;
}

std::pair<int, int> CRok::GetCurrentIndexRange(int nKind) const {
    // A count of 0 is raised to 1, so the range is never empty. Both ends are inclusive: with 5
    // days, a chosen single day of index 2 gives {2, 2}, and no choice or a combined entry gives
    // {0, 4}.
    const int nCount = std::max(1, nKind == ObdobieTerms   ? GetTermCount()
                                   : nKind == ObdobieWeeks ? GetTyzdenCount()
                                                           : GetDenCount());
    const CObdobie* pEntry = GetCurrentObdobie(nKind);
    if (pEntry && pEntry->m_nTyp == ObdobieSingle && pEntry->m_nIndex >= 0 && pEntry->m_nIndex < nCount)
        return {pEntry->m_nIndex, pEntry->m_nIndex};
    return {0, nCount - 1};
}

CTerm* CRok::FindAllTermEntry() const { return FindAllEntry(m_lstTermy); }
CTyzden* CRok::FindAllTyzdenEntry() const { return FindAllEntry(m_lstTyzdne); }
CDen* CRok::FindAllDenEntry() const { return FindAllEntry(m_lstDni); }
CTerm* CRok::FindTermByIndex(int nIndex) const { return FindSingleEntry(m_lstTermy, nIndex); }
CTyzden* CRok::FindTyzdenByIndex(int nIndex) const { return FindSingleEntry(m_lstTyzdne, nIndex); }
CDen* CRok::FindDenByIndex(int nIndex) const { return FindSingleEntry(m_lstDni, nIndex); }
CTerm* CRok::FindTermByMask(int nMask) const { return FindEntryByMask(m_lstTermy, nMask); }
CTyzden* CRok::FindTyzdenByMask(int nMask) const { return FindEntryByMask(m_lstTyzdne, nMask); }
CDen* CRok::FindDenByMask(int nMask) const { return FindEntryByMask(m_lstDni, nMask); }
int CRok::GetTermIndexByMask(int nMask) const { return GetSingleIndexByMask(m_lstTermy, nMask); }
int CRok::GetTyzdenIndexByMask(int nMask) const { return GetSingleIndexByMask(m_lstTyzdne, nMask); }
int CRok::GetDenIndexByMask(int nMask) const { return GetSingleIndexByMask(m_lstDni, nMask); }

std::string CRok::GetDenLabel(int nIndex) const {
    if (nIndex < 0 || nIndex > 9) return {};
    const CDen* pDen = FindDenByIndex(nIndex);
    if (!pDen) return {};
    if (m_nDenLabelMode == 1) return pDen->GetName();
    return pDen->GetShortOrName();
}

std::string CRok::GetDenNameByIndex(int nIndex, bool bShort) const {
    const CDen* pDen = FindDenByIndex(nIndex);
    if (!pDen) return {};
    // There is no fallback between the two names, unlike in GetDenLabel, so the answer can be
    // empty even for an existing day.
    return bShort ? pDen->GetShortName() : pDen->GetName();
}

std::string CRok::GetDefaultDenName(int nIndex, bool bShort) const {
    // The user's language names the days (the built-in table of a headless run knows no text
    // and answers the id itself: the English name stands then).
    static constexpr const char* kNames[kMaxDays] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday",
                                                     "Saturday", "Sunday", "Day 8", "Day 9", "Day 10"};
    static constexpr const char* kShort[kMaxDays] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su", "D8", "D9", "D10"};
    static constexpr const char* kNameIds[7] = {"#1656", "#1657", "#1658", "#1659", "#1660", "#1661", "#1662"};
    static constexpr const char* kShortIds[7] = {"#6660", "#6661", "#6662", "#6663", "#6664", "#6665", "#6666"};
    // An index out of range answers its number counted from 1, so 12 gives "13". This also guards
    // the array accesses below.
    if (nIndex < 0 || nIndex >= kMaxDays) return std::to_string(nIndex + 1);
    const std::string& text = m_strDayNames[static_cast<std::size_t>(nIndex)];
    if (!text.empty()) {
        // The stored text is "name;short name". "Montag;Mo" gives both parts, while "Montag" or
        // ";Mo" has just one, which then serves for both questions.
        const std::size_t semi = text.find(';');
        std::string name = text.substr(0, semi);
        std::string shortName = semi == std::string::npos ? std::string() : text.substr(semi + 1);
        if (!bShort) return name.empty() ? shortName : name;
        return shortName.empty() ? name : shortName;
    }
    const std::string english = bShort ? kShort[nIndex] : kNames[nIndex];
    // The id tables hold 7 entries, so days 8 to 10 use a numbered pattern instead: index 7 fills
    // the text of id 6667 or 6668 with "8".
    const std::string translated = nIndex < 7 ? TranslateText(bShort ? kShortIds[nIndex] : kNameIds[nIndex])
                                              : FormatTranslatedId(bShort ? 6668 : 6667, std::to_string(nIndex + 1));
    return translated.empty() || translated[0] == '#' ? english : translated;
}

void CRok::SetDayNameText(int nIndex, const std::string& text) {
    if (nIndex < 0 || nIndex >= kMaxDays) return;
    // The text must be stored before GetDefaultDenName is called, because that method reads it
    // back and splits it. An empty text thus gives the day its default names again. Without an
    // entry for the index, just the text is kept.
    m_strDayNames[static_cast<std::size_t>(nIndex)] = text;
    if (CDen* pDen = FindDenByIndex(nIndex)) {
        pDen->m_strName = GetDefaultDenName(nIndex, false);
        pDen->m_strShortName = GetDefaultDenName(nIndex, true);
    }
}

// --- periods ---------------------------------------------------------------------------

CPeriod* CRok::FindPeriod(int nNumber, bool bBreak) const {
    // Number and break flag together form the key, since period 3 and break 3 can both exist.
    // Placeholders are passed over, so the number of a switched-off zero period finds nothing.
    for (CPeriod* p : m_lstPeriody)
        if (p->m_nNumber == nNumber && p->m_bBreak == bBreak && !p->m_bPlaceholder) return p;
    return nullptr;
}

std::string CRok::GetPeriodOrBreakName(int nIndex, bool bBreak, bool bLong) const {
    if (const CPeriod* p = FindPeriod(nIndex, bBreak)) {
        // The wanted form comes first and the other one stands in when it is empty, so a period
        // with just one name is still labelled by it.
        const std::string& first = bLong ? p->GetName() : p->GetShortName();
        if (!first.empty()) return first;
        const std::string& second = bLong ? p->GetShortName() : p->GetName();
        if (!second.empty()) return second;
    }
    if (!bBreak) return std::to_string(nIndex);
    // A break without a name is called after the period before it: break 3 becomes "2/3" if period
    // 2 has no name either. The inner call asks for a period, so the recursion ends after one
    // step.
    return GetPeriodOrBreakName(nIndex - 1, false, bLong) + "/" + std::to_string(nIndex);
}

// --- lists by kind ----------------------------------------------------------------------

CFastObList* CRok::GetListByType(int nTableType) {
    // Answers the address of a member list, so the caller must not delete it. Terms, weeks and
    // days are not served here but by GetObdobieList.
    switch (nTableType) {
    case RokTableSubjects: return &m_lstPredmety;
    case RokTableClasses: return &m_lstTriedy;
    case RokTableClassrooms: return &m_lstUcebne;
    case RokTableTeachers: return &m_lstUcitelia;
    case RokTableGroups: return &m_lstSkupiny;
    case RokTablePeriods: return &m_lstPeriody;
    case RokTableStudents: return &m_lstZiaci;
    case RokTableLessons: return &m_lstHodiny;
    case RokTableCards: return &m_lstKarty;
    case RokTableCardRelationships: return &m_lstVztahy;
    case RokTableCardRelationshipsAdv: return &m_lstVztahyAdv;
    case RokTableCourseGroups: return &m_lstCourseGroups;
    case RokTableStudentSubjects: return &m_lstZiakPredmety;
    // Later records answer here: 9 custom objects.
    default: return nullptr;
    }
}

const CFastObList* CRok::GetListByType(int nTableType) const {
    // Casting const away lets both versions share one switch. That holds as long as the other
    // version just takes addresses and changes nothing.
    return const_cast<CRok*>(this)->GetListByType(nTableType);
}

// --- rooms -------------------------------------------------------------------------------


IRokServices& IRokServices::Null() {
    // Created on the first call and kept until the program ends, so a CRok can hold its address
    // without owning it.
    static IRokServices s_null;
    return s_null;
}
