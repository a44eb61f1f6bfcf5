/*
 * Runs the dialog that turns clipboard text into records of the year. The text is split into
 * m_table and shown in the grid, and m_columnFields holds one field per column, bound from the
 * first row's headings or picked from a menu on the column heading. Whenever kind, bindings,
 * header tick or text change, UpdateColumnHeaders() plans the import afresh to mark refused rows
 * and show the counts, without touching the year. OnImport() plans once more, asks for
 * confirmation with the counts, and then applies that same plan.
 */
#include "exchange/dlg/CImportClipboard.h"

#include <algorithm>
#include <optional>

#include "core/StringUtil.h"
#include "exchange/CPastedTableImport.h"
#include "model/CRok.h"
#include "platform/Clipboard.h"
#include "platform/DialogTemplate.h"
#include "platform/Translate.h"
#include "ui/CPopupMenu.h"
#include "ui/CTyvBox.h"
#include "ui/HelpLinks.h"

IMPLEMENT_DYNAMIC(CImportClipboard, CMLDialog)
IMPLEMENT_DYNAMIC(CImportClipboardCountsDlg, CMLDialog)

namespace {

/// Menu values: a field's value is the field plus this; "not imported" is this less one.
constexpr int kFieldMenuBase = 1000;
/// The colour of the row of column names.
constexpr COLORREF kHeaderRowColour = RGB(0xE6, 0xF2, 0xFF);
/// The colour of refused rows.
constexpr COLORREF kRefusedRowColour = RGB(0xFF, 0xD9, 0xD6);
/// The width of a grid column (pixels).
constexpr int kGridColumnWidth = 140;

void RegisterImportTemplates() {
    // The static's initializer runs once, so both templates are registered a single time however
    // many dialogs are made. Both constructors call this inside the argument of their base class,
    // because the template must exist before CMLDialog receives its id.
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_IMPORT_CLIPBOARD;
        t.m_strCaption = "#6920";
        t.m_controls = {
            {IDC_IMPORT_CLIPBOARD_KIND, EControlKind::DropDownList, "", "#6922", 0, DCS_NOTRANSLATE},
            {IDC_IMPORT_CLIPBOARD_HELP, EControlKind::Button, "#3050", "", 0, DCS_SAMEROW},
            {IDC_IMPORT_CLIPBOARD_TEXT, EControlKind::Static, "#6923"},
            {IDC_IMPORT_CLIPBOARD_HEADER, EControlKind::Check, "#6924"},
            {IDC_IMPORT_CLIPBOARD_LIST, EControlKind::OwnerDraw, "", "", 0, 0, {}, CRect(0, 0, 760, 300)},
            {IDC_IMPORT_CLIPBOARD_COUNTS, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE},
            {IDC_IMPORT_CLIPBOARD_REREAD, EControlKind::Button, "#6921"},
            {IDC_IMPORT_CLIPBOARD_RUN, EControlKind::Button, "#2792", "", 0, DCS_DEFAULT | DCS_SAMEROW},
            {IDCANCEL, EControlKind::Button, "#1200", "", 0, DCS_SAMEROW},
        };
        RegisterDialogTemplate(t);

        CDialogTemplate c;
        c.m_nId = IDD_IMPORT_COUNTS;
        c.m_strCaption = "#6920";
        c.m_controls = {
            {IDC_IMPORT_COUNTS_SUMMARY, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE},
            {IDC_IMPORT_COUNTS_DETAILS, EControlKind::Edit, "", "", 0, DCS_MULTILINE | DCS_READONLY | DCS_NOTRANSLATE,
             {}, CRect(0, 0, 460, 160)},
            {IDOK, EControlKind::Button, "#2917", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#2918", "", 0, DCS_SAMEROW},
        };
        RegisterDialogTemplate(c);
        return true;
    }();
    (void)bDone;
}

}  // namespace

// --- the grid --------------------------------------------------------------------------------

