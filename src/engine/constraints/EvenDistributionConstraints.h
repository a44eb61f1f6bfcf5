#pragma once
// Even distribution of a class's lessons of one subject over the week: not too many
// periods a day, enough days, not on consecutive days where the rule says so, and at
// most a number of cards early in the day. The rule comes from a relationship with an
// even-distribution setting, or from a default setting for the subjects no such
// relationship covers; the class helper splits the lessons into the sets that must be
// spread together (by group, or by seminar group number) and gives each set one
// CPodmVztahRovnomerne.

#include <vector>

#include "engine/model/CPodmienka.h"

class CPlocha;
class CPredmet;
class CTrieda;
class CTriedaHelper;
class CVztah;

class CPodmVztahRovnomerne : public CPodmienka {
    DECLARE_DYNAMIC(CPodmVztahRovnomerne)
public:
    /// An empty constraint of the helper for the relationship (or, for a default setting, the
    /// subject) as its settings object; CreateEvenDistributionConstraint gives it its checks.
    CPodmVztahRovnomerne(CMiniHelper* pHelper, CVztah* pVztah, CPredmet* pPredmet, bool bDefault);

    CVztah* m_pVztah;
    CPredmet* m_pPredmet;  ///< null for the relationship's subjects together
    bool m_bDefault;       ///< made from the default setting
    int m_nL1 = -1;        ///< at least this many days
    int m_nL2 = -1;        ///< at most this many days
    int m_nL3 = -1;        ///< at least this many periods on a teaching day
    int m_nL4 = -1;        ///< at most this many periods a day
    int m_nSpacing = -1;   ///< the spacing value C, -1 none
};

/// A whole-class lesson stands between the divided ones: the parts of a division need the
/// whole-class cards to separate them.
class CPodmCD : public CPodmienka {
    DECLARE_DYNAMIC(CPodmCD)
public:
    CPodmCD(CMiniHelper* pHelper, CTrieda* pTrieda, CPlocha* pSpecial, const std::vector<CPlocha*>& ordinary);
};

/// The whole-class and the divided lessons of a relationship do not share a day.
class CPodmCDDen : public CPodmienka {
    DECLARE_DYNAMIC(CPodmCDDen)
public:
    CPodmCDDen(CTriedaHelper* pTrieda, CVztah* pVztah, CPlocha* pWhole, CPlocha* pDivided);
};

/// CPodmCD when the whole-class area has cards and there are two or more divided areas.
CPodmCD* CreateDivisionNeedsConstraint(CMiniHelper* pHelper, CTrieda* pTrieda, CPlocha* pSpecial,
                                       const std::vector<CPlocha*>& ordinary);
/// CPodmCDDen over the relationship's whole-class and divided lessons of the class, when both exist.
CPodmCDDen* CreateDivisionDayConstraint(CTriedaHelper* pTrieda, CVztah* pVztah, const CFastObList& lessons);

/// Every element of a is in b (true for an empty a).
bool ListIsSubsetOf(const CFastObList& a, const CFastObList& b);
/// The weekly bounds test of the setting over the lessons.
bool EvenDistributionFits(CAlgoritmus* pAlgoritmus, const CVztah* pVztah, const CFastObList& lessons);
/// The constraint for the lessons; null when the importance says "none" or the owner is missing.
CPodmVztahRovnomerne* CreateEvenDistributionConstraint(CPredmet* pPredmet, CVztah* pVztah, bool bDefault,
                                                       const CFastObList& lessons, CTriedaHelper* pTrieda);
/// The sets of one subject (or of the relationship's subjects together) of a class: one
/// constraint per set that fits and is not already covered; covered lessons are added to
/// the handled list.
void BuildEvenDistributionForSubject(CTriedaHelper* pTrieda, CVztah* pVztah, CPredmet* pPredmet, CFastObList& handled,
                                     bool bDefault);
/// The even-distribution constraints of a class, unless the group (64) is off.
void BuildEvenDistributionConstraints(CTriedaHelper* pTrieda);
