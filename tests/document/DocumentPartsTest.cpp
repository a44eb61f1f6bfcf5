// The small objects around the document: usage counters, saved selections, the
// feedback counters, a Hebrew new document, and the command line's summary.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "DocumentFixtures.h"
#include "document/CPositionsRecord.h"
#include "document/CVyberVeci.h"
#include "document/DocumentSummary.h"
#include "model/CRok.h"
#include "online/CFeedback.h"
#include "platform/Translate.h"
#include "records/CTrieda.h"

using namespace docfix;

// Pins the text form in both directions. Writing gives 17 counters, each followed by "|", so the
// text also ends in a separator; parsing overwrites counters only as far as the text reaches.
TEST(PositionsRecord, TextForm) {
    PositionsRecord r;
    ClearPositionsRecord(r);
    EXPECT_EQ(FormatPositionsRecord(r), "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|");
    r.m_nCounters[5] = 3;
    EXPECT_EQ(FormatPositionsRecord(r), "0|0|0|0|0|3|0|0|0|0|0|0|0|0|0|0|0|");

    struct Case {
        const char* pszText;
        std::array<std::int32_t, 4> first;  ///< counters 0..3 after parsing into all 5s
        std::int32_t nLast;                  ///< counter 16
    };
    // In the third text the tokens are 1, 2 and x, so counter 2 reads 0 from "x" while counter 3
    // gets its 0 as the first counter without a token. In the fourth, "12abc" counts as 12 and the
    // 0 in counter 2 is again that of the missing token.
    const Case cases[] = {
        {"", {5, 5, 5, 5}, 5},                        // empty: nothing changes
        {"7|", {7, 0, 5, 5}, 5},                      // the first counter without a token gets 0, the rest keep
        {"||1|||2|x|", {1, 2, 0, 0}, 5},              // runs of "|" are one; a non-number reads 0
        {"-4|12abc|", {-4, 12, 0, 5}, 5},             // C number rules
        {"1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|9|8|", {1, 1, 1, 1}, 9},  // tokens beyond the 17th are ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszText);
        PositionsRecord p;
        // Filled with 5 so that a counter the parser left alone differs from one it set to 0.
        p.m_nCounters.fill(5);
        ParsePositionsRecord(p, c.pszText);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(p.m_nCounters[i], c.first[i]) << i;
        EXPECT_EQ(p.m_nCounters[16], c.nLast);
    }
}

// Checks both directions between a list of records and a saved selection: the key names each
// picked class, and the display text joins neighbours in the year into ranges.
TEST(Selections, BuildAndMatch) {
    CPuxDoc doc;
    CRok& rok = *doc.m_pRok;
    // The order of adding matters: positions 0 to 4 must be 1A, 1B, 1C, 2A, 2B, because the rest
    // of the test picks classes by position.
    for (const char* name : {"1A", "1B", "1C", "2A", "2B"}) {
        auto* pTrieda = new CTrieda;
        pTrieda->SetName(name);
        pTrieda->SetShortName(name);
        rok.AddTrieda(pTrieda, false);
    }
    auto Class = [&rok](int i) { return static_cast<CObject*>(rok.m_lstTriedy.GetAt(i)); };
    CObList picked;
    // Position 3 (2A) is left out, so 1A to 1C form a run and 2B stands alone in the display text.
    for (int i : {0, 1, 2, 4}) picked.AddTail(Class(i));
    CVyberVeci sel(&rok);
    doc.BuildSelection(sel, 0, picked);
    EXPECT_EQ(sel.m_strKey, "|1A|1B|1C|2B|");
    EXPECT_EQ(sel.m_strDisplay, "1A-1C, 2B");

    CObList two;
    two.AddTail(Class(3));
    two.AddTail(Class(4));
    CVyberVeci pair(&rok);
    doc.BuildSelection(pair, 0, two);
    // Two neighbours are already written as a range, not as "2A, 2B".
    EXPECT_EQ(pair.m_strDisplay, "2A-2B");
    CVyberVeci none(&rok);
    doc.BuildSelection(none, 0, CObList());
    EXPECT_EQ(none.m_strKey, "");

    CObList matched;
    sel.m_strKey = "|2B|1A|";  // the year's order, not the key's
    doc.MatchSelection(matched, 0, sel);
    ASSERT_EQ(matched.GetCount(), 2);
    EXPECT_EQ(matched.GetAt(0), Class(0));
    EXPECT_EQ(matched.GetAt(1), Class(4));
    // The list still holds the two classes of the call before, so this also shows that matching
    // empties its output list first. The key is unchanged; only the kind, 4 instead of 0, makes it
    // find nothing.
    doc.MatchSelection(matched, 4, sel);
    EXPECT_TRUE(matched.IsEmpty());
}

// The same single item stays in list 0 throughout and only the mode changes, so the different
// answers come from the mode alone.
TEST(Selections, SelectorModes) {
    CPuxDoc doc;
    doc.m_Selector.m_Lists[0].AddTail(doc.m_pRok);
    doc.m_Selector.m_nMode = 1;
    EXPECT_TRUE(doc.HasSelectorItems());
    doc.m_Selector.m_nMode = 5;
    EXPECT_FALSE(doc.HasSelectorItems());
    doc.m_Selector.m_nMode = 2;
    EXPECT_FALSE(doc.HasSelectorItems());
}