void CPastedTableGrid::FitColumns(const CDC& dc) {
    // The width of a fixed text stands in for the font: when it differs from the last call, the
    // cached widths no longer fit. Measuring goes through every cell of up to 10000 rows, so it is
    // repeated only when the texts, this probe or the column count have changed.
    const int nProbe = dc.GetTextExtent("Xg").cx;
    if (m_nFittedTexts != GetTextsVersion() || m_nFittedProbe != nProbe ||
        m_fittedWidths.size() != static_cast<std::size_t>(GetColumnCount())) {
        // The heading has room for the sort mark; a cell for the gaps at both ends.
        m_fittedWidths.assign(static_cast<std::size_t>(GetColumnCount()), 0);
        for (int c = 0; c < GetColumnCount(); ++c) {
            int nWidth = dc.GetTextExtent(GetColumnHeading(c)).cx + 20;
            for (int r = 0; r < GetItemCount(); ++r)
                nWidth = std::max(nWidth, dc.GetTextExtent(GetItemText(r, c)).cx + 16 + ColumnTextInset(c));
            // With a heading 50 pixels wide and a widest cell of 90 without inset, the column
            // wants max(50 + 20, 90 + 16) = 106, then held within the two limits.
            m_fittedWidths[static_cast<std::size_t>(c)] = std::clamp(nWidth, kMinColumnWidth, kMaxColumnWidth);
        }
        m_nFittedTexts = GetTextsVersion();
        m_nFittedProbe = nProbe;
    }
    for (int c = 0; c < GetColumnCount(); ++c)
        if (!IsColumnWidthSet(c)) PlaceColumnWidth(c, m_fittedWidths[static_cast<std::size_t>(c)]);
}

// --- the import dialog -------------------------------------------------------------------------

CImportClipboard::CImportClipboard(CRok* pRok, CWnd* pParent)
    : CMLDialog((RegisterImportTemplates(), IDD_IMPORT_CLIPBOARD), pParent), m_pRok(pRok) {
    // The dialog closes only after records were written; when OnImport() answers false it stays
    // open with its bindings, so that columns can be changed and the import tried again.
    OnCommandHandler(IDC_IMPORT_CLIPBOARD_RUN, BN_CLICKED, [this] {
        if (OnImport()) EndDialog(IDOK);
    });
    OnCommandHandler(IDC_IMPORT_CLIPBOARD_REREAD, BN_CLICKED, [this] { OnRefresh(); });
    OnCommandHandler(IDC_IMPORT_CLIPBOARD_KIND, CBN_SELCHANGE, [this] { OnKindChanged(); });
    // Ticking binds the columns whose headings are recognised; unticking leaves the bindings as
    // they are. Either way the plan has to be made again, because the first row changes between
    // heading and data.
    OnCommandHandler(IDC_IMPORT_CLIPBOARD_HEADER, BN_CLICKED, [this] {
        BindColumnsFromFirstRow();
        UpdateColumnHeaders();
    });
    OnCommandHandler(IDC_IMPORT_CLIPBOARD_HELP, BN_CLICKED, [] { OpenHelpLink("?importclipboard"); });
    OnCommandHandler(IDC_IMPORT_CLIPBOARD_LIST, LVN_COLUMNCLICK,
                     [this] { OnPickColumnField(m_list.GetNotifySubItem()); });
}

CImportClipboard::~CImportClipboard() = default;

// The order matters: the kind combo is filled before the columns are bound, since binding asks
// GetKind(), and the clipboard is read before FillGrid(), which sizes m_columnFields to the table.
bool CImportClipboard::OnInitDialog() {
    const bool bResult = CMLDialog::OnInitDialog();
    m_list.Attach(this, IDC_IMPORT_CLIPBOARD_LIST);
    m_list.m_bSortOnClick = false;
    m_list.m_bFillLastColumn = true;
    m_list.m_crMark1 = kRefusedRowColour;
    m_list.m_crMark2 = kHeaderRowColour;
    FillKindCombo();
    m_bTextOk = ReadClipboard();
    FillGrid();
    BindColumnsFromFirstRow();
    UpdateColumnHeaders();
    return bResult;
}

// Replaces m_table in either case: after a failed read the table is empty, not the previous one,
// so the grid never shows rows that no longer match the clipboard.
bool CImportClipboard::ReadClipboard() {
    const std::optional<std::string> text = GetClipboardText();
    const bool bOk = text && !TrimPastedCell(*text).empty();
    m_table = bOk ? SplitPastedTable(*text) : SPastedTable();
    if (!bOk || m_table.m_rows.empty()) {
        ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, TranslateText("#6925"));
        return false;
    }
    return true;
}

// Drops all column bindings, since the new table may have other columns. Callers follow it with
// BindColumnsFromFirstRow() and UpdateColumnHeaders().
void CImportClipboard::FillGrid() {
    m_list.DeleteAllItems();
    m_list.DeleteAllColumns();
    m_columnFields.assign(static_cast<std::size_t>(m_table.m_nColumns), -1);
    for (int c = 0; c < m_table.m_nColumns; ++c) m_list.InsertColumn(c, "", LVCFMT_LEFT, kGridColumnWidth);
    for (int r = 0; r < static_cast<int>(m_table.m_rows.size()); ++r) {
        const std::vector<std::string>& row = m_table.m_rows[static_cast<std::size_t>(r)];
        // Rows go in by ascending index, which lets UpdateColumnHeaders() use a table row number
        // as the index of a grid row mark.
        const int nItem = m_list.InsertItem(r, row.empty() ? std::string() : row.front());
        for (int c = 1; c < static_cast<int>(row.size()); ++c)
            m_list.SetItemText(nItem, c, row[static_cast<std::size_t>(c)]);
    }
    if (CDialogControl* p = GetDlgItem(IDC_IMPORT_CLIPBOARD_RUN)) p->EnableWindow(m_bTextOk);
}

