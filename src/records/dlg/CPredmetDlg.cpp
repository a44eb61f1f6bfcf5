/*
 * Edits the basic data of one subject. DoDataExchange carries the two names both ways and saves
 * the distribution switch and the number, which OnInitDialog loads. The colour, custom field and
 * room buttons open further dialogs that work directly on the subject's own data, so their
 * handlers afterwards only refresh what this dialog shows. While the name is typed, OnNameChange
 * can propose a short name.
 */
#include "records/dlg/CPredmetDlg.h"

#include "model/CCustomFields.h"
#include "model/CRok.h"
#include "model/RokTypes.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/dlg/CUcitelDlg.h"
#include "ui/CColorPictureDlg.h"
#include "ui/CCustomFieldsDlg.h"
#include "ui/CVyberDlg.h"

IMPLEMENT_DYNAMIC(CPredmetDlg, CMLDialog)

namespace {

void RegisterPredmetTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_PREDMET;
        t.m_strCaption = "#1011";
        t.m_controls = {
            {IDC_PREDMET_NAME, EControlKind::Edit, "", "#1013"},
            {IDC_PREDMET_SHORT, EControlKind::Edit, "", "#1014"},
            {IDC_PREDMET_NUMBER_LABEL, EControlKind::Static, "#4343", "", 0, DCS_HIDDEN},
            {IDC_PREDMET_NUMBER, EControlKind::Edit, "", "", 0, DCS_HIDDEN},
            {IDC_PREDMET_DISTRIB, EControlKind::Check, "#4044", "", 0, DCS_HIDDEN},
            {IDC_PREDMET_ROOMS_GROUP, EControlKind::GroupBox, "#1085"},
            {IDC_PREDMET_ROOMS, EControlKind::Button, "", "", IDC_PREDMET_ROOMS_GROUP, DCS_NOTRANSLATE},
            {IDC_PREDMET_LOOK_GROUP, EControlKind::GroupBox, "#1045"},
            {IDC_PREDMET_COLOUR, EControlKind::Button, "#1054", "", IDC_PREDMET_LOOK_GROUP},
            {IDC_OBJECT_COLOR, EControlKind::Button, "", "", IDC_PREDMET_LOOK_GROUP, DCS_NOTRANSLATE | DCS_SAMEROW},
            {IDC_PREDMET_CUSTOM, EControlKind::Button, "#3119"},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1012"},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

// Whether the short name was empty is settled here, once, for the dialog's whole life. Testing the
// field during typing would not do, because the first proposed letter would already make it
// non-empty.
CPredmetDlg::CPredmetDlg(CPredmet* pPredmet, CWnd* pParent)
    : CMLDialog(IDD_PREDMET, pParent),
      m_pPredmet(pPredmet),
      m_bShortWasEmpty(pPredmet && pPredmet->m_strShortName.empty()) {
    RegisterPredmetTemplate();
    OnCommandHandler(IDC_PREDMET_NAME, EN_CHANGE, [this] { OnNameChange(); });
    OnCommandHandler(IDC_PREDMET_COLOUR, BN_CLICKED, [this] { OnColour(); });
    OnCommandHandler(IDC_PREDMET_CUSTOM, BN_CLICKED, [this] { OnCustomFields(); });
    OnCommandHandler(IDC_PREDMET_ROOMS, BN_CLICKED, [this] { OnRooms(); });
}

// Decides both whether the number field is shown and whether it is saved; the two must agree,
// because a field left hidden is never filled and saving it would blank the stored number.
bool CPredmetDlg::ShowsNumber() const {
    return m_pPredmet && m_pPredmet->m_pRok && m_pPredmet->m_pRok->UsesNumbers(RokTableSubjects);
}

bool CPredmetDlg::OnInitDialog() {
    // Has to come before the base class call and the colour button, as DoDataExchange and the code
    // below use the subject without a check.
    if (!m_pPredmet) {
        EndDialog(IDCANCEL);
        return false;
    }
    CMLDialog::OnInitDialog();
    InitObjectColorButton(m_pPredmet);
    SetDlgItemText(IDC_PREDMET_LOOK_GROUP, TranslateText("#1045") + "/" + TranslateText("#3142"));
    CheckDlgButton(IDC_PREDMET_DISTRIB, m_pPredmet->m_bDistrib ? BST_CHECKED : BST_UNCHECKED);
    if (ShowsNumber()) {
        GetDlgItem(IDC_PREDMET_NUMBER_LABEL)->ShowWindow(SW_SHOW);
        GetDlgItem(IDC_PREDMET_NUMBER)->ShowWindow(SW_SHOW);
        SetDlgItemText(IDC_PREDMET_NUMBER, m_pPredmet->m_strNumber);
    }
    GotoDlgCtrl(IDC_PREDMET_NAME);
    return true;
}

// Loading writes the name before the short name, so even if setting the name triggers
// OnNameChange, the stored short name is the text that remains.
void CPredmetDlg::DoDataExchange(CDataExchange* pDX) {
    CMLDialog::DoDataExchange(pDX);
    CPredmet& p = *m_pPredmet;
    if (!pDX->m_bSaveAndValidate) {
        SetDlgItemText(IDC_PREDMET_NAME, p.m_strName);
        SetDlgItemText(IDC_PREDMET_SHORT, p.m_strShortName);
        UpdateRoomButtonText();
        return;
    }
    const std::string name = GetDlgItemText(IDC_PREDMET_NAME);
    const std::string shortName = GetDlgItemText(IDC_PREDMET_SHORT);
    // The setters and NewChrId run only when one of the two texts differs, so confirming an
    // unedited dialog leaves them alone.
    if (name != p.m_strName || shortName != p.m_strShortName) {
        p.SetName(name);
        p.SetShortName(shortName);
        p.NewChrId();
    }
    p.m_bDistrib = IsDlgButtonChecked(IDC_PREDMET_DISTRIB) == BST_CHECKED ? 1 : 0;
    if (ShowsNumber()) p.m_strNumber = GetDlgItemText(IDC_PREDMET_NUMBER);
}

// A subject that came with a short name keeps it. Otherwise every change of the name replaces the
// short name, with the whole name or with its initials depending on the year's setting.
void CPredmetDlg::OnNameChange() {
    if (!m_bShortWasEmpty) return;
    const std::string text = GetDlgItemText(IDC_PREDMET_NAME);
    const bool bCopy = m_pPredmet->m_pRok && m_pPredmet->m_pRok->m_bShortNamesRepeatNames;
    SetDlgItemText(IDC_PREDMET_SHORT, bCopy ? text : MakeInitials(text));
}

void CPredmetDlg::OnColour() {
    CColorPictureDlg dlg(m_pPredmet);
    dlg.DoModal();
    InitObjectColorButton(m_pPredmet);
}

// Saves the fields of this dialog first and stops if that fails. The custom fields object is
// created on first use, and the second check covers the case that none was made.
void CPredmetDlg::OnCustomFields() {
    if (!UpdateData(true)) return;
    if (!m_pPredmet->m_pCustomFields) m_pPredmet->CreateCustomFields(CustomFieldTableSubjects);
    if (!m_pPredmet->m_pCustomFields) return;
    CCustomFieldsDlg dlg(m_pPredmet->m_pCustomFields.get(), 0, this);
    dlg.DoModal();
}

// The picker is given the subject's own room list, so its result code is not needed. The year's
// room caches are rebuilt before the button text is renewed.
void CPredmetDlg::OnRooms() {
    CVyberDlg dlg(m_pPredmet->m_pRok, 5, &m_pPredmet->GetUcebne());
    dlg.DoModal();
    if (m_pPredmet->m_pRok) m_pPredmet->m_pRok->RebuildUcebnaCaches();
    UpdateRoomButtonText();
}

void CPredmetDlg::UpdateRoomButtonText() {
    const std::string rooms = m_pPredmet->GetUcebne().GetNamesText(", ", true);
    SetDlgItemText(IDC_PREDMET_ROOMS, rooms.empty() ? TranslateText("#1085") : rooms);
}
