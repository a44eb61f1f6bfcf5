#pragma once
// Help links of dialogs: a static text that begins with "?" names a help topic
// ("?relaxation"); the dialog base replaces it by a clickable link that opens the
// help page of the topic. Links may also hold a web address or "mailto:" address.

#include <memory>
#include <string>
#include <vector>

#include "platform/Colour.h"
#include "platform/DialogModel.h"

/// Ids given to the link controls that replace help statics (one range per dialog).
inline constexpr int kHelpLinkIdFirst = 59000;
inline constexpr int kHelpLinkIdLast = 59999;

/// The address of the help page of a topic: one leading "?" removed; a text that holds a
/// web address stays as it is, any other becomes the value of the help site's key "text";
/// then "&lang=" with the user's language code and "&utm_source=" are appended.
std::string BuildHelpUrl(const std::string& helpText);
/// Opens a link: "?topic" as its help page, another non-empty text as it is (address,
/// "mailto:" address or file), an empty text as the help start page.
void OpenHelpLink(const std::string& link);

/// What a help link shows: "?" for a topic, an address without a leading "mailto:".
std::string GetHelpLinkDisplayText(const std::string& text);

/// Paints a help link: the dialog colour, the display text at (3, 3) in dark blue, in the
/// default face and height of the dialog's texts, bold and underlined.
class CHelpLinkControl : public IOwnerDrawControl {
public:
    explicit CHelpLinkControl(CDialogControl* pControl) : m_pControl(pControl) {}
    void OnPaint(CDC& dc, const CRect& client) override;

    static constexpr COLORREF kLinkColour = RGB(0, 0, 192);
    static constexpr COLORREF kDialogColour = RGB(240, 240, 240);

private:
    CDialogControl* m_pControl;
};

/// Replaces every visible static whose text begins with "?" by a link control (kind Link,
/// the static's place in tab order and rectangle with left and right put in order, its full
/// text up to 260 characters, an id from kHelpLinkIdFirst on) and hides the static. The
/// painters of the new links are appended to owned. Answers the ids of the new links.
std::vector<int> AddDialogHelpLinks(CDialog& dlg, std::vector<std::unique_ptr<IOwnerDrawControl>>& owned);
