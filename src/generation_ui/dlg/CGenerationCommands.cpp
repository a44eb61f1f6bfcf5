#include "generation_ui/dlg/CGenerationCommands.h"

#include <chrono>
#include <memory>

#include "core/StringUtil.h"
#include "document/CPositionsRecord.h"
#include "document/CPuxDoc.h"
#include "generation_ui/dlg/CAdvisorDlg.h"
#include "generation_ui/dlg/CAdvisorTask.h"
#include "generation_ui/dlg/CAlgDataDlg.h"
#include "generation_ui/dlg/CAlgStatDlg.h"
#include "generation_ui/dlg/CCheckDlg.h"
#include "generation_ui/dlg/CDraftDlg.h"
#include "generation_ui/dlg/CGenerEndSuccessDlg.h"
#include "generation_ui/dlg/CGenerParamDlg.h"
#include "generation_ui/dlg/CGenerProgressDlg.h"
#include "generation_ui/dlg/CGenerStartDlg.h"
#include "generation_ui/dlg/CImproveDlg.h"
#include "generation_ui/dlg/CRokStatDlg.h"
#include "generation_ui/dlg/ExtendedAnalysis.h"
#include "generation_ui/dlg/GenerRunCounters.h"
#include "generation_ui/dlg/GenerationAnalysis.h"
#include "generation_ui/dlg/GenerationTest.h"
#include "generation_ui/dlg/RoomGeneration.h"
#include "lessons/CKarta.h"
#include "model/CDraftZlavaObject.h"
#include "model/CRok.h"
#include "online/CFeedback.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "ui/CTyvBox.h"

namespace {

/// The generator's data over the timetable the run left, when the progress dialog's developer
/// button asked for it.
void ShowDataAskedForDuringTheRun(CGenerProgressDlg& progress, CRok& rok) {
    if (!progress.m_bDeveloper) return;
    progress.m_bDeveloper = false;
    ShowAlgDataDialog(rok);
}

}  // namespace

bool CGenerationCommands::RunPreGenerationChecks(CPuxDoc& doc) {
    if (!doc.m_pRok) return false;
    BuildAdvisorTasks(doc);
    if (!HasBlockingAdvisorTask(doc)) return true;
    if (IsQuietMode()) return false;
    CAdvisorDlg dlg(&doc);
    dlg.DoModal();
    return !HasBlockingAdvisorTask(doc);
}

void CGenerationCommands::OnAdvisor(CPuxDoc& doc) {
    if (!doc.m_pRok) return;
    BuildAdvisorTasks(doc);
    CAdvisorDlg dlg(&doc);
    dlg.DoModal();
}

bool CGenerationCommands::RunCommand(CPuxDoc& doc, int nId) {
    switch (nId) {
    case 36943: OnAdvisor(doc); return true;
    case 35926:
    case 41149: {
        CRokStatDlg dlg(&doc);
        dlg.DoModal();
        return true;
    }
    case 37955:
        if (RunPreGenerationChecks(doc)) RunGeneratorTest(doc);
        return true;
    case 40389: RunExtendedAnalysis(doc); return true;
    case 40386: RunGenerationAnalysis(doc); return true;
    case 37959: RunRoomGeneration(doc); return true;
    case 41174:
        // The developer's data view: a generator built over the present timetable, browsed.
        if (doc.m_pRok) ShowAlgDataDialog(*doc.m_pRok);
        return true;
    case 40387:
        doc.m_bShowAnalysis = !doc.m_bShowAnalysis;
        doc.UpdateAllViews(0);
        return true;
    default: return false;
    }
}

void CGenerationCommands::OnGenerate(CPuxDoc& doc) {
    CRok* pRok = doc.m_pRok;
    if (!pRok || !RunPreGenerationChecks(doc)) return;
    if (doc.m_pFeedback) doc.m_pFeedback->Increment(CFeedback::Gener);
    doc.CountAction(PositionsRecord::Gener);
    CGenerStartDlg start(&doc, true);
    const int nStart = start.DoModal();
    if (nStart != IDOK && nStart != kGenerStartTest) return;
    if (pRok->m_nGenerMode == 8) {
        ShowMessageBox(MB_OK, TranslateText("#3608"));
        pRok->m_nGenerMode = 0;
        pRok->m_bDraftMode = true;
        if (CDraftZlavaObject* pEntry = pRok->FindZlava(ZlavaRoomAssignment)) pEntry->SetState(true, true);
    }
    if (pRok->m_bDraftMode) {
        CDraftDlg draft(pRok);
        if (draft.DoModal() != IDOK) return;
    }
    if (nStart == kGenerStartTest) {
        RunGeneratorTest(doc);
        return;
    }
    RunGeneration(doc);
}

