// The new-timetable wizard and the record-editing wizard headless, from the document's
// commands: page order and titles, the bottom buttons, the record kind's page and the record
// to preselect, the lists' order (sort keys kept in the document, moved by hand, kept as the
// year's order, the columns compared by their values), deleting (several rows at once, the
// records the timetable window has chosen refused), the rooms made for the classes, the
// workload of a new teacher and the generate page's ways out.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "document/CPuxDoc.h"
#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
#include "records/dlg/CUcitelDlg.h"
#include "ui/DialogServices.h"
#include "wizard/dlg/CWizardSheet.h"

namespace app_test {
namespace wizard_sheet_test {

class WizardSheetTest : public CAppTest {
protected:
    void SetUp() override {
        CAppTest::SetUp();
        WriteProfileString("Language", "Lang0", "e");
        WriteProfileString("versioncheck", "Enabled", "0");
        ClearPostedMainWindowCommands();
        std::filesystem::copy_file(DemoFile(), m_root.Folder() + "demo.pux");
        m_pApp = std::make_unique<CPuxApp>(Env());
        ASSERT_TRUE(m_pApp->InitInstance({}));
        m_pDoc = m_pApp->OpenDocumentFile(m_root.Folder() + "demo.pux");
        ASSERT_NE(m_pDoc, nullptr);
    }
    void TearDown() override {
        SetQuietMode(true);
        m_pApp->ExitInstance();
        m_pApp.reset();
        ClearPostedMainWindowCommands();
        CAppTest::TearDown();
    }
    /// What the open wizard shows, checked from inside its run.
    static CWizardSheet& Sheet(CDialog& dlg) { return dynamic_cast<CWizardSheet&>(dlg); }
    static CPuxPage* Shown(CDialog& dlg) { return dynamic_cast<CPuxPage*>(Sheet(dlg).GetActivePage()); }

    std::unique_ptr<CPuxApp> m_pApp;
    CPuxDoc* m_pDoc = nullptr;
};

TEST_F(WizardSheetTest, DataWizardRunsTheListsInOrderToTheGeneratePage) {
    // The step titles count to seven, the full wizard's pages: the basic data and the questions,
    // then each list page in turn; the sheet's own buttons show on the lists only, also when Back
    // returns to the questions; Finish stands in Next's place on the last page.
    struct Seen {
        int nKind;
        std::string title;
        bool bBottomButtons;
        bool bFinish;
    };
    std::vector<Seen> seen;
    const auto note = [&seen](CDialog& dlg) {
        CWizardSheet& sheet = Sheet(dlg);
        seen.push_back({Shown(dlg)->GetKind(), sheet.GetWindowText(),
                        sheet.GetDlgItem(IDC_WIZARD_SAVE)->IsWindowVisible(),
                        sheet.GetDlgItem(ID_WIZFINISH)->IsWindowVisible()});
    };
    for (int i = 0; i < 6; ++i) {
        QueueCall(note);
        QueueClick(ID_WIZNEXT);
    }
    QueueCall(note);
    for (int i = 0; i < 5; ++i) {
        QueueClick(ID_WIZBACK);
        QueueCall(note);
    }
    QueueClick(IDCANCEL);
    EXPECT_TRUE(m_pDoc->OnCommand(36942));
    EXPECT_EQ(GetQueuedDialogActionCount(), 0);
    ASSERT_EQ(seen.size(), 12u);
    const int kinds[] = {kPuxPageNoList, kPuxPageTimetableType, kPuxPageSubjects, kPuxPageClasses,
                         kPuxPageRooms,  kPuxPageTeachers,      kPuxPageGenerate, kPuxPageTeachers,
                         kPuxPageRooms,  kPuxPageClasses,       kPuxPageSubjects, kPuxPageTimetableType};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].nKind, kinds[i]);
        const int nStep[] = {1, 2, 3, 4, 5, 6, 7, 6, 5, 4, 3, 2};
        EXPECT_EQ(seen[i].title, "New timetable - step " + std::to_string(nStep[i]) + " of 7");
        EXPECT_EQ(seen[i].bBottomButtons, nStep[i] >= 3);
        EXPECT_EQ(seen[i].bFinish, kinds[i] == kPuxPageGenerate);
    }
}

