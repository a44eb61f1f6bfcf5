// The school year's view definitions: the list of grid views with the current one,
// and the seminar views of the students dialog.

#include <cstdint>

#include "model/CRok.h"
#include "model/CSettings.h"
#include "platform/CArchive.h"
#include "records/CPohlad.h"

namespace {

/// The built-in views every year holds, in the order they are created.
constexpr int kRokBuiltInPohladTypes[] = {PohladClasses,     PohladMaster,     PohladTeachers,
                                          PohladRooms,       PohladSubjects,   PohladStudents,
                                          PohladUnfulfilled, PohladLessonGrid, PohladSupervision};

template <class T>
bool RokPohladListHasType(const CRokList<T>& list, int nType) {
    for (const T* p : list)
        if (p->m_nType == nType) return true;
    return false;
}

}  // namespace

// A view that is not in the year's list clears the choice instead of leaving the old one, so the
// current view is a listed one or null.
void CRok::SetCurrentPohlad(CPohlad* pPohlad) {
    m_pCurrentPohlad = pPohlad && m_lstPohlady.IndexOf(pPohlad) >= 0 ? pPohlad : nullptr;
}

// With several views of one type, the first in list order is returned, and SortPohlady decides
// that order.
CPohlad* CRok::FindPohladByType(int nType) const {
    for (CPohlad* p : m_lstPohlady)
        if (p->m_nType == nType) return p;
    return nullptr;
}

CPohlad* CRok::FindMainPohlad() const { return FindPohladByType(PohladClasses); }

// Sorting changes positions in the list. The current view is held as a pointer, so it survives
// this; a position taken earlier does not.
void CRok::SortPohlady() {
    m_lstPohlady.Sort([](const CPohlad* a, const CPohlad* b) { return a->GetSortKey() < b->GetSortKey(); });
}

// The view must not be null. It goes in at the end and the sort then moves it to its place, so its
// position is not known to the caller.
void CRok::AddPohlad(CPohlad* pPohlad) {
    pPohlad->AttachOwner(this);
    if (pPohlad->m_nRecordId == 0) pPohlad->m_nRecordId = m_lstPohlady.GetNextFreeId();
    pPohlad->UpdateObjectKinds();
    m_lstPohlady.Add(pPohlad);
    SortPohlady();
}

void CRok::RemoveRecordFromPohlady(const CObject* pRecord) {
    if (!pRecord) return;
    // Each search starts from the front again, since RemoveAt shifts the later entries; a record
    // listed twice is removed twice. Only the class and teacher lists are searched.
    const auto remove = [pRecord](CPohlad& pohlad) {
        for (CXList* pList : {&pohlad.m_classes, &pohlad.m_teachers})
            for (int i = pList->Find(pRecord); i >= 0; i = pList->Find(pRecord)) pList->RemoveAt(i);
    };
    for (CPohlad* pPohlad : m_lstPohlady) remove(*pPohlad);
    // The students dialog's seminar views are views of the same form.
    for (CPohladSeminar* pPohlad : m_lstPohladySeminar) remove(*pPohlad);
}

bool CRok::DeletePohlad(CPohlad* pPohlad) {
    // Compared before the deletion, while the pointer still stands for a view.
    const bool bWasCurrent = pPohlad == m_pCurrentPohlad;
    if (!m_lstPohlady.Delete(pPohlad)) return false;
    // The first remaining view takes over, or none if the list is now empty.
    if (bWasCurrent) m_pCurrentPohlad = m_lstPohlady.IsEmpty() ? nullptr : m_lstPohlady.GetAt(0);
    return true;
}

