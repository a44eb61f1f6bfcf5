// The advisor headless: the fifteen tasks, what the checks find on small years built for
// each fault (a teacher with more lessons than free periods, a room two classes need
// beyond its week, equal teacher sets at a position, blocked days), the generation gate
// with its dialog, and the card texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "document/CPuxDoc.h"
#include "document/GenerationFrontEnd.h"
#include "fixtures/SchoolGenerator.h"
#include "generation_ui/dlg/CAdvisorDlg.h"
#include "generation_ui/dlg/CAdvisorTask.h"
#include "generation_ui/dlg/CErrorItemCollector.h"
#include "generation_ui/dlg/CGenerationCommands.h"
#include "generation_ui/dlg/MarkupView.h"
#include "lessons/CHodina.h"
#include "model/CRok.h"
#include "model/RokTypes.h"
#include "platform/CRecordingDC.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"
#include "students/CZiak.h"
#include "ui/DialogKitFixture.h"

namespace {

class AdvisorTest : public DialogKitTest {
protected:
    void SetUp() override {
        DialogKitTest::SetUp();
        SSchoolSize size;
        size.nClasses = 3;
        size.nTeachers = 6;
        size.nRooms = 5;
        size.nLessons = 24;
        size.nStudents = 0;
        size.nPlacedPercent = 0;
        doc.AdoptRok(GenerateSchool(size, &doc));
        SetErrorItemCollector(&GetApplicationErrorItemCollector());
    }
    void TearDown() override {
        SetErrorItemCollector(nullptr);
        DialogKitTest::TearDown();
    }
    CRok& Rok() { return *doc.m_pRok; }
    CAdvisorTask& Task(int nId) {
        CAdvisorTask* p = FindAdvisorTask(doc, nId);
        EXPECT_NE(p, nullptr) << nId;
        return *p;
    }
    /// Blocks every position of the record's first week but nKeep.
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
    /// The lesson's room slots, each the rooms it allows (the check derives the real ones from them).
    static void SetRooms(CHodina& hodina, const std::vector<std::vector<CUcebna*>>& slots) {
        for (std::size_t i = 0; i < hodina.m_aSlotUcebne.size(); ++i) {
            hodina.m_aSlotUcebne[i].RemoveAll();
            hodina.m_aResolvedUcebne[i].RemoveAll();
            if (i >= slots.size()) continue;
            for (CUcebna* pRoom : slots[i]) {
                hodina.m_aSlotUcebne[i].AddTail(pRoom);
                hodina.m_aResolvedUcebne[i].AddTail(pRoom);
            }
        }
        hodina.m_nSlotCount = static_cast<int>(slots.size());
    }
    CPuxDoc doc;
};

TEST_F(AdvisorTest, FifteenTasksInOrderAndAFreshYearPasses) {
    BuildAdvisorTasks(doc);
    BuildAdvisorTasks(doc);
    ASSERT_EQ(doc.m_Advisors.GetCount(), 15);
    std::vector<int> ids;
    std::vector<int> severities;
    for (CObject* p : doc.m_Advisors) {
        ids.push_back(static_cast<CAdvisorTask*>(p)->m_nId);
        severities.push_back(static_cast<CAdvisorTask*>(p)->m_nSeverity);
    }
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 12, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14, 15}));
    EXPECT_EQ(severities[0], 0);
    EXPECT_EQ(severities[4], 1);
    EXPECT_EQ(severities[6], 2) << "the seventh keeps the constructor's severity";
    EXPECT_EQ(Task(1).m_strHelpTopic, "?advisor_overbook_teacher");
    EXPECT_FALSE(HasBlockingAdvisorTask(doc)) << Task(1).GetMessage() << Task(0).GetMessage();
}

