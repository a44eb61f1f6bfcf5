#pragma once
// The advanced card relationships as constraints: for every switched-on advanced
// relationship the builder collects its scope units (teachers, classes, rooms, the
// whole school ...), cuts the relationship's sets A and B out of each unit's area and
// builds one CPodmVztahAdv2 per unit with the nodes and checks its rule type demands.

#include <string>

#include "engine/model/CPodmienka.h"

class CAlgoritmus;
class CPlocha;
class CVztahAdv;

/// One advanced relationship over one scope unit.
class CPodmVztahAdv2 : public CPodmienka {
    DECLARE_DYNAMIC(CPodmVztahAdv2)
public:
    /// Class name "CPodmVztahAdv2", help key "vztahadv", settings object the relationship.
    CPodmVztahAdv2(CMiniHelper* pHelper, CVztahAdv* pVztah);

    /// The excess texts of types 50, 51, 55 to 58, 71, 72 and 79 for the first check.
    void ReportErrors(CChybaItem& item) override;
    /// N for the types that count up to N (and type 1 with N other than 0); else -1.
    int GetLimit() override;

    CVztahAdv* m_pVztahAdv;
    std::string m_strText;               ///< the decimal rule type unless the builder names it
};

/// The sub-area of an area for side 0 (set A), 1 (set B) or another value (A or B together).
CPlocha* GetRelationSidePlocha(CPlocha* pBase, const CVztahAdv& vztah, int nSide);
/// The base area of a unit that is a helper: its own area (every lesson of the year for the
/// root helper).
CPlocha* GetRelationUnitPlocha(CMiniHelper* pHelper);
/// The constraint of one relationship over one unit (its helper and base area); null when
/// the rule type builds nothing here.
CPodmVztahAdv2* BuildAdvancedRelationUnit(CMiniHelper* pHelper, CPlocha* pBase, CVztahAdv* pVztah);
/// Every switched-on advanced relationship of the generator over its scope units, unless the
/// relations group is off.
void BuildAdvancedRelations(CAlgoritmus* pAlgoritmus);
