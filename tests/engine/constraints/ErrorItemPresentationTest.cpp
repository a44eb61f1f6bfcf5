// Error items as the lists show them: rows of a card, the sort and grouping keys, groups
// of alike items, the detail markup and the JSON form.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../model/GeneratorTestYear.h"
#include "core/JSONNode.h"
#include "engine/constraints/CChybaItem.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSInteger.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/model/CAlgoritmus.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"

namespace {

using pux_gen_test::MakeQuietHost;

// Shared setup for the item tests. The members depend on each other in declaration order: the
// generator points to the year and the host, and items are created with the generator's pool, so
// it must outlive them.
struct ErrorItemPresentation : ::testing::Test {
    pux_gen_test::TinyYear year;
    std::unique_ptr<CHeadlessGeneratorHost> host = MakeQuietHost();
    CAlgoritmus alg{&year.rok, "", false, nullptr, false, host.get()};

    // Builds an item with icon 1, which the tests treat as an error, and leaves the rest at its
    // defaults. The year is set because rows added for a record are mirrored on the year's row.
    // The caller owns the item until it releases it to a list or group.
    std::unique_ptr<CChybaItem> NewItem(const std::string& text = "x", CObject* pKde = nullptr) {
        auto p = std::make_unique<CChybaItem>(alg.GetEkvivalenciaPool());
        p->m_pRok = &year.rok;
        p->m_Text = text;
        p->m_nIkona = 1;
        p->m_pKde = pKde;
        return p;
    }
    // Reads the keys by index, so their order and any repeated key are kept, which the JSON test
    // needs.
    static std::vector<std::string> MemberNames(const JSONNode& node) {
        std::vector<std::string> names;
        for (int i = 0; i < node.GetMemberCount(); ++i) names.push_back(node.GetMemberKey(i));
        return names;
    }
};

TEST_F(ErrorItemPresentation, ACardGivesRowsForItsClassTeacherAndSubjectMirroredOnTheYear) {
    CKarta* pKarta = year.rok.m_lstKarty.GetAt(0);  // Math, Novak, 1A
    auto item = NewItem();
    // One call makes four rows but returns only the last record's.
    CChybaItemRiadok* pRow = item->AddRowForObject(pKarta, nullptr, nullptr, nullptr, true);
    EXPECT_EQ(pRow, item->FindRow(year.s1)) << "the result is the subject's row";
    std::vector<CObject*> records;
    for (CObject* p : item->m_Riadky) records.push_back(static_cast<CChybaItemRiadok*>(p)->m_pRiadokObject);
    // The year's row comes second because it is created while the first record, the class, is
    // being mirrored; the teacher and subject then reuse it.
    EXPECT_EQ(records, (std::vector<CObject*>{year.c1, &year.rok, year.t1, year.s1}));
    for (CObject* pRecord : records) {
        const CChybaItemRiadok* pOne = item->FindRow(pRecord);
        // Fatal, because the entry at index 0 is read next.
        ASSERT_EQ(pOne->m_ZleKarty.GetCount(), 1) << "the card alone is the bad card, once on the year's row too";
        EXPECT_EQ(pOne->m_ZleKarty.GetAt(0), pKarta);
        ASSERT_NE(pOne->m_pVysvietZle, nullptr);
        // The year's row receives the card through three records, yet its highlight stays at 1
        // instead of adding up to 3.
        EXPECT_EQ(pOne->m_pVysvietZle->GetMaxValue(), 1);
    }
    // A second report of the same card keeps one entry.
    item->AddRowForObject(pKarta, nullptr, nullptr, nullptr, true);
    EXPECT_EQ(item->FindRow(&year.rok)->m_ZleKarty.GetCount(), 1);
    EXPECT_EQ(item->m_Riadky.GetCount(), 4);
}

TEST_F(ErrorItemPresentation, HighlightsOnlyAddWhileNumbersAreReplaced) {
    CSIEkvivalenciaPool* pPool = alg.GetEkvivalenciaPool();
    // The nodes are created with this list as owner. It is declared before the item, so the rows
    // that use the nodes are gone before the list is.
    CFastDObList owner;
    auto* pFirst = new CSIntegerConstantH(pPool, 0, &owner);
    // Set before the single-position write, so that one position can differ from the rest. The
    // nodes filled with SetAllValues do without it.
    pFirst->SetEkvivalencia(pPool->GetFullEkvivalencia());
    pFirst->SetValue(pPool->GetPosition(0, 0, 0, 1), 1);
    auto* pZero = new CSIntegerConstantH(pPool, 0, &owner);
    auto* pNumbers = new CSIntegerConstantH(pPool, 0, &owner);
    pNumbers->SetAllValues(7);
    auto* pOther = new CSIntegerConstantH(pPool, 0, &owner);
    pOther->SetAllValues(3);

    auto item = NewItem();
    item->AddRowForObject(year.t1, nullptr, nullptr, nullptr, false, pFirst);
    // The zero node comes second on purpose: if highlights were replaced like numbers, it would
    // wipe out the 1 set by the first.
    item->AddRowForObject(year.t1, nullptr, nullptr, nullptr, false, pZero);
    const CChybaItemRiadok* pRow = item->FindRow(year.t1);
    EXPECT_EQ(pRow->m_pVysvietZle->GetValue(pPool->GetPosition(0, 0, 0, 1)), 1) << "a zero node clears nothing";
    item->AddRowValues(year.t1, pNumbers, nullptr);
    item->AddRowValues(year.t1, pOther, nullptr);
    // The result is 3, not 7 or 10, so the second node neither loses to the larger value nor is
    // added to it.
    EXPECT_EQ(pRow->m_pHodnoty1->GetValue(0), 3) << "the last numbers win";
    EXPECT_EQ(item->FindRow(&year.rok)->m_pHodnoty1, nullptr) << "numbers are not mirrored";
}

TEST_F(ErrorItemPresentation, SortAndGroupingKeys) {
    // The grouping hash h = c + h * 3245037 + (h >> 20), 32-bit wrap, computed independently.
    struct Case {
        std::string text;
        bool bLocked;
        int nIkona;
        bool bTeacher;
        // The 32-bit hash is read as a signed number, which is why an expected key can be
        // negative. The first two cases differ only in the lock, so the lock must enter the key.
        int expected;
    } cases[] = {
        {"Teacher has a gap", false, 1, true, 1986188304},
        {"Teacher has a gap", true, 1, true, 82987024},
        {"a", false, 2, false, -99744656},
    };
    for (const Case& c : cases) {
        auto item = NewItem(c.text, c.bTeacher ? year.t1 : nullptr);
        item->m_bLocked = c.bLocked;
        // Overrides the icon set by NewItem, so it has to come after the item is created.
        item->m_nIkona = c.nIkona;
        EXPECT_EQ(item->GetGroupingKey(), c.expected) << c.text;
    }

    auto item = NewItem("x", year.c1);
    EXPECT_EQ(item->GetPlaceKind(), 2);
    // A second record changes the kind from 2 to 7 although the first record stays the same.
    item->m_pKde2 = year.s1;
    EXPECT_EQ(item->GetPlaceKind(), 7);
    EXPECT_EQ(NewItem()->GetPlaceKind(), -1);
    // rank * 10^7 + heuristic ok 5 * 10^6 + locked 2.5 * 10^6 + category * 10^4 + first record id.
    EXPECT_EQ(item->GetDisplaySortKey(), 40000) << "an error without rows: rank 0, category 4, first 0";
    item->m_nIkona = 0;
    item->m_bHeuristika = true;
    item->m_bLocked = true;
    item->m_nWarningType = 1;
    // Adds up to 17550000: rank 1, both flags, category 5, and still no row, so the last four
    // digits are zero.
    EXPECT_EQ(item->GetDisplaySortKey(), 10000000 + 5000000 + 2500000 + 50000);
    item->AddRowForObject(year.t2);
    // The remainder isolates the last part of the key. The teacher's row comes before the mirrored
    // year row, so its id is the one used; the comparison holds for ids below 10000.
    EXPECT_EQ(item->GetDisplaySortKey() % 10000, year.t2->GetRecordId());
}

TEST_F(ErrorItemPresentation, ThePlaceColumnNamesARecordAndALessonAlike) {
    // A lesson is no record: it still shows where the problem is (its subject, classes and
    // teachers), as the check's lists of grouped lesson items must not show empty lines.
    CHodina* pLesson = year.rok.m_lstKarty.GetAt(0)->m_pHodina;  // Math, Novak, 1A
    EXPECT_EQ(NewItem("x", year.t1)->GetColumnText(23201), year.t1->GetName());
    // The parts are joined in the order subject, class, teacher.
    EXPECT_EQ(NewItem("x", pLesson)->GetColumnText(23201),
              year.s1->GetName() + " - " + year.c1->GetName() + " - " + year.t1->GetName());
    EXPECT_EQ(NewItem("x", nullptr)->GetColumnText(23201), "");
}

TEST_F(ErrorItemPresentation, RunsOfFourOrMoreBecomeAGroup) {
    CFastObList items;
    for (int i = 0; i < 12; ++i) {
        // Each item carries one point, so the group's points column below can be checked as the
        // sum of twelve.
        auto item = NewItem("gap", year.t1);
        item->m_nBody = 1;
        items.Add(item.release());
    }
    // Three alike items are one short of a group and must stay separate.
    for (int i = 0; i < 3; ++i) items.Add(NewItem("few", year.t2).release());
    items.Add(NewItem("gap", year.c1).release());  // another place kind
    GroupErrorItemRuns(items);
    // Sixteen items shrink to five: one group of twelve, the three short-run items and the one
    // placed on a class.
    ASSERT_EQ(items.GetCount(), 5);
    CChybaItem* pGroup = nullptr;
    // The group is searched for rather than expected at a fixed index, so the test does not depend
    // on where it lands.
    for (CObject* p : items)
        if (static_cast<CChybaItem*>(p)->IsGroup()) pGroup = static_cast<CChybaItem*>(p);
    ASSERT_NE(pGroup, nullptr);
    EXPECT_EQ(pGroup->m_ZgrcnuteChyby.GetCount(), 12);
    EXPECT_EQ(pGroup->GetColumnText(23201), "12x");
    EXPECT_EQ(pGroup->GetColumnText(23200), "teacher") << "a group's kind column is its first member's";
    EXPECT_EQ(pGroup->GetColumnText(23202), "gap");
    EXPECT_EQ(pGroup->GetColumnText(23209), "12");
    // A place text set on the group takes the column over from the member count.
    pGroup->m_ZgrcKde = "Novak";
    EXPECT_EQ(pGroup->GetColumnText(23201), "Novak");
    // The items were released into the list as raw pointers, so they are deleted explicitly.
    items.DeleteAll();
}

TEST_F(ErrorItemPresentation, DetailMarkupEscapesAmpersandFirst) {
    // Were the ampersand replaced last, the &lt; made from the opening bracket would be escaped
    // again into &amp;lt;. The closing bracket is left as it is.
    EXPECT_EQ(EscapeErrorDetailMarkup("a&b<c>"), "a&amp;b&lt;c>");
    EXPECT_EQ(EscapeErrorDetailMarkup("&lt;"), "&amp;lt;") << "an escaped text is not taken for a tag";
    const std::string kPicture = "<Image Width='16' Height='16' VerticalAlignment='Center' Source='128'/>";
    EXPECT_EQ(EscapeErrorDetailMarkup("<imgwarning>"), kPicture);
    EXPECT_EQ(EscapeErrorDetailMarkup("<imgchyba>"), kPicture);
    EXPECT_EQ(EscapeErrorDetailMarkup("<red>x</red>"), "<Run Foreground='#F03030'>x</Run>");
    auto item = NewItem();
    item->AppendMessage("one", 1);
    item->AppendMessage("", 1);
    item->AppendMessage("t", 3);
    // The empty message adds no line at all. Kind 1 puts a picture tag in front of the text, kind
    // 3 does not, and each message ends with a line break.
    EXPECT_EQ(item->m_TextDetaily, "<imgchyba>one\r\nt\r\n");
    const std::string kBlock = "<TextBlock VerticalAlignment='Center' Padding='8, 3, 1, 1' >";
    // The text is cut at the line feed only, so the carriage return stays inside each block. The
    // break after the last message leaves an empty third block.
    EXPECT_EQ(item->GetDetailMarkup(),
              kBlock + kPicture + "one\r</TextBlock>" + kBlock + "t\r</TextBlock>" + kBlock + "</TextBlock>");
}

TEST_F(ErrorItemPresentation, JsonMembersInOrder) {
    auto item = NewItem("gap", year.t1);
    JSONNode node;
    item->ExchangeJson(node, true);
    const std::vector<std::string> plain = {"m_pKde",       "m_pKde2",        "m_pNastavObject",  "m_Text",
                                            "m_TextAppend", "m_TextDetaily",  "m_bLocked",        "m_bHeuristika",
                                            "m_nIkona",     "m_nWarningType", "m_PodmienkaNazov", "m_Nastav",
                                            "m_ZgrcNazov",  "m_nBody",        "m_HelpID",         "m_VysvietPopis",
                                            "sort",         "m_Riadky"};
    EXPECT_EQ(MemberNames(node), plain) << "importance -1 is left out; no member list";
    // A record is stored as a reference, table name and id joined by a colon, not as a nested
    // object.
    EXPECT_EQ(node.FindChild("m_pKde")->GetValueText(),
              std::string(year.t1->GetJsonTableName()) + ":" + std::to_string(year.t1->GetRecordId()));

    auto group = NewItem("gap");
    // Any importance other than the default -1 is expected to be written, so this adds a key right
    // after m_TextDetaily.
    group->m_nImportance = 3;
    group->m_ZgrcNazov = "details";
    // The group takes over the item, and the local pointer is empty from here on.
    group->AddToGroup(item.release());
    JSONNode groupNode;
    group->ExchangeJson(groupNode, true);
    // The full list has 21 keys: these two, the 18 of a plain item and the importance. m_ZgrcNazov
    // is among the plain keys too, hence its repetition.
    std::vector<std::string> expected = {"m_ZgrcNazov", "m_ZgrcnuteChyby"};
    for (const std::string& name : plain) {
        expected.push_back(name);
        if (name == "m_TextDetaily") expected.push_back("importance");
    }
    EXPECT_EQ(MemberNames(groupNode), expected) << "a group names its detail text twice";
    EXPECT_EQ(groupNode.FindChild("m_ZgrcnuteChyby")->GetItemCount(), 1);

    // Reading takes the texts, flags and points back.
    auto back = NewItem("");
    back->ExchangeJson(groupNode, false);
    EXPECT_EQ(back->m_Text, "gap");
    EXPECT_EQ(back->m_nImportance, 3);
    EXPECT_EQ(back->m_ZgrcNazov, "details");
    // The node does contain a member list, but reading does not rebuild it.
    EXPECT_TRUE(back->m_ZgrcnuteChyby.IsEmpty());
}

}  // namespace
