#pragma once
// The settings of one column of a printed table, opened with the right button on the column
// in the print preview: its caption and how its texts are aligned (left, centred, right).
// OK writes them into the column; Cancel leaves it as it was.

#include "ui/CMLDialog.h"

struct CTlacStlpec;

inline constexpr int IDD_SUPL_PRINT_COLUMN = 444;
inline constexpr int IDC_SUPL_COLUMN_HEADING = 1615;
inline constexpr int IDC_SUPL_COLUMN_CAPTION = 1616;
inline constexpr int IDC_SUPL_COLUMN_LEFT = 1576;    ///< alignment code 7
inline constexpr int IDC_SUPL_COLUMN_CENTRE = 1577;  ///< alignment code 0
inline constexpr int IDC_SUPL_COLUMN_RIGHT = 1164;   ///< alignment code 8

class CZPrintStlpecDlg : public CMLDialog {
    DECLARE_DYNAMIC(CZPrintStlpecDlg)
public:
    explicit CZPrintStlpecDlg(CTlacStlpec& column, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CTlacStlpec& m_column;
};
