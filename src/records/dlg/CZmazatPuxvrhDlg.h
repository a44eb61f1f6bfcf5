#pragma once
// The delete-timetable dialog: asks how much of the placed timetable the document's
// delete-timetable command takes away (the unlocked cards or all cards) and whether only the
// cards' classrooms go instead of their places.

#include "ui/CMLDialog.h"

inline constexpr int IDD_ZMAZAT = 188;
inline constexpr int IDC_ZMAZAT_UNLOCKED = 1118;
inline constexpr int IDC_ZMAZAT_ALL = 1119;
inline constexpr int IDC_ZMAZAT_ROOMS_ONLY = 1173;

class CZmazatPuxvrhDlg : public CMLDialog {
    DECLARE_DYNAMIC(CZmazatPuxvrhDlg)
public:
    explicit CZmazatPuxvrhDlg(CWnd* pParent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;

    int m_nScope = 0;           ///< 0 the unlocked cards, 1 all cards
    bool m_bRoomsOnly = false;  ///< only the cards' classrooms are taken away
};
