// Opening, saving and closing timetable files: what a refused or failed open leaves
// behind, saves that fail without losing the old file, the password question and the
// question whether to save changes.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "DocumentFixtures.h"
#include "document/Backup.h"
#include "lessons/CVztah.h"
#include "lessons/CVztahAdv.h"
#include "model/CRok.h"
#include "platform/CodePage.h"
#include "platform/FileChooser.h"
#include "records/CUcitel.h"

using namespace docfix;
namespace fs = std::filesystem;

namespace {

class DocumentFile : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("pux-doc-file-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "backup");
        SetBackupFolder(m_dir / "backup");
    }
    void TearDown() override {
        SetBackupFolder({});
        fs::remove_all(m_dir);
    }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    int BackupCount() const {
        return static_cast<int>(std::distance(fs::directory_iterator(m_dir / "backup"), fs::directory_iterator()));
    }
    static void WriteFile(const std::string& path, const Bytes& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static Bytes ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path m_dir;
    ScopedBoxes m_boxes;
};

CUcitel* AddTeacher(CPuxDoc& doc, const std::string& name) {
    auto* pUcitel = new CUcitel;
    pUcitel->SetName(name);
    doc.m_pRok->AddUcitel(pUcitel);
    return pUcitel;
}

}  // namespace

TEST_F(DocumentFile, SaveAndOpenGoThroughTheFileWithBackups) {
    CPuxDoc doc;
    AddTeacher(doc, "Adams");
    ASSERT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.OnSaveDocument(Path("school.pux")));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), Path("school.pux"));
    EXPECT_EQ(doc.GetTitle(), "school.pux");
    EXPECT_EQ(BackupCount(), 1);
    EXPECT_FALSE(fs::exists(Path("school.pux") + ".tmp~"));

    CPuxDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(Path("school.pux")));
    EXPECT_EQ(opened.m_pRok->m_lstUcitelia.GetCount(), 1);
    EXPECT_EQ(opened.GetPathName(), Path("school.pux"));
    EXPECT_FALSE(opened.m_bUnlocked);  // the application decides about the password
    EXPECT_FALSE(opened.IsModified());
    EXPECT_EQ(BackupCount(), 2);
    EXPECT_TRUE(GetAskedBoxes().empty());
    EXPECT_TRUE(CPuxDoc::OnTestLoadFile(Path("school.pux")));
}

// A file that is refused (newer version, not a timetable, damaged) leaves no document
// under its name: nothing can be saved over it afterwards.
TEST_F(DocumentFile, RefusedFilesLeaveNoDocumentUnderTheirName) {
    CPuxDoc good;
    const Bytes goodBytes = good.SaveToBytes();
    SFixture wrongMagic;
    wrongMagic.nVersion = 300;
    wrongMagic.magic = "WORD";
    SFixture newer;
    newer.nVersion = kNewestReadableFileVersion + 1;
    const Bytes truncated(goodBytes.begin(), goodBytes.begin() + static_cast<std::ptrdiff_t>(goodBytes.size() / 2));
    const std::string text = "Hello, this is a letter and no timetable.\n";
    // The reason names what the file is before the reader's words on where it stopped.
    const struct {
        const char* pszName;
        Bytes bytes;
        const char* pszReason;
    } files[] = {
        {"newer.pux", MakeFixture(newer), "newer version"},
        {"word.pux", MakeFixture(wrongMagic), "not a timetable"},
        {"short.pux", truncated, "it ends too early, so it is incomplete or damaged"},
        {"empty.pux", {}, "is not a timetable file"},
        {"letter.pux", Bytes(text.begin(), text.end()), "is not a timetable file"},
    };
    for (const auto& [name, bytes, pszReason] : files) {
        SCOPED_TRACE(name);
        const std::string path = Path(name);
        WriteFile(path, bytes);
        const int nBackups = BackupCount();
        ClearAskedBoxes();
        CPuxDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(path));
        EXPECT_EQ(BackupCount(), nBackups + 1);  // the file was backed up before it was read
        EXPECT_EQ(GetAskedBoxes().size(), 1u);    // one message says why
        EXPECT_NE(doc.GetLastError().find(pszReason), std::string::npos) << doc.GetLastError();
        EXPECT_TRUE(doc.GetPathName().empty());
        EXPECT_FALSE(doc.DoFileSave());
        EXPECT_FALSE(doc.OnSaveDocument(path));
        EXPECT_EQ(ReadFile(path), bytes);
        EXPECT_FALSE(CPuxDoc::OnTestLoadFile(path));
    }
    CPuxDoc missing;
    EXPECT_FALSE(missing.OnOpenDocument(Path("missing.pux")));
    EXPECT_FALSE(fs::exists(Path("missing.pux")));
}

