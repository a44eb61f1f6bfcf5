// The ribbon brought up to date in place: a model of the same tabs, groups and controls changes
// the texts, icons, states and menus of the widgets already there, and the ribbon shows what a
// ribbon made anew from that model shows; a model of another shape makes the ribbon again.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app_gui/AppDemoGuiTest.h"
#include "platform/RibbonModel.h"
#include "ui/CMainFrame.h"
#include "ui/CRibbonLayout.h"

namespace {

// Flattens the ribbon, tab by tab, into sorted lines of text, so that two ribbons compare as plain
// lists. The first test sends an edited copy of the frame's model to the host, tells by the
// address of the window's menu widget whether the ribbon was kept, then forces a rebuild from the
// same model and compares the lines. The second runs a command on the frame and watches the combo
// box follow. Each update is settled before anything is read, as queued events and deferred
// deletions may otherwise leave old state in place.
void InPlaceSettle() {
    // Handling one event can post others (a layout request after a changed text, say), so a single
    // round may stop halfway.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        // Deferred deletions are asked for by type: outside a running event loop the plain calls
        // can leave widgets given to deleteLater() alive, and findChildren would still list them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

QMainWindow* InPlaceMainWindow() {
    // Null when no top-level widget bears the name; the tests assert on that before they use the
    // window.
    for (QWidget* p : QApplication::topLevelWidgets())
        if (p->objectName() == QStringLiteral("puxMainWindow")) return qobject_cast<QMainWindow*>(p);
    return nullptr;
}

std::string InPlaceText(const QString& text) { return text.toStdString(); }

// Writes one line an action, depth first. A submenu's entries take their parent's whole line as
// prefix, so a change in a parent entry shows in the lines of its descendants too. Of an action's
// icon only its presence is noted.
void InPlaceMenuLines(const QMenu& menu, const std::string& prefix, std::vector<std::string>& lines) {
    for (const QAction* pAction : menu.actions()) {
        std::string line = prefix + " > " + pAction->objectName().toStdString() + " '" + InPlaceText(pAction->text()) +
                           "' tip '" + InPlaceText(pAction->toolTip()) + "'" + (pAction->isEnabled() ? " on" : " off") +
                           (pAction->isCheckable() ? (pAction->isChecked() ? " checked" : " unchecked") : "") +
                           (pAction->isSeparator() ? " separator" : "") + (pAction->icon().isNull() ? "" : " icon");
        lines.push_back(line);
        if (const QMenu* pSub = pAction->menu()) InPlaceMenuLines(*pSub, line, lines);
    }
}

/// Everything the ribbon shows with its current tab, one line a widget or menu entry.
void InPlaceTabLines(QWidget& ribbon, std::vector<std::string>& lines) {
    for (QWidget* pWidget : ribbon.findChildren<QWidget*>()) {
        // Asks whether the widget would show if the ribbon did, so the result does not hang on the
        // window being on screen; widgets on a hidden page drop out.
        if (!pWidget->isVisibleTo(&ribbon)) continue;
        // The place is taken in the ribbon's coordinates, not the parent's, so a shift of a whole
        // group shows in the line of every widget in it.
        const QRect r(pWidget->mapTo(&ribbon, QPoint(0, 0)), pWidget->size());
        std::string line = std::string(pWidget->metaObject()->className()) + " " + pWidget->objectName().toStdString() +
                           " at " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
                           std::to_string(r.width()) + "x" + std::to_string(r.height()) + " tip '" +
                           InPlaceText(pWidget->toolTip()) + "'" + (pWidget->isEnabled() ? " on" : " off");
        // Copies of one QIcon share a cache key, while icons loaded separately get different ones.
        // Equal lines therefore need both ribbons to use the same shared icon, not just one that
        // looks alike.
        if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget))
            line += " '" + InPlaceText(pButton->text()) + "'" + (pButton->isChecked() ? " checked" : "") +
                    (pButton->icon().isNull() ? "" : " icon " + std::to_string(pButton->icon().cacheKey()));
        if (auto* pLabel = qobject_cast<QLabel*>(pWidget)) line += " '" + InPlaceText(pLabel->text()) + "'";
        // The placeholder is compared, not what has been typed: typed text is no part of this
        // comparison.
        if (auto* pEdit = qobject_cast<QLineEdit*>(pWidget)) line += " '" + InPlaceText(pEdit->placeholderText()) + "'";
        if (auto* pCombo = qobject_cast<QComboBox*>(pWidget)) {
            line += " current " + std::to_string(pCombo->currentIndex());
            for (int i = 0; i < pCombo->count(); ++i) line += " | " + InPlaceText(pCombo->itemText(i));
        }
        // Hidden tabs are listed as well, with a mark, so a tab's caption and visibility count
        // even though its page is never visited.
        if (auto* pTabs = qobject_cast<QTabBar*>(pWidget))
            for (int i = 0; i < pTabs->count(); ++i)
                line += " | " + InPlaceText(pTabs->tabText(i)) + (pTabs->isTabVisible(i) ? "" : " (hidden)");
        lines.push_back(line);
        // The menu is read as it stands, without being opened, and its entries carry the button's
        // line as their prefix.
        if (auto* pTool = qobject_cast<QToolButton*>(pWidget); pTool && pTool->menu())
            InPlaceMenuLines(*pTool->menu(), line, lines);
    }
}

