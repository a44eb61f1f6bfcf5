/*
 * Describes which terms, weeks or days an entry stands for, as a list of alternative bit masks.
 * The Set methods replace type, index and masks together so that the three agree, and the queries
 * work on the masks alone. Queries that depend on the year's length take it from GetYearCount.
 */
#include "model/CObdobie.h"

#include "model/CRok.h"
#include "model/PositionMask.h"
#include "platform/CArchive.h"

IMPLEMENT_DYNAMIC(CObdobie, CRokObject)
IMPLEMENT_DYNCREATE(CTerm, CObdobie)
IMPLEMENT_DYNCREATE(CTyzden, CObdobie)
IMPLEMENT_DYNCREATE(CDen, CObdobie)

CTerm::CTerm() { m_nTableType = RokTableTerms; }

int CObdobie::GetYearCount() const { return m_pRok ? m_pRok->GetObdobieCount(GetKind()) : 32; }

void CObdobie::SetSingle(int nIndex) {
    m_nTyp = ObdobieSingle;
    m_nIndex = nIndex;
    m_masks.assign(1, IndexToMask(nIndex));
}

void CObdobie::SetAll(int nCount) {
    m_nTyp = ObdobieAll;
    m_nIndex = -1;
    m_masks.assign(1, FullMask(nCount));
}

void CObdobie::SetAnyOne(int nCount) {
    m_nTyp = ObdobieAnyOne;
    m_nIndex = -1;
    m_masks.clear();
    // A mask is a 32-bit int, so indexes from 32 up have no bit.
    for (int i = 0; i < nCount && i < 32; ++i) m_masks.push_back(IndexToMask(i));
}

bool CObdobie::ContainsIndex(int nIndex) const {
    const int bit = IndexToMask(nIndex);
    if (!bit) return false;
    for (int m : m_masks)
        if (m & bit) return true;
    return false;
}

// Only the first alternative counts: an "any one" entry over five days gives 1, not 5.
int CObdobie::CountSelected() const { return CountMaskBits(CutMask(GetFirstMask(), GetYearCount())); }

int CObdobie::GetMaskForIndex(int nIndex) const {
    const int bit = IndexToMask(nIndex);
    for (int m : m_masks)
        if (m & bit) return m;
    return GetFirstMask();
}

int CObdobie::GetMaskUnion() const {
    int u = 0;
    for (int m : m_masks) u |= m;
    return u;
}

double CObdobie::GetShare(int nMask) const {
    const int cut = CutMask(nMask, GetYearCount());
    // This also keeps the division below from having a zero divisor.
    if (cut == 0) return 1.0;
    if (m_masks.empty()) return 0.0;
    double sum = 0;
    for (int m : m_masks) sum += CountMaskBits(m & cut);
    // For masks 1, 2 and 4 with context mask 3, the shared bits are 1 + 1 + 0 = 2, and 2 / 3 masks
    // / 2 bits gives 1/3.
    return sum / static_cast<double>(m_masks.size()) / CountMaskBits(cut);
}

bool CObdobie::CoversAll() const {
    const int full = FullMask(GetYearCount());
    return (GetMaskUnion() & full) == full;
}

void CObdobie::Serialize(CArchive& ar) {
    CRokObject::Serialize(ar);
    ar.Exchange(m_nTyp);
    ar.Exchange(m_nIndex);
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(m_masks.size());
        for (std::int32_t m : m_masks) ar << m;
        return;
    }
    // Checked on reading only, after type and index have already been overwritten; the masks are
    // still the old ones if this throws.
    if (m_nTyp < ObdobieAll || m_nTyp > ObdobieOneOfSets) CArchive::ThrowBadFormat("Bad calendar entry type");
    const int n = ar.ReadCount("a calendar entry", "masks");
    std::vector<int> masks(static_cast<std::size_t>(n));
    for (int& m : masks) ar >> m;
    m_masks.swap(masks);
}

namespace {
// The order must follow the ObdobieTyp values, which serve as indexes here.
constexpr const char* kTypNames[] = {"all", "one", "any", "and", "or"};
}

const char* CObdobie::GetTypName(int nTyp) {
    return nTyp >= ObdobieAll && nTyp <= ObdobieOneOfSets ? kTypNames[nTyp] : "";
}

int CObdobie::ParseTypName(const std::string& name) {
    for (int i = ObdobieAll; i <= ObdobieOneOfSets; ++i)
        if (name == kTypNames[i]) return i;
    return -1;
}
