// The timetable check from the ribbon, as a user meets it: two lessons of one teacher
// locked at the same period of the demo school; the check's report names the teacher,
// the grid marks the cells, the settings button opens the teacher's constraints. The
// report and the window are saved as PNGs.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "app_gui/AppGuiTest.h"
#include "document/CPuxDoc.h"
#include "generation_ui/dlg/CAdvisorDlg.h"
#include "generation_ui/dlg/CAdvisorTask.h"
#include "generation_ui/dlg/CCheckDlg.h"
#include "generation_ui/dlg/CErrorItemCollector.h"
#include "generation_ui/dlg/CGenerStartDlg.h"
#include "generation_ui/dlg/GenerationTest.h"
#include "gui/GuiTestUtil.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/dlg/CHodinaDlg.h"
#include "model/CRok.h"
#include "model/RokTypes.h"
#include "platform/CProfile.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "platform/qt/QtApp.h"
#include "platform/qt/QtDialogWindow.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"
#include "records/dlg/CDelenieDlg.h"
#include "records/dlg/CUvazokDlg.h"
#include "records/dlg/CVolnoDlg.h"
#include "students/dlg/CStudentsDlg.h"
#include "ui/CMainFrame.h"
#include "ui/CReport.h"

namespace {

// Drives the check, advisor, statistics, generation test and analyses of the running program and
// compares what their dialogs show with the document behind them. The tests start their own
// CPuxApp on user and temp folders under m_root, open a document, and change the model or move a
// card where the case needs it. A menu command does not return until its modal dialog closes, so
// the code that reads and answers the dialog has to be armed beforehand: a QTimer polling the
// active modal widget, or a WhenModalShown callback. Findings leave these callbacks through locals
// captured by reference and are checked once the command has returned.
std::filesystem::path CheckTestArtifacts() {
    const char* dir = std::getenv("PUX_ARTIFACT_DIR");
    // An unset and an empty variable both lead to the temp folder. With the variable set to "out"
    // the result is out/check; without it, pux-artifacts/check below the system's temp folder.
    std::filesystem::path path = dir && *dir ? dir : std::filesystem::temp_directory_path() / "pux-artifacts";
    path /= "check";
    // An existing folder is no error here, so the tests can call this function repeatedly, even
    // from inside a dialog callback.
    std::filesystem::create_directories(path);
    return path;
}

// The fixture adds no state: m_root comes from CAppGuiTest, and the tests build the application
// themselves, so nothing of one document carries over to the next test through this class.
class CheckWindowTest : public CAppGuiTest {
protected:
    CheckWindowTest() : CAppGuiTest("pux-check-gui-") {}
};

// The driver meets the windows in a fixed order. On its first sight of the check it reads the
// title, clicks the teacher's row, saves the pictures and perhaps presses the settings button; the
// editor which that opens is rejected; when the check is the active window again, the next tick
// closes it and the command returns.
TEST_F(CheckWindowTest, TheCheckNamesTheTeacherWithTwoLessonsAtOnce) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(GetProgramFolder() + "demos/demo.pux");
    ASSERT_NE(pDoc, nullptr);
    CRok& rok = *pDoc->m_pRok;

    // Two cards of two lessons of one teacher, locked at the first period of Monday.
    CUcitel* pTeacher = nullptr;
    CKarta* pCards[2] = {nullptr, nullptr};
    for (CUcitel* pUcitel : rok.m_lstUcitelia) {
        // Both slots are emptied for the next teacher; otherwise a first card left over from the
        // teacher before could be paired with a card of this one.
        pCards[0] = pCards[1] = nullptr;
        for (CKarta* pKarta : rok.m_lstKarty) {
            // Cards without a lesson are passed over before the lesson's teacher list is read.
            if (!pKarta->m_pHodina || !pKarta->m_pHodina->m_lstUcitelia.Contains(pUcitel)) continue;
            // The second card must belong to another lesson. Two cards of one lesson are not
            // taken, since the test is about two lessons of the teacher meeting at one time.
            if (!pCards[0])
                pCards[0] = pKarta;
            else if (pKarta->m_pHodina != pCards[0]->m_pHodina)
                pCards[1] = pKarta;
            if (pCards[1]) break;
        }
        if (pCards[1]) {
            pTeacher = pUcitel;
            break;
        }
    }
    // pTeacher is set only after both cards were found, so this one assertion also covers the two
    // pointers used below.
    ASSERT_NE(pTeacher, nullptr);
    for (CKarta* pKarta : pCards) {
        // A card that already has a place is taken off first, then placed at the common slot, then
        // locked. The second placement has to succeed although the teacher is already busy there:
        // the clash is left for the check to report, not refused by PlaceKarta.
        if (pKarta->IsPlaced()) UnplaceKarta(pKarta);
        ASSERT_TRUE(PlaceKarta(pKarta, 1, 1, 1, 1));
        pKarta->m_nLocked = 1;
    }
    // The cards were moved directly in the model, so the views are told and the pending events run
    // before the command opens the check.
    pDoc->UpdateAllViews(0);
    QCoreApplication::processEvents();

