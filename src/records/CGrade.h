#pragma once
// CGrade: a grade (year of study) that classes belong to.

#include "model/CRokObject.h"

class CGrade : public CRokObject {
    DECLARE_DYNCREATE(CGrade)
public:
    CGrade();
    ~CGrade() override;
};
