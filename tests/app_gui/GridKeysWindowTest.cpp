// Keys over teacher rows, the right-to-left grid and the status bar in the real window: the
// user points at a free cell of a teacher in the demo school and types a temporary subject's
// key; a placed one-card lesson appears, undo takes the card off and redo puts it back, Delete
// removes it. After the right-to-left toggle the grid is mirrored: the same cell is reached at
// its mirrored place. Over the lesson grid the status bar's message pane shows the workload
// line, which follows a lesson typed into the grid; the status bar command hides and shows the
// bar. The windows are saved as PNGs.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "app_gui/AppGuiTest.h"
#include "document/CPuxDoc.h"
#include "gui/GuiTestUtil.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CMHodina.h"
#include "model/CRok.h"
#include "platform/qt/CQtViewWidget.h"
#include "records/CPohlad.h"
#include "records/CPredmet.h"
#include "records/CUcitel.h"
#include "ui/CMainFrame.h"
#include "views/CPohladSwitcherView.h"
#include "views/CPuxView.h"
#include "views/CTriedyView.h"
#include "views/CVPolicko.h"
#include "views/CVRiadok.h"

namespace {

class GridKeysWindowTest : public CAppGuiTest {
protected:
    GridKeysWindowTest() : CAppGuiTest("pux-gridkeys-gui-") {}
};

std::filesystem::path GridKeysArtifacts() {
    std::filesystem::path path = gui_test::ArtifactDir() / "gridkeys";
    std::filesystem::create_directories(path);
    return path;
}

QMainWindow* GridKeysMainWindow() {
    for (QWidget* p : QApplication::topLevelWidgets())
        if (auto* pWindow = qobject_cast<QMainWindow*>(p)) return pWindow;
    return nullptr;
}

CQtViewWidget* GridKeysGridWidget(CTriedyView*& pView) {
    for (QWidget* p : QApplication::allWidgets())
        if (auto* pWidget = dynamic_cast<CQtViewWidget*>(p))
            if (auto* pFound = dynamic_cast<CTriedyView*>(pWidget->GetWindow())) {
                pView = pFound;
                return pWidget;
            }
    return nullptr;
}

/// Picks the first view definition of the type in the views gallery.
bool GridKeysShowView(CPuxApp& app, CRok& rok, int nType) {
    for (int i = 0; i < rok.m_lstPohlady.GetCount(); ++i)
        if (rok.m_lstPohlady.GetAt(i)->m_nType == nType) {
            app.GetMainFrame()->OnCommand(35790 + i);
            QCoreApplication::processEvents();
            return true;
        }
    return false;
}

void GridKeysMove(QWidget* pWidget, const QPoint& at) {
    const QPointF point(at);
    QMouseEvent move(QEvent::MouseMove, point, pWidget->mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &move);
    QCoreApplication::processEvents();
}

void GridKeysType(QWidget* pWidget, int nKey, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, nKey, Qt::NoModifier, text);
    QApplication::sendEvent(pWidget, &press);
    QKeyEvent release(QEvent::KeyRelease, nKey, Qt::NoModifier, text);
    QApplication::sendEvent(pWidget, &release);
    QCoreApplication::processEvents();
}

/// The teacher's cards at the slot (a plain walk over the year's cards).
int GridKeysCardsAt(CRok& rok, const CUcitel* pUcitel, int nDay, int nPeriod) {
    int n = 0;
    for (CObject* p : rok.m_lstKarty) {
        auto* pKarta = static_cast<CKarta*>(p);
        if (!pKarta->IsPlaced() || !pKarta->m_pHodina || !pKarta->m_pHodina->m_lstUcitelia.Contains(pUcitel)) continue;
        if ((pKarta->m_nDays & (1 << nDay)) && nPeriod >= pKarta->m_nPeriod &&
            nPeriod < pKarta->m_nPeriod + pKarta->m_pHodina->GetPeriodsPerCard())
            ++n;
    }
    return n;
}

/// The lessons of the subject.
std::vector<CHodina*> GridKeysLessonsOf(CRok& rok, const CPredmet* pPredmet) {
    std::vector<CHodina*> out;
    for (CHodina* p : rok.m_lstHodiny)
        if (p->m_pPredmet == pPredmet) out.push_back(p);
    return out;
}

