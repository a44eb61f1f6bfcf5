#include "students/CZiak.h"

IMPLEMENT_DYNCREATE(CZiak, CRokObject)

CZiak::CZiak() = default;
CZiak::~CZiak() = default;
