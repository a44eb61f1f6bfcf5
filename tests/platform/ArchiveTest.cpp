#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/CArchive.h"
#include "platform/CObject.h"

namespace {

std::vector<std::uint8_t> StoreText(const std::string& text) {
    CArchive ar;
    ar << text;
    return ar.GetBuffer();
}

TEST(Archive, CountedTextPrefixes) {
    struct Case {
        std::size_t length;
        std::vector<std::uint8_t> prefix;
    };
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string text(c.length, 'x');
        const auto bytes = StoreText(text);
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length);
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), bytes.begin()));
        CArchive in(bytes);
        std::string back;
        in >> back;
        EXPECT_EQ(back, text);
        EXPECT_EQ(in.GetRemaining(), 0u);
    }
}

TEST(Archive, TextGoesThroughTheCodePage) {
    CArchive ar;
    ar.SetCodePage(1250);
    ar << std::string("\xC5\xBD" "ilina");  // "Zilina" with a caron, in UTF-8
    const std::vector<std::uint8_t> expected = {6, 0x8E, 'i', 'l', 'i', 'n', 'a'};
    EXPECT_EQ(ar.GetBuffer(), expected);
    CArchive in(expected);
    in.SetCodePage(1250);
    std::string back;
    in >> back;
    EXPECT_EQ(back, "\xC5\xBD" "ilina");
}

TEST(Archive, AnUnknownCodePageRefusesEvenAsciiTexts) {
    // Plain ASCII texts skip the conversion once the page is known to convert: a page
    // changed to one that does not exist must still be refused, before and after that.
    CArchive ar;
    ar.SetCodePage(4242);
    EXPECT_THROW(ar << std::string("abc"), CArchiveException);
    ar.SetCodePage(1250);
    ar << std::string("abc") << std::string("\xC5\xBD");
    ar.SetCodePage(4242);
    EXPECT_THROW(ar << std::string("abc"), CArchiveException);
    ar.SetCodePage(1250);
    ar << std::string("de");
    const std::vector<std::uint8_t> expected = {3, 'a', 'b', 'c', 1, 0x8E, 2, 'd', 'e'};
    EXPECT_EQ(ar.GetBuffer(), expected);
}

TEST(Archive, ReadsUtf16Form) {
    // 0xFF 0xFFFE announces UTF-16; then the length again and two bytes per character.
    const std::vector<std::uint8_t> bytes = {0xFF, 0xFE, 0xFF, 3, 'A', 0, 0x0D, 0x01, 'b', 0};
    CArchive in(bytes);
    std::string s;
    in >> s;
    EXPECT_EQ(s, "A\xC4\x8D" "b");  // A, c with caron, b
}

TEST(Archive, TextThePageCannotHoldGoesInTheUtf16Form) {
    // Greek and Vietnamese under the Central European page, Arabic under the Western page:
    // written wide and read back whole; a text the page holds keeps its 8-bit form.
    struct Case {
        int codePage;
        std::string text;
        bool wide;
    };
    const Case cases[] = {
        {1250, "\xCE\x91\xCE\xBB\xCE\xAD\xCE\xBE\xCE\xB7\xCF\x82", true},  // Greek name
        {1250, "Nguy\xE1\xBB\x85n Th\xE1\xBB\x8B H\xC6\xB0\xC6\xA1ng", true},  // Vietnamese name
        {1252, "\xD8\xB9\xD9\x84\xD9\x8A", true},                                    // Arabic name
        {1252, std::string(300, 'a') + "\xF0\x9F\x98\x80", true},  // long text, a pair of surrogates
        {1250, "\xC5\xBD" "ilina", false},
        {1252, "M\xC3\xBCller", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CArchive ar;
        ar.SetCodePage(c.codePage);
        ar << c.text << std::int32_t{7};
        const auto& bytes = ar.GetBuffer();
        ASSERT_GE(bytes.size(), 4u);
        EXPECT_EQ(bytes[0] == 0xFF && bytes[1] == 0xFE && bytes[2] == 0xFF, c.wide);
        CArchive in(bytes);
        in.SetCodePage(c.codePage);
        std::string back;
        in >> back;
        EXPECT_EQ(back, c.text);
        EXPECT_EQ(in.ReadInt(), 7);
        EXPECT_EQ(in.GetRemaining(), 0u);
    }
    // The exact wide form: mark, length in code units, the units little-endian.
    CArchive ar;
    ar.SetCodePage(1250);
    ar << std::string("\xCE\xB1" "b");  // alpha, b
    const std::vector<std::uint8_t> expected = {0xFF, 0xFE, 0xFF, 2, 0xB1, 0x03, 'b', 0};
    EXPECT_EQ(ar.GetBuffer(), expected);
}

TEST(Archive, TimeForms) {
    CArchive ar;
    ar << CTime(1700000000);
    const std::vector<std::uint8_t> expected = {0x0A, 0x00, 0x00, 0x80, 0x00, 0xF1, 0x53, 0x65, 0, 0, 0, 0};
    EXPECT_EQ(ar.GetBuffer(), expected);

    CTime t;
    CArchive in(expected);
    in >> t;
    EXPECT_EQ(t.GetTime(), 1700000000);

    // Old form: the first 32 bits are the time itself, sign-extended.
    CArchive old(std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF});
    old >> t;
    EXPECT_EQ(t.GetTime(), -1);
}

