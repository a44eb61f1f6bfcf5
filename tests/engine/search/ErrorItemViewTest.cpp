// The front door's timetable check: the views of the error items, the summary first, and
// the views keep their generator's model alive after the list that held them is gone.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../model/GeneratorTestYear.h"
#include "engine/ErrorItemView.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CObdobie.h"
#include "model/RokTypes.h"
#include "platform/Translate.h"

namespace {

TEST(ErrorItemView, CheckListsTheSummaryFirstAndItsViewsOutliveTheList) {
    pux_gen_test::TinyYear year;
    // Two locked cards of one teacher at one position.
    CHodina* pSecond = year.AddLesson(year.s2, {year.t1}, {year.c2->GetEntireSkupina()}, 1);
    CKarta* pA = year.rok.m_lstKarty.GetAt(0);
    CKarta* pB = nullptr;
    for (CKarta* pKarta : year.rok.m_lstKarty)
        if (pKarta->m_pHodina == pSecond) pB = pKarta;
    ASSERT_NE(pB, nullptr);
    for (CKarta* pKarta : {pA, pB}) {
        ASSERT_TRUE(PlaceKarta(pKarta, 1, 2, 1, 1));
        pKarta->m_nLocked = 1;
    }

    CErrorItemView kept;
    CErrorItemView copy;
    std::string strText;
    {
        std::vector<CErrorItemView> items = CheckTimetable(year.rok, "", 0);
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items.front().GetKind(), 2);
        EXPECT_EQ(items.front().GetSettingsKey(), "points");
        const auto it = std::find_if(items.begin() + 1, items.end(), [&](const CErrorItemView& item) {
            return item.GetPlace() == year.t1 && item.GetIcon() == 1;
        });
        ASSERT_NE(it, items.end()) << "the clash of the teacher is found";
        const std::vector<CObject*> records = it->GetRowRecords();
        EXPECT_NE(std::find(records.begin(), records.end(), year.t1), records.end());
        kept = *it;
        copy = it->Clone();
        strText = it->GetColumnText(23202);
        EXPECT_FALSE(strText.empty());
    }
    // The list and every other view are gone; these two still read their items and model.
    ASSERT_FALSE(kept.IsEmpty());
    EXPECT_EQ(kept.GetColumnText(23202), strText);
    EXPECT_EQ(copy.GetColumnText(23202), strText);
    EXPECT_EQ(copy.GetPlace(), year.t1);
    // The clash's cell (first day, period 2) is marked in fault through the kept model's nodes.
    int nNumber = 0;
    EXPECT_EQ(kept.GetCellMark(year.t1, 0, 0, 0, 2, nNumber), 1);
    EXPECT_EQ(copy.GetCellMark(year.t1, 0, 0, 0, 2, nNumber), 1);
    EXPECT_EQ(kept.GetCellMark(year.t1, 0, 0, 1, 2, nNumber), 0);
    for (const CErrorItemView& member : kept.GetMembers()) EXPECT_FALSE(member.GetColumnText(23202).empty());
}

TEST(ErrorItemView, CheckNamesALessonWhoseRoomSlotHasNoRoomToChooseFromWithItsPlacedCards) {
    // The first lesson (two cards, one placed) asks for a room: "Home classroom" of a class that
    // has none, or the year's room. Only the slot with nothing to choose from is named, with a
    // detail line for each placed card, as the document places it.
    for (const bool bHome : {true, false}) {
        SCOPED_TRACE(bHome ? "home classroom of a class without one" : "the year's room");
        pux_gen_test::TinyYear year;
        CHodina* pLesson = year.rok.m_lstHodiny.GetAt(0);
        pLesson->m_nSlotCount = 1;
        if (bHome) {
            pLesson->SetSlotSpecialUcebna(UcebnaSpecialHome, 0, true);
            ASSERT_TRUE(pLesson->m_aResolvedUcebne[0].IsEmpty());
        } else {
            pLesson->GetSlotList(0).AddTail(year.room);
            pLesson->RebuildSlotUcebna();
        }
        auto* pPlaced = static_cast<CKarta*>(pLesson->m_lstKarty.GetHead());
        ASSERT_TRUE(PlaceKarta(pPlaced, 1 << 1, 3, 1, 1));

        std::vector<CErrorItemView> named;
        for (CErrorItemView& item : CheckTimetable(year.rok, "", 0))
            if (item.GetColumnText(23202) == TranslateText("#6900")) named.push_back(item);
        if (!bHome) {
            EXPECT_TRUE(named.empty());
            continue;
        }
        ASSERT_EQ(named.size(), 1u);
        EXPECT_EQ(named[0].GetPlace(), pLesson);
        EXPECT_EQ(named[0].GetIcon(), 2) << "a warning: the cards stand, without a room";
        EXPECT_EQ(named[0].GetDetails(),
                  pPlaced->GetColumnText(KartaColumnDay) + " " + pPlaced->GetColumnText(KartaColumnPeriods) + "\r\n");
        const std::vector<CObject*> records = named[0].GetRowRecords();
        EXPECT_NE(std::find(records.begin(), records.end(), year.c1), records.end()) << "the cards' class";
    }
}

}  // namespace

namespace {

TEST(ErrorItemView, CheckAfterFewerWeeksSeesNoCardInTheWeekThatIsGone) {
    // Two lessons of one teacher, each in week A or week B, both locked in week B at one
    // position: the check names the clash. With one week left, the cards of week B go off
    // the timetable, and the check names nothing.
    pux_gen_test::TinyYear year(1, 2, 5);
    CHodina* pSecond = year.AddLesson(year.s2, {year.t1}, {year.c2->GetEntireSkupina()}, 1);
    CKarta* pA = year.rok.m_lstKarty.GetAt(0);
    CKarta* pB = static_cast<CKarta*>(pSecond->m_lstKarty.GetHead());
    auto* pAnyWeek = new CTyzden;
    pAnyWeek->m_strName = pAnyWeek->m_strShortName = "A or B";
    pAnyWeek->SetAnyOne(2);
    ASSERT_TRUE(year.rok.AddObdobie(pAnyWeek));
    pA->m_pHodina->m_pTyzdenDef = pSecond->m_pTyzdenDef = pAnyWeek;
    for (CKarta* pKarta : {pA, pB}) {
        ASSERT_TRUE(PlaceKarta(pKarta, 1, 2, 1, 0b10));
        pKarta->m_nLocked = 1;
    }
    const auto clashes = [&] {
        int nCount = 0;
        for (const CErrorItemView& item : CheckTimetable(year.rok, "", 0))
            nCount += item.GetPlace() == year.t1 && item.GetIcon() == 1 ? 1 : 0;
        return nCount;
    };
    ASSERT_EQ(clashes(), 1);
    ASSERT_TRUE(year.rok.SetObdobieCounts(1, 1, 5));
    EXPECT_EQ(year.rok.TakeOffKartaOutsideTheDays(), 2);
    EXPECT_FALSE(pA->IsPlaced());
    EXPECT_FALSE(pB->IsPlaced());
    EXPECT_EQ(clashes(), 0);
}

}  // namespace
