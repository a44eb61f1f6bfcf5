// The lesson grid bar over a small school: pages, typing lengths, parse errors, deletion,
// teachers per group, the division commands and their dialogs, the several-lessons and
// several-rooms dialogs and the variants file.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "document/CPuxDoc.h"
#include "lessons/CHodina.h"
#include "lessons/CMHodina.h"
#include "lessons/CVztah.h"
#include "lessons/CVztahAdv.h"
#include "lessons/dlg/CDivisionDlgs.h"
#include "lessons/dlg/CViacHodinDlg.h"
#include "lessons/dlg/CViacUcebniDlg.h"
#include "lessons/dlg/CVztahAdvDlg.h"
#include "lessons/dlg/CVztahDlg.h"
#include "model/CRok.h"
#include "platform/CArchive.h"
#include "platform/CProfile.h"
#include "platform/DialogMenu.h"
#include "platform/DialogRunner.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CPohlad.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "views/CLessonGridDlg.h"
#include "views/CTriedyView.h"
#include "views/CVPolicko.h"
#include "views/CVRiadok.h"

namespace {

/// Three classes 1A, 1B, 1C, each whole, divided A|B and X|Y|Z; teachers Xavier and Yvonne;
/// the subjects Mathematics and Art without lessons. The grid shows its subject columns and
/// the bar edits its selection.
struct LessonGridSchool {
    // The members are destroyed in reverse order: the bar goes first, then the view, then the
    // document. The bar and the view hold pointers to each other, so this order matters to the
    // destructor below.
    CPuxDoc doc;
    CTriedyView view;
    CLessonGridDlg bar;
    // Index 0 is 1A, 1 is 1B and 2 is 1C. The pointers here and below are raw, and the fixture
    // does not delete them.
    std::vector<CTrieda*> classes;
    CUcitel* xavier = nullptr;
    CUcitel* yvonne = nullptr;
    CPredmet* math = nullptr;
    CPredmet* art = nullptr;

    // Message boxes, queued answers and dialog actions are kept outside the fixture, so they are
    // cleared first; otherwise a box or click left by an earlier test would be counted here. The
    // CRok must be adopted before the first AddClass, because Rok() dereferences the document's
    // pointer.
    LessonGridSchool() {
        ClearAskedBoxes();
        ClearQueuedAnswers();
        ClearDialogActions();
        auto pRok = std::make_unique<CRok>(&doc);
        pRok->SetObdobieCounts(1, 1, 5);
        doc.AdoptRok(std::move(pRok));
        for (const char* name : {"1A", "1B", "1C"})
            classes.push_back(AddClass(name, {{"whole", 0}, {"A", 1}, {"B", 1}, {"X", 2}, {"Y", 2}, {"Z", 2}}));
        // The order of the two calls matters to the teacher boxes of the bar: the tests find
        // Xavier at index 1 and Yvonne at index 2.
        xavier = AddTeacher("Xavier", "XA");
        yvonne = AddTeacher("Yvonne", "YV");
        math = AddSubject("Mathematics", "MA");
        art = AddSubject("Art", "AR");
        view.Create(nullptr, CRect(0, 0, 900, 400), 1000);
        view.OnInitialUpdate(&doc);
        // The type has to be set before RebuildRows(true) at the end, since the rebuild is what
        // lays out the grid for the type and shows or hides the bar.
        view.GetPohlad()->m_nType = PohladLessonGrid;
        // A constructor cannot use ASSERT_TRUE, which returns from the function with a value
        // expression, so a failure here is recorded and the setup goes on.
        EXPECT_TRUE(bar.CreateBar());
        // The link goes both ways: the bar reads and edits the view's selection, and the view
        // notifies the bar through m_pLessonGridBar.
        bar.SetView(&view);
        view.m_pLessonGridBar = &bar;
        view.RebuildRows(true);
    }
    ~LessonGridSchool() {
        // Menu choices are cleared only here, so a choice that a test queued but did not use
        // cannot reach the next school.
        ClearMenuChoices();
        // The bar is declared after the view and so dies before it. Clearing the pointer first
        // keeps the view from reaching a destroyed bar during its own destruction.
        view.m_pLessonGridBar = nullptr;
        ClearQueuedAnswers();
        ClearDialogActions();
    }
    CRok& Rok() { return *doc.m_pRok; }

    // Builds a class from pairs of group name and division number. Division 0 marks the entire
    // class; groups sharing another number form one division, so {"A", 1}, {"B", 1} is the
    // division A|B. Long and short names are the same, which is why the bar later shows "(1A) 1A".
    CTrieda* AddClass(const std::string& name, const std::vector<std::pair<std::string, int>>& groups) {
        auto* p = new CTrieda;
        p->m_strName = name;
        p->m_strShortName = name;
        for (const auto& [groupName, nDelenie] : groups) {
            auto* g = new CSkupina;
            g->m_strNazov = groupName;
            g->m_nDelenie = nDelenie;
            g->m_bEntireClass = nDelenie == 0;
            p->AddSkupina(g);
        }
        // Renumbering comes after the last group is added and before the class joins the CRok. A
        // test that takes a group out of a class has to repeat it.
        p->RenumberSkupina();
        Rok().AddTrieda(p, true);
        return p;
    }
    CUcitel* AddTeacher(const std::string& name, const std::string& shortName) {
        auto* p = new CUcitel;
        p->m_strName = name;
        p->m_strShortName = shortName;
        Rok().AddUcitel(p);
        return p;
    }
    // Adds the subject to the CRok only. The grid has no column for it until the caller runs
    // RebuildRows(true).
    CPredmet* AddSubject(const std::string& name, const std::string& shortName) {
        auto* p = new CPredmet;
        p->m_strName = name;
        p->m_strShortName = shortName;
        Rok().AddPredmet(p);
        return p;
    }
    // Compares the name exactly and returns null when the class has no such group. The tests use
    // the result unchecked, so they must name a group that exists at that moment, also after
    // renaming one.
    static CSkupina* Group(CTrieda* pTrieda, const std::string& name) {
        for (CObject* p : pTrieda->m_lstSkupiny)
            if (static_cast<CSkupina*>(p)->m_strNazov == name) return static_cast<CSkupina*>(p);
        return nullptr;
    }
    /// A lesson of the subject for the groups, with one room slot, added with its cards.
    CHodina* Lesson(CPredmet* pPredmet, std::vector<CSkupina*> groups, CUcitel* pUcitel, int nCount, int nLength = 0) {
        // The lesson is attached to the CRok and filled completely before AddHodina, and the cards
        // come last because their number depends on m_nCount. A null teacher leaves the teacher
        // list empty.
        auto* p = new CHodina;
        p->AttachToRok(&Rok());
        p->m_pPredmet = pPredmet;
        p->m_nCount = nCount;
        p->m_nLength = nLength;
        p->m_nSlotCount = 1;
        // The arguments are kind, slot and state: kind 1 is the home room, kind 2 the shared room,
        // and slots count from 0. So a lesson starts with the home room in its single slot.
        p->SetSlotSpecialUcebna(1, 0, true);
        for (CSkupina* g : groups) p->m_lstSkupiny.AddTail(g);
        if (pUcitel) p->m_lstUcitelia.AddTail(pUcitel);
        Rok().AddHodina(p);
        Rok().CreateMissingKarta(p);
        return p;
    }
    /// Selects the cells (class, subject) and refreshes the bar.
    void Select(std::vector<std::pair<CTrieda*, CPredmet*>> cells) {
        // Starts from an empty selection, so a second call replaces the cells of the first one and
        // an empty list leaves nothing selected. Subjects need a column already, which means a
        // rebuild after AddSubject.
        view.ClearCellSelection();
        for (const auto& [pTrieda, pPredmet] : cells)
            view.SelectCell(view.FindRowByObject(pTrieda), view.FindSubjectColumn(pPredmet), true);
        // The cells are selected directly on the view, so the bar is told explicitly. This also
        // makes the count box fresh: the next typed digit replaces its text instead of extending
        // it.
        view.NotifyLessonGridBar();
    }
    /// The lessons of the class in the subject.
    std::vector<CHodina*> LessonsOf(CTrieda* pTrieda, CPredmet* pPredmet) {
        // Walks the lessons in the order of the CRok's list, which lets tests rely on positions
        // such as A before B. It looks at m_lstSkupiny only, so lessons tied to a class through
        // m_lstSeminarTriedy are not found.
        std::vector<CHodina*> out;
        for (CHodina* p : Rok().m_lstHodiny) {
            if (p->m_pPredmet != pPredmet) continue;
            for (CObject* g : p->m_lstSkupiny)
                if (static_cast<CSkupina*>(g)->m_pTrieda == pTrieda) {
                    // Stops at the first group of the class; a lesson with two groups of the same
                    // class would otherwise be returned twice.
                    out.push_back(p);
                    break;
                }
        }
        return out;
    }
    // Joins the names with commas in list order, without naming the classes: a lesson shared by
    // group A of three classes gives "A,A,A".
    static std::string GroupNames(const CHodina* p) {
        std::string out;
        for (CObject* g : p->m_lstSkupiny) out += (out.empty() ? "" : ",") + static_cast<CSkupina*>(g)->m_strNazov;
        return out;
    }
    bool Visible(int nId) { return bar.GetDlgItem(nId)->IsWindowVisible(); }
    /// The translated text with "%1" replaced.
    static std::string Text(const char* pszId, int n) {
        // Replaces just the first "%1"; a text without the mark comes back unchanged.
        std::string text = TranslateText(pszId);
        if (const auto at = text.find("%1"); at != std::string::npos) text.replace(at, 2, std::to_string(n));
        return text;
    }
    // Looks for a box whose whole text is equal, among those recorded since the last
    // ClearAskedBoxes. It does not say how often the box appeared, so tests check the number of
    // boxes separately.
    static bool Asked(const std::string& text) {
        const auto boxes = GetAskedBoxes();
        return std::any_of(boxes.begin(), boxes.end(), [&](const CMessageBoxRecord& r) { return r.m_strText == text; });
    }
};

}  // namespace

