/*
 * Pins down how JSONNode moves values between C++ variables and JSON text. The Exchange methods
 * take a bool that picks the direction: false reads a member into the variable, true writes the
 * variable into the member. Read tests parse a text, then check both the returned result and the
 * variable; write tests start from an empty node and compare ToText. Record tests turn ids into
 * pointers through a lookup list or a resolver, and the text tests cover parsing, escaping, limits
 * and round trips.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "core/CFastObList.h"
#include "core/CRecord.h"
#include "core/JSONNode.h"
#include "platform/CObList.h"

namespace {

// Record with a fixed id, enough to resolve ids to pointers and back without real data.
class CFakeRecord : public CRecord {
public:
    explicit CFakeRecord(int nId) : m_nId(nId) {}
    int GetRecordId() const override { return m_nId; }

private:
    int m_nId;
};

// A failed parse is recorded as a non-fatal failure and null is still returned, so the test goes
// on; a caller that wants to stop there must assert on the pointer itself.
std::unique_ptr<JSONNode> ParseJsonOk(const std::string& text) {
    std::string error;
    auto p = JSONNode::Parse(text, &error);
    EXPECT_NE(p, nullptr) << text << ": " << error;
    return p;
}

// The last entry has no name and closes the table, so new colours belong before it.
const JSONEnumPair kColours[] = {{"red", 1}, {"green", 2}, {"blue", 3}, {nullptr, 0}};

// --- reading ------------------------------------------------------------------------

struct ReadCase {
    const char* what;
    const char* json;
    // Runs one Exchange method on the node. The lambdas below give methods with different
    // parameters this common shape, so that one loop can drive them all.
    std::function<bool(JSONNode&, int&)> read;
    // Value of the variable before the call; where a read is refused, nExpected repeats it to show
    // that the variable was left alone.
    int nInitial;
    bool bResult;
    int nExpected;
};

// These adapters fix the key "k" and the reading direction, so a table row tests a missing member
// simply by not having a "k".
const auto Int = [](JSONNode& n, int& v) { return n.ExchangeInt(v, "k", false); };
const auto OptInt = [](JSONNode& n, int& v) { return n.ExchangeOptionalInt(v, "k", false); };
const auto OrLabel = [](JSONNode& n, int& v) { return n.ExchangeIntOrLabel(v, "k", false, "none"); };
// With these arguments "none" reads as -1 and "max" reads as the limit, 10; other values are taken
// as plain integers.
const auto Limit = [](JSONNode& n, int& v) { return n.ExchangeIntWithLimit(v, "k", false, "none", 10, "max"); };
const auto Labels = [](JSONNode& n, int& v) { return n.ExchangeIntWithLabels(v, "k", false, "zero", "neg"); };
const auto Enum = [](JSONNode& n, int& v) { return n.ExchangeEnum(v, "k", false, kColours); };
const auto Import = [](JSONNode& n, int& v) { return n.ExchangeImportance(v, "k", false); };
const auto BoolInt = [](JSONNode& n, int& v) { return n.ExchangeBoolInt(v, "k", false); };
const auto Flagged = [](JSONNode& n, int& v) {
    bool flag = false;
    const bool ok = n.ExchangeFlaggedInt(v, flag, "k", false, "-");
    // False can mean a failed read or a cleared flag. The row with "-" expects false and an
    // unchanged 7, because the label carries no number.
    return ok && flag;  // the result column holds the flag here
};

TEST(JSONNodeExchange, ReadTable) {
    // A true result means that the member was usable, not that it held a number: "abc" gives true
    // and 0. False comes with an unchanged variable, as for a missing key, an object, or an
    // unknown enum or importance name. Numbers outside the enum table, such as 9, are accepted as
    // they are.
    const ReadCase cases[] = {
        {"missing key", R"({"other":1})", Int, 7, false, 7},
        {"object where a value is expected", R"({"k":{}})", Int, 7, false, 7},
        {"integer", R"({"k":-12})", Int, 0, true, -12},
        {"leading integer of a text", R"({"k":" 12abc"})", Int, 0, true, 12},
        {"text without a number", R"({"k":"abc"})", Int, 7, true, 0},
        {"double truncated", R"({"k":3.9})", Int, 0, true, 3},
        {"negative double truncated", R"({"k":-3.9})", Int, 0, true, -3},
        {"null", R"({"k":null})", Int, 7, true, 0},
        {"true", R"({"k":true})", Int, 0, true, 1},
        {"beyond int saturates", R"({"k":99999999999})", Int, 0, true, INT_MAX},
        {"optional empty", R"({"k":""})", OptInt, 5, true, -1},
        {"optional value", R"({"k":4})", OptInt, -1, true, 4},
        {"optional missing", R"({})", OptInt, 5, false, 5},
        {"label", R"({"k":"none"})", OrLabel, 5, true, -1},
        {"label, numeric text", R"({"k":"5"})", OrLabel, 0, true, 5},
        {"limit: none label", R"({"k":"none"})", Limit, 5, true, -1},
        {"limit: limit label", R"({"k":"max"})", Limit, 5, true, 10},
        {"limit: value", R"({"k":3})", Limit, 5, true, 3},
        {"limit: missing", R"({})", Limit, 5, false, 5},
        {"labels: zero", R"({"k":"zero"})", Labels, 5, true, 0},
        {"labels: negative", R"({"k":"neg"})", Labels, 5, true, -1},
        {"labels: value", R"({"k":6})", Labels, 5, true, 6},
        {"enum name", R"({"k":"green"})", Enum, 1, true, 2},
        {"enum unknown name", R"({"k":"purple"})", Enum, 1, false, 1},
        {"enum number", R"({"k":9})", Enum, 1, true, 9},
        {"importance keyword", R"({"k":"strict"})", Import, 1, true, 3},
        {"importance default", R"({"k":"default"})", Import, 1, true, -1},
        {"importance alternative2", R"({"k":"alternative2"})", Import, 1, true, 7},
        {"importance numeric text", R"({"k":"4"})", Import, 1, true, 4},
        {"importance number", R"({"k":2})", Import, 1, true, 2},
        {"importance unknown keyword", R"({"k":"bogus"})", Import, 1, false, 1},
        {"bool int from \"1\"", R"({"k":"1"})", BoolInt, 0, true, 1},
        {"bool int from other text", R"({"k":"yes"})", BoolInt, 1, true, 0},
        {"bool int from non-zero", R"({"k":5})", BoolInt, 0, true, 1},
        {"bool int from zero", R"({"k":0})", BoolInt, 1, true, 0},
        {"flagged: label clears flag, keeps value", R"({"k":"-"})", Flagged, 7, false, 7},
        {"flagged: text sets flag and value", R"({"k":"12"})", Flagged, 7, true, 12},
        {"flagged: integer sets flag and value", R"({"k":12})", Flagged, 7, true, 12},
    };
    for (const ReadCase& c : cases) {
        auto node = ParseJsonOk(c.json);
        ASSERT_TRUE(node);
        // A fresh copy for each row, so that a value left by one case cannot make the next one
        // pass.
        int v = c.nInitial;
        EXPECT_EQ(c.read(*node, v), c.bResult) << c.what;
        EXPECT_EQ(v, c.nExpected) << c.what;
    }
}

TEST(JSONNodeExchange, ReadOtherValueTypes) {
    auto node = ParseJsonOk(
        R"({"n":42,"s":"txt","b1":"1","b2":"true","b3":2,"b4":0,"e":"","d":"2.5","i":3,"c1":"#a0B1c2","c2":"#12345","c3":"red"})");
    std::string s = "keep";
    EXPECT_TRUE(node->ExchangeString(s, "n", false));
    EXPECT_EQ(s, "42");
    EXPECT_FALSE(node->ExchangeString(s, "missing", false));
    EXPECT_EQ(s, "42");

    // Text is true when it is "1", so "true" reads as false; numbers are true when they are not
    // zero, so 2 reads as true.
    const std::pair<const char*, bool> bools[] = {{"b1", true}, {"b2", false}, {"b3", true}, {"b4", false}};
    for (auto [key, expected] : bools) {
        // Starts as the opposite of the expected value, so a call that reports success without
        // storing anything fails the next check.
        bool b = !expected;
        EXPECT_TRUE(node->ExchangeBool(b, key, false));
        EXPECT_EQ(b, expected) << key;
        // Starts at the uninverted value for the same reason: the call has to flip it to pass.
        bool inverted = expected;
        EXPECT_TRUE(node->ExchangeInvertedBool(inverted, key, false));
        EXPECT_EQ(inverted, !expected) << key;
    }

    double d = 0;
    EXPECT_TRUE(node->ExchangeOptionalDouble(d, "e", false));
    // An empty text is a valid way to say "no value" and overwrites d with the unset mark, while
    // the missing member further down returns false and keeps the 3.0 read before it.
    EXPECT_EQ(d, kUnsetDecimal);
    EXPECT_TRUE(node->ExchangeOptionalDouble(d, "d", false));
    EXPECT_EQ(d, 2.5);
    EXPECT_TRUE(node->ExchangeOptionalDouble(d, "i", false));
    EXPECT_EQ(d, 3.0);
    EXPECT_FALSE(node->ExchangeOptionalDouble(d, "missing", false));
    EXPECT_EQ(d, 3.0);

    COLORREF c = 0x123;
    EXPECT_TRUE(node->ExchangeColor(c, "c1", false));
    // The text puts red first and accepts both letter cases. RGB keeps red in the low byte, so
    // "#a0B1c2" becomes the number 0x00C2B1A0.
    EXPECT_EQ(c, RGB(0xA0, 0xB1, 0xC2));
    // Five digits are too few and a colour name is not accepted; both reads must leave the colour
    // from "c1" in place.
    EXPECT_FALSE(node->ExchangeColor(c, "c2", false));
    EXPECT_FALSE(node->ExchangeColor(c, "c3", false));
    EXPECT_EQ(c, RGB(0xA0, 0xB1, 0xC2));
}

// --- writing --------------------------------------------------------------------------

struct WriteCase {
    const char* what;
    // Gets an empty node and writes one or more members. The Exchange methods take the variable by
    // reference in both directions, so each lambda needs a named local instead of a literal.
    std::function<void(JSONNode&)> write;
    const char* expected;
};

TEST(JSONNodeExchange, WriteTable) {
    // Writing may normalise a value, so not every row can be read back unchanged: 15 with limit 10
    // is written as "max", which reads as 10; -4 is written as "neg", which reads as -1; a bool
    // int of 5 is written as 1. A clear flag writes just its label and the number 7 is lost.
    const WriteCase cases[] = {
        {"int", [](JSONNode& n) { int v = 5; n.ExchangeInt(v, "k", true); }, R"({"k":5})"},
        {"optional negative", [](JSONNode& n) { int v = -3; n.ExchangeOptionalInt(v, "k", true); }, R"({"k":""})"},
        {"optional value", [](JSONNode& n) { int v = 4; n.ExchangeOptionalInt(v, "k", true); }, R"({"k":4})"},
        {"label", [](JSONNode& n) { int v = -1; n.ExchangeIntOrLabel(v, "k", true, "none"); }, R"({"k":"none"})"},
        {"limit: negative",
         [](JSONNode& n) { int v = -1; n.ExchangeIntWithLimit(v, "k", true, "none", 10, "max"); }, R"({"k":"none"})"},
        {"limit: below", [](JSONNode& n) { int v = 9; n.ExchangeIntWithLimit(v, "k", true, "none", 10, "max"); },
         R"({"k":9})"},
        {"limit: at", [](JSONNode& n) { int v = 10; n.ExchangeIntWithLimit(v, "k", true, "none", 10, "max"); },
         R"({"k":"max"})"},
        {"limit: above", [](JSONNode& n) { int v = 15; n.ExchangeIntWithLimit(v, "k", true, "none", 10, "max"); },
         R"({"k":"max"})"},
        {"labels: zero", [](JSONNode& n) { int v = 0; n.ExchangeIntWithLabels(v, "k", true, "zero", "neg"); },
         R"({"k":"zero"})"},
        {"labels: negative", [](JSONNode& n) { int v = -4; n.ExchangeIntWithLabels(v, "k", true, "zero", "neg"); },
         R"({"k":"neg"})"},
        {"labels: value", [](JSONNode& n) { int v = 3; n.ExchangeIntWithLabels(v, "k", true, "zero", "neg"); },
         R"({"k":3})"},
        {"flagged set", [](JSONNode& n) { int v = 7; bool f = true; n.ExchangeFlaggedInt(v, f, "k", true, "-"); },
         R"({"k":"7"})"},
        {"flagged clear", [](JSONNode& n) { int v = 7; bool f = false; n.ExchangeFlaggedInt(v, f, "k", true, "-"); },
         R"({"k":"-"})"},
        {"unset double", [](JSONNode& n) { double d = kUnsetDecimal; n.ExchangeOptionalDouble(d, "k", true); },
         R"({"k":""})"},
        {"double", [](JSONNode& n) { double d = 2.5; n.ExchangeOptionalDouble(d, "k", true); }, R"({"k":2.5})"},
        {"enum", [](JSONNode& n) { int v = 2; n.ExchangeEnum(v, "k", true, kColours); }, R"({"k":"green"})"},
        {"enum without name", [](JSONNode& n) { int v = 9; n.ExchangeEnum(v, "k", true, kColours); }, R"({"k":9})"},
        {"bool", [](JSONNode& n) { bool b = true; n.ExchangeBool(b, "k", true); }, R"({"k":1})"},
        {"bool int", [](JSONNode& n) { int v = 5; n.ExchangeBoolInt(v, "k", true); }, R"({"k":1})"},
        {"inverted bool", [](JSONNode& n) { bool b = true; n.ExchangeInvertedBool(b, "k", true); }, R"({"k":0})"},
        {"colour without the palette mark",
         [](JSONNode& n) { COLORREF c = RGB(0x12, 0x34, 0xAB) | kPaletteRelativeMark; n.ExchangeColor(c, "k", true); },
         R"({"k":"#1234AB"})"},
        {"importance", [](JSONNode& n) { int v = 3; n.ExchangeImportance(v, "k", true); }, R"({"k":"strict"})"},
        {"importance default", [](JSONNode& n) { int v = -1; n.ExchangeImportance(v, "k", true); },
         R"({"k":"default"})"},
        {"string replaces the member in place",
         [](JSONNode& n) {
             // "k" is written, then "j", then "k" again. The expected text has "k" first with the
             // new value, so overwriting must not move the member to the end.
             std::string a = "x", b = "y";
             n.ExchangeString(a, "k", true);
             n.ExchangeString(b, "j", true);
             n.ExchangeString(b, "k", true);
         },
         R"({"k":"y","j":"y"})"},
    };
    for (const WriteCase& c : cases) {
        JSONNode node;
        c.write(node);
        EXPECT_EQ(node.ToText(), c.expected) << c.what;
    }
}

// --- records --------------------------------------------------------------------------

struct JSONNodeRecords : ::testing::Test {
    // An id 0 is included because a null in an id list reads as 0 and must find a record.
    CFakeRecord r0{0}, r1{1}, r2{2}, r3{3};
    CFastObList lookup;
    void SetUp() override {
        // The list stores addresses of fixture members. GoogleTest builds a new fixture for each
        // test, so the pointers stay valid for the whole test body.
        for (CRecord* r : {&r0, &r1, &r2, &r3}) lookup.Add(r);
    }
};

TEST_F(JSONNodeRecords, IdListAppendsFoundRecordsAfterExistingEntries) {
    // Traced by entry: 1 and the text "2" find r1 and r2, null counts as id 0 and finds r0, 99 has
    // no record, 3.7 is cut to 3 and finds r3, and "x" and the object are skipped. Note that "x"
    // does not turn into id 0 here, although ExchangeInt reads such text as 0.
    auto node = ParseJsonOk(R"({"k":[1,"2",null,99,3.7,"x",{}]})");
    CObList list;
    // One entry beforehand shows that reading appends: the final count is 1 + 4 = 5, with r3 at
    // both ends.
    list.AddTail(&r3);
    EXPECT_TRUE(node->ExchangeIdList(list, "k", false, lookup));
    ASSERT_EQ(list.GetCount(), 5);
    EXPECT_EQ(list.GetAt(0), &r3);
    EXPECT_EQ(list.GetAt(1), &r1);
    EXPECT_EQ(list.GetAt(2), &r2);
    EXPECT_EQ(list.GetAt(3), &r0);  // null reads as id 0
    EXPECT_EQ(list.GetAt(4), &r3);

    CFastObList fast;
    EXPECT_TRUE(node->ExchangeIdList(fast, "k", false, lookup));
    EXPECT_EQ(fast.GetCount(), 4);
    // A missing member returns false and must not empty the list.
    EXPECT_FALSE(node->ExchangeIdList(fast, "missing", false, lookup));
    EXPECT_EQ(fast.GetCount(), 4);

    JSONNode out;
    CObList written;
    written.AddTail(&r1);
    // A null pointer is written as -1 instead of being dropped, so the ids after it keep their
    // positions.
    written.AddTail(nullptr);
    written.AddTail(&r2);
    out.ExchangeIdList(written, "k", true, lookup);
    EXPECT_EQ(out.ToText(), R"({"k":[1,-1,2]})");
}

TEST_F(JSONNodeRecords, IdListAll) {
    JSONNode out;
    CObList list;
    int bAll = 1;
    out.ExchangeIdListAll(bAll, list, "k", true, lookup);
    // "All records" is stored as an array holding exactly one empty text; the list itself is not
    // written.
    EXPECT_EQ(out.ToText(), R"({"k":[""]})");

    list.AddTail(&r1);
    bAll = 0;
    // Reads back the node just written. The mark sets bAll, and the list keeps its r1 because the
    // flag replaces any ids.
    EXPECT_TRUE(out.ExchangeIdListAll(bAll, list, "k", false, lookup));
    EXPECT_EQ(bAll, 1);
    EXPECT_EQ(list.GetCount(), 1);  // left alone

    auto ids = ParseJsonOk(R"({"k":[2],"e":[],"two":["",""]})");
    // Real ids clear the flag and are appended, so the list becomes r1, r2.
    EXPECT_TRUE(ids->ExchangeIdListAll(bAll, list, "k", false, lookup));
    EXPECT_EQ(bAll, 0);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(1), &r2);
    bAll = 1;
    // Two empty texts are not the mark: the flag is cleared and neither entry adds a record, which
    // the final count of 2 confirms.
    EXPECT_TRUE(ids->ExchangeIdListAll(bAll, list, "two", false, lookup));
    EXPECT_EQ(bAll, 0);
    bAll = 1;
    EXPECT_FALSE(ids->ExchangeIdListAll(bAll, list, "missing", false, lookup));
    // With no member to read, the flag keeps its earlier value just as the list does.
    EXPECT_EQ(bAll, 1);
    EXPECT_EQ(list.GetCount(), 2);
}

TEST_F(JSONNodeRecords, ObjectRef) {
    JSONNode out;
    CRecord* p = nullptr;
    // A null reference is written as an empty text, so the key is present and can later be told
    // from a missing one.
    out.ExchangeObjectRef(p, "none", true, lookup);
    p = &r2;
    out.ExchangeObjectRef(p, "two", true, lookup);
    EXPECT_EQ(out.ToText(), R"({"none":"","two":2})");

    auto in = ParseJsonOk(R"({"none":"","three":"3","unknown":42})");
    p = &r1;
    EXPECT_TRUE(in->ExchangeObjectRef(p, "none", false, lookup));
    EXPECT_EQ(p, nullptr);
    EXPECT_TRUE(in->ExchangeObjectRef(p, "three", false, lookup));
    EXPECT_EQ(p, &r3);
    // An id without a record still returns true but sets the pointer to null. Callers must
    // therefore test the pointer, not the result, before using it.
    EXPECT_TRUE(in->ExchangeObjectRef(p, "unknown", false, lookup));
    EXPECT_EQ(p, nullptr);
    p = &r1;
    // Here the member is absent, so the pointer set just above must survive; compare "none", which
    // resets it.
    EXPECT_FALSE(in->ExchangeObjectRef(p, "missing", false, lookup));
    EXPECT_EQ(p, &r1);
}

// Resolver with two ordinary rooms, ids 10 and 11, and eight special rooms numbered by kind. Kinds
// run from 1 to 8 and are stored at index kind - 1, so kind 3 is the record with id 1003. The
// class owns all of them, and the room lists in the test hold plain pointers into it.
class CFakeSchoolYear : public IUcebnaResolver {
public:
    CFakeSchoolYear() {
        for (int i = 0; i < 8; ++i) m_special.push_back(std::make_unique<CFakeRecord>(1001 + i));
    }
    CRecord* FindUcebnaById(int nId) const override {
        // The interface hands out a mutable pointer from a const method, which is why the const
        // has to be cast away for these members. Special rooms are not found by id here; they are
        // reached by kind.
        if (nId == 10) return const_cast<CFakeRecord*>(&room10);
        if (nId == 11) return const_cast<CFakeRecord*>(&room11);
        return nullptr;
    }
    CRecord* GetSpecialUcebna(int nKind) const override {
        // The range check has to come before the subtraction and the index: kind 0 would otherwise
        // wrap to a huge unsigned index.
        return nKind >= 1 && nKind <= 8 ? m_special[static_cast<std::size_t>(nKind - 1)].get() : nullptr;
    }
    int GetSpecialUcebnaKind(const CRecord* pRoom) const override {
        for (int i = 0; i < 8; ++i)
            if (m_special[static_cast<std::size_t>(i)].get() == pRoom) return i + 1;
        // Kind 0 marks an ordinary room, which is why the special kinds start at 1.
        return 0;
    }
    CFakeRecord room10{10}, room11{11};

private:
    std::vector<std::unique_ptr<CFakeRecord>> m_special;
};

TEST(JSONNodeExchange, UcebnaIdsWithSpecialRooms) {
    const char* keywords[] = {"*home", "*shared", "*teacher", "*subject", "*optimal", "*normal", "*bad", "*emergency"};
    for (int k = 1; k <= 8; ++k) {
        EXPECT_STREQ(GetSpecialUcebnaKeyword(k), keywords[k - 1]);
        EXPECT_EQ(ParseSpecialUcebnaKeyword(keywords[k - 1]), k);
    }
    EXPECT_EQ(GetSpecialUcebnaKeyword(0), nullptr);
    EXPECT_EQ(GetSpecialUcebnaKeyword(9), nullptr);
    // The leading star is part of the keyword; without it the text is unknown and gives 0.
    EXPECT_EQ(ParseSpecialUcebnaKeyword("home"), 0);

    CFakeSchoolYear rok;
    CObList rooms;
    rooms.AddTail(&rok.room10);
    rooms.AddTail(rok.GetSpecialUcebna(3));
    rooms.AddTail(&rok.room11);
    JSONNode out;
    out.ExchangeUcebnaIds(rooms, "k", true, rok);
    // Ordinary rooms are written as numbers and special ones as keywords, with the list order
    // kept.
    EXPECT_EQ(out.ToText(), R"({"k":[10,"*teacher",11]})");

    // "*emergency" is kind 8, 11 and the text "10" are ordinary ids, and "*bogus" and 77 match
    // nothing and are skipped, which leaves three rooms.
    auto in = ParseJsonOk(R"({"k":["*emergency",11,"*bogus",77,"10"]})");
    EXPECT_TRUE(in->ExchangeUcebnaIds(rooms, "k", false, rok));  // rebuilt, not appended
    ASSERT_EQ(rooms.GetCount(), 3);
    EXPECT_EQ(rooms.GetAt(0), rok.GetSpecialUcebna(8));
    EXPECT_EQ(rooms.GetAt(1), &rok.room11);
    EXPECT_EQ(rooms.GetAt(2), &rok.room10);
    // The list is rebuilt when the member exists, but a missing member must not clear it.
    EXPECT_FALSE(in->ExchangeUcebnaIds(rooms, "missing", false, rok));
    EXPECT_EQ(rooms.GetCount(), 3);
}

TEST(JSONNodeExchange, ObjectAndArrayMembers) {
    JSONNode root;
    // In the writing direction the call creates the member and returns it for filling in place.
    // The pointer refers to a node inside root's tree, so it must not outlive root.
    JSONNode* obj = root.ExchangeObjectMember("o", true);
    int v = 1;
    obj->ExchangeInt(v, "x", true);
    JSONNode* arr = root.ExchangeArrayMember("a", true);
    // AddArrayItem returns the new item, so its kind is chosen here and its content is set through
    // the same pointer.
    arr->AddArrayItem(JSONNode::Object)->ExchangeInt(v, "y", true);
    arr->AddArrayItem(JSONNode::Integer)->SetInt(2);
    EXPECT_EQ(root.ToText(), R"({"o":{"x":1},"a":[{"y":1},2]})");

    auto in = ParseJsonOk(root.ToText());
    EXPECT_NE(in->ExchangeObjectMember("o", false), nullptr);
    // A member of the wrong kind gives null just like a missing one, so a reader must test the
    // pointer before going on.
    EXPECT_EQ(in->ExchangeObjectMember("a", false), nullptr);  // an array is not an object
    ASSERT_NE(in->ExchangeArrayMember("a", false), nullptr);
    EXPECT_EQ(in->ExchangeArrayMember("a", false)->GetItemCount(), 2);
    EXPECT_EQ(in->ExchangeArrayMember("missing", false), nullptr);
}

// --- text ------------------------------------------------------------------------------

TEST(JSONNodeText, RoundTripKeepsOrderAndValues) {
    // The keys are out of alphabetical order to prove that members are not sorted. The integer is
    // the smallest 64-bit value, whose magnitude is one more than the largest positive one, so it
    // cannot be parsed as a positive number and then negated. Control characters, quotes and
    // backslashes come back escaped, while accented letters and the emoji stay plain UTF-8.
    const std::string text =
        R"({"z":1,"a":[true,false,null,1.5,"s",-9223372036854775808],"m":{"q\"\\\n\t\u0001":"é€😀"},"e":{},"f":[]})";
    auto node = ParseJsonOk(text);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->GetMemberKey(0), "z");
    EXPECT_EQ(node->GetMemberKey(1), "a");
    EXPECT_EQ(node->GetMemberKey(2), "m");
    EXPECT_EQ(node->ToText(), text);

    auto escaped = ParseJsonOk(R"(["\u00e9\ud83d\ude00", 9223372036854775807, 9223372036854775808, 1e2])");
    EXPECT_EQ(escaped->GetItem(0)->GetValueText(), "é😀");
    EXPECT_EQ(escaped->GetItem(1)->GetKind(), JSONNode::Integer);
    EXPECT_EQ(escaped->GetItem(1)->GetInt(), INT64_MAX);
    EXPECT_EQ(escaped->GetItem(2)->GetKind(), JSONNode::Double);
    EXPECT_EQ(escaped->GetItem(3)->GetKind(), JSONNode::Double);
    EXPECT_EQ(escaped->GetItem(3)->GetValueText(), "100");

    // The argument is the indent per level, so the innermost numbers stand at 3 x 2 = 6 spaces. An
    // empty array stays on one line.
    EXPECT_EQ(ParseJsonOk(R"({"a":{"b":[1,2]},"c":[]})")->ToText(2),
              "{\n  \"a\": {\n    \"b\": [\n      1,\n      2\n    ]\n  },\n  \"c\": []\n}");
}

TEST(JSONNodeText, DuplicateKeysKeepTheLastValue) {
    // "a" keeps its first position but takes the last value, 4; the object given in between is
    // discarded although its kind differs.
    auto node = ParseJsonOk(R"({"a":1,"b":2,"a":{"x":3},"a":4})");
    EXPECT_EQ(node->ToText(), R"({"a":4,"b":2})");
}

TEST(JSONNodeText, InvalidUtf8IsReplacedOnWriting) {
    JSONNode node;
    // 0xC3 announces a two-byte character, but "(" cannot be its second byte. Just the bad byte is
    // replaced, by EF BF BD (U+FFFD), and the "(" is kept. In the literals a \x escape takes in
    // all hex digits after it, so a letter such as "b" must not follow one directly.
    node.AddMemberNew("k\xFF", JSONNode::String)->SetString("a\xC3(b");
    const std::string text = node.ToText();
    EXPECT_EQ(text, "{\"k\xEF\xBF\xBD\":\"a\xEF\xBF\xBD(b\"}");
    EXPECT_NE(JSONNode::Parse(text), nullptr);
}

TEST(JSONNodeText, MalformedInputGivesNullAndAMessage) {
    // Besides broken syntax, these cover a scalar at the top level, half a surrogate pair, a cut
    // UTF-8 character and nesting beyond the limit. The runs of 100000 opening brackets and braces
    // must end in an ordinary error, not exhaust the stack.
    const std::string cases[] = {
        "",           "   ",       "{",          "[1,2",         R"({"a":})",  R"({"a" 1})", "tru",
        "[1,]",       "01",        R"("abc)",    R"({"a":1}x)",  "\xFF",       "nan",        R"(["\ud800"])",
        "{\"a\":\"\xC3\"}", std::string(513, '[') + std::string(513, ']'), std::string(100000, '['),
        std::string(100000, '{') ,
    };
    for (const std::string& text : cases) {
        std::string error;
        // The message prints 40 characters at most, because some inputs are up to 100000 long.
        EXPECT_EQ(JSONNode::Parse(text, &error), nullptr) << text.substr(0, 40);
        EXPECT_FALSE(error.empty()) << text.substr(0, 40);
    }
    std::string error;
    JSONNode::Parse(std::string(513, '[') + std::string(513, ']'), &error);
    // The message has to name the limit. The check after it fixes the boundary: 512 nested arrays
    // parse, 513 do not.
    EXPECT_NE(error.find("512"), std::string::npos) << error;
    EXPECT_NE(JSONNode::Parse(std::string(512, '[') + std::string(512, ']')), nullptr);
}

TEST(JSONNodeText, ValueTextAndConversions) {
    // A true has the text "1" and a null has an empty text. 2e20 is beyond 64 bits, so GetInt
    // clamps it to INT64_MAX, and 1.5 is cut to 1.
    auto node = ParseJsonOk(R"([1.5,-7,true,null,"x",2e20])");
    EXPECT_EQ(node->GetItem(0)->GetValueText(), "1.5");
    EXPECT_EQ(node->GetItem(1)->GetValueText(), "-7");
    EXPECT_EQ(node->GetItem(2)->GetValueText(), "1");
    EXPECT_EQ(node->GetItem(3)->GetValueText(), "");
    EXPECT_EQ(node->GetItem(5)->GetValueText(), "2e+20");
    EXPECT_EQ(node->GetItem(5)->GetInt(), INT64_MAX);  // saturates
    EXPECT_EQ(node->GetItem(0)->GetInt(), 1);
}

}  // namespace
