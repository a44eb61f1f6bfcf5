// The Qt window of a view: painting through CQtDC, input, the scroll bar.

#include "platform/qt/QtViewWidget.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <map>

#include "platform/qt/CQtDC.h"
#include "platform/qt/QtInput.h"
#include "platform/qt/QtViewWindow.h"

namespace pux_qt {

namespace {

// Hosts a CViewWnd in a Qt widget: paint, size, mouse, wheel, key and timer events go to the
// view's On... methods, and the host methods let the view redraw, scroll and set up its scroll
// bar. The widget attaches itself to the view when built and detaches when destroyed, so the view
// has to outlive it. m_nSyncing keeps scroll bar changes made by the program from returning as
// user scrolling. The free functions at the end keep at most one top-level widget per view in a
// map and find it there by the view's address.
constexpr int kViewScrollBarWidth = 16;

unsigned ViewMouseFlags(const QMouseEvent& event) {
    return ModifierFlags(event.modifiers()) | ButtonFlags(event.buttons());
}

// The cast drops the fraction: 10.8 becomes 10.
CPoint ViewPointOf(const QPointF& p) { return CPoint(static_cast<int>(p.x()), static_cast<int>(p.y())); }

/// The top-level windows opened for views.
std::map<CViewWnd*, CQtViewWidget*>& ViewWindows() {
    // Holds the windows made by OpenViewWindow only; widgets from CreateViewWidget belong to their
    // parent and are not listed.
    static std::map<CViewWnd*, CQtViewWidget*> windows;
    return windows;
}

}  // namespace

CQtViewWidget::CQtViewWidget(CViewWnd& view, QWidget* pParent)
    : QWidget(pParent), m_view(view), m_pScrollBar(new QScrollBar(Qt::Vertical, this)) {
    // Qt no longer clears the background before a paint, so OnDraw has to cover the whole clip
    // area or old pixels remain.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without this, moves would arrive only while a button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_pScrollBar->hide();
    // Arrow clicks, page clicks and drags all arrive here as a new value, so the view gets each as
    // SB_THUMBTRACK with the absolute position.
    QObject::connect(m_pScrollBar, &QScrollBar::valueChanged, [this](int nValue) {
        if (m_nSyncing == 0) m_view.OnVScroll(SB_THUMBTRACK, nValue);
    });
    m_view.AttachHost(this);
}

CQtViewWidget::~CQtViewWidget() {
    // Another widget may have become the view's host in the meantime; that one must stay attached.
    if (m_view.GetHost() == this) m_view.AttachHost(nullptr);
}

// The bar takes its width from the view only while it is visible: a widget 300 wide leaves 284
// with the bar and 300 without.
CSize CQtViewWidget::GetClientSize() const {
    const int nBar = m_pScrollBar->isVisible() ? kViewScrollBarWidth : 0;
    return CSize(std::max(0, width() - nBar), height());
}

void CQtViewWidget::Invalidate(const CRect& rect) {
    update(QRect(rect.left, rect.top, rect.Width(), rect.Height()));
}

// Paints at once, whereas the update() in Invalidate only queues a paint.
void CQtViewWidget::UpdateWindow() { repaint(); }

void CQtViewWidget::ScrollWindow(int dy, const CRect& area) {
    // The form of scroll() that takes a rectangle leaves child widgets where they are, so the
    // scroll bar does not move along.
    scroll(0, dy, QRect(area.left, area.top, area.Width(), area.Height()));
}

void CQtViewWidget::SetScrollBar(int nTotal, int nPage, int nLine, int nPos) {
    // A counter rather than a flag, so that a nested call, for instance out of OnSize below, does
    // not lift the guard too early.
    ++m_nSyncing;
    const CSize client(width(), height());
    const bool bShow = nTotal > client.cy;
    // The largest value puts the last row at the bottom edge: a total of 500 in a height of 300
    // gives 0 to 200, and setValue clamps nPos to that.
    m_pScrollBar->setRange(0, std::max(0, nTotal - client.cy));
    m_pScrollBar->setPageStep(std::max(1, nPage));
    m_pScrollBar->setSingleStep(std::max(1, nLine));
    m_pScrollBar->setValue(nPos);
    m_pScrollBar->setGeometry(width() - kViewScrollBarWidth, 0, kViewScrollBarWidth, height());
    if (bShow != m_pScrollBar->isVisible()) {
        m_pScrollBar->setVisible(bShow);
        // Showing or hiding the bar changes the client width without a resize event, so the view
        // is told here.
        m_view.OnSize(GetClientSize().cx, GetClientSize().cy);
    }
    --m_nSyncing;
}

CPoint CQtViewWidget::ClientToScreen(const CPoint& point) const {
    const QPoint p = mapToGlobal(QPoint(point.x, point.y));
    return CPoint(p.x(), p.y());
}

void CQtViewWidget::SetCursorPos(const CPoint& screen) { QCursor::setPos(screen.x, screen.y); }

void CQtViewWidget::SetTimer(int nId, int nMilliseconds) {
    // A new id gets a null entry, filled below; a known id reuses its timer, and start() restarts
    // it with the new interval.
    QTimer*& pTimer = m_timers[nId];
    if (!pTimer) {
        pTimer = new QTimer(this);
        QObject::connect(pTimer, &QTimer::timeout, [this, nId] { m_view.OnTimer(nId); });
    }
    // An interval of 0 would fire on every pass of the event loop.
    pTimer->start(std::max(1, nMilliseconds));
}

void CQtViewWidget::KillTimer(int nId) {
    const auto it = m_timers.find(nId);
    // The timer is only stopped and stays in the map for the next SetTimer; the widget deletes it
    // as its parent.
    if (it != m_timers.end()) it->second->stop();
}

void CQtViewWidget::paintEvent(QPaintEvent* pEvent) {
    QPainter painter(this);
    const CSize client = GetClientSize();
    CQtDC dc(painter, client);
    const QRect r = pEvent->rect();
    // QRect's right() and bottom() name the last pixel inside, while CRect ends one past it: 0 to
    // 99 becomes 0 to 100.
    dc.IntersectClipRect(CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1));
    m_view.OnDraw(dc);
}

