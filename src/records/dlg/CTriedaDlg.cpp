/*
 * Runs three dialogs that edit one class record in place: its basic data, its constraints, and the
 * advanced limits opened from the constraints dialog. The constructors register the templates and
 * wire the controls. OnInitDialog cancels when there is no class, otherwise it fills the controls,
 * and the save pass of DoDataExchange writes them back into the class. Some buttons act outside
 * that cycle: the class teachers, the position grid and the copies to other classes are written at
 * once. The details dialog keeps flags for what such actions touched.
 */
#include "records/dlg/CTriedaDlg.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/StringUtil.h"
#include "model/CCustomFields.h"
#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CGrade.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"
#include "records/dlg/CVolnoDlg.h"
#include "ui/CColorPictureDlg.h"
#include "ui/CCustomFieldsDlg.h"
#include "ui/CVyberDlg.h"

IMPLEMENT_DYNAMIC(CTriedaDlg, CMLDialog)
IMPLEMENT_DYNAMIC(CTriedaDetailyDlg, CMLDialog)
IMPLEMENT_DYNAMIC(CTriedaAdvancedDlg, CMLDialog)

namespace {

// Each of the three constructors calls this, and the static makes the lambda run once, so the
// first dialog built registers the templates of all three.
void RegisterTriedaTemplates() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_TRIEDA;
        t.m_strCaption = "#1035";
        // The number row and the custom fields button start hidden. OnInitDialog shows the button,
        // and also the row when the year numbers its classes.
        t.m_controls = {
            {IDC_TRIEDA_NAME, EControlKind::Edit, "", "#1013"},
            {IDC_TRIEDA_SHORT, EControlKind::Edit, "", "#1014"},
            {IDC_TRIEDA_GRADE, EControlKind::DropDownList, "", "#6395"},
            {IDC_TRIEDA_NUMBER_LABEL, EControlKind::Static, "#4343", "", 0, DCS_HIDDEN},
            {IDC_TRIEDA_NUMBER, EControlKind::Edit, "", "", 0, DCS_HIDDEN},
            {IDC_TRIEDA_PICTURES, EControlKind::Check, "#3155"},
            {1532, EControlKind::GroupBox, "#1532"},
            {IDC_TRIEDA_TEACHERS_TEXT, EControlKind::Static, "", "", 1532, DCS_NOTRANSLATE},
            {IDC_TRIEDA_TEACHERS, EControlKind::Button, "#1054", "", 1532},
            {1045, EControlKind::GroupBox, "#1045"},
            {IDC_TRIEDA_COLOUR, EControlKind::Button, "#1054", "", 1045},
            {IDC_OBJECT_COLOR, EControlKind::Button, "", "", 1045, DCS_NOTRANSLATE},
            {IDC_TRIEDA_CUSTOM, EControlKind::Button, "#3119", "", 0, DCS_HIDDEN},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1049"},
        };
        RegisterDialogTemplate(t);

        CDialogTemplate d;
        d.m_nId = IDD_TRIEDA_DETAILY;
        d.m_strCaption = "#1382";
        // DoDataExchange and UpdateEnabling use the results of GetDlgItem without a null test, so
        // a control they name has to stay in this list.
        d.m_controls = {
            {IDC_TD_PREPARATION, EControlKind::Check, "#1383"},
            {IDC_TD_PREPARATION_LABEL, EControlKind::Static, "#6425"},
            {IDC_TD_PREPARATION_COUNT, EControlKind::Edit},
            {IDC_TD_SECOND_PERIODS, EControlKind::Check, "#1385"},
            {IDC_TD_END_TOGETHER, EControlKind::Check, "#2625"},
            {IDC_TD_LUNCH, EControlKind::Check, "#2641"},
            {IDC_TD_LUNCH_COPY, EControlKind::Button, "#1216", "", 0, DCS_SAMEROW},
            {IDC_TD_LUNCH_LABEL, EControlKind::Static, "#2642"},
            {IDC_TD_LUNCH_FROM, EControlKind::Edit},
            {1252, EControlKind::Static, "-", "", 0, DCS_NOTRANSLATE | DCS_SAMEROW},
            {IDC_TD_LUNCH_TO, EControlKind::Edit, "", "", 0, DCS_SAMEROW},
            {IDC_TD_SECOND_LUNCH, EControlKind::Check, "#2643"},
            {1259, EControlKind::Static, "#6385"},
            {IDC_TD_QUESTION, EControlKind::DropDownList},
            {IDC_TD_CLASS_TEACHER_GROUP, EControlKind::GroupBox, "#1532"},
            {IDC_TD_CLASS_TEACHER_POS, EControlKind::Check, "#2722", "", IDC_TD_CLASS_TEACHER_GROUP},
            {IDC_TD_CLASS_TEACHER_GRID, EControlKind::Button, "#1054", "", IDC_TD_CLASS_TEACHER_GROUP},
            {IDC_TD_CLASS_TEACHER_COPY, EControlKind::Button, "#1216", "", IDC_TD_CLASS_TEACHER_GROUP, DCS_SAMEROW},
            {IDC_TD_ADVANCED, EControlKind::Button, "#2713"},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1049"},
        };
        RegisterDialogTemplate(d);

