#pragma once
// The moves advisor: the lesson that leaves its period (cancelled there) and the later lessons
// of the class proposed to move into the gaps, one row each; OK carries the moves out.

#include <string>
#include <vector>

#include "ui/CListCtrlEx.h"
#include "ui/CMLDialog.h"

class CHodina;

inline constexpr int IDD_SUPL_MOVES_ADVISOR = 665;
inline constexpr int IDC_SUPL_MOVES_LIST = 1917;

class CPresunyAdvisorDlg : public CMLDialog {
    DECLARE_DYNAMIC(CPresunyAdvisorDlg)
public:
    /// One row: the move's text ("5. -> 3.", the moved lesson's "3. -> Cancelled") and its
    /// lesson (subject, teachers, classes, classes and groups).
    struct SRow {
        std::string m_strMove;
        const CHodina* m_pHodina = nullptr;
    };
    explicit CPresunyAdvisorDlg(std::vector<SRow> rows, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    CListCtrlEx& GetList() { return m_list; }

private:
    std::vector<SRow> m_rows;
    CListCtrlEx m_list;
};
