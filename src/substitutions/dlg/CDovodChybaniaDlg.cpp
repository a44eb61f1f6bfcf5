/*
 * Edits two kinds of small record, reasons for absence and types of substitution, in two dialogs
 * built alike. Each one copies its record into the controls when it opens and copies them back on
 * OK, after SuplRecordReadPoints has accepted the points. If the points are refused, the dialog
 * stays open and the record is unchanged. The dialogs share the control numbers of the four common
 * fields, and the type dialog adds a quota whose number shows only while its box is checked.
 */
#include "substitutions/dlg/CDovodChybaniaDlg.h"

#include <cstdlib>

#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "substitutions/SuplRecords.h"

IMPLEMENT_DYNAMIC(CDovodChybaniaDlg, CMLDialog)
IMPLEMENT_DYNAMIC(CTypSuplovaniaDlg, CMLDialog)

namespace {

// Registers both templates together, whichever dialog is constructed first. They can reuse the
// same control numbers because each has its own dialog number.
void RegisterSuplRecordTemplates() {
    static const bool bDone = [] {
        CDialogTemplate reason;
        reason.m_nId = IDD_SUPL_REASON;
        reason.m_strCaption = "#1464";
        reason.m_controls = {
            {IDC_SUPL_RECORD_NAME, EControlKind::Edit, "", "#1466"},
            {IDC_SUPL_RECORD_SHORT, EControlKind::Edit, "", "#1467"},
            {IDC_SUPL_RECORD_SECOND, EControlKind::Edit, "", "#1468"},
            {IDC_SUPL_RECORD_POINTS, EControlKind::Edit, "", "#2693"},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1465"},
        };
        RegisterDialogTemplate(reason);
        CDialogTemplate type;
        type.m_nId = IDD_SUPL_TYPE;
        type.m_strCaption = "#1459";
        type.m_controls = {
            {IDC_SUPL_RECORD_NAME, EControlKind::Edit, "", "#1461"},
            {IDC_SUPL_RECORD_SHORT, EControlKind::Edit, "", "#1462"},
            {IDC_SUPL_RECORD_SECOND, EControlKind::Edit, "", "#1463"},
            {IDC_SUPL_RECORD_POINTS, EControlKind::Edit, "", "#2693"},
            {IDC_SUPL_TYPE_QUOTA, EControlKind::Check, "#4035"},
            {IDC_SUPL_TYPE_QUOTA_NUMBER, EControlKind::ComboBox, "", "#4036"},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1460"},
        };
        RegisterDialogTemplate(type);
        return true;
    }();
    (void)bDone;
}

/// The points field as an integer; false (with a message) for a text that is none.
bool SuplRecordReadPoints(const std::string& text, int& out) {
    // strtol leaves pEnd at the first character it could not use, so a fully read text ends at the
    // terminator. "12a" stops at the "a" and is refused, while "-5" passes.
    char* pEnd = nullptr;
    const long n = std::strtol(text.c_str(), &pEnd, 10);
    // An empty text needs its own test, since strtol gives 0 for it with pEnd at the terminator.
    // The limits also catch numbers too large for long, which strtol returns as its extreme
    // values, and they make the cast to int below lossless.
    if (text.empty() || (pEnd && *pEnd != '\0') || n < -1000000 || n > 1000000) {
        tyvBox(TranslateText("#2693") + ": " + text, "", MB_OK | MB_ICONWARNING);
        return false;
    }
    out = static_cast<int>(n);
    return true;
}

}  // namespace

// Holds the caller's record by reference, so the record must live as long as the dialog.
CDovodChybaniaDlg::CDovodChybaniaDlg(CDovodChybania& reason, CWnd* pParent)
    : CMLDialog(IDD_SUPL_REASON, pParent), m_reason(reason) {
    RegisterSuplRecordTemplates();
}

bool CDovodChybaniaDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    SetDlgItemText(IDC_SUPL_RECORD_NAME, m_reason.m_strName);
    SetDlgItemText(IDC_SUPL_RECORD_SHORT, m_reason.m_strShortName);
    SetDlgItemText(IDC_SUPL_RECORD_SECOND, m_reason.m_strSecondText);
    SetDlgItemText(IDC_SUPL_RECORD_POINTS, std::to_string(m_reason.m_nPoints));
    return true;
}

