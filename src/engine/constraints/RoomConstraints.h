#pragma once
// The rules that judge the rooms chosen for one card: the rooms must seat the card's
// students (CPodmKartaUcebnaKapacita), and the rooms listed first are preferred
// (CPodmKartaUcebnaPriorita). The generator's constraint phase makes both for every card.

#include "engine/model/CPodmienka.h"

class CKartaHelper;

/// The chosen rooms together seat the lesson's students.
class CPodmKartaUcebnaKapacita : public CPodmienka {
    DECLARE_DYNAMIC(CPodmKartaUcebnaKapacita)
public:
    /// One check of the students beyond the chosen rooms' capacities (normal), and with the
    /// year's capacity tolerance one more over the tolerant capacities; problem kind 1 when
    /// even the largest rooms can never seat the students.
    explicit CPodmKartaUcebnaKapacita(CKartaHelper* pKarta);
    /// A row per needed room and one for the card; the student count and the rooms' capacities.
    void ReportErrors(CChybaItem& item) override;

    CKartaHelper* m_pKarta;
    CSInteger* m_pStudents = nullptr;  ///< Y: the lesson's students
};

/// Rooms of a better quality level are preferred; a room of the emergency level is a fault.
class CPodmKartaUcebnaPriorita : public CPodmienka {
    DECLARE_DYNAMIC(CPodmKartaUcebnaPriorita)
public:
    explicit CPodmKartaUcebnaPriorita(CKartaHelper* pKarta);
    /// A row per needed room and one for the card (the card listed when a check is violated).
    void ReportErrors(CChybaItem& item) override;

    CKartaHelper* m_pKarta;
    CFastObList m_lstStrict;    ///< the low-importance checks against level 3 (CCheck)
    CFastObList m_lstOptimize;  ///< the optimisation checks (CCheck)
};

/// The room rules of a card: capacity when the lesson needs a room, priority when some room
/// slot has rooms of different levels or of the emergency level.
void AddKartaUcebnaConstraints(CKartaHelper* pKarta);
