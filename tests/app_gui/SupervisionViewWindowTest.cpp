// The view switcher and the supervision duties view in the real window with the demo school:
// at the window sizes of small and larger screens every tab of the strip shows its whole name
// (the strip scrolls where it is too short for them all) and a click on a tab chooses its view; the supervision view's duty boxes name their teachers and say who, where
// and when on hover. The windows are saved as PNGs.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QMainWindow>
#include <QMouseEvent>
#include <QToolTip>

#include <filesystem>
#include <string>

#include "app/AppFolders.h"
#include "app_gui/AppDemoGuiTest.h"
#include "gui/GuiTestUtil.h"
#include "model/CRok.h"
#include "platform/CRecordingDC.h"
#include "platform/qt/CQtViewWidget.h"
#include "records/CDozor.h"
#include "records/CPohlad.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "views/CPohladSwitcherView.h"
#include "views/CTriedyView.h"
#include "views/CVRiadok.h"

namespace {

class SupervisionViewWindowTest : public CAppDemoGuiTest {
protected:
    SupervisionViewWindowTest() : CAppDemoGuiTest("pux-supervision-gui-") {}
};

std::filesystem::path SupervisionArtifacts() {
    std::filesystem::path path = gui_test::ArtifactDir() / "supervision";
    std::filesystem::create_directories(path);
    return path;
}

QMainWindow* SupervisionMainWindow() {
    for (QWidget* p : QApplication::topLevelWidgets())
        if (auto* pWindow = qobject_cast<QMainWindow*>(p)) return pWindow;
    return nullptr;
}

/// The Qt widget of the first shown window of the kind, and the window.
template <class T>
CQtViewWidget* SupervisionWidgetOf(T*& pWindow) {
    for (QWidget* p : QApplication::allWidgets())
        if (auto* pWidget = dynamic_cast<CQtViewWidget*>(p))
            if (auto* pFound = dynamic_cast<T*>(pWidget->GetWindow()); pFound && pWidget->isVisible()) {
                pWindow = pFound;
                return pWidget;
            }
    return nullptr;
}

void SupervisionClick(QWidget* pWidget, const QPoint& at) {
    const QPointF point(at);
    const QPointF global(pWidget->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, point, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &release);
    QCoreApplication::processEvents();
}

/// The tooltip the widget shows when the pointer rests at the point (one that has none leaves
/// the last one fading out: ask the window itself for those).
QString SupervisionToolTipAt(QWidget* pWidget, const QPoint& at) {
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, at, pWidget->mapToGlobal(at));
    QApplication::sendEvent(pWidget, &help);
    QCoreApplication::processEvents();
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

/// The year's view definitions that get a tab.
int SupervisionAvailableViews(const CRok& rok) {
    int n = 0;
    for (const CPohlad* p : rok.m_lstPohlady)
        if (p->IsAvailable()) ++n;
    return n;
}

}  // namespace

