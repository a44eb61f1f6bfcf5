#pragma once
// CSkupinaHelper: the solver helper of one group of a class division. It carries the
// group's size, the group's part of the class's block rules and the group's
// unambiguous teachers. Its areas are kept by the class helper.

#include <string>

#include "core/CFastObList.h"
#include "engine/expressions/CMiniHelper.h"

class CAlgoritmus;
class CDelenieHelper;
class CSkupina;
class CSIntegerSum;
class CTriedaHelper;

class CSkupinaHelper : public CMiniHelper {
    DECLARE_DYNAMIC(CSkupinaHelper)
public:
    /// A helper of the group in the division (added to the division's groups part).
    CSkupinaHelper(CDelenieHelper* pDelenie, CSkupina* pSkupina);

    /// The group's block wiring (model build, after the class block networks).
    void BuildBlockNodes();
    std::string GetDebugName() const override;

    CAlgoritmus* m_pGenerator;
    CTriedaHelper* m_pTrieda;
    CDelenieHelper* m_pDelenie;
    int m_nDelenieValue = 0;             ///< copied from the division helper
    CSkupina* m_pSkupina;
    CFastObList m_HodinaDelenia;         ///< the lesson divisions of the group's lessons
    CSInteger* m_pSize = nullptr;        ///< Y: the student count (0 when unknown)
    CSIntegerSum* m_pMaxInBlokW = nullptr;
    CSIntegerSum* m_pMaxInBlokY = nullptr;
    CFastObList m_JednoznacnyUcitelia;   ///< teacher helpers of a group with one lesson
    CSIntegerSum* m_pSumD = nullptr;     ///< used by the class block network
    CSIntegerSum* m_pSumW = nullptr;
    CSIntegerSum* m_pOutBlok = nullptr;  ///< "OutBlokHodin"
};
