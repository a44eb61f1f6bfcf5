/*
 * Turns help references into addresses and puts clickable links into dialogs. A text starting with
 * "?" is a topic: BuildHelpUrl encodes it into the help site's query, and OpenHelpLink passes the
 * result, or any other non-empty text unchanged, to ShellOpen. AddDialogHelpLinks covers such
 * statics with link controls whose painter draws the short form of the text. Site, language and
 * mode are read from DialogServices at the moment a link is opened.
 */
#include "ui/HelpLinks.h"

#include <algorithm>

#include "platform/CDC.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "ui/DialogServices.h"

namespace {

constexpr int kMaxLinkText = 260;

/// Percent-encoding of a query value (RFC 3986 unreserved characters kept).
std::string EncodeQueryValue(const std::string& text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        // Unsigned, since a negative char would index before kHex. Bytes are encoded one by one:
        // 0xC3 gives "C" from its high half and "3" from its low half, so "%C3".
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

bool HoldsWebAddress(const std::string& text) {
    return text.find("http://") != std::string::npos || text.find("https://") != std::string::npos;
}

}  // namespace

std::string BuildHelpUrl(const std::string& helpText) {
    std::string text = helpText;
    if (!text.empty() && text[0] == '?')
        text.erase(0, 1);
    std::string url;
    if (HoldsWebAddress(text)) {
        url = text;
    } else {
        const std::string site = GetHelpSiteAddress();
        if (site.empty()) return {};  // no help pages are set up
        // A site that already carries a query is extended with "&" instead of a second "?".
        url = site + (site.find('?') == std::string::npos ? "?" : "&") + "text=" + EncodeQueryValue(text);
    }
    url += "&lang=" + EncodeQueryValue(GetHelpLanguageCode());
    url += "&utm_source=";
    url += IsSubstitutionMode() ? "rurazurizi" : "Dozodav";
    return url;
}

void OpenHelpLink(const std::string& link) {
    std::string target;
    if (!link.empty() && link[0] == '?')
        target = BuildHelpUrl(link);
    else if (!link.empty())
        target = link;
    else
        target = BuildHelpUrl("?");
    // Reached with an empty target only when a topic or the start page was wanted and no help site
    // is set.
    if (target.empty()) {
        tyvBox(TranslateText("#6028"), "", MB_OK | MB_ICONINFORMATION);
        return;
    }
    ShellOpen(target);
}

std::string GetHelpLinkDisplayText(const std::string& text) {
    if (!text.empty() && text[0] == '?')
        return "?";
    if (text.rfind("mailto:", 0) == 0)
        return text.substr(7);
    return text;
}

void CHelpLinkControl::OnPaint(CDC& dc, const CRect& client) {
    const int nSaved = dc.SaveDC();
    dc.FillSolidRect(client, kDialogColour);
    // The dialog's own face and height, bold and underlined, as a link reads (an 8-pixel font
    // drew the "?" as a speck beside the dialog's texts).
    CFont font;
    font.CreateFont(0, FW_BOLD, false, "", true);
    const CFont* pOld = dc.SelectObject(&font);
    dc.SetTextColor(kLinkColour);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(3, 3, GetHelpLinkDisplayText(Utf8Left(m_pControl->GetWindowText(), kMaxLinkText)));
    // The font is a local object, so the old one is selected back before it is destroyed.
    dc.SelectObject(pOld);
    dc.RestoreDC(nSaved);
}

std::vector<int> AddDialogHelpLinks(CDialog& dlg, std::vector<std::unique_ptr<IOwnerDrawControl>>& owned) {
    CDialogModel& model = dlg.GetModel();
    // Collect first: adding controls moves the others in the list.
    std::vector<int> statics;
    const auto& controls = model.GetControls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const CDialogControl& c = *controls[i];
        if (c.GetKind() == EControlKind::Static && c.IsWindowVisible() && !c.GetWindowText().empty() &&
            c.GetWindowText()[0] == '?')
            statics.push_back(static_cast<int>(i));
    }

    std::vector<int> ids;
    int nNextId = kHelpLinkIdFirst;
    int nInserted = 0;
    for (const int index : statics) {
        // The id is not advanced after use: Find meets the link just inserted, so the next round
        // steps past it, as it does past ids the dialog already has.
        while (nNextId <= kHelpLinkIdLast && model.Find(nNextId))
            ++nNextId;
        // Once the range is used up, the remaining statics stay visible as plain text.
        if (nNextId > kHelpLinkIdLast)
            break;
        // Each link inserted so far shifts the later statics by one: with statics at 2 and 5, the
        // first link lands at 3 and the second static is then found at 6.
        const int at = index + nInserted;
        CDialogControl& source = *model.GetControls()[static_cast<std::size_t>(at)];
        CRect rect = source.GetWindowRect();
        if (rect.right < rect.left)
            std::swap(rect.left, rect.right);
        CControlDesc desc(nNextId, EControlKind::Link, Utf8Left(source.GetWindowText(), kMaxLinkText),
                          source.GetLabel(), source.GetGroup(), DCS_NOTRANSLATE, {}, rect);
        source.ShowWindow(SW_HIDE);
        CDialogControl& link = model.InsertControl(static_cast<std::size_t>(at) + 1, desc);
        ++nInserted;
        auto painter = std::make_unique<CHelpLinkControl>(&link);
        link.SetOwnerDraw(painter.get());
        // The control was given a bare pointer, so owned must keep the painter alive as long as
        // the link may paint.
        owned.push_back(std::move(painter));
        ids.push_back(nNextId);
    }
    return ids;
}
