/*
 * Draws the rows of a teacher list whose item data is a CUcitel pointer, or 0 for a row without a
 * teacher; the owner must set that data before the rows are drawn. OnDropDown fixes the wide or
 * narrow layout in m_bWide, and OnDrawItem places its columns by it. Workload texts are fetched
 * while drawing rather than stored with the items.
 */
#include "ui/CComboBoxLGUcitel.h"

#include <cmath>
#include <string>

#include "core/CFastObList.h"
#include "lessons/CHodina.h"
#include "lessons/CMHodina.h"
#include "model/CRok.h"
#include "platform/CDC.h"
#include "platform/Dialog.h"
#include "platform/DialogControl.h"
#include "records/CPredmet.h"
#include "records/CUcitel.h"

namespace {

constexpr COLORREF kUcitelComboSelected = RGB(210, 225, 251);
constexpr COLORREF kUcitelComboRemembered = RGB(230, 239, 251);
constexpr COLORREF kUcitelComboQualified = RGB(187, 255, 155);
constexpr COLORREF kUcitelComboWhite = RGB(255, 255, 255);

/// The periods text of the lessons without a teacher (the "no teacher" item's workload).
std::string UcitelComboUnassignedPeriods(CRok& rok) {
    // Gathers the year's lessons whose teacher list is empty in a temporary descriptor. This runs
    // each time the row is drawn, so there is no stored text to keep up to date, at the price of a
    // pass over the lessons.
    CMHodina descriptor;
    for (CHodina* p : rok.m_lstHodiny)
        if (p->m_lstUcitelia.IsEmpty()) descriptor.AddHodina(p);
    descriptor.Recalculate(CMHodina::kValidLists | CMHodina::kValidPeriods);
    return descriptor.GetText(7, 0);
}

}  // namespace

const char* GetLessonsPictureName() { return "lessons"; }

bool CComboBoxLGUcitel::Attach(CDialog* pDialog, int nId, CRok* pRok) {
    // When subclassing fails the members stay unchanged, and m_pControl is what the other methods
    // test.
    if (!pDialog || !pDialog->SubclassDlgItem(nId, this)) return false;
    m_pControl = pDialog->GetDlgItem(nId);
    m_pRok = pRok;
    m_pControl->SetItemHeight(m_nItemHeight);
    m_pControl->SetDroppedWidth(kNarrowDropWidth);
    return true;
}

void CComboBoxLGUcitel::MatchItemHeight(const CDialogControl* pReference) {
    if (!pReference || !m_pControl) return;
    const int nHeight = pReference->GetItemHeight();
    // A height of zero or less cannot be used; the combo then keeps the height it had.
    if (nHeight <= 0) return;
    m_nItemHeight = nHeight;
    m_pControl->SetItemHeight(nHeight);
}

void CComboBoxLGUcitel::OnDropDown() {
    // Read anew at each opening, so a changed year setting takes effect the next time the list
    // drops down.
    m_bWide = m_pRok && m_pRok->m_bWideTeacherList ? 1 : 0;
    if (m_pControl) m_pControl->SetDroppedWidth(m_bWide ? kWideDropWidth : kNarrowDropWidth);
}

void CComboBoxLGUcitel::OnDrawItem(CDrawItemStruct& item) {
    if (!item.m_pDC || !m_pControl || item.m_nItemId < 0) return;
    CDC& dc = *item.m_pDC;
    // The matching RestoreDC takes the local bold font out of the device context before the font
    // object is destroyed; a return in between would skip that.
    const int nSaved = dc.SaveDC();
    const CRect r = item.m_rcItem;
    // ODS_COMBOBOXEDIT marks the closed box's field, which gets the text alone, without colour
    // square, bold type or workload.
    const bool bList = (item.m_nItemState & ODS_COMBOBOXEDIT) == 0;
    const int i = item.m_nItemId;
    dc.SetTextColor(RGB(0, 0, 0));
    COLORREF crBack = kUcitelComboWhite;
    // Selection wins over the remembered mark, and the remembered mark shows only in the dropped
    // list.
    if (item.m_nItemState & ODS_SELECTED)
        crBack = kUcitelComboSelected;
    else if (i == m_nRemembered && bList)
        crBack = kUcitelComboRemembered;
    dc.FillSolidRect(r, crBack);
    dc.SetBkMode(TRANSPARENT);

    // Item data 0 becomes a null pointer, which the code below takes as a row without a teacher.
    auto* pUcitel = reinterpret_cast<CUcitel*>(m_pControl->GetItemData(i));
    const int h = r.Height();
    int nOffset = 0;
    CFont bold;
    if (bList) {
        if (pUcitel && m_pPredmet && pUcitel->m_lstPredmety.Contains(m_pPredmet)) {
            FontSpec spec = dc.GetFontSpec();
            spec.nWeight = 700;
            bold.CreateFontIndirect(spec);
            dc.SelectObject(&bold);
            // Painted over the row's background from just right of the colour square: with a row
            // 14 high starting at 0 the green begins at 17, exactly where the name starts. The
            // selected or remembered colour stays visible only to the left of it.
            dc.FillSolidRect(CRect(r.left + h + 3, r.top, r.right, r.bottom), kUcitelComboQualified);
        }
        if (pUcitel) nOffset = h + 1;
    }
    CRect text = r;
    text.left += 2 + nOffset;
    text.top += 1;
    dc.DrawText(m_pControl->GetItemText(i), text, DT_LEFT | DT_TOP | DT_NOPREFIX | DT_SINGLELINE);
    if (bList && m_pRok) {
        if (pUcitel) dc.FillSolidRect(CRect(r.left + 1, r.top + 1, r.left + h - 1, r.bottom - 1), pUcitel->GetColor());
        std::string workload;
        if (pUcitel) {
            workload = pUcitel->GetUvazokLongText();
            // Workload "20" and contract "22" are shown as "20/22"; with an empty contract text
            // the slash is left out too.
            if (const std::string contract = pUcitel->GetContractText(); !contract.empty()) workload += "/" + contract;
        } else {
            workload = UcitelComboUnassignedPeriods(*m_pRok);
        }
        // Narrow rows put the workload at 82 % of the width, 213 pixels in for a row of 260. Wide
        // rows use fixed columns at 200, 240 and 280 pixels, so a teacher without a contract
        // leaves the middle one blank and the others still line up.
        const int x = m_bWide ? r.left + 200 : r.left + static_cast<int>(std::floor(0.82 * r.Width()));
        dc.DrawText(workload, CRect(x, r.top + 1, r.right, r.bottom), DT_LEFT | DT_TOP | DT_NOPREFIX | DT_SINGLELINE);
        if (m_bWide && pUcitel) {
            if (pUcitel->m_dContract > 0)
                dc.DrawText(pUcitel->GetUvazokMinusContractText(), CRect(x + 40, r.top + 1, r.right, r.bottom),
                            DT_LEFT | DT_TOP | DT_NOPREFIX | DT_SINGLELINE);
            CFastObList shown;
            dc.DrawText(pUcitel->GetPredmetTriedaText(shown), CRect(x + 80, r.top + 1, r.right, r.bottom),
                        DT_LEFT | DT_TOP | DT_NOPREFIX | DT_SINGLELINE);
        }
    }
    dc.RestoreDC(nSaved);
}
