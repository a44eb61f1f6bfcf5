#pragma once
// CTriedaHelper: the solver helper of one class. This part gathers what the lesson,
// group and division helpers build on: the class's lessons and subjects, its
// class-subject helpers, its division helpers (which make the group helpers), the
// break nodes, the flags that decide the block rules, and the class's view of a
// lesson's certainty. The block, day and lunch network, the class's constraints and
// the group partition are built on top of it by the class model.

#include <string>
#include <vector>

#include "engine/expressions/CHelper.h"

class CAlgoritmus;
class CDelenieHelper;
class CPlocha;
class CSIntegerBlok;
class CSIntegerSum;
class CSIntegerSumBool;
class CSIntegerSwitchD;
class CPredmet;
class CSkupina;
class CTrieda;
class CTriedaPredmetHelper;
class CUcitel;

class CTriedaHelper : public CHelper {
    DECLARE_DYNAMIC(CTriedaHelper)
public:
    /// Gathers the class's lessons and subjects, the break nodes, one class-subject helper per
    /// subject and one division helper per division (and the students division when needed).
    CTriedaHelper(CAlgoritmus* pAlgoritmus, CTrieda* pTrieda);

    /// The block, window and active-day nodes (nothing but the block node's binding in block mode 2).
    void BuildBlockNetwork();
    /// The lunch nodes ("obedRange" always; the others with the class's lunch rule).
    void BuildLunchNodes();
    /// Chooses the block windows and the block area, and connects the lunch and day-limit
    /// corrections. A block that cannot reach three periods adds "CPodmBlok-incomplete".
    void ComputeBlockWindows();
    /// Sets the minimum-block window (from, to) at one index of its partition, propagating.
    void SetMinBlokWindow(int nIndex, int nFrom, int nTo);
    /// Sets the maximum teaching window (from, to) at one index of its partition, propagating.
    void SetMaxVyucWindow(int nIndex, int nFrom, int nTo);
    /// Weekly periods of the busiest student at a position: the largest group of each division
    /// of groups (the students' division of electives is not counted).
    int WeekLoadOfBusiestStudent(int nPosition) const;

    /// The class's constraints of the first step (block, lunch, cards per group, periods a
    /// day, one building a day, the crossed and question-marked positions).
    void CreateConstraints();
    /// The second step: the warning about block positions no card can fill (at most 1000
    /// lessons in the year, block rules on).
    void CreateRelationConstraints();
    /// Heuristic phase: the class's minimum-students heuristic, when the class has students.
    void AddMinStudentsHeuristic();

    /// Splits the lessons into the lesson sets that one set of students attends (one list per
    /// group; the output owns the lists). False when the lessons are not to be split.
    bool PartitionLessonsByGroups(const CFastObList& lessons, std::vector<std::vector<CHodina*>>& groups);
    /// Per group, the sub-area of every input area restricted to the group. False (result
    /// untouched) when the lessons are not to be split.
    bool PartitionAreasByGroups(const std::vector<CPlocha*>& areas, std::vector<std::vector<CPlocha*>>& result);
    /// The one-area form: appends the group's sub-area of the area per group.
    bool PartitionAreaByGroups(CPlocha* pArea, std::vector<CPlocha*>& areas);

    /// Aggregates the class computes from its divisions (80, 81, 82, 97).
    void CreateAggregate(CPlocha& plocha, int nKind) override;

    /// The class-subject helper of the subject; with bCreate a new one when missing.
    CTriedaPredmetHelper* GetTriedaPredmetHelper(CPredmet* pPredmet, bool bCreate);
    /// The division helper of a division index (-1: the students division), or null.
    CDelenieHelper* FindDelenie(int nDelenie) const;

    /// True when the lesson is taught to groups of a division of the class.
    bool IsLessonCertain(CHodina* pHodina) override;
    /// The lesson division's students-part aggregate of the kind.
    CSInteger* GetLessonAggregate(CHodina* pHodina, int nKind) override;
    std::string GetDebugName() const override;

