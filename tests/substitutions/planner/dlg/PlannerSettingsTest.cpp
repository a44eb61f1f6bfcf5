// The substitution settings: each criterion shows the weight its setting gives, a text that is
// no number is refused, OK writes the school days and the criteria, Reset the defaults.

#include <gtest/gtest.h>

#include "platform/CRecordingDC.h"
#include "platform/DialogRunner.h"
#include "platform/FileChooser.h"
#include "platform/MessageBox.h"
#include "platform/PrintHost.h"
#include "substitutions/SuplFixture.h"
#include "substitutions/SuplMan.h"
#include "substitutions/SuplPrint.h"
#include "substitutions/planner/dlg/CPresunyAdvisorDlg.h"
#include "substitutions/planner/dlg/CSuplLessonChangeDlg.h"
#include "substitutions/planner/dlg/CSuplNastavenieDlg.h"
#include "substitutions/planner/dlg/CZPrintMriezkaDlg.h"
#include "substitutions/planner/dlg/CZastBackup.h"
#include "ui/DialogKitFixture.h"

namespace {

// Runs the planner's modal dialogs without a user and checks what they leave in the document. A
// test queues its steps first (texts, ticks, clicks and calls that look into the open dialog),
// then calls DoModal, which works through them in order until one closes the dialog. The queue
// therefore has to be filled before DoModal, and must hold a step that ends the dialog. The
// dialogs work on the document of a SuplYear, so one opened later in the same test starts from
// what the earlier one stored.
class PlannerSettingsTest : public DialogKitTest {};

// The number stored for a criterion is a position on a scale of weights, not the weight itself.
// The steps widen along the scale: 52 to 55 goes from 70 to 100, ten a step, while 166 to 167 goes
// from 49000 to 50000. 167 is the highest position that can be stored from the field.
TEST_F(PlannerSettingsTest, WeightsShownAndSettingsStoredOnOk) {
    // Position 0 gives a text key in place of a number, so it stands outside the table of cases
    // below.
    EXPECT_EQ(CSuplNastavenieDlg::WeightText(0), "#2173");
    const std::pair<int, std::string> cases[] = {{3, "3"},       {52, "70"},     {55, "100"},
                                                 {127, "10000"}, {166, "49000"}, {167, "50000"}};
    for (const auto& [n, text] : cases) EXPECT_EQ(CSuplNastavenieDlg::WeightText(n), text) << n;

    suplfix::SuplYear y;
    const int nGap = CSuplNastavenieDlg::FieldId(0);
    QueueCall([nGap](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(nGap), "10"); });
    QueueSetText(nGap, "60");
    // The label follows the field while the dialog is still open, before any OK. Position 60 lies
    // five steps of ten above 55, so 100 + 50 gives 150.
    QueueCall([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(CSuplNastavenieDlg::LabelId(0)), "= 150"); });
    // An empty field counts as no number. The OK after it must leave the dialog open, because the
    // steps queued behind it correct the field in the same dialog.
    QueueSetText(CSuplNastavenieDlg::FieldId(1), "");
    QueueClick(IDOK);  // refused: stays open
    QueueSetText(CSuplNastavenieDlg::FieldId(1), "500");
    // The day boxes have consecutive ids counted from Monday, so offset 5 here matches
    // m_schoolDays[5] checked below.
    QueueCheck(IDC_SUPL_SETTINGS_MONDAY + 5, 1);  // Saturday
    QueueClick(IDOK);
    CSuplNastavenieDlg dlg(y.doc);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(y.doc.m_criteriaSettings[0], 60);
    // The 500 typed above is a number, so OK accepts it, but it is cut to the end of the scale
    // instead of being refused like the empty text.
    EXPECT_EQ(y.doc.m_criteriaSettings[1], 167) << "kept within the scale";
    EXPECT_EQ(y.doc.m_schoolDays[5], 1);
    // This value lies far outside 0 to 167, so a dialog that passed it through the scale on OK
    // would change it.
    EXPECT_EQ(y.doc.m_criteriaSettings[6], -200000) << "the fixed criterion is not touched";

    y.doc.m_criteriaSettings[9] = 77;
    QueueClick(IDC_SUPL_SETTINGS_RESET);
    QueueCall([nGap](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(nGap), "10"); });
    QueueClick(IDCANCEL);
    CSuplNastavenieDlg again(y.doc);
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    // The dialog was cancelled, yet the document holds the default 10 instead of 60: Reset writes
    // to the document at once and Cancel does not take it back.
    EXPECT_EQ(y.doc.m_criteriaSettings[0], 10);
    EXPECT_EQ(y.doc.m_criteriaSettings[9], 77) << "the reset leaves the points criterion";
}

