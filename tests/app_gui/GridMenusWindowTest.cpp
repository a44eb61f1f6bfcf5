// The grid's context menus and the view definitions in the real window: the user right-clicks
// a day's period header, chooses "lock" and finds the day's cards locked; undo unlocks them.
// The ribbon's views command opens the views list. Menus and windows are saved as PNGs.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "app_gui/AppGuiTest.h"
#include "document/CPuxDoc.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CMHodina.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "model/CRokObject.h"
#include "platform/Translate.h"
#include "platform/qt/CQtViewWidget.h"
#include "records/CDozor.h"
#include "records/CPohlad.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
#include "ui/CMainFrame.h"
#include "views/CPuxView.h"
#include "views/CPuxvrhWnd.h"
#include "views/CTriedyView.h"
#include "views/CVPolicko.h"
#include "views/CVRiadok.h"
#include "views/dlg/CPohladyDefinujDlg.h"

namespace {

// Hands the base fixture a name prefix. The tests take m_root from that base and keep the copied
// timetable and the app's user and temp folders under it.
class GridMenusWindowTest : public CAppGuiTest {
protected:
    GridMenusWindowTest() : CAppGuiTest("pux-gridmenus-gui-") {}
};

// Resolves the folder for the PNGs. A non-empty PUX_ARTIFACT_DIR wins, otherwise pux-artifacts
// under the system's temp folder is used, and gridmenus is appended in both cases. An empty
// variable counts as unset, because it would otherwise give a path relative to the working
// directory. An existing folder is no error for create_directories, so the tests can share it.
std::filesystem::path GridMenusArtifacts() {
    const char* dir = std::getenv("PUX_ARTIFACT_DIR");
    std::filesystem::path path = dir && *dir ? dir : std::filesystem::temp_directory_path() / "pux-artifacts";
    path /= "gridmenus";
    std::filesystem::create_directories(path);
    return path;
}

// Returns the first QMainWindow among the top-level widgets, or null if there is none, so it is
// called after InitInstance and the result is asserted.
QMainWindow* GridMenusMainWindow() {
    for (QWidget* p : QApplication::topLevelWidgets())
        if (auto* pWindow = qobject_cast<QMainWindow*>(p)) return pWindow;
    return nullptr;
}

// Reaches the grid through Qt's widget list: a CQtViewWidget carries a program window, and the
// cast keeps the one whose window is a CTriedyView. Both halves are returned because the grid
// supplies the geometry while mouse events must go to the widget. Without a match both are null,
// and callers assert the grid before they use either pointer.
std::pair<CTriedyView*, QWidget*> GridMenusGrid() {
    for (QWidget* p : QApplication::allWidgets())
        if (auto* pWidget = dynamic_cast<CQtViewWidget*>(p))
            if (auto* pGrid = dynamic_cast<CTriedyView*>(pWidget->GetWindow())) return {pGrid, pWidget};
    return {nullptr, nullptr};
}

/// Chooses the entry of that text in the open popup menu (saving the menu first).
void GridMenusChoose(QMenu* pMenu, const std::string& text, const std::filesystem::path& png) {
    // The picture is taken first, since the Return key posted below closes the menu.
    pMenu->grab().save(QString::fromStdString(png.string()));
    for (QAction* pAction : pMenu->actions())
        if (pAction->text() == QString::fromStdString(text)) {
            // Return triggers the active action, so the entry is made active before the keys are
            // queued. The keys are posted, not sent, so they arrive after the calling timer
            // callback has returned. Qt takes ownership of posted events, hence new without
            // delete.
            pMenu->setActiveAction(pAction);
            QCoreApplication::postEvent(pMenu, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
            QCoreApplication::postEvent(pMenu, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
            return;
        }
    // A missing entry is a non-fatal failure. The menu is closed too, as nobody else would dismiss
    // it and the test could stay stuck in the popup.
    ADD_FAILURE() << "no entry " << text;
    pMenu->close();
}

/// Clicks the dialog's button of that control id once the current event is handled.
void GridMenusClick(QWidget* pWindow, int nId) {
    // A button matches by its puxControlId property or by its object name, so for nId 7 the name
    // would be "button7". A missing property reads as 0, therefore nId must not be 0 or a button
    // without the property would match.
    for (QAbstractButton* p : pWindow->findChildren<QAbstractButton*>())
        if (p->property("puxControlId").toInt() == nId || p->objectName() == QStringLiteral("button%1").arg(nId)) {
            // The zero-delay timer lets the caller's callback return before the click runs. A
            // click that opens another dialog thus does not nest inside that callback, which must
            // fire again to serve the new dialog. With p as the context object, the click is
            // dropped if the button is destroyed first.
            QTimer::singleShot(0, p, [p] { p->click(); });
            return;
        }
    ADD_FAILURE() << "no button " << nId;
}

/// Right-clicks the widget at a point; the menu user (a timer) acts on the popup meanwhile.
void GridMenusRightClick(QWidget* pWidget, const QPointF& at) {
    // sendEvent delivers at once and does not take ownership, so the events can live on the stack.
    // The caller's timer must already be running, because the popup may come up during these
    // calls. The press reports the right button as held and the release reports none, as a real
    // mouse does.
    QMouseEvent press(QEvent::MouseButtonPress, at, pWidget->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(pWidget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, pWidget->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(pWidget, &release);
    QCoreApplication::processEvents();
}

/// A user at the open popups: opens the submenu of the first text, then chooses the entry
/// that the picker names among the submenu's texts (the menus saved as PNGs).
class GridMenusSubmenuUser {
public:
    // The timer starts in the constructor, so an instance is created just before the click that
    // opens the menu and must stay alive during it. The callback holds this, and the timer is a
    // member, so the polling ends when the object goes out of scope.
    GridMenusSubmenuUser(QString submenu, std::function<bool(const QString&)> picker, std::filesystem::path png)
        : m_submenu(std::move(submenu)), m_picker(std::move(picker)), m_png(std::move(png)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
        m_timer.start(20);
    }
    // Stays empty until the second step picks an entry, then holds its text. A non-empty value
    // also tells Tick that the work is done, and an empty one after the click means that the
    // submenu or the entry was not reached.
    QString m_chosen;

private:
    void Tick() {
        auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // After the first step the parent menu can still be the active popup while its key is on
        // the way. Skipping m_pLast keeps the picker from matching an entry of the parent before
        // the submenu is open.
        if (!pMenu || pMenu == m_pLast || !m_chosen.isEmpty()) return;
        for (QAction* pAction : pMenu->actions()) {
            // Step 0 accepts only an action that has a submenu and the wanted text; step 1 accepts
            // only a plain entry that the picker approves. If nothing matches, the tick changes
            // nothing and the next one looks again.
            const bool bSubmenu = m_nStep == 0 && pAction->menu() && pAction->text() == m_submenu;
            const bool bEntry = m_nStep == 1 && !pAction->menu() && m_picker(pAction->text());
            if (!bSubmenu && !bEntry) continue;
            // The two pictures get different names from one path: card_find.png is written for the
            // first menu and card_find_sub.png for its submenu.
            pMenu->grab().save(QString::fromStdString(
                (m_png.parent_path() / (m_png.stem().string() + (m_nStep == 0 ? "" : "_sub") + ".png")).string()));
            m_pLast = pMenu;
            pMenu->setActiveAction(pAction);
            if (bEntry) m_chosen = pAction->text();
            ++m_nStep;
            // Right opens the submenu of the active action, while Return triggers a plain entry.
            const int nKey = bSubmenu ? Qt::Key_Right : Qt::Key_Return;
            QCoreApplication::postEvent(pMenu, new QKeyEvent(QEvent::KeyPress, nKey, Qt::NoModifier));
            QCoreApplication::postEvent(pMenu, new QKeyEvent(QEvent::KeyRelease, nKey, Qt::NoModifier));
            return;
        }
    }
    QString m_submenu;
    std::function<bool(const QString&)> m_picker;
    std::filesystem::path m_png;
    QTimer m_timer;
    int m_nStep = 0;
    // Used only for comparison and never dereferenced, so it does no harm if the menu is destroyed
    // meanwhile.
    QMenu* m_pLast = nullptr;
};

}  // namespace

// Runs the day lock and its undo first, then the dialogs, then the two remaining popup menus. A
// timer plays the user in each part and must be started before the click or command, since the
// popup or dialog is handled while that call is still running.
TEST_F(GridMenusWindowTest, ADayIsLockedFromItsHeaderAndUndoUnlocksIt) {
    const std::filesystem::path school = m_root / "school.pux";
    // The test works on a copy, so the demo itself is not altered. The folder string is joined
    // without a separator and must therefore end with one. copy_file throws if the target exists,
    // so m_root must not hold a school.pux yet.
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", school);
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    QMainWindow* pWindow = GridMenusMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->resize(1024, 768);
    CPuxDoc* pDoc = app.OpenDocumentFile(school.string());
    ASSERT_NE(pDoc, nullptr);
    // Lets pending show and layout events run before the grid is looked up and measured.
    QCoreApplication::processEvents();
    auto [pGrid, pWidget] = GridMenusGrid();
    ASSERT_NE(pGrid, nullptr);
    const std::filesystem::path out = GridMenusArtifacts();

    // The cards of the second day in the grid's rows, every card unlocked first.
    const int nDay = 1;
    // Locks already present in the demo would let the check after the menu pass without the menu
    // having done anything, so all of them are cleared first.
    for (CHodina* pHodina : pDoc->m_pRok->m_lstHodiny)
        for (CObject* p : pHodina->m_lstKarty) static_cast<CKarta*>(p)->m_nLocked = 0;
    // Records the unlocked state, which is the one the undo further down has to bring back.
    pDoc->SaveUndoAndSetModified();
    CFastObList cards;
    // Rows whose object is not a CRokObject give null and are skipped. The arguments run term,
    // week, day, period, as in the later calls, and only the day gets a real index here.
    for (CObject* p : pGrid->m_rows)
        if (const auto* pRecord = DynamicDowncast<CRokObject>(static_cast<CVRiadok*>(p)->GetObject()))
            pRecord->CollectKartaAtSlot(cards, -1, -1, nDay, -1, 0);
    std::vector<CKarta*> dayCards;
    for (CObject* p : cards)
        if (static_cast<CKarta*>(p)->IsPlaced()) dayCards.push_back(static_cast<CKarta*>(p));
    ASSERT_FALSE(dayCards.empty());
    CVPolicko* pCell = nullptr;
    // Stops at the first column of the day; any column of that day would do for the day's menu.
    for (int i = 0; i < pGrid->m_design.GetCount() && !pCell; ++i)
        if (pGrid->m_design.GetCell(i)->m_nDay == nDay) pCell = pGrid->m_design.GetCell(i);
    ASSERT_NE(pCell, nullptr);
    int x0 = 0;
    int x1 = 0;
    pGrid->GetCellSpan(pCell, x0, x1);

    bool bMenuSeen = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&]() {
        // The timer keeps firing while the menu closes. The flag is set before the choice is made,
        // so the keys are posted only once.
        if (auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            if (bMenuSeen) return;
            bMenuSeen = true;
            GridMenusChoose(pMenu, TranslateText("#1618"), out / "day_menu.png");
        }
    });
    user.start(30);
    // The x is the middle of the column and the y lies 4 pixels above the header's lower edge.
    // With x0 = 100, x1 = 131 and a header 40 high, the click goes to (115, 36), the integer
    // division dropping the half.
    const QPointF at((x0 + x1) / 2, pGrid->GetHeaderHeight() - 4);
    QMouseEvent press(QEvent::MouseButtonPress, at, pWidget->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(pWidget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, pWidget->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(pWidget, &release);
    QCoreApplication::processEvents();
    // Stopped here so that this user does not act on popups opened later in the test.
    user.stop();
    EXPECT_TRUE(bMenuSeen);
    for (CKarta* p : dayCards) EXPECT_TRUE(p->IsLocked());
    EXPECT_TRUE(pDoc->IsModified());
    pWindow->grab().save(QString::fromStdString((out / "day_locked.png").string()));

    // Undo through the main window unlocks the day again.
    app.GetMainFrame()->OnCommand(57643);
    QCoreApplication::processEvents();
    // These are the same CKarta pointers that were gathered before the lock, so the check relies
    // on undo changing the cards in place and not replacing them.
    for (CKarta* p : dayCards) EXPECT_FALSE(p->IsLocked());

    // The ribbon's views command opens the views list; the user opens a new custom view,
    // looks at it, cancels it, and closes the list: no view was added.
    const int nViews = pDoc->m_pRok->m_lstPohlady.GetCount();
    // nStep tells the two visits to dialog153 apart: on 0 the list is new and its "new" button is
    // clicked, on 1 dialog152 is cancelled, on 2 the list is back on top and is confirmed.
    int nStep = 0;
    QTimer viewer;
    QObject::connect(&viewer, &QTimer::timeout, [&]() {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal) return;
        if (nStep == 0 && pModal->objectName() == QStringLiteral("dialog153")) {
            // The step advances before the click is queued, so a tick that comes before the second
            // dialog opens finds no matching state and does not click again.
            nStep = 1;
            pModal->grab().save(QString::fromStdString((out / "views_list.png").string()));
            GridMenusClick(pModal, IDC_POHLADY_NEW);
        } else if (nStep == 1 && pModal->objectName() == QStringLiteral("dialog152")) {
            nStep = 2;
            pModal->grab().save(QString::fromStdString((out / "custom_view.png").string()));
            GridMenusClick(pModal, IDCANCEL);
        } else if (nStep == 2 && pModal->objectName() == QStringLiteral("dialog153")) {
            nStep = 3;
            GridMenusClick(pModal, IDOK);
        }
    });
    viewer.start(30);
    // The command returns only when the list has been closed, with the timer working inside the
    // dialogs' event loops. That is why nStep can be checked right after it.
    app.GetMainFrame()->OnCommand(35782);
    viewer.stop();
    EXPECT_EQ(nStep, 3);
    EXPECT_EQ(pDoc->m_pRok->m_lstPohlady.GetCount(), nViews);

    // The current view's card texts and the look dialog, seen and closed.
    for (const auto& [nCommand, name] : {std::pair{35783, "card_texts.png"}, std::pair{45775, "look.png"}}) {
        bool bSeen = false;
        QTimer closer;
        // The path is built when the lambda is created, because C++17 does not let a lambda
        // capture the structured binding name itself.
        QObject::connect(&closer, &QTimer::timeout, [&, png = out / name]() {
            QWidget* pModal = QApplication::activeModalWidget();
            if (!pModal || bSeen) return;
            bSeen = true;
            pModal->grab().save(QString::fromStdString(png.string()));
            pModal->close();
        });
        closer.start(30);
        app.GetMainFrame()->OnCommand(nCommand);
        closer.stop();
        EXPECT_TRUE(bSeen) << nCommand;
    }

    // The row title's and a card's menus, seen and dismissed.
    const std::pair<QPointF, const char*> clicks[] = {
        {QPointF(pGrid->m_nTitleWidth / 2, pGrid->GetRowTop(0) + pGrid->m_nRowHeight / 2), "title_menu.png"},
        {QPointF((x0 + x1) / 2, pGrid->GetRowTop(0) + pGrid->m_nRowHeight / 2), "card_menu.png"}};
    // The first point is the middle of the title column, the second the middle of the day's
    // column, both at half height of the first row. With a title 120 wide, row top 60 and row
    // height 30, the title click goes to (60, 75). The column edges measured earlier still hold,
    // as the window has kept its size.
    for (const auto& [point, name] : clicks) {
        bool bSeen = false;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&, png = out / name]() {
            auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!pMenu || bSeen) return;
            bSeen = true;
            pMenu->grab().save(QString::fromStdString(png.string()));
            pMenu->close();
        });
        closer.start(30);
        QMouseEvent down(QEvent::MouseButtonPress, point, pWidget->mapToGlobal(point), Qt::RightButton, Qt::RightButton,
                         Qt::NoModifier);
        QApplication::sendEvent(pWidget, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, point, pWidget->mapToGlobal(point), Qt::RightButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(pWidget, &up);
        QCoreApplication::processEvents();
        closer.stop();
        EXPECT_TRUE(bSeen) << name;
    }
    // Clears the mark left by the test's changes, so the document has no unsaved change pending
    // when the app object is destroyed.
    pDoc->SetModifiedFlag(false);
}

TEST_F(GridMenusWindowTest, AnEmptyDutySlotTakesADutyAndTheHeaderRemovesItWithUndo) {
    const std::filesystem::path school = m_root / "school.pux";
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", school);
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    QMainWindow* pWindow = GridMenusMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->resize(1024, 768);
    CPuxDoc* pDoc = app.OpenDocumentFile(school.string());
    ASSERT_NE(pDoc, nullptr);
    QCoreApplication::processEvents();
    auto [pGrid, pWidget] = GridMenusGrid();
    ASSERT_NE(pGrid, nullptr);
    const std::filesystem::path out = GridMenusArtifacts();
    CRok& rok = *pDoc->m_pRok;

    // The first room needs supervision and has no duties; the supervision view shows it.
    CUcebna* pRoom = rok.m_lstUcebne.GetAt(0);
    pRoom->m_bNeedsSupervision = true;
    // Runs from the end because a deletion moves the later entries down. Going upwards, deleting
    // index 0 would bring the next duty to 0 while the loop went on to 1, and that duty would be
    // missed.
    for (int i = rok.m_lstDozory.GetCount() - 1; i >= 0; --i)
        if (rok.m_lstDozory.GetAt(i)->m_pUcebna == pRoom) rok.m_lstDozory.Delete(rok.m_lstDozory.GetAt(i));
    // This state without duties is the base of the undo check at the end. Adding gives 1 duty and
    // removing gives 0, so the first undo returns to 1 and the second to this recorded 0.
    pDoc->SaveUndoAndSetModified();
    pDoc->SetActivePohladByType(PohladSupervision);
    // The view switch has to be finished before the row and column are looked up, because both are
    // taken from the view on display.
    QCoreApplication::processEvents();
    ASSERT_NE(pGrid->GetPohlad(), nullptr);
    ASSERT_EQ(pGrid->GetPohlad()->m_nType, PohladSupervision);
    CVRiadok* pRow = pGrid->FindRowByObject(pRoom);
    ASSERT_NE(pRow, nullptr);
    int top = 0;
    int bottom = 0;
    ASSERT_TRUE(pGrid->GetRowSpan(pRow, top, bottom));

    // The second period of the first day: the middle of its cell is the period's slot.
    CVPolicko* pCell = nullptr;
    // Starts at 1 because it looks back one column. A column qualifies when it and its predecessor
    // belong to day 0, so with days 0, 0, 0, 1 the result is index 1.
    for (int i = 1; i < pGrid->m_design.GetCount() && !pCell; ++i)
        if (pGrid->m_design.GetCell(i)->m_nDay == 0 && pGrid->m_design.GetCell(i - 1)->m_nDay == 0)
            pCell = pGrid->m_design.GetCell(i);
    ASSERT_NE(pCell, nullptr);
    int x0 = 0;
    int x1 = 0;
    pGrid->GetCellSpan(pCell, x0, x1);
    // The two CDozor objects serve only to produce the names in the menu texts and are not added
    // to the timetable's duties by the test. They share the period's index and differ in m_bBreak,
    // which separates the break's entry from the period's.
    CDozor period(&rok);
    period.m_nIndex = pCell->m_nPeriod;
    period.m_bBreak = false;
    CDozor pause(&rok);
    pause.m_nIndex = pCell->m_nPeriod;
    pause.m_bBreak = true;
    const QString addPeriod = QString::fromStdString(TranslateText("#3122") + " (" + period.GetBreakName() + ")");
    const QString addBreak = QString::fromStdString(TranslateText("#3122") + " (" + pause.GetBreakName() + ")");
    const QString removePeriod = QString::fromStdString(TranslateText("#3123") + " (" + period.GetBreakName() + ")");
    // Collects afresh at each call, so the same lambda shows the effect of the menus and of both
    // undos. It reads the slot from pCell, which must therefore stay valid until the last check.
    const auto countDuties = [&] {
        CObList found;
        rok.CollectDozorFor(pRoom, pCell->m_nTerm, pCell->m_nWeek, pCell->m_nDay, pCell->m_nPeriod, 0, found);
        return found.GetCount();
    };

    // Over the empty slot the menu offers a duty in the break and in the period; the period's is chosen.
    QStringList offered;
    {
        bool bSeen = false;
        QTimer chooser;
        QObject::connect(&chooser, &QTimer::timeout, [&]() {
            auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!pMenu || bSeen) return;
            bSeen = true;
            // The texts are copied while the menu is open, since the choice on the next line leads
            // to its closing and the expectations run only afterwards.
            for (QAction* pAction : pMenu->actions()) offered << pAction->text();
            GridMenusChoose(pMenu, addPeriod.toStdString(), out / "duty_slot_menu.png");
        });
        chooser.start(20);
        GridMenusRightClick(pWidget, QPointF((x0 + x1) / 2, (top + bottom) / 2));
        EXPECT_TRUE(bSeen);
    }
    EXPECT_TRUE(offered.contains(addBreak)) << offered.join(" | ").toStdString();
    EXPECT_TRUE(offered.contains(addPeriod));
    EXPECT_EQ(countDuties(), 1);
    EXPECT_TRUE(pDoc->IsModified());
    pWindow->grab().save(QString::fromStdString((out / "duty_added.png").string()));

