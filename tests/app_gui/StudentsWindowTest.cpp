// The students as a user reaches them: the ribbon's Students command opens the students
// dialog over the demo school; Add asks how many, the student dialog takes the name and the
// class, its Add opens the course request dialog for a subject; OK puts the student with the
// request into the year. The windows are saved as PNGs.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AppDemoGuiTest.h"
#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "document/CPuxDoc.h"
#include "document/RecordEditors.h"
#include "gui/GuiTestUtil.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/MainWindowHost.h"
#include "platform/MessageBox.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
#include "students/dlg/CStudentsDlg.h"
#include "students/dlg/CZiakDlg.h"
#include "ui/CMainFrame.h"

namespace {

// Opens the students dialogs through the ribbon and checks their effect on the school year, their
// texts and their layout. A script is a list of steps, each the name of a modal window and the
// action to play on it. The ribbon click stays inside the dialogs' own event loops until the last
// one closes, so a timer started beforehand plays the steps from within those loops. The actions
// queue their clicks instead of making them at once, since a click may open a further dialog and
// would hold up the timer's handler. The steps left unplayed come back to the test, which expects
// none.
struct SStudentsGuiStep {
    std::string m_strWindow;  ///< "dialog" and the template, or "box"
    std::function<void(QWidget*)> m_act;
};

// A message box is known by the name Qt gives its text label, so every message box answers "box"
// whatever it asks. Other windows answer their object name, such as "dialog703".
std::string StudentsGuiWindowName(QWidget* pWindow) {
    if (pWindow->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) return "box";
    return pWindow->objectName().toStdString();
}

/// The ribbon's button of the command, its tab brought to the front.
QAbstractButton* StudentsGuiRibbonButton(int nId) {
    QMainWindow* pWindow = nullptr;
    for (QWidget* p : QApplication::topLevelWidgets())
        if (auto* pMain = qobject_cast<QMainWindow*>(p)) pWindow = pMain;
    if (!pWindow) return nullptr;
    // Several buttons may carry the same command's name; only one that is shown now counts. The
    // search is made afresh on each call because bringing another tab to the front changes the
    // answer.
    const auto visible = [&]() -> QAbstractButton* {
        for (QAbstractButton* p : pWindow->findChildren<QAbstractButton*>(QStringLiteral("cmd_%1").arg(nId)))
            if (p->isVisible()) return p;
        return nullptr;
    };
    auto* pTabs = pWindow->findChild<QTabBar*>(QStringLiteral("puxRibbonTabs"));
    // The check comes before the tab change, so a button already on show leaves the ribbon as it
    // is. Otherwise the loop stops at the first tab that shows the button, and that tab stays in
    // front.
    for (int i = 0; !visible() && pTabs && i < pTabs->count(); ++i) {
        if (!pTabs->isTabVisible(i)) continue;
        pTabs->setCurrentIndex(i);
        // Lets the events of the tab change run before the button is looked for again.
        QApplication::processEvents();
    }
    return visible();
}

/// Clicks the ribbon's button while a timer plays the steps on the modal windows in turn; a
/// window no step expects is closed. Answers the steps not played.
std::vector<std::string> RunStudentsGuiScript(int nCommand, std::vector<SStudentsGuiStep> steps) {
    std::size_t nNext = 0;
    int nIdleTicks = 0;
    QWidget* pSeen = nullptr;
    QTimer driver;
    // The handler holds these locals by reference. That works because the timer is declared after
    // them and so is destroyed first, and because the function does not return while a dialog is
    // open.
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        QWidget* pModal = QApplication::activeModalWidget();
        // A window must be the active modal one at two ticks running before a step touches it,
        // which gives it time to finish opening. The remembered pointer is only compared, never
        // followed, so it may outlive its window.
        const bool bSettled = pModal && pModal == pSeen;
        pSeen = pModal;
        if (!bSettled) return;
        // Nothing here waits for the window to change, so two neighbouring steps with the same
        // name could both play on one window. The scripts below keep neighbouring names different.
        if (nNext < steps.size() && StudentsGuiWindowName(pModal) == steps[nNext].m_strWindow) {
            nIdleTicks = 0;
            // The step counts as played before its action runs, so an action that fails halfway is
            // not repeated and is not among the steps left.
            steps[nNext++].m_act(pModal);
        } else if (++nIdleTicks > 200) {
            ADD_FAILURE() << "unexpected window " << StudentsGuiWindowName(pModal);
            nIdleTicks = 0;
            // The window is the context object of the queued call, so the call is dropped if the
            // window is destroyed first.
            QTimer::singleShot(0, pModal, [pModal] { pModal->close(); });
        }
    });
    std::vector<std::string> left;
    QAbstractButton* pButton = StudentsGuiRibbonButton(nCommand);
    EXPECT_NE(pButton, nullptr) << "the ribbon shows command " << nCommand;
    if (pButton) {
        // Must start before the click, which does not return while the dialog is open.
        driver.start(50);
        pButton->click();  // returns once the dialog is closed
        driver.stop();
    }
    for (std::size_t i = nNext; i < steps.size(); ++i) left.push_back(steps[i].m_strWindow);
    return left;
}