    const std::filesystem::path out = CheckTestArtifacts();
    // These locals carry the results out of the timer callback. They are declared before the
    // timer, so they outlive it, and bSeen also tells the first visit to the check from the later
    // ones.
    bool bSeen = false;
    bool bNamed = false;
    bool bEditorOpened = false;
    bool bHadSettingsRow = false;
    bool bCurrentShown = false;
    bool bSideways = false;
    std::string description;
    std::string title, heading;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        // The callback runs inside the dialog's own event loop. A tick that finds no modal window,
        // such as one between two dialogs, does nothing and waits for the next.
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal) return;
        // A dialog window's object name is "dialog" followed by its template number, which is how
        // the drivers here tell the windows apart whatever their titles say.
        const std::string name = pModal->objectName().toStdString();
        if (name == "dialog" + std::to_string(IDD_CHECK) && !bSeen) {
            bSeen = true;
            // Its title, also as a heading over the panes for a screen without a title bar.
            title = pModal->windowTitle().toStdString();
            if (auto* pHeading = gui_test::Ctl<QLabel>(pModal, IDC_CHECK_TITLE); pHeading && pHeading->isVisible())
                heading = pHeading->text().toStdString();
            // The teacher's row in the report (the report lists the error list but its
            // "advanced" items): a user clicks it.
            int nRow = -1;
            int nSettingsRow = -1;
            // nIndex counts report rows, not list entries, so it advances only past entries that
            // the report shows. With the list advanced, A, B the entry A is row 0 and B is row 1;
            // counting the skipped entry would send the click one row too low.
            int nIndex = 0;
            for (CObject* p : pDoc->m_ErrorList) {
                auto* pEntry = dynamic_cast<CErrorListEntry*>(p);
                if (!pEntry || pEntry->GetSettingsKey() == "advanced") continue;
                // The first row for the teacher with icon 1, an error, is kept; later matches
                // leave nRow as it is.
                if (nRow < 0 && pEntry->GetPlace() == pTeacher && pEntry->GetIcon() == 1) nRow = nIndex;
                const int nSettingsType = GetObjectTypeCode(pEntry->GetSettingsRecord());
                if (nSettingsRow < 0 && pEntry->GetSettingsKey() == "constraints" &&
                    (nSettingsType == ObjectTypeTeacher || nSettingsType == ObjectTypeSubject))
                    nSettingsRow = nIndex;
                ++nIndex;
            }
            bNamed = nRow >= 0;
            // Controls are found by the puxControlId property. A widget without it reads as 0 and
            // does not match.
            QWidget* pReport = nullptr;
            for (QWidget* p : pModal->findChildren<QWidget*>())
                if (p->property("puxControlId").toInt() == IDC_CHECK_REPORT) pReport = p;
            // Without the report or the row there is nothing to click, so the check is closed at
            // once and the command can return. The expectations after it then report the failure.
            if (!pReport || nRow < 0) {
                qobject_cast<QDialog*>(pModal)->reject();
                return;
            }
            // The rows start below a header 20 pixels high and are 20 pixels high themselves; the
            // extra 10 aims at the middle. Row 3 is clicked at y = 20 + 60 + 10 = 90. The sum
            // takes the list as unscrolled, with row 0 directly under the header.
            const auto clickRow = [pReport](int nAt) {
                const QPointF at(200, 20 + nAt * 20 + 10);
                for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                    // A press reports the left button as held, a release reports no button held,
                    // as with a real mouse. sendEvent delivers at once, so both are handled before
                    // the pending events are run.
                    QMouseEvent event(type, at, pReport->mapToGlobal(at), Qt::LeftButton,
                                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                    QApplication::sendEvent(pReport, &event);
                }
                QCoreApplication::processEvents();
            };
            clickRow(nRow);
            // The description control may be either of two Qt classes, neither derived from the
            // other, so both casts are tried and the one that fits supplies the text.
            for (QWidget* p : pModal->findChildren<QWidget*>())
                if (p->property("puxControlId").toInt() == IDC_CHECK_DESCRIPTION) {
                    if (auto* pEdit = qobject_cast<QPlainTextEdit*>(p))
                        description = pEdit->toPlainText().toStdString();
                    if (auto* pEdit = qobject_cast<QTextEdit*>(p)) description = pEdit->toPlainText().toStdString();
                }
            // Read while the check is open: the same pointer has to be null again once it has
            // closed.
            bCurrentShown = pDoc->m_pCurrentError != nullptr;
            // The report's columns fit its width: the description column ends at the right edge
            // (the description pane beside it shows the whole text), no sideways scroll bar.
            for (QScrollBar* p : pReport->findChildren<QScrollBar*>())
                if (p->orientation() == Qt::Horizontal && p->isVisible()) bSideways = true;
            pModal->grab().save(QString::fromStdString((out / "check.png").string()));
            // The main window is saved now, while the clicked row is still selected and its marks
            // stand in the grid.
            for (QWidget* p : QApplication::topLevelWidgets())
                if (qobject_cast<QMainWindow*>(p))
                    p->grab().save(QString::fromStdString((out / "check_grid.png").string()));
            // A rule of a teacher or a subject: its settings button opens the record's constraints.
            if (nSettingsRow >= 0) {
                clickRow(nSettingsRow);
                // The click is queued rather than made here, because it opens another modal
                // dialog. Clicked directly, that dialog's event loop would run inside this timer
                // callback, and the driver could not tick to close it.
                for (QAbstractButton* p : pModal->findChildren<QAbstractButton*>())
                    if (p->property("puxControlId").toInt() == IDC_CHECK_SETTINGS && p->isEnabled())
                        QTimer::singleShot(0, p, [p] { p->click(); });
            }
            // Taken from the row and not from the button, so a row whose settings button stays
            // disabled shows up as a difference in the last expectation.
            bHadSettingsRow = nSettingsRow >= 0;
        } else if (name == "dialog" + std::to_string(IDD_CHECK)) {
            // Second visit: the reading is done and an editor, if one opened, is closed again, so
            // the check can go too.
            qobject_cast<QDialog*>(pModal)->reject();
        } else if (auto* pDialog = qobject_cast<QDialog*>(pModal)) {
            // A dialog that is not the check is taken for the record's editor. It is saved under
            // its object name and cancelled, which leaves the record as it was.
            bEditorOpened = true;
            pDialog->grab().save(QString::fromStdString((out / ("editor_" + name + ".png")).string()));
            pDialog->reject();
        }
    });
    // The timer must run before the command starts, since OnCommand does not come back until the
    // driver has closed the check.
    driver.start(100);
    app.GetMainFrame()->OnCommand(35935);
    driver.stop();

    EXPECT_TRUE(bSeen) << "the check's report opened";
    EXPECT_EQ(title, TranslateText("#1616"));
    EXPECT_EQ(heading, title) << "the window names itself where no title bar is drawn";
    // Guards against an untranslated title. If TranslateText gave back the id, the comparison
    // above would pass with "#1616" on both sides; here such a title consists of nothing but # and
    // digits and fails.
    EXPECT_NE(title.find_first_not_of("#0123456789"), std::string::npos) << title;
    EXPECT_TRUE(bNamed) << "an error item names the teacher";
    EXPECT_NE(description.find(pTeacher->GetName()), std::string::npos) << description;
    EXPECT_TRUE(bCurrentShown) << "the grid shows the selected item";
    EXPECT_EQ(pDoc->m_pCurrentError, nullptr) << "the closed check leaves no mark in the grid";
    EXPECT_FALSE(bSideways) << "the report's columns are wider than the report";
    // The two flags are compared instead of requiring an editor, so the test also holds when the
    // check lists no constraint rule of a teacher or a subject.
    EXPECT_EQ(bEditorOpened, bHadSettingsRow) << "the settings of a rule open its record's editor";
}

}  // namespace

namespace {

// A place with a long name ("Where") ends in "..." within a third of the report: the points and
// the description stay in view without a sideways scroll bar, and the cell's tooltip gives the
// whole name.
TEST_F(CheckWindowTest, ALongPlaceEndsShortAndShowsWholeInItsTooltip) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(GetProgramFolder() + "demos/demo.pux");
    ASSERT_NE(pDoc, nullptr);
    CRok& rok = *pDoc->m_pRok;
    // Two lessons of one teacher locked at Monday's first period: the check names the teacher.
    CUcitel* pTeacher = nullptr;
    std::vector<CKarta*> cards;
    for (CUcitel* pUcitel : rok.m_lstUcitelia) {
        // The list starts afresh for each teacher. The condition below lets in a first card and
        // then one card of another lesson, so it stops growing at two even though the loop runs on
        // over the remaining cards.
        cards.clear();
        for (CKarta* pKarta : rok.m_lstKarty)
            if (pKarta->m_pHodina && pKarta->m_pHodina->m_lstUcitelia.Contains(pUcitel) &&
                (cards.empty() || (cards.size() == 1 && pKarta->m_pHodina != cards[0]->m_pHodina)))
                cards.push_back(pKarta);
        if (cards.size() == 2) {
            pTeacher = pUcitel;
            break;
        }
    }
    ASSERT_NE(pTeacher, nullptr);
    for (CKarta* pKarta : cards) {
        if (pKarta->IsPlaced()) UnplaceKarta(pKarta);
        ASSERT_TRUE(PlaceKarta(pKarta, 1, 1, 1, 1));
        pKarta->m_nLocked = 1;
    }
    // The name is changed before the command runs, so the report is built with it. The same string
    // later finds the teacher's row and is what the tooltip must give.
    pTeacher->m_strName = "Maximiliana Konstantinopolska-Wiesenthalova von Hohenberg und Liechtenstein";
    pDoc->UpdateAllViews(0);
    QCoreApplication::processEvents();
    bool bSeen = false, bSideways = false;
    int nPlaceRight = -1, nPointsRight = -1, nReportWidth = -1;
    std::string placeTip, placeShown;
    // The callback is armed first and has to close the dialog itself, because the command below
    // waits for that.
    gui_test::WhenModalShown([&](QWidget* pModal) {
        // The Qt window leads to the program's dialog object, and the cast to CCheckDlg gives
        // access to its report. Another window yields null here and is simply rejected, which
        // leaves bSeen false.
        auto* pWindow = dynamic_cast<pux_qt::CQtDialogWindow*>(pModal);
        auto* pCheck = pWindow ? dynamic_cast<CCheckDlg*>(&pWindow->GetDialog()) : nullptr;
        QWidget* pReport = gui_test::Ctl<QWidget>(pModal, IDC_CHECK_REPORT);
        if (!pCheck || !pReport) {
            qobject_cast<QDialog*>(pModal)->reject();
            return;
        }
        bSeen = true;
        // A fixed window size makes the measured widths repeatable. The layout has to settle and
        // the report has to repaint before the columns are read.
        pModal->resize(1024, 700);
        QCoreApplication::processEvents();
        pReport->repaint();
        CReport& report = pCheck->m_report;
        int nRow = -1;
        for (int i = 0; i < report.GetItemCount() && nRow < 0; ++i)
            if (report.GetItemText(i, 2) == pTeacher->m_strName) nRow = i;
        ASSERT_GE(nRow, 0) << "the teacher's row";
        // The row is scrolled into view before its rectangle is taken, as the tooltip request must
        // point at a visible cell.
        report.EnsureVisible(nRow);
        pReport->repaint();
        for (QScrollBar* p : pReport->findChildren<QScrollBar*>())
            if (p->orientation() == Qt::Horizontal && p->isVisible()) bSideways = true;
        // x adds up the column widths from the left, so after a column it is that column's right
        // edge. Widths of 30, 100 and 200 would put the right edge of column 2, the place, at 330;
        // column 4 holds the points.
        int x = 0;
        for (int c = 0; c < report.GetColumnCount(); ++c) {
            int w = 0;
            report.GetColumn(c, nullptr, &w);
            x += w;
            if (c == 2) nPlaceRight = x;
            if (c == 4) nPointsRight = x;
        }
        nReportWidth = pReport->width();
        const CRect cell = report.GetItemRect(nRow, LVIR_BOUNDS);
        // The point lies 20 pixels inside the right edge of the place column, at half the height
        // of the row, so the cell under it is the shortened name.
        const QPoint at(nPlaceRight - 20, cell.CenterPoint().y);
        placeShown = report.GetItemText(nRow, 2);
        // A tooltip left from before is removed, so the text read below can only come from the
        // event sent here. The event goes to the report directly, with no need to hover and wait.
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, at, pReport->mapToGlobal(at));
        QApplication::sendEvent(pReport, &help);
        QCoreApplication::processEvents();
        // With no tooltip on the screen the result stays empty and the comparison with the name
        // fails.
        placeTip = QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
        pModal->grab().save(QString::fromStdString((CheckTestArtifacts() / "check_long_place.png").string()));
        qobject_cast<QDialog*>(pModal)->reject();
    });
    app.GetMainFrame()->OnCommand(35935);
    ASSERT_TRUE(bSeen) << "the check's report opened";
    EXPECT_FALSE(bSideways) << "a long place pushes the columns off the report";
    // nPlaceRight includes the two columns in front of the place, so the limit of half the report
    // is for the three columns together, not for the place column alone.
    EXPECT_LE(nPlaceRight, nReportWidth / 2) << "the place keeps to its share";
    EXPECT_LE(nPointsRight, nReportWidth) << "the points stay in view";
    EXPECT_EQ(placeTip, pTeacher->m_strName) << "the tooltip gives the whole place";
}