TEST_F(AdvisorTest, ATeacherWithMoreLessonsThanFreePeriodsIsNamed) {
    // The teacher of the most periods keeps two free positions.
    CUcitel* pTeacher = nullptr;
    int nMost = 0;
    for (CUcitel* p : Rok().m_lstUcitelia) {
        int n = 0;
        for (CHodina* pHodina : Rok().m_lstHodiny)
            if (pHodina->m_lstUcitelia.Contains(p)) n += pHodina->m_nCount * (pHodina->m_nLength + 1);
        if (n > nMost) {
            nMost = n;
            pTeacher = p;
        }
    }
    ASSERT_GT(nMost, 2);
    BlockAllBut(pTeacher, 2);
    BuildAdvisorTasks(doc);
    CAdvisorTask& task = Task(1);
    EXPECT_TRUE(task.m_bFound);
    EXPECT_EQ(task.m_pObject, pTeacher);
    EXPECT_NE(task.GetMessage().find(pTeacher->GetName()), std::string::npos) << task.GetMessage();
    EXPECT_NE(task.GetMessage().find(std::to_string(nMost)), std::string::npos) << task.GetMessage();
    EXPECT_TRUE(HasBlockingAdvisorTask(doc));
    CXList fixes(true);
    task.GetFixActions(fixes);
    ASSERT_EQ(fixes.GetCount(), 3) << "time off (it holds a blocked cell), workload, school settings";
    EXPECT_EQ(static_cast<CAdvisorTaskFixMe*>(fixes.GetHead())->m_strCode, "2");

    // Ignored, it stops nothing.
    doc.m_bAdvisorKindOff[1] = true;
    EXPECT_FALSE(HasBlockingAdvisorTask(doc));
}

TEST_F(AdvisorTest, ARoomTwoClassesNeedBeyondItsWeekIsNamed) {
    CUcebna* pRoom = Rok().m_lstUcebne.GetAt(0);
    // Every lesson of two classes may take this room only.
    int nClasses = 0;
    for (CTrieda* pTrieda : Rok().m_lstTriedy) {
        if (nClasses++ == 2) break;
        for (CHodina* pHodina : Rok().m_lstHodiny)
            if (pHodina->m_lstSkupiny.Contains(pTrieda->GetEntireSkupina())) {
                pHodina->m_aResolvedUcebne[0].RemoveAll();
                pHodina->m_aResolvedUcebne[0].AddTail(pRoom);
            }
    }
    BlockAllBut(pRoom, 3);
    BuildAdvisorTasks(doc);
    EXPECT_TRUE(Task(2).m_bFound);
    EXPECT_EQ(Task(2).m_pObject, pRoom);
    EXPECT_NE(Task(2).GetMessage().find(pRoom->GetName()), std::string::npos) << Task(2).GetMessage();
}

