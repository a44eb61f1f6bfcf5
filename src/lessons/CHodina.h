#pragma once
// CHodina: a lesson, one subject taught by a set of teachers to a set of groups (or,
// for a seminar lesson, to students of its seminar classes) a number of times a week,
// each time for a number of consecutive periods. It owns the rules under which its
// cards may be placed: the rooms of each room slot, the terms, weeks and days, the
// week cycle and the student limits. Its cards belong to the year's card list.
//
// Room slots: slot i's allowed-room list (m_aSlotUcebne[i], also reached through the
// base's m_pList, which points at slot 0 of the array) is a sectioned room list of
// real rooms, special choices ("*home", "*shared", "*teacher", "*subject") and
// section heads. The resolved rooms and the four section lists per slot are derived
// (RebuildSlotUcebna) and never stored.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/CXList.h"
#include "model/CRokObject.h"

class CDen;
class CKarta;
class CPredmet;
class CPrintTextKarta;
class CTerm;
class CTrieda;
class CTyzden;
class CUcebna;
class CUcitel;

/// The custom-field table of lessons.
inline constexpr int kHodinaCustomFieldTable = 7;

class CHodina : public CRokObject {
    DECLARE_DYNCREATE(CHodina)
public:
    static constexpr int kMaxSlots = 7;       ///< room slots a lesson can hold
    static constexpr int kMaxWeekCycle = 8;   ///< longest week cycle
    static constexpr int kSectionCount = 4;   ///< optimal, normal, bad, emergency

    /// Empty lists, custom fields of the lessons table, table kind 8, then InitFrom().
    CHodina();
    /// Deletes the card texts and the custom fields; touches no other record.
    ~CHodina() override;

    // --- fields (reset values are those of InitFrom without a source) -----------------
    // Base fields used here: m_nSlotCount (room slots in use 0..7, reset 0), m_pList
    // (points at m_aSlotUcebne[0]), m_strName2 (the second string, list column 28014).
    CXList m_lstSkupiny;                             ///< groups taught (CSkupina, not owned)
    std::unique_ptr<CPrintTextKarta> m_pPrintText;   ///< the lesson's own card texts (owned), null
    CPredmet* m_pPredmet = nullptr;                  ///< the subject (not owned)
    CXList m_lstUcitelia;                            ///< teachers in the user's order (CUcitel, not owned)
    int m_nLength = 0;                               ///< periods per card minus one (0..7)
    int m_nCount = 1;                                ///< cards per week
    CObList m_lstKarty;                              ///< the lesson's cards (CKarta; the year owns them)
    std::array<CXList, kMaxSlots> m_aSlotUcebne;     ///< allowed-room lists of slots 0..6 (stored)
    std::array<CXList, kMaxSlots> m_aResolvedUcebne; ///< derived: real rooms each slot may take
    /// Derived: [section 0..3][slot] the real rooms of the optimal, normal, bad and
    /// emergency sections after expansion, each room in its best section only.
    std::array<std::array<CXList, kMaxSlots>, kSectionCount> m_aSectionUcebne;
    int m_nMinStudents = -1;        ///< smallest number of students; -1 = not set
    int m_nMaxStudents = -1;        ///< capacity; -1 = not set
    int m_nLegacy = 0;              ///< read from old archives, always 0
    int m_nSeminarId = -1;          ///< the seminar record the lesson was made from; -1 none
    int m_nSeminar = -1;            ///< 1 seminar lesson, 0 ordinary, -1 undecided after a reset
    int m_nReservedA = 0;           ///< kept from load to store (not reset)
    CObject* m_pLink = nullptr;     ///< linked object (not stored)
    int m_nWeekCycle = 1;           ///< length of the week cycle, 1..8
    std::array<int, kMaxWeekCycle> m_aCycleWeeks{1, 1, 1, 1, 1, 1, 1, 1};  ///< non-zero: takes place in week i+1
    int m_nReservedB = -1;          ///< kept from load to store
    CXList m_lstSeminarTriedy;      ///< seminar classes (CTrieda, not owned), each once
    int m_nSeminarGroup = -1;       ///< seminar group number; -1 = none
    int m_nWork = -1;               ///< work value (not stored, not copied)
    std::string m_strWork;          ///< work text (not stored, not copied)
    std::uint8_t m_bWork = 0;       ///< work flag (not stored, not copied)
    std::array<int, 2> m_aWork{};   ///< work values (not stored, not copied)
    CTerm* m_pTermDef = nullptr;    ///< which terms the lesson may use (not owned)
    int m_nTerms = 0;               ///< the lesson's own terms mask within the definition; 0 = none chosen
    CDen* m_pDenDef = nullptr;      ///< which days the cards may use (not owned)
    CTyzden* m_pTyzdenDef = nullptr; ///< which weeks the cards may use (not owned)
    int m_nReservedC = 0;           ///< kept from load to store (not reset)
    int m_nMinutes = -1;            ///< minutes of one meeting; -1 = not set
    std::array<std::string, 2> m_strWorkTexts;  ///< work texts (not stored); [1] is read by card labels
    int m_nDistribution = 0;        ///< 1: the cards are to be spread ("U" in JSON)
    std::string m_strOwnSubjectText; ///< shown instead of the subject's name when not empty
    std::string m_strAltCardText1;  ///< printed in place of the lesson label for design variant 1
    std::string m_strAltCardText0;  ///< the same for variant 0

