// The clipboard table import: the pasted text cut into rows and cells (ragged, empty and
// huge tables), the judgement of every line before anything is written, the records written,
// and the dialog: its column headings, the question before it writes, and Close.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "exchange/CPastedTableImport.h"
#include "exchange/PastedTable.h"
#include "exchange/dlg/CImportClipboard.h"
#include "lessons/CHodina.h"
#include "model/CRok.h"
#include "model/DbFields.h"
#include "platform/Clipboard.h"
#include "platform/DialogMenu.h"
#include "platform/DialogRunner.h"
#include "platform/FileUtil.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "support/TestDocument.h"
#include "ui/DialogKitFixture.h"

namespace {

/// The program's English texts of the import (read from the language file), so the tests see
/// the captions and reasons the user reads.
void RegisterImportTexts() {
    // Entries of the language file are read as an id line starting with "#", followed by lines per
    // language, of which the "EN [" one is taken. A missing file is a fatal failure, and since
    // this runs from SetUp, the test body is then not run.
    std::ifstream in(GetProgramDataFolder() / "lang" / "lang.tyv");
    ASSERT_TRUE(in.good()) << "the language file";
    std::string line;
    // Holds the id still waiting for its English text. Lines of other languages leave it alone,
    // and it is cleared once used, so a second "EN [" line under the same id is ignored.
    std::string id;
    while (std::getline(in, line)) {
        // getline keeps the carriage return of a CR LF file. Left in place, it would be cut below
        // in the bracket's stead, and the text would end in "]".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > 1 && line[0] == '#') {
            id = line;
        } else if (!id.empty() && line.rfind("EN [", 0) == 0 && line.size() > 5) {
            // Four characters of "EN [" in front and one closing bracket are dropped: "EN [Name]"
            // has 9 characters, so substr(4, 4) gives "Name". An empty "EN []" has 5 and never
            // gets here.
            RegisterTranslation(id, line.substr(4, line.size() - 5));
            id.clear();
        }
    }
}

/// Every import test runs with the program's English texts.
class PastedImportTest : public DialogKitTest {
protected:
    // The base fixture is set up first and, below, torn down last, so the import's own steps run
    // inside its lifetime.
    void SetUp() override {
        DialogKitTest::SetUp();
        RegisterImportTexts();
    }
    // Menu choices and the clipboard text are set through free functions, not members of the test,
    // so what one test leaves behind would otherwise reach the next.
    void TearDown() override {
        ClearMenuChoices();
        SetHeadlessClipboardText(std::nullopt);
        DialogKitTest::TearDown();
    }
};

// A school year to import into, with helpers that add the records a test wants to find there
// already. The document is declared before the year because the year is built with its address; it
// is also destroyed after it.
struct Year {
    CTestDocument doc;
    CRok rok{&doc};
    CUcitel* AddTeacher(const std::string& name, const std::string& shortName) {
        auto* p = new CUcitel;
        p->AttachOwner(&rok);
        // The name is given as one text here. The import of whole names is expected to switch this
        // flag on, with the first and last name filled.
        p->m_bNameParts = false;
        p->SetName(name);
        p->SetShortName(shortName);
        rok.AddUcitel(p);
        return p;
    }
    CUcebna* AddRoom(const std::string& name) {
        auto* p = new CUcebna;
        p->AttachToRok(&rok);
        p->SetName(name);
        p->SetShortName(name);
        rok.AddUcebna(p);
        return p;
    }
    CTrieda* AddClass(const std::string& name) {
        auto* p = new CTrieda;
        p->AttachToRok(&rok);
        p->SetName(name);
        p->SetShortName(name);
        // The group of the entire class must exist before lessons refer to it: the lesson test
        // compares a lesson's group with GetEntireSkupina.
        p->CreateDefaultSkupina(true);
        rok.AddTrieda(p, true);
        return p;
    }
};

// Finds a record by its exact name, letter case included, and gives the first match or null. T
// appears only in the result, so callers have to name it.
template <class T, class List>
T* Named(const List& list, const std::string& name) {
    for (T* p : list)
        if (p->GetName() == name) return p;
    return nullptr;
}

// Name and short name of each teacher in list order, so that one comparison checks both texts and
// the order in which records were added.
std::vector<std::string> Names(const CRokList<CUcitel>& list) {
    std::vector<std::string> names;
    for (CUcitel* p : list) names.push_back(p->GetName() + "/" + p->GetShortName());
    return names;
}

