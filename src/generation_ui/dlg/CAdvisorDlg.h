#pragma once
// CAdvisorDlg: what the advisor found (template 796). The summary line counts the problems
// by severity; the list shows a markup card per task that found a problem, under its
// severity's coloured heading (tasks the user ignores last, under their own heading); the selected task's
// sentence and records stand below, with its help, ignore and fix buttons. A fix that may
// have changed the data makes the document evaluate the tasks again.

#include <string>
#include <vector>

#include "generation_ui/dlg/MarkupView.h"
#include "ui/CMLDialog.h"

class CAdvisorTask;
class CPuxDoc;

inline constexpr int IDD_ADVISOR = 796;
inline constexpr int IDC_ADVISOR_SUMMARY = 2289;
inline constexpr int IDC_ADVISOR_LIST = 2264;
inline constexpr int IDC_ADVISOR_TEXT = 2290;
inline constexpr int IDC_ADVISOR_HELP = 2291;
inline constexpr int IDC_ADVISOR_DISABLE = 2292;
inline constexpr int IDC_ADVISOR_FIX1 = 2293;  ///< the fixes: 2293, 2294, 2295
inline constexpr int IDC_ADVISOR_FIX_TEXT = 2296;
inline constexpr int kAdvisorFixButtons = 3;

/// A task's text as a card shows it: the first 300 characters, "&", "<" and ">" as "_",
/// double quotes left out.
std::string AdvisorCardText(const std::string& text);
/// The markup of a group heading: the group's text on its gradient (key: severity, -1 ignored).
std::string AdvisorHeadingMarkup(const std::string& text, int nKey);
/// The markup of a task's card: a strip in the group's colour, the message in bold and the
/// records, then the fixes with their descriptions.
std::string AdvisorTaskCardMarkup(const CAdvisorTask& task, bool bOff);

class CAdvisorDlg : public CMLDialog {
    DECLARE_DYNAMIC(CAdvisorDlg)
public:
    explicit CAdvisorDlg(CPuxDoc* pDoc, CWnd* pParent = nullptr);
    bool OnInitDialog() override;

    /// The rows: headings (null task) and the tasks that found a problem, by group.
    void FillList();
    void BuildSummary();
    void SelectRow(int nRow);
    void OnHelp();
    /// Asks, then ignores the selected task (or takes it into account again).
    void ToggleTaskDisabled();
    /// Runs the selected task's fix of the button; true when the tasks were evaluated again.
    bool OnFix(int nButton);

    std::vector<CAdvisorTask*> m_rows;  ///< one per list row; null for a heading
    CAdvisorTask* m_pSelected = nullptr;
    std::vector<std::string> m_fixCodes;  ///< the codes of the selected task's fix buttons
    CMarkupCardList m_cards{880};  ///< the list's cards, one per row
    CPuxDoc* GetDocument() const { return m_pDoc; }

private:
    bool IsOff(const CAdvisorTask& task) const;
    CPuxDoc* m_pDoc;  ///< not owned
};
