// The main window worked with the keyboard alone over a copy of the demo school: an opened
// timetable has the keys, Tab goes round every part of the window and stops only where a
// control shows the focus and takes keys, and Alt shows the ribbon's key tips, through which
// every tab, command and quick-access entry is reached; Escape steps back out of them. A list
// of a dialog that has the focus by the keyboard shows its chosen row and a focus frame.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "app_gui/AppGuiTest.h"
#include "document/CPuxDoc.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "records/CPohlad.h"
#include "records/CPredmet.h"
#include "ui/CListCtrlEx.h"
#include "ui/CMainFrame.h"
#include "views/CVPolicko.h"
#include "views/CVRiadok.h"
#include "platform/qt/CQtViewWidget.h"
#include "records/dlg/CPredmetDlg.h"
#include "records/dlg/CUvazokDlg.h"
#include "records/dlg/CVolnoDlg.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"
#include "views/CTriedyView.h"

namespace {

class KeyboardOnlyWindowTest : public CAppGuiTest {
protected:
    KeyboardOnlyWindowTest() : CAppGuiTest("pux-keyonly-gui-") {}

    /// The demo school's copy opened in the main window, which has the keys.
    QMainWindow* OpenDemo(CPuxApp& app) {
        const std::filesystem::path school = m_root / "school.pux";
        std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", school);
        if (!app.InitInstance({})) return nullptr;
        QMainWindow* pWindow = nullptr;
        for (QWidget* p : QApplication::topLevelWidgets())
            if (p->objectName() == QStringLiteral("puxMainWindow") && p->isVisible())
                pWindow = qobject_cast<QMainWindow*>(p);
        if (!pWindow) return nullptr;
        pWindow->resize(1024, 768);
        pWindow->activateWindow();
        QCoreApplication::processEvents();
        if (!app.OpenDocumentFile(school.string())) return nullptr;
        QCoreApplication::processEvents();
        return pWindow;
    }
};

/// Presses and releases a key where the window system delivers it: the focused widget. (Qt
/// keeps a sent press's modifiers as the keyboard's state: a press with Shift would leave Shift
/// held for the tests after this one.)
void KeyOnlyPress(QMainWindow* pWindow, int nKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                  const QString& text = {}) {
    QWidget* pTarget = QApplication::focusWidget() ? QApplication::focusWidget() : pWindow;
    QKeyEvent press(QEvent::KeyPress, nKey, modifiers, text);
    QApplication::sendEvent(pTarget, &press);
    pTarget = QApplication::focusWidget() ? QApplication::focusWidget() : pWindow;
    QKeyEvent release(QEvent::KeyRelease, nKey, Qt::NoModifier, text);
    QApplication::sendEvent(pTarget, &release);
    QCoreApplication::processEvents();
}

bool KeyOnlyInside(const QWidget* pWidget, const QString& ancestor) {
    for (const QWidget* p = pWidget; p; p = p->parentWidget())
        if (p->objectName() == ancestor) return true;
    return false;
}

CTriedyView* KeyOnlyGrid() {
    for (QWidget* p : QApplication::allWidgets())
        if (auto* pWidget = dynamic_cast<CQtViewWidget*>(p))
            if (auto* pView = dynamic_cast<CTriedyView*>(pWidget->GetWindow())) return pView;
    return nullptr;
}

/// The text of a line edit.
std::string FromQStringForTest(QWidget* pWidget) {
    auto* pEdit = qobject_cast<QLineEdit*>(pWidget);
    return pEdit ? pEdit->text().toStdString() : std::string("(no field)");
}

}  // namespace

