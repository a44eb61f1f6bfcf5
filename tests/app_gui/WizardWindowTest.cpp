// The new-timetable wizard and the record-editing wizard in the real window: File New runs
// the wizard to Finish with records typed on its pages, the Teachers button opens the
// record lists at the teachers, and every page of both modes is looked at on a 1024 x 768
// screen (pictures in the artifacts, nothing cut or overlapping).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "RecordListRows.h"
#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "document/CPuxDoc.h"
#include "gui/GuiTestUtil.h"
#include "model/CRok.h"
#include "platform/CProfile.h"
#include "platform/FileChooser.h"
#include "platform/MainWindowHost.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "platform/qt/QtApp.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/dlg/CPredmetDlg.h"
#include "records/dlg/CTriedaDlg.h"
#include "records/dlg/CUcitelDlg.h"
#include "ui/CMainFrame.h"
#include "wizard/dlg/CWizardSheet.h"
#include "wizard/dlg/CWizardZaklUdaje.h"

namespace wizard_window_test {

// One entry of a script: the name the top modal window must have, compared as a whole, and what is
// then done to it. The entries are played strictly in order, so a page that is visited twice needs
// two entries.
struct SStep {
    std::string m_strWindow;  ///< "dialog<template>" (a wizard: of the page it shows)
    std::function<void(QWidget*)> m_act;
};

/// Plays the steps on the modal windows they name while the action runs; a window no step
/// expects, or a stalled script, is closed so the test never hangs. Answers the steps left.
std::vector<std::string> RunSteps(const std::function<void()>& start, std::vector<SStep> steps) {
    // Index of the step whose window is awaited. After the run it also marks where the unplayed
    // steps begin.
    std::size_t nNext = 0;
    // Counts the settled looks in a row that matched no step. A played step sets it back to zero.
    int nIdle = 0;
    QWidget* pSettling = nullptr;
    std::string settlingName;
    QTimer driver;
    // The handler holds references to the locals of this function. That works because start() runs
    // to its end here and the driver is stopped before the function returns.
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal) return;
        // Qt gives the text label inside a QMessageBox this object name, so a message box is
        // called "box" in the scripts whatever name it has itself. Other windows go by their own
        // object name, read again on each tick because a wizard's changes with its page.
        const std::string name = pModal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))
                                     ? std::string("box")
                                     : pModal->objectName().toStdString();
        // A window acts once it was on top, showing the same page, for a whole tick.
        const bool bSettled = pModal == pSettling && name == settlingName;
        pSettling = pModal;
        settlingName = name;
        if (!bSettled) return;
        // Forgetting the window makes it settle anew before the next action: one tick notes it,
        // the following one acts. The click posted by the last action so gets time to take effect,
        // even when the next step names the same page.
        pSettling = nullptr;
        if (nNext < steps.size() && name == steps[nNext].m_strWindow) {
            nIdle = 0;
            // The index moves on before the action runs, so a step counts as played even if its
            // checks fail or return early.
            steps[nNext++].m_act(pModal);
        } else if (++nIdle > 100) {
            // A settled look takes two ticks of 50 ms, and the 101st without a match ends up here,
            // so an unexpected window stands for about 10 seconds.
            ADD_FAILURE() << "unexpected window " << name;
            nIdle = 0;
            // Closing is posted so that this tick ends first. With the window as context, Qt drops
            // the call if the window is destroyed before then.
            QTimer::singleShot(0, pModal, [pModal] { pModal->close(); });
        }
    });
    driver.start(50);
    // Blocks while the action has modal windows open; the timer fires from their event loops,
    // which is how the steps get played meanwhile.
    start();
    driver.stop();
    // The names of the unplayed steps in script order. The first one tells the caller where the
    // script stopped.
    std::vector<std::string> left;
    for (std::size_t i = nNext; i < steps.size(); ++i) left.push_back(steps[i].m_strWindow);
    return left;
}

// Presses the first visible button that has the id, either as its puxControlId property or in an
// object name such as "button6". Hidden matches are passed over. Without a match the failure is
// recorded and the window stays as it is.
void Click(QWidget* pWindow, int nId) {
    for (QAbstractButton* p : pWindow->findChildren<QAbstractButton*>())
        if ((p->property("puxControlId").toInt() == nId || p->objectName() == QStringLiteral("button%1").arg(nId)) &&
            p->isVisible()) {
            // Posted rather than called, because the click may open another modal window and not
            // return until that one closes. Qt does not deliver a timer's timeout while its
            // handler is still running, so a direct click would stop the driver in RunSteps. A
            // disabled button ignores click(), which leaves the script on the same page.
            QTimer::singleShot(0, p, [p] { p->click(); });
            return;
        }
    ADD_FAILURE() << "no button " << nId << " in " << pWindow->objectName().toStdString();
}

// Goes by the property alone and answers for the first button that has the id. A button that does
// not exist gives false just like a hidden one, so EXPECT_FALSE(Shown(...)) accepts both.
bool Shown(QWidget* pWindow, int nId) {
    for (QAbstractButton* p : pWindow->findChildren<QAbstractButton*>())
        if (p->property("puxControlId").toInt() == nId) return p->isVisible();
    return false;
}