TEST_F(AdvisorTest, TwoRoomsThatLessonsShareBeyondBothWeeksAreNamedTogether) {
    CUcebna* pFirst = Rok().m_lstUcebne.GetAt(1);
    CUcebna* pSecond = Rok().m_lstUcebne.GetAt(3);
    // The first class's lessons may take only these two rooms, named in either order; the first
    // of them names the pair in two slots and still counts once.
    const CSkupina* pEntire = Rok().m_lstTriedy.GetAt(0)->GetEntireSkupina();
    int nPair = 0;
    int nLesson = 0;
    for (CHodina* pHodina : Rok().m_lstHodiny) {
        if (!pHodina->m_lstSkupiny.Contains(const_cast<CSkupina*>(pEntire))) continue;
        SetRooms(*pHodina, {{nLesson % 2 ? pSecond : pFirst, nLesson % 2 ? pFirst : pSecond}});
        if (nLesson == 0) SetRooms(*pHodina, {{pFirst, pSecond}, {pSecond, pFirst}});
        ++nLesson;
        nPair += pHodina->m_nCount * (pHodina->m_nLength + 1);
    }
    ASSERT_GT(nPair, 2);
    // A lesson of another class needs the first room alone.
    for (CHodina* pHodina : Rok().m_lstHodiny) {
        if (pHodina->m_lstSkupiny.Contains(const_cast<CSkupina*>(pEntire))) continue;
        SetRooms(*pHodina, {{pFirst}});
        break;
    }
    // What each room needs alone (slots that allow it only), counted plainly.
    const auto alone = [&](const CUcebna* pRoom) {
        int n = 0;
        for (CHodina* pHodina : Rok().m_lstHodiny)
            for (const CXList& slot : pHodina->m_aResolvedUcebne)
                if (slot.GetCount() == 1 && slot.GetHead() == pRoom) {
                    n += pHodina->m_nCount * (pHodina->m_nLength + 1);
                    break;
                }
        return n;
    };
    const int nFirst = alone(pFirst);
    const int nSecond = alone(pSecond);
    ASSERT_GT(nFirst, 0);
    // Each room keeps one position more than it needs alone: enough for each, not for both.
    BlockAllBut(pFirst, nFirst + 1);
    BlockAllBut(pSecond, nSecond + 1);
    BuildAdvisorTasks(doc);
    CAdvisorTask& rooms = Task(2);
    EXPECT_FALSE(rooms.m_bFound) << rooms.GetMessage();
    CAdvisorTask& pair = Task(12);
    ASSERT_TRUE(pair.m_bFound);
    const std::string message = pair.GetMessage();
    EXPECT_NE(message.find(pFirst->GetName() + ", " + pSecond->GetName()), std::string::npos) << message;
    EXPECT_NE(message.find(std::to_string(nPair + nFirst + nSecond)), std::string::npos) << message;
    EXPECT_NE(message.find(std::to_string(nFirst + nSecond + 2)), std::string::npos) << message;
    const auto shortName = [](const CUcebna* p) { return p->GetShortName().empty() ? p->GetName() : p->GetShortName(); };
    EXPECT_EQ(pair.GetObjectsText(), shortName(pFirst) + "," + shortName(pSecond));

    // A room overbooked alone is the rooms' check's to tell, not the pair's.
    BlockAllBut(pFirst, nFirst - 1);
    BuildAdvisorTasks(doc);
    EXPECT_EQ(Task(12).GetObjectsText().find(shortName(pFirst)), std::string::npos) << Task(12).GetObjectsText();
}

TEST_F(AdvisorTest, ALessonKeptToARoomThatDoesNotExistIsNamed) {
    // One lesson of the first class asks only for the home classroom, the subject's or the
    // teacher's classroom, and its class, subject or teacher has none: the slot resolves to no
    // room, its cards would stand without one. Where the record has a room, nothing is named.
    struct Case {
        const char* pszName;
        int nKind;
        bool bRecordHasRoom;
        const char* pszText;  ///< null: nothing named
    };
    const Case cases[] = {
        {"home classroom, class without one", UcebnaSpecialHome, false, "#4084"},
        {"home classroom, class with one", UcebnaSpecialHome, true, nullptr},
        {"subject's classroom, subject without one", UcebnaSpecialSubject, false, "#4086"},
        {"teacher's classroom, teacher without one", UcebnaSpecialTeacher, false, "#4087"},
    };
    CTrieda* pClass = Rok().m_lstTriedy.GetAt(0);
    CHodina* pLesson = nullptr;
    for (CHodina* pHodina : Rok().m_lstHodiny)
        if (!pLesson && pHodina->m_lstSkupiny.GetCount() == 1 && pHodina->m_lstUcitelia.GetCount() == 1 &&
            pHodina->m_pPredmet && static_cast<CSkupina*>(pHodina->m_lstSkupiny.GetHead())->m_pTrieda == pClass)
            pLesson = pHodina;
    ASSERT_NE(pLesson, nullptr);
    // Every other lesson may take any room of the year, so only this one can be named.
    const std::vector<CUcebna*> all(Rok().m_lstUcebne.begin(), Rok().m_lstUcebne.end());
    for (CHodina* pHodina : Rok().m_lstHodiny)
        if (pHodina != pLesson) SetRooms(*pHodina, {all});
    auto* pTeacher = static_cast<CUcitel*>(pLesson->m_lstUcitelia.GetHead());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CXList* lists[] = {&pClass->m_lstUcebne, &pLesson->m_pPredmet->GetUcebne(), &pTeacher->GetUcebne()};
        for (CXList* pList : lists) pList->RemoveAll();
        if (c.bRecordHasRoom) lists[0]->AddTail(Rok().m_lstUcebne.GetAt(1));
        SetRooms(*pLesson, {{}});
        pLesson->SetSlotSpecialUcebna(c.nKind, 0, true);
        ASSERT_EQ(pLesson->m_aResolvedUcebne[0].IsEmpty(), !c.bRecordHasRoom);
        BuildAdvisorTasks(doc);
        CAdvisorTask& task = Task(8);
        EXPECT_EQ(task.m_bFound, c.pszText != nullptr) << task.GetMessage();
        if (!c.pszText) continue;
        EXPECT_EQ(task.m_pObject, pLesson);
        EXPECT_EQ(task.GetMessage(),
                  pClass->GetName() + " - " + pLesson->m_pPredmet->GetName() + " - " + TranslateText(c.pszText));
    }
}

