// Qt keyboard and mouse events as the platform layer's events.

#include "platform/qt/QtInput.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QRegularExpression>
#include <QToolTip>
#include <QWidget>

namespace pux_qt {

// Translates Qt keys, modifiers and buttons into the platform layer's codes, and holds two helpers
// for tool tips and for asking a save path. A key press is read in two separate ways: KeyDownOf
// gives the virtual key with its modifiers, CharOf the typed character, and either may be 0. The
// functions keep no state between calls.
unsigned ModifierFlags(Qt::KeyboardModifiers modifiers) {
    unsigned flags = 0;
    if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
    if (modifiers & Qt::AltModifier) flags |= MK_ALT;
    return flags;
}

// Left and right held together set both flags; other buttons set none.
unsigned ButtonFlags(Qt::MouseButtons buttons) {
    unsigned flags = 0;
    if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
    return flags;
}

// Letters, digits and function keys run in sequence in both code sets, so the offset carries over:
// Key_C is 'A' + 2, and Key_F5 is VK_F1 + 4.
unsigned VirtualKeyOf(int nQtKey) {
    if (nQtKey >= Qt::Key_A && nQtKey <= Qt::Key_Z) return static_cast<unsigned>('A' + (nQtKey - Qt::Key_A));
    if (nQtKey >= Qt::Key_0 && nQtKey <= Qt::Key_9) return static_cast<unsigned>('0' + (nQtKey - Qt::Key_0));
    if (nQtKey >= Qt::Key_F1 && nQtKey <= Qt::Key_F24) return VK_F1 + static_cast<unsigned>(nQtKey - Qt::Key_F1);
    switch (nQtKey) {
    case Qt::Key_Backspace: return VK_BACK;
    // Qt reports Shift+Tab as a key of its own, Backtab; both become VK_TAB, and KeyDownOf keeps
    // them apart by the shift flag.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Alt: return 0x12;
    default: return 0;
    }
}

CControlKeyEvent KeyDownOf(const QKeyEvent& event) {
    CControlKeyEvent key;
    key.m_kind = EKeyEvent::KeyDown;
    key.m_nChar = VirtualKeyOf(event.key());
    key.m_nFlags = ModifierFlags(event.modifiers());
    if (event.key() == Qt::Key_Backtab) key.m_nFlags |= MK_SHIFT;
    return key;
}

unsigned CharOf(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.isEmpty()) return 0;
    // Read as UCS-4 so that a character stored as a surrogate pair comes out as one code. Only the
    // first character of the text counts.
    const char32_t c = text.toUcs4().value(0);
    // Control characters are no typed text: Ctrl+A may arrive as 0x01 and Delete as 0x7F, and both
    // give 0.
    return c >= 0x20 && c != 0x7F ? static_cast<unsigned>(c) : 0;
}

bool AnswerToolTip(QWidget& widget, QEvent& event, const std::function<std::string(int x, int y)>& textAt) {
    if (event.type() != QEvent::ToolTip) return false;
    const auto& help = static_cast<const QHelpEvent&>(event);
    const std::string text = textAt(help.pos().x(), help.pos().y());
    if (text.empty()) {
        QToolTip::hideText();
        event.ignore();
    } else {
        QToolTip::showText(help.globalPos(), QString::fromStdString(text), &widget);
    }
    // True even when there was no text: the tool-tip event has been dealt with, and the caller
    // need not handle it again.
    return true;
}

namespace {

/// The extension of a filter's first pattern ("PDF (*.pdf)": "pdf"); empty for "*" or "*.*".
QString FilterExtension(const QString& filter) {
    // Finds the first "*." followed by letters, digits or underscores: "Images (*.png *.jpg)"
    // gives "png". In "*.*" a star follows the dot, so nothing matches.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9_]+)"));
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

}  // namespace

QString AskSaveFilePath(QWidget* pParent, const QString& title, const QString& proposed, const QString& filter) {
    QString chosenFilter;
    QString path = QFileDialog::getSaveFileName(pParent, title, proposed, filter, &chosenFilter);
    // Whatever follows the last dot counts as an extension, so "report.v2" is returned unchanged
    // and gets no second one.
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
    // When the dialog names no chosen filter, the whole filter list is searched and its first
    // extension is taken.
    const QString extension = FilterExtension(chosenFilter.isEmpty() ? filter : chosenFilter);
    if (extension.isEmpty()) return path;
    path += QStringLiteral(".") + extension;
    // The dialog asked about the name as typed; the file written is this one.
    if (QFileInfo::exists(path) &&
        QMessageBox::question(pParent, title,
                              QObject::tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName()),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return {};
    return path;
}

}  // namespace pux_qt
