#pragma once
// CParameter: a decision variable of the solver model, one choice the generator can
// make (a card's position, a card's room in a slot, a lesson's term, a student's
// seminar group, a term-section override, an internal choice of a constraint). It
// holds a value index 0 .. count-1, or -1 for unassigned, belongs to one helper and
// lives in the generator's list of variables. Setting a value changes its nodes (the
// value nodes, the unassigned and assigned nodes, the dependent nodes) and the change
// runs through the expression network; only SetValue changes it.
//
// Also here: CPseudoParameter (an internal variable), CHodnotaParametra (a value of a
// variable, for the exchange of solutions between threads) and the two sorts of the
// search.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/expressions/CSIntegerFilter.h"
#include "engine/expressions/CSIntegerParameter.h"
#include "engine/expressions/CSIntegerSum.h"

class CAlgoritmus;
class CMiniHelper;
class CPriebeznyProblem;
class CRiesenieParameter;

/// Parameter types.
enum ParameterType : int {
    ParameterTypeKartaPozicia = 0,
    ParameterTypeKartaUcebna = 1,
    ParameterTypeSeminarZiakPredmet = 2,
    ParameterTypeTermSectionOverride = 3,
    ParameterTypeHodinaTerm = 4,
    ParameterTypePseudo = 5,
};

/// Indices of the three lock bytes (CParameterNetworkBase::m_aLock).
enum ParameterLock : int {
    ParameterLockDocument = 0,  ///< "Locked": the document locks the card
    ParameterLockMove = 1,      ///< "ALocked": held by a move while the search applies it
    ParameterLockRun = 2,       ///< "OLocked": the run mode keeps the type fixed
};

/// The compiled penalty test of a variable against a budget: above the budget exactly when
/// GetValuePenalty is (it may stop at the first answer above it, as ValuePenaltyExceeds
/// does); with INT_MAX as the budget, GetValuePenalty's answer.
using SPenaltyJitFn = int (*)(int nValue, int nBudget);

class CParameter : public CParameterNetworkBase {
    DECLARE_DYNAMIC(CParameter)
public:
    /// A variable of the helper's generator, appended to the generator's list of variables
    /// (its index is the list's count before). Subclass constructors end with Init.
    CParameter(CMiniHelper* pHelper, int nType);
    ~CParameter() override;

    /// The count from ComputeValueCount and the value from GetDocumentValue (a document value
    /// outside the count reads as unassigned); the nodes follow the value, the document is not
    /// written.
    void Init();
    /// Sets the value (any negative value means unassigned). The same value changes nothing;
    /// otherwise the nodes follow and ApplyToDocument mirrors it into the helper's own state
    /// (the document itself is written only by the generator's write-back).
    void SetValue(int nValue) { CParameterNetworkBase::SetValue(nValue); }
    /// Compiles the value nodes and the unassigned node (only for a free variable) and, when
    /// missing, the penalty test.
    void CompileJit();

    // --- virtual operations -------------------------------------------------------------
    std::string ToString() const override;
    void FreeJit() override;
    /// The number of values of the variable; base 1.
    virtual int ComputeValueCount() const;
    /// The value the document holds; base -1.
    virtual int GetDocumentValue() const;
    /// Mirrors a new value into the helper's state (a lesson's chosen term); base nothing.
    virtual void ApplyToDocument(int nValue);
    /// The rejection code of a tentative value (0 accepts); base 0.
    virtual int GetValuePenalty(int nValue);
    /// GetValuePenalty(nValue) > nBound; a kind may stop at the first test above the bound
    /// (the base computes the whole penalty).
    virtual bool ValuePenaltyExceeds(int nValue, int nBound) { return GetValuePenalty(nValue) > nBound; }
    /// The document object the variable is about; base the helper's.
    virtual CObject* GetObject() const;
    /// Marks a value for the developer views; base nothing.
    virtual void MarkValue(int nValue);
    /// Compiles GetValuePenalty into m_pPenaltyJit; base nothing.
    virtual void EmitPenaltyJit();

