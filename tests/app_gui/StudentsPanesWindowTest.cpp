// The students dialog's panes and tools as a user reaches them over the demo school: the
// subject pane's menu leads to the assignment search, which runs, stops and asks; the search
// button finds students; the student dialog's request menu opens on a right click. The windows
// are saved as PNGs.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitter>
#include <QTabBar>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AppGuiTest.h"
#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "document/CPuxDoc.h"
#include "document/RecordEditors.h"
#include "gui/GuiTestUtil.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "model/CSettings.h"
#include "platform/CRecordingDC.h"
#include "platform/FileChooser.h"
#include "platform/MainWindowHost.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CPohlad.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
#include "students/dlg/CReportItemSeminar.h"
#include "students/dlg/CStudentsAssignToClassesDlg.h"
#include "students/dlg/CStudentsDlg.h"
#include "students/dlg/CZiakDlg.h"
#include "students/dlg/CZiakSearchDlg.h"
#include "ui/CMainFrame.h"

namespace {

// One move of the scripted user. Steps are played strictly in order and once each, so a dialog
// that needs two actions appears twice in a script.
struct SStudentsPanesStep {
    std::string m_strWindow;  ///< "dialog" and the template, "box", or "menu"
    // Runs inside the driver timer's handler with the window that matched. It should post whatever
    // opens another window: a modal loop started right here would keep the handler on the stack,
    // and Qt does not re-enter a timer that is still being handled.
    std::function<void(QWidget*)> m_act;
};

// The name a step is matched against. A message box is recognised by the label QMessageBox creates
// for its text, any other window by its object name, such as "dialog703". Popup menus never get
// here; the driver tests for "menu" itself.
std::string StudentsPanesWindowName(QWidget* pWindow) {
    if (pWindow->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) return "box";
    return pWindow->objectName().toStdString();
}

/// Runs the command while a timer plays the steps on the modal windows and popup menus in turn;
/// a window no step expects is closed. Answers the steps not played.
std::vector<std::string> RunStudentsPanesScript(CPuxApp& app, int nCommand, std::vector<SStudentsPanesStep> steps) {
    // Index of the next step to play. It moves on before the action is called and never goes back,
    // so a failing action does not repeat.
    std::size_t nNext = 0;
    int nIdleTicks = 0;
    // The window seen on the previous tick and not acted on yet. It is only compared, never
    // dereferenced, so it may outlive the window.
    QWidget* pSettling = nullptr;
    QTimer driver;
    // The handler holds references to this function's locals. That is sound because it runs only
    // from event loops nested in the command below, and the driver is stopped before they go out
    // of scope.
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        // A popup is looked at first because it lies over the modal window that opened it. When
        // the next step is not "menu", the popup is passed over and the modal window beneath it is
        // considered.
        if (QWidget* pPopup = QApplication::activePopupWidget();
            pPopup && nNext < steps.size() && steps[nNext].m_strWindow == "menu") {
            // The first sight of a popup only records it. The action waits for the next tick, 50
            // ms later, so the menu has had time to be laid out and painted before it is saved or
            // gets keys.
            if (pPopup != pSettling) {
                pSettling = pPopup;
                return;
            }
            // Forgetting the window makes the next step wait for two ticks again, even when it is
            // meant for the same one.
            pSettling = nullptr;
            steps[nNext++].m_act(pPopup);
            return;
        }
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal) return;
        // A modal window must be the same on two ticks in a row. As the record is cleared after
        // each look, an open window is examined on every second tick, about every 100 ms.
        const bool bSettled = pModal == pSettling;
        pSettling = pModal;
        if (!bSettled) return;
        pSettling = nullptr;
        if (nNext < steps.size() && StudentsPanesWindowName(pModal) == steps[nNext].m_strWindow) {
            nIdleTicks = 0;
            steps[nNext++].m_act(pModal);
        } else if (++nIdleTicks > 200) {
            const auto* pText = pModal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ADD_FAILURE() << "unexpected window " << StudentsPanesWindowName(pModal) << " "
                          << (pText ? pText->text().toStdString() : std::string());
            nIdleTicks = 0;
            // Closing lets the command return instead of hanging the test. The window is the
            // timer's context, so the call is dropped if the window is destroyed first. The step
            // index stays put, so the unplayed steps still show up in the answer.
            QTimer::singleShot(0, pModal, [pModal] { pModal->close(); });
        }
    });
    driver.start(50);
    // The steps are played while this call runs the dialogs' event loops; once it returns, no
    // window is left to drive.
    app.GetMainFrame()->OnCommand(nCommand);
    driver.stop();
    std::vector<std::string> left;
    for (std::size_t i = nNext; i < steps.size(); ++i) left.push_back(steps[i].m_strWindow);
    return left;
}

