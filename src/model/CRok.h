#pragma once
// CRok: the school year, the data root of a timetable document. It owns every
// record in typed lists, keeps the calendar counts and the per-timetable
// settings, and reads and writes the whole year through one Serialize.

#include <array>
#include <memory>
#include <shared_mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/JSONNode.h"
#include "model/CChrontaObj.h"
#include "model/CCustomFields.h"
#include "model/CObdobie.h"
#include "model/CPeriod.h"
#include "model/CRokList.h"

class CBudova;
class CDefNastavenie;
class CDozor;
class CDozoryKriteria;
class CDraftZlavaObject;
class CCourseGroup;
class CGrade;
class CSeminar;
class CVztah;
class CVztahAdv;
class CHodina;
class CKarta;
class CPohlad;
class CPohladSeminar;
class CPredmet;
class CTypPredmetu;
class CZiak;
class CZiakPredmet;
class CTriedaSum;
class CPredmetSum;
class CUcebnaSum;
class CUcitelSum;
class CZiakSum;
class CHodinaSum;
class CGlobalSum;
class CImportanceObj;
class CSettings;
class CSkupina;
class CTrieda;
class CUcebna;
class CUcitel;
class IRokDocument;
class IRokServices;

class CRok : public CChrontaObj, public IUcebnaResolver {
    DECLARE_DYNCREATE(CRok)
public:
    /// A new year with the default calendar (1 term, 1 week, 5 days, periods 1..8 with
    /// the zero period off) and default settings.
    explicit CRok(IRokDocument* pDocument = nullptr);
    ~CRok() override;
    CRok(const CRok&) = delete;
    CRok& operator=(const CRok&) = delete;

    static constexpr int kMaxTerms = 12;
    static constexpr int kMaxWeeks = 32;
    static constexpr int kMaxDays = ::kMaxDays;
    static constexpr int kMaxPeriods = 32;

    // --- document --------------------------------------------------------------
    IRokDocument* m_pDocument;  ///< the owning document; null for a free-standing year
private:
    IRokServices* m_pServices;  ///< never null
public:
    /// Format version of the file being read or written; kCurrentFileVersion without a document.
    int GetFileVersion() const;
    /// The year is a working copy (generator threads, undo): readers skip cleaning names.
    bool IsScratchCopy() const;
    /// Marks the owning document modified.
    void SetModified(bool bModified = true);
    /// The students dialog hides classes without students and subjects nobody requests and no
    /// seminar lesson teaches: the year's stored setting (`CSettings::m_bHideUnused`).
    bool IsStudentsHideEmpty() const;
    /// Sets the hide setting; a change marks the year modified, so it is saved with it.
    void SetStudentsHideEmpty(bool bHide);
    /// What the records need of the layers above (duty parts, card look, card generation);
    /// the null object until the document or a test installs one.
    IRokServices& GetServices() const { return *m_pServices; }
    /// Installs the services (null restores the null object); the year does not own them.
    void SetServices(IRokServices* pServices);
    /// The lock of the generator's model builds over this year: reading a time-off grid may
    /// complete it, so builds on several threads take it in turn. It belongs to the year and
    /// goes with it; a build shares its ownership while it holds it.
    const std::shared_ptr<std::shared_mutex>& GetBuildLock() const { return m_pBuildLock; }

private:
    std::shared_ptr<std::shared_mutex> m_pBuildLock = std::make_shared<std::shared_mutex>();

public:
    // --- record lists (owning, in the year's order) ------------------------------
    CRokList<CDen> m_lstDni;         ///< day entries
    CRokList<CTerm> m_lstTermy;      ///< term entries
    CRokList<CTyzden> m_lstTyzdne;   ///< week entries
    CRokList<CPeriod> m_lstPeriody;  ///< periods and breaks, ordered by number (a break before its period)
    CRokList<CUcitel> m_lstUcitelia;          ///< teachers
    CRokList<CSkupina> m_lstSkupiny;          ///< every group of every class
    CRokList<CTrieda> m_lstTriedy;            ///< classes
    CRokList<CBudova> m_lstBudovy;            ///< buildings
    CRokList<CUcebna> m_lstUcebne;            ///< classrooms
    CRokList<CUcebna> m_lstSpecialUcebne;     ///< the eight special rooms, kinds 1..8 in order
    CFastObList m_lstSharedUcebne;            ///< rooms flagged as shared (RebuildSharedUcebne)
    CRokList<CGrade> m_lstGrades;             ///< the 20 grades created with the year
    CRokList<CImportanceObj> m_lstImportance; ///< the eight importance records
    std::unique_ptr<CDefNastavenie> m_pDefNastavenie;  ///< default settings with the palette copy
    CRokList<CTypPredmetu> m_lstTypyPredmetov;  ///< subject types
    CRokList<CPredmet> m_lstPredmety;         ///< subjects
    CRokList<CHodina> m_lstHodiny;            ///< lessons
    CRokList<CKarta> m_lstKarty;              ///< every card of every lesson
    CRokList<CZiak> m_lstZiaci;               ///< students
    CRokList<CZiakPredmet> m_lstZiakPredmety; ///< every course request of every student
    CRokList<CVztah> m_lstVztahy;             ///< basic card relationships
    CRokList<CVztahAdv> m_lstVztahyAdv;       ///< advanced card relationships
    CRokList<CCourseGroup> m_lstCourseGroups; ///< course groups
    CRokList<CSeminar> m_lstSeminare;         ///< legacy electives (turned into seminar lessons on load)
    CRokList<CDozor> m_lstDozory;             ///< supervision duties
    CRokList<CPohlad> m_lstPohlady;           ///< view definitions of the grid, ordered by GetSortKey
    CRokList<CPohladSeminar> m_lstPohladySeminar;  ///< the students dialog's seminar views
    /// The supervision-duty generator's weights (one per year, created with it).
    std::unique_ptr<CDozoryKriteria> m_pDozoryKriteria;
    /// The nineteen relaxation groups of draft mode in their fixed order (made with the year,
    /// not stored in the file).
    CRokList<CDraftZlavaObject> m_lstZlava;
    // Later records take their lists here, each a CRokList of its class: views.

