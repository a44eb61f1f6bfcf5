#include "document/CUndo.h"

#include <algorithm>
#include <new>
#include <unordered_map>

#include "document/CPuxDoc.h"
#include "document/PlacementView.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "model/PositionMask.h"
#include "records/CDozor.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"

IMPLEMENT_DYNAMIC(CUndo_SavedObject, CObject)
IMPLEMENT_DYNAMIC(CUndo_SavedRok, CObject)
IMPLEMENT_DYNAMIC(CUndo, CObject)

/// The year's lessons by record id, built once per restore. An id held by several
/// lessons maps to null: a snapshot cannot tell them apart.
struct SUndoRecordIndex {
    explicit SUndoRecordIndex(const CRok& rok) {
        lessons.reserve(static_cast<std::size_t>(rok.m_lstHodiny.GetCount()));
        for (CHodina* p : rok.m_lstHodiny) {
            auto [it, bNew] = lessons.emplace(p->GetRecordId(), p);
            if (!bNew) it->second = nullptr;
        }
    }
    CHodina* FindLesson(int nId) const {
        const auto it = lessons.find(nId);
        return it == lessons.end() ? nullptr : it->second;
    }
    std::unordered_map<int, CHodina*> lessons;
};

namespace {

/// Reads a saved run front to back; a read past its end fails instead of reading on.
class CValueReader {
public:
    explicit CValueReader(const std::vector<std::int32_t>& values) : m_values(values) {}
    bool Read(int& out) {
        if (m_nPos >= m_values.size()) return false;
        out = m_values[m_nPos++];
        return true;
    }
    bool AtEnd() const { return m_nPos == m_values.size(); }

private:
    const std::vector<std::int32_t>& m_values;
    std::size_t m_nPos = 0;
};

int SlotCountOf(const CHodina& hodina) { return std::clamp(hodina.GetSlotCount(), 0, CHodina::kMaxSlots); }

int IdOf(const CUcebna* pUcebna) { return pUcebna ? pUcebna->GetRecordId() : 0; }

/// The mask is one of the definition's values, compared within the year's count (so a
/// mask with bits beyond the year's terms, weeks or days still names the same value).
/// No definition allows every mask.
bool IsDefinitionValue(const CObdobie* pDef, int nMask, int nCount) {
    if (!pDef) return true;
    const int nCut = CutMask(nMask, nCount);
    if (pDef->m_masks.empty()) return nCut == 0;
    return std::any_of(pDef->m_masks.begin(), pDef->m_masks.end(),
                       [&](int m) { return CutMask(m, nCount) == nCut; });
}

/// The room of that id among the rooms slot k of the lesson allows; null when it is not
/// there or two different allowed rooms carry the id.
CUcebna* FindAllowedUcebna(const CHodina& hodina, int k, int nId) {
    CUcebna* pFound = nullptr;
    for (CObject* p : hodina.m_aResolvedUcebne[static_cast<std::size_t>(k)]) {
        auto* pUcebna = static_cast<CUcebna*>(p);
        if (!pUcebna || pUcebna->GetRecordId() != nId) continue;
        if (pFound && pFound != pUcebna) return nullptr;
        pFound = pUcebna;
    }
    return pFound;
}

void Repaint(ITriedyView* pView, CKarta* pKarta) {
    if (pView) pView->RepaintKarta(pKarta);
}

}  // namespace

// --- saved objects --------------------------------------------------------------------------

CUndo_SavedObject* CUndo_SavedObject::SaveLesson(const CHodina& hodina) {
    const int nSlots = SlotCountOf(hodina);
    std::vector<std::int32_t> values;
    values.reserve(4 + static_cast<std::size_t>(hodina.m_lstKarty.GetCount()) * (5 + static_cast<std::size_t>(nSlots)));
    values.push_back(hodina.GetRecordId());
    values.push_back(hodina.m_nCount);
    values.push_back(nSlots);
    values.push_back(hodina.m_nTerms);
    for (CObject* p : hodina.m_lstKarty) {
        const auto* pKarta = static_cast<const CKarta*>(p);
        if (!pKarta->IsPlaced()) {
            values.push_back(0);
            continue;
        }
        values.push_back(1);
        values.push_back(pKarta->IsLocked() ? 1 : 0);
        values.push_back(pKarta->m_nWeeks);
        values.push_back(pKarta->m_nDays);
        values.push_back(pKarta->m_nPeriod);
        for (int k = 0; k < nSlots; ++k) values.push_back(IdOf(pKarta->GetUcebnaInSlot(k)));
    }
    return new CUndo_SavedObject(kKindLesson, std::move(values));
}

