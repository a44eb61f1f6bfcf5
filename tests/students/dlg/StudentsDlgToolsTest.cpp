// The students dialog's commands beyond the panes: random assignment into sections (counted
// independently over the students' lessons), the clipboard import of students and requests,
// the template exports read back with an XML parser, the highlight commands and the subject
// menu's section entries.

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "lessons/CKarta.h"
#include "platform/Clipboard.h"
#include "platform/DialogMenu.h"
#include "platform/DialogRunner.h"
#include "platform/FileUtil.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "students/StudentFixture.h"
#include "students/dlg/CStudentsDlg.h"
#include "students/dlg/CStudentsRandomAssign.h"
#include "ui/DialogKitFixture.h"

namespace {

class StudentsDlgToolsTest : public DialogKitTest {
protected:
    void TearDown() override {
        ClearMenuChoices();
        SetHeadlessClipboardText(std::nullopt);
        SetStudentsRandomAssignSource({});
        DialogKitTest::TearDown();
    }
    /// Art has sections 1 (room for 2) and 2 (room for 3) open to both classes; Music one
    /// section without a limit whose card meets Art 1's card.
    struct Year : School {
        CTrieda* a = AddClass("1.A");
        CTrieda* b = AddClass("1.B");
        CPredmet* art = AddSubject("Art");
        CPredmet* music = AddSubject("Music");
        CPredmet* latin = AddSubject("Latin");
        CHodina* art1 = AddLesson(art, {a, b}, 1);
        CHodina* art2 = AddLesson(art, {a, b}, 2);
        CHodina* music1 = AddLesson(music, {a, b}, 1);
        std::vector<CZiak*> students;
        Year() {
            art1->m_nMaxStudents = 2;
            art2->m_nMaxStudents = 3;
            for (int i = 0; i < 8; ++i) {
                students.push_back(AddStudent(i < 4 ? a : b, "S" + std::to_string(i), "Lee"));
                Request(students.back(), art);
            }
        }
    };
    static CStudentsDlg& St(CDialog& d) { return static_cast<CStudentsDlg&>(d); }
    /// Students per lesson, counted over the students' own lesson lists.
    static std::map<const CHodina*, int> CountStudents(const CRok& rok) {
        std::map<const CHodina*, int> counts;
        for (const CZiak* z : rok.m_lstZiaci)
            for (CObject* p : z->m_lstHodiny) ++counts[static_cast<const CHodina*>(p)];
        return counts;
    }
    static std::vector<int> Groups(const Year& y, const CPredmet* pPredmet) {
        std::vector<int> groups;
        for (CZiak* z : y.students) {
            const CZiakPredmet* r = z->GetZiakPredmet(pPredmet, false);
            groups.push_back(r ? r->GetSeminarGroup() : -9);
        }
        return groups;
    }
};

TEST_F(StudentsDlgToolsTest, RandomAssignmentKeepsCapacityAndWhatWasThere) {
    Year y;
    y.students[0]->GetZiakPredmet(y.art, false)->SetSeminarGroup(1);
    y.students[1]->GetZiakPredmet(y.art, false)->m_nImportance = 5;  // needs no lesson
    const SStudentsRandomAssignResult result = AssignStudentsRandomly(y.rok, MakeSeededStudentAssignRandom(7));
    const std::map<const CHodina*, int> counts = CountStudents(y.rok);
    // Room for 5, one taken before: four placed, the other two of the six open requests left.
    EXPECT_EQ(result.nPlaced, 4);
    EXPECT_EQ(result.nLeft, 2);
    EXPECT_EQ(counts.at(y.art1), 2);
    EXPECT_EQ(counts.at(y.art2), 3);
    EXPECT_EQ(y.students[0]->GetZiakPredmet(y.art, false)->GetSeminarGroup(), 1);
    EXPECT_EQ(y.students[1]->GetZiakPredmet(y.art, false)->GetSeminarGroup(), -1);
    // The same seed gives the same placement; the run is the seeded source's, not the clock's.
    Year again;
    again.students[0]->GetZiakPredmet(again.art, false)->SetSeminarGroup(1);
    again.students[1]->GetZiakPredmet(again.art, false)->m_nImportance = 5;
    AssignStudentsRandomly(again.rok, MakeSeededStudentAssignRandom(7));
    EXPECT_EQ(Groups(y, y.art), Groups(again, again.art));
    // A rerun finds no room and changes nothing.
    const std::vector<int> before = Groups(y, y.art);
    EXPECT_EQ(AssignStudentsRandomly(y.rok, MakeSeededStudentAssignRandom(8)).nPlaced, 0);
    EXPECT_EQ(Groups(y, y.art), before);
}

TEST_F(StudentsDlgToolsTest, RandomAssignmentAvoidsPlacedClashesAndTellsTheResult) {
    Year y;
    for (CKarta* k : {y.AddCard(y.art1, true, 0, 1), y.AddCard(y.music1, true, 0, 1) /* meets Art 1 */,
                      y.AddCard(y.art2, true, 1, 1)}) {
        k->m_nWeeks = 1;
        k->m_pHodina->m_nTerms = 1;
    }
    // S0 is in Art 1 already, S1 in Art 2; both request Music, which has one section.
    y.students[0]->GetZiakPredmet(y.art, false)->SetSeminarGroup(1);
    y.students[1]->GetZiakPredmet(y.art, false)->SetSeminarGroup(2);
    for (int i = 2; i < 8; ++i)
        y.rok.DeleteZiakPredmet(y.students[static_cast<std::size_t>(i)]->GetZiakPredmet(y.art, false), true);
    y.Request(y.students[0], y.music);
    y.Request(y.students[1], y.music);
    SetStudentsRandomAssignSource(MakeSeededStudentAssignRandom(1));
    CStudentsDlg dlg(&y.rok);
    QueueCall([](CDialog& d) {
        ClearAskedBoxes();
        QueueAnswer(IDYES);  // the question
        QueueAnswer(IDOK);   // cards are placed
        QueueAnswer(IDOK);   // the result
        d.UserClick(IDC_STUDENTS_ASSIGN_RANDOMLY);
        const std::vector<CMessageBoxRecord> boxes = GetAskedBoxes();
        ASSERT_EQ(boxes.size(), 3U);
        EXPECT_EQ(boxes[0].m_strText, TranslateText("#4312"));
        EXPECT_EQ(boxes[1].m_strText, TranslateText("#4313"));
        EXPECT_NE(boxes[2].m_strText.find("Requests placed into sections: 1."), std::string::npos)
            << boxes[2].m_strText;
        EXPECT_NE(boxes[2].m_strText.find("left without a section"), std::string::npos);
        d.OnOK();
    });
    dlg.DoModal();
    EXPECT_EQ(y.students[0]->GetZiakPredmet(y.music, false)->GetSeminarGroup(), -1);
    EXPECT_EQ(y.students[1]->GetZiakPredmet(y.music, false)->GetSeminarGroup(), 1);
}

TEST_F(StudentsDlgToolsTest, ClipboardImportAddsStudentsAndRequestsAndNamesBadLines) {
    Year y;
    const int nStudents = y.rok.m_lstZiaci.GetCount();
    const int nRequests = y.rok.m_lstZiakPredmety.GetCount();
    SetHeadlessClipboardText(
        "Name\tClass\tSubjects\r\n"
        "Zoe Park\t1.A\tArt\tMusic\r\n"
        "Bad One\t9.Z\tArt\r\n"
        "Lee S0\t1.a\tMusic\r\n"
        "\t\t\r\n"
        "Xavi Roe\t1.B\tNope\r\n"
        "Only Name\r\n");
    CStudentsDlg dlg(&y.rok);
    QueueCall([&](CDialog& d) {
        CStudentsDlg& st = St(d);
        // Refused first: nothing changes.
        ClearAskedBoxes();
        QueueAnswer(IDNO);
        EXPECT_EQ(st.ImportFromClipboard(), IDCANCEL);
        EXPECT_EQ(y.rok.m_lstZiaci.GetCount(), nStudents);
        EXPECT_EQ(y.rok.m_lstZiakPredmety.GetCount(), nRequests);
        const std::string question = GetAskedBoxes().back().m_strText;
        EXPECT_NE(question.find("Students to add: 1\nCourse requests to add: 3\n"), std::string::npos) << question;
        EXPECT_NE(question.find("Line 3: no class \"9.Z\""), std::string::npos) << question;
        EXPECT_NE(question.find("Line 6: no subject \"Nope\""), std::string::npos) << question;
        EXPECT_NE(question.find("Line 7: no class for \"Only Name\""), std::string::npos) << question;
        // Then through the import button's menu.
        QueueMenuChoiceText("Students and requests from the clipboard...");
        QueueAnswer(IDYES);
        d.UserClick(IDC_STUDENTS_IMPORT);
        EXPECT_EQ(st.GetStudentList().GetItemCount(), nStudents + 1);
        d.OnOK();
    });
    dlg.DoModal();
    ASSERT_EQ(y.rok.m_lstZiaci.GetCount(), nStudents + 1);
    EXPECT_EQ(y.rok.m_lstZiakPredmety.GetCount(), nRequests + 3);
    CZiak* pZoe = nullptr;
    for (CZiak* z : y.rok.m_lstZiaci)
        if (z->GetName() == "Zoe Park") pZoe = z;
    ASSERT_NE(pZoe, nullptr);
    EXPECT_EQ(pZoe->m_pTrieda, y.a);
    EXPECT_NE(pZoe->GetZiakPredmet(y.art, false), nullptr);
    EXPECT_NE(pZoe->GetZiakPredmet(y.music, false), nullptr);
    EXPECT_NE(y.students[0]->GetZiakPredmet(y.music, false), nullptr);  // the class matched ignoring case
    EXPECT_NE(y.students[0]->GetZiakPredmet(y.art, false), nullptr);    // kept
    // An empty clipboard tells so and changes nothing.
    SetHeadlessClipboardText(std::nullopt);
    CStudentsDlg again(&y.rok);
    QueueCall([](CDialog& d) {
        ClearAskedBoxes();
        EXPECT_EQ(St(d).ImportFromClipboard(), IDCANCEL);
        EXPECT_EQ(GetAskedBoxes().back().m_strText, TranslateText("#2795"));
        d.OnOK();
    });
    again.DoModal();
}

TEST_F(StudentsDlgToolsTest, ClipboardImportCountsAStudentsRequestOnceOverItsLines) {
    Year y;
    const int nStudents = y.rok.m_lstZiaci.GetCount();
    const int nRequests = y.rok.m_lstZiakPredmety.GetCount();
    ASSERT_EQ(y.students[0]->GetZiakPredmet(y.music, false), nullptr);
    const std::string existing = y.students[0]->GetName();
    // A new student on two lines that both name Art, and a present student whose new Music is
    // named twice: one student and three requests, as the import then adds.
    SetHeadlessClipboardText("Zoe Park\t1.A\tArt\n"
                             "Zoe Park\t1.A\tArt\tMusic\n" +
                             existing + "\t1.A\tMusic\n" + existing + "\t1.A\tMusic\n");
    CStudentsDlg dlg(&y.rok);
    QueueCall([&](CDialog& d) {
        ClearAskedBoxes();
        QueueAnswer(IDYES);
        EXPECT_EQ(St(d).ImportFromClipboard(), IDOK);
        const std::string question = GetAskedBoxes().back().m_strText;
        EXPECT_NE(question.find("Students to add: 1\nCourse requests to add: 3\n"), std::string::npos) << question;
        d.OnOK();
    });
    dlg.DoModal();
    EXPECT_EQ(y.rok.m_lstZiaci.GetCount(), nStudents + 1);
    EXPECT_EQ(y.rok.m_lstZiakPredmety.GetCount(), nRequests + 3);
}

struct STemplateSheet {
    std::string strName;
    std::vector<std::vector<std::string>> rows;
};

std::vector<STemplateSheet> ReadTemplateWorkbook(const std::string& xml, std::string& allText) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_string(xml.c_str());
    EXPECT_TRUE(parsed) << parsed.description();
    std::vector<STemplateSheet> sheets;
    const pugi::xml_node book = doc.child("Workbook");
    EXPECT_STREQ(book.attribute("xmlns").value(), "urn:schemas-microsoft-com:office:spreadsheet");
    for (pugi::xml_node sheet : book.children("Worksheet")) {
        sheets.push_back({sheet.attribute("ss:Name").value(), {}});
        const pugi::xml_node table = sheet.child("Table");
        EXPECT_FALSE(table.attribute("ss:ExpandedRowCount")) << sheets.back().strName;
        for (pugi::xml_node row : table.children("Row")) {
            sheets.back().rows.emplace_back();
            for (pugi::xml_node cell : row.children("Cell")) {
                sheets.back().rows.back().push_back(cell.child("Data").text().get());
                allText += sheets.back().rows.back().back() + "|";
            }
        }
    }
    return sheets;
}