TEST_F(PlannerSettingsTest, BackupCopySavedWhereTheUserSaysAndRestoreAnswered) {
    suplfix::SuplYear y;
    std::string error;
    ASSERT_TRUE(y.doc.SaveSubstitutionData(error)) << error;
    // The target lies beside the backups folder given to the dialog, not in it, so finding the
    // file there shows that the chooser's path was used.
    const auto target = y.doc.m_folder / "copy.zipsubst";
    // The path has to be waiting before DoModal runs, because the save click asks for it while the
    // dialog is open.
    QueueFileChooserAnswer(target.string());
    QueueClick(IDC_SUPL_BACKUP_SAVE);
    QueueClick(IDOK);
    CZastBackup dlg(y.doc, y.doc.m_folder / "backups");
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(std::filesystem::exists(target));
    ASSERT_FALSE(GetAskedBoxes().empty());
    // Only the message key at the start is compared, so the rest of the message may vary.
    EXPECT_EQ(GetAskedBoxes().back().m_strText.substr(0, 5), "#2564");
    // No OK is queued after this click: Restore closes the dialog by itself and reports its own
    // result code, which the caller can tell from IDOK and IDCANCEL.
    QueueClick(IDC_SUPL_BACKUP_RESTORE);
    CZastBackup again(y.doc, y.doc.m_folder / "backups");
    EXPECT_EQ(again.DoModal(), kSuplBackupRestore);
}

TEST_F(PlannerSettingsTest, LessonChangeMakesTheChosenNumberOfRecords) {
    suplfix::SuplYear y;
    y.doc.m_nCurrentDay = suplfix::kMonday;
    CRok* pRok = y.doc.GetRokForDay(suplfix::kMonday);
    // The test relies on the double lesson being Monday's first card in the fixture; the checks on
    // offset and period below depend on it.
    auto* pDouble = static_cast<CKarta*>(pRok->m_lstKarty.GetAt(0));
    // Nothing chosen: refused, the dialog stays open.
    QueueCall([](CDialog& d) {
        auto& dlg = static_cast<CSuplLessonChangeDlg&>(d);
        EXPECT_EQ(dlg.GetRows().size(), 4u) << "the double lesson's two periods and two single lessons";
        EXPECT_EQ(d.GetDlgItem(IDC_SUPL_LESSON_LIST)->GetCurSel(), -1);
    });
    QueueClick(IDOK);
    // The refused OK leaves the dialog open, so it has to be ended by hand. Getting IDCANCEL from
    // DoModal then also proves that the OK did not close it.
    QueueEndDialog(IDCANCEL);
    CSuplLessonChangeDlg none(y.doc, nullptr, 0);
    EXPECT_EQ(none.DoModal(), IDCANCEL);
    EXPECT_EQ(GetAskedBoxes().back().m_strText,
              "You have to select the lesson you want to change in the list of all lessons");
    EXPECT_TRUE(y.doc.m_records.Day(suplfix::kMonday).empty());
    // The double lesson's second period preselected, three records.
    QueueSelect(IDC_SUPL_LESSON_COUNT, 2);
    // The count list starts at one, so the index 2 selected just before means three records.
    QueueClick(IDOK);
    // The last argument is the period within the card, counted from 0. The double lesson starts in
    // period 3, so offset 1 gives the period 4 expected in the records.
    CSuplLessonChangeDlg dlg(y.doc, pDouble, 1);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    const auto& records = y.doc.m_records.Day(suplfix::kMonday);
    ASSERT_EQ(records.size(), 3u);
    for (const auto& r : records) {
        // The cast is unchecked. It relies on the day having been empty before this dialog, so
        // that the records found here are those it made.
        const auto& c = static_cast<const CRurazuriziSKartou&>(*r);
        EXPECT_EQ(c.GetKarta(), pDouble);
        EXPECT_EQ(c.m_nOffset, 1);
        EXPECT_EQ(c.m_nPeriod, 4);
        // The change was chosen from the lesson list and not caused by somebody's absence, so the
        // records point to none.
        EXPECT_EQ(c.m_pAbsence, nullptr);
    }
}

