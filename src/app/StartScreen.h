#pragma once
// The start-screen data: a picture with a link and a caption, and a tip panel, kept as
// the XML file "start.tyv" in the temporary folder. Start-up reads it; at exit a newer
// copy fetched during the run replaces it, with its pictures downloaded beside it.

#include <string>

class XMLNode;

/// The tip panel of the start screen.
struct StartScreenTip {
    std::string m_strHeader;
    std::string m_strText;
    std::string m_strLink;
    std::string m_strLinkDescription;
    std::string m_strLink2;
    std::string m_strLink2Description;
    std::string m_strPicture;
    std::string m_strSpare;  ///< always empty
};

/// What the start screen shows.
struct SStartScreenData {
    std::string m_strStartImage;  ///< picture file or address
    std::string m_strStartUrl;    ///< the picture's link
    std::string m_strStartText;   ///< the picture's caption
    StartScreenTip m_tip;
};

/// Fills the outputs from a parsed "start.tyv": element "start_screen" (picture, link,
/// caption; a picture needs its link, so one without the other empties both) and element
/// "demo_tip" (the tip's seven texts). A missing element leaves its outputs empty.
void ReadStartScreen(const XMLNode& root, std::string& image, std::string& url, std::string& text, StartScreenTip& tip);
/// The same into a record.
SStartScreenData ReadStartScreenData(const XMLNode& root);

/// Fetches a file from the network; the online client implements it.
class IStartScreenDownloader {
public:
    virtual ~IStartScreenDownloader() = default;
    /// Downloads the address into the file; true on success.
    virtual bool DownloadUrlToFile(const std::string& url, const std::string& path) = 0;
};

/// The exit refresh: the pending text (a newer start-screen file, emptied here) replaces
/// "start.tyv" in the temporary folder and its changed pictures are downloaded there.
/// Only web addresses are fetched, and only into plain file names inside that folder.
void SaveStartScreen(std::string& pendingText, SStartScreenData& current, const std::string& tempFolder,
                     IStartScreenDownloader* pDownloader, bool bOnlinePartnerEdition);

/// The text after the last "/", else after the last "\".
std::string GetFileNamePart(const std::string& path);
