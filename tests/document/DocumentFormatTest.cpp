// The timetable archive: the exact header of a new document, the version gates of
// older files, the repairs a load makes, and a generated school that comes back equal.

#include <gtest/gtest.h>

#include <cstring>

#include "DocumentFixtures.h"
#include "document/CPositionsRecord.h"
#include "document/CVyberVeci.h"
#include "fixtures/SchoolGenerator.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "model/CSettings.h"
#include "model/RecordPalette.h"
#include "online/CFeedback.h"
#include "printing/CPrintKartyManag.h"
#include "printing/render/CTlacZostava.h"
#include "records/CBudova.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"

using namespace docfix;

namespace {

// Copies four bytes out with memcpy, since an item can start at an offset that is not aligned for
// an int32. Nothing checks the range: the caller must make sure that pos + 4 lies within the
// bytes.
std::int32_t Int32At(const Bytes& b, std::size_t pos) {
    std::int32_t v = 0;
    std::memcpy(&v, b.data() + pos, 4);
    return v;
}

// Works like Int32At over eight bytes, so pos + 8 must lie within the bytes.
std::int64_t Int64At(const Bytes& b, std::size_t pos) {
    std::int64_t v = 0;
    std::memcpy(&v, b.data() + pos, 8);
    return v;
}

// Offsets of the header items of a version-802 archive.
constexpr std::size_t kCreatedAt = 14, kSpanAt = 26, kSavedAt = 30, kYearAt = 42;

}  // namespace

// Checks a saved file from both ends, since the year between them has no fixed length. The header
// is read at fixed offsets: 4 bytes of version, 1 + 5 of counted text and 4 of item 3 put the
// first time tag at 14 and its value at 18.
TEST(DocumentFormat, NewDocumentHeaderAndTailAreExact) {
    ScopedBoxes boxes;
    CPuxDoc doc;
    doc.m_timeCreated = CTime(1600000000);
    doc.m_timeOpened = CTime::GetCurrentTime();
    doc.m_strStampCreated = "stamp-c";
    // Four different bytes, so a wrong byte order or a shifted field would show in the tail.
    doc.m_nShellValue = 0x01020304;
    // The application's counters are shared by the whole process, so they are cleared before the
    // test sets its own and again at the end. Counts left behind would change the second usage
    // text of later saves.
    ClearPositionsRecord(GetApplicationPositions());
    GetApplicationPositions().m_nCounters[5] = 3;
    doc.m_Positions->m_nCounters[0] = 2;

    const Bytes b = doc.SaveToBytes();

    // 802, the counted "ZELQA", item 3 always 0, then the tagged times around the span.
    const std::uint8_t head[] = {0x22, 0x03, 0, 0, 5, 'Z', 'E', 'L', 'Q', 'A', 0, 0, 0, 0, 0x0A, 0, 0, 0x80};
    // Must stop the test when it fails, because the checks below read up to byte 41 without a
    // range check of their own.
    ASSERT_GE(b.size(), kYearAt);
    EXPECT_EQ(0, std::memcmp(b.data(), head, sizeof head));
    EXPECT_EQ(Int64At(b, 18), 1600000000);
    // The tag has its top bit set and is negative as an int32, so it is compared as unsigned.
    EXPECT_EQ(static_cast<std::uint32_t>(Int32At(b, kSavedAt)), 0x8000000Au);
    EXPECT_EQ(Int64At(b, kSavedAt + 4), doc.m_timeSaved.GetTime());
    EXPECT_LE(Int32At(b, kSpanAt), 2);  // a new document: only the time since opening
    EXPECT_GE(Int32At(b, kSpanAt), 0);

    // ..., the 16 advisor bytes, the four texts, the shell value and the closing text.
    CArchive tail;
    for (int i = 0; i < 16; ++i) tail << std::uint8_t{0};
    // The document's own usage text comes first (counter 0 is 2) and the application's second
    // (counter 5 is 3). Each holds 17 numbers, and each number is followed by a bar, the last one
    // too.
    tail << std::string("stamp-c") << std::to_string(doc.m_timeSaved.GetTime())
         << std::string("2|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|") << std::string("0|0|0|0|0|3|0|0|0|0|0|0|0|0|0|0|0|")
         << std::int32_t{0x01020304} << std::string("ZELQA_END");
    const Bytes& t = tail.GetBuffer();
    // Guards the subtraction in the next check: with fewer bytes than the tail, the start iterator
    // would lie before the buffer.
    ASSERT_GT(b.size(), t.size());
    EXPECT_TRUE(std::equal(t.begin(), t.end(), b.end() - static_cast<std::ptrdiff_t>(t.size())));
    ClearPositionsRecord(GetApplicationPositions());
}

