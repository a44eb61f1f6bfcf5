#pragma once
// The student statistics dialog: per importance of the students' course requests, how well
// they are met. One report grid row for all importances (the summary), then one per
// importance record of the school year; the texts come from the importance records.

#include <memory>

#include "ui/CMLDialog.h"
#include "ui/CReport.h"

class CImportanceObj;
class CRok;

inline constexpr int IDD_STUDENT_STATISTICS = 788;
inline constexpr int IDC_STUDENT_STATISTICS_GRID = 2272;

class CStudentStatisticsDlg : public CMLDialog {
    DECLARE_DYNAMIC(CStudentStatisticsDlg)
public:
    explicit CStudentStatisticsDlg(CRok* pRok, CWnd* pParent = nullptr);
    ~CStudentStatisticsDlg() override;
    bool OnInitDialog() override;
    const CReport& GetGrid() const { return m_grid; }

private:
    CRok* m_pRok;
    CReport m_grid;
    std::unique_ptr<CImportanceObj> m_pSummary;  ///< the row of every importance
};
