#pragma once
// The message-box presenter of the Qt back-end: QMessageBox with the buttons of
// the box's style, its default button, and Esc or the window's close button
// answering IDCANCEL where the box allows cancelling.

#include <string>
#include <utility>
#include <vector>

#include "platform/MessageBox.h"

/// What a box of a style shows: the buttons in order (id, translated text), the default
/// button, whether Esc cancels and which icon it carries.
struct MessageBoxPlan {
    enum class Icon { None, Information, Question, Warning, Error };
    std::vector<std::pair<int, std::string>> buttons;
    int nDefault = IDOK;
    bool bEscCancels = true;  ///< Esc and the close button answer IDCANCEL
    Icon icon = Icon::Information;
    std::string strTitle;     ///< translated; the program's title when the caption is empty
};

/// The plan of a box (no Qt needed; the presenter shows it).
MessageBoxPlan PlanMessageBox(const std::string& caption, unsigned style);

class CQtMessageBoxPresenter : public IMessageBoxPresenter {
public:
    int Show(const std::string& text, const std::string& caption, unsigned style) override;
};
