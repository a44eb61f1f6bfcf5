// State of the generation front end that has an owner: the last run's card counters belong
// to the document (a timetable opened later, whose cards may sit at the addresses of the
// closed one's, never shows them), and the start dialog's multi-core choices to the user's
// profile (kept across starts).

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "document/CPuxDoc.h"
#include "engine/model/ProcessorCores.h"
#include "fixtures/SchoolGenerator.h"
#include "generation_ui/dlg/CGenerStartDlg.h"
#include "generation_ui/dlg/CGenerWindowHost.h"
#include "generation_ui/dlg/GenerAppSettings.h"
#include "generation_ui/dlg/GenerRunCounters.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/CProfile.h"
#include "platform/DialogRunner.h"
#include "ui/DialogKitFixture.h"

namespace {

SSchoolSize GenerOwnedSchoolSize() {
    SSchoolSize size;
    size.nClasses = 2;
    size.nTeachers = 3;
    size.nRooms = 2;
    size.nLessons = 6;
    size.nStudents = 0;
    return size;
}

std::int64_t GenerOwnedTotal(const SGenerCounterSums& sums) {
    std::int64_t n = 0;
    for (const auto& [p, count] : sums.cards) n += count;
    return n;
}

class GenerOwnedStateTest : public DialogKitTest {
protected:
    void SetUp() override {
        DialogKitTest::SetUp();
        m_profile = std::filesystem::temp_directory_path() / ("pux-gener-owned-" + std::to_string(::getpid()) + ".ini");
        std::filesystem::remove(m_profile);
        SetProfilePathOverride(m_profile);
    }
    void TearDown() override {
        SetProfilePathOverride({});
        std::filesystem::remove(m_profile);
        DialogKitTest::TearDown();
    }
    std::filesystem::path m_profile;
};

TEST_F(GenerOwnedStateTest, CardCountersGoWithTheirDocumentAndItsYear) {
    auto pFirst = std::make_unique<CPuxDoc>();
    pFirst->AdoptRok(GenerateSchool(GenerOwnedSchoolSize(), pFirst.get()));
    for (CKarta* pKarta : pFirst->m_pRok->m_lstKarty) GetLastGenerCardCounters(*pFirst)[pKarta] = 7;
    ASSERT_GT(GenerOwnedTotal(SumGenerCounters(*pFirst->m_pRok, GetLastGenerCardCounters(*pFirst))), 0);

    // The first timetable closes and another opens: its cards never show the old counts.
    pFirst.reset();
    CPuxDoc second;
    second.AdoptRok(GenerateSchool(GenerOwnedSchoolSize(), &second));
    EXPECT_TRUE(GetLastGenerCardCounters(second).empty());
    EXPECT_EQ(GenerOwnedTotal(SumGenerCounters(*second.m_pRok, GetLastGenerCardCounters(second))), 0);

    // A new year in the same document (File New, a load) starts without counters too.
    for (CKarta* pKarta : second.m_pRok->m_lstKarty) GetLastGenerCardCounters(second)[pKarta] = 3;
    second.AdoptRok(GenerateSchool(GenerOwnedSchoolSize(), &second));
    EXPECT_TRUE(GetLastGenerCardCounters(second).empty());
}

TEST_F(GenerOwnedStateTest, StartDialogsCoreChoicesLiveInTheProfile) {
    const SGenerAppSettings defaults = LoadGenerAppSettings();
    EXPECT_TRUE(defaults.bMultiCore);
    EXPECT_FALSE(defaults.bMultiCoreLimit);
    EXPECT_EQ(defaults.nCores, 0);

    CPuxDoc doc;
    doc.AdoptRok(GenerateSchool(GenerOwnedSchoolSize(), &doc));
    {
        CGenerStartDlg dlg(&doc, true);
        QueueCall([](CDialog& d) {
            EXPECT_TRUE(d.IsDlgButtonChecked(IDC_GSTART_MULTICORE));
            d.CheckDlgButton(IDC_GSTART_MULTICORE, 0);
            d.CheckDlgButton(IDC_GSTART_MULTICORE_LIMIT, 1);
            d.UserClick(IDOK);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
    EXPECT_EQ(GetProfileInt("Generator", "MultiCore", -1), 0);
    EXPECT_EQ(GetProfileInt("Generator", "MultiCoreLimit", -1), 1);
    {
        // The next start dialog (as after a restart) shows the stored choices.
        CGenerStartDlg dlg(&doc, true);
        QueueCall([](CDialog& d) {
            EXPECT_FALSE(d.IsDlgButtonChecked(IDC_GSTART_MULTICORE));
            EXPECT_TRUE(d.IsDlgButtonChecked(IDC_GSTART_MULTICORE_LIMIT));
            d.UserClick(IDCANCEL);
        });
        dlg.DoModal();
    }
    // A damaged core count reads as "count the machine's cores".
    ASSERT_TRUE(WriteProfileString("Generator", "Cores", "-5"));
    EXPECT_EQ(LoadGenerAppSettings().nCores, 0);
}

// What the generations of the window get from the start dialog's choices: "several cores" lets
// the generator use more than one thread, "leave one core free" counts one core fewer (never
// none), a core count set in the profile stands for the machine's.
TEST_F(GenerOwnedStateTest, TheWindowsGenerationsCountTheCoresTheStartDialogLeaves) {
    const int nMachine = std::max(1, CountProcessorCores());
    struct Case {
        int nMultiCore, nLimit, nCores;
        bool bSeveral;
        int nCounted;
    } cases[] = {
        {1, 0, 4, true, 4},
        {1, 1, 4, true, 3},
        {1, 1, 1, true, 1},
        {0, 0, 4, false, 4},
        {1, 1, 0, true, std::max(1, nMachine - 1)},
        {1, 0, 0, true, nMachine},
        {1, 1, 64, true, 63},
    };
    CGenerWindowHost host;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nMultiCore) + "/" + std::to_string(c.nLimit) + "/" + std::to_string(c.nCores));
        ASSERT_TRUE(WriteProfileInt("Generator", "MultiCore", c.nMultiCore));
        ASSERT_TRUE(WriteProfileInt("Generator", "MultiCoreLimit", c.nLimit));
        ASSERT_TRUE(WriteProfileInt("Generator", "Cores", c.nCores));
        EXPECT_EQ(host.AllowsSeveralCores(), c.bSeveral);
        EXPECT_EQ(host.GetProcessorCoreCount(), c.nCounted);
    }
}

}  // namespace
