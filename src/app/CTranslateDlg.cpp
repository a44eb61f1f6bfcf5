/*
 * Lets the user browse the engine's texts by filter and give one text at a time a personal
 * translation. The main dialog asks ListTranslationIds for the ids of the checked filter, adds a
 * list row and an m_rows entry for each in the same order, and opens the item dialog on a double
 * click. Edits go straight into the engine's personal table and raise its changed flag; the file
 * is written later, by the save callback, from the Save button or a Yes on closing. The list class
 * measures its own row heights so that long texts can wrap.
 */
#include "app/CTranslateDlg.h"

#include <algorithm>

#include "app/CTranslateLangString.h"
#include "app/CTranslationEngine.h"
#include "core/StringUtil.h"
#include "platform/MessageBox.h"

namespace {

/// Ids the editor never offers: the program's own markers.
bool TranslateIsReservedId(int nId) { return nId >= 2663 && nId <= 2666; }

// Works byte by byte; the cast to unsigned char is needed because std::tolower is undefined for
// negative values, which a plain char above 127 can be.
std::string TranslateLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Both dialogs' constructors call this, so either can be made first; the static's initialiser
// registers the two templates once.
void RegisterTranslateTemplates() {
    static const bool bDone = [] {
        auto at = [](CControlDesc d, CRect r) {
            d.m_rect = r;
            return d;
        };
        constexpr unsigned kPlain = DCS_NOTRANSLATE;
        CDialogTemplate t;
        t.m_nId = IDD_TRANSLATE;
        t.m_strCaption = "#3771";
        t.m_size = CSize(720, 520);
        t.m_controls = {
            at({-1, EControlKind::Static,
                "You can customize the strings in Tyv Loramesh. The changes you will make here will be perserved "
                "even if you reinstall the software. This tool can also be used to send us the translation "
                "suggestions/corrections.",
                "", 0, kPlain},
               CRect(10, 8, 710, 48)),
            at({IDC_TRANSLATE_MINE, EControlKind::Radio, "Show my translations", "", 0, kPlain | DCS_GROUPSTART},
               CRect(10, 52, 200, 72)),
            at({IDC_TRANSLATE_RECENT, EControlKind::Radio, "Show last used entries", "", 0, kPlain},
               CRect(200, 52, 380, 72)),
            at({IDC_TRANSLATE_UNTRANSLATED, EControlKind::Radio, "Show untranslated strings", "", 0, kPlain},
               CRect(380, 52, 580, 72)),
            at({IDC_TRANSLATE_ALL, EControlKind::Radio, "Show all", "", 0, kPlain}, CRect(580, 52, 710, 72)),
            at({IDC_TRANSLATE_FIND, EControlKind::Radio, "Find", "", 0, kPlain | DCS_HIDDEN}, CRect(10, 78, 60, 98)),
            at({-1, EControlKind::Static, "Find:", "", 0, kPlain}, CRect(10, 80, 60, 100)),
            at({IDC_TRANSLATE_FIND_TEXT, EControlKind::Edit}, CRect(60, 78, 360, 100)),
            at({IDC_TRANSLATE_LIST, EControlKind::OwnerDraw}, CRect(10, 108, 710, 470)),
            at({IDC_TRANSLATE_SAVE, EControlKind::Button, "Save translation to harddrive", "", 0, kPlain},
               CRect(10, 482, 230, 508)),
            // Sending goes through the online client, which this build does not have: hidden.
            at({IDC_TRANSLATE_SEND, EControlKind::Button, "Send translation", "", 0, kPlain | DCS_HIDDEN},
               CRect(252, 482, 412, 508)),
            at({IDCANCEL, EControlKind::Button, "Close", "", 0, kPlain}, CRect(610, 482, 710, 508)),
        };
        RegisterDialogTemplate(t);

        CDialogTemplate item;
        item.m_nId = IDD_TRANSLATE_ITEM;
        item.m_strCaption = "Translation";
        item.m_size = CSize(520, 400);
        item.m_controls = {
            at({-1, EControlKind::Static, "English text:", "", 0, kPlain}, CRect(10, 8, 400, 26)),
            at({IDC_TRANSLATE_ITEM_COPY_ENGLISH, EControlKind::Button, "VV", "", 0, kPlain}, CRect(460, 8, 510, 30)),
            at({IDC_TRANSLATE_ITEM_ENGLISH, EControlKind::Edit, "", "", 0, DCS_MULTILINE | DCS_READONLY | kPlain},
               CRect(10, 30, 510, 100)),
            at({-1, EControlKind::Static, "Current language text:", "", 0, kPlain}, CRect(10, 106, 400, 124)),
            at({IDC_TRANSLATE_ITEM_COPY_OWN, EControlKind::Button, "VV", "", 0, kPlain}, CRect(460, 104, 510, 126)),
            at({IDC_TRANSLATE_ITEM_OWN, EControlKind::Edit, "", "", 0, DCS_MULTILINE | DCS_READONLY | kPlain},
               CRect(10, 128, 510, 198)),
            at({-1, EControlKind::Static, "Your translation:", "", 0, kPlain}, CRect(10, 204, 400, 222)),
            at({IDC_TRANSLATE_ITEM_MINE, EControlKind::Edit, "", "", 0, DCS_MULTILINE | kPlain},
               CRect(10, 226, 510, 296)),
            at({IDC_TRANSLATE_ITEM_NOTE, EControlKind::Static, "", "", 0, kPlain}, CRect(10, 302, 510, 350)),
            at({IDOK, EControlKind::Button, "OK", "", 0, DCS_DEFAULT | kPlain}, CRect(320, 362, 410, 388)),
            at({IDCANCEL, EControlKind::Button, "#1007"}, CRect(420, 362, 510, 388)),
        };
        RegisterDialogTemplate(item);
        return true;
    }();
    (void)bDone;
}

// The ids are not consecutive (2175, 2176, 1164, 1870, 1165), so code that sets or reads the whole
// group walks this table. Find stands last, which matters to FillList: the last checked entry
// wins.
constexpr int kTranslateFilters[] = {IDC_TRANSLATE_MINE, IDC_TRANSLATE_RECENT, IDC_TRANSLATE_UNTRANSLATED,
                                     IDC_TRANSLATE_ALL, IDC_TRANSLATE_FIND};

}  // namespace

