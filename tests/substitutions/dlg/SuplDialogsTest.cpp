// The substitution dialogs over the small fixture year, run headless: the new absence with
// its typed search, the version dialog's checks in their order, the edit dialog, the reason
// and type dialogs and the day's list with its ranked candidates.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/DialogRunner.h"
#include "platform/FileChooser.h"
#include "platform/MessageBox.h"
#include "substitutions/SuplFixture.h"
#include "substitutions/SuplPrint.h"
#include "substitutions/dlg/CChybajuciNovyDlg.h"
#include "substitutions/dlg/CDayInSuplDlg.h"
#include "substitutions/dlg/CDovodChybaniaDlg.h"
#include "substitutions/dlg/CSuplDenDlg.h"
#include "substitutions/dlg/CSuplEditDlg.h"
#include "substitutions/dlg/CSuplExportSuhrnDlg.h"
#include "substitutions/dlg/CSuplPuxvrhDlg.h"
#include "substitutions/dlg/CSuplTlacSuhrnDlg.h"
#include "substitutions/dlg/CTlacStlpceDlg.h"
#include "substitutions/dlg/SuplCommands.h"
#include "ui/CInputDlg.h"
#include "ui/DialogKitFixture.h"

using namespace suplfix;

namespace {

class SuplDialogsTest : public DialogKitTest {};

std::vector<std::string> SuplDialogsAskedTexts() {
    std::vector<std::string> out;
    for (const auto& box : GetAskedBoxes()) out.push_back(box.m_strText);
    return out;
}

TEST_F(SuplDialogsTest, TypedSearchTriesExactThenPrefixThenAnywhere) {
    SuplYear y;
    CRok* pRok = y.doc.GetRokForDay(kMonday);
    struct {
        const char* text;
        int nKind;
        const char* name;
    } cases[] = {
        {"t2", 1, "T2"},  // exact, any case
        {"R", 3, "R1"},   // the prefix of the room only
        {"A", 2, "1A"},   // anywhere: the first class
        {"2", 2, "2A"},   // a prefix (of a class) wins over "T2" containing it
        {"1", 2, "1A"},   // a prefix of a class before the room "R1"
        {"x", 0, ""},    {"", 0, ""},
    };
    for (const auto& c : cases) {
        const SSuplEntityHit hit = FindAbsentEntity(pRok, c.text);
        EXPECT_EQ(hit.m_nKind, c.nKind) << c.text;
        EXPECT_EQ(hit.m_strName, c.name) << c.text;
    }
}

TEST_F(SuplDialogsTest, NewAbsenceTypedTeacherPeriodsAndRefusals) {
    SuplYear y;
    y.doc.m_nCurrentDay = kMonday;
    CChybajuci absence;
    absence.m_nFirstDay = absence.m_nLastDay = kMonday;
    QueueClick(IDOK);  // nobody chosen: refused, stays open
    QueueCall([](CDialog& d) {
        EXPECT_EQ(SuplDialogsAskedTexts(), (std::vector<std::string>{"#2165"}));
        (void)d;
    });
    QueueSetText(IDC_ABSENCE_ENTITY, "t");  // prefix: T1
    QueueCall([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_ABSENCE_ENTITY_NAME), "T1"); });
    QueueClick(IDC_ABSENCE_PERIODS);
    QueueSelect(IDC_ABSENCE_FIRST_PERIOD, 2);
    QueueSelect(IDC_ABSENCE_LAST_PERIOD, 3);
    QueueSetText(IDC_ABSENCE_NOTE, "doctor");
    QueueClick(IDOK);
    CChybajuciNovyDlg dlg(y.doc, absence);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(absence.m_nKind, AbsentTeacher);
    EXPECT_EQ(absence.m_pUcitel, y.T("T1"));
    EXPECT_EQ(absence.m_nWholeDay, 0);
    EXPECT_EQ(absence.m_nFirstPeriod, 2);
    EXPECT_EQ(absence.m_nLastPeriod, 3);
    EXPECT_EQ(absence.m_nFirstDay, kMonday);
    EXPECT_EQ(absence.m_nLastDay, kMonday);
    EXPECT_EQ(absence.m_strNote, "doctor");
    EXPECT_EQ(absence.m_pDovod, y.doc.m_reasons.front().get());
}