bool CGenerationCommands::RunGeneration(CPuxDoc& doc) {
    CRok* pRok = doc.m_pRok;
    if (!pRok) return false;
    doc.SaveUndoAndSetModified();
    doc.CloseErrorPane();
    doc.ClearPickedLesson();
    doc.m_Selector.m_nMode = 0;
    for (CObList& list : doc.m_Selector.m_Lists) list.RemoveAll();
    doc.m_Selector.m_nCount = 0;
    doc.UpdateAllViews(26);
    doc.m_strResultFile.clear();
    doc.m_nResultFileValue = -1;
    if (pRok->m_lstHodiny.GetCount() == 0) {
        ShowMessageBox(MB_OK, TranslateText("#3101"));
        return false;
    }
    if (pRok->m_lstUcitelia.GetCount() < pRok->m_lstTriedy.GetCount()) ShowMessageBox(MB_OK, TranslateText("#2062"));

    const auto tStart = std::chrono::steady_clock::now();
    auto pProgress = std::make_unique<CGenerProgressDlg>(pRok, 0, nullptr);
    if (m_fnPrepareProgress) m_fnPrepareProgress(*pProgress);
    const int nResult = pProgress->DoModal();
    const auto nElapsed =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - tStart).count();
    doc.UpdateAllViews(0);
    ShowDataAskedForDuringTheRun(*pProgress, *pRok);

    int nUnplaced = pProgress->m_nUnplaced;
    int nRelaxed = std::max(0, pProgress->m_nRelaxed);
    const std::int64_t nTries = pProgress->m_nTries;
    int nWishes = 0;
    int nWithoutRoom = 0;
    if (pProgress->m_bHasResult) {
        const SGenerateResult& result = pProgress->m_result;
        // The generator counts its placement units (positions and room slots); the user is
        // told about the cards that stand off the timetable.
        nUnplaced = result.m_nUnplaced;
        nRelaxed = result.m_nRelaxed;
        // The wishes the result breaks: the relaxed count leaves them out, as the search
        // lets a wish go without counting it.
        nWishes = result.m_nBrokenWishes;
        // Placed, yet without a room in a slot that asks for one (as the batch's result line).
        nWithoutRoom = result.m_nWithoutRoom;
        TakeGenerCardCounters(result, doc);
    }
    if (pProgress->m_pInfo) pProgress->m_pInfo->DeleteGenerator();
    pProgress.reset();

    const bool bCancelled = nResult != IDOK;
    if (!bCancelled && !IsQuietMode()) {
        const bool bSuccess = nUnplaced < 1;
        CGenerEndSuccessDlg end(bSuccess, &doc, nElapsed, nRelaxed, nUnplaced, nTries, nWishes, nWithoutRoom);
        end.DoModal();
        // The relaxed-rules notice is about relaxations only: wishes the result breaks have
        // their own line in the summary.
        if (bSuccess && nRelaxed > 0) {
            CGenerEndRelaxDlg relax;
            relax.DoModal();
            doc.OnCheckTimetable();
        }
    }
    doc.SaveUndoAndSetModified();
    return !bCancelled && nUnplaced == 0;
}

void CGenerationCommands::ShowCheck(CPuxDoc& doc) {
    CCheckDlg dlg(&doc);
    dlg.DoModal();
    // The marks of the selected item go with the check, as with the closed error pane: left in
    // the grid they covered a class's every card in red after the window had closed.
    doc.HideErrorItem();
}

void CGenerationCommands::OnGeneratorParameters(CPuxDoc& doc) {
    doc.CloseErrorPane();
    doc.ClearPickedLesson();
    doc.SetModifiedFlag();
    CGenerParamDlg dlg(doc.m_pRok, &doc);
    dlg.DoModal();
}

void CGenerationCommands::OnGeneratorStatistics(CPuxDoc& doc) {
    CAlgStatDlg dlg(&doc);
    dlg.DoModal();
}