bool CUndo_SavedObject::Restore(CRok& rok, ITriedyView* pView, bool bApply, const SUndoRecordIndex* pIndex) const {
    std::unique_ptr<SUndoRecordIndex> pOwnIndex;
    if (!pIndex) {
        pOwnIndex = std::make_unique<SUndoRecordIndex>(rok);
        pIndex = pOwnIndex.get();
    }
    switch (m_nKind) {
    case kKindLesson: return RestoreLesson(rok, pView, bApply, *pIndex);
    case kKindDuty: return RestoreDuties(rok, pView, bApply);
    default: return false;
    }
}

namespace {
constexpr int kUndoDutyValues = 9;  ///< term, week, day, index, break, place, teacher, locked, number
}  // namespace

CUndo_SavedObject* CUndo_SavedObject::SaveDuties(const CRok& rok) {
    std::vector<std::int32_t> values;
    values.reserve(1 + static_cast<std::size_t>(rok.m_lstDozory.GetCount()) * kUndoDutyValues);
    values.push_back(rok.m_lstDozory.GetCount());
    for (const CDozor* pDozor : rok.m_lstDozory) {
        values.insert(values.end(),
                      {pDozor->m_nTerm, pDozor->m_nWeek, pDozor->m_nDay, pDozor->m_nIndex, pDozor->m_bBreak ? 1 : 0,
                       IdOf(pDozor->m_pUcebna), pDozor->m_pUcitel ? pDozor->m_pUcitel->GetRecordId() : 0,
                       pDozor->m_bLocked ? 1 : 0, pDozor->m_nNumber});
    }
    return new CUndo_SavedObject(kKindDuty, std::move(values));
}

bool CUndo_SavedObject::RestoreDuties(CRok& rok, ITriedyView* pView, bool bApply) const {
    CValueReader in(m_Values);
    int nCount = 0;
    if (!in.Read(nCount) || nCount < 0) return false;
    struct SDuty {
        int v[kUndoDutyValues];
        CUcebna* pUcebna;
        CUcitel* pUcitel;
    };
    std::vector<SDuty> duties(static_cast<std::size_t>(nCount));
    for (SDuty& d : duties) {
        for (int& v : d.v)
            if (!in.Read(v)) return false;
        // The place and the teacher must still be there.
        d.pUcebna = d.v[5] ? rok.m_lstUcebne.FindById(d.v[5]) : nullptr;
        d.pUcitel = d.v[6] ? rok.m_lstUcitelia.FindById(d.v[6]) : nullptr;
        if ((d.v[5] && !d.pUcebna) || (d.v[6] && !d.pUcitel)) return false;
    }
    if (!in.AtEnd()) return false;
    if (!bApply) return true;
    if (std::unique_ptr<CUndo_SavedObject>(SaveDuties(rok))->m_Values == m_Values) return true;
    // The list gets the saved length, its duties the saved values, in order.
    while (rok.m_lstDozory.GetCount() > nCount) rok.m_lstDozory.Delete(rok.m_lstDozory.GetLast());
    while (rok.m_lstDozory.GetCount() < nCount) rok.m_lstDozory.Add(new CDozor(&rok));
    for (int i = 0; i < nCount; ++i) {
        const SDuty& d = duties[static_cast<std::size_t>(i)];
        CDozor* pDozor = rok.m_lstDozory.GetAt(i);
        pDozor->m_nTerm = d.v[0];
        pDozor->m_nWeek = d.v[1];
        pDozor->m_nDay = d.v[2];
        pDozor->m_nIndex = d.v[3];
        pDozor->m_bBreak = d.v[4] != 0;
        pDozor->m_pUcebna = d.pUcebna;
        pDozor->m_pUcitel = d.pUcitel;
        pDozor->m_bLocked = d.v[7] != 0;
        pDozor->m_nNumber = d.v[8];
    }
    if (pView) pView->RedrawAllRows();
    return true;
}

