#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/CodePage.h"

namespace {

TEST(CodePage, RoundTripsAndMissingCharacters) {
    struct Case {
        int codePage;
        const char* utf8;
        const char* bytes;
    };
    const Case roundTrips[] = {
        {1250, "Žluťoučký kůň", "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2"},
        {1252, "Café €", "Caf\xE9 \x80"},
        {1251, "Привет ё", "\xCF\xF0\xE8\xE2\xE5\xF2 \xB8"},
        {1252, "plain ASCII", "plain ASCII"},
    };
    for (const Case& c : roundTrips) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf8ToCodePage(c.utf8, c.codePage), c.bytes);
        EXPECT_EQ(CodePageToUtf8(c.bytes, c.codePage), c.utf8);
    }

    const Case missing[] = {
        {1252, "aЖb", "a?b"},
        {1250, "Ж€", "?\x80"},
        {1251, "é", "?"},
        {1252, "日本", "??"},
    };
    for (const Case& c : missing) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf8ToCodePage(c.utf8, c.codePage), c.bytes);
    }
}

TEST(CodePage, NamesOfTheKnownPages) {
    const std::pair<int, const char*> cases[] = {{65001, "UTF-8"},  {874, "CP874"},   {950, "CP950"},
                                                 {1250, "CP1250"},  {1254, "CP1254"}, {1258, "CP1258"},
                                                 {28591, "ISO-8859-1"}, {28592, "ISO-8859-2"}};
    for (const auto& [nCodePage, pName] : cases) EXPECT_EQ(CodePageName(nCodePage), pName) << nCodePage;
}

TEST(CodePage, UnknownCodePageThrows) {
    for (int codePage : {0, 1234, 1249, 1259, 65000}) {
        SCOPED_TRACE(codePage);
        EXPECT_THROW(CodePageName(codePage), CCodePageError);
        EXPECT_THROW(Utf8ToCodePage("abc", codePage), CCodePageError);
        EXPECT_THROW(CodePageToUtf8("abc", codePage), CCodePageError);
    }
}

// The conversions are kept open between texts: one that stopped inside a character (a cut
// double-byte character, a letter the page lacks) must leave nothing behind for the next text,
// and threads converting at once must each get what a lone conversion gives.
TEST(CodePage, KeptConversionsStartFreshForEveryText) {
    const std::string kana = CodePageToUtf8("\x82\xA0\x82\xA2", 932);
    ASSERT_EQ(kana, "\xE3\x81\x82\xE3\x81\x84");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(CodePageToUtf8("a\x82", 932), "a\xEF\xBF\xBD");  // cut at its end
        EXPECT_EQ(CodePageToUtf8("\x82\xA0\x82\xA2", 932), kana);
        EXPECT_EQ(Utf8ToCodePage("\xE3\x81\x82\xD0\x96", 932, nullptr).substr(0, 2), "\x82\xA0");
        bool bLost = false;
        EXPECT_EQ(Utf8ToCodePage("aЖb", 1252, &bLost), "a?b");
        EXPECT_TRUE(bLost);
        EXPECT_EQ(Utf8ToCodePage("Café €", 1252), "Caf\xE9 \x80");
    }
    std::vector<std::thread> threads;
    std::vector<int> bad(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &bad, &kana] {
            for (int i = 0; i < 300; ++i) {
                if (CodePageToUtf8("\x82\xA0\x82\xA2", 932) != kana) ++bad[static_cast<std::size_t>(t)];
                if (Utf8ToCodePage("Žluťoučký", 1250) != "\x8Elu\x9Dou\xE8k\xFD") ++bad[static_cast<std::size_t>(t)];
                if (CodePageToUtf8("Caf\xE9", 1252) != "Café") ++bad[static_cast<std::size_t>(t)];
            }
        });
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(bad, std::vector<int>(4, 0));
}

}  // namespace

TEST(CodePage, MalformedUtf8NeverBecomesHiddenCharacters) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"\xC0\x80", u"\uFFFD\uFFFD"},          // overlong NUL
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
        {"\xF5\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
    EXPECT_EQ(Utf8ToCodePage("a\xFF", 65001), "a\xC3\xBF");  // stray byte taken as Latin-1
}

namespace {

/// What the system's iconv makes of a text, or nullopt where it stops (a byte or character the
/// page lacks): the yardstick of the program's own one-byte pages.
std::optional<std::string> IconvOf(const char* pTo, const char* pFrom, const std::string& text) {
    iconv_t cd = iconv_open(pTo, pFrom);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out(16 + text.size() * 4, '\0');
    auto* pIn = const_cast<char*>(text.data());
    std::size_t nIn = text.size();
    char* pOut = out.data();
    std::size_t nOut = out.size();
    const bool bOk = iconv(cd, &pIn, &nIn, &pOut, &nOut) != static_cast<std::size_t>(-1) &&
                     iconv(cd, nullptr, nullptr, &pOut, &nOut) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    if (!bOk) return std::nullopt;
    out.resize(out.size() - nOut);
    return out;
}

}  // namespace

// The one-byte pages are converted through the program's own tables: every byte of each, and
// every character of the Basic Multilingual Plane and the tag characters on the way back, as the
// system's iconv converts them (a byte it rejects becomes U+FFFD, a character it lacks '?').
TEST(CodePage, OneBytePagesConvertEveryByteAndCharacterAsIconvDoes) {
    for (int nCodePage : {874, 1250, 1251, 1252, 1253, 1254, 1257, 28591, 28592}) {
        SCOPED_TRACE(nCodePage);
        const std::string name = CodePageName(nCodePage);
        int nBad = 0;
        for (int b = 0; b < 256; ++b) {
            const std::string byte(1, static_cast<char>(b));
            const std::optional<std::string> want = IconvOf("UTF-8", name.c_str(), byte);
            if (CodePageToUtf8(byte, nCodePage) != want.value_or("\xEF\xBF\xBD") && nBad++ < 5)
                ADD_FAILURE() << "byte " << b;
        }
        std::string all;  // every byte above 127 the page defines, in one text
        for (int b = 128; b < 256; ++b)
            if (IconvOf("UTF-8", name.c_str(), std::string(1, static_cast<char>(b)))) all += static_cast<char>(b);
        EXPECT_EQ(CodePageToUtf8(all, nCodePage), IconvOf("UTF-8", name.c_str(), all).value_or("?"));
        EXPECT_EQ(Utf8ToCodePage(CodePageToUtf8(all, nCodePage), nCodePage), all);
        for (char32_t c = 0x80; c < 0xE0080; ++c) {
            if (c == 0xD800) c = 0xE000;
            if (c == 0x10000) c = 0xE0000;
            std::string utf8;
            AppendUtf8(utf8, c);
            const std::optional<std::string> want = IconvOf(name.c_str(), "UTF-8", utf8);
            bool bLost = false;
            const std::string got = Utf8ToCodePage(utf8, nCodePage, &bLost);
            if ((got != want.value_or("?") || bLost != !want.has_value()) && nBad++ < 5)
                ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c);
        }
        EXPECT_EQ(nBad, 0);
    }
    // A stray byte is taken as Latin-1 on the way to any page, as before.
    EXPECT_EQ(Utf8ToCodePage("a\xE9z", 1252), "a\xE9z");
    EXPECT_EQ(Utf8ToCodePage("\xE9", 1251), "?");
}
