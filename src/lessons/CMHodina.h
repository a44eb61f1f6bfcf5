#pragma once
// CMHodina: the lesson descriptor, a summary over a set of lessons, cards or
// supervision duties seen from a context (a class, subject, student and term,
// week and day sets). Views, printing, dialogs and exports fill one, give it a
// context and ask it for texts and totals. It never owns the records it lists
// and is never stored.
//
// Derived data is computed lazily: m_nValid holds the bits already computed
// (kValidLists: subjects, teachers, classes, rooms, group names and the used
// masks; kValidPeriods: m_dPeriods and m_bUnequal). Every change of the focused
// list resets m_nValid; readers call Validate(bits) (or Recalculate with the bits
// that are missing and or them into m_nValid themselves).

#include <cstdint>
#include <string>

#include "core/CFastObList.h"
#include "core/CStringVector.h"
#include "platform/CObject.h"

class CHodina;
class CKarta;
class CObList;
class CPredmet;
class CRok;
class CSkupina;
class CTrieda;
class CUcitel;
class CZiak;

class CMHodina : public CObject {
public:
    /// Validity bits of the derived data.
    static constexpr int kValidLists = 1;    ///< derived lists and used masks
    static constexpr int kValidPeriods = 2;  ///< m_dPeriods and m_bUnequal
    static constexpr int kLengthCount = 8;   ///< lesson lengths 1..8 periods

    /// All lists empty, no owner, then Clear(true).
    CMHodina();
    /// Frees the lists, never their records.
    ~CMHodina() override;
    CMHodina(const CMHodina&) = delete;
    CMHodina& operator=(const CMHodina&) = delete;

    // --- fields ---------------------------------------------------------------------
    int m_nFocus = -1;               ///< ObjectTypeCode of the focused list: 8, 13, 33; -1 none
    int m_nValid = 0;                ///< validity bits (kValidLists, kValidPeriods)
    CRok* m_pRok = nullptr;          ///< owning school year; null until a context supplies one
    CTrieda* m_pTrieda = nullptr;    ///< context class
    CPredmet* m_pPredmet = nullptr;  ///< context subject
    CZiak* m_pZiak = nullptr;        ///< context student
    int m_nTermMask = -1;            ///< context terms; -1 all
    int m_nTyzdenMask = -1;          ///< context weeks; -1 all
    int m_nDenMask = -1;             ///< context days; -1 all
    bool m_bDozor = false;           ///< supervision duties were added
    int m_nDelenie = -1;             ///< division of the context class used: -1 none, -2 several
    CFastObList m_lstKarta;          ///< cards
    CFastObList m_lstHodina;         ///< lessons
    CFastObList m_lstDozor;          ///< supervision duties
    CFastObList m_lstPredmet;        ///< subjects
    CFastObList m_lstUcitel;         ///< teachers
    CFastObList m_lstTrieda;         ///< classes
    CFastObList m_lstUcebna;         ///< rooms
    CStringVector m_lstSkupinaNames; ///< names of the partial groups involved, each once
    CFastObList m_lstZiak;           ///< students
    unsigned m_nTermsUsed = 0;       ///< union of the terms used
    unsigned m_nTyzdneUsed = 0;      ///< union of the weeks used
    unsigned m_nDniUsed = 0;         ///< union of the days used
    bool m_bSeminar = false;         ///< seminar mode
    int m_nSeminarGroup = -1;        ///< common seminar group: -1 none, -2 several
    double m_dPeriods = 0.0;         ///< periods per week in the context
    bool m_bUnequal = false;         ///< groups (or students, seminar groups) get unequal totals
    bool m_bContractWeight = false;  ///< weigh each lesson by its subject's contract weight

    // --- filling ----------------------------------------------------------------------
    /// With bAll: forget the focused lists and the context too. Always: empty the
    /// derived lists and values (see the .cpp).
    void Clear(bool bAll);
    /// Lesson focus; a listed lesson is not added again; a new one gets its seminar
    /// group number first.
    void AddHodina(CHodina* pHodina);
    /// Card focus; null ignored; each card once.
    void AddKarta(CKarta* pKarta);
    void AddKartaList(const CObList& list);
    /// The lesson's placed cards.
    void AddPlacedKarta(CHodina* pHodina);
    /// Duty focus; null ignored; duties are not checked for repeats. Takes the duty as
    /// a plain object so that callers need not see the duty record's class.
    void AddDozor(CObject* pDozor);
    /// Reads a duty's room and teacher (either may come back null); installed by the duty
    /// record. While it is null a duty adds no room or teacher.
    static void (*s_pfnGetDozorParts)(const CObject* pDozor, CObject** ppUcebna, CObject** ppUcitel);
    /// By object type: teacher, class, subject, room, student go to their lists (focus
    /// -1); lessons, cards and duties to AddHodina, AddKarta, AddDozor.
    void AddObject(CObject* pObject);
    void AddObjects(const CFastObList& list);
    /// Sets the owner from the record; a class, subject or student becomes context, a
    /// term, week or day set sets the matching context mask.
    void SetContextObject(CObject* pObject);
    /// Refills this descriptor from another (context, focused list, valid bits).
    void Assign(const CMHodina& src);

