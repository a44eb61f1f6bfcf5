/*
 * Draws a horizontal slider in a dialog control and turns mouse and keyboard input into a value.
 * Clicks, drags, wheel steps and keys all go through MoveByUser, which sets the clamped position
 * and notifies the dialog if it changed. ValueToPixel and PixelToValue use the same usable width,
 * so a click lands on the value drawn there as long as painting and input see the same control
 * width. Colour ranges are checked against the limits in force when they are added, so SetRange
 * belongs before AddColorRange.
 */
#include "ui/CSliderCtrlEx.h"

#include <algorithm>
#include <cmath>

#include "platform/CDC.h"

namespace {
constexpr COLORREF kSliderChannelColour = RGB(255, 255, 255);
constexpr COLORREF kSliderEdgeColour = RGB(0, 0, 0);
constexpr COLORREF kSliderThumbColour = RGB(0, 120, 215);

// Linear blend per colour channel, with both end colours reached exactly: from 0 to 255 in 4 steps
// gives 0, 85, 170, 255. A single step has no distance to divide by and returns the start colour.
COLORREF SliderBlend(COLORREF from, COLORREF to, int nStep, int nSteps) {
    if (nSteps <= 1) return from;
    const auto channel = [&](int a, int b) { return a + (b - a) * nStep / (nSteps - 1); };
    return RGB(channel(GetRValue(from), GetRValue(to)), channel(GetGValue(from), GetGValue(to)),
               channel(GetBValue(from), GetBValue(to)));
}
}  // namespace

bool CSliderCtrlEx::Attach(CDialog* pDialog, int nId) {
    if (!pDialog || !pDialog->SubclassDlgItem(nId, this)) return false;
    // Set only after the takeover succeeded; until then the pointer stays null, and the other
    // methods test it before use.
    m_pControl = pDialog->GetDlgItem(nId);
    return true;
}

void CSliderCtrlEx::SetRange(int nMin, int nMax, bool bRedraw) {
    // The ends may come in either order. The position is clamped afterwards, but colour ranges
    // already added are left as they are.
    m_nMin = std::min(nMin, nMax);
    m_nMax = std::max(nMin, nMax);
    m_nPos = std::clamp(m_nPos, m_nMin, m_nMax);
    if (bRedraw && m_pControl) m_pControl->Invalidate();
}

void CSliderCtrlEx::SetPos(int nPos) {
    m_nPos = std::clamp(nPos, m_nMin, m_nMax);
    if (m_pControl) m_pControl->Invalidate();
}

bool CSliderCtrlEx::AddColorRange(int nLow, int nHigh, COLORREF crStart, COLORREF crEnd) {
    // Tests the current limits only; a later SetRange does not check the list again, so OnPaint
    // clamps each range itself.
    if (nLow < m_nMin || nHigh > m_nMax) return false;
    m_colorList.push_back({nLow, nHigh, crStart, crEnd});
    return true;
}

// Leaves half a thumb free at both ends. With width 111 and values 0 to 100 the usable width is
// 100, so value 37 lies at pixel 42. An empty range would divide by zero and gets the left end
// instead.
int CSliderCtrlEx::ValueToPixel(int nValue, int nWidth) const {
    const int nUsable = std::max(nWidth - 2 * kThumbHalf - 1, 1);
    if (m_nMax == m_nMin) return kThumbHalf;
    return kThumbHalf + static_cast<int>(std::lround(static_cast<double>(nValue - m_nMin) * nUsable / (m_nMax - m_nMin)));
}

// Reverses ValueToPixel: with width 111 and values 0 to 100, pixel 42 gives 37. Pixels in the
// margins or outside the control clamp to the nearest end.
int CSliderCtrlEx::PixelToValue(int nX, int nWidth) const {
    const int nUsable = std::max(nWidth - 2 * kThumbHalf - 1, 1);
    const double dValue = m_nMin + static_cast<double>(nX - kThumbHalf) * (m_nMax - m_nMin) / nUsable;
    return std::clamp(static_cast<int>(std::lround(dValue)), m_nMin, m_nMax);
}