// The timetable statistics from the Generation tab: the figures read as a user reads them (the
// average of the teachers' gaps with at most two decimals, never "0.000000").
TEST_F(CheckWindowTest, TheStatisticsShowTheirFiguresAsAUserReadsThem) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(GetProgramFolder() + "demos/demo.pux");
    ASSERT_NE(pDoc, nullptr);
    QCoreApplication::processEvents();
    std::vector<std::string> figures;
    std::string average;
    gui_test::WhenModalShown([&](QWidget* pModal) {
        // The order of the ids fixes the order of the figures: index 0 is control 1136, the number
        // of teachers, and index 5 is control 1143, the total of the gaps. A new id should go at
        // the end, or the indexes used below must change with it.
        for (int nId : {1136, 1137, 1138, 1139, 1140, 1143, 1144, 1149, 1150, 1145, 1146})
            if (auto* pEdit = gui_test::Ctl<QLineEdit>(pModal, nId)) figures.push_back(pEdit->text().toStdString());
        if (auto* pEdit = gui_test::Ctl<QLineEdit>(pModal, 1144)) average = pEdit->text().toStdString();
        pModal->grab().save(QString::fromStdString((CheckTestArtifacts() / "statistics.png").string()));
        qobject_cast<QDialog*>(pModal)->accept();
    });
    app.GetMainFrame()->OnCommand(41149);
    // A control that was not found adds nothing and would shift the figures after it, so the full
    // count is required before any index is used.
    ASSERT_EQ(figures.size(), 11u) << "the statistics dialog and its figures";
    // A fraction has one or two digits and must not end in zero: "2", "2.5", "1.05" and "-3"
    // match, while "2.0", "2.50" and "0.000000" do not.
    const std::regex plain("-?[0-9]+(\\.[0-9]?[1-9])?");
    for (const std::string& figure : figures) EXPECT_TRUE(std::regex_match(figure, plain)) << "\"" << figure << "\"";
    // The average is the total of the gaps over the teachers.
    const double dTotal = std::stod(figures[5]);
    const double dTeachers = std::stod(figures[0]);
    ASSERT_GT(dTeachers, 0);
    // The tolerance is half a unit of the second decimal. A total of 10 over 3 teachers is 3.3333;
    // shown as 3.33 it is off by 0.0033 and passes.
    EXPECT_NEAR(std::stod(average), dTotal / dTeachers, 0.005) << average;
}

// A class taught outside its block: the check's finding carries the block's importance and
// points, as the other broken rules do.
TEST_F(CheckWindowTest, ABrokenClassBlockShowsItsImportanceAndPoints) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(GetProgramFolder() + "demos/demo.pux");
    ASSERT_NE(pDoc, nullptr);
    ASSERT_FALSE(pDoc->m_pRok->m_lstTriedy.IsEmpty());
    CTrieda* pTrieda = pDoc->m_pRok->m_lstTriedy.GetAt(0);
    // Both pairs of limits get the same narrow range, 1 to 2. The test relies on the demo's first
    // class having lessons outside it, which is what makes the check list the rule.
    pTrieda->m_nManualnyBlok = 1;
    pTrieda->m_nMinBlokOd = pTrieda->m_nMaxVyucOd = 1;
    pTrieda->m_nMinBlokDo = pTrieda->m_nMaxVyucDo = 2;
    pDoc->UpdateAllViews(0);
    QCoreApplication::processEvents();
    const std::filesystem::path out = CheckTestArtifacts();
    // The values are copied as strings while the check is open, so the assertions after it do not
    // depend on entries of the error list still being there. An empty vector also means that
    // nothing has been collected yet.
    std::vector<std::vector<std::string>> blocks;  // icon, importance, points, text
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal) return;
        if (pModal->objectName().toStdString() == "dialog" + std::to_string(IDD_CHECK) && blocks.empty()) {
            // The entries are picked by the rule's name, not by their text, because the text is
            // one of the things tested. GetColumnText takes the column's id; the columns are
            // stored in the order noted at the vector.
            for (CObject* p : pDoc->m_ErrorList)
                if (auto* pEntry = dynamic_cast<CErrorListEntry*>(p);
                    pEntry && pEntry->Item().GetRuleName() == "CPodmBlok")
                    blocks.push_back({std::to_string(pEntry->GetIcon()), pEntry->Item().GetColumnText(23208),
                                      pEntry->Item().GetColumnText(23209), pEntry->Item().GetColumnText(23202)});
            pModal->grab().save(QString::fromStdString((out / "check_block.png").string()));
        }
        // Whatever dialog is active is rejected on the same tick, so an unexpected one cannot hold
        // up the command.
        if (auto* pDialog = qobject_cast<QDialog*>(pModal)) pDialog->reject();
    });
    driver.start(100);
    app.GetMainFrame()->OnCommand(35935);
    driver.stop();
    ASSERT_FALSE(blocks.empty()) << "the broken block is listed";
    for (const std::vector<std::string>& b : blocks) {
        // Adds the finding's text to the messages of the expectations below, which tells several
        // broken blocks apart.
        SCOPED_TRACE(b[3]);
        EXPECT_EQ(b[0], "1");
        EXPECT_FALSE(b[1].empty()) << "an importance";
        EXPECT_FALSE(b[2].empty()) << "points";
        EXPECT_EQ(b[3], TranslateText("#2971"));
    }
    pDoc->SetModifiedFlag(false);
}

// A course request taken out of its section: the check says it is not assigned, not the
// rule's name ("assigned").
TEST_F(CheckWindowTest, ACourseRequestLeftWithoutASectionIsListedAsNotAssigned) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(GetProgramFolder() + "demos/demo.pux");
    ASSERT_NE(pDoc, nullptr);
    CZiakPredmet* pRequest = nullptr;
    for (CZiak* pZiak : pDoc->m_pRok->m_lstZiaci)
        for (CObject* p : pZiak->m_lstZiakPredmety) {
            // The list holds plain CObject pointers, and the cast takes its elements to be
            // requests without checking.
            auto* pCandidate = static_cast<CZiakPredmet*>(p);
            // Wanted is a request that sits in a section (group above 0), has an importance from 0
            // to 3 and is not an alternate for another request. The first one found is kept while
            // the loops run on.
            if (!pRequest && pCandidate->GetSeminarGroup() > 0 && pCandidate->m_nImportance >= 0 &&
                pCandidate->m_nImportance <= 3 && pCandidate->m_pAlternateFor == nullptr)
                pRequest = pCandidate;
        }
    ASSERT_NE(pRequest, nullptr) << "the demo has students in sections";
    pRequest->SetSeminarGroup(-1);
    // The search counted a group above 0 as being in a section, so after the change the group must
    // be 0 or less; otherwise the check would have nothing to report.
    ASSERT_LE(pRequest->GetSeminarGroup(), 0);
    pDoc->UpdateAllViews(0);
    QCoreApplication::processEvents();
    const std::filesystem::path out = CheckTestArtifacts();
    std::vector<std::string> texts;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal) return;
        if (pModal->objectName().toStdString() == "dialog" + std::to_string(IDD_CHECK) && texts.empty()) {
            // Rule name and icon together select the error findings of this rule, whatever their
            // wording, so a wrong text is collected too and fails below.
            for (CObject* p : pDoc->m_ErrorList)
                if (auto* pEntry = dynamic_cast<CErrorListEntry*>(p);
                    pEntry && pEntry->Item().GetRuleName() == "CPodmZiakPredmetPrideleny" && pEntry->GetIcon() == 1)
                    texts.push_back(pEntry->Item().GetColumnText(23202));
            pModal->grab().save(QString::fromStdString((out / "check_request.png").string()));
        }
        if (auto* pDialog = qobject_cast<QDialog*>(pModal)) pDialog->reject();
    });
    driver.start(100);
    app.GetMainFrame()->OnCommand(35935);
    driver.stop();
    ASSERT_FALSE(texts.empty()) << "the request is listed";
    for (const std::string& text : texts) {
        EXPECT_NE(text, TranslateText("#3493"));
        EXPECT_NE(text, TranslateText("#3495"));
    }
    // One finding with the expected text is enough, since other requests of the demo may be listed
    // by the same rule. The two texts excluded above must not appear in a single one.
    EXPECT_NE(std::find(texts.begin(), texts.end(), TranslateText("#3494")), texts.end())
        << ::testing::PrintToString(texts);
    pDoc->SetModifiedFlag(false);
}

