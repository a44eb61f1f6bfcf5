// The class editors as a user reaches them: the ribbon's Classes command opens the classes of
// the active timetable, whose buttons open the class, its divisions and its details. A timer
// plays the user on each modal window in turn (typing with key events, clicking the buttons);
// every window is saved as a PNG beside the other artifacts, at the scale the test runs with.
// The teacher dialog's reading rules are played here too.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AppDemoGuiTest.h"
#include "RecordListRows.h"
#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "core/CFastObList.h"
#include "document/CPuxDoc.h"
#include "gui/GuiTestUtil.h"
#include "model/CRok.h"
#include "platform/CProfile.h"
#include "platform/MainWindowHost.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "platform/qt/CQtViewWidget.h"
#include "platform/qt/QtApp.h"
#include "records/CGrade.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"
#include "records/dlg/CDelenieDlg.h"
#include "records/dlg/CRecordEditors.h"
#include "records/dlg/CTriedaDlg.h"
#include "records/dlg/CUcitelDetailsDlg.h"
#include "records/dlg/CUcitelDlg.h"
#include "records/dlg/CVolnoDlg.h"
#include "ui/CMainFrame.h"
#include "ui/CVyberDlg.h"
#include "views/CTriedyView.h"
#include "views/CVRiadok.h"
#include "wizard/dlg/CWizardSheet.h"

namespace {

// Command ids handed to CMainFrame::OnCommand, as the ribbon would send them. In the scripts below
// this one opens the class list, the window "dialog131".
constexpr int kClassEditorClasses = 32776;
// Opens the teacher list, the window "dialog133".
constexpr int kClassEditorTeachers = 32774;

/// What the user does in one modal window: the window's name ("dialog" and its template, or
/// "box" for a message box) and the action.
struct SClassEditorStep {
    // Compared for equality with ClassEditorWindowName. A step whose window is not on top is
    // waited for, not skipped, so the steps have to stand in the exact order in which the windows
    // come up, with a window repeated each time the user returns to it.
    std::string m_strWindow;
    // Called once, from inside the timer's slot. It has to end by asking for whatever closes this
    // window or opens the next one, as nothing else moves the script forward.
    std::function<void(QWidget*)> m_act;
};

// Tells a message box by the label Qt puts into its own boxes under the name "qt_msgbox_label".
// The label is looked for first, so a box is "box" whatever its object name is; other windows go
// by their object name, such as "dialog131".
std::string ClassEditorWindowName(QWidget* pWindow) {
    if (pWindow->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) return "box";
    return pWindow->objectName().toStdString();
}

/// Runs the command from the main frame while a timer plays the steps in order, each on the
/// modal window it names; a window no step expects is cancelled after a while. The steps not
/// played are returned.
std::vector<std::string> RunClassEditorScript(CPuxApp& app, int nCommand, std::vector<SClassEditorStep> steps) {
    // Index of the step being waited for. Whatever lies from here to the end when the command
    // returns was not played.
    std::size_t nNext = 0;
    // Counts the settled ticks on which the top window was not the expected one. It starts again
    // from 0 with each step played, so a long script does not use up the allowance.
    int nIdleTicks = 0;
    // The window on top at the previous tick. It is only compared and never dereferenced, so it
    // may point to a window that is already gone.
    QWidget* pSeen = nullptr;
    QTimer driver;
    // The slot works on the locals of this function by reference. That holds because the driver is
    // a local too: it cannot fire after they have gone out of scope.
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        QWidget* pModal = QApplication::activeModalWidget();
        // A window acts once it was on top at the tick before too: the one it came back to
        // from a closed dialog has then finished what it does after that dialog.
        const bool bSettled = pModal && pModal == pSeen;
        // Stored before the early return, so that a new window counts as settled at the next tick.
        // A window first met at one tick is therefore played at the following one, 50 ms later at
        // the earliest.
        pSeen = pModal;
        // Ticks without a modal window, or with one that has just changed, do not count as idle.
        if (!bSettled) return;
        if (nNext < steps.size() && ClassEditorWindowName(pModal) == steps[nNext].m_strWindow) {
            nIdleTicks = 0;
            // The index moves on before the action runs, so a step counts as played even if an
            // assertion makes its action return early. The script then waits for the following
            // step's window.
            steps[nNext++].m_act(pModal);
        } else if (++nIdleTicks > 200) {
            // Null for a dialog; the failure then gives the window's name with an empty text.
            const auto* pText = pModal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ADD_FAILURE() << "unexpected window " << ClassEditorWindowName(pModal) << " "
                          << (pText ? pText->text().toStdString() : std::string());
            // The next window gets a full allowance of its own: 200 ticks of 50 ms, about ten
            // seconds.
            nIdleTicks = 0;
            // Closing is left to the event loop, so the slot returns first. With the window as the
            // context object the call is dropped if the window is destroyed before its turn comes.
            QTimer::singleShot(0, pModal, [pModal] { pModal->close(); });
        }
    });
    // Started before the command, because OnCommand does not come back while its modal windows are
    // open. The driver fires from the event loops those windows run.
    driver.start(50);
    // Returns once the last window of the command is closed, which is why the callers can check
    // the model right after the script.
    app.GetMainFrame()->OnCommand(nCommand);
    driver.stop();
    std::vector<std::string> left;
    // Only the window names are returned. An empty result means that the script ran to its end,
    // and the first entry names the window at which it got stuck.
    for (std::size_t i = nNext; i < steps.size(); ++i) left.push_back(steps[i].m_strWindow);
    return left;
}

// Finds a button by its "puxControlId" property or by an object name such as "button1", so one
// call serves the dialogs and the message boxes. The first match wins. A button that is not found
// is recorded as a failure and the window stays open, until the driver closes it as unexpected.
void ClassEditorClick(QWidget* pWindow, int nId) {
    for (QAbstractButton* p : pWindow->findChildren<QAbstractButton*>())
        if (p->property("puxControlId").toInt() == nId || p->objectName() == QStringLiteral("button%1").arg(nId)) {
            // The click is posted rather than made here: it may open another modal window, and the
            // timer's slot would then stay on the stack for as long as that window is open.
            // Posted, it runs after the slot has returned. The button is the context, so nothing
            // is clicked if it is destroyed first.
            QTimer::singleShot(0, p, [p] { p->click(); });
            return;
        }
    ADD_FAILURE() << "no button " << nId;
}

/// Clicks a check box or radio button at once (no window opens from it).
void ClassEditorToggle(QWidget* pWindow, int nId, bool bOn) {
    auto* p = gui_test::Ctl<QAbstractButton>(pWindow, nId);
    // The assertion leaves this helper only; the step that called it goes on with its next line.
    ASSERT_NE(p, nullptr) << nId;
    // A real click rather than setChecked, so the dialog gets the clicked signal as it would from
    // a user. A control already in the wanted state is left alone, since a click would turn a
    // check box the other way.
    if (p->isChecked() != bOn) p->click();
}

/// Selects the first row that is the text or starts with it.
void ClassEditorSelectRow(QWidget* pWindow, int nList, const QString& text) {
    // The record list is not read as a QListWidget: its rows come from the helpers of
    // RecordListRows.h, and selecting one is a click on it.
    if (nList == IDC_RECORDLIST_LIST) {
        // A row may carry more after the name, set off by two blanks and a bracket. Asking for
        // "9.Z" finds "9.Z" and "9.Z  (...)" but not "9.ZA", which a plain prefix test would take
        // too.
        const QStringList rows = record_list_test::Rows(pWindow);
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i] == text || rows[i].startsWith(text + "  (")) {
                EXPECT_TRUE(record_list_test::Click(pWindow, i)) << text.toStdString();
                return;
            }
        ADD_FAILURE() << "no row " << text.toStdString();
        return;
    }
    auto* pList = gui_test::Ctl<QListWidget>(pWindow, nList);
    ASSERT_NE(pList, nullptr);
    for (int i = 0; i < pList->count(); ++i)
        if (const QString row = pList->item(i)->text(); row == text || row.startsWith(text + "  (")) {
            // Making the row current is enough for the dialogs' plain lists; the buttons pressed
            // next act on the current row.
            pList->setCurrentRow(i);
            return;
        }
    ADD_FAILURE() << "no row " << text.toStdString();
}