bool CUndo_SavedObject::RestoreLesson(CRok& rok, ITriedyView* pView, bool bApply, const SUndoRecordIndex& index) const {
    CValueReader in(m_Values);
    int nId = 0, nCount = 0, nSlots = 0, nTerms = 0;
    if (!in.Read(nId) || !in.Read(nCount) || !in.Read(nSlots) || !in.Read(nTerms)) return false;
    CHodina* pHodina = index.FindLesson(nId);
    if (!pHodina) return false;
    if (nCount != pHodina->m_nCount || nCount != pHodina->m_lstKarty.GetCount()) return false;
    if (nSlots != SlotCountOf(*pHodina)) return false;

    const int nTermCount = rok.GetTermCount();
    const int nWeekCount = rok.GetTyzdenCount();
    const int nDayCount = rok.GetDenCount();

    for (CObject* pObject : pHodina->m_lstKarty) {
        auto* pKarta = static_cast<CKarta*>(pObject);
        int nPlaced = 0;
        if (!in.Read(nPlaced)) return false;
        if (nPlaced == 0) {
            if (pKarta->IsPlaced() && bApply) {
                Repaint(pView, pKarta);
                UnplaceKarta(pKarta);
            }
            continue;
        }
        int nLocked = 0, nWeeks = 0, nDays = 0, nPeriod = 0;
        if (!in.Read(nLocked) || !in.Read(nWeeks) || !in.Read(nDays) || !in.Read(nPeriod)) return false;

        const bool bMove = !pKarta->IsPlaced() || nTerms != pHodina->m_nTerms || nWeeks != pKarta->m_nWeeks ||
                           nDays != pKarta->m_nDays || nPeriod != pKarta->m_nPeriod;
        if (bMove) {
            if (!IsDefinitionValue(pHodina->m_pTermDef, nTerms, nTermCount) ||
                !IsDefinitionValue(pHodina->m_pTyzdenDef, nWeeks, nWeekCount) ||
                !IsDefinitionValue(pHodina->m_pDenDef, nDays, nDayCount) || nDays == 0 || nPeriod < 0 ||
                nPeriod >= CRok::kMaxPeriods)
                return false;
            if (bApply) {
                if (pKarta->IsPlaced()) {
                    Repaint(pView, pKarta);
                    UnplaceKarta(pKarta);
                }
                // Written directly: the saved state was a placement the year held.
                pKarta->m_apUcebna.fill(nullptr);
                pKarta->m_anUcebnaAssigned.fill(0);
                pKarta->SetPosition(nDays, nPeriod, nTerms, nWeeks);
                pKarta->m_nPlaced = 1;
                Repaint(pView, pKarta);
            }
        }

        for (int k = 0; k < nSlots; ++k) {
            int nRoomId = 0;
            if (!in.Read(nRoomId)) return false;
            // While checking, a card that is to move holds no room yet.
            const int nCurrentId = bMove && !bApply ? 0 : IdOf(pKarta->GetUcebnaInSlot(k));
            if (nRoomId == nCurrentId) continue;
            CUcebna* pUcebna = nullptr;
            if (nRoomId != 0) {
                pUcebna = FindAllowedUcebna(*pHodina, k, nRoomId);
                if (!pUcebna) return false;
            }
            if (bApply) {
                Repaint(pView, pKarta);
                pKarta->AssignUcebna(pUcebna, k);
                Repaint(pView, pKarta);
            }
        }

        if (bApply && (nLocked != 0) != pKarta->IsLocked()) {
            pKarta->m_nLocked = nLocked != 0 ? 1 : 0;
            Repaint(pView, pKarta);
        }
    }
    if (!in.AtEnd()) return false;

    // The terms choice of a lesson without placed cards comes back too, so that the
    // restored state equals the snapshot.
    if (nTerms != pHodina->m_nTerms) {
        if (!IsDefinitionValue(pHodina->m_pTermDef, nTerms, nTermCount)) return false;
        if (bApply) pHodina->m_nTerms = nTerms;
    }
    return true;
}

// --- snapshots ---------------------------------------------------------------------------------

CUndo_SavedRok::CUndo_SavedRok(CRok* pRok) : m_pRok(pRok) {
    if (!pRok) return;
    m_Objects.Reserve(pRok->m_lstHodiny.GetCount());
    for (CHodina* pHodina : pRok->m_lstHodiny) m_Objects.Add(CUndo_SavedObject::SaveLesson(*pHodina));
    m_Objects.Add(CUndo_SavedObject::SaveDuties(*pRok));
}

bool CUndo_SavedRok::Equals(const CUndo_SavedRok& other) const {
    if (m_Objects.GetCount() != other.m_Objects.GetCount()) return false;
    for (int i = 0; i < m_Objects.GetCount(); ++i)
        if (!static_cast<const CUndo_SavedObject*>(m_Objects[i])
                 ->Equals(*static_cast<const CUndo_SavedObject*>(other.m_Objects[i])))
            return false;
    return true;
}

bool CUndo_SavedRok::Restore(ITriedyView* pView) const {
    if (m_Objects.IsEmpty()) return true;
    if (!m_pRok) return false;
    const SUndoRecordIndex index(*m_pRok);
    // Every record is checked before anything changes, so a snapshot that does not fit
    // leaves the timetable whole.
    for (CObject* p : m_Objects)
        if (!static_cast<const CUndo_SavedObject*>(p)->Restore(*m_pRok, pView, false, &index)) return false;
    for (CObject* p : m_Objects)
        if (!static_cast<const CUndo_SavedObject*>(p)->Restore(*m_pRok, pView, true, &index)) return false;
    return true;
}

