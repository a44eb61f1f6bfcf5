/*
 * Narrows a failing set of objects down to smaller failing sets. CreateTopTasks prepares the
 * first-level tasks, Advance moves them one at a time into the queue and splits those that failed,
 * and RunAll takes waiting tasks from the queue and runs them through m_fnRunTask. The queue and
 * the task flags are shared with a window on another thread and guarded by the mutex, which is
 * free while a task runs. Top tasks must exist before RunAll, and since every run overwrites the
 * year's draft entries, RestoreDraft has to follow. RunExtendedAnalysis is the command that opens
 * the window and acts on its end code.
 */
#include "generation_ui/dlg/ExtendedAnalysis.h"

#include <algorithm>

#include "document/CPuxDoc.h"
#include "document/GenerationFrontEnd.h"
#include "generation_ui/dlg/CTestExtendedDlg.h"
#include "model/CDraftZlavaObject.h"
#include "model/CRok.h"
#include "model/CRokObject.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "ui/CTyvBox.h"

std::vector<std::vector<int>> ExtendedAnalysisSlices(int nObjects) {
    std::vector<std::vector<int>> slices;
    if (nObjects >= 7) {
        slices.resize(3);
        // For 7 objects the bounds are 2.33 and 4.67, so the slices hold positions 0-1, 2-3 and
        // 4-6. The division must stay in floating point, as the remainder falls to the later
        // slices.
        const double dThird = nObjects / 3.0;
        for (int p = 1; p <= nObjects; ++p) {
            const int nSlice = p <= dThird ? 0 : (p <= 2 * dThird ? 1 : 2);
            slices[nSlice].push_back(p - 1);
        }
    }
    // The full set comes last, so the cheaper thirds are tried first; below 7 objects it is the
    // only slice.
    std::vector<int> all;
    for (int i = 0; i < nObjects; ++i) all.push_back(i);
    slices.push_back(all);
    return slices;
}

int GenerationAnalysisBudget(double dElapsedSeconds) {
    // The cast cuts off after 0.5 is added: 50 seconds elapsed give 6, 57.2 give 3 and 59.6 give
    // 0. Past 60 seconds the result is 0 or negative, which GenerationAnalysisMayRun refuses.
    return static_cast<int>(std::min(6.0, 60.0 - dElapsedSeconds) + 0.5);
}

bool GenerationAnalysisMayRun(int nRun, double dElapsedSeconds) {
    return nRun < kGenerationAnalysisMaxRuns && GenerationAnalysisBudget(dElapsedSeconds) >= 1;
}

CExtendedAnalysis::CExtendedAnalysis(CRok* pRok)
    : m_pRok(pRok), m_bSavedDraft(pRok->m_bDraftMode), m_nSavedRelaxMode(pRok->m_nRelaxMode) {
    // Entries are remembered by key rather than by pointer, so RestoreDraft looks each one up
    // again and passes over those that no longer exist.
    for (CDraftZlavaObject* pEntry : m_pRok->m_lstZlava)
        m_savedDraft.push_back({pEntry->GetKey(), pEntry->m_bActive, pEntry->m_nZlavaState});
}

CExtendedAnalysis::~CExtendedAnalysis() = default;

int CExtendedAnalysis::StartMask(bool bRelations, bool bClassCross, bool bTeacherCross) {
    int nMask = 0xFE080 | ZlavaEvenDistribution;
    if (bRelations) nMask |= ZlavaRelations;
    if (bClassCross) nMask |= ZlavaClassTimeOff;
    if (bTeacherCross) nMask |= ZlavaTeacherTimeOff;
    return nMask;
}

std::vector<CObject*> CExtendedAnalysis::ObjectsOfKind(int nKind) const {
    std::vector<CObject*> objects;
    auto add = [&objects](const auto& list) {
        for (CObject* p : list) objects.push_back(p);
    };
    if (nKind == 2)
        add(m_pRok->m_lstUcitelia);
    else if (nKind == 3)
        add(m_pRok->m_lstUcebne);
    else
        add(m_pRok->m_lstTriedy);
    return objects;
}

void CExtendedAnalysis::CreateTopTasks(int nMask, int nKind) {
    // A second call with the same mask and kind would queue the same sets again, so it leaves the
    // list as it is.
    for (const auto& pTop : m_listTopTasks)
        if (pTop->m_nMask == nMask && pTop->m_nKind == nKind) return;
    const std::vector<CObject*> objects = ObjectsOfKind(nKind);
    for (const std::vector<int>& slice : ExtendedAnalysisSlices(static_cast<int>(objects.size()))) {
        auto pTask = std::make_unique<CAnalysisTask>();
        pTask->m_nKind = nKind;
        pTask->m_nMask = nMask;
        for (int i : slice) pTask->m_objects.push_back(objects[i]);
        m_listTopTasks.push_back(std::move(pTask));
    }
}