/// The wizard on a 1024 x 768 screen: its picture, and every button shown whole inside it
/// (its text not squeezed) and clear of the others.
void Look(QWidget* pWindow, const std::string& name) {
    // A fixed size, not that of the real display, so the limits are the same on whatever machine
    // runs the test.
    const QSize screen(1024, 768);
    // The window is only ever made smaller: 1200 x 700 becomes 1024 x 700, while 800 x 600 stays
    // as it is.
    if (pWindow->width() > screen.width() || pWindow->height() > screen.height())
        pWindow->resize(std::min(pWindow->width(), screen.width()), std::min(pWindow->height(), screen.height()));
    // Lets the layout follow the new size before anything is measured or pictured.
    QCoreApplication::processEvents();
    // resize() sets the size without the window frame, but frameGeometry() includes it, so title
    // bar and borders have to fit on the screen as well.
    EXPECT_LE(pWindow->frameGeometry().width(), screen.width()) << name;
    EXPECT_LE(pWindow->frameGeometry().height(), screen.height()) << name;
    std::filesystem::create_directories(gui_test::ArtifactDir() / "wizard");
    // Qt takes the picture format from the file ending, so the name passed in has to end in one it
    // can write, such as ".png".
    pWindow->grab().save(QString::fromStdString((gui_test::ArtifactDir() / "wizard" / name).string()));
    // The buttons accepted so far. Each new one is compared with those before it, so a pair is
    // tested once: three buttons make 0 + 1 + 2 = 3 comparisons.
    std::vector<std::pair<QRect, std::string>> buttons;
    for (QAbstractButton* p : pWindow->findChildren<QAbstractButton*>()) {
        // A hidden button keeps its geometry and could seem to overlap a shown one, so it is left
        // out. Buttons without text have nothing that could be squeezed and are left out too.
        if (!p->isVisible() || p->text().isEmpty()) continue;
        // A widget's own position is relative to its parent. Buttons in different containers can
        // be compared only after mapping them to the window.
        const QRect r(p->mapTo(pWindow, QPoint(0, 0)), p->size());
        const std::string text = p->text().toStdString();
        EXPECT_TRUE(pWindow->rect().contains(r)) << name << ": \"" << text << "\" is cut off";
        EXPECT_GE(p->width(), p->minimumSizeHint().width()) << name << ": \"" << text << "\" is squeezed";
        // Buttons that merely touch are fine: one covering x 0 to 99 does not intersect one that
        // starts at 100.
        for (const auto& [other, otherText] : buttons)
            EXPECT_FALSE(r.intersects(other)) << name << ": \"" << text << "\" overlaps \"" << otherText << "\"";
        buttons.emplace_back(r, text);
    }
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // faults that were found.
    EXPECT_EQ(gui_test::TextFaults(pWindow), std::vector<std::string>()) << name;
}

// Gives each test a freshly started application with its own settings file, user and temp folders,
// and a copy of the demo timetable already open. TearDown takes it down in reverse order, and also
// copes with a SetUp that stopped half way.
class WizardWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        m_root = std::filesystem::temp_directory_path() / ("pux-wizard-gui-" + std::to_string(::getpid()));
        // A run that broke off may have left a folder under the same process id. The copy_file
        // below throws if its target already exists.
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "user");
        std::filesystem::create_directories(m_root / "temp");
        // Has to come before the two writes below, so that they go to the test's own file.
        SetProfilePathOverride(m_root / "pux.ini");
        // The window titles in the tests are compared with English text, so the language is fixed
        // here instead of left to a default.
        WriteProfileString("Language", "Lang0", "e");
        WriteProfileString("versioncheck", "Enabled", "0");
        // A failed ASSERT leaves SetUp and skips the test body, but GoogleTest still calls
        // TearDown. That is why TearDown checks m_pApp before using it.
        ASSERT_TRUE(InstallQtBackend()) << GetQtApplicationError();
        m_pApp = std::make_unique<CPuxApp>(
            SAppEnvironment{GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
        ASSERT_TRUE(m_pApp->InitInstance({}));
        // The tests rename and delete records, so they work on a copy and the demo file itself
        // stays unchanged.
        std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", m_root / "demo.pux");
        m_pDoc = m_pApp->OpenDocumentFile((m_root / "demo.pux").string());
        ASSERT_NE(m_pDoc, nullptr);
        // Handles the events left over from opening the document before the test sends its first
        // command.
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        // Still null when SetUp stopped at the Qt backend; then there is no window to close and no
        // instance to end.
        if (m_pApp) {
            // Some tests end with a modified timetable, and no script is running here that could
            // answer a question about saving it.
            SetQuietMode(true);
            GetMainWindowHost()->CloseMainWindow();
            m_pApp->ExitInstance();
            SetQuietMode(false);
            // The application object goes before the Qt backend it was started on is removed.
            m_pApp.reset();
        }
        UninstallQtBackend();
        // The override is lifted before the folder that holds the settings file is deleted.
        SetProfilePathOverride({});
        std::filesystem::remove_all(m_root);
    }

    std::filesystem::path m_root;
    std::unique_ptr<CPuxApp> m_pApp;
    // The demo timetable opened by SetUp. The tests compare against this pointer to tell it from
    // one made by File New; the fixture does not delete it.
    CPuxDoc* m_pDoc = nullptr;
};

