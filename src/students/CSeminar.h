#pragma once
// CSeminar: a legacy elective, turned into seminar lessons when a year is loaded.

#include "model/CRokObject.h"

class CSeminar : public CRokObject {
    DECLARE_DYNCREATE(CSeminar)
public:
    CSeminar();
    ~CSeminar() override;
};
