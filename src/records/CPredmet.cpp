#include "records/CPredmet.h"

IMPLEMENT_DYNCREATE(CPredmet, CRokObject)

CPredmet::CPredmet() = default;
CPredmet::~CPredmet() = default;