// --- the pasted text cut into rows and cells -----------------------------------------------

TEST(PastedTableTest, CutsLinesAndCellsAsASpreadsheetCopiesThem) {
    // A pasted text with the cells expected of it. The column count is that of the widest row;
    // shorter rows are not filled up, so "a\tb\nc" keeps a second row of one cell.
    struct Case {
        const char* pszWhat;
        std::string text;
        std::vector<std::vector<std::string>> rows;
        int nColumns;
    };
    const Case cases[] = {
        {"two CR LF lines of two cells", "a\tb\r\nc\td\r\n", {{"a", "b"}, {"c", "d"}}, 2},
        {"a final tab makes no further column", "a\tb\t\r\n", {{"a", "b"}}, 2},
        {"no final line break", "a\tb\nc", {{"a", "b"}, {"c"}}, 2},
        {"blank lines and lines of tabs and blanks give no row", "\r\n  \t \r\na\r\n\t\t\r\n\b\r\n", {{"a"}}, 1},
        {"ragged lines: the widest counts", "a\nb\tc\td\ne\t\tf\n", {{"a"}, {"b", "c", "d"}, {"e", "", "f"}}, 3},
        {"a line starting with a tab has an empty first cell", "\tx\n", {{"", "x"}}, 2},
        {"empty text", "", {}, 0},
        {"only line breaks", "\r\n\n\r\n", {}, 0},
        {"a lone carriage return stays in the cell", "a\rb\n", {{"a\rb"}}, 1},
    };
    // Besides the cells, each kept row needs its line number: m_lines runs parallel to m_rows, and
    // a different size would give reasons the wrong line.
    for (const Case& c : cases) {
        const SPastedTable table = SplitPastedTable(c.text);
        EXPECT_EQ(table.m_rows, c.rows) << c.pszWhat;
        EXPECT_EQ(table.m_nColumns, c.nColumns) << c.pszWhat;
        EXPECT_EQ(table.m_lines.size(), table.m_rows.size()) << c.pszWhat;
    }
    // The line numbers count the blank lines too (the reasons name the user's lines).
    EXPECT_EQ(SplitPastedTable("x\n\n\ny\n").m_lines, (std::vector<int>{1, 4}));
    // Cells are read trimmed; past the row's end they are empty.
    const SPastedTable table = SplitPastedTable("  Ann \t\n");
    EXPECT_EQ(table.Cell(0, 0), "Ann");
    EXPECT_EQ(table.Cell(0, 5), "");
    // A row past the table and negative indexes answer with an empty text as well, so reading a
    // cell needs no bounds test first.
    EXPECT_EQ(table.Cell(7, 0), "");
    EXPECT_EQ(table.Cell(-1, -1), "");
}

// Each limit is exceeded by a little and must leave both a bounded table and a trace of what was
// dropped: a count for rows, a flag for columns and a flag for cells.
TEST(PastedTableTest, BoundsEverySizeOfAHugeTable) {
    // Too many lines: the rest are counted, not kept.
    std::string lines;
    // No line is blank, because blank lines give no row and would not use up the limit. With 25
    // lines too many, exactly 25 are counted as left out.
    for (int i = 0; i < kPastedTableMaxRows + 25; ++i) lines += "r" + std::to_string(i) + "\n";
    const SPastedTable tall = SplitPastedTable(lines);
    EXPECT_EQ(tall.m_rows.size(), static_cast<std::size_t>(kPastedTableMaxRows));
    EXPECT_EQ(tall.m_nRowsLeftOut, 25);
    // Too many columns: cells past the last column are left out.
    std::string wide;
    // Each cell ends with a tab and a final tab opens no further cell, so this is one line of
    // exactly 10 cells too many.
    for (int i = 0; i < kPastedTableMaxColumns + 10; ++i) wide += "c\t";
    const SPastedTable broad = SplitPastedTable(wide);
    EXPECT_EQ(broad.m_nColumns, kPastedTableMaxColumns);
    EXPECT_TRUE(broad.m_bColumnsLeftOut);
    // A huge cell is cut, never inside a character ("é" is two bytes).
    std::string cell(kPastedTableMaxCell - 1, 'x');
    // The limit falls between the two bytes of the first "é": the x's fill all but one byte, and
    // only half the character would fit. The whole character is dropped, which leaves the cell one
    // byte under the limit.
    cell += "\xC3\xA9\xC3\xA9tail";
    const SPastedTable cut = SplitPastedTable(cell);
    ASSERT_EQ(cut.m_rows.size(), 1u);
    EXPECT_TRUE(cut.m_bCellsCut);
    EXPECT_EQ(cut.m_rows[0][0].size(), kPastedTableMaxCell - 1);
    // The flag stays off for a table whose cells all fit.
    EXPECT_FALSE(SplitPastedTable("a\tb").m_bCellsCut);
}

