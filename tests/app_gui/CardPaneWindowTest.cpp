// The card pane in the real window: a card of the demo school waits to be placed; the user
// clicks it in the card panel under the grid, then clicks its class's row in the grid and
// finds it placed; undo takes it off again. On the way the preview rows show the held card's
// records above the grid's rows. The window is saved as PNGs.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <string>

#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "app_gui/AppGuiTest.h"
#include "document/CPuxDoc.h"
#include "gui/GuiTestUtil.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "platform/qt/CQtViewWidget.h"
#include "records/CPohlad.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
#include "ui/CInputDlg.h"
#include "ui/CMainFrame.h"
#include "views/CPuxView.h"
#include "views/CPuxvrhWnd.h"
#include "views/CTriedyView.h"
#include "views/CVPolicko.h"
#include "views/CVRiadok.h"

namespace {

// Plays a user at the card panel and the grid of the real main window, with a copy of the demo
// school open. Each test takes cards off the timetable or adds course requests, finds the matching
// entry among the panel's items and clicks the middle of its rectangle. Mouse events go straight
// to the Qt widget that carries a view. A menu or dialog opened by a click blocks that click, so
// whoever answers it, a CardPaneMenuUser or a modal handler, has to be in place beforehand. The
// results are read from the document's records, its selector and its held lesson.
class CardPaneWindowTest : public CAppGuiTest {
protected:
    CardPaneWindowTest() : CAppGuiTest("pux-cardpane-gui-") {}
};

std::filesystem::path CardPaneArtifacts() {
    const char* dir = std::getenv("PUX_ARTIFACT_DIR");
    // An empty variable counts as unset, and the pictures then go to the temp folder.
    std::filesystem::path path = dir && *dir ? dir : std::filesystem::temp_directory_path() / "pux-artifacts";
    path /= "cardpane";
    std::filesystem::create_directories(path);
    return path;
}

QMainWindow* CardPaneMainWindow() {
    // Takes the first main window found, whatever its name.
    for (QWidget* p : QApplication::topLevelWidgets())
        if (auto* pWindow = qobject_cast<QMainWindow*>(p)) return pWindow;
    return nullptr;
}

// Finds the Qt widget that carries a view of type T. T is deduced from the pointer passed in,
// which receives the view while the widget is returned. When none is found the pointer is left as
// it was, so callers start it at null.
template <class T>
CQtViewWidget* CardPaneWidgetOf(T*& pWindow) {
    for (QWidget* p : QApplication::allWidgets())
        if (auto* pWidget = dynamic_cast<CQtViewWidget*>(p))
            if (auto* pFound = dynamic_cast<T*>(pWidget->GetWindow())) {
                pWindow = pFound;
                return pWidget;
            }
    return nullptr;
}

// A full left click, handled before the function returns. If it opens a menu, the call stays
// inside sendEvent until the menu has closed.
void CardPaneClick(QWidget* pWidget, const QPoint& at) {
    const QPointF point(at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // Qt's buttons argument gives the buttons still held after the event: the left one on
        // press, none on release.
        QMouseEvent event(type, point, pWidget->mapToGlobal(point), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pWidget, &event);
    }
    QCoreApplication::processEvents();
}

// Only the press is sent; the panel's menus in these tests open on it.
void CardPaneRightClick(QWidget* pWidget, const QPoint& at) {
    const QPointF point(at);
    QMouseEvent event(QEvent::MouseButtonPress, point, pWidget->mapToGlobal(point), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(pWidget, &event);
    QCoreApplication::processEvents();
}

// The keys are posted, not sent, so they are handled after the calling timer tick has returned.
// The event queue takes ownership of the posted events and deletes them.
void CardPanePostKey(QWidget* pWidget, int nKey) {
    QCoreApplication::postEvent(pWidget, new QKeyEvent(QEvent::KeyPress, nKey, Qt::NoModifier));
    QCoreApplication::postEvent(pWidget, new QKeyEvent(QEvent::KeyRelease, nKey, Qt::NoModifier));
}

/// A user at the open popup menus: walks into the submenus named in turn and chooses the last
/// name's entry; the menus are saved as PNGs on the way.
class CardPaneMenuUser {
public:
    // The timer starts at once, so the object is made just before the click that opens the menu
    // and must outlive that click. An empty picture path means no picture is saved.
    CardPaneMenuUser(std::vector<QString> path, std::filesystem::path picture)
        : m_path(std::move(path)), m_picture(std::move(picture)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
        m_timer.start(20);
    }
    // True once each name has been found and its entry chosen; it does not tell what the choice
    // led to.
    bool Done() const { return m_nStep >= static_cast<int>(m_path.size()); }

private:
    // Handles at most one menu level per tick. With the path "Other", "A": the first tick finds
    // "Other", raises the step to 1 and presses Right; when the submenu has become the active
    // popup, a later tick finds "A", raises the step to 2 and presses Return. The step then equals
    // the length of the path and Done is true.
    void Tick() {
        auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // The menu handled last may still be the active popup while its submenu is opening;
        // without this test the next name would be looked for in the wrong menu.
        if (!pMenu || Done() || pMenu == m_pLast) return;
        // A menu in columns shows its entries as buttons.
        for (QPushButton* pButton : pMenu->findChildren<QPushButton*>()) {
            // The text must match in full, so an entry whose text holds a shortcut mark or a tab
            // is not found by its bare name.
            if (pButton->text() != m_path[static_cast<std::size_t>(m_nStep)]) continue;
            // The picture is taken at the first name only, before the choice closes the menu.
            if (m_nStep == 0 && !m_picture.empty()) pMenu->grab().save(QString::fromStdString(m_picture.string()));
            m_pLast = pMenu;
            ++m_nStep;
            // The click comes after this tick has ended, so the menu does not close while the loop
            // still walks over its buttons.
            QTimer::singleShot(0, pButton, [pButton] { pButton->click(); });
            return;
        }
        for (QAction* pAction : pMenu->actions()) {
            if (pAction->text() != m_path[static_cast<std::size_t>(m_nStep)]) continue;
            if (m_nStep == 0 && !m_picture.empty()) pMenu->grab().save(QString::fromStdString(m_picture.string()));
            m_pLast = pMenu;
            ++m_nStep;
            // The key acts on the active entry, so the entry is made active first.
            pMenu->setActiveAction(pAction);
            // Right opens the submenu of an entry that has one; Return chooses a plain entry.
            CardPanePostKey(pMenu, pAction->menu() ? Qt::Key_Right : Qt::Key_Return);
            return;
        }
    }
    std::vector<QString> m_path;
    std::filesystem::path m_picture;
    QTimer m_timer;
    // The index of the next name to look for; it reaches the length of the path when all are done.
    int m_nStep = 0;
    // Only compared by address and never followed, so it does no harm if that menu has since been
    // deleted.
    QMenu* m_pLast = nullptr;
};

}  // namespace

TEST_F(CardPaneWindowTest, TabsChooseAClassAndAQuickPositionPlacesItsLesson) {
    // The menu entries are matched by their texts, so the language is fixed before the application
    // starts.
    gui_test::LoadEnglishTexts();
    const std::filesystem::path school = m_root / "school.pux";
    // The test works on a copy, so the shipped demo stays as it is.
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", school);
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    QMainWindow* pWindow = CardPaneMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->resize(1024, 768);
    CPuxDoc* pDoc = app.OpenDocumentFile(school.string());
    ASSERT_NE(pDoc, nullptr);
    QCoreApplication::processEvents();
    CTriedyView* pGrid = nullptr;
    ASSERT_NE(CardPaneWidgetOf(pGrid), nullptr);
    CPuxView* pPane = nullptr;
    CQtViewWidget* pPaneWidget = CardPaneWidgetOf(pPane);
    ASSERT_NE(pPaneWidget, nullptr);
    const std::filesystem::path out = CardPaneArtifacts();

    // A lesson of the first class with two cards waits: both are taken off the timetable.
    CTrieda* pTrieda = pDoc->m_pRok->m_lstTriedy.GetAt(0);
    CHodina* pLesson = nullptr;
    // The loop runs to the end of the list, but the test of pLesson keeps the first match.
    for (CHodina* p : pDoc->m_pRok->m_lstHodiny)
        if (!pLesson && p->m_nLength == 0 && p->m_lstKarty.GetCount() >= 2 && p->m_lstSkupiny.GetCount() > 0 &&
            static_cast<CSkupina*>(p->m_lstSkupiny.GetAt(0))->m_pTrieda == pTrieda)
            pLesson = p;
    ASSERT_NE(pLesson, nullptr);
    // Takes off each card of the lesson, so that the first two are free for the quick position.
    for (CObject* p : pLesson->m_lstKarty) UnplaceKarta(static_cast<CKarta*>(p));
    // Saved after the cards are taken off, so the undo later in this test comes back to this state
    // and not to the placed cards.
    pDoc->SaveUndoAndSetModified();
    pDoc->UpdateAllViews(0);
    pPaneWidget->repaint();
    QCoreApplication::processEvents();

    // The classes tab: its menu names the classes; the first one is chosen.
    const int nHeight = pPane->GetPanelRect().Height();
    // A negative x means that the tab has not been found.
    QPoint tab(-1, -1);
    for (int x = 0; x < 400 && tab.x() < 0; ++x)
        if (pPane->HitTestTab(x, nHeight - 4) == 1) tab = QPoint(pPane->GetPanelRect().left + x + 8, nHeight - 4);
    ASSERT_GE(tab.x(), 0);
    {
        // Made before the click, because the click returns only when the menu has closed.
        CardPaneMenuUser user({QString::fromStdString(pTrieda->GetName())}, out / "tab_classes_menu.png");
        CardPaneClick(pPaneWidget, tab);
        EXPECT_TRUE(user.Done());
    }
    // Mode 1 is the selector's mode for classes, and the chosen class must be its single record.
    EXPECT_EQ(pDoc->m_Selector.m_nMode, 1);
    ASSERT_EQ(pDoc->m_Selector.m_Lists[0].GetCount(), 1);
    EXPECT_EQ(pDoc->m_Selector.m_Lists[0].GetHead(), pTrieda);
    pPaneWidget->repaint();
    QCoreApplication::processEvents();
    EXPECT_FALSE(pPane->GetPreviewIconRect().IsRectEmpty()) << "the header names the class";
    pWindow->grab().save(QString::fromStdString((out / "card_pane_class_tab.png").string()));

    // The lesson's entry: its menu, "Other", "A"; the input gets "1121": days 1 and 2, period 1.
    pPane->LayoutItems(nullptr, nullptr);
    // The entry is found by the lesson it holds and not by its place, which depends on the other
    // waiting cards.
    CPuxViewMHodina* pEntry = nullptr;
    for (CObject* p : pPane->GetItems())
        if (static_cast<CPuxViewMHodina*>(p)->m_lstHodina.Contains(pLesson)) pEntry = static_cast<CPuxViewMHodina*>(p);
    ASSERT_NE(pEntry, nullptr);
    // An entry that is not on show has an empty rectangle, and a click in its middle would hit
    // something else.
    ASSERT_FALSE(pEntry->m_rect.IsRectEmpty());
    const CRect entry = pEntry->m_rect;
    bool bAsked = false;
    // Registered before the menu is used: the input dialog opens as a result of choosing "A",
    // while the right click below is still running.
    gui_test::WhenModalShown([&](QWidget* pModal) {
        bAsked = true;
        pModal->grab().save(QString::fromStdString((out / "quick_position_input.png").string()));
        auto* pEdit = gui_test::Ctl<QLineEdit>(pModal, IDC_INPUT_EDIT);
        ASSERT_NE(pEdit, nullptr);
        // The typed text then replaces whatever the box already holds.
        pEdit->selectAll();
        // Each character goes as a key press with no key code, only its text, which is what
        // QLineEdit inserts.
        for (const QChar c : QStringLiteral("1121")) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(pEdit, &press);
        }
        if (auto* pOk = gui_test::Ctl<QPushButton>(pModal, IDOK)) pOk->click();
    });
    {
        // Two names for two menu levels: the entry "Other" and the position "A" in its submenu.
        CardPaneMenuUser user({QString::fromStdString(TranslateText("#2708")), QStringLiteral("A")},
                              out / "card_pane_entry_menu.png");
        CardPaneRightClick(pPaneWidget, QPoint((entry.left + entry.right) / 2, (entry.top + entry.bottom) / 2));
        EXPECT_TRUE(user.Done());
    }
    EXPECT_TRUE(bAsked);
    // The typed position is kept in the document's custom fields under the name of the menu entry.
    EXPECT_EQ(pDoc->m_pRok->m_CustomFields.GetValue("Quick position A"), "1121");
    auto* pFirst = static_cast<CKarta*>(pLesson->m_lstKarty.GetAt(0));
    auto* pSecond = static_cast<CKarta*>(pLesson->m_lstKarty.GetAt(1));
    // The input is read in pairs of day and period, one pair a card: "11" puts the first card on
    // day 1, period 1, and "21" the second on day 2, period 1.
    EXPECT_TRUE(pFirst->IsPlaced());
    EXPECT_EQ(pFirst->m_nDays, 1);
    EXPECT_EQ(pFirst->m_nPeriod, 1);
    EXPECT_TRUE(pSecond->IsPlaced());
    EXPECT_EQ(pSecond->m_nDays, 2);
    QCoreApplication::processEvents();
    pWindow->grab().save(QString::fromStdString((out / "quick_position_placed.png").string()));

