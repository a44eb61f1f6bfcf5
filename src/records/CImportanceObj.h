#pragma once
// CImportanceObj: an importance level as a record (id = the level, name = its caption).

#include "model/CRokObject.h"

class CImportanceObj : public CRokObject {
    DECLARE_DYNCREATE(CImportanceObj)
public:
    CImportanceObj();
    ~CImportanceObj() override;
};
