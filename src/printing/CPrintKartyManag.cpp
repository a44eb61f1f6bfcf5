/*
 * Owns the document's print settings: one grid, one header, a pair of flags and a pair of colours
 * for each print kind, plus lists of card styles, bell-time texts and teacher settings. The kind
 * number is the index into the arrays, and construction gives each entry its kind and defaults.
 * Serialize then handles the sections in a fixed order, with later ones gated by the file version.
 * The document supplies the year and that version, so both must be ready before loading.
 */
#include "printing/CPrintKartyManag.h"

#include "model/CRok.h"
#include "model/RokTypes.h"
#include "platform/CArchive.h"
#include "printing/CPrintKartaStyle.h"
#include "printing/IPrintDocument.h"
#include "records/CTrieda.h"

CPrintKartyManag::CPrintKartyManag(IPrintDocument* pDoc) : m_pDoc(pDoc) { InitPrintKinds(); }

CPrintKartyManag::~CPrintKartyManag() = default;

void CPrintKartyManag::InitPrintKinds() {
    for (int k = 0; k < kPrintKinds; ++k) {
        CPrintMriezka& grid = m_aGrid[static_cast<std::size_t>(k)];
        // The kind goes in first, because the grid's defaults and the header's default ratios
        // below are worked out from it.
        grid.m_nKind = k;
        grid.SetDefaults();
        CPrintHeader& header = m_aHeader[static_cast<std::size_t>(k)];
        header.m_nKind = k;
        header.m_fontTitle.SetDefaultFont(header.GetDefaultTitleRatio());
        header.m_fontSubtitle.SetDefaultFont(header.GetDefaultSubtitleRatio());
    }
    m_anKindFlagA.fill(1);
    m_anKindFlagB.fill(1);
    for (SKindColours& c : m_aKindColours) c.m_nFarba1 = c.m_nFarba2 = 0;
}

// Resets the styles, grids and headers, but keeps the per-kind flags and colours, the bell-time
// texts and the teacher settings.
void CPrintKartyManag::ResetDefaults() {
    DeleteAllStyles();
    for (int k = 0; k < kPrintKinds; ++k) {
        CPrintMriezka& grid = m_aGrid[static_cast<std::size_t>(k)];
        grid.m_nKind = k;
        grid.SetDefaults();
        CPrintHeader& header = m_aHeader[static_cast<std::size_t>(k)];
        header.m_nKind = k;
        header.m_fontTitle.SetDefaultFont(header.GetDefaultTitleRatio());
        header.m_fontSubtitle.SetDefaultFont(header.GetDefaultSubtitleRatio());
    }
    // The remaining steps act on the document's year and print reports, so they are skipped when
    // there is no document.
    if (!m_pDoc) return;
    if (CRok* pRok = m_pDoc->GetPrintRok())
        for (CTrieda* pTrieda : pRok->m_lstTriedy) pTrieda->PickDefaultColour();
    m_pDoc->DeletePrintReportCardStyles();
}

namespace {
// A stored count of per-kind entries: 0..29 (the stored form always holds 29).
std::int32_t ExchangeKindCount(CArchive& ar) {
    std::int32_t n = CPrintKartyManag::kPrintKinds;
    ar.Exchange(n);
    // The loops use this count to index arrays of kPrintKinds entries, so a larger or negative
    // count from a file is refused here. A smaller one is allowed, and the kinds beyond it keep
    // their values.
    if (n < 0 || n > CPrintKartyManag::kPrintKinds) CArchive::ThrowBadFormat("Bad print kind count");
    return n;
}

// An owned record list whose records belong to the school year.
void SerializeRecords(CArchive& ar, CXList& list, const CRuntimeClass* pClass, CRok* pRok) {
    list.SerializeObjects(ar, pClass, pRok);
}
}  // namespace

void CPrintKartyManag::Serialize(CArchive& ar) {
    // Without a document, loading assumes the current format.
    const int nVersion = ar.IsStoring() ? kCurrentFileVersion : (m_pDoc ? m_pDoc->GetPrintFileVersion() : kCurrentFileVersion);
    CRok* pRok = m_pDoc ? m_pDoc->GetPrintRok() : nullptr;

    SerializeRecords(ar, m_listStyles, RUNTIME_CLASS(CPrintKartaStyle), pRok);

    std::int32_t n = ExchangeKindCount(ar);
    for (std::int32_t k = 0; k < n; ++k) {
        // The grid picks its fields by its own m_nFileVersion when loading, so it must be set
        // before the call.
        m_aGrid[static_cast<std::size_t>(k)].m_nFileVersion = nVersion;
        m_aGrid[static_cast<std::size_t>(k)].Serialize(ar);
    }

    // Bell-time texts look up their class by id while loading, so the year's classes must already
    // be there.
    SerializeRecords(ar, m_listZvonenie, RUNTIME_CLASS(CPrintZvonenie), pRok);

    // Headers and teacher settings sit behind the same gate; an older file has bytes for neither,
    // and both stay as they were.
    if (nVersion >= 62) {
        n = ExchangeKindCount(ar);
        for (std::int32_t k = 0; k < n; ++k) {
            CPrintHeader& header = m_aHeader[static_cast<std::size_t>(k)];
            header.Serialize(ar);
            if (ar.IsStoring()) header.EnsureFontRatios();
        }
        SerializeRecords(ar, m_listNastUcitel, RUNTIME_CLASS(CPrintNastUcitel), pRok);
    }
    // Each gated section has its own count in the archive. For files before 117 the flags keep
    // their present values, which are 1 after construction.
    if (nVersion >= 117) {
        n = ExchangeKindCount(ar);
        for (std::int32_t k = 0; k < n; ++k) {
            ar.Exchange(m_anKindFlagA[static_cast<std::size_t>(k)]);
            ar.Exchange(m_anKindFlagB[static_cast<std::size_t>(k)]);
        }
    }
    // Last section of the stored form; files before 121 end without it and leave the colours
    // unchanged, 0 after construction.
    if (nVersion >= 121) {
        n = ExchangeKindCount(ar);
        for (std::int32_t k = 0; k < n; ++k) {
            ar.Exchange(m_aKindColours[static_cast<std::size_t>(k)].m_nFarba1);
            ar.Exchange(m_aKindColours[static_cast<std::size_t>(k)].m_nFarba2);
        }
    }
}