// A button matches by its control id property or by the object name "button" with the id. A button
// without the property reads as 0, so 0 is no usable id here.
void StudentsGuiClick(QWidget* pWindow, int nId) {
    for (QAbstractButton* p : pWindow->findChildren<QAbstractButton*>())
        if (p->property("puxControlId").toInt() == nId || p->objectName() == QStringLiteral("button%1").arg(nId)) {
            // Queued so that the step's action returns before the click opens or closes a window.
            QTimer::singleShot(0, p, [p] { p->click(); });
            return;
        }
    ADD_FAILURE() << "no button " << nId;
}

/// Clicks the message box's button whose text starts with the given one.
void StudentsGuiClickText(QWidget* pBox, const QString& text) {
    // The ampersands marking keyboard shortcuts are taken out first: "&Add one student" still
    // starts with "Add one student".
    for (QAbstractButton* p : pBox->findChildren<QAbstractButton*>())
        if (QString(p->text()).remove(QLatin1Char('&')).startsWith(text)) {
            QTimer::singleShot(0, p, [p] { p->click(); });
            return;
        }
    ADD_FAILURE() << "no button " << text.toStdString();
}

void StudentsGuiShot(QWidget* pWindow, const std::string& name) {
    const std::filesystem::path dir = gui_test::ArtifactDir() / "students";
    std::filesystem::create_directories(dir);
    pWindow->grab().save(QString::fromStdString((dir / name).string()));
}

class StudentsWindowTest : public CAppDemoGuiTest {
protected:
    StudentsWindowTest() : CAppDemoGuiTest("pux-students-gui-") {}
};

TEST_F(StudentsWindowTest, TheRibbonEntersAStudentWithARequest) {
    CRok& rok = *m_pDoc->m_pRok;
    ASSERT_FALSE(rok.m_lstTriedy.IsEmpty());
    ASSERT_FALSE(rok.m_lstPredmety.IsEmpty());
    const QString className = QString::fromStdString(rok.m_lstTriedy.GetAt(0)->GetName());
    CPredmet* pSubject = rok.m_lstPredmety.GetAt(0);
    // The demo may have students of its own, so the test compares with this count and not with a
    // fixed number.
    const int nBefore = rok.m_lstZiaci.GetCount();
    // The student dialog has two steps because the request dialog opens over it and returns to it:
    // the first fills it in and asks for a request, the second confirms the student.
    const std::vector<std::string> left =
        RunStudentsGuiScript(kYearCommandStudents,
                             {{"dialog703",
                               [](QWidget* p) {
                                   StudentsGuiShot(p, "students.png");
                                   StudentsGuiClick(p, IDC_STUDENTS_ADD);
                               }},
                              {"box", [](QWidget* p) { StudentsGuiClickText(p, QStringLiteral("Add one student")); }},
                              {"dialog482",
                               [className](QWidget* p) {
                                   gui_test::TypeText(p, IDC_ZIAK_FIRST, QStringLiteral("Gina"), true);
                                   gui_test::TypeText(p, IDC_ZIAK_LAST, QStringLiteral("Rowe"), true);
                                   gui_test::ChooseText(p, IDC_ZIAK_CLASS, className);
                                   StudentsGuiClick(p, IDC_ZIAK_ADD);
                               }},
                              {"dialog705",
                               [pSubject](QWidget* p) {
                                   gui_test::ChooseText(p, IDC_ZP_SUBJECT, QString::fromStdString(pSubject->GetName()));
                                   StudentsGuiShot(p, "request.png");
                                   StudentsGuiClick(p, IDOK);
                               }},
                              {"dialog482",
                               [](QWidget* p) {
                                   StudentsGuiShot(p, "student.png");
                                   StudentsGuiClick(p, IDOK);
                               }},
                              {"dialog703", [](QWidget* p) {
                                   StudentsGuiShot(p, "students_added.png");
                                   StudentsGuiClick(p, IDOK);
                               }}});
    // The message is evaluated only when the check fails, and then the list has a first element.
    EXPECT_TRUE(left.empty()) << left.front();
    ASSERT_EQ(rok.m_lstZiaci.GetCount(), nBefore + 1);
    CZiak* pGina = nullptr;
    for (CZiak* z : rok.m_lstZiaci)
        if (z->m_strFirstName == "Gina" && z->m_strLastName == "Rowe") pGina = z;
    ASSERT_NE(pGina, nullptr);
    // Pointers are compared, not names: the text chosen in the dialog must have led back to the
    // year's own class object, and below to its own subject.
    EXPECT_EQ(pGina->m_pTrieda, rok.m_lstTriedy.GetAt(0));
    ASSERT_EQ(pGina->m_lstZiakPredmety.GetCount(), 1);
    EXPECT_EQ(static_cast<CZiakPredmet*>(pGina->m_lstZiakPredmety.GetAt(0))->m_pPredmet, pSubject);
    EXPECT_TRUE(m_pDoc->IsModified());
}