QStringList ClassEditorRows(QWidget* pWindow, int nList) {
    QStringList rows;
    auto* pList = gui_test::Ctl<QListWidget>(pWindow, nList);
    // A missing list gives no rows instead of a crash, so the caller's comparison of the rows is
    // what fails.
    for (int i = 0; pList && i < pList->count(); ++i) rows << pList->item(i)->text();
    return rows;
}

void ClassEditorShot(QWidget* pWindow, const std::string& name) {
    // QPixmap::save does not create folders, so the "records" folder has to exist already; SetUp
    // of the fixture makes it.
    pWindow->grab().save(QString::fromStdString((gui_test::ArtifactDir() / "records" / name).string()));
    // A window the user reads: its texts as the other dialogs' (colons, captions, capitals, ids).
    EXPECT_EQ(gui_test::TextFaults(pWindow), std::vector<std::string>()) << name;
}

/// The text of the message box the window is.
std::string ClassEditorBoxText(QWidget* pBox) {
    // Read this before the box is clicked away. The text is as the label holds it, so characters
    // such as ">" can be in their HTML form.
    const auto* pText = pBox->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    return pText ? pText->text().toStdString() : std::string();
}

// The first class with exactly this name, or null. The tests use the null to show that a cancelled
// class was not added.
CTrieda* ClassEditorClass(CRok& rok, const std::string& name) {
    for (CTrieda* p : rok.m_lstTriedy)
        if (p->GetName() == name) return p;
    return nullptr;
}

// The names as they are stored (m_strNazov), which can be text ids such as "#1689", and not as
// GetName shows them. Division 0 is the entire class, so the divisions a user makes start at 1.
std::vector<std::string> ClassEditorGroups(const CTrieda& trieda, int nDelenie) {
    CFastObList groups;
    trieda.CollectSkupinaOfDelenie(nDelenie, groups);
    std::vector<std::string> names;
    // The cast relies on CollectSkupinaOfDelenie putting nothing but groups into the list.
    for (CObject* p : groups) names.push_back(static_cast<CSkupina*>(p)->m_strNazov);
    return names;
}

/// The grid of the document has a row of the class.
bool ClassEditorGridShows(CPuxDoc& doc, const CTrieda* pTrieda) {
    // A document can have views of other kinds; the cast picks out the class grids. The class is
    // only compared by address.
    for (IPuxDocView* pView : doc.GetViews())
        if (auto* pGrid = dynamic_cast<CTriedyView*>(pView))
            for (int i = 0; i < pGrid->m_rows.GetCount(); ++i)
                if (static_cast<CVRiadok*>(pGrid->m_rows.GetAt(i))->m_pTrieda == pTrieda) return true;
    return false;
}

class ClassEditorsWindowTest : public CAppDemoGuiTest {
protected:
    ClassEditorsWindowTest() : CAppDemoGuiTest("pux-classes-gui-") {}
    void SetUp() override {
        // Made before the base class sets up the application, so that the first picture has a
        // place to go. A folder that is already there is no error.
        std::filesystem::create_directories(gui_test::ArtifactDir() / "records");
        CAppDemoGuiTest::SetUp();
    }
    /// The steps that select the class in the classes list and press the button.
    static SClassEditorStep OnClass(const std::string& name, int nButton) {
        // Name and button are captured by value: the step is played long after this function has
        // returned and its arguments are gone.
        return {"dialog131", [name, nButton](QWidget* p) {
                    ClassEditorSelectRow(p, IDC_RECORDLIST_LIST, QString::fromStdString(name));
                    ClassEditorClick(p, nButton);
                }};
    }
    static SClassEditorStep CloseList(const std::string& window = "dialog131") {
        // A record list is a page of the record-editing wizard: Close is its Cancel.
        const bool bList = window == "dialog131" || window == "dialog133" || window == "dialog106" || window == "dialog138";
        // Other windows, such as the divisions list "dialog158", are closed with OK. Changes made
        // in them before are therefore accepted, not dropped.
        return {window, [bList](QWidget* p) { ClassEditorClick(p, bList ? IDCANCEL : IDOK); }};
    }
};

