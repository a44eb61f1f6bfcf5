// The year's own parts: what this program adds to the format (the views, the draft
// relaxation table, the term, week and day the grid shows) travels at the end of the year under version 802; files of
// 803 that earlier builds wrote (the views closing the year) and files of 802 without the parts still open.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "DocumentFixtures.h"
#include "DocumentLayoutVisitors.h"
#include "model/CDraftZlavaObject.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "records/CPohlad.h"
#include "records/CUcitel.h"

using namespace docfix;

namespace {

Bytes OwnPartsTestRead(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The views of the kept 803 file: a custom view "Mine" of Adams at 140 % is current, and the
/// teachers' view has rows of 77 %.
void ExpectTheKeptViews(const CRok& rok, const std::string& when) {
    const CPohlad* pCurrent = rok.GetCurrentPohlad();
    ASSERT_NE(pCurrent, nullptr) << when;
    EXPECT_EQ(pCurrent->m_nType, PohladCustom) << when;
    EXPECT_EQ(pCurrent->GetName(), "Mine") << when;
    EXPECT_EQ(pCurrent->m_nRowHeightPercent, 140) << when;
    ASSERT_EQ(pCurrent->m_teachers.GetCount(), 1) << when;
    EXPECT_EQ(pCurrent->m_teachers.GetAt(0), rok.m_lstUcitelia.GetAt(0)) << when;
    ASSERT_NE(rok.FindPohladByType(PohladTeachers), nullptr) << when;
    EXPECT_EQ(rok.FindPohladByType(PohladTeachers)->m_nRowHeightPercent, 77) << when;
}

}  // namespace

TEST(DocumentOwnParts, AFileOf803KeepsItsViewsAndIsSavedAs802) {
    ScopedBoxes boxes;
    const Bytes kept = OwnPartsTestRead(std::filesystem::path(PUX_DOCUMENT_TEST_DATA) / "views_803.pux");
    ASSERT_GT(kept.size(), 8u);
    CPuxDoc doc;
    ASSERT_TRUE(doc.LoadFromBytes(kept));
    EXPECT_EQ(doc.m_nFileVersion, 803);
    ASSERT_EQ(doc.m_pRok->m_lstUcitelia.GetCount(), 1);
    ExpectTheKeptViews(*doc.m_pRok, "803 as read");

    // Saved again: the header says 802 and the counted signature, the views are in the year's
    // own parts, and the file walks by the layout to its closing text.
    const Bytes saved = doc.SaveToBytes();
    const std::uint8_t head[] = {0x22, 0x03, 0, 0, 5, 'Z', 'E', 'L', 'Q', 'A'};
    ASSERT_GT(saved.size(), sizeof head);
    EXPECT_EQ(0, std::memcmp(saved.data(), head, sizeof head));
    doclayout::LayoutWalker walker(saved);
    EXPECT_NO_THROW(doclayout::LayoutDocument(walker));
    EXPECT_EQ(walker.Remaining(), 0u);
    EXPECT_EQ(walker.m_counts["own parts"], 1);

    CPuxDoc again;
    ASSERT_TRUE(again.LoadFromBytes(saved));
    EXPECT_EQ(again.m_nFileVersion, 802);
    ExpectTheKeptViews(*again.m_pRok, "802 as saved");
}

TEST(DocumentOwnParts, AFileOf802WithoutThePartsOpensWithTheBuiltInViews) {
    ScopedBoxes boxes;
    CPuxDoc doc;
    auto* pUcitel = new CUcitel;
    pUcitel->SetName("Adams");
    doc.m_pRok->AddUcitel(pUcitel);
    doc.m_pRok->FindPohladByType(PohladTeachers)->m_nRowHeightPercent = 60;
    doc.m_pRok->FindZlava(ZlavaTeacherGaps)->SetState(true, false);
    Bytes bytes = doc.SaveToBytes();

    // The same file as a program without the parts wrote it: the parts cut out.
    doclayout::LayoutWalker walker(bytes);
    doclayout::LayoutDocument(walker);
    ASSERT_EQ(walker.m_ranges["own parts"].size(), 1u);
    const auto [nFirst, nEnd] = walker.m_ranges["own parts"].front();
    Bytes without(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(nFirst));
    without.insert(without.end(), bytes.begin() + static_cast<std::ptrdiff_t>(nEnd), bytes.end());

    CPuxDoc plain;
    ASSERT_TRUE(plain.LoadFromBytes(without));
    EXPECT_EQ(plain.m_pRok->m_lstUcitelia.GetCount(), 1);
    ASSERT_NE(plain.m_pRok->FindPohladByType(PohladTeachers), nullptr);
    EXPECT_EQ(plain.m_pRok->FindPohladByType(PohladTeachers)->m_nRowHeightPercent, 100) << "the built-in view";
    EXPECT_FALSE(plain.m_pRok->FindZlava(ZlavaTeacherGaps)->m_bActive);

    CPuxDoc with;
    ASSERT_TRUE(with.LoadFromBytes(bytes));
    EXPECT_EQ(with.m_pRok->FindPohladByType(PohladTeachers)->m_nRowHeightPercent, 60);
    EXPECT_TRUE(with.m_pRok->FindZlava(ZlavaTeacherGaps)->m_bActive);
}

TEST(DocumentOwnParts, TheDraftRelaxationTableTravelsWithTheYear) {
    ScopedBoxes boxes;
    CPuxDoc doc;
    CRok& rok = *doc.m_pRok;
    rok.m_bDraftMode = true;
    rok.FindZlava(ZlavaTeacherTimeOff)->SetState(true, false);
    rok.FindZlava(ZlavaTeacherGaps)->SetState(true, false);        // strict; the parent turns mixed
    rok.FindZlava(ZlavaTeacherConsecutive)->SetState(true, true);  // relaxed
    rok.FindZlava(ZlavaRelations)->SetState(true, true);
    std::vector<std::tuple<int, bool, int>> before;
    for (const CDraftZlavaObject* p : rok.m_lstZlava) before.emplace_back(p->GetKey(), p->m_bActive, p->m_nZlavaState);
    ASSERT_EQ(rok.FindZlava(ZlavaTeacherRules)->m_nZlavaState, ZlavaStateMixed);

    CPuxDoc again;
    ASSERT_TRUE(again.LoadFromBytes(doc.SaveToBytes()));
    EXPECT_TRUE(again.m_pRok->m_bDraftMode);
    std::vector<std::tuple<int, bool, int>> after;
    for (const CDraftZlavaObject* p : again.m_pRok->m_lstZlava)
        after.emplace_back(p->GetKey(), p->m_bActive, p->m_nZlavaState);
    EXPECT_EQ(after, before);
}

TEST(DocumentOwnParts, TheTermWeekAndDayChosenInTheGridAreThereAfterSaveAndReopen) {
    ScopedBoxes boxes;
    CPuxDoc doc;
    CRok& rok = *doc.m_pRok;
    ASSERT_TRUE(rok.SetObdobieCounts(2, 2, 5));
    // Nothing chosen: the file carries no choice (it saves as a file without one).
    {
        const Bytes bytes = doc.SaveToBytes();
        doclayout::LayoutWalker walker(bytes);
        EXPECT_NO_THROW(doclayout::LayoutDocument(walker));
        EXPECT_EQ(walker.m_counts["calendar choice part"], 0);
    }
    // The ribbon's galleries: the second term, week B and the third day (single entries).
    const auto placeOf = [](const CFastObList& list, int nIndex) {
        for (int i = 0; i < list.GetCount(); ++i) {
            const auto* p = static_cast<const CObdobie*>(list.GetAt(i));
            if (p->m_nTyp == ObdobieSingle && p->m_nIndex == nIndex) return i;
        }
        return -1;
    };
    const int nTerm = placeOf(rok.m_lstTermy, 1), nWeek = placeOf(rok.m_lstTyzdne, 1), nDay = placeOf(rok.m_lstDni, 2);
    ASSERT_TRUE(nTerm >= 0 && nWeek >= 0 && nDay >= 0);
    ASSERT_TRUE(doc.OnGalleryCommand(37969 + nTerm));
    ASSERT_TRUE(doc.OnGalleryCommand(38801 + nWeek));
    ASSERT_TRUE(doc.OnGalleryCommand(40284 + nDay));
    ASSERT_EQ(rok.GetCurrentIndexRange(ObdobieWeeks), std::make_pair(1, 1));

    const Bytes saved = doc.SaveToBytes();
    doclayout::LayoutWalker walker(saved);
    EXPECT_NO_THROW(doclayout::LayoutDocument(walker));
    EXPECT_EQ(walker.Remaining(), 0u);
    EXPECT_EQ(walker.m_counts["calendar choice part"], 1);
    CPuxDoc again;
    ASSERT_TRUE(again.LoadFromBytes(saved));
    EXPECT_EQ(again.m_pRok->GetCurrentIndexRange(ObdobieTerms), std::make_pair(1, 1));
    EXPECT_EQ(again.m_pRok->GetCurrentIndexRange(ObdobieWeeks), std::make_pair(1, 1));
    EXPECT_EQ(again.m_pRok->GetCurrentIndexRange(ObdobieDays), std::make_pair(2, 2));
    ASSERT_NE(again.m_pRok->GetCurrentObdobie(ObdobieWeeks), nullptr);
    EXPECT_EQ(again.m_pRok->GetCurrentObdobie(ObdobieWeeks)->GetName(), rok.GetCurrentObdobie(ObdobieWeeks)->GetName());

    // All weeks again: the choice leaves the file once nothing but "all" is chosen.
    for (int nKind : {ObdobieTerms, ObdobieWeeks, ObdobieDays}) again.m_pRok->SetCurrentObdobie(nKind, nullptr);
    const Bytes resaved = again.SaveToBytes();
    doclayout::LayoutWalker plain(resaved);
    EXPECT_NO_THROW(doclayout::LayoutDocument(plain));
    EXPECT_EQ(plain.m_counts["calendar choice part"], 0);
}
