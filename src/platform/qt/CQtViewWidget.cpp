/*
 * Joins a CViewWindow to a Qt widget in both directions. The widget turns Qt's events into calls
 * on the window, and the peer, held by the window, turns the window's requests into calls on the
 * widget, whose timers and scroll bar it reaches as a friend. ShowViewWindowTree makes both halves
 * for a window and then for its children. The widget keeps a bare pointer to the window that
 * Detach clears, so handlers test it before use: the widget outlives the window until the event
 * loop deletes it.
 */
#include "platform/qt/CQtViewWidget.h"

#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "platform/qt/CQtDC.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtDialogWindow.h"
#include "platform/qt/QtInput.h"

/// The peer a window holds: it forwards the window's requests to its widget and owns it.
/// The widget sits under a Qt parent only to be shown there; when the window goes, the peer
/// detaches the widget (nothing reaches the window any more), takes it out of its parent and
/// deletes it once control is back in the event loop (the window may go while one of the
/// widget's own events is being handled). So a widget has one owner, never its parent and
/// the peer both; the owners of the windows destroy them before the main window goes.
class CQtViewWindowPeer final : public IViewWindowPeer {
public:
    explicit CQtViewWindowPeer(CQtViewWidget* pWidget) : m_pWidget(pWidget) {}
    ~CQtViewWindowPeer() override {
        if (m_pEmbedded) m_pEmbedded->Detach();  // the dialog may go before the widget does
        if (!m_pWidget) return;
        // Detaching comes first because hiding and reparenting can send events to the widget, and
        // its handlers would otherwise call into a window that is being destroyed.
        m_pWidget->Detach();
        m_pWidget->hide();
        m_pWidget->setParent(nullptr);
        m_pWidget->deleteLater();
    }
    void Invalidate(const CRect* pRect) override {
        if (!m_pWidget) return;
        if (pRect)
            m_pWidget->update(QRect(pRect->left, pRect->top, pRect->Width(), pRect->Height()));
        else
            m_pWidget->update();
    }
    void SetGeometry(const CRect& rect) override {
        if (m_pWidget) m_pWidget->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    }
    void SetVisible(bool bVisible) override {
        if (m_pWidget) m_pWidget->setVisible(bVisible);
    }
    void CreateChildPeer(CViewWindow& child) override {
        if (m_pWidget) pux_qt::ShowViewWindowTree(child, m_pWidget);
    }
    void SetTimer(int nId, int nMilliseconds) override {
        if (!m_pWidget) return;
        // The map gives a null pointer for a new id, and the reference lets the timer made below
        // be stored in place. A later call with the same id restarts that timer with the new
        // interval and makes no second connection, so OnTimer is not called twice per tick.
        QTimer*& pTimer = m_pWidget->m_timers[nId];
        if (!pTimer) {
            pTimer = new QTimer(m_pWidget);
            QObject::connect(pTimer, &QTimer::timeout, m_pWidget, [w = m_pWidget.data(), nId] {
                if (w->GetWindow()) w->GetWindow()->OnTimer(nId);
            });
        }
        pTimer->start(nMilliseconds);
    }
    void KillTimer(int nId) override {
        if (!m_pWidget) return;
        auto it = m_pWidget->m_timers.find(nId);
        // The timer is only stopped and stays in the map for the next SetTimer; as a child of the
        // widget it is deleted with it.
        if (it != m_pWidget->m_timers.end()) it->second->stop();
    }
    void SetFocus() override {
        if (m_pWidget) m_pWidget->setFocus();
    }
    void EmbedDialog(CDialog* pDlg) override {
        if (!m_pWidget) return;
        // The previous dialog is detached at once but deleted later, since this call may come from
        // one of its own events. The pointer is cleared by hand because the object still exists
        // until then. A null dialog just empties the place.
        if (m_pEmbedded) {
            m_pEmbedded->Detach();
            m_pEmbedded->hide();
            m_pEmbedded->deleteLater();
            m_pEmbedded = nullptr;
        }
        if (!pDlg) return;
        m_pEmbedded = new pux_qt::CQtDialogWindow(*pDlg, m_pWidget, false);
        // This turns the dialog from a window of its own into a plain child widget. Changing the
        // flags also hides it, so the show() at the end is needed.
        m_pEmbedded->setWindowFlags(Qt::Widget);
        m_pEmbedded->setSizeGripEnabled(false);
        m_pEmbedded->KeepColumnsNatural();
        // The layout is made for the first dialog and used again for later ones; it keeps the
        // dialog filling the widget when that is resized.
        if (!m_pWidget->layout()) {
            auto* pLayout = new QVBoxLayout(m_pWidget);
            pLayout->setContentsMargins(0, 0, 0, 0);
        }
        m_pWidget->layout()->addWidget(m_pEmbedded);
        m_pEmbedded->show();
    }
    void SetCapture(bool bCapture) override {
        if (!m_pWidget) return;
        if (bCapture)
            m_pWidget->grabMouse();
        else
            m_pWidget->releaseMouse();
    }