// Up to 60 subjects stay on one page and 61 already give two. The 500 case shows that pages do not
// hold 60 each: that would give 9 pages, while 10 are expected.
TEST(LessonGridBar, PagesFollowTheSubjectCount) {
    struct Case {
        int nSubjects;
        int nPages;
    };
    for (const Case& c : {Case{60, 1}, Case{61, 2}, Case{500, 10}}) {
        // Each count gets its own school, so no subject or page choice carries over from the case
        // before.
        LessonGridSchool s;
        // The school already has two subjects, so the first one added is "S2" and the loop ends at
        // exactly the wanted count.
        while (s.Rok().m_lstPredmety.GetCount() < c.nSubjects)
            s.AddSubject("S" + std::to_string(s.Rok().m_lstPredmety.GetCount()), "S");
        s.view.RebuildRows(true);
        s.bar.RefreshFromView(true);
        ASSERT_TRUE(s.bar.IsBarShown());
        int nShown = 0;
        // The page buttons have consecutive ids, so the visible ones can be counted by offset from
        // the first.
        for (int i = 0; i < kLessonGridPages; ++i) nShown += s.Visible(IDC_LG_PAGE_FIRST + i) ? 1 : 0;
        // With a single page there is nothing to choose, so no button is shown, not even the one
        // for page 1. That is why the expected number is 0 instead of 1.
        EXPECT_EQ(nShown, c.nPages == 1 ? 0 : c.nPages) << c.nSubjects;
        EXPECT_EQ(s.Visible(IDC_LG_ALL_PAGES), c.nPages > 1) << c.nSubjects;
        if (c.nPages > 1) {
            // A page button shows that page; "all" shows every subject again.
            s.bar.OnPageButton(1);
            // Pages count from 0, so 1 is the second page, and -1 stands for showing the subjects
            // of all pages. The check mark of the buttons must follow the same value.
            EXPECT_EQ(s.view.GetSubjectPage(), 1);
            EXPECT_EQ(s.bar.GetDlgItem(IDC_LG_PAGE_FIRST + 1)->GetCheck(), 1);
            s.bar.OnPageButton(-1);
            EXPECT_EQ(s.view.GetSubjectPage(), -1);
            EXPECT_EQ(s.bar.GetDlgItem(IDC_LG_ALL_PAGES)->GetCheck(), 1);
        }
    }
}

TEST(LessonGridBar, HidesOutsideTheLessonGridAndShowsTheHintWithoutSelection) {
    LessonGridSchool s;
    EXPECT_TRUE(s.bar.IsBarShown());
    EXPECT_TRUE(s.Visible(IDC_LG_HINT));
    EXPECT_TRUE(s.Visible(IDC_LG_HELP));
    EXPECT_FALSE(s.Visible(IDC_LG_COUNT));
    s.Select({{s.classes[0], s.math}});
    EXPECT_FALSE(s.Visible(IDC_LG_HINT));
    EXPECT_TRUE(s.Visible(IDC_LG_COUNT));
    EXPECT_TRUE(s.Visible(IDC_LG_OPTIONS));
    // One distinct subject or class is shown as short name in brackets plus long name. With
    // several, as below, there is room for the short names only, joined by commas.
    EXPECT_EQ(s.bar.GetDlgItemText(IDC_LG_SUBJECT), "(MA) Mathematics");
    EXPECT_EQ(s.bar.GetDlgItemText(IDC_LG_CLASS), "(1A) 1A");
    s.Select({{s.classes[0], s.math}, {s.classes[1], s.art}});
    EXPECT_EQ(s.bar.GetDlgItemText(IDC_LG_SUBJECT), "MA, AR");
    EXPECT_EQ(s.bar.GetDlgItemText(IDC_LG_CLASS), "1A, 1B");
    // Changing the type alone does not tell the bar anything; the rebuild after it does, and the
    // bar then hides itself.
    s.view.GetPohlad()->m_nType = PohladClasses;
    s.view.RebuildRows(true);
    EXPECT_FALSE(s.bar.IsBarShown());
}