TEST(Archive, SpanMustFitIn32Bits) {
    CArchive ar;
    ar << CTimeSpan(-5);
    EXPECT_EQ(ar.GetBuffer(), (std::vector<std::uint8_t>{0xFB, 0xFF, 0xFF, 0xFF}));
    try {
        ar << CTimeSpan(std::int64_t{1} << 31);
        FAIL() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badSpan);
    }
}

TEST(Archive, TruncatedItemsRaiseEndOfFile) {
    const std::vector<std::vector<std::uint8_t>> truncated = {
        {},                        // int32 of nothing
        {0x01, 0x02},              // half an int32
        {0x05, 'a', 'b'},          // text shorter than its length
        {0xFF, 0x10},              // cut 16-bit length
        {0xFF, 0xFF, 0xFF, 0x00},  // cut 32-bit length
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'},  // huge length, no data
        {0xFF, 0xFE, 0xFF, 4, 'a', 0},                    // UTF-16 text cut short
    };
    for (std::size_t i = 0; i < truncated.size(); ++i) {
        SCOPED_TRACE(i);
        CArchive in(truncated[i]);
        std::string s;
        std::int32_t n = 0;
        try {
            if (i < 2)
                in >> n;
            else
                in >> s;
            FAIL() << "no exception";
        } catch (const CArchiveException& e) {
            EXPECT_TRUE(e.m_cause == CArchiveException::endOfFile || e.m_cause == CArchiveException::badFormat);
        }
    }
}

TEST(Archive, IntsGoBothWaysAsInt32) {
    CArchive out;
    int a = -7, b = INT32_MIN;
    out.ExchangeInt(a);
    out.WriteInt(123456789);
    out.ExchangeInt(b);
    EXPECT_EQ(out.GetBuffer().size(), 12u);
    CArchive in(out.GetBuffer());
    int c = 0, d = 0;
    in.ExchangeInt(c);
    EXPECT_EQ(c, -7);
    EXPECT_EQ(in.ReadInt(), 123456789);
    in.ExchangeInt(d);
    EXPECT_EQ(d, INT32_MIN);
    EXPECT_THROW(in.ReadInt(), CArchiveException);
}

TEST(Archive, CountIsBoundedByTheBytesLeft) {
    struct Case {
        std::int32_t nCount;
        std::size_t nBytesAfter;
        std::size_t nItemBytes;
        bool bAccepted;
    };
    const Case cases[] = {
        {0, 0, 4, true},   {2, 8, 4, true},  {3, 8, 4, false},     {-1, 64, 4, false},
        {8, 8, 1, true},   {9, 8, 1, false}, {4, 8, 2, true},      {5, 8, 2, false},
        {8, 8, 0, true},   {9, 8, 0, false}, {INT32_MAX, 8, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nCount) + " items of " + std::to_string(c.nItemBytes) + " bytes in " +
                     std::to_string(c.nBytesAfter));
        CArchive out;
        out << c.nCount;
        for (std::size_t i = 0; i < c.nBytesAfter; ++i) out << std::uint8_t{0};
        CArchive in(out.GetBuffer());
        if (c.bAccepted) {
            EXPECT_EQ(in.ReadCount("a test record", "items", c.nItemBytes), c.nCount);
            EXPECT_EQ(in.GetRemaining(), c.nBytesAfter);
            continue;
        }
        try {
            in.ReadCount("a test record", "items", c.nItemBytes);
            ADD_FAILURE() << "accepted";
        } catch (const CArchiveException& e) {
            // A negative count is no count; a count past the bytes left is data that ends early.
            EXPECT_EQ(e.m_cause, c.nCount < 0 ? CArchiveException::badFormat : CArchiveException::endOfFile);
            EXPECT_STREQ(e.what(), "Bad count of items in a test record");
        }
    }
}

TEST(Archive, WrongDirectionIsAnError) {
    CArchive out;
    std::int32_t n = 0;
    EXPECT_THROW(out >> n, CArchiveException);
    CArchive in(std::vector<std::uint8_t>{1, 2, 3, 4});
    EXPECT_THROW(in << n, CArchiveException);
}

