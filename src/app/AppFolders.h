#pragma once
// The folders the application works with on this system, and the error log.
//
// - Program folder: the installation's data folder (language files, skins, pictures,
//   resources), read-only once installed.
// - User folder: the user's own writable folder for personal translations and the
//   default data folders: $PUX_USER_DATA_DIR, else $XDG_DATA_HOME/Tyv/pux, else
//   ~/.local/share/Tyv/pux.
// - Temporary folder: a private folder of the user under the system's temporary folder
//   ($PUX_TEMP_DIR when set), made with owner-only access, so no other user can plant
//   files such as the start-screen cache in it.
// Every folder text ends with "/".

#include <string>

/// The installation's data folder with a trailing "/".
std::string GetProgramFolder();
/// The user's writable data folder with a trailing "/" (created when missing).
std::string GetUserDataFolder();
/// The user's private temporary folder with a trailing "/" (created when missing).
std::string GetTempFolder();
/// The folder text with "/" at the end (an empty text stays empty).
std::string WithTrailingSlash(std::string folder);

/// Where the error log lives ("tterror.log" in the temporary folder until set).
void SetErrorLogPath(const std::string& path);
std::string GetErrorLogPath();
/// Rewrites the error log: drops every line that holds the key and appends one line with
/// the key and the text (and the date and time when asked). Failures are silent.
void WriteErrorLogEntry(const std::string& key, const std::string& text, bool bTimeStamp);
/// While held, entries wait in memory; releasing writes the waiting ones in one rewrite of
/// the log, to the same lines as one rewrite each (a batch's start-up writes two).
void HoldErrorLogEntries(bool bHold);
