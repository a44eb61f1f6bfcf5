// The clipboard table import in the real window: a small table copied to the clipboard, the
// teachers list opened from the ribbon, its Import button, the column names taken from the
// first line, the question answered Yes, and the new and changed teachers in the list; in
// English and in Slovak, each dialog looked at on a 1024 x 768 screen (pictures in the
// artifacts, nothing cut off or overlapping).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "RecordListRows.h"
#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "core/StringUtil.h"
#include "document/CPuxDoc.h"
#include "exchange/dlg/CImportClipboard.h"
#include "gui/GuiTestUtil.h"
#include "model/CRok.h"
#include "platform/CProfile.h"
#include "platform/MainWindowHost.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "platform/qt/QtApp.h"
#include "platform/qt/QtDialogWindow.h"
#include "records/CUcitel.h"
#include "ui/CMainFrame.h"
#include "wizard/dlg/CWizardSheet.h"

namespace clipboard_import_window_test {

// One expected window and what to do to it; PlaySteps works through a list of these in order. The
// action runs inside a timer callback while the window's own event loop is still running, so it
// posts clicks with Click instead of clicking directly.
struct SStep {
    // A message box is matched by the name "box" instead, as PlaySteps gives it no template
    // number.
    std::string m_strWindow;  ///< "dialog<template>" (a wizard: of the page it shows)
    std::function<void(QWidget*)> m_act;
};

/// Plays the steps on the modal windows they name while the action runs; a window no step
/// expects is closed so the test never hangs. Answers the steps left.
std::vector<std::string> PlaySteps(const std::function<void()>& start, std::vector<SStep> steps) {
    // Moves forward only, so the same window may stand in the list twice, as "dialog133" does
    // before and after the import.
    std::size_t nNext = 0;
    int nIdle = 0;
    QWidget* pSettling = nullptr;
    QTimer driver;
    // The timer also fires in the event loops that modal windows run inside start(), which is how
    // the steps reach a window while start() has not yet returned.
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal) return;
        // A window is acted on only when two ticks in a row find it active, which gives it about
        // 50 ms to finish opening. The remembered pointer is only compared, never followed, so it
        // may outlive its window.
        const bool bSettled = pModal == pSettling;
        pSettling = pModal;
        if (!bSettled) return;
        pSettling = nullptr;
        const std::string name = pModal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))
                                     ? std::string("box")
                                     : pModal->objectName().toStdString();
        if (nNext < steps.size() && name == steps[nNext].m_strWindow) {
            nIdle = 0;
            // The step counts as played before its action begins, so a step whose checks fail
            // inside is not reported as left.
            steps[nNext++].m_act(pModal);
        } else if (++nIdle > 100) {
            // Each settled look takes two ticks of 50 ms, so the 101st look in a row without a
            // match comes after roughly 10 seconds. Slow windows get that long before the test
            // fails.
            ADD_FAILURE() << "unexpected window " << name;
            nIdle = 0;
            // The close is posted so that it runs after this callback; with the window as context,
            // it is dropped if the window is destroyed first.
            QTimer::singleShot(0, pModal, [pModal] { pModal->close(); });
        }
    });
    driver.start(50);
    // Steps can be played only until this returns; those not reached by then are handed back to
    // the caller.
    start();
    driver.stop();
    std::vector<std::string> left;
    for (std::size_t i = nNext; i < steps.size(); ++i) left.push_back(steps[i].m_strWindow);
    return left;
}

// Finds a button by its control id at any depth below the window. Hidden ones are passed over, and
// null means no visible match. A button without the property reads as id 0, so 0 is no useful id
// to ask for.
QAbstractButton* Button(QWidget* pWindow, int nId) {
    for (QAbstractButton* p : pWindow->findChildren<QAbstractButton*>())
        if (p->property("puxControlId").toInt() == nId && p->isVisible()) return p;
    return nullptr;
}

/// Clicks the button later, from the event loop (it may open a window of its own).
void Click(QWidget* pWindow, int nId) {
    QAbstractButton* p = Button(pWindow, nId);
    // A failed assertion leaves only this function; the caller goes on, and the window then stays
    // open until PlaySteps closes it.
    ASSERT_NE(p, nullptr) << "no button " << nId << " in " << pWindow->objectName().toStdString();
    QTimer::singleShot(0, p, [p] { p->click(); });
}

