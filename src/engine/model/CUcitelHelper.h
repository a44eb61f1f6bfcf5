#pragma once
// CUcitelHelper: the solver helper of one teacher: the teacher's lessons, the
// teacher's own constraints in their fixed order, and snapshot nodes of the
// teacher's present gaps.

#include <string>

#include "engine/expressions/CHelper.h"

class CAlgoritmus;
class CUcitel;

class CUcitelHelper : public CHelper {
    DECLARE_DYNAMIC(CUcitelHelper)
public:
    CUcitelHelper(CAlgoritmus* pAlgoritmus, CUcitel* pUcitel);

    /// The teacher's constraints (model build, constraint phase).
    void CreateTeacherConstraints();
    /// Snapshots of the gap pattern: 21 gap positions per day, 22 per week, 53 the sequence
    /// over the gaps; null for other kinds.
    CSInteger* CreateSpecialNode(int nKind) override;
    std::string GetDebugName() const override;

    CUcitel* m_pUcitel;
};
