// The window tests' watchdog (ModalWatchdog.h): a message box nobody answers fails the test
// within seconds, naming the box's title and text, and the box is closed so the test ends.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <string>

#include "GuiTestUtil.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtApp.h"

TEST(ModalWatchdogTest, AMessageBoxNobodyAnswersFailsTheTestNamingIt) {
    ASSERT_TRUE(InstallQtBackend()) << GetQtApplicationError();
    SetQuietMode(false);
    setenv("PUX_TEST_MODAL_SECONDS", "2", 1);
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        tyvBox("The disk is full.", "Saving the timetable", MB_OK | MB_ICONWARNING);
    }
    unsetenv("PUX_TEST_MODAL_SECONDS");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box was closed";
    ASSERT_EQ(failures.size(), 1);
    const std::string message = failures.GetTestPartResult(0).message();
    EXPECT_NE(message.find("The disk is full."), std::string::npos) << message;
    EXPECT_NE(message.find("Saving the timetable"), std::string::npos) << message;
    UninstallQtBackend();
}