// The number of typed periods maps to lesson records: m_nLength 0 is a single and 1 a double. "2"
// is one record with two singles, "2*" one record with one double, and "21" needs two records
// because the lengths differ.
TEST(LessonGridBar, TypingTwoThenStarMakesTwoSinglesThenOneDouble) {
    LessonGridSchool s;
    s.Select({{s.classes[0], s.math}});
    s.bar.OnTypedChar('2');
    // The lessons are fetched anew after each key, so the test holds whether the bar edits a
    // lesson in place or replaces it.
    auto lessons = s.LessonsOf(s.classes[0], s.math);
    ASSERT_EQ(lessons.size(), 1u);
    EXPECT_EQ(lessons[0]->m_nCount, 2);
    EXPECT_EQ(lessons[0]->m_nLength, 0);
    EXPECT_EQ(s.bar.GetDlgItemText(IDC_LG_COUNT), "2");
    // The star extends the text to "2*", because the selection has not changed since the digit.
    // The cell keeps one record, now a double, so the total of two periods is unchanged.
    s.bar.OnTypedChar('*');
    lessons = s.LessonsOf(s.classes[0], s.math);
    ASSERT_EQ(lessons.size(), 1u);
    EXPECT_EQ(lessons[0]->m_nCount, 1);
    EXPECT_EQ(lessons[0]->m_nLength, 1);
    EXPECT_EQ(s.bar.GetDlgItemText(IDC_LG_COUNT), "2*");
    // A fresh selection: the next digit replaces the text ("21": a double and a single).
    s.Select({{s.classes[0], s.math}});
    s.bar.OnTypedChar('2');
    // The first digit replaced "2*", and this one is appended to it, giving "21" and not "1".
    s.bar.OnTypedChar('1');
    lessons = s.LessonsOf(s.classes[0], s.math);
    ASSERT_EQ(lessons.size(), 2u);
    EXPECT_EQ(s.bar.GetDlgItemText(IDC_LG_COUNT), "21");
    EXPECT_TRUE(s.doc.IsModified());
}

// Both cells are empty and the text is applied cell by cell, so going on after the failure would
// show a second box. The single box and the two empty cells together prove the stop.
TEST(LessonGridBar, InvalidTextInAnEmptyCellSaysParseErrorAndStops) {
    LessonGridSchool s;
    s.Select({{s.classes[0], s.math}, {s.classes[1], s.math}});
    // The text is put straight into the box, past OnTypedChar, so nothing is applied until Apply
    // is called.
    s.bar.GetDlgItem(IDC_LG_COUNT)->SetWindowText("9*");
    s.bar.Apply();
    EXPECT_TRUE(LessonGridSchool::Asked("Parse error!"));
    EXPECT_EQ(GetAskedBoxes().size(), 1u) << "the apply stops at the first cell";
    EXPECT_TRUE(s.LessonsOf(s.classes[0], s.math).empty());
    EXPECT_TRUE(s.LessonsOf(s.classes[1], s.math).empty());
    // A lone "=" typed stays in the box and changes nothing, without a message.
    ClearAskedBoxes();
    s.Select({{s.classes[0], s.math}});
    // Here the character goes through OnTypedChar, which stays quiet about text that may still be
    // continued, unlike the explicit Apply above.
    s.bar.OnTypedChar('=');
    EXPECT_EQ(s.bar.GetDlgItemText(IDC_LG_COUNT), "=");
    EXPECT_TRUE(GetAskedBoxes().empty());
    EXPECT_TRUE(s.LessonsOf(s.classes[0], s.math).empty());
}

// The question is about lessons, not cells: the two selected cells hold three lessons, so its text
// carries 3.
TEST(LessonGridBar, DeleteAsksOnceAndCancelKeepsEverything) {
    LessonGridSchool s;
    s.Lesson(s.math, {s.Group(s.classes[0], "A")}, s.xavier, 2);
    s.Lesson(s.math, {s.Group(s.classes[0], "B")}, s.yvonne, 2);
    s.Lesson(s.math, {s.Group(s.classes[1], "A")}, s.xavier, 2);
    s.Select({{s.classes[0], s.math}, {s.classes[1], s.math}});
    QueueAnswer(IDCANCEL);
    // The Delete key arrives as -46, the negated key code. The sign keeps it apart from a typed
    // full stop, whose character code is 46.
    s.bar.OnTypedChar(-46);
    EXPECT_EQ(s.Rok().m_lstHodiny.GetCount(), 3);
    ASSERT_EQ(GetAskedBoxes().size(), 1u);
    EXPECT_EQ(GetAskedBoxes()[0].m_strText, LessonGridSchool::Text("#3110", 3));
    QueueAnswer(IDOK);
    // The cancelled question left the selection as it was, so the same key works on the same two
    // cells without selecting them again.
    s.bar.OnTypedChar(-46);
    EXPECT_EQ(s.Rok().m_lstHodiny.GetCount(), 0);
    // Nothing selected: the Delete key asks nothing.
    ClearAskedBoxes();
    s.Select({});
    s.bar.OnTypedChar(-46);
    EXPECT_TRUE(GetAskedBoxes().empty());
}

// Follows a row of the bar per group: a check box that says whether the group has lessons and a
// teacher box beside it. A change in either is written to both selected cells.
TEST(LessonGridBar, GroupTeachersAndCheckBoxesEditEveryCell) {
    LessonGridSchool s;
    for (CTrieda* c : {s.classes[0], s.classes[1]}) {
        s.Lesson(s.math, {s.Group(c, "A")}, s.xavier, 2);
        // Group A gets Xavier in both classes, but group B gets Xavier in 1A and Yvonne in 1B.
        // This makes one teacher box uniform and the other mixed.
        s.Lesson(s.math, {s.Group(c, "B")}, c == s.classes[0] ? s.xavier : s.yvonne, 2);
    }
    s.Select({{s.classes[0], s.math}, {s.classes[1], s.math}});
    EXPECT_TRUE(s.Visible(IDC_LG_GROUP_FIRST));
    EXPECT_EQ(s.bar.GetDlgItemText(IDC_LG_GROUP_FIRST + 1), "B");
    // A common teacher is selected in the box. With different teachers the selection is -1, which
    // must mean "leave alone" on Apply, not "no teacher".
    EXPECT_EQ(s.bar.GetDlgItem(IDC_LG_TEACHER_FIRST)->GetCurSel(), 1) << "Xavier in both";
    EXPECT_EQ(s.bar.GetDlgItem(IDC_LG_TEACHER_FIRST + 1)->GetCurSel(), -1) << "mixed teachers";
    // Choosing Yvonne in group B's box gives both cells' B lessons that teacher only.
    s.bar.GetDlgItem(IDC_LG_TEACHER_FIRST + 1)->SetCurSel(2);
    // Only group B's box was changed, so the A lessons have to keep Xavier, as the loop below
    // checks through the group names.
    s.bar.Apply();
    for (CTrieda* c : {s.classes[0], s.classes[1]})
        for (CHodina* h : s.LessonsOf(c, s.math))
            EXPECT_EQ(h->m_lstUcitelia.GetHead(), LessonGridSchool::GroupNames(h) == "B" ? s.yvonne : s.xavier);
    // A letter picks the next teacher of that letter in the first teacher box and applies it.
    s.bar.OnTypedChar('y');
    for (CTrieda* c : {s.classes[0], s.classes[1]})
        for (CHodina* h : s.LessonsOf(c, s.math)) EXPECT_EQ(h->m_lstUcitelia.GetHead(), s.yvonne);
    // Unchecking group A asks once for both cells; Cancel keeps the lessons and the check.
    QueueAnswer(IDCANCEL);
    // Setting the check box by code does not apply it, so Apply follows. Unchecking means deleting
    // the group's lessons, hence the question; after Cancel the bar sets the check back to match
    // the lessons that remain.
    s.bar.CheckDlgButton(IDC_LG_GROUP_FIRST, 0);
    s.bar.Apply();
    EXPECT_EQ(s.Rok().m_lstHodiny.GetCount(), 4);
    EXPECT_EQ(s.bar.IsDlgButtonChecked(IDC_LG_GROUP_FIRST), 1);
}