TEST_F(ClassEditorsWindowTest, ClassesCommandAddsADividedClassWithItsRules) {
    // The model is reached through the open document and checked directly after the script, so the
    // test sees what the dialogs stored and not only what they showed.
    CRok& rok = *m_pDoc->m_pRok;
    const int nBefore = rok.m_lstTriedy.GetCount();
    // The steps write what they see into these locals and the checks follow after the script. The
    // steps capture them by reference, which works because the script ends before this function
    // does.
    QString shortWhileTyping;
    std::string refusal;
    const std::vector<std::string> left = RunClassEditorScript(
        *m_pApp, kClassEditorClasses,
        {{"dialog131",
          [](QWidget* p) {
              EXPECT_EQ(p->windowTitle(), QString::fromStdString(TranslateText("#1026")));
              ClassEditorShot(p, "classes_list.png");
              ClassEditorClick(p, IDC_RECORDLIST_ADD);
          }},
         {"dialog132",
          [&](QWidget* p) {
              gui_test::TypeText(p, IDC_TRIEDA_NAME, QStringLiteral("9.Z"));
              // A class without a short name takes the name as it is typed.
              shortWhileTyping = gui_test::Ctl<QLineEdit>(p, IDC_TRIEDA_SHORT)->text();
              // Index 8 is the ninth grade. It is picked by its shown name here and compared as a
              // pointer at the end, so a dialog that took the neighbouring grade would be found
              // out.
              gui_test::ChooseText(p, IDC_TRIEDA_GRADE, QString::fromStdString(rok.m_lstGrades.GetAt(8)->GetName()));
              ClassEditorShot(p, "class.png");
              ClassEditorClick(p, IDOK);
          }},
         OnClass("9.Z", IDC_RECORDLIST_DIVISIONS),
         {"dialog158",
          [](QWidget* p) {
              EXPECT_EQ(ClassEditorRows(p, IDC_DD_LIST).size(), 1) << "the entire class only";
              ClassEditorShot(p, "divisions.png");
              ClassEditorClick(p, IDC_DD_NEW);
          }},
         {"dialog155",
          [](QWidget* p) {
              gui_test::TypeText(p, kDelenieNameIds[0], QStringLiteral("Boys"));
              gui_test::TypeText(p, kDelenieNameIds[1], QStringLiteral("Girls"));
              ClassEditorToggle(p, IDC_DELENIE_COUNTS, true);
              gui_test::TypeText(p, kDelenieCountIds[0], QStringLiteral("14"));
              gui_test::TypeText(p, kDelenieCountIds[1], QStringLiteral("15"));
              ClassEditorShot(p, "division.png");
              ClassEditorClick(p, IDOK);
          }},
         {"dialog158",
          [](QWidget* p) {
              // Row 0 is the entire class, so the new division is row 1. value() gives an empty
              // string when there is no such row, which fails the comparison without reading past
              // the end.
              EXPECT_EQ(ClassEditorRows(p, IDC_DD_LIST).value(1), QStringLiteral("Boys, Girls"));
              // The new division stands selected, ready to edit, delete or copy.
              EXPECT_EQ(gui_test::Ctl<QListWidget>(p, IDC_DD_LIST)->currentRow(), 1);
              EXPECT_TRUE(gui_test::Ctl<QAbstractButton>(p, IDC_DD_DELETE)->isEnabled());
              ClassEditorShot(p, "divisions_new_selected.png");
              ClassEditorClick(p, IDOK);
          }},
         OnClass("9.Z", IDC_RECORDLIST_CONSTRAINTS),
         {"dialog233",
          [](QWidget* p) {
              ClassEditorToggle(p, IDC_TD_LUNCH, true);
              gui_test::TypeText(p, IDC_TD_LUNCH_FROM, QStringLiteral("4"));
              gui_test::TypeText(p, IDC_TD_LUNCH_TO, QStringLiteral("6"));
              gui_test::ChooseText(p, IDC_TD_QUESTION, QStringLiteral("2"));
              ClassEditorShot(p, "class_details.png");
              // Checking the class-teacher positions opens their grid at once.
              ClassEditorClick(p, IDC_TD_CLASS_TEACHER_POS);
          }},
         {"dialog146",
          [&](QWidget* p) {
              QWidget* pGrid = gui_test::Ctl<QWidget>(p, IDC_VOLNO_GRID);
              // Inside a step the assertion leaves only the step. The window then stays open until
              // the driver closes it as unexpected.
              ASSERT_NE(pGrid, nullptr);
              // A left click on the first day's header makes the whole day positions.
              const int nHeaderWidth = std::min(pGrid->width() * 12 / 100, 50);
              const int nHeaderHeight = pGrid->height() * 12 / 100;
              // The height below the header is shared equally among the days. With a height of 300
              // and five days the header takes 36 and a row (300 - 36) / 5 = 52, so the click
              // lands at y = 36 + 26 = 62, the middle of the first day.
              const int nRowHeight = (pGrid->height() - nHeaderHeight) / rok.GetDenCount();
              const QPoint header(nHeaderWidth / 2, nHeaderHeight + nRowHeight / 2);
              // The button state of a mouse event is the one after the event: the left button is
              // down in the press and no button is down in the release.
              QMouseEvent press(QEvent::MouseButtonPress, header, pGrid->mapToGlobal(header), Qt::LeftButton,
                                Qt::LeftButton, Qt::NoModifier);
              // sendEvent delivers at once, so the events may live on the stack. Both are handled
              // before the posted click on OK.
              QApplication::sendEvent(pGrid, &press);
              QMouseEvent release(QEvent::MouseButtonRelease, header, pGrid->mapToGlobal(header), Qt::LeftButton,
                                  Qt::NoButton, Qt::NoModifier);
              QApplication::sendEvent(pGrid, &release);
              ClassEditorClick(p, IDOK);
          }},
         {"dialog233", [](QWidget* p) { ClassEditorClick(p, IDC_TD_ADVANCED); }},
         // Mode 1 with B before A is refused; the dialog stays open.
         {"dialog30746",
          [](QWidget* p) {
              // The limits mode has to end up as m_nManualnyBlok 1. A goes to m_nMaxVyucOd and B
              // to m_nMinBlokOd, and here 4 > 3 is the pair the dialog must not accept.
              ClassEditorToggle(p, IDC_TA_MODE_LIMITS, true);
              gui_test::ChooseText(p, IDC_TA_BLOCK_A, QStringLiteral("4"));
              gui_test::ChooseText(p, IDC_TA_BLOCK_B, QStringLiteral("3"));
              ClassEditorShot(p, "class_advanced.png");
              ClassEditorClick(p, IDOK);
          }},
         {"box",
          [&](QWidget* p) {
              // The text is copied while the box is still there; the check against the expected
              // wording follows after the script.
              refusal = ClassEditorBoxText(p);
              ClassEditorClick(p, IDOK);
          }},
         {"dialog30746",
          [](QWidget* p) {
              // Only B is changed. A still has its 4 from before the refusal, which the stored
              // values 4 and 5 prove at the end.
              gui_test::ChooseText(p, IDC_TA_BLOCK_B, QStringLiteral("5"));
              ClassEditorClick(p, IDOK);
          }},
         {"dialog233", [](QWidget* p) { ClassEditorClick(p, IDOK); }},
         CloseList()});
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(shortWhileTyping, QStringLiteral("9.Z"));
    // The expected text is escaped as well, because the box holds the comparison sign as "&gt;".
    // The two names are looked up by their text ids, so the check does not depend on the language.
    EXPECT_EQ(
        refusal,
        QString::fromStdString(TranslateText("#2964") + " > " + TranslateText("#2965")).toHtmlEscaped().toStdString());
    ASSERT_EQ(rok.m_lstTriedy.GetCount(), nBefore + 1);
    CTrieda* pNew = ClassEditorClass(rok, "9.Z");
    // An assertion rather than an expectation, as the lines below dereference the class.
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(pNew->GetShortName(), "9.Z");
    EXPECT_EQ(pNew->m_pGrade, rok.m_lstGrades.GetAt(8));
    // The entire class counts as a division, so one added division makes two.
    ASSERT_EQ(pNew->m_nDeleniaCount, 2);
    EXPECT_EQ(ClassEditorGroups(*pNew, 1), (std::vector<std::string>{"Boys", "Girls"}));
    // One group for the entire class plus "Boys" and "Girls".
    EXPECT_EQ(pNew->m_lstSkupiny.GetCount(), 3);
    EXPECT_EQ(pNew->m_bLunch, 1);
    EXPECT_EQ(pNew->m_nLunchPeriodFrom, 4);
    EXPECT_EQ(pNew->m_nLunchPeriodTo, 6);
    // The one choice of "2" sets both the switch and the number behind it.
    EXPECT_EQ(pNew->m_bMaxQuestionMarked, 1);
    EXPECT_EQ(pNew->m_nMaxQuestionMarked, 2);
    EXPECT_EQ(pNew->m_nManualnyBlok, 1);
    EXPECT_EQ(pNew->m_nMaxVyucOd, 4);
    EXPECT_EQ(pNew->m_nMinBlokOd, 5);
    EXPECT_EQ(pNew->m_bClassTeacherPos, 1);
    // The smallest value over the cells of the first day is not 0, so no cell of that day was left
    // out by the click on its header.
    EXPECT_NE(pNew->m_VolnoClassTeacher.AccessCellsAt(0, 0, 0, -1, nullptr, CVolno::OpMin), 0)
        << "the first day is the class teacher's";
    // The largest value of the second day is 0, so the click reached no other row there.
    EXPECT_EQ(pNew->m_VolnoClassTeacher.AccessCellsAt(0, 0, 1, -1, nullptr, CVolno::OpMax), 0);
    EXPECT_TRUE(m_pDoc->IsModified());
    EXPECT_TRUE(ClassEditorGridShows(*m_pDoc, pNew)) << "the grid has a row of the new class";
}

}  // namespace