    // --- subjects and subject types (CRok_Predmety.cpp) ------------------------------------
    void AddPredmet(CPredmet* pPredmet);
    void AddTypPredmetu(CTypPredmetu* pTyp);
    /// Deletes the subject's lessons and requests, unlinks it from the other records and deletes it.
    void DeletePredmet(CPredmet* pPredmet);
    /// The first subject whose long name equals the text exactly, or null.
    CPredmet* FindPredmetByName(const std::string& text) const;
    /// The subject whose displayed name equals the text, or null.
    CPredmet* FindPredmetByDisplayedName(const std::string& text) const;
    /// Takes a room out of every subject's allowed-room list (for DeleteUcebna).
    void RemoveUcebnaFromPredmety(CUcebna* pUcebna);

    // --- lessons and cards (CRok_Hodiny.cpp) -------------------------------------------------
    /// Appends the lesson, links it into its teachers', classes' and groups' lists, gives it the
    /// first subject when it has none, and marks the year modified.
    void AddHodina(CHodina* pHodina);
    /// Registers a card with its lesson, the year and once with each class of the lesson's groups.
    void AddKarta(CKarta* pKarta);
    /// AddKarta for a card known not to be in the year's list yet (one just read from the
    /// file): the year's list is not searched for it.
    void AddUnlistedKarta(CKarta* pKarta);
    /// Creates cards until the lesson has as many as its count.
    void CreateMissingKarta(CHodina* pHodina);
    /// Edits a lesson in place keeping its cards' placements (the model side; the dialog flag is
    /// for the caller). Returns true when the lesson changed; bFullRefresh asks for a full redraw.
    bool ModifyHodina(CHodina* pHodina, bool bShowDialog, CPredmet* pNewPredmet, int nNewCount,
                      int nNewLengthIndex, bool* pbFullRefresh = nullptr);
    /// ModifyHodina with an edited copy (the lesson dialog's): saves the cards' positions, resets
    /// the lesson from the copy (CHodina::ApplyEdit with the two student lists), restores the
    /// positions (rooms only where still allowed) and rebuilds the student groups. A card that no
    /// longer fits (it would run past the day's end, or share a position with a card of its
    /// teachers or groups that it did not share one with before) stays off the timetable; their
    /// number goes to pnTakenOff. False when the lesson is not in the year. The copy may be the
    /// lesson itself.
    bool ModifyHodinaFrom(CHodina* pHodina, CHodina& edited, CPredmet* pNewPredmet, int nNewCount,
                          int nNewLengthIndex, const CObList* pZiaci1 = nullptr,
                          const CObList* pZiaci2 = nullptr, bool* pbFullRefresh = nullptr,
                          int* pnTakenOff = nullptr);
    /// Takes the lesson out of the year with its cards and back-references; deletes it when asked.
    void DeleteHodina(CHodina* pHodina, bool bDelete);
    /// Deletes one card; the lesson goes with its last card.
    void DeleteKarta(CKarta* pKarta);
    /// Takes one card out of the year's and its classes' card lists (week cycles recomputed);
    /// with bDelete also off the timetable (rooms released), out of its lesson's list, and
    /// deletes it. Without bDelete the card keeps its lesson and position, ready for AddKarta.
    void DetachKarta(CKarta* pKarta, bool bDelete);  // CRok_Karty.cpp
    /// Least common multiple of the classes' week cycles (and the subjects' with the flag).
    int GetCycleLength(bool bIncludePredmety) const;
    /// The lesson side of deleting a teacher: lessons taught by the teacher alone are deleted,
    /// the teacher leaves the others.
    void RemoveUcitelFromHodiny(CUcitel* pUcitel);
    /// The lesson side of deleting a group: the group leaves every lesson (the class's cards
    /// and lesson lists follow); with bDeleteEmpty a lesson left without groups and seminar
    /// classes is deleted.
    void RemoveSkupinaFromHodiny(CSkupina* pSkupina, bool bDeleteEmpty);
    /// The lesson side of deleting a class (after its groups): the class leaves the seminar
    /// classes; a lesson left without seminar classes and groups is deleted.
    void RemoveTriedaFromHodiny(CTrieda* pTrieda);
    /// The lesson side of deleting a room: it leaves every slot list (sections kept) and the
    /// derived lists are rebuilt.
    void RemoveUcebnaFromHodiny(CUcebna* pUcebna);

