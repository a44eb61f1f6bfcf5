#pragma once
// CKarta: one meeting of a lesson in the week. A card carries its position
// (start period, day and week masks, the placed flag), one classroom per room
// slot of its lesson, and a locked flag; its length, subject, teachers, classes,
// groups and allowed rooms are those of its lesson.
//
// Room slots and the rooms' card lists: every classroom held by a placed card
// has the card in its card list (CUcebna::m_lstKarty). AssignUcebna,
// ReleaseUcebna, RemoveUcebna, ReleaseAllUcebna and UnplaceKarta keep the lists
// in step; loading and the JSON form do not (the year rebuilds the lists with
// CRok::RebuildUcebnaCaches).

#include <array>
#include <cstdint>
#include <string>

#include "model/CRokObject.h"

class CHodina;
class CObdobie;
class CSkupina;
class CTrieda;
class CUcebna;
struct KartaLook;

/// List columns of cards (GetColumnText).
enum KartaColumn : int {
    KartaColumnSubject = 29100,
    KartaColumnSubjectShort = 29101,
    KartaColumnTeachers = 29102,
    KartaColumnTeachersShort = 29103,
    KartaColumnClasses = 29104,
    KartaColumnGroups = 29105,
    KartaColumnLength = 29106,
    KartaColumnPosition = 29107,
    KartaColumnUcebne = 29108,
    KartaColumnSeminarGroup = 29109,
    KartaColumnSectionNr = 29110,
    KartaColumnFirstTerm = 29111,
    KartaColumnLastTerm = 29112,
    KartaColumnDay = 29113,
    KartaColumnWeek = 29114,
    KartaColumnTerm = 29115,
    KartaColumnPeriods = 29116,
    KartaColumnClassGroup = 29117,
    KartaColumnLessonName = 29118,
    KartaColumnGroupsShort = 29119,
    KartaColumnUcebneShort = 29120,
    KartaColumnDayIndex = 29121,
    KartaColumnStartPeriod = 29122,
    KartaColumnDayNumber = 29123,
    KartaColumnCustomFields = 29124,
};

class CKarta : public CRokObject {
    DECLARE_DYNCREATE(CKarta)
public:
    /// Room slots a card can hold.
    static constexpr int kSlotCount = 7;
    /// Old day value meaning "none" (files before version 206 set it).
    static constexpr int kNoOldDay = -333;

    /// An unplaced card without a lesson or rooms.
    CKarta();
    /// A placed card leaves the card lists of the classrooms it holds.
    ~CKarta() override;

    int GetObjectTypeCode() const override { return ObjectTypeCard; }

    // --- fields -----------------------------------------------------------------------
    int m_nPeriod = -1;            ///< start period index (0 is the zero period); -1 when not placed
    int m_nDays = 0;               ///< day bits of the placement (one bit for a placed card)
    int m_nWeeks = 0;              ///< week bits in which the card takes place
    std::string m_strText1;        ///< kept in the archive and written back unchanged
    std::string m_strText2;        ///< kept in the archive and written back unchanged
    CHodina* m_pHodina = nullptr;  ///< the card's lesson; not owned
    std::array<CUcebna*, kSlotCount> m_apUcebna{};  ///< classroom of each room slot; not owned
    std::array<int, kSlotCount> m_anUcebnaAssigned{};  ///< 1 when the slot holds a classroom
    std::string m_strLastUcebna;   ///< name of the only classroom held when last taken off the timetable
    std::string m_strWork;         ///< working text; not stored
    std::array<int, 2> m_anWork{-1, -1};  ///< working values; not stored
    int m_nPlaced = 0;             ///< 1 when the card stands on the timetable
    int m_nLocked = 0;             ///< 1 when the user locked the card in place
    int m_nWorkValue = 0;          ///< working value; not stored
    float m_fWorkScale = 1.0f;     ///< working scale; not stored
    std::string m_strText3;        ///< kept in the archive (from version 60) and written back unchanged
    int m_nOldDay = kNoOldDay;     ///< day index read from files before version 206
    int m_nOldPeriod = -1;         ///< period read from such files
    std::uint8_t m_nOldPlaced = 0; ///< placed flag read from such files
    // The card's own look, set by the views' card commands; not stored.
    int m_nOwnColour = -1;         ///< own fill colour; negative: none
    int m_nOwnColour2 = -1;        ///< own stripe colour; negative: none
    std::string m_strOwnText;      ///< own text, shown in brackets before the label
    /// 1 when a timetable comparison found no card of the other timetable at this card's
    /// placement; not stored.
    std::uint8_t m_nDifferent = 0;

