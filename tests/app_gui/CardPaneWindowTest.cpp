// The card pane in the real window: a card of the demo school waits to be placed; the user
// clicks it in the card panel under the grid, then clicks its class's row in the grid and
// finds it placed; undo takes it off again. On the way the preview rows show the held card's
// records above the grid's rows. The window is saved as PNGs.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMouseEvent>

#include <filesystem>
#include <string>

#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "app_gui/AppGuiTest.h"
#include "document/CPuxDoc.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/qt/CQtViewWidget.h"
#include "records/CSkupina.h"
#include "ui/CMainFrame.h"
#include "views/CPuxView.h"
#include "views/CTriedyView.h"
#include "views/CVPolicko.h"
#include "views/CVRiadok.h"

namespace {

class CardPaneWindowTest : public CAppGuiTest {
protected:
    CardPaneWindowTest() : CAppGuiTest("pux-cardpane-gui-") {}
};

std::filesystem::path CardPaneArtifacts() {
    const char* dir = std::getenv("PUX_ARTIFACT_DIR");
    std::filesystem::path path = dir && *dir ? dir : std::filesystem::temp_directory_path() / "pux-artifacts";
    path /= "cardpane";
    std::filesystem::create_directories(path);
    return path;
}

QMainWindow* CardPaneMainWindow() {
    for (QWidget* p : QApplication::topLevelWidgets())
        if (auto* pWindow = qobject_cast<QMainWindow*>(p)) return pWindow;
    return nullptr;
}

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

void CardPaneClick(QWidget* pWidget, const QPoint& at) {
    const QPointF point(at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, point, pWidget->mapToGlobal(point), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pWidget, &event);
    }
    QCoreApplication::processEvents();
}

}  // namespace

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
    EXPECT_GE(pPaneWidget->mapTo(pWindow, QPoint(0, 0)).y(), pGridWidget->mapTo(pWindow, QPoint(0, 0)).y() + 100)
        << "under the grid";

    // A placed card of the first row's class is taken off the timetable.
    auto* pRow = static_cast<CVRiadok*>(pGrid->m_rows.GetAt(0));
    ASSERT_NE(pRow->m_pTrieda, nullptr);
    CKarta* pKarta = nullptr;
    for (CHodina* p : pDoc->m_pRok->m_lstHodiny) {
        if (pKarta) break;
        if (p->m_nLength != 0 || p->m_lstSkupiny.GetCount() == 0 ||
            static_cast<CSkupina*>(p->m_lstSkupiny.GetAt(0))->m_pTrieda != pRow->m_pTrieda)
            continue;
        for (CObject* c : p->m_lstKarty)
            if (static_cast<CKarta*>(c)->IsPlaced() && !static_cast<CKarta*>(c)->IsLocked()) {
                pKarta = static_cast<CKarta*>(c);
                break;
            }
    }
    ASSERT_NE(pKarta, nullptr);
    const int nDay = pKarta->GetDenIndex();
    const int nPeriod = pKarta->m_nPeriod;
    UnplaceKarta(pKarta);
    pDoc->SaveUndoAndSetModified();
    pDoc->UpdateAllViews(0);
    QCoreApplication::processEvents();

    // The card waits in the panel; the user clicks it there.
    pPane->LayoutItems(nullptr, nullptr);
    CPuxViewMHodina* pEntry = nullptr;
    for (CObject* p : pPane->GetItems())
        if (static_cast<CPuxViewMHodina*>(p)->m_lstKarta.Contains(pKarta)) pEntry = static_cast<CPuxViewMHodina*>(p);
    ASSERT_NE(pEntry, nullptr);
    ASSERT_FALSE(pEntry->m_rect.IsRectEmpty()) << "shown without scrolling";
    const CRect entry = pEntry->m_rect;
    const std::filesystem::path out = CardPaneArtifacts();
    pWindow->grab().save(QString::fromStdString((out / "card_pane_waiting.png").string()));
    CardPaneClick(pPaneWidget, QPoint((entry.left + entry.right) / 2, (entry.top + entry.bottom) / 2));
    ASSERT_TRUE(pDoc->m_PickedHodina.m_lstKarta.Contains(pKarta));

    // The ribbon's preview rows show the held card's class and teacher above the rows.
    app.GetMainFrame()->OnCommand(41340);
    app.GetMainFrame()->OnCommand(41343);
    QCoreApplication::processEvents();
    EXPECT_EQ(pGrid->m_nCompanionHeight, 2 * 20 + 8);
    ASSERT_GE(pGrid->m_companionRows.GetCount(), 1);
    EXPECT_EQ(static_cast<CVRiadok*>(pGrid->m_companionRows.GetAt(0))->m_pTrieda, pRow->m_pTrieda);
    pWindow->grab().save(QString::fromStdString((out / "companion_rows.png").string()));

    // Then the cell of its old slot in its class's row.
    CVPolicko* pCell = nullptr;
    for (int i = 0; i < pGrid->m_design.GetCount() && !pCell; ++i)
        if (pGrid->m_design.GetCell(i)->m_nDay == nDay && pGrid->m_design.GetCell(i)->m_nPeriod == nPeriod)
            pCell = pGrid->m_design.GetCell(i);
    ASSERT_NE(pCell, nullptr);
    int x0 = 0;
    int x1 = 0;
    pGrid->GetCellSpan(pCell, x0, x1);
    CardPaneClick(pGridWidget, QPoint((x0 + x1) / 2, pGrid->GetRowTop(0) + pGrid->m_nRowHeight / 2));
    EXPECT_TRUE(pKarta->IsPlaced());
    EXPECT_EQ(pKarta->m_nPeriod, nPeriod);
    EXPECT_TRUE(pDoc->m_PickedHodina.IsEmpty());
    EXPECT_TRUE(pDoc->IsModified());
    pPane->LayoutItems(nullptr, nullptr);
    for (CObject* p : pPane->GetItems()) {
        const auto* pItem = static_cast<CPuxViewMHodina*>(p);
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
