#pragma once
// CUcebnaHelper: the solver helper of one room. Its occupancy node counts the cards in
// the room at each position; it forwards the placements of cards in the room to the
// room's position nodes. Its lesson list holds every lesson that may use the room.

#include <string>

#include "engine/expressions/CPositionServices.h"

class CAlgoritmus;
class CBudovaHelper;
class CKartaHelper;
class CSIntegerUcebnaPos2;
class CUcebna;

class CUcebnaHelper : public CUcebnaHelperBase {
    DECLARE_DYNAMIC(CUcebnaHelper)
public:
    CUcebnaHelper(CAlgoritmus* pAlgoritmus, CUcebna* pUcebna);

    /// Registers a position node; code 1 at once for every card standing in the room.
    void AddRoomPositionNode(CScriptObject* pNode);
    /// A placed card entered the room (1) or left it (2).
    void NotifyCard(CKartaHelper* pKarta, int nEvent);

    std::string GetDebugName() const override;
    /// 0: the occupancy node for the own area, a node over the area's lessons otherwise;
    /// 1: where locked cards are locked into the room; others: the area's standard form.
    void CreateAggregate(CPlocha& plocha, int nKind) override;
    /// A lesson of a room may use the room; it never surely does.
    bool IsLessonCertain(CHodina* pHodina) override;

    CAlgoritmus* m_pGenerator;
    CUcebna* m_pUcebna;
    int m_nCapacity;                     ///< cards at one position, at least 1
    CSIntegerUcebnaPos2* m_pOccupancy = nullptr;
    CBudovaHelper* m_pBudovaHelper = nullptr;
    CFastObList m_Mnoziny;               ///< the room sets holding the room
};
