#pragma once
// The ribbon layout of the main window: the timetable layout and the substitution
// layout with every tab, group and control in order, the file menu, the options popup at
// the right end of the tab row, the find box and the quick-access bar. The layout is
// data; the command table gives it captions, tooltips and icons afterwards.

#include <string>
#include <vector>

#include "platform/RibbonModel.h"

class CCommandTable;
class CCommandIconLoader;

struct SRibbonLayoutOptions {
    bool m_bSubstitutionMode = false;
    char m_cLanguage = 'e';          ///< the interface language's letter ('p' Polish, 'g' Greek)
    std::string m_strDistributor;    ///< the distributor record's name; empty without one
    std::string m_strPolishPartner;  ///< the Polish partner's name
    int m_nFontSize = 12;
    bool m_bQuickAccessBelow = false;
    bool m_bRibbonExpanded = true;
};

class CRibbonLayout {
public:
    /// Builds the layout of the mode; the table decides which exchange formats get items.
    static SRibbonModel Build(const SRibbonLayoutOptions& options, const CCommandTable& table);
    /// Whether an export format is offered in the language (Polish offers 1-7, 21 and 29-49
    /// whose name does not begin with "Dina").
    static bool IsExportFormatOffered(char cLanguage, int nFormat, const std::string& formatName);
    static bool IsPolishVariant(const SRibbonLayoutOptions& options);

    /// Applies the table to every tab, control, menu item and the quick-access bar, and
    /// loads the icons of the controls that name one.
    static void ApplyCommandTable(SRibbonModel& model, const CCommandTable& table, CCommandIconLoader& icons);

    /// The step of each of a page's groups for the page's room (pixels), from the groups' widths
    /// at every step. The groups start large; while they are wider than the room they shrink
    /// one step at a time, every group taking a step (the rightmost first) before any takes the
    /// next. A step no narrower than the group's size so far is passed over. The groups of the
    /// last round then take back, in the order they took it, each step the room does not need.
    /// When even the smallest steps are too wide, every group has its smallest (and the page
    /// scrolls).
    static std::vector<ERibbonGroupStep> ChooseGroupSteps(const std::vector<RibbonGroupWidths>& widths, int nRoom);

    /// The first control with the id, searching depth-first into popups; null when none.
    static SRibbonControl* FindControl(SRibbonModel& model, int nId);
    /// The group with the id on the last tab that has one; null when none.
    static SRibbonGroup* FindGroup(SRibbonModel& model, int nGroupId);
    static SRibbonTab* FindTab(SRibbonModel& model, int nTabId);
    /// Hides every group and every control with the id.
    static void HideById(SRibbonModel& model, int nId);
};
