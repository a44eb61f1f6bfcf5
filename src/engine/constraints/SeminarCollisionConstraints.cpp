/*
 * Builds the checks that keep seminar lessons from clashing for a student, a class or a class's
 * crossed-out positions, and turns broken checks into report items.
 * BuildSeminarCollisionConstraints drives it all: it first gathers lessons per class for the
 * crossed-out rule, then, if the setting allows, makes the student rule and the seminar-group
 * rule. For students, pairs of lessons are found through shared requests or through lessons a
 * student surely attends, and AddPairCheck wires each pair into value nodes watched by one check.
 * The pair's info object ties building to reporting: its student and node lists run in parallel,
 * so one index means one student's choice on both sides.
 */
#include "engine/constraints/SeminarCollisionConstraints.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Importance.h"
#include "engine/constraints/CChybaItem.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CCheckConstruct.h"
#include "engine/expressions/CCheckServices.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CRiesenieNepriame.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerLogic.h"
#include "engine/expressions/CSIntegerParameter.h"
#include "engine/expressions/CSIntegerPlacement.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CParameter.h"
#include "engine/model/CRokHelper.h"
#include "engine/model/CTriedaHelper.h"
#include "engine/model/CZiakHelper.h"
#include "engine/model/CZiakSeminarPredmetHelper.h"
#include "engine/model/GeneratorNames.h"
#include "lessons/CHodina.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "records/CTrieda.h"
#include "students/CZiak.h"

IMPLEMENT_DYNAMIC(CSIntegerKolidujeZiak, CSInteger)
IMPLEMENT_DYNAMIC(CPodmKoliziaSeminarov_CheckInfo, CObject)
IMPLEMENT_DYNAMIC(CPodmKoliziaSeminarov, CPodmienka)
IMPLEMENT_DYNAMIC(CPodmKoliziaSeminarViacHodin, CPodmienka)
IMPLEMENT_DYNAMIC(CPodmSeminarKrizikTrieda, CPodmienka)

namespace {

/// The decision variable behind a membership node (a value node of a variable), or null.
CParameterNetworkBase* KolidujeParameterOf(CObject* pNode) {
    // Null also covers a node of another kind, such as a constant; GetRiesenia treats that like a
    // locked variable, because there is nothing to move.
    auto* pValue = dynamic_cast<CSIntegerParameterHodnota*>(pNode);
    return pValue ? pValue->m_pParameter : nullptr;
}

/// The lessons of the year with a subject and a class, in the year's order.
CFastObList SeminarEligibleLessons(const CRok& rok) {
    CFastObList out;
    for (CHodina* pHodina : rok.m_lstHodiny) {
        // A group entry can be null, so a non-empty group list alone does not prove that the
        // lesson has a class.
        bool bClass = !pHodina->m_lstSeminarTriedy.IsEmpty();
        for (CObject* p : pHodina->m_lstSkupiny) bClass = bClass || p != nullptr;
        if (pHodina->m_pPredmet && bClass) out.Add(pHodina);
    }
    return out;
}

/// The classes of a lesson (seminar classes and the classes of its groups), each once.
CFastObList SeminarLessonClasses(const CHodina& hodina) {
    CFastObList out;
    for (CObject* p : hodina.m_lstSeminarTriedy) out.AddUnique(p);
    CObList classes;
    hodina.CollectTrieda(classes, false);
    for (CObject* p : classes) out.AddUnique(p);
    return out;
}

/// The importance of a pair of requests: both in 0..4 give 4 when either is 4, else the
/// smaller; otherwise -1.
int SeminarPairImportance(int a, int b) {
    // For example, 1 and 3 give 1, 4 and 2 give 4, and a value outside 0..4 on either side gives
    // -1.
    if (a < 0 || a > 4 || b < 0 || b > 4) return -1;
    return a == 4 || b == 4 ? 4 : std::min(a, b);
}

/// The fold of a pair's importance into the lessons' value E.
int SeminarFoldImportance(int e, int n) {
    // Here 4 is the neutral start: folding 4 with 1 gives 1, and then 3 gives 3. The result is 4
    // only if every pair gave 4, otherwise the largest of the other values. Once -1 appears it
    // stays, since every later fold sees e below 0.
    if (e < 0 || e > 4 || n < 0 || n > 4) return -1;
    if (e == 4) return n;
    if (n == 4) return e;
    return std::max(e, n);
}

}  // namespace

// --- a student collides ---------------------------------------------------------------------------------