        CDialogTemplate a;
        a.m_nId = IDD_TRIEDA_ADVANCED;
        a.m_strCaption = "#1382";
        // UpdateEnabling repeats the plain label ids, such as 1645 and 1626, and dereferences each
        // lookup, so a label renumbered here must be renumbered there. The mode radios stand on
        // screen in the order 0, 2, 1 of the stored m_nManualnyBlok.
        a.m_controls = {
            {2971, EControlKind::GroupBox, "#2971"},
            {IDC_TA_MODE_RUN, EControlKind::Radio, "#2972", "", 2971, DCS_GROUPSTART},
            {IDC_TA_MODE_GAPS, EControlKind::Radio, "#2973", "", 2971},
            {IDC_TA_MODE_LIMITS, EControlKind::Radio, "#2716", "", 2971},
            {1645, EControlKind::Static, "#2963", "", 2971},
            {IDC_TA_BLOCK_A, EControlKind::DropDownList, "", "#2964", 2971},
            {1651, EControlKind::Static, "A", "", 2971, DCS_NOTRANSLATE | DCS_SAMEROW},
            {1647, EControlKind::Static, "#2965", "", 2971, DCS_SAMEROW},
            {IDC_TA_BLOCK_B, EControlKind::DropDownList, "", "", 2971, DCS_SAMEROW},
            {1652, EControlKind::Static, "B", "", 2971, DCS_NOTRANSLATE | DCS_SAMEROW},
            {1648, EControlKind::Static, "#2966", "", 2971},
            {IDC_TA_BLOCK_C, EControlKind::DropDownList, "", "#2964", 2971},
            {1653, EControlKind::Static, "C", "", 2971, DCS_NOTRANSLATE | DCS_SAMEROW},
            {1650, EControlKind::Static, "#2965", "", 2971, DCS_SAMEROW},
            {IDC_TA_BLOCK_D, EControlKind::DropDownList, "", "", 2971, DCS_SAMEROW},
            {1654, EControlKind::Static, "D", "", 2971, DCS_NOTRANSLATE | DCS_SAMEROW},
            {IDC_TA_BLOCK_COPY, EControlKind::Button, "#1216", "", 2971},
            {1630, EControlKind::GroupBox, ""},
            {IDC_TA_PER_DAY, EControlKind::Check, "#2650", "", 1630},
            {IDC_TA_PER_DAY_COPY, EControlKind::Button, "#1216", "", 1630, DCS_SAMEROW},
            {1626, EControlKind::Static, "#2651", "", 1630},
            {IDC_TA_PER_DAY_MIN, EControlKind::DropDownList, "", "#1457", 1630},
            {1628, EControlKind::Static, "#1458", "", 1630, DCS_SAMEROW},
            {IDC_TA_PER_DAY_MAX, EControlKind::DropDownList, "", "", 1630, DCS_SAMEROW},
            {1631, EControlKind::GroupBox, ""},
            {IDC_TA_EXTRA, EControlKind::Check, "#2953", "", 1631},
            {IDC_TA_EXTRA_VALUE, EControlKind::DropDownList, "", "#2954", 1631},
            {IDC_TA_TEXT, EControlKind::Edit, "", "#2751"},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1049"},
        };
        RegisterDialogTemplate(a);
        return true;
    }();
    (void)bDone;
}

// Takes any nonzero value as ticked. The details dialog passes comparisons with 1 for several
// fields, so there a 2 would show as unticked.
int TriedaCheckState(int nFlag) { return nFlag ? BST_CHECKED : BST_UNCHECKED; }

}  // namespace

// --- the class dialog ------------------------------------------------------------------------

CTriedaDlg::CTriedaDlg(CTrieda* pTrieda, CWnd* pParent) : CMLDialog(IDD_TRIEDA, pParent), m_pTrieda(pTrieda) {
    RegisterTriedaTemplates();
    // Decided once, at construction. Testing the short field itself during typing would stop the
    // mirroring after one character: for "5A" it would keep "5".
    m_bShortWasEmpty = pTrieda && pTrieda->m_strShortName.empty();
    OnCommandHandler(IDC_TRIEDA_NAME, EN_CHANGE, [this] { OnNameChange(); });
    OnCommandHandler(IDC_TRIEDA_COLOUR, BN_CLICKED, [this] { OnColour(); });
    OnCommandHandler(IDC_TRIEDA_CUSTOM, BN_CLICKED, [this] { OnCustomFields(); });
    OnCommandHandler(IDC_TRIEDA_TEACHERS, BN_CLICKED, [this] { OnClassTeachers(); });
}

// Dereferences m_pTrieda without a test, so callers need a class; OnInitDialog has already ended
// the dialog when there is none.
bool CTriedaDlg::UsesNumbers() const { return m_pTrieda->m_pRok && m_pTrieda->m_pRok->UsesNumbers(RokTableClasses); }