// --- the import: judged first, then written ------------------------------------------------

TEST_F(PastedImportTest, TeachersAreAddedMatchedByNameChangedOrRefusedWithAReason) {
    Year y;
    CUcitel* pSmith = y.AddTeacher("Smith John", "SJ");
    // A known workload, to show that judging leaves it at 20 and that only writing changes it.
    pSmith->m_dContract = 20;
    const SPastedTable table = SplitPastedTable(
        "Name\tShort\tContract\r\n"
        "Ada Lovelace\tAL\t22\r\n"
        "  smith john \t\t24,5\r\n"
        "\tXY\tlots\r\n"
        "\t\t18\r\n"
        "Ada Lovelace\tAL\t22\r\n"
        "Ada Lovelace\tAD\t22\r\n"
        "Grace Hopper\r\n");
    // One field for each column, by position: column 0 is the name, column 1 the short name,
    // column 2 the workload.
    const std::vector<int> fields = {DbFieldName, DbFieldShort, DbFieldContractPeriods};
    // The last argument tells that the first line holds headings. It is not judged, so the eight
    // pasted lines give seven actions.
    CPastedTableImport import(y.rok, PastedKindTeacher, table, fields, true);
    import.Plan();
    using A = CPastedTableImport;
    std::vector<A::EAction> actions;
    for (const A::SLine& line : import.Lines()) actions.push_back(line.action);
    EXPECT_EQ(actions, (std::vector<A::EAction>{A::ActionAdd, A::ActionChange, A::ActionRefused, A::ActionRefused,
                                                 A::ActionSame, A::ActionRefused, A::ActionAdd}));
    EXPECT_EQ(import.Count(A::ActionAdd), 2);
    EXPECT_EQ(import.Count(A::ActionChange), 1);
    EXPECT_EQ(import.Count(A::ActionRefused), 3);
    // A repeated identical line is the same record, not a further unchanged one.
    EXPECT_EQ(import.Count(A::ActionSame), 0);
    const std::string details = import.DetailsText();
    EXPECT_NE(details.find("Line 4: the workload \"lots\" is not a number of periods (XY)"), std::string::npos)
        << details;
    EXPECT_NE(details.find("Line 5: no name and no short name"), std::string::npos) << details;
    EXPECT_NE(details.find("Line 7: the same name as line 2 with other values (Ada Lovelace)"), std::string::npos)
        << details;
    // Judging changed nothing.
    EXPECT_EQ(y.rok.m_lstUcitelia.GetCount(), 1);
    EXPECT_DOUBLE_EQ(pSmith->m_dContract, 20);

    // The result counts the records written: two added and one changed. Refused and repeated lines
    // do not count.
    EXPECT_EQ(import.Apply(), 3);
    // New records follow the existing ones in the order of their lines. Grace Hopper's line has no
    // short name, so it is made from her initials.
    EXPECT_EQ(Names(y.rok.m_lstUcitelia),
              (std::vector<std::string>{"Smith John/SJ", "Ada Lovelace/AL", "Grace Hopper/GH"}));
    // "24,5" was pasted with a decimal comma.
    EXPECT_DOUBLE_EQ(pSmith->m_dContract, 24.5);  // an empty short name leaves the short name
    EXPECT_DOUBLE_EQ(Named<CUcitel>(y.rok.m_lstUcitelia, "Ada Lovelace")->m_dContract, 22);
}

