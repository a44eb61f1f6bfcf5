#pragma once
// CDefNastavenie: the year's default settings, a copy of the record palette.

#include "platform/CObject.h"

class CRok;

class CDefNastavenie : public CObject {
    DECLARE_DYNCREATE(CDefNastavenie)
public:
    CDefNastavenie();
    ~CDefNastavenie() override;
};