void CImportClipboard::FillKindCombo() {
    CDialogControl* pCombo = GetDlgItem(IDC_IMPORT_CLIPBOARD_KIND);
    if (!pCombo) return;
    pCombo->ResetContent();
    // The first kind stays selected when m_nPresetKind is not among those offered.
    int nSelect = 0;
    for (int nKind : PastedTableKinds()) {
        const int n = pCombo->AddString(PastedTableKindCaption(nKind));
        pCombo->SetItemData(n, static_cast<std::uintptr_t>(nKind));
        if (nKind == m_nPresetKind) nSelect = n;
    }
    pCombo->SetCurSel(nSelect);
}

int CImportClipboard::GetKind() const {
    const CDialogControl* pCombo = GetDlgItem(IDC_IMPORT_CLIPBOARD_KIND);
    if (!pCombo || pCombo->GetCurSel() < 0) return -1;
    return static_cast<int>(pCombo->GetItemData(pCombo->GetCurSel()));
}

bool CImportClipboard::IsFirstRowHeader() const { return IsDlgButtonChecked(IDC_IMPORT_CLIPBOARD_HEADER) != 0; }

// A heading that matches a field overwrites the column's binding; one that matches none leaves it
// alone, so a field picked by hand survives. Two columns with the same heading both get the field.
void CImportClipboard::BindColumnsFromFirstRow() {
    const int nKind = GetKind();
    if (nKind < 0 || !IsFirstRowHeader() || m_table.m_rows.empty()) return;
    for (int c = 0; c < static_cast<int>(m_columnFields.size()); ++c) {
        const int nField = FindPastedFieldByHeading(nKind, m_table.Cell(0, c));
        if (nField >= 0) m_columnFields[static_cast<std::size_t>(c)] = nField;
    }
}

void CImportClipboard::UpdateColumnHeaders() {
    const int nKind = GetKind();
    if (nKind < 0) return;
    for (int c = 0; c < static_cast<int>(m_columnFields.size()); ++c) {
        const int nField = m_columnFields[static_cast<std::size_t>(c)];
        m_list.SetColumnHeading(c, nField < 0 ? std::string() : PastedTableFieldCaption(nKind, nField));
    }
    // Marks from the previous plan are cleared first, otherwise a row refused under the old
    // bindings would stay coloured.
    m_list.ResetItemMarks();
    std::string counts;
    if (m_pRok && !m_table.m_rows.empty()) {
        CPastedTableImport import(*m_pRok, nKind, m_table, m_columnFields, IsFirstRowHeader());
        if (import.HasBoundColumn()) {
            import.Plan();
            for (const CPastedTableImport::SLine& line : import.Lines())
                if (line.action == CPastedTableImport::ActionRefused &&
                    line.nRow < static_cast<int>(m_list.m_rowMarks1.size()))
                    m_list.m_rowMarks1[static_cast<std::size_t>(line.nRow)] = 1;
            counts = import.SummaryText();
            // The summary has one count per line, but the label shows them in a row: "A 3\nB 1"
            // becomes "A 3;B 1" and then "A 3,  B 1".
            std::replace(counts.begin(), counts.end(), '\n', ';');
            ReplaceAllText(counts, ";", ",  ");
        } else {
            counts = TranslateText("#6926");
        }
    }
    if (IsFirstRowHeader() && !m_list.m_rowMarks2.empty()) m_list.m_rowMarks2[0] = 1;
    SetDlgItemText(IDC_IMPORT_CLIPBOARD_COUNTS, counts);
    m_list.Invalidate();
}

// The bindings were chosen from the field list of the old kind, so they are cleared before the
// headings are matched against the new one.
void CImportClipboard::OnKindChanged() {
    std::fill(m_columnFields.begin(), m_columnFields.end(), -1);
    BindColumnsFromFirstRow();
    UpdateColumnHeaders();
}

void CImportClipboard::OnRefresh() {
    m_bTextOk = ReadClipboard();
    FillGrid();
    BindColumnsFromFirstRow();
    UpdateColumnHeaders();
}