// Tab passes the whole-day / periods choice as one stop, at the chosen radio: from the reason
// to "Whole day" (a new absence's choice), then on to the several-days box (the period lists
// are disabled for a whole day). Before, the second Tab stopped at "Only these periods".
TEST_F(SuplDialogsTest, NewAbsenceTabStopsOnceAtTheChosenDayPart) {
    SuplYear y;
    y.doc.m_nCurrentDay = kMonday;
    CChybajuci absence;
    absence.m_nFirstDay = absence.m_nLastDay = kMonday;
    std::vector<int> stops;
    QueueCall([&stops](CDialog& d) {
        ASSERT_EQ(d.IsDlgButtonChecked(IDC_ABSENCE_WHOLE_DAY), BST_CHECKED);
        d.GotoDlgCtrl(IDC_ABSENCE_REASON);
        for (int i = 0; i < 2; ++i) {
            d.UserKey({EKeyEvent::KeyDown, VK_TAB, 0});
            stops.push_back(d.GetModel().GetFocusId());
        }
        d.UserKey({EKeyEvent::KeyDown, VK_TAB, MK_SHIFT});
        stops.push_back(d.GetModel().GetFocusId());
    });
    QueueClick(IDCANCEL);
    CChybajuciNovyDlg dlg(y.doc, absence);
    dlg.DoModal();
    EXPECT_EQ(stops, (std::vector<int>{IDC_ABSENCE_WHOLE_DAY, IDC_ABSENCE_SEVERAL_DAYS, IDC_ABSENCE_WHOLE_DAY}));
}

// The dates of an absence of several days and of the export's range: a refusal names the date
// that is wrong, or says that the first lies after the last, and the dialog stays open.
TEST_F(SuplDialogsTest, AbsenceAndExportRangesNameTheWrongDate) {
    SuplYear y;
    y.doc.m_nCurrentDay = kMonday;
    struct {
        const char* first;
        const char* last;
        const char* expected;
    } cases[] = {
        {"x", "2.10.2023", "#3907 : x"},
        {"2.10.2023", "y", "#3908 : y"},
        {"1.10.2030", "2.10.2023", "#3907 : 1.10.2030"},
        {"3.10.2023", "2.10.2023", "#3909"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " - " + c.last);
        ClearAskedBoxes();
        CChybajuci absence;
        QueueSetText(IDC_ABSENCE_ENTITY, "t");
        QueueClick(IDC_ABSENCE_SEVERAL_DAYS);
        QueueSetText(IDC_ABSENCE_FIRST_DATE, c.first);
        QueueSetText(IDC_ABSENCE_LAST_DATE, c.last);
        QueueClick(IDOK);
        QueueClick(IDCANCEL);
        CChybajuciNovyDlg absenceDlg(y.doc, absence);
        EXPECT_EQ(absenceDlg.DoModal(), IDCANCEL);
        EXPECT_EQ(SuplDialogsAskedTexts(), std::vector<std::string>{c.expected}) << "new absence";

        ClearAskedBoxes();
        QueueSetText(IDC_EXPORT_FIRST, c.first);
        QueueSetText(IDC_EXPORT_LAST, c.last);
        QueueClick(IDOK);
        QueueClick(IDCANCEL);
        CSuplExportSuhrnDlg exportDlg(y.doc);
        EXPECT_EQ(exportDlg.DoModal(), IDCANCEL);
        EXPECT_EQ(SuplDialogsAskedTexts(), std::vector<std::string>{c.expected}) << "export range";
    }
}

