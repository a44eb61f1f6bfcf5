/*
 * Fills the lists of lines and rectangles registered while pages are drawn, and searches them in
 * the order of registration for what lies under a point.
 */
#include "printing/CPrintManag.h"

#include <cmath>

void CPrintManag::AddLine(SPrintLine line) {
    line.m_s1 = line.m_p1;
    line.m_s2 = line.m_p2;
    m_lines.push_back(line);
}

void CPrintManag::AddRect(SPrintHitRect rect) {
    rect.m_rcScreen = rect.m_rcPage;
    m_rects.push_back(rect);
}

const SPrintLine* CPrintManag::FindLineAt(int x, int y) const {
    for (const SPrintLine& line : m_lines) {
        const double x1 = line.m_s1.x, y1 = line.m_s1.y, x2 = line.m_s2.x, y2 = line.m_s2.y;
        const double L = std::hypot(x2 - x1, y2 - y1);
        if (L == 0) continue;
        // (nx, ny) is the unit normal, so u is the signed distance from the line and (fx, fy) the
        // foot of the perpendicular.
        const double nx = (y2 - y1) / L, ny = (x1 - x2) / L;
        const double u = (x - x1) * nx + (y - y1) * ny;
        const double fx = x - u * nx, fy = y - u * ny;
        double d = 0;
        // A foot farther than L from one end lies beyond the other, and the distance to that other
        // end counts.
        if (std::hypot(fx - x2, fy - y2) > L)
            d = std::hypot(x - x1, y - y1);
        else if (std::hypot(fx - x1, fy - y1) > L)
            d = std::hypot(x - x2, y - y2);
        else
            d = std::fabs(u) + 0.5;
        // Beside the line the added 0.5 rounds: 4 units away gives 4.5, a hit; 5 gives 5.5, a
        // miss.
        if (static_cast<int>(d) < 5) return &line;
    }
    return nullptr;
}

const SPrintHitRect* CPrintManag::FindRectAt(int x, int y) const {
    const auto holds = [x, y](const CRect& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; };
    for (const SPrintHitRect& r : m_rects)
        if (r.m_bLinkedCell && holds(r.m_rcScreen)) return &r;
    for (const SPrintHitRect& r : m_rects)
        if (holds(r.m_rcScreen)) return &r;
    return nullptr;
}
