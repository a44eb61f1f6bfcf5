// The main window without a timetable, as a user meets it at the start with no file and after
// File > Close: the commands that work on a timetable are grey in the ribbon, its menus and
// the quick-access bar (Save and its menu, the generation's test, Generate online, the
// analysis, the room assignment, e-mail, the zoom menu, the import and export menus), and they
// come back once a timetable is open. The window is saved as a PNG.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMainWindow>

#include <string>
#include <vector>

#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "app_gui/AppGuiTest.h"
#include "gui/GuiTestUtil.h"
#include "platform/MessageBox.h"
#include "ui/CMainFrame.h"

namespace {

class NoTimetableWindowTest : public CAppGuiTest {
protected:
    NoTimetableWindowTest() : CAppGuiTest("pux-no-timetable-") {}
};

QMainWindow* NoTimetableMainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("puxMainWindow")) return qobject_cast<QMainWindow*>(w);
    return nullptr;
}

void NoTimetableSettle() {
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

/// The commands of the window (buttons and menu entries) named after the id that a user can
/// click: enabled ones. Every id must have at least one entry in the window.
std::vector<std::string> NoTimetableEnabled(QMainWindow* pWindow, const std::vector<int>& ids) {
    std::vector<std::string> enabled;
    for (int nId : ids) {
        const QString name = QStringLiteral("cmd_%1").arg(nId);
        const QList<QAbstractButton*> buttons = pWindow->findChildren<QAbstractButton*>(name);
        const QList<QAction*> actions = pWindow->findChildren<QAction*>(name);
        if (buttons.isEmpty() && actions.isEmpty()) enabled.push_back(std::to_string(nId) + " is not in the window");
        bool bEnabled = false;
        for (QAbstractButton* p : buttons) bEnabled = bEnabled || p->isEnabled();
        for (QAction* p : actions) bEnabled = bEnabled || p->isEnabled();
        if (bEnabled) enabled.push_back(std::to_string(nId));
    }
    return enabled;
}

TEST_F(NoTimetableWindowTest, TimetableCommandsAreGreyAtTheStartAndAfterClose) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    QMainWindow* pWindow = NoTimetableMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->showNormal();
    pWindow->resize(1366, 768);
    NoTimetableSettle();
    // Save (quick access and file menu) and the Save menu of the ribbon, Generate online, the
    // test, the analysis menu and its entries, the room assignment, e-mail, the zoom menu, the
    // import and export menus.
    const std::vector<int> timetable{57603, 691,  5232, 32773, 37955, 40385, 40386, 40389, 37959,
                                     57612, 1965, 715,  1990,  38980, 41175, 688,   687};
    EXPECT_EQ(NoTimetableEnabled(pWindow, timetable), std::vector<std::string>{}) << "at the start";
    EXPECT_TRUE(pWindow->grab().save(QString::fromStdString((gui_test::ArtifactDir() / "no-timetable.png").string())));
    // What needs no timetable stays at hand.
    EXPECT_EQ(NoTimetableEnabled(pWindow, {57600, 57601, 41186}).size(), 3u);

    ASSERT_NE(app.OpenDocumentFile(GetProgramFolder() + "demos/demo.pux"), nullptr);
    NoTimetableSettle();
    EXPECT_EQ(NoTimetableEnabled(pWindow, timetable).size(), timetable.size()) << "with the demo open";

    // File > Close, from the file menu's entry.
    QAction* pClose = nullptr;
    for (QAction* p : pWindow->findChildren<QAction*>(QStringLiteral("cmd_57602")))
        if (p->isEnabled()) pClose = p;
    ASSERT_NE(pClose, nullptr);
    pClose->trigger();
    NoTimetableSettle();
    ASSERT_EQ(app.GetActiveFrameDocument(), nullptr);
    EXPECT_EQ(NoTimetableEnabled(pWindow, timetable), std::vector<std::string>{}) << "after File > Close";
    SetQuietMode(true);
    app.ExitInstance();
}

}  // namespace
