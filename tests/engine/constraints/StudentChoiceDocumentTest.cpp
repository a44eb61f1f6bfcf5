// A run's seminar choices in the document: the section a student attends in each term of
// a subject whose sections may differ by term is written back with the run's result, and
// saving and reopening the document keeps it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../model/GeneratorTestYear.h"
#include "GenerateYear.h"
#include "document/Backup.h"
#include "document/CPuxDoc.h"
#include "engine/model/CParameterSeminarZiakPredmet.h"
#include "engine/model/CZiakSeminarPredmetHelper.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

namespace {

using pux_gen_test::MakeQuietHost;

/// A document with three terms: class 1A, Drama in seminar groups 1 and 2 (sections may
/// differ by term) and two students who ask for Drama.
struct SChoiceDocYear {
    CPuxDoc doc;
    CRok* pRok = nullptr;
    CTrieda* pClass = nullptr;
    CPredmet* pDrama = nullptr;
    std::vector<CZiakPredmet*> requests;

    SChoiceDocYear() {
        pRok = doc.m_pRok;
        pRok->SetObdobieCounts(3, 1, 5);
        pClass = new CTrieda;
        pClass->AttachToRok(pRok);
        pClass->m_strName = pClass->m_strShortName = "1A";
        pClass->CreateDefaultSkupina(true);
        pClass->m_nManualnyBlok = 2;
        pRok->AddTrieda(pClass, true);
        pDrama = new CPredmet;
        pDrama->m_strName = pDrama->m_strShortName = "Drama";
        pDrama->m_nRecordId = pRok->m_lstPredmety.GetNextFreeId();
        pDrama->m_bPerStudentParts = true;
        pRok->AddPredmet(pDrama);
        for (int g = 1; g <= 2; ++g) {
            auto* pUcitel = new CUcitel;
            pUcitel->m_strName = pUcitel->m_strShortName = "Teacher" + std::to_string(g);
            pRok->AddUcitel(pUcitel);
            auto* p = new CHodina;
            p->AttachToRok(pRok);
            p->m_pPredmet = pDrama;
            p->m_lstUcitelia.AddTail(pUcitel);
            p->m_lstSeminarTriedy.AddTail(pClass);
            p->m_nCount = 1;
            p->m_nSeminar = 1;
            p->m_nSeminarGroup = g;
            pRok->AddHodina(p);
            pRok->CreateMissingKarta(p);
        }
        for (int i = 0; i < 2; ++i) {
            auto* z = new CZiak(pRok);
            z->m_strFirstName = "Eva";
            z->m_strLastName = "Choice" + std::to_string(i + 1);
            z->m_strName = z->FormatFullName();
            pRok->AddZiak(z);
            z->SetTrieda(pClass);
            CZiakPredmet* r = z->GetZiakPredmet(pDrama, true);
            r->m_nImportance = 1;
            requests.push_back(r);
        }
    }
};

TEST(StudentChoiceDocument, TheTermSectionsOfARunAreSavedWithTheDocument) {
    SChoiceDocYear y;
    auto pHost = MakeQuietHost();
    // What the model holds per request and term when the result is written back. The second
    // student's second term is moved to the other section so that the terms differ.
    std::vector<std::vector<int>> chosen;
    std::vector<int> sections;
    pux_gen_test::GenerateYear(*y.pRok, pHost.get(), 5, "hsmode=1", [&](CAlgoritmus& alg) {
        for (CZiakPredmet* r : y.requests) {
            auto* h = alg.GetHelperAs<CZiakSeminarPredmetHelper>(r);
            ASSERT_NE(h, nullptr);
            ASSERT_TRUE(h->HasTermOverride());
            ASSERT_EQ(h->m_Overrides.size(), 3u);
            if (r == y.requests[1]) {
                const int nOther = h->m_nDefaultSection == 1 ? 2 : 1;
                static_cast<CParameter*>(h->m_Overrides[1])->SetValue(h->IndexOfGroup(nOther));
            }
            sections.push_back(h->m_nDefaultSection);
            chosen.push_back({h->GetTermGroup(0), h->GetTermGroup(1), h->GetTermGroup(2)});
        }
    });
    ASSERT_EQ(chosen.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_GE(sections[i], 1) << "every request gets a section";
        EXPECT_EQ(y.requests[i]->GetSeminarGroup(), sections[i]);
        // -1: the term follows the request's section.
        for (int t = 0; t < 3; ++t)
            EXPECT_EQ(y.requests[i]->m_aTermSection[static_cast<std::size_t>(t)], chosen[i][static_cast<std::size_t>(t)]);
    }
    ASSERT_GE(chosen[1][1], 1);
    EXPECT_NE(chosen[1][1], sections[1]);
    EXPECT_EQ(y.requests[1]->GetSeminarGroupForTerm(1), chosen[1][1]);

    // Saved to a file and reopened: the same section per term.
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("pux-choice-doc-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "backup");
    SetBackupFolder(dir / "backup");
    const std::string path = (dir / "students.pux").string();
    ASSERT_TRUE(y.doc.OnSaveDocument(path));
    CPuxDoc reopened;
    const bool bOpened = reopened.OnOpenDocument(path);
    SetBackupFolder({});
    fs::remove_all(dir);
    ASSERT_TRUE(bOpened);
    ASSERT_EQ(reopened.m_pRok->m_lstZiakPredmety.GetCount(), 2);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const CZiakPredmet* pRead = reopened.m_pRok->m_lstZiakPredmety.GetAt(static_cast<int>(i));
        EXPECT_EQ(pRead->GetSeminarGroup(), sections[i]);
        for (int t = 0; t < 3; ++t) {
            const int nChosen = chosen[i][static_cast<std::size_t>(t)];
            EXPECT_EQ(pRead->GetSeminarGroupForTerm(t), nChosen >= 0 ? nChosen : sections[i]);
        }
    }
}

TEST(StudentChoiceDocument, ARequestWithoutASectionKeepsNoTermSections) {
    SChoiceDocYear y;
    // Drama is forbidden for the first student: the run leaves it without a section.
    y.requests[0]->m_nImportance = 6;
    y.requests[0]->m_aTermSection = {};
    y.requests[0]->m_aTermSection.fill(2);
    auto pHost = MakeQuietHost();
    pux_gen_test::GenerateYear(*y.pRok, pHost.get(), 3, "hsmode=1");
    EXPECT_EQ(y.requests[0]->GetSeminarGroup(), -1);
    for (int n : y.requests[0]->m_aTermSection) EXPECT_EQ(n, -1);
}

}  // namespace
