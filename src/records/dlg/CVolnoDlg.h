#pragma once
// The time-off dialog: CVolnoDlg edits one time-off grid through CVolnoCtrl, a table of days
// by periods of one term and week at a time. A left click steps a cell (or a whole row or
// column from its header) forward through "ok", "question" and "no", a right click back; the
// grid changes only when the shown block is stored (OK, a term or week switch, a copy).

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ui/CComboBoxPux.h"
#include "ui/CMLDialog.h"

class CRok;
class CVolno;

inline constexpr int IDD_VOLNO = 146;
inline constexpr int IDC_VOLNO_GRID = 105;
inline constexpr int IDC_VOLNO_COPY = 1500;
inline constexpr int IDC_VOLNO_SAME_WEEKS = 1173;
inline constexpr int IDC_VOLNO_SAME_TERMS = 5233;
inline constexpr int IDC_VOLNO_WEEKS = 1265;
inline constexpr int IDC_VOLNO_TERMS = 2015;
inline constexpr int IDC_VOLNO_LEGEND1 = 1479;
inline constexpr int IDC_VOLNO_LEGEND2 = 1481;
inline constexpr int IDC_VOLNO_LEGEND3 = 1483;
inline constexpr int IDC_VOLNO_PICTURE1 = 1957;
inline constexpr int IDC_VOLNO_PICTURE2 = 1545;
inline constexpr int IDC_VOLNO_PICTURE3 = 1546;

/// The grid control: day rows by period columns of one term-week block.
class CVolnoCtrl : public IOwnerDrawControl {
public:
    static constexpr int kRows = 10;
    static constexpr int kColumns = 40;

    CVolnoCtrl(CRok* pRok, int nRows);

    /// Takes the grid and shows term 0, week 0 (masks 1 and 1).
    void Create(CVolno* pVolno);
    /// Shows the block of the term and week masks.
    void LoadBlock(int nTermMask, int nWeekMask);
    /// Writes the shown values into the grid: into the shown term and week, or into every term
    /// (allTerms) and every week (allWeeks).
    void StoreBlock(bool bAllTerms, bool bAllWeeks);

    /// The display value of a cell (day row, period column counted from the first valid period).
    int GetDisplay(int nRow, int nColumn) const { return m_display[nRow][nColumn]; }
    int GetRows() const { return m_nRows; }
    int GetColumns() const { return m_nColumns; }
    /// A click at the point with step +1 (left) or -1 (right): a row header sets the row, a
    /// column header the column, a cell the cell. False when the point hits nothing.
    bool Click(const CPoint& point, int nStep);
    /// Where the cell, the row header and the column header lie in a client rectangle.
    CRect GetCellRect(int nRow, int nColumn) const;
    CRect GetRowHeaderRect(int nRow) const;
    CRect GetColumnHeaderRect(int nColumn) const;
    /// Lays the control out in its client rectangle (painting does it too).
    void Layout(const CRect& client);

    void OnPaint(CDC& dc, const CRect& client) override;
    bool OnMouse(const CControlMouseEvent& event) override;
    /// The keyboard's way to the cells: the arrows, Home and End move a cell cursor (framed
    /// while the grid has the focus); Space changes the cell as a click does, Shift+Space as a
    /// right click. A click puts the cursor on the cell clicked.
    bool OnKey(const CControlKeyEvent& event) override;
    int GetCursorRow() const { return m_nCursorRow; }
    int GetCursorColumn() const { return m_nCursorColumn; }
    CSize GetPreferredSize() const override { return m_preferred; }

    CSize m_preferred;
    CDialogControl* m_pControl = nullptr;  ///< the window, for repainting (not owned)

private:
    /// The value after a click on a cell showing v.
    int NextValue(int nValue, int nStep) const;
    int Modulus() const;

    CRok* m_pRok;
    CVolno* m_pVolno = nullptr;
    bool m_bCreated = false;
    int m_nRows;
    int m_nColumns = 0;
    int m_nFirstPeriod = 0;
    int m_nTermMask = 1;
    int m_nWeekMask = 1;
    std::array<std::string, kRows> m_dayLabels;
    std::array<std::string, 32> m_periodLabels;
    std::array<std::array<int, kColumns>, kRows> m_display{};
    int m_nHeaderWidth = 0;
    int m_nHeaderHeight = 0;
    int m_nCellWidth = 0;
    int m_nCellHeight = 0;
    int m_nHeaderFont = 14;
    int m_nCellFont = 20;
    int m_nHotRow = -1;
    int m_nHotColumn = -1;
    int m_nCursorRow = 0;
    int m_nCursorColumn = 0;
};

class CVolnoDlg : public CMLDialog {
    DECLARE_DYNAMIC(CVolnoDlg)
public:
    /// The grid is edited in place; the record's name follows the caption.
    CVolnoDlg(CVolno* pVolno, const std::string& recordName, const std::string& text = {}, CWnd* pParent = nullptr);
    ~CVolnoDlg() override;

    bool OnInitDialog() override;
    void OnOK() override;

    /// Check boxes 5233 (all terms) and 1173 (all weeks); each counts as ticked when the year
    /// has one term (one week) at most.
    void GetSameFlags(bool& bAllTerms, bool& bAllWeeks) const;
    void OnBlockChange();
    void OnSameClick();
    void OnCopy();

    CVolnoCtrl* GetCtrl() const { return m_pCtrl.get(); }
    /// The dialog's width grew by 200 dialog units (15 periods or more).
    bool IsWide() const { return m_bWide; }
    /// The grid was copied to other records.
    bool m_bChangedOthers = false;

private:
    CVolno* m_pVolno;
    std::string m_strRecordName;
    std::unique_ptr<CVolnoCtrl> m_pCtrl;
    std::vector<std::unique_ptr<IOwnerDrawControl>> m_legendPictures;
    CComboBoxPux m_comboTerms;
    CComboBoxPux m_comboWeeks;
    int m_nTerms = 1;
    int m_nWeeks = 1;
    bool m_bWide = false;
};
