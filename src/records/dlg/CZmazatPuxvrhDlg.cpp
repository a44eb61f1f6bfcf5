/*
 * Registers the dialog's controls once, on the first construction, and carries the user's choice
 * between m_nScope, m_bRoomsOnly and the buttons: DoDataExchange checks the buttons on the loading
 * pass and reads them back on the saving pass.
 */
#include "records/dlg/CZmazatPuxvrhDlg.h"

IMPLEMENT_DYNAMIC(CZmazatPuxvrhDlg, CMLDialog)

namespace {

void RegisterZmazatTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_ZMAZAT;
        t.m_strCaption = "#1201";
        t.m_controls = {
            {1205, EControlKind::GroupBox, "#1205"},
            {IDC_ZMAZAT_UNLOCKED, EControlKind::Radio, "#1203", "", 1205, DCS_GROUPSTART},
            {IDC_ZMAZAT_ALL, EControlKind::Radio, "#1204", "", 1205},
            {IDC_ZMAZAT_ROOMS_ONLY, EControlKind::Check, "#2977"},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1202"},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

// The template is registered here, so it exists before a caller can open the dialog.
CZmazatPuxvrhDlg::CZmazatPuxvrhDlg(CWnd* pParent) : CMLDialog(IDD_ZMAZAT, pParent) { RegisterZmazatTemplate(); }

void CZmazatPuxvrhDlg::DoDataExchange(CDataExchange* pDX) {
    CMLDialog::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate) {
        CheckDlgButton(IDC_ZMAZAT_UNLOCKED, m_nScope == 0 ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_ZMAZAT_ALL, m_nScope == 1 ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_ZMAZAT_ROOMS_ONLY, m_bRoomsOnly ? BST_CHECKED : BST_UNCHECKED);
        return;
    }
    // Just the second radio is asked: when neither is checked the scope becomes 0, the narrower
    // choice.
    m_nScope = IsDlgButtonChecked(IDC_ZMAZAT_ALL) == BST_CHECKED ? 1 : 0;
    m_bRoomsOnly = IsDlgButtonChecked(IDC_ZMAZAT_ROOMS_ONLY) == BST_CHECKED;
}
