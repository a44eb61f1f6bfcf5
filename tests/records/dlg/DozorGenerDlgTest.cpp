// The supervision-duty generator dialog headless: slider positions of the weights, the
// colour bands of each row's sign, OK, Defaults and Cancel, and the grid view's command
// that runs the generator after the dialog.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "ui/DialogKitFixture.h"
#include "model/CRok.h"
#include "model/IRokServices.h"
#include "records/CDozoryKriteria.h"
#include "records/dlg/CDozorGenerDlg.h"

namespace {

class DozorGenerDlgTest : public DialogKitTest {};

/// A generator the year can run; counts its runs.
struct FakeDutyGenerator : IRokServices {
    int m_nRuns = 0;
    bool RunDozorGenerator(CRok&) override {
        ++m_nRuns;
        return true;
    }
};

// A position is an index into twelve weight steps, and its sign is the sign of the weight.
// Converting a position to a weight is exact; converting back has to choose a step for weights
// that lie between two.
TEST_F(DozorGenerDlgTest, WeightsAndSliderPositions) {
    struct Case {
        double dWeight;
        int nPosition;
    };
    // 7 is 2 away from 5 and 3 away from 10, so it lands on position 3. On a tie the smaller step
    // wins: 0.5 gives 0 and 15 gives 10. The last step does not go by distance: 1999 still shows
    // as 1000, while 2000 already shows as 100000.
    const Case cases[] = {
        {0, 0},     {7, 3},     {15, 4},       {-15, -4},    {1999, 10},     {2000, 11},
        {-100000, -11}, {0.4, 0}, {0.5, 0},   {0.6, 1},     {-500, -9},
    };
    for (const Case& c : cases) EXPECT_EQ(CDozorGenerDlg::WeightToPosition(c.dWeight), c.nPosition) << c.dWeight;
    const std::array<double, 12> weights = {0, 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 100000};
    for (int p = 0; p <= 11; ++p) {
        EXPECT_DOUBLE_EQ(CDozorGenerDlg::PositionToWeight(p), weights[static_cast<std::size_t>(p)]);
        // For p = 0 the expected value is minus zero, which compares equal to zero.
        EXPECT_DOUBLE_EQ(CDozorGenerDlg::PositionToWeight(-p), -weights[static_cast<std::size_t>(p)]);
        EXPECT_EQ(CDozorGenerDlg::WeightToPosition(CDozorGenerDlg::PositionToWeight(p)), p);
    }
}

// OK writes the slider steps back, also for rows nobody touched. That is why 7 becomes 5 and 15
// becomes 10, while weights that are steps already, such as -500, stay as they were.
TEST_F(DozorGenerDlgTest, OpensOnTheYearsWeightsAndOkRoundsThemToTheSteps) {
    CDozoryKriteria year;
    year.m_aWeights[2] = 7;
    year.m_aWeights[3] = 15;
    CDozorGenerDlg dlg(&year);
    // Queued calls and clicks are played in order once DoModal runs, so the whole script has to be
    // queued before it.
    QueueCall([](CDialog& d) {
        auto& g = static_cast<CDozorGenerDlg&>(d);
        EXPECT_EQ(g.GetSlider(0).GetPos(), -9);   // -500
        EXPECT_EQ(g.GetSlider(2).GetPos(), 3);    // 7 shows at 5
        EXPECT_EQ(g.GetSlider(3).GetPos(), 4);    // 15: 10 and 20 equally near, the lower wins
        EXPECT_EQ(g.GetSlider(8).GetPos(), -11);  // -100000
        EXPECT_EQ(g.GetSlider(0).GetRangeMin(), -11);
        EXPECT_EQ(g.GetSlider(0).GetRangeMax(), 11);
        EXPECT_EQ(d.GetDlgItemText(1231), "#3207");
        EXPECT_EQ(d.GetDlgItemText(1244), "#3220");
        // Slider ids go up with the row: 1767 is row 3 and 1768 is row 4, which makes 1778 row 14,
        // the last one shown. 1779 and 1780 would be rows 15 and 16.
        for (int nId : {1779, 1780, 1245, 1246}) EXPECT_FALSE(d.GetDlgItem(nId)->IsWindowVisible()) << nId;
        EXPECT_TRUE(d.GetDlgItem(1778)->IsWindowVisible());
        EXPECT_EQ(d.GetWindowText(), "#3121");
        // A penalty row: the positive half neutral; a bonus row: the negative half neutral;
        // an either-way row: two bands on each side.
        const auto& penalty = g.GetSlider(0).m_colorList;
        // Asserted because the bands are indexed right below.
        ASSERT_EQ(penalty.size(), 3u);
        EXPECT_EQ(penalty[2].nLow, 0);
        EXPECT_EQ(penalty[2].crStart, CDozorGenerDlg::kNeutralColour);
        const auto& bonus = g.GetSlider(6).m_colorList;
        ASSERT_EQ(bonus.size(), 3u);
        EXPECT_EQ(bonus[0].nLow, -11);
        EXPECT_EQ(bonus[0].nHigh, 0);
        EXPECT_EQ(bonus[0].crEnd, CDozorGenerDlg::kNeutralColour);
        EXPECT_EQ(bonus[2].crStart, RGB(0, 255, 0));
        ASSERT_EQ(g.GetSlider(2).m_colorList.size(), 4u);
        EXPECT_EQ(g.GetSlider(2).m_colorList[0].crStart, RGB(192, 0, 0));
    });
    QueueClick(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_DOUBLE_EQ(year.m_aWeights[2], 5);
    EXPECT_DOUBLE_EQ(year.m_aWeights[3], 10);
    EXPECT_DOUBLE_EQ(year.m_aWeights[0], -500);
    EXPECT_DOUBLE_EQ(year.m_aWeights[8], -100000);
}

TEST_F(DozorGenerDlgTest, MovingASliderChangesItsWeight) {
    CDozoryKriteria year;
    CDozorGenerDlg dlg(&year);
    QueueCall([](CDialog& d) { d.GotoDlgCtrl(1767); });  // row 3: 10 at position 4
    QueueKey(VK_RIGHT);
    // Two steps to the right take the slider from 4 to 6, which is the weight 50 after OK.
    QueueKey(VK_RIGHT);
    CControlMouseEvent click;
    click.m_kind = EMouseEvent::LButtonDown;
    click.m_point = CPoint(0, 5);  // the left end of row 4's slider: the lowest value
    QueueMouse(1768, click);
    QueueCall([](CDialog& d) {
        auto& g = static_cast<CDozorGenerDlg&>(d);
        EXPECT_EQ(g.GetSlider(2).GetPos(), 6);
        EXPECT_EQ(g.GetSlider(3).GetPos(), -11);
    });
    QueueClick(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_DOUBLE_EQ(year.m_aWeights[2], 50);
    EXPECT_DOUBLE_EQ(year.m_aWeights[3], -100000);
}

// Defaults changes the dialog's working copy; the year gets the values only with OK. The year
// starts at 1.0 everywhere so that a write to row 5, whose default is 100, would show after
// Cancel.
TEST_F(DozorGenerDlgTest, DefaultsThenCancelLeavesTheYearsWeights) {
    CDozoryKriteria year;
    year.m_aWeights.fill(1.0);
    {
        CDozorGenerDlg dlg(&year);
        QueueClick(IDC_DOZOR_GENER_DEFAULTS);
        QueueCall([](CDialog& d) {
            auto& g = static_cast<CDozorGenerDlg&>(d);
            EXPECT_EQ(g.GetSlider(4).GetPos(), 7);  // 100
            EXPECT_DOUBLE_EQ(g.GetWorkingCopy().m_aWeights[4], 100);
        });
        QueueClick(IDCANCEL);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_DOUBLE_EQ(year.m_aWeights[4], 1.0);
    }
    CDozorGenerDlg dlg(&year);
    QueueClick(IDC_DOZOR_GENER_DEFAULTS);
    QueueClick(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    CDozoryKriteria defaults;
    // Exact equality also needs each default weight to be a slider step, because OK rounds to the
    // steps. A default of 7 would come back as 5 and fail here.
    EXPECT_EQ(year.m_aWeights, defaults.m_aWeights);
}

TEST_F(DozorGenerDlgTest, CommandRunsTheGenerator) {
    CRok rok;
    // 20 is a slider step, so OK leaves it unchanged and the check below can compare it directly.
    rok.m_pDozoryKriteria->m_aWeights[13] = 20;
    // The year's own generator: a year without duties has nothing to assign, and says nothing.
    QueueClick(IDOK);
    EXPECT_EQ(RunDozorGenerator(rok), IDOK);
    EXPECT_TRUE(GetAskedBoxes().empty());
    EXPECT_DOUBLE_EQ(rok.m_pDozoryKriteria->m_aWeights[13], 20);

    FakeDutyGenerator generator;
    rok.SetServices(&generator);
    QueueClick(IDOK);
    EXPECT_EQ(RunDozorGenerator(rok), IDOK);
    EXPECT_EQ(generator.m_nRuns, 1);
    QueueClick(IDCANCEL);
    EXPECT_EQ(RunDozorGenerator(rok), IDCANCEL);
    // The count is still 1, so Cancel did not reach the generator.
    EXPECT_EQ(generator.m_nRuns, 1);
    EXPECT_TRUE(GetAskedBoxes().empty());
    // The generator is declared after the year and is destroyed before it, so the year must let go
    // of the pointer first.
    rok.SetServices(nullptr);
}

}  // namespace
