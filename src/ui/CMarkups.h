#pragma once
// CMarkups: the markup templates of the skin ("skins/Markup/" of the program folder) that
// dialog headers, popups and the check's descriptions are written in, with their text ids
// translated once at start, and the icons that markup images name by number.

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/CObject.h"

/// Template indexes of CMarkups::m_templates.
enum EMarkupTemplate : int {
    MarkupErrorDescription = 0,  ///< "pux_popischyby.xaml"
    MarkupErrorGroup = 1,        ///< "pux_popischyby_group.xaml"
    MarkupCheckInfo = 2,         ///< "pux_kontrola_info.xaml"
    MarkupDialogHeader = 3,      ///< "pux_dialog.xaml"
    MarkupSeminarPopupHead = 4,  ///< "pux_Seminar_popuphead.xaml"
    MarkupSeminarTooltip = 5,    ///< "pux_Seminar_tooltip.xaml"
    MarkupSubstitutionDate = 6,  ///< "pux_supldate.xaml"
    MarkupStudentPopupHead = 7,  ///< "pux_ziakDLG_popuphead.xaml"
    kMarkupTemplateCount = 8,
};

class CMarkups : public CObject {
    DECLARE_DYNAMIC(CMarkups)
public:
    /// Loads the eight templates from the folder (ending with a slash), the icons through the
    /// skin's pictures, then translates the templates.
    explicit CMarkups(const std::string& strMarkupFolder);

    /// The whole text of the file, empty when it cannot be read.
    void LoadTemplate(int nIndex, const std::string& strFileName);
    /// The icon's pictures in the sizes 48, 32, 16 and 128 that exist.
    void AddIcon(int nNumber, const std::string& strName);
    void LoadIcons();
    /// Every "{#id}" of the templates becomes its translation (a translation holding "{#" is
    /// looked at again); a "{#" without a "}" after it stops the translation of all templates.
    void TranslateTemplates();

    const std::string& GetTemplate(int nIndex) const { return m_templates[static_cast<std::size_t>(nIndex)]; }
    /// The picture file of an icon number and size; empty when there is none.
    std::string GetIconPath(int nNumber, int nSize) const;

    std::array<std::string, kMarkupTemplateCount> m_templates;
    std::map<std::pair<int, int>, std::string> m_images;  ///< (number, size) -> picture file

private:
    std::string m_strFolder;
};

/// The markup icon numbers and their skin picture names (120 "markup_help" .. 135 "cloudgener").
const std::vector<std::pair<int, const char*>>& GetMarkupIcons();

/// A copy of the text with every placeholder replaced by the name, whose "&" become "-" (so the
/// name shows no underlined letter).
std::string ReplaceInMenuText(const std::string& text, const std::string& placeholder, const std::string& name);