std::vector<int> ListTranslationIds(const CTranslationEngine& engine, int nFilter, const std::string& search) {
    std::vector<int> ids;
    // The recent list keeps the engine's order, newest first, and ignores the search text; the
    // other filters give ascending ids.
    if (nFilter == IDC_TRANSLATE_RECENT) return engine.GetRecentTextIds();
    const std::string needle = TranslateLower(search);
    // A search of fewer than two bytes lists nothing, as nearly every text would match it.
    if (nFilter == IDC_TRANSLATE_FIND && needle.size() < 2) return ids;
    for (int nId = kFirstTextId; nId <= kLastTextId; ++nId) {
        const std::string english = engine.GetTextEnglish(nId);
        const std::string own = engine.GetTextOwn(nId);
        bool bListed = false;
        switch (nFilter) {
        case IDC_TRANSLATE_MINE: bListed = !engine.GetTextPersonal(nId).empty(); break;
        case IDC_TRANSLATE_UNTRANSLATED:
            // Untranslated means that there is an English text but no entry in the current
            // language. An alias does not count, since its own text is the "->" mark and so not
            // empty.
            bListed = !TranslateIsReservedId(nId) && own.empty() && !english.empty();
            break;
        // Aliases ("->") repeat another entry's text and are left out, as are entries whose
        // English text is empty or just "-".
        case IDC_TRANSLATE_ALL: bListed = !english.empty() && english != "-" && own != "->"; break;
        case IDC_TRANSLATE_FIND:
            // The needle may stand anywhere in the three texts, in either case, but an id must
            // match as a whole: "1007" finds text 1007, while "100" does not find it by its
            // number.
            bListed = !TranslateIsReservedId(nId) && own != "->" &&
                      (TranslateLower(own).find(needle) != std::string::npos ||
                       TranslateLower(english).find(needle) != std::string::npos ||
                       TranslateLower(engine.GetTextPersonal(nId)).find(needle) != std::string::npos ||
                       std::to_string(nId) == needle);
            break;
        default: break;
        }
        if (bListed) ids.push_back(nId);
    }
    return ids;
}

// --- one text ---------------------------------------------------------------------------------

