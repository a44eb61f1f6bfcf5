#pragma once
// CHodina: a lesson, a subject taught by teachers to classes or groups a number of periods a week; its cards are its meetings.

#include "model/CRokObject.h"

class CHodina : public CRokObject {
    DECLARE_DYNCREATE(CHodina)
public:
    CHodina();
    ~CHodina() override;
};
