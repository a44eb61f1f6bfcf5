// One user's journey through the main window, from the start to a saved and reopened timetable: the
// start screen, File New left with Esc (no timetable stays), File New with its settings sheet (the school's name, and
// the first day named through its day names, as the grid's day band then reads), a small school typed through the
// record lists and dialogs (the teachers' e-mail addresses pasted from a spreadsheet through the list's Import), its
// lessons and two relationships typed through their dialogs, saved, closed and opened again with every record as typed,
// and generated from the ribbon keeping the relationships; the advisor asked from the ribbon before and after the
// busiest teacher's week is crossed out with Space in the teachers list's time-off grid (it then names him and his
// periods); File > Open of a copy of the demo school, three students with course requests typed through the students
// dialogs, the dialog's seminar views switched and a student with a request imported from the
// clipboard, a generation from the ribbon that places them into sections (in developer mode, the
// progress dialog's developer button pressed and the generator's data dialog that opens after
// the run browsed from the keyboard and left with Enter), a card rested on (the
// highlighted item), moved in the grid and taken back with Undo, the check, the print preview
// exported to PDF with a print design made and saved under a new name in its designs dialog,
// Ctrl+S, and the saved file opened again with no student in two lessons at once; the lesson grid's
// workload line in the status bar, which the ribbon's tick hides and shows, a temporary subject's
// key typed over a teacher's free cell and Ctrl+Z, the card menu's Find:, and the supervision
// duties: one added in a period from the empty slot's menu, every duty's teacher removed from the
// duty menu and the duties generated from it through the weights dialog, no teacher on duty during
// a lesson or on two duties at once, and both taken back with Ctrl+Z; then the program in
// substitution mode: the saved school as its timetable, a teacher absent, the best ranked
// substitute taken in the planner, the day workbook exported, and the substitution there after a
// new start. Everything goes through the window's own buttons, menus, keys and dialogs; the
// documents behind it are only read, to check what the user would see.
//
// The second journey is the one of files that fail: File > Open of a letter, a timetable cut
// in half, an empty file, a file the user may not read and a folder; File > Save As into a
// folder the user may not write, and Ctrl+S onto a disk that fills up. Each is told once, in a
// box that says why, and the open timetable and the files on disk stay as they were. The third
// is Ctrl+Z and Ctrl+Y around the record dialogs: a new name typed in the teacher's, subject's,
// room's and class's dialog and Esc (no change), then typed and OK; a generation taken back and
// brought again past the renames, and nothing brought back for lessons whose teacher or subject
// was deleted.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <sys/fsuid.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <source_location>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "RecordListRows.h"
#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "app_gui/AppGuiTest.h"
#include "document/CPuxDoc.h"
#include "document/CUndo.h"
#include "document/RecordEditors.h"
#include "exchange/dlg/CImportClipboard.h"
#include "generation_ui/dlg/CAdvisorDlg.h"
#include "generation_ui/dlg/CCheckDlg.h"
#include "generation_ui/dlg/CErrorItemCollector.h"
#include "gui/GuiTestUtil.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CVztah.h"
#include "lessons/dlg/CHodinaDlg.h"
#include "lessons/dlg/CVztahDlg.h"
#include "lessons/dlg/CVztahyDlg.h"
#include "model/CRok.h"
#include "platform/CProfile.h"
#include "platform/MainWindowHost.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "platform/qt/CQtViewWidget.h"
#include "platform/qt/QtApp.h"
#include "platform/qt/QtDialogWindow.h"
#include "printing/CPrintTemplate.h"
#include "printing/dlg/CPrintTemplateDlg.h"
#include "records/CDozor.h"
#include "records/CPohlad.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"
#include "records/dlg/CDayNamesDlg.h"
#include "records/dlg/CDelenieDlg.h"
#include "records/dlg/CDozorGenerDlg.h"
#include "records/dlg/CPredmetDetailsDlg.h"
#include "records/dlg/CPredmetDlg.h"
#include "records/dlg/CRecordEditors.h"
#include "wizard/dlg/CWizardSheet.h"
#include "records/dlg/CTriedaDlg.h"
#include "records/dlg/CUcebnaDlg.h"
#include "records/dlg/CUcitelDlg.h"
#include "records/dlg/CUvazokDlg.h"
#include "records/dlg/CVolnoDlg.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
#include "students/dlg/CStudentsDlg.h"
#include "students/dlg/CZiakDlg.h"
#include "substitutions/CSuplDoc.h"
#include "substitutions/dlg/CSuplPuxvrhDlg.h"
#include "substitutions/planner/CZWnd.h"
#include "substitutions/planner/ZPanels.h"
#include "support/XlsxReader.h"
#include "ui/CInputDlg.h"
#include "ui/CMainFrame.h"
#include "ui/CProgressDlg.h"
#include "ui/CVyberDlg.h"
#include "views/CTriedyView.h"
#include "wizard/dlg/CNastavenieSheet.h"
#include "wizard/dlg/CPeriodsDlg.h"
#include "wizard/dlg/CWizardZaklUdaje.h"
#include "views/CVPolicko.h"
#include "views/CVRiadok.h"

namespace {

// Command ids of the window.
constexpr int kJourneyFileNew = 57600;
constexpr int kJourneySettingsCommand = 32780;
constexpr int kJourneyFileOpen = 57601;
constexpr int kJourneyFileClose = 57602;
constexpr int kJourneyFileSaveAs = 57604;
constexpr int kJourneyTeachersCommand = 32774;
constexpr int kJourneySubjectsCommand = 32775;
constexpr int kJourneyClassesCommand = 32776;
constexpr int kJourneyRoomsCommand = 32777;
constexpr int kJourneyUndo = 57643;
constexpr int kJourneyGenerate = 32772;
constexpr int kJourneyLessonsCommand = 45768;
constexpr int kJourneyCheck = 35935;
constexpr int kJourneyAdvisor = 36943;
constexpr int kJourneyPrintPreview = 57609;
// The progress dialog's developer button, and the generator's data dialog's outline and text.
constexpr int kJourneyDeveloperButton = 1848;
constexpr int kJourneyDataOutline = 1700;
constexpr int kJourneyDataText = 1701;
// Dialogs and their controls.
constexpr const char* kJourneySettingsSheet = "dialog154";
constexpr int kJourneySchoolNameField = 1896;

QMainWindow* JourneyMainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("puxMainWindow")) return qobject_cast<QMainWindow*>(w);
    return nullptr;
}

/// How long a step waits for what it caused, unless it says otherwise: far more than any step
/// takes on a loaded machine under the sanitizers, and far less than the shard's own time limit,
/// so a wait that cannot end fails here and names itself rather than using the shard up.
constexpr int kJourneyWaitMs = 60000;

/// Runs the event loop until the condition holds; false when it still does not after the limit,
/// with a failure at the waiting line that says how long it waited there.
bool JourneyWaitFor(const std::function<bool()>& done, int nLimitMs = kJourneyWaitMs,
                    std::source_location where = std::source_location::current()) {
    const QDeadlineTimer deadline(nLimitMs);
    while (!done()) {
        if (deadline.hasExpired()) {
            ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
                << "gave up after " << nLimitMs / 1000.0 << " s waiting for the condition at line " << where.line()
                << " (in " << where.function_name() << ")";
            return false;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

void JourneyPostKey(QWidget* pWidget, int nKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QCoreApplication::postEvent(pWidget, new QKeyEvent(QEvent::KeyPress, nKey, modifiers));
    QCoreApplication::postEvent(pWidget, new QKeyEvent(QEvent::KeyRelease, nKey, modifiers));
}

/// Types the text into the field key by key, as a keyboard would.
void JourneyType(QLineEdit* pField, const QString& text) {
    pField->setFocus();
    pField->selectAll();
    for (const QChar c : text) {
        const int nKey = c.isLetter() ? c.toUpper().unicode() : c.unicode();
        QKeyEvent press(QEvent::KeyPress, nKey, Qt::NoModifier, QString(c));
        QApplication::sendEvent(pField, &press);
        QKeyEvent release(QEvent::KeyRelease, nKey, Qt::NoModifier, QString(c));
        QApplication::sendEvent(pField, &release);
    }
}

/// Plays the user while menus and modal dialogs run their own event loops: chooses the
/// awaited command in a popup menu, and hands each modal window to the current answer. A
/// modal window the answer does not know is noted and cancelled, so the test never hangs.
class JourneyUser {
public:
    enum class Reply { Answered, Waiting, Unknown };
    using Answer = std::function<Reply(QWidget*)>;

    JourneyUser() {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
        m_timer.start();
    }
    /// The next popup menu that shows the command gets it chosen with the keyboard.
    void ChooseInMenu(int nId) { m_nMenuCommand = nId; }
    bool MenuChosen() const { return m_nMenuCommand == 0; }
    /// The next popup menus get the entries of these texts chosen in turn with the keyboard: a
    /// submenu's entry opened with Right, the last entry chosen with Return (or, in a menu
    /// whose entries run in columns of buttons, its button clicked).
    void ChooseInMenuPath(std::vector<QString> texts) {
        m_menuPath = std::move(texts);
        m_pPathMenu = nullptr;
        m_pSettlingMenu = nullptr;
    }
    bool MenuPathChosen() const { return m_menuPath.empty(); }
    void SetAnswer(Answer answer) { m_answer = std::move(answer); }
    std::vector<std::string> TakeUnknown() { return std::exchange(m_unknown, {}); }

    /// Clicks the window's button with the control id later, from the event loop (the click may
    /// open a modal window of its own); the window counts as answered from then on.
    static bool Click(QWidget* pWindow, int nId) {
        for (QAbstractButton* p : pWindow->findChildren<QAbstractButton*>())
            if (p->property("puxControlId").toInt() == nId && p->isVisible() && p->isEnabled()) {
                pWindow->setProperty("journeyAnswered", true);
                QTimer::singleShot(0, p, [p] { p->click(); });
                return true;
            }
        return false;
    }
    /// The same for a message box's button (named after its answer).
    static bool ClickBoxButton(QWidget* pBox, int nAnswer) {
        auto* p = pBox->findChild<QAbstractButton*>(QStringLiteral("button%1").arg(nAnswer));
        if (!p || !p->isVisible()) return false;
        pBox->setProperty("journeyAnswered", true);
        QTimer::singleShot(0, p, [p] { p->click(); });
        return true;
    }

private:
    void Tick() {
        if (QWidget* pPopup = QApplication::activePopupWidget()) {
            auto* pMenu = qobject_cast<QMenu*>(pPopup);
            if (pMenu && !m_menuPath.empty()) {
                ChooseOnPath(pMenu);
                return;
            }
            if (!pMenu || m_nMenuCommand == 0) return;
            for (QAction* pAction : pMenu->actions())
                if (pAction->objectName() == QStringLiteral("cmd_%1").arg(m_nMenuCommand)) {
                    m_nMenuCommand = 0;
                    pMenu->setActiveAction(pAction);
                    JourneyPostKey(pMenu, Qt::Key_Return);
                    return;
                }
            return;
        }
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal || !pModal->isVisible() || pModal->property("journeyAnswered").toBool()) return;
        const Reply reply = m_answer ? m_answer(pModal) : Reply::Unknown;
        if (reply != Reply::Unknown) return;
        m_unknown.push_back(pModal->objectName().toStdString() + ": " + pModal->windowTitle().toStdString());
        pModal->setProperty("journeyAnswered", true);
        if (auto* pDialog = qobject_cast<QDialog*>(pModal))
            pDialog->reject();
        else
            pModal->close();
    }

    /// Acts on a menu once it was the open popup at the tick before too (it is shown by then),
    /// and on each menu once (a submenu opens on top of it).
    void ChooseOnPath(QMenu* pMenu) {
        if (pMenu == m_pPathMenu) return;
        const bool bSettled = pMenu == m_pSettlingMenu;
        m_pSettlingMenu = pMenu;
        if (!bSettled) return;
        for (QAction* pAction : pMenu->actions())
            if (pAction->isEnabled() && pAction->text().remove('&') == m_menuPath.front()) {
                m_pPathMenu = pMenu;
                m_menuPath.erase(m_menuPath.begin());
                pMenu->setActiveAction(pAction);
                JourneyPostKey(pMenu, pAction->menu() ? Qt::Key_Right : Qt::Key_Return);
                return;
            }
        // A menu in columns shows its entries as buttons: the last entry's is clicked.
        for (QPushButton* pButton : pMenu->findChildren<QPushButton*>())
            if (m_menuPath.size() == 1 && pButton->isVisible() && pButton->isEnabled() && !pButton->menu() &&
                pButton->text().remove('&') == m_menuPath.front()) {
                m_pPathMenu = pMenu;
                m_menuPath.clear();
                pButton->click();
                return;
            }
        // Not in the menu: told, and the menus closed, so the test goes on.
        QStringList entries;
        for (QAction* pAction : pMenu->actions()) entries << pAction->text();
        for (QPushButton* pButton : pMenu->findChildren<QPushButton*>()) entries << pButton->text();
        ADD_FAILURE() << "no menu entry " << m_menuPath.front().toStdString() << " among "
                      << entries.join(" | ").toStdString();
        m_menuPath.clear();
        for (int i = 0; i < 10 && QApplication::activePopupWidget(); ++i) QApplication::activePopupWidget()->close();
    }

    QTimer m_timer;
    int m_nMenuCommand = 0;
    std::vector<QString> m_menuPath;
    QPointer<QMenu> m_pPathMenu;
    QPointer<QMenu> m_pSettlingMenu;
    Answer m_answer;
    std::vector<std::string> m_unknown;
};

/// Opens the ribbon's file menu and chooses the command in it; returns once the condition
/// holds (the command's dialogs are answered by the user's current answer meanwhile).
bool JourneyFileMenu(QMainWindow* pWindow, JourneyUser& user, int nId, const std::function<bool()>& done,
                     std::source_location where = std::source_location::current()) {
    auto* pFileButton = pWindow->findChild<QToolButton*>(QStringLiteral("puxFileButton"));
    if (!pFileButton) return false;
    user.ChooseInMenu(nId);
    pFileButton->showMenu();
    const bool bDone = JourneyWaitFor(done, kJourneyWaitMs, where);
    const bool bChosen = user.MenuChosen();
    user.ChooseInMenu(0);
    return bDone && bChosen;
}

/// Answers the real file dialog with the path and Enter.
JourneyUser::Answer JourneyFileDialogAnswer(const std::filesystem::path& path) {
    return [path](QWidget* pModal) {
        auto* pDialog = qobject_cast<QFileDialog*>(pModal);
        if (!pDialog) return JourneyUser::Reply::Unknown;
        auto* pName = pDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!pName) return JourneyUser::Reply::Waiting;
        pDialog->setProperty("journeyAnswered", true);
        // Set as a whole (keys typed one by one would open the dialog's completer popup).
        pName->setText(QString::fromStdString(path.string()));
        JourneyPostKey(pName, Qt::Key_Return);
        return JourneyUser::Reply::Answered;
    };
}

/// File > Open: the real file dialog gets the path typed and Enter.
bool JourneyOpenFile(QMainWindow* pWindow, JourneyUser& user, CPuxApp& app, const std::filesystem::path& path) {
    user.SetAnswer(JourneyFileDialogAnswer(path));
    const bool bOpened = JourneyFileMenu(pWindow, user, kJourneyFileOpen, [&] {
        CPuxDoc* pDoc = app.GetActiveFrameDocument();
        return pDoc && std::filesystem::path(pDoc->GetPathName()) == path && !QApplication::activeModalWidget();
    });
    user.SetAnswer(nullptr);
    return bOpened;
}

/// The visible ribbon control of a command; the ribbon's tabs are clicked through until one
/// shows it.
template <class T>
T* JourneyRibbonControl(QMainWindow* pWindow, int nId) {
    const auto visible = [&]() -> T* {
        for (T* p : pWindow->findChildren<T*>(QStringLiteral("cmd_%1").arg(nId)))
            if (p->isVisible()) return p;
        return nullptr;
    };
    auto* pTabs = pWindow->findChild<QTabBar*>(QStringLiteral("puxRibbonTabs"));
    for (int i = 0; !visible() && pTabs && i < pTabs->count(); ++i) {
        if (!pTabs->isTabVisible(i)) continue;
        pTabs->setCurrentIndex(i);
        QApplication::processEvents();
    }
    return visible();
}

QAbstractButton* JourneyCommandButton(QMainWindow* pWindow, int nId) {
    return JourneyRibbonControl<QAbstractButton>(pWindow, nId);
}

/// A user's way through the record lists: steps played in order, each on the modal window it
/// names (the dialog's template as "dialog<id>", or "box" for a message box). A window of a
/// later step waits its turn; any other window is left to the user's other answers.
class JourneyScript {
public:
    struct SStep {
        std::string m_strWindow;
        std::function<void(QWidget*)> m_act;
    };
    explicit JourneyScript(std::vector<SStep> steps) : m_steps(std::move(steps)) {}

    JourneyUser::Answer Answer() {
        return [this](QWidget* pModal) {
            // A window acts once it was on top at the answer before too: the list it came back
            // to from a closed dialog has then filled its rows again.
            const bool bSettled = pModal == m_pSeen;
            m_pSeen = pModal;
            if (!bSettled) return JourneyUser::Reply::Waiting;
            const std::string name = pModal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))
                                         ? std::string("box")
                                         : pModal->objectName().toStdString();
            if (m_nNext < m_steps.size() && name == m_steps[m_nNext].m_strWindow) {
                m_steps[m_nNext++].m_act(pModal);
                return JourneyUser::Reply::Waiting;  // the same window may come back for a later step
            }
            for (const SStep& step : m_steps)
                if (step.m_strWindow == name) return JourneyUser::Reply::Waiting;
            return JourneyUser::Reply::Unknown;
        };
    }
    bool Done() const { return m_nNext == m_steps.size(); }
    std::string NextWindow() const { return Done() ? std::string() : m_steps[m_nNext].m_strWindow; }

    /// Clicks the window's button later, from the event loop (it may open a window of its own).
    static void Click(QWidget* pWindow, int nId) {
        for (QAbstractButton* p : pWindow->findChildren<QAbstractButton*>())
            if (p->property("puxControlId").toInt() == nId && p->isVisible()) {
                QTimer::singleShot(0, p, [p] { p->click(); });
                return;
            }
        ADD_FAILURE() << "no button " << nId << " in " << pWindow->objectName().toStdString();
    }
    /// Clicks a check box at once (it opens no window; the fields it shows are typed next).
    static void Toggle(QWidget* pWindow, int nId) {
        auto* p = gui_test::Ctl<QAbstractButton>(pWindow, nId);
        ASSERT_NE(p, nullptr) << nId;
        p->click();
    }
    static void Type(QWidget* pWindow, int nId, const QString& text) {
        auto* pField = gui_test::Ctl<QLineEdit>(pWindow, nId);
        ASSERT_NE(pField, nullptr) << nId;
        JourneyType(pField, text);
    }
    /// Selects the row of the list that is the text or starts with it and its short name.
    static void SelectRow(QWidget* pWindow, int nId, const QString& text) {
        ASSERT_EQ(nId, IDC_RECORDLIST_LIST);
        const QStringList rows = record_list_test::Rows(pWindow);
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i] == text || rows[i].startsWith(text + "  (")) {
                EXPECT_TRUE(record_list_test::Click(pWindow, i)) << text.toStdString();
                return;
            }
        ADD_FAILURE() << "no row " << text.toStdString();
    }

private:
    std::vector<SStep> m_steps;
    std::size_t m_nNext = 0;
    QWidget* m_pSeen = nullptr;
};

/// Clicks the ribbon's record command and plays the script on the windows it opens.
void JourneyRecords(QMainWindow* pWindow, JourneyUser& user, int nCommand, std::vector<JourneyScript::SStep> steps) {
    QAbstractButton* pButton = JourneyCommandButton(pWindow, nCommand);
    ASSERT_NE(pButton, nullptr) << nCommand;
    JourneyScript script(std::move(steps));
    user.SetAnswer(script.Answer());
    pButton->click();  // returns once the list is closed
    user.SetAnswer(nullptr);
    EXPECT_TRUE(script.Done()) << "command " << nCommand << " stopped before " << script.NextWindow();
    EXPECT_EQ(user.TakeUnknown(), std::vector<std::string>{});
}

/// The school the user types: names, short names and what else each record gets.
struct SJourneyTeacher {
    const char* pszFirst;
    const char* pszLast;
    const char* pszContract;
    double dContract;
};
constexpr SJourneyTeacher kJourneyTeachers[] = {
    {"Ada", "Lovelace", "22,5", 22.5}, {"Alan", "Turing", "18.5", 18.5}, {"Grace", "Hopper", "", -1.0}};
struct SJourneyNamed {
    const char* pszName;
    const char* pszShort;
};
constexpr SJourneyNamed kJourneySubjects[] = {
    {"Mathematics", "MA"}, {"English", "EN"}, {"Physics", "PH"}, {"Art", "AR"}};
constexpr SJourneyNamed kJourneyRooms[] = {{"Room 1", "R1"}, {"Laboratory", "LAB"}};
constexpr SJourneyNamed kJourneyClasses[] = {{"1.A", "1A"}, {"1.B", "1B"}};

/// The lessons the user types: every class gets every subject, with its teacher, cards per
/// week and periods per card.
struct SJourneyLesson {
    int nClass;    ///< index into kJourneyClasses
    int nSubject;  ///< index into kJourneySubjects
    int nTeacher;  ///< index into kJourneyTeachers
    int nCount;
    int nPeriods;
};
constexpr SJourneyLesson kJourneyLessons[] = {
    {0, 0, 0, 4, 1}, {0, 1, 1, 3, 1}, {0, 2, 2, 1, 2}, {0, 3, 2, 1, 1},
    {1, 0, 0, 4, 1}, {1, 1, 1, 3, 1}, {1, 2, 2, 1, 2}, {1, 3, 2, 1, 1},
};

std::string JourneyTeacherShort(const SJourneyTeacher& t) { return std::string() + t.pszFirst[0] + t.pszLast[0]; }

/// Checks that the year holds the typed lessons, each with its cards.
void JourneyExpectTypedLessons(const CRok& rok) {
    ASSERT_EQ(rok.m_lstHodiny.GetCount(), static_cast<int>(std::size(kJourneyLessons)));
    int nCards = 0;
    for (int i = 0; i < rok.m_lstHodiny.GetCount(); ++i) {
        const SJourneyLesson& l = kJourneyLessons[i];
        const CHodina& h = *rok.m_lstHodiny.GetAt(i);
        ASSERT_NE(h.m_pPredmet, nullptr) << i;
        EXPECT_EQ(h.m_pPredmet->GetShortName(), kJourneySubjects[l.nSubject].pszShort) << i;
        ASSERT_EQ(h.m_lstUcitelia.GetCount(), 1) << i;
        EXPECT_EQ(static_cast<const CUcitel*>(h.m_lstUcitelia.GetAt(0))->GetShortName(),
                  JourneyTeacherShort(kJourneyTeachers[l.nTeacher]))
            << i;
        ASSERT_EQ(h.m_lstSkupiny.GetCount(), 1) << i;
        const auto* pSkupina = static_cast<const CSkupina*>(h.m_lstSkupiny.GetAt(0));
        EXPECT_TRUE(pSkupina->m_bEntireClass) << i;
        EXPECT_EQ(pSkupina->m_pTrieda->GetName(), kJourneyClasses[l.nClass].pszName) << i;
        EXPECT_EQ(h.m_nCount, l.nCount) << i;
        EXPECT_EQ(h.GetPeriodsPerCard(), l.nPeriods) << i;
        EXPECT_EQ(h.m_lstKarty.GetCount(), l.nCount) << i;
        nCards += l.nCount;
    }
    EXPECT_EQ(rok.m_lstKarty.GetCount(), nCards);
}