CTranslateItemDlg::CTranslateItemDlg(CTranslationEngine& engine, int nTextId, CWnd* pParent)
    : CMLDialog(IDD_TRANSLATE_ITEM, pParent), m_engine(engine), m_nTextId(nTextId) {
    RegisterTranslateTemplates();
    // Both copy buttons take the text from the engine, not from the read-only boxes, and replace
    // whatever was typed so far.
    OnCommandHandler(IDC_TRANSLATE_ITEM_COPY_ENGLISH, BN_CLICKED, [this] {
        SetDlgItemText(IDC_TRANSLATE_ITEM_MINE, m_engine.GetTextEnglish(m_nTextId));
        GotoDlgCtrl(IDC_TRANSLATE_ITEM_MINE);
    });
    OnCommandHandler(IDC_TRANSLATE_ITEM_COPY_OWN, BN_CLICKED, [this] {
        SetDlgItemText(IDC_TRANSLATE_ITEM_MINE, m_engine.GetTextOwn(m_nTextId));
        GotoDlgCtrl(IDC_TRANSLATE_ITEM_MINE);
    });
}

bool CTranslateItemDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    SetWindowText("Translation " + std::to_string(m_nTextId));
    SetDlgItemText(IDC_TRANSLATE_ITEM_ENGLISH, m_engine.GetTextEnglish(m_nTextId));
    SetDlgItemText(IDC_TRANSLATE_ITEM_OWN, m_engine.GetTextOwn(m_nTextId));
    SetDlgItemText(IDC_TRANSLATE_ITEM_MINE, m_engine.GetTextPersonal(m_nTextId));
    SetDlgItemText(IDC_TRANSLATE_ITEM_NOTE, m_engine.GetTextEx(m_nTextId));
    GotoDlgCtrl(IDC_TRANSLATE_ITEM_MINE);
    // By the Windows dialog convention, false says that the focus has been set here and the
    // default control should not get it.
    return false;
}

void CTranslateItemDlg::OnOK() {
    const std::string text = GetDlgItemText(IDC_TRANSLATE_ITEM_MINE);
    // An empty edit of a text without an official translation is also turned down, because both
    // are empty; the second test keeps the message away then. The personal text ends up empty in
    // either case.
    if (!m_engine.AcceptPersonalText(m_nTextId, text) && !text.empty())
        tyvBox("The string is the same as official translation.");
    // The flag goes up after a refusal too: matching the official text clears an earlier personal
    // text, and that change has to reach the file as well.
    m_engine.m_bPersonalTextsChanged = true;
    EndDialog(IDOK);
}

// --- the editor's list ------------------------------------------------------------------------

namespace {
/// The text's room in a cell: 6 pixels in at each side, as the list draws its texts.
constexpr int kTranslateCellInset = 6;
constexpr unsigned kTranslateWrap = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX;
}  // namespace

// Rows that FitColumns has not measured yet fall back to the list's plain row height.
int CTranslateList::GetItemHeight(int nItem) const {
    return nItem >= 0 && nItem < static_cast<int>(m_heights.size()) ? m_heights[static_cast<std::size_t>(nItem)]
                                                                      : m_nRowHeight;
}

int CTranslateList::CellLines(const CDC& dc, int nItem, int nCol) const {
    int nWidth = 0;
    GetColumn(nCol, nullptr, &nWidth);
    const std::string text = GetItemText(nItem, nCol);
    if (text.empty()) return 1;
    // The height of 1 << 20 is in effect unlimited, so the layout breaks lines by width alone. A
    // column of 220 leaves 220 - 2 * 6 = 208 pixels; one of 12 or less still gets 1.
    const CRect room(0, 0, std::max(1, nWidth - 2 * kTranslateCellInset), 1 << 20);
    return std::clamp(static_cast<int>(dc.LayoutText(text, room, kTranslateWrap).lines.size()), 1, kMaxLines);
}

void CTranslateList::FitColumns(const CDC& dc) {
    // The fill column's width first, so the rows are measured at the widths they are drawn at.
    FitFillColumn();
    std::vector<int> widths;
    for (int c = 0, w = 0; c < GetColumnCount(); ++c) widths.push_back(GetColumn(c, nullptr, &w) ? w : 0);
    // Set before the early return below, because DrawCell places wrapped text by this height.
    m_nLineHeight = std::max(1, dc.GetTextExtent("Xg").cy);
    // Laying out each cell's text is the costly part, so the heights are kept until a column
    // width, the texts' version or the number of rows changes.
    if (widths == m_measuredWidths && GetTextsVersion() == m_nMeasuredVersion &&
        m_heights.size() == static_cast<std::size_t>(GetItemCount()))
        return;
    m_measuredWidths = widths;
    m_nMeasuredVersion = GetTextsVersion();
    m_heights.assign(static_cast<std::size_t>(GetItemCount()), m_nRowHeight);
    for (int i = 0; i < GetItemCount(); ++i) {
        int nLines = 1;
        // Column 0 is skipped because DrawCell draws the id on a single line whatever its width.
        for (int c = 1; c < GetColumnCount(); ++c) nLines = std::max(nLines, CellLines(dc, i, c));
        // Three lines of 16 pixels give 3 * 16 + 4 = 52; the 4 pixels leave a small margin around
        // the block. One-line rows keep the height assigned above.
        if (nLines > 1) m_heights[static_cast<std::size_t>(i)] = std::max(m_nRowHeight, nLines * m_nLineHeight + 4);
    }
}