/// A free cell of the row (no card of the teacher in its slot), searched from the column.
CVPolicko* GridKeysFreeCell(CRok& rok, CTriedyView& view, const CUcitel* pUcitel, int nFrom) {
    for (int i = nFrom; i < view.m_design.GetCount(); ++i) {
        CVPolicko* pCell = view.m_design.GetCell(i);
        if (GridKeysCardsAt(rok, pUcitel, pCell->m_nDay, pCell->m_nPeriod) == 0) return pCell;
    }
    return nullptr;
}

std::string GridKeysPeriods(double d) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", d);
    std::string text = buffer;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

/// The workload line counted over the year's lessons (every lesson of the demo runs every week).
std::string GridKeysWorkload(CRok& rok) {
    double dTaught = 0.0;
    double dFree = 0.0;
    double dContracts = 0.0;
    for (CHodina* p : rok.m_lstHodiny) {
        const double d = p->m_nCount * p->GetPeriodsPerCard();
        if (p->m_lstUcitelia.GetCount() > 0)
            dTaught += d * p->m_lstUcitelia.GetCount();
        else
            dFree += d;
    }
    for (CUcitel* p : rok.m_lstUcitelia)
        if (p->m_dContract > 0) dContracts += p->m_dContract;
    std::string text = "Contract: " + GridKeysPeriods(dTaught);
    if (dContracts > 0) text += "/" + GridKeysPeriods(dContracts);
    if (dFree > 0) text += ", Without teacher: " + GridKeysPeriods(dFree);
    return text;
}

}  // namespace