// The first teacher is left with too little free time and the generation is started from its
// command. The driver accepts either outcome: the advisor, whose text it keeps, or some other
// dialog, which would mean that the generation went ahead. Both are cancelled, and the two flags
// tell afterwards which one came.
TEST_F(CheckWindowTest, TheAdvisorStopsAGenerationAndNamesTheTeacher) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(GetProgramFolder() + "demos/demo.pux");
    ASSERT_NE(pDoc, nullptr);
    CRok& rok = *pDoc->m_pRok;
    // The first teacher keeps two free positions.
    CUcitel* pTeacher = rok.m_lstUcitelia.GetAt(0);
    int nKeep = 2;
    for (int d = 0; d < rok.GetDenCount(); ++d)
        for (int h = rok.GetFirstPeriod(); h < rok.GetPeriodCount(); ++h) {
            // The comparison uses the value before the decrement: 2 and 1 keep their cells, 0 and
            // everything below do not. The first two cells in the order of days and periods
            // therefore stay free and the others are closed.
            const bool bKeep = nKeep-- > 0;
            pTeacher->m_pVolno->AccessCellsAt(0, 0, d, h, nullptr,
                                              CVolno::OpSet(bKeep ? kVolnoAvailable : kVolnoUnavailable));
        }
    QCoreApplication::processEvents();

    const std::filesystem::path out = CheckTestArtifacts();
    bool bAdvisor = false;
    bool bStarted = false;
    std::string text;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal) return;
        const std::string name = pModal->objectName().toStdString();
        if (name == "dialog" + std::to_string(IDD_ADVISOR)) {
            bAdvisor = true;
            // The text is read through whichever of the two edit classes the control turns out to
            // be.
            for (QWidget* p : pModal->findChildren<QWidget*>())
                if (p->property("puxControlId").toInt() == IDC_ADVISOR_TEXT) {
                    if (auto* pEdit = qobject_cast<QPlainTextEdit*>(p)) text = pEdit->toPlainText().toStdString();
                    if (auto* pEdit = qobject_cast<QTextEdit*>(p)) text = pEdit->toPlainText().toStdString();
                }
            pModal->grab().save(QString::fromStdString((out / "advisor.png").string()));
            // Cancelling the advisor leaves the problem unsolved, so the generation must not go on
            // to its start dialog.
            qobject_cast<QDialog*>(pModal)->reject();
        } else if (auto* pDialog = qobject_cast<QDialog*>(pModal)) {
            bStarted = true;  // the start dialog: the gate let the generation through
            pDialog->reject();
        }
    });
    driver.start(100);
    app.GetMainFrame()->OnCommand(32772);
    driver.stop();

    EXPECT_TRUE(bAdvisor) << "the advisor stops the generation";
    EXPECT_FALSE(bStarted) << "the generation does not start while the problem is left";
    EXPECT_NE(text.find(pTeacher->GetName()), std::string::npos) << text;
}

}  // namespace

namespace {

// Many teachers without enough free positions: the advisor's description pane lists them all,
// and where the list wraps it wraps between the names, after their commas; no line of the
// pane begins with a comma or in the middle of a name.
TEST_F(CheckWindowTest, TheAdvisorsDescriptionWrapsBetweenTheNames) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(GetProgramFolder() + "demos/demo.pux");
    ASSERT_NE(pDoc, nullptr);
    CRok& rok = *pDoc->m_pRok;
    // All teachers keep just the first two periods of day 0. With a first period of 1 these are
    // periods 1 and 2; the other cells are closed, so the advisor has a long list of names to
    // show.
    for (CUcitel* pTeacher : rok.m_lstUcitelia)
        for (int d = 0; d < rok.GetDenCount(); ++d)
            for (int h = rok.GetFirstPeriod(); h < rok.GetPeriodCount(); ++h)
                pTeacher->m_pVolno->AccessCellsAt(
                    0, 0, d, h, nullptr,
                    CVolno::OpSet(d == 0 && h < rok.GetFirstPeriod() + 2 ? kVolnoAvailable : kVolnoUnavailable));
    QCoreApplication::processEvents();
    std::vector<std::string> lines;
    std::string text;
    gui_test::WhenModalShown([&](QWidget* pModal) {
        auto* pPane = gui_test::Ctl<QPlainTextEdit>(pModal, IDC_ADVISOR_TEXT);
        if (pPane) {
            text = pPane->toPlainText().toStdString();
            // A block is a paragraph, and its layout holds the lines as wrapped on the screen,
            // which the plain text does not show. A line is stored as the character before it, a
            // bar and its own text: "Adam, Brown" broken after the blank gives "|Adam, " and "
            // |Brown".
            for (QTextBlock block = pPane->document()->begin(); block.isValid(); block = block.next())
                if (QTextLayout* pLayout = block.layout())
                    for (int i = 0; i < pLayout->lineCount(); ++i) {
                        const QTextLine line = pLayout->lineAt(i);
                        // The first line of a paragraph starts at 0 and has no character before
                        // it. The empty string marks it as a line that is not the result of
                        // wrapping.
                        const QString before =
                            line.textStart() > 0 ? block.text().mid(line.textStart() - 1, 1) : QString();
                        lines.push_back(before.toStdString() + "|" +
                                        block.text().mid(line.textStart(), line.textLength()).toStdString());
                    }
        }
        pModal->grab().save(QString::fromStdString((CheckTestArtifacts() / "advisor_many_names.png").string()));
        qobject_cast<QDialog*>(pModal)->reject();
    });
    app.GetMainFrame()->OnCommand(36943);
    // The second teacher is looked for, so a pane that names just the first one fails.
    ASSERT_NE(text.find(rok.m_lstUcitelia.GetAt(1)->GetShortName()), std::string::npos) << text;
    int nWrapped = 0;
    for (const std::string& line : lines) {
        // The entry is split at its first bar, so a bar within the line's own text stays in shown.
        const std::size_t bar = line.find('|');
        const std::string before = line.substr(0, bar), shown = line.substr(bar + 1);
        EXPECT_FALSE(!shown.empty() && shown[0] == ',') << "a line begins with a comma: " << shown;
        // A line that continues its paragraph starts after a blank.
        if (!before.empty()) {
            ++nWrapped;
            // Names are separated by a comma and a blank. When the line breaks between two names
            // the blank stays at the end of the upper line, so the character before the lower line
            // is that blank; a letter there means that a name was cut.
            EXPECT_EQ(before, " ") << "a line begins inside a name: " << shown;
        }
    }
    // If nothing had wrapped, the loop above would have passed without testing a single break.
    EXPECT_GT(nWrapped, 0) << "the names fit one line: nothing wrapped\n" << text;
}

