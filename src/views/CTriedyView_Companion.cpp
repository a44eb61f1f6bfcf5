// The grid's companion band: between the header and the rows, one row for each record that
// takes part in the held lesson (its subjects, classes, teachers and, when the year asks for
// them, rooms), pinned records first, so that the user sees where they are free.

#include <algorithm>
#include <vector>

#include "core/Colour.h"
#include "document/CPuxDoc.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CMHodina.h"
#include "model/CRok.h"
#include "platform/CDC.h"
#include "platform/DialogRunner.h"
#include "records/CPohlad.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "views/CTriedyView.h"
#include "views/CVPolicko.h"
#include "views/CVRiadok.h"

namespace {

/// The year's first view definition of that type, or null.
CPohlad* CompanionFirstPohlad(CRok& rok, int nType) {
    // The first match in list order wins, so a second view of the same type is passed over.
    for (CPohlad* p : rok.m_lstPohlady)
        if (p->m_nType == nType) return p;
    return nullptr;
}

}  // namespace

// Settles how many companion rows the band has and brings height, layout and rows into line with
// it. The rows are rebuilt after the new count is stored, because RebuildCompanionRows stops
// adding at m_nCompanionRowCount.
void CTriedyView::UpdateCompanionRowCount() {
    CRok* pRok = m_pDoc ? m_pDoc->m_pRok : nullptr;
    int n = pRok && pRok->m_bPreviewRows && !m_bSubjectColumns ? pRok->m_nPreviewRowCount : 0;
    // A supervision view gets exactly one row, even when the year's preview rows are switched off.
    if (const CPohlad* pPohlad = GetPohlad(); pPohlad && pPohlad->m_nType == PohladSupervision) n = 1;
    const CPohlad* pCurrent = GetPohlad();
    // Shift, or a supervision view, makes the band follow the highlighted lesson instead of the
    // picked one. UpdateFollowMode tests the same condition, so a change to one belongs in both.
    m_bFollowHighlight = (GetHeldModifiers() & MK_SHIFT) != 0 || (pCurrent && pCurrent->m_nType == PohladSupervision);
    if (n != m_nCompanionRowCount) {
        m_companionRows.RemoveAll();
        m_nCompanionRowCount = n;
        m_nCompanionHeight = GetCompanionBandHeight(n, m_nCompanionRowHeight);
        RecalcLayout();
        Invalidate();
    }
    // Null means the document's own lesson. When that is empty the rebuild adds nothing, so after
    // a change of count the band stays blank until a lesson is held or highlighted.
    RebuildCompanionRows(nullptr);
    PrunePinned();
    RecalcLayout();
}

// Switches the band between the picked and the highlighted lesson. An unchanged mode returns
// early, so repeated calls cause no rebuild or repaint.
void CTriedyView::UpdateFollowMode() {
    const CPohlad* pPohlad = GetPohlad();
    const bool bFollow = (GetHeldModifiers() & MK_SHIFT) != 0 || (pPohlad && pPohlad->m_nType == PohladSupervision);
    if (bFollow == m_bFollowHighlight) return;
    m_bFollowHighlight = bFollow;
    RebuildCompanionRows(nullptr);
    InvalidateRect(CRect(0, 0, 10000, GetHeaderHeight()));
}

// Fills out with the lesson the band shows: the highlighted one in follow mode, else the picked
// one. Without a document the year is null and the lists stay as the caller passed them.
void CTriedyView::GetCompanionDescriptor(CMHodina& out) const {
    out.m_pRok = m_pDoc ? m_pDoc->m_pRok : nullptr;
    if (!m_pDoc) return;
    out.Assign(m_bFollowHighlight ? m_pDoc->m_HighlightedHodina : m_pDoc->m_PickedHodina);
    out.Validate(CMHodina::kValidLists);
    // Views of teachers and classes show no subject rows.
    const CPohlad* pPohlad = GetPohlad();
    // Without a view the type is 0, which keeps the subjects.
    const int nType = pPohlad ? pPohlad->GetRowObjectType() : 0;
    if (nType == ObjectTypeTeacher || nType == ObjectTypeClass) {
        out.m_nFocus = -1;
        out.m_lstPredmet.RemoveAll();
    }
}

