#pragma once
// Helpers of the application-shell tests: a private temporary folder and small files.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace app_test {

/// A fresh folder that is removed with everything in it at the end of the scope.
class CScopedFolder {
public:
    CScopedFolder() {
        static std::atomic<int> s_nCounter{0};
        m_path = std::filesystem::temp_directory_path() /
                 ("pux-app-test-" + std::to_string(::getpid()) + "-" + std::to_string(s_nCounter++));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~CScopedFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    CScopedFolder(const CScopedFolder&) = delete;
    CScopedFolder& operator=(const CScopedFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    /// The folder as text with a trailing "/".
    std::string Folder() const { return m_path.string() + "/"; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace app_test
