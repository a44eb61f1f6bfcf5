// The main window as a user sees it: the demo school opened in English and in Slovak, a
// screenshot of the window and of every ribbon category (saved as PNG files), and every
// visible command with a translated caption and an icon.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <chrono>
#include <filesystem>

#include "RibbonFitCheck.h"
#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "platform/CProfile.h"
#include "platform/MainWindowHost.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtApp.h"
#include "ui/CMainFrame.h"

namespace {

QMainWindow* RibbonTestMainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("puxMainWindow")) return qobject_cast<QMainWindow*>(w);
    return nullptr;
}

std::filesystem::path RibbonTestArtifacts() {
    const char* dir = std::getenv("PUX_ARTIFACT_DIR");
    std::filesystem::path path = dir && *dir ? dir : std::filesystem::temp_directory_path() / "pux-artifacts";
    path /= "ribbon";
    std::filesystem::create_directories(path);
    return path;
}

class RibbonWindowTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        m_root = std::filesystem::temp_directory_path() / ("pux-ribbon-gui-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "user");
        std::filesystem::create_directories(m_root / "temp");
        SetProfilePathOverride(m_root / "pux.ini");
        WriteProfileString("Language", "Lang0", GetParam());
        WriteProfileString("versioncheck", "Enabled", "0");
        ASSERT_TRUE(InstallQtBackend()) << GetQtApplicationError();
    }
    void TearDown() override {
        UninstallQtBackend();
        SetProfilePathOverride({});
        std::filesystem::remove_all(m_root);
    }
    SAppEnvironment Env() const {
        return {GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()};
    }
    std::filesystem::path m_root;
};

