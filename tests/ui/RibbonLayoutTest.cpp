#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/FileUtil.h"
#include "platform/Translate.h"
#include "ui/CCommandTable.h"
#include "ui/CRibbonLayout.h"

namespace {

std::vector<int> RibbonTestIds(const std::vector<SRibbonControl>& controls) {
    std::vector<int> ids;
    for (const SRibbonControl& control : controls) ids.push_back(control.m_nId);
    return ids;
}

bool RibbonTestHasControl(SRibbonModel& model, int nId) { return CRibbonLayout::FindControl(model, nId) != nullptr; }

CCommandTable RibbonTestTableWithFormats() {
    CCommandTable table;
    table.SetExchangeBackends([](int nFormat, bool) -> std::optional<SExchangeBackendInfo> {
        if (nFormat < 1 || nFormat > 53) return std::nullopt;
        return SExchangeBackendInfo{"", nFormat == 30 ? "Dina school" : "Format " + std::to_string(nFormat), "", false};
    });
    return table;
}

TEST(RibbonLayoutTest, PolishHasNoCloudGenerationAndFewerExports) {
    const CCommandTable table = RibbonTestTableWithFormats();
    SRibbonLayoutOptions options;
    SRibbonModel english = CRibbonLayout::Build(options, table);
    EXPECT_TRUE(RibbonTestHasControl(english, 32773));
    EXPECT_EQ(CRibbonLayout::FindControl(english, 687)->m_items.size(), 53u);
    EXPECT_EQ(CRibbonLayout::FindControl(english, 688)->m_items.size(), 53u);

    options.m_cLanguage = 'p';
    SRibbonModel polish = CRibbonLayout::Build(options, table);
    EXPECT_FALSE(RibbonTestHasControl(polish, 32773));
    std::set<int> formats;
    for (int nId : RibbonTestIds(CRibbonLayout::FindControl(polish, 687)->m_items)) formats.insert(nId - 5101);
    std::set<int> expected{1, 2, 3, 4, 5, 6, 7, 21};
    for (int n = 29; n <= 49; ++n)
        if (n != 30) expected.insert(n);
    EXPECT_EQ(formats, expected);
    EXPECT_EQ(CRibbonLayout::FindControl(polish, 688)->m_items.size(), 53u);  // imports are not filtered

    SRibbonLayoutOptions partner;
    partner.m_strDistributor = "PL partner";
    partner.m_strPolishPartner = "PL partner";
    SRibbonModel partnerModel = CRibbonLayout::Build(partner, table);
    EXPECT_FALSE(RibbonTestHasControl(partnerModel, 32773));
    EXPECT_TRUE(RibbonTestHasControl(partnerModel, 41169));
    EXPECT_FALSE(RibbonTestHasControl(english, 41169));
}

TEST(RibbonLayoutTest, GreekHasNoTranslateButton) {
    CCommandTable table;
    SRibbonLayoutOptions options;
    SRibbonModel english = CRibbonLayout::Build(options, table);
    EXPECT_TRUE(RibbonTestHasControl(english, 42745));
    options.m_cLanguage = 'g';
    SRibbonModel greek = CRibbonLayout::Build(options, table);
    EXPECT_FALSE(RibbonTestHasControl(greek, 42745));
}

// The export to the companion program shows only in the Slovak window ("Zezuda" on an
// English File tab named a program English schools do not have).
TEST(RibbonLayoutTest, TheCompanionProgramsExportShowsInSlovakOnly) {
    CCommandTable table;
    SRibbonLayoutOptions options;
    for (const auto& [cLanguage, bShown] : {std::pair{'e', false}, std::pair{'s', true}, std::pair{'p', false}}) {
        options.m_cLanguage = cLanguage;
        SRibbonModel model = CRibbonLayout::Build(options, table);
        const SRibbonControl* pExport = CRibbonLayout::FindControl(model, 42735);
        ASSERT_NE(pExport, nullptr) << cLanguage;
        EXPECT_EQ(pExport->m_bVisible, bShown) << cLanguage;
    }
}

TEST(RibbonLayoutTest, TimetableLayoutOrderAndFindBox) {
    CCommandTable table;
    SRibbonModel model = CRibbonLayout::Build({}, table);
    std::vector<int> tabs;
    for (const SRibbonTab& tab : model.m_tabs) tabs.push_back(tab.m_nId);
    EXPECT_EQ(tabs, (std::vector<int>{1952, 704, 1975, 1953, 1978, 1977, 1976, 2036}));
    EXPECT_FALSE(CRibbonLayout::FindTab(model, 2036)->m_bVisible);
    // The file menu ends with the recent-file list.
    EXPECT_EQ(RibbonTestIds(model.m_systemButton.m_items),
              (std::vector<int>{57600, 57601, 57603, 57604, 57602, 0, 41186, 0, 690, 1965, 0, 57665, 1967}));
    ASSERT_GE(model.m_tabRow.size(), 3u);
    EXPECT_EQ(model.m_tabRow[0].m_nId, 42704);
    EXPECT_EQ(model.m_tabRow[0].m_kind, ERibbonControlKind::FindBox);
    EXPECT_EQ(model.m_tabRow[0].m_nWidth, 190);
    EXPECT_FALSE(model.m_tabRow[0].m_bVisible);
    EXPECT_EQ(model.m_tabRow.back().m_nId, 5209);
    EXPECT_EQ(RibbonTestIds(model.m_quickAccess),
              (std::vector<int>{57603, 57643, 57609, 32775, 32776, 32777, 32774, 38961, 37955, 32772, 32780, 41175}));
    // Two groups 1984 on the generation tab; FindGroup answers the one of the last tab that has the id.
    const SRibbonTab* pGeneration = CRibbonLayout::FindTab(model, 1978);
    EXPECT_EQ(std::count_if(pGeneration->m_groups.begin(), pGeneration->m_groups.end(),
                            [](const SRibbonGroup& g) { return g.m_nId == 1984; }),
              2);
    EXPECT_EQ(CRibbonLayout::FindGroup(model, 1973), &CRibbonLayout::FindTab(model, 1975)->m_groups[2]);
}

TEST(RibbonLayoutTest, SubstitutionLayout) {
    CCommandTable table;
    SRibbonLayoutOptions options;
    options.m_bSubstitutionMode = true;
    SRibbonModel model = CRibbonLayout::Build(options, table);
    EXPECT_EQ(RibbonTestIds(model.m_systemButton.m_items), (std::vector<int>{2188, 41175, 2204, 0, 57602}));
    EXPECT_FALSE(RibbonTestHasControl(model, 42704));
    EXPECT_EQ(RibbonTestIds(model.m_quickAccess), (std::vector<int>{57643, 57644}));
    // Group 2196 keeps the first date popup hidden and shows the second one.
    const SRibbonGroup* pDays = CRibbonLayout::FindGroup(model, 2196);
    ASSERT_NE(pDays, nullptr);
    int nVisible = 0;
    int nHidden = 0;
    for (const SRibbonControl& control : CRibbonLayout::FindTab(model, 2179)->m_groups[1].m_controls)
        if (control.m_nId == 5241) (control.m_bVisible ? nVisible : nHidden)++;
    EXPECT_EQ(nVisible, 1);
    EXPECT_EQ(nHidden, 1);
}

TEST(RibbonLayoutTest, EveryControlOfTheTimetableLayoutHasACaption) {
    CCommandTable table;
    for (bool bSubstitution : {false, true}) {
        SRibbonLayoutOptions options;
        options.m_bSubstitutionMode = bSubstitution;
        SRibbonModel model = CRibbonLayout::Build(options, table);
        for (const SRibbonTab& tab : model.m_tabs)
            for (const SRibbonGroup& group : tab.m_groups)
                for (const SRibbonControl& control : group.m_controls) {
                    if (control.m_kind == ERibbonControlKind::Label || control.m_kind == ERibbonControlKind::GalleryCombo)
                        continue;
                    const bool bArrows = control.m_nId == 2197 || control.m_nId == 2199 || control.m_nId == 5238 ||
                                         control.m_nId == 5240 || control.m_nId == 5241 || control.m_nId == 5245 ||
                                         control.m_nId == 45756;  // the day gallery's button has no row
                    if (!bArrows) {
                        EXPECT_FALSE(table.GetCommandInfo(control.m_nId).m_strCaption.empty()) << control.m_nId;
                    }
                }
    }
}

// The groups of a page shrink one step at a time, the rightmost first, every group taking a step
// before any takes the next; a step that is not narrower is passed over (the third group's
// small buttons and its folded button are wider than what it has before them); the groups of
// the last round take back the steps the room does not need.
TEST(RibbonLayoutTest, GroupsShrinkStepByStepFromTheRight) {
    using S = ERibbonGroupStep;
    const std::vector<RibbonGroupWidths> widths{{300, 200, 100, 60}, {200, 150, 80, 60}, {100, 120, 50, 70}};
    struct SCase {
        int m_nRoom;
        std::vector<ERibbonGroupStep> m_steps;
    };
    const SCase cases[] = {
        {2000, {S::Large, S::Large, S::Large}},
        {600, {S::Large, S::Large, S::Large}},
        {599, {S::Large, S::Small, S::Large}},
        {500, {S::Small, S::Large, S::Large}},  // the middle group's step is taken back
        {450, {S::Small, S::Small, S::Large}},
        {449, {S::Small, S::Small, S::IconOnly}},
        {350, {S::Small, S::IconOnly, S::IconOnly}},
        {280, {S::IconOnly, S::IconOnly, S::Large}},  // back to large: its small step was passed over
        {250, {S::IconOnly, S::IconOnly, S::IconOnly}},
        {229, {S::IconOnly, S::Folded, S::IconOnly}},
        {200, {S::Folded, S::IconOnly, S::IconOnly}},
        {100, {S::Folded, S::Folded, S::IconOnly}},  // too narrow for the smallest: the page scrolls
    };
    for (const SCase& c : cases) {
        const std::vector<ERibbonGroupStep> steps = CRibbonLayout::ChooseGroupSteps(widths, c.m_nRoom);
        std::vector<int> got;
        std::vector<int> expected;
        for (ERibbonGroupStep step : steps) got.push_back(static_cast<int>(step));
        for (ERibbonGroupStep step : c.m_steps) expected.push_back(static_cast<int>(step));
        EXPECT_EQ(got, expected) << "room " << c.m_nRoom;
    }
    EXPECT_TRUE(CRibbonLayout::ChooseGroupSteps({}, 100).empty());
}

// A folded group's button shows the group's name: every group of both layouts has one, and
// the two groups of the generation page that share an id have names of their own.
TEST(RibbonLayoutTest, EveryGroupHasAName) {
    // The English texts of the program's language file.
    std::ifstream in(GetProgramDataFolder() / "lang" / "lang.tyv");
    ASSERT_TRUE(in);
    std::string line;
    std::string id;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '#') id = line;
        else if (!id.empty() && line.rfind("EN [", 0) == 0) RegisterTranslation(id, line.substr(4, line.rfind(']') - 4));
    }
    CCommandTable table;
    CCommandIconLoader icons({}, "");
    for (bool bSubstitution : {false, true}) {
        SRibbonLayoutOptions options;
        options.m_bSubstitutionMode = bSubstitution;
        SRibbonModel model = CRibbonLayout::Build(options, table);
        CRibbonLayout::ApplyCommandTable(model, table, icons);
        for (const SRibbonTab& tab : model.m_tabs)
            for (const SRibbonGroup& group : tab.m_groups) {
                if (group.m_nId == 42725 || group.m_nId == 2206) continue;  // named by their one command
                EXPECT_FALSE(group.m_strCaption.empty()) << tab.m_nId << " " << group.m_nId;
                EXPECT_NE(group.m_strCaption.front(), '#') << group.m_nId;
            }
    }
    SRibbonModel model = CRibbonLayout::Build({}, table);
    CRibbonLayout::ApplyCommandTable(model, table, icons);
    const SRibbonTab* pGeneration = CRibbonLayout::FindTab(model, 1978);
    ASSERT_NE(pGeneration, nullptr);
    std::set<std::string> names;
    for (const SRibbonGroup& group : pGeneration->m_groups) names.insert(group.m_strCaption);
    EXPECT_EQ(names.size(), pGeneration->m_groups.size());
    ClearTranslations();
}

}  // namespace