    bool IsPlaced() const { return m_nPlaced != 0; }
    bool IsLocked() const { return m_nLocked != 0; }

    // --- what the card takes from its lesson ---------------------------------------------
    // A card without a lesson answers "no restriction", length field 0 and no room slots.
    const CObdobie* GetLessonTermDefinition() const;
    const CObdobie* GetLessonTyzdenDefinition() const;
    const CObdobie* GetLessonDenDefinition() const;
    /// The lesson's own choice of terms inside its term definition (0 = none chosen).
    int GetLessonTermsMask() const;
    /// The lesson's length field: the number of periods a card covers minus one.
    int GetLessonLength() const;
    /// L: the number of periods the card covers (the length field plus one).
    int GetLength() const { return GetLessonLength() + 1; }
    /// The lesson's room-slot count, 0..7.
    int GetLessonSlotCount() const;
    /// The lesson's week cycle, 1..8 (1 without a lesson).
    int GetLessonWeekCycle() const;

    // --- room slots (k is a slot index) --------------------------------------------------
    /// The classroom of a used slot, else null (also for k outside 0..6).
    CUcebna* GetUcebnaInSlot(int k) const;
    /// Slot k holds a classroom and has its flag set.
    bool IsSlotUsed(int k) const;
    /// On a placed card: releases the slot, then with a classroom and k below the lesson's
    /// slot count stores it, sets the flag and appends the card to the classroom's card
    /// list; otherwise clears the flag. Does nothing on an unplaced card.
    void AssignUcebna(CUcebna* pUcebna, int k);
    /// On a placed card: takes the card out of the slot's classroom card list and clears the slot.
    void ReleaseUcebna(int k);
    /// On a placed card: clears every slot holding the classroom; the card leaves its card list.
    void RemoveUcebna(CUcebna* pUcebna);
    /// On a placed card every used slot is released; then all seven flags are cleared.
    void ReleaseAllUcebna();
    /// Appends the classroom of each used slot, in slot order (duplicates allowed).
    void AppendUcebna(CFastObList& out) const;
    /// Empties the list, then AppendUcebna.
    void GetUcebna(CFastObList& out) const;
    bool HasUcebna(const CUcebna* pUcebna) const;
    /// Every slot below the lesson's slot count is used.
    bool AreAllUcebnaAssigned() const;
    /// The first classroom of the class of the lesson's first group, or null.
    CUcebna* GetHomeUcebna() const;
    /// Every used slot holds the home classroom.
    bool IsInHomeUcebna() const;
    bool IsHomeUcebnaInSlot(int k) const;
    /// Names (short names) of the used slots' classrooms in slot order, separated.
    std::string GetUcebnaNames(const std::string& separator, bool bShort) const;
    std::string GetUcebnaShortNames(const std::string& separator) const;
    /// " " for a one-slot lesson in its home classroom, else the short names joined by ",".
    std::string GetUcebnaLabel() const;

    // --- position -------------------------------------------------------------------------
    /// The placed card covers term t, week w, day d and period p (a negative index: any).
    bool CoversSlot(int t, int w, int d, int p) const;
    /// Both cards are placed and share a term, a week, a day and a period.
    bool OverlapsWith(const CKarta& other) const;
    /// Sets the card's days, period and weeks, and the lesson's terms mask.
    void SetPosition(int nDays, int nPeriod, int nTerms, int nWeeks);
    /// Two cards of parallel group lessons may stand in one position: different cards of
    /// different lessons, the same placed flag, the same term, week and day definitions and
    /// length, no shared teacher, and every pair of groups of one class (at least one pair)
    /// two different groups of one division (CKarta_Queries.cpp).
    bool CanShareSlot(const CKarta& other) const;
    /// The cards of the lesson's teachers and groups (automatic groups left out when asked)
    /// that share a position with this card; never the card itself nor a card of its course
    /// section.
    void CollectCollidingKarta(CFastObList& out, bool bSkipAutomaticGroups) const;
    /// Removes from the list every card of this card's course section (the card itself too).
    void DropCourseSectionKarta(CFastObList& list) const;
    /// The lesson's first group of the class, or null.
    CSkupina* FindSkupinaForTrieda(const CTrieda* pTrieda) const;
    /// 0 for a null class; for the lesson's first group of the class its division's group
    /// count minus one; -1 when no group of the lesson belongs to the class.
    int GetDelenieIndexForTrieda(const CTrieda* pTrieda) const;
    /// The day index of the days mask (CRok::GetDenIndexByMask; the lowest bit without a year).
    int GetDenIndex() const;
    /// Files before version 206 leave the position in the old fields: the year calls this
    /// after loading. A card placed there on day 0..9 at period 0..31 gets that day and
    /// period; any other card becomes unplaced. False when the card stays unplaced or had
    /// no old position.
    bool ApplyOldPosition();