TEST_F(KeyboardOnlyWindowTest, AnOpenedTimetableHasTheKeysAndTabStopsOnlyWhereTheFocusShows) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    QMainWindow* pWindow = OpenDemo(app);
    ASSERT_NE(pWindow, nullptr);
    ASSERT_TRUE(KeyOnlyInside(QApplication::focusWidget(), QStringLiteral("puxDocumentWindow")))
        << "the opened timetable has the keys";

    // Page Down goes to the grid: its rows move up by a page.
    CTriedyView* pGrid = KeyOnlyGrid();
    ASSERT_NE(pGrid, nullptr);
    const int nTop = pGrid->GetRowTop(0);
    KeyOnlyPress(pWindow, Qt::Key_PageDown);
    EXPECT_LT(pGrid->GetRowTop(0), nTop) << "Page Down scrolled the grid";
    KeyOnlyPress(pWindow, Qt::Key_Home);
    EXPECT_EQ(pGrid->GetRowTop(0), nTop) << "Home brought the first row back";

    // A subject's key typed with the pointer over a teacher's free cell reaches the grid too:
    // a one-card lesson of that subject appears in the cell.
    CRok& rok = *app.GetActiveFrameDocument()->m_pRok;
    int nTeachersView = -1;
    for (int i = 0; i < rok.m_lstPohlady.GetCount() && nTeachersView < 0; ++i)
        if (rok.m_lstPohlady.GetAt(i)->m_nType == PohladTeachers) nTeachersView = i;
    ASSERT_GE(nTeachersView, 0);
    app.GetMainFrame()->OnCommand(35790 + nTeachersView);
    QCoreApplication::processEvents();
    pGrid = KeyOnlyGrid();
    ASSERT_NE(pGrid, nullptr);
    CPredmet* pSubject = rok.m_lstPredmety.GetAt(0);
    pSubject->m_bTemporary = true;
    pSubject->m_strTemporaryKey = "q";
    const auto* pRow = static_cast<CVRiadok*>(pGrid->m_rows.GetAt(0));
    ASSERT_NE(pRow->m_pUcitel, nullptr);
    CVPolicko* pFree = nullptr;
    for (int i = 0; i < pGrid->m_design.GetCount() && !pFree; ++i) {
        CVPolicko* pCell = pGrid->m_design.GetCell(i);
        bool bTaken = false;
        for (CKarta* pKarta : rok.m_lstKarty)
            bTaken = bTaken || (pKarta->IsPlaced() && pKarta->m_pHodina && pKarta->m_pHodina->m_lstUcitelia.Contains(pRow->m_pUcitel) &&
                                (pKarta->m_nDays & (1 << pCell->m_nDay)) && pCell->m_nPeriod >= pKarta->m_nPeriod &&
                                pCell->m_nPeriod < pKarta->m_nPeriod + pKarta->m_pHodina->GetPeriodsPerCard());
        if (!bTaken) pFree = pCell;
    }
    ASSERT_NE(pFree, nullptr);
    int x0 = 0;
    int x1 = 0;
    pGrid->GetCellSpan(pFree, x0, x1);
    QWidget* pGridWidget = nullptr;
    for (QWidget* p : QApplication::allWidgets())
        if (auto* pView = dynamic_cast<CQtViewWidget*>(p); pView && pView->GetWindow() == pGrid) pGridWidget = p;
    ASSERT_NE(pGridWidget, nullptr);
    const QPointF at((x0 + x1) / 2, pGrid->GetRowTop(0) + pGrid->m_nRowHeight / 2);
    QMouseEvent move(QEvent::MouseMove, at, pGridWidget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pGridWidget, &move);
    ASSERT_TRUE(KeyOnlyInside(QApplication::focusWidget(), QStringLiteral("puxDocumentWindow")));
    ASSERT_NE(QApplication::focusWidget(), pGridWidget) << "the keys come through the document's frame";
    const int nLessons = rok.m_lstHodiny.GetCount();
    KeyOnlyPress(pWindow, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    ASSERT_EQ(rok.m_lstHodiny.GetCount(), nLessons + 1) << "the typed key made a lesson";
    EXPECT_EQ(rok.m_lstHodiny.GetAt(nLessons)->m_pPredmet, pSubject);

    // Once round the window with Tab: every stop is a control of its own that shows the focus
    // (no bare scroll area), and the round reaches the ribbon, the find box, the status bar's
    // zoom and the timetable again.
    QWidget* pStart = QApplication::focusWidget();
    std::vector<QWidget*> stops;
    for (int i = 0; i < 200; ++i) {
        KeyOnlyPress(pWindow, Qt::Key_Tab);
        QWidget* pFocus = QApplication::focusWidget();
        ASSERT_NE(pFocus, nullptr) << "Tab lost the focus after " << stops.size() << " stops";
        if (pFocus == pStart) break;
        stops.push_back(pFocus);
    }
    ASSERT_EQ(QApplication::focusWidget(), pStart) << "Tab came back to the timetable";
    std::set<QString> names;
    for (QWidget* p : stops) {
        EXPECT_TRUE(p->isVisible()) << p->objectName().toStdString();
        EXPECT_EQ(qobject_cast<QAbstractScrollArea*>(p), nullptr)
            << "a scroll area that shows no focus is a Tab stop: " << p->objectName().toStdString();
        names.insert(p->objectName());
    }
    for (const char* pszName : {"puxFileButton", "puxRibbonTabs", "puxFindBox", "puxZoomSlider", "cmd_57600"})
        EXPECT_TRUE(names.count(QString::fromLatin1(pszName))) << pszName;
}

