/*
 * Turns numeric command ids into captions, descriptions, icon names and shortcuts, and finds the
 * PNG files that belong to the icon names. CCommandTable answers from a fixed table, and for some
 * ids from its callbacks and members; ApplyCommandInfo writes the answer into a ribbon control and
 * its nested items. CCommandIconLoader builds size-suffixed paths from an icon name and keeps, by
 * command id, those whose file starts like a PNG. The table reads its partner flag, exchange
 * callback and key namer on each call, so set them before filling controls; a later change shows
 * only after applying again.
 */
#include "ui/CCommandTable.h"

#include <algorithm>
#include <fstream>

#include "platform/Translate.h"

namespace {

// Rows are filled by position, so the field order must match the table below. The last two fields
// have defaults, which lets a row without a shortcut stop after its description; a new field
// belongs at the end, with a default.
struct SCommandTableRow {
    int m_nId;
    // An empty caption makes ApplyCommandInfo leave the caption the control already has, unless
    // the control brings a caption id of its own.
    const char* m_caption;
    // Bare name without size or extension; the icon loader appends for example "_32.png". When
    // empty, the control keeps its icon name.
    const char* m_icon;
    const char* m_description;
    /// The command's own shortcut in portable form ("Ctrl+L", "Num+/"), else the desktop's
    /// standard key, if any.
    const char* m_keys = "";
    // Consulted for the displayed key text only when m_keys is empty, so a program key takes
    // precedence over the desktop's.
    EStandardKey m_standardKey = EStandardKey::None;
};

using ECommandTableKey = EStandardKey;

// The fixed rows: id, caption (text id or literal), icon name, description, and the keyboard
// shortcut: the program's own key, or the desktop's standard key where the program names none.
// Commands reached by their key only have rows of their own without a caption.
// clang-format off
const SCommandTableRow kCommandTableRows[] = {
    {109, "#1653", "tip", ""},
    {684, "#2672", "", ""},
    {685, "#2792", "", ""},
    {686, "#2819", "", ""},
    {687, "#2672", "export", ""},
    {688, "#2792", "import", ""},
    {689, "#2819", "compare", ""},
    {690, "#1591", "printer", ""},
    {691, "#1588", "save", ""},
    {692, "#3250", "toolbar_blue", ""},
    {693, "#3251", "toolbar_black", ""},
    {694, "#3252", "toolbar_silver", ""},
    {695, "#3253", "toolbar_white", ""},
    {696, "#3254", "text", ""},
    {697, "#3255", "text", ""},
    {698, "#4048", "text", ""},
    {699, "#4049", "text", ""},
    {704, "#1572", "", ""},
    {714, "#3596", "turn_off", ""},
    {715, "#1594", "email", ""},
    {717, "#3347", "", ""},
    {746, "#1586", "open", ""},
    {1951, "#2073", "", ""},
    {1952, "#3222", "", ""},
    {1953, "#1605", "", ""},
    {1965, "#1594", "email", "#2676"},
    {1966, "#1200", "", ""},
    {1967, "#6382", "", ""},
    {1968, "#1578", "", ""},
    {1970, "#1591", "", ""},
    {1971, "#1594", "email", ""},
    {1972, "#1624", "", ""},
    {1975, "#1598", "", ""},
    {1976, "#2634", "", ""},
    {1977, "#1621", "", ""},
    {1978, "#1610", "", ""},
    {1988, "#3092", "related", ""},
    {1990, "#2551", "zoom", ""},
    {1991, "#1608", "weeks", ""},
    {1997, "#3230", "back", ""},
    {2036, "#3351", "", ""},
    {2179, "#3222", "", ""},
    {2182, "#1579", "", ""},
    {2183, "#2634", "", ""},
    {2184, "#3804", "", ""},
    {2185, "#1995", "hospitalization", ""},
    {2186, "#3807", "competitors", ""},
    {2188, "#1510", "print_preview", ""},
    {2190, "#1038", "teacher", ""},
    {2191, "#1021", "subject", ""},
    {2192, "#3803", "reason_absence", ""},
    {2193, "#3802", "type_subst", ""},
    {2194, "#1401", "add", ""},
    {2195, "#1025", "del", ""},
    {2197, "", "previous", ""},
    {2199, "", "next", ""},
    {2200, "#3806", "add", ""},
    {2201, "#3805", "del", ""},
    {2203, "#2672", "export", ""},
    {2205, "#3801", "schedule", ""},
    {2208, "#3797", "newyear", ""},
    {2209, "#2561", "backup", ""},
    {2211, "#1578", "settings_basic", ""},
    {2212, "#1090", "gener", ""},
    {2213, "#3800", "next_subs", ""},
    {2214, "#3789", "copy", ""},
    {2216, "#3798", "tools", ""},
    {2217, "#3795", "daily_remark", ""},
    {2218, "#3794", "change", ""},
    {2219, "#3793", "del", ""},
    {2220, "#1001", "schedule", ""},
    {2221, "#3792", "teacher", ""},
    {2222, "#3791", "class", ""},
    {2223, "#3790", "room", ""},
    {2224, "#1995", "patient_ok", ""},
    {2290, "Publish", "", ""},
    {2298, "#4322", "standard_skin", ""},
    {2299, "#4323", "line_skin", ""},
    {2358, "#4321", "office_skin", ""},
    {2359, "#4324", "color_skin", ""},
    {5200, "#3233", "", ""},
    {5201, "#3234", "", ""},
    {5202, "#3235", "", ""},
    {5203, "#3236", "", ""},
    {5204, "#3237", "", ""},
    {5205, "#3238", "", ""},
    {5206, "#3239", "", ""},
    {5209, "#3256", "", ""},
    {5210, "#3257", "", ""},
    {5211, "#1539", "", ""},
    {5231, "#3680", "open_server", ""},
    {5232, "#3679", "morvix", ""},
    {5234, "#3683", "", ""},
    {5235, "#3706", "backup", ""},
    {5236, "#3707", "backup", ""},
    {5237, "#3796", "dayinTimeTable", ""},
    {5238, "", "previous", ""},
    {5240, "", "next", ""},
    {5241, "", "text", ""},
    {5245, "", "text", ""},
    {5246, "#3786", "today", ""},
    {5247, "#3785", "dayinTimeTable", ""},
    {5248, "#3783", "weeks", ""},
    {5249, "#3784", "add", ""},
    {5255, "Mesaj G\xc3\xb6nder", "live_support", "Mesaj G\xc3\xb6nder"},
    {5256, "E\xc4\x9fitim Videolar\xc4\xb1", "video_button", "E\xc4\x9fitim Videolar\xc4\xb1"},
    {32772, "#3223", "gener", ""}, {32773, "#4382", "gener_cloud", ""}, {32774, "#1038", "teacher", ""},
    {32775, "#1021", "subject", ""}, {32776, "#1026", "class", ""}, {32777, "#1085", "room", ""},
    {32778, "#2968", "school", ""}, {32780, "#3148", "school", ""}, {35782, "#1609", "view_define", ""},
    {35902, "#1000", "", ""}, {35905, "#1620", "remove", ""}, {35906, "#1618", "lock", ""},
    {35907, "#1619", "unlock", ""},
    {35908, "#2791", "", ""}, {35935, "#1616", "verification", ""}, {35936, "#1590", "print_area", ""},
    {36940, "#1615", "parameters", ""}, {36941, "#1631", "contactus", ""}, {36942, "#1599", "wizard", ""},
    {36943, "#4155", "advisor", ""}, {37955, "#2047", "test", ""}, {37958, "#1613", "improve", ""},
    {37959, "#1617", "assignclassrooms", ""}, {38961, "#2614", "relation", ""}, {38969, "#1629", "tutorial", ""},
    {38979, "#2631", "", ""}, {38980, "100%", "", ""}, {38981, "50%", "", ""}, {38982, "200%", "", ""},
    {38984, "#2829", "zoom_ok", "", "Num+/"}, {40385, "#3994", "analyze", ""}, {40386, "#3995", "", ""},
    {40387, "#3996", "", ""},
    {40388, "Extended tests - by constraints", "", ""}, {40389, "#3997", "", ""}, {41008, "#3263", "seminar", ""},
    {41009, "#2635", "lang", ""}, {41010, "#2657", "check", ""}, {41149, "#1240", "statistics", ""},
    {41152, "#2785", "change", ""}, {41154, "#2793", "", ""}, {41157, "#2821", "", ""}, {45768, "#1057", "lessons", ""},
    {41158, "#2820", "", "", "Ctrl+L"},
    {41175, "#3269", "help", "#3026"}, {41176, "#3027", "like", ""}, {41177, "#3683", "morvix", ""},
    {41180, "#3031", "look", ""}, {41186, "#3045", "demofiles", ""}, {41308, "#2713", "settings_adv", ""},
    {41311, "#3316", "settings_basic", ""}, {41321, "#3204", "onlinehelp", "", "", ECommandTableKey::HelpContents},
    {41322, "#4047", "help_tr", ""},
    {41323, "#3050", "help", ""}, {41324, "Uzaktan Yard\xc4\xb1m", "remotedesktop", ""},
    {41325, "Remote support", "remotedesktop", ""}, {41340, "#3093", "", ""}, {41342, "1", "", ""},
    {41343, "2", "", ""}, {41344, "3", "", ""}, {41345, "4", "", ""}, {41346, "5", "", ""}, {41347, "6", "", ""},
    {41348, "7", "", ""}, {41349, "8", "", ""}, {41350, "9", "", ""}, {41351, "10", "", ""}, {41352, "11", "", ""},
    {41353, "12", "", ""}, {41354, "13", "", ""}, {41460, "#3117", "show_tabs", ""}, {42483, "#2634", "", ""},
    {42495, "#3248", "", ""}, {42498, "#3249", "", ""}, {42499, "#1085", "", ""}, {42501, "#3719", "constraints", ""},
    {42712, "#3342", "preview_modify", ""}, {42716, "#3349", "preview_back", ""},
    {42717, "#3350", "preview_forward", ""},
    {42718, "#3348", "turn_off", ""}, {42721, "#3508", "filter", ""}, {42722, "#3124", "preview_design", ""},
    {42723, "#3346", "preview_color", ""}, {42724, "#3344", "preview_extracolumns", ""},
    {42730, "#3345", "preview_sizes", ""}, {42731, "#3343", "preview_global", ""}, {42733, "#3341", "", ""},
    {42734, "#1324", "preview_style", ""}, {42735, "Zezuda", "zezuda", ""}, {42745, "#3771", "translate", ""},
    {42749, "#1514", "", ""}, {42750, "#1591", "printer", ""}, {45754, "#3788", "columns", ""},
    {45755, "#3787", "text", ""}, {45771, "Main Settings", "world", ""}, {45775, "#4338", "", ""},
    {45776, "#2864", "text", ""}, {57600, "#1585", "file_new", "", "Ctrl+N"},
    {57601, "#1586", "open", "", "", ECommandTableKey::Open},
    {57602, "#1587", "close", "", "", ECommandTableKey::Close},
    {57603, "#1588", "save", "", "", ECommandTableKey::Save},
    {57604, "#1589", "saveas", "", "", ECommandTableKey::SaveAs},
    {57606, "#1593", "", ""}, {57607, "#1591", "", "", "", ECommandTableKey::Print},
    {57609, "#1592", "print_preview", ""},
    {57612, "#1594", "email", "#2676"}, {57643, "#2629", "undo", "", "", ECommandTableKey::Undo},
    {57644, "#2630", "redo", "", "", ECommandTableKey::Redo},
    {57649, "#1628", "", ""}, {57664, "#1630", "about", ""}, {57665, "#6136", "", "", "", ECommandTableKey::Quit},
    {59393, "#2633", "", ""},
    {42704, "#3621", "", "", "", ECommandTableKey::Find}, {42732, "", "", "", "Ctrl+I"},
    {41023, "", "", "", "Ctrl+Alt+Shift+E"},
    {41141, "", "", "", "Ctrl+Shift+W"}, {41140, "", "", "", "Ctrl+Shift+A"}, {41147, "", "", "", "Ctrl+Shift+O"},
    {41171, "", "", "", "Ctrl+Shift+E"}, {45769, "", "", "", "Ctrl+Shift+I"}, {45759, "", "", "", "Ctrl+Alt+Shift+B"},
    {45764, "", "", "", "Ctrl+Alt+Shift+F"}, {38991, "", "", "", "Num++"}, {38992, "", "", "", "Num+-"},
    {41148, "", "", "", "Num+*"}, {41362, "#3124", "preview_design", "", "Ctrl+D"},
    {41174, "", "", "", "Ctrl+Alt+Shift+D"},
};
// clang-format on

const SCommandTableRow* FindCommandTableRow(int nId) {
    // Linear search in table order: should an id occur twice, the first row wins. The pointer
    // refers to the static table, so it stays valid and must not be freed. Null marks an id
    // without a row, which HasRow and GetCommandInfo test for.
    for (const SCommandTableRow& row : kCommandTableRows)
        if (row.m_nId == nId) return &row;
    return nullptr;
}

// Strips trailing blanks, dots, colons and '>' so that a menu text can serve as a button caption:
// "Save as..." becomes "Save as", and "More >>" becomes "More".
std::string TrimCommandTextEnd(const std::string& text) {
    std::string out = text;
    // Stopping at one character keeps a text made only of such marks from vanishing: "..." ends as
    // ".". It also guarantees that back() is never called on an empty string.
    while (out.size() > 1) {
        const char c = out.back();
        if (c != ' ' && c != '.' && c != ':' && c != '>') break;
        out.pop_back();
    }
    return out;
}

}  // namespace

