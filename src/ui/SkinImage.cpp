/*
 * Finds the file behind a skin picture name and draws picture files, each through a hook that can
 * be replaced at run time. The resolver and the renderer are process-wide and share one mutex.
 * Callers copy a hook under the lock and use the copy after releasing it.
 */
#include "ui/SkinImage.h"

#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/FileUtil.h"

namespace {

std::mutex g_mutex;
std::function<std::string(const std::string&, int)> g_resolver;
std::shared_ptr<IPictureRenderer> g_renderer;

bool IsPlainName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != "..";
}

std::string BuiltInResolve(const std::string& name, int nSize) {
    // Only bare names: a name is never allowed to walk out of the skin folder.
    if (!IsPlainName(name)) return {};
    // Name "save" at size 24 gives skins/standard/save_24.png.
    const std::filesystem::path path =
        GetProgramDataFolder() / "skins" / "standard" / (name + "_" + std::to_string(nSize) + ".png");
    std::error_code ec;
    // With the error code a failed query counts as no file instead of throwing.
    return std::filesystem::is_regular_file(path, ec) ? path.string() : std::string();
}

}  // namespace

std::string ResolveSkinImage(const std::string& name, int nSize) {
    std::function<std::string(const std::string&, int)> fn;
    {
        // The lock ends before the call, so a resolver may itself install another one without
        // deadlocking.
        std::lock_guard<std::mutex> lock(g_mutex);
        fn = g_resolver;
    }
    return fn ? fn(name, nSize) : BuiltInResolve(name, nSize);
}

void SetSkinImageResolver(std::function<std::string(const std::string&, int)> fn) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_resolver = std::move(fn);
}

void SetPictureRenderer(std::shared_ptr<IPictureRenderer> renderer) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_renderer = std::move(renderer);
}

std::shared_ptr<IPictureRenderer> GetPictureRenderer() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_renderer;
}

CPictureDrawResult DrawPictureFileInto(CDC& dc, const std::string& path, const CRect& rect, bool bFit,
                                       bool bActualSize) {
    if (path.empty()) return {};
    // This shared pointer keeps the renderer alive through the draw even if another is installed
    // meanwhile.
    const std::shared_ptr<IPictureRenderer> renderer = GetPictureRenderer();
    if (!renderer) return dc.DrawPicture(path, rect, bFit, bActualSize);
    return renderer->DrawPicture(dc, path, rect, bFit, bActualSize);
}
