// Converted real schools (tests/generation_ui/data, from example schools of another
// timetabling program) made impossible on purpose: a teacher with more lessons than free
// periods, a room that two classes need at once, a relationship that contradicts another.
// The advisor or the generation test names the cause and points to the record.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "document/CPuxDoc.h"
#include "generation_ui/dlg/CAdvisorTask.h"
#include "generation_ui/dlg/GenerationTest.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CVztah.h"
#include "model/CRok.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"
#include "ui/DialogKitFixture.h"

namespace {

class ImpossibleSchoolTest : public DialogKitTest {
protected:
    void Open(const char* pszName) {
        ASSERT_TRUE(school.OnOpenDocument(std::string(PUX_GENERATION_UI_TEST_DATA) + "/" + pszName)) << pszName;
        ASSERT_NE(school.m_pRok, nullptr);
    }
    /// The periods a week of the lessons that match.
    static int Need(const CRok& rok, const std::function<bool(const CHodina&)>& of) {
        int n = 0;
        for (CHodina* pHodina : rok.m_lstHodiny)
            if (of(*pHodina)) n += pHodina->m_nCount * (pHodina->m_nLength + 1);
        return n;
    }
    /// Crosses out every position of the record's week but the first nKeep.
    static void BlockAllBut(CRokObject* pRecord, int nKeep) {
        CRok* pRok = pRecord->GetOwningRok();
        for (int d = 0; d < pRok->GetDenCount(); ++d)
            for (int h = pRok->GetFirstPeriod(); h < pRok->GetPeriodCount(); ++h) {
                const bool bKeep = nKeep > 0;
                if (bKeep) --nKeep;
                pRecord->m_pVolno->AccessCellsAt(0, 0, d, h, nullptr,
                                                 CVolno::OpSet(bKeep ? kVolnoAvailable : kVolnoUnavailable));
            }
    }
    static bool OfClass(const CHodina& hodina, const CTrieda* pTrieda) {
        for (CObject* p : hodina.m_lstSkupiny)
            if (static_cast<CSkupina*>(p)->m_pTrieda == pTrieda) return true;
        return false;
    }
    CPuxDoc school;
};

TEST_F(ImpossibleSchoolTest, ATeacherWithMoreLessonsThanFreePeriods) {
    Open("hopwood.pux");
    CRok& rok = *school.m_pRok;
    BuildAdvisorTasks(school);
    ASSERT_FALSE(FindAdvisorTask(school, 1)->m_bFound) << FindAdvisorTask(school, 1)->GetMessage();
    // The busiest teacher keeps one free position fewer than the periods taught.
    CUcitel* pTeacher = nullptr;
    int nMost = 0;
    for (CUcitel* p : rok.m_lstUcitelia) {
        const int n = Need(rok, [p](const CHodina& h) { return h.m_lstUcitelia.Contains(p); });
        if (n > nMost) {
            nMost = n;
            pTeacher = p;
        }
    }
    ASSERT_NE(pTeacher, nullptr);
    BlockAllBut(pTeacher, nMost - 1);
    BuildAdvisorTasks(school);
    CAdvisorTask* pTask = FindAdvisorTask(school, 1);
    EXPECT_TRUE(pTask->m_bFound);
    EXPECT_EQ(pTask->m_pObject, pTeacher);
    EXPECT_NE(pTask->GetMessage().find(pTeacher->GetName()), std::string::npos) << pTask->GetMessage();
    EXPECT_TRUE(HasBlockingAdvisorTask(school)) << "the generation does not start";
}

TEST_F(ImpossibleSchoolTest, ARoomTwoClassesNeedAtOnce) {
    Open("argentina.pux");
    CRok& rok = *school.m_pRok;
    ASSERT_GE(rok.m_lstTriedy.GetCount(), 2);
    ASSERT_GE(rok.m_lstUcebne.GetCount(), 1);
    BuildAdvisorTasks(school);
    ASSERT_FALSE(FindAdvisorTask(school, 2)->m_bFound) << FindAdvisorTask(school, 2)->GetMessage();
    // Every lesson of the first two classes may take only the first room: the two classes
    // need it at once for more periods than the week has.
    CUcebna* pRoom = rok.m_lstUcebne.GetAt(0);
    const CTrieda* pFirst = rok.m_lstTriedy.GetAt(0);
    const CTrieda* pSecond = rok.m_lstTriedy.GetAt(1);
    for (CHodina* pHodina : rok.m_lstHodiny) {
        if (!OfClass(*pHodina, pFirst) && !OfClass(*pHodina, pSecond)) continue;
        // The lesson's own room list: the resolved lists follow from it.
        pHodina->m_nSlotCount = std::max(pHodina->m_nSlotCount, 1);
        pHodina->GetSlotList(0).RemoveAll();
        pHodina->GetSlotList(0).AddTail(pRoom);
        pHodina->RebuildSlotUcebna();
    }
    BuildAdvisorTasks(school);
    CAdvisorTask* pTask = FindAdvisorTask(school, 2);
    EXPECT_TRUE(pTask->m_bFound);
    EXPECT_EQ(pTask->m_pObject, pRoom);
    EXPECT_NE(pTask->GetMessage().find(pRoom->GetName()), std::string::npos) << pTask->GetMessage();
    EXPECT_TRUE(HasBlockingAdvisorTask(school));
}

TEST_F(ImpossibleSchoolTest, ARelationshipThatContradictsAnother) {
    Open("primaria.pux");
    CRok& rok = *school.m_pRok;
    // Two subjects of the first class must share a day and must not share a day.
    CTrieda* pClass = rok.m_lstTriedy.GetAt(0);
    std::vector<CPredmet*> subjects;
    for (CHodina* p : rok.m_lstHodiny)
        if (OfClass(*p, pClass) && p->m_pPredmet &&
            std::find(subjects.begin(), subjects.end(), p->m_pPredmet) == subjects.end())
            subjects.push_back(p->m_pPredmet);
    ASSERT_GE(subjects.size(), 2u);
    std::set<CObject*> contradicting;
    for (int nTyp : {VztahMusiaVJedenDenAnyOrder, VztahNesmuVJedenDen}) {
        auto* p = new CVztah;
        p->SetTyp(nTyp);
        p->m_bVsetkyTriedy = 0;
        p->m_lstTriedy.AddTail(pClass);
        p->m_lstPredmety.AddTail(subjects[0]);
        p->m_lstPredmety.AddTail(subjects[1]);
        p->m_nImportance = ImportanceStrict;
        rok.m_lstVztahy.Add(p);
        contradicting.insert(p);
    }
    const auto cardPlaces = [&rok] {
        std::vector<int> places;
        for (CKarta* p : rok.m_lstKarty) places.insert(places.end(), {p->m_nDays, p->m_nPeriod});
        return places;
    };
    const std::vector<int> before = cardPlaces();

    // The test's first phase generates the whole year and lists the rules it had to break:
    // one line names the class and the broken rule, and its record is one of the two.
    CGenerationTest test(&rok);
    test.m_bInteractive = false;
    test.RunTest(0);
    std::vector<std::string> ruleLines;
    for (const std::string& line : test.GetLines())
        if (line.compare(0, 2, "oc") == 0) ruleLines.push_back(line.substr(2));
    ASSERT_EQ(ruleLines.size(), test.m_listBrokenRuleRecords.size());
    bool bNamed = false;
    for (std::size_t i = 0; i < ruleLines.size(); ++i)
        if (contradicting.count(test.m_listBrokenRuleRecords[i])) {
            bNamed = true;
            EXPECT_EQ(ruleLines[i].rfind(pClass->GetName() + " - ", 0), 0u) << ruleLines[i];
        }
    EXPECT_TRUE(bNamed) << "no line points to the contradicting relationships";
    EXPECT_EQ(test.m_aResult[1], -1);
    EXPECT_EQ(cardPlaces(), before) << "the test leaves the timetable as it was";
}

}  // namespace