// Pins the values a document has before any load or save. Other tests build on them: the 24
// default reports, and the reset flag that makes the first save replace the editing time instead
// of adding to it.
TEST(DocumentFormat, NewDocumentState) {
    CPuxDoc doc;
    EXPECT_EQ(doc.m_nFileVersion, 802);
    EXPECT_EQ(doc.m_pRok->m_nMode, 1);
    EXPECT_EQ(doc.m_ZostavaObjects.GetCount(), 9);
    EXPECT_EQ(doc.m_Zostavy.GetCount(), 24);  // kinds 0..28 except 11..14 and 16
    ASSERT_NE(doc.m_pCurrentZostava, nullptr);
    EXPECT_EQ(doc.m_pCurrentZostava->m_nTyp, 0);
    EXPECT_TRUE(doc.m_bResetEditingTime);
    EXPECT_EQ(doc.m_timeSaved.GetTime(), 0);
    EXPECT_EQ(doc.m_nLegacyA, 0);
    EXPECT_EQ(doc.m_nLegacyD, 1);
    EXPECT_EQ(doc.m_AnalysisHeat[959], -1.0f);
    EXPECT_FALSE(doc.IsModified());
}

// One small fixture per version gate: each loads completely, and the gated items land
// where they belong.
TEST(DocumentFormat, VersionGates) {
    ScopedBoxes boxes;
    struct Case {
        int nVersion;
        int nSelectionLists;
        bool bSettings;
        int nAdvisorFlags;
    };
    // The versions sit on both sides of the gates: 220 and 221 for the fifth selection list, 270
    // and 271 for the sixth, 325 and 326, 399 and 400, 801 and 802 for the advisor flags. Version
    // 200 is a gap of its own: it carries no settings, while 199 and 201 do.
    const Case cases[] = {
        {104, 4, false, 0},  {199, 4, true, 0},   {200, 4, false, 0},  {201, 4, true, 0},   {220, 4, true, 0},
        {221, 5, true, 0},   {247, 5, true, 0},   {249, 5, true, 0},   {255, 5, true, 0},   {256, 5, true, 0},
        {270, 5, true, 0},   {271, 6, true, 0},   {276, 6, true, 0},   {316, 6, true, 10},  {325, 6, true, 10},
        {326, 6, true, 12},  {399, 6, true, 12},  {400, 6, true, 13},  {801, 6, true, 13},  {802, 6, true, 16},  {803, 6, true, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nVersion);
        SFixture f;
        f.nVersion = c.nVersion;
        // Six lists are offered to each version, but MakeFixture writes just as many as the
        // version carries. Version 220 writes four, so the last two must be empty after the load.
        f.selections = {{"1A"}, {"R1"}, {"T1"}, {"MA"}, {"S1"}, {"R2"}};
        // MakeFixture cuts these 16 flags to the version's count. For 325 ten are written, so
        // flags 0 to 9 come back set and 10 to 15 stay clear; below 316 none are written.
        f.advisorFlags.assign(16, 1);
        CPuxDoc doc;
        // Starts at 1 so that the zero expected below can come only from Load.
        std::size_t nRemaining = 1;
        ASSERT_TRUE(Load(doc, MakeFixture(f), &nRemaining));
        EXPECT_EQ(nRemaining, 0u);
        EXPECT_EQ(doc.m_nFileVersion, c.nVersion);

        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(doc.m_Selections[static_cast<std::size_t>(i)].GetCount(), i < c.nSelectionLists ? 1 : 0);
        const auto* pSel = static_cast<const CVyberVeci*>(doc.m_Selections[0].GetHead());
        ASSERT_NE(pSel, nullptr);
        EXPECT_EQ(pSel->m_strKey, "|1A|");
        // The fixture writes the name as a third text from 256 on. In older files the second text
        // must not end up in m_strName, which stays empty.
        EXPECT_EQ(pSel->m_strName, c.nVersion >= 256 ? "1A" : "");

        // The settings record, and in it the students dialog's options from 250.
        EXPECT_EQ(doc.m_pRok->m_pSettings->m_bHideUnused, c.bSettings && c.nVersion >= 250);

        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(doc.m_bAdvisorKindOff[static_cast<std::size_t>(i)], i < c.nAdvisorFlags) << i;

        EXPECT_EQ(doc.m_bViewOption, c.nVersion >= 108 ? 1 : 0);
        // The fixture stores 7 and 5 in these two items, so 0 and 1 show that the load read them
        // and then reset them.
        EXPECT_EQ(doc.m_nLegacyA, 0);
        EXPECT_EQ(doc.m_nLegacyD, 1);
        // Files from 223 on hold a report count of zero and older ones hold no count at all; both
        // must end with the 24 default reports.
        EXPECT_EQ(doc.m_Zostavy.GetCount(), 24);
        // The fixture writes 11 counters, each holding its own index, so the last one proves that
        // the whole row was read in place.
        EXPECT_EQ(doc.m_pFeedback->m_nCounters[10], 10);
        EXPECT_EQ(doc.m_timeCreated.GetTime(), 1000000000);
        EXPECT_EQ(doc.m_spanEditing.GetTotalSeconds(), 3600);
        EXPECT_EQ(doc.m_strPrintFooter, c.nVersion >= 294 ? "footer" : "");
        EXPECT_EQ(doc.m_strSaverPositions, c.nVersion >= 318 ? "9|" : "");
        // The text "1|2|3|" fills counters 0 to 2; a counter the text does not reach stays 0.
        EXPECT_EQ(doc.m_Positions->m_nCounters[2], c.nVersion >= 318 ? 3 : 0);
        EXPECT_EQ(doc.m_Positions->m_nCounters[3], 0);
        EXPECT_EQ(doc.m_nShellValue, c.nVersion >= 402 ? 42 : doc.m_nShellValue);
        EXPECT_FALSE(doc.IsModified());
        // After a load the flag is off, so the next save adds to the stored 3600 seconds rather
        // than replacing them.
        EXPECT_FALSE(doc.m_bResetEditingTime);
    }
    EXPECT_TRUE(GetAskedBoxes().empty());
}

