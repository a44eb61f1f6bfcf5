// A whole school year with every record kind of this layer goes through the
// archive and comes back with the same records and the same links.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/CRok.h"
#include "records/CBudova.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"
#include "support/ArchiveTestUtil.h"
#include "support/TestDocument.h"

namespace {

// Builds a small year in which links of several kinds exist at once: room to building, room to
// room, class to room, teacher to class and teacher to room. The records are made with new and
// handed to the year; nothing here deletes them.
std::unique_ptr<CRok> MakeYear() {
    auto rok = std::make_unique<CRok>();
    auto* budova = new CBudova;
    budova->m_strName = "Main building";
    budova->m_strShortName = "M";
    rok->AddBudova(budova);

    std::vector<CUcebna*> rooms;
    for (int i = 0; i < 3; ++i) {
        auto* u = new CUcebna;
        u->m_strName = "Room " + std::to_string(i + 1);
        u->m_strShortName = "R" + std::to_string(i + 1);
        u->m_nCapacity = 20 + i;
        // Only the first room has a building, so the archive carries both a set link and a null
        // one.
        u->m_pBudova = i == 0 ? budova : nullptr;
        rok->AddUcebna(u);
        rooms.push_back(u);
    }
    rooms[0]->m_lstNearby.AddTail(rooms[1]);

    std::vector<CTrieda*> classes;
    for (int i = 0; i < 2; ++i) {
        auto* t = new CTrieda;
        t->AttachToRok(rok.get());
        t->m_strName = "Class " + std::to_string(i + 5);
        // i = 0 gives "Class 5" with the short name "5A", i = 1 gives "Class 6" with "6A".
        t->m_strShortName = std::to_string(i + 5) + "A";
        t->CreateDefaultSkupina(false);
        t->m_lstUcebne.AddTail(rooms[static_cast<std::size_t>(i)]);
        rok->AddTrieda(t, true);
        classes.push_back(t);
    }

    auto* teacher = new CUcitel;
    teacher->m_strFirstName = "Jana";
    teacher->m_strLastName = "Horvathova";
    teacher->m_strName = "Jana Horvathova";
    teacher->m_strShortName = "HO";
    rok->AddUcitel(teacher);
    teacher->m_lstTriedy.AddTail(classes[1]);
    teacher->GetUcebne().AddTail(rooms[2]);
    // This room is not one of the three in m_lstUcebne, so the link can't be restored by an index
    // into that list alone.
    teacher->GetUcebne().AddTail(rok->GetSpecialUcebnaByKind(UcebnaSpecialHome));
    teacher->m_pVolno->AccessCellsAt(0, 0, 1, 3, nullptr, CVolno::OpSet(0));
    return rok;
}

TEST(YearRoundTrip, ArchiveKeepsRecordsAndLinks) {
    auto src = MakeYear();
    const auto bytes = StoreYearToBytes(*src);

    CTestDocument doc;
    CRok dst(&doc);
    CArchive in(bytes);
    dst.Serialize(in);
    // Catches a reader that stops early: leftover bytes mean that reading and writing no longer
    // agree on the layout.
    EXPECT_EQ(in.GetRemaining(), 0u);

    // Stored again, the year gives the same bytes: nothing was lost or changed on the way.
    EXPECT_EQ(StoreYearToBytes(dst), bytes);

    // The counts are asserted, not just expected, because the GetAt calls below need these entries
    // to exist.
    ASSERT_EQ(dst.m_lstUcitelia.GetCount(), 1);
    ASSERT_EQ(dst.m_lstTriedy.GetCount(), 2);
    ASSERT_EQ(dst.m_lstUcebne.GetCount(), 3);
    ASSERT_EQ(dst.m_lstBudovy.GetCount(), 1);
    EXPECT_EQ(dst.m_lstSkupiny.GetCount(), src->m_lstSkupiny.GetCount());

    CUcitel* t = dst.m_lstUcitelia.GetAt(0);
    ASSERT_EQ(t->m_lstTriedy.GetCount(), 1);
    // Compares pointers, not names: the link must lead to the loaded year's own class object, and
    // an equal copy would fail. Index 1 matches classes[1] in MakeYear.
    EXPECT_EQ(t->m_lstTriedy.GetAt(0), dst.m_lstTriedy.GetAt(1));
    ASSERT_EQ(t->GetUcebne().GetCount(), 2);
    EXPECT_EQ(t->GetUcebne().GetAt(0), dst.m_lstUcebne.GetAt(2));
    EXPECT_EQ(t->GetUcebne().GetAt(1), dst.GetSpecialUcebnaByKind(UcebnaSpecialHome));
    EXPECT_EQ(t->m_pVolno->AccessCellsAt(0, 0, 1, 3, nullptr, CVolno::OpMin), 0);
    // Only the last argument differs from the line above, 4 instead of 3, and the minimum is 4
    // instead of 0. Together the two lines show that the stored zero came back and did not spread.
    EXPECT_EQ(t->m_pVolno->AccessCellsAt(0, 0, 1, 4, nullptr, CVolno::OpMin), 4);

    CTrieda* c = dst.m_lstTriedy.GetAt(0);
    ASSERT_EQ(c->m_lstUcebne.GetCount(), 1);
    EXPECT_EQ(c->m_lstUcebne.GetAt(0), dst.m_lstUcebne.GetAt(0));
    CUcebna* r0 = dst.m_lstUcebne.GetAt(0);
    EXPECT_EQ(r0->m_pBudova, dst.m_lstBudovy.GetAt(0));
    ASSERT_EQ(r0->m_lstNearby.GetCount(), 1);
    EXPECT_EQ(r0->m_lstNearby.GetAt(0), dst.m_lstUcebne.GetAt(1));
    for (CSkupina* g : dst.m_lstSkupiny) EXPECT_NE(g->m_pTrieda, nullptr);
}

TEST(YearRoundTrip, EveryTruncationIsAnArchiveError) {
    auto src = MakeYear();
    const auto bytes = StoreYearToBytes(*src);
    // Tries the lengths 0, 7, 14 and so on, strictly below the full size, so the complete archive,
    // which must load, is not among them. Length 0 is the empty archive.
    for (std::size_t cut = 0; cut < bytes.size(); cut += 7) {
        std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        // A fresh document and year for each cut, since a load that throws may leave the year half
        // filled. The document comes first so that it is destroyed after the year that points to
        // it.
        CTestDocument doc;
        CRok dst(&doc);
        CArchive in(part);
        EXPECT_THROW(dst.Serialize(in), CArchiveException) << "cut at " << cut;
    }
}

}  // namespace
