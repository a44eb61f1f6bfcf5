/*
 * Shows records in a report list and lets the user choose one, name one or publish one. The caller
 * sets the mode and texts before the dialog runs; OnInitDialog builds the columns and arranges the
 * controls, FillReport makes a row for each record, and OnOK branches on the mode. Rows hold plain
 * pointers into m_pRecords, so rows are removed before their records are deleted. After the dialog
 * ends, TakeSelection hands out the chosen record and deletes the rest.
 */
#include "ui/CInputListDlg.h"

#include "core/StringUtil.h"
#include "model/CRokObject.h"
#include "platform/Translate.h"
#include "ui/CTyvBox.h"

IMPLEMENT_DYNAMIC(CInputListDlg, CMLDialog)

namespace {

void RegisterInputListTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_INPUT_LIST;
        t.m_size = CSize(500, 460);
        // Adds the rectangle to a control description; the positions are in the template's 500 x
        // 460 area.
        auto at = [](CControlDesc d, CRect r) {
            d.m_rect = r;
            return d;
        };
        t.m_controls = {
            at({IDC_INPUT_LIST_BITMAP, EControlKind::OwnerDraw}, CRect(10, 10, 60, 40)),
            at({IDC_INPUT_LIST_NAME_LABEL, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE}, CRect(70, 10, 490, 30)),
            at({IDC_INPUT_LIST_NAME, EControlKind::Edit}, CRect(70, 35, 490, 57)),
            at({IDC_INPUT_LIST_PICTURE, EControlKind::OwnerDraw, "", "", 0, DCS_HIDDEN}, CRect(10, 45, 60, 95)),
            at({IDC_INPUT_LIST_LIST_LABEL, EControlKind::Static, "#4286"}, CRect(70, 75, 400, 95)),
            at({IDC_INPUT_LIST_SECOND, EControlKind::Button, "#3234"}, CRect(400, 70, 490, 95)),
            at({IDC_INPUT_LIST_REPORT, EControlKind::OwnerDraw}, CRect(10, 100, 490, 410)),
            at({IDC_INPUT_LIST_EXTRA, EControlKind::Button, "", "", 0, DCS_HIDDEN | DCS_NOTRANSLATE},
               CRect(10, 420, 150, 445)),
            at({IDOK, EControlKind::Button, "OK", "", 0, DCS_DEFAULT}, CRect(300, 420, 390, 445)),
            at({IDCANCEL, EControlKind::Button, "#1007"}, CRect(400, 420, 490, 445)),
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

// Fills the placeholders of a message in one pass: "%s" takes the next argument and "%1" to "%9" a
// numbered one, so a translation can change the order. "%2 has %1" with {"A", "B"} gives "B has
// A". A missing argument becomes empty text, and inserted text is not searched for placeholders
// again.
std::string FormatMessageText(const std::string& text, const std::vector<std::string>& args) {
    std::string out;
    std::size_t nNext = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size()) {
            const char c = text[i + 1];
            if (c == 's') {
                out += nNext < args.size() ? args[nNext] : std::string();
                ++nNext;
                ++i;
                continue;
            }
            // A numbered placeholder does not move the "%s" counter: "%2 %s" with {"A", "B"} gives
            // "B A". One digit is read, so "%12" is argument 1 followed by "2".
            if (c >= '1' && c <= '9') {
                const std::size_t n = static_cast<std::size_t>(c - '1');
                out += n < args.size() ? args[n] : std::string();
                ++i;
                continue;
            }
        }
        // Other characters are copied, including a '%' at the end or before some other character,
        // so "100%" stays as it is.
        out += text[i];
    }
    return out;
}

CInputListDlg::CInputListDlg(const CReportLayout* pLayout, CObList* pRecords, const std::string& title)
    : CMLDialog(IDD_INPUT_LIST), m_pLayout(pLayout), m_pRecords(pRecords), m_strTitle(title) {
    RegisterInputListTemplate();
    m_bWhiteBackground = true;
    OnCommandHandler(IDC_INPUT_LIST_REPORT, NM_LIST_SELCHANGED, [this] { OnReportSelChanged(); });
    OnCommandHandler(IDC_INPUT_LIST_REPORT, NM_DBLCLK, [this] { OnReportDoubleClick(); });
    OnCommandHandler(IDC_INPUT_LIST_NAME, EN_CHANGE, [this] { OnNameChanged(); });
    // The two extra buttons end the dialog with codes of their own, so the caller can tell them
    // from IDOK.
    OnCommandHandler(IDC_INPUT_LIST_EXTRA, BN_CLICKED, [this] { EndDialog(kInputListExtraButton); });
    OnCommandHandler(IDC_INPUT_LIST_SECOND, BN_CLICKED, [this] { EndDialog(kInputListSecondButton); });
}

CInputListDlg::~CInputListDlg() = default;

CRokObject* CInputListDlg::GetRowRecord(int nRow) const { return m_report.GetItemRecord(nRow); }

