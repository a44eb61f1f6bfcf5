#pragma once
// The rules that shape a class's day: the teaching block, lunch, periods a day, one card
// per group at a position, one building a day, and the warning about block positions no
// card can fill. The class helper makes them in its two constraint steps.

#include "engine/model/CPodmienka.h"

class CPlocha;
class CSInteger;
class CTriedaHelper;
class CZiakHelper;

/// Teaching blocks: no card outside the class's range, no unfilled block positions beyond
/// the gap limit ("blokMaxDier"), per division no more block positions than its lessons.
class CPodmBlok : public CPodmienka {
    DECLARE_DYNAMIC(CPodmBlok)
public:
    explicit CPodmBlok(CTriedaHelper* pTrieda);
    /// 1000001 for the block check when a period of the tentative card lies outside the
    /// class's range ("MaxVyucRange" 0 there); else 0.
    int CheckPlacement(CCheck* pCheck, CParameterBase* pVariable, int nTermMask, int nWeekMask, int nDayMask,
                       int nFirstPeriod) override;

    /// A row with the cards outside the range, the block and the range; with the block check
    /// violated a second row with its cards.
    void ReportErrors(CChybaItem& item) override;

    CSInteger* m_pObedRange = nullptr;   ///< the class's lunch range (with lunch), else null
    CSInteger* m_pObedInBlok = nullptr;
    CCheck* m_pBlokCheck = nullptr;      ///< cards outside the range
    CSInteger* m_pOutside = nullptr;     ///< the class's cards where the range is 0
    CTriedaHelper* m_pTrieda;
};

/// Lunch: on every active day one lunch period of the class stays free. A class whose lunch
/// is kept per student has one per student: one of the lunch periods stays free of the
/// student's own lessons (the certain ones and those of the chosen sections).
class CPodmObed : public CPodmienka {
    DECLARE_DYNAMIC(CPodmObed)
public:
    /// For the class, or with pZiak for one student of the class.
    explicit CPodmObed(CTriedaHelper* pTrieda, CZiakHelper* pZiak = nullptr);
    /// When the lunch check is violated: a row with the lunch range of the full days.
    void ReportErrors(CChybaItem& item) override;

    CTriedaHelper* m_pTrieda;
    CZiakHelper* m_pZiak;                ///< the student (null for the class)
    bool m_bSecondLunch;
    CCheck* m_pCheck = nullptr;
    CSInteger* m_pFullDays = nullptr;    ///< the lunch range on the days whose lunch periods are all taken
    CCheck* m_pCheck2 = nullptr;         ///< with the second lunch: the window's early periods free once
                                         ///< the class is taught after it

private:
    void BuildSecondLunchCheck(CPlocha* pArea);
};

/// The class teacher's period: on every day that has an allowed position (at most the
/// teacher's day limit a week) the class teacher teaches the class at one of them.
class CPodmTriednickaHodina : public CPodmienka {
    DECLARE_DYNAMIC(CPodmTriednickaHodina)
public:
    explicit CPodmTriednickaHodina(CTriedaHelper* pTrieda);
    /// When violated: the missing days as "n>0", a row with the teacher's cards and a row
    /// with the allowed positions of the days without such a card.
    void ReportErrors(CChybaItem& item) override;

    CPlocha* m_pPlocha = nullptr;        ///< the class teacher's cards at the allowed positions
    CCheck* m_pCheck = nullptr;
    CSInteger* m_pEmptyDays = nullptr;   ///< allowed positions of the days without such a card
};

/// At most so many days a week with lessons of the class (type 14 over the class's area; the
/// class's day-count limit, at least 1).
class CPodmTriedaMaxDni : public CPodmienka {
    DECLARE_DYNAMIC(CPodmTriedaMaxDni)
public:
    explicit CPodmTriedaMaxDni(CTriedaHelper* pTrieda);

    CTriedaHelper* m_pTrieda;
    int m_nLimit;
};

/// At most one card of each group at a position, and no two cards of the class's divisions
/// together (types 4 and 33, strict).
class CPodmTriedaDveKartyNaPozicii : public CPodmienka {
    DECLARE_DYNAMIC(CPodmTriedaDveKartyNaPozicii)
public:
    explicit CPodmTriedaDveKartyNaPozicii(CTriedaHelper* pTrieda);

    CTriedaHelper* m_pTrieda;
};

/// The least periods a day, per independent group of the class's students (type 5).
class CPodmTriedaMinDenHodin : public CPodmienka {
    DECLARE_DYNAMIC(CPodmTriedaMinDenHodin)
public:
    explicit CPodmTriedaMinDenHodin(CTriedaHelper* pTrieda);
    int GetLimit() override { return m_nLimit; }

    int m_nLimit;
};

/// The most periods a day: per division the busiest group, summed over the divisions.
class CPodmTriedaMaxDenHodin : public CPodmienka {
    DECLARE_DYNAMIC(CPodmTriedaMaxDenHodin)
public:
    explicit CPodmTriedaMaxDenHodin(CTriedaHelper* pTrieda);
    int GetLimit() override { return m_nLimit; }
    /// Appends the limit line, as an error line when a check is violated.
    void ReportErrors(CChybaItem& item) override;

    int m_nLimit;
};

/// One building a day (type 58, high).
class CPodmTriedaVJednejBudoveZaDen : public CPodmienka {
    DECLARE_DYNAMIC(CPodmTriedaVJednejBudoveZaDen)
public:
    explicit CPodmTriedaVJednejBudoveZaDen(CTriedaHelper* pTrieda);
};

/// Lessons that need preparation: at most the limit a day (per division its busiest group).
class CPodmPriprava : public CPodmienka {
    DECLARE_DYNAMIC(CPodmPriprava)
public:
    explicit CPodmPriprava(CTriedaHelper* pTrieda);
    int GetLimit() override { return m_nLimit; }
    /// The limit when satisfied, else the largest day count, ">" and the limit.
    void ReportErrors(CChybaItem& item) override;

    CTriedaHelper* m_pTrieda;
    int m_nLimit;
    CCheck* m_pCheck = nullptr;
};

/// The groups of a division finish together: every week each group uses the days of the
/// division's target. A division whose groups have different targets gets problem kind 7.
class CPodmSkupinyMusiaSpolu : public CPodmienka {
    DECLARE_DYNAMIC(CPodmSkupinyMusiaSpolu)
public:
    explicit CPodmSkupinyMusiaSpolu(CTriedaHelper* pTrieda);

    CTriedaHelper* m_pTrieda;
};

/// A warning: a position of the minimum block that no card of the class can take.
class CPodmW_NezaplnitelnaPoziciaVBloku : public CPodmWarning {
    DECLARE_DYNAMIC(CPodmW_NezaplnitelnaPoziciaVBloku)
public:
    explicit CPodmW_NezaplnitelnaPoziciaVBloku(CTriedaHelper* pTrieda);
};