    // --- identity ---------------------------------------------------------------------
    int GetObjectTypeCode() const override { return ObjectTypeLesson; }
    CObject* GetLinkedObject() const { return m_pLink; }
    int GetSlotCount() const { return m_nSlotCount; }
    bool IsSeminar() const { return m_lstSeminarTriedy.GetCount() > 0; }
    CXList& GetSlotList(int nSlot) { return m_aSlotUcebne[static_cast<std::size_t>(nSlot)]; }
    const CXList& GetSlotList(int nSlot) const { return m_aSlotUcebne[static_cast<std::size_t>(nSlot)]; }

    // --- construction, copy, year -------------------------------------------------------
    /// Resets every field of the reset table; with a source (after normalising the
    /// source's slots) copies the lesson's data from it. Card texts, cards, the linked
    /// object, the work fields and the reserved values are not copied. With the lesson
    /// itself as source only the normalisation runs.
    void InitFrom(CHodina* pSrc = nullptr);
    /// Sets the owner and fills missing term, day and week definitions from the year.
    void AttachToRok(CRok* pRok);
    /// Archive form (every version gate of the lesson); ids are resolved against the
    /// owning year's lists at once.
    void Serialize(CArchive& ar) override;
    /// The model side of an edit: takes the lesson out of the year with its cards,
    /// copies the edited lesson, applies subject/count/length when given (null / -1 keep
    /// the copy's), adds it back with its missing cards, adds it to the students of the
    /// first list that request its subject and of the second that have a course request
    /// for it, and removes students from lessons of foreign classes. Needs a year.
    void ApplyEdit(CHodina& edited, CPredmet* pPredmet, int nCount, int nLength,
                   const CObList* pZiaci1 = nullptr, const CObList* pZiaci2 = nullptr);
    /// Removes repeated seminar classes, keeping the first occurrence.
    void DropRepeatedSeminarTrieda();
    /// ReleaseCardUcebnaIfDisallowed, then one empty slot becomes no slot.
    void NormalizeUcebnaSlots();

    // --- JSON ---------------------------------------------------------------------------
    /// The common members, then "subjectid", "count", "distrib", "durationperiods",
    /// "groupids", "teacherids", "classids", "seminargroup", "metaclassroomidss", "terms",
    /// "termsdefid", "daysdefid", "weeksdefid", "minstudents", "maxstudents", "minutes",
    /// "texts".
    void ExchangeJson(JSONNode& node, bool bWrite) override;

