/*
 * Stores and loads the parts of a print report field by field. Each Serialize makes the same
 * Exchange calls in both directions, so the order of the calls is the file layout. The later
 * fields of an extra item depend on the file version, and its optional fonts follow a presence
 * flag. A font that is still missing can be made from the item's memory-only ratio and direction.
 */
#include "printing/render/CTlacZostavaParts.h"

#include "model/RokTypes.h"
#include "platform/CArchive.h"

IMPLEMENT_DYNCREATE(CTlacDefObject, CRokObject)
IMPLEMENT_DYNCREATE(CTlacZostavaExtraItem, CRokObject)
IMPLEMENT_DYNCREATE(CTlacZostavaCellItem, CObject)

void CTlacDefObject::Serialize(CArchive& ar) { ar.Exchange(m_nType); }

namespace {
// int32 presence flag, then the font when present.
void SerializeOptionalFont(CArchive& ar, std::optional<CPrintFont>& font) {
    std::int32_t bPresent = font ? 1 : 0;
    ar.Exchange(bPresent);
    if (ar.IsLoading()) {
        if (!bPresent) {
            font.reset();
            return;
        }
        if (!font) font.emplace();
    }
    if (font) font->Serialize(ar);
}
}  // namespace

void CTlacZostavaExtraItem::Serialize(CArchive& ar) {
    // Storing goes by the current version, loading by the file's: a version 300 file gives the
    // caption and the cell font but leaves the header font and size as they were.
    const int nVersion = ar.IsStoring() ? kCurrentFileVersion : GetFileVersion();
    ar.Exchange(m_nContent);
    ar.Exchange(m_strReserved);
    if (nVersion >= 226) ar.Exchange(m_strCaption);
    if (nVersion >= 246) SerializeOptionalFont(ar, m_CellFont);
    if (nVersion >= 317) SerializeOptionalFont(ar, m_HeaderFont);
    if (nVersion >= 325) ar.Exchange(m_nSize);
}

void CTlacZostavaCellItem::Serialize(CArchive& ar) {
    ar.Exchange(m_nContent);
    ar.Exchange(m_fRelSize);
    ar.Exchange(m_bOption);
    SerializeLogFont(m_Font, ar);
    ar.Exchange(m_nPosition);
}

void CTlacZostavaCell::Serialize(CArchive& ar) {
    ar.Exchange(m_nKind);
    ar.Exchange(m_fBaseHeight);
    m_Items.SerializeObjects(ar, RUNTIME_CLASS(CTlacZostavaCellItem), nullptr);
}

void CPrintColorRect::Serialize(CArchive& ar) {
    ar.Exchange(m_nPaddingLeft);
    ar.Exchange(m_nPaddingRight);
    ar.Exchange(m_nPaddingTop);
    ar.Exchange(m_nPaddingBottom);
    ar.ExchangeByteFlag(m_bTlacitPozadie);
    ar.Exchange(m_rgbBackColor1);
    ar.Exchange(m_rgbBackColor2);
    ar.Exchange(m_rgbColorFont);
    ar.Exchange(m_strPicture);
}

CPrintFont CTlacZostavaExtraItem::MakeDefaultFont(bool bHeader) const {
    CPrintFont font;
    font.SetAppFont(bHeader ? m_dHeaderFontRatio : m_dCellFontRatio);
    // The angles are in tenths of a degree, so 900 is a quarter turn. SetAppFont runs first
    // because the lines below need m_LogFont to be filled.
    if (bHeader ? m_bHeaderFontVertical : m_bCellFontVertical) {
        font.m_LogFont->lfEscapement = 900;
        font.m_LogFont->lfOrientation = 900;
    }
    return font;
}

void CTlacZostavaExtraItem::EnsureFonts() {
    if (!m_CellFont) m_CellFont = MakeDefaultFont(false);
    if (!m_HeaderFont) m_HeaderFont = MakeDefaultFont(true);
}
