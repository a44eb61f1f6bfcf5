// The substitution archive "main.spl": its first bytes, the text prefixes, the version gates
// of the reader, the refusal of archives before version 112, and the byte-exact round trip.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "SuplFixture.h"
#include "platform/CArchive.h"

using namespace suplfix;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the first four bytes into an integer in the machine's own byte order. The caller has to
// make sure that there are at least four. Copying avoids reading an int through a byte pointer
// that may not be aligned for it.
int FirstInt(const Bytes& b) {
    std::int32_t v = 0;
    std::memcpy(&v, b.data(), 4);
    return v;
}

/// The fixture with an absence, a settled record and some settings that every field carries.
struct StoredYear : SuplYear {
    StoredYear() {
        Absent("T1", kMonday, 2, 3);
        // The absence has to come first: it creates the record fetched here, and front() on an
        // empty day would be undefined.
        CRurazuriziAbstract* r = doc.m_records.Day(kMonday).front().get();
        doc.SetSubstitute(r, T("T2"));
        auto room = std::make_unique<CSuplUcebna>();
        room->m_strName = "Gym";
        doc.m_rooms.push_back(std::move(room));
        doc.m_calendar[10].m_nHoliday = 1;
        doc.m_dayNotes[kMonday] = "Trip\r\n";
        doc.m_nLineWidth = 5;
        doc.m_criteriaSettings[10] = 77;
    }
};

/// A new document that reads the bytes, today being the fixture's today.
std::unique_ptr<CSuplDoc> Load(const SuplYear& y, const Bytes& bytes, std::string& error, bool* pOk = nullptr) {
    auto p = std::make_unique<CSuplDoc>();
    // The timetable version files are looked up in this folder, so the new document needs the
    // fixture's one to load.
    p->m_folder = y.doc.m_folder;
    p->m_today = {2023, 9, 1};
    const bool ok = p->LoadFromBytes(bytes, error);
    // The document is returned after a failed load too, so a caller has to look at the flag or the
    // error, not at the pointer.
    if (pOk) *pOk = ok;
    return p;
}

TEST(SuplArchive, StartsWithTheVersionAndRoundTripsByteForByte) {
    StoredYear y;
    const Bytes first = y.doc.SaveToBytes();
    ASSERT_GE(first.size(), 4u);
    EXPECT_EQ(FirstInt(first), 149);
    std::string error;
    bool ok = false;
    auto loaded = Load(y, first, error, &ok);
    ASSERT_TRUE(ok) << error;
    // Saving again compares the whole archive, so a field that is lost, reordered or altered on
    // reading shows up even without a check of its own.
    EXPECT_EQ(loaded->SaveToBytes(), first);
    // What the archive carries arrives.
    EXPECT_EQ(loaded->m_absences.size(), 1u);
    EXPECT_EQ(loaded->m_records.Day(kMonday).size(), y.doc.m_records.Day(kMonday).size());
    EXPECT_EQ(loaded->m_records.Day(kMonday).front()->m_pSubstitute->m_strName, "T2");
    // The record has to point to the absence of the loaded document itself, so the link is
    // compared by address.
    EXPECT_EQ(loaded->m_records.Day(kMonday).front()->m_pAbsence, loaded->m_absences.front().get());
    EXPECT_EQ(loaded->m_calendar[10].m_nHoliday, 1);
    EXPECT_EQ(loaded->m_rooms.size(), y.doc.m_rooms.size());
    EXPECT_EQ(loaded->m_nLineWidth, 5);
}

TEST(SuplArchive, TextPrefixes) {
    // 1 byte below 255; FF + u16 below 0xFFFE; FF FFFF + u32 beyond.
    struct {
        std::size_t n;
        // FF marks a longer form, so 255 no longer fits one byte and becomes FF, then FF 00 with
        // the low byte first. 0xFFFE would read as the mark of the wide form, so it already takes
        // the four-byte length FE FF 00 00.
        std::vector<std::uint8_t> prefix;
    } cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        CArchive out;
        out << std::string(c.n, 'x');
        const Bytes& b = out.GetBuffer();
        // Has to stop the test on a mismatch, since the next check takes iterators up to the
        // prefix length.
        ASSERT_EQ(b.size(), c.prefix.size() + c.n);
        EXPECT_EQ(Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(c.prefix.size())), c.prefix) << c.n;
        CArchive in(b);
        std::string back;
        in >> back;
        EXPECT_EQ(back.size(), c.n);
    }
    // The wide form FF FFFE is accepted on reading.
    CArchive wide(Bytes{0xFF, 0xFE, 0xFF, 0x02, 'O', 0, 'K', 0});
    std::string text;
    wide >> text;
    // The length 02 counts characters, not bytes: the four bytes after it give two letters.
    EXPECT_EQ(text, "OK");
}

