/*
 * Holds one school year of substitution planning and moves it to and from archives. Days are
 * indexes into one shared calendar, which BuildYearCalendar must fill before timetable versions,
 * records or print ranges can refer to them. Applying a timetable version adds its names to the
 * document's lists, maps calendar days to timetable days and rebuilds the records of the days it
 * covers. Loading reads the fields in a fixed order governed by the archive's version number, then
 * rebuilds what is derived from them.
 */
#include "substitutions/CSuplDoc.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "core/UniqueId.h"
#include "document/CPuxDoc.h"
#include "model/CRok.h"
#include "platform/CArchive.h"
#include "platform/FileUtil.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"

namespace {

/// Weekday of a date, 0 Monday .. 6 Sunday.
int SuplWeekdayOf(int nYear, int nMonth, int nDay) {
    using namespace std::chrono;
    const sys_days d{year{nYear} / month{static_cast<unsigned>(nMonth)} / day{static_cast<unsigned>(nDay)}};
    // c_encoding counts from 0 for Sunday. Adding 6 modulo 7 moves Monday from 1 to 0 and Sunday
    // from 0 to 6.
    return static_cast<int>((weekday{d}.c_encoding() + 6) % 7);
}

/// Today's local date.
void SuplToday(int& nYear, int& nMonth, int& nDay) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // The tm structure counts years from 1900 and months from 0.
    nYear = tm.tm_year + 1900;
    nMonth = tm.tm_mon + 1;
    nDay = tm.tm_mday;
}

// Stores or loads a list as a count followed by its items. Loading replaces the list, so plain
// pointers to its former items become invalid.
template <class T>
void SuplDocExchangeList(CArchive& ar, std::vector<std::unique_ptr<T>>& list, int nVersion, const char* pszWhat) {
    if (ar.IsStoring()) {
        ar.WriteInt(static_cast<int>(list.size()));
        for (const auto& p : list) p->Serialize(ar, nVersion);
        return;
    }
    list.clear();
    const int n = ar.ReadCount("the substitution data", pszWhat, 4);
    for (int i = 0; i < n; ++i) {
        auto p = std::make_unique<T>();
        p->Serialize(ar, nVersion);
        list.push_back(std::move(p));
    }
}

}  // namespace

// The texts from 1656 to 1662 are the day names in calendar order, Monday first.
std::string CDenInfo::GetDayName() const { return TranslateId(1656 + m_nWeekday); }

// Maps a slider-like setting to a weight in ever steeper steps that join without a jump: 50 gives
// 50, 75 gives 300, 122 gives 5000 and 167 gives 50000. Values below 50, negative ones included,
// are returned unchanged.
int CriterionWeightFromSetting(int a) {
    if (a < 50) return a;
    if (a < 75) return 10 * a - 450;
    if (a < 122) return 100 * a - 7200;
    if (a < 167) return 1000 * a - 117000;
    return 50000;
}

CSuplDoc::CSuplDoc() {
    m_strPrintHeading = TranslateId(2088);
    m_strPrintLabel = TranslateId(2044);
    m_strPrintText = TranslateId(3194);
    // A new document gets its own id; loading an archive of version 133 or later replaces it with
    // the stored one.
    m_nDocumentId = MakeUniqueId64();
    ApplyCriteriaWeights();
    NormalizeSuplPrintReports(m_printReports);
    m_printColumns.SetDefaultColumns();
}

// The print columns are derived from the types and reasons, so this must run after either list
// changes.
void CSuplDoc::RebuildPrintColumnTables() {
    m_printColumns.BuildSubstitutionTypeColumns(m_types);
    m_printColumns.BuildAbsenceReasonColumns(m_reasons);
}

CTlacZostavaSupl* CSuplDoc::FindPrintReport(int nKind) const {
    for (const auto& p : m_printReports)
        if (p->m_nKind == nKind) return p.get();
    return nullptr;
}

// The remembered pointer is only compared, not followed, so one that no longer belongs to the list
// simply leads to the first report.
CTlacZostavaSupl* CSuplDoc::GetCurrentPrintReport() const {
    for (const auto& p : m_printReports)
        if (p.get() == m_pCurrentPrintReport) return p.get();
    return m_printReports.empty() ? nullptr : m_printReports.front().get();
}

void CSuplDoc::SetPrintReport(CTlacZostavaSupl* pReport) {
    if (!pReport) return;
    // The report must become current before the interval is set, because SetPrintInterval works on
    // the current report.
    m_pCurrentPrintReport = pReport;
    m_nPrintKind = pReport->m_nKind;
    SetPrintInterval(pReport->GetIntervalKind());
}

void CSuplDoc::SetPrintInterval(int nIntervalKind) {
    CTlacZostavaSupl* pReport = GetCurrentPrintReport();
    if (!pReport || m_nDayCount <= 0) return;
    pReport->m_nIntervalKind = nIntervalKind;
    int nFirst = m_nCurrentDay, nLast = m_nCurrentDay;
    // The local results are dropped. The call is made because GetDayRange also stores the range in
    // m_nPrintFirstDay and m_nPrintLastDay.
    GetDayRange(nIntervalKind, nFirst, nLast);
}

std::string CSuplDoc::GetPrintIntervalName(int nIntervalKind) {
    switch (nIntervalKind) {
    case 0: return TranslateText("#3831");
    case 4: return TranslateText("#3834");  // the week
    case 7: return TranslateText("#3832");
    case 11: return TranslateText("#3833");
    case 12: return TranslateText("#3835");  // the range the user picks
    default: return {};
    }
}

CSuplDoc::~CSuplDoc() = default;

// --- lookups --------------------------------------------------------------------------------

CSuplUcitel* CSuplDoc::FindTeacher(const std::string& name) const {
    // A teacher is also found by the alternative name. An empty one is skipped, so that searching
    // for an empty name does not return a teacher who has none.
    for (const auto& p : m_teachers)
        if (p->m_strName == name || (!p->m_strAltName.empty() && p->m_strAltName == name)) return p.get();
    return nullptr;
}

