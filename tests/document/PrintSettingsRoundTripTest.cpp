// The document's print settings and print reports come back byte for byte: the demo school
// (and any timetable named in PUX_ROUND_TRIP_FILES, colon-separated: the converted FET
// schools) saves as it loaded (all but the header's time stamps), and a document written at every format version where
// a print field comes or goes saves the same bytes again after one load.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "DocumentFixtures.h"
#include "DocumentLayoutVisitors.h"
#include "document/CPuxDoc.h"
#include "platform/FileUtil.h"
#include "platform/MessageBox.h"
#include "printing/CPrintKartyManag.h"
#include "printing/render/CTlacZostava.h"

namespace {

using docfix::Bytes;
using docfix::Load;

/// The bytes between the file's header (version, magic text, flag, creation time, editing
/// time and save time: 42 bytes) and its closing stamps (the creation stamp, then the save
/// stamp and the usage counters), which a save writes anew.
Bytes PrintRoundTripBody(const Bytes& bytes, const std::string& stampCreated) {
    constexpr std::size_t kHeader = 4 + 6 + 4 + 12 + 4 + 12;
    Bytes stamp{static_cast<std::uint8_t>(stampCreated.size())};
    stamp.insert(stamp.end(), stampCreated.begin(), stampCreated.end());
    // The first occurrence: the save stamp that follows may read the same within one second.
    const auto at =
        std::search(bytes.begin() + std::min(bytes.size(), kHeader), bytes.end(), stamp.begin(), stamp.end());
    if (bytes.size() <= kHeader || at == bytes.end() || at < bytes.begin() + kHeader) return bytes;
    return Bytes(bytes.begin() + kHeader, at);
}

/// Loads the bytes, saves them, loads and saves again: the two saves are equal; answers the
/// first save.
Bytes PrintRoundTripTwice(const Bytes& bytes, const std::string& what) {
    CPuxDoc first;
    EXPECT_TRUE(Load(first, bytes)) << what;
    const Bytes saved = first.SaveToBytes();
    CPuxDoc second;
    EXPECT_TRUE(Load(second, saved)) << what;
    const Bytes again = PrintRoundTripBody(second.SaveToBytes(), second.m_strStampCreated);
    const Bytes once = PrintRoundTripBody(saved, first.m_strStampCreated);
    std::size_t nAt = 0;
    while (nAt < again.size() && nAt < once.size() && again[nAt] == once[nAt]) ++nAt;
    EXPECT_TRUE(again == once) << what << ": a second save differs from byte " << nAt + 42 << " of "
                               << once.size() + 42;
    EXPECT_EQ(second.m_Zostavy.GetCount(), first.m_Zostavy.GetCount()) << what;
    return saved;
}

}  // namespace

TEST(PrintSettingsRoundTrip, DemoAndNamedSchoolsSaveAsTheyLoaded) {
    SetQuietMode(true);
    std::vector<std::string> files = {(GetProgramDataFolder() / "demos" / "demo.pux").string()};
    if (const char* p = std::getenv("PUX_ROUND_TRIP_FILES")) {
        std::istringstream in(p);
        for (std::string f; std::getline(in, f, ':');)
            if (!f.empty()) files.push_back(f);
    }
    for (const std::string& file : files) {
        bool ok = false;
        const std::string text = ReadFileToString(file, &ok);
        ASSERT_TRUE(ok) << file;
        const Bytes bytes(text.begin(), text.end());
        CPuxDoc doc;
        ASSERT_TRUE(Load(doc, bytes)) << file;
        if (doc.m_nFileVersion == kCurrentFileVersion) {
            const Bytes saved = PrintRoundTripBody(doc.SaveToBytes(), doc.m_strStampCreated);
            const Bytes body = PrintRoundTripBody(bytes, doc.m_strStampCreated);
            EXPECT_LT(body.size() + 100, bytes.size()) << file << ": the stamps were not found";
            std::size_t nAt = 0;
            while (nAt < saved.size() && nAt < body.size() && saved[nAt] == body[nAt]) ++nAt;
            EXPECT_TRUE(saved == body) << file << " does not save as it loaded: from byte " << nAt + 42 << " of "
                                       << bytes.size() << " (" << saved.size() + 42 << " saved)";
        }
        PrintRoundTripTwice(bytes, file);
    }
    SetQuietMode(false);
}

TEST(PrintSettingsRoundTrip, EveryPrintGateSavesTheSameBytesAgain) {
    SetQuietMode(true);
    for (int nGate : {118, 220, 223, 226, 230, 235, 237, 246, 266, 267, 313, 317, 325}) {
        for (int v : {nGate - 1, nGate}) {
            doclayout::LayoutFixtureWriter writer(v);
            doclayout::LayoutDocument(writer);
            CPuxDoc doc;
            ASSERT_TRUE(Load(doc, writer.GetBytes())) << "version " << v;
            // The manager keeps one grid and one header of each of the 29 print kinds.
            EXPECT_EQ(doc.m_pCardPrint->m_aGrid.size(), 29u);
            for (int k = 0; k < 29; ++k) EXPECT_EQ(doc.m_pCardPrint->m_aGrid[static_cast<std::size_t>(k)].m_nKind, k);
            PrintRoundTripTwice(writer.GetBytes(), "version " + std::to_string(v));
        }
    }
    SetQuietMode(false);
}
