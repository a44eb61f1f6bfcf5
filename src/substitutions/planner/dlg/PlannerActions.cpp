/*
 * Connects the planner window to the substitution commands and the modal dialogs. The window calls
 * IZPlannerActions; CPlannerActions either forwards the call to CSuplCommands or opens a dialog on
 * the document's own objects and reports whether it was confirmed. Day questions go from day index
 * to date for the date dialog and back to an index through FindDayIndex. CPlannerWindow bundles
 * the window with its actions, so CreatePlannerWindow hands out one object to own.
 */
#include "substitutions/planner/dlg/PlannerActions.h"

#include <algorithm>
#include <ctime>

#include "platform/CTime.h"
#include "platform/Dialog.h"
#include "platform/MessageBox.h"
#include "platform/PrintHost.h"
#include "platform/Translate.h"
#include "records/dlg/CVolnoDlg.h"
#include "substitutions/CSuplDoc.h"
#include "substitutions/SuplPrint.h"
#include "substitutions/dlg/CDovodChybaniaDlg.h"
#include "substitutions/dlg/CSuplEditDlg.h"
#include "substitutions/dlg/CTlacStlpceDlg.h"
#include "substitutions/dlg/SuplCommands.h"
#include "substitutions/planner/CZWnd.h"
#include "substitutions/planner/dlg/CPresunyAdvisorDlg.h"
#include "substitutions/planner/dlg/CSuplEditPoznamka.h"
#include "substitutions/planner/dlg/CSuplLessonChangeDlg.h"
#include "substitutions/planner/dlg/CSuplNastavenieDlg.h"
#include "substitutions/planner/dlg/CZPrintMriezkaDlg.h"
#include "substitutions/planner/dlg/CZPrintStlpecDlg.h"
#include "substitutions/planner/dlg/CZastBackup.h"
#include "ui/CInputDateRangeDlg.h"
#include "ui/CInputDlg.h"
#include "ui/SkinImage.h"

