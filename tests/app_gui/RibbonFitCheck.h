#pragma once
// The check that every command of every ribbon page is in reach at the common window widths
// without the page's sideways bar: shown whole inside the page's visible width, or in the menu
// of its folded group, whose button is inside it; nothing overlaps, no caption is cut, and
// every tab of the row is shown.

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QMainWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace ribbon_test {

/// The commands of a menu and its submenus (a submenu counts as the command it opens).
inline void MenuCommands(const QMenu* pMenu, std::set<int>& ids) {
    for (const QAction* pAction : pMenu->actions()) {
        QString name = pAction->objectName();
        if (const QMenu* pSub = pAction->menu()) {
            name = pSub->objectName();
            MenuCommands(pSub, ids);
        }
        if (name.startsWith(QStringLiteral("cmd_"))) ids.insert(name.mid(4).toInt());
    }
}

/// The command widgets of a group that the window shows.
inline std::vector<QWidget*> ShownCommands(QWidget* pGroup, const QWidget* pWindow) {
    std::vector<QWidget*> shown;
    for (QWidget* pWidget : pGroup->findChildren<QWidget*>())
        if (pWidget->property("commandId").isValid() && pWidget->isVisibleTo(pWindow)) shown.push_back(pWidget);
    return shown;
}

/// Runs the check over every shown page of the main window's ribbon at 1280, 1024 and 800
/// pixels wide, saving a picture of the ribbon at each (the path's name, the page and the
/// width). Answers how many groups were folded.
inline int ExpectEveryCommandInReach(QMainWindow* pWindow, const std::string& what, const std::filesystem::path& pictures) {
    auto* pTabs = pWindow->findChild<QTabBar*>(QStringLiteral("puxRibbonTabs"));
    auto* pPages = pWindow->findChild<QStackedWidget*>(QStringLiteral("puxRibbonPages"));
    if (!pTabs || !pPages) {
        ADD_FAILURE() << "no ribbon";
        return 0;
    }
    int nFolded = 0;
    for (int i = 0; i < pTabs->count(); ++i) {
        if (!pTabs->isTabVisible(i)) continue;
        pTabs->setCurrentIndex(i);
        const std::string page = what + " page " + std::to_string(i) + " " + pTabs->tabText(i).toStdString();
        // The page's commands at full size, group by group, in a window wide enough for all.
        pWindow->resize(4000, 768);
        QCoreApplication::processEvents();
        auto* pScroll = qobject_cast<QAbstractScrollArea*>(pPages->currentWidget());
        if (!pScroll) {
            ADD_FAILURE() << page;
            continue;
        }
        const QList<QFrame*> groups = pScroll->findChildren<QFrame*>(QRegularExpression(QStringLiteral("^group_")));
        EXPECT_FALSE(groups.empty()) << page;
        std::map<QFrame*, std::set<int>> full;
        for (QFrame* pGroup : groups) {
            for (QWidget* pWidget : ShownCommands(pGroup, pWindow))
                full[pGroup].insert(pWidget->property("commandId").toInt());
            EXPECT_FALSE(full[pGroup].empty()) << page << " " << pGroup->objectName().toStdString();
        }
        for (const int nWidth : {1280, 1024, 800}) {
            pWindow->resize(nWidth, 768);
            QCoreApplication::processEvents();
            const std::string at = page + " at " + std::to_string(nWidth);
            EXPECT_EQ(pWindow->width(), nWidth) << at << ": the window is no wider than asked";
            const std::string name = pictures.string() + "_" + std::to_string(i) + "_" + std::to_string(nWidth) + ".png";
            EXPECT_TRUE(pWindow->menuWidget()->grab().save(QString::fromStdString(name)));
            EXPECT_FALSE(pScroll->horizontalScrollBar()->isVisible()) << at;
            EXPECT_LE(pTabs->sizeHint().width(), pTabs->width()) << at << ": every tab shown";
            // The tab row's parts side by side inside the window: the find box gives way.
            std::vector<QWidget*> row;
            for (QWidget* pPart : pTabs->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (pPart->isVisibleTo(pWindow)) row.push_back(pPart);
            for (std::size_t a = 0; a < row.size(); ++a) {
                EXPECT_LE(row[a]->geometry().right(), pTabs->parentWidget()->width()) << at << " " << row[a]->objectName().toStdString();
                for (std::size_t b = a + 1; b < row.size(); ++b)
                    EXPECT_FALSE(row[a]->geometry().intersects(row[b]->geometry()))
                        << at << ": " << row[a]->objectName().toStdString() << " over " << row[b]->objectName().toStdString() << " "
                        << row[a]->geometry().x() << "+" << row[a]->geometry().width() << " " << row[b]->geometry().x() << "+"
                        << row[b]->geometry().width();
            }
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
                if (!pFold) {
                    ADD_FAILURE() << group;
                    continue;
                }
                std::set<int> reached;
                if (pFold->isVisibleTo(pWindow)) {
                    ++nFolded;
                    inRoom(pFold);
                    EXPECT_FALSE(pFold->text().isEmpty()) << group;
                    EXPECT_FALSE(pFold->text().startsWith('#')) << group << " " << pFold->text().toStdString();
                    if (QMenu* pMenu = pFold->menu()) {
                        emit pMenu->aboutToShow();
                        MenuCommands(pMenu, reached);
                    }
                    EXPECT_TRUE(ShownCommands(pGroup, pWindow).empty()) << group;
                } else {
                    for (QWidget* pWidget : ShownCommands(pGroup, pWindow)) {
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
    return nFolded;
}

}  // namespace ribbon_test
