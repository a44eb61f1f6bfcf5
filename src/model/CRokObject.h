#pragma once
// CRokObject: the base of every school-year record. It carries the record id,
// the table kind, the owning year, colours, custom fields, print designs and
// the flags every record has, and the virtual operations every record answers:
// its archive form, its JSON form, its exchange row and its list columns.

#include <cstdint>
#include <memory>
#include <string>

#include "core/CXList.h"
#include "core/Defs.h"
#include "model/CRokObjectBase.h"

class CArchive;
class CCustomFields;
class CFastObList;
class CObList;
class CRok;
class CVolno;
class IDbColumnContext;
class JSONNode;

/// Font colour of a record that has no own font colour (palette-relative black).
inline constexpr COLORREF kDefaultFontColour = kPaletteRelativeMark;

class CRokObject : public CRokObjectBase {
    DECLARE_DYNCREATE(CRokObject)
public:
    CRokObject();
    ~CRokObject() override;
    CRokObject(const CRokObject&) = delete;
    CRokObject& operator=(const CRokObject&) = delete;

    // --- fields -----------------------------------------------------------------
    int m_nRecordId = 0;                 ///< the id files and exchanges store
    CRok* m_pRok = nullptr;              ///< owning school year, null until attached
    int m_nTableType = RokTableNone;     ///< RokTableType; set by CreateCustomFields
    std::unique_ptr<CCustomFields> m_pCustomFields;  ///< null until CreateCustomFields
    COLORREF m_rgbColor;                 ///< a random entry of palette entries 0..131 at construction
    bool m_bOwnFontColor = false;        ///< the record uses its own font colours
    COLORREF m_rgbFontScreen = kDefaultFontColour;
    COLORREF m_rgbFontPrint = kDefaultFontColour;
    COLORREF m_rgbFontPrint2 = kDefaultFontColour;
    std::string m_strPictureName;
    /// A list the subclass keeps here (a lesson its room-slot lists, a subject its
    /// allowed rooms); owned by the subclass that sets it, null in the base.
    CObList* m_pList = nullptr;
    int m_nSlotCount = 1;                ///< number of room slots
    /// The record's time-off grid; owned by the subclass that creates it, null in the base.
    CVolno* m_pVolno = nullptr;
    CXList m_lstHodiny;                  ///< lessons that refer to the record (not owned)
    /// Assigned print designs: ";"-separated entries "slot|design name".
    std::string m_strPrintDesigns;
    bool m_bEnabled = true;              ///< active flag (a relationship's switch); in the common part
    float AnalysisValue = -1.0f;         ///< 0..1 from the generation analysis, -1 = no value
    std::string m_strSavedName;          ///< name kept by the name swap
    std::string m_strSavedShortName;
    int m_nStarMark = 0;                 ///< 0 none, 1..4 the star colours
    bool m_bVisible = true;
    int m_nHighlight = 0;                ///< highlight mark of the views
    std::string m_strDbId;               ///< foreign id of an exchange ("%DBID")
    std::string m_strTempId;             ///< temporary id of an exchange ("%TEMPID"); not stored

    // --- identity ---------------------------------------------------------------
    int GetRecordId() const override { return m_nRecordId; }
    CRok* GetOwningRok() const override { return m_pRok; }
    /// Sets the owning year (the list readers call it before Serialize).
    void AttachOwner(CObject* pOwner) override;
    /// Format version of the file at hand: the year's, or kCurrentFileVersion without one.
    int GetFileVersion() const;
    /// JSON table name of the record's table kind (empty when it has none).
    const char* GetJsonTableName() const;

    // --- names and colours ------------------------------------------------------
    /// Store the name / short name when it differs; true when it changed.
    virtual bool SetName(const std::string& name);
    virtual bool SetShortName(const std::string& name);
    /// Removes control characters other than tab, CR and LF from the name and short name.
    void RemoveControlCharsFromNames();
    /// Gives the record a new 64-bit unique id.
    virtual void NewChrId();
    /// Renews the unique id when the name or the short name differs from the old ones.
    void UpdateChrIdOnRename(const std::string& oldName, const std::string& oldShortName);
    virtual COLORREF GetColor() const { return m_rgbColor; }
    /// Lightens a colour read from an old archive when it is too dark to read text on.
    void AvoidDarkColor();
    /// The picture name, else "subject", "class", "room" or "teacher" by table kind.
    std::string GetDefaultPictureName() const;
    /// The record's number text (classes, subjects, teachers have one); empty in the base.
    virtual std::string GetNumberText() const { return {}; }

    // --- custom fields and print designs -------------------------------------------
    /// Creates the custom fields for a custom-field table and sets the matching table kind.
    void CreateCustomFields(int nCustomFieldTable);
    /// The custom field's value, "" when the record has no such field.
    std::string GetCustomFieldValue(const std::string& name) const;
    /// The design name of a print slot, empty when none is assigned.
    std::string GetPrintDesignName(int nSlot) const;
    /// Stores "slot|name" in the print design list, replacing the slot's entry (an empty name removes it).
    void SetPrintDesignName(int nSlot, const std::string& name);

