#pragma once
// CNastaveniePuxsireneDlg: the advanced settings of the program and the open timetable: the
// timetable's open password, the generator's parameter text (or a "!" advanced command), the
// teacher dialog's qualified-subjects switch, and the shift-lessons tool (CToolsPosunDlg).

#include <string>

#include "ui/CMLDialog.h"

class CPuxDoc;

inline constexpr int IDD_NASTAVENIE_PUXSIRENE = 541;
inline constexpr int IDC_NASTAVENIE_PASSWORD = 1619;
inline constexpr int IDC_NASTAVENIE_ENGINE_TEXT = 1815;
inline constexpr int IDC_NASTAVENIE_QUALIFIED = 1173;
inline constexpr int IDC_NASTAVENIE_SHIFT_TOOL = 1806;

inline constexpr int IDD_TOOLS_POSUN = 696;
inline constexpr int IDC_TOOLS_POSUN_FROM = 1979;
inline constexpr int IDC_TOOLS_POSUN_LATER = 1977;
inline constexpr int IDC_TOOLS_POSUN_EARLIER = 1978;

class CNastaveniePuxsireneDlg : public CMLDialog {
public:
    /// advancedText is the application's text, shown and edited; OK stores it (the caller then
    /// runs a "!" text as a command and takes any other as the generator's parameters).
    CNastaveniePuxsireneDlg(CPuxDoc& doc, std::string& advancedText, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CPuxDoc& m_doc;
    std::string& m_strAdvancedText;
};

/// The shift-lessons tool: moves the placed cards from a period on one period later or earlier.
class CToolsPosunDlg : public CMLDialog {
public:
    explicit CToolsPosunDlg(CPuxDoc& doc, CWnd* pParent = nullptr);
    void OnOK() override;

private:
    CPuxDoc& m_doc;
};