/// Everything the ribbon shows on each of its tabs in turn, sorted: the same lines are the same
/// ribbon to the user (what each widget says, whether it is shown, enabled and checked, its
/// place and size, its menu).
std::vector<std::string> InPlaceLines(QWidget& ribbon) {
    std::vector<std::string> lines;
    auto* pTabs = ribbon.findChild<QTabBar*>(QStringLiteral("puxRibbonTabs"));
    // The walk switches tabs, so the current one is remembered here and put back at the end.
    // Without a tab bar the loop runs once over the ribbon as it is.
    const int nCurrent = pTabs ? pTabs->currentIndex() : 0;
    for (int i = 0; i < (pTabs ? pTabs->count() : 1); ++i) {
        if (pTabs && !pTabs->isTabVisible(i)) continue;
        if (pTabs) pTabs->setCurrentIndex(i);
        // The page just switched to gets its layout here; read earlier, its widgets could still
        // have old places and sizes.
        InPlaceSettle();
        // Records which tabs were visited: with the third tab hidden, "tab 2" is missing from the
        // list.
        lines.push_back("tab " + std::to_string(i));
        InPlaceTabLines(ribbon, lines);
    }
    if (pTabs) pTabs->setCurrentIndex(nCurrent);
    InPlaceSettle();
    // findChildren follows the order of creation and stacking, which may differ between two
    // ribbons that look the same. Sorting removes that, and InPlaceDiff needs sorted input.
    std::sort(lines.begin(), lines.end());
    return lines;
}

/// The lines of one list and not the other (sorted lists), for the failure's message.
std::string InPlaceDiff(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<std::string> onlyA, onlyB;
    // Repeated lines are counted: one that stands three times in a and twice in b comes out once
    // in onlyA. Equal lists give an empty text.
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(onlyA));
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(onlyB));
    std::string text;
    for (const std::string& line : onlyA) text += "\n  in place: " + line;
    for (const std::string& line : onlyB) text += "\n  made anew: " + line;
    return text;
}

/// The first control the predicate takes among those shown in the tabs' groups.
SRibbonControl* InPlaceFind(SRibbonModel& model, const std::function<bool(const SRibbonControl&)>& take) {
    // Hidden tabs, groups and controls are passed over, so that an edit has something to show.
    // Only the groups' own controls are tried, not their items. The pointer leads into the
    // caller's model and holds only while its vectors are not resized.
    for (SRibbonTab& tab : model.m_tabs)
        if (tab.m_bVisible)
            for (SRibbonGroup& group : tab.m_groups)
                if (group.m_bVisible)
                    for (SRibbonControl& control : group.m_controls)
                        if (control.m_bVisible && take(control)) return &control;
    return nullptr;
}

class RibbonInPlaceWindowTest : public CAppDemoGuiTest {
protected:
    RibbonInPlaceWindowTest() : CAppDemoGuiTest("pux-ribbon-in-place-") {}
};