    // --- students and course requests (CRok_Ziaci.cpp) ----------------------------------------
    void AddZiak(CZiak* pZiak);
    /// Removes the student with its course requests and deletes it.
    void DeleteZiak(CZiak* pZiak);
    /// Links a request with a student into the year, the student and the subject, unless the year
    /// already holds one for that student and subject (then nothing is linked).
    void AddZiakPredmet(CZiakPredmet* pRequest);
    /// Takes the student out of the request's groups, unlinks the request and deletes it when asked.
    void DeleteZiakPredmet(CZiakPredmet* pRequest, bool bDelete);
    /// Deletes the course requests of the students for the subjects. When asked, first a
    /// Yes/No/Cancel question names the students who have such requests ("#3610", "#3609");
    /// nothing is deleted unless the answer is Yes. The number of requests deleted.
    int DeleteZiakPredmetsAsk(const std::vector<CZiak*>& students, const std::vector<CPredmet*>& subjects, bool bAsk);
    /// Regroups the students of each class into automatic groups by their choices.
    void RebuildStudentGroups();
    /// Drops from students the lessons of classes they do not belong to.
    void RemoveZiakFromForeignHodina();
    /// Course requests of an importance (-6: every importance but 4..7); only unplaced ones when asked.
    int CountStudentSubjects(int nImportance, bool bUnplacedOnly) const;

    // --- view definitions (CRok_Pohlady.cpp) --------------------------------------------------
    /// The current view definition (one of m_lstPohlady), or null.
    CPohlad* GetCurrentPohlad() const { return m_pCurrentPohlad; }
    /// Makes the view current; a view that is not in the list makes none current.
    void SetCurrentPohlad(CPohlad* pPohlad);
    /// Creates the missing built-in views (types 0, 13, 3, 4, 7, 8, 11, 5, 6), orders the
    /// list by GetSortKey and chooses a current view when the current one is not in the list.
    void EnsureDefaultPohlad();
    /// Appends seminar views of types 10 and 9 when none of type 9 exists, and one of type
    /// 12 when none of that type exists.
    void EnsureSeminarPohlady();
    /// Takes a new view into the list: owner, a free record id when it has none, its card
    /// kinds from its type; the list is ordered again.
    void AddPohlad(CPohlad* pPohlad);
    /// Deletes a view of the list; deleting the current one makes the first view current.
    bool DeletePohlad(CPohlad* pPohlad);
    /// Orders the view list by GetSortKey (stable).
    void SortPohlady();
    /// Takes a class or teacher that is being deleted out of the lists of every view (the grid's
    /// and the students dialog's seminar views).
    void RemoveRecordFromPohlady(const CObject* pRecord);
    /// The first view of type 0 (classes), or null.
    CPohlad* FindMainPohlad() const;
    /// The first view of that type, or null.
    CPohlad* FindPohladByType(int nType) const;
    /// The first view of type 13, or null.
    CPohlad* FindPohladKind13() const { return FindPohladByType(13); }
    /// Sets the card kinds of the main and standard views (types 0, 13, 3, 7, 5) from their types again.
    void ReinitDefaultPohlad();
    /// After the timetable settings are read: unless they keep the views' card settings,
    /// the built-in views (all but types 2, 9, 10 and 12) take their kinds from their types.
    void ApplyPohladKindsSetting();

    // --- supervision duties (CRok_Dozory.cpp) ------------------------------------------------
    /// The teacher's first duty at the position (-1 on either side matches any term or week),
    /// or null.
    CDozor* FindDozor(const CObject* pUcitel, int nTerm, int nWeek, int nDay, int nIndex, bool bBreak) const;
    /// Empties the list and appends the duties whose teacher or place is the record, on the day
    /// (any day for a negative one), at the index, of the kind (nKind -1 any, 0 period, 1 break),
    /// and in the term and week (-1 on either side matches); true when one was found.
    bool CollectDozorFor(const CObject* pRecord, int nTerm, int nWeek, int nDay, int nIndex, int nKind,
                         CObList& out) const;
    /// The place's first duty exactly at the position, made when there is none.
    CDozor* FindOrAddDozor(CUcebna* pUcebna, int nTerm, int nWeek, int nDay, int nIndex, bool bBreak);
    /// Makes the number of the place's duties exactly at the position equal to nCount: surplus
    /// duties go from the end of the list, missing ones are appended without a teacher.
    void SetDozorCount(CUcebna* pUcebna, int nTerm, int nWeek, int nDay, int nIndex, bool bBreak, int nCount);
    /// Some room needs supervision or is the place of a duty.
    bool HasSupervisedUcebna() const;

