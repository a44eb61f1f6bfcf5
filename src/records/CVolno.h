#pragma once
// CVolno: the time-off grid of a record, one small integer per term, week, day and period.

#include "platform/CObject.h"

class CVolno : public CObject {
    DECLARE_DYNCREATE(CVolno)
public:
    explicit CVolno(int nKind = 0);
    ~CVolno() override;
};
