#include "students/CSeminar.h"

IMPLEMENT_DYNCREATE(CSeminar, CRokObject)

CSeminar::CSeminar() = default;
CSeminar::~CSeminar() = default;