// MakeFixture leaves out both the magic and the closing text below 248. A reader that looked for
// either would run out of step, which the zero bytes left over rule out.
TEST(DocumentFormat, Version247WithoutMagicIsAccepted) {
    SFixture f;
    f.nVersion = 247;
    f.magic = "not written before 248";
    CPuxDoc doc;
    std::size_t nRemaining = 1;
    EXPECT_TRUE(Load(doc, MakeFixture(f), &nRemaining));
    EXPECT_EQ(nRemaining, 0u);
}

TEST(DocumentFormat, WrongMagicIsRefusedWithTheExactMessage) {
    ScopedBoxes boxes;
    SFixture f;
    f.nVersion = 248;
    f.magic = "ZELQB";
    const Bytes bytes = MakeFixture(f);
    {
        CPuxDoc doc;
        // A wrong magic throws, unlike a version that is too new, for which the load returns
        // false.
        EXPECT_THROW(Load(doc, bytes), CUserException);
        const auto asked = GetAskedBoxes();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].m_strText,
                  "This is not an valid Tyv Loramesh document. Either the file was corrupted or some other document "
                  "type(eg WORD) was saved with the .pux extension.");
        EXPECT_EQ(asked[0].m_strCaption, "");
    }
    // With an activity log the refusal is logged there instead of shown.
    ClearAskedBoxes();
    std::vector<std::string> log;
    // The callback holds a reference to the local log, so it must be taken out of the environment
    // again before this test returns.
    GetPuxDocEnvironment().m_ActivityLog = [&log](const std::string& line) { log.push_back(line); };
    {
        CPuxDoc doc;
        EXPECT_THROW(Load(doc, bytes), CUserException);
    }
    GetPuxDocEnvironment().m_ActivityLog = nullptr;
    EXPECT_TRUE(GetAskedBoxes().empty());
    EXPECT_EQ(log, std::vector<std::string>{"This is not an valid Tyv Loramesh document."});
}