CSIntegerKolidujeZiak::CSIntegerKolidujeZiak(const CFastObList& first, const CFastObList& second, CFastObList* pOwner)
    : CSInteger(STypY, pOwner), m_lstFirst(first), m_lstSecond(second) {
    m_bNeverNegative = true;
    // With no first nodes there is no pool to bind to, and the node stays unbound; the GetPool
    // tests here and in OnSourceChanged exist for that case.
    if (!first.IsEmpty()) {
        auto* pFirst = static_cast<CSInteger*>(first.GetAt(0));
        BindPool(pFirst->GetPool());
        JoinEkvivalenciaOf(pFirst);
    }
    // The two sides must register one after the other with a reset between them. For a pair with
    // both nodes at 1, the first round counts 1, the reset returns to 0 and the second round
    // counts 1 again; without the reset the pair would stand at 2 and never fall back to 0.
    for (CObject* p : m_lstFirst) static_cast<CSInteger*>(p)->AddListener(SIListenerInt, this);
    // The replays above counted the pairs whose second source was already positive; count
    // them once more from the second side alone.
    m_nPairCount = 0;
    if (GetPool()) SetAllValues(0);
    for (CObject* p : m_lstSecond) static_cast<CSInteger*>(p)->AddListener(SIListenerInt, this);
}

void CSIntegerKolidujeZiak::OnSourceChanged(CSInteger* pSource, int, int nDelta) {
    // The count is the node's own state beside its value: a trial change's trail keeps it too.
    if (m_pAlgoritmus) m_pAlgoritmus->RecordTrail(&m_nPairCount, m_nPairCount);
    // A pair gains the change only while its partner is positive, so with sources of 0 or 1 the
    // count is the number of pairs with both chosen. If a node goes from 0 to 1 beside a partner
    // at 1, the count rises by 1, and it falls again when either one drops to 0. Both lists are
    // scanned to the end because one node may stand in several pairs.
    for (int i = 0; i < m_lstFirst.GetCount(); ++i)
        if (m_lstFirst.GetAt(i) == pSource && i < m_lstSecond.GetCount() &&
            static_cast<CSInteger*>(m_lstSecond.GetAt(i))->GetValue(0) > 0)
            m_nPairCount += nDelta;
    for (int j = 0; j < m_lstSecond.GetCount(); ++j)
        if (m_lstSecond.GetAt(j) == pSource && j < m_lstFirst.GetCount() &&
            static_cast<CSInteger*>(m_lstFirst.GetAt(j))->GetValue(0) > 0)
            m_nPairCount += nDelta;
    // The value is only a flag: three colliding students give 1, just as one does, so the number
    // of students does not weigh on the check.
    if (GetPool()) SetClassValue(GetClassOf(0), m_nPairCount > 0 ? 1 : 0);
}

void CSIntegerKolidujeZiak::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    // This node can only suggest undoing collisions. A request to reach a positive value gets no
    // move, and neither does one to go below 0, which the value cannot do.
    if ((request.m_bAtLeast && request.m_nTarget > 0) || (!request.m_bAtLeast && request.m_nTarget < 0)) return;
    auto* pCompound = new CRiesenieNepriameCompound;
    // The value reaches 0 only when the last colliding pair is gone, so one compound move must
    // undo a side of every such pair.
    for (int i = 0; i < m_lstFirst.GetCount() && i < m_lstSecond.GetCount(); ++i) {
        auto* pFirst = static_cast<CSInteger*>(m_lstFirst.GetAt(i));
        auto* pSecond = static_cast<CSInteger*>(m_lstSecond.GetAt(i));
        if (pFirst->GetValue(0) <= 0 || pSecond->GetValue(0) <= 0) continue;
        CParameterNetworkBase* pA = KolidujeParameterOf(pFirst);
        CParameterNetworkBase* pB = KolidujeParameterOf(pSecond);
        const bool bLockedA = !pA || pA->IsLocked();
        const bool bLockedB = !pB || pB->IsLocked();
        // A pair locked on both sides keeps the value at 1 whatever else is moved, so a partial
        // compound would be useless and no move is offered at all.
        if (bLockedA && bLockedB) {
            delete pCompound;
            return;
        }
        CParameterNetworkBase* pMoved = pA;
        if (bLockedA) {
            pMoved = pB;
        } else if (!bLockedB) {
            // When both sides are free, the lowest bit of a random number picks one, so that the
            // search does not always give up the first lesson. Without a CParameter or its
            // algorithm the first side is taken.
            auto* pVariable = dynamic_cast<CParameter*>(pA);
            CAlgoritmus* pAlgoritmus = pVariable ? pVariable->GetAlgoritmus() : nullptr;
            if (pAlgoritmus && (pAlgoritmus->Rand() & 1)) pMoved = pB;
        }
        pCompound->AddSubMove(new CRiesenieParameter(pMoved, -1));
    }
    // No pair collides at the moment, so an empty move is not passed on.
    if (pCompound->GetCount() == 0) {
        delete pCompound;
        return;
    }
    pCompound->m_bDirect = 0;
    moves.Add(pCompound);
}

