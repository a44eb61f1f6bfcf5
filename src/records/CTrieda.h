#pragma once
// CTrieda: a class (form) of the school year with its groups and divisions, its
// time-off grid and class-teacher positions, its home classrooms, its grade and
// the rules the generator applies to its timetable.
//
// Groups: the class's list only points; the year's groups list owns the groups.
// Groups that the class makes before it is added to the year (CreateDefaultSkupina,
// ImportDeleniaText) belong to the class until the year takes them (CRok::AddTrieda
// with its groups, or CRok::AddSkupina); a class deleted before that deletes them.

#include <string>
#include <vector>

#include "core/CFastObList.h"
#include "core/CXList.h"
#include "model/CRokObject.h"
#include "records/CVolno.h"

class CGrade;
class CHodina;
class CPredmet;
class CSkupina;
class CStringVector;
class CUcitel;

class CTrieda : public CRokObject {
    DECLARE_DYNCREATE(CTrieda)
public:
    /// The defaults of a new class; creates the main grid (kind 2), the class-teacher
    /// positions grid (kind 4) and the custom fields.
    CTrieda();
    /// Deletes both grids and the groups the year has not taken; the lists are emptied
    /// without deleting what they point to.
    ~CTrieda() override;

    // --- fields (in declaration order of the record) ------------------------------------
    CXList m_lstSkupiny;               ///< groups in division order (not owned)
    CXList m_lstKarty;                 ///< cards of lessons of the class (kept by the year; not stored)
    CXList m_lstUcebne;                ///< home classrooms (not owned); JSON "classroomids"
    bool m_bPrintSubjectPictures = true;  ///< "printsubjectpictures"
    int m_nBell = 0;                   ///< bell times the class uses (0 = default); "bell"
    int m_nDeleniaCount = 0;           ///< number of divisions, division 0 included
    int m_bDruheHodiny = 0;
    int m_bMaxNeedsPreparation = 0;    ///< "maxneedspreparation" limit on
    int m_nMaxNeedsPreparation = 5;    ///< that limit (1..20 in the details dialog)
    int m_nWeekCycle = 1;              ///< lcm of the week cycles of the class cards' lessons; not stored
    int m_bKoncitNaraz = 0;
    int m_nLunchPeriodFrom = 5;        ///< "lunch_periodfrom": first period of the lunch window
    int m_nLunchPeriodTo = 7;          ///< "lunch_periodto": last period of the lunch window
    int m_bSecondLunch = 0;
    int m_bLunch = 0;                  ///< the lunch break rule is on
    int m_nLegacyValue = 1;            ///< stored and read back, always 1 after loading
    int m_nManualnyBlok = 0;           ///< block mode: 0 one run a day, 1 the four limits below, 2 free periods allowed
    int m_nMinBlokOd = 1;              ///< mode 1: latest period at which a day begins
    int m_nMinBlokDo = 5;              ///< mode 1: earliest period at which a day ends
    int m_nMaxVyucDo = -1;             ///< mode 1: latest period at which a day ends, -1 = not set
    int m_nMaxVyucOd = -1;             ///< mode 1: earliest period at which a day begins, -1 = not set
    int m_bMaxQuestionMarked = 0;      ///< "maxquestionmarked" limit on
    int m_nMaxQuestionMarked = 3;
    // The saved names of the name-hiding command are the base's m_strSavedName and
    // m_strSavedShortName; the archive stores them in place of the shown names.
    CVolno m_VolnoClassTeacher{VolnoKindClassTeacherPos};  ///< class-teacher positions, all 0 at first
    int m_bClassTeacherPos = 0;        ///< "classteacherpos": the positions are in use
    std::string m_strAdvanced;         ///< free text of the advanced dialog
    int m_bPeriodsPerDay = 0;          ///< the two limits below are on ("minperiodsday", "maxperiodsday")
    int m_nMinPeriodsPerDay = 0;
    int m_nMaxPeriodsPerDay = 32;
    int m_bExtraLimit = 0;
    int m_nExtraLimit = 5;             ///< 1..10 in the advanced dialog
    int m_nWork = 0;                   ///< work value; not stored
    CGrade* m_pGrade = nullptr;        ///< the class's grade (not owned)
    std::string m_strNumber;           ///< the class's number

    // --- the day-count limit -----------------------------------------------------------
    /// The name of the custom field that keeps the day-count limit (the record's archive and
    /// exchange layouts have no place for it).
    static constexpr const char* kMaxDniField = "maxDni";
    /// The most days a week the class may be taught; -1 when the limit is off.
    int GetMaxDni() const;
    /// Sets the limit (0 and up; 0 counts as 1 day for the generator); negative turns it off.
    void SetMaxDni(int nDays);

