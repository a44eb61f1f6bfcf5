#pragma once
// CZiak: a student of a class, with the groups and lessons the student attends and the
// course requests. The seminar group a student is in for a subject is not stored apart:
// it is the set of the subject's lessons in the student's lesson list (m_lstHodiny).
//
// The student's lesson list is the base's m_lstHodiny (not owned): the lessons the
// student attends as a course student. Groups and the student point at each other
// (m_lstSkupiny here, CSkupina::m_lstZiaci there); both sides always change together.

#include <string>
#include <vector>

#include "core/CXList.h"
#include "model/CRokObject.h"

class CFastObList;
class CHodina;
class CMHodina;
class CPredmet;
class CSkupina;
class CTrieda;
class CZiakPredmet;

class CZiak : public CRokObject {
    DECLARE_DYNCREATE(CZiak)
public:
    /// A student created by class name (loading): texts and lists, custom fields and a
    /// time-off grid (kind 6), no owner.
    CZiak();
    /// A new student of the year.
    explicit CZiak(CRok* pRok);
    /// Leaves every group (both sides), deletes the time-off grid; lessons, groups and
    /// requests are not touched.
    ~CZiak() override;

    // --- fields (in record order) -------------------------------------------------------
    char m_cGender = '?';                 ///< 'M', 'F', or '?' when not known
    std::string m_strNumber;              ///< the student's number
    std::string m_strExtra;               ///< a further text the file form carries
    CTrieda* m_pTrieda = nullptr;         ///< the student's class (not owned)
    // m_lstHodiny (base): the lessons the student attends (the seminar groups' lessons).
    CXList m_lstLockedHodiny;             ///< locked lessons, a subset of m_lstHodiny (not owned)
    CSkupina* m_pOldSkupina = nullptr;    ///< single group carried by old files (not owned)
    CXList m_lstSkupiny;                  ///< groups of the class the student belongs to (not owned)
    CXList m_lstZiakPredmety;             ///< the student's course requests in link order (not owned)
    std::string m_strEmail;
    std::string m_strMobile;
    std::string m_strFirstName;
    std::string m_strLastName;
    std::string m_strPrefix;              ///< academic titles in front of the name
    std::string m_strSuffix;              ///< titles behind the name
    /// The name is always FormatFullName of the four parts.
    bool m_bSplitName = true;

    /// Seminar record ids of the electives of files before format 58; the year turns
    /// them into lessons once the legacy seminars are known (not stored).
    std::vector<int> m_aLegacySeminarIds;

    // --- identity -------------------------------------------------------------------------
    int GetObjectTypeCode() const override { return ObjectTypeStudent; }
    std::string GetNumberText() const override { return m_strNumber; }
    void AttachOwner(CObject* pOwner) override;

    // --- course requests -------------------------------------------------------------------
    /// Appends the lesson to the lesson list when the student requests its subject.
    void AddHodinaIfRequested(CHodina* pHodina);
    /// The same for the locked lessons.
    void AddLockedHodinaIfRequested(CHodina* pHodina);
    /// The first request of the subject; with bCreate a missing one is made and linked
    /// through CRok::AddZiakPredmet (null without a year).
    CZiakPredmet* GetZiakPredmet(const CPredmet* pPredmet, bool bCreate);
    /// The request for the lesson's subject when the student's class is a seminar class of
    /// the lesson, else null.
    CZiakPredmet* FindZiakPredmetForHodina(const CHodina* pHodina) const;
    /// Deletes the first request of the subject through the year; false when there is none.
    bool RemoveZiakPredmet(const CPredmet* pPredmet);
    /// Number of requests that are not fulfilled (CZiakPredmet::IsFulfilled(false)).
    int CountUnfulfilled() const;
    /// Number of requests whose importance is not 4..7.
    int CountActiveRequests() const;
    /// Number of open requests: the subject's first lesson in the student's lessons is missing
    /// or has no seminar group.
    int CountOpenRequests() const;
    /// After bulk request changes: keeps per subject only the lessons of the first lesson's
    /// group, then places every request into the group its first lesson gives (-1 without).
    void SyncSeminarHodina();

