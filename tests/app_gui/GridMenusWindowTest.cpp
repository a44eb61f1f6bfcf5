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
#include <string>
#include <vector>

#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "app_gui/AppGuiTest.h"
#include "document/CPuxDoc.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "model/CRokObject.h"
#include "platform/Translate.h"
#include "platform/qt/CQtViewWidget.h"
#include "ui/CMainFrame.h"
#include "views/CTriedyView.h"
#include "views/CVPolicko.h"
#include "views/CVRiadok.h"
#include "views/dlg/CPohladyDefinujDlg.h"

namespace {

class GridMenusWindowTest : public CAppGuiTest {
protected:
    GridMenusWindowTest() : CAppGuiTest("pux-gridmenus-gui-") {}
};

std::filesystem::path GridMenusArtifacts() {
    const char* dir = std::getenv("PUX_ARTIFACT_DIR");
    std::filesystem::path path = dir && *dir ? dir : std::filesystem::temp_directory_path() / "pux-artifacts";
    path /= "gridmenus";
    std::filesystem::create_directories(path);
    return path;
}

QMainWindow* GridMenusMainWindow() {
    for (QWidget* p : QApplication::topLevelWidgets())
        if (auto* pWindow = qobject_cast<QMainWindow*>(p)) return pWindow;
    return nullptr;
}

std::pair<CTriedyView*, QWidget*> GridMenusGrid() {
    for (QWidget* p : QApplication::allWidgets())
        if (auto* pWidget = dynamic_cast<CQtViewWidget*>(p))
            if (auto* pGrid = dynamic_cast<CTriedyView*>(pWidget->GetWindow())) return {pGrid, pWidget};
    return {nullptr, nullptr};
}

/// Chooses the entry of that text in the open popup menu (saving the menu first).
void GridMenusChoose(QMenu* pMenu, const std::string& text, const std::filesystem::path& png) {
    pMenu->grab().save(QString::fromStdString(png.string()));
    for (QAction* pAction : pMenu->actions())
        if (pAction->text() == QString::fromStdString(text)) {
            pMenu->setActiveAction(pAction);
            QCoreApplication::postEvent(pMenu, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
            QCoreApplication::postEvent(pMenu, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
            return;
        }
    ADD_FAILURE() << "no entry " << text;
    pMenu->close();
}

/// Clicks the dialog's button of that control id once the current event is handled.
void GridMenusClick(QWidget* pWindow, int nId) {
    for (QAbstractButton* p : pWindow->findChildren<QAbstractButton*>())
        if (p->property("puxControlId").toInt() == nId || p->objectName() == QStringLiteral("button%1").arg(nId)) {
            QTimer::singleShot(0, p, [p] { p->click(); });
            return;
        }
    ADD_FAILURE() << "no button " << nId;
}

}  // namespace

TEST_F(GridMenusWindowTest, ADayIsLockedFromItsHeaderAndUndoUnlocksIt) {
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

    // The cards of the second day in the grid's rows, every card unlocked first.
    const int nDay = 1;
    for (CHodina* pHodina : pDoc->m_pRok->m_lstHodiny)
        for (CObject* p : pHodina->m_lstKarty) static_cast<CKarta*>(p)->m_nLocked = 0;
    pDoc->SaveUndoAndSetModified();
    CFastObList cards;
    for (CObject* p : pGrid->m_rows)
        if (const auto* pRecord = DynamicDowncast<CRokObject>(static_cast<CVRiadok*>(p)->GetObject()))
            pRecord->CollectKartaAtSlot(cards, -1, -1, nDay, -1, 0);
    std::vector<CKarta*> dayCards;
    for (CObject* p : cards)
        if (static_cast<CKarta*>(p)->IsPlaced()) dayCards.push_back(static_cast<CKarta*>(p));
    ASSERT_FALSE(dayCards.empty());
    CVPolicko* pCell = nullptr;
    for (int i = 0; i < pGrid->m_design.GetCount() && !pCell; ++i)
        if (pGrid->m_design.GetCell(i)->m_nDay == nDay) pCell = pGrid->m_design.GetCell(i);
    ASSERT_NE(pCell, nullptr);
    int x0 = 0;
    int x1 = 0;
    pGrid->GetCellSpan(pCell, x0, x1);

    bool bMenuSeen = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&]() {
        if (auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            if (bMenuSeen) return;
            bMenuSeen = true;
            GridMenusChoose(pMenu, TranslateText("#1618"), out / "day_menu.png");
        }
    });
    user.start(30);
    const QPointF at((x0 + x1) / 2, pGrid->GetHeaderHeight() - 4);
    QMouseEvent press(QEvent::MouseButtonPress, at, pWidget->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(pWidget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, pWidget->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(pWidget, &release);
    QCoreApplication::processEvents();
    user.stop();
    EXPECT_TRUE(bMenuSeen);
    for (CKarta* p : dayCards) EXPECT_TRUE(p->IsLocked());
    EXPECT_TRUE(pDoc->IsModified());
    pWindow->grab().save(QString::fromStdString((out / "day_locked.png").string()));

    // Undo through the main window unlocks the day again.
    app.GetMainFrame()->OnCommand(57643);
    QCoreApplication::processEvents();
    for (CKarta* p : dayCards) EXPECT_FALSE(p->IsLocked());

    // The ribbon's views command opens the views list; the user opens a new custom view,
    // looks at it, cancels it, and closes the list: no view was added.
    const int nViews = pDoc->m_pRok->m_lstPohlady.GetCount();
    int nStep = 0;
    QTimer viewer;
    QObject::connect(&viewer, &QTimer::timeout, [&]() {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal) return;
        if (nStep == 0 && pModal->objectName() == QStringLiteral("dialog153")) {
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
    app.GetMainFrame()->OnCommand(35782);
    viewer.stop();
    EXPECT_EQ(nStep, 3);
    EXPECT_EQ(pDoc->m_pRok->m_lstPohlady.GetCount(), nViews);

    // The current view's card texts and the look dialog, seen and closed.
    for (const auto& [nCommand, name] : {std::pair{35783, "card_texts.png"}, std::pair{45775, "look.png"}}) {
        bool bSeen = false;
        QTimer closer;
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
    pDoc->SetModifiedFlag(false);
}
