/*
 * Builds the ribbon as plain data, tabs holding groups holding controls that may nest further, and
 * offers lookups on it. Build picks the timetable or the substitution tabs by the options and sets
 * ids, kinds, order and starting visibility. ApplyCommandTable comes after it and supplies the tab
 * and group captions and the icons. Commands are known by number, and one number may stand in
 * several places, so it matters which place a lookup reaches. ChooseGroupSteps stands apart from
 * the model and works on the widths it is handed.
 */
#include "ui/CRibbonLayout.h"

#include <initializer_list>

#include "platform/Translate.h"
#include "ui/CCommandTable.h"

namespace {

using Kind = ERibbonControlKind;

// Base of the control helpers: it sets id, kind and nested items and leaves the other members at
// their defaults, which callers then change on the returned copy.
SRibbonControl RibbonLayoutMake(int nId, Kind kind, std::vector<SRibbonControl> items = {}) {
    SRibbonControl control;
    control.m_nId = nId;
    control.m_kind = kind;
    control.m_items = std::move(items);
    return control;
}

SRibbonControl RibbonLayoutButton(int nId) { return RibbonLayoutMake(nId, Kind::Button); }

std::vector<SRibbonControl> RibbonLayoutButtons(std::initializer_list<int> ids) {
    std::vector<SRibbonControl> controls;
    for (int nId : ids) controls.push_back(RibbonLayoutButton(nId));
    return controls;
}

// Without an id the label names no command; the menus below put such labels between their
// sections.
SRibbonControl RibbonLayoutLabel(int nId = 0) { return RibbonLayoutMake(nId, Kind::Label); }

SRibbonControl RibbonLayoutLarge(SRibbonControl control) {
    control.m_style = ERibbonButtonStyle::Large;
    return control;
}

// The item list starts with a label without an id. Callers append their own entries behind it, or
// clear the list first as the gallery 42748 does.
SRibbonControl RibbonLayoutGallery(int nId, int nWidth, bool bVisible) {
    SRibbonControl combo = RibbonLayoutMake(nId, Kind::GalleryCombo, {RibbonLayoutLabel()});
    combo.m_nWidth = nWidth;
    combo.m_bVisible = bVisible;
    return combo;
}

/// The text of a group's name, shown on the group's button once the group is folded (a group
/// without one shows its first command's caption there).
const char* RibbonLayoutGroupCaptionId(int nId) {
    struct SRibbonLayoutGroupCaption {
        int m_nId;
        const char* m_pszText;
    };
    static constexpr SRibbonLayoutGroupCaption kCaptions[] = {
        {1947, "#1572"},  {1948, "#3536"},  {1973, "#1579"},  {1974, "#1599"},  {1979, "#1610"},  {1981, "#2785"},
        {1982, "#2968"},  {1983, "#1610"},  {1984, "#1335"},  {1985, "#3204"},  {1987, "#1605"},  {1989, "#1624"},
        {1992, "#2551"},  {1993, "#1578"},  {1996, "#3230"},  {2005, "#2629"},  {2006, "#2614"},  {2180, "#1591"},
        {2189, "#1579"},  {2196, "#2901"},  {2202, "#1995"},  {2207, "#3798"},  {2210, "#1578"},  {2215, "#2087"},
        {4000, "#2634"},  {4001, "#3798"},  {4002, "#1594"},  {4003, "#2708"},  {4004, "#3269"},  {5255, "#3031"},
        {5256, "#4047"},  {707, "#1591"},   {42713, "#1591"}, {42714, "#1592"}, {42715, "#3750"}, {42720, "#1429"},
        {42726, "#1324"}, {42747, "#1503"}, {45753, "#1429"}};
    // A plain search by group id. Groups that are not listed, such as 42725 and 2206, get an empty
    // id, which ApplyCommandTable turns into an empty caption.
    for (const SRibbonLayoutGroupCaption& caption : kCaptions)
        if (caption.m_nId == nId) return caption.m_pszText;
    return "";
}

SRibbonGroup RibbonLayoutGroup(int nId, std::vector<SRibbonControl> controls) {
    SRibbonGroup group;
    group.m_nId = nId;
    group.m_strCaptionId = RibbonLayoutGroupCaptionId(nId);
    group.m_controls = std::move(controls);
    return group;
}

// Replaces the caption looked up by id. Tab 1978 needs this because it holds two groups numbered
// 1984: the first keeps "#1335" from the table, the second shows "#2791".
SRibbonGroup RibbonLayoutGroupNamed(int nId, const char* pszCaptionId, std::vector<SRibbonControl> controls) {
    SRibbonGroup group = RibbonLayoutGroup(nId, std::move(controls));
    group.m_strCaptionId = pszCaptionId;
    return group;
}

SRibbonTab RibbonLayoutTab(int nId, std::vector<SRibbonGroup> groups, bool bVisible = true) {
    SRibbonTab tab;
    tab.m_nId = nId;
    tab.m_bVisible = bVisible;
    tab.m_groups = std::move(groups);
    return tab;
}

// Leads most tabs; the first tab of either mode (1952, 2179) and the two that start hidden (2036,
// 2184) go without it.
SRibbonGroup RibbonLayoutBackGroup() { return RibbonLayoutGroup(1996, {RibbonLayoutButton(1997)}); }

SRibbonControl RibbonLayoutOpenPopup() {
    return RibbonLayoutMake(746, Kind::Popup,
                            {RibbonLayoutButton(57601), RibbonLayoutLabel(5234), RibbonLayoutButton(5231),
                             RibbonLayoutLabel(5236), RibbonLayoutButton(5235)});
}

SRibbonControl RibbonLayoutSavePopup() {
    return RibbonLayoutMake(691, Kind::Popup,
                            {RibbonLayoutButton(57603), RibbonLayoutButton(57604), RibbonLayoutLabel(5234),
                             RibbonLayoutButton(5232)});
}

// Fills the tab row, the tabs and the quick access list for timetable mode. Tabs appear in the
// order they are pushed, and local controls are copied into the model, so a change to one of them
// after its push has no effect.
void RibbonLayoutTimetableTabs(SRibbonModel& model, const SRibbonLayoutOptions& options, const CCommandTable& table) {
    const bool bPolish = CRibbonLayout::IsPolishVariant(options);

    // The find box starts hidden, and a spacer of two blanks follows it. Build appends the options
    // popup later, so the tab row ends up as find box, spacer, options.
    SRibbonControl find = RibbonLayoutMake(42704, Kind::FindBox);
    find.m_bRightAligned = true;
    find.m_bVisible = false;
    find.m_style = ERibbonButtonStyle::CaptionOnly;
    find.m_nWidth = 190;
    find.m_strCaptionId = "#3621";
    SRibbonControl spacer = RibbonLayoutMake(0, Kind::Static);
    spacer.m_strCaption = "  ";
    spacer.m_bRightAligned = true;
    model.m_tabRow.push_back(find);
    model.m_tabRow.push_back(spacer);

    // Group 42715 occurs twice in this mode: hidden here in the first tab and visible in tab 2036.
    // FindGroup returns the latter.
    SRibbonGroup preview = RibbonLayoutGroup(42715, {RibbonLayoutButton(42718)});
    preview.m_bVisible = false;
    SRibbonControl views = RibbonLayoutGallery(42502, 150, false);
    // These two entries carry caption ids of their own inside the gallery; the button 35782 in tab
    // 1953 is made without one.
    SRibbonControl defineView = RibbonLayoutButton(35782);
    defineView.m_strCaptionId = "#1161";
    SRibbonControl viewDefinitions = RibbonLayoutButton(35783);
    viewDefinitions.m_strCaptionId = "#3303";
    views.m_items.push_back(defineView);
    views.m_items.push_back(viewDefinitions);

    std::vector<SRibbonControl> generation{RibbonLayoutButton(37955), RibbonLayoutButton(32772)};
    // The Polish variant goes without command 32773. The list for tab 1978 further down makes the
    // same choice, so the two have to be changed together.
    if (!bPolish) generation.push_back(RibbonLayoutButton(32773));
    generation.push_back(RibbonLayoutButton(35935));
    model.m_tabs.push_back(RibbonLayoutTab(
        1952, {preview,
               RibbonLayoutGroup(1947, {RibbonLayoutButton(57600), RibbonLayoutOpenPopup(), RibbonLayoutSavePopup(),
                                        RibbonLayoutLarge(RibbonLayoutMake(690, Kind::Popup, RibbonLayoutButtons({57606, 57609}))),
                                        RibbonLayoutButton(57609)}),
               RibbonLayoutGroup(1987, {views, RibbonLayoutGallery(42707, 150, false),
                                        RibbonLayoutGallery(42708, 150, false), RibbonLayoutGallery(42709, 150, false)}),
               RibbonLayoutGroup(1973, RibbonLayoutButtons({32775, 32776, 32777, 32774})),
               RibbonLayoutGroup(2006, RibbonLayoutButtons({41008, 38961})), RibbonLayoutGroup(1983, generation),
               RibbonLayoutGroup(1982, RibbonLayoutButtons({32780})),
               RibbonLayoutGroup(4004, RibbonLayoutButtons({41177, 41175}))}));

    std::vector<SRibbonControl> fileControls{RibbonLayoutButton(57600), RibbonLayoutOpenPopup(),
                                             RibbonLayoutButton(57602), RibbonLayoutButton(41186)};
    // Command 41169 is offered only when a distributor is set, and it is added before the save
    // popup to keep that popup last in the group.
    if (!options.m_strDistributor.empty()) fileControls.push_back(RibbonLayoutButton(41169));
    fileControls.push_back(RibbonLayoutSavePopup());
    std::vector<SRibbonControl> imports;
    std::vector<SRibbonControl> exports;
    // Turns the exchange formats 0 to 58 into menu commands: imports get 5001 + n and exports 5101
    // + n, so format 21 becomes 5022 and 5122. A format may exist in one direction only, hence the
    // two separate lookups. Going past 99 formats would make the import ids run into the export
    // ids.
    for (int n = 0; n <= 58; ++n) {
        if (table.GetExchangeBackend(n, false)) {
            SRibbonControl item = RibbonLayoutButton(5001 + n);
            item.m_style = ERibbonButtonStyle::IconAndCaption;
            imports.push_back(item);
        }
        // The backend is tested first because its format name is read for the language filter in
        // the same condition.
        if (const auto backend = table.GetExchangeBackend(n, true);
            backend && CRibbonLayout::IsExportFormatOffered(options.m_cLanguage, n, backend->m_strFormatName)) {
            SRibbonControl item = RibbonLayoutButton(5101 + n);
            item.m_style = ERibbonButtonStyle::IconAndCaption;
            exports.push_back(item);
        }
    }
    // Popup 690 is built separately in three tabs with different entries: 57606 and 57609 in tab
    // 1952, those two and 57607 here, 57607 and 57606 in tab 2036. A change in one place does not
    // reach the others. Button 42735 is placed for everyone here, and Build hides it again for
    // languages other than 's'.
    model.m_tabs.push_back(RibbonLayoutTab(
        704, {RibbonLayoutBackGroup(), RibbonLayoutGroup(1947, fileControls),
              RibbonLayoutGroup(707, {RibbonLayoutMake(690, Kind::Popup, RibbonLayoutButtons({57607, 57606, 57609})),
                                      RibbonLayoutButton(57609)}),
              RibbonLayoutGroup(4001, {RibbonLayoutMake(688, Kind::DropDown, imports),
                                       RibbonLayoutMake(687, Kind::DropDown, exports),
                                       RibbonLayoutMake(689, Kind::DropDown, RibbonLayoutButtons({41158, 41157})),
                                       RibbonLayoutButton(42735)}),
              RibbonLayoutGroup(4002, {RibbonLayoutMake(715, Kind::Popup, RibbonLayoutButtons({57612, 41175})),
                                       RibbonLayoutButton(41177)})}));

    model.m_tabs.push_back(
        RibbonLayoutTab(1975, {RibbonLayoutBackGroup(), RibbonLayoutGroup(1974, RibbonLayoutButtons({36942})),
                               RibbonLayoutGroup(1973, RibbonLayoutButtons({32780, 32775, 32776, 32777, 32774})),
                               RibbonLayoutGroup(2006, RibbonLayoutButtons({41008, 38961, 42501})),
                               RibbonLayoutGroup(1981, RibbonLayoutButtons({41152, 45768}))}));

    std::vector<SRibbonControl> relatedItems{RibbonLayoutButton(41340), RibbonLayoutLabel()};
    // Adds the thirteen consecutive ids 41342 to 41354; 41341 is left out, and 41340 stands above
    // the divider.
    for (int nId = 41342; nId <= 41354; ++nId) relatedItems.push_back(RibbonLayoutButton(nId));
    relatedItems.push_back(RibbonLayoutButton(42499));
    relatedItems.push_back(RibbonLayoutLabel());
    relatedItems.push_back(RibbonLayoutButton(42483));
    model.m_tabs.push_back(RibbonLayoutTab(
        1953, {RibbonLayoutBackGroup(), RibbonLayoutGroup(2005, RibbonLayoutButtons({57643, 57644})),
               RibbonLayoutGroup(1987, RibbonLayoutButtons({35782})),
               RibbonLayoutGroup(1992, {RibbonLayoutMake(1990, Kind::DropDown,
                                                         {RibbonLayoutButton(38981), RibbonLayoutButton(38980),
                                                          RibbonLayoutButton(38982), RibbonLayoutLabel(),
                                                          RibbonLayoutButton(38979), RibbonLayoutButton(38984)}),
                                        RibbonLayoutMake(1991, Kind::DropDown, RibbonLayoutButtons({41340}))}),
               RibbonLayoutGroup(1989, {RibbonLayoutButton(41460), RibbonLayoutMake(1988, Kind::DropDown, relatedItems)})}));

    std::vector<SRibbonControl> generate{RibbonLayoutButton(37955), RibbonLayoutButton(32772)};
    // Same condition as for the first tab's list above.
    if (!bPolish) generate.push_back(RibbonLayoutButton(32773));
    generate.push_back(RibbonLayoutButton(37958));
    generate.push_back(RibbonLayoutMake(40385, Kind::Popup,
                                        {RibbonLayoutButton(40386), RibbonLayoutMake(40387, Kind::CheckBox),
                                         RibbonLayoutLabel(), RibbonLayoutButton(40389)}));
    model.m_tabs.push_back(RibbonLayoutTab(
        1978, {RibbonLayoutBackGroup(), RibbonLayoutGroup(1979, generate),
               RibbonLayoutGroup(1984, RibbonLayoutButtons({36940, 42501, 35935, 36943, 41149})),
               RibbonLayoutGroupNamed(1984, "#2791", RibbonLayoutButtons({37959, 35906, 35907, 35905}))}));

    std::vector<SRibbonControl> look{RibbonLayoutLabel()};
    for (int nId : {695, 694, 692, 693}) look.push_back(RibbonLayoutButton(nId));
    look.push_back(RibbonLayoutLabel());
    for (int nId : {2358, 2298, 2359, 2299}) look.push_back(RibbonLayoutButton(nId));
    look.push_back(RibbonLayoutLabel());
    look.push_back(RibbonLayoutButton(5210));
    look.push_back(RibbonLayoutButton(45775));
    look.push_back(RibbonLayoutLabel());
    look.push_back(RibbonLayoutButton(5211));
    std::vector<SRibbonControl> textSize{RibbonLayoutLabel()};
    for (int nId : {696, 697, 698, 699}) textSize.push_back(RibbonLayoutButton(nId));
    // Puts a divider in front of both commands, so each forms a section of its own.
    for (int nId : {717, 5211}) {
        textSize.push_back(RibbonLayoutLabel());
        textSize.push_back(RibbonLayoutButton(nId));
    }
    std::vector<SRibbonGroup> optionGroups{
        RibbonLayoutBackGroup(), RibbonLayoutGroup(1982, RibbonLayoutButtons({32780})),
        RibbonLayoutGroup(1993, RibbonLayoutButtons({41311, 41308})),
        RibbonLayoutGroup(5255, {RibbonLayoutMake(41180, Kind::Popup, look), RibbonLayoutMake(45776, Kind::Popup, textSize)})};
    // Group 5256 is left out for language 'g'. The groups are collected in a vector first because
    // this one depends on the language.
    if (options.m_cLanguage != 'g') optionGroups.push_back(RibbonLayoutGroup(5256, RibbonLayoutButtons({42745})));
    // The check boxes get their starting state here: 59393 starts checked, while the other two
    // mirror the options that Build also copies into the model.
    SRibbonControl statusBar = RibbonLayoutMake(59393, Kind::CheckBox);
    statusBar.m_bChecked = true;
    SRibbonControl expanded = RibbonLayoutMake(42498, Kind::CheckBox);
    expanded.m_bChecked = options.m_bRibbonExpanded;
    SRibbonControl below = RibbonLayoutMake(42495, Kind::CheckBox);
    below.m_bChecked = options.m_bQuickAccessBelow;
    optionGroups.push_back(RibbonLayoutGroup(1948, {statusBar, expanded, below}));
    model.m_tabs.push_back(RibbonLayoutTab(1977, optionGroups));

    model.m_tabs.push_back(RibbonLayoutTab(
        1976, {RibbonLayoutBackGroup(), RibbonLayoutGroup(4000, RibbonLayoutButtons({38969, 109, 41186})),
               RibbonLayoutGroup(4003, RibbonLayoutButtons({41009, 57664, 36941, 41010, 42473})),
               RibbonLayoutGroup(1985, RibbonLayoutButtons({41321, 41175}))}));

    SRibbonControl reports = RibbonLayoutGallery(42710, 270, true);
    // Command 42712 stands twice in this tab, here inside the gallery with its own caption and
    // again as a button in group 42720. FindControl reaches this one first.
    SRibbonControl modify = RibbonLayoutButton(42712);
    modify.m_strCaptionId = "#3446";
    reports.m_items.push_back(modify);
    model.m_tabs.push_back(RibbonLayoutTab(
        2036, {RibbonLayoutGroup(42714, RibbonLayoutButtons({42716, 42717})),
               RibbonLayoutGroup(42713, {RibbonLayoutMake(690, Kind::Popup, RibbonLayoutButtons({57607, 57606})),
                                         RibbonLayoutLabel(42733), reports, RibbonLayoutLabel(42729)}),
               RibbonLayoutGroup(42725, RibbonLayoutButtons({42721})),
               RibbonLayoutGroup(42720, RibbonLayoutButtons({42731, 42712, 42724})),
               RibbonLayoutGroup(42726, RibbonLayoutButtons({42734, 42730, 42722, 42723})),
               RibbonLayoutGroup(42715, RibbonLayoutButtons({42718}))},
        false));

    // The quick access list holds separate copies of these buttons. HideById and FindControl do
    // not look at it, so hiding a command in the tabs leaves its copy here as it is.
    for (int nId : {57603, 57643, 57609, 32775, 32776, 32777, 32774, 38961, 37955, 32772, 32780, 41175})
        model.m_quickAccess.push_back(RibbonLayoutButton(nId));
}

SRibbonControl RibbonLayoutDatePopup(int nId) {
    SRibbonControl date = RibbonLayoutMake(nId, Kind::Popup, RibbonLayoutButtons({5246, 5247, 5248}));
    date.m_nWidth = 80;
    date.m_style = ERibbonButtonStyle::CaptionOnly;  // the day's date above its weekday
    return date;
}

// The counterpart of RibbonLayoutTimetableTabs for substitution mode. It adds nothing to the tab
// row, so the options popup from Build is the sole entry there.
void RibbonLayoutSubstitutionTabs(SRibbonModel& model) {
    SRibbonGroup preview = RibbonLayoutGroup(42715, {RibbonLayoutButton(42718)});
    preview.m_bVisible = false;
    // Shares id 5241 with the date popup placed right after it; this one is empty and starts
    // hidden. HideById matches both.
    SRibbonControl firstDate = RibbonLayoutMake(5241, Kind::Popup);
    firstDate.m_bVisible = false;
    model.m_tabs.push_back(RibbonLayoutTab(
        2179, {preview,
               RibbonLayoutGroup(2196, {RibbonLayoutButton(2197), firstDate, RibbonLayoutDatePopup(5241),
                                        RibbonLayoutButton(2199)}),
               RibbonLayoutGroup(2202, {RibbonLayoutMake(2224, Kind::Popup, RibbonLayoutButtons({2200, 2214, 2201})),
                                        RibbonLayoutButton(2213)}),
               RibbonLayoutGroup(2215, {RibbonLayoutMake(2216, Kind::Popup, RibbonLayoutButtons({2212, 2217, 2218, 2219, 5249})),
                                        RibbonLayoutMake(2220, Kind::Popup,
                                                         {RibbonLayoutMake(2221, Kind::Popup), RibbonLayoutMake(2222, Kind::Popup),
                                                          RibbonLayoutMake(2223, Kind::Popup)})}),
               RibbonLayoutGroup(2180, RibbonLayoutButtons({2188, 2203, 41177})),
               RibbonLayoutGroup(1985, RibbonLayoutButtons({41321, 41175}))}));
    SRibbonControl add = RibbonLayoutLarge(RibbonLayoutButton(2194));
    add.m_nWidth = 80;
    SRibbonControl del = RibbonLayoutLarge(RibbonLayoutButton(2195));
    del.m_nWidth = 80;
    model.m_tabs.push_back(RibbonLayoutTab(
        2182, {RibbonLayoutBackGroup(), RibbonLayoutGroup(2189, RibbonLayoutButtons({2205, 2190, 2191, 2192, 2193})),
               RibbonLayoutGroup(2206, {add, del}), RibbonLayoutGroup(2207, RibbonLayoutButtons({2208, 2209, 5237})),
               RibbonLayoutGroup(2210, RibbonLayoutButtons({2211}))}));
    model.m_tabs.push_back(RibbonLayoutTab(
        2183, {RibbonLayoutBackGroup(), RibbonLayoutGroup(4003, RibbonLayoutButtons({41009, 57664, 36941, 41010})),
               RibbonLayoutGroup(1985, RibbonLayoutButtons({41321, 41175}))}));
    SRibbonControl days = RibbonLayoutGallery(42748, 170, true);
    // Drops the label RibbonLayoutGallery put in, so this list starts out empty, unlike the
    // gallery 42746 in the same tab.
    days.m_items.clear();
    model.m_tabs.push_back(RibbonLayoutTab(
        2184, {RibbonLayoutGroup(2196, {RibbonLayoutLarge(RibbonLayoutButton(5238)), RibbonLayoutDatePopup(5245),
                                        RibbonLayoutLarge(RibbonLayoutButton(5240))}),
               RibbonLayoutGroup(42713, {RibbonLayoutButton(42750), RibbonLayoutLabel(42733),
                                         RibbonLayoutGallery(42746, 270, true), RibbonLayoutLabel(42729)}),
               RibbonLayoutGroup(42747, {RibbonLayoutLabel(42749), days, RibbonLayoutButton(45756)}),
               RibbonLayoutGroup(42714, RibbonLayoutButtons({42716, 42717})),
               RibbonLayoutGroup(45753, RibbonLayoutButtons({45754, 45755, 41177})),
               RibbonLayoutGroup(42715, RibbonLayoutButtons({42718}))},
        false));
    // The planner's edits are taken back as the timetable's are.
    for (int nId : {57643, 57644}) model.m_quickAccess.push_back(RibbonLayoutButton(nId));
}

// Searches depth first: a control is tested before its own items, and its items before the next
// sibling. The pointer refers into the given vectors and becomes invalid when they grow or are
// replaced.
SRibbonControl* RibbonLayoutFindIn(std::vector<SRibbonControl>& controls, int nId) {
    for (SRibbonControl& control : controls) {
        if (control.m_nId == nId) return &control;
        if (SRibbonControl* pFound = RibbonLayoutFindIn(control.m_items, nId)) return pFound;
    }
    return nullptr;
}

void RibbonLayoutApplyIcons(std::vector<SRibbonControl>& controls, CCommandIconLoader& icons) {
    for (SRibbonControl& control : controls) {
        // Controls without an icon name keep the icons they have, but their items are still
        // visited, since a popup without an icon can hold commands that have one.
        if (!control.m_strIconName.empty()) {
            icons.LoadCommandIcon(control.m_nId, control.m_strIconName);
            control.m_icons = icons.GetIcons(control.m_nId);
        }
        RibbonLayoutApplyIcons(control.m_items, icons);
    }
}

}  // namespace

