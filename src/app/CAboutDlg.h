#pragma once
// CAboutDlg: the program's title and version and the installation facts that support
// staff ask for (folders, processor cores, the system, the language and country).

#include <string>

#include "ui/CMLDialog.h"

class CPuxApp;

inline constexpr int IDD_ABOUT = 159;
inline constexpr int IDC_ABOUT_TITLE = 1594;
inline constexpr int IDC_ABOUT_VERSION = 1593;
inline constexpr int IDC_ABOUT_LOCALE = 1980;
inline constexpr int IDC_ABOUT_INFO = 2255;
inline constexpr int IDC_ABOUT_PORTAL = 2278;
inline constexpr int IDC_ABOUT_SUPPORT = 1757;
inline constexpr int IDC_ABOUT_PROCESSOR = 2256;

/// The caption of the country-specific features: the user's locale by its native name (its
/// English name where the native one has a character the table lacks), "#3634" without one.
std::string GetAboutCountryText();

class CAboutDlg : public CMLDialog {
public:
    explicit CAboutDlg(CPuxApp& app, CWnd* pParent = nullptr);

    bool OnInitDialog() override;

    /// The information block: one line per fact, each ended by CR LF.
    std::string BuildInfoText() const;
    /// The country text, " / " and the current language's two-letter code.
    std::string BuildLocaleText() const;

private:
    CPuxApp& m_app;
};
