#pragma once
// Task dialogs and message boxes on Qt. Private to the Qt back-end (Qt types).

#include <string>

#include <QString>

class QWidget;
struct CTaskDialogData;

namespace pux_qt {

/// The window a new modal box belongs to: the active modal window, else the active window.
QWidget* DefaultOwnerWindow();

/// After a modal window over pOwner has closed: while no window is active, pOwner's window
/// is made the active one again, and with it its focused control takes the keyboard back. A
/// window manager does this; without one (an X server on its own, the offscreen platform)
/// the keyboard went nowhere and the dialog under the box took no key.
void GiveKeyboardBack(QWidget* pOwner);

/// Shows the task dialog modally and answers the id of the button that ended it; IDCANCEL
/// for Esc and the close button when the data allows cancelling. nDefaultId names the
/// default button (0: the first). The verification check box's state is written back.
int RunTaskDialog(CTaskDialogData& data, QWidget* pOwner, int nDefaultId = 0);

/// The text a standard button (IDOK, IDCANCEL, IDYES, IDNO, IDABORT, IDRETRY, IDIGNORE) shows
/// when the program has no text of its own for it: Qt's, in the desktop's language. text is
/// what the program would show; it is kept unless it is empty or a text id no language file
/// translated ("#2917"), and for other buttons.
QString ButtonTextOrStandard(int nId, const QString& text);

/// The content as rich text: everything escaped except <A HREF="...">...</A> anchors
/// (when links are enabled); line breaks kept.
std::string TaskContentToHtml(const std::string& content, bool bLinks);

}  // namespace pux_qt
