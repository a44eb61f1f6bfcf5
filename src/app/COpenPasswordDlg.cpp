/*
 * Asks for a timetable's password and ends with IDOK only when the entry matches the stored one.
 * OnOK does the comparison; a wrong entry counts up m_nWrongTries, shows a message and returns the
 * focus to the emptied edit box.
 */
#include "app/COpenPasswordDlg.h"

#include "app/OpenPassword.h"
#include "platform/MessageBox.h"

namespace {

void RegisterOpenPasswordTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_OPEN_PASSWORD;
        t.m_strCaption = "#1079";
        t.m_controls = {
            {IDC_OPEN_PASSWORD_PROMPT, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE},
            {IDC_OPEN_PASSWORD_EDIT, EControlKind::Edit, "", "", 0, DCS_PASSWORD},
            {IDOK, EControlKind::Button, "OK", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1007"},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

COpenPasswordDlg::COpenPasswordDlg(const std::string& strStored, const std::string& strFileName, CWnd* pParent)
    : CMLDialog(IDD_OPEN_PASSWORD, pParent), m_strStored(strStored), m_strFileName(strFileName) {
    RegisterOpenPasswordTemplate();
}

bool COpenPasswordDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    SetDlgItemText(IDC_OPEN_PASSWORD_PROMPT,
                   "The timetable " + m_strFileName + " is protected by a password.\nEnter the password to open it:");
    GotoDlgCtrl(IDC_OPEN_PASSWORD_EDIT);
    return true;
}

void COpenPasswordDlg::OnCancel() {
    // The box is emptied before the base class handles the cancel, while the control can still be
    // reached.
    SetDlgItemText(IDC_OPEN_PASSWORD_EDIT, "");
    CMLDialog::OnCancel();
}

void COpenPasswordDlg::OnOK() {
    std::string entered = GetDlgItemText(IDC_OPEN_PASSWORD_EDIT);
    const bool bRight = IsOpenPasswordMatch(m_strStored, entered);
    // The comparison has to come first, since it needs the entered text. Wiping the string and
    // emptying the box before the branch covers both outcomes.
    WipeSecretText(entered);
    SetDlgItemText(IDC_OPEN_PASSWORD_EDIT, "");
    if (bRight) {
        EndDialog(IDOK);
        return;
    }
    ++m_nWrongTries;
    tyvBox("The password is wrong.", "", MB_OK | MB_ICONERROR);
    GotoDlgCtrl(IDC_OPEN_PASSWORD_EDIT);
}
