#pragma once
// An independent checker of a student-mode timetable: plain counts over the document's
// students, requests, lessons and placed cards, without the generator's helpers, nodes or
// checks. Each function answers how far a rule is broken (0: kept).
//
// - A student attends a lesson that is open to the student's class as a seminar lesson when
//   the lesson is in the student's lesson list; any other lesson when one of its groups (not
//   an automatic one) is the student's group, or belongs to the student's class in a division
//   where the student has no group.
// - Two lessons meet when a card of each stands on a common day, in overlapping periods, in
//   a common week and a common term (a mask of 0 stands for every week or term).

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

namespace pux_student_check {

/// The student takes the lesson as a member of one of its groups (seminar lessons aside).
inline bool StudentInGroupLesson(const CZiak& ziak, const CHodina& hodina) {
    for (CObject* p : hodina.m_lstSkupiny) {
        const auto* pSkupina = static_cast<const CSkupina*>(p);
        if (!pSkupina || pSkupina->m_bAutomatic || pSkupina->m_pTrieda != ziak.m_pTrieda) continue;
        bool bOther = false;
        bool bOwn = false;
        for (CObject* q : ziak.m_lstSkupiny) {
            const auto* pOwn = static_cast<const CSkupina*>(q);
            if (pOwn == pSkupina) bOwn = true;
            else if (pOwn && pOwn->m_nDelenie == pSkupina->m_nDelenie) bOther = true;
        }
        if (bOwn || !bOther) return true;
    }
    return false;
}

/// Students who are not in exactly one group of each divided division of their class (a
/// division of the year's groups of the class other than the entire class; automatic groups
/// aside).
inline int StudentsOutsideOneGroupPerDivision(const CRok& rok) {
    int n = 0;
    for (const CZiak* pZiak : rok.m_lstZiaci) {
        if (!pZiak->m_pTrieda) continue;
        std::set<int> divisions;
        for (CObject* p : rok.m_lstSkupiny) {
            const auto* pSkupina = static_cast<const CSkupina*>(p);
            if (pSkupina && pSkupina->m_pTrieda == pZiak->m_pTrieda && !pSkupina->m_bEntireClass &&
                !pSkupina->m_bAutomatic)
                divisions.insert(pSkupina->m_nDelenie);
        }
        bool bOutside = false;
        for (int nDelenie : divisions) {
            int nMember = 0;
            for (CObject* q : pZiak->m_lstSkupiny) {
                const auto* pOwn = static_cast<const CSkupina*>(q);
                nMember += pOwn && pOwn->m_pTrieda == pZiak->m_pTrieda && pOwn->m_nDelenie == nDelenie ? 1 : 0;
            }
            bOutside = bOutside || nMember != 1;
        }
        n += bOutside ? 1 : 0;
    }
    return n;
}

/// The seminar lesson is open to the student's class.
inline bool StudentSeminarOpen(const CZiak& ziak, const CHodina& hodina) {
    return ziak.m_pTrieda && hodina.m_lstSeminarTriedy.Contains(ziak.m_pTrieda);
}

/// The lessons the student attends, in the year's order.
inline std::vector<const CHodina*> StudentAttendedLessons(const CRok& rok, const CZiak& ziak) {
    std::vector<const CHodina*> out;
    for (const CHodina* pHodina : rok.m_lstHodiny) {
        const bool bTaken = StudentSeminarOpen(ziak, *pHodina) ? ziak.m_lstHodiny.Contains(pHodina)
                                                                : StudentInGroupLesson(ziak, *pHodina);
        if (bTaken) out.push_back(pHodina);
    }
    return out;
}

/// The two placed cards meet: a common day, week and term and overlapping periods.
inline bool StudentCardsMeet(const CKarta& a, const CKarta& b) {
    if (!a.IsPlaced() || !b.IsPlaced() || (a.m_nDays & b.m_nDays) == 0) return false;
    const auto anyMask = [](int n) { return n == 0 ? ~0 : n; };
    if ((anyMask(a.m_nWeeks) & anyMask(b.m_nWeeks)) == 0) return false;
    const int nTermsA = a.m_pHodina ? a.m_pHodina->GetEffectiveTerms(-1) : 0;
    const int nTermsB = b.m_pHodina ? b.m_pHodina->GetEffectiveTerms(-1) : 0;
    if ((anyMask(nTermsA) & anyMask(nTermsB)) == 0) return false;
    const int nEndA = a.m_nPeriod + a.GetLength() - 1;
    const int nEndB = b.m_nPeriod + b.GetLength() - 1;
    return a.m_nPeriod <= nEndB && b.m_nPeriod <= nEndA;
}

/// Pairs of the student's cards (of two different lessons or of one) that meet.
inline int StudentClashCount(const CRok& rok, const CZiak& ziak) {
    std::vector<const CKarta*> cards;
    for (const CHodina* pHodina : StudentAttendedLessons(rok, ziak))
        for (CObject* p : pHodina->m_lstKarty)
            if (static_cast<const CKarta*>(p)->IsPlaced()) cards.push_back(static_cast<const CKarta*>(p));
    int n = 0;
    for (std::size_t i = 0; i < cards.size(); ++i)
        for (std::size_t j = i + 1; j < cards.size(); ++j) n += StudentCardsMeet(*cards[i], *cards[j]) ? 1 : 0;
    return n;
}

/// Students of the year with two lessons at one position.
inline int StudentsWithClash(const CRok& rok) {
    int n = 0;
    for (const CZiak* pZiak : rok.m_lstZiaci) n += StudentClashCount(rok, *pZiak) > 0 ? 1 : 0;
    return n;
}

/// The positions (term, week, day and period, as one index) that a placed card covers; a mask
/// of 0 stands for every week or term.
inline std::vector<int> StudentCardPositions(const CRok& rok, const CKarta& karta) {
    std::vector<int> out;
    if (!karta.IsPlaced()) return out;
    const int nPeriods = std::max(1, rok.GetPeriodCount());
    const int nDays = std::max(1, rok.GetDenCount());
    const int nWeeks = std::max(1, rok.GetTyzdenCount());
    const int nTerms = std::max(1, rok.GetTermCount());
    const int nTermMask = karta.m_pHodina ? karta.m_pHodina->GetEffectiveTerms(-1) : 0;
    const auto covers = [](int nMask, int nIndex) { return nMask == 0 || ((nMask >> nIndex) & 1) != 0; };
    for (int nUnit = 0; nUnit < nTerms * nWeeks * nDays; ++nUnit) {
        const int t = nUnit / (nWeeks * nDays);
        const int w = nUnit / nDays % nWeeks;
        const int d = nUnit % nDays;
        if (!covers(nTermMask, t) || !covers(karta.m_nWeeks, w) || ((karta.m_nDays >> d) & 1) == 0) continue;
        for (int h = karta.m_nPeriod; h < std::min(nPeriods, karta.m_nPeriod + karta.GetLength()); ++h)
            out.push_back(nUnit * nPeriods + h);
    }
    return out;
}

/// Positions (student, term, week, day and period) at which one of the student's seminar
/// cards stands together with a card of one of the student's class lessons (a lesson that is
/// not a seminar lesson open to the student's class), summed over the students.
inline int StudentSeminarOnClassLessonPositions(const CRok& rok) {
    int n = 0;
    for (const CZiak* pZiak : rok.m_lstZiaci) {
        // Per position: 1 a seminar card stands there, 2 a class lesson's card.
        std::map<int, int> marks;
        for (const CHodina* pHodina : StudentAttendedLessons(rok, *pZiak)) {
            const int nMark = StudentSeminarOpen(*pZiak, *pHodina) ? 1 : 2;
            for (CObject* p : pHodina->m_lstKarty)
                for (int nPosition : StudentCardPositions(rok, *static_cast<const CKarta*>(p)))
                    marks[nPosition] |= nMark;
        }
        for (const auto& [nPosition, nMarks] : marks) n += nMarks == 3 ? 1 : 0;
    }
    return n;
}

/// The student sits in a section of the request's subject (a seminar lesson of the subject
/// in the student's lesson list).
inline bool StudentRequestAssigned(const CZiakPredmet& request) {
    if (!request.m_pZiak) return false;
    for (CObject* p : request.m_pZiak->m_lstHodiny) {
        const auto* pHodina = static_cast<const CHodina*>(p);
        if (pHodina && pHodina->m_pPredmet == request.m_pPredmet) return true;
    }
    return false;
}

/// Requests that break their rule and are not among the reported ones: importance 0..3 must
/// be assigned, 6 must not; an alternative (5 or 7 with an alternative subject) stands for
/// its subject's request, so such a pair breaks it when not exactly one of them is assigned.
inline int StudentRequestsUnreported(const CRok& rok, const std::set<const CZiakPredmet*>& reported) {
    int n = 0;
    for (const CZiakPredmet* pRequest : rok.m_lstZiakPredmety) {
        if (reported.count(pRequest)) continue;
        const bool bAssigned = StudentRequestAssigned(*pRequest);
        const int nImportance = pRequest->m_nImportance;
        bool bBroken = false;
        if (nImportance == 6) {
            bBroken = bAssigned;
        } else if (nImportance >= 0 && nImportance <= 3) {
            int nAlternatives = 0;
            int nAssigned = bAssigned ? 1 : 0;
            for (const CZiakPredmet* pOther : rok.m_lstZiakPredmety)
                if (pOther != pRequest && pOther->m_pZiak == pRequest->m_pZiak &&
                    pOther->m_pAlternateFor == pRequest->m_pPredmet &&
                    (pOther->m_nImportance == 5 || pOther->m_nImportance == 7)) {
                    ++nAlternatives;
                    nAssigned += StudentRequestAssigned(*pOther) ? 1 : 0;
                }
            bBroken = nAlternatives == 0 ? !bAssigned : nAssigned != 1;
        }
        n += bBroken ? 1 : 0;
    }
    return n;
}

/// The limits of one section (seminar lesson): the lesson's own, else the subject's, else
/// from the ratio of the requests (status other than 6) of the lesson's seminar classes to
/// the subject's seminar groups open to them, widened by the tolerance in percent; the
/// ratio's minimum holds only when none of those requests has or is an alternative.
struct SStudentSectionLimits {
    int m_nMin = -1;  ///< -1 none
    int m_nMax = -1;  ///< -1 none
};

inline SStudentSectionLimits StudentSectionLimits(const CRok& rok, const CHodina& hodina, int nTolerance) {
    SStudentSectionLimits limits;
    if (hodina.m_nMinStudents >= 0 || hodina.m_nMaxStudents >= 0) {
        limits.m_nMin = hodina.m_nMinStudents;
        limits.m_nMax = hodina.m_nMaxStudents;
        return limits;
    }
    if (hodina.m_pPredmet && (hodina.m_pPredmet->m_nMinStudents >= 0 || hodina.m_pPredmet->m_nMaxStudents >= 0)) {
        limits.m_nMin = hodina.m_pPredmet->m_nMinStudents;
        limits.m_nMax = hodina.m_pPredmet->m_nMaxStudents;
        return limits;
    }
    std::set<int> groups;
    for (const CHodina* pOther : rok.m_lstHodiny) {
        if (pOther->m_pPredmet != hodina.m_pPredmet || pOther->m_nSeminarGroup < 1) continue;
        for (CObject* p : pOther->m_lstSeminarTriedy)
            if (hodina.m_lstSeminarTriedy.Contains(p)) groups.insert(pOther->m_nSeminarGroup);
    }
    int nRequests = 0;
    bool bAlternatives = false;
    for (const CZiakPredmet* pRequest : rok.m_lstZiakPredmety) {
        if (pRequest->m_pPredmet != hodina.m_pPredmet || !pRequest->m_pZiak ||
            !hodina.m_lstSeminarTriedy.Contains(pRequest->m_pZiak->m_pTrieda) || pRequest->m_nImportance == 6)
            continue;
        ++nRequests;
        if (pRequest->m_pAlternateFor) bAlternatives = true;
        for (const CZiakPredmet* pOther : rok.m_lstZiakPredmety)
            if (pOther->m_pZiak == pRequest->m_pZiak && pOther->m_pAlternateFor == pRequest->m_pPredmet)
                bAlternatives = true;
    }
    if (groups.empty()) return limits;
    const double fRatio = static_cast<double>(nRequests) / static_cast<double>(groups.size());
    const double fTolerance = std::max(0, nTolerance) / 100.0;
    limits.m_nMax = static_cast<int>(std::ceil(fRatio * (1.0 + fTolerance)));
    if (!bAlternatives) limits.m_nMin = static_cast<int>(std::floor(fRatio * std::max(0.0, 1.0 - fTolerance)));
    return limits;
}

/// The students of the year who attend the seminar lesson.
inline int StudentSectionSize(const CRok& rok, const CHodina& hodina) {
    int n = 0;
    for (const CZiak* pZiak : rok.m_lstZiaci) n += StudentSeminarOpen(*pZiak, hodina) && pZiak->m_lstHodiny.Contains(&hodina);
    return n;
}

/// Students beyond the sections' limits (too many or too few), summed over the seminar lessons.
inline int StudentSectionExcess(const CRok& rok, int nTolerance) {
    int n = 0;
    for (const CHodina* pHodina : rok.m_lstHodiny) {
        if (!pHodina->IsSeminar()) continue;
        const SStudentSectionLimits limits = StudentSectionLimits(rok, *pHodina, nTolerance);
        const int nSize = StudentSectionSize(rok, *pHodina);
        if (limits.m_nMax >= 0) n += std::max(0, nSize - limits.m_nMax);
        if (limits.m_nMin > 0) n += std::max(0, limits.m_nMin - nSize);
    }
    return n;
}

}  // namespace pux_student_check
