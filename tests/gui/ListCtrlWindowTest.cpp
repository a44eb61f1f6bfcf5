// The report list in a real Qt window: a scroll bar when the rows outgrow it, arrow keys
// that keep the current row in view, headings whose edge drags the column's width, and
// the heading's text as its tooltip.

#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>

#include <string>

#include "GuiTestUtil.h"
#include "platform/DialogModel.h"
#include "platform/MessageBox.h"
#include "platform/qt/COwnerDrawWidget.h"
#include "ui/CListCtrlEx.h"

namespace {

constexpr int kListTemplate = 7310;
constexpr int kList = 1001;

class CListTestDlg : public CDialog {
public:
    CListTestDlg() : CDialog(kListTemplate) {}
    bool OnInitDialog() override {
        CDialog::OnInitDialog();
        m_list.Attach(this, kList);
        m_list.InsertColumn(0, "Teacher", LVCFMT_LEFT, 120);
        m_list.InsertColumn(1, "Periods a week in all classes", LVCFMT_RIGHT, 60);
        for (int i = 0; i < 40; ++i) {
            m_list.InsertItem(i, "Teacher " + std::to_string(i + 1));
            m_list.SetItemText(i, 1, std::to_string(i));
        }
        return true;
    }
    CListCtrlEx m_list;
};

void ListSendKey(QWidget* pTarget, int nKey) {
    QKeyEvent press(QEvent::KeyPress, nKey, Qt::NoModifier);
    QApplication::sendEvent(pTarget, &press);
    QKeyEvent release(QEvent::KeyRelease, nKey, Qt::NoModifier);
    QApplication::sendEvent(pTarget, &release);
}

void ListMouse(QWidget* pTarget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, pTarget->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(pTarget, &event);
}

class ListCtrlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InstallQtBackend()) << GetQtApplicationError();
        SetQuietMode(false);
        CDialogTemplate t;
        t.m_nId = kListTemplate;
        t.m_strCaption = "Teachers";
        t.m_controls = {
            {kList, EControlKind::OwnerDraw, "", "", 0, 0, {}, CRect(0, 0, 300, 200)},
            {IDOK, EControlKind::Button, "OK"},
            {IDCANCEL, EControlKind::Button, "Cancel"},
        };
        RegisterDialogTemplate(t);
    }
    void TearDown() override {
        UnregisterDialogTemplate(kListTemplate);
        UninstallQtBackend();
    }
};