// Either the language or the distributor decides. The test for an empty partner matters: with
// neither name set, the two empty strings would be equal and any language would count as Polish.
bool CRibbonLayout::IsPolishVariant(const SRibbonLayoutOptions& options) {
    return options.m_cLanguage == 'p' ||
           (!options.m_strPolishPartner.empty() && options.m_strDistributor == options.m_strPolishPartner);
}

bool CRibbonLayout::IsExportFormatOffered(char cLanguage, int nFormat, const std::string& formatName) {
    if (cLanguage != 'p') return true;
    // For language 'p' just the numbers 1 to 7, 21 and 29 to 49 pass, so 21 is offered and 22 is
    // not; even then a name beginning with "Dina" is refused. Searching backwards from position 0
    // tests the start of the name alone. The distributor plays no part here, unlike in
    // IsPolishVariant.
    const bool bNumber = (nFormat >= 1 && nFormat <= 7) || nFormat == 21 || (nFormat >= 29 && nFormat <= 49);
    return bNumber && formatName.rfind("Dina", 0) != 0;
}

// Sets up the model from the options; the command table is used just to find out which exchange
// formats exist. Tab and group captions are still missing in the result and come with
// ApplyCommandTable. The mode decides the system menu, the tabs and the quick access list, while
// the options popup at the end is common to both.
SRibbonModel CRibbonLayout::Build(const SRibbonLayoutOptions& options, const CCommandTable& table) {
    SRibbonModel model;
    model.m_nFontSize = options.m_nFontSize;
    model.m_bQuickAccessBelow = options.m_bQuickAccessBelow;
    // The option says expanded and the model says minimised, hence the negation.
    model.m_bMinimised = !options.m_bRibbonExpanded;
    model.m_systemButton = RibbonLayoutMake(674, Kind::Popup);
    model.m_systemButton.m_strIconName = "file_menu";
    if (options.m_bSubstitutionMode) {
        model.m_systemButton.m_items = {RibbonLayoutButton(2188), RibbonLayoutButton(41175), RibbonLayoutButton(2204),
                                        RibbonLayoutLabel(), RibbonLayoutButton(57602)};
        RibbonLayoutSubstitutionTabs(model);
    } else {
        model.m_systemButton.m_items = {
            RibbonLayoutButton(57600),          RibbonLayoutButton(57601), RibbonLayoutButton(57603),
            RibbonLayoutButton(57604),          RibbonLayoutButton(57602), RibbonLayoutLabel(),
            RibbonLayoutButton(41186),          RibbonLayoutLabel(),       RibbonLayoutButton(690),
            RibbonLayoutButton(1965),           RibbonLayoutLabel(),       RibbonLayoutButton(57665),
            RibbonLayoutMake(1967, Kind::Popup)};
        RibbonLayoutTimetableTabs(model, options, table);
        // The export to the companion program serves Slovak schools alone: an English user
        // met a button named after a program he has never heard of.
        if (options.m_cLanguage != 's') HideById(model, 42735);
    }
    std::vector<SRibbonControl> optionsMenu;
    const std::vector<std::vector<int>> sections{{695, 692, 693, 694}, {2358, 2298, 2359, 2299}, {696, 697, 699}, {717}, {42498, 5210}, {5211}};
    for (const auto& section : sections) {
        // The label goes in front of a section unless the menu is still empty, so the six sections
        // get five dividers and none at the top or bottom.
        if (!optionsMenu.empty()) optionsMenu.push_back(RibbonLayoutLabel(45777));
        for (int nId : section) optionsMenu.push_back(RibbonLayoutButton(nId));
    }
    SRibbonControl optionsPopup = RibbonLayoutMake(5209, Kind::Popup, optionsMenu);
    optionsPopup.m_bRightAligned = true;
    optionsPopup.m_strCaptionId = "#3256";
    optionsPopup.m_strIconName = "look";  // shown alone where the tab row is short of room
    model.m_tabRow.push_back(optionsPopup);
    return model;
}

