#include "records/CBudova.h"

IMPLEMENT_DYNCREATE(CBudova, CRokObject)

CBudova::CBudova() = default;
CBudova::~CBudova() = default;
