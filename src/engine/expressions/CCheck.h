#pragma once
// CCheck: one cost term of a constraint. A check watches one node, its body, and
// compares it class by class with an allowed value. Where the body is above what
// is allowed, the check is violated: it adds weighted penalty points to the
// generator's running total (through its penalty node and a CSOCheckBodyAlg),
// records collisions at the violated positions while the generator collects them,
// tells whether it is satisfied, and describes itself in texts.
//
// Relaxation: the generator may allow more than the allowed value, uniformly by its
// relaxation level (the check's relaxation table) or position by position (the
// tolerance node). Relaxation changes satisfaction and collisions, never points.

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CFastObList.h"
#include "engine/expressions/CCheckServices.h"
#include "engine/expressions/CScriptObject.h"

class CChybaItem;
class CPlocha;
class CRokObject;
class CSInteger;
struct SDumpLinks;

/// Check types: what a check's body counts and compares with its limit. The numbers are
/// stable (the relationship table in `lessons` and the texts are indexed by them).
enum CheckType : int {
    CheckTypeNone = -1,                     ///< not set yet
    CheckTypeCustom = 0,                    ///< the constraint evaluates it itself
    CheckTypeParameter = 1,                 ///< a variable's own check: the variable has a value
    CheckTypeMaxCardsAtAllowed = 2,         ///< max. cards at the allowed positions, counted by periods
    CheckTypeMaxCardsAtAllowedByCards = 3,  ///< max. cards at the allowed positions, counted by cards
    CheckTypeMaxCardsAtPosition = 4,        ///< max. cards at one position (at most one: a collision)
    CheckTypeMinPeriodsPerLessonDay = 5,    ///< min. periods on each day with lessons
    CheckTypeMinPeriodsPerDay = 6,          ///< min. periods on each day with at least that many allowed positions
    CheckTypeMinPeriodsPerLessonDayIfAllowed =
        7,                                    ///< min. periods on each day with lessons and enough allowed positions
    CheckTypeMaxPeriodsPerDay = 8,            ///< max. periods per day
    CheckTypeMaxPeriodsPerWeek = 9,           ///< max. periods per week
    CheckTypeMinPeriodsPerLessonWeek = 10,    ///< min. periods in each week with lessons
    CheckTypeMinPeriodsPerWeek = 11,          ///< min. periods per week where the allowed positions permit
    CheckTypeMaxFirstPeriodsPerWeek = 12,     ///< max. cards at the first period of a day, per week
    CheckTypeMaxLastPeriodsPerWeek = 13,      ///< max. cards at the last period of a day, per week
    CheckTypeMaxDaysPerWeek = 14,             ///< max. days with lessons per week
    CheckTypeMaxPeriodsPerTerm = 15,          ///< max. periods per term
    CheckTypeMaxDaysPerTerm = 16,             ///< max. days with lessons per term
    CheckTypeMinDaysPerLessonWeek = 17,       ///< min. days with lessons in each week with lessons
    CheckTypeMinDaysPerLessonTerm = 18,       ///< min. days with lessons in each term with lessons
    CheckTypeMinDaysPerWeek = 19,             ///< min. days with lessons per week where the allowed positions permit
    CheckTypeMinDaysPerTerm = 20,             ///< min. days with lessons per term where the allowed positions permit
    CheckTypeMaxGapsPerDay = 21,              ///< max. gaps per day
    CheckTypeMaxGapsPerWeek = 22,             ///< max. gaps per week
    CheckTypeMaxGapsPerTerm = 23,             ///< max. gaps per term
    CheckTypeMaxEmptyDaysInWeek = 24,         ///< max. empty days between the first and the last day of a week
    CheckTypeMaxEmptyDaysInTerm = 25,         ///< max. empty days between the first and the last day of a term
    CheckTypeMaxEmptyWeeksInYear = 26,        ///< max. empty weeks between the first and the last week of the year
    CheckTypeMaxDaySpanPerPeriod = 27,        ///< max. span of a day per period taught (days with lessons)
    CheckTypeMaxDaySpan = 28,                 ///< max. periods from the first to the last card of a day
    CheckTypeMaxWeekSpan = 29,                ///< max. days from the first to the last day of a week
    CheckTypeMinStudents = 30,                ///< min. students (seminar sections)
    CheckTypeMaxStudents = 31,                ///< max. students (seminar sections)
    CheckTypeMaxStudentsPerTerm = 32,         ///< max. students counted per term (seminar sections)
    CheckTypeMaxSetsAtPeriod = 33,            ///< max. sets (areas) with a card at the same period
    CheckTypeMaxSetsPerDay = 34,              ///< max. sets (areas) with a card on the same day
    CheckTypeMaxSetsPerTerm = 35,             ///< max. sets (areas) with a card in the same term
    CheckTypeNoCardsOnTimeOff = 36,           ///< no card on a position marked off (time off)
    CheckTypeMaxQuestionPeriodsPerWeek = 37,  ///< max. periods on question-marked positions per week
    CheckTypeMaxQuestionPeriodsPerDay = 38,   ///< max. periods on question-marked positions per day
    CheckTypeMaxDaysInRow = 39,               ///< max. days with lessons in a row
    CheckTypeMaxPeriodsInRow = 40,            ///< max. periods in a row
    CheckTypeSetsInOrder = 41,                ///< the sets' cards in the given order on a day
    CheckTypeSetsInOrderDirectly = 42,        ///< the sets' cards in the given order, directly after each other
    CheckTypeNotDirectlyBefore = 43,          ///< A's last card not directly before B's first (or within the limit)
    CheckTypeAStartsBeforeB = 44,             ///< A starts before B on each day
    CheckTypeAEndsBeforeB = 45,               ///< A ends before B on each day
    CheckTypeOneSetBeforeOther = 46,          ///< on each day one set lies wholly before the other
    CheckTypeABeforeBEachDay = 47,            ///< A's last card before B's first card on each day
    CheckTypeABeforeBEachWeek = 48,           ///< A before B in each week
    CheckTypeAOnEarlierDays = 49,             ///< A on earlier days of the week than B
    CheckTypeTogether = 50,                   ///< A and B taught at the same periods (A=B)
    CheckTypeSameDays = 51,                   ///< A and B taught on the same days
    CheckTypeGapsFitCards = 52,               ///< every gap long enough for the cards still to be placed
    CheckTypeNoShortGaps = 53,                ///< no gap shorter than the limit
    CheckTypeMaxAWithoutB = 54,               ///< max. periods of A without B (A<B)
    CheckTypeAOnlyWithB = 55,                 ///< A only at periods of B
    CheckTypeMaxPositionChanges = 56,         ///< max. changes of position over the weeks of the year
    CheckTypeNotDirectlyAfterAny = 57,        ///< no set's card directly after another set's card
    CheckTypeMaxBuildingChangesPerDay = 58,   ///< max. building changes per day
    CheckTypeMaxBuildingChangesPerWeek = 59,  ///< max. building changes per week
    CheckTypeBuildingChangeTime = 60,         ///< enough free periods for each building change
    CheckTypeMaxDaysSamePeriod = 61,          ///< max. days of a week with a card at the same period
    CheckTypeMaxDaysSamePeriodYear = 62,      ///< max. days with a card at the same period over the year
    CheckTypeMaxSamePeriodPerWeek = 63,       ///< max. cards at the same period of the days of a week
    CheckTypeMaxSamePeriodPerTerm = 64,       ///< max. cards at the same period of the days, per term
    CheckTypeMaxRoomsPerYear = 65,            ///< max. rooms per year
    CheckTypeMaxRoomsPerWeek = 66,            ///< max. rooms per week
    CheckTypeMaxRoomsPerDay = 67,             ///< max. rooms per day
    CheckTypeMaxSubjectsPerDay = 68,          ///< max. subjects per day
    CheckTypeMaxGapsPerWeekFromDayStart =
        69,  ///< max. gaps per week counted from the day's first period (a late start counts, less one per late day)
    CheckTypeMinMinutesPerLessonWeek = 70,  ///< min. minutes in each week with lessons
    CheckTypeMaxMinutesPerWeek = 71,        ///< max. minutes per week
    CheckTypeMaxGapsPerWeekFromFirstAllowed =
        72,  ///< max. gaps per week from the first allowed position to the last card
    CheckTypeMaxGapsPerDayFromFirstAllowed =
        73,                                     ///< max. gaps per day from the first allowed position to the last card
    CheckTypeMaxGapsPerWeekToLastAllowed = 74,  ///< max. gaps per week from the first card to the last allowed position
    CheckTypeMaxGapsPerDayToLastAllowed = 75,   ///< max. gaps per day from the first card to the last allowed position
    CheckTypeLast = CheckTypeMaxGapsPerDayToLastAllowed,
};

