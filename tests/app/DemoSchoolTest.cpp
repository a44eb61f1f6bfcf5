// The bundled demo school loads with this program's reader, and its summary shows that
// the rooms and classes answer their cards and lessons.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/PuxCommand.h"
#include "document/CPuxDoc.h"
#include "support/PlacementAudit.h"
#include "platform/MessageBox.h"

TEST(DemoSchool, LoadsAndItsRecordsAnswerTheirQueries) {
    const char* pszData = std::getenv("PUX_DATA_DIR");
    // Checked before use, because building a path from a null pointer is undefined.
    ASSERT_NE(pszData, nullptr);
    const std::filesystem::path demo = std::filesystem::path(pszData) / "demos" / "demo.pux";
    ASSERT_TRUE(std::filesystem::is_regular_file(demo)) << demo;
    std::ostringstream out, err;
    ASSERT_EQ(RunPuxCommand({demo.string()}, out, err), 0) << err.str();
    const std::string text = out.str();
    // The line end belongs to the searched text, so 58 does not also match a number such as 580.
    // These three counts are tied to the bundled demo file and change with it.
    EXPECT_NE(text.find("Rooms with cards: 58\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Classes with lessons: 25\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Supervision duties: 30\n"), std::string::npos) << text;
}

TEST(DemoSchool, PlacementIsATimetable) {
    const char* pszData = std::getenv("PUX_DATA_DIR");
    ASSERT_NE(pszData, nullptr);
    // Quiet mode is set before the document is read, as no dialog answers are queued here.
    SetQuietMode(true);
    CPuxDoc doc;
    ASSERT_TRUE(doc.ReadDocumentFile((std::filesystem::path(pszData) / "demos" / "demo.pux").string()))
        << doc.GetLastError();
    ASSERT_NE(doc.m_pRok, nullptr);
    const SPlacementAudit a = AuditPlacement(*doc.m_pRok);
    // An empty timetable would pass all the zero checks below, so more than half of the cards must
    // be placed for them to mean anything.
    EXPECT_GT(a.nPlaced, doc.m_pRok->m_lstKarty.GetCount() / 2);
    EXPECT_EQ(a.nOutside, 0);
    EXPECT_EQ(a.nTeacherClashes, 0);
    EXPECT_EQ(a.nGroupClashes, 0);
    EXPECT_EQ(a.nRoomOverflows, 0);
    EXPECT_EQ(a.nOnTimeOff, 0);
}
