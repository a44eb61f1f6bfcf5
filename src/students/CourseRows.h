#pragma once
// The course rows of a subject: the students' course requests grouped as the requests' hints
// ask (a group hint, or a name hint with its teacher, count and class). The add-course dialog
// pre-forms its groups from them; a class's seminar split text counts over them.

#include <string>
#include <vector>

#include "core/CXList.h"

class CPredmet;
class CTrieda;
class CUcitel;

/// Course rows beyond this many are not grouped.
inline constexpr int kMaxCourseRows = 2000;

/// One group pre-formed from the students' course requests.
struct CourseRow {
    std::string m_strNameHint;     ///< the request's "hintnazov"
    std::string m_strGroupHint;    ///< "hintgroup"
    std::string m_strDisplay;      ///< the name hint, with "[class]" unless asked not to
    CUcitel* m_pUcitel = nullptr;  ///< the teacher named by "hintucitel" (not owned)
    std::string m_strCountHint;    ///< "hintpocet"
    CXList m_lstZiaci;             ///< the students (not owned)
    unsigned char m_nFlag = 0;
    CTrieda* m_pTrieda = nullptr;   ///< the student's class with the class suffix, else null
    unsigned char m_bDissolve = 0;  ///< set by OK for a group shown as "#4295"
};

/// Fills the rows from the subject's course requests of the listed students (importance 6
/// left out): requests of one group hint, or without one of equal name hint, teacher, count
/// hint and class, share a row; at most kMaxCourseRows rows. Answers the row count.
int FillZiakPredmetRows(CPredmet* pPredmet, const CObList& students, std::vector<CourseRow>& rows, bool bNoClassSuffix);
