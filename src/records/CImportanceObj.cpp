#include "records/CImportanceObj.h"

IMPLEMENT_DYNCREATE(CImportanceObj, CRokObject)

CImportanceObj::CImportanceObj() = default;
CImportanceObj::~CImportanceObj() = default;
