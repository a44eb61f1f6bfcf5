/*
 * Reads each teacher's gap counts as the maximum values of nodes requested from a generator that
 * exists only during the call.
 */
#include "engine/TeacherGaps.h"

#include "engine/expressions/CSInteger.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CUcitelHelper.h"

std::vector<STeacherGaps> ReadTeacherGaps(CRok& rok) {
    CAlgoritmus alg(&rok, "", true, nullptr, false);
    std::vector<STeacherGaps> gaps;
    for (CObject* p : alg.GetHelpers(HelperKindUcitel)) {
        auto* pHelper = static_cast<CUcitelHelper*>(p);
        STeacherGaps row;
        row.pUcitel = pHelper->m_pUcitel;
        // A null node leaves the field at 0, so the teacher still gets a row.
        if (CSInteger* pB = pHelper->CreateSpecialNode(22)) row.nPerWeek = pB->GetMaxValue();
        if (CSInteger* pA = pHelper->CreateSpecialNode(53)) row.nLongestRun = pA->GetMaxValue();
        gaps.push_back(row);
    }
    return gaps;
}