TEST_F(WizardWindowTest, FileNewRunsTheWizardToFinishWithTheRecordsTypedOnItsPages) {
    // Builds a step for a record dialog with a name and a short name. The inner lambda copies its
    // values because it runs long after this call has returned; the text pointers stay valid as
    // they come from string literals.
    const auto typeNamed = [](int nName, int nShort, const char* pszName, const char* pszShort) {
        return [=](QWidget* p) {
            gui_test::TypeText(p, nName, QString::fromUtf8(pszName));
            gui_test::TypeText(p, nShort, QString::fromUtf8(pszShort));
            Click(p, IDOK);
        };
    };
    const auto expectTitle = [](QWidget* p, int nStep) {
        EXPECT_EQ(p->windowTitle().toStdString(), "New timetable - step " + std::to_string(nStep) + " of 7");
    };
    // Written by the step on the first page and read by the one on the second, so it has to
    // outlive both lambdas.
    QPoint firstCentre;
    // The whole wizard runs inside this one command. What was typed can be checked in the document
    // only after RunSteps has returned.
    const std::vector<std::string> left = RunSteps(
        [this] { m_pApp->GetMainFrame()->OnCommand(57600); },
        // The basic data (Next only) and the timetable-type questions come first.
        {{"dialog154",
          [&](QWidget* p) {
              expectTitle(p, 1);
              // The check applies when the page has a Back button; a first page without one passes
              // as well.
              if (auto* pBack = gui_test::Ctl<QAbstractButton>(p, ID_WIZBACK)) {
                  EXPECT_FALSE(pBack->isEnabled()) << "Next only";
              }
              Look(p, "new_basic_data.png");
              gui_test::TypeText(p, IDC_ZAKL_SCHOOL_NAME, QStringLiteral("Curie School"));
              // Taken after Look, which may have made the window smaller and so moved its centre.
              // It is the last position before Next changes the page.
              firstCentre = p->frameGeometry().center();
              Click(p, ID_WIZNEXT);
          }},
         {"dialog30758",
          [&](QWidget* p) {
              expectTitle(p, 2);
              // The larger page grew the window about the first page's centre (it grew to the
              // right and down from the first page's corner), as far as the screen lets it.
              const QRect avail = p->screen()->availableGeometry();
              // Read before the Look below, since a resize there would change the very size and
              // place being checked.
              const QRect frame = p->frameGeometry();
              // Along each side: centred on the first page's centre, moved as little as
              // brings it onto the screen (to the screen's start when it is larger).
              const auto expected = [](int nCentre, int nSize, int nLow, int nEnd) {
                  // With a screen from 0 to 1024 and a size of 401, centre 500 gives 500 - 200 =
                  // 300. Centre 900 would give 700 and is pulled back to 1024 - 401 = 623. A size
                  // of 1100 gives -76 and is raised to the screen's start, 0. The size less one is
                  // halved because QRect counts its right edge as the last pixel inside.
                  return std::max(nLow, std::min(nCentre - (nSize - 1) / 2, nEnd - nSize));
              };
              // QRect::right() is the last column inside, so adding one gives the end the helper
              // expects. The tolerance of one pixel takes up the rounding when halving.
              EXPECT_NEAR(frame.left(), expected(firstCentre.x(), frame.width(), avail.left(), avail.right() + 1), 1)
                  << "centre " << firstCentre.x() << ", width " << frame.width();
              EXPECT_NEAR(frame.top(), expected(firstCentre.y(), frame.height(), avail.top(), avail.bottom() + 1), 1)
                  << "centre " << firstCentre.y() << ", height " << frame.height();
              Look(p, "new_questions.png");
              Click(p, ID_WIZNEXT);
          }},
         {"dialog106",
          [&](QWidget* p) {
              // From here on come the record pages. Next is still offered, and Finish has to stay
              // hidden until the last page.
              expectTitle(p, 3);
              EXPECT_TRUE(Shown(p, ID_WIZNEXT));
              EXPECT_FALSE(Shown(p, ID_WIZFINISH));
              for (int nId : {IDC_WIZARD_HELP, IDC_WIZARD_SAVE, IDC_WIZARD_IMPORT}) EXPECT_TRUE(Shown(p, nId)) << nId;
              Look(p, "new_subjects.png");
              // The record dialog opens on top of the wizard, so the next step names that dialog,
              // and the one after it is the wizard page again.
              Click(p, IDC_RECORDLIST_ADD);
          }},
         {"dialog130", typeNamed(IDC_PREDMET_NAME, IDC_PREDMET_SHORT, "Biology", "BI")},
         {"dialog106",
          [](QWidget* p) {
              // A row shows the name, two spaces and the short name in brackets. Comparing the
              // whole list also proves that OK added exactly one record.
              EXPECT_EQ(record_list_test::Rows(p), QStringList{QStringLiteral("Biology  (BI)")});
              Click(p, ID_WIZNEXT);
          }},
         {"dialog131",
          [&](QWidget* p) {
              expectTitle(p, 4);
              Look(p, "new_classes.png");
              Click(p, IDC_RECORDLIST_ADD);
          }},
         {"dialog132", typeNamed(IDC_TRIEDA_NAME, IDC_TRIEDA_SHORT, "2.A", "2A")},
         // Back to the subjects and on again: each page keeps its rows.
         {"dialog131", [](QWidget* p) { Click(p, ID_WIZBACK); }},
         {"dialog106",
          [](QWidget* p) {
              // Still one row: coming back to the page neither lost the subject nor added it a
              // second time.
              EXPECT_EQ(record_list_test::Rows(p).size(), 1);
              Click(p, ID_WIZNEXT);
          }},
         {"dialog131",
          [](QWidget* p) {
              EXPECT_EQ(record_list_test::Rows(p), QStringList{QStringLiteral("2.A  (2A)")});
              Click(p, ID_WIZNEXT);
          }},
         {"dialog138",
          [&](QWidget* p) {
              expectTitle(p, 5);
              // The button works within the same page, so the next step carries the same name. The
              // settling in RunSteps keeps that step from looking at the rows before the posted
              // click has run.
              Look(p, "new_rooms.png");
              // A room for each class: the timetable has no rooms to replace, so nothing is asked.
              Click(p, IDC_RECORDLIST_CLASS_ROOMS);
          }},
         {"dialog138",
          [](QWidget* p) {
              // The room takes its texts from the class: "2.A" becomes "Class 2.A" and the short
              // name "2A" becomes "R2A".
              EXPECT_EQ(record_list_test::Rows(p), QStringList{QStringLiteral("Class 2.A  (R2A)")});
              Click(p, ID_WIZNEXT);
          }},
         {"dialog133",
          [&](QWidget* p) {
              expectTitle(p, 6);
              Look(p, "new_teachers.png");
              Click(p, IDC_RECORDLIST_ADD);
          }},
         {"dialog134",
          [](QWidget* p) {
              // The dialog can show the name as one field or as first and last name, and the step
              // fills whichever is visible. The check at the end therefore looks only for
              // "Franklin" within the stored name.
              if (gui_test::Ctl<QLineEdit>(p, IDC_UCITEL_NAME)->isVisible()) {
                  gui_test::TypeText(p, IDC_UCITEL_NAME, QStringLiteral("Rosalind Franklin"));
              } else {
                  gui_test::TypeText(p, IDC_UCITEL_FIRST, QStringLiteral("Rosalind"));
                  gui_test::TypeText(p, IDC_UCITEL_LAST, QStringLiteral("Franklin"));
              }
              Click(p, IDOK);
          }},
         // The new teacher's lessons come next.
         {"dialog135",
          [](QWidget* p) {
              // The workload is accepted as it stands, and OK leads back to the teachers page.
              Look(p, "new_teacher_workload.png");
              Click(p, IDOK);
          }},
         {"dialog133", [](QWidget* p) { Click(p, ID_WIZNEXT); }},
         {"dialog147",
          [&](QWidget* p) {
              expectTitle(p, 7);
              // On the last page Finish takes the place of Next; the two are not offered together.
              EXPECT_FALSE(Shown(p, ID_WIZNEXT));
              EXPECT_TRUE(Shown(p, ID_WIZFINISH));
              Look(p, "new_generate.png");
              Click(p, ID_WIZFINISH);
          }}});
    // GoogleTest evaluates the streamed message only when the check fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(left.empty()) << left.front();
    // The new timetable has to be the active one after Finish. These are ASSERTs because the
    // pointer is used right below, and with the demo document the counts would mean nothing.
    CPuxDoc* pNew = m_pApp->GetActiveFrameDocument();
    ASSERT_NE(pNew, nullptr);
    ASSERT_NE(pNew, m_pDoc);
    const CRok& rok = *pNew->m_pRok;
    // The exact count is asserted before GetAt(0), so an empty list ends the test instead of being
    // read.
    ASSERT_EQ(rok.m_lstPredmety.GetCount(), 1);
    EXPECT_EQ(rok.m_lstPredmety.GetAt(0)->GetName(), "Biology");
    ASSERT_EQ(rok.m_lstTriedy.GetCount(), 1);
    EXPECT_EQ(rok.m_lstTriedy.GetAt(0)->GetName(), "2.A");
    ASSERT_EQ(rok.m_lstUcitelia.GetCount(), 1);
    EXPECT_NE(rok.m_lstUcitelia.GetAt(0)->GetName().find("Franklin"), std::string::npos);
    ASSERT_EQ(rok.m_lstUcebne.GetCount(), 1);
    // Checks the link between the records and not just that a room exists: the class's own list
    // has to hold the very room object in the timetable's list.
    EXPECT_TRUE(rok.m_lstTriedy.GetAt(0)->m_lstUcebne.Contains(rok.m_lstUcebne.GetAt(0))) << "the class's home room";
    EXPECT_EQ(rok.m_CustomFields.GetValue("#1166"), "Curie School") << "the first page's name";
    // Finishing the wizard does not save, so the typed records still count as unsaved changes.
    EXPECT_TRUE(pNew->IsModified());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Close (or Esc) on File New's wizard leaves no new timetable behind: one without entries goes
// at once; after entries the save question comes first, and its Cancel keeps the timetable.
TEST_F(WizardWindowTest, ClosingFileNewsWizardLeavesNoNewTimetable) {
    // Sends Escape the way a real key press arrives: to the widget with the focus, or to the
    // window when nothing has it. It is posted for the same reason as in Click, as closing may
    // bring up the save question.
    const auto esc = [](QWidget* p) {
        QTimer::singleShot(0, p, [p] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(p->focusWidget() ? p->focusWidget() : p, &press);
        });
    };
    // The basic data typed and a subject added, then the wizard closed on the subjects page.
    const auto enteredThenClosed = [](int nAnswer) {
        // The subjects page appears twice, first to add a subject and then to be closed. The final
        // step answers the save question with the button under test.
        return std::vector<SStep>{{"dialog154",
                                   [](QWidget* p) {
                                       gui_test::TypeText(p, IDC_ZAKL_SCHOOL_NAME, QStringLiteral("Curie School"));
                                       Click(p, ID_WIZNEXT);
                                   }},
                                  {"dialog30758", [](QWidget* p) { Click(p, ID_WIZNEXT); }},
                                  {"dialog106", [](QWidget* p) { Click(p, IDC_RECORDLIST_ADD); }},
                                  {"dialog130",
                                   [](QWidget* p) {
                                       gui_test::TypeText(p, IDC_PREDMET_NAME, QStringLiteral("Biology"));
                                       Click(p, IDOK);
                                   }},
                                  {"dialog106", [](QWidget* p) { Click(p, IDCANCEL); }},
                                  {"box", [nAnswer](QWidget* p) { Click(p, nAnswer); }}};
    };
    struct SCase {
        const char* pszWhat;
        std::vector<SStep> steps;
        // True when the new timetable has to stay open and active, false when it has to be gone.
        bool bNewStays;
    };
    // A case without a "box" step also proves that no question comes up, since RunSteps reports an
    // unexpected window as a failure. The case that keeps its timetable has to stay last: a later
    // one would start with that timetable active, while the check below expects m_pDoc to come
    // back.
    const std::vector<SCase> cases = {
        {"Esc on the first page", {{"dialog154", esc}}, false},
        {"Close on the questions page after Next",
         {{"dialog154", [](QWidget* p) { Click(p, ID_WIZNEXT); }},
          {"dialog30758", [](QWidget* p) { Click(p, IDCANCEL); }},
          {"box", [](QWidget* p) { Click(p, IDNO); }}},
         false},
        {"entries, not saved", enteredThenClosed(IDNO), false},
        {"entries, the question cancelled", enteredThenClosed(IDCANCEL), true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // Counted anew for each case, so the checks compare with the state right before its File
        // New.
        const std::size_t nOpen = m_pApp->GetOpenDocuments().size();
        // RunSteps takes its steps by value, so the table of cases can stay const.
        const std::vector<std::string> left = RunSteps([this] { m_pApp->GetMainFrame()->OnCommand(57600); }, c.steps);
        EXPECT_TRUE(left.empty()) << left.front();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        CPuxDoc* pActive = m_pApp->GetActiveFrameDocument();
        ASSERT_NE(pActive, nullptr);
        if (c.bNewStays) {
            EXPECT_EQ(m_pApp->GetOpenDocuments().size(), nOpen + 1);
            // The demo document must not pass for the new one, or the checks below would read the
            // wrong records.
            ASSERT_NE(pActive, m_pDoc);
            EXPECT_EQ(pActive->m_pRok->m_lstPredmety.GetCount(), 1);
            EXPECT_TRUE(pActive->IsModified());
        } else {
            EXPECT_EQ(m_pApp->GetOpenDocuments().size(), nOpen);
            EXPECT_EQ(pActive, m_pDoc) << "the timetable open before is shown again";
        }
    }
}

TEST_F(WizardWindowTest, SaveAsNamesTheFileInTheMainWindowsTitleWhileTheWizardIsOpen) {
    const std::filesystem::path saved = m_root / "curie.pux";
    // Answers the file question with a fixed path, so the script has no file dialog to operate.
    // The lambda refers to the local path, so it must not stay installed after this test.
    SetSaveFileChooser([&saved](const std::string&, const std::string&, const std::string&) {
        return std::optional<std::string>(saved.string());
    });
    std::string titleWhileOpen;
    const std::vector<std::string> left =
        RunSteps([this] { m_pApp->GetMainFrame()->OnCommand(57600); },
                 {{"dialog154",
                   [](QWidget* p) {
                       gui_test::TypeText(p, IDC_ZAKL_SCHOOL_NAME, QStringLiteral("Curie School"));
                       Click(p, ID_WIZNEXT);
                   }},
                  {"dialog30758", [](QWidget* p) { Click(p, ID_WIZNEXT); }},
                  {"dialog106", [](QWidget* p) { Click(p, IDC_WIZARD_SAVE); }},
                  {"dialog106", [&titleWhileOpen](QWidget* p) {
                       // Read one step after Save was pressed, when the file has been written but
                       // the wizard is still open. No "box" step follows the Close, so a timetable
                       // just saved must close without a question.
                       titleWhileOpen = GetMainWindowHost()->GetMainWindowTitle();
                       Click(p, IDCANCEL);
                   }}});
    // Takes the chooser out before the path it refers to goes out of scope.
    SetSaveFileChooser({});
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_TRUE(std::filesystem::exists(saved));
    // Only the file name is looked for, as the title may hold other text around it. The recent
    // files are checked for the full path.
    EXPECT_NE(titleWhileOpen.find("curie.pux"), std::string::npos) << titleWhileOpen;
    const std::vector<std::string>& recent = m_pApp->GetRecentFiles();
    EXPECT_NE(std::find(recent.begin(), recent.end(), saved.string()), recent.end());
}

TEST_F(WizardWindowTest, TeachersButtonOpensTheRecordListsAtTheTeachers) {
    // Builds the step for one list page: its title, its picture and the button that leaves it. The
    // title is translated when the step runs, so it follows the language then in use.
    const auto page = [](const char* pszCaption, const std::string& picture, int nNext) {
        return [=](QWidget* p) {
            EXPECT_EQ(p->windowTitle().toStdString(), TranslateText(pszCaption));
            // Only Close at the right: no Back, Next or Finish.
            for (int nId : {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH}) EXPECT_FALSE(Shown(p, nId)) << nId;
            EXPECT_TRUE(Shown(p, IDCANCEL));
            Look(p, picture);
            Click(p, nNext);
        };
    };
    ASSERT_GT(m_pDoc->m_pRok->m_lstUcitelia.GetCount(), 0);
    // The lists lead into one another: teachers, subjects, classes, rooms. Closing the last one
    // ends the command, so the earlier pages must not reappear.
    const std::vector<std::string> left = RunSteps(
        [this] { m_pApp->GetMainFrame()->OnCommand(32774); },
        {{"dialog133", page("#1038", "lists_teachers.png", IDC_RECORDLIST_GO_SUBJECTS)},
         {"dialog106", page("#1021", "lists_subjects.png", IDC_RECORDLIST_GO_CLASSES)},
         {"dialog131", page("#1026", "lists_classes.png", IDC_RECORDLIST_GO_ROOMS)},
         {"dialog138", page("#1085", "lists_rooms.png", IDCANCEL)}});
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(WizardWindowTest, SeveralTeachersGoWithOneQuestionAndTheChosenOneStays) {
    CRok& rok = *m_pDoc->m_pRok;
    // Two teachers are deleted and the third is chosen, so more than three makes sure that others
    // remain besides the chosen one.
    ASSERT_GT(rok.m_lstUcitelia.GetCount(), 3);
    const int nBefore = rok.m_lstUcitelia.GetCount();
    // The timetable window has the third teacher chosen.
    CUcitel* pChosen = rok.m_lstUcitelia.GetAt(2);
    // Copied now, as the second message box has to contain this name when it refuses the deletion.
    const std::string chosenName = pChosen->GetName();
    m_pDoc->m_Selector.SelectOnly(2, pChosen);
    // Builds a step that checks a message box for a piece of text and answers it. The ASSERT
    // leaves just this lambda; the box would then stay unanswered until RunSteps closes it.
    const auto boxSays = [](const std::string& what, int nAnswer) {
        return [=](QWidget* p) {
            const auto* pLabel = p->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(pLabel, nullptr);
            EXPECT_NE(pLabel->text().toStdString().find(what), std::string::npos) << pLabel->text().toStdString();
            Click(p, nAnswer);
        };
    };
    // Kept for comparing addresses. After the deletion pFirst is looked up again without the
    // record behind it being read.
    CUcitel* pFirst = rok.m_lstUcitelia.GetAt(0);
    CUcitel* pSecond = rok.m_lstUcitelia.GetAt(1);
    // Finds the row by the record attached to it, so the test does not depend on the order in
    // which the list shows the teachers. A record that is not in the list gives -1.
    const auto rowOf = [](QWidget* p, const CObject* pRecord) {
        const CListCtrlEx& list = record_list_test::Dialog(p)->GetList();
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemData(i) == pRecord) return i;
        return -1;
    };
    const std::vector<std::string> left = RunSteps(
        [this] { m_pApp->GetMainFrame()->OnCommand(32774); },
        {{"dialog133",
          [&](QWidget* p) {
              // Nothing selected: edit and delete are grey.
              for (int nId : {IDC_RECORDLIST_EDIT, IDC_RECORDLIST_DELETE})
                  EXPECT_FALSE(gui_test::Ctl<QAbstractButton>(p, nId)->isEnabled()) << nId;
              // Two rows, the second with Ctrl.
              EXPECT_TRUE(record_list_test::Click(p, rowOf(p, pFirst)));
              // With Ctrl the click adds the second row to the selection; the count of 2 below
              // confirms that the first one was kept.
              EXPECT_TRUE(record_list_test::Click(p, rowOf(p, pSecond), false, Qt::ControlModifier));
              EXPECT_EQ(record_list_test::Dialog(p)->GetList().GetSelectedCount(), 2);
              for (int nId : {IDC_RECORDLIST_EDIT, IDC_RECORDLIST_DELETE})
                  EXPECT_TRUE(gui_test::Ctl<QAbstractButton>(p, nId)->isEnabled()) << nId;
              Look(p, "lists_teachers_two_selected.png");
              Click(p, IDC_RECORDLIST_DELETE);
          }},
         {"box", boxSays("(2)", IDYES)},
         {"dialog133",
          [&](QWidget* p) {
              // The selection went with the deleted rows, so both buttons have to be grey again
              // without a further click.
              for (int nId : {IDC_RECORDLIST_EDIT, IDC_RECORDLIST_DELETE})
                  EXPECT_FALSE(gui_test::Ctl<QAbstractButton>(p, nId)->isEnabled()) << nId;
              EXPECT_EQ(rowOf(p, pFirst), -1);
              // The chosen teacher: refused, with its name.
              EXPECT_TRUE(record_list_test::Click(p, rowOf(p, pChosen)));
              // This time the box is a refusal, not a question. It is answered with OK, and the
              // teacher has to be there afterwards.
              Click(p, IDC_RECORDLIST_DELETE);
          }},
         {"box", boxSays(chosenName, IDOK)},
         {"dialog133", [](QWidget* p) { Click(p, IDCANCEL); }}});
    EXPECT_TRUE(left.empty()) << left.front();
    // Just the two confirmed deletions count. The chosen teacher was at index 2 and moves to index
    // 0 once the two before it are gone.
    EXPECT_EQ(rok.m_lstUcitelia.GetCount(), nBefore - 2);
    EXPECT_EQ(rok.m_lstUcitelia.GetAt(0), pChosen);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The record lists' buttons are grey while they have nothing to act on: up and down without a
// selected row (and at the end they would move it past), "Remove all rooms" without rooms,
// "Rooms for the classes" without classes.
TEST_F(WizardWindowTest, RecordListButtonsAreGreyWithNothingToActOn) {
    // A button that does not exist counts as disabled, which avoids a null pointer when a page
    // lacks it.
    const auto enabled = [](QWidget* p, int nId) {
        auto* pButton = gui_test::Ctl<QAbstractButton>(p, nId);
        return pButton && pButton->isEnabled();
    };
    // Shared by the pages with an empty list: whatever needs a row is grey, while Add has to work,
    // or the list could not be filled.
    const auto greyOnEmpty = [&](QWidget* p) {
        EXPECT_TRUE(record_list_test::Rows(p).isEmpty());
        for (int nId : {IDC_RECORDLIST_UP, IDC_RECORDLIST_DOWN, IDC_RECORDLIST_EDIT, IDC_RECORDLIST_DELETE})
            EXPECT_FALSE(enabled(p, nId)) << p->objectName().toStdString() << " " << nId;
        EXPECT_TRUE(enabled(p, IDC_RECORDLIST_ADD));
    };
    const int nRooms = m_pDoc->m_pRok->m_lstUcebne.GetCount();
    // With a single room the first row would also be the last, and the checks on up and down below
    // would contradict each other.
    ASSERT_GT(nRooms, 2);
    // The demo's rooms: the first row, the last row, then every room removed.
    std::vector<std::string> left = RunSteps([this] { m_pApp->GetMainFrame()->OnCommand(32777); },
                                             {{"dialog138",
                                               [&](QWidget* p) {
                                                   // The list has rows, but none is selected yet, so up
                                                   // and down are grey. The two buttons that act on the
                                                   // whole list do not need a selection.
                                                   EXPECT_FALSE(enabled(p, IDC_RECORDLIST_UP));
                                                   EXPECT_FALSE(enabled(p, IDC_RECORDLIST_DOWN));
                                                   EXPECT_TRUE(enabled(p, IDC_RECORDLIST_REMOVE_ROOMS));
                                                   EXPECT_TRUE(enabled(p, IDC_RECORDLIST_CLASS_ROOMS));
                                                   ASSERT_TRUE(record_list_test::Click(p, 0));
                                                   EXPECT_FALSE(enabled(p, IDC_RECORDLIST_UP)) << "the first row";
                                                   EXPECT_TRUE(enabled(p, IDC_RECORDLIST_DOWN));
                                                   // Rows count from 0, so the last of nRooms rows is
                                                   // nRooms - 1.
                                                   ASSERT_TRUE(record_list_test::Click(p, nRooms - 1));
                                                   EXPECT_TRUE(enabled(p, IDC_RECORDLIST_UP));
                                                   EXPECT_FALSE(enabled(p, IDC_RECORDLIST_DOWN)) << "the last row";
                                                   Click(p, IDC_RECORDLIST_REMOVE_ROOMS);
                                               }},
                                              {"box", [](QWidget* p) { Click(p, IDYES); }},
                                              {"dialog138", [&](QWidget* p) {
                                                   // The same page after the question was answered with
                                                   // Yes: with its rows gone it has to look like a list
                                                   // that was never filled.
                                                   greyOnEmpty(p);
                                                   EXPECT_FALSE(enabled(p, IDC_RECORDLIST_REMOVE_ROOMS));
                                                   EXPECT_TRUE(enabled(p, IDC_RECORDLIST_CLASS_ROOMS))
                                                       << "the demo has classes";
                                                   Click(p, IDCANCEL);
                                               }}});
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_TRUE(m_pDoc->m_pRok->m_lstUcebne.IsEmpty());
    // A new timetable's empty lists, through File New's wizard.
    left = RunSteps([this] { m_pApp->GetMainFrame()->OnCommand(57600); },
                    {{"dialog154", [](QWidget* p) { Click(p, ID_WIZNEXT); }},
                     {"dialog30758", [](QWidget* p) { Click(p, ID_WIZNEXT); }},
                     {"dialog106",
                      [&](QWidget* p) {
                          greyOnEmpty(p);
                          Click(p, ID_WIZNEXT);
                      }},
                     {"dialog131",
                      [&](QWidget* p) {
                          greyOnEmpty(p);
                          // Divisions belong to a class, so without a class there is nothing to
                          // divide.
                          EXPECT_FALSE(enabled(p, IDC_RECORDLIST_DIVISIONS));
                          Click(p, ID_WIZNEXT);
                      }},
                     {"dialog138",
                      [&](QWidget* p) {
                          greyOnEmpty(p);
                          EXPECT_FALSE(enabled(p, IDC_RECORDLIST_REMOVE_ROOMS));
                          // The rooms would be made from the classes. In the demo above this
                          // button stayed enabled with no rooms, because that timetable has
                          // classes.
                          EXPECT_FALSE(enabled(p, IDC_RECORDLIST_CLASS_ROOMS)) << "no classes yet";
                          Look(p, "new_rooms_empty.png");
                          Click(p, ID_WIZNEXT);
                      }},
                     {"dialog133",
                      [&](QWidget* p) {
                          greyOnEmpty(p);
                          Click(p, ID_WIZNEXT);
                      }},
                     {"dialog147", [](QWidget* p) { Click(p, ID_WIZFINISH); }}});
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Each record list's name column is as wide as its longest name: no teacher's or subject's
// name is cut in the list.
TEST_F(WizardWindowTest, RecordListsShowEveryNameWhole) {
    CRok& rok = *m_pDoc->m_pRok;
    ASSERT_GT(rok.m_lstUcitelia.GetCount(), 0);
    // Set on the record before the lists open, so the column has to be fitted to this long name.
    // The letter outside ASCII takes two bytes in UTF-8, so the width has to be measured on the
    // decoded text.
    rok.m_lstUcitelia.GetAt(0)->SetName("Skłodowska-Curie Maria Salomea");
    const auto namesWhole = [](QWidget* p) {
        // Pending events are handled and the list is painted once before its column width is read.
        QCoreApplication::processEvents();
        auto* pGrid = gui_test::Ctl<QWidget>(p, IDC_RECORDLIST_LIST);
        ASSERT_NE(pGrid, nullptr);
        pGrid->repaint();
        const CReport& list = record_list_test::Dialog(p)->GetList();
        int nWidth = 0;
        list.GetColumn(0, nullptr, &nWidth);
        const QFontMetrics metrics(pGrid->font());
        // Without this an empty list would pass, as the loop would have nothing to compare.
        ASSERT_GT(list.GetItemCount(), 0);
        for (int r = 0; r < list.GetItemCount(); ++r) {
            const QString name = QString::fromStdString(list.GetItemText(r, 0));
            // The column has to be wider than the text and its inset together: a name of 180
            // pixels with an inset of 12 needs at least 193.
            EXPECT_GT(nWidth, metrics.horizontalAdvance(name) + list.ColumnTextInset(0))
                << p->objectName().toStdString() << " cuts \"" << name.toStdString() << "\"";
        }
    };
    const std::vector<std::string> left =
        RunSteps([this] { m_pApp->GetMainFrame()->OnCommand(32774); }, {{"dialog133",
                                                                         [&](QWidget* p) {
                                                                             namesWhole(p);
                                                                             Look(p, "lists_teachers_names.png");
                                                                             Click(p, IDC_RECORDLIST_GO_SUBJECTS);
                                                                         }},
                                                                        {"dialog106", [&](QWidget* p) {
                                                                             namesWhole(p);
                                                                             Click(p, IDCANCEL);
                                                                         }}});
    EXPECT_TRUE(left.empty()) << left.front();
}

TEST_F(WizardWindowTest, TheWizardSpeaksSlovakOnEveryPage) {
    // The language is changed before the wizard opens, so its pages are built with Slovak texts
    // from the start.
    m_pApp->SetLanguage('s');
    ASSERT_EQ(m_pApp->GetLanguage(), 's');
    // Gives "(none)" for a button that does not exist, so the comparison fails with a readable
    // text instead of using a null pointer.
    const auto buttonText = [](QWidget* p, int nId) {
        auto* pButton = gui_test::Ctl<QAbstractButton>(p, nId);
        return pButton ? pButton->text().toStdString() : std::string("(none)");
    };
    // The data wizard from its first page to the last, each page pictured with its buttons.
    const char* const pages[] = {"dialog154", "dialog30758", "dialog106", "dialog131",
                                 "dialog138", "dialog133",   "dialog147"};
    std::vector<SStep> steps;
    // The index is captured by value, since each step runs after the loop has moved on. Pages 0 to
    // 5 are left with Next; page 6 offers Finish instead and is left with Close.
    for (int i = 0; i < 7; ++i)
        steps.push_back({pages[i], [&, i](QWidget* p) {
                             SCOPED_TRACE(pages[i]);
                             EXPECT_EQ(buttonText(p, ID_WIZBACK), "< Späť");
                             EXPECT_EQ(buttonText(p, i < 6 ? ID_WIZNEXT : ID_WIZFINISH),
                                       i < 6 ? "Ďalej >" : "Dokončiť");
                             EXPECT_EQ(buttonText(p, IDCANCEL), "Zavrieť");
                             Look(p, std::string("sk_") + pages[i] + ".png");
                             Click(p, i < 6 ? ID_WIZNEXT : IDCANCEL);
                         }});
    // No "box" step ends the script, so closing the wizard without having changed anything must
    // not bring up a question.
    const std::vector<std::string> left = RunSteps([this] { m_pApp->GetMainFrame()->OnCommand(36942); }, steps);
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace wizard_window_test
