#pragma once
// The supervision cell dialog: where the text of a printed supervision duty stands, whether it
// names the teacher or the room, and its size. The print preview opens it on a double click on
// a duty of a printed timetable. The size changes at once (a later Cancel keeps it).

#include <memory>

#include "ui/CMLDialog.h"

class CPositionCtrl;
class CTlacZostavaCell;

inline constexpr int IDD_PRINT_REPORT_CELL = 722;
inline constexpr int IDC_REPORT_CELL_POSITION = 723;
inline constexpr int IDC_REPORT_CELL_CONTENT = 1827;
inline constexpr int IDC_REPORT_CELL_FONT = 2081;

/// The largest text a duty may have: a chosen font height (a logical font's, negative for the
/// character height) above 133 is kept at 133.
int ClampReportCellFontHeight(int nLfHeight);
/// The size ratio a chosen font height gives for the cell's base height (the row height).
double ReportCellSizeRatio(int nLfHeight, double dBaseHeight);

class CTlacZostavaCellDlg : public CMLDialog {
public:
    explicit CTlacZostavaCellDlg(CTlacZostavaCell* pCell, CWnd* pParent = nullptr);
    ~CTlacZostavaCellDlg() override;
    bool OnInitDialog() override;
    void OnOK() override;
    /// Asks for the font of the first item at its size; true when a size was stored.
    bool OnFont();

private:
    CTlacZostavaCell* m_pCell;
    std::unique_ptr<CPositionCtrl> m_pPosition;
};
