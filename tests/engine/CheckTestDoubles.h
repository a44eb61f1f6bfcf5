#pragma once
// Test doubles of the solver model, the generator and the constraints, as the checks
// and areas see them: a generator over a pool with a table of lesson helpers, a
// constraint, decision variables, solver helpers whose lessons carry period-level
// "Pos" leaves that a test sets directly, cards, and the master of slave threads.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/expressions/CCheck.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSInteger.h"
#include "engine/expressions/CSIntegerSum.h"
#include "lessons/CHodina.h"

namespace pux_test {

/// The generator: a pool, a lesson-to-helper table and a class-filter answer.
class CTestAlgoritmus : public CPlochaAlgoritmus {
public:
    explicit CTestAlgoritmus(CSIEkvivalenciaPool* pPool) : CPlochaAlgoritmus(pPool) {}

    CHodinaHelperBase* GetHodinaHelper(const CHodina* pHodina) const override {
        auto it = m_helpers.find(pHodina);
        return it == m_helpers.end() ? nullptr : it->second;
    }
    bool MatchesClassFilter(int nFilter, CHodina* pHodina, const CFastObList*) const override {
        return m_classFilter ? m_classFilter(nFilter, pHodina) : true;
    }
    std::string GetLessonDebugName(const CHodina* pHodina) const override {
        return "L" + std::to_string(pHodina->m_nRecordId);
    }

    std::map<const CHodina*, CHodinaHelperBase*> m_helpers;
    std::function<bool(int, CHodina*)> m_classFilter;
};

/// A constraint with a settable placement answer for custom checks.
class CTestPodmienka : public CPodmienkaBase {
public:
    explicit CTestPodmienka(CCheckAlgoritmus* pAlgoritmus, std::string strName = "Podm") : CPodmienkaBase(pAlgoritmus) {
        m_sName = std::move(strName);
    }
    int CheckPlacement(CCheck*, CParameterBase*, int, int, int, int) override { return m_nPlacementAnswer; }
    int m_nPlacementAnswer = 0;
};

/// A decision variable with year-level value nodes; SetValue changes them through the change step.
class CTestParameter : public CParameterBase {
public:
    CTestParameter(CSIEkvivalenciaPool* pPool, int nValues) : m_unassigned(STypY) {
        m_unassigned.BindPool(pPool);
        m_unassigned.SetAllValues(1);
        for (int v = 0; v < nValues; ++v) {
            auto p = std::make_unique<CSInteger>(STypY);
            p->BindPool(pPool);
            m_values.push_back(std::move(p));
        }
    }
    CSInteger* GetUnassignedNode() override { return &m_unassigned; }
    int GetValueCount() const override { return static_cast<int>(m_values.size()); }
    CSInteger* GetValueNode(int nValue) override { return m_values[static_cast<std::size_t>(nValue)].get(); }
    void SetValue(int nValue) {
        if (m_nValue >= 0) m_values[static_cast<std::size_t>(m_nValue)]->SetAllValues(0);
        m_nValue = nValue;
        if (m_nValue >= 0) m_values[static_cast<std::size_t>(m_nValue)]->SetAllValues(1);
        m_unassigned.SetAllValues(nValue < 0 ? 1 : 0);
    }

    CSInteger m_unassigned;
    std::vector<std::unique_ptr<CSInteger>> m_values;
    int m_nValue = -1;
};

/// A solver helper that may supply nodes of chosen kinds and counts what it is asked.
class CTestHelper : public CHelper {
public:
    using CHelper::CHelper;

    void CreateAggregate(CPlocha& plocha, int nKind) override {
        ++m_nAsked[nKind];
        auto it = m_supplied.find(nKind);
        if (it != m_supplied.end() && &plocha == m_pPlocha) plocha.SetAggregate(nKind, it->second);
    }
    bool IsLessonCertain(CHodina* pHodina) override { return !m_uncertain.Contains(pHodina); }
    void CollectLinkedHelpers(CFastObList& list) override { list.AppendUnique(m_linked); }
    CVolno* GetVolno() const override { return m_pVolno; }

    std::map<int, CSInteger*> m_supplied;  ///< nodes the helper supplies for its own area
    std::map<int, int> m_nAsked;
    CFastObList m_uncertain;               ///< lessons that are not certainly the helper's
    CFastObList m_linked;
    CVolno* m_pVolno = nullptr;
};

/// A lesson's solver object: its own area answers kinds 0-3 with period-level leaves
/// that the test sets, and recipe-B kinds with year-level leaves.
class CTestHodinaHelper : public CHodinaHelperBase {
public:
    CTestHodinaHelper(CTestAlgoritmus* pAlgoritmus, CHodina* pHodina) : CHodinaHelperBase(pAlgoritmus, pHodina) {
        pAlgoritmus->m_helpers[pHodina] = this;
    }

