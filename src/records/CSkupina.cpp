#include "records/CSkupina.h"

IMPLEMENT_DYNCREATE(CSkupina, CRokObject)

CSkupina::CSkupina() = default;
CSkupina::~CSkupina() = default;
