#pragma once
// The print filter of a timetable document: which classes, teachers, rooms, subjects and
// students a printout or print preview covers, and which days, weeks, terms and periods. Each kind is either every record of the year
// (the list empty) or a chosen subset; a subset that is empty or holds every record is made
// "all" again. The filter holds its records by pointer and compares them only, so a record
// deleted from the year is dropped by Validate before anything reads the filter.

#include <string>
#include <vector>

class CObject;
class CObdobie;
class CPeriod;
class CRok;

class CFilterList {
public:
    CFilterList(const CRok* pRok, int nKind) : m_nKind(nKind), m_pRok(pRok) {}

    /// The year's whole list of the kind, in its order.
    std::vector<const CObject*> GetAllObjects() const;
    /// Every record of the kind when m_bAll, else the chosen ones still in the year, in the
    /// year's order.
    std::vector<const CObject*> GetObjects() const;
    /// Chooses the records (those not of the year are dropped) and normalises.
    void SetObjects(const std::vector<const CObject*>& chosen);
    void SetAll();
    bool Contains(const CObject* p) const;
    /// Drops chosen records no longer in the year's list, then normalises.
    void Validate();
    /// "All ..." in the kind's words when every record, else the chosen names joined by ", ".
    std::string GetText() const;
    /// Empty when every record, else "Selected N:" and a line break.
    std::string GetCountText() const;

    bool m_bAll = true;
    std::vector<const CObject*> m_list;  ///< the chosen records when not m_bAll
    int m_nKind = 0;                     ///< the year's table kind (RokTableType)

private:
    void Normalise();
    const CRok* m_pRok;
};

class CFilter {
public:
    explicit CFilter(const CRok* pRok);

    /// The records of the kinds the filter leaves out (those a printout gives no page, row or
    /// column).
    std::vector<const CObject*> GetExcluded() const;
    /// Whether every kind is "all".
    bool IsAll() const;
    void ValidateAll();
    /// Classes, rooms, teachers, subjects and students become every record.
    void ResetRecords();
    /// The day, week and term become the year's first entry of each list that takes any one
    /// of its members (none when there is no such entry); the period range every period.
    void Reset();

    /// The single days (weeks, terms) of the chosen entry, in the year's order: those whose
    /// index the entry holds; every single entry when none is chosen.
    std::vector<const CObdobie*> GetDays() const;
    std::vector<const CObdobie*> GetWeeks() const;
    std::vector<const CObdobie*> GetTerms() const;
    /// The first and last period number printed (-1 in the range: the year's first period,
    /// its last).
    int GetFirstPeriodNumber() const;
    int GetLastPeriodNumber() const;
    /// The period lies in the range.
    bool IsPeriodInRange(const CPeriod* pPeriod) const;

    const CRok* m_pRok;
    CFilterList m_classes, m_teachers, m_rooms, m_subjects, m_students;
    const CObdobie* m_pDay = nullptr;   ///< a day entry of the year, or none (every day)
    const CObdobie* m_pWeek = nullptr;
    const CObdobie* m_pTerm = nullptr;
    int m_nFirstPeriod = -1;            ///< -1: from the first period
    int m_nLastPeriod = -1;             ///< -1: through the last
};
