#pragma once
// The backups of the substitution data: save a backup copy under a name of the user's choice,
// or close with the answer to restore the data from a backup.

#include <filesystem>

#include "ui/CMLDialog.h"

class CSuplDoc;

inline constexpr int IDD_SUPL_BACKUP = 358;
inline constexpr int IDC_SUPL_BACKUP_SAVE = 1378;
inline constexpr int IDC_SUPL_BACKUP_RESTORE = 1379;
/// The dialog's answer when the user asks to restore a backup.
inline constexpr int kSuplBackupRestore = 4;

class CZastBackup : public CMLDialog {
    DECLARE_DYNAMIC(CZastBackup)
public:
    CZastBackup(CSuplDoc& doc, std::filesystem::path backupFolder, CWnd* pParent = nullptr);

private:
    /// Writes a requested backup and copies it where the user says.
    void SaveCopy();

    CSuplDoc& m_doc;
    std::filesystem::path m_backupFolder;
};

/// Asks for a backup file and restores the substitution data from it (the current data are
/// kept in an automatic backup first). True when the data were restored and must be read again.
bool RestoreSubstitutionBackupAsk(CSuplDoc& doc, const std::filesystem::path& backupFolder);