CObject* CSuplDoc::FindSuplUcitelByName(const std::string& /*name*/) const {
    return nullptr;  // the substitution-side teachers are no framework objects
}

CSuplTrieda* CSuplDoc::FindSuplTriedaByName(const std::string& name) const {
    for (const auto& p : m_classes)
        if (p->m_strName == name) return p.get();
    return nullptr;
}

CSuplUcebna* CSuplDoc::FindSuplUcebnaByName(const std::string& name) const {
    // An empty name and "-" both stand for no room, so they are not looked up.
    if (name.empty() || name == "-") return nullptr;
    for (const auto& p : m_rooms)
        if (p->m_strName == name) return p.get();
    return nullptr;
}

CSuplPredmet* CSuplDoc::FindSuplPredmetByName(const std::string& name) const {
    for (const auto& p : m_subjects)
        if (p->m_strName == name) return p.get();
    return nullptr;
}

CRok* CSuplDoc::GetRokForDay(int nDay) const {
    CSuplPuxvrh* p = GetVersionForDay(nDay);
    return p ? p->GetRok() : nullptr;
}

// --- archive ----------------------------------------------------------------------------------

void CSuplDoc::SerializeCriteria(CArchive& ar) {
    // The layout depends on the archive version. From 104 on a count precedes the settings; before
    // that there are nine, with one more from each of versions 13, 16 and 18. Version 16, for
    // example, holds eleven, and loading it sets the twelfth to 30.
    const int v = m_nArchiveVersion;
    if (ar.IsStoring() && v >= 104) {
        ar.WriteInt(kSuplCriteriaCount);
        for (int s : m_criteriaSettings) ar.WriteInt(s);
        return;
    }
    if (ar.IsStoring()) {
        for (int i = 0; i < 9; ++i) ar.WriteInt(m_criteriaSettings[static_cast<std::size_t>(i)]);
        if (v >= 13) ar.WriteInt(m_criteriaSettings[9]);
        if (v >= 16) ar.WriteInt(m_criteriaSettings[10]);
        if (v >= 18) ar.WriteInt(m_criteriaSettings[11]);
        return;
    }
    if (v >= 104) {
        const int n = ar.ReadCount("the substitution data", "criteria settings", 4);
        for (int i = 0; i < n; ++i) {
            const int s = ar.ReadInt();
            // Settings beyond the known count are read and dropped, so that the stream stays in
            // step with the fields that follow.
            if (i < kSuplCriteriaCount) m_criteriaSettings[static_cast<std::size_t>(i)] = s;
        }
        return;
    }
    // The older layouts hold at most twelve settings, so the defaults are set first to cover the
    // entries they lack.
    ResetCriteriaWeightSettings();
    for (int i = 0; i < 9; ++i) m_criteriaSettings[static_cast<std::size_t>(i)] = ar.ReadInt();
    m_criteriaSettings[9] = v >= 13 ? ar.ReadInt() : 0;
    m_criteriaSettings[10] = v >= 16 ? ar.ReadInt() : 500;
    m_criteriaSettings[11] = v >= 18 ? ar.ReadInt() : 30;
}

// The teachers, classes, rooms and reasons must already be loaded when this runs, or the positions
// cannot be turned back into pointers.
void CSuplDoc::SerializeAbsences(CArchive& ar) {
    // Their references are positions in the document's lists.
    const bool bStore = ar.IsStoring();
    if (bStore) {
        ar.WriteInt(static_cast<int>(m_absences.size()));
        for (std::size_t i = 0; i < m_absences.size(); ++i) {
            CChybajuci& a = *m_absences[i];
            // Ids are renumbered to the list position on storing, and loading assigns them the
            // same way.
            a.m_nId = static_cast<int>(i);
        }
    } else {
        m_absences.clear();
    }
    const int nAbsences =
        bStore ? static_cast<int>(m_absences.size()) : ar.ReadCount("the substitution data", "absences", 40);
    // Turns a pointer into its position, or -1 when it is null or not in the list. The lambda
    // below does the reverse and gives null for any position out of range, so a missing reference
    // survives a save and a load.
    auto indexOf = [](const auto& list, const auto* p) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].get() == p) return static_cast<int>(i);
        return -1;
    };
    auto at = [](const auto& list, int i) {
        return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)].get() : nullptr;
    };
    for (int i = 0; i < nAbsences; ++i) {
        if (!bStore) m_absences.push_back(std::make_unique<CChybajuci>());
        CChybajuci& a = *m_absences[static_cast<std::size_t>(i)];
        // The kind has to be exchanged before the reference, because it decides which list the
        // position belongs to.
        ar.ExchangeInt(a.m_nKind);
        ar.ExchangeInt(a.m_nId);
        ar.ExchangeInt(a.m_nFirstDay);
        ar.ExchangeInt(a.m_nLastDay);
        ar.ExchangeInt(a.m_nFirstPeriod);
        ar.ExchangeInt(a.m_nLastPeriod);
        ar.ExchangeInt(a.m_nWholeDay);
        int nWho = bStore ? (a.m_nKind == AbsentTeacher ? indexOf(m_teachers, a.m_pUcitel)
                             : a.m_nKind == AbsentClass ? indexOf(m_classes, a.m_pTrieda)
                                                        : indexOf(m_rooms, a.m_pUcebna))
                          : 0;
        int nReason = bStore ? indexOf(m_reasons, a.m_pDovod) : 0;
        ar.ExchangeInt(nWho);
        ar.Exchange(a.m_strGroup);
        ar.ExchangeInt(nReason);
        ar.Exchange(a.m_strNote);
        if (!bStore) {
            if (a.m_nKind == AbsentTeacher) a.m_pUcitel = at(m_teachers, nWho);
            if (a.m_nKind == AbsentClass) a.m_pTrieda = at(m_classes, nWho);
            if (a.m_nKind == AbsentRoom) a.m_pUcebna = at(m_rooms, nWho);
            a.m_pDovod = at(m_reasons, nReason);
            a.m_nId = i;
        }
    }
}

