/*
 * Edits the heading of a printed page: the title line kept in the document, the note, name format
 * and placement option of the record and report, and the fonts of both lines. OnInitDialog fills
 * the controls from these three objects, each of which may be null, and UpdateNoteControls shows
 * the note's controls only while the prefix box is ticked. OnOK writes the texts and options back.
 * Font choices and copied notes go to their targets at once, so Cancel does not undo them.
 */
#include "printing/dlg/CPrintHeaderDlg.h"

#include "document/CPuxDoc.h"
#include "model/CRok.h"
#include "platform/DialogTemplate.h"
#include "core/CXList.h"
#include "printing/CPrintGridParts.h"
#include "printing/CPrintKartyManag.h"
#include "printing/dlg/PrintFontChoice.h"
#include "printing/render/CTlacZostava.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "students/CZiak.h"
#include "ui/CVyberDlg.h"
#include "records/dlg/CSettingsNameFormatDlg.h"

namespace {

constexpr int kPageTitleGroup = 3110;
constexpr int kTitleLineGroup = 3111;

// The note controls and the name format list start hidden; UpdateNoteControls and OnInitDialog
// show them when the record calls for them.
void RegisterPrintHeaderTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_PRINT_HEADER;
        t.m_strCaption = "#1429";
        // The page title: its font, the record's note in front of it and the name format.
        t.m_controls.push_back({kPageTitleGroup, EControlKind::GroupBox, "#2960"});
        t.m_controls.push_back({IDC_HEADER_TITLE_FONT, EControlKind::Button, "#2864", "", kPageTitleGroup});
        t.m_controls.push_back({IDC_HEADER_PREFIX, EControlKind::Check, "#3601", "", kPageTitleGroup});
        t.m_controls.push_back({IDC_HEADER_NOTE, EControlKind::Edit, "", "#3487", kPageTitleGroup, DCS_HIDDEN,
                                {}, CRect(0, 0, 240, 24)});
        t.m_controls.push_back({IDC_HEADER_NOTE_COPY, EControlKind::Button, "#1216", "", kPageTitleGroup, DCS_HIDDEN});
        t.m_controls.push_back({IDC_HEADER_NOTE_HINT, EControlKind::Static, "#3598", "", kPageTitleGroup, DCS_HIDDEN});
        t.m_controls.push_back(
            {IDC_HEADER_NAME_FORMAT, EControlKind::DropDownList, "", "#1048", kPageTitleGroup, DCS_HIDDEN});
        // The print title line under it, with its font.
        t.m_controls.push_back({kTitleLineGroup, EControlKind::GroupBox, "#2711"});
        t.m_controls.push_back(
            {IDC_HEADER_TITLE, EControlKind::Edit, "", "", kTitleLineGroup, 0, {}, CRect(0, 0, 320, 24)});
        t.m_controls.push_back({IDC_HEADER_SUBTITLE_FONT, EControlKind::Button, "#2864", "", kTitleLineGroup});
        t.m_controls.push_back({IDC_HEADER_PLACEMENT, EControlKind::Check, "#4042"});
        t.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
        t.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1007"});
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

// Here -1 means "use the year's format", so a report left at the year's format follows it if that
// changes later. With a year format of 2, choosing 2 stores -1 and choosing 3 stores 3.
int PrintHeaderTeacherFormat(int nChosen, int nYearFormat) { return nChosen == nYearFormat ? -1 : nChosen; }

CPrintHeaderDlg::CPrintHeaderDlg(CPuxDoc* pDoc, CTlacZostava* pReport, CRokObject* pRecord, CWnd* pParent)
    : CMLDialog(IDD_PRINT_HEADER, pParent), m_pDoc(pDoc), m_pReport(pReport), m_pRecord(pRecord) {
    RegisterPrintHeaderTemplate();
    OnCommandHandler(IDC_HEADER_PREFIX, BN_CLICKED, [this] { UpdateNoteControls(); });
    OnCommandHandler(IDC_HEADER_TITLE_FONT, BN_CLICKED, [this] { OnFont(true); });
    OnCommandHandler(IDC_HEADER_SUBTITLE_FONT, BN_CLICKED, [this] { OnFont(false); });
    OnCommandHandler(IDC_HEADER_NOTE_COPY, BN_CLICKED, [this] { OnCopyNote(); });
}

namespace {

/// The header of the report's kind in the document's card print settings, or null.
CPrintHeader* PrintHeaderOfReport(CPuxDoc* pDoc, const CTlacZostava* pReport) {
    // The report's kind is the index into m_aHeader, so it is checked against the array's size
    // first. Reports of the same kind share one header, and with it their fonts.
    CPrintKartyManag* pSettings = pDoc ? pDoc->GetCardPrintSettings() : nullptr;
    if (!pSettings || !pReport || pReport->m_nTyp < 0 || pReport->m_nTyp >= CPrintKartyManag::kPrintKinds)
        return nullptr;
    return &pSettings->m_aHeader[static_cast<std::size_t>(pReport->m_nTyp)];
}

}  // namespace

void CPrintHeaderDlg::OnFont(bool bTitle) {
    CPrintHeader* pHeader = PrintHeaderOfReport(m_pDoc, m_pReport);
    if (!pHeader) return;
    // This is a reference into the document's print settings, so whatever is done to the font
    // below takes effect there without waiting for OK.
    CPrintFont& font = bTitle ? pHeader->m_fontTitle : pHeader->m_fontSubtitle;
    // The size is a share of the page's height; a font without a face starts from the
    // program's as the page prints it (the title bold).
    if (!font.m_LogFont) {
        // A ratio already stored is kept; only one that is zero or negative gives way to the
        // default of the line concerned. The call must leave m_LogFont set, as the weight is
        // written through it next.
        font.SetAppFont(font.m_dRatio > 0 ? font.m_dRatio
                        : bTitle         ? pHeader->GetDefaultTitleRatio()
                                         : pHeader->GetDefaultSubtitleRatio());
        font.m_LogFont->lfWeight = bTitle ? 700 : 400;
    }
    ChoosePrintFont(font, kPrintHeaderReferenceHeight, this, false);
    m_bFontChanged = true;
    if (m_pDoc) m_pDoc->SetModifiedFlag(true);
}

void CPrintHeaderDlg::OnCopyNote() {
    if (!m_pRecord || !m_pRecord->m_pRok) return;
    // The record's class decides which kind of records the selection dialog offers, so a teacher's
    // note can be copied to teachers only. A record of none of these classes ends the method.
    int nKind = -1;
    if (dynamic_cast<CUcitel*>(m_pRecord)) nKind = VyberUcitelia;
    else if (dynamic_cast<CTrieda*>(m_pRecord)) nKind = VyberTriedy;
    else if (dynamic_cast<CPredmet*>(m_pRecord)) nKind = VyberPredmety;
    else if (dynamic_cast<CUcebna*>(m_pRecord)) nKind = VyberUcebne;
    else if (dynamic_cast<CZiak*>(m_pRecord)) nKind = VyberZiaci;
    if (nKind < 0) return;
    // The text comes from the edit field, not from the record, so wording typed but not yet
    // confirmed with OK is what gets copied.
    const std::string note = GetDlgItemText(IDC_HEADER_NOTE);
    CXList selection;
    CVyberDlg dlg(m_pRecord->m_pRok, nKind, &selection);
    if (dlg.DoModal() != IDOK) return;
    for (CObject* p : selection)
        if (auto* pRecord = dynamic_cast<CRokObject*>(p)) pRecord->SetNoteText(note);
    if (m_pDoc) m_pDoc->SetModifiedFlag(true);
}

bool CPrintHeaderDlg::OnInitDialog() {
    const bool bResult = CMLDialog::OnInitDialog();
    if (CDialogControl* pTitle = GetDlgItem(IDC_HEADER_TITLE)) {
        pTitle->LimitText(255);
        // The cut matches the limit set on the field, and OnOK applies the same 255 when it reads
        // the title back.
        if (m_pDoc) pTitle->SetWindowText(m_pDoc->m_strExtraText1.substr(0, 255));
    }
    CDialogControl* pFormat = GetDlgItem(IDC_HEADER_NAME_FORMAT);
    // The list is hidden first and shown again only for a teacher with a year. OnOK relies on
    // this, taking a visible list as the sign that it was filled.
    if (pFormat) pFormat->ShowWindow(SW_HIDE);
    if (pFormat && dynamic_cast<CUcitel*>(m_pRecord) && m_pRecord->m_pRok) {
        pFormat->ShowWindow(SW_SHOW);
        FillNameFormatCombo(*pFormat);
        // The report's own format wins unless it is -1; without a report the year's format is used
        // too. With -1 in the report and 1 in the year, entry 1 is selected, and an unchanged OK
        // stores -1 again.
        const int nFormat = m_pReport && m_pReport->m_nTeacherNameFormat != -1 ? m_pReport->m_nTeacherNameFormat
                                                                               : m_pRecord->m_pRok->m_nNameFormat;
        // The position in the list serves as the format number, here and in OnOK, so the order of
        // the entries must match the numbering.
        pFormat->SetCurSel(nFormat);
    }
    if (m_pRecord) SetDlgItemText(IDC_HEADER_NOTE, m_pRecord->GetNoteText());
    if (m_pReport) {
        CheckDlgButton(IDC_HEADER_PREFIX, m_pReport->m_bPageHeaderPrefix ? 1 : 0);
        CheckDlgButton(IDC_HEADER_PLACEMENT, m_pReport->m_bPlacementOption ? 1 : 0);
    }
    // This must follow the lines that set the prefix box, because it reads that box to decide what
    // to show.
    UpdateNoteControls();
    return bResult;
}

void CPrintHeaderDlg::UpdateNoteControls() {
    if (CDialogControl* p = GetDlgItem(IDC_HEADER_PREFIX)) p->ShowWindow(m_pRecord ? SW_SHOW : SW_HIDE);
    // The note shows while the title starts with it.
    const bool bNote = m_pRecord && IsDlgButtonChecked(IDC_HEADER_PREFIX) != 0;
    for (int nId : {IDC_HEADER_NOTE, IDC_HEADER_NOTE_COPY, IDC_HEADER_NOTE_HINT})
        if (CDialogControl* p = GetDlgItem(nId)) p->ShowWindow(bNote ? SW_SHOW : SW_HIDE);
}

void CPrintHeaderDlg::OnOK() {
    // The note is saved only while the box is ticked; with the box cleared, the record keeps its
    // earlier note.
    if (m_pRecord && IsDlgButtonChecked(IDC_HEADER_PREFIX) != 0) m_pRecord->SetNoteText(GetDlgItemText(IDC_HEADER_NOTE));
    if (m_pReport) {
        // Without a record the prefix box is hidden, so the report's setting is left alone instead
        // of being overwritten from a control the user could not see.
        if (m_pRecord) m_pReport->m_bPageHeaderPrefix = IsDlgButtonChecked(IDC_HEADER_PREFIX) != 0;
        CDialogControl* pFormat = GetDlgItem(IDC_HEADER_NAME_FORMAT);
        // A negative selection means no entry is chosen, and the report then keeps its format.
        if (pFormat && pFormat->IsWindowVisible() && m_pRecord && m_pRecord->m_pRok && pFormat->GetCurSel() >= 0)
            m_pReport->m_nTeacherNameFormat =
                PrintHeaderTeacherFormat(pFormat->GetCurSel(), m_pRecord->m_pRok->m_nNameFormat);
        m_pReport->m_bPlacementOption = IsDlgButtonChecked(IDC_HEADER_PLACEMENT) != 0;
    }
    if (m_pDoc) {
        const std::string title = GetDlgItemText(IDC_HEADER_TITLE).substr(0, 255);
        if (title != m_pDoc->m_strExtraText1) m_pDoc->m_strExtraText1 = title;
        // The record and report fields above are written without a comparison, so the document is
        // flagged on OK even if the title is the same.
        m_pDoc->SetModifiedFlag(true);
    }
    EndDialog(IDOK);
}