    // --- forms ------------------------------------------------------------------
    /// The common record part; every record calls it first, in both directions. Loading
    /// cleans control characters from the names unless the year is a working copy.
    void Serialize(CArchive& ar) override;
    /// The common JSON members ("name", "short", "color", "id", "zelqachrid", the font
    /// colours, then "customfields"); bWrite true writes the record into the node.
    virtual void ExchangeJson(JSONNode& node, bool bWrite);
    /// Common exchange columns: 0-2 keys, 5 name, 6 short, 38 unique id, 51 colour,
    /// 98-107 custom fields; empty for others.
    virtual std::string GetDbColumnValue(int nField, IDbColumnContext* pContext) const;
    /// The setter of the same columns; false for a column it does not handle or a value it cannot take.
    virtual bool SetDbColumnValue(int nField, const std::string& value, IDbColumnContext* pContext);
    /// List column texts: 1 name, 2 short name, 3 picture name; a negative id names a
    /// custom field (CCustomFields::GetFieldColumnId); empty for other ids.
    virtual std::string GetColumnText(int nColumn) const;
    /// A column evaluated for another record (a class's column for a subject); without a use
    /// of the context, GetColumnText.
    virtual std::string GetColumnTextFor(int nColumn, const CRokObject* pContext) const;
    /// Appends the record's properties (new CProperty items the caller deletes): id 0 without a
    /// caption, 1 name, 2 short name, 6 colour, 3 picture (kind 3), 5 note; records add theirs.
    virtual void GetProperties(CObList& out) const;
    /// Further properties a record kind offers; none in the base.
    virtual void GetExtraProperties(CObList& out) const;
    /// One property per custom field of the record (id: the field's negative column id).
    virtual void AddCustomFieldProperties(CObList& out, int nFlag) const;
    /// The record's note (its custom field "#3487"); records may give a default.
    virtual std::string GetNoteText() const;
    /// Stores the note in that custom field when it differs from GetNoteText (nothing for a
    /// record without custom fields).
    void SetNoteText(const std::string& text);
    /// The caption of the record's property with that id; empty when there is none.
    std::string GetPropertyCaption(int nId) const;
    /// Copies the common values (names, colours, picture, print designs, custom-field values,
    /// flags) of another record; ids, owner, lists and grids are not copied.
    void CopyCommonFrom(const CRokObject& src);

    // --- lessons and cards ------------------------------------------------------------
    // Lesson flags: bit 0 (1) all (every card, placed or not; a student: the class's answer),
    // bit 1 (2) seminar lessons too (lessons the record's classes take as seminar classes);
    // the views pass their display flags on unchanged.
    /// The record's own lesson collection (a class: its groups' lessons, with flag 1 its
    /// seminar lessons too); by default the year's lessons for which IsInLesson holds.
    virtual void AppendLessons(CFastObList& out, int nFlags) const;
    /// Appends the year's lessons in which the record takes part (IsInLesson), in the year's order.
    virtual void GetLessons(CFastObList& out, int nFlags) const;
    /// Appends the cards of the record's lessons (GetLessons) for which IsInCard holds;
    /// with flag bit 0 every card of those lessons.
    virtual void GetCards(CFastObList& out, int nFlags) const;
    /// The record takes part in the lesson; false in the base.
    virtual bool IsInLesson(const CObject* pLesson, int nFlags) const;
    /// The card is placed and the record takes part in its lesson.
    virtual bool IsInCard(const CObject* pCard, int nFlags) const;
    /// Appends without duplicates the record's placed cards at a position (-1 = any).
    virtual void CollectKartaAtSlot(CFastObList& out, int nTerm, int nWeek, int nDay, int nPeriod, int nFlags) const;
    /// Appends without duplicates the record's placed cards that share a position with the card.
    virtual void CollectKartaCollidingWith(CFastObList& out, const CObject* pCard, int nFlags) const;
    /// Every card that CollectKartaOverlappingKarta gives for the record stands in one
    /// course-group section with the card (true when there is none).
    bool OverlapsOnlySameSection(const CObject* pCard) const;
    /// The periods per week of the record's lessons as text (lesson descriptor text code 7,
    /// the record as context).
    virtual std::string GetPeriodsPerWeekText() const;

    // --- summary records ---------------------------------------------------------------
    /// The text that names the record in lists (the name; a summary record its own words).
    virtual std::string GetNameText() const;
    /// The record itself; a summary record the first record of its kind (null when none).
    virtual CRokObject* GetRealObject() const;

    // --- time off -------------------------------------------------------------------
    /// Number of (day, period) positions of the record's time-off grid that are available
    /// (4) or available if necessary (2) in the week (-1: in every week). -1 when the year
    /// has more than one term or the record has no year; every valid position counts for a
    /// record without a grid.
    int CountAvailablePeriods(int nWeek) const;
};

/// The first record of the list with that record id, or null.
CRokObject* FindRokObjectById(const CFastObList& list, int nId);

/// Empties the output list and fills it with the record's placed cards that share a term,
/// week, day and period with the placed card (rooms and every other record kind).
void CollectKartaOverlappingKarta(const CRokObject& record, const CObject* pKarta, CFastObList& out);
