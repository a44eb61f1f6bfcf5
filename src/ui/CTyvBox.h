#pragma once
// The program's message box: a task dialog with translated texts, the information
// icon, an optional help link, up to five buttons (push buttons or command links)
// and an optional check box. The five show functions build it, run it and answer
// the id of the button that ended it; Esc and the close box answer IDCANCEL (2).
//
// The platform's tyvBox() function is the plain message-box service; the task
// dialog class is named CTyvBox here so the two do not collide.

#include <string>
#include <utility>
#include <vector>

#include "platform/DialogModel.h"
#include "platform/MessageBox.h"

/// Button ids of message boxes beyond those of MessageBox.h.
inline constexpr int IDHELP = 9;

/// One button: (id, text); an id of -1 stands for "no button".
using CMessageButton = std::pair<int, std::string>;

/// One task dialog of the message box: built, run and dropped by one show call.
class CTyvBox {
public:
    explicit CTyvBox(CWnd* pOwner = nullptr) : m_pOwner(pOwner) {}
    /// Runs the box; the id of the button that ended it.
    int DoModal();
    /// A link of the content was clicked: opened, the box stays.
    static void OnHyperlinkClick(const std::string& address);

    CTaskDialogData m_data;

private:
    CWnd* m_pOwner;
};

/// The help topic of a link: a "?" put in front unless it begins with one; empty stays empty.
std::string MakeHelpTopic(const std::string& helpLink);
/// The content with the help link placed: every "%HELP%" replaced by the help page address,
/// or, without one, "\n\n" and an anchor labelled with the translation of "#3050" appended.
std::string PlaceHelpLink(const std::string& content, const std::string& helpLink);

/// The ordinary message box (no owner, no title).
int ShowMessageBox(unsigned nType, const std::string& text, const std::string& helpLink = {});
int ShowMessageBoxFor(CWnd* pOwner, unsigned nType, const std::string& text, const std::string& helpLink = {});
/// Buttons by the low four bits of the type: 0 OK; 1 OK, Cancel; 3 Yes, No, Cancel; 4 Yes, No.
/// Any other type shows the standard message box with the text unchanged and the whole type.
int ShowMessageBoxTitled(CWnd* pOwner, unsigned nType, const std::string& title, const std::string& text,
                         const std::string& helpLink = {});
/// Up to three buttons of the caller's; ids of -1 leave a button out. nIcon is the box's icon
/// (MB_ICONINFORMATION, MB_ICONQUESTION, ...).
int ShowMessageButtons(CWnd* pOwner, const std::string& title, const std::string& text, const std::string& helpLink,
                       int nId1, const std::string& text1, int nId2 = -1, const std::string& text2 = {}, int nId3 = -1,
                       const std::string& text3 = {}, bool bCommandLinks = false, unsigned nIcon = MB_ICONINFORMATION);
/// The full form: five (id, text) pairs (the first always shown, the others when their id
/// is not negative), an untranslated check-box text and where its final state goes.
int ShowMessage(CWnd* pOwner, bool bCommandLinks, const std::string& title, const std::string& text,
                const std::string& helpLink, int nId1, const std::string& text1, int nId2, const std::string& text2,
                int nId3, const std::string& text3, int nId4, const std::string& text4, int nId5,
                const std::string& text5, const std::string& checkText = {}, bool* pCheckResult = nullptr);
/// The same with the buttons as a list and the box's icon.
int ShowMessage(CWnd* pOwner, bool bCommandLinks, const std::string& title, const std::string& text,
                const std::string& helpLink, const std::vector<CMessageButton>& buttons,
                const std::string& checkText = {}, bool* pCheckResult = nullptr, unsigned nIcon = MB_ICONINFORMATION);
