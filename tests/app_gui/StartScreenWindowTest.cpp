// The first start and the start screen as a user meets them, offscreen: the language dialog
// fits a small screen and nothing is opened on the web; the start screen lists the recent and
// the demo files and opens a choice; the open timetable's galleries switch the grid and the
// title names the file. Pictures of each step go to the artifact folder.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>

#include <filesystem>

#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "document/CPuxDoc.h"
#include "gui/GuiTestUtil.h"
#include "model/CRok.h"
#include "platform/CProfile.h"
#include "platform/DialogRunner.h"
#include "platform/MainWindowHost.h"
#include "records/CPohlad.h"
#include "ui/CMainFrame.h"

namespace {

QMainWindow* StartTestMainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("puxMainWindow")) return qobject_cast<QMainWindow*>(w);
    return nullptr;
}

/// Lets posted events and deferred deletions run.
void StartTestPump() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

class StartScreenWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = std::filesystem::temp_directory_path() / ("pux-start-gui-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "user");
        std::filesystem::create_directories(m_root / "temp");
        SetProfilePathOverride(m_root / "pux.ini");
        ClearShellOpened();
        ASSERT_TRUE(InstallQtBackend()) << GetQtApplicationError();
    }
    void TearDown() override {
        UninstallQtBackend();
        SetProfilePathOverride({});
        std::filesystem::remove_all(m_root);
    }
    SAppEnvironment Env() const { return {GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()}; }
    std::filesystem::path Shot(const std::string& name) const {
        return gui_test::ArtifactDir() / ("start-" + name + ".png");
    }
    /// A copy of the demo school in the user's folder, listed as the one recent file.
    void AddRecentDemoCopy() const {
        const std::filesystem::path recent = m_root / "user" / "my school.pux";
        std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", recent);
        WriteProfileString("Recent File List", "File1", recent.string());
    }
    std::filesystem::path m_root;
};

// A first start: the language dialog opens, fits a 1024 x 768 screen, stores the choice; no
// web page is opened for a user who never asked for one.
TEST_F(StartScreenWindowTest, FirstStartAsksTheLanguageOnASmallScreenAndOpensNothingOnTheWeb) {
    QSize dialogSize;
    bool bOkVisible = false;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        dialogSize = pWindow->size();
        auto* pOk = gui_test::Ctl<QAbstractButton>(pWindow, 1);
        bOkVisible =
            pOk && pOk->isVisible() &&
            QRect(QPoint(0, 0), pWindow->size()).contains(QRect(pOk->mapTo(pWindow, QPoint(0, 0)), pOk->size()));
        pWindow->grab().save(QString::fromStdString(Shot("first-start").string()));
        if (auto* pSlovak = gui_test::Ctl<QRadioButton>(pWindow, 1267)) pSlovak->click();
        if (pOk) pOk->click();
    });
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_LE(dialogSize.width(), 1024);
    EXPECT_LE(dialogSize.height(), 768);
    EXPECT_TRUE(bOkVisible);
    EXPECT_EQ(GetProfileString("Language", "Lang0"), "s");
    EXPECT_TRUE(GetShellOpened().empty());
    EXPECT_TRUE(app.m_strWebSite.empty());
    app.ExitInstance();
}