TEST(SuplArchive, VersionGatesOfTheReader) {
    struct {
        int nVersion;
        std::function<void(const CSuplDoc&)> check;
    } cases[] = {
        {118, [](const CSuplDoc& d) { EXPECT_TRUE(d.m_rooms.empty()); }},
        {119, [](const CSuplDoc& d) { EXPECT_FALSE(d.m_rooms.empty()); }},
        {140,
         [](const CSuplDoc& d) {
             // The fixture sets this to 1, so 0 shows that a version 140 archive doesn't carry the
             // value, while the 145 case gets it back.
             EXPECT_EQ(d.m_calendar[10].m_nHoliday, 0);
             EXPECT_EQ(d.m_calendar[kMonday].m_nChanged, 0);
         }},
        {145, [](const CSuplDoc& d) { EXPECT_EQ(d.m_calendar[10].m_nHoliday, 1); }},
    };
    for (const auto& c : cases) {
        StoredYear y;
        // Makes the writer use the layout of the older version, so the gates of writer and reader
        // have to agree.
        y.doc.m_nStoreVersion = c.nVersion;
        const Bytes bytes = y.doc.SaveToBytes();
        EXPECT_EQ(FirstInt(bytes), c.nVersion);
        std::string error;
        bool ok = false;
        auto loaded = Load(y, bytes, error, &ok);
        ASSERT_TRUE(ok) << c.nVersion << ": " << error;
        c.check(*loaded);
    }
}

TEST(SuplArchive, LineWidthOutsideItsRangeLoadsAsOne) {
    // 0 and 31 lie just outside the range, 1 and 30 are its ends.
    for (int nWidth : {0, 31, -4, 1, 30}) {
        StoredYear y;
        y.doc.m_nLineWidth = nWidth;
        // The writer keeps whatever the document holds; the reader corrects it.
        const Bytes bytes = y.doc.SaveToBytes();
        std::string error;
        auto loaded = Load(y, bytes, error);
        // A width out of range isn't moved to the nearest end: 31 loads as 1, not as 30.
        EXPECT_EQ(loaded->m_nLineWidth, nWidth >= 1 && nWidth <= 30 ? nWidth : 1) << nWidth;
    }
}

TEST(SuplArchive, OldCriteriaSettings) {
    struct {
        int nVersion;
        // These names count from one: nSetting10 is compared with index 9, nSetting11 with 10 and
        // nSetting12 with 11.
        int nSetting10, nSetting11, nSetting12;
    } cases[] = {
        {12, 0, 500, 30},
        {15, 7, 500, 30},
        {17, 7, 8, 30},
        {18, 7, 8, 9},
    };
    // Version 12 stores none of the three, 15 the first, 17 two and 18 all three. A setting that
    // isn't stored keeps the reader's default, 0, 500 or 30.
    for (const auto& c : cases) {
        CSuplDoc writer;
        for (int i = 0; i < 13; ++i) writer.m_criteriaSettings[static_cast<std::size_t>(i)] = i;
        writer.m_criteriaSettings[9] = 7;
        writer.m_criteriaSettings[10] = 8;
        writer.m_criteriaSettings[11] = 9;
        writer.m_nArchiveVersion = c.nVersion;
        CArchive out;
        writer.SerializeCriteria(out);
        CSuplDoc reader;
        // SerializeCriteria doesn't store the version itself, so both sides have to be given the
        // same one.
        reader.m_nArchiveVersion = c.nVersion;
        CArchive in(out.GetBuffer());
        reader.SerializeCriteria(in);
        // Bytes left over would mean that the reader skipped something the writer stored.
        EXPECT_EQ(in.GetRemaining(), 0u);
        EXPECT_EQ(reader.m_criteriaSettings[3], 3);
        EXPECT_EQ(reader.m_criteriaSettings[9], c.nSetting10) << c.nVersion;
        EXPECT_EQ(reader.m_criteriaSettings[10], c.nSetting11) << c.nVersion;
        EXPECT_EQ(reader.m_criteriaSettings[11], c.nSetting12) << c.nVersion;
        // The writer held 12 in this slot, so 20000 shows that it isn't carried over, even at
        // version 18.
        EXPECT_EQ(reader.m_criteriaSettings[12], 20000);  // keeps its default
    }
}

TEST(SuplArchive, ArchivesBefore112AreRefusedWithAMessage) {
    StoredYear y;
    y.doc.m_nStoreVersion = 111;
    const Bytes bytes = y.doc.SaveToBytes();
    std::string error;
    // Starts as true, so the check below proves that the load reported the failure.
    bool ok = true;
    Load(y, bytes, error, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "It is not possible to load these data in the new version.");
}

TEST(SuplArchive, DamagedAndTruncatedArchivesFailCleanly) {
    StoredYear y;
    const Bytes bytes = y.doc.SaveToBytes();
    // 0 and 3 bytes are too short for the version number, half breaks off inside the data, and the
    // last case lacks a single byte.
    for (std::size_t n : {std::size_t{0}, std::size_t{3}, bytes.size() / 2, bytes.size() - 1}) {
        std::string error;
        bool ok = true;
        Load(y, Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)), error, &ok);
        EXPECT_FALSE(ok) << n;
        EXPECT_FALSE(error.empty());
    }
}

TEST(SuplArchive, MissingVersionFileFailsTheLoadNamingIt) {
    StoredYear y;
    y.doc.m_versions.m_versions[0]->m_strFileName = "1000_school.pxq";
    const Bytes bytes = y.doc.SaveToBytes();
    auto p = std::make_unique<CSuplDoc>();
    // Set by hand instead of through Load, which would hand over the fixture's folder. The path is
    // named here but not created by the test, so the version file can't be found and the error has
    // to name it.
    p->m_folder = std::filesystem::temp_directory_path() / "pux_supl_missing_version";
    std::string error;
    EXPECT_FALSE(p->LoadFromBytes(bytes, error));
    EXPECT_NE(error.find("1000_school.pxq"), std::string::npos) << error;
}

}  // namespace