    // --- operations ------------------------------------------------------------------------
    /// The developer-tree entry: "Par: " and the name, then "Hodnota=", "Moznosti=",
    /// "MoznostPrideleneNic=", "Locked=", "OLocked=", "ALocked=" lines; the helper and the
    /// related objects as children. Only the entry itself (empty key) is answered.
    void Describe(SDumpLinks& request) const;
    /// No lock byte set.
    bool IsFree() const { return !IsLocked(); }

    // --- move factories (moves from the calling thread's pool) ----------------------------
    /// A move of this variable to any value (target -1).
    CRiesenieParameter* NewMove();
    /// A move to the current value.
    CRiesenieParameter* NewMoveToCurrent();
    /// Appends a move to any value.
    void AddMove(CFastObList& moves);
    /// Appends a move to any value when the variable is free.
    void AddFreeMove(CFastObList& moves);

    /// The type names: "#3488", "#1092", "Course request", "Term section override",
    /// "#3327", "Internal parameter", "PTYP???" (text ids translated).
    static std::string GetParameterTypeName(int nType);

    CAlgoritmus* GetAlgoritmus() const { return m_pGenerator; }
    CMiniHelper* GetHelper() const { return m_pHelper; }
    int GetIndex() const { return m_nIndex; }
    /// The value node of a value index that the variable's helper names "Par=" and the value
    /// text (with "@" and a number when taken); null outside the values.
    CSInteger* GetValueNode(int nValue) override;
    /// The type name of the variable (GetParameterTypeName).
    std::string GetKindName() const override { return GetParameterTypeName(m_nTyp); }
    /// The variable's helper.
    CObject* GetSchoolObject() const override;
    /// 1 while the variable is assigned.
    CSInteger* GetAssignedNode() { return &m_Prideleny; }

    // --- fields ------------------------------------------------------------------------------
    CParameter* m_pTwin = nullptr;       ///< in a slave generator: the master's variable of the same index
    CAlgoritmus* m_pGenerator;
    CMiniHelper* m_pHelper;
    int m_nIndex;
    CObject* m_pRelated1 = nullptr;      ///< objects shown as children in the developer tree
    CObject* m_pRelated2 = nullptr;
    double m_dPriorita = 0.0;            ///< search priority p (set per type by the run driver)
    double m_dFaktor = 1.0;              ///< search factor f
    std::string m_sName;                 ///< set by the subclass
    int m_nStoredValue = -1;             ///< the value a new pass starts from
    int m_nRanked = 0;                   ///< ranked counter of the kick-out search
    int m_nImproved = 0;                 ///< improved counter of the kick-out search
    int m_nPenaltyChecked = 0;           ///< quick checks answered interpreted since the penalty's code went
    /// The penalty's code is being made on the compiling thread (CAlgoritmusBase::
    /// BeginJitPendingTest): the test runs interpreted until it is installed.
    bool m_bPenaltyPending = false;
    std::int8_t m_nReserved = 0;
    SPenaltyJitFn m_pPenaltyJit = nullptr;
    CPriebeznyProblem* m_pPriebeznyProblem = nullptr;  ///< the variable's placement unit; null none
    /// The first node of the unassigned node's chain that the lesson's cards share (the
    /// lesson's placed count), compiled at the ranking count "m_nengine_jitunassignedcount";
    /// null: none.
    CSInteger* m_pUnassignedChain = nullptr;

protected:
    void ApplyValue(int nOldValue, int nNewValue) override;

private:
    CSIntegerConstantY m_One;            ///< 1 everywhere: the assigned node's value source
    CSIntegerFilter m_Prideleny;         ///< 1 while assigned
    bool m_bInInit = false;
};

/// An internal decision variable of a constraint (type 5).
class CPseudoParameter : public CParameter {
    DECLARE_DYNAMIC(CPseudoParameter)
public:
    /// A variable of nValueCount values; appended to the generator's pseudo-parameters too.
    CPseudoParameter(CMiniHelper* pHelper, int nValueCount, int nExtra);

