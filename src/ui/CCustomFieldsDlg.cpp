#include "ui/CCustomFieldsDlg.h"

#include "model/CCustomFields.h"
#include "platform/Translate.h"

CCustomFieldsDlg::CCustomFieldsDlg(CCustomFields* pFields, int nMode, CWnd* pParent)
    : CMLDialog(IDD_CUSTOM_FIELDS, pParent), m_pFields(pFields), m_nMode(nMode) {}

bool CCustomFieldsDlg::LoadTemplate() {
    if (!m_pFields) return false;
    // The controls are made from the fields: a labelled text per field, then the new field.
    m_names = m_pFields->CollectFieldNames();
    if (m_names.size() > static_cast<std::size_t>(kCustomFieldsShown)) m_names.resize(kCustomFieldsShown);
    CDialogTemplate t;
    t.m_nId = IDD_CUSTOM_FIELDS;
    t.m_strCaption = "#3119";
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        t.m_controls.push_back(
            {IDC_CUSTOM_FIRST_FIELD + static_cast<int>(i), EControlKind::Edit, "", TranslateIfTextId(m_names[i])});
    }
    t.m_controls.push_back({IDC_CUSTOM_NEW_GROUP, EControlKind::GroupBox, "#6443"});
    t.m_controls.push_back({IDC_CUSTOM_NEW_NAME, EControlKind::Edit, "", "#1050", IDC_CUSTOM_NEW_GROUP});
    t.m_controls.push_back({IDC_CUSTOM_NEW_VALUE, EControlKind::Edit, "", "#6448", IDC_CUSTOM_NEW_GROUP});
    t.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
    t.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1007"});
    RegisterDialogTemplate(t);
    return CMLDialog::LoadTemplate();
}

bool CCustomFieldsDlg::OnInitDialog() {
    const bool bResult = CMLDialog::OnInitDialog();
    // The values go in after the texts were translated: a value is never taken for a text id.
    for (std::size_t i = 0; i < m_names.size(); ++i)
        SetDlgItemText(IDC_CUSTOM_FIRST_FIELD + static_cast<int>(i), m_pFields->GetValue(m_names[i]));
    return bResult;
}

void CCustomFieldsDlg::OnOK() {
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        const std::string value = GetDlgItemText(IDC_CUSTOM_FIRST_FIELD + static_cast<int>(i));
        // A field the record does not have yet is added only when it gets a text.
        if (!value.empty() || m_pFields->FindField(m_names[i]) >= 0) m_pFields->SetValueKeepName(m_names[i], value);
    }
    const std::string name = GetDlgItemText(IDC_CUSTOM_NEW_NAME);
    if (name.find_first_not_of(" \t") != std::string::npos)
        m_pFields->SetValueKeepName(name, GetDlgItemText(IDC_CUSTOM_NEW_VALUE));
    EndDialog(IDOK);
}