// UcebnaCommand has two modes. With true it only reports the state of the menu item in the string:
// "+" for set, "-" for offered but not set, empty for not offered. With false it carries the item
// out on the selected cells.
TEST(LessonGridBar, RoomItemsReportAndChangeTheFirstSlot) {
    LessonGridSchool s;
    CHodina* a = s.Lesson(s.math, {s.Group(s.classes[0], "whole")}, s.xavier, 1);
    CHodina* b = s.Lesson(s.math, {s.Group(s.classes[1], "whole")}, s.xavier, 1);
    s.Select({{s.classes[0], s.math}, {s.classes[1], s.math}});
    std::string out;
    s.bar.UcebnaCommand(out, 1, true);
    EXPECT_EQ(out, "+") << "both take the home room";
    s.bar.UcebnaCommand(out, 2, true);
    EXPECT_EQ(out, "-");
    s.bar.UcebnaCommand(out, 5, true);
    EXPECT_EQ(out, "-") << "no real room";
    // Item 2 puts the shared room into the first slot of both lessons, so slot 0 now answers to
    // kind 2.
    s.bar.UcebnaCommand(out, 2, false);
    EXPECT_TRUE(a->HasSlotMetaUcebna(2, 0));
    EXPECT_TRUE(b->HasSlotMetaUcebna(2, 0));
    // Different slots: only "no room" is offered.
    a->SetSlotSpecialUcebna(1, 0, false);
    // Selecting again makes the bar read the lessons anew after one of them was changed behind its
    // back.
    s.Select({{s.classes[0], s.math}, {s.classes[1], s.math}});
    s.bar.UcebnaCommand(out, 1, true);
    EXPECT_EQ(out, "");
    s.bar.UcebnaCommand(out, 6, true);
    EXPECT_EQ(out, "-");
    s.bar.UcebnaCommand(out, 6, false);
    // The slot itself stays and only its list of rooms becomes empty.
    EXPECT_TRUE(a->GetSlotList(0).IsEmpty());
    EXPECT_TRUE(b->GetSlotList(0).IsEmpty());
}

// ShowOptionsMenu runs the menu and the dialog opened from it before it returns. The menu choice
// and the dialog steps are therefore queued beforehand, in the order in which they are to happen.
TEST(LessonGridBar, RelationshipItemsAddAndEditTheCellsRelationships) {
    LessonGridSchool s;
    s.Lesson(s.math, {s.Group(s.classes[0], "whole")}, s.xavier, 2);
    s.Lesson(s.math, {s.Group(s.classes[1], "whole")}, s.yvonne, 2);
    // 1C has a lesson in Art only, so its Mathematics cell is empty when it is selected at the
    // end.
    s.Lesson(s.art, {s.Group(s.classes[2], "whole")}, s.yvonne, 1);
    s.Select({{s.classes[0], s.math}, {s.classes[1], s.math}});
    const std::string newCaption = TranslateText("#1401");

    // Cancel leaves nothing behind.
    QueueMenuChoiceText(newCaption);
    // The new relationship must not be in the CRok's list after Cancel, even though the dialog was
    // working on one.
    QueueClick(IDCANCEL);
    s.bar.ShowOptionsMenu(0, 0);
    EXPECT_EQ(s.Rok().m_lstVztahy.GetCount(), 0);

    // OK keeps a relationship over the cells' subject and classes.
    QueueMenuChoiceText(newCaption);
    // The dialog can be examined only while it is open, so its first state is checked from a
    // queued call, ahead of the step that fills in the note.
    QueueCall([](CDialog& d) {
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_VZTAH_KIND_NOT_SAME_DAY), BST_CHECKED);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_VZTAH_ALL_CLASSES), BST_UNCHECKED);
    });
    QueueSetText(IDC_VZTAH_NOTE, "from the grid");
    QueueClick(IDOK);
    s.bar.ShowOptionsMenu(0, 0);
    // ASSERT stops the test here, because the next line takes the first element of the list.
    ASSERT_EQ(s.Rok().m_lstVztahy.GetCount(), 1);
    CVztah* pVztah = s.Rok().m_lstVztahy.GetAt(0);
    EXPECT_EQ(pVztah->m_strNote, "from the grid");
    // The flag for all classes is off, so the relationship is limited to the two classes in its
    // list. The last step of this test depends on that limit.
    EXPECT_EQ(pVztah->m_bVsetkyTriedy, 0);
    EXPECT_EQ(pVztah->m_lstPredmety.GetCount(), 1);
    EXPECT_TRUE(pVztah->m_lstPredmety.Contains(s.math));
    EXPECT_EQ(pVztah->m_lstTriedy.GetCount(), 2);
    EXPECT_TRUE(pVztah->m_lstTriedy.Contains(s.classes[0]) && pVztah->m_lstTriedy.Contains(s.classes[1]));

    // An advanced relationship on the subject of every class, and one on another subject.
    const auto addAdv = [&](CPredmet* pPredmet) {
        // Builds the relationship without its dialog. The flag for all subjects has to be off for
        // the subject list to count, and the id is asked for before the object is added to the
        // list.
        auto* p = new CVztahAdv;
        p->SetOwner(&s.Rok());
        p->m_nApplyTo = 1;
        p->m_bAllPredmetA = 0;
        p->m_lstPredmetA.AddTail(pPredmet);
        p->m_nRecordId = s.Rok().m_lstVztahyAdv.GetNextFreeId();
        s.Rok().m_lstVztahyAdv.Add(p);
        return p;
    };
    CVztahAdv* pAdv = addAdv(s.math);
    addAdv(s.art);

    // The menu lists the two relationships that cover both cells, then the new item; the
    // relationship's item opens its dialog.
    const std::string caption = pVztah->GetInfoText() + " - " + pVztah->GetSubjectsText() + " - " +
                                pVztah->GetConditionText() + " - " + pVztah->GetObjectsText();
    // Menu entries are found by their text, so both captions are put together from the same four
    // parts, in the same order and with the same separators as in the menu.
    const std::string advCaption = pAdv->GetInfoText() + " - " + pAdv->GetSubjectsText() + " - " +
                                   pAdv->GetConditionText() + " - " + pAdv->GetObjectsText();
    // The views were updated: the cells are selected again as the user would.
    s.Select({{s.classes[0], s.math}, {s.classes[1], s.math}});
    // Forgets the menus shown by the earlier steps, so that exactly one is expected afterwards.
    ClearTrackedMenus();
    QueueMenuChoiceText(caption);
    // Reads the note before the next queued step overwrites it, which proves that the dialog was
    // opened on the existing relationship.
    QueueCall([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_VZTAH_NOTE), "from the grid"); });
    QueueSetText(IDC_VZTAH_NOTE, "edited");
    QueueClick(IDOK);
    s.bar.ShowOptionsMenu(0, 0);
    // The same object is changed in place. Together with the count of 1 checked below, it shows
    // that editing did not add a second relationship.
    EXPECT_EQ(pVztah->m_strNote, "edited");
    const auto menus = GetTrackedMenus();
    ASSERT_EQ(menus.size(), 1u);
    const CMenuEntry* pNew = menus[0].FindByText(newCaption);
    const CMenuEntry* pBasic = menus[0].FindByText(caption);
    const CMenuEntry* pAdvItem = menus[0].FindByText(advCaption);
    EXPECT_TRUE(pNew && pBasic && pAdvItem);
    EXPECT_EQ(s.Rok().m_lstVztahy.GetCount(), 1);

    ClearDialogRuns();
    s.Select({{s.classes[0], s.math}, {s.classes[1], s.math}});
    QueueMenuChoiceText(advCaption);
    // Cancel is enough here: the template id recorded for the run already tells which dialog the
    // menu item opened.
    QueueClick(IDCANCEL);
    s.bar.ShowOptionsMenu(0, 0);
    const auto runs = GetDialogRuns();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].m_nTemplateId, IDD_VZTAH_ADV);

    // A cell of another class outside the basic relationship's classes drops it from the menu.
    ClearTrackedMenus();
    s.Select({{s.classes[0], s.math}, {s.classes[2], s.math}});
    s.bar.ShowOptionsMenu(0, 0);
    const auto again = GetTrackedMenus();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].FindByText(caption), nullptr);
    // The advanced relationship is not bound to the two classes, so it still covers both cells and
    // stays in the menu.
    EXPECT_NE(again[0].FindByText(advCaption), nullptr);
}