namespace {

TEST_F(ClassEditorsWindowTest, CancelChangesNothingAndDeletingAsksFirst) {
    CRok& rok = *m_pDoc->m_pRok;
    CTrieda* pFirst = rok.m_lstTriedy.GetAt(0);
    // Copies, not references: the values are compared with the same object after the dialogs have
    // been through it.
    const std::string name = pFirst->GetName();
    const std::string shortName = pFirst->GetShortName();
    const std::int64_t nId = pFirst->m_nChrId;
    const int nFrom = pFirst->m_nLunchPeriodFrom;
    const int nBefore = rok.m_lstTriedy.GetCount();
    const int bLunch = pFirst->m_bLunch;
    const std::vector<std::string> divisions = ClassEditorGroups(*pFirst, 1);
    std::string rangeMessage;
    const std::vector<std::string> left =
        RunClassEditorScript(*m_pApp, kClassEditorClasses,
                             {{"dialog131", [](QWidget* p) { ClassEditorClick(p, IDC_RECORDLIST_ADD); }},
                              {"dialog132",
                               [](QWidget* p) {
                                   // The first cancel is on a class being added, the second on an
                                   // existing one; the class must neither be added nor be renamed.
                                   gui_test::TypeText(p, IDC_TRIEDA_NAME, QStringLiteral("Nobody"));
                                   ClassEditorClick(p, IDCANCEL);
                               }},
                              OnClass(name, IDC_RECORDLIST_EDIT),
                              {"dialog132",
                               [](QWidget* p) {
                                   gui_test::TypeText(p, IDC_TRIEDA_NAME, QStringLiteral("Renamed"));
                                   ClassEditorClick(p, IDCANCEL);
                               }},
                              OnClass(name, IDC_RECORDLIST_CONSTRAINTS),
                              {"dialog233",
                               [](QWidget* p) {
                                   // The switch and the figure are both changed and then
                                   // cancelled, so both m_bLunch and m_nLunchPeriodFrom are
                                   // compared afterwards.
                                   ClassEditorToggle(p, IDC_TD_LUNCH, true);
                                   gui_test::TypeText(p, IDC_TD_LUNCH_FROM, QStringLiteral("2"));
                                   ClassEditorClick(p, IDCANCEL);
                               }},
                              // A number out of range keeps the dialog open with the range message.
                              OnClass(name, IDC_RECORDLIST_CONSTRAINTS),
                              {"dialog233",
                               [](QWidget* p) {
                                   ClassEditorToggle(p, IDC_TD_LUNCH, true);
                                   // 31 is just above the upper bound: the message has to mention
                                   // 30.
                                   gui_test::TypeText(p, IDC_TD_LUNCH_FROM, QStringLiteral("31"));
                                   ClassEditorClick(p, IDOK);
                               }},
                              {"box",
                               [&](QWidget* p) {
                                   // The dialog must still be open after this box. The next step
                                   // asks for "dialog233" again and cancels it, so the lunch
                                   // switch set above is dropped with the figure.
                                   rangeMessage = ClassEditorBoxText(p);
                                   ClassEditorClick(p, IDOK);
                               }},
                              {"dialog233", [](QWidget* p) { ClassEditorClick(p, IDCANCEL); }},
                              OnClass(name, IDC_RECORDLIST_DIVISIONS),
                              {"dialog158",
                               [](QWidget* p) {
                                   gui_test::Ctl<QListWidget>(p, IDC_DD_LIST)->setCurrentRow(1);
                                   ClassEditorClick(p, IDC_DD_EDIT);
                               }},
                              {"dialog155",
                               [](QWidget* p) {
                                   gui_test::TypeText(p, kDelenieNameIds[0], QStringLiteral("Changed"));
                                   ClassEditorClick(p, IDCANCEL);
                               }},
                              // The entire class cannot be deleted.
                              {"dialog158",
                               [](QWidget* p) {
                                   // Row 0, the entire class, must have its Delete button
                                   // disabled. The selection then moves to a real division, where
                                   // the button is pressed and the question is answered with No.
                                   gui_test::Ctl<QListWidget>(p, IDC_DD_LIST)->setCurrentRow(0);
                                   EXPECT_FALSE(gui_test::Ctl<QAbstractButton>(p, IDC_DD_DELETE)->isEnabled());
                                   gui_test::Ctl<QListWidget>(p, IDC_DD_LIST)->setCurrentRow(1);
                                   ClassEditorClick(p, IDC_DD_DELETE);
                               }},
                              {"box", [](QWidget* p) { ClassEditorClick(p, IDNO); }},
                              CloseList("dialog158"),
                              OnClass(name, IDC_RECORDLIST_DELETE),
                              {"box", [](QWidget* p) { ClassEditorClick(p, IDNO); }},
                              CloseList()});
    // Steps that were not played would make the unchanged values below prove nothing, so this is
    // checked first.
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(rok.m_lstTriedy.GetCount(), nBefore);
    EXPECT_EQ(ClassEditorClass(rok, "Nobody"), nullptr);
    EXPECT_EQ(pFirst->GetName(), name);
    EXPECT_EQ(pFirst->GetShortName(), shortName);
    // The unique id is compared as well as the names, since an edit that was cancelled must not
    // give the class a new identity.
    EXPECT_EQ(pFirst->m_nChrId, nId);
    EXPECT_EQ(pFirst->m_nLunchPeriodFrom, nFrom);
    EXPECT_EQ(pFirst->m_bLunch, bLunch);
    EXPECT_NE(rangeMessage.find("30"), std::string::npos) << rangeMessage;
    EXPECT_EQ(ClassEditorGroups(*pFirst, 1), divisions);
    // The divisions list is closed with OK on the way, so this also shows that OK without an
    // accepted change does not mark the document.
    EXPECT_FALSE(m_pDoc->IsModified());
}

TEST_F(ClassEditorsWindowTest, DivisionsRenameInPlaceRefuseLookAlikesAndRenumberOnDelete) {
    CRok& rok = *m_pDoc->m_pRok;
    // A class with two divisions besides the entire class.
    CTrieda* pClass = nullptr;
    // Three divisions means the entire class and two more. The first of them needs at least two
    // groups, because the group at index 1 is taken from it below.
    for (CTrieda* p : rok.m_lstTriedy)
        if (p->m_nDeleniaCount >= 3 && ClassEditorGroups(*p, 1).size() >= 2) {
            pClass = p;
            break;
        }
    ASSERT_NE(pClass, nullptr) << "the demo school has a class with two divisions";
    const std::string name = pClass->GetName();
    CFastObList firstGroups;
    pClass->CollectSkupinaOfDelenie(1, firstGroups);
    // A group of the division that will be deleted. It is kept for its address only and must not
    // be dereferenced after the script.
    auto* pKept = static_cast<CSkupina*>(firstGroups.GetAt(1));
    // Copied before the deletion. The same names have to be found under number 1 afterwards,
    // because the numbers close up when division 1 goes.
    const std::vector<std::string> second = ClassEditorGroups(*pClass, 2);
    const int nDivisions = pClass->m_nDeleniaCount;
    // The shown name ("Boys" for a group named by its text id) of a group of the second
    // division, with a blank typed inside it.
    const std::string otherName = TranslateIfTextId(second.front());
    // "Boys" becomes "B oys": a different string that reads as the same name, which the dialog has
    // to recognise across divisions.
    const QString lookAlike = QString::fromStdString(otherName.substr(0, 1) + " " + otherName.substr(1));
    std::string refusal;

    const std::vector<std::string> left =
        RunClassEditorScript(*m_pApp, kClassEditorClasses,
                             {OnClass(name, IDC_RECORDLIST_DIVISIONS),
                              {"dialog158",
                               [](QWidget* p) {
                                   gui_test::Ctl<QListWidget>(p, IDC_DD_LIST)->setCurrentRow(1);
                                   ClassEditorClick(p, IDC_DD_EDIT);
                               }},
                              // A look-alike of another division's group is refused; the dialog stays open.
                              {"dialog155",
                               [lookAlike](QWidget* p) {
                                   gui_test::TypeText(p, kDelenieNameIds[0], lookAlike);
                                   ClassEditorClick(p, IDOK);
                               }},
                              {"box",
                               [&](QWidget* p) {
                                   // Kept for two checks after the script: the message has the
                                   // wording of text "#1178", and it names the last group of the
                                   // other division by its shown name.
                                   refusal = ClassEditorBoxText(p);
                                   ClassEditorShot(p, "division_refused.png");
                                   ClassEditorClick(p, IDOK);
                               }},
                              {"dialog155", [](QWidget* p) { ClassEditorClick(p, IDCANCEL); }},
                              // Division 1 deleted: the second division becomes division 1.
                              {"dialog158",
                               [](QWidget* p) {
                                   // Cancel has thrown away the refused name, so the division is
                                   // deleted with the groups it had at the start.
                                   gui_test::Ctl<QListWidget>(p, IDC_DD_LIST)->setCurrentRow(1);
                                   ClassEditorClick(p, IDC_DD_DELETE);
                               }},
                              {"box", [](QWidget* p) { ClassEditorClick(p, IDYES); }},
                              CloseList("dialog158"),
                              // Lunch from 5 to 5 keeps the class's lunch periods.
                              OnClass(name, IDC_RECORDLIST_CONSTRAINTS),
                              {"dialog233",
                               [](QWidget* p) {
                                   // Equal bounds are not taken over: the switch ends up on, but
                                   // the stored from and to must still differ from each other.
                                   ClassEditorToggle(p, IDC_TD_LUNCH, true);
                                   gui_test::TypeText(p, IDC_TD_LUNCH_FROM, QStringLiteral("5"));
                                   gui_test::TypeText(p, IDC_TD_LUNCH_TO, QStringLiteral("5"));
                                   ClassEditorClick(p, IDOK);
                               }},
                              CloseList()});
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_NE(refusal.find(TranslateText("#1178")), std::string::npos) << refusal;
    EXPECT_NE(refusal.find(TranslateIfTextId(second.back())), std::string::npos)
        << "the message names the other division's groups as they show";
    EXPECT_EQ(pClass->m_nDeleniaCount, nDivisions - 1);
    EXPECT_EQ(ClassEditorGroups(*pClass, 1), second);
    // Compares addresses only. A deleted division must not leave its groups behind in the class's
    // full list.
    for (CObject* p : pClass->m_lstSkupiny) EXPECT_NE(p, pKept) << "the renamed division's groups went with it";
    EXPECT_EQ(pClass->m_bLunch, 1);
    EXPECT_NE(pClass->m_nLunchPeriodFrom, pClass->m_nLunchPeriodTo);
    EXPECT_TRUE(m_pDoc->IsModified());
}

TEST_F(ClassEditorsWindowTest, DivisionEditKeepsGroupsInPlace) {
    CRok& rok = *m_pDoc->m_pRok;
    CTrieda* pClass = nullptr;
    // Exactly two groups are needed, so that the third name field of the dialog is free for a new
    // one.
    for (CTrieda* p : rok.m_lstTriedy)
        if (ClassEditorGroups(*p, 1).size() == 2) {
            pClass = p;
            break;
        }
    ASSERT_NE(pClass, nullptr);
    CFastObList groups;
    pClass->CollectSkupinaOfDelenie(1, groups);
    // The group objects are remembered, not just the names, to tell a renamed group from one
    // deleted and made again.
    auto* pFirst = static_cast<CSkupina*>(groups.GetAt(0));
    auto* pSecond = static_cast<CSkupina*>(groups.GetAt(1));
    const std::string secondName = pSecond->m_strNazov;
    const std::vector<std::string> left =
        RunClassEditorScript(*m_pApp, kClassEditorClasses,
                             {OnClass(pClass->GetName(), IDC_RECORDLIST_DIVISIONS),
                              {"dialog158",
                               [](QWidget* p) {
                                   gui_test::Ctl<QListWidget>(p, IDC_DD_LIST)->setCurrentRow(1);
                                   ClassEditorClick(p, IDC_DD_EDIT);
                               }},
                              {"dialog155",
                               [](QWidget* p) {
                                   // The first field renames a group, the third adds one and the
                                   // second is left alone. The three cases go through one OK.
                                   gui_test::TypeText(p, kDelenieNameIds[0], QStringLiteral("Alpha"));
                                   gui_test::TypeText(p, kDelenieNameIds[2], QStringLiteral("Gamma"));
                                   ClassEditorClick(p, IDOK);
                               }},
                              CloseList("dialog158"),
                              CloseList()});
    EXPECT_TRUE(left.empty()) << left.front();
    CFastObList after;
    pClass->CollectSkupinaOfDelenie(1, after);
    // Asserted, because the list is read by index below.
    ASSERT_EQ(after.GetCount(), 3);
    // The same object under a new name, so whatever refers to the group still does. A dialog that
    // rebuilt the division would pass the check of the names but not this one.
    EXPECT_EQ(after.GetAt(0), pFirst);
    EXPECT_EQ(after.GetAt(1), pSecond);
    EXPECT_EQ(ClassEditorGroups(*pClass, 1), (std::vector<std::string>{"Alpha", secondName, "Gamma"}));
    EXPECT_TRUE(m_pDoc->IsModified());
}

// The demo's classes keep their default groups under text ids ("#1689"): the divisions list and
// the division's fields show them by name ("Boys"), the list's groups in boxes, and OK without a
// change leaves the groups as the user sees them.
TEST_F(ClassEditorsWindowTest, DefaultGroupsShowTheirNamesInTheDivisionDialogs) {
    CRok& rok = *m_pDoc->m_pRok;
    CTrieda* pClass = rok.m_lstTriedy.GetAt(0);
    ASSERT_GE(pClass->m_nDeleniaCount, 2);
    // The stored names are text ids and the shown ones come from GetName. Both are taken before
    // the dialogs open, to check what the user sees and what is kept separately.
    const std::vector<std::string> stored = ClassEditorGroups(*pClass, 1);
    ASSERT_FALSE(stored.empty());
    ASSERT_EQ(stored[0].front(), '#') << "the demo's groups are named by text ids";
    std::vector<std::string> shown;
    CFastObList groups;
    pClass->CollectSkupinaOfDelenie(1, groups);
    for (CObject* p : groups) shown.push_back(static_cast<CSkupina*>(p)->GetName());
    ASSERT_NE(shown[0].front(), '#');
    // The row of a division in the list is its group names joined with a comma and a blank.
    const QString joined = QString::fromStdString(shown[0] + ", " + shown[1]);
    QStringList rows;
    QStringList fields;
    int nOddBoxes = 0;
    int nEvenBoxes = 0;
    const std::vector<std::string> left =
        RunClassEditorScript(*m_pApp, kClassEditorClasses,
                             {OnClass(pClass->GetName(), IDC_RECORDLIST_DIVISIONS),
                              {"dialog158",
                               [&](QWidget* p) {
                                   rows = ClassEditorRows(p, IDC_DD_LIST);
                                   ClassEditorShot(p, "divisions_default_groups.png");
                                   // The boxes are drawn, not held as text, so the widget is
                                   // painted into a picture and the pixels are looked at.
                                   const QImage list = gui_test::Ctl<QListWidget>(p, IDC_DD_LIST)->grab().toImage();
                                   for (int y = 0; y < list.height(); ++y)
                                       for (int x = 0; x < list.width(); ++x) {
                                           // The upper byte is the alpha value; it is masked away
                                           // here and in the constants, so only red, green and
                                           // blue are compared.
                                           const QRgb c = list.pixel(x, y) & 0xFFFFFF;
                                           // Only pixels of exactly this colour count, so one is
                                           // enough to show that a box was painted and text or
                                           // borders do not add to it.
                                           if (c == (qRgb(147, 254, 147) & 0xFFFFFF)) ++nOddBoxes;
                                           if (c == (qRgb(177, 254, 187) & 0xFFFFFF)) ++nEvenBoxes;
                                       }
                                   gui_test::Ctl<QListWidget>(p, IDC_DD_LIST)->setCurrentRow(1);
                                   ClassEditorClick(p, IDC_DD_EDIT);
                               }},
                              {"dialog155",
                               [&](QWidget* p) {
                                   // The fields have to show the names, although the groups hold
                                   // text ids.
                                   for (int i = 0; i < 2; ++i)
                                       fields << gui_test::Ctl<QLineEdit>(p, kDelenieNameIds[i])->text();
                                   ClassEditorShot(p, "division_default_groups.png");
                                   // OK is pressed with the shown names in the fields. The dialog
                                   // must not write them over the stored ids.
                                   ClassEditorClick(p, IDOK);
                               }},
                              CloseList("dialog158"),
                              CloseList()});
    EXPECT_TRUE(left.empty()) << left.front();
    // Asserted, because rows 0 and 1 are read next.
    ASSERT_GE(rows.size(), 2);
    EXPECT_EQ(rows[0].toStdString(), TranslateText("#1643"));
    EXPECT_EQ(rows[1], joined);
    // Each division's groups stand side by side in boxes, the odd and even divisions' in their
    // two greens (the list showed the names as plain lines).
    EXPECT_GT(nOddBoxes, 0) << "the boxes of division 1";
    EXPECT_GT(nEvenBoxes, 0) << "the boxes of division 2";
    EXPECT_EQ(fields, (QStringList{QString::fromStdString(shown[0]), QString::fromStdString(shown[1])}));
    CFastObList after;
    pClass->CollectSkupinaOfDelenie(1, after);
    ASSERT_EQ(after.GetCount(), groups.GetCount());
    for (int i = 0; i < after.GetCount(); ++i) {
        // Checked by address, so groups replaced by new ones of the same name would fail here.
        EXPECT_EQ(after.GetAt(i), groups.GetAt(i)) << "the same groups, in place";
        EXPECT_EQ(static_cast<CSkupina*>(after.GetAt(i))->GetName(), shown[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(ClassEditorGroups(*pClass, 1), stored) << "the text ids are kept, so another language shows its names";
}

/// The steps that edit the teacher from the teachers list, act in the dialog and close the list.
std::vector<SClassEditorStep> ClassEditorTeacherEdit(const std::string& shortName, std::function<void(QWidget*)> act) {
    // Three steps: find the teacher and press Edit, act in the teacher dialog, cancel the list. A
    // caller may replace a step by its index before running the script.
    return {{"dialog133",
             [shortName](QWidget* p) {
                 // The row is found by its end, "(Ab)", because the full name stands before the
                 // short one. The comparison respects case, so the teacher has to be looked up
                 // under the short name as it was before the edit.
                 const QStringList rows = record_list_test::Rows(p);
                 for (int i = 0; i < rows.size(); ++i)
                     if (rows[i].endsWith("(" + QString::fromStdString(shortName) + ")")) {
                         EXPECT_TRUE(record_list_test::Click(p, i));
                     }
                 ClassEditorClick(p, IDC_RECORDLIST_EDIT);
             }},
            {"dialog134", std::move(act)},
            {"dialog133", [](QWidget* p) { ClassEditorClick(p, IDCANCEL); }}};
}

// A limit switched on in the teacher's details takes the user to its field with the field's text
// selected: the figure typed next replaces the old one (a "2" typed before "10" stored 210).
TEST_F(ClassEditorsWindowTest, ALimitSwitchedOnTakesTheTypedFigureInPlaceOfTheOld) {
    // The teacher is prepared in the model directly: a short name to find the row by, the limit
    // off, and an old figure of 10 behind it.
    CUcitel* pTeacher = m_pDoc->m_pRok->m_lstUcitelia.GetAt(0);
    pTeacher->m_strShortName = "Ab";
    pTeacher->m_bMaxGapsWeek = 0;
    pTeacher->m_nMaxGapsWeek = 10;
    m_pDoc->m_pRok->m_bUcitelDiery = true;  // the generation parameters' teachers' gaps
    // Only the closing step is used as it comes. The empty action has to be replaced below, since
    // calling an empty std::function throws.
    std::vector<SClassEditorStep> steps = ClassEditorTeacherEdit("Ab", {});
    steps[0].m_act = [](QWidget* p) {
        const QStringList rows = record_list_test::Rows(p);
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].endsWith(QStringLiteral("(Ab)"))) {
                EXPECT_TRUE(record_list_test::Click(p, i));
            }
        ClassEditorClick(p, IDC_RECORDLIST_CONSTRAINTS);
    };
    // The window's name is built from the template id in the same form the dialogs carry, "dialog"
    // and the number.
    steps[1] = {"dialog" + std::to_string(IDD_UCITEL_DETAILY), [](QWidget* p) {
                    auto* pCheck = gui_test::Ctl<QAbstractButton>(p, IDC_UD_GAPS_WEEK_CHECK);
                    auto* pField = gui_test::Ctl<QLineEdit>(p, IDC_UD_GAPS_WEEK);
                    ASSERT_TRUE(pCheck && pField);
                    pCheck->click();
                    // Lets events still waiting in the queue be handled before the focus is looked
                    // at.
                    QCoreApplication::processEvents();
                    ASSERT_EQ(QApplication::focusWidget(), pField);
                    EXPECT_EQ(pField->selectedText(), QStringLiteral("10"));
                    // The user types into the field that has the keys.
                    QKeyEvent press(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
                    QKeyEvent release(QEvent::KeyRelease, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
                    QApplication::sendEvent(QApplication::focusWidget(), &press);
                    QApplication::sendEvent(QApplication::focusWidget(), &release);
                    // With "10" selected the key replaces it. Without the selection the digit
                    // would be added to the old text.
                    EXPECT_EQ(pField->text(), QStringLiteral("2"));
                    ClassEditorClick(p, IDOK);
                }};
    EXPECT_TRUE(RunClassEditorScript(*m_pApp, kClassEditorTeachers, steps).empty());
    // Switching the limit on and the new figure are stored by the one OK.
    EXPECT_EQ(pTeacher->m_bMaxGapsWeek, 1);
    EXPECT_EQ(pTeacher->m_nMaxGapsWeek, 2);
}

TEST_F(ClassEditorsWindowTest, TeacherDialogReadsContractsAndNewIdOnCaseChange) {
    CUcitel* pTeacher = m_pDoc->m_pRok->m_lstUcitelia.GetAt(0);
    pTeacher->m_strShortName = "Ab";
    struct SCase {
        // What the user types into the contract field.
        const char* pszTyped;
        // What m_dContract must hold after OK.
        double dExpected;
    };
    // A comma and a point both serve as the decimal sign. 0 and 2000000 are stored as no value at
    // all, kUnsetDecimal. 31 comes after them, so it also shows that a contract can be set again
    // from the unset state.
    const SCase cases[] = {
        {"22,5", 22.5}, {"22.5", 22.5}, {"0", kUnsetDecimal}, {"2000000", kUnsetDecimal}, {"31", 31.0}};
    for (const SCase& c : cases) {
        // Each case is a full run from the command to the closed list. Capturing the case by
        // reference works because the run ends before the loop moves on.
        const std::vector<std::string> left =
            RunClassEditorScript(*m_pApp, kClassEditorTeachers, ClassEditorTeacherEdit("Ab", [&c](QWidget* p) {
                gui_test::TypeText(p, IDC_UCITEL_CONTRACT, QString::fromUtf8(c.pszTyped));
                ClassEditorClick(p, IDOK);
            }));
        EXPECT_TRUE(left.empty()) << c.pszTyped;
        EXPECT_DOUBLE_EQ(pTeacher->m_dContract, c.dExpected) << c.pszTyped;
    }
    // OK without a change keeps the unique id; a change of case of the initials is a new one.
    const std::int64_t nId = pTeacher->m_nChrId;
    std::vector<std::string> left = RunClassEditorScript(
        *m_pApp, kClassEditorTeachers, ClassEditorTeacherEdit("Ab", [](QWidget* p) { ClassEditorClick(p, IDOK); }));
    EXPECT_TRUE(left.empty());
    EXPECT_EQ(pTeacher->m_nChrId, nId);
    left = RunClassEditorScript(*m_pApp, kClassEditorTeachers, ClassEditorTeacherEdit("Ab", [](QWidget* p) {
        // Only the case changes, "Ab" to "AB". That is already a different short name and must
        // lead to a different id.
        gui_test::TypeText(p, IDC_UCITEL_SHORT, QStringLiteral("AB"));
        ClassEditorClick(p, IDOK);
    }));
    EXPECT_TRUE(left.empty());
    EXPECT_EQ(pTeacher->GetShortName(), "AB");
    EXPECT_NE(pTeacher->m_nChrId, nId);
}

}  // namespace

namespace {

TEST_F(ClassEditorsWindowTest, ManyGroupsFromTheMoreButtonAndForSevenGroups) {
    CRok& rok = *m_pDoc->m_pRok;
    CTrieda* pClass = rok.m_lstTriedy.GetAt(0);
    const std::string name = pClass->GetName();
    // Numbers start at 0 with the entire class, so the old count is also the number the new
    // division will get. Its groups are read under that number at the end.
    const int nDivisions = pClass->m_nDeleniaCount;
    QStringList startLines;
    const std::vector<std::string> left =
        RunClassEditorScript(*m_pApp, kClassEditorClasses,
                             {OnClass(name, IDC_RECORDLIST_DIVISIONS),
                              {"dialog158", [](QWidget* p) { ClassEditorClick(p, IDC_DD_NEW); }},
                              {"dialog155",
                               [](QWidget* p) {
                                   // The blanks around the name are typed on purpose; the line
                                   // that comes over must be "Choir" without them.
                                   gui_test::TypeText(p, kDelenieNameIds[0], QStringLiteral("  Choir "));
                                   gui_test::TypeText(p, kDelenieNameIds[1], QStringLiteral("Band"));
                                   ClassEditorClick(p, IDC_DELENIE_MORE);
                               }},
                              // The rows come over as lines; five more groups are added one by one (not
                              // "G3": the students' choices made the class's groups G1, G2, ...).
                              {"dialog369",
                               [&](QWidget* p) {
                                   // Taken as the list opens, before any group is added. A line is
                                   // the name, a tab and the count, so a group without a count
                                   // ends in the tab.
                                   startLines = ClassEditorRows(p, IDC_SV_LIST);
                                   ClassEditorShot(p, "many_groups.png");
                                   ClassEditorClick(p, IDC_SV_ADD);
                               }},
                              {"dialog143",
                               [](QWidget* p) {
                                   gui_test::TypeText(p, IDC_SKUPINA_NAME, QStringLiteral("T3"));
                                   // This group alone is given a count. It is also the one removed
                                   // later, so only names are left to compare.
                                   gui_test::TypeText(p, IDC_SKUPINA_COUNT, QStringLiteral("7"));
                                   ClassEditorShot(p, "group.png");
                                   ClassEditorClick(p, IDOK);
                               }},
                              {"dialog369", [](QWidget* p) { ClassEditorClick(p, IDC_SV_ADD); }},
                              {"dialog143",
                               [](QWidget* p) {
                                   gui_test::TypeText(p, IDC_SKUPINA_NAME, QStringLiteral("T4"));
                                   ClassEditorClick(p, IDOK);
                               }},
                              {"dialog369", [](QWidget* p) { ClassEditorClick(p, IDC_SV_ADD); }},
                              {"dialog143",
                               [](QWidget* p) {
                                   gui_test::TypeText(p, IDC_SKUPINA_NAME, QStringLiteral("T5"));
                                   ClassEditorClick(p, IDOK);
                               }},
                              {"dialog369", [](QWidget* p) { ClassEditorClick(p, IDC_SV_ADD); }},
                              {"dialog143",
                               [](QWidget* p) {
                                   gui_test::TypeText(p, IDC_SKUPINA_NAME, QStringLiteral("T6"));
                                   ClassEditorClick(p, IDOK);
                               }},
                              {"dialog369", [](QWidget* p) { ClassEditorClick(p, IDC_SV_ADD); }},
                              {"dialog143",
                               [](QWidget* p) {
                                   gui_test::TypeText(p, IDC_SKUPINA_NAME, QStringLiteral("T7"));
                                   ClassEditorClick(p, IDOK);
                               }},
                              {"dialog369", [](QWidget* p) { ClassEditorClick(p, IDOK); }},
                              // The new division has seven groups: editing it goes straight to the list, where
                              // removing the third line deletes that group only.
                              {"dialog158",
                               [](QWidget* p) {
                                   // The new division is the last row of the list, whatever the
                                   // class had before.
                                   auto* pList = gui_test::Ctl<QListWidget>(p, IDC_DD_LIST);
                                   pList->setCurrentRow(pList->count() - 1);
                                   ClassEditorClick(p, IDC_DD_EDIT);
                               }},
                              {"dialog369",
                               [](QWidget* p) {
                                   // Two names from the fields and five added groups. Index 2 is
                                   // therefore "T3".
                                   EXPECT_EQ(ClassEditorRows(p, IDC_SV_LIST).size(), 7);
                                   gui_test::Ctl<QListWidget>(p, IDC_SV_LIST)->setCurrentRow(2);
                                   ClassEditorClick(p, IDC_SV_REMOVE);
                               }},
                              {"dialog369",
                               [](QWidget* p) {
                                   // Removing empties the line and leaves it in place; the groups
                                   // below do not move up. The blank line must then not turn into
                                   // a group, as the final list of six names shows.
                                   EXPECT_EQ(ClassEditorRows(p, IDC_SV_LIST).value(2), QString());
                                   ClassEditorClick(p, IDOK);
                               }},
                              CloseList("dialog158"),
                              CloseList()});
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(startLines, (QStringList{QStringLiteral("Choir\t"), QStringLiteral("Band\t")}));
    ASSERT_EQ(pClass->m_nDeleniaCount, nDivisions + 1);
    // "T3" is gone and the others have kept their order.
    EXPECT_EQ(ClassEditorGroups(*pClass, nDivisions),
              (std::vector<std::string>{"Choir", "Band", "T4", "T5", "T6", "T7"}));
    EXPECT_TRUE(m_pDoc->IsModified());
}

}  // namespace

namespace {

/// The grid of the document in the main window and the widget that shows it.
std::pair<CTriedyView*, QWidget*> ClassEditorGrid() {
    // Goes through all widgets of all top-level windows and asks each view widget which window it
    // shows. Both pointers are returned, as the grid knows the layout and the widget takes the
    // mouse events. They are null together when there is no such grid.
    for (QWidget* pTop : QApplication::topLevelWidgets())
        for (QWidget* p : pTop->findChildren<QWidget*>())
            if (auto* pWidget = dynamic_cast<CQtViewWidget*>(p))
                if (auto* pGrid = dynamic_cast<CTriedyView*>(pWidget->GetWindow())) return {pGrid, pWidget};
    return {nullptr, nullptr};
}

TEST_F(ClassEditorsWindowTest, RightClickOnAClassRowOpensItsCommands) {
    auto [pGrid, pWidget] = ClassEditorGrid();
    ASSERT_NE(pGrid, nullptr);
    ASSERT_GT(pGrid->m_rows.GetCount(), 0);
    // Taken before the click, to check later that the menu's command reached the class of the
    // clicked row.
    CTrieda* pTrieda = static_cast<CVRiadok*>(pGrid->m_rows.GetAt(0))->m_pTrieda;
    ASSERT_NE(pTrieda, nullptr) << "the grid opens on the classes";
    // Also serves as the mark that the menu has been dealt with: once it is not empty, later ticks
    // leave the menu alone.
    QStringList entries;
    // Makes the step in the class dialog happen once, and tells the waiting loop that the dialog
    // was there.
    bool bDialogSeen = false;
    // The menu: its entries are noted and "edit" is chosen; then the class dialog gets a name.
    QTimer user;
    // RunClassEditorScript does not fit here: it starts from a command and looks at modal windows,
    // while the context menu is a popup. This timer looks for the popup first and for the class
    // dialog after it.
    QObject::connect(&user, &QTimer::timeout, [&]() {
        if (auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            if (!entries.isEmpty()) return;
            QAction* pEdit = nullptr;
            for (QAction* pAction : pMenu->actions()) {
                entries << pAction->text();
                // The command is found by its translated text, so the test holds in any language.
                if (pAction->text() == QString::fromStdString(TranslateText("#1017"))) pEdit = pAction;
            }
            pMenu->grab().save(
                QString::fromStdString((gui_test::ArtifactDir() / "records" / "class_row_menu.png").string()));
            if (pEdit) {
                // The command is made active and then confirmed with Return, as from the keyboard.
                // Posted events have to be on the heap, as Qt deletes them, and they are handled
                // after this slot has returned.
                pMenu->setActiveAction(pEdit);
                QCoreApplication::postEvent(pMenu, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
                QCoreApplication::postEvent(pMenu, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
            } else {
                // Without the command the menu is closed, so that the test ends with failed checks
                // instead of waiting on an open menu.
                pMenu->close();
            }
            return;
        }
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal || bDialogSeen) return;
        if (pModal->objectName() != QStringLiteral("dialog132")) {
            ADD_FAILURE() << "unexpected window " << pModal->objectName().toStdString();
            pModal->close();
            return;
        }
        // Set before the typing and the posted click, so that a further tick does not type the
        // name a second time.
        bDialogSeen = true;
        gui_test::TypeText(pModal, IDC_TRIEDA_NAME, QStringLiteral("5.A renamed"));
        ClassEditorClick(pModal, IDOK);
    });
    // Started before the click, because the menu may already be running when the press or the
    // release is delivered.
    user.start(30);
    // The middle of the first row's title. With a title 100 wide, a row top of 40 and a row height
    // of 20 this is the point (50, 50).
    const QPointF at(pGrid->m_nTitleWidth / 2, pGrid->GetRowTop(0) + pGrid->m_nRowHeight / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, pWidget->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(pWidget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, pWidget->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(pWidget, &release);
    // Waits until the class dialog has been seen and no modal window is left. The 200 passes of up
    // to 50 ms each are a bound for the case that the dialog does not come.
    for (int i = 0; i < 200 && !(bDialogSeen && !QApplication::activeModalWidget()); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    user.stop();
    EXPECT_TRUE(entries.contains(QString::fromStdString(TranslateText("#3071")))) << entries.join("|").toStdString();
    EXPECT_TRUE(entries.contains(QString::fromStdString(TranslateText("#1031")))) << entries.join("|").toStdString();
    EXPECT_TRUE(bDialogSeen);
    // The class of the clicked row carries the new name, in the same object as before.
    EXPECT_EQ(pTrieda->GetName(), "5.A renamed");
    EXPECT_TRUE(m_pDoc->IsModified());
}

}  // namespace

namespace {

// The class teacher's positions copied from a class's constraints to another class: the other
// class gets the positions as its own grid, which then shows that class's cards (its owner),
// not those of the class it was copied from.
TEST_F(ClassEditorsWindowTest, ClassTeacherPositionsCopiedToAnotherClassBelongToIt) {
    CRok& rok = *m_pDoc->m_pRok;
    ASSERT_GE(rok.m_lstTriedy.GetCount(), 2);
    CTrieda* pSource = rok.m_lstTriedy.GetAt(0);
    CTrieda* pTarget = rok.m_lstTriedy.GetAt(1);
    // The source gets positions that differ between the first two days: all cells are cleared,
    // then the second day is made available. A copy that mixed up the days would show.
    pSource->m_bClassTeacherPos = 1;
    pSource->m_VolnoClassTeacher.AccessCells(-1, -1, -1, -1, nullptr, CVolno::OpSet(0));
    pSource->m_VolnoClassTeacher.AccessCellsAt(0, 0, 1, -1, nullptr, CVolno::OpSet(kVolnoAvailable));
    // Off beforehand, so that finding it on at the end can only come from the copying.
    pTarget->m_bClassTeacherPos = 0;
    const QString target = QString::fromStdString(pTarget->GetName());
    const std::vector<std::string> left = RunClassEditorScript(
        *m_pApp, kClassEditorClasses,
        {OnClass(pSource->GetName(), IDC_RECORDLIST_CONSTRAINTS),
         {"dialog233", [](QWidget* p) { ClassEditorClick(p, IDC_TD_CLASS_TEACHER_COPY); }},
         {"dialog206",
          [target](QWidget* p) {
              auto* pNames = gui_test::Ctl<QPlainTextEdit>(p, IDC_VYBER_NAMES);
              ASSERT_NE(pNames, nullptr);
              // The class is chosen by writing its name into the text field and adding it. A
              // message box answers that and has to be closed before the choice is confirmed.
              pNames->setPlainText(target);
              ClassEditorClick(p, IDC_VYBER_ADD_NAMES);
          }},
         {"box", [](QWidget* p) { ClassEditorClick(p, IDOK); }},
         {"dialog206", [](QWidget* p) { ClassEditorClick(p, IDOK); }},
         {"dialog233", [](QWidget* p) { ClassEditorClick(p, IDOK); }},
         CloseList()});
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(pTarget->m_bClassTeacherPos, 1);
    // The smallest value of the second day is already the available one, so the whole day came
    // over; the first day has no value above 0.
    EXPECT_EQ(pTarget->m_VolnoClassTeacher.AccessCellsAt(0, 0, 1, -1, nullptr, CVolno::OpMin), kVolnoAvailable);
    EXPECT_EQ(pTarget->m_VolnoClassTeacher.AccessCellsAt(0, 0, 0, -1, nullptr, CVolno::OpMax), 0);
    // The cells are copied but the owner is not. Were it taken along, the target's grid would
    // point to the source class.
    EXPECT_EQ(pTarget->m_VolnoClassTeacher.m_pOwner, pTarget) << "the grid shows the cards of its own class";
    EXPECT_EQ(pSource->m_VolnoClassTeacher.m_pOwner, pSource);
    EXPECT_TRUE(m_pDoc->IsModified());
}

TEST_F(ClassEditorsWindowTest, BlockSettingsCopyTakesTheModeAndTheFourLimitsOnly) {
    CRok& rok = *m_pDoc->m_pRok;
    ASSERT_GE(rok.m_lstTriedy.GetCount(), 2);
    CTrieda* pSource = rok.m_lstTriedy.GetAt(0);
    CTrieda* pTarget = rok.m_lstTriedy.GetAt(1);
    // The target starts from a known state with everything off, so each value found there later
    // was put there by the copying.
    pTarget->m_nManualnyBlok = 0;
    pTarget->m_bPeriodsPerDay = 0;
    pTarget->m_bExtraLimit = 0;
    pTarget->m_strAdvanced.clear();
    const QString target = QString::fromStdString(pTarget->GetName());
    const std::vector<std::string> left = RunClassEditorScript(
        *m_pApp, kClassEditorClasses,
        {OnClass(pSource->GetName(), IDC_RECORDLIST_CONSTRAINTS),
         {"dialog233", [](QWidget* p) { ClassEditorClick(p, IDC_TD_ADVANCED); }},
         {"dialog30746",
          [](QWidget* p) {
              ClassEditorToggle(p, IDC_TA_MODE_LIMITS, true);
              // Four different figures in rising order: A is not above B, which the dialog would
              // refuse, and two limits exchanged in the copy would be noticed.
              gui_test::ChooseText(p, IDC_TA_BLOCK_A, QStringLiteral("1"));
              gui_test::ChooseText(p, IDC_TA_BLOCK_B, QStringLiteral("2"));
              gui_test::ChooseText(p, IDC_TA_BLOCK_C, QStringLiteral("5"));
              gui_test::ChooseText(p, IDC_TA_BLOCK_D, QStringLiteral("7"));
              // These settings are made in the source before the copy button is pressed. They
              // belong to the source alone and must not reach the target.
              ClassEditorToggle(p, IDC_TA_PER_DAY, true);
              ClassEditorToggle(p, IDC_TA_EXTRA, true);
              gui_test::TypeText(p, IDC_TA_TEXT, QStringLiteral("kept here"));
              // Pressed while the dialog is still open, so the limits reach the other class as
              // they were just entered, without an OK first.
              ClassEditorClick(p, IDC_TA_BLOCK_COPY);
          }},
         {"dialog206",
          [target](QWidget* p) {
              auto* pNames = gui_test::Ctl<QPlainTextEdit>(p, IDC_VYBER_NAMES);
              ASSERT_NE(pNames, nullptr);
              pNames->setPlainText(target);
              ClassEditorClick(p, IDC_VYBER_ADD_NAMES);
          }},
         {"box", [](QWidget* p) { ClassEditorClick(p, IDOK); }},  // how many names were added
         {"dialog206", [](QWidget* p) { ClassEditorClick(p, IDOK); }},
         {"dialog30746", [](QWidget* p) { ClassEditorClick(p, IDOK); }},
         {"dialog233", [](QWidget* p) { ClassEditorClick(p, IDOK); }},
         CloseList()});
    EXPECT_TRUE(left.empty()) << left.front();
    // The source gets its own values through OK in both dialogs; the copying does not replace
    // that.
    EXPECT_EQ(pSource->m_nManualnyBlok, 1);
    EXPECT_EQ(pSource->m_bPeriodsPerDay, 1);
    EXPECT_EQ(pSource->m_strAdvanced, "kept here");
    EXPECT_EQ(pTarget->m_nManualnyBlok, 1);
    // A, B, C and D in this order: 1, 2, 5 and 7.
    EXPECT_EQ(pTarget->m_nMaxVyucOd, 1);
    EXPECT_EQ(pTarget->m_nMinBlokOd, 2);
    EXPECT_EQ(pTarget->m_nMinBlokDo, 5);
    EXPECT_EQ(pTarget->m_nMaxVyucDo, 7);
    // The per-day switch, the extra limit and the text were set in the source before the copying,
    // yet the target still has them off and empty.
    EXPECT_EQ(pTarget->m_bPeriodsPerDay, 0);
    EXPECT_EQ(pTarget->m_bExtraLimit, 0);
    EXPECT_EQ(pTarget->m_strAdvanced, "");
    EXPECT_TRUE(m_pDoc->IsModified());
}

}  // namespace
