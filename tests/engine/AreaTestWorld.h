#pragma once
// A small school for the catalogue and check-construction tests: lessons whose
// solver objects supply period-level leaves for kinds 0-3 and for the kinds areas add
// up (CheckTestDoubles.h), an owner helper over them, the generator's positions and
// period-length nodes, and one occupancy leaf per building.

#include <initializer_list>
#include <memory>
#include <vector>

#include "CheckTestDoubles.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "lessons/CHodina.h"

namespace pux_test {

/// The generator with building nodes: one leaf per building (the test places it).
class CBuildingAlgoritmus : public CTestAlgoritmus {
public:
    using CTestAlgoritmus::CTestAlgoritmus;
    CSInteger* CreateBuildingNode(const CFastObList&, CObject* pBudova, CFastObList* pOwner) override {
        auto* p = new CSInteger(STypH, pOwner);
        p->SetEkvivalencia(GetEkvivalenciaPool()->GetFullEkvivalencia());
        m_buildingNodes.emplace_back(pBudova, p);
        return p;
    }
    std::vector<std::pair<CObject*, CSInteger*>> m_buildingNodes;
};

struct AreaWorld {
    CSIEkvivalenciaPool& pool;
    CBuildingAlgoritmus alg;
    CFastDObList leaves;  // the generator's nodes
    std::vector<std::unique_ptr<CHodina>> lessons;
    std::vector<std::unique_ptr<CTestHodinaHelper>> lessonHelpers;
    std::unique_ptr<CTestHelper> owner;

    AreaWorld(CSIEkvivalenciaPool& p, int nLessons) : pool(p), alg(&p) {
        auto* pPositions = new CSInteger(STypH, &leaves);
        pPositions->SetEkvivalencia(pool.GetFullEkvivalencia());
        pPositions->SetAllValues(1);
        alg.m_pPozicie = pPositions;
        auto* pMinutes = new CSInteger(STypH, &leaves);
        pMinutes->SetEkvivalencia(pool.GetFullEkvivalencia());
        pMinutes->SetAllValues(45);
        alg.m_pDlzkaPozicii = pMinutes;
        owner = std::make_unique<CTestHelper>(&alg);
        owner->m_sName = "Owner";
        for (int i = 0; i < nLessons; ++i) AddLesson(owner.get());
    }
    ~AreaWorld() {
        owner.reset();  // areas first: their nodes listen to the lessons' leaves
        lessonHelpers.clear();
    }
    CHodina* AddLesson(CHelper* pOwner) {
        auto pHodina = std::make_unique<CHodina>();
        pHodina->m_nRecordId = 100 + static_cast<int>(lessons.size());
        lessonHelpers.push_back(std::make_unique<CTestHodinaHelper>(&alg, pHodina.get()));
        pOwner->m_Hodiny.Add(pHodina.get());
        lessons.push_back(std::move(pHodina));
        return lessons.back().get();
    }
    CHodina* L(int i) { return lessons[static_cast<std::size_t>(i)].get(); }
    CTestHodinaHelper* H(int i) { return lessonHelpers[static_cast<std::size_t>(i)].get(); }
    CFastObList Lessons(std::initializer_list<int> idx) {
        CFastObList list;
        for (int i : idx) list.Add(L(i));
        return list;
    }
    /// Sets a lesson's leaf of a kind (0-3) at a position.
    void Set(int i, int nKind, int nPosition, int nValue) { H(i)->Leaf(nKind)->SetValue(nPosition, nValue); }
    /// A period-level 0/1 node, 0 at the given (day, period) pairs of every week and term.
    CSInteger* Mask(std::vector<std::pair<int, int>> zeros) {
        auto* p = new CSInteger(STypH, &leaves);
        p->SetEkvivalencia(pool.GetFullEkvivalencia());
        p->SetAllValues(1);
        for (int t = 0; t < pool.GetDim(STypT); ++t)
            for (int wk = 0; wk < pool.GetDim(STypW); ++wk)
                for (auto [d, h] : zeros) p->SetValue(pool.GetPosition(t, wk, d, h), 0);
        return p;
    }
};

}  // namespace pux_test