// Completes a model from Build in place. Command information goes in before the icons, because the
// icon pass skips controls without an icon name and the layout itself names icons just for the
// system button and the options popup.
void CRibbonLayout::ApplyCommandTable(SRibbonModel& model, const CCommandTable& table, CCommandIconLoader& icons) {
    for (SRibbonTab& tab : model.m_tabs) {
        tab.m_strCaption = table.GetCommandInfo(tab.m_nId).m_strCaption;
        for (SRibbonGroup& group : tab.m_groups) {
            table.ApplyCommandInfo(group.m_controls);
            // Tab captions come from the command table by tab id, group captions from the group's
            // own caption id, so two groups with one id can differ in name.
            group.m_strCaption = group.m_strCaptionId.empty() ? std::string() : FinishCommandText(group.m_strCaptionId);
        }
    }
    table.ApplyCommandInfo(model.m_tabRow);
    table.ApplyCommandInfo(model.m_systemButton.m_items);
    table.ApplyCommandInfo(model.m_quickAccess);
    // The system button takes the caption of command 704, which is also the id of a timetable tab,
    // rather than of its own id 674. The tooltip is made from that caption and therefore comes
    // second.
    model.m_systemButton.m_strCaption = table.GetCommandInfo(704).m_strCaption;
    model.m_systemButton.m_strTooltip = MakeCommandTooltip(model.m_systemButton.m_strCaption, {});
    icons.SetFontSize(model.m_nFontSize);
    // Icons are loaded once per command id: every place of the id shares the same files.
    auto fill = [&](std::vector<SRibbonControl>& controls) { RibbonLayoutApplyIcons(controls, icons); };
    for (SRibbonTab& tab : model.m_tabs)
        for (SRibbonGroup& group : tab.m_groups) fill(group.m_controls);
    fill(model.m_tabRow);
    fill(model.m_systemButton.m_items);
    fill(model.m_quickAccess);
    // The system button's icons are loaded by name straight into the button, not through its
    // command id as for the controls above.
    icons.LoadCommandIconSet(model.m_systemButton.m_strIconName, model.m_systemButton.m_icons);
}

