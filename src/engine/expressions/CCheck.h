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

/// Check types: 0 custom (the constraint evaluates it), 1 parameter check, 2-75 built-in.
enum CheckType : int {
    CheckTypeNone = -1,
    CheckTypeCustom = 0,
    CheckTypeParameter = 1,
    CheckTypeLast = 75,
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
    std::int64_t m_nWeight = 0;
    CFastObList m_lstPodmienkaObjects;   ///< kept for the constraint (not owned)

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
