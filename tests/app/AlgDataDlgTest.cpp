// The generator's data dialog and the developer commands: nothing outside developer mode;
// in it, the browser over a generated demo lists the year's own records and figures, counted
// here over the year itself, and a duty run fills the demo's duties.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "document/CPuxDoc.h"
#include "engine/Generator.h"
#include "engine/GeneratorDeveloper.h"
#include "generation_ui/dlg/CAlgDataDlg.h"
#include "generation_ui/dlg/CGenerProgressDlg.h"
#include "generation_ui/dlg/CGenerStartDlg.h"
#include "generation_ui/dlg/CGenerationCommands.h"
#include "generation_ui/dlg/CardDeveloperCommands.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/CProfile.h"
#include "platform/DialogMenu.h"
#include "platform/DialogRunner.h"
#include "platform/FileUtil.h"
#include "records/CDozor.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"
#include "ui/DialogKitFixture.h"

namespace {

class AlgDataDlgTest : public DialogKitTest {
protected:
    void SetUp() override {
        DialogKitTest::SetUp();
        ASSERT_TRUE(doc.ReadDocumentFile((GetProgramDataFolder() / "demos" / "demo.pux").string()))
            << doc.GetLastError();
        WriteProfileInt("Develop", "Quorvex", 0);
    }
    void TearDown() override {
        WriteProfileInt("Develop", "Quorvex", 0);
        doc.OnCloseDocument();
        DialogKitTest::TearDown();
    }
    int CountPlaced() const {
        int n = 0;
        for (CKarta* pKarta : doc.m_pRok->m_lstKarty) n += pKarta->IsPlaced() ? 1 : 0;
        return n;
    }
    CPuxDoc doc;
};

TEST_F(AlgDataDlgTest, OutsideDeveloperModeNothingOpens) {
    CGenerationCommands commands;
    ClearDialogRuns();
    ShowAlgDataDialog(*doc.m_pRok);
    EXPECT_TRUE(commands.RunCommand(doc, 41174));
    EXPECT_TRUE(GetDialogRuns().empty()) << "no data dialog outside developer mode";
    EXPECT_FALSE(IsDeveloperMode());
    WriteProfileInt("Develop", "Quorvex", 1);
    EXPECT_TRUE(IsDeveloperMode());
    QueueClick(IDOK);
    EXPECT_TRUE(commands.RunCommand(doc, 41174));
    ASSERT_EQ(GetDialogRuns().size(), 1u);
    EXPECT_EQ(GetDialogRuns()[0].m_nTemplateId, IDD_ALG_DATA);
}

/// Queues an action for a dialog of the template only.
void AlgDataQueueFor(int nTemplateId, std::function<void(CDialog&)> fn) {
    CDialogAction a;
    a.m_kind = EDialogAction::Call;
    a.m_nTemplateId = nTemplateId;
    a.m_call = std::move(fn);
    QueueDialogAction(std::move(a));
}

TEST_F(AlgDataDlgTest, TheProgressDialogsDeveloperButtonOpensItAfterTheRun) {
    // Every command that shows the progress dialog shows its developer button in developer
    // mode, so each of them opens the data dialog when the button was pressed.
    CGenerationCommands commands;
    commands.m_fnPrepareProgress = [](CGenerProgressDlg& dlg) { dlg.m_fnRun = [](CProgressInfo&) { return true; }; };
    SetQuietMode(true);  // no end dialogs
    struct Case {
        const char* pszName;
        bool bStartDialog;  ///< the start dialog comes first
        std::function<void()> run;
    };
    const Case cases[] = {
        {"generate", false, [&] { commands.RunGeneration(doc); }},
        {"generate the chosen class", true,
         [&] {
             CObList objects;
             objects.AddTail(doc.m_pRok->m_lstTriedy.GetAt(0));
             commands.GenerateForObjects(doc, &objects);
         }},
        {"improve, placed anew", true,
         [&] {
             QueueAnswer(11);
             commands.OnImproveTimetable(doc);
         }},
    };
    for (const Case& c : cases) {
        for (const bool bDeveloper : {false, true}) {
            SCOPED_TRACE(std::string(c.pszName) + (bDeveloper ? ", developer mode" : ""));
            WriteProfileInt("Develop", "Quorvex", bDeveloper ? 1 : 0);
            ClearDialogRuns();
            ClearDialogActions();
            bool bClicked = false;
            if (c.bStartDialog) AlgDataQueueFor(IDD_GENER_START, [](CDialog& d) { d.UserClick(IDOK); });
            AlgDataQueueFor(IDD_GENER_PROGRESS, [&](CDialog& d) {
                EXPECT_EQ(d.GetDlgItem(IDC_GENER_DEVELOPER)->IsWindowVisible(), bDeveloper);
                bClicked = d.UserClick(IDC_GENER_DEVELOPER);
                for (int i = 0; i < 6000 && !d.IsEnded(); ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    d.UserTimer(1);
                }
            });
            if (bDeveloper) AlgDataQueueFor(IDD_ALG_DATA, [](CDialog& d) { d.UserClick(IDOK); });
            c.run();
            EXPECT_EQ(bClicked, bDeveloper);
            int nDataRuns = 0;
            for (const CDialogRunRecord& run : GetDialogRuns()) nDataRuns += run.m_nTemplateId == IDD_ALG_DATA ? 1 : 0;
            EXPECT_EQ(nDataRuns, bDeveloper ? 1 : 0);
        }
    }
    SetQuietMode(false);
}

TEST_F(AlgDataDlgTest, BrowsesTheGeneratedDemosRealFigures) {
    CRok& rok = *doc.m_pRok;
    SGenerateRequest request;
    request.m_pRok = &rok;
    request.m_nSeed = 1;
    request.m_nThreads = 1;
    request.m_nTimeLimit = 60;
    const SGenerateResult result = Generate(request);
    ASSERT_TRUE(result.m_bBuilt);
    const int nPlaced = CountPlaced();
    ASSERT_GT(nPlaced, 0);

    WriteProfileInt("Develop", "Quorvex", 1);
    CGeneratorData data(rok);
    EXPECT_GT(data.GetUnitCount(), 0);
    bool bRan = false;
    QueueCall([&](CDialog& d) {
        bRan = true;
        auto& dlg = dynamic_cast<CAlgDataDlg&>(d);
        // The root entries, in order.
        const char* const kRoots[] = {"Global",
                                      "Triedy",
                                      "Ucitelia",
                                      "Ucebne",
                                      "Typy predmetu",
                                      "Hodiny",
                                      "PredmetSkupinyTried",
                                      "MnozinyUcebni",
                                      "EkvivalenciePool",
                                      "test",
                                      "Priebezne problemy",
                                      "Poradie",
                                      "Mrtve"};
        ASSERT_EQ(dlg.GetRowCount(), 13);
        for (int i = 0; i < 13; ++i) EXPECT_EQ(dlg.GetRowTitle(i), kRoots[i]);
        EXPECT_EQ(dlg.GetItemKey(1), "triedy");
        EXPECT_NE(dlg.GetItemObject(0), nullptr);
        EXPECT_EQ(dlg.GetItemObject(1), nullptr);

        // "Global": the developer report.
        EXPECT_TRUE(d.UserSelect(IDC_ALGDATA_TREE, 0));
        EXPECT_NE(d.GetDlgItemText(IDC_ALGDATA_TEXT).find("CPU Cores: "), std::string::npos);

        // The classes: one per class of the year, titled by its short name; opened twice,
        // the children are rebuilt, not doubled.
        const int nClasses = dlg.FindRow("Triedy");
        EXPECT_TRUE(d.UserDoubleClick(IDC_ALGDATA_TREE, nClasses));
        dlg.ExpandRow(nClasses);
        EXPECT_EQ(dlg.GetRowCount(), 13 + rok.m_lstTriedy.GetCount());
        for (int i = 0; i < rok.m_lstTriedy.GetCount(); ++i)
            EXPECT_EQ(dlg.GetRowTitle(nClasses + 1 + i), rok.m_lstTriedy.GetAt(i)->GetShortName());
        dlg.SelectRow(nClasses + 1);
        EXPECT_NE(d.GetDlgItemText(IDC_ALGDATA_TEXT).find(rok.m_lstTriedy.GetAt(0)->GetName()), std::string::npos)
            << d.GetDlgItemText(IDC_ALGDATA_TEXT);
        // A class helper describes itself: it has children of its own.
        const int nBefore = dlg.GetRowCount();
        dlg.ExpandRow(nClasses + 1);
        EXPECT_GT(dlg.GetRowCount(), nBefore);
        dlg.CollapseRow(nClasses);
        EXPECT_EQ(dlg.GetRowCount(), 13);

        // The units: as many as the browser's generator has; "Mrtve" holds those left off,
        // none when every card stands on the timetable.
        const int nUnits = dlg.FindRow("Priebezne problemy");
        dlg.ExpandRow(nUnits);
        EXPECT_EQ(dlg.GetRowCount(), 13 + data.GetUnitCount());
        // A unit's child is its decision variable: its text has the kick-out counts, and
        // "SetValue" offers -1 up to its number of values - 1.
        dlg.ExpandRow(nUnits + 1);
        CObject* pVariable = dlg.GetItemObject(nUnits + 2);
        ASSERT_NE(pVariable, nullptr);
        const std::vector<int> choices = dlg.GetSetValueChoices(pVariable);
        ASSERT_GE(choices.size(), 2u);
        EXPECT_EQ(choices.front(), -1);
        EXPECT_EQ(choices.back(), static_cast<int>(choices.size()) - 2);
        dlg.SelectRow(nUnits + 2);
        EXPECT_NE(d.GetDlgItemText(IDC_ALGDATA_TEXT).find("Puxhadzovani: "), std::string::npos);
        // "Poradie": the variable's "SetValue" entries, the present value checked; choosing
        // one sets the variable.
        const int nValueBefore = data.GetValue(pVariable);
        const int nOther = nValueBefore == 0 ? 1 : 0;
        ClearTrackedMenus();
        QueueMenuChoiceText(std::to_string(nOther));
        EXPECT_TRUE(d.UserClick(IDC_ALGDATA_ORDER));
        ASSERT_EQ(GetTrackedMenus().size(), 1u);
        EXPECT_NE(GetTrackedMenus()[0].FindByText("-1"), nullptr);
        EXPECT_EQ(data.GetValue(pVariable), nOther);
        data.SetValue(pVariable, nValueBefore);
        EXPECT_TRUE(dlg.GetSetValueChoices(dlg.GetItemObject(0)).empty()) << "the root helper is no variable";
        // A row of nothing shows nothing.
        EXPECT_EQ(dlg.GetItemObject(-1), nullptr);
        EXPECT_TRUE(dlg.GetItemKey(999).empty());

        // "Mrtve": at least one unit for each card off the timetable, counted here.
        dlg.CollapseRow(nUnits);
        ASSERT_EQ(dlg.GetRowCount(), 13);
        dlg.ExpandRow(dlg.FindRow("Mrtve"));
        const int nDeadRows = dlg.GetRowCount() - 13;
        EXPECT_EQ(nDeadRows, data.GetDeadUnitCount());
        EXPECT_GE(nDeadRows, rok.m_lstKarty.GetCount() - nPlaced);
        if (nPlaced == rok.m_lstKarty.GetCount()) {
            EXPECT_EQ(nDeadRows, 0);
        }

        // "Zlozitost": the heading and one line per lesson.
        d.UserClick(IDC_ALGDATA_COMPLEXITY);
        const std::string table = d.GetDlgItemText(IDC_ALGDATA_TEXT);
        EXPECT_EQ(table.rfind("Hodina\tHodin\tNeumiestnenych\tTries\tHits\tZ_Original\tZ_Poradie\t\r\n", 0), 0u);
        int nLines = 0;
        for (std::size_t p = table.find("\r\n"); p != std::string::npos; p = table.find("\r\n", p + 2)) ++nLines;
        EXPECT_EQ(nLines, 1 + rok.m_lstHodiny.GetCount());
        d.UserClick(IDC_ALGDATA_CONDITIONS);
        EXPECT_TRUE(d.GetDlgItemText(IDC_ALGDATA_TEXT).empty());
    });
    QueueClick(IDOK);
    CAlgDataDlg dlg(data);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bRan);
    // The dead units, counted by the browser, against the cards off the timetable counted here.
    if (nPlaced == rok.m_lstKarty.GetCount()) {
        EXPECT_EQ(data.GetDeadUnitCount(), 0);
    } else {
        EXPECT_GT(data.GetDeadUnitCount(), 0);
    }
    EXPECT_EQ(CountPlaced(), nPlaced) << "browsing changes no card";
}