TEST_F(AdvisorTest, EqualTeacherSetsAtAPosition) {
    // Classes whose only lessons are taught by the same teachers: c sets of t teachers report
    // when c > t.
    struct Case {
        int nClasses;
        int nTeachers;
        bool bFound;
    } cases[] = {{2, 1, true}, {3, 2, true}, {2, 2, false}};
    for (const Case& c : cases) {
        CPuxDoc one;
        SSchoolSize size;
        size.nClasses = c.nClasses;
        size.nTeachers = c.nTeachers;
        size.nRooms = 2;
        size.nLessons = c.nClasses * c.nTeachers;
        size.nStudents = 0;
        size.nPlacedPercent = 0;
        one.AdoptRok(GenerateSchool(size, &one));
        CRok& rok = *one.m_pRok;
        std::vector<CUcitel*> teachers(rok.m_lstUcitelia.begin(), rok.m_lstUcitelia.end());
        std::vector<CHodina*> lessons(rok.m_lstHodiny.begin(), rok.m_lstHodiny.end());
        ASSERT_GE(teachers.size(), static_cast<std::size_t>(c.nTeachers));
        // Rebuild the lessons: class k has c.nTeachers lessons, lesson t taught first by teacher t.
        for (CHodina* pHodina : lessons) {
            pHodina->m_lstSkupiny.RemoveAll();
            pHodina->m_lstUcitelia.RemoveAll();
        }
        std::size_t nNext = 0;
        for (CTrieda* pTrieda : rok.m_lstTriedy)
            for (int t = 0; t < c.nTeachers && nNext < lessons.size(); ++t, ++nNext) {
                lessons[nNext]->m_lstSkupiny.AddTail(pTrieda->GetEntireSkupina());
                lessons[nNext]->m_lstUcitelia.AddTail(teachers[static_cast<std::size_t>(t)]);
            }
        ASSERT_GE(nNext, static_cast<std::size_t>(c.nClasses * c.nTeachers));
        // Each class must fill its usable positions, the same ones for every class.
        for (CTrieda* pTrieda : rok.m_lstTriedy) {
            int nNeed = 0;
            for (CHodina* pHodina : rok.m_lstHodiny)
                if (pHodina->m_lstSkupiny.Contains(pTrieda->GetEntireSkupina()))
                    nNeed += pHodina->m_nCount * (pHodina->m_nLength + 1);
            BlockAllBut(pTrieda, nNeed);
        }
        for (CUcitel* p : teachers) BlockAllBut(p, 1000);
        CAdvisorUciteliaMusiMat2HodinyNaJedenjPozicii task(&rok);
        task.Evaluate();
        EXPECT_EQ(task.m_bFound, c.bFound) << c.nClasses << " classes, " << c.nTeachers << " teachers";
        if (c.bFound) {
            EXPECT_EQ(task.GetMessage(), TranslateText("#4265"));
            int nLines = 1;
            for (char ch : task.GetObjectsText()) nLines += ch == '\n';
            EXPECT_LE(nLines, 8) << "at most eight reports";
        }
    }
}

