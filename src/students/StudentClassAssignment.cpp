/*
 * Searches for a distribution of students over classes in which each class is given two subjects
 * and as many of its students as possible request both. FromYear copies the needed data into a
 * ChinaTripplesInput, and the candidates work on indices into that snapshot, so the year stays
 * untouched until Apply writes a result back. CStudentAssignSearch::Run repeats passes of random
 * start and stepwise improvement, and Offer keeps the cheapest candidate. CheckRunnable names the
 * conditions the search needs.
 */
#include "students/StudentClassAssignment.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <utility>

#include "core/StringUtil.h"
#include "model/CRok.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

namespace {

/// |rand()| mod N for a count N of at least 1.
int AssignRandomIndex(const StudentAssignRandom& random, int nCount) { return std::abs(random()) % nCount; }

}  // namespace

// The engine sits behind a shared pointer, so copies of the returned function continue one common
// sequence instead of each restarting it. The mask limits the numbers to 0..32767, and equal seeds
// give equal sequences.
StudentAssignRandom MakeSeededStudentAssignRandom(unsigned nSeed) {
    auto pEngine = std::make_shared<std::mt19937>(nSeed);
    return [pEngine] { return static_cast<int>((*pEngine)() & 0x7FFF); };
}

double StudentAssignAverage(const CRok& rok) {
    const int nClasses = rok.m_lstTriedy.GetCount();
    // A year without classes gets a fixed average, which avoids the division by zero.
    if (nClasses == 0) return 20.0;
    return static_cast<double>(rok.m_lstZiaci.GetCount()) / static_cast<double>(nClasses);
}

// 105 students in 4 classes average 26.25, rounded up to 27, so the bounds become 23 and 28.
void StudentAssignDefaultBounds(const CRok& rok, int& nMin, int& nMax) {
    const int nCeil = static_cast<int>(std::ceil(StudentAssignAverage(rok)));
    nMin = nCeil - 4;
    nMax = nCeil + 1;
}

// Widens the bounds until the average lies within them, since otherwise not every class could keep
// to them. With an average of 26.25 a minimum of 27 drops to 26, and a maximum of 26 rises to 27.
void StudentAssignClampBounds(const CRok& rok, int& nMin, int& nMax) {
    const double dAverage = StudentAssignAverage(rok);
    if (nMin > dAverage) nMin = static_cast<int>(std::floor(dAverage));
    if (dAverage > nMax) nMax = static_cast<int>(std::ceil(dAverage));
}

// --- the snapshot ---------------------------------------------------------------------------------

ChinaTripplesInput ChinaTripplesInput::FromYear(const CRok& rok, const std::vector<CPredmet*>& selection, int nMin,
                                                int nMax, bool bGenderBalance) {
    ChinaTripplesInput in;
    in.selection = selection;
    in.nMin = nMin;
    in.nMax = nMax;
    in.bGenderBalance = bGenderBalance;
    for (CTrieda* pTrieda : rok.m_lstTriedy) in.classes.push_back(pTrieda);
    std::vector<char> seen(selection.size(), 0);
    for (CZiak* pZiak : rok.m_lstZiaci) {
        // A student without a class has no class to leave and none to be put into.
        if (!pZiak->m_pTrieda || std::find(in.classes.begin(), in.classes.end(), pZiak->m_pTrieda) == in.classes.end())
            continue;
        Student s;
        s.pZiak = pZiak;
        s.cGender = pZiak->m_cGender;
        // One flag per selected subject, in the order of the selection; the class counters use the
        // same index.
        s.requests.assign(selection.size(), 0);
        for (CObject* p : pZiak->m_lstZiakPredmety) {
            const auto* pRequest = static_cast<const CZiakPredmet*>(p);
            const auto it = std::find(selection.begin(), selection.end(), pRequest->m_pPredmet);
            if (it == selection.end()) continue;
            const auto i = static_cast<std::size_t>(it - selection.begin());
            s.requests[i] = 1;
            if (!seen[i]) {
                seen[i] = 1;
                // Collects each requested subject once, as its index in the selection. With three
                // subjects selected and requests met for the third and then the first, the list is
                // {2, 0}.
                in.requested.push_back(static_cast<int>(i));
            }
        }
        in.students.push_back(std::move(s));
    }
    return in;
}

