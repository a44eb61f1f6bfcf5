#pragma once
// CPodmienka: the base of every constraint, one rule of the school turned into
// expression nodes and checks. A constraint is made by a helper (it appends itself
// to its owning helper's constraint list, which owns it) or by a phase of the model
// build. It owns its checks and the nodes it creates, records the problems met while
// building (problem kinds), answers the quick placement test for its custom checks,
// and fills the error items of the timetable check.
//
// CPodmienkaParameterPrideleny watches that one decision variable gets a value;
// CPodmWarning is a warning the generator raises while it builds (it has no checks).

#include <cstdint>
#include <string>
#include <vector>

#include "core/CFastObList.h"
#include "engine/expressions/CCheckConstruct.h"
#include "engine/expressions/CCheckServices.h"
#include "engine/expressions/SDumpLinks.h"

class CAlgoritmus;
class CCheck;
class CChybaItem;
class CHelper;
class CMiniHelper;
class CParameter;
class CPlocha;
class CSInteger;

/// Problem kinds of a constraint's definition (texts: GetProblemKindText).
enum ProblemKind : int {
    ProblemKindNone = 0,
    ProblemKindCapacity = 1,        ///< a room capacity can never be met
    ProblemKindNotSplit = 2,        ///< the cards could not be split into independent groups
    ProblemKind3 = 3,
    ProblemKind4 = 4,
    ProblemKind5 = 5,
    ProblemKindDefinition = 6,      ///< the setting is incomplete
    ProblemKindNotImplemented = 7,
    ProblemKindTooManyCards = 8,
};

/// Rejection codes of a tentative value: 0 accepts; the search rejects, without trying,
/// a value whose code is above its tries budget, so larger codes are harder objections.
enum RejectionCode : int {
    RejectNone = 0,
    RejectPositionFullSecondary = 1,   ///< type 4 with the secondary flag: the area's POS reaches the limit
    RejectPositionFull = 2,            ///< type 4 without it; type 33 two cards; type 36 soft crosses
    RejectSeminarCross = 100002,       ///< CPodmSeminarKrizikTrieda: its node is positive there
    RejectDoubleOverBreak = 100003,    ///< CPodmDvojhodinovkaCezPrestavku: a break inside the card
    RejectOutsideBlock = 1000001,      ///< CPodmBlok: a period outside the class's window
    RejectStrictCross = 1000002,       ///< type 36 with strict crosses
    RejectSameLessonPosition = 1000003,  ///< another card of the lesson holds the position
};

/// The text of a problem kind: 1 "#2983", 2 "#2984", 3 "#2985", 4 "#2986", 5 "#3037"
/// (translated), 6 "Error in definition of constraint", 7 "Constraint is not implemented",
/// 8 the translated "#2986" and " (Too many cards)", any other kind "???".
std::string GetProblemKindText(int nKind);
/// For a kind above 0 the kind's text, " -> " and the text; otherwise the text.
std::string PrefixProblemKind(const std::string& strText, int nKind);
/// The importance of an error item over the checks: start with the first importance; a
/// value outside 0..4 (current or next) gives -1; otherwise the next replaces the current
/// when the current is optimize (4), or when the next is not optimize and not smaller.
/// Optimize thus ranks below low, and otherwise the highest wins. -1 for no importances.
int FoldCheckImportances(const std::vector<int>& importances);

class CPodmienka : public CPodmienkaBase, public CZlavaKeyList {
    DECLARE_DYNAMIC(CPodmienka)
public:
    /// A constraint of the helper: appended to the owning helper's constraint list.
    explicit CPodmienka(CMiniHelper* pHelper);
    ~CPodmienka() override;

    // --- virtual operations -------------------------------------------------------------
    /// Adds this constraint's rows and texts to an item that FillErrorItem has filled; base nothing.
    virtual void ReportErrors(CChybaItem& item);
    /// True when every check is satisfied (also with no checks).
    virtual bool IsSatisfied();
    /// The rejection code of a tentative placement for one of its custom checks; base 0.
    int CheckPlacement(CCheck* pCheck, CParameterBase* pVariable, int nTermMask, int nWeekMask, int nDayMask,
                       int nFirstPeriod) override;
    /// The constraint's entry of the developer tree: the internal name as details and
    /// GetDescription as caption, the checks as children; "checks" lists them.
    virtual void FillDebugInfo(SDumpLinks& request);
    /// The limit for the error item, -1 when none.
    virtual int GetLimit();
    /// True for the heuristic constraints that the generator derives to steer the search.
    virtual bool IsHeuristic() const;

