// The demo school's document window on the Qt back-end without a display: the view tabs
// painted in the strip, the card pane's row, a click on a tab through Qt's mouse events,
// and a picture of the window saved as PNG.

#include <gtest/gtest.h>

#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <filesystem>

#include "GuiTestUtil.h"
#include "document/CPuxDoc.h"
#include "model/CRok.h"
#include "platform/qt/CQtViewWidget.h"
#include "records/CPohlad.h"
#include "views/CChildFrame.h"

namespace {

COLORREF ChildFramePixel(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return RGB(static_cast<unsigned>(qRed(p)), static_cast<unsigned>(qGreen(p)), static_cast<unsigned>(qBlue(p)));
}

}  // namespace

TEST(ChildFrameWindow, DemoSchoolWithItsViewTabs) {
    ASSERT_TRUE(EnsureQtApplication()) << GetQtApplicationError();
    const char* pszData = std::getenv("PUX_DATA_DIR");
    ASSERT_NE(pszData, nullptr);
    gui_test::LoadEnglishTexts();
    CPuxDoc doc;
    ASSERT_TRUE(doc.ReadDocumentFile((std::filesystem::path(pszData) / "demos" / "demo.pux").string()));

    QWidget host;
    host.resize(1100, 700);
    CChildFrame frame(doc, 15);
    frame.CreateFrame(nullptr, CRect(0, 0, 1100, 700));
    CQtViewWidget* pWidget = pux_qt::ShowViewWindowTree(frame, &host);
    host.show();
    QCoreApplication::processEvents();

    CPohladSwitcherView* pSwitcher = frame.GetSwitcher();
    ASSERT_NE(pSwitcher, nullptr);
    const QImage shot = pWidget->grab().toImage();
    ASSERT_EQ(shot.width(), 1100);
    ASSERT_TRUE(shot.save(QString::fromStdString((gui_test::ArtifactDir() / "child_frame_demo.png").string())));

    // The demo school has rooms and students: their views have tabs, in the list's order.
    const auto& tabs = pSwitcher->GetTabs();
    ASSERT_GE(tabs.size(), 6u);
    EXPECT_EQ(tabs[0].pPohlad->m_nType, PohladClasses);
    EXPECT_EQ(tabs[2].pPohlad->m_nType, PohladRooms);
    for (const auto& tab : tabs) EXPECT_NE(tab.pPohlad->m_strName.rfind('#', 0), 0u) << tab.pPohlad->m_strName;

    // The current tab is white, the others take the tab colour, the gap the background; the
    // card pane's row is 150 px high at font size 15.
    const int nMid0 = (tabs[0].nStart + tabs[0].nEnd) / 2;
    const int nMid1 = (tabs[1].nStart + tabs[1].nEnd) / 2;
    EXPECT_EQ(ChildFramePixel(shot, 14, nMid0), RGB(255, 255, 255));
    EXPECT_EQ(ChildFramePixel(shot, 14, nMid1), CPohladSwitcherView::kTabColour);
    EXPECT_EQ(ChildFramePixel(shot, CPohladSwitcherView::kStripWidth, 300), RGB(0, 0, 0));
    EXPECT_EQ(frame.GetCardPane()->GetWindowRect(), CRect(0, 700 - 150, 1100, 700));

    // A click on the second tab, as the user makes it, switches the view.
    QWidget* pSwitcherWidget = pWidget->childAt(5, nMid1);
    ASSERT_NE(pSwitcherWidget, nullptr);
    const QPointF at = pSwitcherWidget->mapFrom(pWidget, QPointF(5, nMid1));
    QMouseEvent press(QEvent::MouseButtonPress, at, pSwitcherWidget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, pSwitcherWidget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(pSwitcherWidget, &press);
    QCoreApplication::sendEvent(pSwitcherWidget, &release);
    EXPECT_EQ(doc.GetPrintRok()->GetCurrentPohlad(), tabs[1].pPohlad);
    QCoreApplication::processEvents();
    const QImage after = pWidget->grab().toImage();
    EXPECT_EQ(ChildFramePixel(after, 14, nMid1), RGB(255, 255, 255));
    EXPECT_EQ(ChildFramePixel(after, 14, nMid0), CPohladSwitcherView::kTabColour);
    frame.AttachPeer(nullptr);
    ClearTranslations();
}