// An empty text means the search can run.
std::string ChinaTripplesInput::CheckRunnable() const {
    if (classes.empty()) return "There are no classes to assign the students to.";
    if (static_cast<int>(selection.size()) > kStudentAssignMaxSubjects)
        return "Please select at most " + IntToStr(kStudentAssignMaxSubjects) + " subjects.";
    // Counts requested subjects, not selected ones, because the slots are drawn from that list and
    // the two of a class must differ.
    if (requested.size() < 2)
        return "Please select at least two subjects that students request: each class gets a pair of them.";
    return {};
}

// --- a candidate ------------------------------------------------------------------------------------

ChinaTripples::ChinaTripples(const ChinaTripplesInput& input) : m_pInput(&input) {
    // The input is held by pointer and not copied, so it must outlive the candidate.
    m_classes.resize(input.classes.size());
    for (std::size_t c = 0; c < m_classes.size(); ++c) {
        m_classes[c].nClass = static_cast<int>(c);
        m_classes[c].counters.assign(input.selection.size(), 0);
    }
    m_students.resize(input.students.size());
    m_dAverage =
        m_classes.empty() ? 0.0 : static_cast<double>(m_students.size()) / static_cast<double>(m_classes.size());
}

// Lower is better. For 18 students, bounds 20 to 25, average 22, 3 mismatches and counters 10 and
// 5, a class costs 0.004 + (3 + 2) + 1/125 = 5.012. Mismatches and size violations weigh whole
// points; the other terms mainly separate candidates that are equal in those.
double ChinaTripples::Cost() const {
    double dTotal = 0.0;
    const ChinaTripplesInput& in = *m_pInput;
    for (const ChinaTripples_Class& c : m_classes) {
        const int n = static_cast<int>(c.students.size());
        int nSize = 0;
        if (n < in.nMin)
            nSize = in.nMin - n;
        else if (n > in.nMax)
            nSize = n - in.nMax;
        double dS = 0.0;
        // Squares reward concentration: ten requests for one subject add 1/100 to the cost, five
        // each for two subjects add 1/50.
        for (int nCount : c.counters) dS += static_cast<double>(nCount) * nCount;
        double dCost = 0.001 * std::fabs(n - m_dAverage) + (c.nMismatchTotal + nSize) + (dS > 0.0 ? 1.0 / dS : 0.0);
        if (in.bGenderBalance) dCost += 0.00001 * static_cast<double>(c.nGenderDiff) * c.nGenderDiff;
        dTotal += dCost;
    }
    return dTotal;
}

// Counts the slots of the student's class whose subject the student doesn't request; an unset slot
// (negative) doesn't count. Only the difference goes into the class total, so nMismatchTotal stays
// the sum over its students.
void ChinaTripples::UpdateMismatch(int nStudent) {
    ChinaTripples_Student& s = m_students[static_cast<std::size_t>(nStudent)];
    if (s.nClassEntry < 0) return;
    ChinaTripples_Class& c = m_classes[static_cast<std::size_t>(s.nClassEntry)];
    const std::vector<char>& requests = m_pInput->students[static_cast<std::size_t>(nStudent)].requests;
    int k = 0;
    for (int nSubject : c.anSlots)
        if (nSubject >= 0 && !requests[static_cast<std::size_t>(nSubject)]) ++k;
    c.nMismatchTotal += k - s.nMismatch;
    s.nMismatch = k;
}

void ChinaTripples::MoveStudent(int nStudent, int nClassEntry) {
    ChinaTripples_Student& s = m_students[static_cast<std::size_t>(nStudent)];
    const ChinaTripplesInput::Student& in = m_pInput->students[static_cast<std::size_t>(nStudent)];
    ChinaTripples_Class* pOld = s.nClassEntry >= 0 ? &m_classes[static_cast<std::size_t>(s.nClassEntry)] : nullptr;
    ChinaTripples_Class& target = m_classes[static_cast<std::size_t>(nClassEntry)];
    if (pOld) {
        // The last student fills the gap, which avoids shifting the list; the order within a class
        // carries no meaning.
        auto it = std::find(pOld->students.begin(), pOld->students.end(), nStudent);
        if (it != pOld->students.end()) {
            *it = pOld->students.back();
            pOld->students.pop_back();
        }
        pOld->nMismatchTotal -= s.nMismatch;
        // nGenderDiff is boys minus girls; students of unknown gender don't affect it.
        if (in.cGender == 'M') --pOld->nGenderDiff;
        if (in.cGender == 'F') ++pOld->nGenderDiff;
    }
    for (std::size_t i = 0; i < in.requests.size(); ++i)
        if (in.requests[i]) {
            if (pOld) --pOld->counters[i];
            ++target.counters[i];
        }
    s.nClassEntry = nClassEntry;
    if (in.cGender == 'M') ++target.nGenderDiff;
    if (in.cGender == 'F') --target.nGenderDiff;
    target.students.push_back(nStudent);
    // The old class has already given back this student's mismatches, so the count restarts at 0
    // and UpdateMismatch adds the full number to the new class.
    s.nMismatch = 0;
    UpdateMismatch(nStudent);
}

