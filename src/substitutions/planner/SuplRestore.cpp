/*
 * Unpacks a backup archive into memory, entry by entry, and then writes the collected files to
 * disk. The map from name to bytes separates the two halves: the folder stays untouched until the
 * archive has been read and checked. A read failure gets a general message unless a refused entry
 * has already set its own.
 */
#include "substitutions/planner/SuplRestore.h"

#include <unzip.h>

#include <map>
#include <vector>

#include "platform/SafeFile.h"

bool RestoreSubstitutionBackup(const std::filesystem::path& zip, const std::filesystem::path& folder,
                               std::string& error) {
    unzFile uf = unzOpen64(zip.string().c_str());
    if (!uf) {
        error = "Not a backup: " + zip.string();
        return false;
    }
    std::map<std::string, std::string> files;
    bool ok = true;
    for (int r = unzGoToFirstFile(uf); ok && r == UNZ_OK; r = unzGoToNextFile(uf)) {
        char name[512] = {};
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(uf, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
            ok = false;
            break;
        }
        const std::string entry = name;
        // Only bare file names: a backup never writes outside the substitution folder.
        if (entry.empty() || entry.find_first_of("/\\") != std::string::npos || entry == "." || entry == ".." ||
            info.uncompressed_size > (1u << 30)) {
            error = "The backup holds an entry that cannot be restored: " + entry;
            ok = false;
            break;
        }
        // The size limit above, 1u << 30 = 1073741824 bytes, keeps the casts of the size to
        // unsigned and int lossless.
        std::string bytes(static_cast<std::size_t>(info.uncompressed_size), '\0');
        if (unzOpenCurrentFile(uf) != UNZ_OK) {
            ok = false;
            break;
        }
        const int n = bytes.empty() ? 0 : unzReadCurrentFile(uf, bytes.data(), static_cast<unsigned>(bytes.size()));
        // minizip reports a wrong checksum when a fully read entry is closed, so the close result
        // counts as well as the length. A failed read gives a negative n, which matches no size.
        ok = unzCloseCurrentFile(uf) == UNZ_OK && n == static_cast<int>(bytes.size());
        files[entry] = std::move(bytes);
    }
    unzClose(uf);
    if (!ok) {
        if (error.empty()) error = "The backup cannot be read: " + zip.string();
        return false;
    }
    if (!files.count("main.spl")) {
        error = "The backup holds no substitution data (main.spl): " + zip.string();
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The version files first, "main.spl" last: until it is written the old data stay whole.
    for (const auto& [name, bytes] : files)
        if (name != "main.spl" && !SafeFile::Replace(folder / name, bytes, error)) return false;
    return SafeFile::Replace(folder / "main.spl", files["main.spl"], error);
}
