#include "records/CTypPredmetu.h"

IMPLEMENT_DYNCREATE(CTypPredmetu, CRokObject)

CTypPredmetu::CTypPredmetu() = default;
CTypPredmetu::~CTypPredmetu() = default;
