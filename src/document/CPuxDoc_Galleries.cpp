// CPuxDoc: the commands of the main window's view, term, week and day galleries.

#include "document/CPuxDoc.h"
#include "model/CRok.h"
#include "records/CPohlad.h"

namespace {

// Maps a menu command id to an entry of the school year: the id minus the first id of its range is
// a zero-based place in the matching list. A view id activates that view, while a term, week or
// day id sets the current entry of its kind and then refreshes views and controls. Without a year,
// or outside the four ranges, the command is reported as not handled.
constexpr int kGalleryViewFirst = 35790, kGalleryViewLast = 35900;
constexpr int kGalleryTermFirst = 37969, kGalleryTermLast = 38000;
constexpr int kGalleryWeekFirst = 38801, kGalleryWeekLast = 38900;
constexpr int kGalleryDayFirst = 40284, kGalleryDayLast = 40384;

}  // namespace

bool CPuxDoc::OnGalleryCommand(int nId) {
    CRok* pRok = m_pRok;
    if (!pRok) return false;
    if (nId >= kGalleryViewFirst && nId <= kGalleryViewLast) {
        const int nPlace = nId - kGalleryViewFirst;
        // Id 35792 means place 2, the third view; a place past the end still counts as handled.
        if (nPlace < pRok->m_lstPohlady.GetCount()) SetActivePohlad(pRok->m_lstPohlady.GetAt(nPlace));
        return true;
    }
    int nKind = -1, nPlace = 0;
    if (nId >= kGalleryTermFirst && nId <= kGalleryTermLast) {
        nKind = ObdobieTerms;
        nPlace = nId - kGalleryTermFirst;
    } else if (nId >= kGalleryWeekFirst && nId <= kGalleryWeekLast) {
        nKind = ObdobieWeeks;
        nPlace = nId - kGalleryWeekFirst;
    } else if (nId >= kGalleryDayFirst && nId <= kGalleryDayLast) {
        nKind = ObdobieDays;
        nPlace = nId - kGalleryDayFirst;
    } else {
        return false;
    }
    const CFastObList* pList = pRok->GetObdobieList(nKind);
    if (pList && nPlace < pList->GetCount()) {
        auto* pEntry = DynamicDowncast<CObdobie>(pList->GetAt(nPlace));
        pRok->SetCurrentObdobie(nKind, pEntry);
        UpdateAllViews(12);
    }
    const SPuxDocEnvironment& env = GetPuxDocEnvironment();
    if (env.m_RefreshControls) env.m_RefreshControls(this);
    return true;
}
