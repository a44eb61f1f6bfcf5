// Basic card relationships: defaults, the archive form with its relationship
// versions and document version gates, the JSON form, the texts and description,
// the year's numbering and deletions, and a generated school that carries
// relationships through the archive and JSON.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CFastObList.h"
#include "core/JSONNode.h"
#include "lessons/CHodina.h"
#include "lessons/CMHodina.h"
#include "lessons/CVztah.h"
#include "lessons/CVztahAdv.h"
#include "model/CRok.h"
#include "model/IRokServices.h"
#include "platform/CArchive.h"
#include "platform/CObList.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

// The lessons tests do not link the fixtures library, so the school generator is
// compiled in here.
#include "fixtures/SchoolGenerator.h"
#include "support/ArchiveTestUtil.h"
#include "support/TestDocument.h"

namespace vztah_test {

using Bytes = std::vector<std::uint8_t>;
// The colour expected wherever none was set or stored: on new relationships, on copies, and on
// records read from documents below version 502.
constexpr COLORREF kWhite = RGB(255, 255, 255);

/// A year with classes 1A (id 1) and 1B (id 2) and subjects Ma (11), En (12), Ph (13).
struct VztahYear {
    // Members are initialised in the order they are declared, so doc must come before rok, which
    // takes its address, and both before the pointers below, whose initialisers already add
    // records to rok.
    CTestDocument doc;
    CRok rok{&doc};
    CTrieda* t1 = AddTrieda(1, "1A");
    CTrieda* t2 = AddTrieda(2, "1B");
    CPredmet* ma = AddPredmet(11, "Ma");
    CPredmet* en = AddPredmet(12, "En");
    CPredmet* ph = AddPredmet(13, "Ph");

    // Long and short name are set alike, so an expected text reads "1A" whichever of the two a
    // description uses. The record goes to the year and the tests never delete it themselves.
    CTrieda* AddTrieda(int nId, const std::string& name) {
        auto* p = new CTrieda;
        p->m_nRecordId = nId;
        p->m_strName = p->m_strShortName = name;
        rok.AddTrieda(p, false);
        return p;
    }
    // Subject ids (11 to 13) do not overlap the class ids (1 and 2), so an id looked up in the
    // wrong table finds nothing and the list comparison shows it.
    CPredmet* AddPredmet(int nId, const std::string& name) {
        auto* p = new CPredmet;
        p->m_nRecordId = nId;
        p->m_strName = p->m_strShortName = name;
        rok.AddPredmet(p);
        return p;
    }
    /// A relationship of the year (owned by the year's list).
    CVztah* AddVztah(int nTyp) {
        // SetTyp(4) also creates the m_pRovnomerne record, which is why callers that pass 4 can
        // write through it at once. The description is not built here; tests that compare
        // m_strPopis call UpdateDescription or an operation that rebuilds it.
        auto* p = new CVztah;
        p->AttachOwner(&rok);
        p->SetTyp(nTyp);
        rok.m_lstVztahy.Add(p);
        return p;
    }
    /// Reads a relationship from bytes written for document version nVersion; the whole
    /// stream must be consumed.
    std::unique_ptr<CVztah> Load(const Bytes& bytes, int nVersion) {
        // The relationship finds the format version through its owner's document, so the number
        // must be set before Serialize runs and must match the version the bytes were written for.
        doc.m_nVersion = nVersion;
        auto p = std::make_unique<CVztah>();
        p->AttachOwner(&rok);
        CArchive in(bytes);
        p->Serialize(in);
        // The leftover check is half of each version test: a field that the reader skips although
        // it was written leaves bytes behind, even if the values compared later happen to be
        // right.
        EXPECT_EQ(in.GetRemaining(), 0u) << "version " << nVersion;
        // Back to the current format, so that later reads on the same year are not gated by an old
        // number. The truncation loop in BadInputIsRefusedOrRepaired depends on this after its
        // first Load.
        doc.m_nVersion = kCurrentFileVersion;
        return p;
    }
};

/// One relationship record as an older program wrote it.
struct OldRecord {
    // Two independent versions shape the bytes: V decides on the common part and the fields at the
    // end, R on the fields in the middle. A test can vary one while the other stays at its
    // default.
    int V = kCurrentFileVersion;  ///< document format version
    int R = 5;                    ///< relationship version
    int nId = 7;
    COLORREF rgbCommon = RGB(10, 200, 30);  ///< the colour of the common part
    // Differs from rgbCommon on purpose. The version test expects rgbCommon even from 702 on,
    // which shows that the repeated colour is consumed but does not win.
    COLORREF rgbRepeated = RGB(1, 2, 3);    ///< the colour written once more at the end
    std::vector<int> classIds{1};
    std::vector<int> subjectIds{11, 12};
    int nTyp = 1;
    int bAll = 0;
    int bIbaDelene = 1;
    // Written for R 3 (A and B) and R 4 (all six); with other values of R they have no effect on
    // the bytes.
    int A = 0, B = 0, C = 0, D = -1, E = -1, F = -1;  ///< relationship versions 3 and 4
    bool bRovnomerne = false;                         ///< version 5: a record follows
    // The 13 values stand in the order Version5RecordFlag reads them back: group flag, day limits,
    // hours-per-day limits, four check flags, the two card numbers, class limits. The numbers are
    // mostly distinct, so swapped fields show up.
    std::vector<int> rovnomerne{1, 2, 3, 4, 5, 0, 1, 1, 1, 6, 7, 8, 9};
    // These three, like nOrder and bActive below, differ from the values of a new relationship. A
    // field that was not read is therefore told apart from one that was.
    int nP1 = 4, nP2 = 9, nPrva = 2;
    std::string note = "remember";
    int nImportance = 1;
    int nOrder = 12;
    bool bActive = false;

