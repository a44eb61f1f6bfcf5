#pragma once
// CZiakPredmet: a student's course request for a subject. The seminar group the
// student is in is not stored here: it is the set of the subject's lessons in the
// student's lesson list, and the request's operations read and change that list.
// The year owns every request (CRok::m_lstZiakPredmety); the student and the subject
// only point (CRok::AddZiakPredmet / DeleteZiakPredmet keep the three lists).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/CRokObject.h"

class CFastObList;
class CHodina;
class CMHodina;
class CPredmet;
class CZiak;

class CZiakPredmet : public CRokObject {
    DECLARE_DYNCREATE(CZiakPredmet)
public:
    static constexpr int kMaxTermSections = 12;

    /// No year: table kind 14, importance 1, no overrides, no student or subject.
    CZiakPredmet();
    /// The same with the owning year.
    explicit CZiakPredmet(CRok* pRok);
    ~CZiakPredmet() override;

    // --- fields (in record order) -------------------------------------------------------
    CZiak* m_pZiak = nullptr;            ///< the student who requests (not owned)
    CPredmet* m_pPredmet = nullptr;      ///< the requested subject (not owned)
    std::string m_strHintNazov;          ///< "hintnazov": course name of an outside system
    std::string m_strHintTyp;            ///< "hinttyp"
    std::string m_strHintUcitel;         ///< "hintucitel"
    std::string m_strHintPocet;          ///< "hintpocet"
    std::string m_strHintGroup;          ///< "hintgroup"
    std::string m_strHintSection;        ///< "hintsection"
    int m_nImportance = 1;               ///< Importance; 4..7 need no lesson
    /// Per term: -1 no override, 0 no section in that term, n >= 1 seminar group n.
    std::array<int, kMaxTermSections> m_aTermSection;
    CPredmet* m_pAlternateFor = nullptr; ///< subject this request is an alternative for (not owned)

    // --- identity -----------------------------------------------------------------------
    int GetObjectTypeCode() const override { return ObjectTypeNone; }

    // --- seminar group and lock -----------------------------------------------------------
    /// The seminar group of the first of the student's lessons of the subject, -1 when none.
    int GetSeminarGroup() const;
    /// The group as decimal text, "---" without one.
    std::string GetSeminarGroupText() const;
    /// The group that applies in a term (override when the subject's term-sections flag is set).
    int GetSeminarGroupForTerm(int nTerm) const;
    /// The terms in which the student is in group nGroup (-1 = all bits without term sections).
    std::uint32_t GetTermMaskForGroup(int nGroup) const;
    /// The student's locked lessons hold a lesson of the subject.
    bool IsLocked() const;
    /// Places the student into group nGroup (-1: none) keeping the lock state; false when no
    /// lesson of the group is open to the student's class (the student is then in no group).
    bool SetSeminarGroup(int nGroup);
    /// Removes the subject's lessons from the locked lessons; with bLock locks the current ones.
    void RelinkHodina(bool bLock);
    /// Importance 4..7, or placed (bSimple: has a group), or an alternative with a group stands in.
    bool IsFulfilled(bool bSimple) const;
    /// The student's lessons of the subject all have a group and placed cards (false for none).
    bool AreHodinaPlaced() const;
    /// Name of the alternative's subject, empty when none.
    std::string GetAlternateForName() const;
    /// The subject's lessons that the student's class may attend and that carry the group.
    void CollectGroupHodiny(int nGroup, CFastObList& out, bool bClassOnly = true) const;
    /// The student's lessons of the subject, in list order.
    void CollectOwnHodiny(CFastObList& out) const;
    /// The highest seminar group of the subject's lessons, -1 when none has one.
    int GetMaxSeminarGroup() const;

    // --- lesson descriptors ---------------------------------------------------------------
    /// Empties the list (deleting its descriptors when it owns them), then appends one new
    /// lesson descriptor per seminar group of the subject open to the student's class, in
    /// the order of the groups' first lessons; the caller owns them.
    void CollectGroupDescriptors(CFastObList& list) const;
    /// A new descriptor of the subject's lessons of group nGroup (only those open to the
    /// student's class with bClassOnly); the caller owns it.
    CMHodina* MakeGroupDescriptor(int nGroup, bool bClassOnly) const;
    /// Texts code 11 and 12 (first and last term used) of the student's group, all classes.
    void GetGroupSpanTexts(std::string& first, std::string& last) const;

    // --- forms --------------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    void ExchangeJson(JSONNode& node, bool bWrite) override;
    std::string GetColumnText(int nColumn) const override;
    /// 23000 subject, 23004 seminar group, 23001 groups, 23005 teachers, 23007 alternative for,
    /// 23006 importance, 23016 class, 23017 number, then one per custom field.
    void GetProperties(CObList& out) const override;
    std::string GetDbColumnValue(int nField, IDbColumnContext* pContext) const override;
    bool SetDbColumnValue(int nField, const std::string& value, IDbColumnContext* pContext) override;

private:
    bool ImportSeminarGroup(const std::string& value, IDbColumnContext* pContext);
};

/// Sorts lesson descriptors by their seminar group (that of their first lesson), smallest first.
void SortDescriptorsBySeminarGroup(CFastObList& list);

/// A request's place in the pick order by its importance: strict 1, high 2, normal 3, low 4,
/// optimize 5, alternative 6, alternative2 7, disabled 8; any other value 9 (last).
int CourseRequestRank(int nImportance);
/// Orders requests[nFirst..nLast] (inclusive, clamped to the array) as the students dialog
/// gives them to a student's seminar columns: by rank, unfulfilled before fulfilled
/// (`IsFulfilled(false)`), then by the subject's record id (no subject: 0). The three parts
/// are compared one after another, so no subject id, however large, spills into the others;
/// requests equal in all three keep their order. An empty or one-request range is left alone.
void SortCourseRequests(std::vector<CZiakPredmet*>& requests, int nFirst, int nLast);