TEST_F(AdvisorTest, BlockedDaysOfTeachersAndRecords) {
    std::vector<CUcitel*> teachers(Rok().m_lstUcitelia.begin(), Rok().m_lstUcitelia.end());
    ASSERT_GE(teachers.size(), 4u);
    const int nPeriods = Rok().GetPeriodCount() - Rok().GetFirstPeriod();
    const auto blockDay = [&](CRokObject* pRecord, int nKeep) {
        for (int h = Rok().GetFirstPeriod(); h < Rok().GetPeriodCount(); ++h)
            pRecord->m_pVolno->AccessCellsAt(
                0, 0, 0, h, nullptr,
                CVolno::OpSet(h - Rok().GetFirstPeriod() < nKeep ? kVolnoAvailable : kVolnoUnavailable));
    };
    ASSERT_GT(nPeriods, 2);
    for (int i = 0; i < 3; ++i) blockDay(teachers[static_cast<std::size_t>(i)], 0);
    CAdvisorUciteliaCastoVyblokovaneCeleDni whole(&Rok());
    whole.Evaluate();
    EXPECT_FALSE(whole.m_bFound) << "three teachers";
    EXPECT_FALSE(whole.GetObjectsText().empty());
    blockDay(teachers[3], 0);
    whole.Evaluate();
    EXPECT_TRUE(whole.m_bFound);
    EXPECT_NE(whole.GetMessage().find('4'), std::string::npos);

    // One day with a single free period: one record finds nothing, eleven raise the severity.
    CAdvisorVyblokovanaVacsinaDna most(&Rok());
    blockDay(teachers[0], 1);
    most.Evaluate();
    EXPECT_FALSE(most.m_bFound);
    std::vector<CRokObject*> records;
    for (CUcitel* p : Rok().m_lstUcitelia) records.push_back(p);
    for (CUcebna* p : Rok().m_lstUcebne) records.push_back(p);
    for (CTrieda* p : Rok().m_lstTriedy) records.push_back(p);
    ASSERT_GE(records.size(), 11u);
    for (std::size_t i = 0; i < 11; ++i) blockDay(records[i], 1);
    most.Evaluate();
    EXPECT_TRUE(most.m_bFound);
    EXPECT_EQ(most.m_nSeverity, 1);
}

