#pragma once
// CCourseGroup: a course group, subjects whose elective courses are divided into sections.

#include "model/CRokObject.h"

class CCourseGroup : public CRokObject {
    DECLARE_DYNCREATE(CCourseGroup)
public:
    CCourseGroup();
    ~CCourseGroup() override;
};
