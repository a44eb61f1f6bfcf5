// Remembered values: what a write-back stores for the lessons' term variables and the
// students' section choices, and how the next model build reads it back where the document
// holds no value of its own.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "GeneratorTestYear.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CParameterSeminarZiakPredmet.h"
#include "engine/model/CZiakSeminarPredmetHelper.h"
#include "engine/model/RememberedValues.h"
#include "model/CObdobie.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;

TEST(RememberedValues, TheMapHashesByParkMillerAndKeepsTheLastValue) {
    EXPECT_EQ(CRememberedValueMap::ParkMiller(1), 16807u);
    EXPECT_EQ(CRememberedValueMap::ParkMiller(127773), 2147483647u - 2836u) << "negative: plus 2^31 - 1";
    EXPECT_EQ(CRememberedValueMap::ParkMiller(0), 0u);
    CRememberedValueMap map(7);  // a small table: many keys share a bucket
    int nValue = 0;
    EXPECT_FALSE(map.Lookup(5, nValue));
    for (std::uint32_t k = 0; k < 600; ++k) map.Set(k * 127773u + 3u, static_cast<int>(k % 5) - 1);
    map.Set(3, 4);
    EXPECT_EQ(map.GetCount(), 600) << "key 3 was there already (k = 0)";
    ASSERT_TRUE(map.Lookup(3, nValue));
    EXPECT_EQ(nValue, 4);
    ASSERT_TRUE(map.Lookup(599u * 127773u + 3u, nValue));
    EXPECT_EQ(nValue, 599 % 5 - 1);
    EXPECT_FALSE(map.Lookup(4, nValue));
}

/// 1A's Drama in seminar groups 1 and 2; one student asks for it (importance 1).
struct SRememberYear {
    TinyYear y;
    CPredmet* pDrama = nullptr;
    CZiakPredmet* pRequest = nullptr;
    SRememberYear() {
        pDrama = y.AddSubject("Drama");
        for (int g = 1; g <= 2; ++g) {
            CHodina* p = y.AddLesson(pDrama, {y.t2}, {}, 1);
            p->m_lstSeminarTriedy.AddTail(y.c1);
            p->m_nSeminar = 1;
            p->m_nSeminarGroup = g;
        }
        auto* z = new CZiak(&y.rok);
        z->m_strFirstName = "Ida";
        z->m_strLastName = "Mala";
        z->m_strName = z->FormatFullName();
        y.rok.AddZiak(z);
        z->SetTrieda(y.c1);
        pRequest = z->GetZiakPredmet(pDrama, true);
        pRequest->m_nImportance = 1;
    }
};

TEST(RememberedValues, ASectionChoiceOfNoneComesBackWhereTheDocumentHoldsNone) {
    SRememberYear s;
    auto host = MakeQuietHost();
    {
        CAlgoritmus alg(&s.y.rok, "hsmode=1", false, nullptr, false, host.get());
        alg.BuildModel();
        auto* pChoice = alg.GetHelperAs<CZiakSeminarPredmetHelper>(s.pRequest);
        ASSERT_NE(pChoice, nullptr);
        EXPECT_EQ(pChoice->m_pChoiceVariable->GetValue(), -1) << "nothing remembered yet";
        pChoice->m_pChoiceVariable->SetValue(pChoice->IndexOfGroup(0));
        alg.ApplySolution();
    }
    EXPECT_EQ(s.pRequest->GetSeminarGroup(), -1) << "the document holds no section either way";
    // The section group the next model build starts from; -1 unassigned.
    const auto readChoice = [&] {
        CAlgoritmus alg(&s.y.rok, "hsmode=1", false, nullptr, false, host.get());
        alg.BuildModel();
        auto* pChoice = alg.GetHelperAs<CZiakSeminarPredmetHelper>(s.pRequest);
        return pChoice->GroupOfIndex(pChoice->m_pChoiceVariable->GetValue());
    };
    EXPECT_EQ(readChoice(), 0) << "the run chose no section on purpose: the next build starts from it";
    // A section the user gives the request since wins over the remembered value.
    s.pRequest->SetSeminarGroup(2);
    EXPECT_EQ(readChoice(), 2);
    s.pRequest->SetSeminarGroup(-1);
    // A remembered value outside the variable's values is ignored.
    GetRememberedValues(s.y.rok).m_choices.Set(CRememberedValueMap::KeyOf(s.pRequest), 99);
    EXPECT_EQ(readChoice(), -1);
}

TEST(RememberedValues, ALessonsTermComesBackWhereTheDocumentHoldsNone) {
    TinyYear y(2, 1, 5);
    auto* pAny = new CTerm;
    pAny->SetAnyOne(2);
    y.rok.AddObdobie(pAny);
    CHodina* pArt = y.rok.m_lstHodiny.GetAt(1);
    pArt->m_pTermDef = pAny;
    auto host = MakeQuietHost();
    {
        CAlgoritmus alg(&y.rok, "", false, nullptr, false, host.get());
        alg.BuildModel();
        auto* pHodina = alg.GetHelperAs<CHodinaHelper>(pArt);
        ASSERT_NE(pHodina->m_pTermVariable, nullptr);
        pHodina->m_pTermVariable->SetValue(1);
        alg.ApplySolution();
    }
    EXPECT_EQ(pArt->m_nTerms, 2) << "the second term";
    pArt->m_nTerms = 0;  // the document lost the lesson's term
    CAlgoritmus alg(&y.rok, "", false, nullptr, false, host.get());
    alg.BuildModel();
    EXPECT_EQ(alg.GetHelperAs<CHodinaHelper>(pArt)->m_pTermVariable->GetValue(), 1);
}

}  // namespace
