/*
 * Collects the settings of a course and turns each kept group into one seminar lesson of the year.
 * The constructor gathers the students, classes and rooms, and OnInitDialog fills the combos and,
 * when students are given, has the group rows formed in advance. UpdateInfo redraws the dialog
 * from the class list, the room list, the group count and the rows, so a handler changes that
 * state first and calls it afterwards. OnOkCommand checks the input, spreads the students of
 * dissolved groups over the kept ones, and then creates the lessons, their cards and the links to
 * the students' requests.
 */
#include "lessons/dlg/CHodinaAddCourseDlg.h"

#include <algorithm>
#include <string>

#include "core/StringUtil.h"
#include "lessons/CHodina.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
#include "ui/CVyberDlg.h"
#include "ui/DialogServices.h"

IMPLEMENT_DYNAMIC(CHodinaAddCourseDlg, CMLDialog)

namespace {

// The static local is initialised by the lambda, so the template is registered on the first call
// and later calls do nothing. The constructor calls this, which means the template exists before
// the dialog can be shown.
void RegisterAddCourseTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_HODINA_ADD_COURSE;
        t.m_strCaption = "#3372";
        t.m_size = CSize(460, 420);
        t.m_controls = {
            {IDC_COURSE_SUBJECT, EControlKind::DropDownList, "", "#1072", 0, DCS_OWNERDRAWITEMS},
            {IDC_COURSE_CLASSES, EControlKind::Button, "#1054"},
            {IDC_COURSE_CLASSES_TEXT, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE},
            {IDC_COURSE_STAT_A, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE},
            {IDC_COURSE_STAT_B, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE},
            {IDC_COURSE_GROUPS_LABEL, EControlKind::Static, "#3571"},
            {IDC_COURSE_GROUPS, EControlKind::DropDownList, "", "", 0, DCS_NOTRANSLATE},
            {IDC_COURSE_COUNT, EControlKind::ComboBox, "", "#6388", 0, DCS_NOTRANSLATE},
            {IDC_COURSE_ROOMS, EControlKind::Button, "", "#1019", 0, DCS_NOTRANSLATE},
            {1993, EControlKind::Static, "#6386"},
            {IDC_COURSE_RANGE, EControlKind::Edit, ""},
            {IDC_COURSE_WEEK_LABEL, EControlKind::Static, "#6390", "", 0, DCS_HIDDEN},
            {IDC_COURSE_WEEK, EControlKind::DropDownList, "", "", 0, DCS_OWNERDRAWITEMS | DCS_HIDDEN},
            {IDC_COURSE_TERM_LABEL, EControlKind::Static, "#6389", "", 0, DCS_HIDDEN},
            {IDC_COURSE_TERM, EControlKind::DropDownList, "", "", 0, DCS_OWNERDRAWITEMS | DCS_HIDDEN},
        };
        // The group rows sit in a frame headed by the teachers' caption.
        t.m_controls.push_back({IDC_COURSE_ROWS_GROUP, EControlKind::GroupBox, "#1038"});
        // Every control of a group row starts hidden. UpdateInfo shows the teacher combo for as
        // many rows as there are groups, and the count and text only where m_rows has an entry.
        for (int i = 0; i < kCourseGroupRows; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            t.m_controls.push_back({kCourseTeacherIds[k], EControlKind::DropDownList, "", "", IDC_COURSE_ROWS_GROUP,
                                    DCS_OWNERDRAWITEMS | DCS_HIDDEN | DCS_NOTRANSLATE});
            t.m_controls.push_back({kCourseCountIds[k], EControlKind::Static, "", "", IDC_COURSE_ROWS_GROUP,
                                    DCS_SAMEROW | DCS_HIDDEN | DCS_NOTRANSLATE});
            t.m_controls.push_back({kCourseTextIds[k], EControlKind::Static, "", "", IDC_COURSE_ROWS_GROUP,
                                    DCS_SAMEROW | DCS_HIDDEN | DCS_NOTRANSLATE});
        }
        t.m_controls.push_back({IDC_COURSE_MORE, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE});
        t.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
        t.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1007"});
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

// Puts one number in place of "%d"; a text without "%d" comes back unchanged. The group entries in
// UpdateInfo need two different numbers in one text, so they do their own replacing.
std::string AddCourseFormat(const std::string& text, int nValue) {
    std::string s = text;
    ReplaceAllText(s, "%d", std::to_string(nValue));
    return s;
}

}  // namespace

