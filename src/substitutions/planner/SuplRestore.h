#pragma once
// Restoring the substitution data from a backup (".zipsubst": "main.spl" and the timetable
// version files under bare names).

#include <filesystem>
#include <string>

/// Writes the backup's files into the substitution folder. The backup is read whole and
/// checked first (it must hold "main.spl"; names with a folder part are refused), so a damaged
/// or foreign file changes nothing. False with the reason otherwise.
bool RestoreSubstitutionBackup(const std::filesystem::path& zip, const std::filesystem::path& folder,
                               std::string& error);
