// A card moved by hand onto a period where its class has time off "no", in the real window
// over the demo school: while the card is held the period's header is not shown green (the
// card's own class decides it, not only its teachers), and the drop asks first: No leaves the
// card held and the timetable as it was, Yes puts it down.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTimer>

#include <filesystem>
#include <string>

#include "AppDemoGuiTest.h"
#include "core/CFastObList.h"
#include "gui/GuiTestUtil.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/qt/CQtViewWidget.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CVolno.h"
#include "views/CTriedyView.h"
#include "views/CVPolicko.h"
#include "views/CVRiadok.h"

namespace {

class GridTimeOffWindowTest : public CAppDemoGuiTest {
protected:
    GridTimeOffWindowTest() : CAppDemoGuiTest("pux-grid-timeoff-gui-") {}
};

CQtViewWidget* GridTimeOffWidget(CTriedyView*& pView) {
    for (QWidget* p : QApplication::allWidgets())
        if (auto* pWidget = dynamic_cast<CQtViewWidget*>(p))
            if (auto* pFound = dynamic_cast<CTriedyView*>(pWidget->GetWindow()); pFound && pWidget->isVisible()) {
                pView = pFound;
                return pWidget;
            }
    return nullptr;
}

/// A left click at the point; every message box it opens is answered with the button and
/// its text kept.
std::string GridTimeOffClick(QWidget* pWidget, const QPoint& at, int nAnswer) {
    std::string boxText;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        QWidget* pModal = QApplication::activeModalWidget();
        const auto* pLabel = pModal ? pModal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")) : nullptr;
        if (!pLabel) return;
        boxText = pLabel->text().toStdString();
        for (QAbstractButton* p : pModal->findChildren<QAbstractButton*>())
            if (p->objectName() == QStringLiteral("button%1").arg(nAnswer)) {
                QTimer::singleShot(0, p, [p] { p->click(); });
                return;
            }
        ADD_FAILURE() << "no button " << nAnswer << " in the box " << boxText;
        QTimer::singleShot(0, pModal, [pModal] { pModal->close(); });
    });
    driver.start(50);
    const QPointF point(at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, point, pWidget->mapToGlobal(point), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pWidget, &event);
    }
    QCoreApplication::processEvents();
    driver.stop();
    return boxText;
}

TEST_F(GridTimeOffWindowTest, ACardPutOnItsClasssTimeOffAsksFirstAndItsHeaderIsNotGreen) {
    QMainWindow* pMain = nullptr;
    for (QWidget* p : QApplication::topLevelWidgets())
        if (auto* pWindow = qobject_cast<QMainWindow*>(p)) pMain = pWindow;
    ASSERT_NE(pMain, nullptr);
    pMain->resize(1024, 768);
    QCoreApplication::processEvents();
    CTriedyView* pGrid = nullptr;
    CQtViewWidget* pWidget = GridTimeOffWidget(pGrid);
    ASSERT_NE(pWidget, nullptr);
    auto* pRow = static_cast<CVRiadok*>(pGrid->m_rows.GetAt(0));
    CTrieda* pTrieda = pRow->m_pTrieda;
    ASSERT_NE(pTrieda, nullptr);
    ASSERT_NE(pTrieda->m_pVolno, nullptr);

    // A one-period card of the first row's class that stands alone in its slot.
    CKarta* pKarta = nullptr;
    for (CHodina* p : m_pDoc->m_pRok->m_lstHodiny) {
        if (pKarta) break;
        if (p->m_nLength != 0 || p->m_lstSkupiny.GetCount() == 0 ||
            static_cast<CSkupina*>(p->m_lstSkupiny.GetAt(0))->m_pTrieda != pTrieda)
            continue;
        for (CObject* c : p->m_lstKarty) {
            auto* pCandidate = static_cast<CKarta*>(c);
            if (!pCandidate->IsPlaced() || pCandidate->IsLocked()) continue;
            CFastObList there;
            pTrieda->CollectKartaAtSlot(there, -1, -1, pCandidate->GetDenIndex(), pCandidate->m_nPeriod,
                                        pGrid->m_nLessonFlags);
            if (there.GetCount() == 1) {
                pKarta = pCandidate;
                break;
            }
        }
    }
    ASSERT_NE(pKarta, nullptr);
    const int nDay = pKarta->GetDenIndex();
    const int nPeriod = pKarta->m_nPeriod;
    CVPolicko* pCell = nullptr;
    for (int i = 0; i < pGrid->m_design.GetCount() && !pCell; ++i)
        if (pGrid->m_design.GetCell(i)->m_nDay == nDay && pGrid->m_design.GetCell(i)->m_nPeriod == nPeriod)
            pCell = pGrid->m_design.GetCell(i);
    ASSERT_NE(pCell, nullptr);
    int x0 = 0;
    int x1 = 0;
    pGrid->GetCellSpan(pCell, x0, x1);
    const QPoint inRow((x0 + x1) / 2, pGrid->GetRowTop(0) + pGrid->m_nRowHeight / 2);

    // The class gets time off "no" at the card's period; the card is picked up there.
    pTrieda->m_pVolno->AccessCells(-1, -1, 1 << nDay, nPeriod, nullptr, CVolno::OpSet(0));
    EXPECT_EQ(GridTimeOffClick(pWidget, inRow, IDNO), "");
    ASSERT_FALSE(pKarta->IsPlaced());
    ASSERT_TRUE(m_pDoc->m_PickedHodina.m_lstKarta.Contains(pKarta));

    // While it is held, its period's header is not green; the free period beside it is.
    const QImage shot = pWidget->grab().toImage();
    const std::filesystem::path out = gui_test::ArtifactDir() / "grid_timeoff";
    std::filesystem::create_directories(out);
    shot.save(QString::fromStdString((out / "held_over_time_off.png").string()));
    const int y = pGrid->GetHeaderHeight() - 3;
    EXPECT_NE(shot.pixelColor((x0 + x1) / 2, y), QColor(0, 255, 0)) << "a period of time off shown free";

    // No: the card stays held, nothing is put down.
    const std::string asked = GridTimeOffClick(pWidget, inRow, IDNO);
    EXPECT_NE(asked.find(pTrieda->GetName()), std::string::npos) << asked;
    EXPECT_FALSE(pKarta->IsPlaced());
    EXPECT_TRUE(m_pDoc->m_PickedHodina.m_lstKarta.Contains(pKarta));

    // Yes: it is put down there.
    EXPECT_NE(GridTimeOffClick(pWidget, inRow, IDYES), "");
    EXPECT_TRUE(pKarta->IsPlaced());
    EXPECT_EQ(pKarta->m_nPeriod, nPeriod);
    EXPECT_TRUE(m_pDoc->m_PickedHodina.IsEmpty());

    // Where the class is free, no question is asked.
    pTrieda->m_pVolno->AccessCells(-1, -1, 1 << nDay, nPeriod, nullptr, CVolno::OpSet(4));
    EXPECT_EQ(GridTimeOffClick(pWidget, inRow, IDNO), "");
    ASSERT_TRUE(m_pDoc->m_PickedHodina.m_lstKarta.Contains(pKarta));
    EXPECT_EQ(GridTimeOffClick(pWidget, inRow, IDNO), "");
    EXPECT_TRUE(pKarta->IsPlaced());
}

}  // namespace
