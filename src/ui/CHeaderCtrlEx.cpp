/*
 * Draws the header items of a report list and answers which item lies under a point. Both jobs
 * read the list through m_pList, for headings, formats, widths, scroll position and sort keys, so
 * nothing about the columns is stored here. While m_pList is null, drawing does nothing and the
 * hit test finds no item.
 */
#include "ui/CHeaderCtrlEx.h"

#include <cstddef>

#include "platform/CDC.h"
#include "platform/DialogControl.h"
#include "ui/CListCtrlEx.h"

IMPLEMENT_DYNAMIC(CHeaderCtrlEx, CObject)

void CHeaderCtrlEx::SetItemOwnerDraw(int nItem) {
    // The flag is added to the present format, so the justification bits that DrawItem reads later
    // survive: a centred item goes from 0x0002 to 0x8002.
    if (!m_pList) return;
    m_pList->SetHeaderFormat(nItem, m_pList->GetHeaderFormat(nItem) | HDF_OWNERDRAW);
}

void CHeaderCtrlEx::DrawItem(CDC& dc, int nItem, const CRect& rectIn, bool bPressed) {
    if (!m_pList) return;
    // The matching RestoreDC at the end gives the caller back its pens, font, text colour and
    // background mode, so a return added in between must restore too.
    const int nSaved = dc.SaveDC();
    const CRect r = rectIn;
    dc.FillSolidRect(r, ListColours::kButtonFace);
    // Raised frame: highlight top-left, shadow bottom-right.
    CPen penHi(PS_SOLID, 1, ListColours::kButtonHighlight);
    CPen penShadow(PS_SOLID, 1, ListColours::kButtonShadow);
    dc.SelectObject(&penHi);
    dc.MoveTo(r.left, r.bottom - 1);
    dc.LineTo(r.left, r.top);
    dc.LineTo(r.right - 1, r.top);
    dc.SelectObject(&penShadow);
    dc.LineTo(r.right - 1, r.bottom - 1);
    // As in GDI, LineTo leaves out its end point; going on to r.left - 1 paints the corner pixel
    // at r.left as well.
    dc.LineTo(r.left - 1, r.bottom - 1);
    dc.SetBkMode(TRANSPARENT);

    // S is the unit for margins and arrows and follows the current font. Being twice a width it is
    // even, so 3 * S / 2 and 5 * S / 2 below lose nothing.
    const int S = 2 * dc.GetTextExtent(" ").cx;
    const std::string text = Utf8Left(m_pList->GetColumnHeading(nItem), 255);
    const unsigned fmt = m_pList->GetHeaderFormat(nItem);
    unsigned flags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
    if ((fmt & HDF_JUSTIFYMASK) == HDF_CENTER) flags |= DT_CENTER;
    else if ((fmt & HDF_JUSTIFYMASK) == HDF_RIGHT) flags |= DT_RIGHT;

    // A key is the column index, plus kDecreasing for a falling order. With the keys {2,
    // kDecreasing + 0}, column 2 gets k = 1 rising and column 0 gets k = 2 falling; k stays 0 for
    // a column that is no key.
    int k = 0;  // rank of the column among the keys, 1 for the first
    bool bDecreasing = false;
    for (std::size_t i = 0; i < m_pList->m_sortKeys.size(); ++i) {
        const int key = m_pList->m_sortKeys[i];
        if (key % CListCtrlEx::kDecreasing == nItem) {
            k = static_cast<int>(i) + 1;
            bDecreasing = key >= CListCtrlEx::kDecreasing;
            break;
        }
    }
    // A sorted column gives up 4 * S on the right for its arrow. With S = 6 and r.right = 100 the
    // text ends at 76, while the arrow spans about 83 to 91.
    CRect rcText(r.left + S, r.top, r.right - (k ? 4 * S : S), r.bottom);
    if (bPressed) rcText.OffsetRect(1, 2), rcText.right += 1;
    dc.SetTextColor(RGB(0, 0, 0));
    dc.DrawText(text, rcText, flags);

    if (k) {
        // y is measured from the header's top.
        const int top = r.top;
        if (!bDecreasing) {
            dc.SelectObject(&penHi);
            dc.MoveTo(r.right - 2 * S, top + S - 1);
            dc.LineTo(r.right - 3 * S / 2, top + r.Height() - S);
            dc.LineTo(r.right - 5 * S / 2 - 2, top + r.Height() - S);
            dc.SelectObject(&penShadow);
            dc.MoveTo(r.right - 5 * S / 2 - 1, top + r.Height() - S - 1);
            dc.LineTo(r.right - 2 * S, top + S - 2);
        } else {
            dc.SelectObject(&penHi);
            dc.MoveTo(r.right - 3 * S / 2, top + S - 1);
            dc.LineTo(r.right - 2 * S - 1, top + r.Height() - S + 1);
            dc.SelectObject(&penShadow);
            dc.MoveTo(r.right - 2 * S - 1, top + r.Height() - S);
            dc.LineTo(r.right - 5 * S / 2 - 1, top + S - 1);
            dc.LineTo(r.right - 3 * S / 2, top + S - 1);
        }
        // The first key shows just its arrow; the number appears from the second key on.
        if (k >= 2) {
            CFont small;
            small.CreateFont(8, FW_BOLD, false, "Small fonts");
            dc.SelectObject(&small);
            dc.SetTextColor(RGB(255, 255, 255));
            dc.TextOut(r.right - 3 * S / 2, top + S - 1, std::to_string(k));
        }
    }
    dc.RestoreDC(nSaved);
}

// Walks the columns from the left, adding up widths, and returns the first whose rectangle holds
// the point. With widths 100 and 80 and a scroll of 30, column 0 covers -30 to 69 and column 1
// starts at 70, since PtInRect leaves out the right edge. On -1 pInfo is not written.
int CHeaderCtrlEx::OnToolHitTest(const CPoint& point, CHeaderToolInfo* pInfo) const {
    if (!m_pList) return -1;
    int x = -m_pList->m_nScrollX;
    for (int i = 0; i < m_pList->GetColumnCount(); ++i) {
        int nWidth = 0;
        m_pList->GetColumn(i, nullptr, &nWidth);
        const CRect rc(x, 0, x + nWidth, m_pList->m_nHeaderHeight);
        if (rc.PtInRect(point)) {
            if (pInfo) {
                pInfo->m_rect = rc;
                pInfo->m_strText = Utf8Left(m_pList->GetColumnHeading(i), 99);
            }
            return i;
        }
        x += nWidth;
    }
    return -1;
}