TEST_F(SuplDialogsTest, VersionDialogChecksInOrder) {
    SuplYear y;
    struct {
        const char* first;
        const char* last;
        bool bFile;
        const char* name;
        const char* expected;
    } cases[] = {
        {"x", "y", false, "", "#3907 : x"},
        {"1.10.2023", "y", false, "", "#3908 : y"},
        {"1.10.2030", "1.10.2023", false, "", "#3907 : 1.10.2030"},
        {"1.10.2023", "1.10.2030", false, "", "#3908 : 1.10.2030"},
        {"2.10.2023", "1.10.2023", false, "", "#3909"},
        {"1.10.2023", "2.10.2023", false, "", "#2166"},
        {"1.10.2023", "2.10.2023", true, "", "#2169"},
    };
    for (const auto& c : cases) {
        ClearAskedBoxes();
        CSuplPuxvrh version(&y.doc);
        if (c.bFile) version.m_strFileName = "x.pxq";
        QueueSetText(IDC_VERSION_FIRST_DATE, c.first);
        QueueSetText(IDC_VERSION_LAST_DATE, c.last);
        QueueSetText(IDC_VERSION_NAME, c.name);
        QueueClick(IDOK);
        QueueClick(IDCANCEL);
        CSuplPuxvrhDlg dlg(y.doc, version);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        const auto asked = SuplDialogsAskedTexts();
        ASSERT_EQ(asked.size(), 1u) << c.expected;
        EXPECT_EQ(asked[0].substr(0, std::string(c.expected).size()), c.expected);
    }
    // A complete version: the file is taken into the substitution folder.
    const auto source = y.doc.m_folder / "school.pux";
    std::filesystem::copy_file(y.doc.m_folder / y.doc.m_versions.m_versions[0]->m_strFileName, source);
    CSuplPuxvrh version(&y.doc);
    QueueCall([&](CDialog& d) { EXPECT_TRUE(static_cast<CSuplPuxvrhDlg&>(d).TakeFile(source.string())); });
    QueueSetText(IDC_VERSION_FIRST_DATE, "2.10.2023");
    QueueSetText(IDC_VERSION_LAST_DATE, "10.10.2023");
    QueueClick(IDOK);
    CSuplPuxvrhDlg dlg(y.doc, version);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(version.m_strName, "school.pux");
    EXPECT_EQ(version.m_nStartDay, y.doc.ParseDayDate("2.10.2023"));
    EXPECT_EQ(version.m_nLastDay, y.doc.ParseDayDate("10.10.2023"));
    EXPECT_TRUE(std::filesystem::exists(y.doc.m_folder / version.m_strFileName));
    EXPECT_NE(version.GetRok(), nullptr);
}

TEST_F(SuplDialogsTest, EditDialogSetsSubstituteTypeCancelledAndNote) {
    SuplYear y;
    y.Absent("T2", kMonday);
    CRurazuriziAbstract& r = *y.doc.m_records.Day(kMonday).front();
    ASSERT_GE(y.doc.m_types.size(), 2u);
    ASSERT_EQ(r.m_pType, nullptr) << "a lesson record starts without a type";
    QueueCall([&y](CDialog& d) {
        const auto& rows = static_cast<CSuplEditDlg&>(d).GetCandidates();
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(d.GetDlgItem(IDC_SUPL_EDIT_SUBSTITUTE)->GetCount(), 3);  // "-" and both
        // Every type, no "none": the record has none yet, so the first is chosen.
        const CDialogControl* pType = d.GetDlgItem(IDC_SUPL_EDIT_TYPE);
        EXPECT_EQ(pType->GetCount(), static_cast<int>(y.doc.m_types.size()));
        EXPECT_EQ(pType->GetCurSel(), 0);
    });
    // The substitute chosen, the type left as offered: the record gets the first type, as a
    // substitute taken from the candidates' menu or by the generation does.
    QueueSelect(IDC_SUPL_EDIT_SUBSTITUTE, 1);
    QueueSetText(IDC_SUPL_EDIT_NOTE, "room 5");
    QueueClick(IDOK);
    CSuplEditDlg dlg(y.doc, r);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(r.m_pSubstitute, dlg.GetCandidates().front().m_pUcitel);
    EXPECT_EQ(r.m_pType, y.doc.m_types.front().get());
    EXPECT_EQ(r.m_strNote, "room 5");
    EXPECT_EQ(r.m_nState, SuplSettled);
    EXPECT_TRUE(y.doc.m_calendar[kMonday].m_nChanged);
    // Opened again, the chosen substitute stands first with his score for the record, which
    // his own substitution of it does not turn into a clash.
    QueueCall([&r](CDialog& d) {
        const auto& rows = static_cast<CSuplEditDlg&>(d).GetCandidates();
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front().m_pUcitel, r.m_pSubstitute);
        EXPECT_GT(rows.front().m_nTotal, 0);
        EXPECT_EQ(d.GetDlgItem(IDC_SUPL_EDIT_SUBSTITUTE)->GetCurSel(), 1);
        EXPECT_EQ(d.GetDlgItem(IDC_SUPL_EDIT_SUBSTITUTE)->GetItemText(1),
                  r.m_pSubstitute->m_strName + " (" + std::to_string(rows.front().m_nTotal) + ")");
    });
    QueueClick(IDCANCEL);
    CSuplEditDlg again(y.doc, r);
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    // Another type chosen stays the record's, and is the one offered next time.
    QueueSelect(IDC_SUPL_EDIT_TYPE, 1);
    QueueClick(IDOK);
    CSuplEditDlg other(y.doc, r);
    ASSERT_EQ(other.DoModal(), IDOK);
    EXPECT_EQ(r.m_pType, y.doc.m_types[1].get());
    QueueCall([](CDialog& d) { EXPECT_EQ(d.GetDlgItem(IDC_SUPL_EDIT_TYPE)->GetCurSel(), 1); });
    QueueClick(IDCANCEL);
    CSuplEditDlg third(y.doc, r);
    EXPECT_EQ(third.DoModal(), IDCANCEL);
}