    // --- identity -------------------------------------------------------------------
    int GetObjectTypeCode() const override { return ObjectTypeClass; }
    std::string GetNumberText() const override { return m_strNumber; }
    /// Sets the owner to the year, the week cycle to 1, binds both grids to the class and
    /// its year, and switches the block mode to 2 when the timetable-type questionnaire
    /// answered "gaps" with no or the year's special mode is 1 or 2.
    void AttachToRok(CRok* pRok);
    /// Sets the owning year and binds both grids to the class (list readers call it).
    void AttachOwner(CObject* pOwner) override;

    // --- queries ---------------------------------------------------------------------
    /// The first teacher of the year whose class list holds the class, or null.
    CUcitel* GetTriednyUcitel() const;
    /// That teacher's long name, or empty text.
    std::string GetTriednyUcitelName() const;
    /// The long names of every such teacher in teacher-list order, joined with ", ".
    std::string GetTriednyUcitelText() const;
    /// Short names of the home classrooms joined with ", ".
    std::string GetUcebneText() const;
    /// The grade's name, or "???" without a grade.
    std::string GetGradeName() const;
    /// The members of the entire-class group (in member order, or sorted by long name);
    /// returns their number (0 without an entire-class group). A null list only counts.
    virtual int CollectEntireZiak(CFastObList* pList, bool bSorted) const;
    int CollectSkupinaZiak(CFastObList* pList, bool bSorted) const { return CollectEntireZiak(pList, bSorted); }
    /// The number of members of the entire-class group (the summary class: every student).
    int GetZiakCount() const;
    /// Empties the list, then appends every student of the year whose class is this class.
    void CollectZiak(CFastObList& list) const;
    /// The number of the year's students whose class is this class.
    int CountZiak() const;

    // --- lessons (CTrieda_Lessons.cpp) -------------------------------------------------
    /// Appends, unless already there, every lesson of every group's lesson list, groups in
    /// order; with bWithSeminar then every lesson of the year whose seminar classes hold the class.
    void CollectLessons(CFastObList& list, bool bWithSeminar) const;
    /// CollectLessons, with the seminar lessons when flag 1 or 2 is set.
    void AppendLessons(CFastObList& out, int nFlags) const override;
    /// One of the lesson's groups belongs to the class, or (flag 2) its seminar classes hold it.
    bool IsInLesson(const CObject* pLesson, int nFlags) const override;
    /// The placed cards of the class cards; with flag 1 or 2 as every record (the seminar
    /// lessons' cards are not class cards).
    void GetCards(CFastObList& out, int nFlags) const override;
    /// The lessons whose seminar classes hold the class, ordered by seminar group number
    /// (a lesson goes before listed lessons with the same number), inserted into the list when
    /// one is given; their number.
    int CollectSeminarHodina(CFastObList* pList) const;
    /// Periods per week of the class's lessons with seminar lessons, the class as context.
    std::string GetPeriodsPerWeekText() const override;
    /// -1.0 with more than one term; else the periods per week in the week of that index of the
    /// class's lessons (with seminar lessons, without those whose week may vary); -1.0 when the
    /// descriptor cannot tell.
    double GetPeriodsPerWeekInTyzden(int nWeek) const;
    /// Appends one new descriptor per subject of the class's lessons (first-seen order), with the
    /// class and the subject as context; the caller owns them.
    void MakeMHodinaPerPredmet(CFastObList& list) const;
    /// The teacher text of the first of the class's lessons with the subject, or empty text.
    std::string GetUcitelTextForPredmet(const CPredmet* pPredmet) const;
    /// How the class's students of the subject split into courses: the number of the
    /// entire-class group's students asking for it (importance 6 left out), then each course
    /// row as "hint[teacher]:count" or "teacher:count"; "* " in front once per class lesson
    /// of the subject ("* * 12 Ger[KL]:7 Ger[MN]:5 ").
    std::string GetSeminarSplitText(CPredmet* pPredmet) const;
    /// Copies a lesson of class pOther into this class (the lesson taught to this class instead);
    /// copies the division it needs when this class lacks it. True when a lesson was added.
    bool CopyHodinaFromTrieda(CHodina* pHodina, CTrieda* pOther);
    /// Advisor check: the groups of each division above 0 must have equal periods per week;
    /// at the first division that differs sets "#1801" with the groups' figures and answers false.
    bool CheckDelenieHodinaCounts(std::string& text) const;
    /// Advisor check: in each week the class's available periods must hold its periods per week
    /// (mode 0: "#4013" when fewer are available; mode 1: a note when more are). Appends the
    /// first finding to the text and answers false; true when a week cannot tell.
    bool CheckPeriodsPerTyzden(std::string& text, int nMode) const;
    /// Advisor check: whole-class lessons of one subject on "any day" whose cards are more
    /// than the days but fewer than three times the days cannot be spread one a day
    /// ("#4148"); appends each finding and answers false.
    bool CheckMoreLessonsThanDays(std::string& text) const;
    /// Advisor check: such lessons of one subject must have one length ("#4351").
    bool CheckMixedLessonLengths(std::string& text) const;

