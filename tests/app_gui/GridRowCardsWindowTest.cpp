// The cards a grid row shows, in the real window over the demo school: the view strip's tab
// chosen with a click, then each row's boxes as the grid lays them out for drawing and for the
// pointer. A room's row shows the cards placed in that room and no other; a student's row the
// cards of the student's own lessons (the sections it is in and its groups' lessons), not its
// class's whole timetable. Counted against the cards themselves, not the rows' own queries.
// The card pane under the grid draws its cards at the grid's cell size, also after a filter.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMouseEvent>

#include <set>
#include <string>
#include <vector>

#include "AppDemoGuiTest.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/qt/CQtViewWidget.h"
#include "printing/render/CTTRowRenderer.h"
#include "records/CPohlad.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "students/CZiak.h"
#include "views/CPohladSwitcherView.h"
#include "views/CPuxView.h"
#include "views/CTriedyView.h"
#include "views/CVPolicko.h"
#include "views/CVRiadok.h"

namespace {

class GridRowCardsWindowTest : public CAppDemoGuiTest {
protected:
    GridRowCardsWindowTest() : CAppDemoGuiTest("pux-grid-rows-gui-") {}
};

template <class T>
CQtViewWidget* GridRowsWidgetOf(T*& pWindow) {
    for (QWidget* p : QApplication::allWidgets())
        if (auto* pWidget = dynamic_cast<CQtViewWidget*>(p))
            if (auto* pFound = dynamic_cast<T*>(pWidget->GetWindow()); pFound && pWidget->isVisible()) {
                pWindow = pFound;
                return pWidget;
            }
    return nullptr;
}

/// Clicks the view strip's tab of the view kind; false when there is none.
bool GridRowsChooseView(int nType) {
    CPohladSwitcherView* pSwitcher = nullptr;
    CQtViewWidget* pStrip = GridRowsWidgetOf(pSwitcher);
    if (!pStrip) return false;
    for (int n = 0; n < 40; ++n) {
        for (const auto& tab : pSwitcher->GetTabs()) {
            if (tab.pPohlad->m_nType != nType || tab.nEnd + CPohladSwitcherView::kTailSpace > pSwitcher->GetTabsBottom())
                continue;
            const QPointF at(CPohladSwitcherView::kStripWidth / 2.0, (tab.nStart + tab.nEnd) / 2.0);
            QMouseEvent press(QEvent::MouseButtonPress, at, pStrip->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(pStrip, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, at, pStrip->mapToGlobal(at), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(pStrip, &release);
            QCoreApplication::processEvents();
            return true;
        }
        // The tab lies below the strip's end: the lower scroll button brings it up.
        const QPointF lower(CPohladSwitcherView::kStripWidth / 2.0,
                            pSwitcher->GetTabsBottom() + CPohladSwitcherView::kScrollButtonHeight * 3 / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, lower, pStrip->mapToGlobal(lower), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pStrip, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, lower, pStrip->mapToGlobal(lower), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(pStrip, &release);
        QCoreApplication::processEvents();
    }
    return false;
}

/// Every card the row lays out over the grid's days, as the drawing and the pointer see it.
std::set<const CKarta*> GridRowCards(CTriedyView& view, CVRiadok& row) {
    std::set<const CKarta*> cards;
    for (int i = 0; i < view.m_design.GetCount(); ++i) {
        CVPolicko* pCell = view.m_design.GetCell(i);
        if (i > 0 && view.m_design.GetCell(i - 1)->IsSameDay(*pCell)) continue;
        if (CTTRowRenderer* pRenderer = row.DrawCards(&view, nullptr, pCell, 0, 0, 0, 0))
            for (const CTTRowRenderer::Box& box : pRenderer->GetBoxes())
                for (CObject* p : box.m_cards) cards.insert(static_cast<const CKarta*>(p));
    }
    return cards;
}

bool GridRowsCardInRoom(const CKarta& karta, const CUcebna* pRoom) {
    for (int k = 0; k < CKarta::kSlotCount; ++k)
        if (karta.GetUcebnaInSlot(k) == pRoom) return true;
    return false;
}

std::string GridRowsSubject(const CKarta& karta) {
    return karta.m_pHodina && karta.m_pHodina->m_pPredmet ? karta.m_pHodina->m_pPredmet->GetName() : std::string();
}

/// The student's own lessons: its sections and the lessons of its groups.
bool GridRowsStudentInLesson(const CZiak& ziak, const CHodina* pHodina) {
    if (ziak.m_lstHodiny.Contains(pHodina)) return true;
    for (CObject* p : pHodina->m_lstSkupiny)
        if (ziak.m_lstSkupiny.Contains(p)) return true;
    return false;
}

TEST_F(GridRowCardsWindowTest, ARoomsRowShowsTheCardsPlacedInItAndAStudentsRowItsOwn) {
    QMainWindow* pMain = nullptr;
    for (QWidget* p : QApplication::topLevelWidgets())
        if (auto* pWindow = qobject_cast<QMainWindow*>(p)) pMain = pWindow;
    ASSERT_NE(pMain, nullptr);
    pMain->resize(1024, 768);
    QCoreApplication::processEvents();
    CRok& rok = *m_pDoc->m_pRok;

    ASSERT_TRUE(GridRowsChooseView(PohladRooms));
    ASSERT_EQ(rok.GetCurrentPohlad()->m_nType, PohladRooms);
    CTriedyView* pView = nullptr;
    ASSERT_NE(GridRowsWidgetOf(pView), nullptr);
    int nRoomRows = 0;
    for (CObject* p : pView->m_rows) {
        auto* pRow = static_cast<CVRiadok*>(p);
        const CUcebna* pRoom = pRow->m_pUcebna;
        if (!pRoom) continue;
        ++nRoomRows;
        SCOPED_TRACE(pRoom->GetName());
        const std::set<const CKarta*> shown = GridRowCards(*pView, *pRow);
        std::set<const CKarta*> placed;
        for (const CKarta* pKarta : rok.m_lstKarty)
            if (pKarta->IsPlaced() && GridRowsCardInRoom(*pKarta, pRoom)) placed.insert(pKarta);
        EXPECT_EQ(shown, placed) << shown.size() << " shown, " << placed.size() << " placed in the room";
    }
    EXPECT_GT(nRoomRows, 10);

    ASSERT_TRUE(GridRowsChooseView(PohladStudents));
    ASSERT_EQ(rok.GetCurrentPohlad()->m_nType, PohladStudents);
    ASSERT_NE(GridRowsWidgetOf(pView), nullptr);
    int nStudentRows = 0;
    int nSectionCards = 0;
    for (CObject* p : pView->m_rows) {
        auto* pRow = static_cast<CVRiadok*>(p);
        const CZiak* pZiak = pRow->m_pZiak;
        if (!pZiak || nStudentRows == 60) continue;
        ++nStudentRows;
        SCOPED_TRACE(pZiak->GetName());
        const std::set<const CKarta*> shown = GridRowCards(*pView, *pRow);
        for (const CKarta* pKarta : shown) {
            EXPECT_TRUE(GridRowsStudentInLesson(*pZiak, pKarta->m_pHodina))
                << "a card of " << GridRowsSubject(*pKarta) << " the student does not attend";
            if (pKarta->m_pHodina->m_nSeminarGroup >= 0) ++nSectionCards;
        }
        for (const CKarta* pKarta : rok.m_lstKarty)
            if (pKarta->IsPlaced() && pZiak->m_lstHodiny.Contains(pKarta->m_pHodina)) {
                EXPECT_TRUE(shown.count(pKarta)) << "its section of " << GridRowsSubject(*pKarta);
            }
    }
    EXPECT_EQ(nStudentRows, 60);
    EXPECT_GT(nSectionCards, 0) << "the students' sections are in view";
}

TEST_F(GridRowCardsWindowTest, AClassRowShowsTheSectionsOfItsStudentsAsTheSchoolOpens) {
    // The electives' sections are taught to several classes at once; a class's row shows the
    // sections its students are in from the start, before any student is edited.
    CRok& rok = *m_pDoc->m_pRok;
    ASSERT_TRUE(GridRowsChooseView(PohladClasses));
    ASSERT_EQ(rok.GetCurrentPohlad()->m_nType, PohladClasses);
    CTriedyView* pView = nullptr;
    ASSERT_NE(GridRowsWidgetOf(pView), nullptr);
    int nSectionCards = 0;
    for (CObject* p : pView->m_rows) {
        auto* pRow = static_cast<CVRiadok*>(p);
        const CTrieda* pTrieda = pRow->m_pTrieda;
        if (!pTrieda) continue;
        SCOPED_TRACE(pTrieda->GetName());
        const std::set<const CKarta*> shown = GridRowCards(*pView, *pRow);
        for (const CZiak* pZiak : rok.m_lstZiaci) {
            if (pZiak->m_pTrieda != pTrieda) continue;
            for (const CKarta* pKarta : rok.m_lstKarty)
                if (pKarta->IsPlaced() && pKarta->m_pHodina->IsSeminar() &&
                    pZiak->m_lstHodiny.Contains(pKarta->m_pHodina)) {
                    ++nSectionCards;
                    EXPECT_TRUE(shown.count(pKarta))
                        << pZiak->GetName() << "'s section of " << GridRowsSubject(*pKarta);
                }
        }
    }
    EXPECT_GT(nSectionCards, 0) << "the demo's students are in sections";
}

/// Notes the document's cell width each time the card pane is about to paint.
class GridRowsPanePaints : public QObject {
public:
    GridRowsPanePaints(const CPuxDoc& doc, QObject* pPane) : m_doc(doc) { pPane->installEventFilter(this); }
    std::vector<int> m_widths;

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::Paint) m_widths.push_back(m_doc.m_nCellWidth);
        return false;
    }

private:
    const CPuxDoc& m_doc;
};

TEST_F(GridRowCardsWindowTest, TheCardPaneTakesTheCellsNewSizeWhenOneDayIsShown) {
    QMainWindow* pMain = nullptr;
    for (QWidget* p : QApplication::topLevelWidgets())
        if (auto* pWindow = qobject_cast<QMainWindow*>(p)) pMain = pWindow;
    ASSERT_NE(pMain, nullptr);
    pMain->resize(1024, 768);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    CPuxView* pPane = nullptr;
    CQtViewWidget* pPaneWidget = GridRowsWidgetOf(pPane);
    ASSERT_NE(pPaneWidget, nullptr);
    const int nAllDays = m_pDoc->m_nCellWidth;
    GridRowsPanePaints paints(*m_pDoc, pPaneWidget);

    // The ribbon's days: Monday alone, five times wider cells.
    auto* pDays = pMain->findChild<QComboBox*>(QStringLiteral("cmd_42709"));
    ASSERT_NE(pDays, nullptr);
    CRok& rok = *m_pDoc->m_pRok;
    int nSingleDay = -1;
    for (int i = 0; i < rok.m_lstDni.GetCount() && nSingleDay < 0; ++i)
        if (rok.m_lstDni.GetAt(i)->m_nTyp == ObdobieSingle) nSingleDay = i;
    ASSERT_GE(nSingleDay, 0);
    emit pDays->activated(pDays->findData(40284 + nSingleDay));
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    ASSERT_GT(m_pDoc->m_nCellWidth, nAllDays);
    ASSERT_FALSE(paints.m_widths.empty()) << "the pane paints again after the filter";
    EXPECT_EQ(paints.m_widths.back(), m_pDoc->m_nCellWidth) << "the pane's last paint took the cells' width";
}

}  // namespace