void CSliderCtrlEx::OnPaint(CDC& dc, const CRect& whole) {
    CRect client = whole;
    if (!m_valueLabels.empty()) {
        // The names below the channel, each under its tick and inside the control.
        client.bottom = std::max(client.top, whole.bottom - kLabelLineHeight);
        dc.FillSolidRect(CRect(whole.left, client.bottom, whole.right, whole.bottom), kSliderChannelColour);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(kSliderEdgeColour);
        const int nCount = static_cast<int>(m_valueLabels.size());
        // Stops at the shorter of the two: surplus names are ignored, and values without a name
        // just have none.
        for (int i = 0; i < nCount && m_nMin + i <= m_nMax; ++i) {
            const int x = whole.left + ValueToPixel(m_nMin + i, whole.Width());
            const bool bFirst = i == 0, bLast = m_nMin + i == m_nMax;
            const int nLeft = whole.left + kLabelMargin, nRight = whole.right - kLabelMargin;
            // A middle name gets a box reaching one control width to each side of its tick, so
            // centring in the box centres it on the tick. The first and last names use the whole
            // line less the margins.
            const CRect rc(bFirst || bLast ? nLeft : x - whole.Width(), client.bottom,
                           bFirst || bLast ? nRight : x + whole.Width(), whole.bottom);
            dc.DrawText(m_valueLabels[static_cast<std::size_t>(i)], rc,
                        (bFirst && !bLast ? DT_LEFT : bLast && !bFirst ? DT_RIGHT : DT_CENTER) | DT_SINGLELINE |
                            DT_VCENTER | DT_NOPREFIX);
        }
    }
    const int nWidth = client.Width();
    const int nMid = client.top + client.Height() / 2;
    const CRect channel(client.left + kThumbHalf, nMid - 3, client.right - kThumbHalf, nMid + 3);
    dc.FillSolidRect(client, kSliderChannelColour);

    // The colour ranges across the whole height, with the ends extended to the edges.
    for (const clrRange& range : m_colorList) {
        // SetRange may have narrowed the limits since the range was added, and unclamped values
        // would map to pixels outside the channel.
        const int nLow = std::clamp(range.nLow, m_nMin, m_nMax);
        const int nHigh = std::clamp(range.nHigh, m_nMin, m_nMax);
        const int nFirst = client.left + ValueToPixel(nLow, nWidth);
        const int nLast = client.left + ValueToPixel(nHigh, nWidth);
        const int nCount = nLast - nFirst + 1;
        for (int i = 0; i < nCount; ++i)
            dc.FillSolidRect(CRect(nFirst + i, client.top, nFirst + i + 1, client.bottom),
                             SliderBlend(range.crStart, range.crEnd, i, nCount));
        // The first and last values sit half a thumb inside the control, so these strips fill the
        // margins that the gradient leaves.
        if (m_bExtendColours && nLow == m_nMin) dc.FillSolidRect(CRect(client.left, client.top, nFirst, client.bottom), range.crStart);
        if (m_bExtendColours && nHigh == m_nMax) dc.FillSolidRect(CRect(nLast, client.top, client.right, client.bottom), range.crEnd);
    }

    // The channel's edges, one tick per value, and the thumb.
    dc.FillSolidRect(CRect(channel.left, channel.top, channel.right, channel.top + 1), kSliderEdgeColour);
    dc.FillSolidRect(CRect(channel.left, channel.bottom - 1, channel.right, channel.bottom), kSliderEdgeColour);
    for (int v = m_nMin; v <= m_nMax; ++v) {
        const int x = client.left + ValueToPixel(v, nWidth);
        dc.FillSolidRect(CRect(x, client.bottom - 4, x + 1, client.bottom - 1), kSliderEdgeColour);
    }
    const int nThumb = client.left + ValueToPixel(m_nPos, nWidth);
    // Drawn last so that it covers colours and ticks; it is 9 pixels wide, centred on the value's
    // pixel.
    dc.FillSolidRect(CRect(nThumb - kThumbHalf + 1, client.top + 2, nThumb + kThumbHalf, client.bottom - 5),
                     kSliderThumbColour);
}

// The comparison follows the clamping in SetPos, so pushing against an end sends nothing. A direct
// SetPos call does not notify.
void CSliderCtrlEx::MoveByUser(int nPos) {
    const int nOld = m_nPos;
    SetPos(nPos);
    if (m_nPos != nOld && m_pControl) m_pControl->Notify(kNotifyPosChanged);
}

bool CSliderCtrlEx::OnMouse(const CControlMouseEvent& event) {
    const int nWidth = m_pControl ? m_pControl->GetWindowRect().Width() : 0;
    switch (event.m_kind) {
    case EMouseEvent::LButtonDown:
        m_bDragging = true;
        if (m_pControl) m_pControl->SetFocus();
        MoveByUser(PixelToValue(event.m_point.x, nWidth));
        return true;
    case EMouseEvent::MouseMove:
        // The button flag is tested as well, so a drag whose release never arrived here does not
        // go on following the mouse.
        if (!m_bDragging || !(event.m_nFlags & MK_LBUTTON)) return false;
        MoveByUser(PixelToValue(event.m_point.x, nWidth));
        return true;
    case EMouseEvent::LButtonUp:
        m_bDragging = false;
        return true;
    case EMouseEvent::MouseWheel:
        // Only the sign of the delta counts: one event moves one value, however large the delta.
        MoveByUser(m_nPos + (event.m_nWheelDelta > 0 ? 1 : -1));
        return true;
    default: return false;
    }
}

bool CSliderCtrlEx::OnKey(const CControlKeyEvent& event) {
    if (event.m_kind != EKeyEvent::KeyDown) return false;
    // A page is a fifth of the range but at least 1: 20 for 0 to 100, and 1 for 0 to 3, where the
    // division gives 0. Steps past an end are clamped by SetPos.
    const int nPage = std::max((m_nMax - m_nMin) / 5, 1);
    switch (event.m_nChar) {
    case VK_LEFT:
    case VK_DOWN: MoveByUser(m_nPos - 1); return true;
    case VK_RIGHT:
    case VK_UP: MoveByUser(m_nPos + 1); return true;
    case VK_PRIOR: MoveByUser(m_nPos - nPage); return true;
    case VK_NEXT: MoveByUser(m_nPos + nPage); return true;
    case VK_HOME: MoveByUser(m_nMin); return true;
    case VK_END: MoveByUser(m_nMax); return true;
    default: return false;
    }
}