TEST_F(WizardSheetTest, GeneratePageClosesTheWizardBeforeItsCommandRuns) {
    struct Case {
        int nButton;
        int nCommand;
    };
    for (const Case& c : {Case{IDC_WIZARD_GENER_GENERATE, kWizardGenerateCommand},
                          Case{IDC_WIZARD_GENER_TEST, kWizardTestCommand}}) {
        SCOPED_TRACE(c.nButton);
        ClearPostedMainWindowCommands();
        for (int i = 0; i < 6; ++i) QueueClick(ID_WIZNEXT);
        QueueClick(c.nButton);
        EXPECT_TRUE(m_pDoc->OnCommand(36942));
        EXPECT_EQ(GetQueuedDialogActionCount(), 0);
        EXPECT_EQ(GetDialogRuns().back().m_nResult, IDOK);
        EXPECT_EQ(GetPostedMainWindowCommands(), std::vector<int>{c.nCommand});
    }
    // Finish alone posts nothing.
    ClearPostedMainWindowCommands();
    for (int i = 0; i < 6; ++i) QueueClick(ID_WIZNEXT);
    QueueClick(ID_WIZFINISH);
    EXPECT_TRUE(m_pDoc->OnCommand(36942));
    EXPECT_EQ(GetDialogRuns().back().m_nResult, ID_WIZFINISH);
    EXPECT_TRUE(GetPostedMainWindowCommands().empty());
}

TEST_F(WizardSheetTest, RecordCommandsOpenTheirListAndTheNavigationSwitchesLists) {
    std::vector<std::string> titles;
    std::vector<int> kinds;
    const auto note = [&](CDialog& dlg) {
        titles.push_back(Sheet(dlg).GetWindowText());
        kinds.push_back(Shown(dlg)->GetKind());
        // The record-editing wizard has no Back, Next or Finish; Cancel closes it.
        EXPECT_FALSE(Sheet(dlg).GetDlgItem(ID_WIZNEXT)->IsWindowVisible());
        EXPECT_FALSE(Sheet(dlg).GetDlgItem(ID_WIZBACK)->IsWindowVisible());
        EXPECT_EQ(Sheet(dlg).GetDlgItemText(IDCANCEL), "Close");
    };
    QueueCall(note);
    QueueClick(IDC_RECORDLIST_GO_SUBJECTS);
    QueueCall(note);
    QueueClick(IDC_RECORDLIST_GO_ROOMS);
    QueueCall(note);
    QueueClick(IDCANCEL);
    EXPECT_TRUE(m_pDoc->OnCommand(32774));
    EXPECT_EQ(GetQueuedDialogActionCount(), 0);
    EXPECT_EQ(kinds, (std::vector<int>{kPuxPageTeachers, kPuxPageSubjects, kPuxPageRooms}));
    EXPECT_EQ(titles, (std::vector<std::string>{"Teachers", "Subjects", "Rooms"}));
    EXPECT_EQ(GetDialogRuns().back().m_nTemplateId, 62477);
}

TEST_F(WizardSheetTest, EditInWizardSelectsTheRecordOnce) {
    CRok& rok = *m_pDoc->m_pRok;
    ASSERT_GT(rok.m_lstUcitelia.GetCount(), 3);
    CUcitel* pTeacher = rok.m_lstUcitelia.GetAt(rok.m_lstUcitelia.GetCount() - 1);
    std::vector<CObject*> selected;
    QueueCall([&](CDialog& dlg) {
        CPuxPage* pPage = Shown(dlg);
        ASSERT_EQ(pPage->GetKind(), kPuxPageTeachers);
        EXPECT_EQ(Sheet(dlg).m_pPreselect, nullptr) << "used by the first fill";
        selected = pPage->GetList().GetSelectedObjects();
        // A fill after it no longer selects it.
        pPage->GetList().SelectItems({});
        pPage->FillList();
        EXPECT_TRUE(pPage->GetList().GetSelectedObjects().empty());
    });
    QueueClick(IDCANCEL);
    m_pDoc->EditInWizard(1, pTeacher);
    EXPECT_EQ(selected, std::vector<CObject*>{pTeacher});
}

