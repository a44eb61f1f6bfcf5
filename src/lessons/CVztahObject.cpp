#include "lessons/CVztahObject.h"

IMPLEMENT_DYNCREATE(CVztahObject, CRokObject)

CVztahObject::CVztahObject() = default;
CVztahObject::~CVztahObject() = default;