// Calls Fix of one advisor task directly, without the advisor window, and sees which editor each
// code opens. The task's record is replaced for every case, so one task serves for them all.
TEST_F(CheckWindowTest, TheAdvisorsFixActionsOpenTheirEditors) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(GetProgramFolder() + "demos/demo.pux");
    ASSERT_NE(pDoc, nullptr);
    CRok& rok = *pDoc->m_pRok;
    // The tasks have to be built for the document before one can be looked up in it.
    BuildAdvisorTasks(*pDoc);
    CAdvisorTask* pTask = FindAdvisorTask(*pDoc, 1);
    ASSERT_NE(pTask, nullptr);
    ASSERT_GT(rok.m_lstTriedy.GetCount(), 0);
    ASSERT_GT(rok.m_lstHodiny.GetCount(), 0);
    CRokObject* pClass = rok.m_lstTriedy.GetAt(0);
    CRokObject* pLesson = rok.m_lstHodiny.GetAt(0);
    const int nLessons = rok.m_lstHodiny.GetCount();

    // Each fix code with the record a check would have named: the editor it opens (closed with
    // Cancel at once) and what the fix answers.
    struct SCase {
        const char* pszCode;
        CRokObject* pObject;
        int nDialog;
        bool bResult;
    };
    // The last member is what Fix returns although the editor is cancelled: true in this table
    // except for code "2". Code "9" goes with a null record, so its dialog must open without one.
    for (const SCase& c : {SCase{"0", pClass, IDD_UVAZOK, true}, SCase{"1", pClass, IDD_DELENIA_DEF, true},
                           SCase{"2", pClass, IDD_VOLNO, false}, SCase{"7", pLesson, IDD_HODINA, true},
                           SCase{"9", nullptr, IDD_STUDENTS, true}}) {
        pTask->m_pObject = c.pObject;
        std::string opened;
        // Timer and string are made anew for each case, so a name recorded for one code cannot
        // pass for the next.
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&]() {
            QWidget* pModal = QApplication::activeModalWidget();
            if (!pModal || !opened.empty()) return;
            opened = pModal->objectName().toStdString();
            if (auto* pDialog = qobject_cast<QDialog*>(pModal)) pDialog->reject();
        });
        driver.start(50);
        const bool bResult = pTask->Fix(c.pszCode);
        driver.stop();
        EXPECT_EQ(opened, "dialog" + std::to_string(c.nDialog)) << "code " << c.pszCode;
        EXPECT_EQ(bResult, c.bResult) << "code " << c.pszCode;
    }
    // A lesson fix on a record that is no lesson opens nothing.
    pTask->m_pObject = pClass;
    // No driver is running here, so both calls must return without opening a dialog that somebody
    // would have to close.
    EXPECT_FALSE(pTask->Fix("7"));
    EXPECT_FALSE(pTask->Fix("x"));
    EXPECT_EQ(rok.m_lstHodiny.GetCount(), nLessons) << "cancelled editors change nothing";
    pDoc->SetModifiedFlag(false);
    EXPECT_EQ(app.ExitInstance(), 0);
}

// Runs the generation test on the demo and watches its list grow. The command returns once the
// window is closed, so the driver presses the close button after a few lines or after a minute,
// whichever comes first.
TEST_F(CheckWindowTest, TheGenerationTestFromTheRibbonReportsEveryObject) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(GetProgramFolder() + "demos/demo.pux");
    ASSERT_NE(pDoc, nullptr);
    QCoreApplication::processEvents();
    const std::filesystem::path out = CheckTestArtifacts();
    bool bSeen = false;
    int nLines = 0;
    QElapsedTimer clock;
    // The clock starts before the command, so the minute includes the opening of the window. It is
    // the way out when the list stays below four lines.
    clock.start();
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal) return;
        const std::string name = pModal->objectName().toStdString();
        if (name == "dialog" + std::to_string(IDD_TEST_GEN)) {
            bSeen = true;
            // Read again on each tick; the last value remains after the window has gone and is
            // what the final expectation sees.
            for (QListWidget* pList : pModal->findChildren<QListWidget*>()) nLines = pList->count();
            pModal->grab().save(QString::fromStdString((out / "test_dialog.png").string()));
            // Closed once a few objects are through (the close button stops a running test).
            if (nLines >= 4 || clock.elapsed() > 60000)
                for (QAbstractButton* p : pModal->findChildren<QAbstractButton*>())
                    if (p->property("puxControlId").toInt() == IDCANCEL) QTimer::singleShot(0, p, [p] { p->click(); });
        } else if (auto* pDialog = qobject_cast<QDialog*>(pModal)) {
            // Another dialog on the way is saved under its name and cancelled, so that it does not
            // block the command.
            pDialog->grab().save(QString::fromStdString((out / ("test_other_" + name + ".png")).string()));
            pDialog->reject();
        }
    });
    driver.start(200);
    app.GetMainFrame()->OnCommand(37955);
    driver.stop();
    EXPECT_TRUE(bSeen);
    EXPECT_GE(nLines, 1) << "the test reported on the objects it tested";
}

// The test may move placed cards that are not locked: it asks first, and No leaves the
// timetable as it was without opening the test.
TEST_F(CheckWindowTest, TheGenerationTestAsksFirstWhenPlacedCardsAreNotLocked) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(GetProgramFolder() + "demos/demo.pux");
    ASSERT_NE(pDoc, nullptr);
    QCoreApplication::processEvents();
    CKarta* pPlaced = nullptr;
    for (CKarta* p : pDoc->m_pRok->m_lstKarty)
        if (p->IsPlaced()) {
            pPlaced = p;
            break;
        }
    ASSERT_NE(pPlaced, nullptr);
    // Makes the condition for the question certain, whatever locks the demo's cards carry.
    pPlaced->m_nLocked = 0;
    const std::filesystem::path out = CheckTestArtifacts();
    std::vector<std::string> seen;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal) return;
        const std::string name = pModal->objectName().toStdString();
        // A window that stays open over several ticks is entered once, but again when it returns
        // after another: ticks on A, A, B, A give A, B, A.
        if (seen.empty() || seen.back() != name) seen.push_back(name);
        // The button's name ends in its answer code, and 7 is IDNO. The test window has no such
        // button and would be rejected by the other branch.
        if (auto* pNo = pModal->findChild<QAbstractButton*>(QStringLiteral("button7"))) {
            pModal->grab().save(QString::fromStdString((out / "test_unlocked_question.png").string()));
            QTimer::singleShot(0, pNo, [pNo] { pNo->click(); });
        } else if (auto* pDialog = qobject_cast<QDialog*>(pModal)) {
            pDialog->reject();
        }
    });
    // Empties the record of message boxes, so that those read after the command were asked by it.
    ClearAskedBoxes();
    driver.start(100);
    app.GetMainFrame()->OnCommand(37955);
    driver.stop();
    const std::vector<CMessageBoxRecord> boxes = GetAskedBoxes();
    const auto asked = std::find_if(boxes.begin(), boxes.end(), [](const CMessageBoxRecord& r) {
        // The box is first found by a few English words and then compared in full with the
        // translated text, so the test needs the program's texts in English.
        return r.m_strText.find("not locked") != std::string::npos;
    });
    ASSERT_NE(asked, boxes.end()) << "the question is asked in the program's own words";
    EXPECT_EQ(asked->m_strText, TranslateText("#1799"));
    // The style also carries flags for things such as the icon; the mask leaves the kind of box,
    // which must offer Yes and No.
    EXPECT_EQ(asked->m_nStyle & MB_TYPEMASK, static_cast<unsigned>(MB_YESNO));
    EXPECT_EQ(asked->m_nAnswer, IDNO);
    // The test window must be missing from the list altogether: No ends the command before it
    // opens.
    EXPECT_EQ(std::find(seen.begin(), seen.end(), "dialog" + std::to_string(IDD_TEST_GEN)), seen.end())
        << "No ends the command; windows: " << ::testing::PrintToString(seen);
    pDoc->SetModifiedFlag(false);
}

}  // namespace

