/*
 * Opens the dialog with a teacher's detailed limits headless and checks which controls are enabled
 * or visible and what OK writes back. Each test sets the teacher and, where needed, a year with
 * certain options, queues the user's steps, and then lets Run open the dialog, which plays them.
 * Many limits are stored as a flag and a number, and several tests check that switching the flag
 * off keeps the number. The copy button is different: it writes to other teachers at once, before
 * the dialog is closed.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "model/CRok.h"
#include "records/CBudova.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/dlg/CUcitelDetailsDlg.h"
#include "ui/CVyberDlg.h"
#include "ui/DialogKitFixture.h"

namespace {

class UcitelDetailsDlgTest : public DialogKitTest {
protected:
    /// bDuties: the teacher's year (a year of its own when it has none) uses supervision.
    static int Run(CUcitel& u, bool bDuties = false) {
        // Stands in for the year of a teacher who has none. It has to outlive the dialog, so it is
        // declared before it.
        CRok own;
        CRok* pRok = u.m_pRok;
        if (bDuties) {
            if (!pRok) u.m_pRok = pRok = &own;
            auto* pHall = new CUcebna;
            // One room that needs supervision is enough to make the duty fields appear.
            pHall->m_bNeedsSupervision = true;
            pRok->AddUcebna(pHall);
        }
        CUcitelDetailyDlg dlg(&u);
        const int nResult = dlg.DoModal();
        // The local year ends with this function, so the teacher must not keep pointing to it. A
        // year that the caller set is left in place.
        if (u.m_pRok == &own) u.m_pRok = nullptr;
        return nResult;
    }
};

// With gaps switched off in the year, the daily boxes open unchecked even though the teacher has
// code 2 stored.
TEST_F(UcitelDetailsDlgTest, GapsSwitchOffDisablesGapsAndClearsDailyCode) {
    CRok rok;
    rok.m_bUcitelDiery = false;
    CUcitel u;
    u.m_pRok = &rok;
    u.m_strName = "Eva Mala";
    u.m_nMaxGapsDayCode = 2;
    u.m_bMaxGapsWeek = 1;
    QueueCall([](CDialog& d) {
        for (int nId : {IDC_UD_GAPS_WEEK_CHECK, IDC_UD_GAPS_WEEK, IDC_UD_GAPS_DAY, IDC_UD_GAPS_DAY_STRICT,
                        IDC_UD_COPY_GAPS_DAY})
            EXPECT_FALSE(d.GetDlgItem(nId)->IsWindowEnabled()) << nId;
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_UD_GAPS_DAY), BST_UNCHECKED);
        EXPECT_FALSE(d.GetDlgItem(IDC_UD_GAPS_DAY_STRICT)->IsWindowVisible());
        EXPECT_NE(d.GetWindowText().find(" - Eva Mala"), std::string::npos);
    });
    QueueClick(IDOK);
    ASSERT_EQ(Run(u), IDOK);
    // The code is rebuilt from the two boxes, both unchecked here, so the stored 2 is replaced by
    // 0.
    EXPECT_EQ(u.m_nMaxGapsDayCode, 0);
    EXPECT_EQ(u.m_bMaxGapsWeek, 1);   // the checkbox still shows the stored flag
}

TEST_F(UcitelDetailsDlgTest, DailyGapsCodeFromTheTwoBoxes) {
    CRok rok;
    rok.m_bUcitelDiery = true;
    // The two boxes form one code: none is 0, the day box alone is 1, and both together are 2.
    for (const auto& [bDay, bStrict, nCode] : {std::tuple{false, false, 0}, {true, false, 1}, {true, true, 2}}) {
        CUcitel u;
        u.m_pRok = &rok;
        // Code 0 opens the dialog with both boxes clear, so a queued click switches a box on.
        u.m_nMaxGapsDayCode = 0;
        if (bDay) QueueClick(IDC_UD_GAPS_DAY);
        if (bStrict) QueueClick(IDC_UD_GAPS_DAY_STRICT);
        QueueClick(IDOK);
        ASSERT_EQ(Run(u), IDOK);
        EXPECT_EQ(u.m_nMaxGapsDayCode, nCode);
    }
}

TEST_F(UcitelDetailsDlgTest, PeriodsRangeBelowMinimumSwitchesLimitOff) {
    CUcitel u;
    QueueClick(IDC_UD_PERIODS_CHECK);
    // The fields become usable as soon as the box is clicked, not only when the dialog is opened
    // again.
    QueueCall([](CDialog& d) { EXPECT_TRUE(d.GetDlgItem(IDC_UD_PERIODS_MIN)->IsWindowEnabled()); });
    QueueSetText(IDC_UD_PERIODS_MIN, "5");
    QueueSetText(IDC_UD_PERIODS_MAX, "3");
    QueueClick(IDOK);
    ASSERT_EQ(Run(u), IDOK);
    // A minimum of 5 above a maximum of 3 can't be met, so the limit is switched off. Both numbers
    // are still stored as typed.
    EXPECT_EQ(u.m_bPeriodsPerDay, 0);
    EXPECT_EQ(u.m_nMinPeriodsPerDay, 5);
    EXPECT_EQ(u.m_nMaxPeriodsPerDay, 3);
}

TEST_F(UcitelDetailsDlgTest, NonIntegerKeepsDialogOpen) {
    CRok rok;
    rok.m_bUcitelZaSebou = true;
    CUcitel u;
    u.m_pRok = &rok;
    u.m_nMaxConsecutive = 4;
    SetQuietMode(true);
    QueueClick(IDC_UD_CONSEC_CHECK);
    QueueCall([](CDialog& d) { EXPECT_EQ(d.GetDlgItem(IDC_UD_CONSEC)->IsWindowEnabled(), true); });
    QueueSetText(IDC_UD_CONSEC, "abc");
    // This OK is refused because "abc" is not a whole number. The steps after it still reach the
    // same dialog, and the second OK closes it with 5.
    QueueClick(IDOK);
    QueueCall([](CDialog& d) { EXPECT_FALSE(d.IsEnded()); });
    QueueSetText(IDC_UD_CONSEC, "5");
    QueueClick(IDOK);
    ASSERT_EQ(Run(u), IDOK);
    EXPECT_EQ(u.m_nMaxConsecutive, 5);
    EXPECT_EQ(u.m_bMaxConsecutive, 1);
}

TEST_F(UcitelDetailsDlgTest, QuestionMarkedCombo) {
    struct Case {
        int bFlag, nMax, nShown, bSavedFlag, nSavedMax;
    };
    // The list has seven entries, at positions 0 to 6, and a limit of 4 sits at position 4. In the
    // first case the flag is off, so position 0 is shown, yet the stored 3 survives OK. In the
    // last case 9 has no entry, and it is kept as a number while the flag goes to 0.
    const Case cases[] = {
        {0, 3, 0, 0, 3},
        {1, 4, 4, 1, 4},
        {1, 9, -1, 0, 9},   // above the list: no selection, and saving turns it off
    };
    for (const Case& c : cases) {
        CUcitel u;
        u.m_bMaxQuestionMarked = c.bFlag;
        u.m_nMaxQuestionMarked = c.nMax;
        QueueCall([&c](CDialog& d) {
            EXPECT_EQ(d.GetDlgItem(IDC_UD_QUESTION)->GetCount(), 7);
            EXPECT_EQ(d.GetDlgItem(IDC_UD_QUESTION)->GetCurSel(), c.nShown);
        });
        QueueClick(IDOK);
        ASSERT_EQ(Run(u), IDOK);
        EXPECT_EQ(u.m_bMaxQuestionMarked, c.bSavedFlag);
        EXPECT_EQ(u.m_nMaxQuestionMarked, c.nSavedMax);
    }
}

// An empty field and -1 both mean no limit, whereas 0 is a real limit. So clearing the "2" saves
// -1, and typing "0" over an empty field saves 0.
TEST_F(UcitelDetailsDlgTest, DutyFieldsEmptyMeansNoLimit) {
    CUcitel u;
    u.m_nMinDozorovPocet = 2;
    u.m_nMaxDozorovMinut = -1;
    QueueCall([](CDialog& d) {
        EXPECT_TRUE(d.GetDlgItem(IDC_UD_DUTY_MIN_COUNT)->IsWindowVisible());
        EXPECT_EQ(d.GetDlgItemText(IDC_UD_DUTY_MIN_COUNT), "2");
        EXPECT_EQ(d.GetDlgItemText(IDC_UD_DUTY_MAX_MINUTES), "");
    });
    QueueSetText(IDC_UD_DUTY_MIN_COUNT, "");
    QueueSetText(IDC_UD_DUTY_MAX_MINUTES, "0");
    QueueClick(IDOK);
    ASSERT_EQ(Run(u, true), IDOK);
    EXPECT_EQ(u.m_nMinDozorovPocet, -1);
    EXPECT_EQ(u.m_nMaxDozorovMinut, 0);

    // A teacher without a year has no rooms to supervise, and both the duty fields and their copy
    // button are hidden.
    CUcitel v;
    QueueCall([](CDialog& d) {
        EXPECT_FALSE(d.GetDlgItem(IDC_UD_DUTY_MIN_COUNT)->IsWindowVisible());
        EXPECT_FALSE(d.GetDlgItem(IDC_UD_COPY_DUTIES)->IsWindowVisible());
    });
    QueueClick(IDCANCEL);
    Run(v, false);
}

TEST_F(UcitelDetailsDlgTest, BuildingLimits) {
    // One building: everything disabled, stored values saved back unchanged.
    {
        CUcitel u;
        u.m_bPrechodyBudov = 1;
        u.m_nMaxPrechodovBudovDen = 3;
        u.m_nMaxPrechodovBudovTyzden = -1;
        QueueCall([](CDialog& d) {
            for (int nId : {IDC_UD_BUILDING_CHECK, IDC_UD_BUILDING_DAY, IDC_UD_BUILDING_WEEK})
                EXPECT_FALSE(d.GetDlgItem(nId)->IsWindowEnabled()) << nId;
            // In the day list 3 is at position 4 and in the week list -1 is at position 0, because
            // the lists start with an entry for no limit.
            EXPECT_EQ(d.GetDlgItem(IDC_UD_BUILDING_DAY)->GetCurSel(), 4);
            EXPECT_EQ(d.GetDlgItem(IDC_UD_BUILDING_WEEK)->GetCurSel(), 0);
        });
        QueueClick(IDOK);
        ASSERT_EQ(Run(u), IDOK);
        EXPECT_EQ(u.m_bPrechodyBudov, 1);
        EXPECT_EQ(u.m_nMaxPrechodovBudovDen, 3);
        EXPECT_EQ(u.m_nMaxPrechodovBudovTyzden, -1);
    }
    // Two buildings: the combos follow the checkbox and save their item data.
    {
        CRok rok;
        rok.AddBudova(new CBudova);
        rok.AddBudova(new CBudova);
        CUcitel u;
        u.m_pRok = &rok;
        QueueCall([](CDialog& d) {
            EXPECT_TRUE(d.GetDlgItem(IDC_UD_BUILDING_CHECK)->IsWindowEnabled());
            EXPECT_FALSE(d.GetDlgItem(IDC_UD_BUILDING_DAY)->IsWindowEnabled());
        });
        QueueClick(IDC_UD_BUILDING_CHECK);
        QueueCall([](CDialog& d) { EXPECT_TRUE(d.GetDlgItem(IDC_UD_BUILDING_DAY)->IsWindowEnabled()); });
        QueueSelect(IDC_UD_BUILDING_DAY, 1);    // "0"
        // Position 2 in the week list holds 2, while position 1 in the day list holds 0. One rule
        // such as position minus one would save 1 here, so the value has to come from the item
        // data.
        QueueSelect(IDC_UD_BUILDING_WEEK, 2);   // "2"
        QueueClick(IDOK);
        ASSERT_EQ(Run(u), IDOK);
        EXPECT_EQ(u.m_bPrechodyBudov, 1);
        EXPECT_EQ(u.m_nMaxPrechodovBudovDen, 0);
        EXPECT_EQ(u.m_nMaxPrechodovBudovTyzden, 2);
    }
}

// Copying takes effect at once: it first saves the period controls into this teacher and then
// writes them to the chosen ones. Cancel afterwards takes back neither.
TEST_F(UcitelDetailsDlgTest, CopyPeriodsSurvivesCancel) {
    CRok rok;
    auto* pThis = new CUcitel;
    auto* pOther = new CUcitel;
    rok.AddUcitel(pThis);
    rok.AddUcitel(pOther);
    QueueClick(IDC_UD_PERIODS_CHECK);
    QueueSetText(IDC_UD_PERIODS_MIN, "2");
    QueueSetText(IDC_UD_PERIODS_MAX, "6");
    QueueClick(IDC_UD_COPY_PERIODS);
    QueueClick(IDC_VYBER_ALL);   // in the object selection
    // This OK closes the object selection that the copy button opened. The Cancel after it goes to
    // the details dialog.
    QueueClick(IDOK);
    QueueClick(IDCANCEL);
    ASSERT_EQ(Run(*pThis), IDCANCEL);
    EXPECT_EQ(pOther->m_bPeriodsPerDay, 1);
    EXPECT_EQ(pOther->m_nMinPeriodsPerDay, 2);
    EXPECT_EQ(pOther->m_nMaxPeriodsPerDay, 6);
    EXPECT_EQ(pThis->m_nMaxPeriodsPerDay, 6);   // the copy saved the controls first
}

}  // namespace
