#pragma once
// CInitJazykDlg: the first-run language dialog. One radio button per language of the
// language table (the row's choice control), the current language checked on opening;
// closing the dialog makes the checked language the user's: the letter goes to the
// profile ("Language"/"Lang0") and, with the apply flag, the language is switched at once.

#include "ui/CMLDialog.h"

inline constexpr int IDD_INIT_JAZYK = 325;
inline constexpr int IDC_INIT_JAZYK_US_SCHOOLS = 635;

class CInitJazykDlg : public CMLDialog {
public:
    explicit CInitJazykDlg(bool bApply, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    /// Closing the dialog confirms the checked language as OK does.
    void OnCancel() override;

    bool m_bApply;
    int m_nChosenLanguage = 0;  ///< the letter chosen when the dialog closed
};
