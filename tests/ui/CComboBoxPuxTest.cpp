/*
 * Drives the picture combo box, the line style combo and the report colour table without a real
 * window. A check runs inside the open dialog, because the combo needs a live control to attach
 * to. It fills the combo, then reads the results back from the control's item texts and selection
 * and from the combo's public fields. Drawing is tested by passing a hand-made draw request to the
 * combo and reading what the recording context noted. The line styles and the colour table need no
 * dialog and are called directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/SchoolGenerator.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "platform/CRecordingDC.h"
#include "platform/DialogModel.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "ui/CComboBoxPux.h"
#include "ui/CMLDialog.h"
#include "ui/ReportColors.h"

namespace {

constexpr int kTemplate = 48002;
constexpr int kCombo = 5001;
constexpr int kLineCombo = 5002;
constexpr int kPlainCombo = 5003;

/// A dialog with one record combo box 200 pixels wide; the check runs while it is open.
class ComboDialog : public CMLDialog {
public:
    // Registers the template before DoModal needs it. The function is kept by value, but what its
    // lambda captures by reference must stay alive until the dialog closes; RunDialog is
    // synchronous, so a test's locals do.
    explicit ComboDialog(std::function<void(ComboDialog&)> check) : CMLDialog(kTemplate), m_check(std::move(check)) {
        CDialogTemplate t;
        t.m_nId = kTemplate;
        CControlDesc combo{kCombo, EControlKind::DropDownList};
        // This style separates the record combo from kPlainCombo, which is listed below without
        // it. The test of names without short names depends on that difference.
        combo.m_nStyle = DCS_OWNERDRAWITEMS;
        combo.m_rect = CRect(0, 0, 200, 22);
        CControlDesc line{kLineCombo, EControlKind::DropDownList};
        line.m_nStyle = DCS_OWNERDRAWITEMS;
        t.m_controls = {combo, line, {kPlainCombo, EControlKind::DropDownList}, {IDOK, EControlKind::Button, "OK"}};
        RegisterDialogTemplate(t);
    }
    // The base class goes first so that the controls exist when the check looks them up. EndDialog
    // then closes the dialog at once, so DoModal returns without any queued action. An ASSERT that
    // fails inside the check returns from the check's lambda alone, so EndDialog is still reached
    // and the test cannot hang.
    bool OnInitDialog() override {
        CMLDialog::OnInitDialog();
        m_check(*this);
        EndDialog(IDOK);
        return true;
    }
    CComboBoxPux m_combo;
    CComboBoxPux m_plain;
    CComboLine m_line;
    std::function<void(ComboDialog&)> m_check;
};

// The dialog and its combos live only for this call, so whatever a test wants to know about them
// has to be checked inside the lambda.
void RunDialog(const std::function<void(ComboDialog&)>& check) {
    ComboDialog dlg(check);
    dlg.DoModal();
}

class ComboBoxPuxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The presenter and the queued actions are shared by the tests, so both are reset before
        // anything opens a dialog.
        SetDialogPresenter(nullptr);
        ClearDialogActions();
        SSchoolSize size;
        size.nClasses = 3;
        size.nTeachers = 4;
        size.nRooms = 3;
        size.nLessons = 6;
        size.nStudents = 3;
        rok = GenerateSchool(size);
        // Replaces the generated class names with fixed ones, so that the tests can compare exact
        // texts such as "Class 2" and "C2". The indices 0 to 2 are valid because nClasses is 3.
        for (int i = 0; i < 3; ++i) {
            rok->m_lstTriedy.GetAt(i)->m_strName = "Class " + std::to_string(i + 1);
            rok->m_lstTriedy.GetAt(i)->m_strShortName = "C" + std::to_string(i + 1);
        }
    }
    std::unique_ptr<CRok> rok;
};

// Gives the raw item texts in list order. An entry with a short name holds both parts with a tab
// between them, as in "Class 1\tC1".
std::vector<std::string> ComboItems(const CDialogControl& c) {
    std::vector<std::string> out;
    for (const auto& item : c.GetItems()) out.push_back(item.m_strText);
    return out;
}

}  // namespace

TEST_F(ComboBoxPuxTest, FillWithNoneExcludedAndSelected) {
    CTrieda* c1 = rok->m_lstTriedy.GetAt(0);
    CTrieda* c2 = rok->m_lstTriedy.GetAt(1);
    RunDialog([&](ComboDialog& d) {
        CComboBoxPux& combo = d.m_combo;
        combo.Attach(kCombo, &d, rok.get());
        // The sizes follow from the box width of 200: the threshold lies 10 above it, the second
        // column starts 30 before its end, and the dropped list is 50 wider.
        EXPECT_EQ(combo.m_nWideThreshold, 210);
        EXPECT_EQ(combo.m_nSecondColumnOffset, 170);
        EXPECT_EQ(combo.m_nDropWidth, 250);
        EXPECT_EQ(d.GetDlgItem(kCombo)->GetDroppedWidth(), 250);
        // A null selection together with a "none" entry selects that entry. It takes index 0, so
        // the records move down by one and class 2 is found at index 2.
        combo.Fill(rok->m_lstTriedy, nullptr, true, "(none)");
        const CDialogControl& c = *d.GetDlgItem(kCombo);
        EXPECT_EQ(ComboItems(c), (std::vector<std::string>{"(none)", "Class 1\tC1", "Class 2\tC2", "Class 3\tC3"}));
        EXPECT_EQ(c.GetCurSel(), 0);
        // The "none" entry is backed by the combo's own m_noneRecord in m_items, yet GetRecordAt
        // answers null for it, so callers never receive the placeholder.
        EXPECT_EQ(combo.GetRecordAt(0), nullptr);
        EXPECT_EQ(combo.GetRecordAt(2), c2);
        EXPECT_EQ(combo.m_items.GetAt(0), &combo.m_noneRecord);

        // An excluded record is left out even when it is the selection; without a "none"
        // entry nothing is selected then.
        combo.m_excluded.AddTail(c1);
        // Has no effect on the next Fill, which asks for no "none" entry; it decides the position
        // in the Fill after that.
        combo.m_bNoneLast = true;
        combo.Fill(rok->m_lstTriedy, c1, false, "");
        EXPECT_EQ(ComboItems(c), (std::vector<std::string>{"Class 2\tC2", "Class 3\tC3"}));
        EXPECT_EQ(c.GetCurSel(), -1);
        EXPECT_EQ(combo.m_nCurrentIndex, -1);

        combo.m_bShowShortName = false;
        // The exclusion list survives from one Fill to the next, so class 1 is still missing.
        // Class 2 gets index 0, class 3 index 1 and "none", now last, index 2.
        combo.Fill(rok->m_lstTriedy, c2, true, "none");
        EXPECT_EQ(ComboItems(c), (std::vector<std::string>{"Class 2", "Class 3", "none"}));
        EXPECT_EQ(c.GetCurSel(), 0);   // the selected record wins over the "none" entry
        EXPECT_EQ(combo.m_nCurrentIndex, 0);
        // The answer is the index in the filled list, not in the source list: the third class
        // stands at 1 because class 1 is excluded.
        EXPECT_EQ(combo.SelectRecord(rok->m_lstTriedy.GetAt(2)), 1);
        // An excluded record is not in the list, and the answer is then 0, the first entry, not -1
        // and not the "none" entry at 2.
        EXPECT_EQ(combo.SelectRecord(c1), 0);
    });
}

// The short name is a column of the program's drawing: a box that Qt draws by itself would
// show the tab as a blank ("Any day Any"), so it lists the names alone.
TEST_F(ComboBoxPuxTest, ABoxNotDrawnByTheProgramListsTheNamesAlone) {
    RunDialog([&](ComboDialog& d) {
        // Both boxes get the same days and the same null selection, so a difference between the
        // texts can come only from the control's style.
        d.m_combo.InitDays(kCombo, &d, rok.get(), nullptr);
        d.m_plain.InitDays(kPlainCombo, &d, rok.get(), nullptr);
        const std::vector<std::string> drawn = ComboItems(*d.GetDlgItem(kCombo));
        const std::vector<std::string> plain = ComboItems(*d.GetDlgItem(kPlainCombo));
        // The sizes are asserted before the loop because it indexes both vectors and the year's
        // day list with one counter.
        ASSERT_EQ(drawn.size(), static_cast<std::size_t>(rok->m_lstDni.GetCount()));
        ASSERT_EQ(plain.size(), drawn.size());
        for (std::size_t i = 0; i < plain.size(); ++i) {
            const CDen* pDen = rok->m_lstDni.GetAt(static_cast<int>(i));
            EXPECT_EQ(plain[i], pDen->GetName());
            EXPECT_EQ(drawn[i], pDen->GetName() + "\t" + pDen->GetShortName());
        }
    });
}

TEST_F(ComboBoxPuxTest, HiddenSelectedSubjectIsStillOffered) {
    // Clears the flag on the whole list first, so that exactly the two subjects marked below are
    // hidden and the count can be worked out.
    for (CPredmet* p : rok->m_lstPredmety) p->m_bHiddenInLists = false;
    CPredmet* pHidden = rok->m_lstPredmety.GetAt(0);
    pHidden->m_bHiddenInLists = true;
    CPredmet* pOtherHidden = rok->m_lstPredmety.GetAt(1);
    pOtherHidden->m_bHiddenInLists = true;
    RunDialog([&](ComboDialog& d) {
        d.m_combo.InitSubjects(kCombo, &d, rok.get(), pHidden);
        const auto& items = d.m_combo.m_items;
        // Two of the N subjects are hidden and the selected one is put back: N - 2 + 1 = N - 1.
        EXPECT_EQ(items.GetCount(), rok->m_lstPredmety.GetCount() - 1);
        EXPECT_EQ(items.GetTail(), pHidden);          // appended at the end
        EXPECT_FALSE(items.Contains(pOtherHidden));
        // The appended subject is the last entry, so its index, count - 1, must also be the
        // control's selection.
        EXPECT_EQ(d.GetDlgItem(kCombo)->GetCurSel(), items.GetCount() - 1);
    });
}

TEST_F(ComboBoxPuxTest, EntryDrawing) {
    RunDialog([&](ComboDialog& d) {
        CComboBoxPux& combo = d.m_combo;
        combo.Attach(kCombo, &d, rok.get());
        // Selecting class 2 makes index 1 the current entry, which the first case expects to be
        // tinted even without ODS_SELECTED.
        combo.Fill(rok->m_lstTriedy, rok->m_lstTriedy.GetAt(1), false, "");
        // Own tints are keyed by the entry's index, here 2 for class 3.
        combo.m_itemColors[2] = RGB(1, 2, 3);
        struct Case {
            const char* name;
            int nItem;
            unsigned nState;
            int nWidth;
            COLORREF expected;
            std::vector<std::string> texts;
        };
        // The item state, not the width, decides whether the short name is drawn. A selection
        // field 400 wide shows the name alone although it is above the threshold of 210, while a
        // list entry 200 wide shows both columns although it is below.
        const std::vector<Case> cases = {
            {"current entry stays tinted", 1, 0, 250, CComboBoxPux::kCurrentBack, {"Class 2", "C2"}},
            {"highlighted entry", 0, ODS_SELECTED, 250, CComboBoxPux::kSelectedBack, {"Class 1", "C1"}},
            {"own tint", 2, 0, 250, RGB(1, 2, 3), {"Class 3", "C3"}},
            {"selection field: plain, name only", 1, ODS_COMBOBOXEDIT, 200, CComboBoxPux::kWindowColour, {"Class 2"}},
            {"field stretched by the layout", 1, ODS_COMBOBOXEDIT, 400, CComboBoxPux::kWindowColour, {"Class 2"}},
            {"entry of a list as narrow as the box", 2, 0, 200, RGB(1, 2, 3), {"Class 3", "C3"}},
        };
        for (const Case& c : cases) {
            // A new context for each case keeps the fills and texts of earlier entries out of the
            // counts.
            CRecordingDC dc;
            CDrawItemStruct item;
            item.m_pDC = &dc;
            item.m_nItemId = c.nItem;
            item.m_nItemState = c.nState;
            item.m_rcItem = CRect(0, 0, c.nWidth, 18);
            combo.OnDrawItem(item);
            const auto fills = dc.GetEntries(DrawKind::FillSolidRect);
            // Exactly one background fill is expected; the assertion also guards the access to
            // fills[0].
            ASSERT_EQ(fills.size(), 1u) << c.name;
            EXPECT_EQ(fills[0]->colour, c.expected) << c.name;
            std::vector<std::string> texts;
            for (const DrawEntry* e : dc.GetEntries(DrawKind::DrawText)) texts.push_back(e->ShownText());
            EXPECT_EQ(texts, c.texts) << c.name;
            if (texts.size() == 2) {
                EXPECT_EQ(dc.GetEntries(DrawKind::DrawText)[0]->rect.left, 2);
                // The short name starts at the left margin of 2 plus the second column offset of
                // 170, which is what a box 200 wide gives.
                EXPECT_EQ(dc.GetEntries(DrawKind::DrawText)[1]->rect.left, 2 + 170);
            }
        }
        // The tutorial forces the entry the empty selection field shows.
        combo.OnComboMessage(WM_COMBO_FORCE_INDEX, 2);
        CRecordingDC dc;
        CDrawItemStruct item;
        item.m_pDC = &dc;
        item.m_nItemId = -1;
        item.m_rcItem = CRect(0, 0, 200, 18);
        combo.OnDrawItem(item);
        ASSERT_EQ(dc.GetEntries(DrawKind::DrawText).size(), 1u);
        EXPECT_EQ(dc.GetEntries(DrawKind::DrawText)[0]->ShownText(), "Class 3");
    });
}

TEST_F(ComboBoxPuxTest, DisplayModesShowInfoAndChoiceTexts) {
    // The year's days: "all", one single entry per day, then an "any one day" entry.
    std::vector<CObject*> days;
    for (CDen* p : rok->m_lstDni) days.push_back(p);
    ASSERT_GE(days.size(), 3u);
    // The test relies on the order of the generated days: "all" first, the single days from index
    // 1, "any one day" last. The type checks stop it early should that order change.
    CDen* pAny = rok->m_lstDni[rok->m_lstDni.GetCount() - 1];
    ASSERT_EQ(pAny->m_nTyp, ObdobieAnyOne);
    std::string singles;
    // Joins the names of the single days with " / " and puts no separator before the first. Two
    // days A and B would give "A / B".
    for (CDen* p : rok->m_lstDni)
        if (p->m_nTyp == ObdobieSingle) singles += (singles.empty() ? "" : " / ") + p->GetName();
    CDen* pFirstSingle = rok->m_lstDni[1];
    ASSERT_EQ(pFirstSingle->m_nTyp, ObdobieSingle);
    RunDialog([&](ComboDialog& d) {
        CComboBoxPux& combo = d.m_combo;
        combo.m_bShowShortName = false;
        // pAny is passed as the selected record, which is why the closed field further down is
        // expected to show its text.
        combo.Init(kCombo, &d, days, rok.get(), pAny, false, {}, 2);
        const CDialogControl& c = *d.GetDlgItem(kCombo);
        const std::vector<std::string> items = ComboItems(c);
        EXPECT_EQ(items.back(), pAny->GetName() + " (" + singles + ")");
        EXPECT_EQ(items[1], pFirstSingle->GetName());  // a single entry needs only its name
        // The closed field without an entry shows the selected record in the same mode.
        CRecordingDC dc;
        CDrawItemStruct item;
        item.m_pDC = &dc;
        // Item -1 stands for the closed field. No index has been forced on this combo, so the
        // selected record supplies the text.
        item.m_nItemId = -1;
        item.m_rcItem = CRect(0, 0, 200, 18);
        combo.OnDrawItem(item);
        ASSERT_EQ(dc.GetEntries(DrawKind::DrawText).size(), 1u);
        EXPECT_EQ(dc.GetEntries(DrawKind::DrawText)[0]->ShownText(), items.back());

        // Mode 1: the second info text; a class answers the text that names it in lists.
        combo.m_nDisplayMode = 1;
        combo.m_bShowShortName = true;
        // The mode and the short name switch are read when the list is filled, so a new Fill is
        // needed for them to show. The short name follows the tab as before.
        combo.Fill(rok->m_lstTriedy, nullptr, false, "");
        EXPECT_EQ(ComboItems(c)[0], rok->m_lstTriedy.GetAt(0)->GetNameText() + "\tC1");
        combo.Fill(days, nullptr, false, "");
        // For the "any one day" entry both modes give the same text before the tab: the name and
        // the single days in brackets.
        EXPECT_EQ(ComboItems(c).back(), items.back() + "\t" + pAny->GetShortName());
    });
}

TEST_F(ComboBoxPuxTest, SeminarGroupsWithoutLessons) {
    RunDialog([&](ComboDialog& d) {
        // InitSeminarGroups takes no control id and works on this fixed one, which the template
        // lacks, so the control is added to the open dialog first.
        d.GetModel().AddControl({IDC_COMBO_SEMINAR_GROUPS, EControlKind::DropDownList});
        d.m_combo.InitSeminarGroups(&d, rok.get(), rok->m_lstPredmety.GetAt(0), -1);
        // Without seminar lessons the list still holds one entry. Its record id is -1, equal to
        // the id passed in, and it is selected.
        ASSERT_EQ(d.m_combo.m_items.GetCount(), 1);
        const auto* pFirst = static_cast<const CRokObject*>(d.m_combo.m_items.GetAt(0));
        EXPECT_EQ(pFirst->m_nRecordId, -1);
        EXPECT_EQ(d.GetDlgItem(IDC_COMBO_SEMINAR_GROUPS)->GetCurSel(), 0);
    });
}

TEST(ComboLine, StylesDrawTheirLines) {
    CComboLine line;
    const CRect rc(0, 0, 100, 20);
    // Returns copies, because the entries belong to the recording context, which ends with this
    // lambda. The mode stays set on the shared combo until the next call sets it again.
    auto lines = [&](int nMode, int nItem) {
        line.m_nMode = nMode;
        CRecordingDC dc;
        line.DrawStyle(dc, nItem, rc);
        std::vector<DrawEntry> out;
        for (const DrawEntry* e : dc.GetEntries(DrawKind::Line)) out.push_back(*e);
        return out;
    };
    EXPECT_TRUE(lines(0, 0).empty());
    // Entry 9, mode 0: three stacked dotted lines (dash 3, gap 3, to 50 pixels past the right).
    const auto dotted = lines(0, 9);
    // A dash and its gap take 6 pixels and the line runs to 100 + 50 = 150, which makes 25 dashes.
    // The lines are drawn one after another, so entries 25 and 50 begin the second and third line.
    ASSERT_EQ(dotted.size(), 3u * 25u);
    EXPECT_EQ(dotted[0].from, CPoint(0, 8));
    EXPECT_EQ(dotted[0].to, CPoint(3, 8));
    EXPECT_EQ(dotted[1].from, CPoint(6, 8));
    EXPECT_EQ(dotted[25].from, CPoint(0, 9));
    EXPECT_EQ(dotted[50].from, CPoint(0, 10));
    // Entry 1: one solid line; entry 5 (dashed, weight 2): two lines of dashes 20, gaps 5.
    const auto solid = lines(0, 1);
    ASSERT_EQ(solid.size(), 2u);
    EXPECT_EQ(solid[0].to, CPoint(100, 8));
    const auto dashed = lines(0, 5);
    // A dash of 20 and a gap of 5 repeat every 25 pixels up to 150: 6 dashes for each of the two
    // lines, the second dash starting at 25.
    ASSERT_EQ(dashed.size(), 2u * 6u);
    EXPECT_EQ(dashed[1].from, CPoint(25, 8));

    struct Case {
        int nItem;
        int nWidth;
        std::size_t nLines;
        CPoint from;
        CPoint to;
    };
    // In mode 1 the same entry numbers draw other shapes in the 100 by 20 rectangle: a level line,
    // a rising and a falling diagonal that end 4 pixels before the right edge, and an outline of
    // 32 segments. The outline starts and ends at (100, 10), so it is closed.
    const std::vector<Case> shapes = {
        {1, 1, 1, CPoint(0, 10), CPoint(100, 10)},
        {5, 2, 1, CPoint(0, 20), CPoint(96, 0)},
        {9, 3, 1, CPoint(0, 0), CPoint(96, 20)},
        {12, 3, 32, CPoint(100, 10), CPoint(100, 10)},
    };
    for (const Case& c : shapes) {
        const auto drawn = lines(1, c.nItem);
        ASSERT_EQ(drawn.size(), c.nLines) << c.nItem;
        EXPECT_EQ(drawn.front().pen.nWidth, c.nWidth) << c.nItem;
        // The start is taken from the first segment and the end from the last, so one comparison
        // serves both single lines and the outline.
        EXPECT_EQ(drawn.front().from, c.from) << c.nItem;
        EXPECT_EQ(drawn.back().to, c.to) << c.nItem;
    }
}

TEST(ReportColors, DefaultsAndUnknownNames) {
    CReportColorTable table;
    // A name that is not in the table answers 0, before the defaults are set as well as after.
    // Since 0 is also the value of black, a caller cannot tell a missing name from a black entry.
    EXPECT_EQ(table.Get("ReportHeaderBack"), 0u);
    InitReportColors(table);
    EXPECT_EQ(table.GetAll().size(), 7u);
    EXPECT_EQ(table.Get("ReportZvislaCiara"), RGB(150, 150, 150));
    EXPECT_EQ(table.Get("ReportHeaderFont"), RGB(0, 0, 1));
    EXPECT_EQ(table.Get("ReportTextChyba"), RGB(181, 1, 0));
    EXPECT_EQ(table.Get("ReportSelectionColor"), RGB(240, 238, 249));
    EXPECT_EQ(table.Get("NoSuchColour"), 0u);
}
