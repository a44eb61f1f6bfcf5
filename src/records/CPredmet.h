#pragma once
// CPredmet: a subject.

#include "model/CRokObject.h"

class CPredmet : public CRokObject {
    DECLARE_DYNCREATE(CPredmet)
public:
    CPredmet();
    ~CPredmet() override;
};
