// The generation front end headless: the start dialog's storing, the summary and its
// card sums, the draft panel, and the document's generate command with a scripted and
// with a real generator (outcomes, end dialogs, undo).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/StringUtil.h"
#include "document/CPuxDoc.h"
#include "document/CUndo.h"
#include "fixtures/SchoolGenerator.h"
#include "generation_ui/dlg/CDraftDlg.h"
#include "generation_ui/dlg/CErrorItemCollector.h"
#include "generation_ui/dlg/CGenerEndSuccessDlg.h"
#include "generation_ui/dlg/CGenerProgressDlg.h"
#include "generation_ui/dlg/CGenerStartDlg.h"
#include "generation_ui/dlg/CGenerWindowHost.h"
#include "generation_ui/dlg/CGenerationCommands.h"
#include "generation_ui/dlg/CImproveDlg.h"
#include "generation_ui/dlg/GenerRunCounters.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CDraftZlavaObject.h"
#include "model/CRok.h"
#include "model/RokTypes.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"
#include "support/GapAudit.h"
#include "support/PlacementAudit.h"
#include "ui/DialogKitFixture.h"

namespace {

/// The quick check's engine text (the document's).
constexpr const char* kQuickCheckTestParams =
    "m_nEngine_OptimalizujBody=2 threads=1 jit=0 t2=1000 m_nengine_max_vykop_celkom=40";

class GenerationCommandsTest : public DialogKitTest {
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
        doc.SetModifiedFlag(false);
        doc.SetGenerationFrontEnd(&commands);
        commands.m_fnPrepareProgress = {};
        // The window's generations run on the program's host.
        SetGeneratorHost(std::make_shared<CGenerWindowHost>());
    }
    void TearDown() override {
        commands.m_fnPrepareProgress = {};
        SetErrorItemCollector(nullptr);
        SetGeneratorHost(nullptr);
        doc.SetGenerationFrontEnd(nullptr);
        DialogKitTest::TearDown();
    }
    CRok& Rok() { return *doc.m_pRok; }
    CGenerationCommands commands;  ///< the front end (declared first: it outlives the document)
    CPuxDoc doc;
};

/// Queues an action for a dialog of the template only.
void QueueFor(int nTemplateId, std::function<void(CDialog&)> fn) {
    CDialogAction a;
    a.m_kind = EDialogAction::Call;
    a.m_nTemplateId = nTemplateId;
    a.m_call = std::move(fn);
    QueueDialogAction(std::move(a));
}