// Exchanges the settings alone, with no version number and no version checks. Storing and loading
// share the same statements, so the order of the fields is the format.
void CSuplDoc::SerializeSettings(CArchive& ar) {
    const bool bStore = ar.IsStoring();
    for (int* p : {&m_nTooltips, &m_nPrintDate, &m_nPrintOption, &m_nKeepCurrentDay, &m_nLandscape, &m_nLineWidth,
                   &m_nSchoolYear})
        ar.ExchangeInt(*p);
    for (int& d : m_schoolDays) ar.ExchangeInt(d);
    for (int& s : m_criteriaSettings) ar.ExchangeInt(s);
    for (int& w : m_criteriaWeights) ar.ExchangeInt(w);
    for (std::string* p : {&m_strPrintHeading, &m_strPrintLabel, &m_strPrintText}) ar.Exchange(*p);
    for (std::string& s : m_printTitles) ar.Exchange(s);
    ar.Exchange(m_nDocumentId);
    for (std::uint8_t& b : m_printFlags) ar.Exchange(b);
    SerializeSuplPrintSettings(ar, m_printGrids, m_printColumns);
    int nReports = static_cast<int>(m_printReports.size());
    ar.ExchangeInt(nReports);
    // With an equal count the existing report objects are filled in place and the current report
    // stays valid. Otherwise they are replaced, and the pointer to the current one is cleared with
    // them.
    if (!bStore && nReports != static_cast<int>(m_printReports.size())) {
        m_printReports.clear();
        m_pCurrentPrintReport = nullptr;
        for (int i = 0; i < nReports; ++i) m_printReports.push_back(std::make_unique<CTlacZostavaSupl>());
    }
    for (const auto& p : m_printReports) p->Serialize(ar, kSuplArchiveVersion, m_strPrintHeading);
}

// Stores or loads the whole document. The order of the statements is the file format: a new field
// needs its own version condition and must not move the existing ones. Fields that later steps
// rely on, such as the lists the absences refer to, come first.
void CSuplDoc::Serialize(CArchive& ar) {
    const bool bStore = ar.IsStoring();
    WriteDailyLog(bStore ? "Substitution SAVE start" : "Substitution LOAD start");
    // Storing can target an older version through m_nStoreVersion. The member is set as well as
    // the local copy, because SerializeCriteria reads it.
    if (bStore) m_nArchiveVersion = m_nStoreVersion;
    ar.ExchangeInt(m_nArchiveVersion);
    const int v = m_nArchiveVersion;
    ar.ExchangeInt(m_nDayCount);
    ar.ExchangeInt(m_nCurrentDay);
    ar.ExchangeInt(m_nDaySelection);
    ar.ExchangeInt(m_nPrintKind);
    ar.ExchangeInt(m_nStartDay);
    ar.ExchangeInt(m_nStartMonth);
    ar.ExchangeInt(m_nStartYear);
    SuplDocExchangeList(ar, m_reasons, v, "reasons of absence");
    SuplDocExchangeList(ar, m_types, v, "substitution types");
    SuplDocExchangeList(ar, m_teachers, v, "teachers");
    SuplDocExchangeList(ar, m_subjects, v, "subjects");
    SuplDocExchangeList(ar, m_classes, v, "classes");
    if (v >= 119) SuplDocExchangeList(ar, m_rooms, v, "rooms");
    m_versions.Serialize(ar, v);
    if (!bStore) m_versions.SortVersions();
    SerializeAbsences(ar);
    m_records.Serialize(ar, v);
    if (v >= 2) {
        ar.ExchangeInt(m_nTooltips);
        ar.ExchangeInt(m_nLegacy);
        // The exchanged number is not used further; the member is 1 after either direction.
        m_nLegacy = 1;
    }
    if (v >= 8) ar.ExchangeInt(m_nCurrentVersionFilter);
    if (v >= 2) {
        ar.Exchange(m_strPrintHeading);
        ar.ExchangeInt(m_nPrintDate);
        ar.ExchangeInt(m_nPrintOption);
    }
    if (v >= 3) {
        for (int& d : m_schoolDays) ar.ExchangeInt(d);
        SerializeCriteria(ar);
    }
    if (v >= 4) ar.ExchangeInt(m_nKeepCurrentDay);
    if (v >= 5) ar.Exchange(m_strPrintLabel);
    if (v >= 6)
        for (std::string& s : m_dayNotes) ar.Exchange(s);
    if (v >= 10) {
        for (CDenInfo& d : m_calendar) {
            ar.ExchangeInt(d.m_nTimetableDay);
            ar.ExchangeInt(d.m_nCycle);
            if (v >= 116) {
                ar.ExchangeInt(d.m_nWeek);
                ar.ExchangeInt(d.m_nTerm);
            }
            // Archives from before this field existed give 0, so that a value already in the
            // calendar does not survive the load. The changed flag below works the same way.
            if (v >= 141)
                ar.ExchangeInt(d.m_nHoliday);
            else
                d.m_nHoliday = 0;
            if (v >= 146)
                ar.ExchangeInt(d.m_nChanged);
            else
                d.m_nChanged = 0;
        }
    }
    if (v >= 15) {
        // A placeholder that keeps the position in the stream; the value read is ignored.
        int nSpare = 1;
        ar.ExchangeInt(nSpare);
    }
    if (v >= 19)
        ar.ExchangeInt(m_nLandscape);
    else
        m_nLandscape = 0;
    // The print settings of the planner (grids and column tables); the column looks and the
    // sort columns of the list are kept as empty lists.
    if (v >= 20) {
        SerializeSuplPrintSettings(ar, m_printGrids, m_printColumns);
        // The type and reason lists were read above, so the columns derived from them can be built
        // now.
        if (!bStore) {
            m_printColumns.BuildSubstitutionTypeColumns(m_types);
            m_printColumns.BuildAbsenceReasonColumns(m_reasons);
        }
    }
    if (v >= 21) ar.Exchange(m_strSpare);
    if (v >= 22) {
        int nLooks = 0;
        ar.ExchangeInt(nLooks);
        // Only an empty list is understood. Going on after any other count would read its items as
        // the fields that follow.
        if (!bStore && nLooks != 0) CArchive::ThrowBadFormat("Column looks of the substitution list");
    }
    if (v >= 145) {
        int nLists = 8;
        ar.ExchangeInt(nLists);
        if (!bStore && (nLists < 0 || nLists > 8)) CArchive::ThrowBadFormat("Bad count of sort lists");
        for (int i = 0; i < nLists; ++i) {
            int nColumns = 0;
            ar.ExchangeInt(nColumns);
            if (!bStore && nColumns != 0) CArchive::ThrowBadFormat("Sort columns of the substitution list");
        }
    }
    if (v >= 107) ar.Exchange(m_strPrintText);
    if (v >= 110) {
        ar.ExchangeInt(m_nLineWidth);
        // A width outside 1 to 30 falls back to 1, whether it was loaded or is about to be kept
        // after storing.
        if (m_nLineWidth < 1 || m_nLineWidth > 30) m_nLineWidth = 1;
    } else {
        m_nLineWidth = 1;
    }
    if (v >= 117)
        for (std::string& s : m_printTitles) ar.Exchange(s);
    if (v >= 120) {
        int nReports = static_cast<int>(m_printReports.size());
        if (bStore)
            ar.WriteInt(nReports);
        else
            nReports = ar.ReadCount("the substitution data", "print reports", 4);
        if (!bStore) {
            m_printReports.clear();
            // The report this pointed to has just been destroyed with the list.
            m_pCurrentPrintReport = nullptr;
        }
        for (int i = 0; i < nReports; ++i) {
            if (!bStore) m_printReports.push_back(std::make_unique<CTlacZostavaSupl>());
            m_printReports[static_cast<std::size_t>(i)]->Serialize(ar, v, m_strPrintHeading);
        }
        // Brings the loaded list into the shape the program expects. The branch for archives older
        // than version 120 starts from an empty list instead.
        if (!bStore) NormalizeSuplPrintReports(m_printReports);
    } else if (!bStore) {
        m_printReports.clear();
        m_pCurrentPrintReport = nullptr;
        NormalizeSuplPrintReports(m_printReports);
    }
    // The calendar's dates and weekdays are not stored, so they are computed here. This needs the
    // start date, the school days and m_nKeepCurrentDay, all read above, and also derives the
    // criteria weights from the loaded settings.
    if (!bStore) BuildYearCalendar();
    if (v >= 133) ar.Exchange(m_nDocumentId);
    if (v >= 137) {
        // Version 137 introduced three flags and version 139 a fourth. Any non-zero byte is
        // brought to 1.
        const int nFlags = v >= 139 ? 4 : 3;
        for (int i = 0; i < nFlags; ++i) {
            std::uint8_t b = m_printFlags[static_cast<std::size_t>(i)];
            ar.Exchange(b);
            m_printFlags[static_cast<std::size_t>(i)] = b ? 1 : 0;
        }
    }
    if (v >= 147) ar.ExchangeInt(m_nSchoolYear);
    WriteDailyLog(bStore ? "Substitution SAVE end" : "Substitution LOAD end");
}

