/*
 * Lets the user maintain the views of a school year through three dialogs. The list dialog works
 * directly on the year's own list of views, and its commands end by refilling the list box, so the
 * rows match the year again. A custom view is edited in a second dialog that gathers the name, the
 * classes or teachers and the period range in members of its own, checks the range on OK and only
 * then writes them to the view. A third dialog sets the card texts and colours; it is the only
 * editor for views that are not custom. Each constructor makes sure the templates of all three are
 * registered.
 */
#include "views/dlg/CPohladyDefinujDlg.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CPohlad.h"
#include "records/CTrieda.h"
#include "ui/CVyberDlg.h"

IMPLEMENT_DYNAMIC(CPohladyDefinujDlg, CMLDialog)
IMPLEMENT_DYNAMIC(CPohladDlg, CMLDialog)
IMPLEMENT_DYNAMIC(CCustomizeCardsInPohladDlg, CMLDialog)

namespace {

/// The colour kinds' captions, the index being the kind (0 none).
const char* const kPohladColourKinds[] = {"", "#1011", "#1048", "#1035", "#1101", "#1092", "#2967", "#1608", "#3529"};

void RegisterPohladTemplates() {
    // The static initialiser runs the lambda on the first call only, so each dialog constructor
    // can call this function and the templates are still registered once.
    static const bool bDone = [] {
        CDialogTemplate list;
        list.m_nId = IDD_POHLADY_DEFINUJ;
        list.m_strCaption = "#1161";
        // Control ids need to be unique only within one template: 1002 is the edit button here and
        // the name field in the custom view's template.
        list.m_controls = {
            {IDC_POHLADY_LIST, EControlKind::ListBox, "", "#1162", 0, 0, {}, CRect(0, 0, 240, 200)},
            {IDC_POHLADY_NEW, EControlKind::Button, "#1163", "", 0, DCS_NEWCOLUMN},
            {IDC_POHLADY_EDIT, EControlKind::Button, "#1164"},
            {IDC_POHLADY_DELETE, EControlKind::Button, "#1165"},
            {IDC_POHLADY_SORT, EControlKind::Button, "#2818"},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
        };
        RegisterDialogTemplate(list);

        CDialogTemplate view;
        view.m_nId = IDD_POHLAD;
        view.m_strCaption = "#1149";
        view.m_controls = {
            {IDC_POHLAD_NAME, EControlKind::Edit, "", "#1160"},
            {IDC_POHLAD_CLASSES_RADIO, EControlKind::Radio, "#1158", "", 0, DCS_GROUPSTART},
            {IDC_POHLAD_TEACHERS_RADIO, EControlKind::Radio, "#1038", "", 0, DCS_SAMEROW},
            {IDC_POHLAD_CLASSES_TEXT, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE, {}, CRect(0, 0, 260, 40)},
            {IDC_POHLAD_CLASSES_PICK, EControlKind::Button, "#1054", "", 0, DCS_SAMEROW},
            {IDC_POHLAD_TEACHERS_TEXT, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE, {}, CRect(0, 0, 260, 40)},
            {IDC_POHLAD_TEACHERS_PICK, EControlKind::Button, "#1054", "", 0, DCS_SAMEROW},
            {1051, EControlKind::GroupBox, "#2531"},
            {IDC_POHLAD_FIRST_PERIOD, EControlKind::Edit, "", "#1457", 1051},
            {IDC_POHLAD_LAST_PERIOD, EControlKind::Edit, "", "#1458", 1051},
            {IDC_POHLAD_CARD_TEXTS, EControlKind::Button, "#3089"},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1007", "", 0, DCS_SAMEROW},
        };
        RegisterDialogTemplate(view);

        CDialogTemplate cards;
        cards.m_nId = IDD_CUSTOMIZE_CARDS;
        cards.m_strCaption = "#3089";
        // The text and colour lists use consecutive ids from their first one, because OnInitDialog
        // and OnOK reach them as first id plus index.
        cards.m_controls = {
            {1052, EControlKind::GroupBox, "#2542"},
            {IDC_CUSTOMIZE_TEXT1, EControlKind::DropDownList, "", "1", 1052},
            {IDC_CUSTOMIZE_TEXT1 + 1, EControlKind::DropDownList, "", "2", 1052},
            {IDC_CUSTOMIZE_TEXT1 + 2, EControlKind::DropDownList, "", "3", 1052},
            {1053, EControlKind::GroupBox, "#2219"},
            {IDC_CUSTOMIZE_COLOR1, EControlKind::DropDownList, "", "1", 1053},
            {IDC_CUSTOMIZE_COLOR1 + 1, EControlKind::DropDownList, "", "2", 1053},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1007", "", 0, DCS_SAMEROW},
        };
        RegisterDialogTemplate(cards);
        return true;
    }();
    (void)bDone;
}

// Gives the sort key for a view's name. The lambda takes unsigned char because std::tolower is
// undefined for negative values, which a plain char can hold for letters outside ASCII.
std::string PohladLowerName(const CPohlad* p) {
    std::string s = p->GetName();
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

// --- the views list ---------------------------------------------------------------------------------

CPohladyDefinujDlg::CPohladyDefinujDlg(CRok* pRok, CWnd* pParent)
    : CMLDialog(IDD_POHLADY_DEFINUJ, pParent), m_pRok(pRok) {
    RegisterPohladTemplates();
    OnCommandHandler(IDC_POHLADY_NEW, BN_CLICKED, [this] { OnNew(); });
    OnCommandHandler(IDC_POHLADY_EDIT, BN_CLICKED, [this] { OnEdit(); });
    OnCommandHandler(IDC_POHLADY_DELETE, BN_CLICKED, [this] { OnDelete(); });
    OnCommandHandler(IDC_POHLADY_SORT, BN_CLICKED, [this] { OnSort(); });
    OnCommandHandler(IDC_POHLADY_LIST, LBN_DBLCLK, [this] { OnEdit(); });
}

// Without a year the dialog closes at once as cancelled, before FillList would dereference the
// null pointer.
bool CPohladyDefinujDlg::OnInitDialog() {
    if (!m_pRok) {
        EndDialog(IDCANCEL);
        return false;
    }
    CMLDialog::OnInitDialog();
    FillList();
    return true;
}

// Rebuilds the list box from the year. Obsolete views are skipped, so a row number is not an index
// into m_lstPohlady; each row therefore carries its view's pointer. The selection goes to the
// year's current view, not to the row selected before the refill.
void CPohladyDefinujDlg::FillList() {
    CDialogControl* pList = GetDlgItem(IDC_POHLADY_LIST);
    pList->ResetContent();
    for (CPohlad* pPohlad : m_pRok->m_lstPohlady) {
        if (pPohlad->m_nType == PohladObsolete) continue;
        const int n = pList->AddString(pPohlad->GetName());
        pList->SetItemDataPtr(n, pPohlad);
        if (pPohlad == m_pRok->GetCurrentPohlad()) pList->SetCurSel(n);
    }
}

// Null when no row is selected; callers must check for it. The pointer comes from the row's item
// data and is valid only until that view is deleted, which is why OnDelete refills the list
// straight afterwards.
CPohlad* CPohladyDefinujDlg::GetSelectedPohlad() {
    CDialogControl* pList = GetDlgItem(IDC_POHLADY_LIST);
    const int n = pList->GetCurSel();
    return n < 0 ? nullptr : static_cast<CPohlad*>(pList->GetItemDataPtr(n));
}

void CPohladyDefinujDlg::OnNew() {
    auto* pPohlad = new CPohlad(PohladCustom);
    // The owner must be set before the dialog opens, since CPohladDlg reads the year through the
    // view for the default period range and for its pickers.
    pPohlad->AttachOwner(m_pRok);
    pPohlad->m_nRowHeightPercent = 100;
    pPohlad->UpdateObjectKinds();
    // A new view starts with all classes of the year as rows, so it also opens with the classes
    // option checked.
    for (CTrieda* p : m_pRok->m_lstTriedy) pPohlad->m_classes.AddTail(p);
    CPohladDlg dlg(pPohlad, this);
    // Until Add, the new view belongs to this method: OK hands it to the year's list, and any
    // other result deletes it. The object kinds are updated again after OK because the rows may
    // have been changed, and the dialog itself does so only on a switch between classes and
    // teachers.
    if (dlg.DoModal() == IDOK) {
        m_pRok->m_lstPohlady.Add(pPohlad);
        pPohlad->UpdateObjectKinds();
    } else {
        delete pPohlad;
    }
    FillList();
}

void CPohladyDefinujDlg::OnEdit() {
    CPohlad* pPohlad = GetSelectedPohlad();
    if (!pPohlad) return;
    // Only a custom view has an editable name, rows and range; every other type goes straight to
    // the card texts and colours.
    if (pPohlad->m_nType == PohladCustom) {
        CPohladDlg dlg(pPohlad, this);
        dlg.DoModal();
    } else {
        CCustomizeCardsInPohladDlg dlg(pPohlad);
        dlg.DoModal();
    }
    FillList();
}

void CPohladyDefinujDlg::OnDelete() {
    CPohlad* pPohlad = GetSelectedPohlad();
    // Only custom views can be deleted; the built-in ones are refused without a word.
    if (!pPohlad || pPohlad->m_nType != PohladCustom) return;
    // This is asked before the view is removed. The year must get another current view before the
    // delete, or it would keep a pointer to a freed object. The replacement is the first view
    // left, or null when the list is empty.
    const bool bCurrent = m_pRok->GetCurrentPohlad() == pPohlad;
    m_pRok->m_lstPohlady.Remove(pPohlad);
    if (bCurrent) m_pRok->SetCurrentPohlad(m_pRok->m_lstPohlady.GetCount() ? m_pRok->m_lstPohlady.GetAt(0) : nullptr);
    delete pPohlad;
    FillList();
}

// Splits the views into two groups, empties the list and adds them back. For example, custom
// "zeta", a built-in view, custom "Alpha" becomes the built-in view, "Alpha", "zeta". The same
// objects are put back, so this relies on Clear dropping the entries without deleting the views.
void CPohladyDefinujDlg::SortPohlady(CRok& rok) {
    std::vector<CPohlad*> builtIn;
    std::vector<CPohlad*> custom;
    for (CPohlad* p : rok.m_lstPohlady) (p->m_nType == PohladCustom ? custom : builtIn).push_back(p);
    // The sort has to be stable: "Blue" and "blue" give the same key and must stay in the order
    // they had.
    std::stable_sort(custom.begin(), custom.end(),
                     [](const CPohlad* a, const CPohlad* b) { return PohladLowerName(a) < PohladLowerName(b); });
    rok.m_lstPohlady.Clear();
    for (CPohlad* p : builtIn) rok.m_lstPohlady.Add(p);
    for (CPohlad* p : custom) rok.m_lstPohlady.Add(p);
}

void CPohladyDefinujDlg::OnSort() {
    SortPohlady(*m_pRok);
    FillList();
}

// --- the custom view ---------------------------------------------------------------------------------

CPohladDlg::CPohladDlg(CPohlad* pPohlad, CWnd* pParent)
    : CMLDialog(IDD_POHLAD, pParent),
      m_pPohlad(pPohlad),
      m_classes(pPohlad->m_classes),
      m_teachers(pPohlad->m_teachers) {
    RegisterPohladTemplates();
    OnCommandHandler(IDC_POHLAD_CLASSES_RADIO, BN_CLICKED, [this] { ShowRowKindControls(); });
    OnCommandHandler(IDC_POHLAD_TEACHERS_RADIO, BN_CLICKED, [this] { ShowRowKindControls(); });
    OnCommandHandler(IDC_POHLAD_CLASSES_PICK, BN_CLICKED, [this] { OnPickClasses(); });
    OnCommandHandler(IDC_POHLAD_TEACHERS_PICK, BN_CLICKED, [this] { OnPickTeachers(); });
    OnCommandHandler(IDC_POHLAD_CARD_TEXTS, BN_CLICKED, [this] { OnCardTexts(); });
}

bool CPohladDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    // The row kind is not read from a separate setting: a view with any teachers opens as a
    // teacher view, and one without them as a class view. OnOK keeps this readable by emptying the
    // list that was not chosen.
    const bool bTeachers = !m_pPohlad->m_teachers.IsEmpty();
    CheckDlgButton(IDC_POHLAD_TEACHERS_RADIO, bTeachers ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_POHLAD_CLASSES_RADIO, bTeachers ? BST_UNCHECKED : BST_CHECKED);
    ShowRowKindControls();
    FillNames();
    return true;
}

// Swaps the visible text and pick button to the chosen row kind. The hidden working list keeps its
// contents, so switching to the other option and back loses no picks before OK.
void CPohladDlg::ShowRowKindControls() {
    const bool bClasses = IsDlgButtonChecked(IDC_POHLAD_CLASSES_RADIO) == BST_CHECKED;
    for (int nId : {IDC_POHLAD_CLASSES_TEXT, IDC_POHLAD_CLASSES_PICK})
        GetDlgItem(nId)->ShowWindow(bClasses ? SW_SHOW : SW_HIDE);
    for (int nId : {IDC_POHLAD_TEACHERS_TEXT, IDC_POHLAD_TEACHERS_PICK})
        GetDlgItem(nId)->ShowWindow(bClasses ? SW_HIDE : SW_SHOW);
}

void CPohladDlg::FillNames() {
    SetDlgItemText(IDC_POHLAD_CLASSES_TEXT, m_classes.GetNamesText(", ", true));
    SetDlgItemText(IDC_POHLAD_TEACHERS_TEXT, m_teachers.GetNamesText(", ", true));
}

// Runs in both directions: when the dialog is filled it shows the view's values, and when it is
// read it puts the typed ones into this dialog's members. A stored -1 stands for the year's own
// limit and is shown as that number.
void CPohladDlg::DoDataExchange(CDataExchange* pDX) {
    CMLDialog::DoDataExchange(pDX);
    const CRok* pRok = m_pPohlad->m_pRok;
    const int nFirstOfYear = pRok ? pRok->GetFirstPeriod() : 1;
    // Periods run up to the count minus one, so a count of 9 makes 8 the last period.
    const int nLastOfYear = pRok ? pRok->GetPeriodCount() - 1 : 0;
    std::string name = m_pPohlad->GetName();
    DDX_Text(pDX, IDC_POHLAD_NAME, name);
    if (!pDX->m_bSaveAndValidate) {
        // A stored first period outside 1 to 32 is treated as following the year, so 40 becomes -1
        // and the field shows the year's first period.
        if (m_pPohlad->m_nFirstPeriod < 1 || m_pPohlad->m_nFirstPeriod > 32) m_pPohlad->m_nFirstPeriod = -1;
        SetItemNumber(IDC_POHLAD_FIRST_PERIOD,
                      m_pPohlad->m_nFirstPeriod == -1 ? nFirstOfYear : m_pPohlad->m_nFirstPeriod);
        if (m_pPohlad->m_nLastPeriod > 32 || m_pPohlad->m_nLastPeriod < -1) m_pPohlad->m_nLastPeriod = -1;
        SetItemNumber(IDC_POHLAD_LAST_PERIOD, m_pPohlad->m_nLastPeriod == -1 ? nLastOfYear : m_pPohlad->m_nLastPeriod);
        return;
    }
    // Read only: the view takes the values on OK, once they are checked.
    m_strName = name;
    const int nFirst = GetItemNumber(IDC_POHLAD_FIRST_PERIOD);
    // A number equal to the year's limit is turned back into -1, so the view keeps following the
    // year if its periods change later. With a year that starts at 1, typing 1 gives -1, while
    // typing 2 stays 2.
    m_nFirstPeriod = nFirst == nFirstOfYear ? -1 : nFirst;
    const int nLast = GetItemNumber(IDC_POHLAD_LAST_PERIOD);
    m_nLastPeriod = nLast == nLastOfYear ? -1 : nLast;
}

void CPohladDlg::OnPickClasses() {
    if (!m_pPohlad->m_pRok) return;
    // The picker works on this dialog's copy, not on the view's list, so cancelling this dialog
    // drops the picks. It needs a year to choose from, hence the check above.
    CVyberDlg dlg(m_pPohlad->m_pRok, VyberTriedy, &m_classes);
    if (dlg.DoModal() == IDOK) FillNames();
}

void CPohladDlg::OnPickTeachers() {
    if (!m_pPohlad->m_pRok) return;
    CVyberDlg dlg(m_pPohlad->m_pRok, VyberUcitelia, &m_teachers);
    if (dlg.DoModal() == IDOK) FillNames();
}

void CPohladDlg::OnCardTexts() {
    CCustomizeCardsInPohladDlg dlg(m_pPohlad, this);
    dlg.DoModal();
}

// UpdateData comes first because it runs DoDataExchange, which fills m_strName and the two period
// members used below.
void CPohladDlg::OnOK() {
    if (!UpdateData(true)) return;
    // Check the range before anything reaches the view: a refused range keeps the dialog open,
    // and a Cancel after it must leave the view as it was.
    const CRok* pRok = m_pPohlad->m_pRok;
    // Numbers outside the range are not reported; they fall back to the year's limit, so a first
    // period of 33 becomes -1.
    if (m_nFirstPeriod > 32 || m_nFirstPeriod < 1) m_nFirstPeriod = -1;
    if (m_nLastPeriod > 32 || m_nLastPeriod < -1) m_nLastPeriod = -1;
    // Replaces -1 by the real period numbers, for the comparison only; the members keep -1 for
    // storing. With a year of periods 1 to 8, a first period of 5 and an untouched last one
    // compare as 5 and 8 and pass, while 5 and 3 are refused.
    const int nFirst = m_nFirstPeriod == -1 ? (pRok ? pRok->GetFirstPeriod() : 1) : m_nFirstPeriod;
    const int nLast = m_nLastPeriod == -1 ? (pRok ? pRok->GetPeriodCount() - 1 : 0) : m_nLastPeriod;
    if (nLast < nFirst) {
        tyvBox(TranslateText("#2531") + ": " + TranslateText("#1452") + " > " + TranslateText("#1456"), "",
               MB_OK | MB_ICONWARNING);
        return;
    }
    m_pPohlad->SetName(m_strName);
    m_pPohlad->m_nFirstPeriod = m_nFirstPeriod;
    m_pPohlad->m_nLastPeriod = m_nLastPeriod;
    // Taken before the lists are replaced, to be compared with the kind they give afterwards.
    const int nOldKind = m_pPohlad->GetRowObjectType();
    const bool bClasses = IsDlgButtonChecked(IDC_POHLAD_CLASSES_RADIO) == BST_CHECKED;
    // Only the chosen kind's list is written and the other is emptied, so a view does not end up
    // with both classes and teachers.
    if (bClasses)
        m_pPohlad->m_classes = m_classes;
    else
        m_pPohlad->m_classes.RemoveAll();
    if (!bClasses)
        m_pPohlad->m_teachers = m_teachers;
    else
        m_pPohlad->m_teachers.RemoveAll();
    // The object kinds are updated only when the rows really went from teachers to classes or
    // back; changing which classes are shown leaves them alone.
    const int nNewKind = m_pPohlad->GetRowObjectType();
    if ((nOldKind == ObjectTypeTeacher && nNewKind == ObjectTypeClass) ||
        (nOldKind == ObjectTypeClass && nNewKind == ObjectTypeTeacher))
        m_pPohlad->UpdateObjectKinds();
    EndDialog(IDOK);
}

// --- card texts and colours ----------------------------------------------------------------------------

CCustomizeCardsInPohladDlg::CCustomizeCardsInPohladDlg(CPohlad* pPohlad, CWnd* pParent)
    : CMLDialog(IDD_CUSTOMIZE_CARDS, pParent), m_pPohlad(pPohlad) {
    RegisterPohladTemplates();
}

// The order of the numbers is the order of the rows in the drop-down lists, so it differs from the
// numbering: in the last set, row 7 is kind 14. Callers must keep the kind with the row instead of
// using the row number.
std::vector<int> CCustomizeCardsInPohladDlg::GetTextKinds(int nType) {
    if (nType == PohladLessonGrid) return {0, 1, 2, 3, 4, 5, 6, 7, 9, 14};
    if (nType == PohladSeminarColumns || nType == PohladSeminarPicks || nType == PohladSeminarDivisions) {
        std::vector<int> all;
        for (int i = 0; i <= 15; ++i) all.push_back(i);
        return all;
    }
    return {0, 1, 2, 3, 4, 5, 6, 14, 9, 15};
}

bool CCustomizeCardsInPohladDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    const std::vector<int> kinds = GetTextKinds(m_pPohlad->m_nType);
    for (int i = 0; i < 3; ++i) {
        CDialogControl* pCombo = GetDlgItem(IDC_CUSTOMIZE_TEXT1 + i);
        pCombo->ResetContent();
        for (int nKind : kinds) {
            const int n = pCombo->AddString(CPohlad::GetCardContentItemName(nKind));
            pCombo->SetItemData(n, static_cast<std::uintptr_t>(nKind));
            // A stored kind that this view type does not offer matches no row, so nothing is
            // selected here for that line.
            if (nKind == m_pPohlad->m_nCardText[i]) pCombo->SetCurSel(n);
        }
    }
    for (int i = 0; i < 2; ++i) {
        CDialogControl* pCombo = GetDlgItem(IDC_CUSTOMIZE_COLOR1 + i);
        pCombo->ResetContent();
        // Captions are added in kind order, so the row number is the colour kind and no item data
        // is needed. The empty caption of kind 0 is added as it is, without a translation lookup.
        for (const char* pszText : kPohladColourKinds) pCombo->AddString(*pszText ? TranslateText(pszText) : "");
        pCombo->SetCurSel(m_pPohlad->m_nCardColor[i]);
    }
    return true;
}

void CCustomizeCardsInPohladDlg::OnOK() {
    for (int i = 0; i < 3; ++i) {
        const CDialogControl* pCombo = GetDlgItem(IDC_CUSTOMIZE_TEXT1 + i);
        // With no row selected the line keeps the kind it had, so a kind missing from the list
        // survives an OK.
        if (const int n = pCombo->GetCurSel(); n >= 0)
            m_pPohlad->m_nCardText[i] = static_cast<int>(pCombo->GetItemData(n));
    }
    // The row number is stored directly because the colour lists were filled in kind order.
    for (int i = 0; i < 2; ++i) m_pPohlad->m_nCardColor[i] = GetDlgItem(IDC_CUSTOMIZE_COLOR1 + i)->GetCurSel();
    EndDialog(IDOK);
}
