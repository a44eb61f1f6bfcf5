/*
 * Keeps the state of a dialog's controls as plain data and reports changes to one listener. A
 * setter stores the new value first and then calls Changed, which passes the control's id and DCC_
 * flags through CDialogModel::NotifyChanged, so a listener that reads back sees the new state.
 * Many setters return early on an equal value, which stops a listener that writes the same value
 * back from looping. Notify is a separate path, from a control to the owning dialog's OnCommand.
 * The model works out tab order and radio groups from the order of its control list, and looks
 * controls up by id, the first match winning.
 */
#include "platform/DialogControl.h"

#include <algorithm>
#include <cctype>

#include "platform/Dialog.h"

namespace {

// std::tolower is undefined for negative values other than EOF, and bytes from 0x80 up are
// negative where char is signed, hence the cast.
char ControlAsciiLower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// The sizes are compared first because this form of std::equal reads as many characters from b as
// a has.
bool ControlTextEqualNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ControlAsciiLower(x) == ControlAsciiLower(y); });
}

bool ControlTextStartsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && ControlTextEqualNoCase(text.substr(0, prefix.size()), prefix);
}

// Orders by lowercased bytes, then by length: "Ab" against "abc" gives -1, since the first two
// bytes match and 2 < 3. The unsigned comparison puts UTF-8 multi-byte characters after ASCII.
int ControlTextCompareNoCase(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char x = ControlAsciiLower(a[i]);
        const char y = ControlAsciiLower(b[i]);
        if (x != y)
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Judges a control by its own state alone. CDialogModel::IsTabStop adds the rule for radio groups
// on top of this.
bool IsControlTabStop(const CDialogControl& c) {
    return c.IsWindowVisible() && c.IsWindowEnabled() && c.GetKind() != EControlKind::Static &&
           c.GetKind() != EControlKind::GroupBox;
}

}  // namespace

bool IsListControlKind(EControlKind kind) {
    return kind == EControlKind::ComboBox || kind == EControlKind::DropDownList || kind == EControlKind::ListBox ||
           kind == EControlKind::OwnerDraw;
}

bool IsComboControlKind(EControlKind kind) {
    return kind == EControlKind::ComboBox || kind == EControlKind::DropDownList;
}

// --- UTF-8 helpers --------------------------------------------------------------------------------

int Utf8Length(const std::string& text) {
    int n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts
    // characters: C3 A9 (é) adds one.
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

std::string Utf8Left(const std::string& text, int nChars) {
    if (nChars <= 0)
        return {};
    int n = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cut falls where the first surplus character starts, which keeps the continuation
        // bytes of the last wanted one. For "aéb" and nChars 2, n reaches 2 at byte 1, byte 2 is
        // skipped, and byte 3 starts a new character, so bytes 0 to 2 are returned.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (n == nChars)
                return text.substr(0, i);
            ++n;
        }
    }
    return text;
}

// --- CDialogControl ------------------------------------------------------------------------------

CDialogControl::CDialogControl(CDialogModel* pModel, const CControlDesc& desc)
    : m_pModel(pModel),
      m_nId(desc.m_nId),
      m_kind(desc.m_kind),
      m_strLabel(desc.m_strLabel),
      m_nGroup(desc.m_nGroup),
      m_nStyle(desc.m_nStyle),
      m_strText(desc.m_strText),
      m_bVisible(!(desc.m_nStyle & DCS_HIDDEN)),
      m_bEnabled(!(desc.m_nStyle & DCS_DISABLED)),
      m_rect(desc.m_rect) {
    // Going through AddString applies DCS_SORT to the template's items too. Their DCC_ITEMS
    // reports go out before the model has stored this control, so Find cannot return it yet.
    for (const auto& item : desc.m_items)
        AddString(item);
}

void CDialogControl::Changed(unsigned what) {
    if (m_pModel)
        m_pModel->NotifyChanged(m_nId, what);
}

void CDialogControl::SetLabel(const std::string& label) {
    if (label == m_strLabel)
        return;
    m_strLabel = label;
    Changed(DCC_TEXT);
}

void CDialogControl::ModifyStyle(unsigned remove, unsigned add) {
    // Bits are removed before they are added, so a bit given in both arguments ends up set.
    const unsigned style = (m_nStyle & ~remove) | add;
    if (style != m_nStyle) {
        m_nStyle = style;
        Changed(DCC_STYLE);
    }
}

