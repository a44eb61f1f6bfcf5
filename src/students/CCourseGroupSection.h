#pragma once
// CCourseGroupSection: one numbered section of a course group. For every subject
// entry of its group it picks one seminar group of that subject; together these
// name the seminar lessons that belong to the section.
// CCourseGroupSectionPredmet: one (subject, seminar group) entry of a section.

#include <string>

#include "model/CRokObject.h"

class CCourseGroup;
class CPredmet;

/// One entry of a section: the seminar group chosen for a subject. A plain record
/// without a run-time class of its own; owned by its section, no file form of its own.
class CCourseGroupSectionPredmet : public CRokObject {
public:
    explicit CCourseGroupSectionPredmet(CPredmet* pPredmet = nullptr, int nSeminarGroup = -1);
    ~CCourseGroupSectionPredmet() override;

    CPredmet* m_pPredmet;  ///< the subject (not owned)
    int m_nSeminarGroup;   ///< 1..10000; -1 (0 after a JSON round trip) = none

    /// "subjectid" and "seminargroup" (a non-positive group is written as "").
    void ExchangeJson(JSONNode& node, bool bWrite) override;
};

class CCourseGroupSection : public CRokObject {
    DECLARE_DYNCREATE(CCourseGroupSection)
public:
    /// A section of the group (appended to its sections when a group is given). A number of
    /// 0 or less takes one more than the highest number among the group's sections.
    explicit CCourseGroupSection(CCourseGroup* pGroup = nullptr, int nNumber = 0, CRok* pRok = nullptr);
    ~CCourseGroupSection() override;

    CCourseGroup* m_pGroup;             ///< the group that owns the section
    CPredmet* m_pOldPredmet = nullptr;  ///< the single subject of the oldest file layout, else null
    int m_nNumber;                      ///< section number shown to the user, from 1
    int m_nMaxStudents = -1;            ///< capacity in students; -1 = no limit
    CXList m_lstSectionPredmet{true};   ///< entries (CCourseGroupSectionPredmet, owned)

    int GetObjectTypeCode() const override { return ObjectTypeCourseGroupSection; }

    /// Seminar group of the occurrence-th entry of the subject (counting only its entries),
    /// -1 when there is no such entry.
    int GetSeminarGroup(const CPredmet* pPredmet, int nOccurrence) const;
    /// The occurrence-th entry of the subject, or null.
    CCourseGroupSectionPredmet* FindEntry(const CPredmet* pPredmet, int nOccurrence) const;
    /// Stores a seminar group given as text ("12 3x T" reads 12; no number reads 0; outside
    /// 1..10000 becomes -1) in the occurrence-th entry of the subject, appending an entry
    /// when there is none.
    void SetSeminarGroupText(CPredmet* pPredmet, int nOccurrence, const std::string& text);
    /// Deletes every entry of the subject; true when one was removed.
    bool RemovePredmet(const CPredmet* pPredmet);

    /// Own layout without the common record part (the group's subjects must be read first).
    void Serialize(CArchive& ar) override;
    /// "coursegroupsection", "maxstudents", "subjects".
    void ExchangeJson(JSONNode& node, bool bWrite) override;
    /// For each entry with a seminar group: the subject's seminar lessons of that group,
    /// each once.
    void GetLessons(CFastObList& out, int nFlags) const override;
    /// 21 "lessonids", 34 "capacity", 84 "coursegroupid", 86 "coursegroupsection".
    std::string GetDbColumnValue(int nField, IDbColumnContext* pContext) const override;
    bool SetDbColumnValue(int nField, const std::string& value, IDbColumnContext* pContext) override;
};

/// Capacity column text of groups and sections: "*" for a negative capacity, else decimal.
std::string CourseCapacityToText(int nCapacity);
/// Reads a capacity column: empty text changes nothing, "*" gives -1, else the leading integer.
void ApplyCourseCapacityText(int& nCapacity, const std::string& text);
