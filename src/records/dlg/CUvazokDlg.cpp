/*
 * Runs the dialog that lists a year's lessons for one teacher, class or subject, or by filter
 * boxes, and lets the user add, edit, delete, convert and copy them. The rows are rebuilt by
 * FillList, which collects the matching lessons, sorts them by m_sortKeys and stores a lesson
 * pointer in the item data of its row. The commands read those pointers back, change the year
 * m_pRok directly and refill the list, so pointers to removed lessons do not stay in the rows.
 * m_bChanged and m_bLessonsChanged record what happened while the dialog ran. The sort order
 * outlives the dialog because it is kept in the document.
 */
#include "records/dlg/CUvazokDlg.h"

#include <algorithm>
#include <memory>
#include <string>

#include "document/CPuxDoc.h"
#include "document/LessonMenu.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/dlg/CHodinaDlg.h"
#include "lessons/dlg/CViacHodinDlg.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "model/CRokObject.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"
#include "ui/CPopupMenu.h"
#include "ui/CTyvBox.h"
#include "ui/CVyberDlg.h"
#include "ui/DialogServices.h"

IMPLEMENT_DYNAMIC(CUvazokDlg, CMLDialog)

namespace {

/// The document's sort order of the workload list.
constexpr int kUvazokSortOrder = 5;

// The position of an entry in the table is its column number, and that number is also used by
// ColumnText, Compare and the saved sort keys. Reordering the table means changing those too.
struct SUvazokColumn {
    const char* pszHeader;
    int nWidth;
};
// Wide enough for the headings; the list scrolls across when the columns outgrow it.
constexpr SUvazokColumn kUvazokColumns[] = {{"#1638", 140}, {"#1717", 150}, {"#1639", 110}, {"#1641", 60},
                                            {"#1640", 65},  {"#1844", 100}, {"#1608", 65},  {"#3327", 105}};

/// The list shows its eight columns whole beside the vertical scroll bar (20 pixels), so that
/// nothing but the seminar columns needs scrolling across; the dialog stays below 1024 pixels.
constexpr int kUvazokListWidth = [] {
    // Starts from the scroll bar's 20 pixels and adds the widths: 140+150+110+60+65+100+65+105 is
    // 795, so the list becomes 815 pixels wide. Widening a column widens the list with it.
    int nWidth = 20;
    for (const SUvazokColumn& c : kUvazokColumns) nWidth += c.nWidth;
    return nWidth;
}();

void RegisterUvazokTemplate() {
    // The static local makes the lambda run once, on the first call; later dialogs find the
    // template already registered.
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_UVAZOK;
        t.m_strCaption = "#1057";
        t.m_controls = {
            {IDC_UVAZOK_NAME, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE | DCS_HEADING},
            {IDC_UVAZOK_SHORT, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE},
            {IDC_UVAZOK_FILTER_CLASS, EControlKind::DropDownList, "", "#1639", 0, DCS_OWNERDRAWITEMS},
            {IDC_UVAZOK_FILTER_TEACHER, EControlKind::DropDownList, "", "#1717", 0, DCS_OWNERDRAWITEMS},
            {IDC_UVAZOK_FILTER_SUBJECT, EControlKind::DropDownList, "", "#1638", 0, DCS_OWNERDRAWITEMS},
            {IDC_UVAZOK_LIST, EControlKind::OwnerDraw, "", "", 0, 0, {}, CRect(0, 0, kUvazokListWidth, 340)},
            {IDC_UVAZOK_NEW, EControlKind::Button, "#1058"},
            {IDC_UVAZOK_EDIT, EControlKind::Button, "#1059", "", 0, DCS_SAMEROW},
            {IDC_UVAZOK_DELETE, EControlKind::Button, "#1060", "", 0, DCS_SAMEROW},
            {IDC_UVAZOK_SEVERAL, EControlKind::Button, "#2734", "", 0, DCS_SAMEROW},
            {IDC_UVAZOK_COPY, EControlKind::Button, "#2784", "", 0, DCS_SAMEROW},
            {IDOK, EControlKind::Button, "#1200", "", 0, DCS_DEFAULT},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

/// The periods of the lesson's cards that are not placed.
int UvazokUnplacedPeriods(const CHodina& h) {
    // Adds up lengths, not cards: two unplaced cards of lengths 2 and 1 give 3. Zero means nothing
    // is left to place, and ColumnText shows it as a blank cell.
    int n = 0;
    for (CObject* p : h.m_lstKarty)
        if (const auto* pKarta = dynamic_cast<const CKarta*>(p); pKarta && !pKarta->IsPlaced())
            n += pKarta->GetLength();
    return n;
}

/// The students of the lesson's groups; -1 when a group has no count.
int UvazokStudentSum(const CHodina& h) {
    int n = 0;
    for (CObject* p : h.m_lstSkupiny)
        if (const auto* pSkupina = dynamic_cast<const CSkupina*>(p)) {
            // One unknown group makes the whole sum unknown, so groups of 12 and -1 give -1, not
            // 12. A lesson without groups gives 0, which is a real count and is shown.
            if (pSkupina->m_nZiakCount < 0) return -1;
            n += pSkupina->m_nZiakCount;
        }
    return n;
}

std::string UvazokClassGroupText(const CHodina& h) {
    std::string classes;
    for (CObject* p : h.m_lstSeminarTriedy)
        if (const auto* pTrieda = dynamic_cast<const CTrieda*>(p))
            classes += (classes.empty() ? "" : ",") + pTrieda->GetShortName();
    for (CObject* p : h.m_lstSkupiny)
        if (const auto* pSkupina = dynamic_cast<const CSkupina*>(p);
            pSkupina && pSkupina->m_pTrieda && classes.find(pSkupina->m_pTrieda->GetShortName()) == std::string::npos)
            classes += (classes.empty() ? "" : ",") + pSkupina->m_pTrieda->GetShortName();
    const std::string groups = h.GetSkupinaNamesText(true, true, false);
    return groups.empty() ? classes : classes + " " + groups;
}

}  // namespace

// The kind decides which filter the record presets; the other two stay as the class initialises
// them. The record and the year are kept as plain pointers and must outlive the dialog.
CUvazokDlg::CUvazokDlg(CRokObject* pRecord, int nKind, CRok* pRok, CWnd* pParent)
    : CMLDialog(IDD_UVAZOK, pParent), m_pRok(pRok), m_pRecord(pRecord), m_nKind(nKind) {
    // The base class has been given just the template's id, so the template is registered here,
    // before the dialog can be shown.
    RegisterUvazokTemplate();
    if (nKind == UvazokSubject) m_pFilterSubject = pRecord;
    if (nKind == UvazokClass) m_pFilterClass = pRecord;
    if (nKind == UvazokTeacher) m_pFilterTeacher = pRecord;
    OnCommandHandler(IDC_UVAZOK_DELETE, BN_CLICKED, [this] { OnDelete(); });
    OnCommandHandler(IDC_UVAZOK_SEVERAL, BN_CLICKED, [this] { OnSeveral(); });
    OnCommandHandler(IDC_UVAZOK_COPY, BN_CLICKED, [this] { OnCopy(); });
    OnCommandHandler(IDC_UVAZOK_NEW, BN_CLICKED, [this] { OnNewLesson(); });
    OnCommandHandler(IDC_UVAZOK_EDIT, BN_CLICKED, [this] { OnEditLesson(); });
    OnCommandHandler(IDC_UVAZOK_LIST, NM_RCLICK, [this] { OnListMenu(); });
    OnCommandHandler(IDC_UVAZOK_LIST, NM_DBLCLK, [this] { OnEditLesson(); });
    // Keeps the buttons in step when the user changes the selection; code that selects rows itself
    // also calls UpdateSelectionButtons.
    OnCommandHandler(IDC_UVAZOK_LIST, LVN_ITEMCHANGED, [this] { UpdateSelectionButtons(); });
    OnCommandHandler(IDC_UVAZOK_LIST, LVN_COLUMNCLICK, [this] { OnColumnClick(m_list.GetNotifySubItem(), false); });
    for (int nId : {IDC_UVAZOK_FILTER_CLASS, IDC_UVAZOK_FILTER_TEACHER, IDC_UVAZOK_FILTER_SUBJECT})
        OnCommandHandler(nId, CBN_SELCHANGE, [this] { OnFilterChange(); });
}

// Sets up columns, sort order and filters before the first FillList, which needs all three. The
// preselection comes last because it looks for rows that must already exist.
bool CUvazokDlg::OnInitDialog() {
    // Without a year there is nothing to list, and the code below and the command handlers use
    // m_pRok without testing it.
    if (!m_pRok) {
        EndDialog(IDCANCEL);
        return false;
    }
    m_list.Attach(this, IDC_UVAZOK_LIST);
    // These two numbers must match the week and term entries of kUvazokColumns and cases 6 and 7
    // of ColumnText.
    m_list.m_nWeeksColumn = 6;
    m_list.m_nTermsColumn = 7;
    for (int c = 0; c < 8; ++c)
        m_list.InsertColumn(c, TranslateText(kUvazokColumns[c].pszHeader), LVCFMT_LEFT, kUvazokColumns[c].nWidth);
    // Looks at the whole year, not just the lessons shown, so the seminar columns can appear even
    // when no listed lesson is a seminar.
    for (const CHodina* h : m_pRok->m_lstHodiny) m_bSeminar = m_bSeminar || h->IsSeminar();
    // The extra columns follow the eight fixed ones: unplaced periods become column 8 and students
    // column 9. ColumnText and Compare find them through the stored numbers.
    int nNext = 8;
    if (m_bSeminar) {
        m_nNonPlacedColumn = nNext;
        m_list.InsertColumn(nNext++, "Non Placed", LVCFMT_LEFT, 40);
        m_nStudentsColumn = nNext;
        m_list.InsertColumn(nNext++, TranslateText("#3631"), LVCFMT_LEFT, 40);
    }
    CPuxDoc* pDoc = dynamic_cast<CPuxDoc*>(m_pRok->m_pDocument);
    // An order saved earlier in the document wins. Otherwise a subject's list starts sorted by
    // class (column 2), since its subject column would hardly tell rows apart, and other lists by
    // subject (column 0).
    if (pDoc && !pDoc->m_SortOrders[kUvazokSortOrder].empty())
        m_sortKeys = pDoc->m_SortOrders[kUvazokSortOrder];
    else
        m_sortKeys = {m_nKind == UvazokSubject && m_pRecord ? 2 : 0};
    for (int nId : {IDC_UVAZOK_FILTER_CLASS, IDC_UVAZOK_FILTER_TEACHER, IDC_UVAZOK_FILTER_SUBJECT})
        GetDlgItem(nId)->ShowWindow(m_nFilterMode ? SW_SHOW : SW_HIDE);
    // The boxes are filled only in filter mode, with the preset filters as their initial choice.
    if (m_nFilterMode) {
        m_comboClasses.InitClasses(this, m_pRok, m_pFilterClass, true);
        std::vector<CObject*> teachers(m_pRok->m_lstUcitelia.begin(), m_pRok->m_lstUcitelia.end());
        m_comboTeachers.Init(IDC_UVAZOK_FILTER_TEACHER, this, teachers, m_pRok, m_pFilterTeacher, true, {});
        m_comboSubjects.InitSubjects(IDC_UVAZOK_FILTER_SUBJECT, this, m_pRok, m_pFilterSubject, true);
    }
    CMLDialog::OnInitDialog();
    // The last filter that is set decides the title, so a subject outranks a class and a class
    // outranks a teacher.
    if (m_pFilterTeacher) SetWindowText(TranslateText("#1057"));
    if (m_pFilterClass) SetWindowText(TranslateText("#3960"));
    if (m_pFilterSubject) SetWindowText(TranslateText("#3961"));
    SetDlgItemText(IDC_UVAZOK_NAME, m_pRecord ? m_pRecord->GetName() : std::string());
    SetDlgItemText(IDC_UVAZOK_SHORT, m_pRecord ? m_pRecord->GetShortName() : std::string());
    if (m_nFilterMode || !m_pRecord)
        for (int nId : {IDC_UVAZOK_NAME, IDC_UVAZOK_SHORT}) GetDlgItem(nId)->ShowWindow(SW_HIDE);
    FillList();
    // Rows are matched by lesson pointer, because their positions depend on the sort order.
    // Lessons in m_lstSelect that the list does not show are passed over.
    std::vector<int> preselected;
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        if (m_lstSelect.Contains(m_list.GetItemData(i))) preselected.push_back(i);
    if (!preselected.empty()) m_list.SelectItems(preselected);
    UpdateSelectionButtons();
    return true;
}

// Edit, delete and copy need a selected row; the new and several-lessons buttons do not and are
// left alone.
void CUvazokDlg::UpdateSelectionButtons() {
    const bool bSelected = !m_list.GetSelectedItems().empty();
    for (int nId : {IDC_UVAZOK_EDIT, IDC_UVAZOK_DELETE, IDC_UVAZOK_COPY})
        if (CDialogControl* p = GetDlgItem(nId)) p->EnableWindow(bSelected);
}

// Picks lessons in one of three ways: by the filters in filter mode, from the record when there is
// one, or else the whole year. The result is unsorted; FillList orders it.
std::vector<CHodina*> CUvazokDlg::CollectLessons() const {
    std::vector<CHodina*> lessons;
    if (m_nFilterMode) {
        // Tells whether a lesson involves the record as teacher, as seminar class or as the class
        // of one of its groups. A null record sets no limit, so an empty filter lets lessons
        // through.
        const auto holds = [](const CHodina& h, const CRokObject* pRecord) {
            if (!pRecord) return true;
            if (h.m_lstUcitelia.Contains(pRecord) || h.m_lstSeminarTriedy.Contains(pRecord)) return true;
            for (CObject* p : h.m_lstSkupiny)
                if (const auto* pSkupina = dynamic_cast<const CSkupina*>(p); pSkupina && pSkupina->m_pTrieda == pRecord)
                    return true;
            return false;
        };
        // The three filters must hold together: with a class and a teacher chosen, a lesson needs
        // both to be listed.
        for (CHodina* h : m_pRok->m_lstHodiny)
            if ((!m_pFilterSubject || h->m_pPredmet == m_pFilterSubject) && holds(*h, m_pFilterClass) &&
                holds(*h, m_pFilterTeacher))
                lessons.push_back(h);
    } else if (m_pRecord) {
        CFastObList list;
        m_pRecord->GetLessons(list, 1);
        for (CObject* p : list)
            if (auto* h = dynamic_cast<CHodina*>(p)) lessons.push_back(h);
    } else {
        for (CHodina* h : m_pRok->m_lstHodiny) lessons.push_back(h);
    }
    return lessons;
}

std::string CUvazokDlg::ColumnText(const CHodina& h, int nColumn) const {
    switch (nColumn) {
    case 0: return h.GetPredmetText(false);
    case 1: return h.GetUcitelText();
    case 2: return UvazokClassGroupText(h);
    case 3: return std::to_string(h.m_nCount);
    // The stored length is one less than the periods shown, so a stored 0 reads as 1 and a stored
    // 1 as 2.
    case 4: return std::to_string(h.m_nLength + 1);
    case 5: return h.GetUcebnaSlotsText(false);
    // The list draws the week and term patterns; an entry it draws none for shows its name.
    case 6: return h.m_pTyzdenDef ? h.m_pTyzdenDef->GetName() : std::string();
    case 7: return h.m_pTermDef ? h.m_pTermDef->GetName() : std::string();
    default: break;
    }
    if (nColumn == m_nNonPlacedColumn) {
        const int n = UvazokUnplacedPeriods(h);
        return n == 0 ? std::string() : std::to_string(n);
    }
    if (nColumn == m_nStudentsColumn) {
        const int n = UvazokStudentSum(h);
        return n < 0 ? std::string() : std::to_string(n);
    }
    return {};
}

// Goes through the sort keys in order and lets the first one that differs decide; 0 means equal,
// and the stable sort in FillList then keeps the collected order.
int CUvazokDlg::Compare(const CHodina& a, const CHodina& b) const {
    for (int nKey : m_sortKeys) {
        // A key of 1000 or more means descending order on column key - 1000. Key 1003 is the count
        // column downwards: for counts 5 and 2 the difference 3 becomes 1, then -1, and the lesson
        // with 5 comes first.
        const bool bDown = nKey >= 1000;
        const int c = bDown ? nKey - 1000 : nKey;
        int r = 0;
        switch (c) {
        case 3: r = a.m_nCount - b.m_nCount; break;
        case 4: r = a.m_nLength - b.m_nLength; break;
        case 6: r = a.m_nWeekCycle - b.m_nWeekCycle; break;
        case 7: r = 0; break;
        default:
            // The seminar columns have no fixed number, so they cannot be switch cases and are
            // tested here. An unknown student sum counts as -1 and sorts below 0.
            if (c == m_nStudentsColumn) {
                r = UvazokStudentSum(a) - UvazokStudentSum(b);
                // The student count decides alone, also when equal.
                return bDown ? -r : r;
            } else if (c == m_nNonPlacedColumn) {
                r = std::to_string(UvazokUnplacedPeriods(a)).compare(std::to_string(UvazokUnplacedPeriods(b)));
            } else {
                const std::string ta = ColumnText(a, c);
                r = ta.empty() ? 0 : ta.compare(ColumnText(b, c));
            }
        }
        // Reduces the difference to -1, 0 or 1, since a string comparison may return a value of
        // any size.
        r = r < 0 ? -1 : r > 0 ? 1 : 0;
        if (r != 0) return bDown ? -r : r;
    }
    return 0;
}

// Rebuilds the rows from the year. Call it after a change to lessons, filters or sort keys; row
// numbers taken before the call are no longer valid afterwards.
void CUvazokDlg::FillList() {
    std::vector<CHodina*> lessons = CollectLessons();
    std::stable_sort(lessons.begin(), lessons.end(),
                     [this](const CHodina* a, const CHodina* b) { return Compare(*a, *b) < 0; });
    m_list.DeleteAllItems();
    // The list control keeps its own copy of the keys, so it must be given the current ones.
    m_list.m_sortKeys = m_sortKeys;
    for (CHodina* h : lessons) {
        const int n = m_list.InsertItem(m_list.GetItemCount(), ColumnText(*h, 0), 0);
        // This pointer is the link from row to lesson that the commands rely on. The row does not
        // own the lesson.
        m_list.SetItemData(n, h);
        for (int c = 1; c < m_list.GetColumnCount(); ++c) m_list.SetItemText(n, c, ColumnText(*h, c));
    }
    m_list.Invalidate();
    // The old selection went with the old rows, so the buttons must be set again.
    UpdateSelectionButtons();
}

// Returns the lessons in the order of the rows on screen, so an index into the result is also a
// row number.
std::vector<CHodina*> CUvazokDlg::GetRowLessons() const {
    std::vector<CHodina*> lessons;
    for (int i = 0; i < m_list.GetItemCount(); ++i) lessons.push_back(static_cast<CHodina*>(m_list.GetItemData(i)));
    return lessons;
}

void CUvazokDlg::OnColumnClick(int nColumn, bool bCtrl) {
    if (nColumn < 0) return;
    // SortByColumn works on the list's own keys, so the dialog's keys are copied in first and the
    // updated ones taken back. FillList then does the sorting through Compare.
    m_list.m_sortKeys = m_sortKeys;
    m_list.SortByColumn(nColumn, bCtrl);
    m_sortKeys = m_list.m_sortKeys;
    FillList();
    // Stored in the same slot that OnInitDialog reads, so the next dialog on this document opens
    // with this order.
    if (auto* pDoc = dynamic_cast<CPuxDoc*>(m_pRok->m_pDocument)) pDoc->SetListSortOrder(m_sortKeys, kUvazokSortOrder);
}

// A choice that stands for no record casts to null, which CollectLessons reads as no limit. The
// boxes are filled in filter mode only.
void CUvazokDlg::OnFilterChange() {
    m_pFilterClass =
        dynamic_cast<CRokObject*>(m_comboClasses.GetRecordAt(GetDlgItem(IDC_UVAZOK_FILTER_CLASS)->GetCurSel()));
    m_pFilterTeacher =
        dynamic_cast<CRokObject*>(m_comboTeachers.GetRecordAt(GetDlgItem(IDC_UVAZOK_FILTER_TEACHER)->GetCurSel()));
    m_pFilterSubject =
        dynamic_cast<CRokObject*>(m_comboSubjects.GetRecordAt(GetDlgItem(IDC_UVAZOK_FILTER_SUBJECT)->GetCurSel()));
    FillList();
    GotoDlgCtrl(IDC_UVAZOK_LIST);
}

void CUvazokDlg::OnDelete() {
    const std::vector<int> selected = m_list.GetSelectedItems();
    if (selected.empty()) {
        tyvBox(TranslateText("#1633"), "", MB_OK);
        return;
    }
    std::string question;
    if (selected.size() > 1) question = TranslateText("#1159") + " " + std::to_string(selected.size()) + "\n";
    question += TranslateText("#1648");
    if (tyvBox(question, "", MB_YESNO | MB_ICONQUESTION) == IDYES) {
        // The pointers are gathered before the first deletion, while the rows still match the
        // year.
        std::vector<CHodina*> doomed;
        for (int n : selected) doomed.push_back(static_cast<CHodina*>(m_list.GetItemData(n)));
        for (CHodina* h : doomed) {
            // Has to be checked before the lesson is deleted. A lesson with several teachers also
            // concerns teachers other than the one shown, so it sets the second flag.
            if (h->m_lstUcitelia.GetCount() > 1) m_bLessonsChanged = true;
            m_pRok->DeleteHodina(h, true);
        }
        m_bChanged = true;
    }
    FillList();
}

// Works on the selected rows, or on the row that was clicked when nothing is selected. The chosen
// command's number goes to the document, which carries it out on the gathered lessons; the flags
// are set only if it reports success.
void CUvazokDlg::OnListMenu() {
    auto* pDoc = dynamic_cast<CPuxDoc*>(m_pRok->m_pDocument);
    if (!pDoc) return;
    std::vector<int> items = m_list.GetSelectedItems();
    if (items.empty() && m_list.GetNotifyItem() >= 0) items.push_back(m_list.GetNotifyItem());
    if (items.empty()) return;
    CObList lessons;
    for (int n : items)
        if (CObject* p = m_list.GetItemData(n)) lessons.AddTail(p);
    CPopupMenu menu;
    menu.AddCommand(LessonMenuDeleteLessons, "#4030");
    menu.AddSeparator();
    menu.AddCommand(LessonMenuRoomsFromSelection,
                    TrimLabel(TranslateText("#1019")) + " - " + TrimLabel(TranslateText("#1401")));
    menu.AddCommand(LessonMenuSameRoomsForAllSlots,
                    TrimLabel(TranslateText("#1019")) + " - " + TrimLabel(TranslateText("#1415")));
    menu.AddSeparator();
    menu.AddCommand(LessonMenuSinglesAsDouble, "#4344");
    menu.AddCommand(LessonMenuDoubleToSingles, "#4345");
    const CRect rect = GetDlgItem(IDC_UVAZOK_LIST)->GetWindowRect();
    CPoint screen(rect.left, rect.top);
    ClientToScreen(screen);
    const CPopupMenuItem* pChosen = menu.Track(this, screen.x, screen.y);
    if (!pChosen) return;
    if (pDoc->ConvertSingleDoubleLessons(pChosen->m_nValue, nullptr, &lessons, false)) {
        m_bChanged = true;
        m_bLessonsChanged = true;
    }
    FillList();
}

// Passing no lesson asks the editor for a new one, which comes back in pNew. A false result leaves
// the list and the flags as they were.
void CUvazokDlg::OnNewLesson() {
    CHodina* pNew = nullptr;
    if (!EditLessonOfYear(*m_pRok, nullptr, m_pRecord, &pNew, this)) return;
    m_bChanged = true;
    FillList();
    // Sorting may have put the new lesson anywhere, so its row is found by pointer. If the current
    // filters leave it out, no row matches and nothing is selected.
    const std::vector<CHodina*> rows = GetRowLessons();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i] == pNew) {
            m_list.SelectItems({static_cast<int>(i)});
            m_list.EnsureVisible(static_cast<int>(i));
        }
    UpdateSelectionButtons();
}