// Presses the first button whose "puxControlId" property is the id or whose object name is
// "button" and the id, so id 7 also finds "button7". With no such button the test fails but the
// script goes on.
void StudentsPanesClick(QWidget* pWindow, int nId) {
    for (QAbstractButton* p : pWindow->findChildren<QAbstractButton*>())
        if (p->property("puxControlId").toInt() == nId || p->objectName() == QStringLiteral("button%1").arg(nId)) {
            // Posted so that the driver's handler returns before the click opens anything; the
            // button as context cancels the click if it is destroyed meanwhile.
            QTimer::singleShot(0, p, [p] { p->click(); });
            return;
        }
    ADD_FAILURE() << "no button " << nId;
}

// For message boxes, whose buttons are found by their caption. The mnemonic mark is removed from a
// copy of the text, so "&No" matches "No". The match is by prefix and the first button found wins.
void StudentsPanesClickText(QWidget* pBox, const QString& text) {
    for (QAbstractButton* p : pBox->findChildren<QAbstractButton*>())
        if (p->text().remove('&').startsWith(text)) {
            QTimer::singleShot(0, p, [p] { p->click(); });
            return;
        }
    ADD_FAILURE() << "no button " << text.toStdString();
}

// The point is in the control's own coordinates. A double click sends the double-click event in
// place of the press, without a single click before it. The assertion leaves only this helper, not
// the calling step.
void StudentsPanesMouse(QWidget* pWindow, int nId, const QPoint& at, Qt::MouseButton button, bool bDouble = false) {
    QWidget* pWidget = gui_test::Ctl<QWidget>(pWindow, nId);
    ASSERT_NE(pWidget, nullptr) << nId;
    const QPointF local(at);
    const QEvent::Type type = bDouble ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress;
    // From the event loop: the click may open a menu or a modal window of its own.
    QTimer::singleShot(0, pWidget, [pWidget, local, type, button] {
        // The press lists its button as held, while the release below lists none, which is how Qt
        // reports a real click. If the press opens a menu or dialog that runs its own loop, the
        // release is delivered only after that has closed.
        QMouseEvent press(type, local, pWidget->mapToGlobal(local), button, button, Qt::NoModifier);
        QApplication::sendEvent(pWidget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, pWidget->mapToGlobal(local), button, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(pWidget, &release);
    });
}

/// Makes the entry whose text starts with the text active and presses the key (Return chooses
/// it, Right opens its submenu).
void StudentsPanesMenuKey(QWidget* pPopup, const std::string& text, Qt::Key key) {
    auto* pMenu = qobject_cast<QMenu*>(pPopup);
    ASSERT_NE(pMenu, nullptr);
    for (QAction* pAction : pMenu->actions())
        if (pAction->text().remove('&').startsWith(QString::fromStdString(text))) {
            pMenu->setActiveAction(pAction);
            // The event queue takes ownership of both events and delivers them after the driver's
            // handler has returned. After Key_Right the submenu becomes the active popup, so the
            // next "menu" step receives the submenu and not this menu.
            QCoreApplication::postEvent(pMenu, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
            QCoreApplication::postEvent(pMenu, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
            return;
        }
    ADD_FAILURE() << "no menu entry " << text;
}

/// Where the student dialog's first request row shows a band of another group than the
/// request's (its timetable cell, laid out as the dialog lays it out), and that group; a point
/// outside the list and -1 when there is none.
std::pair<QPoint, int> StudentsPanesOtherGroupBand(CRok& rok, CZiak& z) {
    // A report of its own, built from the dialog's width, row and heading constants. A change to
    // the dialog's columns or sorting has to be repeated here, or the point found would miss the
    // band on screen.
    CReport grid;
    InstallStudentReportCells(grid);
    grid.m_pRok = &rok;
    grid.m_cellText = [](const CObject* p, int nId) { return static_cast<const CZiakPredmet*>(p)->GetColumnText(nId); };
    // The rectangle starts at 0,0, so the positions computed in it can be used directly as points
    // in the dialog's list, as long as that list is not scrolled.
    grid.m_clientRect = CRect(0, 0, kZiakDlgListWidth, 400);
    grid.AddColumn(23000, "#1011", ReportCellSeminarName, false, kZiakDlgSubjectColumnWidth);
    grid.AddColumn(23001, "#3578", ReportCellStudentTimetable, false, kZiakDlgGroupsColumnWidth);
    grid.m_nFillColumn = 1;
    grid.m_nFillMinWidth = kZiakDlgGroupsColumnWidth;
    grid.m_nRowHeight = kZiakDlgRowHeight;
    grid.m_nHeaderHeight = kZiakDlgHeaderHeight;
    // Set before the rows are added, so that row 0 is the request the dialog shows first.
    grid.m_sortKeys = {1};
    std::vector<CObject*> rows(z.m_lstZiakPredmety.begin(), z.m_lstZiakPredmety.end());
    grid.AddRows(rows);
    // The bands are read only after a paint; the recording device context makes that possible
    // without a window.
    CRecordingDC dc;
    grid.OnPaint(dc, grid.m_clientRect);
    const auto* pRequest = static_cast<const CZiakPredmet*>(grid.GetItemData(0));
    const auto* pCell = DynamicDowncast<CReportItemStudentPuxvrh>(grid.GetCell(0, 1));
    // A cell of another type gives a null pointer, which ends the loop at once and leads to the
    // "none" answer.
    for (int b = 0; pCell && b < pCell->m_nBandCount; ++b) {
        const CHodina* pLesson = pCell->m_bandLessons[static_cast<std::size_t>(b)];
        // For a request in section 1 whose cell shows bands of sections 1 and 2, the first is
        // skipped and the answer is the centre of the second band with 2.
        if (pLesson->m_nSeminarGroup == pRequest->GetSeminarGroup()) continue;
        const CPoint at = pCell->m_bandRects[static_cast<std::size_t>(b)].CenterPoint();
        return {QPoint(at.x, at.y), pLesson->m_nSeminarGroup};
    }
    return {QPoint(-1, -1), -1};
}

// Saves what the widget looks like now under the artifact folder. Called before a step's click, it
// records the state that the previous step led to.
void StudentsPanesShot(QWidget* pWindow, const std::string& name) {
    const std::filesystem::path dir = gui_test::ArtifactDir() / "students";
    std::filesystem::create_directories(dir);
    pWindow->grab().save(QString::fromStdString((dir / name).string()));
}

// Gives each test a running application with its own copy of the demo school. The tests change the
// document in memory, so none of them may rely on what another one left behind.
class StudentsPanesWindowTest : public CAppGuiTest {
protected:
    StudentsPanesWindowTest() : CAppGuiTest("pux-students-panes-gui-") {}
    void SetUp() override {
        CAppGuiTest::SetUp();
        // The user and temp folders lie under the test's root, which keeps settings written by the
        // application apart from those of a real user.
        m_pApp = std::make_unique<CPuxApp>(
            SAppEnvironment{GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
        ASSERT_TRUE(m_pApp->InitInstance({}));
        // The document is opened from a copy, so the demo that ships with the program stays as it
        // is.
        std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", m_root / "demo.pux");
        m_pDoc = m_pApp->OpenDocumentFile((m_root / "demo.pux").string());
        ASSERT_NE(m_pDoc, nullptr);
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        // Google Test calls TearDown even when an assertion in SetUp failed, so the application
        // may not exist yet.
        if (m_pApp) {
            // No script plays here to answer a window, hence the quiet mode while the main window
            // closes. It is switched off again because it is not part of this fixture and would
            // carry over to the next test.
            SetQuietMode(true);
            GetMainWindowHost()->CloseMainWindow();
            m_pApp->ExitInstance();
            SetQuietMode(false);
            // The application goes before the base class cleans up, since its user and temp
            // folders lie under that root.
            m_pApp.reset();
        }
        CAppGuiTest::TearDown();
    }

    std::unique_ptr<CPuxApp> m_pApp;
    // Borrowed from the application and not deleted here; it must not be used once TearDown has
    // begun.
    CPuxDoc* m_pDoc = nullptr;
};

TEST_F(StudentsPanesWindowTest, SubjectMenuRunsTheAssignmentSearchAndSearchFindsStudents) {
    CRok& rok = *m_pDoc->m_pRok;
    ASSERT_GT(rok.m_lstZiaci.GetCount(), 0);
    // The state before the script, kept by position in the student list. The comparison at the end
    // uses the same indexes, so the script must not add, remove or reorder students.
    std::vector<CTrieda*> classesBefore;
    std::vector<std::string> sectionsBefore;
    for (CZiak* z : rok.m_lstZiaci) {
        classesBefore.push_back(z->m_pTrieda);
        sectionsBefore.push_back(z->GetColumnText(2009));
    }
    // Filled by one step and read by later ones, so those steps capture it by reference. If no
    // band is found, the section stays -1 and the menu step finds no matching entry.
    std::pair<QPoint, int> band{QPoint(-1, -1), -1};
    const std::vector<std::string> left = RunStudentsPanesScript(
        *m_pApp, kYearCommandStudents,
        {{"dialog703",
          [](QWidget* p) {
              StudentsPanesShot(p, "students_panes.png");
              // The summary row of the subject pane: every subject.
              StudentsPanesMouse(p, IDC_STUDENTS_SUBJECTS, QPoint(40, 30), Qt::RightButton);
          }},
         {"menu", [](QWidget* p) { StudentsPanesMenuKey(p, "Advanced (beta)", Qt::Key_Right); }},
         {"menu",
          [](QWidget* p) {
              StudentsPanesShot(p, "subject_menu.png");
              StudentsPanesMenuKey(p, "Assign students to classes", Qt::Key_Return);
          }},
         {"dialog801",
          [](QWidget* p) {
              StudentsPanesShot(p, "assign.png");
              StudentsPanesClick(p, IDC_ASSIGN_START);
          }},
         {"dialog801",
          [](QWidget* p) {
              // The dialog is the same as in the step before, so it has to settle again. That
              // gives the search about 100 ms to run before it is photographed and stopped.
              StudentsPanesShot(p, "assign_running.png");
              StudentsPanesClick(p, IDC_ASSIGN_STOP);
          }},
         {"box",
          [](QWidget* p) {
              StudentsPanesShot(p, "assign_question.png");
              StudentsPanesClickText(p, QStringLiteral("No"));
          }},
         {"dialog801",
          [](QWidget* p) {
              StudentsPanesShot(p, "assign_idle.png");
              StudentsPanesClick(p, IDCANCEL);
          }},
         {"dialog703", [](QWidget* p) { StudentsPanesClick(p, IDC_STUDENTS_SEARCH); }},
         {"dialog724",
          [](QWidget* p) {
              auto* pEdit = gui_test::Ctl<QLineEdit>(p, IDC_ZIAK_SEARCH_NAME);
              // A failed assertion leaves only this step. The dialog would then stay open until
              // the driver reports it as unexpected and closes it.
              ASSERT_NE(pEdit, nullptr);
              pEdit->setFocus();
              for (const QChar c : QStringLiteral("kova")) {
                  // The letters go in as key presses carrying only their text, the way typed input
                  // reaches the edit, rather than by setting its text.
                  QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                  QApplication::sendEvent(pEdit, &press);
              }
              StudentsPanesShot(p, "search.png");
              StudentsPanesClick(p, IDOK);
          }},
         {"box",
          [](QWidget* p) {
              const auto* pText = p->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
              // The count ends the message, so only a count of exactly zero is refused: ": 10"
              // ends in "0" but not in ": 0".
              EXPECT_TRUE(pText && !pText->text().endsWith(QStringLiteral(": 0"))) << "the search found students";
              StudentsPanesClickText(p, QStringLiteral("OK"));
          }},
         {"dialog703",
          [](QWidget* p) {
              StudentsPanesShot(p, "students_found.png");
              // The first student's dialog, then its request menu.
              StudentsPanesMouse(p, IDC_STUDENTS_LIST, QPoint(40, 30), Qt::LeftButton, true);
          }},
         {"dialog482", [&](QWidget* p) { StudentsPanesMouse(p, IDC_ZIAK_REQUESTS, QPoint(300, 30), Qt::RightButton); }},
         {"menu",
          [](QWidget* p) {
              StudentsPanesShot(p, "request_menu.png");
              // The demo's students are locked in their sections: unlock first.
              StudentsPanesMenuKey(p, "Unlock", Qt::Key_Return);
          }},
         {"dialog482",
          [&](QWidget* p) {
              // A band of another section in the first request's timetable cell.
              band = StudentsPanesOtherGroupBand(rok, *rok.m_lstZiaci[0]);
              // Sections count from 1 here, so both 0 and the -1 of "no band" fail.
              EXPECT_GT(band.second, 0) << "the first request shows another section";
              StudentsPanesMouse(p, IDC_ZIAK_REQUESTS, band.first, Qt::RightButton);
          }},
         {"menu",
          [&](QWidget* p) {
              // Move and let the generator rearrange the others, then refuse the changes.
              StudentsPanesMenuKey(p, "Move to section " + std::to_string(band.second) + " and rearrange",
                                   Qt::Key_Return);
          }},
         {"dialog797",
          [](QWidget* p) {
              StudentsPanesShot(p, "student_changes.png");
              StudentsPanesClick(p, 7);
          }},
         {"dialog482", [](QWidget* p) { StudentsPanesClick(p, IDOK); }},
         {"dialog703", [](QWidget* p) { StudentsPanesClick(p, IDOK); }}});
    // The message is built only when the expectation fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(left.empty()) << left.front();
    // The search was stopped and its solution refused, the changes too: every student keeps its
    // class and its sections.
    for (int i = 0; i < rok.m_lstZiaci.GetCount(); ++i)
        EXPECT_EQ(rok.m_lstZiaci[i]->m_pTrieda, classesBefore[static_cast<std::size_t>(i)]);
    const CZiak* pFirst = rok.m_lstZiaci[0];
    // Collected only for the failure message: the section numbers of the first student's requests,
    // next to the text that differs.
    std::string groups;
    for (CObject* p : pFirst->m_lstZiakPredmety)
        groups += std::to_string(static_cast<const CZiakPredmet*>(p)->GetSeminarGroup()) + " ";
    EXPECT_EQ(pFirst->GetColumnText(2009), sectionsBefore[0]) << groups;
}

}  // namespace

namespace {

// The import button takes a student with requests from the clipboard, "Assign randomly" places
// the open requests, and the export menu writes a template export that another XML reader opens.
TEST_F(StudentsPanesWindowTest, ImportAssignRandomlyAndTemplateExportFromTheButtons) {
    CRok& rok = *m_pDoc->m_pRok;
    ASSERT_FALSE(rok.m_lstTriedy.IsEmpty());
    ASSERT_FALSE(rok.m_lstPredmety.IsEmpty());
    const std::string className = rok.m_lstTriedy[0]->GetShortName();
    const std::string subject = rok.m_lstPredmety[0]->GetName();
    // Each line holds name, class and subject, separated by tabs. The second names a class that
    // should not exist, so the import has one good line and one to complain about. The clipboard
    // must be filled before the script presses the import button.
    QGuiApplication::clipboard()->setText(
        QString::fromStdString("Zed Window\t" + className + "\t" + subject + "\nNo Class\tnowhere\t" + subject + "\n"));
    const std::filesystem::path out = m_root / "students_in_subjects.xml";
    // Answers the save request with a fixed path, so no file dialog appears that the script could
    // not drive. It refers to the local path and therefore must be removed before the test ends.
    SetSaveFileChooser([&out](const std::string&, const std::string&,
                              const std::string&) -> std::optional<std::string> { return out.string(); });
    // Placed cards bring one more message box before the result, so the script's length depends on
    // the demo's timetable.
    bool bPlacedCards = false;
    for (CKarta* pKarta : rok.m_lstKarty) bPlacedCards = bPlacedCards || pKarta->IsPlaced();
    std::vector<SStudentsPanesStep> steps = {
        {"dialog703", [](QWidget* p) { StudentsPanesClick(p, IDC_STUDENTS_IMPORT); }},
        {"menu", [](QWidget* p) { StudentsPanesMenuKey(p, "Students and requests", Qt::Key_Return); }},
        {"box",
         [](QWidget* p) {
             const auto* pText = p->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
             EXPECT_TRUE(pText && pText->text().contains(QStringLiteral("Line 2: no class")))
                 << (pText ? pText->text().toStdString() : std::string());
             StudentsPanesShot(p, "import_question.png");
             StudentsPanesClickText(p, QStringLiteral("Yes"));
         }},
        {"dialog703",
         [](QWidget* p) {
             StudentsPanesShot(p, "imported.png");
             StudentsPanesClick(p, IDC_STUDENTS_ASSIGN_RANDOMLY);
         }},
        {"box", [](QWidget* p) { StudentsPanesClickText(p, QStringLiteral("Yes")); }}};
    if (bPlacedCards) steps.push_back({"box", [](QWidget* p) { StudentsPanesClickText(p, QStringLiteral("OK")); }});
    steps.push_back({"box", [](QWidget* p) {
                         StudentsPanesShot(p, "assign_randomly_result.png");
                         StudentsPanesClickText(p, QStringLiteral("OK"));
                     }});
    steps.push_back({"dialog703", [](QWidget* p) { StudentsPanesClick(p, IDC_STUDENTS_EXPORT); }});
    steps.push_back({"menu", [](QWidget* p) {
                         StudentsPanesShot(p, "export_menu.png");
                         // The caption is put together from the program's own translated texts, so
                         // it follows the wording of the menu.
                         StudentsPanesMenuKey(p, TranslateText("#1000") + " - " + TranslateText("#3645"),
                                              Qt::Key_Return);
                     }});
    steps.push_back({"dialog703", [](QWidget* p) { StudentsPanesClick(p, IDOK); }});
    const std::vector<std::string> left = RunStudentsPanesScript(*m_pApp, kYearCommandStudents, steps);
    EXPECT_TRUE(left.empty()) << left.front();
    // Takes back the chooser that refers to the local path.
    SetSaveFileChooser({});
    CZiak* pZed = nullptr;
    for (CZiak* z : rok.m_lstZiaci)
        if (z->GetName() == "Zed Window") pZed = z;
    ASSERT_NE(pZed, nullptr);
    // With false the request is only looked up, not created, so a null answer means the import did
    // not bring it in.
    EXPECT_NE(pZed->GetZiakPredmet(rok.m_lstPredmety[0], false), nullptr);
    // Independent count: no lesson holds more students than its capacity.
    std::map<const CHodina*, int> counts;
    for (const CZiak* z : rok.m_lstZiaci)
        for (CObject* p : z->m_lstHodiny) ++counts[static_cast<const CHodina*>(p)];
    for (const auto& [pHodina, n] : counts) {
        // A negative maximum means that the lesson has no limit to check.
        if (pHodina->GetMaxStudents() >= 0) {
            EXPECT_LE(n, pHodina->GetMaxStudents());
        }
    }
    ASSERT_TRUE(std::filesystem::exists(out));
    // Tried first, so that a missing interpreter is not mistaken for a bad export.
    ASSERT_EQ(std::system("python3 -c 'import xml.dom.minidom' > /dev/null 2>&1"), 0) << "no python3";
    // The script exits with 0 only if the file parses, has at least two worksheets and contains no
    // "{", the sign of a template field left unfilled. A parse error raises an exception, which
    // also gives a non-zero exit status.
    const std::string check =
        "python3 -c \"import sys, xml.dom.minidom as m; d = m.parse(sys.argv[1]); "
        "ns = 'urn:schemas-microsoft-com:office:spreadsheet'; "
        "sheets = d.getElementsByTagNameNS(ns, 'Worksheet'); "
        "sys.exit(0 if len(sheets) >= 2 and '{' not in d.documentElement.toxml() else 1)\" " +
        out.string();
    EXPECT_EQ(std::system(check.c_str()), 0);
}

/// The name of the demo year's seminar view of the kind, as the view list shows it.
QString StudentsPanesViewName(const CRok& rok, int nKind) {
    for (const CPohladSeminar* p : rok.m_lstPohladySeminar)
        if (p->m_nType == nKind) return QString::fromStdString(p->GetName());
    // An empty name stands for "no such view"; a caller that depends on the view has to check for
    // it.
    return {};
}

TEST_F(StudentsPanesWindowTest, SeminarViewsNarrowColumnsAndTheLayoutComeBack) {
    CRok& rok = *m_pDoc->m_pRok;
    // The views must exist before their names are looked up.
    rok.EnsureSeminarPohlady();
    const QString subjects = StudentsPanesViewName(rok, kStudentsViewSubjects);
    ASSERT_FALSE(subjects.isEmpty());
    // A window size saved earlier; the split ratios not saved yet.
    CSettings& s = *rok.m_pSettings;
    // Left, top, right and bottom, so the dialog should open 1024 wide and 768 high.
    s.m_rcWindow = {0, 0, 1024, 768};
    // -1 marks a ratio that was never saved. Starting from it proves that the values checked later
    // come from this run.
    ASSERT_EQ(s.m_dSplitHorizontal, -1.0);
    const std::vector<std::string> left = RunStudentsPanesScript(
        *m_pApp, kYearCommandStudents,
        {{"dialog703",
          [&subjects](QWidget* p) {
              EXPECT_EQ(p->size(), QSize(1024, 768));
              gui_test::ChooseText(p, IDC_STUDENTS_VIEWS, subjects);
              StudentsPanesShot(p, "students_subjects_view.png");
              auto* pNarrow = gui_test::Ctl<QAbstractButton>(p, IDC_STUDENTS_COLUMN_FORM);
              ASSERT_NE(pNarrow, nullptr);
              EXPECT_FALSE(pNarrow->isChecked());
              StudentsPanesClick(p, IDC_STUDENTS_COLUMN_FORM);
          }},
         {"dialog703",
          [](QWidget* p) {
              // Checked in a step of its own, because the click posted by the previous step takes
              // effect only after that step has returned.
              EXPECT_TRUE(gui_test::Ctl<QAbstractButton>(p, IDC_STUDENTS_COLUMN_FORM)->isChecked());
              StudentsPanesShot(p, "students_narrow.png");
              // The user moves the bars: the student pane 70 % of the width, the class pane
              // 40 % of the side panes' height (both above the panes' minimum sizes).
              auto* pColumns = p->findChild<QSplitter*>(QStringLiteral("columnSplitter"));
              auto* pRows = p->findChild<QSplitter*>(QStringLiteral("rowSplitter"));
              ASSERT_TRUE(pColumns && pRows);
              // The panes' sizes without the bar between them. The second part is what remains
              // after rounding the first down, so the sum stays exact: 1001 gives 700 and 301.
              const int nWidth = pColumns->sizes()[0] + pColumns->sizes()[1];
              const int nHeight = pRows->sizes()[0] + pRows->sizes()[1];
              pColumns->setSizes({nWidth * 7 / 10, nWidth - nWidth * 7 / 10});
              pRows->setSizes({nHeight * 4 / 10, nHeight - nHeight * 4 / 10});
              StudentsPanesClick(p, IDC_STUDENTS_VIEW_CUSTOMIZE);
          }},
         // The current view's texts: the customise dialog, left with Cancel.
         {"dialog587",
          [](QWidget* p) {
              StudentsPanesShot(p, "students_customize_view.png");
              StudentsPanesClick(p, IDCANCEL);
          }},
         {"dialog703", [](QWidget* p) { StudentsPanesClick(p, IDOK); }}});
    EXPECT_TRUE(left.empty()) << left.front();
    // The narrow form is kept per view: the subjects view's flag is set while the other one stays
    // off.
    EXPECT_TRUE(s.m_bAltColumns9);
    EXPECT_FALSE(s.m_bAltColumns10);
    // Only the extents are compared, since the window may have been placed elsewhere on the
    // screen.
    EXPECT_EQ(s.m_rcWindow[2] - s.m_rcWindow[0], 1024);
    EXPECT_EQ(s.m_rcWindow[3] - s.m_rcWindow[1], 768);
    // The split ratios where the user left the bars.
    EXPECT_NEAR(s.m_dSplitHorizontal, 0.7, 0.02);
    EXPECT_NEAR(s.m_dSplitVertical, 0.4, 0.02);
    for (const char* pszName : {kStudentsLayoutReport, kStudentsLayoutClasses, kStudentsLayoutSubjects})
        EXPECT_NE(s.FindLayout(pszName), nullptr) << pszName;

    // Opened again: the saved size, and the narrow form of the subjects view.
    const QString divisions = StudentsPanesViewName(rok, kStudentsViewDivisions);
    // The second run uses the same document and settings in memory, so it tests what the first run
    // stored when the dialog closed.
    const std::vector<std::string> again = RunStudentsPanesScript(
        *m_pApp, kYearCommandStudents,
        {{"dialog703",
          [&divisions](QWidget* p) {
              EXPECT_EQ(p->size(), QSize(1024, 768));
              // The bars come back where they were left.
              const auto share = [p](const char* pszName) {
                  auto* pSplitter = p->findChild<QSplitter*>(QString::fromLatin1(pszName));
                  // A missing splitter gives -1, which fails the comparison instead of crashing.
                  // Sizes of 700 and 300 give 0.7.
                  if (!pSplitter) return -1.0;
                  const QList<int> sizes = pSplitter->sizes();
                  return static_cast<double>(sizes[0]) / (sizes[0] + sizes[1]);
              };
              EXPECT_NEAR(share("columnSplitter"), 0.7, 0.02);
              EXPECT_NEAR(share("rowSplitter"), 0.4, 0.02);
              StudentsPanesShot(p, "students_picks_view.png");
              gui_test::ChooseText(p, IDC_STUDENTS_VIEWS, divisions);
          }},
         {"dialog703",
          [&subjects](QWidget* p) {
              StudentsPanesShot(p, "students_divisions_view.png");
              gui_test::ChooseText(p, IDC_STUDENTS_VIEWS, subjects);
          }},
         {"dialog703", [](QWidget* p) {
              // The other view was shown in between, so the button's state must come from the
              // stored setting and not from the control itself.
              EXPECT_TRUE(gui_test::Ctl<QAbstractButton>(p, IDC_STUDENTS_COLUMN_FORM)->isChecked());
              StudentsPanesClick(p, IDOK);
          }}});
    EXPECT_TRUE(again.empty()) << again.front();
}

TEST_F(StudentsPanesWindowTest, AHeadingsValueFiltersTheStudents) {
    CRok& rok = *m_pDoc->m_pRok;
    rok.EnsureSeminarPohlady();
    ASSERT_GE(rok.m_lstZiaci.GetCount(), 3);
    // Two students request the first subject (the first subject column), one marked "Lab".
    CPredmet* pFirst = rok.m_lstPredmety.GetAt(0);
    CZiak* pLab = rok.m_lstZiaci[0];
    // With true the request is created if the student has none, so the result can be used at once.
    pLab->GetZiakPredmet(pFirst, true)->m_strHintNazov = "Lab";
    rok.m_lstZiaci[1]->GetZiakPredmet(pFirst, true)->m_strHintNazov = "Field";
    // The heading of the first subject column: right of the five fixed columns.
    int nLeft = 0;
    for (const auto& [caption, nWidth] : std::vector<std::pair<const char*, int>>{
             {"#1635", 140}, {"#1035", 50}, {"#3374", 30}, {"#2143", 30}, {"#3409", 40}})
        nLeft += StudentsCaptionWidth(TranslateText(caption), nWidth);
    const QString subjects = StudentsPanesViewName(rok, kStudentsViewSubjects);
    QString status;
    const std::vector<std::string> left = RunStudentsPanesScript(
        *m_pApp, kYearCommandStudents,
        {{"dialog703",
          [&subjects](QWidget* p) {
              // No size has been saved in this test, so it sets one; the computed point holds only
              // while the heading is in view and the list is not scrolled sideways.
              p->resize(1024, 768);
              gui_test::ChooseText(p, IDC_STUDENTS_VIEWS, subjects);
          }},
         {"dialog703",
          [nLeft](QWidget* p) { StudentsPanesMouse(p, IDC_STUDENTS_LIST, QPoint(nLeft + 8, 8), Qt::RightButton); }},
         {"menu",
          [](QWidget* p) {
              StudentsPanesShot(p, "students_heading_menu.png");
              StudentsPanesMenuKey(p, "Lab", Qt::Key_Return);
          }},
         {"dialog703", [&status](QWidget* p) {
              StudentsPanesShot(p, "students_heading_filter.png");
              // The text is copied out because the label is gone once the dialog has closed.
              if (auto* pStatus = gui_test::Ctl<QLabel>(p, IDC_STUDENTS_STATUS)) status = pStatus->text();
              StudentsPanesClick(p, IDOK);
          }}});
    EXPECT_TRUE(left.empty()) << left.front();
    // The status line names the active filter by its value in brackets, which tells a filtered
    // list from one that merely happens to be short.
    EXPECT_TRUE(status.contains(QStringLiteral(": Lab)"))) << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral(" 1"))) << status.toStdString();
}

}  // namespace