// Seminar lessons have no CSkupina; they name the class in m_lstSeminarTriedy and tell their
// groups apart by m_nSeminarGroup.
TEST(LessonGridDivision, AddingASeminarGroupCopiesTheFirstGroup) {
    LessonGridSchool s;
    for (int g = 1; g <= 2; ++g) {
        auto* p = new CHodina;
        p->AttachToRok(&s.Rok());
        p->m_pPredmet = s.art;
        // The count and the teacher differ between the groups, so the copy shows its source: group
        // 1 has count 1 and Xavier, group 2 has count 2 and Yvonne.
        p->m_nCount = g;
        p->m_lstSeminarTriedy.AddTail(s.classes[0]);
        p->m_nSeminarGroup = g;
        p->m_lstUcitelia.AddTail(g == 1 ? s.xavier : s.yvonne);
        s.Rok().AddHodina(p);
        s.Rok().CreateMissingKarta(p);
    }
    s.Select({{s.classes[0], s.art}});
    EXPECT_EQ(s.bar.GetDlgItemText(IDC_LG_GROUP_FIRST + 1), "2") << "seminar groups by number";
    // The bar's division commands share this pattern: true only answers whether the command is
    // possible, false carries it out. Only the second call may raise the number of lessons from 2
    // to 3.
    ASSERT_TRUE(s.bar.AddSeminarGroup(true));
    ASSERT_TRUE(s.bar.AddSeminarGroup(false));
    ASSERT_EQ(s.Rok().m_lstHodiny.GetCount(), 3);
    const CHodina* pNew = s.Rok().m_lstHodiny.GetAt(2);
    // The new group takes the number after the highest one, 3 after 1 and 2, while the rest comes
    // from group 1.
    EXPECT_EQ(pNew->m_nSeminarGroup, 3);
    EXPECT_EQ(pNew->m_nCount, 1);
    EXPECT_EQ(pNew->m_lstUcitelia.GetHead(), s.xavier);
    EXPECT_TRUE(pNew->m_lstSeminarTriedy.Contains(s.classes[0]));
    s.Select({{s.classes[0], s.art}, {s.classes[1], s.art}});
    EXPECT_FALSE(s.bar.AddSeminarGroup(true)) << "one cell only";
}

TEST(LessonGridDivision, AddDivisionDefaultsAvoidTakenNamesAndReusesEqualDivisions) {
    LessonGridSchool s;
    // A class with "Gr 1" and "Gr 2" already: three new groups are called Gr1 1, Gr1 2, Gr1 3.
    s.Group(s.classes[0], "X")->m_strNazov = "Gr 1";
    // The name is changed on the group itself, so from here on Group(..., "Y") would return null
    // for this class.
    s.Group(s.classes[0], "Y")->m_strNazov = "Gr 2";
    CFastObList list;
    list.Add(s.classes[0]);
    std::vector<std::string> names;
    // The number box starts at two groups, so index 1 means three. The first OK leads on to the
    // name boxes, and these can be read only after it.
    QueueSelect(IDC_AD_COUNT, 1);
    QueueClick(IDOK);
    QueueCall([&](CDialog& dlg) {
        for (int i = 0; i < 3; ++i) names.push_back(dlg.GetDlgItemText(IDC_AD_NAME_FIRST + i));
    });
    QueueEndDialog(IDCANCEL);
    CAddDivisionDlg first(list);
    first.DoModal();
    // "Gr 3" is still free, but the names of one division share a prefix. As "Gr 1" and "Gr 2" are
    // taken, the whole series moves to "Gr1" instead of mixing the two.
    EXPECT_EQ(names, (std::vector<std::string>{"Gr1 1", "Gr1 2", "Gr1 3"}));
    // The result is a division number only after OK; a cancelled dialog leaves -1.
    EXPECT_EQ(first.m_nResult, -1);

    // 1A has A|B; 1B gets a new division with groups A and B only when confirmed... 1B also has
    // them here, so a fresh class is used: the first class's existing division is the result.
    CTrieda* pNew = s.AddClass("2A", {{"whole", 0}});
    // 1B comes first in the list and already has A|B as division 1, while 2A has only its
    // whole-class group.
    CFastObList two;
    two.Add(s.classes[1]);
    two.Add(pNew);
    // The number box is left alone, since its default of two groups is what the two names below
    // need. The second OK creates the division.
    QueueClick(IDOK);
    QueueSetText(IDC_AD_NAME_FIRST, "A");
    QueueSetText(IDC_AD_NAME_FIRST + 1, "B");
    QueueClick(IDOK);
    CAddDivisionDlg second(two);
    EXPECT_EQ(second.DoModal(), IDOK);
    // The existing division 1 of 1B is reused, and 2A gets its own A|B with the same number.
    EXPECT_EQ(second.m_nResult, 1);
    EXPECT_EQ(pNew->CountSkupinaInDelenie(1), 2);
    // 1B uses the numbers 0, 1 and 2, so a needless second division would have become number 3.
    EXPECT_EQ(s.classes[1]->CountSkupinaInDelenie(3), 0) << "no second A|B division in 1B";
}