TEST_F(AlgDataDlgTest, TheOutlineOpensAndClosesFromTheKeyboard) {
    // Right opens the selected row and then steps into it, Left steps out to the parent and
    // then closes it; Enter leaves the dialog as its OK does.
    WriteProfileInt("Develop", "Quorvex", 1);
    const CRok& rok = *doc.m_pRok;
    const int nClasses = rok.m_lstTriedy.GetCount();
    ASSERT_GT(nClasses, 0);
    const std::string firstClass = rok.m_lstTriedy.GetAt(0)->GetShortName();
    bool bRan = false;
    QueueCall([&](CDialog& d) {
        bRan = true;
        auto& dlg = dynamic_cast<CAlgDataDlg&>(d);
        const int nRoots = dlg.GetRowCount();
        const int nRow = dlg.FindRow("Triedy");
        ASSERT_GE(nRow, 0);
        EXPECT_TRUE(d.UserFocus(IDC_ALGDATA_TREE));
        EXPECT_TRUE(d.UserSelect(IDC_ALGDATA_TREE, nRow));
        struct Step {
            unsigned nKey;
            int nRows;                 ///< rows after the key
            const std::string* pSelected;  ///< the selected row's title after the key
        };
        const std::string classes = "Triedy";
        const Step steps[] = {
            {VK_RIGHT, nRoots + nClasses, &classes},     // opens
            {VK_RIGHT, nRoots + nClasses, &firstClass},  // steps into the first child
            {VK_LEFT, nRoots + nClasses, &classes},      // a closed child: back to the parent
            {VK_LEFT, nRoots, &classes},                 // closes
            {VK_LEFT, nRoots, &classes},                 // a closed root row stays
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.nKey == VK_RIGHT ? "Right" : "Left");
            CControlKeyEvent key;
            key.m_nChar = step.nKey;
            EXPECT_TRUE(d.UserKey(key));
            EXPECT_EQ(dlg.GetRowCount(), step.nRows);
            EXPECT_EQ(dlg.GetRowTitle(d.GetDlgItem(IDC_ALGDATA_TREE)->GetCurSel()), *step.pSelected);
            EXPECT_FALSE(d.IsEnded());
        }
        CControlKeyEvent enter;
        enter.m_nChar = VK_RETURN;
        d.UserKey(enter);
        EXPECT_TRUE(d.IsEnded());
        EXPECT_EQ(d.GetModalResult(), IDOK);
    });
    ShowAlgDataDialog(*doc.m_pRok);
    EXPECT_TRUE(bRan);
}

