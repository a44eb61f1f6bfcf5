#pragma once
// The school with many advanced relationships, satisfiable by construction: the fixtures'
// school with a complete sound timetable (every card placed), candidate relationships from
// the relationship fixtures, and only those kept that this timetable keeps (the generator's
// own checks judge them on the complete timetable); then a share of the cards is taken away
// again for the generator to place. The same arguments always give the same school.

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/constraints/AdvancedRelationConstraints.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CHelper.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/IGeneratorHost.h"
#include "fixtures/RelationGenerator.h"
#include "fixtures/SchoolGenerator.h"
#include "lessons/CKarta.h"
#include "lessons/CVztahAdv.h"
#include "model/CRok.h"

namespace pux_relation_school {

struct SRelationSchool {
    std::unique_ptr<CRok> m_pRok;
    int m_nCandidates = 0;  ///< relationships made by the fixtures
    int m_nDropped = 0;     ///< of those, broken by the complete timetable
    int m_nUnplaced = 0;    ///< cards taken away for the generator
};

/// The relationships of the year whose constraints have a check that the current placement breaks.
inline std::vector<CVztahAdv*> RelationSchoolBroken(CRok& rok) {
    CHeadlessGeneratorHost host;
    host.m_strEngineParameters.clear();
    host.m_bSeveralCores = false;
    host.m_nCores = 1;
    host.m_nDeveloperMode = 0;
    CAlgoritmus alg(&rok, "", false, nullptr, false, &host);
    std::vector<CVztahAdv*> out;
    for (CObject* p : alg.m_lstAllHelpers) {
        auto* pHelper = DynamicDowncast<CHelper>(p);
        if (!pHelper) continue;
        for (CObject* q : pHelper->m_Podmienky) {
            auto* pRule = DynamicDowncast<CPodmVztahAdv2>(q);
            if (!pRule) continue;
            bool bBroken = false;
            for (CObject* c : pRule->m_lstChecks) bBroken = bBroken || !static_cast<CCheck*>(c)->IsSatisfied();
            if (bBroken && std::find(out.begin(), out.end(), pRule->m_pVztahAdv) == out.end())
                out.push_back(pRule->m_pVztahAdv);
        }
    }
    return out;
}

/// The school of the size (its complete timetable) with nRelations relationships that the
/// timetable keeps, chosen in order from the fixtures' relationships of the seed; every card
/// whose turn comes up in nUnplacedPercent of 100 (by a fixed stride) is then unplaced.
inline SRelationSchool MakeRelationSchool(SSchoolSize size, int nRelations, unsigned nSeed, int nUnplacedPercent) {
    SRelationSchool school;
    size.bCompleteTimetable = true;
    size.nPlacedPercent = 100;
    school.m_pRok = GenerateSchool(size);
    CRok& rok = *school.m_pRok;
    // Candidates: about a third more than wanted, as some break the timetable.
    school.m_nCandidates = AddAdvancedRelations(rok, nRelations + nRelations / 2 + 10, nSeed);
    for (CVztahAdv* pBroken : RelationSchoolBroken(rok)) {
        rok.m_lstVztahyAdv.Delete(pBroken);
        ++school.m_nDropped;
    }
    while (rok.m_lstVztahyAdv.GetCount() > nRelations) rok.m_lstVztahyAdv.Delete(rok.m_lstVztahyAdv.GetAt(rok.m_lstVztahyAdv.GetCount() - 1));
    int nIndex = 0;
    for (CObject* p : rok.m_lstKarty) {
        auto* pKarta = static_cast<CKarta*>(p);
        if (pKarta->IsPlaced() && (nIndex * 37) % 100 < nUnplacedPercent) {
            UnplaceKarta(pKarta);
            ++school.m_nUnplaced;
        }
        ++nIndex;
    }
    return school;
}

}  // namespace pux_relation_school
