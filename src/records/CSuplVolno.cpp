/*
 * Moves a substitution time-off grid to and from an archive: kind, owner's name, week and term
 * counts, then the cells by term, week, day and period. The owner travels as a name and is looked
 * up again through the archive info. Loading picks its layout from the archive's version, while
 * storing has a single layout.
 */
#include "records/CSuplVolno.h"

#include <climits>
#include <cstdint>

#include "core/CRecord.h"
#include "platform/CArchive.h"
#include "records/ISuplArchiveInfo.h"

CSuplVolno::CSuplVolno(CSuplDoc* pSuplDoc, ISuplArchiveInfo* pInfo) : m_pSuplInfo(pInfo) {
    m_pSuplDoc = pSuplDoc;
    m_nKind = 0;
}

CSuplVolno::~CSuplVolno() = default;

namespace {
int ReadSuplGridCount(CArchive& ar, const char* what) {
    std::int32_t n = 0;
    ar >> n;
    // Checked before the counts drive the cell loops: 1 and 32 pass, 0 and 33 are rejected.
    if (n < 1 || n > 32) CArchive::ThrowBadFormat(std::string("Bad ") + what + " count in a substitution grid");
    return n;
}
}  // namespace

void CSuplVolno::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(m_nKind);
        const auto* pOwner = DynamicDowncast<CRecord>(m_pOwner);
        ar << (pOwner ? pOwner->GetName() : std::string());
        ar << static_cast<std::int32_t>(m_nWeekCount) << static_cast<std::int32_t>(m_nTermCount);
        for (int t = 0; t < m_nTermCount; ++t)
            for (int w = 0; w < m_nWeekCount; ++w) {
                const CVolnoTT* pBlock = GetBlock(t, w);
                // Invalid periods still get a value, so each block has the same number of cells.
                for (int d = 0; d < CVolnoTT::kDays; ++d)
                    for (int p = 0; p < CVolnoTT::kPeriods; ++p)
                        ar << static_cast<std::int32_t>(IsValidPeriodIndex(p) ? pBlock->Cell(d, p) : kVolnoNoCell);
            }
        return;
    }

    // Without archive info, INT_MAX selects the newest layout in every version test below.
    const int nVersion = m_pSuplInfo ? m_pSuplInfo->GetSuplArchiveVersion() : INT_MAX;
    std::int32_t nKind = 0;
    ar >> nKind;
    m_nKind = nKind;
    std::string name;
    ar >> name;
    m_pOwner = m_pSuplInfo ? m_pSuplInfo->FindSuplUcitelByName(name) : nullptr;
    const int nWeeks = nVersion >= kVersionWeekCount ? ReadSuplGridCount(ar, "week") : 1;
    const int nTerms = nVersion >= kVersionTermCount ? ReadSuplGridCount(ar, "term") : 1;
    m_nWeekCount = nWeeks;
    m_nTermCount = nTerms;
    // Dropped first so that cells a shorter layout lacks keep nothing from before the load.
    RemoveAllBlocks();
    // An archive below both versions holds 7 * 19 = 133 values per block.
    const int nDays = nVersion < kVersionTenDays ? 7 : CVolnoTT::kDays;
    const int nPeriods = nVersion < kVersionAllPeriods ? 19 : CVolnoTT::kPeriods;
    for (int t = 0; t < nTerms; ++t)
        for (int w = 0; w < nWeeks; ++w) {
            CVolnoTT* pBlock = GetBlock(t, w);
            for (int d = 0; d < nDays; ++d)
                for (int p = 0; p < nPeriods; ++p) {
                    std::int32_t v = 0;
                    ar >> v;
                    StoreLoadedValue(*pBlock, d, p, v);
                }
        }
}