// The queue holds plain pointers only: tasks made by Split belong to m_ownedTasks, first-level
// tasks to m_listTopTasks. Each task is its own heap object, so pointers to it stay valid when
// these vectors grow.
CAnalysisTask* CExtendedAnalysis::Queue(std::unique_ptr<CAnalysisTask> pTask) {
    m_listQueue.push_back(pTask.get());
    m_ownedTasks.push_back(std::move(pTask));
    return m_listQueue.back();
}

// A set of n objects gives n tasks of n-1 objects: {A,B,C} becomes {B,C}, {A,C} and {A,B}.
void CExtendedAnalysis::Split(const CAnalysisTask& task) {
    for (CObject* pLeftOut : task.m_objects) {
        auto pTask = std::make_unique<CAnalysisTask>();
        pTask->m_nKind = task.m_nKind;
        pTask->m_nMask = task.m_nMask;
        for (CObject* p : task.m_objects)
            if (p != pLeftOut) pTask->m_objects.push_back(p);
        Queue(std::move(pTask));
    }
}

// Once a set has failed, waiting tasks of the same mask and kind that are as large or larger
// cannot lead to a smaller answer directly, so they are skipped. Only the sizes are compared, not
// the members: when {B,C} fails, its waiting siblings {A,C} and {A,B} go too.
void CExtendedAnalysis::DropSuperfluous(const CAnalysisTask& task) {
    for (CAnalysisTask* p : m_listQueue) {
        if (p == &task || p->m_bTaken || p->m_bProcessed || p->m_bFinished) continue;
        if (p->m_nMask != task.m_nMask || p->m_nKind != task.m_nKind) continue;
        if (p->m_objects.size() < task.m_objects.size()) continue;
        p->m_bRemoved = true;
        // Both RunAll and Advance pass over processed tasks, so this flag is what takes the task
        // out of the run; it stays in the queue.
        p->m_bProcessed = true;
    }
}

// Changes the queue without locking, so a caller sharing it with another thread must hold the
// mutex, as RunAll does.
bool CExtendedAnalysis::Advance() {
    bool bGrew = false;
    bool bPending = false;
    // Split appends to the queue: walk it by index.
    for (size_t i = 0; i < m_listQueue.size(); ++i) {
        CAnalysisTask* pTask = m_listQueue[i];
        if (pTask->m_bProcessed) continue;
        if (pTask->m_bPassed) {
            pTask->m_bProcessed = true;
        } else if (pTask->m_bTaken || !pTask->m_bFinished) {
            bPending = true;
        } else if (!pTask->m_bRemoved) {
            // A failing set of one object cannot be made smaller and stands as a result.
            if (pTask->m_objects.size() > 1) {
                Split(*pTask);
                bGrew = true;
            }
            pTask->m_bProcessed = true;
        }
    }
    // The next first-level task has to wait until no smaller task is left to run.
    if (bGrew || bPending) return false;
    bool bTopFailed = false;
    for (const auto& pTop : m_listTopTasks)
        if (pTop->m_bFinished && !pTop->m_bPassed) bTopFailed = true;
    if (!bTopFailed) {
        for (const auto& pTop : m_listTopTasks) {
            // Being in the queue marks a first-level task as started, so this finds the first one
            // not yet tried and adds just that one.
            if (std::find(m_listQueue.begin(), m_listQueue.end(), pTop.get()) != m_listQueue.end()) continue;
            m_listQueue.push_back(pTop.get());
            return false;
        }
    }
    // Reached when a first-level task failed and its smaller sets are dealt with, or when no
    // first-level task remains.
    m_bFinished = true;
    return true;
}