// Only the first two characters count, so "de_AT" gives "flag_de". An empty code and the listed
// countries give an empty name, meaning no flag icon. The comparison is case-sensitive: "us" is
// excluded, "US" is not.
std::string GetFlagIconName(const std::string& countryCode) {
    const std::string code = countryCode.substr(0, 2);
    for (const char* none : {"", "au", "tr", "br", "is", "us", "om"})
        if (code == none) return {};
    return "flag_" + code;
}

// Gives the display form of a text id or literal. "Open...\tCtrl+O" loses everything from the tab
// on and then its dots, leaving "Open".
std::string FinishCommandText(const std::string& text) {
    std::string out = TranslateText(text);
    // The tab part has to go before trimming, since the trim looks only at the end of the text and
    // would otherwise stop at the shortcut.
    const std::size_t tab = out.find('\t');
    if (tab != std::string::npos) out.erase(tab);
    return TrimCommandTextEnd(out);
}

// Builds a two-part tooltip, title and description separated by a newline that is present even
// when the description is empty. "&Save" with "Ctrl+S" gives "Save (Ctrl+S)" before the newline;
// the '&' mnemonic marks are dropped.
std::string MakeCommandTooltip(const std::string& caption, const std::string& description, const std::string& keys) {
    std::string tip;
    for (char c : caption)
        if (c != '&') tip += c;
    // With an empty caption the leading space is left out, so a key-only command reads "(Ctrl+I)".
    if (!keys.empty()) tip += (tip.empty() ? "(" : " (") + keys + ")";
    return tip + "\n" + description;
}

