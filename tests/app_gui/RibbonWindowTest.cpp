// The main window as a user sees it: the demo school opened in English and in Slovak, a
// screenshot of the window and of every ribbon category (saved as PNG files), and every
// visible command with a translated caption and an icon.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMainWindow>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QRegularExpression>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>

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

/// The commands of a menu and its submenus (a submenu counts as the command it opens).
void RibbonTestMenuCommands(const QMenu* pMenu, std::set<int>& ids) {
    for (const QAction* pAction : pMenu->actions()) {
        QString name = pAction->objectName();
        if (const QMenu* pSub = pAction->menu()) {
            name = pSub->objectName();
            RibbonTestMenuCommands(pSub, ids);
        }
        if (name.startsWith(QStringLiteral("cmd_"))) ids.insert(name.mid(4).toInt());
    }
}

/// The command widgets of a group that the window shows.
std::vector<QWidget*> RibbonTestShownCommands(QWidget* pGroup, const QWidget* pWindow) {
    std::vector<QWidget*> shown;
    for (QWidget* pWidget : pGroup->findChildren<QWidget*>())
        if (pWidget->property("commandId").isValid() && pWidget->isVisibleTo(pWindow)) shown.push_back(pWidget);
    return shown;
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
    auto* pTabs = pWindow->findChild<QTabBar*>(QStringLiteral("puxRibbonTabs"));
    auto* pPages = pWindow->findChild<QStackedWidget*>(QStringLiteral("puxRibbonPages"));
    ASSERT_NE(pTabs, nullptr);
    ASSERT_NE(pPages, nullptr);
    const std::filesystem::path out = RibbonTestArtifacts();
    int nFolded = 0;
    for (int i = 0; i < pTabs->count(); ++i) {
        if (!pTabs->isTabVisible(i)) continue;
        pTabs->setCurrentIndex(i);
        const std::string page = lang + " page " + std::to_string(i) + " " + pTabs->tabText(i).toStdString();
        // The page's commands at full size, group by group, in a window wide enough for all.
        pWindow->resize(4000, 768);
        QCoreApplication::processEvents();
        auto* pScroll = qobject_cast<QAbstractScrollArea*>(pPages->currentWidget());
        ASSERT_NE(pScroll, nullptr) << page;
        const QList<QFrame*> groups = pScroll->findChildren<QFrame*>(QRegularExpression(QStringLiteral("^group_")));
        ASSERT_FALSE(groups.empty()) << page;
        std::map<QFrame*, std::set<int>> full;
        for (QFrame* pGroup : groups) {
            for (QWidget* pWidget : RibbonTestShownCommands(pGroup, pWindow))
                full[pGroup].insert(pWidget->property("commandId").toInt());
            EXPECT_FALSE(full[pGroup].empty()) << page << " " << pGroup->objectName().toStdString();
        }
        for (const int nWidth : {1280, 1024, 800}) {
            pWindow->resize(nWidth, 768);
            QCoreApplication::processEvents();
            const std::string at = page + " at " + std::to_string(nWidth);
            const std::string name = "fit_" + lang + "_" + std::to_string(i) + "_" + std::to_string(nWidth) + ".png";
            EXPECT_TRUE(pWindow->menuWidget()->grab().save(QString::fromStdString((out / name).string())));
            EXPECT_FALSE(pScroll->horizontalScrollBar()->isVisible()) << at;
            EXPECT_LE(pTabs->sizeHint().width(), pTabs->width()) << at << ": every tab shown";
            const QRect room = pScroll->viewport()->rect();
            std::vector<std::pair<QRect, std::string>> shown;
            const auto inRoom = [&](QWidget* pWidget) {
                const QRect rect(pWidget->mapTo(pScroll->viewport(), QPoint(0, 0)), pWidget->size());
                EXPECT_TRUE(room.contains(rect)) << at << ": " << pWidget->objectName().toStdString() << " at "
                                                 << rect.x() << "+" << rect.width() << " outside " << room.width();
                // The whole caption: a button is never narrower than it asks to be.
                if (qobject_cast<QToolButton*>(pWidget)) {
                    EXPECT_GE(pWidget->width(), pWidget->sizeHint().width()) << at << ": " << pWidget->objectName().toStdString();
                }
                for (const auto& [other, otherName] : shown)
                    EXPECT_FALSE(other.intersects(rect)) << at << ": " << pWidget->objectName().toStdString() << " over " << otherName;
                shown.emplace_back(rect, pWidget->objectName().toStdString());
            };
            for (QFrame* pGroup : groups) {
                const std::string group = at + " " + pGroup->objectName().toStdString();
                auto* pFold = pGroup->findChild<QToolButton*>(QStringLiteral("fold_") + pGroup->objectName().mid(6));
                ASSERT_NE(pFold, nullptr) << group;
                std::set<int> reached;
                if (pFold->isVisibleTo(pWindow)) {
                    ++nFolded;
                    inRoom(pFold);
                    EXPECT_FALSE(pFold->text().isEmpty()) << group;
                    EXPECT_FALSE(pFold->text().startsWith('#')) << group << " " << pFold->text().toStdString();
                    ASSERT_NE(pFold->menu(), nullptr) << group;
                    emit pFold->menu()->aboutToShow();
                    RibbonTestMenuCommands(pFold->menu(), reached);
                    EXPECT_TRUE(RibbonTestShownCommands(pGroup, pWindow).empty()) << group;
                } else {
                    for (QWidget* pWidget : RibbonTestShownCommands(pGroup, pWindow)) {
                        inRoom(pWidget);
                        reached.insert(pWidget->property("commandId").toInt());
                        // A button shown as its icon alone names itself in its tooltip.
                        if (auto* pButton = qobject_cast<QToolButton*>(pWidget);
                            pButton && pButton->toolButtonStyle() == Qt::ToolButtonIconOnly) {
                            EXPECT_TRUE(pButton->toolTip().contains(QString(pButton->text()).remove('&'))) << group;
                        }
                    }
                }
                EXPECT_EQ(reached, full[pGroup]) << group;
            }
        }
    }
    RecordProperty("folded_groups", std::to_string(nFolded));
    GetMainWindowHost()->CloseMainWindow();
    EXPECT_EQ(app.ExitInstance(), 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, RibbonWindowTest, ::testing::Values("e", "s"));

}  // namespace
