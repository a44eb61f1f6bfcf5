/*
 * Shows one relationship in the dialog and writes the user's choices back into that same object.
 * The constructor registers the template and wires the buttons, OnInitDialog turns the stored kind
 * into radios and lists, and OnOK turns them back into a kind before the base class runs the
 * exchange for importance, active flag and note. In between, the pickers and the rotate button
 * change the relationship's lists at once and then call UpdateData(false) to redraw the texts.
 * RefreshEnabling reads the controls rather than the relationship, so it has to run after a radio
 * or the active copy changes.
 */
#include "lessons/dlg/CVztahDlg.h"

#include <initializer_list>
#include <string>

#include "lessons/CVztah.h"
#include "lessons/dlg/CVztahRovnomerneDlg.h"
#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "ui/CVyberDlg.h"

IMPLEMENT_DYNAMIC(CNovyVztahDlg, CMLDialog)

namespace {

/// The kind radios with the kind each stands for (kinds 5/6 and 8/9: the option decides).
struct SVztahKindRadio {
    int nId;
    int nKind;
};
// OnInitDialog searches this table for kinds that map to one radio, and the constructor walks it
// to attach the click handlers. The pair kinds 6 and 9 have no row because the switch in
// OnInitDialog handles them before the search.
constexpr SVztahKindRadio kVztahKindRadios[] = {
    {IDC_VZTAH_KIND_NOT_IN_A_ROW, 0}, {IDC_VZTAH_KIND_NOT_SAME_DAY, 1}, {IDC_VZTAH_KIND_OLD2, 2},
    {IDC_VZTAH_KIND_OLD3, 3},         {IDC_VZTAH_KIND_EVEN, 4},         {IDC_VZTAH_KIND_IN_A_ROW, 5},
    {IDC_VZTAH_KIND_BREAKS, 7},       {IDC_VZTAH_KIND_SAME_DAY, 8},     {IDC_VZTAH_KIND_10, 10},
    {IDC_VZTAH_KIND_11, 11},          {IDC_VZTAH_KIND_12, 12},          {IDC_VZTAH_KIND_13, 13},
    {IDC_VZTAH_KIND_14, 14},          {IDC_VZTAH_KIND_15, 15},          {IDC_VZTAH_KIND_16, 16},
    {IDC_VZTAH_KIND_17, 17},
};

// The local static is initialised by the lambda on the first call, so the template is registered
// once however many dialogs are constructed; later calls return without rebuilding the control
// list.
void RegisterNovyVztahTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_NOVY_VZTAH;
        t.m_strCaption = "#1387";
        const int nSubjects = IDC_VZTAH_SUBJECTS_GROUP;
        const int nClasses = IDC_VZTAH_CLASSES_GROUP;
        const int nKinds = IDC_VZTAH_KIND_GROUP;
        const int nOptions = IDC_VZTAH_OPTIONS_GROUP;
        // Rows that belong to a group box carry its id in the fifth field, and rows without one
        // stand on their own. The two text statics are marked DCS_NOTRANSLATE because
        // DoDataExchange fills them with names from the data. The radios of kinds 2 and 3 are
        // created hidden, so a user cannot pick these kinds, yet a relationship that has one can
        // still be opened.
        t.m_controls = {
            {nSubjects, EControlKind::GroupBox, "#1021"},
            {IDC_VZTAH_PICK_SUBJECTS, EControlKind::Button, "#1388", "", nSubjects},
            {IDC_VZTAH_SUBJECTS_TEXT, EControlKind::Static, "", "", nSubjects, DCS_NOTRANSLATE | DCS_SAMEROW},
            {nClasses, EControlKind::GroupBox, "#1026"},
            {IDC_VZTAH_ALL_CLASSES, EControlKind::Radio, "#1398", "", nClasses, DCS_GROUPSTART},
            {IDC_VZTAH_THESE_CLASSES, EControlKind::Radio, "#1399", "", nClasses},
            {IDC_VZTAH_PICK_CLASSES, EControlKind::Button, "#1389", "", nClasses},
            {IDC_VZTAH_CLASSES_TEXT, EControlKind::Static, "", "", nClasses, DCS_NOTRANSLATE | DCS_SAMEROW},
            {nKinds, EControlKind::GroupBox, "#1276"},
            {IDC_VZTAH_KIND_NOT_IN_A_ROW, EControlKind::Radio, "#1391", "", nKinds, DCS_GROUPSTART},
            {IDC_VZTAH_KIND_NOT_SAME_DAY, EControlKind::Radio, "#1390", "", nKinds},
            {IDC_VZTAH_KIND_OLD2, EControlKind::Radio, "#1392", "", nKinds, DCS_HIDDEN},
            {IDC_VZTAH_KIND_OLD3, EControlKind::Radio, "#1393", "", nKinds, DCS_HIDDEN},
            {IDC_VZTAH_KIND_EVEN, EControlKind::Radio, "#2994", "", nKinds},
            {IDC_VZTAH_KIND_IN_A_ROW, EControlKind::Radio, "#2724", "", nKinds},
            {IDC_VZTAH_KIND_BREAKS, EControlKind::Radio, "#2731", "", nKinds},
            {IDC_VZTAH_KIND_SAME_DAY, EControlKind::Radio, "#2746", "", nKinds},
            {IDC_VZTAH_KIND_10, EControlKind::Radio, "#2748", "", nKinds},
            {IDC_VZTAH_KIND_11, EControlKind::Radio, "#2769", "", nKinds},
            {IDC_VZTAH_KIND_12, EControlKind::Radio, "#2831", "", nKinds},
            {IDC_VZTAH_KIND_13, EControlKind::Radio, "#3284", "", nKinds},
            {IDC_VZTAH_KIND_14, EControlKind::Radio, "#3286", "", nKinds},
            {IDC_VZTAH_KIND_15, EControlKind::Radio, "#3592", "", nKinds},
            {IDC_VZTAH_KIND_16, EControlKind::Radio, "#3757", "", nKinds},
            {IDC_VZTAH_KIND_17, EControlKind::Radio, "#3828", "", nKinds},
            {nOptions, EControlKind::GroupBox, "#1615", "", 0, DCS_NEWCOLUMN},
            {IDC_VZTAH_IN_ORDER, EControlKind::Radio, "#2725", "", nOptions, DCS_GROUPSTART},
            {IDC_VZTAH_ANY_ORDER, EControlKind::Radio, "#2726", "", nOptions},
            {IDC_VZTAH_ROTATE, EControlKind::Button, "#2727", "", nOptions},
            {IDC_VZTAH_ONLY_DIVIDED, EControlKind::Check, "#2729", "", nOptions},
            {IDC_VZTAH_EVEN_SETTINGS, EControlKind::Button, "#1680", "", nOptions},
            {IDC_VZTAH_OMAN1, EControlKind::DropDownList, "", "#3593", nOptions},
            {IDC_VZTAH_OMAN2, EControlKind::DropDownList, "", "#3594", nOptions},
            {IDC_VZTAH_FIRST_LAST, EControlKind::DropDownList, "", "#3757", nOptions},
            {IDC_VZTAH_IMPORTANCE, EControlKind::DropDownList, "", "#6387"},
            {IDC_VZTAH_ACTIVE, EControlKind::Button, "#3773"},
            {IDC_VZTAH_NOTE, EControlKind::Edit, "", "#1463"},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1394"},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

// A null relationship is accepted here, and OnInitDialog then cancels the dialog. The active flag
// is copied into m_bEnabled, and the button changes that copy; the relationship receives it in the
// save branch of DoDataExchange, so Cancel leaves its flag alone.
CNovyVztahDlg::CNovyVztahDlg(CVztah* pVztah, CWnd* pParent)
    : CMLDialog(IDD_NOVY_VZTAH, pParent), m_pVztah(pVztah), m_bEnabled(pVztah && pVztah->m_bEnabled) {
    RegisterNovyVztahTemplate();
    OnCommandHandler(IDC_VZTAH_PICK_SUBJECTS, BN_CLICKED, [this] { OnPickSubjects(); });
    OnCommandHandler(IDC_VZTAH_PICK_CLASSES, BN_CLICKED, [this] { OnPickClasses(); });
    // Switching between all and chosen classes also needs UpdateData(false), because the classes
    // text is built from the state of the all-classes radio.
    for (int nId : {IDC_VZTAH_ALL_CLASSES, IDC_VZTAH_THESE_CLASSES})
        OnCommandHandler(nId, BN_CLICKED, [this] {
            RefreshEnabling();
            UpdateData(false);
        });
    for (const SVztahKindRadio& radio : kVztahKindRadios)
        OnCommandHandler(radio.nId, BN_CLICKED, [this] { RefreshEnabling(); });
    // These two kinds and the even kind need more than the general handler above. Their handlers
    // call RefreshEnabling themselves, so the controls are right without relying on the general
    // one.
    OnCommandHandler(IDC_VZTAH_KIND_IN_A_ROW, BN_CLICKED, [this] { OnPairKind(); });
    OnCommandHandler(IDC_VZTAH_KIND_SAME_DAY, BN_CLICKED, [this] { OnPairKind(); });
    OnCommandHandler(IDC_VZTAH_KIND_EVEN, BN_CLICKED, [this] {
        m_pVztah->EnsureRovnomerne();
        RefreshEnabling();
    });
    for (int nId : {IDC_VZTAH_IN_ORDER, IDC_VZTAH_ANY_ORDER})
        OnCommandHandler(nId, BN_CLICKED, [this] { RefreshEnabling(); });
    OnCommandHandler(IDC_VZTAH_ROTATE, BN_CLICKED, [this] { OnRotateSubjects(); });
    OnCommandHandler(IDC_VZTAH_EVEN_SETTINGS, BN_CLICKED, [this] { OnEvenSettings(); });
    OnCommandHandler(IDC_VZTAH_ACTIVE, BN_CLICKED, [this] {
        m_bEnabled = !m_bEnabled;
        RefreshEnabling();
    });
}

// Everything that reads m_pVztah or its school year later does so without a check, which is why a
// missing one ends the dialog here. The lists are filled before the base call so that the exchange
// finds entries to select from.
bool CNovyVztahDlg::OnInitDialog() {
    if (!m_pVztah || !m_pVztah->m_pRok) {
        EndDialog(IDCANCEL);
        return false;
    }
    CVztah& v = *m_pVztah;
    if (CDialogControl* pImportance = GetDlgItem(IDC_VZTAH_IMPORTANCE)) {
        pImportance->ResetContent();
        for (const char* pszText : {"#3065", "#3064", "#3066", "#3073", "#2976"})
            pImportance->AddString(TranslateText(pszText));
    }
    CheckRadioButton(IDC_VZTAH_ALL_CLASSES, IDC_VZTAH_THESE_CLASSES,
                     v.m_bVsetkyTriedy ? IDC_VZTAH_ALL_CLASSES : IDC_VZTAH_THESE_CLASSES);
    // The kind's radio; the old kinds 2 and 3 and unknown kinds turn on none.
    int nRadio = 0;
    // Zero means that no order radio gets checked, which is the case for kinds other than the four
    // pair kinds. For example, kind 6 checks the in-a-row radio together with in-order, and kind 5
    // the same radio with any-order.
    int nOption = 0;
    switch (v.m_nTyp) {
    case VztahMusiaZaSebouAnyOrder:
    case VztahMusiaZaSebou:
        nRadio = IDC_VZTAH_KIND_IN_A_ROW;
        nOption = v.m_nTyp == VztahMusiaZaSebou ? IDC_VZTAH_IN_ORDER : IDC_VZTAH_ANY_ORDER;
        break;
    case VztahMusiaVJedenDenAnyOrder:
    case VztahMusiaVJedenDen:
        nRadio = IDC_VZTAH_KIND_SAME_DAY;
        nOption = v.m_nTyp == VztahMusiaVJedenDen ? IDC_VZTAH_IN_ORDER : IDC_VZTAH_ANY_ORDER;
        break;
    case VztahOldKind2:
    case VztahOldKind3: break;
    default:
        for (const SVztahKindRadio& radio : kVztahKindRadios)
            if (radio.nKind == v.m_nTyp) nRadio = radio.nId;
        break;
    }
    if (v.m_nTyp == VztahRovnomerne) v.EnsureRovnomerne();
    // The kind is checked by its own id and not as a range, because the ids of the kind radios,
    // 1251 to 1268, also enclose 1256, which is a class radio.
    if (nRadio) CheckDlgButton(nRadio, BST_CHECKED);
    if (nOption) CheckRadioButton(IDC_VZTAH_IN_ORDER, IDC_VZTAH_ANY_ORDER, nOption);
    for (int nId : {IDC_VZTAH_OMAN1, IDC_VZTAH_OMAN2}) {
        CDialogControl* pCombo = GetDlgItem(nId);
        if (!pCombo) continue;
        pCombo->ResetContent();
        pCombo->AddString("");
        pCombo->AddString(TranslateText("#4262"));
        for (int n = 1; n <= 60; ++n) pCombo->AddString(std::to_string(n));
        // The list starts with an empty entry for -1 and a text for 0, followed by the numbers
        // from 1, so an index is the parameter plus one. Parameter -1 selects index 0, 0 selects
        // index 1, and 5 selects index 6, which reads "5". OnOK subtracts the one again, so adding
        // an entry at the front means changing both places.
        pCombo->SetCurSel((nId == IDC_VZTAH_OMAN1 ? v.m_nOmanParam1 : v.m_nOmanParam2) + 1);
    }
    if (CDialogControl* pCombo = GetDlgItem(IDC_VZTAH_FIRST_LAST)) {
        pCombo->ResetContent();
        for (const char* pszText : {"#3618", "#3619", "#3758"}) pCombo->AddString(TranslateText(pszText));
        // Here the stored value is the list index itself, without a shift, so the order of the
        // three texts must not change.
        pCombo->SetCurSel(v.m_nPrvaAleboPosledna);
    }
    CheckDlgButton(IDC_VZTAH_ONLY_DIVIDED, v.m_bIbaDelene ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IDC_VZTAH_NOTE, v.m_strNote);
    // Must follow the radio checks above, since it decides from them what to enable and show.
    RefreshEnabling();
    CMLDialog::OnInitDialog();
    return true;
}

// Runs in both directions. The school year is marked as modified before the direction is tested,
// so the mark is also set when a picker or the rotation has changed a list and asks for a redraw.
void CNovyVztahDlg::DoDataExchange(CDataExchange* pDX) {
    CMLDialog::DoDataExchange(pDX);
    CVztah& v = *m_pVztah;
    v.m_pRok->SetModified();
    CDialogControl* pImportance = GetDlgItem(IDC_VZTAH_IMPORTANCE);
    if (!pDX->m_bSaveAndValidate) {
        SetDlgItemText(IDC_VZTAH_SUBJECTS_TEXT, v.GetSubjectsText());
        SetDlgItemText(IDC_VZTAH_CLASSES_TEXT, v.GetClassesText(IsOn(IDC_VZTAH_ALL_CLASSES)));
        if (pImportance) pImportance->SetCurSel(v.m_nImportance);
        return;
    }
    // The two pair kinds link exactly two subjects. With one or three subjects chosen, the user
    // gets a message and the exchange fails.
    if ((IsOn(IDC_VZTAH_KIND_IN_A_ROW) || IsOn(IDC_VZTAH_KIND_SAME_DAY)) && v.m_lstPredmety.GetCount() != 2) {
        tyvBox(TranslateText("#2728"), "", MB_OK | MB_ICONINFORMATION);
        pDX->Fail();
    }
    v.m_bIbaDelene = IsOn(IDC_VZTAH_ONLY_DIVIDED) ? 1 : 0;
    // The index in the importance list is the stored value; -1 stands for a missing control.
    v.m_nImportance = pImportance ? pImportance->GetCurSel() : -1;
    v.m_bEnabled = m_bEnabled;
    v.m_strNote = GetDlgItemText(IDC_VZTAH_NOTE);
}

// Writes the kind, its parameters and the class scope itself, then leaves the remaining fields to
// the exchange behind the base OK. The order of the tests below does not matter while one kind
// radio is on.
void CNovyVztahDlg::OnOK() {
    CVztah& v = *m_pVztah;
    const auto selection = [this](int nId) {
        const CDialogControl* p = GetDlgItem(nId);
        return p ? p->GetCurSel() : -1;
    };
    // Only one kind radio is on; none keeps the kind (an old kind read from a file).
    if (IsOn(IDC_VZTAH_KIND_NOT_IN_A_ROW)) v.SetTyp(VztahNesmuZaSebou);
    if (IsOn(IDC_VZTAH_KIND_NOT_SAME_DAY)) v.SetTyp(VztahNesmuVJedenDen);
    if (IsOn(IDC_VZTAH_KIND_10)) v.SetTyp(VztahVJedenDenViacTried);
    if (IsOn(IDC_VZTAH_KIND_EVEN)) v.SetTyp(VztahRovnomerne);
    // The two parameters are written just for this kind; with another kind they keep their old
    // values. List index 0 becomes -1, index 1 becomes 0 and index 6 becomes 5, the reverse of
    // OnInitDialog.
    if (IsOn(IDC_VZTAH_KIND_15)) {
        v.SetTyp(VztahOman);
        v.m_nOmanParam1 = selection(IDC_VZTAH_OMAN1) - 1;
        v.m_nOmanParam2 = selection(IDC_VZTAH_OMAN2) - 1;
    }
    if (IsOn(IDC_VZTAH_KIND_BREAKS)) v.SetTyp(VztahMedziPrestavkami);
    if (IsOn(IDC_VZTAH_KIND_11)) v.SetTyp(VztahDeleneMusiaVJedenDen);
    // Any-order is the fallback: unless the in-order radio is on, the kind without a fixed order
    // is stored.
    if (IsOn(IDC_VZTAH_KIND_SAME_DAY))
        v.SetTyp(IsOn(IDC_VZTAH_IN_ORDER) ? VztahMusiaVJedenDen : VztahMusiaVJedenDenAnyOrder);
    if (IsOn(IDC_VZTAH_KIND_IN_A_ROW))
        v.SetTyp(IsOn(IDC_VZTAH_IN_ORDER) ? VztahMusiaZaSebou : VztahMusiaZaSebouAnyOrder);
    if (IsOn(IDC_VZTAH_KIND_12)) v.SetTyp(VztahSubjectGroupsTogether);
    if (IsOn(IDC_VZTAH_KIND_13)) v.SetTyp(VztahPredmetyMusiaNaraz);
    if (IsOn(IDC_VZTAH_KIND_17)) v.SetTyp(VztahBezBlokov);
    if (IsOn(IDC_VZTAH_KIND_14)) v.SetTyp(VztahPredmetyTuIstuHodinu);
    if (IsOn(IDC_VZTAH_KIND_16)) {
        v.SetTyp(VztahPrvaAleboPosledna);
        v.m_nPrvaAleboPosledna = selection(IDC_VZTAH_FIRST_LAST);
    }
    v.m_bVsetkyTriedy = IsOn(IDC_VZTAH_ALL_CLASSES) ? 1 : 0;
    v.m_bIbaDelene = IsOn(IDC_VZTAH_ONLY_DIVIDED) ? 1 : 0;
    // Called after the kind, its parameters and the class flag are in place, so that the
    // description is made from the new values.
    v.UpdateDescription();
    CMLDialog::OnOK();
}

void CNovyVztahDlg::RefreshEnabling() {
    const auto enable = [this](int nId, bool bEnable) {
        if (CDialogControl* p = GetDlgItem(nId)) p->EnableWindow(bEnable);
    };
    const auto show = [this](int nId, bool bShow) {
        if (CDialogControl* p = GetDlgItem(nId)) p->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    };
    const bool bPair = IsOn(IDC_VZTAH_KIND_IN_A_ROW) || IsOn(IDC_VZTAH_KIND_SAME_DAY);
    enable(IDC_VZTAH_PICK_CLASSES, IsOn(IDC_VZTAH_THESE_CLASSES));
    for (int nId : {IDC_VZTAH_IN_ORDER, IDC_VZTAH_ANY_ORDER, IDC_VZTAH_ONLY_DIVIDED}) enable(nId, bPair);
    // Rotating changes which subject comes first, so it is offered just when a pair kind is
    // combined with in-order.
    enable(IDC_VZTAH_ROTATE, bPair && IsOn(IDC_VZTAH_IN_ORDER));
    enable(IDC_VZTAH_EVEN_SETTINGS, IsOn(IDC_VZTAH_KIND_EVEN));
    show(IDC_VZTAH_OMAN1, IsOn(IDC_VZTAH_KIND_15));
    show(IDC_VZTAH_OMAN2, IsOn(IDC_VZTAH_KIND_15));
    show(IDC_VZTAH_FIRST_LAST, IsOn(IDC_VZTAH_KIND_16));
    // The button text depends on m_bEnabled, so code that switches the copy has to call this
    // method to keep the text in step.
    SetDlgItemText(IDC_VZTAH_ACTIVE, TranslateText(m_bEnabled ? "#3300" : "#3299"));
}

// A click on a pair kind resets the order to any-order, which also ensures that one of the two
// order radios is on after OnInitDialog left both off. A relationship opened as kind 6 whose
// in-a-row radio is clicked again is stored as kind 5 unless the user selects in-order once more.
void CNovyVztahDlg::OnPairKind() {
    CheckRadioButton(IDC_VZTAH_IN_ORDER, IDC_VZTAH_ANY_ORDER, IDC_VZTAH_ANY_ORDER);
    RefreshEnabling();
}

// The picker gets the address of the relationship's own subject list. The modal result is not
// tested; the text is rebuilt from whatever the list holds afterwards.
void CNovyVztahDlg::OnPickSubjects() {
    CVyberDlg dlg(m_pVztah->m_pRok, VyberPredmety, &m_pVztah->m_lstPredmety);
    dlg.DoModal();
    UpdateData(false);
}

void CNovyVztahDlg::OnPickClasses() {
    CVyberDlg dlg(m_pVztah->m_pRok, VyberTriedy, &m_pVztah->m_lstTriedy);
    dlg.DoModal();
    UpdateData(false);
}

// Moves the first subject to the end: A, B becomes B, A, and A, B, C becomes B, C, A. With fewer
// than two subjects the list stays as it is.
void CNovyVztahDlg::OnRotateSubjects() {
    CXList& subjects = m_pVztah->m_lstPredmety;
    if (subjects.GetCount() >= 2) {
        CObject* pFirst = subjects.RemoveHead();
        subjects.AddTail(pFirst);
    }
    UpdateData(false);
}

// The result of DoModal can be ignored because the settings dialog edits the record directly and
// puts the old values back itself on Cancel.
void CNovyVztahDlg::OnEvenSettings() {
    m_pVztah->EnsureRovnomerne();
    CVztahRovnomerneDlg dlg(m_pVztah, this);
    dlg.DoModal();
}
