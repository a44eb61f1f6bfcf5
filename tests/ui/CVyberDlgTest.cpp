/*
 * Drives the record selection dialog from queued scripts over a small generated school, then
 * checks the caller's list, the marks and the message boxes. Actions are queued first and run when
 * DoModal is called; a script that ends without an IDOK click leaves the dialog cancelled. State
 * that exists just while the dialog is open is read by callbacks placed in the same queue. The
 * queues and the box record are global, so the fixture clears them around the tests.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/SchoolGenerator.h"
#include "model/CRok.h"
#include "platform/DialogModel.h"
#include "platform/MessageBox.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/UcebnaSections.h"
#include "ui/CInputDlg.h"
#include "ui/CVyberDlg.h"
#include "ui/SkinImage.h"

namespace {

/// Saved selections kept in memory, by kind.
class MemorySelections : public ISavedSelections {
public:
    // The members are borrowed pointers; the school in the fixture owns the records and has to
    // outlive the store.
    struct Saved {
        int nHandle;
        std::string name;
        std::vector<CObject*> members;
    };
    std::map<int, std::vector<Saved>> lists;
    // One counter serves all kinds, so a handle is unique across the whole store and not just
    // within its list.
    int nNext = 1;

    // Uses find because operator[] would insert and cannot be called on a const map; a kind with
    // nothing saved gives an empty result.
    std::vector<CSavedSelectionInfo> GetSavedSelections(int nKind) const override {
        std::vector<CSavedSelectionInfo> out;
        auto it = lists.find(nKind);
        if (it != lists.end())
            for (const Saved& s : it->second) out.push_back({s.nHandle, s.name, "summary"});
        return out;
    }
    // Copies the pointers out of the list, so later changes to the caller's list leave the saved
    // entry alone.
    void AddSavedSelection(int nKind, const std::string& name, const CObList& records) override {
        Saved s{nNext++, name, {}};
        for (CObject* p : records) s.members.push_back(p);
        lists[nKind].push_back(s);
    }
    // An unknown handle removes nothing, and an unknown kind just gains an empty list through
    // operator[].
    void RemoveSavedSelection(int nKind, int nHandle) override {
        auto& v = lists[nKind];
        std::erase_if(v, [nHandle](const Saved& s) { return s.nHandle == nHandle; });
    }
    // The target is emptied first, so applying replaces and does not append. A handle that is not
    // found leaves it empty, while a kind that was never touched makes at() throw.
    void ApplySavedSelection(int nKind, int nHandle, CObList& out) const override {
        out.RemoveAll();
        for (const Saved& s : lists.at(nKind))
            if (s.nHandle == nHandle)
                for (CObject* p : s.members) out.AddTail(p);
    }
};

class VyberDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDialogPresenter(nullptr);
        SetQuietMode(false);
        ClearDialogActions();
        ClearAskedBoxes();
        ClearQueuedAnswers();
        SSchoolSize size;
        size.nClasses = 4;
        size.nTeachers = 6;
        size.nRooms = 6;
        size.nLessons = 16;
        size.nStudents = 8;
        size.nSeed = 7;
        rok = GenerateSchool(size);
        // The names overlap on purpose: "1." begins two of them, and "2.A" is both a whole name
        // and the start of "2.A long". The name cases and the expected lists rely on these texts
        // and on their order.
        const char* names[] = {"1.A", "1.B", "2.A", "2.A long"};
        // The count here has to agree with nClasses above.
        for (int i = 0; i < 4; ++i) rok->m_lstTriedy.GetAt(i)->m_strName = names[i];
    }
    // A script can be left unfinished by a failed assertion; dropping it here keeps it from
    // running in a later dialog.
    void TearDown() override {
        ClearDialogActions();
        ClearQueuedAnswers();
    }

    // By index: 0 is 1.A, 1 is 1.B, 2 is 2.A and 3 is "2.A long".
    CObject* Trieda(int i) const { return rok->m_lstTriedy.GetAt(i); }
    // The cast is unchecked, so the list may hold only CRecord objects.
    static std::vector<std::string> Names(const CObList& list) {
        std::vector<std::string> out;
        for (CObject* p : list) out.push_back(static_cast<CRecord*>(p)->GetName());
        return out;
    }
    // Gives an empty text when no box was asked, since back() on an empty vector is undefined; a
    // missing message then shows up as a plain mismatch.
    static std::string LastBox() {
        const auto boxes = GetAskedBoxes();
        return boxes.empty() ? std::string() : boxes.back().m_strText;
    }
    /// A left-button click at the point of an owner-drawn grid.
    static void QueueClickAt(int nId, int x, int y, unsigned nFlags = 0, EMouseEvent kind = EMouseEvent::LButtonDown) {
        CControlMouseEvent e;
        e.m_kind = kind;
        e.m_point = CPoint(x, y);
        e.m_nFlags = nFlags;
        QueueMouse(nId, e);
    }

    // Owns the records that the selections and saved lists point to. SetUp builds a new school for
    // each test, so changes do not carry over.
    std::unique_ptr<CRok> rok;
};

}  // namespace

// Runs each row of the table through its own dialog: paste the text, press the add button, accept,
// then compare the message and the final list. The rows with an ambiguous or unknown name also
// show that one bad line stops the whole paste, even if another line matches exactly.
TEST_F(VyberDlgTest, AddingByNames) {
    struct Case {
        const char* name;
        // These are put in the list before the dialog opens, so they come first in the expected
        // result.
        std::vector<int> initial;        // class indexes in the caller's list
        std::string pasted;
        std::string message;
        std::vector<std::string> expected;
    };
    // Example of the prefix rule: "2.A l" equals no name and begins only "2.A long", so that class
    // is added. "2.A" also begins "2.A long", but it equals a name and the exact match is taken.
    const std::vector<Case> cases = {
        {"equal lines add once", {}, "1.A\n1.A", "Added 1 objects", {"1.A"}},
        {"exact match wins over prefix", {3}, "2.A\r\n1.B\n", "Added 2 objects", {"2.A long", "2.A", "1.B"}},
        {"a unique prefix", {}, "2.A l", "Added 1 objects", {"2.A long"}},
        {"prefix of two names is ambiguous (lines are trimmed as labels)", {},
         "1.\n2.A",
         "1\r\n\r\nwould be assigned to several different objects:\r\n\r\n1.A,1.B", {}},
        {"ambiguity wins over unknown names", {}, "Zzz\n2.", 
         "2\r\n\r\nwould be assigned to several different objects:\r\n\r\n2.A,2.A long", {}},
        {"unknown names", {0}, "Zzz\n2.A\nYyy", "Cannot find: Zzz, Yyy", {"1.A"}},
        {"all there already", {2}, "2.A", "You already have all these objects in the selection", {"2.A"}},
    };
    for (const Case& c : cases) {
        CXList selection;
        for (int i : c.initial) selection.AddTail(Trieda(i));
        CVyberDlg dlg(rok.get(), VyberTriedy, &selection);
        QueueSetText(IDC_VYBER_NAMES, c.pasted);
        QueueClick(IDC_VYBER_ADD_NAMES);
        QueueClick(IDOK);
        // Removes the previous case's message, which LastBox would otherwise return if this case
        // asked nothing. The queued actions are not affected.
        ClearAskedBoxes();
        EXPECT_EQ(dlg.DoModal(), IDOK) << c.name;
        EXPECT_EQ(LastBox(), c.message) << c.name;
        EXPECT_EQ(Names(selection), c.expected) << c.name;
    }
}

// Checks that added records show up in the open dialog at once, while the caller's list changes
// only on acceptance.
TEST_F(VyberDlgTest, AddedRecordsAreMarkedAndCancelKeepsTheList) {
    CXList selection;
    selection.AddTail(Trieda(1));
    CVyberDlg dlg(rok.get(), VyberTriedy, &selection);
    QueueSetText(IDC_VYBER_NAMES, "2.A");
    QueueClick(IDC_VYBER_ADD_NAMES);
    // Runs inside DoModal, after the add button and before the cancel, which is the only time the
    // working selection can be seen here.
    QueueCall([this](CDialog& d) {
        auto& vyber = static_cast<CVyberDlg&>(d);
        EXPECT_TRUE(vyber.IsMarked(Trieda(2)));
        EXPECT_TRUE(vyber.IsMarked(Trieda(1)));
        EXPECT_FALSE(vyber.IsMarked(Trieda(0)));
        EXPECT_TRUE(vyber.GetCandidateList().GetCheck(2));   // the left grid shows the mark
        EXPECT_EQ(vyber.GetSelectionList().GetItemCount(), 2);
    });
    // The script ends here: the dialog is cancelled.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The dialog showed two records, yet the cancel leaves the one the caller passed in.
    EXPECT_EQ(Names(selection), (std::vector<std::string>{"1.B"}));
}

// After All and None the selection is empty, so the two check boxes alone decide it: row 3, then
// row 1 gives "2.A long", 1.B. Removing the first row leaves 1.B, which also shows that checked
// records are appended in click order and not in school order.
TEST_F(VyberDlgTest, AllNoneChecksAndDoubleClicks) {
    CXList selection;
    CVyberDlg dlg(rok.get(), VyberTriedy, &selection);
    QueueClick(IDC_VYBER_ALL);
    QueueClick(IDC_VYBER_NONE);
    // The grid has a 20 pixel header and 20 pixel rows, so row n is hit at 20 + 20 * n + 5; row 3
    // is y = 85. An x of 5 falls in the check box, and 60 falls beside it.
    QueueClickAt(IDC_VYBER_CANDIDATES, 5, 20 + 20 * 3 + 5);   // check box of row 3
    QueueClickAt(IDC_VYBER_CANDIDATES, 5, 20 + 20 * 1 + 5);   // check box of row 1
    // Double-click on the first row of the selection removes the fourth class again.
    QueueClickAt(IDC_VYBER_SELECTION, 60, 25);
    QueueClickAt(IDC_VYBER_SELECTION, 60, 25, 0, EMouseEvent::LButtonDblClk);
    QueueCall([this](CDialog& d) {
        auto& vyber = static_cast<CVyberDlg&>(d);
        EXPECT_FALSE(vyber.IsMarked(Trieda(3)));
        EXPECT_FALSE(vyber.GetCandidateList().GetCheck(3));
    });
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(Names(selection), (std::vector<std::string>{"1.B"}));
}

// Traced from 1.A, 1.B, 2.A: two moves up give 2.A, 1.A, 1.B, the third changes nothing, and one
// move down gives 1.A, 2.A, 1.B.
TEST_F(VyberDlgTest, MovingUpAndDown) {
    CXList selection;
    for (int i = 0; i < 3; ++i) selection.AddTail(Trieda(i));
    CVyberDlg dlg(rok.get(), VyberTriedy, &selection);
    QueueClickAt(IDC_VYBER_SELECTION, 60, 20 + 20 * 2 + 5);   // 2.A
    QueueClick(IDC_VYBER_UP);
    QueueClick(IDC_VYBER_UP);
    QueueClick(IDC_VYBER_UP);   // already first: nothing
    QueueCall([](CDialog& d) {
        auto& vyber = static_cast<CVyberDlg&>(d);
        // The selected row has to follow the moved record, because the next Up or Down acts on
        // whatever is selected.
        EXPECT_EQ(vyber.GetSelectionList().GetSelectedItems(), std::vector<int>{0});   // stays selected
    });
    QueueClick(IDC_VYBER_DOWN);
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(Names(selection), (std::vector<std::string>{"1.A", "2.A", "1.B"}));
}

// In this mode the caller's list mixes rooms with section markers, and a marker applies to the
// rooms after it. The grid hides the markers and shows the section as a text in column 0, so two
// rows on screen become three entries in the result.
TEST_F(VyberDlgTest, RoomSections) {
    CUcebna* r0 = rok->m_lstUcebne.GetAt(0);
    CUcebna* r1 = rok->m_lstUcebne.GetAt(1);
    CXList selection;
    selection.AddTail(r0);
    selection.AddTail(r1);
    CVyberDlg dlg(rok.get(), VyberUcebneSections, &selection);
    QueueCall([](CDialog& d) {
        EXPECT_FALSE(d.GetDlgItem(IDC_VYBER_BAD)->IsWindowEnabled());   // nothing selected yet
        EXPECT_FALSE(d.GetDlgItem(IDC_VYBER_UP)->IsWindowVisible());
    });
    QueueClickAt(IDC_VYBER_SELECTION, 60, 20 + 20 + 5);   // the second room
    QueueClick(IDC_VYBER_BAD);
    QueueCall([&](CDialog& d) {
        auto& vyber = static_cast<CVyberDlg&>(d);
        CListCtrlEx& right = vyber.GetSelectionList();
        // An ASSERT in a callback only leaves the callback; the script and the rest of the test
        // still go on.
        ASSERT_EQ(right.GetItemCount(), 2);   // no marker rows
        EXPECT_EQ(right.GetItemText(0, 0), "vyber_optimal");
        EXPECT_EQ(right.GetItemText(1, 0), "vyber_bad");
        EXPECT_EQ(vyber.GetDisplayText(r1), "vyber_bad");
        // The markers are never offered on the left.
        for (int i = 0; i < vyber.GetCandidateList().GetItemCount(); ++i)
            EXPECT_EQ(GetUcebnaSectionKind(vyber.GetCandidateList().GetItemData(i)), 0);
    });
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The first room stands before the first marker and counts as optimal, so no marker is written
    // for it; the bad one goes between the two rooms.
    ASSERT_EQ(selection.GetCount(), 3);
    EXPECT_EQ(selection.GetAt(0), r0);
    EXPECT_EQ(GetUcebnaSectionKind(selection.GetAt(1)), UcebnaSpecialBad);
    EXPECT_EQ(selection.GetAt(2), r1);
}

// Saves through the nested name dialog, then chooses and deletes through the combo box. The store
// is declared before the dialogs because they keep a plain pointer to it.
TEST_F(VyberDlgTest, SavedSelections) {
    MemorySelections store;
    // Plays one whole session on an empty selection: the given actions, Save, the name, and IDOK
    // for both dialogs.
    auto runSave = [&](std::vector<CDialogAction> before, const std::string& name) {
        CXList selection;
        CVyberDlg dlg(rok.get(), VyberTriedy, &selection);
        dlg.m_pSavedSelections = &store;
        for (auto& a : before) QueueDialogAction(a);
        QueueClick(IDC_VYBER_SAVE);
        CDialogAction setName;
        setName.m_kind = EDialogAction::SetText;
        setName.m_nId = IDC_INPUT_EDIT;
        setName.m_strText = name;
        // The template id addresses the action to the name dialog; without it the same IDOK could
        // not be told from the one meant for the outer dialog.
        setName.m_nTemplateId = IDD_INPUT_TEXT;
        QueueDialogAction(setName);
        CDialogAction ok;
        ok.m_kind = EDialogAction::Click;
        ok.m_nId = IDOK;
        ok.m_nTemplateId = IDD_INPUT_TEXT;
        QueueDialogAction(ok);
        QueueClick(IDOK);
        dlg.DoModal();
    };
    CDialogAction all;
    all.m_kind = EDialogAction::Click;
    all.m_nId = IDC_VYBER_ALL;
    runSave({all}, "everything");
    runSave({}, "nothing");
    EXPECT_TRUE(store.lists[VyberTriedy].empty());   // all or none: not kept

    CDialogAction checkRow;
    checkRow.m_kind = EDialogAction::Mouse;
    checkRow.m_nId = IDC_VYBER_CANDIDATES;
    // y = 65 is row 2, the class 2.A, so one of four classes is checked and the selection is worth
    // keeping.
    checkRow.m_mouse.m_point = CPoint(5, 20 + 20 * 2 + 5);
    runSave({checkRow}, "second year");
    ASSERT_EQ(store.lists[VyberTriedy].size(), 1u);
    EXPECT_EQ(store.lists[VyberTriedy][0].name, "second year");

    // Choosing it fills the selection; the built-in items cannot be deleted; deleting asks.
    CXList selection;
    selection.AddTail(Trieda(0));
    CVyberDlg dlg(rok.get(), VyberTriedy, &selection);
    dlg.m_pSavedSelections = &store;
    QueueCall([](CDialog& d) {
        const CDialogControl* pCombo = d.GetDlgItem(IDC_VYBER_SAVED);
        // Items 0 and 1 are built in, so the first saved selection is item 2.
        ASSERT_EQ(pCombo->GetCount(), 3);
        EXPECT_EQ(pCombo->GetItemText(2), "second year");
    });
    // Choosing an item replaces the selection: class 0, put there by the caller, goes and class 2
    // comes in.
    QueueSelect(IDC_VYBER_SAVED, 2);
    QueueCall([this](CDialog& d) {
        EXPECT_FALSE(static_cast<CVyberDlg&>(d).IsMarked(Trieda(0)));
        EXPECT_TRUE(static_cast<CVyberDlg&>(d).IsMarked(Trieda(2)));
    });
    QueueClick(IDC_VYBER_DELETE);
    QueueCall([](CDialog&) {
        EXPECT_EQ(LastBox(), "Do you really want to delete the selection 'second year' from your list of selections?");
    });
    QueueSelect(IDC_VYBER_SAVED, 0);
    QueueClick(IDC_VYBER_DELETE);
    QueueCall([](CDialog&) { EXPECT_EQ(LastBox(), "You can delete only customer created selections."); });
    QueueClick(IDOK);
    // Queued last but still ahead of DoModal, so it is waiting when the delete question comes up.
    QueueAnswer(IDNO);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(store.lists[VyberTriedy].size(), 1u);   // answered No: kept
    EXPECT_TRUE(selection.IsEmpty());                 // item 0 ("none") emptied it
}

namespace {

// The room sections' pictures ship with the installation, so the sectioned list shows them.
TEST(CVyberDlgPictures, SectionPicturesAreInTheStandardSkin) {
    // The names are the same texts that column 0 shows for the sections; an empty result means
    // that no picture was found.
    for (const char* name : {"vyber_optimal", "vyber_normal", "vyber_bad", "vyber_emergency"})
        EXPECT_FALSE(ResolveSkinImage(name, 16).empty()) << name;
}

}  // namespace

// An extra column evaluated for another record: a class's teachers of a subject, as text.
TEST_F(VyberDlgTest, TheExtraColumnIsEvaluatedForTheGivenRecord) {
    CTrieda* pClass = static_cast<CTrieda*>(Trieda(0));
    // The loop has no break, so the last subject with a teacher text for this class is used. At
    // least one is needed, or the comparison below would have nothing to show.
    CPredmet* pSubject = nullptr;
    for (CPredmet* p : rok->m_lstPredmety)
        if (!pClass->GetUcitelTextForPredmet(p).empty()) pSubject = p;
    ASSERT_NE(pSubject, nullptr);
    CXList selection;
    CVyberDlg dlg(rok.get(), VyberTriedy, &selection, 22010, "#1048");
    // The subject has to be set before DoModal, as the column's texts depend on it.
    dlg.m_pColumnContext = pSubject;
    QueueClick(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    CListCtrlEx& list = dlg.GetCandidateList();
    ASSERT_EQ(list.GetItemCount(), rok->m_lstTriedy.GetCount());
    for (int i = 0; i < list.GetItemCount(); ++i) {
        // The expected text is worked out from the record behind the row, so the check does not
        // depend on the row order.
        const auto* pRow = static_cast<const CTrieda*>(list.GetItemData(i));
        EXPECT_EQ(list.GetItemText(i, 3), pRow->GetUcitelTextForPredmet(pSubject)) << pRow->GetName();
    }
    EXPECT_EQ(list.m_nTimeOffColumn, CListCtrlEx::kNoTimeOffColumn) << "text, not the time-off miniature";
}
