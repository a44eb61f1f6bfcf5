/*
 * Wraps one CAlgoritmus that is built once and reused, so results can be read after several runs.
 * Prepare sets the mode, SetRandomRun may then adjust it, and Run or RunObjects starts the search.
 * Stop and Prepare share the abort flag in that model.
 */
#include "engine/ObjectGeneration.h"

#include "core/CFastObList.h"
#include "engine/constraints/CChybaItem.h"
#include "engine/expressions/CHelper.h"
#include "engine/model/CAlgoritmus.h"

CObjectGeneration::CObjectGeneration(CRok* pRok)
    : m_pAlg(std::make_shared<CAlgoritmus>(pRok, "", true, nullptr, false)) {
    // The runs work on the model alone: the year's timetable stays as the user left it.
    m_pAlg->m_bKeepDocument = true;
}

CObjectGeneration::~CObjectGeneration() = default;

void CObjectGeneration::Prepare(int nMode) {
    m_pAlg->InitEngineSettings(nMode);
    // A stop requested earlier would otherwise still stand when the next run starts.
    m_pAlg->m_bAbort = false;
}

bool CObjectGeneration::Run(CObject* pObject, CFastObList& unplaced) { return m_pAlg->RunForObject(pObject, unplaced); }

bool CObjectGeneration::RunObjects(const std::vector<CObject*>& objects) {
    CFastObList list;
    // An object named twice enters the list once.
    for (CObject* p : objects) list.AddUnique(p);
    return m_pAlg->Run(list, 0);
}

void CObjectGeneration::Stop() { m_pAlg->m_bAbort = true; }

void CObjectGeneration::SetRandomRun(int nSeconds) {
    m_pAlg->m_bNahodneGener = 1;
    m_pAlg->m_nengine_stop_time_dokonci = nSeconds;
}

std::vector<std::pair<CObject*, float>> CObjectGeneration::ReadConflictShares() const {
    std::vector<std::pair<CObject*, float>> shares;
    for (int nKind : {HelperKindTrieda, HelperKindUcitel, HelperKindUcebna})
        for (CObject* p : m_pAlg->GetHelpers(nKind)) {
            const auto* pHelper = static_cast<const CHelper*>(p);
            // Helpers without a record are left out, so every returned pointer is non-null.
            if (pHelper->m_pObject) shares.emplace_back(pHelper->m_pObject, pHelper->m_fAnalyzePozicie);
        }
    return shares;
}

std::array<float, 960> CObjectGeneration::ReadAnalysisGrid() const {
    CAlgoritmus::SAnalysisResults results;
    m_pAlg->StoreAnalysisResults(results);
    return results.grid;
}

std::vector<CErrorItemView> CObjectGeneration::ListErrorItems(int nKind) {
    CFastObList items;
    m_pAlg->BuildErrorList(items, nKind, false);
    std::vector<CErrorItemView> views;
    // Passing the shared pointer along lets a view outlive this object.
    for (CObject* p : items) views.push_back(CErrorItemView::Adopt(m_pAlg, static_cast<CChybaItem*>(p)));
    return views;
}
