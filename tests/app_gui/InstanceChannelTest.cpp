// One running program receives the files of later starts through the Qt local socket, which
// lives in a folder of the user's own and talks only to programs of the same user.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "document/CPuxDoc.h"
#include "platform/CProfile.h"
#include "platform/FileUtil.h"
#include "platform/InstanceChannel.h"
#include "platform/MainWindowHost.h"
#include "platform/qt/CQtInstanceChannel.h"
#include "platform/qt/QtApp.h"

namespace {

namespace fs = std::filesystem;

/// Runs the event loop until the condition holds or the time is up.
bool SpinUntil(const std::function<bool()>& done, int nTimeoutMs = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < nTimeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

/// Sends from another thread while this one runs the event loop; 1 taken, 0 not.
int SendWhileSpinning(const std::string& name, const std::vector<std::string>& args) {
    std::atomic<int> nResult{-1};
    std::thread client([&] {
        CQtInstanceChannel sender;
        nResult = sender.SendToRunningInstance(name, args) ? 1 : 0;
    });
    SpinUntil([&] { return nResult.load() != -1; }, 10000);
    client.join();
    return nResult.load();
}

/// Sets an environment variable for the test's run and puts the old value back.
class ScopedEnvValue {
public:
    ScopedEnvValue(const char* name, const char* value) : m_strName(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvValue() {
        if (m_old)
            ::setenv(m_strName.c_str(), m_old->c_str(), 1);
        else
            ::unsetenv(m_strName.c_str());
    }

private:
    std::string m_strName;
    std::optional<std::string> m_old;
};

class InstanceChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Short: a socket path has room for about 100 characters.
        m_root = fs::path("/tmp") / ("pux-ict-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "user");
        fs::create_directories(m_root / "temp");
        SetProfilePathOverride(m_root / "pux.ini");
        WriteProfileString("Language", "Lang0", "e");
        WriteProfileString("versioncheck", "Enabled", "0");
        ASSERT_TRUE(InstallQtBackend()) << GetQtApplicationError();
    }
    void TearDown() override {
        UninstallQtBackend();
        SetProfilePathOverride({});
        std::error_code ec;
        fs::permissions(m_root, fs::perms::owner_all, ec);
        fs::remove_all(m_root, ec);
    }
    SAppEnvironment Env() const { return {GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()}; }
    static std::string Demo() { return (GetProgramDataFolder() / "demos" / "demo.pux").string(); }
    /// A folder of that mode (the umask aside).
    fs::path MakeFolder(const char* name, mode_t mode) const {
        const fs::path folder = m_root / name;
        fs::create_directories(folder);
        ::chmod(folder.c_str(), mode);
        return folder;
    }

    fs::path m_root;
};

TEST_F(InstanceChannelTest, ALaterStartHandsItsArgumentsOver) {
    const std::string name = (m_root / "chan" / "instance").string();
    CQtInstanceChannel server;
    std::vector<std::string> received;
    ASSERT_TRUE(server.Listen(name, [&received](const std::vector<std::string>& args) { received = args; }))
        << server.GetLastRefusal();
    // The folder is made for the user alone.
    struct stat st {};
    ASSERT_EQ(::lstat((m_root / "chan").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    CQtInstanceChannel second;
    EXPECT_FALSE(second.Listen(name, {}));  // one program per name
    EXPECT_EQ(second.GetLastRefusal(), "");

    EXPECT_EQ(SendWhileSpinning(name, {"/tmp/a b.pux", "/tmp/c.pux"}), 1);
    EXPECT_EQ(received, (std::vector<std::string>{"/tmp/a b.pux", "/tmp/c.pux"}));

    CQtInstanceChannel sender;
    EXPECT_FALSE(sender.SendToRunningInstance(name, {"two\nlines"}));
    server.Close();
    EXPECT_FALSE(sender.SendToRunningInstance(name, {"/tmp/a.pux"}));  // nobody listens any more
    // A name that is no full path is refused: it would land in a shared folder.
    EXPECT_FALSE(server.Listen("pux-relative", {}));
    EXPECT_NE(server.GetLastRefusal(), "");
}

TEST_F(InstanceChannelTest, AFolderOthersCanEnterIsRefusedBothWays) {
    // Another user's folder can only be made by root; the rest by anyone.
    const bool bRoot = ::geteuid() == 0;
    const fs::path privateFolder = MakeFolder("private", 0700);
    const fs::path link = m_root / "link";
    fs::create_directory_symlink(privateFolder, link);
    const fs::path foreign = MakeFolder("foreign", 0700);
    if (bRoot) {
        ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
    }
    struct SCase {
        fs::path folder;
        const char* reason;
    };
    std::vector<SCase> cases = {{MakeFolder("open", 0777), "open to other users"},
                                {MakeFolder("readable", 0750), "open to other users"},
                                {link, "not a real folder"}};
    if (bRoot) cases.push_back({foreign, "belongs to another user"});
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.folder.string());
        const std::string name = (c.folder / "instance").string();
        CQtInstanceChannel channel;
        EXPECT_FALSE(channel.Listen(name, {}));
        EXPECT_NE(channel.GetLastRefusal().find(c.reason), std::string::npos) << channel.GetLastRefusal();
        EXPECT_FALSE(fs::exists(fs::symlink_status(c.folder / "instance")));

        // A program listening there (planted by whoever could enter) is never sent a path.
        QLocalServer planted;
        ASSERT_TRUE(planted.listen(QString::fromStdString(name)));
        bool bConnected = false;
        QObject::connect(&planted, &QLocalServer::newConnection, [&] { bConnected = true; });
        EXPECT_EQ(SendWhileSpinning(name, {"/tmp/secret.pux"}), 0);
        QCoreApplication::processEvents();
        EXPECT_FALSE(bConnected);
    }
}

TEST_F(InstanceChannelTest, AListenerOfAnotherUserIsSentNothing) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to listen as another user";
    // The folder passes every check; the program behind the socket is another user's: it made
    // its socket as root and became user 65534 before listening, which is what the peer's
    // credentials then name.
    const fs::path folder = MakeFolder("chan", 0700);
    const std::string name = (folder / "instance").string();
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(name.size(), sizeof addr.sun_path);
    name.copy(addr.sun_path, name.size());
    int toParent[2];
    ASSERT_EQ(::pipe(toParent), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {  // only plain system calls here
        ::close(toParent[0]);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::setgid(65534) != 0 ||
            ::setuid(65534) != 0 || ::listen(fd, 1) != 0)
            ::_exit(2);
        char ready = 'r';
        if (::write(toParent[1], &ready, 1) != 1) ::_exit(3);
        const int conn = ::accept(fd, nullptr, nullptr);
        if (conn < 0) ::_exit(4);
        // Answer at once, as a program of ours would (the sender may have gone already), and
        // report what arrived.
        if (::send(conn, "OK\n", 3, MSG_NOSIGNAL) != 3) {}
        char buffer[256];
        const ssize_t n = ::read(conn, buffer, sizeof buffer);
        char got = n > 0 ? 'y' : 'n';
        if (::write(toParent[1], &got, 1) != 1) ::_exit(6);
        ::_exit(0);
    }
    ::close(toParent[1]);
    char ready = 0;
    ASSERT_EQ(::read(toParent[0], &ready, 1), 1);
    CQtInstanceChannel sender;
    EXPECT_FALSE(sender.SendToRunningInstance(name, {"/tmp/secret.pux"}));
    EXPECT_NE(sender.GetLastRefusal().find("the program listening on"), std::string::npos) << sender.GetLastRefusal();
    char got = 0;
    EXPECT_EQ(::read(toParent[0], &got, 1), 1);
    EXPECT_EQ(got, 'n');  // not a byte of the path went over
    ::close(toParent[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(InstanceChannelTest, TheDefaultSetUpHandsTheFileToTheFirstWindow) {
    // Every folder as a plain start picks it: the system's temporary folder holds both the
    // program's temporary folder and the channel's folder.
    const fs::path system = m_root / "sys";
    fs::create_directories(system);
    ScopedEnvValue tmp("TMPDIR", system.c_str());
    ScopedEnvValue runtime("XDG_RUNTIME_DIR", nullptr);
    ScopedEnvValue temp("PUX_TEMP_DIR", nullptr);
    ScopedEnvValue user("PUX_USER_DATA_DIR", (m_root / "user").c_str());
    CPuxApp first;  // the default folders and the default channel name
    ASSERT_EQ(first.m_strInstanceChannelName, GetDefaultInstanceChannelName());
    ASSERT_TRUE(first.InitInstance({}));
    EXPECT_TRUE(fs::is_directory(GetTempFolder()));
    EXPECT_EQ(fs::path(GetTempFolder()).parent_path().parent_path(), system);

    // A second start with "/dde FILE", as the desktop starts the program.
    EXPECT_EQ(SendWhileSpinning(GetDefaultInstanceChannelName(), {Demo()}), 1);
    EXPECT_TRUE(SpinUntil([&] { return !first.GetOpenDocuments().empty(); }));
    ASSERT_EQ(first.GetOpenDocuments().size(), 1u);
    EXPECT_EQ(first.GetOpenDocuments().front()->GetPathName(), Demo());
    QTimer::singleShot(0, qApp, [] { GetMainWindowHost()->CloseMainWindow(); });
    EXPECT_EQ(first.Run(), 0);
    first.ExitInstance();
}

TEST_F(InstanceChannelTest, TheRunningApplicationOpensTheHandedFiles) {
    CPuxApp app(Env());
    app.m_strInstanceChannelName = (m_root / "chan" / "instance").string();
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_EQ(SendWhileSpinning(app.m_strInstanceChannelName, {Demo()}), 1);
    EXPECT_TRUE(SpinUntil([&] { return !app.GetOpenDocuments().empty(); }));
    ASSERT_EQ(app.GetOpenDocuments().size(), 1u);
    QTimer::singleShot(0, qApp, [] { GetMainWindowHost()->CloseMainWindow(); });
    EXPECT_EQ(app.Run(), 0);
    app.ExitInstance();
}

TEST_F(InstanceChannelTest, ARefusedChannelOpensTheFileInAWindowOfItsOwn) {
    // Someone listens in a folder that others can enter: the start keeps its file.
    const fs::path open = MakeFolder("open", 0777);
    const std::string name = (open / "instance").string();
    QLocalServer planted;
    ASSERT_TRUE(planted.listen(QString::fromStdString(name)));
    bool bConnected = false;
    QObject::connect(&planted, &QLocalServer::newConnection, [&] { bConnected = true; });

    CPuxApp app(Env());
    app.m_strInstanceChannelName = name;
    ASSERT_TRUE(app.InitInstance({"/dde", Demo()}));
    EXPECT_FALSE(app.m_bHandedToRunningInstance);
    ASSERT_EQ(app.GetOpenDocuments().size(), 1u);
    EXPECT_EQ(app.GetOpenDocuments().front()->GetPathName(), Demo());
    QCoreApplication::processEvents();
    EXPECT_FALSE(bConnected);
    EXPECT_NE(ReadFileToString(GetErrorLogPath()).find("InstanceChannel:"), std::string::npos);
    QTimer::singleShot(0, qApp, [] { GetMainWindowHost()->CloseMainWindow(); });
    EXPECT_EQ(app.Run(), 0);
    app.ExitInstance();
}

}  // namespace
