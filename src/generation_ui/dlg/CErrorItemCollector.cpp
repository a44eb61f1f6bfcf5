#include "generation_ui/dlg/CErrorItemCollector.h"

#include "core/CXList.h"
#include "document/CPuxDoc.h"
#include "document/RecordEditors.h"
#include "engine/constraints/CChybaItem.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSInteger.h"
#include "engine/model/CAlgoritmus.h"
#include "generation_ui/dlg/CGenerParamDlg.h"
#include "model/CRok.h"
#include "model/RokTypes.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CUcitel.h"
#include "records/dlg/CPredmetDetailsDlg.h"
#include "records/dlg/CUcitelDetailsDlg.h"

IMPLEMENT_DYNAMIC(CErrorListEntry, CObject)

namespace {

/// The value of a node at the position of the coordinates; 0 outside the pool.
int ErrorEntryNodeValue(const CSInteger* pNode, int nTerm, int nWeek, int nDay, int nPeriod) {
    if (!pNode || !pNode->IsBound()) return 0;
    CSIEkvivalenciaPool* pPool = pNode->GetPool();
    if (!pPool) return 0;
    const int coords[4] = {std::max(0, nTerm), std::max(0, nWeek), nDay, nPeriod};
    for (int i = 0; i < 4; ++i)
        if (coords[i] < 0 || coords[i] >= pPool->GetDim(i + 1)) return 0;
    return pNode->GetValue(pPool->GetPosition(coords[0], coords[1], coords[2], coords[3]));
}

}  // namespace

CErrorListEntry::CErrorListEntry(std::shared_ptr<CAlgoritmus> pGenerator, CChybaItem* pItem)
    : m_pGenerator(std::move(pGenerator)), m_pItem(pItem) {}

// The item's nodes are bound to the generator's pool: the item goes first.
CErrorListEntry::~CErrorListEntry() { m_pItem.reset(); }

CObject* CErrorListEntry::GetPlace() const { return m_pItem->m_pKde; }
int CErrorListEntry::GetIcon() const { return m_pItem->m_nIkona; }
const std::string& CErrorListEntry::GetSettingsKey() const { return m_pItem->m_Nastav; }
CObject* CErrorListEntry::GetSettingsRecord() const { return m_pItem->m_pNastavObject; }

CObject* CErrorListEntry::CloneErrorItem() const { return new CErrorListEntry(m_pGenerator, m_pItem->Clone()); }

bool CErrorListEntry::ShowRowsInGrid(ITriedyView* pView) {
    if (!pView) return false;
    return pView->ShowRecordRows(GetErrorRecords());
}

std::vector<CObject*> CErrorListEntry::GetErrorRecords() const {
    std::vector<CObject*> records;
    for (CObject* p : m_pItem->m_Riadky) {
        CObject* pRecord = static_cast<CChybaItemRiadok*>(p)->m_pRiadokObject;
        if (pRecord && GetObjectTypeCode(pRecord) != ObjectTypeSchoolYear) records.push_back(pRecord);
    }
    return records;
}

int CErrorListEntry::GetCellMark(const CObject* pRecord, int nTerm, int nWeek, int nDay, int nPeriod,
                                 int& nNumber) const {
    nNumber = -1;
    const CChybaItemRiadok* pRow = m_pItem->FindRow(pRecord);
    if (!pRow) return 0;
    for (const CSInteger* pValues : {pRow->m_pHodnoty1, pRow->m_pHodnoty2})
        if (pValues && pValues->IsBound()) {
            const int nValue = ErrorEntryNodeValue(pValues, nTerm, nWeek, nDay, nPeriod);
            if (nValue >= 0) nNumber = nValue;
        }
    if (ErrorEntryNodeValue(pRow->m_pVysvietZle, nTerm, nWeek, nDay, nPeriod) > 0) return 1;
    if (ErrorEntryNodeValue(pRow->m_pVysviet1, nTerm, nWeek, nDay, nPeriod) > 0) return 2;
    if (ErrorEntryNodeValue(pRow->m_pVysviet2, nTerm, nWeek, nDay, nPeriod) > 0) return 3;
    return 0;
}

void CErrorItemCollector::CollectErrorItems(CRok& rok, const std::string& params, int /*nMode*/, int nOption,
                                            CXList& out) {
    // An auxiliary generator reads the year; it changes nothing in the document.
    auto pGenerator = std::make_shared<CAlgoritmus>(&rok, params, true, nullptr, false);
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
    out.AddTail(new CErrorListEntry(pGenerator, pSummary));
    for (CObject* p : items) out.AddTail(new CErrorListEntry(pGenerator, static_cast<CChybaItem*>(p)));
}

CErrorItemCollector& GetApplicationErrorItemCollector() {
    static CErrorItemCollector collector;
    return collector;
}

bool OpenErrorItemEditor(const CChybaItem& item, CPuxDoc* pDoc) {
    CObject* pObject = item.m_pNastavObject;
    if (!pObject) return false;
    const std::string& key = item.m_Nastav;
    const int nType = GetObjectTypeCode(pObject);
    // The record lists stand in for the editors of records whose own dialogs are still to come.
    const auto openList = [pDoc](int nKind) {
        IRecordEditors* pEditors = GetRecordEditors();
        if (!pDoc || !pEditors) return false;
        if (pEditors->EditRecordList(*pDoc, nKind) && pDoc) pDoc->UpdateAllViews(0);
        return true;
    };
    switch (nType) {
    case ObjectTypeTeacher:
        if (key == "constraints" || key == "constraints/global") {
            CUcitelDetailyDlg dlg(static_cast<CUcitel*>(pObject));
            dlg.DoModal();
            return true;
        }
        if (key == "timeoff") return openList(RecordListTeachers);
        return false;
    case ObjectTypeClass:
        if (key == "timeoff" || key == "constraints" || key == "constraints-advanced")
            return openList(RecordListClasses);
        return false;
    case ObjectTypeSubject:
        if (key == "constraints") {
            CPredmetDetailsDlg dlg(static_cast<CPredmet*>(pObject));
            dlg.DoModal();
            return true;
        }
        if (key == "timeoff") return openList(RecordListSubjects);
        return false;
    case ObjectTypeRoom:
        if (key == "timeoff") return openList(RecordListRooms);
        return false;
    case ObjectTypeSchoolYear:
        if (key == "global") {
            CGenerParamDlg dlg(static_cast<CRok*>(pObject), pDoc);
            dlg.DoModal();
            return true;
        }
        return false;
    default: return false;
    }
}

void InstallErrorPaneModeQuery() {
    SetErrorPaneModeQuery([](const CRok* pRok) {
        const auto* pDoc = pRok ? dynamic_cast<const CPuxDoc*>(pRok->m_pDocument) : nullptr;
        return pDoc && pDoc->m_bErrorPaneOpen && pDoc->m_nErrorPaneMode == 1;
    });
}