    // --- times ------------------------------------------------------------------------------
    /// The clock time of a placed card from the bell times of its first and last period (the
    /// bell of the lesson's first seminar class or first group's class, on the card's day) in
    /// the year's clock format: the start alone (bStart only), the end alone (bEnd only), or
    /// both joined with " - "; empty when a period or its time is not found.
    std::string GetClockTimeText(bool bStart, bool bEnd) const;
    /// The card's own fill and stripe colours and own text, and the value a running generator
    /// gives it (through the year's services; -1 when none).
    void GetLook(KartaLook& look) const;

    // --- forms ----------------------------------------------------------------------------
    /// The card's own layout (no common record part); see lessons/README.md.
    void Serialize(CArchive& ar) override;
    void ExchangeJson(JSONNode& node, bool bWrite) override;
    std::string GetDbColumnValue(int nField, IDbColumnContext* pContext) const override;
    bool SetDbColumnValue(int nField, const std::string& value, IDbColumnContext* pContext) override;
    std::string GetColumnText(int nColumn) const override;
    /// The base's properties, the card's columns 22005..22007 and 29100..29117, then one per
    /// custom field.
    void GetProperties(CObList& out) const override;
    /// The exchange row of the card was deleted: a placed card is taken off the timetable.
    /// True when the card is no longer placed.
    bool OnDbRowDeleted();
    /// The value of a row that stands for one period of the card: column 42 gives that
    /// period, other columns as GetDbColumnValue.
    std::string GetDbColumnValueForPeriod(int nField, IDbColumnContext* pContext, int nRowPeriod) const;

private:
    void SerializePosition(CArchive& ar);
    /// Unplaced without rooms, touching no room's card list.
    void ClearPlacement();
    /// "starttime" / "endtime" of the exchange row: H:MM, empty when the period is unknown.
    std::string GetTimeValue(bool bEnd) const;
    /// The class whose bell the card follows: the first seminar class, else the first group's.
    const CTrieda* GetBellTrieda() const;
};

/// Puts an unplaced card at a position: days mask, start period, the lesson's terms mask
/// and the weeks mask. False (nothing changes) for a null or already placed card, an empty
/// days mask or a period outside 0..31.
bool PlaceKarta(CKarta* pKarta, int nDays, int nPeriod, int nTerms, int nWeeks);
/// Takes a card off the timetable: remembers its single classroom's name, releases every
/// room slot (the rooms' card lists included), sets period -1, days 0, placed and locked 0.
void UnplaceKarta(CKarta* pKarta);
/// The week cycle of a card's lesson (1 for anything that is not a card with a lesson).
int KartaWeekCycle(const CObject* pKarta);

/// True for the same card; otherwise true when both cards belong to different seminar lessons
/// whose (subject, seminar group) pairs stand as two entries of one section of a course group
/// of the year that has "Same period" or "Same positions" set and holds both subjects.
bool KartaInSameCourseSection(const CKarta* pA, const CKarta* pB);

/// Appends without duplicates the cards of the list that cover the position (-1 = any).
void CollectKartaAtSlotFrom(const CFastObList& cards, CFastObList& out, int t, int w, int d, int p);
/// Appends without duplicates the cards of the list that overlap the placed card.
void CollectKartaCollidingFrom(const CFastObList& cards, CFastObList& out, const CKarta& karta);