TEST_F(AdvisorTest, TheGateOpensTheDialogAndTheUserMayIgnoreTheProblem) {
    CUcitel* pTeacher = Rok().m_lstUcitelia.GetAt(0);
    for (CHodina* pHodina : Rok().m_lstHodiny) {
        pHodina->m_lstUcitelia.RemoveAll();
        pHodina->m_lstUcitelia.AddTail(pTeacher);
    }
    BlockAllBut(pTeacher, 1);
    bool bShown = false;
    CDialogAction cancel;
    cancel.m_kind = EDialogAction::Call;
    cancel.m_nTemplateId = IDD_ADVISOR;
    cancel.m_call = [&bShown, pTeacher](CDialog& d) {
        bShown = true;
        auto& dlg = dynamic_cast<CAdvisorDlg&>(d);
        ASSERT_NE(dlg.m_pSelected, nullptr);
        EXPECT_EQ(dlg.m_pSelected->m_pObject, pTeacher);
        EXPECT_NE(d.GetDlgItemText(IDC_ADVISOR_TEXT).find(pTeacher->GetName()), std::string::npos);
        // The summary gives each severity's label and then its count ("Critical: 1").
        std::string critical = TranslateText("#4061");
        if (!critical.empty()) critical[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(critical[0])));
        EXPECT_EQ(d.GetDlgItemText(IDC_ADVISOR_SUMMARY).rfind(critical + ": ", 0), 0u)
            << d.GetDlgItemText(IDC_ADVISOR_SUMMARY);
        d.UserClick(IDCANCEL);
    };
    QueueDialogAction(cancel);
    EXPECT_FALSE(CGenerationCommands().RunPreGenerationChecks(doc));
    EXPECT_TRUE(bShown);

    // Ignored in the dialog (Yes to the question), the gate lets the generation go on.
    CDialogAction ignore = cancel;
    ignore.m_call = [](CDialog& d) {
        auto& dlg = dynamic_cast<CAdvisorDlg&>(d);
        // Every critical problem ignored, one after the other.
        for (bool bMore = true; bMore;) {
            bMore = false;
            for (std::size_t i = 0; i < dlg.m_rows.size(); ++i) {
                CAdvisorTask* pTask = dlg.m_rows[i];
                if (!pTask || pTask->m_nSeverity != 0 ||
                    dlg.GetDocument()->m_bAdvisorKindOff[static_cast<std::size_t>(pTask->m_nId)])
                    continue;
                dlg.SelectRow(static_cast<int>(i));
                QueueAnswer(IDYES);
                dlg.ToggleTaskDisabled();
                bMore = true;
                break;
            }
        }
        std::string critical = TranslateText("#4061");
        if (!critical.empty()) critical[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(critical[0])));
        EXPECT_EQ(d.GetDlgItemText(IDC_ADVISOR_SUMMARY).find(critical + ":"), std::string::npos)
            << "no critical tile left";
        d.UserClick(IDCANCEL);
    };
    QueueDialogAction(ignore);
    EXPECT_TRUE(CGenerationCommands().RunPreGenerationChecks(doc));
    EXPECT_TRUE(doc.m_bAdvisorKindOff[1]);
}

TEST_F(AdvisorTest, CourseChecksOfSectionsCapacityAndPeriods) {
    SSchoolSize size;
    size.nClasses = 6;
    size.nTeachers = 14;
    size.nRooms = 12;
    size.nLessons = 60;
    size.nStudents = 60;
    size.nElectiveSections = 2;
    size.nPlacedPercent = 0;
    doc.AdoptRok(GenerateSchool(size, &doc));
    // Without students nothing is found; the generated school's requests all have sections.
    BuildAdvisorTasks(doc);
    for (int nId : {13, 14, 15}) EXPECT_FALSE(Task(nId).m_bFound) << nId << " " << Task(nId).GetObjectsText();

    // An elective whose sections lose their classes: its requests have no section.
    CPredmet* pElective = nullptr;
    std::vector<CHodina*> sections;
    for (CPredmet* p : Rok().m_lstPredmety) {
        if (p->m_lstZiakPredmety.IsEmpty()) continue;
        for (CHodina* h : Rok().m_lstHodiny)
            if (h->m_pPredmet == p && h->IsSeminar()) sections.push_back(h);
        if (!sections.empty()) {
            pElective = p;
            break;
        }
    }
    ASSERT_NE(pElective, nullptr);
    // Capacities: one place per section, fewer than the requests.
    for (CHodina* h : sections) h->m_nMaxStudents = 1;
    BuildAdvisorTasks(doc);
    EXPECT_TRUE(Task(14).m_bFound);
    EXPECT_NE(Task(14).GetObjectsText().find(pElective->GetName()), std::string::npos);
    EXPECT_EQ(Task(14).GetMessage(), TranslateText("#4451"));
    for (CHodina* h : sections) h->m_nMaxStudents = -1;
    for (CHodina* h : sections) h->m_lstSeminarTriedy.RemoveAll();
    BuildAdvisorTasks(doc);
    EXPECT_TRUE(Task(13).m_bFound);
    EXPECT_EQ(Task(13).GetObjectsText().find(pElective->GetName()), 0u) << Task(13).GetObjectsText();
    EXPECT_EQ(Task(13).GetMessage(), TranslateText("#4452"));
    EXPECT_EQ(Task(13).m_pObject, nullptr);
}