bool CTriedaDlg::OnInitDialog() {
    if (!m_pTrieda) {
        EndDialog(IDCANCEL);
        return false;
    }
    CMLDialog::OnInitDialog();
    CTrieda& t = *m_pTrieda;
    InitObjectColorButton(&t);
    SetDlgItemText(IDC_TRIEDA_TEACHERS_TEXT, t.GetTriednyUcitelText());
    CDialogControl* pGrade = GetDlgItem(IDC_TRIEDA_GRADE);
    pGrade->ResetContent();
    // The blank entry carries a null pointer, so choosing it stores a null grade on save.
    pGrade->SetItemDataPtr(pGrade->AddString(""), nullptr);
    if (t.m_pRok)
        for (CGrade* pGradeRecord : t.m_pRok->m_lstGrades) {
            const int n = pGrade->AddString(pGradeRecord->GetName());
            // The record pointer travels with its entry, at the index AddString returned, so
            // saving does not depend on the order of the grades in the combo box.
            pGrade->SetItemDataPtr(n, pGradeRecord);
            if (pGradeRecord == t.m_pGrade) pGrade->SetCurSel(n);
        }
    // A class without a grade, or with one missing from the year's list, shows the blank entry,
    // and saving then stores null.
    if (pGrade->GetCurSel() < 0) pGrade->SetCurSel(0);
    GetDlgItem(IDC_TRIEDA_CUSTOM)->ShowWindow(SW_SHOW);
    if (UsesNumbers()) {
        GetDlgItem(IDC_TRIEDA_NUMBER_LABEL)->ShowWindow(SW_SHOW);
        GetDlgItem(IDC_TRIEDA_NUMBER)->ShowWindow(SW_SHOW);
        SetDlgItemText(IDC_TRIEDA_NUMBER, t.m_strNumber);
    }
    GotoDlgCtrl(IDC_TRIEDA_NAME);
    return true;
}

void CTriedaDlg::DoDataExchange(CDataExchange* pDX) {
    CMLDialog::DoDataExchange(pDX);
    CTrieda& t = *m_pTrieda;
    if (!pDX->m_bSaveAndValidate) {
        SetDlgItemText(IDC_TRIEDA_NAME, t.m_strName);
        SetDlgItemText(IDC_TRIEDA_SHORT, t.m_strShortName);
        CheckDlgButton(IDC_TRIEDA_PICTURES, TriedaCheckState(t.m_bPrintSubjectPictures));
        return;
    }
    const std::string name = GetDlgItemText(IDC_TRIEDA_NAME);
    const std::string shortName = GetDlgItemText(IDC_TRIEDA_SHORT);
    // The comparison has to precede the assignments. NewChrId runs when either name differs, so
    // saving an unchanged dialog does not call it.
    if (name != t.m_strName || shortName != t.m_strShortName) {
        t.m_strName = name;
        t.m_strShortName = shortName;
        t.NewChrId();
    }
    t.m_bPrintSubjectPictures = IsDlgButtonChecked(IDC_TRIEDA_PICTURES) == BST_CHECKED;
    const CDialogControl* pGrade = GetDlgItem(IDC_TRIEDA_GRADE);
    const int nSel = pGrade->GetCurSel();
    t.m_pGrade = nSel >= 0 ? static_cast<CGrade*>(pGrade->GetItemDataPtr(nSel)) : nullptr;
    // When the year does not number its classes the edit is hidden and was not filled, so reading
    // it would wipe the stored number.
    if (UsesNumbers()) t.m_strNumber = GetDlgItemText(IDC_TRIEDA_NUMBER);
}

// For a class opened without a short name, copies the whole name after each edit, so a short name
// typed by hand lasts until the name changes again.
void CTriedaDlg::OnNameChange() {
    if (m_bShortWasEmpty) SetDlgItemText(IDC_TRIEDA_SHORT, GetDlgItemText(IDC_TRIEDA_NAME));
}

void CTriedaDlg::OnColour() {
    CColorPictureDlg dlg(m_pTrieda);
    dlg.DoModal();
    // Runs whatever the dialog's result, because that dialog was given the class itself to work
    // on.
    InitObjectColorButton(m_pTrieda);
}

void CTriedaDlg::OnCustomFields() {
    // The values typed so far are stored first; if that fails, the custom fields are not opened.
    if (!UpdateData(true)) return;
    // The fields are created on first use. When creation yields none there is nothing to edit, and
    // the method leaves.
    if (!m_pTrieda->m_pCustomFields) m_pTrieda->CreateCustomFields(CustomFieldTableClasses);
    if (!m_pTrieda->m_pCustomFields) return;
    CCustomFieldsDlg dlg(m_pTrieda->m_pCustomFields.get(), 0, this);
    dlg.DoModal();
}

