#pragma once
// CVztahObject: the common base of basic and advanced card relationships (importance, note, order).

#include "model/CRokObject.h"

class CVztahObject : public CRokObject {
    DECLARE_DYNCREATE(CVztahObject)
public:
    CVztahObject();
    ~CVztahObject() override;
};
