#pragma once
// The divisions of a class: CDeleniaDefDlg lists them and creates, edits, deletes and copies
// them (each command changes the class at once); CDelenieDlg edits the up to six groups of
// one division, CSkupinyViacDlg a division of any number of groups, CSkupinaDlg one group's
// name and student count. The groups change only through CTrieda::ApplyDivisionGroups.

#include <string>
#include <vector>

#include "ui/CMLDialog.h"

class CSkupina;
class CTrieda;

inline constexpr int IDD_DELENIA_DEF = 158;
inline constexpr int IDC_DD_CLASS = 1100;
inline constexpr int IDC_DD_LIST = 1101;
inline constexpr int IDC_DD_NEW = 1102;
inline constexpr int IDC_DD_EDIT = 1002;
inline constexpr int IDC_DD_DELETE = 1003;
inline constexpr int IDC_DD_INFO = 1431;
inline constexpr int IDC_DD_COPY = 1529;

inline constexpr int IDD_DELENIE = 155;
inline constexpr int IDC_DELENIE_CLASS = 1100;
inline constexpr int IDC_DELENIE_COUNTS = 1173;
inline constexpr int IDC_DELENIE_MORE = 1400;
/// The name edit, count edit and label of each of the six rows.
inline constexpr int kDelenieNameIds[6] = {1090, 1003, 1004, 1005, 1006, 1007};
inline constexpr int kDelenieCountIds[6] = {1091, 1008, 1009, 1010, 1011, 1012};
inline constexpr int kDelenieLabelIds[6] = {1231, 1232, 1315, 1316, 1317, 1236};

inline constexpr int IDD_SKUPINA = 143;
inline constexpr int IDC_SKUPINA_NAME = 1002;
inline constexpr int IDC_SKUPINA_COUNT = 1024;

inline constexpr int IDD_SKUPINY_VIAC = 369;
inline constexpr int IDC_SV_LIST = 1399;
inline constexpr int IDC_SV_ADD = 1250;
inline constexpr int IDC_SV_EDIT = 1002;
inline constexpr int IDC_SV_REMOVE = 1016;

/// What a division dialog edits: the class, the division (-1 new; set to the new division's
/// number by the apply) and the first group the apply renamed or made.
struct SDivisionEdit {
    CTrieda* m_pTrieda = nullptr;  ///< not owned
    int m_nDelenie = -1;
    CSkupina* m_pResult = nullptr;
};

/// Applies the names and counts to the division (CTrieda::ApplyDivisionGroups); a refusal is
/// shown in a message box and answers false.
bool ApplyDivisionGroups(SDivisionEdit& edit, const std::vector<std::string>& names,
                         const std::vector<std::string>& counts, bool bOneGroup = false);

/// A line of the many-groups list: the trimmed name, a tab and the count text; empty for an
/// empty name.
std::string MakeDivisionLine(const std::string& name, const std::string& count);
/// Splits a line at its first tab into name and count (no tab: no name, all count).
void SplitDivisionLine(const std::string& line, std::string& name, std::string& count);

class CSkupinaDlg : public CMLDialog {
    DECLARE_DYNAMIC(CSkupinaDlg)
public:
    explicit CSkupinaDlg(CWnd* pParent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    std::string m_strName;
    std::string m_strCount;
};

class CSkupinyViacDlg : public CMLDialog {
    DECLARE_DYNAMIC(CSkupinyViacDlg)
public:
    CSkupinyViacDlg(SDivisionEdit& edit, std::vector<std::string> startLines, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    void OnAdd();
    void OnEdit();
    void OnRemove();

private:
    SDivisionEdit& m_edit;
    std::vector<std::string> m_startLines;
};

class CDelenieDlg : public CMLDialog {
    DECLARE_DYNAMIC(CDelenieDlg)
public:
    CDelenieDlg(CTrieda* pTrieda, int nDelenie, CWnd* pParent = nullptr);
    /// A division of seven or more groups goes straight to the many-groups dialog; the more
    /// groups button hands the rows over to it. The result is then the many-groups dialog's.
    int DoModal() override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnShowCounts();
    /// Hands the rows over to the many-groups dialog.
    void OnMoreGroups();

    int GetDelenie() const { return m_edit.m_nDelenie; }
    CSkupina* GetResultGroup() const { return m_edit.m_pResult; }

private:
    void ShowCounts();

    SDivisionEdit m_edit;
    std::string m_names[6];
    std::string m_counts[6];
    bool m_bShowCounts = false;
    bool m_bHandOver = false;
};

/// The divisions list: an entry a division, its groups side by side as green boxes with their
/// names (odd and even divisions in two greens, the selected entry blue), the periods a week of
/// each group's lessons at its bottom right, and the groups' student counts at their top right
/// when the division has some: grey when they add up to the class's count, red otherwise.
class CDeleniaListBox : public IOwnerDrawControl {
public:
    explicit CDeleniaListBox(const CTrieda* pTrieda) : m_pTrieda(pTrieda) {}
    void OnDrawItem(CDrawItemStruct& item) override;
    int OnMeasureItem(int nItem) override;

private:
    const CTrieda* m_pTrieda;  ///< not owned
};

class CDeleniaDefDlg : public CMLDialog {
    DECLARE_DYNAMIC(CDeleniaDefDlg)
public:
    explicit CDeleniaDefDlg(CTrieda* pTrieda, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnSelChange();
    void OnNew();
    void OnEdit();
    void OnDelete();
    void OnInfo();
    void OnCopy();

    /// Some command changed the class.
    bool Changed() const { return m_bChanged; }

private:
    /// Fills the list and selects the entry of that division (none for -1 or an unlisted one).
    void FillList(int nSelect = -1);
    /// The division of the selected entry, or -1.
    int SelectedDelenie() const;

    CTrieda* m_pTrieda;  ///< not owned
    CDeleniaListBox m_list;
    bool m_bChanged = false;
};