    // --- non-virtual services -------------------------------------------------------------
    /// Draft mode: unless the relaxation group of the key is relaxed (and always outside draft
    /// mode), every check with a value node that is not an optimisation check becomes strict
    /// (importance 3, weight 10000 scaled by its level) without random acceptance.
    void PrepareChecks(int nZlavaKey);
    /// The display name: m_sUINazov when set, else the text ids of SetUINameId translated, else
    /// the distinct type names of the checks; built once, at the first call.
    std::string GetUIName();
    /// The display name as text ids (string literals), translated only when a text is shown or
    /// written (GetUIName): the name, and a detail that follows it in parentheses (null: none).
    /// A model's build translates none of them.
    void SetUINameId(const char* pszId, const char* pszDetailId = nullptr) {
        m_sUINazov.clear();  // the last name given wins, as an assignment of the name would
        m_pszUINameId = pszId;
        m_pszUINameDetailId = pszDetailId;
    }
    /// Developer text: name, "UINazov: ", "Kde: ", "Checks: ", lines ended by CR LF.
    std::string GetDescription();
    /// Fills an error item with this constraint's place, texts, state, importance and points.
    void FillErrorItem(CChybaItem& item);
    /// Appends an item per problem kind, then (when the constraint has checks and is violated,
    /// or always unless bOnlyViolated) the constraint's own item. A rule whose one violation
    /// lies at many places may list a finding per place instead.
    virtual void CollectErrorItems(CFastObList& out, bool bOnlyViolated);
    /// The items of the problem kinds alone (the first part of CollectErrorItems).
    void CollectProblemKindItems(CFastObList& out);
    /// Whether the search could still repair the violation (decides the locked mark).
    bool CanBeRepaired();
    /// Violated, not a heuristic of the generator's own, and the importance folded over its
    /// violated checks is low, normal or high: a rule the user gave as a wish, broken.
    bool IsBrokenWish();

    CAlgoritmus* GetAlgoritmus() const;
    CMiniHelper* GetHelper() const { return m_pHelper; }
    CHelper* GetOwningHelper() const { return m_pOwningHelper; }

    // --- fields --------------------------------------------------------------------------
    CMiniHelper* m_pHelper;              ///< the helper the constraint was made for
    CHelper* m_pOwningHelper;            ///< the full helper whose list holds it
    std::string m_sUINazov;              ///< display name (read it through GetUIName)
    const char* m_pszUINameId = nullptr;        ///< SetUINameId's name, not translated yet
    const char* m_pszUINameDetailId = nullptr;  ///< and its detail
    std::string m_sHelpID;               ///< replaces the internal name in the help id when set
    std::string m_sNastav;               ///< settings page: "constraints", "vztah", "timeoff" ...
    CObject* m_pNastavObject = nullptr;  ///< the record whose setting made the constraint
    CPlocha* m_pProblemPlocha = nullptr; ///< area whose cards the problem-kind items list
    bool m_bDetailedReport = true;
    // Problem kinds are m_lstZlavaKeys (AddZlavaKey), checks m_lstChecks, owned nodes m_lstNodes.
};

/// A constraint that a decision variable gets a value (one check of type 1 on its
/// must-be-assigned node).
class CPodmienkaParameterPrideleny : public CPodmienka {
    DECLARE_DYNAMIC(CPodmienkaParameterPrideleny)
public:
    CPodmienkaParameterPrideleny(CMiniHelper* pHelper, CParameter* pParameter);
    void FillDebugInfo(SDumpLinks& request) override;

    CParameter* m_pParameter;
    CCheck* m_pCheck;
};

/// A warning of the model build: no checks, only its problem kinds; three period-level
/// constant nodes and a card list show where the problem lies.
class CPodmWarning : public CPodmienka {
    DECLARE_DYNAMIC(CPodmWarning)
public:
    explicit CPodmWarning(CMiniHelper* pHelper);
    /// A row for the owning helper with the card list and the three nodes; the text as details.
    void ReportErrors(CChybaItem& item) override;

    CSInteger* m_pColour1;               ///< positions in the first colour (owned by the node list)
    CSInteger* m_pColour2;
    CSInteger* m_pColour3;
    std::string m_strText;               ///< details of the third colour
    CFastObList m_lstKarty;              ///< cards listed in the row
};
