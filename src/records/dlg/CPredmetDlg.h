#pragma once
// CPredmetDlg: edits one subject: name, short name, look, custom fields, allowed rooms and
// number. Name, short name, the distribution switch and the number are written on OK; the
// look, the custom fields and the rooms change the subject at once.

#include <string>

#include "ui/CMLDialog.h"

class CPredmet;

inline constexpr int IDD_PREDMET = 130;

inline constexpr int IDC_PREDMET_NAME = 1002;
inline constexpr int IDC_PREDMET_SHORT = 1003;
inline constexpr int IDC_PREDMET_LOOK_GROUP = 2101;
inline constexpr int IDC_PREDMET_COLOUR = 1006;
inline constexpr int IDC_PREDMET_CUSTOM = 1865;
inline constexpr int IDC_PREDMET_ROOMS = 1037;
inline constexpr int IDC_PREDMET_ROOMS_GROUP = 1316;
inline constexpr int IDC_PREDMET_DISTRIB = 1032;
inline constexpr int IDC_PREDMET_NUMBER = 1005;
inline constexpr int IDC_PREDMET_NUMBER_LABEL = 1461;

class CPredmetDlg : public CMLDialog {
    DECLARE_DYNAMIC(CPredmetDlg)
public:
    explicit CPredmetDlg(CPredmet* pPredmet, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnNameChange();
    void OnColour();
    void OnCustomFields();
    void OnRooms();
    /// The caption of the rooms button: the subject's allowed rooms, or "#1085".
    void UpdateRoomButtonText();

private:
    bool ShowsNumber() const;

    CPredmet* m_pPredmet;  ///< not owned
    bool m_bShortWasEmpty;
};