// Picks a size for each group so that the sum of widths fits nRoom. Two groups of 100 that narrow
// to 60 and 80, with room for 170: the right one shrinks (180), then the left (140). Taking back,
// the right one returns to 100 (160 fits), while the left would need 200 and stays at 60. If even
// the narrowest sizes are too wide, they are returned as they are; no groups give an empty list.
std::vector<ERibbonGroupStep> CRibbonLayout::ChooseGroupSteps(const std::vector<RibbonGroupWidths>& widths, int nRoom) {
    std::vector<ERibbonGroupStep> steps(widths.size(), ERibbonGroupStep::Large);
    const auto width = [&](std::size_t i) { return widths[i][static_cast<int>(steps[i])]; };
    long long nTotal = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) nTotal += width(i);
    // One step at a time: every group takes a step, the rightmost first, before any takes the
    // next, so the page keeps one look from left to right as long as it can.
    std::vector<std::pair<std::size_t, ERibbonGroupStep>> round;  // the last round's groups, their step before
    for (int nStep = 1; nStep < kRibbonGroupSteps && nTotal > nRoom; ++nStep) {
        round.clear();
        // Counts down from the right with an unsigned index: the test comes before the decrement,
        // so the body also sees index 0 and an empty list ends at once. Narrowing stops as soon as
        // the sum fits.
        for (std::size_t i = widths.size(); i-- > 0 && nTotal > nRoom;) {
            if (widths[i][nStep] >= width(i)) continue;  // not narrower: the group keeps its size
            // The step before is stored rather than worked out as nStep - 1, because a group that
            // skipped a round for lack of a narrower width jumps over that step.
            round.emplace_back(i, steps[i]);
            // The sum has to be corrected before steps[i] changes, since width(i) reads the
            // current step.
            nTotal -= width(i) - widths[i][nStep];
            steps[i] = static_cast<ERibbonGroupStep>(nStep);
        }
    }
    // The last round may have gone further than the room asks: a group whose step is not
    // needed takes it back (in the order they took it), so no room is left over that a group
    // could use.
    if (nTotal <= nRoom)
        for (const auto& [i, before] : round) {
            const int nBack = widths[i][static_cast<int>(before)] - width(i);
            // A group that does not fit back is passed over, not the end of the search: a later
            // one with a smaller difference may still fit.
            if (nTotal + nBack > nRoom) continue;
            nTotal += nBack;
            steps[i] = before;
        }
    return steps;
}

