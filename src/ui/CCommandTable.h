#pragma once
// The command table: every ribbon control, menu item and tab is known by its command id,
// and its caption, description and icon name come only from here. Captions and
// descriptions are translated and finished (cut before a TAB, trailing " .:>" removed);
// the exchange rows are computed from the exchange back-ends. A row also names the
// command's keyboard shortcut, if it has one: the main window's accelerators are these.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/RibbonModel.h"

/// What the table needs to know of one exchange back-end.
struct SExchangeBackendInfo {
    std::string m_strSystemName;
    std::string m_strFormatName;
    std::string m_strCountryCode;
    bool m_bBeta = false;
};

/// The exchange back-ends: format number and direction -> the back-end, or none.
using ExchangeBackendLookup = std::function<std::optional<SExchangeBackendInfo>(int nFormat, bool bExport)>;

struct SCommandInfo {
    std::string m_strCaption;
    std::string m_strDescription;
    std::string m_strIconName;
    std::string m_strKeys;  ///< the keyboard shortcut as the user reads it ("Ctrl+L"), or empty
};

/// The icon name of a country code: "flag_" and the first two letters, none for an empty
/// code and for "au", "tr", "br", "is", "us" and "om".
std::string GetFlagIconName(const std::string& countryCode);
/// Translates, cuts before the first TAB and trims trailing " ", ".", ":" and ">".
std::string FinishCommandText(const std::string& text);
/// The tooltip of a caption and description: the caption without "&" (and the keyboard
/// shortcut in brackets when there is one), "\n", the description.
std::string MakeCommandTooltip(const std::string& caption, const std::string& description,
                               const std::string& keys = {});

class CCommandTable {
public:
    /// The exchange back-ends; without them every exchange row shows "???".
    void SetExchangeBackends(ExchangeBackendLookup lookup) { m_exchange = std::move(lookup); }
    void SetDistributorName(const std::string& name) { m_strDistributor = name; }
    void SetVendorIconExists(bool bExists) { m_bVendorIcon = bExists; }
    void SetOnlinePartner(bool bPartner) { m_bOnlinePartner = bPartner; }
    /// How the desktop writes its standard keys (the GUI back-end knows); without it a command
    /// whose shortcut is a standard key shows no key text.
    void SetStandardKeyNamer(std::function<std::string(EStandardKey)> namer) { m_keyNamer = std::move(namer); }

    /// The finished caption and description and the row's icon name; empty for an unknown id.
    SCommandInfo GetCommandInfo(int nId) const;
    /// The row as it stands in the table (untranslated); false for an id without a row.
    bool HasRow(int nId) const;
    /// Every id with a fixed row.
    std::vector<int> GetFixedIds() const;
    /// The keyboard shortcuts: every row that names a key, in the table's order.
    std::vector<SRibbonAccelerator> GetAccelerators() const;
    /// The back-end of an exchange format in a direction (none without back-ends).
    std::optional<SExchangeBackendInfo> GetExchangeBackend(int nFormat, bool bExport) const;

    /// Applies the table to a control and its items: caption (kept when empty), description,
    /// tooltip and icon name.
    void ApplyCommandInfo(SRibbonControl& control) const;
    void ApplyCommandInfo(std::vector<SRibbonControl>& controls) const;

private:
    ExchangeBackendLookup m_exchange;
    std::string m_strDistributor;
    bool m_bVendorIcon = false;
    bool m_bOnlinePartner = false;
    std::function<std::string(EStandardKey)> m_keyNamer;
};

/// Finds and loads command icons from the skin folders at the sizes the font size needs,
/// each command once until Reset; a missing file is logged as "LoadBitmapMiss : <path>".
class CCommandIconLoader {
public:
    /// resolveBase: icon name -> path without size suffix and extension.
    CCommandIconLoader(std::function<std::string(const std::string&)> resolveBase, std::string vendorFolder);

    void SetFontSize(int nFontSize) { m_nFontSize = nFontSize; }
    void SetLog(std::function<void(const std::string&)> log) { m_log = std::move(log); }
    /// Empties the loaded-icon list (after a skin or font-size change).
    void Reset() { m_loaded.clear(); }

    /// Loads the icon files of one command once (until Reset); false when the id was loaded
    /// already. The files found stay registered for the id (GetIcons).
    bool LoadCommandIcon(int nId, const std::string& name);
    /// The icon files registered for the id: pixel size -> file.
    std::map<int, std::string> GetIcons(int nId) const;
    /// Replaces the control's icons with the 16, 32, 48 and 64 pixel files that exist.
    void LoadCommandIconSet(const std::string& name, std::map<int, std::string>& icons) const;
    bool IsLoaded(int nId) const { return m_loaded.count(nId) != 0; }
    /// Every file the loader has read (for tests of what a refresh reads).
    const std::vector<std::string>& GetReadFiles() const { return m_read; }

private:
    bool TryLoadIconFile(const std::string& path, bool bLog);

    std::function<std::string(const std::string&)> m_resolveBase;
    std::string m_strVendorFolder;
    std::function<void(const std::string&)> m_log;
    int m_nFontSize = 12;
    std::set<int> m_loaded;
    std::map<int, std::map<int, std::string>> m_images;
    std::vector<std::string> m_read;
};
