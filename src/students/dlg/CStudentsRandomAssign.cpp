// The students dialog's "Assign randomly": requests without a seminar group go into a random
// group of their subject that has room and does not clash with the student's placed lessons.

#include "students/dlg/CStudentsRandomAssign.h"

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/CFastObList.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "model/IRokDocument.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
#include "students/dlg/CStudentsDlg.h"
#include "ui/CTyvBox.h"

namespace {

// Holds the installed source for the whole program. It is created empty on the first call and
// returned by reference, so the setter can replace it.
StudentAssignRandom& StudentsRandomAssignInstalled() {
    static StudentAssignRandom random;
    return random;
}

/// A value 0..nBound-1 from the source (values 0..32767; two draws for larger bounds).
int StudentsRandomBelow(const StudentAssignRandom& random, int nBound) {
    // With a single choice no value is drawn, so the source does not advance.
    if (nBound <= 1) return 0;
    // One draw covers bounds up to 32768. For 40000, draws of 2 (high part) and 5 (low part) make
    // 2 * 32768 + 5 = 65541, and the remainder is 25541.
    const long long nValue = nBound <= 0x8000 ? random() : static_cast<long long>(random()) * 0x8000 + random();
    return static_cast<int>(nValue % nBound);
}

/// A placed card of the lessons meets a placed card of the student's other lessons.
bool StudentsRandomClashes(const CFastObList& group, const CZiak& ziak) {
    for (CObject* p : group)
        for (CObject* k : static_cast<CHodina*>(p)->m_lstKarty) {
            const auto* pKarta = static_cast<const CKarta*>(k);
            // A card without a place in the timetable cannot clash.
            if (!pKarta || !pKarta->IsPlaced()) continue;
            for (CObject* q : ziak.m_lstHodiny) {
                const auto* pOwn = static_cast<const CHodina*>(q);
                // Lessons belonging to the group itself are left out, or a student already in one
                // of them would clash with it.
                if (!pOwn || group.Contains(q)) continue;
                for (CObject* o : pOwn->m_lstKarty)
                    if (o && pKarta->OverlapsWith(*static_cast<const CKarta*>(o))) return true;
            }
        }
    return false;
}

}  // namespace