std::vector<std::uint8_t> CSuplDoc::SaveToBytes() {
    CArchive ar;
    ar.m_pDocument = nullptr;
    Serialize(ar);
    return ar.GetBuffer();
}

// Reads straight into this document, so after a false result it may hold part of the new data, and
// error tells why.
bool CSuplDoc::LoadFromBytes(const std::vector<std::uint8_t>& data, std::string& error) {
    CArchive ar(data);
    try {
        Serialize(ar);
    } catch (const CSuplArchiveTooOld&) {
        error = "It is not possible to load these data in the new version.";
        return false;
    } catch (const CArchiveException& e) {
        error = e.what();
        return false;
    }
    if (!m_versions.CheckVersionFiles(error)) return false;
    for (const auto& pVersion : m_versions.m_versions) {
        const int d = pVersion->m_nStartDay;
        if (!IsDayValid(d)) continue;
        // A version whose first day has no timetable day or no week is mapped again from its
        // timetable. The others keep the stored mapping, which may contain shifts made by the
        // user.
        if (m_calendar[static_cast<std::size_t>(d)].m_nTimetableDay == -1 ||
            m_calendar[static_cast<std::size_t>(d)].m_nWeek == -1)
            if (CRok* pRok = pVersion->GetRok())
                MapTimetableDays(*pRok, d, m_versions.GetVersionEnd(pVersion.get()), pVersion->m_nFirstWeek);
    }
    return true;
}

// Writes the main file first, then the time maps and the print range. A failure stops the
// sequence, so a false result can come after the main file has already been written.
bool CSuplDoc::SaveSubstitutionData(std::string& error) {
    try {
        std::error_code ec;
        std::filesystem::create_directories(m_folder, ec);
        CArchive ar(GetMainFile(), CArchive::store);
        Serialize(ar);
        ar.Close();
    } catch (const CArchiveException& e) {
        error = e.what();
        return false;
    }
    return SaveTimeMaps(error) && SavePrintRange(error);
}

namespace {
constexpr int kSuplPrintRangeFormat = 1;
}  // namespace

