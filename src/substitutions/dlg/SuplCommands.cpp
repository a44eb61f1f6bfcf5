/*
 * Runs the substitution ribbon's commands against one shared document. Run maps an id to a
 * handler, which typically asks through a dialog, changes the document and ends in Save. Save
 * takes a checkpoint in the undo history and then writes the data, so an edit has to be complete
 * before it is called. New objects belong to a unique_ptr in their handler while they are edited
 * and move into the document after OK, so a cancelled dialog leaves nothing behind. Exports write
 * files instead, and Publish chains notices, package, address and sending, stopping where a later
 * step cannot go on.
 */
#include "substitutions/dlg/SuplCommands.h"

#include <algorithm>

#include "platform/CProfile.h"
#include "platform/FileChooser.h"
#include "platform/MessageBox.h"
#include "platform/TaskDialog.h"
#include "platform/Translate.h"
#include "substitutions/CSuplDoc.h"
#include "substitutions/SuplPrint.h"
#include "substitutions/SuplSpreadsheet.h"
#include "substitutions/SuplUpload.h"
#include "substitutions/SuplXml.h"
#include "substitutions/dlg/CChybajuciNovyDlg.h"
#include "substitutions/dlg/CDayInSuplDlg.h"
#include "substitutions/dlg/CDovodChybaniaDlg.h"
#include "substitutions/dlg/CSuplDenDlg.h"
#include "substitutions/dlg/CSuplExportSuhrnDlg.h"
#include "substitutions/dlg/CSuplPuxvrhDlg.h"
#include "ui/CInputDlg.h"

// The list has to match the cases of Run: an id handled there but left out here would be reported
// as disabled by IsEnabled, although Run would still carry it out.
bool CSuplCommands::IsCommand(int nId) {
    switch (nId) {
    case kSuplCmdPrint:
    case kSuplCmdReasons:
    case kSuplCmdTypes:
    case kSuplCmdPreviousDay:
    case kSuplCmdNextDay:
    case kSuplCmdNewAbsence:
    case kSuplCmdDeleteAbsence:
    case kSuplCmdExport:
    case kSuplCmdTimetables:
    case kSuplCmdBackup:
    case kSuplCmdDayList:
    case kSuplCmdToday:
    case kSuplCmdDays:
    case kSuplCmdUndo:
    case kSuplCmdRedo: return true;
    default: return false;
    }
}

// Undo and redo are answered before the general list, because they depend on the history. The
// other commands are enabled whenever their id is known, even if the handler then finds nothing to
// do, as DeleteAbsence does on a day without absences.
bool CSuplCommands::IsEnabled(int nId) const {
    if (nId == kSuplCmdUndo) return m_doc.m_history.CanUndo();
    if (nId == kSuplCmdRedo) return m_doc.m_history.CanRedo();
    return IsCommand(nId);
}

// True says that the id was recognised, not that anything changed: a cancelled dialog, a failed
// save or an undo without a step ends in true as well, since the handlers' own results are dropped
// here.
bool CSuplCommands::Run(int nId, CWnd* pParent) {
    switch (nId) {
    case kSuplCmdPrint: PrintDay(); return true;
    case kSuplCmdReasons: NewReason(pParent); return true;
    case kSuplCmdTypes: NewType(pParent); return true;
    case kSuplCmdPreviousDay: MoveDay(-1); return true;
    case kSuplCmdNextDay: MoveDay(1); return true;
    case kSuplCmdNewAbsence: NewAbsence(pParent); return true;
    case kSuplCmdDeleteAbsence: DeleteAbsence(pParent); return true;
    case kSuplCmdExport: PickExport(pParent); return true;
    case kSuplCmdTimetables: NewVersion(pParent); return true;
    case kSuplCmdBackup: Backup(); return true;
    case kSuplCmdDayList: ShowDayList(pParent); return true;
    case kSuplCmdToday: GoToToday(); return true;
    case kSuplCmdDays: ShowDays(pParent); return true;
    case kSuplCmdUndo:
    case kSuplCmdRedo: Undo(nId == kSuplCmdRedo); return true;
    default: return false;
    }
}