void ChinaTripples::SetSlot(int nClassEntry, int nSlot, int nSubject) {
    ChinaTripples_Class& c = m_classes[static_cast<std::size_t>(nClassEntry)];
    c.anSlots[nSlot] = nSubject;
    // A changed slot affects just this class, so only its students are counted again.
    for (int nStudent : c.students) UpdateMismatch(nStudent);
}

void ChinaTripples::RandomStart(const StudentAssignRandom& random) {
    const int nClasses = ClassCount();
    const int nRequested = static_cast<int>(m_pInput->requested.size());
    if (nClasses == 0) return;
    for (int s = 0; s < StudentCount(); ++s) MoveStudent(s, AssignRandomIndex(random, nClasses));
    // With fewer than two requested subjects the loop below could never find a second, different
    // one.
    if (nRequested < 2) return;
    for (int c = 0; c < nClasses; ++c)
        for (int j = 0; j < 2; ++j) {
            ChinaTripples_Class& entry = m_classes[static_cast<std::size_t>(c)];
            // Clears the slot first so that its previous subject can be drawn again; only the
            // other slot's subject is then excluded.
            entry.anSlots[j] = -1;
            int nSubject = -1;
            do {
                nSubject = m_pInput->requested[static_cast<std::size_t>(AssignRandomIndex(random, nRequested))];
            } while (nSubject == entry.anSlots[0] || nSubject == entry.anSlots[1]);
            SetSlot(c, j, nSubject);
        }
}

void ChinaTripplesMove::Generate(const ChinaTripples& candidate, const StudentAssignRandom& random) {
    const int nClasses = candidate.ClassCount();
    const int nStudents = candidate.StudentCount();
    const int nRequested = static_cast<int>(candidate.Input().requested.size());
    for (;;) {
        *this = ChinaTripplesMove();
        // About 29 of 30 draws move a student, the rest change a slot. A draw that would change
        // nothing is repeated, so the caller must make sure that some move is possible, as
        // Optimize does.
        if (AssignRandomIndex(random, 30) != 0) {
            if (nStudents == 0 || nClasses < 2) continue;
            nStudent = AssignRandomIndex(random, nStudents);
            // Old class and, below, old subject are recorded so that Optimize can undo the move.
            nOldClassEntry = candidate.StudentEntry(nStudent).nClassEntry;
            nClassEntry = AssignRandomIndex(random, nClasses);
            if (nClassEntry != nOldClassEntry) return;
        } else {
            nClassEntry = AssignRandomIndex(random, nClasses);
            nSlot = AssignRandomIndex(random, 2);
            const ChinaTripples_Class& c = candidate.ClassEntry(nClassEntry);
            nOldSubject = c.anSlots[nSlot];
            nNewSubject = candidate.Input().requested[static_cast<std::size_t>(AssignRandomIndex(random, nRequested))];
            if (nNewSubject != c.anSlots[0] && nNewSubject != c.anSlots[1]) return;
        }
    }
}

void ChinaTripples::Optimize(int nSteps, const StudentAssignRandom& random) {
    double dCurrent = Cost();
    if (nSteps <= 0 || ClassCount() == 0 || m_pInput->requested.size() < 2) return;
    // With one class and two subjects no move is possible at all.
    if (ClassCount() < 2 && m_pInput->requested.size() < 3) return;
    ChinaTripplesMove move;
    for (int i = 0; i < nSteps; ++i) {
        move.Generate(*this, random);
        if (move.nSlot < 0)
            MoveStudent(move.nStudent, move.nClassEntry);
        else
            SetSlot(move.nClassEntry, move.nSlot, move.nNewSubject);
        const double dCost = Cost();
        // Only a worse result is undone, through the same methods that made the move, so counters
        // and totals return with it. A move of equal cost stays, which lets the search drift
        // across plateaus.
        if (dCost > dCurrent) {
            if (move.nSlot < 0)
                MoveStudent(move.nStudent, move.nOldClassEntry);
            else
                SetSlot(move.nClassEntry, move.nSlot, move.nOldSubject);
        } else {
            dCurrent = dCost;
        }
    }
}

