// CAlgoritmus: construction and destruction, the helpers of records, warnings,
// draft mode and the class filter.

#include "engine/model/CAlgoritmus.h"

#include <algorithm>
#include <stdexcept>

#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSJitAsmCompiler.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CPodmienka.h"
#include "engine/model/CRokHelper.h"
#include "engine/model/GeneratorNames.h"
#include "engine/model/IGeneratorHost.h"
#include "engine/search/CAlgRiesenie.h"
#include "engine/search/CBacktrack.h"
#include "engine/search/CMCMaster.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CVztah.h"
#include "lessons/CVztahAdv.h"
#include "model/CDraftZlavaObject.h"
#include "model/CRok.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"

IMPLEMENT_DYNAMIC(CAlgoritmus, CObject)

namespace {

// Runs in the constructor's initialiser list, so a missing year throws before the base class is
// built. A thread with its own pool uses that one; otherwise the generator shares the pool of the
// year.
CSIEkvivalenciaPool* AlgoritmusPoolOf(CRok* pRok, const CGenerThread* pThread) {
    if (!pRok) throw std::invalid_argument("the generator needs a school year");
    if (pThread && pThread->GetOwnPool()) return pThread->GetOwnPool();
    return GetEkvivalenciaPool(*pRok);
}

}  // namespace

CAlgoritmus::CAlgoritmus(CRok* pRok, const std::string& strParameters, bool bAuxiliary, CGenerThread* pThread,
                         bool bWithProgress, IGeneratorHost* pHost)
    : CPlochaAlgoritmus(AlgoritmusPoolOf(pRok, pThread)), m_pRok(pRok), m_pThread(pThread), m_bAuxiliary(bAuxiliary),
      m_bWithProgress(bWithProgress), m_strOwnParameters(strParameters),
      m_pHostHolder(pHost ? nullptr : GetGeneratorHost()), m_pHost(pHost ? pHost : m_pHostHolder.get()),
      m_Random(CGeneratorRandom::TimeSeed()) {
    // A generator without a thread counts as number 0, the same answer GetGenerThreadNumber gives.
    SetGeneratorThreadNumber(pThread ? pThread->GetGenerThreadNumber() : 0);
    // Compiled propagation where the process has a code generator ("jit" still decides).
    m_pJitCompiler = GetProcessJitCompiler();
    InitTimers();

    // Only relations enabled at this moment enter the generator's lists; switching one on or off
    // later does not change them.
    for (CVztah* pVztah : pRok->m_lstVztahy)
        if (pVztah->m_bEnabled) m_lstVztahy.Add(pVztah);
    for (CVztahAdv* pVztah : pRok->m_lstVztahyAdv)
        if (pVztah->m_bEnabled) m_lstVztahyAdv.Add(pVztah);

    // Calendar figures.
    m_nTermCount = pRok->GetTermCount();
    m_nWeekCount = pRok->GetTyzdenCount();
    m_nDenCount = pRok->GetDenCount();
    m_nFirstHodina = pRok->GetFirstPeriod();
    m_nFirstPeriodIndex = m_nFirstHodina;
    m_nLastHodina = pRok->GetPeriodCount() - 1;
    m_nPeriodCount = pRok->GetPeriodCount();
    // A placed card may reach past the year's last period. With 8 periods, a card in period 7 of
    // length 2 raises the count to 7 + 2 = 9, while m_nLastHodina stays 7.
    for (CKarta* pKarta : pRok->m_lstKarty)
        if (pKarta->IsPlaced() && pKarta->m_nPeriod >= 0)
            m_nPeriodCount = std::max(m_nPeriodCount, pKarta->m_nPeriod + pKarta->GetLength());

    // The root helper has to exist before the engine texts are read, because AddWarning falls back
    // to it for objects that have no helper of their own.
    m_pRootHelper = std::make_unique<CRokHelper>(this, pRok);
    m_lstAllHelpers.Add(m_pRootHelper.get());
    SetHelperFor(pRok, m_pRootHelper.get());

    if (m_bAuxiliary && m_bWithProgress && !m_pHost->IsProgressWindowSuppressed()) m_pProgress = m_pHost->CreateProgress();

    {
        // The engine texts may add warnings, whose nodes take slots of the year's partition
        // pool, which other generators over the year may be filling at the same time.
        const CYearBuildGuard yearGuard(*this);
        InitEngineLayers(strParameters);
    }

    BuildModel();

    // The end of the build: a generator made for a check or a quick model with its own
    // progress display runs with the mode-1 table, whatever the texts set.
    if (m_bAuxiliary && m_bWithProgress) {
        // InitEngineSettings is called again here, so these two settings are saved first and put
        // back, and they keep the values they had after the build.
        const int nOptimalizujBody = m_nEngine_OptimalizujBody;
        const int nMrtvost = m_nEngine_Mrtvost;
        InitEngineSettings(1);
        m_nEngine_OptimalizujBody = nOptimalizujBody;
        m_nEngine_Mrtvost = nMrtvost;
    }
}