    int ComputeValueCount() const override { return m_nPseudoValueCount; }
    /// The own object when set, else the helper's.
    CObject* GetObject() const override;

    int m_nPseudoValueCount;
    CFastObList m_lstObjects;            ///< one entry: the generator's school year
    CObject* m_pOwnObject = nullptr;
    int m_nExtra;
};

/// A value of a variable: the exchange of solutions between threads names the master's
/// variables through the twins.
class CHodnotaParametra : public CObject {
    DECLARE_DYNAMIC(CHodnotaParametra)
public:
    CHodnotaParametra(CParameter* pParameter, int nValue) : m_pParameter(pParameter), m_nValue(nValue) {}

    CParameter* m_pParameter;
    int m_nValue;
};

/// In-place quicksort of pointers by a double key, largest first (middle pivot, recursion on
/// the left part, a loop on the right part; not stable).
template <class T, class KeyFn>
void SortByDoubleKeyDescending(T** pItems, int nFirst, int nLast, KeyFn key) {
    while (nFirst < nLast) {
        const double dPivot = key(pItems[nFirst + (nLast - nFirst) / 2]);
        int i = nFirst;
        int j = nLast;
        while (i <= j) {
            while (key(pItems[i]) > dPivot) ++i;
            while (key(pItems[j]) < dPivot) --j;
            if (i <= j) std::swap(pItems[i++], pItems[j--]);
        }
        if (nFirst < j) SortByDoubleKeyDescending(pItems, nFirst, j, key);
        nFirst = i;
    }
}

/// The same sort over a copy of the keys beside the pointers: the same pivots, comparisons and
/// swaps, so the same order, ties included; the keys are read once each instead of through every
/// pointer at every comparison (a search order of thousands of units spread over a large model
/// missed the caches at each). buffer is scratch space the caller may keep between sorts.
template <class T, class KeyFn>
void SortByDoubleKeyDescendingPacked(T** pItems, int nFirst, int nLast, KeyFn key,
                                     std::vector<std::pair<double, T*>>& buffer) {
    if (nFirst >= nLast) return;
    buffer.clear();
    for (int i = nFirst; i <= nLast; ++i) buffer.emplace_back(key(pItems[i]), pItems[i]);
    std::pair<double, T*>* pKeyed = buffer.data();
    int nFrom = 0;
    int nTo = nLast - nFirst;
    // The recursion of SortByDoubleKeyDescending on the left part, as a stack of ranges.
    std::vector<std::pair<int, int>> pending;
    for (;;) {
        while (nFrom < nTo) {
            const double dPivot = pKeyed[nFrom + (nTo - nFrom) / 2].first;
            int i = nFrom;
            int j = nTo;
            while (i <= j) {
                while (pKeyed[i].first > dPivot) ++i;
                while (pKeyed[j].first < dPivot) --j;
                if (i <= j) std::swap(pKeyed[i++], pKeyed[j--]);
            }
            // The left part is sorted before the right one in the recursive form; the parts do
            // not overlap, so the order of the two does not change the result.
            if (nFrom < j) pending.emplace_back(nFrom, j);
            nFrom = i;
        }
        if (pending.empty()) break;
        nFrom = pending.back().first;
        nTo = pending.back().second;
        pending.pop_back();
    }
    for (int i = nFirst; i <= nLast; ++i) pItems[i] = pKeyed[i - nFirst].second;
}

/// In-place quicksort of pointers by an int key, smallest first (as above).
template <class T, class KeyFn>
void SortByIntKeyAscending(T** pItems, int nFirst, int nLast, KeyFn key) {
    while (nFirst < nLast) {
        const int nPivot = key(pItems[nFirst + (nLast - nFirst) / 2]);
        int i = nFirst;
        int j = nLast;
        while (i <= j) {
            while (key(pItems[i]) < nPivot) ++i;
            while (key(pItems[j]) > nPivot) --j;
            if (i <= j) std::swap(pItems[i++], pItems[j--]);
        }
        if (nFirst < j) SortByIntKeyAscending(pItems, nFirst, j, key);
        nFirst = i;
    }
}