// Knows the fixed rows only. Ids that GetCommandInfo works out itself, such as 41169, 42473 and
// the exchange formats from 5001 to 5199, yield false here.
bool CCommandTable::HasRow(int nId) const { return FindCommandTableRow(nId) != nullptr; }

// Ids come in table order, not sorted, and include the rows that have a shortcut but no caption.
std::vector<int> CCommandTable::GetFixedIds() const {
    std::vector<int> ids;
    for (const SCommandTableRow& row : kCommandTableRows) ids.push_back(row.m_nId);
    return ids;
}

// Collects the rows that have a key of their own or a standard key. Standard keys are passed on as
// the enum value, without a name, so this does not depend on m_keyNamer.
std::vector<SRibbonAccelerator> CCommandTable::GetAccelerators() const {
    std::vector<SRibbonAccelerator> accelerators;
    // The first character of m_keys is read directly, so the field must never be null; its default
    // is an empty string for that reason.
    for (const SCommandTableRow& row : kCommandTableRows)
        if (*row.m_keys || row.m_standardKey != EStandardKey::None)
            accelerators.push_back({row.m_nId, row.m_keys, row.m_standardKey});
    return accelerators;
}

std::optional<SExchangeBackendInfo> CCommandTable::GetExchangeBackend(int nFormat, bool bExport) const {
    if (!m_exchange) return std::nullopt;
    return m_exchange(nFormat, bExport);
}

