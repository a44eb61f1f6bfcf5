#pragma once
// The printed reports dialog: the document's print reports in a report grid; a click on a row
// switches the report's print flag at once, "remove" clears every flag.

#include "ui/CMLDialog.h"
#include "ui/CReport.h"

class CPuxDoc;

inline constexpr int IDD_PRINT_REPORTS = 712;
inline constexpr int IDC_PRINT_REPORTS_GRID = 2035;
inline constexpr int IDC_PRINT_REPORTS_ALL_OFF = 3;

class CTlacZostavyDlg : public CMLDialog {
public:
    explicit CTlacZostavyDlg(CPuxDoc* pDoc, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    /// A click on a row: its report's print flag is inverted.
    void OnCellClicked(CObject* pReport);
    void OnAllOff();
    CReport& GetGrid() { return m_grid; }

private:
    CPuxDoc* m_pDoc;
    CReport m_grid;
};