// The link is kept on the teacher's side, in m_lstTriedy, so the present class teachers are found
// by scanning the year's teachers. The new choice is written to them at once, without waiting for
// OK in this dialog. For example, if teachers 1 and 2 hold the class and the user picks 2 and 3,
// teacher 1 loses it, 2 keeps it and 3 gains it.
void CTriedaDlg::OnClassTeachers() {
    CRok* pRok = m_pTrieda->m_pRok;
    if (!pRok) return;
    CObList selection;
    for (CUcitel* pUcitel : pRok->m_lstUcitelia)
        if (pUcitel->m_lstTriedy.Contains(m_pTrieda)) selection.AddTail(pUcitel);
    // The picker works on the local list, so cancelling it leaves the teachers untouched.
    CVyberDlg dlg(pRok, 2, &selection);
    if (dlg.DoModal() != IDOK) return;
    for (CUcitel* pUcitel : pRok->m_lstUcitelia) {
        const bool bChosen = selection.Contains(pUcitel);
        // The Contains test keeps the class from being listed twice for a teacher who already had
        // it.
        if (bChosen && !pUcitel->m_lstTriedy.Contains(m_pTrieda)) pUcitel->m_lstTriedy.AddTail(m_pTrieda);
        if (!bChosen) pUcitel->m_lstTriedy.RemoveAllOf(m_pTrieda);
    }
    SetDlgItemText(IDC_TRIEDA_TEACHERS_TEXT, m_pTrieda->GetTriednyUcitelText());
}

// --- the class details dialog ----------------------------------------------------------------

CTriedaDetailyDlg::CTriedaDetailyDlg(CTrieda* pTrieda, CWnd* pParent)
    : CMLDialog(IDD_TRIEDA_DETAILY, pParent), m_pTrieda(pTrieda) {
    RegisterTriedaTemplates();
    // The save pass checks the ranges on these copies before it writes the class, so a rejected
    // number leaves the class's own values alone.
    if (pTrieda) {
        m_nPreparation = pTrieda->m_nMaxNeedsPreparation;
        m_nLunchFrom = pTrieda->m_nLunchPeriodFrom;
        m_nLunchTo = pTrieda->m_nLunchPeriodTo;
        m_bSecondLunch = pTrieda->m_bSecondLunch;
        m_bLunch = pTrieda->m_bLunch;
    }
    // These two boxes only change what is enabled. The class teacher box has a handler of its own,
    // because ticking it also opens the grid.
    for (int nId : {IDC_TD_PREPARATION, IDC_TD_LUNCH}) OnCommandHandler(nId, BN_CLICKED, [this] { UpdateEnabling(); });
    OnCommandHandler(IDC_TD_CLASS_TEACHER_POS, BN_CLICKED, [this] { OnClassTeacherPos(); });
    OnCommandHandler(IDC_TD_CLASS_TEACHER_GRID, BN_CLICKED, [this] { OnClassTeacherGrid(); });
    OnCommandHandler(IDC_TD_ADVANCED, BN_CLICKED, [this] { OnAdvanced(); });
    OnCommandHandler(IDC_TD_LUNCH_COPY, BN_CLICKED, [this] { OnCopyLunch(); });
    OnCommandHandler(IDC_TD_CLASS_TEACHER_COPY, BN_CLICKED, [this] { OnCopyClassTeacher(); });
}

bool CTriedaDetailyDlg::OnInitDialog() {
    if (!m_pTrieda) {
        EndDialog(IDCANCEL);
        return false;
    }
    CTrieda& t = *m_pTrieda;
    CMLDialog::OnInitDialog();
    CheckDlgButton(IDC_TD_PREPARATION, TriedaCheckState(t.m_bMaxNeedsPreparation == 1));
    CheckDlgButton(IDC_TD_SECOND_PERIODS, TriedaCheckState(t.m_bDruheHodiny == 1));
    CheckDlgButton(IDC_TD_END_TOGETHER, TriedaCheckState(t.m_bKoncitNaraz == 1));
    CheckDlgButton(IDC_TD_LUNCH, TriedaCheckState(m_bLunch == 1));
    CheckDlgButton(IDC_TD_SECOND_LUNCH, TriedaCheckState(m_bSecondLunch == 1));
    // The load pass inside the base call ran this before the boxes above were set, so it has to
    // run again to match them.
    UpdateEnabling();
    SetWindowText(GetWindowText() + " - " + t.m_strName);
    SetDlgItemText(IDC_TD_CLASS_TEACHER_GROUP, TranslateText("#1532") + ": " + t.GetTriednyUcitelText());
    return true;
}