// Gathers the records to show in one ordered list and makes a row for each until the band is full.
// A given descriptor is used with its subjects in any view; null goes through
// GetCompanionDescriptor, which may strip them.
void CTriedyView::RebuildCompanionRows(const CMHodina* pDescriptor) {
    CRok* pRok = m_pDoc ? m_pDoc->m_pRok : nullptr;
    if (m_nCompanionRowCount <= 0 || !pRok) {
        m_companionRows.RemoveAll();
        return;
    }
    CMHodina d;
    d.m_pRok = pRok;
    if (pDescriptor) {
        d.Assign(*pDescriptor);
        d.Validate(CMHodina::kValidLists);
    } else {
        GetCompanionDescriptor(d);
    }
    // Only the document's own lesson is treated this way. An empty descriptor passed in goes on
    // and leaves just the pinned records. The kept rows may point at records the year no longer
    // lists, hence the pruning.
    if (!pDescriptor && d.IsEmpty()) {
        // Dropping the held lesson leaves the band as it was.
        PrunePinned();
        return;
    }
    m_companionRows.RemoveAll();
    std::vector<CObject*> records;
    // Pinned records go in first, so they keep their places when the band is too short for the
    // rest.
    for (const CFastObList* pList : {&m_pinnedSubjects, &m_pinnedClasses, &m_pinnedTeachers, &m_pinnedRooms})
        records.insert(records.end(), pList->begin(), pList->end());
    // A record already present keeps its earlier place. With teacher A pinned and a lesson of
    // subject S, class C and teacher A, the order is A, S, C.
    const auto addOnce = [&records](CObject* p) {
        if (std::find(records.begin(), records.end(), p) == records.end()) records.push_back(p);
    };
    for (const CFastObList* pList : {&d.m_lstPredmet, &d.m_lstTrieda, &d.m_lstUcitel})
        for (CObject* p : *pList) addOnce(p);
    if (pRok->m_bPreviewRowsOption) {
        // Rooms the descriptor names come before those that are merely possible.
        for (CObject* p : d.m_lstUcebna) addOnce(p);
        // Rooms a card still lacking one could take: every room its lesson allows in that slot.
        for (CObject* p : d.m_lstKarta) {
            const auto* pKarta = static_cast<const CKarta*>(p);
            const CHodina* pHodina = pKarta->m_pHodina;
            if (!pHodina) continue;
            // A slot that has its room adds nothing. With two slots and a room only in slot 0,
            // just the rooms listed for slot 1 are added. The list is indexed by slot without a
            // check here, so it needs an entry per slot.
            for (int k = 0; k < pHodina->GetSlotCount(); ++k)
                if (!pKarta->GetUcebnaInSlot(k))
                    for (CObject* pRoom : pHodina->m_aResolvedUcebne[static_cast<std::size_t>(k)])
                        if (DynamicDowncast<CUcebna>(pRoom)) addOnce(pRoom);
        }
    }

    const CPohlad* pCurrent = GetPohlad();
    for (CObject* p : records) {
        // The limit counts rows made, not records tried, so a record that SetObject refuses takes
        // no place. With three rows and two pinned records, one record of the lesson still fits.
        if (m_companionRows.GetCount() >= m_nCompanionRowCount) break;
        auto* pRow = new CVRiadok;
        pRow->m_pDesign = &m_design;
        if (!pRow->SetObject(p)) {
            delete pRow;
            continue;
        }
        // A row with no subject, class or teacher counts as a room row.
        const int nType = pRow->m_pPredmet  ? PohladSubjects
                          : pRow->m_pTrieda ? PohladClasses
                          : pRow->m_pUcitel ? PohladTeachers
                                            : PohladRooms;
        // This is null when the year has no view of that type.
        pRow->m_pPohlad = CompanionFirstPohlad(*pRok, nType);
        // In a supervision view a teacher's row uses that view itself, not the year's first
        // teachers' view.
        if (pRow->m_pUcitel && pCurrent && pCurrent->m_nType == PohladSupervision)
            pRow->m_pPohlad = const_cast<CPohlad*>(pCurrent);
        m_companionRows.Add(pRow);
    }
    InvalidateCompanionRows();
}