// Checks the computed ids first and returns early for them; the rest come from the fixed table. An
// id found nowhere gives an empty info, which leaves a control's caption and icon as they were.
SCommandInfo CCommandTable::GetCommandInfo(int nId) const {
    SCommandInfo info;
    std::string caption;
    std::string description;
    // Two id blocks share one numbering: 5001 to 5099 ask with bExport false, 5101 to 5199 with
    // bExport true. Id 5100 belongs to neither and falls through to the table.
    if ((nId >= 5001 && nId <= 5099) || (nId >= 5101 && nId <= 5199)) {
        const bool bExport = nId >= 5101;
        // The offset within the block is the format number: 5003 gives format 2, and 5103 gives
        // format 2 for export. The first id of each block gives 0, which is refused without asking
        // the callback.
        const int nFormat = nId - (bExport ? 5101 : 5001);
        const auto backend = nFormat >= 1 ? GetExchangeBackend(nFormat, bExport) : std::nullopt;
        if (!backend) {
            info.m_strCaption = "???";
            return info;
        }
        // The system name is put in front only if there is one, giving "System - Format" or just
        // "Format", so no stray dash appears.
        caption = backend->m_strSystemName.empty() ? std::string() : backend->m_strSystemName + " - ";
        caption += backend->m_strFormatName;
        if (backend->m_bBeta) caption += " (beta version)";
        info.m_strIconName = GetFlagIconName(backend->m_strCountryCode);
        // Backend names are only trimmed, not sent through TranslateText, because they are names
        // rather than text ids. Description and keys stay empty.
        info.m_strCaption = TrimCommandTextEnd(caption);
        return info;
    }
    // The caption is the distributor's text held in m_strDistributor. Both icon names are the ones
    // LoadCommandIcon takes from the vendor folder instead of the resolver.
    if (nId == 41169) {
        info.m_strCaption = FinishCommandText(m_strDistributor);
        info.m_strIconName = m_bVendorIcon ? "vendor" : "vendor_default";
        return info;
    }
    if (nId == 42473) {
        // Each id is translated before joining, since the joined string would no longer be a text
        // id that can be looked up.
        info.m_strCaption = FinishCommandText(TranslateText("#1492") + "-" + TranslateText("#3295"));
        info.m_strIconName = "duties";
        return info;
    }
    const SCommandTableRow* pRow = FindCommandTableRow(nId);
    if (!pRow) return info;
    caption = pRow->m_caption;
    info.m_strIconName = pRow->m_icon;
    // Partner captions replace the row's before FinishCommandText runs, so they are finished like
    // any other. Only 41177 also changes its icon; the other ids keep the one from their row.
    if (m_bOnlinePartner) {
        // The literal is split after the escape because a hex escape takes in all hex digits that
        // follow; unsplit, the "ff" would become part of it.
        if (nId == 5231) caption = "Aus Vantor \xc3\xb6" "ffnen";
        if (nId == 5232) caption = "Bei Vantor speichern";
        if (nId == 5234 || nId == 41177) caption = "Vantor";
        if (nId == 41177) info.m_strIconName = "morvix_vtq";
    }
    info.m_strCaption = FinishCommandText(caption);
    info.m_strDescription = FinishCommandText(pRow->m_description);
    info.m_strKeys = pRow->m_keys;
    // The row's own shortcut wins. A standard key is turned into text by m_keyNamer, and without a
    // namer the key text stays empty although GetAccelerators still reports the key.
    if (info.m_strKeys.empty() && pRow->m_standardKey != EStandardKey::None && m_keyNamer)
        info.m_strKeys = m_keyNamer(pRow->m_standardKey);
    return info;
}

