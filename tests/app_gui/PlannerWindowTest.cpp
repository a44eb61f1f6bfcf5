// The substitution planner in the real window: the program starts in substitution mode on the
// demo school's substitution data, the user records a teacher absent for a day through the
// ribbon, clicks the first lesson in the planner's list, sees the ranked candidates and
// double-clicks the best one, confirms it in the edit dialog; the program is closed and
// started again: the substitution is there. Pictures of the planner in both skins on 1024 x 768.
// Then the planner's edits taken back and done again with the keys and the quick-access bar,
// and a week of absences, a class trip and a closed room with generated substitutes; the
// right-click menus of a candidate room and a candidate teacher (the lesson at the period, the
// timetable in the floating window) and the menu of a class row's lesson. The row menus in
// the Slovak window speak Slovak.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileDialog>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QShortcut>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "app_gui/AppGuiTest.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/Dialog.h"
#include "platform/MainWindowHost.h"
#include "platform/Translate.h"
#include "platform/qt/CQtDC.h"
#include "platform/qt/CQtViewWidget.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "substitutions/CSuplDoc.h"
#include "substitutions/SuplPrint.h"
#include "substitutions/SuplUpload.h"
#include "substitutions/dlg/CChybajuciNovyDlg.h"
#include "substitutions/planner/CZWnd.h"
#include "substitutions/planner/ZPanels.h"
#include "substitutions/planner/dlg/CSuplNastavenieDlg.h"
#include "substitutions/planner/dlg/CZPrintMriezkaDlg.h"
#include "ui/CInputDlg.h"
#include "ui/CMainFrame.h"
#include "views/CPuxvrhWnd.h"

namespace {

// Drives the whole program through its real window: a test copies demo data into its own user
// folder, starts the application and sends mouse, key and command events to the widgets.
// PlannerGuiUser answers modal windows from a timer while the test is inside the call that opened
// them, so its answers are queued before the command runs. Results are read from the planner's
// list and the document, and partly from a second application object or from printed files.
// Helpers return false, null or an empty value when something is missing, and the test turns that
// into a failure.
class PlannerWindowGuiTest : public CAppGuiTest {
protected:
    // The text is the prefix handed to the base fixture; the tests then work below m_root, with
    // the user data in m_root/user and the temporary files in m_root/temp.
    PlannerWindowGuiTest() : CAppGuiTest("pux_planner_gui_") {}
};

/// Answers the modal windows one after another (a window nobody expects is closed).
class PlannerGuiUser {
public:
    // The timer is a member and the lambda holds this, so the ticking ends with the object. Only
    // one such user should be alive while a dialog is expected: a second one with an empty queue
    // would reject the window that the first one is about to answer.
    PlannerGuiUser() {
        m_timer.setInterval(30);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
        m_timer.start();
    }
    // Answers are taken strictly in the order they were queued. One returns true when it has dealt
    // with the window it was given; on false it stays at the head and is asked again at the next
    // tick, so a window it does not recognise stays open until the caller's wait runs out.
    void Then(std::function<bool(QWidget*)> answer) { m_answers.push_back(std::move(answer)); }
    // An empty queue means that the answers were given, not that the last dialog is gone: its
    // button is often clicked later from the event loop. That is why callers also wait until
    // activeModalWidget() is null.
    bool Done() const { return m_answers.empty(); }
    // Object name and title of each modal window that appeared while no answer was queued. The
    // tests check that it stays empty, and its first entry tells in the failure message which
    // window got in the way.
    std::vector<std::string> m_unexpected;

private:
    // One tick handles at most one window: find the shown modal window, skip it if it was answered
    // already, then either reject it as unexpected or offer it to the first answer.
    void Tick() {
        // An answered window is marked: the next one may be made at the same address.
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal || !pModal->isVisible()) {
            // A modal window left hidden by an earlier test may head the list: the shown one.
            pModal = nullptr;
            // The search has no early exit, so with several visible modal windows the last one in
            // Qt's list is taken. With none, pModal stays null and the tick ends below.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->isModal()) pModal = w;
        }
        // Three reasons to do nothing: no window, an answer still running (an answer that lets
        // events through would let the timer fire inside it), or a window answered before whose
        // closing is still under way. Without the mark, the next answer would be spent on the
        // window that is just closing.
        if (!pModal || m_bBusy || pModal->property("puxGuiAnswered").toBool()) return;
        m_bBusy = true;
        if (m_answers.empty()) {
            m_unexpected.push_back(pModal->objectName().toStdString() + ": " + pModal->windowTitle().toStdString());
            if (auto* pDialog = qobject_cast<QDialog*>(pModal)) pDialog->reject();
        } else if (m_answers.front()(pModal)) {
            // Popped only after the call has returned true, since the function object being run
            // lives in the queue itself and must not be destroyed under its own feet.
            m_answers.pop_front();
            // Marked until it closes: a dialog shown again is another question.
            pModal->setProperty("puxGuiAnswered", true);
            if (auto* pDialog = qobject_cast<QDialog*>(pModal))
                QObject::connect(pDialog, &QDialog::finished, pDialog,
                                 [pDialog] { pDialog->setProperty("puxGuiAnswered", false); });
        }
        m_bBusy = false;
    }
    // Fires every 30 ms; it needs a running event loop, which is either the modal dialog's own or
    // the one that PlannerGuiWait turns.
    QTimer m_timer;
    std::deque<std::function<bool(QWidget*)>> m_answers;
    bool m_bBusy = false;
};

// The window is found by its object name among the top-level widgets. Null when there is none, or
// when the widget of that name is not a QMainWindow, so callers assert on it before use.
QMainWindow* PlannerGuiMainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("puxMainWindow")) return qobject_cast<QMainWindow*>(w);
    return nullptr;
}

// Looks for the view widget whose window is the planner's CZWnd. Both casts give null on a
// mismatch, so other widgets and views of another kind are passed over. Mouse events go to this
// widget, because the planner's list and panels are areas inside it and not widgets of their own.
CQtViewWidget* PlannerGuiWidget() {
    for (QWidget* p : QApplication::allWidgets())
        if (auto* pWidget = dynamic_cast<CQtViewWidget*>(p))
            if (dynamic_cast<CZWnd*>(pWidget->GetWindow())) return pWidget;
    return nullptr;
}

// Controls carry their dialog id in the dynamic property puxControlId. A widget without that
// property reads as 0, so an id of 0 would match the first untagged widget; callers pass the real,
// non-zero ids. The type T narrows the search and saves the caller a cast.
template <class T>
T* PlannerGuiControl(QWidget* pWindow, int nId) {
    for (T* p : pWindow->findChildren<T*>())
        if (p->property("puxControlId").toInt() == nId) return p;
    return nullptr;
}

bool PlannerGuiClickButton(QWidget* pWindow, int nId) {
    auto* p = PlannerGuiControl<QAbstractButton>(pWindow, nId);
    if (!p || !p->isVisible() || !p->isEnabled()) return false;
    // The click is put off to the event loop so that the answer can return first: a button such as
    // OK closes the dialog, and PlannerGuiUser still has to mark the window after the answer. With
    // the button as the timer's context, the click is dropped if the button dies before it.
    QTimer::singleShot(0, p, [p] { p->click(); });
    return true;
}

// Runs a command by its id: the first enabled tool button named cmd_<id>, otherwise the first
// enabled action of that name. Visibility is not asked for, so a command on a ribbon page that is
// not in front works too. False means that the command is absent or grey everywhere. Queue the
// answers before the call, as a command that opens a modal dialog may return only when the dialog
// has closed.
bool PlannerGuiRibbon(QMainWindow* pWindow, int nId) {
    const QString name = QStringLiteral("cmd_%1").arg(nId);
    for (QToolButton* p : pWindow->findChildren<QToolButton*>(name))
        if (p->isEnabled()) {
            p->click();
            return true;
        }
    for (QAction* p : pWindow->findChildren<QAction*>(name))
        if (p->isEnabled()) {
            p->trigger();
            return true;
        }
    return false;
}

// Sends a left click at a point in the widget's own coordinates. A double click is the press and
// release of the first click followed by the double-click event, so the planner first selects what
// lies under the pointer and then acts on it.
void PlannerGuiMouse(QWidget* pWidget, const CPoint& at, bool bDouble) {
    const QPointF point(at.x, at.y);
    std::vector<QEvent::Type> types{QEvent::MouseButtonPress, QEvent::MouseButtonRelease};
    if (bDouble) types.push_back(QEvent::MouseButtonDblClick);
    for (QEvent::Type type : types) {
        // The buttons argument is the state after the event: still held for the press and the
        // double click, nothing held once the button is released.
        QMouseEvent event(type, point, pWidget->mapToGlobal(point), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pWidget, &event);
    }
    QCoreApplication::processEvents();
}

