/*
 * Each draw looks the picture up on disk again, and only a path that passes the file check reaches
 * the device context.
 */
#include "app/CPictureFileRenderer.h"

#include <filesystem>
#include <system_error>

namespace {

bool PictureRendererIsFile(const std::filesystem::path& path) {
    // With the error code, a failed lookup counts as no file instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::string CPictureFileRenderer::FindPictureFile(const std::string& path) const {
    if (path.empty()) return {};
    const std::filesystem::path given(path);
    if (given.is_relative() && !m_strProgramFolder.empty()) {
        // With "/opt/pux/", "skins/a.png" becomes "/opt/pux/skins/a.png"; this match wins over the
        // working directory's.
        const std::filesystem::path inProgram = std::filesystem::path(m_strProgramFolder) / given;
        if (PictureRendererIsFile(inProgram)) return inProgram.string();
    }
    // A relative path is tested here against the current working directory.
    return PictureRendererIsFile(given) ? path : std::string();
}

CPictureDrawResult CPictureFileRenderer::DrawPicture(CDC& dc, const std::string& path, const CRect& rect, bool bFit,
                                                     bool bActualSize) {
    const std::string file = FindPictureFile(path);
    if (file.empty()) return {};
    return dc.DrawPicture(file, rect, bFit, bActualSize);
}
