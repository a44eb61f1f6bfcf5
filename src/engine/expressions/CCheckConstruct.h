#pragma once
// CreateCheck: the built-in check types (2-75), the generator's vocabulary. A
// constraint names a type, a list of areas and a limit; CreateCheck builds the nodes
// that measure the violation over the areas' aggregates and wires them into a new
// check of the constraint.

#include <vector>

#include "core/CFastObList.h"

class CCheck;
class CPlocha;
class CPodmienkaBase;

/// Added to a type: the check is descriptive (no network, not in the generator's list).
inline constexpr int kCheckTypeDescriptive = 0x100000;
/// The relaxation key a constraint receives when a type-41/42 check cannot be built.
inline constexpr int kZlavaKeyWrongOrder = 6;

/// The relaxation-group keys of a constraint. The constraint (CPodmienka) derives from it
/// beside CPodmienkaBase; CreateCheck finds it there.
class CZlavaKeyList {
public:
    virtual ~CZlavaKeyList() = default;
    /// Adds the key unless it is there.
    void AddZlavaKey(int nKey);
    bool HasZlavaKey(int nKey) const;

    std::vector<int> m_lstZlavaKeys;
};

/// A new check of the type over the areas (CPlocha) with the limit (-1 none); never null.
/// Types 0, 1 and above 75 get no network; a type whose areas or aggregates are missing
/// (too few areas, an aggregate without a recipe) is left without body.
CCheck* CreateCheck(CPodmienkaBase* pPodmienka, int nTyp, const CFastObList& plochy, int nLimit);
/// The same over one area.
CCheck* CreateCheckForNode(CPodmienkaBase* pPodmienka, int nTyp, CPlocha* pPlocha, int nLimit);
