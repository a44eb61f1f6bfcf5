#pragma once
// CHeaderCtrlEx: the header of a report list (CListCtrlEx). It draws owner-drawn
// items with the sort marks (each key's direction and rank) and gives tooltips.

#include <string>

#include "platform/CObject.h"
#include "platform/Geometry.h"

class CDC;
class CListCtrlEx;

/// Header item formats (the framework's values).
inline constexpr unsigned HDF_LEFT = 0x0000;
inline constexpr unsigned HDF_RIGHT = 0x0001;
inline constexpr unsigned HDF_CENTER = 0x0002;
inline constexpr unsigned HDF_JUSTIFYMASK = 0x0003;
inline constexpr unsigned HDF_OWNERDRAW = 0x8000;

/// A header tooltip: the item's rectangle and its text.
struct CHeaderToolInfo {
    CRect m_rect;
    std::string m_strText;   ///< at most 99 characters
};

/// The list's header: draws owner-drawn items with the sort marks and gives tooltips.
class CHeaderCtrlEx : public CObject {
    DECLARE_DYNAMIC(CHeaderCtrlEx)
public:
    CListCtrlEx* m_pList = nullptr;

    /// Marks the header item as owner-drawn (only those get sort marks).
    void SetItemOwnerDraw(int nItem);
    /// Draws header item nItem into its rectangle (y from the header's top).
    void DrawItem(CDC& dc, int nItem, const CRect& rect, bool bPressed);
    /// The tooltip of the item under the point (header coordinates): its index, -1 for none.
    int OnToolHitTest(const CPoint& point, CHeaderToolInfo* pInfo) const;
};