void CDovodChybaniaDlg::OnOK() {
    int nPoints = 0;
    // Checked before the first assignment, so a refusal cannot leave the record half written.
    if (!SuplRecordReadPoints(GetDlgItemText(IDC_SUPL_RECORD_POINTS), nPoints)) return;
    m_reason.m_strName = GetDlgItemText(IDC_SUPL_RECORD_NAME);
    m_reason.m_strShortName = GetDlgItemText(IDC_SUPL_RECORD_SHORT);
    m_reason.m_strSecondText = GetDlgItemText(IDC_SUPL_RECORD_SECOND);
    m_reason.m_nPoints = nPoints;
    CMLDialog::OnOK();
}

CTypSuplovaniaDlg::CTypSuplovaniaDlg(CTypSuplovania& type, CWnd* pParent)
    : CMLDialog(IDD_SUPL_TYPE, pParent), m_type(type) {
    RegisterSuplRecordTemplates();
    OnCommandHandler(IDC_SUPL_TYPE_QUOTA, BN_CLICKED, [this] { ShowQuota(); });
}

// Fills the number list before ShowQuota sets its text, and sets the check box first because
// ShowQuota reads it.
bool CTypSuplovaniaDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    SetDlgItemText(IDC_SUPL_RECORD_NAME, m_type.m_strName);
    SetDlgItemText(IDC_SUPL_RECORD_SHORT, m_type.m_strShortName);
    SetDlgItemText(IDC_SUPL_RECORD_SECOND, m_type.m_strSecondText);
    SetDlgItemText(IDC_SUPL_RECORD_POINTS, std::to_string(m_type.m_nPoints));
    // These are suggestions from 1 to 20; the number is set and read as text, not as a list index.
    for (int i = 1; i <= 20; ++i) GetDlgItem(IDC_SUPL_TYPE_QUOTA_NUMBER)->AddString(std::to_string(i));
    CheckDlgButton(IDC_SUPL_TYPE_QUOTA, m_type.m_nQuota ? BST_CHECKED : BST_UNCHECKED);
    ShowQuota();
    return true;
}

// Takes the number from the record, not from what was typed. With 5 stored, typing 8 and then
// unchecking and checking the box shows 5 again.
void CTypSuplovaniaDlg::ShowQuota() {
    const bool bQuota = IsDlgButtonChecked(IDC_SUPL_TYPE_QUOTA) == BST_CHECKED;
    GetDlgItem(IDC_SUPL_TYPE_QUOTA_NUMBER)->ShowWindow(bQuota ? SW_SHOW : SW_HIDE);
    SetDlgItemText(IDC_SUPL_TYPE_QUOTA_NUMBER, bQuota ? std::to_string(m_type.m_nQuotaNumber) : std::string());
}

void CTypSuplovaniaDlg::OnOK() {
    int nPoints = 0;
    // As in the reason dialog, the points are the gate: nothing is written to the type until they
    // are accepted.
    if (!SuplRecordReadPoints(GetDlgItemText(IDC_SUPL_RECORD_POINTS), nPoints)) return;
    m_type.m_strName = GetDlgItemText(IDC_SUPL_RECORD_NAME);
    m_type.m_strShortName = GetDlgItemText(IDC_SUPL_RECORD_SHORT);
    m_type.m_strSecondText = GetDlgItemText(IDC_SUPL_RECORD_SECOND);
    m_type.m_nPoints = nPoints;
    m_type.m_nQuota = IsDlgButtonChecked(IDC_SUPL_TYPE_QUOTA) == BST_CHECKED ? 1 : 0;
    // With the quota off the old number stays in the record, so it is shown again when the quota
    // is switched back on.
    if (m_type.m_nQuota) m_type.m_nQuotaNumber = std::atoi(GetDlgItemText(IDC_SUPL_TYPE_QUOTA_NUMBER).c_str());
    CMLDialog::OnOK();
}
