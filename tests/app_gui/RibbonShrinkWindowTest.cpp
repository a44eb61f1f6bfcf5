// The ribbon's groups as the window narrows, shown by the Qt host with the layout's rule: large
// buttons become small ones, then icons alone, and at last a group folds into one drop-down
// button whose menu runs the group's own commands (buttons, a popup's items, a check box, a
// gallery's entries), enabled as the group's controls are.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <filesystem>
#include <memory>
#include <vector>

#include "app/AppFolders.h"
#include "platform/qt/CQtRibbonHost.h"
#include "platform/qt/QtApp.h"
#include "ui/CRibbonLayout.h"

namespace {

std::map<int, std::string> RibbonShrinkIcons() {
    const std::string base = GetProgramFolder() + "skins/standard/add_";
    std::map<int, std::string> icons;
    for (int nSize : {16, 32})
        if (std::filesystem::exists(base + std::to_string(nSize) + ".png")) icons[nSize] = base + std::to_string(nSize) + ".png";
    return icons;
}

SRibbonControl RibbonShrinkControl(int nId, ERibbonControlKind kind, const std::string& caption) {
    SRibbonControl control;
    control.m_nId = nId;
    control.m_kind = kind;
    control.m_strCaption = caption;
    control.m_strTooltip = caption + "\nwhat it does";
    control.m_icons = RibbonShrinkIcons();
    return control;
}

/// Five groups of four commands with long captions, the last with a popup, a check box and a
/// gallery, on one page.
SRibbonModel RibbonShrinkModel() {
    SRibbonModel model;
    SRibbonTab tab;
    tab.m_nId = 900;
    tab.m_strCaption = "Page";
    for (int nGroup = 0; nGroup < 5; ++nGroup) {
        SRibbonGroup group;
        group.m_nId = 910 + nGroup;
        group.m_strCaption = "Group " + std::to_string(nGroup);
        for (int n = 0; n < 4; ++n) {
            const int nId = 1000 + nGroup * 10 + n;
            group.m_controls.push_back(RibbonShrinkControl(nId, ERibbonControlKind::Button, "Command number " + std::to_string(nId)));
        }
        tab.m_groups.push_back(group);
    }
    SRibbonGroup& last = tab.m_groups.back();
    last.m_controls[1] = RibbonShrinkControl(1041, ERibbonControlKind::Popup, "A popup of two");
    last.m_controls[1].m_items = {RibbonShrinkControl(1051, ERibbonControlKind::Button, "First item"),
                                  RibbonShrinkControl(1052, ERibbonControlKind::Button, "Second item")};
    last.m_controls[2] = RibbonShrinkControl(1042, ERibbonControlKind::CheckBox, "A check box");
    last.m_controls[3] = RibbonShrinkControl(1043, ERibbonControlKind::GalleryCombo, "");
    last.m_controls[3].m_nWidth = 120;
    last.m_controls[3].m_items = {RibbonShrinkControl(1061, ERibbonControlKind::Button, "One view"),
                                  RibbonShrinkControl(1062, ERibbonControlKind::Button, "Another view")};
    last.m_controls.insert(last.m_controls.begin() + 3, RibbonShrinkControl(0, ERibbonControlKind::Label, "Views:"));
    model.m_tabs.push_back(tab);
    return model;
}

QAction* RibbonShrinkFindAction(QMenu* pMenu, int nId) {
    for (QAction* pAction : pMenu->actions()) {
        if (pAction->objectName() == QStringLiteral("cmd_%1").arg(nId)) return pAction;
        if (pAction->menu())
            if (QAction* pFound = RibbonShrinkFindAction(pAction->menu(), nId)) return pFound;
    }
    return nullptr;
}

class RibbonShrinkWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InstallQtBackend()) << GetQtApplicationError();
        m_pWindow = std::make_unique<QMainWindow>();
        m_pWindow->setObjectName(QStringLiteral("puxMainWindow"));
        m_pWindow->resize(4000, 600);
        m_pWindow->show();
        SRibbonCallbacks callbacks;
        callbacks.m_onCommand = [this](int nId) { m_commands.push_back(nId); };
        callbacks.m_chooseGroupSteps = &CRibbonLayout::ChooseGroupSteps;
        ASSERT_TRUE(m_host.ShowRibbon(RibbonShrinkModel(), callbacks));
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        m_pWindow.reset();
        UninstallQtBackend();
    }
    void Resize(int nWidth) {
        m_pWindow->resize(nWidth, 600);
        QCoreApplication::processEvents();
    }
    QToolButton* Fold(int nGroup) const { return m_pWindow->findChild<QToolButton*>(QStringLiteral("fold_%1").arg(nGroup)); }
    QToolButton* Button(int nId) const { return m_pWindow->findChild<QToolButton*>(QStringLiteral("cmd_%1").arg(nId)); }

    std::unique_ptr<QMainWindow> m_pWindow;
    CQtRibbonHost m_host;
    std::vector<int> m_commands;
};

