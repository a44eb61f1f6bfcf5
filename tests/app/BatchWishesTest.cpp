// The batch result line tells the wishes the result breaks: a generated school with a
// no-gap wish for every teacher and one teacher who is free only around a gap. The gap is
// found in the saved document by a plain look at its cards.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "app/BatchGenerate.h"
#include "document/CPuxDoc.h"
#include "fixtures/SchoolGenerator.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"
#include "support/GapAudit.h"

namespace {

using app_test::CAppTest;

struct BatchWishesTest : CAppTest {};

TEST_F(BatchWishesTest, TheResultLineCountsTheWishesNotKept) {
    CPuxDoc doc;
    SSchoolSize size;
    size.nClasses = 3;
    size.nTeachers = 6;
    size.nRooms = 5;
    size.nLessons = 24;
    size.nStudents = 0;
    size.nPlacedPercent = 0;
    doc.AdoptRok(GenerateSchool(size, &doc));
    doc.SetTitle("wishes.pux");
    CRok& rok = *doc.m_pRok;
    rok.m_bUcitelDiery = true;
    rok.m_nUcitelDiery = 0;  // no teacher may have a gap: a wish of normal importance
    auto* pTeacher = new CUcitel;
    pTeacher->m_strName = pTeacher->m_strShortName = "Gap";
    rok.AddUcitel(pTeacher);
    const int nFirst = rok.GetFirstPeriod();
    for (int d = 0; d < 5; ++d)
        for (int h = nFirst; h < rok.GetPeriodCount(); ++h)
            if (d != 0 || (h != nFirst && h != nFirst + 2))
                pTeacher->m_pVolno->AccessCellsAt(-1, -1, d, h, nullptr, CVolno::OpSet(0));
    for (int c = 0; c < 2; ++c) {
        auto* pTrieda = new CTrieda;
        pTrieda->AttachToRok(&rok);
        pTrieda->m_strName = pTrieda->m_strShortName = "G" + std::to_string(c + 1);
        pTrieda->CreateDefaultSkupina(true);
        pTrieda->m_nManualnyBlok = 2;  // one card a week: no block to build
        rok.AddTrieda(pTrieda, true);
        auto* p = new CHodina;
        p->AttachToRok(&rok);
        p->m_pPredmet = rok.m_lstPredmety.GetAt(0);
        p->m_lstUcitelia.AddTail(pTeacher);
        p->m_lstSkupiny.AddTail(pTrieda->GetEntireSkupina());
        p->m_nCount = 1;
        rok.AddHodina(p);
        rok.CreateMissingKarta(p);
    }

    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path work = std::filesystem::path(TempFolder()) / "batch_wishes";
    std::filesystem::create_directories(work);
    std::filesystem::current_path(work);
    testing::internal::CaptureStdout();
    const int nExit = RunBatchGeneration({&doc}, "rndseed=3", std::cerr);
    const std::string strOut = testing::internal::GetCapturedStdout();
    std::filesystem::current_path(previous);
    ASSERT_EQ(nExit, 0);

    ASSERT_TRUE(TeacherHasAGap(rok, pTeacher)) << "the independent look at the document";
    std::smatch match;
    ASSERT_TRUE(std::regex_search(strOut, match, std::regex(", (\\d+) wishes not kept"))) << strOut;
    EXPECT_GE(std::stoi(match[1].str()), 1) << strOut;
    doc.OnCloseDocument();
}

}  // namespace
