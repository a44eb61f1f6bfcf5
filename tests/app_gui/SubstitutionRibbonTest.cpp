// The substitution layout of the ribbon in a real main window: screenshots of its
// categories, a caption (the arrows and date faces aside) and an icon on every command, and
// every command in reach at the common window widths.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QAction>
#include <QMenu>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>

#include <filesystem>

#include "RibbonFitCheck.h"
#include "app/AppFolders.h"
#include "app/CTranslationEngine.h"
#include "platform/MainWindowHost.h"
#include "platform/Translate.h"
#include "platform/RibbonModel.h"
#include "platform/qt/QtApp.h"
#include "ui/CMainFrame.h"
#include "ui/SkinImage.h"

namespace {

TEST(SubstitutionRibbonTest, EveryCategoryShowsCaptionsAndIcons) {
    ASSERT_TRUE(InstallQtBackend()) << GetQtApplicationError();
    auto pEngine = std::make_shared<CTranslationEngine>();
    pEngine->SetLanguageLetters('s');
    ASSERT_TRUE(pEngine->LoadLangFile(GetProgramFolder() + "lang/lang.tyv"));
    SetTranslationEngine(pEngine);
    auto pHost = GetMainWindowHost();
    ASSERT_TRUE(pHost->CreateMainWindow("pux"));
    CMainFrame frame(
        [](const std::string& name) {
            const std::string path = ResolveSkinImage(name, 32);
            return path.size() > 7 ? path.substr(0, path.size() - 7) : std::string("/nonexistent/" + name);
        },
        "/nonexistent/");
    SRibbonLayoutOptions options;
    options.m_bSubstitutionMode = true;
    ASSERT_TRUE(frame.CreateRibbon(options, GetRibbonHost()));
    pHost->ShowMainWindow(false);
    QMainWindow* pWindow = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("puxMainWindow")) pWindow = qobject_cast<QMainWindow*>(w);
    ASSERT_NE(pWindow, nullptr);
    pWindow->resize(1366, 300);
    QCoreApplication::processEvents();

    const char* dir = std::getenv("PUX_ARTIFACT_DIR");
    std::filesystem::path out = dir && *dir ? dir : std::filesystem::temp_directory_path() / "pux-artifacts";
    out /= "ribbon";
    std::filesystem::create_directories(out);
    auto* pTabs = pWindow->findChild<QTabBar*>(QStringLiteral("puxRibbonTabs"));
    auto* pPages = pWindow->findChild<QStackedWidget*>(QStringLiteral("puxRibbonPages"));
    ASSERT_NE(pTabs, nullptr);
    for (int i = 0; i < pTabs->count(); ++i) {
        if (!pTabs->isTabVisible(i)) continue;
        pTabs->setCurrentIndex(i);
        QCoreApplication::processEvents();
        for (QAbstractButton* pButton : pPages->currentWidget()->findChildren<QAbstractButton*>()) {
            if (!pButton->isVisibleTo(pWindow) || !pButton->property("commandId").isValid()) continue;
            const int nId = pButton->property("commandId").toInt();
            const bool bNoCaption = nId == 2197 || nId == 2199 || nId == 5241;
            if (!bNoCaption) {
                EXPECT_FALSE(pButton->text().isEmpty()) << nId;
                EXPECT_FALSE(pButton->text().startsWith('#')) << nId;
            }
            if (qobject_cast<QToolButton*>(pButton)) {
                EXPECT_FALSE(pButton->icon().isNull()) << nId;
            }
        }
        EXPECT_TRUE(pWindow->menuWidget()->grab().save(
            QString::fromStdString((out / ("substitution_" + std::to_string(i) + ".png")).string())));
    }
    // The file menu shows no blank row: each entry has its text (command 2204 has none and
    // showed as an empty line between Support and Close).
    auto* pFile = pWindow->findChild<QToolButton*>(QStringLiteral("puxFileButton"));
    ASSERT_NE(pFile, nullptr);
    ASSERT_NE(pFile->menu(), nullptr);
    int nEntries = 0;
    for (QAction* pAction : pFile->menu()->actions()) {
        if (pAction->isSeparator() || !pAction->isVisible()) continue;
        ++nEntries;
        EXPECT_FALSE(pAction->text().isEmpty()) << pAction->objectName().toStdString();
    }
    EXPECT_GE(nEntries, 3) << "print, support and close";
    // Every page in reach at the common widths, the day's print page too. The start screen
    // shown without a school is wider than the narrowest of them: it goes.
    GetRibbonHost()->ShowStartScreen(nullptr);
    frame.ShowSubstitutionPrintTab(true);
    QCoreApplication::processEvents();
    ribbon_test::ExpectEveryCommandInReach(pWindow, "substitutions", out / "substitution_fit");
    pHost->DestroyMainWindow();
    SetTranslationEngine(nullptr);
    UninstallQtBackend();
}

}  // namespace