    // --- room slots ---------------------------------------------------------------------
    /// One slot holding "*subject", "*teacher" or "*home" (by what the subject and
    /// teachers allow); the slot count becomes 1.
    void SetDefaultUcebnaSlot();
    /// Rebuilds the resolved rooms and the four section lists of every slot.
    void RebuildSlotUcebna();
    /// Every slot in use gets a copy of the list (a lesson without slots gets one when
    /// the list is not empty); then rebuild and DropDisallowedCardUcebna.
    void SetSameUcebnaForAllSlots(const CObList& list);
    /// Moves every room of each section of the selection into that section of every
    /// slot in use (a lesson without slots gets one when the selection is not empty).
    void SetUcebnaFromSelection(const CObList& selection);
    /// Removes every occurrence of the room from the slot, rebuilds and releases the
    /// card rooms that are no longer allowed.
    void RemoveFromSlotList(CUcebna* pUcebna, int nSlot);
    /// Removes the room from every slot list (not only those in use); true when it was there.
    bool RemoveUcebnaFromAllSlots(const CUcebna* pUcebna);
    /// On: appends the year's special room of the kind unless the slot holds one;
    /// off: removes every entry of that kind.
    void SetSlotSpecialUcebna(int nKind, int nSlot, bool bOn);
    /// The same with a mode: 1 on, 0 off, other values do nothing.
    void SetSlotUcebnaById(int nKind, int nSlot, int nMode);
    /// True when the slot list holds an entry of that special kind (0 = a real room).
    bool HasSlotMetaUcebna(int nKind, int nSlot) const;
    /// Moves each room of the list into that section (5..8) of the slot.
    void MoveUcebnaListToSlotSection(int nSlot, const CObList& list, int nSection);
    void AddSlotUcebny(int nSlot, const CObList& list, int nSection) { MoveUcebnaListToSlotSection(nSlot, list, nSection); }
    /// Unless bKeep: removes every real room from the slot, then NormalizeSlotUcebny.
    void RemoveSlotRealUcebny(int nSlot, bool bKeep);
    /// Puts every slot list in use back into section order (optimal, normal, bad, emergency).
    void SortSlotSections();
    /// Puts all seven slot lists into their normal sectioned form.
    void NormalizeSlotUcebny();
    /// Empties the list and fills it with the rooms a special choice stands for (1 home
    /// rooms, 2 shared rooms, 3 the teachers' allowed-room lists one after another, 4 the
    /// subject's allowed-room list); other kinds leave the list untouched.
    void GetUcebnaOfSpecialKind(int nKind, CObList& out) const;
    /// Appends the home rooms of the lesson's classes (seminar classes first), each once.
    void CollectHomeUcebna(CObList& out) const;
    /// For placed cards: a room not among the slot's resolved rooms leaves the card (and
    /// the room's card list); unregistered slots are cleared.
    void DropDisallowedCardUcebna();
    /// For placed cards: when a slot's room is not allowed, all the card's rooms are released.
    void ReleaseCardUcebnaIfDisallowed();
    /// Text of one slot: real rooms and section captions (special choices too with bAll).
    std::string GetSlotUcebnaText(int nSlot, bool bAll) const;
    /// The slot texts of all slots in use joined with ",".
    std::string GetUcebnaSlotsText(bool bAll) const;

    // --- term rules -----------------------------------------------------------------------
    /// Brings the definitions, the terms mask and the cards' day and week masks in line.
    void ValidateTermTyzdenDen();
    /// The terms mask for a card position (nIndex -1: the lesson's own when valid).
    int GetEffectiveTerms(int nIndex) const;
    /// Periods per week that the lesson gives in the terms and weeks of the masks.
    double GetPeriodsPerWeekFor(int nTermsMask, int nWeeksMask) const;
    /// Periods per card (length + 1).
    int GetPeriodsPerCard() const { return m_nLength + 1; }

    // --- student limits -------------------------------------------------------------------
    /// The lesson's maximum, else the subject's default maximum, else -1.
    int GetMaxStudents() const;
    /// GetMaxStudents narrowed by the rooms of a single slot.
    int GetCapacity() const;
    /// GetMaxStudents as text, "" when -1.
    std::string GetMaxStudentsText() const;
    /// -9999 without a maximum; else students of the groups minus the maximum.
    int GetFreePlaces() const;