void CSIntegerKolidujeZiak::GetSources(CFastObList& list) const {
    // A node that stands in several pairs is still listed once.
    for (CObject* p : m_lstFirst) list.AddUnique(p);
    for (CObject* p : m_lstSecond) list.AddUnique(p);
}

// --- students of two lessons --------------------------------------------------------------------------

CPodmKoliziaSeminarov::CPodmKoliziaSeminarov(CHelper* pRoot) : CPodmienka(pRoot) {
    m_sName = "Student seminar colision";
    SetUINameId("#4450");
}

void CPodmKoliziaSeminarov::Build(const CFastObList& lessons) {
    CAlgoritmus* pAlgoritmus = GetAlgoritmus();
    // Only lessons that some student may take through a request can hold a pair.
    std::vector<CHodinaHelper*> linked;
    for (CObject* p : lessons)
        if (auto* pHodina = pAlgoritmus->GetHelperAs<CHodinaHelper>(p); pHodina && !pHodina->m_StudentLinks.IsEmpty())
            linked.push_back(pHodina);
    // Each lesson's links by their student, in the lesson's order, and the set of its students:
    // a pair of lessons is walked only where they share a student, in the order of the first
    // lesson's links and, for each, the second's links of that student.
    using Link = CZiakSeminarPredmetHelperMoznostHodina;
    // Students get gapless numbers from 0: the size is read before the insertion, and a student
    // who is already known keeps the old number. The numbers serve as bit positions below.
    std::unordered_map<const CZiakHelper*, std::size_t> studentIndex;
    for (CHodinaHelper* pHodina : linked)
        for (CObject* p : pHodina->m_StudentLinks)
            studentIndex.emplace(static_cast<Link*>(p)->m_pHelper->m_pZiakHelper, studentIndex.size());
    // Rounds up to whole 64-bit words: 64 students need one word, 65 need two.
    const std::size_t nWords = (studentIndex.size() + 63) / 64;
    std::vector<std::vector<std::uint64_t>> students(linked.size(), std::vector<std::uint64_t>(nWords, 0));
    std::vector<std::unordered_map<const CZiakHelper*, std::vector<Link*>>> byStudent(linked.size());
    for (std::size_t i = 0; i < linked.size(); ++i)
        for (CObject* p : linked[i]->m_StudentLinks) {
            auto* pItem = static_cast<Link*>(p);
            const std::size_t n = studentIndex[pItem->m_pHelper->m_pZiakHelper];
            // Student number 70, for instance, lands in word 1, bit 6.
            students[i][n / 64] |= std::uint64_t{1} << (n % 64);
            byStudent[i][pItem->m_pHelper->m_pZiakHelper].push_back(pItem);
        }
    // A quick test before the links are walked: two lessons share a student exactly when some word
    // has a common bit.
    const auto share = [&](std::size_t a, std::size_t b) {
        for (std::size_t w = 0; w < nWords; ++w)
            if (students[a][w] & students[b][w]) return true;
        return false;
    };
    for (std::size_t a = 0; a < linked.size(); ++a)
        for (std::size_t b = a + 1; b < linked.size(); ++b) {
            CHodinaHelper* pF = linked[a];
            CHodinaHelper* pS = linked[b];
            // Lessons of the same subject are not paired here; those of one seminar group get
            // their own rule in BuildSeminarCollisionConstraints.
            if (pF->m_pHodina->m_pPredmet == pS->m_pHodina->m_pPredmet || !share(a, b)) continue;
            auto* pInfo = new CPodmKoliziaSeminarov_CheckInfo;
            // 4 is the neutral start of SeminarFoldImportance, so the first pair's importance
            // passes through unchanged.
            int nFold = 4;
            bool bUncertainF = false;
            bool bUncertainS = false;
            for (CObject* p : pF->m_StudentLinks) {
                auto* pItemF = static_cast<Link*>(p);
                const auto it = byStudent[b].find(pItemF->m_pHelper->m_pZiakHelper);
                if (it == byStudent[b].end()) continue;
                // Each combination of links makes its own entry: two links to the first lesson and
                // one to the second give two entries for the same student. ClashingStudents
                // removes such repeats later.
                for (Link* pItemS : it->second) {
                    pInfo->m_lstZiaci.Add(pItemF->m_pHelper->m_pZiakHelper);
                    pInfo->m_lstFirst.Add(pItemF->m_pMoznost->m_pValueNode);
                    pInfo->m_lstSecond.Add(pItemS->m_pMoznost->m_pValueNode);
                    nFold = SeminarFoldImportance(
                        nFold, SeminarPairImportance(pItemF->m_pHelper->m_nStatus, pItemS->m_pHelper->m_nStatus));
                    // More than one section key means that the student could end up in another
                    // section, so attendance on that side depends on a choice and must gate the
                    // check. One such student makes the whole side uncertain.
                    bUncertainF = bUncertainF || pItemF->m_pHelper->m_SectionKeys.size() > 1;
                    bUncertainS = bUncertainS || pItemS->m_pHelper->m_SectionKeys.size() > 1;
                }
            }
            if (pInfo->m_lstZiaci.IsEmpty()) {
                delete pInfo;
                continue;
            }
            // Unless the fold comes out strict, both sides are gated by their request nodes, so
            // the check counts only while some student's two choices really hold.
            if (nFold != ImportanceStrict) bUncertainF = bUncertainS = true;
            AddPairCheck(pF, pS, pInfo, bUncertainF, bUncertainS);
        }
    BuildCertainPairs(lessons, linked);
}