/// The rows whose first cell is a running number: the students' rows.
std::vector<std::vector<std::string>> StudentRows(const STemplateSheet& sheet) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& row : sheet.rows)
        if (row.size() > 1 && !row[0].empty() && std::isdigit(static_cast<unsigned char>(row[0][0])))
            rows.push_back(row);
    return rows;
}

TEST_F(StudentsDlgToolsTest, TemplateExportsFillOneSheetPerItem) {
    Year y;
    y.students[0]->GetZiakPredmet(y.art, false)->SetSeminarGroup(1);
    y.students[5]->GetZiakPredmet(y.art, false)->SetSeminarGroup(1);
    y.students[2]->GetZiakPredmet(y.art, false)->SetSeminarGroup(2);
    y.Request(y.students[3], y.music);
    y.students[0]->m_strNumber = "A/17";
    CStudentsDlg dlg(&y.rok);
    QueueCall([&y](CDialog& d) {
        CStudentsDlg& st = St(d);
        std::string error;
        std::string all;
        // Per seminar lesson: Art 1 with S0 and S5, Art 2 with S2, Music 1 empty.
        std::vector<STemplateSheet> sheets =
            ReadTemplateWorkbook(st.ExportTemplateXml("students_in_seminars", error), all);
        EXPECT_EQ(error, "");
        ASSERT_EQ(sheets.size(), 3U);
        EXPECT_EQ(sheets[0].strName, "1 " + y.art->GetShortName() + " 1");
        EXPECT_EQ(sheets[2].strName, "3 " + y.music->GetShortName() + " 1");
        auto rows = StudentRows(sheets[0]);
        ASSERT_EQ(rows.size(), 2U);
        EXPECT_EQ(rows[0][0], "1");
        EXPECT_EQ(rows[0][1], y.students[0]->GetName());
        EXPECT_EQ(rows[0][3], "A-17");  // "/" becomes "-"
        EXPECT_EQ(rows[1][1], y.students[5]->GetName());
        EXPECT_TRUE(StudentRows(sheets[2]).empty());
        EXPECT_EQ(all.find('{'), std::string::npos) << all;
        EXPECT_NE(all.find(TranslateText("#1635")), std::string::npos);  // a text id of the template

        // Per subject: every requesting student with its section, and the unsatisfied picks.
        all.clear();
        sheets = ReadTemplateWorkbook(st.ExportTemplateXml("students_in_subjects", error), all);
        ASSERT_EQ(sheets.size(), 3U);  // Art, Music, the unsatisfied picks (Latin has neither)
        EXPECT_EQ(sheets[0].strName, "1 " + y.art->GetShortName());
        rows = StudentRows(sheets[0]);
        ASSERT_EQ(rows.size(), 8U);  // all eight request Art: the last row takes the eighth
        EXPECT_EQ(rows[0][4], "1");
        EXPECT_EQ(rows[1][4], "---");
        EXPECT_EQ(rows[7][0], "8");
        rows = StudentRows(sheets[2]);
        ASSERT_EQ(rows.size(), 6U);  // five Art requests and one Music request without a section
        EXPECT_EQ(rows.back()[4], "Music");
        EXPECT_EQ(all.find('{'), std::string::npos) << all;

        // Per group: every group gets a sheet.
        all.clear();
        sheets = ReadTemplateWorkbook(st.ExportTemplateXml("students_in_groups", error), all);
        EXPECT_EQ(static_cast<int>(sheets.size()), y.rok.m_lstSkupiny.GetCount());
        EXPECT_FALSE(ReadTemplateWorkbook(st.ExportTemplateXml("oman_attendance_report", error), all).empty());

        // A template the installation lacks is named, and nothing is written.
        EXPECT_EQ(st.ExportTemplateXml("students_nowhere", error), "");
        EXPECT_EQ(error, "Missing file: students_nowhere\r\n\r\nPlease reinstall the application");
        d.OnOK();
    });
    dlg.DoModal();
}