void CQtViewWidget::resizeEvent(QResizeEvent*) {
    m_pScrollBar->setGeometry(width() - kViewScrollBarWidth, 0, kViewScrollBarWidth, height());
    const CSize client = GetClientSize();
    m_view.OnSize(client.cx, client.cy);
}

void CQtViewWidget::mousePressEvent(QMouseEvent* pEvent) {
    const CPoint p = ViewPointOf(pEvent->position());
    if (pEvent->button() == Qt::LeftButton) m_view.OnLButtonDown(ViewMouseFlags(*pEvent), p);
    else if (pEvent->button() == Qt::RightButton) m_view.OnRButtonDown(ViewMouseFlags(*pEvent), p);
}

void CQtViewWidget::mouseReleaseEvent(QMouseEvent* pEvent) {
    if (pEvent->button() == Qt::LeftButton) m_view.OnLButtonUp(ViewMouseFlags(*pEvent), ViewPointOf(pEvent->position()));
}

// Qt sends this in place of the second press, so the view sees down, up, double click, up.
void CQtViewWidget::mouseDoubleClickEvent(QMouseEvent* pEvent) {
    if (pEvent->button() == Qt::LeftButton)
        m_view.OnLButtonDblClk(ViewMouseFlags(*pEvent), ViewPointOf(pEvent->position()));
}

void CQtViewWidget::mouseMoveEvent(QMouseEvent* pEvent) {
    m_view.OnMouseMove(ViewMouseFlags(*pEvent), ViewPointOf(pEvent->position()));
}

void CQtViewWidget::wheelEvent(QWheelEvent* pEvent) {
    // Passes the vertical turn only, in Qt's eighths of a degree: 120 for one notch of a usual
    // wheel.
    m_view.OnMouseWheel(ModifierFlags(pEvent->modifiers()), pEvent->angleDelta().y(), ViewPointOf(pEvent->position()));
}

// The base class is not called, so the event stays accepted and does not travel on to the parent
// widget.
void CQtViewWidget::keyPressEvent(QKeyEvent* pEvent) {
    m_view.OnKeyDown(VirtualKeyOf(pEvent->key()), ModifierFlags(pEvent->modifiers()));
}

void CQtViewWidget::keyReleaseEvent(QKeyEvent* pEvent) {
    m_view.OnKeyUp(VirtualKeyOf(pEvent->key()), ModifierFlags(pEvent->modifiers()));
}

CQtViewWidget* CreateViewWidget(CViewWnd& view, QWidget* pParent) { return new CQtViewWidget(view, pParent); }

}  // namespace pux_qt

bool OpenViewWindow(CViewWnd& view, const std::string& title, int cx, int cy) {
    if (!qApp) return false;
    // Drops an earlier window of this view first; its map entry would otherwise be overwritten and
    // the widget left without an owner.
    CloseViewWindow(view);
    auto* pWidget = new pux_qt::CQtViewWidget(view, nullptr);
    pWidget->setWindowTitle(QString::fromStdString(title));
    pWidget->resize(cx, cy);
    pWidget->show();
    pux_qt::ViewWindows()[&view] = pWidget;
    return true;
}

void CloseViewWindow(CViewWnd& view) {
    auto& windows = pux_qt::ViewWindows();
    const auto it = windows.find(&view);
    if (it == windows.end()) return;
    // The widget's destructor detaches it from the view.
    delete it->second;
    windows.erase(it);
}

void ProcessViewWindowEvents() {
    if (qApp) QApplication::processEvents();
}

bool ClickViewWindow(CViewWnd& view, CPoint point, bool bRight) {
    const auto it = pux_qt::ViewWindows().find(&view);
    if (it == pux_qt::ViewWindows().end()) return false;
    QWidget* pWidget = it->second;
    const QPointF local(point.x, point.y);
    const QPointF global = pWidget->mapToGlobal(local);
    const Qt::MouseButton button = bRight ? Qt::RightButton : Qt::LeftButton;
    // The last button argument is the state after the event: the button is down after the press,
    // and none is after the release. sendEvent delivers directly, so the view has handled both on
    // return.
    QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &release);
    return true;
}

bool GrabViewWindow(CViewWnd& view, const std::string& path) {
    const auto it = pux_qt::ViewWindows().find(&view);
    if (it == pux_qt::ViewWindows().end()) return false;
    // grab() renders the widget with its scroll bar into a pixmap, so other windows on top do not
    // show in the picture.
    return it->second->grab().save(QString::fromStdString(path), "PNG");
}
