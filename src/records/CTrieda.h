#pragma once
// CTrieda: a class with its groups and divisions.

#include "model/CRokObject.h"

class CTrieda : public CRokObject {
    DECLARE_DYNCREATE(CTrieda)
public:
    CTrieda();
    ~CTrieda() override;
};
