/*
 * Joins a dialog control that paints itself to a Qt widget. Painting first sets up the scroll bars
 * from the control's scroll info, then lets the dialog window paint the control into the space
 * left, and repeats once if the control then wants other bars. Mouse, wheel and key events are
 * translated into the dialog model's events and delivered inside CQtDialogWindow::Act, as are
 * scroll bar moves. The control is known here only by its id and is looked up anew for each use,
 * so a lookup that finds nothing must be handled everywhere.
 */
#include "platform/qt/COwnerDrawWidget.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QPen>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

#include "platform/qt/QtConvert.h"
#include "platform/qt/QtDialogWindow.h"
#include "platform/qt/QtInput.h"

namespace pux_qt {

COwnerDrawWidget::COwnerDrawWidget(CQtDialogWindow& window, CDialogControl& control, bool bClickable, QSize fallback)
    : m_window(window),
      m_nId(control.GetDlgCtrlID()),
      m_initial(control.GetWindowRect().Size()),
      m_bClickable(bClickable),
      m_fallback(fallback) {
    setFocusPolicy(control.GetKind() == EControlKind::Static ? Qt::NoFocus : Qt::StrongFocus);
    setMouseTracking(true);
    // Qt does not clear the background of an opaque widget before paintEvent, so painting has to
    // cover each pixel itself, the corner between the scroll bars included.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (control.GetKind() == EControlKind::Link) setCursor(Qt::PointingHandCursor);
}

// The control's present wish wins over the size it had when the widget was built, and the fallback
// serves only when neither has both a positive width and height.
QSize COwnerDrawWidget::sizeHint() const {
    if (const QSize preferred = Preferred(); preferred.isValid()) return preferred;
    if (m_initial.cx > 0 && m_initial.cy > 0) return QSize(m_initial.cx, m_initial.cy);
    return m_fallback;
}

QSize COwnerDrawWidget::minimumSizeHint() const {
    if (const QSize preferred = Preferred(); preferred.isValid()) return preferred;
    // A clickable control may not shrink below its hint, while others can become small: a hint of
    // 200 x 100 gives a minimum of 60 x 40, and one of 200 x 18 gives 60 x 18.
    return m_bClickable ? sizeHint() : QSize(60, std::min(40, sizeHint().height()));
}

QSize COwnerDrawWidget::Preferred() const {
    const CDialogControl* pControl = m_window.GetDialog().GetDlgItem(m_nId);
    IOwnerDrawControl* pOwner = pControl ? pControl->GetOwnerDraw() : nullptr;
    const CSize size = pOwner ? pOwner->GetPreferredSize() : CSize();
    // Both sides must be positive; otherwise the default QSize is returned, which is invalid, and
    // that is what the two size hints test for.
    return size.cx > 0 && size.cy > 0 ? QSize(size.cx, size.cy) : QSize();
}

IOwnerDrawControl* COwnerDrawWidget::Owner() const {
    const CDialogControl* pControl = m_window.GetDialog().GetDlgItem(m_nId);
    return pControl ? pControl->GetOwnerDraw() : nullptr;
}

bool COwnerDrawWidget::WantsScrollBar(bool bHorizontal) const {
    IOwnerDrawControl* pOwner = Owner();
    CScrollInfo info;
    // The range includes both ends, hence the + 1: 0 to 99 is 100 units, so a page of 20 asks for
    // a bar and a page of 100 does not.
    return pOwner && (bHorizontal ? pOwner->GetHScrollInfo(info) : pOwner->GetVScrollInfo(info)) &&
           info.m_nMax - info.m_nMin + 1 > info.m_nPage;
}

int COwnerDrawWidget::SyncScrollBar() {
    IOwnerDrawControl* pOwner = Owner();
    CScrollInfo info;
    // WantsScrollBar is false when there is no owner, so testing it first keeps pOwner from being
    // used while null.
    if (!WantsScrollBar(false) || !pOwner->GetVScrollInfo(info)) {
        if (m_pScrollBar) m_pScrollBar->hide();
        return 0;
    }
    if (!m_pScrollBar) {
        m_pScrollBar = new QScrollBar(Qt::Vertical, this);
        m_pScrollBar->setObjectName(QStringLiteral("scroll%1").arg(m_nId));
        m_pScrollBar->setFocusPolicy(Qt::NoFocus);
        connect(m_pScrollBar, &QScrollBar::valueChanged, this, [this](int nPos) {
            // Setting the range or value from code also emits valueChanged. The counter, shared by
            // both bars, keeps those changes from going back to the control as if the user had
            // scrolled.
            if (m_nSyncingScroll) return;
            m_window.Act(m_nId, [&]() {
                if (IOwnerDrawControl* p = Owner()) p->OnVScroll(nPos);
            });
            update();
        });
    }
    ++m_nSyncingScroll;
    // The highest position is the one that shows the last page: range 0 to 99 with a page of 20
    // ends at 80, where units 80 to 99 are visible. The outer max keeps the range from turning
    // round when the page is larger than the range.
    m_pScrollBar->setRange(info.m_nMin, std::max(info.m_nMin, info.m_nMax - info.m_nPage + 1));
    m_pScrollBar->setPageStep(std::max(1, info.m_nPage));
    m_pScrollBar->setValue(info.m_nPos);
    --m_nSyncingScroll;
    const int nWidth = m_pScrollBar->sizeHint().width();
    const int nBelow = m_pHScrollBar && m_pHScrollBar->isVisible() ? m_pHScrollBar->height() : 0;
    m_pScrollBar->setGeometry(width() - nWidth, 0, nWidth, height() - nBelow);
    m_pScrollBar->show();
    return nWidth;
}

int COwnerDrawWidget::SyncHScrollBar() {
    IOwnerDrawControl* pOwner = Owner();
    CScrollInfo info;
    if (!WantsScrollBar(true) || !pOwner->GetHScrollInfo(info)) {
        if (m_pHScrollBar) m_pHScrollBar->hide();
        return 0;
    }
    if (!m_pHScrollBar) {
        m_pHScrollBar = new QScrollBar(Qt::Horizontal, this);
        m_pHScrollBar->setObjectName(QStringLiteral("hscroll%1").arg(m_nId));
        m_pHScrollBar->setFocusPolicy(Qt::NoFocus);
        connect(m_pHScrollBar, &QScrollBar::valueChanged, this, [this](int nPos) {
            if (m_nSyncingScroll) return;
            m_window.Act(m_nId, [&]() {
                if (IOwnerDrawControl* p = Owner()) p->OnHScroll(nPos);
            });
            update();
        });
    }
    ++m_nSyncingScroll;
    m_pHScrollBar->setRange(info.m_nMin, std::max(info.m_nMin, info.m_nMax - info.m_nPage + 1));
    m_pHScrollBar->setPageStep(std::max(1, info.m_nPage));
    m_pHScrollBar->setSingleStep(20);
    m_pHScrollBar->setValue(info.m_nPos);
    --m_nSyncingScroll;
    const int nHeight = m_pHScrollBar->sizeHint().height();
    const int nBeside = m_pScrollBar && m_pScrollBar->isVisible() ? m_pScrollBar->width() : 0;
    // The bar stops short of a visible vertical bar, so its width depends on the other bar's state
    // at the time of the call.
    m_pHScrollBar->setGeometry(0, height() - nHeight, width() - nBeside, nHeight);
    m_pHScrollBar->show();
    return nHeight;
}

bool COwnerDrawWidget::event(QEvent* pEvent) {
    if (pux_qt::AnswerToolTip(*this, *pEvent, [this](int x, int y) {
            IOwnerDrawControl* pOwner = Owner();
            return pOwner ? pOwner->GetToolTipText(CPoint(x, y)) : std::string();
        }))
        return true;
    return QWidget::event(pEvent);
}

void COwnerDrawWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    int nScrollHeight = 0, nScrollWidth = 0;
    // A control may learn its size from its paint (a list measures its columns against the
    // width it was painted in): the first paint at a new size can leave it asking for bars
    // other than those it was painted with, and then it is painted again with them.
    for (int nPass = 0; nPass < 2; ++nPass) {
        // The horizontal bar first: the rows left above it decide whether the vertical one shows.
        nScrollHeight = SyncHScrollBar();
        nScrollWidth = SyncScrollBar();
        // The horizontal bar was placed before the vertical one was shown or hidden, so it is
        // placed again to fit the width that is now left.
        if (nScrollHeight) SyncHScrollBar();
        // The height passed is already less the horizontal bar, but the width is the full one,
        // with the vertical bar's share passed separately.
        m_window.PaintOwnerDraw(m_nId, painter, QSize(width(), height() - nScrollHeight), nScrollWidth, nScrollHeight);
        // The control is asked again after painting, and the loop ends if its answers match the
        // bars just used. The limit of two passes stops a control that changes its answer with
        // each paint.
        if (WantsScrollBar(true) == (nScrollHeight > 0) && WantsScrollBar(false) == (nScrollWidth > 0)) break;
    }
    // The corner between both scroll bars belongs to neither: it takes the window's colour.
    if (nScrollWidth && nScrollHeight)
        painter.fillRect(QRect(width() - nScrollWidth, height() - nScrollHeight, nScrollWidth, nScrollHeight),
                         palette().color(QPalette::Window));
    if (hasFocus() && m_bKeyboardFocus) {
        // A frame of one pixel in the highlight colour just inside the control's edge (the
        // style's own focus rectangle tints the whole control).
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline drawn by drawRect reaches one pixel past the rectangle's width and
        // height, so an area of 100 x 50 needs a rectangle of 99 x 49 to stay inside.
        painter.drawRect(QRect(0, 0, width() - nScrollWidth, height() - nScrollHeight).adjusted(0, 0, -1, -1));
    }
}

