/*
 * Gives a variable a unit that searches for its placement, and keeps the units sorted by key.
 * CreatePlacementUnits comes first, since BuildSearchOrder copies the list that the unit
 * constructors fill. To place a unit, its must-be-assigned check is switched on, the collisions
 * this raises are gathered through the generator's m_lstKolizie, and the search is asked to
 * resolve them. The tries spent are added to the unit, the unit it charges and the watched unit.
 */
#include "engine/search/CPriebeznyProblem.h"

#include "engine/expressions/CCheck.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CParameter.h"
#include "engine/search/CBacktrack.h"
#include "engine/search/MixRandom.h"

IMPLEMENT_DYNAMIC(CPriebeznyProblem, CObject)

namespace {
constexpr std::int32_t kPriebeznyRandSalt = 0x75f4e8bc;
}  // namespace

// The index is the list's length before this unit is added, so the first unit gets 0. The
// initialisers rely on the members' declaration order: the index needs the generator, and the
// random value needs the index. The salted sum is unsigned, so it may wrap without signed
// overflow.
CPriebeznyProblem::CPriebeznyProblem(CParameter* pParameter)
    : m_pAlgoritmus(pParameter->GetAlgoritmus()),
      m_nIndex(m_pAlgoritmus->m_lstPriebezneProblemy.GetCount()),
      m_nRand(MixRandom(static_cast<std::int32_t>(m_pAlgoritmus->m_nSeed),
                        static_cast<std::int32_t>(static_cast<std::uint32_t>(m_nIndex) +
                                                  static_cast<std::uint32_t>(kPriebeznyRandSalt)))),
      m_pParameter(pParameter) {
    const int nType = pParameter->m_nTyp;
    if (nType >= 0 && nType < static_cast<int>(m_pAlgoritmus->m_fMr.size()) && m_pAlgoritmus->m_fMr[nType] > 0.0f)
        m_fWeight = m_pAlgoritmus->m_fMr[nType];
    pParameter->m_pPriebeznyProblem = this;
    if (pParameter->m_pCheck) pParameter->m_pCheck->m_pPriebeznyProblem = this;
    m_pAlgoritmus->m_lstPriebezneProblemy.Add(this);
}

// Back pointers are cleared only where they still name this unit, so a newer unit of the same
// variable keeps its link. The variable must still be alive here. The unit does not take itself
// out of the generator's lists.
CPriebeznyProblem::~CPriebeznyProblem() {
    if (m_pParameter->m_pPriebeznyProblem == this) m_pParameter->m_pPriebeznyProblem = nullptr;
    if (m_pParameter->m_pCheck && m_pParameter->m_pCheck->m_pPriebeznyProblem == this)
        m_pParameter->m_pCheck->m_pPriebeznyProblem = nullptr;
    if (m_pAlgoritmus->m_pWatchedUnit == this) m_pAlgoritmus->m_pWatchedUnit = nullptr;
}

bool CPriebeznyProblem::Place(CBacktrack& search, int nTries, bool bCompiled, [[maybe_unused]] bool bCollecting) {
    CSIntegerParameterCheckPrideleny* pCheck = m_pParameter->GetCheckNode();
    if (pCheck->m_bRequired) return true;
    CAlgoritmus& algoritmus = *m_pAlgoritmus;
    // Collecting has to be on, and old collisions gone, before the requirement is set, because
    // setting it is what fills m_lstKolizie.
    algoritmus.m_bCollectKolizie = true;
    algoritmus.ClearCollisions();
    SetRequired(true);
    m_bALocked = 1;
    // The search gets its own copy, since direct moves clear the generator's collisions each time
    // they are applied.
    CFastDObList collisions;
    collisions.Append(algoritmus.m_lstKolizie);
    algoritmus.m_lstKolizie.Clear();
    algoritmus.m_bCollectKolizie = false;
    if (collisions.IsEmpty()) {
        m_bALocked = 0;
        return true;
    }
    search.m_nSeed = MixRandom(static_cast<std::int32_t>(algoritmus.m_nSeed),
                               static_cast<std::int32_t>(algoritmus.m_nRandomCounter++));
    // Every placement search counts its tries: they are the run's measure of work (the
    // statistics, the progress line, gener.txt), and counting changes nothing in the search.
    search.m_bCountTries = 1;
    search.m_bCompile = bCompiled && algoritmus.m_nJit > 0 ? 1 : 0;
    // The generator's m_nTries is a running total, so the cost is a difference: 1000 before and
    // 1250 after charges 250 tries.
    const std::int64_t nTriesBefore = algoritmus.m_nTries;
    const bool bPlaced = search.Solve(nTries, collisions, 0);
    m_bALocked = 0;
    if (!bPlaced) SetRequired(false);
    const std::int64_t nSpent = algoritmus.m_nTries - nTriesBefore;
    m_nTries += nSpent;
    if (m_pChargeTo) {
        m_pChargeTo->m_nTries += nSpent;
        // After a failure the link stays, so this unit's next search is charged there too.
        if (bPlaced) m_pChargeTo = nullptr;
    }
    if (algoritmus.m_pWatchedUnit) algoritmus.m_pWatchedUnit->m_nWatchedTries += nSpent;
    return bPlaced;
}

// The random part lies between -0.09999 and 0.09999, so it separates units whose other terms are
// nearly equal. With priority 5, base 0, factor 2, multiplier 1.5 and m_nRand 12345 the key is 5 +
// 0 + 3 + 0.02345 = 8.02345.
double CPriebeznyProblem::ComputeKey() const {
    return m_pParameter->m_dPriorita + m_dBase + m_pParameter->m_dFaktor * m_dMultiplier +
           static_cast<double>(m_nRand % 10000) / 100000.0;
}