    // A left click on the duty opens its menu, once (the release opens no second one).
    {
        int nShown = 0;
        QStringList entries;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&]() {
            auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!pMenu) return;
            // There is deliberately no "seen" guard as in the other callbacks: the menu is closed
            // on each tick that finds one, so a second popup opened by the release would raise the
            // count to 2 and fail the test.
            ++nShown;
            for (QAction* pAction : pMenu->actions()) entries << pAction->text();
            pMenu->grab().save(QString::fromStdString((out / "duty_left_click_menu.png").string()));
            pMenu->close();
        });
        closer.start(20);
        const QPointF at((x0 + x1) / 2, (top + bottom) / 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, pWidget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(pWidget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, pWidget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(pWidget, &release);
        QCoreApplication::processEvents();
        EXPECT_EQ(nShown, 1);
        EXPECT_FALSE(entries.isEmpty());
        // Opening and closing the menu must leave the duty in place, which the removal below also
        // depends on.
        EXPECT_EQ(countDuties(), 1);
    }

    // The header band over the same column removes the period's duties of every row.
    {
        bool bSeen = false;
        QTimer chooser;
        QObject::connect(&chooser, &QTimer::timeout, [&]() {
            auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!pMenu || bSeen) return;
            bSeen = true;
            GridMenusChoose(pMenu, removePeriod.toStdString(), out / "duty_header_menu.png");
        });
        chooser.start(20);
        GridMenusRightClick(pWidget, QPointF((x0 + x1) / 2, pGrid->GetHeaderHeight() - 4));
        EXPECT_TRUE(bSeen);
    }
    EXPECT_EQ(countDuties(), 0);

    // Undo brings the duty back, a second undo takes it away again.
    app.GetMainFrame()->OnCommand(57643);
    QCoreApplication::processEvents();
    EXPECT_EQ(countDuties(), 1);
    app.GetMainFrame()->OnCommand(57643);
    QCoreApplication::processEvents();
    EXPECT_EQ(countDuties(), 0);
    pDoc->SetModifiedFlag(false);
}

