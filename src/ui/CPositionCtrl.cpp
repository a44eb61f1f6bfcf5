/*
 * Draws a 3 x 3 grid and turns a click in it into a position code. Create must run first, as it
 * sets out the cell rectangles; OnPaint and CellFromPoint both read them, so what is drawn and
 * what can be hit stay in step. A cell index runs in reading order and goes through kCodes to
 * become the code kept in m_nPosition.
 */
#include "ui/CPositionCtrl.h"

#include "platform/CDC.h"
#include "platform/Dialog.h"
#include "ui/CMLDialog.h"

void CPositionCtrl::Create(int nWidth, int nHeight, CDialog* pNotify, int nId, int nPosition,
                           std::function<void()> fnRedrawPreview) {
    m_nId = nId;
    m_pNotify = pNotify;
    m_nPosition = nPosition;
    m_fnRedrawPreview = std::move(fnRedrawPreview);
    m_rcClient = CRect(0, 0, nWidth - 1, nHeight - 1);
    // Whole-number division can leave a pixel or two at the right and bottom that belong to no
    // cell: width 60 gives cells of 19, which end at 57 in an area 59 wide.
    const int w = (nWidth - 1) / 3;
    const int h = (nHeight - 1) / 3;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m_cells[r * 3 + c] = CRect(c * w, r * h, (c + 1) * w, (r + 1) * h);
    m_nHover = -1;
}

int CPositionCtrl::CellFromPoint(const CPoint& point) const {
    for (int i = 0; i < 9; ++i)
        if (m_cells[i].PtInRect(point)) return i;
    return -1;
}

void CPositionCtrl::OnPaint(CDC& dc, const CRect& client) {
    // A layout may give the control more room than the grid: the rest shows the dialog's face.
    dc.FillSolidRect(client, kDialogBrushColour);
    dc.FillSolidRect(m_rcClient, RGB(239, 235, 222));
    const COLORREF crFrame = m_bEnabled ? RGB(173, 170, 156) : RGB(192, 192, 192);
    dc.FillSolidRect(CRect(m_rcClient.left, m_rcClient.top, m_rcClient.right, m_rcClient.top + 1), crFrame);
    dc.FillSolidRect(CRect(m_rcClient.left, m_rcClient.bottom - 1, m_rcClient.right, m_rcClient.bottom), crFrame);
    dc.FillSolidRect(CRect(m_rcClient.left, m_rcClient.top, m_rcClient.left + 1, m_rcClient.bottom), crFrame);
    dc.FillSolidRect(CRect(m_rcClient.right - 1, m_rcClient.top, m_rcClient.right, m_rcClient.bottom), crFrame);
    for (int i = 0; i < 9; ++i) {
        CRect cell = m_cells[i];
        cell.DeflateRect(3, 3);
        COLORREF crFill = RGB(239, 235, 222);
        if (kCodes[i] == m_nPosition)
            crFill = RGB(20, 20, 20);
        else if (i == m_nHover)
            crFill = RGB(150, 150, 150);
        dc.FillSolidRect(cell, RGB(192, 192, 192));
        CRect inner = cell;
        inner.DeflateRect(1, 1);
        dc.FillSolidRect(inner, crFill);
    }
    m_nLastHover = m_nHover;
    // A paint uses the hover up, so the grey goes at the next paint unless a mouse move has set it
    // again.
    m_nHover = -1;
}

bool CPositionCtrl::OnMouse(const CControlMouseEvent& event) {
    if (event.m_kind == EMouseEvent::LButtonDown) {
        if (const int i = CellFromPoint(event.m_point); i >= 0) m_nPosition = kCodes[i];
        if (m_pControl) m_pControl->Invalidate();
        // A click outside every cell keeps the position and still refreshes the dialog.
        if (m_pNotify) {
            // UpdateData runs before the callback, so a preview that reads the dialog's members
            // finds them up to date.
            m_pNotify->UpdateData(true);
            if (m_fnRedrawPreview) m_fnRedrawPreview();
        }
        return true;
    }
    if (event.m_kind == EMouseEvent::MouseMove) {
        m_nHover = CellFromPoint(event.m_point);
        if (m_nHover >= 0 && m_pControl) m_pControl->Invalidate();
        return false;
    }
    return false;
}
