/*
 * Edits the title, the absence lists and the note option of one printed report. The title and the
 * note option belong to the document, while the lists' settings belong to the report passed in;
 * both are held by reference and written only in OnOK. SuplGridList gives the three lists one
 * shape, so that loading and saving run through the same loop. Summary kinds use the title alone:
 * their other controls are hidden on opening and skipped on saving.
 */
#include "substitutions/planner/dlg/CZPrintMriezkaDlg.h"

#include "platform/Translate.h"
#include "substitutions/CSuplDoc.h"
#include "substitutions/SuplPrint.h"

IMPLEMENT_DYNAMIC(CZPrintMriezkaDlg, CMLDialog)

namespace {

// These are plain texts and not text ids, hence DCS_NOTRANSLATE on the check boxes that show them.
// Their order has to match SuplGridList.
constexpr std::array<const char*, 3> kSuplGridListTexts{
    "Print absent teachers:", "Print absent classes:", "Print absent rooms:"};
constexpr std::array<int, 3> kSuplGridLists{AbsenceListTeachers, AbsenceListClasses, AbsenceListRooms};

void RegisterSuplGridTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_SUPL_PRINT_GRID;
        t.m_strCaption = "#1429";
        t.m_controls.push_back({IDC_SUPL_GRID_TITLE, EControlKind::Edit, "", "#6444"});
        t.m_controls.push_back({IDC_SUPL_GRID_DEFAULT_TITLE, EControlKind::Button, "#1345", "", 0, DCS_SAMEROW});
        for (std::size_t i = 0; i < 3; ++i) {
            // The three group boxes have the ids 1096 to 1098; OnInitDialog computes them again to
            // hide them.
            const int nGroup = 1096 + static_cast<int>(i);
            t.m_controls.push_back({nGroup, EControlKind::GroupBox, ""});
            t.m_controls.push_back({CZPrintMriezkaDlg::kListChecks[i], EControlKind::Check, kSuplGridListTexts[i], "",
                                    nGroup, DCS_NOTRANSLATE});
            t.m_controls.push_back({CZPrintMriezkaDlg::kListHeadings[i], EControlKind::Edit, "", "#6447", nGroup});
            t.m_controls.push_back({CZPrintMriezkaDlg::kListInline[i], EControlKind::Check, "#3871", "", nGroup});
            t.m_controls.push_back(
                {CZPrintMriezkaDlg::kListShort[i], EControlKind::Check, "#1647", "", nGroup, DCS_SAMEROW});
        }
        t.m_controls.push_back({IDC_SUPL_GRID_NOTE, EControlKind::Check, "#2885"});
        t.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
        t.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1007", "", 0, DCS_SAMEROW});
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

/// The report's fields of a list (its "others" list is the classes', its "classes" the rooms').
struct SSuplGridList {
    // The pointers lead into the report itself, so writing through them changes it directly; they
    // are valid only while it exists.
    bool* pShown;
    bool* pInline;
    bool* pShort;
    std::string* pHeading;
};

// Index 0 is the teachers, 1 the classes, and any other index the rooms.
SSuplGridList SuplGridList(CTlacZostavaSupl& r, std::size_t i) {
    if (i == 0) return {&r.m_bListTeachers, &r.m_bInlineTeachers, &r.m_bShortTeachers, &r.m_strHeadingTeachers};
    if (i == 1) return {&r.m_bListOthers, &r.m_bInlineOthers, &r.m_bShortOthers, &r.m_strHeadingOthers};
    return {&r.m_bListClasses, &r.m_bInlineClasses, &r.m_bShortClasses, &r.m_strHeadingClasses};
}

}  // namespace

