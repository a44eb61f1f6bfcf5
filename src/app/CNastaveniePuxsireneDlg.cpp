/*
 * Handles two dialogs: the settings, and the lesson shift tool opened from one of its buttons. The
 * settings dialog loads its controls from the document, the caller's text and the
 * qualified-subjects switch, and OnOK writes them back. The shift tool works on the same document
 * and changes it directly, so a confirmed shift stays even if the settings are then cancelled.
 */
#include "app/CNastaveniePuxsireneDlg.h"

#include <cstdlib>

#include "app/AdvancedCommands.h"
#include "document/CPuxDoc.h"
#include "platform/MessageBox.h"
#include "records/dlg/CUcitelDlg.h"

namespace {

// The two group ids tie an edit box to its group box through the fifth field of the control
// entries.
constexpr int kNastavenieGroupPassword = 2001;
constexpr int kNastavenieGroupEngine = 2002;

// One call registers both templates, so either dialog can be the first one constructed.
void RegisterNastavenieTemplates() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_NASTAVENIE_PUXSIRENE;
        t.m_strCaption = "#2713";
        t.m_controls = {
            {kNastavenieGroupPassword, EControlKind::GroupBox, "#2943"},
            {IDC_NASTAVENIE_PASSWORD, EControlKind::Edit, "", "", kNastavenieGroupPassword},
            {kNastavenieGroupEngine, EControlKind::GroupBox, "#2713"},
            {IDC_NASTAVENIE_ENGINE_TEXT, EControlKind::Edit, "", "", kNastavenieGroupEngine},
            {IDC_NASTAVENIE_QUALIFIED, EControlKind::Check, "#1533"},
            {IDC_NASTAVENIE_SHIFT_TOOL, EControlKind::Button, "#3296"},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1007", "", 0, DCS_SAMEROW},
        };
        RegisterDialogTemplate(t);

        CDialogTemplate posun;
        posun.m_nId = IDD_TOOLS_POSUN;
        posun.m_strCaption = "#3296";
        posun.m_controls = {
            {IDC_TOOLS_POSUN_FROM, EControlKind::Edit, "", "#3755"},
            {IDC_TOOLS_POSUN_LATER, EControlKind::Radio, "#3543", "", 0, DCS_GROUPSTART},
            {IDC_TOOLS_POSUN_EARLIER, EControlKind::Radio, "#3544"},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1007", "", 0, DCS_SAMEROW},
        };
        RegisterDialogTemplate(posun);
        return true;
    }();
    (void)bDone;
}

}  // namespace

// Both references are kept, so the document and the text must outlive the dialog.
CNastaveniePuxsireneDlg::CNastaveniePuxsireneDlg(CPuxDoc& doc, std::string& advancedText, CWnd* pParent)
    : CMLDialog(IDD_NASTAVENIE_PUXSIRENE, pParent), m_doc(doc), m_strAdvancedText(advancedText) {
    RegisterNastavenieTemplates();
    OnCommandHandler(IDC_NASTAVENIE_SHIFT_TOOL, BN_CLICKED, [this] {
        CToolsPosunDlg dlg(m_doc, this);
        dlg.DoModal();
    });
}

bool CNastaveniePuxsireneDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    SetDlgItemText(IDC_NASTAVENIE_PASSWORD, m_doc.m_strPassword);
    SetDlgItemText(IDC_NASTAVENIE_ENGINE_TEXT, m_strAdvancedText);
    CheckDlgButton(IDC_NASTAVENIE_QUALIFIED, GetShowQualifiedSubjects() ? 1 : 0);
    return true;
}

void CNastaveniePuxsireneDlg::OnOK() {
    SetShowQualifiedSubjects(IsDlgButtonChecked(IDC_NASTAVENIE_QUALIFIED) != 0);
    const std::string password = GetDlgItemText(IDC_NASTAVENIE_PASSWORD);
    // The document is marked as modified only when the password differs; storing the switch and
    // the generator text doesn't set the flag here.
    if (password != m_doc.m_strPassword) {
        m_doc.m_strPassword = password;
        m_doc.SetModifiedFlag(true);
    }
    m_strAdvancedText = GetDlgItemText(IDC_NASTAVENIE_ENGINE_TEXT);
    EndDialog(IDOK);
}

CToolsPosunDlg::CToolsPosunDlg(CPuxDoc& doc, CWnd* pParent) : CMLDialog(IDD_TOOLS_POSUN, pParent), m_doc(doc) {
    RegisterNastavenieTemplates();
}

// Each failed check returns without EndDialog, so the dialog stays open for another try. The
// period is checked before the direction, and with neither direction button set nShift stays 0,
// which leads to the second message.
void CToolsPosunDlg::OnOK() {
    const std::string text = GetDlgItemText(IDC_TOOLS_POSUN_FROM);
    const long nFirst = std::strtol(text.c_str(), nullptr, 10);
    // Taken as unsigned: a negative number is above 32 as well.
    if (text.empty() || static_cast<unsigned long>(nFirst) > 32) {
        tyvBox("Please input lesson FROM 0 31", "", MB_OK);
        return;
    }
    int nShift = 0;
    if (IsDlgButtonChecked(IDC_TOOLS_POSUN_LATER))
        nShift = 1;
    else if (IsDlgButtonChecked(IDC_TOOLS_POSUN_EARLIER))
        nShift = -1;
    if (nShift == 0) {
        tyvBox("Please select UP or DOWN", "", MB_OK);
        return;
    }
    // A result of 0 leaves the document unmarked; the views are refreshed and the dialog closes
    // either way.
    if (m_doc.m_pRok && ShiftCardsFromPeriod(*m_doc.m_pRok, static_cast<int>(nFirst), nShift) > 0)
        m_doc.SetModifiedFlag(true);
    m_doc.UpdateAllViews(0);
    EndDialog(IDOK);
}
