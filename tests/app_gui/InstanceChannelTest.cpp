// One running program receives the files of later starts through the Qt local socket.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "platform/CProfile.h"
#include "platform/FileUtil.h"
#include "platform/InstanceChannel.h"
#include "platform/MainWindowHost.h"
#include "platform/qt/CQtInstanceChannel.h"
#include "platform/qt/QtApp.h"

namespace {

std::string TestChannelName(const char* suffix) { return "pux-test-" + std::to_string(::getpid()) + "-" + suffix; }

/// Runs the event loop until the condition holds or the time is up.
bool SpinUntil(const std::function<bool()>& done, int nTimeoutMs = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < nTimeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class InstanceChannelTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(InstallQtBackend()) << GetQtApplicationError(); }
    void TearDown() override { UninstallQtBackend(); }
};

TEST_F(InstanceChannelTest, ALaterStartHandsItsArgumentsOver) {
    const std::string name = TestChannelName("plain");
    CQtInstanceChannel server;
    std::vector<std::string> received;
    ASSERT_TRUE(server.Listen(name, [&received](const std::vector<std::string>& args) { received = args; }));
    CQtInstanceChannel second;
    EXPECT_FALSE(second.Listen(name, {}));  // one program per name

    std::atomic<int> nResult{-1};
    std::thread client([&] {
        CQtInstanceChannel sender;
        nResult = sender.SendToRunningInstance(name, {"/tmp/a b.pux", "/tmp/c.pux"}) ? 1 : 0;
    });
    EXPECT_TRUE(SpinUntil([&] { return nResult.load() != -1; }));
    client.join();
    EXPECT_EQ(nResult.load(), 1);
    EXPECT_EQ(received, (std::vector<std::string>{"/tmp/a b.pux", "/tmp/c.pux"}));

    CQtInstanceChannel sender;
    EXPECT_FALSE(sender.SendToRunningInstance(name, {"two\nlines"}));
    server.Close();
    EXPECT_FALSE(sender.SendToRunningInstance(name, {"/tmp/a.pux"}));  // nobody listens any more
}

TEST_F(InstanceChannelTest, TheRunningApplicationOpensTheHandedFiles) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("pux-chan-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "user");
    std::filesystem::create_directories(root / "temp");
    SetProfilePathOverride(root / "pux.ini");
    WriteProfileString("Language", "Lang0", "e");
    WriteProfileString("versioncheck", "Enabled", "0");
    {
        CPuxApp app({GetProgramFolder(), (root / "user").string(), (root / "temp").string()});
        app.m_strInstanceChannelName = TestChannelName("app");
        ASSERT_TRUE(app.InitInstance({}));
        const std::string demo = (GetProgramDataFolder() / "demos" / "demo.pux").string();
        std::atomic<int> nResult{-1};
        std::thread client([&] {
            CQtInstanceChannel sender;
            nResult = sender.SendToRunningInstance(app.m_strInstanceChannelName, {demo}) ? 1 : 0;
        });
        EXPECT_TRUE(SpinUntil([&] { return nResult.load() != -1 && !app.GetOpenDocuments().empty(); }));
        client.join();
        EXPECT_EQ(nResult.load(), 1);
        ASSERT_EQ(app.GetOpenDocuments().size(), 1u);
        QTimer::singleShot(0, qApp, [] { GetMainWindowHost()->CloseMainWindow(); });
        EXPECT_EQ(app.Run(), 0);
        app.ExitInstance();
    }
    SetProfilePathOverride({});
    std::filesystem::remove_all(root);
}

}  // namespace
