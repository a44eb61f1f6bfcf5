// The school year's archive form. The year is stored as a sequence of steps in
// the fixed order below; each list is a count followed by its records. Records
// refer to lists read before them by id, so the order matters. Steps without a
// function belong to records of later subsystems: they plug in at their place
// with a member function of their own. Loading skips the steps that a file's
// format version does not carry. After loading, the post-load steps resolve
// what could only be resolved once all lists were in.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/CObdobie.h"
#include "model/CRok.h"
#include "model/CSettings.h"
#include "platform/CArchive.h"

struct CRok::ArchiveStep {
    const char* pszWhat;
    void (CRok::*pfn)(CArchive& ar);  ///< null: nothing is stored at this place yet
    int nFromVersion;                 ///< files older than this do not carry the step
    int nBeforeVersion;               ///< 0, or: files of this version and later do not carry it
};

const CRok::ArchiveStep CRok::s_archiveSteps[] = {
    {"counts and settings, school custom fields", &CRok::SerializeSettings, 0, 0},
    {"subject types", &CRok::SerializeTypyPredmetov, 0, 0},
    {"days", &CRok::SerializeDni, 0, 0},
    {"terms", &CRok::SerializeTermy, 0, 0},
    {"weeks", &CRok::SerializeTyzdne, 0, 0},
    {"periods and breaks", &CRok::SerializePeriody, 0, 0},
    {"grades (fixed ids: files without them keep the defaults)", &CRok::SerializeGrades, 249, 0},
    {"subjects", &CRok::SerializePredmety, 0, 0},
    {"teachers", &CRok::SerializeUcitelia, 0, 0},
    {"groups", &CRok::SerializeSkupiny, 0, 0},
    {"classes (CTrieda::AttachToRok before each, CTrieda::RemoveEmptyDelenia after all)", &CRok::SerializeTriedy, 0, 0},
    {"buildings", &CRok::SerializeBudovy, 57, 0},
    {"rooms", &CRok::SerializeUcebne, 0, 0},
    {"lessons with their cards", &CRok::SerializeHodiny, 0, 0},
    {"supervision duties (numbered by position)", &CRok::SerializeDozory, 0, 0},
    {"supervision-duty criteria", &CRok::SerializeDozoryKriteria, 115, 0},
    {"students and course requests", &CRok::SerializeZiaci, 0, 0},
    {"course groups, seminars", &CRok::SerializeCourseGroups, 0, 0},
    {"card relationships, basic and advanced", &CRok::SerializeVztahy, 0, 0},
    {"view definitions, seminar views, the current view's position (files of 803 only)", &CRok::SerializePohlady, 803,
     0},
    {"this program's own parts: views, the draft relaxation table", &CRok::SerializeOwnParts, 802, 0},
    {nullptr, nullptr, 0, 0},
};

const CRok::ArchiveStep CRok::s_postLoadSteps[] = {
    {"calendar lists in line with the counts, bell list complete", &CRok::RepairCalendarAfterLoad, 0, 0},
    {"classes' classroom ids", &CRok::ResolveTriedaIds, 111, 0},
    {"rooms' nearby room ids", &CRok::ResolveUcebnaIds, 112, 0},
    {"teachers' pending class ids and room placeholders", &CRok::ResolveUcitelIds, 0, 0},
    {"subjects' room ids (legacy ids before format 269)", &CRok::ResolvePredmetIds, 0, 0},
    {"lessons' and cards' pending ids, rooms' card lists", &CRok::ResolveHodinaIds, 0, 0},
    {"students' pending ids", &CRok::ResolveZiakIds, 0, 0},
    {"course groups' and seminars' pending ids, seminar lessons", &CRok::ResolveCourseGroupIds, 0, 0},
    {"relationships' pending ids and descriptions", &CRok::ResolveVztahIds, 0, 0},
    {"drop buildings whose name and short name are empty", &CRok::DropEmptyBudovy, 57, 0},
    {"built-in and seminar views complete, a current view", &CRok::EnsurePohladyAfterLoad, 0, 0},
    {nullptr, nullptr, 0, 0},
};

namespace {
bool StepApplies(int nFromVersion, int nBeforeVersion, int nVersion) {
    return nVersion >= nFromVersion && (nBeforeVersion == 0 || nVersion < nBeforeVersion);
}
}  // namespace

