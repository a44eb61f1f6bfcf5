#include "records/CDefNastavenie.h"

IMPLEMENT_DYNCREATE(CDefNastavenie, CObject)

CDefNastavenie::CDefNastavenie() = default;
CDefNastavenie::~CDefNastavenie() = default;
