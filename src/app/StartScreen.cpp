/*
 * Reads the start-screen XML into plain strings and swaps the cached "start.tyv" for a newer text.
 * SaveStartScreen takes the pending text, parses it through ReadStartScreenData, compares the
 * result with the current data to decide which pictures to fetch, and writes the cache last. Paths
 * are built by plain concatenation, so tempFolder must end with a separator.
 */
#include "app/StartScreen.h"

#include <filesystem>
#include <system_error>

#include "core/XMLNode.h"
#include "platform/FileUtil.h"

namespace {

// The wanted element may be the root itself or a child of it, so a file holding just one of the
// two elements is read as well.
const XMLNode* FindStartScreenElement(const XMLNode& root, const std::string& name) {
    if (root.GetName() == name) return &root;
    return root.FindChild(name);
}

// rfind with position 0 tests the start of the text only; the comparison is case-sensitive.
bool IsWebAddress(const std::string& url) { return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0; }

/// A name that stays inside the folder it is put in.
bool IsPlainFileName(const std::string& name) {
    // The backslash test is needed even after GetFileNamePart, which cuts at "/" first: "a/b\c"
    // gives "b\c".
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name[0] != '.';
}

void DownloadStartScreenPicture(IStartScreenDownloader* pDownloader, const std::string& url,
                                const std::string& tempFolder) {
    // An address that ends in "/" gives an empty name, which IsPlainFileName refuses.
    const std::string name = GetFileNamePart(url);
    if (!pDownloader || !IsWebAddress(url) || !IsPlainFileName(name)) return;
    pDownloader->DownloadUrlToFile(url, tempFolder + name);
}

}  // namespace

std::string GetFileNamePart(const std::string& path) {
    std::size_t pos = path.rfind('/');
    if (pos == std::string::npos) pos = path.rfind('\\');
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

void ReadStartScreen(const XMLNode& root, std::string& image, std::string& url, std::string& text,
                     StartScreenTip& tip) {
    image.clear();
    url.clear();
    text.clear();
    tip = StartScreenTip();
    if (const XMLNode* p = FindStartScreenElement(root, "start_screen")) {
        image = p->GetChildValue("start_screen_image");
        url = p->GetChildValue("start_screen_url");
        text = p->GetChildValue("start_screen_text");
        // The caption survives when the picture and link are dropped.
        if (image.empty() || url.empty()) {
            image.clear();
            url.clear();
        }
    }
    if (const XMLNode* p = FindStartScreenElement(root, "demo_tip")) {
        tip.m_strHeader = p->GetChildValue("start_screen_etextheader");
        tip.m_strText = p->GetChildValue("start_screen_etext");
        tip.m_strLink = p->GetChildValue("start_screen_elink");
        tip.m_strLinkDescription = p->GetChildValue("start_screen_elinkdesc");
        tip.m_strLink2 = p->GetChildValue("start_screen_elink2");
        tip.m_strLink2Description = p->GetChildValue("start_screen_elinkdesc2");
        tip.m_strPicture = p->GetChildValue("start_screen_epicture");
    }
}

SStartScreenData ReadStartScreenData(const XMLNode& root) {
    SStartScreenData data;
    ReadStartScreen(root, data.m_strStartImage, data.m_strStartUrl, data.m_strStartText, data.m_tip);
    return data;
}

void SaveStartScreen(std::string& pendingText, SStartScreenData& current, const std::string& tempFolder,
                     IStartScreenDownloader* pDownloader, bool bOnlinePartnerEdition) {
    if (bOnlinePartnerEdition) pendingText.clear();
    if (pendingText.empty()) return;
    // Taking the text empties the caller's copy, so a second call returns early.
    const std::string text = std::move(pendingText);
    pendingText.clear();
    const std::string cachePath = tempFolder + "start.tyv";
    std::error_code ec;
    const std::unique_ptr<XMLNode> pRoot = XMLNode::Parse(text);
    // Text that does not parse removes the cached file but leaves current unchanged.
    if (!pRoot) {
        std::filesystem::remove(cachePath, ec);
        return;
    }
    const SStartScreenData fresh = ReadStartScreenData(*pRoot);
    // Copied before current.m_tip is overwritten, since the tip picture check below needs the old
    // name.
    const StartScreenTip oldTip = current.m_tip;
    current.m_tip = fresh.m_tip;
    // A file is worth keeping with a complete picture, link and caption, or with a tip header;
    // otherwise the cache goes.
    if ((fresh.m_strStartImage.empty() || fresh.m_strStartUrl.empty() || fresh.m_strStartText.empty()) &&
        fresh.m_tip.m_strHeader.empty()) {
        std::filesystem::remove(cachePath, ec);
        return;
    }
    // Only the file name parts are compared, as the image may be a local file or an address. A new
    // link or caption also fetches the picture again.
    if (!fresh.m_strStartImage.empty() &&
        (GetFileNamePart(fresh.m_strStartImage) != GetFileNamePart(current.m_strStartImage) ||
         fresh.m_strStartUrl != current.m_strStartUrl || fresh.m_strStartText != current.m_strStartText))
        DownloadStartScreenPicture(pDownloader, fresh.m_strStartImage, tempFolder);
    if (!fresh.m_tip.m_strPicture.empty() &&
        GetFileNamePart(fresh.m_tip.m_strPicture) != GetFileNamePart(oldTip.m_strPicture))
        DownloadStartScreenPicture(pDownloader, fresh.m_tip.m_strPicture, tempFolder);
    // The received text is stored as it came, whether or not the downloads succeeded.
    WriteStringToFile(cachePath, text);
}
