/*
 * Holds the print settings kept for each print kind and for single classes or teachers, and moves
 * them to and from the archive. Defaults are derived from the kind number, so the kind has to be
 * set before SetDefaults or the default ratios are asked for. Loading depends on the file version
 * for the grid, and on the year's class and teacher lists for the records that store a reference
 * by id.
 */
#include "printing/CPrintGridParts.h"

#include "model/CRok.h"
#include "model/RokTypes.h"
#include "platform/CArchive.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"

IMPLEMENT_DYNCREATE(CPrintZvonenie, CRokObject)
IMPLEMENT_DYNCREATE(CPrintNastUcitel, CRokObject)

bool IsSummaryPrintKind(int nKind) {
    return (nKind >= 5 && nKind <= 13) || nKind == 15 || nKind == 25 || nKind == 27 || nKind == 28;
}

// --- grid ----------------------------------------------------------------------------------

void CPrintMriezka::ApplyDrag(int nKind, int nCount, int nRefPos, const CPoint& p1, int dx, int dy,
                              const CRect& rcGrid) {
    // A drag on a row or column boundary is spread over count + 1 parts: with nCount 4, a dy of 50
    // adds 10 to the row size. Integer division drops the remainder. A count of zero or less
    // divides by 1.
    const int n = nCount > 0 ? nCount + 1 : 1;
    switch (nKind) {
    // Kinds 0, 1 and 4 replace the size with the distance from an edge to the dragged point,
    // whereas 2 and 3 add to the size already stored.
    case 0: m_nPartSize[0] = p1.x + dx - (nRefPos < 0 ? rcGrid.left : nRefPos); break;
    case 1: m_nPartSize[1] = p1.y + dy - (nRefPos < 0 ? rcGrid.top : nRefPos); break;
    case 4: m_nPartSize[4] = p1.y + dy - rcGrid.top; break;
    case 2: m_nPartSize[2] += dy / n; break;
    case 3: m_nPartSize[3] += dx / n; break;
    default: break;
    }
}

// Reads m_nKind, so changing the kind calls for another run. The constructor runs it for kind 0,
// and CPrintKartyManag repeats it once the real kind is set.
void CPrintMriezka::SetDefaults() {
    m_nPartSize.fill(-1);
    m_dPartRatio.fill(0.0);
    for (CPrintFont* f : {&m_fontTime, &m_fontDay, &m_fontRecord, &m_fontPeriod}) f->SetDefaultFont(0.0);
    const bool bSummary = IsSummaryPrintKind(m_nKind);
    m_bNameWrap = m_nKind == 6 || m_nKind == 27;
    m_bNameShrink = true;
    m_bNameClip = false;
    // Kind 15 is the one summary kept at mode 1, and 22 to 24 get mode 2 without being summaries.
    // So kind 7 gives 2, kind 15 gives 1 and kind 0 gives 1.
    m_nDayNameMode = ((bSummary && m_nKind != 15) || m_nKind == 22 || m_nKind == 23 || m_nKind == 24) ? 2 : 1;
    m_nRecordNameMode = (m_nKind == 6 || m_nKind == 27) ? 2 : 1;
    m_bPrintTimes = bSummary ? 0 : 1;
    m_nNameTextPos = (m_nKind >= 22 && m_nKind <= 24) || m_nKind == 27 || m_nKind == 28 ? 7 : 0;
    m_nTimesPos = 5;
    m_nPeriodTextPos = 0;
    m_bGeneralTimes = 0;
    m_bTimesTwoLines = bSummary ? 1 : 0;
}