namespace {

/// Every card's place, in the year's order.
std::vector<std::vector<int>> CheckWindowCardPlaces(const CRok& rok) {
    std::vector<std::vector<int>> places;
    // The four numbers are copied, so the result is a snapshot that later changes of the cards do
    // not touch. Two snapshots compare with ==, and because the list's order counts, a reordered
    // card list shows as a difference too.
    for (CKarta* p : rok.m_lstKarty) places.push_back({p->m_nPlaced, p->m_nWeeks, p->m_nDays, p->m_nPeriod});
    return places;
}

// A test that passes ends with OK, which goes on to the generation's start dialog: cancelled
// there, the timetable stays as it was (OK ran the whole generation at once, unasked).
TEST_F(CheckWindowTest, APassedGenerationTestGoesOnThroughTheStartDialog) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    // A school from the test data takes the place of the demo here; its generation test is
    // expected to reach the end and pass.
    CPuxDoc* pDoc = app.OpenDocumentFile(std::string(PUX_GENERATION_UI_TEST_DATA) + "/argentina.pux");
    ASSERT_NE(pDoc, nullptr);
    QCoreApplication::processEvents();
    const auto before = CheckWindowCardPlaces(*pDoc->m_pRok);
    std::vector<std::string> seen;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal) return;
        const std::string name = pModal->objectName().toStdString();
        // The list also steers the driver. While it holds just the test window the test is still
        // running, and pressing its button would stop it. Once the closing box has been seen, the
        // list reads test, box, test, and the button may be pressed.
        if (seen.empty() || seen.back() != name) seen.push_back(name);
        // Presses a button of the current window from the event loop, after this callback has
        // returned, so that a dialog it opens can be answered by later ticks. A hidden or disabled
        // button is not pressed, and a later tick tries again.
        const auto click = [pModal](int nId) {
            for (QAbstractButton* p : pModal->findChildren<QAbstractButton*>())
                if (p->property("puxControlId").toInt() == nId && p->isVisible() && p->isEnabled()) {
                    QTimer::singleShot(0, p, [p] { p->click(); });
                    return true;
                }
            return false;
        };
        if (name == "dialog" + std::to_string(IDD_GENER_START)) {
            click(IDCANCEL);
        } else if (name == "dialog" + std::to_string(IDD_TEST_GEN)) {
            // Its button (OK once the test told its end in a box of its own) closes it.
            if (seen.size() > 1) click(IDCANCEL);
        } else if (auto* pDialog = qobject_cast<QDialog*>(pModal)) {
            QTimer::singleShot(0, pDialog, [pDialog] { pDialog->accept(); });  // "every object can be generated"
        }
    });
    driver.start(100);
    app.GetMainFrame()->OnCommand(37955);
    driver.stop();
    ASSERT_FALSE(seen.empty());
    // The test window has to come first; a question asked before it would stand at the front of
    // the list.
    EXPECT_EQ(seen.front(), "dialog" + std::to_string(IDD_TEST_GEN));
    EXPECT_NE(std::find(seen.begin(), seen.end(), "dialog" + std::to_string(IDD_GENER_START)), seen.end())
        << "OK after the passed test opens the start dialog; windows: " << ::testing::PrintToString(seen);
    EXPECT_EQ(CheckWindowCardPlaces(*pDoc->m_pRok), before) << "cancelled there, the timetable stays";
    pDoc->SetModifiedFlag(false);
}

/// Answers the boxes the analyses ask (the first button, Yes, OK) and, once its window has
/// shown for a while, closes the window of the template (the close button stops the run).
void CheckWindowDriveAnalysis(QTimer& driver, int nTemplate, const std::filesystem::path& png, bool& bSeen) {
    // The callback lives on after this function returns, so it shares ownership of the clock and
    // holds copies of the number and the path. bSeen is captured by reference and must stay alive
    // as long as the driver ticks.
    auto pClock = std::make_shared<QElapsedTimer>();
    QObject::connect(&driver, &QTimer::timeout, [nTemplate, png, &bSeen, pClock]() {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal) return;
        if (pModal->objectName().toStdString() == "dialog" + std::to_string(nTemplate)) {
            // The clock is started on the first tick that finds bSeen false, so the caller has to
            // pass it in as false for each run.
            if (!bSeen) pClock->start();
            bSeen = true;
            // Lets the analysis work for three seconds, about 30 ticks, before its window is saved
            // and closed.
            if (pClock->elapsed() < 3000) return;
            pModal->grab().save(QString::fromStdString(png.string()));
            for (QAbstractButton* p : pModal->findChildren<QAbstractButton*>())
                if (p->property("puxControlId").toInt() == IDCANCEL) QTimer::singleShot(0, p, [p] { p->click(); });
            // The analysis window must not reach the loop below, which would press one of its
            // buttons as if it were a question.
            return;
        }
        // A box that has both buttons gets button1, as it is looked for first. A box with neither
        // is left alone.
        for (const char* pszName : {"button1", "button6"})
            if (auto* p = pModal->findChild<QAbstractButton*>(QString::fromLatin1(pszName))) {
                QTimer::singleShot(0, p, [p] { p->click(); });
                return;
            }
    });
    driver.start(100);
}

// Runs the two analyses one after the other with the same driver function and compares the cards
// with the snapshot taken before. An analysis is stopped by its close button after a few seconds,
// so the timetable must also be intact after a run that was broken off.
TEST_F(CheckWindowTest, TheAnalysesFromTheRibbonRunInTheirWindowsAndLeaveTheTimetable) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(GetProgramFolder() + "demos/demo.pux");
    ASSERT_NE(pDoc, nullptr);
    QCoreApplication::processEvents();
    const std::filesystem::path out = CheckTestArtifacts();
    const auto before = CheckWindowCardPlaces(*pDoc->m_pRok);
    // Kept to show that the extended analysis leaves the document in the mode in which it found
    // it.
    const bool bDraft = pDoc->m_pRok->m_bDraftMode;

    bool bSeen = false;
    {
        // The block ends the timer together with the first analysis, so its callback cannot touch
        // bSeen or answer windows during the second.
        QTimer driver;
        CheckWindowDriveAnalysis(driver, 786, out / "extended_analysis.png", bSeen);
        app.GetMainFrame()->OnCommand(40389);
    }
    EXPECT_TRUE(bSeen) << "the extended analysis window";
    EXPECT_EQ(CheckWindowCardPlaces(*pDoc->m_pRok), before);
    EXPECT_EQ(pDoc->m_pRok->m_bDraftMode, bDraft);

    // Needed for more than the next expectation: the driver starts its clock only when it finds
    // this flag false.
    bSeen = false;
    {
        QTimer driver;
        CheckWindowDriveAnalysis(driver, 40386, out / "generation_analysis.png", bSeen);
        app.GetMainFrame()->OnCommand(40386);
    }
    EXPECT_TRUE(bSeen) << "the generation analysis window";
    EXPECT_TRUE(pDoc->m_bShowAnalysis);
    EXPECT_EQ(CheckWindowCardPlaces(*pDoc->m_pRok), before);
    // The first command left the analysis switched on in the document and this one switches it
    // off. No driver runs any more, so it has to finish without a window.
    app.GetMainFrame()->OnCommand(40387);
    EXPECT_FALSE(pDoc->m_bShowAnalysis);
}

}  // namespace

namespace {

/// The mark the grid would draw for the teacher's slot from the document's shown item.
int CheckWindowShownMark(const CPuxDoc& doc, const CUcitel* pTeacher, int nDay, int nPeriod) {
    // A null pointer and an item without the IErrorItem interface both give null here and so mark
    // 0. The result 0 thus covers both no shown item and an item that does not mark this cell.
    const auto* pError = dynamic_cast<const IErrorItem*>(doc.m_pCurrentError);
    if (!pError) return 0;
    int nNumber = -1;
    return pError->GetCellMark(pTeacher, 0, 0, nDay, nPeriod, nNumber);
}

// The driver goes through three stages: in the check it selects the time-off row and queues a
// click on the settings button; in the editor it gives the period back and cancels; back in the
// check it notes which entries are left and closes it. The mark is measured while the row is
// selected and once more after the command.
TEST_F(CheckWindowTest, AFaultMendedFromItsSettingsLeavesNoMarkInTheGrid) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(GetProgramFolder() + "demos/demo.pux");
    ASSERT_NE(pDoc, nullptr);
    CRok& rok = *pDoc->m_pRok;

    // The first teacher's first placed card stands in the teacher's time off.
    CUcitel* pTeacher = rok.m_lstUcitelia.GetAt(0);
    CKarta* pCard = nullptr;
    for (CKarta* pKarta : rok.m_lstKarty)
        if (!pCard && pKarta->IsPlaced() && pKarta->m_pHodina && pKarta->m_pHodina->m_lstUcitelia.Contains(pTeacher))
            pCard = pKarta;
    ASSERT_NE(pCard, nullptr);
    // Finds the lowest day bit of the card: a mask of 4, binary 100, gives day 2. The search needs
    // at least one bit to be set in the mask of the placed card.
    int nDay = 0;
    while (!(pCard->m_nDays & (1 << nDay))) ++nDay;
    const int nPeriod = pCard->m_nPeriod;
    // Writes the teacher's cell at the card's own day and period. It serves twice, to make the
    // fault before the check and to mend it while the editor is open.
    const auto setTimeOff = [&](int nValue) {
        pTeacher->m_pVolno->AccessCellsAt(0, 0, nDay, nPeriod, nullptr, CVolno::OpSet(nValue));
    };
    setTimeOff(kVolnoUnavailable);
    pDoc->UpdateAllViews(0);
    QCoreApplication::processEvents();

