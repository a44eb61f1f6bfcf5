#pragma once
// CTriedaPredmetHelper: the lessons of one subject that one class takes part in, made
// when a constraint asks for the pair.

#include "engine/expressions/CMiniHelper.h"

class CPredmet;
class CTrieda;
class CTriedaHelper;

class CTriedaPredmetHelper : public CMiniHelper {
    DECLARE_DYNAMIC(CTriedaPredmetHelper)
public:
    CTriedaPredmetHelper(CTriedaHelper* pTriedaHelper, CPredmet* pPredmet);

    /// The class and the subject.
    void GetErrorPlace(CObject*& pKde, CObject*& pKde2) const override;

    CTrieda* m_pTrieda;
    CTriedaHelper* m_pTriedaHelper;
    CPredmet* m_pPredmet;
    bool m_bSeminar = false;             ///< the class is a seminar class of one of the lessons
};
