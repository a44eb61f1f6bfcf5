#pragma once
// The rules that keep elective (seminar) lessons apart in student mode:
// - CPodmSeminarKrizikTrieda: a class's single-class lessons stay off the class's
//   crossed-out positions;
// - CPodmKoliziaSeminarov: two lessons of different subjects do not overlap while a student
//   takes both (its node kind CSIntegerKolidujeZiak counts the students who do);
// - CPodmKoliziaSeminarViacHodin: two lessons of one subject and seminar group that share a
//   class do not overlap.

#include <vector>

#include "engine/expressions/CSInteger.h"
#include "engine/model/CPodmienka.h"

class CAlgoritmus;
class CHodina;
class CHodinaHelper;
class CTriedaHelper;

/// Y: 1 while some student takes both lessons of a pair: the i-th first source and the
/// i-th second source (each 1 while the student takes its lesson) are both positive.
class CSIntegerKolidujeZiak : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerKolidujeZiak)
public:
    /// Listens to the first sources, then, with the pairs counted afresh, to the second.
    CSIntegerKolidujeZiak(const CFastObList& first, const CFastObList& second, CFastObList* pOwner);
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    /// Only lowering: one compound move that unassigns, per active pair, one of its two
    /// decision variables (a free one; a random one of two free); none when some active pair
    /// has both locked.
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    void GetSources(CFastObList& list) const override;

    CFastObList m_lstFirst;
    CFastObList m_lstSecond;
    int m_nPairCount = 0;                ///< indices where both sources are positive
};

/// One checked pair of lessons of the student collision rule.
class CPodmKoliziaSeminarov_CheckInfo : public CObject {
    DECLARE_DYNAMIC(CPodmKoliziaSeminarov_CheckInfo)
public:
    CFastObList m_lstZiaci;              ///< the student helpers the two lessons share
    CCheck* m_pCheck = nullptr;
    CSIntegerKolidujeZiak* m_pKoliduje = nullptr;  ///< null when a lesson is certain
    bool m_bFirstCertain = false;        ///< the first lesson is a class lesson the students attend anyway
    CFastObList m_lstFirst;              ///< the students' membership nodes of the first lesson (empty when certain)
    CFastObList m_lstSecond;             ///< ... of the second lesson
    CSInteger* m_pOverlap = nullptr;     ///< H: 1 where both lessons are placed
    CHodina* m_pFirstLesson = nullptr;   ///< the two lessons of the pair
    CHodina* m_pSecondLesson = nullptr;
};

class CPodmKoliziaSeminarov : public CPodmienka {
    DECLARE_DYNAMIC(CPodmKoliziaSeminarov)
public:
    explicit CPodmKoliziaSeminarov(CHelper* pRoot);
    /// Builds a check per pair of eligible lessons of different subjects with common students,
    /// then one per choice-dependent lesson and class lesson that a student of it attends.
    void Build(const CFastObList& lessons);
    /// The pairs of a student's certain (class) lesson and a lesson the student may choose:
    /// the check holds while one of the lesson's students who attend the class lesson chose it.
    void BuildCertainPairs(const CFastObList& lessons, const std::vector<CHodinaHelper*>& linked);
    /// The check of a pair (owned by the constraint from here on); strict.
    void AddPairCheck(CHodinaHelper* pF, CHodinaHelper* pS, CPodmKoliziaSeminarov_CheckInfo* pInfo, bool bUncertainF,
                      bool bUncertainS);
    /// The violated pairs and their students; while a finding of one student's clash is
    /// filled (CollectErrorItems), that clash alone: the student as its place, when the two
    /// lessons meet and their subjects.
    void ReportErrors(CChybaItem& item) override;
    /// A finding per student and violated pair (the pair's points shared among its students),
    /// so that each names its student and its time; without a violated pair as any rule.
    void CollectErrorItems(CFastObList& out, bool bOnlyViolated) override;

    CFastDObList m_lstCheckInfo;         ///< CPodmKoliziaSeminarov_CheckInfo (owned)

private:
    /// The students of a violated pair who take both lessons.
    CFastObList ClashingStudents(const CPodmKoliziaSeminarov_CheckInfo& info) const;
    const CPodmKoliziaSeminarov_CheckInfo* m_pReportedInfo = nullptr;  ///< the clash being filled, or null
    CObject* m_pReportedZiak = nullptr;                                ///< its student helper
};

class CPodmKoliziaSeminarViacHodin : public CPodmienka {
    DECLARE_DYNAMIC(CPodmKoliziaSeminarViacHodin)
public:
    explicit CPodmKoliziaSeminarViacHodin(CHelper* pRoot);
    /// The checks' own descriptions, the class of the first broken one as the place.
    void ReportErrors(CChybaItem& item) override;
};

class CPodmSeminarKrizikTrieda : public CPodmienka {
    DECLARE_DYNAMIC(CPodmSeminarKrizikTrieda)
public:
    explicit CPodmSeminarKrizikTrieda(CTriedaHelper* pTrieda);
    /// The check over the lessons on the crossed-out positions, when the class has any.
    void Build();
    /// 100002 when the tentative card covers a crossed-out position of the class, else 0.
    int CheckPlacement(CCheck* pCheck, CParameterBase* pVariable, int nTermMask, int nWeekMask, int nDayMask,
                       int nFirstPeriod) override;
    /// True while the crossed-out positions are a constant node (the class's own time off).
    bool IsPlacementAnswerFixed(const CCheck* pCheck) const override;

    CTriedaHelper* m_pTrieda;
    CFastObList m_lstHodiny;             ///< the class's single-class lessons
    CSInteger* m_pKriziky = nullptr;     ///< the class's crossed-out positions, when any
};

/// The seminar collision rules of the year, in order: crossed-out positions per class, then
/// (with the engine setting "m_nengine_checkkoliziaseminarovpoziakoch" at 1) the student
/// collisions and the lesson collisions.
void BuildSeminarCollisionConstraints(CAlgoritmus* pAlgoritmus);