    // --- relationships (CRok_Vztahy.cpp) ---------------------------------------------------------
    /// Empties the list and fills it with the basic relationships, then the advanced ones,
    /// sorted by their order numbers (unnumbered ones after the highest, in list order; ties in
    /// list order); then renumbers them 1, 2, ... in that order.
    void GetRelationsInOrder(CObList& out);

    // --- relaxation groups of draft mode (CRok_Zlava.cpp) ------------------------------------
    /// Makes the nineteen groups, inactive and strict, in their fixed order (the constructor calls it).
    void CreateZlavaGroups();
    /// Empties the list, then appends the child entries that directly follow the entry.
    void GetZlavaChildren(const CDraftZlavaObject* pParent, CFastObList& out) const;
    /// The entry of a relaxation key, or null.
    CDraftZlavaObject* FindZlava(int nKey) const;

    // --- summary records (students/SummaryRecords.cpp) -------------------------------------------
    /// Makes the seven summary records, in the order class, subject, room, teacher, student,
    /// lesson, global (the constructor calls it).
    void CreateSummaryRecords();
    /// The summary records, each standing for all records of its kind (owned, in that order).
    CFastDObList m_lstSummary;
    CTriedaSum* GetTriedaSum() const;
    CPredmetSum* GetPredmetSum() const;
    CUcebnaSum* GetUcebnaSum() const;
    CUcitelSum* GetUcitelSum() const;
    CZiakSum* GetZiakSum() const;
    CHodinaSum* GetHodinaSum() const;
    CGlobalSum* GetGlobalSum() const;
    /// The record is one of the year's summary records.
    bool IsSummaryRecord(const CObject* pRecord) const;

    // --- teachers (CRok_Ucitelia.cpp) ----------------------------------------------------
    /// Appends the teacher (giving it an id when it has none) and marks the year modified.
    void AddUcitel(CUcitel* pUcitel);
    /// Removes the teacher with everything that refers to it and deletes it.
    void DeleteUcitel(CUcitel* pUcitel);
    /// The first teacher whose name (short name) equals the text exactly, or null.
    CUcitel* FindUcitelByName(const std::string& text) const;
    CUcitel* FindUcitelByShortName(const std::string& text) const;
    /// The first teacher whose displayed name (the record's name operation) equals the text exactly, or null.
    CUcitel* FindUcitelByDisplayedName(const std::string& text) const;

    // --- classes and groups (CRok_Triedy.cpp) -------------------------------------------------
    /// Appends the class and, when asked, its groups to the year's group list.
    void AddTrieda(CTrieda* pTrieda, bool bWithSkupiny);
    /// False when the group is not in the year; otherwise removes it from its lessons (deleting,
    /// when asked, lessons left without any group), its class and the year, and deletes it.
    bool DeleteSkupina(CSkupina* pSkupina, bool bDeleteHodinyWithoutSkupina);
    /// Removes the class with its students and groups, unlinks it and deletes it.
    void DeleteTrieda(CTrieda* pTrieda);
    /// The class whose name equals the text (without bExact also ignoring case), or null.
    CTrieda* FindTriedaByName(const std::string& text, bool bExact) const;
    CTrieda* FindTriedaByShortNameNoCase(const std::string& text) const;
    /// Takes a group into the year's groups list (owner, a free id when it has none); the
    /// class that made it no longer owns it. Does nothing for a group already in the list.
    void AddSkupina(CSkupina* pSkupina);

    // --- rooms and buildings (CRok_Ucebne.cpp) -------------------------------------------------
    void AddUcebna(CUcebna* pUcebna);
    void AddBudova(CBudova* pBudova);
    /// Removes the room from everything that refers to it and deletes it.
    void DeleteUcebna(CUcebna* pUcebna);
    /// The room whose name or short name equals the text (without bExact also ignoring case), or null.
    CUcebna* FindUcebnaByName(const std::string& text, bool bExact) const;
    /// The special room of a kind 1..8, or null.
    CUcebna* GetSpecialUcebnaByKind(int nKind) const;
    /// Appends the year's rooms flagged as shared.
    void CollectSharedUcebna(CFastObList& out) const;
    /// Rebuilds m_lstSharedUcebne from the rooms' shared flags.
    void RebuildSharedUcebne();
    /// Rebuilds the shared-room list and every room's card list, and drops empty nearby entries.
    void RebuildUcebnaCaches();
    /// The name and short name of the room CreateClassRooms makes for the class.
    static std::string ClassRoomName(const CTrieda& trieda);
    static std::string ClassRoomShortName(const CTrieda& trieda);
    /// A room CreateClassRooms made: its name and short name have the forms it gives them.
    static bool IsClassRoom(const CUcebna& ucebna);
    /// Deletes the rooms made for the classes before (IsClassRoom), then makes one room per
    /// class, in the classes' order, as the class's home classroom. Answers the rooms made.
    int CreateClassRooms();
    /// Takes the first occurrence of the room out of a sectioned room list and, unless only
    /// removing, appends it to the section of kind 5..8; the list is written back in its
    /// normal form (optimal rooms without a head, then each non-empty section behind its
    /// head). False (list unchanged) for a null room, a section head, or a section outside
    /// 5..8 when not only removing.
    bool MoveUcebnaToSection(CObList& list, CUcebna* pUcebna, int nSection, bool bRemoveOnly) const;

