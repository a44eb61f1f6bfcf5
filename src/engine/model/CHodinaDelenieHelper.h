#pragma once
// CHodinaDelenieHelper: where one lesson meets one division of a class. A division
// taught in groups gets a groups part (the helpers of the lesson's groups in that
// division); otherwise (a seminar division of students) a students part, which
// derives the lesson's aggregates for the division from its student-count nodes.

#include <array>
#include <string>

#include "core/CFastObList.h"
#include "engine/expressions/CMiniHelper.h"

class CAlgoritmus;
class CDelenieHelper;
class CHodinaDelenieHelper;
class CHodinaHelper;
class CSInteger;
class CSIntegerMax;
class CSIntegerSumBool;
class CTriedaHelper;

/// The groups part: the helpers of the lesson's groups in the division.
class CHodinaDelenieHelper_Skupiny : public CObject {
    DECLARE_DYNAMIC(CHodinaDelenieHelper_Skupiny)
public:
    explicit CHodinaDelenieHelper_Skupiny(CHodinaDelenieHelper* pOwner) : m_pOwner(pOwner) {}

    CHodinaDelenieHelper* m_pOwner;
    CFastObList m_Skupiny;               ///< CSkupinaHelper
};

/// The students part: student-count nodes and the division's view of the lesson's aggregates.
class CHodinaDelenieHelper_Ziaci : public CObject {
    DECLARE_DYNAMIC(CHodinaDelenieHelper_Ziaci)
public:
    explicit CHodinaDelenieHelper_Ziaci(CHodinaDelenieHelper* pOwner);

    /// Kinds 0-3 and 78: the lesson's node where the maximum node is at least 1; kind 5: the
    /// part's own kind 76 where the maximum is below 1 and the student count at least 1;
    /// kinds 74-76, 80-82: the lesson's node; others null. Each is built once.
    CSInteger* GetZiaciAggregate(int nKind);

    CHodinaDelenieHelper* m_pOwner;
    CFastObList m_lstFirst;              ///< filled by the student helpers
    CFastObList m_lstSecond;
    CSIntegerMax* m_pMax;                ///< Y: the largest of its sources
    CSIntegerSumBool* m_pCount;          ///< Y: the students counted
    std::array<CSInteger*, 100> m_aCache{};
    CFastObList* m_pNodes;               ///< the owner's owned objects
};

class CHodinaDelenieHelper : public CMiniHelper {
    DECLARE_DYNAMIC(CHodinaDelenieHelper)
public:
    /// Registers with the lesson, the division and the class; the part follows the division.
    CHodinaDelenieHelper(CHodinaHelper* pHodinaHelper, CDelenieHelper* pDelenie);

    std::string GetDebugName() const override;

    CAlgoritmus* m_pGenerator;
    CHodinaHelper* m_pHodinaHelper;
    CDelenieHelper* m_pDelenie;
    CTriedaHelper* m_pTrieda;
    CHodinaDelenieHelper_Skupiny* m_pSkupiny = nullptr;
    CHodinaDelenieHelper_Ziaci* m_pZiaci = nullptr;
};
