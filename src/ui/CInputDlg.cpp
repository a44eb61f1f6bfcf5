/*
 * Two small dialogs that ask for a text or for one of two options. The text dialog works on its
 * own copy: DoModal fills it from the caller's string, DoDataExchange moves it to and from the
 * edit field, and DoModal copies it back on IDOK. The radio dialog has no such copy and writes the
 * caller's int straight from its buttons in OnOK.
 */
#include "ui/CInputDlg.h"

namespace {

// Registers both templates at once, whichever dialog is built first; the static makes later calls
// do nothing.
void RegisterInputTemplates() {
    static const bool bDone = [] {
        CDialogTemplate text;
        text.m_nId = IDD_INPUT_TEXT;
        text.m_strCaption = "#1079";
        text.m_controls = {
            {IDC_INPUT_PROMPT, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE},
            {IDC_INPUT_EDIT, EControlKind::Edit},
            {IDOK, EControlKind::Button, "OK", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1007"},
        };
        RegisterDialogTemplate(text);

        CDialogTemplate radio;
        radio.m_nId = IDD_INPUT_RADIO;
        radio.m_strCaption = "#1079";
        radio.m_controls = {
            {IDC_INPUT_RADIO_PROMPT, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE},
            {IDC_INPUT_RADIO_FIRST, EControlKind::Radio, "", "", 0, DCS_GROUPSTART | DCS_NOTRANSLATE},
            {IDC_INPUT_RADIO_SECOND, EControlKind::Radio, "", "", 0, DCS_NOTRANSLATE},
            {IDOK, EControlKind::Button, "OK", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1007"},
        };
        RegisterDialogTemplate(radio);
        return true;
    }();
    (void)bDone;
}

}  // namespace

CInputDlg::CInputDlg(std::string* pValue, const std::string& prompt, CWnd* pParent)
    : CMLDialog(IDD_INPUT_TEXT, pParent), m_pValue(pValue), m_strPrompt(prompt) {
    RegisterInputTemplates();
}

int CInputDlg::DoModal() {
    // The copy is taken at each run, so a dialog shown twice starts from the caller's current
    // text. Without a pointer it starts empty and the answer is dropped.
    m_strValue = m_pValue ? *m_pValue : std::string();
    const int nResult = CMLDialog::DoModal();
    if (nResult == IDOK && m_pValue)
        *m_pValue = m_strValue;
    return nResult;
}

bool CInputDlg::OnInitDialog() {
    GotoDlgCtrl(IDC_INPUT_EDIT);
    return CMLDialog::OnInitDialog();
}

void CInputDlg::DoDataExchange(CDataExchange* pDX) {
    CMLDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_INPUT_PROMPT, m_strPrompt);
    DDX_Text(pDX, IDC_INPUT_EDIT, m_strValue);
    // The length check comes after the exchange of the same field, so it tests the text just read
    // from it.
    DDV_MaxChars(pDX, m_strValue, kInputTextLimit);
}

CInputRadioDlg::CInputRadioDlg(int* pResult, const std::string& prompt, const std::string& first,
                               const std::string& second, CWnd* pParent)
    : CMLDialog(IDD_INPUT_RADIO, pParent), m_pResult(pResult), m_strFirst(first), m_strSecond(second),
      m_strPrompt(prompt) {
    RegisterInputTemplates();
}

bool CInputRadioDlg::OnInitDialog() {
    SetDlgItemText(IDC_INPUT_RADIO_FIRST, m_strFirst);
    SetDlgItemText(IDC_INPUT_RADIO_SECOND, m_strSecond);
    SetDlgItemText(IDC_INPUT_RADIO_PROMPT, m_strPrompt);
    // The first option is preselected whatever the caller's int holds; that int is output and is
    // not read.
    CheckDlgButton(IDC_INPUT_RADIO_FIRST, BST_CHECKED);
    return CMLDialog::OnInitDialog();
}

void CInputRadioDlg::OnOK() {
    if (m_pResult) {
        // With neither button checked the int keeps its value, though the dialog still ends with
        // IDOK.
        if (IsDlgButtonChecked(IDC_INPUT_RADIO_FIRST) == BST_CHECKED)
            *m_pResult = 0;
        else if (IsDlgButtonChecked(IDC_INPUT_RADIO_SECOND) == BST_CHECKED)
            *m_pResult = 1;
    }
    EndDialog(IDOK);
}
