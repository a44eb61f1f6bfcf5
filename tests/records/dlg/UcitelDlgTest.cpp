/*
 * Drives the main teacher dialog headless: names and short names, the unique id, the contract
 * field, options that depend on the year, a linked row, and the dialogs opened from its buttons.
 * The steps are queued before DoModal and played inside it, and the teacher object is checked
 * afterwards. Some input reaches the teacher while the dialog is still open, such as the name of a
 * new teacher or a chosen colour, and Cancel does not take that back. Other fields are written
 * only by OK.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "core/Defs.h"
#include "model/CCustomFields.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "records/CUcitel.h"
#include "records/dlg/CUcitelDlg.h"
#include "ui/DialogKitFixture.h"

namespace {

class UcitelDlgTest : public DialogKitTest {
protected:
    /// A teacher with one name text (the name-parts flag off).
    static void NamedTeacher(CUcitel& u, const std::string& name, const std::string& shortName) {
        u.m_bNameParts = false;
        u.m_strName = name;
        u.m_strShortName = shortName;
        // A known id, so that a test can tell a renewed id from a kept one.
        u.m_nChrId = 1234;
    }
    static int Run(CUcitel& u) {
        CUcitelDlg dlg(&u);
        return dlg.DoModal();
    }
};

TEST_F(UcitelDlgTest, NewTeacherGetsInitialsAsShortName) {
    // Name parts: each keystroke in the first or last name recomputes the initials.
    {
        CUcitel u;
        QueueSetText(IDC_UCITEL_FIRST, "J");
        QueueCall([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_UCITEL_SHORT), "J"); });
        QueueSetText(IDC_UCITEL_FIRST, "Jana");
        QueueSetText(IDC_UCITEL_LAST, "\xC5\xA0tefanov\xC3\xA1");   // a two-byte first letter
        // Initials are taken by character, not by byte. The first letter of the last name is the
        // two bytes C5 A0, and cutting after one of them would leave broken UTF-8.
        QueueCall([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_UCITEL_SHORT), "J\xC5\xA0"); });
        QueueClick(IDOK);
        ASSERT_EQ(Run(u), IDOK);
        EXPECT_EQ(u.m_strFirstName, "Jana");
        EXPECT_EQ(u.m_strLastName, "\xC5\xA0tefanov\xC3\xA1");
        EXPECT_EQ(u.m_strShortName, "J\xC5\xA0");
        // With name parts on, the full name is put together from them on OK, although it was never
        // typed.
        EXPECT_FALSE(u.m_strName.empty());
    }
    // One name text: the name goes into the teacher at once, with the guessed gender.
    {
        CUcitel u;
        u.m_bNameParts = false;
        QueueSetText(IDC_UCITEL_NAME, "Peter");
        QueueSetText(IDC_UCITEL_NAME, "Peter Novak");
        QueueCall([&u](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_UCITEL_SHORT), "PN");
            // The teacher already has the name while the dialog is still open, before OK.
            EXPECT_EQ(u.m_strName, "Peter Novak");
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_UCITEL_MALE), BST_CHECKED);
        });
        QueueClick(IDOK);
        ASSERT_EQ(Run(u), IDOK);
        EXPECT_EQ(u.m_strShortName, "PN");
        // 0 is male. The guess from the name replaced the value a new teacher starts with, which
        // is 1.
        EXPECT_EQ(u.m_nGender, 0);
    }
    // A teacher that had a short name keeps it while the name is edited.
    {
        CUcitel u;
        NamedTeacher(u, "Peter Novak", "NOV");
        QueueSetText(IDC_UCITEL_NAME, "Pavol Horak");
        QueueClick(IDOK);
        ASSERT_EQ(Run(u), IDOK);
        EXPECT_EQ(u.m_strName, "Pavol Horak");
        // Initials would be "PH". They are offered only to a teacher who opens without a short
        // name, so an abbreviation already in use does not change.
        EXPECT_EQ(u.m_strShortName, "NOV");
    }
}

// The id depends on the name after trimming and is compared with case. "peter novak" gets a new
// id, while extra blanks around the same name do not.
TEST_F(UcitelDlgTest, UniqueIdRenewsOnlyWhenNamesChange) {
    struct Case {
        const char* typed;
        bool bNewId;
    };
    const Case cases[] = {
        {"peter novak", true},     // case only
        {"  Peter Novak  ", false},// blanks are trimmed away
        {"Peter Novak", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A fresh teacher for each case, because a case may change both the name and the id.
        CUcitel u;
        NamedTeacher(u, "Peter Novak", "PN");
        QueueSetText(IDC_UCITEL_NAME, c.typed);
        QueueClick(IDOK);
        ASSERT_EQ(Run(u), IDOK);
        EXPECT_EQ(u.m_nChrId != 1234, c.bNewId);
    }
}

TEST_F(UcitelDlgTest, ContractTable) {
    struct Case {
        const char* typed;
        double dSaved;
    };
    // Numbers above 0 and up to 1000000 are kept, with either a comma or a point as the decimal
    // sign. Zero, negative numbers, text, an empty field and 2000000 are all saved as unset.
    const Case cases[] = {
        {"0", kUnsetDecimal},
        {"2000000", kUnsetDecimal},
        {"", kUnsetDecimal},
        {"abc", kUnsetDecimal},
        {"-3", kUnsetDecimal},
        {"22,5", 22.5},
        {"22.5", 22.5},
        {"1000000", 1000000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CUcitel u;
        NamedTeacher(u, "Peter Novak", "PN");
        // 10 is the result of none of the cases, so a field that was not saved would show up.
        u.m_dContract = 10.0;
        QueueCall([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_UCITEL_CONTRACT), "10"); });
        QueueSetText(IDC_UCITEL_CONTRACT, c.typed);
        QueueClick(IDOK);
        ASSERT_EQ(Run(u), IDOK);
        EXPECT_DOUBLE_EQ(u.m_dContract, c.dSaved);
    }
}

// A teacher who already has a name is edited in the controls alone, so Cancel drops the name, the
// gender and the other fields together, and the id is not renewed.
TEST_F(UcitelDlgTest, CancelLeavesExistingTeacherUnchanged) {
    CUcitel u;
    NamedTeacher(u, "Peter Novak", "PN");
    u.m_dContract = 18.0;
    u.m_strEmail = "novak@school.test";
    QueueSetText(IDC_UCITEL_NAME, "Someone Else");
    QueueSetText(IDC_UCITEL_SHORT, "SE");
    QueueSetText(IDC_UCITEL_CONTRACT, "5");
    QueueSetText(IDC_UCITEL_EMAIL, "x@y.test");
    QueueClick(IDC_UCITEL_MALE);
    QueueClick(IDCANCEL);
    ASSERT_EQ(Run(u), IDCANCEL);
    EXPECT_EQ(u.m_strName, "Peter Novak");
    EXPECT_EQ(u.m_strShortName, "PN");
    EXPECT_DOUBLE_EQ(u.m_dContract, 18.0);
    EXPECT_EQ(u.m_strEmail, "novak@school.test");
    EXPECT_EQ(u.m_nGender, 1);
    EXPECT_EQ(u.m_nChrId, 1234);
}

// Unlike an existing teacher, one who opens without a name gets the typed text at once. After
// Cancel the name stays, and the id has been renewed along with it.
TEST_F(UcitelDlgTest, CancelAfterTypingNewTeacherKeepsNameAndNewId) {
    CUcitel u;
    u.m_bNameParts = false;
    u.m_nChrId = 1234;
    QueueSetText(IDC_UCITEL_NAME, "Eva Mala");
    QueueClick(IDCANCEL);
    ASSERT_EQ(Run(u), IDCANCEL);
    EXPECT_EQ(u.m_strName, "Eva Mala");
    EXPECT_NE(u.m_nChrId, 1234);
}

// With a linked row, the email and mobile fields belong to the row: they are filled from it and
// saved to it. The teacher's own email is neither shown nor changed, and the name is copied into
// the row on OK.
TEST_F(UcitelDlgTest, LinkedRowTakesEmailMobileAndName) {
    CUcitel u;
    NamedTeacher(u, "Peter Novak", "PN");
    u.m_strEmail = "own@school.test";
    CUcitelLinkedRow row;
    row.m_strEmail = "row@school.test";
    QueueCall([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_UCITEL_EMAIL), "row@school.test");
        EXPECT_TRUE(d.GetDlgItem(IDC_UCITEL_ROW_TEXT)->IsWindowVisible());
    });
    QueueSetText(IDC_UCITEL_EMAIL, "new@school.test");
    QueueSetText(IDC_UCITEL_MOBILE, "0900");
    QueueClick(IDOK);
    CUcitelDlg dlg(&u, &row);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(row.m_strEmail, "new@school.test");
    EXPECT_EQ(row.m_strMobile, "0900");
    EXPECT_EQ(row.m_strName, "Peter Novak");
    EXPECT_EQ(u.m_strEmail, "own@school.test");
    EXPECT_TRUE(u.m_strMobile.empty());
}

// The split button cuts the single name into parts by the year's format. Format 0 reads "Ing.
// Peter Novak" as prefix, first name and last name, and the part fields take the place of the
// single name field.
TEST_F(UcitelDlgTest, SplitNameFillsPartsInYearFormat) {
    CRok rok;
    rok.m_nNameFormat = 0;   // first name first
    CUcitel u;
    u.m_pRok = &rok;
    NamedTeacher(u, "Ing. Peter Novak", "PN");
    QueueClick(IDC_UCITEL_SPLIT);
    QueueCall([](CDialog& d) {
        EXPECT_FALSE(d.GetDlgItem(IDC_UCITEL_NAME)->IsWindowVisible());
        EXPECT_TRUE(d.GetDlgItem(IDC_UCITEL_FIRST)->IsWindowVisible());
        EXPECT_EQ(d.GetDlgItemText(IDC_UCITEL_PREFIX), "Ing.");
    });
    QueueClick(IDOK);
    ASSERT_EQ(Run(u), IDOK);
    EXPECT_TRUE(u.m_bNameParts);
    EXPECT_EQ(u.m_strNamePrefix, "Ing.");
    EXPECT_EQ(u.m_strFirstName, "Peter");
    EXPECT_EQ(u.m_strLastName, "Novak");
}

TEST_F(UcitelDlgTest, YearOptionsShowNumberBellAndRepeatNames) {
    CRok rok;
    rok.m_bUseNumbers = true;
    rok.m_bOwnBellTimes = true;
    rok.m_bShortNamesRepeatNames = true;
    CUcitel u;
    u.m_pRok = &rok;
    u.m_bNameParts = false;
    u.m_strNumber = "7";
    u.m_nBell = 2;
    QueueCall([](CDialog& d) {
        EXPECT_TRUE(d.GetDlgItem(IDC_UCITEL_NUMBER)->IsWindowVisible());
        EXPECT_EQ(d.GetDlgItemText(IDC_UCITEL_NUMBER), "7");
        const CDialogControl* pBell = d.GetDlgItem(IDC_UCITEL_BELL);
        EXPECT_TRUE(pBell->IsWindowVisible());
        EXPECT_EQ(pBell->GetCount(), 50);
        // The position is the bell number plus one: bell 2 is at position 3, and position 0 stands
        // for -1, as the save below shows.
        EXPECT_EQ(pBell->GetCurSel(), 3);
    });
    QueueSetText(IDC_UCITEL_NAME, "Eva Mala");
    // The year option makes the short name repeat the whole name. Without it the initials "EM"
    // would appear.
    QueueCall([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_UCITEL_SHORT), "Eva Mala"); });
    QueueSetText(IDC_UCITEL_NUMBER, "12");
    QueueSelect(IDC_UCITEL_BELL, 0);
    QueueClick(IDOK);
    ASSERT_EQ(Run(u), IDOK);
    EXPECT_EQ(u.m_strShortName, "Eva Mala");
    EXPECT_EQ(u.m_strNumber, "12");
    EXPECT_EQ(u.m_nBell, -1);
}

TEST_F(UcitelDlgTest, OptionCheckboxFollowsLanguageLetter) {
    // The language letter is shared by the whole program, so it is put back at the end to keep it
    // from changing other tests.
    const char saved = GetLanguageLetter();
    // The letter is compared with case: 'E' shows the box and 'e' hides it. The stored option is
    // loaded into the box either way.
    for (const auto& [letter, bShown] : {std::pair{'e', false}, std::pair{'E', true}, std::pair{'G', true}}) {
        SetLanguageLetter(letter);
        CUcitel u;
        NamedTeacher(u, "Peter Novak", "PN");
        u.m_nOption2700 = 1;
        // A structured binding can't be captured by name in C++17, so its value is copied into a
        // variable of the lambda.
        QueueCall([bShown = bShown](CDialog& d) {
            EXPECT_EQ(d.GetDlgItem(IDC_UCITEL_OPTION)->IsWindowVisible(), bShown);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_UCITEL_OPTION), BST_CHECKED);
        });
        QueueClick(IDCANCEL);
        Run(u);
    }
    // The checks in the loop are EXPECTs, which carry on after a failure. An ASSERT in the loop
    // body would return early and skip this line.
    SetLanguageLetter(saved);
}

TEST(MakeInitials, WordsAndBlanks) {
    // Leading, doubled and trailing blanks add no letters, so three words give three initials.
    EXPECT_EQ(MakeInitials("  Jan  Maria Kral "), "JMK");
    EXPECT_EQ(MakeInitials(""), "");
    EXPECT_EQ(MakeInitials("\xC3\x81gota Nov\xC3\xA1"), "\xC3\x81N");
}

}  // namespace

namespace {

// The colour button opens the colour and picture dialog on the teacher; the custom-fields
// button saves the typed name into the teacher first, then edits the teacher's fields.
TEST_F(UcitelDlgTest, ColourAndCustomFieldsButtonsOpenTheirDialogs) {
    CUcitel u;
    u.m_strName = "Ada Lovelace";
    u.m_strShortName = "AL";
    u.m_bNameParts = false;
    // The answer for the colour picker is queued before the click that opens it.
    QueueColourChoice(RGB(0, 128, 255));
    QueueClick(IDC_UCITEL_COLOUR);
    QueueClick(1006);   // inside the colour dialog: the record colour
    QueueClick(IDOK);
    QueueSetText(IDC_UCITEL_NAME, "Ada King");
    QueueClick(IDC_UCITEL_CUSTOM);
    // Runs inside the custom-fields dialog, which shows that the typed name was saved before that
    // dialog opened.
    QueueCall([&u](CDialog&) { EXPECT_EQ(u.m_strName, "Ada King"); });
    QueueSetText(1101, "Office");
    QueueSetText(1102, "B12");
    QueueClick(IDOK);
    // Closes the teacher dialog itself. The colour and the custom field checked below stay in the
    // teacher despite this Cancel.
    QueueClick(IDCANCEL);
    CUcitelDlg dlg(&u);
    dlg.DoModal();
    EXPECT_EQ(u.m_rgbColor, RGB(0, 128, 255) | kPaletteRelativeMark);
    ASSERT_NE(u.m_pCustomFields, nullptr);
    EXPECT_EQ(u.m_pCustomFields->GetValue("Office"), "B12");
    std::vector<int> templates;
    for (const CDialogRunRecord& run : GetDialogRuns()) templates.push_back(run.m_nTemplateId);
    // A run is listed when its dialog closes, so the two inner dialogs come before the teacher
    // dialog that opened them.
    EXPECT_EQ(templates, (std::vector<int>{184, 616, IDD_UCITEL}));
}

}  // namespace