namespace {

/// The key tips shown now: key -> the object name of the control it names.
std::map<QString, QString> KeyOnlyTips(QMainWindow* pWindow) {
    std::map<QString, QString> tips;
    for (QLabel* pLabel : pWindow->findChildren<QLabel*>(QStringLiteral("puxKeyTip")))
        if (pLabel->isVisible()) {
            const QString key = pLabel->property("keyTip").toString();
            EXPECT_FALSE(tips.count(key)) << "two tips " << key.toStdString();
            tips[key] = pLabel->property("keyTipFor").toString();
        }
    return tips;
}

QString KeyOnlyTipOf(const std::map<QString, QString>& tips, const QString& name) {
    for (const auto& [key, target] : tips)
        if (target == name) return key;
    return {};
}

void KeyOnlyType(QMainWindow* pWindow, const QString& key) {
    for (QChar c : key) {
        const int nKey = c.isDigit() ? Qt::Key_0 + (c.unicode() - '0') : Qt::Key_A + (c.toUpper().unicode() - 'A');
        KeyOnlyPress(pWindow, nKey, Qt::NoModifier, c.toLower());
    }
    QCoreApplication::processEvents();
}

/// Notes and closes the modal windows a tip opens.
class KeyOnlyModalWatch {
public:
    KeyOnlyModalWatch() {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* pModal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!pModal) return;
            m_seen.push_back(pModal->windowTitle().toStdString());
            pModal->reject();
        });
        m_timer.start();
    }
    std::vector<std::string> m_seen;

private:
    QTimer m_timer;
};

void KeyOnlySettle() {
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 30);
        QThread::msleep(10);
    }
}

}  // namespace