TEST_F(GridMenusWindowTest, TheCardMenuOpensATeachersTimetableAndFindsTheTeacher) {
    const std::filesystem::path school = m_root / "school.pux";
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", school);
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    QMainWindow* pWindow = GridMenusMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->resize(1024, 768);
    CPuxDoc* pDoc = app.OpenDocumentFile(school.string());
    ASSERT_NE(pDoc, nullptr);
    QCoreApplication::processEvents();
    auto [pGrid, pWidget] = GridMenusGrid();
    ASSERT_NE(pGrid, nullptr);
    CPuxView* pPane = nullptr;
    // The document lists its views by interface, and the cast picks out the CPuxView, the object
    // that is asked for the floating window below.
    for (IPuxDocView* pView : pDoc->GetViews())
        if (auto* p = dynamic_cast<CPuxView*>(pView)) pPane = p;
    ASSERT_NE(pPane, nullptr);
    const std::filesystem::path out = GridMenusArtifacts();
    CRok& rok = *pDoc->m_pRok;
    // Maps a menu text back to its record by exact name. The first teacher wins if two share a
    // name, and an unknown text gives null.
    const auto teacherNamed = [&](const QString& text) -> CUcitel* {
        for (CUcitel* p : rok.m_lstUcitelia)
            if (QString::fromStdString(p->GetName()) == text) return p;
        return nullptr;
    };
    // Serves as the picker, so entries of the submenu that are not teachers' names are passed
    // over.
    const auto isTeacher = [&](const QString& text) { return teacherNamed(text) != nullptr; };

    // A placed card in the first row: the middle of its first period's cell.
    auto* pRow = static_cast<CVRiadok*>(pGrid->m_rows.GetAt(0));
    const auto* pRecord = DynamicDowncast<CRokObject>(pRow->GetObject());
    ASSERT_NE(pRecord, nullptr);
    CFastObList cards;
    pRecord->GetCards(cards, 0);
    CKarta* pKarta = nullptr;
    // Takes the first suitable card; !pKarta in the condition stands in for a break. The lesson
    // needs at least one teacher, or the submenus would have none to choose, and exactly one entry
    // in m_lstSkupiny.
    for (CObject* p : cards)
        if (!pKarta && static_cast<CKarta*>(p)->IsPlaced() && static_cast<CKarta*>(p)->m_pHodina &&
            static_cast<CKarta*>(p)->m_pHodina->m_lstUcitelia.GetCount() > 0 &&
            static_cast<CKarta*>(p)->m_pHodina->m_lstSkupiny.GetCount() == 1)
            pKarta = static_cast<CKarta*>(p);
    ASSERT_NE(pKarta, nullptr);
    CVPolicko* pCell = nullptr;
    // Day and period must both match. For a card on day index 2 and period 3, a column of day 2
    // with another period is passed over.
    for (int i = 0; i < pGrid->m_design.GetCount() && !pCell; ++i)
        if (pGrid->m_design.GetCell(i)->m_nDay == pKarta->GetDenIndex() &&
            pGrid->m_design.GetCell(i)->m_nPeriod == pKarta->m_nPeriod)
            pCell = pGrid->m_design.GetCell(i);
    ASSERT_NE(pCell, nullptr);
    int x0 = 0;
    int x1 = 0;
    pGrid->GetCellSpan(pCell, x0, x1);
    const QPointF card((x0 + x1) / 2, pGrid->GetRowTop(0) + pGrid->m_nRowHeight / 2);

    // "Timetable": a teacher of the card, in the floating window centred on the main window.
    {
        GridMenusSubmenuUser user(QString::fromStdString(TranslateText("#2757")), isTeacher,
                                  out / "card_timetables.png");
        // The user object already exists here and its timer is running. An empty m_chosen
        // afterwards stops the test before the name is looked up.
        GridMenusRightClick(pWidget, card);
        ASSERT_FALSE(user.m_chosen.isEmpty());
        CUcitel* pUcitel = teacherNamed(user.m_chosen);
        ASSERT_NE(pPane->GetFloating(), nullptr);
        EXPECT_EQ(pPane->GetFloating()->GetRecord(), pUcitel);
        EXPECT_TRUE(pDoc->m_bFloatingShown);
        // Looks for the window among the real Qt widgets and compares it with the pane's pointer.
        // This shows that the floating window has a widget on screen and does not merely exist as
        // an object.
        CPuxvrhWnd* pShown = nullptr;
        for (QWidget* p : QApplication::allWidgets())
            if (auto* pW = dynamic_cast<CQtViewWidget*>(p))
                if (auto* pF = dynamic_cast<CPuxvrhWnd*>(pW->GetWindow())) {
                    pShown = pF;
                    // Paints at once, so the picture taken next shows the current content.
                    pW->repaint();
                    pW->grab().save(QString::fromStdString((out / "card_timetable_window.png").string()));
                }
        EXPECT_EQ(pShown, pPane->GetFloating());
        // The floating window is closed and the events are processed before the next block
        // right-clicks the same point in the grid.
        pPane->CloseFloating(false);
        QCoreApplication::processEvents();
    }

    // "Find:": the teacher alone selected, in a view of teachers, with a row of its own.
    {
        GridMenusSubmenuUser user(QString::fromStdString(TranslateText("#3621")), isTeacher, out / "card_find.png");
        GridMenusRightClick(pWidget, card);
        ASSERT_FALSE(user.m_chosen.isEmpty());
        CUcitel* pUcitel = teacherNamed(user.m_chosen);
        EXPECT_EQ(pDoc->m_Selector.m_nMode, 2);
        EXPECT_TRUE(pDoc->m_Selector.Contains(pUcitel));
        // The search switches the view inside the same grid object, so pGrid stays in use and only
        // its GetPohlad and its rows are expected to differ.
        ASSERT_NE(pGrid->GetPohlad(), nullptr);
        EXPECT_EQ(pGrid->GetPohlad()->m_nType, PohladTeachers);
        EXPECT_NE(pGrid->FindRowByObject(pUcitel), nullptr);
    }
    QCoreApplication::processEvents();
    pWindow->grab().save(QString::fromStdString((out / "card_found_teacher.png").string()));
    pDoc->SetModifiedFlag(false);
}

