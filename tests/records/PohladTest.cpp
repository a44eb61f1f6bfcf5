// View definitions: their archive form with its version gates, their JSON form, the
// sort order and availability, and the year's view lists.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "RecordSchool.h"
#include "core/JSONNode.h"
#include "lessons/CMHodina.h"
#include "model/CSettings.h"
#include "platform/Translate.h"
#include "records/CPohlad.h"
#include "records/CVolno.h"
#include "support/ArchiveTestUtil.h"

namespace {

using PohladBytes = std::vector<std::uint8_t>;

// Input for the writer below. The version decides which fields reach the archive, so a value given
// for a field that the version lacks is ignored. The rows of test data fill this by position; note
// that the last period comes before the first, as it does in the archive. With the default 0 by 0
// size, the old block shrinks to its two counts and the day flags.
struct OldPohlad {
    int v;
    int nType;
    std::string storedName;
    int nLast, nFirst;
    std::vector<int> classIds;
    int nRowPercent;
    std::vector<int> teacherIds;
    int nText[3];
    int nColor[2];
    int nOldRows = 0, nOldCols = 0;
};

/// A view as format v writes it: every field the version carries.
PohladBytes WriteOldPohlad(const OldPohlad& row) {
    const int v = row.v;
    CArchive ar;
    // The common record part comes first and has its own name, left at its default here. The
    // view's name is a separate string stored after it.
    CRokObject common;
    common.m_nRecordId = 5;
    common.Serialize(ar);
    ar << row.storedName << std::int32_t{row.nType} << std::int32_t{row.nLast};
    if (v >= 61) ar << std::int32_t{row.nFirst};
    // Versions up to 215 carry a block of rows times columns cells and then day flags, 7 of them
    // up to version 22 and 10 later. A 2 by 3 block in version 56 thus writes 2 counts, 6 cells
    // and 10 flags. The reader must consume exactly that much, or each later field would be read
    // from the wrong place.
    if (v <= 215) {
        ar << std::int32_t{row.nOldRows} << std::int32_t{row.nOldCols};
        for (int i = 0; i < row.nOldRows * row.nOldCols; ++i) ar << std::int32_t{77};
        const int nDays = v <= 22 ? 7 : 10;
        for (int i = 0; i < nDays; ++i) ar << std::int32_t{i < 4 ? 1 : 0};  // four school days
    }
    ar << std::int32_t(row.classIds.size());
    for (int id : row.classIds) ar << std::int32_t{id};
    if (v >= 57) ar << std::int32_t{row.nRowPercent};
    if (v >= 61) {
        ar << std::int32_t(row.teacherIds.size());
        for (int id : row.teacherIds) ar << std::int32_t{id};
    }
    // Three text kinds and two colour kinds close the record from version 105 on. For older
    // versions the reader has to work them out from the view.
    if (v >= 105) {
        for (int n : row.nText) ar << std::int32_t{n};
        for (int n : row.nColor) ar << std::int32_t{n};
    }
    return ar.GetBuffer();
}

}  // namespace

