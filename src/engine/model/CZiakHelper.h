#pragma once
// CZiakHelper: a student in student mode. Its lessons are the certain ones (the lessons
// of the student's groups) followed by the seminar lessons of every option of its course
// requests (each request has a CZiakSeminarPredmetHelper). Aggregates over the student's
// areas count a choice-dependent lesson only through the request's options: per subject
// the option that brings the most. The helper feeds the class's students division with
// the per-student counts that the block rules need.

#include "engine/expressions/CHelper.h"

class CAlgoritmus;
class CDelenieHelper;
class CPredmet;
class CSIntegerSumW;
class CSIntegerSumY;
class CTriedaHelper;
class CZiak;
class CZiakSeminarPredmetHelper;

class CZiakHelper : public CHelper {
    DECLARE_DYNAMIC(CZiakHelper)
public:
    /// Registers the student, collects the certain lessons, then makes a seminar subject
    /// helper per course request and links their alternatives.
    CZiakHelper(CAlgoritmus* pAlgoritmus, CZiak* pZiak);
    ~CZiakHelper() override;

    /// Model build, node phase (after the classes' block networks): the students division's
    /// sources and "SeminarMaxInBlok".
    void BuildNodes();
    /// The area of the choice-dependent lessons, made once.
    CPlocha* GetSeminarPlocha();
    /// The area of the choice-dependent lessons of the subjects (not kept).
    CPlocha* GetSeminarPlochaForPredmety(const CFastObList& predmety);
    /// The first seminar subject helper of the subject, or null.
    CZiakSeminarPredmetHelper* FindSeminarPredmetHelper(const CPredmet* pPredmet) const;

    void Describe(SDumpLinks& request) override;
    void CreateAggregate(CPlocha& plocha, int nKind) override;
    /// A lesson of a groups division of the student's class (not one of the students division).
    bool IsLessonCertain(CHodina* pHodina) override;
    /// Kinds 0 and 5..8: the option item's aggregate; 98: the option's value node; else null.
    CSInteger* GetLessonAggregate(CHodina* pHodina, int nKind) override;

    CAlgoritmus* m_pGenerator;
    CZiak* m_pZiak;
    CTriedaHelper* m_pTrieda;
    CDelenieHelper* m_pZiaciDelenie;         ///< the class's students division; may be null
    char m_cGender;
    CFastObList m_SeminarPredmety;           ///< CZiakSeminarPredmetHelper, request order
    CSIntegerSumW* m_pSeminarMaxInBlok;      ///< W: "SeminarMaxInBlok"
    CSIntegerSumY* m_pSeminarMaxInBlokY;     ///< Y: the same at year level
    CPlocha* m_pSeminarPlocha = nullptr;
    CFastObList m_AttachedHelpers;           ///< the seminar subject helpers (mini helpers of this one)
};
