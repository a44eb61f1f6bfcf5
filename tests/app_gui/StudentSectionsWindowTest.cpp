// Sections as a user makes them: the ribbon's Seminars command opens the students dialog over
// the demo school; five students are added one by one, each with a course request for an
// elective; the dialog's Sections menu makes entire-class sections through the add-course
// dialog; the student search finds them; the course groups dialog and the joined classes
// dialog are shown. The windows are saved as PNGs.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppDemoGuiTest.h"
#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "document/CPuxDoc.h"
#include "document/RecordEditors.h"
#include "gui/GuiTestUtil.h"
#include "lessons/CHodina.h"
#include "lessons/dlg/CHodinaAddCourseDlg.h"
#include "model/CRok.h"
#include "platform/MainWindowHost.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
#include "students/dlg/CCourseGroupsDlg.h"
#include "students/dlg/CSpojeneTriedyViacDlg.h"
#include "students/dlg/CStudentStatisticsDlg.h"
#include "students/dlg/CStudentsDlg.h"
#include "students/dlg/CZiakDlg.h"
#include "students/dlg/CZiakSearchDlg.h"
#include "ui/CVyberDlg.h"

namespace {

// A scripted reaction to one window. The test builds a list of these in the order the windows are
// expected, and SectionsGuiRun hands each act the window whose name matches. A window that comes
// up several times, such as the students dialog, needs a step for each visit.
struct SSectionsGuiStep {
    std::string m_strWindow;  ///< "dialog" and the template, "box", or "menu" (a popup menu)
    // Called from inside the timer's handler, so it must return promptly. A click that may open
    // another modal window is posted through the click helpers rather than made directly.
    std::function<void(QWidget*)> m_act;
};

// The label is looked for first, so a message box answers "box" whatever its object name is. Other
// windows answer their object name, which is what SectionsGuiDialog builds for a step.
std::string SectionsGuiWindowName(QWidget* pWindow) {
    if (pWindow->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) return "box";
    return pWindow->objectName().toStdString();
}

// The name a dialog made from that template carries, so 482 gives "dialog482".
std::string SectionsGuiDialog(int nTemplate) { return "dialog" + std::to_string(nTemplate); }

// Finds the ribbon button of a command the way a user would, by turning the ribbon's tabs until it
// shows. The tab that holds it stays current. Answers null when there is no main window or when no
// visible tab shows the button.
QAbstractButton* SectionsGuiRibbonButton(int nId) {
    QMainWindow* pWindow = nullptr;
    for (QWidget* p : QApplication::topLevelWidgets())
        if (auto* pMain = qobject_cast<QMainWindow*>(p)) pWindow = pMain;
    if (!pWindow) return nullptr;
    // Several buttons may share the command's object name, and one on a tab that is not current is
    // not visible. Only a visible one is answered.
    const auto visible = [&]() -> QAbstractButton* {
        for (QAbstractButton* p : pWindow->findChildren<QAbstractButton*>(QStringLiteral("cmd_%1").arg(nId)))
            if (p->isVisible()) return p;
        return nullptr;
    };
    auto* pTabs = pWindow->findChild<QTabBar*>(QStringLiteral("puxRibbonTabs"));
    // The button is looked for before each turn, so nothing is switched when the current tab
    // already shows it. Tabs that are hidden themselves are passed over.
    for (int i = 0; !visible() && pTabs && i < pTabs->count(); ++i) {
        if (!pTabs->isTabVisible(i)) continue;
        pTabs->setCurrentIndex(i);
        // Lets the newly chosen tab lay out and show its buttons before visible() looks again.
        QApplication::processEvents();
    }
    return visible();
}

/// Runs the action (a click that opens a modal window) while a timer plays the steps on the
/// windows and popup menus in turn; a window no step expects is closed. Answers the steps not
/// played.
std::vector<std::string> SectionsGuiRun(const std::function<void()>& start, std::vector<SSectionsGuiStep> steps) {
    std::size_t nNext = 0;
    int nIdleTicks = 0;
    QWidget* pSeen = nullptr;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        // An open popup is handled before the modal window beneath it. While it is up, the idle
        // count stands still and the modal window gets no step.
        if (auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            if (nNext < steps.size() && steps[nNext].m_strWindow == "menu") {
                nIdleTicks = 0;
                steps[nNext++].m_act(pMenu);
            }
            return;
        }
        QWidget* pModal = QApplication::activeModalWidget();
        // A window counts as settled only when two successive looks at the modal window find the
        // same one, so it has had about 50 ms to show itself before a step touches it. With no
        // modal window the tick ends here. pSeen is only compared, never dereferenced.
        const bool bSettled = pModal && pModal == pSeen;
        pSeen = pModal;
        if (!bSettled) return;
        if (nNext < steps.size() && SectionsGuiWindowName(pModal) == steps[nNext].m_strWindow) {
            nIdleTicks = 0;
            // The index moves on before the act's body runs, so a step is played at most once even
            // if the act processes events.
            steps[nNext++].m_act(pModal);
        } else if (++nIdleTicks > 200) {
            // Reached on the 201st idle tick, about ten seconds at 50 ms each. The wait leaves
            // time for a menu or the next window to appear. Closing the window lets a blocked
            // start() go on, so the test fails instead of hanging. The pending step is not used up
            // and may still match a later window.
            ADD_FAILURE() << "unexpected window " << SectionsGuiWindowName(pModal);
            nIdleTicks = 0;
            QTimer::singleShot(0, pModal, [pModal] { pModal->close(); });
        }
    });
    // The timer has to run before start(), because start() returns only after the modal window it
    // opened has closed. Until then the steps are played from that window's own event loop.
    driver.start(50);
    start();
    driver.stop();
    std::vector<std::string> left;
    // Steps are played strictly in order, so those left are the tail of the list: with three steps
    // and nNext at 1, the names of the second and third are answered.
    for (std::size_t i = nNext; i < steps.size(); ++i) left.push_back(steps[i].m_strWindow);
    return left;
}