TEST_F(WizardSheetTest, OrderIsMovedSortedKeptPerListAndLocked) {
    CRok& rok = *m_pDoc->m_pRok;
    ASSERT_GT(rok.m_lstPredmety.GetCount(), 2);
    CPredmet* pFirst = rok.m_lstPredmety.GetAt(0);
    CPredmet* pSecond = rok.m_lstPredmety.GetAt(1);
    m_pDoc->SetModifiedFlag(false);
    // The first row up does nothing; the first row down swaps it with the second.
    QueueCall([&](CDialog& dlg) {
        CPuxPage* pPage = Shown(dlg);
        EXPECT_TRUE(pPage->GetDlgItem(IDC_RECORDLIST_UP)->IsWindowVisible());
        EXPECT_FALSE(pPage->GetDlgItem(IDC_RECORDLIST_LOCK_SORT)->IsWindowVisible());
        pPage->GetList().SelectItems({0});
        // As the list's selection notice does: up is grey on the first row, down is not.
        pPage->UpdateSelectionButtons();
        EXPECT_FALSE(pPage->GetDlgItem(IDC_RECORDLIST_UP)->IsWindowEnabled());
        EXPECT_TRUE(pPage->GetDlgItem(IDC_RECORDLIST_DOWN)->IsWindowEnabled());
    });
    QueueClick(IDC_RECORDLIST_UP);
    QueueCall([&](CDialog&) {
        EXPECT_EQ(rok.m_lstPredmety.GetAt(0), pFirst);
        EXPECT_FALSE(m_pDoc->IsModified());
    });
    QueueClick(IDC_RECORDLIST_DOWN);
    QueueCall([&](CDialog& dlg) {
        EXPECT_EQ(rok.m_lstPredmety.GetAt(0), pSecond);
        EXPECT_EQ(rok.m_lstPredmety.GetAt(1), pFirst);
        EXPECT_TRUE(m_pDoc->IsModified());
        EXPECT_EQ(Shown(dlg)->GetList().GetSelectedObjects(), std::vector<CObject*>{pFirst}) << "it stays picked";
        // A heading click sorts by the short name, backwards at the second click.
        CReport& list = Shown(dlg)->GetList();
        list.OnColumnClick(1, false);
        list.OnColumnClick(1, false);
        dlg.PumpPostedMessages();
    });
    QueueClick(IDCANCEL);
    EXPECT_TRUE(m_pDoc->OnCommand(32775));
    EXPECT_EQ(m_pDoc->m_SortOrders[3], std::vector<int>{1001}) << "the subjects' slot";
    EXPECT_TRUE(m_pDoc->m_SortOrders[2].empty()) << "the teachers keep theirs";

    // The keys come back with the list; lock keeps the sorted order as the year's and ends
    // the sorting.
    std::vector<std::string> shown;
    QueueCall([&](CDialog& dlg) {
        CPuxPage* pPage = Shown(dlg);
        EXPECT_FALSE(pPage->GetDlgItem(IDC_RECORDLIST_UP)->IsWindowVisible());
        EXPECT_TRUE(pPage->GetDlgItem(IDC_RECORDLIST_LOCK_SORT)->IsWindowVisible());
        for (int i = 0; i < pPage->GetList().GetItemCount(); ++i) shown.push_back(pPage->GetList().GetItemText(i, 1));
    });
    QueueClick(IDC_RECORDLIST_LOCK_SORT);
    QueueCall([&](CDialog& dlg) {
        EXPECT_TRUE(Shown(dlg)->GetDlgItem(IDC_RECORDLIST_UP)->IsWindowVisible());
    });
    QueueClick(IDCANCEL);
    EXPECT_TRUE(m_pDoc->OnCommand(32775));
    EXPECT_TRUE(m_pDoc->m_SortOrders[3].empty());
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(rok.m_lstPredmety.GetCount()));
    for (int i = 0; i < rok.m_lstPredmety.GetCount(); ++i)
        EXPECT_EQ(rok.m_lstPredmety.GetAt(i)->GetShortName(), shown[static_cast<std::size_t>(i)]) << i;
}

