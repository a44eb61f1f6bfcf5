/*
 * Checks how start screen XML is read into data and how a pending text is stored at exit. StartXml
 * builds the input, and a recording downloader takes the place of the network, so the tests
 * compare requested addresses and target paths. The saves in the second test share one folder and
 * one data object, so their order matters: the start.tyv written by the first is what the
 * unparsable text must remove.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppTestUtil.h"
#include "app/StartScreen.h"
#include "core/XMLNode.h"

namespace {

class CRecordingDownloader final : public IStartScreenDownloader {
public:
    // Reports success without creating a file, so only the requests can be checked, not pictures
    // on disk.
    bool DownloadUrlToFile(const std::string& url, const std::string& path) override {
        m_calls.push_back(url + " -> " + path);
        return true;
    }
    std::vector<std::string> m_calls;
};

// Arguments go in unescaped, so an "&" or "<" in them would break the XML.
std::string StartXml(const std::string& image, const std::string& url, const std::string& text,
                     const std::string& tipPicture = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><start_screen><start_screen_image>" + image +
           "</start_screen_image><start_screen_url>" + url + "</start_screen_url><start_screen_text>" + text +
           "</start_screen_text></start_screen><demo_tip><start_screen_etextheader>Tip</start_screen_etextheader>"
           "<start_screen_etext>Body</start_screen_etext><start_screen_epicture>" +
           tipPicture + "</start_screen_epicture></demo_tip></root>";
}

TEST(StartScreenTest, APictureNeedsItsLink) {
    // The image is set but its link is empty: both come back empty, while the caption and the tip
    // survive.
    auto pRoot = XMLNode::Parse(StartXml("https://x.org/p.png", "", "Caption"));
    ASSERT_TRUE(pRoot);
    const SStartScreenData data = ReadStartScreenData(*pRoot);
    EXPECT_EQ(data.m_strStartImage, "");
    EXPECT_EQ(data.m_strStartUrl, "");
    EXPECT_EQ(data.m_strStartText, "Caption");
    EXPECT_EQ(data.m_tip.m_strHeader, "Tip");
    EXPECT_EQ(data.m_tip.m_strText, "Body");

    auto pEmpty = XMLNode::Parse("<?xml version=\"1.0\"?><root/>");
    ASSERT_TRUE(pEmpty);
    EXPECT_EQ(ReadStartScreenData(*pEmpty).m_tip.m_strHeader, "");
}

TEST(StartScreenTest, ExitRefreshDownloadsOnlyWebPicturesIntoTheFolder) {
    app_test::CScopedFolder folder;
    CRecordingDownloader downloader;
    SStartScreenData current;
    std::string pending = StartXml("https://x.org/pics/new.png", "https://x.org", "Look", "https://x.org/tip.png");
    SaveStartScreen(pending, current, folder.Folder(), &downloader, false);
    EXPECT_TRUE(pending.empty());
    // Only the part after the last slash names the file: "pics/new.png" becomes "new.png" directly
    // in the folder. The comparison also fixes the order, start picture before tip picture.
    EXPECT_EQ(downloader.m_calls, (std::vector<std::string>{"https://x.org/pics/new.png -> " + folder.Folder() + "new.png",
                                                            "https://x.org/tip.png -> " + folder.Folder() + "tip.png"}));
    EXPECT_NE(app_test::ReadBytes(folder / "start.tyv").find("new.png"), std::string::npos);
    EXPECT_EQ(current.m_tip.m_strHeader, "Tip");

    // Addresses that are not web addresses, or whose name would leave the folder, are not fetched.
    downloader.m_calls.clear();
    // The link is filled in, so a missing link cannot be what stops the start picture.
    pending = StartXml("file:///etc/passwd", "https://x.org", "Look", "https://x.org/..");
    SaveStartScreen(pending, current, folder.Folder(), &downloader, false);
    EXPECT_TRUE(downloader.m_calls.empty());

    // A text that does not parse removes the cached file.
    pending = "<broken";
    SaveStartScreen(pending, current, folder.Folder(), &downloader, false);
    EXPECT_FALSE(std::filesystem::exists(folder / "start.tyv"));

    // The online-service edition drops the pending text.
    pending = StartXml("https://x.org/a.png", "https://x.org", "Look");
    // The previous step left no start.tyv, so its absence afterwards shows that this call wrote
    // none.
    SaveStartScreen(pending, current, folder.Folder(), &downloader, true);
    EXPECT_FALSE(std::filesystem::exists(folder / "start.tyv"));
}

}  // namespace