// Handles the pairs that Build cannot see, where one lesson is surely attended and only the other
// depends on a request.
void CPodmKoliziaSeminarov::BuildCertainPairs(const CFastObList& lessons, const std::vector<CHodinaHelper*>& linked) {
    CAlgoritmus* pAlgoritmus = GetAlgoritmus();
    // The certain lessons of each student who has a choice-dependent lesson.
    std::map<CZiakHelper*, std::vector<CHodinaHelper*>> certain;
    for (CHodinaHelper* pS : linked)
        for (CObject* p : pS->m_StudentLinks) {
            CZiakHelper* pZiak = static_cast<CZiakSeminarPredmetHelperMoznostHodina*>(p)->m_pHelper->m_pZiakHelper;
            // A student linked to several lessons is worked out once; the entry is made even when
            // no certain lesson is found, which also stops a second search.
            if (!pZiak || certain.count(pZiak)) continue;
            std::vector<CHodinaHelper*>& own = certain[pZiak];
            for (CObject* q : pZiak->m_Hodiny)
                if (pZiak->IsLessonCertain(static_cast<CHodina*>(q)))
                    if (auto* pHodina = pAlgoritmus->GetHelperAs<CHodinaHelper>(q)) own.push_back(pHodina);
        }
    // Numbers the lessons by their place in the list. The pairs below are keyed by these numbers,
    // not by pointers, so the checks are created in the same order on every run.
    std::map<CHodinaHelper*, int> order;
    for (CObject* p : lessons)
        if (auto* pHodina = pAlgoritmus->GetHelperAs<CHodinaHelper>(p))
            order.emplace(pHodina, static_cast<int>(order.size()));
    // Per choice-dependent lesson S and certain lesson F: the students who attend F and may
    // choose S, with the nodes of their choices of S.
    for (CHodinaHelper* pS : linked) {
        std::map<int, CPodmKoliziaSeminarov_CheckInfo*> pairs;
        std::map<int, CHodinaHelper*> firsts;
        for (CObject* p : pS->m_StudentLinks) {
            auto* pItem = static_cast<CZiakSeminarPredmetHelperMoznostHodina*>(p);
            CZiakHelper* pZiak = pItem->m_pHelper->m_pZiakHelper;
            if (!pZiak) continue;
            // The loop above made an entry for every student met here, so this lookup adds nothing
            // new.
            for (CHodinaHelper* pF : certain[pZiak]) {
                const auto it = order.find(pF);
                // A lesson is not paired with itself, and a certain lesson outside the given list
                // is left out.
                if (pF == pS || it == order.end()) continue;
                CPodmKoliziaSeminarov_CheckInfo*& pInfo = pairs[it->second];
                if (!pInfo) {
                    pInfo = new CPodmKoliziaSeminarov_CheckInfo;
                    // The first list stays empty for such a pair, since a certain lesson has no
                    // choice node; the flag tells ClashingStudents not to index it.
                    pInfo->m_bFirstCertain = true;
                    firsts[it->second] = pF;
                }
                if (pInfo->m_lstZiaci.Contains(pZiak)) continue;
                pInfo->m_lstZiaci.Add(pZiak);
                pInfo->m_lstSecond.Add(pItem->m_pMoznost->m_pValueNode);
            }
        }
        // The certain side is passed as false, because its list is empty and must not be summed;
        // only the choices of the second lesson gate the check.
        for (const auto& [nIndex, pInfo] : pairs) AddPairCheck(firsts[nIndex], pS, pInfo, false, true);
    }
}

