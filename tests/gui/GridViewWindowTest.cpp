// The timetable grid of the demo school on the Qt back-end: a picture of the class
// view, and a card moved by two mouse clicks, undone and redone.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "document/CPuxDoc.h"
#include "gui/GuiTestUtil.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/qt/QtApp.h"
#include "platform/qt/QtExport.h"
#include "platform/qt/CQtViewWidget.h"
#include "records/CPohlad.h"
#include "records/CTrieda.h"
#include "views/CChildFrame.h"
#include "views/CTriedyView.h"
#include "views/CVPolicko.h"
#include "views/CVRiadok.h"

namespace {

// PUX_DATA_DIR wins when set. Without it the path is relative, so the tests must run from a
// directory that holds data/demos/demo.pux.
std::filesystem::path GridDemoPath() {
    const char* pszData = std::getenv("PUX_DATA_DIR");
    return std::filesystem::path(pszData ? pszData : "data") / "demos" / "demo.pux";
}

// Searches the cells of the view's design for a day and period. A cell belongs to no particular
// row, so the row is given separately to GridDemoPoint. The result is null when nothing matches,
// and the tests pass it on unchecked: ask only for a slot the current design has.
CVPolicko* GridDemoCell(CTriedyView& view, int nDay, int nPeriod) {
    for (int i = 0; i < view.m_design.GetCount(); ++i) {
        CVPolicko* p = view.m_design.GetCell(i);
        if (p->m_nDay == nDay && p->m_nPeriod == nPeriod) return p;
    }
    return nullptr;
}

// The middle of a cell in the view's pixels: x comes from the cell's span, y from the row. A span
// of 100 to 140 gives x = 120; a row with top 60 and height 30 gives y = 75.
CPoint GridDemoPoint(CTriedyView& view, int nRow, const CVPolicko* pCell) {
    int x0 = 0;
    int x1 = 0;
    view.GetCellSpan(pCell, x0, x1);
    return CPoint((x0 + x1) / 2, view.GetRowTop(nRow) + view.m_nRowHeight / 2);
}

}  // namespace