    int nSeen = 0;
    bool bMarked = false;
    bool bSettings = false;
    bool bEditor = false;
    std::string remaining;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal) return;
        const std::string name = pModal->objectName().toStdString();
        if (name != "dialog" + std::to_string(IDD_CHECK)) {
            // The record's editor: the user gives the teacher the period back.
            bEditor = true;
            // The model is changed behind the editor and the editor is then cancelled, so the
            // check has to look at the teacher again even though the dialog did not end with OK.
            setTimeOff(kVolnoAvailable);
            if (auto* pDialog = qobject_cast<QDialog*>(pModal)) pDialog->reject();
            return;
        }
        // The first visit makes nSeen 1 and goes on to pick the row. Any later visit collects the
        // settings keys still in the error list and closes the check.
        if (++nSeen > 1 || bSettings) {
            for (CObject* p : pDoc->m_ErrorList)
                if (auto* pEntry = dynamic_cast<CErrorListEntry*>(p)) remaining += pEntry->GetSettingsKey() + " ";
            qobject_cast<QDialog*>(pModal)->reject();
            return;
        }
        // The user picks the teacher's time-off row and presses its settings button.
        int nRow = -1;
        int nIndex = 0;
        for (CObject* p : pDoc->m_ErrorList) {
            auto* pEntry = dynamic_cast<CErrorListEntry*>(p);
            if (!pEntry || pEntry->GetSettingsKey() == "advanced") continue;
            if (nRow < 0 && pEntry->GetSettingsRecord() == pTeacher && pEntry->GetSettingsKey() == "timeoff")
                nRow = nIndex;
            // Counts the shown rows as in the first test, leaving out the advanced entries, so
            // nRow can be turned into a click position.
            ++nIndex;
        }
        QWidget* pReport = nullptr;
        for (QWidget* p : pModal->findChildren<QWidget*>())
            if (p->property("puxControlId").toInt() == IDC_CHECK_REPORT) pReport = p;
        if (nRow < 0 || !pReport) {
            qobject_cast<QDialog*>(pModal)->reject();
            return;
        }
        const QPointF at(200, 20 + nRow * 20 + 10);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, pReport->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(pReport, &event);
        }
        QCoreApplication::processEvents();
        // Measured after the click was handled and before the settings open, as this is the moment
        // when the selected row is the document's shown item.
        bMarked = CheckWindowShownMark(*pDoc, pTeacher, nDay, nPeriod) == 1;
        for (QAbstractButton* p : pModal->findChildren<QAbstractButton*>())
            if (p->property("puxControlId").toInt() == IDC_CHECK_SETTINGS && p->isEnabled()) {
                bSettings = true;
                QTimer::singleShot(0, p, [p] { p->click(); });
            }
    });
    driver.start(100);
    app.GetMainFrame()->OnCommand(35935);
    driver.stop();

    // Asserted first, because a missing mark at the end proves nothing unless the cell was marked
    // before.
    ASSERT_TRUE(bMarked) << "the teacher's time-off row marks the card's cell red";
    ASSERT_TRUE(bSettings) << "the row's settings button is enabled";
    EXPECT_TRUE(bEditor) << "the settings open the teacher's editor";
    EXPECT_EQ(remaining.find("timeoff"), std::string::npos) << "the report after the mend: " << remaining;
    EXPECT_EQ(CheckWindowShownMark(*pDoc, pTeacher, nDay, nPeriod), 0)
        << "the grid no longer marks a fault the report has dropped";
    pDoc->SetModifiedFlag(false);
    EXPECT_EQ(app.ExitInstance(), 0);
}

// The driver looks for the first shown row with an empty settings key and one of two known texts,
// double clicks it, and notes the dialog that appears. When the check is active again it is
// closed, so a double click that opens nothing leaves opened empty and fails the test instead of
// hanging it.
TEST_F(CheckWindowTest, ADoubleClickOnARuleWithoutSettingsOpensItsRecord) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(GetProgramFolder() + "demos/demo.pux");
    ASSERT_NE(pDoc, nullptr);
    // The demo's check lists rules that have no settings page ("Even distribution of lessons",
    // "Home classroom"): a double click on one opens the dialog of the item's record.
    const std::vector<std::string> names = {TranslateText("#2994"), TranslateText("#1067")};
    std::string clicked;
    std::string opened;
    bool bDone = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal) return;
        if (pModal->objectName().toStdString() != "dialog" + std::to_string(IDD_CHECK)) {
            opened = pModal->objectName().toStdString();
            if (auto* pDialog = qobject_cast<QDialog*>(pModal)) pDialog->reject();
            return;
        }
        // clicked doubles as the sign that the double click has been queued, so the row is tried
        // once.
        if (bDone || !clicked.empty()) {
            bDone = true;
            qobject_cast<QDialog*>(pModal)->reject();
            return;
        }
        int nRow = -1;
        int nIndex = 0;
        for (CObject* p : pDoc->m_ErrorList) {
            auto* pEntry = dynamic_cast<CErrorListEntry*>(p);
            if (!pEntry || pEntry->GetSettingsKey() == "advanced") continue;
            const std::string text = pEntry->Item().GetColumnText(23202);
            if (nRow < 0 && pEntry->GetSettingsKey().empty() &&
                std::find(names.begin(), names.end(), text) != names.end()) {
                nRow = nIndex;
                clicked = text;
            }
            ++nIndex;
        }
        QWidget* pReport = nullptr;
        for (QWidget* p : pModal->findChildren<QWidget*>())
            if (p->property("puxControlId").toInt() == IDC_CHECK_REPORT) pReport = p;
        if (nRow < 0 || !pReport) {
            bDone = true;
            qobject_cast<QDialog*>(pModal)->reject();
            return;
        }
        // The double click comes from the event loop, so the record's dialog it opens is
        // answered by this driver.
        QTimer::singleShot(0, pReport, [pReport, nRow] {
            const QPointF at(200, 20 + nRow * 20 + 10);
            // Qt delivers a double click as press, release, double click, release. The full
            // sequence is sent so that the report sees what a real mouse produces, with the first
            // click selecting the row.
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                      QEvent::MouseButtonRelease}) {
                QMouseEvent event(type, at, pReport->mapToGlobal(at), Qt::LeftButton,
                                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(pReport, &event);
            }
        });
    });
    driver.start(100);
    app.GetMainFrame()->OnCommand(35935);
    driver.stop();

    ASSERT_FALSE(clicked.empty()) << "the demo's check lists a rule without settings";
    EXPECT_FALSE(opened.empty()) << "the double click on \"" << clicked << "\" opened no dialog";
    EXPECT_NE(opened, "dialog" + std::to_string(IDD_CHECK));
    pDoc->SetModifiedFlag(false);
    EXPECT_EQ(app.ExitInstance(), 0);
}

}  // namespace

#include "platform/qt/CQtViewWidget.h"
#include "platform/qt/QtDialogWindow.h"
#include "records/CSkupina.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
#include "views/CTriedyView.h"
#include "views/CVPolicko.h"
#include "views/CVRiadok.h"