TEST_F(KeyboardOnlyWindowTest, AltShowsKeyTipsThatReachEveryTabCommandAndQuickAccessEntry) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    QMainWindow* pWindow = OpenDemo(app);
    ASSERT_NE(pWindow, nullptr);
    QWidget* pDocument = QApplication::focusWidget();
    ASSERT_TRUE(KeyOnlyInside(pDocument, QStringLiteral("puxDocumentWindow")));
    auto* pTabs = pWindow->findChild<QTabBar*>(QStringLiteral("puxRibbonTabs"));
    ASSERT_NE(pTabs, nullptr);
    EXPECT_TRUE(KeyOnlyTips(pWindow).empty());

    // Alt alone: a tip over every tab, the file menu, the find box and each quick-access
    // entry (the first nine by digits 1 to 9); the focus stays in the timetable.
    KeyOnlyPress(pWindow, Qt::Key_Alt, Qt::AltModifier);
    std::map<QString, QString> tips = KeyOnlyTips(pWindow);
    int nTabs = 0;
    for (int i = 0; i < pTabs->count(); ++i) nTabs += pTabs->isTabVisible(i) ? 1 : 0;
    int nTabTips = 0;
    for (const auto& [key, target] : tips) nTabTips += target == QStringLiteral("puxRibbonTabs") ? 1 : 0;
    EXPECT_EQ(nTabTips, nTabs);
    EXPECT_FALSE(KeyOnlyTipOf(tips, QStringLiteral("puxFileButton")).isEmpty());
    EXPECT_FALSE(KeyOnlyTipOf(tips, QStringLiteral("puxFindBox")).isEmpty());
    auto* pQuick = pWindow->findChild<QToolBar*>(QStringLiteral("puxQuickAccess"));
    ASSERT_NE(pQuick, nullptr);
    ASSERT_FALSE(pQuick->actions().isEmpty());
    EXPECT_EQ(KeyOnlyTipOf(tips, pQuick->actions().at(0)->objectName()), QStringLiteral("1"));
    EXPECT_EQ(QApplication::focusWidget(), pDocument);

    // Escape hides them; Alt again shows them, and Alt once more hides them.
    KeyOnlyPress(pWindow, Qt::Key_Escape);
    EXPECT_TRUE(KeyOnlyTips(pWindow).empty());
    KeyOnlyPress(pWindow, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_FALSE(KeyOnlyTips(pWindow).empty());
    KeyOnlyPress(pWindow, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_TRUE(KeyOnlyTips(pWindow).empty());

    // Every tab's letter opens its page and shows a tip over each control shown on it;
    // Escape steps back to the tabs' tips.
    for (int i = 0; i < pTabs->count(); ++i) {
        if (!pTabs->isTabVisible(i)) continue;
        KeyOnlyPress(pWindow, Qt::Key_Alt, Qt::AltModifier);
        tips = KeyOnlyTips(pWindow);
        QString key;
        std::vector<std::pair<int, QString>> byPlace;
        for (QLabel* pLabel : pWindow->findChildren<QLabel*>(QStringLiteral("puxKeyTip")))
            if (pLabel->isVisible() && pLabel->property("keyTipFor").toString() == QStringLiteral("puxRibbonTabs"))
                byPlace.emplace_back(pTabs->tabAt(pTabs->mapFrom(pWindow, pLabel->geometry().center() -
                                                                             QPoint(0, pLabel->height()))),
                                     pLabel->property("keyTip").toString());
        for (const auto& [nTab, tip] : byPlace)
            if (nTab == i) key = tip;
        ASSERT_FALSE(key.isEmpty()) << "no tip stands at tab " << i;
        KeyOnlyType(pWindow, key);
        EXPECT_EQ(pTabs->currentIndex(), i) << key.toStdString();
        const std::map<QString, QString> page = KeyOnlyTips(pWindow);
        EXPECT_FALSE(page.empty()) << "tab " << i;
        auto* pPages = pWindow->findChild<QStackedWidget*>(QStringLiteral("puxRibbonPages"));
        ASSERT_NE(pPages, nullptr);
        int nShown = 0;
        for (QWidget* p : pPages->currentWidget()->findChildren<QWidget*>())
            if (p->isVisible() && (qobject_cast<QAbstractButton*>(p) || qobject_cast<QComboBox*>(p))) {
                ++nShown;
                EXPECT_FALSE(KeyOnlyTipOf(page, p->objectName()).isEmpty())
                    << p->objectName().toStdString() << " on tab " << i << " has no tip";
            }
        EXPECT_EQ(static_cast<int>(page.size()), nShown);
        KeyOnlyPress(pWindow, Qt::Key_Escape);
        EXPECT_EQ(KeyOnlyTips(pWindow).size(), tips.size()) << "Escape went back to the tabs' tips";
        KeyOnlyPress(pWindow, Qt::Key_Escape);
        EXPECT_TRUE(KeyOnlyTips(pWindow).empty());
        EXPECT_EQ(QApplication::focusWidget(), pDocument);
    }

    // A command's tip runs it: Alt, the Data tab, Subjects opens the subjects' list.
    KeyOnlyModalWatch modals;
    int nData = -1;
    for (int i = 0; i < pTabs->count(); ++i)
        if (pTabs->tabText(i) == QStringLiteral("Data")) nData = i;
    ASSERT_GE(nData, 0);
    // Alt with the tab's letter held goes to the page at once.
    KeyOnlyPress(pWindow, Qt::Key_D, Qt::AltModifier, QStringLiteral("d"));
    EXPECT_EQ(pTabs->currentIndex(), nData);
    const std::map<QString, QString> data = KeyOnlyTips(pWindow);
    const QString subjects = KeyOnlyTipOf(data, QStringLiteral("cmd_32775"));
    ASSERT_FALSE(subjects.isEmpty());
    KeyOnlyType(pWindow, subjects);
    KeyOnlySettle();
    EXPECT_TRUE(KeyOnlyTips(pWindow).empty());
    ASSERT_EQ(modals.m_seen.size(), 1u);
    EXPECT_EQ(modals.m_seen[0], "Subjects");

    // The quick-access Save by its digit: the changed timetable is saved.
    CPuxDoc* pDoc = app.GetActiveFrameDocument();
    pDoc->SetModifiedFlag(true);
    KeyOnlyPress(pWindow, Qt::Key_Alt, Qt::AltModifier);
    const QString save = KeyOnlyTipOf(KeyOnlyTips(pWindow), QStringLiteral("cmd_57603"));
    ASSERT_FALSE(save.isEmpty());
    KeyOnlyType(pWindow, save);
    KeyOnlySettle();
    EXPECT_FALSE(pDoc->IsModified()) << "the quick-access Save ran";

    // The find box's tip gives it the keys; Escape there gives them back to the timetable.
    KeyOnlyPress(pWindow, Qt::Key_Alt, Qt::AltModifier);
    KeyOnlyType(pWindow, KeyOnlyTipOf(KeyOnlyTips(pWindow), QStringLiteral("puxFindBox")));
    KeyOnlySettle();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("puxFindBox"));
    KeyOnlyPress(pWindow, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), pDocument);
}

