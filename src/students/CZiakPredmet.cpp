#include "students/CZiakPredmet.h"

IMPLEMENT_DYNCREATE(CZiakPredmet, CRokObject)

CZiakPredmet::CZiakPredmet() = default;
CZiakPredmet::~CZiakPredmet() = default;
