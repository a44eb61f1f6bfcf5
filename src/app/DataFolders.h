#pragma once
// The four working folders (substitution data, local backups, uploads and temporary
// archives, print designs), their redirection by the file "path.tyv" and their
// adaptation to a school id.
//
// "path.tyv" holds lines "Key: value" for the keys "Subst", "Backup", "Upload" and
// "Designs" (case-sensitive; a later line wins). A value beginning with "\" is relative
// to the program folder; "%temp" (for "Upload" and "Designs") names the temporary
// folder; "\" in values is read as "/". Every redirected folder must stay inside the
// folders the user allows (the program folder, the user's data folder, the temporary
// folder and the folders listed in the profile): a value that points anywhere else, or
// that is not an absolute path, is refused and the default stays.

#include <string>
#include <vector>

struct SDataFolders {
    std::string m_strBackupFolder;   ///< local backups
    std::string m_strUploadFolder;   ///< uploads and temporary archives
    std::string m_strSubstFolder;    ///< substitution data
    std::string m_strDesignsFolder;  ///< print designs
};

/// Where the folders start and where they may go.
struct SDataFolderContext {
    std::string m_strProgramFolder;            ///< relative values start here ("/" at the end)
    std::string m_strDefaultBase;              ///< the default folders lie here ("/" at the end)
    std::string m_strTempFolder;               ///< "/" at the end
    std::vector<std::string> m_allowedRoots;   ///< further folders the user allows
};

/// The defaults: default base + "backup/", "supl/" and "designs/", and the temporary folder.
SDataFolders GetDefaultDataFolders(const SDataFolderContext& ctx);
/// The folders after the lines of a "path.tyv" text; values that would leave the allowed
/// folders are listed in pRefused (as "Key: value") and keep the default.
SDataFolders ApplyPathFileText(const SDataFolderContext& ctx, const std::string& pathFileText,
                               std::vector<std::string>* pRefused = nullptr);
/// The defaults, then the first "path.tyv" of the list that can be read.
SDataFolders SetupDataFolders(const SDataFolderContext& ctx, const std::vector<std::string>& pathFiles,
                              std::vector<std::string>* pRefused = nullptr);
/// True when the folder is an absolute path inside one of the allowed folders.
bool IsAllowedDataFolder(const SDataFolderContext& ctx, const std::string& folder);

/// Replaces "%school_id" in the designs, substitution and backup folders by the school id;
/// without a school id a folder holding the placeholder goes back to its default. A school
/// id that is not a plain name counts as none, and a result outside the allowed folders
/// goes back to the default as well.
void ApplySchoolFolders(SDataFolders& folders, const SDataFolderContext& ctx, const std::string& schoolId);

/// The substitution data file: the substitution folder + "main.spl".
std::string GetSubstDataPath(const SDataFolders& folders);

/// The folders the user allows besides the standard ones: the profile's "Settings" value
/// "AllowedDataFolders", a list separated by ";".
std::vector<std::string> ReadAllowedDataRoots();