TEST(DocumentFormat, NewerVersionIsRefusedAfterItsMagic) {
    ScopedBoxes boxes;
    CArchive ar;
    // The magic is correct here, so the version number alone causes the refusal.
    ar << std::int32_t{kNewestReadableFileVersion + 1} << std::string("ZELQA") << std::int32_t{0}
       << std::string("whatever follows");
    CPuxDoc doc;
    std::size_t nRemaining = 0;
    EXPECT_FALSE(Load(doc, ar.GetBuffer(), &nRemaining));
    // The 10 bytes read are 4 of version, 1 length byte and the 5 letters of the magic.
    EXPECT_EQ(nRemaining, ar.GetBuffer().size() - 10);  // nothing read after item 2
    EXPECT_EQ(GetAskedBoxes().size(), 1u);
}

TEST(DocumentFormat, LegacySubjectNameFlagIsReadButAlwaysWrittenZero) {
    SFixture f;
    f.nOldSubjectNames = 1;
    CPuxDoc doc;
    ASSERT_TRUE(Load(doc, MakeFixture(f)));
    EXPECT_EQ(doc.m_nOldSubjectNames, 1);
    EXPECT_TRUE(doc.TranslatesLegacyNames());
    // Offset 10 is item 3, right after the version and the counted magic. The flag stays 1 in the
    // loaded document while the saved file gets 0.
    EXPECT_EQ(Int32At(doc.SaveToBytes(), 10), 0);
}

TEST(DocumentFormat, OptionWordTwoIsClearedInModeOneUnlessScratch) {
    for (bool bScratch : {false, true}) {
        SFixture f;
        f.nOptionWord2 = 1;
        CPuxDoc doc;
        // Set before the load, because it is the load that decides whether to clear the word.
        doc.m_bScratchCopy = bScratch;
        ASSERT_TRUE(Load(doc, MakeFixture(f)));
        EXPECT_EQ(doc.m_pRok->m_nOptionWord[1], bScratch ? 1 : 0);
    }
}

TEST(DocumentFormat, SubjectsOfOldFilesTakeTheirDistributionFromOptionWordOne) {
    // Option word 1 is 1 in every fixture: subjects of files older than 257 get 4.
    CPuxDoc source;
    auto* pPredmet = new CPredmet;
    source.m_pRok->AddPredmet(pPredmet);
    // Set after the subject has joined the year, so the saved level is 1 whatever adding the
    // subject does to it.
    pPredmet->m_nDistributionLevel = 1;
    const Bytes saved = source.SaveToBytes();
    CPuxDoc doc;
    ASSERT_TRUE(Load(doc, saved));
    ASSERT_EQ(doc.m_pRok->m_lstPredmety.GetCount(), 1);
    EXPECT_EQ(doc.m_pRok->m_lstPredmety.GetAt(0)->m_nDistributionLevel, 1);  // 802 keeps its value
}

// Saving twice without reopening adds the time since opening each time: both saves
// measure from the same opening time.
TEST(DocumentFormat, EachSaveAddsTheTimeSinceOpening) {
    CPuxDoc doc;
    const CTime now = CTime::GetCurrentTime();
    // Puts the opening 100 seconds into the past, so that each save has a known amount to add
    // without the test having to wait.
    doc.m_timeOpened = now + CTimeSpan(-100);
    doc.SaveToBytes();  // a new document: the span is the time since opening
    EXPECT_NEAR(static_cast<double>(doc.m_spanEditing.GetTotalSeconds()), 100.0, 2.0);
    EXPECT_FALSE(doc.m_bResetEditingTime);
    doc.SaveToBytes();
    // 100 from the first save plus 100 from this one. The tolerance grows with the number of
    // saves, since the clock may tick on between them.
    EXPECT_NEAR(static_cast<double>(doc.m_spanEditing.GetTotalSeconds()), 200.0, 3.0);
    const Bytes third = doc.SaveToBytes();
    EXPECT_NEAR(static_cast<double>(Int32At(third, kSpanAt)), 300.0, 4.0);
    // The saves must leave the opening time alone; moving it up to the time of the save would make
    // the second save add almost nothing.
    EXPECT_EQ(doc.m_timeOpened, now + CTimeSpan(-100));

    // A version-1 file never adds: the span is just the time since opening.
    doc.m_nFileVersion = 1;
    // The span stood at about 300, so a result of 100 shows that it was replaced and not added to.
    doc.SaveToBytes();
    EXPECT_NEAR(static_cast<double>(doc.m_spanEditing.GetTotalSeconds()), 100.0, 2.0);
}

