// The document's command table: command ids with their handler and the update
// handler that gives the command's state, and the small commands of the error
// pane, the checks and the usage counters. Commands of other areas join the table
// as they are built.

#include <algorithm>
#include <array>

#include "document/CPositionsRecord.h"
#include "document/CPuxDoc.h"
#include "document/GenerationFrontEnd.h"
#include "document/PlacementView.h"
#include "document/RecordEditors.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "online/CFeedback.h"
#include "platform/CProfile.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CPohlad.h"
#include "records/CSkupina.h"
#include "records/CTypPredmetu.h"

namespace {

struct SPuxDocCommandEntry {
    int nId;
    void (CPuxDoc::*pfnCommand)();                        ///< null: the entry only gives a state
    void (*pfnState)(CPuxDoc& doc, CPuxDoc::SCommandState& state);  ///< null: always enabled
};

const SPuxDocCommandEntry kPuxDocCommands[] = {
    {57643, &CPuxDoc::OnEditUndo, [](CPuxDoc& d, CPuxDoc::SCommandState& s) { s.bEnabled = d.OnUpdateEditUndo(); }},
    {57644, &CPuxDoc::OnEditRedo, [](CPuxDoc& d, CPuxDoc::SCommandState& s) { s.bEnabled = d.OnUpdateEditRedo(); }},
    {35935, &CPuxDoc::OnCheckTimetable,
     [](CPuxDoc& d, CPuxDoc::SCommandState& s) { s.bChecked = d.OnUpdateCheckTimetable(); }},
    {38993, &CPuxDoc::OnCheckTimetableOutsideTutorial, nullptr},
    {42732, &CPuxDoc::OnShowSelectionPane,
     [](CPuxDoc& d, CPuxDoc::SCommandState& s) { s.bChecked = d.m_bErrorPaneOpen && d.m_nErrorPaneMode == 3; }},
    {42501, &CPuxDoc::OnShowErrorListPane,
     [](CPuxDoc& d, CPuxDoc::SCommandState& s) { s.bChecked = d.m_bErrorPaneOpen && d.m_nErrorPaneMode == 1; }},
    {121, &CPuxDoc::OnTutorialTeacherFilter, nullptr},
    {45772, &CPuxDoc::OnDeveloperStatistics, nullptr},
    {32772, &CPuxDoc::OnGenerate, nullptr},
    {36940, &CPuxDoc::OnGeneratorParameters, nullptr},
    {37958, &CPuxDoc::OnImproveTimetable, nullptr},
    {45773, &CPuxDoc::OnGeneratorStatistics, nullptr},
    {41140, &CPuxDoc::OnGeneratorStatistics, nullptr},  // Ctrl+Shift+A
    // The record lists.
    {32774, &CPuxDoc::OnEditTeachers, nullptr},
    {32775, &CPuxDoc::OnEditSubjects, nullptr},
    {32776, &CPuxDoc::OnEditClasses, nullptr},
    {32777, &CPuxDoc::OnEditRooms, nullptr},
    {36942, &CPuxDoc::RunNewTimetableWizard, nullptr},
    {32778, &CPuxDoc::OnEditBuildings, nullptr},
    {35905, &CPuxDoc::OnDeleteTimetable, nullptr},
    {41152, &CPuxDoc::OnMassChange, nullptr},
    {45768, &CPuxDoc::OnYearWorkload, nullptr},
    {38961, &CPuxDoc::OnRelationships, nullptr},
    {41008, &CPuxDoc::OnStudents, nullptr},
    {41154, &CPuxDoc::OnImportClipboard, nullptr},
    // Small commands (CPuxDoc_Utility.cpp).
    {41023, &CPuxDoc::OnAnonymizeNames, nullptr},
    {41141, &CPuxDoc::OnTranslateNames, nullptr},
    {41148, &CPuxDoc::OnToggleWhiteCards, nullptr},
    {41460, &CPuxDoc::OnToggleDisplayOption,
     [](CPuxDoc& d, CPuxDoc::SCommandState& s) { s.bChecked = d.m_bViewOption != 0; }},
    {35906, &CPuxDoc::OnLockAllCards, nullptr},
    {35907, &CPuxDoc::OnUnlockAllCards, nullptr},
    {35782, &CPuxDoc::OnDefineViews, nullptr},
    {35783, &CPuxDoc::OnEditCurrentView, nullptr},
};

IRecordEditors* g_pRecordEditors = nullptr;

void TellGenerationMissing() {
    tyvBox("Generation is not available in this build.", "", MB_OK | MB_ICONINFORMATION);
}

/// Opens the error pane in a mode (option 0), or closes it when it is open; an opened pane shows
/// the check's report through the generation front end (the pane's mode tells it what to list).
/// The front end shows the report in a dialog that the user has closed before any other command
/// comes, so there the command opens the pane afresh instead of closing it unseen. The rows the
/// opening gave the window's lower part go back when that dialog closes: the report is not shown
/// there, and the card pane would otherwise stay taller than the user left it.
void PuxDocShowErrorPaneWithCheck(CPuxDoc& doc, int nMode) {
    IGenerationFrontEnd* pFrontEnd = doc.GetGenerationFrontEnd();
    if (pFrontEnd && doc.m_bErrorPaneOpen && doc.m_nErrorPaneMode != 2) doc.CloseErrorPane();
    IErrorPaneSplitter* pSplitter = pFrontEnd ? GetErrorPaneSplitter() : nullptr;
    int nRow0 = -1, nMin0 = 0, nRow1 = -1, nMin1 = 0;
    if (pSplitter) {
        pSplitter->GetRowInfo(0, nRow0, nMin0);
        pSplitter->GetRowInfo(1, nRow1, nMin1);
    }
    doc.ShowErrorPane(nMode, 0);
    if (!pFrontEnd || !doc.m_bErrorPaneOpen) return;
    pFrontEnd->ShowCheck(doc);
    if (pSplitter && pSplitter == GetErrorPaneSplitter() && nRow0 >= 0 && nRow1 >= 0) {
        pSplitter->SetRowInfo(0, nRow0, nMin0);
        pSplitter->SetRowInfo(1, nRow1, nMin1);
        pSplitter->RecalcLayout();
    }
}

const SPuxDocCommandEntry* FindPuxDocCommand(int nId) {
    for (const SPuxDocCommandEntry& e : kPuxDocCommands)
        if (e.nId == nId) return &e;
    return nullptr;
}

/// Labels of the usage counters in the developer statistics (two put the colon last).
constexpr std::array<const char*, PositionsRecord::kCount> kPositionLabels = {
    "NewTeacher:   ", "NewClass:   ",     "NewLesson:   ",    "EditLesson:   ",        "Test:   ",
    "Gener:   ",      "ManualPlace:   ",  "PrintPreview:   ", "PrintClass:   ",        "PrintTeacher:   ",
    "PrintSummary:   ", "PublishTimeTable   :", "PublishSubst   :", "Kontrola:   ", "ExportHTML:   ",
    "ExportXML:   ",  "ImportXML:   "};

struct SFeedbackLabel {
    const char* pszLabel;
    CFeedback::Counter counter;
};
constexpr SFeedbackLabel kFeedbackLabels[] = {
    {"Kontrola:", CFeedback::Kontrola}, {"ManualUmiestneni:", CFeedback::ManualUmiestneni},
    {"Html:", CFeedback::Html},         {"Flash:", CFeedback::Flash},
    {"Excel:", CFeedback::Excel},       {"ImportXML:", CFeedback::ImportXML},
    {"Gener:", CFeedback::Gener},       {"Lang:", CFeedback::Lang},
    {"Prints:", CFeedback::Prints},     {"Use:", CFeedback::Use}};

}  // namespace