/// The record-editing wizard at the list of the kind (its record command), the calls made on
/// the shown page, then Close.
void RunOnList(CPuxDoc& doc, int nKind, const std::vector<std::function<void(CPuxPage&)>>& calls) {
    const int kCommands[] = {32775, 32776, 32777, 32774};
    for (const auto& call : calls)
        QueueCall([call](CDialog& dlg) {
            auto* pPage = dynamic_cast<CPuxPage*>(dynamic_cast<CWizardSheet&>(dlg).GetActivePage());
            ASSERT_NE(pPage, nullptr);
            call(*pPage);
        });
    QueueClick(IDCANCEL);
    EXPECT_TRUE(doc.OnCommand(kCommands[nKind]));
    EXPECT_EQ(GetQueuedDialogActionCount(), 0);
}

/// Selects the rows of the records (in the list's order).
void SelectRecords(CPuxPage& page, const std::vector<CObject*>& records) {
    std::vector<int> rows;
    for (int i = 0; i < page.GetList().GetItemCount(); ++i)
        if (std::find(records.begin(), records.end(), page.GetList().GetItemData(i)) != records.end()) rows.push_back(i);
    ASSERT_EQ(rows.size(), records.size());
    page.GetList().SelectItems(rows);
    page.UpdateSelectionButtons();
}

template <class T>
bool InList(const CRokList<T>& list, const CObject* p) {
    for (T* q : list)
        if (q == p) return true;
    return false;
}

