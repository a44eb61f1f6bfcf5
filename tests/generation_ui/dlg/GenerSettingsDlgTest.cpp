// The generator parameters dialog (enabled states, storing, the zero period) and the
// generator statistics dialog (sums recomputed, largest first, ties in the year's order).

#include <gtest/gtest.h>

#include <memory>

#include "document/CPuxDoc.h"
#include "fixtures/SchoolGenerator.h"
#include "generation_ui/dlg/CAlgStatDlg.h"
#include "generation_ui/dlg/CGenerParamDlg.h"
#include "generation_ui/dlg/GenerRunCounters.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "records/CUcitel.h"
#include "ui/DialogKitFixture.h"

namespace {

// Checks the generator parameters dialog and the generator statistics dialog against a small
// generated school year. The fixture gives the document a new year and empties its card counters;
// a test then sets fields of the year or counters, queues the user's steps and runs the dialog
// with DoModal. Results are read back from the year itself, or from the list rows while the dialog
// is open. The counters are keyed by pointers to the year's cards, so they are cleared before and
// after each test.
class GenerSettingsDlgTest : public DialogKitTest {
protected:
    void SetUp() override {
        DialogKitTest::SetUp();
        SSchoolSize size;
        size.nClasses = 2;
        size.nTeachers = 4;
        size.nRooms = 3;
        size.nLessons = 8;
        size.nStudents = 0;
        doc.AdoptRok(GenerateSchool(size, &doc));
        GetLastGenerCardCounters(doc).clear();
    }
    void TearDown() override {
        // Done while doc and its cards still exist, since the fixture's members are destroyed only
        // after TearDown; no key is left pointing at a deleted card.
        GetLastGenerCardCounters(doc).clear();
        DialogKitTest::TearDown();
    }
    CPuxDoc doc;
};

TEST_F(GenerSettingsDlgTest, ParametersKeepTheNumberOfASwitchedOffLimitAndRefuseAWrongNumber) {
    CRok& rok = *doc.m_pRok;
    rok.m_bUcitelZaSebou = true;
    rok.m_nUcitelZaSebou = 5;
    rok.m_nZeroPeriodOff = 0;
    CGenerParamDlg dlg(&rok, &doc);
    QueueCall([](CDialog& d) {
        EXPECT_TRUE(d.GetDlgItem(IDC_GPARAM_CONSECUTIVE_EDIT)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(IDC_GPARAM_GAPS_EDIT)->IsWindowEnabled());
        EXPECT_EQ(d.GetDlgItemText(IDC_GPARAM_CONSECUTIVE_EDIT), "5");
        d.UserClick(IDC_GPARAM_CONSECUTIVE);  // off: the edit is disabled at once, the number stays
        EXPECT_FALSE(d.GetDlgItem(IDC_GPARAM_CONSECUTIVE_EDIT)->IsWindowEnabled());
        // The gaps edit is disabled and its switch stays off, yet its text is still checked on OK,
        // so the wrong number blocks the dialog.
        d.SetDlgItemText(IDC_GPARAM_GAPS_EDIT, "many");
    });
    // The first OK is refused and the second accepted, so the call queued between them sees the
    // dialog still open and can correct the text.
    QueueClick(IDOK);
    QueueCall([](CDialog& d) {
        EXPECT_FALSE(d.IsEnded());  // not a number: the dialog stays open
        d.SetDlgItemText(IDC_GPARAM_GAPS_EDIT, "12");
    });
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(rok.m_bUcitelZaSebou);
    // Switching the limit off clears only the flag; the 5 stays stored for when it is switched on
    // again.
    EXPECT_EQ(rok.m_nUcitelZaSebou, 5);
    // The 12 is stored although the gaps limit was never switched on in the dialog.
    EXPECT_EQ(rok.m_nUcitelDiery, 12);
}

TEST_F(GenerSettingsDlgTest, ZeroPeriodSwitchIsDisabledWhileTheZeroPeriodIsOffAndStoringClearsTheFlag) {
    CRok& rok = *doc.m_pRok;
    rok.m_nZeroPeriodOff = 1;
    rok.m_bAllowZeroPeriod = true;
    // Cleared so that the modified flag checked at the end can only come from the dialog.
    doc.SetModifiedFlag(false);
    CGenerParamDlg dlg(&rok, &doc);
    QueueCall([](CDialog& d) {
        EXPECT_FALSE(d.GetDlgItem(IDC_GPARAM_ZERO)->IsWindowEnabled());
        // The disabled switch still shows the stored permission.
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_GPARAM_ZERO), 1);
    });
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // OK was pressed with nothing changed, so storing alone resets the 1 to 0 and marks the
    // document modified.
    EXPECT_EQ(rok.m_nZeroPeriodOff, 0);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(GenerSettingsDlgTest, StatisticsListLargestFirstAndRecomputeEachTime) {
    CRok& rok = *doc.m_pRok;
    ASSERT_GE(rok.m_lstKarty.GetCount(), 3);
    // Must be a reference: the dialog reads the document's own counters, and a copy would leave
    // them empty.
    auto& counters = GetLastGenerCardCounters(doc);
    // The largest values go to the second and third cards and the small one to the first, so the
    // expected rows cannot come from the year's order alone.
    counters[rok.m_lstKarty.GetAt(1)] = 40;
    counters[rok.m_lstKarty.GetAt(2)] = 40;
    counters[rok.m_lstKarty.GetAt(0)] = 5;
    // The second round opens a new dialog over the same counters; sums carried over from the first
    // would show 80 instead of 40.
    for (int nRun = 0; nRun < 2; ++nRun) {
        CAlgStatDlg dlg(&doc);
        QueueCall([&rok](CDialog& d) {
            const CDialogControl* pCards = d.GetDlgItem(IDC_ALGSTAT_CARDS);
            ASSERT_EQ(pCards->GetCount(), rok.m_lstKarty.GetCount());  // cards with 0 are listed too
            EXPECT_NE(pCards->GetItemText(0).find("(40)"), std::string::npos);
            EXPECT_NE(pCards->GetItemText(1).find("(40)"), std::string::npos);
            EXPECT_NE(pCards->GetItemText(2).find("(5)"), std::string::npos);
            EXPECT_NE(pCards->GetItemText(3).find("(0)"), std::string::npos);
            EXPECT_EQ(d.GetDlgItem(IDC_ALGSTAT_TEACHERS)->GetCount(), rok.m_lstUcitelia.GetCount());
        });
        QueueClick(IDOK);
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
    // Equal sums keep the given order.
    const std::vector<std::pair<CObject*, std::int64_t>> ties = {
        {rok.m_lstUcitelia.GetAt(0), 1}, {rok.m_lstUcitelia.GetAt(1), 3}, {rok.m_lstUcitelia.GetAt(2), 3}};
    // The sums 1, 3, 3 must come out as teachers 1, 2, 0: the two equal ones keep their order and
    // the smallest moves to the end.
    const auto lines = CAlgStatDlg::FormatLines(ties);
    EXPECT_EQ(lines[0], rok.m_lstUcitelia.GetAt(1)->GetName() + " (3)");
    EXPECT_EQ(lines[1], rok.m_lstUcitelia.GetAt(2)->GetName() + " (3)");
    EXPECT_EQ(lines[2], rok.m_lstUcitelia.GetAt(0)->GetName() + " (1)");
}

}  // namespace