    // --- students' course requests (CTrieda_Lessons.cpp) -------------------------------
    /// The number of course requests of the class's students.
    virtual int CountZiakPredmety() const;
    /// Requests of the class's students whose lessons are not all placed; every such request
    /// of the year when called on a summary record.
    int CountUnplacedZiakPredmety() const;
    /// The number of the class's students with more than one open request (a request whose
    /// subject's first lesson in the student's lessons is missing or has no seminar group).
    virtual int CountZiakWithOpenRequests() const;
    /// "%d/%d" of CountUnplacedZiakPredmety and CountZiakPredmety.
    virtual std::string GetZiakPredmetyText() const;
    int CountCourseRequests() const { return CountZiakPredmety(); }
    int CountUnplacedCourseRequests() const { return CountUnplacedZiakPredmety(); }
    std::string GetCourseRequestsText() const { return GetZiakPredmetyText(); }

    // --- moving students here (CTrieda_Lessons.cpp) ------------------------------------
    /// The grade check before students move into this class: false (after a message) when a
    /// student's class has another grade; when no class involved has a grade, true only when
    /// the user answers Yes to going on unchecked; true for an empty list.
    bool ConfirmGradeForZiak(const CObList& students) const;
    bool CanMoveZiakList(const CObList& students) const { return ConfirmGradeForZiak(students); }
    /// Asks whether the courses go along (Cancel moves nobody and answers false), moves every
    /// student here (with Yes asking, course by course, to add a course the class lacks; with
    /// No keeping only the courses the class has), and tells the user who moved.
    bool MoveZiakListHere(const CObList& students);
    bool MoveZiakListToTrieda(const CObList& students) { return MoveZiakListHere(students); }

    // --- list columns (CTrieda_Lessons.cpp) --------------------------------------------
    /// 22000 unplaced requests, 22001 requests, 22002 their text, 22003 students, 22004
    /// students with open requests, 22005 class teachers, 22006 home classrooms, 22007 periods
    /// per week, 22008 and 22009 the study-level texts, 22012 boys "|" girls; others as the base.
    std::string GetColumnText(int nColumn) const override;
    /// Columns 22010 (the subject's teachers) and 22011 (the seminar split) for a subject.
    std::string GetColumnTextFor(int nColumn, const CRokObject* pContext) const override;
    /// The base's properties, 22005..22007, the extra properties, 22009 and 22008, then one per
    /// custom field.
    void GetProperties(CObList& out) const override;
    /// Sets the colour of a class that is being added: the next palette entry that no
    /// class of the year uses, starting at the number of classes; a random one of entries
    /// 0..127 once the year has more than 80 classes.
    void PickDefaultColour();

    // --- week cycle ------------------------------------------------------------------
    /// The least common multiple of every week cycle 1..8 set in the mask (bit c for cycle c); 1 for none.
    static int CombineWeekCycles(unsigned nCycleMask);
    /// Recomputes m_nWeekCycle from the class cards.
    void RecalcWeekCycle();