// The lists are copied into members, so the caller's student and room lists stay as they are. A
// null pRok is accepted here, and OnInitDialog then cancels the dialog.
CHodinaAddCourseDlg::CHodinaAddCourseDlg(CRok* pRok, CPredmet* pPredmet, const CObList* pStudents, bool bStudentsGiven,
                                         bool bNoClassSuffix, CWnd* pParent, int nDefaultCount, int bRelink,
                                         const CObList* pRooms)
    : CMLDialog(IDD_HODINA_ADD_COURSE, pParent),
      m_pRok(pRok),
      m_pPredmet(pPredmet),
      m_bStudentsGiven(bStudentsGiven),
      m_bNoClassSuffix(bNoClassSuffix),
      m_nDefaultCount(nDefaultCount),
      m_bRelink(bRelink) {
    RegisterAddCourseTemplate();
    if (pStudents)
        for (CObject* p : *pStudents) {
            auto* pZiak = DynamicDowncast<CZiak>(p);
            if (!pZiak) continue;
            // Without bStudentsGiven every listed student counts, but only to contribute a class.
            // With it, a student counts only when one of their requests is for pPredmet, and is
            // then kept in m_lstZiaci as well.
            bool bRequests = !bStudentsGiven;
            if (bStudentsGiven)
                for (CObject* q : pZiak->m_lstZiakPredmety)
                    if (static_cast<CZiakPredmet*>(q)->m_pPredmet == pPredmet) bRequests = true;
            if (!bRequests) continue;
            if (bStudentsGiven) m_lstZiaci.AddTail(pZiak);
            // A class is entered once however many of its students are listed, and a student
            // without a class adds none.
            if (pZiak->m_pTrieda && !m_lstTriedy.Contains(pZiak->m_pTrieda)) m_lstTriedy.AddTail(pZiak->m_pTrieda);
        }
    if (pRooms)
        for (CObject* p : *pRooms) m_lstUcebne.AddTail(p);
    if (pRok) {
        // The first week and the first term of type ObdobieAnyOne become the initial choices of
        // their combos; the pointers stay null when the year has none.
        for (CTyzden* p : pRok->m_lstTyzdne)
            if (p->m_nTyp == ObdobieAnyOne) {
                m_pFirstWeek = p;
                break;
            }
        for (CTerm* p : pRok->m_lstTermy)
            if (p->m_nTyp == ObdobieAnyOne) {
                m_pFirstTerm = p;
                break;
            }
    }
    // The selection dialog gets the address of the member list, not a copy, so the texts are
    // redrawn whatever DoModal returns.
    OnCommandHandler(IDC_COURSE_CLASSES, BN_CLICKED, [this] {
        CVyberDlg dlg(m_pRok, VyberTriedy, &m_lstTriedy);
        dlg.DoModal();
        UpdateInfo();
    });
    OnCommandHandler(IDC_COURSE_ROOMS, BN_CLICKED, [this] {
        CVyberDlg dlg(m_pRok, VyberUcebneSections, &m_lstUcebne);
        dlg.DoModal();
        UpdateInfo();
    });
    // Entry 0 stands for one group, so index 2 gives 3 groups. m_nGroups has to be set before
    // UpdateInfo, which empties this combo, refills it and selects the entry from m_nGroups.
    OnCommandHandler(IDC_COURSE_GROUPS, CBN_SELCHANGE, [this] {
        m_nGroups = GetDlgItem(IDC_COURSE_GROUPS)->GetCurSel() + 1;
        UpdateInfo();
    });
    // The group entries quote the number of requests for the subject, so a new subject needs them
    // rebuilt; the group count is read first to survive that.
    OnCommandHandler(IDC_COURSE_SUBJECT, CBN_SELCHANGE, [this] {
        m_nGroups = GetDlgItem(IDC_COURSE_GROUPS)->GetCurSel() + 1;
        UpdateInfo();
    });
}

