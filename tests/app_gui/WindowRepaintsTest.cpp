// What the main window paints again, and what it leaves: a dialog cancelled over the demo's
// timetable repaints none of the grid, neither as it opens nor as it closes, while a change
// of the timetable still repaints it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPaintEvent>
#include <QTimer>

#include <string>

#include "app_gui/AppDemoGuiTest.h"
#include "model/CRok.h"
#include "platform/qt/CQtViewWidget.h"
#include "ui/CMainFrame.h"
#include "views/CTriedyView.h"

namespace {

/// The events waiting, posted ones and the deletions the event loop would do, repaints included.
void RepaintsSettle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

QMainWindow* RepaintsMainWindow() {
    for (QWidget* p : QApplication::topLevelWidgets())
        if (p->objectName() == QStringLiteral("puxMainWindow")) return qobject_cast<QMainWindow*>(p);
    return nullptr;
}

CQtViewWidget* RepaintsGrid(QMainWindow& window) {
    // The view widget has no meta-object of its own: it is told apart by its C++ type.
    for (QWidget* p : window.findChildren<QWidget*>())
        if (auto* pView = dynamic_cast<CQtViewWidget*>(p); pView && pView->isVisible() && dynamic_cast<CTriedyView*>(pView->GetWindow()))
            return pView;
    return nullptr;
}

/// Counts the paints a widget gets.
class CPaintCounter final : public QObject {
public:
    int m_nPaints = 0;
    bool eventFilter(QObject*, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::Paint) ++m_nPaints;
        return false;
    }
};

/// Runs the command and answers the modal window it opens with Esc; true when one opened.
bool RepaintsCancelDialog(CMainFrame& frame, int nCommand) {
    bool bShown = false;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* p = QApplication::activeModalWidget();
        if (!p || !p->isVisible() || bShown) return;
        bShown = true;
        QCoreApplication::postEvent(p, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        QCoreApplication::postEvent(p, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
    });
    timer.start();
    frame.OnCommand(nCommand);
    timer.stop();
    RepaintsSettle();
    return bShown;
}

class WindowRepaintsTest : public CAppDemoGuiTest {
protected:
    WindowRepaintsTest() : CAppDemoGuiTest("pux-window-repaints-") {}
};

TEST_F(WindowRepaintsTest, ACancelledDialogLeavesTheGridUnpainted) {
    QMainWindow* pWindow = RepaintsMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->resize(1100, 760);
    pWindow->activateWindow();
    RepaintsSettle();
    CQtViewWidget* pGrid = RepaintsGrid(*pWindow);
    ASSERT_NE(pGrid, nullptr);
    pGrid->setFocus(Qt::OtherFocusReason);
    RepaintsSettle();
    ASSERT_TRUE(pGrid->hasFocus());
    CPaintCounter counter;
    pGrid->installEventFilter(&counter);

    // The records' lists: a user who looks and cancels has changed nothing on the grid.
    const struct {
        int nCommand;
        const char* pszList;
    } kLists[] = {{32774, "teachers"}, {32776, "classes"}, {32775, "subjects"}, {32777, "rooms"}, {45768, "lessons"}};
    for (const auto& list : kLists) {
        counter.m_nPaints = 0;
        EXPECT_TRUE(RepaintsCancelDialog(*m_pApp->GetMainFrame(), list.nCommand)) << list.pszList;
        EXPECT_EQ(counter.m_nPaints, 0) << "the " << list.pszList << "' list repainted the grid";
        // The grid has the keys again, as before the dialog.
        EXPECT_TRUE(pGrid->hasFocus()) << list.pszList;
    }

    // A change of the timetable still reaches the screen.
    counter.m_nPaints = 0;
    m_pDoc->UpdateAllViews(0, nullptr);
    RepaintsSettle();
    EXPECT_GE(counter.m_nPaints, 1);
    pGrid->removeEventFilter(&counter);
}

}  // namespace
