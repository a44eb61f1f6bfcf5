#pragma once
// Heuristics about space: a divided class must keep enough positions for all its
// divisions, and a very large lesson (a core subject of one group and one teacher)
// must keep room beside the other lessons of its teacher and its class. Also the
// importance rule of two seminar lessons that share students.

#include "engine/constraints/InfoConstraints.h"

class CHodinaHelper;
class CMnozinaUcebniHelper;
class CTriedaHelper;

/// The divisions of a class together need no more positions than the class has.
class CPodmH_TriedaMiestoPreDelenia : public CPodmienkaHeuristika {
    DECLARE_DYNAMIC(CPodmH_TriedaMiestoPreDelenia)
public:
    explicit CPodmH_TriedaMiestoPreDelenia(CTriedaHelper* pTrieda);

    CTriedaHelper* m_pTrieda;
};

/// The rooms of a room set can hold the lessons that can only use them (and the part of the
/// overlapping sets' lessons that their own other rooms cannot hold).
class CPodmH_MnozinaUcebni : public CPodmienkaHeuristika {
    DECLARE_DYNAMIC(CPodmH_MnozinaUcebni)
public:
    explicit CPodmH_MnozinaUcebni(CMnozinaUcebniHelper* pMnozina);
    /// The rooms as a heading, the excess as "used>rooms", a row per room and per lesson.
    void ReportErrors(CChybaItem& item) override;

    CMnozinaUcebniHelper* m_pMnozina;
    CCheck* m_pCheck = nullptr;
    CFastObList m_lstUcebne;             ///< the set's room helpers
    CFastObList m_lstPrekryvajuce;       ///< the other room sets that share a room
    CFastObList m_lstUcebnePrekryvajucich;  ///< the rooms of those sets, each once
};

/// A core-subject lesson keeps enough free positions next to its teacher's and class's lessons.
class CPodmH_Core : public CPodmienkaHeuristika {
    DECLARE_DYNAMIC(CPodmH_Core)
public:
    /// The constraint belongs to the lesson's only teacher; pTrieda is the class of its one group.
    CPodmH_Core(CHodinaHelper* pHodina, CMiniHelper* pUcitel, CTriedaHelper* pTrieda);
};

/// A class's weekly positions d against its weekly target e: the heuristic is worth building
/// when e > 0 and d / e is at most 1.2.
bool IsDivisionSpaceTight(int nPositions, int nTarget);
/// The class has lessons, more than one division with lessons, and tight space.
bool NeedsDivisionSpaceHeuristic(CTriedaHelper* pTrieda);
/// The lesson is a core subject: 20 or more cards a week, one term and one week choice, one
/// division part with one group of a non-zero division, one teacher. On success the class and
/// teacher helpers are given back.
bool IsCoreSubjectLesson(CHodinaHelper* pHodina, CTriedaHelper** ppTrieda = nullptr,
                         CMiniHelper** ppUcitel = nullptr);
/// Two request statuses under which students take two seminar lessons, folded into the
/// conflict's importance: both must be 0..4 (else -1); 4 gives the other; else the larger.
int FoldSeminarConflictStatus(int nFirst, int nSecond);

/// The class's division space, when it needs it.
void AddDivisionSpaceHeuristic(CTriedaHelper* pTrieda);
/// The room-set heuristic of every set with rooms and no missing room, unless the room
/// assignment group is off.
void AddRoomSetHeuristics(CAlgoritmus* pAlgoritmus);
/// The core-subject lessons' heuristics.
void AddCoreHeuristics(CAlgoritmus* pAlgoritmus);
