/*
 * Runs the dialogs for the headers of a printed grid: the period header, the day or record header,
 * and the subject record header. PrintGridHeaderDialog picks the template for a header and print
 * kind, while a common base class registers the templates, owns the position pickers and opens the
 * font dialog. Check boxes, radio buttons and positions are loaded in OnInitDialog and stored in
 * OnOK, so closing without OK drops them. Fonts take another path: they are edited directly in the
 * grid, and m_bFontChanged records it.
 */
#include "printing/dlg/CPrintMriezkaDlg.h"

#include <algorithm>
#include <vector>

#include "platform/DialogTemplate.h"
#include "platform/Translate.h"
#include "printing/CPrintGridParts.h"
#include "printing/CPrintKartyManag.h"
#include "printing/dlg/PrintFontChoice.h"
#include "printing/render/CTlacZostava.h"
#include "ui/CPositionCtrl.h"
#include "wizard/dlg/CPeriodsDlg.h"

namespace {

/// The nine places of a header text, in position-code order.
/// The size of a position picker: three cells of 20 x 14 and the closing line.
const CRect kGridHeaderPositionRect(0, 0, 61, 43);

constexpr int kGridHeaderTimesGroup = 3100;
constexpr int kGridHeaderNamesGroup = 3101;
constexpr int kGridHeaderFitGroup = 3102;

void RegisterGridHeaderTemplates() {
    // The static initialiser runs the lambda once, so every dialog constructor can ask for
    // registration and the three templates are still registered a single time.
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_PRINT_GRID;
        t.m_strCaption = "#1429";
        t.m_controls.push_back({kGridHeaderTimesGroup, EControlKind::GroupBox, "#1134"});
        t.m_controls.push_back({IDC_GRID_PRINT_TIMES, EControlKind::Check, "#2872", "", kGridHeaderTimesGroup});
        t.m_controls.push_back({IDC_GRID_TIME_FONT, EControlKind::Button, "#2869", "", kGridHeaderTimesGroup});
        t.m_controls.push_back({IDC_GRID_TIME_POS,
                                EControlKind::OwnerDraw,
                                "",
                                "#2863",
                                kGridHeaderTimesGroup,
                                0,
                                {},
                                kGridHeaderPositionRect});
        t.m_controls.push_back({IDC_GRID_GENERAL_TIMES, EControlKind::Check, "The school's bell times for every class",
                                "", kGridHeaderTimesGroup, DCS_NOTRANSLATE});
        t.m_controls.push_back({IDC_GRID_TIMES_TWO_LINES, EControlKind::Check, "#3766", "", kGridHeaderTimesGroup});
        t.m_controls.push_back({IDC_GRID_PERIODS, EControlKind::Button, "#1134", "", kGridHeaderTimesGroup});
        t.m_controls.push_back({kGridHeaderNamesGroup, EControlKind::GroupBox, "#6449", "", 0, DCS_NEWCOLUMN});
        t.m_controls.push_back({IDC_GRID_DAY_FONT, EControlKind::Button, "#2871", "", kGridHeaderNamesGroup});
        t.m_controls.push_back({IDC_GRID_PERIOD_FONT, EControlKind::Button, "#2870", "", kGridHeaderNamesGroup});
        t.m_controls.push_back({IDC_GRID_PERIOD_POS,
                                EControlKind::OwnerDraw,
                                "",
                                "#2863",
                                kGridHeaderNamesGroup,
                                0,
                                {},
                                kGridHeaderPositionRect});
        t.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
        t.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1007"});
        RegisterDialogTemplate(t);

        CDialogTemplate d;
        d.m_nId = IDD_PRINT_GRID_DAYS;
        d.m_strCaption = "#1429";
        d.m_controls.push_back({IDC_GRID_NAME_MODE0, EControlKind::Radio, "#2940", "", 0, DCS_GROUPSTART});
        d.m_controls.push_back({IDC_GRID_NAME_MODE1, EControlKind::Radio, "#2874"});
        d.m_controls.push_back({IDC_GRID_NAME_MODE2, EControlKind::Radio, "#2860"});
        d.m_controls.push_back({IDC_GRID_NAME_FONT, EControlKind::Button, "#2864"});
        d.m_controls.push_back(
            {IDC_GRID_NAME_POS, EControlKind::OwnerDraw, "", "#2863", 0, 0, {}, kGridHeaderPositionRect});
        d.m_controls.push_back({IDC_GRID_VERTICAL_DAYS, EControlKind::Check, "#3597"});
        d.m_controls.push_back({kGridHeaderFitGroup, EControlKind::GroupBox, "#3856"});
        d.m_controls.push_back({IDC_GRID_NAME_WRAP, EControlKind::Check, "#3857", "", kGridHeaderFitGroup});
        d.m_controls.push_back({IDC_GRID_NAME_SHRINK, EControlKind::Check, "#3858", "", kGridHeaderFitGroup});
        d.m_controls.push_back({IDC_GRID_NAME_CLIP, EControlKind::Check, "#3859", "", kGridHeaderFitGroup});
        d.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
        RegisterDialogTemplate(d);

        CDialogTemplate s;
        s.m_nId = IDD_PRINT_GRID_SUBJECT;
        s.m_strCaption = "#1429";
        s.m_controls.push_back({IDC_GRID_SUBJECT_FONT, EControlKind::Button, "#2864"});
        s.m_controls.push_back({IDC_GRID_SUBJECT_OPTION, EControlKind::Check, "#2875"});
        s.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
        s.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1007"});
        RegisterDialogTemplate(s);
        return true;
    }();
    (void)bDone;
}

}  // namespace

