// The fixed location tables and their lookups by country name.

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>

#include "document/CLocationObject.h"

namespace {

// The per-continent counts add up to the table size: 61 + 50 + 52 + 44 + 15 + 29 = 251. Adding or
// moving a country therefore means changing its continent's count here, and the total too when a
// row is added.
TEST(LocationTables, HoldTheContinentsCountriesStatesAndSchoolTypes) {
    std::set<std::string> continents;
    for (const SContinentRow& row : GetContinentTable()) continents.insert(row.m_szKey);
    EXPECT_EQ(continents, (std::set<std::string>{"Africa", "Australia (Oceania)", "Asia", "Europe", "North America",
                                                 "South America"}));
    std::map<std::string, int> perContinent;
    for (const SCountryRow& row : GetCountryTable()) {
        ++perContinent[row.m_szContinent];
        // Ties the two tables together: a misspelt continent would leave its country without a
        // continent row, and so without a marker to fall back on.
        EXPECT_TRUE(continents.count(row.m_szContinent)) << row.m_szKey;
    }
    EXPECT_EQ(GetCountryTable().size(), 251u);
    EXPECT_EQ(perContinent, (std::map<std::string, int>{{"Africa", 61}, {"Europe", 50}, {"Asia", 52},
                                                        {"North America", 44}, {"South America", 15},
                                                        {"Australia (Oceania)", 29}}));
    // Checked with ASSERT because front() and back() below are undefined on an empty table.
    ASSERT_EQ(GetRegionTable().size(), 50u);
    EXPECT_STREQ(GetRegionTable().front().m_szName, "Alabama");
    EXPECT_STREQ(GetRegionTable().back().m_szName, "Wyoming");
    for (const SRegionRow& row : GetRegionTable()) {
        EXPECT_STREQ(row.m_szCountry, "United States");
        EXPECT_STRNE(row.m_szName, "District of Columbia");
    }
    ASSERT_EQ(GetSchoolTypeTable().size(), 5u);
}

// The codes follow one rule (the domain is "." and the lower-case two-letter code) but for the
// rows whose codes belong to another entity or to history.
TEST(LocationTables, CountryCodesFollowTheRuleButForTheListedRows) {
    // These rows are excused from the domain comparison only; the lengths of their codes are still
    // checked.
    const std::set<std::string> exceptions = {"United Kingdom", "Yugoslavia", "Kosovo", "Bonaire", "Saba",
                                              "Sint Eustatius", "Netherlands Antilles", "Guiana"};
    for (const SCountryRow& row : GetCountryTable()) {
        SCOPED_TRACE(row.m_szKey);
        const std::string code = row.m_szCode2;
        ASSERT_EQ(code.size(), 2u);
        EXPECT_EQ(std::string(row.m_szCode3).size(), 3u);
        std::string domain = ".";
        // The cast comes first because tolower is undefined for negative char values. For the code
        // "SK" the loop builds ".sk".
        for (char c : code) domain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!exceptions.count(row.m_szKey)) {
            EXPECT_EQ(row.m_szDomain, domain);
        }
        // Only Mexico may carry a position of its own. Every other country must leave it empty,
        // which is why the marker lookup falls back to the continent.
        if (std::string(row.m_szKey) != "Mexico") {
            EXPECT_STREQ(row.m_szPosition, "");
        }
    }
}

