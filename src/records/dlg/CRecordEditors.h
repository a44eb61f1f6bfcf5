#pragma once
// CRecordEditors: the record editors the application installs for the document: the record
// lists (the record-editing wizard, wizard/dlg/CWizardSheet), the new-timetable wizard, the
// records' own commands and the dialogs of the whole school year.

#include "document/RecordEditors.h"

class CObject;
class CWnd;

/// The record editors the application installs for the document (SetRecordEditors).
class CRecordEditors final : public IRecordEditors {
public:
    bool EditRecordList(CPuxDoc& doc, int nKind) override;
    bool EditInWizard(CPuxDoc& doc, int nKind, CObject* pRecord) override;
    bool RunNewTimetableWizard(CPuxDoc& doc, bool& bCancelled) override;
    bool RunRecordCommand(CPuxDoc& doc, CObject* pRecord, int nCommand) override;
    bool RunYearCommand(CPuxDoc& doc, int nCommand) override;
    bool AskDeleteTimetable(int& nScope, bool& bRoomsOnly) override;
    bool EditLesson(CPuxDoc& doc, CHodina* pLesson, CObject* pHint) override;
};

/// Opens the time-off dialog on the record's grid. True when OK stored it (or the grid was
/// copied to other records).
bool EditRecordTimeOff(CObject* pRecord, CWnd* pParent = nullptr);
/// Opens the workload dialog on the record's lessons. True when lessons were deleted.
bool EditRecordLessons(CObject* pRecord, CWnd* pParent = nullptr);

CRecordEditors& GetDialogRecordEditors();