TEST(LessonGridDivision, NameConflictIsReportedWithClassAndName) {
    LessonGridSchool s;
    CFastObList list;
    list.Add(s.classes[0]);
    QueueClick(IDOK);
    // "Y" already belongs to X|Y|Z of the class, although that is another division: group names
    // must be unique in the whole class. "New" is free, but one taken name is enough to refuse the
    // division.
    QueueSetText(IDC_AD_NAME_FIRST, "Y");
    QueueSetText(IDC_AD_NAME_FIRST + 1, "New");
    QueueClick(IDOK);
    CAddDivisionDlg dlg(list);
    EXPECT_NE(dlg.DoModal(), IDOK);
    // The message is followed by an empty line, the class and the name, so that the user sees
    // which of several classes has the conflict.
    EXPECT_TRUE(LessonGridSchool::Asked(TranslateText("#2170") + "\r\n\r\n1A\r\nY"));
    // The three are division 0 for the whole class, A|B and X|Y|Z. The refused dialog must not
    // have added a fourth.
    EXPECT_EQ(s.classes[0]->m_nDeleniaCount, 3);
}

TEST(LessonGridDivision, DividingWholeClassLessonsAddsSharedRooms) {
    LessonGridSchool s;
    // One whole-class lesson per class, each with count 3, is the starting point; dividing by A|B
    // has to give two per class, four in all.
    for (CTrieda* c : {s.classes[0], s.classes[1]}) s.Lesson(s.math, {s.Group(c, "whole")}, s.xavier, 3);
    s.Select({{s.classes[0], s.math}, {s.classes[1], s.math}});
    EXPECT_TRUE(s.bar.DivideIntoSkupiny(1, true));
    EXPECT_FALSE(s.bar.ChangeDelenie(2, true)) << "whole-class lessons are not moved";
    EXPECT_EQ(s.Rok().m_lstHodiny.GetCount(), 2) << "a test changes nothing";
    ASSERT_TRUE(s.bar.DivideIntoSkupiny(1, false));
    for (CTrieda* c : {s.classes[0], s.classes[1]}) {
        const auto lessons = s.LessonsOf(c, s.math);
        ASSERT_EQ(lessons.size(), 2u);
        EXPECT_EQ(LessonGridSchool::GroupNames(lessons[0]), "A");
        EXPECT_EQ(LessonGridSchool::GroupNames(lessons[1]), "B");
        for (CHodina* h : lessons) {
            // The groups of a class now have lessons side by side and cannot both sit in the home
            // room, so the shared room is added to the slot.
            EXPECT_TRUE(h->HasSlotMetaUcebna(2, 0)) << "*shared";
            // The count is copied to each group and not split: 3 for A and 3 for B.
            EXPECT_EQ(h->m_nCount, 3);
        }
    }
}

// Groups are matched by position: X becomes A, Y becomes B, and Z has no partner, so its lesson
// can only be deleted.
TEST(LessonGridDivision, MovingThreeGroupsToTwoAsksBeforeDeletingTheThird) {
    LessonGridSchool s;
    CTrieda* c = s.classes[0];
    for (const char* g : {"X", "Y", "Z"}) s.Lesson(s.math, {s.Group(c, g)}, s.xavier, 2);
    s.Select({{c, s.math}});
    // The trial call must say yes without asking anything; no answer has been queued for it yet.
    ASSERT_TRUE(s.bar.ChangeDelenie(1, true));
    QueueAnswer(IDCANCEL);
    // After Cancel the command returns false and none of the three lessons has moved, so the
    // question has to come before the first change.
    EXPECT_FALSE(s.bar.ChangeDelenie(1, false));
    EXPECT_EQ(s.LessonsOf(c, s.math).size(), 3u);
    EXPECT_TRUE(LessonGridSchool::Asked(LessonGridSchool::Text("#3110", 1)));
    s.Select({{c, s.math}});
    QueueAnswer(IDOK);
    ASSERT_TRUE(s.bar.ChangeDelenie(1, false));
    const auto lessons = s.LessonsOf(c, s.math);
    ASSERT_EQ(lessons.size(), 2u);
    // Joining the two names checks the order too: the lesson for A must come first in the list.
    EXPECT_EQ(LessonGridSchool::GroupNames(lessons[0]) + LessonGridSchool::GroupNames(lessons[1]), "AB");
}

TEST(LessonGridDivision, RemovingTheDivisionKeepsTheFirstGroupAsWholeClass) {
    LessonGridSchool s;
    CTrieda* c = s.classes[0];
    // The teachers differ on purpose. Xavier on the remaining lesson shows that group A's lesson
    // was kept and B's was the one dropped.
    s.Lesson(s.math, {s.Group(c, "A")}, s.xavier, 2);
    s.Lesson(s.math, {s.Group(c, "B")}, s.yvonne, 2);
    s.Select({{c, s.math}});
    ASSERT_TRUE(s.bar.RemoveDelenie(true));
    // The lesson of the second group is lost, so the command asks first and the answer must
    // already be waiting.
    QueueAnswer(IDOK);
    ASSERT_TRUE(s.bar.RemoveDelenie(false));
    const auto lessons = s.LessonsOf(c, s.math);
    ASSERT_EQ(lessons.size(), 1u);
    EXPECT_EQ(LessonGridSchool::GroupNames(lessons[0]), "whole");
    EXPECT_EQ(lessons[0]->m_lstUcitelia.GetHead(), s.xavier);
}

// Six lessons, two in each of three classes, become two: one for the A groups and one for the B
// groups. This needs the same teacher in a group across the classes.
TEST(LessonGridDivision, JoiningGivesOneSharedLessonPerGroup) {
    LessonGridSchool s;
    for (CTrieda* c : s.classes) {
        s.Lesson(s.math, {s.Group(c, "A")}, s.xavier, 2);
        s.Lesson(s.math, {s.Group(c, "B")}, s.yvonne, 2);
    }
    s.Select({{s.classes[0], s.math}, {s.classes[1], s.math}, {s.classes[2], s.math}});
    // The trial call changes nothing, so the real one still finds the six lessons.
    ASSERT_TRUE(s.bar.JoinTriedy(true));
    ASSERT_TRUE(s.bar.JoinTriedy(false));
    ASSERT_EQ(s.Rok().m_lstHodiny.GetCount(), 2);
    const CHodina* a = s.Rok().m_lstHodiny.GetAt(0);
    const CHodina* b = s.Rok().m_lstHodiny.GetAt(1);
    EXPECT_EQ(LessonGridSchool::GroupNames(a), "A,A,A");
    EXPECT_EQ(a->m_lstUcitelia.GetHead(), s.xavier);
    EXPECT_EQ(LessonGridSchool::GroupNames(b), "B,B,B");
    EXPECT_EQ(b->m_lstUcitelia.GetHead(), s.yvonne);
    // Different teachers in one group: not offered.
    s.Lesson(s.art, {s.Group(s.classes[0], "whole")}, s.xavier, 1);
    s.Lesson(s.art, {s.Group(s.classes[1], "whole")}, s.yvonne, 1);
    s.Select({{s.classes[0], s.art}, {s.classes[1], s.art}});
    // The two whole-class Art lessons match in count and group but have Xavier and Yvonne, and one
    // shared lesson could not keep both as they were.
    EXPECT_FALSE(s.bar.JoinTriedy(true));
}

