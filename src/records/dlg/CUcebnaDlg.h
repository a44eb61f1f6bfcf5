#pragma once
// The classroom dialogs. CUcebnaDlg edits a room's names, the classes that have it as a home
// classroom, the shared-room and needs-supervision flags, the nearby rooms, the building, the
// custom fields and the look; the shared flag, the building, the nearby rooms and the look
// change the room at once. CUcebnaDetailsDlg edits the capacity and the cards per position.

#include "core/CXList.h"
#include "ui/CMLDialog.h"

class CUcebna;

inline constexpr int IDD_UCEBNA = 139;
inline constexpr int IDD_UCEBNA_DETAILS = 685;

inline constexpr int IDC_UCEBNA_NAME = 1002;
inline constexpr int IDC_UCEBNA_SHORT = 1003;
inline constexpr int IDC_UCEBNA_HOME = 1030;
inline constexpr int IDC_UCEBNA_CLASSES_TEXT = 1882;
inline constexpr int IDC_UCEBNA_CLASSES = 1883;
inline constexpr int IDC_UCEBNA_SHARED = 1039;
inline constexpr int IDC_UCEBNA_SUPERVISION = 1881;
inline constexpr int IDC_UCEBNA_NEARBY_GROUP = 661;
inline constexpr int IDC_UCEBNA_NEARBY_TEXT = 660;
inline constexpr int IDC_UCEBNA_NEARBY = 659;
inline constexpr int IDC_UCEBNA_BUILDING_GROUP = 1035;
inline constexpr int IDC_UCEBNA_BUILDING = 1651;
inline constexpr int IDC_UCEBNA_BUILDINGS = 1544;
inline constexpr int IDC_UCEBNA_COLOUR = 1006;
inline constexpr int IDC_UCEBNA_CUSTOM = 1865;

inline constexpr int IDC_UCEBNA_CAPACITY = 1488;
inline constexpr int IDC_UCEBNA_CARDS = 2215;

class CUcebnaDlg : public CMLDialog {
    DECLARE_DYNAMIC(CUcebnaDlg)
public:
    explicit CUcebnaDlg(CUcebna* pUcebna, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnNameChange();
    void OnHomeClick();
    void OnPickClasses();
    void OnSharedClick();
    void OnBuildingChange();
    void OnPickNearby();
    void OnColour();
    void OnCustomFields();
    void OnBuildings();

private:
    void UpdateControls();
    void FillBuildings();

    CUcebna* m_pUcebna;  ///< not owned
    CXList m_lstTriedy;  ///< the classes that shall have the room as a home classroom
    bool m_bNewRoom;
};

class CUcebnaDetailsDlg : public CMLDialog {
    DECLARE_DYNAMIC(CUcebnaDetailsDlg)
public:
    explicit CUcebnaDetailsDlg(CUcebna* pUcebna, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    /// The capacity kept in range: 0 or less is unlimited (-1), at most 20000.
    static int NormaliseCapacity(int nCapacity);

private:
    CUcebna* m_pUcebna;  ///< not owned
};
