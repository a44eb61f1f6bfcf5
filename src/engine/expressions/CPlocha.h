#pragma once
// CPlocha: an area, the lessons of one solver helper, optionally narrowed to the
// day-period positions of a mask. Constraints and helpers ask an area for named
// aggregate nodes over its lessons; the area builds each kind once (through its
// owner helper or the catalogue), caches it and hands the same node to every later
// request. It also links the checks that speak about its lessons and answers the
// generator's quick placement question for them.

#include <array>
#include <cstdint>
#include <string>

#include "core/CFastObList.h"
#include "engine/expressions/CPlochaServices.h"
#include "engine/expressions/CScriptObject.h"

class CCheck;
class CHodina;
class CSInteger;
struct SDumpLinks;

/// The aggregate kinds of an area, named after their keywords (CPlocha::GetAggregateName).
enum PlochaAggregateKind : int {
    PAK_POS = 0,
    PAK_LOCKEDPOS = 1,
    PAK_FIRSTPOS = 2,
    PAK_LASTPOS = 3,
    PAK_BEFOREFIRSTPOS = 4,
    PAK_TYZDEN_MAXNEUMIESTNENYCH = 5,
    PAK_TERM_MAXNEUMIESTNENYCH = 6,
    PAK_ROK_MAXNEUMIESTNENYCH = 7,
    PAK_ROK_MAXNEUMIESTNENYCH_TYZDNOV = 8,
    PAK_DEN_SUM = 9,
    PAK_TYZDEN_SUM = 10,
    PAK_TERM_SUM = 11,
    PAK_ROK_SUM = 12,
    PAK_DEN_SUMBOOL = 13,
    PAK_TYZDEN_SUMBOOL = 14,
    PAK_ROK_SUMBOOL = 15,
    PAK_TERM_SUMBOOL = 16,
    PAK_TYZDEN_SUMBOOLDNI = 17,
    PAK_TERM_SUMBOOLDNI = 18,
    PAK_ROK_SUMBOOLDNI = 19,
    PAK_ROK_SUMBOOLTYZDNOV = 20,
    PAK_DEN_PRVAHODINA = 21,
    PAK_DEN_POSLEDNAHODINA = 22,
    PAK_DEN_RANGE = 33,
    PAK_POS_OTAZNIKY = 46,
    PAK_DEN_SUMBOOL_OTAZNIKY = 47,
    PAK_TYZDEN_SUMBOOL_OTAZNIKY = 48,
    PAK_CELKOVO_ZIAKOV = 49,
    PAK_VERTICALTYZDEN_SUMBOOL = 57,
    PAK_VERTICALTERM_SUMBOOL = 58,
    PAK_VERTICALROK_SUMBOOL = 59,
    PAK_DEN_UCEBNI = 60,
    PAK_TYZDEN_UCEBNI = 61,
    PAK_ROK_UCEBNI = 62,
    PAK_DEN_PREDMETOV = 63,
    PAK_POS_MINUT = 64,
    PAK_TYZDEN_MINUT = 65,
    PAK_TYZDEN_HODIN_FLOAT = 66,
    PAK_TERM_HODIN_FLOAT = 67,
    PAK_ROK_HODIN_FLOAT = 68,
    PAK_PRIDELENAPOZICIANIC = 69,
    PAK_KRIZIKY = 70,
    PAK_OTAZNIKY = 71,
    PAK_MINDLZKA = 72,
    PAK_MAXDLZKA = 73,
    PAK_TYZDEN_DNI = 74,
    PAK_TERM_DNI = 75,
    PAK_TYZDEN_HODIN = 76,
    PAK_TERM_HODIN = 77,
    PAK_ROK_HODIN = 78,
    PAK_ROK_TYZDNOV = 79,
    PAK_TYZDEN_TARGETSUMBOOL_HEURISTIKA = 80,
    PAK_TERM_TARGETSUMBOOL_HEURISTIKA = 81,
    PAK_ROK_TARGETSUMBOOL_HEURISTIKA = 82,
    PAK_IBAPOZICIE = 83,
    PAK_DEN_IBAPOZICII = 84,
    PAK_POZICIE = 87,
    PAK_DEN_POZICII = 88,
    PAK_TYZDEN_POZICII = 89,
    PAK_TERM_POZICII = 90,
    PAK_ROK_POZICII = 91,
    PAK_ZAKAZANEPOZICIE = 92,
    PAK_MOZNEPOS = 93,
    PAK_DEN_MOZNEPOS = 94,
    PAK_TYZDEN_DNI_MOZNEPOS = 95,
    PAK_TERM_DNI_MOZNEPOS = 96,
    PAK_KIND_COUNT = 100,
};