// Keeps the info in the rule's list and gives the pair one check. With no uncertain side, the
// lessons' overlap is watched directly; otherwise it is combined with a node that tells whether
// students really take the lessons.
void CPodmKoliziaSeminarov::AddPairCheck(CHodinaHelper* pF, CHodinaHelper* pS, CPodmKoliziaSeminarov_CheckInfo* pInfo,
                                         bool bUncertainF, bool bUncertainS) {
    CSIEkvivalenciaPool* pPool = GetAlgoritmus()->GetEkvivalenciaPool();
    m_lstCheckInfo.Add(pInfo);
    auto* pOverlap =
        new CSIntegerOperator(pF->GetAggregate(PAK_POS), false, pS->GetAggregate(PAK_POS), false, true, &m_lstNodes);
    pInfo->m_pOverlap = pOverlap;
    CSInteger* pCount = CreateLevelSumNode(pOverlap, STypY, &m_lstNodes);
    CSInteger* pWatched = pCount;
    const auto sumOf = [&](const CFastObList& sources) -> CSInteger* {
        // A lone source is its own sum, so no extra node is made.
        if (sources.GetCount() == 1) return static_cast<CSInteger*>(sources.GetAt(0));
        return CreateSumNode(pPool, STypY, sources, &m_lstNodes);
    };
    // With both sides uncertain, two separate sums would not do: one student choosing only the
    // first lesson and another only the second would look like a clash. The colliding node
    // compares the choices student by student.
    if (bUncertainF && bUncertainS) {
        pInfo->m_pKoliduje = new CSIntegerKolidujeZiak(pInfo->m_lstFirst, pInfo->m_lstSecond, &m_lstNodes);
        pWatched = new CSIntegerOperator(pInfo->m_pKoliduje, false, pCount, false, true, &m_lstNodes);
    } else if (bUncertainS) {
        pWatched = new CSIntegerOperator(sumOf(pInfo->m_lstSecond), false, pCount, false, true, &m_lstNodes);
    } else if (bUncertainF) {
        pWatched = new CSIntegerOperator(sumOf(pInfo->m_lstFirst), false, pCount, false, true, &m_lstNodes);
    }
    auto* pCheck = new CCheck(this);
    // The check is tied to the areas of both lessons, and AddUnique keeps the first from being
    // listed twice.
    pCheck->AddPlocha(pF->GetOwnPlocha());
    pCheck->m_Plochy.AddUnique(pF->GetOwnPlocha());
    pCheck->m_Plochy.AddUnique(pS->GetOwnPlocha());
    pCheck->WatchNode(pWatched, 0);
    // A student is never in two places at once: the clash is strict whatever the requests'
    // importance; a request that cannot be kept apart is dropped and reported by its own rule.
    pCheck->SetImportance(ImportanceStrict);
    pInfo->m_pCheck = pCheck;
    pInfo->m_pFirstLesson = pF->m_pHodina;
    pInfo->m_pSecondLesson = pS->m_pHodina;
}

namespace {

/// "Monday 3., Monday 4.": the days and periods where the node is positive, as the grid
/// names them (each day and period once, in the pool's order).
std::string SeminarClashTimes(const CSInteger* pOverlap, const CRok* pRok) {
    // A missing, poolless or unbound node gives an empty text, which ReportErrors then joins
    // without a colon.
    CSIEkvivalenciaPool* pPool = pOverlap ? pOverlap->GetPool() : nullptr;
    if (!pPool || !pOverlap->IsBound()) return {};
    std::vector<std::pair<int, int>> seen;
    std::string text;
    for (int nPos = 0; nPos < pPool->GetPositionCount(); ++nPos) {
        if (pOverlap->GetValue(nPos) <= 0) continue;
        // Coordinate 3 is the day and 4 the period. Positions that differ only in other
        // coordinates fall together here, so a clash repeated there is named once.
        const std::pair<int, int> at{pPool->GetCoord(3, nPos), pPool->GetCoord(4, nPos)};
        if (std::find(seen.begin(), seen.end(), at) != seen.end()) continue;
        seen.push_back(at);
        // Without a year or a day name the day is written as a number counted from 1: day index 0
        // and period 3 give "1 3.".
        const std::string day = pRok ? pRok->GetDenNameByIndex(at.first, false) : std::string();
        text += (text.empty() ? "" : ", ") + (day.empty() ? std::to_string(at.first + 1) : day) + " " +
                std::to_string(at.second) + ".";
    }
    return text;
}

/// A lesson as the lesson lists write it: subject, classes with their groups, teachers.
std::string SeminarLessonText(const CHodina& hodina) {
    return hodina.GetPredmetText(false) + " - " + hodina.GetTriedaAndSkupinaText() + " - " + hodina.GetUcitelText();
}

}  // namespace

