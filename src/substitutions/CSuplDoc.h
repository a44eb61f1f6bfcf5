#pragma once
// CSuplDoc: the substitution document. One school year as a calendar of at most 367 days,
// the reasons of absence, substitution types, absences, the substitution records of every
// day (CSuplMan), the substitution-side teachers, subjects, classes and rooms, the timetable
// versions (CSuplPuxMan) and the criteria settings that rank substitute teachers. Stored as
// the archive "main.spl" in the substitution folder beside the version files.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "records/ISuplArchiveInfo.h"
#include "substitutions/SuplHistory.h"
#include "substitutions/SuplMan.h"
#include "substitutions/SuplPrintColumns.h"
#include "substitutions/SuplPuxMan.h"
#include "substitutions/SuplRecords.h"

class CArchive;
class CKarta;
class CPuxDoc;
class CRok;
class CPredmet;
class CVolno;

/// The calendar entry of one day.
struct CDenInfo {
    int m_nWeekday = 0;  ///< 0 Monday .. 6 Sunday
    int m_nMonth = 1;
    int m_nDay = 1;
    int m_nCycle = -1;
    int m_nYear = 0;
    int m_nTerm = 0;
    int m_nWeek = 0;
    int m_nTimetableDay = -1;  ///< -1: no lessons on that day in the timetable
    int m_nHoliday = 0;
    int m_nChanged = 0;
    int m_nUploadMark = 0;  ///< 1: taken by the last upload (not stored)
    /// The translated weekday name ("#1656" Monday .. "#1662" Sunday).
    std::string GetDayName() const;
};

/// "%d. " + the lesson's subject, teachers, classes and "(" classes and groups ")".
std::string LessonOccupationText(const CKarta* pKarta);

/// Weight of a criterion from its setting (the settings sheet's scale).
int CriterionWeightFromSetting(int nSetting);

inline constexpr int kSuplArchiveVersion = 149;
inline constexpr int kSuplCriteriaCount = 13;

class CSuplDoc : public ISuplArchiveInfo {
public:
    CSuplDoc();
    ~CSuplDoc() override;
    CSuplDoc(const CSuplDoc&) = delete;
    CSuplDoc& operator=(const CSuplDoc&) = delete;

