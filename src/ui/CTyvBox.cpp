/*
 * Builds message boxes on top of ShowTaskDialog and returns the id of the button that ended them.
 * The short show functions turn a box type or a few id and text pairs into a button list and end
 * in the list form of ShowMessage, except for box types without a button set here, which go to
 * AfxMessageBox. That list form translates the texts, places the help link in the content, runs
 * the box and runs it again after a Help answer has opened the topic.
 */
#include "ui/CTyvBox.h"

#include <cctype>
#include <string>

#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "ui/HelpLinks.h"

namespace {

constexpr const char* kHelpPlaceholder = "%HELP%";

/// True when the next box would be answered without a user: no presenter and either quiet
/// mode or no queued answer. A Help answer given that way must not show the box again.
bool IsAnsweredAutomatically() {
    return !GetDialogPresenter() && (IsQuietMode() || GetQueuedAnswerCount() == 0);
}

}  // namespace

int CTyvBox::DoModal() {
    // Set on each run because ShowMessage may run the same box several times; the handler is
    // static, so it needs nothing from the box object.
    m_data.m_onHyperlink = &CTyvBox::OnHyperlinkClick;
    return ShowTaskDialog(m_data, m_pOwner);
}

void CTyvBox::OnHyperlinkClick(const std::string& address) {
    ShellOpen(address);
}

std::string MakeHelpTopic(const std::string& helpLink) {
    // A link that already begins with "?" comes back unchanged, so a second pass does no harm:
    // ShowMessage passes its finished topic to PlaceHelpLink, which calls this again. "abc" gives
    // "?abc", and "?abc" stays "?abc".
    if (helpLink.empty() || helpLink[0] == '?')
        return helpLink;
    return "?" + helpLink;
}

namespace {

/// The content without its links to the help pages (none are set up): each
/// <A HREF="%HELP%">...</A> goes with its text and the blank before it, which would otherwise
/// stand in the sentence as a word that leads nowhere.
std::string WithoutHelpAnchors(std::string content) {
    const auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    const std::string opening = lower(std::string("<A HREF=\"") + kHelpPlaceholder + "\">");
    for (;;) {
        // Folding works byte by byte and keeps the length, so positions found in the folded copy
        // also hold in the content. Each pass removes at least one opening tag, which ends the
        // loop.
        const std::string folded = lower(content);
        const std::size_t at = folded.find(opening);
        if (at == std::string::npos) return content;
        // For 'See <A HREF="%HELP%">help</A>.' the tag starts at 4, the blank moves the cut back
        // to 3, and "See." is left. Without a closing tag everything up to the end goes.
        const std::size_t close = folded.find("</a>", at);
        std::size_t from = at;
        while (from > 0 && content[from - 1] == ' ') --from;
        content.erase(from, (close == std::string::npos ? content.size() : close + 4) - from);
    }
}

}  // namespace

std::string PlaceHelpLink(const std::string& content, const std::string& helpLink) {
    if (helpLink.empty())
        return content;
    const std::string url = BuildHelpUrl(MakeHelpTopic(helpLink));
    const std::string placeholder = kHelpPlaceholder;
    if (url.empty()) return WithoutHelpAnchors(content);
    if (content.find(placeholder) == std::string::npos)
        return content + "\n\n<A HREF=\"" + url + "\">" + TranslateText("#3050") + "</A>";
    std::string result = content;
    // The search resumes behind the inserted address, so a placeholder text inside the address
    // itself could not make the loop run forever.
    for (std::size_t at = result.find(placeholder); at != std::string::npos;
         at = result.find(placeholder, at + url.size()))
        result.replace(at, placeholder.size(), url);
    return result;
}

