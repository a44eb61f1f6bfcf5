// The record editors as a user reaches them: the ribbon's record commands open the lists of
// the active timetable, whose buttons open the record dialogs. A timer plays the user on each
// modal window in turn (typing with key events, clicking the buttons); every window is saved
// as a PNG beside the other artifacts.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "RecordListRows.h"
#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "core/StringUtil.h"
#include "document/CPuxDoc.h"
#include "document/PlacementView.h"
#include "generation_ui/dlg/CGenerParamDlg.h"
#include "gui/GuiTestUtil.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/dlg/CViacHodinDlg.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "platform/CProfile.h"
#include "platform/MainWindowHost.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "platform/qt/CQtViewWidget.h"
#include "platform/qt/QtApp.h"
#include "records/CBudova.h"
#include "records/CPohlad.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"
#include "records/dlg/CBudovyDlg.h"
#include "records/dlg/CDayNamesDlg.h"
#include "records/dlg/CMassChangeDlg.h"
#include "records/dlg/CPredmetDetailsDlg.h"
#include "records/dlg/CPredmetDlg.h"
#include "records/dlg/CRecordEditors.h"
#include "wizard/dlg/CWizardSheet.h"
#include "records/dlg/CUcebnaDlg.h"
#include "records/dlg/CUcitelDetailsDlg.h"
#include "records/dlg/CUcitelDlg.h"
#include "records/dlg/CUvazokDlg.h"
#include "ui/CVyberDlg.h"
#include "records/dlg/CVolnoDlg.h"
#include "records/dlg/CZmazatPuxvrhDlg.h"
#include "ui/CMainFrame.h"
#include "views/CTriedyView.h"
#include "views/CVPolicko.h"
#include "views/CVRiadok.h"
#include "wizard/dlg/CNastavenieSheet.h"
#include "wizard/dlg/CObdobiaDefDlg.h"
#include "wizard/dlg/CPeriodsDlg.h"
#include "wizard/dlg/CWizardTypPuxvrhu.h"
#include "wizard/dlg/CWizardZaklUdaje.h"

namespace {

/// What the user does in one modal window: the window's name ("dialog" and its template, or
/// "box" for a message box) and the action.
struct SRecordEditorStep {
    // Compared for equality with what RecordEditorWindowName returns, as in "dialog133". The value
    // "menu" is a third kind: it is matched against the active popup and never against a modal
    // window.
    std::string m_strWindow;
    // Receives the window on top and runs inside the driver's timer slot, so it has to return
    // soon. A click that may open another modal window is therefore queued and not made directly.
    std::function<void(QWidget*)> m_act;
};

// A message box is told by its inner text label, which Qt names qt_msgbox_label, so any box gives
// "box" whatever its text. Other windows give their object name, for instance "dialog133". A sheet
// of several pages changes this name with its page, which lets a script wait for the page.
std::string RecordEditorWindowName(QWidget* pWindow) {
    if (pWindow->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) return "box";
    return pWindow->objectName().toStdString();
}

/// Starts the user's action while a timer plays the steps in order, each on the modal window
/// it names ("menu": the popup menu shown). A window that no step expects (or a script that
/// stalls) is cancelled, so the test never hangs; the steps not played are returned.
std::vector<std::string> RunRecordEditorActions(const std::function<void()>& start,
                                                std::vector<SRecordEditorStep> steps) {
    // Index of the step to play next. It is raised before the step's action runs, so a step is
    // played once even if its action starts an event loop of its own.
    std::size_t nNext = 0;
    // Counts looks at a settled window that the next step does not name. A look takes two ticks of
    // 50 ms (one to settle, one to compare), so 100 of them are about ten seconds.
    int nIdleTicks = 0;
    // The modal window seen on the previous tick, or null after a window has been compared with a
    // step. It is used as an identity to compare with and is not dereferenced.
    QWidget* pSettling = nullptr;
    QTimer driver;
    // The slot captures the locals of this function by reference. That holds because the driver is
    // a local too and is stopped before the function returns.
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        // Popups are looked at before modal windows, because a menu can be open above a dialog or
        // with no dialog at all. They need no settling tick. If the next step is not "menu", the
        // look falls through to the modal window.
        if (QWidget* pPopup = QApplication::activePopupWidget();
            pPopup && nNext < steps.size() && steps[nNext].m_strWindow == "menu") {
            steps[nNext++].m_act(pPopup);
            return;
        }
        QWidget* pModal = QApplication::activeModalWidget();
        // Between two windows there is nothing to act on, and such ticks do not count as idle.
        if (!pModal) return;
        // A window acted on once waits until it is on top again for a whole tick: a window
        // that has just closed may leave its caller's code (refilling a list, say) to run yet.
        const bool bSettled = pModal == pSettling;
        // First sight of the window: remember it and wait one tick. With a list that closes a
        // dialog and then refills, the first tick sees the list again and the second one acts on
        // it.
        pSettling = pModal;
        if (!bSettled) return;
        // Forgetting the window makes it settle anew before the next look, even when the same
        // window stays on top. Two steps in a row on one dialog are thus at least a full tick
        // apart, which lets queued clicks of the first one run.
        pSettling = nullptr;
        // Steps are strictly in order: the window on top must be the one the next step names, and
        // later steps are not searched. A dialog that is slow to close is just counted as idle
        // until the expected one comes up.
        if (nNext < steps.size() && RecordEditorWindowName(pModal) == steps[nNext].m_strWindow) {
            nIdleTicks = 0;
            steps[nNext++].m_act(pModal);
        } else if (++nIdleTicks > 100) {  // ten seconds
            // For a message box the text goes into the failure too, since its name "box" alone
            // would not tell which message came up.
            const auto* pText = pModal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ADD_FAILURE() << "unexpected window " << RecordEditorWindowName(pModal) << " "
                          << (pText ? pText->text().toStdString() : std::string());
            nIdleTicks = 0;
            // Closing is queued so that the modal loop ends outside this slot. With the window as
            // context object, Qt drops the call if the window has been destroyed by then.
            QTimer::singleShot(0, pModal, [pModal] { pModal->close(); });
        }
    });
    // The timer must run before the action starts, because the action blocks in the modal loops of
    // the windows it opens. Those loops are what deliver the ticks.
    driver.start(50);
    start();
    // Once the action has returned its windows are closed, so steps still waiting can no longer be
    // played.
    driver.stop();
    std::vector<std::string> left;
    // An empty result means that the script ran to its end. Otherwise the first name is the window
    // that did not come up when it was expected, which the tests print.
    for (std::size_t i = nNext; i < steps.size(); ++i) left.push_back(steps[i].m_strWindow);
    return left;
}

/// Runs the command from the main frame while the steps are played.
std::vector<std::string> RunRecordEditorScript(CPuxApp& app, int nCommand, std::vector<SRecordEditorStep> steps) {
    // OnCommand is called directly, as the ribbon would trigger it, and returns after the dialogs
    // it opened are closed. The steps are moved on, so a caller that wants to reuse them passes a
    // copy.
    return RunRecordEditorActions([&app, nCommand] { app.GetMainFrame()->OnCommand(nCommand); }, std::move(steps));
}

