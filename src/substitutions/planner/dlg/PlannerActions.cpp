#include "substitutions/planner/dlg/PlannerActions.h"

#include "platform/Dialog.h"
#include "substitutions/CSuplDoc.h"
#include "substitutions/dlg/CDovodChybaniaDlg.h"
#include "substitutions/dlg/CSuplEditDlg.h"
#include "substitutions/dlg/SuplCommands.h"
#include "substitutions/planner/CZWnd.h"
#include "substitutions/planner/dlg/CSuplNastavenieDlg.h"
#include "substitutions/planner/dlg/CSuplLessonChangeDlg.h"
#include "substitutions/planner/dlg/CZastBackup.h"
#include "ui/SkinImage.h"

namespace {

class CPlannerActions : public IZPlannerActions {
public:
    CPlannerActions(CSuplDoc& doc, CSuplCommands& commands, std::filesystem::path backupFolder)
        : m_doc(doc), m_commands(commands), m_backupFolder(std::move(backupFolder)) {}
    void NewAbsence() override { m_commands.NewAbsence(nullptr); }
    void NewReason() override { m_commands.NewReason(nullptr); }
    void NewType() override { m_commands.NewType(nullptr); }
    void NewVersion() override { m_commands.NewVersion(nullptr); }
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
        return dlg.DoModal() == kSuplBackupRestore && RestoreSubstitutionBackupAsk(m_doc, m_backupFolder);
    }
    bool ChangeLesson(const CKarta* pKarta, int nOffset) override {
        CSuplLessonChangeDlg dlg(m_doc, pKarta, nOffset);
        return dlg.DoModal() == IDOK;
    }
    void GoToToday() override { m_commands.GoToToday(); }
    bool Save() override { return m_commands.Save(); }
    bool RunCommand(int nId) override { return CSuplCommands::IsCommand(nId) && m_commands.Run(nId); }
    std::string GetImagePath(const std::string& name) override { return ResolveSkinImage(name, 16); }

private:
    CSuplDoc& m_doc;
    CSuplCommands& m_commands;
    std::filesystem::path m_backupFolder;
};

/// The planner owning its actions.
class CPlannerWindow : public CZWnd {
public:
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
