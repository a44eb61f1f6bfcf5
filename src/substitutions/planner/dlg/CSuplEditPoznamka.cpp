/*
 * Edits one text in a multi-line field, working on a copy held in m_strText. The constructor fills
 * the copy, and DoDataExchange passes it to the field or back, whichever way the exchange object
 * asks for. The caller's string is not written to, so the result has to be read from m_strText.
 */
#include "substitutions/planner/dlg/CSuplEditPoznamka.h"

#include "platform/DialogTemplate.h"

namespace {

// Registers once per program run; later dialogs use the same template.
void SuplNoteRegisterTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_SUPL_DAY_NOTE;
        t.m_strCaption = "#2543";
        t.m_controls = {
            {IDC_SUPL_DAY_NOTE_LABEL, EControlKind::Static, "#1571"},
            {IDC_SUPL_DAY_NOTE_EDIT, EControlKind::Edit, "", "", 0, DCS_MULTILINE},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1007"},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

CSuplEditPoznamka::CSuplEditPoznamka(const std::string& text, CWnd* pParent)
    : CMLDialog(IDD_SUPL_DAY_NOTE, pParent), m_strText(text) {
    SuplNoteRegisterTemplate();
}

bool CSuplEditPoznamka::OnInitDialog() {
    GotoDlgCtrl(IDC_SUPL_DAY_NOTE_EDIT);
    return CMLDialog::OnInitDialog();
}

void CSuplEditPoznamka::DoDataExchange(CDataExchange* pDX) {
    CMLDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SUPL_DAY_NOTE_EDIT, m_strText);
}