// The field chosen for the column tells which end of the text is the last name. Of several words
// just one is the last name, and a single word is a last name with no first name.
TEST_F(PastedImportTest, WholeNamesAreSplitIntoFirstAndLastName) {
    struct Case {
        int nField;
        const char* pszCell;
        const char* pszFirst;
        const char* pszLast;
    };
    const Case cases[] = {
        {kPastedFieldNameFirstLast, "Mary Ann Jones", "Mary Ann", "Jones"},
        {kPastedFieldNameLastFirst, "Jones Mary Ann", "Mary Ann", "Jones"},
        {kPastedFieldNameFirstLast, "Plato", "", "Plato"},
    };
    for (const Case& c : cases) {
        // A fresh year for each case: the first two cases name the same person, and reading the
        // teacher at index 0 needs a list that was empty before.
        Year y;
        const SPastedTable table = SplitPastedTable(std::string(c.pszCell) + "\n");
        CPastedTableImport import(y.rok, PastedKindTeacher, table, {c.nField}, false);
        // Apply is called without Plan before it and must judge the lines itself. The assertion
        // also guards the read of index 0 below.
        ASSERT_EQ(import.Apply(), 1) << c.pszCell;
        const CUcitel* p = y.rok.m_lstUcitelia.GetAt(0);
        EXPECT_EQ(p->m_strFirstName, c.pszFirst) << c.pszCell;
        EXPECT_EQ(p->m_strLastName, c.pszLast) << c.pszCell;
        // The full name has to agree with what the parts give, in whichever order the pasted cell
        // had them.
        EXPECT_EQ(p->GetName(), p->FormatFullName()) << c.pszCell;
        EXPECT_TRUE(p->m_bNameParts) << c.pszCell;
        // No column holds a short name here, so the import has to make one.
        EXPECT_FALSE(p->GetShortName().empty()) << c.pszCell;
    }
}

// Three kinds with their own fields, each import mixing new records with ones the year holds or
// lines that are refused. The tables have no heading line, so the first line is data.
TEST_F(PastedImportTest, RoomsClassesAndSubjects) {
    Year y;
    CUcebna* pLab = y.AddRoom("Lab");
    CTrieda* p1A = y.AddClass("1.A");
    // Counted after 1.A was added, so that whatever comes on top of it later was brought by the
    // class import.
    const int nGroups = y.rok.m_lstSkupiny.GetCount();
    // Rooms: the capacity must be a whole number; a new room's short name is its first letter.
    const SPastedTable rooms = SplitPastedTable("Gym\t\t200\nLAB\tL\t24\nHall\t\t-3\nAula\t\tmany\n");
    CPastedTableImport roomImport(y.rok, PastedKindRoom, rooms, {DbFieldName, DbFieldShort, DbFieldCapacity}, false);
    roomImport.Plan();
    EXPECT_EQ(roomImport.Count(CPastedTableImport::ActionRefused), 2);
    EXPECT_NE(roomImport.DetailsText().find("the capacity \"-3\" is not a whole number"), std::string::npos);
    // Gym is added and "LAB" changes the existing Lab, letter case aside; Hall and Aula were
    // refused for their capacities.
    EXPECT_EQ(roomImport.Apply(), 2);
    EXPECT_EQ(pLab->m_nCapacity, 24);
    EXPECT_EQ(pLab->GetShortName(), "L");
    const CUcebna* pGym = Named<CUcebna>(y.rok.m_lstUcebne, "Gym");
    ASSERT_NE(pGym, nullptr);
    EXPECT_EQ(pGym->GetShortName(), "G");
    EXPECT_EQ(pGym->m_nCapacity, 200);
    // Classes: divisions "|" between, "," within; the entire class is no division.
    const SPastedTable classes = SplitPastedTable("2.B\tEntire class | boys, girls | A1,A2\n1.a\tx, y\n");
    CPastedTableImport classImport(y.rok, PastedKindClass, classes, {DbFieldName, kPastedFieldDivisions}, false);
    classImport.Plan();
    EXPECT_EQ(classImport.Count(CPastedTableImport::ActionAdd), 1);
    EXPECT_EQ(classImport.Count(CPastedTableImport::ActionChange), 1);
    EXPECT_EQ(classImport.Apply(), 2);
    const CTrieda* p2B = Named<CTrieda>(y.rok.m_lstTriedy, "2.B");
    ASSERT_NE(p2B, nullptr);
    EXPECT_EQ(p2B->GetShortName(), "2.B");
    EXPECT_EQ(p2B->m_nDeleniaCount, 3);  // the entire class and two divisions
    // One group of the entire class, two of the first division and two of the second: 1 + 2 + 2.
    // Naming the entire class in the cell adds no second one.
    EXPECT_EQ(p2B->m_lstSkupiny.GetCount(), 5);
    // The new groups of a class the year held already are the year's groups.
    EXPECT_EQ(p1A->m_lstSkupiny.GetCount(), 3);
    // A class and the year each keep a list of groups. The entire class was there before, and x
    // and y must have been entered in both lists.
    for (CObject* p : p1A->m_lstSkupiny) EXPECT_TRUE(y.rok.m_lstSkupiny.Contains(p));
    // Five groups came with 2.B and two with the new division of 1.A, whose entire class was
    // counted before.
    EXPECT_EQ(y.rok.m_lstSkupiny.GetCount(), nGroups + 5 + 2);
    // The same divisions again change nothing.
    CPastedTableImport again(y.rok, PastedKindClass, classes, {DbFieldName, kPastedFieldDivisions}, false);
    // These lines count as unchanged because their records stood in the year before this import
    // began, unlike a line repeated within one table, which is counted no further.
    again.Plan();
    EXPECT_EQ(again.Count(CPastedTableImport::ActionSame), 2);
    // Subjects: a name alone gets initials for its short name.
    const SPastedTable subjects = SplitPastedTable("Natural Science\nArt\tAR\n");
    CPastedTableImport subjectImport(y.rok, PastedKindSubject, subjects, {DbFieldName, DbFieldShort}, false);
    EXPECT_EQ(subjectImport.Apply(), 2);
    // The pasted line has one cell for two bound columns; the missing one reads as empty, and the
    // initials are used.
    EXPECT_EQ(Named<CPredmet>(y.rok.m_lstPredmety, "Natural Science")->GetShortName(), "NS");
}

