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
#include "records/CPredmet.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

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
    case kKindMadeLesson:
    case kKindMadeSection: return true;  // made or undone by the history's step (CUndo::Step)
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

// --- lessons the history made ----------------------------------------------------------------------

bool SUndoMadeLesson::Describe(const CRok& rok, const CHodina& hodina, SUndoMadeLesson& out) {
    if (!hodina.m_pPredmet || !hodina.m_pPredmet->m_bTemporary || hodina.m_lstUcitelia.GetCount() != 1 ||
        !hodina.m_lstSkupiny.IsEmpty() || hodina.m_nCount != 1 || hodina.m_nLength != 0 ||
        hodina.m_lstKarty.GetCount() != 1)
        return false;
    const auto* pUcitel = static_cast<const CUcitel*>(hodina.m_lstUcitelia.GetHead());
    if (!pUcitel) return false;
    out.nId = hodina.GetRecordId();
    out.nSubject = hodina.m_pPredmet->GetRecordId();
    out.nTeacher = pUcitel->GetRecordId();
    out.nTermIndex = hodina.m_pTermDef ? rok.m_lstTermy.IndexOf(hodina.m_pTermDef) : -1;
    out.nTermId = hodina.m_pTermDef ? hodina.m_pTermDef->GetRecordId() : 0;
    out.nWeekIndex = hodina.m_pTyzdenDef ? rok.m_lstTyzdne.IndexOf(hodina.m_pTyzdenDef) : -1;
    out.nWeekId = hodina.m_pTyzdenDef ? hodina.m_pTyzdenDef->GetRecordId() : 0;
    // An entry outside the year's lists could not be found again.
    return (!hodina.m_pTermDef || out.nTermIndex >= 0) && (!hodina.m_pTyzdenDef || out.nWeekIndex >= 0);
}

std::vector<std::int32_t> SUndoMadeLesson::ToValues() const {
    return {nId, nSubject, nTeacher, nTermIndex, nTermId, nWeekIndex, nWeekId};
}

bool SUndoMadeLesson::FromValues(const std::vector<std::int32_t>& values, SUndoMadeLesson& out) {
    if (values.size() != 7) return false;
    out = {values[0], values[1], values[2], values[3], values[4], values[5], values[6]};
    return true;
}

CHodina* MakeTeacherMarkLesson(CRok& rok, CPredmet* pPredmet, CUcitel* pUcitel, CTerm* pTermDef, CTyzden* pTyzdenDef,
                               int nId) {
    auto* pHodina = new CHodina;
    pHodina->AttachToRok(&rok);
    pHodina->m_nRecordId = nId;
    pHodina->m_pPredmet = pPredmet;
    pHodina->m_nCount = 1;
    pHodina->m_nLength = 0;
    if (pUcitel) pHodina->m_lstUcitelia.AddTail(pUcitel);
    pHodina->m_pTermDef = pTermDef;
    pHodina->m_pTyzdenDef = pTyzdenDef;
    pHodina->ValidateTermTyzdenDen();
    pHodina->SetDefaultUcebnaSlot();
    rok.AddHodina(pHodina);
    rok.CreateMissingKarta(pHodina);
    return pHodina;
}

namespace {

/// The only lesson of the year with that record id, or null.
CHodina* UndoFindOnlyLesson(const CRok& rok, int nId) {
    CHodina* pFound = nullptr;
    for (CHodina* p : rok.m_lstHodiny)
        if (p->GetRecordId() == nId) {
            if (pFound) return nullptr;
            pFound = p;
        }
    return pFound;
}

/// The lesson of the year that the description names: its id and its shape.
CHodina* UndoFindMadeLesson(const CRok& rok, const SUndoMadeLesson& made) {
    CHodina* pHodina = UndoFindOnlyLesson(rok, made.nId);
    SUndoMadeLesson now;
    return pHodina && SUndoMadeLesson::Describe(rok, *pHodina, now) && now == made ? pHodina : nullptr;
}

/// The list entry at the index when it still carries the id; null for index -1. False when
/// the entry is gone.
template <class T>
bool UndoFindEntry(const CRokList<T>& list, int nIndex, int nId, T*& pOut) {
    pOut = nullptr;
    if (nIndex < 0) return true;
    if (nIndex >= list.GetCount() || list.GetAt(nIndex)->GetRecordId() != nId) return false;
    pOut = list.GetAt(nIndex);
    return true;
}

/// Deletes a lesson the history made, repainting its placed cards first.
void UndoDeleteMadeLesson(CRok& rok, CHodina* pHodina, ITriedyView* pView) {
    for (CObject* p : pHodina->m_lstKarty)
        if (static_cast<CKarta*>(p)->IsPlaced()) Repaint(pView, static_cast<CKarta*>(p));
    rok.DeleteHodina(pHodina, true);
}

/// The student's first request of the subject the description names; null when the student
/// or the request is gone.
CZiakPredmet* UndoFindSectionRequest(const CRok& rok, const SUndoMadeSection& made) {
    const CZiak* pZiak = rok.m_lstZiaci.FindById(made.nStudent);
    if (!pZiak) return nullptr;
    for (CObject* p : pZiak->m_lstZiakPredmety) {
        auto* pRequest = static_cast<CZiakPredmet*>(p);
        if (pRequest->m_pPredmet && pRequest->m_pPredmet->GetRecordId() == made.nSubject) return pRequest;
    }
    return nullptr;
}

/// The section the description names holds in the year: the request is in that section.
bool UndoSectionHolds(const CRok& rok, const SUndoMadeSection& made) {
    const CZiakPredmet* pRequest = UndoFindSectionRequest(rok, made);
    return pRequest && pRequest->GetSeminarGroup() == made.nGroup;
}

}  // namespace