TEST_F(ListCtrlWindowTest, ScrollsWithTheArrowKeysResizesColumnsAndShowsHeadingTips) {
    CListTestDlg dlg;
    bool bChecked = false;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        bChecked = true;
        auto* pList = gui_test::Ctl<pux_qt::COwnerDrawWidget>(pWindow, kList);
        ASSERT_NE(pList, nullptr);
        pList->repaint();
        CListCtrlEx& list = dlg.m_list;
        const int nPage = list.GetCountPerPage();
        ASSERT_LT(nPage, 40);
        // The rows outgrow the list: a scroll bar over all 40 rows, at the top.
        QScrollBar* pBar = pList->GetScrollBar();
        ASSERT_NE(pBar, nullptr);
        EXPECT_TRUE(pBar->isVisible());
        EXPECT_EQ(pBar->maximum(), 40 - nPage);
        EXPECT_EQ(pBar->value(), 0);

        // Down past the last visible row: the current row stays whole in view.
        pList->setFocus();
        ListSendKey(pList, Qt::Key_Down);
        for (int i = 0; i < nPage + 5; ++i) ListSendKey(pList, Qt::Key_Down);
        const int nFocus = list.GetFocusedItem();
        EXPECT_EQ(nFocus, nPage + 5);
        const CRect row = list.GetItemRect(nFocus, LVIR_BOUNDS);
        EXPECT_GE(row.top, list.m_nHeaderHeight);
        EXPECT_LE(row.bottom, list.m_clientRect.bottom);
        pList->repaint();
        EXPECT_EQ(pBar->value(), list.m_nTopIndex);
        EXPECT_GT(list.m_nTopIndex, 0);
        ListSendKey(pList, Qt::Key_End);
        EXPECT_EQ(list.GetFocusedItem(), 39);
        EXPECT_EQ(list.m_nTopIndex, 40 - nPage);
        ListSendKey(pList, Qt::Key_Home);
        EXPECT_EQ(list.m_nTopIndex, 0);

        // The scroll bar moves the rows.
        pBar->setValue(10);
        EXPECT_EQ(list.m_nTopIndex, 10);

        // Dragging the first heading's right edge widens the column.
        const int y = list.m_nHeaderHeight / 2;
        ListMouse(pList, QEvent::MouseButtonPress, QPoint(120, y), Qt::LeftButton);
        ListMouse(pList, QEvent::MouseMove, QPoint(170, y), Qt::LeftButton);
        ListMouse(pList, QEvent::MouseButtonRelease, QPoint(170, y), Qt::NoButton);
        int nWidth = 0;
        list.GetColumn(0, nullptr, &nWidth);
        EXPECT_EQ(nWidth, 170);
        EXPECT_TRUE(list.m_sortKeys.empty());  // a drag is no sorting click

        // A heading cut short shows its whole text as the tooltip; the rows show none.
        EXPECT_EQ(list.GetToolTipText(CPoint(200, y)), "Periods a week in all classes");
        EXPECT_EQ(list.GetToolTipText(CPoint(20, list.m_nHeaderHeight + 5)), "");
        QHelpEvent help(QEvent::ToolTip, QPoint(200, y), pList->mapToGlobal(QPoint(200, y)));
        EXPECT_TRUE(QApplication::sendEvent(pList, &help));

        // Columns wider than the list: a horizontal bar that moves them, above which the rows end.
        list.SetColumnWidth(1, 400);
        pList->repaint();
        QScrollBar* pHBar = pList->GetHScrollBar();
        ASSERT_NE(pHBar, nullptr);
        EXPECT_TRUE(pHBar->isVisible());
        EXPECT_EQ(pHBar->maximum(), 570 - list.m_clientRect.Width());
        EXPECT_LE(list.m_clientRect.bottom, pHBar->y());
        pHBar->setValue(100);
        EXPECT_EQ(list.m_nScrollX, 100);
        EXPECT_EQ(list.GetItemRect(0, LVIR_BOUNDS).left, -100);

        const std::string png = (gui_test::ArtifactDir() / "list-scrolled.png").string();
        EXPECT_TRUE(pWindow->grab().save(QString::fromStdString(png)));
        gui_test::Ctl<QPushButton>(pWindow, IDOK)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bChecked);
}

/// A list whose columns are wider than its place in the template but narrower than the
/// place the window gives it.
class CWideListTestDlg : public CDialog {
public:
    CWideListTestDlg() : CDialog(kListTemplate + 1) {}
    bool OnInitDialog() override {
        CDialog::OnInitDialog();
        m_list.Attach(this, kList);
        m_list.InsertColumn(0, "Teacher", LVCFMT_LEFT, 200);
        m_list.InsertColumn(1, "Periods", LVCFMT_LEFT, 200);
        m_list.InsertItem(0, "Teacher 1");
        return true;
    }
    CListCtrlEx m_list;
};

TEST_F(ListCtrlWindowTest, AListMadeWiderThanItsColumnsShowsNoSidewaysBarOnItsFirstPaint) {
    CDialogTemplate t;
    t.m_nId = kListTemplate + 1;
    t.m_strCaption = "Teachers";
    t.m_controls = {
        {kList, EControlKind::OwnerDraw, "", "", 0, 0, {}, CRect(0, 0, 300, 200)},
        {IDOK, EControlKind::Button, "OK"},
    };
    RegisterDialogTemplate(t);
    CWideListTestDlg dlg;
    bool bChecked = false;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        bChecked = true;
        auto* pList = gui_test::Ctl<pux_qt::COwnerDrawWidget>(pWindow, kList);
        ASSERT_NE(pList, nullptr);
        // At the template's width the columns scroll sideways.
        ASSERT_LT(pList->width(), 400);
        EXPECT_FALSE(pList->grab().isNull());
        ASSERT_NE(pList->GetHScrollBar(), nullptr);
        EXPECT_TRUE(pList->GetHScrollBar()->isVisible());
        // Made wider, the first paint at the new width learns it and shows no bar.
        pWindow->resize(700, pWindow->height());
        ASSERT_GT(pList->width(), 420);
        EXPECT_FALSE(pList->grab().isNull());
        EXPECT_FALSE(pList->GetHScrollBar()->isVisible());
        EXPECT_EQ(dlg.m_list.m_clientRect.Height(), pList->height());
        gui_test::Ctl<QPushButton>(pWindow, IDOK)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bChecked);
    UnregisterDialogTemplate(kListTemplate + 1);
}

}  // namespace