TEST_F(GridMenusWindowTest, AStudentsSectionCardSetsATermSectionOverride) {
    const std::filesystem::path school = m_root / "school.pux";
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", school);
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    QMainWindow* pWindow = GridMenusMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->resize(1024, 768);
    CPuxDoc* pDoc = app.OpenDocumentFile(school.string());
    ASSERT_NE(pDoc, nullptr);
    QCoreApplication::processEvents();
    auto [pGrid, pWidget] = GridMenusGrid();
    ASSERT_NE(pGrid, nullptr);
    pDoc->SetActivePohladByType(PohladStudents);
    QCoreApplication::processEvents();
    const std::filesystem::path out = GridMenusArtifacts();

    // A point over a section card of a visible student's row, the student requesting its subject.
    QPointF at(-1, -1);
    CZiakPredmet* pRequest = nullptr;
    const int nBottom = pGrid->GetGridClientRect().Height();
    // Probes the grid in steps of 3 pixels down and 5 across, starting 2 pixels inside the header
    // and title edges. With a header 40 high the rows probed are y = 42, 45, 48 and so on. Both
    // loop conditions test pRequest, so the first hit ends the whole scan.
    for (int y = pGrid->GetHeaderHeight() + 2; y < nBottom && !pRequest; y += 3)
        for (int x = pGrid->m_nTitleWidth + 2; x < pGrid->GetGridClientRect().right && !pRequest; x += 5) {
            CVRiadok* pRow = nullptr;
            CVPolicko* pCell = nullptr;
            double dFraction = 0.0;
            // pRow is read only after a successful hit, thanks to the short-circuit. Rows without
            // a student are skipped.
            if (!pGrid->HitTest(x, y, pRow, pCell, &dFraction, true) || !pRow->m_pZiak) continue;
            bool bThin = false;
            // dFraction is the position that HitTest found inside the cell, and it decides which
            // card is meant when a cell shows several.
            CKarta* pKarta = pGrid->CardFromPoint(dFraction, pRow, pCell, bThin);
            if (!pKarta || !pKarta->m_pHodina || !pKarta->m_pHodina->IsSeminar()) continue;
            // The result may be null if the student has no request for the subject; the scan then
            // goes on. The point is overwritten with each candidate, so at the end it belongs to
            // the request that was found.
            pRequest = pRow->m_pZiak->GetZiakPredmet(pKarta->m_pHodina->m_pPredmet, false);
            at = QPointF(x, y);
        }
    ASSERT_NE(pRequest, nullptr) << "the demo's students request their sections' subjects";
    // Index 0 is the term that FindTermByIndex(0) returns below. It starts at -1, so a group
    // number found there afterwards must have come from the menu.
    pRequest->m_aTermSection[0] = -1;
    CFastDObList sections;
    pRequest->CollectGroupDescriptors(sections);
    ASSERT_FALSE(sections.IsEmpty());
    // The group number of the first section's first lesson is both the text to look for in the
    // last submenu and the value expected in the request. A group 2 is thus chosen by the entry
    // "2".
    const int nGroup =
        static_cast<CHodina*>(static_cast<CMHodina*>(sections.GetAt(0))->m_lstHodina.GetAt(0))->m_nSeminarGroup;
    const CTerm* pTerm = pDoc->m_pRok->FindTermByIndex(0);
    ASSERT_NE(pTerm, nullptr);

    // "Term section override", the first term, the first section's group.
    int nStep = 0;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&]() {
        auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!pMenu) return;
        const QString wanted[3] = {QStringLiteral("Term section override"), QString::fromStdString(pTerm->GetName()),
                                   QString::number(nGroup)};
        // Must come before wanted is indexed, as the array has just three texts and ticks can
        // still arrive after the last choice.
        if (nStep >= 3) return;
        for (QAction* pAction : pMenu->actions()) {
            // Until the submenu has opened, the active popup is still the previous menu, which
            // does not hold the next text, so the tick passes without effect. This needs the three
            // texts not to occur in one another's menus.
            if (pAction->text() != wanted[nStep]) continue;
            pMenu->grab().save(
                QString::fromStdString((out / ("term_section_" + std::to_string(nStep) + ".png")).string()));
            pMenu->setActiveAction(pAction);
            // The key follows from the action itself: Right for the two entries that lead to a
            // submenu, Return for the group number.
            const int nKey = pAction->menu() ? Qt::Key_Right : Qt::Key_Return;
            ++nStep;
            QCoreApplication::postEvent(pMenu, new QKeyEvent(QEvent::KeyPress, nKey, Qt::NoModifier));
            QCoreApplication::postEvent(pMenu, new QKeyEvent(QEvent::KeyRelease, nKey, Qt::NoModifier));
            return;
        }
    });
    user.start(20);
    GridMenusRightClick(pWidget, at);
    user.stop();
    EXPECT_EQ(nStep, 3);
    EXPECT_EQ(pRequest->m_aTermSection[0], nGroup);
    EXPECT_TRUE(pDoc->IsModified());
    pDoc->SetModifiedFlag(false);
}