    CCustomFields m_CustomFields;    ///< the school-level custom fields (table 4)

    // --- counts ------------------------------------------------------------------
    int GetTermCount() const { return m_nTermCount; }
    int GetTyzdenCount() const { return m_nTyzdenCount; }
    int GetDenCount() const { return m_nDenCount; }
    /// P: the highest period number + 1.
    int GetPeriodCount() const { return m_nPeriodCount; }
    /// Count of the terms (ObdobieTerms), weeks (ObdobieWeeks) or days (ObdobieDays); 32 for other kinds.
    int GetObdobieCount(int nKind) const;
    /// 1 while the zero period is switched off.
    int m_nZeroPeriodOff = 1;
    bool IsZeroPeriodOff() const { return m_nZeroPeriodOff != 0; }
    /// The first valid period index: 1 with the zero period off, else 0.
    int GetFirstPeriod() const { return IsZeroPeriodOff() ? 1 : 0; }
    /// Valid periods are 0..P-1, or 1..P-1 with the zero period off.
    bool IsValidPeriod(int nPeriod) const { return nPeriod >= GetFirstPeriod() && nPeriod < m_nPeriodCount; }

    /// Sets the numbers of terms (1..12), weeks (1..32) and days (1..10) and rebuilds the
    /// calendar lists; false (nothing changed) when a count is out of range.
    bool SetObdobieCounts(int nTerms, int nWeeks, int nDays);
    /// Sets P: creates the missing numbered periods and deletes the periods and breaks
    /// numbered P or above; false when P is above kMaxPeriods or leaves no valid period.
    bool SetPeriodCount(int nCount);
    /// The counts a placement must stand within: terms, weeks, days, the first period and P.
    struct SCalendarCounts {
        int nTerms = 1;
        int nWeeks = 1;
        int nDays = 1;
        int nFirstPeriod = 1;
        int nPeriodCount = 2;
    };
    /// The year's counts now.
    SCalendarCounts GetCalendarCounts() const;
    /// The placed card stands inside the counts: its periods between the first and the last
    /// period, its day bits within the day count, and some of its weeks and of its lesson's
    /// terms below their counts (a card keeps what is left of weeks or terms of which some are
    /// cut; an empty mask, as old files may hold, is left as it is).
    static bool KartaFitsTheCalendar(const CKarta& karta, const SCalendarCounts& counts);
    /// KartaFitsTheCalendar with the year's counts now.
    bool KartaFitsTheDays(const CKarta& karta) const;
    /// How many placed cards would go off the timetable with those counts (for the question
    /// before a cut).
    int CountKartaOutsideTheCalendar(const SCalendarCounts& counts) const;
    /// Makes the year sound after fewer terms, weeks, days or periods, or the zero period
    /// switched off: a placed card that does not fit goes off the timetable, the others and
    /// their lessons keep only the weeks and terms still there, the time-off grids forget the
    /// cells outside the counts and the supervision duties outside them are deleted. Answers
    /// how many cards went off the timetable.
    int TakeOffKartaOutsideTheDays();
    /// Takes a calendar entry into the list of its kind: gives it the year as owner and,
    /// when it has none, a free record id, then appends it. False (the entry is not
    /// taken) for an entry of no known kind.
    bool AddObdobie(CObdobie* pEntry);
    /// Takes a period or break into the bell list (owner, free id when 0) at its place by number.
    void AddPeriod(CPeriod* pPeriod);
    /// A new entry of the kind (ObdobieKind), in no list yet; null for another kind.
    static CObdobie* NewObdobie(int nKind);
    /// How many lessons have the entry as their term, week or day definition.
    int CountHodinyUsingObdobie(const CObdobie* pEntry) const;
    /// Deletes a set of the user's (an entry neither "all" nor single) from its list when no
    /// lesson uses it; the default day of new lessons and the entry the grid shows fall back to
    /// theirs when they were that set. False, and nothing changed, otherwise.
    bool DeleteObdobie(CObdobie* pEntry);
    /// The definitions dialogs of the week, term and day sets (wizard/dlg/CObdobiaDefDlg.cpp,
    /// with the dialogs): true when the user changed the sets.
    bool ShowTyzdenDefDialog();
    bool ShowTermDefDialog();
    bool ShowDenDefDialog();
    /// Switches the zero period on (creating period 0 when missing) or off (removing
    /// period 0 with breaks 0 and 1, and clearing m_bAllowZeroPeriod).
    void EnableZeroPeriod(bool bOn);