namespace {

/// The calendar day's date at 01:01:01 local time.
CTime SuplPlannerDayTime(const CSuplDoc& doc, int nDay) {
    // The stamp is a decimal yyyymmdd number: 20260901 gives tm_year 2026 - 1900 = 126, tm_mon 9 -
    // 1 = 8 and tm_mday 1. With tm_isdst at -1, mktime works out itself whether daylight saving
    // time applies on that date.
    const int nStamp = doc.DateStamp(nDay);
    std::tm local{};
    local.tm_year = nStamp / 10000 - 1900;
    local.tm_mon = nStamp / 100 % 100 - 1;
    local.tm_mday = nStamp % 100;
    local.tm_hour = local.tm_min = local.tm_sec = 1;
    local.tm_isdst = -1;
    return CTime(static_cast<std::int64_t>(std::mktime(&local)));
}

class CPlannerActions : public IZPlannerActions {
public:
    CPlannerActions(CSuplDoc& doc, CSuplCommands& commands, std::filesystem::path backupFolder)
        : m_doc(doc), m_commands(commands), m_backupFolder(std::move(backupFolder)) {}
    void NewAbsence() override { m_commands.NewAbsence(nullptr); }
    void NewReason() override { m_commands.NewReason(nullptr); }
    void NewType() override { m_commands.NewType(nullptr); }
    void NewVersion() override { m_commands.NewVersion(nullptr); }
    // This and the next editors pass the object itself to the dialog and return true for IDOK
    // alone, so any other way of closing counts as no change.
    bool EditRecord(CRurazuriziAbstract& record) override {
        CSuplEditDlg dlg(m_doc, record);
        return dlg.DoModal() == IDOK;
    }
    bool EditReason(CDovodChybania& reason) override {
        CDovodChybaniaDlg dlg(reason);
        return dlg.DoModal() == IDOK;
    }
    bool EditType(CTypSuplovania& type) override {
        CTypSuplovaniaDlg dlg(type);
        return dlg.DoModal() == IDOK;
    }
    bool EditSettings() override {
        CSuplNastavenieDlg dlg(m_doc);
        return dlg.DoModal() == IDOK;
    }
    bool ShowBackups() override {
        CZastBackup dlg(m_doc, m_backupFolder);
        // The backup dialog has to be closed before the restore asks for its file. A plain close
        // stops at the first condition, so true means that the data were really restored.
        return dlg.DoModal() == kSuplBackupRestore && RestoreSubstitutionBackupAsk(m_doc, m_backupFolder);
    }
    bool ChangeLesson(const CKarta* pKarta, int nOffset) override {
        CSuplLessonChangeDlg dlg(m_doc, pKarta, nOffset);
        return dlg.DoModal() == IDOK;
    }
    int PickDay() override {
        // Without days there is no date to offer. The same -1 also stands for a cancelled dialog
        // and for a date that is not a valid day of the document.
        if (m_doc.m_nDayCount <= 0) return -1;
        CTime start = SuplPlannerDayTime(m_doc, m_doc.m_nCurrentDay);
        CTime end = start;
        // The choice runs from day 0 to the document's last day, but not past index 364: 300 days
        // end at 299, 400 days at 364. Of the two dates only start is read back.
        CInputDateRangeDlg dlg(&start, &end, SuplPlannerDayTime(m_doc, 0),
                               SuplPlannerDayTime(m_doc, std::min(364, m_doc.m_nDayCount - 1)), true);
        if (dlg.DoModal() != IDOK) return -1;
        const std::time_t t = static_cast<std::time_t>(start.GetTime());
        std::tm local{};
        localtime_r(&t, &local);
        // tm counts months from 0 and years from 1900, hence the + 1 and + 1900, the reverse of
        // SuplPlannerDayTime.
        const int nDay = m_doc.FindDayIndex(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900, 0);
        return m_doc.IsDayValid(nDay) ? nDay : -1;
    }
    void GoToToday() override { m_commands.GoToToday(); }
    bool Save() override { return m_commands.Save(); }
    // An id that is not a substitution command gives false without being run.
    bool RunCommand(int nId) override { return CSuplCommands::IsCommand(nId) && m_commands.Run(nId); }
    void PrintDay() override {
        // A negative limit means it is not set, and the current day takes its place. With both
        // unset and day 12 current, the range is 12 to 12.
        const int nFirst = std::max(0, m_doc.m_nPrintFirstDay < 0 ? m_doc.m_nCurrentDay : m_doc.m_nPrintFirstDay);
        const int nLast = m_doc.m_nPrintLastDay < 0 ? m_doc.m_nCurrentDay : m_doc.m_nPrintLastDay;
        // The records of the range are rebuilt before the print job is made from the document; the
        // loop ends at the first day that is not valid.
        for (int d = nFirst; d <= nLast && m_doc.IsDayValid(d); ++d) m_doc.RebuildDayRecords(d);
        m_doc.RebuildDayRecords(-1);
        const std::shared_ptr<IPrintHost> host = GetPrintHost();
        std::string error = host ? std::string() : "Printing is not available in this run of the program.";
        if (host &&
            host->PrintWithDialog(MakeSuplReportPrintJob(m_doc, m_doc.GetCurrentPrintReport(), nFirst, nLast), error))
            return;
        if (!error.empty()) tyvBox(error, "", MB_OK | MB_ICONERROR);  // cancelled: nothing to say
    }
    bool AskPrintRange() override {
        if (m_doc.m_nDayCount <= 0) return false;
        // Proposes the range chosen before. An invalid first day falls back to the current day,
        // and an invalid last day to the first one, so the dialog starts with a single day if no
        // range was set.
        const int nFrom = m_doc.IsDayValid(m_doc.m_nPrintFirstDay) ? m_doc.m_nPrintFirstDay : m_doc.m_nCurrentDay;
        const int nTo = m_doc.IsDayValid(m_doc.m_nPrintLastDay) ? m_doc.m_nPrintLastDay : nFrom;
        CTime start = SuplPlannerDayTime(m_doc, nFrom);
        CTime end = SuplPlannerDayTime(m_doc, nTo);
        CInputDateRangeDlg dlg(&start, &end, SuplPlannerDayTime(m_doc, 0),
                               SuplPlannerDayTime(m_doc, std::min(364, m_doc.m_nDayCount - 1)), false);
        if (dlg.DoModal() != IDOK) return false;
        // Turns a date from the dialog back into a day index, by the same steps as PickDay.
        const auto day = [this](const CTime& at) {
            const std::time_t t = static_cast<std::time_t>(at.GetTime());
            std::tm local{};
            localtime_r(&t, &local);
            return m_doc.FindDayIndex(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900, 0);
        };
        const int nFirst = day(start), nLast = day(end);
        // Both ends must be valid before either is stored, so a refused range leaves the old one
        // whole.
        if (!m_doc.IsDayValid(nFirst) || !m_doc.IsDayValid(nLast)) return false;
        // The dates may come in reverse order: picking day 12 and then day 9 stores 9 and 12.
        m_doc.m_nPrintFirstDay = std::min(nFirst, nLast);
        m_doc.m_nPrintLastDay = std::max(nFirst, nLast);
        return true;
    }
    bool ConfirmMoves(const std::vector<std::pair<std::string, const CHodina*>>& rows) override {
        std::vector<CPresunyAdvisorDlg::SRow> list;
        for (const auto& [text, pHodina] : rows) list.push_back({text, pHodina});
        CPresunyAdvisorDlg dlg(std::move(list));
        return dlg.DoModal() == IDOK;
    }
    bool EditPrintGrid(CTlacZostavaSupl& report) override {
        CZPrintMriezkaDlg dlg(m_doc, report);
        return dlg.DoModal() == IDOK;
    }
    bool EditPrintColumn(CTlacStlpec& column) override {
        CZPrintStlpecDlg dlg(column);
        return dlg.DoModal() == IDOK;
    }
    bool EditPrintColumns(int nReportKind) override {
        if (!RunSuplPrintColumnsDialog(m_doc, nReportKind)) return false;
        // Confirmed columns are saved at once. The return value tells that the dialog was
        // confirmed, not how the save went.
        m_commands.Save();
        return true;
    }
    void Export(int nCode) override {
        switch (nCode) {
        case 35: m_commands.ExportDaySpreadsheet(); break;
        case 36: m_commands.ExportSummarySpreadsheet(nullptr); break;
        case 38:
            // The upload package is written from the export folder, so it follows only a
            // successful XML export.
            if (m_commands.ExportXml(nullptr)) m_commands.WriteUploadPackage(nullptr, m_commands.m_exportFolder);
            break;
        case 39: m_commands.Publish(nullptr); break;
        case 2203: m_commands.PickExport(nullptr); break;
        default: break;
        }
    }
    bool EditDayNote() override {
        // A reference into the document's notes, for the day that -1 resolves to. The text is
        // written through it after OK, and only then is the day marked as changed.
        std::string& note = m_doc.m_dayNotes[static_cast<std::size_t>(m_doc.ResolveDay(-1))];
        CSuplEditPoznamka dlg(note);
        if (dlg.DoModal() != IDOK) return false;
        note = dlg.m_strText;
        m_doc.MarkDayChanged(-1);
        return true;
    }
    bool EditTimeOff(CSuplUcitel& ucitel) override {
        CVolno* pMap = m_doc.GetTimeMapForDay(ucitel, -1);
        // Without a time map for the day there is nothing to edit, so no dialog opens.
        if (!pMap) return false;
        CVolnoDlg dlg(pMap, ucitel.m_strName + " (" + ucitel.m_strShortName + ")");
        return dlg.DoModal() == IDOK;
    }
    std::string GetImagePath(const std::string& name) override { return ResolveSkinImage(name, 16); }
    bool AskText(const std::string& prompt, std::string& text) override {
        CInputDlg dlg(&text, prompt);
        return dlg.DoModal() == IDOK;
    }
    void SaveAutomaticBackup() override { m_doc.SaveBackup(true, m_backupFolder); }

private:
    // Both are references: the document and the commands have to outlive the actions, and with
    // them the planner window.
    CSuplDoc& m_doc;
    CSuplCommands& m_commands;
    std::filesystem::path m_backupFolder;
};

/// The planner owning its actions.
class CPlannerWindow : public CZWnd {
public:
    // The base class is built before m_own and destroyed after it. CZWnd may therefore keep the
    // reference it gets here, but must not call the actions from its constructor or destructor.
    CPlannerWindow(CSuplDoc& doc, CSuplCommands& commands, std::filesystem::path backupFolder)
        : CZWnd(doc, m_own), m_own(doc, commands, std::move(backupFolder)) {}

private:
    CPlannerActions m_own;
};

}  // namespace

std::unique_ptr<CZWnd> CreatePlannerWindow(CSuplDoc& doc, CSuplCommands& commands,
                                           const std::filesystem::path& backupFolder) {
    return std::make_unique<CPlannerWindow>(doc, commands, backupFolder);
}
