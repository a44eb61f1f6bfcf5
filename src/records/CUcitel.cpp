#include "records/CUcitel.h"

IMPLEMENT_DYNCREATE(CUcitel, CRokObject)

CUcitel::CUcitel() = default;
CUcitel::~CUcitel() = default;
