#pragma once
// The student rules of advanced relations (CPodmVztahZiakSeminare): rule types that speak
// about each student's course choices: one seminar group (2), one teacher for the chosen
// sections (35), side A's terms before side B's (44 strictly, 45 not after), terms of side A
// (46), one of side A's subjects a term (47), the number of assigned choices (52 at least,
// 53 at most), one subject per teacher (62) and the teachers of the chosen section (65 among
// side A's teachers, 66 not).

#include "engine/model/CPodmienka.h"

class CTriedaHelper;
class CVztahAdv;
class CZiakHelper;

class CPodmVztahZiakSeminare : public CPodmienka {
    DECLARE_DYNAMIC(CPodmVztahZiakSeminare)
public:
    CPodmVztahZiakSeminare(CZiakHelper* pZiak, CVztahAdv* pVztah);
    /// Types 52 and 53: how far the assigned choices are from N.
    void ReportErrors(CChybaItem& item) override;
    /// The rule types handled here.
    static bool IsStudentRuleType(int nType);

    CZiakHelper* m_pZiak;
    CVztahAdv* m_pVztah;
};

/// The student rules of the generator's advanced relations for the class's students
/// (nothing when relaxation group 32 is off).
void BuildStudentRelationConstraints(CTriedaHelper* pTrieda);