    CAlgoritmus* m_pGenerator;
    CTrieda* m_pTrieda;
    CUcitel* m_pTriedny = nullptr;       ///< the class teacher, or null
    CFastObList m_Delenia;               ///< CDelenieHelper, in creation order
    CFastObList m_TriedaPredmety;        ///< CTriedaPredmetHelper
    CFastObList m_HodinaDelenia;         ///< the lesson divisions of the class (CHodinaDelenieHelper)
    CSkupina* m_pCelaTrieda = nullptr;   ///< the entire-class group
    CFastObList m_Predmety;              ///< distinct subjects of the lessons, first seen first
    CFastObList m_SeminarPredmety;       ///< subjects of the class's seminar lessons (student mode)
    CDelenieHelper* m_pZiaciDelenie = nullptr;  ///< the students division, or null
    CFastObList m_Ziaci;                 ///< student helpers of the class
    CHelper* m_pRocnik = nullptr;        ///< the year-group helper of the class's grade, or null
    bool m_bPoZiakoch = false;           ///< the lunch rule is built per student
    bool m_bAutoBlok = false;            ///< block mode 0
    bool m_bVariableWeeks = false;       ///< some lesson picks its term or week
    bool m_bYearLevel = false;           ///< the block network keeps year-level sums
    bool m_bNoBlok = false;              ///< block mode 2: no block network
    bool m_bGapLimitSet = false;
    int m_nGapLimit = 0;                 ///< the custom field "blokMaxDier", 0 when absent or negative
    bool m_bMultiPeriod = false;         ///< some lesson lasts two or more periods
    CSInteger* m_pPrestavkaPredHodinou = nullptr;       ///< H: 1 after a break of the class
    CSInteger* m_pVelkaPrestavkaPredHodinou = nullptr;  ///< H: 1 after a big break of the class
    bool m_bDayLimitSwitch = false;
    int m_nMaxDays = 16;
    bool m_bBlokIncomplete = false;      ///< the block could not reach three periods

    // --- the block, day and lunch network (owned by m_OwnedObjects) ---------------------------
    CSIntegerSwitchD* m_pAktivneDni = nullptr;          ///< D: window-or-locked positions (or lessons) per day
    CSIntegerSumBool* m_pAktivnychDniW = nullptr;       ///< W: days with AktivneDni >= 1
    CSIntegerSum* m_pAktivnychDniY = nullptr;
    CSInteger* m_pLockedGaps = nullptr;                 ///< H: 1 where a locked card leaves a group idle
    CSInteger* m_pBlokVolno = nullptr;                  ///< H: 4 at open positions not crossed and no locked gap
    CSInteger* m_pMinBlokOd = nullptr;                  ///< D: minimum-block window start
    CSInteger* m_pMinBlokDo = nullptr;
    CSIntegerBlok* m_pMinBlok = nullptr;
    CSIntegerSumBool* m_pMinBlokDen = nullptr;
    CSIntegerSum* m_pMinBlokVelkostAktivna = nullptr;   ///< W
    CSIntegerBlok* m_pBlok = nullptr;                   ///< H: the class's block ("Blok")
    CSInteger* m_pBlokDen = nullptr;                    ///< D: block positions per day
    CSIntegerSum* m_pBlokVelkostAktivnaW = nullptr;
    CSIntegerSum* m_pBlokVelkostAktivnaY = nullptr;
    CSInteger* m_pMaxVyucVolno = nullptr;
    CSInteger* m_pMaxVyucOd = nullptr;                  ///< D: maximum teaching window start
    CSInteger* m_pMaxVyucDo = nullptr;
    CSIntegerBlok* m_pMaxVyuc = nullptr;
    CSIntegerBlok* m_pMaxVyucRange = nullptr;
    CSIntegerSumBool* m_pMaxVyucDenVelkost = nullptr;
    CSIntegerSum* m_pMaxVyucVelkostAktivna = nullptr;   ///< W
    CSIntegerSum* m_pMaxVyucVelkostAktivnaY = nullptr;  ///< Y: sums the weekly sizes
    CSIntegerSumBool* m_pMaxVyucPlusLockedPos = nullptr;
    CSIntegerSumBool* m_pMaxVyucPlusLockedPosDenVelkost = nullptr;
    CSIntegerSumBool* m_pMaxVyucPlusLockedPosDni = nullptr;
    CSIntegerSum* m_pMaxInBlokW = nullptr;
    CSIntegerSum* m_pMaxInBlokY = nullptr;
    CSIntegerSum* m_pMaxInBlokMaxW = nullptr;
    CSIntegerSum* m_pMaxInBlokMaxY = nullptr;
    CSIntegerSum* m_pOutMinBlokVelkost = nullptr;
    CPlocha* m_pBlokPlocha = nullptr;                   ///< the area the block is measured over
    CSInteger* m_pObedRange = nullptr;                  ///< H: the lunch periods of each day
    CSIntegerBlok* m_pObedBlok = nullptr;
    CSInteger* m_pObedDieraKrizikDen = nullptr;
    CSInteger* m_pObedInBlok = nullptr;                 ///< D: 1 on active days with a lunch gap
    CSInteger* m_pObedInBlokW = nullptr;                ///< W: the week's sum of obedInBlok
};