class CCheck : public CScriptObject {
    DECLARE_DYNAMIC(CCheck)
public:
    static constexpr int kRelaxTableSize = 50;
    /// Entry 49 of a relaxation table: the last resort that in effect switches the check off.
    static constexpr int kRelaxLastResort = 10000;

    /// A check of the constraint: appended to its check list and, unless descriptive, to its
    /// generator's (a descriptive check has no network and no index there).
    explicit CCheck(CPodmienkaBase* pPodmienka, bool bDescriptive = false);
    ~CCheck() override;

    // --- body and output ------------------------------------------------------------------
    /// Watches the node with an allowed value (same for every class). The node also becomes
    /// the output, with the allowed value as pending threshold, when there is none yet.
    void WatchNode(CSInteger* pNode, int nAllowed);
    /// Body = first - second (a sum at second's level); output = first.
    void WatchSumOf(CSInteger* pFirst, CSInteger* pSecond, int nAllowed);
    /// Output = max(0, V - L) per class; body = that minus S; allowed 0.
    void WatchExcess(CSInteger* pLimit, CSInteger* pValue, CSInteger* pSubtrahend);
    /// Body = N (at most at week level) minus the area's most-unplaced aggregate; output = N.
    void WatchAfterUnplaced(CSInteger* pNode, CPlocha* pPlocha);
    /// The output, with a pending threshold applied once; null without output.
    CSInteger* GetOutputNode();