TEST_F(AlgDataDlgTest, TheDutyCommandFillsTheDemosDuties) {
    CRok& rok = *doc.m_pRok;
    ASSERT_GT(rok.m_lstDozory.GetCount(), 0);
    for (CDozor* pDozor : rok.m_lstDozory) {
        pDozor->m_bLocked = false;
        pDozor->m_pUcitel = nullptr;
    }
    ClearAskedBoxes();
    RunCardDeveloperCommand(7, nullptr, rok);
    int nWithTeacher = 0;
    for (CDozor* pDozor : rok.m_lstDozory) nWithTeacher += pDozor->m_pUcitel ? 1 : 0;
    EXPECT_EQ(nWithTeacher, rok.m_lstDozory.GetCount());
    ASSERT_EQ(GetAskedBoxes().size(), 1u);
    const std::string score = GetAskedBoxes()[0].m_strText;
    EXPECT_EQ(score.size() - score.find('.'), 7u) << "six decimals: " << score;
}

TEST_F(AlgDataDlgTest, PlacingACardAloneMarksTheFileChanged) {
    // A placed card taken off, so its place is free again: the command puts it back, says so,
    // and the file counts as changed (it would otherwise close without a question).
    CRok& rok = *doc.m_pRok;
    CKarta* pKarta = nullptr;
    for (CKarta* p : rok.m_lstKarty)
        if (!pKarta && p->IsPlaced() && !p->IsLocked()) pKarta = p;
    ASSERT_NE(pKarta, nullptr);
    UnplaceKarta(pKarta);
    doc.SetModifiedFlag(false);
    ClearAskedBoxes();
    RunCardDeveloperCommand(1, pKarta, rok);
    ASSERT_EQ(GetAskedBoxes().size(), 1u);
    EXPECT_EQ(GetAskedBoxes()[0].m_strText, "Podarilo sa");
    EXPECT_TRUE(pKarta->IsPlaced());
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(AlgDataDlgTest, CardInfoGivesTextsAndColoursByCardNumber) {
    CRok& rok = *doc.m_pRok;
    ASSERT_GT(rok.m_lstKarty.GetCount(), 20);
    std::vector<CKarta*> cards;
    for (CKarta* p : rok.m_lstKarty) cards.push_back(p);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pux-cardinfo-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        std::ofstream out(folder / "cardinfo.xml", std::ios::binary);
        out << "<cards><card><id>3</id><text>Three</text><color>0x00ff00</color></card>"
               "<card><id>0x14</id><text>Twenty</text><color>255</color></card>"
               "<card><id>999999</id><text>None</text><color>1</color></card><other><id>5</id></other></cards>";
    }
    const std::string docPath = (folder / "school.pux").string();
    // The first answer: no (the fill colour), then yes (the stripe colour).
    QueueAnswer(IDNO);
    RunCardDeveloperCommand(9, nullptr, rok, docPath);
    EXPECT_EQ(cards[3]->m_strOwnText, "Three");
    EXPECT_EQ(cards[3]->m_nOwnColour, 0x00ff00);
    EXPECT_EQ(cards[20]->m_strOwnText, "Twenty");
    EXPECT_EQ(cards[20]->m_nOwnColour, 255);
    EXPECT_EQ(cards[5]->m_strOwnText, "") << "only the card entries count";
    int nMarked = 0;
    for (CKarta* p : cards) nMarked += p->m_strOwnText.empty() ? 0 : 1;
    EXPECT_EQ(nMarked, 2);
    QueueAnswer(IDYES);
    RunCardDeveloperCommand(9, nullptr, rok, docPath);
    EXPECT_EQ(cards[3]->m_nOwnColour2, 0x00ff00);
    EXPECT_EQ(cards[3]->m_nOwnColour, 0x00ff00) << "the fill colour stays";
    // Without the file nothing changes.
    std::filesystem::remove_all(folder);
    cards[3]->m_strOwnText.clear();
    QueueAnswer(IDNO);
    RunCardDeveloperCommand(9, nullptr, rok, docPath);
    EXPECT_TRUE(cards[3]->m_strOwnText.empty());
    EXPECT_EQ(ApplyCardInfoXml(rok, "", false), 0);
    EXPECT_EQ(ApplyCardInfoXml(rok, "<cards><card>", false), 0);
}

}  // namespace
