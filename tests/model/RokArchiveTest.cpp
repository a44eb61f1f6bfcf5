/*
 * Stores a year to bytes, loads them into a fresh CRok and compares the two, then checks that
 * damaged bytes are refused. The round trip and the truncation test share one edited year as their
 * source, while the damaged count starts from a default one. StoreYearToBytes does the writing,
 * and a CArchive built over the bytes makes Serialize read. Each load gets its own new CRok, so
 * values left from an earlier read cannot hide a field that was not restored.
 */
#include <gtest/gtest.h>

#include <memory>

#include "model/CRok.h"
#include "platform/CArchive.h"
#include "support/ArchiveTestUtil.h"

namespace {

/// A year whose calendar and settings differ from the defaults everywhere the archive reaches.
std::unique_ptr<CRok> MakeEditedYear() {
    auto rok = std::make_unique<CRok>();
    EXPECT_TRUE(rok->SetObdobieCounts(2, 3, 6));
    rok->EnableZeroPeriod(true);
    // The count includes period 0, so 7 gives periods 0 to 6.
    EXPECT_TRUE(rok->SetPeriodCount(7));
    rok->FindPeriod(3, false)->m_time = {10, 5, 10, 50};
    // Period 4 gets no time of its own, so it reads 10:05 to 10:50 after loading only if the link
    // to period 3 was restored.
    rok->FindPeriod(4, false)->m_nInheritFrom = 3;
    auto* pBreak = new CPeriod;
    pBreak->m_bBreak = true;
    // The break shares number 4 with a lesson period; m_bBreak tells them apart, so lookups pass
    // it along with the number.
    pBreak->m_nNumber = 4;
    pBreak->m_bMarkedBreak = true;
    pBreak->m_strName = "Big break";
    rok->AddPeriod(pBreak);
    auto* pCombo = new CTyzden;
    // A fixed id lets the test find this set again in the loaded year.
    pCombo->m_nRecordId = 77;
    pCombo->m_nTyp = ObdobieOneOfSets;
    pCombo->m_masks = {0b011, 0b110};
    pCombo->m_strName = "Odd/even";
    rok->AddObdobie(pCombo);
    rok->FindDenByIndex(2)->m_strName = "Midweek";
    rok->m_nNameFormat = 5;
    rok->m_bNameFormatChosen = true;
    rok->m_strDayNames[1] = "Tuesday;Tue";
    rok->m_nBuildingTransfer = 3;
    rok->m_nSpecialMode = 2;
    rok->SetSchoolYearText("2025/2026");
    return rok;
}

TEST(RokArchive, CalendarRoundTrip) {
    auto src = MakeEditedYear();
    const auto bytes = StoreYearToBytes(*src);

    CRok dst;
    CArchive in(bytes);
    dst.Serialize(in);
    EXPECT_EQ(in.GetRemaining(), 0u);

    EXPECT_EQ(dst.GetTermCount(), 2);
    EXPECT_EQ(dst.GetTyzdenCount(), 3);
    EXPECT_EQ(dst.GetDenCount(), 6);
    EXPECT_EQ(dst.GetPeriodCount(), 7);
    EXPECT_FALSE(dst.IsZeroPeriodOff());
    EXPECT_EQ(dst.m_nNameFormat, 5);
    EXPECT_TRUE(dst.m_bNameFormatChosen);
    EXPECT_EQ(dst.m_strDayNames[1], "Tuesday;Tue");
    EXPECT_EQ(dst.m_nBuildingTransfer, 3);
    EXPECT_EQ(dst.m_nSpecialMode, 2);
    EXPECT_EQ(dst.GetSchoolYearText(), "2025/2026");

    EXPECT_EQ(dst.GetDenNameByIndex(2), "Midweek");
    CTyzden* pCombo = dst.m_lstTyzdne.FindById(77);
    ASSERT_TRUE(pCombo);
    // The owner must be the year that was loaded, not the source the bytes came from.
    EXPECT_EQ(pCombo->m_pRok, &dst);
    EXPECT_EQ(pCombo->m_masks, (std::vector<int>{0b011, 0b110}));
    EXPECT_EQ(pCombo->GetName(), "Odd/even");
    // Must hold before the loop, which indexes both lists by the same position.
    ASSERT_EQ(dst.m_lstPeriody.GetCount(), src->m_lstPeriody.GetCount());
    for (int i = 0; i < dst.m_lstPeriody.GetCount(); ++i) {
        EXPECT_EQ(dst.m_lstPeriody[i]->m_nNumber, src->m_lstPeriody[i]->m_nNumber);
        EXPECT_EQ(dst.m_lstPeriody[i]->m_bBreak, src->m_lstPeriody[i]->m_bBreak);
    }
    EXPECT_EQ(dst.GetPeriodOrBreakName(4, true, true), "Big break");
    EXPECT_TRUE(dst.FindPeriod(4, true)->m_bMarkedBreak);
    EXPECT_EQ(dst.FindPeriod(4, false)->GetBellTimes(-1, 0), (CBellTime{10, 5, 10, 50}));

    // storing what was read gives the same bytes
    EXPECT_EQ(StoreYearToBytes(dst), bytes);
}

// Every cut of the archive raises the archive exception; nothing leaks (ASan) and the
// half-read year can still be destroyed.
TEST(RokArchive, TruncatedArchiveThrows) {
    auto src = MakeEditedYear();
    const auto bytes = StoreYearToBytes(*src);
    // Runs from an empty archive to one lacking just its last byte.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        auto dst = std::make_unique<CRok>();
        CArchive in(std::move(cut));
        EXPECT_THROW(dst->Serialize(in), CArchiveException) << "cut at " << n;
    }
}

TEST(RokArchive, DamagedCountsAreRefused) {
    CRok src;
    auto bytes = StoreYearToBytes(src);
    // Two int32 values fill bytes 0 to 7, so the third starts at 8; the archive keeps its length.
    bytes[8] = 11;  // the day count (third int32)
    CRok dst;
    CArchive in(bytes);
    EXPECT_THROW(dst.Serialize(in), CArchiveException);
}

}  // namespace