    // --- areas ----------------------------------------------------------------------------
    /// The first area received becomes the own area; later calls do nothing.
    void AddPlocha(CPlocha* pPlocha);
    /// Registers the check with its areas' placement checks and the areas with the lesson
    /// helpers of their certain lessons.
    void RegisterWithHelpers();

    // --- weight, relaxation and collisions ----------------------------------------------
    /// The base weight of an importance (disabled: 0).
    static std::int64_t GetImportanceWeight(int nImportance);
    /// Sets the weight (scaled by the body's level), builds the penalty node on first use and
    /// the relaxation table; scale 2 halves the relaxation fractions. Nothing without a body.
    void SetImportance(int nImportance, int nScale = -1);
    /// -1: collisions per position; 0 or more: one collision for the whole check when the
    /// penalty exceeds it. Applied to the slaves' checks of the same index too.
    void SetCollisionLimit(int nLimit);
    /// The relaxation table's entry at the generator's current level (0 without a table).
    int GetRelaxation() const;
    /// The tolerance at a position (0 without a tolerance node).
    int GetTolerance(int nPosition) const;
    /// The allowed value plus the larger of relaxation and tolerance.
    int GetAllowedAt(int nPosition) const;
    bool IsTolerant() const { return m_bRelaxed || (m_pRelaxTable && GetRelaxation() >= 1); }
    /// Sets the tolerance of the position's class; registers or unregisters the check as relaxed.
    void SetTolerance(int nPosition, int nValue);
    /// The tolerance node, built at the body's level on first use; null without a bound body.
    CSInteger* EnsureToleranceNode();
    void SetRelaxed(bool bRelaxed);
    /// Raises the tolerance to the present excess wherever that is more; with a list, one
    /// collision record per raised class.
    void AbsorbViolations(CFastObList* pList);
    /// Appends every present collision to the list (per position, or the whole check's one).
    void CollectCollisions(CFastObList& list);
    bool IsSatisfied() const;
    /// A disabled check keeps its body but weighs nothing and records no collisions.
    bool IsDisabled() const;
    bool IsAtMostOne() const;
    /// The check's points per week of the school year.
    int GetPointsPerWeek() const;
    /// Records a collision at a position (per-position mode only).
    void AddCollision(int nPosition, int nThreshold);