// Looks through the tab row, then the tabs in order, then the system menu, and returns the first
// match, nested items included. The system button itself and the quick access list are not
// searched. The pointer leads into the model, so it must not be kept across changes to the control
// lists.
SRibbonControl* CRibbonLayout::FindControl(SRibbonModel& model, int nId) {
    if (SRibbonControl* pFound = RibbonLayoutFindIn(model.m_tabRow, nId)) return pFound;
    for (SRibbonTab& tab : model.m_tabs)
        for (SRibbonGroup& group : tab.m_groups)
            if (SRibbonControl* pFound = RibbonLayoutFindIn(group.m_controls, nId)) return pFound;
    return RibbonLayoutFindIn(model.m_systemButton.m_items, nId);
}

SRibbonGroup* CRibbonLayout::FindGroup(SRibbonModel& model, int nGroupId) {
    SRibbonGroup* pResult = nullptr;
    for (SRibbonTab& tab : model.m_tabs)
        for (SRibbonGroup& group : tab.m_groups)
            if (group.m_nId == nGroupId) {
                // The break leaves the inner loop only, so a later tab overrides an earlier match:
                // the result is the first matching group of the last tab that has one, or null.
                // For 42715 in timetable mode that is the group in tab 2036, not the hidden one in
                // tab 1952.
                pResult = &group;
                break;
            }
    return pResult;
}

SRibbonTab* CRibbonLayout::FindTab(SRibbonModel& model, int nTabId) {
    for (SRibbonTab& tab : model.m_tabs)
        if (tab.m_nId == nTabId) return &tab;
    return nullptr;
}

// Hides every group with this id and every control with it that stands directly in a group or in
// the tab row. Items nested in popups and galleries, the system menu and the quick access list are
// left alone, so a control that FindControl can reach may still be untouched by this call. An id
// that is not found changes nothing.
void CRibbonLayout::HideById(SRibbonModel& model, int nId) {
    for (SRibbonTab& tab : model.m_tabs)
        for (SRibbonGroup& group : tab.m_groups) {
            if (group.m_nId == nId) group.m_bVisible = false;
            for (SRibbonControl& control : group.m_controls)
                if (control.m_nId == nId) control.m_bVisible = false;
        }
    for (SRibbonControl& control : model.m_tabRow)
        if (control.m_nId == nId) control.m_bVisible = false;
}