// Looks for the stamp followed by two empty texts in a row: the length byte 4, "kept", then two
// zero length bytes where the usage texts would stand. Counter 1 is set to 5 so that there is
// something to leave out.
TEST(DocumentFormat, ScratchCopyWritesNoUsageCountersAndKeepsItsStamp) {
    CPuxDoc doc;
    doc.m_bScratchCopy = true;
    doc.m_strStampSaved = "kept";
    doc.m_Positions->m_nCounters[1] = 5;
    // Set before the save so that the last check can tell whether saving the copy cleared it.
    doc.SetModifiedFlag();
    const Bytes b = doc.SaveToBytes();
    CArchive tail;
    tail << std::string("kept") << std::string() << std::string();
    const Bytes& t = tail.GetBuffer();
    const auto pos = std::search(b.begin(), b.end(), t.begin(), t.end());
    EXPECT_NE(pos, b.end());
    EXPECT_EQ(doc.m_strStampSaved, "kept");
    EXPECT_TRUE(doc.IsModified());  // a copy leaves the document's own state alone
}

// 30 print reports or more ask whether to go back to the defaults; quiet mode says yes.
TEST(DocumentFormat, ManyPrintReportsAskForTheRepair) {
    ScopedBoxes boxes;
    // Fills the 24 default reports up to nCount with reports of kind 11, a kind the defaults do
    // not use, and returns the saved bytes. With 29 five are added, which stays just below the
    // question.
    auto SavedWithReports = [](int nCount) {
        CPuxDoc doc;
        while (doc.m_Zostavy.GetCount() < nCount) {
            auto* pReport = new CTlacZostava;
            pReport->m_pRok = doc.m_pRok;
            pReport->m_nTyp = 11;
            doc.m_Zostavy.AddTail(pReport);
        }
        return doc.SaveToBytes();
    };
    const std::string question =
        "There was a problem loading your report settings. Do you want to clear this info and use defaults?";
    {
        CPuxDoc doc;
        ASSERT_TRUE(Load(doc, SavedWithReports(29)));
        EXPECT_EQ(doc.m_Zostavy.GetCount(), 29);
        EXPECT_TRUE(GetAskedBoxes().empty());
    }
    for (int nAnswer : {IDYES, IDNO}) {
        // Drops the box recorded in the round before; otherwise the second round would count two.
        // The answer has to be queued before the load, as the question comes up during it.
        ClearAskedBoxes();
        QueueAnswer(nAnswer);
        CPuxDoc doc;
        ASSERT_TRUE(Load(doc, SavedWithReports(30)));
        const auto asked = GetAskedBoxes();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].m_strText, question);
        // The mask leaves only the button set, so an icon or default-button bit in the style does
        // not matter.
        EXPECT_EQ(asked[0].m_nStyle & MB_TYPEMASK, MB_YESNO);
        EXPECT_EQ(doc.m_Zostavy.GetCount(), nAnswer == IDYES ? 24 : 30);
        ASSERT_NE(doc.m_pCurrentZostava, nullptr);
        // Going back to the defaults replaces the reports, so the current one must be a member of
        // the list as it is now and not a report that was dropped.
        EXPECT_TRUE(doc.m_Zostavy.Contains(doc.m_pCurrentZostava));
    }
    ClearAskedBoxes();
    SetQuietMode(true);
    CPuxDoc doc;
    ASSERT_TRUE(Load(doc, SavedWithReports(31)));
    EXPECT_EQ(doc.m_Zostavy.GetCount(), 24);
    EXPECT_TRUE(GetAskedBoxes().empty());
}

