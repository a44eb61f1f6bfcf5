#pragma once
// The header dialogs of a printed timetable grid, opened by a double click on a header cell in
// the print preview: the period header (bell times and the period name), the day or record
// header (which name it shows, where and how it fits) and the subject record header of the
// subject printouts. They edit the grid settings of one print kind in place; a font chosen
// here applies at once and stays when the dialog is cancelled, the rest is stored on OK.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "ui/CMLDialog.h"

class CPositionCtrl;
class CPrintFont;
class CPrintKartyManag;
class CPrintMriezka;
class CPuxDoc;
class CTlacZostava;

inline constexpr int IDD_PRINT_GRID = 426;
inline constexpr int IDD_PRINT_GRID_DAYS = 427;
inline constexpr int IDD_PRINT_GRID_SUBJECT = 448;

inline constexpr int IDC_GRID_PRINT_TIMES = 1173;
inline constexpr int IDC_GRID_TIME_FONT = 1172;
inline constexpr int IDC_GRID_TIME_POS = 435;
inline constexpr int IDC_GRID_GENERAL_TIMES = 2096;
inline constexpr int IDC_GRID_TIMES_TWO_LINES = 2148;
inline constexpr int IDC_GRID_PERIODS = 1835;
inline constexpr int IDC_GRID_DAY_FONT = 1165;
inline constexpr int IDC_GRID_PERIOD_FONT = 1169;
inline constexpr int IDC_GRID_PERIOD_POS = 436;

inline constexpr int IDC_GRID_NAME_MODE0 = 1583;
inline constexpr int IDC_GRID_NAME_MODE1 = 1584;
inline constexpr int IDC_GRID_NAME_MODE2 = 1164;
inline constexpr int IDC_GRID_NAME_FONT = 1165;
inline constexpr int IDC_GRID_NAME_POS = 2300;
inline constexpr int IDC_GRID_VERTICAL_DAYS = 1173;
inline constexpr int IDC_GRID_NAME_WRAP = 2121;
inline constexpr int IDC_GRID_NAME_SHRINK = 2122;
inline constexpr int IDC_GRID_NAME_CLIP = 2123;

inline constexpr int IDC_GRID_SUBJECT_FONT = 1544;
inline constexpr int IDC_GRID_SUBJECT_OPTION = 1173;

/// Which header of a printed grid a double click hit.
enum class EPrintGridHeader { Day = 0, Period = 1, Record = 2 };

/// The dialog a header cell opens for a print kind: IDD_PRINT_GRID, IDD_PRINT_GRID_DAYS,
/// IDD_PRINT_GRID_SUBJECT, or 0 when the cell opens none.
int PrintGridHeaderDialog(EPrintGridHeader part, int nKind);

/// Asks for a grid font with the card font dialog (its size as a share of a reference height,
/// at least 1) and stores face, style, direction and the new ratio. False when the user
/// cancelled (the font is unchanged).
bool AskPrintGridFont(CPrintFont& font, int nRefHeight, CWnd* pParent = nullptr);

/// Shared by the three dialogs: the grid, the font reference height and whether a font changed.
class CPrintGridHeaderDlgBase : public CMLDialog {
public:
    CPrintGridHeaderDlgBase(int nIdd, CPrintMriezka* pGrid, int nRefHeight, CWnd* pParent);
    ~CPrintGridHeaderDlgBase() override;
    /// A font was chosen (the preview must be drawn again even when the dialog is cancelled).
    bool FontChanged() const { return m_bFontChanged; }

protected:
    void OnFont(CPrintFont& font);
    /// Puts a position picker over the control with the position code (0..8).
    void SetupPosition(int nId, int nPos);
    /// The code the picker holds; nOld without a picker.
    std::int32_t GetPosition(int nId, std::int32_t nOld) const;

    std::map<int, std::unique_ptr<CPositionCtrl>> m_positions;  ///< by control id
    CPrintMriezka* m_pGrid;
    int m_nRefHeight;
    bool m_bFontChanged = false;
};

/// The period header: bell times, their place and fonts, the period name's place and font.
class CPrintMriezkaDlg : public CPrintGridHeaderDlgBase {
public:
    /// bPeriodsInRows: the year prints periods in rows (the day font is then not offered for
    /// the summary kinds 11 to 13).
    CPrintMriezkaDlg(CPrintMriezka* pGrid, int nRefHeight, bool bPeriodsInRows = false, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;

    /// The document whose periods the Time button opens (the button is hidden without one).
    CPuxDoc* m_pDoc = nullptr;
    /// The periods dialog changed the year (the preview must be built again, also on Cancel).
    bool PeriodsChanged() const { return m_bPeriodsChanged; }

private:
    void UpdatePrintTimes();
    bool m_bPeriodsInRows;
    bool m_bPeriodsChanged = false;
};

/// The day header, or the record header of a summary: which name, where, and how it fits.
class CPrintMriezkaDniDlg : public CPrintGridHeaderDlgBase {
public:
    /// bFlagB: the kind's print flag B, which leaves only the first name mode.
    CPrintMriezkaDniDlg(CPrintMriezka* pGrid, bool bRecordHeader, CTlacZostava* pReport, int nRefHeight,
                        bool bFlagB = false, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;

private:
    bool m_bRecordHeader;
    CTlacZostava* m_pReport;
    bool m_bFlagB;
};

/// The subject record header of the subject printouts: its font and the manager's option.
class CPrintPredmetDlg : public CPrintGridHeaderDlgBase {
public:
    CPrintPredmetDlg(CPrintMriezka* pGrid, CPrintKartyManag* pManag, int nRefHeight, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CPrintKartyManag* m_pManag;
};