// A lesson line refers to records the year must already hold, by name or short name. An unknown
// reference refuses the line; no subject, class, group or teacher is created for it.
TEST_F(PastedImportTest, LessonsNameTheirSubjectClassesGroupsAndTeachers) {
    Year y;
    CTrieda* p1A = y.AddClass("1.A");
    p1A->ImportDeleniaText("boys, girls");
    // The year has its own list of groups besides the class's, so the class's groups are entered
    // there one by one.
    for (CObject* p : p1A->m_lstSkupiny) y.rok.AddSkupina(static_cast<CSkupina*>(p));
    y.AddClass("1.B");
    auto* pMath = new CPredmet;
    pMath->SetName("Mathematics");
    pMath->SetShortName("MA");
    y.rok.AddPredmet(pMath);
    CUcitel* pSmith = y.AddTeacher("John Smith", "JS");
    const SPastedTable table = SplitPastedTable(
        "Subject\tClasses\tGroup\tTeachers\tCount\tLength\r\n"
        "Mathematics\t1.A\t\tJohn Smith\t4\t1\r\n"
        "ma\t1.A, 1.B\tboys,\tJS\t2\t2\r\n"
        "Art\t1.A\r\n"
        "\t1.A\r\n"
        "MA\t9.Z\r\n"
        "MA\t1.A\tnobody\r\n"
        "MA\t1.A\t\tNo One\r\n"
        "MA\t1.A\t\t\t0\r\n"
        "MA\t1.A\t\t\t1\t31\r\n");
    std::vector<int> fields;
    // The columns are bound by looking up each heading. The widest row sets the number of columns,
    // and the heading row here has all six.
    for (int c = 0; c < table.m_nColumns; ++c) fields.push_back(FindPastedFieldByHeading(PastedKindLesson, table.Cell(0, c)));
    EXPECT_EQ(fields, (std::vector<int>{DbFieldSubjectId, DbFieldClassIds, DbFieldGroupIds, DbFieldTeacherIds,
                                        kPastedFieldLessonCount, DbFieldDurationPeriods}));
    CPastedTableImport import(y.rok, PastedKindLesson, table, fields, true);
    import.Plan();
    const std::string details = import.DetailsText();
    EXPECT_EQ(import.Count(CPastedTableImport::ActionAdd), 2) << details;
    EXPECT_EQ(import.Count(CPastedTableImport::ActionRefused), 7);
    // The wording comes from the English texts read in SetUp, so a changed text in the language
    // file has to be changed here too.
    for (const char* psz : {"Line 4: the subject \"Art\" is not in the timetable", "Line 5: no subject",
                            "Line 6: these classes are not in the timetable: '9.Z'",
                            "Line 7: these groups are not in their classes: '1.A(nobody)'",
                            "Line 8: these teachers are not in the timetable: 'No One'",
                            "Line 9: the count \"0\" is not a whole number from 1 to 99",
                            "Line 10: the length \"31\" is not a number of periods from 1 to 30"})
        EXPECT_NE(details.find(psz), std::string::npos) << psz << "\n" << details;
    EXPECT_EQ(y.rok.m_lstHodiny.GetCount(), 0);  // judging wrote nothing
    EXPECT_EQ(import.Apply(), 2);
    ASSERT_EQ(y.rok.m_lstHodiny.GetCount(), 2);
    const CHodina* pFirst = y.rok.m_lstHodiny.GetAt(0);
    EXPECT_EQ(pFirst->m_pPredmet, pMath);
    EXPECT_EQ(pFirst->m_nCount, 4);
    // The stored length is one less than the periods pasted: 1 is kept as 0, and the 2 of the next
    // lesson as 1.
    EXPECT_EQ(pFirst->m_nLength, 0);
    // A lesson gets one card for each time it is taught, here 4.
    EXPECT_EQ(pFirst->m_lstKarty.GetCount(), 4);
    EXPECT_TRUE(pFirst->m_lstUcitelia.Contains(pSmith));
    ASSERT_EQ(pFirst->m_lstSkupiny.GetCount(), 1);
    // An empty group cell stands for the entire class.
    EXPECT_EQ(pFirst->m_lstSkupiny.GetAt(0), p1A->GetEntireSkupina());
    const CHodina* pSecond = y.rok.m_lstHodiny.GetAt(1);
    EXPECT_EQ(pSecond->m_pPredmet, pMath);  // by its short name, letter case aside
    EXPECT_EQ(pSecond->m_nLength, 1);
    EXPECT_EQ(pSecond->m_lstSkupiny.GetCount(), 2);  // 1.A's boys, 1.B whole
    // The teacher knows the lessons.
    EXPECT_TRUE(pSmith->m_lstHodiny.Contains(pFirst));
    EXPECT_TRUE(pSmith->m_lstHodiny.Contains(pSecond));
}