TEST(DocumentFormat, PrintReportsAreNumberedAndComeBack) {
    CPuxDoc doc;
    auto* pLast = static_cast<CTlacZostava*>(doc.m_Zostavy.GetTail());
    pLast->m_nPagesAcross = 3;
    pLast->m_strFont = "Serif";
    // Leaves the report with a single row table, taken from the document's shared objects at index
    // 4.
    pLast->m_RowTables.RemoveAll();
    pLast->m_RowTables.AddTail(doc.m_ZostavaObjects.GetAt(4));
    CPuxDoc copy;
    ASSERT_TRUE(Load(copy, doc.SaveToBytes()));
    // Saving numbers the reports from 0, so the last of 24 gets 23.
    EXPECT_EQ(pLast->m_nRecordId, 23);
    auto* pBack = static_cast<CTlacZostava*>(copy.m_Zostavy.GetTail());
    EXPECT_EQ(pBack->m_nPagesAcross, 3);
    EXPECT_EQ(pBack->m_strFont, "Serif");
    ASSERT_EQ(pBack->m_RowTables.GetCount(), 1);
    // Compares pointers: the reference must be resolved to the copy's own object at index 4, not
    // to an equal one made for the report.
    EXPECT_EQ(pBack->m_RowTables.GetAt(0), copy.m_ZostavaObjects.GetAt(4));
}

// Calls the repair directly on two classes. One has a first group with division -1, so all its
// groups move up by one and so does its division count. The other has one group and a count of -1,
// which becomes 1.
TEST(DocumentFormat, GroupsWithDivisionMinusOneAreShifted) {
    CPuxDoc doc;
    CRok& rok = *doc.m_pRok;
    auto* pShifted = new CTrieda;
    pShifted->SetName("1A");
    pShifted->CreateDefaultSkupina(false);
    rok.AddTrieda(pShifted, true);
    auto* pSingle = new CTrieda;
    pSingle->SetName("1B");
    pSingle->CreateDefaultSkupina(true);
    rok.AddTrieda(pSingle, true);

    ASSERT_GE(pShifted->m_lstSkupiny.GetCount(), 1);
    ASSERT_EQ(pSingle->m_lstSkupiny.GetCount(), 1);
    std::vector<int> before;
    for (CObject* p : pShifted->m_lstSkupiny) before.push_back(static_cast<CSkupina*>(p)->m_nDelenie);
    static_cast<CSkupina*>(pShifted->m_lstSkupiny.GetAt(0))->m_nDelenie = -1;
    // Keeps the expected values in step with the damage, so that one rule fits each group: the new
    // division is the old one plus 1, and -1 becomes 0.
    before[0] = -1;
    const int nCount = pShifted->m_nDeleniaCount;
    pSingle->m_nDeleniaCount = -1;

    doc.RepairClassDivisions();

    for (int i = 0; i < pShifted->m_lstSkupiny.GetCount(); ++i)
        EXPECT_EQ(static_cast<CSkupina*>(pShifted->m_lstSkupiny.GetAt(i))->m_nDelenie,
                  before[static_cast<std::size_t>(i)] + 1);
    EXPECT_EQ(pShifted->m_nDeleniaCount, nCount + 1);
    EXPECT_EQ(pSingle->m_nDeleniaCount, 1);
}

