#include "records/CGrade.h"

IMPLEMENT_DYNCREATE(CGrade, CRokObject)

CGrade::CGrade() = default;
CGrade::~CGrade() = default;
