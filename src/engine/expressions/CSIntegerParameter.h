#pragma once
// The decision-variable nodes: where a request travelling down the network becomes a
// concrete generator move (CRiesenieParameter) on a decision variable, and where the
// variable's value enters the network.
//
// CParameterNetworkBase is the decision variable as this network keeps it: its value
// index (-1 unassigned), its lock flags, the embedded unassigned and check nodes, the
// per-value nodes and the value-dependent nodes that SetValue keeps up to date. The
// solver model's variables (card position, card room, lesson term, student choices)
// derive from it and apply the value to the document in ApplyValue.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/expressions/CCheckServices.h"
#include "engine/expressions/CSInteger.h"

class CParameterNetworkBase;
class CZiakSeminarPredmetHelperBase;

/// Y: 1 while the variable is unassigned.
class CSIntegerParameterNeprideleny : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerParameterNeprideleny)
public:
    /// Embedded in the variable (no owner list), attached to its generator, value 1.
    explicit CSIntegerParameterNeprideleny(CParameterNetworkBase* pParameter);
    /// At-least 1: unassign the variable.
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;

    CParameterNetworkBase* m_pParameter;
};

/// Y: 1 while the variable is unassigned and its assignment is required.
class CSIntegerParameterCheckPrideleny : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerParameterCheckPrideleny)
public:
    /// Embedded in the variable right after its unassigned node; listens to it (int).
    CSIntegerParameterCheckPrideleny(CParameterNetworkBase* pParameter, CSIntegerParameterNeprideleny* pUnassigned);
    /// The generator's switch (kick-out moves, running problems): sets the flag and the value.
    void SetRequired(bool bRequired);
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    void GetSources(CFastObList& list) const override;

    CParameterNetworkBase* m_pParameter;
    int m_bRequired = 0;
    CSIntegerParameterNeprideleny* m_pUnassigned;

private:
    void Recompute();
};

/// Y: 1 while the variable holds the value index m_nValue.
class CSIntegerParameterHodnota : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerParameterHodnota)
public:
    CSIntegerParameterHodnota(CParameterNetworkBase* pParameter, int nValue, CFastObList* pOwner);
    /// Leaves the variable's value-node table.
    ~CSIntegerParameterHodnota() override;
    void Update();
    /// At-most 0 while 1: unassign the variable.
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;

    CParameterNetworkBase* m_pParameter;  ///< null once the variable is gone
    int m_nValue;
};

/// Y: the table's integer of the variable's value index; m_nUnassigned while unassigned.
class CSIntegerParameterToInt : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerParameterToInt)
public:
    /// Keeps a copy of the table; a value index outside it reads m_nUnassigned. Registers
    /// itself among the variable's value-dependent nodes.
    CSIntegerParameterToInt(CParameterNetworkBase* pParameter, std::vector<int> table, CFastObList* pOwner,
                            int nUnassigned = 0);
    /// Leaves the variable's value-dependent list.
    ~CSIntegerParameterToInt() override;
    void Update();
    /// At-most with a target of at least m_nUnassigned: unassign the variable.
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;

    CParameterNetworkBase* m_pParameter;  ///< null once the variable is gone
    std::vector<int> m_pTable;
    int m_nUnassigned;
};

/// A node whose units inside each coarser unit follow the bits of a mask; the term node of
/// a lesson (CSIntegerParameterIntDenT) holds 1 in the terms where the lesson is taught.
class CSIntegerParameterIntDen : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerParameterIntDen)
public:
    CSIntegerParameterIntDen(int nSTyp, CParameterNetworkBase* pParameter, CFastObList* pOwner = nullptr);
    /// Unit i of the level inside every unit of the next coarser level takes bit (i mod 32)
    /// of the mask (the node first takes the level's base partition).
    void SetFromMask(int nMask);
    /// At-most with a target of at least 0: unassign the term variable when it is assigned.
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;

    CParameterNetworkBase* m_pParameter;  ///< may be null
};

class CSIntegerParameterIntDenT : public CSIntegerParameterIntDen {
    DECLARE_DYNAMIC(CSIntegerParameterIntDenT)
public:
    explicit CSIntegerParameterIntDenT(CParameterNetworkBase* pParameter = nullptr, CFastObList* pOwner = nullptr)
        : CSIntegerParameterIntDen(STypT, pParameter, pOwner) {}
};

