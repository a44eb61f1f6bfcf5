#pragma once
// CProperty: one column that a record offers to lists, report grids and property
// views: the column id passed to the record's GetColumnText, its caption (already
// translated) and how a report grid shows and sorts it.

#include <string>

#include "platform/CObject.h"

/// Column kinds of a property.
enum PropertyKind : int {
    PropertyKindText = 1,      ///< plain text, sorted by natural comparison
    PropertyKindNumber = 2,
    PropertyKindPicture = 3,
    PropertyKindDateTime = 8,
};

class CProperty : public CObject {
    DECLARE_DYNAMIC(CProperty)
public:
    CProperty(int nId, std::string caption, int nKind = PropertyKindText)
        : m_nId(nId), m_strCaption(std::move(caption)), m_nKind(nKind) {}

    int m_nId;
    std::string m_strCaption;
    int m_nKind;
};
