/*
 * Computes the student statistics for one importance level: GetColumnText turns a column id into a
 * text or a count taken from the year. GetLevel supplies the level for each figure, and
 * MatchesLevel decides which requests the seminar count includes. Without a year the counts and
 * sums are 0.
 */
#include "records/CImportanceObj.h"

#include <algorithm>
#include <vector>

#include "core/Importance.h"
#include "core/StringUtil.h"
#include "model/CRok.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

IMPLEMENT_DYNCREATE(CImportanceObj, CRokObject)

CImportanceObj::CImportanceObj() = default;

CImportanceObj::~CImportanceObj() = default;

bool CImportanceObj::MatchesLevel(int nLevel, int nImportance) {
    if (nLevel == kImportanceAllLevels) return nImportance < ImportanceOptimize || nImportance > ImportanceAlternative2;
    return nImportance == nLevel;
}

std::string CImportanceObj::FormatUnplacedText(int nTotal, int nUnplaced) {
    std::string text = IntToStr(nUnplaced);
    // Returning here keeps the division below from running with a total of 0. With 8 requests and
    // 2 unplaced, the share is (8 - 2) / 8 * 100 = 75.
    if (nTotal == 0) return text;
    if (nUnplaced > 0)
        text += "(" + DoubleToStr(static_cast<double>(nTotal - nUnplaced) / nTotal * 100.0, 2) + "%)";
    else
        text += "(100%)";
    return text;
}

int CImportanceObj::CountZiakWithoutSeminarGroup() const {
    if (!m_pRok) return 0;
    int nStudents = 0;
    for (const CZiak* pZiak : m_pRok->m_lstZiaci) {
        int nOpen = 0;
        for (CObject* p : pZiak->m_lstZiakPredmety) {
            const auto* pRequest = static_cast<const CZiakPredmet*>(p);
            if (MatchesLevel(GetLevel(), pRequest->m_nImportance) && pRequest->GetSeminarGroup() < 0) ++nOpen;
        }
        // One open request is not enough; a student with two or with five counts once.
        if (nOpen >= 2) ++nStudents;
    }
    return nStudents;
}

int CImportanceObj::SumZiakOverload() const {
    if (!m_pRok) return 0;
    const int nValid = m_pRok->GetPeriodCount() - m_pRok->GetFirstPeriod();
    int nSum = 0;
    for (const CZiak* pZiak : m_pRok->m_lstZiaci) {
        std::string text;
        std::vector<int> totals;
        pZiak->GetUvazokByTerm(text, GetLevel(), &totals);
        int nExcess = 0;
        // Starting from 0 drops terms below the limit. With 8 valid periods, term totals of 10, 9
        // and 6 give an excess of 2, not 3, since terms are not added up.
        for (int nTotal : totals) nExcess = std::max(nExcess, nTotal - nValid);
        nSum += nExcess;
    }
    return nSum;
}

std::string CImportanceObj::GetColumnText(int nColumn) const {
    switch (nColumn) {
    case ImportanceColumnName: return GetImportanceText(GetLevel());
    case ImportanceColumnRequests: return IntToStr(m_pRok ? m_pRok->CountStudentSubjects(GetLevel(), false) : 0);
    case ImportanceColumnUnplaced: {
        const int nTotal = m_pRok ? m_pRok->CountStudentSubjects(GetLevel(), false) : 0;
        const int nUnplaced = m_pRok ? m_pRok->CountStudentSubjects(GetLevel(), true) : 0;
        return FormatUnplacedText(nTotal, nUnplaced);
    }
    case ImportanceColumnNoSeminar: return IntToStr(CountZiakWithoutSeminarGroup());
    case ImportanceColumnOverload: return IntToStr(SumZiakOverload());
    default: return CRokObject::GetColumnText(nColumn);
    }
}