/// The settings of a printed table: the title (the default kept as none), the absence lists
/// the day printout shows with their headings, forms and the note; a summary offers only its
/// title.
TEST_F(PlannerSettingsTest, PrintGridSettingsChooseTheTitleTheListsAndTheNote) {
    suplfix::SuplYear y;
    // The dialog stores in two places: the lists with their headings and forms go into this report
    // object, the title and the note into the document under the report's number.
    CTlacZostavaSupl& day = *y.doc.FindPrintReport(0);
    using D = CZPrintMriezkaDlg;
    QueueCall([&](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_SUPL_GRID_TITLE), GetDefaultPrintTitle(0));
        EXPECT_EQ(d.IsDlgButtonChecked(D::kListChecks[0]), 1);
        EXPECT_EQ(d.IsDlgButtonChecked(D::kListChecks[1]), 0);
        EXPECT_FALSE(d.GetDlgItem(D::kListHeadings[1])->IsWindowEnabled()) << "a list not printed has no heading";
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_SUPL_GRID_NOTE), 1);
    });
    QueueSetText(IDC_SUPL_GRID_TITLE, "Changes today");
    // Index 1 is the list of the others and starts unticked, so one click turns it on, which must
    // also enable its heading before a text is set there.
    QueueClick(D::kListChecks[1]);
    QueueCall([](CDialog& d) { EXPECT_TRUE(d.GetDlgItem(D::kListHeadings[1])->IsWindowEnabled()); });
    QueueSetText(D::kListHeadings[1], "Classes away:");
    QueueCheck(D::kListInline[1], 1);
    QueueCheck(D::kListShort[0], 1);
    QueueCheck(IDC_SUPL_GRID_NOTE, 0);
    QueueClick(IDOK);
    {
        CZPrintMriezkaDlg dlg(y.doc, day);
        ASSERT_EQ(dlg.DoModal(), IDOK);
    }
    EXPECT_EQ(y.doc.m_printTitles[0], "Changes today");
    EXPECT_TRUE(day.m_bListOthers);
    EXPECT_EQ(day.m_strHeadingOthers, "Classes away:");
    EXPECT_TRUE(day.m_bInlineOthers);
    EXPECT_TRUE(day.m_bShortTeachers);
    // Only the first list's short form was ticked. Checking both flags catches a mix-up of the two
    // lists.
    EXPECT_FALSE(day.m_bShortOthers);
    EXPECT_EQ(y.doc.m_printGrids[0].m_nPrint, 0);
    // The default title again: stored as none; Cancel changes nothing.
    QueueClick(IDC_SUPL_GRID_DEFAULT_TITLE);
    QueueClick(IDOK);
    {
        CZPrintMriezkaDlg dlg(y.doc, day);
        ASSERT_EQ(dlg.DoModal(), IDOK);
    }
    EXPECT_EQ(y.doc.m_printTitles[0], "");
    QueueCheck(D::kListChecks[0], 0);
    QueueClick(IDCANCEL);
    {
        CZPrintMriezkaDlg dlg(y.doc, day);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    // The box was cleared before Cancel, so the flag still being set shows that ticks reach the
    // report only on OK.
    EXPECT_TRUE(day.m_bListTeachers);
    // A summary: the title alone.
    QueueCall([](CDialog& d) {
        // The controls of the lists still exist in a summary and are merely hidden, so looking
        // them up by id works there too.
        EXPECT_FALSE(d.GetDlgItem(D::kListChecks[0])->IsWindowVisible());
        EXPECT_FALSE(d.GetDlgItem(IDC_SUPL_GRID_NOTE)->IsWindowVisible());
    });
    QueueSetText(IDC_SUPL_GRID_TITLE, "Month");
    QueueClick(IDOK);
    CZPrintMriezkaDlg summary(y.doc, *y.doc.FindPrintReport(3));
    ASSERT_EQ(summary.DoModal(), IDOK);
    EXPECT_EQ(y.doc.m_printTitles[3], "Month");
    // The note's box was hidden, so OK must leave this setting alone rather than store a value the
    // user never saw.
    EXPECT_EQ(y.doc.m_printGrids[3].m_nPrint, 1);
}