TEST_F(SuplDialogsTest, EditDialogNamesABusyCandidateInsteadOfHisPenalty) {
    SuplYear y;
    y.Absent("T2", kMonday);
    CRurazuriziAbstract& r = *y.doc.m_records.Day(kMonday).front();
    r.m_nPeriod = 3;  // onto T1's double lesson: T1 is busy then, T3 free
    RegisterTranslation("#6398", "busy");
    QueueCall([&y](CDialog& d) {
        const auto& rows = static_cast<CSuplEditDlg&>(d).GetCandidates();
        ASSERT_EQ(rows.size(), 2u);
        const CDialogControl* pCombo = d.GetDlgItem(IDC_SUPL_EDIT_SUBSTITUTE);
        ASSERT_EQ(pCombo->GetCount(), 3);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const bool bBusy = rows[i].m_pUcitel == y.T("T1");
            EXPECT_EQ(rows[i].m_bBusy, bBusy);
            EXPECT_EQ(pCombo->GetItemText(static_cast<int>(i) + 1),
                      rows[i].m_pUcitel->m_strName + " (" + (bBusy ? "busy" : std::to_string(rows[i].m_nTotal)) + ")");
        }
    });
    QueueClick(IDCANCEL);
    CSuplEditDlg dlg(y.doc, r);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(SuplDialogsTest, ReasonAndTypeDialogs) {
    CDovodChybania reason;
    QueueSetText(IDC_SUPL_RECORD_NAME, "Course");
    QueueSetText(IDC_SUPL_RECORD_POINTS, "x");
    QueueClick(IDOK);  // points refused
    QueueSetText(IDC_SUPL_RECORD_POINTS, "3");
    QueueClick(IDOK);
    CDovodChybaniaDlg dlg(reason);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(reason.m_strName, "Course");
    EXPECT_EQ(reason.m_nPoints, 3);
    EXPECT_EQ(GetAskedBoxes().size(), 1u);

    CTypSuplovania type;
    QueueSetText(IDC_SUPL_RECORD_NAME, "Merge");
    QueueCall([](CDialog& d) { EXPECT_FALSE(d.GetDlgItem(IDC_SUPL_TYPE_QUOTA_NUMBER)->IsWindowVisible()); });
    QueueClick(IDC_SUPL_TYPE_QUOTA);
    QueueSetText(IDC_SUPL_TYPE_QUOTA_NUMBER, "4");
    QueueClick(IDOK);
    CTypSuplovaniaDlg typeDlg(type);
    ASSERT_EQ(typeDlg.DoModal(), IDOK);
    EXPECT_EQ(type.m_nQuota, 1);
    EXPECT_EQ(type.m_nQuotaNumber, 4);
}