// Clicks the first button whose control id property or object name carries nId. The id must not be
// 0, since a button without the property reads as 0 too. When none matches, the test is marked
// failed but goes on.
void SectionsGuiClick(QWidget* pWindow, int nId) {
    for (QAbstractButton* p : pWindow->findChildren<QAbstractButton*>())
        if (p->property("puxControlId").toInt() == nId || p->objectName() == QStringLiteral("button%1").arg(nId)) {
            // Posted, not called directly: the click may open a modal dialog, and its event loop
            // would then run inside the driver's timeout handler. Qt does not fire a timer again
            // while its handler is still running, so the next step would never come. With p as the
            // context, the click is dropped if the button is destroyed first.
            QTimer::singleShot(0, p, [p] { p->click(); });
            return;
        }
    ADD_FAILURE() << "no button " << nId;
}

// Clicks the first visible button whose caption starts with the text, ignoring the & that marks a
// shortcut letter. An empty text therefore takes the first visible button.
void SectionsGuiClickText(QWidget* pBox, const QString& text) {
    for (QAbstractButton* p : pBox->findChildren<QAbstractButton*>())
        if (p->isVisible() && QString(p->text()).remove(QLatin1Char('&')).startsWith(text)) {
            QTimer::singleShot(0, p, [p] { p->click(); });
            return;
        }
    ADD_FAILURE() << "no button " << text.toStdString();
}

// Saves under the students artifact folder, creating it when needed. A second picture of the same
// name replaces the first.
void SectionsGuiShot(QWidget* pWindow, const std::string& name) {
    const std::filesystem::path dir = gui_test::ArtifactDir() / "students";
    std::filesystem::create_directories(dir);
    pWindow->grab().save(QString::fromStdString((dir / name).string()));
}