CFastObList CPodmKoliziaSeminarov::ClashingStudents(const CPodmKoliziaSeminarov_CheckInfo& info) const {
    CFastObList students;
    for (int i = 0; i < info.m_lstZiaci.GetCount(); ++i) {
        // Only students whose choices currently hold on both sides count. The result can be empty
        // even for a broken check, and CollectErrorItems allows for that.
        if ((!info.m_bFirstCertain && static_cast<CSInteger*>(info.m_lstFirst.GetAt(i))->GetValue(0) < 1) ||
            static_cast<CSInteger*>(info.m_lstSecond.GetAt(i))->GetValue(0) < 1)
            continue;
        students.AddUnique(info.m_lstZiaci.GetAt(i));
    }
    return students;
}

void CPodmKoliziaSeminarov::ReportErrors(CChybaItem& item) {
    // Two forms share this method: CollectErrorItems sets the reported pair and student for an
    // item about one clash; with them unset, the item sums up the whole rule.
    if (m_pReportedInfo) {
        // One student's clash: the student is the place; when the two lessons meet and their
        // subjects follow the rule's name.
        auto* pZiak = static_cast<CZiakHelper*>(m_pReportedZiak);
        item.m_pKde = pZiak->m_pZiak;
        item.m_pKde2 = nullptr;
        item.AddRowForObject(pZiak, nullptr, nullptr, nullptr, false, m_pReportedInfo->m_pOverlap);
        const CAlgoritmus* pAlgoritmus = GetAlgoritmus();
        const std::string times =
            SeminarClashTimes(m_pReportedInfo->m_pOverlap, pAlgoritmus ? pAlgoritmus->GetRok() : nullptr);
        std::string subjects;
        item.m_TextDetaily.clear();
        for (const CHodina* pHodina : {m_pReportedInfo->m_pFirstLesson, m_pReportedInfo->m_pSecondLesson}) {
            if (!pHodina) continue;
            subjects += (subjects.empty() ? "" : ", ") + pHodina->GetPredmetText(false);
            item.AppendMessage(SeminarLessonText(*pHodina), 1);
        }
        // The result reads like "Monday 3.: A, B"; the colon is left out when either part is
        // empty.
        item.m_TextAppend = times + (times.empty() || subjects.empty() ? "" : ": ") + subjects;
        return;
    }
    int nViolated = 0;
    CFastObList students;
    for (CObject* p : m_lstCheckInfo) {
        auto* pInfo = static_cast<CPodmKoliziaSeminarov_CheckInfo*>(p);
        if (!pInfo->m_pCheck || pInfo->m_pCheck->IsSatisfied()) continue;
        ++nViolated;
        // A student who clashes in two pairs gets a row for each, but is counted and named once in
        // the summary.
        for (CObject* pZiak : ClashingStudents(*pInfo)) {
            item.AddRowForObject(pZiak, nullptr, nullptr, nullptr, false, pInfo->m_pOverlap);
            students.AddUnique(pZiak);
        }
    }
    // With nothing broken, the item is left as it came.
    if (nViolated < 1) return;
    // The rule's name stays the message; how many pairs and students follow it.
    item.m_TextAppend = TranslateText("#6061") + " " + std::to_string(nViolated) + ", " + TranslateText("#6062") + " " +
                        std::to_string(students.GetCount());
    std::string text;
    for (CObject* p : students) text += GetObjectCaption(static_cast<CZiakHelper*>(p)->m_pZiak, 2) + "\n";
    item.m_TextDetaily = text;
}