// A result of 0 means that the header has no dialog: the period header of kind 15 and the record
// header of kind 14. For kind 4, Period gives IDD_PRINT_GRID, Day gives IDD_PRINT_GRID_DAYS and
// Record gives IDD_PRINT_GRID_SUBJECT.
int PrintGridHeaderDialog(EPrintGridHeader part, int nKind) {
    switch (part) {
    case EPrintGridHeader::Period: return nKind == 15 ? 0 : IDD_PRINT_GRID;
    case EPrintGridHeader::Day: return IDD_PRINT_GRID_DAYS;
    case EPrintGridHeader::Record:
        if (nKind == 4) return IDD_PRINT_GRID_SUBJECT;
        return nKind == 14 ? 0 : IDD_PRINT_GRID_DAYS;
    }
    return 0;
}

bool AskPrintGridFont(CPrintFont& font, int nRefHeight, CWnd* pParent) {
    return ChoosePrintFont(font, nRefHeight, pParent, true);
}

// The comma expression registers the templates before CMLDialog receives the id; a call in the
// constructor body would run after the base is built. pGrid is kept as a plain pointer and has to
// outlive the dialog.
CPrintGridHeaderDlgBase::CPrintGridHeaderDlgBase(int nIdd, CPrintMriezka* pGrid, int nRefHeight, CWnd* pParent)
    : CMLDialog((RegisterGridHeaderTemplates(), nIdd), pParent), m_pGrid(pGrid), m_nRefHeight(nRefHeight) {}

CPrintGridHeaderDlgBase::~CPrintGridHeaderDlgBase() = default;

// Call this after the base OnInitDialog, so that GetDlgItem can find the control. The map owns the
// picker while AddSubclassedControl gets a raw pointer, so the entry must stay in the map as long
// as the dialog is in use. A stored position of 12 is clamped to 8, and OK then writes 8 back.
void CPrintGridHeaderDlgBase::SetupPosition(int nId, int nPos) {
    auto& pCtrl = m_positions[nId];
    pCtrl = std::make_unique<CPositionCtrl>();
    pCtrl->Create(kGridHeaderPositionRect.Width(), kGridHeaderPositionRect.Height(), this, nId, std::clamp(nPos, 0, 8));
    pCtrl->m_pControl = GetDlgItem(nId);
    AddSubclassedControl(nId, pCtrl.get());
}

