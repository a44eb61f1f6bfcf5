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
#include <vector>

#include "core/CFastObList.h"
#include "engine/expressions/CPlochaServices.h"
#include "engine/expressions/CScriptObject.h"

class CCheck;
class CHodina;
class CSInteger;
struct SDumpLinks;

/// The aggregate kinds of an area: the nodes an area builds over its lessons, named after
/// their keywords (CPlocha::GetAggregateName). DEN, TYZDEN, TERM, ROK: per day, week, term, year;
/// SUM counts periods, SUMBOOL occupied positions, DNI days. The numbers are stable (the
/// developer tree and the helpers' own recipes use them).
enum PlochaAggregateKind : int {
    PAK_POS = 0,                            ///< cards of the lessons at each position (period level)
    PAK_LOCKEDPOS = 1,                      ///< locked cards at each position
    PAK_FIRSTPOS = 2,                       ///< cards that start at each position
    PAK_LASTPOS = 3,                        ///< cards that end at each position
    PAK_BEFOREFIRSTPOS = 4,                 ///< FIRSTPOS moved one period earlier: the period before a card starts
    PAK_TYZDEN_MAXNEUMIESTNENYCH = 5,       ///< per week, the most periods the unplaced cards can still add
    PAK_TERM_MAXNEUMIESTNENYCH = 6,         ///< per term, the most periods the unplaced cards can still add
    PAK_ROK_MAXNEUMIESTNENYCH = 7,          ///< per year, the most periods the unplaced cards can still add
    PAK_ROK_MAXNEUMIESTNENYCH_TYZDNOV = 8,  ///< per year, the most weeks the unplaced cards can still add
    PAK_DEN_SUM = 9,                        ///< periods per day
    PAK_TYZDEN_SUM = 10,                    ///< periods per week
    PAK_TERM_SUM = 11,                      ///< periods per term
    PAK_ROK_SUM = 12,                       ///< periods per year
    PAK_DEN_SUMBOOL = 13,                   ///< occupied positions per day (a position counts once)
    PAK_TYZDEN_SUMBOOL = 14,                ///< occupied positions per week
    PAK_ROK_SUMBOOL = 15,                   ///< occupied positions per year
    PAK_TERM_SUMBOOL = 16,                  ///< occupied positions per term
    PAK_TYZDEN_SUMBOOLDNI = 17,             ///< days with lessons per week
    PAK_TERM_SUMBOOLDNI = 18,               ///< days with lessons per term
    PAK_ROK_SUMBOOLDNI = 19,                ///< days with lessons per year
    PAK_ROK_SUMBOOLTYZDNOV = 20,            ///< weeks with lessons per year
    PAK_DEN_PRVAHODINA = 21,                ///< the first occupied period of each day
    PAK_DEN_POSLEDNAHODINA = 22,            ///< the last occupied period of each day
    PAK_DEN_PRVALASTPOS = 23,               ///< the first period of each day in which a card ends
    PAK_DEN_POSLEDNAFIRSTPOS = 24,          ///< the last period of each day in which a card starts
    PAK_TYZDEN_PRVAHODINA = 25,             ///< the first occupied position of each week
    PAK_TYZDEN_POSLEDNAHODINA = 26,         ///< the last occupied position of each week
    PAK_TYZDEN_PRVYDEN = 27,                ///< the first day with lessons of each week
    PAK_TYZDEN_POSLEDNYDEN = 28,            ///< the last day with lessons of each week
    PAK_TERM_PRVYDEN = 29,                  ///< the first day with lessons of each term
    PAK_TERM_POSLEDNYDEN = 30,              ///< the last day with lessons of each term
    PAK_ROK_PRVYTYZDEN = 31,                ///< the first week with lessons of the year
    PAK_ROK_POSLEDNYTYZDEN = 32,            ///< the last week with lessons of the year
    PAK_DEN_RANGE = 33,                     ///< span of each day: from its first to its last occupied period
    PAK_TYZDEN_DNOVYRANGE = 34,             ///< span of each week in days: from its first to its last day with lessons
    PAK_TERM_DNOVYRANGE = 35,               ///< span of each term in days
    PAK_TYZDEN_RANGE = 36,                  ///< the day spans summed over each week
    PAK_ROK_TYZDNOVYRANGE = 37,             ///< span of the year in weeks: from the first to the last week with lessons
    PAK_DEN_SEKVENCIA = 38,                 ///< runs of consecutive days with lessons
    PAK_POS_SEKVENCIA = 39,                 ///< runs of consecutive occupied periods
    PAK_POS_RANGE = 40,                     ///< 1 at every period between the day's first and last occupied period
    PAK_POS_GAP = 41,                       ///< the free periods inside each day's span (the gaps)
    PAK_DEN_DNOVYRANGE = 42,                ///< 1 on every day between the week's first and last day with lessons
    PAK_DEN_DNOVADIERA = 43,                ///< the empty days inside each week's span
    PAK_DEN_TERM_DNOVYRANGE = 44,           ///< 1 on every day between the term's first and last day with lessons
    PAK_DEN_TERM_DNOVADIERA = 45,           ///< the empty days inside each term's span
    PAK_POS_OTAZNIKY = 46,                  ///< cards on question-marked positions
    PAK_DEN_SUMBOOL_OTAZNIKY = 47,          ///< question-marked positions in use per day
    PAK_TYZDEN_SUMBOOL_OTAZNIKY = 48,       ///< question-marked positions in use per week
    PAK_CELKOVO_ZIAKOV = 49,  ///< students assigned to the lessons (seminar sections; built by the lesson helpers)
    PAK_POHLAVIE_A = 50,      ///< students of the first gender (built by the lesson helpers; no links yet)
    PAK_POHLAVIE_B = 51,      ///< students of the second gender (built by the lesson helpers; no links yet)
    PAK_CELKOVO_ZIAKOV_MAXNEUMIESTNENYCH = 52,  ///< students still unassigned who may join the section (lesson helpers)
    PAK_CELKOVO_ZIAKOV_TERM = 53,               ///< students assigned, as counted per term (lesson helpers)
    PAK_DEN_BUILDINGCHANGES = 54,               ///< building changes per day
    PAK_TYZDEN_BUILDINGCHANGES = 55,            ///< building changes per week
    PAK_BUILDINGCHANGES_NEEDEDTIME_CHECK1 = 56,  ///< periods at which a building change leaves too little time
    PAK_VERTICALTYZDEN_SUMBOOL = 57,             ///< days of each week with a card at the same period
    PAK_VERTICALTERM_SUMBOOL = 58,               ///< days of each term with a card at the same period
    PAK_VERTICALROK_SUMBOOL = 59,                ///< days of the year with a card at the same period
    PAK_DEN_UCEBNI = 60,                         ///< rooms in use per day
    PAK_TYZDEN_UCEBNI = 61,                      ///< rooms in use per week
    PAK_ROK_UCEBNI = 62,                         ///< rooms in use per year
    PAK_DEN_PREDMETOV = 63,                      ///< subjects taught per day
    PAK_POS_MINUT = 64,                          ///< minutes at each position (cards times the position's length)
    PAK_TYZDEN_MINUT = 65,                       ///< minutes per week
    PAK_TYZDEN_HODIN_FLOAT = 66,   ///< periods the lessons need per week, by their planned share (lesson helpers)
    PAK_TERM_HODIN_FLOAT = 67,     ///< periods the lessons need per term, by their planned share (lesson helpers)
    PAK_ROK_HODIN_FLOAT = 68,      ///< periods the lessons need per year (lesson helpers)
    PAK_PRIDELENAPOZICIANIC = 69,  ///< cards given the no-position value (left out on purpose)
    PAK_KRIZIKY = 70,              ///< positions marked off in the time-off grid
    PAK_OTAZNIKY = 71,             ///< positions marked with a question mark in the time-off grid
    PAK_MINDLZKA = 72,             ///< the shortest card length of the lessons (a constant)
    PAK_MAXDLZKA = 73,             ///< the longest card length of the lessons (a constant)
    PAK_TYZDEN_DNI = 74,           ///< days the lessons need per week (lesson helpers)
    PAK_TERM_DNI = 75,             ///< days the lessons need per term (lesson helpers)
    PAK_TYZDEN_HODIN = 76,         ///< periods the lessons need per week (lesson helpers)
    PAK_TERM_HODIN = 77,           ///< periods the lessons need per term (lesson helpers)
    PAK_ROK_HODIN = 78,            ///< periods the lessons need per year (lesson helpers)
    PAK_ROK_TYZDNOV = 79,          ///< weeks the lessons need per year (lesson helpers)
    PAK_TYZDEN_TARGETSUMBOOL_HEURISTIKA = 80,  ///< the occupied positions a week should reach, for the heuristics
    PAK_TERM_TARGETSUMBOOL_HEURISTIKA = 81,    ///< the occupied positions a term should reach, for the heuristics
    PAK_ROK_TARGETSUMBOOL_HEURISTIKA = 82,     ///< the occupied positions the year should reach, for the heuristics
    PAK_IBAPOZICIE = 83,                       ///< the positions of the timetable (the area's mask, if any)
    PAK_DEN_IBAPOZICII = 84,                   ///< such positions per day
    PAK_DEN_PRVAIBAPOZICIA = 85,               ///< the first such position of each day
    PAK_DEN_POSLEDNAIBAPOZICIA = 86,           ///< the last such position of each day
    PAK_POZICIE = 87,                          ///< the allowed positions: those of the timetable not marked off
    PAK_DEN_POZICII = 88,                      ///< allowed positions per day
    PAK_TYZDEN_POZICII = 89,                   ///< allowed positions per week
    PAK_TERM_POZICII = 90,                     ///< allowed positions per term
    PAK_ROK_POZICII = 91,                      ///< allowed positions per year
    PAK_ZAKAZANEPOZICIE = 92,                  ///< positions forbidden to every lesson of the area
    PAK_MOZNEPOS = 93,             ///< the possible positions: not forbidden to every lesson, inside the mask
    PAK_DEN_MOZNEPOS = 94,         ///< possible positions per day
    PAK_TYZDEN_DNI_MOZNEPOS = 95,  ///< days with a possible position per week
    PAK_TERM_DNI_MOZNEPOS = 96,    ///< days with a possible position per term
    PAK_POS_VSETCIZIACI = 97,      ///< 1 at a period where every member of a division has a lesson (division helpers)
    PAK_VYBRATA = 98,              ///< a student's chosen section (the student helper's value node)
    PAK_POS_NA_KRIZIKOCH =
        99,  ///< cards on positions marked off (lesson helpers: the free positions of its groups, teachers and subject)
    PAK_KIND_COUNT = 100,  ///< the kinds are 0 .. 99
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
        // A cached node is never null: a short walk over the area's few kinds answers the
        // usual request.
        if (const SAggregateSlot* pSlot = FindAggregateSlot(nKind); pSlot && pSlot->m_pNode) return pSlot->m_pNode;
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
    /// Whether the lesson is one of the area's (the placement test asks it for every
    /// tentative position: a binary search over the lessons sorted at construction).
    bool ContainsHodina(const CHodina* pHodina) const;