// A custom view names its classes and teachers; deleting one of them from the year takes it out
// of the view (the view kept the deleted record, so its rows and its next save read freed memory).
TEST(PohladRecords, DeletedClassesAndTeachersLeaveTheCustomViews) {
    RecordSchool s;
    auto* pClasses = new CPohlad(PohladCustom);
    pClasses->m_classes.AddTail(s.a);
    pClasses->m_classes.AddTail(s.b);
    s.rok.AddPohlad(pClasses);
    auto* pTeachers = new CPohlad(PohladCustom);
    pTeachers->m_teachers.AddTail(s.smith);
    pTeachers->m_teachers.AddTail(s.jones);
    s.rok.AddPohlad(pTeachers);
    // Seminar views stand in a list of their own, so deleting a class has to go through that list
    // as well as the ordinary views.
    auto* pSeminar = new CPohladSeminar(PohladSeminarDivisions);
    pSeminar->AttachOwner(&s.rok);
    pSeminar->m_classes.AddTail(s.a);
    s.rok.m_lstPohladySeminar.Add(pSeminar);
    s.rok.DeleteTrieda(s.a);
    s.rok.DeleteUcitel(s.jones);
    EXPECT_EQ(ListItems(pClasses->m_classes), std::vector<CObject*>({s.b}));
    EXPECT_EQ(ListItems(pTeachers->m_teachers), std::vector<CObject*>({s.smith}));
    EXPECT_TRUE(pSeminar->m_classes.IsEmpty()) << "a seminar view too";
    CFastObList rows;
    pTeachers->GetRowObjects(rows);
    ASSERT_EQ(rows.GetCount(), 1);
    EXPECT_EQ(rows.GetAt(0), s.smith);
    // Saved and read back, the views name the records that are left.
    CPohlad back(-1);
    back.AttachOwner(&s.rok);
    CArchive in(StoreToBytes(*pClasses));
    back.Serialize(in);
    EXPECT_EQ(ListItems(back.m_classes), std::vector<CObject*>({s.b}));
}

TEST(PohladArchive, StoredFormIsTheFieldsInOrder) {
    RecordSchool s;
    CPohlad view(PohladCustom);
    view.AttachOwner(&s.rok);
    view.m_nRecordId = 9;
    view.m_strName = "Mine";
    view.m_nFirstPeriod = 2;
    view.m_nLastPeriod = 6;
    view.m_classes.AddTail(s.b);
    view.m_nRowHeightPercent = 80;
    view.m_teachers.AddTail(s.jones);
    view.m_teachers.AddTail(s.smith);
    const int text[3] = {1, 0, 14}, color[2] = {3, 5};
    std::copy(text, text + 3, view.m_nCardText);
    std::copy(color, color + 2, view.m_nCardColor);

    // The expected bytes are assembled by hand. A round trip alone would still pass if reading and
    // writing changed their order together, whereas this comparison pins the stored layout.
    CArchive expected;
    CRokObject common;
    common.m_nRecordId = 9;
    common.m_strName = "Mine";
    // The colour is copied from the view, so the test does not depend on what a new view's colour
    // is.
    common.m_rgbColor = view.m_rgbColor;
    common.Serialize(expected);
    // After the name come the type, the last period and the first period. The two 2s are different
    // fields: the first is the custom type, the second the first period.
    expected << std::string("Mine") << std::int32_t{2} << std::int32_t{6} << std::int32_t{2};
    expected << std::int32_t{1} << std::int32_t{s.b->m_nRecordId} << std::int32_t{80};
    // A list is stored as its count and then the ids in list order. Jones was added before Smith,
    // and that order has to survive.
    expected << std::int32_t{2} << std::int32_t{s.jones->m_nRecordId} << std::int32_t{s.smith->m_nRecordId};
    for (int n : {1, 0, 14, 3, 5}) expected << std::int32_t{n};
    EXPECT_EQ(StoreToBytes(view), expected.GetBuffer());

    CPohlad back;
    back.AttachOwner(&s.rok);
    CArchive in(StoreToBytes(view));
    back.Serialize(in);
    EXPECT_EQ(in.GetRemaining(), 0u);
    EXPECT_EQ(back.m_nType, PohladCustom);
    EXPECT_EQ(back.m_strName, "Mine");
    EXPECT_EQ(back.m_nFirstPeriod, 2);
    EXPECT_EQ(back.m_nLastPeriod, 6);
    EXPECT_EQ(ListItems(back.m_classes), std::vector<CObject*>({s.b}));
    EXPECT_EQ(back.m_nRowHeightPercent, 80);
    EXPECT_EQ(ListItems(back.m_teachers), std::vector<CObject*>({s.jones, s.smith}));
    EXPECT_EQ(std::vector<int>(back.m_nCardText, back.m_nCardText + 3), std::vector<int>({1, 0, 14}));
    EXPECT_EQ(std::vector<int>(back.m_nCardColor, back.m_nCardColor + 2), std::vector<int>({3, 5}));
}

