#pragma once
// CVztah: a basic card relationship between the cards of subjects, classes and groups.

#include "lessons/CVztahObject.h"

class CVztah : public CVztahObject {
    DECLARE_DYNCREATE(CVztah)
public:
    CVztah();
    ~CVztah() override;
};
