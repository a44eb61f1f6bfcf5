// The time-off dialog headless: what clicks on cells and headers do, the relation grid's
// toggle, the wide dialog of 15 periods or more, OK, Cancel and the same-for-all-weeks box.

#include <gtest/gtest.h>

#include "model/CRok.h"
#include "model/CRokObject.h"
#include "records/CVolno.h"
#include "records/dlg/CVolnoDlg.h"
#include "ui/DialogKitFixture.h"

namespace {

class VolnoDlgTest : public DialogKitTest {};

/// A year of W weeks, 5 days and P periods (the zero period on) and a record owning a grid.
struct VolnoDlgYear {
    CRok rok;
    CRokObject owner;
    CVolno grid;

    VolnoDlgYear(int nKind, int nWeeks, int nPeriods) : grid(nKind) {
        EXPECT_TRUE(rok.SetObdobieCounts(1, nWeeks, 5));
        rok.EnableZeroPeriod(true);
        EXPECT_TRUE(rok.SetPeriodCount(nPeriods));
        owner.AttachOwner(&rok);
        grid.SetOwner(&owner);
    }
    int Cell(int w, int d, int p) { return grid.AccessCellsAt(0, w, d, p, nullptr, CVolno::OpMin); }
};

CPoint VolnoDlgCentre(const CRect& r) { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

/// Clicks the point of the grid with the left (step +1) or right (step -1) button.
void VolnoDlgClick(CVolnoDlg& dlg, const CPoint& point, bool bRight) {
    CControlMouseEvent e;
    e.m_kind = bRight ? EMouseEvent::RButtonUp : EMouseEvent::LButtonDown;
    e.m_point = point;
    dlg.GetCtrl()->OnMouse(e);
}

TEST_F(VolnoDlgTest, ClicksOnCellsAndRowHeadersThenOk) {
    VolnoDlgYear y(VolnoKindTeacher, 1, 8);
    y.grid.AccessCellsAt(0, 0, 1, 0, nullptr, CVolno::OpSet(kVolnoUnavailable));
    CVolnoDlg dlg(&y.grid, "Ada");
    QueueCall([](CDialog& d) {
        auto& g = static_cast<CVolnoDlg&>(d);
        CVolnoCtrl& c = *g.GetCtrl();
        EXPECT_FALSE(g.IsWide());
        EXPECT_EQ(c.GetColumns(), 8);
        EXPECT_EQ(c.GetDisplay(1, 0), 2);  // "no"
        // One term and one week: no combo boxes, no check boxes.
        for (int nId : {IDC_VOLNO_TERMS, IDC_VOLNO_WEEKS, IDC_VOLNO_SAME_TERMS, IDC_VOLNO_SAME_WEEKS})
            EXPECT_FALSE(d.GetDlgItem(nId)->IsWindowVisible()) << nId;
        VolnoDlgClick(g, VolnoDlgCentre(c.GetCellRect(0, 0)), true);   // "ok" -> "no"
        VolnoDlgClick(g, VolnoDlgCentre(c.GetCellRect(0, 1)), false);  // "ok" -> "question"
        VolnoDlgClick(g, VolnoDlgCentre(c.GetCellRect(0, 2)), false);
        VolnoDlgClick(g, VolnoDlgCentre(c.GetCellRect(0, 2)), false);  // twice: "no"
        EXPECT_EQ(c.GetDisplay(0, 0), 2);
        EXPECT_EQ(c.GetDisplay(0, 1), 1);
        EXPECT_EQ(c.GetDisplay(0, 2), 2);
        // A row header whose first period shows "no" turns the whole row to "ok".
        VolnoDlgClick(g, VolnoDlgCentre(c.GetRowHeaderRect(1)), false);
        // A column header sets the column from its first row ("ok" -> "no" with a right click).
        VolnoDlgClick(g, VolnoDlgCentre(c.GetColumnHeaderRect(5)), true);
        EXPECT_EQ(d.GetWindowText(), "#1118 - Ada");
    });
    QueueClick(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(y.Cell(0, 0, 0), kVolnoUnavailable);
    EXPECT_EQ(y.Cell(0, 0, 1), kVolnoIfNecessary);
    EXPECT_EQ(y.Cell(0, 0, 2), kVolnoUnavailable);
    for (int p = 0; p < 8; ++p) {
        if (p == 5) continue;
        EXPECT_EQ(y.Cell(0, 1, p), kVolnoAvailable) << p;
    }
    for (int d = 0; d < 5; ++d) EXPECT_EQ(y.Cell(0, d, 5), kVolnoUnavailable) << d;
    EXPECT_EQ(y.Cell(0, 2, 4), kVolnoAvailable);
}

TEST_F(VolnoDlgTest, CancelKeepsTheGrid) {
    VolnoDlgYear y(VolnoKindRoom, 1, 8);
    CVolnoDlg dlg(&y.grid, "Lab");
    QueueCall([](CDialog& d) {
        auto& g = static_cast<CVolnoDlg&>(d);
        VolnoDlgClick(g, VolnoDlgCentre(g.GetCtrl()->GetRowHeaderRect(0)), true);
    });
    QueueClick(IDCANCEL);
    ASSERT_EQ(dlg.DoModal(), IDCANCEL);
    for (int p = 0; p < 8; ++p) EXPECT_EQ(y.Cell(0, 0, p), kVolnoAvailable);
}

TEST_F(VolnoDlgTest, RelationGridsToggleBetweenAvailableAndNo) {
    VolnoDlgYear y(VolnoKindRelation, 1, 8);
    CVolnoDlg dlg(&y.grid, "");
    QueueCall([](CDialog& d) {
        auto& g = static_cast<CVolnoDlg&>(d);
        CVolnoCtrl& c = *g.GetCtrl();
        VolnoDlgClick(g, VolnoDlgCentre(c.GetCellRect(0, 0)), false);
        EXPECT_EQ(c.GetDisplay(0, 0), 2);
        VolnoDlgClick(g, VolnoDlgCentre(c.GetCellRect(0, 0)), true);
        EXPECT_EQ(c.GetDisplay(0, 0), 0);
        VolnoDlgClick(g, VolnoDlgCentre(c.GetCellRect(0, 1)), true);
        EXPECT_EQ(c.GetDisplay(0, 1), 2);
    });
    QueueClick(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(y.Cell(0, 0, 0), kVolnoAvailable);
    EXPECT_EQ(y.Cell(0, 0, 1), kVolnoUnavailable);
}

TEST_F(VolnoDlgTest, SixteenPeriodsWidenTheDialog) {
    CSize narrow;
    CSize wide;
    for (int nPeriods : {14, 16}) {
        VolnoDlgYear y(VolnoKindTeacher, 1, nPeriods);
        CVolnoDlg dlg(&y.grid, "Ada");
        QueueCall([&](CDialog& d) {
            auto& g = static_cast<CVolnoDlg&>(d);
            EXPECT_EQ(g.IsWide(), nPeriods == 16);
            (nPeriods == 16 ? wide : narrow) = g.GetCtrl()->GetPreferredSize();
        });
        QueueClick(IDCANCEL);
        dlg.DoModal();
    }
    EXPECT_EQ(wide.cx - narrow.cx, 300);  // 200 dialog units
    EXPECT_EQ(wide.cy, narrow.cy);
}

TEST_F(VolnoDlgTest, SameForAllWeeksWritesEveryWeek) {
    VolnoDlgYear y(VolnoKindTeacher, 2, 8);
    CVolnoDlg dlg(&y.grid, "Ada");
    QueueCall([](CDialog& d) {
        // Equal weeks: the box is ticked and the week combo hidden.
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_VOLNO_SAME_WEEKS), BST_CHECKED);
        EXPECT_FALSE(d.GetDlgItem(IDC_VOLNO_WEEKS)->IsWindowVisible());
        auto& g = static_cast<CVolnoDlg&>(d);
        VolnoDlgClick(g, VolnoDlgCentre(g.GetCtrl()->GetCellRect(3, 4)), true);
    });
    QueueClick(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(y.Cell(0, 3, 4), kVolnoUnavailable);
    EXPECT_EQ(y.Cell(1, 3, 4), kVolnoUnavailable);

    // Unticked, only the shown week changes.
    CVolnoDlg second(&y.grid, "Ada");
    QueueCheck(IDC_VOLNO_SAME_WEEKS, BST_UNCHECKED);
    QueueCall([](CDialog& d) {
        EXPECT_TRUE(d.GetDlgItem(IDC_VOLNO_WEEKS)->IsWindowVisible());
        auto& g = static_cast<CVolnoDlg&>(d);
        VolnoDlgClick(g, VolnoDlgCentre(g.GetCtrl()->GetCellRect(3, 4)), false);  // "no" -> "ok"
    });
    QueueClick(IDOK);
    ASSERT_EQ(second.DoModal(), IDOK);
    EXPECT_EQ(y.Cell(0, 3, 4), kVolnoAvailable);
    EXPECT_EQ(y.Cell(1, 3, 4), kVolnoUnavailable);
}

}  // namespace
