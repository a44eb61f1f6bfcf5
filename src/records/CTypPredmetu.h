#pragma once
// CTypPredmetu: a subject type that subjects belong to.

#include "model/CRokObject.h"

class CTypPredmetu : public CRokObject {
    DECLARE_DYNCREATE(CTypPredmetu)
public:
    CTypPredmetu();
    ~CTypPredmetu() override;
};