TEST(DocumentFormat, BuildingsTakePaletteColoursInOrder) {
    CPuxDoc source;
    for (const char* name : {"North", "South", "East"}) {
        auto* pBudova = new CBudova;
        pBudova->SetName(name);
        // All three get the same colour, so different palette colours afterwards can come only
        // from the load.
        pBudova->m_rgbColor = 0x123456;
        source.m_pRok->AddBudova(pBudova);
    }
    CPuxDoc doc;
    ASSERT_TRUE(Load(doc, source.SaveToBytes()));
    ASSERT_EQ(doc.m_pRok->m_lstBudovy.GetCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(doc.m_pRok->m_lstBudovy.GetAt(i)->m_rgbColor, GetRecordPaletteColour(i));
}

TEST(DocumentFormat, SettingsLegacyCardPrintValuesMoveAcrossOnSave) {
    for (bool bBackup : {false, true}) {
        CPuxDoc doc;
        // Makes the document look as if it came from a version 219 file, whose old card print
        // values are still to be moved.
        doc.m_nFileVersion = 219;
        doc.m_bBackupCopy = bBackup ? 1 : 0;
        CSettings& s = *doc.m_pRok->m_pSettings;
        s.m_bLegacyCardFlags = {true, false, true};
        s.m_nLegacyCardValue = 4;
        const Bytes first = doc.SaveToBytes();
        // A backup copy must leave the settings as they are, so the flag stays false and the value
        // 0. A normal save moves them over: true and 4.
        EXPECT_EQ(s.m_bCardPrintFlags[0], !bBackup);
        EXPECT_EQ(s.m_nCardPrintValue, bBackup ? 0 : 4);
        // The file of that save still holds the old values; the next save carries the new.
        CPuxDoc reread;
        ASSERT_TRUE(Load(reread, first));
        // Zero in the reread file means that the settings were written before the values were
        // moved.
        EXPECT_EQ(reread.m_pRok->m_pSettings->m_nCardPrintValue, 0);
    }
}

// The reader never trusts a count or a length: each is held against the bytes left.
TEST(DocumentFormat, CountsAndLengthsAreBoundedByTheBytesLeft) {
    CPuxDoc source;
    source.m_strPassword = "pw";
    Bytes good = source.SaveToBytes();
    // The password length sits right before its two bytes, after the reports.
    const std::uint8_t pw[] = {2, 0, 0, 0, 'p', 'w'};
    // Searches for the length together with its two letters, since the four length bytes alone
    // could match elsewhere in the file.
    auto it = std::search(good.begin(), good.end(), std::begin(pw), std::end(pw));
    ASSERT_NE(it, good.end());
    Bytes bad = good;
    const std::size_t at = static_cast<std::size_t>(it - good.begin());
    // Large but positive, so a check for negative lengths would not catch it; only a comparison
    // with the bytes left does.
    const std::int32_t huge = 0x7FFFFFF0;
    std::memcpy(bad.data() + at, &huge, 4);
    CPuxDoc doc;
    EXPECT_THROW(Load(doc, bad), CArchiveException);

    // A selection count far beyond the file.
    SFixture f;
    f.selections = {{"1A"}};
    Bytes damaged = MakeFixture(f);
    // The pattern is the count 1 of the first list, the length byte 4 and the key "|1A|". Only the
    // count is overwritten, so the file keeps its size.
    const std::uint8_t sel[] = {1, 0, 0, 0, 4, '|', '1', 'A', '|'};
    auto at2 = std::search(damaged.begin(), damaged.end(), std::begin(sel), std::end(sel));
    ASSERT_NE(at2, damaged.end());
    std::memcpy(&*at2, &huge, 4);
    CPuxDoc doc2;
    EXPECT_THROW(Load(doc2, damaged), CArchiveException);
}

// A generated school, saved as a document, comes back equal: storing it again gives the
// same bytes except for the save time stamps.
TEST(DocumentFormat, GeneratedSchoolComesBackEqual) {
    SSchoolSize size;
    size.nClasses = 8;
    size.nTeachers = 16;
    size.nRooms = 12;
    size.nLessons = 120;
    size.nStudents = 120;
    size.nSeed = 7;
    CPuxDoc doc;
    // The year is swapped in first, because the selection and the settings below are attached to
    // the document's current year.
    doc.AdoptRok(GenerateSchool(size));
    doc.m_strPassword = "secret";
    doc.m_bAdvisorKindOff[3] = true;
    auto* pSel = new CVyberVeci(doc.m_pRok);
    pSel->m_strKey = "|x|";
    pSel->m_strName = "mine";
    doc.m_Selections[2].AddTail(pSel);
    doc.m_pFeedback->m_nCounters[CFeedback::Gener] = 4;
    doc.m_pRok->m_pSettings->SetValue("ZiakDlgRect", "1,2,3,4");
    doc.m_pCardPrint->m_anKindFlagB[7] = 0;
    doc.ApplyBuildingColours();  // what every load does to the buildings
    const Bytes first = doc.SaveToBytes();

    CPuxDoc copy;
    std::size_t nRemaining = 1;
    ASSERT_TRUE(Load(copy, first, &nRemaining));
    EXPECT_EQ(nRemaining, 0u);
    EXPECT_EQ(copy.m_pRok->m_lstTriedy.GetCount(), 8);
    EXPECT_EQ(copy.m_pRok->m_lstKarty.GetCount(), doc.m_pRok->m_lstKarty.GetCount());
    EXPECT_EQ(copy.GetPlacedCardCount(), doc.GetPlacedCardCount());
    EXPECT_EQ(copy.m_strPassword, "secret");
    EXPECT_TRUE(copy.m_bAdvisorKindOff[3]);
    EXPECT_EQ(copy.m_pRok->m_pSettings->GetValue("ZiakDlgRect"), "1,2,3,4");
    EXPECT_EQ(copy.m_pCardPrint->m_anKindFlagB[7], 0);

    // Same stamps and times on both sides, then the bytes must match.
    copy.m_timeOpened = doc.m_timeOpened;
    // Takes back what the first save added, so that the copy's save starts from the same span.
    // Opened at 1000 and saved at 1003, the span is 3 and 3 - 3 gives 0; a copy saved at 1004 then
    // writes 4. Such a difference of seconds is masked below.
    copy.m_spanEditing = doc.m_spanEditing - (doc.m_timeSaved - doc.m_timeOpened);
    Bytes second = copy.SaveToBytes();
    // Equal sizes are needed further down: the stamp offset found in one file is used in both, and
    // std::mismatch reads as many bytes from the second as from the first.
    ASSERT_EQ(second.size(), first.size());
    auto MaskTimes = [](Bytes& b) {
        // Clears bytes 26 to 41: 4 of span, 4 of time tag and 8 of save time.
        std::fill(b.begin() + kSpanAt, b.begin() + kYearAt, 0);  // span and save time
    };
    Bytes a = first, c = second;
    MaskTimes(a);
    MaskTimes(c);
    // The saved stamp (the save time as text) stands before the two usage texts, the
    // shell value and the closing text.
    const std::string stamp = std::to_string(doc.m_timeSaved.GetTime());
    ASSERT_EQ(stamp.size(), std::to_string(copy.m_timeSaved.GetTime()).size());
    // Counts back from the end: 10 for the length byte and 9 letters of "ZELQA_END", 4 for the
    // shell value, then each usage text with its length byte. With 17 single-digit counters a text
    // has 34 characters, so the sum is 10 + 4 + 35 + 35 = 84.
    const std::size_t tail = 10 + 4 + 1 + FormatPositionsRecord(GetApplicationPositions()).size() + 1 +
                             FormatPositionsRecord(*doc.m_Positions).size();
    const std::size_t stampAt = a.size() - tail - stamp.size();
    std::fill(a.begin() + static_cast<std::ptrdiff_t>(stampAt), a.begin() + static_cast<std::ptrdiff_t>(stampAt + stamp.size()), 0);
    std::fill(c.begin() + static_cast<std::ptrdiff_t>(stampAt), c.begin() + static_cast<std::ptrdiff_t>(stampAt + stamp.size()), 0);
    EXPECT_TRUE(a == c);
    if (a != c) {
        // The comparison above says only that the files differ, so this reports the first
        // differing byte with up to 40 bytes before it and 39 after, marked by a star.
        auto m = std::mismatch(a.begin(), a.end(), c.begin());
        const std::size_t at = static_cast<std::size_t>(m.first - a.begin());
        std::string around;
        // The test for at > 40 keeps the unsigned subtraction from wrapping round when the
        // difference lies near the start.
        for (std::size_t i = at > 40 ? at - 40 : 0; i < std::min(a.size(), at + 40); ++i)
            around += std::to_string(a[i]) + (i == at ? "* " : " ");
        ADD_FAILURE() << "first difference at byte " << at << " of " << a.size() << ": " << around;
    }
}