TEST_F(GridKeysWindowTest, AKeyOverATeacherMakesALessonUndoTakesItOffAndTheMirroredGridFindsTheSameCell) {
    const std::filesystem::path school = m_root / "school.pux";
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", school);
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    QMainWindow* pWindow = GridKeysMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->resize(1024, 768);
    CPuxDoc* pDoc = app.OpenDocumentFile(school.string());
    ASSERT_NE(pDoc, nullptr);
    CRok& rok = *pDoc->m_pRok;
    ASSERT_GE(rok.m_lstPredmety.GetCount(), 3);
    ASSERT_TRUE(GridKeysShowView(app, rok, PohladTeachers));
    CTriedyView* pView = nullptr;
    CQtViewWidget* pGrid = GridKeysGridWidget(pView);
    ASSERT_NE(pGrid, nullptr);
    ASSERT_FALSE(pView->IsRightToLeft());

    // Two temporary subjects share the key "m" (stored upper- and lower-case); the later wins.
    CPredmet* pFirst = rok.m_lstPredmety.GetAt(0);
    CPredmet* pLater = rok.m_lstPredmety.GetAt(2);
    pFirst->m_bTemporary = true;
    pFirst->m_strTemporaryKey = "M";
    pLater->m_bTemporary = true;
    pLater->m_strTemporaryKey = "m";
    const int nLessons = rok.m_lstHodiny.GetCount();
    ASSERT_TRUE(GridKeysLessonsOf(rok, pLater).size() < 1000u);
    const std::size_t nLaterBefore = GridKeysLessonsOf(rok, pLater).size();

    const auto* pRow = static_cast<CVRiadok*>(pView->m_rows.GetAt(0));
    ASSERT_NE(pRow->m_pUcitel, nullptr);
    CVPolicko* pFree = GridKeysFreeCell(rok, *pView, pRow->m_pUcitel, 0);
    ASSERT_NE(pFree, nullptr);
    // The cells are made again on every refresh: the test keeps the slot and the column.
    const int nColumn = pView->m_design.IndexOf(pFree);
    const struct { int m_nDay, m_nPeriod; } slot{pFree->m_nDay, pFree->m_nPeriod}, *pCell = &slot;
    int x0 = 0;
    int x1 = 0;
    pView->GetCellSpan(pFree, x0, x1);
    const int y = pView->GetRowTop(0) + pView->m_nRowHeight / 2;
    pGrid->setFocus();
    GridKeysMove(pGrid, QPoint((x0 + x1) / 2, y));
    GridKeysType(pGrid, Qt::Key_M, QStringLiteral("m"));

    ASSERT_EQ(rok.m_lstHodiny.GetCount(), nLessons + 1);
    const auto made = GridKeysLessonsOf(rok, pLater);
    ASSERT_EQ(made.size(), nLaterBefore + 1) << "the later subject with the key makes the lesson";
    CHodina* pMade = made.back();
    EXPECT_TRUE(pMade->m_lstUcitelia.Contains(pRow->m_pUcitel));
    ASSERT_EQ(pMade->m_lstKarty.GetCount(), 1);
    auto* pKarta = static_cast<CKarta*>(pMade->m_lstKarty.GetHead());
    EXPECT_TRUE(pKarta->IsPlaced());
    EXPECT_EQ(GridKeysCardsAt(rok, pRow->m_pUcitel, pCell->m_nDay, pCell->m_nPeriod), 1);
    EXPECT_TRUE(pDoc->IsModified());
    QCoreApplication::processEvents();
    const std::filesystem::path out = GridKeysArtifacts();
    pWindow->grab().save(QString::fromStdString((out / "teacher_key_lesson.png").string()));

    // Typing again over the card makes nothing; undo takes the card off with its lesson, redo
    // brings both back.
    GridKeysType(pGrid, Qt::Key_M, QStringLiteral("m"));
    EXPECT_EQ(rok.m_lstHodiny.GetCount(), nLessons + 1) << "a key over a card makes no lesson";
    app.GetMainFrame()->OnCommand(57643);
    EXPECT_EQ(GridKeysCardsAt(rok, pRow->m_pUcitel, pCell->m_nDay, pCell->m_nPeriod), 0)
        << "undo takes the typed card off the timetable";
    EXPECT_EQ(rok.m_lstHodiny.GetCount(), nLessons) << "and the lesson it made";
    EXPECT_EQ(GridKeysLessonsOf(rok, pLater).size(), nLaterBefore);
    app.GetMainFrame()->OnCommand(57644);
    EXPECT_EQ(rok.m_lstHodiny.GetCount(), nLessons + 1) << "redo makes the lesson again";
    EXPECT_EQ(GridKeysCardsAt(rok, pRow->m_pUcitel, pCell->m_nDay, pCell->m_nPeriod), 1) << "and puts its card back";

    // Delete over the temporary card removes it with its lesson.
    GridKeysMove(pGrid, QPoint((x0 + x1) / 2, y));
    GridKeysType(pGrid, Qt::Key_Delete, QString());
    EXPECT_EQ(rok.m_lstHodiny.GetCount(), nLessons);
    EXPECT_EQ(GridKeysLessonsOf(rok, pLater).size(), nLaterBefore);

    // Right to left, as the look menu's toggle sets it: the title column moves to the right
    // and a cell is found at its mirrored place.
    app.GetMainFrame()->OnCommand(717);
    QCoreApplication::processEvents();
    ASSERT_TRUE(pView->IsRightToLeft());
    // The card pane below turns as well (its information box at the right), and the view
    // switcher's strip stands at the right of the grid.
    CPuxView* pPane = nullptr;
    CPohladSwitcherView* pSwitcher = nullptr;
    for (QWidget* p : QApplication::allWidgets())
        if (auto* pWidget = dynamic_cast<CQtViewWidget*>(p)) {
            if (auto* pCandidate = dynamic_cast<CPuxView*>(pWidget->GetWindow())) pPane = pCandidate;
            if (auto* pCandidate = dynamic_cast<CPohladSwitcherView*>(pWidget->GetWindow())) pSwitcher = pCandidate;
        }
    ASSERT_NE(pPane, nullptr);
    ASSERT_NE(pSwitcher, nullptr);
    EXPECT_TRUE(pPane->IsRightToLeft());
    EXPECT_TRUE(pSwitcher->IsRightToLeft());
    EXPECT_EQ(pGrid->geometry().left(), 0) << "the grid stands left of the strip";
    const int nPaneRight = pPane->GetClientRect().right;
    EXPECT_EQ(pPane->MirrorX(10), nPaneRight - 11);
    const int nRight = pView->GetGridClientRect().right;
    EXPECT_EQ(pView->MirrorX(x0), nRight - 1 - x0);
    const QPoint mirrored(nRight - 1 - (x0 + x1) / 2, y);
    GridKeysMove(pGrid, mirrored);
    EXPECT_EQ(pView->m_pHoverCell, pView->m_design.GetCell(nColumn)) << "the mirrored point hits the same cell";
    GridKeysType(pGrid, Qt::Key_M, QStringLiteral("m"));
    EXPECT_EQ(rok.m_lstHodiny.GetCount(), nLessons + 1);
    EXPECT_EQ(GridKeysCardsAt(rok, pRow->m_pUcitel, pCell->m_nDay, pCell->m_nPeriod), 1);
    // The title column is painted at the right edge: its first pixels (x 0) show a cell now.
    QCoreApplication::processEvents();
    const QImage image = pGrid->grab().toImage();
    pWindow->grab().save(QString::fromStdString((out / "grid_right_to_left.png").string()));
    // A band of the row across the title's width: at the right it holds the row's name, at
    // the left whatever cells stand there (an empty cell has the title's grey, so single
    // pixels may agree).
    const int nTitle = pView->m_nTitleWidth;
    const QImage titleLeft = image.copy(QRect(0, y - 4, nTitle, 9));
    const QImage titleRight = image.copy(QRect(nRight - nTitle, y - 4, nTitle, 9));
    EXPECT_NE(titleLeft, titleRight);
    app.GetMainFrame()->OnCommand(717);
    QCoreApplication::processEvents();
    EXPECT_FALSE(pView->IsRightToLeft()) << "the toggle returns to left to right";
    EXPECT_FALSE(pPane->IsRightToLeft());
    EXPECT_FALSE(pSwitcher->IsRightToLeft());
    EXPECT_GT(pGrid->geometry().left(), 0) << "the strip stands left of the grid again";

    pDoc->SetModifiedFlag(false);
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(GridKeysWindowTest, TheLessonGridShowsItsWorkloadLineInTheStatusBarWhichTheCommandHides) {
    const std::filesystem::path school = m_root / "school.pux";
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", school);
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    QMainWindow* pWindow = GridKeysMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->resize(1024, 768);
    CPuxDoc* pDoc = app.OpenDocumentFile(school.string());
    ASSERT_NE(pDoc, nullptr);
    CRok& rok = *pDoc->m_pRok;
    CMainFrame* pFrame = app.GetMainFrame();
    auto* pStatus = pWindow->findChild<QLabel*>(QStringLiteral("puxStatusText"));
    ASSERT_NE(pStatus, nullptr);

    ASSERT_TRUE(GridKeysShowView(app, rok, PohladLessonGrid));
    CTriedyView* pView = nullptr;
    CQtViewWidget* pGrid = GridKeysGridWidget(pView);
    ASSERT_NE(pGrid, nullptr);
    ASSERT_TRUE(pView->m_bSubjectColumns);
    const std::string expected = GridKeysWorkload(rok);
    EXPECT_EQ(expected.rfind("Contract: ", 0), 0u);
    EXPECT_EQ(pFrame->GetPaneText(CMainFrame::kStatusMessagePane), expected);
    EXPECT_EQ(pStatus->text().toStdString(), expected);

    // A lesson typed into an empty cell (no teacher yet) shows in the line at once.
    CVRiadok* pRow = static_cast<CVRiadok*>(pView->m_rows.GetAt(0));
    CVPolicko* pColumn = nullptr;
    for (int i = 0; i < pView->m_design.GetCount() && !pColumn; ++i) {
        CVPolicko* pCell = pView->m_design.GetCell(i);
        CMHodina cell;
        if (!pCell->m_bSummary && pCell->m_pObject && !pView->GetCellLessons(pRow, pCell, cell)) pColumn = pCell;
    }
    ASSERT_NE(pColumn, nullptr);
    int x0 = 0;
    int x1 = 0;
    pView->GetCellSpan(pColumn, x0, x1);
    const QPointF point((x0 + x1) / 2, pView->GetRowTop(0) + pView->m_nRowHeight / 2);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, point, pGrid->mapToGlobal(point), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pGrid, &click);
    }
    QCoreApplication::processEvents();
    ASSERT_TRUE(pView->IsCellSelected(pRow, pColumn));
    pGrid->setFocus();
    GridKeysType(pGrid, Qt::Key_3, QStringLiteral("3"));
    const std::string after = GridKeysWorkload(rok);
    EXPECT_NE(after, expected) << "the typed lesson counts";
    EXPECT_EQ(pStatus->text().toStdString(), after);
    QCoreApplication::processEvents();
    const std::filesystem::path out = GridKeysArtifacts();
    pWindow->grab().save(QString::fromStdString((out / "lesson_grid_status_bar.png").string()));

    // The status bar ends at the window's bottom, under the document area.
    QStatusBar* pBar = pWindow->statusBar();
    ASSERT_TRUE(pBar->isVisible());
    const QWidget* pCentral = pWindow->centralWidget();
    EXPECT_GE(pBar->geometry().top(), pCentral->geometry().bottom());
    EXPECT_EQ(pBar->geometry().bottom(), pWindow->rect().bottom());

    // The status bar command hides the bar (unticked) and shows it again.
    EXPECT_TRUE(pFrame->GetCommandState(CMainFrame::kStatusBarCommand).m_bChecked);
    EXPECT_TRUE(pFrame->OnCommand(CMainFrame::kStatusBarCommand));
    EXPECT_FALSE(pFrame->IsStatusBarShown());
    EXPECT_FALSE(pBar->isVisible());
    EXPECT_FALSE(pFrame->GetCommandState(CMainFrame::kStatusBarCommand).m_bChecked);
    QCoreApplication::processEvents();
    pWindow->grab().save(QString::fromStdString((out / "status_bar_hidden.png").string()));
    EXPECT_TRUE(pFrame->OnCommand(CMainFrame::kStatusBarCommand));
    EXPECT_TRUE(pBar->isVisible());

    // Leaving the lesson grid clears its line.
    ASSERT_TRUE(GridKeysShowView(app, rok, PohladClasses));
    EXPECT_EQ(pStatus->text().toStdString(), "");

    pDoc->SetModifiedFlag(false);
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(GridKeysWindowTest, HomeAndEndReachTheFirstAndTheLastRowOfALongView) {
    const std::filesystem::path school = m_root / "school.pux";
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", school);
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    QMainWindow* pWindow = GridKeysMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->resize(1024, 768);
    CPuxDoc* pDoc = app.OpenDocumentFile(school.string());
    ASSERT_NE(pDoc, nullptr);
    CRok& rok = *pDoc->m_pRok;
    ASSERT_TRUE(GridKeysShowView(app, rok, PohladTeachers));
    CTriedyView* pView = nullptr;
    CQtViewWidget* pGrid = GridKeysGridWidget(pView);
    ASSERT_NE(pGrid, nullptr);

    // A school with many teachers in tall rows: the rows run far past 10000 pixels.
    CPohlad* pPohlad = pView->GetPohlad();
    ASSERT_NE(pPohlad, nullptr);
    pPohlad->m_nRowHeightPercent = 300;
    for (int i = 0; i < 150; ++i) {
        auto* pUcitel = new CUcitel;
        pUcitel->m_strName = pUcitel->m_strShortName = "T" + std::to_string(i);
        rok.AddUcitel(pUcitel);
    }
    pDoc->UpdateAllViews(0);
    QCoreApplication::processEvents();
    const int nRows = pView->m_rows.GetCount();
    const int nWindow = pView->GetGridClientRect().Height();
    ASSERT_GT(nRows * pView->m_nRowHeight, 10000 + 2 * nWindow);

    pGrid->setFocus();
    GridKeysType(pGrid, Qt::Key_End, QString());
    EXPECT_LE(pView->GetRowTop(nRows - 1) + pView->m_nRowHeight, nWindow) << "End shows the last row";
    const int nEnd = pView->GetScrollPos();
    GridKeysType(pGrid, Qt::Key_Down, QString());
    EXPECT_EQ(pView->GetScrollPos(), nEnd) << "past the last row Down moves nothing";
    GridKeysType(pGrid, Qt::Key_PageUp, QString());
    EXPECT_LT(pView->GetScrollPos(), nEnd);
    GridKeysType(pGrid, Qt::Key_Home, QString());
    EXPECT_EQ(pView->GetScrollPos(), 0) << "Home shows the first row";

    pDoc->SetModifiedFlag(false);
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(GridKeysWindowTest, EscapeDropsTheHeldCardsAsARightClickDoes) {
    const std::filesystem::path school = m_root / "school.pux";
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", school);
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    QMainWindow* pWindow = GridKeysMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->resize(1024, 768);
    CPuxDoc* pDoc = app.OpenDocumentFile(school.string());
    ASSERT_NE(pDoc, nullptr);
    CRok& rok = *pDoc->m_pRok;
    ASSERT_TRUE(GridKeysShowView(app, rok, PohladTeachers));
    CTriedyView* pView = nullptr;
    CQtViewWidget* pGrid = GridKeysGridWidget(pView);
    ASSERT_NE(pGrid, nullptr);

    // The first teacher's first cell with a card: a click picks the card up.
    const auto* pRow = static_cast<CVRiadok*>(pView->m_rows.GetAt(0));
    ASSERT_NE(pRow->m_pUcitel, nullptr);
    for (CObject* p : rok.m_lstKarty) static_cast<CKarta*>(p)->m_nLocked = 0;
    CVPolicko* pTaken = nullptr;
    for (int i = 0; i < pView->m_design.GetCount() && !pTaken; ++i)
        if (GridKeysCardsAt(rok, pRow->m_pUcitel, pView->m_design.GetCell(i)->m_nDay,
                            pView->m_design.GetCell(i)->m_nPeriod) == 1)
            pTaken = pView->m_design.GetCell(i);
    ASSERT_NE(pTaken, nullptr);
    const int nDay = pTaken->m_nDay;
    const int nPeriod = pTaken->m_nPeriod;
    int x0 = 0;
    int x1 = 0;
    pView->GetCellSpan(pTaken, x0, x1);
    const QPointF at((x0 + x1) / 2, pView->GetRowTop(0) + pView->m_nRowHeight / 2);
    pGrid->setFocus();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, pGrid->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(pGrid, &event);
    }
    QCoreApplication::processEvents();
    ASSERT_FALSE(pDoc->m_PickedHodina.IsEmpty()) << "the click holds the card";
    EXPECT_EQ(GridKeysCardsAt(rok, pRow->m_pUcitel, nDay, nPeriod), 0) << "and takes it off the timetable";

    // Escape over the grid drops it; over the card pane too (the pane hands its keys on).
    GridKeysType(pGrid, Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_TRUE(pDoc->m_PickedHodina.IsEmpty()) << "Escape drops the held card";
    CQtViewWidget* pPaneWidget = nullptr;
    for (QWidget* p : QApplication::allWidgets())
        if (auto* pWidget = dynamic_cast<CQtViewWidget*>(p))
            if (dynamic_cast<CPuxView*>(pWidget->GetWindow())) pPaneWidget = pWidget;
    ASSERT_NE(pPaneWidget, nullptr);
    CObList held;
    for (CObject* p : rok.m_lstKarty)
        if (!static_cast<CKarta*>(p)->IsPlaced() && held.IsEmpty()) held.AddTail(p);
    ASSERT_FALSE(held.IsEmpty());
    pDoc->SetPickedCards(held, false);
    ASSERT_FALSE(pDoc->m_PickedHodina.IsEmpty());
    GridKeysType(pPaneWidget, Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_TRUE(pDoc->m_PickedHodina.IsEmpty()) << "Escape over the card pane drops the held cards";

    // Nothing held: Escape changes nothing (the card stays off, as after a right click).
    GridKeysType(pGrid, Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_EQ(GridKeysCardsAt(rok, pRow->m_pUcitel, nDay, nPeriod), 0);

    pDoc->SetModifiedFlag(false);
    EXPECT_EQ(app.ExitInstance(), 0);
}

namespace {

/// How the command's buttons and menu items in the main window are drawn (the quick-access
/// toolbar's and the ribbon's alike): "on", "off", "mixed" or "none" when it has none.
std::string GridKeysCommandLook(QMainWindow* pWindow, int nId) {
    const QString name = QStringLiteral("cmd_%1").arg(nId);
    int nOn = 0;
    int nOff = 0;
    for (QAction* p : pWindow->findChildren<QAction*>(name)) ++(p->isEnabled() ? nOn : nOff);
    for (QAbstractButton* p : pWindow->findChildren<QAbstractButton*>(name)) ++(p->isEnabled() ? nOn : nOff);
    if (nOn + nOff == 0) return "none";
    return nOff == 0 ? "on" : nOn == 0 ? "off" : "mixed";
}

}  // namespace

TEST_F(GridKeysWindowTest, UndoAndRedoButtonsFollowACardMovedByHandAtOnce) {
    const std::filesystem::path school = m_root / "school.pux";
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", school);
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    QMainWindow* pWindow = GridKeysMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->resize(1024, 768);
    pWindow->show();
    CPuxDoc* pDoc = app.OpenDocumentFile(school.string());
    ASSERT_NE(pDoc, nullptr);
    CRok& rok = *pDoc->m_pRok;
    ASSERT_TRUE(GridKeysShowView(app, rok, PohladTeachers));
    CTriedyView* pView = nullptr;
    CQtViewWidget* pGrid = GridKeysGridWidget(pView);
    ASSERT_NE(pGrid, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(GridKeysCommandLook(pWindow, 57643), "off") << "nothing to undo in a school just opened";
    EXPECT_EQ(GridKeysCommandLook(pWindow, 57644), "off");
    // The window's periodic refresh is stopped: what follows must not wait for it.
    auto* pIdle = pWindow->findChild<QTimer*>(QStringLiteral("puxIdleTimer"));
    ASSERT_NE(pIdle, nullptr);
    pIdle->stop();

    // The first teacher's card: a click picks it up, a click on a free cell of the row puts it down.
    const auto* pRow = static_cast<CVRiadok*>(pView->m_rows.GetAt(0));
    ASSERT_NE(pRow->m_pUcitel, nullptr);
    for (CObject* p : rok.m_lstKarty) static_cast<CKarta*>(p)->m_nLocked = 0;
    CVPolicko* pTaken = nullptr;
    for (int i = 0; i < pView->m_design.GetCount() && !pTaken; ++i)
        if (GridKeysCardsAt(rok, pRow->m_pUcitel, pView->m_design.GetCell(i)->m_nDay,
                            pView->m_design.GetCell(i)->m_nPeriod) == 1)
            pTaken = pView->m_design.GetCell(i);
    ASSERT_NE(pTaken, nullptr);
    CVPolicko* pFree = GridKeysFreeCell(rok, *pView, pRow->m_pUcitel, 0);
    ASSERT_NE(pFree, nullptr);
    const int nFreeDay = pFree->m_nDay;
    const int nFreePeriod = pFree->m_nPeriod;
    const auto click = [&](CVPolicko* pCell) {
        int x0 = 0;
        int x1 = 0;
        pView->GetCellSpan(pCell, x0, x1);
        const QPointF at((x0 + x1) / 2, pView->GetRowTop(0) + pView->m_nRowHeight / 2);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, pGrid->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(pGrid, &event);
        }
        QCoreApplication::processEvents();
    };
    click(pTaken);
    ASSERT_FALSE(pDoc->m_PickedHodina.IsEmpty()) << "the click holds the card";
    EXPECT_EQ(GridKeysCommandLook(pWindow, 57643), "on") << "the card held can go back with Undo";
    click(pFree);
    ASSERT_TRUE(pDoc->m_PickedHodina.IsEmpty()) << "the second click puts the card down";
    ASSERT_EQ(GridKeysCardsAt(rok, pRow->m_pUcitel, nFreeDay, nFreePeriod), 1);
    EXPECT_EQ(GridKeysCommandLook(pWindow, 57643), "on") << "Undo is lit as soon as the card is moved";
    EXPECT_EQ(GridKeysCommandLook(pWindow, 57644), "off");
    pWindow->grab().save(QString::fromStdString((GridKeysArtifacts() / "undo_after_move.png").string()));

    // The quick-access Undo: the move goes back, and Redo lights while Undo goes grey.
    QAction* pUndo = nullptr;
    for (QAction* p : pWindow->findChildren<QAction*>(QStringLiteral("cmd_57643")))
        if (qobject_cast<QToolBar*>(p->parent()) || !pUndo) pUndo = p;
    ASSERT_NE(pUndo, nullptr);
    pUndo->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(GridKeysCardsAt(rok, pRow->m_pUcitel, nFreeDay, nFreePeriod), 0);
    EXPECT_EQ(GridKeysCommandLook(pWindow, 57643), "off") << "the only step is undone";
    EXPECT_EQ(GridKeysCommandLook(pWindow, 57644), "on") << "Redo is lit as soon as the step is undone";
    pDoc->SetModifiedFlag(false);
    EXPECT_EQ(app.ExitInstance(), 0);
}