    // --- stored data ------------------------------------------------------------------
    std::vector<std::unique_ptr<CDovodChybania>> m_reasons;
    std::vector<std::unique_ptr<CTypSuplovania>> m_types;
    std::vector<std::unique_ptr<CChybajuci>> m_absences;
    std::vector<std::unique_ptr<CSuplUcitel>> m_teachers;
    std::vector<std::unique_ptr<CSuplPredmet>> m_subjects;
    std::vector<std::unique_ptr<CSuplTrieda>> m_classes;
    std::vector<std::unique_ptr<CSuplUcebna>> m_rooms;
    CSuplMan m_records{this};
    CSuplPuxMan m_versions{this};
    std::array<CDenInfo, kSuplDayCount> m_calendar{};
    std::array<std::string, kSuplDayCount> m_dayNotes{};
    std::array<int, kSuplCriteriaCount> m_criteriaSettings{10, 3, 10, 52, 30, 55, -200000, 127, 10, 0, 127, 30, 20000};
    std::array<int, kSuplCriteriaCount> m_criteriaWeights{20,    10, 10, 10, -10, 150,  -150000,
                                                          50000, 10, 0,  0,  -10, 20000};
    std::array<int, 7> m_schoolDays{1, 1, 1, 1, 1, 0, 0};
    int m_nArchiveVersion = kSuplArchiveVersion;
    /// The version the writer writes: always the newest; an older one writes the form that
    /// version had (what the tests of the reader's gates feed it).
    int m_nStoreVersion = kSuplArchiveVersion;
    int m_nDayCount = -1;
    int m_nCurrentDay = 0;
    int m_nDaySelection = -1;
    int m_nStartDay = -1, m_nStartMonth = -1, m_nStartYear = -1;
    int m_nPrintKind = 0;
    int m_nLandscape = 0;
    int m_nKeepCurrentDay = 1;
    int m_nLineWidth = 1;
    int m_nLegacy = 1;
    int m_nTooltips = 1;
    int m_nCurrentVersionFilter = 0;
    std::string m_strPrintHeading;
    std::string m_strPrintLabel;
    int m_nPrintDate = 1;
    int m_nPrintOption = 1;
    std::string m_strSpare;
    std::string m_strPrintText;
    std::array<std::string, 10> m_printTitles{};
    std::int64_t m_nDocumentId = 0;
    std::array<std::uint8_t, 4> m_printFlags{};
    int m_nSchoolYear = -1;
    int m_nPrintFirstDay = -1, m_nPrintLastDay = -1;
    /// The print reports, one per printout kind (0, 1, 6, 2, 3 always there; the first is the
    /// current one).
    std::vector<std::unique_ptr<CTlacZostavaSupl>> m_printReports;
    /// The column tables of the printed tables (tables 2 and 3 follow the types and reasons:
    /// RebuildPrintColumnTables). Kept with the planner's print settings, not in "main.spl".
    CTlacStlpceManag m_printColumns;
    /// The grids of the ten printed tables (fonts, row heights, printed or not).
    std::array<CZPrintMriezka, kSuplColumnTables> m_printGrids{};
    /// How the printed summaries show a count cell: 0 "%d (%d)", 1 the first, 2 the second.
    int m_nSummaryCountMode = 0;
    /// Tables 2 and 3 of the print columns again from the types and reasons.
    void RebuildPrintColumnTables();
    /// The report of the kind, or null.
    CTlacZostavaSupl* FindPrintReport(int nKind) const;
    /// The current print report: the one chosen last in this session, else the first.
    CTlacZostavaSupl* GetCurrentPrintReport() const;
    /// Makes the report current (the print kind follows) and resolves its interval into the
    /// print range.
    void SetPrintReport(CTlacZostavaSupl* pReport);
    /// Gives the current report the interval kind and resolves it into the print range.
    void SetPrintInterval(int nIntervalKind);
    /// The interval kinds offered for printing: the day, its week, its month, the month up to
    /// the day and the range the user picks.
    static constexpr std::array<int, 5> kPrintIntervalKinds{0, 4, 7, 11, 12};
    /// The shown name of an interval kind.
    static std::string GetPrintIntervalName(int nIntervalKind);

    // --- archive ----------------------------------------------------------------------
    int GetSuplArchiveVersion() const override { return m_nArchiveVersion; }
    CObject* FindSuplUcitelByName(const std::string& name) const override;
    CSuplUcitel* FindTeacher(const std::string& name) const;
    CSuplTrieda* FindSuplTriedaByName(const std::string& name) const;
    CSuplUcebna* FindSuplUcebnaByName(const std::string& name) const;
    CSuplPredmet* FindSuplPredmetByName(const std::string& name) const;
    /// Writes or reads the whole archive. Reading an archive before version 112 raises
    /// CSuplArchiveTooOld; a damaged one CArchiveException.
    void Serialize(CArchive& ar);
    /// The absences in the archive's form (their references by position in the lists).
    void SerializeAbsences(CArchive& ar);
    /// The settings in the archive's forms, for the undo history: those of the settings
    /// dialog (school days, the day after opening, hints, school year and id, orientation,
    /// line width, the footer's time, the printed texts, the criteria), the print titles and
    /// flags, then the planner's print settings (grids and column tables) and the print
    /// reports. Read back, the reports keep their objects (and the session's intervals) while
    /// their count stays.
    void SerializeSettings(CArchive& ar);
    std::vector<std::uint8_t> SaveToBytes();
    /// Reads the bytes into this (empty) document; false with the message in error.
    bool LoadFromBytes(const std::vector<std::uint8_t>& data, std::string& error);

    /// The undo history of the planner's edits (a checkpoint after each stored change).
    CSuplHistory m_history{*this};

