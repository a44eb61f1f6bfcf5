// A timetable with an open password: asked before anything of it is shown or generated, in
// the window (the dialog) and without one (the terminal, never a pipe); a wrong password or
// none opens nothing.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "AppFixture.h"
#include "app/COpenPasswordDlg.h"
#include "app/OpenPassword.h"
#include "document/CPuxDoc.h"
#include "platform/DialogRunner.h"

namespace {

using app_test::CAppTest;
using app_test::CRecordingMainWindowHost;

constexpr const char* kOpenPassword =
    "Heslo \xC3\xBC"
    "1";  // with a letter of two bytes

/// A pseudo-terminal: the program reads the slave, the test types into the master.
struct SOpenPasswordTerminal {
    SOpenPasswordTerminal() { m_bOpen = ::openpty(&m_nMaster, &m_nSlave, nullptr, nullptr, nullptr) == 0; }
    ~SOpenPasswordTerminal() {
        if (m_bOpen) {
            ::close(m_nMaster);
            ::close(m_nSlave);
        }
    }
    /// Types the line once the program has turned echo off, as a user at the prompt does.
    std::thread TypeWhenQuiet(std::string line) const {
        return std::thread([this, line] {
            for (int i = 0; i < 500; ++i) {
                termios mode{};
                if (::tcgetattr(m_nSlave, &mode) == 0 && !(mode.c_lflag & ECHO)) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            const std::string typed = line + "\n";
            if (::write(m_nMaster, typed.data(), typed.size()) < 0) return;
        });
    }
    /// What the terminal showed.
    std::string Shown() const {
        std::string shown;
        const int nFlags = ::fcntl(m_nMaster, F_GETFL);
        ::fcntl(m_nMaster, F_SETFL, nFlags | O_NONBLOCK);
        char buffer[256];
        for (ssize_t n; (n = ::read(m_nMaster, buffer, sizeof buffer)) > 0;)
            shown.append(buffer, static_cast<std::size_t>(n));
        ::fcntl(m_nMaster, F_SETFL, nFlags);
        return shown;
    }
    bool m_bOpen = false;
    int m_nMaster = -1;
    int m_nSlave = -1;
};

class OpenPasswordTest : public CAppTest {
protected:
    void SetUp() override {
        CAppTest::SetUp();
        // The demo school saved with an open password.
        m_strFile = (m_root / "locked.pux").string();
        SetQuietMode(true);  // the save keeps the password
        CPuxDoc doc;
        ASSERT_TRUE(doc.ReadDocumentFile(DemoFile()));
        doc.m_strPassword = kOpenPassword;
        ASSERT_TRUE(doc.OnSaveDocument(m_strFile));
        doc.OnCloseDocument();
        SetQuietMode(false);
        ResetRecords();
    }
    std::string m_strFile;
};

TEST(OpenPasswordMatch, ComparesTheBytesTheFileKeeps) {
    struct SCase {
        const char* stored;
        const char* entered;
        bool bMatch;
    };
    for (const SCase& c : {SCase{"abc", "abc", true}, SCase{"abc", "abd", false}, SCase{"abc", "ab", false},
                           SCase{"abc", "abcd", false}, SCase{"abc", "ABC", false}, SCase{"\xC3\xBC", "\xC3\xBC", true},
                           SCase{"\xC3\xBC", "u", false}, SCase{"abc", "", false}}) {
        SCOPED_TRACE(std::string(c.stored) + " / " + c.entered);
        EXPECT_EQ(IsOpenPasswordMatch(c.stored, c.entered), c.bMatch);
    }
    std::string secret = "secret";
    WipeSecretText(secret);
    EXPECT_TRUE(secret.empty());
}

TEST_F(OpenPasswordTest, TheWindowAsksBeforeTheDocumentIsShown) {
    auto host = std::make_shared<CRecordingMainWindowHost>();
    SetMainWindowHost(host);
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({}));
    // A wrong password says so and asks again; the right one opens.
    QueueSetText(IDC_OPEN_PASSWORD_EDIT, "Heslo u1");
    QueueClick(IDOK);
    QueueSetText(IDC_OPEN_PASSWORD_EDIT, kOpenPassword);
    QueueClick(IDOK);
    CPuxDoc* pDoc = app.OpenDocumentFile(m_strFile);
    ASSERT_NE(pDoc, nullptr) << app.GetLastOpenError();
    EXPECT_TRUE(DialogRan(IDD_OPEN_PASSWORD));
    EXPECT_TRUE(pDoc->m_bUnlocked);
    EXPECT_FALSE(pDoc->IsLockedByPassword());
    ASSERT_EQ(GetAskedBoxes().size(), 1u);
    EXPECT_EQ(GetAskedBoxes()[0].m_strText, "The password is wrong.");
    EXPECT_EQ(pDoc->m_strPassword, kOpenPassword);  // a later save keeps it
    app.ExitInstance();
}

TEST_F(OpenPasswordTest, WithoutThePasswordNothingOpens) {
    auto host = std::make_shared<CRecordingMainWindowHost>();
    SetMainWindowHost(host);
    {
        // A wrong password, then Cancel.
        CPuxApp app(Env());
        ASSERT_TRUE(app.InitInstance({}));
        QueueSetText(IDC_OPEN_PASSWORD_EDIT, "wrong");
        QueueClick(IDOK);
        QueueClick(IDCANCEL);
        EXPECT_EQ(app.OpenDocumentFile(m_strFile), nullptr);
        EXPECT_TRUE(app.GetOpenDocuments().empty());
        EXPECT_EQ(app.GetActiveFrameDocument(), nullptr);
        EXPECT_NE(app.GetLastOpenError().find("not opened"), std::string::npos) << app.GetLastOpenError();
        EXPECT_EQ(GetProfileString("Recent File List", "File1"), "");
        app.ExitInstance();
    }
    ResetRecords();
    {
        // Named on the command line: the start ends, nothing shown.
        CPuxApp app(Env());
        EXPECT_FALSE(app.InitInstance({m_strFile}));  // the dialog is cancelled for want of actions
        EXPECT_TRUE(DialogRan(IDD_OPEN_PASSWORD));
        EXPECT_TRUE(app.GetOpenDocuments().empty());
        app.ExitInstance();
    }
}

TEST_F(OpenPasswordTest, TheRecentFileIsNotReadBehindItsPassword) {
    // The version check and the questionnaire read a copy of the most recent file on their own.
    WriteProfileString("Recent File List", "File1", m_strFile);
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_EQ(app.LoadRecentDocumentCopy(), nullptr);
    app.ExitInstance();
}

TEST_F(OpenPasswordTest, WithoutAWindowTheTerminalAsksWithTheTextHidden) {
    SOpenPasswordTerminal terminal;
    ASSERT_TRUE(terminal.m_bOpen);
    {
        CPuxApp app(Env());
        app.m_nPasswordInputFd = terminal.m_nSlave;
        std::thread typist = terminal.TypeWhenQuiet(kOpenPassword);
        const bool bStarted = app.InitInstance({m_strFile});
        typist.join();
        ASSERT_TRUE(bStarted) << app.GetLastOpenError();
        ASSERT_EQ(app.GetOpenDocuments().size(), 1u);
        EXPECT_TRUE(app.GetOpenDocuments().front()->m_bUnlocked);
        app.ExitInstance();
    }
    // The terminal asked; what was typed never showed, and the terminal echoes again afterwards.
    const std::string shown = terminal.Shown();
    EXPECT_NE(shown.find("Password of " + m_strFile + ": "), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Heslo"), std::string::npos) << shown;
    termios mode{};
    ASSERT_EQ(::tcgetattr(terminal.m_nSlave, &mode), 0);
    EXPECT_TRUE(mode.c_lflag & ECHO);
    {
        CPuxApp app(Env());
        app.m_nPasswordInputFd = terminal.m_nSlave;
        std::thread typist = terminal.TypeWhenQuiet("Heslo u1");
        EXPECT_FALSE(app.InitInstance({m_strFile}));
        typist.join();
        EXPECT_TRUE(app.GetOpenDocuments().empty());
        EXPECT_EQ(app.GetLastOpenError(), "The password of " + m_strFile + " is wrong; the file was not opened.");
        app.ExitInstance();
    }
}

TEST_F(OpenPasswordTest, TheBatchWithoutATerminalRefusesAndGeneratesNothing) {
    const std::filesystem::path work = m_root / "work";
    std::filesystem::create_directories(work);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(work);
    const int nInput = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(nInput, 0);
    {
        CPuxApp app(Env());
        app.m_nPasswordInputFd = nInput;
        EXPECT_FALSE(app.InitInstance({m_strFile, "/g"}));
        EXPECT_EQ(app.GetLastOpenError(), "The file " + m_strFile +
                                              " is protected by an open password, and there is no terminal to "
                                              "ask for it on; it was not opened.");
        EXPECT_TRUE(app.GetOpenDocuments().empty());
        app.ExitInstance();
    }
    ::close(nInput);
    std::filesystem::current_path(previous);
    EXPECT_FALSE(std::filesystem::exists(work / "gener.txt"));
    EXPECT_FALSE(std::filesystem::exists(work / "locked_1.pux"));
}

}  // namespace
