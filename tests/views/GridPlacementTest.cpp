// Placing a held card by a click on a grid cell: the card's periods must fit in the day,
// the last period included.

#include <gtest/gtest.h>

#include "document/CPuxDoc.h"
#include "fixtures/SchoolGenerator.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "views/CTriedyView.h"
#include "views/CVPolicko.h"
#include "views/GridPlacement.h"

namespace {

struct GridPlacementFixture {
    CPuxDoc doc;
    CTriedyView grid;

    GridPlacementFixture() {
        SSchoolSize size;
        size.nClasses = 2;
        size.nTeachers = 4;
        size.nRooms = 2;
        size.nLessons = 10;
        size.nStudents = 0;
        size.nSeed = 11;
        size.nPlacedPercent = 0;
        doc.AdoptRok(GenerateSchool(size, &doc));
        grid.Create(nullptr, CRect(0, 0, 900, 400), 1000);
        grid.OnInitialUpdate(&doc);
    }
    ~GridPlacementFixture() { grid.Detach(); }
    CVPolicko* Cell(int nDay, int nPeriod) {
        for (int i = 0; i < grid.m_design.GetCount(); ++i)
            if (grid.m_design.GetCell(i)->m_nDay == nDay && grid.m_design.GetCell(i)->m_nPeriod == nPeriod)
                return grid.m_design.GetCell(i);
        return nullptr;
    }
};

}  // namespace

TEST(GridPlacement, HeldCardGoesUpToTheLastPeriodWhenItsPeriodsFit) {
    struct Case {
        int nLength;    ///< periods per card minus one
        int nFromLast;  ///< target period counted back from the day's last
        bool bPlaced;
    };
    const Case cases[] = {
        {0, 0, true},   // one period on the last period
        {1, 0, false},  // two periods from the last would leave the day
        {1, 1, true},   // two periods ending on the last
        {2, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.nLength << ", from last " << c.nFromLast);
        GridPlacementFixture f;
        CRok& rok = *f.doc.m_pRok;
        CHodina* pHodina = nullptr;
        for (CHodina* p : rok.m_lstHodiny)
            if (p->m_lstKarty.GetCount() > 0 && p->m_lstSkupiny.GetCount() > 0) {
                pHodina = p;
                break;
            }
        ASSERT_NE(pHodina, nullptr);
        pHodina->m_nLength = c.nLength;
        auto* pKarta = static_cast<CKarta*>(pHodina->m_lstKarty.GetAt(0));
        ASSERT_FALSE(pKarta->IsPlaced());
        CObList held;
        held.AddTail(pKarta);
        f.doc.SetPickedCards(held, false);
        const int nPeriod = rok.GetPeriodCount() - 1 - c.nFromLast;
        CVPolicko* pCell = f.Cell(0, nPeriod);
        ASSERT_NE(pCell, nullptr);
        CTrieda* pTrieda = static_cast<CSkupina*>(pHodina->m_lstSkupiny.GetAt(0))->m_pTrieda;
        ASSERT_NE(pTrieda, nullptr);
        EXPECT_EQ(GridPlaceHeldLesson(*pTrieda, f.grid, f.doc.m_PickedHodina, pCell), c.bPlaced);
        EXPECT_EQ(pKarta->IsPlaced(), c.bPlaced);
        if (c.bPlaced) {
            EXPECT_EQ(pKarta->m_nPeriod, nPeriod);
        }
    }
}
