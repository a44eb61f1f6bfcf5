#pragma once
// The rules of the students' course requests in student mode: a request is assigned to a
// section (or must not be), of a request and its alternatives exactly one is assigned
// (CPodmZiakPredmetPrideleny); a section keeps its number of students between a minimum
// and a maximum and the sections stay balanced (CPodmHodinaPridelenychZiakov).

#include "engine/model/CPodmienka.h"

class CHodina;
class CHodinaHelper;
class CRok;
class CZiakSeminarPredmetHelper;

/// A request is assigned (status 0..4) or must not be (status 6); a request with
/// alternatives has exactly one of them assigned.
class CPodmZiakPredmetPrideleny : public CPodmienkaParameterPrideleny {
    DECLARE_DYNAMIC(CPodmZiakPredmetPrideleny)
public:
    explicit CPodmZiakPredmetPrideleny(CZiakSeminarPredmetHelper* pHelper);
    /// Rows for the request and its class, the lessons highlighted; the class-subject and
    /// the alternatives' captions.
    void ReportErrors(CChybaItem& item) override;

    CZiakSeminarPredmetHelper* m_pSeminarHelper;
    CCheck* m_pAssignedCheck = nullptr;      ///< the request sits in a section
    CCheck* m_pExcludedCheck = nullptr;      ///< the request sits in no section (status 6)
    CCheck* m_pAtLeastOneCheck = nullptr;    ///< some of the request and its alternatives sits in a section
    CCheck* m_pAtMostOneCheck = nullptr;     ///< at most one of them does
};

/// The limits of a section's students.
struct SSekciaLimity {
    int m_nMin = -1;                 ///< -1 none
    int m_nMax = -1;                 ///< -1 none
    const char* m_pszHelp = "hodina";  ///< the settings page the limits come from
};

/// The number of students in a lesson (section) stays within its limits.
class CPodmHodinaPridelenychZiakov : public CPodmienka {
    DECLARE_DYNAMIC(CPodmHodinaPridelenychZiakov)
public:
    /// bUseMin: no request of the lesson's seminar helper has alternatives; fRatio: the
    /// requests (status other than 6) per section, negative for none.
    CPodmHodinaPridelenychZiakov(CHodinaHelper* pHodina, bool bUseMin, double fRatio);
    /// The lesson's own limits, else the subject's, else from the ratio widened by the
    /// year's section-size tolerance (percent); the ratio's minimum only with bUseMin.
    static SSekciaLimity ComputeLimits(const CHodina& hodina, double fRatio, int nTolerance, bool bUseMin);
    /// The number of students assigned to the lesson.
    void ReportErrors(CChybaItem& item) override;

    CHodinaHelper* m_pHodina;
    int m_nMin = -1;
    int m_nMax = -1;
    int m_nSoftMin = -1;
    int m_nSoftMax = -1;
    double m_fRatio = -1.0;
};

/// A request whose subject lets sections differ by term: no term takes the first option
/// (strict), and, at the lowest weight, the terms keep the request's own section.
class CPodmTermSectionOverride : public CPodmienka {
    DECLARE_DYNAMIC(CPodmTermSectionOverride)
public:
    explicit CPodmTermSectionOverride(CZiakSeminarPredmetHelper* pHelper);
    /// "#2098" when a term takes the first option.
    void ReportErrors(CChybaItem& item) override;

    CZiakSeminarPredmetHelper* m_pSeminarHelper;
    CCheck* m_pOverrideCheck = nullptr;
    CCheck* m_pStabilityCheck = nullptr;
};

/// The request's assignment rule (its CPodmZiakPredmetPrideleny), then, when its subject lets
/// sections differ by term, its CPodmTermSectionOverride.
void AddZiakPredmetConstraints(CZiakSeminarPredmetHelper* pHelper);
