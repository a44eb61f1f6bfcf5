// The main window as a user drives it, many times in a row: start, File > Open with the
// real file dialog (the path typed and Enter pressed), every ribbon tab clicked, a
// generation started from the ribbon and stopped, the window closed and the program ended.
// A widget deleted twice, or a ribbon deleted under the command that runs from it, shows
// here as a crash (and under the sanitizers as a report).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <filesystem>

#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "app_gui/AppGuiTest.h"
#include "document/CPuxDoc.h"
#include "platform/CProfile.h"
#include "platform/MainWindowHost.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtApp.h"
#include "ui/CMainFrame.h"

namespace {

constexpr int kFileOpenCycles = 20;

QMainWindow* FileOpenCycleMainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("puxMainWindow")) return qobject_cast<QMainWindow*>(w);
    return nullptr;
}

void FileOpenCyclePressKey(QWidget* pWidget, int nKey) {
    QCoreApplication::postEvent(pWidget, new QKeyEvent(QEvent::KeyPress, nKey, Qt::NoModifier));
    QCoreApplication::postEvent(pWidget, new QKeyEvent(QEvent::KeyRelease, nKey, Qt::NoModifier));
}

/// Clicks the dialog button with the control id, later from the event loop; false when none.
bool FileOpenCycleClick(QWidget* pDialog, int nId) {
    for (QAbstractButton* p : pDialog->findChildren<QAbstractButton*>())
        if (p->property("puxControlId").toInt() == nId && p->isVisible() && p->isEnabled()) {
            QTimer::singleShot(0, p, [p] { p->click(); });
            return true;
        }
    return false;
}

class FileOpenCycleTest : public CAppGuiTest {
protected:
    FileOpenCycleTest() : CAppGuiTest("pux-open-cycle-") {}
};

TEST_F(FileOpenCycleTest, OpenSwitchGenerateCloseManyTimes) {
    const QString demo = QString::fromStdString(GetProgramFolder() + "demos/demo.pux");
    for (int nCycle = 0; nCycle < kFileOpenCycles; ++nCycle) {
        SCOPED_TRACE("cycle " + std::to_string(nCycle));
        CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
        ASSERT_TRUE(app.InitInstance({}));
        QMainWindow* pWindow = FileOpenCycleMainWindow();
        ASSERT_NE(pWindow, nullptr);
        pWindow->show();
        QCoreApplication::processEvents();

        // File > Open: the file menu pops up, the Open item is chosen with the keyboard, the
        // file dialog gets the path and Enter. A timer plays the user while the menu and
        // the dialog run their own event loops.
        auto* pFileButton = pWindow->findChild<QToolButton*>(QStringLiteral("puxFileButton"));
        ASSERT_NE(pFileButton, nullptr);
        bool bMenuSeen = false;
        bool bDialogSeen = false;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (QWidget* pPopup = QApplication::activePopupWidget()) {
                auto* pMenu = qobject_cast<QMenu*>(pPopup);
                if (!pMenu || bMenuSeen) return;
                for (QAction* pAction : pMenu->actions())
                    if (pAction->objectName() == QStringLiteral("cmd_57601")) {
                        bMenuSeen = true;
                        pMenu->setActiveAction(pAction);
                        FileOpenCyclePressKey(pMenu, Qt::Key_Return);
                    }
                return;
            }
            auto* pDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!pDialog || bDialogSeen) return;
            auto* pName = pDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!pName) return;
            bDialogSeen = true;
            pName->setText(demo);
            FileOpenCyclePressKey(pName, Qt::Key_Return);
        });
        user.start(20);
        pFileButton->showMenu();
        for (int i = 0; i < 200 && !app.GetActiveFrameDocument(); ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        user.stop();
        EXPECT_TRUE(bMenuSeen);
        EXPECT_TRUE(bDialogSeen);
        CPuxDoc* pDoc = app.GetActiveFrameDocument();
        ASSERT_NE(pDoc, nullptr) << app.GetLastOpenError();
        QCoreApplication::processEvents();

        // Every tab, as clicks on the tab bar would choose them.
        auto* pTabs = pWindow->findChild<QTabBar*>(QStringLiteral("puxRibbonTabs"));
        ASSERT_NE(pTabs, nullptr);
        for (int i = 0; i < pTabs->count(); ++i) {
            if (!pTabs->isTabVisible(i)) continue;
            pTabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
        }
        pTabs->setCurrentIndex(0);
        QCoreApplication::processEvents();

        // Generate from the ribbon's button; the run is stopped as soon as its progress shows.
        QAbstractButton* pGenerate = nullptr;
        for (QAbstractButton* p : pWindow->findChildren<QAbstractButton*>(QStringLiteral("cmd_32772")))
            if (p->isVisible()) pGenerate = p;
        ASSERT_NE(pGenerate, nullptr);
        bool bProgressSeen = false;
        bool bStopAsked = false;
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QWidget* pModal = QApplication::activeModalWidget();
            if (!pModal) return;
            const QString name = pModal->objectName();
            if (name == QStringLiteral("dialog563")) {
                FileOpenCycleClick(pModal, 1);
            } else if (name == QStringLiteral("dialog148")) {
                bProgressSeen = true;
                if (!bStopAsked) bStopAsked = FileOpenCycleClick(pModal, 1064);
            } else if (name == QStringLiteral("dialog336")) {
                FileOpenCycleClick(pModal, 6);  // stop now
            } else if (auto* pDialog = qobject_cast<QDialog*>(pModal)) {
                if (!FileOpenCycleClick(pModal, 1)) pDialog->reject();
            }
        });
        driver.start(50);
        pGenerate->click();
        driver.stop();
        EXPECT_TRUE(bProgressSeen);
        EXPECT_FALSE(pDoc->m_bGenerating.load());

        SetQuietMode(true);  // closing asks nothing: the generated timetable is not saved
        GetMainWindowHost()->CloseMainWindow();
        SetQuietMode(false);
        QCoreApplication::processEvents();
        EXPECT_EQ(app.ExitInstance(), 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(FileOpenCycleMainWindow(), nullptr);
    }
}

}  // namespace