    /// The leaf of a kind, built on first use: kinds 0-3 at level H over the full
    /// partition, other kinds at the level of their recipe (Y when not known).
    CSInteger* Leaf(int nKind) {
        auto& p = m_leaves[nKind];
        if (!p) {
            const int nLevel = nKind <= 3 ? STypH : LevelOf(nKind);
            p = std::make_unique<CSInteger>(nLevel);
            p->SetEkvivalencia(m_pAlgoritmus->GetEkvivalenciaPool()->GetFullEkvivalencia()->ProjectToLevel(nLevel));
            p->m_sName = "Pos";
        }
        return p.get();
    }
    static int LevelOf(int nKind) {
        switch (nKind) {
        case 5: case 66: case 74: case 76: case 80: return STypW;
        case 6: case 67: case 75: case 77: case 81: return STypT;
        default: return STypY;
        }
    }
    /// Kinds 0-3 and the kinds that areas add up over lessons (recipe B).
    static bool IsLessonKind(int nKind) {
        return nKind <= 3 || (nKind >= 5 && nKind <= 8) || (nKind >= 66 && nKind <= 68) || (nKind >= 74 && nKind <= 82);
    }
    void CreateAggregate(CPlocha& plocha, int nKind) override {
        ++m_nAsked[nKind];
        if (&plocha == m_pPlocha && IsLessonKind(nKind) && !m_noLeafKinds.count(nKind)) plocha.SetAggregate(nKind, Leaf(nKind));
    }
    void CollectLinkedHelpers(CFastObList& list) override { list.AppendUnique(m_MembershipHelpers); }

    std::map<int, std::unique_ptr<CSInteger>> m_leaves;
    std::map<int, int> m_nAsked;
    std::map<int, bool> m_noLeafKinds;     ///< kinds the helper does not supply
};

/// A card's solver object: a period-level position leaf with its sums, year-level room
/// leaves (1 while the card is in the room) and the no-position value leaf.
class CTestKartaHelper : public CKartaHelperBase {
public:
    explicit CTestKartaHelper(CSIEkvivalenciaPool* pPool) : m_pPool(pPool) {}
    CSInteger* GetPositionAggregate(int nKind) override {
        CSInteger* pPos = Node(m_pos, STypH);
        if (nKind == 0) return pPos;
        const int nLevel = nKind == 9 ? STypD : nKind == 10 ? STypW : nKind == 11 ? STypT : nKind == 12 ? STypY : -1;
        if (nLevel < 0) return nullptr;
        auto& pSum = m_sums[nKind];
        if (!pSum) pSum = CreateLevelSumNode(pPos, nLevel, &m_owned);
        return pSum;
    }
    CSInteger* GetInRoomNode(CObject* pUcebna) override { return Node(m_rooms[pUcebna], STypY); }
    CSInteger* GetNoPositionValueNode() override { return Node(m_unplaced, STypY); }

    CSInteger* Node(std::unique_ptr<CSInteger>& p, int nLevel) {
        if (!p) {
            p = std::make_unique<CSInteger>(nLevel);
            p->SetEkvivalencia(m_pPool->GetFullEkvivalencia()->ProjectToLevel(nLevel));
        }
        return p.get();
    }
    /// Puts the card into a room (1) or takes it out (0).
    void SetRoom(CObject* pUcebna, int nIn) { GetInRoomNode(pUcebna)->SetAllValues(nIn); }

    CSIEkvivalenciaPool* m_pPool;
    CFastDObList m_owned;
    std::unique_ptr<CSInteger> m_pos;
    std::unique_ptr<CSInteger> m_unplaced;
    std::map<CObject*, std::unique_ptr<CSInteger>> m_rooms;
    std::map<int, CSInteger*> m_sums;
};

/// The master of slave generators: records broadcasts.
class CTestSlaveMaster : public CCheckSlaveMaster {
public:
    int GetSlaveCount() const override { return static_cast<int>(m_slaves.size()); }
    CCheckAlgoritmus* GetSlaveAlgoritmus(int i) const override { return m_slaves[static_cast<std::size_t>(i)]; }
    void BroadcastNodeCommand(CObject* pObject, int nPosition) override { m_broadcasts.emplace_back(pObject, nPosition); }

    std::vector<CCheckAlgoritmus*> m_slaves;
    std::vector<std::pair<CObject*, int>> m_broadcasts;
};

}  // namespace pux_test
