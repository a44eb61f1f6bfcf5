#pragma once
// CAlgDozory: the supervision-duty generator. The timetable stays as it is; every open
// (not locked) duty of the year gets a teacher by simulated annealing over a cost of hard
// conflicts (time off, a lesson at the same time, two duties at one place, a duty in the
// break inside a double lesson, a duty without a teacher) and the fourteen weighted criteria
// of the year (CDozoryKriteria). It is built over the year, run once and destroyed by its
// caller; the duties' teachers are the result.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/CObject.h"

class CAlgDozory;
class CDozor;
class CDozoryKriteria;
class CRok;
class CUcebna;
class CUcitel;

/// One teacher of the duty generator: the duties given to it, and what its timetable says
/// about every place (availability, lessons, their rooms) in the examined terms and weeks.
class CAlgDozoryUcitelHelper {
public:
    static constexpr int kDays = 10;
    static constexpr int kPeriods = 32;

    CAlgDozoryUcitelHelper(CAlgDozory& generator, CUcitel* pUcitel);

    /// Gives the duty to the teacher: its place in the table, or the overflow when taken.
    void Assign(CDozor* pDozor);
    /// Takes the duty away; an overflow duty of the same place moves into the freed place.
    void Remove(CDozor* pDozor);
    /// The teacher's part of the total cost.
    double ComputeCost() const;

    CUcitel* GetUcitel() const { return m_pUcitel; }
    int GetCount() const { return m_nCount; }
    int GetMinutes() const { return m_nMinutes; }
    const std::vector<CDozor*>& GetDuties() const { return m_duties; }
    const std::vector<CDozor*>& GetOverflow() const { return m_overflow; }
    /// The duty in the table at that place (side 1: the break before the period), or null.
    CDozor* GetAt(int nDay, int nPeriod, int nSide) const;

private:
    friend class CAlgDozory;
    struct SCell {
        std::uint8_t m_bAvailable[2] = {1, 1};  ///< [side]: 0 the period, 1 the break before it
        std::uint8_t m_bLesson = 0;             ///< a lesson of the teacher in the period
        std::uint8_t m_bContinues = 0;          ///< the break before the period lies inside a lesson
        const CUcebna* m_pRoom = nullptr;       ///< the room of that lesson
    };
    const SCell& Cell(int nTermSlot, int nWeekSlot, int nDay, int nPeriod) const;
    SCell& Cell(int nTermSlot, int nWeekSlot, int nDay, int nPeriod);
    /// The duty that counts at a place for an examined term and week (table, then overflow).
    CDozor* FindMatching(int nTerm, int nWeek, int nDay, int nPeriod, int nSide) const;
    bool RoomMatches(const CUcebna* pRoom, const CDozor* pDozor) const;

    CAlgDozory& m_generator;
    CUcitel* m_pUcitel;
    std::array<CDozor*, kDays * kPeriods * 2> m_table{};
    std::vector<CDozor*> m_duties;
    std::vector<CDozor*> m_overflow;
    std::vector<SCell> m_cells;  ///< examined terms x weeks x days x periods
    int m_nCount = 0;
    int m_nMinutes = 0;
};

class CAlgDozory : public CObject {
    DECLARE_DYNAMIC(CAlgDozory)
public:
    static constexpr int kIterations = 100000;

    /// The generator over the year's teachers, duties and criteria; the duties that have a
    /// teacher are assigned; the cost is computed.
    explicit CAlgDozory(CRok* pRok);
    ~CAlgDozory() override;

    /// The total cost from scratch (also stored as the present cost).
    double ComputeCost();
    /// The search. Nothing happens without an open duty or a candidate teacher. The progress
    /// callback gets the iteration every 500 iterations and ends the run by answering true.
    void Run(const std::function<bool(int nIteration)>& progress = {});

    double GetCost() const { return m_dCost; }
    double GetAverageMinutes() const { return m_dAverage; }
    const std::vector<CDozor*>& GetOpenDuties() const { return m_open; }
    const std::vector<CUcitel*>& GetCandidates() const { return m_candidates; }
    CAlgDozoryUcitelHelper* GetHelper(const CUcitel* pUcitel) const;

    // The examined terms and weeks: -1..-1 unless some duty names one.
    int m_nTermFrom = -1, m_nTermTo = -1, m_nWeekFrom = -1, m_nWeekTo = -1;
    bool m_bWeekRestricted = false;
    bool m_bTermRestricted = false;

private:
    friend class CAlgDozoryUcitelHelper;
    /// Gives a duty to another teacher (null: none) keeping the present cost up to date.
    void Reassign(CDozor* pA, CUcitel* pNewA, CDozor* pB, CUcitel* pNewB);
    /// 100000 for a duty without a teacher.
    static double DutyCost(const CDozor* pDozor);
    int NextRandom();

    CRok* m_pRok;
    const CDozoryKriteria* m_pKriteria;
    std::vector<CUcitel*> m_teachers;
    std::vector<CDozor*> m_duties;
    std::vector<CDozor*> m_open;
    std::vector<CUcitel*> m_candidates;
    std::vector<std::unique_ptr<CAlgDozoryUcitelHelper>> m_helpers;
    std::unordered_map<const CUcitel*, CAlgDozoryUcitelHelper*> m_helperOf;
    double m_dAverage = 0.0;
    double m_dCost = 0.0;
    std::uint32_t m_nRandom = 1;
};
