#pragma once
// The profile in place of the Windows registry: one INI file of UTF-8 text,
// "[Section]" headers and "Entry=value" lines. Every call reads the file afresh (a batch
// run reads it once: SetProfileFilesReadOnce) and every write replaces it atomically
// (temporary file, then rename), under one lock.

#include <filesystem>
#include <string>
#include <utility>

class CProfile {
public:
    /// A profile over the given INI file (it need not exist yet).
    explicit CProfile(std::filesystem::path path) : m_path(std::move(path)) {}

    const std::filesystem::path& GetPath() const { return m_path; }

    /// The entry's value, or the default when the file, section or entry is missing.
    std::string GetString(const std::string& section, const std::string& entry, const std::string& def = "") const;
    /// The entry's value as a decimal int; the default when missing or not a whole number.
    int GetInt(const std::string& section, const std::string& entry, int def = 0) const;
    /// Sets the entry, creating the file, its folder and the section as needed. False when
    /// the names cannot be stored (empty, line breaks, "=" or "]" where they would break the
    /// file) or the file cannot be written; the file is then left as it was.
    bool WriteString(const std::string& section, const std::string& entry, const std::string& value) const;
    bool WriteInt(const std::string& section, const std::string& entry, int value) const;

private:
    std::filesystem::path m_path;
};

/// The application's profile file: the test override when set, else $PUX_CONFIG_HOME/pux.ini,
/// else $XDG_CONFIG_HOME/Tyv/pux.ini, else ~/.config/Tyv/pux.ini.
std::filesystem::path GetProfilePath();
/// Points the application's profile at the given file; an empty path restores the default.
void SetProfilePathOverride(const std::filesystem::path& path);
/// On (a batch run): each profile file is read once, its later reads come from that copy,
/// and the process's own writes still replace the file and are read back; changes another
/// program makes meanwhile are not seen. Off (the default): every read reads the file.
void SetProfileFilesReadOnce(bool bOnce);

std::string GetProfileString(const std::string& section, const std::string& entry, const std::string& def = "");
int GetProfileInt(const std::string& section, const std::string& entry, int def = 0);
bool WriteProfileString(const std::string& section, const std::string& entry, const std::string& value);
bool WriteProfileInt(const std::string& section, const std::string& entry, int value);

/// The registry-style value "section\key" / valueName: at most 99 bytes (cut at a whole
/// UTF-8 character), empty when missing. An empty key reads the section itself.
std::string RegReadString(const std::string& section, const std::string& key, const std::string& valueName);
/// Writes the registry-style value; false when it cannot be stored.
bool RegWriteString(const std::string& section, const std::string& key, const std::string& valueName,
                    const std::string& text);
