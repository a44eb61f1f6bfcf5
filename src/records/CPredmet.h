#pragma once
// CPredmet: a subject. Every lesson points to one. The subject carries the
// planning rules the generator applies to all its lessons (spreading over the
// week, group sizes, question-marked cells, preparation, double lessons over a
// break, lunch), its weight in teacher contracts, its grade, its allowed rooms
// (a sectioned room list kept in the base's m_pList) and its time-off grid (kind 1).
// It also keeps the students' requests for it and the subjects most often
// requested together with it.

#include <array>
#include <string>
#include <vector>

#include "core/CXList.h"
#include "model/CRokObject.h"

class CGrade;
class CObList;
class CTypPredmetu;

class CPredmet : public CRokObject {
    DECLARE_DYNCREATE(CPredmet)
public:
    /// Defaults of a new subject, a time-off grid of kind 1, the subjects' custom fields and
    /// an empty allowed-room list.
    CPredmet();
    ~CPredmet() override;

    /// Size of the companion counts (and the most companions a subject keeps).
    static constexpr int kMaxCompanions = 1000;
    /// Largest group size and contract weight (hundredths) kept after a load.
    static constexpr int kMaxStudentsLimit = 1000;
    static constexpr int kMaxContractWeight = 100000;

    // --- fields, in declaration order ---------------------------------------------------
    /// The subject type named by an old archive; set only while this subject loads.
    CTypPredmetu* m_pLegacyTyp = nullptr;
    int m_bNeedsPreparation = 0;          ///< JSON "needspreparation"
    /// Most cards of the subject on question-marked time-off cells; -1 = no limit.
    int m_nMaxQuestionMarked = -1;
    int m_nDistributionLevel = 3;         ///< DistributionLevel: -1 default .. 4 superstrict
    /// Room ids of archives older than 269, converted by the year once its rooms are in.
    std::vector<int> m_aLegacyUcebnaIds;
    int m_nReserved = 0;                  ///< kept from archives of version 16 on; no other use
    int m_bDoubleCanSpanBreak = 0;        ///< a double lesson may span a break
    bool m_bPerStudentParts = false;      ///< seminar lessons are split per student
    bool m_bTemporary = false;            ///< a marker subject typed into the grid view
    std::string m_strTemporaryKey;        ///< the one character that types it
    /// When not empty, the archive writes these in place of the name / short name.
    std::string m_strStoredName;
    std::string m_strStoredShortName;
    CXList m_lstZiakPredmety;             ///< the students' requests (not owned, not stored)
    int m_nMaxStudents = -1;              ///< largest number of students; -1 = not set
    int m_nMinStudents = -1;              ///< smallest number of students; -1 = not set
    /// Subjects requested together with this one, most frequent first (not owned, not stored).
    CXList m_lstCompanions;
    /// Element i: students who request both this subject and companion i.
    std::array<int, kMaxCompanions> m_aCompanionCounts{};
    int m_nContractWeight = 100;          ///< weight in contract counts, hundredths (100 = 1.0)
    int m_bCanBeOverLunch = 0;            ///< cards may lie over the lunch break
    CGrade* m_pGrade = nullptr;           ///< grade of the subject (not owned), null for none
    int m_nDistributionImportance = -1;   ///< Importance of the distribution rule
    bool m_bHiddenInLists = false;        ///< left out of subject combo boxes unless selected
    int m_bDistrib = 0;                   ///< distribution switch (JSON "distrib": "U" = 1)
    std::string m_strNumber;              ///< free code of the subject (exchange field 83)

    // --- attachment ----------------------------------------------------------------------
    /// Sets the owning year and makes the subject the owner of its grid (the grid takes the year).
    void AttachOwner(CObject* pOwner) override;
    /// The same for callers that create subjects outside the year's reader.
    void AttachToRok(CRok* pRok);

    // --- allowed rooms -------------------------------------------------------------------
    /// The sectioned allowed-room list: rooms and special rooms (not owned).
    CXList& GetUcebne() { return *static_cast<CXList*>(m_pList); }
    const CXList& GetUcebne() const { return *static_cast<const CXList*>(m_pList); }
    /// After the year has loaded its rooms: resolves the room placeholders (against the
    /// year's rooms, then its special rooms) and appends the rooms of the legacy room ids
    /// (the first room of each id; ids of no room are skipped), then forgets those ids.
    void ResolvePendingUcebnaIds();

    // --- forms ---------------------------------------------------------------------------
    int GetObjectTypeCode() const override { return ObjectTypeSubject; }
    void Serialize(CArchive& ar) override;
    void ExchangeJson(JSONNode& node, bool bWrite) override;
    /// 83 number, 90 "Partner_ID"; others as the base.
    std::string GetDbColumnValue(int nField, IDbColumnContext* pContext) const override;
    bool SetDbColumnValue(int nField, const std::string& value, IDbColumnContext* pContext) override;
    /// List columns the record answers itself: 20001 requests, 20005..20105 companions,
    /// 20108 distribution level, 20110 the "#3375" text; others as the base.
    std::string GetColumnText(int nColumn) const override;
    std::string GetNumberText() const override { return m_strNumber; }
    /// Drops the card texts of the subject's lessons that have cards, then takes a new unique id.
    void NewChrId() override;

    // --- lessons -------------------------------------------------------------------------
    /// Appends every lesson of the year's lessons list whose subject is this subject.
    void CollectLessons(CObList& out) const;
    /// Empties out and copies the subject's own lesson list into it (flags unused).
    void GetLessons(CFastObList& out, int nFlags) const override;
    /// True when the lesson's subject is this subject.
    bool IsInLesson(const CObject* pLesson, int nFlags) const override;

    // --- custom text -----------------------------------------------------------------------
    void SetCustomText3375(const std::string& text);
    std::string GetCustomText3375() const;

    // --- requests ------------------------------------------------------------------------------
    /// The number of the subject's requests.
    int GetMaxZiak() const;
    /// The highest seminar group number among the subject's lessons that have seminar classes
    /// (its own lesson list); 0 when none, never more than 200.
    int GetMaxSeminarGroup() const;
    /// The requests for the subject whose lessons are not all placed.
    int CountUnplacedZiakPredmet() const;
    /// The distribution level's short text (list column 20108).
    std::string GetDistributionLevelText() const;
    /// The importance texts of the requests for the subject, in increasing importance, "/"
    /// between (column 20111); importances outside 0..49 are left out.
    std::string GetZiakPredmetImportanceText() const;
    /// "(boys/girls)" per seminar group 1..GetMaxSeminarGroup, joined with "|" (column 20106).
    std::string GetSeminarGenderText() const;

    // --- companions ---------------------------------------------------------------------------
    /// Takes the subject out of the companion list, the counts moving with their companions.
    void RemoveCompanion(const CPredmet* pOther);
};

/// The old-default-name translation of a subject loaded from a document that asks for it:
/// empties the short name, renames a name of the legacy table to the translation of its
/// text id, then derives the short name. True when a table row matched. The bytes the file
/// holds for the name (stored, before the archive's decoding) are compared byte for byte
/// with the table (U+FFFD as its raw UTF-8 bytes EF BF BD).
bool TranslateLegacyPredmetName(const std::string& stored, std::string& name, std::string& shortName);

/// A text of the old-name tables, where '?' stands for the bytes EF BF BD (U+FFFD), as
/// the bytes to compare with.
std::string ExpandLegacyNameText(const char* pszText);
