/*
 * Keeps the generator's machine options in the user profile; loading supplies defaults and storing
 * writes only what differs from the profile.
 */
#include "generation_ui/dlg/GenerAppSettings.h"

#include "platform/CProfile.h"

namespace {
constexpr const char* kGenerSettingsSection = "Generator";
}  // namespace

SGenerAppSettings LoadGenerAppSettings() {
    SGenerAppSettings settings;
    settings.bMultiCore = GetProfileInt(kGenerSettingsSection, "MultiCore", settings.bMultiCore ? 1 : 0) != 0;
    settings.bMultiCoreLimit =
        GetProfileInt(kGenerSettingsSection, "MultiCoreLimit", settings.bMultiCoreLimit ? 1 : 0) != 0;
    const int nCores = GetProfileInt(kGenerSettingsSection, "Cores", 0);
    // Accepts 1 to 1024; 0, negative and larger values become 0, which means counting the
    // machine's cores.
    settings.nCores = nCores > 0 && nCores <= 1024 ? nCores : 0;
    return settings;
}

bool StoreGenerAppSettings(const SGenerAppSettings& settings) {
    const SGenerAppSettings stored = LoadGenerAppSettings();
    // Each write stands to the left of "&& bOk", so a failed one does not keep the later ones from
    // being tried, yet the result stays false.
    bool bOk = true;
    if (stored.bMultiCore != settings.bMultiCore)
        bOk = WriteProfileInt(kGenerSettingsSection, "MultiCore", settings.bMultiCore ? 1 : 0) && bOk;
    if (stored.bMultiCoreLimit != settings.bMultiCoreLimit)
        bOk = WriteProfileInt(kGenerSettingsSection, "MultiCoreLimit", settings.bMultiCoreLimit ? 1 : 0) && bOk;
    if (stored.nCores != settings.nCores) bOk = WriteProfileInt(kGenerSettingsSection, "Cores", settings.nCores) && bOk;
    return bOk;
}
