#pragma once
// CZiak: a student of a class, with the groups and lessons the student attends and the course requests.

#include "model/CRokObject.h"

class CZiak : public CRokObject {
    DECLARE_DYNCREATE(CZiak)
public:
    CZiak();
    ~CZiak() override;
};
