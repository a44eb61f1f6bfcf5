#pragma once
// CViewWnd: a window that draws itself through CDC and answers the mouse, the
// wheel, keys and a vertical scroll bar: the base of the document views. It
// holds what a view asks of its window (client size, invalidation, scroll
// position and range, scrolling pixels) and hands it to a back-end window when
// one is attached (IViewWindowHost). Without one it is headless: the client size
// is set by the caller, invalidated rectangles are collected for inspection, and
// ScrollWindow only records the move, so views run and are tested without a
// display.

#include <map>
#include <vector>

#include "platform/CDC.h"
#include "platform/Dialog.h"
#include "platform/Geometry.h"

// Mouse flags (MK_*) and virtual keys (VK_*) are those of DialogControl.h.

/// Vertical scroll codes.
inline constexpr int SB_LINEUP = 0;
inline constexpr int SB_LINEDOWN = 1;
inline constexpr int SB_PAGEUP = 2;
inline constexpr int SB_PAGEDOWN = 3;
inline constexpr int SB_THUMBPOSITION = 4;
inline constexpr int SB_THUMBTRACK = 5;
inline constexpr int SB_TOP = 6;
inline constexpr int SB_BOTTOM = 7;
inline constexpr int SB_ENDSCROLL = 8;

/// Virtual keys the views read besides the dialogs' ones.
inline constexpr unsigned VK_SHIFT = 0x10;
inline constexpr unsigned VK_CONTROL = 0x11;

class CViewWnd;

/// The back-end window of a view.
class IViewWindowHost {
public:
    virtual ~IViewWindowHost() = default;
    /// The client area without the scroll bar.
    virtual CSize GetClientSize() const = 0;
    virtual void Invalidate(const CRect& rect) = 0;
    /// Paints the invalid parts now.
    virtual void UpdateWindow() = 0;
    /// Moves the pixels of the area by dy (the uncovered strip is invalidated by the view).
    virtual void ScrollWindow(int dy, const CRect& area) = 0;
    /// The scroll bar: range 0..nTotal - nPage, page and line steps, position.
    virtual void SetScrollBar(int nTotal, int nPage, int nLine, int nPos) = 0;
    virtual CPoint ClientToScreen(const CPoint& point) const = 0;
    virtual void SetCursorPos(const CPoint& screen) = 0;
    /// Starts (or restarts) a repeating timer; each tick calls the view's OnTimer.
    virtual void SetTimer(int nId, int nMilliseconds) = 0;
    virtual void KillTimer(int nId) = 0;
};

class CViewWnd : public CWnd {
    DECLARE_DYNAMIC(CViewWnd)
public:
    CViewWnd() = default;
    ~CViewWnd() override = default;

    // --- the window ----------------------------------------------------------------
    /// Attaches the back-end window (null: headless again).
    /// The running timers move to the host.
    void AttachHost(IViewWindowHost* pHost);
    IViewWindowHost* GetHost() const { return m_pHost; }
    /// The client rectangle from (0, 0).
    CRect GetClientRect() const;
    /// The headless client size (ignored while a host is attached); OnSize follows.
    void SetClientSize(int cx, int cy);
    /// Invalidates a rectangle (bErase is kept for the callers' sake: views paint every pixel).
    void InvalidateRect(const CRect& rect, bool bErase = false);
    void Invalidate(bool bErase = false);
    void UpdateWindow();
    void ScrollWindow(int dy, const CRect& area);
    CPoint ClientToScreen(const CPoint& point) const;
    void SetCursorPos(const CPoint& screen);
    /// The headless record: rectangles invalidated since the last clear, and the last cursor position.
    const std::vector<CRect>& GetInvalidRects() const { return m_invalid; }
    void ClearInvalidRects() { m_invalid.clear(); }
    CPoint GetLastCursorPos() const { return m_lastCursor; }

    // --- timers ---------------------------------------------------------------------------
    /// Starts a repeating timer of that id (OnTimer at each tick); headless, the timer is only
    /// recorded (tests call OnTimer themselves).
    void SetTimer(int nId, int nMilliseconds);
    void KillTimer(int nId);
    /// The interval of a running timer, 0 when it does not run.
    int GetTimerInterval(int nId) const;

    // --- scrolling (vertical only) ---------------------------------------------------
    /// Total height, page and line steps (MM_TEXT pixels).
    void SetScrollSizes(int nTotal, int nPage, int nLine);
    int GetScrollTotal() const { return m_nScrollTotal; }
    int GetScrollPos() const { return m_nScrollPos; }
    /// Sets the position (the bar follows).
    void SetScrollPos(int nPos);

    // --- what the back-end calls ------------------------------------------------------
    /// Paints the clip rectangle of the context (client coordinates).
    virtual void OnDraw(CDC& dc) = 0;
    virtual void OnSize(int /*cx*/, int /*cy*/) {}
    virtual void OnMouseMove(unsigned /*nFlags*/, CPoint /*point*/) {}
    virtual void OnLButtonDown(unsigned /*nFlags*/, CPoint /*point*/) {}
    virtual void OnLButtonUp(unsigned /*nFlags*/, CPoint /*point*/) {}
    virtual void OnLButtonDblClk(unsigned /*nFlags*/, CPoint /*point*/) {}
    virtual void OnRButtonDown(unsigned /*nFlags*/, CPoint /*point*/) {}
    /// Wheel delta in 120ths of a notch, positive away from the user.
    virtual void OnMouseWheel(unsigned /*nFlags*/, int /*nDelta*/, CPoint /*point*/) {}
    virtual void OnKeyDown(unsigned /*nKey*/, unsigned /*nFlags*/) {}
    virtual void OnKeyUp(unsigned /*nKey*/, unsigned /*nFlags*/) {}
    virtual void OnTimer(int /*nId*/) {}
    /// A scroll bar action (SB_* code, the thumb position for SB_THUMBTRACK).
    virtual void OnVScroll(int /*nCode*/, int /*nPos*/) {}

private:
    void SyncScrollBar();

    IViewWindowHost* m_pHost = nullptr;
    CSize m_headlessSize{400, 300};
    std::vector<CRect> m_invalid;
    std::map<int, int> m_timers;  ///< id -> interval of the running timers
    CPoint m_lastCursor;
    int m_nScrollTotal = 1;
    int m_nScrollPage = 0;
    int m_nScrollLine = 1;
    int m_nScrollPos = 0;
};