TEST(PohladArchive, VersionGatesAndRepairs) {
    // One stored view and what loading must make of it. When bStoredKinds is false the version has
    // no card kinds, and the expected ones are derived from the view's type.
    struct Case {
        const char* what;
        OldPohlad stored;
        std::string name;  // empty: the type's translated default
        int nFirst, nLast, nRowPercent;
        int nClasses, nTeachers;
        bool bStoredKinds;
    };
    const int t[3] = {5, 4, 3};
    const int c[2] = {6, 1};
    // The versions sit on both sides of each gate: 56/57 for the row height, 60/61 for the first
    // period and teachers, 104/105 for the card kinds and 215/216 for the old block. Out-of-range
    // periods are not treated alike: a last period of 40 is cut to 31, but a first period of 40
    // falls back to 0. Type 3 ends with -1 for both periods whatever was stored, and it drops the
    // stored name "Mine" for its default.
    const Case cases[] = {
        {"v56: no row height, no first period, no teachers",
         {56, 2, "Old", 4, 0, {1}, 0, {}, {}, {}, 2, 3},
         "Old",
         0,
         4,
         100,
         1,
         0,
         false},
        {"v57 reads the row height", {57, 2, "Old", 4, 0, {1}, 70, {}, {}, {}}, "Old", 0, 4, 70, 1, 0, false},
        {"v60: no first period (custom gets 0)",
         {60, 2, "Old", 5, 0, {}, 70, {}, {}, {}},
         "Old",
         0,
         5,
         70,
         0,
         0,
         false},
        {"v60: no first period (others -1)", {60, 3, "Old", 5, 0, {}, 70, {}, {}, {}}, "", -1, -1, 70, 0, 0, false},
        {"v61 reads first period and teachers",
         {61, 2, "Old", 7, 3, {}, 90, {2}, {}, {}},
         "Old",
         3,
         7,
         90,
         0,
         1,
         false},
        {"v104 derives the card kinds", {104, 2, "Old", 7, 3, {}, 90, {}, {}, {}}, "Old", 3, 7, 90, 0, 0, false},
        {"v105 reads the card kinds",
         {105, 2, "", 7, 3, {}, 90, {}, {t[0], t[1], t[2]}, {c[0], c[1]}},
         "",
         3,
         7,
         90,
         0,
         0,
         true},
        {"v215 still has the old block",
         {215, 2, "X", 7, 3, {}, 90, {}, {1, 2, 3}, {1, 2}, 3, 4},
         "X",
         3,
         7,
         90,
         0,
         0,
         true},
        {"v216 has no old block", {216, 2, "X", 7, 3, {}, 90, {}, {1, 2, 3}, {1, 2}}, "X", 3, 7, 90, 0, 0, true},
        {"last 40 gives 31, first 40 gives 0",
         {803, 2, "X", 40, 40, {}, 100, {}, {1, 0, 0}, {2, 0}},
         "X",
         0,
         31,
         100,
         0,
         0,
         true},
        {"first -5 gives 0", {803, 2, "X", 8, -5, {}, 100, {}, {1, 0, 0}, {2, 0}}, "X", 0, 8, 100, 0, 0, true},
        {"an unknown class id gives a null entry",
         {803, 2, "X", 8, 1, {1, 999}, 100, {}, {1, 0, 0}, {2, 0}},
         "X",
         1,
         8,
         100,
         2,
         0,
         true},
        {"a type-3 view takes its default name",
         {803, 3, "Mine", 8, 1, {}, 100, {}, {1, 0, 0}, {2, 0}},
         "",
         -1,
         -1,
         100,
         0,
         0,
         true},
        {"an empty custom name takes the custom default",
         {803, 2, "", 8, 1, {}, 100, {}, {1, 0, 0}, {2, 0}},
         "",
         1,
         8,
         100,
         0,
         0,
         true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CTestDocument doc;
        // The version has to be in the document before the view is loaded, because it tells the
        // reader which fields to expect.
        doc.m_nVersion = k.stored.v;
        CRok rok(&doc);
        auto* pClass = new CTrieda;
        pClass->AttachToRok(&rok);
        pClass->m_strName = "1.A";
        pClass->CreateDefaultSkupina(false);
        rok.AddTrieda(pClass, true);
        auto* pTeacher = new CUcitel;
        rok.AddUcitel(pTeacher);
        // The table relies on these ids: class 1 and teacher 1 exist, while class 999 and teacher
        // 2 do not. If the year numbered records differently, the null checks below would test
        // something else.
        ASSERT_EQ(pClass->m_nRecordId, 1);
        ASSERT_EQ(pTeacher->m_nRecordId, 1);

        CPohlad view;
        view.AttachOwner(&rok);
        CArchive in(WriteOldPohlad(k.stored));
        view.Serialize(in);
        // Nothing may be left over. A gate that skipped a field would show here even if the fields
        // read so far looked right.
        EXPECT_EQ(in.GetRemaining(), 0u);
        EXPECT_EQ(view.m_nType, k.stored.nType);
        EXPECT_EQ(view.m_strName, k.name.empty() ? CPohlad::GetDefaultName(k.stored.nType) : k.name);
        EXPECT_EQ(view.m_nFirstPeriod, k.nFirst);
        EXPECT_EQ(view.m_nLastPeriod, k.nLast);
        EXPECT_EQ(view.m_nRowHeightPercent, k.nRowPercent);
        ASSERT_EQ(view.m_classes.GetCount(), k.nClasses);
        if (k.nClasses > 0) {
            EXPECT_EQ(view.m_classes.GetHead(), pClass);
        }
        if (k.nClasses > 1) {
            // An id that is not found keeps its place as a null entry, so ids {1, 999} give two
            // entries. Code that walks these lists has to expect nulls.
            EXPECT_EQ(view.m_classes.GetAt(1), nullptr);
        }
        ASSERT_EQ(view.m_teachers.GetCount(), k.nTeachers);
        if (k.nTeachers > 0) {
            EXPECT_EQ(view.m_teachers.GetHead(), nullptr);  // teacher 2 is unknown
        }
        if (k.bStoredKinds) {
            for (int i = 0; i < 3; ++i) EXPECT_EQ(view.m_nCardText[i], k.stored.nText[i]);
            for (int i = 0; i < 2; ++i) EXPECT_EQ(view.m_nCardColor[i], k.stored.nColor[i]);
        } else {
            // A new view of the same type and year serves as the reference. It must share the
            // owner, since the year's special mode also influences the kinds.
            CPohlad fresh(k.stored.nType);
            fresh.AttachOwner(&rok);
            fresh.UpdateObjectKinds();
            for (int i = 0; i < 3; ++i) EXPECT_EQ(view.m_nCardText[i], fresh.m_nCardText[i]);
            EXPECT_EQ(view.m_nCardColor[0], 2);
        }
        view.m_classes.RemoveAll();
    }
}

TEST(PohladArchive, OldClassesViewCarriesTheCalendar) {
    // The two versions stand on either side of the change from 7 to 10 day flags. Loading a
    // classes view this old also changes the year: the four flags set to 1 give it 4 days, and the
    // stored last period 7 gives it 7 periods. The view itself keeps -1 as its last period.
    for (int v : {22, 23}) {
        SCOPED_TRACE(v);
        CTestDocument doc;
        doc.m_nVersion = v;
        CRok rok(&doc);
        CPohlad view;
        view.AttachOwner(&rok);
        CArchive in(WriteOldPohlad({v, PohladClasses, "C", 7, 0, {}, 100, {}, {}, {}, 2, 2}));
        view.Serialize(in);
        EXPECT_EQ(in.GetRemaining(), 0u);
        EXPECT_EQ(rok.GetDenCount(), 4);
        EXPECT_EQ(rok.GetPeriodCount(), 7);
        EXPECT_EQ(view.m_nLastPeriod, -1);
    }
}

TEST(PohladArchive, DamagedOldBlockIsRefused) {
    CTestDocument doc;
    doc.m_nVersion = 100;
    CRok rok(&doc);
    CArchive ar;
    CRokObject().Serialize(ar);
    ar << std::string("x") << std::int32_t{2} << std::int32_t{5} << std::int32_t{1 << 20} << std::int32_t{1 << 20};
    CPohlad view;
    view.AttachOwner(&rok);
    CArchive in(ar.GetBuffer());
    EXPECT_THROW(view.Serialize(in), CArchiveException);
}

TEST(PohladJson, CardKindsMoveUpAndReadBack) {
    RecordSchool s;
    CPohlad view(PohladTeachers);
    view.AttachOwner(&s.rok);
    view.m_nCardText[0] = 1;
    view.m_nCardText[1] = 0;
    view.m_nCardText[2] = 14;
    view.m_nCardColor[0] = 7;  // no JSON name: skipped
    view.m_nCardColor[1] = 3;
    JSONNode node;
    view.ExchangeJson(node, true);
    // Empty and unnamed kinds leave no gap in the JSON arrays. Text kinds {1, 0, 14} are written
    // as two names and colour kinds {7, 3} as one, so they come back as {1, 14, 0} and {3, 0}: a
    // kind may change its position on the way.
    EXPECT_EQ(node.ToText(),
              R"({"typ":"teachers","texttables":["subjects","students_count"],"colortables":["classes"]})");

    CPohlad back(PohladClasses);
    back.AttachOwner(&s.rok);
    back.ExchangeJson(node, false);
    EXPECT_EQ(back.m_nType, PohladTeachers);
    EXPECT_EQ(std::vector<int>(back.m_nCardText, back.m_nCardText + 3), std::vector<int>({1, 14, 0}));
    EXPECT_EQ(std::vector<int>(back.m_nCardColor, back.m_nCardColor + 2), std::vector<int>({3, 0}));
}

TEST(PohladJson, CustomViewAndUnknownType) {
    RecordSchool s;
    // The id is forced to 7 to match the literal JSON below; 55 belongs to no teacher.
    s.jones->m_nRecordId = 7;
    auto node = JSONNode::Parse(R"({"typ":"custom","name":"Staff","teacherids":[7,55],"classids":[]})");
    ASSERT_TRUE(node);
    CPohlad view(PohladClasses);
    view.AttachOwner(&s.rok);
    view.ExchangeJson(*node, false);
    EXPECT_EQ(view.m_nType, PohladCustom);
    EXPECT_EQ(view.m_strName, "Staff");
    EXPECT_EQ(ListItems(view.m_teachers), std::vector<CObject*>({s.jones, nullptr}));
    // The class list is empty and the teacher list is not, so this custom view shows teachers as
    // its rows.
    EXPECT_EQ(view.GetRowObjectType(), ObjectTypeTeacher);
    CFastObList rows;
    view.GetRowObjects(rows);
    EXPECT_EQ(rows.GetAt(0), s.jones);

    JSONNode written;
    view.ExchangeJson(written, true);
    // The unknown teacher is written as null, so the array keeps its length and Jones his
    // position, but the id 55 is lost.
    EXPECT_EQ(written.FindChild("teacherids")->ToText(), "[7,null]");
    EXPECT_EQ(written.FindChild("name")->GetValueText(), "Staff");

    auto unknown = JSONNode::Parse(R"({"typ":"nonsense"})");
    CPohlad rooms(PohladRooms);
    rooms.ExchangeJson(*unknown, false);
    // A type name that is not recognised leaves the view with the type it was constructed with.
    EXPECT_EQ(rooms.m_nType, PohladRooms);
    CPohlad master(PohladMaster);  // a type without a JSON name writes no "typ"
    JSONNode none;
    master.ExchangeJson(none, true);
    EXPECT_EQ(none.FindChild("typ"), nullptr);
}

TEST(Pohlad, SortKeyAndAvailability) {
    struct Case {
        int nType;
        float fKey;
    };
    // Keys grow from left to right, which is the order in which a new year lists its built-in
    // views. Types 1 and 9 share the key 100 and so sort behind the others listed here.
    const Case keys[] = {{13, 0.5f}, {0, 1}, {3, 2}, {4, 3},   {7, 4},  {8, 5},
                         {11, 6},    {6, 7}, {5, 8}, {1, 100}, {9, 100}};
    for (const Case& k : keys) EXPECT_FLOAT_EQ(CPohlad(k.nType).GetSortKey(), k.fKey) << k.nType;
    CPohlad custom(PohladCustom);
    // The record id is set before the key is asked for. With id 2500 the key is 11.5, above the 8
    // of type 5 and below the 100 of types 1 and 9.
    custom.m_nRecordId = 2500;
    EXPECT_FLOAT_EQ(custom.GetSortKey(), 11.5f);

    CTestDocument doc;
    CRok empty(&doc);
    RecordSchool s;
    // The two years differ in having rooms or not, and the rooms view follows that. The master
    // view depends on the special mode instead, so it is checked once before the mode is switched
    // on and once after.
    for (CRok* pRok : {&empty, &s.rok}) {
        const bool bRooms = pRok == &s.rok;
        CPohlad rooms(PohladRooms), obsolete(PohladObsolete), students(PohladStudents), master(PohladMaster);
        for (CPohlad* p : {&rooms, &obsolete, &students, &master}) p->AttachOwner(pRok);
        EXPECT_EQ(rooms.IsAvailable(), bRooms);
        EXPECT_FALSE(obsolete.IsAvailable());
        EXPECT_FALSE(students.IsAvailable());
        EXPECT_FALSE(master.IsAvailable());
        pRok->m_nSpecialMode = 1;
        EXPECT_TRUE(master.IsAvailable());
    }
}

TEST(Pohlad, CardKindsFollowTypeAndMode) {
    RecordSchool s;
    struct Case {
        int nType, nMode;
        std::vector<int> text;
        int nColor;
    };
    // The mode can replace the first text kind as well as fill later places: type 3 gives {3, 0,
    // 0} in mode 0, {1, 14, 0} in mode 1 and {3, 14, 0} in mode 2. The unknown type 42 gets no
    // text but still colour kind 2.
    const Case cases[] = {
        {0, 0, {1, 0, 0}, 2},  {0, 1, {1, 9, 14}, 2}, {3, 0, {3, 0, 0}, 2},   {3, 1, {1, 14, 0}, 2},
        {3, 2, {3, 14, 0}, 2}, {7, 2, {2, 9, 14}, 2}, {13, 2, {1, 14, 0}, 2}, {5, 0, {7, 0, 0}, 2},
        {6, 0, {3, 0, 0}, 2},  {9, 0, {9, 0, 0}, 0},  {10, 0, {1, 0, 0}, 0},  {12, 0, {4, 0, 0}, 0},
        {2, 0, {1, 0, 0}, 2},  {42, 0, {0, 0, 0}, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.nType) + " mode " + std::to_string(k.nMode));
        // The cases share one year, so the mode is set anew for each of them, and before
        // UpdateObjectKinds, which reads it. The last case leaves mode 0 for the staff view below.
        s.rok.m_nSpecialMode = k.nMode;
        CPohlad view(k.nType);
        view.AttachOwner(&s.rok);
        view.UpdateObjectKinds();
        EXPECT_EQ(std::vector<int>(view.m_nCardText, view.m_nCardText + 3), k.text);
        EXPECT_EQ(view.m_nCardColor[0], k.nColor);
    }
    CPohlad staff(PohladCustom);
    staff.AttachOwner(&s.rok);
    // A custom view's contents matter too. With a teacher in it the cards show classes, whereas
    // the empty custom view in the table gets text kind 1.
    staff.m_teachers.AddTail(s.smith);
    staff.UpdateObjectKinds();
    EXPECT_EQ(staff.m_nCardText[0], PohladTextClasses);
}

