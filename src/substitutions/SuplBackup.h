#pragma once
// Pruning of automatic substitution backups (the backup itself is CSuplDoc::SaveBackup).

#include <filesystem>

/// The month before which automatic backups go: three months before the given one.
void SuplBackupPruneLimit(int nYear, int nMonth, int& nLimitYear, int& nLimitMonth);
/// Deletes "autosave_*.zipsubst" files of the folder last written before the limit month of
/// the given month; answers how many.
int PruneSubstitutionBackups(const std::filesystem::path& folder, int nYear, int nMonth);
