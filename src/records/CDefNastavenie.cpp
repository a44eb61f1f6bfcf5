/*
 * Finds a default colour by comparing the palette with the colours already in use in a list of
 * records. The record passed in only leads to that list.
 */
#include "records/CDefNastavenie.h"

#include "core/CFastObList.h"
#include "core/Colour.h"
#include "model/CCustomFields.h"
#include "model/CRokObject.h"

IMPLEMENT_DYNCREATE(CDefNastavenie, CObject)

CDefNastavenie::CDefNastavenie() : m_aColours(DefaultRecordColours) {}

CDefNastavenie::~CDefNastavenie() = default;

COLORREF CDefNastavenie::PickUnusedColour(const CRokObject* pRecord) const {
    const CFastObList* pList = pRecord && pRecord->m_pCustomFields ? pRecord->m_pCustomFields->GetObjectList() : nullptr;
    return PickUnusedColourInList(pList);
}

COLORREF CDefNastavenie::PickUnusedColourInList(const CFastObList* pList) const {
    if (!pList || pList->GetCount() == 0) return m_aColours[0];
    // Palette order decides: with entries 0 and 2 taken, entry 1 is the result. Objects that are
    // not records block no colour.
    for (COLORREF colour : m_aColours) {
        bool bUsed = false;
        for (CObject* p : *pList) {
            const auto* pRecord = DynamicDowncast<CRokObject>(p);
            if (pRecord && pRecord->m_rgbColor == colour) {
                bUsed = true;
                break;
            }
        }
        if (!bUsed) return colour;
    }
    return RandomColour();
}
