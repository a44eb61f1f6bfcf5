#pragma once
// CViewWindow: a window of the program's own drawing (a view, a pane, a splitter),
// in the shape of the framework's window: a rectangle in its parent, child windows
// with ids, paint, size, mouse, key and timer events, invalidation. The window
// itself is headless: it keeps its geometry and state, and tests drive it by
// calling its event members and painting it into a recording context. A GUI
// back-end shows a window tree by giving each window a peer (IViewWindowPeer),
// which paints it, moves it and feeds it the user's events.
//
// CSplitterWnd is the static splitter of rows: its children are the rows, one
// above the other with a bar between them that the user drags.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Geometry.h"

class CDC;
class CViewWindow;
class CDialog;

/// Vertical scroll codes (OnVScroll).
inline constexpr int SB_LINEUP = 0;
inline constexpr int SB_LINEDOWN = 1;
inline constexpr int SB_PAGEUP = 2;
inline constexpr int SB_PAGEDOWN = 3;
inline constexpr int SB_THUMBPOSITION = 4;
inline constexpr int SB_THUMBTRACK = 5;
inline constexpr int SB_TOP = 6;
inline constexpr int SB_BOTTOM = 7;
inline constexpr int SB_ENDSCROLL = 8;

/// What a GUI back-end keeps for one shown window.
class IViewWindowPeer {
public:
    virtual ~IViewWindowPeer() = default;
    /// The window (or that part of it, in its client coordinates) needs painting.
    virtual void Invalidate(const CRect* pRect) = 0;
    /// The window moved or changed size (parent client coordinates).
    virtual void SetGeometry(const CRect& rect) = 0;
    virtual void SetVisible(bool bVisible) = 0;
    /// A child window was created after the window was shown: give it a peer.
    virtual void CreateChildPeer(CViewWindow& child) = 0;
    /// Starts (or restarts) a repeating timer that calls OnTimer(nId); stops it.
    virtual void SetTimer(int nId, int nMilliseconds) = 0;
    virtual void KillTimer(int nId) = 0;
    /// The window takes the keyboard focus; it takes and gives up the mouse capture.
    virtual void SetFocus() {}
    virtual void SetCapture(bool /*bCapture*/) {}
    /// The vertical scroll bar at the window's right edge: shown when nTotal is more than the
    /// window's height, range 0..nTotal - height, page and line steps, position.
    virtual void SetScrollBar(int /*nTotal*/, int /*nPage*/, int /*nLine*/, int /*nPos*/) {}
    /// Moves the pixels of the area by dy; the window invalidates the uncovered strip itself.
    virtual void ScrollWindow(int /*dy*/, const CRect& /*area*/) {}
    /// A client point in screen coordinates; puts the mouse pointer at a screen point.
    virtual CPoint ClientToScreen(const CPoint& point) const { return point; }
    virtual void SetCursorPos(const CPoint& /*screen*/) {}
    /// Shows the open dialog's controls as the window's content, filling it (null: none).
    virtual void EmbedDialog(CDialog* /*pDlg*/) {}
};

class CViewWindow {
public:
    CViewWindow();
    virtual ~CViewWindow();
    CViewWindow(const CViewWindow&) = delete;
    CViewWindow& operator=(const CViewWindow&) = delete;

    // --- tree and geometry -----------------------------------------------------------------
    /// Makes the window a child of the parent (null: a top window) at the rectangle, in the
    /// parent's client coordinates, with an id; visible. The parent does not own it; a
    /// child leaves its parent when destroyed.
    void Create(CViewWindow* pParent, const CRect& rect, int nId);
    CViewWindow* GetParent() const { return m_pParent; }
    const std::vector<CViewWindow*>& GetChildren() const { return m_children; }
    int GetDlgCtrlID() const { return m_nId; }
    /// The first child with that id, or null.
    CViewWindow* GetDlgItem(int nId) const;
    /// Moves the window (parent client coordinates); OnSize follows when the size changed.
    void MoveWindow(const CRect& rect);
    /// The rectangle in the parent's client coordinates.
    CRect GetWindowRect() const { return m_rect; }
    /// (0, 0, width, height).
    CRect GetClientRect() const { return CRect(0, 0, m_rect.Width(), m_rect.Height()); }
    void ShowWindow(bool bShow);
    bool IsWindowVisible() const { return m_bVisible; }

    // --- painting -------------------------------------------------------------------------------
    void Invalidate();
    void InvalidateRect(const CRect& rect);
    /// How often the window was invalidated since it was made (for headless checks).
    int GetInvalidateCount() const { return m_nInvalidations; }
    /// The parts invalidated since the last ValidateAll (a whole-window invalidation adds
    /// the client rectangle); the back-end and tests read them.
    const std::vector<CRect>& GetInvalidRects() const { return m_invalid; }
    void ValidateAll() { m_invalid.clear(); }

    // --- timers, focus, capture ----------------------------------------------------------------
    void SetTimer(int nId, int nMilliseconds);
    void KillTimer(int nId);
    /// The running timers: id to period (for headless checks).
    const std::map<int, int>& GetTimers() const { return m_timers; }
    void SetFocus();
    void SetCapture();
    void ReleaseCapture();
    bool HasCapture() const { return m_bCapture; }

