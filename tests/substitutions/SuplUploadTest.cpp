// Publishing: the upload package (ids, dates, the changed-days summary, the day files and
// what an all-weekend range writes), the notification list, and sending the package to a
// local HTTPS test server whose certificate is checked.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "SuplFixture.h"
#include "core/XMLNode.h"
#include "platform/Translate.h"
#include "substitutions/SuplUpload.h"

using namespace suplfix;

namespace {

// These tests drive publishing from a small fixture year: an absence or a substitution changes a
// day, the writers put text files into an upload folder, and the tests read those back and compare
// them. The package is built in a fixed order: the day files and the database are written, the
// files are collected, and then they are sent. XML for a day or for the notices is also built in
// memory, without a file. The last test posts the package to a child process that serves HTTPS on
// this machine.
std::string SuplUploadRead(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SuplUpload, IdsAndDates) {
    // Ids are written as 16 upper-case hex digits, padded on the left: 0xABC gets 13 zeros before
    // its three digits.
    EXPECT_EQ(FormatUploadId(0xABCULL), "0000000000000ABC");
    EXPECT_EQ(FormatUploadId(0xFEDCBA9876543210ULL), "FEDCBA9876543210");
    SuplYear y;
    EXPECT_EQ(FormatUploadDate(y.doc, kMonday), "2023-09-04");
    // Ids are stable (made from the name) and differ between kinds.
    const CSuplUcitel& t1 = *y.T("T1");
    EXPECT_EQ(GetUploadId(t1, 3), GetUploadId(t1, 3));
    EXPECT_NE(GetUploadId(t1, 3), GetUploadId(*y.T("T2"), 3));
    // The second argument is the kind, so the same teacher under kinds 3 and 6 must give two
    // different ids.
    EXPECT_NE(GetUploadId(t1, 3), GetUploadId(t1, 6));
}

TEST(SuplUpload, ChangedDaysSummaryStopsOnceWithDots) {
    SuplYear y;
    EXPECT_EQ(BuildChangedDaysSummary(y.doc), "");
    for (auto& e : y.doc.m_calendar) e.m_nChanged = 0;
    // Ten changed days in a row, 10 to 19, are enough to make the summary cut itself short.
    for (int d = 10; d < 20; ++d) y.doc.m_calendar[static_cast<std::size_t>(d)].m_nChanged = 1;
    const std::string summary = BuildChangedDaysSummary(y.doc);
    ASSERT_GE(summary.size(), 3u);
    EXPECT_EQ(summary.substr(summary.size() - 3), "...");
    // The first "..." found is also the one at the very end, so no other stands in the text.
    EXPECT_EQ(summary.find("..."), summary.size() - 3);  // once
    EXPECT_GT(summary.size() - 3, 40u);
    // rfind with position 0 tests only the start of the string: the list must begin with the first
    // changed day.
    EXPECT_EQ(summary.rfind(y.doc.DayDateText(10), 0), 0u);
}

TEST(SuplUpload, AllWeekendRangeWritesOnlyTheDate) {
    SuplYear y;
    const auto folder = y.doc.m_folder / "upload";
    const int nSaturday = kMonday + 5;
    for (int d : {nSaturday, nSaturday + 1}) y.doc.MarkDayChanged(d);
    std::string error;
    // False with an empty error means there is nothing to publish; a failure would fill in the
    // error.
    EXPECT_FALSE(WriteSubstitutionUpload(y.doc, {nSaturday, nSaturday + 1, false}, folder, "1.0", error));
    EXPECT_TRUE(error.empty());
    std::vector<std::string> names;
    for (const auto& f : std::filesystem::directory_iterator(folder)) names.push_back(f.path().filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"date.txt"}));
    EXPECT_EQ(SuplUploadRead(folder / "date.txt"), "2023-09-09");
    // Although the call returned false, the two days it covered are dealt with: Saturday's change
    // flag reads 0 and Sunday's upload mark 1.
    EXPECT_EQ(y.doc.m_calendar[nSaturday].m_nChanged, 0);
    EXPECT_EQ(y.doc.m_calendar[nSaturday + 1].m_nUploadMark, 1);
}