TEST_F(PastedImportTest, ATableAsLongAsAllowedIsJudgedAndWritten) {
    // Every name twice: the second line of each is the same record, or refused when it differs.
    Year y;
    // One name of the table exists already with another short name, so its first line is a change
    // and not an addition.
    y.AddTeacher("T17", "X17");
    std::string text;
    for (int i = 0; i < kPastedTableMaxRows / 2; ++i) {
        text += "T" + std::to_string(i) + "\tS" + std::to_string(i) + "\r\n";
        // The second line differs from the first for odd numbers only: "t4 S4" repeats "T4 S4",
        // but "t5 S6" contradicts "T5 S5" and is refused.
        text += "t" + std::to_string(i) + "\tS" + std::to_string(i + (i % 2)) + "\r\n";
    }
    // The loop fills the table exactly, which needs an even row limit, so this one line is over it
    // and is counted as left out.
    const SPastedTable table = SplitPastedTable(text + "Past\tthe end\r\n");
    EXPECT_EQ(table.m_nRowsLeftOut, 1);
    CPastedTableImport import(y.rok, PastedKindTeacher, table, {DbFieldName, DbFieldShort}, false);
    import.Plan();
    // Half as many names as lines, less T17, which the year holds already.
    EXPECT_EQ(import.Count(CPastedTableImport::ActionAdd), kPastedTableMaxRows / 2 - 1);
    EXPECT_EQ(import.Count(CPastedTableImport::ActionChange), 1);  // T17's short name
    // Half of the names are odd, and each of them has one contradicting line: a quarter of all
    // lines.
    EXPECT_EQ(import.Count(CPastedTableImport::ActionRefused), kPastedTableMaxRows / 4);
    EXPECT_NE(import.DetailsText().find("lines past the end of a long table were not read"), std::string::npos);
    // All additions and the one change. The year ends with the same number of teachers, since T17
    // was there before and the others are new.
    EXPECT_EQ(import.Apply(), kPastedTableMaxRows / 2);
    EXPECT_EQ(y.rok.m_lstUcitelia.GetCount(), kPastedTableMaxRows / 2);
}