    // --- substitution folder ----------------------------------------------------------
    /// The folder of "main.spl" and the version files.
    std::filesystem::path m_folder;
    std::filesystem::path GetMainFile() const { return m_folder / "main.spl"; }
    /// Writes "main.spl"; false with the reason in error (nothing else changes).
    bool SaveSubstitutionData(std::string& error);
    /// Writes "main.spl" and packs it with the version files into the backup folder:
    /// "[autosave_]subst_Y_M_D__h_m_STAT<a>_<r>S.zipsubst". Automatic backups prune automatic
    /// ones older than three months. Answers the path; empty when nothing could be written.
    std::string SaveBackup(bool bAutomatic, const std::filesystem::path& backupFolder);
    /// The backup's file name at the local time given.
    std::string MakeBackupName(bool bAutomatic, int nYear, int nMonth, int nDay, int nHour, int nMinute) const;

    // --- daily log -------------------------------------------------------------------
    std::vector<std::string> m_log;  ///< lines written this session (also appended to log.txt)
    void WriteDailyLog(const std::string& line);

    // --- calendar ---------------------------------------------------------------------
    /// Today as year, month, day for the calendar; zeros: the real local date.
    std::array<int, 3> m_today{};
    /// Builds the calendar from the start date; without one, 1 September of the school year
    /// of today (given as year and month, 0 for the real today).
    void BuildYearCalendar(int nTodayYear = 0, int nTodayMonth = 0, int nTodayDay = 0);
    /// The day with that day of month and month (a missing date steps back up to three days);
    /// -1 when none. nYear is ignored (as the calendar holds each date once).
    int FindDayIndex(int nDay, int nMonth, int nYear, int nFrom) const;
    /// The current day from today's date (day 0 before the school year).
    void RecomputeCurrentDay(int nTodayYear = 0, int nTodayMonth = 0, int nTodayDay = 0);
    int NextSchoolDay(int nDay) const;
    /// Day, week and cycle of the days first <= d < end on the timetable's week.
    void MapTimetableDays(const CRok& rok, int nFirst, int nEnd, int nStartWeek);
    /// Shifts the timetable day of one day (or the rest of its version) by the step.
    void ShiftTimetableDay(int nStep, bool bOnlyThisDay, int nDay);
    /// "%d.%d." or the weekday name ...
    std::string FormatDayLabel(int nDay, bool bFull, bool bWithYear, bool bWithName, bool bNameOnly) const;
    /// "d.m.yyyy" of the day; empty outside the calendar.
    std::string DayDateText(int nDay) const;
    /// The ribbon's face of the current day: "d.m." (and the year when it is not this year's),
    /// a line break and the weekday's name.
    std::string CurrentDayFace() const;
    /// The day of a "d.m.yyyy" text (the year must match); -1 when none.
    int ParseDayDate(const std::string& text) const;
    /// Day number of the date year * 10000 + month * 100 + day; 0 for -1.
    int DateStamp(int nDay) const;
    bool IsDayValid(int nDay) const { return nDay >= 0 && nDay < m_nDayCount; }
    int ResolveDay(int nDay) const { return nDay < 0 ? m_nCurrentDay : nDay; }
    void MarkDayChanged(int nDay);

    // --- versions ----------------------------------------------------------------------
    CSuplPuxvrh* GetVersionForDay(int nDay) const { return m_versions.GetVersionForDay(ResolveDay(nDay)); }
    CRok* GetRokForDay(int nDay) const;
    /// Applies a version whose timetable is loaded: duplicate names are refused with the
    /// message in error; otherwise the substitution-side records are synchronised, the
    /// version is added, the days of its range are mapped and their records deleted.
    bool ApplyTimetableVersion(std::unique_ptr<CSuplPuxvrh> pVersion, std::string& error);
    void SyncWithTimetable(const CRok& rok);

    // --- criteria ----------------------------------------------------------------------
    void ApplyCriteriaWeights();
    void ResetCriteriaWeightSettings();