    // Puts the fields down by hand instead of calling CVztah::Serialize, because saving writes
    // relationship version 5 and could not produce the older layouts. The order of the statements
    // is the file format, so a new field has to go exactly where the reader expects it.
    Bytes Write() const {
        CArchive ar;
        // Below 221 there is no common part: the stream starts with the relationship version, and
        // id, colour and active flag are absent.
        if (V >= 221) {
            CRokObject common;
            common.m_nRecordId = nId;
            common.m_rgbColor = rgbCommon;
            common.m_strName = "stored name";
            common.m_bEnabled = bActive;
            common.Serialize(ar);
        }
        auto i32 = [&ar](int v) { ar << static_cast<std::int32_t>(v); };
        i32(R);
        // The text is 17 characters long. BadInputIsRefusedOrRepaired computes a byte offset from
        // this same string, so both places have to change together.
        ar << std::string("stale description");
        i32(static_cast<int>(classIds.size()));
        for (int id : classIds) i32(id);
        i32(static_cast<int>(subjectIds.size()));
        for (int id : subjectIds) i32(id);
        i32(nTyp);
        i32(bAll);
        if (R >= 2) i32(bIbaDelene);
        // A and B exist in versions 3 and 4 alone. Version 5 has the flag and the optional 13
        // values in their place, so the three blocks must not overlap.
        if (R == 3 || R == 4) {
            i32(A);
            i32(B);
        }
        if (R == 4) {
            i32(C);
            i32(D);
            i32(E);
            i32(F);
        }
        if (R >= 5) {
            // The flag is written in either case; the values follow only when it is 1, so a reader
            // must test it before reading on.
            i32(bRovnomerne ? 1 : 0);
            if (bRovnomerne)
                for (int v : rovnomerne) i32(v);
        }
        // From here on the document version decides, not R. The gates rise with the position in
        // the stream, so an older document simply ends earlier.
        if (V >= 220) {
            i32(nP1);
            i32(nP2);
        }
        if (V >= 262) i32(nPrva);
        if (V >= 284) ar << note;
        if (V >= 286) i32(nImportance);
        if (V >= 501) i32(nOrder);
        if (V >= 702) ar << static_cast<std::uint32_t>(rgbRepeated);
        return ar.GetBuffer();
    }
};

// ExchangeJson serves both directions, writing with true and reading with false. It is therefore
// not const, and the parameter cannot be a const reference.
std::string ToJson(CVztah& v) {
    JSONNode node;
    v.ExchangeJson(node, true);
    return node.ToText();
}

// The check is an EXPECT because ASSERT macros need a function returning void. With unparsable
// text the test is marked failed and the caller gets an untouched new relationship instead of a
// null pointer.
std::unique_ptr<CVztah> FromJson(CRok& rok, const std::string& text) {
    auto parsed = JSONNode::Parse(text);
    EXPECT_TRUE(parsed) << text;
    auto p = std::make_unique<CVztah>();
    // The owner has to be attached before reading: ids in the JSON are turned into the class and
    // subject records of this year.
    p->AttachOwner(&rok);
    if (parsed) p->ExchangeJson(*parsed, false);
    return p;
}

// --- defaults ----------------------------------------------------------------------------------

TEST(Vztah, NewRelationshipDefaults) {
    // No owner is attached here, so everything this test calls, SetTyp(4) and the column texts
    // included, has to work without a year.
    CVztah v;
    EXPECT_EQ(v.m_nTyp, 1);
    EXPECT_EQ(v.m_bVsetkyTriedy, 1);
    EXPECT_EQ(v.m_bIbaDelene, 0);
    EXPECT_EQ(v.m_nImportance, 1);
    EXPECT_EQ(v.m_nPoradie, -1);
    EXPECT_EQ(v.m_rgbColor, kWhite);
    EXPECT_TRUE(v.m_bEnabled);
    EXPECT_EQ(v.m_nTableType, RokTableCardRelationships);
    EXPECT_EQ(v.m_nOmanParam1, -1);
    EXPECT_EQ(v.m_nOmanParam2, -1);
    EXPECT_EQ(v.m_nPrvaAleboPosledna, 0);
    EXPECT_FALSE(v.m_pRovnomerne);
    EXPECT_STREQ(v.GetJsonTableName(), "cardrelationships");
    EXPECT_EQ(v.GetColumnText(1910), "") << "no order number before the list numbers it";
    v.m_nPoradie = 4;
    EXPECT_EQ(v.GetColumnText(1910), "4");
    // Back to the unnumbered state. The empty text in column 1908 means active; an inactive
    // relationship shows "inactive" there.
    v.m_nPoradie = -1;
    EXPECT_EQ(v.GetColumnText(1908), "");
    EXPECT_EQ(v.GetColumnText(1907), "importance_normal");
    // The default kind 1 has no record; switching to kind 4 must create one, filled with the same
    // initial values as a fresh CVztahRovnomerne.
    v.SetTyp(4);
    ASSERT_TRUE(v.m_pRovnomerne);
    const CVztahRovnomerne fresh;
    EXPECT_TRUE(*v.m_pRovnomerne == fresh);
    EXPECT_EQ(fresh.m_bCheckDniZaSebou, 1);
    EXPECT_EQ(fresh.m_nMinHodinVTriede, -1);
}

// --- archive ----------------------------------------------------------------------------------

TEST(Vztah, SaveWritesRelationshipVersion5AndRoundTrips) {
    VztahYear y;
    // All values set below differ from those of a new relationship, so a field dropped by either
    // saving or loading shows up in the comparison.
    CVztah* v = y.AddVztah(4);
    v->m_nRecordId = 3;
    v->m_lstTriedy.AddTail(y.t2);
    // Ph (13) goes in before Ma (11), so the expected {13, 11} proves that the stored order is
    // kept and the list is not sorted by id.
    v->m_lstPredmety.AddTail(y.ph);
    v->m_lstPredmety.AddTail(y.ma);
    v->m_bVsetkyTriedy = 0;
    v->m_bIbaDelene = 1;
    v->m_pRovnomerne->m_nMinDni = 2;
    v->m_pRovnomerne->m_nMaxHodinVTriede = 40;
    // Zero is a real value here and must not turn into the default -1 on the way through the
    // archive.
    v->m_nOmanParam1 = 0;
    v->m_nOmanParam2 = 60;
    v->m_nPrvaAleboPosledna = 1;
    v->m_strNote = "note";
    v->m_nImportance = 3;
    v->m_nPoradie = 8;
    v->m_rgbColor = RGB(200, 100, 50);
    v->m_bEnabled = false;

    CArchive out;
    v->Serialize(out);
    {
        CArchive in(out.GetBuffer());
        // The common part comes first in the stream. Reading it into a bare CRokObject moves the
        // archive on to the relationship version, the next 32-bit number.
        CRokObject common;
        common.Serialize(in);
        std::int32_t nVersion = 0;
        in >> nVersion;
        EXPECT_EQ(nVersion, 5);
    }
    auto copy = y.Load(out.GetBuffer(), kCurrentFileVersion);
    EXPECT_EQ(copy->m_nRecordId, 3);
    EXPECT_EQ(ListRecordIds(copy->m_lstTriedy), (std::vector<int>{2}));
    EXPECT_EQ(ListRecordIds(copy->m_lstPredmety), (std::vector<int>{13, 11}));
    EXPECT_EQ(copy->m_nTyp, 4);
    EXPECT_EQ(copy->m_bVsetkyTriedy, 0);
    EXPECT_EQ(copy->m_bIbaDelene, 1);
    ASSERT_TRUE(copy->m_pRovnomerne);
    EXPECT_TRUE(*copy->m_pRovnomerne == *v->m_pRovnomerne);
    EXPECT_EQ(copy->m_nOmanParam1, 0);
    EXPECT_EQ(copy->m_nOmanParam2, 60);
    EXPECT_EQ(copy->m_nPrvaAleboPosledna, 1);
    EXPECT_EQ(copy->m_strNote, "note");
    EXPECT_EQ(copy->m_nImportance, 3);
    EXPECT_EQ(copy->m_nPoradie, 8);
    EXPECT_EQ(copy->m_rgbColor, RGB(200, 100, 50));
    EXPECT_FALSE(copy->m_bEnabled);

    // A relationship without the record writes flag 0; loading drops a record it had.
    CVztah* plain = y.AddVztah(1);
    CArchive out2;
    plain->Serialize(out2);
    CVztah target;
    target.AttachOwner(&y.rok);
    // The target gets a record before loading, so the test can tell a record that was removed from
    // one that never existed.
    target.SetTyp(4);
    CArchive in2(out2.GetBuffer());
    target.Serialize(in2);
    EXPECT_FALSE(target.m_pRovnomerne);
    EXPECT_EQ(target.m_nTyp, 1);
}

TEST(Vztah, RelationshipVersionsConvertTheOldKinds) {
    struct Case {
        const char* what;
        // Where the kind 4 rows carry them, A and B arrive as m_nPocetKarietPredHodinou and
        // m_nPredHodinou, C as m_bKartyZaSebou, E as m_nMaxHodinDen and F as m_nMaxDni. Both
        // minimums depend on D: D = 0 gives 1 and D = 3 gives 3.
        int R, nTyp, A, B, C, D, E, F;
        int nExpectTyp;
        bool bExpectRecord;
        // expected record: skupina, minDni, maxDni, minHodinDen, maxHodinDen, checkDni,
        // kartyZaSebou, celaMedziDelenymi, pocetKariet, predHodinou
        std::vector<int> rec;
    };
    // Old kinds 2 and 3 both end as kind 4 with the group flag 0 and differ in the day check: 0
    // from kind 2, 1 from kind 3. Their A to F are consumed but not taken over. An old kind 4 gets
    // the group flag 1. In the version 3 row the 9s never reach the stream, so -1 is expected for
    // the limits.
    const std::vector<Case> cases = {
        {"v4 kind 4, D = 0", 4, 4, 5, 6, 1, 0, 7, 3, 4, true, {1, 1, 3, 1, 7, 1, 1, 0, 5, 6}},
        {"v4 kind 4, D = 3", 4, 4, 5, 6, 0, 3, 7, 3, 4, true, {1, 3, 3, 3, 7, 1, 0, 0, 5, 6}},
        {"v3 kind 4: C, D, E, F absent", 3, 4, 2, 1, 9, 9, 9, 9, 4, true, {1, -1, -1, -1, -1, 1, 0, 0, 2, 1}},
        {"v3 kind 2 becomes kind 4", 3, 2, 5, 6, 0, 0, 0, 0, 4, true, {0, -1, -1, -1, -1, 0, 0, 0, 0, 0}},
        {"v4 kind 3 becomes kind 4", 4, 3, 5, 6, 1, 2, 3, 4, 4, true, {0, -1, -1, -1, -1, 1, 0, 0, 0, 0}},
        {"v4 kind 6 keeps no record", 4, 6, 5, 6, 1, 2, 3, 4, 6, false, {}},
        {"v1 kind 1: no only-divided flag", 1, 1, 0, 0, 0, 0, 0, 0, 1, false, {}},
        {"v2 kind 2 becomes kind 4", 2, 2, 0, 0, 0, 0, 0, 0, 4, true, {0, -1, -1, -1, -1, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VztahYear y;
        OldRecord rec;
        rec.R = c.R;
        rec.nTyp = c.nTyp;
        rec.A = c.A;
        rec.B = c.B;
        rec.C = c.C;
        rec.D = c.D;
        rec.E = c.E;
        rec.F = c.F;
        rec.bIbaDelene = 1;
        auto v = y.Load(rec.Write(), kCurrentFileVersion);
        EXPECT_EQ(v->m_nTyp, c.nExpectTyp);
        // The record always asks for 1, but version 1 does not store the flag, so the default 0
        // has to remain.
        EXPECT_EQ(v->m_bIbaDelene, c.R >= 2 ? 1 : 0);
        // A fatal check, since the record is dereferenced below. It ends the whole test and not
        // just this case.
        ASSERT_EQ(static_cast<bool>(v->m_pRovnomerne), c.bExpectRecord);
        if (!c.bExpectRecord) continue;
        const CVztahRovnomerne& r = *v->m_pRovnomerne;
        EXPECT_EQ((std::vector<int>{r.m_bSkupinaKariet, r.m_nMinDni, r.m_nMaxDni, r.m_nMinHodinDen, r.m_nMaxHodinDen,
                                    r.m_bCheckDniZaSebou, r.m_bKartyZaSebou, r.m_bCheckCelaMedziDelenymi,
                                    r.m_nPocetKarietPredHodinou, r.m_nPredHodinou}),
                  c.rec);
        // The class limits first appear in the version 5 record. A converted record has to leave
        // them at -1, because 0 would be a limit of its own.
        EXPECT_EQ(r.m_nMinHodinVTriede, -1);
        EXPECT_EQ(r.m_nMaxHodinVTriede, -1);
    }
}

TEST(Vztah, Version5RecordFlag) {
    VztahYear y;
    OldRecord rec;
    // Kind 9 does not create a record by itself, so the one found after loading can only come from
    // the stream.
    rec.nTyp = 9;
    rec.bRovnomerne = true;
    auto v = y.Load(rec.Write(), kCurrentFileVersion);
    ASSERT_TRUE(v->m_pRovnomerne);  // a record of another kind is kept as stored
    const CVztahRovnomerne& r = *v->m_pRovnomerne;
    EXPECT_EQ((std::vector<int>{r.m_bSkupinaKariet, r.m_nMinDni, r.m_nMaxDni, r.m_nMinHodinDen, r.m_nMaxHodinDen,
                                r.m_bCheckDniZaSebou, r.m_bKartyZaSebou, r.m_bCheckCelaMedziDelenymi,
                                r.m_bCheckCelaDelenaNemozuJedenDen, r.m_nPocetKarietPredHodinou, r.m_nPredHodinou,
                                r.m_nMinHodinVTriede, r.m_nMaxHodinVTriede}),
              rec.rovnomerne);

    // Kind 4 with flag 0 still gets its record.
    rec.nTyp = 4;
    // With the flag 0 the 13 values are left out of the stream, so the record that kind 4 needs
    // must be created on loading with its initial values.
    rec.bRovnomerne = false;
    auto v4 = y.Load(rec.Write(), kCurrentFileVersion);
    ASSERT_TRUE(v4->m_pRovnomerne);
    EXPECT_TRUE(*v4->m_pRovnomerne == CVztahRovnomerne());
}

TEST(Vztah, DocumentVersionGates) {
    struct Case {
        int V;
        int nId;          // the common part is read from 221 on
        int nP1, nPrva;   // kind 15 parameters from 220, first-or-last from 262
        const char* note; // from 284
        int nImportance;  // from 286; 1 read from 291 or lower becomes -1
        int nOrder;       // from 501, else -1
        COLORREF rgb;     // white below 502; the common part's colour otherwise
        bool bActive;     // with the common part, from 221
    };
    // The same colour as OldRecord::rgbCommon; the two have to stay equal. From 221 to 501 it is
    // already in the stream, yet white is expected.
    const COLORREF common = RGB(10, 200, 30);
    // Rows mostly sit in pairs on both sides of a gate, such as 219 and 220 or 261 and 262.
    // Importance shows why its steps matter: at 284 it is not stored and the default 1 stays, at
    // 286 and 291 the stored 1 becomes -1, and at 292 the stored 1 is kept.
    const std::vector<Case> cases = {
        {9, 0, -1, 0, "", 1, -1, kWhite, true},
        {219, 0, -1, 0, "", 1, -1, kWhite, true},
        {220, 0, 4, 0, "", 1, -1, kWhite, true},
        {221, 7, 4, 0, "", 1, -1, kWhite, false},
        {261, 7, 4, 0, "", 1, -1, kWhite, false},
        {262, 7, 4, 2, "", 1, -1, kWhite, false},
        {284, 7, 4, 2, "remember", 1, -1, kWhite, false},
        {286, 7, 4, 2, "remember", -1, -1, kWhite, false},
        {291, 7, 4, 2, "remember", -1, -1, kWhite, false},
        {292, 7, 4, 2, "remember", 1, -1, kWhite, false},
        {500, 7, 4, 2, "remember", 1, -1, kWhite, false},
        {501, 7, 4, 2, "remember", 1, 12, kWhite, false},
        {502, 7, 4, 2, "remember", 1, 12, common, false},
        {701, 7, 4, 2, "remember", 1, 12, common, false},
        {702, 7, 4, 2, "remember", 1, 12, common, false},
        {801, 7, 4, 2, "remember", 1, 12, common, false},
        {802, 7, 4, 2, "remember", 1, 12, common, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.V);
        VztahYear y;
        OldRecord rec;
        rec.V = c.V;
        // The relationship version stays at 5 in all rows, even for document version 9, so
        // differences between them come from the document version alone.
        rec.nTyp = 15;
        auto v = y.Load(rec.Write(), c.V);
        EXPECT_EQ(v->m_nRecordId, c.nId);
        EXPECT_EQ(v->m_nOmanParam1, c.nP1);
        // Both parameters share the gate at 220, so the second is derived from the first: -1 when
        // absent, otherwise 9, the nP2 of OldRecord.
        EXPECT_EQ(v->m_nOmanParam2, c.nP1 == -1 ? -1 : 9);
        EXPECT_EQ(v->m_nPrvaAleboPosledna, c.nPrva);
        EXPECT_EQ(v->m_strNote, c.note);
        EXPECT_EQ(v->m_nImportance, c.nImportance);
        EXPECT_EQ(v->m_nPoradie, c.nOrder);
        EXPECT_EQ(v->m_rgbColor, c.rgb);
        EXPECT_EQ(v->m_bEnabled, c.bActive);
        // The two lists come before any gated field at the end, so they must load the same in all
        // versions. They would break first if the common part were read or skipped wrongly.
        EXPECT_EQ(ListRecordIds(v->m_lstTriedy), (std::vector<int>{1}));
        EXPECT_EQ(ListRecordIds(v->m_lstPredmety), (std::vector<int>{11, 12}));
    }
    // Importance other than 1 is kept at 291.
    VztahYear y;
    OldRecord rec;
    rec.V = 291;
    // 2 differs from both the default 1 and the converted -1, so the result can only be the stored
    // value.
    rec.nImportance = 2;
    EXPECT_EQ(y.Load(rec.Write(), 291)->m_nImportance, 2);
}

TEST(Vztah, BadInputIsRefusedOrRepaired) {
    VztahYear y;
    // Ids without a record (and ids beyond any record) are left out.
    OldRecord rec;
    // The bad ids stand between good ones: 99 and -1 drop out of {2, 99, -1, 1} and {2, 1} remains
    // in its order. Load also checks that skipping an id still consumes its bytes.
    rec.classIds = {2, 99, -1, 1};
    rec.subjectIds = {500000, 13};
    auto v = y.Load(rec.Write(), kCurrentFileVersion);
    EXPECT_EQ(ListRecordIds(v->m_lstTriedy), (std::vector<int>{2, 1}));
    EXPECT_EQ(ListRecordIds(v->m_lstPredmety), (std::vector<int>{13}));

    // Every truncation raises an archive exception; nothing leaks (ASan).
    const Bytes full = rec.Write();
    // Starts with an empty stream and stops one byte short of the full record, which is the one
    // length that loads without an exception.
    for (std::size_t n = 0; n < full.size(); ++n) {
        Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        // A new object in each round, so nothing read before one exception carries into the next,
        // and its destructor runs on a half-loaded state.
        CVztah w;
        w.AttachOwner(&y.rok);
        CArchive in(cut);
        EXPECT_THROW(w.Serialize(in), CArchiveException) << n;
    }

    // An impossible list count is refused before anything is allocated for it.
    OldRecord huge;
    // Version 9 has no common part, so the relationship version is at byte 0 and the position of
    // the count can be worked out by hand.
    huge.V = 9;
    huge.classIds = {};
    Bytes bytes = huge.Write();
    // The classes count follows the version and the description (a one-byte length and its text).
    const std::size_t at = 4 + 1 + std::string("stale description").size();
    // Read as a little-endian number, the four bytes are 0x7FFFFFFF, that is 2147483647. It is
    // positive, so a check for negative counts alone would let it through.
    bytes[at] = 0xFF;
    bytes[at + 1] = 0xFF;
    bytes[at + 2] = 0xFF;
    bytes[at + 3] = 0x7F;
    // Set by hand, as Load is not used where an exception is expected. It has to match the 9 the
    // bytes were written for, or the reader would look for a common part first.
    y.doc.m_nVersion = 9;
    CVztah w;
    w.AttachOwner(&y.rok);
    CArchive in(bytes);
    EXPECT_THROW(w.Serialize(in), CArchiveException);
}

// --- JSON ---------------------------------------------------------------------------------------

TEST(Vztah, JsonForm) {
    VztahYear y;
    CVztah* v = y.AddVztah(4);
    v->m_lstPredmety.AddTail(y.en);
    v->m_lstTriedy.AddTail(y.t1);  // kept but not written while all classes is set
    // The value -1 is written as the word "default", not as a number.
    v->m_nImportance = -1;
    v->m_strNote = "n";
    v->m_bEnabled = false;
    v->m_rgbColor = RGB(0x12, 0x34, 0x56);
    v->m_nPoradie = 3;
    v->m_pRovnomerne->m_nMaxDni = 4;
    v->m_pRovnomerne->m_nMaxHodinVTriede = 12;
    // The full text is compared, so the order of the keys is part of the test. The limits at -1
    // become "a" for days and hours per day but "*" for the class limits, and an inactive
    // relationship is written as "disabled":1.
    const std::string text = ToJson(*v);
    EXPECT_EQ(text,
              R"({"typ":"n_4","subjectids":[12],"classids":[""],"importance":"default","note":"n","disabled":1,)"
              R"("color_back":"#123456","poradie":3,"special":{"m_bSkupinaKariet":0,"m_nMinDni":"a","m_nMaxDni":4,)"
              R"("m_nMinHodinDen":"a","m_nMaxHodinDen":"a","m_bCheckDniZaSebou":1,"m_bKartyZaSebou":0,)"
              R"("m_bCheckCelaMedziDelenymi":0,"m_bCheckCelaDelenaNemozuJedenDen":0,"m_nPocetKarietPredHodinou":0,)"
              R"("m_nPredHodinou":0,"m_nMinHodinVTriede":"*","m_nMaxHodinVTriede":12}})");

    // Class 1A does not come back, because "classids" held only the all-classes mark. The second
    // ToJson below still gives the same text, so the loss is invisible in the JSON form.
    auto back = FromJson(y.rok, text);
    EXPECT_EQ(back->m_nTyp, 4);
    EXPECT_EQ(back->m_bVsetkyTriedy, 1);
    EXPECT_EQ(ListRecordIds(back->m_lstPredmety), (std::vector<int>{12}));
    EXPECT_EQ(back->m_nImportance, -1);
    EXPECT_FALSE(back->m_bEnabled);
    EXPECT_EQ(back->m_rgbColor, RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(back->m_nPoradie, 3);
    ASSERT_TRUE(back->m_pRovnomerne);
    // "a" and "*" both come back as -1 (the class limits must not read as 0).
    EXPECT_TRUE(*back->m_pRovnomerne == *v->m_pRovnomerne);
    EXPECT_EQ(back->m_pRovnomerne->m_nMinHodinVTriede, -1);
    EXPECT_EQ(ToJson(*back), text);
}

TEST(Vztah, JsonReadCases) {
    VztahYear y;
    struct Case {
        const char* json;
        int nTyp, bAll;
        std::vector<int> classes;
        int bIbaDelene, nPrva;
    };
    // A missing "typ" or one without a number gives kind 0, not the default 1 of a new
    // relationship. "classids" takes numbers and texts alike: [2,77,"1"] gives {2, 1}, as there is
    // no class 77. Only the single [""] means all classes; [] and ["",""] clear the flag and leave
    // the list empty. A "special" that is not an object is ignored.
    const std::vector<Case> cases = {
        {R"({"typ":"n_16","special":{"m_nPrvaAleboPosledna":2}})", 16, 1, {}, 0, 2},
        {R"({"subjectids":[11]})", 0, 1, {}, 0, 0},
        {R"({"typ":"n_5","classids":[2,77,"1"],"special":{"m_bIbaDelene":true}})", 5, 0, {2, 1}, 1, 0},
        {R"({"typ":"n_9","classids":[]})", 9, 0, {}, 0, 0},
        {R"({"typ":"n_8","classids":["",""]})", 8, 0, {}, 0, 0},
        {R"({"typ":"n_2"})", 2, 1, {}, 0, 0},
        {R"({"typ":"n_6"})", 6, 1, {}, 0, 0},
        {R"({"typ":"n"})", 0, 1, {}, 0, 0},
        {R"({"typ":"n_16","special":5})", 16, 1, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto v = FromJson(y.rok, c.json);
        EXPECT_EQ(v->m_nTyp, c.nTyp);
        EXPECT_EQ(v->m_bVsetkyTriedy, c.bAll);
        EXPECT_EQ(ListRecordIds(v->m_lstTriedy), c.classes);
        EXPECT_EQ(v->m_bIbaDelene, c.bIbaDelene);
        EXPECT_EQ(v->m_nPrvaAleboPosledna, c.nPrva);
        // Kind 2 stays kind 2 here and gets no record; the conversion to kind 4 belongs to old
        // archives, not to JSON.
        EXPECT_EQ(static_cast<bool>(v->m_pRovnomerne), c.nTyp == 4);
    }
    // "classids": [""] sets the flag and keeps the list.
    auto v = FromJson(y.rok, R"({"classids":[1]})");
    EXPECT_EQ(v->m_bVsetkyTriedy, 0);
    JSONNode node;
    // An array item of type String with no text set makes [""]. It is read into a relationship
    // that already has class 1, because a new one could not show whether the list is kept.
    node.AddMemberNew("classids", JSONNode::Array)->AddArrayItem(JSONNode::String);
    v->ExchangeJson(node, false);
    EXPECT_EQ(v->m_bVsetkyTriedy, 1);
    EXPECT_EQ(ListRecordIds(v->m_lstTriedy), (std::vector<int>{1}));
    // Kind 4 from JSON gets its record even without "special".
    EXPECT_TRUE(FromJson(y.rok, R"({"typ":"n_4"})")->m_pRovnomerne);
}

// --- texts --------------------------------------------------------------------------------------

TEST(Vztah, DescriptionsAndTexts) {
    struct Case {
        const char* what;
        int nTyp;
        bool bAll;
        int bIbaDelene;
        // This order is the test's own and differs from the archive's: the two card numbers come
        // before the four flags.
        std::vector<int> rec;  // minDni, maxDni, minHodinDen, maxHodinDen, pocet, pred, checkDni, karty, cela, delena
        const char* description;
    };
    const std::vector<int> def{-1, -1, -1, -1, 0, 0, 1, 0, 0, 0};
    // A description is subjects, classes and kind text, joined by a spaced dash. In the row with
    // every piece, 1 and 2 give "1-2 #2532; ", 0 and -1 give "0-* #2535; ", and 3 and 4 give "3
    // #2747 4; ". A pair at -1 is left out, and so is a card count of 0 even when the hour is 5.
    // The day check adds #2997 when it is 0, the other flags add their text when they are 1.
    const std::vector<Case> cases = {
        {"kind 1, all classes", 1, true, 0, {}, "Ma, En  -  #1868  -  #1867"},
        {"kind 1 with only-divided shows no parameters", 1, false, 1, {}, "Ma, En  -  1A, 1B  -  #1867"},
        {"kind 9 with only-divided", 9, false, 1, {}, "Ma, En  -  1A, 1B  -  #2746 (#2725) - #2729"},
        {"kind 8 without only-divided", 8, true, 0, {}, "Ma, En  -  #1868  -  #2746 (#2726)"},
        {"kind 5", 5, true, 1, {}, "Ma, En  -  #1868  -  #2724 (#2726) - #2729"},
        {"kind 4 at the initial values", 4, true, 0, def, "Ma, En  -  #1868  -  #2995"},
        {"kind 4, days -1..3", 4, true, 0, {-1, 3, -1, -1, 0, 0, 1, 0, 0, 0},
         "Ma, En  -  #1868  -  #2995 - *-3 #2532; "},
        {"kind 4, no cards before the period", 4, true, 0, {-1, -1, -1, -1, 0, 5, 1, 0, 0, 0},
         "Ma, En  -  #1868  -  #2995"},
        {"kind 4, days not checked", 4, true, 0, {-1, -1, -1, -1, 0, 0, 0, 0, 0, 0},
         "Ma, En  -  #1868  -  #2995 - #2997 "},
        {"kind 4, every piece", 4, true, 0, {1, 2, 0, -1, 3, 4, 0, 1, 1, 1},
         "Ma, En  -  #1868  -  #2995 - 1-2 #2532; 0-* #2535; 3 #2747 4; #2997 #2777 #1347 #1337 "},
        {"kind 18", 18, true, 0, {}, "Ma, En  -  #1868  -  ???"},
        {"kind -1", -1, true, 0, {}, "Ma, En  -  #1868  -  ???"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VztahYear y;
        CVztah* v = y.AddVztah(c.nTyp);
        v->m_lstPredmety.AddTail(y.ma);
        v->m_lstPredmety.AddTail(y.en);
        // Both classes are in the list in all cases, so the rows with all classes also prove that
        // the flag, not the list, decides what is shown.
        v->m_lstTriedy.AddTail(y.t1);
        v->m_lstTriedy.AddTail(y.t2);
        v->m_bVsetkyTriedy = c.bAll ? 1 : 0;
        v->m_bIbaDelene = c.bIbaDelene;
        if (!c.rec.empty()) {
            // The rows with values are all of kind 4, so the record exists already and this just
            // returns it for writing.
            CVztahRovnomerne& r = v->EnsureRovnomerne();
            r.m_nMinDni = c.rec[0];
            r.m_nMaxDni = c.rec[1];
            r.m_nMinHodinDen = c.rec[2];
            r.m_nMaxHodinDen = c.rec[3];
            r.m_nPocetKarietPredHodinou = c.rec[4];
            r.m_nPredHodinou = c.rec[5];
            r.m_bCheckDniZaSebou = c.rec[6];
            r.m_bKartyZaSebou = c.rec[7];
            r.m_bCheckCelaMedziDelenymi = c.rec[8];
            r.m_bCheckCelaDelenaNemozuJedenDen = c.rec[9];
        }
        v->UpdateDescription();
        EXPECT_EQ(v->m_strPopis, c.description);
    }

    VztahYear y;
    CVztah* v = y.AddVztah(4);
    v->UpdateDescription();
    EXPECT_EQ(v->m_strPopis, "  -  #1868  -  #2995");  // no subjects: the text starts with the separator
    // The group flag alone turns the kind text #2995 into #2996, and the three ways of asking for
    // it must agree.
    v->m_pRovnomerne->m_bSkupinaKariet = 1;
    EXPECT_EQ(v->GetInfoText(), "#2996");
    EXPECT_EQ(v->GetTypeText(), "#2996");
    EXPECT_EQ(v->GetColumnText(1902), "#2996");
    // With false and an empty list the result is empty although the all-classes flag is set;
    // column 1903 below shows #1868 for the same state.
    EXPECT_EQ(v->GetClassesText(false), "");
    v->m_lstPredmety.AddTail(y.ph);
    v->m_strNote = "x";
    v->m_nPoradie = 4;
    v->m_bEnabled = false;
    EXPECT_EQ(v->GetColumnText(1903), "#1868");
    EXPECT_EQ(v->GetColumnText(1906), "Ph");
    EXPECT_EQ(v->GetColumnText(1908), "inactive");
    EXPECT_EQ(v->GetColumnText(1909), "x");
    EXPECT_EQ(v->GetColumnText(1910), "4");
    // Classes, subjects and kind are separated by slashes; the empty part between Ph and the kind
    // keeps its slash.
    EXPECT_EQ(v->GetName(), "#1868/Ph//#2996");
    EXPECT_EQ(v->GetPictureFile(), "base.png");

    // 0, 2 and 3 have a text of their own. The normal value 1 and everything else tested gives an
    // empty text, so the list stays blank there.
    const std::vector<std::pair<int, std::string>> importance = {
        {0, "#3065"}, {1, ""}, {2, "#3066"}, {3, "#3073"}, {4, ""}, {-1, ""}};
    for (const auto& [n, text] : importance) {
        v->m_nImportance = n;
        EXPECT_EQ(v->GetImportanceText(), text) << n;
    }
    // Text and icon do not cover the same values: 4 has an icon although its text is empty, while
    // 7 has neither a known icon nor an error.
    v->m_nImportance = 4;
    EXPECT_EQ(v->GetImportanceIcon(), "importance_optimize");
    v->m_nImportance = 7;
    EXPECT_EQ(v->GetImportanceIcon(), "");
}

TEST(Vztah, ListColour) {
    CVztah v;
    EXPECT_EQ(v.GetListColor(), kWhite);
    v.m_rgbColor = RGB(255, 255, 0);  // 255^2 is below 65536: kept
    EXPECT_EQ(v.GetListColor(), RGB(255, 255, 0));
    // Black does not reach the list as stored but as a dark grey. Like the other calls here, this
    // works without an owner.
    v.m_rgbColor = RGB(0, 0, 0);
    EXPECT_EQ(v.GetListColor(), RGB(77, 77, 77));
}

// --- operations ---------------------------------------------------------------------------------

TEST(Vztah, Contains) {
    VztahYear y;
    CVztah* v = y.AddVztah(1);
    v->m_lstPredmety.AddTail(y.ma);
    v->m_lstTriedy.AddTail(y.t1);
    // Starts with neither subject nor class. The steps below change one thing at a time, so each
    // answer depends on a single condition.
    CMHodina d;
    EXPECT_FALSE(v->Contains(d));  // no context subject
    d.m_pPredmet = y.ma;
    EXPECT_TRUE(v->Contains(d));   // all classes: any context class, even none
    v->m_bVsetkyTriedy = 0;
    // The context still has no class. Once the flag is off, a class from the list is required and
    // a missing one does not match.
    EXPECT_FALSE(v->Contains(d));
    d.m_pTrieda = y.t2;
    EXPECT_FALSE(v->Contains(d));
    d.m_pTrieda = y.t1;
    EXPECT_TRUE(v->Contains(d));
    // The class still matches, so the refusal comes from the subject alone: both conditions must
    // hold.
    d.m_pPredmet = y.en;
    EXPECT_FALSE(v->Contains(d));
}

TEST(Vztah, CopyFromCopiesTheRuleOnly) {
    VztahYear y;
    CVztah* src = y.AddVztah(4);
    src->m_lstPredmety.AddTail(y.ma);
    src->m_lstTriedy.AddTail(y.t2);
    src->m_bVsetkyTriedy = 0;
    src->m_bIbaDelene = 1;
    src->m_pRovnomerne->m_nMaxDni = 5;
    src->m_nOmanParam1 = 3;
    src->m_nPrvaAleboPosledna = 2;
    src->m_strNote = "copied";
    // This value and the order number, colour and active flag below are set away from their
    // defaults precisely because the copy must not take them over.
    src->m_nImportance = 3;
    src->m_nPoradie = 9;
    src->m_rgbColor = RGB(1, 2, 3);
    src->m_bEnabled = false;
    src->UpdateDescription();

    CVztah copy;
    copy.AttachOwner(&y.rok);
    copy.CopyFrom(*src);
    EXPECT_EQ(copy.m_strPopis, src->m_strPopis);
    EXPECT_EQ(ListRecordIds(copy.m_lstPredmety), (std::vector<int>{11}));
    EXPECT_EQ(ListRecordIds(copy.m_lstTriedy), (std::vector<int>{2}));
    EXPECT_EQ(copy.m_nTyp, 4);
    EXPECT_EQ(copy.m_bVsetkyTriedy, 0);
    EXPECT_EQ(copy.m_bIbaDelene, 1);
    ASSERT_TRUE(copy.m_pRovnomerne);
    // The copy needs its own record. If both shared one, changing a limit in the copy would change
    // the source as well.
    EXPECT_NE(copy.m_pRovnomerne.get(), src->m_pRovnomerne.get());
    EXPECT_TRUE(*copy.m_pRovnomerne == *src->m_pRovnomerne);
    EXPECT_EQ(copy.m_nOmanParam1, 3);
    EXPECT_EQ(copy.m_nPrvaAleboPosledna, 2);
    EXPECT_EQ(copy.m_strNote, "copied");
    EXPECT_EQ(copy.m_nImportance, 1);
    EXPECT_EQ(copy.m_nPoradie, -1);
    EXPECT_EQ(copy.m_rgbColor, kWhite);
    EXPECT_TRUE(copy.m_bEnabled);

    // An advanced relationship is not copied into a basic one.
    CVztahAdv adv;
    // The note serves as a marker: it would replace "copied" if the call took over anything from
    // the advanced relationship.
    adv.m_strNote = "adv";
    copy.CopyFrom(adv);
    EXPECT_EQ(copy.m_strNote, "copied");
}

TEST(Vztah, GetRelationsInOrderNumbersBothLists) {
    VztahYear y;
    CVztah* b0 = y.AddVztah(1);
    CVztah* b1 = y.AddVztah(1);
    CVztah* b2 = y.AddVztah(1);
    auto* a0 = new CVztahAdv;
    auto* a1 = new CVztahAdv;
    y.rok.m_lstVztahyAdv.Add(a0);
    y.rok.m_lstVztahyAdv.Add(a1);
    // The numbers have gaps and a tie, and -1 means not numbered yet. Numbered ones come first by
    // value: b2 (1), then b0 and a1 (both 3). The two with -1 follow in list order, b1 and then
    // a0.
    b0->m_nPoradie = 3;
    b1->m_nPoradie = -1;
    b2->m_nPoradie = 1;
    a0->m_nPoradie = -1;
    a1->m_nPoradie = 3;  // a tie with b0 keeps list order: basic first

    CObList out;
    out.AddTail(b0);  // emptied first
    y.rok.GetRelationsInOrder(out);
    const std::vector<CObject*> expected{b2, b0, a1, b1, a0};
    ASSERT_EQ(out.GetCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(out.GetAt(i), expected[static_cast<std::size_t>(i)]) << i;
        // Both kinds are reached through CVztahObject, where the number lives. The old 1, 3, 3,
        // -1, -1 are rewritten as 1 to 5, which closes the gaps and resolves the tie.
        EXPECT_EQ(static_cast<CVztahObject*>(out.GetAt(i))->m_nPoradie, i + 1);
    }
    // Numbered already: a second call keeps the order.
    y.rok.GetRelationsInOrder(out);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(out.GetAt(i), expected[static_cast<std::size_t>(i)]);

    // A year without relationships must give an empty list, not fail.
    CTestDocument doc;
    CRok empty(&doc);
    CObList none;
    empty.GetRelationsInOrder(none);
    EXPECT_EQ(none.GetCount(), 0);
}

TEST(Vztah, DeletingSubjectsAndClassesUpdatesRelationships) {
    VztahYear y;
    CVztah* v = y.AddVztah(1);
    v->m_lstPredmety.AddTail(y.ma);
    v->m_lstPredmety.AddTail(y.en);
    v->m_lstTriedy.AddTail(y.t1);
    v->m_lstTriedy.AddTail(y.t2);
    v->m_bVsetkyTriedy = 0;
    CVztah* other = y.AddVztah(0);
    other->m_lstPredmety.AddTail(y.ph);
    // A marker instead of a real description: any rebuild would overwrite it, so its survival
    // shows that relationships without the deleted record are left alone.
    other->m_strPopis = "untouched";

    // The test never calls UpdateDescription, so the text expected for v can only have been built
    // by the deletion itself, after the subject left the list.
    y.rok.DeletePredmet(y.en);
    EXPECT_EQ(ListRecordIds(v->m_lstPredmety), (std::vector<int>{11}));
    EXPECT_EQ(v->m_strPopis, "Ma  -  1A, 1B  -  #1867");
    EXPECT_EQ(other->m_strPopis, "untouched");

    y.rok.DeleteTrieda(y.t1);
    EXPECT_EQ(ListRecordIds(v->m_lstTriedy), (std::vector<int>{2}));
    // The flag for all classes is still 0, so the text names the remaining 1B and does not switch
    // to #1868.
    EXPECT_EQ(v->m_strPopis, "Ma  -  1B  -  #1867");
    EXPECT_EQ(other->m_strPopis, "untouched");
}

// --- a generated school -----------------------------------------------------------------------------

/// A small generated school with relationships of several kinds.
std::unique_ptr<CRok> SchoolWithVztahy(IRokDocument* pDoc) {
    // A fixed size keeps the school small. The document passed in must outlive the returned year,
    // so callers declare it first.
    SSchoolSize size;
    size.nClasses = 6;
    size.nTeachers = 12;
    size.nRooms = 8;
    size.nLessons = 60;
    size.nStudents = 60;
    auto rok = GenerateSchool(size, pDoc);
    // Makes one relationship per kind, and the one at index n has kind n. The school tests rely on
    // this when they fetch index 0, 1 or 4 directly.
    for (int nTyp = 0; nTyp < VztahKindCount; ++nTyp) {
        auto* v = new CVztah;
        v->AttachOwner(rok.get());
        v->m_nRecordId = nTyp + 1;
        v->SetTyp(nTyp);
        v->m_lstPredmety.AddTail(rok->m_lstPredmety.GetAt(nTyp % rok->m_lstPredmety.GetCount()));
        // The remainder keeps both indexes inside the subject list, whatever its length, while the
        // step of 3 normally picks a second, different subject.
        v->m_lstPredmety.AddTail(rok->m_lstPredmety.GetAt((nTyp + 3) % rok->m_lstPredmety.GetCount()));
        // Odd kinds get a single class, even kinds cover all classes. The card generation test
        // uses index 1 for the first case and index 0 for the second.
        if (nTyp % 2) {
            v->m_bVsetkyTriedy = 0;
            v->m_lstTriedy.AddTail(rok->m_lstTriedy.GetAt(nTyp % rok->m_lstTriedy.GetCount()));
        }
        v->m_bIbaDelene = nTyp % 3 == 0 ? 1 : 0;
        v->m_nImportance = nTyp % 5;
        v->m_bEnabled = nTyp % 4 != 0;
        v->m_strNote = "note " + std::to_string(nTyp);
        v->m_nPrvaAleboPosledna = nTyp % 3;
        if (nTyp == 4) v->m_pRovnomerne->m_nMinHodinVTriede = 2;
        // Must follow the lists and flags above, since the text is built from them and the
        // round-trip test compares it with the text rebuilt after loading.
        v->UpdateDescription();
        rok->m_lstVztahy.Add(v);
    }
    // The list itself is thrown away. The call is made because it gives the relationships their
    // order numbers, 1 upwards in list order, which the round-trip test expects as i + 1.
    CObList ordered;
    rok->GetRelationsInOrder(ordered);
    return rok;
}

TEST(VztahSchool, ArchiveAndJsonRoundTrips) {
    CTestDocument doc;
    auto school = SchoolWithVztahy(&doc);
    const auto bytes = StoreYearToBytes(*school);

    // A second document and year, so that nothing in the loaded copy can lean on the school it was
    // saved from.
    CTestDocument doc2;
    CRok copy(&doc2);
    CArchive in(bytes);
    copy.Serialize(in);
    EXPECT_EQ(in.GetRemaining(), 0u);
    // Saving the copy again must give identical bytes. That covers the whole year, including
    // fields the loop below does not compare.
    EXPECT_EQ(StoreYearToBytes(copy), bytes);
    ASSERT_EQ(copy.m_lstVztahy.GetCount(), VztahKindCount);
    for (int i = 0; i < VztahKindCount; ++i) {
        const CVztah* a = school->m_lstVztahy.GetAt(i);
        const CVztah* b = copy.m_lstVztahy.GetAt(i);
        SCOPED_TRACE(i);
        // Loading has to attach each relationship to the new year, or later lookups of subjects
        // and classes would go to the wrong one.
        EXPECT_EQ(b->m_pRok, &copy);
        EXPECT_EQ(b->m_nTyp, a->m_nTyp);
        EXPECT_EQ(b->m_strPopis, a->m_strPopis);  // rebuilt after loading: the same names
        EXPECT_EQ(ListRecordIds(b->m_lstPredmety), ListRecordIds(a->m_lstPredmety));
        EXPECT_EQ(ListRecordIds(b->m_lstTriedy), ListRecordIds(a->m_lstTriedy));
        EXPECT_EQ(b->m_nPoradie, i + 1);
        EXPECT_EQ(b->m_bEnabled, a->m_bEnabled);
        EXPECT_EQ(b->m_nImportance, a->m_nImportance);
        EXPECT_EQ(static_cast<bool>(b->m_pRovnomerne), static_cast<bool>(a->m_pRovnomerne));
        // Equal ids are not enough: the pointers must lead to subjects held by the copy itself,
        // not to those of the first school.
        for (CObject* p : b->m_lstPredmety) EXPECT_TRUE(copy.m_lstPredmety.IndexOf(static_cast<CPredmet*>(p)) >= 0);

        // The JSON form resolves the same ids in the copy and is stable.
        CVztah* src = school->m_lstVztahy.GetAt(i);
        const std::string text = ToJson(*src);
        auto back = FromJson(copy, text);
        EXPECT_EQ(ToJson(*back), text);
        EXPECT_EQ(ListRecordIds(back->m_lstPredmety), ListRecordIds(a->m_lstPredmety));
        EXPECT_EQ(back->m_bVsetkyTriedy, a->m_bVsetkyTriedy);
        EXPECT_EQ(back->m_bEnabled, a->m_bEnabled);
    }
    EXPECT_EQ(copy.m_lstVztahy.GetAt(4)->m_pRovnomerne->m_nMinHodinVTriede, 2);
}

TEST(VztahSchool, GenerateCardsCollectsCoveredLessonsAndRequests) {
    CTestDocument doc;
    auto school = SchoolWithVztahy(&doc);
    CVztah* v = school->m_lstVztahy.GetAt(1);  // one class
    // Guards the setup: if the generated relationships change and this one covers all classes, the
    // test stops here instead of counting the wrong thing.
    ASSERT_EQ(v->m_bVsetkyTriedy, 0);
    CFastObList got;
    v->CollectGenerateObjects(got);
    const auto* pTrieda = v->m_lstTriedy.GetAt(0);
    // The expected number is counted independently, from the lessons and student requests stored
    // with each subject, and not taken from the collecting code.
    int nExpected = 0;
    for (CObject* pObject : v->m_lstPredmety) {
        auto* pPredmet = static_cast<CPredmet*>(pObject);
        for (CObject* p : pPredmet->m_lstHodiny) {
            CObList triedy;
            static_cast<CHodina*>(p)->CollectTrieda(triedy, true);
            // A lesson can have several classes; it counts as soon as the relationship's class is
            // among them.
            if (triedy.Contains(pTrieda)) {
                ++nExpected;
                EXPECT_TRUE(got.Contains(p));
            }
        }
        for (CObject* p : pPredmet->m_lstZiakPredmety)
            if (static_cast<CZiakPredmet*>(p)->m_pZiak->m_pTrieda == pTrieda) {
                ++nExpected;
                EXPECT_TRUE(got.Contains(p));
            }
    }
    // Together with the membership checks above, the equal count shows that nothing beyond the
    // expected objects was collected.
    EXPECT_EQ(got.GetCount(), nExpected);

    // All classes: every lesson and request of the subjects.
    CVztah* all = school->m_lstVztahy.GetAt(0);
    CFastObList every;
    all->CollectGenerateObjects(every);
    int nAll = 0;
    for (CObject* p : all->m_lstPredmety)
        nAll += static_cast<CPredmet*>(p)->m_lstHodiny.GetCount() + static_cast<CPredmet*>(p)->m_lstZiakPredmety.GetCount();
    EXPECT_EQ(every.GetCount(), nAll);

    // GenerateCards hands the objects to the year's services (the document's generation);
    // with the default services nothing happens.
    all->GenerateCards();
    // Records what it receives and generates nothing. nHanded starts at -1, so a call that never
    // came differs from a call with an empty list.
    struct RecordingServices : IRokServices {
        CRok* pRok = nullptr;
        int nHanded = -1;
        bool GenerateForKarta(CRok* pYear, CFastObList& objects) override {
            pRok = pYear;
            // The number is noted during the call, as the list is only lent by reference and need
            // not exist afterwards.
            nHanded = objects.GetCount();
            return true;
        }
    } services;
    school->SetServices(&services);
    all->GenerateCards();
    // services is declared after school and is destroyed before it, so the year must let go of the
    // pointer first.
    school->SetServices(nullptr);
    EXPECT_EQ(services.pRok, school.get());
    EXPECT_EQ(services.nHanded, nAll);
}

}  // namespace vztah_test