CAlgoritmus::~CAlgoritmus() {
    m_pProgress.reset();
    // The slave threads first: they read this generator while they run.
    m_pSlaveMaster = nullptr;
    m_pMCMaster.reset();
    // The search first: its records still sit in the checks' active lists.
    m_pRepairSearch = nullptr;
    m_pBacktrack.reset();
    ReleaseModelLinks();
    // Lists that only point go first, so nothing refers to the model while it is deleted.
    // The pools of moves and collision records belong to the threads, not to a generator:
    // nothing here touches another generator's or another thread's free lists.
    m_lstSearchOrder.RemoveAll();
    m_lstPriebezneProblemy.RemoveAll();
    m_lstKolizie.RemoveAll();
    m_lstChecks.RemoveAll();
    m_lstRelaxedChecks.RemoveAll();
    m_lstViolatedChecks.RemoveAll();
    m_lstParametre.RemoveAll();
    m_lstPseudoParametre.RemoveAll();
    m_lstAllHelpers.RemoveAll();
    m_lstPrepareOrder.RemoveAll();
    m_HelperByRecord.clear();
    m_TeacherCards.clear();
    // No list has -1 entries, so this marks the teacher index as not built.
    m_nTeacherCardsMadeFor = -1;
    for (CFastDObList& list : m_HelperLists) list.RemoveAll();
    m_pRootHelper.reset();
    m_ImportanceOverrides.clear();
}

// --- the network's view ------------------------------------------------------------------

CHodinaHelperBase* CAlgoritmus::GetHodinaHelper(const CHodina* pHodina) const {
    // Null when the lesson has no helper or its helper is of another type.
    return DynamicDowncast<CHodinaHelperBase>(GetHelperFor(pHodina));
}

std::string CAlgoritmus::GetLessonDebugName(const CHodina* pHodina) const { return ::GetLessonDebugName(pHodina); }

// Tests the three division bits of the filter against the lesson's groups; other bits are ignored,
// and without a division bit or a lesson everything passes. One matching group is enough. A null
// or empty object list admits the groups of all classes, otherwise only those of the listed
// classes count, and a lesson left with no such group fails.
bool CAlgoritmus::MatchesClassFilter(int nFilter, CHodina* pHodina, const CFastObList* pObjects) const {
    constexpr int kDivisionBits = 256 | 512 | 1024;
    if ((nFilter & kDivisionBits) == 0 || !pHodina) return true;
    for (CObject* p : pHodina->m_lstSkupiny) {
        const auto* pSkupina = DynamicDowncast<CSkupina>(p);
        if (!pSkupina) continue;
        if (pObjects && !pObjects->IsEmpty() && !pObjects->Contains(pSkupina->m_pTrieda)) continue;
        // Index 0 or below maps to 256, index 1 to 512 and anything higher to 1024. A filter of
        // 768 (256 + 512) therefore accepts groups with index 0 or 1 but not 2.
        const int nBit = pSkupina->m_nIndex <= 0 ? 256 : pSkupina->m_nIndex == 1 ? 512 : 1024;
        if (nFilter & nBit) return true;
    }
    return false;
}

// --- threads ----------------------------------------------------------------------------------

int CAlgoritmus::GetGenerThreadNumber() const { return m_pThread ? m_pThread->GetGenerThreadNumber() : 0; }

CAlgoritmus* CAlgoritmus::GetMasterAlgoritmus() const { return m_pThread ? m_pThread->GetMasterAlgoritmus() : nullptr; }

const CAlgoritmus* CAlgoritmus::GetTopMaster() const {
    const CAlgoritmus* pTop = this;
    // A chain of masters is short; the bound only guards against a link back to itself.
    for (int nStep = 0; nStep < 64; ++nStep) {
        // A generator without a thread has no master, so it is its own top.
        const CAlgoritmus* pMaster = pTop->GetMasterAlgoritmus();
        if (!pMaster || pMaster == pTop) break;
        pTop = pMaster;
    }
    return pTop;
}

// --- draft mode ---------------------------------------------------------------------------------

bool CAlgoritmus::IsZlavaOff(int nKey) const {
    // The draft state is read from the year of the topmost generator, so generators working under
    // one master all follow the same settings.
    const CRok* pRok = GetTopMaster()->m_pRok;
    if (!pRok || !pRok->m_bDraftMode) return false;
    const CDraftZlavaObject* pEntry = pRok->FindZlava(nKey);
    // A key without an entry counts as not switched off.
    return pEntry && !pEntry->m_bActive;
}

bool CAlgoritmus::IsZlavaSoft(int nKey, bool bValueOutsideDraft) const {
    const CRok* pRok = GetTopMaster()->m_pRok;
    // Outside draft mode the caller's value decides. In draft mode it is ignored, and a key with
    // no entry or an inactive one is not soft.
    if (!pRok || !pRok->m_bDraftMode) return bValueOutsideDraft;
    const CDraftZlavaObject* pEntry = pRok->FindZlava(nKey);
    return pEntry && pEntry->m_bActive && pEntry->m_nZlavaState != ZlavaStateStrict;
}