    // --- absences and records -----------------------------------------------------------
    std::vector<CChybajuci*> CollectAbsencesForDay(int nDay) const;
    /// Whether an absence of the room covers the day's period (a closed room).
    bool IsRoomClosed(int nDay, const CSuplUcebna* pRoom, int nPeriod) const;
    /// Whether an absence of the teacher covers the day's period.
    bool IsTeacherAway(int nDay, const CSuplUcitel* pTeacher, int nPeriod) const;
    /// Adds the absence, logs it, stores nothing (the caller saves) and rebuilds its days.
    CChybajuci* AddAbsence(std::unique_ptr<CChybajuci> pAbsence);
    /// The one-day absences of the nearest earlier school day (day 0 whatever its weekday)
    /// are copied to the current day; absences spanning several days and absentees already
    /// away that day are skipped. The number copied (0 on day 0).
    int CopyAbsencesFromPreviousDay();
    /// Removes the absence, its records and rebuilds its days.
    void RemoveAbsence(CChybajuci* pAbsence);
    /// Every record of the days first <= d < end goes; logged "Delete substitutions:(a-b)".
    void DeleteSubstitutions(int nFirst, int nEnd);
    void RemoveSubstitution(int nDay, CRurazuriziAbstract* pRecord);
    /// Makes the missing records of the day from its absences and re-sorts it.
    void RebuildDayRecords(int nDay);
    /// True when every class group of the card's lesson is absent at the period (a lesson
    /// without groups gives true).
    bool AreAllGroupsAbsent(int nDay, int nPeriod, const CKarta* pKarta) const;
    /// Whether a teacher's own lesson period does not take place for him: the lesson has
    /// classes and all of them are away at the period (a lesson without classes, a meeting,
    /// still keeps him), or the day's record of it (may be null) is cancelled, gives it to
    /// another teacher, or is the record of his own absence with nobody chosen. A record with
    /// nobody chosen for another reason (a closed room) leaves him teaching it.
    bool IsOwnLessonTakenAway(int nDay, int nPeriod, const CKarta& karta, const CRurazuriziSKartou* pRecord,
                              const CSuplUcitel& ucitel) const;
    /// A subject may be taught together with another unless its substitution-side subject
    /// has merging switched off (a subject unknown to the substitutions may).
    bool IsSubjectMergeable(const CPredmet* pPredmet) const;
    /// Whether the card takes place on the day (placed, term, week and day bits).
    bool CardTakesPlace(int nDay, const CKarta& karta) const;
    /// The record against the rest of its day: clash lines ("*** name *** lesson") of the
    /// substitute's other lessons, the classes' other lessons and the substitute's duties, or,
    /// without a clash, merge lines ("++#3781 : lesson") of lessons the substitute can teach
    /// together with this one. False (text unchanged) when there is neither, or for a cancelled
    /// record or one without period.
    bool CheckSubstitution(const CRurazuriziAbstract& record, std::string& text) const;
    /// The record's state: open, settled, or a conflict with the check's text as its warning.
    void EvaluateRecord(CRurazuriziAbstract& record) const;
    /// The substitute becomes the teacher; the day is marked changed and logged. A lesson
    /// record given a teacher and no room yet takes its lesson's own room (TakeLessonRoom).
    void SetSubstitute(CRurazuriziAbstract* pRecord, CSuplUcitel* pUcitel);
    /// The room a lesson record without room is taught in: for a teacher's absence the room
    /// the record replaces (the card's first room), otherwise the card's room when it has
    /// exactly one; none when that room is not in the record's day's timetable or is closed
    /// at the record's period, for a duty, a cancelled record or one that has a room already.
    CSuplUcebna* GetLessonRoom(const CRurazuriziAbstract& record) const;
    /// Gives the record GetLessonRoom's room when there is one; true when it did.
    bool TakeLessonRoom(CRurazuriziAbstract& record);
    /// The lesson record is taught in the room, with the type: another record of the day and
    /// period in that room loses its substitute and its room first; a record without
    /// substitute gets the teacher it replaces, unless that teacher is away then (a closed
    /// room does not take its teacher away). The day is marked changed and logged.
    void SetRecordRoom(CRurazuriziAbstract* pRecord, CSuplUcebna* pRoom, CTypSuplovania* pType);
    /// The teacher joins the target and leaves the teachers list: the teacher's absences and
    /// the records that name the teacher as substitute or as the teacher replaced go to the
    /// target, the target takes the teacher's name as its alternative name (so that timetable
    /// versions naming the teacher find the target), the teacher's edited substitution grids
    /// stay stored under the teacher's name, and every day that changes is marked. Logged;
    /// nothing is stored (the caller saves). Nothing happens when both are the same teacher or
    /// either is not in the list.
    bool MergeTeacher(CSuplUcitel* pTeacher, CSuplUcitel* pTarget);