/// T: 1 in the terms where the student's effective section is this option's section.
class CSIntegerTermSectionOverride : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerTermSectionOverride)
public:
    /// Attached, on the T base partition, computed, and registered with the helper (code 16).
    CSIntegerTermSectionOverride(CZiakSeminarPredmetHelperBase* pChoiceHelper, int nSection, CFastObList* pOwner);
    void Recompute();
    void HandleEvent(int nCode, CObject* pSender) override;
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;

    CZiakSeminarPredmetHelperBase* m_pChoiceHelper;
    int m_nSection;
};

/// A decision variable with the nodes that follow its value.
class CParameterNetworkBase : public CParameterBase {
    DECLARE_DYNAMIC(CParameterNetworkBase)
public:
    static constexpr int kLockCount = 3;

    /// An unassigned variable of nValueCount values (at least 0), attached to the generator
    /// (its pool binds the nodes); value nodes are built into pOwnerNodes (null: the
    /// variable's own list).
    CParameterNetworkBase(CAlgoritmusBase* pAlgoritmus, int nValueCount, CFastObList* pOwnerNodes = nullptr);
    ~CParameterNetworkBase() override;

    int GetValue() const { return m_nValue; }
    /// Any lock flag set: the network proposes no move for the variable. Inline: the moves, the
    /// probe and the placements ask it of every variable they meet.
    bool IsLocked() const {
        static_assert(kLockCount == 3);
        return (m_aLock[0] | m_aLock[1] | m_aLock[2]) != 0;
    }
    /// Stores the value index (negative: -1, unassigned) and brings the nodes up to date: the
    /// nodes of the old and new index, the value-dependent nodes, ApplyValue, then the
    /// unassigned node. Throws std::out_of_range for an index at or beyond the value count.
    void SetValue(int nValue);

    CSInteger* GetUnassignedNode() override { return &m_Neprideleny; }
    CSIntegerParameterCheckPrideleny* GetCheckNode() { return &m_CheckPrideleny; }
    int GetValueCount() const override { return m_nValueCount; }
    /// The node of a value index, built on first use; null outside 0 .. count - 1.
    CSInteger* GetValueNode(int nValue) override;
    /// The text of a value in the value node's name ("Par=" and this); base: the decimal index.
    virtual std::string GetValueText(int nValue) const;
    /// A node that SetValue updates after every change (CSIntegerParameterToInt).
    void AddValueDependent(CSIntegerParameterToInt* pNode) { m_lstDependents.AddUnique(pNode); }
    /// The ranking's hold on the unassigned node: held, the node reads 0 (assigned) whatever
    /// the value, so the values a ranking tries one after the other propagate only their own
    /// nodes, not the unassigned node's chain each time; released, it follows the value again.
    void HoldUnassigned(bool bHold);
    bool IsUnassignedHeld() const { return m_bUnassignedHeld != 0; }

    CAlgoritmusBase* m_pAlgoritmus;
    CFastDObList m_lstOwnNodes;          ///< value nodes when no owner list was given (owned)
    CFastObList* m_pOwnerNodes;
    int m_nValue = -1;
    int m_nValueCount;
    int m_nNoPositionValue = -1;         ///< value index meaning "not placed"; -1 none
    int m_nTyp = 0;                      ///< parameter type: 0 card position, 1 card room, 2 seminar group, 3 term-section override, 4 lesson term, 5 internal
    std::array<std::uint8_t, kLockCount> m_aLock{};
    std::uint8_t m_bUnassignedHeld = 0;  ///< HoldUnassigned: the unassigned node reads 0
    CSIntegerParameterNeprideleny m_Neprideleny;
    CSIntegerParameterCheckPrideleny m_CheckPrideleny;
    std::vector<CSIntegerParameterHodnota*> m_ValueNodes;  ///< per value index, null until built
    CFastObList m_lstDependents;         ///< value-dependent nodes (not owned)

protected:
    /// Applies a new value to the document (the card's placement, the lesson's term ...);
    /// called after the value nodes and before the unassigned node. Base: nothing.
    virtual void ApplyValue(int nOldValue, int nNewValue);
};

/// The description of a relation constraint: "[" first " | " second "] " kind " " detail.
std::string BuildRelationLabel(const std::string& strFirst, const std::string& strSecond, const std::string& strKind,
                               const std::string& strDetail);