/// Chooses the entry with the text in the popup menu, with the keyboard.
void RecordEditorChooseInMenu(QWidget* pPopup, const std::string& text) {
    // A fatal assertion returns from this helper alone and not from the test, so the caller
    // notices it through the failed test and the steps left over.
    auto* pMenu = qobject_cast<QMenu*>(pPopup);
    ASSERT_NE(pMenu, nullptr);
    // The menu's texts may hold the ampersand that marks the shortcut letter, so it is taken out
    // before comparing: "&Delete" matches "Delete". The text is a copy, and the action keeps its
    // own. The first match is taken.
    for (QAction* pAction : pMenu->actions())
        if (pAction->text().remove('&') == QString::fromStdString(text)) {
            pMenu->setActiveAction(pAction);
            // Posted and not sent: the menu handles the keys after this step has returned, so a
            // command that opens a dialog does not run inside the driver's slot. The event queue
            // owns the posted events and deletes them.
            QCoreApplication::postEvent(pMenu, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
            QCoreApplication::postEvent(pMenu, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
            return;
        }
    ADD_FAILURE() << "no menu entry " << text;
    // Closes the menu so that its loop ends and the test goes on to report the missing entry.
    pMenu->close();
}

/// A mouse click (press and release) with the button at the point of the widget.
void RecordEditorMouse(QWidget* pWidget, const QPoint& at, Qt::MouseButton button) {
    // The same local point serves for both events, and its global position is derived from the
    // widget. The events go straight to the widget, so the real pointer does not move and has no
    // influence.
    const QPointF local(at);
    QMouseEvent press(QEvent::MouseButtonPress, local, pWidget->mapToGlobal(local), button, button, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &press);
    // On a release the set of buttons still held is empty, while the button that caused the event
    // is named. Both events are sent synchronously, which is why they can live on the stack.
    QMouseEvent release(QEvent::MouseButtonRelease, local, pWidget->mapToGlobal(local), button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(pWidget, &release);
}

// Looks for the button by its control id, kept either in the property puxControlId or in the
// object name as "button1" or "ctl1" for id 1, and takes the first match. The click is only
// queued: a check directly after this call still sees the window as it was before, and several
// calls in a row are clicked in their order.
void RecordEditorClick(QWidget* pWindow, int nId) {
    for (QAbstractButton* p : pWindow->findChildren<QAbstractButton*>())
        if (p->property("puxControlId").toInt() == nId || p->objectName() == QStringLiteral("button%1").arg(nId) ||
            p->objectName() == QStringLiteral("ctl%1").arg(nId)) {
            // From the event loop: the click may open a modal window of its own.
            QTimer::singleShot(0, p, [p] { p->click(); });
            return;
        }
    // Without the button nothing is queued, so the window stays open. The driver later closes it
    // as idle, and the test ends with this message among its failures.
    ADD_FAILURE() << "no button " << nId;
}

/// Chooses the entry of the combo box as the user would (the dialog hears of the choice).
void RecordEditorChoose(QWidget* pWindow, int nId, int nIndex) {
    // The id is streamed into the assertion because the helper is shared by many dialogs. After a
    // failure the choice is skipped and the step goes on.
    auto* pCombo = gui_test::Ctl<QComboBox>(pWindow, nId);
    ASSERT_NE(pCombo, nullptr) << nId;
    // Setting the index in code does not emit activated, which Qt keeps for a choice by the user.
    // A dialog that listens to that signal would miss the change, so it is emitted by hand. If the
    // handler asks in a modal box, this call blocks, and the caller has to queue it.
    pCombo->setCurrentIndex(nIndex);
    Q_EMIT pCombo->activated(nIndex);
}

/// Types a person's name into the teacher dialog: as one text, or as first and last name when
/// the dialog shows the name's parts.
void RecordEditorTypeName(QWidget* pWindow, const QString& first, const QString& last) {
    // Which of the two layouts is shown is a matter of the dialog's state, so it is asked at run
    // time. Texts are typed into the visible fields, as a user could do it.
    if (gui_test::Ctl<QLineEdit>(pWindow, IDC_UCITEL_NAME)->isVisible()) {
        gui_test::TypeText(pWindow, IDC_UCITEL_NAME, first + " " + last);
    } else {
        gui_test::TypeText(pWindow, IDC_UCITEL_FIRST, first);
        gui_test::TypeText(pWindow, IDC_UCITEL_LAST, last);
    }
}

/// Selects the row of the record with that name or short name.
void RecordEditorSelectRow(QWidget* pWindow, const QString& name) {
    // A row reads "name  (short)" with two spaces, or the bare name. Each record can be found by
    // either part: with a row "Ann Lee  (AL)", both "Ann Lee" and "AL" match. The first matching
    // row wins, so the text has to be unique in the list.
    const QStringList rows = record_list_test::Rows(pWindow);
    for (int i = 0; i < rows.size(); ++i)
        if (const QString& row = rows[i];
            row == name || row.startsWith(name + "  (") || row.endsWith("(" + name + ")")) {
            // The row's index in the text list is also its index for the click.
            EXPECT_TRUE(record_list_test::Click(pWindow, i)) << name.toStdString();
            return;
        }
    // The rows that were there are printed, since a missing row is mostly a matter of how its text
    // was built.
    ADD_FAILURE() << "no row " << name.toStdString() << " in " << rows.join("; ").toStdString();
}

// Saves the picture and also checks the window's texts, so taking a picture is a test in itself.
// Call it when the texts are in place and before a click closes the window. The folder "records"
// is made in SetUp.
void RecordEditorShot(QWidget* pWindow, const std::string& name) {
    pWindow->grab().save(QString::fromStdString((gui_test::ArtifactDir() / "records" / name).string()));
    // A window the user reads: its texts as the other dialogs' (colons, captions, capitals, ids).
    EXPECT_EQ(gui_test::TextFaults(pWindow), std::vector<std::string>()) << name;
}

/// The teacher whose name holds every one of the texts, or null.
CUcitel* RecordEditorTeacher(CRok& rok, const std::vector<std::string>& parts) {
    // The parts are searched for separately and in any order, because the full name may be put
    // together as first and last name or the other way round. The match is by substring and gives
    // the first teacher that fits.
    for (CUcitel* p : rok.m_lstUcitelia) {
        bool bAll = true;
        for (const std::string& part : parts) bAll = bAll && p->GetName().find(part) != std::string::npos;
        if (bAll) return p;
    }
    return nullptr;
}

// Each test gets its own application, main window and opened copy of the demo school, all under
// one temporary folder. Tests may change records directly before they play a script, because
// nothing is carried over to the next test.
class RecordEditorsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        m_root = std::filesystem::temp_directory_path() / ("pux-records-gui-" + std::to_string(::getpid()));
        // Clears what an interrupted run with the same process id may have left behind.
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "user");
        std::filesystem::create_directories(m_root / "temp");
        std::filesystem::create_directories(gui_test::ArtifactDir() / "records");
        // Comes before the profile is written and before the application starts. Without it the
        // two settings below would go into the user's own profile.
        SetProfilePathOverride(m_root / "pux.ini");
        // Fixed before InitInstance, because the tests compare several message texts literally and
        // these depend on the language.
        WriteProfileString("Language", "Lang0", "e");
        WriteProfileString("versioncheck", "Enabled", "0");
        // The backend has to be there before the application is built on it. If it fails, the body
        // of the test is skipped, but TearDown still runs and must cope with a null application.
        ASSERT_TRUE(InstallQtBackend()) << GetQtApplicationError();
        // The program folder is the real one, for templates and demos, while the user and
        // temporary folders point into the test's own folder.
        m_pApp = std::make_unique<CPuxApp>(
            SAppEnvironment{GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
        ASSERT_TRUE(m_pApp->InitInstance({}));
        // A copy of the demo school: the installation's file stays as it is.
        std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", m_root / "demo.pux");
        // The document is opened in the application and not owned here: the fixture keeps a plain
        // pointer and does not delete it. It must not be used after the application has closed.
        m_pDoc = m_pApp->OpenDocumentFile((m_root / "demo.pux").string());
        ASSERT_NE(m_pDoc, nullptr);
        // Lets the main window finish laying out and painting, so that tests which click into the
        // grid find it visible.
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        // Null when SetUp stopped before the application was made.
        if (m_pApp) {
            SetQuietMode(true);  // the changed timetable is not saved
            // The window is closed while the application still exists, then the application is
            // shut down and destroyed, and the backend goes last. Quiet mode spans the close,
            // where the question about saving would otherwise wait for an answer.
            GetMainWindowHost()->CloseMainWindow();
            m_pApp->ExitInstance();
            SetQuietMode(false);
            m_pApp.reset();
        }
        UninstallQtBackend();
        // Lifts the override for later tests in the process, before the folder with the profile is
        // removed.
        SetProfilePathOverride({});
        std::filesystem::remove_all(m_root);
    }

    // Root of the files this test writes apart from the pictures: profile, user and temporary
    // folder, the copied timetable and those saved by the tests.
    std::filesystem::path m_root;
    std::unique_ptr<CPuxApp> m_pApp;
    // Set by SetUp once the demo copy is open. A failed SetUp can leave it null, but then no test
    // body runs.
    CPuxDoc* m_pDoc = nullptr;
};

// Plays the whole path of a new teacher: list, Add, the teacher's dialog, the workload that
// follows it, back in the list, the constraints, and out with Cancel. Cancel on the list does not
// undo what the inner dialogs stored with OK.
TEST_F(RecordEditorsWindowTest, TeachersCommandAddsATeacherAndSetsItsConstraints) {
    CRok& rok = *m_pDoc->m_pRok;
    const int nBefore = rok.m_lstUcitelia.GetCount();
    // The document must start unmodified, or the check of the flag at the end would prove nothing.
    ASSERT_FALSE(m_pDoc->IsModified());
    const std::vector<std::string> left = RunRecordEditorScript(
        *m_pApp, 32774,
        {{"dialog133",
          [](QWidget* p) {
              // The title is compared with the translated text of its id, so an untranslated title
              // beginning with "#" fails.
              EXPECT_EQ(p->windowTitle(), QString::fromStdString(TranslateText("#1038")));
              RecordEditorShot(p, "teachers_list.png");
              RecordEditorClick(p, IDC_RECORDLIST_ADD);
          }},
         {"dialog134",
          [](QWidget* p) {
              RecordEditorTypeName(p, QStringLiteral("Grace"), QStringLiteral("Hopper"));
              // The short name is not typed: the dialog fills it in from the first letters of both
              // names while they are entered.
              EXPECT_EQ(gui_test::Ctl<QLineEdit>(p, IDC_UCITEL_SHORT)->text(), QStringLiteral("GH"));
              // Typed with a decimal comma. The test expects 22.5 at the end, so the comma must be
              // read as the decimal point.
              gui_test::TypeText(p, IDC_UCITEL_CONTRACT, QStringLiteral("22,5"));
              RecordEditorShot(p, "teacher.png");
              RecordEditorClick(p, IDOK);
          }},
         // The new teacher's workload.
         {"dialog135", [](QWidget* p) { RecordEditorClick(p, IDOK); }},
         {"dialog133",
          [](QWidget* p) {
              // The list is found refilled with the new teacher, here by short name.
              RecordEditorSelectRow(p, QStringLiteral("GH"));
              RecordEditorClick(p, IDC_RECORDLIST_CONSTRAINTS);
          }},
         {"dialog191",
          [](QWidget* p) {
              RecordEditorShot(p, "teacher_details.png");
              RecordEditorClick(p, IDOK);
          }},
         {"dialog133", [](QWidget* p) { RecordEditorClick(p, IDCANCEL); }}});
    // The message is evaluated only when the check fails, and then the vector has at least one
    // entry. That is why front() can stand here although the vector is normally empty. The same
    // pattern follows each script below.
    EXPECT_TRUE(left.empty()) << left.front();
    // Fatal, because the checks that follow look at the added teacher.
    ASSERT_EQ(rok.m_lstUcitelia.GetCount(), nBefore + 1);
    CUcitel* pNew = RecordEditorTeacher(rok, {"Grace", "Hopper"});
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(pNew->GetShortName(), "GH");
    EXPECT_DOUBLE_EQ(pNew->m_dContract, 22.5);
    // A new record must point back to its year, not only stand in the year's list.
    EXPECT_EQ(pNew->m_pRok, &rok);
    EXPECT_TRUE(m_pDoc->IsModified());
}

// A limit copied from a teacher's constraints to other teachers is in the year at once: the
// list counts it a change when the constraints dialog is then closed with Cancel, so the
// document is marked modified and the copies are saved.
TEST_F(RecordEditorsWindowTest, ConstraintsCopiedToOtherTeachersCountAfterCancel) {
    CRok& rok = *m_pDoc->m_pRok;
    // The target is the teacher at index 2, so three teachers are the least the test can work
    // with.
    ASSERT_GE(rok.m_lstUcitelia.GetCount(), 3);
    CUcitel* pSource = rok.m_lstUcitelia.GetAt(0);
    CUcitel* pTarget = rok.m_lstUcitelia.GetAt(2);
    // Source and target start with the limit off, and the target holds 5 as its number. The final
    // values, on and 3, can then have come only from the copy made in the dialog.
    pSource->m_bMaxDaysWeek = 0;
    pTarget->m_bMaxDaysWeek = 0;
    pTarget->m_nMaxDaysWeek = 5;
    ASSERT_FALSE(m_pDoc->IsModified());
    const std::string source = pSource->GetName();
    const std::string target = pTarget->GetName();
    const std::vector<std::string> left = RunRecordEditorScript(
        *m_pApp, 32774,
        {{"dialog133",
          [source](QWidget* p) {
              RecordEditorSelectRow(p, QString::fromStdString(source));
              RecordEditorClick(p, IDC_RECORDLIST_CONSTRAINTS);
          }},
         {"dialog191",
          [](QWidget* p) {
              // Switching the limit on is queued. The typing and the copy are queued behind it, so
              // the field is filled when the check box is already on.
              RecordEditorClick(p, IDC_UD_DAYS_CHECK);
              QTimer::singleShot(0, p, [p] {
                  gui_test::TypeText(p, IDC_UD_DAYS, QStringLiteral("3"));
                  // Queued once more from inside the timer, because the copy button opens a modal
                  // selection dialog.
                  RecordEditorClick(p, IDC_UD_COPY_DAYS);
              });
          }},
         {"dialog206",
          [target](QWidget* p) {
              // The target is given by name in the text field instead of being picked in a list.
              // Adding the names brings up a message box, which the next step confirms, and the
              // following step closes the selection with OK.
              auto* pNames = gui_test::Ctl<QPlainTextEdit>(p, IDC_VYBER_NAMES);
              ASSERT_NE(pNames, nullptr);
              pNames->setPlainText(QString::fromStdString(target));
              RecordEditorClick(p, IDC_VYBER_ADD_NAMES);
          }},
         {"box", [](QWidget* p) { RecordEditorClick(p, IDOK); }},
         {"dialog206", [](QWidget* p) { RecordEditorClick(p, IDOK); }},
         {"dialog191", [](QWidget* p) { RecordEditorClick(p, IDCANCEL); }},
         {"dialog133", [](QWidget* p) { RecordEditorClick(p, IDCANCEL); }}});
    EXPECT_TRUE(left.empty()) << left.front();
    // Switch and number are both copied: off and 5 have become on and 3. The source's dialog was
    // cancelled, so its own values are not looked at.
    EXPECT_EQ(pTarget->m_bMaxDaysWeek, 1);
    EXPECT_EQ(pTarget->m_nMaxDaysWeek, 3);
    EXPECT_TRUE(m_pDoc->IsModified()) << "the copies are a change of the year";
}

// The generation's global settings (the teachers' gaps and periods in a row switched on with
// their limits) and then every limit of a teacher's constraints typed in the window; the
// timetable saved and opened again holds them as typed.
TEST_F(RecordEditorsWindowTest, GlobalSettingsAndEveryTeacherLimitAreSavedAsTyped) {
    CRok& rok = *m_pDoc->m_pRok;
    // The command opens the settings dialog directly, so the script has a single step and the
    // dialog has to be closed from within it.
    std::vector<std::string> left = RunRecordEditorScript(
        *m_pApp, 36940,
        {{"dialog" + std::to_string(IDD_GENER_PARAM), [](QWidget* p) {
              RecordEditorShot(p, "generation_settings.png");
              for (int nId : {IDC_GPARAM_GAPS, IDC_GPARAM_CONSECUTIVE}) {
                  // A click toggles, so the box is clicked only when it is off. The test then
                  // works with either state in the demo school.
                  auto* pCheck = gui_test::Ctl<QAbstractButton>(p, nId);
                  ASSERT_NE(pCheck, nullptr);
                  if (!pCheck->isChecked()) RecordEditorClick(p, nId);
              }
              // Runs after the queued clicks, when both limits are on. OK is in turn queued behind
              // the typing.
              QTimer::singleShot(0, p, [p] {
                  gui_test::TypeText(p, IDC_GPARAM_GAPS_EDIT, QStringLiteral("2"));
                  gui_test::TypeText(p, IDC_GPARAM_CONSECUTIVE_EDIT, QStringLiteral("5"));
                  RecordEditorClick(p, IDOK);
              });
          }}});
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_TRUE(rok.m_bUcitelDiery);
    EXPECT_EQ(rok.m_nUcitelDiery, 2);
    EXPECT_TRUE(rok.m_bUcitelZaSebou);
    EXPECT_EQ(rok.m_nUcitelZaSebou, 5);

    // Another teacher than the first, so a value saved with the wrong record would show up.
    CUcitel* pTeacher = rok.m_lstUcitelia.GetAt(1);
    // All switches are cleared, since the script clicks each of them once and expects it to be on
    // afterwards.
    pTeacher->m_bMaxGapsWeek = pTeacher->m_bMaxDaysWeek = pTeacher->m_bMaxConsecutive = 0;
    pTeacher->m_bPeriodsPerDay = pTeacher->m_bMaxQuestionMarked = pTeacher->m_nMaxGapsDayCode = 0;
    const std::string name = pTeacher->GetName();
    left = RunRecordEditorScript(
        *m_pApp, 32774,
        {{"dialog133",
          [name](QWidget* p) {
              RecordEditorSelectRow(p, QString::fromStdString(name));
              RecordEditorClick(p, IDC_RECORDLIST_CONSTRAINTS);
          }},
         {"dialog191",
          [](QWidget* p) {
              // Five clicks are queued in this order. The gaps-a-day box has to be on before its
              // stricter variant is chosen in the next part.
              for (int nId : {IDC_UD_GAPS_WEEK_CHECK, IDC_UD_DAYS_CHECK, IDC_UD_PERIODS_CHECK, IDC_UD_CONSEC_CHECK,
                              IDC_UD_GAPS_DAY})
                  RecordEditorClick(p, nId);
              // The delay lets the five clicks run first. The constraints dialog stays on top
              // meanwhile, while the next step waits for the list, so the driver only counts idle
              // looks. Forty milliseconds in total are far from its limit of ten seconds.
              QTimer::singleShot(20, p, [p] {
                  RecordEditorClick(p, IDC_UD_GAPS_DAY_STRICT);
                  gui_test::TypeText(p, IDC_UD_GAPS_WEEK, QStringLiteral("3"));
                  gui_test::TypeText(p, IDC_UD_DAYS, QStringLiteral("4"));
                  gui_test::TypeText(p, IDC_UD_PERIODS_MIN, QStringLiteral("2"));
                  gui_test::TypeText(p, IDC_UD_PERIODS_MAX, QStringLiteral("6"));
                  gui_test::TypeText(p, IDC_UD_CONSEC, QStringLiteral("4"));
                  // Index 2 of the list is stored as the limit 2 with its switch on, as the last
                  // two pairs of the comparison below show.
                  RecordEditorChoose(p, IDC_UD_QUESTION, 2);
                  // A second delay, because the click on the strict button was queued too. Picture
                  // and OK must come after it.
                  QTimer::singleShot(20, p, [p] {
                      RecordEditorShot(p, "teacher_limits.png");
                      RecordEditorClick(p, IDOK);
                  });
              });
          }},
         {"dialog133", [](QWidget* p) { RecordEditorClick(p, IDCANCEL); }}});
    EXPECT_TRUE(left.empty()) << left.front();
    ASSERT_TRUE(m_pDoc->OnSaveDocument((m_root / "limits.pux").string()));

    // A document of its own, read from the file outside the application. It compares what was
    // written and not what the open document still has in memory.
    CPuxDoc reopened;
    ASSERT_TRUE(reopened.ReadDocumentFile((m_root / "limits.pux").string())) << reopened.GetLastError();
    const CRok& saved = *reopened.m_pRok;
    EXPECT_TRUE(saved.m_bUcitelDiery);
    EXPECT_EQ(saved.m_nUcitelDiery, 2);
    EXPECT_TRUE(saved.m_bUcitelZaSebou);
    EXPECT_EQ(saved.m_nUcitelZaSebou, 5);
    // Index 1 again: the order of the teachers has to survive saving, which the comparison of the
    // names confirms before the limits are read.
    const CUcitel* pSaved = saved.m_lstUcitelia.GetAt(1);
    ASSERT_EQ(pSaved->GetName(), name);
    // Pairs of the value read and the value expected. Each switch is followed by its number. The
    // code for gaps a day has no separate switch: 2 is the result of the box together with its
    // strict variant.
    const std::pair<int, int> limits[] = {
        {pSaved->m_bMaxGapsWeek, 1},      {pSaved->m_nMaxGapsWeek, 3},      {pSaved->m_bMaxDaysWeek, 1},
        {pSaved->m_nMaxDaysWeek, 4},      {pSaved->m_bPeriodsPerDay, 1},    {pSaved->m_nMinPeriodsPerDay, 2},
        {pSaved->m_nMaxPeriodsPerDay, 6}, {pSaved->m_bMaxConsecutive, 1},   {pSaved->m_nMaxConsecutive, 4},
        {pSaved->m_nMaxGapsDayCode, 2},   {pSaved->m_bMaxQuestionMarked, 1}, {pSaved->m_nMaxQuestionMarked, 2},
    };
    // The index is printed because the numbers alone would not tell which limit differs. Index 6,
    // for instance, is the greatest number of periods a day.
    for (std::size_t i = 0; i < std::size(limits); ++i) EXPECT_EQ(limits[i].first, limits[i].second) << "limit " << i;
}

// Cancels a new teacher, then a changed one, then answers "No" to a deletion. The Delete step
// selects no row itself, but relies on the selection made for Edit still being there when the
// dialog has closed.
TEST_F(RecordEditorsWindowTest, CancelChangesNothing) {
    CRok& rok = *m_pDoc->m_pRok;
    const int nBefore = rok.m_lstUcitelia.GetCount();
    CUcitel* pFirst = rok.m_lstUcitelia.GetAt(0);
    const std::string name = pFirst->GetName();
    const double dContract = pFirst->m_dContract;
    const std::vector<std::string> left =
        RunRecordEditorScript(*m_pApp, 32774,
                              {{"dialog133", [](QWidget* p) { RecordEditorClick(p, IDC_RECORDLIST_ADD); }},
                               {"dialog134",
                                [](QWidget* p) {
                                    RecordEditorTypeName(p, QStringLiteral("Alan"), QStringLiteral("Turing"));
                                    RecordEditorClick(p, IDCANCEL);
                                }},
                               {"dialog133",
                                [name](QWidget* p) {
                                    RecordEditorSelectRow(p, QString::fromStdString(name));
                                    RecordEditorClick(p, IDC_RECORDLIST_EDIT);
                                }},
                               {"dialog134",
                                [](QWidget* p) {
                                    // The name is changed as well as the contract, so that a
                                    // dialog which writes either of them before OK is found out.
                                    RecordEditorTypeName(p, QStringLiteral("Somebody"), QStringLiteral("Else"));
                                    gui_test::TypeText(p, IDC_UCITEL_CONTRACT, QStringLiteral("31"));
                                    RecordEditorClick(p, IDCANCEL);
                                }},
                               {"dialog133", [](QWidget* p) { RecordEditorClick(p, IDC_RECORDLIST_DELETE); }},
                               // Delete asks first; "No" keeps the teacher.
                               {"box", [](QWidget* p) { RecordEditorClick(p, IDNO); }},
                               {"dialog133", [](QWidget* p) { RecordEditorClick(p, IDCANCEL); }}});
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(rok.m_lstUcitelia.GetCount(), nBefore);
    EXPECT_EQ(RecordEditorTeacher(rok, {"Alan", "Turing"}), nullptr);
    EXPECT_EQ(pFirst->GetName(), name);
    // Compared exactly, since a cancelled dialog must not even write the same value back after a
    // round trip through text.
    EXPECT_EQ(pFirst->m_dContract, dContract);
    // One check covers the three cancelled actions: a flag set by any of them would still be set
    // here.
    EXPECT_FALSE(m_pDoc->IsModified());
}

// Reads a contract that is no number first, then deletes the same teacher in a second script. The
// name is copied before, because the record is not to be touched after its deletion.
TEST_F(RecordEditorsWindowTest, AnUnreadableContractIsUnsetAndDeleteAsksFirst) {
    CRok& rok = *m_pDoc->m_pRok;
    CUcitel* pFirst = rok.m_lstUcitelia.GetAt(0);
    const std::string name = pFirst->GetName();
    const int nBefore = rok.m_lstUcitelia.GetCount();
    // A known contract to start from, so that "unset" at the end is a real change.
    pFirst->m_dContract = 20;
    const std::vector<std::string> left =
        RunRecordEditorScript(*m_pApp, 32774,
                              {{"dialog133",
                                [name](QWidget* p) {
                                    RecordEditorSelectRow(p, QString::fromStdString(name));
                                    RecordEditorClick(p, IDC_RECORDLIST_EDIT);
                                }},
                               // An unreadable contract leaves the teacher without one.
                               {"dialog134",
                                [](QWidget* p) {
                                    gui_test::TypeText(p, IDC_UCITEL_CONTRACT, QStringLiteral("abc"));
                                    RecordEditorClick(p, IDOK);
                                }},
                               {"dialog133", [](QWidget* p) { RecordEditorClick(p, IDCANCEL); }}});
    EXPECT_TRUE(left.empty()) << left.front();
    // The text is neither refused nor kept: the contract becomes the value that stands for none,
    // and no message box is in the script.
    EXPECT_EQ(pFirst->m_dContract, kUnsetDecimal);
    EXPECT_TRUE(m_pDoc->IsModified());

    // Delete, answered "Yes".
    const std::vector<std::string> leftDelete =
        RunRecordEditorScript(*m_pApp, 32774,
                              {{"dialog133",
                                [name](QWidget* p) {
                                    RecordEditorSelectRow(p, QString::fromStdString(name));
                                    RecordEditorClick(p, IDC_RECORDLIST_DELETE);
                                }},
                               {"box", [](QWidget* p) { RecordEditorClick(p, IDYES); }},
                               {"dialog133", [](QWidget* p) { RecordEditorClick(p, IDCANCEL); }}});
    EXPECT_TRUE(leftDelete.empty()) << leftDelete.front();
    // The document was already marked as modified by the first part, so the deletion is proved by
    // the count and the name.
    EXPECT_EQ(rok.m_lstUcitelia.GetCount(), nBefore - 1);
    // The whole name is searched for as a part, so the test needs a school in which no other
    // teacher's name contains it.
    EXPECT_EQ(RecordEditorTeacher(rok, {name}), nullptr);
}

}  // namespace

namespace {

// Compares the full name, unlike the search for teachers, and returns the first match or null.
CPredmet* RecordEditorSubject(CRok& rok, const std::string& name) {
    for (CPredmet* p : rok.m_lstPredmety)
        if (p->GetName() == name) return p;
    return nullptr;
}

// Follows the subject's unique id through three edits: OK without a change keeps it, a cancelled
// rename keeps the name, and a new short name gives a new id.
TEST_F(RecordEditorsWindowTest, SubjectsCommandAddsAndRenamesSubjects) {
    CRok& rok = *m_pDoc->m_pRok;
    const int nBefore = rok.m_lstPredmety.GetCount();
    CPredmet* pFirst = rok.m_lstPredmety.GetAt(0);
    const std::string firstName = pFirst->GetName();
    // Kept to compare with after each edit, as the id is the only trace of whether a dialog took
    // OK for a rename.
    const std::int64_t nFirstId = pFirst->m_nChrId;
    const std::vector<std::string> left = RunRecordEditorScript(
        *m_pApp, 32775,
        {{"dialog106",
          [](QWidget* p) {
              EXPECT_EQ(p->windowTitle(), QString::fromStdString(TranslateText("#1021")));
              RecordEditorShot(p, "subjects_list.png");
              RecordEditorClick(p, IDC_RECORDLIST_ADD);
          }},
         {"dialog130",
          [](QWidget* p) {
              // The short name follows the typed name with the first letter of each word, "Applied
              // Physics" giving "AP". The field for the number is hidden here.
              gui_test::TypeText(p, IDC_PREDMET_NAME, QStringLiteral("Applied Physics"));
              EXPECT_EQ(gui_test::Ctl<QLineEdit>(p, IDC_PREDMET_SHORT)->text(), QStringLiteral("AP"));
              EXPECT_FALSE(gui_test::Ctl<QLineEdit>(p, IDC_PREDMET_NUMBER)->isVisible());
              RecordEditorShot(p, "subject.png");
              RecordEditorClick(p, IDOK);
          }},
         // OK without a change keeps the subject's unique id.
         {"dialog106",
          [firstName](QWidget* p) {
              RecordEditorSelectRow(p, QString::fromStdString(firstName));
              RecordEditorClick(p, IDC_RECORDLIST_EDIT);
          }},
         {"dialog130",
          [](QWidget* p) {
              // The dialog must open with the stored short name. An empty field would be taken as
              // a change on OK.
              EXPECT_NE(gui_test::Ctl<QLineEdit>(p, IDC_PREDMET_SHORT)->text(), QString());
              RecordEditorClick(p, IDOK);
          }},
         {"dialog106", [](QWidget* p) { RecordEditorClick(p, IDCANCEL); }}});
    EXPECT_TRUE(left.empty()) << left.front();
    ASSERT_EQ(rok.m_lstPredmety.GetCount(), nBefore + 1);
    CPredmet* pNew = RecordEditorSubject(rok, "Applied Physics");
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(pNew->GetShortName(), "AP");
    // As with teachers, the new subject has to know the year it belongs to.
    EXPECT_EQ(pNew->m_pRok, &rok);
    EXPECT_EQ(pFirst->m_nChrId, nFirstId);
    EXPECT_TRUE(m_pDoc->IsModified());

    // Changing only the short name renames the subject and gives it a new unique id; a
    // rename that is cancelled changes nothing.
    const std::vector<std::string> leftRename =
        RunRecordEditorScript(*m_pApp, 32775,
                              {{"dialog106",
                                [firstName](QWidget* p) {
                                    RecordEditorSelectRow(p, QString::fromStdString(firstName));
                                    RecordEditorClick(p, IDC_RECORDLIST_EDIT);
                                }},
                               {"dialog130",
                                [](QWidget* p) {
                                    // Only the name is typed before Cancel. The next step opens
                                    // the dialog on the same subject again, by its old name.
                                    gui_test::TypeText(p, IDC_PREDMET_NAME, QStringLiteral("Nothing"));
                                    RecordEditorClick(p, IDCANCEL);
                                }},
                               {"dialog106",
                                [firstName](QWidget* p) {
                                    RecordEditorSelectRow(p, QString::fromStdString(firstName));
                                    RecordEditorClick(p, IDC_RECORDLIST_EDIT);
                                }},
                               {"dialog130",
                                [](QWidget* p) {
                                    // The name is left alone, so the test shows that the short
                                    // name by itself is enough for a new id.
                                    gui_test::TypeText(p, IDC_PREDMET_SHORT, QStringLiteral("Zq"));
                                    RecordEditorClick(p, IDOK);
                                }},
                               {"dialog106", [](QWidget* p) { RecordEditorClick(p, IDCANCEL); }}});
    EXPECT_TRUE(leftRename.empty()) << leftRename.front();
    EXPECT_EQ(pFirst->GetName(), firstName);
    EXPECT_EQ(pFirst->GetShortName(), "Zq");
    EXPECT_NE(pFirst->m_nChrId, nFirstId);
}

TEST_F(RecordEditorsWindowTest, SubjectsCancelAndDelete) {
    CRok& rok = *m_pDoc->m_pRok;
    const int nBefore = rok.m_lstPredmety.GetCount();
    const std::string name = rok.m_lstPredmety.GetAt(0)->GetName();
    // Builds the steps anew for each answer, because a run uses its steps up. The name is captured
    // by value and copied into each step.
    const auto deleteFirst = [name](int nAnswer) {
        return std::vector<SRecordEditorStep>{{"dialog106",
                                               [name](QWidget* p) {
                                                   RecordEditorSelectRow(p, QString::fromStdString(name));
                                                   RecordEditorClick(p, IDC_RECORDLIST_DELETE);
                                               }},
                                              {"box", [nAnswer](QWidget* p) { RecordEditorClick(p, nAnswer); }},
                                              {"dialog106", [](QWidget* p) { RecordEditorClick(p, IDCANCEL); }}};
    };
    // A new subject cancelled, then a "No" to deleting: nothing changes.
    std::vector<SRecordEditorStep> steps = {{"dialog106", [](QWidget* p) { RecordEditorClick(p, IDC_RECORDLIST_ADD); }},
                                            {"dialog130", [](QWidget* p) {
                                                 gui_test::TypeText(p, IDC_PREDMET_NAME, QStringLiteral("Astronomy"));
                                                 RecordEditorClick(p, IDCANCEL);
                                             }}};
    // The range is a temporary that lives until the loop ends, so its steps can be moved out one
    // by one. They follow the cancelled new subject in the same run of the list.
    for (SRecordEditorStep& step : deleteFirst(IDNO)) steps.push_back(std::move(step));
    std::vector<std::string> left = RunRecordEditorScript(*m_pApp, 32775, steps);
    EXPECT_TRUE(left.empty()) << left.front();
    // The count is the same after both refusals, and the name typed before Cancel must not be
    // found.
    EXPECT_EQ(rok.m_lstPredmety.GetCount(), nBefore);
    EXPECT_EQ(RecordEditorSubject(rok, "Astronomy"), nullptr);
    EXPECT_FALSE(m_pDoc->IsModified());

    // A second run on the unchanged year: the same steps, with "Yes" this time.
    left = RunRecordEditorScript(*m_pApp, 32775, deleteFirst(IDYES));
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(rok.m_lstPredmety.GetCount(), nBefore - 1);
    EXPECT_EQ(RecordEditorSubject(rok, name), nullptr);
    EXPECT_TRUE(m_pDoc->IsModified());
}

/// The steps that open the constraints of the subject from the subjects list, act on them
/// and close the list.
std::vector<SRecordEditorStep> RecordEditorSubjectConstraints(const std::string& name,
                                                              std::function<void(QWidget*)> act) {
    // Three steps: the list opens the constraints of the named subject, the caller's action runs
    // on them, and the list is closed. The action has to close the constraints dialog itself, with
    // OK or Cancel, or the last step is never reached.
    return {{"dialog106",
             [name](QWidget* p) {
                 RecordEditorSelectRow(p, QString::fromStdString(name));
                 RecordEditorClick(p, IDC_RECORDLIST_CONSTRAINTS);
             }},
            {"dialog30751", std::move(act)},
            {"dialog106", [](QWidget* p) { RecordEditorClick(p, IDCANCEL); }}};
}

// Three runs over the same subject: texts typed and cancelled, texts that can be read, and texts
// that cannot. Each run starts from what the one before has stored.
TEST_F(RecordEditorsWindowTest, SubjectConstraintsReadWeightRangeAndLevel) {
    CPredmet* pSubject = m_pDoc->m_pRok->m_lstPredmety.GetAt(0);
    const std::string name = pSubject->GetName();
    // Preset to known values. The level of -1 stands for the default here, and the second run
    // shows that OK stores it as 0.
    pSubject->m_nDistributionLevel = -1;
    // The weight is kept in hundredths: 100 is a weight of 1, and the typed "1,5" is expected as
    // 150.
    pSubject->m_nContractWeight = 100;

    // Cancel keeps everything, typed texts included.
    std::vector<std::string> left =
        RunRecordEditorScript(*m_pApp, 32775, RecordEditorSubjectConstraints(name, [](QWidget* p) {
            gui_test::TypeText(p, IDC_PREDMET_DETAILS_WEIGHT, QStringLiteral("7"));
            gui_test::TypeText(p, IDC_PREDMET_DETAILS_STUDENTS, QStringLiteral("3-4"));
            RecordEditorClick(p, IDCANCEL);
        }));
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(pSubject->m_nContractWeight, 100);
    EXPECT_EQ(pSubject->m_nDistributionLevel, -1);
    EXPECT_FALSE(m_pDoc->IsModified());

    // "1,5" is one and a half; "12+" has no upper bound; the default level is stored as 0.
    QString levelText;
    // The label's text is fetched while the dialog is open and checked after it has closed. The
    // captured string outlives the script.
    left = RunRecordEditorScript(*m_pApp, 32775, RecordEditorSubjectConstraints(name, [&levelText](QWidget* p) {
        gui_test::TypeText(p, IDC_PREDMET_DETAILS_WEIGHT, QStringLiteral("1,5"));
        gui_test::TypeText(p, IDC_PREDMET_DETAILS_STUDENTS, QStringLiteral("12+"));
        levelText = gui_test::Ctl<QLabel>(p, IDC_PREDMET_DETAILS_LEVEL_TEXT)->text();
        RecordEditorShot(p, "subject_details.png");
        RecordEditorClick(p, IDOK);
    }));
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(pSubject->m_nContractWeight, 150);
    // "12+" gives 12 as the minimum and -1, meaning no bound, as the maximum.
    EXPECT_EQ(pSubject->m_nMinStudents, 12);
    EXPECT_EQ(pSubject->m_nMaxStudents, -1);
    EXPECT_EQ(pSubject->m_nDistributionLevel, 0);
    EXPECT_TRUE(levelText.startsWith(QString::fromStdString(TranslateText("#3727")))) << levelText.toStdString();
    EXPECT_TRUE(m_pDoc->IsModified());

    // Unreadable texts: the weight counts as 1, the range as no range.
    left = RunRecordEditorScript(*m_pApp, 32775, RecordEditorSubjectConstraints(name, [](QWidget* p) {
        // Neither text is refused. "abc" falls back to a weight of 1, stored as 100, and "x-y"
        // clears both ends of the range that the run before had set to 12 and none.
        gui_test::TypeText(p, IDC_PREDMET_DETAILS_WEIGHT, QStringLiteral("abc"));
        gui_test::TypeText(p, IDC_PREDMET_DETAILS_STUDENTS, QStringLiteral("x-y"));
        RecordEditorClick(p, IDOK);
    }));
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(pSubject->m_nContractWeight, 100);
    EXPECT_EQ(pSubject->m_nMinStudents, -1);
    EXPECT_EQ(pSubject->m_nMaxStudents, -1);
}

// Adds a room first and then uses it for the capacity cases, so those do not depend on what the
// demo school's rooms hold.
TEST_F(RecordEditorsWindowTest, RoomsCommandAddsARoomAndReadsItsCapacity) {
    CRok& rok = *m_pDoc->m_pRok;
    const int nBefore = rok.m_lstUcebne.GetCount();
    std::vector<std::string> left = RunRecordEditorScript(
        *m_pApp, 32777,
        {{"dialog138",
          [](QWidget* p) {
              EXPECT_EQ(p->windowTitle(), QString::fromStdString(TranslateText("#1085")));
              RecordEditorShot(p, "rooms_list.png");
              RecordEditorClick(p, IDC_RECORDLIST_ADD);
          }},
         {"dialog139",
          [](QWidget* p) {
              gui_test::TypeText(p, IDC_UCEBNA_NAME, QStringLiteral("Observatory"));
              // One word gives one letter. The proposal is then typed over, so both the proposal
              // and a short name of the user's own are covered.
              EXPECT_EQ(gui_test::Ctl<QLineEdit>(p, IDC_UCEBNA_SHORT)->text(), QStringLiteral("O"));
              gui_test::TypeText(p, IDC_UCEBNA_SHORT, QStringLiteral("Obs"));
              RecordEditorShot(p, "room.png");
              RecordEditorClick(p, IDOK);
          }},
         {"dialog138", [](QWidget* p) { RecordEditorClick(p, IDCANCEL); }}});
    EXPECT_TRUE(left.empty()) << left.front();
    ASSERT_EQ(rok.m_lstUcebne.GetCount(), nBefore + 1);
    // New rooms go to the end of the list, so the old count is the index of the new one.
    CUcebna* pRoom = rok.m_lstUcebne.GetAt(nBefore);
    EXPECT_EQ(pRoom->GetName(), "Observatory");
    EXPECT_EQ(pRoom->GetShortName(), "Obs");
    EXPECT_EQ(pRoom->m_pRok, &rok);
    EXPECT_TRUE(m_pDoc->IsModified());

    // One typed capacity: the text, the value expected in the room afterwards, and whether the
    // dialog is closed with OK or Cancel.
    struct SCase {
        const char* pszTyped;
        int nExpected;
        bool bOk;
    };
    // Cancel keeps what was there.
    const SCase cases[] = {{"30", 30, true},       {"45", 30, false}, {"0", -1, true},
                           {"25000", 20000, true}, {"abc", -1, true}, {"", -1, true}};
    // The order of the cases matters, since they all edit the same room: "45" is cancelled and so
    // expects the 30 of the case before. "25000" is cut to 20000, while 0, letters and an empty
    // text all give -1.
    for (const SCase& c : cases) {
        left = RunRecordEditorScript(*m_pApp, 32777,
                                     {{"dialog138",
                                       [](QWidget* p) {
                                           RecordEditorSelectRow(p, QStringLiteral("Obs"));
                                           RecordEditorClick(p, IDC_RECORDLIST_CONSTRAINTS);
                                       }},
                                      {"dialog685",
                                       [&c](QWidget* p) {
                                           gui_test::TypeText(p, IDC_UCEBNA_CAPACITY, QString::fromUtf8(c.pszTyped));
                                           // One picture is enough, and it is taken for the case
                                           // that was cut, with the long number in the field.
                                           if (c.nExpected == 20000) RecordEditorShot(p, "room_details.png");
                                           RecordEditorClick(p, c.bOk ? IDOK : IDCANCEL);
                                       }},
                                      {"dialog138", [](QWidget* p) { RecordEditorClick(p, IDCANCEL); }}});
        EXPECT_TRUE(left.empty()) << c.pszTyped;
        EXPECT_EQ(pRoom->m_nCapacity, c.nExpected) << "typed \"" << c.pszTyped << "\"";
    }
}

}  // namespace

namespace {

/// Where the time-off grid of the dialog puts a cell (row, column) or, with a column of -1,
/// the row's header: the control's own layout over the widget's size.
QPoint RecordEditorTimeOffPoint(QWidget* pGrid, int nRows, int nColumns, int nRow, int nColumn) {
    // Repeats the control's own arithmetic, integer divisions included, and has to change together
    // with it. With a widget of 600 by 300, 5 rows and 10 columns, the header is 50 wide and 36
    // high and a cell 55 by 52. Row 1, column 0 is then clicked at (77, 114), and the header of
    // that row at (25, 114).
    const int w = pGrid->width();
    const int h = pGrid->height();
    // Twelve percent of the width, but at most 50 pixels: a wide grid reaches the limit at 417
    // pixels.
    const int nHeaderWidth = std::min(w * 12 / 100, 50);
    const int nHeaderHeight = h * 12 / 100;
    const int nCellWidth = (w - nHeaderWidth) / nColumns;
    const int nCellHeight = (h - nHeaderHeight) / nRows;
    // The middle of the row, so that pixels lost to rounding do not move the click into a
    // neighbour.
    const int y = nHeaderHeight + nRow * nCellHeight + nCellHeight / 2;
    return nColumn < 0 ? QPoint(nHeaderWidth / 2, y) : QPoint(nHeaderWidth + nColumn * nCellWidth + nCellWidth / 2, y);
}

/// The grid of the open timetable and the widget that shows it.
std::pair<CTriedyView*, QWidget*> RecordEditorGrid() {
    // Goes through the windows and their children for a visible view widget whose window is the
    // timetable grid. Hidden views are passed over, since a click on them would not be one a user
    // could make.
    for (QWidget* pTop : QApplication::topLevelWidgets())
        for (QWidget* p : pTop->findChildren<QWidget*>())
            if (auto* pWidget = dynamic_cast<CQtViewWidget*>(p); pWidget && pWidget->isVisible())
                if (auto* pGrid = dynamic_cast<CTriedyView*>(pWidget->GetWindow())) return {pGrid, pWidget};
    // Both null when no grid is on screen, so a test has to check before it uses either of them.
    return {nullptr, nullptr};
}

TEST_F(RecordEditorsWindowTest, TimeOffOfATeacherFromTheList) {
    CRok& rok = *m_pDoc->m_pRok;
    CUcitel* pTeacher = rok.m_lstUcitelia.GetAt(0);
    CVolno& grid = *pTeacher->m_pVolno;
    // The four arguments of -1 address the whole grid. Setting all cells to available makes the
    // state after the clicks independent of the demo data.
    grid.AccessCells(-1, -1, -1, -1, nullptr, CVolno::OpSet(kVolnoAvailable));
    // The dialog draws days as rows and periods as columns. The columns leave out numbers before
    // the first period of the school, so column 0 is period z.
    const int nRows = rok.GetDenCount();
    const int nColumns = rok.GetPeriodCount() - rok.GetFirstPeriod();
    const int z = rok.GetFirstPeriod();
    const std::string name = pTeacher->GetName();
    // Shared by both scripts. It holds a copy of the name, since the steps that use it are copied
    // as well.
    const auto openTimeOff = [name](QWidget* p) {
        RecordEditorSelectRow(p, QString::fromStdString(name));
        RecordEditorClick(p, IDC_RECORDLIST_TIMEOFF);
    };

    // Cancel after clicks leaves the grid as it was.
    std::vector<std::string> left = RunRecordEditorScript(
        *m_pApp, 32774,
        {{"dialog133", openTimeOff},
         {"dialog146",
          [&](QWidget* p) {
              QWidget* pGrid = gui_test::Ctl<QWidget>(p, IDC_VOLNO_GRID);
              ASSERT_NE(pGrid, nullptr);
              // The right click on a header changes a whole row, which makes it the largest change
              // to lose on Cancel.
              RecordEditorMouse(pGrid, RecordEditorTimeOffPoint(pGrid, nRows, nColumns, 0, -1), Qt::RightButton);
              RecordEditorClick(p, IDCANCEL);
          }},
         {"dialog133", [](QWidget* p) { RecordEditorClick(p, IDCANCEL); }}});
    EXPECT_TRUE(left.empty()) << left.front();
    // The lowest value over the whole grid is still "available", so no cell was changed.
    EXPECT_EQ(grid.AccessCells(-1, -1, -1, -1, nullptr, CVolno::OpMin), kVolnoAvailable);
    EXPECT_FALSE(m_pDoc->IsModified());

    // A right click makes "ok" "no", a left click "question", a right click on a day's
    // header makes the whole day "no"; OK stores them.
    left = RunRecordEditorScript(
        *m_pApp, 32774,
        {{"dialog133", openTimeOff},
         {"dialog146",
          [&](QWidget* p) {
              // The title names the record after the translated heading.
              EXPECT_EQ(p->windowTitle(), QString::fromStdString(TranslateText("#1118") + " - " + name));
              QWidget* pGrid = gui_test::Ctl<QWidget>(p, IDC_VOLNO_GRID);
              ASSERT_NE(pGrid, nullptr);
              // Three clicks in different rows, so that no one of them covers another: a cell in
              // row 0, a cell in row 1, and the header of row 3. Row 2 stays untouched as a
              // control.
              RecordEditorMouse(pGrid, RecordEditorTimeOffPoint(pGrid, nRows, nColumns, 0, 0), Qt::RightButton);
              RecordEditorMouse(pGrid, RecordEditorTimeOffPoint(pGrid, nRows, nColumns, 1, 0), Qt::LeftButton);
              RecordEditorMouse(pGrid, RecordEditorTimeOffPoint(pGrid, nRows, nColumns, 3, -1), Qt::RightButton);
              // Repaints the grid before its picture is taken.
              QApplication::processEvents();
              RecordEditorShot(p, "timeoff.png");
              RecordEditorClick(p, IDOK);
          }},
         {"dialog133", [](QWidget* p) { RecordEditorClick(p, IDCANCEL); }}});
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(grid.AccessCellsAt(0, 0, 0, z, nullptr, CVolno::OpMin), kVolnoUnavailable);
    EXPECT_EQ(grid.AccessCellsAt(0, 0, 1, z, nullptr, CVolno::OpMin), kVolnoIfNecessary);
    // The maximum is asked for a day that must be "no" throughout, and the minimum for one that
    // must be "ok" throughout. In both cases a single cell that differs would change the answer.
    EXPECT_EQ(grid.AccessCellsAt(0, 0, 3, -1, nullptr, CVolno::OpMax), kVolnoUnavailable);
    EXPECT_EQ(grid.AccessCellsAt(0, 0, 2, -1, nullptr, CVolno::OpMin), kVolnoAvailable);
    EXPECT_TRUE(m_pDoc->IsModified());
}

// The time-off grid without a mouse: Tab reaches it from the dialog's first control, the
// arrow keys, Home and End move the framed cell, Space steps it forward and Shift+Space back;
// Tab goes on to the copy button past the legend's pictures, Shift+Tab comes back, and Enter
// closes the dialog with OK, which stores the cells.
TEST_F(RecordEditorsWindowTest, TimeOffGridFromTheKeyboard) {
    CRok& rok = *m_pDoc->m_pRok;
    CUcitel* pTeacher = rok.m_lstUcitelia.GetAt(0);
    CVolno& grid = *pTeacher->m_pVolno;
    grid.AccessCells(-1, -1, -1, -1, nullptr, CVolno::OpSet(kVolnoAvailable));
    const int z = rok.GetFirstPeriod();
    // The number of the last period is one below the count, as numbering starts at 0 even where
    // the first period shown is a later one.
    const int nLast = rok.GetPeriodCount() - 1;
    const std::string name = pTeacher->GetName();
    // A fatal assertion inside a step leaves the step and not the test, so the result is also
    // carried out to be checked at the end.
    bool bReached = false;
    const std::vector<std::string> left = RunRecordEditorScript(
        *m_pApp, 32774,
        {{"dialog133",
          [name](QWidget* p) {
              RecordEditorSelectRow(p, QString::fromStdString(name));
              RecordEditorClick(p, IDC_RECORDLIST_TIMEOFF);
          }},
         {"dialog146",
          [&](QWidget* p) {
              QWidget* pGrid = gui_test::Ctl<QWidget>(p, IDC_VOLNO_GRID);
              ASSERT_NE(pGrid, nullptr);
              // Tab from wherever the focus is comes round to the grid.
              for (int i = 0; i < 20 && QApplication::focusWidget() != pGrid; ++i) {
                  // With no widget in focus the dialog itself gets the key and passes the focus
                  // on. The loop is limited to 20 presses, so a grid that cannot be reached fails
                  // the test and does not hang it.
                  QWidget* pFocus = QApplication::focusWidget() ? QApplication::focusWidget() : p;
                  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                  QApplication::sendEvent(pFocus, &tab);
                  // The focus may move in events that are still pending, so they are handled
                  // before the next look at it.
                  QApplication::processEvents();
              }
              bReached = QApplication::focusWidget() == pGrid;
              ASSERT_TRUE(bReached) << "Tab reaches the grid";
              // Sends press and release to the grid itself. Space carries its character along, as
              // a real key press does, for code that reads the text and not the key.
              const auto key = [pGrid](int nKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
                  QKeyEvent press(QEvent::KeyPress, nKey, modifiers, nKey == Qt::Key_Space ? QStringLiteral(" ") : QString());
                  QApplication::sendEvent(pGrid, &press);
                  QKeyEvent release(QEvent::KeyRelease, nKey, modifiers);
                  QApplication::sendEvent(pGrid, &release);
              };
              // Begins at the first cell. The moves are Right to period two, Down to the next day,
              // End to the last period, Home back to the first, and Up to the first day again. The
              // state goes from "ok" through "question" to "no", so one step back from "ok" is
              // "no".
              key(Qt::Key_Right);
              key(Qt::Key_Space);  // Monday, second period: "question"
              key(Qt::Key_Down);
              key(Qt::Key_Space, Qt::ShiftModifier);  // Tuesday, second period: "no"
              key(Qt::Key_End);
              key(Qt::Key_Space);
              key(Qt::Key_Space);  // Tuesday, last period: "no"
              key(Qt::Key_Home);
              key(Qt::Key_Up);
              key(Qt::Key_Up);  // stays on Monday
              key(Qt::Key_Left);  // stays on the first period
              key(Qt::Key_Space, Qt::ShiftModifier);  // Monday, first period: "no"
              QApplication::processEvents();
              RecordEditorShot(p, "timeoff_keys.png");
              // The legend's pictures take no Tab stop: the next one is the copy button.
              key(Qt::Key_Tab);
              // The focus is read after the events of the Tab key have been handled.
              QApplication::processEvents();
              QWidget* pNext = QApplication::focusWidget();
              EXPECT_TRUE(pNext && pNext->property("puxControlId").toInt() == IDC_VOLNO_COPY)
                  << (pNext ? pNext->objectName().toStdString() : std::string("nothing"));
              // The key for going back is sent to the widget that has the focus now. If nothing
              // has it, the check of the id has already failed, and this part is skipped.
              if (pNext) {
                  QKeyEvent back(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
                  QApplication::sendEvent(pNext, &back);
                  QApplication::processEvents();
              }
              EXPECT_EQ(QApplication::focusWidget(), pGrid) << "Shift+Tab comes back to the grid";
              // Return goes to the grid, which has the focus, and must reach the dialog as OK.
              // Otherwise the dialog stays open and the cells are not stored.
              key(Qt::Key_Return);
          }},
         {"dialog133", [](QWidget* p) { RecordEditorClick(p, IDCANCEL); }}});
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_TRUE(bReached);
    // Period one and two of Monday and two of Tuesday hold what the keys made of them: "no",
    // "question" and "no". The first period of Tuesday was only passed over and must still be
    // "ok".
    EXPECT_EQ(grid.AccessCellsAt(0, 0, 0, z, nullptr, CVolno::OpMin), kVolnoUnavailable);
    EXPECT_EQ(grid.AccessCellsAt(0, 0, 0, z + 1, nullptr, CVolno::OpMin), kVolnoIfNecessary);
    EXPECT_EQ(grid.AccessCellsAt(0, 0, 1, z + 1, nullptr, CVolno::OpMin), kVolnoUnavailable);
    EXPECT_EQ(grid.AccessCellsAt(0, 0, 1, nLast, nullptr, CVolno::OpMin), kVolnoUnavailable);
    EXPECT_EQ(grid.AccessCellsAt(0, 0, 1, z, nullptr, CVolno::OpMin), kVolnoAvailable);
    EXPECT_EQ(grid.AccessCellsAt(0, 0, 2, -1, nullptr, CVolno::OpMin), kVolnoAvailable);
    EXPECT_TRUE(m_pDoc->IsModified());
}

// Copy to... of the time-off dialog, from each kind of record's list: the day made "no" by a
// right click on its header goes to the record picked by name (of the same kind), also when
// the dialog is then cancelled; the list counts the copy as a change of the year.
TEST_F(RecordEditorsWindowTest, TimeOffCopiedToAnotherRecordOfEachKind) {
    CRok& rok = *m_pDoc->m_pRok;
    // One kind of record: the command and window name of its list, the record edited and the
    // record copied to. The common base class lets one loop handle the four kinds.
    struct SKind {
        int nCommand;
        const char* pszList;
        CRokObject* pSource;
        CRokObject* pTarget;
    };
    const SKind kinds[] = {
        {32774, "dialog133", rok.m_lstUcitelia.GetAt(0), rok.m_lstUcitelia.GetAt(1)},
        {32775, "dialog106", rok.m_lstPredmety.GetAt(0), rok.m_lstPredmety.GetAt(1)},
        {32776, "dialog131", rok.m_lstTriedy.GetAt(0), rok.m_lstTriedy.GetAt(1)},
        {32777, "dialog138", rok.m_lstUcebne.GetAt(0), rok.m_lstUcebne.GetAt(1)},
    };
    // The same for each kind, as the size of the grid comes from the year and not from the record.
    const int nRows = rok.GetDenCount();
    const int nColumns = rok.GetPeriodCount() - rok.GetFirstPeriod();
    for (const SKind& kind : kinds) {
        SCOPED_TRACE(kind.pszList);
        for (CRokObject* p : {kind.pSource, kind.pTarget})
            p->m_pVolno->AccessCells(-1, -1, -1, -1, nullptr, CVolno::OpSet(kVolnoAvailable));
        // Cleared in each round. Otherwise the change made for the first kind would satisfy the
        // check for the others.
        m_pDoc->SetModifiedFlag(false);
        const std::string source = kind.pSource->GetName();
        const std::string target = kind.pTarget->GetName();
        const std::vector<std::string> left = RunRecordEditorScript(
            *m_pApp, kind.nCommand,
            {{kind.pszList,
              [source](QWidget* p) {
                  RecordEditorSelectRow(p, QString::fromStdString(source));
                  RecordEditorClick(p, IDC_RECORDLIST_TIMEOFF);
              }},
             {"dialog146",
              [&](QWidget* p) {
                  QWidget* pGrid = gui_test::Ctl<QWidget>(p, IDC_VOLNO_GRID);
                  ASSERT_NE(pGrid, nullptr);
                  // Row 2 is marked, and rows 1 and 3 beside it are checked to be unchanged in the
                  // end. The copy is queued behind the mouse click, which is handled at once.
                  RecordEditorMouse(pGrid, RecordEditorTimeOffPoint(pGrid, nRows, nColumns, 2, -1), Qt::RightButton);
                  RecordEditorClick(p, IDC_VOLNO_COPY);
              }},
             {"dialog206",
              [target](QWidget* p) {
                  auto* pNames = gui_test::Ctl<QPlainTextEdit>(p, IDC_VYBER_NAMES);
                  ASSERT_NE(pNames, nullptr);
                  pNames->setPlainText(QString::fromStdString(target));
                  RecordEditorClick(p, IDC_VYBER_ADD_NAMES);
              }},
             {"box", [](QWidget* p) { RecordEditorClick(p, IDOK); }},
             {"dialog206", [](QWidget* p) { RecordEditorClick(p, IDOK); }},
             {"dialog146", [](QWidget* p) { RecordEditorClick(p, IDCANCEL); }},
             {kind.pszList, [](QWidget* p) { RecordEditorClick(p, IDCANCEL); }}});
        EXPECT_TRUE(left.empty()) << left.front();
        // The source is checked along with the target: the marked day is expected there too,
        // although its dialog was closed with Cancel. Copying therefore stores the source's cells
        // as well.
        for (CRokObject* p : {kind.pSource, kind.pTarget}) {
            SCOPED_TRACE(p->GetName());
            EXPECT_EQ(p->m_pVolno->AccessCellsAt(0, 0, 2, -1, nullptr, CVolno::OpMax), kVolnoUnavailable);
            EXPECT_EQ(p->m_pVolno->AccessCellsAt(0, 0, 1, -1, nullptr, CVolno::OpMin), kVolnoAvailable);
            EXPECT_EQ(p->m_pVolno->AccessCellsAt(0, 0, 3, -1, nullptr, CVolno::OpMin), kVolnoAvailable);
        }
        EXPECT_TRUE(m_pDoc->IsModified());
    }
}

// The same time-off dialog, reached without the list: a right click on the title of the grid's
// first row, then the entry of the menu. The kind of record in that row does not matter, as long
// as it has a time-off grid.
TEST_F(RecordEditorsWindowTest, RowTitleMenuOfTheGridOpensTheRecordsDialogs) {
    auto [pGrid, pWidget] = RecordEditorGrid();
    ASSERT_NE(pGrid, nullptr);
    ASSERT_GT(pGrid->m_rows.GetCount(), 0);
    // Rows hold their record as a general object, so the cast also checks that the first row
    // stands for a record at all.
    auto* pRecord = dynamic_cast<CRokObject*>(static_cast<CVRiadok*>(pGrid->m_rows.GetAt(0))->GetObject());
    ASSERT_NE(pRecord, nullptr);
    ASSERT_NE(pRecord->m_pVolno, nullptr);
    CVolno& grid = *pRecord->m_pVolno;
    grid.AccessCells(-1, -1, -1, -1, nullptr, CVolno::OpSet(kVolnoAvailable));
    CRok& rok = *m_pDoc->m_pRok;
    const int nRows = rok.GetDenCount();
    const int nColumns = rok.GetPeriodCount() - rok.GetFirstPeriod();
    // Four pixels from the left edge lies in the row's title and not in a cell. The height is the
    // middle of row 0.
    const QPoint title(4, pGrid->GetRowTop(0) + pGrid->m_nRowHeight / 2);
    // The mouse click is the action that starts the script: it opens the menu and comes back when
    // the menu and the dialog behind it are done.
    const std::vector<std::string> left = RunRecordEditorActions(
        [&] { RecordEditorMouse(pWidget, title, Qt::RightButton); },
        {{"menu", [](QWidget* p) { RecordEditorChooseInMenu(p, TranslateText("#1118")); }},
         {"dialog146", [&](QWidget* p) {
              QWidget* pControl = gui_test::Ctl<QWidget>(p, IDC_VOLNO_GRID);
              ASSERT_NE(pControl, nullptr);
              // A left click on the first day's header: the whole day "question".
              RecordEditorMouse(pControl, RecordEditorTimeOffPoint(pControl, nRows, nColumns, 0, -1), Qt::LeftButton);
              RecordEditorClick(p, IDOK);
          }}});
    EXPECT_TRUE(left.empty()) << left.front();
    // Minimum and maximum are both compared, because "question" lies between the other two states.
    // One of them alone would let cells of another state through.
    EXPECT_EQ(grid.AccessCellsAt(0, 0, 0, -1, nullptr, CVolno::OpMin), kVolnoIfNecessary);
    EXPECT_EQ(grid.AccessCellsAt(0, 0, 0, -1, nullptr, CVolno::OpMax), kVolnoIfNecessary);
    EXPECT_EQ(grid.AccessCellsAt(0, 0, 1, -1, nullptr, CVolno::OpMin), kVolnoAvailable);
    EXPECT_TRUE(m_pDoc->IsModified());
}

}  // namespace

namespace {

// Covers the difference between the two kinds of data in this dialog: a new building is stored at
// once, while the options are stored with OK only. The last part deletes the building a room
// stands in.
TEST_F(RecordEditorsWindowTest, SchoolCommandEditsTheBuildings) {
    CRok& rok = *m_pDoc->m_pRok;
    const int nBefore = rok.m_lstBudovy.GetCount();
    // Both options start from a fixed value, so that one click is known to switch the first one
    // on.
    rok.m_bOneBuildingPerDay = false;
    rok.m_nBuildingTransfer = 0;
    // Two steps for one building: New in the list, then names and OK in the building's dialog.
    // Empty names take the same path, so both cases differ in the texts alone. Name and short name
    // are captured by value, since the steps outlive the call.
    const auto addBuilding = [](const QString& name, const QString& shortName) {
        return std::vector<SRecordEditorStep>{{"dialog473", [](QWidget* p) { RecordEditorClick(p, IDC_BUDOVY_NEW); }},
                                              {"dialog474", [name, shortName](QWidget* p) {
                                                   gui_test::TypeText(p, IDC_BUDOVA_NAME, name);
                                                   gui_test::TypeText(p, IDC_BUDOVA_SHORT, shortName);
                                                   // Without this the dialog with empty fields would
                                                   // overwrite the picture of the filled one, as both
                                                   // have the same file name.
                                                   if (!name.isEmpty()) RecordEditorShot(p, "building.png");
                                                   RecordEditorClick(p, IDOK);
                                               }}};
    };
    // A building, then one without names (not added); Cancel keeps the building but not the
    // options.
    std::vector<SRecordEditorStep> steps = addBuilding(QStringLiteral("North wing"), QStringLiteral("N"));
    for (SRecordEditorStep& s : addBuilding({}, {})) steps.push_back(std::move(s));
    steps.push_back({"dialog473", [](QWidget* p) {
                         gui_test::Ctl<QAbstractButton>(p, IDC_BUDOVY_ONE_PER_DAY)->click();
                         RecordEditorClick(p, IDCANCEL);
                     }});
    std::vector<std::string> left = RunRecordEditorScript(*m_pApp, 32778, steps);
    EXPECT_TRUE(left.empty()) << left.front();
    // Two dialogs were confirmed, but only the building with names counts. It is the last one in
    // the list.
    ASSERT_EQ(rok.m_lstBudovy.GetCount(), nBefore + 1);
    CBudova* pNorth = rok.m_lstBudovy.GetAt(nBefore);
    EXPECT_EQ(pNorth->GetName(), "North wing");
    EXPECT_EQ(pNorth->GetShortName(), "N");
    // The click on the option was undone by Cancel, though the building entered in the same visit
    // stays.
    EXPECT_FALSE(rok.m_bOneBuildingPerDay);
    EXPECT_TRUE(m_pDoc->IsModified());

    // The options on OK; a room in the building loses it when the building is deleted.
    CUcebna* pRoom = rok.m_lstUcebne.GetAt(0);
    // Puts a room into the new building, to see below that deleting the building does not leave
    // the room with a pointer to it.
    pRoom->m_pBudova = pNorth;
    left =
        RunRecordEditorScript(*m_pApp, 32778, {{"dialog473", [](QWidget* p) {
                                                    gui_test::Ctl<QAbstractButton>(p, IDC_BUDOVY_ONE_PER_DAY)->click();
                                                    // Index 2 of the list is stored as it is, as the
                                                    // check after the script shows.
                                                    RecordEditorChoose(p, IDC_BUDOVY_TRANSFER, 2);
                                                    RecordEditorShot(p, "buildings.png");
                                                    RecordEditorClick(p, IDOK);
                                                }}});
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_TRUE(rok.m_bOneBuildingPerDay);
    EXPECT_EQ(rok.m_nBuildingTransfer, 2);
    left = RunRecordEditorScript(*m_pApp, 32778,
                                 {{"dialog473",
                                   [](QWidget* p) {
                                       auto* pList = gui_test::Ctl<QListWidget>(p, IDC_BUDOVY_LIST);
                                       // The building was added last, so it is the last row.
                                       pList->item(pList->count() - 1)->setSelected(true);
                                       RecordEditorClick(p, IDC_BUDOVY_DELETE);
                                   }},
                                  {"dialog473", [](QWidget* p) { RecordEditorClick(p, IDOK); }}});
    EXPECT_EQ(rok.m_lstBudovy.GetCount(), nBefore);
    // The pointer in the room is cleared along with the building. pNorth is not used after this
    // point.
    EXPECT_EQ(pRoom->m_pBudova, nullptr);
}

}  // namespace

namespace {

/// Placed cards, those with rooms, and the locked ones among each.
struct SRecordEditorCardCount {
    // Cards that have a place in the timetable. The other three numbers are subsets of this one.
    int nPlaced = 0;
    int nWithRooms = 0;
    int nLockedPlaced = 0;
    // Locked cards that have at least one room. Comparing this with nWithRooms shows whether a
    // command has spared the locked ones.
    int nLockedWithRooms = 0;
};

// Taken before and after a command, so that a test can compare totals without following single
// cards.
SRecordEditorCardCount RecordEditorCountCards(const CRok& rok) {
    SRecordEditorCardCount n;
    for (const CKarta* p : rok.m_lstKarty) {
        // Cards off the timetable count nowhere, not even when they name a room.
        if (!p->IsPlaced()) continue;
        CFastObList rooms;
        p->GetUcebna(rooms);
        ++n.nPlaced;
        // A card in several rooms counts once. Taking one of two rooms off a card therefore does
        // not lower this number.
        n.nWithRooms += rooms.IsEmpty() ? 0 : 1;
        n.nLockedPlaced += p->IsLocked() ? 1 : 0;
        n.nLockedWithRooms += p->IsLocked() && !rooms.IsEmpty() ? 1 : 0;
    }
    return n;
}

// The rooms list's Delete asks first, as the other lists do; Yes takes the room out of the year
// and off every card that stood in it (the cards stay placed), No keeps it.
TEST_F(RecordEditorsWindowTest, RoomsDeleteAsksFirstAndTakesTheRoomOffItsCards) {
    CRok& rok = *m_pDoc->m_pRok;
    const int nBefore = rok.m_lstUcebne.GetCount();
    // The room of the most placed cards.
    CUcebna* pRoom = nullptr;
    // With a strict comparison below, the first of several equally used rooms is kept, and a room
    // without placed cards is never chosen.
    int nInRoom = 0;
    for (CUcebna* pCandidate : rok.m_lstUcebne) {
        int n = 0;
        for (const CKarta* pKarta : rok.m_lstKarty) {
            CFastObList rooms;
            pKarta->GetUcebna(rooms);
            // A card counts only while it is placed, because the later check is about cards on the
            // timetable that lose their room.
            n += pKarta->IsPlaced() && rooms.Contains(pCandidate) ? 1 : 0;
        }
        if (n > nInRoom) {
            pRoom = pCandidate;
            nInRoom = n;
        }
    }
    ASSERT_NE(pRoom, nullptr);
    ASSERT_GT(nInRoom, 0) << "the demo school has cards in rooms";
    const std::string name = pRoom->GetName();
    // Looks the room up by a copied name and not by its pointer, which cannot be relied on after
    // the deletion.
    const auto roomNamed = [&rok](const std::string& text) {
        for (CUcebna* p : rok.m_lstUcebne)
            if (p->GetName() == text) return true;
        return false;
    };
    const SRecordEditorCardCount cards = RecordEditorCountCards(rok);
    std::string question;
    // Captures by reference, but hands the answer and the name to the steps by value. The question
    // is written through a reference, and the string belongs to the test.
    const auto deleteRoom = [&](int nAnswer) {
        return std::vector<SRecordEditorStep>{{"dialog138",
                                               [name](QWidget* p) {
                                                   RecordEditorSelectRow(p, QString::fromStdString(name));
                                                   RecordEditorClick(p, IDC_RECORDLIST_DELETE);
                                               }},
                                              {"box",
                                               [nAnswer, &question](QWidget* p) {
                                                   if (auto* pText = p->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
                                                       question = pText->text().toStdString();
                                                   RecordEditorClick(p, nAnswer);
                                               }},
                                              {"dialog138", [](QWidget* p) { RecordEditorClick(p, IDCANCEL); }}};
    };
    // "No" comes first, because it must leave everything in place for the second run, and the flag
    // can still be checked as unset.
    std::vector<std::string> left = RunRecordEditorScript(*m_pApp, 32777, deleteRoom(IDNO));
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(question, "Delete the selected classroom?");
    EXPECT_EQ(rok.m_lstUcebne.GetCount(), nBefore);
    EXPECT_TRUE(roomNamed(name));
    EXPECT_FALSE(m_pDoc->IsModified());

    left = RunRecordEditorScript(*m_pApp, 32777, deleteRoom(IDYES));
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(rok.m_lstUcebne.GetCount(), nBefore - 1);
    EXPECT_FALSE(roomNamed(name));
    EXPECT_TRUE(m_pDoc->IsModified());
    const SRecordEditorCardCount after = RecordEditorCountCards(rok);
    // Deleting a room must not unplace its cards.
    EXPECT_EQ(after.nPlaced, cards.nPlaced) << "the cards stay where they are";
    // The number falls only if some card had no other room. The test counts on the demo school
    // having such a card in its busiest room.
    EXPECT_LT(after.nWithRooms, cards.nWithRooms) << "a card that had only that room has none now";
    // Every room a card names is a room of the year.
    for (const CKarta* pKarta : rok.m_lstKarty) {
        // The lists hold general objects, so the rooms have to be cast. A room may be one of the
        // ordinary ones or one of the special ones, and in neither case may it be the deleted
        // room.
        CFastObList rooms;
        pKarta->GetUcebna(rooms);
        for (CObject* p : rooms)
            EXPECT_TRUE(rok.m_lstUcebne.IndexOf(static_cast<CUcebna*>(p)) >= 0 ||
                        rok.m_lstSpecialUcebne.IndexOf(static_cast<CUcebna*>(p)) >= 0);
    }
}

/// The steps of the delete-timetable dialog: the scope, the rooms-only box, then OK.
std::vector<SRecordEditorStep> RecordEditorDeleteTimetable(int nScope, bool bRoomsOnly, int nAnswer) {
    // Scope 1 picks all cards, any other value the unlocked ones. An answer of 0 means that no
    // question is expected, and no step for a box is added. A box that comes up all the same is
    // then an unexpected window.
    std::vector<SRecordEditorStep> steps{
        {"dialog188", [nScope, bRoomsOnly](QWidget* p) {
             // Clicked directly, since choosing an option opens no window and the picture has to
             // show it.
             gui_test::Ctl<QAbstractButton>(p, nScope == 1 ? IDC_ZMAZAT_ALL : IDC_ZMAZAT_UNLOCKED)->click();
             if (bRoomsOnly) gui_test::Ctl<QAbstractButton>(p, IDC_ZMAZAT_ROOMS_ONLY)->click();
             RecordEditorShot(p, "delete_timetable.png");
             RecordEditorClick(p, IDOK);
         }}};
    if (nAnswer != 0) steps.push_back({"box", [nAnswer](QWidget* p) { RecordEditorClick(p, nAnswer); }});
    return steps;
}

// Four runs of the dialog on the same timetable, from the mildest to the strongest: Cancel, "No",
// rooms only, and at last cards removed. The counts taken before the first one serve for all,
// because the first two runs must not change a card.
TEST_F(RecordEditorsWindowTest, DeleteTimetableKeepsLockedCardsAndAsksFirst) {
    CRok& rok = *m_pDoc->m_pRok;
    // Lock every third placed card that has rooms.
    int i = 0;
    // The counter is raised only for placed cards with rooms, as the conditions before it are
    // tested first. Cards 0, 3, 6 and so on of that kind are locked.
    for (CKarta* p : rok.m_lstKarty) {
        CFastObList rooms;
        p->GetUcebna(rooms);
        if (p->IsPlaced() && !rooms.IsEmpty() && i++ % 3 == 0) p->m_nLocked = 1;
    }
    const SRecordEditorCardCount before = RecordEditorCountCards(rok);
    // Together the two checks make sure that there are locked and unlocked cards with rooms.
    // Otherwise "kept" and "removed" could not be told apart.
    ASSERT_GT(before.nLockedWithRooms, 0);
    ASSERT_GT(before.nWithRooms, before.nLockedWithRooms);

    // Cancel: nothing happens.
    std::vector<std::string> left =
        RunRecordEditorScript(*m_pApp, 35905, {{"dialog188", [](QWidget* p) { RecordEditorClick(p, IDCANCEL); }}});
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_FALSE(m_pDoc->IsModified());

    // All cards, answered "No": every card stays, the document counts as changed.
    left = RunRecordEditorScript(*m_pApp, 35905, RecordEditorDeleteTimetable(1, false, IDNO));
    EXPECT_TRUE(left.empty()) << left.front();
    SRecordEditorCardCount after = RecordEditorCountCards(rok);
    EXPECT_EQ(after.nPlaced, before.nPlaced);
    EXPECT_EQ(after.nWithRooms, before.nWithRooms);
    EXPECT_TRUE(m_pDoc->IsModified());

    // Unlocked cards, rooms only: no question; the locked cards keep their rooms.
    left = RunRecordEditorScript(*m_pApp, 35905, RecordEditorDeleteTimetable(0, true, 0));
    EXPECT_TRUE(left.empty()) << left.front();
    after = RecordEditorCountCards(rok);
    // No card leaves its place. The number with rooms falls to exactly the locked ones, whose own
    // number is the same as before.
    EXPECT_EQ(after.nPlaced, before.nPlaced);
    EXPECT_EQ(after.nWithRooms, before.nLockedWithRooms);
    EXPECT_EQ(after.nLockedWithRooms, before.nLockedWithRooms);

    // Unlocked cards, answered "Yes": only the locked cards stay placed.
    left = RunRecordEditorScript(*m_pApp, 35905, RecordEditorDeleteTimetable(0, false, IDYES));
    EXPECT_TRUE(left.empty()) << left.front();
    after = RecordEditorCountCards(rok);
    // The rooms were taken away in the run before, so the number of placed cards is what this run
    // changes.
    EXPECT_EQ(after.nPlaced, before.nLockedPlaced);
    EXPECT_EQ(after.nLockedWithRooms, before.nLockedWithRooms);
}

}  // namespace

namespace {

/// File New's wizard closed at once (Cancel, on its first page) before the steps.
std::vector<SRecordEditorStep> RecordEditorAfterNewWizard(std::vector<SRecordEditorStep> steps) {
    // Put in front, because the wizard comes up before the windows that the given steps are for.
    steps.insert(steps.begin(), {"dialog154", [](QWidget* p) { RecordEditorClick(p, IDCANCEL); }});
    return steps;
}

/// The steps that open the day names from the settings sheet's basic data, act on them and
/// close the sheet with OK.
std::vector<SRecordEditorStep> RecordEditorDayNames(std::vector<SRecordEditorStep> inDialog) {
    // The button on the basic data opens the day names, and the caller's steps play there. The
    // sheet is closed with OK even when the day names were cancelled, so those steps have to end
    // with the day-names dialog closed.
    std::vector<SRecordEditorStep> steps{
        {"dialog154", [](QWidget* p) { RecordEditorClick(p, IDC_ZAKL_DAY_NAMES); }}};
    for (SRecordEditorStep& s : inDialog) steps.push_back(std::move(s));
    steps.push_back({"dialog154", [](QWidget* p) { RecordEditorClick(p, IDOK); }});
    return steps;
}

/// Saves a picture of the settings sheet's window (a tab of it) beside the other artifacts.
void SaveSettingsSheetPicture(QWidget* pWindow, const std::string& name) {
    // Takes the folder from the environment variable, and a folder among the temporary files if
    // that is unset or empty. It creates the folder itself and treats a picture that cannot be
    // saved as a failure. Unlike RecordEditorShot it does not check the texts.
    const char* dir = std::getenv("PUX_ARTIFACT_DIR");
    std::filesystem::path path = dir && *dir ? dir : std::filesystem::temp_directory_path() / "pux-artifacts";
    path /= "settings";
    std::filesystem::create_directories(path);
    EXPECT_TRUE(pWindow->grab().save(QString::fromStdString((path / (name + ".png")).string())));
}

// File New's wizard starts on the basic data of the new timetable: the user types the school's
// name and year and picks the periods and days (each count asks first), and Next writes them
// (Close then asks to save them, and its Cancel keeps the new timetable); the school settings command opens the
// settings sheet on the open timetable, whose location page stores the country chosen there and shows it again the next
// time.
TEST_F(RecordEditorsWindowTest, TheSettingsSheetWritesTheBasicDataAndTheSchoolsCountry) {
    // From the event loop: the choice asks in a window of its own.
    const auto ChooseLater = [](QWidget* p, int nId, int nIndex) {
        // The values are captured by copy, since the step has returned by the time the choice is
        // made. With the window as context the call is dropped if the window is gone.
        QTimer::singleShot(0, p, [p, nId, nIndex] { RecordEditorChoose(p, nId, nIndex); });
    };
    // Filled in by the start action after the command has returned. The new document does not
    // exist earlier, and m_pDoc remains the demo school.
    CPuxDoc* pDoc = nullptr;
    std::string periodsQuestion;
    std::vector<std::string> left = RunRecordEditorActions(
        [&] {
            m_pApp->GetMainFrame()->OnCommand(57600);
            pDoc = m_pApp->GetActiveFrameDocument();
        },
        {{"dialog154",
          [ChooseLater](QWidget* p) {
              SaveSettingsSheetPicture(p, "0-wizard-basic-data");
              gui_test::TypeText(p, IDC_ZAKL_SCHOOL_NAME, QStringLiteral("Hill School"), true);
              gui_test::TypeText(p, IDC_ZAKL_SCHOOL_YEAR, QStringLiteral("2031/2032"), true);
              // Left to the event loop as the last thing in the step: the choice brings up the
              // question that the next step answers.
              ChooseLater(p, IDC_ZAKL_PERIODS, 5);
          }},
         {"box",
          [&periodsQuestion](QWidget* p) {
              if (auto* pText = p->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
                  periodsQuestion = pText->text().toStdString();
              RecordEditorClick(p, IDYES);
          }},
         {"dialog154", [ChooseLater](QWidget* p) { ChooseLater(p, IDC_ZAKL_DAYS, 5); }},
         {"box", [](QWidget* p) { RecordEditorClick(p, IDYES); }},
         {"dialog154", [](QWidget* p) { RecordEditorClick(p, ID_WIZNEXT); }},
         {"dialog30758",
          [](QWidget* p) {
              SaveSettingsSheetPicture(p, "0-wizard-questions");
              RecordEditorClick(p, IDCANCEL);
          }},
         // Close asks to save what was entered; its Cancel keeps the new timetable open.
         {"box", [](QWidget* p) { RecordEditorClick(p, IDCANCEL); }}});
    EXPECT_TRUE(left.empty()) << left.front();
    ASSERT_NE(pDoc, nullptr);
    CRok& rok = *pDoc->m_pRok;
    // The school's name is kept under the id of its label in the custom fields.
    EXPECT_EQ(rok.m_CustomFields.GetValue("#1166"), "Hill School");
    EXPECT_EQ(rok.GetSchoolYearText(), "2031/2032");
    // Index 5 is the entry 6. Periods are counted from 0, so a highest period of 6 makes a count
    // of 7.
    EXPECT_EQ(rok.GetPeriodCount(), 7) << "the sixth entry, 6, is the highest period";
    EXPECT_EQ(rok.GetDenCount(), 6);
    EXPECT_NE(periodsQuestion.find("6"), std::string::npos) << periodsQuestion;

    // The school settings: the location tab, Europe and Slovakia, OK.
    left = RunRecordEditorScript(
        *m_pApp, 32780,
        {{"dialog154",
          [](QWidget* p) {
              // The tabs are found by name in the sheet's window. At least four are needed, since
              // the pages up to index 3 are visited later.
              auto* pTabs = p->findChild<QTabBar*>(QStringLiteral("sheetTabs"));
              ASSERT_NE(pTabs, nullptr);
              ASSERT_GE(pTabs->count(), 4);
              // Each tab names its own page: the location and the school-type questions apart.
              std::vector<std::string> names;
              for (int i = 0; i < pTabs->count(); ++i) names.push_back(pTabs->tabText(i).toStdString());
              EXPECT_EQ(names[1], "School location");
              EXPECT_EQ(names[2], "School type");
              // A set drops equal entries, so its size matches the list only if no two tabs have
              // the same text.
              EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "two tabs alike";
              // Changing the tab changes the page, and with it the name of the window: the next
              // step waits for "dialog770", though it is the same sheet.
              pTabs->setCurrentIndex(1);
          }},
         {"dialog770",
          [](QWidget* p) {
              auto* pContinents = gui_test::Ctl<QComboBox>(p, IDC_LOCATION_CONTINENT);
              ASSERT_NE(pContinents, nullptr);
              // The entry is found by its text and not by a fixed index. The country is left to
              // the next step, when the list of countries has been filled for this continent.
              RecordEditorChoose(p, IDC_LOCATION_CONTINENT, pContinents->findText(QStringLiteral("Europe")));
          }},
         {"dialog770",
          [](QWidget* p) {
              auto* pCountries = gui_test::Ctl<QComboBox>(p, IDC_LOCATION_COUNTRY);
              ASSERT_NE(pCountries, nullptr);
              EXPECT_TRUE(pCountries->isVisible());
              // No region is offered before a country is chosen. After Slovakia the second stored
              // choice is expected to be empty.
              EXPECT_FALSE(gui_test::Ctl<QComboBox>(p, IDC_LOCATION_REGION)->isVisible());
              RecordEditorChoose(p, IDC_LOCATION_COUNTRY, pCountries->findText(QStringLiteral("Slovakia")));
          }},
         {"dialog770", [](QWidget* p) { SaveSettingsSheetPicture(p, "2-location"); }},
         {"dialog770", [](QWidget* p) { RecordEditorClick(p, IDOK); }}});
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(pDoc->m_strTypeChoice1, "Slovakia");
    EXPECT_EQ(pDoc->m_strTypeChoice2, "");
    EXPECT_TRUE(pDoc->IsModified());

    // Opened again, the page shows the stored place; Cancel changes nothing. (A few answers
    // given, so that the picture of the questions shows their boxes' colours and status.)
    pDoc->FindTypeQuestion(kQuestionClasses)->m_nAnswer = 0;
    // Answers are set in the document directly, since the sheet reads them when it opens. They
    // serve the picture and are not checked.
    pDoc->FindTypeQuestion(kQuestionGroups)->m_nAnswer = 1;
    pDoc->FindTypeQuestion(kQuestionSchoolType)->m_nAnswer = 1;
    left = RunRecordEditorScript(
        *m_pApp, 32780,
        {{"dialog154",
          [](QWidget* p) { p->findChild<QTabBar*>(QStringLiteral("sheetTabs"))->setCurrentIndex(1); }},
         {"dialog770",
          [](QWidget* p) {
              // Reads the lists before anything is chosen, so the texts come from the stored
              // country and not from this visit.
              EXPECT_EQ(gui_test::Ctl<QComboBox>(p, IDC_LOCATION_CONTINENT)->currentText(), QStringLiteral("Europe"));
              EXPECT_EQ(gui_test::Ctl<QComboBox>(p, IDC_LOCATION_COUNTRY)->currentText(), QStringLiteral("Slovakia"));
              // The rest of the script goes from tab to tab: questions, bell times and back to the
              // basic data. Each step takes its picture and then opens the page that the next step
              // waits for.
              p->findChild<QTabBar*>(QStringLiteral("sheetTabs"))->setCurrentIndex(2);
          }},
         {"dialog30758",
          [](QWidget* p) {
              SaveSettingsSheetPicture(p, "3-questions");
              p->findChild<QTabBar*>(QStringLiteral("sheetTabs"))->setCurrentIndex(3);
          }},
         {"dialog30761",
          [](QWidget* p) {
              SaveSettingsSheetPicture(p, "4-bell-times");
              p->findChild<QTabBar*>(QStringLiteral("sheetTabs"))->setCurrentIndex(0);
          }},
         {"dialog154",
          [](QWidget* p) {
              SaveSettingsSheetPicture(p, "1-basic-data-settings");
              RecordEditorClick(p, IDCANCEL);
          }}});
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(pDoc->m_strTypeChoice1, "Slovakia");
}

// Works on a new timetable, whose day texts start empty. It goes through three visits to the
// dialog: names refused and corrected, Clear cancelled, and Clear confirmed.
TEST_F(RecordEditorsWindowTest, DayNamesNeedAShortNameAndClearEmptiesThem) {
    CRok* pRok = nullptr;
    // A name without a short name is refused until one is typed; a short name alone is dropped.
    std::vector<std::string> left = RunRecordEditorActions(
        [&] {
            // Two commands in one action: the first blocks until the wizard is cancelled, the
            // second opens the sheet on the timetable it left behind. The year is picked up when
            // both have returned.
            m_pApp->GetMainFrame()->OnCommand(57600);
            m_pApp->GetMainFrame()->OnCommand(32780);
            if (CPuxDoc* pDoc = m_pApp->GetActiveFrameDocument()) pRok = pDoc->m_pRok;
        },
        RecordEditorAfterNewWizard(RecordEditorDayNames({{"dialog584",
                               [](QWidget* p) {
                                   // Two faults at once: the first day has a name without a short
                                   // name, the third a short name without a name. The box must
                                   // complain of the first one only, and the third day ends up
                                   // empty without a message.
                                   gui_test::TypeText(p, IDC_DAY_NAMES_NAME0, QStringLiteral("Moonday"));
                                   gui_test::TypeText(p, IDC_DAY_NAMES_SHORT0 + 2, QStringLiteral("X"));
                                   RecordEditorClick(p, IDOK);
                               }},
                              {"box",
                               [](QWidget* p) {
                                   const auto* pText = p->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                                   EXPECT_TRUE(pText && pText->text().contains(QStringLiteral("Moonday")));
                                   RecordEditorClick(p, IDOK);
                               }},
                              {"dialog584", [](QWidget* p) {
                                   // The spaces around the text are typed on purpose: "Mn" is
                                   // stored without them.
                                   gui_test::TypeText(p, IDC_DAY_NAMES_SHORT0, QStringLiteral(" Mn "));
                                   RecordEditorShot(p, "day_names.png");
                                   RecordEditorClick(p, IDOK);
                               }}})));
    EXPECT_TRUE(left.empty()) << left.front();
    ASSERT_NE(pRok, nullptr);
    // Name and short name are kept as one text with a semicolon between them.
    EXPECT_EQ(pRok->m_strDayNames[0], "Moonday;Mn");
    EXPECT_EQ(pRok->m_strDayNames[2], "");
    // The grid's and the prints' day takes the new names; the others keep theirs.
    const auto dayNames = [&pRok](int nDay) {
        // Puts the day's two names into the same form as the stored text, so both can be compared
        // at a glance. "none" shows up in a failure when the year has no such day.
        const CDen* pDen = pRok->FindDenByIndex(nDay);
        return pDen ? pDen->GetName() + ";" + pDen->GetShortName() : std::string("none");
    };
    EXPECT_EQ(dayNames(0), "Moonday;Mn");
    EXPECT_EQ(dayNames(2), "Wednesday;We");
    CPuxDoc* pNew = m_pApp->GetActiveFrameDocument();

    ASSERT_NE(pNew, nullptr);
    pRok->m_strDayNames[1] = "Twosday";  // as an older file may hold it: no short name

    // Cancel keeps them; the stored text without ";" shows as a name alone.
    const auto sheet = [pNew] { CNastavenieSheet(*pNew).DoModal(); };
    // From here the sheet is opened directly on the document instead of through the command.
    left = RunRecordEditorActions(
        sheet, RecordEditorDayNames({{"dialog584", [](QWidget* p) {
                                          EXPECT_EQ(gui_test::Ctl<QLineEdit>(p, IDC_DAY_NAMES_NAME0 + 1)->text(),
                                                    QStringLiteral("Twosday"));
                                          EXPECT_EQ(gui_test::Ctl<QLineEdit>(p, IDC_DAY_NAMES_SHORT0)->text(),
                                                    QStringLiteral("Mn"));
                                          // Clear empties the fields and not the year. Cancel
                                          // behind it therefore has to leave the stored texts as
                                          // they were.
                                          RecordEditorClick(p, IDC_DAY_NAMES_CLEAR);
                                          RecordEditorClick(p, IDCANCEL);
                                      }}}));
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(pRok->m_strDayNames[0], "Moonday;Mn");
    EXPECT_EQ(dayNames(0), "Moonday;Mn");

    // Clear, then OK, empties all ten: the days whose text it emptied take the built-in names,
    // a day whose text was empty already keeps the name it has.
    if (CDen* pThursday = pRok->FindDenByIndex(3)) pThursday->m_strName = "Jeudi";
    // Three cases meet in this run: day 0 was renamed through the dialog, day 1 has a text set by
    // the test, and day 3 has an empty text but a name of its own.
    left = RunRecordEditorActions(sheet, RecordEditorDayNames({{"dialog584", [](QWidget* p) {
                                                                    RecordEditorClick(p, IDC_DAY_NAMES_CLEAR);
                                                                    RecordEditorClick(p, IDOK);
                                                                }}}));
    EXPECT_TRUE(left.empty()) << left.front();
    for (const std::string& text : pRok->m_strDayNames) EXPECT_EQ(text, "");
    // Days 0 and 1 had texts that were emptied, so they go back to Monday and Tuesday. Day 3 had
    // none to empty and keeps the name the test gave it, along with its built-in short name.
    EXPECT_EQ(dayNames(0), "Monday;Mo");
    EXPECT_EQ(dayNames(1), "Tuesday;Tu");
    EXPECT_EQ(dayNames(3), "Jeudi;Th");
}

/// The text of the message box shown.
std::string RecordEditorBoxText(QWidget* pBox) {
    // Returns an empty text for a window that is no message box, so the caller's comparison fails
    // and nothing is dereferenced.
    const auto* pText = pBox->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    return pText ? pText->text().toStdString() : std::string();
}

// The settings sheet's periods button opens the periods: the user renames the first period,
// gives it its times, adds a period and presses OK; the page's count follows. A time that is
// no time keeps the dialog open, and Cancel then changes nothing.
TEST_F(RecordEditorsWindowTest, ThePeriodsDialogRenamesAndAddsPeriods) {
    CRok& rok = *m_pDoc->m_pRok;
    const int nCount = rok.GetPeriodCount();
    const int nFirst = rok.GetFirstPeriod();
    // The flag is cleared so that it can be tied to this dialog at the end of the first part.
    m_pDoc->SetModifiedFlag(false);
    std::string periodsButton;
    // Starts at an index that cannot occur, so a step that was not played is noticed.
    int nPageCount = -1;
    std::vector<std::string> left = RunRecordEditorScript(
        *m_pApp, 32780,
        {{"dialog154",
          [&periodsButton](QWidget* p) {
              periodsButton = gui_test::Ctl<QAbstractButton>(p, IDC_ZAKL_PERIODS_DLG)->text().toStdString();
              RecordEditorClick(p, IDC_ZAKL_PERIODS_DLG);
          }},
         {"dialog719",
          [](QWidget* p) {
              // The row has to be chosen before typing, because the fields edit the selected
              // period.
              gui_test::Ctl<QListWidget>(p, IDC_PERIODS_LIST)->setCurrentRow(0);
              gui_test::TypeText(p, IDC_PERIODS_NAME, QStringLiteral("First"));
              gui_test::TypeText(p, IDC_PERIODS_SHORT, QStringLiteral("1st"));
              gui_test::TypeText(p, IDC_PERIODS_START, QStringLiteral("8:00"));
              // Hour and minutes may be separated by a colon or a full stop. The row shows both
              // times as typed, and the stored times below are 8:00 and 8:45.
              gui_test::TypeText(p, IDC_PERIODS_END, QStringLiteral("8.45"));
              EXPECT_EQ(gui_test::Ctl<QListWidget>(p, IDC_PERIODS_LIST)->item(0)->text(),
                        QStringLiteral("%1. First (1st)    8:00 - 8.45").arg(1));
              RecordEditorClick(p, IDC_PERIODS_ADD);
          }},
         {"dialog719",
          [](QWidget* p) {
              // Typed without choosing a row: the period just added is the selected one.
              gui_test::TypeText(p, IDC_PERIODS_NAME, QStringLiteral("Late"));
              RecordEditorShot(p, "periods.png");
              RecordEditorClick(p, IDOK);
          }},
         {"dialog154", [&nPageCount](QWidget* p) {
              // Read on the page after the periods dialog has closed, to see that the page has
              // followed.
              nPageCount = gui_test::Ctl<QComboBox>(p, IDC_ZAKL_PERIODS)->currentIndex();
              RecordEditorClick(p, IDOK);
          }}});
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(periodsButton, "Periods / Time");
    EXPECT_EQ(rok.GetPeriodCount(), nCount + 1);
    // Entry i of the list stands for a highest period of i + 1, which is a count of i + 2. The new
    // count of nCount + 1 is therefore entry nCount - 1.
    EXPECT_EQ(nPageCount, nCount - 1) << "the page's count, one more";
    const CPeriod* pFirst = rok.FindPeriod(nFirst, false);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->GetName(), "First");
    EXPECT_EQ(pFirst->GetShortName(), "1st");
    EXPECT_EQ(pFirst->m_time, (CBellTime{8, 0, 8, 45}));
    // Periods are numbered from 0, so the one added has the old count as its number.
    const CPeriod* pLate = rok.FindPeriod(nCount, false);
    ASSERT_NE(pLate, nullptr);
    EXPECT_EQ(pLate->GetName(), "Late");
    EXPECT_EQ(pLate->GetShortName(), std::to_string(nCount)) << "a new period's short name is its number";
    EXPECT_TRUE(m_pDoc->IsModified());

    // Removing the last period with a time that is no time: the dialog says so and stays;
    // Cancel leaves the year as it was.
    std::string warning;
    // The removal and the edit of the first row are made in one visit. The bad time stops OK, and
    // Cancel has to undo both.
    left = RunRecordEditorScript(*m_pApp, 32780,
                                 {{"dialog154", [](QWidget* p) { RecordEditorClick(p, IDC_ZAKL_PERIODS_DLG); }},
                                  {"dialog719", [](QWidget* p) { RecordEditorClick(p, IDC_PERIODS_REMOVE); }},
                                  {"dialog719",
                                   [](QWidget* p) {
                                       gui_test::Ctl<QListWidget>(p, IDC_PERIODS_LIST)->setCurrentRow(0);
                                       gui_test::TypeText(p, IDC_PERIODS_NAME, QStringLiteral("Early"));
                                       gui_test::TypeText(p, IDC_PERIODS_START, QStringLiteral("8:7x"));
                                       RecordEditorClick(p, IDOK);
                                   }},
                                  {"box",
                                   [&warning](QWidget* p) {
                                       warning = RecordEditorBoxText(p);
                                       RecordEditorClick(p, IDOK);
                                   }},
                                  {"dialog719", [](QWidget* p) { RecordEditorClick(p, IDCANCEL); }},
                                  {"dialog154", [](QWidget* p) { RecordEditorClick(p, IDCANCEL); }}});
    EXPECT_TRUE(left.empty()) << left.front();
    // The box quotes the text that could not be read, so the user can find the field.
    EXPECT_NE(warning.find("8:7x"), std::string::npos) << warning;
    EXPECT_EQ(rok.GetPeriodCount(), nCount + 1);
    EXPECT_EQ(rok.FindPeriod(nFirst, false)->GetName(), "First");
    EXPECT_EQ(rok.FindPeriod(nFirst, false)->m_time, (CBellTime{8, 0, 8, 45}));

    // A card in the late period: removing it asks first with the card; No keeps the dialog and
    // the card, Yes takes the period and the card off.
    CKarta* pLateCard = nullptr;
    // A card of one period is needed, because it is to stand in the last period, where a longer
    // one would not fit.
    for (CKarta* pKarta : rok.m_lstKarty)
        if (!pLateCard && pKarta->GetLength() == 1) pLateCard = pKarta;
    ASSERT_NE(pLateCard, nullptr);
    // The card is taken off its old place first and then put into the late period on day 1. The
    // placement must succeed, or there would be no card for the question.
    UnplaceKarta(pLateCard);
    ASSERT_TRUE(PlaceKarta(pLateCard, 1, nCount, -1, -1));
    // "No" goes first, since it leaves period and card in place for the second round. "Yes" takes
    // both away.
    for (const int nAnswer : {IDNO, IDYES}) {
        SCOPED_TRACE(nAnswer == IDYES ? "Yes" : "No");
        std::string question;
        std::vector<SRecordEditorStep> steps = {
            {"dialog154", [](QWidget* p) { RecordEditorClick(p, IDC_ZAKL_PERIODS_DLG); }},
            {"dialog719",
             [](QWidget* p) {
                 // Two clicks queued in order: the period is removed in the dialog, and OK then
                 // brings up the question. No other step can come between them.
                 RecordEditorClick(p, IDC_PERIODS_REMOVE);
                 RecordEditorClick(p, IDOK);
             }},
            {"box", [&question, nAnswer](QWidget* p) {
                 question = RecordEditorBoxText(p);
                 RecordEditorClick(p, nAnswer);
             }}};
        // After "No" the dialog is still open and has to be cancelled. After "Yes" a message tells
        // what was taken off, and the dialog closes without a further step.
        if (nAnswer == IDNO) {
            steps.push_back({"dialog719", [](QWidget* p) { RecordEditorClick(p, IDCANCEL); }});
        } else {
            steps.push_back({"box", [](QWidget* p) { RecordEditorClick(p, IDOK); }});  // one card taken off
        }
        steps.push_back({"dialog154", [](QWidget* p) { RecordEditorClick(p, IDOK); }});
        left = RunRecordEditorScript(*m_pApp, 32780, std::move(steps));
        EXPECT_TRUE(left.empty()) << left.front();
        // Only a part of the text is compared, the one with the number of cards concerned.
        EXPECT_NE(question.find("1 card stands where the timetable is cut"), std::string::npos) << question;
        // The two answers are told apart by one comparison each: with "No" the card is placed and
        // the count unchanged, with "Yes" neither holds.
        EXPECT_EQ(pLateCard->IsPlaced(), nAnswer == IDNO);
        EXPECT_EQ(rok.GetPeriodCount(), nAnswer == IDNO ? nCount + 1 : nCount);
    }
}

// A school of A and B weeks: the cycle check shows the weeks button, the weeks dialog takes two
// weeks (after asking) and a new set of either week; a set that a lesson has is not deleted.
TEST_F(RecordEditorsWindowTest, TheWeeksDialogMakesAnABWeekSet) {
    CRok& rok = *m_pDoc->m_pRok;
    // The test starts from a school with one week, as the question and the rows below name exact
    // numbers.
    ASSERT_EQ(rok.GetTyzdenCount(), 1);
    const int nTerms = rok.GetTermCount();
    // Starts as true, so that the false expected at the end can only come from the step.
    bool bWeeksShownBefore = true;
    std::string countQuestion;
    QStringList rows;
    std::vector<std::string> left = RunRecordEditorScript(
        *m_pApp, 32780,
        {{"dialog154",
          [&bWeeksShownBefore](QWidget* p) {
              bWeeksShownBefore = gui_test::Ctl<QAbstractButton>(p, IDC_ZAKL_WEEKS_DEF)->isVisible();
              // Clicked directly, because the buttons that appear are checked in the next two
              // lines. A queued click would be too late for that.
              gui_test::Ctl<QAbstractButton>(p, IDC_ZAKL_CYCLE)->click();
              EXPECT_TRUE(gui_test::Ctl<QAbstractButton>(p, IDC_ZAKL_WEEKS_DEF)->isVisible());
              EXPECT_TRUE(gui_test::Ctl<QAbstractButton>(p, IDC_ZAKL_TERMS_DEF)->isVisible());
              RecordEditorClick(p, IDC_ZAKL_WEEKS_DEF);
          }},
         {"dialog30787",
          [](QWidget* p) { QTimer::singleShot(0, p, [p] { RecordEditorChoose(p, IDC_OBDOBIA_COUNT, 1); }); }},
         {"box",
          [&countQuestion](QWidget* p) {
              // Kept for the comparison at the end, where both the old and the new number of weeks
              // must be named.
              countQuestion = RecordEditorBoxText(p);
              RecordEditorClick(p, IDYES);
          }},
         {"dialog30787", [](QWidget* p) { RecordEditorClick(p, IDC_OBDOBIA_NEW); }},
         {"dialog30788",
          [](QWidget* p) {
              gui_test::TypeText(p, IDC_OBDOBIE_NAME, QStringLiteral("A or B"));
              gui_test::TypeText(p, IDC_OBDOBIE_SHORT, QStringLiteral("AB"));
              // No week chosen yet: the set is refused.
              RecordEditorClick(p, IDOK);
          }},
         {"box", [](QWidget* p) { RecordEditorClick(p, IDOK); }},
         {"dialog30788",
          [](QWidget* p) {
              // Both weeks are ticked, together with the option that any one of them will do. This
              // is what the set lacked when it was refused in the step before.
              for (int nId : {IDC_OBDOBIE_MEMBER0, IDC_OBDOBIE_MEMBER0 + 1, IDC_OBDOBIE_ANY_ONE})
                  gui_test::Ctl<QAbstractButton>(p, nId)->click();
              RecordEditorShot(p, "week_set.png");
              RecordEditorClick(p, IDOK);
          }},
         {"dialog30787",
          [&rows](QWidget* p) {
              auto* pList = gui_test::Ctl<QListWidget>(p, IDC_OBDOBIA_LIST);
              // The rows are collected here and compared after the script, where a difference is
              // printed for the whole list.
              for (int i = 0; i < pList->count(); ++i) rows << pList->item(i)->text();
              RecordEditorShot(p, "week_sets.png");
              RecordEditorClick(p, IDOK);
          }},
         {"dialog154", [](QWidget* p) { RecordEditorClick(p, IDOK); }}});
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_FALSE(bWeeksShownBefore) << "one week: the cycle is not checked";
    EXPECT_EQ(countQuestion, "Change the number of weeks from 1 to 2?");
    EXPECT_EQ(rows, (QStringList{QStringLiteral("All weeks (All)"), QStringLiteral("Week 1 (W1)"),
                                 QStringLiteral("Week 2 (W2)"), QStringLiteral("A or B (AB): W1 or W2")}));
    EXPECT_EQ(rok.GetTyzdenCount(), 2) << "the checked cycle keeps the weeks on OK";
    EXPECT_EQ(rok.GetTermCount(), nTerms);
    // Four sets: all weeks, one for each of the two weeks, and the new one at index 3.
    ASSERT_EQ(rok.m_lstTyzdne.GetCount(), 4);
    CTyzden* pSet = rok.m_lstTyzdne.GetAt(3);
    EXPECT_EQ(pSet->GetName(), "A or B");
    EXPECT_EQ(pSet->m_nTyp, ObdobieAnyOne);
    // One mask for each way to meet the set, with one bit for each week: 0b01 is the first week,
    // 0b10 the second. A single mask 0b11 would mean both weeks together.
    EXPECT_EQ(pSet->m_masks, (std::vector<int>{0b01, 0b10}));
    EXPECT_TRUE(m_pDoc->IsModified());

    // A lesson has the set: Delete says so and the set stays.
    ASSERT_GT(rok.m_lstHodiny.GetCount(), 0);
    // Gives the set to a lesson directly, since this part is about the refusal and not about how a
    // lesson gets its weeks.
    rok.m_lstHodiny.GetAt(0)->m_pTyzdenDef = pSet;
    std::string refusal;
    left = RunRecordEditorScript(*m_pApp, 32780,
                                 {{"dialog154", [](QWidget* p) { RecordEditorClick(p, IDC_ZAKL_WEEKS_DEF); }},
                                  {"dialog30787",
                                   [](QWidget* p) {
                                       // Row 3 is the new set, as the list shows the sets in the
                                       // order of the year.
                                       gui_test::Ctl<QListWidget>(p, IDC_OBDOBIA_LIST)->setCurrentRow(3);
                                       RecordEditorClick(p, IDC_OBDOBIA_DELETE);
                                   }},
                                  {"box",
                                   [&refusal](QWidget* p) {
                                       refusal = RecordEditorBoxText(p);
                                       RecordEditorClick(p, IDOK);
                                   }},
                                  {"dialog30787", [](QWidget* p) { RecordEditorClick(p, IDOK); }},
                                  {"dialog154", [](QWidget* p) { RecordEditorClick(p, IDCANCEL); }}});
    EXPECT_TRUE(left.empty()) << left.front();
    // The message gives the number of lessons concerned, and here it is the one lesson changed
    // above.
    EXPECT_NE(refusal.find("Lessons with this set: 1."), std::string::npos) << refusal;
    EXPECT_EQ(rok.m_lstTyzdne.GetCount(), 4);

    // A card of that lesson in week B: one week again asks first with the card, which then
    // goes off the timetable; the set keeps week A.
    auto* pCard = static_cast<CKarta*>(rok.m_lstHodiny.GetAt(0)->m_lstKarty.GetHead());
    UnplaceKarta(pCard);
    // The mask 0b10 puts the card into the second week alone, which is the week that goes when the
    // number is set back to one.
    ASSERT_TRUE(PlaceKarta(pCard, 1, rok.GetFirstPeriod(), -1, 0b10));
    std::string cutQuestion;
    left = RunRecordEditorScript(
        *m_pApp, 32780,
        {{"dialog154", [](QWidget* p) { RecordEditorClick(p, IDC_ZAKL_WEEKS_DEF); }},
         {"dialog30787",
          [](QWidget* p) { QTimer::singleShot(0, p, [p] { RecordEditorChoose(p, IDC_OBDOBIA_COUNT, 0); }); }},
         {"box",
          [&cutQuestion](QWidget* p) {
              cutQuestion = RecordEditorBoxText(p);
              RecordEditorShot(p, "weeks_cut_question.png");
              RecordEditorClick(p, IDYES);
          }},
         {"box", [](QWidget* p) { RecordEditorClick(p, IDOK); }},  // one card taken off
         {"dialog30787", [](QWidget* p) { RecordEditorClick(p, IDOK); }},
         {"dialog154", [](QWidget* p) { RecordEditorClick(p, IDCANCEL); }}});
    EXPECT_TRUE(left.empty()) << left.front();
    // rfind with position 0 looks at the start of the text only, so the question has to begin with
    // these words. The sentence about the card follows later in the same text.
    EXPECT_EQ(cutQuestion.rfind("Change the number of weeks from 2 to 1?", 0), 0u) << cutQuestion;
    EXPECT_NE(cutQuestion.find("1 card stands where the timetable is cut and goes off the timetable."),
              std::string::npos)
        << cutQuestion;
    // Holds although the settings sheet was cancelled: the weeks dialog had already stored its
    // change with its own OK.
    EXPECT_EQ(rok.GetTyzdenCount(), 1);
    EXPECT_FALSE(pCard->IsPlaced());
    // The mask of the second week is gone, and the set goes on with the first one.
    EXPECT_EQ(pSet->m_masks, std::vector<int>{0b01});
}

}  // namespace

namespace {

// Change data from the ribbon: Apply grey until a change is chosen, then the student limits
// of every lesson cleared.
TEST_F(RecordEditorsWindowTest, MassChangeFromTheRibbonSetsStudentLimits) {
    CRok& rok = *m_pDoc->m_pRok;
    // Every lesson gets the same limits, so each of them has something to clear and none can pass
    // by chance.
    for (CHodina* h : rok.m_lstHodiny) {
        h->m_nMinStudents = 5;
        h->m_nMaxStudents = 9;
    }
    const std::vector<std::string> left =
        RunRecordEditorScript(*m_pApp, 41152,
                              {{"dialog30749",
                                [](QWidget* p) {
                                    // Apply is grey until a change is chosen.
                                    auto* pApply = gui_test::Ctl<QAbstractButton>(p, IDC_MASS_APPLY);
                                    ASSERT_NE(pApply, nullptr);
                                    // Checked before a change is chosen. The same pointer is
                                    // checked again after the choice, when the button must have
                                    // come alive.
                                    EXPECT_FALSE(pApply->isEnabled());
                                    // The actions' own texts, not "Change" before a heading
                                    // ("Change Rooms").
                                    auto* pActions = gui_test::Ctl<QComboBox>(p, IDC_MASS_ACTION);
                                    ASSERT_NE(pActions, nullptr);
                                    ASSERT_EQ(pActions->count(), 10);
                                    EXPECT_EQ(pActions->itemText(0).toStdString(), "Set the rooms of the lessons");
                                    EXPECT_EQ(pActions->itemText(4).toStdString(), "Set the day definition");
                                    // The constant is used as the index in the list, so the order
                                    // of the entries has to match the order of the actions.
                                    RecordEditorChoose(p, IDC_MASS_ACTION, MassChangeStudents);
                                    EXPECT_TRUE(pApply->isEnabled());
                                    // A zero stands for no limit. It is stored as -1 in both the
                                    // minimum and the maximum.
                                    gui_test::TypeText(p, IDC_MASS_STUDENTS, QStringLiteral("0"));
                                    RecordEditorShot(p, "mass_change.png");
                                    RecordEditorClick(p, IDC_MASS_APPLY);
                                }},
                               {"box", [](QWidget* p) { RecordEditorClick(p, IDOK); }},
                               {"dialog30749", [](QWidget* p) { RecordEditorClick(p, IDCANCEL); }}});
    EXPECT_TRUE(left.empty()) << left.front();
    for (const CHodina* h : rok.m_lstHodiny) {
        EXPECT_EQ(h->m_nMinStudents, -1);
        EXPECT_EQ(h->m_nMaxStudents, -1);
    }
    EXPECT_TRUE(m_pDoc->IsModified());
}

}  // namespace

namespace {

// The lessons of a teacher: sorted by a heading click, Edit, Delete and Copy grey until a row
// is selected, and the selected row deleted.
TEST_F(RecordEditorsWindowTest, LessonsOfATeacherSortAndDelete) {
    CRok& rok = *m_pDoc->m_pRok;
    CUcitel* pTeacher = nullptr;
    // Takes the first teacher with at least two lessons, so that a row is left when one is
    // deleted.
    for (CUcitel* p : rok.m_lstUcitelia)
        if (p->m_lstHodiny.GetCount() >= 2) {
            pTeacher = p;
            break;
        }
    ASSERT_NE(pTeacher, nullptr);
    const int nLessons = pTeacher->m_lstHodiny.GetCount();
    const int nYear = rok.m_lstHodiny.GetCount();
    const std::string name = pTeacher->GetName();
    // Sorted by subject the other way round, the first row is a lesson of the last subject.
    const auto countLast = [pTeacher] {
        // Finds the subject that sorts last among the teacher's lessons and how many lessons it
        // has. Comparing this before and after shows that the deleted row came from the end of the
        // alphabet, so the sorting took effect.
        std::string last;
        for (CObject* p : pTeacher->m_lstHodiny) last = std::max(last, static_cast<CHodina*>(p)->GetPredmetText(false));
        int n = 0;
        for (CObject* p : pTeacher->m_lstHodiny) n += static_cast<CHodina*>(p)->GetPredmetText(false) == last ? 1 : 0;
        return std::make_pair(last, n);
    };
    const auto lastBefore = countLast();
    const auto workloadButtonsEnabled = [](QWidget* p) {
        // Counts the enabled ones among the three buttons. They are expected to change together,
        // so 0 and 3 are the two results the test uses.
        int n = 0;
        for (int nId : {IDC_UVAZOK_EDIT, IDC_UVAZOK_DELETE, IDC_UVAZOK_COPY})
            if (auto* pButton = gui_test::Ctl<QAbstractButton>(p, nId); pButton && pButton->isEnabled()) ++n;
        return n;
    };
    const std::vector<std::string> left =
        RunRecordEditorScript(*m_pApp, 32774,
                              {{"dialog133",
                                [name](QWidget* p) {
                                    RecordEditorSelectRow(p, QString::fromStdString(name));
                                    RecordEditorClick(p, IDC_RECORDLIST_LESSONS);
                                }},
                               {"dialog135",
                                [&](QWidget* p) {
                                    EXPECT_EQ(p->windowTitle(), QString::fromStdString(TranslateText("#1057")));
                                    QWidget* pList = gui_test::Ctl<QWidget>(p, IDC_UVAZOK_LIST);
                                    ASSERT_NE(pList, nullptr);
                                    // The subject header, clicked: the list sorts by subject the other way round.
                                    RecordEditorMouse(pList, QPoint(60, 8), Qt::LeftButton);
                                    // The mouse helper works synchronously, so the list is already
                                    // sorted in the picture.
                                    RecordEditorShot(p, "workload.png");
                                    // Edit, Delete and Copy are grey until a row is selected.
                                    EXPECT_EQ(workloadButtonsEnabled(p), 0);
                                    // The first row, then Delete.
                                    RecordEditorMouse(pList, QPoint(60, 30), Qt::LeftButton);
                                    // The click on the row must have enabled all three at once.
                                    // Only the deletion is queued, because it asks in a box.
                                    EXPECT_EQ(workloadButtonsEnabled(p), 3);
                                    RecordEditorClick(p, IDC_UVAZOK_DELETE);
                                }},
                               {"box", [](QWidget* p) { RecordEditorClick(p, IDYES); }},
                               {"dialog135",
                                [&](QWidget* p) {
                                    // The list has been refilled, and no other row may have taken
                                    // over the selection.
                                    EXPECT_EQ(workloadButtonsEnabled(p), 0) << "the deleted row was the selected one";
                                    RecordEditorClick(p, IDOK);
                                }},
                               {"dialog133", [](QWidget* p) { RecordEditorClick(p, IDCANCEL); }}});
    EXPECT_TRUE(left.empty()) << left.front();
    const auto lastAfter = countLast();
    // With two lessons of the last subject before, one is left now. If the deleted lesson was the
    // only one, another subject is the last, the counts cannot be compared, and the check is left
    // out.
    if (lastAfter.first == lastBefore.first) {
        EXPECT_EQ(lastAfter.second, lastBefore.second - 1);
    }
    // The order chosen by the click on the heading is kept in the document and so outlives the
    // dialog.
    EXPECT_EQ(m_pDoc->m_SortOrders[5], std::vector<int>{1000});
    EXPECT_EQ(pTeacher->m_lstHodiny.GetCount(), nLessons - 1);
    // The lesson is gone from the year as well, not only from this teacher.
    EXPECT_EQ(rok.m_lstHodiny.GetCount(), nYear - 1);
    EXPECT_TRUE(m_pDoc->IsModified());
}

// Makes two copies of the teacher's first row in one visit, one for another teacher and one for a
// class. It then counts lessons by teacher and by class, which needs no knowledge of which lesson
// the row was.
TEST_F(RecordEditorsWindowTest, CopyInTheWorkloadGivesTheLessonToAnotherTeacherOrClass) {
    CRok& rok = *m_pDoc->m_pRok;
    CUcitel* pTeacher = nullptr;
    for (CUcitel* p : rok.m_lstUcitelia)
        if (p->m_lstHodiny.GetCount() >= 1) {
            pTeacher = p;
            break;
        }
    ASSERT_NE(pTeacher, nullptr);
    // The teacher with the fewest lessons, never the one shown. Of several with equally few the
    // first one is kept.
    CUcitel* pOther = nullptr;
    for (CUcitel* p : rok.m_lstUcitelia)
        if (p != pTeacher && (!pOther || p->m_lstHodiny.GetCount() < pOther->m_lstHodiny.GetCount())) pOther = p;
    ASSERT_NE(pOther, nullptr);
    const std::string name = pTeacher->GetName();
    // The class that gets a copy: the last class, whatever the lesson's class is.
    CTrieda* pClass = rok.m_lstTriedy.GetAt(rok.m_lstTriedy.GetCount() - 1);
    // Counts the lessons of the year that meet a condition. It runs over the year's own list, so a
    // copy that was entered with its teacher but not in the year would not be counted.
    const auto lessonsOf = [&rok](auto pred) {
        int n = 0;
        for (CHodina* h : rok.m_lstHodiny) n += pred(*h) ? 1 : 0;
        return n;
    };
    // Returns the condition for one teacher. The pointer is captured by value, so the condition
    // stays usable after this call.
    const auto taughtBy = [](const CUcitel* p) { return [p](const CHodina& h) { return h.m_lstUcitelia.Contains(p); }; };
    // A lesson belongs to a class through one of its groups or, for a seminar, through the list of
    // classes. Both are looked at, as the first row may be of either kind.
    const auto ofClass = [pClass](const CHodina& h) {
        for (CObject* p : h.m_lstSkupiny)
            if (static_cast<CSkupina*>(p)->m_pTrieda == pClass) return true;
        return h.m_lstSeminarTriedy.Contains(pClass);
    };
    const int nYear = rok.m_lstHodiny.GetCount();
    const int nOther = lessonsOf(taughtBy(pOther));
    const int nTeacher = lessonsOf(taughtBy(pTeacher));
    const int nClass = lessonsOf(ofClass);

    // Copy of the first row, once to another teacher (chosen by name in the selection dialog),
    // once to a class.
    const auto copyTo = [&](int nButton, const std::string& target) {
        // Select the row, press Copy, choose the kind of target in the box, add the target by
        // name, confirm the message and close the selection. The row is selected anew for each
        // copy.
        return std::vector<SRecordEditorStep>{
            {"dialog135",
             [](QWidget* p) {
                 QWidget* pList = gui_test::Ctl<QWidget>(p, IDC_UVAZOK_LIST);
                 ASSERT_NE(pList, nullptr);
                 // The point lies in the first row, just below the heading. The workload list is
                 // drawn by the program itself and has no child widget for a row that could be
                 // clicked.
                 RecordEditorMouse(pList, QPoint(60, 30), Qt::LeftButton);
                 RecordEditorClick(p, IDC_UVAZOK_COPY);
             }},
            {"box",
             [nButton](QWidget* p) {
                 RecordEditorShot(p, "workload_copy.png");
                 // Here the box has buttons of its own: 10 leads to the selection of teachers, 20
                 // to the selection of classes.
                 RecordEditorClick(p, nButton);
             }},
            {"dialog206",
             [target, nButton](QWidget* p) {
                 RecordEditorShot(p, nButton == 20 ? "workload_copy_classes.png" : "workload_copy_teachers.png");
                 auto* pNames = gui_test::Ctl<QPlainTextEdit>(p, IDC_VYBER_NAMES);
                 ASSERT_NE(pNames, nullptr);
                 pNames->setPlainText(QString::fromStdString(target));
                 RecordEditorClick(p, IDC_VYBER_ADD_NAMES);
             }},
            {"box", [](QWidget* p) { RecordEditorClick(p, IDOK); }},
            {"dialog206", [](QWidget* p) { RecordEditorClick(p, IDOK); }}};
    };
    std::vector<SRecordEditorStep> steps{{"dialog133", [name](QWidget* p) {
                                              RecordEditorSelectRow(p, QString::fromStdString(name));
                                              RecordEditorClick(p, IDC_RECORDLIST_LESSONS);
                                          }}};
    // The two copies follow each other in the same workload dialog, which is closed with OK only
    // after the second one.
    for (auto& step : copyTo(10, pOther->GetName())) steps.push_back(step);
    for (auto& step : copyTo(20, pClass->GetName())) steps.push_back(step);
    steps.push_back({"dialog135", [](QWidget* p) { RecordEditorClick(p, IDOK); }});
    steps.push_back({"dialog133", [](QWidget* p) { RecordEditorClick(p, IDCANCEL); }});
    const std::vector<std::string> left = RunRecordEditorScript(*m_pApp, 32774, steps);
    EXPECT_TRUE(left.empty()) << left.front();
    // One copy for the teacher and one for the class. The original stays in both cases.
    EXPECT_EQ(rok.m_lstHodiny.GetCount(), nYear + 2);
    EXPECT_EQ(lessonsOf(taughtBy(pOther)), nOther + 1) << "the other teacher has the copy";
    // In the copy for the other teacher that teacher takes the place of the shown one, so the
    // shown teacher gains one lesson and not two.
    EXPECT_EQ(lessonsOf(taughtBy(pTeacher)), nTeacher + 1) << "only the class's copy keeps the shown teacher";
    EXPECT_EQ(lessonsOf(ofClass), nClass + 1) << "the class has its copy";
    // Compares two truths: a lesson has cards exactly when its count is above zero. A copy without
    // its cards would break this.
    for (CHodina* h : rok.m_lstHodiny) EXPECT_EQ(h->m_lstKarty.GetCount() > 0, h->m_nCount > 0) << "every copy has its cards";
    EXPECT_TRUE(m_pDoc->IsModified());
}

}  // namespace

namespace {

/// The grid's cell of a day and period, or null.
CVPolicko* RecordEditorCell(CTriedyView& grid, int nDay, int nPeriod) {
    // Walks over the cells of the grid's layout and compares day and period. A day or period that
    // the view does not show gives null, so the tests use this to pass over cards that cannot be
    // clicked.
    for (int i = 0; i < grid.m_design.GetCount(); ++i)
        if (CVPolicko* p = grid.m_design.GetCell(i); p->m_nDay == nDay && p->m_nPeriod == nPeriod) return p;
    return nullptr;
}

// Three ways to change the room of a card from a room's row: a click takes it off, putting down a
// held card gives it back, and the command in the row's menu clears the row. Locked cards must
// keep their room.
TEST_F(RecordEditorsWindowTest, RoomRowsTakeTheRoomOffCards) {
    CRok& rok = *m_pDoc->m_pRok;
    CPohlad* pRooms = nullptr;
    for (CPohlad* p : rok.m_lstPohlady)
        if (p->m_nType == PohladRooms) pRooms = p;
    ASSERT_NE(pRooms, nullptr);
    // The view is chosen first, the views are told, and the events are handled, in this order.
    // Only then does the grid hold the rows of the rooms that the search below needs.
    m_pDoc->GetPohladList()->SetCurrentPohlad(pRooms);
    m_pDoc->UpdateAllViews(0);
    QApplication::processEvents();
    auto [pGrid, pWidget] = RecordEditorGrid();
    ASSERT_NE(pGrid, nullptr);
    // A room row with an unlocked one-period card alone at its cell, and a locked card elsewhere.
    int nRow = -1;
    CKarta* pKarta = nullptr;
    // Ends with the first card that fits. Rows that are not rooms are passed over.
    for (int i = 0; i < pGrid->m_rows.GetCount() && !pKarta; ++i) {
        auto* pRoom = dynamic_cast<CUcebna*>(static_cast<CVRiadok*>(pGrid->m_rows.GetAt(i))->GetObject());
        if (!pRoom) continue;
        for (CObject* p : pRoom->m_lstKarty) {
            auto* pCandidate = static_cast<CKarta*>(p);
            CFastObList at;
            // Collects the cards that share the room, day and period with the candidate. If there
            // is more than one, a click in the cell could hit another card.
            pRoom->CollectKartaAtSlot(at, -1, -1, pCandidate->GetDenIndex(), pCandidate->m_nPeriod, 0);
            if (pCandidate->IsLocked() || pCandidate->GetLength() != 1 || at.GetCount() != 1 ||
                !RecordEditorCell(*pGrid, pCandidate->GetDenIndex(), pCandidate->m_nPeriod))
                continue;
            nRow = i;
            pKarta = pCandidate;
            break;
        }
    }
    ASSERT_NE(pKarta, nullptr);
    // The cast needs no check here, as the search has accepted this row only after a checked cast.
    auto* pRoom = static_cast<CUcebna*>(static_cast<CVRiadok*>(pGrid->m_rows.GetAt(nRow))->GetObject());
    CVPolicko* pCell = RecordEditorCell(*pGrid, pKarta->GetDenIndex(), pKarta->m_nPeriod);
    int x0 = 0;
    int x1 = 0;
    // Fills in the left and right edge of the cell, and the middle between them is clicked.
    pGrid->GetCellSpan(pCell, x0, x1);
    RecordEditorMouse(pWidget, QPoint((x0 + x1) / 2, pGrid->GetRowTop(nRow) + pGrid->m_nRowHeight / 2), Qt::LeftButton);
    QApplication::processEvents();
    // A click on the card in the room's row takes the room off the card, which stays placed.
    EXPECT_TRUE(pKarta->IsPlaced());
    // Only the link to this room is gone. The card itself stays where it was, as the check before
    // this one shows.
    EXPECT_FALSE(pKarta->HasUcebna(pRoom));
    EXPECT_TRUE(m_pDoc->IsModified());

    // Held (as when picked up in a class row) and put on the room's row at its own place, the
    // card gets the room back; nothing is held afterwards.
    CObList held;
    // Sets up the held card directly in the document, which saves picking it up in another view.
    held.AddTail(pKarta);
    m_pDoc->SetPickedCards(held, false);
    RecordEditorMouse(pWidget, QPoint((x0 + x1) / 2, pGrid->GetRowTop(nRow) + pGrid->m_nRowHeight / 2), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(pKarta->HasUcebna(pRoom));
    // Putting the card down has to empty the hand, or the next click would act on the same card
    // again.
    EXPECT_TRUE(m_pDoc->m_PickedHodina.IsEmpty());

    // The row menu's command takes the room off every unlocked card and keeps it on locked ones.
    int nLocked = 0;
    // Counted before the command, after the card has got its room back. This is the number of
    // cards that may be left in the room.
    for (CObject* p : pRoom->m_lstKarty) nLocked += static_cast<CKarta*>(p)->IsLocked() ? 1 : 0;
    const QPoint title(4, pGrid->GetRowTop(nRow) + pGrid->m_nRowHeight / 2);
    const std::vector<std::string> left = RunRecordEditorActions(
        [&] { RecordEditorMouse(pWidget, title, Qt::RightButton); },
        {{"menu", [](QWidget* p) { RecordEditorChooseInMenu(p, "Remove the classroom from the unlocked cards"); }}});
    EXPECT_TRUE(left.empty()) << left.front();
    int nLeft = 0;
    for (const CKarta* p : rok.m_lstKarty)
        if (p->IsPlaced() && p->HasUcebna(pRoom)) {
            ++nLeft;
            EXPECT_TRUE(p->IsLocked());
        }
    // Each card that is left was found to be locked, and their number is unchanged, so the command
    // has spared them all.
    EXPECT_EQ(nLeft, nLocked);
}

// Uses the menu of a card twice. The first command cannot be carried out on this lesson and must
// say so, the second deletes the lesson.
TEST_F(RecordEditorsWindowTest, CardMenuOfTheGridConvertsAndDeletesTheLesson) {
    CRok& rok = *m_pDoc->m_pRok;
    CPohlad* pClasses = nullptr;
    // Takes the first view of classes and ignores later ones.
    for (CPohlad* p : rok.m_lstPohlady)
        if (p->m_nType == PohladClasses && !pClasses) pClasses = p;
    ASSERT_NE(pClasses, nullptr);
    m_pDoc->GetPohladList()->SetCurrentPohlad(pClasses);
    m_pDoc->UpdateAllViews(0);
    QApplication::processEvents();
    auto [pGrid, pWidget] = RecordEditorGrid();
    ASSERT_NE(pGrid, nullptr);
    // A class row with a one-period card of a single-period lesson alone at its cell.
    int nRow = -1;
    CKarta* pKarta = nullptr;
    for (int i = 0; i < pGrid->m_rows.GetCount() && !pKarta; ++i) {
        auto* pTrieda = dynamic_cast<CTrieda*>(static_cast<CVRiadok*>(pGrid->m_rows.GetAt(i))->GetObject());
        if (!pTrieda) continue;
        CFastObList cards;
        pTrieda->GetCards(cards, 1);
        // A card off the timetable has no cell to click, and a longer one would span more than the
        // single cell the click is aimed at.
        for (CObject* p : cards) {
            auto* pCandidate = static_cast<CKarta*>(p);
            if (!pCandidate->IsPlaced() || pCandidate->GetLength() != 1) continue;
            CFastObList at;
            // The card must stand alone in its cell, so that the menu belongs to its lesson and to
            // no other.
            pTrieda->CollectKartaAtSlot(at, -1, -1, pCandidate->GetDenIndex(), pCandidate->m_nPeriod, 0);
            if (at.GetCount() != 1 || !RecordEditorCell(*pGrid, pCandidate->GetDenIndex(), pCandidate->m_nPeriod))
                continue;
            nRow = i;
            pKarta = pCandidate;
            break;
        }
    }
    ASSERT_NE(pKarta, nullptr);
    // Kept because the card may go with the lesson. After the deletion this pointer is merely
    // looked up in the list.
    CHodina* pHodina = pKarta->m_pHodina;
    CVPolicko* pCell = RecordEditorCell(*pGrid, pKarta->GetDenIndex(), pKarta->m_nPeriod);
    int x0 = 0;
    int x1 = 0;
    pGrid->GetCellSpan(pCell, x0, x1);
    const QPoint at((x0 + x1) / 2, pGrid->GetRowTop(nRow) + pGrid->m_nRowHeight / 2);

    // A single-period lesson has no double period to split: the grid says so.
    std::string boxText;
    // Two steps named "menu" in a row: the first entry opens a submenu, which is then the active
    // popup and takes the second choice.
    std::vector<std::string> left = RunRecordEditorActions(
        [&] { RecordEditorMouse(pWidget, at, Qt::RightButton); },
        {{"menu", [](QWidget* p) { RecordEditorChooseInMenu(p, TranslateText("#4029")); }},
         {"menu", [](QWidget* p) { RecordEditorChooseInMenu(p, TranslateText("#4345")); }},
         {"box", [&boxText](QWidget* p) {
              boxText = p->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text().toStdString();
              RecordEditorClick(p, IDOK);
          }}});
    EXPECT_TRUE(left.empty()) << left.front();
    // (The box shows the text's line breaks as HTML breaks.)
    EXPECT_EQ(boxText, "0 lessons changed<br><br>Note: Lesson has to have at least 1 double lesson");
    // The lesson is still there after the refused command, which the second part needs.
    EXPECT_TRUE((rok.m_lstHodiny.IndexOf(pHodina) >= 0));

    // Deleting the lessons from the same menu takes the lesson out.
    left = RunRecordEditorActions([&] { RecordEditorMouse(pWidget, at, Qt::RightButton); },
                                  {{"menu", [](QWidget* p) { RecordEditorChooseInMenu(p, TranslateText("#4029")); }},
                                   {"menu", [](QWidget* p) { RecordEditorChooseInMenu(p, TranslateText("#4030")); }}});
    EXPECT_TRUE(left.empty()) << left.front();
    // The lesson is gone from the year, though the command was called on one card. No question is
    // in the script.
    EXPECT_FALSE((rok.m_lstHodiny.IndexOf(pHodina) >= 0));
    EXPECT_TRUE(m_pDoc->IsModified());
}

}  // namespace

namespace {

// A list of records: the command that opens it, the name of its window and the file for its
// picture.
struct SRecordListColumnsCase {
    int nCommand;
    const char* pszWindow;
    const char* pszShot;
};

TEST_F(RecordEditorsWindowTest, RecordListsShowTheirColumnsAndSortByAHeadingClick) {
    // Every list from its ribbon command: real headings, every column with a value in some
    // row, the time-off column drawn as the miniature, and a heading click sorting the rows.
    const SRecordListColumnsCase cases[] = {{32774, "dialog133", "list_teachers.png"},
                                            {32775, "dialog106", "list_subjects.png"},
                                            {32776, "dialog131", "list_classes.png"},
                                            {32777, "dialog138", "list_rooms.png"}};
    // One teacher with qualified subjects, a class of which it is class teacher and a contract.
    CRok& rok = *m_pDoc->m_pRok;
    // At least one teacher is needed, who then gets a subject, a class and a contract. Without
    // them some columns could be empty in each row, and the check for values would say nothing.
    ASSERT_FALSE(rok.m_lstUcitelia.IsEmpty());
    CUcitel* pTeacher = *rok.m_lstUcitelia.begin();
    pTeacher->m_lstPredmety.AddTail(*rok.m_lstPredmety.begin());
    pTeacher->m_lstTriedy.AddTail(*rok.m_lstTriedy.begin());
    pTeacher->m_dContract = 20;
    for (const SRecordListColumnsCase& c : cases) {
        SCOPED_TRACE(c.pszWindow);
        const std::vector<std::string> left = RunRecordEditorScript(
            *m_pApp, c.nCommand,
            {{c.pszWindow, [&c](QWidget* p) {
                  // Goes from the Qt window to the program's own page object, whose list control
                  // answers for rows, columns and headings.
                  CPuxPage* pDlg = record_list_test::Dialog(p);
                  ASSERT_NE(pDlg, nullptr);
                  CListCtrlEx& list = pDlg->GetList();
                  ASSERT_GT(list.GetItemCount(), 1);
                  ASSERT_GT(list.GetColumnCount(), 2);
                  // The time-off miniatures stand in the last column. That column is drawn and not
                  // written, so the search for texts leaves it out.
                  EXPECT_EQ(list.m_nTimeOffColumn, list.GetColumnCount() - 1);
                  for (int col = 0; col < list.GetColumnCount(); ++col) {
                      const std::string heading = list.GetColumnHeading(col);
                      EXPECT_FALSE(heading.empty()) << col;
                      // A heading that still begins with "#" is the id of a text that was not
                      // translated.
                      EXPECT_NE(heading.front(), '#') << heading;
                      if (col == list.m_nTimeOffColumn) continue;
                      // One row with a value is enough: the check is whether the column is
                      // connected to any data.
                      bool bValue = false;
                      for (int row = 0; row < list.GetItemCount(); ++row)
                          bValue = bValue || !list.GetItemText(row, col).empty();
                      // The course-request columns of subjects stay empty in a school without requests.
                      if (c.nCommand != 32775 || col < 2) {
                          EXPECT_TRUE(bValue) << heading;
                      }
                  }
                  // The rows show what the records answer.
                  for (int row = 0; row < list.GetItemCount(); ++row) {
                      // Each row carries its record, so the first two columns can be compared with
                      // the record itself, whatever the order of the rows.
                      auto* pRecord = dynamic_cast<CRokObject*>(list.GetItemData(row));
                      ASSERT_NE(pRecord, nullptr);
                      EXPECT_EQ(list.GetItemText(row, 0), pRecord->GetName());
                      EXPECT_EQ(list.GetItemText(row, 1), pRecord->GetShortName());
                  }
                  auto* pWidget = gui_test::Ctl<QWidget>(p, IDC_RECORDLIST_LIST);
                  ASSERT_NE(pWidget, nullptr);
                  RecordEditorShot(p, c.pszShot);
                  // The columns past the right edge, with the time-off miniatures, after a scroll across.
                  if (QScrollBar* pAcross =
                          gui_test::Ctl<pux_qt::COwnerDrawWidget>(p, IDC_RECORDLIST_LIST)->GetHScrollBar();
                      pAcross && pAcross->isVisible()) {
                      // Scrolled to the right end for the second picture and back again. The
                      // clicks on the headings below count on the first column standing at the
                      // left edge.
                      pAcross->setValue(pAcross->maximum());
                      RecordEditorShot(p, std::string("right_") + c.pszShot);
                      pAcross->setValue(0);
                  }
                  // Two clicks on the name heading: the names run backwards.
                  const QPoint heading(20, list.m_nHeaderHeight / 2);
                  // Two clicks and not one, so the result is the reverse order whichever way the
                  // first click turned. The helper sends them as separate clicks and not as a
                  // double click.
                  RecordEditorMouse(pWidget, heading, Qt::LeftButton);
                  RecordEditorMouse(pWidget, heading, Qt::LeftButton);
                  // Compares neighbours with the natural order, in which numbers inside a name
                  // count as numbers. Results of 2 and more are accepted, so equal names may stand
                  // next to each other.
                  for (int row = 1; row < list.GetItemCount(); ++row)
                      EXPECT_GE(CompareNatural(list.GetItemText(row - 1, 0), list.GetItemText(row, 0)), 2)
                          << list.GetItemText(row - 1, 0) << " / " << list.GetItemText(row, 0);
                  // A picked row stays the one the buttons act on.
                  const std::string first = list.GetItemText(0, 0);
                  // Picks the first row of the new order and compares the record behind the
                  // selection with the text that was shown, so a list that sorts texts but not
                  // records would fail.
                  ASSERT_TRUE(record_list_test::Click(p, 0));
                  EXPECT_EQ(dynamic_cast<CRokObject*>(list.GetItemData(list.GetSelectedItems().front()))->GetName(),
                            first);
                  RecordEditorClick(p, IDCANCEL);
              }}});
        EXPECT_TRUE(left.empty()) << left.front();
    }
}

// Compares each text column of one teacher's row with the answer of the record for that column,
// then looks at the contract and the two columns after it on their own.
TEST_F(RecordEditorsWindowTest, TeacherRowShowsContractAndLoadColumns) {
    CRok& rok = *m_pDoc->m_pRok;
    CUcitel* pTeacher = nullptr;
    // Any teacher with lessons will do, and the loop ends with the last one. Without lessons the
    // columns for the load could be empty.
    for (CUcitel* p : rok.m_lstUcitelia)
        if (p->m_lstHodiny.GetCount() > 0) pTeacher = p;
    ASSERT_NE(pTeacher, nullptr);
    pTeacher->m_dContract = 22.5;
    const std::string name = pTeacher->GetName();
    const std::vector<std::string> left = RunRecordEditorScript(
        *m_pApp, 32774,
        {{"dialog133", [pTeacher](QWidget* p) {
              CListCtrlEx& list = record_list_test::Dialog(p)->GetList();
              // The row is found by its record, because the position depends on the sorting.
              const int row = FindListItemByData(list, pTeacher);
              const std::vector<CPuxPage::SColumn> columns = CPuxPage::ColumnsOfKind(RecordListTeachers);
              // Leaves out name and short name in front and the miniature at the end. Column
              // numbers of the list and of the description have to run in step for this.
              for (int col = 2; col < static_cast<int>(columns.size()) - 1; ++col)
                  EXPECT_EQ(list.GetItemText(row, col), pTeacher->GetColumnText(columns[col].nId)) << columns[col].nId;
              // The contract is shown with a decimal point, from the value 22.5 set above.
              EXPECT_EQ(list.GetItemText(row, 4), "22.5");
              EXPECT_FALSE(list.GetItemText(row, 5).empty());
              EXPECT_FALSE(list.GetItemText(row, 6).empty());
              RecordEditorClick(p, IDCANCEL);
          }}});
    EXPECT_TRUE(left.empty()) << left.front();
}

// A double click on a row opens the record's lessons (the workload dialog on that record); on
// the rooms list it edits the room.
TEST_F(RecordEditorsWindowTest, DoubleClickOnARowOpensItsLessonsOrEditsTheRoom) {
    CRok& rok = *m_pDoc->m_pRok;
    // One list with the record to open and the window that a double click must bring up:
    // "dialog135" for lessons, "dialog139" for the room itself.
    struct SCase {
        int nCommand;
        const char* pszList;
        CObject* pRecord;
        const char* pszOpened;
    };
    const SCase cases[] = {
        {32774, "dialog133", *rok.m_lstUcitelia.begin(), "dialog135"},
        {32775, "dialog106", *rok.m_lstPredmety.begin(), "dialog135"},
        {32776, "dialog131", *rok.m_lstTriedy.begin(), "dialog135"},
        {32777, "dialog138", *rok.m_lstUcebne.begin(), "dialog139"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszList);
        ASSERT_NE(c.pRecord, nullptr);
        // Set by the step in the opened window to the record found there. It stays null if the
        // window shows something else, and the comparison at the end then fails.
        const CObject* pShown = nullptr;
        const std::vector<std::string> left = RunRecordEditorScript(
            *m_pApp, c.nCommand,
            {{c.pszList,
              [&c](QWidget* p) {
                  // The reference is used again in the queued click. That is sound because the
                  // list's dialog stays open beneath the window which the click opens.
                  CListCtrlEx& list = record_list_test::Dialog(p)->GetList();
                  // Behind the double click the dialog runs modally: the click helper returns after it.
                  QTimer::singleShot(0, p, [p, &list, &c] {
                      EXPECT_TRUE(record_list_test::Click(p, FindListItemByData(list, c.pRecord), true));
                  });
              }},
             {c.pszOpened,
              [&pShown, &c](QWidget* p) {
                  // The cast gives access to the program's dialog behind the Qt window, which
                  // tells the record it is working on.
                  auto* pDialogWindow = dynamic_cast<pux_qt::CQtDialogWindow*>(p);
                  ASSERT_NE(pDialogWindow, nullptr);
                  if (auto* pWorkload = dynamic_cast<CUvazokDlg*>(&pDialogWindow->GetDialog())) {
                      // The record is asked for directly, as nothing in the script typed or chose
                      // a name that could be compared.
                      pShown = pWorkload->GetRecord();
                      RecordEditorClick(p, IDOK);  // the workload dialog closes with OK only
                      return;
                  }
                  // The room dialog shows the room's name.
                  if (auto* pName = gui_test::Ctl<QLineEdit>(p, IDC_UCEBNA_NAME);
                      pName && pName->text().toStdString() == static_cast<CUcebna*>(c.pRecord)->GetName())
                      pShown = c.pRecord;
                  // Cancel keeps the room as it is. The branch for lessons has returned before
                  // this line.
                  RecordEditorClick(p, IDCANCEL);
              }},
             {c.pszList, [](QWidget* p) { RecordEditorClick(p, IDCANCEL); }}});
        EXPECT_TRUE(left.empty()) << left.front();
        EXPECT_EQ(pShown, c.pRecord);
    }
}

// Uses the menu of the workload list for the whole year. A lesson's length is counted from 0 here:
// 0 is a single period, 1 a double one.
TEST_F(RecordEditorsWindowTest, WorkloadListMenuJoinsSinglesIntoADoubleSilently) {
    CRok& rok = *m_pDoc->m_pRok;
    // A lesson of at least two single periods.
    CHodina* pSingles = nullptr;
    // The first lesson that has two single periods to join.
    for (CHodina* h : rok.m_lstHodiny)
        if (!pSingles && h->m_nLength == 0 && h->m_nCount >= 2) pSingles = h;
    ASSERT_NE(pSingles, nullptr);
    const int nCount = pSingles->m_nCount;
    int nDoublesBefore = 0;
    // Adds up the double periods and not the lessons that have them, because the new one may be
    // added to a lesson that already exists.
    for (CHodina* h : rok.m_lstHodiny) nDoublesBefore += h->m_nLength == 1 ? h->m_nCount : 0;
    std::vector<std::string> inner;
    const std::vector<std::string> left = RunRecordEditorScript(
        *m_pApp, 45768,
        {{"dialog135", [&](QWidget* p) {
              auto* pDialogWindow = dynamic_cast<pux_qt::CQtDialogWindow*>(p);
              ASSERT_NE(pDialogWindow, nullptr);
              auto* pDlg = dynamic_cast<CUvazokDlg*>(&pDialogWindow->GetDialog());
              ASSERT_NE(pDlg, nullptr);
              CListCtrlEx& list = pDlg->GetList();
              // The lesson is selected through the list control, which works wherever the row
              // stands, even if it is scrolled out of sight.
              for (int i = 0; i < list.GetItemCount(); ++i)
                  if (list.GetItemData(i) == pSingles) list.SelectItems({i});
              ASSERT_EQ(list.GetSelectedCount(), 1);
              // The outer driver is still inside this step, so the menu gets a driver of its own.
              // The call comes back when the menu is closed, and its leftovers are checked after
              // the script.
              inner = RunRecordEditorActions(
                  [pDlg] { pDlg->OnListMenu(); },
                  {{"menu", [](QWidget* pMenu) { RecordEditorChooseInMenu(pMenu, TranslateText("#4344")); }}});
              RecordEditorClick(p, IDOK);
          }}});
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_TRUE(inner.empty()) << inner.front();
    // Two singles fewer, one double more; no message (the workload list reports only failures).
    const bool bGone = rok.m_lstHodiny.IndexOf(pSingles) < 0;
    // A lesson of two singles has none left and is taken out of the year, one of five keeps three.
    // The lesson is read only if it is still in the list.
    EXPECT_TRUE(bGone || pSingles->m_nCount == nCount - 2);
    int nDoublesAfter = 0;
    for (CHodina* h : rok.m_lstHodiny) nDoublesAfter += h->m_nLength == 1 ? h->m_nCount : 0;
    // Exactly one double period more, whichever lesson holds it.
    EXPECT_EQ(nDoublesAfter, nDoublesBefore + 1);
}

// Checks the layout with the longest text the demo school offers: the dialog must not grow with
// the names of the rooms, and the fields of the row must stay readable.
TEST_F(RecordEditorsWindowTest, SeveralLessonsOfALessonWithManyRoomsFitTheScreen) {
    CRok& rok = *m_pDoc->m_pRok;
    // The lesson whose first room slot names the most rooms (the demo's gym lessons: five).
    CHodina* pMany = nullptr;
    std::vector<std::string> rooms;
    for (CHodina* h : rok.m_lstHodiny) {
        // A lesson without groups names no class, and the class and group fields are among those
        // measured below.
        if (h->m_lstSkupiny.IsEmpty()) continue;
        CPopisHodiny row;
        // Puts the lesson into the same description of a row that the dialog works with, so the
        // order of the rooms is the one shown there.
        row.FromHodina(*h);
        if (row.m_ucebne.size() > rooms.size()) {
            pMany = h;
            rooms = row.m_ucebne;
        }
    }
    ASSERT_NE(pMany, nullptr);
    // With fewer rooms all names might fit, and the button would not need to be shortened.
    ASSERT_GE(rooms.size(), 4U);
    const int nLessons = rok.m_lstHodiny.GetCount();
    bool bSeveral = false;
    const std::vector<std::string> left = RunRecordEditorScript(
        *m_pApp, 45768,
        {{"dialog135",
          [&](QWidget* p) {
              auto* pDialogWindow = dynamic_cast<pux_qt::CQtDialogWindow*>(p);
              ASSERT_NE(pDialogWindow, nullptr);
              auto* pDlg = dynamic_cast<CUvazokDlg*>(&pDialogWindow->GetDialog());
              ASSERT_NE(pDlg, nullptr);
              CListCtrlEx& list = pDlg->GetList();
              for (int i = 0; i < list.GetItemCount(); ++i)
                  if (list.GetItemData(i) == pMany) list.SelectItems({i});
              ASSERT_EQ(list.GetSelectedCount(), 1);
              RecordEditorClick(p, IDC_UVAZOK_SEVERAL);
          }},
         {"dialog" + std::to_string(IDD_VIAC_HODIN),
          [&](QWidget* p) {
              // Notes that the dialog came up at all, since the measurements below would otherwise
              // be skipped without notice.
              bSeveral = true;
              RecordEditorShot(p, "several_lessons_rooms.png");
              // The row's rooms button names the first rooms and stands whole in a dialog that
              // fits a 1024-pixel screen, Cancel too.
              EXPECT_LE(p->width(), 1024);
              auto* pRooms = gui_test::Ctl<QAbstractButton>(p, kVhRooms);
              ASSERT_NE(pRooms, nullptr);
              // The text begins with the first room and ends with dots, so it was cut at the end.
              EXPECT_TRUE(pRooms->text().startsWith(QString::fromStdString(rooms.front())))
                  << pRooms->text().toStdString();
              EXPECT_TRUE(pRooms->text().endsWith(QStringLiteral("...")));
              // The right edge of the button in coordinates of the dialog. It must not lie beyond
              // the dialog's width, or the button would be cut off.
              EXPECT_LE(pRooms->mapTo(p, QPoint(pRooms->width(), 0)).x(), p->width());
              auto* pCancel = gui_test::Ctl<QAbstractButton>(p, IDCANCEL);
              ASSERT_NE(pCancel, nullptr);
              EXPECT_LE(pCancel->mapTo(p, QPoint(pCancel->width(), 0)).x(), p->width());
              // The first row's class, group and subject read whole in their lists.
              for (const int nId : {kVhClass, kVhGroup, kVhSubject}) {
                  auto* pCombo = gui_test::Ctl<QComboBox>(p, nId);
                  ASSERT_NE(pCombo, nullptr);
                  // The style needs these options to say which part of the box is left for the
                  // text, without the arrow and the frame.
                  QStyleOptionComboBox option;
                  option.initFrom(pCombo);
                  const QRect text =
                      pCombo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, pCombo);
                  // The width of the current text in the font of the box must not exceed that
                  // part. The text itself is printed when it does.
                  EXPECT_LE(pCombo->fontMetrics().horizontalAdvance(pCombo->currentText()), text.width())
                      << pCombo->currentText().toStdString();
              }
              RecordEditorClick(p, IDCANCEL);
          }},
         {"dialog135", [](QWidget* p) { RecordEditorClick(p, IDOK); }}});
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_TRUE(bSeveral);
    EXPECT_EQ(rok.m_lstHodiny.GetCount(), nLessons) << "Cancel made no lessons";
}

// Looks at the ribbon button itself and not only at its command: it has to exist, have a
// translated text and be enabled while a timetable is open.
TEST_F(RecordEditorsWindowTest, YearWorkloadOpensFromTheDataTab) {
    QMainWindow* pMain = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("puxMainWindow")) pMain = qobject_cast<QMainWindow*>(w);
    ASSERT_NE(pMain, nullptr);
    // The buttons of the ribbon are named after their command, so this is the same command that
    // other tests here send directly.
    auto* pButton = pMain->findChild<QToolButton*>(QStringLiteral("cmd_45768"));
    ASSERT_NE(pButton, nullptr);
    EXPECT_FALSE(pButton->text().isEmpty());
    EXPECT_FALSE(pButton->text().startsWith('#'));
    EXPECT_TRUE(pButton->isEnabled());
    // The number of lessons is the number of rows expected, as the list is not limited to one
    // record.
    const int nYear = m_pDoc->m_pRok->m_lstHodiny.GetCount();
    int nRows = -1;
    const std::vector<std::string> left = RunRecordEditorActions(
        [pButton] { pButton->click(); }, {{"dialog135", [&nRows](QWidget* p) {
                                               // Clicking the button starts the script and comes
                                               // back when the dialog is closed. The first thing
                                               // taken is the picture, before anything is measured.
                                               RecordEditorShot(p, "year_workload.png");
                                               auto* pDialogWindow = dynamic_cast<pux_qt::CQtDialogWindow*>(p);
                                               ASSERT_NE(pDialogWindow, nullptr);
                                               auto* pDlg = dynamic_cast<CUvazokDlg*>(&pDialogWindow->GetDialog());
                                               ASSERT_NE(pDlg, nullptr);
                                               nRows = pDlg->GetList().GetItemCount();
                                               // The eight columns show whole, headings too, in a
                                               // dialog that fits a 1024-pixel screen.
                                               const CListCtrlEx& list = pDlg->GetList();
                                               QWidget* pList = gui_test::Ctl<QWidget>(p, IDC_UVAZOK_LIST);
                                               ASSERT_NE(pList, nullptr);
                                               const QFontMetrics metrics(pList->font());
                                               int nRight = 0;
                                               // Ends after eight columns or with the first one
                                               // that the list does not have. Each call fills in
                                               // the width of its column.
                                               for (int c = 0, w = 0; c < 8 && list.GetColumn(c, nullptr, &w); ++c) {
                                                   nRight += w;
                                                   const QString heading =
                                                       QString::fromStdString(list.GetColumnHeading(c));
                                                   // The heading must fit with 8 pixels to spare,
                                                   // measured in the font of the list.
                                                   EXPECT_LE(metrics.horizontalAdvance(heading) + 8, w)
                                                       << heading.toStdString();
                                               }
                                               // The columns together must leave 16 pixels of the
                                               // list free at the right. With a list 900 pixels
                                               // wide, they may take up to 884.
                                               EXPECT_LE(nRight, pList->width() - 16);
                                               EXPECT_LE(p->width(), 1024);
                                               RecordEditorClick(p, IDOK);
                                           }}});
    EXPECT_TRUE(left.empty()) << left.front();
    // Rows and lessons agree in number. Starting from -1, the count also shows that the step was
    // played.
    EXPECT_EQ(nRows, nYear) << "every lesson of the year";
}

}  // namespace