    void SetScrollBar(int nTotal, int nPage, int nLine, int nPos) override {
        if (!m_pWidget) return;
        QScrollBar*& pBar = m_pWidget->m_pScrollBar;
        if (!pBar) {
            pBar = new QScrollBar(Qt::Vertical, m_pWidget);
            QObject::connect(pBar, &QScrollBar::valueChanged, m_pWidget, [w = m_pWidget.data()](int nValue) {
                // Qt emits valueChanged for changes made by the program as well; the counter keeps
                // those from coming back to the window as scrolling by the user. Arrows, paging
                // and dragging all arrive as SB_THUMBTRACK with the new absolute position.
                if (w->m_nScrollSyncing == 0 && w->GetWindow()) w->GetWindow()->OnVScroll(SB_THUMBTRACK, nValue);
            });
        }
        // Raised before the range is set, because a smaller range can already move the value and
        // emit the signal.
        ++m_pWidget->m_nScrollSyncing;
        const int nHeight = m_pWidget->height();
        // The largest value puts the end of the content at the bottom edge: a total of 1000 in a
        // height of 300 gives 0 to 700. Content that fits gives the range 0 to 0, and the bar is
        // hidden below.
        pBar->setRange(0, std::max(0, nTotal - nHeight));
        pBar->setPageStep(std::max(1, nPage));
        pBar->setSingleStep(std::max(1, nLine));
        pBar->setValue(nPos);
        pBar->setGeometry(m_pWidget->width() - CViewWindow::kScrollBarWidth, 0, CViewWindow::kScrollBarWidth, nHeight);
        pBar->setVisible(nTotal > nHeight);
        --m_pWidget->m_nScrollSyncing;
    }
    void ScrollWindow(int dy, const CRect& area) override {
        if (m_pWidget) m_pWidget->scroll(0, dy, QRect(area.left, area.top, area.Width(), area.Height()));
    }
    CPoint ClientToScreen(const CPoint& point) const override {
        if (!m_pWidget) return point;
        const QPoint p = m_pWidget->mapToGlobal(QPoint(point.x, point.y));
        return CPoint(p.x(), p.y());
    }
    void SetCursorPos(const CPoint& screen) override { QCursor::setPos(screen.x, screen.y); }

private:
    // Both pointers turn null by themselves when Qt deletes the object, which is what the null
    // tests in this class rely on.
    QPointer<CQtViewWidget> m_pWidget;
    QPointer<pux_qt::CQtDialogWindow> m_pEmbedded;
};

CQtViewWidget::CQtViewWidget(CViewWindow& window, QWidget* pParent) : QWidget(pParent), m_pWindow(&window) {
    // Qt does not fill the background before a paint event, so the window's OnPaint has to cover
    // the whole area it is asked for; otherwise old pixels stay.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    // Without tracking, moves would arrive only while a button is held down.
    setMouseTracking(true);
    const CRect rect = window.GetWindowRect();
    setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    setVisible(window.IsWindowVisible());
}

CQtViewWidget::~CQtViewWidget() = default;

void CQtViewWidget::paintEvent(QPaintEvent* pEvent) {
    if (!m_pWindow) return;
    QPainter painter(this);
    CQtDC dc(painter, CSize(width(), height()));
    const QRect r = pEvent->rect();
    // QRect::right() and bottom() name the last pixel inside, while CRect's edges lie one past it.
    // A 10-pixel-wide area at 0 has right() 9 and needs the edge 10.
    dc.IntersectClipRect(CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1));
    m_pWindow->OnPaint(dc);
    m_pWindow->ValidateAll();
}

void CQtViewWidget::resizeEvent(QResizeEvent* pEvent) {
    // The bar is in no layout, so it is moved to the right edge by hand. Its range also depends on
    // the height, but only SetScrollBar sets that.
    if (m_pScrollBar)
        m_pScrollBar->setGeometry(width() - CViewWindow::kScrollBarWidth, 0, CViewWindow::kScrollBarWidth, height());
    if (m_pWindow) m_pWindow->SetSizeFromPeer(pEvent->size().width(), pEvent->size().height());
}

namespace {
CPoint QtViewPoint(const QPointF& p) { return CPoint(static_cast<int>(p.x()), static_cast<int>(p.y())); }
unsigned QtViewFlags(const QMouseEvent& event) {
    // buttons() holds what is still down after the event, so on a release the released button is
    // no longer among the flags.
    return pux_qt::ButtonFlags(event.buttons()) | pux_qt::ModifierFlags(event.modifiers());
}
}  // namespace

// button() names the single button that caused the event, so at most one of the two calls runs and
// one test of the window is enough.
void CQtViewWidget::mousePressEvent(QMouseEvent* pEvent) {
    if (!m_pWindow) return;
    if (pEvent->button() == Qt::LeftButton)
        m_pWindow->OnLButtonDown(QtViewFlags(*pEvent), QtViewPoint(pEvent->position()));
    if (pEvent->button() == Qt::RightButton)
        m_pWindow->OnRButtonDown(QtViewFlags(*pEvent), QtViewPoint(pEvent->position()));
}