/// The dialog on a 1024 x 768 screen: its picture, and every button shown whole inside it and
/// clear of the others.
void Look(QWidget* pWindow, const std::string& name) {
    QCoreApplication::processEvents();
    // The frame geometry includes the title bar and borders, so the whole window has to fit, not
    // just its contents.
    EXPECT_LE(pWindow->frameGeometry().width(), 1024) << name;
    EXPECT_LE(pWindow->frameGeometry().height(), 768) << name;
    // Saving a picture does not create missing folders, so the folder has to exist first.
    std::filesystem::create_directories(gui_test::ArtifactDir() / "clipboard_import");
    pWindow->grab().save(QString::fromStdString((gui_test::ArtifactDir() / "clipboard_import" / name).string()));
    std::vector<std::pair<QRect, std::string>> buttons;
    for (QAbstractButton* p : pWindow->findChildren<QAbstractButton*>()) {
        if (!p->isVisible() || p->text().isEmpty()) continue;
        // Buttons may sit in nested widgets, so each corner is mapped to window coordinates before
        // rectangles are compared.
        const QRect r(p->mapTo(pWindow, QPoint(0, 0)), p->size());
        const std::string text = p->text().toStdString();
        EXPECT_TRUE(pWindow->rect().contains(r)) << name << ": \"" << text << "\" is cut off";
        EXPECT_GE(p->width(), p->minimumSizeHint().width()) << name << ": \"" << text << "\" is squeezed";
        // Each button is compared with those before it, so every pair is checked once. Touching is
        // allowed: a button at x 10 with width 80 covers 10 to 89, and a neighbour starting at 90
        // does not intersect it.
        for (const auto& [other, otherText] : buttons)
            EXPECT_FALSE(r.intersects(other)) << name << ": \"" << text << "\" overlaps \"" << otherText << "\"";
        buttons.emplace_back(r, text);
    }
    EXPECT_EQ(gui_test::TextFaults(pWindow), std::vector<std::string>()) << name;
}

// Gets from the Qt window to the program's dialog object behind it. Answers null when the window
// is of another kind or holds another dialog, so callers assert on the result.
CImportClipboard* ImportDialog(QWidget* pWindow) {
    auto* pDialogWindow = dynamic_cast<pux_qt::CQtDialogWindow*>(pWindow);
    return pDialogWindow ? dynamic_cast<CImportClipboard*>(&pDialogWindow->GetDialog()) : nullptr;
}

