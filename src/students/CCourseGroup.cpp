#include "students/CCourseGroup.h"

IMPLEMENT_DYNCREATE(CCourseGroup, CRokObject)

CCourseGroup::CCourseGroup() = default;
CCourseGroup::~CCourseGroup() = default;
