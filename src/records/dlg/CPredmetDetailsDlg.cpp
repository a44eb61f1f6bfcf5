/*
 * Loads the planning rules of one subject into a dialog and writes them back when the user
 * confirms. OnInitDialog fills the controls from the subject. The way back has two parts: OnOK
 * stores the switches, the key, the question limit and the level, while DoDataExchange stores the
 * student range, the contract weight and the grade. In between, the click and slider handlers
 * touch only the controls, showing or hiding them and renewing the level description. The subject
 * pointer is borrowed and must outlive the dialog.
 */
#include "records/dlg/CPredmetDetailsDlg.h"

#include "core/StringUtil.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "records/CGrade.h"
#include "records/CPredmet.h"

IMPLEMENT_DYNAMIC(CPredmetDetailsDlg, CMLDialog)

namespace {

// The static initialiser runs its lambda on the first call only, so opening the dialog again does
// not register the template twice. Controls marked DCS_HIDDEN start hidden, and some are shown
// later by OnInitDialog or OnTemporaryClick.
void RegisterPredmetDetailsTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_PREDMET_DETAILS;
        t.m_strCaption = "#3071";
        t.m_controls = {
            {IDC_PREDMET_DETAILS_PREPARATION, EControlKind::Check, "#1018"},
            {IDC_PREDMET_DETAILS_QUESTION_LABEL, EControlKind::Static, "#6385"},
            {IDC_PREDMET_DETAILS_QUESTION, EControlKind::DropDownList},
            {IDC_PREDMET_DETAILS_BREAK, EControlKind::Check, "#2744"},
            {IDC_PREDMET_DETAILS_LUNCH, EControlKind::Check, "#3545"},
            {IDC_PREDMET_DETAILS_WEIGHT, EControlKind::Edit, "", "#3512"},
            {IDC_PREDMET_DETAILS_STUDENTS_LABEL, EControlKind::Static, "#3511"},
            {IDC_PREDMET_DETAILS_STUDENTS, EControlKind::Edit},
            {IDC_PREDMET_DETAILS_DISTRIBUTE, EControlKind::Check, "#3731", "", 0, DCS_HIDDEN},
            {IDC_PREDMET_DETAILS_LEVEL, EControlKind::OwnerDraw},
            {IDC_PREDMET_DETAILS_LEVEL_TEXT, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE},
            {IDC_PREDMET_DETAILS_PARTS, EControlKind::Check, "#4026", "", 0, DCS_HIDDEN},
            {IDC_PREDMET_DETAILS_TEMPORARY, EControlKind::Check, "#4025"},
            {IDC_PREDMET_DETAILS_KEY_LABEL, EControlKind::Static, "#4043", "", 0, DCS_HIDDEN},
            {IDC_PREDMET_DETAILS_KEY, EControlKind::Edit, "", "", 0, DCS_HIDDEN},
            {IDC_COMBO_GRADES, EControlKind::DropDownList, "", "#6395"},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1049"},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

// Joins the translated lines with a line break between them and none at the end. Level 3 gives two
// lines; level 4 gives the same two and a third. The slider runs from 0 to 4, so the text for -1
// does not come up through OnLevelChange.
std::string GetDistributionLevelDescription(int nLevel) {
    auto lines = [](std::initializer_list<const char*> ids) {
        std::string text;
        for (const char* id : ids) text += (text.empty() ? "" : "\r\n") + TranslateText(id);
        return text;
    };
    switch (nLevel) {
    case -1: return lines({"#3721"});
    case 0: return lines({"#3727", "#3890"});
    case 1: return lines({"#3728", "#3889"});
    case 2: return lines({"#3729", "#3889"});
    case 3: return lines({"#3730", "#3888"});
    case 4: return lines({"#3730", "#3888", "#2998"});
    default: return {};
    }
}

// The base class gets only the template's id; the template itself is registered in the constructor
// body, so it is in place before the dialog is opened.
CPredmetDetailsDlg::CPredmetDetailsDlg(CPredmet* pPredmet, CWnd* pParent)
    : CMLDialog(IDD_PREDMET_DETAILS, pParent), m_pPredmet(pPredmet) {
    RegisterPredmetDetailsTemplate();
    OnCommandHandler(IDC_PREDMET_DETAILS_DISTRIBUTE, BN_CLICKED, [this] { UpdateDistributionControls(); });
    OnCommandHandler(IDC_PREDMET_DETAILS_TEMPORARY, BN_CLICKED, [this] { OnTemporaryClick(); });
    OnCommandHandler(IDC_PREDMET_DETAILS_LEVEL, CSliderCtrlEx::kNotifyPosChanged, [this] { OnLevelChange(); });
}

bool CPredmetDetailsDlg::OnInitDialog() {
    // Checked before anything else because the rest of the method works through a reference to the
    // subject.
    if (!m_pPredmet) {
        EndDialog(IDCANCEL);
        return false;
    }
    CMLDialog::OnInitDialog();
    CPredmet& p = *m_pPredmet;
    SetWindowText(TranslateText("#3071") + " - " + p.GetName());
    CheckDlgButton(IDC_PREDMET_DETAILS_PREPARATION, p.m_bNeedsPreparation ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_PREDMET_DETAILS_BREAK, p.m_bDoubleCanSpanBreak ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_PREDMET_DETAILS_LUNCH, p.m_bCanBeOverLunch ? BST_CHECKED : BST_UNCHECKED);

    // The list index equals the limit: entry 0 is the text for no limit and entries 1 to 9 are the
    // numbers. A stored 4 selects entry 4, while -1 or 12 selects entry 0. OnOK relies on this
    // order.
    CDialogControl* pQuestion = GetDlgItem(IDC_PREDMET_DETAILS_QUESTION);
    pQuestion->ResetContent();
    pQuestion->AddString(TranslateText("#1870"));
    for (int n = 1; n <= 9; ++n) pQuestion->AddString(std::to_string(n));
    pQuestion->SetCurSel(p.m_nMaxQuestionMarked >= 1 && p.m_nMaxQuestionMarked <= 9 ? p.m_nMaxQuestionMarked : 0);

    SetDlgItemText(IDC_PREDMET_DETAILS_STUDENTS, FormatNumberRange(p.m_nMinStudents, p.m_nMaxStudents));
    // The slider has to be attached and given its range before UpdateDistributionControls runs,
    // because that sets its position and then reads it back for the description.
    m_level.Attach(this, IDC_PREDMET_DETAILS_LEVEL);
    m_level.SetRange(0, 4);
    // The weight is kept in hundredths, so a stored 150 is shown as 1.5; DoDataExchange multiplies
    // by 100 on the way back.
    SetItemDecimal(IDC_PREDMET_DETAILS_WEIGHT, p.m_nContractWeight / 100.0);
    CheckDlgButton(IDC_PREDMET_DETAILS_DISTRIBUTE, BST_CHECKED);
    UpdateDistributionControls();

    const CRok* pRok = p.m_pRok;
    // The parts switch appears in year modes 1 and 2, and also when the subject already has it
    // set. The box is ticked from the subject even while hidden, so OnOK, which reads it
    // regardless, writes the old value back.
    const bool bParts = p.m_bPerStudentParts || (pRok && (pRok->m_nMode == 1 || pRok->m_nMode == 2));
    GetDlgItem(IDC_PREDMET_DETAILS_PARTS)->ShowWindow(bParts ? SW_SHOW : SW_HIDE);
    CheckDlgButton(IDC_PREDMET_DETAILS_PARTS, p.m_bPerStudentParts ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_PREDMET_DETAILS_TEMPORARY, p.m_bTemporary ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IDC_PREDMET_DETAILS_KEY, p.m_strTemporaryKey);
    // Called by hand so that the key's visibility matches the box just ticked from the subject.
    OnTemporaryClick();
    m_grade.InitGrades(this, p.m_pRok, p.m_pGrade);
    return true;
}

// Shows or hides the slider together with its text, loads the position from the subject and ends
// in OnLevelChange so that the description agrees with it.
void CPredmetDetailsDlg::UpdateDistributionControls() {
    const bool bShow = IsDlgButtonChecked(IDC_PREDMET_DETAILS_DISTRIBUTE) == BST_CHECKED;
    GetDlgItem(IDC_PREDMET_DETAILS_LEVEL)->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_PREDMET_DETAILS_LEVEL_TEXT)->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    // The default level (-1) shows as the lowest position.
    m_level.SetPos(m_pPredmet->m_nDistributionLevel < 0 ? 0 : m_pPredmet->m_nDistributionLevel);
    OnLevelChange();
}

void CPredmetDetailsDlg::OnLevelChange() {
    SetDlgItemText(IDC_PREDMET_DETAILS_LEVEL_TEXT, GetDistributionLevelDescription(m_level.GetPos()));
}

// Changes visibility only. The key text stays in its field when the box is cleared, and OnOK
// stores it either way.
void CPredmetDetailsDlg::OnTemporaryClick() {
    const int nShow = IsDlgButtonChecked(IDC_PREDMET_DETAILS_TEMPORARY) == BST_CHECKED ? SW_SHOW : SW_HIDE;
    GetDlgItem(IDC_PREDMET_DETAILS_KEY_LABEL)->ShowWindow(nShow);
    GetDlgItem(IDC_PREDMET_DETAILS_KEY)->ShowWindow(nShow);
}

void CPredmetDetailsDlg::OnOK() {
    CPredmet& p = *m_pPredmet;
    p.m_bNeedsPreparation = IsDlgButtonChecked(IDC_PREDMET_DETAILS_PREPARATION) == BST_CHECKED ? 1 : 0;
    p.m_bDoubleCanSpanBreak = IsDlgButtonChecked(IDC_PREDMET_DETAILS_BREAK) == BST_CHECKED ? 1 : 0;
    p.m_bCanBeOverLunch = IsDlgButtonChecked(IDC_PREDMET_DETAILS_LUNCH) == BST_CHECKED ? 1 : 0;
    p.m_bPerStudentParts = IsDlgButtonChecked(IDC_PREDMET_DETAILS_PARTS) == BST_CHECKED;
    p.m_bTemporary = IsDlgButtonChecked(IDC_PREDMET_DETAILS_TEMPORARY) == BST_CHECKED;
    p.m_strTemporaryKey = GetDlgItemText(IDC_PREDMET_DETAILS_KEY);
    const int nQuestion = GetDlgItem(IDC_PREDMET_DETAILS_QUESTION)->GetCurSel();
    // Reverses the list order set up in OnInitDialog: entry 0, or no selection at all, becomes -1,
    // and entry 7 becomes 7.
    p.m_nMaxQuestionMarked = nQuestion <= 0 ? -1 : nQuestion;
    p.m_nDistributionLevel = m_level.GetPos();
    CMLDialog::OnOK();
}

// Acts only in the saving direction, since OnInitDialog does the loading.
void CPredmetDetailsDlg::DoDataExchange(CDataExchange* pDX) {
    CMLDialog::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate) return;
    CPredmet& p = *m_pPredmet;
    int nFrom = -1;
    int nTo = -1;
    // A text that does not parse resets both ends to -1, so a half-read range is never stored.
    if (!ParseNumberRange(GetDlgItemText(IDC_PREDMET_DETAILS_STUDENTS), nFrom, nTo)) nFrom = nTo = -1;
    p.m_nMinStudents = nFrom;
    p.m_nMaxStudents = nTo;
    // An empty text or a value past the limit counts as 1; 0 stays 0.
    p.m_nContractWeight = static_cast<int>(GetItemDecimal(IDC_PREDMET_DETAILS_WEIGHT, true, true, 1.0) * 100.0);
    // Without an attached control or a selected row the index is -1 and the subject loses its
    // grade. A row whose record is not a CGrade gives null through the cast as well.
    const int nGrade = m_grade.GetControl() ? m_grade.GetControl()->GetCurSel() : -1;
    p.m_pGrade = nGrade >= 0 ? dynamic_cast<CGrade*>(m_grade.GetRecordAt(nGrade)) : nullptr;
}
