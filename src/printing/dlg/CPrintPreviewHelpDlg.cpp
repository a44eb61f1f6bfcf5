/*
 * Shows fixed help texts from a dialog template and offers one action, the reset, which goes
 * through a question to the print manager and is remembered in a flag for the caller.
 */
#include "printing/dlg/CPrintPreviewHelpDlg.h"

#include "platform/DialogTemplate.h"
#include "platform/Translate.h"
#include "printing/CPrintManag.h"
#include "ui/CTyvBox.h"

namespace {

void RegisterPreviewHelpTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_PRINT_PREVIEW_HELP;
        t.m_strCaption = "#2930";
        for (const char* pszText : {"#2931", "#2932", "#2933", "#2934", "#2938"})
            t.m_controls.push_back({-1, EControlKind::Static, pszText, "", 0, 0, {}, CRect(0, 0, 460, 36)});
        t.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
        t.m_controls.push_back({IDC_PREVIEW_HELP_RESET, EControlKind::Button, "#2883"});
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

CPrintPreviewHelpDlg::CPrintPreviewHelpDlg(CPrintManag* pManag, CWnd* pParent)
    : CMLDialog(IDD_PRINT_PREVIEW_HELP, pParent), m_pManag(pManag) {
    RegisterPreviewHelpTemplate();
    OnCommandHandler(IDC_PREVIEW_HELP_RESET, BN_CLICKED, [this] { OnResetDefaults(); });
}

// No and Cancel both return false and leave m_bReset as it was, so WasReset stays true once a
// reset of this dialog was confirmed, even if a later question is declined.
bool CPrintPreviewHelpDlg::OnResetDefaults() {
    if (ShowMessageBoxFor(this, MB_YESNOCANCEL | MB_ICONQUESTION, TranslateText("#3605")) != IDYES) return false;
    if (m_pManag) m_pManag->ResetDefaults();
    m_bReset = true;
    return true;
}
