#pragma once
// CPositionCtrl: picks one of nine positions (corners, edge middles, centre) of a rectangle
// for a text or picture on a printout. A 3 x 3 grid of cells drawn in an owner-drawn control:
// the chosen cell dark, the cell under the mouse grey. A click picks the cell and lets the
// owning dialog take over its controls' data and redraw its preview.

#include <functional>

#include "platform/Colour.h"
#include "platform/DialogControl.h"

class CDialog;

class CPositionCtrl : public IOwnerDrawControl {
public:
    /// The position codes of the cells in reading order: 0 the centre, 1..4 the corners
    /// top-left, top-right, bottom-left, bottom-right, 5 bottom-middle, 6 top-middle,
    /// 7 middle-left, 8 middle-right.
    static constexpr int kCodes[9] = {1, 6, 2, 7, 0, 8, 3, 5, 4};

    /// Lays the grid out over a control of that size and takes the position; pNotify (may be
    /// null) takes over its data after each click, then fnRedrawPreview runs.
    void Create(int nWidth, int nHeight, CDialog* pNotify, int nId, int nPosition,
                std::function<void()> fnRedrawPreview = {});

    void OnPaint(CDC& dc, const CRect& client) override;
    bool OnMouse(const CControlMouseEvent& event) override;
    /// The size it was created with: the picker keeps it however large its dialog grows.
    CSize GetPreferredSize() const override { return CSize(m_rcClient.Width() + 1, m_rcClient.Height() + 1); }

    /// The cell index under the point, -1 outside every cell.
    int CellFromPoint(const CPoint& point) const;

    int m_nId = 0;
    CDialog* m_pNotify = nullptr;
    int m_nHover = -1;
    int m_nLastHover = -1;
    CRect m_cells[9];
    CRect m_rcClient;
    int m_nPosition = 0;
    bool m_bEnabled = true;
    CDialogControl* m_pControl = nullptr;  ///< repainted after a change, when set

private:
    std::function<void()> m_fnRedrawPreview;
};