// Drops pins and rows whose records the year no longer lists. Without a year nothing is touched.
void CTriedyView::PrunePinned() {
    CRok* pRok = m_pDoc ? m_pDoc->m_pRok : nullptr;
    if (!pRok) return;
    // An empty pinned list passes, since all_of is true for an empty range.
    const auto allListed = [](const CFastObList& pinned, const CFastObList& listed) {
        return std::all_of(pinned.begin(), pinned.end(), [&](CObject* p) { return listed.Contains(p); });
    };
    const bool bPinnedListed =
        allListed(m_pinnedSubjects, pRok->m_lstPredmety) && allListed(m_pinnedClasses, pRok->m_lstTriedy) &&
        allListed(m_pinnedTeachers, pRok->m_lstUcitelia) && allListed(m_pinnedRooms, pRok->m_lstUcebne);
    // One unlisted record clears the four pinned lists and the rows together, not just its own
    // pin.
    if (!bPinnedListed) {
        for (CFastObList* pList : {&m_pinnedSubjects, &m_pinnedClasses, &m_pinnedTeachers, &m_pinnedRooms})
            pList->RemoveAll();
        m_companionRows.RemoveAll();
        InvalidateCompanionRows();
        return;
    }
    // Rows left over when the band has no row count are stale too. Here the pins survive, and one
    // stale row discards the whole set until the next rebuild.
    bool bStale = m_nCompanionRowCount <= 0;
    for (CObject* p : m_companionRows) {
        const auto* pRow = static_cast<const CVRiadok*>(p);
        if ((pRow->m_pPredmet && !pRok->m_lstPredmety.Contains(pRow->m_pPredmet)) ||
            (pRow->m_pTrieda && !pRok->m_lstTriedy.Contains(pRow->m_pTrieda)) ||
            (pRow->m_pUcitel && !pRok->m_lstUcitelia.Contains(pRow->m_pUcitel)) ||
            (pRow->m_pUcebna && !pRok->m_lstUcebne.Contains(pRow->m_pUcebna)))
            bStale = true;
    }
    if (bStale && !m_companionRows.IsEmpty()) {
        m_companionRows.RemoveAll();
        InvalidateCompanionRows();
    }
}

bool CTriedyView::IsPinned(const CVRiadok* pRow) const {
    return (pRow->m_pPredmet && m_pinnedSubjects.Contains(pRow->m_pPredmet)) ||
           (pRow->m_pTrieda && m_pinnedClasses.Contains(pRow->m_pTrieda)) ||
           (pRow->m_pUcitel && m_pinnedTeachers.Contains(pRow->m_pUcitel)) ||
           (pRow->m_pUcebna && m_pinnedRooms.Contains(pRow->m_pUcebna));
}

// Pins the row's record, or unpins it if it was pinned. Only a repaint follows: the pin mark
// changes at once, while the order of rows changes at the next rebuild.
void CTriedyView::TogglePinned(const CVRiadok* pRow) {
    const auto toggle = [](CFastObList& list, CObject* p) {
        // A null pointer is skipped, otherwise it would be added to the list of a kind the row
        // doesn't have.
        if (!p) return;
        if (!list.Remove(p)) list.Add(p);
    };
    toggle(m_pinnedSubjects, pRow->m_pPredmet);
    toggle(m_pinnedClasses, pRow->m_pTrieda);
    toggle(m_pinnedTeachers, pRow->m_pUcitel);
    toggle(m_pinnedRooms, pRow->m_pUcebna);
    InvalidateCompanionRows();
}