void CGenerationCommands::OnImproveTimetable(CPuxDoc& doc) {
    CRok* pRok = doc.m_pRok;
    if (!pRok) return;
    doc.CloseErrorPane();
    doc.ClearPickedLesson();
    const int nAnswer = ShowMessage(nullptr, true, "", TranslateText("#4314"), "",
                                    {{11, TranslateText("#4315")},
                                     {13, TranslateText("#4316")},
                                     {12, TranslateText("#4317")},
                                     {14, TranslateText("#4446")},
                                     {99, TranslateText("#1007")}});
    const bool bKeepPlacement = nAnswer != 11;
    if (nAnswer == 99) return;
    if (nAnswer == 12 || nAnswer == 14) {
        bool bUnplaced = false;
        for (CKarta* pKarta : pRok->m_lstKarty) bUnplaced |= !pKarta->IsPlaced();
        if (bUnplaced)
            ShowMessageBox(MB_OK,
                           "There are some unplaced cards in your timetable - these will not be placed into your "
                           "timetable, the generator will only try to reduce the constraints broken in currently "
                           "placed cards.");
        const std::string strKept = GetApplicationEngineText();
        CImproveDlg improve(&doc, nAnswer == 14 ? kImproveByRelaxing : "");
        improve.DoModal();
        SetApplicationEngineText(strKept);
        // The passes moved cards: one undo step, and the file is changed.
        doc.SaveUndoAndSetModified();
        doc.UpdateAllViews(0);
        return;
    }
    doc.m_strResultFile.clear();
    doc.m_nResultFileValue = -1;
    CGenerStartDlg start(&doc, true);
    const int nStart = start.DoModal();
    if (nStart != IDOK) {
        if (nStart == kGenerStartTest) RunGeneratorTest(doc);
        return;
    }
    doc.SetModifiedFlag();
    auto pProgress = std::make_unique<CGenerProgressDlg>(pRok, 0, nullptr);
    pProgress->m_bKeepPlacement = bKeepPlacement;
    if (m_fnPrepareProgress) m_fnPrepareProgress(*pProgress);
    pProgress->DoModal();
    doc.UpdateAllViews(0);
    ShowDataAskedForDuringTheRun(*pProgress, *pRok);
    if (pProgress->m_pInfo) pProgress->m_pInfo->DeleteGenerator();
    pProgress.reset();
    doc.SaveUndoAndSetModified();
    doc.UpdateAllViews(0);
}

void CGenerationCommands::GenerateForObjects(CPuxDoc& doc, const CObList* pObjects) {
    CRok* pRok = doc.m_pRok;
    if (!pRok || !RunPreGenerationChecks(doc)) return;
    CGenerStartDlg start(&doc, false);
    if (start.DoModal() != IDOK) return;
    if (pRok->m_bDraftMode) {
        CDraftDlg draft(pRok);
        if (draft.DoModal() != IDOK) return;
    }
    CFastObList objects;
    if (pObjects)
        for (CObject* p : *pObjects) objects.Add(p);
    // As a whole generation, the run is one undo step of its own: Ctrl+Z takes back the run
    // and nothing before it.
    doc.SaveUndoAndSetModified();
    auto pProgress = std::make_unique<CGenerProgressDlg>(pRok, 5, &objects);
    if (m_fnPrepareProgress) m_fnPrepareProgress(*pProgress);
    const int nResult = pProgress->DoModal();
    int nUnplaced = pProgress->m_nUnplaced;
    const int nRelaxed = std::max(0, pProgress->m_nRelaxed);
    // The problem cards: the one being placed first, then every unplaced unit's card once.
    std::vector<CKarta*> problems;
    int nWithoutRoom = 0;
    if (pProgress->m_bHasResult) {
        nUnplaced = pProgress->m_result.m_nUnplacedUnits;
        nWithoutRoom = pProgress->m_result.m_nWithoutRoom;
        problems = pProgress->m_result.m_problemCards;
        TakeGenerCardCounters(pProgress->m_result, doc);
    }
    doc.UpdateAllViews(0);
    ShowDataAskedForDuringTheRun(*pProgress, *pRok);
    if (pProgress->m_pInfo) pProgress->m_pInfo->DeleteGenerator();
    pProgress.reset();
    doc.SaveUndoAndSetModified();

    if (nResult != IDOK) return;
    if (nUnplaced > 0) {
        if (ShowMessageBox(MB_YESNO | MB_ICONWARNING, TranslateText("#2051")) == IDYES && !problems.empty())
            doc.ShowObject(problems.front(), true);
    } else if (nRelaxed > 0) {
        if (pObjects) {
            doc.ShowErrorPane(0, 1);
        } else {
            doc.OnCheckTimetable();
        }
    } else {
        // Every card placed; those that stand without a room in a slot that asks for one are
        // told as the whole generation's summary and the batch's result line tell them.
        std::string strText = TranslateText("#2052");
        if (nWithoutRoom > 0) {
            std::string strRooms = TranslateText("#6902");
            ReplaceAllText(strRooms, "%1", std::to_string(nWithoutRoom));
            strText += "\r\n" + strRooms;
        }
        ShowMessageBox(MB_OK | MB_ICONINFORMATION, strText);
    }
}
