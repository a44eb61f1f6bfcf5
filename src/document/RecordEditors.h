#pragma once
// What the document's record commands (Teachers, Subjects, Rooms) need of the record
// editors, whose dialogs sit above the document. The application installs the editors at
// start; without them the commands tell the user that they are not available.

class CHodina;
class CObject;
class CPuxDoc;

/// The commands of one record (its grid row's menu, its list's buttons).
inline constexpr int kRecordCommandEdit = 42728;      ///< the record's edit dialog
inline constexpr int kRecordCommandDetails = 38966;   ///< its constraints (details) dialog
inline constexpr int kRecordCommandTimeOff = 38967;   ///< its time-off grid
inline constexpr int kRecordCommandWorkload = 38968;  ///< its lessons (workload dialog)
inline constexpr int kRecordCommandDivisions = 38972; ///< a class's divisions
/// A basic card relationship's even-distribution settings, then its dialog.
inline constexpr int kRecordCommandEvenDistribution = 1516;

/// The dialogs of the whole school year.
inline constexpr int kYearCommandBuildings = 32778;   ///< the buildings and their options
inline constexpr int kYearCommandMassChange = 41152;  ///< mass change of lessons
inline constexpr int kYearCommandWorkload = 45768;    ///< every lesson of the year
inline constexpr int kYearCommandRelationships = 38961;  ///< the card relationships
inline constexpr int kYearCommandStudents = 41008;       ///< the students and their course requests
inline constexpr int kYearCommandDefineViews = 35782;    ///< the list of the view definitions
inline constexpr int kYearCommandEditView = 35783;       ///< the current view definition
inline constexpr int kYearCommandImportClipboard = 41154;  ///< a table pasted from the clipboard

/// The record lists the editors show (the order of the new-timetable data pages).
enum ERecordListKind { RecordListSubjects = 0, RecordListClasses = 1, RecordListRooms = 2, RecordListTeachers = 3 };

class IRecordEditors {
public:
    virtual ~IRecordEditors() = default;
    /// Opens the list of the document's records of the kind, from which the user adds, edits
    /// and deletes them. True when the school year changed.
    virtual bool EditRecordList(CPuxDoc& doc, int nKind) = 0;
    /// The same list with the record selected (null: none). True when the school year changed.
    virtual bool EditInWizard(CPuxDoc& doc, int nKind, CObject* /*pRecord*/) { return EditRecordList(doc, nKind); }
    /// Runs the new-timetable wizard on the document's year. True when the school year changed;
    /// bCancelled tells whether the user left it with Close (or Esc) rather than Finish.
    virtual bool RunNewTimetableWizard(CPuxDoc& /*doc*/, bool& bCancelled) {
        bCancelled = false;
        return false;
    }
    /// Runs one of the record's commands (kRecordCommand*). True when the school year changed;
    /// false too for a command the record has not.
    virtual bool RunRecordCommand(CPuxDoc& /*doc*/, CObject* /*pRecord*/, int /*nCommand*/) { return false; }
    /// Runs a dialog of the whole school year (kYearCommand*). True when the year changed.
    virtual bool RunYearCommand(CPuxDoc& /*doc*/, int /*nCommand*/) { return false; }
    /// Asks how much of the timetable the delete-timetable command takes away: scope 0 the
    /// unlocked cards, 1 all cards; with rooms only, the cards lose their rooms instead of their
    /// places. False when the user cancelled.
    virtual bool AskDeleteTimetable(int& /*nScope*/, bool& /*bRoomsOnly*/) { return false; }
    /// Opens the lesson dialog on the lesson, or on a new lesson when it is null; the hint (a
    /// teacher, class, group, subject or room, or null) fills the new lesson's first fields.
    /// True when the school year changed (the lesson was added or edited and OK pressed).
    virtual bool EditLesson(CPuxDoc& /*doc*/, CHodina* /*pLesson*/, CObject* /*pHint*/) { return false; }
};

IRecordEditors* GetRecordEditors();
/// Installs the editors (null: none).
void SetRecordEditors(IRecordEditors* pEditors);