void CTriedaDetailyDlg::DoDataExchange(CDataExchange* pDX) {
    CMLDialog::DoDataExchange(pDX);
    CTrieda& t = *m_pTrieda;
    if (!pDX->m_bSaveAndValidate) {
        SetItemNumber(IDC_TD_PREPARATION_COUNT, m_nPreparation);
        SetItemNumber(IDC_TD_LUNCH_FROM, m_nLunchFrom);
        SetItemNumber(IDC_TD_LUNCH_TO, m_nLunchTo);
        CDialogControl* pQuestion = GetDlgItem(IDC_TD_QUESTION);
        pQuestion->ResetContent();
        pQuestion->AddString(TranslateText("#1870"));
        for (int k = 1; k <= 12; ++k) pQuestion->AddString(std::to_string(k));
        // Entry 0 stands for the cleared flag, and entries 1 to 12 sit at the index equal to their
        // number, so a stored 5 selects entry 5. A stored 15 is not offered and selects entry 0,
        // which clears the flag on save.
        pQuestion->SetCurSel(t.m_bMaxQuestionMarked && t.m_nMaxQuestionMarked >= 1 && t.m_nMaxQuestionMarked <= 12
                                 ? t.m_nMaxQuestionMarked
                                 : 0);
        CheckDlgButton(IDC_TD_CLASS_TEACHER_POS, TriedaCheckState(t.m_bClassTeacherPos));
        UpdateEnabling();
        return;
    }
    // The ranges first: a value out of range keeps the dialog open and changes nothing.
    DDX_Text(pDX, IDC_TD_PREPARATION_COUNT, m_nPreparation);
    DDV_MinMaxInt(pDX, m_nPreparation, 1, 20);
    DDX_Text(pDX, IDC_TD_LUNCH_FROM, m_nLunchFrom);
    DDV_MinMaxInt(pDX, m_nLunchFrom, 1, 30);
    DDX_Text(pDX, IDC_TD_LUNCH_TO, m_nLunchTo);
    DDV_MinMaxInt(pDX, m_nLunchTo, 1, 30);
    t.m_bMaxNeedsPreparation = IsDlgButtonChecked(IDC_TD_PREPARATION) == BST_CHECKED ? 1 : 0;
    // The number is stored with the box unticked too, so ticking it later brings the same number
    // back.
    t.m_nMaxNeedsPreparation = m_nPreparation;
    t.m_bDruheHodiny = IsDlgButtonChecked(IDC_TD_SECOND_PERIODS) == BST_CHECKED ? 1 : 0;
    t.m_bKoncitNaraz = IsDlgButtonChecked(IDC_TD_END_TOGETHER) == BST_CHECKED ? 1 : 0;
    m_bLunch = IsDlgButtonChecked(IDC_TD_LUNCH) == BST_CHECKED ? 1 : 0;
    m_bSecondLunch = IsDlgButtonChecked(IDC_TD_SECOND_LUNCH) == BST_CHECKED ? 1 : 0;
    t.m_bLunch = m_bLunch;
    t.m_bSecondLunch = m_bSecondLunch;
    // The start must lie strictly before the end: 4 to 6 is stored, while 5 to 5 passes the checks
    // above but leaves the class's former range in place. The cap of 30 already satisfies the
    // second condition.
    if (m_nLunchFrom < m_nLunchTo && m_nLunchTo < 32) {
        t.m_nLunchPeriodFrom = m_nLunchFrom;
        t.m_nLunchPeriodTo = m_nLunchTo;
    }
    const int nQuestion = GetDlgItem(IDC_TD_QUESTION)->GetCurSel();
    if (nQuestion > 0) {
        t.m_bMaxQuestionMarked = 1;
        t.m_nMaxQuestionMarked = nQuestion;
    } else {
        // Just the flag is cleared; the last number stays in the class.
        t.m_bMaxQuestionMarked = 0;
    }
    t.m_bClassTeacherPos = IsDlgButtonChecked(IDC_TD_CLASS_TEACHER_POS) == BST_CHECKED ? 1 : 0;
}

// Reads the boxes rather than the class, so it is right for ticks that are not saved yet. The
// second periods box is the exception: it follows the stored m_nManualnyBlok and is available in
// mode 0, so it needs a refresh after that field changes.
void CTriedaDetailyDlg::UpdateEnabling() {
    const bool bPreparation = IsDlgButtonChecked(IDC_TD_PREPARATION) == BST_CHECKED;
    for (int nId : {IDC_TD_PREPARATION_LABEL, IDC_TD_PREPARATION_COUNT}) GetDlgItem(nId)->EnableWindow(bPreparation);
    const bool bLunch = IsDlgButtonChecked(IDC_TD_LUNCH) == BST_CHECKED;
    for (int nId : {IDC_TD_LUNCH_FROM, IDC_TD_LUNCH_TO, IDC_TD_SECOND_LUNCH, IDC_TD_LUNCH_LABEL})
        GetDlgItem(nId)->EnableWindow(bLunch);
    GetDlgItem(IDC_TD_CLASS_TEACHER_GRID)->EnableWindow(IsDlgButtonChecked(IDC_TD_CLASS_TEACHER_POS) == BST_CHECKED);
    GetDlgItem(IDC_TD_SECOND_PERIODS)->EnableWindow(m_pTrieda->m_nManualnyBlok == 0);
}

void CTriedaDetailyDlg::OnClassTeacherPos() {
    // The grid button is enabled first. Ticking then opens the editor straight away, while
    // unticking leaves the grid's cells as they are.
    UpdateEnabling();
    if (IsDlgButtonChecked(IDC_TD_CLASS_TEACHER_POS) == BST_CHECKED) OnClassTeacherGrid();
}

void CTriedaDetailyDlg::OnClassTeacherGrid() {
    // The positions are edited in the class's own grid at once (and copied to other classes
    // from the grid editor): they stay whatever this dialog's end.
    CVolnoDlg dlg(&m_pTrieda->m_VolnoClassTeacher, m_pTrieda->GetName(), {}, this);
    if (dlg.DoModal() == IDOK) m_bPositionsChanged = true;
    // Tested apart from the result, so copies made from the grid editor are noted even when it
    // ends with a cancel.
    if (dlg.m_bChangedOthers) m_bOtherClassesChanged = true;
}