class CPlocha : public CScriptObject {
    DECLARE_DYNAMIC(CPlocha)
public:
    /// An area of the helper over the lessons (CHodina, copied in order), restricted by the
    /// mask: an expression node, a time-off grid (CVolno) or null. Appends itself to the
    /// helper's areas; with a mask its parent is the helper's unmasked area over the lessons.
    CPlocha(CPlochaAlgoritmus* pAlgoritmus, const CFastObList& lessons, CHelper* pHelper, CObject* pMask);
    ~CPlocha() override;

    // --- aggregates ---------------------------------------------------------------------
    /// The cached node of a kind, built on first request (the owner helper is asked first
    /// when the area has no mask); null for a kind without a recipe or outside 0..99.
    CSInteger* GetAggregate(int nKind) {
        // A cached node is never null: one line of the cache answers the usual request.
        if (nKind >= 0 && nKind < PAK_KIND_COUNT)
            if (CSInteger* pNode = m_Aggregates[static_cast<std::size_t>(nKind)]) return pNode;
        return FindOrBuildAggregate(nKind);
    }
    /// Stores a node as the kind's cached aggregate (what a helper's CreateAggregate does).
    void SetAggregate(int nKind, CSInteger* pNode);
    bool IsAggregateBuilt(int nKind) const;
    /// The aggregate of the kind's family member at a calendar level (0 Y .. 4 H), built on
    /// first use: kind 10 at level 3 gives kind 9; a level without a member, and a kind outside
    /// the families, keep the kind asked for.
    CSInteger* GetAggregateAtLevel(int nKind, int nLevel);
    /// The kind that GetAggregateAtLevel asks for.
    static int GetFamilyKind(int nKind, int nLevel);
    /// The catalogue's new node of the kind (not cached here); null without a recipe.
    CSInteger* BuildAggregate(int nKind);
    /// The keyword of a kind, or "PV" and the number.
    static std::string GetAggregateName(int nKind);
    /// The kind whose keyword is the text; -1 when none.
    static int FindAggregateKind(const std::string& strKeyword);
    /// One node per building of the school, built on first use.
    void BuildBuildingNodes();

    // --- areas around this one -------------------------------------------------------------
    /// The owner helper's area, with this area's mask, over this area's lessons in the set.
    CPlocha* GetSubPlocha(const CFastObList& lessons);
    /// One area per distinct subject of the lessons, in first-seen order, with this mask.
    void SplitBySubject(CFastObList& out);
    /// The area of the lessons that pass every given list and the class filter.
    CPlocha* FilterPlochaByObjects(const CFastObList* pList1, const CFastObList* pList2, const CFastObList* pList3,
                                   CObject* pMask, int nClassFilter);
    /// One of the two areas has exactly one lesson and the other does not hold it.
    bool IsSingleLessonOutside(const CPlocha* pOther) const;
    /// The areas this area lies in (itself first), each once.
    void CollectNadplochy(CFastObList& list);
    /// The areas inside this one: the area itself.
    void CollectPodplochy(CFastObList& list);
    /// The day limit that other checks of the areas around imply for a day-count type
    /// (14, 16: at most; 17-20: at least); -1 for another type.
    int GetImpliedDaysLimit(int nType);
    /// The smallest calendar level of the lessons, from 4 (H).
    int GetCalendarLevel() const;
    bool ContainsHodina(const CHodina* pHodina) const;

