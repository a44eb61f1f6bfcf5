#pragma once
// The planner's light-weight components: they draw themselves into the owner window's
// context and take its mouse events, laid out by split and margin layouts. The owner builds
// the tree, sets the sizes and flags, and gives the root its rectangle on every resize.

#include <memory>
#include <optional>
#include <vector>

#include "platform/Geometry.h"

class CDC;
class CPozadie;
class CZSkin;

/// What a component needs of the window that owns it.
class IZOwner {
public:
    virtual ~IZOwner() = default;
    virtual const CZSkin* GetSkin() const = 0;
    virtual void CaptureMouse(bool bCapture) = 0;
    /// The part of the window needs painting again.
    virtual void InvalidateArea(const CRect& rect) = 0;
    /// The pointer shows the sizing cursor (north-south for true, west-east for false).
    virtual void ShowSizingCursor(bool /*bNorthSouth*/) {}
    /// Draws a dragged splitter line (the back-end shows it at the next paint).
    virtual void ShowDragLine(const CPoint& /*from*/, const CPoint& /*to*/) {}
};

class CZComponent {
public:
    explicit CZComponent(IZOwner* pOwner);
    virtual ~CZComponent();
    CZComponent(const CZComponent&) = delete;
    CZComponent& operator=(const CZComponent&) = delete;

    virtual void Paint(CDC& /*dc*/) {}
    virtual void SetVisible(bool bVisible) { m_bVisible = bVisible; }
    virtual void CalcPreferredSize() {}
    virtual void CalcMinSize();
    virtual void SetRect(const CRect& rect) { m_rect = rect; }
    CRect GetRect() const { return m_rect; }
    /// Nothing while hidden; else the background over the rectangle, then Paint.
    void Draw(CDC& dc);
    virtual void OnLButtonDown(unsigned /*nFlags*/, int /*x*/, int /*y*/) {}
    virtual void OnMouseMove(unsigned /*nFlags*/, int /*x*/, int /*y*/) {}
    virtual void OnLButtonUp(unsigned /*nFlags*/, int /*x*/, int /*y*/) {}
    virtual void OnRButtonUp(unsigned /*nFlags*/, int /*x*/, int /*y*/) {}
    virtual void OnCommand(int /*nId*/) {}

    void SetPreferredSize(int cx, int cy) { m_preferred = CSize(cx, cy); }
    /// Computed first when not yet known (no size or a zero area).
    CSize GetPreferredSize();
    int GetPreferredWidth() { return GetPreferredSize().cx; }
    int GetPreferredHeight() { return GetPreferredSize().cy; }
    bool IsPreferredKnown() const { return m_preferred && m_preferred->cx * m_preferred->cy != 0; }
    bool IsMinKnown() const { return !(m_minSize.cx < 0 && m_minSize.cy < 0); }
    /// Left and top edges inside, right and bottom outside.
    bool HitTest(int x, int y) const {
        return x >= m_rect.left && x < m_rect.right && y >= m_rect.top && y < m_rect.bottom;
    }
    bool IsVisible() const { return m_bVisible; }
    void SetBackground(std::unique_ptr<CPozadie> pBackground);
    CPozadie* GetBackground() const { return m_pBackground.get(); }

    IZOwner* m_pOwner;
    const CZSkin* m_pSkin;
    CSize m_minSize{-1, -1};
    CSize m_configuredMin{0, 0};

protected:
    CRect m_rect;
    std::optional<CSize> m_preferred;
    std::unique_ptr<CPozadie> m_pBackground;
    bool m_bVisible = true;
};

class CZAbstractLayout : public CZComponent {
public:
    CZAbstractLayout(IZOwner* pOwner, int nCapacity);
    ~CZAbstractLayout() override;

    virtual void DoLayout() {}
    void SetRect(const CRect& rect) override;
    void Paint(CDC& dc) override;
    void OnLButtonDown(unsigned nFlags, int x, int y) override;
    void OnMouseMove(unsigned nFlags, int x, int y) override;
    void OnLButtonUp(unsigned nFlags, int x, int y) override;
    void OnRButtonUp(unsigned nFlags, int x, int y) override;

    /// Takes the child into the next counted entry.
    void AddChild(CZComponent* pChild);
    /// Places the child in an entry without counting it (the margin layout's child).
    void PlaceChild(int nIndex, CZComponent* pChild);
    CZComponent* GetChild(int nIndex) const { return m_children[static_cast<std::size_t>(nIndex)]; }
    int GetChildCount() const { return m_nCount; }

protected:
    std::vector<CZComponent*> m_children;
    int m_nCount = 0;
};

/// Two panes, one above the other (horizontal bar) or side by side, with an optional bar
/// the user drags.
class CZLayout : public CZAbstractLayout {
public:
    explicit CZLayout(IZOwner* pOwner) : CZAbstractLayout(pOwner, 2) {}
    ~CZLayout() override;

    void LoadSplitter();
    void CalcMinSize() override;
    void CalcPreferredSize() override;
    void DoLayout() override;
    void Paint(CDC& dc) override;
    void DrawSplitter(CDC& dc);
    CRect GetSplitterHitRect() const;
    void OnLButtonDown(unsigned nFlags, int x, int y) override;
    void OnMouseMove(unsigned nFlags, int x, int y) override;
    void OnLButtonUp(unsigned nFlags, int x, int y) override;

    bool m_bHorizontalBar = true;
    int m_nRequest1 = 0;
    int m_nRequest2 = 0;
    int m_nSplitX = 0;
    int m_nSplitY = 0;
    bool m_bNoBar = true;
    CRect m_bar;
    std::unique_ptr<CPozadie> m_pBarBackground;
    int m_nBarWidth = 5;
    bool m_bUseRatio = false;
    double m_dRatio = 0.0;
    bool m_bDragging = false;

private:
    void ShowLine();
};

/// One child inside margins (pixels, or per cent of the size).
class CZMarginLayout : public CZAbstractLayout {
public:
    explicit CZMarginLayout(IZOwner* pOwner) : CZAbstractLayout(pOwner, 1) {}
    void DoLayout() override;
    void CalcPreferredSize() override;
    void CalcMinSize() override;
    void Paint(CDC& dc) override;

    int m_nLeft = 0, m_nRight = 0, m_nTop = 0, m_nBottom = 0;
    bool m_bPercent = false;
};