// The request dialog's group text gives the times of the section's cards; a card not placed yet
// reads in the user's language (Slovak here), never in English.
TEST_F(StudentsWindowTest, TheRequestsGroupTextNamesAnUnplacedCardInTheUsersLanguage) {
    CRok& rok = *m_pDoc->m_pRok;
    const CHodina* pSection = nullptr;
    // The loop runs to the end, but the first lesson that fits is kept. Its group number serves
    // later as an index in the group list, hence at least 1.
    for (const CHodina* h : rok.m_lstHodiny)
        if (!pSection && h->m_pPredmet && h->m_nSeminarGroup >= 1) pSection = h;
    ASSERT_NE(pSection, nullptr) << "the demo has lessons in sections";
    // The section's cards not placed yet.
    for (CKarta* k : rok.m_lstKarty)
        if (k->m_pHodina == pSection && k->IsPlaced()) UnplaceKarta(k);
    // Switched before the dialogs open. From here the message box's button also reads in Slovak,
    // so the script looks up its text by "#3392" instead of using the English words.
    m_pApp->SetLanguage('s');
    const std::string pending = TranslateText("#6134");
    ASSERT_EQ(pending, "Neumiestnená");
    const QString subject = QString::fromStdString(pSection->m_pPredmet->GetName());
    const QString className = QString::fromStdString(rok.m_lstTriedy.GetAt(0)->GetName());
    const int nGroup = pSection->m_nSeminarGroup;
    QString groupText;
    const std::vector<std::string> left = RunStudentsGuiScript(
        kYearCommandStudents,
        {{"dialog703", [](QWidget* p) { StudentsGuiClick(p, IDC_STUDENTS_ADD); }},
         {"box", [](QWidget* p) { StudentsGuiClickText(p, QString::fromStdString(TranslateText("#3392"))); }},
         {"dialog482",
          [className](QWidget* p) {
              gui_test::TypeText(p, IDC_ZIAK_FIRST, QStringLiteral("Gina"), true);
              gui_test::TypeText(p, IDC_ZIAK_LAST, QStringLiteral("Rowe"), true);
              gui_test::ChooseText(p, IDC_ZIAK_CLASS, className);
              StudentsGuiClick(p, IDC_ZIAK_ADD);
          }},
         {"dialog705",
          [&](QWidget* p) {
              gui_test::ChooseText(p, IDC_ZP_SUBJECT, subject);
              auto* pGroups = gui_test::Ctl<QComboBox>(p, IDC_ZP_GROUP);
              ASSERT_NE(pGroups, nullptr);
              // The list needs an entry at the group's own index: group 1 needs at least two
              // entries, the no-group entry and its own.
              ASSERT_GT(pGroups->count(), nGroup);
              pGroups->setCurrentIndex(nGroup);  // after the no-group entry, group 1 first
              // Setting the index from code does not send this signal, which Qt keeps for a choice
              // by the user, so the test sends it itself before reading the text.
              emit pGroups->activated(nGroup);
              groupText = gui_test::Ctl<QLabel>(p, IDC_ZP_GROUP_TEXT)->text();
              StudentsGuiShot(p, "request_pending.png");
              // The request is cancelled, as only the text matters; the student dialog below is
              // still confirmed.
              StudentsGuiClick(p, IDCANCEL);
          }},
         {"dialog482", [](QWidget* p) { StudentsGuiClick(p, IDOK); }},
         {"dialog703", [](QWidget* p) { StudentsGuiClick(p, IDOK); }}});
    m_pApp->SetLanguage('e');
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_TRUE(groupText.contains(QString::fromStdString(pending))) << groupText.toStdString();
    EXPECT_FALSE(groupText.contains(QStringLiteral("Pending"))) << groupText.toStdString();
}