// Reads the choice from the combo and not from m_pPredmet, which holds the constructor's subject
// until OnOkCommand stores the new one. Null when the chosen entry has no subject record.
CPredmet* CHodinaAddCourseDlg::SelectedPredmet() const {
    const CDialogControl* c = GetDlgItem(IDC_COURSE_SUBJECT);
    return c ? DynamicDowncast<CPredmet>(m_comboPredmet.GetRecordAt(c->GetCurSel())) : nullptr;
}

bool CHodinaAddCourseDlg::OnInitDialog() {
    if (!m_pRok) {
        EndDialog(IDCANCEL);
        return false;
    }
    CMLDialog::OnInitDialog();
    // A default of 0 leaves the field blank. The count hints of the rows take precedence, because
    // UpdateInfo runs later and may overwrite or empty this text.
    if (m_nDefaultCount) SetDlgItemText(IDC_COURSE_COUNT, std::to_string(m_nDefaultCount));
    CDialogControl* pCount = GetDlgItem(IDC_COURSE_COUNT);
    for (int i = 0; i <= 9; ++i) pCount->AddString(std::to_string(i));
    // Day names follow the digits 0 to 9 in the list, since OnOkCommand hands the text on to
    // SetCountText and does not convert it to a number itself.
    for (CDen* p : m_pRok->m_lstDni) pCount->AddString(p->GetShortName());
    m_nGroups = 1;
    for (int i = 0; i < kCourseGroupRows; ++i) {
        // Attach has to come first, because FillUcitelRow works on the control the combo returns
        // and leaves early without one.
        m_comboUcitel[static_cast<std::size_t>(i)].Attach(this, kCourseTeacherIds[static_cast<std::size_t>(i)], m_pRok);
        FillUcitelRow(i);
    }
    m_comboPredmet.InitSubjects(IDC_COURSE_SUBJECT, this, m_pRok, m_pPredmet);
    if (m_bStudentsGiven) {
        // SelectedPredmet reads the subject combo, so this must follow InitSubjects. The group
        // count starts at the number of rows formed, or at 1 when there are none.
        m_nRows = FillZiakPredmetRows(SelectedPredmet(), m_lstZiaci, m_rows, m_bNoClassSuffix);
        m_nGroups = m_nRows > 0 ? m_nRows : 1;
    } else {
        // -1 says that no rows were formed. Loops that run up to m_nRows then do nothing, and
        // OnOkCommand finds no row for any group.
        m_nRows = -1;
    }
    UpdateInfo();
    // A year with one week or one term offers nothing to choose, so the fields are hidden. The
    // combos are still filled below, because OnOkCommand reads their selection either way.
    const bool bWeeks = m_pRok->GetTyzdenCount() > 1;
    const bool bTerms = m_pRok->GetTermCount() > 1;
    for (int nId : {IDC_COURSE_WEEK, IDC_COURSE_WEEK_LABEL}) GetDlgItem(nId)->ShowWindow(bWeeks ? SW_SHOW : SW_HIDE);
    for (int nId : {IDC_COURSE_TERM, IDC_COURSE_TERM_LABEL}) GetDlgItem(nId)->ShowWindow(bTerms ? SW_SHOW : SW_HIDE);
    m_comboTerms.InitTerms(IDC_COURSE_TERM, this, m_pRok, m_pFirstTerm);
    m_comboWeeks.InitWeeks(IDC_COURSE_WEEK, this, m_pRok, m_pFirstWeek);
    return false;
}

