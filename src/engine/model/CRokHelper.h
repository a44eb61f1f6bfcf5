#pragma once
// CRokHelper: the root helper, standing for the school year itself. It holds the
// generator's named constant nodes, the warnings and constraints that belong to no
// other helper, and it is the entry of the developer tree.

#include "engine/expressions/CHelper.h"

class CAlgoritmus;
class CRok;

class CRokHelper : public CHelper {
public:
    /// The root helper of the generator's year (document object: the year).
    CRokHelper(CAlgoritmus* pAlgoritmus, CRok* pRok);
};
