#pragma once
// CMHodina: the lesson descriptor, a summary over a set of lessons, cards or duties
// seen from a context record; views, printing, dialogs and exports label cards with it.

#include "platform/CObject.h"

class CMHodina : public CObject {
public:
    CMHodina();
    ~CMHodina() override;
};