void CQtViewWidget::mouseReleaseEvent(QMouseEvent* pEvent) {
    if (!m_pWindow) return;
    if (pEvent->button() == Qt::LeftButton)
        m_pWindow->OnLButtonUp(QtViewFlags(*pEvent), QtViewPoint(pEvent->position()));
    if (pEvent->button() == Qt::RightButton)
        m_pWindow->OnRButtonUp(QtViewFlags(*pEvent), QtViewPoint(pEvent->position()));
}

// Qt's own handler would treat the second press as another mousePressEvent; here the left button's
// arrives as OnLButtonDblClk instead. The release after it still comes as OnLButtonUp.
void CQtViewWidget::mouseDoubleClickEvent(QMouseEvent* pEvent) {
    if (m_pWindow && pEvent->button() == Qt::LeftButton)
        m_pWindow->OnLButtonDblClk(QtViewFlags(*pEvent), QtViewPoint(pEvent->position()));
}

void CQtViewWidget::mouseMoveEvent(QMouseEvent* pEvent) {
    if (m_pWindow) m_pWindow->OnMouseMove(QtViewFlags(*pEvent), QtViewPoint(pEvent->position()));
}

void CQtViewWidget::wheelEvent(QWheelEvent* pEvent) {
    // angleDelta() counts in eighths of a degree, so one notch of a usual wheel gives 120,
    // negative when turned towards the user.
    if (m_pWindow)
        m_pWindow->OnMouseWheel(pux_qt::ButtonFlags(pEvent->buttons()) | pux_qt::ModifierFlags(pEvent->modifiers()),
                                pEvent->angleDelta().y(), QtViewPoint(pEvent->position()));
}

void CQtViewWidget::keyPressEvent(QKeyEvent* pEvent) {
    const unsigned nKey = pux_qt::VirtualKeyOf(pEvent->key());
    const QString text = pEvent->text();
    // A character is one UTF-16 unit from backspace (8) upwards, except 127. So Enter (13) gives
    // both a key and a character, while text of code 1, as from Ctrl+A, gives no character.
    const bool bChar = text.size() == 1 && text[0].unicode() >= 8 && text[0].unicode() != 127;
    // Keys that mean nothing to the window go to Qt's handler, which leaves the event unaccepted
    // so the parent widget can have it.
    if (!m_pWindow || (nKey == 0 && !bChar)) {
        QWidget::keyPressEvent(pEvent);
        return;
    }
    const unsigned nFlags = pux_qt::ModifierFlags(pEvent->modifiers());
    if (nKey != 0) m_pWindow->OnKeyDown(nKey, 1, nFlags);
    // The window is tested again because OnKeyDown may have destroyed it. The widget itself is
    // still there, as its peer only deletes it later.
    if (bChar && m_pWindow) m_pWindow->OnChar(text[0].unicode(), 1, nFlags);
}

void CQtViewWidget::changeEvent(QEvent* pEvent) {
    QWidget::changeEvent(pEvent);
    // Only a widget that is a top-level window reports activation; the children of a tree get this
    // event too and stay silent.
    if (pEvent->type() == QEvent::ActivationChange && isWindow() && m_pWindow) m_pWindow->OnActivate(isActiveWindow());
}

// A window draws the same whether it has the focus and its window is active or not (its own
// colours, never the palette's active or inactive group): Qt's own handlers would repaint the
// whole window at every change, twice for every dialog (as it opens and as it closes).
void CQtViewWidget::focusInEvent(QFocusEvent*) {}

void CQtViewWidget::focusOutEvent(QFocusEvent*) {}

bool CQtViewWidget::event(QEvent* pEvent) {
    if (pEvent->type() == QEvent::WindowActivate || pEvent->type() == QEvent::WindowDeactivate) {
        // What Qt's handler does, less its repaint: the child widgets (the scroll bar) hear it.
        for (QObject* pChild : children())
            if (auto* pWidget = qobject_cast<QWidget*>(pChild); pWidget && pWidget->isVisible() && !pWidget->isWindow())
                QCoreApplication::sendEvent(pWidget, pEvent);
        return true;
    }
    if (pux_qt::AnswerToolTip(*this, *pEvent, [this](int x, int y) {
            return m_pWindow ? m_pWindow->GetToolTipText(CPoint(x, y)) : std::string();
        }))
        return true;
    return QWidget::event(pEvent);
}

CQtViewWidget* pux_qt::ShowViewWindowTree(CViewWindow& window, QWidget* pParent) {
    auto* pWidget = new CQtViewWidget(window, pParent);
    // From here the window owns the widget through its peer. The children follow, with this widget
    // as their Qt parent, before it is shown.
    window.AttachPeer(std::make_unique<CQtViewWindowPeer>(pWidget));
    for (CViewWindow* pChild : window.GetChildren()) ShowViewWindowTree(*pChild, pWidget);
    pWidget->show();
    // The window's own state has the last word: one marked as not visible ends hidden in spite of
    // the show() above.
    pWidget->setVisible(window.IsWindowVisible());
    return pWidget;
}
