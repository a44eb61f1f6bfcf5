/*
 * Connects the document's commands to the dialogs that carry them out. RunRecordCommand picks the
 * dialog by the record's type and the command, RunYearCommand by the command alone, and both pass
 * list, wizard and lesson work to helpers. What comes back is whether the caller should treat the
 * data as changed, which often differs from whether OK was pressed, because several dialogs write
 * while they are open. Each route that needs the school year returns false when the document has
 * none.
 */
#include "records/dlg/CRecordEditors.h"

#include <string>

#include "core/StringUtil.h"
#include "document/CPositionsRecord.h"
#include "document/CPuxDoc.h"
#include "exchange/dlg/CImportClipboard.h"
#include "lessons/CVztahObject.h"
#include "lessons/dlg/CHodinaDlg.h"
#include "lessons/dlg/CVztahyDlg.h"
#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CDefNastavenie.h"
#include "records/CPohlad.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/dlg/CBudovyDlg.h"
#include "records/dlg/CDelenieDlg.h"
#include "records/dlg/CMassChangeDlg.h"
#include "records/dlg/CPredmetDetailsDlg.h"
#include "records/dlg/CPredmetDlg.h"
#include "records/dlg/CTriedaDlg.h"
#include "records/dlg/CUcebnaDlg.h"
#include "records/dlg/CUcitelDetailsDlg.h"
#include "records/dlg/CUcitelDlg.h"
#include "records/dlg/CUvazokDlg.h"
#include "records/dlg/CVolnoDlg.h"
#include "records/dlg/CZmazatPuxvrhDlg.h"
#include "students/CCourseGroup.h"
#include "students/dlg/CCourseGroupsDlg.h"
#include "students/dlg/CStudentSections.h"
#include "students/dlg/CStudentsDlg.h"
#include "ui/CPopupMenu.h"
#include "views/dlg/CPohladyDefinujDlg.h"
#include "wizard/dlg/CWizardSheet.h"

// Finds the workload kind from the record's type. A year object that is none of the four tested
// types keeps the student kind. The dialog's own change flag is returned, since its closing button
// says nothing about lessons altered earlier.
bool EditRecordLessons(CObject* pRecord, CWnd* pParent) {
    auto* pRokObject = dynamic_cast<CRokObject*>(pRecord);
    if (!pRokObject || !pRokObject->m_pRok) return false;
    int nKind = UvazokStudent;
    if (dynamic_cast<CUcitel*>(pRecord)) nKind = UvazokTeacher;
    if (dynamic_cast<CPredmet*>(pRecord)) nKind = UvazokSubject;
    if (dynamic_cast<CUcebna*>(pRecord)) nKind = UvazokRoom;
    if (dynamic_cast<CTrieda*>(pRecord)) nKind = UvazokClass;
    CUvazokDlg dlg(pRokObject, nKind, pRokObject->m_pRok, pParent);
    dlg.DoModal();
    return dlg.m_bChanged;
}

// Needs the record's time-off grid but not its year. The change flag is read after DoModal, so
// copies made to other records count even when the dialog is cancelled.
bool EditRecordTimeOff(CObject* pRecord, CWnd* pParent) {
    auto* pRokObject = dynamic_cast<CRokObject*>(pRecord);
    if (!pRokObject || !pRokObject->m_pVolno) return false;
    CVolnoDlg dlg(pRokObject->m_pVolno, pRokObject->GetName(), {}, pParent);
    return dlg.DoModal() == IDOK || dlg.m_bChangedOthers;
}

// Tries the types in order: relationships go to their own handler, course groups know only the
// edit command, classes have a switch of their own, and the remaining types share the last switch.
bool CRecordEditors::RunRecordCommand(CPuxDoc& doc, CObject* pRecord, int nCommand) {
    if (!pRecord) return false;
    if (dynamic_cast<CVztahObject*>(pRecord)) return RunRelationshipCommand(doc, pRecord, nCommand);
    if (auto* pGroup = dynamic_cast<CCourseGroup*>(pRecord))
        return nCommand == kRecordCommandEdit && CCourseGroupDlg(pGroup).DoModal() == IDOK;
    auto* pUcitel = dynamic_cast<CUcitel*>(pRecord);
    auto* pPredmet = dynamic_cast<CPredmet*>(pRecord);
    auto* pUcebna = dynamic_cast<CUcebna*>(pRecord);
    // A class leaves this block only for commands it does not handle here, such as time off and
    // workload, which the shared switch below runs for every type.
    if (auto* pTrieda = dynamic_cast<CTrieda*>(pRecord)) {
        switch (nCommand) {
        case kRecordCommandEdit: return CTriedaDlg(pTrieda).DoModal() == IDOK;
        // The dialog is a named variable because it is asked, after it has closed, what it changed
        // outside its own OK.
        case kRecordCommandDetails: {
            CTriedaDetailyDlg dlg(pTrieda);
            return dlg.DoModal() == IDOK || dlg.OtherClassesChanged() || dlg.AdvancedOpened() || dlg.PositionsChanged();
        }
        case kRecordCommandDivisions: {
            CDeleniaDefDlg dlg(pTrieda);
            dlg.DoModal();
            return dlg.Changed();
        }
        default: break;
        }
    }
    switch (nCommand) {
    case kRecordCommandTimeOff: return EditRecordTimeOff(pRecord);
    case kRecordCommandWorkload: return EditRecordLessons(pRecord);
    case kRecordCommandEdit:
        if (pUcitel) return CUcitelDlg(pUcitel, nullptr).DoModal() == IDOK;
        if (pPredmet) return CPredmetDlg(pPredmet).DoModal() == IDOK;
        if (pUcebna) {
            // The result is kept aside so that the room caches can be rebuilt before returning,
            // after Cancel as well.
            const bool bOk = CUcebnaDlg(pUcebna).DoModal() == IDOK;
            if (pUcebna->m_pRok) pUcebna->m_pRok->RebuildUcebnaCaches();
            return bOk;
        }
        return false;
    case kRecordCommandDetails:
        // The details dialogs change the record whatever their end: the views are updated after.
        if (pUcitel) CUcitelDetailyDlg(pUcitel).DoModal();
        if (pPredmet) CPredmetDetailsDlg(pPredmet).DoModal();
        if (pUcebna) {
            CUcebnaDetailsDlg(pUcebna).DoModal();
            if (pUcebna->m_pRok) pUcebna->m_pRok->RebuildUcebnaCaches();
        }
        // True for a teacher, subject or room even after Cancel; any other record opened no dialog
        // and gives false.
        return pUcitel || pPredmet || pUcebna;
    default: return false;
    }
}