/// Where the student pane and the class pane start in the dialog, and the bottom of the rows
/// of buttons above them.
struct SStudentsPaneTops {
    // The value -1 stays where no matching control was found, or for the rows where none of the
    // buttons is visible.
    int nStudents = -1;
    int nClasses = -1;
    int nRowsBottom = -1;
};

SStudentsPaneTops StudentsGuiPaneTops(QWidget* pDialog) {
    SStudentsPaneTops tops;
    for (QWidget* p : pDialog->findChildren<QWidget*>()) {
        const int nId = p->property("puxControlId").toInt();
        // Measured from the dialog's corner, so that controls with different parents can be
        // compared.
        const int nTop = p->mapTo(pDialog, QPoint(0, 0)).y();
        if (nId == IDC_STUDENTS_LIST) tops.nStudents = nTop;
        if (nId == IDC_STUDENTS_CLASSES) tops.nClasses = nTop;
        // The lowest edge wins: buttons ending at 70 and 104 give 104. Hidden ones take no room
        // and are passed over.
        if ((nId == IDC_STUDENTS_ADD || nId == IDC_STUDENTS_ADD_COURSE || nId == IDC_STUDENTS_VIEWS) && p->isVisible())
            tops.nRowsBottom = std::max(tops.nRowsBottom, nTop + p->height());
    }
    return tops;
}

TEST_F(StudentsWindowTest, ThePanesStartBelowTheButtonRowsAndTheFontSizesTop) {
    std::map<int, SStudentsPaneTops> tops;
    for (const auto& [nCommand, nFont] : std::vector<std::pair<int, int>>{{696, 12}, {699, 21}}) {
        m_pApp->GetMainFrame()->OnCommand(nCommand);  // the display font size, as the ribbon sets it
        // The size is fixed and the pending events are run before measuring, so both fonts are
        // compared on the same window area after its layout.
        const std::vector<std::string> left = RunStudentsGuiScript(
            kYearCommandStudents, {{"dialog703", [&tops, nFont = nFont](QWidget* p) {
                                        p->resize(1024, 768);
                                        QApplication::processEvents();
                                        tops[nFont] = StudentsGuiPaneTops(p);
                                        StudentsGuiShot(p, "students_font" + std::to_string(nFont) + ".png");
                                        StudentsGuiClick(p, IDOK);
                                    }}});
        EXPECT_TRUE(left.empty()) << nFont;
    }
    // Makes sure both measurements were taken; reading a missing font size from the map below
    // would quietly add an entry of -1 values.
    ASSERT_EQ(tops.size(), 2U);
    for (const auto& [nFont, t] : tops) {
        SCOPED_TRACE(nFont);
        ASSERT_GT(t.nRowsBottom, 0);
        EXPECT_EQ(t.nStudents, t.nClasses) << "both sides start at one top";
        // The later of the two limits decides, with 12 pixels to spare. With a font's top of 146
        // and rows ending at 120, the panes may start from 146 to 158.
        const int nWanted = std::max(StudentsDlgPaneTop(nFont), t.nRowsBottom);
        EXPECT_GE(t.nStudents, nWanted);
        EXPECT_LE(t.nStudents, nWanted + 12) << "right below the rows, or at the font size's top";
    }
    // The rows of buttons are lower than the top for 21, so that top decides there.
    EXPECT_LT(tops[21].nRowsBottom + 12, 146);
    // With the rows ending more than 12 pixels above 146, they cannot account for this start; only
    // the font size's top can.
    EXPECT_GE(tops[21].nStudents, 146);
    EXPECT_LT(tops[12].nStudents, tops[21].nStudents);
}

}  // namespace
