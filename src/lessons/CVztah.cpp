#include "lessons/CVztah.h"

IMPLEMENT_DYNCREATE(CVztah, CVztahObject)

CVztah::CVztah() = default;
CVztah::~CVztah() = default;