bool CPriebeznyProblem::IsPlaced() const {
    auto* pCheck = m_pParameter->GetCheckNode();
    const int bOld = pCheck->m_bRequired;
    pCheck->SetRequired(true);
    const bool bPlaced = pCheck->GetValue(0) == 0;
    pCheck->SetRequired(bOld != 0);
    return bPlaced;
}

void CPriebeznyProblem::SetRequired(bool bRequired) { m_pParameter->GetCheckNode()->SetRequired(bRequired); }

void CPriebeznyProblem::GiveUp() {
    if (m_bMrtvy) return;
    SetRequired(false);
    m_bMrtvy = 1;
    // The start value -1 means "not yet", so the figures of the first give-up survive even if
    // m_bMrtvy is reset later.
    if (m_nFirstMrtvaTries < 0) {
        m_nFirstMrtvaTries = m_pAlgoritmus->m_nTries;
        m_nFirstMrtvaPos = m_pAlgoritmus->m_lstSearchOrder.Find(this);
    }
    if (m_pAlgoritmus->m_nFirstMrtvaTries < 0) m_pAlgoritmus->m_nFirstMrtvaTries = m_pAlgoritmus->m_nTries;
}

double CPriebeznyProblem::GetKickRatio() const {
    const int nMax = m_pAlgoritmus->m_nEngine_max_vykop_celkom;
    return nMax > 0 ? static_cast<double>(m_nVykop) / nMax : 1.0;
}

std::string CPriebeznyProblem::GetName() const { return "PP: " + m_pParameter->m_sName; }

std::string CPriebeznyProblem::GetLogName() const { return "PP#" + std::to_string(m_nIndex) + " " + GetName(); }

std::string CPriebeznyProblem::Describe() const {
    std::string s;
    const auto line = [&s](const std::string& strLabel, const std::string& strValue) {
        s += strLabel + strValue + "\r\n";
    };
    line("PP: ", m_pParameter->m_sName);
    line("Mrtvy: ", std::to_string(m_bMrtvy));
    line("Tries: ", std::to_string(m_nTries));
    // Computed afresh, so it can differ from the m_dKey the order was last sorted by.
    line("Body: ", std::to_string(ComputeKey()));
    line("Rand: ", std::to_string(m_nRand));
    line("OriginalIndex: ", std::to_string(m_nOriginalIndex));
    line("Navratov: ", std::to_string(m_nNavratov));
    line("Vykop: ", std::to_string(m_nVykop));
    line("FirstTouchTries: ", std::to_string(m_nFirstTouchTries));
    line("FirstMrtvaTries: ", std::to_string(m_nFirstMrtvaTries));
    line("FirstMrtvaPos: ", std::to_string(m_nFirstMrtvaPos));
    line("ALocked: ", std::to_string(m_bALocked));
    return s;
}

void CreatePlacementUnits(CAlgoritmus& algoritmus, const CFastObList& parameters) {
    CAlgoritmus::ShowFigure(algoritmus.m_nSearchOrderShown, 0);
    // The order holds the same pointers as the unit list, so it is emptied before the units are
    // deleted.
    algoritmus.m_lstSearchOrder.RemoveAll();
    algoritmus.m_lstPriebezneProblemy.DeleteAll();
    for (CObject* pObject : parameters) {
        auto* pParameter = static_cast<CParameter*>(pObject);
        if (pParameter->IsLocked()) continue;
        new CPriebeznyProblem(pParameter);
    }
}

void BuildSearchOrder(CAlgoritmus& algoritmus) {
    for (CObject* pObject : algoritmus.m_lstParametre) {
        auto* pParameter = static_cast<CParameter*>(pObject);
        // An unassigned variable starts with the requirement off; otherwise Place would return
        // true at once without searching.
        pParameter->GetCheckNode()->SetRequired(pParameter->GetValue() >= 0);
    }
    algoritmus.m_lstSearchOrder.RemoveAll();
    algoritmus.m_lstSearchOrder.Append(algoritmus.m_lstPriebezneProblemy);
    const int nCount = algoritmus.m_lstSearchOrder.GetCount();
    CAlgoritmus::ShowFigure(algoritmus.m_nSearchOrderShown, nCount);
    SortSearchOrder(algoritmus, 0, nCount);
    for (int i = 0; i < nCount; ++i) static_cast<CPriebeznyProblem*>(algoritmus.m_lstSearchOrder.GetAt(i))->m_nOriginalIndex = i;
    algoritmus.m_nDepth = 0;
}

void SortSearchOrder(CAlgoritmus& algoritmus, int nFrom, int nTo) {
    if (nTo - nFrom < 2) return;
    auto** pItems = const_cast<CObject**>(algoritmus.m_lstSearchOrder.begin());
    // Each kick-out step sorts two parts of the order. Only the sort reads the keys, so only the
    // part's units have theirs brought up to date, once each as the keys are packed beside the
    // pointers; the packed keys keep the sort in the caches (the same order as the plain sort,
    // ties included).
    thread_local std::vector<std::pair<double, CObject*>> t_keyed;
    // The last index is inclusive here: nFrom 3 and nTo 7 sort positions 3 to 6.
    SortByDoubleKeyDescendingPacked(
        pItems, nFrom, nTo - 1,
        [](CObject* p) {
            auto* pUnit = static_cast<CPriebeznyProblem*>(p);
            pUnit->UpdateKey();
            return pUnit->m_dKey;
        },
        t_keyed);
}