void CUvazokDlg::OnEditLesson() {
    const std::vector<int> selected = m_list.GetSelectedItems();
    if (selected.empty()) {
        tyvBox(TranslateText("#1633"), "", MB_OK);
        return;
    }
    // The edit button is enabled for a selection of any size, so the limit to one lesson is
    // enforced here.
    if (selected.size() > 1) {
        tyvBox(TranslateText("#2788"), "", MB_OK);
        return;
    }
    auto* pLesson = static_cast<CHodina*>(m_list.GetItemData(selected.front()));
    if (!EditLessonOfYear(*m_pRok, pLesson, m_pRecord, nullptr, this)) return;
    m_bChanged = true;
    FillList();
}

namespace {

/// The class a lesson is taught from: its first seminar class, else the class of its first group.
CTrieda* UvazokMainClass(const CHodina& h) {
    for (CObject* p : h.m_lstSeminarTriedy)
        if (auto* pTrieda = DynamicDowncast<CTrieda>(p)) return pTrieda;
    // Reached only when there is no seminar class. Groups without a class are skipped, and a
    // lesson with neither gives null, which OnCopy passes over.
    for (CObject* p : h.m_lstSkupiny)
        if (auto* pSkupina = DynamicDowncast<CSkupina>(p); pSkupina && pSkupina->m_pTrieda) return pSkupina->m_pTrieda;
    return nullptr;
}

/// A copy of the lesson added to the year with its cards.
CHodina* UvazokAddCopy(CRok& rok, CHodina* pLesson) {
    auto pCopy = std::make_unique<CHodina>();
    pCopy->AttachToRok(&rok);
    pCopy->InitFrom(pLesson);
    // The copy is handed from the smart pointer to the year. It joins the year before its cards
    // are created, and the callers then adjust its teachers or week.
    CHodina* pAdded = pCopy.release();
    pAdded->RebuildSlotUcebna();
    rok.AddHodina(pAdded);
    rok.CreateMissingKarta(pAdded);
    return pAdded;
}

}  // namespace

