// Placing a held card by a click on a grid cell: the card's periods must fit in the day,
// the last period included.

#include <gtest/gtest.h>

#include <vector>

#include "document/CPuxDoc.h"
#include "fixtures/SchoolGenerator.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CMHodina.h"
#include "model/CRok.h"
#include "platform/DialogControl.h"
#include "platform/DialogMenu.h"
#include "platform/Translate.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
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

TEST(GridPlacement, AClickWhileSectionsAreHeldPutsTheStudentIntoTheSectionThere) {
    CPuxDoc doc;
    CTriedyView grid;
    SSchoolSize size;
    size.nClasses = 6;
    size.nTeachers = 12;
    size.nRooms = 8;
    size.nLessons = 36;
    size.nStudents = 36;
    size.nSeed = 5;
    size.nPlacedPercent = 100;
    size.nElectiveSections = 2;
    doc.AdoptRok(GenerateSchool(size, &doc));
    grid.Create(nullptr, CRect(0, 0, 900, 400), 1000);
    grid.OnInitialUpdate(&doc);
    doc.ResetUndo();
    CRok& rok = *doc.m_pRok;
    // A student's request taken out of its section; the sections open to the student's class.
    CZiakPredmet* pRequest = nullptr;
    for (CZiakPredmet* p : rok.m_lstZiakPredmety)
        if (p->m_pZiak && p->GetSeminarGroup() >= 0) {
            pRequest = p;
            break;
        }
    ASSERT_NE(pRequest, nullptr);
    ASSERT_TRUE(pRequest->SetSeminarGroup(-1));
    rok.RebuildStudentGroups();
    CFastDObList sections;
    pRequest->CollectGroupDescriptors(sections);
    // A placed card of a section (sections of a subject often stand side by side).
    CKarta* pTarget = nullptr;
    CMHodina* pSection = nullptr;
    for (CObject* p : sections)
        for (CObject* h : static_cast<CMHodina*>(p)->m_lstHodina)
            for (CObject* q : static_cast<CHodina*>(h)->m_lstKarty)
                if (!pTarget && static_cast<CKarta*>(q)->IsPlaced() && static_cast<CHodina*>(h)->m_nSeminarGroup >= 0) {
                    pTarget = static_cast<CKarta*>(q);
                    pSection = static_cast<CMHodina*>(p);
                }
    ASSERT_NE(pTarget, nullptr);
    const int nGroup = static_cast<CHodina*>(pSection->m_lstHodina.GetAt(0))->m_nSeminarGroup;
    int nThere = 0;
    for (CObject* p : sections) {
        bool bHere = false;
        for (CObject* h : static_cast<CMHodina*>(p)->m_lstHodina)
            bHere = bHere || static_cast<CHodina*>(h)->HasKartaAt(-1, -1, pTarget->GetDenIndex(), pTarget->m_nPeriod);
        nThere += bHere ? 1 : 0;
    }
    // The sections held for the student, as the card pane's "#4052" holds them.
    CMHodina held;
    held.m_pRok = &rok;
    for (CObject* p : sections)
        for (CObject* q : static_cast<CMHodina*>(p)->m_lstHodina) held.AddHodina(static_cast<CHodina*>(q));
    held.AddObject(pRequest->m_pZiak);
    doc.SetPickedLesson(held);
    CVPolicko cell;
    cell.m_nTerm = -1;
    cell.m_nWeek = -1;
    cell.m_nDay = pTarget->GetDenIndex();
    cell.m_nPeriod = pTarget->m_nPeriod;
    // A time where no section lies takes nothing and keeps the sections held.
    CVPolicko empty = cell;
    empty.m_nPeriod = -1;
    EXPECT_FALSE(GridPlaceStudentInSection(*pRequest->m_pZiak, grid, doc.m_PickedHodina, &empty, 0, 0, 0));
    EXPECT_FALSE(doc.m_PickedHodina.IsEmpty());
    // Shift (or several sections there) asks which; Cancel takes nothing.
    CMHodina copy;
    copy.Assign(doc.m_PickedHodina);
    ClearMenuChoices();
    QueueMenuChoiceText(TranslateText("#1007"));
    EXPECT_FALSE(GridPlaceHeldLesson(*pRequest->m_pZiak, grid, copy, &cell, MK_SHIFT, 0, 0));
    EXPECT_LT(pRequest->GetSeminarGroup(), 0);
    // The section chosen (or the only one there, without asking) takes the student; nothing
    // is held afterwards.
    if (nThere > 1) QueueMenuChoiceText(pSection->GetText(9, 0) + " - " + pSection->GetText(2, 2));
    EXPECT_TRUE(GridPlaceHeldLesson(*pRequest->m_pZiak, grid, copy, &cell, 0, 0, 0));
    EXPECT_EQ(pRequest->GetSeminarGroup(), nGroup);
    EXPECT_TRUE(doc.m_PickedHodina.IsEmpty());
    // The student is in a section now: a second click takes nothing.
    doc.SetPickedLesson(held);
    copy.Assign(doc.m_PickedHodina);
    EXPECT_FALSE(GridPlaceHeldLesson(*pRequest->m_pZiak, grid, copy, &cell, 0, 0, 0));
    doc.ClearPickedLesson();

    // The click is one undo step: undo takes the student out of the section, redo puts the
    // student back; the placements stay as they are.
    std::vector<int> periods;
    for (CKarta* p : rok.m_lstKarty) periods.push_back(p->IsPlaced() ? p->m_nPeriod : -1);
    const auto samePlaces = [&] {
        std::vector<int> now;
        for (CKarta* p : rok.m_lstKarty) now.push_back(p->IsPlaced() ? p->m_nPeriod : -1);
        return now == periods;
    };
    ASSERT_TRUE(doc.OnUpdateEditUndo());
    doc.OnEditUndo();
    EXPECT_LT(pRequest->GetSeminarGroup(), 0) << "undo takes the student out of the section";
    EXPECT_TRUE(samePlaces());
    doc.OnEditRedo();
    EXPECT_EQ(pRequest->GetSeminarGroup(), nGroup) << "redo puts the student back";
    EXPECT_TRUE(samePlaces());
    // Undone again, and the student put elsewhere by another edit: the redo does not fit and
    // leaves that section alone.
    doc.OnEditUndo();
    int nOther = -1;
    for (CObject* p : sections) {
        const int n = static_cast<CHodina*>(static_cast<CMHodina*>(p)->m_lstHodina.GetAt(0))->m_nSeminarGroup;
        if (n >= 0 && n != nGroup) nOther = n;
    }
    if (nOther >= 0) {
        ASSERT_TRUE(pRequest->SetSeminarGroup(nOther));
        doc.OnEditRedo();
        EXPECT_EQ(pRequest->GetSeminarGroup(), nOther);
    }
    grid.Detach();
}
