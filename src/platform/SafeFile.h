#pragma once
// Replacing a file's contents safely: the new bytes go into a fresh temporary
// file created exclusively beside the real target, are flushed to the disk and
// renamed over the target, and the folder is flushed too. A reader sees either
// the old file or the new one, never a mixture; two writers never share a
// temporary file; a symbolic link planted at a temporary name is never followed.
// Saving through a symbolic link writes the file the link points to, and the
// target keeps its permission bits (and, where allowed, its owner and group).

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class SafeFile {
public:
    /// Writes the bytes as the whole new content of the path. False with a reason in
    /// `error` ("No space left on device", "The file is read-only.", ...) when it cannot;
    /// the previous file is then exactly as it was and no temporary file is left.
    static bool Replace(const std::filesystem::path& path, std::string_view bytes, std::string& error);
    static bool Replace(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes, std::string& error);
    /// The same; with bFlush false the new file and the folder are not flushed to the disk
    /// (the rename still keeps readers from a mixture, but a power cut may lose the new
    /// content, and a delayed write error goes unreported). For settings and logs only. An
    /// existing target is then exchanged with the new file and the old one removed, where the
    /// system can exchange two names: a rename over it would have the file system write the
    /// new content out at once.
    static bool Replace(const std::filesystem::path& path, std::string_view bytes, std::string& error, bool bFlush);

    /// The file a save to the path writes: the path itself, or the end of its chain of
    /// symbolic links (made absolute against the link's folder). Empty with a reason when
    /// the chain is too long or cannot be read.
    static std::filesystem::path ResolveTarget(const std::filesystem::path& path, std::string& error);

    /// The temporary names the next save to this target would try, in order (a save
    /// tries at most kTempAttempts of them). Tests plant files and links at them.
    static std::vector<std::filesystem::path> NextTempNames(const std::filesystem::path& target, int nCount);

    /// Removes the temporary files that saves to this target left behind (a save killed
    /// before its rename): ".NAME.PID.N.tmp~" beside it, older than this program's start and
    /// of a process that no longer runs. A successful Replace calls it. The count removed.
    static int RemoveStaleTemps(const std::filesystem::path& target);

    static constexpr int kTempAttempts = 64;
};