CSuplCommands::CSuplCommands(CSuplDoc& doc, std::filesystem::path backupFolder)
    : m_doc(doc), m_backupFolder(std::move(backupFolder)) {
    // A sibling of the document's folder: for a document folder "data/subst" this gives
    // "data/Export/subst".
    m_exportFolder = m_doc.m_folder.parent_path() / "Export" / "subst";
    // The document asks its questions through this callback, so the constructor can stop in a
    // message box before it returns. The result is the number of records it changed.
    const int nChanged = m_doc.ValidateSubstitutions(
        [](const std::string& text) { return tyvBox(text, "", MB_YESNOCANCEL | MB_ICONQUESTION); });
    // Saved before the history is reset, because Save takes a checkpoint of its own: in the other
    // order the corrections would come after the starting point.
    if (nChanged > 0) Save();
    // The data as opened (and checked) are where the history starts.
    m_doc.m_history.Reset();
}

// The write comes second and a failure rolls nothing back. The handlers here ignore the result,
// because the user has already seen the message with the file and the reason.
bool CSuplCommands::Save() {
    m_doc.m_history.Checkpoint();
    std::string error;
    if (m_doc.SaveSubstitutionData(error)) return true;
    tyvBox(TranslateText("#2087") + ": " + m_doc.GetMainFile().string() + "\n\n" + error, "", MB_OK | MB_ICONERROR);
    return false;
}

// Three outcomes are told apart. Without a step nothing is written; any other result is stored,
// but only StepRestored is answered with true.
bool CSuplCommands::Undo(bool bRedo) {
    const CSuplHistory::EStepResult result = bRedo ? m_doc.m_history.Redo() : m_doc.m_history.Undo();
    if (result == CSuplHistory::StepNothing) return false;
    Save();
    return result == CSuplHistory::StepRestored;
}

// A day of -1 stands for the current day in the document's calls, here and in the handlers below.
std::string CSuplCommands::GetDayText() const { return m_doc.FormatDayLabel(-1, true, true, true, true); }

void CSuplCommands::NewAbsence(CWnd* pParent) {
    if (!m_doc.GetRokForDay(-1)) {
        tyvBox(TranslateText("#2165"), "", MB_OK | MB_ICONWARNING);  // no timetable: no one to choose
        return;
    }
    auto pAbsence = std::make_unique<CChybajuci>();
    // The absence starts out one day long: with current day 40 both ends are 40 until the dialog
    // changes them.
    pAbsence->m_nFirstDay = pAbsence->m_nLastDay = m_doc.m_nCurrentDay;
    CChybajuciNovyDlg dlg(m_doc, *pAbsence, pParent);
    if (dlg.DoModal() != IDOK) return;
    // The document takes ownership here and pAbsence is empty afterwards, so all editing has to be
    // finished before this line.
    m_doc.AddAbsence(std::move(pAbsence));
    Save();
}

void CSuplCommands::DeleteAbsence(CWnd* pParent) {
    const std::vector<CChybajuci*> absences = m_doc.CollectAbsencesForDay(-1);
    if (absences.empty()) return;
    CSuplVyberChybajucichDlg dlg(absences, pParent);
    // OK without a chosen absence counts as a cancel, so RemoveAbsence does not get a null
    // pointer.
    if (dlg.DoModal() != IDOK || !dlg.m_pChosen) return;
    m_doc.RemoveAbsence(dlg.m_pChosen);
    Save();
}

