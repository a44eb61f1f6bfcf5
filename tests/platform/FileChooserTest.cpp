/*
 * Checks that file questions with no chooser installed take queued answers in order, that an empty
 * queue or an empty answer gives no file, and that an installed chooser function answers instead.
 */
#include <gtest/gtest.h>

#include "platform/FileChooser.h"

namespace {

TEST(FileChooserTest, HeadlessAnswersAreUsedInOrder) {
    SetFileChooser({});
    EXPECT_FALSE(AskOpenFileName("Open", "", "*.pux"));
    QueueFileChooserAnswer("/tmp/a.pux");
    QueueFileChooserAnswer("");
    EXPECT_EQ(AskOpenFileName("Open", "", "*.pux"), std::optional<std::string>("/tmp/a.pux"));
    EXPECT_FALSE(AskOpenFileName("Open", "", "*.pux"));
    SetFileChooser([](const std::string& title, const std::string&, const std::string&) {
        return std::optional<std::string>(title + ".pux");
    });
    EXPECT_EQ(AskOpenFileName("x", "", ""), std::optional<std::string>("x.pux"));
    SetFileChooser({});
}

}  // namespace
