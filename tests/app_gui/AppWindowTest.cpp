// The application with the Qt back-end, offscreen: start-up shows the main window, the
// user's close ends the message loop and the application exits cleanly.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>

#include <filesystem>

#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "platform/CProfile.h"
#include "platform/MainWindowHost.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtApp.h"

namespace {

// Tests the life of the application from start-up to exit, with a message loop that really runs.
// The fixture gives each test its own folders and settings file and installs the Qt back-end
// before an application is made. Since Run blocks, each test first sets a single-shot timer that
// closes the main window from inside the loop.
QMainWindow* FindPuxMainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("puxMainWindow")) return qobject_cast<QMainWindow*>(w);
    return nullptr;
}

class AppWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folders.
        m_root = std::filesystem::temp_directory_path() / ("pux-app-gui-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "user");
        std::filesystem::create_directories(m_root / "temp");
        // Must come before the settings are written, so that they land in the test's file and not
        // in the user's.
        SetProfilePathOverride(m_root / "pux.ini");
        // A user who has chosen the language and does not want web pages opened for them.
        WriteProfileString("Language", "Lang0", "s");
        WriteProfileString("versioncheck", "Enabled", "0");
        ASSERT_TRUE(InstallQtBackend()) << GetQtApplicationError();
    }
    void TearDown() override {
        UninstallQtBackend();
        SetProfilePathOverride({});
        std::filesystem::remove_all(m_root);
    }
    SAppEnvironment Env() const {
        return {GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()};
    }
    std::filesystem::path m_root;
};

TEST_F(AppWindowTest, StartsShowsTheMainWindowAndQuitsWhenClosed) {
    ASSERT_TRUE(GetMainWindowHost());
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({}));
    QMainWindow* pWindow = FindPuxMainWindow();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_TRUE(pWindow->isVisible());
    EXPECT_EQ(pWindow->windowTitle().toStdString(), "Tyv Loramesh 2025 ");
    bool bSeenOpen = false;
    // Fires only once Run is handling events, so bSeenOpen shows that the window was open during
    // the loop.
    QTimer::singleShot(50, qApp, [&] {
        bSeenOpen = FindPuxMainWindow() && FindPuxMainWindow()->isVisible();
        GetMainWindowHost()->CloseMainWindow();
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(bSeenOpen);
    EXPECT_EQ(app.ExitInstance(), 0);
    QCoreApplication::processEvents();
    // Looked up again by name, because pWindow may no longer be valid after the exit.
    EXPECT_EQ(FindPuxMainWindow(), nullptr);
}

TEST_F(AppWindowTest, UnsavedTranslationsCanKeepTheWindowOpen) {
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({}));
    app.GetTranslationEngine().AcceptPersonalText(1007, "Stop");
    // Set by hand so that closing finds unsaved texts to ask about.
    app.GetTranslationEngine().m_bPersonalTextsChanged = true;
    SetQuietMode(true);  // the question answers Yes at once: save, then close
    QTimer::singleShot(50, qApp, [] { GetMainWindowHost()->CloseMainWindow(); });
    EXPECT_EQ(app.Run(), 0);
    SetQuietMode(false);
    // A cleared flag shows that the close went through the saving answer.
    EXPECT_FALSE(app.GetTranslationEngine().m_bPersonalTextsChanged);
    app.ExitInstance();
}

}  // namespace
