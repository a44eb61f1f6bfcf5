/*
 * Checks how personal translations, texts a user puts over the official ones, are accepted, saved
 * to a .tyv file and loaded back. The fixture gives an engine a small official table, and the
 * tests compare exact bytes on disk with the counts, texts and message boxes that result. Loading
 * can also write: when it refuses an entry, it saves the file again without it.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "AppTestUtil.h"
#include "app/CTranslationEngine.h"
#include "app/TyvTextFile.h"
#include "platform/MessageBox.h"

namespace {

class PersonalTranslationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The boxes and queued answers live outside the fixture, so leftovers from another test
        // would upset the box counts checked below.
        ClearAskedBoxes();
        ClearQueuedAnswers();
        m_engine.SetLanguageLetters('s');
        // 1005 has an official SK text while 1006 and 1079 have only EN, so a personal text can
        // equal the official SK one only for 1005.
        m_engine.LoadLangLines(SplitTyvLines("#1005\nEN [Open]\nSK [Otvorit]\n#1006\nEN [Close]\n#1079\nEN [Title]\n"));
    }
    std::string Base() const { return (m_folder / "lang_personal_SK").string(); }

    app_test::CScopedFolder m_folder;
    CTranslationEngine m_engine;
};

TEST_F(PersonalTranslationTest, SavedBytesAreTheTextModeForm) {
    ASSERT_TRUE(m_engine.AcceptPersonalText(1005, "x"));
    ASSERT_TRUE(m_engine.SavePersonalTexts(Base()));
    // The SK line ends in CR CR LF because text mode puts a CR before the LF of a CR LF already
    // there.
    EXPECT_EQ(app_test::ReadBytes(Base() + ".tyv"), "#1005\r\nSK [x]\r\r\n\r\r\n");

    // No personal texts leave the file empty.
    ASSERT_FALSE(m_engine.AcceptPersonalText(1005, "Otvorit"));
    ASSERT_TRUE(m_engine.SavePersonalTexts(Base()));
    EXPECT_EQ(app_test::ReadBytes(Base() + ".tyv"), "");
}

TEST_F(PersonalTranslationTest, TwoLinesWriteOneEscapeAndReadBackAsCrLf) {
    ASSERT_TRUE(m_engine.AcceptPersonalText(1006, "first\r\nsecond\nthird"));
    ASSERT_TRUE(m_engine.SavePersonalTexts(Base()));
    EXPECT_EQ(app_test::ReadBytes(Base() + ".tyv"), "#1006\r\nSK [first\\r\\nsecond\\r\\nthird]\r\r\n\r\r\n");
    const SPersonalLoadResult result = m_engine.LoadPersonalTexts(Base());
    EXPECT_EQ(result.m_nAccepted, 1);
    EXPECT_EQ(m_engine.GetTextPersonal(1006), "first\r\nsecond\r\nthird");
    EXPECT_EQ(m_engine.TranslateText("#1006"), "first\r\nsecond\r\nthird");
}

TEST_F(PersonalTranslationTest, AnEntryEqualToTheOfficialTextIsDroppedWithABackup) {
    app_test::WriteBytes(Base() + ".tyv", "/ mine\n#1005\nSK [Otvorit]\n#1006\nSK [Zavriet]\nEN [ignored]\n#999\nSK [x]\n");
    // Of three SK entries one is accepted and one refused; the one under 999 enters neither count.
    const SPersonalLoadResult result = m_engine.LoadPersonalTexts(Base());
    EXPECT_EQ(result.m_nAccepted, 1);
    EXPECT_EQ(result.m_nRefused, 1);
    EXPECT_EQ(m_engine.GetTextPersonal(1005), "");
    EXPECT_EQ(m_engine.GetTextPersonal(1006), "Zavriet");

    const auto boxes = GetAskedBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].m_strText.rfind("1 string(s) were accepted in the official lang file.\r\n", 0), 0u);

    EXPECT_TRUE(std::regex_match(result.m_strBackupPath, std::regex(".*/lang_personal_SK_\\d{4}_\\d{1,2}_\\d{1,2}__\\d{1,2}_\\d{1,2}\\.tyv")))
        << result.m_strBackupPath;
    EXPECT_EQ(app_test::ReadBytes(result.m_strBackupPath),
              "/ mine\n#1005\nSK [Otvorit]\n#1006\nSK [Zavriet]\nEN [ignored]\n#999\nSK [x]\n");
    EXPECT_EQ(app_test::ReadBytes(Base() + ".tyv"), "#1006\r\nSK [Zavriet]\r\r\n\r\r\n");
}

TEST_F(PersonalTranslationTest, ReservedIdsAreAlwaysRefused) {
    // 1079 is in the table as "Title", which differs from "mine", so the id itself causes the
    // refusal.
    for (int id : {1079, 2663, 2664, 2665, 2666}) EXPECT_FALSE(m_engine.AcceptPersonalText(id, "mine")) << id;
    EXPECT_TRUE(m_engine.AcceptPersonalText(2667, "mine"));
    EXPECT_TRUE(m_engine.AcceptPersonalText(2662, "mine"));

    app_test::WriteBytes(Base() + ".tyv", "#2664\nSK [mine]\n");
    const SPersonalLoadResult result = m_engine.LoadPersonalTexts(Base());
    EXPECT_EQ(result.m_nRefused, 1);
    // 2667 and 2662, accepted above, are missing too: a load replaces the personal texts held
    // instead of adding to them.
    EXPECT_EQ(app_test::ReadBytes(Base() + ".tyv"), "");
}

TEST_F(PersonalTranslationTest, LinesWithoutBracketAndMissingFile) {
    app_test::WriteBytes(Base() + ".tyv", "#1005\nSK [no end\n");
    SPersonalLoadResult result = m_engine.LoadPersonalTexts(Base());
    EXPECT_EQ(result.m_nAccepted, 1);  // an empty text that differs from the official one
    EXPECT_EQ(m_engine.GetTextPersonal(1005), "");
    EXPECT_EQ(m_engine.TranslateText("#1005"), "Otvorit");
    EXPECT_TRUE(GetAskedBoxes().empty());

    std::filesystem::remove(Base() + ".tyv");
    result = m_engine.LoadPersonalTexts(Base());
    EXPECT_FALSE(result.m_bFileFound);
    EXPECT_TRUE(GetAskedBoxes().empty());
}

}  // namespace
