#pragma once
// The column set dialog of a substitution printout: which columns of its table are printed and
// in which order, the (up to four) sort keys with their flags, and the report's option of
// leaving out flagged records. Edits copies of the columns; the table changes on OK only.

#include <array>
#include <vector>

#include "substitutions/SuplPrintColumns.h"
#include "ui/CMLDialog.h"

class CSuplDoc;

inline constexpr int IDD_SUPL_COLUMN_SET = 445;
inline constexpr int IDC_COLSET_SHOWN = 1578;
inline constexpr int IDC_COLSET_HIDDEN = 1579;
inline constexpr int IDC_COLSET_UP = 1169;
inline constexpr int IDC_COLSET_DOWN = 1172;
inline constexpr int IDC_COLSET_HIDE = 1165;
inline constexpr int IDC_COLSET_SHOW = 1544;
inline constexpr int IDC_COLSET_SORT1 = 1580;
inline constexpr int IDC_COLSET_SORT2 = 1581;
inline constexpr int IDC_COLSET_SORT3 = 1582;
inline constexpr int IDC_COLSET_SORT4 = 1303;
inline constexpr int IDC_COLSET_FLAG1 = 1173;  ///< 1173..1176: the sort flags of slots 1 to 4
inline constexpr int IDC_COLSET_DEFAULTS = 1606;
inline constexpr int IDC_COLSET_SKIP_FLAGGED = 2121;

class CTlacStlpceDlg : public CMLDialog {
    DECLARE_DYNAMIC(CTlacStlpceDlg)
public:
    CTlacStlpceDlg(CSuplDoc& doc, CTlacZostavaSupl& report, int nTable, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    /// The key chosen in sort slot 0..3, or -1.
    int GetSortSlotKey(int nSlot) const;

private:
    void LoadTable();
    void FillLists();
    void FillSortSlot(int nSlot, int nKey);
    void EnableSortSlot(int nSlot, bool bEnable);
    void UpdateSortSlots(int nSlot);
    void OnMove(int nStep);
    void OnHide();
    void OnShow();
    void OnDefaults();

    CSuplDoc& m_doc;
    CTlacZostavaSupl& m_report;
    int m_nTable;
    bool m_bDefaults = false;
    std::vector<CTlacStlpec> m_shown, m_hidden;  ///< the copies, in list order
    std::array<std::vector<int>, 4> m_slotKeys;  ///< each slot's entries' keys (-1 first)
};

/// The print preview's column command for the current report's kind: the summary dialogs for
/// kinds 3 and 2, the column set dialog of table "kind" for the others. True after OK.
bool RunSuplPrintColumnsDialog(CSuplDoc& doc, int nReportKind, CWnd* pParent = nullptr);