// A row without a record reads as an empty name, as does a record whose name column is empty.
std::string CInputListDlg::GetRowName(int nRow) const {
    const CRokObject* p = GetRowRecord(nRow);
    return p ? p->GetColumnText(m_nNameColumn) : std::string();
}

// Compares exactly, including case, and returns the first match in the list's present row order.
int CInputListDlg::FindRecordByName(const std::string& name) const {
    for (int i = 0; i < m_report.GetItemCount(); ++i)
        if (GetRowName(i) == name) return i;
    return -1;
}

// Rebuilds the rows from m_pRecords. Without a layout or a record list the report stays empty.
void CInputListDlg::FillReport() {
    m_report.DeleteAllItems();
    if (!m_pLayout || !m_pRecords) return;
    for (CObject* p : *m_pRecords) {
        auto* pRecord = DynamicDowncast<CRokObject>(p);
        if (!pRecord) continue;
        const int i = m_report.InsertItem(m_report.GetItemCount(), "");
        // The row carries its record, which is how GetRowRecord finds the right one after sorting
        // has moved the rows.
        m_report.SetItemData(i, pRecord);
        for (std::size_t c = 0; c < m_pLayout->m_columns.size(); ++c)
            m_report.SetItemText(i, static_cast<int>(c), pRecord->GetColumnText(m_pLayout->m_columns[c].m_nColumnId));
    }
    // Without a sort key the rows keep the order of m_pRecords.
    if (!m_report.m_sortKeys.empty())
        m_report.SortItemsEx([this](int a, int b) { return CListCtrlEx::CompareItems(a, b, &m_report); });
    m_report.SelectItems({});
}

bool CInputListDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    m_report.Attach(this, IDC_INPUT_LIST_REPORT);
    m_report.m_bShowSelAlways = true;
    m_picture.Attach(this, IDC_INPUT_LIST_PICTURE);

    if (m_pLayout) {
        for (std::size_t c = 0; c < m_pLayout->m_columns.size(); ++c) {
            const CReportColumnLayout& col = m_pLayout->m_columns[c];
            m_report.InsertColumn(static_cast<int>(c), TranslateText(col.m_strCaption), LVCFMT_LEFT, col.m_nWidth);
            // The layout names its sort column by id, while a sort key needs the position. The
            // column at position 2 gives the key 2, or kDecreasing + 2 for a falling order. This
            // must be set before FillReport, which sorts by it.
            if (col.m_nColumnId == m_pLayout->m_nSortColumnId)
                m_report.m_sortKeys = {static_cast<int>(c) + (m_pLayout->m_bSortDecreasing ? CListCtrlEx::kDecreasing : 0)};
        }
    }
    FillReport();

    auto show = [this](int nId, bool bShow) {
        if (CDialogControl* c = GetDlgItem(nId)) c->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    };
    if (!m_strExtraButton.empty()) {
        SetDlgItemText(IDC_INPUT_LIST_EXTRA, m_strExtraButton);
        show(IDC_INPUT_LIST_EXTRA, true);
    }
    show(IDC_INPUT_LIST_SECOND, m_bSecondButton);
    show(IDC_INPUT_LIST_NAME, m_bNameMode);
    show(IDC_INPUT_LIST_NAME_LABEL, m_bNameMode);
    show(IDC_INPUT_LIST_LIST_LABEL, m_bNameMode || m_bSecondButton);
    show(IDC_INPUT_LIST_BITMAP, m_nBitmapId != -1);
    SetDlgItemText(IDC_INPUT_LIST_NAME_LABEL, m_strNameLabel);
    SetDlgItemText(IDC_INPUT_LIST_LIST_LABEL, m_strListLabel);
    if (m_bPublishMode) SetDlgItemText(IDCANCEL, TranslateText("#1200"));

    if (m_bNameMode) {
        GotoDlgCtrl(IDC_INPUT_LIST_NAME);
    } else if (!m_bSecondButton) {
        // The report takes the room of the hidden controls above it.
        if (CDialogControl* c = GetDlgItem(IDC_INPUT_LIST_REPORT)) {
            CRect r = c->GetWindowRect();
            // In the template the report starts at 100, so it moves up to 10, level with the
            // topmost controls. The bottom edge stays where it is.
            r.top -= 90;
            c->MoveWindow(r);
        }
    }
    if (!m_strOkText.empty()) SetDlgItemText(IDOK, m_strOkText);
    if (!m_strInitialName.empty()) {
        SetDlgItemText(IDC_INPUT_LIST_NAME, m_strInitialName);
        // The rows must exist by now, as the search goes through the report and not through
        // m_pRecords.
        const int nRow = FindRecordByName(m_strInitialName);
        if (nRow >= 0) m_report.SelectItems({nRow});
    }
    SetWindowText(m_strTitle);
    return false;
}

