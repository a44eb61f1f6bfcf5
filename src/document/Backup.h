#pragma once
// Local zip backups of timetables. Opening and saving a file, the grid view's
// automatic timer and the crash handler drop a ".ziptt" archive with one
// timetable entry into the backup folder; nothing ever deletes these archives.
//
// Names: "timetable_<year>_<month>_<day>__<hour>_<minute>_<base>_<reason>.ziptt"
// in local time without leading zeros. The base is the part of the path after its
// last separator with every ".pux" removed, "noname" for a text without a
// separator (an unnamed document, or a title). A backup never replaces an
// existing archive: a taken name gets "_2", "_3", ... before ".ziptt".

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/CTime.h"

/// Local calendar time of a backup, as it appears in the archive's name.
struct SBackupStamp {
    int nYear = 1970;
    int nMonth = 1;   ///< 1..12
    int nDay = 1;     ///< 1..31
    int nHour = 0;    ///< 0..23
    int nMinute = 0;  ///< 0..59
    int nSecond = 0;  ///< kept for the entry's time; not part of the name
};

/// The local time of a point in time.
SBackupStamp MakeBackupStamp(CTime time);

/// The base name of a path or title: the text after the last "\" or "/" with every
/// ".pux" removed; "noname" when the text has no separator or nothing is left. Control
/// characters and ".." runs become "_", and the name is cut to a length any file
/// system takes.
std::string GetBackupBaseName(const std::string& pathOrTitle);

/// "timetable_%d_%d_%d__%d_%d_%s.ziptt" with the base name, "_" and the reason
/// (cleaned like the base name).
std::string MakeBackupFileName(const SBackupStamp& stamp, const std::string& pathOrTitle, const std::string& reason);

/// The entry name of a serialised backup: the path or title with every ".", ":" and
/// path separator replaced by "_", then ".pux" (a flat name that cannot leave the
/// folder it is extracted to).
std::string MakeBackupEntryName(const std::string& pathOrTitle);

/// The entry name of a copied file.
inline constexpr const char* kBackupCopyEntryName = "tt.pux";

/// Writes a new zip archive in the folder with one deflated entry holding the bytes (the
/// fastest deflate level: a save waits for its backup).
/// The folder (with its parents) is created when missing. An existing archive of that
/// name is never replaced: "_2", "_3", ... are tried before ".ziptt". Returns the path
/// written; empty when nothing could be written, and then nothing is left behind.
/// A file name that would leave the folder is refused.
std::filesystem::path WriteBackupZip(const std::filesystem::path& folder, const std::string& fileName,
                                     const std::string& entryName, std::string_view bytes, const SBackupStamp& stamp);

/// Copy mode: the file at the path as it is on disk, as entry "tt.pux". Empty (no
/// archive) when the file cannot be read.
std::filesystem::path SaveBackupOfFile(const std::filesystem::path& folder, const std::string& path,
                                       const std::string& reason, CTime time);

/// Copy mode for a file just written with these bytes: the archive SaveBackupOfFile would
/// make of it, without reading the file back.
std::filesystem::path SaveBackupOfWrittenFile(const std::filesystem::path& folder, const std::string& path,
                                              const std::string& reason, std::string_view bytes, CTime time);

/// Serialise mode: the archive bytes of a document under the entry name of the path or title.
std::filesystem::path SaveBackupOfBytes(const std::filesystem::path& folder, const std::string& pathOrTitle,
                                        const std::string& reason, const std::string& bytes, CTime time);

/// The backup folder of the application: the one set with SetBackupFolder, else
/// $PUX_BACKUP_DIR, else $XDG_DATA_HOME/pux/backup (~/.local/share/pux/backup).
std::filesystem::path GetBackupFolder();
/// Sets the backup folder (empty: back to the default).
void SetBackupFolder(const std::filesystem::path& folder);