void CTriedaDetailyDlg::OnAdvanced() {
    CTriedaAdvancedDlg dlg(m_pTrieda, this);
    dlg.DoModal();
    // Set whatever the result. The copy buttons of the advanced dialog save into the class before
    // it closes, so a cancel does not prove that the class is unchanged.
    m_bAdvancedOpened = true;
    // The mode may have changed, and the second periods box depends on it.
    UpdateEnabling();
}

void CTriedaDetailyDlg::OnCopyLunch() {
    // The copies below read the class's fields, so these are brought up to date first. A number
    // out of range stops the copying.
    if (!UpdateData(true)) return;
    CObList selection;
    CVyberDlg dlg(m_pTrieda->m_pRok, 0, &selection);
    if (dlg.DoModal() != IDOK) return;
    for (CObject* p : selection) {
        auto* pOther = dynamic_cast<CTrieda*>(p);
        // Objects that are not classes are skipped, and so is this class itself, so the flag below
        // is set only when another class was written.
        if (!pOther || pOther == m_pTrieda) continue;
        pOther->m_bLunch = m_pTrieda->m_bLunch;
        pOther->m_bSecondLunch = m_pTrieda->m_bSecondLunch;
        pOther->m_nLunchPeriodFrom = m_pTrieda->m_nLunchPeriodFrom;
        pOther->m_nLunchPeriodTo = m_pTrieda->m_nLunchPeriodTo;
        m_bOtherClassesChanged = true;
    }
}

void CTriedaDetailyDlg::OnCopyClassTeacher() {
    CObList selection;
    CVyberDlg dlg(m_pTrieda->m_pRok, 0, &selection);
    if (dlg.DoModal() != IDOK) return;
    // Taken from the box because this method does not save the dialog first. The grid can come
    // from the class, as its editor works there directly.
    const int bOn = IsDlgButtonChecked(IDC_TD_CLASS_TEACHER_POS) == BST_CHECKED ? 1 : 0;
    for (CObject* p : selection) {
        auto* pOther = dynamic_cast<CTrieda*>(p);
        if (!pOther || pOther == m_pTrieda) continue;
        pOther->m_bClassTeacherPos = bOn;
        // The copy takes the cells, not the owner: the grid stays the other class's.
        pOther->m_VolnoClassTeacher.Assign(m_pTrieda->m_VolnoClassTeacher);
        pOther->m_VolnoClassTeacher.SetOwner(pOther);
        m_bOtherClassesChanged = true;
    }
}

// --- the advanced settings dialog ------------------------------------------------------------

namespace {

/// Selects the entry of the value ("%d" at the start of its text), or the "any" entry for a
/// negative value. A value the combo does not offer selects nothing.
void TriedaAdvancedSelect(CDialogControl* pCombo, int nValue) {
    if (nValue < 0) {
        // The "any" entry is found by its item data, because its text is translated.
        pCombo->SetCurSel(pCombo->FindItemData(static_cast<std::uintptr_t>(-1)));
        return;
    }
    // The exact search keeps 1 from matching 10 or 12. A stored 40 lies beyond the list and
    // selects nothing, and the later read then leaves the field at 40.
    pCombo->SetCurSel(pCombo->FindStringExact(-1, std::to_string(nValue)));
}

/// The combo's value, or the field unchanged without a selection.
void TriedaAdvancedRead(const CDialogControl* pCombo, int& nField) {
    const int nSel = pCombo->GetCurSel();
    // Going through the signed type turns the item data of the "any" entry back into -1.
    if (nSel >= 0) nField = static_cast<int>(static_cast<std::intptr_t>(pCombo->GetItemData(nSel)));
}

}  // namespace

CTriedaAdvancedDlg::CTriedaAdvancedDlg(CTrieda* pTrieda, CWnd* pParent)
    : CMLDialog(IDD_TRIEDA_ADVANCED, pParent), m_pTrieda(pTrieda) {
    RegisterTriedaTemplates();
    for (int nId : {IDC_TA_PER_DAY, IDC_TA_EXTRA, IDC_TA_MODE_RUN, IDC_TA_MODE_GAPS, IDC_TA_MODE_LIMITS})
        OnCommandHandler(nId, BN_CLICKED, [this] { UpdateEnabling(); });
    OnCommandHandler(IDC_TA_BLOCK_COPY, BN_CLICKED, [this] { OnCopy(true); });
    OnCommandHandler(IDC_TA_PER_DAY_COPY, BN_CLICKED, [this] { OnCopy(false); });
}

