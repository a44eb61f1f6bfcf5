#pragma once
// CSeminarPredmetSkupinaTriedHelper: one subject and one set of classes whose students
// share that subject's seminar lessons: the lessons, their seminar group numbers and the
// students' request helpers. It warns when the students cannot fill the groups' minimum
// sizes or exceed their capacities.

#include <string>
#include <vector>

#include "engine/expressions/CHelper.h"

class CAlgoritmus;
class CPredmet;

class CSeminarPredmetSkupinaTriedHelper : public CHelper {
    DECLARE_DYNAMIC(CSeminarPredmetSkupinaTriedHelper)
public:
    CSeminarPredmetSkupinaTriedHelper(CAlgoritmus* pAlgoritmus, CPredmet* pPredmet, const CFastObList& triedy,
                                      const CFastObList& hodiny);
    /// Model build, constraint phase: the minimum-size and capacity warnings.
    void AddCapacityWarnings();
    std::string GetDebugName() const override;

    CAlgoritmus* m_pGenerator;
    CPredmet* m_pPredmet;
    CFastObList m_TriedaHelpers;         ///< CTriedaHelper of the set, in the given order
    CFastObList m_TriedaPredmetHelpers;  ///< each class's CTriedaPredmetHelper of the subject, or null
    CFastObList m_Ziaci;                 ///< CZiakSeminarPredmetHelper of the classes' students
    std::vector<int> m_SeminarGroups;    ///< distinct seminar group numbers, first occurrence order
    std::string m_strMinTypeName;        ///< filled by the capacity check
    std::string m_strMaxTypeName;
};

/// Makes the helpers: per subject the connected sets of its seminar lessons (lessons sharing a
/// seminar class), then one per request that no set took (its class alone, no lessons).
void CreateSeminarPredmetSkupinaTriedHelpers(CAlgoritmus* pAlgoritmus);
