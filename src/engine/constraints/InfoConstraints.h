#pragma once
// The two intermediate bases of the constraints that are not rules of the school:
// CPodmienkaHeuristika, the heuristic constraints the generator derives from the data
// to steer the search (their error items are marked heuristic), and CPodmienkaInfo,
// the information constraints that never fail and only add rows to the timetable
// check. The four information constraints are here too.

#include "engine/model/CPodmienka.h"

class CTriedaHelper;
class CTriedaPredmetHelper;

class CPodmienkaHeuristika : public CPodmienka {
    DECLARE_DYNAMIC(CPodmienkaHeuristika)
public:
    /// Display name "#3635" (translated).
    explicit CPodmienkaHeuristika(CMiniHelper* pHelper);
    bool IsHeuristic() const override { return true; }
    /// "Heuristic: " and the display names of the constraints owning the source checks, each
    /// distinct non-empty name once, in list order, joined by ", ".
    void BuildName();

    CFastObList m_lstSources;  ///< checks of other constraints it was derived from (not owned)
};

class CPodmienkaInfo : public CPodmienka {
    DECLARE_DYNAMIC(CPodmienkaInfo)
public:
    /// One check over the helper's own area that watches a year-level constant 0.
    explicit CPodmienkaInfo(CMiniHelper* pHelper);
};

/// Where the class is free and its class teacher is not.
class CPodmI_TriednyObsadeny : public CPodmienkaInfo {
    DECLARE_DYNAMIC(CPodmI_TriednyObsadeny)
public:
    explicit CPodmI_TriednyObsadeny(CTriedaHelper* pTrieda);
    void ReportErrors(CChybaItem& item) override;

    CTriedaHelper* m_pTrieda;
};

/// The possible periods of a class's or a teacher's lessons that still have unplaced cards.
class CPodmI_MoznychHodin : public CPodmienkaInfo {
    DECLARE_DYNAMIC(CPodmI_MoznychHodin)
public:
    explicit CPodmI_MoznychHodin(CHelper* pHelper);
    void ReportErrors(CChybaItem& item) override;
};

/// How many of the class's students have a choice-dependent lesson at each period.
class CPodmI_TriedaPocetZiakov : public CPodmienkaInfo {
    DECLARE_DYNAMIC(CPodmI_TriedaPocetZiakov)
public:
    explicit CPodmI_TriedaPocetZiakov(CTriedaHelper* pTrieda);
    void ReportErrors(CChybaItem& item) override;

    CTriedaHelper* m_pTrieda;
};

/// The periods at which the unplaced cards of one class and subject could still go, against
/// their number ("12/14").
class CPodmI_HodinaMoznychPozicii : public CPodmienkaInfo {
    DECLARE_DYNAMIC(CPodmI_HodinaMoznychPozicii)
public:
    explicit CPodmI_HodinaMoznychPozicii(CTriedaPredmetHelper* pHelper);
    void ReportErrors(CChybaItem& item) override;
};