    // --- vertical scrolling (a view that scrolls keeps its position here) --------------------------
    /// Total height, page and line steps; the scroll bar follows.
    void SetScrollSizes(int nTotal, int nPage, int nLine);
    int GetScrollTotal() const { return m_nScrollTotal; }
    int GetScrollPos() const { return m_nScrollPos; }
    void SetScrollPos(int nPos);
    /// Width the scroll bar takes at the right edge while the total is more than the height.
    static constexpr int kScrollBarWidth = 16;
    bool HasScrollBar() const { return m_nScrollTotal > m_rect.Height(); }
    /// Moves the pixels of the area by dy (headless: nothing to move).
    void ScrollWindow(int dy, const CRect& area);
    /// A client point in screen coordinates (headless: the offsets of the window and its parents).
    CPoint ClientToScreen(const CPoint& point) const;
    /// Puts the mouse pointer at a screen point (headless: only remembered).
    void SetCursorPos(const CPoint& screen);
    CPoint GetLastCursorPos() const { return m_lastCursor; }

    // --- events (the back-end and tests call them) -------------------------------------------
    /// Paints the client area; the context is clipped to the part that needs painting.
    virtual void OnPaint(CDC& /*dc*/) {}
    virtual void OnSize(int /*cx*/, int /*cy*/) {}
    virtual void OnLButtonDown(unsigned /*nFlags*/, CPoint /*point*/) {}
    virtual void OnLButtonUp(unsigned /*nFlags*/, CPoint /*point*/) {}
    virtual void OnLButtonDblClk(unsigned /*nFlags*/, CPoint /*point*/) {}
    virtual void OnRButtonDown(unsigned /*nFlags*/, CPoint /*point*/) {}
    virtual void OnRButtonUp(unsigned /*nFlags*/, CPoint /*point*/) {}
    virtual void OnMouseMove(unsigned /*nFlags*/, CPoint /*point*/) {}
    /// Wheel steps of 120 per notch, positive away from the user.
    virtual void OnMouseWheel(unsigned /*nFlags*/, int /*nDelta*/, CPoint /*point*/) {}
    virtual void OnKeyDown(unsigned /*nChar*/, unsigned /*nRepCnt*/, unsigned /*nFlags*/) {}
    /// A typed character (after OnKeyDown of its key).
    virtual void OnChar(unsigned /*nChar*/, unsigned /*nRepCnt*/, unsigned /*nFlags*/) {}
    virtual void OnTimer(int /*nId*/) {}
    /// A scroll bar action: an SB_* code, with the thumb's position for SB_THUMBTRACK.
    virtual void OnVScroll(int /*nCode*/, int /*nPos*/) {}
    /// A popup window (IMainWindowHost::ShowPopupWindow) became active or lost the activation.
    virtual void OnActivate(bool /*bActive*/) {}
    /// The tooltip at the client point (the back-end asks when the pointer rests); empty for none.
    virtual std::string GetToolTipText(CPoint /*point*/) const { return {}; }

    // --- the back-end's side ----------------------------------------------------------------------
    void AttachPeer(std::unique_ptr<IViewWindowPeer> pPeer);
    IViewWindowPeer* GetPeer() const { return m_pPeer.get(); }
    /// The peer was resized by the user or its layout: the size without telling the peer
    /// again, then OnSize when it changed.
    void SetSizeFromPeer(int cx, int cy);
    /// The window shows the open dialog's controls as its content (null: none again); the
    /// dialog must outlive the embedding.
    void EmbedDialog(CDialog* pDlg);
    CDialog* GetEmbeddedDialog() const { return m_pEmbedded; }

private:
    CDialog* m_pEmbedded = nullptr;
    CViewWindow* m_pParent = nullptr;
    std::vector<CViewWindow*> m_children;
    int m_nId = 0;
    CRect m_rect;
    bool m_bVisible = true;
    bool m_bCapture = false;
    int m_nInvalidations = 0;
    std::vector<CRect> m_invalid;
    std::map<int, int> m_timers;
    std::unique_ptr<IViewWindowPeer> m_pPeer;
    int m_nScrollTotal = 0;
    int m_nScrollPage = 0;
    int m_nScrollLine = 1;
    int m_nScrollPos = 0;
    CPoint m_lastCursor;
};

/// A static splitter of rows: each child (in creation order) is one row, laid out top to
/// bottom across the splitter's width with a bar of kBarHeight pixels between rows. Row
/// heights are ideal heights with a minimum; the last row takes what is left.
class CSplitterWnd : public CViewWindow {
public:
    static constexpr int kBarHeight = 6;

    /// Sets a row's ideal and minimum height (call RecalcLayout to apply).
    void SetRowInfo(int nRow, int cyIdeal, int cyMin);
    /// The row's current height and its minimum; false for a row that does not exist.
    bool GetRowInfo(int nRow, int& cyCur, int& cyMin) const;
    int GetRowCount() const { return static_cast<int>(GetChildren().size()); }
    /// The row window, or null.
    CViewWindow* GetPane(int nRow) const;
    /// Places the rows by their ideal heights: each row gets at least its minimum while the
    /// height lasts, and the last row the rest.
    void RecalcLayout();

    void OnSize(int cx, int cy) override;
    void OnPaint(CDC& dc) override;
    /// A press on a bar starts dragging it; the release sets the row above to the new height.
    void OnLButtonDown(unsigned nFlags, CPoint point) override;
    void OnMouseMove(unsigned nFlags, CPoint point) override;
    void OnLButtonUp(unsigned nFlags, CPoint point) override;

private:
    struct SRowInfo {
        int cyIdeal = 0;
        int cyMin = 0;
    };
    SRowInfo& Row(int nRow);
    /// The bar below the row at the point, or -1.
    int HitBar(CPoint point) const;

    std::vector<SRowInfo> m_rows;
    int m_nDragRow = -1;
    int m_nDragOffset = 0;
};