void CSuplCommands::NewReason(CWnd* pParent) {
    auto p = std::make_unique<CDovodChybania>();
    CDovodChybaniaDlg dlg(*p, pParent);
    if (dlg.DoModal() != IDOK) return;
    m_doc.m_reasons.push_back(std::move(p));
    // The printed summaries have a column for each reason and type, so the column tables are
    // rebuilt after the list has changed and before the data are stored.
    m_doc.RebuildPrintColumnTables();
    Save();
}

void CSuplCommands::NewType(CWnd* pParent) {
    auto p = std::make_unique<CTypSuplovania>();
    CTypSuplovaniaDlg dlg(*p, pParent);
    if (dlg.DoModal() != IDOK) return;
    // Added at the end on purpose of order: the first type in the list serves the planner as the
    // default for new substitutions, and the existing types keep their places.
    m_doc.m_types.push_back(std::move(p));
    m_doc.RebuildPrintColumnTables();
    Save();
}

void CSuplCommands::NewVersion(CWnd* pParent) {
    auto pVersion = std::make_unique<CSuplPuxvrh>(&m_doc);
    pVersion->m_nStartDay = m_doc.m_nCurrentDay;
    CSuplPuxvrhDlg dlg(m_doc, *pVersion, pParent);
    if (dlg.DoModal() != IDOK) {
        m_doc.WriteDailyLog("Add timetable canceled");
        return;
    }
    // Logged before the version is applied, while pVersion still owns the object: the next call
    // moves it away. A version that is then refused therefore has its line in the log too.
    m_doc.WriteDailyLog("Add timetable: " + pVersion->m_strFileName);
    std::string error;
    // A refusal ends here with the reason shown and without a Save, so it adds no checkpoint to
    // the history.
    if (!m_doc.ApplyTimetableVersion(std::move(pVersion), error)) {
        tyvBox(error, "", MB_OK | MB_ICONWARNING);
        return;
    }
    Save();
}

void CSuplCommands::ShowDayList(CWnd* pParent) {
    // The dialog gets this object beside the document, and nothing is stored after it closes, so a
    // change made in it has to be saved while it is open.
    CSuplDenDlg dlg(m_doc, *this, pParent);
    dlg.DoModal();
}

void CSuplCommands::PrintDay() {
    // The day's records are brought up to date before the file is asked for, so the rebuild
    // happens even if the user then cancels the file choice.
    m_doc.RebuildDayRecords(-1);
    const auto path =
        AskSaveFileName(TranslateText("#1510"),
                        "subst_" + std::to_string(m_doc.DateStamp(m_doc.m_nCurrentDay)) + ".pdf", "PDF (*.pdf)");
    if (!path) return;
    std::string error;
    if (!PrintSubstitutionsToPdf(m_doc, m_doc.m_nCurrentDay, m_doc.m_nCurrentDay, *path, error))
        tyvBox(error, "", MB_OK | MB_ICONERROR);
}