void CPodmKoliziaSeminarov::CollectErrorItems(CFastObList& out, bool bOnlyViolated) {
    std::vector<std::pair<const CPodmKoliziaSeminarov_CheckInfo*, CFastObList>> clashes;
    for (CObject* p : m_lstCheckInfo) {
        auto* pInfo = static_cast<CPodmKoliziaSeminarov_CheckInfo*>(p);
        if (!pInfo->m_pCheck || pInfo->m_pCheck->IsSatisfied()) continue;
        CFastObList students = ClashingStudents(*pInfo);
        if (!students.IsEmpty()) clashes.emplace_back(pInfo, std::move(students));
    }
    // Broken checks without a clashing student, or no broken checks at all, go through the base
    // class and so get no per-student items.
    if (clashes.empty()) {
        CPodmienka::CollectErrorItems(out, bOnlyViolated);
        return;
    }
    // The base version is not run on this path, so the problem-kind items have to be collected
    // here.
    CollectProblemKindItems(out);
    const CAlgoritmus* pAlgoritmus = GetAlgoritmus();
    for (const auto& [pInfo, students] : clashes) {
        // The remainder goes to the first student: 10 points for 3 students become 4, 3 and 3. The
        // count is at least 1, since pairs without students were not stored above.
        const std::int64_t nPoints = pInfo->m_pCheck->GetPointsPerWeek();
        const std::int64_t nCount = students.GetCount();
        for (int i = 0; i < students.GetCount(); ++i) {
            // These two fields switch ReportErrors to its one-student form, so they must be set
            // before the item is filled.
            m_pReportedInfo = pInfo;
            m_pReportedZiak = students.GetAt(i);
            auto* pItem = new CChybaItem(pAlgoritmus ? pAlgoritmus->GetEkvivalenciaPool() : nullptr);
            pItem->m_pRok = pAlgoritmus ? pAlgoritmus->GetRok() : nullptr;
            FillErrorItem(*pItem);
            // The pair's points shared among its students: the list's sum stays the rule's.
            pItem->m_nBody = nPoints / nCount + (i == 0 ? nPoints % nCount : 0);
            out.Add(pItem);
        }
    }
    // Left set, they would make a later summary report describe only the last student.
    m_pReportedInfo = nullptr;
    m_pReportedZiak = nullptr;
}

// --- lessons of one seminar group ------------------------------------------------------------------------

CPodmKoliziaSeminarViacHodin::CPodmKoliziaSeminarViacHodin(CHelper* pRoot) : CPodmienka(pRoot) {
    m_sName = "Seminar lesson collision";
    SetUINameId("#4448");
}

void CPodmKoliziaSeminarViacHodin::ReportErrors(CChybaItem& item) {
    // The rule's name stays the message (an empty one left the list's row blank); the checks
    // describe where the two lessons meet, and the class of the first broken one is the place.
    item.m_TextDetaily.clear();
    CPodmienka::ReportErrors(item);
    for (CObject* p : m_lstChecks) {
        auto* pCheck = static_cast<CCheck*>(p);
        // Broken checks without an area, or with an area that is not a class's, are passed over,
        // and the search goes on to the next.
        if (pCheck->IsSatisfied() || !pCheck->m_pPlocha) continue;
        if (auto* pTrieda = DynamicDowncast<CTriedaHelper>(pCheck->m_pPlocha->m_pHelper)) {
            item.m_pKde = pTrieda->m_pObject;
            break;
        }
    }
}

// --- crossed-out positions of a class ----------------------------------------------------------------------

CPodmSeminarKrizikTrieda::CPodmSeminarKrizikTrieda(CTriedaHelper* pTrieda) : CPodmienka(pTrieda), m_pTrieda(pTrieda) {
    m_sName = "CPodmSeminarKrizikTrieda";
    SetUINameId("#4447");
}

void CPodmSeminarKrizikTrieda::Build() {
    CSInteger* pKriziky = m_pTrieda->GetAggregate(PAK_KRIZIKY);
    // Without crosses or lessons no check is made and m_pKriziky is not set; CheckPlacement and
    // IsPlacementAnswerFixed both test it first.
    if (!pKriziky || pKriziky->GetMaxValue() <= 0 || m_lstHodiny.IsEmpty()) return;
    m_pKriziky = pKriziky;
    CPlocha* pArea = m_pTrieda->GetAlgoritmus()->GetRootHelper()->FindPlochaWithMask(m_lstHodiny, pKriziky);
    auto* pCheck = new CCheck(this);
    pCheck->AddPlocha(pArea);
    pCheck->WatchNode(pArea->GetAggregate(PAK_POS), 0);
    // Set before the registration, so that the helpers never meet the check under another type.
    pCheck->m_nTyp = CheckTypeCustom;
    pCheck->RegisterWithHelpers();
}