// Caption and icon are replaced only by non-empty values, so a control can bring its own.
// Description, tooltip and keys are overwritten even with empty ones.
void CCommandTable::ApplyCommandInfo(SRibbonControl& control) const {
    SCommandInfo info = GetCommandInfo(control.m_nId);
    // The control's own caption id overrides the command's caption. This must come before the
    // tooltip is built, so that both show the same text.
    if (!control.m_strCaptionId.empty()) info.m_strCaption = FinishCommandText(control.m_strCaptionId);
    if (!info.m_strCaption.empty()) control.m_strCaption = info.m_strCaption;
    control.m_strDescription = info.m_strDescription;
    control.m_strTooltip = MakeCommandTooltip(info.m_strCaption, info.m_strDescription, info.m_strKeys);
    control.m_strKeys = info.m_strKeys;
    if (!info.m_strIconName.empty()) control.m_strIconName = info.m_strIconName;
    // Descends into the nested items through the vector overload, which calls back here for each
    // item, so menus of any depth are filled.
    ApplyCommandInfo(control.m_items);
}

void CCommandTable::ApplyCommandInfo(std::vector<SRibbonControl>& controls) const {
    for (SRibbonControl& control : controls) ApplyCommandInfo(control);
}

CCommandIconLoader::CCommandIconLoader(std::function<std::string(const std::string&)> resolveBase,
                                       std::string vendorFolder)
    : m_resolveBase(std::move(resolveBase)), m_strVendorFolder(std::move(vendorFolder)) {}

