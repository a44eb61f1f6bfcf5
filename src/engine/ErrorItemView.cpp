#include "engine/ErrorItemView.h"

#include <algorithm>

#include "engine/constraints/CChybaItem.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSInteger.h"
#include "engine/model/CAlgoritmus.h"
#include "model/CRok.h"
#include "platform/Translate.h"

struct CErrorItemView::SOwner {
    SOwner(std::shared_ptr<CAlgoritmus> pGen, CChybaItem* pOwned) : pGenerator(std::move(pGen)), pItem(pOwned) {}
    // The item's nodes are bound to the generator's pool: the item goes first.
    ~SOwner() { pItem.reset(); }
    SOwner(const SOwner&) = delete;
    SOwner& operator=(const SOwner&) = delete;

    std::shared_ptr<CAlgoritmus> pGenerator;
    std::unique_ptr<CChybaItem> pItem;
};

namespace {

/// The value of a node at the position of the coordinates; 0 outside the pool.
int ErrorItemViewNodeValue(const CSInteger* pNode, int nTerm, int nWeek, int nDay, int nPeriod) {
    if (!pNode || !pNode->IsBound()) return 0;
    CSIEkvivalenciaPool* pPool = pNode->GetPool();
    if (!pPool) return 0;
    const int coords[4] = {std::max(0, nTerm), std::max(0, nWeek), nDay, nPeriod};
    for (int i = 0; i < 4; ++i)
        if (coords[i] < 0 || coords[i] >= pPool->GetDim(i + 1)) return 0;
    return pNode->GetValue(pPool->GetPosition(coords[0], coords[1], coords[2], coords[3]));
}

}  // namespace

CErrorItemView CErrorItemView::Adopt(std::shared_ptr<CAlgoritmus> pGenerator, CChybaItem* pItem) {
    auto pOwner = std::make_shared<SOwner>(std::move(pGenerator), pItem);
    return CErrorItemView(pOwner, pItem);
}

std::string CErrorItemView::GetColumnText(int nColumn) const { return m_pItem->GetColumnText(nColumn); }
int CErrorItemView::GetKind() const { return m_pItem->m_nKind; }
std::int64_t CErrorItemView::GetValue() const { return m_pItem->m_nValue; }
int CErrorItemView::GetIcon() const { return m_pItem->m_nIkona; }
CObject* CErrorItemView::GetPlace() const { return m_pItem->m_pKde; }
const std::string& CErrorItemView::GetSettingsKey() const { return m_pItem->m_Nastav; }
CObject* CErrorItemView::GetSettingsRecord() const { return m_pItem->m_pNastavObject; }
const std::string& CErrorItemView::GetHelpId() const { return m_pItem->m_HelpID; }
const std::string& CErrorItemView::GetRuleName() const { return m_pItem->m_PodmienkaNazov; }
const std::string& CErrorItemView::GetDetails() const { return m_pItem->m_TextDetaily; }
const std::string& CErrorItemView::GetGroupDetails() const { return m_pItem->m_ZgrcNazov; }
const std::string& CErrorItemView::GetTextAppend() const { return m_pItem->m_TextAppend; }
bool CErrorItemView::IsGroup() const { return m_pItem->IsGroup(); }

std::vector<CErrorItemView> CErrorItemView::GetMembers() const {
    std::vector<CErrorItemView> members;
    for (CObject* p : m_pItem->m_ZgrcnuteChyby)
        members.push_back(CErrorItemView(m_pOwner, static_cast<CChybaItem*>(p)));
    return members;
}

std::vector<CObject*> CErrorItemView::GetRowRecords() const {
    std::vector<CObject*> records;
    for (CObject* p : m_pItem->m_Riadky) records.push_back(static_cast<CChybaItemRiadok*>(p)->m_pRiadokObject);
    return records;
}

int CErrorItemView::GetCellMark(const CObject* pRecord, int nTerm, int nWeek, int nDay, int nPeriod,
                                int& nNumber) const {
    nNumber = -1;
    const CChybaItemRiadok* pRow = m_pItem->FindRow(pRecord);
    if (!pRow) return 0;
    for (const CSInteger* pValues : {pRow->m_pHodnoty1, pRow->m_pHodnoty2})
        if (pValues && pValues->IsBound()) {
            const int nValue = ErrorItemViewNodeValue(pValues, nTerm, nWeek, nDay, nPeriod);
            if (nValue >= 0) nNumber = nValue;
        }
    if (ErrorItemViewNodeValue(pRow->m_pVysvietZle, nTerm, nWeek, nDay, nPeriod) > 0) return 1;
    if (ErrorItemViewNodeValue(pRow->m_pVysviet1, nTerm, nWeek, nDay, nPeriod) > 0) return 2;
    if (ErrorItemViewNodeValue(pRow->m_pVysviet2, nTerm, nWeek, nDay, nPeriod) > 0) return 3;
    return 0;
}

std::vector<std::vector<int>> CErrorItemView::GetFaultPeriods(int nRow) const {
    std::vector<std::vector<int>> days;
    if (nRow < 0 || nRow >= m_pItem->m_Riadky.GetCount()) return days;
    const CSInteger* pBad = static_cast<const CChybaItemRiadok*>(m_pItem->m_Riadky.GetAt(nRow))->m_pVysvietZle;
    CSIEkvivalenciaPool* pPool = pBad ? pBad->GetPool() : nullptr;
    if (!pPool) return days;
    days.resize(static_cast<std::size_t>(std::max(0, pPool->GetDim(3))));
    for (int d = 0; d < pPool->GetDim(3); ++d)
        for (int h = 0; h < pPool->GetDim(4); ++h)
            if (pBad->GetValue(pPool->GetPosition(0, 0, d, h)) > 0) days[static_cast<std::size_t>(d)].push_back(h);
    return days;
}

CErrorItemView CErrorItemView::Clone() const { return Adopt(m_pOwner->pGenerator, m_pItem->Clone()); }

std::vector<CErrorItemView> CheckTimetable(CRok& rok, const std::string& strParameters, int nOption) {
    // An auxiliary generator reads the year; it changes nothing in the document.
    auto pGenerator = std::make_shared<CAlgoritmus>(&rok, strParameters, true, nullptr, false);
    CFastObList items;
    pGenerator->CollectErrors(items, 5, nOption);
    GroupErrorItemRuns(items);
    auto* pSummary = new CChybaItem(pGenerator->GetEkvivalenciaPool());
    pSummary->m_pRok = &rok;
    pSummary->m_nKind = 2;
    pSummary->m_Nastav = "points";
    pSummary->m_strKey = "points";
    pSummary->m_nValue = pGenerator->PointsPerWeek();
    pSummary->m_nBody = pSummary->m_nValue;
    pSummary->m_Text = TranslateText("#4457");
    std::vector<CErrorItemView> views;
    views.push_back(CErrorItemView::Adopt(pGenerator, pSummary));
    for (CObject* p : items) views.push_back(CErrorItemView::Adopt(pGenerator, static_cast<CChybaItem*>(p)));
    return views;
}

void SetErrorItemPaneModeQuery(bool (*pfnQuery)(const CRok* pRok)) { SetErrorPaneModeQuery(pfnQuery); }