// Saving writes a temporary file and renames it over the old one: when the write fails,
// the old file is untouched, the document stays modified and the message gives the reason.
TEST_F(DocumentFile, FailedSaveLosesNothing) {
    CPuxDoc doc;
    AddTeacher(doc, "Adams");
    const std::string path = Path("school.pux");
    ASSERT_TRUE(doc.OnSaveDocument(path));
    const Bytes before = ReadFile(path);
    const int nBackups = BackupCount();
    const CTimeSpan span = doc.m_spanEditing;

    AddTeacher(doc, "Baker");
    ClearAskedBoxes();
    // A file-size limit makes the write fail part-way, as a full disk would.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = before.size() / 2;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool bSaved = doc.OnSaveDocument(path);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(bSaved);
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.m_spanEditing, span);
    EXPECT_EQ(BackupCount(), nBackups);  // a failed save makes no backup
    ASSERT_EQ(GetAskedBoxes().size(), 1u);
    EXPECT_NE(GetAskedBoxes()[0].m_strText.find("File too large"), std::string::npos) << GetAskedBoxes()[0].m_strText;
    EXPECT_NE(doc.GetLastError().find(path), std::string::npos);
    // Nothing but the file itself and the backup folder is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 2);

    EXPECT_TRUE(doc.OnSaveDocument(path));
    CPuxDoc reread;
    ASSERT_TRUE(reread.OnOpenDocument(path));
    EXPECT_EQ(reread.m_pRok->m_lstUcitelia.GetCount(), 2);
}

TEST_F(DocumentFile, PasswordQuestionKeepsClearsOrCancels) {
    struct Case {
        int nAnswer;
        bool bSaved;
        const char* pszStored;
    };
    for (const Case& c : {Case{IDYES, true, "open sesame"}, Case{IDNO, true, ""}, Case{IDCANCEL, false, ""}}) {
        SCOPED_TRACE(c.nAnswer);
        const std::string path = Path("locked.pux");
        fs::remove(path);
        const int nBackups = BackupCount();
        CPuxDoc doc;
        doc.m_strPassword = "open sesame";
        doc.SetModifiedFlag();
        ClearAskedBoxes();
        QueueAnswer(c.nAnswer);
        EXPECT_EQ(doc.OnSaveDocument(path), c.bSaved);
        ASSERT_EQ(GetAskedBoxes().size(), 1u);
        EXPECT_EQ(fs::exists(path), c.bSaved);
        EXPECT_EQ(BackupCount(), nBackups + (c.bSaved ? 1 : 0));
        EXPECT_EQ(doc.IsModified(), !c.bSaved);
        if (!c.bSaved) continue;
        CPuxDoc reread;
        ASSERT_TRUE(reread.OnOpenDocument(path));
        EXPECT_EQ(reread.m_strPassword, c.pszStored);
    }
    // The password is file content only: no message ever shows it.
    for (const CMessageBoxRecord& box : GetAskedBoxes()) EXPECT_EQ(box.m_strText.find("sesame"), std::string::npos);
}