TEST(SuplUpload, DayFilesOfARange) {
    SuplYear y;
    y.Absent("T1", kMonday);
    const auto& day = y.doc.m_records.Day(kMonday);
    ASSERT_FALSE(day.empty());
    // The absence has already touched the calendar. With all flags at 0, the substitution set
    // below is the only change left for the changed-days-only range to find.
    for (auto& e : y.doc.m_calendar) e.m_nChanged = 0;
    // A borrowed pointer to the first record that is not a duty; the day's list keeps ownership.
    CRurazuriziAbstract* pCard = nullptr;
    for (const auto& r : day)
        if (!r->IsDuty() && !pCard) pCard = r.get();
    ASSERT_TRUE(pCard);
    y.doc.SetSubstitute(pCard, y.T("T2"));
    const auto folder = y.doc.m_folder / "upload";
    std::string error;
    // Only the changed days of the whole year: Monday alone.
    ASSERT_TRUE(WriteSubstitutionUpload(y.doc, {0, y.doc.m_nDayCount - 1, true}, folder, "1.0", error)) << error;
    EXPECT_EQ(SuplUploadRead(folder / "date_extra.txt"), "2023-09-04");
    ASSERT_TRUE(WriteSubstitutionDatabase(y.doc, folder, "1.0", error)) << error;
    const auto files = CollectUploadFiles(y.doc, folder);
    // The four are date.txt, date_extra.txt, Monday's day file and subst_db.txt, so the database
    // has to be written before collecting.
    ASSERT_EQ(files.size(), 4u);

    auto dayXml = XMLNode::Parse(SuplUploadRead(folder / "subst_upload2023-09-04.txt"));
    ASSERT_TRUE(dayXml);
    EXPECT_EQ(dayXml->GetAttribute("date"), "2023-09-04");
    const XMLNode* absents = dayXml->FindChild("absents");
    ASSERT_TRUE(absents);
    ASSERT_EQ(absents->GetChildCount(), 1);
    EXPECT_EQ(absents->GetChild(0)->GetAttribute("teacherid"), FormatUploadId(GetUploadId(*y.T("T1"), 3)));
    const XMLNode* substitutions = dayXml->FindChild("substitutions");
    ASSERT_TRUE(substitutions);
    EXPECT_EQ(substitutions->GetChildCount(), static_cast<int>(day.size()));
    // The first card record changed its teacher from T1 to T2.
    const std::string text = SuplUploadRead(folder / "subst_upload2023-09-04.txt");
    // The text is compared as written, so the order of the attributes (column, old, new) is part
    // of the check.
    EXPECT_NE(text.find("column=\"teacherids\" old=\"" + FormatUploadId(GetUploadId(*y.T("T1"), 3)) + "\" new=\"" +
                        FormatUploadId(GetUploadId(*y.T("T2"), 3)) + "\""),
              std::string::npos)
        << text;

    // A day without absences and records: empty elements.
    const auto empty = BuildSubstitutionDayXml(y.doc, kMonday + 1, "1.0");
    const std::string emptyText = empty->GetXmlText(0);
    EXPECT_NE(emptyText.find("<absents/>"), std::string::npos) << emptyText;
    EXPECT_NE(emptyText.find("<substitutions/>"), std::string::npos) << emptyText;

    const auto db = XMLNode::Parse(SuplUploadRead(folder / "subst_db.txt"));
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->FindChild("teachers"));
    EXPECT_EQ(db->FindChild("teachers")->GetChildCount(), 3);
}