// Each teacher's entry carries the teacher's pointer as item data. The last two entries both carry
// 0, so OnOkCommand can recognise the dissolving entry "#4295" only by its text, while "#3118"
// simply gives a null teacher.
void CHodinaAddCourseDlg::FillUcitelRow(int nRow) {
    CComboBoxLGUcitel& combo = m_comboUcitel[static_cast<std::size_t>(nRow)];
    CDialogControl* c = combo.GetControl();
    if (!c) return;
    c->ResetContent();
    for (CUcitel* p : m_pRok->m_lstUcitelia)
        c->SetItemDataPtr(c->AddString(p->GetName() + " (" + p->GetShortName() + ")"), p);
    c->SetItemData(c->AddString(TranslateText("#3118")), 0);
    c->SetItemData(c->AddString(TranslateText("#4295")), 0);
    combo.m_pPredmet = m_pPredmet;
    if (m_pRefCombo) combo.MatchItemHeight(m_pRefCombo);
}

void CHodinaAddCourseDlg::UpdateInfo() {
    // Drops classes that are not in the year's list. Going backwards keeps the indexes still to be
    // visited valid after a RemoveAt.
    for (int i = m_lstTriedy.GetCount() - 1; i >= 0; --i)
        if (m_pRok->m_lstTriedy.IndexOf(static_cast<CTrieda*>(m_lstTriedy.GetAt(i))) < 0) m_lstTriedy.RemoveAt(i);
    const std::string names = m_lstTriedy.GetNamesText(", ", false);
    // The rows were formed for exactly these students and this subject, so neither the classes nor
    // the subject can be changed here.
    if (m_bStudentsGiven) {
        SetDlgItemText(IDC_COURSE_CLASSES_TEXT,
                       std::to_string(m_lstZiaci.GetCount()) + " students from classes: " + names);
        GetDlgItem(IDC_COURSE_CLASSES)->EnableWindow(false);
        GetDlgItem(IDC_COURSE_SUBJECT)->EnableWindow(false);
    } else {
        SetDlgItemText(IDC_COURSE_CLASSES_TEXT,
                       TranslateText("#3565") + "\r\n\r\n" + (names.empty() ? TranslateText("#3566") : names));
    }
    // Only 12 rows have controls. With 15 groups, 12 are shown and the last 3 are described in the
    // IDC_COURSE_MORE text.
    const int nShown = std::min(m_nGroups, kCourseGroupRows);
    for (int i = 0; i < kCourseGroupRows; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        GetDlgItem(kCourseTeacherIds[k])->ShowWindow(i < nShown ? SW_SHOW : SW_HIDE);
        // The user can choose more groups than there are rows. Such a group shows its teacher
        // combo but no student count or text.
        const bool bRow = i < nShown && i < static_cast<int>(m_rows.size());
        GetDlgItem(kCourseCountIds[k])->ShowWindow(bRow ? SW_SHOW : SW_HIDE);
        GetDlgItem(kCourseTextIds[k])->ShowWindow(bRow ? SW_SHOW : SW_HIDE);
        if (!bRow) continue;
        const CourseRow& row = m_rows[k];
        if (row.m_pUcitel) {
            CDialogControl* c = m_comboUcitel[k].GetControl();
            for (int n = 0; n < c->GetCount(); ++n)
                if (c->GetItemDataPtr(n) == row.m_pUcitel) c->SetCurSel(n);
        }
        SetDlgItemText(kCourseCountIds[k], std::to_string(row.m_lstZiaci.GetCount()));
        // Joins the two texts only when both exist: "A" and "3" give "A : 3", while a lone "A" or
        // a lone "3" stands by itself.
        std::string text = row.m_strDisplay;
        if (!row.m_strDisplay.empty() && !row.m_strCountHint.empty())
            text += " : " + row.m_strCountHint;
        else if (row.m_strDisplay.empty())
            text = row.m_strCountHint;
        SetDlgItemText(kCourseTextIds[k], text);
    }
    // One count hint shared by the rows fills the count field; two different ones empty it.
    std::string hint;
    bool bDiffer = false;
    for (int i = 0; i < std::min(m_nGroups, static_cast<int>(m_rows.size())) && i < kCourseGroupRows; ++i) {
        const std::string& h = m_rows[static_cast<std::size_t>(i)].m_strCountHint;
        if (h.empty()) continue;
        if (!hint.empty() && h != hint) bDiffer = true;
        hint = h;
    }
    // Hints "2", "" and "2" put 2 into the field, while "2" and "3" empty it, and an empty field
    // makes OnOkCommand use each row's own hint. With no hints at all the field keeps its text.
    if (bDiffer)
        SetDlgItemText(IDC_COURSE_COUNT, "");
    else if (!hint.empty())
        SetDlgItemText(IDC_COURSE_COUNT, hint);

    CPredmet* pPredmet = SelectedPredmet();
    // Counts only requests of students whose class is among the chosen ones, so the number changes
    // with the class list as well as with the subject.
    int nRequests = 0;
    if (pPredmet)
        for (CObject* p : pPredmet->m_lstZiakPredmety) {
            const auto* pRequest = static_cast<const CZiakPredmet*>(p);
            if (pRequest->m_pZiak && m_lstTriedy.Contains(pRequest->m_pZiak->m_pTrieda)) ++nRequests;
        }
    SetDlgItemText(IDC_COURSE_STAT_A, pPredmet ? AddCourseFormat(TranslateText("#3567"), nRequests) : std::string());
    SetDlgItemText(IDC_COURSE_STAT_B, "");
    std::string more;
    // For 14 groups the text starts "+ 2 groups", and each of those groups that has a row adds its
    // name and student count, such as " B(7)".
    if (m_nGroups > kCourseGroupRows) {
        more = "+ " + std::to_string(m_nGroups - kCourseGroupRows) + " groups";
        for (int i = kCourseGroupRows; i < m_nGroups && i < static_cast<int>(m_rows.size()); ++i)
            more += " " + m_rows[static_cast<std::size_t>(i)].m_strDisplay + "(" +
                    std::to_string(m_rows[static_cast<std::size_t>(i)].m_lstZiaci.GetCount()) + ")";
    }
    SetDlgItemText(IDC_COURSE_MORE, more);
    CDialogControl* pGroups = GetDlgItem(IDC_COURSE_GROUPS);
    pGroups->ResetContent();
    for (int n = 1; n <= 20; ++n) {
        std::string item = std::to_string(n);
        if (pPredmet) {
            item = TranslateText("#3572");
            // The first "%d" takes the number of groups and the next one the students per group,
            // rounded down: 25 requests in 3 groups give 3 and 8. The second search finds the
            // second "%d" because the first has already been replaced.
            for (const int nValue : {n, nRequests / n})
                if (const std::size_t at = item.find("%d"); at != std::string::npos)
                    item.replace(at, 2, std::to_string(nValue));
        }
        pGroups->AddString(item);
    }
    // The list ends at 20 groups. For a larger number nothing is selected, and m_nGroups keeps its
    // value.
    pGroups->SetCurSel(m_nGroups - 1 < 20 ? m_nGroups - 1 : -1);
    const std::string rooms = m_lstUcebne.GetNamesText(",", true);
    SetDlgItemText(IDC_COURSE_ROOMS, rooms.empty() ? TranslateText("#1019") : rooms);
}