TEST_F(GridMenusWindowTest, ALockedCardsMenuOffersNoTakeOffThatWouldDoNothing) {
    const std::filesystem::path school = m_root / "school.pux";
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", school);
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    QMainWindow* pWindow = GridMenusMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->resize(1024, 768);
    CPuxDoc* pDoc = app.OpenDocumentFile(school.string());
    ASSERT_NE(pDoc, nullptr);
    QCoreApplication::processEvents();
    auto [pGrid, pWidget] = GridMenusGrid();
    ASSERT_NE(pGrid, nullptr);
    const std::filesystem::path out = GridMenusArtifacts();

    // The first row's first cell that holds exactly one card.
    const auto* pRecord = DynamicDowncast<CRokObject>(static_cast<CVRiadok*>(pGrid->m_rows.GetAt(0))->GetObject());
    ASSERT_NE(pRecord, nullptr);
    CKarta* pKarta = nullptr;
    CVPolicko* pCell = nullptr;
    // Looks for a slot with a single card, so that a click in the middle of the cell cannot meet a
    // neighbour. The card and its column come from the same pass and belong together.
    for (int i = 0; i < pGrid->m_design.GetCount() && !pKarta; ++i) {
        CVPolicko* pAt = pGrid->m_design.GetCell(i);
        // Declared inside the loop, so the count concerns one slot only and does not add up over
        // the columns.
        CFastObList cards;
        pRecord->CollectKartaAtSlot(cards, pAt->m_nTerm, pAt->m_nWeek, pAt->m_nDay, pAt->m_nPeriod, 0);
        if (cards.GetCount() == 1 && static_cast<CKarta*>(cards.GetAt(0))->IsPlaced()) {
            pKarta = static_cast<CKarta*>(cards.GetAt(0));
            pCell = pAt;
        }
    }
    ASSERT_NE(pKarta, nullptr);
    int x0 = 0;
    int x1 = 0;
    pGrid->GetCellSpan(pCell, x0, x1);
    const QPointF at((x0 + x1) / 2, pGrid->GetRowTop(0) + pGrid->m_nRowHeight / 2);
    const QString takeOff = QString::fromStdString(TranslateText("#4473"));

    // Locked: the entry is there but disabled; unlocked: it takes the card off.
    for (const bool bLocked : {true, false}) {
        pKarta->m_nLocked = bLocked ? 1 : 0;
        int nFound = 0;
        bool bEnabled = false;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&]() {
            auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!pMenu || nFound > 0) return;
            for (QAction* pAction : pMenu->actions())
                if (pAction->text() == takeOff) {
                    ++nFound;
                    bEnabled = pAction->isEnabled();
                }
            if (nFound == 0) {
                ++nFound;
                pMenu->close();
            } else if (bLocked) {
                pMenu->grab().save(QString::fromStdString((out / "locked_card_menu.png").string()));
                pMenu->close();
            } else {
                GridMenusChoose(pMenu, takeOff.toStdString(), out / "card_menu.png");
            }
        });
        user.start(30);
        GridMenusRightClick(pWidget, at);
        user.stop();
        EXPECT_EQ(nFound, 1) << "the card menu lists the entry (locked " << bLocked << ")";
        EXPECT_EQ(bEnabled, !bLocked) << "locked " << bLocked;
        // The two expectations are opposites. Locked gives a disabled entry and a card still
        // placed; unlocked gives an enabled entry and a card no longer placed.
        EXPECT_EQ(pKarta->IsPlaced(), bLocked) << "locked " << bLocked;
    }
    pDoc->SetModifiedFlag(false);
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(GridMenusWindowTest, LockingADayWhoseCardsAreLockedLeavesTheTimetableUnchanged) {
    const std::filesystem::path school = m_root / "school.pux";
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", school);
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    QMainWindow* pWindow = GridMenusMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->resize(1024, 768);
    CPuxDoc* pDoc = app.OpenDocumentFile(school.string());
    ASSERT_NE(pDoc, nullptr);
    QCoreApplication::processEvents();
    auto [pGrid, pWidget] = GridMenusGrid();
    ASSERT_NE(pGrid, nullptr);
    const std::filesystem::path out = GridMenusArtifacts();

    // Every card locked and the timetable saved as it is: the day's lock has nothing to change.
    for (CHodina* pHodina : pDoc->m_pRok->m_lstHodiny)
        for (CObject* p : pHodina->m_lstKarty) static_cast<CKarta*>(p)->m_nLocked = 1;
    // The order matters: saving the undo state also marks the document modified, so the flag is
    // cleared after it. From here on, a set flag can only come from the menu command.
    pDoc->SaveUndoAndSetModified();
    pDoc->SetModifiedFlag(false);
    // Read after the save above, so it describes the state just before the menu opens and can be
    // compared with the state after it.
    const bool bCouldUndo = pDoc->OnUpdateEditUndo();
    CVPolicko* pCell = nullptr;
    for (int i = 0; i < pGrid->m_design.GetCount() && !pCell; ++i)
        if (pGrid->m_design.GetCell(i)->m_nDay == 1) pCell = pGrid->m_design.GetCell(i);
    ASSERT_NE(pCell, nullptr);
    int x0 = 0;
    int x1 = 0;
    pGrid->GetCellSpan(pCell, x0, x1);
    bool bMenuSeen = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&]() {
        if (auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget()); pMenu && !bMenuSeen) {
            bMenuSeen = true;
            // The entry is expected even though the day is already locked; GridMenusChoose reports
            // a failure if it is missing, so the command itself has to cope with having nothing to
            // do.
            GridMenusChoose(pMenu, TranslateText("#1618"), out / "day_menu_locked.png");
        }
    });
    user.start(30);
    GridMenusRightClick(pWidget, QPointF((x0 + x1) / 2, pGrid->GetHeaderHeight() - 4));
    user.stop();
    EXPECT_TRUE(bMenuSeen);
    EXPECT_FALSE(pDoc->IsModified()) << "nothing changed: the timetable is not marked modified";
    EXPECT_EQ(pDoc->OnUpdateEditUndo(), bCouldUndo);
    EXPECT_EQ(app.ExitInstance(), 0);
}