TEST_F(RibbonInPlaceWindowTest, AModelOfTheSameShapeShowsAsARibbonMadeAnew) {
    QMainWindow* pWindow = InPlaceMainWindow();
    ASSERT_NE(pWindow, nullptr);
    // Narrow enough that some groups shrink: a caption's new width changes their steps.
    pWindow->resize(900, 700);
    InPlaceSettle();
    const std::shared_ptr<IRibbonHost> host = GetRibbonHost();
    ASSERT_TRUE(host);
    CMainFrame& frame = *m_pApp->GetMainFrame();

    // Each edit changes a copy of the frame's model and has to stay within what the host can apply
    // in place. Captions, states, menu entries and the visibility of a tab or the find box do; the
    // visibility of a group does not, as the end of the test shows.
    const struct {
        const char* pszWhat;
        std::function<bool(SRibbonModel&)> edit;  ///< false: the model has no such control
    } kEdits[] = {
        {"a button's caption and tooltip",
         [](SRibbonModel& m) {
             SRibbonControl* p = InPlaceFind(m, [](const SRibbonControl& c) { return c.m_kind == ERibbonControlKind::Button; });
             if (!p) return false;
             p->m_strCaption = "A much longer caption than before";
             p->m_strTooltip = "Another tip\nwith a second line";
             return true;
         }},
        {"a button disabled and a check box turned",
         [](SRibbonModel& m) {
             SRibbonControl* p = InPlaceFind(m, [](const SRibbonControl& c) { return c.m_kind == ERibbonControlKind::Button; });
             SRibbonControl* q = InPlaceFind(m, [](const SRibbonControl& c) { return c.m_kind == ERibbonControlKind::CheckBox; });
             if (!p || !q) return false;
             // Both states are flipped rather than set, so the model differs from the frame's
             // whatever they were before.
             p->m_bEnabled = !p->m_bEnabled;
             q->m_bChecked = !q->m_bChecked;
             return true;
         }},
        {"another view current in the views' gallery, one renamed",
         [](SRibbonModel& m) {
             SRibbonControl* p = CRibbonLayout::FindControl(m, 42502);
             // Three entries are needed because the edit touches indexes 1 and 2.
             if (!p || p->m_items.size() < 3) return false;
             // All marks are cleared first, so that exactly one entry ends up current.
             for (SRibbonControl& item : p->m_items) item.m_bChecked = false;
             p->m_items[2].m_bChecked = true;
             p->m_items[1].m_strCaption = "Renamed view";
             return true;
         }},
        {"a popup's entries",
         [](SRibbonModel& m) {
             SRibbonControl* p = InPlaceFind(m, [](const SRibbonControl& c) {
                 return c.m_kind == ERibbonControlKind::Popup && !c.m_items.empty();
             });
             if (!p) return false;
             // The menu gets shorter: the number of a popup's entries may change without the
             // ribbon being made again.
             p->m_items.pop_back();
             p->m_items.front().m_strCaption = "First entry renamed";
             return true;
         }},
        {"the file menu's recent files",
         [](SRibbonModel& m) {
             for (SRibbonControl& c : m.m_systemButton.m_items)
                 if (c.m_nId == kRecentFileListId) {
                     // The recent files are the items of a single entry in the file menu; the
                     // assignment below replaces however many there were with this one.
                     SRibbonControl file;
                     file.m_nId = kFirstRecentFileCommand;
                     file.m_strCaption = "&1 /school/other.pux";
                     c.m_items = {file};
                     return true;
                 }
             return false;
         }},
        {"a tab hidden and the find box hidden",
         [](SRibbonModel& m) {
             // With two tabs or more, the one hidden and the one renamed are different tabs.
             if (m.m_tabs.size() < 2) return false;
             m.m_tabs.back().m_bVisible = !m.m_tabs.back().m_bVisible;
             m.m_tabs.front().m_strCaption = "Renamed tab";
             // The find box belongs to the tab row, not to a group, so InPlaceFind would not reach
             // it.
             for (SRibbonControl& c : m.m_tabRow)
                 if (c.m_kind == ERibbonControlKind::FindBox) c.m_bVisible = !c.m_bVisible;
             return true;
         }},
    };
    for (const auto& edit : kEdits) {
        // A fresh copy for each round, so edits do not add up.
        SRibbonModel model = frame.GetModel();
        ASSERT_TRUE(edit.edit(model)) << edit.pszWhat;
        // Kept only to compare addresses; once the ribbon is made again this widget may be gone,
        // so it must not be dereferenced.
        QWidget* pRibbon = pWindow->menuWidget();
        host->UpdateRibbon(model);
        InPlaceSettle();
        EXPECT_EQ(pWindow->menuWidget(), pRibbon) << edit.pszWhat << ": made again";
        const std::vector<std::string> inPlace = InPlaceLines(*pWindow->menuWidget());

        // The same model on a ribbon made anew (a model of another font size in between).
        SRibbonModel other = model;
        // Always a size other than the model's: 12 gives 15, anything else gives 12. The change of
        // size makes the ribbon again, and so does the change back, which leaves a new ribbon
        // built from the very model under test.
        other.m_nFontSize = model.m_nFontSize == 12 ? 15 : 12;
        host->UpdateRibbon(other);
        InPlaceSettle();
        host->UpdateRibbon(model);
        InPlaceSettle();
        EXPECT_NE(pWindow->menuWidget(), pRibbon) << edit.pszWhat << ": not made again";
        const std::vector<std::string> anew = InPlaceLines(*pWindow->menuWidget());
        EXPECT_TRUE(inPlace == anew) << edit.pszWhat << InPlaceDiff(inPlace, anew);

        // Back to the frame's own model: in place again.
        pRibbon = pWindow->menuWidget();
        // This also sets the start for the next round, whose edit is then applied to a ribbon
        // showing the unedited model.
        host->UpdateRibbon(frame.GetModel());
        InPlaceSettle();
        EXPECT_EQ(pWindow->menuWidget(), pRibbon) << edit.pszWhat << ": back";
    }

    // A group shown or hidden (the print tab's preview group) makes the ribbon again.
    SRibbonModel model = frame.GetModel();
    // Stops after the first visible group, since a break would leave only the inner loop.
    bool bHidden = false;
    for (SRibbonTab& tab : model.m_tabs)
        for (SRibbonGroup& group : tab.m_groups)
            if (!bHidden && group.m_bVisible) {
                group.m_bVisible = false;
                bHidden = true;
            }
    ASSERT_TRUE(bHidden);
    QWidget* pRibbon = pWindow->menuWidget();
    host->UpdateRibbon(model);
    InPlaceSettle();
    EXPECT_NE(pWindow->menuWidget(), pRibbon);
    // Gives the ribbon its hidden group back, so the test ends with the frame's own model on show.
    host->UpdateRibbon(frame.GetModel());
    InPlaceSettle();
}

