#pragma once
// CDelenieHelper: one division of one class (division 0 is the class with its
// entire-class group), or the class's students division (index -1). It makes the
// helpers of its groups, collects the lessons of its groups and keeps the nodes
// through which the division's in-block counts reach the class.

#include <string>

#include "core/CFastObList.h"
#include "engine/expressions/CMiniHelper.h"

class CAlgoritmus;
class CSInteger;
class CSIntegerFilter;
class CSIntegerSumBool;
class CDelenieHelper;
class CSIntegerMax;
class CSIntegerMin;
class CTriedaHelper;

/// The aggregate kind "POS_VSETCIZIACI": 1 at a period where every member has a lesson.
constexpr int kAggregatePosVsetciZiaci = 97;

/// The groups part of a division.
class CDelenieHelper_Skupiny : public CObject {
    DECLARE_DYNAMIC(CDelenieHelper_Skupiny)
public:
    CDelenieHelper_Skupiny(CDelenieHelper* pOwner, int nDelenie) : m_pOwner(pOwner), m_nDelenie(nDelenie) {}

    CDelenieHelper* m_pOwner;
    CFastObList m_Skupiny;               ///< CSkupinaHelper, in creation order
    int m_nDelenie;
    int m_nSkupinCount = 0;
};

/// The students part of a division.
class CDelenieHelper_Ziaci : public CObject {
    DECLARE_DYNAMIC(CDelenieHelper_Ziaci)
public:
    explicit CDelenieHelper_Ziaci(CDelenieHelper* pOwner) : m_pOwner(pOwner) {}

    CDelenieHelper* m_pOwner;
    CFastObList m_Ziaci;                 ///< student helpers of the class
};

class CDelenieHelper : public CMiniHelper {
    DECLARE_DYNAMIC(CDelenieHelper)
public:
    /// Index -1 makes the students division; otherwise one group helper per group of the
    /// division, in the class's group order.
    CDelenieHelper(CTriedaHelper* pTrieda, int nDelenie);

    std::string GetDebugName() const override;

    /// Wires the division's in-block counts into the class (not in block mode 2) and collects
    /// the lessons of its groups.
    void BuildNodes();
    /// Marks the class's locked gaps: positions where a locked card of one group leaves
    /// another group of the division idle.
    void MarkLockedGaps();
    /// The division's aggregate of a kind (80, 81, 82, 97) over a subset of its lessons; null
    /// for other kinds.
    CSInteger* GetAggregateForLessons(int nKind, const CFastObList& lessons);
    /// The member helpers: the group helpers, or the student helpers of the students kind.
    const CFastObList& GetMembers() const;

    CAlgoritmus* m_pGenerator;
    CTriedaHelper* m_pTrieda;
    int m_nDelenie;
    CDelenieHelper_Skupiny* m_pSkupiny = nullptr;
    CDelenieHelper_Ziaci* m_pZiaci = nullptr;
    bool m_bSingleGroup = false;
    CSIntegerMax* m_pHodinMax = nullptr;      ///< W: the largest weekly periods of a member
    CSIntegerMin* m_pMaxInBlokW = nullptr;    ///< W: the smallest in-block periods of a member
    CSIntegerMin* m_pMaxInBlokY = nullptr;
    CSIntegerMin* m_pMaxInBlokMaxW = nullptr; ///< W: the smallest weekly periods of a member
    CSIntegerMin* m_pMaxInBlokMaxY = nullptr;
    CSIntegerFilter* m_pPosInBlok = nullptr;  ///< H: the division's positions inside the block
    CSIntegerSumBool* m_pBlokPozicii = nullptr; ///< W: PosInBlok positions per week
    CFastObList m_HodinaDelenia;              ///< the lesson divisions of the division
    CFastObList m_JednoznacnyUcitelia;
};
