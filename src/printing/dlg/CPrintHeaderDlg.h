#pragma once
// The page header dialog: what the header of a printed page shows. The print title line of
// the timetable, whether a record's page title starts with its note, the teacher name format
// of the printout and its placement option. The print preview opens it on a double click on a
// page header.

#include <string>

#include "ui/CMLDialog.h"

class CPuxDoc;
class CRokObject;
class CTlacZostava;

inline constexpr int IDD_PRINT_HEADER = 471;
inline constexpr int IDC_HEADER_PREFIX = 1173;
inline constexpr int IDC_HEADER_NAME_FORMAT = 2069;
inline constexpr int IDC_HEADER_TITLE = 1638;
inline constexpr int IDC_HEADER_PLACEMENT = 1174;
inline constexpr int IDC_HEADER_NOTE_HINT = 2103;

/// The template's teacher name format for a chosen entry: -1 (follow the year) when it is the
/// year's own format.
int PrintHeaderTeacherFormat(int nChosen, int nYearFormat);

class CPrintHeaderDlg : public CMLDialog {
public:
    CPrintHeaderDlg(CPuxDoc* pDoc, CTlacZostava* pReport, CRokObject* pRecord, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void UpdateNoteControls();

    CPuxDoc* m_pDoc;
    CTlacZostava* m_pReport;
    CRokObject* m_pRecord;
};
