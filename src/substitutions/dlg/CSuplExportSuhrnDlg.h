#pragma once
// Two small dialogs of the substitution commands: the day range of the XML export (first and
// last day as dates "d.m.yyyy"), and the choice of one of the current day's absences.

#include <string>
#include <vector>

#include "ui/CMLDialog.h"

class CChybajuci;
class CSuplDoc;

inline constexpr int IDD_SUPL_EXPORT_RANGE = 30734;
inline constexpr int IDC_EXPORT_FIRST = 1303;
inline constexpr int IDC_EXPORT_LAST = 1313;
inline constexpr int IDD_SUPL_PICK_ABSENCE = 30751;
inline constexpr int IDC_PICK_ABSENCE_LIST = 3101;

class CSuplExportSuhrnDlg : public CMLDialog {
    DECLARE_DYNAMIC(CSuplExportSuhrnDlg)
public:
    explicit CSuplExportSuhrnDlg(CSuplDoc& doc, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    int m_nFirst = -1, m_nLast = -1;

private:
    CSuplDoc& m_doc;
};

class CSuplVyberChybajucichDlg : public CMLDialog {
    DECLARE_DYNAMIC(CSuplVyberChybajucichDlg)
public:
    CSuplVyberChybajucichDlg(std::vector<CChybajuci*> absences, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    CChybajuci* m_pChosen = nullptr;

private:
    std::vector<CChybajuci*> m_absences;
};