bool CSuplDoc::SavePrintRange(std::string& error) const {
    const std::filesystem::path path = m_folder / "printrange.spl";
    std::error_code ec;
    // Without a valid range the file is removed, so that the next load does not bring back an old
    // one. That counts as success.
    if (!IsDayValid(m_nPrintFirstDay) || !IsDayValid(m_nPrintLastDay)) {
        std::filesystem::remove(path, ec);
        return true;
    }
    try {
        CArchive ar(path, CArchive::store);
        ar.WriteInt(kSuplPrintRangeFormat);
        // The range is stored as dates rather than day indexes, so it still means the same days if
        // the calendar starts on another date.
        ar.WriteInt(DateStamp(m_nPrintFirstDay));
        ar.WriteInt(DateStamp(m_nPrintLastDay));
        ar.Close();
    } catch (const CArchiveException& e) {
        error = e.what();
        return false;
    }
    return true;
}

void CSuplDoc::LoadPrintRange() {
    std::ifstream in(m_folder / "printrange.spl", std::ios::binary);
    if (!in) return;
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Finds the day with the stored date, or -1 when the date lies outside the present calendar.
    const auto dayOf = [&](int nStamp) {
        for (int d = 0; d < m_nDayCount; ++d)
            if (DateStamp(d) == nStamp) return d;
        return -1;
    };
    try {
        CArchive ar(bytes);
        if (ar.ReadInt() != kSuplPrintRangeFormat) return;
        const int nFirst = dayOf(ar.ReadInt()), nLast = dayOf(ar.ReadInt());
        // An end date that was not found is -1 and therefore smaller than any valid start, so the
        // second test rejects it as well as a reversed range.
        if (nFirst < 0 || nLast < nFirst) return;
        m_nPrintFirstDay = nFirst;
        m_nPrintLastDay = nLast;
    } catch (const CArchiveException&) {
        // A range is a convenience: an unreadable one is left unset.
    }
}

// Each line is kept in memory, but it reaches log.txt only if the folder already exists; logging
// does not create it.
void CSuplDoc::WriteDailyLog(const std::string& line) {
    m_log.push_back(line);
    if (m_folder.empty()) return;
    std::error_code ec;
    if (!std::filesystem::is_directory(m_folder, ec)) return;
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &tm);
    WriteStringToFile(m_folder / "log.txt", stamp + line + "\n", true);
}

// --- calendar ---------------------------------------------------------------------------------

void CSuplDoc::BuildYearCalendar(int nTodayYear, int nTodayMonth, int nTodayDay) {
    // Today is taken from the arguments, then from m_today, then from the system clock; a year of
    // 0 means not given.
    int ty = nTodayYear, tm = nTodayMonth, td = nTodayDay;
    if (ty == 0) {
        ty = m_today[0];
        tm = m_today[1];
        td = m_today[2];
    }
    if (ty == 0) SuplToday(ty, tm, td);
    // An unusable start date is replaced by 1 September of the running school year, which is taken
    // to begin in August. March 2024 gives 2023 and August 2024 gives 2024.
    if (m_nStartDay < 1 || m_nStartDay > 31 || m_nStartMonth < 1 || m_nStartMonth > 12 || m_nStartYear < 1900 ||
        m_nStartYear > 9999) {
        m_nStartYear = tm >= 8 ? ty : ty - 1;
        m_nStartMonth = 9;
        m_nStartDay = 1;
    }
    // The length depends on the February that falls within the twelve months. A year starting in
    // September 2023 contains February 2024 and so has 366 days.
    const int nFebYear = m_nStartMonth <= 2 ? m_nStartYear : m_nStartYear + 1;
    const bool bLeap = nFebYear % 4 == 0;
    m_nDayCount = bLeap ? 366 : 365;
    static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int y = m_nStartYear, m = m_nStartMonth, d = std::min(m_nStartDay, 31);
    // The weekday is computed once from a real date, so a day beyond the month's end is cut first,
    // for example 31 to 30 for June. After that it just advances by one for each entry.
    int w = SuplWeekdayOf(y, m, std::min(d, kLengths[m - 1] + (m == 2 && bLeap ? 1 : 0)));
    for (int i = 0; i < m_nDayCount; ++i) {
        CDenInfo& e = m_calendar[static_cast<std::size_t>(i)];
        e.m_nWeekday = w;
        e.m_nMonth = m;
        e.m_nDay = d;
        e.m_nYear = y;
        const int nLength = kLengths[m - 1] + (m == 2 && bLeap ? 1 : 0);
        if (++d > nLength) {
            d = 1;
            if (++m > 12) {
                m = 1;
                ++y;
            }
        }
        w = (w + 1) % 7;
    }
    RecomputeCurrentDay(ty, tm, td);
    if (m_nKeepCurrentDay == 0) {
        // Unless the current day is to be kept, it moves on to the next school day. With a Monday
        // to Friday week, a Saturday becomes the Monday after it. The last day of the calendar
        // ends the search even if it is not a school day.
        while (m_nCurrentDay < m_nDayCount - 1 &&
               !m_schoolDays[static_cast<std::size_t>(m_calendar[static_cast<std::size_t>(m_nCurrentDay)].m_nWeekday)])
            ++m_nCurrentDay;
        m_nDaySelection = -1;
    }
    ApplyCriteriaWeights();
}

void CSuplDoc::RecomputeCurrentDay(int nTodayYear, int nTodayMonth, int nTodayDay) {
    int ty = nTodayYear, tm = nTodayMonth, td = nTodayDay;
    if (ty == 0) {
        ty = m_today[0];
        tm = m_today[1];
        td = m_today[2];
    }
    if (ty == 0) SuplToday(ty, tm, td);
    if (m_nDayCount <= 0) return;
    const CDenInfo& first = m_calendar[0];
    // A date before the calendar starts selects the first day. A later one is looked up by day and
    // month, so a date after the calendar's end lands on the same day one year earlier.
    if (ty < first.m_nYear ||
        (ty == first.m_nYear && (tm < first.m_nMonth || (tm == first.m_nMonth && td < first.m_nDay)))) {
        m_nCurrentDay = 0;
    } else {
        const int n = FindDayIndex(td, tm, ty, 0);
        m_nCurrentDay = n < 0 ? 0 : n;
    }
    m_nDaySelection = -1;
}

