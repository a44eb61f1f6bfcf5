#pragma once
// COpenPasswordDlg: asks for the open password of a timetable before it is shown. OK with
// the right password ends the dialog with IDOK; a wrong one says so, empties the field and
// asks again; Cancel ends it with IDCANCEL. The typed text is wiped once compared.

#include <string>

#include "ui/CMLDialog.h"

inline constexpr int IDD_OPEN_PASSWORD = 755;
inline constexpr int IDC_OPEN_PASSWORD_PROMPT = 1563;
inline constexpr int IDC_OPEN_PASSWORD_EDIT = 1619;

class COpenPasswordDlg : public CMLDialog {
public:
    /// The stored password (as the file keeps it) and the file's name for the prompt.
    COpenPasswordDlg(const std::string& strStored, const std::string& strFileName, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    int m_nWrongTries = 0;  ///< wrong passwords typed while the dialog was open

private:
    const std::string& m_strStored;
    std::string m_strFileName;
};