std::string ChinaTripples::DescribeMismatches() const {
    int nTotal = 0;
    std::string counts;
    for (std::size_t c = 0; c < m_classes.size(); ++c) {
        int k = 0;
        // Counts students, not mismatches: one who requests neither subject of the class still
        // counts once. Two and three such students give "Total :5 : 2 | 3".
        for (const ChinaTripples_Student& s : m_students)
            if (s.nClassEntry == static_cast<int>(c) && s.nMismatch != 0) ++k;
        nTotal += k;
        if (c > 0) counts += " | ";
        counts += IntToStr(k);
    }
    return "Total :" + IntToStr(nTotal) + " : " + counts;
}

std::string ChinaTripples::DescribeGenderBalance() const {
    int nTotal = 0;
    std::string pieces;
    for (const ChinaTripples_Class& c : m_classes) {
        pieces += "(" + IntToStr(c.nGenderDiff) + ")";
        // Absolute values keep a surplus of boys in one class from cancelling a surplus of girls
        // in another: 3 and -2 total 5.
        nTotal += std::abs(c.nGenderDiff);
        pieces += " # ";
    }
    return "Total genderder diff: " + IntToStr(nTotal) + " : " + pieces;
}

void ChinaTripples::Apply(CRok& rok) const {
    for (std::size_t s = 0; s < m_students.size(); ++s) {
        const int nEntry = m_students[s].nClassEntry;
        if (nEntry < 0) continue;
        CTrieda* pTrieda =
            m_pInput->classes[static_cast<std::size_t>(m_classes[static_cast<std::size_t>(nEntry)].nClass)];
        m_pInput->students[s].pZiak->SetTrieda(pTrieda);
    }
    // Resets the seminar group of every request in the year, not just those of the students in the
    // snapshot. The groups are rebuilt last, once all students have their new class.
    for (CZiakPredmet* pRequest : rok.m_lstZiakPredmety) pRequest->SetSeminarGroup(-1);
    rok.RebuildStudentGroups();
}

// --- the search -----------------------------------------------------------------------------------

CStudentAssignSearch::CStudentAssignSearch(ChinaTripplesInput input, StudentAssignRandom random)
    : m_input(std::move(input)), m_random(std::move(random)) {
    m_strProgress = ComposeProgress();
}

// Reads the search state without the lock, so Run calls it on its own thread and shares only the
// finished text.
std::string CStudentAssignSearch::ComposeProgress() const {
    std::string text = "Students not fully compatible in each class:\n\n";
    if (!m_bEndless)
        text += IntToStr(m_nPass) + "/" + IntToStr(kStudentAssignLastPass) + " best=" + DoubleToStr(m_dBestCost, 6);
    else
        text += IntToStr(m_nPass) + " (EndLessMode) best=" + DoubleToStr(m_dBestCost, 6);
    text += "\n" + (m_pBest ? m_pBest->DescribeMismatches() : std::string()) + "\n";
    text += "\r\n" + (m_pBest ? m_pBest->DescribeGenderBalance() : std::string());
    return text;
}

std::string CStudentAssignSearch::GetProgressText() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_strProgress;
}

bool CStudentAssignSearch::Offer(std::unique_ptr<ChinaTripples> pCandidate, int nPass) {
    const double dCost = pCandidate->Cost();
    // Strictly cheaper only: a tie keeps the older best.
    if (!(m_dBestCost > dCost)) return false;
    m_pBest = std::move(pCandidate);
    m_dBestCost = dCost;
    m_nBestPass = nPass;
    return true;
}

void CStudentAssignSearch::Run() {
    m_bAsk = true;
    m_nPass = 0;
    for (;;) {
        // The last pass is included: numbering starts at 0, so a limit of 9 means ten passes.
        // Endless mode ignores the limit.
        if (m_nPass > m_nLastPass && !m_bEndless) break;
        {
            const std::string text = ComposeProgress();
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_strProgress = text;
        }
        auto pCandidate = std::make_unique<ChinaTripples>(m_input);
        pCandidate->RandomStart(m_random);
        // Steps grow with the number of students. With none the count is 0 and Optimize returns
        // before it asks for a move.
        pCandidate->Optimize(m_nStepsPerStudent * static_cast<int>(m_input.students.size()), m_random);
        Offer(std::move(pCandidate), m_nPass);
        // Tested after Offer, so a stop request still lets the current pass finish and compete.
        if (m_bStop) break;
        ++m_nPass;
    }
    {
        // The text in the loop is composed before each pass, so this last one is needed to show
        // the result of the final pass.
        const std::string text = ComposeProgress();
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_strProgress = text;
    }
    m_bFinished = true;
}
