#include "lessons/CHodina.h"

IMPLEMENT_DYNCREATE(CHodina, CRokObject)

CHodina::CHodina() = default;
CHodina::~CHodina() = default;
