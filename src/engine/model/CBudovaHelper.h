#pragma once
// CBudovaHelper: the solver helper of a building, or the one default building of a
// year without buildings. Room helpers point to it.

#include <string>

#include "engine/expressions/CHelper.h"

class CAlgoritmus;
class CBudova;

class CBudovaHelper : public CHelper {
    DECLARE_DYNAMIC(CBudovaHelper)
public:
    /// pBudova null: "Default building" / "B".
    CBudovaHelper(CAlgoritmus* pAlgoritmus, CBudova* pBudova);

    /// The short name; long: short name " (" name ")".
    std::string GetObjectName(bool bLong) const override;

    CBudova* m_pBudova;
    int m_nIndex;
    std::string m_strName;
    std::string m_strShortName;
};
