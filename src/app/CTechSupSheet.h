#pragma once
// CTechSupSheet: the technical-support sheet ("HelpDesk"). With a distributor the first page
// would be the distributor's contacts; no distributor data ship with this build, so the sheet
// shows the maker's page: the program and its version, the support addresses the user's
// settings name ("[Web] Site", "HelpSite" and "SupportMail"; none by default) and the folders
// that a support request asks about (crash reports, the error log, the backups).

#include <string>
#include <vector>

#include "ui/CMLDialog.h"

inline constexpr int IDD_TECHSUP_PAGE2 = 167;
inline constexpr int IDC_TECHSUP_FIRST_LINE = 1760;  ///< the first of the eight lines
inline constexpr int kTechSupLineCount = 8;

/// The eight lines of the maker's page.
struct STechSupFacts {
    std::string m_strTitle;     ///< program title and version
    std::string m_strWebSite;   ///< "[Web] Site", may be empty
    std::string m_strHelpSite;  ///< "[Web] HelpSite", may be empty
    std::string m_strMail;      ///< "[Web] SupportMail", may be empty
    std::string m_strCrashFolder;
    std::string m_strErrorLog;
    std::string m_strBackupFolder;
    std::string m_strDistributor;  ///< empty: none
};

/// The texts of the eight lines; an address that is not set says so.
std::vector<std::string> FormatTechSupLines(const STechSupFacts& facts);

class CTechSupSheet : public CMLDialog {
public:
    explicit CTechSupSheet(STechSupFacts facts, CWnd* pParent = nullptr);
    bool OnInitDialog() override;

private:
    STechSupFacts m_facts;
};

inline constexpr int IDD_ZOOM_TVIEW = 359;
inline constexpr int IDC_ZOOM_TVIEW_VALUE = 1384;

/// The zoom of the shown timetable in percent, 10 to 10000.
class CZoomTViewDlg : public CMLDialog {
public:
    explicit CZoomTViewDlg(int nZoom, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    int m_nZoom;
};
