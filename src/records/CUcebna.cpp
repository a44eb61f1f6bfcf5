#include "records/CUcebna.h"

IMPLEMENT_DYNCREATE(CUcebna, CRokObject)

CUcebna::CUcebna() = default;
CUcebna::~CUcebna() = default;
