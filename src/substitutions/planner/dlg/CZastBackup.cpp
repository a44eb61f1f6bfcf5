/*
 * Saves copies of the substitution data and restores them from a chosen file. Saving happens
 * inside the dialog: SaveCopy has the document write a backup into the backup folder, then copies
 * that file to the place the user picks. Restoring is split: the dialog just closes with
 * kSuplBackupRestore, and its opener then calls RestoreSubstitutionBackupAsk, which replaces the
 * files in the document's folder.
 */
#include "substitutions/planner/dlg/CZastBackup.h"

#include "platform/FileChooser.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "substitutions/CSuplDoc.h"
#include "substitutions/planner/SuplRestore.h"

IMPLEMENT_DYNAMIC(CZastBackup, CMLDialog)

namespace {

constexpr const char* kSuplBackupFilter = "Supl Backup Files (*.zipsubst)";

void RegisterSuplBackupTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_SUPL_BACKUP;
        t.m_strCaption = "#2544";
        t.m_controls = {
            {1093, EControlKind::GroupBox, "#2561"},
            {IDC_SUPL_BACKUP_SAVE, EControlKind::Button, "#2545", "", 1093},
            {IDC_SUPL_BACKUP_RESTORE, EControlKind::Button, "#2546", "", 1093, DCS_SAMEROW},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

CZastBackup::CZastBackup(CSuplDoc& doc, std::filesystem::path backupFolder, CWnd* pParent)
    : CMLDialog(IDD_SUPL_BACKUP, pParent), m_doc(doc), m_backupFolder(std::move(backupFolder)) {
    RegisterSuplBackupTemplate();
    OnCommandHandler(IDC_SUPL_BACKUP_SAVE, BN_CLICKED, [this] { SaveCopy(); });
    // Ends the dialog with an answer distinct from IDOK, so the opener can tell a restore request
    // from a plain close.
    OnCommandHandler(IDC_SUPL_BACKUP_RESTORE, BN_CLICKED, [this] { EndDialog(kSuplBackupRestore); });
}

void CZastBackup::SaveCopy() {
    const std::string path = m_doc.SaveBackup(false, m_backupFolder);
    if (path.empty()) {
        tyvBox(TranslateText("#2563") + "\n" + m_backupFolder.string(), "", MB_OK | MB_ICONERROR);
        return;
    }
    const auto target = AskSaveFileName(TranslateText("#2545"), path, kSuplBackupFilter);
    if (!target) return;  // the backup just written stays in the backup folder
    std::filesystem::path to(*target);
    // A bare name gets the backup extension, so "monday" becomes "monday.zipsubst"; a name that
    // has an extension, such as "monday.zip", is kept.
    if (to.extension().empty()) to += ".zipsubst";
    std::error_code ec;
    // The user may pick the very file just written. Copying a file onto itself is an error, so
    // this case is reported as done. For a target that does not exist yet the test is false, and
    // the error it leaves in ec is replaced by copy_file.
    if (std::filesystem::equivalent(path, to, ec)) {
        tyvBox(TranslateText("#2564") + "\n" + to.string(), "", MB_OK | MB_ICONINFORMATION);
        return;
    }
    std::filesystem::copy_file(path, to, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec)
        tyvBox(TranslateText("#2563") + "\n" + to.string() + "\n" + ec.message(), "", MB_OK | MB_ICONERROR);
    else
        tyvBox(TranslateText("#2564") + "\n" + to.string(), "", MB_OK | MB_ICONINFORMATION);
}

bool RestoreSubstitutionBackupAsk(CSuplDoc& doc, const std::filesystem::path& backupFolder) {
    // A cancelled choice returns before anything is written.
    const auto zip = AskOpenFileName(TranslateText("#2546"), backupFolder.string(), kSuplBackupFilter);
    if (!zip) return false;
    // What is there now stays in an automatic backup, so the restore loses nothing.
    if (doc.SaveBackup(true, backupFolder).empty()) {
        tyvBox(TranslateText("#2563") + "\n" + backupFolder.string(), "", MB_OK | MB_ICONERROR);
        return false;
    }
    std::string error;
    // Works on the files in the document's folder; nothing here refreshes the document in memory.
    if (!RestoreSubstitutionBackup(*zip, doc.m_folder, error)) {
        tyvBox(error, "", MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}