// The stored count decides how many numbers are read, whatever the size of the array. Counters
// beyond the stored count become 0, and stored numbers beyond the array must still be read past.
TEST(Feedback, CountersTakeWhatTheFileHas) {
    for (int nCount : {3, 11, 14}) {
        SCOPED_TRACE(nCount);
        CArchive out;
        out << static_cast<std::int32_t>(nCount);
        for (int i = 0; i < nCount; ++i) out << static_cast<std::int32_t>(i + 1);
        out << std::int32_t{777};  // what follows in the file
        CFeedback feedback;
        // The 9s must all disappear: unlike the parsing of a positions record, loading sets
        // counters the file does not have to 0. With a count of 3 the result is 1, 2, 3 and then
        // zeros.
        feedback.m_nCounters.fill(9);
        CArchive in(out.GetBuffer());
        feedback.Serialize(in);
        for (int i = 0; i < CFeedback::kCounters; ++i)
            EXPECT_EQ(feedback.m_nCounters[static_cast<std::size_t>(i)], i < nCount ? i + 1 : 0);
        std::int32_t next = 0;
        in >> next;
        // Reading too few or too many numbers would leave the archive at the wrong place, and the
        // marker would not come out here.
        EXPECT_EQ(next, 777);
    }
}

TEST(NewDocument, HebrewInterfacePreparesTheWeek) {
    const char old = GetLanguageLetter();
    // The letter has to be set before the document is constructed, since the constructor prepares
    // the year. It is shared by the whole process, so the old one is put back at once and later
    // tests do not inherit it.
    SetLanguageLetter('B');
    CPuxDoc doc;
    SetLanguageLetter(old);
    EXPECT_EQ(doc.m_pRok->GetTermCount(), 1);
    EXPECT_EQ(doc.m_pRok->GetTyzdenCount(), 1);
    EXPECT_EQ(doc.m_pRok->GetDenCount(), 6);
    EXPECT_EQ(doc.m_pRok->GetPeriodCount(), 9);
    EXPECT_EQ(doc.m_bViewOption, 1);
    EXPECT_EQ(doc.m_pRok->m_nHebrewOptionA, 1);
    EXPECT_EQ(doc.m_pRok->m_nHebrewDayOption, 6);
}

// Runs the command in-process and checks its exit codes: 0 for success, 2 for a call without
// arguments and 1 for a file it cannot read.
TEST(CommandLine, SummaryVersionAndRefusals) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("pux-doc-cli-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Both texts are replaced on each call, so the checks after a call see only what that call
    // printed.
    auto Run = [](std::vector<std::string> args, std::string& out, std::string& err) {
        std::ostringstream o, e;
        const int rc = RunPuxCommand(args, o, e);
        out = o.str();
        err = e.str();
        return rc;
    };
    std::string out, err;
    EXPECT_EQ(Run({"--version"}, out, err), 0);
    // Searching backwards from position 0 can match only at the start, so this is a "begins with"
    // test and more text may follow the version.
    EXPECT_EQ(out.rfind("pux 0.1.0", 0), 0u);
    EXPECT_EQ(Run({}, out, err), 2);

    CPuxDoc doc;
    doc.m_pRok->SetSchoolYearText("Hill School");
    // A text that is easy to recognise, so that the search in the printed summary can show that
    // the password is not in it.
    doc.m_strPassword = "hidden-pw";
    auto* pTrieda = new CTrieda;
    pTrieda->SetName("1A");
    doc.m_pRok->AddTrieda(pTrieda, false);
    const std::string good = (dir / "good.pux").string();
    {
        CArchive ar(fs::path(good), CArchive::store);
        SerializeDocument(&doc, ar);
        ar.Close();
    }
    ASSERT_EQ(Run({good}, out, err), 0) << err;
    EXPECT_NE(out.find("School: Hill School\n"), std::string::npos);
    EXPECT_NE(out.find("Classes: 1\n"), std::string::npos);
    EXPECT_NE(out.find("Placed cards: 0\n"), std::string::npos);
    EXPECT_NE(out.find("Rooms with cards: 0\n"), std::string::npos);
    EXPECT_NE(out.find("Classes with lessons: 0\n"), std::string::npos);
    EXPECT_EQ(out.find("hidden-pw"), std::string::npos);

    // Each fixture changes one field of the default one, so each refusal has a single cause.
    SFixture newer;
    newer.nVersion = 900;
    SFixture word;
    word.magic = "WORD";
    for (const auto& [name, bytes] : {std::pair{"newer.pux", MakeFixture(newer)}, std::pair{"word.pux", MakeFixture(word)}}) {
        const std::string path = (dir / name).string();
        // The stream is a temporary: it is closed at the end of this statement, before the command
        // opens the file. Binary mode keeps the bytes unchanged.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        EXPECT_EQ(Run({path}, out, err), 1) << name;
        // A refusal names the file on the error stream and leaves the normal output empty, with no
        // half-printed summary.
        EXPECT_NE(err.find(path), std::string::npos) << err;
        EXPECT_TRUE(out.empty());
    }
    EXPECT_EQ(Run({(dir / "missing.pux").string()}, out, err), 1);
    fs::remove_all(dir);
}