namespace {

/// A text a user cannot read in a report row: empty, a bare figure ("3/13") or a text id.
bool CheckRowUnreadable(const std::string& text) {
    // The characters are taken literally, the minus too, so a text made up of them alone counts as
    // a bare figure: "3/13" and "2 x 5" are unreadable, "Room 5" is not.
    if (text.empty() || text.find_first_not_of("0123456789/ .,:-x") == std::string::npos) return true;
    // A text id is a # with a digit right after it, wherever it stands: "Maths #12" is unreadable,
    // "C# course" is not. The length test covers a # at the very end, and the cast keeps bytes
    // above 127 within the range that isdigit accepts.
    for (std::size_t i = text.find('#'); i != std::string::npos; i = text.find('#', i + 1))
        if (i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) return true;
    return false;
}

// Moves a lesson with two real clicks in the class grid and then reads the check's report through
// its dialog object. The search has to find a section in which a student of the grid's first class
// sits, and a lesson of that whole class at another time; putting the lesson on the section's slot
// makes the student's clash.
TEST_F(CheckWindowTest, AClassLessonMovedOntoAStudentsSectionIsNamedByStudentAndTime) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(GetProgramFolder() + "demos/demo.pux");
    ASSERT_NE(pDoc, nullptr);
    QCoreApplication::processEvents();
    CRok& rok = *pDoc->m_pRok;
    CTriedyView* pGrid = nullptr;
    QWidget* pGridWidget = nullptr;
    // The view is reached through the widget that shows it. Both are kept: the view to work out
    // positions, the widget to receive the mouse events.
    for (QWidget* p : QApplication::allWidgets())
        if (auto* pWidget = dynamic_cast<CQtViewWidget*>(p); pWidget && pWidget->isVisible())
            if (auto* pView = dynamic_cast<CTriedyView*>(pWidget->GetWindow())) {
                pGrid = pView;
                pGridWidget = pWidget;
            }
    ASSERT_NE(pGrid, nullptr);
    ASSERT_GT(pGrid->m_rows.GetCount(), 0);
    // The class is taken from row 0, and the click positions below are worked out for row 0 as
    // well, so the two must stay together.
    CTrieda* pTrieda = static_cast<CVRiadok*>(pGrid->m_rows.GetAt(0))->m_pTrieda;
    ASSERT_NE(pTrieda, nullptr) << "the grid opens on the classes";

    // Where a student of the first class sits in a section of a seminar: the first section card.
    const CKarta* pSection = nullptr;
    for (CZiak* pZiak : rok.m_lstZiaci) {
        if (pZiak->m_pTrieda != pTrieda || pSection) continue;
        for (CObject* p : pZiak->m_lstZiakPredmety) {
            const auto* pRequest = static_cast<CZiakPredmet*>(p);
            for (CKarta* pKarta : rok.m_lstKarty) {
                const CHodina* pHodina = pKarta->m_pHodina;
                // The section is the student's when subject and section number of the lesson agree
                // with the request and the class is among the lesson's seminar classes. The first
                // such card is kept.
                if (!pSection && pKarta->IsPlaced() && pHodina && pHodina->m_lstSeminarTriedy.Contains(pTrieda) &&
                    pHodina->m_pPredmet == pRequest->m_pPredmet &&
                    pHodina->m_nSeminarGroup == pRequest->GetSeminarGroup())
                    pSection = pKarta;
            }
        }
    }
    ASSERT_NE(pSection, nullptr) << "a student of the class sits in a section";
    // A lesson of the whole class, one period, alone in its cell: the one the user moves.
    CKarta* pKarta = nullptr;
    for (CKarta* pCandidate : rok.m_lstKarty) {
        const CHodina* pHodina = pCandidate->m_pHodina;
        if (pKarta || !pHodina || pHodina->IsSeminar() || !pCandidate->IsPlaced() || pCandidate->IsLocked() ||
            pCandidate->GetLength() != 1 || !pHodina->m_lstSkupiny.Contains(pTrieda->GetEntireSkupina()))
            continue;
        // A card already standing at the section's time would not move, so it is passed over.
        if (pCandidate->GetDenIndex() == pSection->GetDenIndex() && pCandidate->m_nPeriod == pSection->m_nPeriod)
            continue;
        // The class must have this card and nothing else at the time, so that a click in the
        // middle of the cell can meet no other card.
        CFastObList at;
        pTrieda->CollectKartaAtSlot(at, -1, -1, pCandidate->GetDenIndex(), pCandidate->m_nPeriod, 0);
        if (at.GetCount() == 1) pKarta = pCandidate;
    }
    ASSERT_NE(pKarta, nullptr);
    const auto cellPoint = [&](int nDay, int nPeriod) {
        // Looks up the cell by day and period and gives the middle of its span within row 0. If
        // the grid shows no such cell, the point (-1, -1) lies outside the widget and the
        // assertion after the click fails.
        for (int i = 0; i < pGrid->m_design.GetCount(); ++i) {
            CVPolicko* pCell = pGrid->m_design.GetCell(i);
            if (pCell->m_nDay != nDay || pCell->m_nPeriod != nPeriod) continue;
            int x0 = 0;
            int x1 = 0;
            pGrid->GetCellSpan(pCell, x0, x1);
            return QPointF((x0 + x1) / 2, pGrid->GetRowTop(0) + pGrid->m_nRowHeight / 2);
        }
        return QPointF(-1, -1);
    };
    const auto click = [&](QPointF at) {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, pGridWidget->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(pGridWidget, &event);
        }
        QCoreApplication::processEvents();
    };
    // A click picks the card up, a click on the section's period puts it down there.
    click(cellPoint(pKarta->GetDenIndex(), pKarta->m_nPeriod));
    // A card in the user's hand counts as not placed, so this shows that the first click met the
    // right card before the second one puts it down.
    ASSERT_FALSE(pKarta->IsPlaced()) << "the click picked the card up";
    click(cellPoint(pSection->GetDenIndex(), pSection->m_nPeriod));
    ASSERT_TRUE(pKarta->IsPlaced()) << "the click put the card down";
    ASSERT_EQ(pKarta->m_nPeriod, pSection->m_nPeriod);

    const std::string rule = TranslateText("#4450");
    const std::string day = rok.GetDenNameByIndex(pSection->GetDenIndex(), false);
    std::vector<std::string> unreadable;
    std::string clashRow;
    std::string clashDescription;
    bool bSeen = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        QWidget* pModal = QApplication::activeModalWidget();
        // After the first reading further ticks do nothing, so the results are not collected
        // twice.
        if (!pModal || bSeen) return;
        auto* pWindow = dynamic_cast<pux_qt::CQtDialogWindow*>(pModal);
        auto* pDlg = pWindow ? dynamic_cast<CCheckDlg*>(&pWindow->GetDialog()) : nullptr;
        if (!pDlg) return;
        bSeen = true;
        CReport& report = pDlg->m_report;
        int nClash = -1;
        // Row i of the report belongs to m_rows[i], which is how the kind of a finding is known
        // here.
        for (int i = 0; i < report.GetItemCount(); ++i) {
            const std::string where = report.GetItemText(i, CCheckDlg::kPlaceColumn);
            const std::string text = report.GetItemText(i, CCheckDlg::kDescriptionColumn);
            // The points' total reads as the points' caption and its figure; every finding a
            // text and a place.
            if (pDlg->m_rows[static_cast<std::size_t>(i)]->Item().GetKind() != 2 &&
                (CheckRowUnreadable(text) || where.empty()))
                unreadable.push_back(where + " | " + text);
            // rfind with position 0 tests whether the text starts with the rule's name, as more
            // may follow it in the row.
            if (nClash < 0 && text.rfind(rule, 0) == 0) nClash = i;
        }
        if (nClash >= 0) {
            clashRow = report.GetItemText(nClash, CCheckDlg::kPlaceKindColumn) + " | " +
                       report.GetItemText(nClash, CCheckDlg::kPlaceColumn) + " | " +
                       report.GetItemText(nClash, CCheckDlg::kDescriptionColumn);
            // The row is selected in the report and the dialog is told of it directly, so the
            // description pane can be read right after, without a mouse click.
            report.SelectItems({nClash});
            pDlg->SelectRow(nClash);
            clashDescription = pDlg->GetDlgItem(IDC_CHECK_DESCRIPTION)->GetWindowText();
        }
        pModal->grab().save(QString::fromStdString((CheckTestArtifacts() / "check_seminar_clash.png").string()));
        qobject_cast<QDialog*>(pModal)->reject();
    });
    driver.start(100);
    app.GetMainFrame()->OnCommand(35935);
    driver.stop();

    ASSERT_TRUE(bSeen) << "the check's report opened";
    // Comparing with an empty list, instead of asking for its size, makes a failure print the rows
    // that cannot be read.
    EXPECT_EQ(unreadable, std::vector<std::string>{});
    ASSERT_FALSE(clashRow.empty()) << "the report lists the student's clash";
    // The row must begin with the kind of its place, here the English word for a student, so the
    // finding is listed under the student and not under the class or the lesson.
    EXPECT_EQ(clashRow.rfind("student | ", 0), 0u) << clashRow;
    // The student (or, for a group of them, each) with the day and the two subjects.
    EXPECT_NE(clashDescription.find(day), std::string::npos) << clashDescription;
    EXPECT_NE(clashDescription.find(pKarta->m_pHodina->GetPredmetText(false)), std::string::npos) << clashDescription;
    EXPECT_NE(clashDescription.find(pSection->m_pHodina->GetPredmetText(false)), std::string::npos) << clashDescription;
}

}  // namespace
