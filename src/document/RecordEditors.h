#pragma once
// What the document's record commands (Teachers, Subjects, Rooms) need of the record
// editors, whose dialogs sit above the document. The application installs the editors at
// start; without them the commands tell the user that they are not available.

class CObject;
class CPuxDoc;

/// The record lists the editors show (the order of the new-timetable data pages).
enum ERecordListKind { RecordListSubjects = 0, RecordListClasses = 1, RecordListRooms = 2, RecordListTeachers = 3 };

class IRecordEditors {
public:
    virtual ~IRecordEditors() = default;
    /// Opens the list of the document's records of the kind, from which the user adds, edits
    /// and deletes them. True when the school year changed.
    virtual bool EditRecordList(CPuxDoc& doc, int nKind) = 0;
    /// Runs a record command of the grid's row menu (42728 edit, 38966 constraints, 38972
    /// divisions) on the record; pbChanged tells whether the school year changed. False when
    /// the editors have no such command for the record.
    virtual bool RunRecordCommand(CPuxDoc& /*doc*/, CObject& /*record*/, int /*nCommand*/, bool& /*pbChanged*/) {
        return false;
    }
};

IRecordEditors* GetRecordEditors();
/// Installs the editors (null: none).
void SetRecordEditors(IRecordEditors* pEditors);