// The checks for count, subject and classes come before any change, so a refused OK leaves the
// rows and requests as they were. After them the method runs through to EndDialog(IDOK).
void CHodinaAddCourseDlg::OnOkCommand() {
    const std::string count = GetDlgItemText(IDC_COURSE_COUNT);
    if (count.empty()) {
        bool bHint = false;
        // An empty count is accepted when at least one row has a hint other than "0". Without
        // formed rows the loop does not run, so the count must be entered.
        for (int i = 0; i < m_nRows; ++i) {
            const std::string& h = m_rows[static_cast<std::size_t>(i)].m_strCountHint;
            if (!h.empty() && h != "0") bHint = true;
        }
        if (!bHint) {
            tyvBox(TranslateText("#3569"), "", MB_OK | MB_ICONWARNING);
            return;
        }
    }
    CPredmet* pPredmet = SelectedPredmet();
    if (!pPredmet) {
        tyvBox(TranslateText("#3562"), "", MB_OK | MB_ICONWARNING);
        return;
    }
    if (m_lstTriedy.IsEmpty()) {
        tyvBox(TranslateText("#3566"), "", MB_OK | MB_ICONWARNING);
        return;
    }
    m_pPredmet = pPredmet;
    const std::string dissolve = TranslateText("#4295");
    std::array<bool, kCourseGroupRows> dissolved{};
    bool bAnyKept = false;
    for (int i = 0; i < kCourseGroupRows; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const CDialogControl* c = m_comboUcitel[k].GetControl();
        const int n = c->GetCurSel();
        // Item data 0 alone is not enough, because the "#3118" entry has it too; the text decides.
        // The test of n comes first so that no item is asked for when nothing is selected.
        dissolved[k] = n >= 0 && c->GetItemData(n) == 0 && c->GetItemText(n) == dissolve;
        if (dissolved[k] && i < static_cast<int>(m_rows.size())) m_rows[k].m_bDissolve = 1;
        if (!dissolved[k]) bAnyKept = true;
    }
    // Answers false for a group without a row, since the flag lives in the row.
    const auto rowDissolved = [&](int i) {
        return i < static_cast<int>(m_rows.size()) && m_rows[static_cast<std::size_t>(i)].m_bDissolve;
    };
    // The students of a dissolved group go one by one to the kept group with the fewest.
    if (bAnyKept) {
        // Rows past the chosen number of groups neither give nor receive students.
        const int nLimit = std::min(m_nGroups, static_cast<int>(m_rows.size()));
        for (int r = 0; r < nLimit; ++r) {
            if (!rowDissolved(r)) continue;
            CourseRow& from = m_rows[static_cast<std::size_t>(r)];
            for (CObject* p : from.m_lstZiaci) {
                // The target is looked up again for every student, so those just moved count. With
                // kept groups of 5 and 6 and three students to place, the first two go to the
                // first group (a tie goes to the lower index) and the third to the second, which
                // gives 7 and 7.
                int nTarget = -1;
                for (int t = 0; t < nLimit; ++t) {
                    if (t == r || rowDissolved(t)) continue;
                    if (nTarget < 0 || m_rows[static_cast<std::size_t>(t)].m_lstZiaci.GetCount() <
                                           m_rows[static_cast<std::size_t>(nTarget)].m_lstZiaci.GetCount())
                        nTarget = t;
                }
                if (nTarget < 0) continue;
                m_rows[static_cast<std::size_t>(nTarget)].m_lstZiaci.AddTail(p);
                CUcitel* pUcitel = nullptr;
                if (nTarget < kCourseGroupRows) {
                    const CDialogControl* c = m_comboUcitel[static_cast<std::size_t>(nTarget)].GetControl();
                    pUcitel = reinterpret_cast<CUcitel*>(c->GetItemData(c->GetCurSel()));
                }
                // The student's request for this subject takes the name of the new group's teacher
                // as its hint, or an empty one when there is no teacher. Only the first matching
                // request is changed.
                for (CObject* q : static_cast<CZiak*>(p)->m_lstZiakPredmety) {
                    auto* pRequest = static_cast<CZiakPredmet*>(q);
                    if (pRequest->m_pPredmet != pPredmet) continue;
                    pRequest->m_strHintUcitel = pUcitel ? pUcitel->GetName() : std::string();
                    break;
                }
            }
            // The row is emptied only after the loop, which walks this same list.
            from.m_lstZiaci.RemoveAll();
        }
    }
    const CDialogControl* pTerm = GetDlgItem(IDC_COURSE_TERM);
    const CDialogControl* pWeek = GetDlgItem(IDC_COURSE_WEEK);
    auto* pTermDef = DynamicDowncast<CTerm>(m_comboTerms.GetRecordAt(pTerm->GetCurSel()));
    auto* pWeekDef = DynamicDowncast<CTyzden>(m_comboWeeks.GetRecordAt(pWeek->GetCurSel()));
    for (int i = 0; i < m_nGroups; ++i) {
        // For the first 12 groups the combo's state decides, which also covers groups without a
        // row. Later groups have no combo, so only the flag in their row can drop them.
        if (i < kCourseGroupRows ? dissolved[static_cast<std::size_t>(i)] : rowDissolved(i)) continue;
        const bool bRow = i < m_nRows && i < static_cast<int>(m_rows.size());
        CourseRow* pRow = bRow ? &m_rows[static_cast<std::size_t>(i)] : nullptr;
        auto* pHodina = new CHodina;
        pHodina->AttachToRok(m_pRok);
        pHodina->m_pPredmet = pPredmet;
        // A row with its own class makes a lesson for that class alone; otherwise the lesson gets
        // all chosen classes.
        if (pRow && pRow->m_pTrieda)
            pHodina->m_lstSeminarTriedy.AddTail(pRow->m_pTrieda);
        else
            for (CObject* p : m_lstTriedy) pHodina->m_lstSeminarTriedy.AddTail(p);
        pHodina->m_nSeminar = 1;
        // The number is asked for again for each lesson and is one above the subject's highest:
        // after 4 comes 5.
        pHodina->m_nSeminarGroup = pPredmet->GetMaxSeminarGroup() + 1;
        // A count in the field applies to every group. When it is empty, the row's own hint is
        // used unless it is missing or "0", and then the empty text is set.
        if (!count.empty())
            pHodina->SetCountText(count);
        else if (pRow && !pRow->m_strCountHint.empty() && pRow->m_strCountHint != "0")
            pHodina->SetCountText(pRow->m_strCountHint);
        else
            pHodina->SetCountText(count);
        // The term is set and validated before the week is assigned, and the second validation
        // sees both choices together.
        pHodina->m_pTermDef = pTermDef;
        pHodina->ValidateTermTyzdenDen();
        pHodina->m_pTyzdenDef = pWeekDef;
        pHodina->ValidateTermTyzdenDen();
        ParseNumberRange(GetDlgItemText(IDC_COURSE_RANGE), pHodina->m_nMinStudents, pHodina->m_nMaxStudents);
        // All chosen rooms go into slot 0, so the slot count is set to 1. The rebuild comes after
        // the last room is in.
        for (CObject* p : m_lstUcebne)
            m_pRok->MoveUcebnaToSection(pHodina->GetSlotList(0), static_cast<CUcebna*>(p), 5, false);
        pHodina->RebuildSlotUcebna();
        pHodina->m_nSlotCount = 1;
        if (pRow && !pRow->m_strNameHint.empty()) pHodina->SetOwnSubjectText(pRow->m_strNameHint);
        // From the 13th group on there is no combo, so the teacher comes from the row, if it has
        // one.
        if (i >= kCourseGroupRows) {
            if (pRow && pRow->m_pUcitel) pHodina->m_lstUcitelia.AddTail(pRow->m_pUcitel);
        } else {
            const CDialogControl* c = m_comboUcitel[static_cast<std::size_t>(i)].GetControl();
            if (auto* pUcitel = reinterpret_cast<CUcitel*>(c->GetItemData(c->GetCurSel())))
                pHodina->m_lstUcitelia.AddTail(pUcitel);
        }
        // The lesson is in the year before its cards are created and before the students' requests
        // take over its group number.
        m_pRok->AddHodina(pHodina);
        m_pRok->CreateMissingKarta(pHodina);
        m_created.push_back(pHodina);
        if (!pRow) continue;
        for (CObject* p : pRow->m_lstZiaci)
            for (CObject* q : static_cast<CZiak*>(p)->m_lstZiakPredmety) {
                auto* pRequest = static_cast<CZiakPredmet*>(q);
                if (pRequest->m_pPredmet != pPredmet) continue;
                pRequest->SetSeminarGroup(pHodina->m_nSeminarGroup);
                if (m_bRelink) pRequest->RelinkHodina(true);
                break;
            }
    }
    EndDialog(IDOK);
}