// --- model ----------------------------------------------------------------------------------------

CPodmWarning* CAlgoritmus::AddWarning(int nProblemKind, const std::string& strText, CObject* pObject,
                                      const std::string& strSettingsPage, const std::string& strHelpId) {
    // The warning hangs on the helper of the object it concerns, or on the root helper when the
    // object is null or has none.
    CMiniHelper* pHelper = GetHelperFor(pObject);
    if (!pHelper) pHelper = m_pRootHelper.get();
    auto* pWarning = new CPodmWarning(pHelper);
    pWarning->m_sName = "CPodmWarning";
    pWarning->m_sUINazov = strText;
    pWarning->m_pNastavObject = pObject;
    pWarning->m_sNastav = strSettingsPage;
    if (!strHelpId.empty()) pWarning->m_sHelpID = strHelpId;
    // CollectWarnings passes over warnings without a key, so this call is what makes the warning
    // appear in its result.
    pWarning->AddZlavaKey(nProblemKind);
    return pWarning;
}

void CAlgoritmus::AddHelper(int nKind, CMiniHelper* pHelper) {
    if (!pHelper) return;
    // A null helper is ignored before the kind is checked; an invalid kind throws, since it would
    // index past the array of lists.
    if (nKind < 0 || nKind >= HelperKindCount) throw std::out_of_range("helper kind " + std::to_string(nKind));
    m_HelperLists[static_cast<std::size_t>(nKind)].Add(pHelper);
}

// Setting null removes the entry, so the map holds no null helpers and a failed lookup means there
// is none. A second helper for the same record replaces the first.
void CAlgoritmus::SetHelperFor(const CObject* pRecord, CMiniHelper* pHelper) {
    if (!pRecord) return;
    if (pHelper)
        m_HelperByRecord[pRecord] = pHelper;
    else
        m_HelperByRecord.erase(pRecord);
}

CMiniHelper* CAlgoritmus::GetHelperFor(const CObject* pRecord) const {
    if (!pRecord) return nullptr;
    const auto it = m_HelperByRecord.find(pRecord);
    return it == m_HelperByRecord.end() ? nullptr : it->second;
}

// Looks up a teacher's cards in an index built on first use and renewed when the number of card
// helpers differs from the number it was made for. The returned reference points into that index
// or to a shared empty list, so it should not be kept across a rebuild.
const std::vector<CKartaHelper*>& CAlgoritmus::GetTeacherCards(const CObject* pTeacher) {
    static const std::vector<CKartaHelper*> s_none;
    const CFastDObList& cards = GetHelpers(HelperKindKarta);
    if (m_nTeacherCardsMadeFor != cards.GetCount()) {
        m_TeacherCards.clear();
        for (CObject* pObject : cards) {
            auto* pCard = static_cast<CKartaHelper*>(pObject);
            if (!pCard->m_pKarta->m_pHodina) continue;
            // A card with several teachers is entered under each of them, and a card without a
            // lesson under none.
            for (CObject* pCardTeacher : pCard->m_pKarta->m_pHodina->m_lstUcitelia) m_TeacherCards[pCardTeacher].push_back(pCard);
        }
        m_nTeacherCardsMadeFor = cards.GetCount();
    }
    const auto it = m_TeacherCards.find(pTeacher);
    return it == m_TeacherCards.end() ? s_none : it->second;
}

CObject* CAlgoritmus::GetCurrentSearchItem() const {
    // Null before the first level and once the depth has passed the end of the search order.
    return m_nDepth >= 0 && m_nDepth < m_lstSearchOrder.GetCount() ? m_lstSearchOrder.GetAt(m_nDepth) : nullptr;
}

// Appends to the caller's list without clearing it: the root helper's warnings first, then those
// of the helper lists in order of kind. The pointers refer to the live warnings, so they are valid
// only while the model exists.
void CAlgoritmus::CollectWarnings(std::vector<const CPodmWarning*>& out) const {
    auto collect = [&out](const CHelper* pHelper) {
        for (CObject* p : pHelper->m_Podmienky)
            if (auto* pWarning = DynamicDowncast<CPodmWarning>(p); pWarning && !pWarning->m_lstZlavaKeys.empty())
                out.push_back(pWarning);
    };
    collect(m_pRootHelper.get());
    for (const CFastDObList& list : m_HelperLists)
        for (CObject* p : list)
            if (auto* pHelper = DynamicDowncast<CHelper>(p)) collect(pHelper);
}

void CAlgoritmus::CollectWarningTexts(std::vector<std::string>& out) const {
    std::vector<const CPodmWarning*> warnings;
    CollectWarnings(warnings);
    // The texts are copied, so unlike the pointers they outlive the generator.
    for (const CPodmWarning* pWarning : warnings) out.push_back(pWarning->m_sUINazov);
}

void CAlgoritmus::ClearCollisions() { m_lstKolizie.RemoveAll(); }