bool CTriedaAdvancedDlg::OnInitDialog() {
    if (!m_pTrieda) {
        EndDialog(IDCANCEL);
        return false;
    }
    // The combos are filled before the base loads the controls from the class.
    const int nPeriods = m_pTrieda->m_pRok ? m_pTrieda->m_pRok->GetPeriodCount() : 0;
    for (int nId :
         {IDC_TA_PER_DAY_MIN, IDC_TA_BLOCK_A, IDC_TA_BLOCK_C, IDC_TA_PER_DAY_MAX, IDC_TA_BLOCK_B, IDC_TA_BLOCK_D}) {
        CDialogControl* pCombo = GetDlgItem(nId);
        if (!pCombo) continue;
        pCombo->ResetContent();
        // The "any" entry takes index 0 with -1 as its data, so the number n sits at index n + 1.
        pCombo->SetItemData(pCombo->AddString(TranslateText("#1870")), static_cast<std::uintptr_t>(-1));
        for (int n = 0; n <= 32; ++n) pCombo->SetItemData(pCombo->AddString(std::to_string(n)), n);
        const bool bMaxSide = nId == IDC_TA_PER_DAY_MAX || nId == IDC_TA_BLOCK_B || nId == IDC_TA_BLOCK_D;
        // With 8 periods the upper ends start at index 9, the number 8, and the lower ends at
        // index 1, the number 0. More than 32 periods are cut to 32, the last entry. The load pass
        // then selects the class's own values.
        pCombo->SetCurSel(1 + (bMaxSide ? std::min(nPeriods, 32) : 0));
    }
    if (CDialogControl* pExtra = GetDlgItem(IDC_TA_EXTRA_VALUE)) {
        pExtra->ResetContent();
        // This list has no "any" entry, so loading looks the value up by its text directly instead
        // of through TriedaAdvancedSelect.
        for (int n = 1; n <= 10; ++n) pExtra->SetItemData(pExtra->AddString(std::to_string(n)), n);
    }
    CMLDialog::OnInitDialog();
    SetWindowText(GetWindowText() + " - " + m_pTrieda->m_strName);
    UpdateEnabling();
    return true;
}

void CTriedaAdvancedDlg::DoDataExchange(CDataExchange* pDX) {
    CMLDialog::DoDataExchange(pDX);
    CTrieda& t = *m_pTrieda;
    if (!pDX->m_bSaveAndValidate) {
        SetDlgItemText(IDC_TA_TEXT, t.m_strAdvanced);
        CheckDlgButton(IDC_TA_PER_DAY, TriedaCheckState(t.m_bPeriodsPerDay));
        CheckDlgButton(IDC_TA_EXTRA, TriedaCheckState(t.m_bExtraLimit));
        // The stored mode is 0 for the run button, 1 for limits and 2 for gaps. Another code ticks
        // none of them, and as saving tests each button separately, that code stays until the user
        // picks a mode.
        CheckDlgButton(IDC_TA_MODE_RUN, TriedaCheckState(t.m_nManualnyBlok == 0));
        CheckDlgButton(IDC_TA_MODE_LIMITS, TriedaCheckState(t.m_nManualnyBlok == 1));
        CheckDlgButton(IDC_TA_MODE_GAPS, TriedaCheckState(t.m_nManualnyBlok == 2));
        TriedaAdvancedSelect(GetDlgItem(IDC_TA_PER_DAY_MIN), t.m_nMinPeriodsPerDay);
        TriedaAdvancedSelect(GetDlgItem(IDC_TA_PER_DAY_MAX), t.m_nMaxPeriodsPerDay);
        CDialogControl* pExtra = GetDlgItem(IDC_TA_EXTRA_VALUE);
        pExtra->SetCurSel(pExtra->FindStringExact(-1, std::to_string(t.m_nExtraLimit)));
        // The four limits form two ranges: A to B is m_nMaxVyucOd to m_nMinBlokOd, and C to D is
        // m_nMinBlokDo to m_nMaxVyucDo. Min and Max in these names do not tell which end is which,
        // so keep this pairing in step with the save pass below and the checks in OnOK.
        TriedaAdvancedSelect(GetDlgItem(IDC_TA_BLOCK_A), t.m_nMaxVyucOd);
        TriedaAdvancedSelect(GetDlgItem(IDC_TA_BLOCK_B), t.m_nMinBlokOd);
        TriedaAdvancedSelect(GetDlgItem(IDC_TA_BLOCK_C), t.m_nMinBlokDo);
        TriedaAdvancedSelect(GetDlgItem(IDC_TA_BLOCK_D), t.m_nMaxVyucDo);
        UpdateEnabling();
        return;
    }
    t.m_strAdvanced = GetDlgItemText(IDC_TA_TEXT);
    t.m_bPeriodsPerDay = IsDlgButtonChecked(IDC_TA_PER_DAY) == BST_CHECKED ? 1 : 0;
    t.m_bExtraLimit = IsDlgButtonChecked(IDC_TA_EXTRA) == BST_CHECKED ? 1 : 0;
    if (IsDlgButtonChecked(IDC_TA_MODE_RUN) == BST_CHECKED) t.m_nManualnyBlok = 0;
    if (IsDlgButtonChecked(IDC_TA_MODE_LIMITS) == BST_CHECKED) t.m_nManualnyBlok = 1;
    if (IsDlgButtonChecked(IDC_TA_MODE_GAPS) == BST_CHECKED) t.m_nManualnyBlok = 2;
    TriedaAdvancedRead(GetDlgItem(IDC_TA_PER_DAY_MIN), t.m_nMinPeriodsPerDay);
    TriedaAdvancedRead(GetDlgItem(IDC_TA_PER_DAY_MAX), t.m_nMaxPeriodsPerDay);
    TriedaAdvancedRead(GetDlgItem(IDC_TA_EXTRA_VALUE), t.m_nExtraLimit);
    TriedaAdvancedRead(GetDlgItem(IDC_TA_BLOCK_A), t.m_nMaxVyucOd);
    TriedaAdvancedRead(GetDlgItem(IDC_TA_BLOCK_B), t.m_nMinBlokOd);
    TriedaAdvancedRead(GetDlgItem(IDC_TA_BLOCK_C), t.m_nMinBlokDo);
    TriedaAdvancedRead(GetDlgItem(IDC_TA_BLOCK_D), t.m_nMaxVyucDo);
}