    // --- teacher statistics ----------------------------------------------------------
    /// The first day of the day's month (the latest day up to it whose day of month is 1).
    int FirstDayOfMonth(int nDay) const;
    /// Records, not cancelled, with the teacher as substitute from the first of the month up to
    /// the day: duty records when bDuty, card records otherwise.
    int CountSubstitutionsMonthToDate(const CSuplUcitel& ucitel, int nDay, bool bDuty) const;
    /// Records caused by the teacher's absences (cancelled or not) over the same days.
    int CountMissedMonthToDate(const CSuplUcitel& ucitel, int nDay, bool bDuty) const;
    /// The points account over "year", "month", "week" (around the current day) or, for any
    /// other range text, the days first..last. Card records only; holidays add nothing.
    struct SPointsStats {
        int m_nAbsencePoints = 0;
        int m_nSubstitutionPoints = 0;
        int m_nMonths = 1;
        double m_dWeeks = 0;
        int m_nQuotaSubstitutions = 0;
    };
    SPointsStats GetPointsStats(const CSuplUcitel& ucitel, const std::string& range, int nFirst = -1,
                                int nLast = -1) const;
    /// "total (d*weeks+subst-absence[+base])"; empty when no reason and no type carries points
    /// or the teacher has no counterpart on the current day.
    std::string GetPointsText(const CSuplUcitel& ucitel, const std::string& range) const;
    /// The sum of the quota numbers of the types with the quota flag.
    int GetTotalQuota() const;
    /// Some reason of absence or substitution type carries points.
    bool UsesPoints() const;
    /// Duty records, not cancelled, with the teacher as substitute over the days first..last:
    /// their number and the minutes of their duties.
    void CountDutySubstitutions(const CSuplUcitel& ucitel, int nFirst, int nLast, int& nCount, int& nMinutes) const;
    /// Card records of the days first..last (holidays skipped) caused by the teacher's absences
    /// with that reason; days receives the number of days with at least one.
    int CountAbsenceRecords(const CSuplUcitel& ucitel, int nFirst, int nLast, const CDovodChybania* pReason,
                            int& nDays) const;
    /// Records (duties and cancelled ones included) of the days first..last (holidays skipped)
    /// with the teacher as substitute and that type; days as above.
    int CountSubstituteRecords(const CSuplUcitel& ucitel, int nFirst, int nLast, const CTypSuplovania* pType,
                               int& nDays) const;
    /// Duty records of the days first..last caused by the teacher's absences, cancelled or not:
    /// their number and the minutes of their duties.
    void CountMissedDuties(const CSuplUcitel& ucitel, int nFirst, int nLast, int& nCount, int& nMinutes) const;
    /// Lesson counts and duty minutes of this month up to the current day, with their shares
    /// and ranks, for every teacher with a counterpart on the current day (others keep theirs).
    void UpdateTeacherSubstitutionStats();
    /// The lesson counts (or duty minutes) of the teachers with a counterpart on the current
    /// day over the number of those who may substitute; 0 without such teachers.
    double GetAverageSubstitutionCount(bool bDuty) const;