    // --- placement test ------------------------------------------------------------------
    /// How bad a tentative placement of the variable's card would be for this check.
    int CheckPlacement(CParameterBase* pVariable, int nTermMask, int nWeekMask, int nDayMask, int nFirstPeriod);
    /// The largest answer CheckPlacement can give, whatever the placement, the network's state
    /// and the check's tolerance: 0 for the types that always answer 0, 2 for a clash, 1000002
    /// for a time off, INT_MAX for a constraint's own test. A budget at or above it cannot be
    /// exceeded by this check: the quick checks do not ask it.
    int PlacementAnswerBound() const {
        switch (m_nTyp) {
        case CheckTypeCustom: return INT_MAX;
        case CheckTypeMaxCardsAtPosition:
        case CheckTypeMaxSetsAtPeriod: return 2;
        case CheckTypeNoCardsOnTimeOff: return 1000002;
        default: return 0;
        }
    }
    /// How many times a check was registered with its areas and lessons in this process
    /// (RegisterWithHelpers): a list made from the areas' placement checks is out of date once
    /// the count moves.
    static int GetPlacementRegistrations();
    /// A time-off check's table of its constant time off: per day of the pool (term, week, day),
    /// bit h for period h when the time off is there. Made at the check's first placement test
    /// (the model is built then); none when the time off is not a constant node or the pool is
    /// larger than the table holds.
    void MakeTimeOffTable();
    /// Whether the tentative periods meet the table's time off (1) or not (0); -1 when the
    /// masks name more than one day (the day scan answers then).
    int TimeOffTableAnswer(int nTermMask, int nWeekMask, int nDayMask, int nFirstPeriod, int nPeriodCount) const;
    /// Emits a jump to the label when the check is tolerant (IsTolerant) at run time.
    void EmitTolerantTest(CSJitEmitter& cc, SJitLabel target);
    /// Emits CheckPlacement for the variable into result: types 4, 33 and 36 as code (day scans
    /// of the areas' nodes), the other types as a call of the interpreted test.
    void EmitCheckPlacement(CScriptObject* pRoot, CSJitEmitter& cc, CParameterBase* pVariable, SJitVar termMask,
                            SJitVar weekMask, SJitVar dayMask, SJitVar firstPeriod, SJitVar result);

    // --- texts ------------------------------------------------------------------------------
    static std::string GetTypeName(int nType);
    /// Empty when satisfied.
    std::string GetViolationText() const;
    /// Adds the rows that mark the violating positions and then one message line (the type
    /// name, the violation or the limit, the importance) to an error item. The temporary
    /// nodes it builds are detached and deleted before it returns.
    void DescribeViolations(CChybaItem& item);
    std::string ToString() const override;
    std::string GetDebugName() const override;
    /// The check's entry in the developer tree (a node of a key is its only child object).
    void FillDebugInfo(SDumpLinks& request);

    // --- virtual protocol -----------------------------------------------------------------
    void HandleEvent(int nCode, CObject* pSender) override;
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    /// The compiled form of OnSourceChanged: the cheap tests inline, a collision through a call.
    void EmitJitChange(CScriptObject* pRoot, CSJitEmitter& cc, CSInteger* pSource, SJitVar index, SJitVar delta) override;
    void Prepare() override;

