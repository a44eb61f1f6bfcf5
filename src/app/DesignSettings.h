#pragma once
// The user's design choices (skin, ribbon colour scheme, font size, forced right-to-left
// layout) kept in the profile under "Loramesh\Design", and the lookup of skin pictures:
// "skins/<skin>/<name>_<size>.png" under the program folder, with "skins/standard/" as
// every skin's fallback.

#include <functional>
#include <string>

/// The design members of the application.
struct SDesignSettings {
    std::string m_strSkinName = "office";  ///< "office", "line", "color" or "standard"
    int m_nRibbonColour = 695;             ///< 692 blue, 693 black, 694 silver, 695 aqua
    int m_nFontSize = 12;                  ///< 12, 15 or 21
    int m_nForceRtl = -1;                  ///< -1 automatic, 0 never, 1 always
};

/// The name when it is exactly one of the four skins, else "office".
std::string NormaliseSkinName(const std::string& name);
/// 692 to 695 stay; anything else gives 695.
int NormaliseRibbonColour(int nColour);
/// 13 and 14 give 15; more than 15 gives 21; 12 and 15 stay; anything else gives 12.
int NormaliseFontSize(int nSize);

/// The initial values, then the four profile values by their rules. A stored value that is
/// not a whole number counts as absent; an absent "ForceRtl" is automatic (-1).
SDesignSettings LoadDesignSettings();
/// Writes "Toolbar", "RibbonColor", "FontSize" and "ForceRtl".
bool SaveDesignSettings(const SDesignSettings& settings);

/// True when the path exists (file or folder).
bool FileExists(const std::string& path);

/// The Office 2007 style file of a ribbon colour command.
std::string GetRibbonStyleFile(int nColour);

/// The names that always come from the standard skin, whatever the skin.
bool IsStandardOnlySkinPicture(const std::string& name);

/// The path of a skin picture: programFolder ("/" at the end), skin, picture name and
/// size (24 is served as 32; -1 means no size: the path without size and extension).
/// Empty when no candidate exists. A name ending in ".png" is a path and comes back as
/// given; a name with a separator or "..", which could leave the skins folder, gives empty.
std::string FindSkinImagePath(const std::string& programFolder, const std::string& skinName, const std::string& name,
                              int nSize, const std::function<bool(const std::string&)>& exists = FileExists);