TEST_F(SuplDialogsTest, DayListRanksAndAcceptsACandidate) {
    SuplYear y;
    y.doc.m_nCurrentDay = kMonday;
    y.Absent("T2", kMonday);
    CSuplCommands commands(y.doc, y.doc.m_folder / "backup");
    QueueCall([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItem(IDC_SUPL_DAY_RECORDS)->GetCount(), 1);
        EXPECT_EQ(d.GetDlgItem(IDC_SUPL_DAY_CANDIDATES)->GetCount(), 2);
        // The score, then this month's substitutions and their rank.
        const std::string text = d.GetDlgItem(IDC_SUPL_DAY_CANDIDATES)->GetItemText(0);
        EXPECT_NE(text.find("   0 (1.)"), std::string::npos) << text;
    });
    QueueClick(IDC_SUPL_DAY_ACCEPT);
    QueueClick(IDOK);
    CSuplDenDlg dlg(y.doc, commands);
    dlg.DoModal();
    const CRurazuriziAbstract& r = *y.doc.m_records.Day(kMonday).front();
    ASSERT_NE(r.m_pSubstitute, nullptr);
    // The lesson taken has the first type, so the summary of substitutions counts it.
    ASSERT_FALSE(y.doc.m_types.empty());
    EXPECT_EQ(r.m_pType, y.doc.m_types.front().get());
    y.doc.m_nSummaryCountMode = 1;
    CSuplPrintout summary(y.doc, y.doc.FindPrintReport(2), kMonday, kMonday);
    const auto row = std::find_if(summary.m_rows.begin(), summary.m_rows.end(),
                                  [&](const CSuplPrintout::SRow& s) { return s.m_pTeacher == r.m_pSubstitute; });
    ASSERT_NE(row, summary.m_rows.end());
    EXPECT_EQ(summary.GetCellText(*row, 2), "1") << "the first type's column";
    EXPECT_EQ(summary.GetCellText(*row, 1), "1") << "the total";
    EXPECT_TRUE(std::filesystem::exists(y.doc.GetMainFile()));  // stored at once
    // What was stored holds the substitute.
    std::ifstream in(y.doc.GetMainFile(), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CSuplDoc reread;
    reread.m_folder = y.doc.m_folder;
    std::string error;
    ASSERT_TRUE(reread.LoadFromBytes(bytes, error)) << error;
    ASSERT_EQ(reread.m_records.Day(kMonday).size(), 1u);
    EXPECT_EQ(reread.m_records.Day(kMonday).front()->m_pSubstitute->m_strName, r.m_pSubstitute->m_strName);
}

}  // namespace

namespace {

TEST_F(SuplDialogsTest, DaysDialogHolidaysShiftAndGoTo) {
    SuplYear y;
    y.Absent("T1", kMonday);
    // Monday becomes a holiday; its text says so.
    QueueSelect(IDC_SUPL_DAYS_LIST, kMonday);
    QueueAnswer(IDYES);
    QueueClick(IDC_SUPL_DAYS_HOLIDAY);
    QueueCall([](CDialog& d) {
        EXPECT_NE(d.GetDlgItem(IDC_SUPL_DAYS_LIST)->GetLBText(kMonday).find("#3882"), std::string::npos);
    });
    // Tuesday's timetable day one up, that day only.
    QueueSelect(IDC_SUPL_DAYS_LIST, kMonday + 1);
    QueueAnswer(IDNO);
    QueueClick(IDC_SUPL_DAYS_DAY_UP);
    QueueSelect(IDC_SUPL_DAYS_LIST, kMonday + 7);
    QueueClick(IDC_SUPL_DAYS_GOTO);
    CDayInSuplDlg dlg(y.doc);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(y.doc.m_calendar[kMonday].m_nHoliday, 1);
    EXPECT_EQ(y.doc.m_calendar[kMonday + 1].m_nTimetableDay, 2);
    EXPECT_EQ(y.doc.m_calendar[kMonday + 2].m_nTimetableDay, 2);
    EXPECT_EQ(y.doc.m_nCurrentDay, kMonday + 7);
}

}  // namespace

namespace {

TEST_F(SuplDialogsTest, ExportSelectionWritesTheDayWorkbook) {
    SuplYear y;
    y.doc.m_nCurrentDay = kMonday;
    y.Absent("T1", kMonday);
    CSuplCommands commands(y.doc, y.doc.m_folder / "backup");
    const auto path = y.doc.m_folder / "day.xlsx";
    QueueAnswer(11);  // the day workbook
    QueueFileChooserAnswer(path.string());
    EXPECT_TRUE(commands.Run(kSuplCmdExport));
    std::ifstream in(path, std::ios::binary);
    char magic[2] = {};
    in.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "PK");  // a zip: the workbook
}