// Tests the file's start, not its name: it must open, hold at least 8 bytes and begin with the PNG
// mark. No picture is decoded here.
bool CCommandIconLoader::TryLoadIconFile(const std::string& path, bool bLog) {
    // Recorded before the file is opened, so m_read lists missing files too.
    m_read.push_back(path);
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    const bool bPng = file && file.read(signature, 8) && std::string(signature, 4) == "\x89PNG";
    if (!bPng && bLog && m_log) m_log("LoadBitmapMiss : " + path + "\n");
    return bPng;
}

// Returns a copy, keyed by icon size with the file path as value. It uses find because operator[]
// would insert an entry and is not allowed in a const method. An id not loaded, or one without
// usable files, gives an empty map.
std::map<int, std::string> CCommandIconLoader::GetIcons(int nId) const {
    const auto it = m_images.find(nId);
    return it == m_images.end() ? std::map<int, std::string>() : it->second;
}

// Loads an id once: true means the files were looked for now, not that one was found, and false
// means the id was handled earlier. A second call with another name for the same id therefore
// changes nothing.
bool CCommandIconLoader::LoadCommandIcon(int nId, const std::string& name) {
    if (m_loaded.count(nId)) return false;
    std::map<int, std::string>& icons = m_images[nId];
    // The vendor folder is joined to the name without a separator, so it must already end with
    // one. Other names go through the resolver.
    const std::string base = (name == "vendor" || name == "vendor_default") ? m_strVendorFolder + name
                             : m_resolveBase                                  ? m_resolveBase(name)
                                                                              : std::string();
    // Size 32 is always tried, and font sizes 15 and 21 each add one larger size. At 15, a base
    // ending in "save" leads to "save_32.png" and "save_48.png"; at other sizes only the first is
    // tried.
    std::vector<int> sizes{32};
    if (m_nFontSize == 15) sizes.push_back(48);
    if (m_nFontSize == 21) sizes.push_back(64);
    for (int nSize : sizes) {
        const std::string path = base + "_" + std::to_string(nSize) + ".png";
        if (TryLoadIconFile(path, true)) icons[nSize] = path;
    }
    // Marked even when no file was found, which avoids reading and logging the same misses again.
    // A font size changed afterwards adds no sizes for ids already marked.
    m_loaded.insert(nId);
    return true;
}

// Fills the caller's map with the sizes found on disk, whatever the font size. Unlike
// LoadCommandIcon it remembers nothing, neither logs misses nor adds to m_read, and reads the
// files anew on each call.
void CCommandIconLoader::LoadCommandIconSet(const std::string& name, std::map<int, std::string>& icons) const {
    // Clearing comes before the early return, so an empty name or an absent resolver leaves an
    // empty map rather than the icons of an earlier call.
    icons.clear();
    if (name.empty() || !m_resolveBase) return;
    const std::string base = m_resolveBase(name);
    for (int nSize : {16, 32, 48, 64}) {
        const std::string path = base + "_" + std::to_string(nSize) + ".png";
        std::ifstream file(path, std::ios::binary);
        char signature[4] = {};
        // A size whose file is absent, too short or not a PNG simply gets no entry, so callers
        // must expect gaps among the four sizes.
        if (file && file.read(signature, 4) && std::string(signature, 4) == "\x89PNG") icons[nSize] = path;
    }
}