// The ranges A to D and their labels belong to the limits mode; the per-day pair and the extra
// value each follow their own box. Disabling a combo box keeps its selection, and saving still
// reads it.
void CTriedaAdvancedDlg::UpdateEnabling() {
    const bool bLimits = IsDlgButtonChecked(IDC_TA_MODE_LIMITS) == BST_CHECKED;
    for (int nId : {1645, 1647, 1648, 1650, 1651, 1652, 1653, 1654}) GetDlgItem(nId)->EnableWindow(bLimits);
    for (int nId : {IDC_TA_BLOCK_A, IDC_TA_BLOCK_B, IDC_TA_BLOCK_C, IDC_TA_BLOCK_D})
        GetDlgItem(nId)->EnableWindow(bLimits);
    const bool bPerDay = IsDlgButtonChecked(IDC_TA_PER_DAY) == BST_CHECKED;
    for (int nId : {1626, 1628, IDC_TA_PER_DAY_MIN, IDC_TA_PER_DAY_MAX}) GetDlgItem(nId)->EnableWindow(bPerDay);
    GetDlgItem(IDC_TA_EXTRA_VALUE)->EnableWindow(IsDlgButtonChecked(IDC_TA_EXTRA) == BST_CHECKED);
}

// Saves through UpdateData, which must come first because the checks read the class and not the
// combo boxes, and closes when each range in use is in order. A negative upper end means "any" and
// passes. In limits mode, 4 for A with 2 for B is refused, while 4 with 4, or 4 with "any", is
// accepted.
void CTriedaAdvancedDlg::OnOK() {
    if (!UpdateData(true)) return;
    const CTrieda& t = *m_pTrieda;
    const auto refuse = [](const std::string& text) { tyvBox(text, "", MB_OK | MB_ICONWARNING); };
    const std::string blockText = TranslateText("#2964") + " > " + TranslateText("#2965");
    // The two block checks apply to mode 1 alone; in the other modes these combo boxes are
    // disabled, and their order does not hold up OK.
    if (t.m_nManualnyBlok == 1 && t.m_nMinBlokOd >= 0 && t.m_nMinBlokOd < t.m_nMaxVyucOd) {
        refuse(blockText);
        return;
    }
    if (t.m_nManualnyBlok == 1 && t.m_nMaxVyucDo >= 0 && t.m_nMaxVyucDo < t.m_nMinBlokDo) {
        refuse(blockText);
        return;
    }
    if (t.m_bPeriodsPerDay && t.m_nMaxPeriodsPerDay >= 0 && t.m_nMaxPeriodsPerDay < t.m_nMinPeriodsPerDay) {
        // The labels lose their trailing punctuation so that they can be joined around the ">"
        // sign.
        refuse(TrimTrailingPunctuation(TranslateText("#1457")) + " > " +
               TrimTrailingPunctuation(TranslateText("#1458")));
        return;
    }
    EndDialog(IDOK);
}

// Copies one group of settings to the picked classes: the four limits together with the mode for
// bBlock, otherwise the per-day flag with its two ends. The extra limit and the text belong to
// neither group.
void CTriedaAdvancedDlg::OnCopy(bool bBlock) {
    // The values are copied from the class, so the dialog's present choices have to be stored
    // there first.
    if (!UpdateData(true)) return;
    CObList selection;
    CVyberDlg dlg(m_pTrieda->m_pRok, 0, &selection);
    if (dlg.DoModal() != IDOK) return;
    const CTrieda& t = *m_pTrieda;
    for (CObject* p : selection) {
        auto* pOther = dynamic_cast<CTrieda*>(p);
        // The picker may return this class too; it already holds the values and is passed over.
        if (!pOther || pOther == m_pTrieda) continue;
        if (bBlock) {
            pOther->m_nMinBlokOd = t.m_nMinBlokOd;
            pOther->m_nMinBlokDo = t.m_nMinBlokDo;
            pOther->m_nMaxVyucDo = t.m_nMaxVyucDo;
            pOther->m_nMaxVyucOd = t.m_nMaxVyucOd;
            pOther->m_nManualnyBlok = t.m_nManualnyBlok;
        } else {
            pOther->m_bPeriodsPerDay = t.m_bPeriodsPerDay;
            pOther->m_nMinPeriodsPerDay = t.m_nMinPeriodsPerDay;
            pOther->m_nMaxPeriodsPerDay = t.m_nMaxPeriodsPerDay;
        }
    }
}