// Places the requests one after another, each into a random fitting group. A placement is not
// taken back later, so the order can decide who is left over. nLeft counts only requests that were
// tried, not those filtered out beforehand.
SStudentsRandomAssignResult AssignStudentsRandomly(CRok& rok, const StudentAssignRandom& random) {
    SStudentsRandomAssignResult result;
    // How many students each lesson has now.
    std::map<const CHodina*, int> counts;
    for (CZiak* pZiak : rok.m_lstZiaci)
        for (CObject* p : pZiak->m_lstHodiny)
            if (p) ++counts[static_cast<const CHodina*>(p)];
    // The requests that need a lesson and have none of their subject, in a random order.
    std::vector<CZiakPredmet*> open;
    for (CZiakPredmet* pRequest : rok.m_lstZiakPredmety) {
        if (!pRequest->m_pZiak || !pRequest->m_pPredmet || !pRequest->m_pZiak->m_pTrieda) continue;
        // Requests with importance 4 to 7 are not assigned, nor are locked ones or those that
        // already have a lesson.
        if (pRequest->m_nImportance >= 4 && pRequest->m_nImportance <= 7) continue;
        if (pRequest->IsLocked()) continue;
        CFastObList own;
        pRequest->CollectOwnHodiny(own);
        if (!own.IsEmpty()) continue;
        open.push_back(pRequest);
    }
    // A Fisher-Yates shuffle: with three requests the last place gets one of three, then the
    // middle one of the remaining two. Scarce places thus do not go by list order.
    for (std::size_t i = open.size(); i > 1; --i)
        std::swap(open[i - 1], open[static_cast<std::size_t>(StudentsRandomBelow(random, static_cast<int>(i)))]);
    for (CZiakPredmet* pRequest : open) {
        // The cap keeps the loop below bounded if a group number is very large.
        const int nMax = std::min(pRequest->GetMaxSeminarGroup(), 10000);
        std::vector<int> candidates;
        for (int g = 1; g <= nMax; ++g) {
            CFastObList group;
            pRequest->CollectGroupHodiny(g, group, true);
            // Group numbers may have gaps; one without lessons is no candidate.
            if (group.IsEmpty()) continue;
            bool bRoom = true;
            for (CObject* p : group) {
                const auto* pHodina = static_cast<const CHodina*>(p);
                const int nCapacity = pHodina->GetMaxStudents();
                // Every lesson of the group needs a free place. A negative capacity means no
                // limit; with a capacity of 20, a count of 19 still fits and 20 is full. A lesson
                // nobody attends yet starts at 0 in the map.
                if (nCapacity >= 0 && counts[pHodina] >= nCapacity) bRoom = false;
            }
            if (bRoom && !StudentsRandomClashes(group, *pRequest->m_pZiak)) candidates.push_back(g);
        }
        if (candidates.empty()) {
            ++result.nLeft;
            continue;
        }
        const int nGroup =
            candidates[static_cast<std::size_t>(StudentsRandomBelow(random, static_cast<int>(candidates.size())))];
        // A refused group leaves the counts unchanged, and no other candidate is tried.
        if (!pRequest->SetSeminarGroup(nGroup)) {
            ++result.nLeft;
            continue;
        }
        CFastObList placed;
        pRequest->CollectOwnHodiny(placed);
        // Later requests check their room against these counts, so each placement must be added at
        // once.
        for (CObject* p : placed) ++counts[static_cast<const CHodina*>(p)];
        ++result.nPlaced;
    }
    return result;
}

void SetStudentsRandomAssignSource(StudentAssignRandom random) { StudentsRandomAssignInstalled() = std::move(random); }

// Without an installed source each call seeds a new one, so repeated runs differ.
StudentAssignRandom GetStudentsRandomAssignSource() {
    if (StudentsRandomAssignInstalled()) return StudentsRandomAssignInstalled();
    return MakeSeededStudentAssignRandom(std::random_device{}());
}

std::string StudentsRandomAssignReport(const SStudentsRandomAssignResult& result) {
    std::string text = "Requests placed into sections: " + std::to_string(result.nPlaced) + ".";
    if (result.nLeft > 0)
        text +=
            "\nRequests left without a section (no section with room, or every section clashes with the "
            "student's placed lessons): " +
            std::to_string(result.nLeft) + ".";
    return text;
}

// Anything but Yes cancels. Placed cards only bring up a notice, after which the assignment goes
// on.
void CStudentsDlg::OnAssignRandomly() {
    if (ShowMessageBoxFor(this, MB_YESNOCANCEL, TranslateText("#4312")) != IDYES) return;
    bool bPlaced = false;
    for (CKarta* pKarta : m_pRok->m_lstKarty) bPlaced = bPlaced || pKarta->IsPlaced();
    if (bPlaced) ShowMessageBoxFor(this, MB_OK, TranslateText("#4313"));
    const SStudentsRandomAssignResult result = AssignStudentsRandomly(*m_pRok, GetStudentsRandomAssignSource());
    // When nothing was placed, the document stays unmarked and gets no undo step.
    if (result.nPlaced > 0 && m_pRok->m_pDocument) {
        m_pRok->m_pDocument->SetModifiedFlag();
        // One undo step for the whole assignment.
        m_pRok->m_pDocument->TakeUndoCheckpoint();
    }
    RefreshAllStudentRows();
    RefreshSidePanes();
    ShowMessageBoxFor(this, MB_OK | (result.nLeft > 0 ? MB_ICONWARNING : 0), StudentsRandomAssignReport(result));
}