TEST_F(WizardSheetTest, DeleteTakesTheSelectedRowsWithOneQuestionAndRefusesWhatTheSelectorShows) {
    CRok& rok = *m_pDoc->m_pRok;
    struct Case {
        int nKind;
        int nMode;  ///< the selector's mode of the kind
        std::function<std::vector<CObject*>()> records;
        std::function<bool(const CObject*)> inYear;
    };
    const auto lastThree = [](auto& list) {
        const int n = list.GetCount();
        return std::vector<CObject*>{list.GetAt(n - 3), list.GetAt(n - 2), list.GetAt(n - 1)};
    };
    const std::vector<Case> cases = {
        {kPuxPageTeachers, 2, [&] { return lastThree(rok.m_lstUcitelia); },
         [&](const CObject* p) { return InList(rok.m_lstUcitelia, p); }},
        {kPuxPageSubjects, 4,
         [&] {
             // Subjects no student requests (those would ask once more).
             std::vector<CObject*> out;
             for (int i = rok.m_lstPredmety.GetCount() - 1; i >= 0 && out.size() < 3; --i) {
                 CPredmet* p = rok.m_lstPredmety.GetAt(i);
                 bool bRequested = false;
                 for (const CZiakPredmet* r : rok.m_lstZiakPredmety) bRequested = bRequested || r->m_pPredmet == p;
                 if (!bRequested) out.insert(out.begin(), p);
             }
             return out;
         },
         [&](const CObject* p) { return InList(rok.m_lstPredmety, p); }},
        {kPuxPageClasses, 1, [&] { return lastThree(rok.m_lstTriedy); },
         [&](const CObject* p) { return InList(rok.m_lstTriedy, p); }},
        {kPuxPageRooms, 3, [&] { return lastThree(rok.m_lstUcebne); },
         [&](const CObject* p) { return InList(rok.m_lstUcebne, p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nKind);
        std::vector<CObject*> records = c.records();
        ASSERT_EQ(records.size(), 3u);
        CRadSelector& selector = m_pDoc->m_Selector;

        // The selector has the middle one chosen in its kind: the first goes, the delete stops
        // at the middle one with the refusal naming it, the last stays.
        selector.SelectOnly(c.nMode, records[1]);
        const std::string middleName = static_cast<CRokObject*>(records[1])->GetName();
        ClearAskedBoxes();
        QueueAnswer(IDYES);
        RunOnList(*m_pDoc, c.nKind, {[&](CPuxPage& page) {
                      SelectRecords(page, records);
                      page.OnDelete();
                  }});
        std::vector<CMessageBoxRecord> boxes = GetAskedBoxes();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_NE(boxes[0].m_strText.find("(3)"), std::string::npos) << "one question for the three: " << boxes[0].m_strText;
        EXPECT_NE(boxes[1].m_strText.find(middleName), std::string::npos) << boxes[1].m_strText;
        EXPECT_EQ(boxes[1].m_nStyle & MB_ICONERROR, MB_ICONERROR);
        EXPECT_FALSE(c.inYear(records[0]));
        EXPECT_TRUE(c.inYear(records[1]));
        EXPECT_TRUE(c.inYear(records[2]));

        // The same record in the selector's list of another mode: the window does not show it.
        selector.Clear(false);
        selector.m_Lists[static_cast<std::size_t>(c.nMode - 1)].AddTail(records[1]);
        selector.m_nMode = c.nMode == 1 ? 2 : 1;
        ClearAskedBoxes();
        QueueAnswer(IDNO);
        QueueAnswer(IDYES);
        RunOnList(*m_pDoc, c.nKind,
                  {[&](CPuxPage& page) {
                       // "No" to the one question keeps both.
                       SelectRecords(page, {records[1], records[2]});
                       page.OnDelete();
                       EXPECT_TRUE(c.inYear(records[1]));
                       EXPECT_TRUE(c.inYear(records[2]));
                   },
                   [&](CPuxPage& page) {
                       SelectRecords(page, {records[1], records[2]});
                       page.OnDelete();
                       // Nothing is left selected: edit and delete are grey.
                       EXPECT_FALSE(page.GetDlgItem(IDC_RECORDLIST_EDIT)->IsWindowEnabled());
                       EXPECT_FALSE(page.GetDlgItem(IDC_RECORDLIST_DELETE)->IsWindowEnabled());
                   }});
        EXPECT_EQ(GetAskedBoxes().size(), 2u) << "one question per delete";
        EXPECT_FALSE(c.inYear(records[1]));
        EXPECT_FALSE(c.inYear(records[2]));
        selector.Clear(false);
    }
    EXPECT_EQ(GetQueuedAnswerCount(), 0);
}

TEST_F(WizardSheetTest, ASubjectThatStudentsRequestAsksWithTheirNamesBeforeItGoes) {
    CRok& rok = *m_pDoc->m_pRok;
    // The subject with the most students' requests.
    CPredmet* pSubject = nullptr;
    std::size_t nMost = 0;
    for (CPredmet* p : rok.m_lstPredmety) {
        std::vector<const CZiak*> students;
        for (const CZiakPredmet* r : rok.m_lstZiakPredmety)
            if (r->m_pPredmet == p && r->m_pZiak && std::find(students.begin(), students.end(), r->m_pZiak) == students.end())
                students.push_back(r->m_pZiak);
        if (students.size() > nMost) {
            nMost = students.size();
            pSubject = p;
        }
    }
    if (nMost < 2) GTEST_SKIP() << "the demo's students request no subject together";
    const std::string name = pSubject->GetName();
    for (int nAnswer : {IDCANCEL, IDYES}) {
        SCOPED_TRACE(nAnswer);
        ClearAskedBoxes();
        QueueAnswer(nAnswer);
        if (nAnswer == IDYES) QueueAnswer(IDYES);  // the subject's own question
        RunOnList(*m_pDoc, kPuxPageSubjects, {[&](CPuxPage& page) {
                      SelectRecords(page, {pSubject});
                      page.OnDelete();
                  }});
        const std::vector<CMessageBoxRecord> boxes = GetAskedBoxes();
        ASSERT_FALSE(boxes.empty());
        EXPECT_NE(boxes[0].m_strText.find(name), std::string::npos);
        EXPECT_EQ(InList(rok.m_lstPredmety, pSubject), nAnswer != IDYES);
    }
}

TEST_F(WizardSheetTest, RoomsForTheClassesReplaceTheOnesMadeBeforeAndKeepTheOthers) {
    CRok& rok = *m_pDoc->m_pRok;
    std::vector<CUcebna*> own(rok.m_lstUcebne.begin(), rok.m_lstUcebne.end());
    ASSERT_FALSE(own.empty());
    ASSERT_GT(rok.m_lstTriedy.GetCount(), 1);
    const auto check = [&] {
        // Every room the demo had, and one room per class as its home classroom, nothing else.
        EXPECT_EQ(rok.m_lstUcebne.GetCount(), static_cast<int>(own.size()) + rok.m_lstTriedy.GetCount());
        for (CUcebna* p : own) EXPECT_TRUE(InList(rok.m_lstUcebne, p));
        for (CTrieda* pTrieda : rok.m_lstTriedy) {
            SCOPED_TRACE(pTrieda->GetName());
            int nNamed = 0;
            for (CUcebna* p : rok.m_lstUcebne)
                if (p->GetName() == "Class " + pTrieda->GetName()) {
                    ++nNamed;
                    EXPECT_EQ(p->GetShortName(), "R" + pTrieda->GetShortName());
                    EXPECT_TRUE(pTrieda->m_lstUcebne.Contains(p)) << "its home classroom";
                }
            EXPECT_EQ(nNamed, 1);
        }
    };
    // The selector's rooms go: it would hold deleted rooms.
    m_pDoc->m_Selector.SelectOnly(3, own.front());
    ClearAskedBoxes();
    QueueAnswer(IDYES);
    RunOnList(*m_pDoc, kPuxPageRooms, {[&](CPuxPage& page) {
                  page.OnCommand(IDC_RECORDLIST_CLASS_ROOMS, BN_CLICKED);
                  EXPECT_EQ(page.GetList().GetItemCount(), rok.m_lstUcebne.GetCount()) << "the list shows them";
              }});
    ASSERT_EQ(GetAskedBoxes().size(), 1u) << "the year had rooms: asked first";
    EXPECT_EQ(m_pDoc->m_Selector.m_nMode, 0);
    check();
    EXPECT_TRUE(m_pDoc->IsModified());
    // Again: the rooms made before are replaced, not doubled; "No" changes nothing.
    QueueAnswer(IDYES);
    QueueAnswer(IDNO);
    RunOnList(*m_pDoc, kPuxPageRooms, {[](CPuxPage& page) { page.OnCommand(IDC_RECORDLIST_CLASS_ROOMS, BN_CLICKED); },
                                       [](CPuxPage& page) { page.OnCommand(IDC_RECORDLIST_CLASS_ROOMS, BN_CLICKED); }});
    check();
}

TEST_F(WizardSheetTest, ANewTeacherGoesOnToItsWorkload) {
    CRok& rok = *m_pDoc->m_pRok;
    const int nBefore = rok.m_lstUcitelia.GetCount();
    ClearDialogRuns();
    QueueClick(IDC_RECORDLIST_ADD);
    // The teacher dialog: a name, OK.
    QueueSetText(IDC_UCITEL_NAME, "Ada Lovelace");
    QueueSetText(IDC_UCITEL_FIRST, "Ada");
    QueueSetText(IDC_UCITEL_LAST, "Lovelace");
    QueueSetText(IDC_UCITEL_SHORT, "AL");
    QueueClick(IDOK);
    // The workload dialog of the new teacher.
    QueueCall([&](CDialog& dlg) { EXPECT_EQ(dlg.GetTemplateId(), 135); });
    QueueClick(IDCANCEL);
    QueueClick(IDCANCEL);
    EXPECT_TRUE(m_pDoc->OnCommand(32774));
    EXPECT_EQ(GetQueuedDialogActionCount(), 0);
    ASSERT_EQ(rok.m_lstUcitelia.GetCount(), nBefore + 1);
    std::vector<int> templates;
    for (const CDialogRunRecord& run : GetDialogRuns()) templates.push_back(run.m_nTemplateId);
    EXPECT_EQ(templates, (std::vector<int>{134, 135, 62477}));
}

TEST_F(WizardSheetTest, ColumnsSortByTheirValues) {
    CRok& rok = *m_pDoc->m_pRok;
    ASSERT_GE(rok.m_lstUcebne.GetCount(), 3);
    ASSERT_GE(rok.m_lstUcitelia.GetCount(), 3);
    ASSERT_GE(rok.m_lstPredmety.GetCount(), 4);
    // The first click on a column, the records that take part with their values, and the order
    // they show in (the other records of the list stand apart).
    struct Case {
        int nKind;
        int nColumnId;
        std::function<std::vector<CObject*>()> arrange;  ///< gives the records their values
        std::vector<int> order;                           ///< indexes into what arrange gave
    };
    const std::vector<Case> cases = {
        // Capacities 30, unlimited and 8: by number, the unlimited room last.
        {kPuxPageRooms, CPuxPage::kCapacityColumn,
         [&] {
             const int caps[] = {30, -1, 8};
             std::vector<CObject*> out;
             for (int i = 0; i < 3; ++i) {
                 rok.m_lstUcebne.GetAt(i)->m_nCapacity = caps[i];
                 out.push_back(rok.m_lstUcebne.GetAt(i));
             }
             for (int i = 3; i < rok.m_lstUcebne.GetCount(); ++i) rok.m_lstUcebne.GetAt(i)->m_nCapacity = 20;
             return out;
         },
         {2, 0, 1}},
        // Contracts 10, 22 and 10.5: the larger first, the two less than a period apart in the
        // year's order.
        {kPuxPageTeachers, 27002,
         [&] {
             const double contracts[] = {10.5, 22, 10};
             std::vector<CObject*> out;
             for (int i = 0; i < 3; ++i) {
                 rok.m_lstUcitelia.GetAt(i)->m_dContract = contracts[i];
                 out.push_back(rok.m_lstUcitelia.GetAt(i));
             }
             for (int i = 3; i < rok.m_lstUcitelia.GetCount(); ++i) rok.m_lstUcitelia.GetAt(i)->m_dContract = 5;
             return out;
         },
         {1, 0, 2}},
        // Names: the smaller leading number first, then the language's order (an accented
        // letter with its plain letter).
        {kPuxPageSubjects, 1,
         [&] {
             const char* names[] = {"Dejepis", "10 Matematika", "Čeština", "2 Fyzika"};
             std::vector<CObject*> out;
             for (int i = 0; i < rok.m_lstPredmety.GetCount(); ++i)
                 rok.m_lstPredmety.GetAt(i)->m_strName = i < 4 ? names[i] : "Zz " + std::to_string(i);
             for (int i = 0; i < 4; ++i) out.push_back(rok.m_lstPredmety.GetAt(i));
             return out;
         },
         {3, 1, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nColumnId);
        const std::vector<CObject*> records = c.arrange();
        std::vector<CObject*> shown;
        RunOnList(*m_pDoc, c.nKind, {[&](CPuxPage& page) {
                      const std::vector<CPuxPage::SColumn> columns = CPuxPage::ColumnsOfKind(c.nKind);
                      int nColumn = -1;
                      for (int i = 0; i < static_cast<int>(columns.size()); ++i)
                          if (columns[static_cast<std::size_t>(i)].nId == c.nColumnId) nColumn = i;
                      ASSERT_GE(nColumn, 0);
                      page.GetList().OnColumnClick(nColumn, false);
                      for (int i = 0; i < page.GetList().GetItemCount(); ++i)
                          if (std::find(records.begin(), records.end(), page.GetList().GetItemData(i)) != records.end())
                              shown.push_back(page.GetList().GetItemData(i));
                  }});
        std::vector<CObject*> expected;
        for (int i : c.order) expected.push_back(records[static_cast<std::size_t>(i)]);
        EXPECT_EQ(shown, expected);
    }
}

}  // namespace wizard_sheet_test
}  // namespace app_test
