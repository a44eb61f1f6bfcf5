#pragma once
// CVztahAdv: an advanced card relationship, a typed rule over chosen records' cards.

#include "lessons/CVztahObject.h"

class CVztahAdv : public CVztahObject {
    DECLARE_DYNCREATE(CVztahAdv)
public:
    CVztahAdv();
    ~CVztahAdv() override;
};