void CRok::Serialize(CArchive& ar) {
    const int nVersion = ar.IsStoring() ? kCurrentFileVersion : GetFileVersion();
    for (const ArchiveStep* p = s_archiveSteps; p->pszWhat; ++p)
        if (p->pfn && StepApplies(p->nFromVersion, p->nBeforeVersion, nVersion)) (this->*p->pfn)(ar);
    if (ar.IsStoring()) return;
    for (const ArchiveStep* p = s_postLoadSteps; p->pszWhat; ++p)
        if (p->pfn && StepApplies(p->nFromVersion, p->nBeforeVersion, nVersion)) (this->*p->pfn)(ar);
}

// --- steps --------------------------------------------------------------------------------

void CRok::SerializeSettings(CArchive& ar) {
    int nTerms = m_nTermCount, nWeeks = m_nTyzdenCount, nDays = m_nDenCount, nPeriods = m_nPeriodCount;
    ar.ExchangeInt(nTerms);
    ar.ExchangeInt(nWeeks);
    ar.ExchangeInt(nDays);
    ar.ExchangeInt(nPeriods);
    ar.ExchangeInt(m_nZeroPeriodOff);
    if (ar.IsLoading()) {
        m_nZeroPeriodOff = m_nZeroPeriodOff != 0 ? 1 : 0;
        if (nTerms < 1 || nTerms > kMaxTerms || nWeeks < 1 || nWeeks > kMaxWeeks || nDays < 1 || nDays > kMaxDays ||
            nPeriods <= GetFirstPeriod() || nPeriods > kMaxPeriods)
            CArchive::ThrowBadFormat("Bad calendar counts of the school year");
        m_nTermCount = nTerms;
        m_nTyzdenCount = nWeeks;
        m_nDenCount = nDays;
        m_nPeriodCount = nPeriods;
    }

    ar.ExchangeInt(m_nNameFormat);
    ar.ExchangeByteFlag(m_bNameFormatChosen);
    ar.ExchangeByteFlag(m_bShortNamesRepeatNames);
    ar.ExchangeByteFlag(m_bUseNumbers);
    ar.ExchangeByteFlag(m_bOwnBellTimes);
    ar.ExchangeByteFlag(m_bUvazokShowsPlaced);
    ar.ExchangeByteFlag(m_bOwnSubjectText);
    ar.ExchangeByteFlag(m_bStudentCount);
    ar.ExchangeByteFlag(m_bLessonMinutes);
    ar.ExchangeByteFlag(m_bWideTeacherList);
    ar.ExchangeByteFlag(m_bExactNames);
    ar.ExchangeByteFlag(m_bNonPlacedColumn);
    ar.ExchangeInt(m_nSpecialMode);
    ar.ExchangeInt(m_nYearNumber);
    ar.ExchangeInt(m_nMode);
    for (std::string& s : m_strDayNames) ar.Exchange(s);
    ar.ExchangeInt(m_nBuildingTransfer);
    ar.ExchangeByteFlag(m_bOneBuildingPerDay);
    ar.ExchangeInt(m_nDenLabelMode);
    // Option words 1..10 travel in the document header, not here.
    ar.ExchangeInt(m_nHebrewOptionA);
    ar.ExchangeByteFlag(m_bHebrewOptionB);
    ar.ExchangeByteFlag(m_bHebrewOptionC);
    ar.ExchangeInt(m_nHebrewOptionD);
    ar.ExchangeInt(m_nHebrewDayOption);

    ar.ExchangeInt(m_nGenerLevel);
    ar.ExchangeInt(m_nRelaxMode);
    ar.ExchangeByteFlag(m_bDraftMode);
    ar.ExchangeInt(m_nGenerMode);
    ar.ExchangeByteFlag(m_bStrictAllowed);
    ar.ExchangeByteFlag(m_bNahodneGener);
    ar.ExchangeByteFlag(m_bUcitelZaSebou);
    ar.ExchangeInt(m_nUcitelZaSebou);
    ar.ExchangeByteFlag(m_bUcitelDiery);
    ar.ExchangeInt(m_nUcitelDiery);
    ar.ExchangeByteFlag(m_bAllowZeroPeriod);
    ar.ExchangeByteFlag(m_bSpreadEvenly);
    ar.ExchangeInt(m_nSeminarPercentA);
    ar.ExchangeInt(m_nSeminarPercentB);
    ar.ExchangeInt(m_nSeminarPercentC);

    m_CustomFields.Serialize(ar);

    if (ar.IsLoading()) {
        // Out-of-range settings are brought back into range rather than refused.
        if (m_nNameFormat < 0 || m_nNameFormat > 7) m_nNameFormat = 2;
        if (m_nBuildingTransfer < 0 || m_nBuildingTransfer > 9) m_nBuildingTransfer = 0;
    }
}

