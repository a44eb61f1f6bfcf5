#pragma once
// The view definition dialogs. CPohladyDefinujDlg lists the school year's views and adds,
// edits, deletes and sorts them; CPohladDlg names a custom view and picks its classes or its
// teachers and its period range; CCustomizeCardsInPohladDlg picks the card text kinds and the
// colour kinds of any view.

#include <string>
#include <vector>

#include "core/CXList.h"
#include "ui/CMLDialog.h"

class CPohlad;
class CRok;

inline constexpr int IDD_POHLADY_DEFINUJ = 153;
inline constexpr int IDD_POHLAD = 152;
inline constexpr int IDD_CUSTOMIZE_CARDS = 587;

inline constexpr int IDC_POHLADY_LIST = 1082;
inline constexpr int IDC_POHLADY_NEW = 1001;
inline constexpr int IDC_POHLADY_EDIT = 1002;
inline constexpr int IDC_POHLADY_DELETE = 1003;
inline constexpr int IDC_POHLADY_SORT = 1017;

inline constexpr int IDC_POHLAD_NAME = 1002;
inline constexpr int IDC_POHLAD_CLASSES_RADIO = 1669;
inline constexpr int IDC_POHLAD_TEACHERS_RADIO = 1670;
inline constexpr int IDC_POHLAD_CLASSES_TEXT = 1056;
inline constexpr int IDC_POHLAD_CLASSES_PICK = 1165;
inline constexpr int IDC_POHLAD_TEACHERS_TEXT = 1052;
inline constexpr int IDC_POHLAD_TEACHERS_PICK = 1169;
inline constexpr int IDC_POHLAD_FIRST_PERIOD = 1667;
inline constexpr int IDC_POHLAD_LAST_PERIOD = 1668;
inline constexpr int IDC_POHLAD_CARD_TEXTS = 1826;

inline constexpr int IDC_CUSTOMIZE_TEXT1 = 1827;   ///< 1827..1829: card lines 1 to 3
inline constexpr int IDC_CUSTOMIZE_COLOR1 = 1830;  ///< 1830, 1831: colour kinds 1 and 2

class CPohladyDefinujDlg : public CMLDialog {
    DECLARE_DYNAMIC(CPohladyDefinujDlg)
public:
    explicit CPohladyDefinujDlg(CRok* pRok, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnNew();
    void OnEdit();
    void OnDelete();
    void OnSort();

    /// Orders the year's views: the built-in ones keep their order and come first, the
    /// custom ones follow by name (case-insensitive; equal names keep their order).
    static void SortPohlady(CRok& rok);

private:
    void FillList();
    CPohlad* GetSelectedPohlad();
    CRok* m_pRok;  ///< not owned
};

class CPohladDlg : public CMLDialog {
    DECLARE_DYNAMIC(CPohladDlg)
public:
    explicit CPohladDlg(CPohlad* pPohlad, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    void ShowRowKindControls();
    void FillNames();
    void OnPickClasses();
    void OnPickTeachers();
    void OnCardTexts();

    CPohlad* m_pPohlad;  ///< not owned
    CXList m_classes;    ///< working copies, written into the view on OK
    CXList m_teachers;
    std::string m_strName;    ///< the name and the period range as typed, written into the view on OK
    int m_nFirstPeriod = -1;  ///< as the view stores it: -1 follows the year
    int m_nLastPeriod = -1;
};

class CCustomizeCardsInPohladDlg : public CMLDialog {
    DECLARE_DYNAMIC(CCustomizeCardsInPohladDlg)
public:
    explicit CCustomizeCardsInPohladDlg(CPohlad* pPohlad, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;

    /// The card text kinds the dialog offers for a view type, in their order.
    static std::vector<int> GetTextKinds(int nType);

private:
    CPohlad* m_pPohlad;  ///< not owned
};