/// The progress dialog ticks until its worker is done.
void QueueTickUntilDone() {
    QueueFor(IDD_GENER_PROGRESS, [](CDialog& d) {
        for (int i = 0; i < 6000 && !d.IsEnded(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            d.UserTimer(1);
        }
    });
}

/// A scripted generator of the front end's runs that ends at once with these figures.
void ScriptOutcome(CGenerationCommands& commands, int nUnplaced, int nRelaxed) {
    commands.m_fnPrepareProgress = [nUnplaced, nRelaxed](CGenerProgressDlg& dlg) {
        dlg.m_fnRun = [](CProgressInfo&) { return true; };
        dlg.m_fnReadFigures = [nUnplaced, nRelaxed](SGenerFigures& f) {
            f.nUnplaced = nUnplaced;
            f.nRelaxed = nRelaxed;
            f.nTries = 77;
            return true;
        };
    };
}

// --- start dialog ------------------------------------------------------------------------------

TEST_F(GenerationCommandsTest, StartDialogStoresOnCancelAndMapsItsChoices) {
    struct Case {
        bool bStrictAllowed;
        int nRelaxStored;
        int nModeStored;
        int nClick;
        int nResult;
        int nRelaxAfter;
        int nModeAfter;
    };
    const Case cases[] = {
        {true, 0, 5, IDCANCEL, IDCANCEL, 0, 5},  // Cancel stores too
        {false, 0, 3, IDOK, IDOK, 1, 3},         // a disallowed strict setting is stored as relaxed
        {true, 2, 77, IDOK, IDOK, 2, 0},         // an unmatched mode is stored as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nModeStored);
        Rok().m_bStrictAllowed = c.bStrictAllowed;
        Rok().m_nRelaxMode = c.nRelaxStored;
        Rok().m_nGenerMode = c.nModeStored;
        Rok().m_bDraftMode = false;
        doc.SetModifiedFlag(false);
        CGenerStartDlg dlg(&doc, true);
        QueueFor(IDD_GENER_START, [&c](CDialog& d) {
            EXPECT_EQ(d.GetDlgItem(IDC_GSTART_STRICT)->IsWindowVisible(), c.bStrictAllowed);
            EXPECT_EQ(d.GetDlgItem(IDC_GSTART_MODE)->GetCurSel() < 0, c.nModeStored == 77);
            d.UserClick(c.nClick);
        });
        EXPECT_EQ(dlg.DoModal(), c.nResult);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(Rok().m_nRelaxMode, c.nRelaxAfter);
        EXPECT_EQ(Rok().m_nGenerMode, c.nModeAfter);
    }
}

TEST_F(GenerationCommandsTest, StartDialogsSeveralCoresChoiceReachesTheGenerator) {
    for (const bool bChecked : {false, true}) {
        SCOPED_TRACE(bChecked);
        CGenerStartDlg dlg(&doc, true);
        QueueFor(IDD_GENER_START, [bChecked](CDialog& d) {
            d.CheckDlgButton(IDC_GSTART_MULTICORE, bChecked ? 1 : 0);
            d.UserClick(IDOK);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(GetGeneratorHost()->AllowsSeveralCores(), bChecked);
    }
}

TEST_F(GenerationCommandsTest, StartDialogTestButtonClearsDraftModeAndDefaults) {
    Rok().m_bDraftMode = true;
    Rok().m_nGenerLevel = 3;
    {
        CGenerStartDlg dlg(&doc, true);
        QueueFor(IDD_GENER_START, [](CDialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_GSTART_DRAFT), 1);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_GSTART_RELAX) + d.IsDlgButtonChecked(IDC_GSTART_STRICT) +
                          d.IsDlgButtonChecked(IDC_GSTART_POINTS),
                      0);
            d.UserClick(IDC_GSTART_TEST);
        });
        EXPECT_EQ(dlg.DoModal(), kGenerStartTest);
        EXPECT_FALSE(Rok().m_bDraftMode);
    }
    CGenerStartDlg dlg(&doc, false);
    QueueFor(IDD_GENER_START, [](CDialog& d) {
        EXPECT_FALSE(d.GetDlgItem(IDC_GSTART_TEST)->IsWindowVisible());
        EXPECT_EQ(static_cast<CGenerStartDlg&>(d).m_slider.GetPos(), 3);
        d.UserClick(IDC_GSTART_DEFAULTS);
        d.UserClick(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(Rok().m_nRelaxMode, 2);
    EXPECT_EQ(Rok().m_nGenerLevel, 1);
}

// --- summary and card sums -------------------------------------------------------------------------

TEST_F(GenerationCommandsTest, ElapsedTimeShowsTheHoursOfTheDay) {
    struct Case {
        std::int64_t nSeconds;
        const char* pszText;
    };
    const Case cases[] = {{25 * 3600 + 3 * 60, "01:03:00"}, {0, "00:00:00"}, {3599, "00:59:59"}, {-5, "00:00:00"}};
    for (const Case& c : cases) EXPECT_EQ(CGenerEndSuccessDlg::FormatElapsed(c.nSeconds), c.pszText);
}

TEST_F(GenerationCommandsTest, CardSumsCountAClassOncePerCardAndTheFirstOfEqualMaximaWins) {
    CKarta* pKarta = Rok().m_lstKarty.GetAt(0);
    CHodina* pHodina = pKarta->m_pHodina;
    ASSERT_NE(pHodina, nullptr);
    // Two groups of one class on the lesson: the class still counts the card once.
    CSkupina* pFirst = static_cast<CSkupina*>(pHodina->m_lstSkupiny.GetAt(0));
    CTrieda* pTrieda = pFirst->m_pTrieda;
    for (CObject* p : Rok().m_lstSkupiny)
        if (p != pFirst && static_cast<CSkupina*>(p)->m_pTrieda == pTrieda) {
            pHodina->m_lstSkupiny.AddTail(p);
            break;
        }
    std::map<const CKarta*, std::int64_t> counters{{pKarta, 10}};
    SGenerCounterSums sums = SumGenerCounters(Rok(), counters);
    std::int64_t nClassSum = 0;
    for (const auto& [p, n] : sums.classes)
        if (p == pTrieda) nClassSum = n;
    EXPECT_GE(pHodina->m_lstSkupiny.GetCount(), 2);
    EXPECT_EQ(nClassSum, 10);
    EXPECT_EQ(FindLargestGenerSum(sums.classes), pTrieda);

    const std::vector<std::pair<CObject*, std::int64_t>> ties = {
        {Rok().m_lstUcitelia.GetAt(0), 4}, {Rok().m_lstUcitelia.GetAt(1), 7}, {Rok().m_lstUcitelia.GetAt(2), 7}};
    EXPECT_EQ(FindLargestGenerSum(ties), Rok().m_lstUcitelia.GetAt(1));
    const std::vector<std::pair<CObject*, std::int64_t>> zeros = {{Rok().m_lstUcitelia.GetAt(0), 0}};
    EXPECT_EQ(FindLargestGenerSum(zeros), nullptr);
}

// --- draft panel -------------------------------------------------------------------------------------

TEST_F(GenerationCommandsTest, DraftPanelSetsGroupsAndTheirChildren) {
    // The first group with two or more children.
    int nParent = -1;
    CFastObList children;
    for (int i = 0; i < Rok().m_lstZlava.GetCount() && nParent < 0; ++i) {
        children.RemoveAll();
        Rok().GetZlavaChildren(Rok().m_lstZlava.GetAt(i), children);
        if (children.GetCount() >= 2) nParent = i;
    }
    ASSERT_GE(nParent, 0);
    auto* pParent = Rok().m_lstZlava.GetAt(nParent);
    const int nChild1 = Rok().m_lstZlava.IndexOf(static_cast<CDraftZlavaObject*>(children.GetAt(0)));
    // Every child of the group active and strict first.
    pParent->SetState(true, false);

    CDraftDlg dlg(&Rok());
    QueueFor(IDD_DRAFT, [&](CDialog& d) {
        CDialogControl* pList = d.GetDlgItem(IDC_DRAFT_LIST);
        EXPECT_FALSE(d.GetDlgItem(IDC_DRAFT_RELAX)->IsWindowEnabled());  // nothing selected
        pList->SetSel(nChild1, true);
        pList->Notify(LBN_SELCHANGE);
        d.UserClick(IDC_DRAFT_RELAX);
    });
    QueueFor(IDD_DRAFT, [&](CDialog& d) {
        EXPECT_EQ(pParent->m_nZlavaState, ZlavaStateMixed);
        EXPECT_TRUE(pParent->m_bActive);
        CDialogControl* pList = d.GetDlgItem(IDC_DRAFT_LIST);
        // The rows say their states in words, never the names of the state pictures.
        const std::string strict = TranslateText("#3073"), relaxed = TranslateText("#3072");
        EXPECT_EQ(pList->GetItemText(nParent), pParent->GetName() + " (" + strict + "/" + relaxed + ")");
        EXPECT_EQ(pList->GetItemText(nChild1), "      " + static_cast<CDraftZlavaObject*>(children.GetAt(0))->GetName() + " (" + relaxed + ")");
        for (int i = 0; i < pList->GetCount(); ++i)
            EXPECT_EQ(pList->GetItemText(i).find("activedraft"), std::string::npos) << pList->GetItemText(i);
        pList->SetSel(-1, false);
        // The first selected entry decides the commands: the relaxed first child stays out.
        for (int i = 1; i < children.GetCount(); ++i)
            pList->SetSel(Rok().m_lstZlava.IndexOf(static_cast<CDraftZlavaObject*>(children.GetAt(i))), true);
        pList->Notify(LBN_SELCHANGE);
        d.UserClick(IDC_DRAFT_RELAX);
        EXPECT_EQ(pParent->m_nZlavaState, ZlavaStateRelax);
        pList->SetSel(-1, false);
        pList->SetSel(nParent, true);
        pList->Notify(LBN_SELCHANGE);
        d.UserClick(IDC_DRAFT_OFF);
        for (CObject* p : children) {
            EXPECT_FALSE(static_cast<CDraftZlavaObject*>(p)->m_bActive);
            EXPECT_EQ(static_cast<CDraftZlavaObject*>(p)->m_nZlavaState, ZlavaStateStrict);
        }
        EXPECT_FALSE(d.GetDlgItem(IDC_DRAFT_OFF)->IsWindowEnabled());  // the selection was cleared
        d.UserClick(IDC_DRAFT_GENERATE);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(GenerationCommandsTest, DraftGroupsShowTheirNamesInTheCurrentLanguageUnlessRenamed) {
    // The year named its groups when it was made; the language changes after that.
    CDraftZlavaObject* pTeachers = Rok().FindZlava(ZlavaTeacherTimeOff);
    CDraftZlavaObject* pRooms = Rok().FindZlava(ZlavaRoomAssignment);
    CDraftZlavaObject* pGaps = Rok().FindZlava(ZlavaTeacherGaps);
    ASSERT_TRUE(pTeachers && pRooms && pGaps);
    pRooms->m_strName = "Our rooms";  // a name the user gave it
    struct SLanguage {
        const char* pszTimeOff;
        const char* pszTeachers;
        const char* pszGaps;
    };
    const SLanguage languages[] = {{"Time off", "Teachers", "Gaps"}, {"Volno", "Ucitelia", "Okna"}};
    for (const SLanguage& language : languages) {
        SCOPED_TRACE(language.pszTimeOff);
        RegisterTranslation("#1033", language.pszTimeOff);
        RegisterTranslation("#1038", language.pszTeachers);
        RegisterTranslation("#3461", language.pszGaps);
        const std::string teachers = std::string(language.pszTimeOff) + "-" + language.pszTeachers;
        const std::string gaps = std::string("     ") + language.pszTeachers + " - " + language.pszGaps;
        EXPECT_EQ(pTeachers->GetName(), teachers);
        EXPECT_EQ(pGaps->GetName(), gaps);
        EXPECT_EQ(pRooms->GetName(), "Our rooms");
        CDraftDlg dlg(&Rok());
        QueueFor(IDD_DRAFT, [&](CDialog& d) {
            CDialogControl* pList = d.GetDlgItem(IDC_DRAFT_LIST);
            const auto row = [&](const CDraftZlavaObject* p) { return pList->GetItemText(Rok().m_lstZlava.IndexOf(p)); };
            EXPECT_EQ(row(pTeachers).rfind(teachers + " (", 0), 0u) << row(pTeachers);
            EXPECT_NE(row(pGaps).find(gaps + " ("), std::string::npos) << row(pGaps);
            EXPECT_EQ(row(pRooms).rfind("Our rooms (", 0), 0u) << row(pRooms);
            d.EndDialog(IDCANCEL);
        });
        dlg.DoModal();
    }
}

// --- the generate command ---------------------------------------------------------------------------

TEST_F(GenerationCommandsTest, OutcomesOfAFullGeneration) {
    struct Case {
        int nUnplaced, nRelaxed;
        bool bCancel;
        int nEndTemplate;      ///< 0: no summary
        const char* pszCaption;
        bool bRelaxDialog;
        bool bResult;
    };
    const Case cases[] = {
        {0, 0, false, IDD_GENER_END, "#2763", false, true},
        {0, 3, false, IDD_GENER_END, "#2763", true, true},
        {4, 1, false, IDD_GENER_END, "#2764", false, false},
        {0, 0, true, 0, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nUnplaced * 10 + c.nRelaxed);
        ClearDialogRuns();
        ScriptOutcome(commands, c.nUnplaced, c.nRelaxed);
        if (c.bCancel) {
            commands.m_fnPrepareProgress = [](CGenerProgressDlg& dlg) {
                dlg.m_fnRun = [](CProgressInfo& info) {
                    while (!info.m_bStopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    return false;
                };
                dlg.m_fnReadFigures = [](SGenerFigures&) { return true; };
            };
            QueueFor(IDD_GENER_PROGRESS, [](CDialog& d) { d.UserClick(IDC_GENER_STOP); });
            QueueFor(IDD_GEN_ZRUS, [](CDialog& d) { d.UserClick(IDYES); });
        } else {
            QueueTickUntilDone();
        }
        if (c.nEndTemplate) {
            QueueFor(c.nEndTemplate, [&c](CDialog& d) {
                EXPECT_EQ(d.GetWindowText(), c.pszCaption);
                EXPECT_EQ(d.GetDlgItemText(IDC_GEND_UNPLACED), std::to_string(c.nUnplaced));
                EXPECT_EQ(d.GetDlgItemText(IDC_GEND_TRIES), "77");
                EXPECT_EQ(d.GetDlgItem(IDC_GEND_CLOUD)->IsWindowVisible(), c.nUnplaced > 0);
                d.UserClick(IDOK);
            });
        }
        if (c.bRelaxDialog) QueueFor(IDD_GENER_END_RELAX, [](CDialog& d) { d.UserClick(IDOK); });
        doc.SetModifiedFlag(false);
        EXPECT_EQ(doc.RunGeneration(), c.bResult);
        EXPECT_EQ(GetQueuedDialogActionCount(), 0);
        bool bSawEnd = false, bSawRelax = false;
        for (const CDialogRunRecord& r : GetDialogRuns()) {
            bSawEnd |= r.m_nTemplateId == IDD_GENER_END;
            bSawRelax |= r.m_nTemplateId == IDD_GENER_END_RELAX;
        }
        EXPECT_EQ(bSawEnd, c.nEndTemplate != 0);
        EXPECT_EQ(bSawRelax, c.bRelaxDialog);
        EXPECT_EQ(doc.m_bErrorPaneOpen != 0, c.bRelaxDialog);
        EXPECT_TRUE(doc.IsModified());  // the final checkpoint also after a cancel
        EXPECT_FALSE(doc.m_bGenerating.load());
        doc.CloseErrorPane();
    }
}

TEST_F(GenerationCommandsTest, ModeEightTurnsIntoDraftModeWithRoomAssignmentRelaxed) {
    Rok().m_nGenerMode = 8;
    Rok().m_bDraftMode = false;
    QueueFor(IDD_GENER_START, [](CDialog& d) { d.UserClick(IDOK); });
    QueueFor(IDD_DRAFT, [](CDialog& d) { d.UserClick(IDCANCEL); });  // stop before generating
    ClearAskedBoxes();
    doc.OnCommand(32772);
    const auto asked = GetAskedBoxes();
    ASSERT_FALSE(asked.empty());
    EXPECT_NE(asked.front().m_strText.find("#3608"), std::string::npos);
    EXPECT_EQ(Rok().m_nGenerMode, 0);
    EXPECT_TRUE(Rok().m_bDraftMode);
    CDraftZlavaObject* pEntry = Rok().FindZlava(ZlavaRoomAssignment);
    ASSERT_NE(pEntry, nullptr);
    EXPECT_TRUE(pEntry->m_bActive);
    EXPECT_EQ(pEntry->m_nZlavaState, ZlavaStateRelax);
    bool bProgress = false;
    for (const CDialogRunRecord& r : GetDialogRuns()) bProgress |= r.m_nTemplateId == IDD_GENER_PROGRESS;
    EXPECT_FALSE(bProgress);
}

/// Where every card stands: (placed, days, period).
std::vector<std::tuple<int, int, int>> CardPlacesOf(CRok& rok) {
    std::vector<std::tuple<int, int, int>> out;
    for (CKarta* k : rok.m_lstKarty) out.emplace_back(k->m_nPlaced, k->m_nDays, k->m_nPeriod);
    return out;
}

TEST_F(GenerationCommandsTest, RealGenerationPlacesTheCardsAndIsOneUndoStep) {
    // Half the cards placed by hand first, so undo has a state to go back to.
    const auto before = CardPlacesOf(Rok());
    int nPlacedBefore = 0;
    for (const auto& t : before) nPlacedBefore += std::get<0>(t);
    QueueFor(IDD_GENER_START, [](CDialog& d) { d.UserClick(IDOK); });
    QueueTickUntilDone();
    int nSummaryUnplaced = -1;
    QueueFor(IDD_GENER_END, [&](CDialog& d) {
        nSummaryUnplaced = std::stoi(d.GetDlgItemText(IDC_GEND_UNPLACED));
        d.UserClick(IDOK);
    });
    QueueFor(IDD_GENER_END_RELAX, [](CDialog& d) { d.UserClick(IDOK); });
    Rok().m_nGenerMode = 0;
    Rok().m_bDraftMode = false;
    doc.OnCommand(32772);
    // An independent count of the placed cards against the summary.
    int nPlaced = 0;
    for (CKarta* k : Rok().m_lstKarty) nPlaced += k->IsPlaced() ? 1 : 0;
    EXPECT_EQ(nSummaryUnplaced, Rok().m_lstKarty.GetCount() - nPlaced);
    EXPECT_GT(nPlaced, nPlacedBefore);
    doc.OnEditUndo();
    EXPECT_EQ(CardPlacesOf(Rok()), before);
}

/// The texts of every column of the error items, the points summary first.
std::vector<std::string> ErrorTexts(const std::vector<CErrorItemView>& items) {
    std::vector<std::string> texts;
    for (const CErrorItemView& item : items) {
        std::string line = std::to_string(item.GetValue());
        for (int nColumn = 23200; nColumn <= 23209; ++nColumn) line += "|" + item.GetColumnText(nColumn);
        texts.push_back(line);
    }
    return texts;
}

std::vector<std::string> ErrorListTexts(const CPuxDoc& doc) {
    std::vector<CErrorItemView> items;
    for (CObject* p : doc.m_ErrorList)
        if (const auto* pEntry = dynamic_cast<const CErrorListEntry*>(p)) items.push_back(pEntry->Item());
    return ErrorTexts(items);
}

TEST_F(GenerationCommandsTest, TheGenerationDialogUsesTheChecksModelAndTheRunLetsItGo) {
    SetErrorItemCollector(&GetApplicationErrorItemCollector());
    doc.RebuildErrorList();
    ASSERT_EQ(CountKeptCheckModelBuilds(doc), 1);
    int nBuildsAtTheStartDialog = -1;
    bool bKeptDuringTheRun = true;
    QueueFor(IDD_GENER_START, [&](CDialog& d) {
        nBuildsAtTheStartDialog = CountKeptCheckModelBuilds(doc);
        d.UserClick(IDOK);
    });
    commands.m_fnPrepareProgress = [&](CGenerProgressDlg&) { bKeptDuringTheRun = doc.m_pKeptCheck != nullptr; };
    QueueTickUntilDone();
    QueueFor(IDD_GENER_END, [](CDialog& d) { d.UserClick(IDOK); });
    QueueFor(IDD_GENER_END_RELAX, [](CDialog& d) { d.UserClick(IDOK); });
    Rok().m_nGenerMode = 0;
    Rok().m_bDraftMode = false;
    doc.OnCommand(32772);
    EXPECT_EQ(nBuildsAtTheStartDialog, 1) << "the generation dialog's advisor built the model again";
    EXPECT_FALSE(bKeptDuringTheRun) << "the generation's own model is built beside the check's";
    int nPlaced = 0;
    for (CKarta* k : Rok().m_lstKarty) nPlaced += k->IsPlaced() ? 1 : 0;
    ASSERT_GT(nPlaced, 0);
    // The check after the run lists the generated timetable, as a model built afresh does.
    doc.RebuildErrorList();
    EXPECT_EQ(ErrorListTexts(doc), ErrorTexts(CheckTimetable(Rok(), kQuickCheckTestParams, 0)));
}

TEST_F(GenerationCommandsTest, AGenerationPlacesTheSameWithTheChecksModelKeptOrNot) {
    // The same year generated from the generation dialog of two documents, in the second after
    // a check whose model is kept: the run's own model decides alike (one thread, not random).
    Rok().m_bNahodneGener = false;
    const std::string strKept = GetApplicationEngineText();
    SetApplicationEngineText("threads=1");
    const std::vector<std::uint8_t> start = doc.SaveToBytes();
    const auto generate = [this, &start](bool bCheckFirst) {
        ClearDialogActions();
        CPuxDoc other;
        EXPECT_TRUE(other.LoadFromBytes(start));
        other.SetGenerationFrontEnd(&commands);
        SetErrorItemCollector(bCheckFirst ? &GetApplicationErrorItemCollector() : nullptr);
        if (bCheckFirst) {
            other.RebuildErrorList();
            EXPECT_EQ(CountKeptCheckModelBuilds(other), 1);
        }
        QueueFor(IDD_GENER_START, [](CDialog& d) { d.UserClick(IDOK); });
        QueueTickUntilDone();
        QueueFor(IDD_GENER_END, [](CDialog& d) { d.UserClick(IDOK); });
        QueueFor(IDD_GENER_END_RELAX, [](CDialog& d) { d.UserClick(IDOK); });
        other.m_pRok->m_nGenerMode = 0;
        other.m_pRok->m_bDraftMode = false;
        other.OnCommand(32772);
        other.SetGenerationFrontEnd(nullptr);
        return CardPlacesOf(*other.m_pRok);
    };
    const auto alone = generate(false);
    const auto again = generate(false);
    const auto kept = generate(true);
    SetApplicationEngineText(strKept);
    ASSERT_EQ(again, alone) << "the runs themselves differ";
    EXPECT_EQ(kept, alone);
}

TEST_F(GenerationCommandsTest, CardsPlacedWithoutARoomAreToldAfterAWholeAndALimitedGeneration) {
    // Every lesson kept to "Home classroom" and no class has one: the cards are placed, each
    // without a room. The summary calls the run finished and names them; a limited run's
    // message says all were placed and how many of them stand without a room. Both figures
    // against a plain count over the cards.
    for (CTrieda* pClass : Rok().m_lstTriedy) pClass->m_lstUcebne.RemoveAll();
    for (CHodina* pHodina : Rok().m_lstHodiny) {
        for (int nSlot = 0; nSlot < CHodina::kMaxSlots; ++nSlot) pHodina->GetSlotList(nSlot).RemoveAll();
        pHodina->m_nSlotCount = 1;
        pHodina->SetSlotSpecialUcebna(UcebnaSpecialHome, 0, true);
    }
    Rok().m_nGenerMode = 0;
    Rok().m_bDraftMode = false;
    QueueFor(IDD_GENER_START, [](CDialog& d) { d.UserClick(IDOK); });
    QueueTickUntilDone();
    std::string strCaption, strUnplaced, strNoRoom;
    QueueFor(IDD_GENER_END, [&](CDialog& d) {
        strCaption = d.GetWindowText();
        strUnplaced = d.GetDlgItemText(IDC_GEND_UNPLACED);
        strNoRoom = d.GetDlgItemText(IDC_GEND_NOROOM);
        d.UserClick(IDOK);
    });
    doc.OnCommand(32772);
    ClearDialogActions();
    SPlacementAudit audit = AuditPlacement(Rok());
    EXPECT_EQ(audit.nPlaced, Rok().m_lstKarty.GetCount());
    EXPECT_EQ(strCaption, "#2763");
    EXPECT_EQ(strUnplaced, "0");
    EXPECT_EQ(strNoRoom, std::to_string(audit.nNoRoomToChoose));
    EXPECT_EQ(audit.nNoRoomToChoose, Rok().m_lstKarty.GetCount());

    // The first class alone, its cards taken off again: the message names its own cards, not
    // the other classes' that still stand without a room.
    CTrieda* pClass = Rok().m_lstTriedy.GetAt(0);
    const auto ofClass = [pClass](const CKarta* pKarta) {
        return static_cast<CSkupina*>(pKarta->m_pHodina->m_lstSkupiny.GetHead())->m_pTrieda == pClass;
    };
    for (CKarta* pKarta : Rok().m_lstKarty)
        if (ofClass(pKarta)) UnplaceKarta(pKarta);
    CObList objects;
    objects.AddTail(pClass);
    QueueFor(IDD_GENER_START, [](CDialog& d) { d.UserClick(IDOK); });
    QueueTickUntilDone();
    QueueAnswer(IDOK);
    ClearAskedBoxes();
    doc.GenerateForObjects(&objects);
    const auto asked = GetAskedBoxes();
    ASSERT_EQ(asked.size(), 1u);
    audit = AuditPlacement(Rok());
    EXPECT_EQ(audit.nPlaced, Rok().m_lstKarty.GetCount());
    int nClassCards = 0;
    for (CKarta* pKarta : Rok().m_lstKarty) nClassCards += ofClass(pKarta) ? 1 : 0;
    ASSERT_LT(nClassCards, audit.nNoRoomToChoose);
    std::string strRooms = TranslateText("#6902");
    ReplaceAllText(strRooms, "%1", std::to_string(nClassCards));
    EXPECT_EQ(asked.front().m_strText, TranslateText("#2052") + "\r\n" + strRooms);
}

TEST_F(GenerationCommandsTest, TheWindowsRunTellsItsMessagesThroughTheProgramsHost) {
    // A fixed seed in the user's engine text: the run's warning reaches the user as a box,
    // given by the window's host (the engine opens none itself), and the run still places.
    const std::string strOriginal = GetApplicationEngineText();
    SetApplicationEngineText("rndseed=77");
    ClearAskedBoxes();
    QueueFor(IDD_GENER_START, [](CDialog& d) { d.UserClick(IDOK); });
    QueueTickUntilDone();
    QueueFor(IDD_GENER_END, [](CDialog& d) { d.UserClick(IDOK); });
    QueueFor(IDD_GENER_END_RELAX, [](CDialog& d) { d.UserClick(IDOK); });
    Rok().m_nGenerMode = 0;
    Rok().m_bDraftMode = false;
    doc.OnCommand(32772);
    SetApplicationEngineText(strOriginal);
    int nWarnings = 0;
    for (const CMessageBoxRecord& box : GetAskedBoxes()) nWarnings += box.m_strText == "WARNING: Fixed seed! 77";
    EXPECT_EQ(nWarnings, 1);
    int nPlaced = 0;
    for (CKarta* k : Rok().m_lstKarty) nPlaced += k->IsPlaced() ? 1 : 0;
    EXPECT_GT(nPlaced, 0);
}

TEST_F(GenerationCommandsTest, RealGenerationTellsTheWishesItCouldNotKeep) {
    // No teacher may have a gap (a wish of normal importance), and a new teacher is free on
    // Monday's first and third periods only, with one card in each of two new classes: that
    // teacher's gap cannot be avoided.
    Rok().m_bUcitelDiery = true;
    Rok().m_nUcitelDiery = 0;
    auto* pTeacher = new CUcitel;
    pTeacher->m_strName = pTeacher->m_strShortName = "Gap";
    Rok().AddUcitel(pTeacher);
    const int nFirst = Rok().GetFirstPeriod();
    for (int d = 0; d < 5; ++d)
        for (int h = nFirst; h < Rok().GetPeriodCount(); ++h)
            if (d != 0 || (h != nFirst && h != nFirst + 2))
                pTeacher->m_pVolno->AccessCellsAt(-1, -1, d, h, nullptr, CVolno::OpSet(0));
    for (int c = 0; c < 2; ++c) {
        auto* p = new CHodina;
        p->AttachToRok(&Rok());
        p->m_pPredmet = Rok().m_lstPredmety.GetAt(0);
        p->m_lstUcitelia.AddTail(pTeacher);
        auto* pTrieda = new CTrieda;
        pTrieda->AttachToRok(&Rok());
        pTrieda->m_strName = pTrieda->m_strShortName = "G" + std::to_string(c + 1);
        pTrieda->CreateDefaultSkupina(true);
        pTrieda->m_nManualnyBlok = 2;  // one card a week: no block to build
        Rok().AddTrieda(pTrieda, true);
        p->m_lstSkupiny.AddTail(pTrieda->GetEntireSkupina());
        p->m_nCount = 1;
        Rok().AddHodina(p);
        Rok().CreateMissingKarta(p);
    }
    QueueFor(IDD_GENER_START, [](CDialog& d) { d.UserClick(IDOK); });
    QueueTickUntilDone();
    int nWishes = -1;
    int nRelaxed = -1;
    QueueFor(IDD_GENER_END, [&](CDialog& d) {
        nWishes = std::stoi(d.GetDlgItemText(IDC_GEND_WISHES));
        nRelaxed = std::stoi(d.GetDlgItemText(IDC_GEND_RELAX));
        d.UserClick(IDOK);
    });
    QueueFor(IDD_GENER_END_RELAX, [](CDialog& d) { d.UserClick(IDOK); });
    Rok().m_nGenerMode = 0;
    Rok().m_bDraftMode = false;
    ClearDialogRuns();
    doc.OnCommand(32772);
    // The new teacher's gap is one broken wish; the school may break others besides.
    ASSERT_TRUE(TeacherHasAGap(Rok(), pTeacher)) << "the independent look at the document";
    EXPECT_GE(nWishes, 1);
    // Broken wishes alone are no relaxation: the relaxed-rules notice (and the error pane it
    // opens) comes only with a relaxation count above 0.
    bool bSawRelax = false;
    for (const CDialogRunRecord& r : GetDialogRuns()) bSawRelax |= r.m_nTemplateId == IDD_GENER_END_RELAX;
    EXPECT_EQ(bSawRelax, nRelaxed > 0) << nRelaxed << " relaxed";
    EXPECT_EQ(doc.m_bErrorPaneOpen != 0, nRelaxed > 0);
    ClearDialogActions();
    doc.CloseErrorPane();
}

TEST_F(GenerationCommandsTest, ImproveByRelaxingPresetsThePassTextAndRestoresTheProgramsText) {
    const std::string strOriginal = GetApplicationEngineText();
    SetApplicationEngineText("threads=2");
    QueueAnswer(14);
    QueueAnswer(IDOK);  // the unplaced-cards notice (the fixture places nothing)
    std::string strRunParams;
    QueueFor(IDD_IMPROVE, [&](CDialog& d) {
        auto& improve = static_cast<CImproveDlg&>(d);
        strRunParams = improve.m_strRunParams;
        EXPECT_EQ(improve.m_strSavedParams, "threads=2");
        EXPECT_FALSE(d.GetDlgItem(IDC_IMPROVE_STOP)->IsWindowVisible());
        d.UserClick(IDCANCEL);
    });
    doc.OnCommand(37958);
    EXPECT_EQ(strRunParams, CGenerationCommands::kImproveByRelaxing);
    EXPECT_EQ(GetApplicationEngineText(), "threads=2");
    // Answer 99 does nothing; the pass budgets grow by half within their bounds.
    QueueAnswer(99);
    ClearDialogRuns();
    doc.OnCommand(37958);
    EXPECT_TRUE(GetDialogRuns().empty());
    struct Budget {
        int nFrom, nTo;
    };
    const Budget budgets[] = {{100, 10000}, {10000, 15000}, {15000, 22500}, {1400000, 1500000}, {1500000, 1500000}};
    for (const Budget& b : budgets) EXPECT_EQ(CImproveDlg::NextBudget(b.nFrom), b.nTo);
    SetApplicationEngineText(strOriginal);
}

TEST_F(GenerationCommandsTest, OutcomesOfALimitedGeneration) {
    struct Case {
        int nUnplaced, nRelaxed;
        bool bCancel;
        const char* pszMessage;  ///< the text id asked, or null for none
        bool bModified;
    };
    const Case cases[] = {{2, 0, false, "#2051", true},
                          {0, 0, false, "#2052", false},
                          {0, 2, false, nullptr, false},
                          {3, 0, true, nullptr, false}};
    CObList objects;
    objects.AddTail(Rok().m_lstKarty.GetAt(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nUnplaced * 10 + c.nRelaxed);
        ScriptOutcome(commands, c.nUnplaced, c.nRelaxed);
        QueueFor(IDD_GENER_START, [](CDialog& d) {
            EXPECT_FALSE(d.GetDlgItem(IDC_GSTART_TEST)->IsWindowVisible());
            d.UserClick(IDOK);
        });
        if (c.bCancel) {
            commands.m_fnPrepareProgress = [](CGenerProgressDlg& dlg) {
                dlg.m_fnRun = [](CProgressInfo& info) {
                    while (!info.m_bStopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    return false;
                };
                dlg.m_fnReadFigures = [](SGenerFigures&) { return true; };
            };
            QueueFor(IDD_GENER_PROGRESS, [](CDialog& d) { d.UserClick(IDC_GENER_STOP); });
            QueueFor(IDD_GEN_ZRUS, [](CDialog& d) { d.UserClick(IDYES); });
        } else {
            QueueTickUntilDone();
        }
        if (c.pszMessage) QueueAnswer(IDNO);
        ClearAskedBoxes();
        doc.SetModifiedFlag(false);
        doc.GenerateForObjects(&objects);
        const auto asked = GetAskedBoxes();
        ASSERT_EQ(asked.size(), c.pszMessage ? 1u : 0u);
        if (c.pszMessage) {
            EXPECT_NE(asked.front().m_strText.find(c.pszMessage), std::string::npos);
        }
        // The start dialog sets the modified flag; only the checkpoint after unplaced cards counts here.
        if (c.bModified) {
            EXPECT_TRUE(doc.IsModified());
        }
        EXPECT_EQ(doc.m_bErrorPaneOpen != 0, c.nRelaxed > 0);
        doc.CloseErrorPane();
    }
}

/// Puts an unplaced card on Monday at the period, as a hand move or a run would.
void PlaceOnMonday(CKarta* pKarta, int nPeriod) {
    ASSERT_NE(pKarta, nullptr);
    ASSERT_TRUE(PlaceKarta(pKarta, 1, nPeriod, pKarta->m_pHodina && pKarta->m_pHodina->m_nTerms
                                                   ? pKarta->m_pHodina->m_nTerms : 1, 1));
}

TEST_F(GenerationCommandsTest, EveryRunThatChangesTheTimetableIsOneUndoStepAfterAHandMove) {
    // A card placed by hand (one undo step), then a run that places another one: whichever
    // command ran it, the file is changed, Ctrl+Z takes back the run only (the hand move stays)
    // and Ctrl+Y brings the run back.
    enum class Path { Full, Limited, ImprovePasses, ImproveAnew };
    struct Case {
        const char* pszName;
        Path path;
    };
    const Case cases[] = {
        {"generate", Path::Full},
        {"generate the chosen class", Path::Limited},
        {"improve by passes", Path::ImprovePasses},
        {"improve, placed anew", Path::ImproveAnew},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        ClearDialogActions();
        for (CKarta* k : Rok().m_lstKarty) UnplaceKarta(k);
        doc.ResetUndo();
        doc.TakeUndoCheckpoint();
        CKarta* pHand = Rok().m_lstKarty.GetAt(0);
        CKarta* pRun = Rok().m_lstKarty.GetAt(1);
        PlaceOnMonday(pHand, Rok().GetFirstPeriod());
        doc.SaveUndoAndSetModified();
        const auto afterHand = CardPlacesOf(Rok());
        doc.SetModifiedFlag(false);

        // The run: it places the second card.
        commands.m_fnPrepareProgress = [pRun, nPeriod = Rok().GetFirstPeriod() + 1](CGenerProgressDlg& dlg) {
            dlg.m_fnRun = [pRun, nPeriod](CProgressInfo&) {
                PlaceOnMonday(pRun, nPeriod);
                return true;
            };
            dlg.m_fnReadFigures = [](SGenerFigures&) { return true; };
        };
        Rok().m_nGenerMode = 0;
        Rok().m_bDraftMode = false;
        switch (c.path) {
        case Path::Full:
            QueueFor(IDD_GENER_START, [](CDialog& d) { d.UserClick(IDOK); });
            QueueTickUntilDone();
            QueueFor(IDD_GENER_END, [](CDialog& d) { d.UserClick(IDOK); });
            doc.OnCommand(32772);
            break;
        case Path::Limited: {
            QueueFor(IDD_GENER_START, [](CDialog& d) { d.UserClick(IDOK); });
            QueueTickUntilDone();
            QueueAnswer(IDOK);  // "#2052": done
            CObList objects;
            objects.AddTail(Rok().m_lstTriedy.GetAt(0));
            doc.GenerateForObjects(&objects);
            break;
        }
        case Path::ImprovePasses:
            QueueAnswer(12);
            QueueAnswer(IDOK);  // the notice of the cards left unplaced
            // The dialog's passes write into the timetable; here one of them places the card.
            QueueFor(IDD_IMPROVE, [pRun, nPeriod = Rok().GetFirstPeriod() + 1](CDialog& d) {
                PlaceOnMonday(pRun, nPeriod);
                d.UserClick(IDCANCEL);
            });
            doc.OnCommand(37958);
            break;
        case Path::ImproveAnew:
            QueueAnswer(11);
            QueueFor(IDD_GENER_START, [](CDialog& d) { d.UserClick(IDOK); });
            QueueTickUntilDone();
            doc.OnCommand(37958);
            break;
        }
        commands.m_fnPrepareProgress = {};
        ASSERT_TRUE(pRun->IsPlaced()) << "the run did not happen";
        const auto afterRun = CardPlacesOf(Rok());
        EXPECT_TRUE(doc.IsModified());

        doc.OnEditUndo();
        EXPECT_EQ(CardPlacesOf(Rok()), afterHand) << "Ctrl+Z takes back the run, and the run only";
        doc.OnEditRedo();
        EXPECT_EQ(CardPlacesOf(Rok()), afterRun) << "Ctrl+Y brings the run back";
        doc.CloseErrorPane();
    }
}


/// The window's host, but a call from another thread than the test's (the worker building the
/// model) waits until the gate is opened: the model is still being built while it waits.
class CModelBuildGate : public CGenerWindowHost {
public:
    explicit CModelBuildGate(std::thread::id testThread) : m_testThread(testThread) {}
    bool IsBatchMode() const override {
        Wait();
        return CGenerWindowHost::IsBatchMode();
    }
    std::string GetEngineParameters() const override {
        Wait();
        return CGenerWindowHost::GetEngineParameters();
    }
    /// Until the worker waits at the gate (false after the limit).
    bool WaitForTheWorker() const {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(60), [this] { return m_bWorkerWaits; });
    }
    void Open() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bOpen = true;
        m_changed.notify_all();
    }

private:
    void Wait() const {
        if (std::this_thread::get_id() == m_testThread) return;
        std::unique_lock<std::mutex> lock(m_mutex);
        m_bWorkerWaits = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_bOpen; });
    }
    std::thread::id m_testThread;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    mutable bool m_bWorkerWaits = false;
    bool m_bOpen = false;
};

TEST_F(GenerationCommandsTest, StopWhileTheModelIsBuiltAsksAndStopsTheRun) {
    // Stop pressed before the generator's model exists (a large school builds it for seconds):
    // the question comes, and Yes stops the run before it places anything.
    auto pGate = std::make_shared<CModelBuildGate>(std::this_thread::get_id());
    SetGeneratorHost(pGate);
    Rok().m_nGenerMode = 0;
    Rok().m_bDraftMode = false;
    const auto before = CardPlacesOf(Rok());
    bool bWorkerWaited = false;
    bool bAsked = false;
    QueueFor(IDD_GENER_PROGRESS, [&](CDialog& d) {
        bWorkerWaited = pGate->WaitForTheWorker();
        d.UserClick(IDC_GENER_STOP);
        pGate->Open();  // a stop that asked nothing lets the run go on: it ends
        for (int i = 0; i < 6000 && !d.IsEnded(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            d.UserTimer(1);
        }
    });
    // The worker leaves the gate only well after Yes: opened at once, it could finish the model and
    // start the run before Stop is recorded; kept shut, the dialog's wait for the worker after Yes
    // would never end.
    QueueFor(IDD_GEN_ZRUS, [&](CDialog& d) {
        bAsked = true;
        std::thread([pGate] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            pGate->Open();
        }).detach();
        d.UserClick(IDYES);
    });
    QueueFor(IDD_GENER_END, [](CDialog& d) { d.UserClick(IDOK); });
    commands.RunGeneration(doc);
    ClearDialogActions();
    SetGeneratorHost(std::make_shared<CGenerWindowHost>());
    ASSERT_TRUE(bWorkerWaited) << "the model was not being built when Stop was pressed";
    EXPECT_TRUE(bAsked) << "Stop did nothing while the model was built";
    EXPECT_EQ(CardPlacesOf(Rok()), before) << "the stopped run placed nothing";
}

}  // namespace