// Draws the cells of wrapped rows itself and returns true; false leaves the cell to the list's
// ordinary drawing. It relies on FitColumns having run for the current texts, since the row height
// decides which way is taken.
bool CTranslateList::DrawCell(CDC& dc, int nItem, int nCol, const CRect& rc, bool bHighlight) {
    // Rows of one line are drawn as every list draws them.
    if (GetItemHeight(nItem) <= m_nRowHeight) return false;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(bHighlight ? m_crHighlightText : GetRowTextColour(nItem));
    const std::string text = GetItemText(nItem, nCol);
    // A taller row starts each cell's text at its top line, the id and one-line texts too.
    const int nInset = nCol == 0 ? 2 : kTranslateCellInset;
    // The band is the strip one plain row high at the top of the cell, so ids and one-line texts
    // line up with the first line of a wrapped neighbour.
    const CRect band(rc.left + nInset, rc.top, rc.right - nInset, rc.top + m_nRowHeight);
    if (nCol == 0 || CellLines(dc, nItem, nCol) == 1) {
        dc.DrawText(FitTextToWidth(dc, text, band.Width(), 0), band, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        return true;
    }
    // Centres the first line in the band: with a row height of 20 and a line height of 16 the text
    // starts 2 pixels down, level with the one-line cells beside it.
    const int nTop = band.top + (m_nRowHeight - m_nLineHeight) / 2;
    // The rectangle ends at the row's bottom, so a text that needs more than kMaxLines lines is
    // cut there and marked by the ellipsis.
    dc.DrawText(text, CRect(band.left, nTop, band.right, rc.bottom), kTranslateWrap | DT_END_ELLIPSIS);
    return true;
}

// --- the editor -------------------------------------------------------------------------------

CTranslateDlg::CTranslateDlg(CTranslationEngine& engine, std::function<bool()> save, CWnd* pParent)
    : CMLDialog(IDD_TRANSLATE, pParent), m_engine(engine), m_save(std::move(save)) {
    RegisterTranslateTemplates();
    // Find is left out here: its button is hidden, and OnFindFocus checks it when the user enters
    // the search box.
    for (int nId : {IDC_TRANSLATE_MINE, IDC_TRANSLATE_RECENT, IDC_TRANSLATE_UNTRANSLATED, IDC_TRANSLATE_ALL})
        OnCommandHandler(nId, BN_CLICKED, [this] { OnFilterClicked(); });
    // The text can also change while another filter is on, as when OnFilterClicked empties it; the
    // list is refilled from here just while Find is checked.
    OnCommandHandler(IDC_TRANSLATE_FIND_TEXT, EN_CHANGE, [this] {
        if (IsDlgButtonChecked(IDC_TRANSLATE_FIND)) FillList();
    });
    OnCommandHandler(IDC_TRANSLATE_FIND_TEXT, EN_SETFOCUS, [this] { OnFindFocus(); });
    OnCommandHandler(IDC_TRANSLATE_LIST, NM_DBLCLK, [this] {
        const std::vector<int> selected = m_list.GetSelectedItems();
        if (!selected.empty()) EditRow(selected.front());
    });
    OnCommandHandler(IDC_TRANSLATE_SAVE, BN_CLICKED, [this] { OnSave(); });
}

// Defined here because m_rows owns objects of a class that the header merely declares; deleting
// them needs the full type included above.
CTranslateDlg::~CTranslateDlg() = default;

bool CTranslateDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    m_list.Attach(this, IDC_TRANSLATE_LIST);
    m_list.InsertColumn(0, "ID", LVCFMT_LEFT, 50);
    m_list.InsertColumn(1, "English", LVCFMT_LEFT, 220);
    m_list.InsertColumn(2, "Current Lang", LVCFMT_LEFT, 200);
    m_list.InsertColumn(3, "Your translation", LVCFMT_LEFT, 200);
    // English takes what the others leave of the list's width; long texts wrap in their rows.
    m_list.m_nFillColumn = 1;
    m_list.m_nFillMinWidth = 200;
    CheckRadioButton(IDC_TRANSLATE_MINE, IDC_TRANSLATE_FIND, 0);
    // The editor opens on the recent texts, so the strings the user has just seen come first.
    for (int nId : kTranslateFilters) CheckDlgButton(nId, nId == IDC_TRANSLATE_RECENT);
    FillList();
    return true;
}

