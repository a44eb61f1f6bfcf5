// The lesson grid bar in the real window: the user switches the demo school to the lesson
// grid view, clicks an empty cell, types "2" and "*" and finds one double period a week in
// the year and in the grid; Delete with Cancel keeps it; the options menu, the division
// dialog, the workload list and the several-lessons dialog open from there. The window and
// the dialogs are saved as PNGs.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>

#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "app_gui/AppGuiTest.h"
#include "document/CPuxDoc.h"
#include "lessons/CHodina.h"
#include "lessons/CMHodina.h"
#include "lessons/CVztah.h"
#include "lessons/dlg/CDivisionDlgs.h"
#include "lessons/dlg/CViacHodinDlg.h"
#include "lessons/dlg/CViacUcebniDlg.h"
#include "lessons/dlg/CVztahDlg.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "platform/qt/CQtViewWidget.h"
#include "records/CPohlad.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/dlg/CUvazokDlg.h"
#include "ui/CMainFrame.h"
#include "views/CLessonGridDlg.h"
#include "views/CPohladSwitcherView.h"
#include "views/CTriedyView.h"
#include "views/CVPolicko.h"
#include "views/CVRiadok.h"

namespace {

// The fixture adds no state of its own. It only passes a name prefix to the base, whose m_root the
// test uses as the parent of the school copy and of the user and temp folders.
class LessonGridWindowTest : public CAppGuiTest {
protected:
    LessonGridWindowTest() : CAppGuiTest("pux-lessongrid-gui-") {}
};

// An unset and an empty PUX_ARTIFACT_DIR are treated alike: both fall back to pux-artifacts under
// the system's temporary folder. With the variable set to /out the result is /out/lessongrid. The
// folder is created on the way, and one that already exists is no error, so the caller can save
// into the path at once.
std::filesystem::path LessonGridArtifacts() {
    const char* dir = std::getenv("PUX_ARTIFACT_DIR");
    std::filesystem::path path = dir && *dir ? dir : std::filesystem::temp_directory_path() / "pux-artifacts";
    path /= "lessongrid";
    std::filesystem::create_directories(path);
    return path;
}

// Takes the first top-level widget that is a QMainWindow, so it gives null until the application
// has made its window. The test therefore calls it after InitInstance.
QMainWindow* LessonGridMainWindow() {
    for (QWidget* p : QApplication::topLevelWidgets())
        if (auto* pWindow = qobject_cast<QMainWindow*>(p)) return pWindow;
    return nullptr;
}

/// The widget that shows the window of that kind.
template <class T>
CQtViewWidget* LessonGridWidgetOf(T*& pWindow) {
    // T is deduced from the caller's pointer, so the type of that variable chooses which window is
    // looked for. The pointer is written only on a match; callers start it at null and can then
    // test either the pointer or the returned widget.
    for (QWidget* p : QApplication::allWidgets())
        if (auto* pWidget = dynamic_cast<CQtViewWidget*>(p))
            if (auto* pFound = dynamic_cast<T*>(pWidget->GetWindow())) {
                pWindow = pFound;
                return pWidget;
            }
    return nullptr;
}

// The events are sent, not posted, so their handlers run inside this call. When a click opens a
// modal dialog, the call returns only after that dialog has closed, and whatever is to answer the
// dialog must already be running. A double click sends the full single click first, so the cell is
// selected before the double-click event arrives.
void LessonGridClick(QWidget* pWidget, const QPoint& at, bool bDouble = false,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF point(at);
    const auto send = [&](QEvent::Type type) {
        // Qt reports in the buttons argument what is still held after the event, hence no button
        // for the release although the left button caused it.
        QMouseEvent event(type, point, pWidget->mapToGlobal(point), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, modifiers);
        QApplication::sendEvent(pWidget, &event);
    };
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    if (bDouble) send(QEvent::MouseButtonDblClick);
    QCoreApplication::processEvents();
}

// The key goes straight to the given widget, whichever widget has the focus. The text travels with
// the key code because a handler may read either; Delete is sent with an empty text. As with the
// click, a question box opened by the key keeps this call from returning until it is answered.
void LessonGridKey(QWidget* pWidget, int nKey, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, nKey, Qt::NoModifier, text);
    QApplication::sendEvent(pWidget, &press);
    QKeyEvent release(QEvent::KeyRelease, nKey, Qt::NoModifier, text);
    QApplication::sendEvent(pWidget, &release);
    QCoreApplication::processEvents();
}