// The text is taken as given: m_nLimitText does not cut it, and the current selection stays as it
// is.
void CDialogControl::SetWindowText(const std::string& text) {
    if (text == m_strText)
        return;
    m_strText = text;
    Changed(DCC_TEXT);
}

void CDialogControl::ShowWindow(int nCmd) {
    const bool bVisible = nCmd != SW_HIDE;
    if (bVisible == m_bVisible)
        return;
    m_bVisible = bVisible;
    Changed(DCC_VISIBLE);
}

void CDialogControl::EnableWindow(bool bEnable) {
    if (bEnable == m_bEnabled)
        return;
    m_bEnabled = bEnable;
    Changed(DCC_ENABLED);
}

void CDialogControl::SetFocus() {
    if (m_pModel)
        m_pModel->SetFocusId(m_nId);
}

void CDialogControl::MoveWindow(const CRect& rect) {
    if (rect == m_rect)
        return;
    m_rect = rect;
    Changed(DCC_RECT);
}

void CDialogControl::Invalidate() {
    Changed(DCC_REDRAW);
}

void CDialogControl::LimitText(int nChars) {
    // A negative limit becomes 0. Text already in the control is not shortened.
    m_nLimitText = std::max(0, nChars);
}

void CDialogControl::SetCheck(int nCheck) {
    // Clamping before the comparison means that an out-of-range value such as 7 counts as no
    // change on an indeterminate control.
    nCheck = std::clamp(nCheck, BST_UNCHECKED, BST_INDETERMINATE);
    if (nCheck == m_nCheck)
        return;
    m_nCheck = nCheck;
    Changed(DCC_CHECK);
}

int CDialogControl::AddString(const std::string& text) {
    int index = GetCount();
    if (m_nStyle & DCS_SORT) {
        // Finds the first item that sorts after the text, so equal texts keep their order of
        // adding: "B" added to "a", "C" gets index 1. This relies on the list being in order
        // already, which InsertString and SetItemText do not ensure.
        const auto it = std::find_if(m_items.begin(), m_items.end(),
                                     [&](const CControlItem& item) { return ControlTextCompareNoCase(item.m_strText, text) > 0; });
        index = static_cast<int>(it - m_items.begin());
    }
    return InsertString(index, text);
}

int CDialogControl::InsertString(int nIndex, const std::string& text) {
    if (nIndex < 0)
        nIndex = GetCount();
    if (nIndex > GetCount())
        return LB_ERR;
    m_items.insert(m_items.begin() + nIndex, CControlItem{text, 0, false});
    // Keeps the same item selected: with item 2 selected, an insertion at 1 makes it 3. An empty
    // selection (-1) is unaffected because nIndex is at least 0 here.
    if (m_nCurSel >= nIndex)
        ++m_nCurSel;
    Changed(DCC_ITEMS);
    return nIndex;
}

int CDialogControl::DeleteString(int nIndex) {
    if (nIndex < 0 || nIndex >= GetCount())
        return LB_ERR;
    m_items.erase(m_items.begin() + nIndex);
    unsigned what = DCC_ITEMS;
    // Deleting the selected item clears the selection, while deleting an earlier one shifts it
    // down, as from 3 to 2. Only the first case is reported as DCC_SELECTION; m_strText is left
    // alone in both.
    if (m_nCurSel == nIndex) {
        m_nCurSel = -1;
        what |= DCC_SELECTION;
    } else if (m_nCurSel > nIndex) {
        --m_nCurSel;
    }
    Changed(what);
    return GetCount();
}

void CDialogControl::ResetContent() {
    m_items.clear();
    m_nCurSel = -1;
    // A drop-down list's text mirrors its selected item, so it goes with the items; an editable
    // combo keeps its text.
    if (m_kind == EControlKind::DropDownList)
        m_strText.clear();
    Changed(DCC_ITEMS | DCC_SELECTION | DCC_TEXT);
}

std::string CDialogControl::GetItemText(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_items[static_cast<std::size_t>(nIndex)].m_strText : std::string();
}

