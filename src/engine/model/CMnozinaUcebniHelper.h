#pragma once
// CMnozinaUcebniHelper: one distinct set of rooms that a lesson's room slot allows (or
// the set of the shared rooms). The room constraints compare the cards that need a
// set with the positions its rooms offer.

#include "engine/expressions/CHelper.h"

class CAlgoritmus;

class CMnozinaUcebniHelper : public CHelper {
    DECLARE_DYNAMIC(CMnozinaUcebniHelper)
public:
    /// A set of the room helpers (in the order given); each room helper lists the set.
    CMnozinaUcebniHelper(CAlgoritmus* pAlgoritmus, const CFastObList& ucebnaHelpers);

    /// H: the sum of the users' lessons' "POS", built on first use.
    CSInteger* GetPosPotrebneNode();
    void Describe(SDumpLinks& request) override;

    CSInteger* m_pPosPotrebne = nullptr;
    CFastObList m_UcebnaHelpers;
    /// HelperSetBits of m_UcebnaHelpers and its count as the constructor made them (the
    /// look-up of a set compares only sets of the same bits while the count stays).
    std::uint64_t m_nUcebnaHelperBits = 0;
    int m_nUcebnaHelperBitsCount = -1;
    CFastObList m_Ucebne;                ///< the rooms (CUcebna) in the same order
    CFastObList m_Users;                 ///< the lesson room slots that need the set
    bool m_bMissingRoom = false;         ///< a locked placed card of a user has no room in its slot
};

/// The room sets of the generator whose rooms all stand in the list, each once.
void FindContainedRoomSets(const CAlgoritmus& algoritmus, const CFastObList& ucebne, CFastObList& out);
/// The room set with exactly these room helpers (in any order), or null.
CMnozinaUcebniHelper* FindRoomSet(const CAlgoritmus& algoritmus, const CFastObList& ucebnaHelpers);