    // --- checks ---------------------------------------------------------------------------
    /// Among the simple checks of the type that are not optimize checks, the one with the
    /// largest sign x limit (the first on ties); null when none.
    CCheck* FindCheckByType(int nType, int nSign) const;
    /// The largest placement answer of the placement checks, from 0.
    int MaxCheckResult(CParameterBase* pVariable, int nTermMask, int nWeekMask, int nDayMask, int nFirstPeriod);
    /// MaxCheckResult(...) > nBound, ending at the first placement check whose answer is above;
    /// the checks whose answers cannot exceed the bound (PlacementAnswerBound) are not asked.
    bool AnyCheckResultAbove(CParameterBase* pVariable, int nTermMask, int nWeekMask, int nDayMask, int nFirstPeriod,
                             int nBound);
    /// Emits MaxCheckResult: the area joins the root's contents, then each placement check's
    /// compiled test in list order, the largest answer (from 0) into result. With a valid
    /// budget variable the code ends the area at the first answer above it (result holds it),
    /// as AnyCheckResultAbove does.
    void EmitMaxCheckResult(CScriptObject* pRoot, CSJitEmitter& cc, CParameterBase* pVariable, SJitVar termMask,
                            SJitVar weekMask, SJitVar dayMask, SJitVar firstPeriod, SJitVar result,
                            SJitVar budget = SJitVar{});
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
    /// HelperSetBits of m_Hodiny as the constructor found it: two lists of the same lessons,
    /// in any order and with any repeats, have the same bits.
    std::uint64_t m_nHodinyBits = 0;
    int m_nHodinyBitsCount = -1;         ///< m_Hodiny's count when the bits were made
    /// False only when the lessons cannot be the same set as m_Hodiny (their bits differ and
    /// m_Hodiny has its constructor's count): the area look-up's quick test.
    bool MayHoldSameLessons(std::uint64_t nBits) const {
        return nBits == m_nHodinyBits || m_Hodiny.GetCount() != m_nHodinyBitsCount;
    }
    CHelper* m_pHelper;                  ///< the owner helper
    std::string m_sName = "Plocha";
    // Lists most areas leave empty or short: one entry inline (16 bytes each, not 48).
    CScriptLinks m_SimpleChecks;         ///< checks whose own area this is
    CSInteger* m_pMask = nullptr;        ///< period-level 0/1 mask in m_Nodes; null = every position
    CPlocha* m_pParent = nullptr;        ///< with a mask: the unmasked area over the same lessons
    CScriptLinks m_BuildingNodes;
    bool m_bAllCertain = false;          ///< every lesson belongs to the owner helper for certain
    CScriptLinks m_SubPlochy;            ///< masked areas whose parent this is
    CFastObList m_PlacementChecks;       ///< checks evaluated by MaxCheckResult

private:
    /// A kind asked of the area: its node once built (null when the kind has no recipe here),
    /// and whether its recipe is running. An area is asked for a few of the hundred kinds, so
    /// it keeps one slot per kind asked, in the order asked, instead of a table of every kind.
    struct SAggregateSlot {
        CSInteger* m_pNode = nullptr;
        std::uint8_t m_nKind = 0;
        bool m_bBuilt = false;
        bool m_bBuilding = false;
    };
    std::vector<SAggregateSlot> m_AggregateSlots;
    const SAggregateSlot* FindAggregateSlot(int nKind) const {
        for (const SAggregateSlot& slot : m_AggregateSlots)
            if (slot.m_nKind == nKind) return &slot;
        return nullptr;
    }
    /// The kind's slot, made when the kind was not asked yet (nKind in 0..99). The reference
    /// lasts until the next slot is made.
    SAggregateSlot& AggregateSlot(int nKind);
    /// m_Hodiny sorted by address, made by the constructor; the lookup falls back to the list
    /// when m_Hodiny no longer has the count it had then.
    std::vector<const CObject*> m_SortedHodiny;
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

/// The level (STypW, STypT, STypY) of a kind summed from its parts per week, term or year;
/// -1 for every other kind.
int SummedKindLevel(int nKind);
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