    // --- class and groups ---------------------------------------------------------------------
    /// Moves the student into the class (leaving every group, joining its entire-class group).
    void SetTrieda(CTrieda* pTrieda);
    /// Joins a non-entire group of the student's class, leaving the other groups of its division.
    void JoinSkupina(CSkupina* pSkupina);
    /// Adds the group to the student's groups and the student to the group's, both without doubles.
    void AddSkupinaBothSides(CSkupina* pSkupina);
    /// Removes the group from the student's groups and the student from the group's.
    void LeaveSkupina(CSkupina* pSkupina);
    /// Leaves every group (both sides).
    void LeaveAllSkupiny();
    /// -1 for a group of another class; else 1 at the group itself, -1 at another group of the
    /// same division met first in the student's groups; 0 when neither is met.
    int GetSkupinaMembership(const CSkupina* pSkupina) const;
    /// One of the student's groups is named as a whole item of the "|"-separated list.
    bool HasSkupinaInText(const std::string& text) const;

    // --- names ------------------------------------------------------------------------------
    /// The four name parts in the year's name format.
    std::string FormatFullName() const;
    /// First or last name is set; when both are empty clears m_bSplitName and answers false.
    bool HasNameParts();

    // --- workload ---------------------------------------------------------------------------
    /// The student's periods per week per single term: "%d" joined with "|" into text;
    /// importance filter -6 = all; pTotals (optional) receives each column's figure.
    void GetUvazokByTerm(std::string& text, int nImportanceFilter, std::vector<int>* pTotals) const;

    // --- lessons ----------------------------------------------------------------------------
    /// The student's lessons without the requests: lessons of the old group, and the class's
    /// non-seminar-group lessons that have one of the student's groups.
    void AppendLessons(CFastObList& out, int nFlags) const override;
    void GetLessons(CFastObList& out, int nFlags) const override;
    bool IsInLesson(const CObject* pLesson, int nFlags) const override;
    bool IsInCard(const CObject* pCard, int nFlags) const override;
    /// IsInLesson with the caller's flags (bit 0: the class's answer).
    bool IsInLessonFlags(const CHodina* pHodina, int nFlags) const;
    /// IsInCard with the caller's flags (bit 4: term (flags >> 5) & 63).
    bool IsInCardFlags(const CObject* pCard, int nFlags) const;

    // --- class-grid rows ---------------------------------------------------------------------
    /// Some lesson of the cell has a placed card and a request of the student without a group.
    bool NeedsPlacementAt(const CMHodina& cell) const;
    /// For each request without a group: the first card covering the position of every lesson
    /// of the subject's groups open to the student's class (the places it could still go).
    void OnCardsMoved(int nTerm, int nWeek, int nDay, int nPeriod, CFastObList& out) const;

    // --- forms --------------------------------------------------------------------------------
    COLORREF GetColor() const override;
    void Serialize(CArchive& ar) override;
    void ExchangeJson(JSONNode& node, bool bWrite) override;
    std::string GetColumnText(int nColumn) const override;
    /// The common properties, then one per custom field.
    void GetProperties(CObList& out) const override;
    /// Column 10000 of one subject: the seminar group of the request, empty without one.
    std::string GetSubjectColumnText(const CPredmet* pPredmet) const;
    std::string GetDbColumnValue(int nField, IDbColumnContext* pContext) const override;
    bool SetDbColumnValue(int nField, const std::string& value, IDbColumnContext* pContext) override;

protected:
    /// The student's own archive items after the common record part (loading).
    void LoadOwnFields(CArchive& ar, int nVersion, bool bScratch);

    struct SummaryTag {};
    /// The summary record's base: texts and lists only, no grid, no custom fields.
    explicit CZiak(SummaryTag);
};

/// The course-keeping move of a student into another class; always true.
bool MoveZiakToTrieda(CZiak* pZiak, CTrieda* pTrieda, bool bAsk);
/// Orders students by class (list order; no class first), then by CompareNatural of names.
void SortZiakList(CFastObList& list);