TEST_F(KeyboardOnlyWindowTest, KeyTipsStandClearOfEachOtherAndOfTheirControlsTexts) {
    // At the first level and on every tab's page: no tip covers another, and a tip of a control
    // that shows only a text (the find box, the Options button) leaves the text's middle line
    // free (over the control's left end, the find box read "Nnd" and Options "Pptions").
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    QMainWindow* pWindow = OpenDemo(app);
    ASSERT_NE(pWindow, nullptr);
    auto* pTabs = pWindow->findChild<QTabBar*>(QStringLiteral("puxRibbonTabs"));
    ASSERT_NE(pTabs, nullptr);
    auto check = [&](const std::string& where) -> int {
        SCOPED_TRACE(where);
        std::vector<QLabel*> shown;
        for (QLabel* pLabel : pWindow->findChildren<QLabel*>(QStringLiteral("puxKeyTip")))
            if (pLabel->isVisible()) shown.push_back(pLabel);
        EXPECT_FALSE(shown.empty());
        int nTextOnly = 0;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const QString key = shown[i]->property("keyTip").toString();
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                    << key.toStdString() << " covers " << shown[j]->property("keyTip").toString().toStdString();
            const QString name = shown[i]->property("keyTipFor").toString();
            auto* pControl = name.isEmpty() ? nullptr : pWindow->findChild<QWidget*>(name);
            const auto* pButton = qobject_cast<QAbstractButton*>(pControl);
            const auto* pTool = qobject_cast<QToolButton*>(pControl);
            const bool bTextOnly =
                qobject_cast<QLineEdit*>(pControl) ||
                (pButton && !pButton->text().isEmpty() && !pButton->inherits("QCheckBox") &&
                 !pButton->inherits("QRadioButton") &&
                 (pButton->icon().isNull() || (pTool && pTool->toolButtonStyle() == Qt::ToolButtonTextOnly)));
            if (!bTextOnly) continue;
            ++nTextOnly;
            const QRect control(pControl->mapTo(pWindow, QPoint(0, 0)), pControl->size());
            const QRect line(control.left(), control.center().y() - 3, control.width(), 7);
            EXPECT_FALSE(shown[i]->geometry().intersects(line))
                << key.toStdString() << " over the text of " << name.toStdString();
        }
        return nTextOnly;
    };
    KeyOnlyPress(pWindow, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_GE(check("the first level"), 2) << "the find box and the Options button";
    KeyOnlyPress(pWindow, Qt::Key_Escape);
    for (int i = 0; i < pTabs->count(); ++i) {
        if (!pTabs->isTabVisible(i)) continue;
        pTabs->setCurrentIndex(i);
        KeyOnlySettle();
        KeyOnlyPress(pWindow, Qt::Key_Alt, Qt::AltModifier);
        std::map<QString, QString> tips = KeyOnlyTips(pWindow);
        QString key;
        for (QLabel* pLabel : pWindow->findChildren<QLabel*>(QStringLiteral("puxKeyTip")))
            if (pLabel->isVisible() && pLabel->property("keyTipFor").toString() == QStringLiteral("puxRibbonTabs") &&
                pTabs->tabAt(pTabs->mapFrom(pWindow, pLabel->geometry().center() - QPoint(0, pLabel->height()))) == i)
                key = pLabel->property("keyTip").toString();
        ASSERT_FALSE(key.isEmpty()) << "no tip stands at tab " << i;
        KeyOnlyType(pWindow, key);
        KeyOnlySettle();
        check("the page of tab " + pTabs->tabText(i).toStdString());
        KeyOnlyPress(pWindow, Qt::Key_Escape);
        KeyOnlyPress(pWindow, Qt::Key_Escape);
    }
}