// Turns the event loop until the condition holds. The condition is looked at before the deadline,
// so one that is already true succeeds even with a limit of 0. The limit is tested only between
// rounds, so a long-running handler can overrun it. Callers that expect a quick reaction pass a
// shorter limit than the default of two minutes.
bool PlannerGuiWait(const std::function<bool()>& done, int nLimitMs = 120000) {
    const QDeadlineTimer deadline(nLimitMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

/// The standard output of a command; empty when it cannot run.
std::string PlannerGuiRun(const std::string& command) {
    std::string out;
    // The command goes through the shell, so callers put file names in quotes. Only the standard
    // output is collected; the exit status is dropped, and a command that the shell cannot find
    // therefore also gives an empty text.
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        // fread returns 0 at the end of the output as well as on an error, and either ends the
        // loop. The count is passed to append, so the buffer needs no terminating zero.
        std::size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

// Pictures and PDFs go to the folder planner below PUX_ARTIFACT_DIR, or below pux-artifacts in the
// temporary folder when the variable is unset or empty: with /out set, the result is /out/planner.
// The folder is created on each call, and creating one that exists is no error, so callers can
// append a file name right away.
std::filesystem::path PlannerGuiArtifacts() {
    const char* dir = std::getenv("PUX_ARTIFACT_DIR");
    std::filesystem::path out = dir && *dir ? dir : std::filesystem::temp_directory_path() / "pux-artifacts";
    out /= "planner";
    std::filesystem::create_directories(out);
    return out;
}

/// Saves the picture of a planner dialog; the dialog fits a 1024 x 768 screen and every
/// control of it lies inside it.
void PlannerGuiDialogShot(QWidget* pModal, const char* pszName) {
    // Saved before the checks, so that a dialog that fails them can be looked at.
    pModal->grab().save(QString::fromStdString((PlannerGuiArtifacts() / pszName).string()));
    EXPECT_LE(pModal->width(), 1024) << pszName;
    EXPECT_LE(pModal->height(), 768) << pszName;
    const QRect window = pModal->rect();
    for (const QWidget* p : pModal->findChildren<QWidget*>()) {
        // Only widgets whose object name starts with ctl count as controls; the inner parts that
        // Qt builds into its own widgets are left out, and so are controls hidden in the dialog.
        if (!p->isVisibleTo(pModal) || !p->objectName().startsWith(QStringLiteral("ctl"))) continue;
        // mapTo turns the control's corner into dialog coordinates even when it sits in nested
        // containers. In a dialog 400 wide, a control at x 350 with a width of 60 ends at 409 and
        // fails.
        EXPECT_TRUE(window.contains(QRect(p->mapTo(pModal, QPoint(0, 0)), p->size())))
            << pszName << ": " << p->objectName().toStdString() << " lies outside the dialog";
    }
}

// The first teacher of the first card that takes place on the current day. The empty string means
// that the day has no timetable or no such lesson; the tests use it as the sign to move on to the
// next day.
std::string PlannerGuiTeacherOfTheDay(const CSuplDoc& doc) {
    const CRok* pRok = doc.GetRokForDay(-1);
    if (!pRok) return {};
    for (CKarta* k : pRok->m_lstKarty)
        if (k->m_pHodina && !k->m_pHodina->m_lstUcitelia.IsEmpty() && doc.CardTakesPlace(doc.m_nCurrentDay, *k))
            return static_cast<CUcitel*>(k->m_pHodina->m_lstUcitelia.GetHead())->m_strName;
    return {};
}

TEST_F(PlannerWindowGuiTest, AbsentTeacherGetsTheRankedSubstituteInThePlanner) {
    // The demo data must be in place before InitInstance, which reads them from the user folder.
    // copy_file without options refuses to overwrite, so the folder has to be free of these files
    // beforehand.
    const std::filesystem::path supl = m_root / "user" / "supl";
    std::filesystem::create_directories(supl);
    for (const auto& entry : std::filesystem::directory_iterator(GetProgramFolder() + "demos/supl"))
        std::filesystem::copy_file(entry.path(), supl / entry.path().filename());
    // Declared outside the block because the second application object, made after the first one
    // is destroyed, is checked against them.
    int nDay = -1;
    std::string teacher, substitute, backup;
    {
        CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
        // The argument -Z1 starts the program in substitution mode, so that the planner and its
        // document exist right after InitInstance.
        ASSERT_TRUE(app.InitInstance({"-Z1"}));
        QMainWindow* pWindow = PlannerGuiMainWindow();
        ASSERT_NE(pWindow, nullptr);
        pWindow->showNormal();  // the program shows it maximised, as large as the screen
        pWindow->resize(1024, 768);
        QCoreApplication::processEvents();
        CZWnd* pPlanner = app.GetPlannerWindow();
        ASSERT_NE(pPlanner, nullptr) << "the planner fills the window in substitution mode";
        CQtViewWidget* pWidget = PlannerGuiWidget();
        ASSERT_NE(pWidget, nullptr);
        EXPECT_TRUE(pWidget->isVisible());
        EXPECT_EQ(pPlanner->m_nMode, PlannerSubstitutions);
        CSuplDoc* pDoc = app.GetSubstitutionDocument();
        // Moves on day by day until a teacher has a lesson, at most seven steps and so no more
        // than a week. If the day shown at the start already has one, no step is made.
        for (int i = 0; i < 7 && PlannerGuiTeacherOfTheDay(*pDoc).empty(); ++i)
            ASSERT_TRUE(PlannerGuiRibbon(pWindow, 2199));
        // A backup of the data before the absence, for the restore below.
        backup = pDoc->SaveBackup(false, m_root / "backups");
        ASSERT_FALSE(backup.empty());
        teacher = PlannerGuiTeacherOfTheDay(*pDoc);
        ASSERT_FALSE(teacher.empty());
        nDay = pDoc->m_nCurrentDay;
        ASSERT_EQ(pPlanner->m_list.GetItemData(0), nullptr) << "a day without substitutions";

        // The ribbon's new absence: the teacher typed, the whole day.
        PlannerGuiUser user;
        // The answer runs later, inside the wait or the command, and captures by reference; the
        // names it uses must stay alive until then. It identifies the dialog by its object name
        // and gives false for another window or a control that is not there.
        user.Then([&](QWidget* pModal) {
            if (pModal->objectName() != QStringLiteral("dialog265")) return false;
            auto* pCombo = PlannerGuiControl<QComboBox>(pModal, 1306);
            if (!pCombo || !pCombo->lineEdit()) return false;
            pCombo->lineEdit()->setText(QString::fromStdString(teacher));
            return PlannerGuiClickButton(pModal, IDOK);
        });
        ASSERT_TRUE(PlannerGuiRibbon(pWindow, 2200));
        ASSERT_TRUE(PlannerGuiWait([&] { return user.Done() && !QApplication::activeModalWidget(); }));
        QCoreApplication::processEvents();
        ASSERT_GT(pPlanner->m_list.GetRowCount(), 0);
        // The item data is the record behind the row, and null stands for a row without one. The
        // click below relies on it, so a row count above zero is not enough.
        ASSERT_NE(pPlanner->m_list.GetItemData(0), nullptr) << "the teacher's lessons are listed";

        // A click on the first lesson ranks its candidates beside it.
        PlannerGuiMouse(pWidget, pPlanner->m_pTable->GetCellRect(0, 2).CenterPoint(), false);
        auto* pRecord = static_cast<CRurazuriziAbstract*>(pPlanner->m_list.GetItemData(0));
        // The record's address is kept from here on: after the edit dialog the substitute is
        // expected in this very object, not in a copy that replaced it.
        ASSERT_EQ(pPlanner->GetSelectedRecord(), pRecord);
        ASSERT_GT(pPlanner->m_candidateRows.size(), 1u);
        substitute = pPlanner->m_candidateRows.front().m_pUcitel->m_strName;
        EXPECT_NE(substitute, teacher);
        pWidget->repaint();
        EXPECT_TRUE(
            pWindow->grab().save(QString::fromStdString((PlannerGuiArtifacts() / "planner_blue_book.png").string())));
        // The candidates' names show whole in the program's font, and the period columns
        // still end inside the list, inside the 1024-wide window.
        {
            // The text is measured with a 14 px bold Arial on a small off-screen image, so the
            // check does not depend on what the window has painted.
            const CZKtoSuplList& candidates = *pPlanner->m_pCandidates;
            QImage probe(8, 8, QImage::Format_RGB32);
            CQtDC dc(probe);
            CFont bold;
            bold.CreateFont(14, 700, false, "Arial");
            dc.SelectObject(&bold);
            for (const CSuplCandidate& row : pPlanner->m_candidateRows) {
                const std::string name = CZKtoSuplList::CandidateName(row);
                EXPECT_LE(dc.GetTextExtent(name).cx + 8, candidates.m_nNameWidth) << name;
            }
            EXPECT_GE(candidates.m_nNameWidth, CZKtoSuplList::kNameWidth);
            const CRect cells = candidates.m_listRect;
            // The columns add up from the list's left edge: one pixel of border, the name column,
            // then the periods. With names 150 wide and ten periods of 20 the list has to be at
            // least 1 + 150 + 200 = 351 wide.
            EXPECT_LE(cells.left + 1 + candidates.m_nNameWidth + candidates.m_nPeriodCount * candidates.m_nPeriodWidth,
                      cells.right);
            EXPECT_GE(candidates.m_nPeriodWidth, dc.GetTextExtent("9.").cx + 2);
            EXPECT_LE(cells.right, pWidget->width());
        }

        // A double click on the best candidate, confirmed in the edit dialog.
        user.Then([&](QWidget* pModal) {
            if (pModal->objectName() != QStringLiteral("dialog332")) return false;
            return PlannerGuiClickButton(pModal, IDOK);
        });
        // The rectangle is read after the candidates are ranked. Ten pixels in from its upper left
        // corner lies in the first row, which holds the best candidate while the list is not
        // scrolled.
        const CRect list = pPlanner->m_pCandidates->m_listRect;
        PlannerGuiMouse(pWidget, CPoint(list.left + 10, list.top + 10), true);
        ASSERT_TRUE(PlannerGuiWait([&] { return user.Done() && !QApplication::activeModalWidget(); }));
        // The message after << is evaluated only when the check fails, so front() is never called
        // on an empty list here.
        EXPECT_TRUE(user.m_unexpected.empty()) << user.m_unexpected.front();
        ASSERT_NE(pRecord->m_pSubstitute, nullptr);
        EXPECT_EQ(pRecord->m_pSubstitute->m_strName, substitute);
        EXPECT_EQ(pPlanner->m_list.GetCellText(0, 0), "vyriesene");
        // With the type the dialog offered, the first, as the generation gives one.
        ASSERT_FALSE(pDoc->m_types.empty());
        EXPECT_EQ(pRecord->m_pType, pDoc->m_types.front().get());
        EXPECT_EQ(pPlanner->m_list.GetCellText(0, 5), pDoc->m_types.front()->m_strShortName);

        // The ribbon's print: the day's sheet in place of the list, the preview's tab shown.
        ASSERT_TRUE(PlannerGuiRibbon(pWindow, 2188));
        QCoreApplication::processEvents();
        EXPECT_TRUE(pPlanner->IsPrintPreviewShown());
        EXPECT_TRUE(app.GetMainFrame()->GetCommandState(42750).m_bEnabled);
        pWidget->repaint();
        EXPECT_TRUE(
            pWindow->grab().save(QString::fromStdString((PlannerGuiArtifacts() / "print_preview.png").string())));
        // The preview's galleries: the reports and the intervals, the current ones shown.
        const auto gallery = [&](int nId) {
            // Several combo boxes can share one command name; the one visible within the window is
            // wanted. It is looked up anew on each call, so no pointer is held while a choice
            // rebuilds the preview's controls.
            QComboBox* pFound = nullptr;
            for (QComboBox* p : pWindow->findChildren<QComboBox*>(QStringLiteral("cmd_%1").arg(nId)))
                if (p->isVisibleTo(pWindow)) pFound = p;
            return pFound;
        };
        const auto choose = [&](int nGallery, const std::string& caption) {
            QComboBox* pCombo = gallery(nGallery);
            if (!pCombo) return false;
            const int i = pCombo->findText(QString::fromStdString(caption));
            if (i < 0) return false;
            // setCurrentIndex alone does not emit activated, which Qt reserves for a choice by the
            // user. It is emitted by hand so that the program reacts as to a click, and the rounds
            // of events after it let the new sheet settle. False means that the gallery or the
            // caption was not found.
            pCombo->setCurrentIndex(i);
            emit pCombo->activated(i);
            for (int k = 0; k < 20; ++k) QCoreApplication::processEvents();
            return true;
        };
        QComboBox* pReports = gallery(42746);
        ASSERT_NE(pReports, nullptr);
        // Only entries with a data value from kReportGalleryFirstId upwards are reports. Entries
        // without data read as 0 and are not counted.
        int nReportItems = 0;
        for (int i = 0; i < pReports->count(); ++i)
            nReportItems += pReports->itemData(i).toInt() >= CZWnd::kReportGalleryFirstId ? 1 : 0;
        EXPECT_EQ(nReportItems, static_cast<int>(pDoc->m_printReports.size()));
        EXPECT_EQ(pReports->currentText().toStdString(), pDoc->FindPrintReport(0)->GetName());
        ASSERT_NE(gallery(42748), nullptr);
        EXPECT_EQ(gallery(42748)->count(), static_cast<int>(CSuplDoc::kPrintIntervalKinds.size()));
        EXPECT_EQ(gallery(42748)->currentText().toStdString(), CSuplDoc::GetPrintIntervalName(0));
        // The absences' summary over the month: the absent teacher's row counts his lessons
        // of the day by the absence's reason.
        ASSERT_TRUE(choose(42746, pDoc->FindPrintReport(3)->GetName()));
        EXPECT_TRUE(pPlanner->IsPrintPreviewShown());
        EXPECT_EQ(pDoc->m_nPrintKind, 3);
        ASSERT_NE(gallery(42748), nullptr);
        // Choosing report 3 also changes the interval, from the day's (0) to the one numbered 7.
        // The range therefore only has to enclose nDay, not equal it.
        EXPECT_EQ(gallery(42748)->currentText().toStdString(), CSuplDoc::GetPrintIntervalName(7));
        EXPECT_LE(pDoc->m_nPrintFirstDay, nDay);
        EXPECT_GE(pDoc->m_nPrintLastDay, nDay);
        pWidget->repaint();
        EXPECT_TRUE(pWindow->grab().save(
            QString::fromStdString((PlannerGuiArtifacts() / "print_preview_summary.png").string())));
        {
            const auto summary = PlannerGuiArtifacts() / "substitutions_summary.pdf";
            std::string summaryError;
            ASSERT_TRUE(PrintSuplReportToPdf(*pDoc, *pDoc->GetCurrentPrintReport(), summary.string(), summaryError))
                << summaryError;
            // The text of the PDF is examined only where the pdftotext tool can be run; elsewhere
            // the test is content with the file having been written.
            if (std::system("pdftotext -v >/dev/null 2>&1") == 0) {
                const std::string text = PlannerGuiRun("pdftotext -layout '" + summary.string() + "' -");
                EXPECT_NE(text.find(GetPrintTitle(*pDoc, 3)), std::string::npos) << text;
                // The teacher's name may occur several times in the text. Each occurrence is
                // widened to its whole line, and the first line that also holds "(1)" is kept;
                // when none does, line stays empty and the check below fails.
                std::string line;
                for (std::size_t at = text.find(teacher); at != std::string::npos && line.empty();
                     at = text.find(teacher, at + 1)) {
                    // Cuts out the line around the match, with the text's start and end standing
                    // in for a missing line break. For "A\nB (1)\n" and the name B, at is 2, from
                    // is 1 and to is 7, so five characters from position 2 give "B (1)".
                    const std::size_t from = text.rfind('\n', at), to = text.find('\n', at);
                    const std::string candidate =
                        text.substr(from == std::string::npos ? 0 : from + 1,
                                    to == std::string::npos ? std::string::npos : to - from - 1);
                    if (candidate.find("(1)") != std::string::npos) line = candidate;
                }
                EXPECT_FALSE(line.empty()) << "the absent teacher's row counts his lessons of one day:\n" << text;
            }
        }
        // The day interval from the gallery: the summary of the current day.
        ASSERT_TRUE(choose(42748, CSuplDoc::GetPrintIntervalName(0)));
        // Changing the interval keeps the chosen report; only the range of days shrinks to the
        // current one.
        EXPECT_EQ(pDoc->m_nPrintKind, 3);
        EXPECT_EQ(pDoc->m_nPrintFirstDay, nDay);
        EXPECT_EQ(pDoc->m_nPrintLastDay, nDay);
        // Back to the day's substitutions.
        ASSERT_TRUE(choose(42746, pDoc->FindPrintReport(0)->GetName()));
        EXPECT_EQ(pDoc->m_nPrintKind, 0);
        EXPECT_TRUE(pPlanner->IsPrintPreviewShown());
        // The right button on the sheet below the table's columns (on a column it opens the
        // column's settings): the table's settings; the classes' list switched on.
        {
            user.Then([&](QWidget* pModal) {
                if (pModal->objectName() != QStringLiteral("dialog443")) return false;
                PlannerGuiDialogShot(pModal, "print_grid.png");
                // Two clicks are queued in this order, first the check box and then OK, so the box
                // is switched before the dialog takes its values. If the check box cannot be
                // clicked, OK is not pressed either and the answer is tried again.
                return PlannerGuiClickButton(pModal, CZPrintMriezkaDlg::kListChecks[1]) &&
                       PlannerGuiClickButton(pModal, IDOK);
            });
            // A point 12 pixels below the table's lower edge misses the columns; when no table is
            // shown, a fixed height of 300 is used. HitColumn gives a negative number off the
            // columns, and the assertion makes sure that the press will open the table's dialog
            // and not a column's.
            const SSuplPrintTableGeometry& shownTable = pPlanner->m_previewTable;
            const QPointF at(pWidget->width() / 2.0, shownTable.m_nTable >= 0 ? shownTable.m_nBottom + 12 : 300);
            ASSERT_LT(shownTable.HitColumn(static_cast<int>(at.x()), static_cast<int>(at.y())), 0);
            QMouseEvent press(QEvent::MouseButtonPress, at, pWidget->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                              Qt::NoModifier);
            QApplication::sendEvent(pWidget, &press);
            ASSERT_TRUE(PlannerGuiWait([&] { return user.Done() && !QApplication::activeModalWidget(); }))
                << (user.m_unexpected.empty() ? std::string("no dialog") : user.m_unexpected.front());
            EXPECT_TRUE(user.m_unexpected.empty());
            EXPECT_TRUE(pDoc->FindPrintReport(0)->m_bListOthers);
            // The release completes the click only after the dialog has closed, and the preview
            // must still be there after it.
            QMouseEvent release(QEvent::MouseButtonRelease, at, pWidget->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                                Qt::NoModifier);
            QApplication::sendEvent(pWidget, &release);
            EXPECT_TRUE(pPlanner->IsPrintPreviewShown());
        }
        // The day's table to PDF: the absent teacher and the substitute in the file's text.
        const auto pdf = PlannerGuiArtifacts() / "substitutions_day.pdf";
        std::string error;
        ASSERT_TRUE(PrintSubstitutionsToPdf(*pDoc, pDoc->m_nCurrentDay, pDoc->m_nCurrentDay, pdf.string(), error))
            << error;
        if (std::system("pdftotext -v >/dev/null 2>&1") == 0) {
            const std::string text = PlannerGuiRun("pdftotext -layout '" + pdf.string() + "' -");
            EXPECT_NE(text.find(teacher), std::string::npos) << text;
            EXPECT_NE(text.find(substitute), std::string::npos) << text;
        }
        ASSERT_TRUE(PlannerGuiRibbon(pWindow, 42718));
        QCoreApplication::processEvents();
        EXPECT_FALSE(pPlanner->IsPrintPreviewShown());

        // The note of the day from the ribbon, typed and kept.
        user.Then([&](QWidget* pModal) {
            if (pModal->objectName() != QStringLiteral("dialog355")) return false;
            // The field is searched for as a plain QWidget and filled by calling the slot
            // setPlainText by name, so it does not matter whether it is a QTextEdit or a
            // QPlainTextEdit. invokeMethod gives false when there is no such slot.
            auto* pEdit = PlannerGuiControl<QWidget>(pModal, 1305);
            if (!pEdit || !pEdit->metaObject()->invokeMethod(pEdit, "setPlainText", Q_ARG(QString, "Trip of 9A")))
                return false;
            PlannerGuiDialogShot(pModal, "day_note.png");
            return PlannerGuiClickButton(pModal, IDOK);
        });
        ASSERT_TRUE(PlannerGuiRibbon(pWindow, 2217));
        ASSERT_TRUE(PlannerGuiWait([&] { return user.Done() && !QApplication::activeModalWidget(); }));
        EXPECT_EQ(pDoc->m_dayNotes[static_cast<std::size_t>(pDoc->m_nCurrentDay)], "Trip of 9A");

        // The settings from the ribbon: the criteria with the weights they give.
        std::set<int> settingsFieldEnds;
        user.Then([&](QWidget* pModal) {
            if (pModal->objectName() != QStringLiteral("dialog30760")) return false;
            PlannerGuiDialogShot(pModal, "settings.png");
            // The school year of the data is the one chosen.
            if (auto* pYear = PlannerGuiControl<QComboBox>(pModal, IDC_SUPL_SETTINGS_YEAR)) {
                // The caption joins two years: 2024 has to read 2024/2025.
                const int nYear = CSuplNastavenieDlg::SchoolYearOf(*pDoc);
                EXPECT_EQ(pYear->currentText().toStdString(), std::to_string(nYear) + "/" + std::to_string(nYear + 1));
            } else {
                // ASSERT macros return without a value and cannot be used in a function that
                // returns bool, so the answer records the failure and goes on. This also makes
                // sure that the dialog is closed in the end.
                ADD_FAILURE() << "no school-year choice";
            }
            // The texts printed for cancelled and moved lessons read in the user's language
            // (the demo's data keep them as text ids).
            for (int nId : {IDC_SUPL_SETTINGS_PRINT_LABEL, IDC_SUPL_SETTINGS_PRINT_TEXT}) {
                auto* pText = PlannerGuiControl<QLineEdit>(pModal, nId);
                if (!pText) {
                    ADD_FAILURE() << "no print text " << nId;
                    continue;
                }
                // Text ids begin with #, like the "#1476" that TranslateText takes. A field
                // starting with that sign would show the raw id and not the text.
                EXPECT_FALSE(pText->text().isEmpty() || pText->text().startsWith('#')) << pText->text().toStdString();
            }
            // The criteria's fields end alike whatever weight stands beside them ("= 10",
            // "= 10000"), and each weight is shown whole.
            for (int k : CSuplNastavenieDlg::kCriteria) {
                auto* pField = PlannerGuiControl<QLineEdit>(pModal, CSuplNastavenieDlg::FieldId(k));
                auto* pWeight = PlannerGuiControl<QLabel>(pModal, CSuplNastavenieDlg::LabelId(k));
                if (!pField || !pWeight) {
                    ADD_FAILURE() << "criterion " << k << " has no field or weight";
                    continue;
                }
                // Mapped to the dialog's coordinates, since fields in different containers cannot
                // be compared by their own positions.
                settingsFieldEnds.insert(pField->mapTo(pModal, QPoint(pField->width(), 0)).x());
                if (pWeight->width() < pWeight->fontMetrics().horizontalAdvance(pWeight->text()))
                    ADD_FAILURE() << "the weight " << pWeight->text().toStdString() << " is cut";
            }
            // Cancel, because the dialog is only looked at and the document's settings must stay
            // as they are for the steps below.
            return PlannerGuiClickButton(pModal, IDCANCEL);
        });
        ASSERT_TRUE(PlannerGuiRibbon(pWindow, 2211));
        ASSERT_TRUE(PlannerGuiWait([&] { return user.Done() && !QApplication::activeModalWidget(); }));
        EXPECT_EQ(settingsFieldEnds.size(), 1u) << "the criteria's fields end at different places";

        // The lesson change from the ribbon lists the day's lessons.
        user.Then([&](QWidget* pModal) {
            if (pModal->objectName() != QStringLiteral("dialog750")) return false;
            PlannerGuiDialogShot(pModal, "lesson_change.png");
            return PlannerGuiClickButton(pModal, IDCANCEL);
        });
        ASSERT_TRUE(PlannerGuiRibbon(pWindow, 2218));
        ASSERT_TRUE(PlannerGuiWait([&] { return user.Done() && !QApplication::activeModalWidget(); }));

        // The ribbon's teachers drop-down: the first teacher's timetable floats over the planner.
        {
            // A teacher in the substitution data need not exist in the day's timetable. Resolve
            // gives null for such a one, and the first that resolves is taken.
            std::size_t nFirst = 0;
            const CRok* pRok = pDoc->GetRokForDay(-1);
            ASSERT_NE(pRok, nullptr);
            while (nFirst < pDoc->m_teachers.size() && !pDoc->m_teachers[nFirst]->Resolve(pRok)) ++nFirst;
            ASSERT_LT(nFirst, pDoc->m_teachers.size());
            // The command ids of the drop-down run in the order of m_teachers, counted from
            // kObjectListFirstId: if the first two teachers do not resolve, nFirst is 2 and the
            // third id is used.
            ASSERT_TRUE(PlannerGuiRibbon(pWindow, CZWnd::kObjectListFirstId + static_cast<int>(nFirst)))
                << "the drop-down lists the teacher";
            QCoreApplication::processEvents();
            CPuxvrhWnd* pFloating = app.GetPlannerFloatingTimetable();
            ASSERT_NE(pFloating, nullptr);
            // Kind 2 is a teacher's timetable, and m_pUcitel then holds the teacher shown.
            EXPECT_EQ(pFloating->m_nKind, 2);
            ASSERT_NE(pFloating->m_pUcitel, nullptr);
            EXPECT_EQ(pFloating->m_pUcitel->m_strName, pDoc->m_teachers[nFirst]->m_strName);
            // The floating window is picked out by its width of 480 pixels, only to save its
            // picture; a miss here fails nothing.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w != pWindow && w->width() == 480)
                    w->grab().save(QString::fromStdString((PlannerGuiArtifacts() / "floating_timetable.png").string()));
            // The window may be taken down later from the event loop, so a few rounds of events
            // pass before the application is asked for it. pFloating must not be used after this
            // call.
            pFloating->m_fnClose();
            for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
            EXPECT_EQ(app.GetPlannerFloatingTimetable(), nullptr);
        }

        // The other skin.
        ASSERT_TRUE(pPlanner->ChangeSkin("Sand"));
        // A click on the second row gives the picture in the new skin a selected lesson with its
        // candidates.
        PlannerGuiMouse(pWidget, pPlanner->m_pTable->GetCellRect(1, 2).CenterPoint(), false);
        pWidget->repaint();
        EXPECT_TRUE(
            pWindow->grab().save(QString::fromStdString((PlannerGuiArtifacts() / "planner_sand.png").string())));
        // The block ends here so that the first application object is destroyed before the second
        // one is made on the same user folder.
        app.ExitInstance();
    }
    CPuxApp again({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(again.InitInstance({"-Z1"}));
    const CSuplDoc* pDoc = again.GetSubstitutionDocument();
    ASSERT_NE(pDoc, nullptr);
    // Searches the records of the remembered day by the substitute's name, because the pointers of
    // the first session mean nothing in the reloaded document.
    bool bFound = false;
    for (const auto& r : pDoc->m_records.Day(nDay))
        if (r->m_pSubstitute && r->m_pSubstitute->m_strName == substitute) bFound = true;
    EXPECT_TRUE(bFound) << "the accepted substitute is stored";

    // The backups from the ribbon: the data before the absence come back and are shown.
    QMainWindow* pWindow = PlannerGuiMainWindow();
    ASSERT_NE(pWindow, nullptr);
    PlannerGuiUser user;
    user.Then([&](QWidget* pModal) {
        if (pModal->objectName() != QStringLiteral("dialog358")) return false;
        PlannerGuiDialogShot(pModal, "backups.png");
        // Clicking this button leads on to a file dialog, which the second queued answer deals
        // with. The list of backups may still be open beneath it, so the order of the two answers
        // matters.
        return PlannerGuiClickButton(pModal, 1379);
    });
    user.Then([&](QWidget* pModal) {
        auto* pDialog = qobject_cast<QFileDialog*>(pModal);
        if (!pDialog) return false;
        // fileNameEdit is the name Qt gives the field in its own file dialog; a dialog of the
        // desktop has no such child, and the answer would then never succeed.
        auto* pName = pDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!pName) return false;
        pName->setText(QString::fromStdString(backup));
        // The keys are posted, not sent, so that the answer returns before Return closes the
        // dialog. Posted events are owned and deleted by Qt and must come from new.
        QCoreApplication::postEvent(pName, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
        QCoreApplication::postEvent(pName, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
        return true;
    });
    ASSERT_TRUE(PlannerGuiRibbon(pWindow, 2209));
    ASSERT_TRUE(PlannerGuiWait([&] { return user.Done() && !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(user.m_unexpected.empty()) << user.m_unexpected.front();
    // Document, planner and view are asked for again after the restore and not reached through
    // earlier pointers, since loading a backup may replace them.
    ASSERT_NE(again.GetSubstitutionDocument(), nullptr);
    EXPECT_TRUE(again.GetSubstitutionDocument()->m_absences.empty()) << "the data before the absence";
    ASSERT_NE(again.GetPlannerWindow(), nullptr);
    EXPECT_NE(PlannerGuiWidget(), nullptr);
    again.ExitInstance();
}

/// The visible face of the Start page's date popup.
QToolButton* PlannerGuiDateFace(QMainWindow* pWindow) {
    // More than one button can carry this command name. The one that counts is visible within the
    // window; null when the page that holds it is not shown.
    for (QToolButton* p : pWindow->findChildren<QToolButton*>(QStringLiteral("cmd_5241")))
        if (p->isVisibleTo(pWindow)) return p;
    return nullptr;
}

// The Start page's date popup shows the current day and its weekday, and follows the day the
// arrows move to; the file menu's Close first leaves the print preview, then ends the program.
// The planner in Slovak: the row menus of a substitution and of a reason of absence, opened by
// a right click in the list, speak Slovak (their texts were English in the Slovak window).
TEST_F(PlannerWindowGuiTest, RowMenusSpeakSlovak) {
    // The language is written to the profile before the application is started, because the
    // window's texts are made while it starts.
    WriteProfileString("Language", "Lang0", "s");
    const std::filesystem::path supl = m_root / "user" / "supl";
    std::filesystem::create_directories(supl);
    for (const auto& entry : std::filesystem::directory_iterator(GetProgramFolder() + "demos/supl"))
        std::filesystem::copy_file(entry.path(), supl / entry.path().filename());
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({"-Z1"}));
    QMainWindow* pWindow = PlannerGuiMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->showNormal();
    pWindow->resize(1024, 768);
    QCoreApplication::processEvents();
    CZWnd* pPlanner = app.GetPlannerWindow();
    ASSERT_NE(pPlanner, nullptr);
    CQtViewWidget* pWidget = PlannerGuiWidget();
    ASSERT_NE(pWidget, nullptr);
    CSuplDoc* pDoc = app.GetSubstitutionDocument();
    for (int i = 0; i < 7 && PlannerGuiTeacherOfTheDay(*pDoc).empty(); ++i)
        ASSERT_TRUE(PlannerGuiRibbon(pWindow, 2199));
    const std::string teacher = PlannerGuiTeacherOfTheDay(*pDoc);
    ASSERT_FALSE(teacher.empty());
    // The absence goes straight into the document without the dialog: teacher, first and last day
    // (here the same one) and the whole-day flag. AddAbsence takes over the ownership, so pAbsence
    // is empty afterwards.
    auto pAbsence = std::make_unique<CChybajuci>();
    pAbsence->m_pUcitel = pDoc->FindTeacher(teacher);
    ASSERT_NE(pAbsence->m_pUcitel, nullptr);
    pAbsence->m_nFirstDay = pAbsence->m_nLastDay = pDoc->m_nCurrentDay;
    pAbsence->m_nWholeDay = 1;
    pDoc->AddAbsence(std::move(pAbsence));

    // The menu of the row under a right click: its entries' texts, its picture saved.
    const auto rowMenu = [&](int nRow, const char* pszPicture) {
        // The lambda returns the texts of the menu's entries without the separators. It returns a
        // value, so it can only use EXPECT; a menu that does not appear gives an empty list, which
        // the callers' comparisons then report.
        std::vector<std::string> texts;
        bool bSeen = false;
        // A context menu is a popup and not a modal window, so PlannerGuiUser would not see it.
        // This timer looks for it every 20 ms. It is started before the press because the menu may
        // run its own event loop inside sendEvent.
        QTimer menuUser;
        QObject::connect(&menuUser, &QTimer::timeout, [&] {
            auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // One menu is handled once: bSeen keeps later ticks from adding the texts a second
            // time while the menu is closing.
            if (!pMenu || bSeen) return;
            bSeen = true;
            for (QAction* pAction : pMenu->actions())
                if (!pAction->isSeparator()) texts.push_back(pAction->text().toStdString());
            pMenu->grab().save(QString::fromStdString((PlannerGuiArtifacts() / pszPicture).string()));
            pMenu->close();
        });
        menuUser.start(20);
        const CPoint c = pPlanner->m_pTable->GetCellRect(nRow, 2).CenterPoint();
        const QPointF at(c.x, c.y);
        QMouseEvent press(QEvent::MouseButtonPress, at, pWidget->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QApplication::sendEvent(pWidget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, pWidget->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(pWidget, &release);
        EXPECT_TRUE(PlannerGuiWait([&] { return bSeen; }, 5000)) << "no menu";
        menuUser.stop();
        return texts;
    };
    const std::string cancelled = TranslateText("#1476");
    // Checked against the fixed Slovak word first. The comparisons below build their expected
    // texts with TranslateText and would also pass in another language.
    ASSERT_EQ(cancelled, "Zrušené") << "the window speaks Slovak";

    // The absence was added past the window, so the list is put up again by this command before
    // its rows are searched.
    ASSERT_TRUE(pPlanner->ExecuteCommand(1));
    int nRow = -1;
    // Takes the first row that has a record and is not a duty; duties are records too, but the
    // menu checked here is that of a lesson.
    for (int r = 0; r < pPlanner->m_list.GetRowCount() && nRow < 0; ++r)
        if (auto* p = static_cast<CRurazuriziAbstract*>(pPlanner->m_list.GetItemData(r)); p && !p->IsDuty()) nRow = r;
    ASSERT_GE(nRow, 0);
    EXPECT_EQ(rowMenu(nRow, "row_menu_sk.png"),
              (std::vector<std::string>{TranslateText("#3196"), "Označiť: " + cancelled}));

    ASSERT_TRUE(pPlanner->ExecuteCommand(4));  // the reasons of absence
    ASSERT_NE(pPlanner->m_list.GetItemData(0), nullptr);
    const std::vector<std::string> reasons = rowMenu(0, "reasons_row_menu_sk.png");
    ASSERT_EQ(reasons.size(), 4u);
    EXPECT_EQ(reasons[1], "Posunúť vyššie");
    EXPECT_EQ(reasons[2], "Posunúť nižšie");
    EXPECT_EQ(reasons[3], "Vymazať");
    // rfind with position 0 can match only at the very start, so this asks whether the entry
    // begins with the text; more may follow it.
    EXPECT_EQ(reasons[0].rfind("Zoradiť podľa stĺpcov", 0), 0u) << reasons[0];
    SetQuietMode(true);
    app.ExitInstance();
}

// The teachers list of the planner, in English and in Slovak: the second teacher's row menu
// merges it into the first teacher (typed in the text dialog), who then has the second's
// absence and is found by the second's name; the first teacher's menu then clears that
// alternative name. The menus, the dialog and the messages are saved as pictures.
TEST_F(PlannerWindowGuiTest, ATeacherIsMergedIntoAnotherFromTheTeachersRowMenu) {
    // One full session per language, each with its own application object. The suffix, _e.png or
    // _s.png, keeps the second round from overwriting the pictures of the first.
    for (const char* pszLanguage : {"e", "s"}) {
        SCOPED_TRACE(pszLanguage);
        const std::string suffix = std::string("_") + pszLanguage + ".png";
        WriteProfileString("Language", "Lang0", pszLanguage);
        const std::filesystem::path supl = m_root / "user" / "supl";
        // Both rounds share m_root. The first one leaves a changed copy of the data there, with
        // the teachers already merged, and copy_file would fail on files that exist.
        std::filesystem::remove_all(supl);
        std::filesystem::create_directories(supl);
        for (const auto& entry : std::filesystem::directory_iterator(GetProgramFolder() + "demos/supl"))
            std::filesystem::copy_file(entry.path(), supl / entry.path().filename());
        CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
        ASSERT_TRUE(app.InitInstance({"-Z1"}));
        QMainWindow* pWindow = PlannerGuiMainWindow();
        ASSERT_NE(pWindow, nullptr);
        pWindow->showNormal();
        pWindow->resize(1024, 768);
        QCoreApplication::processEvents();
        CZWnd* pPlanner = app.GetPlannerWindow();
        ASSERT_NE(pPlanner, nullptr);
        CQtViewWidget* pWidget = PlannerGuiWidget();
        ASSERT_NE(pWidget, nullptr);
        CSuplDoc* pDoc = app.GetSubstitutionDocument();
        ASSERT_GE(pDoc->m_teachers.size(), 2u);
        CSuplUcitel* pKept = pDoc->m_teachers[0].get();
        CSuplUcitel* pMerged = pDoc->m_teachers[1].get();
        // The name is copied now because the merge removes this teacher from m_teachers, which
        // owns the object. pMerged is not followed afterwards.
        const std::string merged = pMerged->m_strName;
        const std::size_t nTeachers = pDoc->m_teachers.size();
        auto pAbsence = std::make_unique<CChybajuci>();
        pAbsence->m_pUcitel = pMerged;
        pAbsence->m_nFirstDay = pAbsence->m_nLastDay = pDoc->m_nCurrentDay;
        pAbsence->m_nWholeDay = 1;
        // The returned pointer is the stored absence. It is read again after the merge to see that
        // its teacher has been switched to the one that is kept.
        CChybajuci* pAway = pDoc->AddAbsence(std::move(pAbsence));
        ASSERT_TRUE(PlannerGuiRibbon(pWindow, 2190));  // the teachers list
        QCoreApplication::processEvents();
        ASSERT_EQ(pPlanner->m_nMode, PlannerTeachers);
        EXPECT_TRUE(
            pWindow->grab().save(QString::fromStdString((PlannerGuiArtifacts() / ("teachers" + suffix)).string())));

        // A right click on the teacher's row; the entry that starts with the text is chosen.
        const auto chooseInRowMenu = [&](const CSuplUcitel* pTeacher, const std::string& entry,
                                         const std::string& picture) {
            // The row is found by the teacher's address in its item data. Without such a row
            // nothing is clicked and an empty list goes back.
            int nRow = -1;
            for (int r = 0; r < pPlanner->m_list.GetRowCount(); ++r)
                if (pPlanner->m_list.GetItemData(r) == pTeacher) nRow = r;
            std::vector<std::string> texts;
            if (nRow < 0) return texts;
            bool bSeen = false;
            QTimer menuUser;
            QObject::connect(&menuUser, &QTimer::timeout, [&] {
                auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!pMenu || bSeen) return;
                bSeen = true;
                for (QAction* pAction : pMenu->actions())
                    if (!pAction->isSeparator()) texts.push_back(pAction->text().toStdString());
                pMenu->grab().save(QString::fromStdString((PlannerGuiArtifacts() / picture).string()));
                for (QAction* pAction : pMenu->actions())
                    if (pAction->text().startsWith(QString::fromStdString(entry))) {
                        // The entry is made the active one and then chosen with Return. The keys
                        // are posted so that this handler is finished before the menu closes and
                        // the command opens its dialog.
                        pMenu->setActiveAction(pAction);
                        QCoreApplication::postEvent(pMenu,
                                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
                        QCoreApplication::postEvent(pMenu,
                                                    new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
                        return;
                    }
                // No entry begins with the wanted text: the menu is closed without a choice, and
                // the wait for the answers will fail in the caller.
                pMenu->close();
            });
            menuUser.start(20);
            const CPoint c = pPlanner->m_pTable->GetCellRect(nRow, 1).CenterPoint();
            const QPointF at(c.x, c.y);
            QMouseEvent press(QEvent::MouseButtonPress, at, pWidget->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                              Qt::NoModifier);
            QApplication::sendEvent(pWidget, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, at, pWidget->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                                Qt::NoModifier);
            QApplication::sendEvent(pWidget, &release);
            EXPECT_TRUE(PlannerGuiWait([&] { return bSeen; }, 5000)) << "no menu";
            return texts;
        };
        // The message box shown: its text kept, its picture saved, OK.
        const auto answerBox = [](std::string& text, const std::string& picture) {
            // The text is held by reference and must outlive the queued answer, while the
            // picture's name is copied because callers pass a temporary string.
            return [&text, picture](QWidget* pModal) {
                auto* pBox = qobject_cast<QMessageBox*>(pModal);
                if (!pBox) return false;
                text = pBox->text().toStdString();
                PlannerGuiDialogShot(pModal, picture.c_str());
                // The loop ends at its first pass: the first button is clicked and the answer is
                // done. A box without buttons gives false.
                for (QAbstractButton* pButton : pBox->buttons()) {
                    QTimer::singleShot(0, pButton, [pButton] { pButton->click(); });
                    return true;
                }
                return false;
            };
        };

        PlannerGuiUser user;
        std::string prompt, linked, cleared;
        user.Then([&](QWidget* pModal) {
            if (pModal->objectName() != QStringLiteral("dialog617")) return false;
            auto* pEdit = PlannerGuiControl<QLineEdit>(pModal, IDC_INPUT_EDIT);
            if (!pEdit) return false;
            // Typed as the user types it.
            pEdit->selectAll();
            // Delete removes the selected old text, then each letter arrives as a key event that
            // carries only its text. The field thus sends the signals of real typing, which
            // setText would not do in full.
            QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
            QApplication::sendEvent(pEdit, &del);
            for (const QChar c : QString::fromStdString(pKept->m_strName)) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(pEdit, &press);
            }
            if (auto* pPrompt = PlannerGuiControl<QLabel>(pModal, IDC_INPUT_PROMPT))
                prompt = pPrompt->text().toStdString();
            PlannerGuiDialogShot(pModal, ("merge_teacher" + suffix).c_str());
            return PlannerGuiClickButton(pModal, IDOK);
        });
        // Queued second: the message box appears only after the name has been confirmed in the
        // text dialog.
        user.Then(answerBox(linked, "merge_teacher_done" + suffix));
        const std::vector<std::string> texts =
            chooseInRowMenu(pMerged, TranslateText("#6970"), "teachers_row_menu" + suffix);
        ASSERT_TRUE(PlannerGuiWait([&] { return user.Done() && !QApplication::activeModalWidget(); }, 10000));
        EXPECT_TRUE(user.m_unexpected.empty()) << user.m_unexpected.front();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back(), pszLanguage == std::string("s") ? "Zlúčiť" : "Merge");
        EXPECT_EQ(prompt, TranslateText("#6972"));
        EXPECT_EQ(linked, TranslateText("#6974"));
        EXPECT_EQ(pDoc->m_teachers.size(), nTeachers - 1);
        // The merged teacher's name still leads somewhere: it has become the alternative name of
        // the kept one, so older data that use it are matched.
        EXPECT_EQ(pDoc->FindTeacher(merged), pKept);
        EXPECT_EQ(pAway->m_pUcitel, pKept);

        // The kept teacher's menu clears the alternative name.
        user.Then(answerBox(cleared, "alternative_name_cleared" + suffix));
        const std::vector<std::string> keptTexts =
            chooseInRowMenu(pKept, TranslateText("#6971"), "teachers_row_menu_alternative" + suffix);
        ASSERT_TRUE(PlannerGuiWait([&] { return user.Done() && !QApplication::activeModalWidget(); }, 10000));
        ASSERT_FALSE(keptTexts.empty());
        // The entry's caption is the translated text followed by the alternative name itself,
        // which is why the menu helper compares only the beginning.
        EXPECT_EQ(keptTexts.back(), TranslateText("#6971") + merged);
        EXPECT_EQ(cleared, TranslateText("#6975"));
        EXPECT_TRUE(pKept->m_strAltName.empty());
        // Quiet mode is set for the exit only. It is not part of the application object and has to
        // be switched off by hand before the next language's round.
        SetQuietMode(true);
        app.ExitInstance();
        SetQuietMode(false);
    }
}

TEST_F(PlannerWindowGuiTest, TheDateFaceFollowsTheDayAndCloseEndsThePlanner) {
    const std::filesystem::path supl = m_root / "user" / "supl";
    std::filesystem::create_directories(supl);
    for (const auto& entry : std::filesystem::directory_iterator(GetProgramFolder() + "demos/supl"))
        std::filesystem::copy_file(entry.path(), supl / entry.path().filename());
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({"-Z1"}));
    QMainWindow* pWindow = PlannerGuiMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->showNormal();
    pWindow->resize(1024, 768);
    QCoreApplication::processEvents();
    CSuplDoc* pDoc = app.GetSubstitutionDocument();
    CZWnd* pPlanner = app.GetPlannerWindow();
    ASSERT_NE(pDoc, nullptr);
    ASSERT_NE(pPlanner, nullptr);
    // Gives the date and the weekday that the face should show for the current day, taken from the
    // calendar: day 5 of month 9 gives "5.9.". It is a lambda because the current day changes with
    // each step.
    const auto expected = [&] {
        const CDenInfo& e = pDoc->m_calendar[static_cast<std::size_t>(pDoc->m_nCurrentDay)];
        return std::make_pair(std::to_string(e.m_nDay) + "." + std::to_string(e.m_nMonth) + ".", e.GetDayName());
    };
    // The face has exactly two lines. The first only has to begin with the date, so more may
    // follow it; the second must be the weekday and nothing else.
    const auto shows = [&](const std::pair<std::string, std::string>& day) {
        QToolButton* pFace = PlannerGuiDateFace(pWindow);
        if (!pFace) return false;
        const QStringList lines = pFace->text().split('\n');
        return lines.size() == 2 && lines[0].startsWith(QString::fromStdString(day.first)) &&
               lines[1] == QString::fromStdString(day.second);
    };
    // Three days in a row: the face is compared, then the day is moved on by one. The last step
    // moves the day without a comparison after it.
    for (int nStep = 0; nStep < 3; ++nStep) {
        const auto day = expected();
        ASSERT_FALSE(day.second.empty());
        // The face is brought up to date from the event loop and not within the command, so it is
        // given up to five seconds.
        ASSERT_TRUE(PlannerGuiWait([&] { return shows(day); }, 5000))
            << "the face shows " << (PlannerGuiDateFace(pWindow) ? PlannerGuiDateFace(pWindow)->text().toStdString()
                                                                  : std::string("nothing"))
            << " for " << day.first << " " << day.second;
        QToolButton* pFace = PlannerGuiDateFace(pWindow);
        EXPECT_EQ(pFace->toolButtonStyle(), Qt::ToolButtonTextOnly) << "the date, not a picture";
        EXPECT_GE(pFace->width(), pFace->fontMetrics().horizontalAdvance(QString::fromStdString(day.second)))
            << "the weekday shows whole";
        if (nStep == 0) {
            EXPECT_TRUE(pWindow->menuWidget()->grab().save(
                QString::fromStdString((PlannerGuiArtifacts() / "date_face.png").string())));
        }
        ASSERT_TRUE(PlannerGuiRibbon(pWindow, 2199));
        QCoreApplication::processEvents();
    }
    // Close in the file menu: in reach, it leaves the preview first ...
    auto* pFile = pWindow->findChild<QToolButton*>(QStringLiteral("puxFileButton"));
    ASSERT_NE(pFile, nullptr);
    ASSERT_NE(pFile->menu(), nullptr);
    QAction* pClose = nullptr;
    // Only the file menu's own actions are searched, since the same command name can occur
    // elsewhere in the window. The search ends with the last match.
    for (QAction* p : pFile->menu()->actions())
        if (p->objectName() == QStringLiteral("cmd_57602")) pClose = p;
    ASSERT_NE(pClose, nullptr);
    ASSERT_TRUE(PlannerGuiWait([&] { return pClose->isEnabled(); }, 5000)) << "Close is grey";
    ASSERT_TRUE(PlannerGuiRibbon(pWindow, 2188));
    QCoreApplication::processEvents();
    ASSERT_TRUE(pPlanner->IsPrintPreviewShown());
    // With the preview open, the first Close only returns to the list. The same action triggered a
    // second time below asks for the window to be closed.
    pClose->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(pPlanner->IsPrintPreviewShown());
    EXPECT_TRUE(pWindow->isVisible());
    // ... and then closes the main window as its close box does (asked here, and kept open
    // for the tests after this one).
    bool bCloseAsked = false;
    // The handler stands in for the user's closing: it notes that it was asked and answers false,
    // so the window stays open.
    GetMainWindowHost()->SetCloseHandler([&] {
        bCloseAsked = true;
        return false;
    });
    pClose->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(bCloseAsked) << "Close did not close the planner's window";
    // The handler refers to the local bCloseAsked and has to be taken out before that variable
    // goes out of scope.
    GetMainWindowHost()->SetCloseHandler({});
    app.ExitInstance();
}

// Declared here because the next test uses it before its definition further down.
void PlannerGuiUndoKey(QMainWindow* pWindow, QWidget* pWidget, bool bRedo);

// A column border of the day's sheet in the print preview, dragged with the mouse: the column
// before it ends there and the one after it starts there; the data are stored at once.
TEST_F(PlannerWindowGuiTest, AColumnBorderOfThePreviewIsDragged) {
    const std::filesystem::path supl = m_root / "user" / "supl";
    std::filesystem::create_directories(supl);
    for (const auto& entry : std::filesystem::directory_iterator(GetProgramFolder() + "demos/supl"))
        std::filesystem::copy_file(entry.path(), supl / entry.path().filename());
    // The two column indexes and the new border are needed again after the first session is over,
    // to compare them with the reloaded data.
    int nLeft = -1, nRight = -1, nEnd = -1;
    {
        CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
        ASSERT_TRUE(app.InitInstance({"-Z1"}));
        QMainWindow* pWindow = PlannerGuiMainWindow();
        ASSERT_NE(pWindow, nullptr);
        pWindow->showNormal();
        pWindow->resize(1024, 768);
        QCoreApplication::processEvents();
        CZWnd* pPlanner = app.GetPlannerWindow();
        CSuplDoc* pDoc = app.GetSubstitutionDocument();
        CQtViewWidget* pWidget = PlannerGuiWidget();
        ASSERT_NE(pPlanner, nullptr);
        ASSERT_NE(pWidget, nullptr);
        ASSERT_TRUE(PlannerGuiRibbon(pWindow, 2188));
        QCoreApplication::processEvents();
        ASSERT_TRUE(pPlanner->IsPrintPreviewShown());
        pWidget->repaint();
        // A copy, not a reference: the planner works out its geometry anew while the border is
        // dragged, and pBorder below points into this copy and keeps the old position.
        const SSuplPrintTableGeometry table = pPlanner->m_previewTable;
        ASSERT_EQ(table.m_nTable, 0);
        // A border that can be dragged has a column on both sides, so both indexes must be 0 or
        // more; the first such border is taken.
        const SSuplPrintTableGeometry::SBorder* pBorder = nullptr;
        for (const auto& b : table.m_borders)
            if (!pBorder && b.m_nLeft >= 0 && b.m_nRight >= 0) pBorder = &b;
        ASSERT_NE(pBorder, nullptr) << "two columns side by side";
        nLeft = pBorder->m_nLeft;
        nRight = pBorder->m_nRight;
        // A reference into the document, so each later look at columns sees the present state,
        // after the drag as well as after undo and redo.
        const auto& columns = pDoc->m_printColumns.m_columns[0];
        const int nBefore = columns[static_cast<std::size_t>(nLeft)].m_nEnd;
        // Three percent to the right, taken in a header and let go lower down.
        const int nStep = table.m_nWidth * 3 / 100;
        // Column ends are counted in percent of the table's width. With a table 700 wide the step
        // is 700 * 3 / 100 = 21 pixels, which has to come out as 3 more in m_nEnd. The release
        // lies 40 pixels below the table's top: only the horizontal movement may count.
        const QPointF from(pBorder->m_nX + 1, table.m_nTop + 2);
        const QPointF to(pBorder->m_nX + 1 + nStep, table.m_nTop + 40);
        // The last argument is the set of buttons held after the event, so it is empty for the
        // release. Events are processed after each one, as between real movements of the mouse.
        const auto send = [&](QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, pWidget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(pWidget, &event);
            QCoreApplication::processEvents();
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::LeftButton);
        pWidget->repaint();
        // Taken between the move and the release, so the picture shows the drag under way.
        EXPECT_TRUE(
            pWindow->grab().save(QString::fromStdString((PlannerGuiArtifacts() / "print_column_drag.png").string())));
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
        nEnd = columns[static_cast<std::size_t>(nLeft)].m_nEnd;
        EXPECT_EQ(nEnd, nBefore + 3);
        // Both neighbours change together: where the left column ends the right one starts, so no
        // gap and no overlap arises between them.
        EXPECT_EQ(columns[static_cast<std::size_t>(nRight)].m_nStart, nEnd);
        EXPECT_TRUE(pPlanner->IsPrintPreviewShown());
        // A click away from the borders moves nothing.
        send(QEvent::MouseButtonPress, QPointF(pBorder->m_nX + nStep / 2 + 20, table.m_nTop + 2), Qt::LeftButton);
        // pBorder still holds the position before the drag. With a step of 21 the border now lies
        // at m_nX + 21, while the press was at m_nX + 30, beside it; the long movement to the
        // release must change nothing.
        send(QEvent::MouseButtonRelease, QPointF(pBorder->m_nX + 200, table.m_nTop + 2), Qt::NoButton);
        EXPECT_EQ(columns[static_cast<std::size_t>(nLeft)].m_nEnd, nEnd);
        // Undo takes the drag back on the sheet itself; redo does it again.
        PlannerGuiUndoKey(pWindow, pWidget, false);
        // One undo takes back both values, the end of the left column and the start of the right
        // one, as the drag is a single step.
        EXPECT_EQ(columns[static_cast<std::size_t>(nLeft)].m_nEnd, nBefore);
        EXPECT_EQ(columns[static_cast<std::size_t>(nRight)].m_nStart, nBefore);
        EXPECT_TRUE(pPlanner->IsPrintPreviewShown()) << "undo left the preview";
        PlannerGuiUndoKey(pWindow, pWidget, true);
        EXPECT_EQ(columns[static_cast<std::size_t>(nLeft)].m_nEnd, nEnd);
        EXPECT_TRUE(pPlanner->IsPrintPreviewShown());
        // The right button on a column: its caption and alignment.
        pWidget->repaint();
        // Read again after the repaint, because the first copy holds the positions from before the
        // drag.
        const SSuplPrintTableGeometry shown = pPlanner->m_previewTable;
        const auto found = std::find_if(shown.m_borders.begin(), shown.m_borders.end(),
                                        [&](const auto& b) { return b.m_nRight == nRight; });
        ASSERT_NE(found, shown.m_borders.end());
        // Six pixels to the right of the border on the column's left side: inside the column and
        // clear of the border itself.
        const QPointF inColumn(found->m_nX + 6, shown.m_nTop + 4);
        PlannerGuiUser user;
        bool bSeen = false;
        user.Then([&](QWidget* pModal) {
            if (pModal->objectName() != QStringLiteral("dialog444")) return false;
            auto* pEdit = PlannerGuiControl<QLineEdit>(pModal, 1616);
            auto* pRight = PlannerGuiControl<QAbstractButton>(pModal, 1164);
            if (!pEdit || !pRight) return false;
            EXPECT_EQ(pEdit->text().toStdString(), columns[static_cast<std::size_t>(nRight)].m_strTitle);
            // Typed as the user types it.
            pEdit->selectAll();
            QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
            QApplication::sendEvent(pEdit, &del);
            for (const QChar c : QStringLiteral("Who")) {
                QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(pEdit, &key);
            }
            // Clicked at once, as this choice does not close the dialog. OK is left to the
            // deferred click, so that the picture with the new values can be taken first.
            pRight->click();
            PlannerGuiDialogShot(pModal, "print_column_dialog.png");
            bSeen = true;
            return PlannerGuiClickButton(pModal, IDOK);
        });
        {
            QMouseEvent press(QEvent::MouseButtonPress, inColumn, pWidget->mapToGlobal(inColumn), Qt::RightButton,
                              Qt::RightButton, Qt::NoModifier);
            QApplication::sendEvent(pWidget, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, inColumn, pWidget->mapToGlobal(inColumn), Qt::RightButton,
                                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(pWidget, &release);
        }
        ASSERT_TRUE(PlannerGuiWait([&] { return bSeen && !QApplication::activeModalWidget(); }, 5000))
            << "no column dialog";
        QCoreApplication::processEvents();
        EXPECT_TRUE(user.m_unexpected.empty());
        EXPECT_EQ(columns[static_cast<std::size_t>(nRight)].m_strTitle, "Who");
        EXPECT_EQ(columns[static_cast<std::size_t>(nRight)].m_nAlign, 8);
        EXPECT_TRUE(pPlanner->IsPrintPreviewShown());
        pWidget->repaint();
        EXPECT_TRUE(pWindow->grab().save(
            QString::fromStdString((PlannerGuiArtifacts() / "print_column_caption.png").string())));
        app.ExitInstance();
    }
    CPuxApp again({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(again.InitInstance({"-Z1"}));
    const CSuplDoc* pDoc = again.GetSubstitutionDocument();
    ASSERT_NE(pDoc, nullptr);
    // The document of the second session is read from the files, so the border and the caption
    // must have been stored by the first.
    EXPECT_EQ(pDoc->m_printColumns.m_columns[0][static_cast<std::size_t>(nLeft)].m_nEnd, nEnd) << "stored";
    EXPECT_EQ(pDoc->m_printColumns.m_columns[0][static_cast<std::size_t>(nRight)].m_nStart, nEnd);
    EXPECT_EQ(pDoc->m_printColumns.m_columns[0][static_cast<std::size_t>(nRight)].m_strTitle, "Who");
    again.ExitInstance();
}

/// Ctrl+Z or Ctrl+Y pressed over the planner (Ctrl+Y whatever the desktop binds to redo:
/// a plain X server binds only Ctrl+Shift+Z, and Ctrl+Y did nothing there).
void PlannerGuiUndoKey(QMainWindow* pWindow, QWidget* pWidget, bool bRedo) {
    // The window's keys work in the active window (a closed message box may have left none).
    pWindow->activateWindow();
    // activateWindow is a request to the window system and may take effect late or not at all.
    // setActiveWindow makes Qt treat the window as the active one at once, so the keys below do
    // not depend on it.
    if (QApplication::activeWindow() != pWindow) QApplication::setActiveWindow(pWindow);
    pWidget->setFocus();
    const QKeySequence keys = bRedo ? QKeySequence(Qt::CTRL | Qt::Key_Y) : QKeySequence(QKeySequence::Undo);
    ASSERT_FALSE(keys.isEmpty());
    // The key goes to the widget that has the focus, as a real one would, and to the planner's
    // view when nothing has it.
    QWidget* pTarget = QApplication::focusWidget() ? QApplication::focusWidget() : pWidget;
    // A key sequence can hold several strokes; the first is split into key and modifiers. The
    // check above guarantees that there is one, and when it fails only this helper returns and the
    // test goes on.
    QKeyEvent press(QEvent::KeyPress, keys[0].key(), keys[0].keyboardModifiers());
    QApplication::sendEvent(pTarget, &press);
    QKeyEvent release(QEvent::KeyRelease, keys[0].key(), keys[0].keyboardModifiers());
    QApplication::sendEvent(pTarget, &release);
    QCoreApplication::processEvents();
}

TEST_F(PlannerWindowGuiTest, PlannerEditsAreTakenBackAndDoneAgainThenStored) {
    const std::filesystem::path supl = m_root / "user" / "supl";
    std::filesystem::create_directories(supl);
    for (const auto& entry : std::filesystem::directory_iterator(GetProgramFolder() + "demos/supl"))
        std::filesystem::copy_file(entry.path(), supl / entry.path().filename());
    int nDay = -1;
    std::string teacher;
    {
        CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
        ASSERT_TRUE(app.InitInstance({"-Z1"}));
        QMainWindow* pWindow = PlannerGuiMainWindow();
        ASSERT_NE(pWindow, nullptr);
        pWindow->showNormal();
        pWindow->resize(1024, 768);
        QCoreApplication::processEvents();
        CZWnd* pPlanner = app.GetPlannerWindow();
        ASSERT_NE(pPlanner, nullptr);
        CQtViewWidget* pWidget = PlannerGuiWidget();
        ASSERT_NE(pWidget, nullptr);
        CSuplDoc* pDoc = app.GetSubstitutionDocument();
        for (int i = 0; i < 7 && PlannerGuiTeacherOfTheDay(*pDoc).empty(); ++i)
            ASSERT_TRUE(PlannerGuiRibbon(pWindow, 2199));
        teacher = PlannerGuiTeacherOfTheDay(*pDoc);
        ASSERT_FALSE(teacher.empty());
        nDay = pDoc->m_nCurrentDay;
        // The quick-access bar's undo and redo, enabled as the window's idle update leaves them.
        auto* pQuickAccess = pWindow->findChild<QToolBar*>(QStringLiteral("puxQuickAccess"));
        ASSERT_NE(pQuickAccess, nullptr);
        // Searches below the quick-access bar only, because the ribbon and the menus have actions
        // of the same name.
        const auto quick = [&](int nId) {
            return pQuickAccess->findChild<QAction*>(QStringLiteral("cmd_%1").arg(nId));
        };
        ASSERT_NE(quick(57643), nullptr);
        ASSERT_NE(quick(57644), nullptr);
        // Brings the states up to date as the idle loop would, checks that the bar agrees with the
        // main frame and returns whether the command is enabled. Here 57643 is undo and 57644 is
        // redo.
        const auto undoState = [&](int nId) {
            app.GetMainFrame()->UpdateCommandStates();
            EXPECT_EQ(quick(nId)->isEnabled(), app.GetMainFrame()->GetCommandState(nId).m_bEnabled);
            return quick(nId)->isEnabled();
        };
        EXPECT_FALSE(undoState(57643)) << "nothing to take back after opening";
        EXPECT_FALSE(undoState(57644));

        // An absence from the ribbon, then the best candidate taken for the first lesson.
        PlannerGuiUser user;
        user.Then([&](QWidget* pModal) {
            if (pModal->objectName() != QStringLiteral("dialog265")) return false;
            auto* pCombo = PlannerGuiControl<QComboBox>(pModal, 1306);
            if (!pCombo || !pCombo->lineEdit()) return false;
            pCombo->lineEdit()->setText(QString::fromStdString(teacher));
            return PlannerGuiClickButton(pModal, IDOK);
        });
        ASSERT_TRUE(PlannerGuiRibbon(pWindow, 2200));
        ASSERT_TRUE(PlannerGuiWait([&] { return user.Done() && !QApplication::activeModalWidget(); }));
        ASSERT_NE(pPlanner->m_list.GetItemData(0), nullptr);
        // Kept to compare after undo and redo: the substitute's undo must not change the number of
        // rows, and the absence's redo must bring the same number back.
        const int nRows = pPlanner->m_list.GetRowCount();
        EXPECT_TRUE(undoState(57643));
        PlannerGuiMouse(pWidget, pPlanner->m_pTable->GetCellRect(0, 2).CenterPoint(), false);
        ASSERT_GT(pPlanner->m_candidateRows.size(), 1u);
        const std::string substitute = pPlanner->m_candidateRows.front().m_pUcitel->m_strName;
        user.Then([&](QWidget* pModal) {
            if (pModal->objectName() != QStringLiteral("dialog332")) return false;
            return PlannerGuiClickButton(pModal, IDOK);
        });
        const CRect list = pPlanner->m_pCandidates->m_listRect;
        PlannerGuiMouse(pWidget, CPoint(list.left + 10, list.top + 10), true);
        ASSERT_TRUE(PlannerGuiWait([&] { return user.Done() && !QApplication::activeModalWidget(); }));
        EXPECT_TRUE(user.m_unexpected.empty()) << user.m_unexpected.front();
        // Asks the list each time and keeps no pointer to the record, since undo and redo may put
        // other objects in its place. An empty string stands for no record or no substitute.
        const auto shownSubstitute = [&]() -> std::string {
            const auto* r = static_cast<const CRurazuriziAbstract*>(pPlanner->m_list.GetItemData(0));
            return r && r->m_pSubstitute ? r->m_pSubstitute->m_strName : std::string();
        };
        ASSERT_EQ(shownSubstitute(), substitute);

        // Ctrl+Z takes the substitute back: the row stays selected with its candidates.
        PlannerGuiUndoKey(pWindow, pWidget, false);
        // Two steps are on the history by now, the absence and the substitute. The first undo must
        // take only the second step: the rows, the selection and the ranked candidates stay.
        EXPECT_EQ(shownSubstitute(), "");
        EXPECT_EQ(pPlanner->m_list.GetRowCount(), nRows);
        EXPECT_EQ(pPlanner->m_list.m_nSelected, 0);
        EXPECT_EQ(pPlanner->GetSelectedRecord(), pPlanner->m_list.GetItemData(0));
        EXPECT_GT(pPlanner->m_candidateRows.size(), 1u);
        EXPECT_TRUE(undoState(57644));
        pWidget->repaint();
        EXPECT_TRUE(pWindow->grab().save(QString::fromStdString((PlannerGuiArtifacts() / "planner_undone.png").string())));
        // Again: the absence goes, and with it the day's substitutions.
        PlannerGuiUndoKey(pWindow, pWidget, false);
        EXPECT_TRUE(pDoc->m_absences.empty());
        EXPECT_EQ(pPlanner->m_list.GetItemData(0), nullptr);
        // Both steps are taken back, so the history is at its start and undo has to be grey again.
        EXPECT_FALSE(undoState(57643));
        // The quick-access redo brings the absence back, the key the substitute.
        quick(57644)->trigger();
        // From here the steps are replayed in their old order, the absence first and then the
        // substitute. The last undo leaves the absence without a substitute, which is the state
        // the second session has to find.
        QCoreApplication::processEvents();
        ASSERT_EQ(pDoc->m_absences.size(), 1u);
        EXPECT_EQ(pDoc->m_absences.front()->GetAbsenteeName(), teacher);
        EXPECT_EQ(pPlanner->m_list.GetRowCount(), nRows);
        PlannerGuiUndoKey(pWindow, pWidget, true);
        EXPECT_EQ(shownSubstitute(), substitute);
        EXPECT_FALSE(undoState(57644));
        // The quick-access undo once more: the data are stored as they stand then.
        ASSERT_TRUE(undoState(57643));
        quick(57643)->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(shownSubstitute(), "");

        // The absence's reason removed in the reasons' list (Delete, then Yes): Ctrl+Z brings
        // it back and the absence names it again; Ctrl+Y removes it once more.
        CDovodChybania* pReason = pDoc->m_absences.front()->m_pDovod;
        ASSERT_NE(pReason, nullptr);
        if (pDoc->m_reasons.size() < 2) {
            // The reason is added by hand, so the tables that depend on the reasons are rebuilt
            // and a checkpoint is taken, which gives the later undo a state with both reasons to
            // return to. The growing vector moves only its owning pointers; pReason keeps pointing
            // at the same object.
            pDoc->m_reasons.push_back(std::make_unique<CDovodChybania>());
            pDoc->m_reasons.back()->m_strName = "Training";
            pDoc->RebuildPrintColumnTables();
            pDoc->m_history.Checkpoint();  // a second reason, as a school's data hold
        }
        // After undo the reason is compared by its name, because the object that comes back need
        // not have the address of the one removed.
        const std::string reasonName = pReason->m_strName;
        const std::size_t nReasons = pDoc->m_reasons.size();
        ASSERT_TRUE(PlannerGuiRibbon(pWindow, 2192));
        QCoreApplication::processEvents();
        ASSERT_EQ(pPlanner->m_nMode, PlannerReasons);
        int nReasonRow = -1;
        for (int i = 0; i < pPlanner->m_list.GetRowCount(); ++i)
            if (pPlanner->m_list.GetItemData(i) == pReason) nReasonRow = i;
        ASSERT_GE(nReasonRow, 0);
        PlannerGuiMouse(pWidget, pPlanner->m_pTable->GetCellRect(nReasonRow, 1).CenterPoint(), false);
        QTimer yes;
        QObject::connect(&yes, &QTimer::timeout, [&] {
            if (auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                if (QAbstractButton* pYes = pBox->button(QMessageBox::Yes)) pYes->click();
        });
        yes.start(30);
        pWidget->setFocus();
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(pWidget, &del);
        ASSERT_TRUE(PlannerGuiWait([&] { return pDoc->m_reasons.size() == nReasons - 1; }, 5000)) << "not removed";
        yes.stop();
        // Removing a reason also clears it from the absences that name it; a pointer left there
        // would lead to an object that is gone.
        EXPECT_EQ(pDoc->m_absences.front()->m_pDovod, nullptr);
        PlannerGuiUndoKey(pWindow, pWidget, false);
        ASSERT_EQ(pDoc->m_reasons.size(), nReasons) << "Ctrl+Z brings the reason back";
        ASSERT_NE(pDoc->m_absences.front()->m_pDovod, nullptr);
        EXPECT_EQ(pDoc->m_absences.front()->m_pDovod->m_strName, reasonName);
        EXPECT_EQ(pPlanner->m_list.GetRowCount(), static_cast<int>(nReasons)) << "the list shows it again";
        PlannerGuiUndoKey(pWindow, pWidget, true);
        EXPECT_EQ(pDoc->m_reasons.size(), nReasons - 1);
        PlannerGuiUndoKey(pWindow, pWidget, false);
        EXPECT_EQ(pDoc->m_reasons.size(), nReasons);
        app.ExitInstance();
    }
    CPuxApp again({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(again.InitInstance({"-Z1"}));
    const CSuplDoc* pDoc = again.GetSubstitutionDocument();
    ASSERT_NE(pDoc, nullptr);
    ASSERT_EQ(pDoc->m_absences.size(), 1u);
    EXPECT_EQ(pDoc->m_absences.front()->GetAbsenteeName(), teacher);
    ASSERT_FALSE(pDoc->m_records.Day(nDay).empty());
    // The second session must see the state after the last undo: the records of the absence are
    // there, but none has a substitute.
    for (const auto& r : pDoc->m_records.Day(nDay)) EXPECT_EQ(r->m_pSubstitute, nullptr) << r->GetDescription();
    again.GetMainFrame()->UpdateCommandStates();
    EXPECT_FALSE(again.GetMainFrame()->GetCommandState(57643).m_bEnabled) << "a new session starts a new history";
    again.ExitInstance();
}

/// Types the text into the field as a user would (the field's text selected first).
void PlannerGuiType(QLineEdit* pField, const std::string& text) {
    // When the field is missing the helper returns at once with a failure; the calling test or
    // answer runs on, as ASSERT leaves only this function.
    ASSERT_NE(pField, nullptr);
    pField->setFocus();
    pField->selectAll();
    for (const QChar c : QString::fromStdString(text)) {
        // Qt's key codes for letters equal the capital letter's code, so f is sent as F, while a
        // digit or a full stop is its own code. The text that is inserted comes from the event's
        // last argument. With an empty text nothing is typed and the old content stays.
        const int nKey = c.isLetter() ? c.toUpper().unicode() : c.unicode();
        QKeyEvent press(QEvent::KeyPress, nKey, Qt::NoModifier, QString(c));
        QApplication::sendEvent(pField, &press);
        QKeyEvent release(QEvent::KeyRelease, nKey, Qt::NoModifier, QString(c));
        QApplication::sendEvent(pField, &release);
    }
}

/// The periods of the day at which the teacher's lessons take place, by the day's timetable.
std::vector<std::pair<int, int>> PlannerGuiLessonPeriods(const CSuplDoc& doc, int nDay, const std::string& teacher,
                                                         const std::string& exceptClass = {}) {
    std::vector<std::pair<int, int>> out;  // (card id, offset)
    const CRok* pRok = doc.GetRokForDay(nDay);
    // Counts the position in m_lstKarty, starting before the first card and raised before any card
    // is skipped. The number has to agree with the card id stored in the records, so skipped cards
    // count too.
    int nCard = -1;
    for (CKarta* k : pRok->m_lstKarty) {
        ++nCard;
        if (!k->m_pHodina || !doc.CardTakesPlace(nDay, *k)) continue;
        // A lesson may have several teachers and several groups. One matching teacher is enough to
        // include it, and one group of the excepted class is enough to leave the whole lesson out.
        bool bTeaches = false, bClassAway = false;
        for (CObject* t : k->m_pHodina->m_lstUcitelia) bTeaches = bTeaches || static_cast<CUcitel*>(t)->m_strName == teacher;
        for (CObject* g : k->m_pHodina->m_lstSkupiny)
            if (const CTrieda* c = static_cast<CSkupina*>(g)->m_pTrieda) bClassAway = bClassAway || c->m_strName == exceptClass;
        if (!bTeaches || bClassAway) continue;
        // A card gives one entry for each period it covers: card 12 with a length of 2 gives (12,
        // 0) and (12, 1), as the document keeps a record for each period.
        for (int off = 0; off < k->GetLength(); ++off) out.emplace_back(nCard, off);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The counterpart to PlannerGuiLessonPeriods: the same pairs of card id and offset, read from the
// document's records. Records that belong to no card are left out, and both lists are sorted so
// that they can be compared directly.
std::vector<std::pair<int, int>> PlannerGuiRecordPeriods(const CSuplDoc& doc, int nDay) {
    std::vector<std::pair<int, int>> out;
    for (const auto& r : doc.m_records.Day(nDay))
        if (const auto* c = dynamic_cast<const CRurazuriziSKartou*>(r.get())) out.emplace_back(c->m_nCardId, c->m_nOffset);
    std::sort(out.begin(), out.end());
    return out;
}

/// Clicks the task dialog's button of that id later, from the event loop.
bool PlannerGuiTaskButton(QWidget* pModal, int nId) {
    // The task dialog's buttons have no puxControlId; they are found by their object name, button
    // followed by the id. The click is deferred for the same reason as in PlannerGuiClickButton.
    auto* p = pModal->findChild<QAbstractButton*>(QStringLiteral("button%1").arg(nId));
    if (!p) return false;
    QTimer::singleShot(0, p, [p] { p->click(); });
    return true;
}

// A deputy head's week in the planner on the demo school: a teacher ill from Monday to
// Wednesday, the class of one of her Tuesday lessons away on a trip, the room of one of her
// Wednesday lessons closed; Wednesday's substitutes generated, taken back and done again; the
// day printed and its notices written. Each day's records are compared with the teacher's
// lessons counted from the timetable.
TEST_F(PlannerWindowGuiTest, AWeekOfAbsencesATripAndAClosedRoom) {
    const std::filesystem::path supl = m_root / "user" / "supl";
    std::filesystem::create_directories(supl);
    for (const auto& entry : std::filesystem::directory_iterator(GetProgramFolder() + "demos/supl"))
        std::filesystem::copy_file(entry.path(), supl / entry.path().filename());
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({"-Z1"}));
    QMainWindow* pWindow = PlannerGuiMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->showNormal();
    pWindow->resize(1024, 768);
    QCoreApplication::processEvents();
    CZWnd* pPlanner = app.GetPlannerWindow();
    ASSERT_NE(pPlanner, nullptr);
    CQtViewWidget* pWidget = PlannerGuiWidget();
    ASSERT_NE(pWidget, nullptr);
    CSuplDoc* pDoc = app.GetSubstitutionDocument();
    // Weekdays are counted from 0 for Monday. The day is looked up at each call, since the loop
    // below moves it.
    const auto weekday = [&] { return pDoc->m_calendar[static_cast<std::size_t>(pDoc->m_nCurrentDay)].m_nWeekday; };
    for (int i = 0; i < 9 && (PlannerGuiTeacherOfTheDay(*pDoc).empty() || weekday() != 0); ++i)
        ASSERT_TRUE(PlannerGuiRibbon(pWindow, 2199));
    ASSERT_EQ(weekday(), 0) << "a Monday";
    const int nMonday = pDoc->m_nCurrentDay;
    // The days come from the document's own calendar and not from adding 1. The checks after each
    // step of the ribbon make sure that it moves to the same days.
    const int nTuesday = pDoc->NextSchoolDay(nMonday), nWednesday = pDoc->NextSchoolDay(nTuesday);
    const std::string teacher = PlannerGuiTeacherOfTheDay(*pDoc);
    int nShot = 0;
    // The running number keeps the pictures in the order of the story: the first is
    // week_1_monday_ill.png.
    const auto shot = [&](const std::string& name) {
        pWidget->repaint();
        pWindow->grab().save(QString::fromStdString(
            (PlannerGuiArtifacts() / ("week_" + std::to_string(++nShot) + "_" + name + ".png")).string()));
    };
    // The new-absence dialog filled in as a user types it.
    const auto absence = [&](const std::string& who, int nFirst, int nLast, const std::string& note) {
        // The user lives only for this one dialog and is gone before the next absence makes
        // another. An ASSERT that fails in here ends the lambda, not the test.
        PlannerGuiUser user;
        user.Then([&](QWidget* pModal) {
            if (pModal->objectName() != QStringLiteral("dialog265")) return false;
            auto* pCombo = PlannerGuiControl<QComboBox>(pModal, 1306);
            if (!pCombo || !pCombo->lineEdit()) return false;
            pCombo->lineEdit()->setText(QString::fromStdString(who));
            // The box for several days is clicked at once and before the dates are typed, so that
            // the last date can differ from the first.
            if (nLast != nFirst) PlannerGuiControl<QAbstractButton>(pModal, IDC_ABSENCE_SEVERAL_DAYS)->click();
            PlannerGuiType(PlannerGuiControl<QLineEdit>(pModal, IDC_ABSENCE_FIRST_DATE), pDoc->DayDateText(nFirst));
            PlannerGuiType(PlannerGuiControl<QLineEdit>(pModal, IDC_ABSENCE_LAST_DATE), pDoc->DayDateText(nLast));
            PlannerGuiType(PlannerGuiControl<QLineEdit>(pModal, IDC_ABSENCE_NOTE), note);
            return PlannerGuiClickButton(pModal, IDOK);
        });
        ASSERT_TRUE(PlannerGuiRibbon(pWindow, 2200));
        ASSERT_TRUE(PlannerGuiWait([&] { return user.Done() && !QApplication::activeModalWidget(); }, 20000));
        EXPECT_TRUE(user.m_unexpected.empty()) << user.m_unexpected.front();
        QCoreApplication::processEvents();
    };

    // Monday to Wednesday: every lesson period of hers has a record, on each of the days.
    absence(teacher, nMonday, nWednesday, "flu");
    ASSERT_EQ(pDoc->m_absences.size(), 1u);
    EXPECT_EQ(pDoc->m_absences.back()->m_nLastDay, nWednesday);
    // Two independent counts are compared: the records the document made and the lessons counted
    // from the timetable. A missing record, a surplus one or one with a wrong offset would show.
    for (int d : {nMonday, nTuesday, nWednesday})
        EXPECT_EQ(PlannerGuiRecordPeriods(*pDoc, d), PlannerGuiLessonPeriods(*pDoc, d, teacher)) << "day " << d;
    EXPECT_FALSE(PlannerGuiRecordPeriods(*pDoc, nMonday).empty());
    shot("monday_ill");

    // Tuesday: the class of her first lesson on a trip; that lesson needs nobody.
    ASSERT_TRUE(PlannerGuiRibbon(pWindow, 2199));
    ASSERT_EQ(pDoc->m_nCurrentDay, nTuesday);
    std::string cls;
    for (const auto& r : pDoc->m_records.Day(nTuesday))
        if (const auto* c = dynamic_cast<const CRurazuriziSKartou*>(r.get()); c && cls.empty())
            if (const CKarta* k = c->GetKarta(); k && k->m_pHodina && !k->m_pHodina->m_lstSkupiny.IsEmpty())
                if (const CTrieda* t = static_cast<CSkupina*>(k->m_pHodina->m_lstSkupiny.GetHead())->m_pTrieda) cls = t->m_strName;
    ASSERT_FALSE(cls.empty()) << "she teaches on Tuesday";
    // Kept so that the check after the trip can show that records did go away; equal lists alone
    // would not prove that the class had any effect.
    const std::size_t nBefore = PlannerGuiRecordPeriods(*pDoc, nTuesday).size();
    absence(cls, nTuesday, nTuesday, "trip");
    // The trip takes away her lessons with this class at any period of the day, not just the one
    // through which the class was found.
    EXPECT_EQ(PlannerGuiRecordPeriods(*pDoc, nTuesday), PlannerGuiLessonPeriods(*pDoc, nTuesday, teacher, cls));
    EXPECT_LT(PlannerGuiRecordPeriods(*pDoc, nTuesday).size(), nBefore);
    shot("tuesday_trip");

    // Wednesday: the room of one of her lessons closed; that lesson is still one record.
    ASSERT_TRUE(PlannerGuiRibbon(pWindow, 2199));
    ASSERT_EQ(pDoc->m_nCurrentDay, nWednesday);
    std::string room;
    for (const auto& r : pDoc->m_records.Day(nWednesday))
        if (const auto* c = dynamic_cast<const CRurazuriziSKartou*>(r.get()); c && room.empty())
            if (CKarta* k = c->GetKarta()) {
                // GetUcebna fills the list with the card's rooms. Only a lesson with exactly one
                // room is used, so that closing it surely concerns that lesson.
                CFastObList rooms;
                k->GetUcebna(rooms);
                if (rooms.GetCount() == 1) room = static_cast<CUcebna*>(rooms.GetAt(0))->m_strName;
            }
    ASSERT_FALSE(room.empty());
    absence(room, nWednesday, nWednesday, "water damage");
    // The expected list starts with the teacher's own lessons, and those in the closed room are
    // added below. A lesson that is both must appear once, which the search before each insertion
    // ensures.
    std::vector<std::pair<int, int>> wednesday = PlannerGuiLessonPeriods(*pDoc, nWednesday, teacher);
    {
        // The room's other lessons of the day get records of their own.
        const CRok* pRok = pDoc->GetRokForDay(nWednesday);
        int nCard = -1;
        for (CKarta* k : pRok->m_lstKarty) {
            // Raised before the card can be skipped, for the same reason as in
            // PlannerGuiLessonPeriods: the number is the card's id.
            ++nCard;
            CFastObList rooms;
            k->GetUcebna(rooms);
            bool bInRoom = false;
            for (CObject* p : rooms) bInRoom = bInRoom || static_cast<CUcebna*>(p)->m_strName == room;
            if (!bInRoom || !pDoc->CardTakesPlace(nWednesday, *k)) continue;
            for (int off = 0; off < k->GetLength(); ++off)
                if (std::find(wednesday.begin(), wednesday.end(), std::make_pair(nCard, off)) == wednesday.end())
                    wednesday.emplace_back(nCard, off);
        }
        std::sort(wednesday.begin(), wednesday.end());
    }
    EXPECT_EQ(PlannerGuiRecordPeriods(*pDoc, nWednesday), wednesday);
    // A room is not ill: its absence takes the reason of a closed room, made for it, and the
    // teacher's stays the first reason; the printout's reason column says so.
    ASSERT_NE(pDoc->m_absences.back()->m_pDovod, nullptr);
    // The reasons of the two absences must stay apart: the room's is the one FindRoomReason gives,
    // the teacher's is still the first of the list.
    EXPECT_EQ(pDoc->m_absences.back()->m_pDovod, pDoc->FindRoomReason());
    EXPECT_EQ(pDoc->m_absences.back()->m_pDovod->m_strName, "Closed");
    EXPECT_EQ(pDoc->m_absences.front()->m_pDovod, pDoc->m_reasons.front().get());
    for (const auto& r : pDoc->m_records.Day(nWednesday))
        if (r->m_pAbsence && r->m_pAbsence->m_nKind == AbsentRoom) {
            EXPECT_EQ(GetSuplPrintCellText(*r, 1), "Closed");
        }
    shot("wednesday_room");
    {
        // The absences column shows the room's whole name ("Computer roo..." in 100 px).
        QImage probe(8, 8, QImage::Format_RGB32);
        CQtDC dc(probe);
        CFont normal;
        normal.CreateFont(14, 400, false, "Tahoma");
        dc.SelectObject(&normal);
        // Each name is measured in the list's font and must fit column 2 with 5 pixels to spare.
        for (int r = 0; r < pPlanner->m_list.GetRowCount(); ++r)
            EXPECT_LE(dc.GetTextExtent(pPlanner->m_list.GetCellText(r, 2)).cx + 5, pPlanner->m_list.Column(2).m_nWidth)
                << pPlanner->m_list.GetCellText(r, 2);
    }

    // The candidates' right-click menus: a candidate's lessons at the clicked period and its
    // own timetable of the day, which the chosen entry shows in the floating window.
    std::vector<std::pair<int, const CObject*>> shown;
    const auto showTimetable = pPlanner->m_onShowTimetable;
    // The planner's callback is wrapped: the wrapper notes the kind and the record and then calls
    // the former one, so the floating window still opens. It refers to locals of this test and is
    // replaced by the former callback once the menus are done.
    pPlanner->m_onShowTimetable = [&](CPuxDoc& doc, int nKind, CObject* pRecord, int nWeek) {
        shown.emplace_back(nKind, pRecord);
        showTimetable(doc, nKind, pRecord, nWeek);
    };
    const auto candidateMenu = [&](int nCandidate, int nPeriod, const std::string& entry, const std::string& picture) {
        std::vector<std::string> texts;
        bool bSeen = false;
        QTimer menuUser;
        QObject::connect(&menuUser, &QTimer::timeout, [&] {
            auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!pMenu || bSeen) return;
            bSeen = true;
            for (QAction* pAction : pMenu->actions())
                if (!pAction->isSeparator()) texts.push_back(pAction->text().toStdString());
            pMenu->grab().save(QString::fromStdString((PlannerGuiArtifacts() / picture).string()));
            // An empty entry chooses nothing: the menu is only read, photographed and closed.
            for (QAction* pAction : pMenu->actions())
                if (!entry.empty() && pAction->text().startsWith(QString::fromStdString(entry))) {
                    pMenu->setActiveAction(pAction);
                    QCoreApplication::postEvent(pMenu, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
                    QCoreApplication::postEvent(pMenu,
                                                new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
                    return;
                }
            pMenu->close();
        });
        menuUser.start(20);
        const CZKtoSuplList& list = *pPlanner->m_pCandidates;
        // A negative period aims at the name column, otherwise at the middle of a period's column.
        // With the list at 600, names 150 wide and periods 20 wide, period 2 gives 600 + 1 + 150 +
        // 40 + 10 = 801.
        const int x = nPeriod < 0 ? list.m_listRect.left + 5
                                  : list.m_listRect.left + 1 + list.m_nNameWidth + nPeriod * list.m_nPeriodWidth +
                                        list.m_nPeriodWidth / 2;
        // The row's height on the screen counts from the first row shown, so a scrolled list is
        // allowed for.
        const QPointF at(x, list.m_listRect.top + (nCandidate - list.m_nTopRow) * CZKtoSuplList::kItemHeight + 10);
        QMouseEvent press(QEvent::MouseButtonPress, at, pWidget->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QApplication::sendEvent(pWidget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, pWidget->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(pWidget, &release);
        // Waits until the menu has been read and has gone as well, because the chosen entry takes
        // effect only after that.
        EXPECT_TRUE(PlannerGuiWait([&] { return bSeen && !QApplication::activePopupWidget(); }, 5000)) << "no menu";
        menuUser.stop();
        QCoreApplication::processEvents();
        return texts;
    };
    const std::string timetableEntry = TranslateText("#2757") + ": ";
    {
        // A record of the closed room: the free rooms are its candidates; a room's menu offers
        // the lesson it holds at the clicked period and the room's timetable.
        int nClosed = -1;
        for (int i = 0; i < pPlanner->m_list.GetRowCount() && nClosed < 0; ++i)
            if (const auto* r = static_cast<const CRurazuriziAbstract*>(pPlanner->m_list.GetItemData(i));
                r && r->m_pAbsence && r->m_pAbsence->m_nKind == AbsentRoom)
                nClosed = i;
        ASSERT_GE(nClosed, 0);
        PlannerGuiMouse(pWidget, pPlanner->m_pTable->GetCellRect(nClosed, 2).CenterPoint(), false);
        ASSERT_FALSE(pPlanner->m_candidateRows.empty());
        const CSuplCandidate& first = pPlanner->m_candidateRows.front();
        ASSERT_NE(first.m_pUcebna, nullptr) << "a room's candidates are rooms";
        const CRok* pRok = pDoc->GetRokForDay(nWednesday);
        // The candidate is a room of the substitution data; Resolve gives the matching object in
        // the day's timetable, and that is the one handed to the callback.
        const CUcebna* pRoom = first.m_pUcebna->Resolve(pRok);
        ASSERT_NE(pRoom, nullptr);
        EXPECT_EQ(candidateMenu(0, -1, timetableEntry, "room_candidate_menu.png"),
                  std::vector<std::string>{timetableEntry + first.m_pUcebna->m_strName});
        ASSERT_EQ(shown.size(), 1u) << "the room's timetable is shown";
        // Kind 3 stands for a room, as kind 2 stands for a teacher further down.
        EXPECT_EQ(shown.back(), std::make_pair(3, static_cast<const CObject*>(pRoom)));
        // A period at which the room holds a lesson: that lesson comes first.
        int nBusy = -1;
        for (const CKarta* k : pRok->m_lstKarty) {
            CFastObList rooms;
            k->GetUcebna(rooms);
            // Wanted is a period at which the room holds a lesson that takes place on this day and
            // starts within the columns shown. With no such period, the part about the lesson's
            // entry is left out.
            if (nBusy < 0 && k->IsPlaced() && rooms.Contains(pRoom) && pDoc->CardTakesPlace(nWednesday, *k) &&
                k->m_nPeriod < pPlanner->m_pCandidates->m_nPeriodCount)
                nBusy = k->m_nPeriod;
        }
        if (nBusy >= 0) {
            const std::vector<std::string> texts = candidateMenu(0, nBusy, {}, "room_candidate_lesson_menu.png");
            // On a busy period the menu has two entries, the lesson first and the timetable after
            // it; on the name it had the timetable alone.
            ASSERT_EQ(texts.size(), 2u);
            EXPECT_EQ(texts[0].rfind(TranslateText("#3196") + " ", 0), 0u) << texts[0];
        }
    }

    // The candidates of her first lesson, best first (a lesson of the closed room is ranked
    // against the rooms).
    int nHers = -1;
    // On this day the list mixes records of the teacher and of the closed room, so the row is
    // chosen by the kind of its absence.
    for (int i = 0; i < pPlanner->m_list.GetRowCount() && nHers < 0; ++i)
        if (const auto* r = static_cast<const CRurazuriziAbstract*>(pPlanner->m_list.GetItemData(i));
            r && r->m_pAbsence && r->m_pAbsence->m_nKind == AbsentTeacher)
            nHers = i;
    ASSERT_GE(nHers, 0);
    PlannerGuiMouse(pWidget, pPlanner->m_pTable->GetCellRect(nHers, 2).CenterPoint(), false);
    ASSERT_GT(pPlanner->m_candidateRows.size(), 1u);
    // Neighbours are compared in pairs: the total may stay equal or fall, never rise, from one row
    // to the next.
    for (std::size_t i = 1; i < pPlanner->m_candidateRows.size(); ++i)
        EXPECT_GE(pPlanner->m_candidateRows[i - 1].m_nTotal, pPlanner->m_candidateRows[i].m_nTotal);
    for (const CSuplCandidate& c : pPlanner->m_candidateRows) {
        ASSERT_NE(c.m_pUcitel, nullptr);
        EXPECT_NE(c.m_pUcitel->m_strName, teacher);
    }
    shot("wednesday_candidates");
    // A teacher's menu shows his timetable.
    {
        const CSuplUcitel* pBest = pPlanner->m_candidateRows.front().m_pUcitel;
        const std::vector<std::string> texts = candidateMenu(0, -1, timetableEntry, "teacher_candidate_menu.png");
        EXPECT_EQ(texts, std::vector<std::string>{timetableEntry + pBest->m_strName});
        ASSERT_EQ(shown.size(), 2u) << "the teacher's timetable is shown";
        EXPECT_EQ(shown.back(),
                  std::make_pair(2, static_cast<const CObject*>(pBest->Resolve(pDoc->GetRokForDay(nWednesday)))));
    }
    // A class row above the candidates: a click on one of its lessons offers to change it.
    {
        pWidget->repaint();
        const SZGridItem* pItem = nullptr;
        // Up to three class rows can stand above the candidates. The first lesson with a real
        // rectangle in a visible row is taken, as an empty rectangle offers nothing to click.
        for (int g = 0; g < 3 && !pItem; ++g)
            if (const CZSuvisPuxvrh* pGrid = pPlanner->m_pCandidates->GetGrid(g); pGrid->IsVisible())
                for (const SZGridItem& item : pGrid->m_items)
                    if (!pItem && !item.m_rect.IsRectEmpty()) pItem = &item;
        ASSERT_NE(pItem, nullptr) << "her lesson's class has a row";
        std::vector<std::string> texts;
        bool bSeen = false;
        QTimer menuUser;
        QObject::connect(&menuUser, &QTimer::timeout, [&] {
            auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!pMenu || bSeen) return;
            bSeen = true;
            for (QAction* pAction : pMenu->actions())
                if (!pAction->isSeparator()) texts.push_back(pAction->text().toStdString());
            pMenu->grab().save(QString::fromStdString((PlannerGuiArtifacts() / "class_row_menu.png").string()));
            pMenu->close();
        });
        menuUser.start(20);
        // Here the left button opens the menu, unlike in the list and among the candidates, where
        // it takes the right one.
        PlannerGuiMouse(pWidget, pItem->m_rect.CenterPoint(), false);
        EXPECT_TRUE(PlannerGuiWait([&] { return bSeen && !QApplication::activePopupWidget(); }, 5000)) << "no menu";
        menuUser.stop();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back().rfind(TranslateText("#3196") + " ", 0), 0u) << texts.back();
    }
    // The wrapper holds references to shown and showTimetable; the former callback goes back now
    // that the menus are checked.
    pPlanner->m_onShowTimetable = showTimetable;

    // Generated substitutes for the day: each lesson of the absent teacher gets a free one.
    const auto substitutes = [&] {
        // One name for each record of an absent teacher, in the order of the day's records, empty
        // where there is no substitute. The fixed order allows the whole list to be compared
        // before undo and after redo.
        std::vector<std::string> out;
        for (const auto& r : pDoc->m_records.Day(nWednesday))
            if (r->m_pAbsence && r->m_pAbsence->m_nKind == AbsentTeacher)
                out.push_back(r->m_pSubstitute ? r->m_pSubstitute->m_strName : std::string());
        return out;
    };
    {
        PlannerGuiUser user;
        // The first dialog asks how to generate and is answered with its button 11, the second
        // reports the result. Neither answer looks at the dialog's name, so they fit only while no
        // other window comes up.
        user.Then([](QWidget* pModal) { return PlannerGuiTaskButton(pModal, 11); });
        user.Then([](QWidget* pModal) { return PlannerGuiTaskButton(pModal, IDOK); });
        ASSERT_TRUE(PlannerGuiRibbon(pWindow, 2212));
        ASSERT_TRUE(PlannerGuiWait([&] { return user.Done() && !QApplication::activeModalWidget(); }, 20000));
        EXPECT_TRUE(user.m_unexpected.empty()) << user.m_unexpected.front();
    }
    const std::vector<std::string> generated = substitutes();
    ASSERT_FALSE(generated.empty());
    for (const std::string& name : generated) {
        EXPECT_FALSE(name.empty()) << "a lesson left without a substitute";
        EXPECT_NE(name, teacher);
    }
    // None of them teaches a lesson of his own at that time (his lessons counted from the
    // timetable; one taken by another record does not count).
    for (const auto& r : pDoc->m_records.Day(nWednesday)) {
        if (!r->m_pSubstitute || !r->m_pAbsence || r->m_pAbsence->m_nKind != AbsentTeacher) continue;
        const std::string name = r->m_pSubstitute->m_strName;
        // Goes through the substitute's own lessons of the day and looks for one at the record's
        // period. A card at period 3 with offset 1 lies at period 4, so the offset has to be added
        // before comparing.
        for (const auto& [nCard, nOffset] : PlannerGuiLessonPeriods(*pDoc, nWednesday, name)) {
            // The card number is a position in m_lstKarty, so it can be used directly to fetch the
            // card.
            const CKarta* k = static_cast<CKarta*>(pDoc->GetRokForDay(nWednesday)->m_lstKarty.GetAt(nCard));
            if (k->m_nPeriod + nOffset != r->m_nPeriod) continue;
            // A clash is allowed in one case: another record gives that very period of the card to
            // somebody else, so the substitute is free after all.
            bool bTakenAway = false;
            for (const auto& other : pDoc->m_records.Day(nWednesday))
                if (const auto* c = dynamic_cast<const CRurazuriziSKartou*>(other.get());
                    c && c->m_nCardId == nCard && c->m_nOffset == nOffset && c->m_pSubstitute && c->m_pSubstitute != r->m_pSubstitute)
                    bTakenAway = true;
            std::string text;
            // The document's own opinion on the record, fetched only to go into the failure
            // message.
            pDoc->CheckSubstitution(*r, text);
            EXPECT_TRUE(bTakenAway) << name << " teaches at period " << r->m_nPeriod << " himself: "
                                    << LessonOccupationText(k) << " / " << r->GetDescription() << " / " << text;
        }
    }
    shot("wednesday_generated");
    // Ctrl+Z takes the generation back whole; the redo key does it again.
    PlannerGuiUndoKey(pWindow, pWidget, false);
    // The generation fills many records but is one step in the history, so a single undo must
    // empty them and a single redo must bring back the same names.
    for (const std::string& name : substitutes()) EXPECT_EQ(name, "");
    PlannerGuiUndoKey(pWindow, pWidget, true);
    EXPECT_EQ(substitutes(), generated);

    // The printed day and the notices name every substitute.
    ASSERT_TRUE(PlannerGuiRibbon(pWindow, 2188));
    QCoreApplication::processEvents();
    EXPECT_TRUE(pPlanner->IsPrintPreviewShown());
    shot("wednesday_print");
    ASSERT_TRUE(PlannerGuiRibbon(pWindow, 42718));
    std::string error;
    const auto pdf = PlannerGuiArtifacts() / "week_wednesday.pdf";
    ASSERT_TRUE(PrintSubstitutionsToPdf(*pDoc, nWednesday, nWednesday, pdf.string(), error)) << error;
    // The function returns the path of the file it wrote, and an empty path means failure with the
    // reason in error.
    const std::string notices = ExportTeacherNotices(*pDoc, nWednesday, m_root / "notices", error);
    ASSERT_FALSE(notices.empty()) << error;
    std::ifstream in(notices);
    const std::string noticeText((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Asked once and remembered: without the tool only the check of the PDF is dropped, while the
    // notices are checked in any case.
    const bool bPdfText = std::system("pdftotext -v >/dev/null 2>&1") == 0;
    const std::string pdfText = bPdfText ? PlannerGuiRun("pdftotext -layout '" + pdf.string() + "' -") : std::string();
    for (const std::string& name : generated) {
        EXPECT_NE(noticeText.find("name=\"" + name + "\""), std::string::npos) << name << "\n" << noticeText;
        if (bPdfText) {
            EXPECT_NE(pdfText.find(name), std::string::npos) << name << "\n" << pdfText;
        }
    }
    app.ExitInstance();
}

/// The teachers with a lesson on the current day, in the timetable's order of cards.
std::vector<std::string> PlannerGuiTeachersOfTheDay(const CSuplDoc& doc) {
    std::vector<std::string> out;
    const CRok* pRok = doc.GetRokForDay(-1);
    if (!pRok) return out;
    for (CKarta* k : pRok->m_lstKarty)
        if (k->m_pHodina && !k->m_pHodina->m_lstUcitelia.IsEmpty() && doc.CardTakesPlace(doc.m_nCurrentDay, *k)) {
            const std::string name = static_cast<CUcitel*>(k->m_pHodina->m_lstUcitelia.GetHead())->m_strName;
            // A linear search and not a set, because the names have to stay in the order of the
            // cards; a teacher with several lessons appears once.
            if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
        }
    return out;
}

// A deputy head's morning: two teachers away, a substitute chosen, a lesson cancelled from
// the row's menu, a lesson moved with the lesson change, the rest generated, the day printed
// to PDF with the footer, every absentee, the substitute and the cancelled lesson on it.
TEST_F(PlannerWindowGuiTest, ADeputyHeadsMorningWithTwoTeachersAwayPrinted) {
    const std::filesystem::path supl = m_root / "user" / "supl";
    std::filesystem::create_directories(supl);
    for (const auto& entry : std::filesystem::directory_iterator(GetProgramFolder() + "demos/supl"))
        std::filesystem::copy_file(entry.path(), supl / entry.path().filename());
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({"-Z1"}));
    QMainWindow* pWindow = PlannerGuiMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->showNormal();
    pWindow->resize(1024, 768);
    QCoreApplication::processEvents();
    CZWnd* pPlanner = app.GetPlannerWindow();
    CSuplDoc* pDoc = app.GetSubstitutionDocument();
    CQtViewWidget* pWidget = PlannerGuiWidget();
    ASSERT_NE(pPlanner, nullptr);
    ASSERT_NE(pWidget, nullptr);
    // Two different teachers are needed, so the day is moved on until the list has at least two
    // names, within a week at most.
    for (int i = 0; i < 7 && PlannerGuiTeachersOfTheDay(*pDoc).size() < 2; ++i) ASSERT_TRUE(PlannerGuiRibbon(pWindow, 2199));
    const std::vector<std::string> teachers = PlannerGuiTeachersOfTheDay(*pDoc);
    ASSERT_GE(teachers.size(), 2u);
    const int nDay = pDoc->m_nCurrentDay;
    for (int i = 0; i < 2; ++i) {
        // A new user for each absence, destroyed at the end of the pass. The long-lived one is
        // made only after the loop, so that the two never compete for a dialog.
        PlannerGuiUser user;
        user.Then([&, i](QWidget* pModal) {
            if (pModal->objectName() != QStringLiteral("dialog265")) return false;
            auto* pCombo = PlannerGuiControl<QComboBox>(pModal, 1306);
            if (!pCombo || !pCombo->lineEdit()) return false;
            pCombo->lineEdit()->setText(QString::fromStdString(teachers[static_cast<std::size_t>(i)]));
            return PlannerGuiClickButton(pModal, IDOK);
        });
        ASSERT_TRUE(PlannerGuiRibbon(pWindow, 2200));
        ASSERT_TRUE(PlannerGuiWait([&] { return user.Done() && !QApplication::activeModalWidget(); }));
    }
    ASSERT_EQ(pDoc->m_absences.size(), 2u);
    PlannerGuiUser user;
    // Gives the first row whose record satisfies the condition, or -1. Rows without a record are
    // passed over before the condition is called.
    const auto rowOf = [&](const std::function<bool(const CRurazuriziAbstract&)>& pick) {
        for (int i = 0; i < pPlanner->m_list.GetRowCount(); ++i)
            if (const auto* r = static_cast<const CRurazuriziAbstract*>(pPlanner->m_list.GetItemData(i)); r && pick(*r))
                return i;
        return -1;
    };
    const auto lessonOf = [&](const std::string& name) {
        // The name is captured by copy because the returned condition outlives the call. It
        // accepts a lesson that is still open: no duty, absent through this teacher, neither
        // substituted nor cancelled.
        return [name](const CRurazuriziAbstract& r) {
            return !r.IsDuty() && r.m_pAbsence && r.m_pAbsence->GetAbsenteeName() == name && !r.m_pSubstitute &&
                   !r.m_nCancelled;
        };
    };
    // The first teacher's first lesson: the best candidate, confirmed.
    int nRow = rowOf(lessonOf(teachers[0]));
    ASSERT_GE(nRow, 0);
    PlannerGuiMouse(pWidget, pPlanner->m_pTable->GetCellRect(nRow, 2).CenterPoint(), false);
    ASSERT_FALSE(pPlanner->m_candidateRows.empty());
    const std::string substitute = pPlanner->m_candidateRows.front().m_pUcitel->m_strName;
    // Both this record and the one cancelled below are held by address, since the rows may be
    // arranged anew when a record changes.
    auto* pChosen = static_cast<CRurazuriziAbstract*>(pPlanner->m_list.GetItemData(nRow));
    user.Then([&](QWidget* pModal) {
        if (pModal->objectName() != QStringLiteral("dialog332")) return false;
        return PlannerGuiClickButton(pModal, IDOK);
    });
    const CRect candidates = pPlanner->m_pCandidates->m_listRect;
    PlannerGuiMouse(pWidget, CPoint(candidates.left + 10, candidates.top + 10), true);
    ASSERT_TRUE(PlannerGuiWait([&] { return user.Done() && !QApplication::activeModalWidget(); }));
    ASSERT_NE(pChosen->m_pSubstitute, nullptr);
    EXPECT_EQ(pChosen->m_pSubstitute->m_strName, substitute);
    // The second teacher's first lesson cancelled from the row's menu.
    nRow = rowOf(lessonOf(teachers[1]));
    ASSERT_GE(nRow, 0);
    auto* pCancelled = static_cast<CRurazuriziAbstract*>(pPlanner->m_list.GetItemData(nRow));
    // The menu's caption is put together from the English "Set: " and the translated word, and is
    // compared as a whole.
    const QString cancelEntry = QStringLiteral("Set: ") + QString::fromStdString(TranslateText("#1476"));
    bool bChosen = false;
    QTimer menuUser;
    QObject::connect(&menuUser, &QTimer::timeout, [&] {
        auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // bChosen is set only when the entry has been found, so a menu that does not offer it
        // stays open and is searched again until the wait below gives up.
        if (!pMenu || bChosen) return;
        for (QAction* pAction : pMenu->actions())
            if (pAction->text() == cancelEntry) {
                bChosen = true;
                pMenu->grab().save(QString::fromStdString((PlannerGuiArtifacts() / "morning_row_menu.png").string()));
                pMenu->setActiveAction(pAction);
                QCoreApplication::postEvent(pMenu, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
                QCoreApplication::postEvent(pMenu, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
                return;
            }
    });
    menuUser.start(20);
    {
        const QPointF at = [&] {
            const CPoint c = pPlanner->m_pTable->GetCellRect(nRow, 2).CenterPoint();
            return QPointF(c.x, c.y);
        }();
        QMouseEvent press(QEvent::MouseButtonPress, at, pWidget->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QApplication::sendEvent(pWidget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, pWidget->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(pWidget, &release);
    }
    // The wait is for the effect on the record and not for the menu's closing, because the command
    // runs after the posted Return has been handled.
    ASSERT_TRUE(PlannerGuiWait([&] { return pCancelled->m_nCancelled != 0; }, 5000)) << "the lesson is not cancelled";
    menuUser.stop();
    // A lesson of the day moved: the lesson change makes a record of its own for it.
    const std::size_t nRecords = pDoc->m_records.Day(nDay).size();
    user.Then([&](QWidget* pModal) {
        if (pModal->objectName() != QStringLiteral("dialog750")) return false;
        auto* pList = PlannerGuiControl<QListWidget>(pModal, 2133);
        // An empty list gives false, and the dialog is offered again at the next tick; the first
        // lesson can be chosen only once the list is filled.
        if (!pList || pList->count() == 0) return false;
        pList->setCurrentRow(0);
        return PlannerGuiClickButton(pModal, IDOK);
    });
    ASSERT_TRUE(PlannerGuiRibbon(pWindow, 2218));
    ASSERT_TRUE(PlannerGuiWait([&] { return user.Done() && !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(user.m_unexpected.empty()) << user.m_unexpected.front();
    EXPECT_EQ(pDoc->m_records.Day(nDay).size(), nRecords + 1) << "the moved lesson's record";
    // The rest generated (the question answered as in the week above, then its report).
    user.Then([](QWidget* pModal) { return PlannerGuiTaskButton(pModal, 11); });
    user.Then([](QWidget* pModal) { return PlannerGuiTaskButton(pModal, IDOK); });
    ASSERT_TRUE(PlannerGuiRibbon(pWindow, 2212));
    ASSERT_TRUE(PlannerGuiWait([&] { return user.Done() && !QApplication::activeModalWidget(); }, 20000));
    EXPECT_TRUE(user.m_unexpected.empty()) << user.m_unexpected.front();
    // Every open lesson of the two has a substitute now; a lesson whose room the timetable
    // shares with another class at that time stays marked as a clash and is left to the user.
    for (const auto& r : pDoc->m_records.Day(nDay))
        if (!r->IsDuty() && r->m_pAbsence && !r->m_nCancelled && r->m_nState != SuplConflict) {
            // Left out are duties, records without an absence such as the moved lesson's,
            // cancelled lessons and those marked as a conflict. The others must have got somebody.
            EXPECT_NE(r->m_pSubstitute, nullptr) << r->GetDescription();
        }
    pWidget->repaint();
    EXPECT_TRUE(pWindow->grab().save(QString::fromStdString((PlannerGuiArtifacts() / "morning_planned.png").string())));
    // The day's preview and its PDF.
    ASSERT_TRUE(PlannerGuiRibbon(pWindow, 2188));
    QCoreApplication::processEvents();
    ASSERT_TRUE(pPlanner->IsPrintPreviewShown());
    pWidget->repaint();
    EXPECT_TRUE(pWindow->grab().save(QString::fromStdString((PlannerGuiArtifacts() / "morning_preview.png").string())));
    const auto pdf = PlannerGuiArtifacts() / "morning_day.pdf";
    std::string error;
    ASSERT_TRUE(PrintSubstitutionsToPdf(*pDoc, nDay, nDay, pdf.string(), error)) << error;
    if (std::system("pdftotext -v >/dev/null 2>&1") == 0) {
        const std::string text = PlannerGuiRun("pdftotext -layout '" + pdf.string() + "' -");
        // The names of both absentees and of the chosen substitute are looked for; the tool's
        // layout mode keeps the table's rows on one line.
        for (const std::string& name : {teachers[0], teachers[1], substitute})
            EXPECT_NE(text.find(name), std::string::npos) << name << "\n" << text;
        EXPECT_NE(text.find(TranslateId(2044)), std::string::npos) << "the cancelled lesson\n" << text;
        EXPECT_NE(text.find("Tyv"), std::string::npos) << "the footer\n" << text;
        EXPECT_NE(text.find(TranslateText("#6601") + ":"), std::string::npos) << "the time of printing\n" << text;
    }
    app.ExitInstance();
}

// A lesson given a substitute and then cancelled from its row's menu keeps nobody: the panel
// neither marks the former substitute as chosen nor suggests anyone, and the lesson's title,
// cut at the panel's width, shows whole in its tooltip.
TEST_F(PlannerWindowGuiTest, ALessonCancelledFromItsRowMenuLosesItsSubstituteAndItsCutTitleShowsWhole) {
    const std::filesystem::path supl = m_root / "user" / "supl";
    std::filesystem::create_directories(supl);
    for (const auto& entry : std::filesystem::directory_iterator(GetProgramFolder() + "demos/supl"))
        std::filesystem::copy_file(entry.path(), supl / entry.path().filename());
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({"-Z1"}));
    QMainWindow* pWindow = PlannerGuiMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->showNormal();
    pWindow->resize(1024, 768);
    QCoreApplication::processEvents();
    CZWnd* pPlanner = app.GetPlannerWindow();
    CSuplDoc* pDoc = app.GetSubstitutionDocument();
    CQtViewWidget* pWidget = PlannerGuiWidget();
    ASSERT_NE(pPlanner, nullptr);
    ASSERT_NE(pWidget, nullptr);
    for (int i = 0; i < 7 && PlannerGuiTeacherOfTheDay(*pDoc).empty(); ++i)
        ASSERT_TRUE(PlannerGuiRibbon(pWindow, 2199));
    const std::string teacher = PlannerGuiTeacherOfTheDay(*pDoc);
    ASSERT_FALSE(teacher.empty());
    PlannerGuiUser user;
    user.Then([&](QWidget* pModal) {
        if (pModal->objectName() != QStringLiteral("dialog265")) return false;
        auto* pCombo = PlannerGuiControl<QComboBox>(pModal, 1306);
        if (!pCombo || !pCombo->lineEdit()) return false;
        pCombo->lineEdit()->setText(QString::fromStdString(teacher));
        return PlannerGuiClickButton(pModal, IDOK);
    });
    ASSERT_TRUE(PlannerGuiRibbon(pWindow, 2200));
    ASSERT_TRUE(PlannerGuiWait([&] { return user.Done() && !QApplication::activeModalWidget(); }));
    int nRow = -1;
    // Takes the first lesson that has an absence and is not cancelled yet, since it is to be
    // substituted first and cancelled afterwards.
    for (int i = 0; i < pPlanner->m_list.GetRowCount() && nRow < 0; ++i)
        if (const auto* r = static_cast<const CRurazuriziAbstract*>(pPlanner->m_list.GetItemData(i));
            r && !r->IsDuty() && r->m_pAbsence && !r->m_nCancelled)
            nRow = i;
    ASSERT_GE(nRow, 0);
    auto* pRecord = static_cast<CRurazuriziAbstract*>(pPlanner->m_list.GetItemData(nRow));
    // The best candidate, chosen by a double click and confirmed.
    PlannerGuiMouse(pWidget, pPlanner->m_pTable->GetCellRect(nRow, 2).CenterPoint(), false);
    ASSERT_FALSE(pPlanner->m_candidateRows.empty());
    user.Then([&](QWidget* pModal) {
        if (pModal->objectName() != QStringLiteral("dialog332")) return false;
        return PlannerGuiClickButton(pModal, IDOK);
    });
    const CRect candidates = pPlanner->m_pCandidates->m_listRect;
    PlannerGuiMouse(pWidget, CPoint(candidates.left + 10, candidates.top + 10), true);
    ASSERT_TRUE(PlannerGuiWait([&] { return user.Done() && !QApplication::activeModalWidget(); }));
    ASSERT_NE(pRecord->m_pSubstitute, nullptr);
    // The row is compared again after the dialog: the substitute now set must lead the newly
    // ranked list with its mark. This makes the later check, that no row is marked, meaningful.
    ASSERT_TRUE(pPlanner->m_candidateRows.front().m_bChosen) << "the substitute heads the candidates";
    // Cancelled from the row's menu.
    const QString cancelEntry = QStringLiteral("Set: ") + QString::fromStdString(TranslateText("#1476"));
    bool bChosen = false;
    QTimer menuUser;
    QObject::connect(&menuUser, &QTimer::timeout, [&] {
        auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!pMenu || bChosen) return;
        for (QAction* pAction : pMenu->actions())
            if (pAction->text() == cancelEntry) {
                bChosen = true;
                pMenu->setActiveAction(pAction);
                QCoreApplication::postEvent(pMenu, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
                QCoreApplication::postEvent(pMenu, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
                return;
            }
    });
    menuUser.start(20);
    {
        const CPoint c = pPlanner->m_pTable->GetCellRect(nRow, 2).CenterPoint();
        const QPointF at(c.x, c.y);
        QMouseEvent press(QEvent::MouseButtonPress, at, pWidget->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QApplication::sendEvent(pWidget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, pWidget->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(pWidget, &release);
    }
    ASSERT_TRUE(PlannerGuiWait([&] { return pRecord->m_nCancelled != 0; }, 5000)) << "the lesson is not cancelled";
    menuUser.stop();
    QCoreApplication::processEvents();
    // Cancelling has to clear the substitute and settle the record in one go; otherwise the panel
    // would go on showing somebody for a lesson that is not held.
    EXPECT_EQ(pRecord->m_pSubstitute, nullptr) << "a cancelled lesson keeps its former substitute";
    EXPECT_EQ(pRecord->m_nState, SuplSettled);
    ASSERT_EQ(pPlanner->GetSelectedRecord(), pRecord);
    for (const CSuplCandidate& row : pPlanner->m_candidateRows)
        EXPECT_FALSE(row.m_bChosen) << (row.m_pUcitel ? row.m_pUcitel->m_strName : std::string()) << " still chosen";
    EXPECT_FALSE(pPlanner->m_candidateRows.empty()) << "the candidates stay listed";
    // The index of the suggested candidate: -1 means none, although the candidates themselves stay
    // listed.
    EXPECT_EQ(pPlanner->m_nCandidate, -1) << "a cancelled lesson is given no suggestion";
    pWidget->repaint();
    EXPECT_TRUE(
        pWindow->grab().save(QString::fromStdString((PlannerGuiArtifacts() / "cancelled_lesson.png").string())));

    // The title: whole where it fits; cut in a narrower window, with the whole text in its tooltip.
    const std::string title = pPlanner->m_pTitle->GetTitleText();
    ASSERT_NE(title.find(TranslateText("#1476")), std::string::npos) << title;
    const auto tipAt = [&](const CPoint& at) {
        // The last tooltip is hidden first, so that what is visible afterwards can only come from
        // this event. An empty string means that none came up.
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, QPoint(at.x, at.y), pWidget->mapToGlobal(QPoint(at.x, at.y)));
        QApplication::sendEvent(pWidget, &help);
        QCoreApplication::processEvents();
        return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
    };
    // The window is made narrower in steps until the title no longer fits. At which width that
    // happens depends on the fonts, so no fixed width is assumed.
    for (const int nWidth : {1024, 900, 800, 700, 640, 560, 480}) {
        pWindow->resize(nWidth, 768);
        QCoreApplication::processEvents();
        pWidget->repaint();
        // The flag is read after the repaint at the new width. At each width where the title still
        // fits, the planner must offer no tooltip for it.
        if (pPlanner->m_pTitle->m_bTitleCut) break;
        // (a point without a tooltip leaves the last one fading out: the window itself is asked)
        EXPECT_EQ(pPlanner->GetToolTipText(pPlanner->m_pTitle->GetRect().CenterPoint()), "")
            << "a title shown whole needs no tooltip";
    }
    ASSERT_TRUE(pPlanner->m_pTitle->m_bTitleCut) << "the title \"" << title << "\" fits every width";
    EXPECT_TRUE(
        pWindow->grab().save(QString::fromStdString((PlannerGuiArtifacts() / "cancelled_lesson_narrow.png").string())));
    EXPECT_EQ(tipAt(pPlanner->m_pTitle->GetRect().CenterPoint()), title);
    const CRect& list = pPlanner->m_pCandidates->m_listRect;
    // Near the lower left corner of the candidates' list, to show that the tooltip belongs to the
    // title's area only.
    EXPECT_EQ(pPlanner->GetToolTipText(CPoint(list.left + 5, list.bottom - 5)), "")
        << "the candidates have no tooltip of the title";
    app.ExitInstance();
}

}  // namespace

// This test stands after the unnamed namespace but in the same source file, so the fixture and the
// helpers are still in reach.
TEST_F(PlannerWindowGuiTest, AClosedRoomsLessonsGetFreeRooms) {
    const std::filesystem::path supl = m_root / "user" / "supl";
    std::filesystem::create_directories(supl);
    for (const auto& entry : std::filesystem::directory_iterator(GetProgramFolder() + "demos/supl"))
        std::filesystem::copy_file(entry.path(), supl / entry.path().filename());
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({"-Z1"}));
    QMainWindow* pWindow = PlannerGuiMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->showNormal();
    pWindow->resize(1024, 768);
    QCoreApplication::processEvents();
    CZWnd* pPlanner = app.GetPlannerWindow();
    CQtViewWidget* pWidget = PlannerGuiWidget();
    ASSERT_TRUE(pPlanner && pWidget);
    CSuplDoc* pDoc = app.GetSubstitutionDocument();
    for (int i = 0; i < 9 && PlannerGuiTeacherOfTheDay(*pDoc).empty(); ++i)
        ASSERT_TRUE(PlannerGuiRibbon(pWindow, 2199));
    const int nDay = pDoc->m_nCurrentDay;
    const CRok* pRok = pDoc->GetRokForDay(nDay);
    ASSERT_NE(pRok, nullptr);
    // The cards of the day in a room at a period, counted from the timetable itself.
    const auto lessonsIn = [&](const std::string& room, int nPeriod) {
        // Counts from the timetable alone, without the day's records, so it can serve as an
        // independent measure of whether a room is free.
        int n = 0;
        for (CKarta* k : pRok->m_lstKarty) {
            // The periods of a card run from its start up to, but not including, start plus
            // length: a card at 2 with length 2 covers 2 and 3 and is skipped for 4.
            if (!pDoc->CardTakesPlace(nDay, *k) || nPeriod < k->m_nPeriod || nPeriod >= k->m_nPeriod + k->GetLength())
                continue;
            CFastObList rooms;
            k->GetUcebna(rooms);
            for (CObject* p : rooms) n += static_cast<CUcebna*>(p)->m_strName == room ? 1 : 0;
        }
        return n;
    };
    // The room with the most lessons that day is closed.
    std::string closed;
    int nMost = 0;
    for (CUcebna* u : pRok->m_lstUcebne) {
        // The sum over the periods, so a double lesson counts twice. On a tie the room found first
        // stays, because only a larger number replaces it.
        int n = 0;
        for (int p = 0; p < pRok->GetPeriodCount(); ++p) n += lessonsIn(u->m_strName, p);
        if (n > nMost) {
            nMost = n;
            closed = u->m_strName;
        }
    }
    ASSERT_GE(nMost, 2) << "a room with two lessons";
    {
        PlannerGuiUser user;
        user.Then([&](QWidget* pModal) {
            if (pModal->objectName() != QStringLiteral("dialog265")) return false;
            auto* pCombo = PlannerGuiControl<QComboBox>(pModal, 1306);
            if (!pCombo || !pCombo->lineEdit()) return false;
            pCombo->lineEdit()->setText(QString::fromStdString(closed));
            return PlannerGuiClickButton(pModal, IDOK);
        });
        ASSERT_TRUE(PlannerGuiRibbon(pWindow, 2200));
        ASSERT_TRUE(PlannerGuiWait([&] { return user.Done() && !QApplication::activeModalWidget(); }, 20000));
        EXPECT_TRUE(user.m_unexpected.empty()) << user.m_unexpected.front();
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(pDoc->m_absences.size(), 1u);
    // The same dialog takes teachers, classes and rooms; the kind of the absence shows that the
    // typed name was recognised as a room.
    ASSERT_EQ(pDoc->m_absences.back()->m_nKind, AbsentRoom);
    const auto roomRows = [&] {
        // The rows are collected anew at each call, as the list can change. Duties are left out,
        // since they are not lessons that need another room.
        std::vector<int> rows;
        for (int i = 0; i < pPlanner->m_list.GetRowCount(); ++i)
            if (const auto* r = static_cast<const CRurazuriziAbstract*>(pPlanner->m_list.GetItemData(i));
                r && r->m_pAbsence && r->m_pAbsence->m_nKind == AbsentRoom && !r->IsDuty())
                rows.push_back(i);
        return rows;
    };
    ASSERT_GE(roomRows().size(), 2u);
    const auto recordAt = [&](int nRow) {
        return static_cast<CRurazuriziAbstract*>(pPlanner->m_list.GetItemData(nRow));
    };

    // The first lesson's candidates are the rooms open then: not the closed one, every free
    // room (no lesson of the timetable there then) before every taken one.
    const int nFirst = roomRows().front();
    CRurazuriziAbstract* pFirst = recordAt(nFirst);
    PlannerGuiMouse(pWidget, pPlanner->m_pTable->GetCellRect(nFirst, 2).CenterPoint(), false);
    ASSERT_GT(pPlanner->m_candidateRows.size(), 1u);
    // Remembers that a taken room has been passed. The order free, free, taken is right; free,
    // taken, free fails at the third row.
    bool bTakenSeen = false;
    for (const CSuplCandidate& c : pPlanner->m_candidateRows) {
        ASSERT_NE(c.m_pUcebna, nullptr);
        EXPECT_EQ(c.m_pUcitel, nullptr);
        EXPECT_NE(c.m_pUcebna->m_strName, closed);
        const bool bFree = lessonsIn(c.m_pUcebna->m_strName, pFirst->m_nPeriod) == 0;
        // The candidate's own mark is held against the count from the timetable at the lesson's
        // period.
        EXPECT_EQ(c.m_bBusy, !bFree) << c.m_pUcebna->m_strName;
        if (!bFree) bTakenSeen = true;
        EXPECT_FALSE(bFree && bTakenSeen) << c.m_pUcebna->m_strName << " free after a taken room";
    }
    const std::string room = pPlanner->m_candidateRows.front().m_pUcebna->m_strName;
    pWidget->repaint();
    pWindow->grab().save(QString::fromStdString((PlannerGuiArtifacts() / "closed_room_candidates.png").string()));

    // A double click on the best room, the edit dialog confirmed: the lesson is taught there by
    // its own teacher as a moved lesson, and the list and the printout name the room.
    {
        PlannerGuiUser user;
        user.Then([&](QWidget* pModal) {
            if (pModal->objectName() != QStringLiteral("dialog332")) return false;
            return PlannerGuiClickButton(pModal, IDOK);
        });
        const CRect candidates = pPlanner->m_pCandidates->m_listRect;
        PlannerGuiMouse(pWidget, CPoint(candidates.left + 10, candidates.top + 10), true);
        ASSERT_TRUE(PlannerGuiWait([&] { return user.Done() && !QApplication::activeModalWidget(); }, 20000));
        EXPECT_TRUE(user.m_unexpected.empty()) << user.m_unexpected.front();
    }
    ASSERT_NE(pFirst->m_pUcebna, nullptr);
    EXPECT_EQ(pFirst->m_pUcebna->m_strName, room);
    // Only the room changes: the original teacher is entered as the substitute and the type is
    // that of a moved lesson, which settles the record.
    EXPECT_EQ(pFirst->m_pSubstitute, pFirst->GetOriginalTeacher());
    EXPECT_EQ(pFirst->m_pType, pDoc->FindMovedType());
    EXPECT_EQ(pFirst->m_nState, SuplSettled);
    EXPECT_EQ(GetSuplPrintCellText(*pFirst, 11), room);
    for (int i = 0; i < pPlanner->m_list.GetRowCount(); ++i)
        if (recordAt(i) == pFirst) {
            // The list prefers the room's short name and falls back to the full one when there is
            // none, while the printout's cell above gives the full name.
            EXPECT_EQ(pPlanner->m_list.GetCellText(i, 7),
                      pFirst->m_pUcebna->m_strShortName.empty() ? room : pFirst->m_pUcebna->m_strShortName);
        }

    // Two lessons of the closed room at one time do not clash there: the room holds nothing.
    for (const auto& r : pDoc->m_records.Day(nDay))
        if (r.get() != pFirst) {
            // Settling one lesson must leave the other records of the day open, without a conflict
            // between them.
            EXPECT_EQ(r->m_nState, SuplOpen) << r->GetDescription() << " " << r->m_strWarning;
        }
    // The generation gives every other lesson of the closed room a free room and its own
    // teacher; two lessons at one time never share a room.
    {
        PlannerGuiUser user;
        user.Then([](QWidget* pModal) { return PlannerGuiTaskButton(pModal, 11); });
        user.Then([](QWidget* pModal) { return PlannerGuiTaskButton(pModal, IDOK); });
        ASSERT_TRUE(PlannerGuiRibbon(pWindow, 2212));
        ASSERT_TRUE(PlannerGuiWait([&] { return user.Done() && !QApplication::activeModalWidget(); }, 20000));
        EXPECT_TRUE(user.m_unexpected.empty()) << user.m_unexpected.front();
    }
    int nGiven = 0;
    // Pairs of period and room already given. insert reports false for a pair that is there
    // already, so the same room at another period is fine, but twice at one period is not.
    std::set<std::pair<int, std::string>> used;
    for (const auto& r : pDoc->m_records.Day(nDay)) {
        if (r->IsDuty() || !r->m_pAbsence || r->m_pAbsence->m_nKind != AbsentRoom) continue;
        // A lesson may stay without a room, but only if each room on its candidate list has a
        // lesson in the timetable at that period; the record must then still be open.
        if (!r->m_pUcebna) {
            // Left open only when every open room is taken then.
            for (const CSuplCandidate& c : BuildRoomCandidateList(*pDoc, *r))
                EXPECT_GT(lessonsIn(c.m_pUcebna->m_strName, r->m_nPeriod), 0)
                    << r->GetDescription() << ": " << c.m_pUcebna->m_strName << " is free";
            EXPECT_EQ(r->m_nState, SuplOpen);
            continue;
        }
        const std::string name = r->m_pUcebna->m_strName;
        EXPECT_NE(name, closed);
        EXPECT_EQ(lessonsIn(name, r->m_nPeriod), 0) << name << " is taken at " << r->m_nPeriod;
        EXPECT_TRUE(used.insert({r->m_nPeriod, name}).second) << name << " twice at " << r->m_nPeriod;
        EXPECT_EQ(r->m_pSubstitute, r->GetOriginalTeacher());
        EXPECT_EQ(GetSuplPrintCellText(*r, 11), name);
        ++nGiven;
    }
    // The room chosen by hand is among those counted, so at least two means that the generation
    // added one or more.
    EXPECT_GE(nGiven, 2) << "the generation gave a room";
    EXPECT_EQ(pFirst->m_pUcebna->m_strName, room) << "a settled lesson keeps its room";
    pWidget->repaint();
    pWindow->grab().save(QString::fromStdString((PlannerGuiArtifacts() / "closed_room_generated.png").string()));
    // Stored: the rooms come back with the data.
    CSuplDoc stored;
    // A second document is filled from the main file while the program is still running, so the
    // data must have been written by now without an exit. The folder is set before the bytes are
    // loaded.
    stored.m_folder = pDoc->m_folder;
    std::string error;
    std::ifstream in(pDoc->GetMainFile(), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(stored.LoadFromBytes(bytes, error)) << error;
    int nStored = 0;
    for (const auto& r : stored.m_records.Day(nDay)) nStored += r->m_pUcebna ? 1 : 0;
    // At least as many, not exactly: nGiven counts only records of the closed room, while this
    // count takes any record of the day that has a room.
    EXPECT_GE(nStored, nGiven);
}
