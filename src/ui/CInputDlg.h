#pragma once
// Small modal dialogs that ask for one value: a text (CInputDlg) and a choice
// between two options (CInputRadioDlg). The caller builds one with the value to
// edit, runs DoModal and finds the value changed only when the answer is IDOK.
// Prompts and option texts are shown as given (callers translate them).

#include <string>

#include "ui/CMLDialog.h"

/// Template numbers and control ids.
inline constexpr int IDD_INPUT_TEXT = 617;
inline constexpr int IDC_INPUT_PROMPT = 1563;
inline constexpr int IDC_INPUT_EDIT = 1864;
inline constexpr int IDD_INPUT_RADIO = 618;
inline constexpr int IDC_INPUT_RADIO_PROMPT = 1332;
inline constexpr int IDC_INPUT_RADIO_FIRST = 1869;
inline constexpr int IDC_INPUT_RADIO_SECOND = 1870;
/// The longest text the text dialog takes, in characters.
inline constexpr int kInputTextLimit = 255;

/// Asks for a text; IDOK stores the edited text through the pointer, IDCANCEL leaves it.
class CInputDlg : public CMLDialog {
public:
    CInputDlg(std::string* pValue, const std::string& prompt, CWnd* pParent = nullptr);
    int DoModal() override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::string* m_pValue;
    std::string m_strValue;   ///< the edited copy, stored through m_pValue on IDOK only
    std::string m_strPrompt;
};

/// Asks for one of two options; IDOK stores 0 (first) or 1 (second), IDCANCEL leaves the int.
class CInputRadioDlg : public CMLDialog {
public:
    CInputRadioDlg(int* pResult, const std::string& prompt, const std::string& first, const std::string& second,
                   CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;

private:
    int* m_pResult;
    std::string m_strFirst;
    std::string m_strSecond;
    std::string m_strPrompt;
};
