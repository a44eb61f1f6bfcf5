/*
 * Groups one subject's course requests into rows of students whose hints agree. Requests are
 * walked once and each is compared with the rows built so far, so rows appear in the order of
 * their first request.
 */
#include "students/CourseRows.h"

#include "core/StringUtil.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

int FillZiakPredmetRows(CPredmet* pPredmet, const CObList& students, std::vector<CourseRow>& rows,
                        bool bNoClassSuffix) {
    rows.clear();
    if (!pPredmet) return 0;
    for (CObject* p : pPredmet->m_lstZiakPredmety) {
        auto* pRequest = static_cast<CZiakPredmet*>(p);
        // The list passed in acts as a filter; requests without a student are skipped too.
        if (pRequest->m_nImportance == 6 || !pRequest->m_pZiak || !students.Contains(pRequest->m_pZiak)) continue;
        CZiak* pZiak = pRequest->m_pZiak;
        CourseRow candidate;
        candidate.m_strNameHint = pRequest->m_strHintNazov;
        candidate.m_strGroupHint = pRequest->m_strHintGroup;
        candidate.m_strDisplay = pRequest->m_strHintNazov;
        // With bNoClassSuffix the class stays null in every row, so students of different classes
        // can share one. Otherwise "Art" in class 9A shows as "Art[9A]".
        if (!bNoClassSuffix) {
            candidate.m_pTrieda = pZiak->m_pTrieda;
            candidate.m_strDisplay += "[" + (pZiak->m_pTrieda ? pZiak->m_pTrieda->GetShortName() : std::string()) + "]";
        }
        candidate.m_pUcitel =
            pPredmet->m_pRok ? pPredmet->m_pRok->FindUcitelByDisplayedName(pRequest->m_strHintUcitel) : nullptr;
        candidate.m_strCountHint = pRequest->m_strHintPocet;
        bool bMatched = false;
        for (CourseRow& row : rows) {
            // A row's group hint, if set, decides alone; teacher, count and class are then
            // ignored. A row without one takes only requests that also lack it.
            const bool bMatch = !row.m_strGroupHint.empty()
                                    ? row.m_strGroupHint == candidate.m_strGroupHint
                                    : candidate.m_strGroupHint.empty() &&
                                          TrimLabelLower(TranslateText(row.m_strNameHint)) ==
                                              TrimLabelLower(TranslateText(candidate.m_strNameHint)) &&
                                          row.m_pUcitel == candidate.m_pUcitel &&
                                          row.m_strCountHint == candidate.m_strCountHint &&
                                          row.m_pTrieda == candidate.m_pTrieda;
            if (!bMatch) continue;
            row.m_lstZiaci.AddTail(pZiak);
            bMatched = true;
        }
        // At the limit no new row is opened, but later requests still join the rows that exist.
        if (bMatched || static_cast<int>(rows.size()) >= kMaxCourseRows) continue;
        candidate.m_lstZiaci.AddTail(pZiak);
        rows.push_back(std::move(candidate));
    }
    return static_cast<int>(rows.size());
}
