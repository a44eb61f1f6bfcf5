/*
 * Builds solver models over a year and exposes them to the developer views, as a tree to browse
 * and as single commands. CGeneratorData keeps one CAlgoritmus for its whole life; its entries
 * hold raw pointers into that model or a list key, so they are usable only while the browser
 * exists. From the root entries control goes to GetChildren and GetText, which first let an object
 * describe itself through GenDevDescribe; GetChildren then falls back on lists of the generator or
 * the year. The free functions share nothing with the browser: each builds its own generator, and
 * PlaceCardAlone and OptimizeTimetablePoints finish with ApplySolution.
 */
#include "engine/GeneratorDeveloper.h"

#include "core/StringUtil.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CMicroHelper.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CRiesenie.h"
#include "engine/expressions/CRieseniePostupneSI.h"
#include "engine/expressions/CSIEkvivalencia.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSInteger.h"
#include "engine/expressions/SDumpLinks.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameter.h"
#include "engine/model/CPodmienka.h"
#include "engine/model/CRokHelper.h"
#include "engine/search/CAlgDozory.h"
#include "engine/search/CBacktrack.h"
#include "engine/search/CPriebeznyProblem.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/CProfile.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"

// The default of 0 leaves the mode off when the profile has no such value. Nothing is cached here,
// so each call asks the profile again.
bool IsDeveloperMode() { return GetProfileInt("Develop", "Quorvex", 0) != 0; }