// find is used because the method is const and must not add an entry. If no picker was set up for
// nId, nOld comes back, so the assignment in OnOK leaves the field as it was.
std::int32_t CPrintGridHeaderDlgBase::GetPosition(int nId, std::int32_t nOld) const {
    const auto it = m_positions.find(nId);
    return it != m_positions.end() ? it->second->m_nPosition : nOld;
}

// The reference leads into the grid, so cancelling the header dialog afterwards does not undo a
// font change. The flag is not cleared again here and so covers all font choices made while the
// dialog is open.
void CPrintGridHeaderDlgBase::OnFont(CPrintFont& font) {
    if (AskPrintGridFont(font, m_nRefHeight, this)) m_bFontChanged = true;
}

// ---- the period header

CPrintMriezkaDlg::CPrintMriezkaDlg(CPrintMriezka* pGrid, int nRefHeight, bool bPeriodsInRows, CWnd* pParent)
    : CPrintGridHeaderDlgBase(IDD_PRINT_GRID, pGrid, nRefHeight, pParent), m_bPeriodsInRows(bPeriodsInRows) {
    OnCommandHandler(IDC_GRID_PRINT_TIMES, BN_CLICKED, [this] { UpdatePrintTimes(); });
    OnCommandHandler(IDC_GRID_TIME_FONT, BN_CLICKED, [this] { OnFont(m_pGrid->m_fontTime); });
    OnCommandHandler(IDC_GRID_DAY_FONT, BN_CLICKED, [this] { OnFont(m_pGrid->m_fontDay); });
    OnCommandHandler(IDC_GRID_PERIOD_FONT, BN_CLICKED, [this] { OnFont(m_pGrid->m_fontPeriod); });
    // m_pDoc is not a constructor argument; it has to be set before the dialog opens, or
    // OnInitDialog hides this button. m_bPeriodsChanged stays set even when this dialog is
    // cancelled.
    OnCommandHandler(IDC_GRID_PERIODS, BN_CLICKED, [this] {
        if (m_pDoc && RunPeriodsDialog(*m_pDoc, this)) m_bPeriodsChanged = true;
    });
}

bool CPrintMriezkaDlg::OnInitDialog() {
    const bool bResult = CMLDialog::OnInitDialog();
    SetupPosition(IDC_GRID_TIME_POS, m_pGrid->m_nTimesPos);
    SetupPosition(IDC_GRID_PERIOD_POS, m_pGrid->m_nPeriodTextPos);
    const int k = m_pGrid->m_nKind;
    // Kinds 5 to 10, 15, 25, 27 and 28 show the day font button in either layout, kinds 11 to 13
    // only while the periods are not in rows. Kind 12 with m_bPeriodsInRows set therefore hides
    // it.
    const bool bDayFont =
        (k >= 5 && k <= 10) || k == 15 || k == 25 || k == 27 || k == 28 || (k >= 11 && k <= 13 && !m_bPeriodsInRows);
    if (CDialogControl* p = GetDlgItem(IDC_GRID_DAY_FONT)) p->ShowWindow(bDayFont ? SW_SHOW : SW_HIDE);
    if (CDialogControl* p = GetDlgItem(IDC_GRID_PERIODS)) p->ShowWindow(m_pDoc ? SW_SHOW : SW_HIDE);
    CheckDlgButton(IDC_GRID_PRINT_TIMES, m_pGrid->m_bPrintTimes ? 1 : 0);
    CheckDlgButton(IDC_GRID_GENERAL_TIMES, m_pGrid->m_bGeneralTimes ? 1 : 0);
    CheckDlgButton(IDC_GRID_TIMES_TWO_LINES, m_pGrid->m_bTimesTwoLines ? 1 : 0);
    // Must follow the CheckDlgButton calls, as it reads the print times box to decide what is
    // enabled.
    UpdatePrintTimes();
    return bResult;
}

