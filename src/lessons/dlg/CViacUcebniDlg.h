#pragma once
// CViacUcebniDlg: the room slots of one lesson. How many rooms the lesson takes at once (1 to
// 7 slots) and, for each slot, whether the class's home room or a shared room may serve and
// which rooms are allowed. The dialog changes the lesson directly.

#include <array>

#include "ui/CMLDialog.h"

class CHodina;

inline constexpr int IDD_VIAC_UCEBNI = 360;
inline constexpr int IDC_VU_COUNT = 1300;
inline constexpr std::array<int, 7> kViacUcebniGroupIds = {1477, 1478, 1479, 1480, 1481, 1482, 1483};
inline constexpr std::array<int, 7> kViacUcebniHomeIds = {1385, 1390, 1395, 1400, 1405, 1410, 1415};
inline constexpr std::array<int, 7> kViacUcebniSharedIds = {1386, 1391, 1396, 1401, 1406, 1411, 1416};
inline constexpr std::array<int, 7> kViacUcebniButtonIds = {1389, 1393, 1398, 1403, 1408, 1413, 1418};

class CViacUcebniDlg : public CMLDialog {
    DECLARE_DYNAMIC(CViacUcebniDlg)
public:
    explicit CViacUcebniDlg(CWnd* pParent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;
    /// Saves the controls, then every used slot must allow a room ("#2627" otherwise).
    void OnOK() override;
    /// Shows the controls of the slots up to the chosen count.
    void ShowSlots();
    /// The room choice of one slot (0..6).
    void OnPickSlotUcebny(int nSlot);

    CHodina* m_pHodina = nullptr;  ///< the lesson edited (not owned); set before DoModal
};