// --- snapshots ---------------------------------------------------------------------------------

CUndo_SavedRok::CUndo_SavedRok(CRok* pRok, const std::vector<SUndoMadeLesson>* pMade,
                               const std::vector<SUndoMadeSection>* pSections)
    : m_pRok(pRok) {
    if (!pRok) return;
    m_Objects.Reserve(pRok->m_lstHodiny.GetCount());
    for (CHodina* pHodina : pRok->m_lstHodiny) m_Objects.Add(CUndo_SavedObject::SaveLesson(*pHodina));
    m_Objects.Add(CUndo_SavedObject::SaveDuties(*pRok));
    if (pMade)
        for (const SUndoMadeLesson& made : *pMade)
            if (UndoFindMadeLesson(*pRok, made))
                m_Objects.Add(new CUndo_SavedObject(CUndo_SavedObject::kKindMadeLesson, made.ToValues()));
    if (pSections)
        for (const SUndoMadeSection& made : *pSections)
            if (UndoSectionHolds(*pRok, made))
                m_Objects.Add(new CUndo_SavedObject(CUndo_SavedObject::kKindMadeSection,
                                                    {made.nStudent, made.nSubject, made.nGroup}));
}

std::vector<SUndoMadeSection> CUndo_SavedRok::GetMadeSections() const {
    std::vector<SUndoMadeSection> made;
    for (CObject* p : m_Objects) {
        const auto* pSaved = static_cast<const CUndo_SavedObject*>(p);
        if (pSaved->m_nKind == CUndo_SavedObject::kKindMadeSection && pSaved->m_Values.size() == 3)
            made.push_back({pSaved->m_Values[0], pSaved->m_Values[1], pSaved->m_Values[2]});
    }
    return made;
}

