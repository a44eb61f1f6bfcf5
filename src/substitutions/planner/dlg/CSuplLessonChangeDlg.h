#pragma once
// The lesson change: every lesson period of the current day's timetable in a list; the chosen
// one gets one or more substitution records of its own (no absence), which the planner then
// settles like any other.

#include <vector>

#include "ui/CMLDialog.h"

class CKarta;
class CSuplDoc;

inline constexpr int IDD_SUPL_LESSON_CHANGE = 750;
inline constexpr int IDC_SUPL_LESSON_LIST = 2133;
inline constexpr int IDC_SUPL_LESSON_COUNT = 2159;

class CSuplLessonChangeDlg : public CMLDialog {
    DECLARE_DYNAMIC(CSuplLessonChangeDlg)
public:
    /// The card period to select at the start (no card: none).
    CSuplLessonChangeDlg(CSuplDoc& doc, const CKarta* pKarta, int nOffset, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;

    /// One lesson period of the day.
    struct SRow {
        CKarta* m_pKarta = nullptr;
        int m_nOffset = 0;
    };
    const std::vector<SRow>& GetRows() const { return m_rows; }

private:
    CSuplDoc& m_doc;
    const CKarta* m_pKarta;
    int m_nOffset;
    std::vector<SRow> m_rows;
};
