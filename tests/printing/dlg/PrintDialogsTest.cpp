// The card style dialog (refusing a style without printed parts, set to all), and the print
// designs dialog (the list, the apply caption, applying and new designs) run headless.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "document/CPuxDoc.h"
#include "fixtures/SchoolGenerator.h"
#include "model/CRok.h"
#include "platform/CRecordingDC.h"
#include "platform/DialogMenu.h"
#include "platform/DialogRunner.h"
#include "platform/FileChooser.h"
#include "platform/FileUtil.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "printing/CPrintGridParts.h"
#include "printing/CPrintKartaStyle.h"
#include "printing/CPrintKartyManag.h"
#include "printing/CPrintTemplate.h"
#include "printing/dlg/CLegendaDlg.h"
#include "printing/dlg/CNastTlacDlg.h"
#include "printing/dlg/CPrintHeaderDlg.h"
#include "printing/dlg/CPrintKartaDlg.h"
#include "printing/dlg/CPrintTemplateDlg.h"
#include "printing/dlg/CPrintTemplateObjDlg.h"
#include "printing/dlg/CTlacUmiestDlg.h"
#include "printing/dlg/CTlacZostavaExtraStlpceDlg.h"
#include "printing/dlg/CTlacZostavyDlg.h"
#include "printing/render/CTlacZostava.h"
#include "printing/render/CTlacZostavaParts.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"
#include "ui/CFontComboDlg.h"
#include "ui/CInputDlg.h"
#include "ui/CPositionCtrl.h"
#include "ui/CVyberDlg.h"
#include "ui/DialogKitFixture.h"

