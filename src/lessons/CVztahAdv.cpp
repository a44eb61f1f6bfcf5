#include "lessons/CVztahAdv.h"

IMPLEMENT_DYNCREATE(CVztahAdv, CVztahObject)

CVztahAdv::CVztahAdv() = default;
CVztahAdv::~CVztahAdv() = default;
