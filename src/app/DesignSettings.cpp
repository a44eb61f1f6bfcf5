/*
 * Loads and stores the user's design choices in the profile and finds the picture files of the
 * chosen skin. On loading, the skin, ribbon colour and font size pass through Normalise functions
 * that turn an unknown value into a usable one, while saving writes the members as they are. The
 * picture lookup is separate from the profile: it takes folder and skin as arguments and asks the
 * exists callback about candidate files.
 */
#include "app/DesignSettings.h"

#include <array>
#include <charconv>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/CProfile.h"

namespace {

constexpr const char* kDesignSection = "Loramesh";
constexpr const char* kDesignKey = "Design";

constexpr std::array<const char*, 33> kStandardOnlyPictures = {
    "flag_de",         "flag_pl",          "flag_cz",        "flag_hu",        "flag_at",
    "toolbar_white",   "toolbar_silver",   "toolbar_blue",   "toolbar_black",  "office_skin",
    "standard_skin",   "color_skin",       "line_skin",      "markup_help",    "block_orange",
    "block_yellow",    "bug",              "live_support",   "text",           "zezuda",
    "morvix_vtq",      "video_button",     "group",          "ungroup",        "zoom_ok",
    "printout_single_class", "printout_single_teacher", "printout_single_subject", "printout_single_room",
    "printout_summary_class", "printout_summary_teacher", "printout_summary_room", "printout_summary_subject",
};

// The number must fill the whole text: "12" gives 12, while "12px", " 12", an empty text or a
// value too large for int give nullopt. The caller can thus tell an absent value from a stored 0.
std::optional<int> ReadDesignInt(const char* valueName) {
    const std::string text = RegReadString(kDesignSection, kDesignKey, valueName);
    int n = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return n;
}

bool IsSafeSkinPictureName(const std::string& name) {
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

}  // namespace

std::string NormaliseSkinName(const std::string& name) {
    return name == "office" || name == "line" || name == "color" || name == "standard" ? name : "office";
}

int NormaliseRibbonColour(int nColour) { return nColour >= 692 && nColour <= 695 ? nColour : 695; }

// The cases depend on their order: 13 and 14 are taken out first, then everything above 15, so 16
// gives 21. What is left, such as 0 or a negative size, ends at 12.
int NormaliseFontSize(int nSize) {
    if (nSize == 13 || nSize == 14) return 15;
    if (nSize > 15) return 21;
    if (nSize == 12 || nSize == 15) return nSize;
    return 12;
}

SDesignSettings LoadDesignSettings() {
    SDesignSettings s;
    s.m_strSkinName = NormaliseSkinName(RegReadString(kDesignSection, kDesignKey, "Toolbar"));
    // The 0 for an absent value lies outside the accepted colours and sizes, so the Normalise
    // functions turn it into 695 and 12. ForceRtl needs its own -1, because 0 is a real choice
    // there.
    s.m_nRibbonColour = NormaliseRibbonColour(ReadDesignInt("RibbonColor").value_or(0));
    s.m_nFontSize = NormaliseFontSize(ReadDesignInt("FontSize").value_or(0));
    s.m_nForceRtl = ReadDesignInt("ForceRtl").value_or(-1);
    return s;
}

bool SaveDesignSettings(const SDesignSettings& s) {
    bool bOk = RegWriteString(kDesignSection, kDesignKey, "Toolbar", s.m_strSkinName);
    // The write stands before "&& bOk", so a failed earlier value does not keep the later ones
    // from being written.
    bOk = RegWriteString(kDesignSection, kDesignKey, "RibbonColor", std::to_string(s.m_nRibbonColour)) && bOk;
    bOk = RegWriteString(kDesignSection, kDesignKey, "FontSize", std::to_string(s.m_nFontSize)) && bOk;
    bOk = RegWriteString(kDesignSection, kDesignKey, "ForceRtl", std::to_string(s.m_nForceRtl)) && bOk;
    return bOk;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    // With the error_code overload, a path that cannot be examined counts as missing instead of
    // throwing.
    return !path.empty() && std::filesystem::exists(path, ec);
}

std::string GetRibbonStyleFile(int nColour) {
    switch (nColour) {
    case 692: return "OFFICE2007BLUE.INI";
    case 693: return "OFFICE2007BLACK.INI";
    case 694: return "OFFICE2007SILVER.INI";
    default: return "OFFICE2007AQUA.INI";
    }
}

bool IsStandardOnlySkinPicture(const std::string& name) {
    for (const char* p : kStandardOnlyPictures)
        if (name == p) return true;
    return false;
}

std::string FindSkinImagePath(const std::string& programFolder, const std::string& skinName, const std::string& name,
                              int nSize, const std::function<bool(const std::string&)>& exists) {
    if (name.empty()) return {};
    if (nSize == 24) nSize = 32;
    // This has to come before the name check, since a complete path contains separators that the
    // check refuses. Its existence is not tested.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) return name;
    if (!IsSafeSkinPictureName(name)) return {};
    const std::string standard = programFolder + "skins/standard/" + name;
    const std::string own = programFolder + "skins/" + skinName + "/" + name;
    const std::string sized = "_" + std::to_string(nSize) + ".png";
    if (IsStandardOnlySkinPicture(name)) {
        if (nSize == -1) return standard;
        for (const std::string& candidate : {standard + sized, standard + "_32.png"})
            if (exists(candidate)) return candidate;
        return {};
    }
    // Only the stem is returned here, and the own skin's 32 file decides which one. The standard
    // stem comes back without a test.
    if (nSize == -1) return exists(own + "_32.png") ? own : standard;
    // The own skin wins over the exact size. For "save" in "line" at 16 the order is line/save_16,
    // line/save_32, standard/save_16, standard/save_32.
    for (const std::string& candidate : {own + sized, own + "_32.png", standard + sized, standard + "_32.png"})
        if (exists(candidate)) return candidate;
    return {};
}
