// The clipboard table import from the program's commands, headless on the demo school: each
// record list's Import opens it for the list's kind and Close changes nothing; the document's
// import command writes a confirmed import and marks the timetable changed; the generate
// page imports lessons, and its clipboard import of course requests is still to come.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "AppFixture.h"
#include "document/CPuxDoc.h"
#include "document/RecordEditors.h"
#include "exchange/CPastedTableImport.h"
#include "lessons/CHodina.h"
#include "exchange/dlg/CImportClipboard.h"
#include "model/CRok.h"
#include "platform/Clipboard.h"
#include "platform/Translate.h"
#include "records/CUcitel.h"
#include "wizard/dlg/CWizardSheet.h"

namespace app_test {
namespace clipboard_import_commands_test {

// Each test drives a whole CPuxApp on its own copy of the demo school, so a command may change the
// document while the bundled file stays as it is. Dialog actions are queued before the command
// that opens the dialogs, because OnCommand returns only after they have closed.
class ClipboardImportCommandsTest : public CAppTest {
protected:
    void SetUp() override {
        CAppTest::SetUp();
        // Language and version check are written before the application object exists, so that the
        // start already finds them.
        WriteProfileString("Language", "Lang0", "e");
        WriteProfileString("versioncheck", "Enabled", "0");
        std::filesystem::copy_file(DemoFile(), m_root.Folder() + "demo.pux");
        m_pApp = std::make_unique<CPuxApp>(Env());
        ASSERT_TRUE(m_pApp->InitInstance({}));
        m_pDoc = m_pApp->OpenDocumentFile(m_root.Folder() + "demo.pux");
        ASSERT_NE(m_pDoc, nullptr);
    }
    void TearDown() override {
        // The clipboard text is set through a free function and not held by the fixture, so it has
        // to be taken back here or the next test would start with it. Two of the tests leave the
        // document modified, which is why quiet mode is switched on before the application ends.
        SetHeadlessClipboardText(std::nullopt);
        SetQuietMode(true);
        m_pApp->ExitInstance();
        m_pApp.reset();
        CAppTest::TearDown();
    }
    // The cast is to a reference, so a queued call that meets some other dialog throws
    // std::bad_cast instead of reading the wrong object.
    static CImportClipboard& Import(CDialog& dlg) { return dynamic_cast<CImportClipboard&>(dlg); }

