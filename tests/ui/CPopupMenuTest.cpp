/*
 * Builds popup menus in memory and checks their controls, ids, captions and markup, then tracks
 * some of them with scripted choices in place of a user. Entries go into a root menu or its
 * submenus; a plain or markup entry gives an item and a control, and Track turns the controls into
 * a model that is recorded for the test to read. A choice has to be queued before Track, which
 * maps the chosen id back to its item or answers null. The id counter and the item list serve a
 * whole menu tree, while a pending group break belongs to one menu.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/DialogModel.h"
#include "platform/Translate.h"
#include "records/CUcitel.h"
#include "ui/CPopupMenu.h"

namespace {

class PopupMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With no presenter set, Track takes its answer from the queued choices instead of waiting
        // for a user.
        SetDialogPresenter(nullptr);
        ClearMenuChoices();
        ClearTrackedMenus();
    }
    void TearDown() override {
        ClearMenuChoices();
        ClearTrackedMenus();
        // Registered texts are global and would change the captions that later tests expect.
        ClearTranslations();
    }
};

/// Indexes (0-based) of the controls that start a new column.
std::vector<int> WrapIndexes(const CPopupMenu& menu) {
    // Tests the wrap bit alone, so other flags on a control don't matter. Index 20 stands for the
    // 21st control, the first one of the second column.
    std::vector<int> out;
    const auto& controls = menu.GetControls();
    for (int i = 0; i < static_cast<int>(controls.size()); ++i)
        if (controls[static_cast<std::size_t>(i)]->m_nFlags & kPopupControlWrapRow) out.push_back(i);
    return out;
}

}  // namespace

TEST_F(PopupMenuTest, ColumnsBreakAfterEveryTwentyControls) {
    struct Case {
        const char* name;
        std::vector<char> adds;      // 'b' button, 'm' markup, 's' separator, 'p' submenu
        std::vector<int> expected;   // control indexes with the wrap flag
    };
    std::vector<Case> cases;
    // Controls 0 to 19 fill the first column, 20 to 39 the second and 40 to 44 the third, so the
    // flag stands on 20 and 40.
    cases.push_back({"45 plain entries", std::vector<char>(45, 'b'), {20, 40}});
    {
        // Markup rows count as controls; separators do not.
        std::vector<char> adds(5, 'm');
        // Five markup rows and sixteen buttons make 21 controls, so the last button of this loop
        // has index 20 and starts the column. The button after the two separators has index 21 and
        // no flag.
        for (int i = 0; i < 16; ++i) adds.push_back('b');
        adds.push_back('s');
        adds.push_back('s');
        adds.push_back('b');
        cases.push_back({"markup counts, separators do not", adds, {20}});
    }
    {
        // A popup control counts but never carries the wrap flag itself.
        std::vector<char> adds(20, 'b');
        // The submenu takes index 20, where the break is due, and the button behind it has index
        // 21. The break isn't carried over to that button, so the menu stays in one column.
        adds.push_back('p');
        adds.push_back('b');
        cases.push_back({"popup at position 21", adds, {}});
    }
    // A full column alone makes no break; it comes with the 21st control, as the next case shows.
    cases.push_back({"exactly 20", std::vector<char>(20, 'b'), {}});
    cases.push_back({"21", std::vector<char>(21, 'b'), {20}});
    for (const Case& c : cases) {
        CPopupMenu menu;
        for (char a : c.adds) {
            switch (a) {
            case 'b': menu.AddItem(1, "x", nullptr, false, "button"); break;
            case 'm': menu.AddMarkupText("<TextBlock>m</TextBlock>"); break;
            case 's': menu.AddSeparator(); break;
            case 'p': menu.AddSubmenu("sub"); break;
            }
        }
        EXPECT_EQ(WrapIndexes(menu), c.expected) << c.name;
    }
}

TEST_F(PopupMenuTest, ColumnsShowInTheTrackedModel) {
    CPopupMenu menu;
    for (int i = 0; i < 45; ++i) menu.AddItem(i, "entry " + std::to_string(i), nullptr, false, "button");
    // Nothing is queued, so the menu counts as dismissed and the answer is null, yet its model is
    // still recorded.
    EXPECT_EQ(menu.Track(nullptr, 10, 10), nullptr);
    const auto tracked = GetTrackedMenus();
    ASSERT_EQ(tracked.size(), 1u);
    const auto& entries = tracked[0].m_entries;
    ASSERT_EQ(entries.size(), 45u);
    for (int i = 0; i < 45; ++i)
        EXPECT_EQ(entries[static_cast<std::size_t>(i)].m_bNewColumn, i == 20 || i == 40) << i;
}

TEST_F(PopupMenuTest, SeparatorsMakeOneGroupBreakForTheNextPlainEntry) {
    CPopupMenu menu;
    menu.AddItem(1, "a", nullptr, false, "button");
    // A separator only leaves a mark that the next plain entry of the same menu picks up, so two
    // in a row have the effect of one.
    menu.AddSeparator();
    menu.AddSeparator();
    menu.AddItem(2, "b", nullptr, false, "button");
    menu.AddSeparator();
    // Added while a break is pending: the submenu passes it on to entry "c", and its own entry
    // "inner" doesn't see it either.
    CPopupMenu* pSub = menu.AddSubmenu("sub");
    pSub->AddItem(3, "inner", nullptr, false, "button");
    menu.AddItem(4, "c", nullptr, false, "button");

    const auto& controls = menu.GetControls();
    ASSERT_EQ(controls.size(), 4u);  // a, b, sub, c: separators make no control
    EXPECT_FALSE(controls[0]->m_bBeginGroup);
    EXPECT_TRUE(controls[1]->m_bBeginGroup);
    EXPECT_EQ(controls[2]->m_kind, EPopupControlKind::Popup);
    EXPECT_FALSE(controls[2]->m_bBeginGroup);   // the submenu does not take the break
    EXPECT_TRUE(controls[3]->m_bBeginGroup);    // the plain entry after it does
    // The break is per menu: the submenu's first entry has none.
    EXPECT_FALSE(pSub->GetControls()[0]->m_bBeginGroup);
}

TEST_F(PopupMenuTest, AutomaticIdsStartAt3000PerTree) {
    CPopupMenu menu;
    CPopupMenuItem* a = menu.AddItem(500, "a", nullptr, false, "button");
    // Neither the separator nor the submenu uses up a number, since the next entry, "b", gets 3001
    // right after 3000. The item with its own id 42 doesn't move the counter either: "c" has 3002
    // and the command after it 3003.
    menu.AddSeparator();
    CPopupMenu* pSub = menu.AddSubmenu("sub");
    CPopupMenuItem* b = pSub->AddItem(7, "b", nullptr, false, "button");
    CPopupMenuItem* c = menu.AddMarkupText("<TextBlock>c</TextBlock>");
    CPopupMenuItem* d = menu.AddItemWithId(42, "own id");
    CPopupMenuItem* e = menu.AddCommand(1);
    EXPECT_EQ(a->m_nId, 3000);
    EXPECT_EQ(a->m_nValue, 500);   // the value is kept apart from the id
    EXPECT_EQ(b->m_nId, 3001);     // submenu entries count on the root's counter
    EXPECT_EQ(b->m_pMenu, pSub);
    EXPECT_EQ(c->m_nId, 3002);
    EXPECT_EQ(c->m_nValue, CPopupMenu::kMarkupValue);
    EXPECT_EQ(d->m_nId, 42);
    EXPECT_EQ(d->m_nValue, 42);
    EXPECT_EQ(e->m_nId, 3003);
    EXPECT_EQ(a->m_nExtra1, -1);
    // The seven are a, the separator, the submenu's own item, b, c, d and e; the list of the root
    // also holds what was added through the submenu.
    EXPECT_EQ(menu.m_items.GetCount(), 7);  // every item of the tree, the separator's included

    CPopupMenu other;
    // A second root menu starts its own count, so ids are unique within one tree only.
    EXPECT_EQ(other.AddItem(1, "x", nullptr, false, "button")->m_nId, 3000);
}

TEST_F(PopupMenuTest, AddCommandCaptionsAndIcons) {
    RegisterTranslation("#1017", "Edit record");
    CUcitel teacher;
    teacher.m_strName = "Ann Smith";
    teacher.m_strShortName = "AS";

    struct Case {
        int nValue;
        std::string caption;
        CObject* pData;
        std::string expectedCaption;
        std::string expectedIcon;
    };
    // The caption is settled in steps: a given text wins, then the text known for the command
    // value, then the record's name, else it stays empty. Value 42728 has a text and ignores the
    // teacher's name; value 7 has none and shows "(AS) Ann Smith".
    const std::vector<Case> cases = {
        {1, "Go on", nullptr, "Go on", "ok"},
        {1, "", nullptr, "OK", "ok"},
        {38969, "", nullptr, "", ""},
        {42728, "", &teacher, "Edit record", "teacher"},
        {7, "", &teacher, "(AS) Ann Smith", "teacher"},
        {42736, "Mine", &teacher, "Mine", "teacher"},   // a record's icon wins over the table's
        {7, "", nullptr, "", ""},
    };
    for (const Case& c : cases) {
        CPopupMenu menu;
        CPopupMenuItem* pItem = menu.AddCommand(c.nValue, c.caption, c.pData);
        ASSERT_NE(pItem->m_pControl, nullptr);
        EXPECT_EQ(pItem->m_pControl->m_strCaption, c.expectedCaption) << c.nValue;
        // The icon is asked for by the item's automatic id, not by the command value passed to
        // AddCommand.
        EXPECT_EQ(menu.GetItemIcon(pItem->m_nId), c.expectedIcon) << c.nValue;
        EXPECT_EQ(pItem->m_pData, c.pData);
        EXPECT_EQ(pItem->m_nValue, c.nValue);
    }
}

TEST_F(PopupMenuTest, HeaderTemplatesAndEscapedRecordNames) {
    struct Case {
        std::string text;
        std::string shown;   // what stands between the tags
    };
    // Ampersands turn into hyphens, while angle brackets and apostrophes become entities, so a
    // name can't close the tag or attribute it stands in. The hyphens have to come first: done
    // afterwards, they would also break the ampersand of "&lt;".
    const std::vector<Case> cases = {
        {"1.A & 1.B", "1.A - 1.B"},
        {"a<b>", "a&lt;b&gt;"},
        {"O'Neil", "O&apos;Neil"},
        {"</TextBlock><Image Source='x'/>", "&lt;/TextBlock&gt;&lt;Image Source=&apos;x&apos;/&gt;"},
        {"{c} stays", "{c} stays"},   // a value is never searched for placeholders
    };
    for (const Case& c : cases) {
        CPopupMenu menu;
        CPopupMenuItem* pItem = menu.AddHeader(c.text, "#e3efff");
        ASSERT_NE(pItem->m_pControl, nullptr);
        EXPECT_EQ(pItem->m_pControl->m_kind, EPopupControlKind::Markup);
        EXPECT_EQ(pItem->m_pControl->m_strCaption,
                  "<TextBlock Padding='7,7,3,7' FontWeight='Bold' Background='#e3efff' Foreground='#15428b'>" +
                      c.shown + "</TextBlock>")
            << c.text;
    }

    CPopupMenu menu;
    // With a picture the row is 44 high and the name has size 14. The path stands in a quoted
    // attribute, so its apostrophe is escaped as well.
    CPopupMenuItem* pPicture = menu.AddPictureHeader("R&D", "#fff", "/p/a'b.png", "#000");
    EXPECT_EQ(pPicture->m_pControl->m_strCaption,
              "<StackPanel Height='44' Orientation='Horizontal' Background='#fff'><Image Width='60' "
              "HorizontalAlignment='Right' VerticalAlignment='Center' Source='/p/a&apos;b.png'/><TextBlock "
              "Padding='7,7,3,7' VerticalAlignment='Center' FontSize='14' Background='#fff' "
              "Foreground='#000'>R-D</TextBlock></StackPanel>");
    // An empty path leaves the Image element out and switches to another layout: height 8, bold
    // text, size 13.
    CPopupMenuItem* pPlain = menu.AddPictureHeader("Plain", "#fff", "", "#123456");
    EXPECT_EQ(pPlain->m_pControl->m_strCaption,
              "<StackPanel Height='8' Orientation='Horizontal' Background='#fff'><TextBlock "
              "HorizontalAlignment='Right' Padding='7,7,3,7' VerticalAlignment='Center' FontWeight='Bold' "
              "FontSize='13' Background='#fff' Foreground='#123456'>Plain</TextBlock></StackPanel>");
}

TEST_F(PopupMenuTest, TrackAnswersTheChosenItem) {
    CPopupMenu menu;
    menu.AddItem(11, "first", nullptr, false, "button");
    CPopupMenu* pSub = menu.AddSubmenu("more");
    CPopupMenuItem* pInner = pSub->AddItem(22, "inner", nullptr, false, "button");
    CPopupMenuItem* pOff = menu.AddItem(33, "off", nullptr, false, "button");
    pOff->Enable(false);
    // This entry goes straight into m_menu without an item, so it can be shown and chosen but
    // Track has nothing to return for it.
    menu.m_menu.Append(777, "Fit");

    struct Case {
        int nQueued;          // 0: nothing queued (dismissed)
        CPopupMenuItem* pExpected;
    };
    const std::vector<Case> cases = {
        {pInner->m_nId, pInner},
        {0, nullptr},
        {777, nullptr},            // an entry of m_menu gives no item
        {pOff->m_nId, nullptr},    // a disabled entry cannot be chosen
        {424242, nullptr},
    };
    for (const Case& c : cases) {
        // An id that matches no entry, or a disabled one, may leave its choice in the queue, where
        // it would answer the next case.
        ClearMenuChoices();
        if (c.nQueued) QueueMenuChoice(c.nQueued);
        EXPECT_EQ(menu.Track(nullptr, 0, 0), c.pExpected) << c.nQueued;
    }
    CPopupMenuItem* pChosen = nullptr;
    // A choice by text also finds an entry inside a submenu.
    QueueMenuChoiceText("inner");
    pChosen = menu.Track(nullptr, 5, 5);
    ASSERT_EQ(pChosen, pInner);
    EXPECT_EQ(pChosen->m_nValue, 22);

    // The model shows the controls first, then m_menu's entries.
    const CMenuModel model = menu.BuildMenuModel();
    ASSERT_EQ(model.m_entries.size(), 4u);
    EXPECT_EQ(model.m_entries[0].m_strText, "first");
    ASSERT_NE(model.m_entries[1].m_pSubmenu, nullptr);
    EXPECT_EQ(model.m_entries[1].m_pSubmenu->m_entries.at(0).m_strText, "inner");
    EXPECT_FALSE(model.m_entries[2].m_bEnabled);
    EXPECT_EQ(model.m_entries[3].m_nId, 777);
}

TEST_F(PopupMenuTest, AddItemWithIdNullAddsNothing) {
    CPopupMenu menu;
    // A null text gives a null item, so a caller has to check the result before using it.
    EXPECT_EQ(menu.AddItemWithId(5, static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(menu.m_items.GetCount(), 0);
    EXPECT_TRUE(menu.GetControls().empty());
}

TEST_F(PopupMenuTest, RemoveAndDestroyNestedSubmenus) {
    // The sanitizers catch an item or submenu deleted twice or left behind.
    auto* pMenu = new CPopupMenu;
    CPopupMenu* pSub = pMenu->AddSubmenu("a");
    CPopupMenu* pSubSub = pSub->AddSubmenu("b");
    pSubSub->AddItem(1, "deep", nullptr, false, "button");
    pSub->AddItem(2, "mid", nullptr, false, "button");
    CPopupMenuItem* pKeep = pMenu->AddItem(3, "top", nullptr, false, "button");
    CPopupMenu* pOther = pMenu->AddSubmenu("c");
    pOther->AddItem(4, "other", nullptr, false, "button");
    // Submenus "a", "b" and "c" count with their own items, and the entries "deep", "mid", "top"
    // and "other" make up the seven.
    EXPECT_EQ(pMenu->m_items.GetCount(), 7);

    // Takes away four items: "a", "b", "deep" and "mid". From here on pSub and pSubSub point to
    // deleted menus and must not be used; "top", "c" and "other" remain, of which the root shows
    // two controls.
    pMenu->RemoveItem(pSub->m_pOwnerItem);   // the submenu goes with its entries at any depth
    EXPECT_EQ(pMenu->m_items.GetCount(), 3);
    ASSERT_EQ(pMenu->GetControls().size(), 2u);
    EXPECT_EQ(pMenu->GetControls()[0].get(), pKeep->m_pControl);
    // Submenu "c" is still inside, so the destructor has to free a nested menu too.
    delete pMenu;
}