TEST_F(StudentsDlgToolsTest, TheUsersTemplateWinsAndABrokenOneIsRefusedWithAMessage) {
    // A data folder of its own: the shipped template, and the user's copy without a repeat row.
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "pux_students_templates";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data / "template" / "excelexport");
    const std::filesystem::path shipped = GetProgramDataFolder() / "template" / "excelexport";
    std::filesystem::copy_file(shipped / "students_in_groups_template.xml",
                               data / "template" / "excelexport" / "students_in_groups_template.xml");
    std::string copy = ReadFileToString((shipped / "students_in_groups_template.xml").string());
    for (std::size_t at = copy.find("{*repeat}"); at != std::string::npos; at = copy.find("{*repeat}"))
        copy.erase(at, 9);
    ASSERT_TRUE(WriteStringToFile((data / "template" / "excelexport" / "students_in_groups.xml").string(), copy));
    const char* pOld = std::getenv("PUX_DATA_DIR");
    const std::string old = pOld ? pOld : "";
    setenv("PUX_DATA_DIR", data.string().c_str(), 1);
    Year y;
    CStudentsDlg dlg(&y.rok);
    QueueCall([](CDialog& d) {
        ClearAskedBoxes();
        ClearShellOpened();
        QueueMenuChoiceText(TranslateText("#1000") + " - " + TranslateText("#3202"));
        d.UserClick(IDC_STUDENTS_EXPORT);
        ASSERT_FALSE(GetAskedBoxes().empty());
        EXPECT_NE(GetAskedBoxes().back().m_strText.find("Wrong template students_in_groups"), std::string::npos)
            << GetAskedBoxes().back().m_strText;
        EXPECT_TRUE(GetShellOpened().empty());  // nothing written, nothing opened
        d.OnOK();
    });
    dlg.DoModal();
    if (old.empty())
        unsetenv("PUX_DATA_DIR");
    else
        setenv("PUX_DATA_DIR", old.c_str(), 1);
    std::filesystem::remove_all(data);
}

