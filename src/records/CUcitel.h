#pragma once
// CUcitel: a teacher of the school year. Besides the common record part a teacher
// carries its name as one text and, optionally, as first name, last name, prefix
// and suffix; a contract, the classes whose class teacher it is, the subjects it
// is qualified for, its own rooms, a time-off grid (kind 0) and the limits the
// generator applies to its timetable.

#include <string>
#include <vector>

#include "core/CXList.h"
#include "model/CRokObject.h"

class CKarta;
class CUcitelHelper;

class CUcitel : public CRokObject {
    DECLARE_DYNCREATE(CUcitel)
public:
    CUcitel();
    ~CUcitel() override;

    // --- name -----------------------------------------------------------------------
    std::string m_strFirstName;
    std::string m_strLastName;
    std::string m_strNamePrefix;   ///< academic titles before the name
    std::string m_strNameSuffix;   ///< titles after the name
    /// The four parts are the source of the name; when false the name is one text and
    /// the parts are derived from it on demand.
    bool m_bNameParts = true;

    // --- contract and limits -----------------------------------------------------------
    double m_dContract = kUnsetDecimal;  ///< periods per week; kUnsetDecimal = not set
    int m_bMaxGapsWeek = 0;              ///< the weekly limit of gaps is on (0/1)
    int m_nMaxGapsWeek = 10;
    int m_nMaxConsecutive = 7;           ///< most periods in a row
    int m_bMaxDaysWeek = 0;              ///< the limit of teaching days is on (0/1)
    int m_bMaxConsecutive = 0;           ///< the consecutive-periods limit is on (0/1)
    int m_nMaxDaysWeek = 10;
    int m_nOption1221 = 0;               ///< hidden option of the details dialog
    /// 0 no daily gap limit, 1 at most two gaps a day, 2 at most one gap a day.
    int m_nMaxGapsDayCode = 0;

    // --- references ------------------------------------------------------------------------
    CXList m_lstTriedy;                  ///< classes of which the teacher is class teacher (not owned)
    /// Class ids read from the archive, kept until the year has loaded its classes.
    std::vector<int> m_aPendingTriedaIds;
    CXList m_lstPredmety;                ///< subjects the teacher may teach (not owned)

    int m_nGender = 1;                   ///< 1 female, 0 male
    int m_nOption2700 = 0;               ///< edit-dialog option shown in some languages
    int m_nOption2740 = 0;               ///< option of the consecutive-periods group
    int m_bOption2741 = 0;               ///< hidden option with the value below
    int m_nOption2741 = 3;
    int m_nOption2745 = 0;               ///< option of the periods-per-day group
    int m_nOption2743 = 0;
    int m_bPeriodsPerDay = 0;            ///< the daily period limits are on (0/1)
    int m_nMinPeriodsPerDay = 0;
    int m_nMaxPeriodsPerDay = 20;
    int m_bMaxQuestionMarked = 0;        ///< the limit of question-marked positions is on (0/1)
    int m_nMaxQuestionMarked = 3;
    int m_nMinDozorovPocet = -1;         ///< fewest supervision duties; -1 = no limit
    int m_nMinDozorovMinut = -1;         ///< fewest minutes of supervision; -1 = no limit
    int m_nMaxDozorovPocet = -1;
    int m_nMaxDozorovMinut = -1;
    int m_bPrechodyBudov = 0;            ///< the limits of changes between buildings are on (0/1)
    int m_nMaxPrechodovBudovDen = -1;    ///< most changes of building per day; -1 = no limit
    int m_nMaxPrechodovBudovTyzden = -1;
    /// The generator's teacher helper while a solver model exists; not owned, not stored.
    CUcitelHelper* m_pHelper = nullptr;
    std::string m_strEmail;
    std::string m_strMobile;
    /// Per-day supervision data the substitution side creates on demand; empty = none.
    std::vector<int> m_aSuplDozorCache;
    double m_dSuplValue = -1.0;          ///< kept for the substitution side; not stored
    /// -1 the default bell times, k >= 0 the alternative bell times numbered k + 1.
    int m_nBell = -1;
    std::string m_strNumber;