    // --- seminar groups ---------------------------------------------------------------------
    /// Numbers a seminar lesson of its first seminar class and subject (see .cpp).
    void AssignSeminarGroupNumber();
    /// (subject id * 100 + class id) * 1000 (+ seminar group number for a seminar lesson).
    double GetSortKey() const;

    // --- a few queries the record itself needs -------------------------------------------
    /// The first seminar class, else the class of the first group, else null.
    CTrieda* GetMainTrieda() const;
    /// Empties the list; the seminar classes (when asked), then each group's class once.
    void CollectTrieda(CObList& out, bool bSeminarFirst) const;
    /// Appends the teachers of the list that are not yet the lesson's.
    void AppendUcitelList(const CObList& list);
    /// The first placed / unplaced card, or null.
    CKarta* FindPlacedKarta() const;
    CKarta* FindUnplacedKarta() const;
    /// Teachers' names (short names with bShort) joined with ","; the first teacher first when
    /// it is one of the lesson's; "#3118" translated without teachers; empty with bOmitSingle
    /// and fewer than two teachers.
    std::string GetUcitelText(bool bOmitSingle = false, bool bShort = false, const CUcitel* pFirst = nullptr) const;
    /// Sum of the groups' student counts (only those of the class when given); -1 as soon
    /// as a counted group has a negative count.
    int GetZiakCount(const CTrieda* pTrieda = nullptr) const;

    // --- texts (CHodina_Text.cpp) -----------------------------------------------------------
    /// The own subject text when set; "n/a" without a subject; else the subject's name with
    /// " (N)" for seminar group N >= 1, or (bShort) its short name (its number with bNumber when
    /// it has one) with N appended ("-" first when the text ends in a digit).
    std::string GetPredmetText(bool bShort, bool bNumber = false) const;
    /// The teachers' short names joined with ",".
    std::string GetUcitelShortText() const;
    /// Class names joined with ",": the given class first when a group belongs to it, then
    /// the other groups' classes, then the seminar classes, each once; "#2825" without any.
    std::string GetTriedaNamesFirst(const CTrieda* pFirst) const;
    /// Short names of the seminar classes (when asked) and the groups' classes, each once,
    /// joined with ", "; "#2825" when there is none.
    std::string GetTriedaShortNames(bool bWithSeminar) const;
    /// Per group the short name of its class, joined with "/"; "#2825" without groups.
    std::string GetSkupinaTriedaShortNames() const;
    /// The lesson as a menu names it (the card menu's header, a card's entry in a list of
    /// cards): the subject, the groups' classes and the teachers' short names, joined by " - ".
    std::string GetMenuCaption() const;
    /// Group names joined with "/": the seminar text per seminar class (unless bNoSeminar),
    /// then the groups that are not automatic (entire-class groups only when wanted or when
    /// the lesson mixes them with parts); with bOnce and a single distinct name only once.
    std::string GetSkupinaNamesText(bool bOnce, bool bNoSeminar, bool bEntireClass) const;
    /// The seminar text for a seminar lesson; else the group names joined with "," (an
    /// automatic group gives the seminar text once per class).
    std::string GetTriedaSkupinaText() const;
    /// GetTriedaNamesFirst without a first class, then " (groups)" when GetSkupinaNamesText
    /// (once) is not empty.
    std::string GetTriedaAndSkupinaText() const;

