/*
 * Tests the dialog that lists file records for opening, saving and publishing. Clicks, typed text
 * and answers to message boxes are queued before DoModal, which carries them out; when they run
 * out with the dialog still open, it returns IDCANCEL. The records are raw pointers in a list
 * shared by the test and the dialog. TakeSelection hands the chosen record to the caller and
 * deletes the others, so the fixture deletes what is left in the list and what was taken.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/CRokObject.h"
#include "platform/DialogModel.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "ui/CInputListDlg.h"

namespace {

/// A file record as the online service lists them.
class FileRecord : public CRokObject {
public:
    FileRecord(std::string name, std::string state, std::string owner)
        : m_name(std::move(name)), m_state(std::move(state)), m_owner(std::move(owner)) {}
    // The report and the confirmation questions read a record through this method. A column it
    // does not know gives an empty text.
    std::string GetColumnText(int nColumn) const override {
        switch (nColumn) {
        case kFileColumnName: return m_name;
        case kFileColumnState: return m_state;
        case kFileColumnOwner: return m_owner;
        default: return {};
        }
    }
    std::string m_name, m_state, m_owner;
};

class InputListDlgTest : public ::testing::Test {
protected:
    // Resets the shared dialog and message box state first, so that queued answers and asked boxes
    // from another test cannot mix with this one's.
    void SetUp() override {
        SetDialogPresenter(nullptr);
        SetQuietMode(false);
        ClearDialogActions();
        ClearQueuedAnswers();
        ClearAskedBoxes();
        // The tests compare whole questions, so the texts are fixed here. The order of the
        // placeholders matters: in #3711 the owner comes before the name.
        RegisterTranslation("#3709", "'%s' is not official. Overwrite?");
        RegisterTranslation("#3710", "Really overwrite '%s'?");
        RegisterTranslation("#3711", "Replace the timetable of %s named '%s'?");
        RegisterTranslation("#3712", "Please enter a name");
        RegisterTranslation("#3713", "Save as '%s'?");
        // The report shows two columns. The owner is not among them but still appears in the
        // overwrite question.
        layout.m_columns = {{kFileColumnName, "Name", 200}, {kFileColumnState, "State", 100}};
        records.AddTail(new FileRecord("Spring", "official", "Ann"));
        records.AddTail(new FileRecord("Summer", "draft", "Bob"));
        records.AddTail(new FileRecord("Autumn", "draft", "Cid"));
    }
    // No record is deleted twice, because TakeSelection empties the list and gives back a record
    // that is no longer in it. Deleting a null pointer has no effect, so tests that take nothing
    // need no special case.
    void TearDown() override {
        for (CObject* p : records) delete p;
        delete taken;
        ClearTranslations();
        ClearDialogActions();
        ClearQueuedAnswers();
    }
    // The texts of the boxes asked so far, in order, so that tests can check the sequence as well
    // as the wording.
    std::vector<std::string> Boxes() const {
        std::vector<std::string> out;
        for (const auto& b : GetAskedBoxes()) out.push_back(b.m_strText);
        return out;
    }
    static void QueueRowClick(int nRow, EMouseEvent kind = EMouseEvent::LButtonDown) {
        CControlMouseEvent e;
        e.m_kind = kind;
        // The header is 20 pixels high and so is each row; 5 more lands inside the row. Row 2 is
        // hit at 20 + 40 + 5 = 65.
        e.m_point = CPoint(50, 20 + 20 * nRow + 5);
        QueueMouse(IDC_INPUT_LIST_REPORT, e);
    }
    /// Takes the chosen record (kept to be deleted) and answers its name.
    std::string Take(CInputListDlg& dlg) {
        // The pointer is overwritten without a delete, so a test that calls this twice has to
        // delete the earlier record first, as the loop over the cases does.
        taken = dlg.TakeSelection();
        return taken ? taken->GetColumnText(kFileColumnName) : "(none)";
    }

    CReportLayout layout;
    CObList records;
    CRokObject* taken = nullptr;
};

}  // namespace

TEST_F(InputListDlgTest, TypingANameSelectsItsRecord) {
    CInputListDlg dlg(&layout, &records, "Open");
    dlg.m_bNameMode = true;
    // The selection follows the edit: "Summer" is the record at index 1, while "Summex" matches
    // nothing and clears the selection again.
    QueueSetText(IDC_INPUT_LIST_NAME, "Summer");
    QueueCall([](CDialog& d) {
        EXPECT_EQ(static_cast<CInputListDlg&>(d).m_report.GetSelectedItems(), std::vector<int>{1});
        EXPECT_EQ(d.GetModel().GetCaption(), "Open");
        EXPECT_TRUE(d.GetDlgItem(IDC_INPUT_LIST_NAME)->IsWindowVisible());
    });
    QueueSetText(IDC_INPUT_LIST_NAME, "Summex");
    QueueCall([](CDialog& d) { EXPECT_TRUE(static_cast<CInputListDlg&>(d).m_report.GetSelectedItems().empty()); });
    QueueRowClick(2);   // choosing a row puts its name into the edit
    QueueCall([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_INPUT_LIST_NAME), "Autumn"); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(InputListDlgTest, ConfirmingNamesInNameMode) {
    struct Case {
        const char* name;
        std::string typed;
        std::vector<int> answers;
        int nResult;
        std::vector<std::string> boxes;
        std::string taken;
    };
    // The answers are used up in the order the questions appear. An official record needs one
    // question, a draft two warnings before it, and a new name its own question. Blanks around a
    // typed name are ignored when it is matched, so " Spring " finds "Spring". After a refusal the
    // result is IDCANCEL, but the row stays selected and can still be taken.
    const std::vector<Case> cases = {
        {"official: one question", " Spring ", {IDYES}, IDOK, {"Replace the timetable of Ann named 'Spring'?"}, "Spring"},
        {"draft: two warnings first", "Summer", {IDYES, IDYES, IDYES}, IDOK,
         {"'Summer' is not official. Overwrite?", "Really overwrite 'Summer'?",
          "Replace the timetable of Bob named 'Summer'?"},
         "Summer"},
        {"draft: No stops at once (the typed name keeps its row selected)", "Summer", {IDNO}, IDCANCEL,
         {"'Summer' is not official. Overwrite?"}, "Summer"},
        {"new name", "Winter", {IDYES}, kInputListNewName, {"Save as 'Winter'?"}, "(none)"},
        {"new name refused", "Winter", {IDCANCEL}, IDCANCEL, {"Save as 'Winter'?"}, "(none)"},
        {"a name with % signs is no format", "50%s %d", {IDYES}, kInputListNewName, {"Save as '50%s %d'?"}, "(none)"},
    };
    for (const Case& c : cases) {
        ClearAskedBoxes();
        ClearQueuedAnswers();
        for (int a : c.answers) QueueAnswer(a);
        // A fresh list each time: TakeSelection deletes what it does not give back.
        for (CObject* p : records) delete p;
        // The elements have just been deleted, so the list must be emptied before it is filled
        // again; otherwise it would keep dangling pointers.
        records.RemoveAll();
        records.AddTail(new FileRecord("Spring", "official", "Ann"));
        records.AddTail(new FileRecord("Summer", "draft", "Bob"));
        // Frees the record taken in the previous case, since Take replaces the pointer below.
        delete taken;
        taken = nullptr;

        CInputListDlg dlg(&layout, &records, "Save");
        dlg.m_bNameMode = true;
        QueueSetText(IDC_INPUT_LIST_NAME, c.typed);
        QueueClick(IDOK);
        EXPECT_EQ(dlg.DoModal(), c.nResult) << c.name;
        EXPECT_EQ(Boxes(), c.boxes) << c.name;
        // The entered name is compared only for a new file, where no record exists to carry the
        // name. It must come back exactly as typed, % signs included.
        if (c.nResult == kInputListNewName) {
            EXPECT_EQ(dlg.m_strEnteredName, c.typed) << c.name;
        }
        EXPECT_EQ(Take(dlg), c.taken) << c.name;
        // Holds for every case, also for those that take nothing: TakeSelection then deletes both
        // records and still empties the list.
        EXPECT_TRUE(records.IsEmpty());
    }
}

TEST_F(InputListDlgTest, EmptyNameKeepsTheDialogOpen) {
    CInputListDlg dlg(&layout, &records, "Save");
    dlg.m_bNameMode = true;
    // A name made of blanks counts as empty: OK shows one message, the dialog stays open and the
    // focus returns to the edit.
    QueueSetText(IDC_INPUT_LIST_NAME, "   ");
    QueueClick(IDOK);
    QueueCall([](CDialog& d) {
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(d.GetModel().GetFocusId(), IDC_INPUT_LIST_NAME);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Please enter a name"});
}

TEST_F(InputListDlgTest, ReportGrowsWithoutNameAndSecondButton) {
    struct Case {
        bool bNameMode;
        bool bSecond;
        int nTop;
    };
    // With neither the name edit nor the second button the report starts at 10 instead of 100 and
    // its bottom stays at 410, so it grows from 310 to 400 pixels. Either of the two brings back
    // the label and the lower start.
    for (const Case& c : {Case{false, false, 10}, Case{true, false, 100}, Case{false, true, 100}}) {
        CInputListDlg dlg(&layout, &records, "x");
        dlg.m_bNameMode = c.bNameMode;
        dlg.m_bSecondButton = c.bSecond;
        QueueCall([&](CDialog& d) {
            EXPECT_EQ(d.GetDlgItem(IDC_INPUT_LIST_REPORT)->GetWindowRect(), CRect(10, c.nTop, 490, 410));
            EXPECT_EQ(d.GetDlgItem(IDC_INPUT_LIST_SECOND)->IsWindowVisible(), c.bSecond);
            EXPECT_EQ(d.GetDlgItem(IDC_INPUT_LIST_LIST_LABEL)->IsWindowVisible(), c.bNameMode || c.bSecond);
        });
        // The queued check runs in here; without this call nothing would be tested.
        dlg.DoModal();
    }
}

TEST_F(InputListDlgTest, ButtonsAndPlainChoice) {
    {
        CInputListDlg dlg(&layout, &records, "x");
        dlg.m_strExtraButton = "Delete";
        dlg.m_bSecondButton = true;
        // Neither this dialog nor the next one takes a selection, so the three records are still
        // there for the last block.
        QueueClick(IDC_INPUT_LIST_EXTRA);
        EXPECT_EQ(dlg.DoModal(), kInputListExtraButton);
    }
    {
        CInputListDlg dlg(&layout, &records, "x");
        dlg.m_bSecondButton = true;
        QueueClick(IDC_INPUT_LIST_SECOND);
        EXPECT_EQ(dlg.DoModal(), kInputListSecondButton);
    }
    {
        CInputListDlg dlg(&layout, &records, "x");
        dlg.m_strInitialName = "Autumn";   // preselects its record
        // The double click alone confirms the choice; no click on OK is queued.
        QueueRowClick(2, EMouseEvent::LButtonDblClk);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(Take(dlg), "Autumn");
    }
}

TEST_F(InputListDlgTest, TakeSelectionWithoutSelectionDeletesAll) {
    CInputListDlg dlg(&layout, &records, "x");
    // Outside name and publish mode OK needs no selection. The dialog returns IDOK, and
    // TakeSelection then deletes all three records.
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(Take(dlg), "(none)");
    EXPECT_TRUE(records.IsEmpty());
}

TEST_F(InputListDlgTest, PublishingStaysOpenAndRelists) {
    std::vector<std::string> published;
    CInputListDlg dlg(&layout, &records, "Publish");
    dlg.m_bPublishMode = true;
    // Notes which record is published and answers true for success. The record may be used only
    // during the call, because relisting replaces the records.
    dlg.m_fnPublish = [&](CRokObject* p) {
        published.push_back(p->GetColumnText(kFileColumnName));
        return true;
    };
    // Fills the list with new records. They belong to the list from then on, and TearDown deletes
    // them.
    dlg.m_fnRelist = [](CObList& list) {
        list.AddTail(new FileRecord("Spring", "official", "Ann"));
        list.AddTail(new FileRecord("Summer", "official", "Bob"));
    };
    // In publish mode OK without a selection asks for one and publishes nothing, so a single box
    // and a single published name are expected at the end.
    QueueClick(IDOK);   // nothing selected
    QueueRowClick(1);
    QueueClick(IDOK);
    QueueCall([](CDialog& d) {
        auto& list = static_cast<CInputListDlg&>(d);
        EXPECT_FALSE(d.IsEnded());
        ASSERT_EQ(list.m_report.GetItemCount(), 2);
        // "Summer" was a draft before, so the changed state shows that the report was built again
        // from the new records.
        EXPECT_EQ(list.m_report.GetItemText(1, 1), "official");
        // No translation is registered for this key, so the button shows the key itself.
        EXPECT_EQ(d.GetDlgItemText(IDCANCEL), "#1200");
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(published, std::vector<std::string>{"Summer"});
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Please select a timetable to publish"});
    // The three old records were removed before relisting; had they stayed, the count would be 5.
    EXPECT_EQ(records.GetCount(), 2);
}

// "%s" takes the values in order, while "%1" and "%2" name them by position. Other % sequences
// such as "%d" stay as they are. An inserted value is not searched again, so a value "%s" comes
// out unchanged, and a placeholder without a value becomes empty.
TEST(FormatMessageText, PlaceholdersAreReplacedLiterally) {
    EXPECT_EQ(FormatMessageText("a %s b %s", {"1", "2"}), "a 1 b 2");
    EXPECT_EQ(FormatMessageText("%2 before %1", {"x", "y"}), "y before x");
    EXPECT_EQ(FormatMessageText("100% %d %s", {"%s"}), "100% %d %s");
    EXPECT_EQ(FormatMessageText("%s and %s", {"only"}), "only and ");
}
