/*
 * Edits the extra rows and extra columns of a report in eight slots, 0 to 3 for rows and 4 to 7
 * for columns. Each slot's content number is kept in m_anContent, while its caption and size live
 * only in the edit fields. OnInitDialog loads both from the report; a slot's button opens a menu
 * whose pick goes to OnPickType. The report itself changes only in OnOK, which rebuilds both lists
 * and reuses the items whose content is still wanted.
 */
#include "printing/dlg/CTlacZostavaExtraStlpceDlg.h"

#include <cstdio>
#include <vector>

#include "model/CProperty.h"
#include "model/CRokObject.h"
#include "platform/CObList.h"
#include "platform/DialogTemplate.h"
#include "platform/Translate.h"
#include "printing/render/CTlacZostava.h"
#include "printing/render/CTlacZostavaParts.h"
#include "ui/CPopupMenu.h"

// Each entry gives the button, label, caption and size ids, in that order. The index is side * 4 +
// place, so the second extra column is entry 5. The ids follow no regular step and can't be
// computed.
const SExtraItemSlot kExtraItemSlots[8] = {{2057, 2082, 2069, 2079}, {1545, 2083, 2070, 2080}, {1546, 2084, 2071, 2081},
                                           {1549, 2088, 2075, 2093}, {2058, 2085, 2072, 2090}, {1547, 2086, 2073, 2091},
                                           {1548, 2087, 2074, 2092}, {1550, 2089, 2078, 2094}};