void CImportClipboard::OnPickColumnField(int nColumn) {
    const int nKind = GetKind();
    if (nKind < 0 || nColumn < 0 || nColumn >= static_cast<int>(m_columnFields.size())) return;
    CPopupMenu menu;
    for (int nField : PastedTableFields(nKind))
        menu.AddItemWithId(kFieldMenuBase + nField, PastedTableFieldCaption(nKind, nField).c_str());
    menu.AddSeparator();
    const std::string none = TranslateText("#6945");
    // Menu values are shifted by 1000 so that -1 fits too: field 109 is item 1109, and "not
    // imported" is 999, which comes back as -1 when the base is subtracted below.
    menu.AddItemWithId(kFieldMenuBase - 1, none.c_str());
    const CRect rect = GetDlgItem(IDC_IMPORT_CLIPBOARD_LIST)->GetWindowRect();
    // The menu opens near the clicked heading, found by adding up the widths of the columns before
    // it: with two columns of 140 pixels to its left, column 2 gives rect.left + 10 + 280.
    int nLeft = rect.left + 10;
    for (int c = 0; c < nColumn; ++c) {
        int nWidth = 0;
        m_list.GetColumn(c, nullptr, &nWidth);
        nLeft += nWidth;
    }
    CPoint at(nLeft, rect.top + 20);
    ClientToScreen(at);
    const CPopupMenuItem* pChosen = menu.Track(this, at.x, at.y);
    if (!pChosen) return;
    BindColumn(nColumn, pChosen->m_nValue - kFieldMenuBase);
}

void CImportClipboard::BindColumn(int nColumn, int nField) {
    if (nColumn < 0 || nColumn >= static_cast<int>(m_columnFields.size())) return;
    m_columnFields[static_cast<std::size_t>(nColumn)] = nField < 0 ? -1 : nField;
    UpdateColumnHeaders();
}

// Answers true only after Apply() has run. With no kind, no year, no usable text, no bound column,
// nothing to write or a cancelled confirmation it answers false and the year is unchanged.
bool CImportClipboard::OnImport() {
    const int nKind = GetKind();
    if (nKind < 0 || !m_pRok || !m_bTextOk) return false;
    CPastedTableImport import(*m_pRok, nKind, m_table, m_columnFields, IsFirstRowHeader());
    if (!import.HasBoundColumn()) {
        ShowMessageBoxFor(this, MB_OK | MB_ICONINFORMATION, TranslateText("#6926"));
        return false;
    }
    import.Plan();
    const bool bNothing = import.Count(CPastedTableImport::ActionAdd) == 0 &&
                          import.Count(CPastedTableImport::ActionChange) == 0;
    if (bNothing) {
        // Nothing to write: the counts and the reasons are told.
        const std::string details = import.DetailsText();
        ShowMessageBoxFor(this, MB_OK | MB_ICONINFORMATION,
                          TranslateText("#6932") + "\n\n" + import.SummaryText() +
                              (details.empty() ? std::string() : "\n\n" + details));
        return false;
    }
    CImportClipboardCountsDlg counts(import.SummaryText() + "\n\n" + TranslateText("#6931"), import.DetailsText(),
                                     this);
    // Plan() has written nothing so far, so cancelling here needs no undoing.
    if (counts.DoModal() != IDOK) return false;
    import.Apply();
    m_bImported = true;
    return true;
}

// --- the counts ------------------------------------------------------------------------------

CImportClipboardCountsDlg::CImportClipboardCountsDlg(std::string summary, std::string details, CWnd* pParent)
    : CMLDialog((RegisterImportTemplates(), IDD_IMPORT_COUNTS), pParent),
      m_strSummary(std::move(summary)),
      m_strDetails(std::move(details)) {}

// The texts were kept by the constructor because the controls can be filled only once the base
// class has set up the dialog. Without details the edit box is hidden.
bool CImportClipboardCountsDlg::OnInitDialog() {
    const bool bResult = CMLDialog::OnInitDialog();
    SetDlgItemText(IDC_IMPORT_COUNTS_SUMMARY, m_strSummary);
    SetDlgItemText(IDC_IMPORT_COUNTS_DETAILS, m_strDetails);
    if (m_strDetails.empty())
        if (CDialogControl* p = GetDlgItem(IDC_IMPORT_COUNTS_DETAILS)) p->ShowWindow(SW_HIDE);
    return bResult;
}

// --- the entry -------------------------------------------------------------------------------

bool RunClipboardImport(CRok& rok, int nPresetKind, CWnd* pParent) {
    CImportClipboard dlg(&rok, pParent);
    // Has to be set before DoModal(), as OnInitDialog() selects the kind from it while filling the
    // combo.
    dlg.m_nPresetKind = nPresetKind;
    dlg.DoModal();
    return dlg.Imported();
}