void CPrintMriezka::Serialize(CArchive& ar) {
    // When loading, the version is the one the manager put in m_nFileVersion; left at 0, the
    // version-gated fields below would not be read and the archive position would go wrong for a
    // newer file.
    const int nVersion = ar.IsStoring() ? kCurrentFileVersion : m_nFileVersion;
    std::int32_t nCount = kParts;
    ar.Exchange(nCount);
    // The count comes from the file and indexes fixed arrays, so it is checked first. A smaller
    // count is accepted and leaves the remaining parts as they were.
    if (ar.IsLoading() && (nCount < 0 || nCount > kParts))
        CArchive::ThrowBadFormat("Bad part count of a print grid");
    for (std::int32_t i = 0; i < nCount; ++i) ar.Exchange(m_nPartSize[static_cast<std::size_t>(i)]);
    for (std::int32_t i = 0; i < nCount; ++i) ar.Exchange(m_dPartRatio[static_cast<std::size_t>(i)]);
    ar.Exchange(m_nKind);
    ar.Exchange(m_bPrintTimes);
    ar.Exchange(m_nDayNameMode);
    ar.Exchange(m_nRecordNameMode);
    ar.Exchange(m_nTimesPos);
    ar.Exchange(m_nPeriodTextPos);
    if (nVersion >= 118) {
        ar.Exchange(m_strText1);
        ar.Exchange(m_strText2);
    } else {
        m_strText1.clear();
        m_strText2.clear();
    }
    // Fields missing from an older file keep their present values, unlike the two texts above,
    // which are emptied.
    if (nVersion >= 266) ar.Exchange(m_bGeneralTimes);
    if (nVersion >= 267) ar.Exchange(m_bTimesTwoLines);
    if (nVersion >= 313) {
        ar.ExchangeByteFlag(m_bNameWrap);
        ar.ExchangeByteFlag(m_bNameShrink);
        ar.ExchangeByteFlag(m_bNameClip);
        ar.Exchange(m_nNameTextPos);
    }
    // This order is the stored form: the period font comes before the record font, though
    // SetDefaults visits them the other way round.
    m_fontTime.Serialize(ar);
    m_fontDay.Serialize(ar);
    m_fontPeriod.Serialize(ar);
    m_fontRecord.Serialize(ar);
    // Files before 220 do contain the fonts, so they are read to keep the archive position, and
    // then their ratios are replaced.
    if (ar.IsLoading() && nVersion < 220) {
        m_fontTime.m_dRatio = 0.15;
        m_fontDay.m_dRatio = m_fontPeriod.m_dRatio = m_fontRecord.m_dRatio = 0.4;
    }
}

// --- header --------------------------------------------------------------------------------

double CPrintHeader::GetDefaultTitleRatio() const { return IsSummaryPrintKind(m_nKind) ? 0.03 : 0.05; }

double CPrintHeader::GetDefaultSubtitleRatio() const { return IsSummaryPrintKind(m_nKind) ? 0.02 : 0.03; }

// A ratio of 0 counts as set. Replacing a negative one also drops the logical font and the last
// height.
void CPrintHeader::EnsureFontRatios() {
    if (m_fontTitle.m_dRatio < 0) m_fontTitle.SetDefaultFont(GetDefaultTitleRatio());
    if (m_fontSubtitle.m_dRatio < 0) m_fontSubtitle.SetDefaultFont(GetDefaultSubtitleRatio());
}

void CPrintHeader::Serialize(CArchive& ar) {
    ar.Exchange(m_nKind);
    m_fontTitle.Serialize(ar);
    m_fontSubtitle.Serialize(ar);
}

// --- bell-time texts and teacher settings ------------------------------------------------------

void CPrintZvonenie::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // One number carries either reference: the complement turns kind 0 into -1 and kind 5 into
        // -6, so a negative value means a kind and the rest are record ids. Loading reverses it,
        // since ~(-6) is 5.
        ar << static_cast<std::int32_t>(m_pTrieda ? m_pTrieda->m_nRecordId : ~m_nKind);
        ar << m_nPeriod << m_strText;
        return;
    }
    std::int32_t nRef = 0;
    ar >> nRef >> m_nPeriod >> m_strText;
    if (nRef < 0) {
        m_pTrieda = nullptr;
        m_nKind = ~nRef;
    } else {
        // The id is looked up in the year's classes, so m_pRok must be set and the classes loaded
        // before this record is read.
        m_pTrieda = m_pRok ? m_pRok->m_lstTriedy.FindById(nRef) : nullptr;
        m_nKind = 0;
    }
}

void CPrintNastUcitel::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(m_pUcitel ? m_pUcitel->m_nRecordId : -1) << m_nValue << m_strText;
        return;
    }
    std::int32_t nId = -1;
    ar >> nId >> m_nValue >> m_strText;
    // The stored -1 means no teacher and skips the lookup. As with the classes, the teachers have
    // to be in the year already.
    m_pUcitel = (nId >= 0 && m_pRok) ? m_pRok->m_lstUcitelia.FindById(nId) : nullptr;
}
