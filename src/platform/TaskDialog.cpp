#include "platform/TaskDialog.h"

#include "platform/DialogRunner.h"

int ShowTaskDialog(CTaskDialogData& data, CWnd* pOwner) {
    if (auto presenter = GetDialogPresenter())
        return presenter->ShowTaskDialog(data, pOwner);

    // Headless: the message-box service answers and records. The style is the standard
    // box with the same buttons where there is one, so its default is the first button.
    std::vector<int> ids;
    for (const auto& b : data.m_buttons)
        ids.push_back(b.first);
    unsigned style = MB_OK;
    if (ids == std::vector<int>{IDOK, IDCANCEL})
        style = MB_OKCANCEL;
    else if (ids == std::vector<int>{IDYES, IDNO})
        style = MB_YESNO;
    else if (ids == std::vector<int>{IDYES, IDNO, IDCANCEL})
        style = MB_YESNOCANCEL;
    style |= static_cast<unsigned>(data.m_nIcon) & MB_ICONMASK;

    std::string text = data.m_strContent;
    if (!data.m_strMainInstruction.empty())
        text = data.m_strMainInstruction + "\n\n" + text;
    const bool bQueued = !IsQuietMode() && GetQueuedAnswerCount() > 0;
    const int answer = tyvBox(text, data.m_strWindowTitle, style);
    if (bQueued)
        return answer;
    return ids.empty() ? IDOK : ids.front();
}
