#pragma once
// The rules of a teacher's working pattern: gaps per week and per day, consecutive
// periods, days per week, periods per day, building changes and the time to move
// between buildings. The teacher helper's constraint builder makes them in its order.

#include "engine/model/CPodmienka.h"

class CUcitelHelper;

/// A teacher rule with a helper and a limit.
class CPodmUcitelLimit : public CPodmienka {
    DECLARE_DYNAMIC(CPodmUcitelLimit)
public:
    CPodmUcitelLimit(CUcitelHelper* pUcitel, int nLimit);
    int GetLimit() override { return m_nLimit; }

    CUcitelHelper* m_pUcitel;
    int m_nLimit;
};

/// Gaps per week (check type 22, normal; 69, high, under the year's alternative gap rule).
class CPodmUcitelDiery : public CPodmUcitelLimit {
    DECLARE_DYNAMIC(CPodmUcitelDiery)
public:
    CPodmUcitelDiery(CUcitelHelper* pUcitel, int nLimit, const char* pszNastav);
};

/// Gaps per day (check type 21, normal).
class CPodmUcitelDieryDen : public CPodmUcitelLimit {
    DECLARE_DYNAMIC(CPodmUcitelDieryDen)
public:
    CPodmUcitelDieryDen(CUcitelHelper* pUcitel, int nLimit);
};

/// Consecutive periods (check type 40).
class CPodmUcitelZaSebou : public CPodmUcitelLimit {
    DECLARE_DYNAMIC(CPodmUcitelZaSebou)
public:
    CPodmUcitelZaSebou(CUcitelHelper* pUcitel, int nLimit, const char* pszNastav);
};

/// Days per week (check type 14, high).
class CPodmUcitelDni : public CPodmUcitelLimit {
    DECLARE_DYNAMIC(CPodmUcitelDni)
public:
    CPodmUcitelDni(CUcitelHelper* pUcitel, int nLimit);
};

/// Minimum and maximum periods a day (types 5, 19 and 8, normal).
class CPodmUcitelMinMaxHodinDen : public CPodmienka {
    DECLARE_DYNAMIC(CPodmUcitelMinMaxHodinDen)
public:
    explicit CPodmUcitelMinMaxHodinDen(CUcitelHelper* pUcitel);
};

/// Building changes a day and a week (types 58 and 59, normal).
class CPodmUcitelMaxBuildingChanges : public CPodmienka {
    DECLARE_DYNAMIC(CPodmUcitelMaxBuildingChanges)
public:
    explicit CPodmUcitelMaxBuildingChanges(CUcitelHelper* pUcitel);
};

/// Time to reach the next building (type 60, high).
class CPodmUcitelJeCasNaPrechod : public CPodmienka {
    DECLARE_DYNAMIC(CPodmUcitelJeCasNaPrechod)
public:
    explicit CPodmUcitelJeCasNaPrechod(CUcitelHelper* pUcitel);
};

/// The gap rules of the teacher (per week, then per day), unless the gaps group is off or the
/// school's gap switch is off.
void AddUcitelDieryConstraints(CUcitelHelper* pUcitel);
/// The consecutive-periods rule, when the school's switch is on and the limit above 0.
void AddUcitelZaSebouConstraint(CUcitelHelper* pUcitel);
/// The building-changes rule, with more than one building and the teacher's limits on.
void AddUcitelMaxBuildingChangesConstraint(CUcitelHelper* pUcitel);