    // --- derived data -------------------------------------------------------------------
    /// Computes the given bits (the caller marks them valid).
    void Recalculate(int nBits);
    /// Computes the wanted bits that are not valid yet and marks them valid.
    void Validate(int nBits);

    // --- queries ----------------------------------------------------------------------
    bool IsEmpty() const;
    bool Equals(const CMHodina& other) const;
    CPredmet* GetSinglePredmet() const;
    CHodina* GetSingleHodina() const;
    CKarta* GetSingleKarta() const;
    /// The teacher common to all lessons, or null (mixed set when the lessons differ).
    CUcitel* GetCommonUcitel(bool* pMixed = nullptr) const;
    bool IsFixed(bool bAll) const;
    int CountZiakPredmet() const;
    /// The lesson's periods per week in this descriptor's context.
    double GetHodinaPeriods(const CHodina* pHodina) const;
    bool AreHodinaAlike() const;
    /// Zeroes the counts; false when the lessons are not alike; else counts per week by
    /// length (entry 0 = one period).
    bool GetLengthCounts(int anCounts[kLengthCount]) const;

    // --- groups and seminar groups ---------------------------------------------------------
    // These bring the derived lists up to date first (seminar mode and the division).
    /// 0 without a context class; the seminar group in seminar mode with a context subject;
    /// -1 for no or several divisions; else the number of groups of the division.
    int GetGroupCount();
    /// The highest seminar group of the lessons when all are seminar lessons of the context
    /// class in seminar mode with a context subject; else -1.
    int GetSeminarGroup();
    /// The n-th group (from 0) of the context class in the descriptor's division, or null.
    CSkupina* GetDivisionGroup(int n);
    /// No lesson covers column n (seminar group n + 1, or the n-th division group).
    bool IsGroupUncovered(int n);
    /// Bit n for each covered column; all bits without columns.
    std::uint64_t GetCoveredGroupsMask();
    /// Fills the target with the context and the lessons of column n.
    void FillForGroup(int n, CMHodina& target);
    /// Appends one new descriptor per column; the caller owns them.
    void MakeGroupDescriptors(CFastObList& out);

    // --- editing the school year --------------------------------------------------------------
    void SetUcitel(CUcitel* pUcitel);
    void CreateHodina(const CFastObList& skupiny, const CFastObList& seminarTriedy);
    void AddHodinaForSkupina(CSkupina* pSkupina);
    void AddSeminarHodina();
    void SplitOffContextTrieda();
    void DeleteAllHodina();
    bool SetLengthCounts(const int anCounts[kLengthCount]);

    // --- texts --------------------------------------------------------------------------
    /// The text of a field code in a name mode (0 short names, 1 names, 2 both).
    std::string GetText(int nCode, int nNameMode);
    /// The text of a report field id.
    std::string GetTextById(int nId);

private:
    void RecalculateLists();
    void RecalculatePeriods();
    void MarkModified();
};

/// A new lesson of the same year with the source's subject, groups, seminar classes,
/// teachers, count, length, week cycle, calendar sets and terms choice, room slots,
/// seminar group and custom field values; not added to the year and without cards.
CHodina* DuplicateHodina(const CHodina& src);
/// Neither lesson allows a room in its first slot, or both have the same slots listing
/// the same rooms in the same order.
bool EqualUcebnaSlots(const CHodina& a, const CHodina& b);
/// Empties the list and fills it with the names of the class's groups of that division.
void GetDelenieSkupinaNames(const CTrieda* pTrieda, CStringVector& names, int nDelenie);
/// The first division from 1 on whose group names equal the list; -1 when none.
int FindDelenieBySkupinaNames(const CTrieda* pTrieda, const CStringVector& names);
