#pragma once
// CSkupina: a group of a class, one part of one of its divisions.

#include "model/CRokObject.h"

class CSkupina : public CRokObject {
    DECLARE_DYNCREATE(CSkupina)
public:
    CSkupina();
    ~CSkupina() override;
};