/// The school year, the orientation and the line width of the printouts: the year shown is the
/// data's (its first day's year while no number is set); another year gets a new id of the
/// data; a width the list does not hold is stored as 1.
TEST_F(PlannerSettingsTest, SchoolYearOrientationAndLineWidth) {
    suplfix::SuplYear y;  // from 1 September 2023
    ASSERT_EQ(y.doc.m_nSchoolYear, -1);
    const std::int64_t nId = y.doc.m_nDocumentId;
    y.doc.m_nLineWidth = 12;  // older data may hold up to 30
    QueueCall([](CDialog& d) {
        const CDialogControl* pYear = d.GetDlgItem(IDC_SUPL_SETTINGS_YEAR);
        ASSERT_EQ(pYear->GetCount(), 2024 - 2012 + 1) << "2012/2013 to the year after the data's";
        EXPECT_EQ(pYear->GetItemText(pYear->GetCurSel()), "2023/2024");
        // Width 12 has no entry to select. OK pressed in that state is what leads to the width 1
        // checked below.
        EXPECT_EQ(d.GetDlgItem(IDC_SUPL_SETTINGS_LINE_WIDTH)->GetCurSel(), -1);
        EXPECT_EQ(d.GetCheckedRadioButton(IDC_SUPL_SETTINGS_PORTRAIT, IDC_SUPL_SETTINGS_LANDSCAPE),
                  IDC_SUPL_SETTINGS_PORTRAIT);
    });
    QueueClick(IDOK);
    {
        CSuplNastavenieDlg dlg(y.doc);
        ASSERT_EQ(dlg.DoModal(), IDOK);
    }
    // The list showed 2023/2024 as selected, but OK on an unchanged year must not turn -1 into
    // 2023, nor give the data a new id.
    EXPECT_EQ(y.doc.m_nSchoolYear, -1) << "the year kept as it was";
    EXPECT_EQ(y.doc.m_nDocumentId, nId);
    EXPECT_EQ(y.doc.m_nLineWidth, 1);
    QueueSelectText(IDC_SUPL_SETTINGS_YEAR, "2024/2025");
    // Both radio buttons are set, so that exactly one of the pair is left checked when OK reads
    // them.
    QueueCheck(IDC_SUPL_SETTINGS_PORTRAIT, 0);
    QueueCheck(IDC_SUPL_SETTINGS_LANDSCAPE, 1);
    QueueSelectText(IDC_SUPL_SETTINGS_LINE_WIDTH, "4");
    QueueClick(IDOK);
    {
        CSuplNastavenieDlg dlg(y.doc);
        ASSERT_EQ(dlg.DoModal(), IDOK);
    }
    EXPECT_EQ(y.doc.m_nSchoolYear, 2024);
    EXPECT_NE(y.doc.m_nDocumentId, nId);
    EXPECT_EQ(y.doc.m_nLandscape, 1);
    EXPECT_EQ(y.doc.m_nLineWidth, 4);
    // Stored and read again alike; the printouts lie on their side.
    const auto bytes = y.doc.SaveToBytes();
    CSuplDoc again;
    again.m_folder = y.doc.m_folder;
    again.m_today = y.doc.m_today;
    std::string error;
    ASSERT_TRUE(again.LoadFromBytes(bytes, error)) << error;
    EXPECT_EQ(again.m_nSchoolYear, 2024);
    EXPECT_EQ(again.m_nDocumentId, y.doc.m_nDocumentId);
    EXPECT_EQ(again.m_nLandscape, 1);
    EXPECT_EQ(again.m_nLineWidth, 4);
    // The day is made equal first, so that a difference in the bytes below cannot come from it.
    again.m_nCurrentDay = y.doc.m_nCurrentDay;  // the day opened follows today
    // Saving the loaded copy must give the same bytes, which covers stored fields that are not
    // compared one by one above.
    EXPECT_EQ(again.SaveToBytes(), bytes);
    const SPrintJob job = MakeSuplReportPrintJob(again, again.FindPrintReport(0), 3, 3);
    // The orientation is a callable, so it is checked for being set before it is called on the
    // next line.
    ASSERT_TRUE(job.m_isLandscape);
    EXPECT_TRUE(job.m_isLandscape(0));
}