/// Chooses the popup menu's entry with that text.
void SectionsGuiMenu(QWidget* pWidget, const QString& text) {
    // The assertion leaves only this function, so the steps after it are still played. The entry's
    // text must match exactly.
    auto* pMenu = qobject_cast<QMenu*>(pWidget);
    ASSERT_NE(pMenu, nullptr);
    for (QAction* pAction : pMenu->actions())
        if (pAction->text() == text) {
            SectionsGuiShot(pMenu, "sections_menu.png");
            // The entry is made the active one and then Return is sent to the menu, so the choice
            // goes through the menu's own key handling. The function returns straight after, as
            // the menu may be closing by then.
            pMenu->setActiveAction(pAction);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(pMenu, &enter);
            return;
        }
    ADD_FAILURE() << "no menu entry " << text.toStdString();
}

class StudentSectionsWindowTest : public CAppDemoGuiTest {
protected:
    StudentSectionsWindowTest() : CAppDemoGuiTest("pux-sections-gui-") {}
};

TEST_F(StudentSectionsWindowTest, FiveStudentsWithRequestsGetEntireClassSections) {
    CRok& rok = *m_pDoc->m_pRok;
    // The first two classes are used below, three students in one and two in the other.
    ASSERT_GE(rok.m_lstTriedy.GetCount(), 2);
    // An elective of its own, so that no lesson of the demo stands in the way.
    auto* pElective = new CPredmet;
    pElective->m_strName = "Pottery";
    pElective->m_strShortName = "Pot";
    pElective->m_nRecordId = rok.m_lstPredmety.GetNextFreeId();
    rok.AddPredmet(pElective);
    const QString classA = QString::fromStdString(rok.m_lstTriedy.GetAt(0)->GetName());
    const QString classB = QString::fromStdString(rok.m_lstTriedy.GetAt(1)->GetName());
    const std::vector<std::pair<QString, QString>> students = {{QStringLiteral("Ada"), classA},
                                                               {QStringLiteral("Ben"), classA},
                                                               {QStringLiteral("Cleo"), classA},
                                                               {QStringLiteral("Dov"), classB},
                                                               {QStringLiteral("Eli"), classB}};

    std::vector<SSectionsGuiStep> steps;
    bool bFirst = true;
    // Each student takes five steps: Add in the students dialog, the answer in the box, the name
    // and class in dialog 482, the subject in dialog 705, and OK back in dialog 482. The students
    // dialog then comes up again for the next one.
    for (const auto& [name, cls] : students) {
        // bFirst is copied when the step is made, not when it is played. Only the first student's
        // step holds true, so the picture shows the dialog before anyone is added.
        steps.push_back({SectionsGuiDialog(IDD_STUDENTS), [bFirst](QWidget* p) {
                             if (bFirst) SectionsGuiShot(p, "seminars.png");
                             SectionsGuiClick(p, IDC_STUDENTS_ADD);
                         }});
        steps.push_back(
            {"box", [](QWidget* p) { SectionsGuiClickText(p, QString::fromStdString(TranslateText("#3392"))); }});
        steps.push_back({SectionsGuiDialog(482), [name, cls](QWidget* p) {
                             gui_test::TypeText(p, IDC_ZIAK_FIRST, name, true);
                             gui_test::TypeText(p, IDC_ZIAK_LAST, QStringLiteral("Potter"), true);
                             gui_test::ChooseText(p, IDC_ZIAK_CLASS, cls);
                             SectionsGuiClick(p, IDC_ZIAK_ADD);
                         }});
        steps.push_back({SectionsGuiDialog(705), [](QWidget* p) {
                             gui_test::ChooseText(p, IDC_ZP_SUBJECT, QStringLiteral("Pottery"));
                             SectionsGuiClick(p, IDOK);
                         }});
        steps.push_back({SectionsGuiDialog(482), [](QWidget* p) { SectionsGuiClick(p, IDOK); }});
        bFirst = false;
    }
    // Sections: the menu, the subject picked by its name, the add-course dialog's OK.
    steps.push_back({SectionsGuiDialog(IDD_STUDENTS), [](QWidget* p) {
                         SectionsGuiShot(p, "seminars_students.png");
                         SectionsGuiClick(p, IDC_STUDENTS_SECTIONS);
                     }});
    steps.push_back({"menu", [](QWidget* p) { SectionsGuiMenu(p, QStringLiteral("Create entire class sections")); }});
    steps.push_back({SectionsGuiDialog(IDD_VYBER), [](QWidget* p) {
                         auto* pNames = gui_test::Ctl<QPlainTextEdit>(p, IDC_VYBER_NAMES);
                         ASSERT_NE(pNames, nullptr);
                         pNames->setPlainText(QStringLiteral("Pottery"));
                         SectionsGuiClick(p, IDC_VYBER_ADD_NAMES);
                     }});
    // Adding the names brings up a box, which is answered with its first visible button whatever
    // its caption. The selection dialog is then current again and needs its own OK step.
    steps.push_back({"box", [](QWidget* p) {
                         for (QAbstractButton* b : p->findChildren<QAbstractButton*>())
                             if (b->isVisible()) {
                                 QTimer::singleShot(0, b, [b] { b->click(); });
                                 break;
                             }
                     }});
    steps.push_back({SectionsGuiDialog(IDD_VYBER), [](QWidget* p) { SectionsGuiClick(p, IDOK); }});
    steps.push_back({SectionsGuiDialog(IDD_HODINA_ADD_COURSE), [](QWidget* p) {
                         SectionsGuiShot(p, "add_course.png");
                         SectionsGuiClick(p, IDOK);
                     }});
    // The search finds the five by their last name.
    steps.push_back({SectionsGuiDialog(IDD_STUDENTS), [](QWidget* p) { SectionsGuiClick(p, IDC_STUDENTS_SEARCH); }});
    steps.push_back({SectionsGuiDialog(IDD_ZIAK_SEARCH), [](QWidget* p) {
                         // Typed in lower case although the students were entered as "Potter", so
                         // the search has to ignore case to find them.
                         gui_test::TypeText(p, IDC_ZIAK_SEARCH_NAME, QStringLiteral("potter"), true);
                         SectionsGuiShot(p, "sections_search.png");
                         SectionsGuiClick(p, IDOK);
                     }});
    steps.push_back({"box", [](QWidget* p) {
                         auto* pLabel = p->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                         ASSERT_NE(pLabel, nullptr);
                         // Looks for the digit 5 anywhere in the message, so the wording around
                         // the count does not matter.
                         EXPECT_TRUE(pLabel->text().contains(QStringLiteral("5"))) << pLabel->text().toStdString();
                         SectionsGuiClickText(p, QString());
                     }});
    // The course groups: a new group's editor, cancelled.
    steps.push_back({SectionsGuiDialog(IDD_STUDENTS), [](QWidget* p) {
                         SectionsGuiShot(p, "seminars_found.png");
                         SectionsGuiClick(p, IDC_STUDENTS_COURSE_GROUPS);
                     }});
    steps.push_back(
        {SectionsGuiDialog(IDD_COURSE_GROUPS), [](QWidget* p) { SectionsGuiClick(p, IDC_COURSE_GROUPS_NEW); }});
    steps.push_back({SectionsGuiDialog(IDD_COURSE_GROUP), [](QWidget* p) {
                         SectionsGuiShot(p, "course_group.png");
                         SectionsGuiClick(p, IDCANCEL);
                     }});
    steps.push_back({SectionsGuiDialog(IDD_COURSE_GROUPS), [](QWidget* p) {
                         SectionsGuiShot(p, "course_groups.png");
                         SectionsGuiClick(p, IDOK);
                     }});
    // The statistics of the requests, from the dialog's button.
    steps.push_back(
        {SectionsGuiDialog(IDD_STUDENTS), [](QWidget* p) { SectionsGuiClick(p, IDC_STUDENTS_STATISTICS); }});
    steps.push_back({SectionsGuiDialog(IDD_STUDENT_STATISTICS), [](QWidget* p) {
                         SectionsGuiShot(p, "student_statistics.png");
                         SectionsGuiClick(p, IDOK);
                     }});
    // The last step has to close the students dialog, since the ribbon click, and with it
    // SectionsGuiRun, returns only then.
    steps.push_back({SectionsGuiDialog(IDD_STUDENTS), [](QWidget* p) { SectionsGuiClick(p, IDOK); }});
    const int nLessonsBefore = rok.m_lstHodiny.GetCount();
    const std::vector<std::string> left = SectionsGuiRun(
        [] {
            QAbstractButton* pButton = SectionsGuiRibbonButton(kYearCommandStudents);
            // Leaves only the lambda. No window opens then, so every step is left over and the
            // check below fails as well.
            ASSERT_NE(pButton, nullptr) << "the ribbon shows Seminars";
            pButton->click();
        },
        std::move(steps));
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(left.empty()) << left.front();

    // Found in the year: five students, each requesting the elective, each in a seminar lesson
    // of its own class.
    int nFound = 0;
    for (CZiak* z : rok.m_lstZiaci) {
        if (z->m_strLastName != "Potter") continue;
        ++nFound;
        ASSERT_EQ(z->m_lstZiakPredmety.GetCount(), 1) << z->m_strName;
        const auto* pRequest = static_cast<CZiakPredmet*>(z->m_lstZiakPredmety.GetAt(0));
        EXPECT_EQ(pRequest->m_pPredmet, pElective);
        EXPECT_GE(pRequest->GetSeminarGroup(), 1) << z->m_strName;
        int nLessons = 0;
        for (CObject* p : z->m_lstHodiny) {
            const auto* h = static_cast<CHodina*>(p);
            // A student may also have lessons in other subjects, and only those of the elective
            // are counted.
            if (h->m_pPredmet != pElective) continue;
            ++nLessons;
            EXPECT_TRUE(h->m_lstSeminarTriedy.Contains(z->m_pTrieda)) << z->m_strName;
            // Together with the line above, this means the lesson's one class is the student's
            // own.
            EXPECT_EQ(h->m_lstSeminarTriedy.GetCount(), 1) << "entire-class sections do not mix classes";
        }
        EXPECT_EQ(nLessons, 1) << z->m_strName;
    }
    EXPECT_EQ(nFound, 5);
    // One new lesson for each class: Ada, Ben and Cleo share the first, Dov and Eli the second.
    EXPECT_EQ(rok.m_lstHodiny.GetCount(), nLessonsBefore + 2);
    EXPECT_TRUE(m_pDoc->IsModified());
}

TEST_F(StudentSectionsWindowTest, TheJoinedClassesDialogListsTheEntries) {
    CRok& rok = *m_pDoc->m_pRok;
    // A lesson on the stack that is not added to the year. It is declared before the dialog that
    // takes its address, so it is destroyed after it.
    CHodina lesson;
    for (CTrieda* c : rok.m_lstTriedy)
        if (CSkupina* g = c->GetEntireSkupina()) lesson.m_lstSkupiny.AddTail(g);
    lesson.m_lstSeminarTriedy.AddTail(rok.m_lstTriedy.GetAt(0));
    CSpojeneTriedyViacDlg dlg(&rok, &lesson);
    const std::vector<std::string> left =
        SectionsGuiRun([&dlg] { dlg.DoModal(); }, {{SectionsGuiDialog(IDD_SPOJENE_TRIEDY_VIAC), [](QWidget* p) {
                                                        SectionsGuiShot(p, "joined_classes.png");
                                                        SectionsGuiClick(p, IDCANCEL);
                                                    }}});
    EXPECT_TRUE(left.empty());
}

}  // namespace