TEST_F(DocumentFile, SaveModifiedAsksOnlyForModifiedDocuments) {
    CPuxDoc doc;
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(GetAskedBoxes().empty());

    doc.SetModifiedFlag();
    QueueAnswer(IDCANCEL);
    EXPECT_FALSE(doc.SaveModified());
    ASSERT_EQ(GetAskedBoxes().size(), 1u);
    EXPECT_NE(GetAskedBoxes()[0].m_strText.find("Untitled"), std::string::npos);
    EXPECT_EQ(GetAskedBoxes()[0].m_nStyle & MB_TYPEMASK, MB_YESNOCANCEL);

    QueueAnswer(IDNO);
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(doc.IsModified());

    // Yes without a file name cannot save headless (save-as needs the file dialog).
    QueueAnswer(IDYES);
    EXPECT_FALSE(doc.SaveModified());

    ASSERT_TRUE(doc.OnSaveDocument(Path("named.pux")));
    doc.SetModifiedFlag();
    ClearAskedBoxes();
    QueueAnswer(IDYES);
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_NE(GetAskedBoxes()[0].m_strText.find("named.pux"), std::string::npos);
    EXPECT_FALSE(doc.IsModified());
}

// Save as proposes the school's name for a document without a file (letters a file name
// cannot hold become "_"), the title when the school has no name, and the file once saved.
TEST_F(DocumentFile, SaveAsProposesTheSchoolsName) {
    CPuxDoc doc;
    doc.SetTitle("Timetable");
    std::vector<std::string> proposed;
    SetSaveFileChooser([&](const std::string&, const std::string& path, const std::string&) {
        proposed.push_back(path);
        return std::optional<std::string>(Path("chosen"));
    });
    const struct {
        const char* pszSchool;
        const char* pszProposed;
    } cases[] = {{"", "Timetable.pux"},
                 {"Hill School", "Hill School.pux"},
                 {" North/South: \"A\" <1>? ", "North_South_ _A_ _1__.pux"},
                 {"...", "Timetable.pux"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszSchool);
        doc.m_pRok->m_CustomFields.SetValue("#1166", c.pszSchool);
        EXPECT_EQ(doc.GetProposedFileName(), c.pszProposed);
    }
    doc.m_pRok->m_CustomFields.SetValue("#1166", "Hill School");
    ASSERT_TRUE(doc.DoFileSaveAs({}));
    doc.SetModifiedFlag();
    doc.SetPathName("");
    QueueAnswer(IDYES);
    EXPECT_TRUE(doc.SaveModified()) << "Yes to the question saves through the chooser";
    SetSaveFileChooser({});
    ASSERT_EQ(proposed.size(), 2u);
    EXPECT_EQ(proposed[0], "Hill School.pux");
    EXPECT_EQ(proposed[1], "Hill School.pux");
    EXPECT_EQ(doc.GetPathName(), Path("chosen.pux"));
    EXPECT_EQ(doc.GetProposedFileName(), Path("chosen.pux")) << "a saved document proposes its file";
}