bool CDialogControl::SetItemText(int nIndex, const std::string& text) {
    if (nIndex < 0 || nIndex >= GetCount())
        return false;
    m_items[static_cast<std::size_t>(nIndex)].m_strText = text;
    unsigned what = DCC_ITEMS;
    // A combo's text follows its selected item, so renaming that item must update m_strText as
    // well.
    if (nIndex == m_nCurSel && IsComboControlKind(m_kind)) {
        m_strText = text;
        what |= DCC_TEXT;
    }
    Changed(what);
    return true;
}

std::uintptr_t CDialogControl::GetItemData(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_items[static_cast<std::size_t>(nIndex)].m_nData : 0;
}

// Item data is stored without a report to the listener.
int CDialogControl::SetItemData(int nIndex, std::uintptr_t data) {
    if (nIndex < 0 || nIndex >= GetCount())
        return LB_ERR;
    m_items[static_cast<std::size_t>(nIndex)].m_nData = data;
    return 0;
}

int CDialogControl::SetCurSel(int nIndex) {
    const bool bValid = nIndex >= 0 && nIndex < GetCount();
    const int sel = bValid ? nIndex : -1;
    unsigned what = 0;
    if (sel != m_nCurSel) {
        m_nCurSel = sel;
        what |= DCC_SELECTION;
    }
    // The text is compared even when the index is unchanged, so selecting the same item again
    // restores a text that was edited. A bad index or -1 gives an empty text here, which clears
    // the combo.
    if (IsComboControlKind(m_kind)) {
        const std::string text = GetItemText(sel);
        if (text != m_strText) {
            m_strText = text;
            what |= DCC_TEXT;
        }
    }
    if (what)
        Changed(what);
    // SetCurSel(-1) also answers CB_ERR, although it has cleared the selection.
    return bValid ? nIndex : CB_ERR;
}

int CDialogControl::FindStringExact(int nStart, const std::string& text) const {
    const int n = GetCount();
    // The search begins after nStart and tests nStart itself last: with 4 items and nStart 2 the
    // order is 3, 0, 1, 2. For the last item, first equals n and the modulo wraps it to 0.
    const int first = nStart < 0 || nStart >= n ? 0 : nStart + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        if (ControlTextEqualNoCase(m_items[static_cast<std::size_t>(i)].m_strText, text))
            return i;
    }
    return CB_ERR;
}

int CDialogControl::FindString(int nStart, const std::string& text) const {
    const int n = GetCount();
    const int first = nStart < 0 || nStart >= n ? 0 : nStart + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        if (ControlTextStartsWithNoCase(m_items[static_cast<std::size_t>(i)].m_strText, text))
            return i;
    }
    return CB_ERR;
}

// When nothing matches, the current selection is left unchanged.
int CDialogControl::SelectString(int nStart, const std::string& text) {
    const int i = FindString(nStart, text);
    if (i < 0)
        return CB_ERR;
    return SetCurSel(i);
}

int CDialogControl::FindItemData(std::uintptr_t data) const {
    for (int i = 0; i < GetCount(); ++i)
        if (m_items[static_cast<std::size_t>(i)].m_nData == data)
            return i;
    return -1;
}

int CDialogControl::GetSel(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetCount())
        return LB_ERR;
    // Multi-selection lists keep a flag on each item; other lists have just m_nCurSel.
    if (m_nStyle & DCS_MULTISELECT)
        return m_items[static_cast<std::size_t>(nIndex)].m_bSelected ? 1 : 0;
    return nIndex == m_nCurSel ? 1 : 0;
}

int CDialogControl::SetSel(int nIndex, bool bSelect) {
    // Without DCS_MULTISELECT there is one selection, so the work goes to SetCurSel and -1 is
    // refused as an index.
    if (!(m_nStyle & DCS_MULTISELECT)) {
        if (nIndex < 0 || nIndex >= GetCount())
            return LB_ERR;
        SetCurSel(bSelect ? nIndex : -1);
        return 0;
    }
    if (nIndex >= GetCount() || nIndex < -1)
        return LB_ERR;
    for (int i = 0; i < GetCount(); ++i)
        if (nIndex == -1 || i == nIndex)
            m_items[static_cast<std::size_t>(i)].m_bSelected = bSelect;
    // The current item moves only when a single item is selected; selecting all or deselecting
    // leaves it where it was.
    if (nIndex >= 0 && bSelect)
        m_nCurSel = nIndex;
    Changed(DCC_SELECTION);
    return 0;
}