TEST_F(SupervisionViewWindowTest, EveryTabOfTheStripShowsItsWholeNameAtSmallScreenSizesAndChoosesItsView) {
    QMainWindow* pWindow = SupervisionMainWindow();
    ASSERT_NE(pWindow, nullptr);
    CRok& rok = *m_pDoc->m_pRok;
    const int nViews = SupervisionAvailableViews(rok);
    ASSERT_GE(nViews, 7) << "the demo offers its classes, teachers, rooms, subjects, students, requests and duties";
    struct Case {
        int cx;
        int cy;
        int nScrolls;  ///< 1: the strip too short for every name, 0: long enough, -1: as the font's widths have it
    };
    // 1280 x 1024 has room for every name; 1024 x 768 with the window filling the screen,
    // 1024 x 700 the window's own first size there and 1024 x 600 a small laptop's screen do
    // not with the usual interface font (the demo's eight names take some 640 px in DejaVu Sans,
    // the strip at 1024 x 768 466; a narrower font that the system puts in place of the names'
    // faces may fit them there): the strip scrolls where they do not fit, each name whole.
    for (const Case& c : {Case{1280, 1024, 0}, Case{1024, 768, -1}, Case{1024, 700, -1}, Case{1024, 600, 1}}) {
        SCOPED_TRACE(std::to_string(c.cx) + "x" + std::to_string(c.cy));
        pWindow->resize(c.cx, c.cy);
        QCoreApplication::processEvents();
        CPohladSwitcherView* pSwitcher = nullptr;
        CQtViewWidget* pStrip = SupervisionWidgetOf(pSwitcher);
        ASSERT_NE(pStrip, nullptr);
        pStrip->grab();  // paints: the tabs are laid out for this height
        // The first tab chosen: the strip scrolls back to show it.
        ASSERT_FALSE(pSwitcher->GetTabs().empty());
        m_pDoc->SetActivePohlad(pSwitcher->GetTabs().front().pPohlad);
        pStrip->grab();
        EXPECT_EQ(pSwitcher->GetScroll(), 0);
        pWindow->grab().save(QString::fromStdString(
            (SupervisionArtifacts() / ("strip_" + std::to_string(c.cx) + "x" + std::to_string(c.cy) + ".png")).string()));
        ASSERT_EQ(static_cast<int>(pSwitcher->GetTabs().size()), nViews);
        if (c.nScrolls >= 0) {
            EXPECT_EQ(pSwitcher->IsScrolling(), c.nScrolls == 1)
                << "the strip of " << pSwitcher->GetClientRect().Height() << " px";
        }
        const bool bScrolls = pSwitcher->IsScrolling();
        if (bScrolls) {
            EXPECT_GT(pSwitcher->GetMaxScroll(), 0) << "a scrolling strip has names past its end";
        }
        const int nBottom = pSwitcher->GetTabsBottom();
        if (!bScrolls) {
            EXPECT_LE(pSwitcher->GetTabs().back().nEnd, nBottom - CPohladSwitcherView::kTailSpace)
                << "the last tab, \"" << pSwitcher->GetTabs().back().strName << "\", ends inside the strip";
        }
        const QPoint lowerButton(CPohladSwitcherView::kStripWidth / 2,
                                 nBottom + CPohladSwitcherView::kScrollButtonHeight * 3 / 2);
        for (std::size_t i = 0; i < pSwitcher->GetTabs().size(); ++i) {
            // The lower scroll button clicked until the tab is whole in view.
            for (int n = 0; n < 40 && pSwitcher->GetTabs()[i].nEnd + CPohladSwitcherView::kTailSpace > nBottom; ++n)
                SupervisionClick(pStrip, lowerButton);
            const auto tab = pSwitcher->GetTabs()[i];
            SCOPED_TRACE(tab.strName);
            EXPECT_GE(tab.nStart, 0);
            ASSERT_LE(tab.nEnd + CPohladSwitcherView::kTailSpace, nBottom) << "scrolled into view";
            EXPECT_EQ(tab.strName, tab.pPohlad->m_strName);
            // The whole name is drawn: dark text pixels from the tab's start to near its end
            // (its first and last letters), on the light tab.
            const QImage image = pStrip->grab().toImage();
            const auto inkAt = [&](int y0, int y1) {
                for (int y = y0; y < y1; ++y)
                    for (int x = 2; x < CPohladSwitcherView::kStripWidth - 2; ++x)
                        if (qGray(image.pixel(x, y)) < 100) return true;
                return false;
            };
            EXPECT_TRUE(inkAt(tab.nStart, tab.nStart + 6)) << "the name's last letter";
            EXPECT_TRUE(inkAt(tab.nEnd - 6, tab.nEnd)) << "the name's first letter";
            const QPoint middle(CPohladSwitcherView::kStripWidth / 2, (tab.nStart + tab.nEnd) / 2);
            SupervisionClick(pStrip, middle);
            EXPECT_EQ(rok.GetCurrentPohlad(), tab.pPohlad);
        }
        if (bScrolls) {
            EXPECT_EQ(pSwitcher->GetScroll(), pSwitcher->GetMaxScroll()) << "scrolled to the last tab";
        }
    }
}

