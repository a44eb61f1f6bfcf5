#pragma once
// The note of a day: one multi-line text, given back only on OK.

#include <string>

#include "ui/CMLDialog.h"

inline constexpr int IDD_SUPL_DAY_NOTE = 355;
inline constexpr int IDC_SUPL_DAY_NOTE_LABEL = 1571;
inline constexpr int IDC_SUPL_DAY_NOTE_EDIT = 1305;

class CSuplEditPoznamka : public CMLDialog {
public:
    CSuplEditPoznamka(const std::string& text, CWnd* pParent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;

    std::string m_strText;  ///< the edited note after OK
};
