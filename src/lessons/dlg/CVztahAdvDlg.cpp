/*
 * Edits one advanced rule on a working copy, m_copy, and writes it to the caller's rule in OnOK
 * alone. Controls feed the copy either through DoDataExchange or through small handlers, and the
 * Refresh methods then derive texts and visibility from the copy, so the copy must be updated
 * before they run. OnInitDialog fills the lists before the final load, because type, importance
 * and apply-to are stored by way of list positions. The two positions grids keep their edits until
 * OnOK stores them.
 */
#include "lessons/dlg/CVztahAdvDlg.h"

#include <initializer_list>
#include <string>

#include "model/CObdobie.h"
#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CVolno.h"
#include "records/dlg/CVolnoDlg.h"
#include "ui/CPopupMenu.h"
#include "ui/CVyberDlg.h"

IMPLEMENT_DYNAMIC(CVztahyAdvDlg, CMLDialog)

namespace {

// The order in which the type list shows the rule types: the index is the place in the list, the
// value is the type number. The table holds each number from 0 to 81 once. Reordering it changes
// the display only, since both directions of the exchange translate through it.
constexpr int kAdvTypeOrder[] = {81, 60, 16, 36, 15, 9,  0,  74, 3,  29, 10, 12, 38, 13, 31, 57, 18, 19, 20, 73, 48,
                                 4,  5,  69, 70, 67, 68, 28, 23, 6,  55, 56, 7,  8,  17, 78, 39, 24, 25, 80, 58, 79,
                                 54, 51, 72, 50, 71, 43, 26, 27, 75, 77, 21, 1,  22, 11, 76, 14, 30, 34, 40, 41, 42,
                                 37, 49, 32, 33, 2,  35, 65, 66, 44, 45, 46, 47, 52, 53, 61, 59, 62, 63, 64};
// A new type must get a place here as well. The assertion compares lengths only, so a number
// entered twice would pass it.
static_assert(sizeof(kAdvTypeOrder) / sizeof(kAdvTypeOrder[0]) == CVztahAdv::kTypeCount);

// The inverse of kAdvTypeOrder: type 16 gives place 2. A number that is not in the table, such as
// -1, gives -1, which as a selection means that nothing is chosen.
int AdvTypePlace(int nType) {
    for (int i = 0; i < CVztahAdv::kTypeCount; ++i)
        if (kAdvTypeOrder[i] == nType) return i;
    return -1;
}

/// The size of each positions grid in the dialog; side by side the two are narrower, so that
/// beside them on a 1024 pixel screen the rule's name reads whole in its list.
constexpr CSize kAdvGridSize(330, 170);
constexpr CSize kAdvGridSizeOfTwo(250, 170);

void RegisterVztahAdvTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_VZTAH_ADV;
        t.m_strCaption = "#2929";
        const int nType = IDC_ADV_TYPE_GROUP;
        const int nApply = IDC_ADV_APPLY_GROUP;
        const int nImportance = IDC_ADV_IMPORTANCE_GROUP;
        const int nNote = IDC_ADV_NOTE_GROUP;
        const int nObjects = IDC_ADV_OBJECTS_GROUP;
        constexpr unsigned kText = DCS_NOTRANSLATE | DCS_SAMEROW;
        // Each group box id is also the parent id of the controls inside it. The controls with
        // empty captions get their texts in OnInitDialog and the Refresh methods, and the two
        // OwnerDraw entries are placeholders that the positions grids take over.
        t.m_controls = {
            {nType, EControlKind::GroupBox, "#3062"},
            {IDC_ADV_TYPE, EControlKind::DropDownList, "", "", nType, DCS_NOTRANSLATE},
            {IDC_ADV_PARAM1_LABEL, EControlKind::Static, "", "", nType, DCS_NOTRANSLATE},
            {IDC_ADV_PARAM1, EControlKind::ComboBox, "", "", nType, DCS_NOTRANSLATE},
            {IDC_ADV_PARAM2, EControlKind::ComboBox, "", "", nType, DCS_NOTRANSLATE | DCS_SAMEROW | DCS_HIDDEN},
            {IDC_ADV_DESCRIPTION, EControlKind::Static, "", "", nType, DCS_NOTRANSLATE},
            {nApply, EControlKind::GroupBox, "#3061"},
            {IDC_ADV_APPLY_TO, EControlKind::DropDownList, "", "", nApply, DCS_NOTRANSLATE},
            {IDC_ADV_STUDENTS, EControlKind::Check, "#4292", "", nApply},
            {nImportance, EControlKind::GroupBox, "#3063"},
            {IDC_ADV_IMPORTANCE, EControlKind::DropDownList, "", "", nImportance, DCS_NOTRANSLATE},
            {IDC_ADV_ACTIVE, EControlKind::Button, "#3773", "", nImportance, DCS_SAMEROW},
            {nNote, EControlKind::GroupBox, "#2560"},
            {IDC_ADV_NOTE, EControlKind::Edit, "", "", nNote},
            {nObjects, EControlKind::GroupBox, "#3508", "", 0, DCS_NEWCOLUMN},
            {IDC_ADV_TEACHERS_A, EControlKind::Button, "", "", nObjects, DCS_NOTRANSLATE},
            {IDC_ADV_TEACHERS_A_TEXT, EControlKind::Static, "", "", nObjects, kText},
            {IDC_ADV_CLASSES_A, EControlKind::Button, "", "", nObjects, DCS_NOTRANSLATE},
            {IDC_ADV_CLASSES_A_TEXT, EControlKind::Static, "", "", nObjects, kText},
            {IDC_ADV_SUBJECTS_A, EControlKind::Button, "", "", nObjects, DCS_NOTRANSLATE},
            {IDC_ADV_SUBJECTS_A_TEXT, EControlKind::Static, "", "", nObjects, kText},
            {IDC_ADV_FILTER_A, EControlKind::Button, "", "", nObjects, DCS_NOTRANSLATE},
            {IDC_ADV_FILTER_A_TEXT, EControlKind::Static, "", "", nObjects, kText},
            {IDC_ADV_TEACHERS_B, EControlKind::Button, "", "", nObjects, DCS_NOTRANSLATE},
            {IDC_ADV_TEACHERS_B_TEXT, EControlKind::Static, "", "", nObjects, kText},
            {IDC_ADV_CLASSES_B, EControlKind::Button, "", "", nObjects, DCS_NOTRANSLATE},
            {IDC_ADV_CLASSES_B_TEXT, EControlKind::Static, "", "", nObjects, kText},
            {IDC_ADV_SUBJECTS_B, EControlKind::Button, "", "", nObjects, DCS_NOTRANSLATE},
            {IDC_ADV_SUBJECTS_B_TEXT, EControlKind::Static, "", "", nObjects, kText},
            {IDC_ADV_FILTER_B, EControlKind::Button, "", "", nObjects, DCS_NOTRANSLATE},
            {IDC_ADV_FILTER_B_TEXT, EControlKind::Static, "", "", nObjects, kText},
            {IDC_ADV_ROOMS, EControlKind::Button, "", "", nObjects, DCS_NOTRANSLATE},
            {IDC_ADV_ROOMS_TEXT, EControlKind::Static, "", "", nObjects, kText},
            {IDC_ADV_POSITIONS_A, EControlKind::OwnerDraw, "", "", 0, DCS_NOTRANSLATE},
            {IDC_ADV_POSITIONS_B, EControlKind::OwnerDraw, "", "", 0, DCS_NOTRANSLATE | DCS_SAMEROW},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1007"},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

/// The class-filter choices the generator applies: lessons of the whole class, of a
/// division's first group and of its further groups.
struct SAdvFilterChoice {
    // A single bit, so that several choices fit in one filter number; it also serves as the value
    // of the menu command.
    int nBit;
    const char* pszText;
};
constexpr SAdvFilterChoice kAdvFilterChoices[] = {
    {256, "Lessons of the whole class"},
    {512, "Lessons of a first group"},
    {1024, "Lessons of further groups"},
};

}  // namespace

// Joins the texts of the set bits in table order: 1280 (256 + 1024) gives "Lessons of the whole
// class, Lessons of further groups". Zero gives an empty text, and bits outside the table are
// ignored.
std::string GetAdvClassFilterText(int nFilter) {
    std::string text;
    for (const SAdvFilterChoice& c : kAdvFilterChoices)
        if (nFilter & c.nBit) text += (text.empty() ? "" : ", ") + std::string(c.pszText);
    return text;
}

// Flips the chosen bit and keeps the others: 1280 with choice 256 becomes 1024, and the same
// choice again restores 1280. A choice of zero or less, such as the menu's -1, clears the whole
// filter.
int ApplyAdvClassFilterChoice(int nFilter, int nChoice) {
    if (nChoice <= 0) return 0;
    return nFilter ^ nChoice;
}

namespace {}  // namespace

// A null rule is accepted here and turned away in OnInitDialog. The handlers work on m_copy, never
// on the caller's rule.
CVztahyAdvDlg::CVztahyAdvDlg(CVztahAdv* pVztah, CWnd* pParent) : CMLDialog(IDD_VZTAH_ADV, pParent), m_pVztah(pVztah) {
    RegisterVztahAdvTemplate();
    if (m_pVztah) m_copy.CopyFrom(*m_pVztah);
    OnCommandHandler(IDC_ADV_TYPE, CBN_SELCHANGE, [this] { OnTypeChanged(); });
    for (int nId : {IDC_ADV_PARAM1, IDC_ADV_PARAM2, IDC_ADV_APPLY_TO})
        OnCommandHandler(nId, CBN_SELCHANGE, [this] {
            // The exchange must come first: RefreshVisibility reads the apply-to value from the
            // copy, not from the control.
            UpdateData(true);
            RefreshVisibility();
        });
    // Stored directly without a full exchange, as neither texts nor visibility depend on the
    // importance.
    OnCommandHandler(IDC_ADV_IMPORTANCE, CBN_SELCHANGE,
                     [this] { m_copy.m_nImportance = GetDlgItem(IDC_ADV_IMPORTANCE)->GetCurSel(); });
    OnCommandHandler(IDC_ADV_STUDENTS, BN_CLICKED, [this] {
        // Set before the refresh, which picks the caption and text of the classes A button by this
        // flag.
        m_copy.m_bZiaci = IsDlgButtonChecked(IDC_ADV_STUDENTS) == BST_CHECKED ? 1 : 0;
        RefreshStudentControls();
    });
    // A plain button has no check state, so the flag lives in the copy and RefreshVisibility shows
    // it through the caption.
    OnCommandHandler(IDC_ADV_ACTIVE, BN_CLICKED, [this] {
        m_copy.m_bEnabled = !m_copy.m_bEnabled;
        RefreshVisibility();
    });
    // One handler serves all seven buttons. The id is captured by value because the loop variable
    // is gone when the click arrives.
    for (int nId : {IDC_ADV_TEACHERS_A, IDC_ADV_TEACHERS_B, IDC_ADV_CLASSES_A, IDC_ADV_CLASSES_B, IDC_ADV_SUBJECTS_A,
                    IDC_ADV_SUBJECTS_B, IDC_ADV_ROOMS})
        OnCommandHandler(nId, BN_CLICKED, [this, nId] { OnPick(nId); });
    OnCommandHandler(IDC_ADV_FILTER_A, BN_CLICKED, [this] { OnClassFilter(false); });
    OnCommandHandler(IDC_ADV_FILTER_B, BN_CLICKED, [this] { OnClassFilter(true); });
}

CVztahyAdvDlg::~CVztahyAdvDlg() = default;

// Hands out the static table itself, so the caller must not free it and the pointer stays valid
// while the program runs.
const int* CVztahyAdvDlg::GetTypeOrder(int& nCount) {
    nCount = CVztahAdv::kTypeCount;
    return kAdvTypeOrder;
}

bool CVztahyAdvDlg::OnInitDialog() {
    // Everything below needs the school year of the copy and OnOK writes through m_pVztah, so the
    // dialog ends as cancelled when either is absent.
    if (!m_pVztah || !m_copy.m_pRok) {
        EndDialog(IDCANCEL);
        return false;
    }
    CMLDialog::OnInitDialog();
    CRok* pRok = m_copy.m_pRok;
    // Both grids below take raw pointers to these objects, so they must be in place before
    // makeGrid runs.
    if (!m_copy.m_pPositionsA || !m_copy.m_pPositionsB) m_copy.SetOwner(pRok);
    // The positions grids of the first term and week.
    const CTerm* pTerm = pRok->FindTermByIndex(0);
    const CTyzden* pTyzden = pRok->FindTyzdenByIndex(0);
    // A missing term, or one with an empty mask, falls back to mask 1; the week below does the
    // same.
    const int nTermMask = pTerm && pTerm->GetFirstMask() ? pTerm->GetFirstMask() : 1;
    const int nWeekMask = pTyzden && pTyzden->GetFirstMask() ? pTyzden->GetFirstMask() : 1;
    // The dialog owns the grid through the unique_ptr member, while the control registration gets
    // only a raw pointer. The grid edits the positions object of the copy, which therefore must
    // outlive it.
    const auto makeGrid = [&](std::unique_ptr<CVolnoCtrl>& pGrid, CVolno* pVolno, int nId) {
        pGrid = std::make_unique<CVolnoCtrl>(pRok, pRok->GetDenCount());
        pGrid->Create(pVolno);
        pGrid->LoadBlock(nTermMask, nWeekMask);
        pGrid->m_preferred = kAdvGridSize;
        pGrid->Layout(CRect(CPoint(0, 0), kAdvGridSize));
        AddSubclassedControl(nId, pGrid.get());
        pGrid->m_pControl = GetDlgItem(nId);
    };
    makeGrid(m_pGridA, m_copy.m_pPositionsA.get(), IDC_ADV_POSITIONS_A);
    makeGrid(m_pGridB, m_copy.m_pPositionsB.get(), IDC_ADV_POSITIONS_B);

    if (CDialogControl* pType = GetDlgItem(IDC_ADV_TYPE)) {
        pType->ResetContent();
        // Lines are added in table order because the exchange turns the selected index back into a
        // type through the same table. Index 2 reads as the name of type 16 followed by " (#16)";
        // kTypeNone gets an empty line.
        for (int nType : kAdvTypeOrder)
            pType->AddString(nType == CVztahAdv::kTypeNone
                                 ? std::string()
                                 : CVztahAdv::GetTypeName(nType) + " (#" + std::to_string(nType) + ")");
    }
    if (CDialogControl* p1 = GetDlgItem(IDC_ADV_PARAM1)) {
        p1->ResetContent();
        // Offers 0 to 50, so here the index equals the number.
        for (int n = 0; n <= 50; ++n) p1->AddString(std::to_string(n));
    }
    if (CDialogControl* p2 = GetDlgItem(IDC_ADV_PARAM2)) {
        p2->ResetContent();
        for (int n = 0; n <= 10; ++n) p2->AddString(std::to_string(n));
    }
    // The first parameter and the note get their stored values in this method only; the load half
    // of DoDataExchange leaves both alone.
    SetItemNumber(IDC_ADV_PARAM1, m_copy.m_nParam1);
    SetItemNumber(IDC_ADV_PARAM2, m_copy.m_nParam2);
    if (CDialogControl* pImportance = GetDlgItem(IDC_ADV_IMPORTANCE)) {
        pImportance->ResetContent();
        // The index is stored as m_nImportance, 0 to 4, so the order of these texts is part of the
        // data.
        for (const char* pszText : {"#3065", "#3064", "#3066", "#3073", "#2976"})
            pImportance->AddString(TranslateText(pszText));
    }
    if (CDialogControl* pApply = GetDlgItem(IDC_ADV_APPLY_TO)) {
        pApply->ResetContent();
        // The index is the apply-to value that DoDataExchange stores and RefreshVisibility
        // switches on.
        for (int n = 0; n < CVztahAdv::kApplyToCount; ++n) pApply->AddString(CVztahAdv::GetApplyToName(n));
    }
    const std::string pick = TranslateText("#1299") + ": ";
    SetDlgItemText(IDC_ADV_TEACHERS_A, pick + TranslateText("#1038") + " A");
    SetDlgItemText(IDC_ADV_TEACHERS_B, pick + TranslateText("#1038") + " B");
    SetDlgItemText(IDC_ADV_SUBJECTS_A, pick + TranslateText("#1021") + " A");
    SetDlgItemText(IDC_ADV_SUBJECTS_B, pick + TranslateText("#1021") + " B");
    SetDlgItemText(IDC_ADV_CLASSES_B, pick + TranslateText("#1026") + " B");
    SetDlgItemText(IDC_ADV_ROOMS, pick + TranslateText("#1085"));
    SetDlgItemText(IDC_ADV_FILTER_A, TranslateText("#3108") + " A");
    SetDlgItemText(IDC_ADV_FILTER_B, TranslateText("#3108") + " B");
    CheckDlgButton(IDC_ADV_STUDENTS, m_copy.m_bZiaci ? BST_CHECKED : BST_UNCHECKED);
    // Also sets the caption of the classes A button, which is left out above because it depends on
    // the students flag.
    RefreshStudentControls();
    SetDlgItemText(IDC_ADV_NOTE, m_copy.m_strNote);
    SetDlgItemText(IDC_ADV_PARAM1_LABEL, CVztahAdv::GetParamLabel(m_copy.m_nType));
    SetDlgItemText(IDC_ADV_DESCRIPTION, CVztahAdv::GetTypeDescription(m_copy.m_nType));
    RefreshVisibility();
    // Comes after the lists are filled, since selecting an index needs its line to exist.
    UpdateData(false);
    return true;
}

// Saving reads every value from the controls into the copy; loading sets the selections, the
// filter texts and the selection texts from it.
void CVztahyAdvDlg::DoDataExchange(CDataExchange* pDX) {
    CMLDialog::DoDataExchange(pDX);
    CVztahAdv& v = m_copy;
    if (v.m_pRok) v.m_pRok->SetModified();
    const auto selection = [this](int nId) {
        const CDialogControl* p = GetDlgItem(nId);
        return p ? p->GetCurSel() : -1;
    };
    if (pDX->m_bSaveAndValidate) {
        const int nPlace = selection(IDC_ADV_TYPE);
        // Index 2 stores type 16. No selection stores -1, which the rest of the dialog treats like
        // kTypeNone.
        v.m_nType = nPlace >= 0 && nPlace < CVztahAdv::kTypeCount ? kAdvTypeOrder[nPlace] : -1;
        v.m_nParam1 = GetItemNumber(IDC_ADV_PARAM1);
        v.m_nParam2 = GetItemNumber(IDC_ADV_PARAM2);
        v.m_nImportance = selection(IDC_ADV_IMPORTANCE);
        v.m_nApplyTo = selection(IDC_ADV_APPLY_TO);
        // Students can stand in for classes only with a type that has no side A or with apply-to
        // 5. The test needs the type and apply-to just read, so it must stay below them.
        if (!CVztahAdv::HasNoSideA(v.m_nType) && v.m_nApplyTo != 5) {
            v.m_bZiaci = 0;
            CheckDlgButton(IDC_ADV_STUDENTS, BST_UNCHECKED);
        }
        v.m_strNote = GetDlgItemText(IDC_ADV_NOTE);
        RefreshStudentControls();
        return;
    }
    if (CDialogControl* pType = GetDlgItem(IDC_ADV_TYPE)) pType->SetCurSel(AdvTypePlace(v.m_nType));
    if (CDialogControl* p2 = GetDlgItem(IDC_ADV_PARAM2)) {
        // The list ends at 10, so a stored 12 selects no line; SetItemNumber then still puts the
        // number itself into the box.
        p2->SetCurSel(v.m_nParam2 >= 0 && v.m_nParam2 < p2->GetCount() ? v.m_nParam2 : -1);
        SetItemNumber(IDC_ADV_PARAM2, v.m_nParam2);
    }
    if (CDialogControl* p = GetDlgItem(IDC_ADV_IMPORTANCE)) p->SetCurSel(v.m_nImportance);
    if (CDialogControl* p = GetDlgItem(IDC_ADV_APPLY_TO)) p->SetCurSel(v.m_nApplyTo);
    SetDlgItemText(IDC_ADV_FILTER_A_TEXT, GetAdvClassFilterText(v.m_nFilterA));
    // A type without side B shows no filter text, but m_nFilterB keeps its value and appears again
    // when a type with side B is chosen.
    SetDlgItemText(IDC_ADV_FILTER_B_TEXT, GetAdvClassFilterText(CVztahAdv::HasSideB(v.m_nType) ? v.m_nFilterB : 0));
    RefreshSelectionTexts();
}

// Saves first, because the label, the description and the visibility all follow from the type in
// the copy. Without a selection the old label and description texts stay, and RefreshVisibility
// hides their controls.
void CVztahyAdvDlg::OnTypeChanged() {
    UpdateData(true);
    if (m_copy.m_nType >= 0) {
        SetDlgItemText(IDC_ADV_PARAM1_LABEL, CVztahAdv::GetParamLabel(m_copy.m_nType));
        SetDlgItemText(IDC_ADV_DESCRIPTION, CVztahAdv::GetTypeDescription(m_copy.m_nType));
    }
    RefreshVisibility();
}

void CVztahyAdvDlg::OnPick(int nButton) {
    CVztahAdv& v = m_copy;
    CRok* pRok = v.m_pRok;
    // With the students flag set this button picks students instead of classes. That list has no
    // "all" flag to keep, so it leaves before the table below.
    if (nButton == IDC_ADV_CLASSES_A && v.m_bZiaci) {
        CVyberDlg dlg(pRok, VyberZiaci, &v.m_lstZiaci, 2003, "Class");
        dlg.DoModal();
        RefreshSelectionTexts();
        return;
    }
    // Ties a button to the kind of record it picks, the list that receives the choice, the "all"
    // flag that goes with the list, and the number of such records in the year.
    struct SPick {
        int nButton;
        int nKind;
        CXList* pList;
        int* pAll;
        int nYearCount;
    };
    const SPick picks[] = {
        {IDC_ADV_TEACHERS_A, VyberUcitelia, &v.m_lstUcitelA, &v.m_bAllUcitelA, pRok->m_lstUcitelia.GetCount()},
        {IDC_ADV_TEACHERS_B, VyberUcitelia, &v.m_lstUcitelB, &v.m_bAllUcitelB, pRok->m_lstUcitelia.GetCount()},
        {IDC_ADV_CLASSES_A, VyberTriedy, &v.m_lstTriedaA, &v.m_bAllTriedaA, pRok->m_lstTriedy.GetCount()},
        {IDC_ADV_CLASSES_B, VyberTriedy, &v.m_lstTriedaB, &v.m_bAllTriedaB, pRok->m_lstTriedy.GetCount()},
        {IDC_ADV_SUBJECTS_A, VyberPredmety, &v.m_lstPredmetA, &v.m_bAllPredmetA, pRok->m_lstPredmety.GetCount()},
        {IDC_ADV_SUBJECTS_B, VyberPredmety, &v.m_lstPredmetB, &v.m_bAllPredmetB, pRok->m_lstPredmety.GetCount()},
        {IDC_ADV_ROOMS, VyberUcebne, &v.m_lstUcebne, &v.m_bAllUcebne, pRok->m_lstUcebne.GetCount()},
    };
    for (const SPick& pick : picks) {
        if (pick.nButton != nButton) continue;
        CVyberDlg dlg(pRok, pick.nKind, pick.pList, 0, {});
        // A cancelled choice leaves the "all" flag and the shown texts as they were.
        if (dlg.DoModal() != IDOK) return;
        // Choosing everything and choosing nothing both count as "all". With 30 teachers in the
        // year, 30 or 0 chosen set the flag to 1 and 29 set it to 0.
        const int nCount = pick.pList->GetCount();
        *pick.pAll = nCount == pick.nYearCount || nCount == 0 ? 1 : 0;
        RefreshSelectionTexts();
        return;
    }
}

// The "all" flag takes precedence over the list: while it is set the general text is shown,
// whatever the list holds. Classes A shows the students instead when the students flag is set.
void CVztahyAdvDlg::RefreshSelectionTexts() {
    const CVztahAdv& v = m_copy;
    const auto text = [](int bAll, const CXList& list, const char* pszAll) {
        return bAll ? TranslateText(pszAll) : JoinShortNames(list);
    };
    SetDlgItemText(IDC_ADV_SUBJECTS_A_TEXT, text(v.m_bAllPredmetA, v.m_lstPredmetA, "#3056"));
    SetDlgItemText(IDC_ADV_SUBJECTS_B_TEXT, text(v.m_bAllPredmetB, v.m_lstPredmetB, "#3056"));
    SetDlgItemText(IDC_ADV_CLASSES_A_TEXT,
                   v.m_bZiaci ? v.GetStudentsText() : text(v.m_bAllTriedaA, v.m_lstTriedaA, "#1868"));
    SetDlgItemText(IDC_ADV_CLASSES_B_TEXT, text(v.m_bAllTriedaB, v.m_lstTriedaB, "#1868"));
    SetDlgItemText(IDC_ADV_TEACHERS_A_TEXT, text(v.m_bAllUcitelA, v.m_lstUcitelA, "#3055"));
    SetDlgItemText(IDC_ADV_TEACHERS_B_TEXT, text(v.m_bAllUcitelB, v.m_lstUcitelB, "#3055"));
    SetDlgItemText(IDC_ADV_ROOMS_TEXT, text(v.m_bAllUcebne, v.m_lstUcebne, "#3116"));
}

// Keeps the students check box, its flag and the classes A button in step. The condition is the
// same as in the save half of DoDataExchange, and the two must change together.
void CVztahyAdvDlg::RefreshStudentControls() {
    CVztahAdv& v = m_copy;
    const bool bOffered = CVztahAdv::HasNoSideA(v.m_nType) || v.m_nApplyTo == 5;
    if (CDialogControl* p = GetDlgItem(IDC_ADV_STUDENTS)) p->ShowWindow(bOffered ? SW_SHOW : SW_HIDE);
    // Hiding the box also clears the flag, so a choice the user can no longer see does not stay in
    // the rule.
    if (!bOffered) {
        v.m_bZiaci = 0;
        CheckDlgButton(IDC_ADV_STUDENTS, BST_UNCHECKED);
    }
    RefreshSelectionTexts();
    const std::string pick = TranslateText("#1299") + ": ";
    SetDlgItemText(IDC_ADV_CLASSES_A,
                   v.m_bZiaci ? pick + TranslateText("#2604") : pick + TranslateText("#1026") + " A");
}

// Works from the copy alone, so callers save the controls first. The steps run in order and later
// ones override earlier ones: step 6 may show classes B and step 9 hide it again. Moving a step
// can bring back a control that should stay hidden.
void CVztahyAdvDlg::RefreshVisibility() {
    const int t = m_copy.m_nType;
    const auto show = [this](std::initializer_list<int> ids, bool bShow) {
        for (int nId : ids)
            if (CDialogControl* p = GetDlgItem(nId)) p->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    };
    // Both the explicit empty type and a missing selection (-1) count as no type.
    const bool bNone = t == CVztahAdv::kTypeNone || t < 0;
    const bool bNoSideA = CVztahAdv::HasNoSideA(t);
    const bool bSideB = CVztahAdv::HasSideB(t);
    // 1. Nothing but the type group while no type is chosen.
    show({IDC_ADV_APPLY_GROUP, IDC_ADV_IMPORTANCE_GROUP, IDC_ADV_NOTE_GROUP, IDC_ADV_OBJECTS_GROUP, IDC_ADV_ACTIVE,
          IDC_ADV_NOTE, IDC_ADV_APPLY_TO, IDC_ADV_CLASSES_A, IDC_ADV_SUBJECTS_A, IDC_ADV_CLASSES_A_TEXT,
          IDC_ADV_SUBJECTS_A_TEXT, IDC_ADV_ROOMS, IDC_ADV_ROOMS_TEXT, IDC_ADV_FILTER_A, IDC_ADV_FILTER_A_TEXT,
          IDC_ADV_IMPORTANCE},
         !bNone);
    // 2. The second parameter and the description with a type that describes it.
    const bool bDescribed = !bNone && !CVztahAdv::GetTypeDescription(t).empty();
    show({IDC_ADV_PARAM2, IDC_ADV_DESCRIPTION}, bDescribed);
    // 3. Without a full side A there is no apply-to and no filter A.
    if (bNoSideA) show({IDC_ADV_APPLY_TO, IDC_ADV_FILTER_A, IDC_ADV_FILTER_A_TEXT}, false);
    // 4. The positions grids, narrower side by side. A grid whose size changes is hidden
    // before it is shown again, so that the window takes its new size.
    const bool bGridB = bSideB && !bNoSideA;
    const bool bGridA = !bNone && CVztahAdv::UsesPositions(t);
    // The narrow size, 250 instead of 330 wide, applies only when both grids are visible.
    const CSize size = bGridA && bGridB ? kAdvGridSizeOfTwo : kAdvGridSize;
    for (CVolnoCtrl* pGrid : {m_pGridA.get(), m_pGridB.get()})
        if (pGrid && pGrid->m_preferred != size) {
            // Both the preferred size and the layout inside the grid must change, or the drawn
            // cells would not match the control. An unchanged grid skips this and is not hidden in
            // between.
            pGrid->m_preferred = size;
            pGrid->Layout(CRect(CPoint(0, 0), size));
            show({pGrid == m_pGridA.get() ? IDC_ADV_POSITIONS_A : IDC_ADV_POSITIONS_B}, false);
        }
    show({IDC_ADV_POSITIONS_B}, bGridB);
    show({IDC_ADV_POSITIONS_A}, bGridA);
    // 5. Teachers A.
    show({IDC_ADV_TEACHERS_A, IDC_ADV_TEACHERS_A_TEXT}, (!bNoSideA && !bNone) || t == 65 || t == 66);
    // 6. Side B.
    show({IDC_ADV_SUBJECTS_B, IDC_ADV_SUBJECTS_B_TEXT}, bSideB);
    show({IDC_ADV_TEACHERS_B, IDC_ADV_TEACHERS_B_TEXT, IDC_ADV_CLASSES_B, IDC_ADV_CLASSES_B_TEXT, IDC_ADV_FILTER_B,
          IDC_ADV_FILTER_B_TEXT},
         bSideB && !bNoSideA);
    // 7. The first parameter with a type that uses it.
    show({IDC_ADV_PARAM1, IDC_ADV_PARAM1_LABEL}, !bNone && CVztahAdv::UsesParam1(t));
    // 8. The active switch.
    const bool bActive = m_copy.m_bEnabled && !bNone;
    // With no type chosen the button reads as inactive even if the copy is enabled; the flag
    // itself is not touched. The importance list is disabled along with it but keeps its
    // selection.
    SetDlgItemText(IDC_ADV_ACTIVE, TranslateText(bActive ? "#3300" : "#3299"));
    if (CDialogControl* p = GetDlgItem(IDC_ADV_IMPORTANCE)) p->EnableWindow(bActive);
    // 9. The apply-to value narrows the sides.
    switch (m_copy.m_nApplyTo) {
    // These cases only hide; none of them shows a control that the type has already ruled out.
    case 0: show({IDC_ADV_TEACHERS_B, IDC_ADV_TEACHERS_B_TEXT}, false); break;
    case 1:
    case 6:
    case 7: show({IDC_ADV_CLASSES_B, IDC_ADV_CLASSES_B_TEXT}, false); break;
    case 3:
        show({IDC_ADV_CLASSES_B, IDC_ADV_CLASSES_B_TEXT, IDC_ADV_SUBJECTS_B, IDC_ADV_SUBJECTS_B_TEXT}, false);
        break;
    case 10: show({IDC_ADV_SUBJECTS_B, IDC_ADV_SUBJECTS_B_TEXT}, false); break;
    // Other values, including -1 for no selection, leave the sides as the type set them.
    default: break;
    }
    // Step 1 shows the rooms with every real type; here they are hidden again unless apply-to is 4
    // or the type is 39, 50 or 51.
    if (m_copy.m_nApplyTo != 4 && t != 39 && t != 50 && t != 51) show({IDC_ADV_ROOMS, IDC_ADV_ROOMS_TEXT}, false);
}

// A rule needs a type, so without one the dialog stays open and the caller's rule is not changed.
// Otherwise the order is: grids into the copy, copy into the rule, then the caption, which is
// built on the rule's new contents.
void CVztahyAdvDlg::OnOK() {
    if (!UpdateData(true)) return;
    if (m_copy.m_nType == CVztahAdv::kTypeNone || m_copy.m_nType < 0) {
        const std::string text = TranslateText("#1633");
        if (!text.empty()) tyvBox(text, "", MB_OK);
        return;
    }
    // Edits in the grids reach the positions objects only here, so this must precede CopyFrom or
    // they would be missing from the rule.
    if (m_pGridA) m_pGridA->StoreBlock(false, false);
    if (m_pGridB) m_pGridB->StoreBlock(false, false);
    // The first change to the caller's rule; until this line a cancel loses nothing but the copy.
    m_pVztah->CopyFrom(m_copy);
    m_pVztah->BuildCaption();
    EndDialog(IDOK);
    if (m_pVztah->m_pRok) m_pVztah->m_pRok->SetModified();
}

void CVztahyAdvDlg::OnCancel() { CMLDialog::OnCancel(); }

void CVztahyAdvDlg::OnClassFilter(bool bSideB) {
    // A reference into the copy, so the assignment after the menu changes the filter of the chosen
    // side directly.
    int& nFilter = bSideB ? m_copy.m_nFilterB : m_copy.m_nFilterA;
    CPopupMenu menu;
    for (const SAdvFilterChoice& c : kAdvFilterChoices)
        if (CPopupMenuItem* pItem = menu.AddCommand(c.nBit, c.pszText)) pItem->Check((nFilter & c.nBit) != 0);
    menu.AddSeparator();
    // The value -1 makes ApplyAdvClassFilterChoice clear the filter, so no bit remains set.
    menu.AddCommand(-1, "#1868");
    // The menu opens at the button's lower left corner.
    const CRect rect = GetDlgItem(bSideB ? IDC_ADV_FILTER_B : IDC_ADV_FILTER_A)->GetWindowRect();
    CPoint at(rect.left, rect.bottom - 1);
    // The rectangle is relative to the dialog, while the menu is placed in screen coordinates.
    ClientToScreen(at);
    const CPopupMenuItem* pChosen = menu.Track(this, at.x, at.y);
    // Closing the menu without a choice must not reach the call below with a value, as zero or
    // less would clear the filter.
    if (!pChosen) return;
    nFilter = ApplyAdvClassFilterChoice(nFilter, pChosen->m_nValue);
    SetDlgItemText(IDC_ADV_FILTER_A_TEXT, GetAdvClassFilterText(m_copy.m_nFilterA));
    SetDlgItemText(IDC_ADV_FILTER_B_TEXT,
                   GetAdvClassFilterText(CVztahAdv::HasSideB(m_copy.m_nType) ? m_copy.m_nFilterB : 0));
}