/// The relationships the user types between the subjects of every class: the kind's button in
/// the relationship dialog, its kind in the year, and the subjects (indices into kJourneySubjects).
struct SJourneyRelationship {
    int nKindButton;
    int nKind;
    int nFirst;
    int nSecond;
};
constexpr SJourneyRelationship kJourneyRelationships[] = {
    {IDC_VZTAH_KIND_NOT_IN_A_ROW, VztahNesmuZaSebou, 0, 1},
    {IDC_VZTAH_KIND_NOT_SAME_DAY, VztahNesmuVJedenDen, 2, 3},
};

/// Checks that the year holds the typed relationships, for every class, over their subjects.
void JourneyExpectTypedRelationships(const CRok& rok) {
    ASSERT_EQ(rok.m_lstVztahy.GetCount(), static_cast<int>(std::size(kJourneyRelationships)));
    for (int i = 0; i < rok.m_lstVztahy.GetCount(); ++i) {
        const SJourneyRelationship& r = kJourneyRelationships[i];
        const CVztah& vztah = *rok.m_lstVztahy.GetAt(i);
        EXPECT_EQ(vztah.m_nTyp, r.nKind) << i;
        EXPECT_EQ(vztah.m_bVsetkyTriedy, 1) << i;
        std::vector<std::string> subjects;
        for (CObject* p : vztah.m_lstPredmety) subjects.push_back(static_cast<CPredmet*>(p)->GetShortName());
        std::sort(subjects.begin(), subjects.end());
        std::vector<std::string> typed{kJourneySubjects[r.nFirst].pszShort, kJourneySubjects[r.nSecond].pszShort};
        std::sort(typed.begin(), typed.end());
        EXPECT_EQ(subjects, typed) << i;
    }
}

/// A plain count over the timetable of the places that break the typed relationships: within
/// one class, a card of the first pair's subjects right after another (the period it starts
/// at is the one the other ends before), or cards of the second pair's subjects on one day.
std::vector<std::string> JourneyRelationshipBreaks(const CRok& rok) {
    const auto subjectOf = [](const CKarta& karta) -> int {
        if (!karta.m_pHodina || !karta.m_pHodina->m_pPredmet) return -1;
        for (std::size_t i = 0; i < std::size(kJourneySubjects); ++i)
            if (karta.m_pHodina->m_pPredmet->GetShortName() == kJourneySubjects[i].pszShort) return static_cast<int>(i);
        return -1;
    };
    const auto classOf = [](const CKarta& karta) -> const CTrieda* {
        if (!karta.m_pHodina || karta.m_pHodina->m_lstSkupiny.IsEmpty()) return nullptr;
        return static_cast<const CSkupina*>(karta.m_pHodina->m_lstSkupiny.GetAt(0))->m_pTrieda;
    };
    const auto in = [](const SJourneyRelationship& r, int nSubject) {
        return nSubject >= 0 && (nSubject == r.nFirst || nSubject == r.nSecond);
    };
    const SJourneyRelationship& notInARow = kJourneyRelationships[0];
    const SJourneyRelationship& notSameDay = kJourneyRelationships[1];
    std::vector<std::string> breaks;
    for (const CKarta* pA : rok.m_lstKarty)
        for (const CKarta* pB : rok.m_lstKarty) {
            if (pA == pB || !pA->IsPlaced() || !pB->IsPlaced() || classOf(*pA) == nullptr ||
                classOf(*pA) != classOf(*pB) || pA->GetDenIndex() != pB->GetDenIndex())
                continue;
            const int nA = subjectOf(*pA);
            const int nB = subjectOf(*pB);
            const std::string where = classOf(*pA)->GetName() + " day " + std::to_string(pA->GetDenIndex());
            if (in(notInARow, nA) && in(notInARow, nB) && pA->m_nPeriod + pA->GetLength() == pB->m_nPeriod)
                breaks.push_back("in a row: " + where + " period " + std::to_string(pB->m_nPeriod));
            if (in(notSameDay, nA) && in(notSameDay, nB) && nA < nB) breaks.push_back("same day: " + where);
        }
    return breaks;
}

/// Chooses the combo's item that starts with the text (else holds it), as the user's choice in
/// the drop-down list does.
void JourneyChoose(QWidget* pWindow, int nId, const QString& text) {
    auto* pCombo = gui_test::Ctl<QComboBox>(pWindow, nId);
    ASSERT_NE(pCombo, nullptr) << nId;
    int n = pCombo->findText(text, Qt::MatchStartsWith);
    if (n < 0) n = pCombo->findText(text, Qt::MatchContains);
    ASSERT_GE(n, 0) << nId << " " << text.toStdString();
    pCombo->setCurrentIndex(n);
    emit pCombo->activated(n);
}

/// A picture of the window for the one who looks at the dialogs.
void JourneySnapshot(QWidget* pWindow, const char* pszName) {
    pWindow->grab().save(QString::fromStdString((gui_test::ArtifactDir() / pszName).string()));
    // The labels beside fields end alike (with a colon when any beside them has one), and the
    // other texts read as the other dialogs' (captions, capitals, no text ids).
    EXPECT_EQ(gui_test::TextFaults(pWindow), std::vector<std::string>()) << pszName;
}

/// The class and subject panes of the students dialog show every name and short name whole
/// (their cells draw the text 4 pixels in at each side) where the pane is wide enough for it.
void JourneyStudentPanesShowWholeNames(QWidget* pWindow) {
    auto* pDialogWindow = dynamic_cast<pux_qt::CQtDialogWindow*>(pWindow);
    auto* pDlg = pDialogWindow ? dynamic_cast<CStudentsDlg*>(&pDialogWindow->GetDialog()) : nullptr;
    ASSERT_NE(pDlg, nullptr);
    for (const auto& [nId, pPane] : {std::pair{IDC_STUDENTS_CLASSES, &pDlg->GetClassList()},
                                     std::pair{IDC_STUDENTS_SUBJECTS, &pDlg->GetSubjectList()}}) {
        auto* pWidget = gui_test::Ctl<QWidget>(pWindow, nId);
        ASSERT_NE(pWidget, nullptr) << nId;
        const QFontMetrics metrics(pWidget->font());
        ASSERT_GT(pPane->GetItemCount(), 1) << nId;
        for (int c = 0; c < 2; ++c) {
            int nWidth = 0;
            ASSERT_TRUE(pPane->GetColumn(c, nullptr, &nWidth));
            for (int i = 0; i < pPane->GetItemCount(); ++i) {
                const std::string text = pPane->GetItemText(i, c);
                const int nNeeded = metrics.horizontalAdvance(QString::fromStdString(text)) + 8 + pPane->ColumnTextInset(c);
                if (nNeeded <= pWidget->width() - 20) {
                    EXPECT_GE(nWidth, nNeeded) << "pane " << nId << " column " << c << " cuts \"" << text << "\"";
                }
            }
        }
    }
}

/// The year's records of one list as "name (short)".
template <typename T>
std::vector<std::string> JourneyRecordNames(const CRokList<T>& list) {
    std::vector<std::string> names;
    for (const T* p : list) names.push_back(p->GetName() + " (" + p->GetShortName() + ")");
    return names;
}

/// Checks that the year holds the typed school and nothing else.
void JourneyExpectTypedSchool(CRok& rok) {
    const auto named = [](const auto& table) {
        std::vector<std::string> names;
        for (const SJourneyNamed& n : table) names.push_back(std::string(n.pszName) + " (" + n.pszShort + ")");
        return names;
    };
    // A teacher's name shows its parts in the year's name format.
    ASSERT_EQ(rok.m_lstUcitelia.GetCount(), static_cast<int>(std::size(kJourneyTeachers)));
    for (int i = 0; i < rok.m_lstUcitelia.GetCount(); ++i) {
        const SJourneyTeacher& t = kJourneyTeachers[i];
        const CUcitel& teacher = *rok.m_lstUcitelia.GetAt(i);
        EXPECT_NE(teacher.GetName().find(t.pszFirst), std::string::npos) << teacher.GetName();
        EXPECT_NE(teacher.GetName().find(t.pszLast), std::string::npos) << teacher.GetName();
        EXPECT_EQ(teacher.GetShortName(), std::string() + t.pszFirst[0] + t.pszLast[0]);
    }
    EXPECT_EQ(JourneyRecordNames(rok.m_lstPredmety), named(kJourneySubjects));
    EXPECT_EQ(JourneyRecordNames(rok.m_lstUcebne), named(kJourneyRooms));
    EXPECT_EQ(JourneyRecordNames(rok.m_lstTriedy), named(kJourneyClasses));
    for (std::size_t i = 0; i < std::size(kJourneyTeachers); ++i) {
        const double dContract = rok.m_lstUcitelia.GetAt(static_cast<int>(i))->m_dContract;
        if (kJourneyTeachers[i].dContract < 0)
            EXPECT_LT(dContract, 0.0) << i;
        else
            EXPECT_DOUBLE_EQ(dContract, kJourneyTeachers[i].dContract) << i;
    }
    if (rok.m_lstTriedy.GetCount() != 2) return;
    const CTrieda& divided = *rok.m_lstTriedy.GetAt(0);
    ASSERT_EQ(divided.m_nDeleniaCount, 2);
    std::vector<std::string> groups;
    std::vector<int> counts;
    CFastObList list;
    divided.CollectSkupinaOfDelenie(1, list);
    for (CObject* p : list) {
        groups.push_back(static_cast<CSkupina*>(p)->m_strNazov);
        counts.push_back(static_cast<CSkupina*>(p)->m_nZiakCount);
    }
    EXPECT_EQ(groups, (std::vector<std::string>{"Boys", "Girls"}));
    EXPECT_EQ(counts, (std::vector<int>{12, 13}));
    ASSERT_NE(divided.GetEntireSkupina(), nullptr);
    EXPECT_EQ(rok.m_lstTriedy.GetAt(1)->m_nDeleniaCount, 1);
    EXPECT_EQ(rok.m_lstTriedy.GetAt(1)->m_lstSkupiny.GetCount(), 1);
}

/// The grid of the open timetable and the widget that shows it.
std::pair<CTriedyView*, QWidget*> JourneyGrid(QMainWindow* pWindow) {
    for (QWidget* p : pWindow->findChildren<QWidget*>())
        if (auto* pWidget = dynamic_cast<CQtViewWidget*>(p); pWidget && pWidget->isVisible())
            if (auto* pGrid = dynamic_cast<CTriedyView*>(pWidget->GetWindow())) return {pGrid, pWidget};
    return {nullptr, nullptr};
}

