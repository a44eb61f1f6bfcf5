/*
 * Checks how pictures are measured, placed and drawn, using small files that the tests write byte
 * by byte into a folder of their own. The files hold little more than the header fields under
 * test, so each format's byte order and offsets are spelled out here. Drawing goes to a
 * CRecordingDC, and the checks look at the returned result and rectangle instead of pixels.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/CRecordingDC.h"
#include "platform/Translate.h"
#include "ui/CBmpObject.h"

namespace {

class BmpObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() / ("pux-bmp-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(m_dir);
        // Registered texts outlive a test, so the metafile text is dropped here.
        ClearTranslations();
    }
    std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) {
        const std::filesystem::path path = m_dir / name;
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    /// The header of a w x h PNG file (enough for its size).
    std::string Png(const std::string& name, int w, int h) {
        // The PNG signature, then the length (13) and name of the IHDR chunk.
        std::vector<unsigned char> d{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
        // Width and height are four bytes each, highest byte first: 100 becomes 0, 0, 0, 100.
        for (int v : {w, h})
            for (int shift : {24, 16, 8, 0}) d.push_back(static_cast<unsigned char>((v >> shift) & 0xFF));
        // Five bytes complete the IHDR data, starting with bit depth 8 and colour type 6; the last
        // four stand in the checksum's place as zeros.
        d.insert(d.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
        return Write(name, d);
    }
    std::filesystem::path m_dir;
};

TEST_F(BmpObjectTest, FitActualSizeAndStretch) {
    const std::string path = Png("wide.png", 100, 50);
    CRecordingDC dc;
    SBmpDrawResult fit = DrawPictureFile(dc, CRect(0, 0, 100, 100), path, true, false);
    EXPECT_TRUE(fit.m_bDrawn);
    // The picture already has the full width of 100, so its height stays 50; the other 50 are
    // split into 25 above and 25 below.
    EXPECT_EQ(fit.m_rect, CRect(0, 25, 100, 75));
    EXPECT_EQ(fit.m_nWidth, 100);
    EXPECT_EQ(fit.m_nHeight, 50);
    // Actual size starts at the rectangle's corner and may reach past it: 100 x 50 in a 40 x 40
    // rectangle.
    EXPECT_EQ(DrawPictureFile(dc, CRect(0, 0, 40, 40), path, false, true).m_rect, CRect(0, 0, 100, 50));
    EXPECT_EQ(DrawPictureFile(dc, CRect(5, 5, 40, 40), path, false, false).m_rect, CRect(5, 5, 40, 40));
    // A tall picture in a wide rectangle shrinks at the sides; alignment -1 keeps the left edge.
    EXPECT_EQ(CBmpObject::PlacePicture(CRect(0, 0, 100, 50), 50, 100, true, false), CRect(37, 0, 63, 50));
    // Height 100 shrinks to 50, so width 50 becomes 25. Centred, the sides would lie at 37.5 and
    // 62.5, for which 37 and 63 are expected above.
    EXPECT_EQ(CBmpObject::PlacePicture(CRect(0, 0, 100, 50), 50, 100, true, false, -1, -1), CRect(0, 0, 25, 50));
}

TEST_F(BmpObjectTest, UnreadablePicturesDrawNothing) {
    CRecordingDC dc;
    EXPECT_FALSE(DrawPictureFile(dc, CRect(0, 0, 10, 10), (m_dir / "missing.png").string(), true, false).m_bDrawn);
    EXPECT_FALSE(DrawPictureFile(dc, CRect(0, 0, 10, 10), Write("junk.png", {1, 2, 3, 4, 5}), true, false).m_bDrawn);
    EXPECT_FALSE(DrawPictureFile(dc, CRect(0, 0, 10, 10), "", true, false).m_bDrawn);
    EXPECT_FALSE(PrintPictureFile(dc, "", true, false, CRect(0, 0, 10, 10)));
}

TEST_F(BmpObjectTest, MetafilesShowAPlaceholder) {
    RegisterTranslation("#4393", "Metafile picture");
    // Just the four key bytes, and an extension in capitals: the placeholder needs neither a full
    // header nor lower case.
    const std::string path = Write("LOGO.WMF", {0xD7, 0xCD, 0xC6, 0x9A});
    CRecordingDC dc;
    const SBmpDrawResult result = DrawPictureFile(dc, CRect(0, 0, 80, 40), path, true, false);
    EXPECT_TRUE(result.m_bDrawn);
    // The picture counts as drawn, yet the rectangle comes back empty.
    EXPECT_EQ(result.m_rect, CRect());
    EXPECT_TRUE(PrintPictureFile(dc, path, true, false, CRect(0, 0, 80, 40)));

    EXPECT_FALSE(LoadPlaceableMetafile((m_dir / "none.wmf").string()));
    EXPECT_FALSE(LoadPlaceableMetafile(Write("short.wmf", {0xD7, 0xCD, 0xC6})));
    // Long enough for a header, but without the key at its start.
    EXPECT_FALSE(LoadPlaceableMetafile(Write("nokey.wmf", std::vector<unsigned char>(40, 0))));
    std::vector<unsigned char> placeable(40, 0);
    placeable[0] = 0xD7; placeable[1] = 0xCD; placeable[2] = 0xC6; placeable[3] = 0x9A;
    placeable[10] = 200;  // right
    // Lowest byte first: 0x05A0 is 5 * 256 + 160 = 1440.
    placeable[14] = 0xA0; placeable[15] = 0x05;  // 1440 units per inch
    // The placeable header takes 22 bytes; the size in words lies 6 bytes into the metafile header
    // that follows, at 28.
    placeable[28] = 9;
    const auto header = LoadPlaceableMetafile(Write("ok.wmf", placeable));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->m_nRight, 200);
    EXPECT_EQ(header->m_nUnitsPerInch, 1440);
    EXPECT_EQ(header->m_nMetafileWords, 9u);
}

TEST_F(BmpObjectTest, PictureFileExists) {
    // An empty name counts as existing, even when the folder does not.
    EXPECT_TRUE(PictureFileExists("", "/no/such/folder"));
    Png("a.png", 1, 1);
    EXPECT_TRUE(PictureFileExists("a.png", m_dir.string()));
    EXPECT_FALSE(PictureFileExists("b.png", m_dir.string()));
}

TEST_F(BmpObjectTest, SizesOfOtherFormats) {
    // After the six-byte signature come width and height, two bytes each, lowest byte first.
    EXPECT_EQ(CBmpObject::ReadPictureSize(Write("a.gif", {'G', 'I', 'F', '8', '9', 'a', 20, 0, 10, 0})), CSize(20, 10));
    std::vector<unsigned char> bmp(30, 0);
    // Width is at offset 18 and height at 22. The height bytes read as -3, the mark of a bitmap
    // stored from the top row down, and the size must come out as 3.
    bmp[0] = 'B'; bmp[1] = 'M'; bmp[18] = 7; bmp[22] = 0xFD; bmp[23] = 0xFF; bmp[24] = 0xFF; bmp[25] = 0xFF;
    EXPECT_EQ(CBmpObject::ReadPictureSize(Write("a.bmp", bmp)), CSize(7, 3));
    // The reader has to step over the first segment (length 4, counting its own two length bytes)
    // to reach the frame header 0xFFC0. There the height, 30, stands before the width, 60.
    const std::vector<unsigned char> jpeg{0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0, 0xFF, 0xC0, 0, 11, 8, 0, 30, 0, 60, 3, 0, 0, 0};
    EXPECT_EQ(CBmpObject::ReadPictureSize(Write("a.jpg", jpeg)), CSize(60, 30));
}

}  // namespace