    // --- queries and texts of the dialogs and imports (CHodina_Query.cpp) -------------------
    /// Cards per week as text: the number alone with the year's first "any one day" entry as
    /// day definition; otherwise the number (left out when 1) and the definition's short name.
    std::string GetCountText() const;
    /// The reverse of GetCountText: the leading digits give the count (below 1 or 1000 and
    /// more: 1), the rest names a days entry (name, then short name); without one the day
    /// definition becomes the year's default. Nothing changes for the current text.
    void SetCountText(const std::string& text);
    /// Periods per card as decimal text.
    std::string GetLengthText() const;
    /// The caption of n periods (1..8): "#2704", "#1645", "#1646", then "4".."8".
    static std::string GetLengthCaption(int nPeriods);
    /// Stores the own subject text; a non-empty text switches the year's own-text flag on.
    void SetOwnSubjectText(const std::string& text);
    /// Groups (automatic groups of one class counted once when the lesson has seminar
    /// classes) plus the seminar classes not yet counted.
    int CountTriedaUnits() const;
    /// One of the classes is a seminar class of the lesson or the class of one of its groups.
    bool ContainsAnyTrieda(const CObList& triedy) const;
    /// One of the lesson's teachers is in the list.
    bool SharesUcitel(const CObList& ucitelia) const;
    /// A teacher in the teacher list, the lesson's subject, or a class of the lesson.
    bool ContainsObject(const CObject* pRecord) const;
    /// Some group is not an entire-class group.
    bool HasPartialSkupina() const;
    /// One of the cards covers the position.
    bool HasKartaAt(int t, int w, int d, int p) const;
    /// Teachers other than the given one joined with " / " (long names for two teachers,
    /// short names for more); empty with fewer than two teachers.
    std::string GetOtherUcitelText(const CUcitel* pUcitel) const;
    /// Periods of the unplaced cards as decimal text.
    std::string GetUnplacedPeriodsText() const;
    /// The groups' classes (each once) joined with ", "; "#2825" without groups.
    std::string GetTriedaNames() const;
    /// "#2645" and "class(group) " per class when the lesson has two or more groups and
    /// seminar classes together; empty otherwise.
    std::string GetSkupinaDetailText() const;
    /// The rooms a special choice of kind 1..4 stands for, with section captions.
    std::string GetSlotContentText(int nKind) const;
    /// The short names of the resolved rooms of every slot in use, joined with ",".
    std::string GetAllowedUcebnaText() const;
    /// Names of the groups that are neither entire-class nor automatic, joined with ","; a
    /// seminar lesson then adds "seminargroup:" and its number.
    std::string GetSkupinaSubstText() const;
    /// GetTriedaShortNames with seminar classes, " " and GetSkupinaNamesText (once).
    std::string GetTriedaSkupinaShortText() const;
    /// Empties the list and appends the student lists of all groups (repeats kept).
    void CollectZiak(CObList& out) const;
    /// The one-line description of the clipboard import, with one room line per slot in use.
    std::string GetDescriptionText() const;
    /// The clipboard import's check: lines for a missing subject or teacher and a length out of
    /// range, then GetDescriptionText.
    std::string GetImportCheckText() const;
    /// Paste: "#2704", "#1645", "#1646" or a leading number gives the periods; true for 1..30.
    bool SetLengthFromText(const std::string& text);
    /// Paste: teachers by long, then short name ("/" or "," between); new ones go to the
    /// front; names that match nothing are added to the unmatched text.
    void SetUcitelFromText(const std::string& text, std::string& unmatched);
    /// Paste: class items paired with group items (the seminar word makes a seminar class,
    /// an empty item the entire class), then the remaining classes' entire-class groups.
    void SetTriedaSkupinaFromText(const std::string& classText, const std::string& groupText,
                                  std::string& unmatchedClasses, std::string& unmatchedGroups);
    /// Exchange row: periods per card (15, 43), periods per week (16), capacity (34),
    /// seminar group (62) and locked (78); other columns go to the base.
    std::string GetDbColumnValue(int nField, IDbColumnContext* pContext) const override;
    bool SetDbColumnValue(int nField, const std::string& value, IDbColumnContext* pContext) override;

private:
    void SetSlotSpecialUcebnaNoRebuild(int nKind, int nSlot, bool bOn);
    void NormalizeOneSlot(int nSlot);
    void ClearDerivedUcebne();
    void RebuildOneSlot(int nSlot);
    void ExpandInto(const CObList& entries, CXList& out, int nDepth, unsigned& nExpandedKinds) const;
    void ExpandSourceSection(const CObList& section, int nSourceKind, CXList& out) const;
};