// The dependent controls are disabled or hidden but keep their values, so OnOK stores them even
// while the times are switched off, and they are back when the box is ticked again.
void CPrintMriezkaDlg::UpdatePrintTimes() {
    const bool bOn = IsDlgButtonChecked(IDC_GRID_PRINT_TIMES) != 0;
    for (int nId : {IDC_GRID_TIME_FONT, IDC_GRID_TIMES_TWO_LINES, IDC_GRID_GENERAL_TIMES})
        if (CDialogControl* p = GetDlgItem(nId)) p->EnableWindow(bOn);
    if (CDialogControl* p = GetDlgItem(IDC_GRID_TIME_POS)) p->ShowWindow(bOn ? SW_SHOW : SW_HIDE);
}

void CPrintMriezkaDlg::OnOK() {
    m_pGrid->m_bPrintTimes = IsDlgButtonChecked(IDC_GRID_PRINT_TIMES) != 0 ? 1 : 0;
    m_pGrid->m_nTimesPos = GetPosition(IDC_GRID_TIME_POS, m_pGrid->m_nTimesPos);
    m_pGrid->m_nPeriodTextPos = GetPosition(IDC_GRID_PERIOD_POS, m_pGrid->m_nPeriodTextPos);
    m_pGrid->m_bGeneralTimes = IsDlgButtonChecked(IDC_GRID_GENERAL_TIMES) != 0 ? 1 : 0;
    m_pGrid->m_bTimesTwoLines = IsDlgButtonChecked(IDC_GRID_TIMES_TWO_LINES) != 0 ? 1 : 0;
    EndDialog(IDOK);
}

// ---- the day or record header

CPrintMriezkaDniDlg::CPrintMriezkaDniDlg(CPrintMriezka* pGrid, bool bRecordHeader, CTlacZostava* pReport,
                                         int nRefHeight, bool bFlagB, CWnd* pParent)
    : CPrintGridHeaderDlgBase(IDD_PRINT_GRID_DAYS, pGrid, nRefHeight, pParent),
      m_bRecordHeader(bRecordHeader),
      m_pReport(pReport),
      m_bFlagB(bFlagB) {
    // One dialog serves both headers: m_bRecordHeader chooses the font and the name mode field.
    // The name position and the wrap, shrink and clip flags are single grid fields, so setting
    // them for one header sets them for the other.
    OnCommandHandler(IDC_GRID_NAME_FONT, BN_CLICKED,
                     [this] { OnFont(m_bRecordHeader ? m_pGrid->m_fontRecord : m_pGrid->m_fontDay); });
}

