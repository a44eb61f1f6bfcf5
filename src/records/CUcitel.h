#pragma once
// CUcitel: a teacher.

#include "model/CRokObject.h"

class CUcitel : public CRokObject {
    DECLARE_DYNCREATE(CUcitel)
public:
    CUcitel();
    ~CUcitel() override;
};