void CRok::SerializeDni(CArchive& ar) { m_lstDni.Serialize(ar, this); }
void CRok::SerializeTermy(CArchive& ar) { m_lstTermy.Serialize(ar, this); }
void CRok::SerializeTyzdne(CArchive& ar) { m_lstTyzdne.Serialize(ar, this); }
void CRok::SerializePeriody(CArchive& ar) { m_lstPeriody.Serialize(ar, this); }

void CRok::RepairCalendarAfterLoad(CArchive&) {
    RebuildCalendar(m_nTermCount, m_nTyzdenCount, m_nDenCount, false);
    CreateMissingPeriods();
}

// --- this program's own parts -------------------------------------------------------------
//
// The year ends with the parts this program adds to the format, so that the version at the
// head stays one that other readers take. Form: the four bytes "PUXY", int part count, then
// per part: int tag, int byte length, that many bytes. A reader skips a part whose tag it
// does not know. Files without the parts (written before them, or by another program) carry
// none: the next item of the document header follows at once, and the four bytes tell them
// apart (an option word never holds "PUXY").

namespace {
constexpr std::uint8_t kRokOwnPartsMark[4] = {'P', 'U', 'X', 'Y'};
constexpr int kRokPartViews = 1;       ///< the view lists and the current view (SerializePohlady)
constexpr int kRokPartZlavaTable = 2;  ///< the draft relaxation table (SerializeZlavaTable)
constexpr int kRokPartSettings = 3;    ///< the settings pages' default day and timetable type
constexpr int kRokPartCalendarChoice = 4;  ///< the term, week and day the grid shows (SerializeCalendarChoice)

bool RokOwnPartsFollow(const CArchive& ar) {
    return std::memcmp(ar.GetBuffer().data() + ar.GetPosition(), kRokOwnPartsMark, sizeof kRokOwnPartsMark) == 0;
}

/// A part's own archive: the same document and code page as the file's.
void RokPrepareOwnPartArchive(CArchive& part, const CArchive& ar) {
    part.m_pDocument = ar.m_pDocument;
    part.SetCodePage(ar.GetCodePage());
}
}  // namespace