namespace {

/// Whether the list's widget shows the row chosen now: most of the pixels across the row's
/// middle have the highlight colour (the texts on it aside).
bool KeyOnlyRowShownChosen(QWidget* pList, CListCtrlEx& list, int nItem) {
    const CRect rect = list.GetItemRect(nItem, LVIR_BOUNDS);
    const QImage picture = pList->grab().toImage();
    const QColor highlight(GetRValue(ListColours::kHighlight), GetGValue(ListColours::kHighlight),
                           GetBValue(ListColours::kHighlight));
    const int y = (rect.top + rect.bottom) / 2;
    int nHighlight = 0;
    for (int x = 0; x < picture.width(); ++x) nHighlight += picture.pixelColor(x, y) == highlight ? 1 : 0;
    return nHighlight > picture.width() / 2;
}

}  // namespace

TEST_F(KeyboardOnlyWindowTest, AListReachedByTheKeyboardShowsItsChosenRowAndItsFocus) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    QMainWindow* pWindow = OpenDemo(app);
    ASSERT_NE(pWindow, nullptr);
    CRok& rok = *app.GetActiveFrameDocument()->m_pRok;
    // The lessons of a subject: the list has the dialog's first focus.
    CUvazokDlg dlg(rok.m_lstPredmety.GetAt(0), UvazokSubject, &rok);
    bool bRan = false;
    auto check = [&] {
        QWidget* pList = QApplication::focusWidget();
        ASSERT_NE(pList, nullptr);
        ASSERT_EQ(pList->property("puxControlId").toInt(), IDC_UVAZOK_LIST) << "the list has the first focus";
        CListCtrlEx& list = dlg.GetList();
        ASSERT_GT(list.GetItemCount(), 2);
        // Down twice: the second row is chosen, and shown chosen.
        KeyOnlyPress(pWindow, Qt::Key_Down);
        KeyOnlyPress(pWindow, Qt::Key_Down);
        ASSERT_EQ(list.GetSelectedItems(), std::vector<int>{1});
        EXPECT_TRUE(KeyOnlyRowShownChosen(pList, list, 1)) << "the chosen row shows while the list has the focus";
        EXPECT_FALSE(KeyOnlyRowShownChosen(pList, list, 0));
        // Tab to the buttons: the list shows no focus; Tab round to it again: the row shows.
        KeyOnlyPress(pWindow, Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), pList);
        EXPECT_FALSE(KeyOnlyRowShownChosen(pList, list, 1)) << "the list without the focus shows no chosen row";
        // The left edge beside the first row, without the focus and with it.
        const CRect first = list.GetItemRect(0, LVIR_BOUNDS);
        const QPoint edge(0, (first.top + first.bottom) / 2);
        const QColor without = pList->grab().toImage().pixelColor(edge);
        for (int i = 0; i < 20 && QApplication::focusWidget() != pList; ++i) KeyOnlyPress(pWindow, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), pList);
        EXPECT_TRUE(KeyOnlyRowShownChosen(pList, list, 1));
        EXPECT_NE(pList->grab().toImage().pixelColor(edge), without) << "the focus reached by Tab shows a frame";
    };
    // Once the dialog shows: the checks, then the dialog closes, whatever they found.
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!pDialog || bRan || !pDialog->isAncestorOf(QApplication::focusWidget())) return;
        bRan = true;
        check();
        pDialog->reject();
    });
    timer.start();
    dlg.DoModal();
    EXPECT_TRUE(bRan);
}

TEST_F(KeyboardOnlyWindowTest, TypingIntoAFieldTabReachedReplacesTheTextTheDialogFilledIn) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    QMainWindow* pWindow = OpenDemo(app);
    ASSERT_NE(pWindow, nullptr);
    // A new subject: typing its name fills in a short name; Tab goes to the short name, and
    // what the user types there is the short name, Enter on OK keeps both.
    CPredmet subject;
    CPredmetDlg dlg(&subject);
    bool bRan = false;
    std::string strShortShown;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!pDialog || bRan || !pDialog->isAncestorOf(QApplication::focusWidget())) return;
        bRan = true;
        ASSERT_EQ(QApplication::focusWidget()->property("puxControlId").toInt(), IDC_PREDMET_NAME);
        for (QChar c : QStringLiteral("Zoology"))
            KeyOnlyPress(pWindow, Qt::Key_A + (c.toUpper().unicode() - 'A'), Qt::NoModifier, QString(c));
        const std::string strFilled = dlg.GetDlgItemText(IDC_PREDMET_SHORT);
        EXPECT_FALSE(strFilled.empty()) << "the name filled in a short name";
        KeyOnlyPress(pWindow, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->property("puxControlId").toInt(), IDC_PREDMET_SHORT);
        KeyOnlyPress(pWindow, Qt::Key_Z, Qt::NoModifier, QStringLiteral("Z"));
        KeyOnlyPress(pWindow, Qt::Key_O, Qt::NoModifier, QStringLiteral("O"));
        strShortShown = FromQStringForTest(QApplication::focusWidget());
        // Enter in a field moves on or commits as the dialog's default button decides; OK commits.
        for (int i = 0; i < 20 && QApplication::focusWidget()->property("puxControlId").toInt() != IDOK; ++i)
            KeyOnlyPress(pWindow, Qt::Key_Tab);
        KeyOnlyPress(pWindow, Qt::Key_Return);
    });
    timer.start();
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bRan);
    EXPECT_EQ(strShortShown, "ZO");
    EXPECT_EQ(subject.m_strName, "Zoology");
    EXPECT_EQ(subject.m_strShortName, "ZO");
}

