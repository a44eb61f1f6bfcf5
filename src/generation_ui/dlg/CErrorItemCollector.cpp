/*
 * Turns the result of a timetable check into entries of an error list, and leads from an error
 * item to the dialog where its cause is set. The collector wraps each CErrorItemView in a
 * CErrorListEntry on the heap and appends it to the caller's list. For a year that is its
 * document's current one, the check model is kept in the document's m_pKeptCheck between calls and
 * is put back only if the document's change mark has not moved during the check.
 */
#include "generation_ui/dlg/CErrorItemCollector.h"

#include "core/CXList.h"
#include "document/CPuxDoc.h"
#include "document/RecordEditors.h"
#include "generation_ui/dlg/CGenerParamDlg.h"
#include "model/CRok.h"
#include "model/RokTypes.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CUcitel.h"

IMPLEMENT_DYNAMIC(CErrorListEntry, CObject)

CErrorListEntry::CErrorListEntry(CErrorItemView item) : m_item(std::move(item)) {}

CErrorListEntry::~CErrorListEntry() = default;

// The new entry holds its own clone of the view, and the caller takes over the raw pointer.
CObject* CErrorListEntry::CloneErrorItem() const { return new CErrorListEntry(m_item.Clone()); }

bool CErrorListEntry::ShowRowsInGrid(ITriedyView* pView) {
    if (!pView) return false;
    return pView->ShowRecordRows(GetErrorRecords());
}

// Null rows and the school year itself are left out, so an item that concerns just the year gives
// an empty list.
std::vector<CObject*> CErrorListEntry::GetErrorRecords() const {
    std::vector<CObject*> records;
    for (CObject* pRecord : m_item.GetRowRecords())
        if (pRecord && GetObjectTypeCode(pRecord) != ObjectTypeSchoolYear) records.push_back(pRecord);
    return records;
}

int CErrorListEntry::GetCellMark(const CObject* pRecord, int nTerm, int nWeek, int nDay, int nPeriod,
                                 int& nNumber) const {
    return m_item.GetCellMark(pRecord, nTerm, nWeek, nDay, nPeriod, nNumber);
}

namespace {

/// The model a document's checks share while its year is unchanged.
struct SKeptCheck final : IKeptCheckState {
    CKeptCheckModel model;
};

}  // namespace

void CErrorItemCollector::CollectErrorItems(CRok& rok, const std::string& params, int nMode, int nOption, CXList& out) {
    auto* pDoc = dynamic_cast<CPuxDoc*>(rok.m_pDocument);
    // The constraints of the record (mode 1): only the items of the records chosen in the grid.
    SErrorSelection selection;
    // The grid's choice applies only when the document currently shows this very year. Without a
    // chosen record nMode stays 0, pSelection is null and the check is not narrowed.
    if (nMode == 1 && pDoc && pDoc->m_pRok == &rok)
        if (const CObList* pChosen = pDoc->m_Selector.GetListByMode(); pChosen && !pChosen->IsEmpty()) {
            selection.nMode = pDoc->m_Selector.m_nMode;
            for (CObject* pRecord : *pChosen) selection.records.push_back(pRecord);
        }
    const SErrorSelection* pSelection = selection.nMode != 0 ? &selection : nullptr;
    // A year without its document (a working copy's) is checked by a model of its own.
    if (!pDoc || pDoc->m_pRok != &rok) {
        for (CErrorItemView& item : CheckTimetable(rok, params, nOption, pSelection))
            out.AddTail(new CErrorListEntry(std::move(item)));
        return;
    }
    // The state is held here while the check runs: a change the document hears of meanwhile
    // lets it go at the end, not under the running check.
    std::unique_ptr<IKeptCheckState> pHeld = std::move(pDoc->m_pKeptCheck);
    // A dynamic_cast of null gives null, so a first check and a kept state of another type both
    // start with a fresh model. This also makes the static_cast below valid.
    if (!dynamic_cast<SKeptCheck*>(pHeld.get())) pHeld = std::make_unique<SKeptCheck>();
    // The mark is read before the check starts, so a change made while it runs shows up as a
    // difference afterwards.
    const std::uint64_t nMark = pDoc->GetChangeMark();
    for (CErrorItemView& item :
         static_cast<SKeptCheck*>(pHeld.get())->model.Check(rok, params, nOption, nMark, pSelection))
        out.AddTail(new CErrorListEntry(std::move(item)));
    // If the mark was 7 before and is 8 now, the model is destroyed on return and the next call
    // builds a new one.
    if (pDoc->GetChangeMark() == nMark) pDoc->m_pKeptCheck = std::move(pHeld);
}

int CountKeptCheckModelBuilds(const CPuxDoc& doc) {
    const auto* pKept = dynamic_cast<const SKeptCheck*>(doc.m_pKeptCheck.get());
    return pKept ? pKept->model.GetBuildCount() : 0;
}

CErrorItemCollector& GetApplicationErrorItemCollector() {
    static CErrorItemCollector collector;
    return collector;
}

// The record's type is looked at before the key, because one key serves several types: "timeoff"
// is accepted for a teacher, class, subject or room. True means that an editor was called, not
// that the user changed anything.
bool OpenErrorItemEditor(const CErrorItemView& item, CPuxDoc* pDoc) {
    CObject* pObject = item.GetSettingsRecord();
    if (!pObject) return false;
    const std::string& key = item.GetSettingsKey();
    const int nType = GetObjectTypeCode(pObject);
    // The record's own constraints and time-off dialogs open through the record editors.
    const auto openRecord = [pDoc, pObject](int nCommand) {
        // Without a document or installed record editors the item counts as having no editor.
        if (!pDoc || !GetRecordEditors()) return false;
        pDoc->RunRecordCommand(pObject, nCommand);
        return true;
    };
    const auto openConstraints = [&openRecord] { return openRecord(kRecordCommandDetails); };
    const auto openTimeOff = [&openRecord] { return openRecord(kRecordCommandTimeOff); };
    switch (nType) {
    case ObjectTypeTeacher:
        if (key == "constraints" || key == "constraints/global") return openConstraints();
        if (key == "timeoff") return openTimeOff();
        return false;
    case ObjectTypeClass:
        if (key == "timeoff") return openTimeOff();
        if (key == "constraints" || key == "constraints-advanced") return openConstraints();
        return false;
    case ObjectTypeSubject:
        if (key == "constraints") return openConstraints();
        if (key == "timeoff") return openTimeOff();
        return false;
    case ObjectTypeRoom:
        if (key == "timeoff") return openTimeOff();
        return false;
    case ObjectTypeRelations:
        if (key == "vztah" || key == "vztahadv") return openRecord(kRecordCommandEdit);
        if (key == "vztahrovnomerne") return openRecord(kRecordCommandEvenDistribution);
        return false;
    case ObjectTypeSchoolYear:
        // This dialog needs no record editors, and it accepts a null pDoc. Cancelling it still
        // returns true.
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
    SetErrorItemPaneModeQuery([](const CRok* pRok) {
        // The pane's state is looked up at each query, so opening or closing it needs no new
        // installation. A null year or one without a CPuxDoc answers false.
        const auto* pDoc = pRok ? dynamic_cast<const CPuxDoc*>(pRok->m_pDocument) : nullptr;
        return pDoc && pDoc->m_bErrorPaneOpen && pDoc->m_nErrorPaneMode == 1;
    });
}