void JourneyClickAt(QWidget* pWidget, const CPoint& point) {
    const QPointF local(point.x, point.y);
    QMouseEvent press(QEvent::MouseButtonPress, local, pWidget->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(pWidget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, pWidget->mapToGlobal(local), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(pWidget, &release);
}

/// A double click as the mouse gives it: press, release, double click, release.
void JourneyDoubleClickAt(QWidget* pWidget, const CPoint& point) {
    JourneyClickAt(pWidget, point);
    const QPointF local(point.x, point.y);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, local, pWidget->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(pWidget, &dbl);
    QMouseEvent release(QEvent::MouseButtonRelease, local, pWidget->mapToGlobal(local), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(pWidget, &release);
}

/// Where a card stands: days, period, weeks and the names of its rooms.
struct SJourneyPlace {
    int nDays = 0;
    int nPeriod = -1;
    int nWeeks = 0;
    std::string rooms;
    bool operator==(const SJourneyPlace&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SJourneyPlace& place) {
    return out << "days " << place.nDays << " period " << place.nPeriod << " weeks " << place.nWeeks << " rooms ["
               << place.rooms << "]";
}

SJourneyPlace JourneyPlaceOf(const CKarta& karta) {
    return {karta.IsPlaced() ? karta.m_nDays : 0, karta.IsPlaced() ? karta.m_nPeriod : -1, karta.m_nWeeks,
            karta.IsPlaced() ? karta.GetUcebnaNames(",", false) : std::string()};
}

std::vector<SJourneyPlace> JourneyPlaces(const CRok& rok) {
    std::vector<SJourneyPlace> places;
    for (const CKarta* pKarta : rok.m_lstKarty) places.push_back(JourneyPlaceOf(*pKarta));
    return places;
}

/// Two placed cards meet: one day, a shared period, a shared week and a shared term (an empty
/// mask stands for all).
bool JourneyCardsMeet(const CKarta& a, const CKarta& b) {
    if (!a.IsPlaced() || !b.IsPlaced() || a.GetDenIndex() != b.GetDenIndex()) return false;
    if (a.m_nPeriod + a.GetLength() <= b.m_nPeriod || b.m_nPeriod + b.GetLength() <= a.m_nPeriod) return false;
    const auto all = [](int nMask) { return nMask == 0 ? -1 : nMask; };
    if ((all(a.m_nWeeks) & all(b.m_nWeeks)) == 0) return false;
    const int nTermsA = a.m_pHodina ? a.m_pHodina->m_nTerms : 0;
    const int nTermsB = b.m_pHodina ? b.m_pHodina->m_nTerms : 0;
    return (all(nTermsA) & all(nTermsB)) != 0;
}

/// A plain count over the timetable: cards left off, and pairs of cards that put one teacher,
/// or one class's students, at two places at once. Two groups of one class clash when they
/// are the same group or belong to different divisions (the whole class is division 0).
struct SJourneyCount {
    int nUnplaced = 0;
    std::vector<std::string> clashes;
};

SJourneyCount JourneyCount(const CRok& rok) {
    SJourneyCount count;
    std::map<const CObject*, std::vector<const CKarta*>> byTeacher;
    std::map<const CTrieda*, std::vector<std::pair<const CKarta*, const CSkupina*>>> byClass;
    for (const CKarta* pKarta : rok.m_lstKarty) {
        if (!pKarta->IsPlaced()) {
            ++count.nUnplaced;
            continue;
        }
        if (!pKarta->m_pHodina) continue;
        for (CObject* p : pKarta->m_pHodina->m_lstUcitelia) byTeacher[p].push_back(pKarta);
        for (CObject* p : pKarta->m_pHodina->m_lstSkupiny) {
            const auto* pSkupina = static_cast<const CSkupina*>(p);
            if (pSkupina->m_pTrieda) byClass[pSkupina->m_pTrieda].emplace_back(pKarta, pSkupina);
        }
    }
    for (const auto& [pTeacher, cards] : byTeacher)
        for (std::size_t i = 0; i < cards.size(); ++i)
            for (std::size_t j = i + 1; j < cards.size(); ++j)
                if (cards[i] != cards[j] && JourneyCardsMeet(*cards[i], *cards[j]))
                    count.clashes.push_back("teacher " + static_cast<const CUcitel*>(pTeacher)->GetName() + " day " +
                                            std::to_string(cards[i]->GetDenIndex()) + " period " +
                                            std::to_string(cards[i]->m_nPeriod));
    for (const auto& [pTrieda, cards] : byClass)
        for (std::size_t i = 0; i < cards.size(); ++i)
            for (std::size_t j = i + 1; j < cards.size(); ++j) {
                const auto& [pA, pGroupA] = cards[i];
                const auto& [pB, pGroupB] = cards[j];
                if (pA == pB || !JourneyCardsMeet(*pA, *pB)) continue;
                if (pGroupA == pGroupB || pGroupA->m_nDelenie != pGroupB->m_nDelenie)
                    count.clashes.push_back("class " + pTrieda->GetName() + " day " +
                                            std::to_string(pA->GetDenIndex()) + " period " +
                                            std::to_string(pA->m_nPeriod));
            }
    return count;
}

CVPolicko* JourneyCell(CTriedyView& grid, int nDay, int nPeriod) {
    for (int i = 0; i < grid.m_design.GetCount(); ++i) {
        CVPolicko* p = grid.m_design.GetCell(i);
        if (p->m_nDay == nDay && p->m_nPeriod == nPeriod) return p;
    }
    return nullptr;
}

CPoint JourneyCellPoint(CTriedyView& grid, int nRow, const CVPolicko* pCell) {
    int x0 = 0;
    int x1 = 0;
    grid.GetCellSpan(pCell, x0, x1);
    return CPoint((x0 + x1) / 2, grid.GetRowTop(nRow) + grid.m_nRowHeight / 2);
}

/// Generate from the ribbon, answered as a user: start, wait, close the summary; then every
/// card placed and no clash by a plain count. With an answer for the generator's data dialog
/// the progress dialog's developer button is pressed during the run (developer mode), and the
/// data dialog that opens after the run gets that answer.
void JourneyGenerate(QMainWindow* pWindow, JourneyUser& user, CPuxDoc* pDoc,
                     const JourneyUser::Answer& dataAnswer = {}) {
    QAbstractButton* pGenerate = JourneyCommandButton(pWindow, kJourneyGenerate);
    ASSERT_NE(pGenerate, nullptr);
    bool bStarted = false;
    bool bProgressSeen = false;
    bool bSummarySeen = false;
    bool bDeveloperPressed = false;
    bool bDataSeen = false;
    user.SetAnswer([&](QWidget* pModal) {
        const QString name = pModal->objectName();
        if (name == QStringLiteral("dialog563")) {
            bStarted = JourneyUser::Click(pModal, IDOK);
            return JourneyUser::Reply::Answered;
        }
        if (name == QStringLiteral("dialog148")) {
            bProgressSeen = true;
            if (dataAnswer && !bDeveloperPressed) bDeveloperPressed = JourneyUser::Click(pModal, kJourneyDeveloperButton);
            return JourneyUser::Reply::Waiting;
        }
        if (name == QStringLiteral("dialog501") && dataAnswer) {
            bDataSeen = true;
            return dataAnswer(pModal);
        }
        if (name == QStringLiteral("dialog394") || name == QStringLiteral("dialog575")) {
            bSummarySeen = JourneyUser::Click(pModal, IDOK);
            return JourneyUser::Reply::Answered;
        }
        return JourneyUser::Reply::Unknown;
    });
    pGenerate->click();
    // A whole generation: a wait that may take minutes under the sanitizers.
    ASSERT_TRUE(JourneyWaitFor(
        [&] { return bSummarySeen && !pDoc->m_bGenerating.load() && !QApplication::activeModalWidget(); }, 300000));
    user.SetAnswer(nullptr);
    EXPECT_TRUE(bStarted);
    EXPECT_TRUE(bProgressSeen);
    EXPECT_EQ(bDeveloperPressed, static_cast<bool>(dataAnswer));
    EXPECT_EQ(bDataSeen, static_cast<bool>(dataAnswer));
    EXPECT_EQ(user.TakeUnknown(), std::vector<std::string>{});

    const SJourneyCount count = JourneyCount(*pDoc->m_pRok);
    EXPECT_EQ(count.nUnplaced, 0) << "of " << pDoc->m_pRok->m_lstKarty.GetCount() << " cards";
    EXPECT_EQ(count.clashes, std::vector<std::string>{});
}

/// The students the user types into the demo school: the first class, two electives each.
constexpr const char* kJourneyStudents[][2] = {{"Nora", "Quill"}, {"Otto", "Brand"}, {"Pia", "Stern"}};

/// The typed students found by their names, in the order typed (null for one not there).
std::vector<const CZiak*> JourneyTypedStudents(const CRok& rok) {
    std::vector<const CZiak*> found;
    for (const auto& names : kJourneyStudents) {
        found.push_back(nullptr);
        for (const CZiak* pZiak : rok.m_lstZiaci)
            if (pZiak->m_strFirstName == names[0] && pZiak->m_strLastName == names[1]) found.back() = pZiak;
    }
    return found;
}

/// Whether the student sits in the lesson, read plainly off the records: a seminar lesson of the
/// student's class by the section of the student's request for its subject, any other lesson by
/// a group of the student's class in it that is the whole class or one the student belongs to.
bool JourneyStudentAttends(const CZiak& ziak, const CHodina& hodina) {
    if (!ziak.m_pTrieda) return false;
    if (hodina.m_lstSeminarTriedy.Contains(ziak.m_pTrieda)) {
        for (CObject* p : ziak.m_lstZiakPredmety) {
            const auto* pRequest = static_cast<const CZiakPredmet*>(p);
            if (pRequest->m_pPredmet == hodina.m_pPredmet && pRequest->GetSeminarGroup() == hodina.m_nSeminarGroup)
                return true;
        }
        return false;
    }
    for (CObject* p : hodina.m_lstSkupiny) {
        const auto* pSkupina = static_cast<const CSkupina*>(p);
        if (pSkupina && pSkupina->m_pTrieda == ziak.m_pTrieda &&
            (pSkupina->m_bEntireClass || ziak.m_lstSkupiny.Contains(pSkupina)))
            return true;
    }
    return false;
}

/// A plain count over the timetable: the students who sit in two lessons at one position.
std::vector<std::string> JourneyStudentClashes(const CRok& rok) {
    std::vector<std::string> clashes;
    for (const CZiak* pZiak : rok.m_lstZiaci) {
        std::vector<const CKarta*> cards;
        for (const CKarta* pKarta : rok.m_lstKarty)
            if (pKarta->IsPlaced() && pKarta->m_pHodina && JourneyStudentAttends(*pZiak, *pKarta->m_pHodina))
                cards.push_back(pKarta);
        for (std::size_t i = 0; i < cards.size(); ++i)
            for (std::size_t j = i + 1; j < cards.size(); ++j)
                if (cards[i]->m_pHodina != cards[j]->m_pHodina && JourneyCardsMeet(*cards[i], *cards[j]))
                    clashes.push_back(pZiak->GetName() + " day " + std::to_string(cards[i]->GetDenIndex()) +
                                      " period " + std::to_string(cards[i]->m_nPeriod));
    }
    return clashes;
}

// The substitution ribbon's commands and the new-absence dialog's teacher field.
constexpr int kJourneySuplTimetables = 2205;
constexpr int kJourneySuplNewAbsence = 2200;
constexpr int kJourneySuplNextDay = 2199;
constexpr int kJourneySuplExport = 2203;
constexpr int kJourneySuplAbsentee = 1306;

/// The answers to the modal windows one after another: each gets the window on top until it
/// says it has done its part; a window none expects is the user's unknown one.
class JourneyAnswers {
public:
    explicit JourneyAnswers(JourneyUser& user) : m_user(user) {
        m_user.SetAnswer([this](QWidget* pModal) {
            if (m_answers.empty()) return JourneyUser::Reply::Unknown;
            if (m_answers.front()(pModal)) {
                m_answers.pop_front();
                return JourneyUser::Reply::Waiting;
            }
            // A message box the answer does not take is not waited for.
            return pModal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")) ? JourneyUser::Reply::Unknown
                                                                                 : JourneyUser::Reply::Waiting;
        });
    }
    ~JourneyAnswers() { m_user.SetAnswer(nullptr); }
    JourneyAnswers(const JourneyAnswers&) = delete;
    JourneyAnswers& operator=(const JourneyAnswers&) = delete;
    void Then(std::function<bool(QWidget*)> answer) { m_answers.push_back(std::move(answer)); }
    bool Done() const { return m_answers.empty(); }

private:
    JourneyUser& m_user;
    std::deque<std::function<bool(QWidget*)>> m_answers;
};

/// The substitution ribbon's command, as a click on its button (its tab brought to the front)
/// or its menu entry.
bool JourneySuplCommand(QMainWindow* pWindow, int nId) {
    if (QAbstractButton* pButton = JourneyCommandButton(pWindow, nId); pButton && pButton->isEnabled()) {
        pButton->click();
        return true;
    }
    for (QAction* pAction : pWindow->findChildren<QAction*>(QStringLiteral("cmd_%1").arg(nId)))
        if (pAction->isEnabled()) {
            pAction->trigger();
            return true;
        }
    return false;
}

CQtViewWidget* JourneyPlannerWidget() {
    for (QWidget* p : QApplication::allWidgets())
        if (auto* pWidget = dynamic_cast<CQtViewWidget*>(p))
            if (dynamic_cast<CZWnd*>(pWidget->GetWindow())) return pWidget;
    return nullptr;
}

void JourneyPlannerMouse(QWidget* pWidget, const CPoint& at, bool bDouble) {
    if (bDouble)
        JourneyDoubleClickAt(pWidget, at);
    else
        JourneyClickAt(pWidget, at);
    QCoreApplication::processEvents();
}

/// A teacher who teaches on the planner's current day, by the day's timetable.
std::string JourneyTeacherOfTheDay(const CSuplDoc& doc) {
    const CRok* pRok = doc.GetRokForDay(-1);
    if (!pRok) return {};
    for (CKarta* pKarta : pRok->m_lstKarty)
        if (pKarta->IsPlaced() && pKarta->m_pHodina && !pKarta->m_pHodina->m_lstUcitelia.IsEmpty() &&
            doc.CardTakesPlace(doc.m_nCurrentDay, *pKarta))
            return static_cast<CUcitel*>(pKarta->m_pHodina->m_lstUcitelia.GetHead())->m_strName;
    return {};
}

/// The first command of the ribbon's views gallery (a view's command adds its place).
constexpr int kJourneyViewsFirst = 35790;
constexpr int kJourneyViewsGallery = 42502;

/// Chooses the year's first view of the kind in the ribbon's views gallery, as a user picks it
/// in the drop-down list; true once the grid shows it.
bool JourneyShowView(QMainWindow* pWindow, const CRok& rok, int nKind) {
    int nPlace = -1;
    for (int i = 0; i < rok.m_lstPohlady.GetCount() && nPlace < 0; ++i)
        if (rok.m_lstPohlady.GetAt(i)->m_nType == nKind) nPlace = i;
    auto* pViews = JourneyRibbonControl<QComboBox>(pWindow, kJourneyViewsGallery);
    const int nItem = pViews && nPlace >= 0 ? pViews->findData(kJourneyViewsFirst + nPlace) : -1;
    if (nItem < 0) return false;
    pViews->setCurrentIndex(nItem);
    emit pViews->activated(nItem);
    if (!JourneyWaitFor(
            [&] {
                const CTriedyView* pGrid = JourneyGrid(pWindow).first;
                return pGrid && pGrid->GetPohlad() && pGrid->GetPohlad()->m_nType == nKind;
            },
            20000))
        return false;
    // The grid keeps its scroll position over a change of view, and a step before may have
    // scrolled a record's row into sight: the scroll bar is taken to the top, as a user does
    // before pointing at the first row.
    CTriedyView* pGrid = JourneyGrid(pWindow).first;
    pGrid->OnScroll(SB_TOP, 0);
    QCoreApplication::processEvents();
    return JourneyWaitFor([&] { return pGrid->GetScrollPos() == 0; });
}

/// Periods with at most two decimals, trailing zeros dropped.
std::string JourneyPeriods(double d) {
    std::string text = std::to_string(std::round(d * 100.0) / 100.0);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

/// The lesson grid's workload line counted plainly over the year (the demo's lessons all run
/// every week): the periods of the lessons times their teachers, over the teachers' contracts,
/// and the periods of the lessons without a teacher.
std::string JourneyWorkload(const CRok& rok) {
    double dTaught = 0.0;
    double dFree = 0.0;
    double dContracts = 0.0;
    for (const CHodina* p : rok.m_lstHodiny) {
        const double d = p->m_nCount * p->GetPeriodsPerCard();
        if (p->m_lstUcitelia.GetCount() > 0)
            dTaught += d * p->m_lstUcitelia.GetCount();
        else
            dFree += d;
    }
    for (const CUcitel* p : rok.m_lstUcitelia)
        if (p->m_dContract > 0) dContracts += p->m_dContract;
    std::string text = "Contract: " + JourneyPeriods(dTaught);
    if (dContracts > 0) text += "/" + JourneyPeriods(dContracts);
    if (dFree > 0) text += ", Without teacher: " + JourneyPeriods(dFree);
    return text;
}

/// The teacher's placed cards that take the slot (a plain walk over the year's cards).
std::vector<const CKarta*> JourneyTeacherCardsAt(const CRok& rok, const CUcitel* pUcitel, int nDay, int nPeriod) {
    std::vector<const CKarta*> cards;
    for (const CKarta* pKarta : rok.m_lstKarty)
        if (pKarta->IsPlaced() && pKarta->m_pHodina && pKarta->m_pHodina->m_lstUcitelia.Contains(pUcitel) &&
            (pKarta->m_nDays & (1 << nDay)) && nPeriod >= pKarta->m_nPeriod &&
            nPeriod < pKarta->m_nPeriod + pKarta->GetLength())
            cards.push_back(pKarta);
    return cards;
}

void JourneyMouseMove(QWidget* pWidget, const CPoint& point) {
    const QPointF local(point.x, point.y);
    QMouseEvent move(QEvent::MouseMove, local, pWidget->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &move);
}

void JourneyRightClick(QWidget* pWidget, const CPoint& point) {
    const QPointF local(point.x, point.y);
    QMouseEvent press(QEvent::MouseButtonPress, local, pWidget->mapToGlobal(local), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(pWidget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, pWidget->mapToGlobal(local), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(pWidget, &release);
}

/// The middle of the first unlocked duty's box the supervision grid shows inside its widget
/// (the box the duty menu answers to), or (-1, -1).
CPoint JourneyUnlockedDutyPoint(CTriedyView& grid, const QWidget* pWidget) {
    CPoint at(-1, -1);
    for (int i = 0; i < grid.m_rows.GetCount() && at.x < 0; ++i)
        static_cast<CVRiadok*>(grid.m_rows.GetAt(i))->ForEachDutyBox(grid, [&](const CDozor& duty, const CRect& box) {
            const CPoint middle((box.left + box.right) / 2, (box.top + box.bottom) / 2);
            if (at.x < 0 && !duty.m_bLocked && box.Width() > 2 && box.Height() > 2 && middle.x < pWidget->width() &&
                middle.y < pWidget->height())
                at = middle;
        });
    return at;
}

/// Every duty of the year in list order as its place, slot and teacher ("-" for none).
std::vector<std::string> JourneyDutyTeachers(const CRok& rok) {
    std::vector<std::string> duties;
    for (const CDozor* p : rok.m_lstDozory)
        duties.push_back((p->m_pUcebna ? p->m_pUcebna->GetShortName() : std::string("?")) + " day " +
                         std::to_string(p->m_nDay) + (p->m_bBreak ? " break " : " period ") +
                         std::to_string(p->m_nIndex) + " week " + std::to_string(p->m_nWeek) + " term " +
                         std::to_string(p->m_nTerm) + ": " + (p->m_pUcitel ? p->m_pUcitel->GetShortName() : "-"));
    return duties;
}

/// A plain count over the year of the duties whose teacher is elsewhere then: a card of the
/// teacher in the duty's period, or running across the duty's break (the periods on both
/// sides of it); or another duty of the teacher at the same time (weeks and terms overlapping).
std::vector<std::string> JourneyDutyClashes(const CRok& rok) {
    std::vector<std::string> clashes;
    const auto overlap = [](int a, int b) { return a < 0 || b < 0 || a == b; };
    for (const CDozor* p : rok.m_lstDozory) {
        if (!p->m_pUcitel) continue;
        const std::string where = p->m_pUcitel->GetShortName() + " day " + std::to_string(p->m_nDay) +
                                  (p->m_bBreak ? " break " : " period ") + std::to_string(p->m_nIndex);
        if (!p->m_bBreak && !JourneyTeacherCardsAt(rok, p->m_pUcitel, p->m_nDay, p->m_nIndex).empty())
            clashes.push_back("lesson in the duty's period: " + where);
        if (p->m_bBreak && p->m_nIndex > 0)
            for (const CKarta* pKarta : JourneyTeacherCardsAt(rok, p->m_pUcitel, p->m_nDay, p->m_nIndex - 1))
                if (pKarta->m_nPeriod + pKarta->GetLength() > p->m_nIndex)
                    clashes.push_back("lesson across the duty's break: " + where);
        for (const CDozor* q : rok.m_lstDozory)
            if (q != p && q->m_pUcitel == p->m_pUcitel && q->m_nDay == p->m_nDay && q->m_nIndex == p->m_nIndex &&
                q->m_bBreak == p->m_bBreak && overlap(q->m_nWeek, p->m_nWeek) && overlap(q->m_nTerm, p->m_nTerm))
                clashes.push_back("two duties at once: " + where);
    }
    return clashes;
}

CStudentsDlg* JourneyStudentsDialog(QWidget* pWindow) {
    auto* pDialogWindow = dynamic_cast<pux_qt::CQtDialogWindow*>(pWindow);
    return pDialogWindow ? dynamic_cast<CStudentsDlg*>(&pDialogWindow->GetDialog()) : nullptr;
}

/// The headings of the columns the student pane shows (a hidden column has no width).
QStringList JourneyStudentHeadings(QWidget* pWindow) {
    QStringList headings;
    CStudentsDlg* pDlg = JourneyStudentsDialog(pWindow);
    if (!pDlg) return headings;
    const CReport& pane = pDlg->GetStudentList();
    for (int c = 0; c < pane.GetColumnCount(); ++c) {
        int nWidth = 0;
        if (pane.GetColumn(c, nullptr, &nWidth) && nWidth > 0)
            headings << QString::fromStdString(pane.GetColumnHeading(c));
    }
    return headings;
}

/// Whether a row of the student pane shows the text in one of its cells.
bool JourneyStudentShown(QWidget* pWindow, const std::string& text) {
    CStudentsDlg* pDlg = JourneyStudentsDialog(pWindow);
    if (!pDlg) return false;
    const CReport& pane = pDlg->GetStudentList();
    for (int i = 0; i < pane.GetItemCount(); ++i)
        for (int c = 0; c < pane.GetColumnCount(); ++c)
            if (pane.GetItemText(i, c) == text) return true;
    return false;
}

class JourneyTest : public CAppGuiTest {
protected:
    JourneyTest() : CAppGuiTest("pux-journey-") {}
    void SetUp() override {
        CAppGuiTest::SetUp();
        std::filesystem::create_directories(m_root / "school");
    }
};

TEST_F(JourneyTest, NewTimetableThenDemoGeneratedMovedUndoneSavedAndReopened) {
    // --- 1. The start: the main window with its start screen.
    auto pApp = std::make_unique<CPuxApp>(
        SAppEnvironment{GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    CPuxApp& app = *pApp;
    QMainWindow* pWindow = nullptr;
    JourneyUser user;
    {
        SCOPED_TRACE("1. start");
        ASSERT_TRUE(app.InitInstance({}));
        pWindow = JourneyMainWindow();
        ASSERT_NE(pWindow, nullptr);
        pWindow->showNormal();
        pWindow->resize(1024, 768);
        pWindow->activateWindow();
        ASSERT_TRUE(JourneyWaitFor([&] { return QApplication::activeWindow() == pWindow; }));
        auto* pScreen = pWindow->findChild<QWidget*>(QStringLiteral("puxStartScreen"));
        ASSERT_NE(pScreen, nullptr);
        EXPECT_TRUE(pScreen->isVisible());
        EXPECT_TRUE(app.GetMainFrame()->IsStartScreenShown());
        EXPECT_EQ(app.GetActiveFrameDocument(), nullptr);
    }

    // --- 2. File New from the ribbon's file menu: the new-timetable wizard, whose subjects
    // page gets the school's subjects; Next over the other lists to the generate page and
    // Finish. Then the school settings (the ribbon's settings command) get a school name, and
    // their "Day names..." a name for the first day.
    {
        SCOPED_TRACE("2. file new");
        // First File New left with Esc on the wizard's first page: no new timetable stays, the
        // start screen shows again.
        {
            JourneyScript leave({{kJourneySettingsSheet, [](QWidget* p) { JourneyPostKey(p, Qt::Key_Escape); }}});
            user.SetAnswer(leave.Answer());
            ASSERT_TRUE(JourneyFileMenu(pWindow, user, kJourneyFileNew,
                                        [&] { return leave.Done() && !QApplication::activeModalWidget(); }))
                << "stopped before " << leave.NextWindow();
            user.SetAnswer(nullptr);
            EXPECT_EQ(user.TakeUnknown(), std::vector<std::string>{});
            EXPECT_EQ(app.GetActiveFrameDocument(), nullptr) << "Esc on the wizard leaves no timetable";
            EXPECT_TRUE(app.GetMainFrame()->IsStartScreenShown());
        }
        const QString school = QStringLiteral("Hill Street School");
        QPoint firstCentre;
        using Step = JourneyScript::SStep;
        // The wizard's first page takes the school's name and, in its periods dialog, the first
        // period's times; the questions page is passed over.
        std::vector<Step> wizard{
            {kJourneySettingsSheet,
             [school](QWidget* p) {
                 JourneyScript::Type(p, kJourneySchoolNameField, school);
                 JourneyScript::Click(p, IDC_ZAKL_PERIODS_DLG);
             }},
            {"dialog719",
             [](QWidget* p) {
                 JourneyScript::Type(p, IDC_PERIODS_START, QStringLiteral("8:00"));
                 JourneyScript::Type(p, IDC_PERIODS_END, QStringLiteral("8:45"));
                 JourneyScript::Click(p, IDOK);
             }},
            {kJourneySettingsSheet,
             [&firstCentre](QWidget* p) {
                 firstCentre = p->frameGeometry().center();
                 JourneyScript::Click(p, ID_WIZNEXT);
             }},
            {"dialog30758", [&firstCentre](QWidget* p) {
                 // The larger questions page stays centred where the first
                 // page was, as far as the screen lets it.
                 const QRect avail = p->screen()->availableGeometry();
                 const QRect frame = p->frameGeometry();
                 const auto expected = [](int nCentre, int nSize, int nLow, int nEnd) {
                     return std::max(nLow, std::min(nCentre - (nSize - 1) / 2, nEnd - nSize));
                 };
                 EXPECT_NEAR(frame.left(), expected(firstCentre.x(), frame.width(), avail.left(), avail.right() + 1),
                             1);
                 EXPECT_NEAR(frame.top(), expected(firstCentre.y(), frame.height(), avail.top(), avail.bottom() + 1),
                             1);
                 JourneyScript::Click(p, ID_WIZNEXT);
             }}};
        for (const SJourneyNamed& n : kJourneySubjects) {
            wizard.push_back({"dialog106", [](QWidget* p) { JourneyScript::Click(p, IDC_RECORDLIST_ADD); }});
            wizard.push_back({"dialog130", [n](QWidget* p) {
                                  JourneyScript::Type(p, IDC_PREDMET_NAME, QString::fromUtf8(n.pszName));
                                  JourneyScript::Type(p, IDC_PREDMET_SHORT, QString::fromUtf8(n.pszShort));
                                  JourneyScript::Click(p, IDOK);
                              }});
        }
        for (const char* pszPage : {"dialog106", "dialog131", "dialog138", "dialog133"})
            wizard.push_back({pszPage, [](QWidget* p) { JourneyScript::Click(p, ID_WIZNEXT); }});
        wizard.push_back({"dialog147", [](QWidget* p) { JourneyScript::Click(p, ID_WIZFINISH); }});
        JourneyScript script(std::move(wizard));
        user.SetAnswer(script.Answer());
        ASSERT_TRUE(JourneyFileMenu(pWindow, user, kJourneyFileNew, [&] {
            return script.Done() && app.GetActiveFrameDocument() && !QApplication::activeModalWidget();
        })) << "stopped before " << script.NextWindow();
        user.SetAnswer(nullptr);
        EXPECT_EQ(user.TakeUnknown(), std::vector<std::string>{});
        ASSERT_NE(app.GetActiveFrameDocument(), nullptr);
        EXPECT_EQ(app.GetActiveFrameDocument()->m_pRok->m_lstPredmety.GetCount(), 4) << "typed in the wizard";
        EXPECT_EQ(app.GetActiveFrameDocument()->m_pRok->m_CustomFields.GetValue("#1166"), school.toStdString())
            << "the wizard's first page";
        {
            const CRok& rok = *app.GetActiveFrameDocument()->m_pRok;
            const CPeriod* pFirst = rok.FindPeriod(rok.GetFirstPeriod(), false);
            ASSERT_NE(pFirst, nullptr);
            EXPECT_EQ(pFirst->m_time, (CBellTime{8, 0, 8, 45})) << "the periods dialog of the wizard's first page";
        }

        JourneyRecords(pWindow, user, kJourneySettingsCommand,
                       {{kJourneySettingsSheet,
                         [school](QWidget* p) {
                             JourneyScript::Type(p, kJourneySchoolNameField, school);
                             JourneyScript::Click(p, IDC_ZAKL_DAY_NAMES);
                         }},
                        {"dialog584",
                         [](QWidget* p) {
                             JourneyScript::Type(p, IDC_DAY_NAMES_NAME0, QStringLiteral("Moonday"));
                             JourneyScript::Type(p, IDC_DAY_NAMES_SHORT0, QStringLiteral("Mn"));
                             JourneyScript::Click(p, IDOK);
                         }},
                        {kJourneySettingsSheet, [](QWidget* p) { JourneyScript::Click(p, IDOK); }}});
        const bool bDayNamed = true;
        CPuxDoc* pNew = app.GetActiveFrameDocument();
        ASSERT_NE(pNew, nullptr);
        EXPECT_EQ(pNew->m_pRok->m_CustomFields.GetValue("#1166"), school.toStdString());
        EXPECT_TRUE(bDayNamed);
        ASSERT_NE(pNew->m_pRok->FindDenByIndex(0), nullptr);
        EXPECT_EQ(pNew->m_pRok->FindDenByIndex(0)->GetName(), "Moonday") << "the grid and prints name the day so";
        EXPECT_FALSE(app.GetMainFrame()->IsStartScreenShown());
        ASSERT_FALSE(pNew->GetTitle().empty());
        const std::string title = pWindow->windowTitle().toStdString();
        EXPECT_NE(title.find(pNew->GetTitle()), std::string::npos) << title;
    }

    // --- 3. The school typed through the ribbon's record lists and their dialogs: three
    // teachers, four subjects, two rooms and two classes, one of them divided. (Students come
    // here once their dialogs exist.)
    {
        SCOPED_TRACE("3. type a school");
        using Step = JourneyScript::SStep;
        std::vector<Step> teachers;
        for (const SJourneyTeacher& t : kJourneyTeachers) {
            teachers.push_back({"dialog133", [](QWidget* p) { JourneyScript::Click(p, IDC_RECORDLIST_ADD); }});
            teachers.push_back({"dialog134", [t](QWidget* p) {
                                    if (gui_test::Ctl<QLineEdit>(p, IDC_UCITEL_NAME)->isVisible()) {
                                        JourneyScript::Type(p, IDC_UCITEL_NAME,
                                                            QString::fromUtf8(t.pszFirst) + " " + t.pszLast);
                                    } else {
                                        JourneyScript::Type(p, IDC_UCITEL_FIRST, QString::fromUtf8(t.pszFirst));
                                        JourneyScript::Type(p, IDC_UCITEL_LAST, QString::fromUtf8(t.pszLast));
                                    }
                                    JourneyScript::Type(p, IDC_UCITEL_CONTRACT, QString::fromUtf8(t.pszContract));
                                    JourneyScript::Click(p, IDOK);
                                }});
            // A new teacher's workload opens next; the lessons come later.
            teachers.push_back({"dialog135", [](QWidget* p) { JourneyScript::Click(p, IDOK); }});
        }
        // Their e-mail addresses pasted from a spreadsheet: the list's Import, the column names
        // from the first line, and Yes to the question.
        QGuiApplication::clipboard()->setText(
            QStringLiteral("Short\tE-mail\r\nAL\tada@school.example\r\nGH\tgrace@school.example\r\n"));
        teachers.push_back({"dialog133", [](QWidget* p) { JourneyScript::Click(p, IDC_WIZARD_IMPORT); }});
        teachers.push_back({"dialog407", [](QWidget* p) {
                                JourneyScript::Toggle(p, IDC_IMPORT_CLIPBOARD_HEADER);
                                JourneyScript::Click(p, IDC_IMPORT_CLIPBOARD_RUN);
                            }});
        teachers.push_back({"dialog452", [](QWidget* p) { JourneyScript::Click(p, IDOK); }});
        teachers.push_back({"dialog133", [](QWidget* p) { JourneyScript::Click(p, IDCANCEL); }});
        JourneyRecords(pWindow, user, kJourneyTeachersCommand, teachers);
        ASSERT_EQ(app.GetActiveFrameDocument()->m_pRok->m_lstUcitelia.GetCount(), 3);
        EXPECT_EQ(app.GetActiveFrameDocument()->m_pRok->m_lstUcitelia.GetAt(0)->m_strEmail, "ada@school.example");
        EXPECT_EQ(app.GetActiveFrameDocument()->m_pRok->m_lstUcitelia.GetAt(2)->m_strEmail, "grace@school.example");

        const auto named = [](const char* pszList, const char* pszDialog, int nName, int nShort, const auto& table) {
            std::vector<Step> steps;
            for (const SJourneyNamed& n : table) {
                steps.push_back({pszList, [](QWidget* p) { JourneyScript::Click(p, IDC_RECORDLIST_ADD); }});
                steps.push_back({pszDialog, [n, nName, nShort](QWidget* p) {
                                     JourneyScript::Type(p, nName, QString::fromUtf8(n.pszName));
                                     JourneyScript::Type(p, nShort, QString::fromUtf8(n.pszShort));
                                     JourneyScript::Click(p, IDOK);
                                 }});
            }
            steps.push_back({pszList, [](QWidget* p) { JourneyScript::Click(p, IDCANCEL); }});
            return steps;
        };
        // (The subjects were typed in the new-timetable wizard.)
        JourneyRecords(pWindow, user, kJourneyRoomsCommand,
                       named("dialog138", "dialog139", IDC_UCEBNA_NAME, IDC_UCEBNA_SHORT, kJourneyRooms));

        // The classes, then the first one divided into boys and girls with their numbers.
        std::vector<Step> classes = named("dialog131", "dialog132", IDC_TRIEDA_NAME, IDC_TRIEDA_SHORT, kJourneyClasses);
        classes.pop_back();
        const std::vector<Step> divide = {
            {"dialog131",
             [](QWidget* p) {
                 JourneyScript::SelectRow(p, IDC_RECORDLIST_LIST, QString::fromUtf8(kJourneyClasses[0].pszName));
                 JourneyScript::Click(p, IDC_RECORDLIST_DIVISIONS);
             }},
            {"dialog158", [](QWidget* p) { JourneyScript::Click(p, IDC_DD_NEW); }},
            {"dialog155",
             [](QWidget* p) {
                 JourneyScript::Type(p, kDelenieNameIds[0], QStringLiteral("Boys"));
                 JourneyScript::Type(p, kDelenieNameIds[1], QStringLiteral("Girls"));
                 JourneyScript::Toggle(p, IDC_DELENIE_COUNTS);
                 JourneyScript::Type(p, kDelenieCountIds[0], QStringLiteral("12"));
                 JourneyScript::Type(p, kDelenieCountIds[1], QStringLiteral("13"));
                 JourneyScript::Click(p, IDOK);
             }},
            {"dialog158", [](QWidget* p) { JourneyScript::Click(p, IDOK); }},
            {"dialog131", [](QWidget* p) { JourneyScript::Click(p, IDCANCEL); }},
        };
        classes.insert(classes.end(), divide.begin(), divide.end());
        JourneyRecords(pWindow, user, kJourneyClassesCommand, classes);

        CPuxDoc* pNew = app.GetActiveFrameDocument();
        ASSERT_NE(pNew, nullptr);
        JourneyExpectTypedSchool(*pNew->m_pRok);
        EXPECT_TRUE(pNew->IsModified());
    }

    // --- 3a. The lessons typed through the lesson dialog: the ribbon's Lessons opens the year's
    // workload list, whose New button opens the lesson dialog for each lesson in turn.
    {
        SCOPED_TRACE("3a. type the lessons");
        using Step = JourneyScript::SStep;
        std::vector<Step> steps;
        bool bFirst = true;
        for (const SJourneyLesson& l : kJourneyLessons) {
            steps.push_back({"dialog135", [](QWidget* p) { JourneyScript::Click(p, IDC_UVAZOK_NEW); }});
            steps.push_back(
                {"dialog136", [l, bFirst](QWidget* p) {
                     if (bFirst) JourneySnapshot(p, "journey-lesson-new.png");
                     JourneyChoose(p, IDC_HODINA_TEACHER,
                                   QStringLiteral("(%1)").arg(
                                       QString::fromStdString(JourneyTeacherShort(kJourneyTeachers[l.nTeacher]))));
                     JourneyChoose(p, IDC_HODINA_SUBJECT, QString::fromUtf8(kJourneySubjects[l.nSubject].pszName));
                     JourneyChoose(p, IDC_HODINA_CLASS, QString::fromUtf8(kJourneyClasses[l.nClass].pszName));
                     auto* pCount = gui_test::Ctl<QComboBox>(p, IDC_HODINA_COUNT);
                     ASSERT_TRUE(pCount && pCount->lineEdit());
                     JourneyType(pCount->lineEdit(), QString::number(l.nCount));
                     auto* pLength = gui_test::Ctl<QComboBox>(p, IDC_HODINA_LENGTH);
                     ASSERT_NE(pLength, nullptr);
                     pLength->setCurrentIndex(l.nPeriods - 1);
                     emit pLength->activated(l.nPeriods - 1);
                     if (bFirst) JourneySnapshot(p, "journey-lesson-filled.png");
                     JourneyScript::Click(p, IDOK);
                 }});
            bFirst = false;
        }
        steps.push_back({"dialog135", [](QWidget* p) {
                             JourneySnapshot(p, "journey-lessons-list.png");
                             JourneyScript::Click(p, IDOK);
                         }});
        JourneyRecords(pWindow, user, kJourneyLessonsCommand, steps);
        CPuxDoc* pNew = app.GetActiveFrameDocument();
        ASSERT_NE(pNew, nullptr);
        JourneyExpectTypedLessons(*pNew->m_pRok);
    }

    // --- 3a'. Two relationships typed through the dialogs: the ribbon's Relations opens the list,
    // whose New opens the relationship dialog; a kind, the subjects picked by their names in the
    // picker ("Added 2 objects" is told), OK; OK of the list.
    {
        SCOPED_TRACE("3a'. type the relationships");
        using Step = JourneyScript::SStep;
        std::vector<Step> steps;
        bool bFirst = true;
        for (const SJourneyRelationship& r : kJourneyRelationships) {
            steps.push_back(
                {"dialog" + std::to_string(IDD_VZTAHY), [](QWidget* p) { JourneyScript::Click(p, IDC_VZTAHY_NEW); }});
            steps.push_back({"dialog" + std::to_string(IDD_NOVY_VZTAH), [r](QWidget* p) {
                                 JourneyScript::Click(p, r.nKindButton);
                                 JourneyScript::Click(p, IDC_VZTAH_PICK_SUBJECTS);
                             }});
            steps.push_back({"dialog" + std::to_string(IDD_VYBER), [r, bFirst](QWidget* p) {
                                 auto* pNames = gui_test::Ctl<QPlainTextEdit>(p, IDC_VYBER_NAMES);
                                 ASSERT_NE(pNames, nullptr);
                                 pNames->setPlainText(QString::fromUtf8(kJourneySubjects[r.nFirst].pszName) + "\n" +
                                                      QString::fromUtf8(kJourneySubjects[r.nSecond].pszName));
                                 if (bFirst) JourneySnapshot(p, "journey-relationship-subjects.png");
                                 JourneyScript::Click(p, IDC_VYBER_ADD_NAMES);
                             }});
            steps.push_back({"box", [](QWidget* p) {
                                 for (QAbstractButton* b : p->findChildren<QAbstractButton*>())
                                     if (b->isVisible()) {
                                         QTimer::singleShot(0, b, [b] { b->click(); });
                                         break;
                                     }
                             }});
            steps.push_back({"dialog" + std::to_string(IDD_VYBER), [](QWidget* p) { JourneyScript::Click(p, IDOK); }});
            steps.push_back({"dialog" + std::to_string(IDD_NOVY_VZTAH), [bFirst](QWidget* p) {
                                 if (bFirst) JourneySnapshot(p, "journey-relationship.png");
                                 JourneyScript::Click(p, IDOK);
                             }});
            bFirst = false;
        }
        steps.push_back({"dialog" + std::to_string(IDD_VZTAHY), [](QWidget* p) {
                             JourneySnapshot(p, "journey-relationships-list.png");
                             JourneyScript::Click(p, IDOK);
                         }});
        JourneyRecords(pWindow, user, kYearCommandRelationships, steps);
        CPuxDoc* pNew = app.GetActiveFrameDocument();
        ASSERT_NE(pNew, nullptr);
        JourneyExpectTypedRelationships(*pNew->m_pRok);
    }

    // --- 3b. File > Save As under a name of the user's choice, close, and open it again: every
    // record is back with its fields.
    {
        SCOPED_TRACE("3b. save the typed school and open it again");
        const std::filesystem::path typed = m_root / "school" / "hill.pux";
        user.SetAnswer(JourneyFileDialogAnswer(typed));
        ASSERT_TRUE(JourneyFileMenu(pWindow, user, kJourneyFileSaveAs, [&] {
            CPuxDoc* pNew = app.GetActiveFrameDocument();
            return pNew && !pNew->IsModified() && !QApplication::activeModalWidget();
        }));
        user.SetAnswer(nullptr);
        EXPECT_TRUE(std::filesystem::exists(typed));
        // The file menu tells closing the timetable ("Close") from ending the program ("Exit").
        {
            const auto menuText = [pWindow](int nId) {
                for (QAction* pAction : pWindow->findChildren<QAction*>(QStringLiteral("cmd_%1").arg(nId)))
                    if (!pAction->text().isEmpty())  // the text before its key ("Exit\tCtrl+Q")
                        return QString(pAction->text())
                            .remove(QLatin1Char('&'))
                            .section(QLatin1Char('\t'), 0, 0)
                            .toStdString();
                return std::string();
            };
            EXPECT_EQ(menuText(kJourneyFileClose), "Close");
            EXPECT_EQ(menuText(57665), "Exit");
        }
        ASSERT_TRUE(JourneyFileMenu(pWindow, user, kJourneyFileClose, [&] {
            return !app.GetActiveFrameDocument() && !QApplication::activeModalWidget();
        }));
        EXPECT_TRUE(app.GetOpenDocuments().empty());
        ASSERT_TRUE(JourneyOpenFile(pWindow, user, app, typed)) << app.GetLastOpenError();
        CPuxDoc* pTyped = app.GetActiveFrameDocument();
        ASSERT_NE(pTyped, nullptr);
        JourneyExpectTypedSchool(*pTyped->m_pRok);
        JourneyExpectTypedLessons(*pTyped->m_pRok);
        JourneyExpectTypedRelationships(*pTyped->m_pRok);
        EXPECT_EQ(JourneyCount(*pTyped->m_pRok).nUnplaced, pTyped->m_pRok->m_lstKarty.GetCount());
        {
            // The first day keeps the name the settings sheet gave it, over the grid's first day.
            auto [pGrid, pGridWidget] = JourneyGrid(pWindow);
            ASSERT_NE(pGrid, nullptr);
            ASSERT_GT(pGrid->m_design.GetCount(), 0);
            EXPECT_EQ(pGrid->m_design.GetCell(0)->GetCaption(), "Moonday");
        }

        // The reopened school generated from the ribbon: every typed card finds a place, and
        // the places keep the typed relationships.
        JourneyGenerate(pWindow, user, pTyped);
        EXPECT_EQ(JourneyRelationshipBreaks(*pTyped->m_pRok), std::vector<std::string>{});
        EXPECT_TRUE(pTyped->IsModified());
        // A double click on a card of the grid opens its lesson: Cancel changes nothing and the
        // card stays where it stood; a second card per week and OK keep the card's place.
        {
            auto [pGrid, pGridWidget] = JourneyGrid(pWindow);
            ASSERT_NE(pGrid, nullptr);
            CHodina* pArt = pTyped->m_pRok->m_lstHodiny.GetAt(3);
            auto* pKarta = static_cast<CKarta*>(pArt->m_lstKarty.GetAt(0));
            ASSERT_TRUE(pKarta->IsPlaced());
            const SJourneyPlace before = JourneyPlaceOf(*pKarta);
            int nRow = -1;
            for (int i = 0; i < pGrid->m_rows.GetCount(); ++i)
                if (static_cast<CVRiadok*>(pGrid->m_rows.GetAt(i))->m_pTrieda ==
                    static_cast<CSkupina*>(pArt->m_lstSkupiny.GetAt(0))->m_pTrieda)
                    nRow = i;
            ASSERT_GE(nRow, 0);
            const CPoint point =
                JourneyCellPoint(*pGrid, nRow, JourneyCell(*pGrid, pKarta->GetDenIndex(), pKarta->m_nPeriod));
            for (const bool bOk : {false, true}) {
                bool bSeen = false;
                user.SetAnswer([&](QWidget* pModal) {
                    if (pModal->objectName() != QStringLiteral("dialog136")) return JourneyUser::Reply::Unknown;
                    auto* pSubject = gui_test::Ctl<QComboBox>(pModal, IDC_HODINA_SUBJECT);
                    bSeen =
                        pSubject && pSubject->currentText().startsWith(QString::fromUtf8(kJourneySubjects[3].pszName));
                    if (bOk) {
                        JourneySnapshot(pModal, "journey-lesson-edit.png");
                        auto* pCount = gui_test::Ctl<QComboBox>(pModal, IDC_HODINA_COUNT);
                        if (pCount && pCount->lineEdit()) JourneyType(pCount->lineEdit(), QStringLiteral("2"));
                    }
                    if (bOk) {
                        // As a mouse press would, the focus goes to OK before the click.
                        if (auto* pOk = gui_test::Ctl<QAbstractButton>(pModal, IDOK)) pOk->setFocus();
                        JourneyUser::Click(pModal, IDOK);
                    } else {
                        // Cancel is a flat button drawn by the dialog: the user presses Esc.
                        pModal->setProperty("journeyAnswered", true);
                        JourneyPostKey(pModal, Qt::Key_Escape);
                    }
                    return JourneyUser::Reply::Answered;
                });
                JourneyDoubleClickAt(pGridWidget, point);
                ASSERT_TRUE(JourneyWaitFor([&] { return bSeen && !QApplication::activeModalWidget(); }, 20000))
                    << "placed " << pKarta->IsPlaced() << " held " << !pTyped->m_PickedHodina.IsEmpty() << " row "
                    << nRow << " at " << point.x << "," << point.y;
                user.SetAnswer(nullptr);
                EXPECT_EQ(user.TakeUnknown(), std::vector<std::string>{});
                pKarta = static_cast<CKarta*>(pArt->m_lstKarty.GetAt(0));
                EXPECT_EQ(JourneyPlaceOf(*pKarta), before) << (bOk ? "after OK" : "after Cancel");
                EXPECT_EQ(pArt->m_nCount, bOk ? 2 : 1);
                EXPECT_EQ(pArt->m_lstKarty.GetCount(), bOk ? 2 : 1);
            }
            EXPECT_EQ(JourneyCount(*pTyped->m_pRok).nUnplaced, 1);
            EXPECT_EQ(JourneyCount(*pTyped->m_pRok).clashes, std::vector<std::string>{});
        }

        // The advisor from the Generation tab. The typed teacher of the most periods (counted
        // here from the lessons) then has every cell of his week stepped twice with Space in
        // the teachers list's time-off grid (not available), and the advisor, asked again,
        // names him and his periods; before, it named no teacher.
        {
            CRok& rok = *pTyped->m_pRok;
            CUcitel* pBusiest = nullptr;
            int nMost = 0;
            for (CUcitel* pTeacher : rok.m_lstUcitelia) {
                int n = 0;
                for (CHodina* pHodina : rok.m_lstHodiny)
                    if (pHodina->m_lstUcitelia.Contains(pTeacher)) n += pHodina->m_nCount * (pHodina->m_nLength + 1);
                if (n > nMost) {
                    nMost = n;
                    pBusiest = pTeacher;
                }
            }
            ASSERT_NE(pBusiest, nullptr);
            const QString busiest = QString::fromStdString(pBusiest->GetName());
            const auto advise = [&](const char* pszPicture) {
                QStringList rows;
                QString summary;
                bool bSeen = false;
                user.SetAnswer([&](QWidget* pModal) {
                    if (pModal->objectName() != QStringLiteral("dialog%1").arg(IDD_ADVISOR))
                        return JourneyUser::Reply::Unknown;
                    auto* pList = gui_test::Ctl<QListWidget>(pModal, IDC_ADVISOR_LIST);
                    auto* pSummary = gui_test::Ctl<QLineEdit>(pModal, IDC_ADVISOR_SUMMARY);
                    if (!pList || !pSummary) return JourneyUser::Reply::Waiting;
                    for (int i = 0; i < pList->count(); ++i) rows << pList->item(i)->text();
                    summary = pSummary->text();
                    bSeen = true;
                    JourneySnapshot(pModal, pszPicture);
                    JourneyUser::Click(pModal, IDCANCEL);
                    return JourneyUser::Reply::Answered;
                });
                QAbstractButton* pAdvisor = JourneyCommandButton(pWindow, kJourneyAdvisor);
                EXPECT_NE(pAdvisor, nullptr);
                if (pAdvisor) pAdvisor->click();
                EXPECT_TRUE(JourneyWaitFor([&] { return bSeen && !QApplication::activeModalWidget(); }, 30000));
                user.SetAnswer(nullptr);
                EXPECT_EQ(user.TakeUnknown(), std::vector<std::string>{});
                EXPECT_FALSE(summary.isEmpty());
                EXPECT_FALSE(summary.contains('#')) << summary.toStdString();
                return rows;
            };
            const auto naming = [&busiest](const QStringList& rows) {
                return rows.filter(busiest).join(" | ").toStdString();
            };
            EXPECT_EQ(naming(advise("journey-advisor.png")), "") << "no teacher lacks free periods yet";

            bool bGridSet = false;
            JourneyRecords(pWindow, user, kJourneyTeachersCommand,
                           {{"dialog133",
                             [&](QWidget* p) {
                                 JourneyScript::SelectRow(p, IDC_RECORDLIST_LIST, busiest);
                                 JourneyScript::Click(p, IDC_RECORDLIST_TIMEOFF);
                             }},
                            {"dialog" + std::to_string(IDD_VOLNO),
                             [&](QWidget* p) {
                                 const auto press = [](int nKey, const QString& text = {}) {
                                     QWidget* pFocus = QApplication::focusWidget();
                                     if (!pFocus) return;
                                     QKeyEvent down(QEvent::KeyPress, nKey, Qt::NoModifier, text);
                                     QApplication::sendEvent(pFocus, &down);
                                     QKeyEvent up(QEvent::KeyRelease, nKey, Qt::NoModifier, text);
                                     QApplication::sendEvent(pFocus, &up);
                                 };
                                 for (int i = 0; i < 30 && QApplication::focusWidget() &&
                                                 QApplication::focusWidget()->property("puxControlId").toInt() !=
                                                     IDC_VOLNO_GRID;
                                      ++i)
                                     press(Qt::Key_Tab);
                                 bGridSet = QApplication::focusWidget() &&
                                            QApplication::focusWidget()->property("puxControlId").toInt() == IDC_VOLNO_GRID;
                                 const int nPeriods = rok.GetPeriodCount() - rok.GetFirstPeriod();
                                 for (int d = 0; bGridSet && d < rok.GetDenCount(); ++d) {
                                     press(Qt::Key_Home);
                                     for (int h = 0; h < nPeriods; ++h) {
                                         press(Qt::Key_Space, QStringLiteral(" "));
                                         press(Qt::Key_Space, QStringLiteral(" "));
                                         if (h + 1 < nPeriods) press(Qt::Key_Right);
                                     }
                                     press(Qt::Key_Down);
                                 }
                                 JourneyScript::Click(p, IDOK);
                             }},
                            {"dialog133", [](QWidget* p) { JourneyScript::Click(p, IDCANCEL); }}});
            EXPECT_TRUE(bGridSet) << "Tab reaches the time-off grid";
            ASSERT_NE(pBusiest->m_pVolno, nullptr);
            const CVolnoTT* pWeek = pBusiest->m_pVolno->GetBlock(0, 0);
            ASSERT_NE(pWeek, nullptr);
            std::vector<std::string> open;
            for (int d = 0; d < rok.GetDenCount(); ++d)
                for (int h = rok.GetFirstPeriod(); h < rok.GetPeriodCount(); ++h)
                    if (pWeek->Cell(d, h) != kVolnoUnavailable)
                        open.push_back(std::to_string(d) + ":" + std::to_string(h));
            EXPECT_EQ(open, std::vector<std::string>{}) << "the keys crossed out the whole week";
            const std::string named = naming(advise("journey-advisor-busy.png"));
            EXPECT_NE(named, "") << "the advisor names " << busiest.toStdString();
            EXPECT_NE(named.find(std::to_string(nMost)), std::string::npos) << named;
        }

        // The generated timetable is not kept: Close asks to save it and is told No.
        user.SetAnswer([](QWidget* pModal) {
            if (!pModal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) return JourneyUser::Reply::Unknown;
            return JourneyUser::ClickBoxButton(pModal, IDNO) ? JourneyUser::Reply::Answered
                                                             : JourneyUser::Reply::Waiting;
        });
        ASSERT_TRUE(JourneyFileMenu(pWindow, user, kJourneyFileClose, [&] {
            return !app.GetActiveFrameDocument() && !QApplication::activeModalWidget();
        }));
        user.SetAnswer(nullptr);
        EXPECT_EQ(user.TakeUnknown(), std::vector<std::string>{});
        EXPECT_TRUE(app.GetMainFrame()->IsStartScreenShown());
    }

    // --- 4. File > Open of a copy of the demo school.
    const std::filesystem::path school = m_root / "school" / "demo.pux";
    CPuxDoc* pDoc = nullptr;
    {
        SCOPED_TRACE("4. open the demo school");
        std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", school);
        ASSERT_TRUE(JourneyOpenFile(pWindow, user, app, school)) << app.GetLastOpenError();
        EXPECT_EQ(user.TakeUnknown(), std::vector<std::string>{});
        pDoc = app.GetActiveFrameDocument();
        ASSERT_NE(pDoc, nullptr);
        const std::string title = pWindow->windowTitle().toStdString();
        EXPECT_NE(title.find("demo.pux"), std::string::npos) << title;
    }

    // --- 4a. Three students of the first class typed through the ribbon's Students: the
    // students dialog's Add ("Add one student"), the student dialog with the name and the
    // class, and two course requests added in it, for electives the school runs in sections.
    std::vector<std::string> electives;
    {
        SCOPED_TRACE("4a. type students with course requests");
        const CRok& rok = *pDoc->m_pRok;
        ASSERT_FALSE(rok.m_lstTriedy.IsEmpty());
        const CTrieda* pClass = rok.m_lstTriedy.GetAt(0);
        // The electives with sections for the class, as the school's list of courses shows them.
        for (const CHodina* pHodina : rok.m_lstHodiny)
            if (pHodina->m_pPredmet && pHodina->m_lstSeminarTriedy.Contains(pClass) &&
                std::find(electives.begin(), electives.end(), pHodina->m_pPredmet->GetName()) == electives.end())
                electives.push_back(pHodina->m_pPredmet->GetName());
        ASSERT_GE(electives.size(), 2u) << "the demo's first class has electives in sections";
        // A subject the school teaches in classes only (no sections): its group text has no times.
        QString plain;
        for (const CPredmet* pPredmet : rok.m_lstPredmety) {
            bool bSections = false;
            for (const CHodina* pHodina : rok.m_lstHodiny)
                bSections = bSections || (pHodina->m_pPredmet == pPredmet && pHodina->IsSeminar());
            if (!bSections && !pPredmet->m_lstHodiny.IsEmpty() && plain.isEmpty())
                plain = QString::fromStdString(pPredmet->GetName());
        }
        ASSERT_FALSE(plain.isEmpty());
        const int nBefore = rok.m_lstZiaci.GetCount();
        using Step = JourneyScript::SStep;
        const std::string list = "dialog" + std::to_string(IDD_STUDENTS);
        const std::string student = "dialog" + std::to_string(IDD_ZIAK);
        const std::string request = "dialog" + std::to_string(IDD_ZIAK_PREDMET);
        const QString className = QString::fromStdString(pClass->GetName());
        std::vector<Step> steps;
        for (std::size_t i = 0; i < std::size(kJourneyStudents); ++i) {
            const bool bFirst = i == 0;
            steps.push_back({list, [bFirst](QWidget* p) {
                                 if (bFirst) {
                                     JourneySnapshot(p, "journey-students.png");
                                     JourneyStudentPanesShowWholeNames(p);
                                 }
                                 JourneyScript::Click(p, IDC_STUDENTS_ADD);
                             }});
            steps.push_back({"box", [](QWidget* p) {
                                 for (QAbstractButton* b : p->findChildren<QAbstractButton*>())
                                     if (b->isVisible() && QString(b->text())
                                                               .remove(QLatin1Char('&'))
                                                               .startsWith(QStringLiteral("Add one student"))) {
                                         QTimer::singleShot(0, b, [b] { b->click(); });
                                         return;
                                     }
                                 ADD_FAILURE() << "no \"Add one student\"";
                             }});
            const char* const* names = kJourneyStudents[i];
            steps.push_back({student, [names, className](QWidget* p) {
                                 JourneyScript::Type(p, IDC_ZIAK_FIRST, QString::fromUtf8(names[0]));
                                 JourneyScript::Type(p, IDC_ZIAK_LAST, QString::fromUtf8(names[1]));
                                 JourneyChoose(p, IDC_ZIAK_CLASS, className);
                                 JourneyScript::Click(p, IDC_ZIAK_ADD);
                             }});
            for (std::size_t k = 0; k < 2; ++k) {
                const QString subject = QString::fromStdString(electives[(i + k) % electives.size()]);
                steps.push_back({request, [subject, plain, bFirst, k](QWidget* p) {
                                     const auto groupText = [p] {
                                         return gui_test::Ctl<QLabel>(p, IDC_ZP_GROUP_TEXT)->text();
                                     };
                                     if (bFirst && k == 0) {
                                         // A subject without sections: the "no seminar group" entry
                                         // names no times (the class lessons are no group of it).
                                         JourneyChoose(p, IDC_ZP_SUBJECT, plain);
                                         EXPECT_EQ(groupText().toStdString(), "Groups: ") << plain.toStdString();
                                     }
                                     JourneyChoose(p, IDC_ZP_SUBJECT, subject);
                                     if (bFirst && k == 0) {
                                         // A section: its times.
                                         JourneyChoose(p, IDC_ZP_GROUP, QStringLiteral("Group: 1"));
                                         EXPECT_TRUE(groupText().startsWith(QStringLiteral("Groups: ")) &&
                                                     groupText().size() > QStringLiteral("Groups: ").size())
                                             << groupText().toStdString();
                                         JourneyChoose(p, IDC_ZP_GROUP, QStringLiteral("(no seminar group)"));
                                     }
                                     if (bFirst && k == 0) {
                                         // With an importance that takes an alternative, the
                                         // alternative's and the group's labels both show and
                                         // the picture's colon check sees them; then back.
                                         const QString normal =
                                             gui_test::Ctl<QComboBox>(p, IDC_ZP_IMPORTANCE)->currentText();
                                         JourneyChoose(p, IDC_ZP_IMPORTANCE,
                                                       QString::fromStdString(TranslateText("#3310")));
                                         for (int nId : {IDC_ZP_ALTERNATIVE_LABEL, IDC_ZP_GROUP_LABEL})
                                             EXPECT_TRUE(gui_test::Ctl<QLabel>(p, nId)->isVisibleTo(p)) << nId;
                                         JourneySnapshot(p, "journey-student-request.png");
                                         JourneyChoose(p, IDC_ZP_IMPORTANCE, normal);
                                     }
                                     JourneyScript::Click(p, IDOK);
                                 }});
                steps.push_back({student, [bFirst, k](QWidget* p) {
                                     if (k == 0) {
                                         JourneyScript::Click(p, IDC_ZIAK_ADD);
                                         return;
                                     }
                                     if (bFirst) {
                                         JourneySnapshot(p, "journey-student.png");
                                         // The request list's columns reach its right edge.
                                         auto* pDialogWindow = dynamic_cast<pux_qt::CQtDialogWindow*>(p);
                                         auto* pDlg = pDialogWindow ? dynamic_cast<CZiakDlg*>(&pDialogWindow->GetDialog())
                                                                    : nullptr;
                                         ASSERT_NE(pDlg, nullptr);
                                         CReport& requests = pDlg->GetRequestList();
                                         int nColumns = 0;
                                         for (int c = 0, w = 0; c < requests.GetColumnCount(); ++c)
                                             if (requests.GetColumn(c, nullptr, &w)) nColumns += w;
                                         EXPECT_EQ(nColumns, gui_test::Ctl<QWidget>(p, IDC_ZIAK_REQUESTS)->width());
                                     }
                                     JourneyScript::Click(p, IDOK);
                                 }});
            }
        }
        steps.push_back({list, [](QWidget* p) {
                             JourneySnapshot(p, "journey-students-added.png");
                             JourneyScript::Click(p, IDOK);
                         }});
        JourneyRecords(pWindow, user, kYearCommandStudents, steps);
        ASSERT_EQ(rok.m_lstZiaci.GetCount(), nBefore + static_cast<int>(std::size(kJourneyStudents)));
        const std::vector<const CZiak*> typed = JourneyTypedStudents(rok);
        for (std::size_t i = 0; i < typed.size(); ++i) {
            const CZiak* pZiak = typed[i];
            ASSERT_NE(pZiak, nullptr) << kJourneyStudents[i][0];
            EXPECT_EQ(pZiak->m_pTrieda, pClass);
            std::vector<std::string> requested;
            for (CObject* p : pZiak->m_lstZiakPredmety)
                requested.push_back(static_cast<CZiakPredmet*>(p)->m_pPredmet->GetName());
            EXPECT_EQ(requested, (std::vector<std::string>{electives[i % electives.size()],
                                                           electives[(i + 1) % electives.size()]}));
        }
    }

    // --- 4b. The students dialog again: its view list shows another seminar view (other
    // columns) and the first one again; its Import takes a student with a course request from
    // the clipboard, copied from a spreadsheet as name, class and subject; the question is
    // answered Yes and the student is listed, in the year with the request.
    {
        SCOPED_TRACE("4b. seminar views and a student imported from the clipboard");
        const CRok& rok = *pDoc->m_pRok;
        const CTrieda* pClass = rok.m_lstTriedy.GetAt(0);
        ASSERT_FALSE(electives.empty());
        const std::string imported = "Vera Lind";
        QGuiApplication::clipboard()->setText(
            QString::fromStdString(imported + "\t" + pClass->GetShortName() + "\t" + electives[0] + "\n"));
        const int nBefore = rok.m_lstZiaci.GetCount();
        const std::string list = "dialog" + std::to_string(IDD_STUDENTS);
        int nFirstView = -1;
        QStringList firstHeadings;
        QString question;
        bool bListed = false;
        const auto chooseView = [](QWidget* p, int nIndex) {
            auto* pViews = gui_test::Ctl<QComboBox>(p, IDC_STUDENTS_VIEWS);
            pViews->setCurrentIndex(nIndex);
            emit pViews->activated(nIndex);
        };
        std::vector<JourneyScript::SStep> steps = {
            {list,
             [&](QWidget* p) {
                 auto* pViews = gui_test::Ctl<QComboBox>(p, IDC_STUDENTS_VIEWS);
                 ASSERT_TRUE(pViews && pViews->count() >= 2);
                 nFirstView = pViews->currentIndex();
                 firstHeadings = JourneyStudentHeadings(p);
                 chooseView(p, nFirstView == 0 ? 1 : 0);
             }},
            {list,
             [&](QWidget* p) {
                 EXPECT_NE(JourneyStudentHeadings(p), firstHeadings) << "the other view shows other columns";
                 JourneySnapshot(p, "journey-students-other-view.png");
                 chooseView(p, nFirstView);
             }},
            {list,
             [&](QWidget* p) {
                 EXPECT_EQ(JourneyStudentHeadings(p), firstHeadings) << "the first view is back";
                 JourneyScript::Click(p, IDC_STUDENTS_IMPORT);
             }},
            {"box",
             [&](QWidget* p) {
                 question = p->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
                 JourneySnapshot(p, "journey-students-import.png");
                 JourneyUser::ClickBoxButton(p, IDYES);
             }},
            {list,
             [&](QWidget* p) {
                 bListed = JourneyStudentShown(p, imported);
                 JourneySnapshot(p, "journey-students-imported.png");
                 JourneyScript::Click(p, IDOK);
             }},
        };
        user.ChooseInMenuPath({QStringLiteral("Students and requests from the clipboard...")});
        JourneyRecords(pWindow, user, kYearCommandStudents, steps);
        EXPECT_TRUE(user.MenuPathChosen());
        EXPECT_TRUE(question.contains(QStringLiteral("Students to add: 1"))) << question.toStdString();
        EXPECT_TRUE(bListed) << "the student pane lists the imported student";
        ASSERT_EQ(rok.m_lstZiaci.GetCount(), nBefore + 1);
        const CZiak* pImported = nullptr;
        for (const CZiak* pZiak : rok.m_lstZiaci)
            if (pZiak->GetName() == imported) pImported = pZiak;
        ASSERT_NE(pImported, nullptr);
        EXPECT_EQ(pImported->m_pTrieda, pClass);
        ASSERT_EQ(pImported->m_lstZiakPredmety.GetCount(), 1);
        EXPECT_EQ(static_cast<CZiakPredmet*>(pImported->m_lstZiakPredmety.GetHead())->m_pPredmet->GetName(),
                  electives[0]);
    }

    // --- 5. Generate from the ribbon, answered as a user: start, wait, close the summary. The
    // year has students with course requests, so the run places them into sections too (there
    // is no switch for it in the start dialog: the students' requests are always part of it).
    // In developer mode the progress dialog's developer button is pressed during the run: the
    // generator's data dialog opens after it, its outline is browsed from the keyboard (Home and
    // Down to the classes, Right opens them, Right again steps to the first class, whose text
    // names it), and Enter leaves it for the summary.
    {
        SCOPED_TRACE("5. generate, with the generator's data in developer mode");
        WriteProfileInt("Develop", "Quorvex", 1);
        const CTrieda* pFirstClass = pDoc->m_pRok->m_lstTriedy.GetAt(0);
        const int nClasses = pDoc->m_pRok->m_lstTriedy.GetCount();
        int nDataStep = 0;
        int nRoots = 0;
        JourneyGenerate(pWindow, user, pDoc, [&](QWidget* pData) {
            QListWidget* pOutline = nullptr;
            QPlainTextEdit* pText = nullptr;
            for (QWidget* p : pData->findChildren<QWidget*>()) {
                if (p->property("puxControlId").toInt() == kJourneyDataOutline) pOutline = qobject_cast<QListWidget*>(p);
                if (p->property("puxControlId").toInt() == kJourneyDataText) pText = qobject_cast<QPlainTextEdit*>(p);
            }
            if (!pOutline || !pText) return JourneyUser::Reply::Unknown;
            const QString current = pOutline->currentItem() ? pOutline->currentItem()->text().trimmed() : QString();
            switch (nDataStep++) {
            case 0:
                nRoots = pOutline->count();
                EXPECT_GT(nRoots, 1);
                pOutline->setFocus();
                JourneyPostKey(pOutline, Qt::Key_Home);
                JourneyPostKey(pOutline, Qt::Key_Down);
                break;
            case 1:
                EXPECT_EQ(current.toStdString(), "+ Triedy");
                JourneyPostKey(pOutline, Qt::Key_Right);
                break;
            case 2:
                EXPECT_EQ(pOutline->count(), nRoots + nClasses) << "Right opens the classes";
                EXPECT_EQ(current.toStdString(), "- Triedy");
                JourneyPostKey(pOutline, Qt::Key_Right);
                break;
            default:
                EXPECT_EQ(current.toStdString(), "+ " + pFirstClass->GetShortName()) << "Right steps into them";
                EXPECT_NE(pText->toPlainText().toStdString().find(pFirstClass->GetName()), std::string::npos)
                    << pText->toPlainText().toStdString();
                pData->setProperty("journeyAnswered", true);
                JourneyPostKey(pOutline, Qt::Key_Return);
                return JourneyUser::Reply::Answered;
            }
            return JourneyUser::Reply::Waiting;
        });
        WriteProfileInt("Develop", "Quorvex", 0);
        EXPECT_GE(nDataStep, 4) << "the data dialog was browsed to its end";
    }
    {
        SCOPED_TRACE("5. generate");
        EXPECT_TRUE(pDoc->IsModified());
        const CRok& rok = *pDoc->m_pRok;
        for (const CZiak* pZiak : JourneyTypedStudents(rok)) {
            ASSERT_NE(pZiak, nullptr);
            for (CObject* p : pZiak->m_lstZiakPredmety)
                EXPECT_GT(static_cast<CZiakPredmet*>(p)->GetSeminarGroup(), 0)
                    << pZiak->GetName() << " gets a section of "
                    << static_cast<CZiakPredmet*>(p)->m_pPredmet->GetName();
        }
        EXPECT_EQ(JourneyStudentClashes(rok), std::vector<std::string>{});
    }

    // --- 6. A hand move in the grid: a click picks a card up, a click on another period
    // puts it down; the move is one undo step: one Ctrl+Z puts the card back where it stood,
    // the quick-access Redo moves it again, and Ctrl+Z takes it back once more.
    {
        SCOPED_TRACE("6. move a card and undo");
        auto [pGrid, pGridWidget] = JourneyGrid(pWindow);
        ASSERT_NE(pGrid, nullptr);
        ASSERT_GT(pGrid->m_rows.GetCount(), 0);
        CTrieda* pTrieda = static_cast<CVRiadok*>(pGrid->m_rows.GetAt(0))->m_pTrieda;
        ASSERT_NE(pTrieda, nullptr) << "the grid opens on the classes";
        const CRok& rok = *pDoc->m_pRok;
        // An unlocked one-period card in one room alone in its cell of the first class, and
        // another cell of the class on the same day where that room is free too, if there is
        // one.
        CFastObList cards;
        pTrieda->GetCards(cards, 1);
        CKarta* pKarta = nullptr;
        int nTarget = -1;
        const auto roomOf = [](const CKarta& karta) {
            CFastObList rooms;
            karta.AppendUcebna(rooms);
            return rooms.GetCount() == 1 ? static_cast<CUcebna*>(rooms[0]) : nullptr;
        };
        for (CObject* p : cards) {
            auto* pCandidate = static_cast<CKarta*>(p);
            if (!pCandidate->IsPlaced() || pCandidate->IsLocked() || pCandidate->GetLength() != 1) continue;
            CUcebna* pRoom = roomOf(*pCandidate);
            if (!pRoom) continue;
            CFastObList at;
            pTrieda->CollectKartaAtSlot(at, -1, -1, pCandidate->GetDenIndex(), pCandidate->m_nPeriod, 0);
            if (at.GetCount() != 1) continue;
            int nFree = -1;
            int nOther = -1;
            for (int h = rok.GetFirstPeriod(); h < rok.GetPeriodCount(); ++h) {
                if (h == pCandidate->m_nPeriod || !JourneyCell(*pGrid, pCandidate->GetDenIndex(), h)) continue;
                CFastObList there;
                pTrieda->CollectKartaAtSlot(there, -1, -1, pCandidate->GetDenIndex(), h, 0);
                pRoom->CollectKartaAtSlot(there, -1, -1, pCandidate->GetDenIndex(), h, 0);
                if (there.IsEmpty() && nFree < 0) nFree = h;
                if (nOther < 0) nOther = h;
            }
            if (nFree >= 0 || (nTarget < 0 && nOther >= 0)) {
                pKarta = pCandidate;
                nTarget = nFree >= 0 ? nFree : nOther;
                if (nFree >= 0) break;
            }
        }
        ASSERT_NE(pKarta, nullptr);
        const SJourneyPlace before = JourneyPlaceOf(*pKarta);
        const int nDay = pKarta->GetDenIndex();
        const int nStepsBefore = pDoc->GetUndo()->GetUndoCount();

        // Resting on the card first: it is the highlighted item the card pane describes.
        {
            const CPoint cell = JourneyCellPoint(*pGrid, 0, JourneyCell(*pGrid, nDay, pKarta->m_nPeriod));
            const QPointF at(cell.x, cell.y);
            QMouseEvent move(QEvent::MouseMove, at, pGridWidget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(pGridWidget, &move);
            QCoreApplication::processEvents();
            EXPECT_TRUE(pDoc->m_HighlightedHodina.m_lstKarta.Contains(pKarta)) << "the card under the mouse";
        }
        JourneyClickAt(pGridWidget, JourneyCellPoint(*pGrid, 0, JourneyCell(*pGrid, nDay, pKarta->m_nPeriod)));
        ASSERT_TRUE(JourneyWaitFor([&] { return !pKarta->IsPlaced(); })) << "the click picked the card up";
        JourneyClickAt(pGridWidget, JourneyCellPoint(*pGrid, 0, JourneyCell(*pGrid, nDay, nTarget)));
        ASSERT_TRUE(JourneyWaitFor([&] { return pKarta->IsPlaced(); })) << "the click put the card down";
        EXPECT_EQ(pKarta->m_nPeriod, nTarget);
        EXPECT_EQ(pKarta->GetDenIndex(), nDay);
        // Put down where its room is free, the card is in a room there (it stood without one,
        // waiting in the card pane for a room).
        EXPECT_FALSE(JourneyPlaceOf(*pKarta).rooms.empty()) << "the card takes a free room";
        const SJourneyPlace moved = JourneyPlaceOf(*pKarta);
        EXPECT_EQ(pDoc->GetUndo()->GetUndoCount(), nStepsBefore + 1) << "the pick and the place are one step";

        auto* pUndo = pWindow->findChild<QToolButton*>(QStringLiteral("cmd_%1").arg(kJourneyUndo));
        ASSERT_NE(pUndo, nullptr);
        ASSERT_TRUE(JourneyWaitFor([&] { return pUndo->isEnabled(); }));
        JourneyPostKey(QApplication::focusWidget() ? QApplication::focusWidget() : pGridWidget, Qt::Key_Z,
                       Qt::ControlModifier);
        ASSERT_TRUE(JourneyWaitFor([&] { return JourneyPlaceOf(*pKarta) == before; }))
            << "one Ctrl+Z put the card back where it stood";
        EXPECT_EQ(pDoc->GetUndo()->GetUndoCount(), nStepsBefore);
        QAbstractButton* pRedo = JourneyCommandButton(pWindow, 57644);
        ASSERT_NE(pRedo, nullptr);
        ASSERT_TRUE(JourneyWaitFor([&] { return pRedo->isEnabled(); }));
        pRedo->click();
        ASSERT_TRUE(JourneyWaitFor([&] { return JourneyPlaceOf(*pKarta) == moved; })) << "one Redo moved it again";
        JourneyPostKey(QApplication::focusWidget() ? QApplication::focusWidget() : pGridWidget, Qt::Key_Z,
                       Qt::ControlModifier);
        ASSERT_TRUE(JourneyWaitFor([&] { return JourneyPlaceOf(*pKarta) == before; })) << "Ctrl+Z again";
        EXPECT_EQ(JourneyCount(*pDoc->m_pRok).clashes, std::vector<std::string>{});
        EXPECT_EQ(user.TakeUnknown(), std::vector<std::string>{});
    }

    // --- 7. The check from the ribbon shows its report over the timetable and is closed; the
    // ribbon's Print preview shows the class timetables, and its Export to PDF writes them to a
    // file named in the real file dialog.
    {
        SCOPED_TRACE("7. check and print");
        QAbstractButton* pCheck = JourneyCommandButton(pWindow, kJourneyCheck);
        ASSERT_NE(pCheck, nullptr);
        bool bCheckSeen = false;
        std::string checkTitle;
        std::vector<std::string> checkRowsUnread;
        user.SetAnswer([&](QWidget* pModal) {
            if (pModal->objectName() != QStringLiteral("dialog%1").arg(IDD_CHECK)) return JourneyUser::Reply::Unknown;
            if (!gui_test::Ctl<QWidget>(pModal, IDC_CHECK_REPORT)) return JourneyUser::Reply::Waiting;
            bCheckSeen = true;
            JourneySnapshot(pModal, "journey-check.png");
            // The window names itself over its panes (no title bar is drawn offscreen).
            if (auto* pTitle = gui_test::Ctl<QLabel>(pModal, IDC_CHECK_TITLE)) checkTitle = pTitle->text().toStdString();
            // Every finding reads as a text and a place, none as a bare figure or a text id.
            auto* pCheckWindow = dynamic_cast<pux_qt::CQtDialogWindow*>(pModal);
            if (auto* pDlg = pCheckWindow ? dynamic_cast<CCheckDlg*>(&pCheckWindow->GetDialog()) : nullptr)
                for (int i = 0; i < pDlg->m_report.GetItemCount(); ++i) {
                    const std::string where = pDlg->m_report.GetItemText(i, CCheckDlg::kPlaceColumn);
                    const std::string text = pDlg->m_report.GetItemText(i, CCheckDlg::kDescriptionColumn);
                    const bool bFigure = text.find_first_not_of("0123456789/ .,:-x") == std::string::npos;
                    if (pDlg->m_rows[static_cast<std::size_t>(i)]->Item().GetKind() != 2 &&
                        (bFigure || where.empty() || text.find('#') != std::string::npos))
                        checkRowsUnread.push_back(where + " | " + text);
                }
            if (!JourneyUser::Click(pModal, IDCANCEL)) {
                pModal->setProperty("journeyAnswered", true);
                JourneyPostKey(pModal, Qt::Key_Escape);
            }
            return JourneyUser::Reply::Answered;
        });
        pCheck->click();
        ASSERT_TRUE(JourneyWaitFor([&] { return bCheckSeen && !QApplication::activeModalWidget(); }));
        EXPECT_EQ(checkRowsUnread, std::vector<std::string>{});
        EXPECT_EQ(checkTitle, TranslateText("#1616"));
        user.SetAnswer(nullptr);
        EXPECT_EQ(user.TakeUnknown(), std::vector<std::string>{});

        const std::filesystem::path pdf = m_root / "school" / "timetable.pdf";
        QAbstractButton* pPreview = JourneyCommandButton(pWindow, kJourneyPrintPreview);
        ASSERT_NE(pPreview, nullptr);
        int nPages = -1;
        bool bClosed = false;
        // The name the file dialog proposes, read before the answer types the path.
        QString proposedPdf;
        const JourneyUser::Answer fileAnswer = [&proposedPdf, answer = JourneyFileDialogAnswer(pdf)](QWidget* p) {
            if (auto* pDialog = qobject_cast<QFileDialog*>(p))
                if (auto* pName = pDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    if (!pDialog->property("journeyAnswered").toBool()) proposedPdf = pName->text();
            return answer(p);
        };
        const auto preview = [](QWidget* p) {
            return p->findChild<QPrintPreviewWidget*>(QStringLiteral("printPreview"));
        };
        const auto named = [](QWidget* p, int nDialog) {
            return p->objectName() == QStringLiteral("dialog%1").arg(nDialog);
        };
        // The preview's tool bar command, chosen from the event loop (it opens a window); by
        // its name, else the last one whose text holds the text.
        const auto trigger = [](QWidget* p, const QString& text, const QString& name) {
            QAction* pChosen = nullptr;
            for (QAction* pAction : p->findChildren<QAction*>())
                if ((!text.isEmpty() && pAction->text().contains(text)) ||
                    (!name.isEmpty() && pAction->objectName() == name))
                    pChosen = pAction;
            if (!pChosen) {
                ADD_FAILURE() << "no preview command " << text.toStdString() << name.toStdString();
                return false;
            }
            QTimer::singleShot(0, pChosen, [pChosen] { pChosen->trigger(); });
            return true;
        };
        const QString design = QStringLiteral("Journey design");
        const QString designCopy = QStringLiteral("Journey design saved");
        QString listedAfterNew;
        QString listedAfterSaveAs;
        bool bSaveAsShown = false;
        {
            JourneyAnswers answers(user);
            answers.Then([&](QWidget* p) {
                QPrintPreviewWidget* pView = preview(p);
                if (!pView) return false;
                pView->updatePreview();
                QCoreApplication::processEvents();
                nPages = pView->pageCount();
                JourneySnapshot(p, "journey-print-preview.png");
                return trigger(p, QStringLiteral("PDF"), {});
            });
            answers.Then([&](QWidget* p) { return fileAnswer(p) == JourneyUser::Reply::Answered; });
            // Back from the export: the designs dialog of the tool bar; New makes a design for
            // the class shown, then Save as keeps it under a second name.
            answers.Then([&](QWidget* p) { return preview(p) && trigger(p, {}, QStringLiteral("printDesigns")); });
            answers.Then([&](QWidget* p) {
                if (!named(p, IDD_PRINT_DESIGNS)) return false;
                JourneySnapshot(p, "journey-print-designs.png");
                JourneyScript::Click(p, IDC_DESIGNS_NEW);
                return true;
            });
            for (const QString& name : {design, designCopy}) {
                answers.Then([&, name](QWidget* p) {
                    if (!named(p, IDD_INPUT_TEXT)) return false;
                    JourneyScript::Type(p, IDC_INPUT_EDIT, name);
                    return JourneyUser::Click(p, IDOK);
                });
                // New asks whether the design is for the class shown or for all of them.
                if (name == design)
                    answers.Then([&](QWidget* p) { return named(p, IDD_INPUT_RADIO) && JourneyUser::Click(p, IDOK); });
                // The list is read once the designs dialog was on top at the answer before too: the
                // input dialog's OK may show it for one look before New or Save as fills the list
                // again (on a loaded machine the look and the OK come in one pass of the loop).
                auto pLooks = std::make_shared<int>(0);
                answers.Then([&, name, pLooks](QWidget* p) {
                    if (!named(p, IDD_PRINT_DESIGNS) || (*pLooks)++ == 0) return false;
                    auto* pList = gui_test::Ctl<QComboBox>(p, IDC_DESIGNS_LIST);
                    auto* pSaveAs = gui_test::Ctl<QAbstractButton>(p, IDC_DESIGNS_SAVE_AS);
                    if (!pList || !pSaveAs) return false;
                    if (name == design) {
                        listedAfterNew = pList->currentText();
                        bSaveAsShown = pSaveAs->isVisible();
                        JourneyScript::Click(p, IDC_DESIGNS_SAVE_AS);
                        return true;
                    }
                    listedAfterSaveAs = pList->currentText();
                    JourneySnapshot(p, "journey-print-designs-saved-as.png");
                    return JourneyUser::Click(p, IDOK);
                });
            }
            answers.Then([&](QWidget* p) {
                if (!preview(p)) return false;
                bClosed = true;
                p->setProperty("journeyAnswered", true);
                qobject_cast<QDialog*>(p)->accept();
                return true;
            });
            pPreview->click();
            ASSERT_TRUE(JourneyWaitFor([&] { return bClosed && !QApplication::activeModalWidget(); }));
            EXPECT_TRUE(answers.Done());
        }
        EXPECT_EQ(user.TakeUnknown(), std::vector<std::string>{});
        EXPECT_EQ(listedAfterNew, design) << "the new design is the one of the class shown";
        EXPECT_TRUE(bSaveAsShown);
        EXPECT_EQ(listedAfterSaveAs, designCopy);
        const std::filesystem::path designs = PrintDesignFolders().strDesigns;
        EXPECT_TRUE(std::filesystem::is_regular_file(designs / design.toStdString() / "def.xml"));
        EXPECT_TRUE(std::filesystem::is_regular_file(designs / designCopy.toStdString() / "def.xml"))
            << "Save as wrote the design's folder under the new name";
        EXPECT_EQ(nPages, pDoc->m_pRok->m_lstTriedy.GetCount()) << "a page per class";
        EXPECT_EQ(proposedPdf.toStdString(), std::filesystem::path(pDoc->GetPathName()).stem().string() + ".pdf")
            << "the timetable's name is proposed";
        ASSERT_TRUE(std::filesystem::exists(pdf));
        std::ifstream in(pdf, std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(content.substr(0, 5), "%PDF-");
        int nPdfPages = 0;
        for (std::size_t at = content.find("/Type /Page"); at != std::string::npos;
             at = content.find("/Type /Page", at + 1))
            if (content.compare(at, 12, "/Type /Pages") != 0) ++nPdfPages;
        EXPECT_EQ(nPdfPages, nPages) << "the file holds the previewed pages";
        std::filesystem::copy_file(pdf, gui_test::ArtifactDir() / "journey-timetable.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // --- 8. Ctrl+S saves, the file menu closes, File > Open brings the same timetable back.
    {
        SCOPED_TRACE("8. save, close, reopen");
        const std::vector<SJourneyPlace> saved = JourneyPlaces(*pDoc->m_pRok);
        ASSERT_TRUE(pDoc->IsModified());
        pWindow->activateWindow();
        ASSERT_TRUE(JourneyWaitFor([&] { return QApplication::activeWindow() == pWindow; }));
        auto* pHolder = pWindow->findChild<QWidget*>(QStringLiteral("puxDocumentWindow"));
        QWidget* pView = pHolder ? pHolder->findChild<QWidget*>() : nullptr;
        (pView ? pView : pWindow->centralWidget())->setFocus();
        QWidget* pTarget = QApplication::focusWidget() ? QApplication::focusWidget() : pWindow;
        JourneyPostKey(pTarget, Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(JourneyWaitFor([&] { return !pDoc->IsModified(); })) << "Ctrl+S saved the timetable";
        const std::string title = pWindow->windowTitle().toStdString();
        EXPECT_EQ(title.find('*'), std::string::npos) << title;

        ASSERT_TRUE(JourneyFileMenu(pWindow, user, kJourneyFileClose, [&] {
            return !app.GetActiveFrameDocument() && !QApplication::activeModalWidget();
        }));
        EXPECT_TRUE(app.GetOpenDocuments().empty());
        pDoc = nullptr;

        ASSERT_TRUE(JourneyOpenFile(pWindow, user, app, school)) << app.GetLastOpenError();
        CPuxDoc* pReopened = app.GetActiveFrameDocument();
        ASSERT_NE(pReopened, nullptr);
        const std::vector<SJourneyPlace> reopened = JourneyPlaces(*pReopened->m_pRok);
        ASSERT_EQ(reopened.size(), saved.size());
        int nDifferent = 0;
        for (std::size_t i = 0; i < saved.size(); ++i)
            if (!(reopened[i] == saved[i]) && ++nDifferent <= 5)
                ADD_FAILURE() << "card " << i << " saved at " << saved[i] << ", reopened at " << reopened[i];
        EXPECT_EQ(nDifferent, 0);
        EXPECT_EQ(JourneyCount(*pReopened->m_pRok).nUnplaced, 0);
        // The typed students came back with their sections, and no student sits in two
        // lessons at once.
        const CRok& rok = *pReopened->m_pRok;
        for (const CZiak* pZiak : JourneyTypedStudents(rok)) {
            ASSERT_NE(pZiak, nullptr);
            ASSERT_EQ(pZiak->m_lstZiakPredmety.GetCount(), 2) << pZiak->GetName();
            for (CObject* p : pZiak->m_lstZiakPredmety)
                EXPECT_GT(static_cast<CZiakPredmet*>(p)->GetSeminarGroup(), 0) << pZiak->GetName();
        }
        EXPECT_EQ(JourneyStudentClashes(rok), std::vector<std::string>{});
        EXPECT_EQ(user.TakeUnknown(), std::vector<std::string>{});
    }

    // --- 8a. The lesson grid from the views gallery: its workload line in the status bar's
    // message pane; the status bar's tick on the ribbon hides the bar and shows it again.
    pDoc = app.GetActiveFrameDocument();
    ASSERT_NE(pDoc, nullptr);
    CRok& reopened = *pDoc->m_pRok;
    auto* pStatusText = pWindow->findChild<QLabel*>(QStringLiteral("puxStatusText"));
    ASSERT_NE(pStatusText, nullptr);
    {
        SCOPED_TRACE("8a. the status bar");
        ASSERT_TRUE(JourneyShowView(pWindow, reopened, PohladLessonGrid));
        EXPECT_EQ(pStatusText->text().toStdString(), JourneyWorkload(reopened));
        JourneySnapshot(pWindow, "journey-lesson-grid.png");
        QStatusBar* pBar = pWindow->statusBar();
        ASSERT_TRUE(pBar->isVisible());
        for (const bool bShown : {false, true}) {
            QAbstractButton* pTick = JourneyCommandButton(pWindow, CMainFrame::kStatusBarCommand);
            ASSERT_NE(pTick, nullptr);
            EXPECT_EQ(pTick->isChecked(), !bShown);
            pTick->click();
            ASSERT_TRUE(JourneyWaitFor([&] { return pBar->isVisible() == bShown; }, 20000));
            if (!bShown) JourneySnapshot(pWindow, "journey-status-bar-hidden.png");
            pTick = JourneyCommandButton(pWindow, CMainFrame::kStatusBarCommand);
            ASSERT_NE(pTick, nullptr);
            EXPECT_EQ(pTick->isChecked(), bShown) << "the tick follows the bar";
        }
    }

    // --- 8b. A key over a teacher's free cell: the subject list's Constraints make a new
    // subject temporary with the key "D"; in the teachers view, "d" typed with the mouse over a
    // free cell of the first teacher gives the teacher a card of the subject there; Ctrl+Z
    // takes the card off with the lesson the key made, the quick-access Redo brings both back
    // and Ctrl+Z takes them away again.
    {
        SCOPED_TRACE("8b. a key over a teacher row");
        const std::string subjectList = "dialog106";
        const std::vector<JourneyScript::SStep> steps = {
            {subjectList, [](QWidget* p) { JourneyScript::Click(p, IDC_RECORDLIST_ADD); }},
            {"dialog130",
             [](QWidget* p) {
                 JourneyScript::Type(p, IDC_PREDMET_NAME, QStringLiteral("Duty"));
                 JourneyScript::Type(p, IDC_PREDMET_SHORT, QStringLiteral("DU"));
                 JourneyScript::Click(p, IDOK);
             }},
            {subjectList,
             [](QWidget* p) {
                 JourneyScript::SelectRow(p, IDC_RECORDLIST_LIST, QStringLiteral("Duty"));
                 JourneyScript::Click(p, IDC_RECORDLIST_CONSTRAINTS);
             }},
            {"dialog" + std::to_string(IDD_PREDMET_DETAILS),
             [](QWidget* p) {
                 JourneyScript::Toggle(p, IDC_PREDMET_DETAILS_TEMPORARY);
                 JourneyScript::Type(p, IDC_PREDMET_DETAILS_KEY, QStringLiteral("D"));
                 JourneySnapshot(p, "journey-subject-temporary.png");
                 JourneyScript::Click(p, IDOK);
             }},
            {subjectList, [](QWidget* p) { JourneyScript::Click(p, IDCANCEL); }},
        };
        JourneyRecords(pWindow, user, kJourneySubjectsCommand, steps);
        const CPredmet* pDuty = nullptr;
        for (const CPredmet* p : reopened.m_lstPredmety)
            if (p->GetName() == "Duty") pDuty = p;
        ASSERT_NE(pDuty, nullptr);
        ASSERT_TRUE(pDuty->m_bTemporary);
        ASSERT_EQ(pDuty->m_strTemporaryKey, "D");

        ASSERT_TRUE(JourneyShowView(pWindow, reopened, PohladTeachers));
        EXPECT_EQ(pStatusText->text().toStdString(), "") << "the workload line is the lesson grid's only";
        auto [pGrid, pGridWidget] = JourneyGrid(pWindow);
        ASSERT_NE(pGrid, nullptr);
        const CUcitel* pUcitel = static_cast<CVRiadok*>(pGrid->m_rows.GetAt(0))->m_pUcitel;
        ASSERT_NE(pUcitel, nullptr) << "the first row is a teacher's";
        const CVPolicko* pFree = nullptr;
        for (int i = 0; i < pGrid->m_design.GetCount() && !pFree; ++i) {
            const CVPolicko* pCell = pGrid->m_design.GetCell(i);
            if (reopened.IsValidPeriod(pCell->m_nPeriod) &&
                JourneyTeacherCardsAt(reopened, pUcitel, pCell->m_nDay, pCell->m_nPeriod).empty())
                pFree = pCell;
        }
        ASSERT_NE(pFree, nullptr);
        const int nDay = pFree->m_nDay;
        const int nPeriod = pFree->m_nPeriod;
        const auto dutyLessons = [&] {
            int n = 0;
            for (const CHodina* p : reopened.m_lstHodiny) n += p->m_pPredmet == pDuty ? 1 : 0;
            return n;
        };
        const int nLessonsBefore = reopened.m_lstHodiny.GetCount();
        ASSERT_EQ(dutyLessons(), 0);
        pWindow->activateWindow();
        ASSERT_TRUE(JourneyWaitFor([&] { return QApplication::activeWindow() == pWindow; }));
        pGridWidget->setFocus();
        JourneyMouseMove(pGridWidget, JourneyCellPoint(*pGrid, 0, pFree));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_D, Qt::NoModifier, QStringLiteral("d"));
        QApplication::sendEvent(pGridWidget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_D, Qt::NoModifier, QStringLiteral("d"));
        QApplication::sendEvent(pGridWidget, &release);
        const std::vector<const CKarta*> typed = JourneyTeacherCardsAt(reopened, pUcitel, nDay, nPeriod);
        ASSERT_EQ(typed.size(), 1u) << "the key put a card there";
        const CKarta* pTyped = typed.front();
        EXPECT_EQ(pTyped->m_pHodina->m_pPredmet, pDuty);
        EXPECT_EQ(pTyped->m_pHodina->m_lstUcitelia.GetCount(), 1);
        QCoreApplication::processEvents();
        JourneySnapshot(pWindow, "journey-teacher-key.png");
        JourneyPostKey(QApplication::focusWidget() ? QApplication::focusWidget() : pGridWidget, Qt::Key_Z,
                       Qt::ControlModifier);
        ASSERT_TRUE(
            JourneyWaitFor([&] { return JourneyTeacherCardsAt(reopened, pUcitel, nDay, nPeriod).empty(); }, 20000))
            << "Ctrl+Z took the card off";
        EXPECT_EQ(dutyLessons(), 0) << "and the lesson the key made";
        EXPECT_EQ(reopened.m_lstHodiny.GetCount(), nLessonsBefore);
        QAbstractButton* pRedo = JourneyCommandButton(pWindow, 57644);
        ASSERT_NE(pRedo, nullptr);
        ASSERT_TRUE(JourneyWaitFor([&] { return pRedo->isEnabled(); }));
        pRedo->click();
        ASSERT_TRUE(JourneyWaitFor([&] { return JourneyTeacherCardsAt(reopened, pUcitel, nDay, nPeriod).size() == 1; }))
            << "Redo put the card back";
        EXPECT_EQ(dutyLessons(), 1) << "with its lesson";
        EXPECT_EQ(JourneyTeacherCardsAt(reopened, pUcitel, nDay, nPeriod).front()->m_pHodina->m_pPredmet, pDuty);
        JourneyPostKey(QApplication::focusWidget() ? QApplication::focusWidget() : pGridWidget, Qt::Key_Z,
                       Qt::ControlModifier);
        ASSERT_TRUE(JourneyWaitFor([&] { return dutyLessons() == 0; }, 20000)) << "Ctrl+Z again";
        EXPECT_TRUE(JourneyTeacherCardsAt(reopened, pUcitel, nDay, nPeriod).empty());
    }

    // --- 8b'. The error pane's other modes: the Data tab's "Constraints of the record" shows the
    // check's report in the constraints mode, Ctrl+I in the selection mode; each is closed.
    {
        SCOPED_TRACE("8b'. the error pane's modes");
        int nShownMode = -1;
        int nShown = 0;
        std::vector<std::string> boxes;
        user.SetAnswer([&](QWidget* pModal) {
            if (const auto* pText = pModal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                boxes.push_back(pText->text().toStdString());
                return JourneyUser::ClickBoxButton(pModal, IDOK) ? JourneyUser::Reply::Answered
                                                                 : JourneyUser::Reply::Unknown;
            }
            if (pModal->objectName() != QStringLiteral("dialog%1").arg(IDD_CHECK)) return JourneyUser::Reply::Unknown;
            if (!gui_test::Ctl<QWidget>(pModal, IDC_CHECK_REPORT)) return JourneyUser::Reply::Waiting;
            nShownMode = pDoc->m_bErrorPaneOpen ? pDoc->m_nErrorPaneMode : -1;
            if (++nShown == 1) JourneySnapshot(pModal, "journey-pane-constraints.png");
            if (!JourneyUser::Click(pModal, IDCANCEL)) {
                pModal->setProperty("journeyAnswered", true);
                JourneyPostKey(pModal, Qt::Key_Escape);
            }
            return JourneyUser::Reply::Answered;
        });
        QAbstractButton* pConstraints = JourneyCommandButton(pWindow, 42501);
        ASSERT_NE(pConstraints, nullptr);
        auto [pGrid, pGridWidget] = JourneyGrid(pWindow);
        ASSERT_NE(pGridWidget, nullptr);
        // With no record chosen the command asks for one (it showed the whole school's check);
        // the first row's title clicked chooses its record.
        ASSERT_EQ(pDoc->m_Selector.GetListByMode(), nullptr) << "nothing chosen yet";
        pConstraints->click();
        ASSERT_TRUE(JourneyWaitFor([&] { return !boxes.empty() && !QApplication::activeModalWidget(); }, 20000));
        EXPECT_EQ(boxes, std::vector<std::string>{TranslateText(CPuxDoc::kChooseRecordFirst)});
        EXPECT_EQ(nShown, 0);
        EXPECT_FALSE(pDoc->m_bErrorPaneOpen);
        JourneyClickAt(pGridWidget, CPoint(pGrid->m_nTitleWidth / 2, pGrid->GetRowTop(0) + pGrid->m_nRowHeight / 2));
        ASSERT_NE(pDoc->m_Selector.GetListByMode(), nullptr) << "the row's record chosen";
        pConstraints->click();
        ASSERT_TRUE(JourneyWaitFor([&] { return nShown == 1 && !QApplication::activeModalWidget(); }, 20000));
        EXPECT_EQ(nShownMode, 1);
        EXPECT_EQ(boxes.size(), 1u);
        pWindow->activateWindow();
        ASSERT_TRUE(JourneyWaitFor([&] { return QApplication::activeWindow() == pWindow; }));
        pGridWidget->setFocus();
        JourneyPostKey(QApplication::focusWidget() ? QApplication::focusWidget() : pGridWidget, Qt::Key_I,
                       Qt::ControlModifier);
        ASSERT_TRUE(JourneyWaitFor([&] { return nShown == 2 && !QApplication::activeModalWidget(); }))
            << "Ctrl+I shows the selection display";
        EXPECT_EQ(nShownMode, 3);
        user.SetAnswer(nullptr);
        EXPECT_EQ(user.TakeUnknown(), std::vector<std::string>{}) << "no \"not available\" box";
    }

    // --- 8c. The card menu's "Find:" on a card of the first teacher: its class chosen there,
    // the grid shows the classes with that class selected.
    {
        SCOPED_TRACE("8c. find from the card menu");
        // The teachers' view again: the check's window of the step before may have shown the
        // record of its first finding (a class) in the grid.
        ASSERT_TRUE(JourneyShowView(pWindow, reopened, PohladTeachers));
        auto [pGrid, pGridWidget] = JourneyGrid(pWindow);
        ASSERT_NE(pGrid, nullptr);
        const CUcitel* pUcitel = static_cast<CVRiadok*>(pGrid->m_rows.GetAt(0))->m_pUcitel;
        ASSERT_NE(pUcitel, nullptr);
        // A card alone in its cell of the teacher's row, of one class.
        const CKarta* pKarta = nullptr;
        const CVPolicko* pCell = nullptr;
        for (int i = 0; i < pGrid->m_design.GetCount() && !pKarta; ++i) {
            const CVPolicko* p = pGrid->m_design.GetCell(i);
            const std::vector<const CKarta*> at = JourneyTeacherCardsAt(reopened, pUcitel, p->m_nDay, p->m_nPeriod);
            if (at.size() != 1 || at.front()->m_nPeriod != p->m_nPeriod ||
                at.front()->m_pHodina->m_lstSkupiny.GetCount() != 1)
                continue;
            pKarta = at.front();
            pCell = p;
        }
        ASSERT_NE(pKarta, nullptr);
        const CTrieda* pClass = static_cast<const CSkupina*>(pKarta->m_pHodina->m_lstSkupiny.GetHead())->m_pTrieda;
        ASSERT_NE(pClass, nullptr);
        user.ChooseInMenuPath(
            {QString::fromStdString(TranslateText("#3621")), QString::fromStdString(pClass->GetName())});
        JourneyRightClick(pGridWidget, JourneyCellPoint(*pGrid, 0, pCell));
        ASSERT_TRUE(JourneyWaitFor([&] { return user.MenuPathChosen() && !QApplication::activePopupWidget(); }, 20000));
        auto [pFound, pFoundWidget] = JourneyGrid(pWindow);
        ASSERT_NE(pFound, nullptr);
        ASSERT_NE(pFound->GetPohlad(), nullptr);
        EXPECT_EQ(pFound->GetPohlad()->m_nType, PohladClasses);
        EXPECT_EQ(pDoc->m_Selector.m_nMode, 1);
        EXPECT_TRUE(pDoc->m_Selector.Contains(pClass)) << pClass->GetName() << " selected";
        EXPECT_NE(pFound->FindRowByObject(pClass), nullptr);
        QCoreApplication::processEvents();
        JourneySnapshot(pWindow, "journey-card-find.png");
        EXPECT_EQ(user.TakeUnknown(), std::vector<std::string>{});
    }

    // --- 8d. The supervision duties generated: in the supervision view the empty slot's menu
    // adds a duty in a period of the first room (the demo's duties are all in breaks); a right
    // click on an unlocked duty opens the duty menu, whose "Remove the teachers of all
    // supervisions" leaves every duty without a teacher; the menu's Generate opens the weights
    // dialog, OK runs the generator with its progress window, and every unlocked duty has a
    // teacher who has no lesson and no other duty then; Ctrl+Z takes the generation back, and
    // again the removal.
    {
        SCOPED_TRACE("8d. generate the supervision duties");
        ASSERT_TRUE(JourneyShowView(pWindow, reopened, PohladSupervision));
        {
            auto [pGrid, pGridWidget] = JourneyGrid(pWindow);
            ASSERT_NE(pGrid, nullptr);
            const CUcebna* pRoom = static_cast<CVRiadok*>(pGrid->m_rows.GetAt(0))->m_pUcebna;
            ASSERT_NE(pRoom, nullptr) << "the first row is a room's";
            // The first period of the room without a duty in it.
            const CVPolicko* pCell = nullptr;
            for (int i = 0; i < pGrid->m_design.GetCount() && !pCell; ++i) {
                const CVPolicko* p = pGrid->m_design.GetCell(i);
                CObList found;
                if (reopened.IsValidPeriod(p->m_nPeriod) &&
                    !reopened.CollectDozorFor(pRoom, p->m_nTerm, p->m_nWeek, p->m_nDay, p->m_nPeriod, 0, found))
                    pCell = p;
            }
            ASSERT_NE(pCell, nullptr);
            CDozor slot(&reopened);
            slot.m_nIndex = pCell->m_nPeriod;
            slot.m_bBreak = false;
            const int nDutiesBefore = reopened.m_lstDozory.GetCount();
            user.ChooseInMenuPath({QString::fromStdString(TranslateText("#3122") + " (" + slot.GetBreakName() + ")")});
            JourneyRightClick(pGridWidget, JourneyCellPoint(*pGrid, 0, pCell));
            ASSERT_TRUE(
                JourneyWaitFor([&] { return user.MenuPathChosen() && !QApplication::activePopupWidget(); }, 20000));
            ASSERT_EQ(reopened.m_lstDozory.GetCount(), nDutiesBefore + 1);
            int nAdded = 0;
            for (const CDozor* p : reopened.m_lstDozory)
                if (p->m_pUcebna == pRoom && !p->m_bBreak && p->m_nDay == pCell->m_nDay &&
                    p->m_nIndex == pCell->m_nPeriod)
                    ++nAdded;
            EXPECT_EQ(nAdded, 1) << "a duty in the period";
        }
        const std::vector<std::string> demoDuties = JourneyDutyTeachers(reopened);
        const auto countDuties = [&](bool bLocked, bool bWithTeacher) {
            int n = 0;
            for (const CDozor* p : reopened.m_lstDozory)
                n += p->m_bLocked == bLocked && (p->m_pUcitel != nullptr) == bWithTeacher ? 1 : 0;
            return n;
        };
        const int nUnlocked = countDuties(false, true) + countDuties(false, false);
        ASSERT_GT(nUnlocked, 0) << "the demo has unlocked duties";
        const auto rightClickDuty = [&](const QString& entry) {
            auto [pGrid, pGridWidget] = JourneyGrid(pWindow);
            ASSERT_NE(pGrid, nullptr);
            const CPoint at = JourneyUnlockedDutyPoint(*pGrid, pGridWidget);
            ASSERT_GE(at.x, 0) << "an unlocked duty in sight";
            user.ChooseInMenuPath({entry});
            JourneyRightClick(pGridWidget, at);
            ASSERT_TRUE(
                JourneyWaitFor([&] { return user.MenuPathChosen() && !QApplication::activePopupWidget(); }, 20000));
        };
        rightClickDuty(QString::fromStdString(TranslateText("#4267")));
        EXPECT_EQ(countDuties(false, true) + countDuties(true, true), 0) << "no duty has a teacher";
        const std::vector<std::string> cleared = JourneyDutyTeachers(reopened);

        // The weights dialog is answered OK; the progress window shows, and is painted again
        // as the generator runs.
        int nWeightsShown = 0;
        user.SetAnswer([&](QWidget* pModal) {
            if (pModal->objectName() != QStringLiteral("dialog%1").arg(IDD_DOZOR_GENER))
                return JourneyUser::Reply::Unknown;
            if (++nWeightsShown == 1) JourneySnapshot(pModal, "journey-supervision-weights.png");
            return JourneyUser::Click(pModal, IDOK) ? JourneyUser::Reply::Answered : JourneyUser::Reply::Waiting;
        });
        struct SProgressSeen : QObject {
            int nShown = 0;
            int nPainted = 0;
            bool eventFilter(QObject* pObject, QEvent* pEvent) override {
                if (pObject->isWidgetType() && pObject->objectName() == QStringLiteral("dialog%1").arg(IDD_PROGRESS)) {
                    nShown += pEvent->type() == QEvent::Show ? 1 : 0;
                    nPainted += pEvent->type() == QEvent::Paint ? 1 : 0;
                }
                return false;
            }
        } progress;
        qApp->installEventFilter(&progress);
        rightClickDuty(QString::fromStdString(TranslateText("#1090")));
        ASSERT_TRUE(JourneyWaitFor([&] { return nWeightsShown > 0 && !QApplication::activeModalWidget(); }, 20000));
        qApp->removeEventFilter(&progress);
        user.SetAnswer(nullptr);
        EXPECT_EQ(user.TakeUnknown(), std::vector<std::string>{});
        EXPECT_EQ(nWeightsShown, 1) << "the weights dialog";
        EXPECT_EQ(progress.nShown, 1) << "the progress window";
        EXPECT_GE(progress.nPainted, 2) << "its bar drawn more than once";
        EXPECT_EQ(countDuties(false, false), 0) << "every unlocked duty has a teacher";
        EXPECT_EQ(JourneyDutyClashes(reopened), std::vector<std::string>{});
        QCoreApplication::processEvents();
        JourneySnapshot(pWindow, "journey-supervision-generated.png");

        // Ctrl+Z brings the duties without teachers back, a second one the demo's teachers (the
        // added duty still without one).
        auto [pGrid, pGridWidget] = JourneyGrid(pWindow);
        ASSERT_NE(pGridWidget, nullptr);
        pWindow->activateWindow();
        ASSERT_TRUE(JourneyWaitFor([&] { return QApplication::activeWindow() == pWindow; }));
        pGridWidget->setFocus();
        for (const std::vector<std::string>* pBefore : {&cleared, &demoDuties}) {
            JourneyPostKey(QApplication::focusWidget() ? QApplication::focusWidget() : pGridWidget, Qt::Key_Z,
                           Qt::ControlModifier);
            JourneyWaitFor([&] { return JourneyDutyTeachers(reopened) == *pBefore; }, 20000);
            EXPECT_EQ(JourneyDutyTeachers(reopened), *pBefore) << "Ctrl+Z";
        }
    }

    // --- 8e. The workload's Copy: the ribbon's Lessons, the first row, Copy, "To other
    // teachers", a teacher picked by name; the year has the copy with its cards, taught by that
    // teacher (a change of the year's lessons, which the undo history does not take back).
    {
        SCOPED_TRACE("8e. copy a lesson to another teacher");
        const int nLessons = reopened.m_lstHodiny.GetCount();
        const int nCards = reopened.m_lstKarty.GetCount();
        const CUcitel* pTarget = reopened.m_lstUcitelia.GetAt(reopened.m_lstUcitelia.GetCount() - 1);
        const auto taughtBy = [&reopened](const CUcitel* pUcitel) {
            int n = 0;
            for (CHodina* h : reopened.m_lstHodiny) n += h->m_lstUcitelia.Contains(pUcitel) ? 1 : 0;
            return n;
        };
        const int nTarget = taughtBy(pTarget);
        const QString target = QString::fromStdString(pTarget->GetName());
        JourneyRecords(pWindow, user, kJourneyLessonsCommand,
                       {{"dialog" + std::to_string(IDD_UVAZOK),
                         [](QWidget* p) {
                             QWidget* pList = gui_test::Ctl<QWidget>(p, IDC_UVAZOK_LIST);
                             ASSERT_NE(pList, nullptr);
                             JourneyClickAt(pList, CPoint(60, 30));
                             JourneyScript::Click(p, IDC_UVAZOK_COPY);
                         }},
                        {"box",
                         [](QWidget* p) {
                             JourneySnapshot(p, "journey-lesson-copy.png");
                             EXPECT_TRUE(JourneyUser::ClickBoxButton(p, 10)) << "To other teachers";
                         }},
                        {"dialog" + std::to_string(IDD_VYBER),
                         [target](QWidget* p) {
                             auto* pNames = gui_test::Ctl<QPlainTextEdit>(p, IDC_VYBER_NAMES);
                             ASSERT_NE(pNames, nullptr);
                             pNames->setPlainText(target);
                             JourneyScript::Click(p, IDC_VYBER_ADD_NAMES);
                         }},
                        {"box",
                         [](QWidget* p) {
                             for (QAbstractButton* b : p->findChildren<QAbstractButton*>())
                                 if (b->isVisible()) {
                                     QTimer::singleShot(0, b, [b] { b->click(); });
                                     return;
                                 }
                         }},
                        {"dialog" + std::to_string(IDD_VYBER), [](QWidget* p) { JourneyScript::Click(p, IDOK); }},
                        {"dialog" + std::to_string(IDD_UVAZOK), [](QWidget* p) { JourneyScript::Click(p, IDOK); }}});
        EXPECT_EQ(reopened.m_lstHodiny.GetCount(), nLessons + 1);
        EXPECT_EQ(taughtBy(pTarget), nTarget + 1) << "the copy is the chosen teacher's";
        EXPECT_GT(reopened.m_lstKarty.GetCount(), nCards) << "the copy has its cards";
    }

    // --- 8f. A room with placed cards deleted from the ribbon's Rooms: the list asks first and
    // Yes takes the room out of the year; the cards that stood in it stay where they were, only
    // without it (counted over the cards, by the rooms' names), and no teacher or class is at two
    // places. Ctrl+Z cannot step back over the deleted room (its snapshot names the room), so
    // the timetable stays as the deletion left it.
    {
        SCOPED_TRACE("8f. delete a room with placed cards");
        std::map<std::string, int> cardsInRoom;
        for (const CKarta* pKarta : reopened.m_lstKarty) {
            CFastObList rooms;
            pKarta->GetUcebna(rooms);
            for (CObject* p : rooms) cardsInRoom[static_cast<CUcebna*>(p)->GetName()] += pKarta->IsPlaced() ? 1 : 0;
        }
        const auto busiest = std::max_element(cardsInRoom.begin(), cardsInRoom.end(),
                                              [](const auto& a, const auto& b) { return a.second < b.second; });
        ASSERT_NE(busiest, cardsInRoom.end());
        ASSERT_GT(busiest->second, 0);
        const std::string room = busiest->first;
        const int nRooms = reopened.m_lstUcebne.GetCount();
        // The places the cards should have: the same, without the room.
        std::vector<SJourneyPlace> expected = JourneyPlaces(reopened);
        for (SJourneyPlace& place : expected) {
            std::string rooms;
            std::size_t nStart = 0;
            while (!place.rooms.empty() && nStart <= place.rooms.size()) {
                const std::size_t nEnd = std::min(place.rooms.find(',', nStart), place.rooms.size());
                const std::string one = place.rooms.substr(nStart, nEnd - nStart);
                if (one != room) rooms += (rooms.empty() ? "" : ",") + one;
                nStart = nEnd + 1;
            }
            place.rooms = rooms;
        }
        std::string question;
        JourneyRecords(pWindow, user, kJourneyRoomsCommand,
                       {{"dialog138",
                         [room](QWidget* p) {
                             JourneyScript::SelectRow(p, IDC_RECORDLIST_LIST, QString::fromStdString(room));
                             JourneyScript::Click(p, IDC_RECORDLIST_DELETE);
                         }},
                        {"box",
                         [&question](QWidget* p) {
                             if (auto* pText = p->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
                                 question = pText->text().toStdString();
                             JourneyUser::ClickBoxButton(p, IDYES);
                         }},
                        {"dialog138", [](QWidget* p) { JourneyScript::Click(p, IDCANCEL); }}});
        EXPECT_EQ(question, "Delete the selected classroom?");
        EXPECT_EQ(reopened.m_lstUcebne.GetCount(), nRooms - 1);
        for (const CUcebna* p : reopened.m_lstUcebne) EXPECT_NE(p->GetName(), room);
        EXPECT_EQ(JourneyPlaces(reopened), expected) << "the cards keep their places and lose the room";
        EXPECT_EQ(JourneyCount(reopened).clashes, std::vector<std::string>{});
        EXPECT_TRUE(pDoc->IsModified());
        JourneyPostKey(QApplication::focusWidget() ? QApplication::focusWidget() : pWindow, Qt::Key_Z,
                       Qt::ControlModifier);
        const QDeadlineTimer settle(500);
        while (!settle.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(JourneyPlaces(reopened), expected) << "Ctrl+Z does not bring the room back onto the cards";
        EXPECT_EQ(reopened.m_lstUcebne.GetCount(), nRooms - 1);
    }

    // The changes of 8b to 8f are not kept: Close asks to save them and is told No.
    {
        user.SetAnswer([](QWidget* pModal) {
            if (!pModal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) return JourneyUser::Reply::Unknown;
            return JourneyUser::ClickBoxButton(pModal, IDNO) ? JourneyUser::Reply::Answered
                                                             : JourneyUser::Reply::Waiting;
        });
        ASSERT_TRUE(JourneyFileMenu(pWindow, user, kJourneyFileClose, [&] {
            return !app.GetActiveFrameDocument() && !QApplication::activeModalWidget();
        }));
        user.SetAnswer(nullptr);
        EXPECT_EQ(user.TakeUnknown(), std::vector<std::string>{});
        pDoc = nullptr;
    }

    GetMainWindowHost()->CloseMainWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(app.ExitInstance(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(JourneyMainWindow(), nullptr);
    pApp.reset();

    // --- 9. The program started again in substitution mode over the same user folder: the
    // ribbon's Timetables takes the saved school as the year's timetable, a teacher of a day
    // with lessons is recorded absent through the new-absence dialog, a click on the first
    // lesson in the planner ranks the substitutes, a double click takes the best one and OK
    // confirms it; the ribbon's Export writes the day workbook. Started once more, the program
    // shows the absence and the substitute.
    std::string absent;
    std::string substitute;
    int nDay = -1;
    {
        SCOPED_TRACE("9. substitutions");
        CPuxApp supl({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
        ASSERT_TRUE(supl.InitInstance({"-Z1"}));
        pWindow = JourneyMainWindow();
        ASSERT_NE(pWindow, nullptr);
        pWindow->showNormal();
        pWindow->resize(1024, 768);
        QCoreApplication::processEvents();
        CSuplDoc* pSupl = supl.GetSubstitutionDocument();
        ASSERT_NE(pSupl, nullptr);
        CZWnd* pPlanner = supl.GetPlannerWindow();
        ASSERT_NE(pPlanner, nullptr) << "the planner fills the window";
        CQtViewWidget* pPlannerWidget = JourneyPlannerWidget();
        ASSERT_NE(pPlannerWidget, nullptr);
        EXPECT_EQ(pSupl->GetRokForDay(-1), nullptr) << "no timetable yet";

        JourneyAnswers answers(user);
        // Timetables: the planner says there is no timetable yet and opens the timetable
        // dialog; the saved school picked in the file dialog, OK.
        const JourneyUser::Answer fileAnswer = JourneyFileDialogAnswer(school);
        const std::string version = "dialog" + std::to_string(IDD_SUPL_VERSION);
        answers.Then([&](QWidget* p) {
            auto* pText = p->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            return pText && pText->text().contains(QStringLiteral("There is no timetable yet")) &&
                   JourneyUser::ClickBoxButton(p, IDOK);
        });
        answers.Then([&](QWidget* p) {
            if (p->objectName().toStdString() != version) return false;
            JourneyScript::Click(p, IDC_VERSION_PICK_FILE);  // the dialog comes back after the file dialog
            return true;
        });
        answers.Then([&](QWidget* p) { return fileAnswer(p) == JourneyUser::Reply::Answered; });
        answers.Then([&](QWidget* p) {
            if (p->objectName().toStdString() != version) return false;
            auto* pSource = gui_test::Ctl<QLabel>(p, IDC_VERSION_SOURCE);
            if (!pSource || pSource->text().isEmpty()) return false;
            JourneySnapshot(p, "journey-substitution-timetable.png");
            return JourneyUser::Click(p, IDOK);
        });
        ASSERT_TRUE(JourneySuplCommand(pWindow, kJourneySuplTimetables));
        ASSERT_TRUE(JourneyWaitFor([&] { return answers.Done() && !QApplication::activeModalWidget(); }));
        ASSERT_NE(pSupl->GetRokForDay(-1), nullptr) << "the saved school is the year's timetable";

        // On to a day with lessons with the ribbon's next day.
        for (int i = 0; i < 7 && JourneyTeacherOfTheDay(*pSupl).empty(); ++i)
            ASSERT_TRUE(JourneySuplCommand(pWindow, kJourneySuplNextDay));
        absent = JourneyTeacherOfTheDay(*pSupl);
        ASSERT_FALSE(absent.empty());
        nDay = pSupl->m_nCurrentDay;

        // New absence: the teacher's name typed, the whole day, OK.
        answers.Then([&](QWidget* p) {
            if (p->objectName() != QStringLiteral("dialog265")) return false;
            auto* pCombo = gui_test::Ctl<QComboBox>(p, kJourneySuplAbsentee);
            if (!pCombo || !pCombo->lineEdit()) return false;
            JourneyType(pCombo->lineEdit(), QString::fromStdString(absent));
            JourneySnapshot(p, "journey-substitution-absence.png");
            return JourneyUser::Click(p, IDOK);
        });
        ASSERT_TRUE(JourneySuplCommand(pWindow, kJourneySuplNewAbsence));
        ASSERT_TRUE(JourneyWaitFor([&] { return answers.Done() && !QApplication::activeModalWidget(); }));
        ASSERT_EQ(pSupl->m_absences.size(), 1u);
        EXPECT_EQ(pSupl->m_absences.front()->GetAbsenteeName(), absent);
        QCoreApplication::processEvents();
        ASSERT_GT(pPlanner->m_list.GetRowCount(), 0);
        auto* pRecord = static_cast<CRurazuriziAbstract*>(pPlanner->m_list.GetItemData(0));
        ASSERT_NE(pRecord, nullptr) << "the teacher's lessons are listed";

        // A click on the first lesson ranks its substitutes; a double click takes the best.
        JourneyPlannerMouse(pPlannerWidget, pPlanner->m_pTable->GetCellRect(0, 2).CenterPoint(), false);
        ASSERT_EQ(pPlanner->GetSelectedRecord(), pRecord);
        ASSERT_GT(pPlanner->m_candidateRows.size(), 1u);
        substitute = pPlanner->m_candidateRows.front().m_pUcitel->m_strName;
        EXPECT_NE(substitute, absent);
        pPlannerWidget->repaint();
        JourneySnapshot(pWindow, "journey-substitution-planner.png");
        answers.Then([&](QWidget* p) {
            if (p->objectName() != QStringLiteral("dialog332")) return false;
            JourneySnapshot(p, "journey-substitution-edit.png");
            return JourneyUser::Click(p, IDOK);
        });
        const CRect candidates = pPlanner->m_pCandidates->m_listRect;
        JourneyPlannerMouse(pPlannerWidget, CPoint(candidates.left + 10, candidates.top + 10), true);
        ASSERT_TRUE(JourneyWaitFor([&] { return answers.Done() && !QApplication::activeModalWidget(); }));
        ASSERT_NE(pRecord->m_pSubstitute, nullptr);
        EXPECT_EQ(pRecord->m_pSubstitute->m_strName, substitute);

        // Export: the day workbook, named in the file dialog.
        const std::filesystem::path xlsx = m_root / "school" / "day.xlsx";
        const JourneyUser::Answer xlsxAnswer = JourneyFileDialogAnswer(xlsx);
        answers.Then([&](QWidget* p) {
            for (QAbstractButton* pChoice : p->findChildren<QAbstractButton*>())
                if (pChoice->isVisible() && pChoice->text().contains(QStringLiteral("(Excel)"))) {
                    JourneySnapshot(p, "journey-substitution-export.png");
                    p->setProperty("journeyAnswered", true);
                    QTimer::singleShot(0, pChoice, [pChoice] { pChoice->click(); });
                    return true;
                }
            return false;
        });
        answers.Then([&](QWidget* p) { return xlsxAnswer(p) == JourneyUser::Reply::Answered; });
        ASSERT_TRUE(JourneySuplCommand(pWindow, kJourneySuplExport));
        ASSERT_TRUE(JourneyWaitFor([&] { return answers.Done() && !QApplication::activeModalWidget(); }));
        EXPECT_EQ(user.TakeUnknown(), std::vector<std::string>{});
        SXlsxBook book;
        std::string error;
        ASSERT_TRUE(ReadXlsx(xlsx.string(), book, error)) << error;
        ASSERT_FALSE(book.m_sheets.empty());
        bool bAbsent = false;
        bool bSubstitute = false;
        for (const SXlsxSheet& sheet : book.m_sheets)
            for (const auto& [name, cell] : sheet.m_cells) {
                bAbsent = bAbsent || cell.m_strValue.find(absent) != std::string::npos;
                bSubstitute = bSubstitute || cell.m_strValue.find(substitute) != std::string::npos;
            }
        EXPECT_TRUE(bAbsent) << "the workbook names the absent teacher";
        EXPECT_TRUE(bSubstitute) << "the workbook names the substitute";
        std::filesystem::copy_file(xlsx, gui_test::ArtifactDir() / "journey-substitution-day.xlsx",
                                   std::filesystem::copy_options::overwrite_existing);
        GetMainWindowHost()->CloseMainWindow();
        QCoreApplication::processEvents();
        EXPECT_EQ(supl.ExitInstance(), 0);
    }
    {
        SCOPED_TRACE("9a. substitutions after a new start");
        CPuxApp again({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
        ASSERT_TRUE(again.InitInstance({"-Z1"}));
        const CSuplDoc* pSupl = again.GetSubstitutionDocument();
        ASSERT_NE(pSupl, nullptr);
        ASSERT_EQ(pSupl->m_absences.size(), 1u);
        EXPECT_EQ(pSupl->m_absences.front()->GetAbsenteeName(), absent);
        bool bFound = false;
        for (const auto& pRecord : pSupl->m_records.Day(nDay))
            if (pRecord->m_pSubstitute && pRecord->m_pSubstitute->m_strName == substitute) bFound = true;
        EXPECT_TRUE(bFound) << substitute << " substitutes on day " << nDay;
        GetMainWindowHost()->CloseMainWindow();
        QCoreApplication::processEvents();
        EXPECT_EQ(again.ExitInstance(), 0);
    }
}

/// Presses the key with the timetable's view focused in the active main window, as the user
/// does after clicking into the grid.
void JourneyPressOnView(QMainWindow* pWindow, int nKey, Qt::KeyboardModifiers modifiers) {
    pWindow->activateWindow();
    ASSERT_TRUE(JourneyWaitFor([&] { return QApplication::activeWindow() == pWindow; }));
    auto* pHolder = pWindow->findChild<QWidget*>(QStringLiteral("puxDocumentWindow"));
    QWidget* pView = pHolder ? pHolder->findChild<QWidget*>() : nullptr;
    (pView ? pView : pWindow->centralWidget())->setFocus();
    JourneyPostKey(QApplication::focusWidget() ? QApplication::focusWidget() : pWindow, nKey, modifiers);
}

/// Runs the step with the file permissions of an ordinary user: a process of the superuser
/// passes every permission check, so this thread's file-system identity is another user's
/// meanwhile (the checks of the files it opens are then that user's).
void JourneyAsOrdinaryUser(const std::function<void()>& step) {
    const bool bRoot = ::geteuid() == 0;
    if (bRoot) ::setfsuid(65534);
    step();
    if (bRoot) ::setfsuid(0);
}

/// Whether a permission the user lacks is refused here: not for a superuser who cannot take
/// another file-system identity (without the right to change it, as in some containers).
bool JourneyPermissionsAreChecked() {
    if (::geteuid() != 0) return true;
    ::setfsuid(65534);
    const bool bTaken = ::setfsuid(static_cast<uid_t>(-1)) == 65534;  // an invalid id: only asks
    ::setfsuid(0);
    return bTaken;
}

/// The texts of the message boxes the step showed, each answered OK; the file dialog, when one
/// opens, gets the path typed and Enter, and a file dialog still open after that (it went into
/// a folder) is closed with Esc.
std::vector<std::string> JourneyBoxesOf(JourneyUser& user, const std::filesystem::path& path,
                                        const std::function<bool(const std::vector<std::string>&)>& step) {
    std::vector<std::string> boxes;
    bool bTyped = false;
    int nLooksAfter = 0;
    user.SetAnswer([&](QWidget* pModal) {
        if (auto* pLabel = pModal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            boxes.push_back(pLabel->text().toStdString());
            return JourneyUser::ClickBoxButton(pModal, IDOK) ? JourneyUser::Reply::Answered
                                                             : JourneyUser::Reply::Waiting;
        }
        if (!qobject_cast<QFileDialog*>(pModal)) return JourneyUser::Reply::Unknown;
        if (bTyped) {
            if (++nLooksAfter < 10) return JourneyUser::Reply::Waiting;
            pModal->setProperty("journeyAnswered", true);
            JourneyPostKey(pModal, Qt::Key_Escape);
            return JourneyUser::Reply::Answered;
        }
        const JourneyUser::Reply reply = JourneyFileDialogAnswer(path)(pModal);
        if (reply == JourneyUser::Reply::Answered) {
            bTyped = true;
            pModal->setProperty("journeyAnswered", false);  // looked at again: still open, it is closed
        }
        return JourneyUser::Reply::Waiting;
    });
    EXPECT_TRUE(step(boxes)) << path;
    user.SetAnswer(nullptr);
    EXPECT_EQ(user.TakeUnknown(), std::vector<std::string>{});
    return boxes;
}

/// Shows the main window normal at 1024 x 768 and makes it the active window; false when it
/// never becomes active.
bool JourneyShowActive(QMainWindow* pWindow) {
    pWindow->showNormal();
    pWindow->resize(1024, 768);
    pWindow->activateWindow();
    return JourneyWaitFor([&] { return QApplication::activeWindow() == pWindow; });
}

std::string JourneyFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// The window started, shown at 1024 x 768, with a copy of the demo school (written at school)
/// opened from File > Open; its main window, or null (after a failed expectation).
QMainWindow* JourneyStartOnDemoCopy(CPuxApp& app, JourneyUser& user, const std::filesystem::path& school) {
    EXPECT_TRUE(app.InitInstance({}));
    QMainWindow* pWindow = JourneyMainWindow();
    EXPECT_NE(pWindow, nullptr);
    if (!pWindow || !JourneyShowActive(pWindow)) return nullptr;
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", school);
    const bool bOpened = JourneyOpenFile(pWindow, user, app, school);
    EXPECT_TRUE(bOpened) << app.GetLastOpenError();
    return bOpened ? pWindow : nullptr;
}

// Files that cannot be opened or saved, as a user meets them in the window: each is told once,
// in a message box that names the file and the reason, the open timetable stays open and as it
// was, and the files on disk are left as they were.
TEST_F(JourneyTest, FilesThatCannotBeOpenedOrSavedAreToldOnceAndChangeNothing) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    JourneyUser user;
    const std::filesystem::path folder = m_root / "school";
    const std::filesystem::path school = folder / "demo.pux";
    QMainWindow* pWindow = JourneyStartOnDemoCopy(app, user, school);
    ASSERT_NE(pWindow, nullptr);
    CPuxDoc* pDoc = app.GetActiveFrameDocument();
    ASSERT_NE(pDoc, nullptr);
    const std::string bytes = JourneyFileBytes(school);
    const int nCards = pDoc->m_pRok->m_lstKarty.GetCount();
    const auto expectUnchanged = [&](bool bModified) {
        EXPECT_EQ(app.GetActiveFrameDocument(), pDoc);
        EXPECT_EQ(app.GetOpenDocuments().size(), 1u);
        EXPECT_EQ(pDoc->GetPathName(), school.string());
        EXPECT_EQ(pDoc->IsModified(), bModified);
        EXPECT_EQ(pDoc->m_pRok->m_lstKarty.GetCount(), nCards);
        EXPECT_EQ(JourneyFileBytes(school), bytes);
        EXPECT_NE(pWindow->windowTitle().toStdString().find("demo.pux"), std::string::npos);
    };

    const auto pressCtrlS = [&] { JourneyPressOnView(pWindow, Qt::Key_S, Qt::ControlModifier); };

    // --- File > Open of files that are no timetable, or cannot be read.
    {
        SCOPED_TRACE("open");
        const auto write = [&](const char* pszName, const std::string& text) {
            std::ofstream(folder / pszName, std::ios::binary) << text;
            return folder / pszName;
        };
        const std::filesystem::path locked = write("locked.pux", bytes);
        std::filesystem::permissions(locked, std::filesystem::perms::none);
        const struct {
            std::filesystem::path path;
            const char* pszReason;  // the box's reason; null: no box (the file dialog goes into it)
        } files[] = {
            {write("letter.pux", "Dear parents,\nthe timetable follows.\n"), "not an valid"},
            {write("half.pux", bytes.substr(0, bytes.size() / 2)), "it ends too early, so it is incomplete or damaged"},
            {write("empty.pux", ""), "is not a timetable file"},
            {locked, "Permission denied"},
            {folder, nullptr},
        };
        for (const auto& file : files) {
            SCOPED_TRACE(file.path.filename().string());
            if (file.path == locked && !JourneyPermissionsAreChecked()) continue;
            const std::string before = std::filesystem::is_regular_file(file.path) ? JourneyFileBytes(file.path) : "";
            std::vector<std::string> boxes;
            JourneyAsOrdinaryUser([&] {
                boxes = JourneyBoxesOf(user, file.path, [&](const std::vector<std::string>&) {
                    return JourneyFileMenu(pWindow, user, kJourneyFileOpen,
                                           [&] { return !QApplication::activeModalWidget(); });
                });
            });
            if (file.pszReason) {
                ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
                if (file.path != folder / "letter.pux") {  // the reader's own words on a foreign file name none
                    EXPECT_NE(boxes[0].find(file.path.string()), std::string::npos) << boxes[0];
                }
                EXPECT_NE(boxes[0].find(file.pszReason), std::string::npos) << boxes[0];
            } else {
                EXPECT_EQ(boxes, std::vector<std::string>{});
            }
            expectUnchanged(false);
            if (std::filesystem::is_regular_file(file.path)) {
                EXPECT_EQ(JourneyFileBytes(file.path), before);
            }
        }
        std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    }

    // --- File > Save As into a folder without write permission, and Ctrl+S onto a disk
    // that fills up while the file is written (a file-size limit stops the write part-way, as a
    // full disk does): the timetable stays modified under its own name, nothing is written.
    pDoc->SetModifiedFlag(true);  // as any change would
    if (JourneyPermissionsAreChecked()) {
        SCOPED_TRACE("save as into a folder without write permission");
        const std::filesystem::path shut = m_root / "shut";
        std::filesystem::create_directories(shut);
        std::filesystem::permissions(shut, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        std::vector<std::string> boxes;
        JourneyAsOrdinaryUser([&] {
            boxes = JourneyBoxesOf(user, shut / "copy.pux", [&](const std::vector<std::string>&) {
                return JourneyFileMenu(pWindow, user, kJourneyFileSaveAs,
                                       [&] { return !QApplication::activeModalWidget(); });
            });
        });
        ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
        EXPECT_NE(boxes[0].find((shut / "copy.pux").string() + " cannot be saved"), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find("Permission denied"), std::string::npos) << boxes[0];
        std::filesystem::permissions(shut, std::filesystem::perms::owner_all);
        EXPECT_TRUE(std::filesystem::is_empty(shut));
        expectUnchanged(true);
    }
    {
        SCOPED_TRACE("ctrl+s onto a full disk");
        std::vector<std::string> boxes;
        struct rlimit old {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        small.rlim_cur = bytes.size() / 2;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        boxes = JourneyBoxesOf(user, {}, [&](const std::vector<std::string>& told) {
            pressCtrlS();
            return JourneyWaitFor([&] { return !told.empty() && !QApplication::activeModalWidget(); }, 30000);
        });
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
        EXPECT_NE(boxes[0].find(school.string() + " cannot be saved"), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find("File too large"), std::string::npos) << boxes[0];
        expectUnchanged(true);
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() != ".pux" && entry.path() != folder / "backup")
                left.push_back(entry.path().string());
        EXPECT_EQ(left, std::vector<std::string>{}) << "no temporary file is left beside the timetable";
    }

    // The timetable is still the user's: Ctrl+S now saves it.
    pressCtrlS();
    ASSERT_TRUE(JourneyWaitFor([&] { return !pDoc->IsModified(); }, 20000));
    EXPECT_EQ(user.TakeUnknown(), std::vector<std::string>{});
    GetMainWindowHost()->CloseMainWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(app.ExitInstance(), 0);
}

// Ctrl+Z and Ctrl+Y around the record dialogs: a teacher, a subject, a room and a class renamed
// in their lists after a generation (Esc first, which changes nothing); Ctrl+Z takes the
// generation back and keeps the new names (the history holds the timetable, not the records),
// Ctrl+Y brings the generation back. A teacher and a subject
// deleted in their lists take their lessons with them: the steps before no longer fit the year,
// and Ctrl+Z then changes nothing (no card comes back for a lesson that is gone, nothing clashes).
TEST_F(JourneyTest, UndoAndRedoAroundTheRecordDialogsKeepTheRecordsAsEdited) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    JourneyUser user;
    const std::filesystem::path school = m_root / "school" / "demo.pux";
    QMainWindow* pWindow = JourneyStartOnDemoCopy(app, user, school);
    ASSERT_NE(pWindow, nullptr);
    CPuxDoc* pDoc = app.GetActiveFrameDocument();
    ASSERT_NE(pDoc, nullptr);
    CRok& rok = *pDoc->m_pRok;
    const auto press = [&](int nKey) {
        JourneyPressOnView(pWindow, nKey, Qt::ControlModifier);
        // The key has done what it does once the event loop has nothing left for it.
        const QDeadlineTimer settle(300);
        while (!settle.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 50);
    };
    // The cards whose places differ (the first five), for a readable failure; a card off the
    // timetable is off it, whatever its weeks say (in a year of one week 0 and 1 are alike).
    const auto differences = [](const std::vector<SJourneyPlace>& a, const std::vector<SJourneyPlace>& b) {
        std::vector<std::string> out;
        if (a.size() != b.size()) out.push_back(std::to_string(a.size()) + " cards, not " + std::to_string(b.size()));
        for (std::size_t i = 0; i < a.size() && i < b.size() && out.size() < 5; ++i)
            if (!(a[i] == b[i]) && (a[i].nPeriod >= 0 || b[i].nPeriod >= 0))
                out.push_back("card " + std::to_string(i) + ": " + ::testing::PrintToString(a[i]) +
                                               " instead of " + ::testing::PrintToString(b[i]));
        return out;
    };
    std::vector<SJourneyPlace> opened = JourneyPlaces(rok);
    ASSERT_GT(JourneyCount(rok).nUnplaced, 0) << "the demo school comes with cards left to place";
    JourneyGenerate(pWindow, user, pDoc);
    std::vector<SJourneyPlace> generated = JourneyPlaces(rok);

    // In each record list the second record's name is typed in its dialog and Esc pressed: the
    // record keeps its name; then typed again and OK.
    struct SRename {
        int nCommand;
        const char* pszList;
        const char* pszDialog;
        int nField;  ///< the name's field (a teacher's last name when the name has parts)
        CRokObject* pRecord;
    };
    const SRename renames[] = {
        {kJourneyTeachersCommand, "dialog133", "dialog134", IDC_UCITEL_NAME, rok.m_lstUcitelia.GetAt(1)},
        {kJourneySubjectsCommand, "dialog106", "dialog130", IDC_PREDMET_NAME, rok.m_lstPredmety.GetAt(1)},
        {kJourneyRoomsCommand, "dialog138", "dialog139", IDC_UCEBNA_NAME, rok.m_lstUcebne.GetAt(1)},
        {kJourneyClassesCommand, "dialog131", "dialog132", IDC_TRIEDA_NAME, rok.m_lstTriedy.GetAt(1)},
    };
    std::vector<std::string> newNames;
    std::string oldRoom;
    for (const SRename& r : renames) {
        SCOPED_TRACE(r.pszDialog);
        const std::string oldName = r.pRecord->GetName();
        if (r.nCommand == kJourneyRoomsCommand) oldRoom = oldName;
        const auto edit = [oldName](QWidget* p) {
            JourneyScript::SelectRow(p, IDC_RECORDLIST_LIST, QString::fromStdString(oldName));
            JourneyScript::Click(p, IDC_RECORDLIST_EDIT);
        };
        const auto rename = [&r](QWidget* p) {
            if (r.nField != IDC_UCITEL_NAME || gui_test::Ctl<QLineEdit>(p, IDC_UCITEL_NAME)->isVisible())
                JourneyScript::Type(p, r.nField, QStringLiteral("Renamed"));
            else
                JourneyScript::Type(p, IDC_UCITEL_LAST, QStringLiteral("Renamed"));
        };
        bool bOldNameAfterEsc = false;
        JourneyRecords(pWindow, user, r.nCommand,
                       {{r.pszList, edit},
                        {r.pszDialog,
                         [rename](QWidget* p) {
                             rename(p);
                             JourneyPostKey(p, Qt::Key_Escape);
                         }},
                        {r.pszList,
                         [&, edit, oldName](QWidget* p) {
                             bOldNameAfterEsc = r.pRecord->GetName() == oldName;
                             edit(p);
                         }},
                        {r.pszDialog,
                         [rename](QWidget* p) {
                             rename(p);
                             JourneyScript::Click(p, IDOK);
                         }},
                        {r.pszList, [](QWidget* p) { JourneyScript::Click(p, IDCANCEL); }}});
        EXPECT_TRUE(bOldNameAfterEsc) << "Esc closed the dialog without a change";
        newNames.push_back(r.pRecord->GetName());
        EXPECT_NE(newNames.back().find("Renamed"), std::string::npos) << newNames.back();
    }
    // The places name a card's rooms as they are named now.
    for (std::vector<SJourneyPlace>* pPlaces : {&opened, &generated})
        for (SJourneyPlace& place : *pPlaces) {
            std::string rooms;
            std::size_t nStart = 0;
            while (nStart <= place.rooms.size() && !place.rooms.empty()) {
                const std::size_t nEnd = std::min(place.rooms.find(',', nStart), place.rooms.size());
                const std::string room = place.rooms.substr(nStart, nEnd - nStart);
                rooms += (rooms.empty() ? "" : ",") + (room == oldRoom ? newNames[2] : room);
                nStart = nEnd + 1;
            }
            place.rooms = rooms;
        }
    const auto names = [&] {
        std::vector<std::string> now;
        for (const SRename& r : renames) now.push_back(r.pRecord->GetName());
        return now;
    };
    press(Qt::Key_Z);
    EXPECT_EQ(differences(JourneyPlaces(rok), opened), std::vector<std::string>{}) << "Ctrl+Z takes the generation back";
    EXPECT_EQ(names(), newNames) << "and keeps the records as edited";
    press(Qt::Key_Y);
    EXPECT_EQ(differences(JourneyPlaces(rok), generated), std::vector<std::string>{}) << "Ctrl+Y brings the generation back";
    EXPECT_EQ(names(), newNames);

    const std::string teacher = rok.m_lstUcitelia.GetAt(0)->GetName();
    const std::string subject = rok.m_lstPredmety.GetAt(0)->GetName();
    const int nTeachers = rok.m_lstUcitelia.GetCount();
    const int nSubjects = rok.m_lstPredmety.GetCount();
    for (const auto& [nCommand, pszList, name] : {std::tuple{kJourneyTeachersCommand, "dialog133", teacher},
                                                  std::tuple{kJourneySubjectsCommand, "dialog106", subject}})
        JourneyRecords(pWindow, user, nCommand,
                       {{pszList,
                         [name](QWidget* p) {
                             JourneyScript::SelectRow(p, IDC_RECORDLIST_LIST, QString::fromStdString(name));
                             JourneyScript::Click(p, IDC_RECORDLIST_DELETE);
                         }},
                        {"box", [](QWidget* p) { JourneyUser::ClickBoxButton(p, IDYES); }},
                        {pszList, [](QWidget* p) { JourneyScript::Click(p, IDCANCEL); }}});
    EXPECT_EQ(rok.m_lstUcitelia.GetCount(), nTeachers - 1);
    EXPECT_EQ(rok.m_lstPredmety.GetCount(), nSubjects - 1);
    const std::vector<SJourneyPlace> afterDeletes = JourneyPlaces(rok);
    for (const int nKey : {Qt::Key_Z, Qt::Key_Z, Qt::Key_Y}) {
        press(nKey);
        EXPECT_EQ(differences(JourneyPlaces(rok), afterDeletes), std::vector<std::string>{}) << "key " << nKey;
        EXPECT_EQ(JourneyCount(rok).clashes, std::vector<std::string>{});
    }
    EXPECT_EQ(user.TakeUnknown(), std::vector<std::string>{});
    user.SetAnswer([](QWidget* pModal) {
        if (!pModal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) return JourneyUser::Reply::Unknown;
        return JourneyUser::ClickBoxButton(pModal, IDNO) ? JourneyUser::Reply::Answered : JourneyUser::Reply::Waiting;
    });
    GetMainWindowHost()->CloseMainWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(app.ExitInstance(), 0);
}

}  // namespace

namespace {

// Save As into another folder under a name with blanks and accented letters, then closing a
// changed timetable with each answer of the question: Cancel keeps it open and changed, No
// closes it and leaves the file as it was saved, Yes saves it first (with its backup). The file
// is read back by opening it again.
TEST_F(JourneyTest, SaveAsUnderAnAccentedNameAndClosingAChangedTimetableWithEachAnswer) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    JourneyUser user;
    const std::filesystem::path school = m_root / "school" / "demo.pux";
    std::filesystem::create_directories(school.parent_path());
    QMainWindow* pWindow = JourneyStartOnDemoCopy(app, user, school);
    ASSERT_NE(pWindow, nullptr);
    CPuxDoc* pDoc = app.GetActiveFrameDocument();
    ASSERT_NE(pDoc, nullptr);
    const std::string original = JourneyFileBytes(school);
    const int nCards = pDoc->m_pRok->m_lstKarty.GetCount();
    int nPlaced = 0;
    for (const CKarta* p : pDoc->m_pRok->m_lstKarty) nPlaced += p->IsPlaced() ? 1 : 0;

    // --- Save As: the copy in the other folder, the timetable now bound to it.
    const std::filesystem::path other = m_root / "Iný priečinok" / "Školský rozvrh 2026 č. 1.pux";
    std::filesystem::create_directories(other.parent_path());
    pDoc->SetModifiedFlag(true);  // as any change would
    user.SetAnswer(JourneyFileDialogAnswer(other));
    ASSERT_TRUE(JourneyFileMenu(pWindow, user, kJourneyFileSaveAs,
                                [&] { return std::filesystem::exists(other) && !QApplication::activeModalWidget(); }));
    user.SetAnswer(nullptr);
    EXPECT_EQ(pDoc->GetPathName(), other.string());
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_NE(pWindow->windowTitle().toStdString().find("Školský rozvrh 2026 č. 1"), std::string::npos)
        << pWindow->windowTitle().toStdString();
    EXPECT_EQ(JourneyFileBytes(school), original) << "Save As leaves the first file as it was";
    const std::string saved = JourneyFileBytes(other);

    // --- Close of a changed timetable: the question with the file's name, answered in turn.
    const auto closeAnswering = [&](int nAnswer, const std::function<bool()>& done) {
        std::vector<std::string> asked;
        user.SetAnswer([&](QWidget* pModal) {
            auto* pLabel = pModal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            if (!pLabel) return JourneyUser::Reply::Unknown;
            asked.push_back(pLabel->text().toStdString());
            return JourneyUser::ClickBoxButton(pModal, nAnswer) ? JourneyUser::Reply::Answered
                                                                : JourneyUser::Reply::Waiting;
        });
        EXPECT_TRUE(JourneyFileMenu(pWindow, user, kJourneyFileClose,
                                    [&] { return !asked.empty() && !QApplication::activeModalWidget() && done(); }));
        user.SetAnswer(nullptr);
        return asked;
    };
    pDoc->SetModifiedFlag(true);
    {
        SCOPED_TRACE("Cancel");
        const std::vector<std::string> asked = closeAnswering(IDCANCEL, [] { return true; });
        ASSERT_EQ(asked.size(), 1u) << ::testing::PrintToString(asked);
        EXPECT_NE(asked[0].find("Školský rozvrh 2026 č. 1"), std::string::npos) << asked[0];
        ASSERT_EQ(app.GetOpenDocuments().size(), 1u);
        EXPECT_TRUE(pDoc->IsModified());
    }
    {
        SCOPED_TRACE("No");
        closeAnswering(IDNO, [&] { return app.GetOpenDocuments().empty(); });
        EXPECT_TRUE(app.GetOpenDocuments().empty());
        EXPECT_EQ(JourneyFileBytes(other), saved) << "No writes nothing";
    }

    // --- Opened again: the same timetable. Changed, closed, Yes: saved, with its backup.
    ASSERT_TRUE(JourneyOpenFile(pWindow, user, app, other));
    pDoc = app.GetActiveFrameDocument();
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(pDoc->m_pRok->m_lstKarty.GetCount(), nCards);
    int nPlacedAgain = 0;
    for (const CKarta* p : pDoc->m_pRok->m_lstKarty) nPlacedAgain += p->IsPlaced() ? 1 : 0;
    EXPECT_EQ(nPlacedAgain, nPlaced);
    CKarta* pTaken = nullptr;
    for (CKarta* p : pDoc->m_pRok->m_lstKarty)
        if (!pTaken && p->IsPlaced() && !p->IsLocked()) pTaken = p;
    ASSERT_NE(pTaken, nullptr);
    UnplaceKarta(pTaken);
    pDoc->SaveUndoAndSetModified();
    {
        SCOPED_TRACE("Yes");
        closeAnswering(IDYES, [&] { return app.GetOpenDocuments().empty(); });
        EXPECT_TRUE(app.GetOpenDocuments().empty());
    }
    ASSERT_TRUE(JourneyOpenFile(pWindow, user, app, other));
    pDoc = app.GetActiveFrameDocument();
    ASSERT_NE(pDoc, nullptr);
    nPlacedAgain = 0;
    for (const CKarta* p : pDoc->m_pRok->m_lstKarty) nPlacedAgain += p->IsPlaced() ? 1 : 0;
    EXPECT_EQ(nPlacedAgain, nPlaced - 1) << "Yes saved the card taken off";
    bool bBackup = false;
    for (const auto& entry : std::filesystem::directory_iterator(m_root / "user" / "backup"))
        bBackup = bBackup || entry.path().filename().string().find("_Školský rozvrh 2026 č. 1_save.ziptt") !=
                                 std::string::npos;
    EXPECT_TRUE(bBackup) << "the save left its backup";

    EXPECT_EQ(user.TakeUnknown(), std::vector<std::string>{});
    GetMainWindowHost()->CloseMainWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(app.ExitInstance(), 0);
}

}  // namespace