    // --- checks ---------------------------------------------------------------------------
    /// Among the simple checks of the type that are not optimize checks, the one with the
    /// largest sign x limit (the first on ties); null when none.
    CCheck* FindCheckByType(int nType, int nSign) const;
    /// The largest placement answer of the placement checks, from 0.
    int MaxCheckResult(CParameterBase* pVariable, int nTermMask, int nWeekMask, int nDayMask, int nFirstPeriod);
    /// Emits MaxCheckResult: the area joins the root's contents, then each placement check's
    /// compiled test in list order, the largest answer (from 0) into result.
    void EmitMaxCheckResult(CScriptObject* pRoot, CSJitEmitter& cc, CParameterBase* pVariable, SJitVar termMask,
                            SJitVar weekMask, SJitVar dayMask, SJitVar firstPeriod, SJitVar result);
    /// Emits a call of the interpreted MaxCheckResult into result.
    void EmitMaxCheckResultCall(CSJitEmitter& cc, CParameterBase* pVariable, SJitVar termMask, SJitVar weekMask,
                                SJitVar dayMask, SJitVar firstPeriod, SJitVar result);

    // --- texts --------------------------------------------------------------------------
    std::string ToString() const override;
    std::string GetDebugName() const override;
    /// The area's entry in the developer tree.
    void FillDebugInfo(SDumpLinks& request);

    // --- fields -------------------------------------------------------------------------
    CPlochaAlgoritmus* m_pAlgoritmus;
    CFastDObList m_Nodes;                ///< every node the area builds (owned)
    CFastObList m_Hodiny;                ///< the lessons (CHodina), in the constructor's order
    CHelper* m_pHelper;                  ///< the owner helper
    std::string m_sName = "Plocha";
    CFastObList m_SimpleChecks;          ///< checks whose own area this is
    CSInteger* m_pMask = nullptr;        ///< period-level 0/1 mask in m_Nodes; null = every position
    CPlocha* m_pParent = nullptr;        ///< with a mask: the unmasked area over the same lessons
    std::array<CSInteger*, PAK_KIND_COUNT> m_Aggregates{};
    std::array<std::uint8_t, PAK_KIND_COUNT> m_bBuilt{};
    CFastObList m_BuildingNodes;
    bool m_bAllCertain = false;          ///< every lesson belongs to the owner helper for certain
    CFastObList m_SubPlochy;             ///< masked areas whose parent this is
    CFastObList m_PlacementChecks;       ///< checks evaluated by MaxCheckResult

private:
    std::array<std::uint8_t, PAK_KIND_COUNT> m_bBuilding{};  ///< a kind's recipe is running
    /// GetAggregate of a kind not built yet (or outside 0..99).
    CSInteger* FindOrBuildAggregate(int nKind);
    /// The lesson helper of a lesson; throws when the model has none.
    CHodinaHelperBase* GetHodinaHelper(CHodina* pHodina) const;
    /// Recipe A's node for one lesson.
    CSInteger* GetLessonAggregate(CHodina* pHodina, int nKind);
    CSInteger* BuildSummedOverParts(int nKind, int nLevel);
    CSInteger* BuildRoomsPerUnit(int nKind, int nLevel);
    CSInteger* BuildSubjectsPerDay();
    CSInteger* BuildLengthConstant(bool bMax);
    void CollectNadplochyCertain(CFastObList& list);
};

/// True without a mask; else false when the mask is 0 at some day-period pair of the
/// first week of the first term (periods from the generator's first to its last index).
bool IsPlochaMaskFull(CObject* pMask, CPlochaAlgoritmus* pAlgoritmus);
/// The area's period-level mask node (1 at the allowed day-period pairs of every week
/// and term) in the owner list; null without a mask or for a full one.
CSInteger* BuildPlochaMask(CObject* pMask, CPlochaAlgoritmus* pAlgoritmus, CFastObList* pOwner);
/// True when the area's mask node (null: no mask) allows the same day-period pairs as the mask.
bool IsSamePlochaMask(const CSInteger* pMaskNode, CObject* pMask, CPlochaAlgoritmus* pAlgoritmus);
/// The check of the type with the largest sign x limit over the simple checks of all the
/// areas, counting only checks that have a body; null when none.
CCheck* FindCheckInPlochy(const CFastObList& plochy, int nType, int nSign);