/// The print fields of the settings reach the sheet: the footer's time of printing (on by
/// default) and the texts of a cancelled lesson and of a moved one; stored with the data.
TEST_F(PlannerSettingsTest, PrintFieldsGiveTheFooterAndTheTextsOfCancelledAndMovedLessons) {
    suplfix::SuplYear y;
    const int d = suplfix::kMonday;
    y.Absent("T1", d);
    auto& records = y.doc.m_records.Day(d);
    // The absence must yield two records, since the first is turned into a cancelled lesson and
    // the second into a moved one.
    ASSERT_GE(records.size(), 2u);
    records[0]->m_nCancelled = 1;
    CTypSuplovania* pMoved = nullptr;
    // The loop does not stop at a match, so the last type marked as a move is taken.
    for (const auto& t : y.doc.m_types)
        if (t->m_nMove) pMoved = t.get();
    ASSERT_NE(pMoved, nullptr);
    records[1]->m_pType = pMoved;
    // Draws the day afresh from the document at each call, so calling it again after the dialog
    // shows the new settings. The texts are copied out because the entries belong to the recording
    // context, which ends with the call.
    const auto page = [&] {
        CRecordingDC dc(CSize(2100, 2970));
        DrawSubstitutionDayPage(y.doc, dc, d, CRect(0, 0, 2100, 2970));
        std::vector<std::string> texts;
        for (const DrawEntry* e : dc.GetEntries(DrawKind::TextOut)) texts.push_back(e->text);
        for (const DrawEntry* e : dc.GetEntries(DrawKind::DrawText)) texts.push_back(e->ShownText());
        return texts;
    };
    const auto has = [](const std::vector<std::string>& texts, const std::string& prefix) {
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for a prefix: "Tyv " is found in "Tyv 1" but not in "a Tyv 1".
        return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.rfind(prefix, 0) == 0; });
    };
    {
        const auto texts = page();
        EXPECT_TRUE(has(texts, "Tyv ")) << "the footer names the program";
        EXPECT_TRUE(has(texts, TranslateText("#2093")));
        EXPECT_TRUE(has(texts, TranslateText("#6601") + ": ")) << "the time of printing, on by default";
        EXPECT_TRUE(has(texts, TranslateId(2044))) << "a cancelled lesson's default text";
        EXPECT_TRUE(has(texts, TranslateId(3194))) << "a moved lesson's default text";
    }
    QueueCall([](CDialog& dlg) {
        EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_SUPL_SETTINGS_PRINT_DATE), 1);
        EXPECT_EQ(dlg.GetDlgItemText(IDC_SUPL_SETTINGS_PRINT_LABEL), TranslateId(2044));
        EXPECT_EQ(dlg.GetDlgItemText(IDC_SUPL_SETTINGS_PRINT_TEXT), TranslateId(3194));
    });
    QueueCheck(IDC_SUPL_SETTINGS_PRINT_DATE, 0);
    QueueSetText(IDC_SUPL_SETTINGS_PRINT_LABEL, "Free");
    QueueSetText(IDC_SUPL_SETTINGS_PRINT_TEXT, "Moved");
    QueueClick(IDOK);
    {
        CSuplNastavenieDlg dlg(y.doc);
        ASSERT_EQ(dlg.DoModal(), IDOK);
    }
    CSuplDoc again;
    again.m_folder = y.doc.m_folder;
    again.m_today = y.doc.m_today;
    std::string error;
    ASSERT_TRUE(again.LoadFromBytes(y.doc.SaveToBytes(), error)) << error;
    EXPECT_EQ(again.m_nPrintDate, 0);
    EXPECT_EQ(TranslateText(again.m_strPrintLabel), "Free");
    EXPECT_EQ(TranslateText(again.m_strPrintText), "Moved");
    // This draws the document the dialog changed, not the reloaded one, whose fields were compared
    // above.
    const auto texts = page();
    EXPECT_TRUE(has(texts, "Tyv "));
    EXPECT_FALSE(has(texts, TranslateText("#6601"))) << "no time of printing";
    EXPECT_TRUE(has(texts, "Free"));
    EXPECT_TRUE(has(texts, "Moved"));
    EXPECT_FALSE(has(texts, TranslateId(2044)));
}

