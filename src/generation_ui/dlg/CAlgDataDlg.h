#pragma once
// CAlgDataDlg: the developer's browser over a built generator (template 501, "Algoritmus -
// Data"): an outline of the solver model's objects on the left, the developer text of the
// selected entry on the right. The generator's front door (CGeneratorData) describes the
// objects; the dialog only lays them out. The outline is a list whose rows are indented by
// their depth and marked "+" (can open) or "-" (open); a double click opens or closes a row,
// as Right and Left do from the keyboard, and opening asks the generator for the row's
// children afresh.
//
// Every row keeps one 32-bit value: 0xABCD in the high half and i in the low half stands for
// the object at index i of the object array, 0xABCE and i for the key at index i of the key
// array; any other value stands for nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/GeneratorDeveloper.h"
#include "platform/Dialog.h"

class CObject;

inline constexpr int IDD_ALG_DATA = 501;
inline constexpr int IDC_ALGDATA_TREE = 1700;
inline constexpr int IDC_ALGDATA_TEXT = 1701;
inline constexpr int IDC_ALGDATA_PROFILING = 1544;
inline constexpr int IDC_ALGDATA_COMPLEXITY = 1165;
inline constexpr int IDC_ALGDATA_CONDITIONS = 1169;
inline constexpr int IDC_ALGDATA_ORDER = 1172;
inline constexpr int IDC_ALGDATA_PROFILING_NODES = 1834;

inline constexpr std::uint32_t kAlgDataObjectTag = 0xABCDu;
inline constexpr std::uint32_t kAlgDataKeyTag = 0xABCEu;

class CAlgDataDlg : public CDialog {
    DECLARE_DYNAMIC(CAlgDataDlg)
public:
    CAlgDataDlg(CGeneratorData& data, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    /// The outline's keys: Right opens the selected row (on an open row it goes to its first
    /// child), Left closes it (on a closed row it goes to its parent).
    bool PreTranslateKey(const CControlKeyEvent& event) override;

    /// Adds a row as the last child of the parent row (-1: the root); answers its index.
    int AddItem(const std::string& title, std::uint32_t nData, int nParent, bool bHasChildren, int nImage);
    /// What a row stands for (null / empty for anything else).
    CObject* GetItemObject(int nRow) const;
    std::string GetItemKey(int nRow) const;

    /// Opens a row: its children are asked afresh (those of an earlier opening go).
    void ExpandRow(int nRow);
    /// Closes a row: its children go.
    void CollapseRow(int nRow);
    /// Selects a row and shows its text.
    void SelectRow(int nRow);
    /// The row whose title is the text (among the children of the parent row; -1: anywhere).
    int FindRow(const std::string& title, int nParent = -1) const;
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    int GetRowParent(int nRow) const;
    const std::string& GetRowTitle(int nRow) const;

    /// The "SetValue" entries the "Poradie" menu offers for a decision variable: -1 (unassigned)
    /// up to its number of values - 1; empty for any other object.
    std::vector<int> GetSetValueChoices(CObject* pObject) const;

private:
    struct SRow {
        std::string m_strTitle;
        std::uint32_t m_nData = 0;
        int m_nParent = -1;
        int m_nDepth = 0;
        bool m_bHasChildren = false;
        bool m_bExpanded = false;
        int m_nImage = 0;
    };

    std::uint32_t DataOf(const SAlgDataEntry& entry);
    SAlgDataRef RefOf(int nRow) const;
    CObject* ParentObjectOf(int nRow) const;
    void RefreshList();
    std::string RowText(const SRow& row) const;
    void OnSelChange();
    void OnDoubleClick();
    void OnComplexity();
    void OnConditions();
    void OnOrder();

    CGeneratorData& m_data;
    std::vector<CObject*> m_objects;
    std::vector<std::string> m_keys;
    std::vector<SRow> m_rows;  ///< in the list's order
};

/// Shows the data dialog over a generator built for the year; nothing outside developer mode
/// or while a tutorial lesson runs.
void ShowAlgDataDialog(CRok& rok, CWnd* pParent = nullptr);