std::vector<int> CDialogControl::GetSelItems() const {
    std::vector<int> result;
    for (int i = 0; i < GetCount(); ++i)
        if (GetSel(i) > 0)
            result.push_back(i);
    return result;
}

void CDialogControl::SetItemHeight(int nHeight) {
    if (nHeight > 0 && nHeight != m_nItemHeight) {
        m_nItemHeight = nHeight;
        Changed(DCC_ITEMS);
    }
}

void CDialogControl::Notify(int nCode) {
    if (m_pModel && m_pModel->GetOwner())
        m_pModel->GetOwner()->OnCommand(m_nId, nCode);
}

// --- CDialogModel --------------------------------------------------------------------------------

void CDialogModel::LoadTemplate(const CDialogTemplate& tmpl) {
    // This destroys the old controls, so pointers and references to them must not be used
    // afterwards.
    m_controls.clear();
    m_strCaption = tmpl.m_strCaption;
    m_size = tmpl.m_size;
    m_nFocusId = 0;
    for (const auto& desc : tmpl.m_controls)
        m_controls.push_back(std::make_unique<CDialogControl>(this, desc));
    // The first focus is set without a DCC_FOCUS report, and stays 0 (no control) if nothing
    // qualifies.
    for (const auto& c : m_controls)
        if (IsControlTabStop(*c)) {
            m_nFocusId = c->GetDlgCtrlID();
            break;
        }
}

CDialogControl& CDialogModel::AddControl(const CControlDesc& desc) {
    // The control is stored before the report so that a listener can find it by id. The returned
    // reference survives later additions, because the vector moves the owning pointers and not the
    // controls.
    m_controls.push_back(std::make_unique<CDialogControl>(this, desc));
    NotifyChanged(desc.m_nId, DCC_ADDED);
    return *m_controls.back();
}

CDialogControl& CDialogModel::InsertControl(std::size_t nIndex, const CControlDesc& desc) {
    nIndex = std::min(nIndex, m_controls.size());
    auto it = m_controls.insert(m_controls.begin() + static_cast<std::ptrdiff_t>(nIndex),
                                std::make_unique<CDialogControl>(this, desc));
    NotifyChanged(desc.m_nId, DCC_ADDED);
    return **it;
}

int CDialogModel::IndexOf(int nId) const {
    for (std::size_t i = 0; i < m_controls.size(); ++i)
        if (m_controls[i]->GetDlgCtrlID() == nId)
            return static_cast<int>(i);
    return -1;
}

CDialogControl* CDialogModel::Find(int nId) {
    for (auto& c : m_controls)
        if (c->GetDlgCtrlID() == nId)
            return c.get();
    return nullptr;
}

const CDialogControl* CDialogModel::Find(int nId) const {
    for (const auto& c : m_controls)
        if (c->GetDlgCtrlID() == nId)
            return c.get();
    return nullptr;
}

void CDialogModel::SetCaption(const std::string& text) {
    if (text == m_strCaption)
        return;
    m_strCaption = text;
    NotifyChanged(0, DCC_CAPTION);
}

void CDialogModel::SetRightToLeft(bool b) {
    if (b == m_bRightToLeft)
        return;
    m_bRightToLeft = b;
    NotifyChanged(0, DCC_LAYOUT);
}

void CDialogModel::SetFocusId(int nId) {
    // Focus going to another control cancels a pending text selection. This stands before the
    // early return so that it also happens when the focus does not change.
    if (nId != m_nSelectTextId) m_nSelectTextId = 0;
    if (nId == m_nFocusId)
        return;
    const int old = m_nFocusId;
    m_nFocusId = nId;
    // Both the control losing the focus and the one gaining it are reported, in that order. Id 0
    // is skipped because it stands for the dialog itself in reports.
    if (old)
        NotifyChanged(old, DCC_FOCUS);
    if (nId)
        NotifyChanged(nId, DCC_FOCUS);
}

void CDialogModel::MoveFocusTo(int nId) {
    SetFocusId(nId);
    // Must follow SetFocusId, which clears a mark for another id. The second DCC_FOCUS is needed
    // because SetFocusId reports before the mark is set, and not at all if the control already had
    // the focus; only now can TakeTextSelection answer true.
    m_nSelectTextId = nId;
    if (nId) NotifyChanged(nId, DCC_FOCUS);
}

