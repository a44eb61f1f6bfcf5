#pragma once
// The page header dialog: what the header of a printed page shows. The page title's font,
// whether a record's page title starts with its note and the note itself (copied to other
// records on request), the teacher name format of the printout, the print title line of the
// timetable with its font, and the placement option. The print preview opens it on a double
// click on a page header.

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
inline constexpr int IDC_HEADER_TITLE_FONT = 1165;
inline constexpr int IDC_HEADER_SUBTITLE_FONT = 1544;
inline constexpr int IDC_HEADER_NOTE = 1639;
inline constexpr int IDC_HEADER_NOTE_COPY = 1169;

/// The reference height the header fonts' sizes are shares of in the font dialog.
inline constexpr int kPrintHeaderReferenceHeight = 1000;

/// The template's teacher name format for a chosen entry: -1 (follow the year) when it is the
/// year's own format.
int PrintHeaderTeacherFormat(int nChosen, int nYearFormat);

class CPrintHeaderDlg : public CMLDialog {
public:
    CPrintHeaderDlg(CPuxDoc* pDoc, CTlacZostava* pReport, CRokObject* pRecord, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    /// A font was changed (fonts change at once and stay when the dialog is cancelled).
    bool IsFontChanged() const { return m_bFontChanged; }

private:
    void UpdateNoteControls();
    void OnFont(bool bTitle);
    void OnCopyNote();
    bool m_bFontChanged = false;

    CPuxDoc* m_pDoc;
    CTlacZostava* m_pReport;
    CRokObject* m_pRecord;
};