// The list's item data points to objects owned by m_rows, so the list is emptied before they are
// freed. Rows are appended to both in step, which keeps m_rows[i] the entry of list row i; EditRow
// and GetListedIds depend on that order.
void CTranslateDlg::FillList() {
    m_list.DeleteAllItems();
    m_rows.clear();
    // Stands when no button is checked.
    int nFilter = IDC_TRANSLATE_RECENT;
    for (int nId : kTranslateFilters)
        if (IsDlgButtonChecked(nId)) nFilter = nId;
    for (int nTextId : ListTranslationIds(m_engine, nFilter, GetDlgItemText(IDC_TRANSLATE_FIND_TEXT))) {
        m_rows.push_back(std::make_unique<CTranslateLangString>(nTextId));
        const int nRow = m_list.InsertItem(m_list.GetItemCount(), std::to_string(nTextId));
        m_list.SetItemText(nRow, 1, m_engine.GetTextEnglish(nTextId));
        m_list.SetItemText(nRow, 2, m_engine.GetTextOwn(nTextId));
        m_list.SetItemText(nRow, 3, m_engine.GetTextPersonal(nTextId));
        m_list.SetItemData(nRow, m_rows.back().get());
    }
    m_list.Invalidate();
}

std::vector<int> CTranslateDlg::GetListedIds() const {
    std::vector<int> ids;
    for (const auto& pRow : m_rows) ids.push_back(pRow->m_nTextId);
    return ids;
}

void CTranslateDlg::EditRow(int nRow) {
    if (nRow < 0 || nRow >= static_cast<int>(m_rows.size())) return;
    const int nTextId = m_rows[static_cast<std::size_t>(nRow)]->m_nTextId;
    CTranslateItemDlg dlg(m_engine, nTextId, this);
    if (dlg.DoModal() != IDOK) return;
    // Just the personal column can have changed. The filter is not applied again, so a row that no
    // longer fits it, such as a removed text under "Show my translations", stays until the next
    // FillList.
    m_list.SetItemText(nRow, 3, m_engine.GetTextPersonal(nTextId));
    m_list.Invalidate();
}

void CTranslateDlg::OnFilterClicked() {
    SetDlgItemText(IDC_TRANSLATE_FIND_TEXT, "");
    // The hidden Find button has to be cleared by hand; being last in kTranslateFilters, it would
    // otherwise override the filter just clicked.
    CheckDlgButton(IDC_TRANSLATE_FIND, 0);
    FillList();
}

// Entering the search box is what selects the Find filter. The list is then empty until the box
// holds two characters.
void CTranslateDlg::OnFindFocus() {
    for (int nId : kTranslateFilters) CheckDlgButton(nId, nId == IDC_TRANSLATE_FIND);
    FillList();
}

bool CTranslateDlg::SaveTexts() {
    // A missing callback counts as a failed save, so the user gets the error message and not a
    // false success.
    if (m_save && m_save()) return true;
    tyvBox("The translation could not be saved.", "", MB_OK | MB_ICONERROR);
    return false;
}

void CTranslateDlg::OnSave() {
    if (SaveTexts()) tyvBox("Translation was saved");
}

// With unsaved edits, Cancel leaves everything as it was. No closes the editor but undoes nothing:
// the edits stay in the engine's table and the changed flag stays up.
void CTranslateDlg::OnCancel() {
    if (m_engine.m_bPersonalTextsChanged) {
        const int nAnswer = tyvBox("Save translation changes to harddrive?", "", MB_YESNOCANCEL | MB_ICONQUESTION);
        if (nAnswer == IDCANCEL) return;
        if (nAnswer == IDYES && SaveTexts()) tyvBox("Translation changes have been saved");
    }
    EndDialog(IDCANCEL);
}
