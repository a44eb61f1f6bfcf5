// A year saved in draft mode keeps its relaxation table: reopened from its file and generated,
// the teachers' gaps held strictly bind and the teachers' time off holds. A plain look at the
// cards of the result decides, over several seeds.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "app/BatchGenerate.h"
#include "document/CPuxDoc.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CDraftZlavaObject.h"
#include "model/CRok.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"

namespace {

using app_test::CAppTest;

struct DraftTableGenerationTest : CAppTest {};

TEST_F(DraftTableGenerationTest, TeachersGapsHeldStrictlyAndTimeOffHoldAfterReopening) {
    // One teacher free only on Monday's first three periods, with one card in each of two
    // classes: time off puts both cards there, and without a gap they stand side by side.
    const std::filesystem::path file = std::filesystem::path(TempFolder()) / "draft.pux";
    std::filesystem::create_directories(file.parent_path());
    int nFirst = 0;
    {
        CPuxDoc doc;
        CRok& rok = *doc.m_pRok;
        nFirst = rok.GetFirstPeriod();
        auto* pPredmet = new CPredmet;
        pPredmet->m_strName = pPredmet->m_strShortName = "Art";
        rok.AddPredmet(pPredmet);
        auto* pTeacher = new CUcitel;
        pTeacher->m_strName = pTeacher->m_strShortName = "Gap";
        rok.AddUcitel(pTeacher);
        for (int d = 0; d < rok.GetDenCount(); ++d)
            for (int h = nFirst; h < rok.GetPeriodCount(); ++h)
                if (d != 0 || h > nFirst + 2)
                    pTeacher->m_pVolno->AccessCellsAt(-1, -1, d, h, nullptr, CVolno::OpSet(0));
        for (int c = 0; c < 2; ++c) {
            auto* pTrieda = new CTrieda;
            pTrieda->AttachToRok(&rok);
            pTrieda->m_strName = pTrieda->m_strShortName = "C" + std::to_string(c + 1);
            pTrieda->CreateDefaultSkupina(true);
            pTrieda->m_nManualnyBlok = 2;
            rok.AddTrieda(pTrieda, true);
            auto* p = new CHodina;
            p->AttachToRok(&rok);
            p->m_pPredmet = pPredmet;
            p->m_lstUcitelia.AddTail(pTeacher);
            p->m_lstSkupiny.AddTail(pTrieda->GetEntireSkupina());
            p->m_nCount = 1;
            rok.AddHodina(p);
            rok.CreateMissingKarta(p);
        }
        rok.m_bUcitelDiery = true;
        rok.m_nUcitelDiery = 0;  // no teacher may have a gap
        rok.m_bDraftMode = true;
        rok.FindZlava(ZlavaTeacherTimeOff)->SetState(true, false);
        rok.FindZlava(ZlavaTeacherGaps)->SetState(true, false);
        ASSERT_TRUE(doc.OnSaveDocument(file.string())) << doc.GetLastError();
        doc.OnCloseDocument();
    }

    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path work = std::filesystem::path(TempFolder()) / "draft_work";
    std::filesystem::create_directories(work);
    std::filesystem::current_path(work);
    for (int nSeed = 1; nSeed <= 6; ++nSeed) {
        CPuxDoc doc;
        ASSERT_TRUE(doc.ReadDocumentFile(file.string())) << doc.GetLastError();
        ASSERT_TRUE(doc.m_pRok->m_bDraftMode);
        SBatchTotals totals;
        const SBatchRunResult result = BatchGenerateDocument(doc, "rndseed=" + std::to_string(nSeed), totals, nullptr);
        ASSERT_TRUE(result.m_bRan);
        std::vector<int> periods;
        for (const CKarta* pKarta : doc.m_pRok->m_lstKarty) {
            ASSERT_TRUE(pKarta->IsPlaced()) << "seed " << nSeed;
            EXPECT_EQ(pKarta->m_nDays, 1) << "time off: Monday only, seed " << nSeed;
            EXPECT_GE(pKarta->m_nPeriod, nFirst) << "seed " << nSeed;
            EXPECT_LE(pKarta->m_nPeriod, nFirst + 2) << "time off: the first three periods, seed " << nSeed;
            periods.push_back(pKarta->m_nPeriod);
        }
        ASSERT_EQ(periods.size(), 2u);
        EXPECT_EQ(std::abs(periods[0] - periods[1]), 1) << "no gap between the two cards, seed " << nSeed;
        doc.OnCloseDocument();
    }
    std::filesystem::current_path(previous);
}

}  // namespace
