#pragma once
// The day's list of substitutions: the records of the current day, the ranked candidates of
// the selected record, and the buttons to accept a candidate, edit the record, move to
// another day, record a new absence, print the day and edit a candidate's substitution time map.

#include <vector>

#include "substitutions/SuplRanking.h"
#include "ui/CMLDialog.h"

class CSuplCommands;
class CSuplDoc;

inline constexpr int IDD_SUPL_DAY = 30750;
inline constexpr int IDC_SUPL_DAY_LABEL = 3001;
inline constexpr int IDC_SUPL_DAY_RECORDS = 3002;
inline constexpr int IDC_SUPL_DAY_CANDIDATES = 3003;
inline constexpr int IDC_SUPL_DAY_ACCEPT = 3004;
inline constexpr int IDC_SUPL_DAY_EDIT = 3005;
inline constexpr int IDC_SUPL_DAY_PREVIOUS = 3006;
inline constexpr int IDC_SUPL_DAY_NEXT = 3007;
inline constexpr int IDC_SUPL_DAY_NEW_ABSENCE = 3008;
inline constexpr int IDC_SUPL_DAY_PRINT = 3009;
inline constexpr int IDC_SUPL_DAY_TIME_OFF = 3010;

class CSuplDenDlg : public CMLDialog {
    DECLARE_DYNAMIC(CSuplDenDlg)
public:
    CSuplDenDlg(CSuplDoc& doc, CSuplCommands& commands, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    const std::vector<CSuplCandidate>& GetCandidates() const { return m_candidates; }

private:
    void FillRecords();
    void FillCandidates();
    void OnAccept();
    void OnEdit();
    void OnMove(int nStep);
    void OnNewAbsence();
    /// The selected candidate's substitution time map of the current day's version in the
    /// time-off dialog; stored at once after OK.
    void OnTimeOff();

    CSuplDoc& m_doc;
    CSuplCommands& m_commands;
    std::vector<CSuplCandidate> m_candidates;
};