TEST_F(StudentsDlgToolsTest, HighlightCommandsShowAndHideRowsAndColumns) {
    Year y;
    CStudentsDlg dlg(&y.rok);
    QueueCall([&y](CDialog& d) {
        CStudentsDlg& st = St(d);
        st.SetViewKind(kStudentsViewSubjects);
        CReport& r = st.GetStudentList();
        // Through the class pane's menu: no student, then every student.
        QueueMenuChoiceText("Clear the classes' highlight");
        st.OnClassContextMenu(0);
        EXPECT_EQ(r.GetItemCount(), 0);
        EXPECT_EQ(st.GetClassList().RowInfo(1).clrBack, 0xFFFFFFU);
        QueueMenuChoiceText("Highlight all classes");
        st.OnClassContextMenu(0);
        EXPECT_EQ(r.GetItemCount(), y.rok.m_lstZiaci.GetCount());
        EXPECT_EQ(st.GetClassList().RowInfo(1).clrBack, 0xC2FFC2U);
        // Through the subject pane's menu: the first column alone, then every column.
        QueueMenuChoiceText("Clear the subjects' highlight");
        st.OnSubjectContextMenu(0);
        int nWidth = 0;
        r.GetColumn(0, nullptr, &nWidth);
        EXPECT_GT(nWidth, 0);
        for (int c = 1; c < r.GetColumnCount(); ++c) {
            r.GetColumn(c, nullptr, &nWidth);
            EXPECT_EQ(nWidth, 0) << c;
        }
        QueueMenuChoiceText("Highlight all subjects");
        st.OnSubjectContextMenu(0);
        for (int c = 0; c < r.GetColumnCount(); ++c) {
            r.GetColumn(c, nullptr, &nWidth);
            EXPECT_GT(nWidth, 0) << c;
        }
        d.OnOK();
    });
    dlg.DoModal();
}