// Tries the date itself and then up to three days earlier in the same month. In a year without 29
// February this finds 28 February. The year is not compared, as the calendar covers only about one
// year.
int CSuplDoc::FindDayIndex(int nDay, int nMonth, int /*nYear*/, int nFrom) const {
    for (int back = 0; back <= 3; ++back) {
        const int want = nDay - back;
        if (want < 1) break;
        for (int i = std::max(0, nFrom); i < m_nDayCount; ++i) {
            const CDenInfo& e = m_calendar[static_cast<std::size_t>(i)];
            if (e.m_nDay == want && e.m_nMonth == nMonth) return i;
        }
    }
    return -1;
}

// Moves at least one day forward and stops at the last day of the calendar, even if that is not a
// school day.
int CSuplDoc::NextSchoolDay(int nDay) const {
    int d = nDay;
    do {
        ++d;
    } while (d < m_nDayCount - 1 &&
             !m_schoolDays[static_cast<std::size_t>(m_calendar[static_cast<std::size_t>(d)].m_nWeekday)]);
    return std::min(d, m_nDayCount - 1);
}

// Assigns a timetable day to each calendar day from nFirst up to, but not including, nEnd.
// nStartWeek is the week in force on nFirst and is taken modulo the number of weeks in the
// timetable.
void CSuplDoc::MapTimetableDays(const CRok& rok, int nFirst, int nEnd, int nStartWeek) {
    const int D = rok.GetDenCount(), W = std::max(1, rok.GetTyzdenCount());
    const int L = D + 1 < 9 ? D + 1 : D;
    const int F = 0;  // the timetable's week starts on Monday
    nEnd = std::min(nEnd, m_nDayCount);
    if (F == 5 || F == 6) {
        for (int i = nFirst; i < nEnd; ++i) {
            CDenInfo& e = m_calendar[static_cast<std::size_t>(i)];
            e.m_nTimetableDay = (e.m_nWeekday - F + 7) % 7;
        }
        return;
    }
    // Timetables of up to seven days, or of exactly ten, follow the weekday. Other sizes, such as
    // eight or nine, run as a cycle independent of the week and are handled below.
    if (L == 10 || L <= 7 || D <= 7) {
        int offset = 0, week = nStartWeek % W;
        for (int i = nFirst; i < nEnd; ++i) {
            CDenInfo& e = m_calendar[static_cast<std::size_t>(i)];
            e.m_nTimetableDay = e.m_nWeekday + offset;
            // Ten days are two working weeks in turn. The offset switches between 0 and 5 after
            // each Sunday, so a Wednesday is day 2 in one week and day 7 in the next, while
            // weekends have no timetable day.
            if (D == 10 && e.m_nWeekday >= 5) e.m_nTimetableDay = -1;
            e.m_nWeek = week;
            if (e.m_nWeekday == 6) {
                if (D == 10) offset = offset == 0 ? 5 : 0;
                week = (week + 1) % W;
            }
        }
        return;
    }
    int c = 0, cycle = nStartWeek % W;
    for (int i = nFirst; i < nEnd; ++i) {
        CDenInfo& e = m_calendar[static_cast<std::size_t>(i)];
        e.m_nTimetableDay = c;
        e.m_nCycle = cycle;
        // The cycle advances on working days only. With eight days starting on a Monday, Friday is
        // 4, Saturday to Monday are all 5, Wednesday is 7, and Thursday starts again at 0 in the
        // next cycle.
        if (e.m_nWeekday < 5 && ++c >= D) {
            c = 0;
            cycle = (cycle + 1) % W;
        }
    }
}

// Moves the timetable day of one day, or of all days to the end of its version. The substitutions
// in the range are deleted first, since they were planned for the old lessons, and the records are
// rebuilt only when every day has its new number.
void CSuplDoc::ShiftTimetableDay(int nStep, bool bOnlyThisDay, int nDay) {
    nDay = ResolveDay(nDay);
    CSuplPuxvrh* pVersion = GetVersionForDay(nDay);
    CRok* pRok = pVersion ? pVersion->GetRok() : nullptr;
    if (!pRok) return;
    const int nEnd = bOnlyThisDay ? nDay + 1 : m_versions.GetVersionEnd(pVersion);
    DeleteSubstitutions(nDay, nEnd);
    const int D = pRok->GetDenCount();
    // Numbers wrap at the timetable's length for 5, 8 and 10 days and at 7 otherwise. With five
    // days, one step forward from 4 gives 0, and adding M makes one step back from 0 give 4
    // instead of -1.
    const int M = (D == 5 || D == 10 || D == 8) ? D : 7;
    for (int i = nDay; i < nEnd; ++i) {
        int& t = m_calendar[static_cast<std::size_t>(i)].m_nTimetableDay;
        t = (t + nStep + M) % M;
    }
    for (int i = nDay; i < nEnd; ++i) RebuildDayRecords(i);
}

std::string CSuplDoc::FormatDayLabel(int nDay, bool bFull, bool bWithYear, bool bWithName, bool bNameOnly) const {
    const CDenInfo& e = m_calendar[static_cast<std::size_t>(ResolveDay(nDay))];
    char buf[64];
    if (bFull && bWithYear) {
        if (bWithName && bNameOnly) {
            // The two year digits are written one by one to keep a leading zero: 3 September 2005
            // becomes " 3.9.05 - " followed by the day name.
            const int yy = e.m_nYear % 100;
            std::snprintf(buf, sizeof buf, " %d.%d.%c%c - ", e.m_nDay, e.m_nMonth, '0' + yy / 10, '0' + yy % 10);
            return buf + e.GetDayName();
        }
        std::snprintf(buf, sizeof buf, "%d.%d.", e.m_nDay, e.m_nMonth);
        return buf;
    }
    if (bNameOnly) return e.GetDayName();
    std::snprintf(buf, sizeof buf, "%d.%d.", e.m_nDay, e.m_nMonth);
    return buf;
}