TEST_F(SuplDialogsTest, PublishShowsTheAddressAndRefusesPlainHttp) {
    SuplYear y;
    y.doc.m_nCurrentDay = kMonday;
    y.Absent("T1", kMonday);
    CSuplCommands commands(y.doc, y.doc.m_folder / "backup");
    commands.m_exportFolder = y.doc.m_folder / "export";
    QueueAnswer(16);   // publish
    QueueAnswer(300);  // today
    QueueCall([](CDialog& d) { EXPECT_NE(d.GetDlgItemText(IDC_INPUT_PROMPT).find("HTTPS"), std::string::npos); });
    QueueSetText(IDC_INPUT_EDIT, "http://127.0.0.1:1/");
    QueueClick(IDOK);
    QueueAnswer(IDOK);  // the refusal
    commands.Run(kSuplCmdExport);
    const auto texts = SuplDialogsAskedTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts.back().find("https://"), std::string::npos) << texts.back();
    EXPECT_EQ(y.doc.m_calendar[kMonday].m_nChanged, 1);  // nothing counts as sent
    // The day's notification list was written first.
    EXPECT_TRUE(std::filesystem::exists(y.doc.m_folder / "export" / "subst_sms2023-09-04.xml"));
    // Leaving the address dialog sends nothing either.
    QueueAnswer(16);
    QueueAnswer(300);
    QueueClick(IDCANCEL);
    commands.Run(kSuplCmdExport);
    EXPECT_EQ(y.doc.m_calendar[kMonday].m_nChanged, 1);
}

}  // namespace

namespace {

TEST_F(SuplDialogsTest, ExportRangeStartsOnTheFirstOfTheMonth) {
    SuplYear y;
    y.doc.m_today = {2024, 3, 15};
    QueueCall([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_EXPORT_FIRST), "1.3.2024");
        EXPECT_EQ(d.GetDlgItemText(IDC_EXPORT_LAST), "15.3.2024");
    });
    QueueClick(IDOK);
    CSuplExportSuhrnDlg dlg(y.doc);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(y.doc.m_calendar[static_cast<std::size_t>(dlg.m_nFirst)].m_nDay, 1);
    EXPECT_EQ(y.doc.m_calendar[static_cast<std::size_t>(dlg.m_nLast)].m_nDay, 15);
}

TEST_F(SuplDialogsTest, SummaryColumnsAndTheSharedCountMode) {
    SuplYear y;
    CTlacStlpceManag& m = y.doc.m_printColumns;
    ASSERT_GT(m.m_counts[3], 2);
    // Hide the first reason and choose mode 2 in the absences' dialog.
    QueueCall([](CDialog& d) {
        CListCtrlEx& list = static_cast<CSuplTlacSuhrnDlg&>(d).GetColumnList();
        EXPECT_TRUE(list.GetCheck(1));
        list.SetCheck(1, false);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_SUPL_SUMMARY_MODE0), 1);
        d.CheckRadioButton(IDC_SUPL_SUMMARY_MODE1, IDC_SUPL_SUMMARY_MODE0, IDC_SUPL_SUMMARY_MODE2);
    });
    QueueClick(IDOK);
    EXPECT_TRUE(RunSuplSummaryColumnsDialog(y.doc, 3));
    EXPECT_EQ(m.m_columns[3][1].m_nVisible, 0);
    EXPECT_EQ(y.doc.m_nSummaryCountMode, 2);
    // The visible ones are spread evenly again.
    const CTlacStlpec* first = m.GetNextVisibleColumn(3, -1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_nStart, 0);
    // The substitutions' dialog shows the shared mode; unchecking and checking again before
    // OK leaves a column's positions alone; Cancel changes nothing.
    const int nStart = m.m_columns[2][1].m_nStart, nEnd = m.m_columns[2][1].m_nEnd;
    QueueCall([](CDialog& d) {
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_SUPL_SUMMARY_MODE2), 1);
        CListCtrlEx& list = static_cast<CSuplTlacSuhrnDlg&>(d).GetColumnList();
        list.SetCheck(1, false);
        list.SetCheck(1, true);
    });
    QueueClick(IDOK);
    EXPECT_TRUE(RunSuplSummaryColumnsDialog(y.doc, 2));
    EXPECT_EQ(m.m_columns[2][1].m_nStart, nStart);
    EXPECT_EQ(m.m_columns[2][1].m_nEnd, nEnd);
    QueueCall(
        [](CDialog& d) { d.CheckRadioButton(IDC_SUPL_SUMMARY_MODE1, IDC_SUPL_SUMMARY_MODE0, IDC_SUPL_SUMMARY_MODE0); });
    QueueClick(IDCANCEL);
    EXPECT_FALSE(RunSuplSummaryColumnsDialog(y.doc, 2));
    EXPECT_EQ(y.doc.m_nSummaryCountMode, 2);
    EXPECT_FALSE(RunSuplSummaryColumnsDialog(y.doc, 0));
}

}  // namespace

