/*
 * Lets the user edit a legend of a print template: the kind of records it lists, its columns,
 * blocks, colours, borders, paddings and fonts. The constructor registers the dialog template and
 * binds the handlers; OnInitDialog then saves a copy of the old state and fills the controls.
 * Kind, columns, grouping and fonts are changed in the legend at once, while the colours wait in
 * m_colours and the other controls are read in OnOK. Changes to kind, columns or grouping end in
 * FillPreview, which rebuilds the preview list from the legend. OnCancel must therefore put the
 * saved state back, whereas OnOK only adds what is still held in the controls.
 */
#include "printing/dlg/CLegendaDlg.h"

#include <algorithm>
#include <string>

#include "core/Colour.h"
#include "core/StringUtil.h"
#include "core/XMLNode.h"
#include "lessons/CHodina.h"
#include "model/CProperty.h"
#include "model/CReportData.h"
#include "model/CRok.h"
#include "model/CRokObject.h"
#include "platform/CObList.h"
#include "platform/DialogRunner.h"
#include "platform/DialogTemplate.h"
#include "platform/Translate.h"
#include "printing/CPrintTemplate.h"
#include "printing/dlg/PrintFontChoice.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "ui/CInputDlg.h"
#include "ui/CPopupMenu.h"

namespace {

// Ties a radio button to the kind code kept in m_LegendaType. The codes are the ones
// LegendSampleRecord switches on; kind 1 has no button, so a legend of that kind opens with no
// radio checked.
struct SLegendKindButton {
    int nId;
    int nKind;
};
// The handlers in the constructor and the checks in OnInitDialog both run over this table, so a
// new kind needs a row here, a radio in the template and a case in LegendSampleRecord.
constexpr SLegendKindButton kLegendKindButtons[] = {
    {IDC_LEGEND_SUBJECTS, 0}, {IDC_LEGEND_TEACHERS, 3}, {IDC_LEGEND_ROOMS, 2}, {IDC_LEGEND_LESSONS, 8}};
// The drop-down holds 1 to 20, so a list index is the block count minus one.
constexpr int kLegendMaxBlocks = 20;
/// The preview list's width: the columns' shares of it are their printed widths.
constexpr int kLegendPreviewWidth = 300;

/// A colour button: its control, its label and the colour it sets.
struct SLegendColour {
    int nId;
    const char* pszLabel;
    COLORREF CReportData::*pColour;
};
// The position in this table is also the position in m_colours, so that array must have room for
// as many entries as there are rows here. Reordering rows is harmless, because both sides are
// reached through the same index.
constexpr SLegendColour kLegendColours[] = {{IDC_LEGEND_HEADER_BACK, "#3145", &CReportData::m_ColorHeader},
                                            {IDC_LEGEND_HEADER_TEXT, "#3144", &CReportData::m_fontColorHeader},
                                            {IDC_LEGEND_ODD, "Odd rows", &CReportData::m_ColorOdd},
                                            {IDC_LEGEND_EVEN, "Even rows", &CReportData::m_ColorEven},
                                            {IDC_LEGEND_BODY_TEXT, "#3144", &CReportData::m_fontColorLegenda},
                                            {IDC_LEGEND_FOOTER_BACK, "#3145", &CReportData::m_ColorFooter},
                                            {IDC_LEGEND_FOOTER_TEXT, "#3144", &CReportData::m_fontColorFooter}};

/// The padding edits of the three bands (header, body, footer), x then y.
constexpr int kLegendPaddings[3][2] = {{IDC_LEGEND_HEADER_PAD_X, IDC_LEGEND_HEADER_PAD_Y},
                                       {IDC_LEGEND_BODY_PAD_X, IDC_LEGEND_BODY_PAD_Y},
                                       {IDC_LEGEND_FOOTER_PAD_X, IDC_LEGEND_FOOTER_PAD_Y}};

// Ids of the three group boxes; the controls of a band name theirs as their group, so these must
// differ from each other and from the dialog's other control ids.
constexpr int kLegendHeaderGroup = 3201;
constexpr int kLegendBodyGroup = 3202;
constexpr int kLegendFooterGroup = 3203;
constexpr int kLegendMaxBorder = 39;
/// A padding is a percentage of the cell on each side: below half, so that the text keeps room.
constexpr int kLegendMaxPadding = 49;

// Entry 0 is blank and stands for width 0, so the list index is the border width itself: index 5
// reads "5". OnInitDialog and OnOK use the index directly and depend on this.
std::vector<std::string> LegendBorderChoices() {
    std::vector<std::string> v{""};
    for (int i = 1; i <= kLegendMaxBorder; ++i) v.push_back(std::to_string(i));
    return v;
}

// There is no blank entry here: index 0 reads "1", hence the -1 and +1 where the selection is set
// and read.
std::vector<std::string> LegendBlockChoices() {
    std::vector<std::string> v;
    for (int i = 1; i <= kLegendMaxBlocks; ++i) v.push_back(std::to_string(i));
    return v;
}

// The static's initialiser runs on the first call only, so opening the dialog again does not
// register the template twice.
void RegisterLegendTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_PRINT_LEGEND;
        t.m_strCaption = "#1119";
        t.m_controls.push_back({IDC_LEGEND_SUBJECTS, EControlKind::Radio, "#1021", "", 0, DCS_GROUPSTART});
        t.m_controls.push_back({IDC_LEGEND_TEACHERS, EControlKind::Radio, "#1038", "", 0, DCS_SAMEROW});
        t.m_controls.push_back({IDC_LEGEND_ROOMS, EControlKind::Radio, "#1085", "", 0, DCS_SAMEROW});
        t.m_controls.push_back({IDC_LEGEND_LESSONS, EControlKind::Radio, "#1032", "", 0, DCS_SAMEROW});
        t.m_controls.push_back({IDC_LEGEND_GROUP, EControlKind::Check, "Group by subject"});
        t.m_controls.push_back(
            {IDC_LEGEND_PREVIEW, EControlKind::OwnerDraw, "", "", 0, 0, {}, CRect(0, 0, kLegendPreviewWidth, 150)});
        t.m_controls.push_back(
            {IDC_LEGEND_BLOCKS, EControlKind::DropDownList, "", "#1515", 0, DCS_NOTRANSLATE, LegendBlockChoices()});
        // Titles are passed as plain words with DCS_NOTRANSLATE, unlike the "#..." captions, which
        // go without that flag.
        const auto band = [&t](int nGroup, const char* pszTitle, unsigned nFlags) {
            t.m_controls.push_back({nGroup, EControlKind::GroupBox, pszTitle, "", 0, nFlags | DCS_NOTRANSLATE});
        };
        // Takes one row of kLegendPaddings: the X edit carries the label for both, and the Y edit
        // follows on the same row without one.
        const auto padding = [&t](int nGroup, const int(&ids)[2]) {
            t.m_controls.push_back({ids[0],
                                    EControlKind::Edit,
                                    "",
                                    "Padding X, Y (%):",
                                    nGroup,
                                    DCS_NUMBER | DCS_NOTRANSLATE,
                                    {},
                                    CRect(0, 0, 50, 24)});
            t.m_controls.push_back({ids[1],
                                    EControlKind::Edit,
                                    "",
                                    "",
                                    nGroup,
                                    DCS_NUMBER | DCS_NOTRANSLATE | DCS_SAMEROW,
                                    {},
                                    CRect(0, 0, 50, 24)});
        };
        // The caption stays empty here because ShowColours writes label and value once the colours
        // are known.
        const auto colour = [&t](int nGroup, int nId) {
            t.m_controls.push_back({nId, EControlKind::Button, "", "", nGroup, DCS_NOTRANSLATE});
        };
        t.m_controls.push_back({IDC_LEGEND_SUMMARY_BELOW, EControlKind::Check, "Summary at the bottom"});
        t.m_controls.push_back({IDC_LEGEND_MAIN_BORDER, EControlKind::DropDownList, "", "Main border", 0,
                                DCS_NOTRANSLATE, LegendBorderChoices()});
        t.m_controls.push_back({IDC_LEGEND_BORDERS, EControlKind::DropDownList, "", "Inner lines", 0, DCS_NOTRANSLATE,
                                LegendBorderChoices()});
        band(kLegendHeaderGroup, "Header", DCS_NEWCOLUMN);
        t.m_controls.push_back(
            {IDC_LEGEND_HEADER, EControlKind::Check, "Print the header", "", kLegendHeaderGroup, DCS_NOTRANSLATE});
        t.m_controls.push_back({IDC_LEGEND_HEADER_HEIGHT,
                                EControlKind::Edit,
                                "",
                                "Height (%):",
                                kLegendHeaderGroup,
                                DCS_NUMBER | DCS_NOTRANSLATE,
                                {},
                                CRect(0, 0, 60, 24)});
        padding(kLegendHeaderGroup, kLegendPaddings[0]);
        t.m_controls.push_back(
            {IDC_LEGEND_HEADER_FONT, EControlKind::Button, "#2864", "", kLegendHeaderGroup, DCS_SAMEROW});
        colour(kLegendHeaderGroup, IDC_LEGEND_HEADER_BACK);
        colour(kLegendHeaderGroup, IDC_LEGEND_HEADER_TEXT);
        band(kLegendBodyGroup, "Rows", 0);
        padding(kLegendBodyGroup, kLegendPaddings[1]);
        t.m_controls.push_back(
            {IDC_LEGEND_BODY_FONT, EControlKind::Button, "#2864", "", kLegendBodyGroup, DCS_SAMEROW});
        colour(kLegendBodyGroup, IDC_LEGEND_ODD);
        colour(kLegendBodyGroup, IDC_LEGEND_EVEN);
        colour(kLegendBodyGroup, IDC_LEGEND_BODY_TEXT);
        band(kLegendFooterGroup, "Footer", 0);
        t.m_controls.push_back(
            {IDC_LEGEND_FOOTER, EControlKind::Check, "Print the footer", "", kLegendFooterGroup, DCS_NOTRANSLATE});
        t.m_controls.push_back({IDC_LEGEND_FOOTER_HEIGHT,
                                EControlKind::Edit,
                                "",
                                "Height (%):",
                                kLegendFooterGroup,
                                DCS_NUMBER | DCS_NOTRANSLATE,
                                {},
                                CRect(0, 0, 60, 24)});
        padding(kLegendFooterGroup, kLegendPaddings[2]);
        t.m_controls.push_back(
            {IDC_LEGEND_FOOTER_FONT, EControlKind::Button, "#2864", "", kLegendFooterGroup, DCS_SAMEROW});
        colour(kLegendFooterGroup, IDC_LEGEND_FOOTER_BACK);
        colour(kLegendFooterGroup, IDC_LEGEND_FOOTER_TEXT);
        t.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
        t.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1007"});
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

// Lesson legends (kind 8) use the 28000 ids, which FillPreview first asks LegendLessonText for;
// the other kinds share one set of record property ids.
std::vector<int> DefaultLegendColumns(int nKind) {
    if (nKind == 8) return {28000, 28008, 28001, 28006, 28004};
    return {6, 3, 2, 1};
}

// Drops the present columns with their captions, footers and widths, and puts in the defaults for
// the legend's current m_LegendaType, so the kind must be set before the call. The other settings
// in the report data stay, and the data is created when there is none.
void ResetLegendColumns(CPrintTemplateObj& legend) {
    if (!legend.m_pReportData) legend.m_pReportData = std::make_unique<CReportData>();
    legend.m_pReportData->m_Columns.clear();
    for (const int nId : DefaultLegendColumns(legend.m_LegendaType)) {
        CReportDataColumn* pColumn = legend.m_pReportData->AddColumn(nId);
        // The lesson texts are no record properties, so they have no caption of their own.
        switch (nId) {
        case 28000: pColumn->strUserHeaderName = "Subject"; break;
        case 28008: pColumn->strUserHeaderName = "Teachers"; break;
        case 28001: pColumn->strUserHeaderName = "Classes"; break;
        case 28006: pColumn->strUserHeaderName = "Class"; break;
        case 28004: pColumn->strUserHeaderName = "Periods"; break;
        default: break;
        }
    }
}

// Gives the first record of the kind in the school year, which serves only to name properties and
// captions. The result is null without a school year, with an empty list or for an unknown kind;
// callers have to test it.
const CRokObject* LegendSampleRecord(const CRok* pRok, int nKind) {
    if (!pRok) return nullptr;
    switch (nKind) {
    case 0: return pRok->m_lstPredmety.IsEmpty() ? nullptr : *pRok->m_lstPredmety.begin();
    case 1: return pRok->m_lstTriedy.IsEmpty() ? nullptr : *pRok->m_lstTriedy.begin();
    case 2: return pRok->m_lstUcebne.IsEmpty() ? nullptr : *pRok->m_lstUcebne.begin();
    case 3: return pRok->m_lstUcitelia.IsEmpty() ? nullptr : *pRok->m_lstUcitelia.begin();
    case 8: return pRok->m_lstHodiny.IsEmpty() ? nullptr : *pRok->m_lstHodiny.begin();
    default: return nullptr;
    }
}

// Stores "{}" in place of a caption equal to the default, and OnColumnMenu turns that mark back
// into the default when it is edited. With default "Name", entering "Name" gives "{}" and entering
// "Teacher" gives "Teacher". Without a sample record the default is empty, so an empty entry also
// becomes "{}".
std::string LegendColumnCaption(const std::string& entered, const std::string& defaultCaption) {
    return entered == defaultCaption ? std::string("{}") : entered;
}

// Both pointers are kept, not copied, so legend and record must outlive the dialog. The record is
// the one whose legend is previewed, and its m_pRok supplies the sample records.
CLegendaDlg::CLegendaDlg(CPrintTemplateObj* pLegend, CRokObject* pRecord, CWnd* pParent)
    : CMLDialog(IDD_PRINT_LEGEND, pParent), m_pLegend(pLegend), m_pRecord(pRecord) {
    RegisterLegendTemplate();
    // The kind is captured by value, since the handler runs long after this loop has ended.
    for (const SLegendKindButton& b : kLegendKindButtons)
        OnCommandHandler(b.nId, BN_CLICKED, [this, nKind = b.nKind] { OnKind(nKind); });
    OnCommandHandler(IDC_LEGEND_GROUP, BN_CLICKED, [this] {
        if (!m_pLegend || !m_pLegend->m_pReportData) return;
        const bool bGroup = IsDlgButtonChecked(IDC_LEGEND_GROUP) != 0;
        // The two flags are set together because OnInitDialog shows the check as on only when both
        // are true.
        m_pLegend->m_pReportData->m_bGroupBySubject = m_pLegend->m_pReportData->m_bMHodina = bGroup;
        FillPreview();
    });
    OnCommandHandler(IDC_LEGEND_PREVIEW, NM_RCLICK, [this] {
        // Only a click on the column headings opens the column menu.
        const CPoint at = m_preview.GetNotifyPoint();
        if (at.y >= m_preview.m_nHeaderHeight) return;
        // Stays -1 when the click is to the right of the last column; the menu then opens without
        // the entries that need a column.
        int nColumn = -1;
        // The step adds the width read in the body, so x is the left edge of column c. With widths
        // 90 and 60, a click at 100 fails 0..89, then matches 90..149 and gives column 1.
        for (int c = 0, x = 0, w = 0; c < m_preview.GetColumnCount(); ++c, x += w) {
            m_preview.GetColumn(c, nullptr, &w);
            if (at.x >= x && at.x < x + w) nColumn = c;
        }
        // The column test runs in list coordinates that include the horizontal scroll; the menu
        // needs the visible place, so the scroll is taken off. Then the control's offset in the
        // dialog is added, and ClientToScreen does the rest.
        CPoint screen(at.x - m_preview.m_nScrollX, at.y);
        if (const CDialogControl* p = GetDlgItem(IDC_LEGEND_PREVIEW)) {
            const CRect rc = p->GetWindowRect();
            screen.x += rc.left;
            screen.y += rc.top;
        }
        ClientToScreen(screen);
        OnColumnMenu(nColumn, screen);
    });
    for (const SLegendColour& c : kLegendColours)
        OnCommandHandler(c.nId, BN_CLICKED, [this, nId = c.nId] { OnColour(nId); });
    for (int nId : {IDC_LEGEND_BODY_FONT, IDC_LEGEND_HEADER_FONT, IDC_LEGEND_FOOTER_FONT})
        OnCommandHandler(nId, BN_CLICKED, [this, nId] { OnFont(nId); });
    for (int nId : {IDC_LEGEND_HEADER, IDC_LEGEND_FOOTER})
        OnCommandHandler(nId, BN_CLICKED, [this] { ShowBandControls(); });
}

bool CLegendaDlg::OnInitDialog() {
    const bool bResult = CMLDialog::OnInitDialog();
    m_preview.Attach(this, IDC_LEGEND_PREVIEW);
    if (!m_pLegend) return bResult;
    // The reference taken next needs report data to exist. Because this happens before the copy is
    // made, Cancel on a legend that had none leaves it with the default columns.
    if (!m_pLegend->m_pReportData) ResetLegendColumns(*m_pLegend);
    const CReportData& data = *m_pLegend->m_pReportData;
    // What Cancel gives back: the kind, the blocks, the table layout and the fonts.
    m_nOldKind = m_pLegend->m_LegendaType;
    m_nOldBlocks = m_pLegend->m_nColumns;
    // Writing the data to a node and reading it back into a new object gives a copy independent of
    // the edited one. ExchangeXml is not const as it also reads, hence the cast; with true it
    // writes to the node.
    XMLNode copy;
    const_cast<CReportData&>(data).ExchangeXml(copy, true);
    m_pOldData = std::make_unique<CReportData>();
    m_pOldData->ExchangeXml(copy, false);
    // Copied by hand so that its restoration does not depend on what the XML form carries.
    m_pOldData->m_bMHodina = data.m_bMHodina;
    // Index 0 is the body font, 1 the header and 2 the footer; OnCancel reads them back in the
    // same order.
    m_oldFonts[0] = m_pLegend->m_font;
    m_oldFonts[1] = m_pLegend->m_fontHeader;
    m_oldFonts[2] = m_pLegend->m_fontFooter;
    for (std::size_t i = 0; i < std::size(kLegendColours); ++i) m_colours[i] = data.*kLegendColours[i].pColour;

    for (const SLegendKindButton& b : kLegendKindButtons)
        CheckDlgButton(b.nId, b.nKind == m_pLegend->m_LegendaType ? 1 : 0);
    CheckDlgButton(IDC_LEGEND_GROUP, data.m_bGroupBySubject && data.m_bMHodina ? 1 : 0);
    if (CDialogControl* p = GetDlgItem(IDC_LEGEND_GROUP))
        p->ShowWindow(m_pLegend->m_LegendaType == 8 ? SW_SHOW : SW_HIDE);
    // A count outside the list is brought to its nearest end: 0 selects "1" and 25 selects "20".
    // OK then stores the number shown.
    if (CDialogControl* p = GetDlgItem(IDC_LEGEND_BLOCKS))
        p->SetCurSel(std::clamp(m_pLegend->m_nColumns, 1, kLegendMaxBlocks) - 1);
    CheckDlgButton(IDC_LEGEND_HEADER, data.m_bPrintHeader ? 1 : 0);
    CheckDlgButton(IDC_LEGEND_FOOTER, data.m_bPrintFooter ? 1 : 0);
    CheckDlgButton(IDC_LEGEND_SUMMARY_BELOW, data.m_bSummaryBellow ? 1 : 0);
    SetPositiveItemNumber(IDC_LEGEND_HEADER_HEIGHT, data.m_nHeaderHeight);
    SetPositiveItemNumber(IDC_LEGEND_FOOTER_HEIGHT, data.m_nFooterHeight);
    for (int b = 0; b < 3; ++b)
        for (int a = 0; a < 2; ++a) SetItemNumber(kLegendPaddings[b][a], data.m_nPadding[b][a]);
    if (CDialogControl* p = GetDlgItem(IDC_LEGEND_MAIN_BORDER))
        p->SetCurSel(std::clamp(data.m_nDrawMainBorder, 0, kLegendMaxBorder));
    if (CDialogControl* p = GetDlgItem(IDC_LEGEND_BORDERS))
        p->SetCurSel(std::clamp(data.m_nDrawBorders, 0, kLegendMaxBorder));
    ShowColours();
    ShowBandControls();
    FillPreview();
    return bResult;
}

// Clicking a kind, even the one already chosen, starts over from its default columns. Grouping
// belongs to lessons only, so for other kinds both flags and the check are cleared before the
// check is hidden.
void CLegendaDlg::OnKind(int nKind) {
    if (!m_pLegend) return;
    m_pLegend->m_LegendaType = nKind;
    ResetLegendColumns(*m_pLegend);
    if (nKind != 8) {
        m_pLegend->m_pReportData->m_bGroupBySubject = m_pLegend->m_pReportData->m_bMHodina = false;
        CheckDlgButton(IDC_LEGEND_GROUP, 0);
    }
    if (CDialogControl* p = GetDlgItem(IDC_LEGEND_GROUP)) p->ShowWindow(nKind == 8 ? SW_SHOW : SW_HIDE);
    FillPreview();
}

// Turns the shares kept by FillPreview into widths for the list's real size, with 16 as the least.
// In a list 400 wide, a share of 25 gives 100, while a share of 3 gives 12 and is raised to 16.
// Columns whose width is already set are left alone, and a list without a width yet is skipped.
void CLegendPreviewList::FitColumns(const CDC& /*dc*/) {
    const int nWidth = m_clientRect.Width();
    if (nWidth <= 0) return;
    for (int c = 0; c < GetColumnCount() && c < static_cast<int>(m_shares.size()); ++c)
        if (!IsColumnWidthSet(c)) PlaceColumnWidth(c, std::max(16, m_shares[static_cast<std::size_t>(c)] * nWidth / 100));
}

// Rebuilds columns and rows from the legend, so it must run after each change to kind, columns or
// grouping. Column widths come from the report data, not from what the list showed before.
void CLegendaDlg::FillPreview() {
    if (!m_pLegend || !m_pLegend->m_pReportData) return;
    const CReportData& data = *m_pLegend->m_pReportData;
    const std::vector<const CRokObject*> rows = m_pLegend->CollectLegendRecords(m_pRecord);
    const std::vector<std::vector<CHodina*>> groups = m_pLegend->CollectLegendLessonGroups(m_pRecord);
    // Captions are taken from the first listed record; with no rows, any record of the kind will
    // do, so the headings still have names. The sample may be null.
    const CRokObject* pSample =
        rows.empty() ? LegendSampleRecord(m_pRecord ? m_pRecord->m_pRok : nullptr, m_pLegend->m_LegendaType)
                     : rows.front();
    m_preview.DeleteAllItems();
    m_preview.DeleteAllColumns();
    // The columns at their printed shares of the list's width (an unset width an equal share):
    // of the template's width until the list is painted, then of the width it is painted in.
    const int nColumns = static_cast<int>(data.m_Columns.size());
    m_preview.m_shares.clear();
    for (int c = 0; c < nColumns; ++c) {
        const CReportDataColumn& col = *data.m_Columns[static_cast<std::size_t>(c)];
        // Three columns without a width get 100 / 3 = 33 percent each, which is 99 of the 300
        // units. The max keeps the divisor above zero.
        const int nShare = col.nWidth > 0 ? col.nWidth : 100 / std::max(1, nColumns);
        m_preview.m_shares.push_back(nShare);
        m_preview.InsertColumn(c, TranslateText(data.GetHeaderText(col.nID, pSample)), LVCFMT_LEFT,
                               std::max(16, nShare * kLegendPreviewWidth / 100));
    }
    for (const CRokObject* pRow : rows) {
        // A row that stands for a lesson group is the group's first lesson, so comparing pointers
        // finds the group. Groups must not be empty, as front() is called on each.
        const std::vector<CHodina*>* pGroup = nullptr;
        for (const std::vector<CHodina*>& group : groups)
            if (static_cast<const CRokObject*>(group.front()) == pRow) pGroup = &group;
        const int nItem = m_preview.InsertItem(m_preview.GetItemCount(), {});
        for (int c = 0; c < nColumns; ++c) {
            const int nId = data.m_Columns[static_cast<std::size_t>(c)]->nID;
            std::string text = pGroup ? LegendLessonText(m_pRecord, *pGroup, nId) : std::string();
            // Rows without a group, and ids for which the group gives no text, fall back to the
            // record's own column text.
            if (text.empty()) text = pRow->GetColumnText(nId);
            m_preview.SetItemText(nItem, c, text);
        }
    }
    m_preview.Invalidate();
}

// Builds the menu for the clicked heading, applies the choice straight to the report data and
// refreshes the preview. Dismissing the menu, or cancelling a text prompt, returns early with
// nothing changed.
void CLegendaDlg::OnColumnMenu(int nColumn, const CPoint& screen) {
    if (!m_pLegend || !m_pLegend->m_pReportData) return;
    CReportData& data = *m_pLegend->m_pReportData;
    CReportDataColumn* pColumn =
        nColumn >= 0 && nColumn < static_cast<int>(data.m_Columns.size()) ? data.m_Columns[nColumn].get() : nullptr;
    const CRokObject* pSample = LegendSampleRecord(m_pRecord ? m_pRecord->m_pRok : nullptr, m_pLegend->m_LegendaType);
    CPopupMenu menu;
    menu.AddCommand(kLegendMenuAddColumn, "Add column");
    menu.AddCommand(kLegendMenuRemoveColumn, "Remove column");
    if (pColumn) {
        menu.AddSeparator();
        menu.AddCommand(kLegendMenuCaption, "Column caption");
        menu.AddCommand(kLegendMenuFooter, "Footer text");
    }
    // The properties of the kind's records: the chosen one becomes the clicked column's.
    std::vector<int> properties;
    if (pSample) {
        menu.AddSeparator();
        CObList list;
        pSample->GetProperties(list);
        // The listed properties are this function's to free, so each is deleted once its id and
        // caption have been used, including those without a caption.
        for (CObject* p : list) {
            const auto* pProperty = static_cast<const CProperty*>(p);
            if (!pProperty->m_strCaption.empty()) {
                // The command number counts only captioned properties, matching their index in the
                // vector. With captions "A", "" and "C", the last gets first + 1 and is found at
                // properties[1].
                menu.AddCommand(kLegendMenuFirstProperty + static_cast<int>(properties.size()),
                                pProperty->m_strCaption);
                properties.push_back(pProperty->m_nId);
            }
            delete pProperty;
        }
    }
    const CPopupMenuItem* pChosen = menu.Track(this, screen.x, screen.y);
    if (!pChosen) return;
    const int nChoice = pChosen->m_nValue;
    const std::string defaultCaption = pColumn && pSample ? pSample->GetPropertyCaption(pColumn->nID) : std::string();
    if (nChoice == kLegendMenuAddColumn) {
        // The new column starts with id 0; picking a property from its heading menu gives it a
        // real one.
        data.AddColumn(0);
    } else if (nChoice == kLegendMenuRemoveColumn) {
        if (pColumn) {
            // The id is copied first because the erase frees the column that pColumn points to.
            // Columns are matched by id, so duplicates of the clicked one go with it.
            const int nId = pColumn->nID;
            std::erase_if(data.m_Columns, [nId](const auto& c) { return c->nID == nId; });
        }
    } else if (nChoice == kLegendMenuCaption && pColumn) {
        // The stored mark is never shown: the user sees and edits the default caption instead.
        std::string text = pColumn->strUserHeaderName == "{}" ? defaultCaption : pColumn->strUserHeaderName;
        CInputDlg ask(&text, "Column caption", this);
        if (ask.DoModal() != IDOK) return;
        pColumn->strUserHeaderName = LegendColumnCaption(text, defaultCaption);
    } else if (nChoice == kLegendMenuFooter && pColumn) {
        std::string text = pColumn->strUserFooterName;
        CInputDlg ask(&text, "Footer text", this);
        if (ask.DoModal() != IDOK) return;
        pColumn->strUserFooterName = text;
    } else if (nChoice >= kLegendMenuFirstProperty &&
               nChoice - kLegendMenuFirstProperty < static_cast<int>(properties.size()) && pColumn) {
        // Only the id changes; the column keeps its caption, footer text and width.
        pColumn->nID = properties[static_cast<std::size_t>(nChoice - kLegendMenuFirstProperty)];
    } else {
        // Reached when a property is picked with no column under the click: there is nothing to
        // assign it to.
        return;
    }
    FillPreview();
}

// Points into m_colours, so writing through it changes the dialog's value and not the legend's.
// Unknown ids give null.
COLORREF* CLegendaDlg::ColourOf(int nId) {
    for (std::size_t i = 0; i < std::size(kLegendColours); ++i)
        if (kLegendColours[i].nId == nId) return &m_colours[i];
    return nullptr;
}

void CLegendaDlg::ShowColours() {
    // The buttons name what they set and show the colour as "#RRGGBB".
    for (std::size_t i = 0; i < std::size(kLegendColours); ++i)
        SetDlgItemText(kLegendColours[i].nId,
                       TranslateText(kLegendColours[i].pszLabel) + ": " + ColourToHex(m_colours[i]));
}

void CLegendaDlg::OnColour(int nId) {
    COLORREF* pColour = ColourOf(nId);
    if (!pColour) return;
    // The chooser works on a copy, so a cancelled choice leaves the colour as it was.
    COLORREF chosen = *pColour;
    if (ChooseColour(chosen, this)) *pColour = chosen;
    ShowColours();
}

// Any id other than the header or footer button means the body font. The legend's own font is
// edited, which is why OnInitDialog saves all three.
void CLegendaDlg::OnFont(int nId) {
    if (!m_pLegend) return;
    CPrintFont& font = nId == IDC_LEGEND_HEADER_FONT   ? m_pLegend->m_fontHeader
                       : nId == IDC_LEGEND_FOOTER_FONT ? m_pLegend->m_fontFooter
                                                       : m_pLegend->m_font;
    // A font without a face takes the program's at its ratio (0.05 when none is set).
    if (!font.m_LogFont) font.SetAppFont(font.m_dRatio > 0 ? font.m_dRatio : 0.05);
    // The chooser's reference height is the legend's height on the page, or 1000 while the page
    // rectangle has no height; it is never below 1.
    const int nRef = std::max(1, m_pLegend->m_rectPage.Height() > 0 ? m_pLegend->GetRectOnPage().Height() : 1000);
    ChoosePrintFont(font, nRef, this, false);
}

// Only the colour buttons follow the header and footer checks; heights, paddings and fonts stay
// visible, and hidden colours are still stored by OnOK.
void CLegendaDlg::ShowBandControls() {
    const std::pair<int, std::vector<int>> bands[] = {
        {IDC_LEGEND_HEADER, {IDC_LEGEND_HEADER_BACK, IDC_LEGEND_HEADER_TEXT}},
        {IDC_LEGEND_FOOTER, {IDC_LEGEND_FOOTER_BACK, IDC_LEGEND_FOOTER_TEXT}}};
    for (const auto& [nCheck, ids] : bands) {
        const bool bOn = IsDlgButtonChecked(nCheck) != 0;
        for (int nId : ids)
            if (CDialogControl* p = GetDlgItem(nId)) p->ShowWindow(bOn ? SW_SHOW : SW_HIDE);
    }
}

void CLegendaDlg::OnOK() {
    if (m_pLegend && m_pLegend->m_pReportData) {
        CReportData& data = *m_pLegend->m_pReportData;
        // A negative selection means nothing is chosen, and the former number then stays; the
        // border lists below follow the same rule.
        if (const CDialogControl* p = GetDlgItem(IDC_LEGEND_BLOCKS); p && p->GetCurSel() >= 0)
            m_pLegend->m_nColumns = p->GetCurSel() + 1;
        data.m_bPrintHeader = IsDlgButtonChecked(IDC_LEGEND_HEADER) != 0;
        data.m_bPrintFooter = IsDlgButtonChecked(IDC_LEGEND_FOOTER) != 0;
        data.m_bSummaryBellow = IsDlgButtonChecked(IDC_LEGEND_SUMMARY_BELOW) != 0;
        data.m_nHeaderHeight = GetPositiveItemNumber(IDC_LEGEND_HEADER_HEIGHT);
        data.m_nFooterHeight = GetPositiveItemNumber(IDC_LEGEND_FOOTER_HEIGHT);
        for (int b = 0; b < 3; ++b)
            for (int a = 0; a < 2; ++a)
                data.m_nPadding[b][a] = std::clamp(GetItemNumber(kLegendPaddings[b][a]), 0, kLegendMaxPadding);
        for (std::size_t i = 0; i < std::size(kLegendColours); ++i) data.*kLegendColours[i].pColour = m_colours[i];
        if (const CDialogControl* p = GetDlgItem(IDC_LEGEND_MAIN_BORDER); p && p->GetCurSel() >= 0)
            data.m_nDrawMainBorder = p->GetCurSel();
        if (const CDialogControl* p = GetDlgItem(IDC_LEGEND_BORDERS); p && p->GetCurSel() >= 0)
            data.m_nDrawBorders = p->GetCurSel();
        // The check is hidden for other kinds, so its state counts only for lessons.
        const bool bGroup = m_pLegend->m_LegendaType == 8 && IsDlgButtonChecked(IDC_LEGEND_GROUP) != 0;
        data.m_bGroupBySubject = data.m_bMHodina = bGroup;
        // Each column's printed width: its share of the preview's width, in percent.
        int nSum = 0;
        // Columns measuring 150, 90 and 60 sum to 300 and are stored as 50, 30 and 20. The
        // division truncates, so three equal columns store 33 each.
        for (int c = 0, w = 0; c < m_preview.GetColumnCount(); ++c)
            if (m_preview.GetColumn(c, nullptr, &w)) nSum += w;
        // The sum test prevents a division by zero, and the count test keeps the index inside
        // m_Columns.
        if (nSum > 0 && m_preview.GetColumnCount() == static_cast<int>(data.m_Columns.size()))
            for (int c = 0, w = 0; c < m_preview.GetColumnCount(); ++c)
                if (m_preview.GetColumn(c, nullptr, &w))
                    data.m_Columns[static_cast<std::size_t>(c)]->nWidth = w * 100 / nSum;
    }
    EndDialog(IDOK);
}

void CLegendaDlg::OnCancel() {
    if (m_pLegend && m_pOldData) {
        m_pLegend->m_LegendaType = m_nOldKind;
        m_pLegend->m_nColumns = m_nOldBlocks;
        // The saved object replaces the edited one, which is freed, so pointers into the edited
        // data end here. Once moved, m_pOldData is null and a second call would only close the
        // dialog, as would a call before OnInitDialog made the copy.
        m_pLegend->m_pReportData = std::move(m_pOldData);
        m_pLegend->m_font = m_oldFonts[0];
        m_pLegend->m_fontHeader = m_oldFonts[1];
        m_pLegend->m_fontFooter = m_oldFonts[2];
    }
    EndDialog(IDCANCEL);
}