// Searches children at every depth and also finds hidden ones, so a result proves only that the
// control exists; callers check isVisible separately. A widget without the property reads as 0, so
// an id of 0 would match an unrelated widget.
QWidget* LessonGridControl(QWidget* pParent, int nId) {
    for (QWidget* p : pParent->findChildren<QWidget*>())
        if (p->property("puxControlId").toInt() == nId) return p;
    return nullptr;
}

/// The lessons of the class in the subject.
int LessonGridCount(CRok& rok, const CTrieda* pTrieda, const CPredmet* pPredmet, CHodina** ppFirst = nullptr) {
    // A lesson counts once however many groups of the class it has: the inner loop stops at the
    // first match, so a lesson for two groups of the same class adds 1, not 2. ppFirst is left
    // untouched when nothing matches, so callers check the count before they use the pointer.
    int n = 0;
    for (CHodina* p : rok.m_lstHodiny) {
        if (p->m_pPredmet != pPredmet) continue;
        for (CObject* g : p->m_lstSkupiny)
            if (static_cast<CSkupina*>(g)->m_pTrieda == pTrieda) {
                if (ppFirst && n == 0) *ppFirst = p;
                ++n;
                break;
            }
    }
    return n;
}

}  // namespace

// The stages build on one another and cannot be reordered freely: the lesson typed near the start
// is the one that is later kept by Cancel, offered for division, given the rooms dialog and, where
// needed, split over two groups. The selected cell, the timer and its step function are shared by
// all of them.
TEST_F(LessonGridWindowTest, TypingInTheGridMakesLessonsAndTheBarOpensItsDialogs) {
    const std::filesystem::path school = m_root / "school.pux";
    // The test changes the school, so it works on a copy and the demo stays as it was for other
    // tests. The file name is appended directly to the program folder's string, which must
    // therefore end with a separator.
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", school);
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    QMainWindow* pWindow = LessonGridMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->resize(1024, 768);
    CPuxDoc* pDoc = app.OpenDocumentFile(school.string());
    ASSERT_NE(pDoc, nullptr);
    CRok& rok = *pDoc->m_pRok;
    QCoreApplication::processEvents();

    // The user picks the lesson grid in the view gallery.
    int nPlace = -1;
    for (int i = 0; i < rok.m_lstPohlady.GetCount(); ++i)
        if (rok.m_lstPohlady.GetAt(i)->m_nType == PohladLessonGrid) nPlace = i;
    ASSERT_GE(nPlace, 0);
    // The view's command is a fixed base plus the view's place in the year's list: a lesson grid
    // at place 3 is command 35793. The place is looked up by type, so the test does not depend on
    // the order of the views in the demo.
    app.GetMainFrame()->OnCommand(35790 + nPlace);
    QCoreApplication::processEvents();

    CTriedyView* pView = nullptr;
    CQtViewWidget* pGrid = LessonGridWidgetOf(pView);
    ASSERT_NE(pGrid, nullptr);
    // The columns must stand for subjects here, because the column's object is cast to CPredmet
    // further down without a check.
    ASSERT_TRUE(pView->m_bSubjectColumns);
    CPohladSwitcherView* pSwitcher = nullptr;
    LessonGridWidgetOf(pSwitcher);
    ASSERT_NE(pSwitcher, nullptr);
    CLessonGridDlg* pBar = pSwitcher->GetLessonGridBar();
    ASSERT_NE(pBar, nullptr);
    QWidget* pBarWindow = pWindow->findChild<QWidget*>(QStringLiteral("dialog606"));
    ASSERT_NE(pBarWindow, nullptr) << "the bar's controls sit in the main window";
    EXPECT_TRUE(pBarWindow->isVisible());
    // Before a cell is chosen the bar shows its hint whole, on one or two lines.
    auto* pHint = qobject_cast<QLabel*>(LessonGridControl(pBarWindow, IDC_LG_HINT));
    ASSERT_NE(pHint, nullptr);
    EXPECT_TRUE(pHint->isVisible());
    EXPECT_EQ(pHint->text().toStdString(), TranslateText("#3114"));
    // The height the wrapped text needs at the label's present width is compared twice: with two
    // lines of the font, and with the height the label really has. With a line spacing of 16 the
    // first limit is 34 pixels, the 2 being slack.
    const int nHintHeight = pHint->heightForWidth(pHint->width());
    EXPECT_LE(nHintHeight, 2 * pHint->fontMetrics().lineSpacing() + 2) << "at most two lines: " << pHint->width();
    EXPECT_GE(pHint->height(), nHintHeight) << "the hint's lines are not cut";
    // Both positions are mapped to the main window, since the bar and the grid have different
    // parents. The bar's top may lie at most one pixel above the grid's bottom edge.
    EXPECT_GE(pBarWindow->mapTo(pWindow, QPoint(0, 0)).y(), pGrid->mapTo(pWindow, QPoint(0, pGrid->height())).y() - 1)
        << "the bar is under the grid";

    // An empty cell of the first class: a click selects it.
    CVRiadok* pRow = static_cast<CVRiadok*>(pView->m_rows.GetAt(0));
    CVPolicko* pColumn = nullptr;
    // Summary columns and columns without an object are passed over because nothing can be typed
    // there for a subject. GetCellLessons returning false is what marks the cell as empty, and the
    // loop ends at the first such column.
    for (int i = 0; i < pView->m_design.GetCount() && !pColumn; ++i) {
        CVPolicko* pCell = pView->m_design.GetCell(i);
        CMHodina cell;
        if (!pCell->m_bSummary && pCell->m_pObject && !pView->GetCellLessons(pRow, pCell, cell)) pColumn = pCell;
    }
    ASSERT_NE(pColumn, nullptr);
    auto* pPredmet = static_cast<CPredmet*>(pColumn->m_pObject);
    CTrieda* pTrieda = pRow->m_pTrieda;
    int x0 = 0;
    int x1 = 0;
    pView->GetCellSpan(pColumn, x0, x1);
    // The middle of the cell keeps the click away from its borders: a span of 100 to 140 gives x
    // 120. The y of this point is used again for all later clicks, which stay in the first row.
    const QPoint cellPoint((x0 + x1) / 2, pView->GetRowTop(0) + pView->m_nRowHeight / 2);
    LessonGridClick(pGrid, cellPoint);
    ASSERT_TRUE(pView->IsCellSelected(pRow, pColumn));
    auto* pCount = qobject_cast<QLineEdit*>(LessonGridControl(pBarWindow, IDC_LG_COUNT));
    ASSERT_NE(pCount, nullptr);
    EXPECT_TRUE(pCount->isVisible());

    // Typing "2" and "*" in the grid: two single periods, then one double period a week.
    pGrid->setFocus();
    LessonGridKey(pGrid, Qt::Key_2, QStringLiteral("2"));
    CHodina* pLesson = nullptr;
    ASSERT_EQ(LessonGridCount(rok, pTrieda, pPredmet, &pLesson), 1);
    EXPECT_EQ(pLesson->m_nCount, 2);
    LessonGridKey(pGrid, Qt::Key_Asterisk, QStringLiteral("*"));
    ASSERT_EQ(LessonGridCount(rok, pTrieda, pPredmet, &pLesson), 1);
    // The typed 2 has moved from the count to the length: two single periods had count 2, the
    // double period has count 1. Its m_nLength is 1, not 2, while the bar's box shows it as 2*.
    EXPECT_EQ(pLesson->m_nCount, 1);
    EXPECT_EQ(pLesson->m_nLength, 1);
    EXPECT_EQ(pCount->text(), QStringLiteral("2*"));
    CMHodina shown;
    EXPECT_TRUE(pView->GetCellLessons(pRow, pColumn, shown)) << "the grid shows the cell's lesson";
    EXPECT_TRUE(pDoc->IsModified());

    const std::filesystem::path out = LessonGridArtifacts();
    QCoreApplication::processEvents();
    pWindow->grab().save(QString::fromStdString((out / "lesson_grid_window.png").string()));

    // Delete, then Cancel in the question: the lesson stays.
    bool bAsked = false;
    // One timer serves every stage. Modal dialogs and menus run their own event loop inside the
    // call that opens them, so the test can answer them only from a timer that fires in that loop.
    // Each stage sets step, starts the timer, performs the action and stops the timer once the
    // action returns.
    QTimer driver;
    std::function<void()> step;
    // The lambda calls step through a reference, so assigning a new function later changes what
    // the timer does. Connecting step itself would copy it while it is still empty.
    QObject::connect(&driver, &QTimer::timeout, [&] { step(); });
    step = [&] {
        if (auto* pModal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            bAsked = true;
            pModal->grab().save(QString::fromStdString((out / "delete_question.png").string()));
            // The label is compared without its mnemonic mark, so "&Cancel" matches. The click is
            // put off to a zero timer so that the dialog closes after this handler has returned;
            // with the button as context, the click is dropped if the button is gone by then.
            for (QAbstractButton* pButton : pModal->findChildren<QAbstractButton*>())
                if (QString(pButton->text()).remove(QLatin1Char('&')) == QStringLiteral("Cancel"))
                    QTimer::singleShot(0, pButton, [pButton] { pButton->click(); });
        }
    };
    driver.start(100);
    LessonGridKey(pGrid, Qt::Key_Delete, QString());
    driver.stop();
    EXPECT_TRUE(bAsked);
    EXPECT_EQ(LessonGridCount(rok, pTrieda, pPredmet), 1) << "Cancel changes nothing";

    // The options menu: divide the whole-class lesson into a new division; the division
    // dialog opens, is looked at and cancelled.
    bool bMenu = false;
    bool bDivision = false;
    bool bDivisionNames = false;
    // Each tick does one move and returns, and the next tick looks at what is open by then. The
    // first finds the options menu and opens its submenu, the next picks the item there, then the
    // dialog gets its first button pressed, and a later tick finds the names and cancels. Dialogs
    // are looked at before menus.
    step = [&] {
        if (auto* pModal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            if (pModal->objectName() == QStringLiteral("dialog%1").arg(IDD_ADD_DIVISION)) {
                QWidget* pNames = LessonGridControl(pModal, IDC_AD_NAME_FIRST);
                // The flag separates the two visits to the same dialog: the first presses the
                // button that leads on, and later ones wait for the names.
                if (!bDivision) {
                    // The number of groups first, then ">>>" shows the names.
                    bDivision = true;
                    pModal->grab().save(QString::fromStdString((out / "add_division.png").string()));
                    if (auto* pNext = qobject_cast<QAbstractButton*>(LessonGridControl(pModal, IDOK)))
                        QTimer::singleShot(0, pNext, [pNext] { pNext->click(); });
                    return;
                }
                if (pNames && pNames->isVisible()) {
                    bDivisionNames = true;
                    pModal->grab().save(QString::fromStdString((out / "add_division_names.png").string()));
                } else {
                    // The names are not visible yet, so the dialog is left open for the next tick.
                    // Falling through would reject it before its second step was seen.
                    return;
                }
            }
            pModal->reject();
            return;
        }
        auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!pMenu) return;
        for (QAction* pAction : pMenu->actions()) {
            if (pAction->menu() && pAction->text() == QString::fromStdString(TranslateText("#3112"))) {
                bMenu = true;
                pMenu->grab().save(QString::fromStdString((out / "options_menu.png").string()));
                // The menu is driven by keys: the action is made active, then Right opens its
                // submenu, which becomes the active popup for the next tick. An item without a
                // submenu is triggered by Return instead.
                pMenu->setActiveAction(pAction);
                QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
                QApplication::sendEvent(pMenu, &right);
                return;
            }
            if (pAction->text() == QString::fromStdString(TranslateText("#1065"))) {
                pMenu->grab().save(QString::fromStdString((out / "options_menu_divide.png").string()));
                pMenu->setActiveAction(pAction);
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(pMenu, &enter);
                return;
            }
        }
    };
    driver.start(100);
    auto* pOptions = qobject_cast<QAbstractButton*>(LessonGridControl(pBarWindow, IDC_LG_OPTIONS));
    ASSERT_NE(pOptions, nullptr);
    pOptions->click();
    driver.stop();
    EXPECT_TRUE(bMenu) << "the options menu offers to divide";
    EXPECT_TRUE(bDivision) << "the new division's dialog opened";
    EXPECT_TRUE(bDivisionNames) << "its second step names the groups";
    EXPECT_EQ(LessonGridCount(rok, pTrieda, pPredmet, &pLesson), 1);
    // Division 0 is the entire class, so a group with that number shows that the cancelled dialog
    // did not divide the lesson.
    EXPECT_EQ(static_cast<CSkupina*>(pLesson->m_lstSkupiny.GetHead())->m_nDelenie, 0) << "cancelled: still whole class";

    // Rooms > several rooms on the cell's only lesson: the room slots dialog.
    bool bRooms = false;
    step = [&] {
        if (auto* pModal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            if (pModal->objectName() == QStringLiteral("dialog%1").arg(IDD_VIAC_UCEBNI)) {
                bRooms = true;
                pModal->grab().save(QString::fromStdString((out / "several_rooms.png").string()));
            }
            pModal->reject();
            return;
        }
        auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!pMenu) return;
        for (QAction* pAction : pMenu->actions()) {
            // One loop serves both menu levels. An entry counts as the submenu only if it has a
            // menu and as the item only if it has none, so the two flags are never both true and
            // the key sent below fits the entry.
            const bool bSub = pAction->menu() && pAction->text() == QString::fromStdString(TranslateText("#1085"));
            const bool bItem = !pAction->menu() && pAction->text() == QString::fromStdString(TranslateText("#2553"));
            if (!bSub && !bItem) continue;
            if (bItem) pMenu->grab().save(QString::fromStdString((out / "options_menu_rooms.png").string()));
            pMenu->setActiveAction(pAction);
            QKeyEvent key(QEvent::KeyPress, bSub ? Qt::Key_Right : Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(pMenu, &key);
            return;
        }
    };
    // Typing the lesson has already marked the document as modified. The mark is cleared so that
    // the check after the dialog shows only what the dialog did.
    pDoc->SetModifiedFlag(false);
    driver.start(100);
    pOptions->click();
    driver.stop();
    EXPECT_TRUE(bRooms) << "the several rooms dialog opened from the options menu";
    EXPECT_FALSE(pDoc->IsModified()) << "a cancelled room slots dialog changes nothing";

    // A divided cell shows one check box and one teacher box per group.
    for (int i = 0; i < pView->m_design.GetCount(); ++i) {
        CVPolicko* pCell = pView->m_design.GetCell(i);
        CMHodina cell;
        if (pCell->m_bSummary || !pView->GetCellLessons(pRow, pCell, cell)) continue;
        const int nGroups = cell.GetGroupCount();
        // Only a cell with 2 to 6 groups in a real division is used. The checks below look at the
        // second group's controls, which one group alone would not need.
        if (cell.m_nDelenie <= 0 || nGroups < 2 || nGroups > 6) continue;
        pView->GetCellSpan(pCell, x0, x1);
        LessonGridClick(pGrid, QPoint((x0 + x1) / 2, cellPoint.y()));
        QWidget* pCheck = LessonGridControl(pBarWindow, IDC_LG_GROUP_FIRST + 1);
        ASSERT_NE(pCheck, nullptr);
        EXPECT_TRUE(pCheck->isVisible());
        EXPECT_TRUE(LessonGridControl(pBarWindow, IDC_LG_TEACHER_FIRST + 1)->isVisible());
        QCoreApplication::processEvents();
        pWindow->grab().save(QString::fromStdString((out / "lesson_grid_groups.png").string()));
        break;
    }

    // Two cells of the class whose lessons use two different divisions of two groups: the
    // options menu combines them; the dialog is looked at and cancelled.
    CVPolicko* pFirstDivided = nullptr;
    CVPolicko* pSecondDivided = nullptr;
    int nFirstDivision = -1;
    // Takes the first cell with a division of two groups and a single class, then the first later
    // one whose division differs. With divisions 1, 1 and 2 in three such cells, the first and the
    // third are chosen.
    for (int i = 0; i < pView->m_design.GetCount() && !pSecondDivided; ++i) {
        CVPolicko* pCell = pView->m_design.GetCell(i);
        CMHodina cell;
        if (pCell->m_bSummary || !pView->GetCellLessons(pRow, pCell, cell)) continue;
        if (cell.m_nDelenie <= 0 || cell.GetGroupCount() != 2 || cell.m_lstTrieda.GetCount() != 1) continue;
        if (!pFirstDivided) {
            pFirstDivided = pCell;
            nFirstDivision = cell.m_nDelenie;
        } else if (cell.m_nDelenie != nFirstDivision) {
            pSecondDivided = pCell;
        }
    }
    if (pFirstDivided && !pSecondDivided) {
        // The typed lesson moves to the two groups of another division of the class.
        for (int d = 1; d < pTrieda->m_nDeleniaCount && !pSecondDivided; ++d) {
            CFastObList groups;
            // Numbering starts at 1 because 0 is the entire class, and m_nDeleniaCount is an
            // exclusive bound: with a count of 3, divisions 1 and 2 are tried. The division
            // already in use and those without exactly two groups are passed over.
            pTrieda->CollectSkupinaOfDelenie(d, groups);
            if (d == nFirstDivision || groups.GetCount() != 2) continue;
            ASSERT_EQ(LessonGridCount(rok, pTrieda, pPredmet, &pLesson), 1);
            for (int g = 0; g < 2; ++g) {
                // Each copy has its group list emptied before its one group is added, so the two
                // copies divide the class between them instead of keeping the entire class. The
                // typed lesson is the pattern for both and may be deleted only after the second
                // copy.
                CHodina* pCopy = DuplicateHodina(*pLesson);
                pCopy->m_lstSkupiny.RemoveAll();
                pCopy->m_lstSkupiny.AddTail(groups.GetAt(g));
                rok.AddHodina(pCopy);
                rok.CreateMissingKarta(pCopy);
            }
            rok.DeleteHodina(pLesson, true);
            // The grid's columns are made again: they are looked up anew.
            CObject* pFirstSubject = pFirstDivided->m_pObject;
            pDoc->UpdateAllViews(0);
            QCoreApplication::processEvents();
            pColumn = pView->FindSubjectColumn(pPredmet);
            pFirstDivided = pView->FindSubjectColumn(pFirstSubject);
            pSecondDivided = pColumn;
        }
    }
    bool bCombine = false;
    if (pSecondDivided) {
        pView->GetCellSpan(pFirstDivided, x0, x1);
        LessonGridClick(pGrid, QPoint((x0 + x1) / 2, cellPoint.y()));
        pView->GetCellSpan(pSecondDivided, x0, x1);
        // Ctrl adds this cell to the selection; a plain click would replace the first one, and
        // combining needs two cells with different divisions.
        LessonGridClick(pGrid, QPoint((x0 + x1) / 2, cellPoint.y()), false, Qt::ControlModifier);
        EXPECT_EQ(pView->m_selectedCells.size(), 2u);
        step = [&] {
            if (auto* pModal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                if (pModal->objectName() == QStringLiteral("dialog%1").arg(IDD_COMBINE_DIVISIONS)) {
                    bCombine = true;
                    pModal->grab().save(QString::fromStdString((out / "combine_divisions.png").string()));
                }
                pModal->reject();
                return;
            }
            auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!pMenu) return;
            for (QAction* pAction : pMenu->actions())
                if (pAction->text() == QString::fromStdString(TranslateText("#3191"))) {
                    pMenu->setActiveAction(pAction);
                    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                    QApplication::sendEvent(pMenu, &enter);
                    return;
                }
            // If the wanted item is not offered the menu is closed, so the click on the options
            // button returns and the check on bCombine reports it instead of the test waiting on
            // an open menu.
            pMenu->close();
        };
        driver.start(100);
        pOptions->click();
        driver.stop();
        EXPECT_TRUE(bCombine) << "the combine-divisions dialog opened from the options menu";
    }
    EXPECT_NE(pSecondDivided, nullptr);
    // Returns to a selection of one cell, the one the lesson was typed in, which the workload and
    // relationship stages below start from.
    LessonGridClick(pGrid, cellPoint);

    // Counted only now because the split above may have changed the number of lessons: two copies
    // added and one lesson deleted make one more.
    const int nLessonsBefore = rok.m_lstHodiny.GetCount();
    // A double click opens the class's workload list; its several-lessons button opens the
    // several-lessons dialog with the selected lesson in its first row; Cancel there.
    bool bWorkload = false;
    bool bSeveral = false;
    std::string firstRowSubject;
    // The workload list is met twice. The first time bWorkload is false and the several-lessons
    // button is pressed; once that second dialog is rejected, the list is the active modal window
    // again, and the flag sends it to the last branch, which closes it.
    step = [&] {
        auto* pModal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!pModal) return;
        if (pModal->objectName() == QStringLiteral("dialog%1").arg(IDD_UVAZOK) && !bWorkload) {
            bWorkload = true;
            pModal->grab().save(QString::fromStdString((out / "workload.png").string()));
            if (auto* pButton = qobject_cast<QAbstractButton*>(LessonGridControl(pModal, IDC_UVAZOK_SEVERAL)))
                QTimer::singleShot(0, pButton, [pButton] { pButton->click(); });
        } else if (pModal->objectName() == QStringLiteral("dialog%1").arg(IDD_VIAC_HODIN)) {
            bSeveral = true;
            pModal->resize(1000, 600);
            // The layout has to settle at the new size before the picture is taken and the
            // columns' positions are measured.
            QCoreApplication::processEvents();
            pModal->grab().save(QString::fromStdString((out / "several_lessons.png").string()));
            // Each column's heading stands over the column's field of the first row.
            const int kHeadings[] = {1475, 1476, 1484, 1477, 1478, 1479, 1480, 1481, 1482};
            const int kFields[] = {kVhClass, kVhGroup, kVhTeacher, kVhSubject, kVhCount,
                                   kVhLength, kVhHome, kVhShared, kVhRooms};
            for (int c = 0; c < 9; ++c) {
                QWidget* pHeading = LessonGridControl(pModal, kHeadings[c]);
                QWidget* pField = LessonGridControl(pModal, kFields[c]);
                if (!pHeading || !pField) {
                    ADD_FAILURE() << "column " << c << " is missing";
                    continue;
                }
                EXPECT_EQ(pHeading->mapTo(pModal, QPoint(0, 0)).x(), pField->mapTo(pModal, QPoint(0, 0)).x())
                    << "column " << c;
            }
            // Reading the text as a named property needs no cast to the combo's class. If the
            // control is missing the string stays empty and the comparison with the subject's name
            // fails.
            if (auto* pCombo = LessonGridControl(pModal, kVhSubject))
                firstRowSubject = pCombo->property("currentText").toString().toStdString();
            pModal->reject();
        } else {
            pModal->reject();
        }
    };
    driver.start(100);
    LessonGridClick(pGrid, cellPoint, true);
    driver.stop();
    EXPECT_TRUE(bWorkload);
    EXPECT_TRUE(bSeveral);
    EXPECT_EQ(firstRowSubject, pPredmet->GetName());
    EXPECT_EQ(rok.m_lstHodiny.GetCount(), nLessonsBefore) << "Cancel made no lessons";

    // The options menu's relationships: a new one over the cell, kept by OK; then its own item
    // opens it again and Cancel there keeps it as it was.
    const int nRelationsBefore = rok.m_lstVztahy.GetCount();
    // The step below captures this text by reference, so the same function serves two runs: first
    // it picks the entry for a new relationship, and after the text is replaced it picks the
    // relationship just made.
    std::string pickText = TranslateText("#1401");
    int nRelationDialogs = 0;
    step = [&] {
        if (auto* pModal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            if (pModal->objectName() != QStringLiteral("dialog%1").arg(IDD_NOVY_VZTAH)) {
                pModal->reject();
                return;
            }
            // The count is compared before it is raised, so only the first dialog sees 0. That one
            // is closed with OK, the second is cancelled, and the count also proves how many
            // dialogs opened.
            const bool bFirst = nRelationDialogs++ == 0;
            pModal->grab().save(
                QString::fromStdString((out / (bFirst ? "relationship_new.png" : "relationship_edit.png")).string()));
            if (!bFirst) {
                pModal->reject();
                return;
            }
            if (auto* pOk = qobject_cast<QAbstractButton*>(LessonGridControl(pModal, IDOK)))
                QTimer::singleShot(0, pOk, [pOk] { pOk->click(); });
            return;
        }
        auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!pMenu) return;
        for (QAction* pAction : pMenu->actions()) {
            const bool bSub = pAction->menu() && pAction->text() == QString::fromStdString(TranslateText("#1400"));
            const bool bItem = !pAction->menu() && pAction->text() == QString::fromStdString(pickText);
            if (!bSub && !bItem) continue;
            if (bItem) pMenu->grab().save(QString::fromStdString((out / "options_menu_relationships.png").string()));
            pMenu->setActiveAction(pAction);
            QKeyEvent key(QEvent::KeyPress, bSub ? Qt::Key_Right : Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(pMenu, &key);
            return;
        }
    };
    driver.start(100);
    pOptions->click();
    driver.stop();
    EXPECT_EQ(nRelationDialogs, 1) << "the relationship dialog opened from the options menu";
    ASSERT_EQ(rok.m_lstVztahy.GetCount(), nRelationsBefore + 1) << "OK kept the new relationship";
    // The new relationship is taken from the end of the list; the two checks that follow confirm
    // that it covers the cell's subject and class.
    CVztah* pVztah = rok.m_lstVztahy.GetAt(rok.m_lstVztahy.GetCount() - 1);
    EXPECT_TRUE(pVztah->m_lstPredmety.Contains(pPredmet));
    EXPECT_TRUE(pVztah->m_lstTriedy.Contains(pTrieda));
    const std::string note = pVztah->m_strNote;
    // The relationship's menu entry is rebuilt from its four texts joined by " - ". The step
    // compares whole strings, so this must match the menu's wording exactly, or the entry is not
    // found and the dialog count stays at 1.
    pickText = pVztah->GetInfoText() + " - " + pVztah->GetSubjectsText() + " - " + pVztah->GetConditionText() + " - " +
               pVztah->GetObjectsText();
    LessonGridClick(pGrid, cellPoint);
    driver.start(100);
    pOptions->click();
    driver.stop();
    EXPECT_EQ(nRelationDialogs, 2) << "the relationship's own item opened its dialog";
    EXPECT_EQ(rok.m_lstVztahy.GetCount(), nRelationsBefore + 1);
    EXPECT_EQ(pVztah->m_strNote, note);
}
