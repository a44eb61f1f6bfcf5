/*
 * Runs the name-format dialog headless and checks the labels, the live preview and what OK and
 * Cancel leave in the year. A test queues its whole script first; the steps are played in order
 * inside DoModal, and the year is read afterwards. The year's format code is both the starting
 * selection and the place where OK stores the result. Names are split for the preview alone, so
 * the teachers keep their text.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/CRok.h"
#include "platform/Translate.h"
#include "records/CUcitel.h"
#include "records/dlg/CSettingsNameFormatDlg.h"
#include "ui/DialogKitFixture.h"

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// Reads the preview as pairs of first name (column 0) and last name (column 1), so a whole table
// can be compared in one check.
Rows PreviewRows(const CDialog& d) {
    const CListCtrlEx& list = static_cast<const CSettingsNameFormatDlg&>(d).GetPreview();
    Rows rows;
    for (int i = 0; i < list.GetItemCount(); ++i) rows.emplace_back(list.GetItemText(i, 0), list.GetItemText(i, 1));
    return rows;
}

class SettingsNameFormatDlgTest : public DialogKitTest {
protected:
    void SetUp() override {
        DialogKitTest::SetUp();
        RegisterTranslation("#3657", "First");
        RegisterTranslation("#3658", "Last");
        RegisterTranslation("#3840", "comma");
        rok.m_nNameFormat = 0;
        rok.m_bNameFormatChosen = false;
    }
    void AddTeacher(const std::string& name) {
        auto* p = new CUcitel;
        p->m_strName = name;
        // With the name parts off, the teacher has just one text, and the preview has to split it
        // by the selected format.
        p->m_bNameParts = false;
        rok.AddUcitel(p);
    }
    CRok rok;
};

// The index in this table is the code that OK stores in the year, so reordering the labels would
// change the meaning of saved years. Code 8 is one past the end and gives an empty text.
TEST_F(SettingsNameFormatDlgTest, LabelsInCodeOrder) {
    const char* expected[] = {
        "[First] [Last]",
        "[Last], [First]   (comma)",
        "[Last] [First]",
        "[Prefix] [First] [Last] [Suffix]",
        "[Last], [First] [Prefix]   (comma)",
        "[Last] [First] [Prefix]",
        "[Last] [First], [Prefix]   (comma)",
        "[Prefix] [Last] [First] [Suffix]",
    };
    for (int n = 0; n < 8; ++n) EXPECT_EQ(GetNameFormatLabel(n), expected[n]) << n;
    EXPECT_EQ(GetNameFormatLabel(8), "");
}

TEST_F(SettingsNameFormatDlgTest, SelectionRedrawsPreviewAndCancelKeepsFormat) {
    AddTeacher("Ing. Peter Novak");
    AddTeacher("Horak, Jan");
    QueueCall([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_NAME_FORMAT_EXAMPLE), "Ing. Peter Novak");
        EXPECT_EQ(d.GetDlgItem(IDC_NAME_FORMAT_COMBO)->GetCount(), 8);
        EXPECT_EQ(d.GetDlgItem(IDC_NAME_FORMAT_COMBO)->GetCurSel(), 0);
        // Format 0 puts the first name first. "Ing." is taken off as a prefix and appears in
        // neither column, and "Horak, Jan" is read as first name "Horak", without its comma.
        EXPECT_EQ(PreviewRows(d), (Rows{{"Peter", "Novak"}, {"Horak", "Jan"}}));
    });
    QueueSelect(IDC_NAME_FORMAT_COMBO, 1);
    QueueCall([](CDialog& d) {
        const CListCtrlEx& list = static_cast<CSettingsNameFormatDlg&>(d).GetPreview();
        EXPECT_EQ(list.GetColumnCount(), 2);
        EXPECT_EQ(list.GetColumnHeading(1), "Last");
        // Format 1 expects "Last, First". Without a comma the rest of the name, "Peter Novak",
        // goes to the last name and the first name stays empty.
        EXPECT_EQ(PreviewRows(d), (Rows{{"", "Peter Novak"}, {"Jan", "Horak"}}));
    });
    QueueClick(IDCANCEL);
    CSettingsNameFormatDlg dlg(&rok);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(rok.m_nNameFormat, 0);
    EXPECT_FALSE(rok.m_bNameFormatChosen);
    EXPECT_EQ(rok.m_lstUcitelia.GetAt(1)->m_strName, "Horak, Jan");   // teachers untouched
}

TEST_F(SettingsNameFormatDlgTest, OkStoresFormatAndChosenFlag) {
    struct Case {
        int nStored;
        int nChoose;   // -1: leave the selection
        int nSaved;
    };
    // A valid stored code is kept when the selection is left alone, a new choice replaces it, and
    // a code outside the list falls back to 0.
    const Case cases[] = {{2, -1, 2}, {0, 5, 5}, {42, -1, 0}};   // 42: a damaged file's code
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nStored);
        rok.m_nNameFormat = c.nStored;
        // The year is shared by the cases, and the case before has set this flag.
        rok.m_bNameFormatChosen = false;
        if (c.nChoose >= 0) QueueSelect(IDC_NAME_FORMAT_COMBO, c.nChoose);
        QueueCall([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_NAME_FORMAT_EXAMPLE), "");
            // A year without teachers gives no rows and no example, but the two columns are still
            // there.
            EXPECT_TRUE(PreviewRows(d).empty());
            EXPECT_EQ(static_cast<CSettingsNameFormatDlg&>(d).GetPreview().GetColumnCount(), 2);
        });
        QueueClick(IDOK);
        CSettingsNameFormatDlg dlg(&rok);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(rok.m_nNameFormat, c.nSaved);
        // The flag is set by OK itself, also when the user did not change the selection.
        EXPECT_TRUE(rok.m_bNameFormatChosen);
    }
}

}  // namespace