std::vector<SUndoMadeLesson> CUndo_SavedRok::GetMadeLessons() const {
    std::vector<SUndoMadeLesson> made;
    for (CObject* p : m_Objects) {
        const auto* pSaved = static_cast<const CUndo_SavedObject*>(p);
        SUndoMadeLesson one;
        if (pSaved->m_nKind == CUndo_SavedObject::kKindMadeLesson && SUndoMadeLesson::FromValues(pSaved->m_Values, one))
            made.push_back(one);
    }
    return made;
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
    m_made.clear();
    m_sections.clear();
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
        pNew = std::make_unique<CUndo_SavedRok>(m_pRok, &m_made, &m_sections);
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

void CUndo::NoteMadeLesson(const CHodina& hodina) {
    if (!m_pRok) return;
    SUndoMadeLesson made;
    if (!SUndoMadeLesson::Describe(*m_pRok, hodina, made)) return;
    if (std::find(m_made.begin(), m_made.end(), made) == m_made.end()) m_made.push_back(made);
}

void CUndo::NoteMadeSection(const SUndoMadeSection& section) {
    if (std::find(m_sections.begin(), m_sections.end(), section) == m_sections.end()) m_sections.push_back(section);
}

bool CUndo::RestoreWithMadeLessons(const CUndo_SavedRok& saved, ITriedyView* pView) {
    if (!m_pRok) return saved.Restore(pView);
    CRok& rok = *m_pRok;
    // The sections the snapshot lists that the year does not hold go back to their students,
    // whose requests must still be without a section; checked before anything changes.
    const std::vector<SUndoMadeSection> wantedSections = saved.GetMadeSections();
    const std::vector<SUndoMadeSection> presentSections =
        m_pCurrent ? m_pCurrent->GetMadeSections() : std::vector<SUndoMadeSection>();
    std::vector<std::pair<CZiakPredmet*, int>> sectionChanges;
    for (const SUndoMadeSection& made : wantedSections) {
        if (UndoSectionHolds(rok, made)) continue;
        CZiakPredmet* pRequest = UndoFindSectionRequest(rok, made);
        if (!pRequest || pRequest->GetSeminarGroup() >= 0) return false;
        sectionChanges.emplace_back(pRequest, made.nGroup);
    }
    // Those the present lists and the snapshot does not are taken out, where they still hold.
    for (const SUndoMadeSection& made : presentSections)
        if (std::find(wantedSections.begin(), wantedSections.end(), made) == wantedSections.end() &&
            UndoSectionHolds(rok, made))
            sectionChanges.emplace_back(UndoFindSectionRequest(rok, made), -1);
    const std::vector<SUndoMadeLesson> wanted = saved.GetMadeLessons();
    const std::vector<SUndoMadeLesson> present =
        m_pCurrent ? m_pCurrent->GetMadeLessons() : std::vector<SUndoMadeLesson>();
    // The lessons the snapshot lists that the year lacks are made again (with their ids, so
    // the snapshot finds them); on any failure they go again and the year stays as it was.
    std::vector<CHodina*> remade;
    const auto fail = [&] {
        for (CHodina* p : remade) rok.DeleteHodina(p, true);
        return false;
    };
    for (const SUndoMadeLesson& made : wanted) {
        if (UndoFindMadeLesson(rok, made)) continue;
        // Another lesson that took the id meanwhile: the snapshot no longer fits.
        bool bTaken = false;
        for (CHodina* p : rok.m_lstHodiny) bTaken |= p->GetRecordId() == made.nId;
        CPredmet* pPredmet = rok.m_lstPredmety.FindById(made.nSubject);
        CUcitel* pUcitel = rok.m_lstUcitelia.FindById(made.nTeacher);
        CTerm* pTerm = nullptr;
        CTyzden* pTyzden = nullptr;
        if (bTaken || !pPredmet || !pPredmet->m_bTemporary || !pUcitel ||
            !UndoFindEntry(rok.m_lstTermy, made.nTermIndex, made.nTermId, pTerm) ||
            !UndoFindEntry(rok.m_lstTyzdne, made.nWeekIndex, made.nWeekId, pTyzden))
            return fail();
        CHodina* pHodina = MakeTeacherMarkLesson(rok, pPredmet, pUcitel, pTerm, pTyzden, made.nId);
        remade.push_back(pHodina);
        if (!UndoFindMadeLesson(rok, made)) return fail();
    }
    if (!saved.Restore(pView)) return fail();
    // The lessons the present lists and the snapshot does not are taken away.
    for (const SUndoMadeLesson& made : present) {
        if (std::find(wanted.begin(), wanted.end(), made) != wanted.end()) continue;
        if (CHodina* pHodina = UndoFindMadeLesson(rok, made)) UndoDeleteMadeLesson(rok, pHodina, pView);
        m_made.erase(std::remove(m_made.begin(), m_made.end(), made), m_made.end());
    }
    for (const SUndoMadeLesson& made : wanted)
        if (std::find(m_made.begin(), m_made.end(), made) == m_made.end()) m_made.push_back(made);

    for (auto& [pRequest, nGroup] : sectionChanges) {
        pRequest->SetSeminarGroup(nGroup);
        if (pView) pView->RepaintObjectRows(pRequest->m_pZiak);
    }
    if (!sectionChanges.empty()) rok.RebuildStudentGroups();
    // A section taken out is no longer the history's: another edit may put the student there.
    for (const SUndoMadeSection& made : presentSections)
        if (std::find(wantedSections.begin(), wantedSections.end(), made) == wantedSections.end())
            m_sections.erase(std::remove(m_sections.begin(), m_sections.end(), made), m_sections.end());
    for (const SUndoMadeSection& made : wantedSections) NoteMadeSection(made);
    return true;
}

CUndo::EStepResult CUndo::Step(CFastDObList& source, CFastDObList& target, ITriedyView* pView) {
    if (source.IsEmpty()) return StepNothing;
    auto* pSaved = static_cast<CUndo_SavedRok*>(source.GetLast());
    if (!RestoreWithMadeLessons(*pSaved, pView)) {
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
    // A checkpoint follows a change of the placements.
    NoteYearChanged();
    if (CUndo* pUndo = GetUndo()) pUndo->Checkpoint();
}

void CPuxDoc::ResetUndo() {
    m_bPickedOffGrid = false;
    if (CUndo* pUndo = GetUndo()) pUndo->Reset();
}

void CPuxDoc::SaveUndoAndSetModified() {
    // SetModifiedFlag moves the change mark on.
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
    // A card picked up off the grid can go back with an undo: dropping it records the step.
    const CUndo* pUndo = GetUndo();
    return pUndo && (pUndo->CanUndo() || m_bPickedOffGrid);
}

bool CPuxDoc::OnUpdateEditRedo() {
    // While a picked-up card is held, the pick-up is a change newer than anything to redo.
    const CUndo* pUndo = GetUndo();
    return pUndo && pUndo->CanRedo() && !m_bPickedOffGrid;
}