TEST_F(SupervisionViewWindowTest, TheDutyBoxesNameTheirTeachersAndTellWhoWhereAndWhenOnHover) {
    QMainWindow* pWindow = SupervisionMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->resize(1024, 768);
    QCoreApplication::processEvents();
    CRok& rok = *m_pDoc->m_pRok;
    ASSERT_GT(rok.m_lstDozory.GetCount(), 0);
    CPohladSwitcherView* pSwitcher = nullptr;
    CQtViewWidget* pStrip = SupervisionWidgetOf(pSwitcher);
    ASSERT_NE(pStrip, nullptr);
    pStrip->grab();
    const CPohladSwitcherView::STab* pDuties = nullptr;
    for (int n = 0; n < 20; ++n) {
        for (const auto& tab : pSwitcher->GetTabs())
            if (tab.pPohlad->m_nType == PohladSupervision) pDuties = &tab;
        ASSERT_NE(pDuties, nullptr);
        if (pSwitcher->IsTabShown(*pDuties)) break;
        // Under the strip's end at 1024 x 768: the lower scroll button brings it up.
        SupervisionClick(pStrip, QPoint(CPohladSwitcherView::kStripWidth / 2,
                                        pSwitcher->GetTabsBottom() + CPohladSwitcherView::kScrollButtonHeight * 3 / 2));
        pStrip->grab();
    }
    ASSERT_TRUE(pSwitcher->IsTabShown(*pDuties));
    SupervisionClick(pStrip, QPoint(CPohladSwitcherView::kStripWidth / 2, (pDuties->nStart + pDuties->nEnd) / 2));
    ASSERT_EQ(rok.GetCurrentPohlad()->m_nType, PohladSupervision);

    CTriedyView* pView = nullptr;
    CQtViewWidget* pGrid = SupervisionWidgetOf(pView);
    ASSERT_NE(pGrid, nullptr);
    const QImage image = pGrid->grab().toImage();
    pWindow->grab().save(QString::fromStdString((SupervisionArtifacts() / "duties_1024x768.png").string()));
    // What the grid draws, recorded: each duty box holds its teacher's short name.
    CRecordingDC dc(CSize(pGrid->width(), pGrid->height()));
    pView->OnPaint(dc);
    int nBoxes = 0;
    for (int r = 0; r < pView->m_rows.GetCount(); ++r) {
        const auto* pRow = static_cast<const CVRiadok*>(pView->m_rows.GetAt(r));
        ASSERT_NE(pRow->m_pUcebna, nullptr) << "the supervision view lists the places";
        pRow->ForEachDutyBox(*pView, [&](const CDozor& dozor, const CRect& box) {
            ++nBoxes;
            const std::string strWho = dozor.m_pUcitel ? dozor.m_pUcitel->GetShortName() : "?";
            SCOPED_TRACE(strWho + " in " + pRow->m_pUcebna->GetShortName());
            const DrawEntry* pText = nullptr;
            for (const DrawEntry* e : dc.GetEntries(DrawKind::DrawText))
                if (box.PtInRect(e->rect.CenterPoint())) pText = e;
            ASSERT_NE(pText, nullptr);
            // The whole name, or where the box is too narrow even for the smallest size, the
            // characters of its beginning that fit.
            ASSERT_FALSE(pText->text.empty());
            EXPECT_EQ(strWho.rfind(pText->text, 0), 0u) << pText->text;
            EXPECT_EQ(pText->clip, CRect(box.left + 1, box.top + 1, box.right - 1, box.bottom - 1))
                << "cut at the box's frame";
            // On the screen the box shows its name: pixels of the text's colour inside the frame.
            int nInk = 0;
            for (int y = box.top + 1; y < box.bottom - 1; ++y)
                for (int x = box.left + 1; x < box.right - 1; ++x)
                    if (std::abs(qGray(image.pixel(x, y)) - qGray(image.pixel(box.left + 1, box.top + 1))) > 60) ++nInk;
            EXPECT_GT(nInk, 3);
            // Resting the pointer on it tells who, where and when.
            const std::string strTip = SupervisionToolTipAt(pGrid, QPoint(box.CenterPoint().x, box.CenterPoint().y)).toStdString();
            if (dozor.m_pUcitel) {
                EXPECT_NE(strTip.find(dozor.m_pUcitel->GetName()), std::string::npos) << strTip;
            }
            EXPECT_NE(strTip.find(pRow->m_pUcebna->GetShortName()), std::string::npos) << strTip;
            EXPECT_NE(strTip.find(dozor.GetBreakName()), std::string::npos) << strTip;
        });
    }
    EXPECT_EQ(nBoxes, rok.m_lstDozory.GetCount()) << "every duty of the demo is in view";
    // The pointer moved onto a duty: it becomes the highlighted item the card pane describes.
    const CDozor* pHovered = nullptr;
    CRect hoveredBox;
    static_cast<const CVRiadok*>(pView->m_rows.GetAt(0))->ForEachDutyBox(*pView, [&](const CDozor& dozor, const CRect& box) {
        if (!pHovered) {
            pHovered = &dozor;
            hoveredBox = box;
        }
    });
    ASSERT_NE(pHovered, nullptr);
    const QPoint at(hoveredBox.CenterPoint().x, hoveredBox.CenterPoint().y);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(pGrid->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(pGrid, &move);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_pDoc->m_HighlightedHodina.m_lstDozor.Contains(pHovered));
    pWindow->grab().save(QString::fromStdString((SupervisionArtifacts() / "duty_hovered_1024x768.png").string()));
    // An empty stretch of a row stays plain: no text and no hover text over it.
    const auto* pFirst = static_cast<const CVRiadok*>(pView->m_rows.GetAt(0));
    const int y = pView->GetRowTop(0) + pView->m_nRowHeight / 2;
    const int x = pView->m_nTitleWidth + 2;
    EXPECT_EQ(pFirst->DozorAt(*pView, CPoint(x, y)), nullptr);
    EXPECT_EQ(pView->GetToolTipText(CPoint(x, y)), "");
}
