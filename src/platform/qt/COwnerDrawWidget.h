#pragma once
// COwnerDrawWidget: the widget of a control drawn by its IOwnerDrawControl through
// CQtDC; its mouse and key events go to the control through the dialog window.
// Private to the Qt back-end (Qt types).

#include <QSize>
#include <QWidget>

class QScrollBar;

#include "platform/DialogModel.h"

namespace pux_qt {

class CQtDialogWindow;

class COwnerDrawWidget : public QWidget {
public:
    /// bClickable: a button or link whose painting its behaviour took over; a full click on it
    /// also reaches the dialog as the control's click. fallback: the size without a preferred
    /// or template size.
    COwnerDrawWidget(CQtDialogWindow& window, CDialogControl& control, bool bClickable, QSize fallback);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    /// The control's preferred size (IOwnerDrawControl::GetPreferredSize); invalid when none.
    QSize Preferred() const;
    /// The vertical scroll bar shown for a control that asks for one (null until then).
    QScrollBar* GetScrollBar() const { return m_pScrollBar; }
    /// The horizontal scroll bar shown for a control that asks for one (null until then).
    QScrollBar* GetHScrollBar() const { return m_pHScrollBar; }

protected:
    bool event(QEvent* pEvent) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    /// The control paints its focus (a list's selected rows): it is painted again when the
    /// focus comes or goes, by a click, Tab or the dialog. A focus that came by the keyboard
    /// (Tab, a shortcut, or a key pressed here) shows a focus frame over the control too: the
    /// slider or a help link reached by Tab showed nothing.
    void focusInEvent(QFocusEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void keyReleaseEvent(QKeyEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;

private:
    void Send(EMouseEvent kind, const QMouseEvent& qevent);
    IOwnerDrawControl* Owner() const;
    /// Shows, hides and sets the scroll bar as the control asks; answers the width it takes.
    int SyncScrollBar();
    /// The same for the horizontal scroll bar; answers the height it takes.
    int SyncHScrollBar();
    /// Whether the control asks for the vertical (bHorizontal: horizontal) scroll bar now.
    bool WantsScrollBar(bool bHorizontal) const;

    CQtDialogWindow& m_window;
    int m_nId;
    CSize m_initial;
    bool m_bClickable;
    QSize m_fallback;
    bool m_bPressed = false;
    bool m_bKeyboardFocus = false;  ///< the focus came by Tab or a key was pressed here: a focus frame shows
    QScrollBar* m_pScrollBar = nullptr;
    QScrollBar* m_pHScrollBar = nullptr;
    int m_nSyncingScroll = 0;
};

}  // namespace pux_qt