    // --- expression network ----------------------------------------------------------
    /// Partition pools of the generator's expression network (owning; the last is the
    /// current one). The year only keeps them so that they live as long as the year;
    /// the generator library makes and finds them (GetEkvivalenciaPool).
    CFastDObList m_lstEkvivalenciaPools;
    /// The generator's remembered values (what its variables held at the last write-back),
    /// kept here so that they pass from one generator to the next; the generator library
    /// makes and reads them (GetRememberedValues).
    std::shared_ptr<void> m_pGeneratorMemory;

    // --- settings ------------------------------------------------------------------
    /// The timetable's settings record (created with the year; the document stores it).
    std::unique_ptr<CSettings> m_pSettings;
    int m_nNameFormat;                 ///< person-name format 0..7
    bool m_bNameFormatChosen;
    bool m_bShortNamesRepeatNames;     ///< short names repeat the full names
    bool m_bUseNumbers;                ///< the numbers option
    bool m_bOwnBellTimes;              ///< own bell times (a JSON "bell" read switches it on)
    bool m_bUvazokShowsPlaced;         ///< workload texts show placed periods
    bool m_bOwnSubjectText;            ///< some lesson carries its own subject text
    bool m_bStudentCount;              ///< student counts in use
    bool m_bLessonMinutes;             ///< lesson minutes in use
    bool m_bWideTeacherList;           ///< wide teacher list
    bool m_bExactNames;                ///< name lookups match exactly
    bool m_bNonPlacedColumn;           ///< the "Non Placed" workload column
    int m_nSpecialMode;                ///< 1 or 2 for particular school systems, else 0
    int m_nYearNumber;                 ///< the year's number field
    int m_nMode;                       ///< mode value, 1 in every new document
    std::array<std::string, kMaxDays> m_strDayNames;  ///< per day: empty, or name ";" short name
    int m_nBuildingTransfer;           ///< periods needed to move between buildings, 0..9
    bool m_bOneBuildingPerDay;
    int m_nDenLabelMode;               ///< day labels: 0 short names, 1 the days' names
    std::array<int, 10> m_nOptionWord; ///< option words 1..10 at [0..9]
    int m_nHebrewOptionA;
    bool m_bHebrewOptionB;
    bool m_bHebrewOptionC;
    int m_nHebrewOptionD;
    int m_nHebrewDayOption;
    // generation settings
    int m_nGenerLevel;                 ///< 1 normal, 2 large, 3 huge
    int m_nRelaxMode;                  ///< 0 strict, 1 relaxed, 2 relaxed with points
    bool m_bDraftMode;
    int m_nGenerMode;                  ///< record id of the chosen generation mode, 0 none
    bool m_bStrictAllowed;
    /// The day entry new lessons get, by record id; -1 (or an id no entry has) is the first
    /// any-one-day entry. Stored in the year's own parts.
    int m_nDefaultDenId = -1;
    /// The timetable type 0..2 of the settings pages. Stored in the year's own parts.
    int m_nTimetableType = 0;
    /// The preview rows of the grid: the switch, the row count 1..13 and the second option.
    /// Stored in the year's own parts with the settings above.
    bool m_bPreviewRows = false;
    int m_nPreviewRowCount = 1;
    bool m_bPreviewRowsOption = false;
    /// The day entry new lessons get: the chosen one while it exists, else the first
    /// any-one-day entry, else the all-days entry.
    CDen* GetDefaultDen() const;
    /// Sets the timetable type; types 1 and 2 also set the settings' choice C to 1.
    void SetTimetableType(int nType);
    bool m_bNahodneGener;              ///< randomised generation
    bool m_bUcitelZaSebou;             ///< limit of teachers' consecutive periods
    int m_nUcitelZaSebou;
    bool m_bUcitelDiery;               ///< limit of teachers' gaps
    int m_nUcitelDiery;
    bool m_bAllowZeroPeriod;           ///< the generator may use the zero period
    /// Room capacities count this many percent more students; -1 no tolerance (not stored).
    int m_nKapacitaTolerancia = -1;
    /// Seminar sections may hold this many percent more (or fewer) students than the even
    /// share of their requests (not stored).
    int m_nSekciaTolerancia = 0;
    /// Teachers' gaps are counted by the alternative rule (from the first period; not stored).
    bool m_bAlternativeGapRule = false;
    /// The student-to-class assignment search balances boys and girls (its last Start; not stored).
    bool m_bAssignGenderBalance = true;
    /// The students dialog's subject pane shows the co-requested subjects (not stored).
    bool m_bStudentsCoRequests = false;
    bool m_bSpreadEvenly;
    /// Cards counted when the test generation last handed over to a full one (0: none); the
    /// start dialog's test reminder compares it with the present card count. Not stored.
    int m_nHandoverCards = 0;
    int m_nSeminarPercentA;            ///< advanced seminar dialog: first percentage (30)
    int m_nSeminarPercentB;            ///< second percentage (10)
    int m_nSeminarPercentC;            ///< third, -1 = not set