TEST_F(RibbonShrinkWindowTest, GroupsShrinkStepByStepAndAFoldedGroupRunsItsCommands) {
    // Wide: every group at its full size, large buttons with the caption under the icon.
    ASSERT_NE(Button(1000), nullptr);
    EXPECT_EQ(Button(1000)->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(Button(1030)->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    for (int nGroup = 910; nGroup < 915; ++nGroup) EXPECT_FALSE(Fold(nGroup)->isVisible()) << nGroup;

    // A little narrower: the rightmost group takes small buttons first, the others stay large.
    auto* pScroll = m_pWindow->findChild<QScrollArea*>(QStringLiteral("tabScroll_900"));
    ASSERT_NE(pScroll, nullptr);
    const int nFull = pScroll->widget()->sizeHint().width();
    Resize(nFull - 40);
    EXPECT_EQ(Button(1030)->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(Button(1040)->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_FALSE(pScroll->horizontalScrollBar()->isVisible());

    // Narrower still: icons alone, named in their tooltips; then the rightmost groups fold.
    bool bIconsAlone = false;
    bool bFolded = false;
    for (int nWidth = nFull; nWidth >= 200 && !bFolded; nWidth -= 30) {
        Resize(nWidth);
        if (Button(1000)->toolButtonStyle() == Qt::ToolButtonIconOnly) {
            bIconsAlone = true;
            EXPECT_TRUE(Button(1000)->toolTip().contains(QStringLiteral("Command number 1000")));
        }
        bFolded = Fold(914)->isVisible();
        if (bFolded) {
            EXPECT_TRUE(bIconsAlone) << "every group showed its icons alone before one folded";
            EXPECT_FALSE(Fold(910)->isVisible()) << "the leftmost group folds last";
            EXPECT_FALSE(Button(1040)->isVisible());
            EXPECT_FALSE(pScroll->horizontalScrollBar()->isVisible()) << nWidth;
        }
    }
    ASSERT_TRUE(bFolded);
    EXPECT_EQ(Fold(914)->text(), QStringLiteral("Group 4"));

    // The folded group's menu runs the commands its controls ran, enabled as they are.
    m_host.SetCommandState(1040, false, false);
    QMenu* pMenu = Fold(914)->menu();
    ASSERT_NE(pMenu, nullptr);
    emit pMenu->aboutToShow();
    QAction* pFirst = RibbonShrinkFindAction(pMenu, 1040);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_FALSE(pFirst->isEnabled()) << "the button was disabled before the menu was made";
    m_host.SetCommandState(1040, true, false);
    EXPECT_TRUE(pFirst->isEnabled()) << "the command's state reaches the menu";
    pFirst->trigger();
    for (int nId : {1052, 1042, 1062}) {
        QAction* pAction = RibbonShrinkFindAction(pMenu, nId);
        ASSERT_NE(pAction, nullptr) << nId;
        pAction->trigger();
    }
    EXPECT_EQ(m_commands, (std::vector<int>{1040, 1052, 1042, 1062}));
    QAction* pGallery = nullptr;
    for (QAction* pAction : pMenu->actions())
        if (pAction->menu() && pAction->menu()->objectName() == QStringLiteral("cmd_1043")) pGallery = pAction;
    ASSERT_NE(pGallery, nullptr);
    EXPECT_EQ(pGallery->text(), QStringLiteral("Views")) << "the gallery's submenu takes its label's name";

    // Wide again: the group unfolds and its buttons run the commands themselves.
    Resize(nFull + 100);
    EXPECT_FALSE(Fold(914)->isVisible());
    ASSERT_TRUE(Button(1040)->isVisible());
    EXPECT_EQ(Button(1040)->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    m_commands.clear();
    Button(1040)->click();
    EXPECT_EQ(m_commands, std::vector<int>{1040});
}

// A ribbon built again (a command's changed captions) is shown at once, not only once the event
// loop comes back: a picture or paint in between had an empty ribbon.
TEST_F(RibbonShrinkWindowTest, ARebuiltRibbonShowsAtOnce) {
    m_host.UpdateRibbon(RibbonShrinkModel());
    ASSERT_NE(m_pWindow->menuWidget(), nullptr);
    EXPECT_TRUE(m_pWindow->menuWidget()->isVisible());
    ASSERT_NE(Button(1000), nullptr);
    EXPECT_TRUE(Button(1000)->isVisible());
}

}  // namespace
