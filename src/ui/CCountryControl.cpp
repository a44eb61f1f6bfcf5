#include "ui/CCountryControl.h"

#include "platform/CDC.h"
#include "ui/CBmpObject.h"
#include "ui/CPopupMenu.h"

void CCountryControl::Draw(CDC& dc) {
    dc.TextOut(400, 40, "Select country");
    m_rcHot = CRect(40, 100, 200, 150);
    if (m_bHot) dc.FillSolidRect(m_rcHot, RGB(100, 100, 100));
    dc.TextOut(m_rcHot.left, m_rcHot.top, "Select continent");
    m_rcMap = CRect(50, 200, 1500, 600);
    // Read on every draw; a missing or unreadable map leaves the captions alone.
    const std::string path = m_strProgramFolder + kMapFile;
    m_bMapRead = LoadPlaceableMetafile(path).has_value();
    if (m_bMapRead) DrawPictureFile(dc, m_rcMap, path, false, false);
}

bool CCountryControl::OnMouseMove(const CPoint& point) {
    m_bHot = m_rcHot.PtInRect(point);
    return m_bHot;
}

int CCountryControl::OnClick(const CPoint& point, const std::function<CPoint(CPoint)>& fnToScreen) {
    if (!m_rcHot.PtInRect(point)) return 0;
    CPopupMenu menu;
    menu.AddItemWithId(1, "Europe");
    menu.AddItemWithId(2, "North america");
    const CPoint at = fnToScreen ? fnToScreen(m_rcHot.TopLeft()) : m_rcHot.TopLeft();
    const CPopupMenuItem* pChosen = menu.Track(nullptr, at.x, at.y);
    // The choice is only reported: the control keeps nothing of it.
    return pChosen ? pChosen->m_nValue : 0;
}