namespace {
bool PuxDocIsPreviewRowsCommand(int nId) { return (nId >= 41340 && nId <= 41354) || nId == 42499; }
}  // namespace

bool CPuxDoc::OnCommand(int nId) {
    if (OnGalleryCommand(nId)) return true;
    if (PuxDocIsPreviewRowsCommand(nId)) {
        SCommandState state;
        OnUpdatePreviewRowsOption(nId, state);
        if (state.bEnabled) OnPreviewRowsOption(nId);
        return true;
    }
    const SPuxDocCommandEntry* pEntry = FindPuxDocCommand(nId);
    if (!pEntry || !pEntry->pfnCommand) return false;
    SCommandState state;
    if (pEntry->pfnState) pEntry->pfnState(*this, state);
    if (!state.bEnabled) return true;  // a disabled command is taken and does nothing
    (this->*pEntry->pfnCommand)();
    return true;
}

bool CPuxDoc::GetCommandState(int nId, SCommandState& state) {
    if (PuxDocIsPreviewRowsCommand(nId)) {
        state = SCommandState();
        OnUpdatePreviewRowsOption(nId, state);
        return true;
    }
    const SPuxDocCommandEntry* pEntry = FindPuxDocCommand(nId);
    if (!pEntry) return false;
    state = SCommandState();
    if (pEntry->pfnState) pEntry->pfnState(*this, state);
    return true;
}

