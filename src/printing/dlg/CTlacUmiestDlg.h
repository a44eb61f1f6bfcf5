#pragma once
// The placement dialog of a printout: landscape or portrait, and how many pages a sheet holds
// (one, two by two, or pages across by pages down, 1 to 10 each), with the placement option.

#include <string>

#include "ui/CMLDialog.h"

class CTlacZostava;

inline constexpr int IDD_PRINT_PLACEMENT = 491;
inline constexpr int IDC_PLACEMENT_TITLE = 1581;
inline constexpr int IDC_PLACEMENT_LANDSCAPE = 1675;
inline constexpr int IDC_PLACEMENT_PORTRAIT = 1676;
inline constexpr int IDC_PLACEMENT_ONE = 1671;
inline constexpr int IDC_PLACEMENT_TWO_BY_TWO = 1672;
inline constexpr int IDC_PLACEMENT_GRID = 1679;
inline constexpr int IDC_PLACEMENT_ACROSS = 1967;
inline constexpr int IDC_PLACEMENT_DOWN = 1968;
inline constexpr int IDC_PLACEMENT_OPTION = 1173;

class CTlacUmiestDlg : public CMLDialog {
public:
    CTlacUmiestDlg(CTlacZostava* pReport, const std::string& title, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void UpdateControls();

    CTlacZostava* m_pReport;
    std::string m_strTitle;
};