namespace {

/// The kinds the browser describes; the order of the tests follows the class tree (a helper
/// is tested before the plain objects).
bool GenDevDescribe(CAlgoritmus& alg, CObject* pObject, SDumpLinks& request) {
    // Null counts as an unknown kind, so a caller may pass an object it has not tested.
    if (!pObject) return false;
    if (auto* pHelper = DynamicDowncast<CMicroHelper>(pObject)) {
        pHelper->Describe(request);
    } else if (auto* pNode = DynamicDowncast<CSInteger>(pObject)) {
        pNode->DumpLinks(request);
    } else if (auto* pPlocha = DynamicDowncast<CPlocha>(pObject)) {
        pPlocha->FillDebugInfo(request);
    } else if (auto* pCheck = DynamicDowncast<CCheck>(pObject)) {
        pCheck->FillDebugInfo(request);
    } else if (auto* pPodmienka = DynamicDowncast<CPodmienka>(pObject)) {
        pPodmienka->FillDebugInfo(request);
    } else if (auto* pEkv = DynamicDowncast<CSIEkvivalencia>(pObject)) {
        pEkv->DumpLinks(request);
    } else if (auto* pPool = DynamicDowncast<CSIEkvivalenciaPool>(pObject)) {
        // The pool describes itself only when asked without a key. Asked with one, it leaves the
        // request empty, yet the function still answers true.
        if (request.m_strKey.empty()) {
            request.m_strCaption = "EkvivalenciaPool";
            request.m_strDetails = "EkvivalenciaPool\r\nPositions: " + std::to_string(pPool->GetPositionCount()) +
                                   "\r\nCanonical: " + std::to_string(pPool->GetCanonicalCount()) +
                                   "\r\nSlots: " + std::to_string(pPool->GetSlotCount()) + "\r\n";
        }
    } else if (auto* pUnit = DynamicDowncast<CPriebeznyProblem>(pObject)) {
        if (request.m_strKey.empty()) {
            request.m_strCaption = pUnit->GetName();
            request.m_strDetails = pUnit->Describe();
            // The decision variable becomes a child of its unit, which lets the browser step from
            // the unit to the value it searches. A unit without a variable has no child here.
            if (pUnit->m_pParameter) request.m_childObjects.Add(pUnit->m_pParameter);
        }
    } else if (auto* pParameter = DynamicDowncast<CParameter>(pObject)) {
        pParameter->Describe(request);
    } else {
        // False means that no kind matched and the request is untouched. True says only that the
        // kind is known, not that a caption or details were filled in.
        return false;
    }
    (void)alg;
    return true;
}

bool GenDevIsDescribable(CObject* pObject) {
    return pObject && (DynamicDowncast<CMicroHelper>(pObject) || DynamicDowncast<CSInteger>(pObject) ||
                       DynamicDowncast<CPlocha>(pObject) || DynamicDowncast<CCheck>(pObject) ||
                       DynamicDowncast<CPodmienka>(pObject) || DynamicDowncast<CSIEkvivalencia>(pObject) ||
                       DynamicDowncast<CSIEkvivalenciaPool>(pObject) || DynamicDowncast<CPriebeznyProblem>(pObject) ||
                       DynamicDowncast<CParameter>(pObject));
}

// The first match decides, so an object that fits two of these classes takes the earlier picture.
// Whatever fits none of the four gets the general one.
int GenDevImageOf(CObject* pObject) {
    if (DynamicDowncast<CMicroHelper>(pObject)) return AlgDataImageHelper;
    if (DynamicDowncast<CCheck>(pObject)) return AlgDataImageCheck;
    if (DynamicDowncast<CPlocha>(pObject)) return AlgDataImageArea;
    if (DynamicDowncast<CSInteger>(pObject)) return AlgDataImageNode;
    return AlgDataImageOther;
}

/// Every line ends with "\r\n".
std::string GenDevCrLf(const std::string& text) {
    // A lone "\r", a lone "\n" and the pair "\r\n" each become one "\r\n", so text already in that
    // form comes out unchanged: "a\nb\r\n" gives "a\r\nb\r\n". Nothing is appended after the last
    // character.
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            // Steps over the "\n" of a pair, which would otherwise produce a second line end. The
            // bound is tested first because "\r" may be the last character.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

/// The keys the browser fills itself (the generator's lists).
constexpr const char* kGenDevOwnKeys[] = {
    "triedy",  "ucitelia", "ucebne", "tp", "predmetskupinytried", "mnozinyucebni", "test", "priebezneproblemy",
    "poradie", "mrtve",    "hodiny"};

// Tells GetChildren that a key can be unfolded even if its owner reports nothing below it. The
// strings must match the keys set in GetRootEntries and compared in GetChildren.
bool GenDevIsOwnKey(const std::string& key) {
    for (const char* p : kGenDevOwnKeys)
        if (key == p) return true;
    return false;
}

// A unit is dead by its own flag or because the check of its variable is not satisfied. Without a
// variable, or with a variable that has no check, the flag alone decides. The "mrtve" list and
// GetDeadUnitCount both use this test, so their figures agree.
bool GenDevUnitIsDead(const CPriebeznyProblem* pUnit) {
    if (pUnit->m_bMrtvy) return true;
    const CParameter* pParameter = pUnit->m_pParameter;
    return pParameter && pParameter->m_pCheck && !pParameter->m_pCheck->IsSatisfied();
}

// Compares card pointers, not contents, so the card must be the very object of the year that the
// generator was built over. Null when no helper stands for it.
CKartaHelper* GenDevCardHelper(const CAlgoritmus& alg, const CKarta* pKarta) {
    for (CObject* p : alg.GetHelpers(HelperKindKarta)) {
        auto* pHelper = static_cast<CKartaHelper*>(p);
        if (pHelper->m_pKarta == pKarta) return pHelper;
    }
    return nullptr;
}

}  // namespace

// The year is kept by pointer and read again in GetChildren, so it must outlive the browser.
CGeneratorData::CGeneratorData(CRok& rok, IGeneratorHost* pHost)
    : m_pRok(&rok), m_pAlg(std::make_unique<CAlgoritmus>(&rok, "", true, nullptr, false, pHost)) {
    // The units and their order as a run prepares them; a unit whose variable stands
    // unassigned counts as given up (a run left it so).
    if (!m_pAlg->m_bModelRefused) {
        // The units have to exist before the loop can mark them. For a refused model this whole
        // step is skipped, so no units or order are prepared here.
        CreatePlacementUnits(*m_pAlg, m_pAlg->m_lstParametre);
        for (CObject* p : m_pAlg->m_lstPriebezneProblemy) {
            auto* pUnit = static_cast<CPriebeznyProblem*>(p);
            if (!pUnit->IsPlaced()) pUnit->m_bMrtvy = 1;
        }
        BuildSearchOrder(*m_pAlg);
    }
}

// Defined here because the header only declares CAlgoritmus, and the unique_ptr needs the complete
// type to delete it.
CGeneratorData::~CGeneratorData() = default;

std::vector<SAlgDataEntry> CGeneratorData::GetRootEntries() const {
    std::vector<SAlgDataEntry> entries;
    // An entry gets either an object or a key. It is marked as having children without looking, so
    // a list may turn out empty when it is unfolded.
    const auto add = [&entries](const std::string& title, CObject* pObject, const std::string& key) {
        SAlgDataEntry e;
        e.m_strTitle = title;
        e.m_ref.m_pObject = pObject;
        e.m_ref.m_strKey = key;
        e.m_bHasChildren = true;
        e.m_nImage = pObject ? GenDevImageOf(pObject) : AlgDataImageOther;
        entries.push_back(std::move(e));
    };
    // This entry and the pool carry model objects that describe themselves. The others carry only
    // a key and have no parent object, so GetChildren resolves them from the lists.
    add("Global", m_pAlg->GetRootHelper(), "");
    add("Triedy", nullptr, "triedy");
    add("Ucitelia", nullptr, "ucitelia");
    add("Ucebne", nullptr, "ucebne");
    add("Typy predmetu", nullptr, "tp");
    add("Hodiny", nullptr, "hodiny");
    add("PredmetSkupinyTried", nullptr, "predmetskupinytried");
    add("MnozinyUcebni", nullptr, "mnozinyucebni");
    add("EkvivalenciePool", m_pAlg->GetEkvivalenciaPool(), "");
    add("test", nullptr, "test");
    add("Priebezne problemy", nullptr, "priebezneproblemy");
    add("Poradie", nullptr, "poradie");
    add("Mrtve", nullptr, "mrtve");
    return entries;
}

std::string CGeneratorData::GetObjectTitle(CObject* pObject) const {
    if (!pObject || !GenDevIsDescribable(pObject)) return "???";
    SDumpLinks request;
    GenDevDescribe(*m_pAlg, pObject, request);
    // The title falls back in steps: the caption of the description made without a key, then the
    // debug name of a helper, then the runtime class name.
    if (!request.m_strCaption.empty()) return request.m_strCaption;
    if (auto* pHelper = DynamicDowncast<CMicroHelper>(pObject)) return pHelper->GetDebugName();
    return pObject->GetRuntimeClass()->m_lpszClassName;
}

std::vector<SAlgDataEntry> CGeneratorData::GetChildren(CObject* pParent, const SAlgDataRef& entry) const {
    std::vector<SAlgDataEntry> children;
    // A null object adds no entry, so a record for which the generator has no helper is left out
    // of its list. An empty title makes the object supply its own.
    const auto addObject = [this, &children](CObject* pObject, const std::string& title) {
        if (!pObject) return;
        SAlgDataEntry e;
        e.m_strTitle = title.empty() ? GetObjectTitle(pObject) : title;
        e.m_ref.m_pObject = pObject;
        e.m_bHasChildren = true;
        e.m_nImage = GenDevImageOf(pObject);
        children.push_back(std::move(e));
    };
    // Each key is asked of the same object once in advance, to learn its caption and whether
    // anything lies below it.
    const auto addDescribed = [&](const SDumpLinks& request) {
        for (const std::string& key : request.m_childKeys) {
            SDumpLinks keyRequest;
            keyRequest.m_strKey = key;
            CObject* pOwner = entry.m_pObject;
            GenDevDescribe(*m_pAlg, pOwner, keyRequest);
            SAlgDataEntry e;
            e.m_strTitle = keyRequest.m_strCaption.empty() ? key : keyRequest.m_strCaption;
            // The entry carries the key but not its owner. The caller has to pass the owner back
            // as pParent when it asks for the children or text of this key.
            e.m_ref.m_strKey = key;
            e.m_bHasChildren = !keyRequest.m_childKeys.empty() || !keyRequest.m_childObjects.IsEmpty() ||
                               !keyRequest.m_strDetails.empty() || GenDevIsOwnKey(key);
            children.push_back(std::move(e));
        }
        for (CObject* p : request.m_childObjects) addObject(p, "");
    };
    // An object entry is answered by the object alone; its key and pParent are not looked at.
    if (entry.m_pObject) {
        SDumpLinks request;
        if (GenDevDescribe(*m_pAlg, entry.m_pObject, request)) addDescribed(request);
        return children;
    }
    const std::string& key = entry.m_strKey;
    if (key.empty()) return children;
    if (pParent && GenDevIsDescribable(pParent)) {
        SDumpLinks request;
        request.m_strKey = key;
        GenDevDescribe(*m_pAlg, pParent, request);
        // The parent has precedence over the lists below. If it yields neither keys nor objects,
        // control falls through, so a key such as "triedy" under an object can still unfold into
        // the list of that name.
        if (!request.m_childKeys.empty() || !request.m_childObjects.IsEmpty()) {
            // Keys below a key are asked of the same object.
            for (const std::string& childKey : request.m_childKeys) {
                // Unlike in addDescribed, these keys are not asked in advance: the key itself
                // serves as the title and the entry is taken to have children.
                SAlgDataEntry e;
                e.m_strTitle = childKey;
                e.m_ref.m_strKey = childKey;
                e.m_bHasChildren = true;
                children.push_back(std::move(e));
            }
            for (CObject* p : request.m_childObjects) addObject(p, "");
            return children;
        }
    }
    CAlgoritmus& alg = *m_pAlg;
    CRok& rok = *m_pRok;
    if (key == "triedy") {
        for (CTrieda* pTrieda : rok.m_lstTriedy) addObject(alg.GetHelperFor(pTrieda), pTrieda->GetShortName());
    } else if (key == "ucitelia") {
        for (CUcitel* pUcitel : rok.m_lstUcitelia)
            addObject(alg.GetHelperFor(pUcitel), pUcitel->GetShortName() + " - " + pUcitel->GetName());
    } else if (key == "ucebne") {
        for (CUcebna* pUcebna : rok.m_lstUcebne)
            addObject(alg.GetHelperFor(pUcebna), pUcebna->GetShortName() + " - " + pUcebna->GetName());
    } else if (key == "tp" || key == "predmetskupinytried" || key == "mnozinyucebni") {
        // The enclosing condition admits just three keys, so the last branch can only be
        // "mnozinyucebni".
        const int nKind = key == "tp"                    ? HelperKindTypPredmetu
                          : key == "predmetskupinytried" ? HelperKindSeminarPredmetSkupinaTried
                                                         : HelperKindMnozinaUcebni;
        for (CObject* p : alg.GetHelpers(nKind)) addObject(p, "");
    } else if (key == "hodiny") {
        for (CHodina* pHodina : rok.m_lstHodiny)
            addObject(alg.GetHodinaHelper(pHodina), alg.GetLessonDebugName(pHodina));
    } else if (key == "test") {
        // Unsatisfied checks come first, then the units given up. Unlike "mrtve", the second part
        // looks at the flag alone and not at the check of the variable.
        for (CObject* p : alg.m_lstChecks)
            if (!static_cast<CCheck*>(p)->IsSatisfied()) addObject(p, "");
        for (CObject* p : alg.m_lstPriebezneProblemy)
            if (static_cast<CPriebeznyProblem*>(p)->m_bMrtvy) addObject(p, "");
    } else if (key == "priebezneproblemy") {
        for (CObject* p : alg.m_lstPriebezneProblemy) addObject(p, "");
    } else if (key == "poradie") {
        for (CObject* p : alg.m_lstSearchOrder) addObject(p, "");
    } else if (key == "mrtve") {
        for (CObject* p : alg.m_lstPriebezneProblemy)
            if (GenDevUnitIsDead(static_cast<CPriebeznyProblem*>(p))) addObject(p, "");
    }
    return children;
}

std::string CGeneratorData::GetText(CObject* pParent, const SAlgDataRef& entry) const {
    CObject* pObject = entry.m_pObject;
    if (!pObject) {
        // The root lists have no parent object to ask, so their text is empty.
        if (entry.m_strKey.empty() || !pParent || !GenDevIsDescribable(pParent)) return {};
        SDumpLinks request;
        request.m_strKey = entry.m_strKey;
        GenDevDescribe(*m_pAlg, pParent, request);
        return GenDevCrLf(request.m_strDetails.empty() ? request.m_strCaption : request.m_strDetails);
    }
    // This identity test stands before the tests by kind, so that the root helper shows the report
    // on the whole generator.
    if (pObject == m_pAlg->GetRootHelper()) return GenDevCrLf(m_pAlg->GetDeveloperReport());
    if (auto* pNode = DynamicDowncast<CSInteger>(pObject)) {
        std::string s = pNode->ToString();
        std::string counts;
        if (!pNode->m_IntListeners.IsEmpty())
            counts += "Int listeners: " + std::to_string(pNode->m_IntListeners.GetCount()) + "\r\n";
        if (!pNode->m_BoolListeners.IsEmpty())
            counts += "Bool listeners: " + std::to_string(pNode->m_BoolListeners.GetCount()) + "\r\n";
        // The counts stand above the expression, parted by a blank line, and only for listener
        // lists that are not empty. Three int listeners and no bool ones give "Int listeners: 3",
        // a blank line, then the expression.
        return GenDevCrLf(counts.empty() ? s : counts + "\r\n" + s);
    }
    if (auto* pHelper = DynamicDowncast<CMicroHelper>(pObject)) return GenDevCrLf(pHelper->GetDebugName());
    if (auto* pParameter = DynamicDowncast<CParameter>(pObject)) {
        // The kick-outs of the variable: those charged to its units, and those in which its
        // units failed without a collision left to solve.
        std::int64_t nKicked = 0;
        std::int64_t nWithout = 0;
        for (CObject* p : m_pAlg->m_lstPriebezneProblemy) {
            const auto* pUnit = static_cast<const CPriebeznyProblem*>(p);
            // Units point to their variable, so the units of one variable are found by scanning
            // them all. Two units with m_nVykop 4 and 3 give 7 in the first figure.
            if (pUnit->m_pParameter != pParameter) continue;
            nKicked += pUnit->m_nVykop;
            nWithout += pUnit->m_nFewestKicked;
        }
        return GenDevCrLf(pParameter->ToString() + "\r\nPuxhadzovani: " + std::to_string(nKicked) +
                          "\r\nPuxhadzovani bez kolizie: " + std::to_string(nWithout) + "\r\n");
    }
    SDumpLinks request;
    if (!GenDevDescribe(*m_pAlg, pObject, request)) return "???";
    return GenDevCrLf(request.m_strDetails.empty() ? request.m_strCaption : request.m_strDetails);
}

std::string CGeneratorData::GetComplexityText() const {
    std::string s = "Hodina\tHodin\tNeumiestnenych\tTries\tHits\tZ_Original\tZ_Poradie\t\r\n";
    for (CObject* p : m_pAlg->GetHelpers(HelperKindHodina)) {
        auto* pHelper = static_cast<CHodinaHelper*>(p);
        s += m_pAlg->GetLessonDebugName(pHelper->m_pHodina) + "\t\r\n";
    }
    return s;
}

bool CGeneratorData::IsVariable(CObject* pObject) const { return DynamicDowncast<CParameter>(pObject) != nullptr; }

int CGeneratorData::GetValueCount(CObject* pObject) const {
    auto* pParameter = DynamicDowncast<CParameter>(pObject);
    return pParameter ? pParameter->GetValueCount() : 0;
}

// The answer -1 stands both for an unassigned variable and for an object that is no variable;
// IsVariable tells them apart.
int CGeneratorData::GetValue(CObject* pObject) const {
    auto* pParameter = DynamicDowncast<CParameter>(pObject);
    return pParameter ? pParameter->GetValue() : -1;
}

// Objects that are not variables are ignored. The value is passed on as given, and -1 unassigns,
// as in PlaceCardAlone.
void CGeneratorData::SetValue(CObject* pObject, int nValue) {
    if (auto* pParameter = DynamicDowncast<CParameter>(pObject)) pParameter->SetValue(nValue);
}

int CGeneratorData::GetUnitCount() const { return m_pAlg->m_lstPriebezneProblemy.GetCount(); }

int CGeneratorData::GetDeadUnitCount() const {
    // Counted afresh on each call, since SetValue can change whether a check is satisfied.
    int n = 0;
    for (CObject* p : m_pAlg->m_lstPriebezneProblemy)
        if (GenDevUnitIsDead(static_cast<CPriebeznyProblem*>(p))) ++n;
    return n;
}

std::string DescribeCardCollisions(CRok& rok, CKarta& karta) {
    CAlgoritmus alg(&rok, "", true, nullptr, false);
    std::string s;
    // Without a helper for the card the text simply starts with the blank lines; the collisions
    // are listed all the same.
    if (CKartaHelper* pHelper = GenDevCardHelper(alg, &karta)) s += pHelper->GetDebugName();
    s += "\r\n\r\n";
    CFastObList collisions;
    for (CObject* p : alg.m_lstChecks) static_cast<CCheck*>(p)->CollectCollisions(collisions);
    for (CObject* p : collisions) {
        auto* pCollision = static_cast<CKolizia2*>(p);
        s += CBacktrack::DescribeCollision(pCollision) + "\r\n";
        // Only a collision with a node can propose moves. The node is asked with the position,
        // threshold and flags of that collision, and its moves are indented below it.
        if (pCollision->m_pNode) {
            CFastDObList moves;
            pCollision->m_pNode->GetRiesenia({pCollision->m_nPosition, pCollision->m_nThreshold, pCollision->m_nFlags},
                                             moves);
            for (CObject* pMove : moves) s += "  " + static_cast<CRiesenie*>(pMove)->ToString() + "\r\n";
        }
    }
    // The list does not own its collisions, so they are deleted here, after the last text has been
    // made from them.
    for (CObject* p : collisions) delete static_cast<CKolizia2*>(p);
    return s;
}

bool PlaceCardAlone(CRok& rok, CKarta& karta, bool bRoom) {
    CAlgoritmus alg(&rok, "threads=1", true, nullptr, false);
    CKartaHelper* pHelper = GenDevCardHelper(alg, &karta);
    if (!pHelper || !alg.m_pBacktrack) return false;
    auto* pVariable =
        DynamicDowncast<CParameter>(bRoom ? pHelper->GetRoomParameter(0) : pHelper->GetPositionParameter());
    if (!pVariable) return false;
    // The order matters: the variable is unassigned first, so that the checks are refreshed and
    // then relaxed for a timetable without it.
    pVariable->SetValue(-1);
    alg.RequireAssignedNow();
    alg.RefreshChecks(false);
    alg.RelaxChecks(nullptr);
    // A list of one variable limits the units, and with them the search, to that variable. The
    // code below takes the first unit of the generator as the one just made.
    CFastObList one;
    one.Add(pVariable);
    CreatePlacementUnits(alg, one);
    if (alg.m_lstPriebezneProblemy.IsEmpty()) return false;
    auto* pUnit = static_cast<CPriebeznyProblem*>(alg.m_lstPriebezneProblemy.GetAt(0));
    // A failed search returns before ApplySolution, so the cleared value stays in the temporary
    // model.
    if (!pUnit->Place(*alg.m_pBacktrack, alg.m_nEngine_t2, false, false)) return false;
    alg.ApplySolution();
    return true;
}

void OptimizeTimetablePoints(CRok& rok) {
    CAlgoritmus alg(&rok, "", true, nullptr, false);
    alg.OptimizePoints();
    // There is no success test in between: whatever OptimizePoints has reached is written back.
    alg.ApplySolution();
}

double RunDutyGeneratorOnce(CRok& rok, const std::function<void()>& onStep) {
    CAlgDozory generator(&rok);
    generator.Run([&onStep](int) {
        // An empty std::function throws when called, hence the test. The callback returns nothing
        // and the lambda answers false each time, so onStep can show progress but has no say in
        // the run.
        if (onStep) onStep();
        return false;
    });
    return generator.GetCost();
}

std::string RunRepeatedGenerations(CRok& rok, int nRuns, int nFirstSeed) {
    std::string s = "HUH\n";
    double dSum = 0.0;
    for (int i = 0; i < nRuns; ++i) {
        // Each round builds a new generator, so no model state passes between rounds. The seeds
        // are consecutive: nFirstSeed 10 with 3 runs uses 10, 11 and 12.
        CAlgoritmus alg(&rok, "rndseed=" + std::to_string(nFirstSeed + i), false, nullptr, false);
        CFastObList objects;
        objects.Add(&rok);
        alg.Run(objects, 2);
        // 270 is 256 + 14, that is mode 14 with bit 8 set. It goes on with the same generator, and
        // unplaced units are counted only after this second run.
        alg.Run(objects, 270);
        dSum += alg.m_nUnplaced;
        s += std::to_string(alg.m_nUnplaced) + "\n";
    }
    // The test avoids dividing by zero when no run was asked for. Unplaced counts of 2, 0 and 1
    // sum to 3 and give "avg=1.000000".
    s += "avg=" + DoubleToStr(nRuns > 0 ? dSum / nRuns : 0.0, 6);
    return s;
}
