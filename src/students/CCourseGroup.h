#pragma once
// CCourseGroup: a course group, subjects whose elective courses are divided into
// sections that are timetabled as one block, with the placement rules between them.

#include <string>

#include "model/CRokObject.h"
#include "students/CCourseGroupSection.h"

class CPredmet;

class CCourseGroup : public CRokObject {
    DECLARE_DYNCREATE(CCourseGroup)
public:
    CCourseGroup();
    ~CCourseGroup() override;

    CXList m_lstSections{true};         ///< sections (CCourseGroupSection, owned)
    CXList m_lstPredmet;                ///< subjects (CPredmet, not owned); a subject may stand twice
    bool m_bSamePeriod = false;         ///< "Same period"
    bool m_bSameStudents = false;       ///< "Same students"
    bool m_bConsecutivePeriods = false; ///< "Consecutive periods"
    bool m_bSameDay = false;            ///< "Same day"
    bool m_bSameTerm = false;           ///< "Same term"
    bool m_bDifferentTerms = false;     ///< "Different terms"
    bool m_bSamePositions = false;      ///< "Same positions" (JSON "samewdp")
    int m_nMaxStudents = 0;             ///< capacity in students; negative = no limit

    int GetObjectTypeCode() const override { return ObjectTypeCourseGroup; }

    /// The name, or the subjects' short names joined with " + " when it is empty.
    const std::string& GetName() const override;

    int GetSectionCount() const { return m_lstSections.GetCount(); }
    CCourseGroupSection* GetSection(int i) const;
    /// The first section with that number, or null.
    CCourseGroupSection* FindSection(int nNumber) const;
    /// Highest section number, 0 without sections.
    int GetMaxSectionNumber() const;
    /// A new section numbered one above the highest.
    CCourseGroupSection* AddSection();
    /// Occurrence index of the i-th subject entry: earlier entries of the same subject.
    int GetOccurrence(int nEntry) const;
    /// Derives the name and the sections from the subjects (only for a group with at most
    /// one section and at least one subject); never removes sections.
    void FillFromSubjects();
    /// Takes the subject out of the subject list and its entries out of every section.
    void RemovePredmet(const CPredmet* pPredmet);

    /// Appends without duplicates the lessons of every section.
    void CollectSectionLessons(CFastObList& out) const;
    /// Appends without duplicates the teachers of the sections' lessons, in order of discovery.
    void CollectUcitel(CFastObList& out) const;

    void Serialize(CArchive& ar) override;
    void ExchangeJson(JSONNode& node, bool bWrite) override;
    /// 29600 name, 29601 section count, 29602 flags, 29603 subjects, 29604 teachers.
    std::string GetColumnText(int nColumn) const override;
    /// 13 "subjectids", 34 "capacity", 65 "constraints"; the rest as every record.
    std::string GetDbColumnValue(int nField, IDbColumnContext* pContext) const override;
    bool SetDbColumnValue(int nField, const std::string& value, IDbColumnContext* pContext) override;

private:
    /// Sections of the oldest layout carry one subject: it joins the subject list and
    /// becomes an entry of the section, so that a later save keeps it.
    void ConvertOldSections();

    mutable std::string m_strNameCache;  ///< GetName's composed text
};
