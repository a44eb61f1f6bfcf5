// Crash reports: a child process that faults on purpose leaves the report and the recovery
// copy of its open timetable in the report folder; the next start offers them, and a local
// server receives the report only after the user agreed; without the crash-report service
// nothing is packed.

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <mutex>
#include <thread>

#include "AppFixture.h"
#include "app/CrashReport.h"
#include "document/CPuxDoc.h"
#include "fixtures/SchoolGenerator.h"
#include "model/CRok.h"
#include "ui/DialogServices.h"

namespace app_test {
namespace {

/// A local HTTP server: answers every request with 200 and "1", and keeps the requests.
class CCrashTestServer {
public:
    // The port stays 0 in the bind, so the system picks a free one and getsockname reads it back;
    // tests running side by side do not collide. The thread starts last, when the socket is
    // already listening, so a client may connect as soon as the constructor returns.
    CCrashTestServer() {
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_nPort = ntohs(addr.sin_port);
        listen(m_fd, 8);
        m_thread = std::thread([this] { Serve(); });
    }
    // The thread is joined before the socket is closed, because Serve still polls m_fd until it
    // sees the flag.
    ~CCrashTestServer() {
        m_bStop = true;
        m_thread.join();
        close(m_fd);
    }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(m_nPort); }
    // Returns a copy made under the lock, since the server thread may append while the test reads.
    std::vector<std::string> Requests() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

private:
    void Serve() {
        while (!m_bStop) {
            pollfd pfd{m_fd, POLLIN, 0};
            // The 50 ms limit lets the loop look at m_bStop again when no client comes; a blocking
            // accept would keep the destructor waiting in join.
            if (poll(&pfd, 1, 50) <= 0) continue;
            const int client = accept(m_fd, nullptr, nullptr);
            if (client < 0) continue;
            std::string request;
            char buffer[4096];
            // A request may arrive in several pieces, so its end is worked out anew after each
            // one. With the blank line found at offset 100 and a Content-Length of 20, reading
            // goes on until 124 bytes are there: 100, the 4 bytes of the blank line and the body.
            // A GET without a length is complete at the blank line.
            for (;;) {
                const std::size_t headerEnd = request.find("\r\n\r\n");
                if (headerEnd != std::string::npos) {
                    const std::size_t lengthAt = request.find("Content-Length: ");
                    const std::size_t length =
                        lengthAt == std::string::npos ? 0 : std::stoul(request.substr(lengthAt + 16));
                    if (request.size() >= headerEnd + 4 + length) break;
                }
                pollfd in{client, POLLIN, 0};
                // A client that stays silent for two seconds is not waited for any longer; what
                // came so far is still answered and kept.
                if (poll(&in, 1, 2000) <= 0) break;
                const ssize_t n = recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            const std::string reply = "HTTP/1.0 200 OK\r\nContent-Length: 1\r\n\r\n1";
            // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
            // SIGPIPE would end the whole test process.
            send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            close(client);
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back(request);
        }
    }

    int m_fd = -1;
    int m_nPort = 0;
    // Written by the test's thread and read by the server's, hence atomic.
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<std::string> m_requests;
};

// Shared by the child and by the test that generates the school again for comparison, so both have
// to use the same size.
SSchoolSize CrashSchoolSize() {
    SSchoolSize size;
    size.nClasses = 2;
    size.nTeachers = 3;
    size.nRooms = 2;
    size.nLessons = 6;
    size.nStudents = 0;
    return size;
}

/// Runs a child that opens a school, installs the handler and faults; answers how it ended.
int CrashChild(const std::string& folder, const std::string& errorLog) {
    // The fault must not end the test run, so it happens in a forked copy of the process; the
    // parent only waits and hands back the raw wait status for WIFSIGNALED and WTERMSIG.
    const pid_t pid = fork();
    if (pid == 0) {
        CPuxDoc doc;
        doc.AdoptRok(GenerateSchool(CrashSchoolSize(), &doc));
        SCrashSetup setup;
        setup.m_strFolder = folder;
        setup.m_strVersion = "2025.4.1";
        setup.m_strErrorLog = errorLog;
        // The backup mark is on only while the bytes are made. The lambda holds doc by reference,
        // which works because doc is still alive in the child when the fault comes.
        setup.m_saveActiveDocument = [&doc] {
            doc.m_bBackupCopy = 1;
            std::vector<std::uint8_t> bytes = doc.SaveToBytes();
            doc.m_bBackupCopy = 0;
            return bytes;
        };
        InstallCrashHandler(std::move(setup));
        // The child inherits the parent's action trail. Clearing it leaves "o:school" as the only
        // entry, which the description test expects as "o:school/".
        ClearActionTrail();
        AppendActionTrail("o:school");
        // The volatile target keeps the compiler from dropping a store whose result nobody reads.
        volatile int* pNowhere = nullptr;
        *pNowhere = 1;  // the fault
        _exit(0);       // not reached
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

class CrashReportTest : public CAppTest {
protected:
    void TearDown() override {
        UninstallCrashHandler();
        CAppTest::TearDown();
    }
    // Ends with a slash, because the tests append file names directly.
    std::string ReportFolder() const { return UserFolder() + "crash/"; }
};

TEST_F(CrashReportTest, AChildThatFaultsLeavesTheReportAndARecoveryCopy) {
    // A known line in the error log, so that its copy in error.txt can be compared exactly.
    WriteBytes(TempFolder() + "tterror.log", "Start\n");
    const int status = CrashChild(ReportFolder(), TempFolder() + "tterror.log");
    // The fault ends the child as it would have without the handler.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    const std::optional<SCrashReport> report = FindPendingCrashReport(ReportFolder());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->m_nSignal, SIGSEGV);
    // The child writes through a null pointer, so the reported address is 0.
    EXPECT_EQ(report->m_strAddress, "0");
    EXPECT_EQ(report->m_strVersion, "2025.4.1");
    EXPECT_TRUE(report->m_bRecoveryCopy);
    // 11 is SIGSEGV on Linux. rfind with position 0 looks only at the start of the text, so a
    // result of 0 means "begins with".
    EXPECT_EQ(ReadBytes(ReportFolder() + "stack.txt").rfind("signal 11", 0), 0u);
    EXPECT_EQ(ReadBytes(ReportFolder() + "error.txt"), "Start\n");
    const std::string description = ReadBytes(ReportFolder() + "popis.txt");
    // The first line is empty because nobody has typed a description, then come two blank lines,
    // the trail and the program part. What follows depends on the machine and is left out of the
    // comparison.
    EXPECT_EQ(description.rfind("\r\n\r\n\r\no:school/\r\nTimeTable\r\n", 0), 0u) << description;

    // The recovery copy is the whole timetable.
    CPuxDoc copy;
    ASSERT_TRUE(copy.ReadDocumentFile(ReportFolder() + "crash.pux")) << copy.GetLastError();
    CPuxDoc original;
    original.AdoptRok(GenerateSchool(CrashSchoolSize(), &original));
    EXPECT_EQ(copy.m_pRok->m_lstKarty.GetCount(), original.m_pRok->m_lstKarty.GetCount());
    EXPECT_EQ(copy.m_pRok->m_lstUcitelia.GetCount(), original.m_pRok->m_lstUcitelia.GetCount());

    // Offered once.
    MarkCrashReportOffered(ReportFolder());
    EXPECT_FALSE(FindPendingCrashReport(ReportFolder()));
}

TEST_F(CrashReportTest, TheNextStartSendsTheReportOnlyAfterConsentAndOpensTheRecoveryCopy) {
    CCrashTestServer server;
    // Both sites point to the local server, so whichever one the start asks, the request ends up
    // in its list.
    WriteProfileString("Web", "Site", server.Address());
    WriteProfileString("Web", "FeedbackSite", server.Address());
    auto host = std::make_shared<CRecordingMainWindowHost>();
    SetMainWindowHost(host);

    // "No": nothing leaves the computer; the copy is not opened either.
    ASSERT_TRUE(WIFSIGNALED(CrashChild(ReportFolder(), TempFolder() + "tterror.log")));
    {
        // The questions come up inside InitInstance, so the answers are queued before it, in the
        // order in which they are asked.
        QueueAnswer(IDNO);  // send?
        QueueAnswer(IDNO);  // open the recovery copy?
        CPuxApp app(Env());
        ASSERT_TRUE(app.InitInstance({}));
        ASSERT_GE(GetAskedBoxes().size(), 2u);
        // The question has to name both where the report would go and the folder it lies in, so
        // that the user can look before agreeing.
        EXPECT_NE(GetAskedBoxes()[0].m_strText.find(server.Address() + "/feedback.php"), std::string::npos);
        EXPECT_NE(GetAskedBoxes()[0].m_strText.find(ReportFolder()), std::string::npos);
        EXPECT_TRUE(app.GetOpenDocuments().empty());
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    // Not even the request that asks for the service may go out after "No". The refusal also
    // settles the report: it is no longer pending for another start.
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_FALSE(FindPendingCrashReport(ReportFolder()));

    // A new crash, "Yes": the service is asked, then both parts go; the copy opens untitled.
    ASSERT_TRUE(WIFSIGNALED(CrashChild(ReportFolder(), TempFolder() + "tterror.log")));
    ClearAskedBoxes();
    {
        QueueAnswer(IDYES);     // send?
        QueueAnswer(IDCANCEL);  // the update message: no web page
        QueueAnswer(IDYES);     // open the recovery copy?
        CPuxApp app(Env());
        ASSERT_TRUE(app.InitInstance({}));
        const std::vector<std::string> requests = server.Requests();
        // Three requests in a fixed order: the GET that asks for the service, the POST with
        // puxcrash.zip and the POST with puxplus.zip.
        ASSERT_EQ(requests.size(), 3u);
        EXPECT_EQ(requests[0].rfind("GET /helper/cr.php ", 0), 0u);
        EXPECT_EQ(requests[1].rfind("POST /feedback.php ", 0), 0u);
        EXPECT_NE(requests[1].find("CRASH 0 " + app.GetVersionString(true)), std::string::npos);
        EXPECT_NE(requests[1].find("filename=\"puxcrash.zip\""), std::string::npos);
        EXPECT_NE(requests[2].find("PLUS CRASH 0 "), std::string::npos);
        EXPECT_NE(requests[2].find("filename=\"puxplus.zip\""), std::string::npos);
        EXPECT_TRUE(std::filesystem::exists(ReportFolder() + "puxplus.zip"));
        ASSERT_EQ(app.GetOpenDocuments().size(), 1u);
        CPuxDoc* pCopy = app.GetOpenDocuments()[0];
        EXPECT_EQ(pCopy->GetTitle(), "Recovered after a crash");
        // Without a path the recovered timetable is not tied to crash.pux in the report folder,
        // and the recent files do not list it either.
        EXPECT_TRUE(pCopy->GetPathName().empty());
        EXPECT_TRUE(app.GetRecentFiles().empty());
        SetQuietMode(true);
        EXPECT_EQ(app.ExitInstance(), 0);
    }
}

TEST_F(CrashReportTest, WithoutTheServiceNothingIsPackedAndTheUpdateMessageShows) {
    ASSERT_TRUE(WIFSIGNALED(CrashChild(ReportFolder(), TempFolder() + "tterror.log")));
    const std::optional<SCrashReport> report = FindPendingCrashReport(ReportFolder());
    ASSERT_TRUE(report);
    SCrashSendSetup send;
    send.m_strWebSite = "http://127.0.0.1:1";  // nothing listens there
    send.m_strFeedbackSite = send.m_strWebSite;
    QueueAnswer(IDCANCEL);
    // The answer 1 goes with a service that could not be reached: the user sees the update
    // message, and neither package is written.
    EXPECT_EQ(SendCrashReport(*report, send), 1);
    ASSERT_EQ(GetAskedBoxes().size(), 1u);
    EXPECT_EQ(GetAskedBoxes()[0].m_strText.rfind("Please make sure you are using the latest version", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(ReportFolder() + "puxcrash.zip"));
    EXPECT_FALSE(std::filesystem::exists(ReportFolder() + "puxplus.zip"));
}

// Six parts joined by CR LF: the user's text, two blank lines, the trail, the program part and the
// system. The flag turns "TimeTable" into "Subst". Empty parts keep their line, which is why the
// second result has four line ends before "Subst".
TEST(CrashDescription, LinesInTheirOrder) {
    EXPECT_EQ(BuildCrashDescription("dist", "T1/o:a/", false, "Linux"),
              "dist\r\n\r\n\r\nT1/o:a/\r\nTimeTable\r\nLinux");
    EXPECT_EQ(BuildCrashDescription("", "", true, "x"), "\r\n\r\n\r\n\r\nSubst\r\nx");
}

}  // namespace
}  // namespace app_test