TEST(SuplUpload, AbsentClassLessonsAreCancelled) {
    SuplYear y;
    y.ClassAbsent("1A", kMonday);
    const auto root = BuildSubstitutionDayXml(y.doc, kMonday, "1.0");
    const XMLNode* substitutions = root->FindChild("substitutions");
    ASSERT_TRUE(substitutions);
    // 1A: the double lesson (2 periods) and T3's lesson, all cancelled.
    ASSERT_EQ(substitutions->GetChildCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const XMLNode* s = substitutions->GetChild(i);
        // A cancelled lesson is marked twice: by its first child element and by an attribute on
        // the substitution itself.
        EXPECT_EQ(s->GetChild(0)->GetName(), "cancelled");
        EXPECT_EQ(s->GetAttribute("cancelled"), "1");
    }
}

TEST(SuplUpload, NotificationList) {
    SuplYear y;
    y.Absent("T1", kMonday);
    auto& day = y.doc.m_records.Day(kMonday);
    CRurazuriziAbstract* pCard = nullptr;
    for (auto& r : day)
        if (!r->IsDuty() && !pCard) pCard = r.get();
    ASSERT_TRUE(pCard);
    y.doc.SetSubstitute(pCard, y.T("T3"));
    // The address is set after the substitution but before the notices are built, which is early
    // enough for it to appear in them.
    y.T("T3")->m_strEmail = "t3@school.example";
    const auto root = BuildTeacherNoticesXml(y.doc, kMonday);
    EXPECT_EQ(root->GetAttribute("date"), "2023-09-04");
    ASSERT_EQ(root->GetChildCount(), 2);  // the date and T3 only
    const XMLNode* t = root->GetChild(1);
    EXPECT_EQ(t->GetAttribute("name"), "T3");
    EXPECT_EQ(t->GetAttribute("email"), "t3@school.example");
    EXPECT_EQ(t->GetAttribute("tel"), "");
    EXPECT_EQ(t->GetAttribute("sms").rfind(TranslateText("#1474") + " 4.9.\n", 0), 0u);
    std::string error;
    const std::string path = ExportTeacherNotices(y.doc, kMonday, y.doc.m_folder / "Export" / "subst", error);
    ASSERT_FALSE(path.empty()) << error;
    EXPECT_EQ(std::filesystem::path(path).filename(), "subst_sms2023-09-04.xml");
    const std::string text = SuplUploadRead(path);
    // The line break in the message has to be a character reference, because an XML parser turns a
    // raw newline inside an attribute into a space.
    EXPECT_NE(text.find("&#010;"), std::string::npos);
    EXPECT_EQ(text.rfind("<substitution_sms", 0), 0u);  // no declaration

    // No record concerns anyone: the root alone.
    const auto none = BuildTeacherNoticesXml(y.doc, kMonday + 1);
    // The one child is the date, which is there even when nobody has to be told.
    EXPECT_EQ(none->GetChildCount(), 1);
}