// Each case builds its dialog on the year and reports a change in the way that dialog allows: by
// its flag, by its result, or always true where the end is not examined.
bool CRecordEditors::RunYearCommand(CPuxDoc& doc, int nCommand) {
    CRok* pRok = doc.m_pRok;
    if (!pRok) return false;
    switch (nCommand) {
    case kYearCommandBuildings: {
        CBudovyDlg dlg(pRok);
        const bool bOk = dlg.DoModal() == IDOK;
        return bOk || dlg.m_bChanged;
    }
    // No record is passed, so the workload dialog opens for the whole year, starting with the
    // subject kind.
    case kYearCommandWorkload: {
        CUvazokDlg dlg(nullptr, UvazokSubject, pRok);
        dlg.DoModal();
        return dlg.m_bChanged;
    }
    case kYearCommandMassChange: {
        CMassChangeDlg dlg(pRok);
        dlg.DoModal();
        return dlg.m_bChanged;
    }
    case kYearCommandRelationships: return RunRelationshipsList(doc);
    case kYearCommandImportClipboard: return RunClipboardImport(*pRok, -1);
    case kYearCommandDefineViews: {
        CPohladyDefinujDlg dlg(pRok);
        dlg.DoModal();
        return true;
    }
    case kYearCommandEditView: {
        CPohlad* pPohlad = pRok->GetCurrentPohlad();
        if (!pPohlad) return false;
        // A custom view is edited whole; any other only in its card texts and colours.
        if (pPohlad->IsCustom()) {
            CPohladDlg dlg(pPohlad);
            dlg.DoModal();
        } else {
            CCustomizeCardsInPohladDlg dlg(pPohlad);
            dlg.DoModal();
        }
        return true;
    }
    case kYearCommandStudents: {
        // Every change of the students dialog goes into the year at once, whatever its end.
        if (!CStudentSections::ConfirmClassesInUse(*pRok, nullptr)) return false;
        CStudentsDlg dlg(pRok);
        dlg.DoModal();
        return true;
    }
    default: return false;
    }
}

// The two outputs are written only after OK; on Cancel the caller's values stay as they were.
bool CRecordEditors::AskDeleteTimetable(int& nScope, bool& bRoomsOnly) {
    CZmazatPuxvrhDlg dlg;
    if (dlg.DoModal() != IDOK) return false;
    nScope = dlg.m_nScope;
    bRoomsOnly = dlg.m_bRoomsOnly;
    return true;
}

bool CRecordEditors::EditRecordList(CPuxDoc& doc, int nKind) { return EditInWizard(doc, nKind, nullptr); }

// Kinds are accepted by range, so a new kind must be numbered between subjects and teachers to get
// through. Any other kind ends in a message instead of the wizard.
bool CRecordEditors::EditInWizard(CPuxDoc& doc, int nKind, CObject* pRecord) {
    if (!doc.m_pRok) return false;
    if (nKind < RecordListSubjects || nKind > RecordListTeachers) {
        tyvBox(TranslateText("#4390"), "", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    return RunWizardSheet(doc, kPuxSheetRecords, nKind, pRecord);
}

// The return value and bCancelled are independent: the wizard may have changed the year and still
// have been cancelled. nEnd starts as IDCANCEL, so a sheet that ends without setting it counts as
// cancelled. Without a year the wizard does not run and bCancelled stays false.
bool CRecordEditors::RunNewTimetableWizard(CPuxDoc& doc, bool& bCancelled) {
    bCancelled = false;
    if (!doc.m_pRok) return false;
    int nEnd = IDCANCEL;
    const bool bChanged = RunWizardSheet(doc, kPuxSheetNewTimetable, RecordListClasses, nullptr, &nEnd);
    bCancelled = nEnd == IDCANCEL;
    return bChanged;
}

// The hint is handed on as a year object, the only form EditLessonOfYear takes.
bool CRecordEditors::EditLesson(CPuxDoc& doc, CHodina* pLesson, CObject* pHint) {
    if (!doc.m_pRok) return false;
    return EditLessonOfYear(*doc.m_pRok, pLesson, DynamicDowncast<CRokObject>(pHint));
}

// One shared instance, made on the first call and kept until the program ends, so the reference
// may be stored.
CRecordEditors& GetDialogRecordEditors() {
    static CRecordEditors editors;
    return editors;
}
