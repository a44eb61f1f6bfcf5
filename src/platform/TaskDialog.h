#pragma once
// Task dialogs (the message box of the program) as data: the presenter shows them;
// headless, the message-box service answers and records them.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/MessageBox.h"

class CWnd;

/// A task dialog as data: the presenter shows it, the headless path answers it.
struct CTaskDialogData {
    std::string m_strWindowTitle;
    std::string m_strMainInstruction;          ///< empty: none
    std::string m_strContent;                  ///< may hold <A HREF="...">text</A> links
    std::vector<std::pair<int, std::string>> m_buttons;  ///< (id, text) in order
    bool m_bCommandLinks = false;              ///< buttons shown as command links with icons
    bool m_bAllowCancel = true;                ///< Esc and the close box answer IDCANCEL
    bool m_bEnableHyperlinks = true;
    std::string m_strVerificationText;         ///< empty: no check box
    bool m_bVerificationChecked = false;       ///< in: initial state; out: state at the end
    int m_nIcon = MB_ICONINFORMATION;          ///< MB_ICON* value
    /// Called when a link of the content is clicked; the box stays open.
    std::function<void(const std::string&)> m_onHyperlink;
};

/// Shows the task dialog and answers the id of the button that ended it (IDCANCEL for Esc).
/// Headless: through the message-box service (its queued answers, quiet mode and record);
/// without a queued answer the first button answers.
int ShowTaskDialog(CTaskDialogData& data, CWnd* pOwner = nullptr);
