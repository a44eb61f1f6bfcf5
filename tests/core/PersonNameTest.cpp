/*
 * Checks that a person's name is composed from first name, last name, prefix and suffix under a
 * numeric format code, and split back again. Split and Format wrap the two library functions so
 * that tables can compare whole Parts values. Fixed tables pin both directions, then a loop over
 * all codes shows that splitting undoes composing.
 */
#include <gtest/gtest.h>

#include "core/PersonName.h"

namespace {

struct Parts {
    std::string first, last, prefix, suffix;
    // Compares all four strings, so one EXPECT_EQ covers a whole split result.
    bool operator==(const Parts&) const = default;
};

// GoogleTest uses this to print a mismatch; the quotes make stray spaces visible.
std::ostream& operator<<(std::ostream& os, const Parts& p) {
    return os << "{F '" << p.first << "', L '" << p.last << "', P '" << p.prefix << "', S '" << p.suffix << "'}";
}

Parts Split(int nFormat, const std::string& fullName) {
    Parts p{"x", "x", "x", "x"};  // every output is overwritten
    SplitPersonName(nFormat, fullName, p.first, p.last, p.prefix, p.suffix);
    return p;
}

std::string Format(int nFormat, const Parts& p) { return FormatPersonName(nFormat, p.first, p.last, p.prefix, p.suffix); }

TEST(PersonName, ComposesEveryFormat) {
    const Parts all{"Jan", "Novák", "Ing.", "PhD."};
    // An empty last name still keeps its place, so code 0 with just "Jan" gives "Jan " with a
    // trailing space. In codes 4 to 6 the suffix goes in front and the prefix to the end.
    const struct { int format; Parts parts; const char* text; } cases[] = {
        {0, all, "Jan Novák"},
        {1, all, "Novák, Jan"},
        {2, all, "Novák Jan"},
        {3, all, "Ing. Jan Novák PhD."},
        {4, all, "PhD. Novák, Jan Ing."},
        {5, all, "PhD. Novák Jan Ing."},
        {6, all, "PhD. Novák Jan, Ing."},
        {7, all, "Ing. Novák Jan PhD."},
        // Missing parts drop with their separators; the last name always stays.
        {0, {"Jan", "", "", ""}, "Jan "},
        {1, {"", "Novák", "", ""}, "Novák"},
        {3, {"", "Novák", "", ""}, "Novák"},
        {3, {"Jan", "", "Ing.", ""}, "Ing. Jan "},
        {4, {"", "Novák", "Ing.", ""}, "Novák Ing."},
        {6, {"", "Novák", "Ing.", ""}, "Novák, Ing."},
        {7, {"Jan", "Novák", "", "CSc."}, "Novák Jan CSc."},
        // Codes outside 0..7 compose as code 0.
        {8, all, "Jan Novák"},
        {-1, all, "Jan Novák"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format(c.format, c.parts), c.text) << "code " << c.format;
}

TEST(PersonName, SplitsTitlesAndNames) {
    // A single word is taken as the last name. Code 1 splits at the comma, so "van Dijk" without
    // one is all last name, while code 0 gives the first word to the first name. Repeated spaces
    // shrink to one. In code 6 everything after the first comma is prefix, so "Bc., Xy" becomes
    // "Bc. Xy". Code 12 is unknown and splits like code 0.
    const struct { int format; const char* text; Parts parts; } cases[] = {
        {0, "Jan Novák", {"Jan", "Novák", "", ""}},
        {0, "  Jan   van  Dijk ", {"Jan", "van Dijk", "", ""}},
        {0, "Novák", {"", "Novák", "", ""}},
        {0, "", {"", "", "", ""}},
        {1, "Novák, Jan Peter", {"Jan Peter", "Novák", "", ""}},
        {1, "van Dijk", {"", "van Dijk", "", ""}},
        {2, "Novák Jan Peter", {"Jan Peter", "Novák", "", ""}},
        {3, "prof. Ing. Jan Novák, CSc.", {"Jan", "Novák", "prof. Ing.", "CSc."}},
        {3, "ing. Jan Novák", {"ing.", "Jan Novák", "", ""}},  // titles are case-sensitive
        {4, "PhD. Novák, Jan Ing.", {"Jan", "Novák", "Ing.", "PhD."}},
        {5, "Novák Jan Mgr.,", {"Jan", "Novák", "Mgr.", ""}},
        {6, "Novák Jan, Ing.", {"Jan", "Novák", "Ing.", ""}},
        {6, "Novák Jan, Bc., Xy", {"Jan", "Novák", "Bc. Xy", ""}},
        {7, "RNDr. Novák Ján Peter DrSc.", {"Ján Peter", "Novák", "RNDr.", "DrSc."}},
        {12, "Jan Novák", {"Jan", "Novák", "", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(Split(c.format, c.text), c.parts) << "code " << c.format << " '" << c.text << "'";
}

TEST(PersonName, SplitUndoesFormatInEveryCode) {
    // The samples use single-word names, because a last name of several words could not be told
    // from the first name in formats without a comma.
    const Parts samples[] = {
        {"Jan", "Novák", "Ing.", "PhD."},
        {"Eva", "Nováková", "doc. Ing.", "CSc."},
        {"Jan", "Novák", "", ""},
        {"", "Novák", "Mgr.", ""},
        {"", "Novák", "", ""},
    };
    for (int code = 0; code < kNameFormatCount; ++code) {
        // Taken by value, since the titles may be cleared below and the next code needs the sample
        // intact.
        for (Parts p : samples) {
            // Without this the expected value would still hold titles that the text never
            // contained, and the comparison would fail for codes 0 to 2.
            if (code <= 2) p.prefix = p.suffix = "";  // these formats do not write titles
            EXPECT_EQ(Split(code, Format(code, p)), p) << "code " << code << " '" << Format(code, p) << "'";
        }
    }
}

}  // namespace