TEST(Archive, FileRoundTripReplacesAtomically) {
    // One folder per process: builds and test runs on the same machine do not share it.
    const auto dir = std::filesystem::temp_directory_path() / ("pux_archive_test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "a.bin";
    {
        CArchive ar(path, CArchive::store);
        ar << std::int32_t{802} << std::string("ZELQA");
        ar.Close();
    }
    {
        // A store that is never closed leaves the previous file untouched.
        CArchive ar(path, CArchive::store);
        ar << std::int32_t{1};
    }
    CArchive in(path, CArchive::load);
    std::int32_t v = 0;
    std::string magic;
    in >> v >> magic;
    EXPECT_EQ(v, 802);
    EXPECT_EQ(magic, "ZELQA");
    EXPECT_THROW(CArchive(dir / "missing.bin", CArchive::load), CArchiveException);
    std::filesystem::remove_all(dir);
}

// The store writes through a cursor into room it takes ahead (80 KB here: more than one step of
// room): whatever room there was (none, a few bytes, the exact total, far more) and wherever the
// buffer is looked at in between, the bytes are those of the items one after the other and
// nothing of the room shows.
TEST(Archive, StoreKeepsEveryByteWhateverTheRoom) {
    std::vector<std::uint8_t> expected;
    const auto le = [&expected](std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) expected.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    le(0xFFFFFFF9u, 4);                                      // int32 -7
    le(0xAB, 1);                                             // byte
    le(0xBEEF, 2);                                           // uint16
    le(0x0123456789ABCDEFull, 8);                            // int64
    le(0x400921FB54442D18ull, 8);                            // double pi
    le(3, 1);                                                // text
    expected.insert(expected.end(), {'a', 'b', 'c'});
    const std::size_t nFirstHalf = expected.size();
    for (std::uint32_t i = 0; i < 20000; ++i) le(i * 0x01010101u, 4);
    const std::string big(300, 'z');
    le(0xFF, 1);
    le(300, 2);
    expected.insert(expected.end(), big.begin(), big.end());
    const std::string longest(254, 'y');  // the longest with a 1-byte length
    le(254, 1);
    expected.insert(expected.end(), longest.begin(), longest.end());

    for (const std::size_t nReserve : {std::size_t{0}, std::size_t{1}, std::size_t{5}, expected.size(), std::size_t{1} << 16}) {
        for (const bool bLookMidway : {false, true}) {
            SCOPED_TRACE("reserve " + std::to_string(nReserve) + (bLookMidway ? ", looked at midway" : ""));
            CArchive ar;
            ar.Reserve(nReserve);
            ar << std::int32_t{-7} << std::uint8_t{0xAB} << std::uint16_t{0xBEEF}
               << std::int64_t{0x0123456789ABCDEF} << 3.141592653589793 << std::string("abc");
            if (bLookMidway) {
                EXPECT_EQ(ar.GetBuffer(), std::vector<std::uint8_t>(expected.begin(), expected.begin() + nFirstHalf));
                EXPECT_EQ(ar.GetPosition(), nFirstHalf);
            }
            for (std::uint32_t i = 0; i < 20000; ++i) ar << i * 0x01010101u;
            ar << big << longest;
            EXPECT_EQ(ar.GetBuffer(), expected);
            EXPECT_EQ(ar.GetRemaining(), 0u);
            CArchive in(ar.GetBuffer());
            std::int32_t n = 0;
            in >> n;
            EXPECT_EQ(n, -7);
        }
    }
}

TEST(Archive, ClosedFileHoldsJustTheBytesAndTakesNoMore) {
    const auto dir = std::filesystem::temp_directory_path() / ("pux_archive_room-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "a.bin";
    {
        CArchive ar(path, CArchive::store);
        ar.Reserve(1 << 20);
        ar << std::int32_t{802} << std::string("ZELQA");
        ar.Close();
        EXPECT_THROW(ar << std::int32_t{1}, CArchiveException);
        EXPECT_THROW(ar.Write("x", 1), CArchiveException);
        EXPECT_EQ(ar.GetBuffer().size(), 10u);
    }
    EXPECT_EQ(std::filesystem::file_size(path), 10u);
    {
        // A file that cannot be written is an error, not a silent loss.
        CArchive ar(dir / "no-such-folder" / "b.bin", CArchive::store);
        ar << std::int32_t{1};
        try {
            ar.Close();
            ADD_FAILURE() << "closed";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::fileError);
        }
    }
    EXPECT_EQ(std::filesystem::file_size(path), 10u);
    std::filesystem::remove_all(dir);
}

TEST(Archive, RandomBytesNeverCrashTheReader) {
    std::mt19937 rng(12345);
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::uint8_t> bytes(rng() % 64);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(rng() % 4 == 0 ? 0xFF : rng());
        CArchive in(bytes);
        try {
            while (true) {
                std::string s;
                std::int32_t n = 0;
                CTime t;
                in >> s >> n >> t;
            }
        } catch (const CArchiveException&) {
        }
    }
}

class CSample : public CObject {
    DECLARE_DYNCREATE(CSample)
public:
    std::int32_t m_nValue = 0;
    void Serialize(CArchive& ar) override { ar.Exchange(m_nValue); }
};
IMPLEMENT_DYNCREATE(CSample, CObject)

TEST(Object, CreatedByRegisteredName) {
    CObject* p = CRuntimeClass::CreateObject("CSample");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CSample)));
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_NE(DynamicDowncast<CSample>(p), nullptr);
    delete p;
    EXPECT_EQ(CRuntimeClass::CreateObject("CNoSuchClass"), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject("CObject"), nullptr);  // not creatable
}

}  // namespace
