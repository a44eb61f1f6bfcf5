#pragma once
// The print settings dialog of the print preview: the timetable's print title line and note
// text, colour printing of the current report, and two operations on the document's print
// reports: back to their defaults (one report a kind), and taken over from another timetable
// file.

#include <string>

#include "ui/CMLDialog.h"

class CPuxDoc;

inline constexpr int IDD_PRINT_SETTINGS = 257;
inline constexpr int IDC_PRINTSET_TITLE = 1464;
inline constexpr int IDC_PRINTSET_COLOUR = 1173;
inline constexpr int IDC_PRINTSET_NOTE = 1465;
inline constexpr int IDC_PRINTSET_RESET = 1544;
inline constexpr int IDC_PRINTSET_FROM_FILE = 1545;

class CNastTlacDlg : public CMLDialog {
public:
    explicit CNastTlacDlg(CPuxDoc* pDoc, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    void OnReset();
    void OnFromFile();
    bool Changed() const { return m_bChanged; }

    /// Every report back to its kind's defaults without card styles, one report a kind; the
    /// current kind stays current.
    static void ResetPrintReports(CPuxDoc& doc);
    /// Takes the print reports of the timetable file over, kind by kind; false (with the
    /// message "#2167") when the file cannot be read, the reports unchanged.
    static bool TakePrintReportsFromFile(CPuxDoc& doc, const std::string& path);

private:
    CPuxDoc* m_pDoc;
    bool m_bChanged = false;
};