TEST(LessonGridDivision, CombiningPairsRowsAndMovesOnlyTheChosenSubjects) {
    LessonGridSchool s;
    CTrieda* c = s.classes[0];
    // Division X|Y|Z becomes X|Y for a two-by-two combination.
    CSkupina* pZ = s.Group(c, "Z");
    // The group is held by two lists, the class's and the CRok's. It must leave both before it is
    // deleted, or one of them would keep a dangling pointer; the class is renumbered afterwards.
    c->m_lstSkupiny.RemoveAt(c->m_lstSkupiny.Find(pZ));
    s.Rok().m_lstSkupiny.RemoveAt(s.Rok().m_lstSkupiny.IndexOf(pZ));
    delete pZ;
    c->RenumberSkupina();
    CPredmet* pMusic = s.AddSubject("Music", "MU");
    s.Lesson(s.math, {s.Group(c, "A")}, s.xavier, 1);
    s.Lesson(s.math, {s.Group(c, "B")}, s.xavier, 1);
    s.Lesson(s.art, {s.Group(c, "X")}, s.yvonne, 1);
    s.Lesson(s.art, {s.Group(c, "Y")}, s.yvonne, 1);
    // Music uses group A of the first division but is not selected below, so this lesson must stay
    // where it is.
    CHodina* pOther = s.Lesson(pMusic, {s.Group(c, "A")}, s.yvonne, 1);
    // Gives the new subject its column and rebuilds the rows after the group was removed, before
    // cells are looked up again.
    s.view.RebuildRows(true);
    s.Select({{c, s.math}, {c, s.art}});
    ASSERT_TRUE(s.bar.CombineDelenia(true));
    // Y moves up in the second column: A+Y and B+X.
    QueueSelect(kCombineListIds[1], 1);
    QueueCall([](CDialog& dlg) {
        // CombineDelenia opens this dialog and no other is queued for, so the cast to its class
        // holds and its lists can be reached directly.
        auto& combine = static_cast<CCombineDivisionsDlg&>(dlg);
        // The first column lists A, B and the second X, Y. Moving the item at index 1 up turns the
        // second into Y, X, and reading across the rows gives A+Y and B+X.
        combine.m_lists[1].SelectItems({1});
        combine.OnArrow(kCombineUpIds[1]);
    });
    QueueClick(IDOK);
    ASSERT_TRUE(s.bar.CombineDelenia(false));
    CFastObList newGroups;
    // The class already uses divisions 0, 1 and 2, so the combined one is number 3.
    c->CollectSkupinaOfDelenie(3, newGroups);
    // Groups are paired row by row. Crossing each group with each other would have given four
    // instead of two.
    ASSERT_EQ(newGroups.GetCount(), 2);
    EXPECT_EQ(static_cast<CSkupina*>(newGroups.GetAt(0))->m_strNazov, "A+Y");
    EXPECT_EQ(static_cast<CSkupina*>(newGroups.GetAt(1))->m_strNazov, "B+X");
    for (CHodina* h : s.LessonsOf(c, s.math))
        EXPECT_EQ(static_cast<CSkupina*>(h->m_lstSkupiny.GetHead())->m_nDelenie, 3);
    for (CHodina* h : s.LessonsOf(c, s.art))
        EXPECT_EQ(static_cast<CSkupina*>(h->m_lstSkupiny.GetHead())->m_nDelenie, 3);
    EXPECT_EQ(LessonGridSchool::GroupNames(pOther), "A") << "other subjects keep their groups";
}