std::vector<int> CPuxDoc::GetCommandIds() {
    std::vector<int> ids;
    for (const SPuxDocCommandEntry& e : kPuxDocCommands) ids.push_back(e.nId);
    return ids;
}

std::string& CPuxDoc::TutorialFileName() {
    static std::string s_name;
    return s_name;
}

IRecordEditors* GetRecordEditors() { return g_pRecordEditors; }
void SetRecordEditors(IRecordEditors* pEditors) { g_pRecordEditors = pEditors; }

void CPuxDoc::OnEditTeachers() { EditRecordList(RecordListTeachers); }
void CPuxDoc::OnEditSubjects() { EditRecordList(RecordListSubjects); }
void CPuxDoc::OnEditRooms() { EditRecordList(RecordListRooms); }
void CPuxDoc::OnEditClasses() { EditRecordList(RecordListClasses); }

void CPuxDoc::EditRecordList(int nKind) {
    if (!m_pRok) return;
    if (!g_pRecordEditors) {
        tyvBox(TranslateText("#4390"), "", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!g_pRecordEditors->EditRecordList(*this, nKind)) return;
    SaveUndoAndSetModified();
    UpdateAllViews(12);
}

void CPuxDoc::RunNewTimetableWizard() { (void)RunNewTimetableWizardToItsEnd(); }

CPuxDoc::SWizardEnd CPuxDoc::RunNewTimetableWizardToItsEnd() {
    SWizardEnd end;
    if (!m_pRok) return end;
    if (!g_pRecordEditors) {
        tyvBox(TranslateText("#4390"), "", MB_OK | MB_ICONINFORMATION);
        return end;
    }
    ClearPickedLesson();
    end.bChanged = g_pRecordEditors->RunNewTimetableWizard(*this, end.bCancelled);
    if (end.bChanged) SaveUndoAndSetModified();
    UpdateAllViews(12);
    return end;
}

void CPuxDoc::EditInWizard(int nCode, CObject* pRecord) {
    if (!m_pRok) return;
    // Students and lessons have dialogs of their own.
    if (nCode == 5 || nCode == 8) {
        if (g_pRecordEditors && pRecord && g_pRecordEditors->RunRecordCommand(*this, pRecord, kRecordCommandEdit)) {
            SaveUndoAndSetModified();
            UpdateAllViews(12);
        }
        return;
    }
    const int nKind = nCode == 1   ? RecordListTeachers
                      : nCode == 2 ? RecordListClasses
                      : nCode == 4 ? RecordListRooms
                                   : RecordListSubjects;
    if (!g_pRecordEditors) {
        tyvBox(TranslateText("#4390"), "", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (g_pRecordEditors->EditInWizard(*this, nKind, pRecord)) SaveUndoAndSetModified();
    UpdateAllViews(12);
}

void CPuxDoc::OnDeleteTimetable() {
    if (!m_pRok) return;
    ClearPickedLesson();
    if (!g_pRecordEditors) {
        tyvBox(TranslateText("#4390"), "", MB_OK | MB_ICONINFORMATION);
        return;
    }
    int nScope = 0;
    bool bRoomsOnly = false;
    if (!g_pRecordEditors->AskDeleteTimetable(nScope, bRoomsOnly)) return;
    SetModifiedFlag();
    const auto taken = [&](const CKarta* pKarta) { return pKarta->IsPlaced() && (nScope == 1 || !pKarta->IsLocked()); };
    if (bRoomsOnly) {
        for (CKarta* pKarta : m_pRok->m_lstKarty)
            if (taken(pKarta)) pKarta->ReleaseAllUcebna();
    } else {
        if (tyvBox(TranslateText(nScope == 1 ? "#1704" : "#1701"), "", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
        for (CKarta* pKarta : m_pRok->m_lstKarty)
            if (taken(pKarta)) UnplaceKarta(pKarta);
    }
    SaveUndoAndSetModified();
    UpdateAllViews(0);
}

void CPuxDoc::OnYearWorkload() { RunYearCommand(kYearCommandWorkload); }

void CPuxDoc::OnMassChange() { RunYearCommand(kYearCommandMassChange); }

void CPuxDoc::OnImportClipboard() { RunYearCommand(kYearCommandImportClipboard); }

void CPuxDoc::OnRelationships() { RunYearCommand(kYearCommandRelationships); }

void CPuxDoc::OnStudents() { RunYearCommand(kYearCommandStudents); }

void CPuxDoc::OnEditBuildings() { RunYearCommand(kYearCommandBuildings); }

void CPuxDoc::OnDefineViews() {
    ClearPickedLesson();
    RunYearCommand(kYearCommandDefineViews);
}

void CPuxDoc::OnEditCurrentView() {
    ClearPickedLesson();
    RunYearCommand(kYearCommandEditView);
}

void CPuxDoc::RunYearCommand(int nCommand) {
    if (!m_pRok) return;
    if (!g_pRecordEditors) {
        tyvBox(TranslateText("#4390"), "", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!g_pRecordEditors->RunYearCommand(*this, nCommand)) return;
    SaveUndoAndSetModified();
    UpdateAllViews(0);
}

void CPuxDoc::RunRecordCommand(CObject* pRecord, int nCommand) {
    if (!m_pRok || !pRecord) return;
    if (!g_pRecordEditors) {
        tyvBox(TranslateText("#4390"), "", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!g_pRecordEditors->RunRecordCommand(*this, pRecord, nCommand)) return;
    SaveUndoAndSetModified();
    UpdateAllViews(0);
}

void CPuxDoc::SetGenerationFrontEnd(IGenerationFrontEnd* pFrontEnd) { m_pGenerationFrontEnd = pFrontEnd; }

void CPuxDoc::OnGenerate() {
    if (m_pGenerationFrontEnd)
        m_pGenerationFrontEnd->OnGenerate(*this);
    else
        TellGenerationMissing();
}

bool CPuxDoc::RunGeneration() {
    if (m_pGenerationFrontEnd) return m_pGenerationFrontEnd->RunGeneration(*this);
    TellGenerationMissing();
    return false;
}

void CPuxDoc::OnGeneratorParameters() {
    if (m_pGenerationFrontEnd)
        m_pGenerationFrontEnd->OnGeneratorParameters(*this);
    else
        TellGenerationMissing();
}

void CPuxDoc::GenerateForObjects(const CObList* pObjects) {
    if (m_pGenerationFrontEnd)
        m_pGenerationFrontEnd->GenerateForObjects(*this, pObjects);
    else
        TellGenerationMissing();
}

void CPuxDoc::OnImproveTimetable() {
    if (m_pGenerationFrontEnd)
        m_pGenerationFrontEnd->OnImproveTimetable(*this);
    else
        TellGenerationMissing();
}

void CPuxDoc::OnGeneratorStatistics() {
    if (m_pGenerationFrontEnd)
        m_pGenerationFrontEnd->OnGeneratorStatistics(*this);
    else
        TellGenerationMissing();
}

void CPuxDoc::OnCheckTimetable() {
    PuxDocShowErrorPaneWithCheck(*this, 0);
    m_pFeedback->Increment(CFeedback::Kontrola);
    CountAction(PositionsRecord::Kontrola);
}

void CPuxDoc::OnCheckTimetableOutsideTutorial() {
    if (TutorialFileName().find(".pxq") != std::string::npos) return;
    OnCheckTimetable();
}

void CPuxDoc::OnShowSelectionPane() { PuxDocShowErrorPaneWithCheck(*this, 3); }

void CPuxDoc::OnShowErrorListPane() {
    // The constraints of the chosen records: with nothing chosen there is nothing to list (the
    // whole school's check is the check command's), so the user is told to choose first. An
    // open list closes as before.
    const CObList* pChosen = m_Selector.GetListByMode();
    if (!(m_bErrorPaneOpen && m_nErrorPaneMode == 1) && (!pChosen || pChosen->IsEmpty())) {
        tyvBox(TranslateText(kChooseRecordFirst), "", MB_OK | MB_ICONINFORMATION);
        return;
    }
    PuxDocShowErrorPaneWithCheck(*this, 1);
}

void CPuxDoc::CountAction(int nCounter) {
    if (nCounter < 0 || nCounter >= PositionsRecord::kCount) return;
    const auto i = static_cast<std::size_t>(nCounter);
    ++GetApplicationPositions().m_nCounters[i];
    // Working copies stay away from the usage counters.
    if (!m_bScratchCopy) ++m_Positions->m_nCounters[i];
}

std::string CPuxDoc::FormatDeveloperStatistics() const {
    PositionsRecord saver;
    ClearPositionsRecord(saver);
    ParsePositionsRecord(saver, m_strSaverPositions);
    std::string text;
    for (std::size_t i = 0; i < kPositionLabels.size(); ++i)
        text += std::string(kPositionLabels[i]) + std::to_string(m_Positions->m_nCounters[i]) + "/" +
                std::to_string(saver.m_nCounters[i]) + "\n";
    text += "\n";
    for (std::size_t i = 0; i < std::size(kFeedbackLabels); ++i) {
        if (i > 0) text += "\n";
        text += std::string(kFeedbackLabels[i].pszLabel) +
                std::to_string(m_pFeedback->m_nCounters[static_cast<std::size_t>(kFeedbackLabels[i].counter)]);
    }
    return text;
}

void CPuxDoc::OnDeveloperStatistics() {
    if (GetProfileInt("Develop", "Quorvex", 0) == 0) return;
    tyvBox(FormatDeveloperStatistics(), "", MB_OK);
}

void CPuxDoc::RetranslateDefaultNames(const std::vector<std::string>& oldTexts) {
    if (!m_pRok) return;
    // The first built-in view of each kind carries the kind's name.
    const std::pair<int, const char*> kViewNames[] = {
        {PohladClasses, "#1683"}, {PohladTeachers, "#1676"}, {PohladRooms, "#1085"}, {PohladLessonGrid, "#3107"}};
    for (const auto& [nType, textId] : kViewNames)
        for (CPohlad* pPohlad : m_pRok->m_lstPohlady)
            if (pPohlad->m_nType == nType) {
                pPohlad->SetName(TranslateText(textId));
                break;
            }
    // Every other built-in view too (subjects, students, supervision duties, the students'
    // requests, and the students dialog's views): its name is never the user's, the load gives
    // it its kind's name in the language of the moment, so it must not stay in the old
    // language until the file is opened again.
    const auto rename = [&kViewNames](CPohlad* pPohlad) {
        const int nType = pPohlad->m_nType;
        if (nType == PohladCustom ||
            std::any_of(std::begin(kViewNames), std::end(kViewNames), [nType](const auto& v) { return v.first == nType; }))
            return;
        if (const std::string name = CPohlad::GetDefaultName(nType); !name.empty()) pPohlad->SetName(name);
    };
    for (CPohlad* pPohlad : m_pRok->m_lstPohlady) rename(pPohlad);
    for (CPohladSeminar* pPohlad : m_pRok->m_lstPohladySeminar) rename(pPohlad);
    // The old texts in the switch's order: five group names, then three subject types.
    const char* const kGroupNames[] = {"#1689", "#1688", "#1690", "#1691", "#1643"};
    const char* const kSubjectTypeNames[] = {"#2226", "#2423", "#1687"};
    for (CSkupina* pGroup : m_pRok->m_lstSkupiny)
        for (std::size_t i = 0; i < std::size(kGroupNames) && i < oldTexts.size(); ++i)
            if (!oldTexts[i].empty() && pGroup->m_strNazov == oldTexts[i])
                pGroup->m_strNazov = TranslateText(kGroupNames[i]);
    for (CTypPredmetu* pType : m_pRok->m_lstTypyPredmetov)
        for (std::size_t i = 0; i < std::size(kSubjectTypeNames) && i + 5 < oldTexts.size(); ++i)
            if (!oldTexts[i + 5].empty() && pType->GetName() == oldTexts[i + 5])
                pType->SetName(TranslateText(kSubjectTypeNames[i]));
    UpdateAllViews(0);
}
