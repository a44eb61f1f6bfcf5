#pragma once
// CParameterKartaUcebna: which room a card uses in one room slot of its lesson; the
// value is an index into the slot's distinct room helpers.

#include <string>

#include "core/CFastObList.h"
#include "engine/model/CParameter.h"

class CKartaHelper;
class CUcebnaHelper;

class CParameterKartaUcebna : public CParameter {
    DECLARE_DYNAMIC(CParameterKartaUcebna)
public:
    /// The variable of a slot ("KartaUcebna: ", the card's name, "[", slot, "]"), owned by
    /// the card helper, initialised.
    CParameterKartaUcebna(CKartaHelper* pKartaHelper, int nSlot);

    int ComputeValueCount() const override;
    /// The index of the slot's current room; -1 without one or for a room not in the list.
    int GetDocumentValue() const override;
    /// The card helper's SetRoom with the room at the index (none for a negative index).
    void ApplyToDocument(int nValue) override;
    /// 0 while assigned, for a negative index or an unplaced card; otherwise the placement
    /// answer of the room's own area at the card's place.
    int GetValuePenalty(int nValue) override;
    /// "NULL" or the room's name; then "(" index ")".
    std::string GetValueText(int nValue) const override;
    /// The room helper at an index, or null.
    CUcebnaHelper* GetUcebnaAt(int nValue) const;

    CKartaHelper* m_pKartaHelper;
    int m_nSlot;
    CFastObList m_Ucebne;                ///< the slot's distinct room helpers (CUcebnaHelper)
};