// The report's kind picks the table that holds the note option; a kind outside the tables falls
// back to table 0. The title goes by the kind itself, not by this table number.
CZPrintMriezkaDlg::CZPrintMriezkaDlg(CSuplDoc& doc, CTlacZostavaSupl& report, CWnd* pParent)
    : CMLDialog(IDD_SUPL_PRINT_GRID, pParent),
      m_doc(doc),
      m_report(report),
      m_nTable(report.m_nKind >= 0 && report.m_nKind < kSuplColumnTables ? report.m_nKind : 0) {
    RegisterSuplGridTemplate();
    // The button only fills the field; the document's title changes on OK.
    OnCommandHandler(IDC_SUPL_GRID_DEFAULT_TITLE, BN_CLICKED,
                     [this] { SetDlgItemText(IDC_SUPL_GRID_TITLE, GetDefaultPrintTitle(m_report.m_nKind)); });
    for (int nId : kListChecks) OnCommandHandler(nId, BN_CLICKED, [this] { EnableHeadings(); });
}

bool CZPrintMriezkaDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    SetDlgItemText(IDC_SUPL_GRID_TITLE, GetPrintTitle(m_doc, m_report.m_nKind));
    const bool bSummary = IsSuplSummaryKind(m_report.m_nKind);
    for (std::size_t i = 0; i < 3; ++i) {
        const SSuplGridList list = SuplGridList(m_report, i);
        CheckDlgButton(kListChecks[i], *list.pShown ? 1 : 0);
        SetDlgItemText(kListHeadings[i], *list.pHeading);
        CheckDlgButton(kListInline[i], *list.pInline ? 1 : 0);
        CheckDlgButton(kListShort[i], *list.pShort ? 1 : 0);
        // The group box is hidden along with its four controls, so that no empty frame remains.
        if (bSummary)
            for (int nId :
                 {kListChecks[i], kListHeadings[i], kListInline[i], kListShort[i], 1096 + static_cast<int>(i)})
                GetDlgItem(nId)->ShowWindow(SW_HIDE);
    }
    CheckDlgButton(IDC_SUPL_GRID_NOTE, m_doc.m_printGrids[static_cast<std::size_t>(m_nTable)].m_nPrint ? 1 : 0);
    if (bSummary) GetDlgItem(IDC_SUPL_GRID_NOTE)->ShowWindow(SW_HIDE);
    // Clicks alone would not set the starting state, so it is brought into line with the check
    // boxes just filled.
    EnableHeadings();
    return true;
}

// A heading can be edited only while its list is to be printed. Its text stays in the field when
// disabled, and OnOK saves it all the same.
void CZPrintMriezkaDlg::EnableHeadings() {
    for (std::size_t i = 0; i < 3; ++i)
        GetDlgItem(kListHeadings[i])->EnableWindow(IsDlgButtonChecked(kListChecks[i]) != 0);
}

void CZPrintMriezkaDlg::OnOK() {
    const int nKind = m_report.m_nKind;
    // Titles are stored for the kinds 0 to 9; for another kind the edited title is dropped.
    if (nKind >= 0 && nKind < 10) {
        // The default title is kept as none, so it follows the language.
        const std::string title = GetDlgItemText(IDC_SUPL_GRID_TITLE);
        // A title equal to the default is stored as an empty string, even when it was typed by
        // hand.
        m_doc.m_printTitles[static_cast<std::size_t>(nKind)] =
            title == GetDefaultPrintTitle(nKind) ? std::string() : title;
    }
    // For a summary kind the list settings and the note option keep their values, as their
    // controls were never shown.
    if (!IsSuplSummaryKind(nKind)) {
        for (std::size_t i = 0; i < 3; ++i) {
            const SSuplGridList list = SuplGridList(m_report, i);
            *list.pShown = IsDlgButtonChecked(kListChecks[i]) != 0;
            *list.pHeading = GetDlgItemText(kListHeadings[i]);
            *list.pInline = IsDlgButtonChecked(kListInline[i]) != 0;
            *list.pShort = IsDlgButtonChecked(kListShort[i]) != 0;
        }
        m_doc.m_printGrids[static_cast<std::size_t>(m_nTable)].m_nPrint =
            IsDlgButtonChecked(IDC_SUPL_GRID_NOTE) ? 1 : 0;
    }
    CMLDialog::OnOK();
}
