// The document's services on its year: installed on every year the document makes,
// adopts or loads, each document with its own, and what the records reach through
// them (card generation of a relationship, the card gradient).

#include <gtest/gtest.h>

#include <memory>

#include "core/CFastObList.h"
#include "document/CPuxDoc.h"
#include "fixtures/SchoolGenerator.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CMHodina.h"
#include "lessons/CVztah.h"
#include "model/CRok.h"
#include "platform/CRecordingDC.h"
#include "records/CPredmet.h"

namespace {

std::unique_ptr<CRok> SmallSchool(IRokDocument* pDoc) {
    SSchoolSize size;
    size.nClasses = 3;
    size.nTeachers = 6;
    size.nRooms = 4;
    size.nLessons = 24;
    size.nStudents = 30;
    size.nPlacedPercent = 100;
    return GenerateSchool(size, pDoc);
}

}  // namespace

TEST(DocumentServices, EveryYearOfTheDocumentAnswersThroughItsOwnServices) {
    CPuxDoc doc;
    EXPECT_EQ(&doc.m_pRok->GetServices(), &doc.m_RokServices);

    doc.AdoptRok(SmallSchool(&doc));
    EXPECT_EQ(&doc.m_pRok->GetServices(), &doc.m_RokServices);

    // A copy through memory (as the generator's threads and scratch copies make them).
    CPuxDoc copy;
    copy.m_bScratchCopy = true;
    ASSERT_TRUE(copy.LoadFromBytes(doc.SaveToBytes()));
    EXPECT_EQ(&copy.m_pRok->GetServices(), &copy.m_RokServices);
    EXPECT_NE(&copy.m_pRok->GetServices(), &doc.m_pRok->GetServices());

    // A year without a document answers "nothing there".
    const auto free = SmallSchool(nullptr);
    CFastObList none;
    EXPECT_FALSE(free->GetServices().GenerateForKarta(free.get(), none));
    EXPECT_TRUE(free->GetServices().IsCardGradientAllowed());
}

TEST(DocumentServices, RelationshipGeneratesThroughTheDocument) {
    CPuxDoc doc;
    doc.AdoptRok(SmallSchool(&doc));
    CRok& rok = *doc.m_pRok;
    auto* pVztah = new CVztah;
    pVztah->AttachOwner(&rok);
    pVztah->m_lstPredmety.AddTail(rok.m_lstPredmety.GetAt(0));
    rok.m_lstVztahy.Add(pVztah);
    CFastObList expected;
    pVztah->CollectGenerateObjects(expected);
    ASSERT_GT(expected.GetCount(), 0);

    pVztah->GenerateCards();  // no generation set: nothing happens

    CPuxDoc* pSeen = nullptr;
    int nSeen = -1;
    doc.m_RokServices.m_fnGenerateCards = [&](CPuxDoc& d, CFastObList& objects) {
        pSeen = &d;
        nSeen = objects.GetCount();
        return true;
    };
    pVztah->GenerateCards();
    EXPECT_EQ(pSeen, &doc);
    EXPECT_EQ(nSeen, expected.GetCount());

    // Another year handed to the document's services is not the document's to generate.
    CPuxDoc other;
    CFastObList objects;
    EXPECT_FALSE(doc.m_RokServices.GenerateForKarta(other.m_pRok, objects));
}

TEST(DocumentServices, CardGradientFollowsTheDocument) {
    CPuxDoc doc;
    doc.AdoptRok(SmallSchool(&doc));
    CKarta* pKarta = nullptr;
    for (CKarta* p : doc.m_pRok->m_lstKarty)
        if (p->IsPlaced()) pKarta = p;
    ASSERT_NE(pKarta, nullptr);
    auto FirstFillKind = [&]() {
        CMHodina box;
        box.AddKarta(pKarta);
        CRecordingDC dc;
        box.Draw(dc, CRect(0, 0, 60, 40), CardViewStyle{}, false, false, false, false, false);
        return dc.GetEntries().at(0).kind;
    };
    EXPECT_EQ(FirstFillKind(), DrawKind::Gradient);
    doc.m_RokServices.m_bCardGradientAllowed = false;
    EXPECT_EQ(FirstFillKind(), DrawKind::FillSolidRect);
}
