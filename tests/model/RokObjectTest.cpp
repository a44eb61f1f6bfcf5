/*
 * Checks that a record keeps its data on each way in and out: the binary archive, JSON, the
 * numbered database columns and the display columns. Most record tests start from one helper that
 * fills a record. The two round-trip tests send it through a store or export and a load into a
 * fresh record, then compare the two. The rest pin new-record defaults, the colour palette, the
 * custom-field container and lookup by id. Each test builds its own year and records, so the tests
 * can run in any order.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "core/CFastObList.h"
#include "core/CRecord.h"
#include "core/JSONNode.h"
#include "model/CCustomFields.h"
#include "model/CRok.h"
#include "model/CRokObject.h"
#include "model/DbColumnContext.h"
#include "model/RecordPalette.h"
#include "platform/CArchive.h"

namespace {

/// A record with every common field away from its default.
std::unique_ptr<CRokObject> MakeFilledRecord(CRok& rok) {
    auto p = std::make_unique<CRokObject>();
    p->AttachOwner(&rok);
    // The helper never assigns m_nTableType itself, yet ColumnsNamesAndPrintDesigns expects
    // RokTableTeachers on the finished record.
    p->CreateCustomFields(CustomFieldTableTeachers);
    p->m_nRecordId = 42;
    p->m_nChrId = 0x0123456789ABCDEFLL;
    p->m_strName = "Anna Nov\xC3\xA1kov\xC3\xA1";
    p->m_strShortName = "AN";
    // Laid out as mark, blue, green, red: 02 is the palette mark, then 33, FF and 99, which JSON
    // and column 51 give as "#99FF33".
    p->m_rgbColor = 0x0233FF99;
    p->m_bOwnFontColor = true;
    p->m_rgbFontScreen = 0x00112233;
    p->m_rgbFontPrint = 0x00445566;
    p->m_rgbFontPrint2 = 0x00778899;
    p->m_strPictureName = "anna";
    p->SetPrintDesignName(2, "Weekly");
    p->m_nStarMark = 3;
    p->m_strDbId = "X-17";
    p->m_pCustomFields->SetValue("#1167", "2024");
    // An empty value still makes a field: ArchiveRoundTrip counts three fields after loading, this
    // one included.
    p->m_pCustomFields->SetValueKeepName("Room phone", "");
    p->m_pCustomFields->SetValueKeepName("Partner_ID", "p9");
    return p;
}

// Leaves out the colours, since JSON drops the palette mark and the callers must compare them in
// their own way. A failed ASSERT in here ends only this helper, and the calling test goes on.
void ExpectSameCommonFields(const CRokObject& a, const CRokObject& b) {
    EXPECT_EQ(a.m_nRecordId, b.m_nRecordId);
    EXPECT_EQ(a.m_nChrId, b.m_nChrId);
    EXPECT_EQ(a.m_strName, b.m_strName);
    EXPECT_EQ(a.m_strShortName, b.m_strShortName);
    ASSERT_TRUE(b.m_pCustomFields);
    // The names are compared as ordered lists, so the order of the fields must survive too.
    EXPECT_EQ(a.m_pCustomFields->GetFieldNames(), b.m_pCustomFields->GetFieldNames());
    for (const std::string& name : a.m_pCustomFields->GetFieldNames())
        EXPECT_EQ(a.m_pCustomFields->GetValue(name), b.m_pCustomFields->GetValue(name));
}

TEST(RokObject, ArchiveRoundTrip) {
    CRok rok;
    auto src = MakeFilledRecord(rok);
    CArchive out;
    src->Serialize(out);

    CArchive in(out.GetBuffer());
    CRokObject dst;
    dst.AttachOwner(&rok);
    dst.Serialize(in);
    // Nothing may be left over: a field that is stored but not loaded would show up here as unread
    // bytes.
    EXPECT_EQ(in.GetRemaining(), 0u);
    ExpectSameCommonFields(*src, dst);
    EXPECT_EQ(dst.m_strPictureName, "anna");
    EXPECT_EQ(dst.m_strPrintDesigns, "2|Weekly");
    EXPECT_EQ(dst.m_rgbColor, src->m_rgbColor);  // the palette mark survives the archive
    EXPECT_TRUE(dst.m_bOwnFontColor);
    EXPECT_EQ(dst.m_rgbFontScreen, 0x00112233u);
    EXPECT_EQ(dst.m_rgbFontPrint, 0x00445566u);
    EXPECT_EQ(dst.m_rgbFontPrint2, 0x00778899u);
    EXPECT_EQ(dst.m_nStarMark, 3);
    EXPECT_EQ(dst.m_strDbId, "X-17");
    EXPECT_EQ(dst.m_pCustomFields->GetValue("Room phone"), "");
    EXPECT_EQ(dst.m_pCustomFields->GetCount(), 3);
}

TEST(RokObject, ArchiveCleansControlCharacters) {
    CRok rok;
    CRokObject src;
    // The literal is split because a hex escape takes every hex digit that follows: "\x01B" would
    // be one escape, not a control character and the letter B. \x01 and \x7F must go, while tab,
    // CR and LF stay.
    src.m_strName = "A\x01" "B\tC\x7F" "D\r\n";
    CArchive out;
    src.Serialize(out);
    CArchive in(out.GetBuffer());
    CRokObject dst;
    dst.AttachOwner(&rok);
    dst.Serialize(in);
    EXPECT_EQ(dst.m_strName, "AB\tCD\r\n");

    // the C1 controls U+0080..U+009F go too; other letters stay
    dst.m_strShortName = "x\xC2\x85y\xC3\xA1";
    // U+0085 is the two bytes C2 85 in UTF-8, so both must go. Dropping single bytes in the range
    // 80 to 9F would leave a stray C2 behind.
    dst.RemoveControlCharsFromNames();
    EXPECT_EQ(dst.m_strShortName, "xy\xC3\xA1");
}

TEST(RokObject, JsonRoundTrip) {
    CRok rok;
    auto src = MakeFilledRecord(rok);
    JSONNode node;
    src->ExchangeJson(node, true);
    // Member positions are part of what is tested, so a member inserted before these two breaks
    // the test even if the data still loads.
    EXPECT_EQ(node.GetMemberKey(0), "name");
    EXPECT_EQ(node.GetMemberKey(4), "zelqachrid");
    ASSERT_TRUE(node.FindChild("color"));
    EXPECT_EQ(node.FindChild("color")->GetValueText(), "#99FF33");

    std::string error;
    // Loading goes through the text form and not straight from the node, so writing and parsing
    // the text are covered as well.
    auto parsed = JSONNode::Parse(node.ToText(), &error);
    ASSERT_TRUE(parsed) << error;
    CRokObject dst;
    dst.AttachOwner(&rok);
    dst.ExchangeJson(*parsed, false);
    ExpectSameCommonFields(*src, dst);
    EXPECT_EQ(dst.m_rgbColor & 0xFFFFFFu, src->m_rgbColor & 0xFFFFFFu);  // JSON carries RGB only
    EXPECT_EQ(dst.m_rgbFontPrint2, 0x00778899u);

    // without a unique id the member is left out; a missing member leaves the field
    CRokObject plain;
    JSONNode plainNode;
    plain.ExchangeJson(plainNode, true);
    EXPECT_EQ(plainNode.FindChild("zelqachrid"), nullptr);
    EXPECT_EQ(plainNode.FindChild("customfields"), nullptr);
    JSONNode empty;
    dst.ExchangeJson(empty, false);
    EXPECT_EQ(dst.m_strName, src->m_strName);
}

// Stands in for the program's column context: key text exists only for mode 0, column 98 alone
// maps to a custom field, and key changes are refused, which is why setting column 0 must return
// false below.
struct CTestContext : IDbColumnContext {
    std::string GetObjectKeyText(const CRokObject& r, int nMode) const override {
        return nMode == 0 ? std::to_string(r.m_nRecordId) : std::string();
    }
    bool SetObjectKeyText(CRokObject&, int, const std::string&) override { return false; }
    std::string GetCustomFieldName(int nColumn) const override { return nColumn == 98 ? "Partner_ID" : ""; }
};

TEST(RokObject, ExchangeColumns) {
    CRok rok;
    auto p = MakeFilledRecord(rok);
    CTestContext ctx;
    struct Case {
        int nField;
        const char* pszValue;
    } gets[] = {{0, "42"}, {1, ""}, {5, p->m_strName.c_str()}, {6, "AN"}, {38, "0123456789ABCDEF"},
                {51, "#99FF33"}, {98, "p9"}, {99, ""}, {7, ""}};
    for (const Case& c : gets) EXPECT_EQ(p->GetDbColumnValue(c.nField, &ctx), c.pszValue) << c.nField;
    EXPECT_EQ(p->GetDbColumnValue(0, nullptr), "");

    EXPECT_TRUE(p->SetDbColumnValue(6, "AB", &ctx));
    EXPECT_EQ(p->m_strShortName, "AB");
    EXPECT_TRUE(p->SetDbColumnValue(51, "#102030", &ctx));
    // "#102030" is red 10, green 20, blue 30, stored in reverse as 302010. The top byte is now 0,
    // so a colour set by column loses the palette mark.
    EXPECT_EQ(p->m_rgbColor, 0x00302010u);
    EXPECT_FALSE(p->SetDbColumnValue(51, "red", &ctx));
    EXPECT_TRUE(p->SetDbColumnValue(38, "00000000000000FF", &ctx));
    EXPECT_EQ(p->m_nChrId, 255);
    EXPECT_FALSE(p->SetDbColumnValue(38, "xyz", &ctx));
    EXPECT_TRUE(p->SetDbColumnValue(98, "p10", &ctx));
    EXPECT_EQ(p->m_pCustomFields->GetValue("Partner_ID"), "p10");
    EXPECT_FALSE(p->SetDbColumnValue(99, "v", &ctx));
    EXPECT_FALSE(p->SetDbColumnValue(0, "5", &ctx));
    EXPECT_FALSE(p->SetDbColumnValue(7, "v", &ctx));
}

TEST(RokObject, ColumnsNamesAndPrintDesigns) {
    CRok rok;
    auto p = MakeFilledRecord(rok);
    EXPECT_EQ(p->GetColumnText(1), p->m_strName);
    EXPECT_EQ(p->GetColumnText(2), "AN");
    EXPECT_EQ(p->GetColumnText(3), "anna");
    EXPECT_EQ(p->GetColumnText(CCustomFields::GetFieldColumnId("Partner_ID")), "p9");
    // Even an empty name gives a negative id, which keeps it apart from the positive built-in
    // column numbers.
    EXPECT_LT(CCustomFields::GetFieldColumnId(""), 0);
    EXPECT_EQ(p->GetColumnText(77), "");

    EXPECT_EQ(p->m_nTableType, RokTableTeachers);
    EXPECT_EQ(p->GetDefaultPictureName(), "anna");
    p->m_strPictureName.clear();
    EXPECT_EQ(p->GetDefaultPictureName(), "teacher");

    // The filled record already holds "2|Weekly". The text is a list of slot|name pairs joined by
    // semicolons, and an empty name removes its slot.
    p->SetPrintDesignName(1, "A");
    p->SetPrintDesignName(2, "B");  // replaces slot 2
    EXPECT_EQ(p->m_strPrintDesigns, "1|A;2|B");
    EXPECT_EQ(p->GetPrintDesignName(2), "B");
    EXPECT_EQ(p->GetPrintDesignName(3), "");
    p->SetPrintDesignName(1, "");
    EXPECT_EQ(p->m_strPrintDesigns, "2|B");

    EXPECT_FALSE(p->SetName(p->m_strName));
    const std::int64_t nOld = p->m_nChrId;
    // The arguments are the names before the rename. Passing the current ones means nothing
    // changed, so the id must stay.
    p->UpdateChrIdOnRename(p->m_strName, p->m_strShortName);
    EXPECT_EQ(p->m_nChrId, nOld);
    // Copied before SetName overwrites it; the later call needs the old name to see the
    // difference.
    const std::string oldName = p->m_strName;
    EXPECT_TRUE(p->SetName("Other"));
    p->UpdateChrIdOnRename(oldName, p->m_strShortName);
    EXPECT_NE(p->m_nChrId, nOld);
}

TEST(RokObject, NewRecordDefaults) {
    for (int i = 0; i < 200; ++i) {
        CRokObject r;
        bool bInFirst132 = false;
        // The last palette entry is left out on purpose: a new record that received it would fail.
        // Any other entry is accepted, hence the many rounds.
        for (int k = 0; k < kRecordPaletteSize - 1; ++k) bInFirst132 = bInFirst132 || r.m_rgbColor == DefaultRecordColours[k];
        ASSERT_TRUE(bInFirst132);
        EXPECT_EQ(r.m_nRecordId, 0);
        // The palette mark 02 over RGB zero, which is black.
        EXPECT_EQ(r.m_rgbFontScreen, 0x2000000u);
        EXPECT_EQ(r.m_nSlotCount, 1);
        EXPECT_TRUE(r.m_bEnabled);
        EXPECT_FLOAT_EQ(r.AnalysisValue, -1.0f);
        EXPECT_EQ(r.m_pRok, nullptr);
    }
}

TEST(RokObject, Palette) {
    EXPECT_EQ(GetRecordPaletteColour(0), 0x020000FFu);
    // The palette holds repeats, so a colour does not identify its index.
    EXPECT_EQ(GetRecordPaletteColour(3), GetRecordPaletteColour(0));
    EXPECT_EQ(GetRecordPaletteColour(11), 0x0297FFDDu);
    EXPECT_EQ(GetRecordPaletteColour(92), 0x025050FFu);
    EXPECT_EQ(GetRecordPaletteColour(131), 0x02FFCC66u);
    EXPECT_EQ(GetRecordPaletteColour(132), 0x0233FF99u);
    for (COLORREF c : DefaultRecordColours) EXPECT_EQ(c >> 24, 0x02u);
}

TEST(CustomFields, ValuesAndArchive) {
    CRok rok;
    CCustomFields fields(&rok, CustomFieldTableSchool);
    EXPECT_EQ(fields.GetValue("missing"), "");
    fields.SetValue("B", "1");
    fields.SetValue("A", "");
    // Setting an existing field replaces its value in place: B stays ahead of A, in order of first
    // insertion.
    fields.SetValue("B", "2");
    EXPECT_EQ(fields.GetFieldNames(), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(fields.GetValue("B"), "2");
    EXPECT_TRUE(fields.RemoveField("B"));
    EXPECT_FALSE(fields.RemoveField("B"));

    CArchive out;
    fields.Serialize(out);
    CArchive in(out.GetBuffer());
    CCustomFields back(&rok, CustomFieldTableSchool);
    back.Serialize(in);
    EXPECT_EQ(back.GetFieldNames(), fields.GetFieldNames());

    // a count beyond the data is refused before anything is allocated
    CArchive bad(std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0x0F, 0, 0});
    // The first four bytes, read little-endian, are 0x0FFFFFFF, a count of 268435455 with only two
    // bytes after it.
    EXPECT_THROW(back.Serialize(bad), CArchiveException);
    // The field loaded earlier is still there, so a refused load must not clear the container
    // first.
    EXPECT_EQ(back.GetCount(), 1);
}

}  // namespace

namespace {

TEST(RokObject, FoundByIdTheSameWithTheLoadsIndexAndWithout) {
    // A year record found by id: the first year record of the list with that id. A record of
    // another kind holding the id first (the index's first answer) does not hide the year record
    // after it; a list changed since its index was made is walked.
    std::vector<std::unique_ptr<CRokObject>> records;
    // The vector owns the records. When it grows it moves the unique_ptrs and not the records, so
    // the raw pointers handed out stay valid.
    auto make = [&records](int nId) {
        records.push_back(std::make_unique<CRokObject>());
        records.back()->m_nRecordId = nId;
        return records.back().get();
    };
    CPlaceholderRecord other(7);
    CRokObject* p1 = make(1);
    CRokObject* p7 = make(7);
    CRokObject* p7Later = make(7);
    CRokObject* p3 = make(3);
    CFastObList list;
    // The order carries the test: id 7 belongs first to the placeholder, then to p7, then to
    // p7Later, and the answer must be p7 both times.
    for (CObject* p : std::initializer_list<CObject*>{p1, &other, p7, p7Later, p3}) list.Add(p);
    struct Case {
        int nId;
        CRokObject* pWanted;
    };
    const Case cases[] = {{1, p1}, {7, p7}, {3, p3}, {2, nullptr}, {-1, nullptr}};
    for (const bool bIndexed : {false, true}) {
        std::optional<CRecordIdLookup> index;
        // The index is not passed to FindRokObjectById; it takes effect by existing, and ends with
        // this pass of the loop.
        if (bIndexed) index.emplace(std::initializer_list<const CFastObList*>{&list});
        for (const Case& c : cases) EXPECT_EQ(FindRokObjectById(list, c.nId), c.pWanted) << c.nId << (bIndexed ? " indexed" : " walked");
        if (!bIndexed) continue;
        CRokObject* p9 = make(9);
        list.Add(p9);
        EXPECT_EQ(FindRokObjectById(list, 9), p9) << "a record added after the index";
        list.Remove(p9);
    }
}

}  // namespace
