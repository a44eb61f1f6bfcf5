#pragma once
// The root of the school-year record hierarchy: CChrontaObj > CRokObjectBase >
// CRokObject > the records. The school year CRok derives from it too.

#include <string>

#include "core/CRecord.h"
#include "model/RokTypes.h"

class CRok;

class CChrontaObj : public CRecord {
    DECLARE_DYNAMIC(CChrontaObj)
public:
    /// The kind in the second numbering of records (ObjectTypeCode); 0 when none.
    virtual int GetObjectTypeCode() const { return ObjectTypeNone; }
    /// The school year the object belongs to (the year itself for CRok), or null.
    virtual CRok* GetOwningRok() const { return nullptr; }
    /// The built-in value of a reserved custom-field reference; false when the name is
    /// not reserved for this object (its stored custom field answers then).
    virtual bool GetBuiltInFieldValue(const std::string& name, std::string& value) const;
};