    // --- fields: the ones the change step and the placement test read first, close together --
    bool m_bRelaxed = false;             ///< in the generator's list of relaxed checks
    std::int8_t m_nTimeOffTable = -1;    ///< MakeTimeOffTable: -1 not made yet, 0 none, 1 made
    int m_nTimeOffDims[4] = {0, 0, 0, 0};  ///< the table's terms, weeks, days and periods
    std::vector<std::uint64_t> m_TimeOffDays;
    int m_nTyp = CheckTypeNone;
    int m_nLimit = -1;                   ///< the user's limit; -1 none
    int m_nAllowed = 0;
    int m_nImportance = -1;
    CCheckAlgoritmus* m_pAlgoritmus;
    CPodmienkaBase* m_pPodmienka;
    CSInteger* m_pBody = nullptr;
    CPlocha* m_pPlocha = nullptr;        ///< the own area
    std::unique_ptr<int[]> m_pRelaxTable;   ///< 50 entries; null until built
    std::unique_ptr<CSInteger> m_pTolerance;
    int m_nIndex = -1;                   ///< place in the generator's check list
    std::string m_sName;
    int m_nAllowedExceptions = -1;       ///< -1 none
    int m_nMaxRelaxation = -1;           ///< top value of the relaxation table; no table while <= 0
    bool m_bDescriptive = false;
    int m_nTextForm = -1;                ///< 1 excess, 2 excess with allowed exceptions, -1 none
    CFastObList m_Plochy;                ///< the check's areas (not owned)
    CParameterBase* m_pParamObject = nullptr;
    CObject* m_pPriebeznyProblem = nullptr;  ///< the placement unit of the watched variable; null none
    CFastObList m_lstActiveKolizie;      ///< the kick-out search's records of this check (not owned)
    CSInteger* m_pOutput = nullptr;
    int m_nOutputThreshold = 0;          ///< pending threshold of the output
    CSInteger* m_pShownNode = nullptr;
    bool m_bOptimize = false;
    CSInteger* m_pPenalty = nullptr;     ///< owned by the constraint's node list
    int m_nCollisionLimit = -1;
    int m_nRelaxedSlot = -1;             ///< place in the generator's list of relaxed checks; -1 none
    std::int64_t m_nWeight = 0;

private:
    /// The weight of an importance scaled by the body's level.
    std::int64_t ComputeWeight(int nImportance) const;
    /// Moves to a new weight, building the penalty node when needed.
    void ApplyWeight(std::int64_t nWeight);
    void BuildRelaxTable(int nImportance, int nScale);
    /// Withdraws the penalty's points and stops listening to it (the body is replaced).
    void DropPenalty();
    /// Changes the relaxed counters of the generator by nStep for the present importance.
    void CountRelaxed(int nStep);
    CSInteger* NewThreshold(CSInteger* pValue, CSInteger* pLimit, int nDelta);
    CSInteger* NewSum(int nLevel);
};

/// The int listener of a check's penalty node: carries the points into the generator's
/// total and records the whole-check collision. Owned by the constraint's node list.
class CSOCheckBodyAlg : public CScriptObject {
    DECLARE_DYNAMIC(CSOCheckBodyAlg)
public:
    explicit CSOCheckBodyAlg(CCheck* pCheck) : m_pCheck(pCheck) {}
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;

    CCheck* m_pCheck;
};

/// A type-1 check that the variable has a value.
CCheck* CreateParameterCheck(CPodmienkaBase* pPodmienka, CParameterBase* pVariable);
/// A check watching the node with the allowed value; the type stays -1.
CCheck* CreateNodeCheck(CPodmienkaBase* pPodmienka, CSInteger* pNode, int nAllowed);

/// One decision variable of a value-group check with one key per value (null: no group).
struct SValueGroupEntry {
    CParameterBase* m_pVariable = nullptr;
    std::vector<CObject*> m_keys;
};
/// The empty record that stands where a value has no allowed group.
CRokObject* GetValueGroupPlaceholderKey();
/// A check that at most one key's values are in use in the whole year; a value with the
/// placeholder key always violates.
CCheck* CreateValueGroupCheck(CPodmienkaBase* pPodmienka, const std::vector<SValueGroupEntry>& entries);