// Runs the whole application on a scratch folder, with the test parameter as its language setting.
// The profile and the Qt backend are set up before the application is created, and TearDown undoes
// them in reverse.
class ClipboardImportWindowTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        m_root = std::filesystem::temp_directory_path() / ("pux-clipboard-gui-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "user");
        std::filesystem::create_directories(m_root / "temp");
        // Has to come before the two writes below, so that they go to the scratch profile.
        SetProfilePathOverride(m_root / "pux.ini");
        WriteProfileString("Language", "Lang0", GetParam());
        WriteProfileString("versioncheck", "Enabled", "0");
        ASSERT_TRUE(InstallQtBackend()) << GetQtApplicationError();
        m_pApp = std::make_unique<CPuxApp>(
            SAppEnvironment{GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
        ASSERT_TRUE(m_pApp->InitInstance({}));
        // The test changes the document, so it opens a copy. The folder name is joined without a
        // separator and must therefore end in one.
        std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", m_root / "demo.pux");
        m_pDoc = m_pApp->OpenDocumentFile((m_root / "demo.pux").string());
        ASSERT_NE(m_pDoc, nullptr);
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        // TearDown also runs when an assertion in SetUp failed, so there may be no application
        // yet.
        if (m_pApp) {
            // No steps are being played any more, so nothing would answer a window opened while
            // closing; the import also leaves the document modified.
            SetQuietMode(true);
            GetMainWindowHost()->CloseMainWindow();
            m_pApp->ExitInstance();
            SetQuietMode(false);
            // The application goes before the backend it runs on is uninstalled.
            m_pApp.reset();
        }
        UninstallQtBackend();
        SetProfilePathOverride({});
        std::filesystem::remove_all(m_root);
    }

    std::filesystem::path m_root;
    std::unique_ptr<CPuxApp> m_pApp;
    // Not owned by the fixture, and not to be used once the application has shut down.
    CPuxDoc* m_pDoc = nullptr;
};

TEST_P(ClipboardImportWindowTest, TeachersListImportsAPastedTable) {
    const std::string lang = GetParam();
    CRok& rok = *m_pDoc->m_pRok;
    ASSERT_GT(rok.m_lstUcitelia.GetCount(), 0);
    // Kept across the import: the existing teacher must be changed in place, which the e-mail
    // check at the end reads through this pointer.
    CUcitel* pFirst = rok.m_lstUcitelia.GetAt(0);
    const int nTeachers = rok.m_lstUcitelia.GetCount();
    // The column names are translated, so the heading line suits the language of the run.
    const std::string heading = TranslateText("#1635") + "\t" + TranslateText("#1647") + "\t" + TranslateText("#3768");
    // A new teacher, the first teacher's e-mail, a line without names, a line in another width.
    const std::string table = heading + "\r\nMarie Curie\tMC\tmc@school.example\r\n" + pFirst->GetName() +
                              "\t\tfirst@school.example\r\n\t\r\n\t\tnobody@school.example\r\nNiels Bohr\r\n";
    QGuiApplication::clipboard()->setText(QString::fromStdString(table));
    QStringList rowsAfter;
    // The teachers list stays open beneath the import, so "dialog133" becomes the active window
    // again once the import dialog and its question are gone.
    const std::vector<std::string> left = PlaySteps(
        [this] { m_pApp->GetMainFrame()->OnCommand(32774); },
        {{"dialog133", [](QWidget* p) { Click(p, IDC_WIZARD_IMPORT); }},
         {"dialog407",
          [&](QWidget* p) {
              CImportClipboard* pDlg = ImportDialog(p);
              ASSERT_NE(pDlg, nullptr);
              EXPECT_EQ(p->windowTitle().toStdString(), TranslateText("#6920"));
              EXPECT_EQ(pDlg->GetKind(), 1);  // the teachers list's kind
              // The table has six lines; without the lone tab five remain, the heading line still
              // among them.
              EXPECT_EQ(pDlg->GetList().GetItemCount(), 5);  // the line of a lone tab gives no row
              EXPECT_EQ(pDlg->GetList().GetColumnCount(), 3);
              QTimer::singleShot(0, p, [p] {
                  if (QAbstractButton* pCheck = Button(p, IDC_IMPORT_CLIPBOARD_HEADER)) pCheck->click();
              });
              // The delay lets the header click take effect before the heading is read. This runs
              // after the step's action has returned, so the dialog pointer and the language are
              // captured by value.
              QTimer::singleShot(100, p, [p, pDlg, lang] {
                  EXPECT_EQ(pDlg->GetList().GetColumnHeading(2), TrimLabel(TranslateText("#3768")));
                  Look(p, "import_" + lang + ".png");
                  Click(p, IDC_IMPORT_CLIPBOARD_RUN);
              });
          }},
         {"dialog452",
          [&](QWidget* p) {
              Look(p, "question_" + lang + ".png");
              Click(p, IDOK);
          }},
         {"dialog133",
          [&](QWidget* p) {
              // The rows are copied out while the window still exists, and checked after it has
              // closed.
              rowsAfter = record_list_test::Rows(p);
              Click(p, IDCANCEL);
          }}});
    // The message is built only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(rowsAfter.contains(QStringLiteral("Marie Curie  (MC)"))) << rowsAfter.join("|").toStdString();
    // The last line gives only a name, so NB has to come from the import itself, whereas MC stood
    // in the table.
    EXPECT_TRUE(rowsAfter.contains(QStringLiteral("Niels Bohr  (NB)"))) << rowsAfter.join("|").toStdString();
    // Marie Curie and Niels Bohr are added; the first teacher's row changes an existing record,
    // and the row without a name adds nobody.
    EXPECT_EQ(rok.m_lstUcitelia.GetCount(), nTeachers + 2);
    EXPECT_EQ(pFirst->m_strEmail, "first@school.example");
    EXPECT_TRUE(m_pDoc->IsModified());
}

// Real pasted tables of classes (from the classes list's Import) and of lessons (the ribbon's
// import command): every cell's text shows whole in its column, and the dialog keeps to the
// screen.
TEST_P(ClipboardImportWindowTest, EveryPastedCellShowsWhole) {
    const std::string lang = GetParam();
    struct SCase {
        const char* pszName;
        int nCommand;
        std::string table;
        // The steps that lead to the import dialog; empty when the command opens it directly.
        std::vector<SStep> before;
    };
    const auto importFromList = [](int nTemplate) {
        return std::vector<SStep>{
            {"dialog" + std::to_string(nTemplate), [](QWidget* p) { Click(p, IDC_WIZARD_IMPORT); }}};
    };
    const std::vector<SCase> cases = {
        {"classes", 32776,
         "Class\tShort\tClass teacher\tNumber of students\r\n"
         "Class 9.A (bilingual, Spanish)\t9AB\tMarie Skłodowska-Curie\t31\r\n"
         "Class 9.B\t9B\tNiels Bohr\t29\r\n",
         importFromList(131)},
        {"lessons",
         41154,
         "Subject\tClasses\tTeachers\tPeriods per week\r\n"
         "Mathematics (advanced course)\t5.A, 5.B, 5.C, 5.D\tMarie Curie, Niels Bohr\t4\r\n"
         "Physical education\t6.A\tLise Meitner-Hahn\t2\r\n",
         {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The table holds non-ASCII letters, so it is read explicitly as UTF-8.
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.table.c_str()));
        std::vector<SStep> steps = c.before;
        steps.push_back({"dialog407", [&](QWidget* p) {
                             CImportClipboard* pDlg = ImportDialog(p);
                             ASSERT_NE(pDlg, nullptr);
                             QCoreApplication::processEvents();
                             auto* pGrid = gui_test::Ctl<QWidget>(p, IDC_IMPORT_CLIPBOARD_LIST);
                             ASSERT_NE(pGrid, nullptr);
                             // Paints the grid at once, so the column widths are read after a
                             // paint.
                             pGrid->repaint();
                             Look(p, std::string("pasted_") + c.pszName + "_" + lang + ".png");
                             const CListCtrlEx& list = pDlg->GetList();
                             const QFontMetrics metrics(pGrid->font());
                             ASSERT_EQ(list.GetColumnCount(), 4);
                             for (int col = 0; col < list.GetColumnCount(); ++col) {
                                 int nWidth = 0;
                                 list.GetColumn(col, nullptr, &nWidth);
                                 for (int r = 0; r < list.GetItemCount(); ++r) {
                                     const QString text = QString::fromStdString(list.GetItemText(r, col));
                                     // The column must be strictly wider than the text: one of 120
                                     // pixels needs at least 121.
                                     EXPECT_GT(nWidth, metrics.horizontalAdvance(text))
                                         << "column " << col << " cuts \"" << text.toStdString() << "\"";
                                 }
                             }
                             // Cancelling imports nothing, so the next case starts from the same
                             // document.
                             Click(p, IDCANCEL);
                         }});
        // A list opened on the way is still there after the import dialog closes and needs its own
        // Cancel, or start() would not return.
        if (!c.before.empty()) steps.push_back({c.before.front().m_strWindow, [](QWidget* p) { Click(p, IDCANCEL); }});
        const std::vector<std::string> left =
            PlaySteps([this, &c] { m_pApp->GetMainFrame()->OnCommand(c.nCommand); }, steps);
        EXPECT_TRUE(left.empty()) << left.front();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// Both tests run once for each language, giving four runs, each with a fresh application and
// folder.
INSTANTIATE_TEST_SUITE_P(Languages, ClipboardImportWindowTest, ::testing::Values("e", "s"));

}  // namespace clipboard_import_window_test
