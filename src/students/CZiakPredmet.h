#pragma once
// CZiakPredmet: a student's course request for a subject.

#include "model/CRokObject.h"

class CZiakPredmet : public CRokObject {
    DECLARE_DYNCREATE(CZiakPredmet)
public:
    CZiakPredmet();
    ~CZiakPredmet() override;
};