TEST_F(KeyboardOnlyWindowTest, TheTimeOffGridIsSetWithTheArrowsAndSpaceAndEnterKeepsIt) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    QMainWindow* pWindow = OpenDemo(app);
    ASSERT_NE(pWindow, nullptr);
    CRok& rok = *app.GetActiveFrameDocument()->m_pRok;
    CUcitel* pTeacher = rok.m_lstUcitelia.GetAt(0);
    ASSERT_NE(pTeacher->m_pVolno, nullptr);
    CVolno& volno = *pTeacher->m_pVolno;
    const int nPeriod = volno.GetFirstPeriod() + 2;
    // Tuesday's third period is free to teach; no other cell of Tuesday may change.
    volno.AccessCells(1, 1, 1 << 1, nPeriod, nullptr, CVolno::OpSet(kVolnoAvailable));
    CVolnoDlg dlg(pTeacher->m_pVolno, pTeacher->GetName());
    bool bRan = false;
    int nShownAfter = -1;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!pDialog || bRan || !pDialog->isAncestorOf(QApplication::focusWidget())) return;
        bRan = true;
        for (int i = 0; i < 20 && QApplication::focusWidget()->property("puxControlId").toInt() != IDC_VOLNO_GRID; ++i)
            KeyOnlyPress(pWindow, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget()->property("puxControlId").toInt(), IDC_VOLNO_GRID) << "Tab reaches the grid";
        CVolnoCtrl& grid = *dlg.GetCtrl();
        // Down once and Right twice from the first cell: Tuesday, the third period.
        KeyOnlyPress(pWindow, Qt::Key_Down);
        KeyOnlyPress(pWindow, Qt::Key_Right);
        KeyOnlyPress(pWindow, Qt::Key_Right);
        EXPECT_EQ(grid.GetCursorRow(), 1);
        EXPECT_EQ(grid.GetCursorColumn(), 2);
        EXPECT_EQ(grid.GetDisplay(1, 2), 0) << "free to teach";
        // Space steps the cell as a click does, Shift+Space back; twice forward: not available,
        // then back once: if necessary.
        KeyOnlyPress(pWindow, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        KeyOnlyPress(pWindow, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        EXPECT_EQ(grid.GetDisplay(1, 2), 2);
        KeyOnlyPress(pWindow, Qt::Key_Space, Qt::ShiftModifier, QStringLiteral(" "));
        KeyOnlyPress(pWindow, Qt::Key_Shift);  // lets go of Shift
        nShownAfter = grid.GetDisplay(1, 2);
        // Home and End go to the first and the last period of the row.
        KeyOnlyPress(pWindow, Qt::Key_End);
        EXPECT_EQ(grid.GetCursorColumn(), grid.GetColumns() - 1);
        KeyOnlyPress(pWindow, Qt::Key_Home);
        EXPECT_EQ(grid.GetCursorColumn(), 0);
        // Enter: the grid keeps no key of it, the dialog's OK takes it.
        KeyOnlyPress(pWindow, Qt::Key_Return);
    });
    timer.start();
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bRan);
    EXPECT_EQ(nShownAfter, 1);
    ASSERT_NE(volno.GetBlock(0, 0), nullptr);
    EXPECT_EQ(volno.GetBlock(0, 0)->Cell(1, nPeriod), kVolnoIfNecessary) << "OK kept the cell the keys set";
}