// What the user set survives opening and saving the file again: the questionnaire answers
// of the timetable-type wizard and the switches of card relationships.
TEST_F(DocumentFile, AnswersAndRelationshipSwitchesSurviveOpenSaveAndReopen) {
    const std::string path = Path("answers.pux");
    {
        CPuxDoc doc;
        AddTeacher(doc, "Adams");
        doc.FindTypeQuestion(8000)->m_nAnswer = 1;
        doc.FindTypeQuestion(9000)->m_nAnswer = 0;
        // An answer for a question this program does not ask (a file of another build).
        doc.m_QuestionAnswers.AddTail(new CTypPuxvrhuOtazky(9001, 7));
        for (bool bEnabled : {false, true}) {
            auto* pVztah = new CVztah;
            pVztah->AttachOwner(doc.m_pRok);
            pVztah->m_bEnabled = bEnabled;
            doc.m_pRok->m_lstVztahy.Add(pVztah);
            auto* pAdv = new CVztahAdv;
            pAdv->SetOwner(doc.m_pRok);
            pAdv->m_bEnabled = bEnabled;
            doc.m_pRok->m_lstVztahyAdv.Add(pAdv);
        }
        ASSERT_TRUE(doc.OnSaveDocument(path));
    }
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        CPuxDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path));
        EXPECT_EQ(doc.GetQuestionAnswer(8000), 1);
        EXPECT_EQ(doc.GetQuestionAnswer(9000), 0);
        EXPECT_EQ(doc.GetQuestionAnswer(9001), 7);
        EXPECT_EQ(doc.GetQuestionAnswer(1000), -1);
        EXPECT_EQ(doc.m_QuestionAnswers.GetCount(), 18);
        ASSERT_NE(doc.FindTypeQuestion(9001), nullptr);
        EXPECT_FALSE(doc.FindTypeQuestion(9001)->m_bShown) << "kept, never offered";
        ASSERT_EQ(doc.m_pRok->m_lstVztahy.GetCount(), 2);
        ASSERT_EQ(doc.m_pRok->m_lstVztahyAdv.GetCount(), 2);
        EXPECT_FALSE(doc.m_pRok->m_lstVztahy.GetAt(0)->m_bEnabled);
        EXPECT_TRUE(doc.m_pRok->m_lstVztahy.GetAt(1)->m_bEnabled);
        EXPECT_FALSE(doc.m_pRok->m_lstVztahyAdv.GetAt(0)->m_bEnabled);
        EXPECT_TRUE(doc.m_pRok->m_lstVztahyAdv.GetAt(1)->m_bEnabled);
        doc.SetModifiedFlag();
        ASSERT_TRUE(doc.OnSaveDocument(path));
    }
}

TEST_F(DocumentFile, NamesOutsideTheCodePageSurviveSaveAndOpen) {
    // A Central European user's school with Greek and Vietnamese teachers and a Greek
    // short name: every letter comes back, and a name the page holds keeps its 8-bit form.
    struct ScopedPage {
        int old = GetAnsiCodePage();
        ScopedPage() { SetAnsiCodePage(1250); }
        ~ScopedPage() { SetAnsiCodePage(old); }
    } page;
    const std::string greek = "\xCE\x91\xCE\xBB\xCE\xAD\xCE\xBE\xCE\xB7\xCF\x82 "
                              "\xCE\xA0\xCE\xB1\xCF\x80\xCE\xB1\xCE\xB4\xCF\x8C\xCF\x80\xCE\xBF\xCF\x85\xCE\xBB\xCE\xBF\xCF\x82";
    const std::string vietnamese = "Nguy\xE1\xBB\x85n Th\xE1\xBB\x8B H\xC6\xB0\xC6\xA1ng";
    const std::string slovak = "\xC5\xA0t\xC3\xBArov\xC3\xA1";  // Sturova with caron and acutes
    const std::string path = Path("letters.pux");
    {
        CPuxDoc doc;
        AddTeacher(doc, greek)->SetShortName("\xCE\x91\xCE\xA0");
        AddTeacher(doc, vietnamese);
        AddTeacher(doc, slovak);
        ASSERT_TRUE(doc.OnSaveDocument(path));
    }
    const Bytes bytes = ReadFile(path);
    const std::string file(bytes.begin(), bytes.end());
    EXPECT_NE(file.find("\x07\x8A\x74\xFA\x72\x6F\x76\xE1", 0, 8), std::string::npos);  // 8-bit form
    CPuxDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path));
    const auto& teachers = opened.m_pRok->m_lstUcitelia;
    ASSERT_EQ(teachers.GetCount(), 3);
    EXPECT_EQ(teachers.GetAt(0)->m_strName, greek);
    EXPECT_EQ(teachers.GetAt(0)->m_strShortName, "\xCE\x91\xCE\xA0");
    EXPECT_EQ(teachers.GetAt(1)->m_strName, vietnamese);
    EXPECT_EQ(teachers.GetAt(2)->m_strName, slovak);
}