namespace {

TEST_F(SuplDialogsTest, DayListOpensACandidatesTimeMap) {
    SuplYear y;
    y.doc.m_nCurrentDay = kMonday;
    y.Absent("T2", kMonday);
    CSuplCommands commands(y.doc, y.doc.m_folder / "backup");
    QueueSelect(IDC_SUPL_DAY_RECORDS, 0);
    QueueSelect(IDC_SUPL_DAY_CANDIDATES, 0);
    QueueClick(IDC_SUPL_DAY_TIME_OFF);
    QueueClick(IDOK);  // the time-off dialog
    QueueClick(IDOK);  // the day's list
    CSuplDenDlg dlg(y.doc, commands);
    dlg.DoModal();
    EXPECT_TRUE(std::filesystem::exists(y.doc.m_folder / "timemaps.spl"));
}

}  // namespace

namespace {

TEST_F(SuplDialogsTest, XmlExportThenTheUploadPackageOfTheChosenDay) {
    SuplYear y;
    y.doc.m_nCurrentDay = kMonday;
    y.Absent("T1", kMonday);
    CSuplCommands commands(y.doc, y.doc.m_folder / "backup");
    commands.m_exportFolder = y.doc.m_folder / "export";
    QueueAnswer(14);
    QueueClick(IDOK);  // the range: from the first of the month to today
    QueueFileChooserAnswer((y.doc.m_folder / "subst.xml").string());
    QueueAnswer(300);  // the current day's package
    commands.Run(kSuplCmdExport);
    EXPECT_TRUE(std::filesystem::exists(y.doc.m_folder / "subst.xml"));
    for (const char* name : {"subst_db.txt", "subst_upload2023-09-04.txt", "date.txt", "date_extra.txt"})
        EXPECT_TRUE(std::filesystem::exists(y.doc.m_folder / "export" / name)) << name;
}

}  // namespace

namespace {

TEST_F(SuplDialogsTest, ColumnSetHidesASortColumnAndStoresTheOrder) {
    SuplYear y;
    CTlacStlpceManag& m = y.doc.m_printColumns;
    CTlacZostavaSupl& report = *y.doc.FindPrintReport(0);
    QueueCall([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItem(IDC_COLSET_SHOWN)->GetCount(), 8);
        EXPECT_EQ(d.GetDlgItem(IDC_COLSET_HIDDEN)->GetCount(), 4);
        const auto& dlg = static_cast<CTlacStlpceDlg&>(d);
        EXPECT_EQ(dlg.GetSortSlotKey(0), 0);
        EXPECT_EQ(dlg.GetSortSlotKey(1), 2);
        // Slot 2 never offers the column of slot 1.
        EXPECT_EQ(d.GetDlgItem(IDC_COLSET_SORT2)->GetCount(), 1 + 7);
    });
    QueueSelect(IDC_COLSET_SHOWN, 0);
    QueueClick(IDC_COLSET_UP);  // the first stays first
    QueueSelect(IDC_COLSET_SHOWN, 1);
    QueueClick(IDC_COLSET_HIDE);  // the column of slot 2
    QueueCall([](CDialog& d) {
        const auto& dlg = static_cast<CTlacStlpceDlg&>(d);
        EXPECT_EQ(dlg.GetSortSlotKey(0), 0);
        EXPECT_EQ(dlg.GetSortSlotKey(1), -1);
        EXPECT_FALSE(d.GetDlgItem(IDC_COLSET_SORT3)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(IDC_COLSET_SORT4)->IsWindowEnabled());
    });
    QueueClick(IDC_COLSET_SKIP_FLAGGED);
    QueueClick(IDOK);
    CTlacStlpceDlg dlg(y.doc, report, 0);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(m.m_counts[0], 12);
    for (int p = 0; p < 12; ++p) EXPECT_EQ(m.m_columns[0][static_cast<std::size_t>(p)].m_nVisible, p < 7 ? 1 : 0) << p;
    EXPECT_EQ(m.m_columns[0][0].m_nKey, 0);
    EXPECT_EQ(m.m_columns[0][11].m_nKey, 2);  // the hidden one at the end of the hidden ones
    EXPECT_EQ(m.m_sortKeys[0], (std::array<int, 4>{0, -1, -1, -1}));
    EXPECT_EQ(m.m_columns[0][6].m_nEnd, 100);  // laid out again
    EXPECT_TRUE(report.m_bSkipFlagged);
}

}  // namespace