TEST_F(StartScreenWindowTest, StartScreenOpensADemoWhoseGalleriesSwitchTheGrid) {
    WriteProfileString("Language", "Lang0", "e");
    // One recent file that is a copy of the demo school.
    AddRecentDemoCopy();
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({}));
    QMainWindow* pWindow = StartTestMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->showNormal();
    pWindow->resize(1024, 768);
    StartTestPump();

    auto* pScreen = pWindow->findChild<QWidget*>(QStringLiteral("puxStartScreen"));
    ASSERT_NE(pScreen, nullptr);
    EXPECT_TRUE(pScreen->isVisible());
    auto* pRecent = pWindow->findChild<QListWidget*>(QStringLiteral("puxStartRecent"));
    auto* pDemos = pWindow->findChild<QListWidget*>(QStringLiteral("puxStartDemos"));
    ASSERT_NE(pRecent, nullptr);
    ASSERT_NE(pDemos, nullptr);
    ASSERT_EQ(pRecent->count(), 2);  // "open a timetable", then the recent file
    EXPECT_TRUE(pRecent->item(1)->text().startsWith(QStringLiteral("my school.pux")));
    int nDemo = -1;
    for (int i = 0; i < pDemos->count(); ++i)
        if (pDemos->item(i)->flags() & Qt::ItemIsSelectable) nDemo = nDemo < 0 ? i : nDemo;
    ASSERT_GE(nDemo, 1);  // a heading comes first
    EXPECT_TRUE(pDemos->item(nDemo)->text().contains(QStringLiteral("demo")));
    EXPECT_FALSE(pWindow->findChild<QWidget*>(QStringLiteral("puxZoomSlider"))->isVisible());
    pWindow->grab().save(QString::fromStdString(Shot("screen").string()));

    // A click on the demo opens it: the start screen goes, the title names the file.
    emit pDemos->itemClicked(pDemos->item(nDemo));
    StartTestPump();
    ASSERT_EQ(app.GetOpenDocuments().size(), 1u);
    CPuxDoc* pDoc = app.GetOpenDocuments().front();
    EXPECT_FALSE(app.GetMainFrame()->IsStartScreenShown());
    EXPECT_EQ(pWindow->findChild<QWidget*>(QStringLiteral("puxStartScreen")), nullptr);
    const std::string title = pWindow->windowTitle().toStdString();
    EXPECT_NE(title.find("demo.pux"), std::string::npos) << title;
    EXPECT_EQ(title.find('*'), std::string::npos) << title;
    EXPECT_TRUE(pWindow->findChild<QWidget*>(QStringLiteral("puxZoomSlider"))->isVisible());
    pDoc->SetModifiedFlag(true);
    EXPECT_NE(pWindow->windowTitle().toStdString().find("demo.pux *"), std::string::npos);
    pDoc->SetModifiedFlag(false);

    // The views gallery lists the year's views with the current one shown; choosing another
    // makes it current.
    auto* pViews = pWindow->findChild<QComboBox*>(QStringLiteral("cmd_42502"));
    ASSERT_NE(pViews, nullptr);
    EXPECT_TRUE(pViews->isVisibleTo(pWindow));
    ASSERT_GE(pViews->count(), 2);
    CRok* pRok = pDoc->m_pRok;
    const CPohlad* pBefore = pRok->GetCurrentPohlad();
    EXPECT_EQ(pViews->currentText().toStdString(), pBefore->GetName());
    int nOther = pViews->currentIndex() == 0 ? 1 : 0;
    emit pViews->activated(nOther);
    StartTestPump();
    EXPECT_NE(pRok->GetCurrentPohlad(), pBefore);
    pViews = pWindow->findChild<QComboBox*>(QStringLiteral("cmd_42502"));
    ASSERT_NE(pViews, nullptr);
    EXPECT_EQ(pViews->currentText().toStdString(), pRok->GetCurrentPohlad()->GetName());

    // The days gallery: one day shown, then all of them again.
    auto* pDays = pWindow->findChild<QComboBox*>(QStringLiteral("cmd_42709"));
    ASSERT_NE(pDays, nullptr);
    EXPECT_TRUE(pDays->isVisibleTo(pWindow));
    int nSingleDay = -1;
    for (int i = 0; i < pRok->m_lstDni.GetCount(); ++i)
        if (pRok->m_lstDni.GetAt(i)->m_nTyp == ObdobieSingle && nSingleDay < 0) nSingleDay = i;
    ASSERT_GE(nSingleDay, 0);
    emit pDays->activated(pDays->findData(40284 + nSingleDay));
    StartTestPump();
    const auto [nFirst, nLast] = pRok->GetCurrentIndexRange(ObdobieDays);
    EXPECT_EQ(nFirst, nLast);
    EXPECT_EQ(nFirst, pRok->m_lstDni.GetAt(nSingleDay)->m_nIndex);
    pWindow->grab().save(QString::fromStdString(Shot("demo-one-day").string()));
    pRok->SetCurrentObdobie(ObdobieDays, nullptr);
    pDoc->UpdateAllViews(12);
    app.GetMainFrame()->RefreshDocumentGalleries();
    StartTestPump();
    pWindow->grab().save(QString::fromStdString(Shot("demo-open").string()));

    // The look commands reach the frame and are kept: the black scheme, font size 18 kept as
    // 21, the line skin.
    CMainFrame& frame = *app.GetMainFrame();
    frame.OnCommand(693);
    frame.OnCommand(698);
    frame.OnCommand(2299);
    StartTestPump();
    EXPECT_EQ(frame.GetLook().m_nColourScheme, 693);
    EXPECT_EQ(frame.GetLook().m_nFontSize, 21);
    EXPECT_EQ(frame.GetLook().m_strSkin, "line");
    EXPECT_EQ(app.m_design.m_nFontSize, 21);
    EXPECT_EQ(LoadDesignSettings().m_nRibbonColour, 693);
    pWindow->grab().save(QString::fromStdString(Shot("look-black-21").string()));
    frame.OnCommand(695);
    frame.OnCommand(696);
    frame.OnCommand(2358);
    StartTestPump();
    EXPECT_EQ(LoadDesignSettings().m_nFontSize, 12);

    // Closing the timetable brings the start screen back.
    app.GetMainFrame()->OnCommand(57602);
    StartTestPump();
    EXPECT_TRUE(app.GetMainFrame()->IsStartScreenShown());
    EXPECT_NE(pWindow->findChild<QWidget*>(QStringLiteral("puxStartScreen")), nullptr);
    app.ExitInstance();
}