TEST_F(AdvisorTest, StudentsWithMoreCoursePeriodsThanTheWeekAreListedUpTo150Characters) {
    SSchoolSize size;
    size.nClasses = 6;
    size.nTeachers = 14;
    size.nRooms = 12;
    size.nLessons = 60;
    size.nStudents = 60;
    size.nElectiveSections = 2;
    size.nPlacedPercent = 0;
    doc.AdoptRok(GenerateSchool(size, &doc));
    // Courses of 50 periods a week: every student with a course has more periods than the week.
    for (CHodina* h : Rok().m_lstHodiny)
        if (h->IsSeminar()) h->m_nCount = 50;
    BuildAdvisorTasks(doc);
    CAdvisorTask& task = Task(15);
    ASSERT_TRUE(task.m_bFound);
    EXPECT_EQ(task.GetMessage(), TranslateText("#4450"));
    const std::string text = task.GetObjectsText();
    EXPECT_GE(text.size(), 150u);
    // The entry that passed 150 is the last one.
    const std::size_t nLastComma = text.rfind(',');
    ASSERT_NE(nLastComma, std::string::npos);
    EXPECT_LT(nLastComma, 150u) << text;
}

TEST(AdvisorCardText, CutsAndReplaces) {
    EXPECT_EQ(AdvisorCardText("a&b<c>\"d\""), "a_b_c_d");
    EXPECT_EQ(AdvisorCardText(std::string(400, 'x')).size(), 300u);
}

TEST(AdvisorCard, AListOfRecordsWithoutBlanksStaysInsideItsColumn) {
    // A school's records joined by commas, one "word" many times the column's width: a card
    // drew it over the fixes beside it and past its own border.
    std::string records;
    for (int i = 1; i <= 60; ++i) records += (i > 1 ? "," : "") + std::string("MATHS") + std::to_string(i);
    const std::string wordless(120, 'W');  // no comma to break after
    for (const std::string& text : {records, wordless, std::string("A10,A2 ") + records}) {
        SCOPED_TRACE(text.substr(0, 20));
        CMarkupView view;
        ASSERT_TRUE(
            view.SetMarkup("<Page><StackPanel Width=\"200\"><TextBlock TextWrapping=\"Wrap\" Padding=\"10,2,10,2\" "
                           "Text=\"" +
                           text + "\"/></StackPanel></Page>"));
        CRecordingDC dc;
        const int nHeight = view.Layout(&dc, 600);
        view.Render(dc, CPoint(0, 0));
        const std::vector<const DrawEntry*> drawn = dc.GetEntries(DrawKind::DrawText);
        ASSERT_EQ(drawn.size(), 1u);
        CFont font;  // the text block's font, to measure its lines
        font.CreateFont(12, FW_NORMAL, false, "");
        dc.SelectObject(&font);
        std::string shown;
        for (const TextLine& line : drawn.front()->lines) {
            EXPECT_LE(dc.GetTextExtent(line.strText).cx, 180) << line.strText;
            shown += line.strText;
        }
        std::string expected = text;
        expected.erase(std::remove(expected.begin(), expected.end(), ' '), expected.end());
        shown.erase(std::remove(shown.begin(), shown.end(), ' '), shown.end());
        EXPECT_EQ(shown, expected) << "every character shown once, in order";
        EXPECT_GE(drawn.front()->rect.bottom,
                  drawn.front()->rect.top + static_cast<int>(drawn.front()->lines.size()) * dc.GetTextExtent("W").cy);
        EXPECT_GE(nHeight, drawn.front()->rect.bottom) << "the card is as high as its lines";
        if (text == records) {
            // A list breaks after its commas.
            for (std::size_t i = 0; i + 1 < drawn.front()->lines.size(); ++i)
                EXPECT_EQ(drawn.front()->lines[i].strText.back(), ',') << drawn.front()->lines[i].strText;
        }
    }
}

}  // namespace
