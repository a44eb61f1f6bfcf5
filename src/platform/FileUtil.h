#pragma once
// Whole-file reading and writing, folder creation, the installation's data folder
// and the check that keeps paths built from outside input where they belong.

#include <filesystem>
#include <string>

/// The whole file as bytes; an empty text and *ok = false when it cannot be read or is
/// not a plain file (a folder, a pipe, a device).
std::string ReadFileToString(const std::filesystem::path& path, bool* ok = nullptr);

/// Writes the text; true on success. A non-appending write replaces the file through
/// SafeFile::Replace, so a failed write leaves the old file as it was. The target's
/// folder must exist.
bool WriteStringToFile(const std::filesystem::path& path, const std::string& text, bool append = false);

/// Whether WriteStringToFile flushes each replaced file and its folder to the disk (the
/// default). A batch run turns it off: it writes the settings file and its logs a dozen times
/// and waited for the disk each time (about 40 flushes a run); documents are always flushed.
void SetTextFilesFlushed(bool bFlushed);

/// Creates every missing folder of the path, parents first, after trimming trailing
/// blanks, "\", "/", CR and LF. True when the folder exists afterwards.
bool CreateFolderTree(const std::string& path);

/// The installation's data folder: $PUX_DATA_DIR when set, else "../share/pux" beside the
/// executable's folder when it holds "lang" (an installed program), else the first "data"
/// folder found beside the executable or up to three folders above it, else "./data".
std::filesystem::path GetProgramDataFolder();

/// True when the candidate (relative to base, or absolute) stays inside base, or is base,
/// after normalising "." and "..", treating "\" as a separator and resolving the
/// symbolic links of whatever part of it exists.
bool IsPathInside(const std::filesystem::path& base, const std::filesystem::path& candidate);