    /// Every setting back to its default (counts and lists are not touched).
    void ResetSettings();
    /// The generation settings back to their defaults.
    void ResetGeneratorSettings();
    /// Special mode 1 allows features 1, 2 and 4, mode 2 features 1 and 4, other modes none.
    bool TestModeFeature(int nFeature) const;
    /// For subjects (0), classes (1) and teachers (3): the numbers option is on or some
    /// record of the kind has a number; false for other kinds.
    bool UsesNumbers(int nTableType) const;
    /// The school-level custom field "#1167".
    std::string GetSchoolYearText() const;
    void SetSchoolYearText(const std::string& text);

    // --- calendar finders --------------------------------------------------------------
    /// The list of the kind as a plain list (terms, weeks or days); null for other kinds.
    const CFastObList* GetObdobieList(int nKind) const;
    /// The first entry of type 0 (all), or null.
    CTerm* FindAllTermEntry() const;
    CTyzden* FindAllTyzdenEntry() const;
    CDen* FindAllDenEntry() const;
    /// The single entry (type 1) of an index, or null.
    CTerm* FindTermByIndex(int nIndex) const;
    CTyzden* FindTyzdenByIndex(int nIndex) const;
    CDen* FindDenByIndex(int nIndex) const;
    /// The first entry whose first mask equals the mask (choice entries, types 2 and 4, are
    /// skipped), or null.
    CTerm* FindTermByMask(int nMask) const;
    CTyzden* FindTyzdenByMask(int nMask) const;
    CDen* FindDenByMask(int nMask) const;
    /// Index of the single entry whose first mask equals the mask, 0 when none.
    int GetTermIndexByMask(int nMask) const;
    int GetTyzdenIndexByMask(int nMask) const;
    int GetDenIndexByMask(int nMask) const;
    /// The entry of the kind (ObdobieKind) that the grid shows, null for all of them. An entry
    /// that has left its list counts as none. Not saved: every opened year shows everything.
    CObdobie* GetCurrentObdobie(int nKind) const;
    /// Makes the entry (of the kind's list, or null for all) the one the grid shows.
    void SetCurrentObdobie(int nKind, CObdobie* pEntry);
    /// The first and last index of the kind that the grid shows: the current single entry's
    /// index, else 0 to the year's count - 1.
    std::pair<int, int> GetCurrentIndexRange(int nKind) const;
    /// Whether the main window offers the days gallery (on in every year).
    bool m_bDayGallery = true;
    /// Label of day 0..9 for grids: the short name (the name when the day-label mode is 1);
    /// empty above 9 or without such a day.
    std::string GetDenLabel(int nIndex) const;
    /// Name (or short name) of the single day of the index; empty when none.
    std::string GetDenNameByIndex(int nIndex, bool bShort = false) const;
    /// Default name of a single day: the day-name text when set, else the built-in name.
    std::string GetDefaultDenName(int nIndex, bool bShort) const;
    /// Stores the day-name text of the index and gives the single day of that index the names
    /// it now yields (an emptied text: the built-in names), so the grids and prints show them.
    void SetDayNameText(int nIndex, const std::string& text);

    // --- periods -------------------------------------------------------------------
    /// The first period (or break) entry of that number that is not a placeholder, or null.
    CPeriod* FindPeriod(int nNumber, bool bBreak) const;
    /// Name of a period or break (long or short form). An unknown period gives its number,
    /// an unknown break the previous period's name, "/" and its number.
    std::string GetPeriodOrBreakName(int nIndex, bool bBreak, bool bLong) const;

    // --- lists by kind ------------------------------------------------------------------
    /// The list of the records of a table kind (RokTableType): 6 periods; null for kinds
    /// whose records do not exist (yet).
    CFastObList* GetListByType(int nTableType);
    const CFastObList* GetListByType(int nTableType) const;

    // --- rooms (answers come once the rooms exist) -----------------------------------------
    CRecord* FindUcebnaById(int nId) const override;
    CRecord* GetSpecialUcebna(int nKind) const override;
    int GetSpecialUcebnaKind(const CRecord* pRoom) const override;

    // --- identity and archive -----------------------------------------------------------
    int GetObjectTypeCode() const override { return ObjectTypeSchoolYear; }
    CRok* GetOwningRok() const override { return const_cast<CRok*>(this); }
    /// The whole year in the order of CRok_Serialize.cpp; a damaged archive raises
    /// CArchiveException (the year is then half-read and must be discarded).
    void Serialize(CArchive& ar) override;