TEST_F(RibbonInPlaceWindowTest, AViewChosenKeepsTheRibbonAndMovesTheGallerysCurrentEntry) {
    QMainWindow* pWindow = InPlaceMainWindow();
    ASSERT_NE(pWindow, nullptr);
    InPlaceSettle();
    // The combo box is named after its control's id, the same 42502 the gallery edit above looks
    // up in the model.
    auto* pGallery = pWindow->menuWidget()->findChild<QComboBox*>(QStringLiteral("cmd_42502"));
    ASSERT_NE(pGallery, nullptr);
    ASSERT_GE(pGallery->count(), 2);
    QWidget* pRibbon = pWindow->menuWidget();
    // Never the current entry: 1 gives 0, and 0, 2 or no current entry (-1) give 1. Two entries
    // are enough for this.
    const int nOther = pGallery->currentIndex() == 1 ? 0 : 1;
    const int nCommand = pGallery->itemData(nOther).toInt();
    // The command goes to the frame, not through the combo box, so the box can only move if the
    // frame's new state comes back to the ribbon.
    m_pApp->GetMainFrame()->OnCommand(nCommand);
    InPlaceSettle();
    // The same ribbon also means that pGallery, found before the command, can still be read below.
    EXPECT_EQ(pWindow->menuWidget(), pRibbon);
    EXPECT_EQ(pGallery->currentIndex(), nOther);
    // The entry at that index must still carry the command, so a reordered list would not pass.
    EXPECT_EQ(pGallery->itemData(pGallery->currentIndex()).toInt(), nCommand);
}

}  // namespace
