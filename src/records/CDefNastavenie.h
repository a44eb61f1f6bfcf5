#pragma once
// CDefNastavenie: the year's default settings: its own copy of the record palette,
// from which new records take their default colours. It is never stored.

#include <array>

#include "core/Defs.h"
#include "model/RecordPalette.h"
#include "platform/CObject.h"

class CFastObList;
class CRok;
class CRokObject;

class CDefNastavenie : public CObject {
    DECLARE_DYNCREATE(CDefNastavenie)
public:
    /// A copy of the record palette, no year.
    CDefNastavenie();
    ~CDefNastavenie() override;

    std::array<COLORREF, kRecordPaletteSize> m_aColours;  ///< the palette copy, in index order
    CRok* m_pRok = nullptr;                               ///< the owning year (not owned)

    /// The first palette entry (index order) that no record of the record's list has as
    /// its colour; the list is the year's list of the record's kind (through its custom
    /// fields) and may hold the record itself. Entry 0 when there is no such list or it
    /// is empty; RandomColour (a plain colour) when every entry is taken.
    COLORREF PickUnusedColour(const CRokObject* pRecord) const;
    /// The same over a given list of records.
    COLORREF PickUnusedColourInList(const CFastObList* pList) const;
};