    // --- teacher time maps -----------------------------------------------------------
    /// The teacher's substitution grid in the version of the day at the day's term, week and
    /// timetable day: 1 on duty for substitutions, 2 cannot substitute, 3 marked, 0 otherwise.
    /// Taken from the version's time-off grid of the teacher (unavailable becomes "cannot
    /// substitute"); 0 without a version, counterpart or timetable day.
    int GetTimeMapValue(const CSuplUcitel& ucitel, int nDay, int nPeriod) const;
    /// The teacher's substitution grid in the version of the day, to be edited (the time-off
    /// dialog): made when first asked, from the stored grid of that version and teacher when
    /// there is one, else from the version timetable's time-off grid. What is changed in it is
    /// stored with the data ("timemaps.spl"). Null without a version or counterpart.
    CVolno* GetTimeMapForDay(const CSuplUcitel& ucitel, int nDay);
    /// A stored grid: the values of every term, week, day (10) and period (32).
    struct STimeMapCells {
        int m_nTerms = 0, m_nWeeks = 0;
        std::vector<int> m_cells;
        bool operator==(const STimeMapCells&) const = default;
    };
    /// The grids handed out for editing whose values differ from those they had when first
    /// handed out, by version file and teacher (the undo history's part of the time maps).
    std::map<std::pair<std::string, const CSuplUcitel*>, STimeMapCells> GetChangedTimeMaps() const;
    /// Gives every grid handed out for editing the values of the list, or, when the list has
    /// none for it, those it had when first handed out.
    void RestoreChangedTimeMaps(const std::map<std::pair<std::string, const CSuplUcitel*>, STimeMapCells>& maps);
    /// The stored grids by version file and teacher name (read with the data).
    std::map<std::pair<std::string, std::string>, STimeMapCells> m_storedTimeMaps;
    /// Writes the stored and edited grids to "timemaps.spl" (removed when there are none).
    bool SaveTimeMaps(std::string& error) const;
    /// Reads "timemaps.spl" of the folder when there is one; false with the reason.
    bool LoadTimeMaps(std::string& error);
    /// Writes the print range to "printrange.spl" beside "main.spl" (the main file's form has
    /// no place for it) as the dates of its first and last day; removed while it is unset.
    bool SavePrintRange(std::string& error) const;
    /// Reads "printrange.spl" when there is one: a date outside the calendar, or a file that
    /// cannot be read, leaves the range unset.
    void LoadPrintRange();

    // --- check at opening ------------------------------------------------------------
    /// Asks a question with Yes, No and Cancel: IDYES, IDNO or IDCANCEL.
    using SuplAsk = std::function<int(const std::string&)>;
    /// Records that no longer fit their absence (offered to another absence of the same
    /// absentee covering the day, else for deletion) or their absent room (offered for
    /// deletion). Cancel ends the check. Answers the number of records deleted or reattached.
    int ValidateSubstitutions(const SuplAsk& ask);
    int ValidateAbsenceRecords(const CChybajuci& absence, const SuplAsk& ask);

    // --- print interval --------------------------------------------------------------
    /// Resolves a time interval kind (0 day, 4 week, 7 month, 11 month to date, 12 range).
    void GetDayRange(int nKind, int& nFirst, int& nLast);

    /// Creates the default reasons and types of a new document.
    void EnsureDefaultReasonsAndTypes();
    CTypSuplovania* FindDutyType() const;
    /// The type for moved lessons: the last type whose move flag is set, or null.
    CTypSuplovania* FindMovedType() const;
    /// The reason a closed room is absent for: the reason named with the translated text of
    /// kRoomReasonName, or null while the document has none (a room is not ill).
    CDovodChybania* FindRoomReason() const;
    /// FindRoomReason, made first when there is none: the translated kRoomReasonName and
    /// kRoomReasonShortName, appended to the reasons, the print columns rebuilt.
    CDovodChybania* EnsureRoomReason();
    static constexpr const char* kRoomReasonName = "#6035";
    static constexpr const char* kRoomReasonShortName = "#6036";

    /// The criteria settings at the document's archive version (older forms read the nine
    /// first settings, then the later ones as their versions brought them).
    void SerializeCriteria(CArchive& ar);

private:
    /// The time maps built so far, per version file and teacher (teachers live as long as the
    /// document); a map whose timetable was loaded again is built again.
    mutable std::map<std::pair<std::string, const CSuplUcitel*>, std::unique_ptr<CVolno>> m_timeMaps;
    /// The report chosen in this session (null: the first of the list).
    CTlacZostavaSupl* m_pCurrentPrintReport = nullptr;
    /// The grids handed out for editing (stored from then on).
    std::set<std::pair<std::string, const CSuplUcitel*>> m_editedTimeMaps;
    /// Their values when first handed out.
    std::map<std::pair<std::string, const CSuplUcitel*>, STimeMapCells> m_timeMapsAsHandedOut;
    CVolno* TimeMapFor(const CSuplUcitel& ucitel, int nDay) const;
    /// The edited grids become stored ones, so that grids made again keep their values.
    void KeepEditedTimeMaps();
    void RebuildTeacherRecords(int nDay, CChybajuci& absence, CRok& rok);
};