// Adds only the types that are missing, so it can be called repeatedly without doubling a view.
// Existing views keep their settings.
void CRok::EnsureDefaultPohlad() {
    for (int nType : kRokBuiltInPohladTypes) {
        if (FindPohladByType(nType)) continue;
        auto* p = new CPohlad(nType);
        p->m_nRowHeightPercent = nType == PohladMaster ? -1 : 100;
        p->AttachOwner(this);
        // Taken after the previous view was added, so views created in the same run get ids that
        // take each other into account.
        p->m_nRecordId = m_lstPohlady.GetNextFreeId();
        p->UpdateObjectKinds();
        m_lstPohlady.Add(p);
    }
    SortPohlady();
    // A current view that is still listed is kept. Otherwise special mode 1 selects the
    // PohladMaster view and other modes the PohladClasses view; the loop above has made sure that
    // both exist.
    if (!m_pCurrentPohlad || m_lstPohlady.IndexOf(m_pCurrentPohlad) < 0)
        m_pCurrentPohlad = m_nSpecialMode == 1 ? FindPohladByType(PohladMaster) : FindMainPohlad();
}

void CRok::EnsureSeminarPohlady() {
    auto add = [this](int nType) {
        auto* p = new CPohladSeminar(nType);
        p->AttachOwner(this);
        p->m_nRecordId = m_lstPohladySeminar.GetNextFreeId();
        p->UpdateObjectKinds();
        m_lstPohladySeminar.Add(p);
    };
    // The picks and columns views are created as a pair, and the columns view alone is tested for
    // both.
    if (!RokPohladListHasType(m_lstPohladySeminar, PohladSeminarColumns)) {
        add(PohladSeminarPicks);
        add(PohladSeminarColumns);
    }
    if (!RokPohladListHasType(m_lstPohladySeminar, PohladSeminarDivisions)) add(PohladSeminarDivisions);
}

// Refreshes five of the built-in types whatever m_bSettingB says, unlike ApplyPohladKindsSetting;
// views of other types keep their object kinds.
void CRok::ReinitDefaultPohlad() {
    for (CPohlad* p : m_lstPohlady) {
        switch (p->m_nType) {
        case PohladClasses:
        case PohladMaster:
        case PohladTeachers:
        case PohladSubjects:
        case PohladLessonGrid: p->UpdateObjectKinds(); break;
        default: break;
        }
    }
}

void CRok::ApplyPohladKindsSetting() {
    // Only a settings object with the flag set stops the update; a year without settings goes on.
    if (m_pSettings && m_pSettings->m_bSettingB) return;
    // These types are never refreshed here. They include the three that EnsureSeminarPohlady
    // creates, so those views pass through unchanged.
    auto keepsOwnKinds = [](int t) {
        return t == PohladCustom || t == PohladSeminarColumns || t == PohladSeminarPicks || t == PohladSeminarDivisions;
    };
    for (CPohlad* p : m_lstPohlady)
        if (!keepsOwnKinds(p->m_nType)) p->UpdateObjectKinds();
    for (CPohlad* p : m_lstPohladySeminar)
        if (!keepsOwnKinds(p->m_nType)) p->UpdateObjectKinds();
}

// Archive form: the view list (count, then each view), the seminar list (the same), then
// the position of the current view in the view list (-1 none).
void CRok::SerializePohlady(CArchive& ar) {
    if (ar.IsStoring()) {
        m_lstPohlady.Serialize(ar, this);
        m_lstPohladySeminar.Serialize(ar, this);
        // With the third view of the list current, 2 is written.
        ar << static_cast<std::int32_t>(m_pCurrentPohlad ? m_lstPohlady.IndexOf(m_pCurrentPohlad) : -1);
        return;
    }
    // Cleared before the lists are read, because it points into the list that is about to be
    // replaced.
    m_pCurrentPohlad = nullptr;
    m_lstPohlady.Serialize(ar, this);
    m_lstPohladySeminar.Serialize(ar, this);
    std::int32_t nCurrent = -1;
    ar >> nCurrent;
    // A position outside the list leaves no current view, and EnsureDefaultPohlad then picks one
    // after loading.
    if (nCurrent >= 0 && nCurrent < m_lstPohlady.GetCount()) m_pCurrentPohlad = m_lstPohlady.GetAt(nCurrent);
}

// Runs for files of every version, so a file that carried no views still ends up with the built-in
// ones and a current view.
void CRok::EnsurePohladyAfterLoad(CArchive&) {
    EnsureDefaultPohlad();
    EnsureSeminarPohlady();
}