// The match is exact and case-sensitive: "Slovakia" gives "SK", while "slovakia" gives an empty
// string, as do an unknown and an empty name. Codes are not unique, since Zaire and Dem. Republic
// of the Congo both give "CD", so a code cannot be turned back into one country.
TEST(LocationTables, LookUpACountrysContinentAndCodeByItsExactName) {
    struct SCase {
        const char* country;
        const char* continent;
        const char* code;
    };
    const SCase cases[] = {
        {"Georgia", "Asia", "GE"},  // also a state, which these lookups never find
        {"Saba", "North America", "SA"},
        {"Sint Eustatius", "North America", "SE"},
        {"Zaire", "Africa", "CD"},
        {"Dem. Republic of the Congo", "Africa", "CD"},
        {"Kosovo", "Europe", "RS"},
        {"United Kingdom", "Europe", "GB"},
        {"East Timor", "Australia (Oceania)", "TL"},
        {"Slovakia", "Europe", "SK"},
        {"slovakia", "", ""},
        {"Atlantis", "", ""},
        {"", "", ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.country);
        EXPECT_EQ(GetContinentOfCountry(c.country), c.continent);
        EXPECT_EQ(GetCountryCode(c.country), c.code);
    }
}

// The country's own position wins, and it is found even when the continent is empty, as the second
// Mexico row shows. Canada has none and gets North America's point. When neither name is known,
// the answer is (0, 0) rather than an error.
TEST(LocationTables, PlaceTheMarkerAtTheCountryElseAtItsContinent) {
    struct SCase {
        const char* continent;
        const char* country;
        CPoint where;
    };
    const SCase cases[] = {
        {"North America", "Mexico", {180, 181}},
        {"North America", "Canada", {183, 121}},
        {"", "Mexico", {180, 181}},
        {"Europe", "", {438, 106}},
        {"Australia (Oceania)", "Fiji Islands", {702, 285}},
        {"", "", {0, 0}},
        {"Atlantis", "Atlantis", {0, 0}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.continent) + "/" + c.country);
        const CPoint p = GetLocationMapPosition(c.continent, c.country);
        EXPECT_EQ(p.x, c.where.x);
        EXPECT_EQ(p.y, c.where.y);
    }
    struct SText {
        const char* text;
        CPoint where;
    };
    // Each side of the comma is read as leading digits, and a missing number counts as 0: ",5"
    // gives (0, 5), "7" gives (7, 0), and the letters in "3x,4y" are ignored. An empty position
    // therefore reads as (0, 0).
    for (const SText& c : {SText{"12,34", {12, 34}}, SText{",5", {0, 5}}, SText{"7", {7, 0}}, SText{"", {0, 0}},
                           SText{"3x,4y", {3, 4}}}) {
        const CPoint p = ParseLocationPosition(c.text);
        EXPECT_EQ(p.x, c.where.x) << c.text;
        EXPECT_EQ(p.y, c.where.y) << c.text;
    }
}

// The region does not narrow the list: even "Texas" with Slovakia gives all five types. The ids
// are the row indexes 0 to 4, so reordering the table would change them, and the key stays empty.
TEST(LocationTables, OfferTheSlovakSchoolTypesForSlovakiaWhateverTheRegion) {
    for (const char* region : {"", "Bratislava", "Texas"}) {
        SCOPED_TRACE(region);
        const std::vector<CLocationObject> types = GetSchoolTypes("Slovakia", region);
        // Stops the test on a wrong size, because the loop and the checks after it index up to 4.
        ASSERT_EQ(types.size(), 5u);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(types[static_cast<std::size_t>(i)].m_nRecordId, i);
            EXPECT_EQ(types[static_cast<std::size_t>(i)].m_strName, GetSchoolTypeTable()[static_cast<std::size_t>(i)].m_szName);
            EXPECT_EQ(types[static_cast<std::size_t>(i)].m_strKey, "");
        }
        // The accented letters are written as escapes, so the expected text does not depend on the
        // encoding of the source file.
        EXPECT_EQ(types[0].m_strName, "Z\u00e1kladn\u00e1 \u0161kola");
        EXPECT_EQ(types[4].m_strName, "Malotriedka");
    }
    // Other countries, and no country at all, get an empty list and not a default set.
    EXPECT_TRUE(GetSchoolTypes("Czech Republic", "").empty());
    EXPECT_TRUE(GetSchoolTypes("", "").empty());
}

}  // namespace
