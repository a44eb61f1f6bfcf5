#pragma once
// Hand-written timetable archives of older format versions: the document header
// and the document-level items, each gated as the file format gates it, around an
// empty school year in the form that version carries.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "document/CPuxDoc.h"
#include "model/CRok.h"
#include "model/CSettings.h"
#include "records/CGrade.h"
#include "records/CPohlad.h"
#include "platform/CArchive.h"
#include "platform/MessageBox.h"

namespace docfix {

using Bytes = std::vector<std::uint8_t>;

/// What a fixture file holds besides the empty year.
struct SFixture {
    int nVersion = kCurrentFileVersion;
    std::string magic = "ZELQA";
    std::int32_t nOldSubjectNames = 0;
    std::int32_t nLegacyA = 7;  ///< read and reset to 0
    std::int32_t nLegacyD = 5;  ///< read and reset to 1
    std::int32_t nOptionWord2 = 0;
    std::int32_t nViewOption = 1;
    /// Selection names per list; a list beyond what the version carries is not written.
    std::vector<std::vector<std::string>> selections;
    bool bHideUnusedInSettings = true;  ///< the settings' first students-dialog option
    std::string password;
    std::vector<std::uint8_t> advisorFlags;  ///< written as they are (the count must suit the version)
    std::string positions = "1|2|3|";
    std::int32_t nShellValue = 42;
};

/// The empty year as a file of that version carries it: the duty generator's weights came
/// in with 115, the grade list with 249, the course-group list with 276; the views close the
/// year in 803, and 802 as this program writes it ends with the year's own parts ("PUXY" ...).
inline Bytes EmptyYearBytes(int nVersion) {
    CRok rok;
    CArchive ar;
    rok.Serialize(ar);
    Bytes year = ar.GetBuffer();
    const std::uint8_t mark[] = {'P', 'U', 'X', 'Y'};
    const auto itParts = std::find_end(year.begin(), year.end(), std::begin(mark), std::end(mark));
    EXPECT_NE(itParts, year.end());
    const Bytes ownParts(itParts, year.end());
    year.erase(itParts, year.end());
    // The view lists and the current view's position, as 803 closes the year with them.
    CArchive views;
    rok.m_lstPohlady.Serialize(views, &rok);
    rok.m_lstPohladySeminar.Serialize(views, &rok);
    views << static_cast<std::int32_t>(rok.m_lstPohlady.IndexOf(rok.GetCurrentPohlad()));
    const Bytes viewBytes = views.GetBuffer();
    CArchive grades;
    rok.m_lstGrades.Serialize(grades, &rok);
    const Bytes& g = grades.GetBuffer();
    // The year ends with the duty count, the 14 duty weights, the counts of students and
    // requests, of course groups, seminars and both relation lists.
    EXPECT_GE(year.size(), 140u);
    if (nVersion < 115) year.erase(year.end() - 24 - 112, year.end() - 24);
    if (nVersion < 276) year.erase(year.end() - 16, year.end() - 12);
    if (nVersion < 249) {
        auto it = std::search(year.begin(), year.end(), g.begin(), g.end());
        EXPECT_NE(it, year.end());
        year.erase(it, it + static_cast<std::ptrdiff_t>(g.size()));
    }
    if (nVersion >= 803) year.insert(year.end(), viewBytes.begin(), viewBytes.end());
    else if (nVersion == 802)
        year.insert(year.end(), ownParts.begin(), ownParts.end());
    return year;
}

inline void WriteFont(CArchive& ar, double dRatio) {
    ar << dRatio << std::int32_t{0} << std::uint8_t{0};
}

/// The card print settings with no styles, bell texts or teacher settings.
inline void WriteCardPrint(CArchive& ar, int v) {
    ar << std::int32_t{0} << std::int32_t{29};
    for (int k = 0; k < 29; ++k) {
        ar << std::int32_t{7};
        for (int i = 0; i < 7; ++i) ar << std::int32_t{-1};
        for (int i = 0; i < 7; ++i) ar << 0.0;
        ar << std::int32_t{k} << std::int32_t{1} << std::int32_t{1} << std::int32_t{1} << std::int32_t{5}
           << std::int32_t{0};
        if (v >= 118) ar << std::string() << std::string();
        if (v >= 266) ar << std::int32_t{0};
        if (v >= 267) ar << std::int32_t{0};
        if (v >= 313) ar << std::uint8_t{0} << std::uint8_t{1} << std::uint8_t{0} << std::int32_t{0};
        for (int f = 0; f < 4; ++f) WriteFont(ar, 0.0);
    }
    ar << std::int32_t{0};  // bell-time texts
    if (v >= 62) {
        ar << std::int32_t{29};
        for (int k = 0; k < 29; ++k) {
            ar << std::int32_t{k};
            WriteFont(ar, 0.05);
            WriteFont(ar, 0.03);
        }
        ar << std::int32_t{0};  // teacher settings
    }
    if (v >= 117) {
        ar << std::int32_t{29};
        for (int k = 0; k < 58; ++k) ar << std::int32_t{1};
    }
    if (v >= 121) {
        ar << std::int32_t{29};
        for (int k = 0; k < 58; ++k) ar << std::int32_t{0};
    }
}

inline int SelectionLists(int v) { return v <= 220 ? 4 : v <= 270 ? 5 : 6; }
inline int AdvisorFlags(int v) { return v < 326 ? 10 : v < 400 ? 12 : v < 802 ? 13 : 16; }

inline Bytes MakeFixture(const SFixture& f) {
    const int v = f.nVersion;
    CArchive ar;
    ar << static_cast<std::int32_t>(v);
    if (v >= 248) ar << f.magic;
    if (v >= kNewestReadableFileVersion + 1) return ar.GetBuffer();
    if (v >= 19) ar << f.nOldSubjectNames;
    if (v >= 2) ar << CTime(1000000000) << CTimeSpan(3600) << CTime(1100000000);
    const Bytes year = EmptyYearBytes(v);
    ar.Write(year.data(), year.size());
    if (v >= 3) ar << std::int32_t{1} << f.nOptionWord2 << std::int32_t{1} << std::int32_t{0} << std::int32_t{1};
    if (v >= 4) ar << std::int32_t{0} << std::int32_t{6} << std::int32_t{0} << std::int32_t{20};
    if (v >= 11) ar << f.nLegacyA;
    if (v >= 30) ar << std::string("legacy");
    if (v >= 41) ar << std::int32_t{0};
    if (v >= 60) ar << std::int32_t{0};
    if (v >= 48) ar << f.nLegacyD;
    if (v >= 50) ar << std::int32_t{1};
    if (v >= 53) WriteCardPrint(ar, v);
    if (v >= 60) ar << std::int32_t{99};  // reserved: dropped
    if (v >= 63) {
        ar << std::int32_t{11};
        for (int i = 0; i < 11; ++i) ar << std::int32_t{i};
    }
    if (v >= 104)
        for (int i = 0; i < SelectionLists(v); ++i) {
            const std::vector<std::string> names =
                i < static_cast<int>(f.selections.size()) ? f.selections[static_cast<std::size_t>(i)]
                                                          : std::vector<std::string>{};
            ar << static_cast<std::int32_t>(names.size());
            for (const std::string& name : names) {
                ar << "|" + name + "|" << name;
                if (v >= 256) ar << name;
            }
        }
    if (v >= 108) ar << f.nViewOption;
    if (v >= 123 && v != 200) {
        CSettings settings;
        settings.m_bHideUnused = f.bHideUnusedInSettings;
        CArchive s;
        settings.Serialize(s);
        Bytes b = s.GetBuffer();
        if (v < 250) b.resize(b.size() - 4);
        ar.Write(b.data(), b.size());
    }
    if (v >= 223) ar << std::int32_t{0};  // no print reports: the defaults are made
    if (v >= 255) {
        ar << static_cast<std::int32_t>(f.password.size());
        ar.Write(f.password.data(), f.password.size());
    }
    if (v >= 269) ar << std::string("type1") << std::string("type2") << std::string("extra1");
    if (v >= 294) ar << std::string("footer");
    if (v >= 295) ar << std::string("extra3");
    if (v >= 300) ar << std::string("saver");
    if (v >= 314) ar << std::int32_t{1} << std::int32_t{8000} << std::int32_t{1};
    if (v >= 316) {
        std::vector<std::uint8_t> flags = f.advisorFlags;
        flags.resize(static_cast<std::size_t>(AdvisorFlags(v)), 0);
        ar.Write(flags.data(), flags.size());
    }
    if (v >= 318) ar << std::string("created") << std::string("saved") << f.positions << std::string("9|");
    if (v >= 402) ar << f.nShellValue;
    if (v >= 248) ar << std::string("ZELQA_END");
    return ar.GetBuffer();
}

/// Loads the bytes into the document; the archive must be used up exactly.
inline bool Load(CPuxDoc& doc, const Bytes& bytes, std::size_t* pRemaining = nullptr) {
    CArchive ar(bytes);
    const bool bOk = SerializeDocument(&doc, ar);
    if (pRemaining) *pRemaining = ar.GetRemaining();
    return bOk;
}

/// Message boxes answered from a clean slate; quiet mode off.
struct ScopedBoxes {
    ScopedBoxes() {
        SetQuietMode(false);
        ClearQueuedAnswers();
        ClearAskedBoxes();
    }
    ~ScopedBoxes() {
        SetQuietMode(false);
        ClearQueuedAnswers();
        ClearAskedBoxes();
    }
};

}  // namespace docfix