TEST_F(StudentsDlgToolsTest, SubjectMenuOffersTheSectionCommands) {
    Year y;
    CStudentsDlg dlg(&y.rok);
    QueueCall([&y](CDialog& d) {
        CStudentsDlg& st = St(d);
        int nArt = -1;
        for (int i = 0; i < st.GetSubjectList().GetItemCount(); ++i)
            if (st.GetSubjectList().GetItemData(i) == y.art) nArt = i;
        ClearTrackedMenus();
        st.OnSubjectContextMenu(nArt);
        const std::vector<CMenuModel> menus = GetTrackedMenus();
        ASSERT_FALSE(menus.empty());
        const CMenuModel& menu = menus.back();
        for (const char* text :
             {"Create entire class sections", "Create sections for whole grades", "Create sections for whole school",
              "Create sections automatically", "Remove disabled requests",
              "Create lessons where most students from one class picked the same subject"})
            EXPECT_NE(menu.FindByText(text), nullptr) << text;
        EXPECT_NE(menu.FindByText(TranslateText("Create and assign: ") + "Art"), nullptr);
        EXPECT_NE(menu.FindByText(TranslateText("#3530") + " Art"), nullptr);
        // With nothing to remove the command asks nothing.
        ClearAskedBoxes();
        QueueMenuChoiceText("Remove disabled requests");
        st.OnSubjectContextMenu(nArt);
        EXPECT_TRUE(GetAskedBoxes().empty());
        d.OnOK();
    });
    dlg.DoModal();
}

}  // namespace
