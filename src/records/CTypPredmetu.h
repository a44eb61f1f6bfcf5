#pragma once
// CTypPredmetu: a subject type of old documents: a name, a short name and a
// time-off grid (kind 1). The year still keeps and stores its list; a subject
// loaded from an old archive takes over its type's grid.

#include <string>

#include "model/CRokObject.h"

class CTypPredmetu : public CRokObject {
    DECLARE_DYNCREATE(CTypPredmetu)
public:
    /// Empty names and a time-off grid of kind 1.
    CTypPredmetu();
    ~CTypPredmetu() override;

    /// Sets the owning year and makes the type the owner of its grid (the grid takes the year).
    void AttachOwner(CObject* pOwner) override;

    /// The common part, name, short name, the grid. Loading renames the old default types.
    void Serialize(CArchive& ar) override;
};

/// Renames an old default subject-type name to its translation; true when the name changed.
/// The bytes the file holds for the name (stored, before the archive's decoding) are compared
/// byte for byte with the table (U+FFFD as its raw UTF-8 bytes EF BF BD).
bool TranslateLegacyTypPredmetuName(const std::string& stored, std::string& name);
