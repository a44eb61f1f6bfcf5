#pragma once
// Edits a record's custom fields in place: one text per field name that the record or
// another record of its kind uses, and a new field (name and value). OK stores the
// texts; Cancel leaves the fields as they were.

#include <string>
#include <vector>

#include "ui/CMLDialog.h"

class CCustomFields;

inline constexpr int IDD_CUSTOM_FIELDS = 616;
inline constexpr int IDC_CUSTOM_NEW_GROUP = 1100;
inline constexpr int IDC_CUSTOM_NEW_NAME = 1101;
inline constexpr int IDC_CUSTOM_NEW_VALUE = 1102;
/// The field edits take the ids from here on, in the order of GetFieldNames.
inline constexpr int IDC_CUSTOM_FIRST_FIELD = 1200;
/// The most fields shown at once.
inline constexpr int kCustomFieldsShown = 200;

class CCustomFieldsDlg : public CMLDialog {
public:
    /// nMode: 0 for records, 4 for lessons (kept for the callers; both edit the same way).
    CCustomFieldsDlg(CCustomFields* pFields, int nMode = 0, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    /// The field names shown, in order.
    const std::vector<std::string>& GetFieldNames() const { return m_names; }

protected:
    bool LoadTemplate() override;

private:
    CCustomFields* m_pFields;
    int m_nMode;   ///< the callers' mode (0 records, 4 lessons)
    std::vector<std::string> m_names;
};
