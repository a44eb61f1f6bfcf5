#pragma once
// CSeminareKombinacia: one seminar combination, the set of elective subjects that some
// students chose together, with those students. BuildSeminareKombinacie groups the
// students of the chosen classes by the chosen subjects they request. Combinations are
// never stored; the combinations dialog's rows own them.

#include <string>

#include "core/CXList.h"
#include "model/CRokObject.h"

class CFastObList;

/// Column ids of the combinations list.
inline constexpr int kKombinaciaColumnName = 29500;
inline constexpr int kKombinaciaColumnStudents = 29501;
inline constexpr int kKombinaciaColumnSubjects = 29502;

/// A choice of records of one kind: every record of the year, or the chosen ones.
struct CSeminarFilterList {
    bool m_bAll = true;
    CXList m_lstChoice;  ///< the chosen records (not owned); kept while m_bAll is set

    /// Every record of the year's list (with the all flag), else the chosen ones that are
    /// still in it; in the year's order.
    void GetEffective(const CFastObList& yearList, CFastObList& out) const;
    /// A choice that is empty or names every record becomes "all".
    void SetChoice(const CObList& chosen, const CFastObList& yearList);
    /// The button text: "*" for all, else the short names joined with ", ".
    std::string GetText() const;
};

/// What the students dialog filters seminar combinations by.
struct CSeminarFilter {
    CSeminarFilterList m_triedy;    ///< classes
    CSeminarFilterList m_predmety;  ///< subjects
};

class CSeminareKombinacia : public CRokObject {
    DECLARE_DYNAMIC(CSeminareKombinacia)
public:
    explicit CSeminareKombinacia(CRok* pRok = nullptr);
    ~CSeminareKombinacia() override;

    CXList m_lstPredmet;  ///< the elective subjects of the combination (not owned)
    CXList m_lstZiak;     ///< the students who chose exactly these subjects (not owned)

    /// Cuts the subjects down to those still in the year (in the year's order), then their
    /// short names joined with ",".
    const std::string& GetName() const override;
    /// 29500 the name, 29501 the number of students, 29502 the number of subjects; any
    /// other column is empty.
    std::string GetColumnText(int nColumn) const override;

private:
    mutable std::string m_strNameCache;
};

/// Appends to the list one new combination per set of the filter's subjects that the filter's
/// classes' students request (students without any of them form one combination without
/// subjects); the caller owns them.
void BuildSeminareKombinacie(CRok* pRok, CFastObList& out, const CSeminarFilter& filter);