bool CDialogModel::TakeTextSelection(int nId) {
    if (!nId || nId != m_nSelectTextId) return false;
    m_nSelectTextId = 0;
    return true;
}

bool CDialogModel::IsTabStop(const CDialogControl& control) const {
    if (!IsControlTabStop(control))
        return false;
    if (control.GetKind() != EControlKind::Radio)
        return true;
    // A radio group is one stop: its checked radio, or its first usable one while none that a
    // user can reach is checked.
    const std::vector<const CDialogControl*> group = RadioGroupOf(control.GetDlgCtrlID());
    // A checked radio that is hidden or disabled does not count. If A is checked but disabled and
    // B and C are usable, B becomes the stop.
    const auto checked = std::find_if(group.begin(), group.end(), [](const CDialogControl* p) {
        return p->GetCheck() == BST_CHECKED && IsControlTabStop(*p);
    });
    if (checked != group.end())
        return *checked == &control;
    const auto first = std::find_if(group.begin(), group.end(), [](const CDialogControl* p) { return IsControlTabStop(*p); });
    return first != group.end() && *first == &control;
}

int CDialogModel::GetNextTabId(bool bPrevious) const {
    const int n = static_cast<int>(m_controls.size());
    if (n == 0)
        return 0;
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (m_controls[static_cast<std::size_t>(i)]->GetDlgCtrlID() == m_nFocusId) {
            at = i;
            break;
        }
    // From a radio the next stop lies outside its group.
    const std::vector<const CDialogControl*> own = at < 0 ? std::vector<const CDialogControl*>() : RadioGroupOf(m_nFocusId);
    for (int k = 1; k <= n; ++k) {
        int i = 0;
        // With no focused control, the search starts from the end of the list for previous and
        // from the beginning for next.
        if (at < 0)
            i = bPrevious ? n - k : k - 1;
        else
            i = ((bPrevious ? at - k : at + k) % n + n) % n;
        const auto& c = *m_controls[static_cast<std::size_t>(i)];
        if (IsTabStop(c) && std::find(own.begin(), own.end(), &c) == own.end())
            return c.GetDlgCtrlID();
    }
    return 0;
}

void CDialogModel::NotifyChanged(int nId, unsigned what) {
    if (m_pListener)
        m_pListener->OnControlChanged(nId, what);
}

std::vector<const CDialogControl*> CDialogModel::RadioGroupOf(int nId) const {
    const auto& controls = m_controls;
    std::size_t at = controls.size();
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i]->GetDlgCtrlID() == nId) {
            at = i;
            break;
        }
    if (at == controls.size() || controls[at]->GetKind() != EControlKind::Radio)
        return {};
    std::size_t first = at;
    // Walks back to the radio that opens the group: one with DCS_GROUPSTART, or one with no radio
    // before it. For radios R1 (start), R2, R3 (start), R4, asking for R4 stops at R3 and the
    // group is R3, R4.
    while (first > 0 && !(controls[first]->GetStyle() & DCS_GROUPSTART) &&
           controls[first - 1]->GetKind() == EControlKind::Radio)
        --first;
    std::vector<const CDialogControl*> group;
    for (std::size_t i = first; i < controls.size() && controls[i]->GetKind() == EControlKind::Radio; ++i) {
        // The flag on the first radio opens this group; on a later one it opens the next group and
        // ends this one.
        if (i > first && (controls[i]->GetStyle() & DCS_GROUPSTART))
            break;
        group.push_back(controls[i].get());
    }
    return group;
}

std::vector<CDialogControl*> CDialogModel::GetRadioGroup(int nId) {
    std::vector<CDialogControl*> group;
    // Casting const away is valid here because this method is not const and the model owns the
    // controls as non-const objects.
    for (const CDialogControl* p : RadioGroupOf(nId))
        group.push_back(const_cast<CDialogControl*>(p));
    return group;
}

void CDialogModel::CheckRadioInGroup(CDialogControl& radio) {
    // SetCheck reports only the radios whose state changes. They are set in tab order, so a
    // listener may briefly see two checked when the new radio precedes the old one. For a control
    // that is not a radio the group is empty and nothing happens.
    for (CDialogControl* p : GetRadioGroup(radio.GetDlgCtrlID()))
        p->SetCheck(p == &radio ? BST_CHECKED : BST_UNCHECKED);
}