void CTriedyView::InvalidateCompanionRows() {
    if (m_nCompanionHeight <= 0) return;
    const int H = GetHeaderHeight();
    InvalidateRect(CRect(0, H, 10000, H + m_nCompanionHeight));
}

// Paints in layers: background, room rows, column lines, then cards and titles. Saving and
// restoring the context deselects the local pens before they are destroyed.
void CTriedyView::DrawCompanionRows(CDC& dc) {
    if (m_nCompanionHeight <= 0) return;
    const int H = GetHeaderHeight();
    const CRect client = GetGridClientRect();
    const int W = client.right;
    const int nSaved = dc.SaveDC();
    dc.FillSolidRect(CRect(0, H, W, H + m_nCompanionHeight), LightenColor(m_crBack, 0.5));
    const CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    const CPen grey(PS_SOLID, 1, RGB(0xB4, 0xB4, 0xB4));
    const int nRows = m_companionRows.GetCount();
    // Room rows get the plain background against the lightened band. They are filled before the
    // lines so that the lines stay visible.
    for (int i = 0; i < nRows; ++i)
        if (static_cast<CVRiadok*>(m_companionRows.GetAt(i))->m_pUcebna)
            dc.FillSolidRect(CRect(0, H + i * m_nCompanionRowHeight, W, H + (i + 1) * m_nCompanionRowHeight), m_crBack);
    dc.SelectObject(&black);
    dc.MoveTo(0, H);
    dc.LineTo(W, H);
    // Column lines: grey within a day, black where a day starts.
    int nPreviousDay = -1;
    for (int c = 0; c < m_design.GetCount(); ++c) {
        const CVPolicko* pCell = m_design.GetCell(c);
        int x0 = 0;
        int x1 = 0;
        GetCellSpan(pCell, x0, x1);
        const bool bSameDay = c > 0 && pCell->m_nDay == nPreviousDay;
        dc.SelectObject(bSameDay ? &grey : &black);
        dc.MoveTo(x0, H);
        // Grey lines end under the last row, black ones run through the whole band. With H 40,
        // band height 60 and two rows of 20, grey ends at 80 and black at 100.
        dc.LineTo(x0, bSameDay ? H + nRows * m_nCompanionRowHeight : H + m_nCompanionHeight);
        nPreviousDay = pCell->m_nDay;
    }
    dc.SelectObject(&m_uiFont);
    dc.SetBkMode(TRANSPARENT);
    for (int i = 0; i < nRows; ++i) {
        auto* pRow = static_cast<CVRiadok*>(m_companionRows.GetAt(i));
        const int T = H + i * m_nCompanionRowHeight;
        dc.SelectObject(&black);
        dc.MoveTo(0, T);
        dc.LineTo(W, T);
        pRow->DrawCards(this, &dc, nullptr, m_nTitleWidth, T + 1, W, T + m_nCompanionRowHeight);
        const bool bPinned = IsPinned(pRow);
        dc.SetTextColor(RGB(0, 0, 0));
        // A pinned title is set left and leaves room for the pin. At a title width of 60 the text
        // runs from 2 to 52 and the pin from 53 to 58.
        CRect title(bPinned ? 2 : 0, T, m_nTitleWidth - (bPinned ? 8 : 0), T + m_nCompanionRowHeight);
        dc.DrawText(pRow->GetTitle(), title, (bPinned ? DT_LEFT : DT_CENTER) | DT_VCENTER | DT_SINGLELINE);
        if (bPinned) {
            // The pin: a small dark square at the title's right.
            dc.FillSolidRect(CRect(m_nTitleWidth - 7, T + 7, m_nTitleWidth - 2, T + 12), RGB(0xC0, 0x30, 0x30));
        }
    }
    // Without rows the line at the band's top is enough.
    if (nRows > 0) {
        dc.SelectObject(&black);
        dc.MoveTo(0, H + nRows * m_nCompanionRowHeight);
        dc.LineTo(W, H + nRows * m_nCompanionRowHeight);
    }
    dc.RestoreDC(nSaved);
}
