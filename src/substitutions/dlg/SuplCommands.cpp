#include "substitutions/dlg/SuplCommands.h"

#include <algorithm>

#include "platform/FileChooser.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "substitutions/CSuplDoc.h"
#include "substitutions/SuplPrint.h"
#include "substitutions/SuplXml.h"
#include "substitutions/dlg/CChybajuciNovyDlg.h"
#include "substitutions/dlg/CDayInSuplDlg.h"
#include "substitutions/dlg/CDovodChybaniaDlg.h"
#include "substitutions/dlg/CSuplDenDlg.h"
#include "substitutions/dlg/CSuplExportSuhrnDlg.h"
#include "substitutions/dlg/CSuplPuxvrhDlg.h"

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
    case kSuplCmdDays: return true;
    default: return false;
    }
}

bool CSuplCommands::Run(int nId, CWnd* pParent) {
    switch (nId) {
    case kSuplCmdPrint: PrintDay(); return true;
    case kSuplCmdReasons: NewReason(pParent); return true;
    case kSuplCmdTypes: NewType(pParent); return true;
    case kSuplCmdPreviousDay: MoveDay(-1); return true;
    case kSuplCmdNextDay: MoveDay(1); return true;
    case kSuplCmdNewAbsence: NewAbsence(pParent); return true;
    case kSuplCmdDeleteAbsence: DeleteAbsence(pParent); return true;
    case kSuplCmdExport: ExportXml(pParent); return true;
    case kSuplCmdTimetables: NewVersion(pParent); return true;
    case kSuplCmdBackup: Backup(); return true;
    case kSuplCmdDayList: ShowDayList(pParent); return true;
    case kSuplCmdToday: GoToToday(); return true;
    case kSuplCmdDays: ShowDays(pParent); return true;
    default: return false;
    }
}

CSuplCommands::CSuplCommands(CSuplDoc& doc, std::filesystem::path backupFolder)
    : m_doc(doc), m_backupFolder(std::move(backupFolder)) {
    const int nChanged = m_doc.ValidateSubstitutions(
        [](const std::string& text) { return tyvBox(text, "", MB_YESNOCANCEL | MB_ICONQUESTION); });
    if (nChanged > 0) Save();
}

bool CSuplCommands::Save() {
    std::string error;
    if (m_doc.SaveSubstitutionData(error)) return true;
    tyvBox(TranslateText("#2087") + ": " + m_doc.GetMainFile().string() + "\n\n" + error, "", MB_OK | MB_ICONERROR);
    return false;
}

std::string CSuplCommands::GetDayText() const { return m_doc.FormatDayLabel(-1, true, true, true, true); }

void CSuplCommands::NewAbsence(CWnd* pParent) {
    if (!m_doc.GetRokForDay(-1)) {
        tyvBox(TranslateText("#2165"), "", MB_OK | MB_ICONWARNING);  // no timetable: no one to choose
        return;
    }
    auto pAbsence = std::make_unique<CChybajuci>();
    pAbsence->m_nFirstDay = pAbsence->m_nLastDay = m_doc.m_nCurrentDay;
    CChybajuciNovyDlg dlg(m_doc, *pAbsence, pParent);
    if (dlg.DoModal() != IDOK) return;
    m_doc.AddAbsence(std::move(pAbsence));
    Save();
}

void CSuplCommands::DeleteAbsence(CWnd* pParent) {
    const std::vector<CChybajuci*> absences = m_doc.CollectAbsencesForDay(-1);
    if (absences.empty()) return;
    CSuplVyberChybajucichDlg dlg(absences, pParent);
    if (dlg.DoModal() != IDOK || !dlg.m_pChosen) return;
    m_doc.RemoveAbsence(dlg.m_pChosen);
    Save();
}

void CSuplCommands::NewReason(CWnd* pParent) {
    auto p = std::make_unique<CDovodChybania>();
    CDovodChybaniaDlg dlg(*p, pParent);
    if (dlg.DoModal() != IDOK) return;
    m_doc.m_reasons.push_back(std::move(p));
    Save();
}

void CSuplCommands::NewType(CWnd* pParent) {
    auto p = std::make_unique<CTypSuplovania>();
    CTypSuplovaniaDlg dlg(*p, pParent);
    if (dlg.DoModal() != IDOK) return;
    m_doc.m_types.push_back(std::move(p));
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
    m_doc.WriteDailyLog("Add timetable: " + pVersion->m_strFileName);
    std::string error;
    if (!m_doc.ApplyTimetableVersion(std::move(pVersion), error)) {
        tyvBox(error, "", MB_OK | MB_ICONWARNING);
        return;
    }
    Save();
}

void CSuplCommands::ShowDayList(CWnd* pParent) {
    CSuplDenDlg dlg(m_doc, *this, pParent);
    dlg.DoModal();
}

void CSuplCommands::PrintDay() {
    m_doc.RebuildDayRecords(-1);
    const auto path =
        AskSaveFileName(TranslateText("#1510"),
                        "subst_" + std::to_string(m_doc.DateStamp(m_doc.m_nCurrentDay)) + ".pdf", "PDF (*.pdf)");
    if (!path) return;
    std::string error;
    if (!PrintSubstitutionsToPdf(m_doc, m_doc.m_nCurrentDay, m_doc.m_nCurrentDay, *path, error))
        tyvBox(error, "", MB_OK | MB_ICONERROR);
}

void CSuplCommands::ExportXml(CWnd* pParent) {
    CSuplExportSuhrnDlg dlg(m_doc, pParent);
    if (dlg.DoModal() != IDOK) return;
    const auto path = AskSaveFileName("Export", "subst.xml", "XML Files (*.xml)");
    if (!path) return;
    std::string error;
    if (!ExportSubstitutionsXml(m_doc, dlg.m_nFirst, dlg.m_nLast, *path, error))
        tyvBox("Cannot open file: " + *path + "\n\n" + error, "", MB_OK | MB_ICONERROR);
}

void CSuplCommands::Backup() {
    const std::string path = m_doc.SaveBackup(false, m_backupFolder);
    if (path.empty())
        tyvBox(TranslateText("#2561") + ": " + m_backupFolder.string(), "", MB_OK | MB_ICONERROR);
    else
        tyvBox(TranslateText("#2561") + ": " + path, "", MB_OK | MB_ICONINFORMATION);
}

void CSuplCommands::MoveDay(int nStep) {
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
    m_doc.RecomputeCurrentDay();
    m_doc.RebuildDayRecords(-1);
}
