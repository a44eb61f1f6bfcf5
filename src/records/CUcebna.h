#pragma once
// CUcebna: a classroom, or one of the year's eight special rooms.

#include "model/CRokObject.h"

class CUcebna : public CRokObject {
    DECLARE_DYNCREATE(CUcebna)
public:
    CUcebna();
    ~CUcebna() override;
};