/// A local HTTPS server (python3, a certificate made for the test) that stores what it gets.
class SuplTestServer {
public:
    // Makes the certificate, writes the script, starts it as a child process and waits for its
    // port. Any failure leaves the port at 0, which the test checks through Port().
    explicit SuplTestServer(const std::filesystem::path& dir) : m_dir(dir) {
        const std::string gen =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost "
            "-addext subjectAltName=DNS:localhost,IP:127.0.0.1 -keyout '" +
            (dir / "key.pem").string() + "' -out '" + (dir / "cert.pem").string() + "' >/dev/null 2>&1";
        if (std::system(gen.c_str()) != 0) return;
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the fork. The script binds port 0 to get a free port, and renames port.tmp
        // to port so that a half-written number is never read.
        std::ofstream(dir / "server.py") << R"PY(
import http.server, ssl, sys, os
d = sys.argv[1]
class H(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        n = int(self.headers.get('Content-Length', 0))
        body = self.rfile.read(n)
        open(os.path.join(d, 'received.bin'), 'wb').write(body)
        self.send_response(200)
        self.end_headers()
        self.wfile.write(b'ok')
    def log_message(self, *a):
        pass
s = http.server.HTTPServer(('127.0.0.1', 0), H)
c = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
c.load_cert_chain(os.path.join(d, 'cert.pem'), os.path.join(d, 'key.pem'))
s.socket = c.wrap_socket(s.socket, server_side=True)
open(os.path.join(d, 'port.tmp'), 'w').write(str(s.server_address[1]))
os.rename(os.path.join(d, 'port.tmp'), os.path.join(d, 'port'))
s.serve_forever()
)PY";
        m_pid = fork();
        if (m_pid == 0) {
            execlp("python3", "python3", (dir / "server.py").c_str(), dir.c_str(), static_cast<char*>(nullptr));
            // Reached only if python3 could not be started. _exit ends the child at once, so it
            // neither runs the parent's exit handlers nor goes on with the tests.
            _exit(127);
        }
        // Waits at most 200 times 50 ms, about 10 seconds.
        for (int i = 0; i < 200 && !std::filesystem::exists(dir / "port"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // If the file never appeared, the read gives an empty string and atoi turns that into 0.
        m_nPort = std::atoi(SuplUploadRead(dir / "port").c_str());
    }
    ~SuplTestServer() {
        // The check matters: kill with -1 would signal every process the user may signal. waitpid
        // then reaps the child so that no zombie is left.
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    int Port() const { return m_nPort; }
    // The certificate is self-signed, so it serves as its own authority.
    std::string Ca() const { return (m_dir / "cert.pem").string(); }

private:
    std::filesystem::path m_dir;
    pid_t m_pid = -1;
    int m_nPort = 0;
};

TEST(SuplUpload, SendsOnlyOverCheckedHttps) {
    SuplYear y;
    y.Absent("T1", kMonday);
    const auto folder = y.doc.m_folder / "upload";
    std::string error;
    ASSERT_TRUE(WriteSubstitutionUpload(y.doc, {kMonday, kMonday, false}, folder, "1.0", error)) << error;
    ASSERT_TRUE(WriteSubstitutionDatabase(y.doc, folder, "1.0", error)) << error;
    const auto files = CollectUploadFiles(y.doc, folder);

    EXPECT_FALSE(SendUploadPackage("http://127.0.0.1:1/", files, "", error));
    // The word in the error shows that the scheme was refused, not that connecting to the port
    // failed.
    EXPECT_NE(error.find("https"), std::string::npos);

    const auto serverDir = y.doc.m_folder / "server";
    // The folder must exist first, since openssl writes the key and certificate into it.
    std::filesystem::create_directories(serverDir);
    SuplTestServer server(serverDir);
    ASSERT_GT(server.Port(), 0) << "the test server did not start";
    // The host name has to match the certificate, which is made out to localhost.
    const std::string url = "https://localhost:" + std::to_string(server.Port()) + "/upload";
    // The server's own certificate is not trusted by the system: refused.
    EXPECT_FALSE(SendUploadPackage(url, files, "", error));
    // Has to come before the successful send, which creates this file.
    EXPECT_FALSE(std::filesystem::exists(serverDir / "received.bin"));
    // Trusting it, the package arrives with every file.
    ASSERT_TRUE(SendUploadPackage(url, files, server.Ca(), error)) << error;
    // The server stores the body before it answers 200, so after a successful send the file can be
    // read.
    const std::string body = SuplUploadRead(serverDir / "received.bin");
    for (const char* name : {"subst_db.txt", "subst_upload2023-09-04.txt", "date.txt", "date_extra.txt"})
        EXPECT_NE(body.find(std::string("name=\"") + name + "\""), std::string::npos) << name;
    // Clearing the change flags is a separate step, taken once the send has succeeded.
    ClearUploadedDayChanges(y.doc);
    EXPECT_EQ(y.doc.m_calendar[kMonday].m_nChanged, 0);
}

}  // namespace