void COwnerDrawWidget::mousePressEvent(QMouseEvent* pEvent) {
    if (pEvent->button() == Qt::LeftButton) {
        m_bPressed = true;
        Send(EMouseEvent::LButtonDown, *pEvent);
    } else if (pEvent->button() == Qt::RightButton) {
        Send(EMouseEvent::RButtonDown, *pEvent);
    }
}

void COwnerDrawWidget::mouseReleaseEvent(QMouseEvent* pEvent) {
    if (pEvent->button() == Qt::LeftButton) {
        // A click needs the press and the release both on this widget, so dragging off before
        // letting go cancels it. It is decided before m_bPressed is cleared, and the dialog hears
        // of it after the button-up.
        const bool bClick = m_bPressed && m_bClickable && rect().contains(pEvent->position().toPoint());
        m_bPressed = false;
        Send(EMouseEvent::LButtonUp, *pEvent);
        if (bClick) m_window.Act(m_nId, [&]() { m_window.GetDialog().UserClick(m_nId); });
    } else if (pEvent->button() == Qt::RightButton) {
        Send(EMouseEvent::RButtonUp, *pEvent);
    }
}

void COwnerDrawWidget::mouseDoubleClickEvent(QMouseEvent* pEvent) {
    if (pEvent->button() == Qt::LeftButton) Send(EMouseEvent::LButtonDblClk, *pEvent);
}