namespace {

// Ids of the two group boxes, also used as the group value of the controls inside them.
constexpr int kExtraItemGroupRows = 3001;
constexpr int kExtraItemGroupColumns = 3002;

void RegisterExtraItemsTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_PRINT_EXTRA_ITEMS;
        t.m_strCaption = "#3344";
        for (int nSide = 0; nSide < 2; ++nSide) {
            const int nGroup = nSide == 0 ? kExtraItemGroupRows : kExtraItemGroupColumns;
            t.m_controls.push_back({nGroup, EControlKind::GroupBox, nSide == 0 ? "#3361" : "#3362"});
            // Starts the heading line of the group; the two headings that follow have the widths
            // of the caption and size fields, 170 and 50.
            t.m_controls.push_back(
                {-1, EControlKind::Static, "", "", nGroup, DCS_FIELDCOLUMN, {}, CRect(0, 0, 80, 20)});
            t.m_controls.push_back({-1,
                                    EControlKind::Static,
                                    nSide == 0 ? "#3365" : "#3363",
                                    "",
                                    nGroup,
                                    DCS_SAMEROW,
                                    {},
                                    CRect(0, 0, 170, 20)});
            t.m_controls.push_back(
                {-1, EControlKind::Static, "#1317", "", nGroup, DCS_SAMEROW, {}, CRect(0, 0, 50, 20)});
            for (int k = 0; k < 4; ++k) {
                const SExtraItemSlot& s = kExtraItemSlots[nSide * 4 + k];
                // The label has no text here because it holds a running number, which OnInitDialog
                // writes.
                t.m_controls.push_back({s.nLabel, EControlKind::Static, "", "", nGroup, DCS_NOTRANSLATE});
                t.m_controls.push_back({s.nButton,
                                        EControlKind::Button,
                                        "",
                                        "",
                                        nGroup,
                                        DCS_SAMEROW | DCS_NOTRANSLATE,
                                        {},
                                        CRect(0, 0, 170, 24)});
                t.m_controls.push_back(
                    {s.nCaption, EControlKind::Edit, "", "", nGroup, DCS_SAMEROW, {}, CRect(0, 0, 170, 24)});
                t.m_controls.push_back(
                    {s.nSize, EControlKind::Edit, "", "", nGroup, DCS_SAMEROW | DCS_NUMBER, {}, CRect(0, 0, 50, 24)});
            }
        }
        t.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
        t.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1007"});
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

// The empty result for other numbers matters: ContentName takes it as the sign to look for a
// record property.
std::string GetExtraItemTypeName(int nContent) {
    switch (nContent) {
    case -201: return TranslateText("#3368");
    case -202: return TranslateText("#3369");
    case -203: return TranslateText("#3370");
    case -204: return TranslateText("#3371");
    case -205: return TranslateText("#1021");
    case -206: return TranslateText("#4269");
    default: return {};
    }
}

// Any character that is not a digit rejects the whole text. "100" gives 100, while "101", "12a"
// and an empty text give 0.
int ParseExtraItemSize(const std::string& text) {
    int n = 0;
    for (char c : text) {
        // The limit on n is tested before the next digit is added, so n never passes 10009 and a
        // long row of digits can't overflow.
        if (c < '0' || c > '9' || n > 1000) return 0;
        n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= 100 ? n : 0;
}

CTlacZostavaExtraStlpceDlg::CTlacZostavaExtraStlpceDlg(CTlacZostava* pReport, CWnd* pParent)
    : CMLDialog(IDD_PRINT_EXTRA_ITEMS, pParent), m_pReport(pReport) {
    RegisterExtraItemsTemplate();
    // The slot number is captured by value, so each button keeps its own after the loop ends.
    for (int i = 0; i < 8; ++i)
        OnCommandHandler(kExtraItemSlots[i].nButton, BN_CLICKED, [this, i] { OnTypeButton(i); });
}

// An extra row crosses the columns, so slots 0 to 3 look in the column tables and slots 4 to 7 in
// the row tables. Without a report there is no record.
CRokObject* CTlacZostavaExtraStlpceDlg::SummaryOf(int nSlot) const {
    if (!m_pReport) return nullptr;
    return nSlot < 4 ? m_pReport->FindSummaryRecord({&m_pReport->m_ColumnTables})
                     : m_pReport->FindSummaryRecord({&m_pReport->m_RowTables});
}

// Special contents are tried first, then the properties of the slot's summary record. The name
// stays empty when neither knows the number.
std::string CTlacZostavaExtraStlpceDlg::ContentName(int nSlot, int nContent) const {
    std::string name = GetExtraItemTypeName(nContent);
    if (name.empty())
        if (const CRokObject* pSummary = SummaryOf(nSlot)) name = pSummary->GetPropertyCaption(nContent);
    return name;
}

bool CTlacZostavaExtraStlpceDlg::OnInitDialog() {
    const bool bResult = CMLDialog::OnInitDialog();
    for (int nSide = 0; nSide < 2; ++nSide) {
        const CXList* pItems =
            m_pReport ? (nSide == 0 ? &m_pReport->m_ExtraRows : &m_pReport->m_ExtraColumns) : nullptr;
        for (int k = 0; k < 4; ++k) {
            const int nSlot = nSide * 4 + k;
            const SExtraItemSlot& s = kExtraItemSlots[nSlot];
            char label[160];
            std::snprintf(label, sizeof label, "%s %d", TranslateText(nSide == 0 ? "#3366" : "#3367").c_str(), k + 1);
            SetDlgItemText(s.nLabel, label);
            SetDlgItemText(s.nButton, "...");
            // Places past the end of the list, or a dialog without a report, leave the slot at its
            // initial -1 and its button at "...".
            const auto* pItem = pItems && k < pItems->GetCount()
                                    ? static_cast<const CTlacZostavaExtraItem*>(pItems->GetAt(k))
                                    : nullptr;
            if (pItem) {
                m_anContent[static_cast<std::size_t>(nSlot)] = pItem->m_nContent;
                SetDlgItemText(s.nButton, ContentName(nSlot, pItem->m_nContent));
                SetDlgItemText(s.nCaption, pItem->m_strCaption);
                // A stored 0 stands for the default size and is shown as 10.
                SetDlgItemText(s.nSize, pItem->m_nSize != 0 ? std::to_string(pItem->m_nSize) : "10");
            }
            if (CDialogControl* p = GetDlgItem(s.nCaption))
                p->ShowWindow(m_anContent[static_cast<std::size_t>(nSlot)] != 0 ? SW_SHOW : SW_HIDE);
        }
    }
    return bResult;
}

// Builds the menu anew on each click: a blank entry with -1 to clear the slot, the six special
// contents, then the captioned properties of the summary record.
void CTlacZostavaExtraStlpceDlg::OnTypeButton(int nSlot) {
    CPopupMenu menu;
    menu.AddCommand(-1, " ");
    for (int nContent = -201; nContent >= -206; --nContent) menu.AddCommand(nContent, GetExtraItemTypeName(nContent));
    std::vector<int> ids;
    if (const CRokObject* pSummary = SummaryOf(nSlot)) {
        CObList props;
        // The list receives property objects that this method must free; the loop below deletes
        // each one, including those without a caption that get no menu entry.
        pSummary->GetProperties(props);
        if (props.GetCount() > 0) menu.AddSeparator();
        for (int i = 0; i < props.GetCount(); ++i) {
            auto* pProp = static_cast<CProperty*>(props.GetAt(i));
            if (!pProp->m_strCaption.empty()) menu.AddCommand(pProp->m_nId, pProp->m_strCaption);
            delete pProp;
        }
    }
    CDialogControl* pButton = GetDlgItem(kExtraItemSlots[nSlot].nButton);
    const CRect rect = pButton ? pButton->GetWindowRect() : CRect();
    CPoint at(rect.left, rect.top);
    // The menu is tracked in screen coordinates, so the button's top left corner is converted
    // first.
    ClientToScreen(at);
    const CPopupMenuItem* pChosen = menu.Track(this, at.x, at.y);
    // Null when the menu was closed without a pick; the slot then stays as it was.
    if (!pChosen) return;
    OnPickType(nSlot, pChosen->m_nValue);
}

// Changes only the controls and m_anContent, so Cancel still drops the pick. The slot must lie in
// 0 to 7, as it is used as an index unchecked.
void CTlacZostavaExtraStlpceDlg::OnPickType(int nSlot, int nContent) {
    const SExtraItemSlot& s = kExtraItemSlots[nSlot];
    int& nCurrent = m_anContent[static_cast<std::size_t>(nSlot)];
    // The caption and size texts stay in their fields, but OnOK skips a slot with -1 and doesn't
    // read them.
    if (nContent == -1) {
        SetDlgItemText(s.nButton, "...");
        nCurrent = -1;
        return;
    }
    const std::string name = ContentName(nSlot, nContent);
    // A different content brings its own name and size 10, while picking the same one again keeps
    // what the user typed. The comparison therefore has to come before nCurrent is updated.
    if (nContent != nCurrent) {
        SetDlgItemText(s.nCaption, name);
        SetDlgItemText(s.nSize, "10");
    }
    nCurrent = nContent;
    SetDlgItemText(s.nButton, name);
    if (CDialogControl* p = GetDlgItem(s.nCaption)) p->ShowWindow(SW_SHOW);
}

// Rebuilds each side in slot order. Stored items are matched by content, not by place: with -201,
// -203 stored and the slots now -203, -201, both objects are kept and change places.
void CTlacZostavaExtraStlpceDlg::OnOK() {
    if (m_pReport) {
        for (int nSide = 0; nSide < 2; ++nSide) {
            CXList& target = nSide == 0 ? m_pReport->m_ExtraRows : m_pReport->m_ExtraColumns;
            std::vector<CTlacZostavaExtraItem*> working;
            for (CObject* p : target) working.push_back(static_cast<CTlacZostavaExtraItem*>(p));
            const bool bOwned = target.m_bOwnsObjects;
            // Ownership is switched off while the list is emptied, since an owning list would
            // delete the items that working still points to. The old setting is restored before
            // items are added.
            target.m_bOwnsObjects = false;
            target.RemoveAll();
            target.m_bOwnsObjects = bOwned;
            for (int k = 0; k < 4; ++k) {
                const int nSlot = nSide * 4 + k;
                const int nContent = m_anContent[static_cast<std::size_t>(nSlot)];
                // Empty slots leave no gap: with only the first and third slots used, the items
                // are stored at places 0 and 1 and appear in the first two slots next time.
                if (nContent == -1) continue;
                CTlacZostavaExtraItem* pItem = nullptr;
                for (auto it = working.begin(); it != working.end(); ++it)
                    if ((*it)->m_nContent == nContent) {
                        pItem = *it;
                        // Taken out so that a second slot with the same content gets another item,
                        // not this one. The erase invalidates the iterator, so the loop must end
                        // at once.
                        std::erase(working, pItem);
                        break;
                    }
                if (!pItem) pItem = new CTlacZostavaExtraItem;
                pItem->m_nContent = nContent;
                pItem->m_strCaption = GetDlgItemText(kExtraItemSlots[nSlot].nCaption);
                pItem->m_nSize = ParseExtraItemSize(GetDlgItemText(kExtraItemSlots[nSlot].nSize));
                target.AddTail(pItem);
            }
            // What is left matched no slot and is no longer in the list, so it is freed here. This
            // includes items stored past the fourth place whose content no slot asked for.
            for (CTlacZostavaExtraItem* p : working) delete p;
        }
    }
    EndDialog(IDOK);
}