    std::unique_ptr<CPuxApp> m_pApp;
    // Comes from OpenDocumentFile and is not deleted here; do not use it once m_pApp has been
    // reset.
    CPuxDoc* m_pDoc = nullptr;
};

TEST_F(ClipboardImportCommandsTest, EachListsImportOpensForItsKindAndCloseChangesNothing) {
    SetHeadlessClipboardText("Zed Zulu\tZZ\r\n");
    struct Case {
        int nCommand;  ///< the ribbon's record list
        int nKind;
    };
    const Case cases[] = {{32775, PastedKindSubject}, {32776, PastedKindClass}, {32777, PastedKindRoom},
                          {32774, PastedKindTeacher}};
    CRok& rok = *m_pDoc->m_pRok;
    const int counts[] = {rok.m_lstPredmety.GetCount(), rok.m_lstTriedy.GetCount(), rok.m_lstUcebne.GetCount(),
                          rok.m_lstUcitelia.GetCount()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nCommand);
        // Filled in only by the queued call, so a dialog that never opened leaves -1 for the
        // comparison below.
        int nKind = -1;
        // Three steps for each case: the record list's Import button, the call that runs inside
        // the import dialog and closes it, and the IDCANCEL that closes the record list.
        QueueClick(IDC_WIZARD_IMPORT);
        QueueCall([&nKind](CDialog& d) {
            nKind = Import(d).GetKind();
            // A column is bound before closing, so that Close is tried on a prepared import and
            // not just on an untouched dialog.
            Import(d).BindColumn(0, 5);
            d.UserClick(IDCANCEL);
        });
        QueueClick(IDCANCEL);
        EXPECT_TRUE(m_pDoc->OnCommand(c.nCommand));
        // An action left over would be taken by a dialog of the next case, so the queue has to be
        // empty after every command.
        EXPECT_EQ(GetQueuedDialogActionCount(), 0);
        EXPECT_EQ(nKind, c.nKind);
    }
    EXPECT_EQ(rok.m_lstPredmety.GetCount(), counts[0]);
    EXPECT_EQ(rok.m_lstTriedy.GetCount(), counts[1]);
    EXPECT_EQ(rok.m_lstUcebne.GetCount(), counts[2]);
    EXPECT_EQ(rok.m_lstUcitelia.GetCount(), counts[3]);
    EXPECT_FALSE(m_pDoc->IsModified());
}

TEST_F(ClipboardImportCommandsTest, TheDocumentsImportCommandWritesAConfirmedImport) {
    SetHeadlessClipboardText("Name\tShort\r\nZed Zulu\tZZ\r\n");
    CRok& rok = *m_pDoc->m_pRok;
    const int nTeachers = rok.m_lstUcitelia.GetCount();
    QueueCall([](CDialog& d) {
        EXPECT_EQ(Import(d).GetKind(), PastedKindTeacher);
        // The pasted text has two rows, and the first holds only titles. With the header box
        // checked one teacher is added, not two. No column is bound by hand here, so the name and
        // short name checked below also show that the columns found their fields.
        d.UserCheck(IDC_IMPORT_CLIPBOARD_HEADER, 1);
        d.UserClick(IDC_IMPORT_CLIPBOARD_RUN);
    });
    QueueClick(IDOK);  // the question
    EXPECT_TRUE(m_pDoc->OnCommand(kYearCommandImportClipboard));
    EXPECT_EQ(GetQueuedDialogActionCount(), 0);
    ASSERT_EQ(rok.m_lstUcitelia.GetCount(), nTeachers + 1);
    // The new teacher stands at the end of the list, so the old count is its index; the ASSERT
    // above keeps that index valid.
    EXPECT_EQ(rok.m_lstUcitelia.GetAt(nTeachers)->GetName(), "Zed Zulu");
    EXPECT_EQ(rok.m_lstUcitelia.GetAt(nTeachers)->GetShortName(), "ZZ");
    EXPECT_TRUE(m_pDoc->IsModified());
}

TEST_F(ClipboardImportCommandsTest, TheGeneratePageImportsLessonsAndTellsCourseRequestsAreToCome) {
    CRok& rok = *m_pDoc->m_pRok;
    ASSERT_GT(rok.m_lstPredmety.GetCount(), 0);
    ASSERT_GT(rok.m_lstTriedy.GetCount(), 0);
    const std::string subject = rok.m_lstPredmety.GetAt(0)->GetName();
    const std::string klass = rok.m_lstTriedy.GetAt(0)->GetShortName();
    // The row is built from the first subject and the first class of the school itself, so that
    // the import has existing records to match; the third column is the lesson count.
    SetHeadlessClipboardText(subject + "\t" + klass + "\t3\r\n");
    const int nLessons = rok.m_lstHodiny.GetCount();
    // Six Next clicks lead to the page with the import buttons; a page added or removed before it
    // changes this number, here and in the second run below.
    for (int i = 0; i < 6; ++i) QueueClick(ID_WIZNEXT);
    QueueClick(IDC_WIZARD_GENER_IMPORT_LESSONS);
    QueueCall([](CDialog& d) {
        EXPECT_EQ(Import(d).GetKind(), PastedKindLesson);
        Import(d).BindColumn(0, 12);
        Import(d).BindColumn(1, 10);
        Import(d).BindColumn(2, kPastedFieldLessonCount);
        d.UserClick(IDC_IMPORT_CLIPBOARD_RUN);
    });
    QueueClick(IDOK);  // the question
    QueueClick(ID_WIZFINISH);
    EXPECT_TRUE(m_pDoc->OnCommand(36942));
    EXPECT_EQ(GetQueuedDialogActionCount(), 0);
    ASSERT_EQ(rok.m_lstHodiny.GetCount(), nLessons + 1);
    const CHodina* pNew = rok.m_lstHodiny.GetAt(nLessons);
    EXPECT_EQ(pNew->m_pPredmet, rok.m_lstPredmety.GetAt(0));
    EXPECT_EQ(pNew->m_nCount, 3);
    // A count of 3 has to bring three cards with it, not only the number in the lesson.
    EXPECT_EQ(pNew->m_lstKarty.GetCount(), 3);
    EXPECT_TRUE(m_pDoc->IsModified());

    // The import above asked its own question; without clearing, the check for exactly one box
    // would count that too.
    ClearAskedBoxes();
    for (int i = 0; i < 6; ++i) QueueClick(ID_WIZNEXT);
    QueueClick(IDC_WIZARD_GENER_IMPORT_REQUESTS);
    QueueClick(IDCANCEL);
    EXPECT_TRUE(m_pDoc->OnCommand(36942));
    ASSERT_EQ(GetAskedBoxes().size(), 1u);
    EXPECT_EQ(GetAskedBoxes().back().m_strText, TranslateText("#4390"));
}

}  // namespace clipboard_import_commands_test
}  // namespace app_test
