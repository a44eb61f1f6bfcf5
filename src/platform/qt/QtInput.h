#pragma once
// Qt keyboard and mouse events as the platform layer's events. Private to the Qt
// back-end (Qt types).

#include <Qt>

#include <QString>

#include <functional>
#include <string>

#include "platform/DialogModel.h"

class QEvent;
class QKeyEvent;
class QWidget;
class QMouseEvent;
class QWheelEvent;

namespace pux_qt {

/// MK_SHIFT / MK_CONTROL / MK_ALT of the modifiers.
unsigned ModifierFlags(Qt::KeyboardModifiers modifiers);
/// MK_LBUTTON / MK_RBUTTON of the buttons held.
unsigned ButtonFlags(Qt::MouseButtons buttons);
/// The virtual key of a Qt key; 0 for keys without one.
unsigned VirtualKeyOf(int nQtKey);
/// The key-down event of a key press (0 as the key when it has no virtual key).
CControlKeyEvent KeyDownOf(const QKeyEvent& event);
/// The character of a key press (0 when it types none).
unsigned CharOf(const QKeyEvent& event);
/// Answers a tool-tip event of the widget with the text of the point it asks about (the
/// widget's own coordinates): shown, or hidden and the event ignored when the text is empty.
/// False for any other event.
bool AnswerToolTip(QWidget& widget, QEvent& event, const std::function<std::string(int x, int y)>& textAt);

/// The save dialog: the chosen path, empty when the user cancelled. A name typed without an
/// extension takes the chosen filter's ("PDF (*.pdf)": "report" saves "report.pdf"), and the
/// question before overwriting asks about that name; a filter of every file adds none.
QString AskSaveFilePath(QWidget* pParent, const QString& title, const QString& proposed, const QString& filter);

}  // namespace pux_qt