    /// The lesson with the record id as m_lstHodiny.FindById gives it (the first listed with it):
    /// while the lessons are read, from an index of the lessons read so far (a card read names
    /// its lesson by id, and the walk over the list missed the caches at every lesson).
    CHodina* FindHodinaById(int nId) const;

private:
    /// The rest of AddKarta once the card is in the year's list: its lesson and classes.
    void RegisterListedKarta(CKarta* pKarta);
    /// While the lessons are read: the first lesson read with each record id (null otherwise).
    struct SReadHodinaIds;
    SReadHodinaIds* m_pReadHodinaIds = nullptr;
    /// While the lessons are read: the classes that got cards, whose week cycle is computed
    /// once when the reading ends instead of after every card (null otherwise).
    std::vector<CTrieda*>* m_pPendingWeekCycles = nullptr;
    struct ArchiveStep;
    static const ArchiveStep s_archiveSteps[];
    static const ArchiveStep s_postLoadSteps[];

    // Records made with every new year.
    void CreateSpecialUcebne();     // CRok_Ucebne.cpp
    void CreateDefaultRecords();    // CRok_Defaults.cpp: grades, importance objects, default settings

    // Archive steps (see CRok_Serialize.cpp for their order) and post-load resolution.
    void SerializeUcitelia(CArchive& ar);      // CRok_Ucitelia.cpp
    void ResolveUcitelIds(CArchive& ar);
    void SerializeSkupiny(CArchive& ar);       // CRok_Triedy.cpp
    void SerializeTriedy(CArchive& ar);
    void ResolveTriedaIds(CArchive& ar);
    void SerializeBudovy(CArchive& ar);        // CRok_Ucebne.cpp
    void SerializeUcebne(CArchive& ar);
    void ResolveUcebnaIds(CArchive& ar);
    void DropEmptyBudovy(CArchive& ar);
    // grades (CRok_Defaults.cpp)
    /// The grade list (count, then each grade); loading replaces the year's grades.
    void SerializeGrades(CArchive& ar);

    void SerializeTypyPredmetov(CArchive& ar);  // CRok_Predmety.cpp
    void SerializePredmety(CArchive& ar);
    void ResolvePredmetIds(CArchive& ar);
    void SerializeHodiny(CArchive& ar);         // CRok_Hodiny.cpp: lessons with their cards
    void ResolveHodinaIds(CArchive& ar);
    void SerializeZiaci(CArchive& ar);          // CRok_Ziaci.cpp: students and course requests
    void ResolveZiakIds(CArchive& ar);

    void SerializeDozory(CArchive& ar);        // CRok_Dozory.cpp: the duties, numbered by position
    void SerializeDozoryKriteria(CArchive& ar);
    void SerializeVztahy(CArchive& ar);        // CRok_Vztahy.cpp: basic and advanced relationships
    void ResolveVztahIds(CArchive& ar);
    /// Takes a deleted subject or class out of every basic relationship and rebuilds the
    /// description of each one that held it.
    void RemoveRecordFromVztahy(const CObject* pRecord);
    void SerializeCourseGroups(CArchive& ar);  // CRok_Kurzy.cpp: course groups and seminars
    void ResolveCourseGroupIds(CArchive& ar);

    void SerializePohlady(CArchive& ar);        // CRok_Pohlady.cpp: views, seminar views, current view
    void SerializeOwnParts(CArchive& ar);       // CRok_Serialize.cpp: the parts this program adds
    void SerializeSettingsPart(CArchive& ar);   // CRok_Serialize.cpp: default day, timetable type
    void SerializeCalendarChoice(CArchive& ar);  // CRok_Serialize.cpp: the current term, week and day
    void SerializeZlavaTable(CArchive& ar);     // CRok_Zlava.cpp: the draft relaxation table
    void EnsurePohladyAfterLoad(CArchive& ar);

    void SerializeSettings(CArchive& ar);
    void SerializeDni(CArchive& ar);
    void SerializeTermy(CArchive& ar);
    void SerializeTyzdne(CArchive& ar);
    void SerializePeriody(CArchive& ar);
    void RepairCalendarAfterLoad(CArchive& ar);

    /// Brings the three calendar lists in line with the counts (see CRok_Calendar.cpp).
    void RebuildCalendar(int nOldTerms, int nOldWeeks, int nOldDays, bool bDropTermChoices);
    /// Lessons whose term, week or day definition has left its list take the "all" entry (the
    /// default day entry for days).
    void RepointHodinyToListedObdobie();
    void CreateMissingPeriods();
    void SortPeriods();

    CPohlad* m_pCurrentPohlad = nullptr;  ///< one of m_lstPohlady, or null
    std::array<CObdobie*, 3> m_currentObdobie{};  ///< by ObdobieKind; null: all
    int m_nTermCount = 1;
    int m_nTyzdenCount = 1;
    int m_nDenCount = 5;
    int m_nPeriodCount = 9;
};