TEST_P(RibbonWindowTest, DemoSchoolInTheMainWindow) {
    const std::string lang = GetParam();
    CPuxApp app(Env());
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(app.InitInstance({}));
    // The times are recorded, not judged: a wall-clock limit fails by chance on a busy or
    // instrumented machine (speed goals belong in the benchmarks).
    RecordProperty("startup_ms", std::to_string(clock.elapsed()));
    ASSERT_NE(app.GetMainFrame(), nullptr);
    QMainWindow* pWindow = RibbonTestMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->showNormal();
    pWindow->resize(1366, 768);
    QCoreApplication::processEvents();
    clock.restart();
    ASSERT_NE(app.OpenDocumentFile(GetProgramFolder() + "demos/demo.pux"), nullptr);
    QCoreApplication::processEvents();
    RecordProperty("open_demo_ms", std::to_string(clock.elapsed()));

    const std::filesystem::path out = RibbonTestArtifacts();
    ASSERT_TRUE(pWindow->grab().save(QString::fromStdString((out / ("window_" + lang + ".png")).string())));

    auto* pTabs = pWindow->findChild<QTabBar*>(QStringLiteral("puxRibbonTabs"));
    auto* pPages = pWindow->findChild<QStackedWidget*>(QStringLiteral("puxRibbonPages"));
    ASSERT_NE(pTabs, nullptr);
    ASSERT_NE(pPages, nullptr);
    auto* pFind = pWindow->findChild<QLineEdit*>(QStringLiteral("puxFindBox"));
    ASSERT_NE(pFind, nullptr);
    EXPECT_TRUE(pFind->isVisible()) << "the find box shows once a school is open";

    int nChecked = 0;
    for (int i = 0; i < pTabs->count(); ++i) {
        if (!pTabs->isTabVisible(i)) continue;
        const QString caption = pTabs->tabText(i);
        EXPECT_FALSE(caption.isEmpty()) << "tab " << i;
        EXPECT_FALSE(caption.startsWith('#')) << caption.toStdString();
        QElapsedTimer switchClock;
        switchClock.start();
        pTabs->setCurrentIndex(i);
        QCoreApplication::processEvents();
        RecordProperty("switch_tab_" + std::to_string(i) + "_ms", std::to_string(switchClock.elapsed()));
        QWidget* pPage = pPages->currentWidget();
        // A page that fits the window shows no sideways bar; one wider than the window does,
        // also at once after the window was narrower.
        pWindow->resize(600, 768);
        QCoreApplication::processEvents();
        pWindow->resize(1366, 768);
        if (auto* pScroll = qobject_cast<QAbstractScrollArea*>(pPage)) {
            const QScrollBar* pBar = pScroll->horizontalScrollBar();
            EXPECT_EQ(pBar->isVisible(), pBar->maximum() > pBar->minimum())
                << caption.toStdString() << ": range " << pBar->minimum() << "-" << pBar->maximum();
        }
        for (QAbstractButton* pButton : pPage->findChildren<QAbstractButton*>()) {
            if (!pButton->isVisibleTo(pWindow) || !pButton->property("commandId").isValid()) continue;
            const int nId = pButton->property("commandId").toInt();
            const QString text = pButton->text();
            EXPECT_FALSE(text.isEmpty()) << lang << " command " << nId;
            EXPECT_FALSE(text.startsWith('#')) << lang << " command " << nId << " " << text.toStdString();
            if (qobject_cast<QToolButton*>(pButton)) {
                EXPECT_FALSE(pButton->icon().isNull()) << lang << " command " << nId << " " << text.toStdString();
            }
            ++nChecked;
        }
        const std::string name = "ribbon_" + lang + "_" + std::to_string(i) + ".png";
        EXPECT_TRUE(pWindow->menuWidget()->grab().save(QString::fromStdString((out / name).string())));
    }
    EXPECT_GT(nChecked, 50);

    pFind->setText(QStringLiteral("a"));
    QCoreApplication::processEvents();
    EXPECT_NE(app.GetMainFrame()->GetFindSelection(), nullptr);
    pTabs->setCurrentIndex(0);
    QCoreApplication::processEvents();
    ASSERT_TRUE(pWindow->grab().save(QString::fromStdString((out / ("find_" + lang + ".png")).string())));

    // Close from the ribbon, then open the demo school again through the demo-files command.
    app.GetMainFrame()->OnCommand(57602);
    QCoreApplication::processEvents();
    EXPECT_EQ(app.GetActiveFrameDocument(), nullptr);
    EXPECT_FALSE(pWindow->findChild<QLineEdit*>(QStringLiteral("puxFindBox"))->isVisible());
    // The demo files list opens with the first timetable chosen; OK opens it.
    QTimer demoDriver;
    QObject::connect(&demoDriver, &QTimer::timeout, [] {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal || pModal->objectName() != QStringLiteral("dialog63236")) return;
        for (QAbstractButton* p : pModal->findChildren<QAbstractButton*>())
            if (p->property("puxControlId").toInt() == 1) QTimer::singleShot(0, p, [p] { p->click(); });
    });
    demoDriver.start(50);
    app.GetMainFrame()->OnCommand(41186);
    demoDriver.stop();
    QCoreApplication::processEvents();
    ASSERT_NE(app.GetActiveFrameDocument(), nullptr);
    EXPECT_TRUE(pWindow->findChild<QLineEdit*>(QStringLiteral("puxFindBox"))->isVisible());

    QElapsedTimer closeClock;
    closeClock.start();
    GetMainWindowHost()->CloseMainWindow();
    EXPECT_EQ(app.ExitInstance(), 0);
    QCoreApplication::processEvents();
    EXPECT_LT(closeClock.elapsed(), 1000);
    EXPECT_EQ(RibbonTestMainWindow(), nullptr);
}

// Every command of every ribbon page is in reach at the common window widths without the
// page's sideways bar: shown whole inside the page's visible width, or in the menu of its
// folded group, whose button is inside it. Nothing overlaps and no caption is cut.
TEST_P(RibbonWindowTest, EveryCommandOfEveryPageInReachAtCommonWidths) {
    const std::string lang = GetParam();
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({}));
    QMainWindow* pWindow = RibbonTestMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->showNormal();
    pWindow->resize(1024, 768);
    QCoreApplication::processEvents();
    ASSERT_NE(app.OpenDocumentFile(GetProgramFolder() + "demos/demo.pux"), nullptr);
    QCoreApplication::processEvents();
    // The print preview's page as well (shown while a preview is open).
    app.GetMainFrame()->UpdatePrintTab(true, {});
    QCoreApplication::processEvents();
    int nFolded = ribbon_test::ExpectEveryCommandInReach(pWindow, lang, RibbonTestArtifacts() / ("fit_" + lang));
    // The largest text size: its large buttons have 64-pixel icons.
    app.GetMainFrame()->SetFontSize(21);
    QCoreApplication::processEvents();
    nFolded += ribbon_test::ExpectEveryCommandInReach(pWindow, lang + " text size 21", RibbonTestArtifacts() / ("fit21_" + lang));
    RecordProperty("folded_groups", std::to_string(nFolded));
    GetMainWindowHost()->CloseMainWindow();
    EXPECT_EQ(app.ExitInstance(), 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, RibbonWindowTest, ::testing::Values("e", "s"));

}  // namespace