TEST(RokPohlady, BuiltInViewsOrderCurrentAndRoundTrip) {
    RecordSchool s;
    std::vector<int> types;
    for (CPohlad* p : s.rok.m_lstPohlady) types.push_back(p->m_nType);
    // This order agrees with the sort keys: 0.5 for type 13, then 1 to 8 for the rest.
    EXPECT_EQ(types, std::vector<int>({13, 0, 3, 4, 7, 8, 11, 6, 5}));
    ASSERT_NE(s.rok.GetCurrentPohlad(), nullptr);
    EXPECT_EQ(s.rok.GetCurrentPohlad()->m_nType, PohladClasses);
    EXPECT_EQ(s.rok.FindPohladKind13()->m_nRowHeightPercent, -1);
    EXPECT_EQ(s.rok.m_lstPohladySeminar.GetCount(), 3);

    auto* pCustom = new CPohlad(PohladCustom);
    pCustom->m_strName = "Both first years";
    pCustom->m_nFirstPeriod = 1;
    pCustom->m_nLastPeriod = 6;
    pCustom->m_classes.AddTail(s.a);
    pCustom->m_classes.AddTail(s.b);
    s.rok.AddPohlad(pCustom);
    EXPECT_EQ(s.rok.m_lstPohlady.GetLast(), pCustom);
    s.rok.SetCurrentPohlad(pCustom);

    auto copy = YearRoundTrip(s.rok, &s.doc);
    // Nine built-in views and the custom one. The count would be higher if loading added to the
    // views that a new year already has.
    ASSERT_EQ(copy->m_lstPohlady.GetCount(), 10);
    CPohlad* pCopied = copy->GetCurrentPohlad();
    ASSERT_NE(pCopied, nullptr);
    EXPECT_EQ(pCopied->m_strName, "Both first years");
    // The copy has class objects of its own, so ids are compared instead of pointers.
    EXPECT_EQ(ListRecordIds(pCopied->m_classes), ListRecordIds(pCustom->m_classes));
    EXPECT_EQ(pCopied->m_nFirstPeriod, 1);
    EXPECT_EQ(pCopied->m_nLastPeriod, 6);
    // Storing the copy must give the same bytes as storing the source, which also covers year data
    // that the checks above do not name.
    EXPECT_EQ(StoreYearToBytes(*copy), StoreYearToBytes(s.rok));

    // Deleting the current view makes the first view current.
    EXPECT_TRUE(copy->DeletePohlad(pCopied));
    EXPECT_EQ(copy->GetCurrentPohlad(), copy->m_lstPohlady.GetAt(0));
    // With no current view, EnsureDefaultPohlad has a choice to make. In special mode 1 it takes
    // the master view, while the new year above started with the classes view.
    s.rok.SetCurrentPohlad(nullptr);
    s.rok.m_nSpecialMode = 1;
    s.rok.EnsureDefaultPohlad();
    EXPECT_EQ(s.rok.GetCurrentPohlad()->m_nType, PohladMaster);
}

