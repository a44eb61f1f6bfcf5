#pragma once
// The timetable version dialog: the timetable file (copied into the substitution folder),
// the version's name and its first and last day. OK checks, in this order, the first date,
// the last date, both inside the school year, their order, the file and the name.

#include "ui/CMLDialog.h"

class CSuplDoc;
class CSuplPuxvrh;

inline constexpr int IDD_SUPL_VERSION = 30731;
inline constexpr int IDC_VERSION_NAME = 1002;
inline constexpr int IDC_VERSION_PICK_FILE = 1337;
inline constexpr int IDC_VERSION_SOURCE = 1335;
inline constexpr int IDC_VERSION_FIRST_DATE = 2243;
inline constexpr int IDC_VERSION_LAST_DATE = 2244;

class CSuplPuxvrhDlg : public CMLDialog {
    DECLARE_DYNAMIC(CSuplPuxvrhDlg)
public:
    CSuplPuxvrhDlg(CSuplDoc& doc, CSuplPuxvrh& version, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    /// Takes the timetable file into the substitution folder (the pick button's second half).
    bool TakeFile(const std::string& path);

private:
    void OnPickFile();
    CSuplDoc& m_doc;
    CSuplPuxvrh& m_version;
};