int ShowMessage(CWnd* pOwner, bool bCommandLinks, const std::string& title, const std::string& text,
                const std::string& helpLink, const std::vector<CMessageButton>& buttons, const std::string& checkText,
                bool* pCheckResult, unsigned nIcon) {
    CTyvBox box(pOwner);
    CTaskDialogData& data = box.m_data;
    data.m_bEnableHyperlinks = true;
    data.m_bAllowCancel = true;
    if (!title.empty()) {
        data.m_strWindowTitle = TranslateText(title);
        data.m_strMainInstruction = data.m_strWindowTitle;
    } else {
        // Without a title only the window caption is set, to a general text; the main instruction
        // is left as it was.
        data.m_strWindowTitle = TranslateText("#1079");
    }
    const std::string topic = MakeHelpTopic(helpLink);
    data.m_strContent = PlaceHelpLink(TranslateText(text), topic);
    data.m_bCommandLinks = bCommandLinks;
    // The pairs (IDOK, "OK"), (-1, ""), (-1, "") give a single button. The first pair is taken
    // whatever its id.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (i == 0 || buttons[i].first >= 0)
            data.m_buttons.emplace_back(buttons[i].first, TranslateText(buttons[i].second));
    data.m_strVerificationText = checkText;
    data.m_bVerificationChecked = false;
    data.m_nIcon = static_cast<int>(nIcon);

    // Taken before each run, since the box may use up a queued answer. If Help was the last one
    // queued, the topic opens once, the new value is true, and another Help from the next run ends
    // the loop.
    bool bAutomatic = IsAnsweredAutomatically();
    int nResult = box.DoModal();
    while (nResult == IDHELP && !topic.empty() && !bAutomatic) {
        OpenHelpLink(topic);
        bAutomatic = IsAnsweredAutomatically();
        nResult = box.DoModal();
    }
    // Read after the last run, so a box shown again after Help reports the state it finally had.
    if (!checkText.empty() && pCheckResult)
        *pCheckResult = data.m_bVerificationChecked;
    return nResult;
}

int ShowMessage(CWnd* pOwner, bool bCommandLinks, const std::string& title, const std::string& text,
                const std::string& helpLink, int nId1, const std::string& text1, int nId2, const std::string& text2,
                int nId3, const std::string& text3, int nId4, const std::string& text4, int nId5,
                const std::string& text5, const std::string& checkText, bool* pCheckResult) {
    return ShowMessage(pOwner, bCommandLinks, title, text, helpLink,
                       {{nId1, text1}, {nId2, text2}, {nId3, text3}, {nId4, text4}, {nId5, text5}}, checkText,
                       pCheckResult);
}

int ShowMessageButtons(CWnd* pOwner, const std::string& title, const std::string& text, const std::string& helpLink,
                       int nId1, const std::string& text1, int nId2, const std::string& text2, int nId3,
                       const std::string& text3, bool bCommandLinks, unsigned nIcon) {
    return ShowMessage(pOwner, bCommandLinks, title, text, helpLink, {{nId1, text1}, {nId2, text2}, {nId3, text3}}, {},
                       nullptr, nIcon);
}

int ShowMessageBoxTitled(CWnd* pOwner, unsigned nType, const std::string& title, const std::string& text,
                         const std::string& helpLink) {
    const std::string ok = "OK";
    const unsigned nIcon = GetBoxIcon(nType);
    // The mask drops the icon and other flags: 0x24, a Yes/No type with the question icon, is
    // matched as 4.
    switch (nType & MB_TYPEMASK) {
    case MB_OK: return ShowMessageButtons(pOwner, title, text, helpLink, IDOK, ok, -1, {}, -1, {}, false, nIcon);
    case MB_OKCANCEL:
        return ShowMessageButtons(pOwner, title, text, helpLink, IDOK, ok, IDCANCEL, "#1007", -1, {}, false, nIcon);
    case MB_YESNOCANCEL:
        return ShowMessageButtons(pOwner, title, text, helpLink, IDYES, "#2917", IDNO, "#2918", IDCANCEL, "#1007",
                                  false, nIcon);
    case MB_YESNO:
        return ShowMessageButtons(pOwner, title, text, helpLink, IDYES, "#2917", IDNO, "#2918", -1, {}, false, nIcon);
    default:
        // The title and the help link are not used on this path.
        return AfxMessageBox(text, nType);
    }
}

int ShowMessageBoxFor(CWnd* pOwner, unsigned nType, const std::string& text, const std::string& helpLink) {
    return ShowMessageBoxTitled(pOwner, nType, {}, text, helpLink);
}

int ShowMessageBox(unsigned nType, const std::string& text, const std::string& helpLink) {
    return ShowMessageBoxTitled(nullptr, nType, {}, text, helpLink);
}