TEST(RokPohlady, TimetableSettingKeepsOrResetsStoredKinds) {
    for (bool bKeep : {false, true}) {
        SCOPED_TRACE(bKeep);
        RecordSchool s;
        CPohlad* pTeachers = s.rok.FindPohladByType(PohladTeachers);
        auto* pCustom = new CPohlad(PohladCustom);
        s.rok.AddPohlad(pCustom);
        // The value 5 differs from the 0 that a reset gives, so kept and reset kinds can be told
        // apart. The custom view keeps its 5 under either setting.
        pTeachers->m_nCardText[1] = 5;
        pCustom->m_nCardText[1] = 5;
        s.rok.m_pSettings->m_bSettingB = bKeep;
        s.rok.ApplyPohladKindsSetting();
        EXPECT_EQ(pTeachers->m_nCardText[1], bKeep ? 5 : 0);
        EXPECT_EQ(pCustom->m_nCardText[1], 5);
    }
}

TEST(Pohlad, SlotStateWhilePlacing) {
    RecordSchool s;
    CHodina* pHeld = s.AddLesson(s.math, {RecordSchool::Group(s.a, 0, 0)}, s.smith, 2, 1, {s.r1});
    CHodina* pSmithB = s.AddLesson(s.physics, {RecordSchool::Group(s.b, 0, 0)}, s.smith, 1, 1, {s.r2});
    CHodina* pJonesA = s.AddLesson(s.art, {RecordSchool::Group(s.a, 0, 0)}, s.jones, 1, 1, {s.lab});
    // Smith teaches class b on day 1 in period 3, and class a has Jones on day 3 in period 2. The
    // held card belongs to Smith and class a, so each placed card clashes with it through just one
    // of the two.
    RecordSchool::Place(pSmithB, 0, 1, 3, s.r2);
    RecordSchool::Place(pJonesA, 0, 3, 2, s.lab);
    s.smith->m_pVolno->AccessCellsAt(0, 0, 0, 1, nullptr, CVolno::OpSet(kVolnoUnavailable));
    s.smith->m_pVolno->AccessCellsAt(0, 0, 0, 2, nullptr, CVolno::OpSet(kVolnoIfNecessary));

    CMHodina held;
    held.AddKarta(RecordSchool::Card(pHeld));
    CPohlad classes(PohladClasses), teachers(PohladTeachers);
    classes.AttachOwner(&s.rok);
    teachers.AttachOwner(&s.rok);
    struct Case {
        const char* what;
        int d, p;
        int nClasses, nTeachers;
    };
    // A clash gives 100 when it lies outside the row being viewed. With Smith busy elsewhere, the
    // classes view returns 100 but the teachers view 4, as his own row already shows that card; a
    // clash through the class works the other way round. Time off counts alike in both views: 0
    // for unavailable, 2 for only if necessary.
    const Case cases[] = {
        {"free", 2, 3, 4, 4},
        {"the teacher teaches another class then", 1, 3, 100, 4},
        {"the class has another teacher's card then", 3, 2, 4, 100},
        {"the teacher's time off", 0, 1, 0, 0},
        {"the teacher only if necessary", 0, 2, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(classes.GetSlotState(held, 0, 0, c.d, c.p, 0), c.nClasses);
        EXPECT_EQ(teachers.GetSlotState(held, 0, 0, c.d, c.p, 0), c.nTeachers);
    }

    // Rooms: a held placed card answers where it stands; students: where the lessons have cards.
    CMHodina placed;
    placed.AddKarta(RecordSchool::Card(pSmithB));
    CPohlad rooms(PohladRooms), students(PohladStudents);
    rooms.AttachOwner(&s.rok);
    students.AttachOwner(&s.rok);
    // The held card stands on day 1 in period 3, so that slot gives 4 and the same period on day 2
    // gives 0.
    EXPECT_EQ(rooms.GetSlotState(placed, 0, 0, 1, 3, 0), 4);
    EXPECT_EQ(rooms.GetSlotState(placed, 0, 0, 2, 3, 0), 0);
    CMHodina lessons;
    lessons.AddHodina(pSmithB);
    EXPECT_EQ(students.GetSlotState(lessons, 0, 0, 1, 3, 0), 4);
    EXPECT_EQ(students.GetSlotState(lessons, 0, 0, 1, 4, 0), 0);
}