// In name mode a selected row puts its name into the field; OnNameChanged works the other way and
// selects the row whose name was typed.
void CInputListDlg::OnReportSelChanged() {
    if (!m_bNameMode) return;
    const std::vector<int> sel = m_report.GetSelectedItems();
    SetDlgItemText(IDC_INPUT_LIST_NAME, sel.empty() ? std::string() : GetRowName(sel.front()));
}

void CInputListDlg::OnReportDoubleClick() {
    const int nRow = m_report.GetNotifyItem();
    // This keeps a double click outside the record rows from acting as OK.
    if (!GetRowRecord(nRow)) return;   // not a record row
    if (m_bNameMode) SetDlgItemText(IDC_INPUT_LIST_NAME, GetRowName(nRow));
    OnOK();
}

void CInputListDlg::OnNameChanged() {
    const int nRow = FindRecordByName(GetDlgItemText(IDC_INPUT_LIST_NAME));
    // A name that matches no row clears the selection, so the list does not show a record the
    // field no longer names.
    m_report.SelectItems(nRow >= 0 ? std::vector<int>{nRow} : std::vector<int>{});
}

void CInputListDlg::OnOK() {
    // Name mode comes before publish mode if both are set.
    if (m_bNameMode) OnNameModeOK();
    else if (m_bPublishMode) OnPublish();
    else EndDialog(IDOK);
}

// Ends with IDOK to replace an existing record, with its row selected for TakeSelection, or with
// kInputListNewName for a new name. Any answer other than Yes leaves the dialog open.
// m_strEnteredName is set before the questions, so it holds the last name tried even when the user
// refused.
void CInputListDlg::OnNameModeOK() {
    std::string name = Utf8Left(GetDlgItemText(IDC_INPUT_LIST_NAME), 9999);
    TrimSpaces(name);
    m_strEnteredName = name;
    // An empty name is not searched for, because it would match a row without a record. A match on
    // a non-empty name therefore has a record, and pRecord below is not null.
    const int nRow = name.empty() ? -1 : FindRecordByName(name);
    if (nRow >= 0) {
        const CRokObject* pRecord = GetRowRecord(nRow);
        // A record whose state is not "official" needs two more confirmations, three in all; an
        // official one needs just the last.
        if (pRecord->GetColumnText(kFileColumnState) != "official") {
            if (ShowMessageBox(MB_YESNOCANCEL, FormatMessageText(TranslateText("#3709"), {name})) != IDYES) return;
            if (ShowMessageBox(MB_YESNOCANCEL, FormatMessageText(TranslateText("#3710"), {name})) != IDYES) return;
        }
        const std::string question =
            FormatMessageText(TranslateText("#3711"), {pRecord->GetColumnText(kFileColumnOwner), name});
        if (ShowMessageBoxFor(this, MB_YESNOCANCEL, question) == IDYES) {
            m_report.SelectItems({nRow});
            EndDialog(IDOK);
        }
        return;
    }
    if (name.empty()) {
        ShowMessageBoxFor(this, MB_OK, TranslateText("#3712"));
        GotoDlgCtrl(IDC_INPUT_LIST_NAME);
        return;
    }
    if (ShowMessageBoxFor(this, MB_YESNOCANCEL, FormatMessageText(TranslateText("#3713"), {name})) == IDYES)
        EndDialog(kInputListNewName);
}

// Passes the selected record on, then reloads the list and stays open, so several records can be
// published in turn.
void CInputListDlg::OnPublish() {
    const std::vector<int> sel = m_report.GetSelectedItems();
    if (sel.empty() || !GetRowRecord(sel.front())) {
        ShowMessageBox(MB_OK, "Please select a timetable to publish");
        return;
    }
    if (m_fnPublish) m_fnPublish(GetRowRecord(sel.front()));
    // The order matters: m_fnPublish needs the record alive, the rows must go before the records
    // they point to, and m_fnRelist gets an emptied list to fill.
    m_report.DeleteAllItems();
    if (m_pRecords) {
        for (CObject* p : *m_pRecords) delete p;
        m_pRecords->RemoveAll();
        if (m_fnRelist) m_fnRelist(*m_pRecords);
    }
    FillReport();
}

// Ownership of the returned record passes to the caller; the other records are deleted and
// m_pRecords is left empty. With nothing selected all of them are deleted and the result is null.
// The destructor deletes no records, so without this call they stay in the caller's list.
CRokObject* CInputListDlg::TakeSelection() {
    const std::vector<int> sel = m_report.GetSelectedItems();
    // The record is fetched before the rows are removed, since the selection and the pointer both
    // come from the report.
    CRokObject* pChosen = sel.empty() ? nullptr : GetRowRecord(sel.front());
    m_report.DeleteAllItems();
    if (m_pRecords) {
        for (CObject* p : *m_pRecords)
            if (p != pChosen) delete p;
        m_pRecords->RemoveAll();
    }
    return pChosen;
}
