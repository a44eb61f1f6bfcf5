#pragma once
// CBudova: a building that classrooms stand in.

#include "model/CRokObject.h"

class CBudova : public CRokObject {
    DECLARE_DYNCREATE(CBudova)
public:
    CBudova();
    ~CBudova() override;
};
