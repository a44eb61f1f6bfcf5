/*
 * Works out where backups, uploads, substitution data and designs are kept. SetupDataFolders takes
 * the first readable path file and ApplyPathFileText lays its lines over the defaults;
 * ApplySchoolFolders is meant to run afterwards, to fill in the school id. Both check a changed
 * folder with IsAllowedDataFolder, which accepts only absolute paths inside known roots. Folders
 * are kept with "/" at the end, because file names are appended directly.
 */
#include "app/DataFolders.h"

#include <filesystem>

#include "app/TyvTextFile.h"
#include "platform/CProfile.h"
#include "platform/FileUtil.h"

namespace {

std::string TrimDataFolderBlanks(const std::string& s) {
    const std::size_t first = s.find_first_not_of(" \t");
    // Text made only of blanks and tabs becomes empty.
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::string StripLineEnds(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
    return s;
}

std::string DataFolderWithSlash(std::string s) {
    // An empty folder must stay empty, since it stands for one that was cleared; adding a slash
    // would turn it into the root of the file system.
    if (!s.empty() && s.back() != '/') s += '/';
    return s;
}

std::string BackslashesToSlashes(std::string s) {
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

/// A school id that can stand in a folder name: no separators, no "." or ".." and no
/// leading dot.
bool IsPlainSchoolId(const std::string& id) {
    // The test for a leading dot also covers "." and "..". A zero byte is refused because system
    // calls would end the path there.
    return !id.empty() && id.find('/') == std::string::npos && id.find('\\') == std::string::npos && id[0] != '.' &&
           id.find('\0') == std::string::npos;
}

void ReplaceAllInFolder(std::string& s, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text; otherwise a school id that itself contains
    // "%school_id" would be replaced forever. The text searched for must not be empty.
    for (std::size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
        s.replace(pos, from.size(), to);
}

}  // namespace

// The base folder must end with "/", as the names are simply appended. Uploads go to the temporary
// folder itself.
SDataFolders GetDefaultDataFolders(const SDataFolderContext& ctx) {
    SDataFolders f;
    f.m_strBackupFolder = ctx.m_strDefaultBase + "backup/";
    f.m_strUploadFolder = ctx.m_strTempFolder;
    f.m_strSubstFolder = ctx.m_strDefaultBase + "supl/";
    f.m_strDesignsFolder = ctx.m_strDefaultBase + "designs/";
    return f;
}

bool IsAllowedDataFolder(const SDataFolderContext& ctx, const std::string& folder) {
    if (folder.empty() || folder[0] != '/') return false;
    std::vector<std::string> roots = {ctx.m_strProgramFolder, ctx.m_strDefaultBase, ctx.m_strTempFolder};
    roots.insert(roots.end(), ctx.m_allowedRoots.begin(), ctx.m_allowedRoots.end());
    // Empty or relative roots are skipped, so an unset folder in the context allows nothing.
    for (const std::string& root : roots)
        if (!root.empty() && root[0] == '/' && IsPathInside(root, folder)) return true;
    return false;
}

SDataFolders ApplyPathFileText(const SDataFolderContext& ctx, const std::string& pathFileText,
                               std::vector<std::string>* pRefused) {
    // Starting from the defaults means that a folder with no line, or only a refused one, keeps
    // its default. When a key occurs twice, the later accepted line wins.
    SDataFolders f = GetDefaultDataFolders(ctx);
    for (const std::string& raw : SplitTyvLines(pathFileText)) {
        const std::string line = StripLineEnds(raw);
        // Only the first colon splits the line, so "Backup: /srv/a:b" gives the value "/srv/a:b".
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string key = TrimDataFolderBlanks(line.substr(0, colon));
        const std::string value = TrimDataFolderBlanks(line.substr(colon + 1));
        std::string* pFolder = key == "Subst"     ? &f.m_strSubstFolder
                               : key == "Backup"  ? &f.m_strBackupFolder
                               : key == "Upload"  ? &f.m_strUploadFolder
                               : key == "Designs" ? &f.m_strDesignsFolder
                                                  : nullptr;
        if (!pFolder) continue;
        std::string folder;
        // A leading backslash means "below the program folder": "\data\backup" becomes the program
        // folder plus "data/backup/". A value of backslashes alone is the program folder itself.
        if (!value.empty() && value[0] == '\\') {
            const std::size_t first = value.find_first_not_of('\\');
            folder = ctx.m_strProgramFolder + BackslashesToSlashes(first == std::string::npos ? "" : value.substr(first));
        } else if ((key == "Upload" || key == "Designs") && value.compare(0, 5, "%temp") == 0) {
            // Only the first five characters are compared, and whatever follows "%temp" is
            // dropped. For the other two keys such a value is a relative path and gets refused.
            folder = ctx.m_strTempFolder;
        } else {
            folder = BackslashesToSlashes(value);
        }
        folder = DataFolderWithSlash(folder);
        // An empty value empties the folder; anything else must stay where the user allows.
        if (!folder.empty() && !IsAllowedDataFolder(ctx, folder)) {
            // The key and the value are recorded as they stood in the file, so the caller can show
            // what was turned down.
            if (pRefused) pRefused->push_back(key + ": " + value);
            continue;
        }
        *pFolder = folder;
    }
    for (std::string* p : {&f.m_strBackupFolder, &f.m_strUploadFolder, &f.m_strSubstFolder, &f.m_strDesignsFolder})
        *p = StripLineEnds(*p);
    return f;
}

SDataFolders SetupDataFolders(const SDataFolderContext& ctx, const std::vector<std::string>& pathFiles,
                              std::vector<std::string>* pRefused) {
    for (const std::string& path : pathFiles) {
        bool bOk = false;
        const std::string text = ReadFileToString(path, &bOk);
        // Path files are not merged: the first one that can be read decides alone, even when it is
        // empty and so gives the defaults.
        if (bOk) return ApplyPathFileText(ctx, text, pRefused);
    }
    return GetDefaultDataFolders(ctx);
}

void ApplySchoolFolders(SDataFolders& folders, const SDataFolderContext& ctx, const std::string& schoolId) {
    const std::string placeholder = "%school_id";
    const bool bUseId = IsPlainSchoolId(schoolId);
    const SDataFolders defaults = GetDefaultDataFolders(ctx);
    const std::pair<std::string*, const std::string*> rows[] = {
        {&folders.m_strDesignsFolder, &defaults.m_strDesignsFolder},
        {&folders.m_strSubstFolder, &defaults.m_strSubstFolder},
        {&folders.m_strBackupFolder, &defaults.m_strBackupFolder},
    };
    for (const auto& [pFolder, pDefault] : rows) {
        // Folders without the placeholder stay as they are, whatever the school id is.
        if (pFolder->find(placeholder) == std::string::npos) continue;
        // Without a usable id the default is taken, so no folder is literally named "%school_id".
        if (!bUseId) {
            *pFolder = *pDefault;
            continue;
        }
        std::string folder = *pFolder;
        // With the id "abc12", "/srv/%school_id/backup/" becomes "/srv/abc12/backup/". The path
        // has changed, so it is checked against the roots again below.
        ReplaceAllInFolder(folder, placeholder, schoolId);
        if (folder.empty() || folder[0] != '/') folder = ctx.m_strProgramFolder + folder;
        *pFolder = IsAllowedDataFolder(ctx, folder) ? DataFolderWithSlash(folder) : *pDefault;
    }
}

std::string GetSubstDataPath(const SDataFolders& folders) { return folders.m_strSubstFolder + "main.spl"; }

std::vector<std::string> ReadAllowedDataRoots() {
    std::vector<std::string> roots;
    const std::string list = GetProfileString("Settings", "AllowedDataFolders");
    std::size_t start = 0;
    // For "/a;/b/" the pieces are "/a" and "/b/", stored as "/a/" and "/b/". The last piece sets
    // start to one past the size, which ends the loop.
    while (start <= list.size()) {
        std::size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        const std::string root = TrimDataFolderBlanks(list.substr(start, end - start));
        // Relative entries are dropped, since IsAllowedDataFolder works with absolute roots only.
        if (!root.empty() && root[0] == '/') roots.push_back(DataFolderWithSlash(root));
        start = end + 1;
    }
    return roots;
}
