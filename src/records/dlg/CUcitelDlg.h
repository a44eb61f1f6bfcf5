#pragma once
// CUcitelDlg: edits one teacher. The dialog writes into the teacher while it runs
// (typing a new teacher's name, the list buttons, splitting the name) and on OK; it
// keeps no undo of its own, so Cancel leaves those changes in the teacher.

#include <string>

#include "ui/CMLDialog.h"

class CUcitel;
class CRokObject;

inline constexpr int IDD_UCITEL = 134;

/// Controls of the teacher dialog.
inline constexpr int IDC_UCITEL_NAME = 1002;
inline constexpr int IDC_UCITEL_NAME_LABEL = 1015;
inline constexpr int IDC_UCITEL_FIRST = 2284;
inline constexpr int IDC_UCITEL_FIRST_LABEL = 2285;
inline constexpr int IDC_UCITEL_LAST = 1008;
inline constexpr int IDC_UCITEL_LAST_LABEL = 2286;
inline constexpr int IDC_UCITEL_PREFIX = 1009;
inline constexpr int IDC_UCITEL_SUFFIX = 1010;
inline constexpr int IDC_UCITEL_TITLES_LABEL = 1581;
inline constexpr int IDC_UCITEL_SPLIT = 1322;
inline constexpr int IDC_UCITEL_SHORT = 1003;
inline constexpr int IDC_UCITEL_MALE = 1173;
inline constexpr int IDC_UCITEL_OPTION = 1174;
inline constexpr int IDC_UCITEL_CONTRACT = 2017;
inline constexpr int IDC_UCITEL_CONTRACT_NOTE = 2018;
inline constexpr int IDC_UCITEL_EMAIL = 1717;
inline constexpr int IDC_UCITEL_MOBILE = 5216;
inline constexpr int IDC_UCITEL_ROW_TEXT = 1004;
inline constexpr int IDC_UCITEL_ROW_LABEL = 1460;
inline constexpr int IDC_UCITEL_NUMBER = 1005;
inline constexpr int IDC_UCITEL_NUMBER_LABEL = 1461;
inline constexpr int IDC_UCITEL_BELL = 2122;
inline constexpr int IDC_UCITEL_CLASSES = 1319;
inline constexpr int IDC_UCITEL_CLASSES_TEXT = 1056;
inline constexpr int IDC_UCITEL_SUBJECTS = 1320;
inline constexpr int IDC_UCITEL_SUBJECTS_TEXT = 1321;
inline constexpr int IDC_UCITEL_SUBJECTS_GROUP = 1972;
inline constexpr int IDC_UCITEL_ROOMS = 1037;
inline constexpr int IDC_UCITEL_ROOMS_GROUP = 1316;
inline constexpr int IDC_UCITEL_COLOUR = 1006;
inline constexpr int IDC_UCITEL_CUSTOM = 1865;

/// The application option that shows the qualified-subject group whatever the data.
void SetShowQualifiedSubjects(bool bShow);
bool GetShowQualifiedSubjects();

/// The first character of each blank-separated word of the text.
std::string MakeInitials(const std::string& text);

/// The linked substitution-side row the dialog edits besides the teacher: its own text,
/// e-mail and mobile, and the name it takes from the teacher on OK.
struct CUcitelLinkedRow {
    std::string m_strText;
    std::string m_strEmail;
    std::string m_strMobile;
    std::string m_strName;
};

class CUcitelDlg : public CMLDialog {
    DECLARE_DYNAMIC(CUcitelDlg)
public:
    CUcitelDlg(CUcitel* pUcitel, CUcitelLinkedRow* pRow = nullptr, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

    void OnNameChange();
    void OnNamePartChange();
    void OnSplitName();
    void OnEditClasses();
    void OnEditSubjects();
    void OnEditClassrooms();
    void OnColour();
    /// Saves the controls into the teacher, then edits the teacher's custom fields.
    void OnCustomFields();

    bool NamesChanged() const { return m_bNamesChanged; }
    bool IsNewTeacher() const { return m_bNewTeacher; }

private:
    int NameFormat() const;
    bool ShortNamesRepeatNames() const;
    void ShowNameParts(bool bParts);

    CUcitel* m_pUcitel;            ///< not owned
    CUcitelLinkedRow* m_pRow;      ///< not owned; null without a linked row
    bool m_bNamesChanged = false;
    bool m_bNewTeacher = false;
    int m_nBellSel = 0;
};
