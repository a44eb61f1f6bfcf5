/*
 * Checks what the gallery items make of their constructor arguments: caption, second line and
 * picture. Items are built directly, without a gallery around them.
 */
#include <gtest/gtest.h>

#include "platform/Translate.h"
#include "records/CUcitel.h"
#include "ui/CGalleryItem.h"

namespace {

TEST(GalleryItemTest, RecordItemsShowTheirTypePicture) {
    CGalleryItem plain(7, "Week A", "weeks");
    EXPECT_EQ(plain.GetPictureName(), "weeks");
    EXPECT_EQ(plain.m_size, CSize(450, 45));
    CUcitel teacher;
    // Once a record is attached, its type decides the picture and the name given to the
    // constructor no longer counts.
    plain.m_pRecord = &teacher;
    EXPECT_EQ(plain.GetPictureName(), "teacher");
}

TEST(GalleryItemTest, RecentAndDemoItems) {
    CGalleryItemRecent recent(3, "/home/u/school/year.pux", "/data/skins/standard/open_32.png");
    EXPECT_EQ(recent.m_strCaption, "/home/u/school/year.pux");
    // The second line is the path's last part; the icon name is the picture's file name without
    // its folder and "_32.png".
    EXPECT_EQ(recent.m_strSecondLine, "year.pux");
    EXPECT_EQ(recent.m_strIconName, "open");
    CGalleryItemRecent only(11, "/home/u/school/year.pux", "");
    EXPECT_EQ(only.m_strSecondLine, "");
    EXPECT_EQ(only.m_strIconName, "bell_recent");

    // Registered for the caption of the sample below and cleared at the end, so that other tests
    // do not see it.
    RegisterTranslation("#3227", "Sample school");
    CGalleryItemDemos own("Demo", "demo.pux", 2, "flag_sk.png", 0, "demo.pux");
    EXPECT_EQ(own.m_nId, 11);
    EXPECT_EQ(own.m_strCaption, "Demo 2");
    EXPECT_EQ(own.m_strPictureFile, "flag_sk.png");
    CGalleryItemDemos sample("Demo", "", 4, "flag_sk.png", 1, "s4.pux");
    EXPECT_EQ(sample.m_strCaption, "Sample school 4");
    EXPECT_EQ(sample.m_strPictureFile, "basic_small.png");
    ClearTranslations();
}

}  // namespace
