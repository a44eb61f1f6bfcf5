#pragma once
// CPrintManag: the base of the print managers. While the print preview draws its pages, the
// printing code registers here the lines a user may drag (to resize a part of a printed
// grid) and the rectangles a user may double-click (to edit what lies in them); the preview
// converts them to screen units and hit-tests them under the mouse. The lists live until the
// next pass.

#include <vector>

#include "platform/CObject.h"
#include "platform/Geometry.h"

/// A draggable line of a printed page: its kind (see the report README), page and ends.
struct SPrintLine {
    int m_nKind = 0;
    int m_nPage = 0;
    CPoint m_p1, m_p2;                  ///< page units
    CPoint m_s1, m_s2;                  ///< screen units (the page units until mapped)
    const CObject* m_pOwner = nullptr;  ///< the report the line belongs to, not owned
    CRect m_rcGrid;                     ///< the grid the line resizes (page units)
    int m_nCount = 0;                   ///< a grid's row or column lines: the drag is shared by count + 1
    int m_nRefPos = -1;                 ///< where a header size is measured from; -1 the grid's edge
};

/// An editable rectangle of a printed page.
struct SPrintHitRect {
    int m_nPage = 0;
    CRect m_rcPage;
    CRect m_rcScreen;
    bool m_bLinkedCell = false;          ///< it shows a report cell (wins over plain rectangles)
    const CObject* m_pObject = nullptr;  ///< what it edits, not owned
};

class CPrintManag : public CObject {
public:
    std::vector<SPrintLine> m_lines;
    std::vector<SPrintHitRect> m_rects;

    /// Puts every setting the manager keeps back to its default; the base keeps none.
    virtual void ResetDefaults() {}

    void RemoveAllObjects() {
        m_lines.clear();
        m_rects.clear();
    }
    /// Appends the line; its screen ends start as its page ends.
    void AddLine(SPrintLine line);
    void AddRect(SPrintHitRect rect);
    /// The first line whose distance from the point (screen units), truncated, is below 5;
    /// null when none. A line of length 0 is never hit.
    const SPrintLine* FindLineAt(int x, int y) const;
    /// The first rectangle holding the point that shows a report cell, else the first holding
    /// it at all; null when none.
    const SPrintHitRect* FindRectAt(int x, int y) const;
};