// Example with classes A, B, C where only A and B clash: {A,B,C} fails and is split, {B,C} and
// {A,C} pass, {A,B} fails and is split, {B} and {A} pass. The analysis then ends with {A,B} as the
// smallest failing set, and the answer is false.
bool CExtendedAnalysis::RunAll() {
    if (!m_fnRunTask) return false;
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_bFinished) Advance();
    while (!m_bStop && !m_bFinished) {
        CAnalysisTask* pNext = nullptr;
        for (CAnalysisTask* p : m_listQueue)
            if (!p->m_bProcessed && !p->m_bTaken && !p->m_bFinished) {
                pNext = p;
                break;
            }
        if (!pNext) {
            // Nothing left to run: the advance step ends the analysis or queues the next
            // first-level task.
            if (Advance()) break;
            continue;
        }
        // Marked and given its draft entries while the lock is held, so a reader of the queue sees
        // the task as running.
        pNext->m_bTaken = true;
        ApplyTaskDraft(*pNext);
        // A run can take long; releasing the lock lets the window read the queue meanwhile.
        lock.unlock();
        const bool bPassed = m_fnRunTask(*pNext);
        lock.lock();
        if (m_bStop) {
            // A stopped run proves nothing: the task stays unfinished.
            pNext->m_bTaken = false;
            break;
        }
        pNext->m_bPassed = bPassed;
        pNext->m_bFinished = true;
        pNext->m_bTaken = false;
        // Dropping comes before Advance, which would otherwise count the superfluous tasks as
        // pending.
        if (!bPassed) DropSuperfluous(*pNext);
        Advance();
    }
    if (m_bStop) return false;
    // Dropped tasks never finished and are not counted here; the failure that dropped them already
    // gives false.
    for (CAnalysisTask* p : m_listQueue)
        if (p->m_bFinished && !p->m_bPassed) return false;
    return true;
}

void CExtendedAnalysis::ApplyTaskDraft(const CAnalysisTask& task) {
    for (CDraftZlavaObject* pEntry : m_pRok->m_lstZlava) {
        // An entry is active when its key shares at least one bit with the mask.
        pEntry->m_bActive = (task.m_nMask & pEntry->GetKey()) != 0;
        pEntry->m_nZlavaState = ZlavaStateStrict;
    }
    m_pRok->m_bDraftMode = true;
    m_pRok->m_nRelaxMode = 0;
}

void CExtendedAnalysis::RestoreDraft() {
    for (const SSavedEntry& saved : m_savedDraft)
        if (CDraftZlavaObject* pEntry = m_pRok->FindZlava(saved.nKey)) {
            pEntry->m_bActive = saved.bActive;
            pEntry->m_nZlavaState = saved.nState;
        }
    m_pRok->m_bDraftMode = m_bSavedDraft;
    m_pRok->m_nRelaxMode = m_nSavedRelaxMode;
    // The level is set to 1 outright; unlike the two modes it was not saved.
    m_pRok->m_nGenerLevel = 1;
}

std::string ExtendedAnalysisReport(const CExtendedAnalysis& analysis, bool bPassed) {
    std::string text = TranslateText(bPassed ? "#3993" : "#3992");
    // 0 means no failure found yet. With failing sets of 3, 2 and 2 objects the first loop ends at
    // 2, and the second lists just the two pairs.
    size_t nSmallest = 0;
    for (const CAnalysisTask* p : analysis.m_listQueue)
        if (p->m_bFinished && !p->m_bPassed && (nSmallest == 0 || p->m_objects.size() < nSmallest))
            nSmallest = p->m_objects.size();
    for (const CAnalysisTask* p : analysis.m_listQueue) {
        if (!p->m_bFinished || p->m_bPassed || p->m_objects.size() != nSmallest) continue;
        std::string names;
        for (CObject* pObject : p->m_objects) {
            if (!names.empty()) names += ",";
            names += static_cast<CRokObject*>(pObject)->GetNameText();
        }
        text += "\r\n" + TranslateText("#3999") + ": " + names;
    }
    return text;
}

void RunExtendedAnalysis(CPuxDoc& doc) {
    CRok* pRok = doc.m_pRok;
    if (!pRok) return;
    doc.CloseErrorPane();
    doc.ClearPickedLesson();
    doc.SaveUndoAndSetModified();
    if (ShowMessageButtons(nullptr, TranslateText("#3984"), TranslateText("#3985"), "analyze_extended", 1,
                           TranslateText("#3986"), 2, "Cancel") != 1)
        return;
    // The window runs the analysis on its worker; the runs never write into the timetable.
    CTestExtendedDlg dlg(&doc);
    const int nCode = dlg.DoModal();
    // The views are refreshed whatever the end code, before the check for a followed set.
    doc.UpdateAllViews(0);
    if (nCode != kTestExtendedFollow || dlg.m_nResultKind != 1) return;
    // The followed set's classes become the selection, and the generation places them.
    doc.m_Selector.m_nMode = 1;
    doc.m_Selector.m_Lists[0].RemoveAll();
    CObList objects;
    for (CObject* p : dlg.m_listResult) {
        doc.m_Selector.m_Lists[0].AddTail(p);
        objects.AddTail(p);
    }
    // Without classes in the result the year itself is handed over as the object to generate.
    if (objects.IsEmpty()) objects.AddTail(pRok);
    if (IGenerationFrontEnd* pFrontEnd = doc.GetGenerationFrontEnd()) pFrontEnd->GenerateForObjects(doc, &objects);
}
