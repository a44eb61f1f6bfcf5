#include "records/CTrieda.h"

IMPLEMENT_DYNCREATE(CTrieda, CRokObject)

CTrieda::CTrieda() = default;
CTrieda::~CTrieda() = default;
