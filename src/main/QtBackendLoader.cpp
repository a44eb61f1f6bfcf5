/*
 * Loads the window module at run time and starts one of its two services through an install
 * function looked up by name. Both entry points share one module handle and clear strError first;
 * a module or function that cannot be found gives false with a reason in strError.
 */
#include "main/QtBackendLoader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// The folder comes from the running executable's link, so it does not depend on the current
// directory. A failed read gives an empty path instead of an exception.
std::filesystem::path QtLoaderProgramFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

}  // namespace

namespace {

/// The module, loaded once (it stays loaded up to exit: the application object and its
/// windows live in it); null with the reason when it cannot be loaded.
void* QtLoaderOpenModule(std::string& strError) {
    // Only a successful load is remembered; after a failure the next call searches again.
    static void* s_pModule = nullptr;
    if (s_pModule) return s_pModule;
    const std::filesystem::path folder = QtLoaderProgramFolder();
    // Beside the program in the build tree; in the library folder once installed.
    const std::vector<std::filesystem::path> candidates = {folder / PUX_QT_MODULE_NAME,
                                                           folder / PUX_QT_MODULE_INSTALL_DIR / PUX_QT_MODULE_NAME};
    void* pModule = nullptr;
    for (const std::filesystem::path& path : candidates) {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) continue;
        // RTLD_NOW makes an unresolved symbol fail here, where dlerror can explain it, instead of
        // at a later call.
        pModule = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (pModule) break;
        // A file that exists but does not load ends the search, so its own error is reported.
        const char* pText = dlerror();
        strError = pText ? pText : path.string();
        return nullptr;
    }
    if (!pModule) {
        strError = "the window module " + std::string(PUX_QT_MODULE_NAME) + " is not beside the program";
        return nullptr;
    }
    s_pModule = pModule;
    return pModule;
}

}  // namespace

bool LoadQtPrintingModule(std::string& strError) {
    strError.clear();
    void* pModule = QtLoaderOpenModule(strError);
    if (!pModule) return false;
    using InstallFn = bool (*)();
    auto pInstall = reinterpret_cast<InstallFn>(dlsym(pModule, "PuxInstallQtPrinting"));
    if (!pInstall) {
        const char* pText = dlerror();
        strError = pText ? pText : "PuxInstallQtPrinting";
        return false;
    }
    if (!pInstall()) {
        strError = "Qt could not start";
        return false;
    }
    return true;
}

bool LoadQtBackendModule(int& argc, char** argv, std::string& strError) {
    strError.clear();
    void* pModule = QtLoaderOpenModule(strError);
    if (!pModule) return false;
    using InstallFn = bool (*)(int*, char**);
    auto pInstall = reinterpret_cast<InstallFn>(dlsym(pModule, "PuxInstallQtBackend"));
    if (!pInstall) {
        const char* pText = dlerror();
        strError = pText ? pText : "PuxInstallQtBackend";
        return false;
    }
    // The address of the caller's argc is passed on, so the module works with that variable and
    // not a copy.
    return pInstall(&argc, argv);
}
