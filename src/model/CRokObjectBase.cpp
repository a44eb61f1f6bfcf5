/*
 * Label lookup goes through the virtual getters, so a subclass's overriding names count.
 */
#include "model/CRokObjectBase.h"

IMPLEMENT_DYNAMIC(CRokObjectBase, CChrontaObj)

const std::string& CRokObjectBase::GetShortOrName() const {
    const std::string& s = GetShortName();
    return s.empty() ? GetName() : s;
}