// --- the history ---------------------------------------------------------------------------------

CUndo::CUndo(CRok* pRok) : m_pRok(pRok) { Reset(); }

CUndo::~CUndo() = default;

void CUndo::Reset() {
    m_UndoList.RemoveAll();
    m_RedoList.RemoveAll();
    m_pCurrent.reset();
    try {
        m_pCurrent = std::make_unique<CUndo_SavedRok>(m_pRok);
    } catch (const std::bad_alloc&) {
        // No current snapshot; the next checkpoint takes one.
    }
}

void CUndo::Checkpoint() {
    if (m_bDisabled) return;
    std::unique_ptr<CUndo_SavedRok> pNew;
    try {
        pNew = std::make_unique<CUndo_SavedRok>(m_pRok);
    } catch (const std::bad_alloc&) {
        return;
    }
    if (m_pCurrent && m_pCurrent->Equals(*pNew)) return;
    if (m_pCurrent) m_UndoList.Add(m_pCurrent.release());
    m_pCurrent = std::move(pNew);
    m_RedoList.RemoveAll();
    while (m_UndoList.GetCount() > kMaxUndo) {
        CObject* pOldest = m_UndoList.GetAt(0);
        m_UndoList.RemoveAt(0);
        delete pOldest;
    }
}

CUndo::EStepResult CUndo::Undo(ITriedyView* pView) { return Step(m_UndoList, m_RedoList, pView); }

CUndo::EStepResult CUndo::Redo(ITriedyView* pView) { return Step(m_RedoList, m_UndoList, pView); }

CUndo::EStepResult CUndo::Step(CFastDObList& source, CFastDObList& target, ITriedyView* pView) {
    if (source.IsEmpty()) return StepNothing;
    auto* pSaved = static_cast<CUndo_SavedRok*>(source.GetLast());
    if (!pSaved->Restore(pView)) {
        Reset();
        return StepFailed;
    }
    if (m_pCurrent) target.Add(m_pCurrent.release());
    source.RemoveAt(source.GetCount() - 1);
    m_pCurrent.reset(pSaved);
    return StepRestored;
}

CUndoBatch::CUndoBatch(CUndo* pUndo) : m_pUndo(pUndo), m_bWasDisabled(pUndo ? pUndo->m_bDisabled : 0) {
    if (m_pUndo) m_pUndo->m_bDisabled = 1;
}

CUndoBatch::~CUndoBatch() {
    if (!m_pUndo) return;
    m_pUndo->m_bDisabled = m_bWasDisabled;
    if (!m_bWasDisabled) m_pUndo->Checkpoint();
}

// --- the document's undo commands -----------------------------------------------------------------

CUndo* CPuxDoc::GetUndo() {
    if (!m_pRok) return nullptr;
    if (!m_pUndo || m_pUndo->m_pRok != m_pRok) m_pUndo = std::make_shared<CUndo>(m_pRok);
    return m_pUndo.get();
}

void CPuxDoc::TakeUndoCheckpoint() {
    if (CUndo* pUndo = GetUndo()) pUndo->Checkpoint();
}

void CPuxDoc::ResetUndo() {
    if (CUndo* pUndo = GetUndo()) pUndo->Reset();
}

void CPuxDoc::SaveUndoAndSetModified() {
    if (CUndo* pUndo = GetUndo()) pUndo->Checkpoint();
    SetModifiedFlag();
}

namespace {

void RunUndoCommand(CPuxDoc& doc, bool bRedo) {
    doc.CloseErrorPane();
    doc.ClearPickedLesson();
    CUndo* pUndo = doc.GetUndo();
    if (!pUndo) return;
    ITriedyView* pView = FindTriedyView(doc);
    if ((bRedo ? pUndo->Redo(pView) : pUndo->Undo(pView)) == CUndo::StepNothing) return;
    doc.SetModifiedFlag();
    doc.UpdateAllViews(26);
}

}  // namespace

void CPuxDoc::OnEditUndo() { RunUndoCommand(*this, false); }

void CPuxDoc::OnEditRedo() { RunUndoCommand(*this, true); }

bool CPuxDoc::OnUpdateEditUndo() {
    const CUndo* pUndo = GetUndo();
    return pUndo && pUndo->CanUndo();
}

bool CPuxDoc::OnUpdateEditRedo() {
    const CUndo* pUndo = GetUndo();
    return pUndo && pUndo->CanRedo();
}