// Copies the selected lessons to other teachers, to other classes or into the other week, as the
// user chooses. Leaving the choice or a selection dialog returns before the flags are set.
void CUvazokDlg::OnCopy() {
    std::vector<CHodina*> lessons;
    const std::vector<int> selected = m_list.GetSelectedItems();
    // Collects the selection backwards: if it lists rows 2 and 5, lessons holds row 5 first. The
    // subject shown beside the classes further down is therefore the one of the last selected row.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        if (auto* p = static_cast<CHodina*>(m_list.GetItemData(*it))) lessons.push_back(p);
    if (lessons.empty()) {
        tyvBox(TranslateText("#1633"), "", MB_OK);
        return;
    }
    // The other week is offered in a year of two weeks to lessons of one week.
    const auto singleWeek = [](const CHodina* h) {
        return h->m_pTyzdenDef && h->m_pTyzdenDef->m_nTyp == ObdobieSingle && h->m_pTyzdenDef->m_nIndex >= 0;
    };
    // One lesson of a single week is enough to offer the choice; the copying loop skips the
    // others. When it is not offered the entry carries -1, which no branch below handles.
    const bool bOtherWeek = m_pRok->GetTyzdenCount() == 2 && std::any_of(lessons.begin(), lessons.end(), singleWeek);
    const int nChoice = ShowMessage(this, false, {}, TranslateText("#3940") + ": " + TranslateText("#1063"), {},
                                    {{10, "#3941"}, {20, "#3942"}, {bOtherWeek ? 40 : -1, "#4440"}, {30, "#1007"}});
    if (nChoice == 10) {
        CObList teachers;
        CVyberDlg dlg(m_pRok, VyberUcitelia, &teachers);
        if (dlg.DoModal() != IDOK) return;
        for (CObject* pChosen : teachers) {
            auto* pTeacher = DynamicDowncast<CUcitel>(pChosen);
            if (!pTeacher) continue;
            for (CHodina* pLesson : lessons) {
                CHodina* pCopy = UvazokAddCopy(*m_pRok, pLesson);
                // The shown teacher's place goes to the chosen one; without a teacher filter the
                // copy is the chosen teacher's alone.
                if (m_pFilterTeacher) pCopy->m_lstUcitelia.RemoveAllOf(m_pFilterTeacher);
                else pCopy->m_lstUcitelia.RemoveAll();
                // Prevents listing a teacher twice. A lesson of A and B shown for A and copied to
                // C ends with B and C; copied to B it keeps B alone. Two chosen teachers and three
                // lessons make six copies.
                if (!pCopy->m_lstUcitelia.Contains(pTeacher)) pCopy->m_lstUcitelia.AddTail(pTeacher);
            }
        }
    } else if (nChoice == 20) {
        CObList classes;
        // Beside each class: who teaches it the first lesson's subject.
        CVyberDlg dlg(m_pRok, VyberTriedy, &classes, 22010, "#1048");
        dlg.m_pColumnContext = lessons.front()->m_pPredmet;
        if (dlg.DoModal() != IDOK) return;
        for (CObject* pChosen : classes) {
            auto* pTrieda = DynamicDowncast<CTrieda>(pChosen);
            if (!pTrieda) continue;
            for (CHodina* pLesson : lessons)
                if (CTrieda* pFrom = UvazokMainClass(*pLesson)) pTrieda->CopyHodinaFromTrieda(pLesson, pFrom);
        }
    } else if (nChoice == 40) {
        for (CHodina* pLesson : lessons) {
            if (!singleWeek(pLesson)) continue;
            // With two weeks the remainder swaps them: index 0 gives 1, and index 1 gives (1 + 1)
            // % 2 = 0. The test in singleWeek keeps negative indexes out.
            CTyzden* pNext = m_pRok->FindTyzdenByIndex((pLesson->m_pTyzdenDef->m_nIndex + 1) % m_pRok->GetTyzdenCount());
            if (!pNext) continue;
            CHodina* pCopy = UvazokAddCopy(*m_pRok, pLesson);
            pCopy->m_pTyzdenDef = pNext;
        }
    } else {
        return;
    }
    m_bChanged = true;
    m_bLessonsChanged = true;
    FillList();
}

void CUvazokDlg::OnSeveral() {
    // Several lessons at once, preset with the list's record and filled with its selected lessons.
    CViacHodinDlg dlg(m_pRok, dynamic_cast<CUcitel*>(m_pRecord), dynamic_cast<CTrieda*>(m_pRecord), this);
    // An empty selection is allowed here, unlike in the edit and copy commands: the dialog then
    // opens without prepared rows.
    for (int n : m_list.GetSelectedItems()) {
        auto* pRow = new CPopisHodiny;
        pRow->FromHodina(*static_cast<CHodina*>(m_list.GetItemData(n)));
        dlg.m_lstInitial.Add(pRow);
    }
    if (dlg.DoModal() != IDOK) return;
    m_bChanged = true;
    FillList();
    if (auto* pDoc = dynamic_cast<CPuxDoc*>(m_pRok->m_pDocument)) pDoc->UpdateAllViews(26);
}