void COwnerDrawWidget::mouseMoveEvent(QMouseEvent* pEvent) { Send(EMouseEvent::MouseMove, *pEvent); }

void COwnerDrawWidget::focusInEvent(QFocusEvent* pEvent) {
    QWidget::focusInEvent(pEvent);
    // A focus gained by a mouse click clears the flag, so the frame stays away until a key is
    // pressed.
    m_bKeyboardFocus = pEvent->reason() == Qt::TabFocusReason || pEvent->reason() == Qt::BacktabFocusReason ||
                       pEvent->reason() == Qt::ShortcutFocusReason;
    update();
}

void COwnerDrawWidget::focusOutEvent(QFocusEvent* pEvent) {
    QWidget::focusOutEvent(pEvent);
    update();
}

void COwnerDrawWidget::wheelEvent(QWheelEvent* pEvent) {
    CControlMouseEvent event;
    event.m_kind = EMouseEvent::MouseWheel;
    event.m_point = FromQPoint(pEvent->position().toPoint());
    event.m_nFlags = ButtonFlags(pEvent->buttons()) | ModifierFlags(pEvent->modifiers());
    event.m_nWheelDelta = pEvent->angleDelta().y();
    m_window.Act(m_nId, [&]() { m_window.GetDialog().UserMouse(m_nId, event); });
}

void COwnerDrawWidget::keyPressEvent(QKeyEvent* pEvent) {
    if (!m_bKeyboardFocus) {
        m_bKeyboardFocus = true;
        update();
    }
    const CControlKeyEvent key = KeyDownOf(*pEvent);
    const unsigned nChar = CharOf(*pEvent);
    // The key-down goes before its character, both within one Act; a zero code means there is
    // nothing to send for that half.
    m_window.Act(m_nId, [&]() {
        if (key.m_nChar) m_window.GetDialog().UserKey(key);
        if (nChar) m_window.GetDialog().UserKey(CControlKeyEvent{EKeyEvent::Char, nChar, key.m_nFlags});
    });
    // Every key stays here: the dialog keys already went through UserKey.
    pEvent->accept();
}

void COwnerDrawWidget::keyReleaseEvent(QKeyEvent* pEvent) {
    // The key-down translation is reused so that both events carry the same key code; only the
    // kind differs, and no character follows a release.
    CControlKeyEvent key = KeyDownOf(*pEvent);
    key.m_kind = EKeyEvent::KeyUp;
    if (key.m_nChar) m_window.Act(m_nId, [&]() { m_window.GetDialog().UserKey(key); });
    pEvent->accept();
}

void COwnerDrawWidget::contextMenuEvent(QContextMenuEvent* pEvent) {
    // A right click already reached the control as its button-up; only the keyboard's
    // menu key comes this way.
    if (pEvent->reason() == QContextMenuEvent::Mouse) return;
    const CPoint point = FromQPoint(pEvent->pos());
    m_window.Act(m_nId, [&]() {
        if (CDialogControl* pControl = m_window.GetDialog().GetDlgItem(m_nId))
            if (IOwnerDrawControl* pOwner = pControl->GetOwnerDraw()) pOwner->OnContextMenu(point);
    });
}

void COwnerDrawWidget::Send(EMouseEvent kind, const QMouseEvent& qevent) {
    CControlMouseEvent event;
    event.m_kind = kind;
    event.m_point = FromQPoint(qevent.position().toPoint());
    event.m_nFlags = ButtonFlags(qevent.buttons()) | ModifierFlags(qevent.modifiers());
    // The flag of the button that went down is set explicitly, so the event carries it whatever
    // buttons() reports.
    if (kind == EMouseEvent::LButtonDown || kind == EMouseEvent::LButtonDblClk) event.m_nFlags |= MK_LBUTTON;
    if (kind == EMouseEvent::RButtonDown) event.m_nFlags |= MK_RBUTTON;
    m_window.Act(m_nId, [&]() { m_window.GetDialog().UserMouse(m_nId, event); });
}

}  // namespace pux_qt
