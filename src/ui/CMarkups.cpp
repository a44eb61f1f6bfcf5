/*
 * Loads the markup texts, finds the picture files of the markup icons and puts translations in
 * place of the text ids. The constructor runs these steps once; translation has to follow loading,
 * because it rewrites the texts in m_templates where they stand. ReplaceInMenuText stands apart
 * from the class and shares only the replace helper with it.
 */
#include "ui/CMarkups.h"

#include <fstream>
#include <sstream>

#include "platform/FileUtil.h"
#include "platform/Translate.h"
#include "ui/SkinImage.h"

IMPLEMENT_DYNAMIC(CMarkups, CObject)

namespace {

// The position in this list is the template index, so the order has to match EMarkupTemplate.
const char* const kMarkupFiles[kMarkupTemplateCount] = {
    "pux_popischyby.xaml",        "pux_popischyby_group.xaml", "pux_kontrola_info.xaml", "pux_dialog.xaml",
    "pux_Seminar_popuphead.xaml", "pux_Seminar_tooltip.xaml",  "pux_supldate.xaml",      "pux_ziakDLG_popuphead.xaml",
};

void MarkupsReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text comes to an end too. The searched text must not be empty: it would be found at every
    // position, without end.
    for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
}

}  // namespace

const std::vector<std::pair<int, const char*>>& GetMarkupIcons() {
    static const std::vector<std::pair<int, const char*>> kIcons = {
        {120, "markup_help"},  {121, "markup_settings"}, {122, "ungroup"},      {123, "group"}, {124, "relation"},
        {125, "verification"}, {126, "block_orange"},    {127, "block_yellow"}, {128, "bug"},   {129, "student"},
        {130, "subject"},      {131, "customfield"},     {132, "gener_draft"},  {133, "ok"},    {134, "advisor"},
        {135, "cloudgener"},
    };
    return kIcons;
}

CMarkups::CMarkups(const std::string& strMarkupFolder) : m_strFolder(strMarkupFolder) {
    for (int i = 0; i < kMarkupTemplateCount; ++i) LoadTemplate(i, kMarkupFiles[i]);
    LoadIcons();
    TranslateTemplates();
}

void CMarkups::LoadTemplate(int nIndex, const std::string& strFileName) {
    std::ifstream in(m_strFolder + strFileName, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    m_templates[static_cast<std::size_t>(nIndex)] = in ? text.str() : std::string();
}

void CMarkups::AddIcon(int nNumber, const std::string& strName) {
    for (int nSize : {48, 32, 16, 128}) {
        const std::string path = ResolveSkinImage(strName, nSize);
        // A size without a picture gets no entry, and GetIconPath then returns an empty path for
        // it.
        if (!path.empty()) m_images[{nNumber, nSize}] = path;
    }
}

void CMarkups::LoadIcons() {
    for (const auto& [nNumber, pszName] : GetMarkupIcons()) AddIcon(nNumber, pszName);
}

std::string CMarkups::GetIconPath(int nNumber, int nSize) const {
    const auto it = m_images.find({nNumber, nSize});
    return it == m_images.end() ? std::string() : it->second;
}

void CMarkups::TranslateTemplates() {
    for (std::string& text : m_templates) {
        for (;;) {
            const std::size_t nStart = text.find("{#");
            if (nStart == std::string::npos) break;
            const std::size_t nEnd = text.find('}', nStart);
            if (nEnd == std::string::npos) return;  // the rest stays as it is
            const std::string placeholder = text.substr(nStart, nEnd - nStart + 1);
            // Drops the braces: "{#120}" is looked up as "#120".
            const std::string translated = TranslateText(placeholder.substr(1, placeholder.size() - 2));
            if (translated.find(placeholder) != std::string::npos) break;  // would never end
            MarkupsReplaceAll(text, placeholder, translated);
        }
    }
}

std::string ReplaceInMenuText(const std::string& text, const std::string& placeholder, const std::string& name) {
    std::string safeName = name;
    // Only a copy of the name is changed, so an "&" in the text itself stays: "R&D" goes in as
    // "R-D".
    MarkupsReplaceAll(safeName, "&", "-");
    std::string out = text;
    MarkupsReplaceAll(out, placeholder, safeName);
    return out;
}