bool CPrintMriezkaDniDlg::OnInitDialog() {
    const bool bResult = CMLDialog::OnInitDialog();
    const int nMode = m_bRecordHeader ? m_pGrid->m_nRecordNameMode : m_pGrid->m_nDayNameMode;
    CheckDlgButton(IDC_GRID_NAME_MODE0, nMode == 0 ? 1 : 0);
    CheckDlgButton(IDC_GRID_NAME_MODE1, nMode == 1 ? 1 : 0);
    CheckDlgButton(IDC_GRID_NAME_MODE2, nMode == 2 ? 1 : 0);
    SetupPosition(IDC_GRID_NAME_POS, m_pGrid->m_nNameTextPos);
    // Mode 0 is not offered for record headers or for kind 15, but its hidden button can still be
    // checked, so a stored mode 0 stays until the user picks another. In the remaining cases
    // m_bFlagB leaves mode 0 as the one that can be chosen.
    if (m_bRecordHeader || m_pGrid->m_nKind == 15) {
        if (CDialogControl* p = GetDlgItem(IDC_GRID_NAME_MODE0)) p->ShowWindow(SW_HIDE);
    } else if (m_bFlagB) {
        for (int nId : {IDC_GRID_NAME_MODE1, IDC_GRID_NAME_MODE2})
            if (CDialogControl* p = GetDlgItem(nId)) p->EnableWindow(false);
    }
    // This switch belongs to the report, not to the grid; without a report it is left unchecked
    // and then hidden.
    CheckDlgButton(IDC_GRID_VERTICAL_DAYS, m_pReport && m_pReport->m_bVerticalDayNames ? 1 : 0);
    if (!m_pReport)
        if (CDialogControl* p = GetDlgItem(IDC_GRID_VERTICAL_DAYS)) p->ShowWindow(SW_HIDE);
    CheckDlgButton(IDC_GRID_NAME_WRAP, m_pGrid->m_bNameWrap ? 1 : 0);
    CheckDlgButton(IDC_GRID_NAME_SHRINK, m_pGrid->m_bNameShrink ? 1 : 0);
    CheckDlgButton(IDC_GRID_NAME_CLIP, m_pGrid->m_bNameClip ? 1 : 0);
    return bResult;
}

void CPrintMriezkaDniDlg::OnOK() {
    // The last checked in this order wins: mode 2, then 1, then 0.
    std::int32_t& nMode = m_bRecordHeader ? m_pGrid->m_nRecordNameMode : m_pGrid->m_nDayNameMode;
    // nMode refers to the grid's own field, so these lines write it directly. If no radio button
    // is checked, as after loading a mode outside 0 to 2, the old value remains.
    if (IsDlgButtonChecked(IDC_GRID_NAME_MODE2)) nMode = 2;
    if (IsDlgButtonChecked(IDC_GRID_NAME_MODE1)) nMode = 1;
    if (IsDlgButtonChecked(IDC_GRID_NAME_MODE0)) nMode = 0;
    if (m_pReport) m_pReport->m_bVerticalDayNames = IsDlgButtonChecked(IDC_GRID_VERTICAL_DAYS) != 0;
    m_pGrid->m_bNameWrap = IsDlgButtonChecked(IDC_GRID_NAME_WRAP) != 0;
    m_pGrid->m_bNameShrink = IsDlgButtonChecked(IDC_GRID_NAME_SHRINK) != 0;
    m_pGrid->m_bNameClip = IsDlgButtonChecked(IDC_GRID_NAME_CLIP) != 0;
    m_pGrid->m_nNameTextPos = GetPosition(IDC_GRID_NAME_POS, m_pGrid->m_nNameTextPos);
    EndDialog(IDOK);
}

// ---- the subject record header

CPrintPredmetDlg::CPrintPredmetDlg(CPrintMriezka* pGrid, CPrintKartyManag* pManag, int nRefHeight, CWnd* pParent)
    : CPrintGridHeaderDlgBase(IDD_PRINT_GRID_SUBJECT, pGrid, nRefHeight, pParent), m_pManag(pManag) {
    OnCommandHandler(IDC_GRID_SUBJECT_FONT, BN_CLICKED, [this] { OnFont(m_pGrid->m_fontRecord); });
}

// The option lives in m_pManag, while the font chosen in this dialog belongs to the grid. If
// m_pManag is null, the box starts clear and OnOK closes the dialog without storing its state.
bool CPrintPredmetDlg::OnInitDialog() {
    const bool bResult = CMLDialog::OnInitDialog();
    CheckDlgButton(IDC_GRID_SUBJECT_OPTION, m_pManag && m_pManag->m_bSubjectRecordOption ? 1 : 0);
    return bResult;
}

void CPrintPredmetDlg::OnOK() {
    if (m_pManag) m_pManag->m_bSubjectRecordOption = IsDlgButtonChecked(IDC_GRID_SUBJECT_OPTION) != 0 ? 1 : 0;
    EndDialog(IDOK);
}
