#pragma once
// Small dialogs other subsystems open: a notice with a clickable link (CLinkToUrlDlg), a
// selector between two further dialogs (CGlobalLocalDlg), a list of check results
// (CKontrolaDlg) and an empty placeholder (CFindGlobalDlg); and the file-open dialog's
// initial name rule (NormaliseFileDialogName).

#include <string>
#include <vector>

#include "ui/CMLDialog.h"

inline constexpr int IDD_LINK_TO_URL = 453;
inline constexpr int IDC_LINK_TEXT = 1332;
inline constexpr int IDC_LINK_LINK = 1604;
inline constexpr int IDD_GLOBAL_LOCAL = 510;
inline constexpr int IDC_GLOBAL_LOCAL_FIRST = 1734;
inline constexpr int IDC_GLOBAL_LOCAL_SECOND = 1735;
inline constexpr int IDD_KONTROLA = 198;
inline constexpr int IDC_KONTROLA_LIST = 1135;
inline constexpr int IDD_FIND_GLOBAL = 782;

/// A notice with a link; a click on the link opens it (a "mailto:" link shows without the prefix).
class CLinkToUrlDlg : public CMLDialog {
    DECLARE_DYNAMIC(CLinkToUrlDlg)
public:
    explicit CLinkToUrlDlg(CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    std::string m_strLink;
    std::string m_strText;
    /// The link as shown: without a leading "mailto:".
    static std::string GetShownLink(const std::string& link);
};

/// Two buttons, each running its dialog; only Cancel closes the selector.
class CGlobalLocalDlg : public CMLDialog {
    DECLARE_DYNAMIC(CGlobalLocalDlg)
public:
    explicit CGlobalLocalDlg(CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    CMLDialog* m_pFirst = nullptr;   ///< not owned
    CMLDialog* m_pSecond = nullptr;  ///< not owned
    std::string m_strFirst;
    std::string m_strSecond;
};

/// The texts a check found, one per line.
class CKontrolaDlg : public CMLDialog {
    DECLARE_DYNAMIC(CKontrolaDlg)
public:
    explicit CKontrolaDlg(const std::vector<std::string>* pTexts, CWnd* pParent = nullptr);
    bool OnInitDialog() override;

private:
    const std::vector<std::string>* m_pTexts;
};

/// A placeholder: shows its template and changes nothing.
class CFindGlobalDlg : public CMLDialog {
    DECLARE_DYNAMIC(CFindGlobalDlg)
public:
    explicit CFindGlobalDlg(CWnd* pParent = nullptr);
};

/// The file-open dialog's initial name: every doubled backslash becomes one, but a name that
/// begins with one (a network path) keeps it in front.
std::string NormaliseFileDialogName(const std::string& name);