    // --- common record operations -------------------------------------------------------------
    int GetObjectTypeCode() const override { return ObjectTypeTeacher; }
    /// Sets the owning year and makes the teacher the owner of its grid again (giving the grid the year).
    void AttachOwner(CObject* pOwner) override;
    void Serialize(CArchive& ar) override;
    void ExchangeJson(JSONNode& node, bool bWrite) override;
    std::string GetDbColumnValue(int nField, IDbColumnContext* pContext) const override;
    bool SetDbColumnValue(int nField, const std::string& value, IDbColumnContext* pContext) override;
    /// List columns 27000 qualified subjects, 27001 classes, 27002 contract; others as the base.
    std::string GetColumnText(int nColumn) const override;
    /// The base's properties, then 27000 .. 27004 (the list columns), then the custom fields.
    void GetProperties(CObList& out) const override;
    std::string GetNumberText() const override { return m_strNumber; }
    /// Copies the teacher's own lesson list into out (which is emptied first, deleting nothing).
    void GetLessons(CFastObList& out, int nFlags) const override;
    /// The lesson's teacher list holds the teacher.
    bool IsInLesson(const CObject* pLesson, int nFlags) const override;
    /// The teacher's first card at the day and period in the week and term (-1 any); false
    /// (out null) when there is none.
    bool FindKartaAt(int nDay, int nPeriod, int nWeek, int nTerm, CKarta*& pOut) const;

    // --- supervision duties -------------------------------------------------------------
    /// The number of the year's duties of the teacher and the sum of their minutes.
    void GetDozorStats(int& nCount, int& nMinutes) const;
    void CountDozor(int& nCount, int& nMinutes) const { GetDozorStats(nCount, nMinutes); }
    /// which 0 the count, 1 the minutes: the figure, "/" and FormatMinMaxText of the limits
    /// when a limit is set; else the figure unless it is 0; empty for other values.
    std::string GetDozorStatText(int nWhich) const;

    // --- teacher operations ---------------------------------------------------------------------
    /// The solver helper (null without a solver model).
    CUcitelHelper* GetLinkedObject() const { return m_pHelper; }
    /// The teacher's rooms: rooms of the year or its special rooms (the base's room list).
    CXList& GetUcebne() { return *static_cast<CXList*>(m_pList); }
    const CXList& GetUcebne() const { return *static_cast<const CXList*>(m_pList); }

    /// The year's name format (the default of a new year without one).
    int GetNameFormat() const;
    /// The parts composed in the format (-1: the year's name format).
    std::string FormatFullName(int nFormat = -1) const;
    /// The stored parts when the name-parts flag is set, else the parts split from the
    /// name in the year's name format.
    void GetNameParts(std::string& first, std::string& last, std::string& prefix, std::string& suffix) const;
    /// 1 when some word of the name ends in "á" or "ova" (with the language letter 'h':
    /// in "né"); 0 otherwise and for names of fewer than three characters.
    int GuessGender() const;
    /// After an exchange row was written: both first and last name empty clears the name-parts flag.
    void ClearNamePartsIfEmpty();
    /// Empties the custom field "Wendora ID" and gives the teacher a new unique id.
    void NewChrId() override;
    /// The custom note field when it is not blank, else the translated "teacher" word by gender.
    std::string GetNoteText() const override;

    /// Short names of the teacher's classes, each followed by two blanks.
    std::string GetTriedaText() const;
    /// Short names of the qualified subjects, each followed by two blanks.
    std::string GetQualifiedPredmetText() const;
    /// Empty for a negative (or unset) contract, else two decimals without trailing zeros and ".".
    std::string GetContractText() const;
    /// The contract-weighted load: per own lesson, the subject's contract weight (hundredths)
    /// times the cards per week over 100, truncated; summed and shown with two decimals at most.
    std::string GetContractLoadText() const;
    /// The periods a week of the teacher's own lessons (cards x periods per card, over the
    /// lesson's week cycle).
    double GetUvazokTotal() const;
    /// Every card of the teacher's own lessons (out is emptied first).
    void CollectKarta(CObList& out) const;
    /// Some own lesson has a group of the class.
    bool TeachesInTrieda(const CObject* pTrieda) const;
    /// The periods of the teacher's placed cards on the day (day index modulo 32), of the
    /// subject only when one is given; cards of marker subjects count only when asked.
    int CountPeriodsOnDay(int nDay, const CObject* pPredmet, bool bMarkerSubjects) const;
    /// The 1-based day of the first card of an own lesson whose subject is named as the
    /// translated "#4011" (the supervision-duty subject), "0" when there is none.
    std::string GetDozorDayText() const;
    /// The subjects of the own lessons in order of first appearance, each with the short names
    /// of the classes (in the year's order) taught with it: "Ma 1A 1B; Ph 1A". The subjects and
    /// classes named are appended to shown.
    std::string GetPredmetTriedaText(CFastObList& shown) const;
    /// The workload text of the teacher's lessons; with the year's option to show placed periods,
    /// the periods of the placed cards and "/" before it.
    std::string GetUvazokLongText() const;
    /// The total less the contract (an unset contract counts as 0).
    std::string GetUvazokMinusContractText() const;
    /// The total as a percentage of a contract above 0, else empty.
    std::string GetContractPercentText() const;
};

/// min "-" max when both are >= 0; "#3002" min or "#3001" max when only one is; "#1870" otherwise.
std::string FormatMinMaxText(int nMin, int nMax);