/// The moves advisor lists the lesson leaving first and each move with its lesson.
TEST_F(PlannerSettingsTest, MovesAdvisorListsTheLessonLeavingAndTheMoves) {
    suplfix::SuplYear y;
    CRok* pRok = y.doc.GetRokForDay(suplfix::kMonday);
    ASSERT_NE(pRok, nullptr);
    const CHodina* pFirst = nullptr;
    const CHodina* pSecond = nullptr;
    // Picks two different lessons of the day. Cards without a lesson are passed over, as are
    // further cards of the first lesson, and the second stays fixed once found.
    for (CKarta* k : pRok->m_lstKarty) {
        if (!k->m_pHodina) continue;
        if (!pFirst)
            pFirst = k->m_pHodina;
        else if (k->m_pHodina != pFirst && !pSecond)
            pSecond = k->m_pHodina;
    }
    ASSERT_NE(pSecond, nullptr);
    // Capturing by reference is fine here because the call runs inside DoModal below, while
    // pSecond is still in scope.
    QueueCall([&](CDialog& d) {
        CListCtrlEx& list = static_cast<CPresunyAdvisorDlg&>(d).GetList();
        ASSERT_EQ(list.GetItemCount(), 2);
        EXPECT_EQ(list.GetItemText(0, 0), "3. -> #1476");
        EXPECT_EQ(list.GetItemText(1, 0), "6. -> 3.");
        EXPECT_EQ(list.GetItemText(1, 2), pSecond->GetUcitelText(false, true));
        EXPECT_EQ(list.GetItemText(1, 4), pSecond->GetTriedaAndSkupinaText());
    });
    QueueClick(IDOK);
    // The rows appear in the order given, and the first column shows the text as passed, with its
    // key untranslated. The lessons are bare pointers into the year's data.
    CPresunyAdvisorDlg dlg({{"3. -> #1476", pFirst}, {"6. -> 3.", pSecond}});
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

}  // namespace