/// The start screen in a window of one size in one language.
struct SStartScreenFit {
    const char* pszLanguage;
    int nWidth;
    int nHeight;
};

class StartScreenFitWindowTest : public StartScreenWindowTest,
                                 public ::testing::WithParamInterface<SStartScreenFit> {};

// The start screen fits the window whole: nothing of it lies outside the window, the tiles'
// captions, the lists' headings and the lists' entries (the demo school, "open a timetable")
// show whole; a file's folder may be shortened in the middle (its tooltip names it whole).
TEST_P(StartScreenFitWindowTest, ShowsWholeInTheWindow) {
    const SStartScreenFit& fit = GetParam();
    WriteProfileString("Language", "Lang0", fit.pszLanguage);
    AddRecentDemoCopy();
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({}));
    QMainWindow* pWindow = StartTestMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->showNormal();
    pWindow->resize(fit.nWidth, fit.nHeight);
    StartTestPump();
    const std::string where = std::string(fit.pszLanguage) + " " + std::to_string(fit.nWidth);
    pWindow->grab().save(QString::fromStdString(
        Shot("fit-" + std::string(fit.pszLanguage) + "-" + std::to_string(fit.nWidth)).string()));
    EXPECT_EQ(pWindow->size(), QSize(fit.nWidth, fit.nHeight)) << where;
    auto* pScreen = pWindow->findChild<QWidget*>(QStringLiteral("puxStartScreen"));
    ASSERT_NE(pScreen, nullptr);
    const QRect window = pWindow->rect();
    const auto placed = [&](const QWidget* w) { return QRect(w->mapTo(pWindow, QPoint(0, 0)), w->size()); };
    EXPECT_TRUE(window.contains(placed(pScreen))) << where;
    for (const QWidget* pChild : pScreen->findChildren<QWidget*>()) {
        if (!pChild->isVisible() || pChild->parentWidget() != pScreen) continue;
        EXPECT_TRUE(window.contains(placed(pChild))) << where << " " << pChild->objectName().toStdString();
    }
    for (const QToolButton* pTile : pScreen->findChildren<QToolButton*>()) {
        if (!pTile->objectName().startsWith(QStringLiteral("startTile"))) continue;
        const int nText = QFontMetrics(pTile->font()).horizontalAdvance(pTile->text());
        EXPECT_LE(nText + 8, pTile->width()) << where << " tile \"" << pTile->text().toStdString() << "\"";
    }
    for (const QLabel* pLabel : pScreen->findChildren<QLabel*>())
        EXPECT_LE(pLabel->sizeHint().width(), pLabel->width()) << where << " " << pLabel->text().toStdString();
    for (const char* pszList : {"puxStartRecent", "puxStartDemos"}) {
        auto* pList = pScreen->findChild<QListWidget*>(QString::fromLatin1(pszList));
        ASSERT_NE(pList, nullptr);
        for (int i = 0; i < pList->count(); ++i) {
            const QListWidgetItem* pItem = pList->item(i);
            if (pItem->toolTip().contains(QString::fromStdString((m_root / "user").string()))) continue;
            const QRect item = pList->visualItemRect(pItem);
            const QFontMetrics metrics(pItem->font());
            const int nIcon = pItem->icon().isNull() ? 0 : pList->iconSize().width() + 6;
            for (const QString& line : pItem->text().split('\n'))
                EXPECT_LE(item.left() + nIcon + metrics.horizontalAdvance(line) + 4, pList->viewport()->width())
                    << where << " " << pszList << " \"" << line.toStdString() << "\"";
        }
    }
    app.ExitInstance();
}

INSTANTIATE_TEST_SUITE_P(EnglishAndSlovak, StartScreenFitWindowTest,
                         ::testing::Values(SStartScreenFit{"e", 1024, 768}, SStartScreenFit{"e", 800, 600},
                                           SStartScreenFit{"s", 1024, 768}, SStartScreenFit{"s", 800, 600}),
                         [](const ::testing::TestParamInfo<SStartScreenFit>& param) {
                             return std::string(param.param.pszLanguage) + "_" + std::to_string(param.param.nWidth);
                         });

}  // namespace