std::string CSuplDoc::DayDateText(int nDay) const {
    if (!IsDayValid(nDay)) return {};
    const CDenInfo& e = m_calendar[static_cast<std::size_t>(nDay)];
    return std::to_string(e.m_nDay) + "." + std::to_string(e.m_nMonth) + "." + std::to_string(e.m_nYear);
}

// The first line is the date and the second the day name. The year is added only when it differs
// from today's.
std::string CSuplDoc::CurrentDayFace() const {
    if (!IsDayValid(m_nCurrentDay)) return {};
    const CDenInfo& e = m_calendar[static_cast<std::size_t>(m_nCurrentDay)];
    int ty = m_today[0], tm = m_today[1], td = m_today[2];
    if (ty == 0) SuplToday(ty, tm, td);
    std::string face = std::to_string(e.m_nDay) + "." + std::to_string(e.m_nMonth) + ".";
    if (e.m_nYear != ty) face += " " + std::to_string(e.m_nYear);
    return face + "\n" + e.GetDayName();
}

// All three numbers are required and must match a calendar day exactly; unlike FindDayIndex, this
// compares the year and does not fall back to an earlier day. The result is -1 if nothing fits.
int CSuplDoc::ParseDayDate(const std::string& text) const {
    int d = 0, m = 0, y = 0;
    if (std::sscanf(text.c_str(), " %d.%d.%d", &d, &m, &y) != 3) return -1;
    for (int i = 0; i < m_nDayCount; ++i) {
        const CDenInfo& e = m_calendar[static_cast<std::size_t>(i)];
        if (e.m_nDay == d && e.m_nMonth == m && e.m_nYear == y) return i;
    }
    return -1;
}

// Packs a date into one number that sorts by time: 3 September 2024 becomes 20240903. An invalid
// day gives 0.
int CSuplDoc::DateStamp(int nDay) const {
    if (!IsDayValid(nDay)) return 0;
    const CDenInfo& e = m_calendar[static_cast<std::size_t>(nDay)];
    return e.m_nYear * 10000 + e.m_nMonth * 100 + e.m_nDay;
}

void CSuplDoc::MarkDayChanged(int nDay) {
    nDay = ResolveDay(nDay);
    if (nDay >= 0 && nDay < kSuplDayCount) m_calendar[static_cast<std::size_t>(nDay)].m_nChanged = 1;
}

// --- versions ---------------------------------------------------------------------------------

void CSuplDoc::SyncWithTimetable(const CRok& rok) {
    // Entries are matched by name and only added, at the end of each list. What is already there
    // keeps its place and its data, even when the new timetable no longer contains it, so absences
    // and records can go on referring to it.
    for (CUcitel* p : rok.m_lstUcitelia)
        if (!FindTeacher(p->m_strName)) {
            auto t = std::make_unique<CSuplUcitel>();
            t->m_strName = p->m_strName;
            t->m_strShortName = p->m_strShortName;
            m_teachers.push_back(std::move(t));
        }
    for (CTrieda* p : rok.m_lstTriedy)
        if (!FindSuplTriedaByName(p->m_strName)) {
            auto t = std::make_unique<CSuplTrieda>();
            t->m_strName = p->m_strName;
            t->m_strShortName = p->m_strShortName;
            m_classes.push_back(std::move(t));
        }
    for (CPredmet* p : rok.m_lstPredmety)
        if (!FindSuplPredmetByName(p->m_strName)) {
            auto t = std::make_unique<CSuplPredmet>();
            t->m_strName = p->m_strName;
            t->m_strShortName = p->m_strShortName;
            m_subjects.push_back(std::move(t));
        }
    for (CUcebna* p : rok.m_lstUcebne)
        if (!p->m_strName.empty() && p->m_strName != "-" && !FindSuplUcebnaByName(p->m_strName)) {
            auto t = std::make_unique<CSuplUcebna>();
            t->m_strName = p->m_strName;
            t->m_strShortName = p->m_strShortName;
            m_rooms.push_back(std::move(t));
        }
}

// Takes ownership of the version and makes it the plan for its days, replacing the substitutions
// there. On failure error is set, the version is destroyed and the lists and the calendar are left
// alone.
bool CSuplDoc::ApplyTimetableVersion(std::unique_ptr<CSuplPuxvrh> pVersion, std::string& error) {
    // The grids are made again for the new versions: the edited ones keep their values.
    KeepEditedTimeMaps();
    m_timeMaps.clear();
    pVersion->m_pDoc = this;
    CRok* pRok = pVersion->GetRok();
    if (!pRok) {
        error = TranslateId(2163);
        return false;
    }
    // Returns the first name used twice. Names are the keys of the document's lists, so two
    // teachers or two classes with the same name would become a single entry.
    auto duplicate = [](const auto& list) -> std::string {
        for (auto a = list.begin(); a != list.end(); ++a)
            for (auto b = std::next(a); b != list.end(); ++b)
                if ((*a)->m_strName == (*b)->m_strName) return (*a)->m_strName;
        return {};
    };
    if (std::string n = duplicate(pRok->m_lstUcitelia); !n.empty()) {
        error = TranslateId(3672) + " '" + n + "'";
        return false;
    }
    if (std::string n = duplicate(pRok->m_lstTriedy); !n.empty()) {
        error = TranslateId(4185) + " '" + n + "'";
        return false;
    }
    if (m_nDayCount < 0) BuildYearCalendar();
    SyncWithTimetable(*pRok);
    // A last day before the first means an open end, which becomes the last day of the calendar.
    if (pVersion->m_nLastDay < pVersion->m_nStartDay) pVersion->m_nLastDay = m_nDayCount - 1;
    // These values and the plain pointer are taken now because pVersion is empty once it has been
    // moved into the list.
    const int nFirst = pVersion->m_nStartDay, nWeek = pVersion->m_nFirstWeek;
    CSuplPuxvrh* pRaw = pVersion.get();
    m_versions.AddVersion(std::move(pVersion));
    // The end can be asked for only after the version is in the list, as it is found among the
    // others. The days are then mapped before their records are rebuilt, because the rebuild
    // depends on the mapping.
    const int nEnd = m_versions.GetVersionEnd(pRaw);
    MapTimetableDays(*pRok, nFirst, nEnd, nWeek);
    DeleteSubstitutions(nFirst, nEnd);
    for (int d = nFirst; d < nEnd; ++d) RebuildDayRecords(d);
    return true;
}

