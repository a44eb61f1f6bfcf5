#pragma once
// CQtViewWidget: the Qt peer of a CViewWindow. It paints the window through a CQtDC,
// follows its geometry and feeds it the user's mouse, wheel, key and timer events.
// Private to the Qt back-end (Qt types). ShowViewWindowTree gives a window and all its
// children peers; children created later get theirs through the parent's peer.

#include <QWidget>

#include <map>

#include "platform/ViewWindow.h"

class QScrollBar;
class QTimer;

class CQtViewWidget : public QWidget {
public:
    CQtViewWidget(CViewWindow& window, QWidget* pParent);
    ~CQtViewWidget() override;
    CViewWindow* GetWindow() const { return m_pWindow; }
    /// The window is being destroyed: nothing reaches it any more.
    void Detach() { m_pWindow = nullptr; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;
    /// Tooltips: the window's text at the point.
    bool event(QEvent* pEvent) override;

private:
    friend class CQtViewWindowPeer;
    CViewWindow* m_pWindow;
    std::map<int, QTimer*> m_timers;
    QScrollBar* m_pScrollBar = nullptr;  ///< made when the window first asks for one
    int m_nScrollSyncing = 0;
};

namespace pux_qt {
/// Gives the window and its children Qt peers under the parent widget (the window's
/// widget is answered). Each widget belongs to its window's peer and goes with the window;
/// the window must go before the parent widget does.
CQtViewWidget* ShowViewWindowTree(CViewWindow& window, QWidget* pParent);
}  // namespace pux_qt
