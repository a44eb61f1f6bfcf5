#pragma once
// CTypPredmetuHelper: one helper per set of subjects that share the same time-off grid;
// it offers the grid at the usable positions as "VolnoUpravene".

#include "engine/expressions/CHelper.h"

class CAlgoritmus;
class CPredmet;
class CVolno;

class CTypPredmetuHelper : public CHelper {
    DECLARE_DYNAMIC(CTypPredmetuHelper)
public:
    CTypPredmetuHelper(CAlgoritmus* pAlgoritmus, CPredmet* pPredmet);

    /// Takes one more subject with an equal grid ("," and its short name join the name).
    void AddPredmet(CPredmet* pPredmet);

    CSInteger* m_pVolnoUpravene = nullptr;  ///< H: the grid's value at the usable positions
    CVolno* m_pVolno;
    CFastObList m_Predmety;
};