void CRok::SerializeOwnParts(CArchive& ar) {
    struct Part {
        int nTag;
        void (CRok::*pfn)(CArchive&);
    };
    static const Part parts[] = {{kRokPartViews, &CRok::SerializePohlady},
                                 {kRokPartZlavaTable, &CRok::SerializeZlavaTable},
                                 {kRokPartSettings, &CRok::SerializeSettingsPart},
                                 {kRokPartCalendarChoice, &CRok::SerializeCalendarChoice}};
    if (ar.IsStoring()) {
        // The settings part is written only when it holds more than a new year's values, so a
        // file that never had it saves as it loaded.
        const bool bSettingsPart = m_nDefaultDenId != -1 || m_nTimetableType != 0 || m_bPreviewRows ||
                                   m_nPreviewRowCount != 1 || m_bPreviewRowsOption;
        // The calendar choice likewise, only while the grid shows less than the whole week.
        bool bChoicePart = false;
        for (int nKind : {ObdobieTerms, ObdobieWeeks, ObdobieDays})
            if (const CObdobie* pEntry = GetCurrentObdobie(nKind); pEntry && pEntry->m_nTyp != ObdobieAll)
                bChoicePart = true;
        const auto written = [&](int nTag) {
            return (nTag != kRokPartSettings || bSettingsPart) && (nTag != kRokPartCalendarChoice || bChoicePart);
        };
        ar.Write(kRokOwnPartsMark, sizeof kRokOwnPartsMark);
        ar << static_cast<std::int32_t>(
            std::count_if(std::begin(parts), std::end(parts), [&](const Part& part) { return written(part.nTag); }));
        for (const Part& part : parts) {
            if (!written(part.nTag)) continue;
            CArchive bytes;
            RokPrepareOwnPartArchive(bytes, ar);
            (this->*part.pfn)(bytes);
            ar << static_cast<std::int32_t>(part.nTag) << static_cast<std::int32_t>(bytes.GetBuffer().size());
            ar.Write(bytes.GetBuffer().data(), bytes.GetBuffer().size());
        }
        return;
    }
    // Something always follows the year (the document's header items): an archive that ends
    // here, or within four bytes, was cut short.
    if (ar.GetRemaining() < sizeof kRokOwnPartsMark) CArchive::ThrowBadFormat("The school year ends early");
    if (!RokOwnPartsFollow(ar)) return;
    std::uint8_t mark[sizeof kRokOwnPartsMark];
    ar.Read(mark, sizeof mark);
    const int nParts = ar.ReadCount("school year", "own parts", 8);
    for (int i = 0; i < nParts; ++i) {
        const int nTag = ar.ReadInt();
        const int nBytes = ar.ReadCount("school year", "bytes of an own part", 1);
        std::vector<std::uint8_t> data(static_cast<std::size_t>(nBytes));
        ar.Read(data.data(), data.size());
        const Part* pPart = nullptr;
        for (const Part& part : parts)
            if (part.nTag == nTag) pPart = &part;
        if (!pPart) continue;  // a part of a later program
        CArchive bytes(std::move(data));
        RokPrepareOwnPartArchive(bytes, ar);
        (this->*pPart->pfn)(bytes);
        if (bytes.GetRemaining() != 0)
            CArchive::ThrowBadFormat("An own part of the school year is longer than its content");
    }
}

void CRok::SerializeSettingsPart(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(m_nDefaultDenId) << static_cast<std::int32_t>(m_nTimetableType)
           << static_cast<std::int32_t>(m_bPreviewRows ? 1 : 0) << static_cast<std::int32_t>(m_nPreviewRowCount)
           << static_cast<std::int32_t>(m_bPreviewRowsOption ? 1 : 0);
        return;
    }
    m_nDefaultDenId = ar.ReadInt();
    const int nType = ar.ReadInt();
    m_nTimetableType = nType >= 0 && nType <= 2 ? nType : 0;
    m_bPreviewRows = ar.ReadInt() != 0;
    const int nRows = ar.ReadInt();
    m_nPreviewRowCount = nRows >= 1 && nRows <= 13 ? nRows : 1;
    m_bPreviewRowsOption = ar.ReadInt() != 0;
}

void CRok::SerializeCalendarChoice(CArchive& ar) {
    // The current term, week and day entries by their place in their lists, -1 none (all).
    for (int nKind : {ObdobieTerms, ObdobieWeeks, ObdobieDays}) {
        const CFastObList* pList = GetObdobieList(nKind);
        if (ar.IsStoring()) {
            const CObdobie* pEntry = GetCurrentObdobie(nKind);
            int nPlace = -1;
            for (int i = 0; pEntry && pList && i < pList->GetCount(); ++i)
                if (pList->GetAt(i) == pEntry) nPlace = i;
            ar << static_cast<std::int32_t>(nPlace);
            continue;
        }
        const int nPlace = ar.ReadInt();
        SetCurrentObdobie(nKind, pList && nPlace >= 0 && nPlace < pList->GetCount()
                                     ? DynamicDowncast<CObdobie>(pList->GetAt(nPlace))
                                     : nullptr);
    }
}

CDen* CRok::GetDefaultDen() const {
    if (m_nDefaultDenId >= 0)
        if (CDen* p = m_lstDni.FindById(m_nDefaultDenId)) return p;
    for (CDen* p : m_lstDni)
        if (p->m_nTyp == ObdobieAnyOne) return p;
    return FindAllDenEntry();
}

void CRok::SetTimetableType(int nType) {
    m_nTimetableType = nType >= 0 && nType <= 2 ? nType : 0;
    if (m_nTimetableType != 0 && m_pSettings) m_pSettings->m_nChoiceC = 1;
}
