#pragma once
// Substitution records and the day lists that hold them.
//
// A record says what happens on one day to one affected lesson period (CRurazuriziSKartou,
// kind 4) or supervision duty (CRurazuriziDozor, kind 3): the substitute, the room, whether it
// is cancelled or moved, the substitution type and a note. CSuplMan keeps one list per day of
// the school year (367) and owns the records.

#include <memory>
#include <string>
#include <vector>

class CArchive;
class CChybajuci;
class CDozor;
class CKarta;
class CRok;
class CSuplDoc;
class CSuplUcebna;
class CSuplUcitel;
class CTypSuplovania;

/// `SuplKind`.
enum SuplKind { SuplKindDuty = 3, SuplKindCard = 4 };
/// `SuplState`.
enum SuplState { SuplOpen = 0, SuplSettled = 1, SuplConflict = 2, SuplCleared = 4 };

inline constexpr int kSuplDayCount = 367;

class CRurazuriziAbstract {
public:
    explicit CRurazuriziAbstract(CSuplDoc* pDoc) : m_pDoc(pDoc) {}
    virtual ~CRurazuriziAbstract() = default;

    CSuplUcebna* m_pUcebna = nullptr;
    CChybajuci* m_pAbsence = nullptr;
    CSuplUcitel* m_pReplacedUcitel = nullptr;
    int m_nCancelled = 0;
    int m_nDay = -1;
    int m_nPeriod = -1;
    int m_nState = SuplOpen;
    std::string m_strWarning;
    CTypSuplovania* m_pType = nullptr;
    CSuplUcitel* m_pSubstitute = nullptr;
    CSuplDoc* m_pDoc = nullptr;
    std::string m_strNote;
    int m_nKind = 0;

    bool IsDuty() const { return m_nKind == SuplKindDuty; }
    /// The teacher the record replaces: the chosen one, else the absent teacher, else the
    /// lesson's (duty's) first teacher.
    virtual CSuplUcitel* GetOriginalTeacher() const;
    /// The period of the lesson or duty in the timetable.
    virtual int GetOriginalPeriod() const { return m_nPeriod; }
    /// The substitute's column: empty without one; "->" when the substitute is the original
    /// teacher; the original text, "->" and the substitute otherwise (plain: the substitute).
    std::string GetSubstituteText(bool bPlain) const;
    /// The record's one-line description, as lists and notices show it.
    virtual std::string GetDescription() const = 0;
    /// Open, or settled when a substitute is chosen or the lesson is cancelled.
    void UpdateState();
    virtual void Serialize(CArchive& ar, int nVersion);
};

class CRurazuriziSKartou : public CRurazuriziAbstract {
public:
    explicit CRurazuriziSKartou(CSuplDoc* pDoc) : CRurazuriziAbstract(pDoc) { m_nKind = SuplKindCard; }
    int m_nOffset = 0;   ///< which period of a multi-period card
    int m_nCardId = -1;  ///< the card's position in its timetable version's card list
    /// Which of the card's rooms the record replaces, when the user chose it (the edit
    /// dialog); null: the default of GetOriginalRoom.
    CSuplUcebna* m_pReplacedUcebna = nullptr;

    /// The card in the timetable version valid on the record's day (null when gone).
    CKarta* GetKarta() const;
    int GetOriginalPeriod() const override;
    CSuplUcitel* GetOriginalTeacher() const override;
    /// The room the record replaces: the replaced room when chosen; the closed room of a
    /// room's absence; for a teacher's absence the card's first room (none for "-");
    /// otherwise none.
    CSuplUcebna* GetOriginalRoom() const;
    /// The substitution-side rooms named like the card's rooms, in slot order (a name
    /// without one, as "-", gives null). True when the user chooses which one is replaced:
    /// the card has more than one and the record is no closed room's.
    bool HasOriginalRoomChoice(std::vector<CSuplUcebna*>* pRooms = nullptr) const;
    /// The room becomes the replaced room; the closed room of the record's absence is stored
    /// as none (it is replaced anyway). Marks the day changed.
    void SetOriginalRoom(CSuplUcebna* pRoom);
    /// The record has a room other than the one it replaces.
    bool IsRoomChanged() const { return m_pUcebna && m_pUcebna != GetOriginalRoom(); }
    /// The original period label; after a move "2->5".
    std::string GetPeriodText() const;
    std::string GetDescription() const override;
    void Serialize(CArchive& ar, int nVersion) override;
};

class CRurazuriziDozor : public CRurazuriziAbstract {
public:
    explicit CRurazuriziDozor(CSuplDoc* pDoc) : CRurazuriziAbstract(pDoc) { m_nKind = SuplKindDuty; }
    int m_nDutyId = -1;  ///< the duty's position in its timetable version's duty list

    CDozor* GetDozor() const;
    CSuplUcitel* GetOriginalTeacher() const override;
    std::string GetDescription() const override;
    void Serialize(CArchive& ar, int nVersion) override;
};

/// Raised when reading day lists of an archive older than 112, which this program cannot read.
class CSuplArchiveTooOld {};

class CSuplMan {
public:
    explicit CSuplMan(CSuplDoc* pDoc) : m_pDoc(pDoc) {}
    using DayList = std::vector<std::unique_ptr<CRurazuriziAbstract>>;
    std::vector<DayList> m_days = std::vector<DayList>(kSuplDayCount);
    CSuplDoc* m_pDoc;
    int m_nLoaded = 1;

    DayList& Day(int nDay) { return m_days.at(static_cast<std::size_t>(nDay)); }
    const DayList& Day(int nDay) const { return m_days.at(static_cast<std::size_t>(nDay)); }
    /// The day's card record for the card id and offset that replaces the teacher (null: any).
    CRurazuriziSKartou* FindCardRecord(int nDay, int nCardId, int nOffset, const CSuplUcitel* pUcitel) const;
    /// A new card record of the day, appended.
    CRurazuriziSKartou* NewCardRecord(int nDay, int nCardId, int nOffset, int nPeriod, CChybajuci* pAbsence);
    /// Adds a record; false (the caller keeps it) when an equal record exists.
    bool AddRecord(int nDay, std::unique_ptr<CRurazuriziAbstract>& pRecord);
    /// Negative when a goes before b: duties by period then id, cards by period then card.
    static int CompareRecords(const CRurazuriziAbstract& a, const CRurazuriziAbstract& b);
    /// Archive form: 367 times an int count, then each record as int kind and its fields.
    void Serialize(CArchive& ar, int nVersion);
    /// One day's part of that form: its count, then each record as int kind and its fields.
    void SerializeDay(CArchive& ar, int nDay, int nVersion);
};