TEST_F(PastedImportTest, NothingIsImportedWithoutABoundColumnOrFromAnEmptyTable) {
    Year y;
    const SPastedTable table = SplitPastedTable("Ann\tAB\n");
    // -1 stands for a column that is not imported. With no column bound the line is still judged,
    // but it is refused and nothing is written.
    CPastedTableImport unbound(y.rok, PastedKindTeacher, table, {-1, -1}, false);
    EXPECT_FALSE(unbound.HasBoundColumn());
    unbound.Plan();
    EXPECT_EQ(unbound.Count(CPastedTableImport::ActionRefused), 1);
    EXPECT_EQ(unbound.Apply(), 0);
    // A field of another kind counts as not bound.
    CPastedTableImport foreign(y.rok, PastedKindSubject, table, {DbFieldCapacity}, false);
    EXPECT_FALSE(foreign.HasBoundColumn());
    const SPastedTable empty = SplitPastedTable("");
    // The heading switch is on although there is no line at all; that must not fail either.
    CPastedTableImport none(y.rok, PastedKindTeacher, empty, {DbFieldName}, true);
    EXPECT_EQ(none.Apply(), 0);
    EXPECT_EQ(y.rok.m_lstUcitelia.GetCount(), 0);
}

// Headings are matched without regard to letter case, blanks around them or a final colon. The
// kind matters too: "Capacity" is a field of rooms but gives -1 for subjects.
TEST_F(PastedImportTest, HeadingsBindTheirFields) {
    EXPECT_EQ(FindPastedFieldByHeading(PastedKindTeacher, "First name:"), DbFieldFirstName);
    EXPECT_EQ(FindPastedFieldByHeading(PastedKindTeacher, " E-MAIL "), DbFieldEmail);
    EXPECT_EQ(FindPastedFieldByHeading(PastedKindRoom, "Capacity"), DbFieldCapacity);
    EXPECT_EQ(FindPastedFieldByHeading(PastedKindSubject, "Capacity"), -1);
    EXPECT_EQ(FindPastedFieldByHeading(PastedKindClass, "Divisions"), kPastedFieldDivisions);
    EXPECT_EQ(FindPastedFieldByHeading(PastedKindClass, ""), -1);
    // An unknown kind gets a placeholder caption.
    EXPECT_EQ(PastedTableFieldCaption(99, DbFieldName), "???");
}

// --- the dialog ----------------------------------------------------------------------------

TEST_F(PastedImportTest, HeadingsBindColumnsAndImportWritesOnlyWhenConfirmed) {
    Year y;
    SetHeadlessClipboardText("Name\tShort\tCapacity\r\nGym\tG\t30\r\nLab\t\tno\r\n");
    CImportClipboard dlg(&y.rok);
    dlg.m_nPresetKind = PastedKindRoom;
    // The call is queued before DoModal below, which runs it on the open dialog. The question
    // asked by Import is a dialog of its own, so its answer is queued inside, before the click
    // that opens it.
    QueueCall([&](CDialog& d) {
        auto& im = static_cast<CImportClipboard&>(d);
        EXPECT_EQ(im.GetKind(), PastedKindRoom);
        EXPECT_EQ(im.GetList().GetItemCount(), 3);
        EXPECT_EQ(im.GetList().GetColumnCount(), 3);
        // Without the header switch no column is bound, and Import tells so.
        EXPECT_EQ(im.GetColumnFields(), (std::vector<int>{-1, -1, -1}));
        // Forgets boxes asked earlier, so that the one counted next belongs to this click.
        ClearAskedBoxes();
        d.UserClick(IDC_IMPORT_CLIPBOARD_RUN);
        ASSERT_EQ(GetAskedBoxes().size(), 1u);
        EXPECT_EQ(y.rok.m_lstUcebne.GetCount(), 0);
        // The first line names the columns: they are bound, the line is marked and not imported.
        d.UserCheck(IDC_IMPORT_CLIPBOARD_HEADER, 1);
        EXPECT_EQ(im.GetColumnFields(), (std::vector<int>{DbFieldName, DbFieldShort, DbFieldCapacity}));
        EXPECT_EQ(im.GetList().GetColumnHeading(2), "Capacity");
        // The second set of marks shows the heading line and the first set the refused lines. Both
        // have an entry for each row of the list, headings included.
        EXPECT_EQ(im.GetList().m_rowMarks2, (std::vector<int>{1, 0, 0}));
        EXPECT_EQ(im.GetList().m_rowMarks1, (std::vector<int>{0, 0, 1}));  // "no" is no capacity
        EXPECT_NE(d.GetDlgItemText(IDC_IMPORT_CLIPBOARD_COUNTS).find("New records: 1"), std::string::npos);
        // The field menu of a heading: the capacity column is not imported any more.
        QueueMenuChoiceText("(not imported)");
        // The choice has to be queued first, because the click opens the menu and takes the answer
        // at once.
        im.GetList().OnColumnClick(2, false);
        EXPECT_EQ(im.GetColumnFields()[2], -1);
        EXPECT_EQ(im.GetList().GetColumnHeading(2), "");
        // The question refused: nothing written, the dialog stays.
        QueueCall([](CDialog& counts) {
            // Two new records now, against one before: with the capacity column no longer
            // imported, the "no" in Lab's line is not read and cannot refuse it.
            EXPECT_NE(counts.GetDlgItemText(IDC_IMPORT_COUNTS_SUMMARY).find("New records: 2"), std::string::npos);
            counts.OnCancel();
        });
        d.UserClick(IDC_IMPORT_CLIPBOARD_RUN);
        EXPECT_EQ(y.rok.m_lstUcebne.GetCount(), 0);
        EXPECT_FALSE(im.Imported());
        // Confirmed: written, and the dialog ends.
        QueueCall([](CDialog& counts) { counts.OnOK(); });
        d.UserClick(IDC_IMPORT_CLIPBOARD_RUN);
    });
    // Nothing in the test closes the dialog itself; the confirmed import ends it with IDOK.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(dlg.Imported());
    ASSERT_EQ(y.rok.m_lstUcebne.GetCount(), 2);
    EXPECT_EQ(y.rok.m_lstUcebne.GetAt(0)->GetName(), "Gym");
    // Lab was pasted with an empty short name and gets its first letter.
    EXPECT_EQ(y.rok.m_lstUcebne.GetAt(1)->GetShortName(), "L");
}