    // Undo from the main window takes the lesson off again.
    app.GetMainFrame()->OnCommand(57643);
    QCoreApplication::processEvents();
    // One undo takes both cards off, so the quick position counts as a single step.
    EXPECT_FALSE(pFirst->IsPlaced());
    EXPECT_FALSE(pSecond->IsPlaced());

    // The header's preview icon opens the class's timetable in the floating window.
    pPaneWidget->repaint();
    QCoreApplication::processEvents();
    // Asked for again after the repaint, since the panel has changed since the header was first
    // checked.
    const CRect icon = pPane->GetPreviewIconRect();
    ASSERT_FALSE(icon.IsRectEmpty());
    CardPaneClick(pPaneWidget, QPoint((icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2));
    CPuxvrhWnd* pFloating = pPane->GetFloating();
    ASSERT_NE(pFloating, nullptr);
    EXPECT_EQ(pFloating->GetRecord(), pTrieda);
    CPuxvrhWnd* pShown = nullptr;
    // The floating window is found by its type in the same way as the docked views.
    CQtViewWidget* pFloatingWidget = CardPaneWidgetOf(pShown);
    ASSERT_NE(pFloatingWidget, nullptr);
    // It must be a window of its own and not a child inside the main window.
    EXPECT_TRUE(pFloatingWidget->isWindow());
    pFloatingWidget->repaint();
    QCoreApplication::processEvents();
    pFloatingWidget->grab().save(QString::fromStdString((out / "floating_window.png").string()));
    CardPanePostKey(pFloatingWidget, Qt::Key_Escape);
    // The posted key and the closing need some rounds of the event loop. The limit of 20 lets the
    // test fail instead of waiting for ever.
    for (int i = 0; i < 20 && pPane->GetFloating(); ++i) QCoreApplication::processEvents();
    EXPECT_EQ(pPane->GetFloating(), nullptr);

    // The find box's first match becomes the panel's selection.
    CUcitel* pUcitel = pDoc->m_pRok->m_lstUcitelia.GetAt(0);
    app.GetMainFrame()->OnFindText(pUcitel->GetName());
    ASSERT_EQ(app.GetMainFrame()->GetFindSelection(), pUcitel);
    // Mode 2 is the selector's mode for teachers; it was 1 after the classes tab, so the find box
    // has switched it.
    EXPECT_EQ(pDoc->m_Selector.m_nMode, 2);
    EXPECT_TRUE(pDoc->m_Selector.Contains(pUcitel));
    // Clears the modified mark, so the document no longer counts as having changes to save.
    pDoc->SetModifiedFlag(false);
    ClearTranslations();
}

TEST_F(CardPaneWindowTest, ACardFromThePanelIsPlacedInTheGrid) {
    const std::filesystem::path school = m_root / "school.pux";
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", school);
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    QMainWindow* pWindow = CardPaneMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->resize(1024, 768);
    CPuxDoc* pDoc = app.OpenDocumentFile(school.string());
    ASSERT_NE(pDoc, nullptr);
    QCoreApplication::processEvents();

    CTriedyView* pGrid = nullptr;
    CQtViewWidget* pGridWidget = CardPaneWidgetOf(pGrid);
    ASSERT_NE(pGridWidget, nullptr);
    CPuxView* pPane = nullptr;
    CQtViewWidget* pPaneWidget = CardPaneWidgetOf(pPane);
    ASSERT_NE(pPaneWidget, nullptr) << "the card pane is the window's lower row";
    EXPECT_TRUE(pPaneWidget->isVisible());
    // Both positions are taken relative to the main window; the panel has to start at least 100
    // pixels below the top of the grid.
    EXPECT_GE(pPaneWidget->mapTo(pWindow, QPoint(0, 0)).y(), pGridWidget->mapTo(pWindow, QPoint(0, 0)).y() + 100)
        << "under the grid";

    // A placed card of the first row's class is taken off the timetable.
    auto* pRow = static_cast<CVRiadok*>(pGrid->m_rows.GetAt(0));
    // The class of this row decides which card is taken, so that its slot can later be clicked in
    // row 0.
    ASSERT_NE(pRow->m_pTrieda, nullptr);
    CKarta* pKarta = nullptr;
    for (CHodina* p : pDoc->m_pRok->m_lstHodiny) {
        // The inner break leaves only the loop over the cards; this one ends the search through
        // the lessons.
        if (pKarta) break;
        if (p->m_nLength != 0 || p->m_lstSkupiny.GetCount() == 0 ||
            static_cast<CSkupina*>(p->m_lstSkupiny.GetAt(0))->m_pTrieda != pRow->m_pTrieda)
            continue;
        // Locked cards are passed over, and the card must be placed, because its old slot is where
        // it goes back later.
        for (CObject* c : p->m_lstKarty)
            if (static_cast<CKarta*>(c)->IsPlaced() && !static_cast<CKarta*>(c)->IsLocked()) {
                pKarta = static_cast<CKarta*>(c);
                break;
            }
    }
    ASSERT_NE(pKarta, nullptr);
    // Day and period are noted while the card is still placed; the cell to click is looked up from
    // them further down.
    const int nDay = pKarta->GetDenIndex();
    const int nPeriod = pKarta->m_nPeriod;
    UnplaceKarta(pKarta);
    // Saved with the card already off, so the undo at the end returns to a waiting card.
    pDoc->SaveUndoAndSetModified();
    pDoc->UpdateAllViews(0);
    QCoreApplication::processEvents();

    // The card waits in the panel; the user clicks it there.
    pPane->LayoutItems(nullptr, nullptr);
    CPuxViewMHodina* pEntry = nullptr;
    // Looked up by card and not by lesson, since the click has to pick up this very card.
    for (CObject* p : pPane->GetItems())
        if (static_cast<CPuxViewMHodina*>(p)->m_lstKarta.Contains(pKarta)) pEntry = static_cast<CPuxViewMHodina*>(p);
    ASSERT_NE(pEntry, nullptr);
    ASSERT_FALSE(pEntry->m_rect.IsRectEmpty()) << "shown without scrolling";
    const CRect entry = pEntry->m_rect;
    const std::filesystem::path out = CardPaneArtifacts();
    pWindow->grab().save(QString::fromStdString((out / "card_pane_waiting.png").string()));
    CardPaneClick(pPaneWidget, QPoint((entry.left + entry.right) / 2, (entry.top + entry.bottom) / 2));
    // The click makes the document hold the card; the preview rows and the click in the grid both
    // depend on that.
    ASSERT_TRUE(pDoc->m_PickedHodina.m_lstKarta.Contains(pKarta));

    // The ribbon's preview rows show the held card's class and teacher above the rows.
    app.GetMainFrame()->OnCommand(41340);
    app.GetMainFrame()->OnCommand(41343);
    QCoreApplication::processEvents();
    // 48 in all: 20 for each of the two preview rows just switched on, and 8 more.
    EXPECT_EQ(pGrid->m_nCompanionHeight, 2 * 20 + 8);
    ASSERT_GE(pGrid->m_companionRows.GetCount(), 1);
    EXPECT_EQ(static_cast<CVRiadok*>(pGrid->m_companionRows.GetAt(0))->m_pTrieda, pRow->m_pTrieda);
    pWindow->grab().save(QString::fromStdString((out / "companion_rows.png").string()));

    // Then the cell of its old slot in its class's row.
    CVPolicko* pCell = nullptr;
    // Stops at the first cell with the noted day and period.
    for (int i = 0; i < pGrid->m_design.GetCount() && !pCell; ++i)
        if (pGrid->m_design.GetCell(i)->m_nDay == nDay && pGrid->m_design.GetCell(i)->m_nPeriod == nPeriod)
            pCell = pGrid->m_design.GetCell(i);
    ASSERT_NE(pCell, nullptr);
    int x0 = 0;
    int x1 = 0;
    // Gives the left and right ends of the cell in the grid; the click goes halfway between them.
    pGrid->GetCellSpan(pCell, x0, x1);
    // The top of row 0 is asked for now, with the preview rows already on show above it.
    CardPaneClick(pGridWidget, QPoint((x0 + x1) / 2, pGrid->GetRowTop(0) + pGrid->m_nRowHeight / 2));
    EXPECT_TRUE(pKarta->IsPlaced());
    EXPECT_EQ(pKarta->m_nPeriod, nPeriod);
    // Placing the card also empties the hand.
    EXPECT_TRUE(pDoc->m_PickedHodina.IsEmpty());
    EXPECT_TRUE(pDoc->IsModified());
    // The items are laid out anew before they are read, because the placed card has changed the
    // list.
    pPane->LayoutItems(nullptr, nullptr);
    for (CObject* p : pPane->GetItems()) {
        const auto* pItem = static_cast<CPuxViewMHodina*>(p);
        // An entry of kind 1 may still hold the placed card; no other entry may.
        EXPECT_TRUE(pItem->m_nKind == 1 || !pItem->m_lstKarta.Contains(pKarta)) << "no longer waits to be placed";
    }
    QCoreApplication::processEvents();
    pWindow->grab().save(QString::fromStdString((out / "card_pane_placed.png").string()));

    // Undo through the main window takes it off again.
    app.GetMainFrame()->OnCommand(57643);
    QCoreApplication::processEvents();
    EXPECT_FALSE(pKarta->IsPlaced());
    pDoc->SetModifiedFlag(false);
}

TEST_F(CardPaneWindowTest, OpenCourseRequestsWaitInThePanelAndShowTheirStudents) {
    gui_test::LoadEnglishTexts();
    const std::filesystem::path school = m_root / "school.pux";
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", school);
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    QMainWindow* pWindow = CardPaneMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->resize(1024, 768);
    CPuxDoc* pDoc = app.OpenDocumentFile(school.string());
    ASSERT_NE(pDoc, nullptr);
    QCoreApplication::processEvents();
    CTriedyView* pGrid = nullptr;
    ASSERT_NE(CardPaneWidgetOf(pGrid), nullptr);
    CPuxView* pPane = nullptr;
    CQtViewWidget* pPaneWidget = CardPaneWidgetOf(pPane);
    ASSERT_NE(pPaneWidget, nullptr);
    const std::filesystem::path out = CardPaneArtifacts();
    CRok& rok = *pDoc->m_pRok;

    // A placed lesson of the first class becomes the class's section of its subject; a
    // second subject has no section at all. Two students of the class request the first,
    // one of them the second too.
    CTrieda* pTrieda = rok.m_lstTriedy.GetAt(0);
    CHodina* pSection = nullptr;
    // The lesson needs a placed first card: that is why its request can be placed later on, while
    // the request without a section cannot.
    for (CHodina* p : rok.m_lstHodiny)
        if (!pSection && p->m_pPredmet && p->m_lstSkupiny.GetCount() > 0 &&
            static_cast<CSkupina*>(p->m_lstSkupiny.GetAt(0))->m_pTrieda == pTrieda &&
            static_cast<CKarta*>(p->m_lstKarty.GetAt(0))->IsPlaced())
            pSection = p;
    ASSERT_NE(pSection, nullptr);
    // These two fields make the ordinary lesson a section which the students of the class can be
    // put into.
    pSection->m_lstSeminarTriedy.AddUnique(pTrieda);
    pSection->m_nSeminarGroup = 1;
    CPredmet* pSubject = pSection->m_pPredmet;
    CPredmet* pNoSection = nullptr;
    for (CPredmet* p : rok.m_lstPredmety)
        if (!pNoSection && p != pSubject) pNoSection = p;
    ASSERT_NE(pNoSection, nullptr);
    std::vector<CZiak*> students;
    for (const char* name : {"Ada", "Bert"}) {
        auto* pZiak = new CZiak(&rok);
        pZiak->m_strFirstName = name;
        pZiak->m_strName = name;
        rok.AddZiak(pZiak);
        // The class is set before the requests are made; the panel shows them under this class.
        pZiak->SetTrieda(pTrieda);
        // Both students ask for this subject, so its entry must count 2.
        pZiak->GetZiakPredmet(pSubject, true);
        students.push_back(pZiak);
    }
    // Only Ada asks for the subject without a section, so that entry must count 1.
    students[0]->GetZiakPredmet(pNoSection, true);
    pDoc->UpdateAllViews(0);
    QCoreApplication::processEvents();

    // In the class view the requests wait, grey, one entry a subject, after the cards.
    const auto findEntry = [&](const CPredmet* pPredmet) -> CPuxViewMHodina* {
        // Each call lays the panel out again, so the entry returned carries the rectangle of the
        // current scroll position.
        pPane->LayoutItems(nullptr, nullptr);
        for (CObject* p : pPane->GetItems())
            if (auto* pItem = static_cast<CPuxViewMHodina*>(p);
                pItem->m_nKind == 2 && pItem->m_pRequestSubject == pPredmet)
                return pItem;
        return nullptr;
    };
    CPuxViewMHodina* pEntry = findEntry(pSubject);
    ASSERT_NE(pEntry, nullptr);
    // Two students but a single entry: requests for the same subject are gathered.
    EXPECT_EQ(pEntry->m_nCount, 2);
    // In the class view the request is shown as disabled, yet it can still be clicked, as the menu
    // below shows.
    EXPECT_TRUE(pEntry->m_bDisabled);
    EXPECT_TRUE(pEntry->m_lstZiak.Contains(students[1]));
    EXPECT_TRUE(pEntry->m_lstHodina.Contains(pSection));
    EXPECT_TRUE(pPane->CanPlaceItem(*pEntry, false)) << "its section has a placed card";
    CPuxViewMHodina* pLonely = findEntry(pNoSection);
    ASSERT_NE(pLonely, nullptr);
    EXPECT_EQ(pLonely->m_nCount, 1);
    EXPECT_FALSE(pPane->CanPlaceItem(*pLonely, false));
    // Scroll to the row of the entry when the cards fill the panel.
    for (int i = 0; i < 40 && pEntry->m_rect.IsRectEmpty(); ++i) {
        const int nNext = pPane->GetNeighbourRowStart(+1);
        if (nNext < 0) break;
        pPane->SetScrollIndex(nNext);
        pEntry = findEntry(pSubject);
    }
    ASSERT_FALSE(pEntry->m_rect.IsRectEmpty());
    pPaneWidget->repaint();
    QCoreApplication::processEvents();
    pWindow->grab().save(QString::fromStdString((out / "course_requests_waiting.png").string()));

    // A click on the grey entry opens its menu: "Show the students" puts them into the grid's
    // students view and holds the subject's section for them.
    const CRect entry = pEntry->m_rect;
    {
        // A single name, so the first menu that opens must already hold the entry.
        CardPaneMenuUser user({QString::fromStdString(TranslateText("#4052"))}, out / "course_request_menu.png");
        CardPaneClick(pPaneWidget, QPoint((entry.left + entry.right) / 2, (entry.top + entry.bottom) / 2));
        EXPECT_TRUE(user.Done());
    }
    // Mode 6 is the selector's mode for students, and both who asked for the subject must be in
    // it.
    EXPECT_EQ(pDoc->m_Selector.m_nMode, 6);
    EXPECT_TRUE(pDoc->m_Selector.Contains(students[0]));
    EXPECT_TRUE(pDoc->m_Selector.Contains(students[1]));
    ASSERT_NE(pGrid->GetPohlad(), nullptr);
    EXPECT_EQ(pGrid->GetPohlad()->m_nType, PohladStudents);
    // The held lesson is the section itself, ready to be placed for these students.
    EXPECT_TRUE(pDoc->m_PickedHodina.m_lstHodina.Contains(pSection));
    QCoreApplication::processEvents();
    EXPECT_NE(pGrid->FindRowByObject(students[0]), nullptr);
    pWindow->grab().save(QString::fromStdString((out / "course_request_students.png").string()));
    // Emptied here so that the check at the end shows that the second request picked up nothing,
    // not that something was left over.
    pDoc->ClearPickedLesson();

    // In the students view the requests come first and are active; the one without any
    // section tells why it cannot be placed and holds nothing.
    pLonely = findEntry(pNoSection);
    ASSERT_NE(pLonely, nullptr);
    // The same request was disabled in the class view; in the students view it is active.
    EXPECT_FALSE(pLonely->m_bDisabled);
    EXPECT_EQ(static_cast<CPuxViewMHodina*>(pPane->GetItems().GetAt(0))->m_nKind, 2);
    // The same search by rows as before, needed again because the order of the entries has changed
    // with the view.
    for (int i = 0; i < 40 && pLonely->m_rect.IsRectEmpty(); ++i) {
        const int nNext = pPane->GetNeighbourRowStart(+1);
        if (nNext < 0) break;
        pPane->SetScrollIndex(nNext);
        pLonely = findEntry(pNoSection);
    }
    ASSERT_FALSE(pLonely->m_rect.IsRectEmpty());
    const CRect lonely = pLonely->m_rect;
    std::string message;
    // Set before the right click, because the message box appears while that click is still
    // running. The texts of all labels are joined, so the check does not depend on which label
    // holds the message.
    gui_test::WhenModalShown([&](QWidget* pModal) {
        pModal->grab().save(QString::fromStdString((out / "course_request_not_placeable.png").string()));
        for (QLabel* pLabel : pModal->findChildren<QLabel*>()) message += pLabel->text().toStdString();
        pModal->close();
    });
    {
        // The empty path means that this menu is not saved as a picture.
        CardPaneMenuUser user({QString::fromStdString(TranslateText("#4052"))}, {});
        CardPaneRightClick(pPaneWidget, QPoint((lonely.left + lonely.right) / 2, (lonely.top + lonely.bottom) / 2));
        EXPECT_TRUE(user.Done());
    }
    EXPECT_NE(message.find("Sorry it is not possible to place this request."), std::string::npos) << message;
    EXPECT_TRUE(pDoc->m_PickedHodina.IsEmpty());
    // The refused request leaves the earlier choice of students in place.
    EXPECT_EQ(pDoc->m_Selector.m_nMode, 6);
    EXPECT_TRUE(pDoc->m_Selector.Contains(students[0]));
    pDoc->SetModifiedFlag(false);
    // The English texts loaded at the start are dropped, so that later tests do not inherit them.
    ClearTranslations();
}
