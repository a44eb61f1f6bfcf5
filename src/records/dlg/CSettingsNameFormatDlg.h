#pragma once
// CSettingsNameFormatDlg: picks the school year's person-name format, with a preview
// of how every teacher's name splits into first and last name in the chosen format.

#include <string>

#include "ui/CListCtrlEx.h"
#include "ui/CMLDialog.h"

class CRok;

inline constexpr int IDD_SETTINGS_NAME_FORMAT = 787;
inline constexpr int IDC_NAME_FORMAT_COMBO = 2069;
inline constexpr int IDC_NAME_FORMAT_EXAMPLE = 1015;
inline constexpr int IDC_NAME_FORMAT_PREVIEW = 1546;

/// The format list's label of a name format code 0..7 (empty for other codes).
std::string GetNameFormatLabel(int nFormat);
/// Fills the combo box with the eight format labels; an item's index is its code.
void FillNameFormatCombo(CDialogControl& combo);

class CSettingsNameFormatDlg : public CMLDialog {
    DECLARE_DYNAMIC(CSettingsNameFormatDlg)
public:
    explicit CSettingsNameFormatDlg(CRok* pRok, CWnd* pParent = nullptr);
    ~CSettingsNameFormatDlg() override;

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Shows every teacher's name split in the format selected in the combo box.
    void UpdatePreview();

    const CListCtrlEx& GetPreview() const { return m_preview; }

private:
    CRok* m_pRok;   ///< not owned
    CListCtrlEx m_preview;
};