// --- criteria ----------------------------------------------------------------------------------

void CSuplDoc::ApplyCriteriaWeights() {
    // Entry 6 is used as it stands, without the conversion applied to the others.
    for (std::size_t i = 0; i < m_criteriaSettings.size(); ++i)
        m_criteriaWeights[i] = i == 6 ? m_criteriaSettings[i] : CriterionWeightFromSetting(m_criteriaSettings[i]);
}

void CSuplDoc::ResetCriteriaWeightSettings() {
    // Entry 9 is carried over, so a reset does not change it.
    const int nKeep = m_criteriaSettings[9];
    m_criteriaSettings = {10, 3, 10, 52, 30, 55, -200000, 127, 10, nKeep, 127, 30, 20000};
}

// --- reasons and types ---------------------------------------------------------------------

void CSuplDoc::EnsureDefaultReasonsAndTypes() {
    if (m_reasons.empty()) {
        auto p = std::make_unique<CDovodChybania>();
        p->m_strName = TranslateId(2110);
        p->m_strShortName = TranslateId(2162);
        m_reasons.push_back(std::move(p));
    }
    if (m_types.empty()) {
        auto p = std::make_unique<CTypSuplovania>();
        p->m_strName = TranslateId(2111);
        p->m_strShortName = TranslateId(2161);
        m_types.push_back(std::move(p));
    }
    // Tested apart from the empty list above, since a loaded document can have types of its own
    // and still lack one for moved lessons. The duty type below is handled the same way.
    if (std::none_of(m_types.begin(), m_types.end(), [](const auto& t) { return t->m_nMove != 0; })) {
        auto p = std::make_unique<CTypSuplovania>();
        p->m_strName = TranslateId(3194);
        p->m_strShortName = "->";
        p->m_strSecondText = TranslateId(3199);
        p->m_nMove = 1;
        m_types.push_back(std::move(p));
    }
    if (!FindDutyType()) {
        auto p = std::make_unique<CTypSuplovania>();
        p->m_strName = p->m_strShortName = TranslateId(3294);
        p->m_nDuty = 1;
        m_types.push_back(std::move(p));
    }
    RebuildPrintColumnTables();
}

// If several types are marked, the last one in the list is returned; FindMovedType follows the
// same rule.
CTypSuplovania* CSuplDoc::FindDutyType() const {
    CTypSuplovania* pFound = nullptr;
    for (const auto& p : m_types)
        if (p->m_nDuty) pFound = p.get();
    return pFound;
}

CTypSuplovania* CSuplDoc::FindMovedType() const {
    CTypSuplovania* pFound = nullptr;
    for (const auto& p : m_types)
        if (p->m_nMove) pFound = p.get();
    return pFound;
}

CDovodChybania* CSuplDoc::FindRoomReason() const {
    // The reason is recognised by its name in the current language, so one created under another
    // language is not found.
    const std::string name = TranslateText(kRoomReasonName);
    for (const auto& p : m_reasons)
        if (p->m_strName == name) return p.get();
    return nullptr;
}

// Returns the existing reason or appends a new one. The list keeps ownership, and the column
// tables are rebuilt only when something was added.
CDovodChybania* CSuplDoc::EnsureRoomReason() {
    if (CDovodChybania* p = FindRoomReason()) return p;
    auto p = std::make_unique<CDovodChybania>();
    p->m_strName = TranslateText(kRoomReasonName);
    p->m_strShortName = TranslateText(kRoomReasonShortName);
    m_reasons.push_back(std::move(p));
    RebuildPrintColumnTables();
    return m_reasons.back().get();
}

// --- print interval --------------------------------------------------------------------------

void CSuplDoc::GetDayRange(int nKind, int& nFirst, int& nLast) {
    const int c = m_nCurrentDay, last = m_nDayCount - 1;
    auto weekday = [&](int d) { return m_calendar[static_cast<std::size_t>(d)].m_nWeekday; };
    auto dom = [&](int d) { return m_calendar[static_cast<std::size_t>(d)].m_nDay; };
    switch (nKind) {
    case 0: nFirst = nLast = c; break;
    // The week runs back to Monday, or to the start of the calendar, and then forward while the
    // next day is a school day. With a Monday to Friday week, a Wednesday gives Monday to Friday.
    case 4:
        nFirst = c;
        while (nFirst > 0 && weekday(nFirst) != 0) --nFirst;
        nLast = nFirst;
        while (nLast < last && m_schoolDays[static_cast<std::size_t>(weekday(nLast + 1))]) ++nLast;
        break;
    // Both kinds start on the first of the month; 7 runs to its end and 11 stops at the current
    // day. On 12 October they give 1 to 31 and 1 to 12 October.
    case 7:
    case 11:
        nFirst = c;
        while (nFirst > 0 && dom(nFirst) != 1) --nFirst;
        nLast = c;
        if (nKind == 7)
            while (nLast < last && dom(nLast + 1) != 1) ++nLast;
        break;
    case 12:
        // A range not yet picked starts as the current day alone; otherwise the stored one is
        // returned unchanged.
        if (m_nPrintFirstDay < 0 || m_nPrintLastDay < 0) m_nPrintFirstDay = m_nPrintLastDay = c;
        nFirst = m_nPrintFirstDay;
        nLast = m_nPrintLastDay;
        break;
    default: return;
    }
    // The result is also remembered as the document's print range. An unknown kind has returned
    // before this, leaving both the range and the arguments as they were.
    m_nPrintFirstDay = nFirst;
    m_nPrintLastDay = nLast;
}