TEST(SeveralLessons, IncompleteRowIsNamedAndCompleteRowsMakeLessons) {
    LessonGridSchool s;
    // The process id in the name keeps test runs at the same time from sharing a folder. The
    // profile is redirected there so that the dialog does not touch the user's own settings.
    const auto folder = std::filesystem::temp_directory_path() / ("pux_lvar_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    SetProfilePathOverride(folder / "pux.ini");
    {
        // With a preset class, row 1 has only the class and its group: incomplete.
        CViacHodinDlg dlg(&s.Rok(), nullptr, s.classes[0]);
        // Index 1 asks for two rows. The message counts rows from 1, while the control ids below
        // count from 0.
        QueueSelect(IDC_VH_ROWS, 1);
        QueueClick(IDOK);
        // The refused OK leaves the dialog open, so it has to be ended by a separate step.
        QueueEndDialog(IDCANCEL);
        dlg.DoModal();
        EXPECT_TRUE(LessonGridSchool::Asked(LessonGridSchool::Text("#2730", 1)));
        EXPECT_EQ(s.Rok().m_lstHodiny.GetCount(), 0);
    }
    {
        // Teacher and class are preset here, so the steps below fill in neither; the lessons must
        // carry both all the same.
        CViacHodinDlg dlg(&s.Rok(), s.xavier, s.classes[1]);
        QueueSelect(IDC_VH_ROWS, 1);
        QueueSelectText(kVhGroup + 0, "A");
        QueueSelectText(kVhSubject + 0, "Art");
        QueueSelectText(kVhCount + 0, "3");
        // The index in the length box is the stored length, so 1 gives a double.
        QueueSelect(kVhLength + 0, 1);
        QueueSelectText(kVhGroup + 1, "B");
        QueueSelectText(kVhSubject + 1, "Mathematics");
        QueueClick(IDOK);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        ASSERT_EQ(s.Rok().m_lstHodiny.GetCount(), 2);
        // at(0) throws if no Art lesson was made, whereas plain indexing of an empty vector would
        // be undefined.
        const CHodina* h = s.LessonsOf(s.classes[1], s.art).at(0);
        EXPECT_EQ(h->m_nCount, 3);
        EXPECT_EQ(h->m_nLength, 1);
        EXPECT_EQ(LessonGridSchool::GroupNames(h), "A");
        EXPECT_EQ(h->m_lstUcitelia.GetHead(), s.xavier);
        EXPECT_TRUE(h->HasSlotMetaUcebna(1, 0)) << "home room checked at first";
        // A count of 3 needs three cards, so the dialog has to create them along with the lesson.
        EXPECT_EQ(h->m_lstKarty.GetCount(), 3);
    }
    // The override is lifted before its folder is removed, so no later access to the profile goes
    // to a deleted path.
    SetProfilePathOverride({});
    std::filesystem::remove_all(folder);
}

TEST(SeveralLessons, ShiftCopiesAChoiceDownTheRows) {
    LessonGridSchool s;
    CViacHodinDlg dlg(&s.Rok(), nullptr, nullptr);
    std::vector<std::string> teachers;
    // The key must be held exactly while the choice is made inside the running dialog, so it is
    // pressed and released by queued calls around the choice.
    QueueCall([](CDialog&) { SetHeldModifiers(MK_SHIFT); });
    QueueSelectText(kVhTeacher + 1, "Yvonne");
    QueueCall([&](CDialog& d) {
        SetHeldModifiers(0);
        for (int r = 0; r < kViacHodinRows; ++r) {
            // An empty string stands for a box without a selection, since asking for the text at
            // index -1 would make no sense.
            const CDialogControl* p = d.GetDlgItem(kVhTeacher + r);
            teachers.push_back(p->GetCurSel() >= 0 ? p->GetItemText(p->GetCurSel()) : "");
        }
    });
    QueueEndDialog(IDCANCEL);
    dlg.DoModal();
    // Releases the key once more after the dialog, because the state is shared and would otherwise
    // change how later tests behave.
    SetHeldModifiers(0);
    ASSERT_EQ(teachers.size(), 10u);
    // The choice was made in the second row and spreads downwards only, so the first row stays
    // empty and the other nine get Yvonne.
    EXPECT_EQ(teachers[0], "");
    for (int r = 1; r < 10; ++r) EXPECT_EQ(teachers[static_cast<std::size_t>(r)], "Yvonne") << r;
}

TEST(SeveralLessons, VariantsFileIsWrittenByteForByte) {
    CVariantList variants;
    for (const char* name : {"one", "two"}) {
        auto p = std::make_unique<CVariantaHodin>();
        p->m_strName = name;
        // Only two rows are in use, yet the file below holds ten rows per variant; the count is
        // stored separately.
        p->m_nRowCount = 2;
        p->m_rows[0].m_strPredmet = "Art";
        p->m_rows[0].m_triedy = {"1A"};
        p->m_rows[0].m_nCount = 3;
        variants.push_back(std::move(p));
    }
    CArchive out;
    SerializeLessonVariants(out, variants);
    // This is a reference into the archive, so the archive has to outlive the comparison.
    const std::vector<std::uint8_t>& bytes = out.GetBuffer();

    // The expected stream, built by hand from the layout.
    std::vector<std::uint8_t> expected;
    // Four bytes, lowest first: 3 becomes 03 00 00 00. The shift is done on an unsigned value.
    const auto int32 = [&](int v) {
        for (int i = 0; i < 4; ++i) expected.push_back(static_cast<std::uint8_t>(static_cast<unsigned>(v) >> (8 * i)));
    };
    // Two bytes, lowest first: 0x8001 becomes 01 80.
    const auto word = [&](unsigned v) {
        expected.push_back(static_cast<std::uint8_t>(v & 0xFF));
        expected.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    // A short string is its length in one byte followed by the characters, without a closing zero,
    // so "1A" takes three bytes and an empty string one.
    const auto text = [&](const std::string& t) {
        expected.push_back(static_cast<std::uint8_t>(t.size()));
        expected.insert(expected.end(), t.begin(), t.end());
    };
    int32(1);  // file version
    word(2);   // two variants
    for (int v = 0; v < 2; ++v) {
        if (v == 0) {
            // The first object of a class is introduced as MFC archives do it: the mark 0xFFFF,
            // the schema number, the length of the class name and the name itself, here 14
            // characters.
            word(0xFFFF);
            word(1);
            word(14);
            for (char ch : std::string("CVariantaHodin")) expected.push_back(static_cast<std::uint8_t>(ch));
        } else {
            // A further object of a class already seen carries only the high bit plus the class's
            // index in the archive, here 1.
            word(0x8001);
        }
        // This is the version of the variant. The 2 after the name is the row count, which exists
        // from this version on.
        int32(2);
        text(v == 0 ? "one" : "two");
        int32(2);
        // Ten rows are written whatever the row count says, so the unused ones appear with zeros
        // and empty texts and lists.
        for (int r = 0; r < 10; ++r) {
            int32(1);
            int32(0);                   // shared
            int32(0);                   // home
            int32(0);                   // length index
            int32(r == 0 ? 3 : 0);      // count
            text(r == 0 ? "Art" : "");  // subject
            word(0);                    // rooms
            word(0);                    // groups
            if (r == 0) {
                word(1);
                text("1A");
            } else {
                word(0);
            }
            word(0);  // teachers
        }
    }
    EXPECT_EQ(bytes, expected);

    // An archive built from bytes reads, and the same function then loads the list instead of
    // storing it.
    CArchive in(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    CVariantList back;
    SerializeLessonVariants(in, back);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1]->m_strName, "two");
    EXPECT_EQ(back[0]->m_nRowCount, 2);
    EXPECT_EQ(back[0]->m_rows[0].m_triedy, std::vector<std::string>{"1A"});
    // Nothing may be left over: a reader that skipped a field at the end would still pass the
    // value checks above.
    EXPECT_EQ(in.GetRemaining(), 0u);

    // A variant of version 1 has no row count and reads as ten rows.
    std::vector<std::uint8_t> old(expected.begin(), expected.begin() + 4 + 2 + 2 + 2 + 2 + 14);
    // The bytes taken over are the 26 up to the end of the class name: 4 for the file version, 2
    // for the number of variants, three words of class header and 14 characters.
    const auto put = [&](int v) {
        for (int i = 0; i < 4; ++i) old.push_back(static_cast<std::uint8_t>(static_cast<unsigned>(v) >> (8 * i)));
    };
    // The number of variants follows the four-byte file version, so its low byte is at offset 4;
    // the high byte is already 0.
    old[4] = 1;  // one variant
    put(1);
    old.push_back(3);
    for (char ch : std::string("old")) old.push_back(static_cast<std::uint8_t>(ch));
    // The rows follow the name directly, with no count between them. Each takes 29 bytes: five
    // integers, one byte for the empty subject and four empty lists of two bytes.
    for (int r = 0; r < 10; ++r) {
        for (int k = 0; k < 5; ++k) put(k == 0 ? 1 : 0);
        old.push_back(0);
        for (int k = 0; k < 4; ++k) old.insert(old.end(), {0, 0});
    }
    CArchive inOld(old);
    CVariantList fromOld;
    SerializeLessonVariants(inOld, fromOld);
    ASSERT_EQ(fromOld.size(), 1u);
    EXPECT_EQ(fromOld[0]->m_nRowCount, 10);
    EXPECT_EQ(fromOld[0]->m_strName, "old");
}

TEST(SeveralRooms, UsedSlotWithoutAnyRoomKeepsTheDialogOpen) {
    LessonGridSchool s;
    CHodina* h = s.Lesson(s.math, {s.Group(s.classes[0], "whole")}, s.xavier, 1);
    CViacUcebniDlg dlg;
    // The dialog works on this lesson, so it has to be set before DoModal.
    dlg.m_pHodina = h;
    QueueCall([](CDialog& d) {
        EXPECT_TRUE(d.GetDlgItem(kViacUcebniGroupIds[0])->IsWindowVisible());
        EXPECT_FALSE(d.GetDlgItem(kViacUcebniGroupIds[1])->IsWindowVisible());
        EXPECT_EQ(d.IsDlgButtonChecked(kViacUcebniHomeIds[0]), 1);
    });
    // Index 2 means three slots. The two new ones start without any room.
    QueueSelect(IDC_VU_COUNT, 2);
    QueueCall([](CDialog& d) { EXPECT_TRUE(d.GetDlgItem(kViacUcebniGroupIds[2])->IsWindowVisible()); });
    QueueClick(IDOK);
    // That this step still takes effect shows that the refused OK kept the dialog open. Slot 1
    // gets the shared room and slot 2 the home room, so the second OK succeeds.
    QueueCheck(kViacUcebniSharedIds[1], 1);
    QueueCheck(kViacUcebniHomeIds[2], 1);
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Two slots lacked a room at the first OK, but the check stops at one message, and the second
    // OK adds none.
    EXPECT_EQ(GetAskedBoxes().size(), 1u);
    EXPECT_TRUE(LessonGridSchool::Asked(TranslateText("#2627")));
    EXPECT_EQ(h->GetSlotCount(), 3);
    EXPECT_TRUE(h->HasSlotMetaUcebna(2, 1));
    EXPECT_TRUE(h->HasSlotMetaUcebna(1, 2));
}