TEST(GridViewWindow, PaintsTheDemoClassViewToPng) {
    ASSERT_TRUE(EnsureQtApplication());
    CPuxDoc doc;
    ASSERT_TRUE(doc.ReadDocumentFile(GridDemoPath().string())) << doc.GetLastError();
    CTriedyView view;
    view.Create(nullptr, CRect(0, 0, 1200, 740), 1000);
    view.OnInitialUpdate(&doc);
    ASSERT_EQ(view.m_rows.GetCount(), doc.m_pRok->m_lstTriedy.GetCount());
    const auto path = gui_test::ArtifactDir() / "grid_demo_classes.png";
    ASSERT_TRUE(RenderToPng(path.string(), CSize(1200, 740), [&](CDC& dc) { view.OnDraw(dc); }));
    QImage image(QString::fromStdString(path.string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 1200);
    // Cards are drawn: the image is not one colour over the rows area.
    const QRgb first = image.pixel(view.m_nTitleWidth + 5, 40);
    // Samples every 7th column and every 5th line, and both loops stop at the first pixel that
    // differs from the reference.
    bool bVaried = false;
    for (int x = view.m_nTitleWidth + 1; x < 1200 && !bVaried; x += 7)
        for (int y = 30; y < 700 && !bVaried; y += 5) bVaried = image.pixel(x, y) != first;
    EXPECT_TRUE(bVaried);

    // The lesson grid of the same school: subjects as columns.
    doc.SetActivePohladByType(5);
    // The test changes only the document, so this flag shows that the change has reached the view.
    EXPECT_TRUE(view.m_bSubjectColumns);
    const auto gridPath = gui_test::ArtifactDir() / "grid_demo_lessongrid.png";
    EXPECT_TRUE(RenderToPng(gridPath.string(), CSize(1200, 740), [&](CDC& dc) { view.OnDraw(dc); }));
    view.Detach();
}

TEST(GridViewWindow, ClicksMoveACardThenUndoAndRedo) {
    ASSERT_TRUE(EnsureQtApplication());
    CPuxDoc doc;
    ASSERT_TRUE(doc.ReadDocumentFile(GridDemoPath().string())) << doc.GetLastError();
    // Starts with an empty history, so that after the single undo below nothing older is left and
    // OnUpdateEditUndo must be false.
    doc.ResetUndo();
    CTriedyView view;
    view.Create(nullptr, CRect(0, 0, 1200, 740), 1000);
    view.OnInitialUpdate(&doc);
    std::unique_ptr<CQtViewWidget> pWidget(pux_qt::ShowViewWindowTree(view, nullptr));
    QApplication::processEvents();
    // sendEvent delivers at once, so the view has handled both events when this returns. The
    // release names the left button as its cause but NoButton as still held, as Qt reports a real
    // release.
    const auto click = [&](CPoint point) {
        const QPointF local(point.x, point.y);
        QMouseEvent press(QEvent::MouseButtonPress, local, pWidget->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(pWidget.get(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, pWidget->mapToGlobal(local), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(pWidget.get(), &release);
    };

    // A single-period card alone in its slot of the first class, and a free period that day.
    CTrieda* pTrieda = static_cast<CVRiadok*>(view.m_rows.GetAt(0))->m_pTrieda;
    ASSERT_NE(pTrieda, nullptr);
    CFastObList cards;
    pTrieda->GetCards(cards, 1);
    CKarta* pKarta = nullptr;
    int nTarget = -1;
    for (CObject* p : cards) {
        auto* pCandidate = static_cast<CKarta*>(p);
        // With a length of 1, one empty period is enough for the move; a longer card would need
        // its neighbours free too.
        if (!pCandidate->IsPlaced() || pCandidate->IsLocked() || pCandidate->GetLength() != 1) continue;
        CFastObList at;
        pTrieda->CollectKartaAtSlot(at, -1, -1, pCandidate->GetDenIndex(), pCandidate->m_nPeriod, 0);
        // Just one card in the slot means the candidate itself, so the click cannot pick up
        // another.
        if (at.GetCount() != 1) continue;
        // Takes the first empty period of the same day. The card's own period is never chosen, as
        // the card fills it. With cards in periods 1 and 2 and none in 3, the target is 3. On a
        // full day nTarget stays -1 and the next card is tried.
        for (int h = doc.m_pRok->GetFirstPeriod(); h < doc.m_pRok->GetPeriodCount() && nTarget < 0; ++h) {
            CFastObList there;
            pTrieda->CollectKartaAtSlot(there, -1, -1, pCandidate->GetDenIndex(), h, 0);
            if (there.IsEmpty()) nTarget = h;
        }
        if (nTarget >= 0) {
            pKarta = pCandidate;
            break;
        }
    }
    ASSERT_NE(pKarta, nullptr);
    // Kept before the clicks, which change the card's position; the undo is checked against this
    // period.
    const int nDay = pKarta->GetDenIndex();
    const int nPeriod = pKarta->m_nPeriod;

    // Row 0 is the row whose class gave the card. The first click lifts the card, leaving it
    // unplaced, and the second sets it down.
    click(GridDemoPoint(view, 0, GridDemoCell(view, nDay, nPeriod)));
    EXPECT_FALSE(pKarta->IsPlaced());
    click(GridDemoPoint(view, 0, GridDemoCell(view, nDay, nTarget)));
    QApplication::processEvents();
    EXPECT_TRUE(pKarta->IsPlaced());
    EXPECT_EQ(pKarta->m_nPeriod, nTarget);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(pWidget->grab().save(QString::fromStdString((gui_test::ArtifactDir() / "grid_demo_moved.png").string())));

    // The move is one step: one undo puts the card back where it stood, one redo moves it again.
    doc.OnEditUndo();
    EXPECT_TRUE(pKarta->IsPlaced());
    EXPECT_EQ(pKarta->m_nPeriod, nPeriod);
    EXPECT_FALSE(doc.OnUpdateEditUndo());
    doc.OnEditRedo();
    EXPECT_EQ(pKarta->m_nPeriod, nTarget);
    EXPECT_FALSE(doc.OnUpdateEditRedo());
    QApplication::processEvents();
    // The widget is destroyed while the view it shows still exists; the view then goes before the
    // document, in reverse order of declaration.
    view.Detach();
    pWidget.reset();
}

TEST(GridViewWindow, ScrollsInsideTheDocumentWindow) {
    ASSERT_TRUE(EnsureQtApplication());
    gui_test::LoadEnglishTexts();
    CPuxDoc doc;
    ASSERT_TRUE(doc.ReadDocumentFile(GridDemoPath().string())) << doc.GetLastError();
    SChildFrameViews views;
    // The frame calls this to get its grid, which is filled from the document before it is handed
    // over.
    views.makeGrid = [](CPuxDoc& d) -> std::unique_ptr<CViewWindow> {
        auto pGrid = std::make_unique<CTriedyView>();
        pGrid->OnInitialUpdate(&d);
        return pGrid;
    };
    CChildFrame frame(doc, 12, std::move(views));
    frame.CreateFrame(nullptr, CRect(0, 0, 1000, 560));
    std::unique_ptr<CQtViewWidget> pWidget(pux_qt::ShowViewWindowTree(frame, nullptr));
    QApplication::processEvents();
    // The grid, somewhere below the frame.
    std::function<CTriedyView*(CViewWindow&)> find = [&](CViewWindow& w) -> CTriedyView* {
        if (auto* p = dynamic_cast<CTriedyView*>(&w)) return p;
        // Depth first, with null for a branch without a grid. The lambda calls itself by name, so
        // it needs the declared std::function type; auto would not compile.
        for (CViewWindow* pChild : w.GetChildren())
            if (CTriedyView* p = find(*pChild)) return p;
        return nullptr;
    };
    CTriedyView* pGrid = find(frame);
    ASSERT_NE(pGrid, nullptr);
    EXPECT_EQ(pGrid->GetDlgCtrlID(), 1000);
    ASSERT_TRUE(pGrid->HasScrollBar()) << "25 classes do not fit above the card pane";
    pGrid->OnVScroll(SB_PAGEDOWN, 0);
    EXPECT_GT(pGrid->GetScrollPos(), 0);
    // The position counts pixels in whole rows: with a row height of 30, 60 passes and 75 fails.
    EXPECT_EQ(pGrid->GetScrollPos() % pGrid->m_nRowHeight, 0);
    QApplication::processEvents();
    EXPECT_TRUE(pWidget->grab().save(QString::fromStdString((gui_test::ArtifactDir() / "grid_in_frame.png").string())));

    // A click on the teachers' tab shows the teachers' rows; the position stays whole rows.
    CPohladSwitcherView* pSwitcher = frame.GetSwitcher();
    const auto& tabs = pSwitcher->GetTabs();
    // Found by type, so the order of the tabs does not matter.
    const auto it = std::find_if(tabs.begin(), tabs.end(), [](const auto& tab) { return tab.pPohlad->m_nType == PohladTeachers; });
    ASSERT_NE(it, tabs.end());
    // The tabs run downwards, so the middle of the tab's range is the y: 40 to 100 gives 70.
    pSwitcher->OnLButtonUp(0, CPoint(8, (it->nStart + it->nEnd) / 2));
    // The same grid object is still in use: changing the tab refills its rows, so pGrid stays
    // valid.
    ASSERT_EQ(pGrid->m_rows.GetCount(), doc.m_pRok->m_lstUcitelia.GetCount());
    EXPECT_NE(static_cast<CVRiadok*>(pGrid->m_rows.GetAt(0))->m_pUcitel, nullptr);
    EXPECT_EQ(pGrid->GetScrollPos() % pGrid->m_nRowHeight, 0);
    QApplication::processEvents();
    EXPECT_TRUE(pWidget->grab().save(QString::fromStdString((gui_test::ArtifactDir() / "grid_in_frame_teachers.png").string())));
    // The frame's window tree holds the grid and pGrid only points to it, so this must come while
    // the frame lives.
    pGrid->Detach();
    pWidget.reset();
}