int CPodmSeminarKrizikTrieda::CheckPlacement(CCheck*, CParameterBase* pVariable, int nTermMask, int nWeekMask,
                                             int nDayMask, int nFirstPeriod) {
    if (!m_pKriziky || !pVariable) return RejectNone;
    // The span covers the whole length of the lesson: a stored length of 1 means two periods, so a
    // start at period 3 tests 3 and 4. One crossed position among the masked terms, weeks and days
    // is enough to reject the placement.
    const int nMax =
        m_pKriziky->GetMaxOverDays(nTermMask, nWeekMask, nDayMask, nFirstPeriod, pVariable->m_nLengthMinusOne + 1);
    return nMax > 0 ? RejectSeminarCross : RejectNone;
}

bool CPodmSeminarKrizikTrieda::IsPlacementAnswerFixed(const CCheck*) const {
    // Bound constant crosses do not change during the search, so the same placement gets the same
    // answer each time.
    return m_pKriziky && DynamicDowncast<CSIntegerConstant>(m_pKriziky) && m_pKriziky->IsBound();
}

// --- the year's seminar collision rules -----------------------------------------------------------------

void BuildSeminarCollisionConstraints(CAlgoritmus* pAlgoritmus) {
    CRok* pRok = pAlgoritmus->GetRok();
    // Crossed-out positions: one rule per class of a single-class lesson.
    std::vector<CPodmSeminarKrizikTrieda*> crosses;
    for (CHodina* pHodina : pRok->m_lstHodiny) {
        CObList classes;
        pHodina->CollectTrieda(classes, false);
        // Lessons with no class or with several get no crossed-out rule here.
        if (classes.GetCount() != 1) continue;
        auto* pTrieda = pAlgoritmus->GetHelperAs<CTriedaHelper>(classes.GetHead());
        if (!pTrieda) continue;
        // Looks for the class's existing rule, so that all its lessons gather in one; the vector
        // keeps the rules in the order in which their classes first appear.
        auto it = std::find_if(crosses.begin(), crosses.end(),
                               [&](CPodmSeminarKrizikTrieda* p) { return p->m_pTrieda == pTrieda; });
        CPodmSeminarKrizikTrieda* pRule =
            it != crosses.end() ? *it : crosses.emplace_back(new CPodmSeminarKrizikTrieda(pTrieda));
        pRule->m_lstHodiny.Add(pHodina);
    }
    // Build makes the area from the finished lesson list, so it has to wait until every lesson has
    // been handed out.
    for (CPodmSeminarKrizikTrieda* pRule : crosses) pRule->Build();

    // The setting governs only the student and seminar-group rules; the crossed-out rules above
    // are made regardless.
    if (pAlgoritmus->m_nengine_checkkoliziaseminarovpoziakoch != 1) return;
    const CFastObList lessons = SeminarEligibleLessons(*pRok);
    CHelper* pRoot = pAlgoritmus->GetRootHelper();
    if (!lessons.IsEmpty()) (new CPodmKoliziaSeminarov(pRoot))->Build(lessons);

    CPodmKoliziaSeminarViacHodin* pSame = nullptr;
    for (int a = 0; a < lessons.GetCount(); ++a) {
        auto* pA = static_cast<CHodina*>(lessons.GetAt(a));
        // Only seminar lessons have a seminar group to share; ordinary lessons of a class
        // are kept apart by the class's own rules.
        if (!pA->IsSeminar() || pA->m_nSeminarGroup < 1) continue;
        // Starting after a takes each pair once and never sets a lesson against itself.
        for (int b = a + 1; b < lessons.GetCount(); ++b) {
            auto* pB = static_cast<CHodina*>(lessons.GetAt(b));
            if (pA->m_pPredmet != pB->m_pPredmet || pA->m_nSeminarGroup != pB->m_nSeminarGroup) continue;
            const CFastObList classesB = SeminarLessonClasses(*pB);
            for (CObject* pClass : SeminarLessonClasses(*pA)) {
                if (!classesB.Contains(pClass)) continue;
                auto* pTrieda = pAlgoritmus->GetHelperAs<CTriedaHelper>(pClass);
                if (!pTrieda) continue;
                // Made only when the first pair turns up, so a year without such pairs gets no
                // empty rule.
                if (!pSame) pSame = new CPodmKoliziaSeminarViacHodin(pRoot);
                CFastObList pair;
                pair.Add(pA);
                pair.Add(pB);
                // The area holds just these two lessons and allows one card at a position, so the
                // check breaks when they meet. Three lessons of one group and class give three
                // such checks, one per pair.
                CreateCheckForNode(pSame, CheckTypeMaxCardsAtPosition, pTrieda->FindOrCreatePlocha(pair), 1);
            }
        }
    }
}
