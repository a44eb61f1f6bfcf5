#include "records/CVolno.h"

IMPLEMENT_DYNCREATE(CVolno, CObject)

CVolno::CVolno(int) {}
CVolno::~CVolno() = default;
