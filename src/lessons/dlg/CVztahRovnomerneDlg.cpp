/*
 * Edits the even-distribution settings of a relationship directly in its record and keeps a
 * snapshot so that Cancel can undo the edits. The constructor fetches the record and takes the
 * snapshot, DoDataExchange moves values between record and controls, and OnOK stores first and
 * then lets the record validate itself. Four check boxes act as switches for groups of settings:
 * their state is not stored but worked out from the values on loading, and an unticked one resets
 * its values on saving. The visibility and title helpers read the controls, so they run after
 * these are set.
 */
#include "lessons/dlg/CVztahRovnomerneDlg.h"

#include <string>

#include "platform/MessageBox.h"
#include "platform/Translate.h"

IMPLEMENT_DYNAMIC(CVztahRovnomerneDlg, CMLDialog)

namespace {

// Registered once through the local static. The group boxes for days, lessons per day,
// before-a-period and class limits exist as separate controls, so RefreshVisibility has to hide
// them along with their lists.
void RegisterVztahRovnomerneTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_VZTAH_ROVNOMERNE;
        t.m_strCaption = "#2994";
        t.m_controls = {
            {IDC_ROVNOMERNE_VARIANT_PLAIN, EControlKind::Radio, "#2995", "", 0, DCS_GROUPSTART},
            {IDC_ROVNOMERNE_VARIANT_GROUPS, EControlKind::Radio, "#2996"},
            {IDC_ROVNOMERNE_DAYS_ANY, EControlKind::Radio, "#2997", "", 0, DCS_GROUPSTART},
            {IDC_ROVNOMERNE_DAYS_APART, EControlKind::Radio, "#2998"},
            {IDC_ROVNOMERNE_IN_A_ROW, EControlKind::Check, "#2777"},
            {IDC_ROVNOMERNE_LIMITS, EControlKind::Check, "#3007"},
            {IDC_ROVNOMERNE_DAYS_GROUP, EControlKind::GroupBox, "#2776"},
            {IDC_ROVNOMERNE_MIN_DAYS, EControlKind::DropDownList, "", "#1457", IDC_ROVNOMERNE_DAYS_GROUP},
            {IDC_ROVNOMERNE_MAX_DAYS, EControlKind::DropDownList, "", "#1458", IDC_ROVNOMERNE_DAYS_GROUP},
            {IDC_ROVNOMERNE_PER_DAY_GROUP, EControlKind::GroupBox, "#6420"},
            {IDC_ROVNOMERNE_MIN_PER_DAY, EControlKind::DropDownList, "", "#1457", IDC_ROVNOMERNE_PER_DAY_GROUP},
            {IDC_ROVNOMERNE_MAX_PER_DAY, EControlKind::DropDownList, "", "#1458", IDC_ROVNOMERNE_PER_DAY_GROUP},
            {IDC_ROVNOMERNE_BEFORE, EControlKind::Check, "#6421"},
            {IDC_ROVNOMERNE_BEFORE_GROUP, EControlKind::GroupBox, "#6422"},
            {IDC_ROVNOMERNE_BEFORE_CARDS, EControlKind::DropDownList, "", "#1244", IDC_ROVNOMERNE_BEFORE_GROUP},
            {IDC_ROVNOMERNE_BEFORE_PERIOD, EControlKind::DropDownList, "", "#6423", IDC_ROVNOMERNE_BEFORE_GROUP},
            {IDC_ROVNOMERNE_DIVIDED, EControlKind::Check, "#3006"},
            {IDC_ROVNOMERNE_WHOLE_BETWEEN, EControlKind::Check, "#1347"},
            {IDC_ROVNOMERNE_WHOLE_NOT_SAME_DAY, EControlKind::Check, "#1337"},
            {IDC_ROVNOMERNE_CLASS, EControlKind::Check, "#2999"},
            {IDC_ROVNOMERNE_CLASS_GROUP, EControlKind::GroupBox, "#3000"},
            {IDC_ROVNOMERNE_CLASS_MIN, EControlKind::DropDownList, "", "#1457", IDC_ROVNOMERNE_CLASS_GROUP},
            {IDC_ROVNOMERNE_CLASS_MAX, EControlKind::DropDownList, "", "#1458", IDC_ROVNOMERNE_CLASS_GROUP},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1007"},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

// The record is fetched through the constructor parameter, so this does not depend on the order in
// which the members are declared. The dialog keeps a pointer to it, so the relationship and its
// record must outlive the dialog.
CVztahRovnomerneDlg::CVztahRovnomerneDlg(CVztah* pVztah, CWnd* pParent)
    : CMLDialog(IDD_VZTAH_ROVNOMERNE, pParent),
      m_pVztah(pVztah),
      m_pRecord(pVztah ? &pVztah->EnsureRovnomerne() : nullptr) {
    RegisterVztahRovnomerneTemplate();
    // The snapshot dates from construction, not from the opening of the dialog; changes made to
    // the record between the two would also be undone by Cancel.
    if (m_pRecord) m_saved.CopyFrom(*m_pRecord);
    for (int nId : {IDC_ROVNOMERNE_LIMITS, IDC_ROVNOMERNE_BEFORE, IDC_ROVNOMERNE_DIVIDED, IDC_ROVNOMERNE_CLASS})
        OnCommandHandler(nId, BN_CLICKED, [this] { RefreshVisibility(); });
    for (int nId : {IDC_ROVNOMERNE_VARIANT_PLAIN, IDC_ROVNOMERNE_VARIANT_GROUPS})
        OnCommandHandler(nId, BN_CLICKED, [this] { RefreshTitle(); });
}

bool CVztahRovnomerneDlg::OnInitDialog() {
    if (!m_pRecord) {
        EndDialog(IDCANCEL);
        return false;
    }
    // The variant radio is set here because the load branch of DoDataExchange does not set it,
    // although the save branch reads it.
    CheckRadioButton(IDC_ROVNOMERNE_VARIANT_PLAIN, IDC_ROVNOMERNE_VARIANT_GROUPS,
                     m_pRecord->m_bSkupinaKariet ? IDC_ROVNOMERNE_VARIANT_GROUPS : IDC_ROVNOMERNE_VARIANT_PLAIN);
    CMLDialog::OnInitDialog();
    // Has to come after the base call: it reads the switch boxes, which the load branch of the
    // exchange ticks.
    RefreshVisibility();
    RefreshTitle();
    return true;
}

// Fills a list with an optional label entry and the numbers nFirst to nLast, keeping each entry's
// value as item data. Selection goes by value, so positions may differ: with a label, 3 stands at
// index 3 in a list from 1 but at index 4 in a list from 0. An empty label adds no entry, and
// nLabelValue is then unused.
void CVztahRovnomerneDlg::FillNumberCombo(int nId, int nFirst, int nLast, const std::string& label, int nLabelValue,
                                          int nValue) {
    CDialogControl* pCombo = GetDlgItem(nId);
    if (!pCombo) return;
    pCombo->ResetContent();
    if (!label.empty()) pCombo->SetItemData(pCombo->AddString(label), static_cast<std::uintptr_t>(nLabelValue));
    for (int n = nFirst; n <= nLast; ++n)
        pCombo->SetItemData(pCombo->AddString(std::to_string(n)), static_cast<std::uintptr_t>(n));
    pCombo->SetCurSel(pCombo->FindItemData(static_cast<std::uintptr_t>(nValue)));
}

// Returns the value behind the selected entry, not its index, or -1 if the control is missing or
// nothing is selected. The casts bring a label value of -1, stored as a huge unsigned number, back
// to -1.
int CVztahRovnomerneDlg::GetComboValue(int nId) const {
    const CDialogControl* pCombo = GetDlgItem(nId);
    if (!pCombo || pCombo->GetCurSel() < 0) return -1;
    return static_cast<int>(static_cast<std::intptr_t>(pCombo->GetItemData(pCombo->GetCurSel())));
}

// Needs a record; OnInitDialog closes the dialog when there is none. Loading rebuilds the lists on
// each call, so their ranges and their "none" values are defined here.
void CVztahRovnomerneDlg::DoDataExchange(CDataExchange* pDX) {
    CMLDialog::DoDataExchange(pDX);
    CVztahRovnomerne& r = *m_pRecord;
    const auto checked = [this](int nId) { return IsDlgButtonChecked(nId) == BST_CHECKED; };
    if (!pDX->m_bSaveAndValidate) {
        const std::string none = TranslateText("#2778");
        FillNumberCombo(IDC_ROVNOMERNE_MIN_DAYS, 1, 10, none, -1, r.m_nMinDni);
        FillNumberCombo(IDC_ROVNOMERNE_MAX_DAYS, 1, 10, none, -1, r.m_nMaxDni);
        FillNumberCombo(IDC_ROVNOMERNE_MIN_PER_DAY, 1, 32, none, -1, r.m_nMinHodinDen);
        FillNumberCombo(IDC_ROVNOMERNE_MAX_PER_DAY, 1, 32, none, -1, r.m_nMaxHodinDen);
        // The switch is on as soon as one of the four limits is set: a minimum of 2 days with the
        // rest at -1 ticks it. If the user ticks it but leaves the four lists at "none", it comes
        // back unticked the next time.
        const bool bLimits = r.m_nMinDni > -1 || r.m_nMaxDni > -1 || r.m_nMinHodinDen > -1 || r.m_nMaxHodinDen > -1;
        CheckDlgButton(IDC_ROVNOMERNE_LIMITS, bLimits ? BST_CHECKED : BST_UNCHECKED);
        CheckRadioButton(IDC_ROVNOMERNE_DAYS_ANY, IDC_ROVNOMERNE_DAYS_APART,
                         r.m_bCheckDniZaSebou == 0 ? IDC_ROVNOMERNE_DAYS_ANY : IDC_ROVNOMERNE_DAYS_APART);
        // For the card count "none" is 0, not -1, so its list starts at 1. The period list has 0
        // as a real entry and needs no label.
        FillNumberCombo(IDC_ROVNOMERNE_BEFORE_CARDS, 1, 320, none, 0, r.m_nPocetKarietPredHodinou);
        FillNumberCombo(IDC_ROVNOMERNE_BEFORE_PERIOD, 0, 32, {}, 0, r.m_nPredHodinou);
        const bool bBefore = r.m_nPocetKarietPredHodinou > 0 || r.m_nPredHodinou > 0;
        CheckDlgButton(IDC_ROVNOMERNE_BEFORE, bBefore ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_ROVNOMERNE_WHOLE_BETWEEN, r.m_bCheckCelaMedziDelenymi ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_ROVNOMERNE_WHOLE_NOT_SAME_DAY,
                       r.m_bCheckCelaDelenaNemozuJedenDen ? BST_CHECKED : BST_UNCHECKED);
        const bool bDivided = r.m_bCheckCelaMedziDelenymi || r.m_bCheckCelaDelenaNemozuJedenDen;
        CheckDlgButton(IDC_ROVNOMERNE_DIVIDED, bDivided ? BST_CHECKED : BST_UNCHECKED);
        FillNumberCombo(IDC_ROVNOMERNE_CLASS_MIN, 0, 320, none, -1, r.m_nMinHodinVTriede);
        FillNumberCombo(IDC_ROVNOMERNE_CLASS_MAX, 0, 320, none, -1, r.m_nMaxHodinVTriede);
        // Zero is a valid class limit here, so the test is against -1: a minimum of 0 ticks the
        // switch.
        const bool bClass = r.m_nMinHodinVTriede != -1 || r.m_nMaxHodinVTriede != -1;
        CheckDlgButton(IDC_ROVNOMERNE_CLASS, bClass ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_ROVNOMERNE_IN_A_ROW, r.m_bKartyZaSebou ? BST_CHECKED : BST_UNCHECKED);
        return;
    }
    // An unticked switch wins over the lists it hides. If the minimum list still shows 2 when the
    // box is unticked, -1 is stored.
    const bool bLimits = checked(IDC_ROVNOMERNE_LIMITS);
    r.m_nMinDni = bLimits ? GetComboValue(IDC_ROVNOMERNE_MIN_DAYS) : -1;
    r.m_nMaxDni = bLimits ? GetComboValue(IDC_ROVNOMERNE_MAX_DAYS) : -1;
    r.m_nMinHodinDen = bLimits ? GetComboValue(IDC_ROVNOMERNE_MIN_PER_DAY) : -1;
    r.m_nMaxHodinDen = bLimits ? GetComboValue(IDC_ROVNOMERNE_MAX_PER_DAY) : -1;
    r.m_bCheckDniZaSebou = checked(IDC_ROVNOMERNE_DAYS_ANY) ? 0 : 1;
    const bool bBefore = checked(IDC_ROVNOMERNE_BEFORE);
    r.m_nPocetKarietPredHodinou = bBefore ? GetComboValue(IDC_ROVNOMERNE_BEFORE_CARDS) : 0;
    r.m_nPredHodinou = bBefore ? GetComboValue(IDC_ROVNOMERNE_BEFORE_PERIOD) : 0;
    const bool bDivided = checked(IDC_ROVNOMERNE_DIVIDED);
    // The conditional applies to the whole && expression, so 1 is stored just when both the switch
    // and its own box are ticked.
    r.m_bCheckCelaMedziDelenymi = bDivided && checked(IDC_ROVNOMERNE_WHOLE_BETWEEN) ? 1 : 0;
    r.m_bCheckCelaDelenaNemozuJedenDen = bDivided && checked(IDC_ROVNOMERNE_WHOLE_NOT_SAME_DAY) ? 1 : 0;
    const bool bClass = checked(IDC_ROVNOMERNE_CLASS);
    r.m_nMinHodinVTriede = bClass ? GetComboValue(IDC_ROVNOMERNE_CLASS_MIN) : -1;
    r.m_nMaxHodinVTriede = bClass ? GetComboValue(IDC_ROVNOMERNE_CLASS_MAX) : -1;
    r.m_bSkupinaKariet = checked(IDC_ROVNOMERNE_VARIANT_PLAIN) ? 0 : 1;
    r.m_bKartyZaSebou = checked(IDC_ROVNOMERNE_IN_A_ROW) ? 1 : 0;
}

// The controls are stored before Validate because it checks the record, not the controls. On a
// failure the dialog stays open and the record holds the rejected values until the user corrects
// them or Cancel restores the snapshot.
void CVztahRovnomerneDlg::OnOK() {
    if (!UpdateData(true)) return;
    std::string message;
    if (!m_pRecord->Validate(message)) {
        tyvBox(message, "", MB_OK);
        return;
    }
    // The framework's OK stores the controls once more.
    CMLDialog::OnOK();
}

void CVztahRovnomerneDlg::OnCancel() {
    // Restores the values but leaves the record itself in place, even if the constructor's call
    // had to create it.
    if (m_pRecord) m_pRecord->CopyFrom(m_saved);
    CMLDialog::OnCancel();
}

// Hiding does not clear a list, so ticking a switch again brings back the earlier selection while
// the lists have not been reloaded.
void CVztahRovnomerneDlg::RefreshVisibility() {
    const auto show = [this](std::initializer_list<int> ids, bool bShow) {
        for (int nId : ids)
            if (CDialogControl* p = GetDlgItem(nId)) p->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    };
    const auto checked = [this](int nId) { return IsDlgButtonChecked(nId) == BST_CHECKED; };
    show({IDC_ROVNOMERNE_WHOLE_BETWEEN, IDC_ROVNOMERNE_WHOLE_NOT_SAME_DAY}, checked(IDC_ROVNOMERNE_DIVIDED));
    show({IDC_ROVNOMERNE_DAYS_GROUP, IDC_ROVNOMERNE_MIN_DAYS, IDC_ROVNOMERNE_MAX_DAYS, IDC_ROVNOMERNE_PER_DAY_GROUP,
          IDC_ROVNOMERNE_MIN_PER_DAY, IDC_ROVNOMERNE_MAX_PER_DAY},
         checked(IDC_ROVNOMERNE_LIMITS));
    show({IDC_ROVNOMERNE_BEFORE_GROUP, IDC_ROVNOMERNE_BEFORE_CARDS, IDC_ROVNOMERNE_BEFORE_PERIOD},
         checked(IDC_ROVNOMERNE_BEFORE));
    show({IDC_ROVNOMERNE_CLASS_GROUP, IDC_ROVNOMERNE_CLASS_MIN, IDC_ROVNOMERNE_CLASS_MAX},
         checked(IDC_ROVNOMERNE_CLASS));
}

// Joins variant, subjects and condition with " - ". The variant comes from the radio, so the title
// follows a click before anything is stored, while the other two parts come from the relationship.
void CVztahRovnomerneDlg::RefreshTitle() {
    const bool bGroups = IsDlgButtonChecked(IDC_ROVNOMERNE_VARIANT_GROUPS) == BST_CHECKED;
    SetWindowText(TranslateText(bGroups ? "#2996" : "#2995") + " - " + m_pVztah->GetSubjectsText() + " - " +
                  m_pVztah->GetConditionText());
}