// PickExport goes on to the upload package only after true, so a cancel in either dialog and a
// failed write all have to answer false.
bool CSuplCommands::ExportXml(CWnd* pParent) {
    CSuplExportSuhrnDlg dlg(m_doc, pParent);
    if (dlg.DoModal() != IDOK) return false;
    const auto path = AskSaveFileName("Export", "subst.xml", "XML Files (*.xml)");
    if (!path) return false;
    std::string error;
    if (!ExportSubstitutionsXml(m_doc, dlg.m_nFirst, dlg.m_nLast, *path, error)) {
        tyvBox("Cannot open file: " + *path + "\n\n" + error, "", MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

void CSuplCommands::PickExport(CWnd* pParent) {
    CTaskDialogData data;
    data.m_strWindowTitle = TranslateText("#2672");
    data.m_strContent = TranslateText("#3811");
    data.m_bCommandLinks = true;
    // The numbers are the answers the switch below tests, so a button and its case have to be
    // changed together.
    data.m_buttons = {{11, TranslateText("#2076") + " (Excel)"},
                      {12, TranslateText("#2145") + " (Excel)"},
                      {14, TranslateText("#3522")},
                      {16, TranslateText("#3968")}};
    switch (ShowTaskDialog(data, pParent)) {
    case 11: ExportDaySpreadsheet(); break;
    case 12: ExportSummarySpreadsheet(pParent); break;
    case 14:
        // The XML export, then the upload package of the chosen days in the export folder
        // (for a client of the school's own; nothing is sent).
        if (ExportXml(pParent)) WriteUploadPackage(pParent, m_exportFolder);
        break;
    case 16: Publish(pParent); break;
    default: break;  // closed: nothing
    }
}

void CSuplCommands::ExportDaySpreadsheet() {
    const auto path =
        AskSaveFileName(TranslateText("#2076"),
                        "subst_" + std::to_string(m_doc.DateStamp(m_doc.m_nCurrentDay)) + ".xlsx", "Excel (*.xlsx)");
    if (!path) return;
    std::string error;
    if (!ExportDayToSpreadsheet(m_doc, *path, error)) tyvBox(error, "", MB_OK | MB_ICONERROR);
}

void CSuplCommands::ExportSummarySpreadsheet(CWnd* pParent) {
    CSuplExportSuhrnDlg dlg(m_doc, pParent);
    if (dlg.DoModal() != IDOK) return;  // the print range stays as it was
    const auto path = AskSaveFileName(TranslateText("#2145"), "subst_summary.xlsx", "Excel (*.xlsx)");
    if (!path) return;
    std::string error;
    if (!ExportSummaryToSpreadsheet(m_doc, dlg.m_nFirst, dlg.m_nLast, *path, error))
        tyvBox(error, "", MB_OK | MB_ICONERROR);
    else
        Save();  // the chosen range is kept with the data
}

void CSuplCommands::ExportNotices() {
    std::string error;
    // An empty path is the sign of failure; the reason is then in error.
    const std::string path = ExportTeacherNotices(m_doc, m_doc.m_nCurrentDay, m_exportFolder, error);
    if (path.empty()) tyvBox(error, "", MB_OK | MB_ICONERROR);
}

bool CSuplCommands::WriteUploadPackage(CWnd* pParent, const std::filesystem::path& folder) {
    // Built before the dialog because it becomes the text of the first button; the same string,
    // when empty, later stops that choice.
    const std::string changed = BuildChangedDaysSummary(m_doc);
    const std::string summary = changed.empty() ? TranslateText("#3966") : TranslateText("#3967") + " : " + changed;
    CTaskDialogData data;
    data.m_strWindowTitle = TranslateText("#3968");
    data.m_bCommandLinks = true;
    data.m_buttons = {{299, summary},
                      {300, TranslateText("#3969") + " : " + m_doc.DayDateText(m_doc.m_nCurrentDay)},
                      {301, TranslateText("#3970")},
                      {302, TranslateText("#4006")},
                      {400, TranslateText("#1007")}};
    SSuplUploadRange range;
    switch (ShowTaskDialog(data, pParent)) {
    case 299:
        if (changed.empty()) {
            tyvBox(TranslateText("#3966"), "", MB_OK | MB_ICONINFORMATION);
            return false;
        }
        // The changed days are asked for as the whole calendar, 0 to m_nDayCount - 1, with the
        // third field set. The other choices give a real first and last day and leave that field
        // false.
        range = {0, m_doc.m_nDayCount - 1, true};
        break;
    case 300: range = {m_doc.m_nCurrentDay, m_doc.m_nCurrentDay, false}; break;
    case 301: {
        CSuplExportSuhrnDlg dlg(m_doc, pParent);
        if (dlg.DoModal() != IDOK) return false;
        range = {dlg.m_nFirst, dlg.m_nLast, false};
        break;
    }
    case 302:
        // Forgetting the changes writes no package, so the answer is false whether or not the user
        // says yes, and Publish stops there.
        if (tyvBox(TranslateText("#2755"), "", MB_YESNOCANCEL | MB_ICONQUESTION) == IDYES) {
            for (auto& e : m_doc.m_calendar) e.m_nChanged = 0;
            Save();
        }
        return false;
    default: return false;
    }
    // With the error_code form a folder that does not exist gives an empty loop instead of an
    // exception. The test with rfind at position 0 matches names that begin with "subst_upload";
    // one that merely contains it stays.
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(folder, ec))  // no earlier day goes along
        if (f.path().filename().string().rfind("subst_upload", 0) == 0) std::filesystem::remove(f.path(), ec);
    std::string error;
    // The database goes first, and if it fails the upload is not attempted. False with an empty
    // error means there was nothing to write, which is shown as information and not as an error.
    if (!WriteSubstitutionDatabase(m_doc, folder, "1.0", error) ||
        !WriteSubstitutionUpload(m_doc, range, folder, "1.0", error)) {
        tyvBox(error.empty() ? TranslateText("#3966") : error, "",
               MB_OK | (error.empty() ? MB_ICONINFORMATION : MB_ICONERROR));
        return false;
    }
    return true;
}

bool CSuplCommands::Publish(CWnd* pParent) {
    // The notices go to the export folder and stay there even if the user cancels later; the
    // package itself is collected in the document's own "upload" folder.
    ExportNotices();  // the day's notification list first
    const std::filesystem::path folder = m_doc.m_folder / "upload";
    if (!WriteUploadPackage(pParent, folder)) return false;
    std::string error;
    // The address is the user's: shown, editable, and nothing leaves before OK.
    std::string url = GetProfileString("Substitutions", "UploadAddress", "https://");
    CInputDlg dlg(&url, "The substitutions are sent over HTTPS to this address:", pParent);
    if (dlg.DoModal() != IDOK) return false;
    // Remembered before sending, so the address is offered again after a failed attempt.
    WriteProfileString("Substitutions", "UploadAddress", url);
    if (!SendUploadPackage(url, CollectUploadFiles(m_doc, folder), "", error)) {
        tyvBox(error, "", MB_OK | MB_ICONERROR);
        return false;
    }
    // The marks of changed days go only after a successful sending; after a failure the days are
    // still marked for the next attempt.
    ClearUploadedDayChanges(m_doc);
    Save();
    tyvBox("The substitutions were sent to " + url + ".", "", MB_OK | MB_ICONINFORMATION);
    return true;
}

void CSuplCommands::Backup() {
    // An empty result means that no backup was made, and the message then names the folder instead
    // of the file.
    const std::string path = m_doc.SaveBackup(false, m_backupFolder);
    if (path.empty())
        tyvBox(TranslateText("#2561") + ": " + m_backupFolder.string(), "", MB_OK | MB_ICONERROR);
    else
        tyvBox(TranslateText("#2561") + ": " + path, "", MB_OK | MB_ICONINFORMATION);
}

void CSuplCommands::MoveDay(int nStep) {
    // Stops at both ends: with 200 days, a step of 1 from day 199 stays at 199. The inner max
    // keeps the upper bound at 0 for an empty calendar, since clamp needs its bounds in order.
    const int nDay = std::clamp(m_doc.m_nCurrentDay + nStep, 0, std::max(0, m_doc.m_nDayCount - 1));
    m_doc.m_nCurrentDay = nDay;
    m_doc.m_nDaySelection = -1;
    m_doc.RebuildDayRecords(nDay);
}

void CSuplCommands::ShowDays(CWnd* pParent) {
    CDayInSuplDlg dlg(m_doc, pParent);
    dlg.DoModal();
    Save();  // holidays and shifted days are stored at once
}

void CSuplCommands::GoToToday() {
    // The current day has to be set first, because the -1 of the next call refers to it.
    m_doc.RecomputeCurrentDay();
    m_doc.RebuildDayRecords(-1);
}