    // --- groups and divisions ------------------------------------------------------------
    /// Division count = 1 + the highest division of the groups (at least 1); the groups of
    /// each division get indexes 0, 1, ... in list order.
    void RenumberSkupina();
    /// Inserts the group after the last group of its division (or at the end) and gives it
    /// the class's year as owner. Does not renumber.
    void AddSkupina(CSkupina* pSkupina);
    int CountSkupinaInDelenie(int nDelenie) const;
    /// Empties the list and appends the groups of the division in list order.
    void CollectSkupinaOfDelenie(int nDelenie, CFastObList& list) const;
    /// Some group of the division has a students count.
    bool HasZiakCountInDelenie(int nDelenie) const;
    /// The first group flagged as the entire class, or null.
    CSkupina* GetEntireSkupina() const;
    /// The group of the division whose name matches: for each index in turn an exact match,
    /// then (unless bExactOnly) a match regardless of case. Null when none.
    CSkupina* FindSkupinaInDelenie(int nDelenie, const std::string& name, bool bExactOnly) const;
    /// A built-in entire-class name gives group (0, 0); otherwise FindSkupinaInDelenie over
    /// divisions 0, 1, ... in turn.
    CSkupina* FindSkupinaByName(const std::string& name, bool bExactOnly) const;
    /// The first division with as many groups as the list in which every listed group's
    /// name occurs exactly; -1 when none.
    int FindDelenieBySkupinaNames(const CFastObList& skupiny) const;
    /// Adds a new division copying the names of the groups of another class (at least
    /// two); the new groups go into the class and the year. The new division, or -1.
    int AddDelenieCopy(const CFastObList& skupiny);
    /// Deletes the groups of the division (through the year, with their lessons left
    /// without groups) and moves the higher divisions down by one.
    void DeleteDelenie(int nDelenie);
    /// Deletes every division above 0 that has no group.
    void RemoveEmptyDelenia();
    /// Makes the entire-class group and, unless asked for it only, two groups of
    /// division 1 and (except in the language "F") two of division 2. The groups go into
    /// the class only.
    void CreateDefaultSkupina(bool bEntireClassOnly);
    /// Names of the groups of the division joined with ", "; empty when one is automatic.
    /// The names as stored (a default group may keep its text id, "#1689"): for comparing.
    std::string GetDelenieText(int nDelenie) const;
    /// The same with the names as the user sees them (a text id in the user's language).
    std::string GetDelenieShownText(int nDelenie) const;
    /// GetDelenieText of every division joined with ",".
    std::string GetDivisionsText() const;
    /// Appends each non-empty division text that the list does not hold yet.
    void CollectDeleniaTexts(CStringVector& texts) const;
    /// Adds divisions from text: divisions separated by "|", groups by ","; blanks around
    /// names are dropped, empty names and divisions the class already has are skipped.
    void ImportDeleniaText(const std::string& text);

    /// Turns names and student-count texts (two lists of equal length, by position) into the
    /// groups of division nDelenie (-1: a new division, whose number is then set). Groups of an
    /// existing division are renamed in place position by position; an empty name deletes the
    /// group there (lessons left without any group go too); further names make new groups.
    /// bOneGroup lets a new division have a single group. Refused, with the message to show
    /// and nothing changed, when a name without blanks and line breaks equals the name of a
    /// group of another division or another name of the list, or when fewer than two names are
    /// left (an existing one-group division may keep one). The first group renamed or made
    /// goes to *ppResult.
    std::string ApplyDivisionGroups(int& nDelenie, const std::vector<std::string>& names,
                                    const std::vector<std::string>& counts, bool bOneGroup,
                                    CSkupina** ppResult = nullptr);

    /// Built-in entire-class names that FindSkupinaByName recognises in every language.
    static bool IsBuiltInEntireClassName(const std::string& name);

    // --- forms ------------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    void ExchangeJson(JSONNode& node, bool bWrite) override;
    std::string GetDbColumnValue(int nField, IDbColumnContext* pContext) const override;
    bool SetDbColumnValue(int nField, const std::string& value, IDbColumnContext* pContext) override;

    /// Room ids read from the archive, resolved by the year once its rooms are in.
    std::vector<int> m_aPendingUcebnaIds;
    /// Replaces the pending room ids by the year's rooms (ids naming no room are dropped).
    void ResolvePendingUcebnaIds();

    /// The year has taken the group: the class no longer deletes it with itself.
    void ReleaseSkupina(const CSkupina* pSkupina);
    /// True while the class itself owns the group (made by the class, not yet in the year).
    bool OwnsSkupina(const CSkupina* pSkupina) const;

private:
    /// A new group of this class (owner, name, division, entire-class flag).
    CSkupina* NewSkupina(const std::string& name, int nDelenie, bool bEntireClass);
    /// Takes the group out of the class's list and deletes it when the class owns it;
    /// otherwise deletes it through the year.
    void DeleteOwnSkupina(CSkupina* pSkupina);
    /// Sets the main grid from the exchange time-off text (days by ",", one character per period).
    void SetVolnoFromDbText(const std::string& text);

    CFastObList m_lstOwnSkupiny;  ///< groups the class made that the year has not taken yet
};
