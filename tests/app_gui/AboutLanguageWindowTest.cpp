// About and Help > Language as a user reaches them: the ribbon's buttons in the real main
// window, the dialogs answered by a timer as a user would, PNG pictures of the About dialog
// and of the window after the switch to Slovak.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QScreen>
#include <QTabBar>
#include <QTimer>

#include <filesystem>

#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "app_gui/AppGuiTest.h"
#include "platform/CProfile.h"
#include "platform/MainWindowHost.h"
#include "platform/qt/QtApp.h"
#include "ui/CMainFrame.h"

namespace {

// Runs the real application and works two of its dialogs from the ribbon, then checks the language
// and the zoom of the main window. The helpers find the main window by object name, a dialog's
// button by its puxControlId property and a ribbon button by turning the tabs. The click that
// opens a dialog does not return until the dialog is closed, so a repeating timer, started before
// the click and stopped after it, plays the user. Variables captured by reference carry what the
// timer saw back to the test.
std::filesystem::path AboutLanguageArtifacts() {
    const char* dir = std::getenv("PUX_ARTIFACT_DIR");
    // An unset variable and an empty one both lead to the temp folder.
    std::filesystem::path path = dir && *dir ? dir : std::filesystem::temp_directory_path() / "pux-artifacts";
    path /= "window";
    std::filesystem::create_directories(path);
    return path;
}

QMainWindow* AboutLanguageMainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("puxMainWindow")) return qobject_cast<QMainWindow*>(w);
    return nullptr;
}

QAbstractButton* AboutLanguageControl(QWidget* pDialog, int nId) {
    // A button without the property reads as 0, so only non-zero ids are of use here.
    for (QAbstractButton* p : pDialog->findChildren<QAbstractButton*>())
        if (p->property("puxControlId").toInt() == nId) return p;
    return nullptr;
}

/// The visible ribbon button of the command, after choosing the tab that shows it.
QAbstractButton* AboutLanguageRibbonButton(QMainWindow* pWindow, int nId) {
    auto* pTabs = pWindow->findChild<QTabBar*>(QStringLiteral("puxRibbonTabs"));
    if (!pTabs) return nullptr;
    for (int i = 0; i < pTabs->count(); ++i) {
        // Only a button on the current page is visible, so each tab is chosen and its events
        // handled before looking. The tab where the button was found stays current, ready for the
        // click.
        pTabs->setCurrentIndex(i);
        QCoreApplication::processEvents();
        for (QAbstractButton* p : pWindow->findChildren<QAbstractButton*>(QStringLiteral("cmd_%1").arg(nId)))
            if (p->isVisible()) return p;
    }
    return nullptr;
}

class AboutLanguageWindowTest : public CAppGuiTest {
protected:
    AboutLanguageWindowTest() : CAppGuiTest("pux-about-gui-") {}
};

TEST_F(AboutLanguageWindowTest, AboutAndTheSwitchToSlovakFromTheRibbon) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    QMainWindow* pWindow = AboutLanguageMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->showNormal();
    pWindow->resize(1024, 768);
    ASSERT_NE(app.OpenDocumentFile(GetProgramFolder() + "demos/demo.pux"), nullptr);
    QCoreApplication::processEvents();
    const std::filesystem::path out = AboutLanguageArtifacts();

    // About, from the Help tab.
    QAbstractButton* pAbout = AboutLanguageRibbonButton(pWindow, 57664);
    ASSERT_NE(pAbout, nullptr);
    // A default QSize is invalid, so it also serves as the mark that the dialog has not been seen
    // yet.
    QSize aboutSize;
    QTimer aboutDriver;
    QObject::connect(&aboutDriver, &QTimer::timeout, [&] {
        QWidget* pModal = QApplication::activeModalWidget();
        // Once the size is taken, later ticks return here, so OK is pressed a single time.
        if (!pModal || pModal->objectName() != QStringLiteral("dialog159") || aboutSize.isValid()) return;
        aboutSize = pModal->size();
        pModal->grab().save(QString::fromStdString((out / "about.png").string()));
        // The click waits for the next turn of the event loop, so this handler has returned before
        // the dialog closes. With pOk as context the call is dropped if the button is destroyed
        // first.
        if (QAbstractButton* pOk = AboutLanguageControl(pModal, 1)) QTimer::singleShot(0, pOk, [pOk] { pOk->click(); });
    });
    aboutDriver.start(50);
    pAbout->click();
    aboutDriver.stop();
    ASSERT_TRUE(aboutSize.isValid()) << "the About dialog did not open";
    EXPECT_LE(aboutSize.width(), 1024);
    EXPECT_LE(aboutSize.height(), 768);

    // Help > Language: Slovak chosen and confirmed.
    QAbstractButton* pLanguage = AboutLanguageRibbonButton(pWindow, 41009);
    ASSERT_NE(pLanguage, nullptr);
    bool bChosen = false;
    QTimer languageDriver;
    QObject::connect(&languageDriver, &QTimer::timeout, [&] {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal || pModal->objectName() != QStringLiteral("dialog325") || bChosen) return;
        QAbstractButton* pSlovak = AboutLanguageControl(pModal, 1267);
        QAbstractButton* pOk = AboutLanguageControl(pModal, 1);
        // Nothing has been marked yet, so the next tick tries again.
        if (!pSlovak || !pOk) return;
        // Set before the clicks, so that a further tick cannot choose a second time.
        bChosen = true;
        pSlovak->click();
        QTimer::singleShot(0, pOk, [pOk] { pOk->click(); });
    });
    languageDriver.start(50);
    pLanguage->click();
    languageDriver.stop();
    ASSERT_TRUE(bChosen);
    QCoreApplication::processEvents();
    EXPECT_EQ(app.GetLanguage(), 's');
    auto* pTabs = pWindow->findChild<QTabBar*>(QStringLiteral("puxRibbonTabs"));
    ASSERT_NE(pTabs, nullptr);
    pTabs->setCurrentIndex(0);
    QCoreApplication::processEvents();
    // The expected text is looked up after the switch under the same key, so the test holds no
    // Slovak wording of its own.
    EXPECT_EQ(pTabs->tabText(0).toStdString(), FinishCommandText("#3222"));
    EXPECT_TRUE(pWindow->grab().save(QString::fromStdString((out / "language_s.png").string())));

    // The zoom of the view: the grid's rows at twice their height.
    auto* pSlider = pWindow->findChild<QWidget*>(QStringLiteral("puxZoomSlider"));
    ASSERT_NE(pSlider, nullptr);
    EXPECT_TRUE(app.GetMainFrame()->OnCommand(38982));
    QCoreApplication::processEvents();
    EXPECT_EQ(app.GetMainFrame()->GetZoom(), 200);
    EXPECT_TRUE(pWindow->grab().save(QString::fromStdString((out / "zoom_200.png").string())));

    // The window is closed before the application is told to exit.
    GetMainWindowHost()->CloseMainWindow();
    EXPECT_EQ(app.ExitInstance(), 0);
}

}  // namespace
