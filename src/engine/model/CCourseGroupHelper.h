#pragma once
// CCourseGroupHelper: a course group in the solver model: its subjects (a subject may stand
// twice), one CCourseGroupSectionHelper per section with the section's lessons, and the
// students who can take part. A group whose sections do not name their lessons soundly is
// inconsistent: its rules build no checks.

#include <cstdint>

#include "engine/expressions/CHelper.h"

class CAlgoritmus;
class CCourseGroup;
class CCourseGroupSection;
class CCourseGroupSectionHelper;
class CHodina;

class CCourseGroupHelper : public CHelper {
    DECLARE_DYNAMIC(CCourseGroupHelper)
public:
    /// Builds the sections, compares "sameperiod" groups built before and collects the members.
    CCourseGroupHelper(CAlgoritmus* pAlgoritmus, CCourseGroup* pGroup);
    void Describe(SDumpLinks& request) override;

    CAlgoritmus* m_pGenerator;
    CCourseGroup* m_pGroup;
    CFastObList m_Predmety;              ///< CPredmet of "subjectids", repeats kept
    CFastObList m_PredmetHelpers;        ///< their CPredmetHelper, same order
    CFastObList m_Sections;              ///< CCourseGroupSectionHelper, the group's order
    CFastObList m_Ziaci;                 ///< member CZiakHelper
    std::uint8_t m_bInconsistent = 0;
};

class CCourseGroupSectionHelper : public CMiniHelper {
    DECLARE_DYNAMIC(CCourseGroupSectionHelper)
public:
    /// Collects the section's lessons (it may make the owner inconsistent) and decides
    /// whether they can be held at one time as one unit.
    CCourseGroupSectionHelper(CCourseGroupHelper* pOwner, CCourseGroupSection* pSection);
    ~CCourseGroupSectionHelper() override;

    CAlgoritmus* m_pGenerator;
    CCourseGroupSection* m_pSection;
    CCourseGroupHelper* m_pCourseGroup;
    int m_nNumber;
    CFastObList m_UcitelHelpers;         ///< distinct teacher helpers of the lessons
    std::uint8_t m_bOneUnit = 0;
    std::uint8_t m_bSingleTeacherArea = 0;
    std::uint8_t m_bSingleRoomArea = 0;

private:
    void DecideOneUnit();
};