TEST_F(PastedImportTest, AnEmptyClipboardAndCloseChangeNothing) {
    Year y;
    struct Case {
        const char* pszWhat;
        // No value means a clipboard without text, as opposed to text that holds nothing but
        // blanks. Both must be treated alike.
        std::optional<std::string> text;
    };
    const Case cases[] = {{"no text", std::nullopt}, {"blank text", std::string(" \r\n\t\r\n")}};
    for (const Case& c : cases) {
        SetHeadlessClipboardText(c.text);
        ClearAskedBoxes();
        CImportClipboard dlg(&y.rok);
        QueueCall([&](CDialog& d) {
            EXPECT_FALSE(d.GetDlgItem(IDC_IMPORT_CLIPBOARD_RUN)->IsWindowEnabled()) << c.pszWhat;
            EXPECT_EQ(static_cast<CImportClipboard&>(d).GetList().GetItemCount(), 0) << c.pszWhat;
            d.OnCancel();
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << c.pszWhat;
        // The user is told once that there is nothing to import. Boxes were cleared before the
        // dialog was made, so one asked while it opens counts too.
        EXPECT_EQ(GetAskedBoxes().size(), 1u) << c.pszWhat;
    }
    // A table, its columns bound, then Close: nothing written.
    SetHeadlessClipboardText("Ann Lee\tAL\n");
    // No call is queued for this dialog, so nothing confirms an import, and the false result tells
    // the caller that nothing was written.
    EXPECT_FALSE(RunClipboardImport(y.rok, PastedKindTeacher));
    EXPECT_EQ(y.rok.m_lstUcitelia.GetCount(), 0);
    // Re-reading picks up a new clipboard and drops the bindings.
    CImportClipboard dlg(&y.rok);
    QueueCall([&](CDialog& d) {
        auto& im = static_cast<CImportClipboard&>(d);
        // Binds a column directly, so that there is a binding to lose when the clipboard is read
        // again.
        im.BindColumn(0, DbFieldName);
        SetHeadlessClipboardText("a\tb\tc\nd\n");
        d.UserClick(IDC_IMPORT_CLIPBOARD_REREAD);
        // The bindings are renewed at the width of the new table: three columns, where the earlier
        // text had two.
        EXPECT_EQ(im.GetColumnFields(), (std::vector<int>{-1, -1, -1}));
        EXPECT_EQ(im.GetList().GetItemCount(), 2);
        d.UserClick(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(y.rok.m_lstUcitelia.GetCount(), 0);
}

}  // namespace