namespace {

// Drives the printing dialogs headless against small timetables, reports and designs. Input is
// queued first and DoModal plays it in order; a dialog opened by a click takes the next entries of
// the same queue, so the order of the Queue calls is the order of events. Queued lambdas copy out
// what an open dialog shows, and the checks after DoModal look at what was stored in reports,
// designs, records or files. The fixture gives each test an empty designs folder of its own and
// puts the default folders back afterwards.
class PrintDialogsTest : public DialogKitTest {
protected:
    void SetUp() override {
        DialogKitTest::SetUp();
        // The process id keeps parallel runs apart. The folder is emptied before use as well as
        // after, since a run that was broken off may have left designs behind.
        m_folder = std::filesystem::temp_directory_path() / ("pux-designs-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        // The closing slash is part of the setting: the helpers below append a design's name to it
        // directly.
        PrintDesignFolders().strDesigns = m_folder.string() + "/";
    }
    void TearDown() override {
        PrintDesignFolders() = SPrintDesignFolders();
        std::filesystem::remove_all(m_folder);
        DialogKitTest::TearDown();
    }
    // Gives an empty string when no box was asked, so a failed check shows a plain difference
    // instead of reading the end of an empty list.
    std::string LastBox() const {
        const auto boxes = GetAskedBoxes();
        return boxes.empty() ? std::string() : boxes.back().m_strText;
    }
    std::filesystem::path m_folder;
};

/// A click on the middle of the position picker's cell of a position code (cells of 20 x 14).
void PrintDialogsClickPosition(int nId, int nCode) {
    // Looks up the cell that holds the code; the bound of 9 keeps the search inside the table.
    int nCell = 0;
    while (nCell < 9 && CPositionCtrl::kCodes[nCell] != nCode) ++nCell;
    CControlMouseEvent click;
    click.m_kind = EMouseEvent::LButtonDown;
    // Cells are counted row by row, three to a row. Cell 5 is column 2 of row 1, so the click goes
    // to x = 2 * 20 + 10 = 50 and y = 1 * 14 + 7 = 21.
    click.m_point = CPoint(nCell % 3 * 20 + 10, nCell / 3 * 14 + 7);
    QueueMouse(nId, click);
}

// The caller owns the style. A test that puts it in a report's list has to release it first, or
// the pointer in the list would outlive the style.
std::unique_ptr<CPrintKartaStyle> PrintDialogsStyle(int nKind, int nLength) {
    std::unique_ptr<CPrintKartaStyle> p(CPrintKartaStyle::CreateForKind(nullptr, nKind, 1));
    p->m_nPrintArea = nKind;
    p->m_nDlzka = nLength;
    return p;
}

}  // namespace

TEST_F(PrintDialogsTest, AStyleWithoutPrintedPartsIsRefused) {
    auto pStyle = PrintDialogsStyle(0, 0);
    // A copy, not a reference, because the dialog changes the style's own flags on OK.
    const auto before = pStyle->m_abEnabled;
    CPrintKartaDlg dlg(pStyle.get(), nullptr, nullptr);
    for (const SCardStylePart& part : kCardStyleParts) QueueCheck(part.nCheck, 0);
    QueueClick(IDOK);  // refused: the dialog stays
    QueueCall([](CDialog& d) { EXPECT_TRUE(d.GetDlgItem(IDOK) != nullptr); });
    QueueCheck(kCardStyleParts[6].nCheck, 1);
    PrintDialogsClickPosition(kCardStyleParts[6].nPosition, 4);
    QueueClick(kCardStyleParts[6].nCheck);  // the part's state follows its check box
    // Sets the box once more after the click, so that part 6 is on at the OK whichever state the
    // click left it in. With no part on, the OK would be refused again and the dialog would stay
    // open.
    QueueCheck(kCardStyleParts[6].nCheck, 1);
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The refusal of the first OK is the first box asked, hence the front of the list.
    EXPECT_EQ(GetAskedBoxes().front().m_strText, kCardStyleEmptyText);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(pStyle->m_abEnabled[static_cast<std::size_t>(i)], 0) << i;
    EXPECT_EQ(pStyle->m_abEnabled[6], 1);
    EXPECT_EQ(pStyle->m_anPos[6], 4);
    EXPECT_NE(before, pStyle->m_abEnabled);

    // Cancel after a new font and position leaves the style as it was.
    const auto positions = pStyle->m_anPos;
    const double dRatio = pStyle->m_aFont[6].m_dRatio;
    CPrintKartaDlg cancelled(pStyle.get(), nullptr, nullptr);
    // The font button opens the card font dialog; the part's font follows it at once, and a
    // cancel there gives the font back.
    QueueClick(kCardStyleParts[6].nFont);
    // From here the font dialog is on top, so the lambda gets that dialog and not the card style
    // dialog.
    QueueCall([](CDialog& d) {
        EXPECT_EQ(d.GetTemplateId(), IDD_FONT_COMBO);
        EXPECT_FALSE(d.GetDlgItem(IDC_FONT_COMBO_VERTICAL)->IsWindowVisible()) << "cards print upright";
    });
    QueueSetText(IDC_FONT_COMBO_PERCENT, "35");
    // The typed 35 is already in the card dialog's working style as 0.35 while the font dialog is
    // still open. The card dialog is reached as the font dialog's parent.
    QueueCall([](CDialog& d) {
        const CPrintFont& f = static_cast<CPrintKartaDlg*>(d.GetParent())->GetWorkingStyle().m_aFont[6];
        EXPECT_DOUBLE_EQ(f.m_dRatio, 0.35);
    });
    // Closes only the font dialog. The next lambda therefore gets the card dialog itself and casts
    // it directly, without asking for a parent.
    QueueClick(IDCANCEL);
    QueueCall([dRatio](CDialog& d) {
        EXPECT_EQ(static_cast<CPrintKartaDlg&>(d).GetWorkingStyle().m_aFont[6].m_dRatio, dRatio);
    });
    QueueClick(kCardStyleParts[6].nFont);
    QueueSelectText(IDC_FONT_COMBO_FACE, "Verdana");
    QueueSetText(IDC_FONT_COMBO_PERCENT, "10");
    QueueClick(IDOK);
    QueueCall([](CDialog& d) {
        const CPrintFont& f = static_cast<CPrintKartaDlg&>(d).GetWorkingStyle().m_aFont[6];
        EXPECT_DOUBLE_EQ(f.m_dRatio, 0.1);  // 10 % of the card's height
        ASSERT_TRUE(f.m_LogFont.has_value());
        EXPECT_EQ(f.m_LogFont->lfFaceName, "Verdana");
    });
    // With this the working style differs from the stored one in both font and position, so the
    // Cancel that follows has two changes to drop.
    PrintDialogsClickPosition(kCardStyleParts[6].nPosition, 1);
    QueueClick(IDCANCEL);
    cancelled.DoModal();
    EXPECT_EQ(pStyle->m_anPos, positions);
    EXPECT_EQ(pStyle->m_aFont[6].m_dRatio, dRatio);
}

// The source has kind 0 and length 0. One style in the report shares its kind but has another
// length, the other has kind 1. Only the first may change, so the match goes by kind and not by
// length.
TEST_F(PrintDialogsTest, SetToAllWithPositionsOnlyCopiesThePositions) {
    CTlacZostava report;
    report.m_nTyp = 0;
    // The list holds raw pointers, so the unique pointers give up their styles here; otherwise
    // they would delete them at the end of the statement.
    auto* pOther = PrintDialogsStyle(0, 1).release();
    auto* pForeign = PrintDialogsStyle(1, 1).release();
    report.m_CardStyles.AddTail(pOther);
    report.m_CardStyles.AddTail(pForeign);
    auto pSource = PrintDialogsStyle(0, 0);
    // Positions, flags and a font ratio are all set in the source, so that a copy of the wrong
    // group can be told from the target's old values.
    pSource->m_anPos.fill(8);
    pSource->m_abEnabled.fill(1);
    pSource->m_aFont[0].m_dRatio = 0.5;
    const auto enabled = pOther->m_abEnabled;
    const double dRatio = pOther->m_aFont[0].m_dRatio;
    const auto foreign = pForeign->m_anPos;
    CPrintKartaSetToAllDlg dlg(*pSource, &report);
    // With texts and fonts unchecked only the positions are left to copy.
    QueueCheck(IDC_SETTOALL_TEXTS, 0);
    QueueCheck(IDC_SETTOALL_FONTS, 0);
    QueueClick(IDOK);
    dlg.DoModal();
    EXPECT_EQ(pOther->m_anPos, pSource->m_anPos);
    EXPECT_EQ(pOther->m_abEnabled, enabled);
    EXPECT_EQ(pOther->m_aFont[0].m_dRatio, dRatio);
    EXPECT_EQ(pForeign->m_anPos, foreign);  // another print kind keeps its own
}

TEST_F(PrintDialogsTest, DesignsListApplyAndNew) {
    for (const char* name : {"general", "internal_table_tr", "Blue"})
        std::filesystem::create_directories(m_folder / name);
    // Three folders exist but one is listed: "general" and names starting with "internal_" are not
    // offered as designs.
    EXPECT_EQ(ListPrintDesigns(), std::vector<std::string>{"Blue"});

    CRok rok;
    auto* pClass = new CTrieda;
    pClass->SetName("1A");
    rok.AddTrieda(pClass, false);
    auto* pClass2 = new CTrieda;
    pClass2->SetName("2A");
    rok.AddTrieda(pClass2, false);
    CTlacZostava report;
    // Design names are kept by report kind. Kind 0 is the one in use here, which is why the check
    // for kind 1 further down still expects an empty name.
    report.m_nTyp = 0;

    // The standard design in use; "Blue" selected offers to apply it.
    CPrintTemplateDlg dlg(&rok, &report, pClass);
    std::string caption;
    QueueSelectText(IDC_DESIGNS_LIST, "Blue");
    // The caption is read before the click, as the button is hidden once the design has been
    // applied.
    QueueCall([&caption](CDialog& d) { caption = d.GetDlgItemText(IDC_DESIGNS_APPLY); });
    // Apply to every class: the second choice of the scope question.
    QueueClick(IDC_DESIGNS_APPLY);
    // The apply click has opened the scope question, so these entries go to that dialog. Both
    // radio buttons are set, because checking the second one alone is not relied on to clear the
    // first.
    QueueCheck(IDC_INPUT_RADIO_FIRST, 0);
    QueueCheck(IDC_INPUT_RADIO_SECOND, 1);
    QueueClick(IDOK);
    // The question is closed and the designs dialog is on top again. The selected design is now
    // the one in use, so there is nothing left to apply.
    QueueCall([](CDialog& d) { EXPECT_FALSE(d.GetDlgItem(IDC_DESIGNS_APPLY)->IsWindowVisible()); });
    QueueClick(IDOK);
    dlg.DoModal();
    EXPECT_EQ(caption, FormatApplyDesignCaption("Blue", "1A"));
    EXPECT_EQ(caption, "Apply design Blue to 1A");
    EXPECT_EQ(pClass->GetPrintDesignName(0), "Blue");
    EXPECT_EQ(pClass2->GetPrintDesignName(0), "Blue");
    EXPECT_EQ(pClass->GetPrintDesignName(1), "");

    // Deleting the design takes it from every record.
    CPrintTemplateDlg again(&rok, &report, pClass);
    // The answer is queued ahead of the click whose question takes it.
    QueueAnswer(IDYES);
    QueueClick(IDC_DESIGNS_DELETE);
    QueueClick(IDOK);
    again.DoModal();
    // The second class is not the record the dialog was opened for, so this shows that the name is
    // cleared from the other records too and no class is left pointing to a deleted design.
    EXPECT_EQ(pClass2->GetPrintDesignName(0), "");
    EXPECT_FALSE(std::filesystem::exists(m_folder / "Blue"));
}

TEST_F(PrintDialogsTest, ABuiltInNameIsRefusedForANewDesign) {
    CRok rok;
    auto* pClass = new CTrieda;
    pClass->SetName("1A");
    rok.AddTrieda(pClass, false);
    CTlacZostava report;
    CPrintTemplateDlg dlg(&rok, &report, pClass);
    QueueClick(IDC_DESIGNS_NEW);
    QueueSetText(IDC_INPUT_EDIT, "Sample Blue");
    // The first OK hands over the typed name, the second closes the designs dialog. The refused
    // name leaves no folder behind.
    QueueClick(IDOK);
    QueueClick(IDOK);
    dlg.DoModal();
    EXPECT_EQ(LastBox(), "#3173");
    EXPECT_FALSE(std::filesystem::exists(m_folder / "Sample Blue"));
}

namespace {

/// A design of the designs folder with an object text and a picture file beside its file.
std::unique_ptr<CPrintTemplate> PrintDialogsWriteDesign(CRok* pRok, const std::string& name) {
    // The design is written to its file and also returned, so a test can change the object in
    // memory and compare it with the file, which keeps the earlier state until a save.
    auto p = std::make_unique<CPrintTemplate>();
    p->m_pRok = pRok;
    p->m_strName = name;
    p->AddDefaultObjects();
    // The design's folder is made first, because both the design's file and the picture go into
    // it.
    std::filesystem::create_directories(PrintDesignFolders().strDesigns + name);
    EXPECT_TRUE(p->WritePrintDesignXml());
    // The content is only a marker. What matters is that a second file lies beside the design's
    // own, so that a copy of the whole folder can be told from a copy of the file alone.
    EXPECT_TRUE(WriteStringToFile(PrintDesignFolders().strDesigns + name + "/logo.png", "png"));
    return p;
}

// Reads the raw text rather than a loaded design, so that a comparison also covers layout and the
// name inside the file.
std::string PrintDialogsDesignFile(const std::string& name) {
    return ReadFileToString(PrintDesignFolders().strDesigns + name + "/def.xml");
}

}  // namespace

// One dialog run goes through save, save as, copy and a refused copy. Each step builds on the
// selection left by the one before, so the queue entries cannot be reordered.
TEST_F(PrintDialogsTest, DesignsSaveSaveAsAndCopy) {
    CRok rok;
    auto* pClass = new CTrieda;
    pClass->SetName("1A");
    rok.AddTrieda(pClass, false);
    CTlacZostava report;
    std::unique_ptr<CPrintTemplate> pShown = PrintDialogsWriteDesign(&rok, "Mine");
    pClass->SetPrintDesignName(0, "Mine");
    // The preview shows the design with a change not yet in its file.
    pShown->m_objects[1]->m_text = "Changed title";
    CPrintTemplateDlg dlg(&rok, &report, pClass);
    dlg.SetPreviewDesign(pShown.get());
    bool bSaveShown = false, bSaveAsShown = false;
    std::string afterSaveAs, afterCopy;
    QueueCall([&](CDialog& d) {
        bSaveShown = d.GetDlgItem(IDC_DESIGNS_SAVE)->IsWindowVisible();
        bSaveAsShown = d.GetDlgItem(IDC_DESIGNS_SAVE_AS)->IsWindowVisible();
    });
    QueueClick(IDC_DESIGNS_SAVE);
    QueueClick(IDC_DESIGNS_SAVE_AS);
    QueueSetText(IDC_INPUT_EDIT, "Mine 2");
    QueueClick(IDOK);
    // Runs after the name box has closed, so the dialog passed in is the designs dialog. Its
    // selection has moved to the new design, and the copy below therefore starts from "Mine 2" and
    // not from "Mine".
    QueueCall([&](CDialog& d) { afterSaveAs = static_cast<CPrintTemplateDlg&>(d).GetSelectedDesignName(); });
    QueueClick(IDC_DESIGNS_COPY);
    QueueSetText(IDC_INPUT_EDIT, "Mine 3");
    QueueClick(IDOK);
    QueueCall([&](CDialog& d) { afterCopy = static_cast<CPrintTemplateDlg&>(d).GetSelectedDesignName(); });
    // A name in use is refused: nothing of that design is overwritten.
    QueueClick(IDC_DESIGNS_COPY);
    QueueSetText(IDC_INPUT_EDIT, "Mine");
    QueueClick(IDOK);
    // The OK before this one gives the name box the refused name; this one closes the designs
    // dialog.
    QueueClick(IDOK);
    dlg.DoModal();
    EXPECT_TRUE(bSaveShown);
    EXPECT_TRUE(bSaveAsShown);
    EXPECT_EQ(afterSaveAs, "Mine 2");
    EXPECT_EQ(afterCopy, "Mine 3");
    EXPECT_EQ(LastBox(), kPrintDesignExistsText);

    // Saved: the file is the writer's own text (its layout) and reads back with the change.
    EXPECT_EQ(PrintDialogsDesignFile("Mine"), pShown->WriteXmlText());
    const std::unique_ptr<CPrintTemplate> pMine = LoadPrintDesignQuietly("Mine");
    ASSERT_NE(pMine, nullptr);
    EXPECT_EQ(pMine->m_objects[1]->m_text, "Changed title");
    // Saved as: the folder's files went along, the record prints with the new design, the shown
    // design keeps its name.
    const std::unique_ptr<CPrintTemplate> pMine2 = LoadPrintDesignQuietly("Mine 2");
    ASSERT_NE(pMine2, nullptr);
    EXPECT_EQ(pMine2->m_objects.size(), pShown->m_objects.size());
    EXPECT_EQ(pMine2->m_objects[1]->m_text, "Changed title");
    // The new name has to be inside the file as well, not just on the folder.
    EXPECT_NE(PrintDialogsDesignFile("Mine 2").find("Mine 2"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(m_folder / "Mine 2" / "logo.png"));
    EXPECT_EQ(pClass->GetPrintDesignName(0), "Mine 2");
    // Save as writes under the new name without renaming the object that the preview goes on
    // using.
    EXPECT_EQ(pShown->m_strName, "Mine");
    // Copied: the same files.
    EXPECT_EQ(PrintDialogsDesignFile("Mine 3"), PrintDialogsDesignFile("Mine 2"));
    EXPECT_TRUE(std::filesystem::exists(m_folder / "Mine 3" / "logo.png"));
    EXPECT_EQ(ListPrintDesigns(), (std::vector<std::string>{"Mine", "Mine 2", "Mine 3"}));
}

TEST_F(PrintDialogsTest, ABuiltInDesignIsSavedOnlyUnderANewName) {
    CRok rok;
    auto* pClass = new CTrieda;
    pClass->SetName("1A");
    rok.AddTrieda(pClass, false);
    CTlacZostava report;
    std::unique_ptr<CPrintTemplate> pShown = PrintDialogsWriteDesign(&rok, "Sample Blue");
    // Kept to prove that the refused save left the file of the built-in design exactly as it was.
    const std::string before = PrintDialogsDesignFile("Sample Blue");
    pClass->SetPrintDesignName(0, "Sample Blue");
    pShown->m_objects[1]->m_text = "Ours";
    CPrintTemplateDlg dlg(&rok, &report, pClass);
    dlg.SetPreviewDesign(pShown.get());
    // Save: refused, then asked for a new name.
    QueueClick(IDC_DESIGNS_SAVE);
    // No click on the save as button is queued: the refusal leads straight to the name box.
    QueueSetText(IDC_INPUT_EDIT, "Our Blue");
    QueueClick(IDOK);
    // The standard design cannot be copied.
    QueueSelectText(IDC_DESIGNS_LIST, kStandardDesignName);
    QueueClick(IDC_DESIGNS_COPY);
    QueueClick(IDOK);
    dlg.DoModal();
    const auto boxes = GetAskedBoxes();
    // The count is checked first, since the two lines below index the boxes. It also shows that
    // saving under the new name asked nothing more.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].m_strText, "#3173");
    EXPECT_EQ(boxes[1].m_strText, "Sorry, it is not possible to copy standard design");
    EXPECT_EQ(PrintDialogsDesignFile("Sample Blue"), before);
    const std::unique_ptr<CPrintTemplate> pOurs = LoadPrintDesignQuietly("Our Blue");
    ASSERT_NE(pOurs, nullptr);
    EXPECT_EQ(pOurs->m_objects[1]->m_text, "Ours");
    // As after a normal save as, the class moves on to the new design.
    EXPECT_EQ(pClass->GetPrintDesignName(0), "Our Blue");
    // Names a new design may not have.
    for (const char* name : {"", "a/b", "..", "general", "internal_x", "Sample Green", kStandardDesignName})
        EXPECT_EQ(CheckNewPrintDesignName(name), "#3173") << name;
    // The check returns the text to show, and an empty string means that the name may be used. A
    // name in use gets its own message, different from the one for names that are not allowed.
    EXPECT_EQ(CheckNewPrintDesignName("Our Blue"), kPrintDesignExistsText);
    EXPECT_EQ(CheckNewPrintDesignName("Our Green"), "");
}

namespace {

// Builds a document around a generated school of two classes, two teachers and one room. The year
// is generated with a pointer to the document and then handed over to it, so it lives as long as
// the document does.
std::unique_ptr<CPuxDoc> PrintDialogsDocument() {
    auto pDoc = std::make_unique<CPuxDoc>();
    SSchoolSize size;
    size.nClasses = 2;
    size.nTeachers = 2;
    size.nRooms = 1;
    size.nLessons = 4;
    size.nStudents = 0;
    pDoc->AdoptRok(GenerateSchool(size, pDoc.get()));
    return pDoc;
}

}  // namespace

TEST_F(PrintDialogsTest, ResetKeepsOneReportAKindWithItsDefaults) {
    auto pDoc = PrintDialogsDocument();
    // Clears the reports first, so that the list holds exactly the three added below and the
    // counts can be checked.
    pDoc->DeleteAllZostavy();
    // Two reports of kind 0 and one of kind 5: a reset to one report a kind has to end with two.
    for (int nKind : {0, 0, 5}) {
        auto* p = new CTlacZostava;
        p->m_pRok = pDoc->m_pRok;
        p->m_nTyp = nKind;
        // Three pages across and a card style are settings a reset has to undo; the default
        // checked below is one page and no card styles.
        p->m_nPagesAcross = 3;
        p->m_CardStyles.AddTail(CPrintKartaStyle::CreateForKind(nullptr, nKind, 1));
        pDoc->m_Zostavy.AddTail(p);
    }
    auto* pFirst = static_cast<CTlacZostava*>(pDoc->m_Zostavy.GetAt(0));
    // The second report of kind 0 is made the current one on purpose. The reset removes it, so the
    // document has to move its pointer to the report of that kind that stays.
    pDoc->m_pCurrentZostava = static_cast<CTlacZostava*>(pDoc->m_Zostavy.GetAt(1));
    // No changes nothing.
    CNastTlacDlg no(pDoc.get());
    QueueAnswer(IDNO);
    QueueClick(IDC_PRINTSET_RESET);
    // After the answer No the dialog is still open and has to be closed by its own button.
    QueueClick(IDCANCEL);
    no.DoModal();
    EXPECT_EQ(pDoc->m_Zostavy.GetCount(), 3);

    CNastTlacDlg dlg(pDoc.get());
    QueueAnswer(IDYES);
    QueueClick(IDC_PRINTSET_RESET);
    QueueClick(IDOK);
    dlg.DoModal();
    ASSERT_EQ(pDoc->m_Zostavy.GetCount(), 2);
    // The first report of a kind is kept as the same object with its values put back, not replaced
    // by a new one, so a pointer to it stays good across the reset.
    EXPECT_EQ(pDoc->m_Zostavy.GetAt(0), pFirst);
    EXPECT_EQ(static_cast<CTlacZostava*>(pDoc->m_Zostavy.GetAt(1))->m_nTyp, 5);
    for (CObject* p : pDoc->m_Zostavy) EXPECT_EQ(static_cast<CTlacZostava*>(p)->m_CardStyles.GetCount(), 0);
    EXPECT_EQ(pFirst->m_nPagesAcross, 1);
    EXPECT_EQ(pDoc->m_pCurrentZostava, pFirst);  // the current kind stays current
}

TEST_F(PrintDialogsTest, ReportsFromAnotherTimetableOrABadFile) {
    auto pDoc = PrintDialogsDocument();
    pDoc->EnsureDefaultZostavy();
    const int nReports = pDoc->m_Zostavy.GetCount();
    const std::filesystem::path bad = m_folder / "bad.pux";
    ASSERT_TRUE(WriteStringToFile(bad, "this is no timetable"));
    // Called without a dialog, as the work is in a static function. On failure it returns false,
    // tells the user and leaves the document's own reports alone.
    EXPECT_FALSE(CNastTlacDlg::TakePrintReportsFromFile(*pDoc, bad.string()));
    EXPECT_EQ(LastBox(), "#2167");
    EXPECT_EQ(pDoc->m_Zostavy.GetCount(), nReports);

    auto pOther = PrintDialogsDocument();
    pOther->EnsureDefaultZostavy();
    // Four pages down marks the other document's report, so that it can be recognised once it has
    // been taken over.
    pOther->FindZostava(0)->m_nPagesDown = 4;
    const std::filesystem::path good = m_folder / "other.pux";
    ASSERT_TRUE(pOther->OnSaveDocument(good.string()));
    ASSERT_TRUE(CNastTlacDlg::TakePrintReportsFromFile(*pDoc, good.string()));
    EXPECT_EQ(pDoc->FindZostava(0)->m_nPagesDown, 4);
    // The reports taken over have to point to this document's year and not to the one they were
    // read with.
    EXPECT_EQ(pDoc->FindZostava(0)->m_pRok, pDoc->m_pRok);
    // The reports are replaced and not added: the number stays the same as before.
    EXPECT_EQ(pDoc->m_Zostavy.GetCount(), nReports);
}

TEST_F(PrintDialogsTest, PageHeaderTeacherFormatFollowsTheYear) {
    // A format equal to the year's is stored as -1, which stands for following the year. With the
    // year at 3, choosing 3 gives -1 while choosing 2 stays 2.
    EXPECT_EQ(PrintHeaderTeacherFormat(3, 3), -1);
    EXPECT_EQ(PrintHeaderTeacherFormat(2, 3), 2);
    auto pDoc = PrintDialogsDocument();
    pDoc->EnsureDefaultZostavy();
    CTlacZostava* pReport = pDoc->FindZostava(1);
    ASSERT_NE(pReport, nullptr);
    // Starts with a fixed format, so that the -1 expected at the end can only come from the
    // dialog.
    pReport->m_nTeacherNameFormat = 2;
    CRokObject* pTeacher = pDoc->m_pRok->m_lstUcitelia.GetAt(0);
    const int nYear = pDoc->m_pRok->m_nNameFormat;
    CPrintHeaderDlg dlg(pDoc.get(), pReport, pTeacher);
    // The year's own format is selected, which the dialog has to store as -1 and not as the number
    // chosen.
    QueueSelect(IDC_HEADER_NAME_FORMAT, nYear);
    QueueSetText(IDC_HEADER_TITLE, "North school 2026/27");
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(pReport->m_nTeacherNameFormat, -1);
    // The title typed here is kept in the document, not in the report.
    EXPECT_EQ(pDoc->m_strExtraText1, "North school 2026/27");
}

TEST_F(PrintDialogsTest, PageHeaderFontsAndNote) {
    auto pDoc = PrintDialogsDocument();
    pDoc->EnsureDefaultZostavy();
    CTlacZostava* pReport = pDoc->FindZostava(1);
    ASSERT_NE(pReport, nullptr);
    CRok& rok = *pDoc->m_pRok;
    // The second teacher is the target of the note copy further down.
    ASSERT_GE(rok.m_lstUcitelia.GetCount(), 2);
    CUcitel* pTeacher = rok.m_lstUcitelia.GetAt(0);
    // A reference into the document's settings, so the checks after each dialog read the stored
    // header itself. Index 1 goes with the report of kind 1.
    CPrintHeader& header = pDoc->GetCardPrintSettings()->m_aHeader[1];
    const double dSubtitle = header.m_fontSubtitle.m_dRatio;

    // The title font: the face and size chosen stay even when the dialog is cancelled. The note
    // shows only while the title starts with it.
    {
        CPrintHeaderDlg dlg(pDoc.get(), pReport, pTeacher);
        QueueCall([](CDialog& d) { EXPECT_TRUE(d.GetDlgItem(IDC_HEADER_NOTE)->IsWindowVisible()); });
        // Clicked twice, so that the note is seen to hide and come back and the title again starts
        // with it.
        QueueClick(IDC_HEADER_PREFIX);
        QueueCall([](CDialog& d) { EXPECT_FALSE(d.GetDlgItem(IDC_HEADER_NOTE)->IsWindowVisible()); });
        QueueClick(IDC_HEADER_PREFIX);
        QueueCall([](CDialog& d) { EXPECT_TRUE(d.GetDlgItem(IDC_HEADER_NOTE)->IsWindowVisible()); });
        QueueClick(IDC_HEADER_TITLE_FONT);
        QueueCall([](CDialog& d) { EXPECT_EQ(d.GetTemplateId(), IDD_FONT_COMBO); });
        QueueSelectText(IDC_FONT_COMBO_FACE, "Verdana");
        QueueSetText(IDC_FONT_COMBO_PERCENT, "8");
        QueueClick(IDOK);
        // The OK before this one closed the font dialog; this Cancel closes the header dialog. The
        // font is therefore already stored when the header dialog is cancelled.
        QueueClick(IDCANCEL);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        // The result is Cancel although a font was changed, so a caller has to ask this flag to
        // learn of it.
        EXPECT_TRUE(dlg.IsFontChanged());
    }
    ASSERT_TRUE(header.m_fontTitle.m_LogFont.has_value());
    EXPECT_EQ(header.m_fontTitle.m_LogFont->lfFaceName, "Verdana");
    EXPECT_DOUBLE_EQ(header.m_fontTitle.m_dRatio, 0.08);
    EXPECT_EQ(header.m_fontSubtitle.m_dRatio, dSubtitle);

    // The note: stored on OK, and copied to the teachers chosen.
    {
        CPrintHeaderDlg dlg(pDoc.get(), pReport, pTeacher);
        QueueSetText(IDC_HEADER_NOTE, "Head of year");
        QueueClick(IDC_HEADER_NOTE_COPY);
        // The copy button has opened the selection dialog. Names are typed there and then added
        // with its button; the first OK closes it and the second stores the header.
        QueueSetText(IDC_VYBER_NAMES, rok.m_lstUcitelia.GetAt(1)->GetName());
        QueueClick(IDC_VYBER_ADD_NAMES);
        QueueClick(IDOK);
        QueueClick(IDOK);
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
    EXPECT_EQ(pTeacher->GetNoteText(), "Head of year");
    EXPECT_EQ(rok.m_lstUcitelia.GetAt(1)->GetNoteText(), "Head of year");
    // Prepare fills the page groups, so it has to run before the first of them is used.
    pReport->Prepare();
    // The first page belongs to the first teacher. Its title is the note, a space and the name in
    // the year's format, as the report has no format of its own.
    EXPECT_EQ(pReport->GetPageTitle(pReport->m_pageGroups[0]),
              "Head of year " + pTeacher->FormatFullName(rok.m_nNameFormat));
}

TEST_F(PrintDialogsTest, ExtraRowsAndColumns) {
    // Sizes from 1 to 100 are meant to pass. These samples outside that range, and the empty text,
    // give 0, while 100 itself is still accepted.
    EXPECT_EQ(ParseExtraItemSize("150"), 0);
    EXPECT_EQ(ParseExtraItemSize("0"), 0);
    EXPECT_EQ(ParseExtraItemSize("-5"), 0);
    EXPECT_EQ(ParseExtraItemSize(""), 0);
    EXPECT_EQ(ParseExtraItemSize("100"), 100);
    CTlacZostava report;
    auto* pKept = new CTlacZostavaExtraItem;
    pKept->m_nContent = -203;
    pKept->m_strCaption = "Signature";
    pKept->m_nSize = 20;
    // The font marks this item: an item built anew from the dialog's fields would come back
    // without it.
    pKept->m_CellFont = CPrintFont();
    report.m_ExtraRows.AddTail(pKept);
    auto* pDropped = new CTlacZostavaExtraItem;
    pDropped->m_nContent = -201;
    report.m_ExtraColumns.AddTail(pDropped);

    CTlacZostavaExtraStlpceDlg dlg(&report);
    std::string shownSize;
    QueueCall([&shownSize](CDialog& d) { shownSize = d.GetDlgItemText(kExtraItemSlots[0].nSize); });
    QueueSetText(kExtraItemSlots[0].nSize, "150");  // row 1 keeps its item
    // The second argument is the content and the first the slot. Slot 1 is the second row, and it
    // gets the same content as row 1 to show that items are matched by place and not by content
    // alone.
    QueueCall([](CDialog& d) { static_cast<CTlacZostavaExtraStlpceDlg&>(d).OnPickType(1, -203); });  // same content
    // Content -1 empties a slot. The column slots come after the four row slots, so slot 4 is the
    // first column.
    QueueCall([](CDialog& d) { static_cast<CTlacZostavaExtraStlpceDlg&>(d).OnPickType(4, -1); });    // column 1 cleared
    QueueClick(IDOK);
    dlg.DoModal();
    EXPECT_EQ(shownSize, "20");
    ASSERT_EQ(report.m_ExtraRows.GetCount(), 2);
    EXPECT_EQ(report.m_ExtraRows.GetAt(0), pKept);  // its fonts stay with it
    EXPECT_TRUE(pKept->m_CellFont.has_value());
    // The typed 150 is out of range and is stored as 0.
    EXPECT_EQ(pKept->m_nSize, 0);
    // The size field of the new row was not touched, so it takes the default of 10.
    EXPECT_EQ(static_cast<CTlacZostavaExtraItem*>(report.m_ExtraRows.GetAt(1))->m_nSize, 10);
    EXPECT_EQ(report.m_ExtraColumns.GetCount(), 0);

    // Shown again, the default size reads "10".
    CTlacZostavaExtraStlpceDlg again(&report);
    QueueCall([&shownSize](CDialog& d) { shownSize = d.GetDlgItemText(kExtraItemSlots[0].nSize); });
    QueueClick(IDCANCEL);
    again.DoModal();
    EXPECT_EQ(shownSize, "10");
}

TEST_F(PrintDialogsTest, PlacementPagesAcrossAndDown) {
    CTlacZostava report;
    report.m_bLandscape = false;
    bool bPortraitShown = false;
    CTlacUmiestDlg dlg(&report, "Class timetables");
    // Read while the dialog is open, to show that the report's orientation reached the buttons.
    // The flag starts as false, so the check also fails if the call does not run.
    QueueCall([&bPortraitShown](CDialog& d) { bPortraitShown = d.IsDlgButtonChecked(IDC_PLACEMENT_PORTRAIT) != 0; });
    QueueCheck(IDC_PLACEMENT_ONE, 0);
    QueueCheck(IDC_PLACEMENT_GRID, 1);
    // The lists start at one page, so index 2 means three pages across and index 0 below means one
    // page down.
    QueueSelect(IDC_PLACEMENT_ACROSS, 2);
    QueueSelect(IDC_PLACEMENT_DOWN, 0);
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bPortraitShown);
    EXPECT_EQ(report.m_nSheetMode, 3);
    EXPECT_EQ(report.m_nPagesAcross, 3);
    EXPECT_EQ(report.m_nPagesDown, 1);
    EXPECT_FALSE(report.m_bLandscape);

    // Two by two whatever the lists show.
    CTlacUmiestDlg two(&report, "Class timetables");
    // The report was stored with the grid mode above, so the dialog opens on it and that button
    // has to be cleared before another is checked.
    QueueCheck(IDC_PLACEMENT_GRID, 0);
    QueueCheck(IDC_PLACEMENT_TWO_BY_TWO, 1);
    // Index 5 would be six pages across. It has to be ignored, because this mode fixes both
    // directions at two.
    QueueSelect(IDC_PLACEMENT_ACROSS, 5);
    QueueClick(IDOK);
    two.DoModal();
    EXPECT_EQ(report.m_nSheetMode, 1);
    EXPECT_EQ(report.m_nPagesAcross, 2);
    EXPECT_EQ(report.m_nPagesDown, 2);
}

TEST_F(PrintDialogsTest, PrintedReportsAreSwitchedByAClick) {
    auto pDoc = PrintDialogsDocument();
    pDoc->EnsureDefaultZostavy();
    // All reports start switched off, so that a single click on the first row can only switch it
    // on.
    for (CObject* p : pDoc->m_Zostavy) static_cast<CTlacZostava*>(p)->m_bSelected = false;
    auto* pFirst = static_cast<CTlacZostava*>(pDoc->m_Zostavy.GetAt(0));
    CTlacZostavyDlg dlg(pDoc.get());
    std::string flag;
    CControlMouseEvent click;
    click.m_kind = EMouseEvent::LButtonDown;
    // The heading is 20 high and a row 22, so y = 20 + 11 = 31 is the middle of the first row.
    click.m_point = CPoint(60, 20 + 22 / 2);  // the first row's name cell, under the heading
    QueueMouse(IDC_PRINT_REPORTS_GRID, click);
    QueueCall([&flag](CDialog& d) { flag = static_cast<CTlacZostavyDlg&>(d).GetGrid().GetItemText(0, 0); });
    // The switch is written to the report at the click and not on OK, so closing with Cancel does
    // not take it back.
    QueueClick(IDCANCEL);
    dlg.DoModal();
    EXPECT_TRUE(pFirst->m_bSelected);  // closing keeps the switch
    EXPECT_EQ(flag, "\xE2\x98\x91");
    EXPECT_EQ(dlg.GetGrid().GetItemCount(), pDoc->m_Zostavy.GetCount());

    CTlacZostavyDlg off(pDoc.get());
    QueueClick(IDC_PRINT_REPORTS_ALL_OFF);
    QueueClick(IDOK);
    off.DoModal();
    for (CObject* p : pDoc->m_Zostavy) EXPECT_FALSE(static_cast<CTlacZostava*>(p)->m_bSelected);
}

TEST_F(PrintDialogsTest, DesignObjectMarginsLinesAndText) {
    // An empty text, a text that is no number and a value that is too large all give -1, the value
    // for no margin of its own. Only a number in range is taken as it stands.
    EXPECT_EQ(ParseDesignMargin(""), -1);
    EXPECT_EQ(ParseDesignMargin("12"), 12);
    EXPECT_EQ(ParseDesignMargin("2000000"), -1);
    EXPECT_EQ(ParseDesignMargin("x"), -1);
    CPrintTemplate design;
    design.m_strName = "Mine";
    auto pObj = std::make_unique<CPrintTemplateObj>();
    pObj->m_nTyp = 1;
    pObj->m_text = "Hello";
    // All four sides start at 5. Clearing just the left one shows that it becomes -1 while the
    // others keep their value.
    pObj->m_Padding = CRect(5, 5, 5, 5);
    // The design takes over the object and returns a plain pointer to it, which is good as long as
    // the design holds the object. The moved pointer is empty from here on.
    CPrintTemplateObj* p = design.AddObject(std::move(pObj));
    int nMiddleItems = 0, nTopItems = 0;
    CPrintTemplateObjDlg dlg(p);
    QueueCall([&](CDialog& d) {
        // The middle line has three more entries than the edges, 13 against 10. Index 11, selected
        // below, therefore exists only in the middle list.
        nMiddleItems = d.GetDlgItem(IDC_DESIGNOBJ_LINE_MIDDLE)->GetCount();
        nTopItems = d.GetDlgItem(IDC_DESIGNOBJ_LINE_TOP)->GetCount();
    });
    QueueSetText(IDC_DESIGNOBJ_PAD_LEFT, "");
    QueueSelect(IDC_DESIGNOBJ_LINE_MIDDLE, 11);  // "b": an ellipse
    // The picker's code is stored directly as the alignment, so a click on the cell of code 3 has
    // to give 3.
    PrintDialogsClickPosition(IDC_DESIGNOBJ_POSITION, 3);
    QueueSetText(IDC_DESIGNOBJ_TEXT, "Hi there");
    QueueColourChoice(RGB(10, 20, 30));
    QueueClick(IDC_DESIGNOBJ_LINE_COLOUR);
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(nMiddleItems, 13);
    EXPECT_EQ(nTopItems, 10);
    EXPECT_EQ(p->m_Padding.left, -1);
    EXPECT_EQ(p->m_Padding.top, 5);
    EXPECT_EQ(p->m_lineMiddle, 11);
    EXPECT_EQ(p->m_align, 3);  // bottom left
    EXPECT_EQ(p->m_text, "Hi there");
    EXPECT_EQ(p->m_lineColor, RGB(10, 20, 30));
}

TEST_F(PrintDialogsTest, LegendKindColumnsGroupingAndBlocks) {
    std::unique_ptr<CRok> pRok = GenerateSchool(SSchoolSize{});
    CTrieda* pClass = pRok->m_lstTriedy.GetAt(0);
    CPrintTemplateObj legend;
    legend.m_nTyp = 3;
    legend.m_LegendaType = 3;
    // Fills the columns that belong to the legend's current kind, so the kind has to be set before
    // this call.
    ResetLegendColumns(legend);
    // Collects the column ids afresh at each call, so the same lambda can be used before and after
    // a dialog has replaced the columns.
    const auto columns = [&legend] {
        std::vector<int> ids;
        for (const auto& c : legend.m_pReportData->m_Columns) ids.push_back(c->nID);
        return ids;
    };
    EXPECT_EQ(columns(), (std::vector<int>{6, 3, 2, 1}));
    // Lessons: their columns, grouped by subject, three blocks; the preview lists a row a subject.
    bool bGroupShownBefore = true, bGroupShownAfter = false;
    int nPreviewRows = 0;
    {
        CLegendaDlg dlg(&legend, pClass);
        // The flags for the group box start with the opposite of what is expected, so a queued
        // call that did not run would fail the checks.
        QueueCall([&](CDialog& d) { bGroupShownBefore = d.GetDlgItem(IDC_LEGEND_GROUP)->IsWindowVisible(); });
        QueueClick(IDC_LEGEND_LESSONS);
        QueueCall([&](CDialog& d) { bGroupShownAfter = d.GetDlgItem(IDC_LEGEND_GROUP)->IsWindowVisible(); });
        QueueClick(IDC_LEGEND_GROUP);
        // Counted after the group box is switched on, because grouping changes the number of rows
        // the preview lists.
        QueueCall([&](CDialog& d) { nPreviewRows = static_cast<CLegendaDlg&>(d).GetPreview().GetItemCount(); });
        // The list starts at one block, so index 2 stands for three.
        QueueSelect(IDC_LEGEND_BLOCKS, 2);
        QueueSetText(IDC_LEGEND_HEADER_HEIGHT, "0");
        QueueClick(IDOK);
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
    EXPECT_FALSE(bGroupShownBefore);
    EXPECT_TRUE(bGroupShownAfter);
    EXPECT_EQ(legend.m_LegendaType, 8);
    EXPECT_EQ(columns(), (std::vector<int>{28000, 28008, 28001, 28006, 28004}));
    EXPECT_TRUE(legend.m_pReportData->m_bGroupBySubject);
    // This flag goes with the lesson columns: set here, and cleared again once the legend is back
    // to subjects.
    EXPECT_TRUE(legend.m_pReportData->m_bMHodina);
    EXPECT_EQ(legend.m_nColumns, 3);
    EXPECT_EQ(legend.m_pReportData->m_nHeaderHeight, -1);                                       // not a positive number
    // The preview and the legend itself have to agree on the records for this class, now that
    // grouping is stored.
    EXPECT_EQ(nPreviewRows, static_cast<int>(legend.CollectLegendRecords(pClass).size()));
    // Back to subjects: their columns, no grouping.
    {
        CLegendaDlg dlg(&legend, pClass);
        QueueClick(IDC_LEGEND_SUBJECTS);
        QueueClick(IDOK);
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
    EXPECT_EQ(columns(), (std::vector<int>{6, 3, 2, 1}));
    // Grouping was stored as on by the dialog before, so switching the kind has to clear it; it
    // may not stay behind unseen for a kind that does not offer it.
    EXPECT_FALSE(legend.m_pReportData->m_bGroupBySubject);
    EXPECT_FALSE(legend.m_pReportData->m_bMHodina);
}

namespace {

/// A right click on the preview's headings at a distance from their left end.
void PrintDialogsLegendHeaderClick(int nX) {
    // The point lies 5 below the top edge, inside the heading row, so the caller picks a column by
    // the distance from the left alone.
    CControlMouseEvent click;
    click.m_kind = EMouseEvent::RButtonDown;
    click.m_point = CPoint(nX, 5);
    QueueMouse(IDC_LEGEND_PREVIEW, click);
}

}  // namespace

TEST_F(PrintDialogsTest, LegendColumnsColoursPaddingsAndFonts) {
    std::unique_ptr<CRok> pRok = GenerateSchool(SSchoolSize{});
    CTrieda* pClass = pRok->m_lstTriedy.GetAt(0);
    CPrintTemplate design;
    design.m_strName = "Mine";
    auto pObj = std::make_unique<CPrintTemplateObj>();
    pObj->m_nTyp = 3;
    pObj->m_LegendaType = 3;
    // The legend covers the full width and half the height of the page in the design's own units,
    // which lets it be drawn on a page of any size below.
    pObj->m_rect = CRect(0, 0, 1000000, 500000);
    ResetLegendColumns(*pObj);  // 6, 3, 2, 1
    CPrintTemplateObj& legend = *design.AddObject(std::move(pObj));
    // The caption is looked up and not written out, because it serves as the text of a menu choice
    // later and has to match that entry. An empty one could not choose anything.
    const std::string nameCaption = pClass->m_pRok->m_lstUcitelia.GetAt(0)->GetPropertyCaption(1);
    ASSERT_FALSE(nameCaption.empty());
    {
        CLegendaDlg dlg(&legend, pClass);
        // The first heading: its caption, then the default caption again stores "{}".
        PrintDialogsLegendHeaderClick(5);
        QueueMenuChoiceText("Column caption");
        QueueSetText(IDC_INPUT_EDIT, "Colour");
        QueueClick(IDOK);
        // The last heading (four columns of 75 pixels): removed; then a column added at the end
        // takes the name property.
        PrintDialogsLegendHeaderClick(250);
        QueueMenuChoiceText("Remove column");
        // One of the four columns is gone. The calls after this add one at the end again, although
        // the menu was opened on the first heading.
        QueueCall([](CDialog& d) { EXPECT_EQ(static_cast<CLegendaDlg&>(d).GetPreview().GetColumnCount(), 3); });
        PrintDialogsLegendHeaderClick(5);
        QueueMenuChoiceText("Add column");
        // With four columns again, x = 250 falls in the last one, which spans 225 to 300.
        PrintDialogsLegendHeaderClick(250);
        QueueMenuChoiceText(nameCaption);
        // Colours, paddings (a padding of half the cell or more is kept below half) and a font.
        QueueColourChoice(RGB(1, 2, 3));
        QueueClick(IDC_LEGEND_ODD);
        QueueColourChoice(RGB(200, 0, 0));
        QueueClick(IDC_LEGEND_HEADER_BACK);
        QueueSetText(IDC_LEGEND_BODY_PAD_X, "10");
        // 80 is more than half of the cell and is cut to 49, so that the paddings on both sides
        // still leave room for the text. The 10 above stays as it is.
        QueueSetText(IDC_LEGEND_BODY_PAD_Y, "80");
        QueueClick(IDC_LEGEND_HEADER_FONT);
        QueueSelectText(IDC_FONT_COMBO_FACE, "Verdana");
        QueueSetText(IDC_FONT_COMBO_PERCENT, "10");
        QueueClick(IDOK);
        QueueClick(IDOK);
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
    const CReportData& data = *legend.m_pReportData;
    std::vector<int> ids;
    for (const auto& c : data.m_Columns) ids.push_back(c->nID);
    // The same ids as at the start: the removed last column is back through the name property,
    // which has id 1.
    EXPECT_EQ(ids, (std::vector<int>{6, 3, 2, 1}));
    EXPECT_EQ(data.m_Columns[0]->strUserHeaderName, "Colour");
    int nWidths = 0;
    for (const auto& c : data.m_Columns) nWidths += c->nWidth;
    // The widths are whole percentages. Four columns can each lose a fraction when rounded down,
    // so the sum may fall a little short of 100 but not above it.
    EXPECT_GE(nWidths, 96);  // shares of the preview's width
    EXPECT_LE(nWidths, 100);
    EXPECT_EQ(data.m_ColorOdd, RGB(1, 2, 3));
    EXPECT_EQ(data.m_ColorHeader, RGB(200, 0, 0));
    EXPECT_EQ(data.m_nPadding[1][0], 10);
    EXPECT_EQ(data.m_nPadding[1][1], 49);
    ASSERT_TRUE(legend.m_fontHeader.m_LogFont.has_value());
    EXPECT_EQ(legend.m_fontHeader.m_LogFont->lfFaceName, "Verdana");
    EXPECT_DOUBLE_EQ(legend.m_fontHeader.m_dRatio, 0.1);
    // A caption equal to the default is stored as a placeholder, so that it goes on following the
    // default; any other text is kept as typed.
    EXPECT_EQ(LegendColumnCaption("Name", "Name"), "{}");
    EXPECT_EQ(LegendColumnCaption("Names", "Name"), "Names");

    // Stored in the design's file and read back; drawn in its colours and header font.
    CPrintTemplate back;
    // The name is set by hand, as this design is read from text and not from its folder.
    back.m_strName = "Mine";
    ASSERT_TRUE(back.LoadFromXmlText(design.WriteXmlText()));
    const CReportData& read = *back.m_objects[0]->m_pReportData;
    EXPECT_EQ(read.m_ColorOdd, RGB(1, 2, 3));
    EXPECT_EQ(read.m_nPadding[1][1], 49);
    EXPECT_EQ(read.m_Columns[0]->strUserHeaderName, "Colour");
    EXPECT_EQ(back.m_objects[0]->m_fontHeader.m_LogFont->lfFaceName, "Verdana");
    CRecordingDC dc(CSize(4000, 4000));
    // Draws onto a device that records each call, so that colours and fonts can be read back from
    // the entries.
    back.DrawObjects(dc, pClass, CRect(0, 0, 4000, 4000));
    bool bOdd = false, bHeader = false, bHeaderFont = false;
    // One fill in each colour is enough. The flags are joined with "or", so a later fill in
    // another colour does not undo a hit.
    for (const DrawEntry* e : dc.GetEntries(DrawKind::FillSolidRect)) {
        bOdd = bOdd || e->colour == RGB(1, 2, 3);
        bHeader = bHeader || e->colour == RGB(200, 0, 0);
    }
    for (const DrawEntry* e : dc.GetEntries(DrawKind::DrawText))
        if (e->text == "Colour") bHeaderFont = e->font.strFace == "Verdana";
    EXPECT_TRUE(bOdd);
    EXPECT_TRUE(bHeader);
    EXPECT_TRUE(bHeaderFont);

    // Cancel gives the legend back: kind, columns, colours and fonts.
    const std::string stored = design.WriteXmlText();
    {
        CLegendaDlg dlg(&legend, pClass);
        QueueClick(IDC_LEGEND_LESSONS);
        QueueColourChoice(RGB(9, 9, 9));
        QueueClick(IDC_LEGEND_EVEN);
        QueueClick(IDC_LEGEND_BODY_FONT);
        QueueSetText(IDC_FONT_COMBO_PERCENT, "20");
        // The font dialog is confirmed and only the legend dialog is cancelled, so a font already
        // accepted has to be given back as well.
        QueueClick(IDOK);
        QueueClick(IDCANCEL);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    EXPECT_EQ(design.WriteXmlText(), stored);
}

TEST_F(PrintDialogsTest, DesignObjectPictureIsCopiedIntoTheDesignOrRefused) {
    CPrintTemplate design;
    design.m_strName = "Mine";
    auto pObj = std::make_unique<CPrintTemplateObj>();
    pObj->m_nTyp = 1;
    CPrintTemplateObj* p = design.AddObject(std::move(pObj));
    // The sources lie outside the folder of the design, so a file found under "Mine" can only have
    // been copied there by the dialog.
    const std::filesystem::path outside = m_folder / "outside";
    std::filesystem::create_directories(outside);
    const std::string png = (outside / "crest.png").string();
    // Starts with the eight bytes that mark a PNG file, which is enough for it to pass as a
    // picture. The length is given because only these bytes are to be taken before the text is
    // added.
    ASSERT_TRUE(WriteStringToFile(png, std::string("\x89PNG\r\n\x1a\n", 8) + "rest of the picture"));
    // Has the ending of a picture but plain words inside, so the refusal has to come from the
    // content and not from the name.
    const std::string text = (outside / "notes.png").string();
    ASSERT_TRUE(WriteStringToFile(text, "just some words, no picture"));

    // A file that is no picture is refused with the reason; the edit keeps what it had.
    p->m_strBmp = "old.png";
    std::string shownAfterRefusal;
    {
        CPrintTemplateObjDlg dlg(p);
        QueueFileChooserAnswer(text);
        QueueClick(IDC_DESIGNOBJ_PICTURE_CHOOSE);
        QueueCall([&](CDialog& d) { shownAfterRefusal = d.GetDlgItemText(IDC_DESIGNOBJ_PICTURE); });
        QueueClick(IDOK);
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
    EXPECT_EQ(shownAfterRefusal, "old.png");
    EXPECT_NE(LastBox().find("cannot be read as a picture"), std::string::npos) << LastBox();
    EXPECT_EQ(p->m_strBmp, "old.png");
    EXPECT_FALSE(std::filesystem::exists(m_folder / "Mine" / "notes.png"));

    // A picture is copied into the design's folder and named there; Cancel keeps the old one.
    {
        CPrintTemplateObjDlg dlg(p);
        QueueFileChooserAnswer(png);
        QueueClick(IDC_DESIGNOBJ_PICTURE_CHOOSE);
        // The chosen picture is only in the dialog's field until OK, so the object still names the
        // old one.
        QueueClick(IDCANCEL);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    EXPECT_EQ(p->m_strBmp, "old.png");
    {
        CPrintTemplateObjDlg dlg(p);
        QueueFileChooserAnswer(png);
        QueueClick(IDC_DESIGNOBJ_PICTURE_CHOOSE);
        QueueClick(IDOK);
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
    // Only the file name is stored, without a folder, because the picture now lies beside the
    // design's file.
    EXPECT_EQ(p->m_strBmp, "crest.png");
    EXPECT_EQ(ReadFileToString((m_folder / "Mine" / "crest.png").string()), ReadFileToString(png));

    // Remove takes the picture off the object.
    {
        CPrintTemplateObjDlg dlg(p);
        QueueClick(IDC_DESIGNOBJ_PICTURE_REMOVE);
        QueueClick(IDOK);
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
    EXPECT_EQ(p->m_strBmp, "");

    // A design that comes with the program keeps its folder as it is.
    design.m_strName = "Sample Blue";
    {
        CPrintTemplateObjDlg dlg(p);
        // No chooser answer is queued: the refusal comes before a file is asked for.
        QueueClick(IDC_DESIGNOBJ_PICTURE_CHOOSE);
        QueueClick(IDOK);
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
    EXPECT_EQ(LastBox(), TranslateText("#3173"));
    EXPECT_EQ(p->m_strBmp, "");
    EXPECT_FALSE(std::filesystem::exists(m_folder / "Sample Blue"));
}

TEST_F(PrintDialogsTest, SchoolLogoIsChosenRefusedAndRemovedInTheDesignsDialog) {
    CRok rok;
    auto* pClass = new CTrieda;
    pClass->SetName("1A");
    rok.AddTrieda(pClass, false);
    CTlacZostava report;
    // The logo starts switched off, so the choose button is hidden until the click on the logo box
    // below.
    report.m_bPrintLogo = false;
    const std::filesystem::path outside = m_folder / "outside";
    std::filesystem::create_directories(outside);
    const std::string crest = (outside / "crest.gif").string();
    // The chosen file is a GIF while the logo is kept under a name ending in png. The comparison
    // below expects the same bytes, so the file is copied and not converted.
    ASSERT_TRUE(WriteStringToFile(crest, "GIF89a and the rest of the picture"));
    const std::string notes = (outside / "notes.png").string();
    ASSERT_TRUE(WriteStringToFile(notes, "no picture at all"));
    const std::filesystem::path logo = m_folder / "general" / "SchoolLogo.png";

    // The buttons show while the logo prints; a file that is no picture is refused, a picture is
    // copied in as the school logo, and removed again.
    bool bHiddenFirst = false, bShownThen = false, bRemovable = false;
    std::string afterRefusal;
    CPrintTemplateDlg dlg(&rok, &report, pClass);
    QueueCall([&](CDialog& d) { bHiddenFirst = !d.GetDlgItem(IDC_DESIGNS_LOGO_CHOOSE)->IsWindowVisible(); });
    QueueClick(IDC_DESIGNS_LOGO);
    QueueCall([&](CDialog& d) { bShownThen = d.GetDlgItem(IDC_DESIGNS_LOGO_CHOOSE)->IsWindowVisible(); });
    QueueFileChooserAnswer(notes);
    QueueClick(IDC_DESIGNS_LOGO_CHOOSE);
    // The text is caught here, right after the refusal, since a later box would take its place as
    // the last one.
    QueueCall([&](CDialog&) { afterRefusal = LastBox(); });
    QueueFileChooserAnswer(crest);
    QueueClick(IDC_DESIGNS_LOGO_CHOOSE);
    // Checked while the dialog runs, because the next click removes the logo again and nothing
    // would be left to compare after DoModal.
    QueueCall([&](CDialog& d) {
        bRemovable = d.GetDlgItem(IDC_DESIGNS_LOGO_REMOVE)->IsWindowEnabled();
        EXPECT_EQ(ReadFileToString(logo.string()), ReadFileToString(crest)) << LastBox();
    });
    QueueClick(IDC_DESIGNS_LOGO_REMOVE);
    QueueClick(IDOK);
    dlg.DoModal();
    EXPECT_TRUE(bHiddenFirst);
    EXPECT_TRUE(bShownThen);
    EXPECT_NE(afterRefusal.find("cannot be read as a picture"), std::string::npos) << afterRefusal;
    EXPECT_TRUE(bRemovable);
    EXPECT_FALSE(std::filesystem::exists(logo));
    // Removing the picture does not switch off the printing of the logo; that setting follows its
    // own check box.
    EXPECT_TRUE(report.m_bPrintLogo);
    EXPECT_TRUE(dlg.Changed());
}
