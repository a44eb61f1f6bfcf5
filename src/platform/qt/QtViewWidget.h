#pragma once
// CQtViewWidget: the widget of a CViewWnd (see QtViewWindow.h). Private to the Qt
// back-end (Qt types).

#include <QWidget>

#include <map>

#include "platform/CViewWnd.h"

class QScrollBar;
class QTimer;

namespace pux_qt {

class CQtViewWidget : public QWidget, public IViewWindowHost {
public:
    CQtViewWidget(CViewWnd& view, QWidget* pParent);
    ~CQtViewWidget() override;

    CViewWnd& GetView() const { return m_view; }

    // --- IViewWindowHost --------------------------------------------------------------
    CSize GetClientSize() const override;
    void Invalidate(const CRect& rect) override;
    void UpdateWindow() override;
    void ScrollWindow(int dy, const CRect& area) override;
    void SetScrollBar(int nTotal, int nPage, int nLine, int nPos) override;
    CPoint ClientToScreen(const CPoint& point) const override;
    void SetCursorPos(const CPoint& screen) override;
    void SetTimer(int nId, int nMilliseconds) override;
    void KillTimer(int nId) override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void keyReleaseEvent(QKeyEvent* pEvent) override;

private:
    CViewWnd& m_view;
    QScrollBar* m_pScrollBar;
    int m_nSyncing = 0;
    std::map<int, QTimer*> m_timers;
};

/// A widget for the view inside the parent (the caller owns it through Qt's parenting).
CQtViewWidget* CreateViewWidget(CViewWnd& view, QWidget* pParent);

}  // namespace pux_qt
