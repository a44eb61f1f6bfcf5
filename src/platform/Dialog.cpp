#include "platform/DialogModel.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <optional>

#include <fmt/format.h>

#include "platform/CDC.h"

IMPLEMENT_DYNAMIC(CWnd, CObject)
IMPLEMENT_DYNAMIC(CDialog, CWnd)

namespace {

// --- shared state ------------------------------------------------------------------------------

struct MenuChoice {
    int nId = 0;
    std::string strText;
    bool bByText = false;
};

struct RuntimeState {
    std::mutex mutex;
    std::map<int, CDialogTemplate> templates;
    std::shared_ptr<IDialogPresenter> presenter;
    std::deque<CDialogAction> actions;
    std::deque<MenuChoice> menuChoices;
    std::deque<CMenuModel> trackedMenus;
    std::vector<CDialogRunRecord> runs;
    std::vector<std::string> shellOpened;
};

RuntimeState& State() {
    static RuntimeState state;
    return state;
}

constexpr std::size_t kMaxTrackedMenus = 100;
constexpr std::size_t kMaxRecords = 1000;

/// Thrown by CDataExchange::Fail, caught by UpdateData.
struct DataExchangeFailure {};

char AsciiLower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

int CompareNoCase(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char x = AsciiLower(a[i]);
        const char y = AsciiLower(b[i]);
        if (x != y)
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool IsListKind(EControlKind kind) {
    return kind == EControlKind::ComboBox || kind == EControlKind::DropDownList || kind == EControlKind::ListBox ||
           kind == EControlKind::OwnerDraw;
}

bool IsComboKind(EControlKind kind) {
    return kind == EControlKind::ComboBox || kind == EControlKind::DropDownList;
}

/// The radio buttons of the group that holds the control, in tab order: the run of radio
/// buttons around it, split where a radio has DCS_GROUPSTART.
std::vector<CDialogControl*> RadioGroupOf(CDialogModel& model, int nId) {
    auto& controls = model.GetControls();
    std::size_t at = controls.size();
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i]->GetDlgCtrlID() == nId) {
            at = i;
            break;
        }
    if (at == controls.size() || controls[at]->GetKind() != EControlKind::Radio)
        return {};
    std::size_t first = at;
    while (first > 0 && !(controls[first]->GetStyle() & DCS_GROUPSTART) &&
           controls[first - 1]->GetKind() == EControlKind::Radio)
        --first;
    std::vector<CDialogControl*> group;
    for (std::size_t i = first; i < controls.size() && controls[i]->GetKind() == EControlKind::Radio; ++i) {
        if (i > first && (controls[i]->GetStyle() & DCS_GROUPSTART))
            break;
        group.push_back(controls[i].get());
    }
    return group;
}

void CheckInGroup(CDialogModel& model, CDialogControl& radio) {
    for (CDialogControl* p : RadioGroupOf(model, radio.GetDlgCtrlID()))
        p->SetCheck(p == &radio ? BST_CHECKED : BST_UNCHECKED);
}

bool IsTabStop(const CDialogControl& c) {
    return c.IsWindowVisible() && c.IsWindowEnabled() && c.GetKind() != EControlKind::Static &&
           c.GetKind() != EControlKind::GroupBox;
}

void ShowFailure(const std::string& text) {
    tyvBox(text, "", MB_OK | MB_ICONWARNING);
}

}  // namespace

// --- templates ------------------------------------------------------------------------------------

void RegisterDialogTemplate(const CDialogTemplate& tmpl) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.templates[tmpl.m_nId] = tmpl;
}

const CDialogTemplate* FindDialogTemplate(int nId) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    const auto it = s.templates.find(nId);
    return it == s.templates.end() ? nullptr : &it->second;
}

void UnregisterDialogTemplate(int nId) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.templates.erase(nId);
}

// --- UTF-8 helpers --------------------------------------------------------------------------------

int Utf8Length(const std::string& text) {
    int n = 0;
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
    const unsigned style = (m_nStyle & ~remove) | add;
    if (style != m_nStyle) {
        m_nStyle = style;
        Changed(DCC_STYLE);
    }
}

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
    m_nLimitText = std::max(0, nChars);
}

void CDialogControl::SetCheck(int nCheck) {
    nCheck = std::clamp(nCheck, BST_UNCHECKED, BST_INDETERMINATE);
    if (nCheck == m_nCheck)
        return;
    m_nCheck = nCheck;
    Changed(DCC_CHECK);
}

int CDialogControl::AddString(const std::string& text) {
    int index = GetCount();
    if (m_nStyle & DCS_SORT) {
        const auto it = std::find_if(m_items.begin(), m_items.end(),
                                     [&](const CControlItem& item) { return CompareNoCase(item.m_strText, text) > 0; });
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
    if (nIndex == m_nCurSel && IsComboKind(m_kind)) {
        m_strText = text;
        what |= DCC_TEXT;
    }
    Changed(what);
    return true;
}

std::uintptr_t CDialogControl::GetItemData(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_items[static_cast<std::size_t>(nIndex)].m_nData : 0;
}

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
    if (IsComboKind(m_kind)) {
        const std::string text = GetItemText(sel);
        if (text != m_strText) {
            m_strText = text;
            what |= DCC_TEXT;
        }
    }
    if (what)
        Changed(what);
    return bValid ? nIndex : CB_ERR;
}

int CDialogControl::FindStringExact(int nStart, const std::string& text) const {
    const int n = GetCount();
    const int first = nStart < 0 || nStart >= n ? 0 : nStart + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        if (EqualNoCase(m_items[static_cast<std::size_t>(i)].m_strText, text))
            return i;
    }
    return CB_ERR;
}

int CDialogControl::FindString(int nStart, const std::string& text) const {
    const int n = GetCount();
    const int first = nStart < 0 || nStart >= n ? 0 : nStart + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        if (StartsWithNoCase(m_items[static_cast<std::size_t>(i)].m_strText, text))
            return i;
    }
    return CB_ERR;
}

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
    if (m_nStyle & DCS_MULTISELECT)
        return m_items[static_cast<std::size_t>(nIndex)].m_bSelected ? 1 : 0;
    return nIndex == m_nCurSel ? 1 : 0;
}

int CDialogControl::SetSel(int nIndex, bool bSelect) {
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
    m_controls.clear();
    m_strCaption = tmpl.m_strCaption;
    m_size = tmpl.m_size;
    m_nFocusId = 0;
    for (const auto& desc : tmpl.m_controls)
        m_controls.push_back(std::make_unique<CDialogControl>(this, desc));
    for (const auto& c : m_controls)
        if (IsTabStop(*c)) {
            m_nFocusId = c->GetDlgCtrlID();
            break;
        }
}

CDialogControl& CDialogModel::AddControl(const CControlDesc& desc) {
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
    if (nId == m_nFocusId)
        return;
    const int old = m_nFocusId;
    m_nFocusId = nId;
    if (old)
        NotifyChanged(old, DCC_FOCUS);
    if (nId)
        NotifyChanged(nId, DCC_FOCUS);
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
    for (int k = 1; k <= n; ++k) {
        int i = 0;
        if (at < 0)
            i = bPrevious ? n - k : k - 1;
        else
            i = ((bPrevious ? at - k : at + k) % n + n) % n;
        const auto& c = *m_controls[static_cast<std::size_t>(i)];
        if (IsTabStop(c))
            return c.GetDlgCtrlID();
    }
    return 0;
}

void CDialogModel::NotifyChanged(int nId, unsigned what) {
    if (m_pListener)
        m_pListener->OnControlChanged(nId, what);
}

// --- data exchange ---------------------------------------------------------------------------------

void CDataExchange::Fail() {
    throw DataExchangeFailure{};
}

void DDX_Text(CDataExchange* pDX, int nId, std::string& value) {
    pDX->PrepareCtrl(nId);
    if (pDX->m_bSaveAndValidate)
        value = pDX->m_pDlgWnd->GetDlgItemText(nId);
    else
        pDX->m_pDlgWnd->SetDlgItemText(nId, value);
}

void DDX_Text(CDataExchange* pDX, int nId, int& value) {
    pDX->PrepareCtrl(nId);
    if (!pDX->m_bSaveAndValidate) {
        pDX->m_pDlgWnd->SetDlgItemText(nId, std::to_string(value));
        return;
    }
    const std::string text = Trim(pDX->m_pDlgWnd->GetDlgItemText(nId));
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) {
        ShowFailure("Please enter an integer.");
        pDX->Fail();
    }
    value = static_cast<int>(v);
}

void DDX_Text(CDataExchange* pDX, int nId, double& value) {
    pDX->PrepareCtrl(nId);
    if (!pDX->m_bSaveAndValidate) {
        pDX->m_pDlgWnd->SetDlgItemText(nId, fmt::format("{}", value));
        return;
    }
    std::string text = Trim(pDX->m_pDlgWnd->GetDlgItemText(nId));
    std::replace(text.begin(), text.end(), ',', '.');
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || errno == ERANGE) {
        ShowFailure("Please enter a number.");
        pDX->Fail();
    }
    value = v;
}

void DDX_Check(CDataExchange* pDX, int nId, int& value) {
    pDX->PrepareCtrl(nId);
    if (pDX->m_bSaveAndValidate)
        value = pDX->m_pDlgWnd->IsDlgButtonChecked(nId);
    else
        pDX->m_pDlgWnd->CheckDlgButton(nId, value);
}

void DDX_Check(CDataExchange* pDX, int nId, bool& value) {
    int n = value ? BST_CHECKED : BST_UNCHECKED;
    DDX_Check(pDX, nId, n);
    value = n == BST_CHECKED;
}

void DDX_Radio(CDataExchange* pDX, int nId, int& value) {
    pDX->PrepareCtrl(nId);
    const auto group = RadioGroupOf(pDX->m_pDlgWnd->GetModel(), nId);
    if (pDX->m_bSaveAndValidate) {
        value = -1;
        for (std::size_t i = 0; i < group.size(); ++i)
            if (group[i]->GetCheck() == BST_CHECKED) {
                value = static_cast<int>(i);
                break;
            }
        return;
    }
    for (std::size_t i = 0; i < group.size(); ++i)
        group[i]->SetCheck(static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED);
}

void DDX_CBIndex(CDataExchange* pDX, int nId, int& index) {
    pDX->PrepareCtrl(nId);
    CDialogControl* c = pDX->m_pDlgWnd->GetDlgItem(nId);
    if (!c)
        return;
    if (pDX->m_bSaveAndValidate)
        index = c->GetCurSel();
    else
        c->SetCurSel(index);
}

void DDX_LBIndex(CDataExchange* pDX, int nId, int& index) {
    DDX_CBIndex(pDX, nId, index);
}

void DDX_CBString(CDataExchange* pDX, int nId, std::string& value) {
    pDX->PrepareCtrl(nId);
    CDialogControl* c = pDX->m_pDlgWnd->GetDlgItem(nId);
    if (!c)
        return;
    if (pDX->m_bSaveAndValidate) {
        value = c->GetWindowText();
        return;
    }
    if (c->SelectString(-1, value) == CB_ERR && c->GetKind() != EControlKind::DropDownList)
        c->SetWindowText(value);
}

void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int nChars) {
    if (!pDX->m_bSaveAndValidate) {
        if (CDialogControl* c = pDX->m_pDlgWnd->GetDlgItem(pDX->m_nIdLastControl))
            c->LimitText(nChars);
        return;
    }
    if (Utf8Length(value) > nChars) {
        ShowFailure(fmt::format("Please enter no more than {} characters.", nChars));
        pDX->Fail();
    }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int nMin, int nMax) {
    if (pDX->m_bSaveAndValidate && (value < nMin || value > nMax)) {
        ShowFailure(fmt::format("Please enter an integer between {} and {}.", nMin, nMax));
        pDX->Fail();
    }
}

// --- CDialog ---------------------------------------------------------------------------------------

namespace {

void RecordRun(const CDialog& dlg, bool bRanOut) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.runs.size() >= kMaxRecords)
        s.runs.erase(s.runs.begin());
    s.runs.push_back({dlg.GetTemplateId(), dlg.GetModel().GetCaption(), dlg.GetModalResult(), bRanOut});
}

std::optional<CDialogAction> PopAction(int nTemplateId) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.actions.empty())
        return std::nullopt;
    if (s.actions.front().m_nTemplateId != 0 && s.actions.front().m_nTemplateId != nTemplateId)
        return std::nullopt;
    CDialogAction action = std::move(s.actions.front());
    s.actions.pop_front();
    return action;
}

void Apply(CDialog& dlg, const CDialogAction& a) {
    switch (a.m_kind) {
    case EDialogAction::SetText:
        dlg.UserSetText(a.m_nId, a.m_strText);
        break;
    case EDialogAction::Click:
        dlg.UserClick(a.m_nId);
        break;
    case EDialogAction::Check:
        dlg.UserCheck(a.m_nId, a.m_nValue);
        break;
    case EDialogAction::Select:
        dlg.UserSelect(a.m_nId, a.m_nValue);
        break;
    case EDialogAction::SelectText:
        if (const CDialogControl* c = dlg.GetDlgItem(a.m_nId))
            dlg.UserSelect(a.m_nId, c->FindStringExact(-1, a.m_strText));
        break;
    case EDialogAction::DoubleClick:
        dlg.UserDoubleClick(a.m_nId, a.m_nValue);
        break;
    case EDialogAction::Key:
        dlg.UserKey(a.m_key);
        break;
    case EDialogAction::Mouse:
        dlg.UserMouse(a.m_nId, a.m_mouse);
        break;
    case EDialogAction::End:
        dlg.EndDialog(a.m_nId);
        break;
    case EDialogAction::Call:
        if (a.m_call)
            a.m_call(dlg);
        break;
    }
}

/// Plays queued actions against the open dialog until it ends; cancels it when the
/// script runs out. Answers whether it ran out.
bool RunScripted(CDialog& dlg) {
    while (!dlg.IsEnded()) {
        auto action = PopAction(dlg.GetTemplateId());
        if (!action) {
            dlg.UserClose();
            if (!dlg.IsEnded())
                dlg.EndDialog(IDCANCEL);
            return true;
        }
        Apply(dlg, *action);
        dlg.PumpPostedMessages();
    }
    return false;
}

}  // namespace

CDialog::CDialog(int nTemplateId, CWnd* pParent) : m_nTemplateId(nTemplateId), m_pParent(pParent) {
    m_model.SetOwner(this);
}

CDialog::~CDialog() {
    // A modeless dialog destroyed while shown: the presenter lets go of it first.
    if (m_bOpen)
        if (auto presenter = GetDialogPresenter())
            presenter->ShowModeless(*this, false);
    m_model.SetListener(nullptr);
}

bool CDialog::LoadTemplate() {
    const CDialogTemplate* tmpl = FindDialogTemplate(m_nTemplateId);
    if (!tmpl)
        return false;
    m_model.LoadTemplate(*tmpl);
    return true;
}

bool CDialog::Open() {
    m_bEnded = false;
    m_nModalResult = -1;
    m_posted.clear();
    if (!LoadTemplate())
        return false;
    m_bOpen = true;
    OnInitDialog();
    PumpPostedMessages();
    return true;
}

int CDialog::DoModal() {
    bool bRanOut = false;
    try {
        if (!Open())
            return -1;
        if (!m_bEnded) {
            if (auto presenter = GetDialogPresenter())
                presenter->RunModal(*this);
            else
                bRanOut = RunScripted(*this);
        }
        if (!m_bEnded)
            EndDialog(IDCANCEL);
    } catch (...) {
        m_nModalResult = -1;
        m_bEnded = true;
    }
    m_bOpen = false;
    RecordRun(*this, bRanOut);
    return m_nModalResult;
}

bool CDialog::Create() {
    try {
        if (!Open())
            return false;
    } catch (...) {
        m_bOpen = false;
        return false;
    }
    if (auto presenter = GetDialogPresenter())
        presenter->ShowModeless(*this, true);
    return true;
}

void CDialog::DestroyWindow() {
    if (!m_bOpen)
        return;
    if (auto presenter = GetDialogPresenter())
        presenter->ShowModeless(*this, false);
    m_bOpen = false;
}

bool CDialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

void CDialog::OnOK() {
    if (UpdateData(true))
        EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

bool CDialog::OnCommand(int nId, int nCode) {
    for (auto it = m_commandHandlers.rbegin(); it != m_commandHandlers.rend(); ++it)
        if (const auto& h = *it; nId >= h.nFirst && nId <= h.nLast && nCode == h.nCode) {
            h.fn(nId);
            return true;
        }
    if (nCode == BN_CLICKED && nId == IDOK) {
        OnOK();
        return true;
    }
    if (nCode == BN_CLICKED && nId == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

bool CDialog::PreTranslateKey(const CControlKeyEvent& /*event*/) {
    return false;
}

std::intptr_t CDialog::OnMessage(unsigned nMsg, std::uintptr_t wParam, std::intptr_t lParam) {
    for (auto it = m_messageHandlers.rbegin(); it != m_messageHandlers.rend(); ++it)
        if (it->first == nMsg)
            return it->second(wParam, lParam);
    return 0;
}

bool CDialog::UpdateData(bool bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const DataExchangeFailure&) {
        if (dx.m_nIdLastControl)
            m_model.SetFocusId(dx.m_nIdLastControl);
        return false;
    }
    return true;
}

void CDialog::EndDialog(int nResult) {
    m_nModalResult = nResult;
    m_bEnded = true;
}

void CDialog::OnCommandHandler(int nId, int nCode, std::function<void()> fn) {
    m_commandHandlers.push_back({nId, nId, nCode, [f = std::move(fn)](int) { f(); }});
}

void CDialog::OnCommandRangeHandler(int nFirst, int nLast, int nCode, std::function<void(int)> fn) {
    m_commandHandlers.push_back({nFirst, nLast, nCode, std::move(fn)});
}

void CDialog::OnMessageHandler(unsigned nMsg, std::function<std::intptr_t(std::uintptr_t, std::intptr_t)> fn) {
    m_messageHandlers.emplace_back(nMsg, std::move(fn));
}

std::intptr_t CDialog::SendMessage(unsigned nMsg, std::uintptr_t wParam, std::intptr_t lParam) {
    return OnMessage(nMsg, wParam, lParam);
}

void CDialog::PostMessage(unsigned nMsg, std::uintptr_t wParam, std::intptr_t lParam) {
    m_posted.push_back({nMsg, wParam, lParam});
}

void CDialog::PumpPostedMessages() {
    // A handler may post again; a bound keeps a message that re-posts itself from hanging.
    for (int round = 0; round < 1000 && !m_posted.empty(); ++round) {
        std::vector<PostedMessage> batch;
        batch.swap(m_posted);
        for (const auto& m : batch)
            OnMessage(m.nMsg, m.wParam, m.lParam);
    }
}

std::string CDialog::GetDlgItemText(int nId) const {
    const CDialogControl* c = m_model.Find(nId);
    return c ? c->GetWindowText() : std::string();
}

void CDialog::SetDlgItemText(int nId, const std::string& text) {
    if (CDialogControl* c = m_model.Find(nId))
        c->SetWindowText(text);
}

void CDialog::CheckDlgButton(int nId, int nCheck) {
    if (CDialogControl* c = m_model.Find(nId))
        c->SetCheck(nCheck);
}

int CDialog::IsDlgButtonChecked(int nId) const {
    const CDialogControl* c = m_model.Find(nId);
    return c ? c->GetCheck() : BST_UNCHECKED;
}

void CDialog::CheckRadioButton(int nFirst, int nLast, int nCheck) {
    for (auto& c : m_model.GetControls()) {
        const int id = c->GetDlgCtrlID();
        if (id >= nFirst && id <= nLast)
            c->SetCheck(id == nCheck ? BST_CHECKED : BST_UNCHECKED);
    }
}

int CDialog::GetCheckedRadioButton(int nFirst, int nLast) const {
    for (const auto& c : m_model.GetControls()) {
        const int id = c->GetDlgCtrlID();
        if (id >= nFirst && id <= nLast && c->GetCheck() == BST_CHECKED)
            return id;
    }
    return 0;
}

void CDialog::NextDlgCtrl(bool bPrevious) {
    if (const int id = m_model.GetNextTabId(bPrevious))
        m_model.SetFocusId(id);
}

bool CDialog::SubclassDlgItem(int nId, IOwnerDrawControl* p) {
    CDialogControl* c = m_model.Find(nId);
    if (!c)
        return false;
    c->SetOwnerDraw(p);
    return true;
}

// --- user actions ------------------------------------------------------------------------------

namespace {

CDialogControl* Usable(CDialog& dlg, int nId) {
    CDialogControl* c = dlg.GetDlgItem(nId);
    return c && c->IsWindowVisible() && c->IsWindowEnabled() ? c : nullptr;
}

}  // namespace

bool CDialog::UserFocus(int nId) {
    CDialogControl* c = Usable(*this, nId);
    if (!c)
        return false;
    const int old = m_model.GetFocusId();
    if (old == nId)
        return true;
    m_model.SetFocusId(nId);
    if (CDialogControl* o = m_model.Find(old)) {
        if (o->GetKind() == EControlKind::Edit)
            OnCommand(old, EN_KILLFOCUS);
        else if (IsComboKind(o->GetKind()))
            OnCommand(old, CBN_KILLFOCUS);
    }
    if (c->GetKind() == EControlKind::Edit)
        OnCommand(nId, EN_SETFOCUS);
    else if (IsComboKind(c->GetKind()))
        OnCommand(nId, CBN_SETFOCUS);
    return true;
}

bool CDialog::UserSetText(int nId, const std::string& text) {
    CDialogControl* c = Usable(*this, nId);
    if (!c || (c->GetStyle() & DCS_READONLY))
        return false;
    if (c->GetKind() != EControlKind::Edit && c->GetKind() != EControlKind::ComboBox)
        return false;
    UserFocus(nId);
    std::string value = text;
    if (c->GetStyle() & DCS_NUMBER)
        value.erase(std::remove_if(value.begin(), value.end(), [](char ch) { return ch < '0' || ch > '9'; }), value.end());
    if (c->GetLimitText() > 0)
        value = Utf8Left(value, c->GetLimitText());
    if (value == c->GetWindowText())
        return true;
    c->SetWindowText(value);
    OnCommand(nId, c->GetKind() == EControlKind::Edit ? EN_CHANGE : CBN_EDITCHANGE);
    return true;
}

bool CDialog::UserClick(int nId) {
    CDialogControl* c = Usable(*this, nId);
    if (!c)
        return false;
    switch (c->GetKind()) {
    case EControlKind::Button:
        UserFocus(nId);
        OnCommand(nId, BN_CLICKED);
        return true;
    case EControlKind::Check:
        UserFocus(nId);
        if (!(c->GetStyle() & DCS_MANUAL)) {
            const int next = (c->GetStyle() & DCS_TRISTATE) ? (c->GetCheck() + 1) % 3 : (c->GetCheck() ? 0 : 1);
            c->SetCheck(next);
        }
        OnCommand(nId, BN_CLICKED);
        return true;
    case EControlKind::Radio:
        UserFocus(nId);
        if (!(c->GetStyle() & DCS_MANUAL))
            CheckInGroup(m_model, *c);
        OnCommand(nId, BN_CLICKED);
        return true;
    case EControlKind::Link:
        OnCommand(nId, STN_CLICKED);
        return true;
    case EControlKind::OwnerDraw: {
        const CPoint centre = c->GetClientRect().CenterPoint();
        UserMouse(nId, {EMouseEvent::LButtonDown, centre, MK_LBUTTON, 0});
        UserMouse(nId, {EMouseEvent::LButtonUp, centre, 0, 0});
        return true;
    }
    default:
        return false;
    }
}

bool CDialog::UserCheck(int nId, int nCheck) {
    CDialogControl* c = Usable(*this, nId);
    if (!c || (c->GetKind() != EControlKind::Check && c->GetKind() != EControlKind::Radio))
        return false;
    UserFocus(nId);
    if (c->GetKind() == EControlKind::Radio && nCheck == BST_CHECKED)
        CheckInGroup(m_model, *c);
    else
        c->SetCheck(nCheck);
    OnCommand(nId, BN_CLICKED);
    return true;
}

bool CDialog::UserSelect(int nId, int nIndex) {
    CDialogControl* c = Usable(*this, nId);
    if (!c || !IsListKind(c->GetKind()) || nIndex < 0 || nIndex >= c->GetCount())
        return false;
    UserFocus(nId);
    if (c->GetStyle() & DCS_MULTISELECT) {
        c->SetSel(-1, false);
        c->SetSel(nIndex, true);
    }
    c->SetCurSel(nIndex);
    if (IsComboKind(c->GetKind())) {
        OnCommand(nId, CBN_SELCHANGE);
        OnCommand(nId, CBN_SELENDOK);
    } else {
        OnCommand(nId, LBN_SELCHANGE);
    }
    return true;
}

bool CDialog::UserDoubleClick(int nId, int nIndex) {
    if (!UserSelect(nId, nIndex))
        return false;
    OnCommand(nId, LBN_DBLCLK);
    return true;
}

bool CDialog::UserKey(const CControlKeyEvent& event) {
    if (PreTranslateKey(event))
        return true;
    if (CDialogControl* focused = Usable(*this, m_model.GetFocusId()))
        if (IOwnerDrawControl* od = focused->GetOwnerDraw(); od && od->OnKey(event))
            return true;
    if (event.m_kind != EKeyEvent::KeyDown)
        return false;
    CDialogControl* focused = Usable(*this, m_model.GetFocusId());
    switch (event.m_nChar) {
    case VK_RETURN: {
        if (focused && focused->GetKind() == EControlKind::Button)
            return UserClick(focused->GetDlgCtrlID());
        if (focused && focused->GetKind() == EControlKind::Edit && (focused->GetStyle() & DCS_MULTILINE))
            return UserSetText(focused->GetDlgCtrlID(), focused->GetWindowText() + "\n");
        int id = IDOK;
        for (const auto& c : m_model.GetControls())
            if (c->GetKind() == EControlKind::Button && (c->GetStyle() & DCS_DEFAULT)) {
                id = c->GetDlgCtrlID();
                break;
            }
        if (const CDialogControl* target = m_model.Find(id); target && !(target->IsWindowEnabled() && target->IsWindowVisible()))
            return false;
        OnCommand(id, BN_CLICKED);
        return true;
    }
    case VK_ESCAPE:
        if (const CDialogControl* cancel = m_model.Find(IDCANCEL); cancel && !cancel->IsWindowEnabled())
            return false;
        OnCommand(IDCANCEL, BN_CLICKED);
        return true;
    case VK_TAB:
        NextDlgCtrl((event.m_nFlags & MK_SHIFT) != 0);
        return true;
    case VK_SPACE:
        if (focused && (focused->GetKind() == EControlKind::Button || focused->GetKind() == EControlKind::Check ||
                        focused->GetKind() == EControlKind::Radio))
            return UserClick(focused->GetDlgCtrlID());
        return false;
    default:
        return false;
    }
}

bool CDialog::UserMouse(int nId, const CControlMouseEvent& event) {
    CDialogControl* c = Usable(*this, nId);
    if (!c || !c->GetOwnerDraw())
        return false;
    if (event.m_kind == EMouseEvent::LButtonDown || event.m_kind == EMouseEvent::RButtonDown)
        UserFocus(nId);
    IOwnerDrawControl* od = c->GetOwnerDraw();
    if (od->OnMouse(event))
        return true;
    if (event.m_kind == EMouseEvent::RButtonUp)
        return od->OnContextMenu(event.m_point);
    return false;
}

void CDialog::UserClose() {
    OnCommand(IDCANCEL, BN_CLICKED);
}

void CDialog::PaintControl(int nId, CDC& dc) {
    CDialogControl* c = m_model.Find(nId);
    if (!c || !c->GetOwnerDraw())
        return;
    IOwnerDrawControl* od = c->GetOwnerDraw();
    const CRect client = c->GetClientRect();
    if (!(c->GetStyle() & DCS_OWNERDRAWITEMS)) {
        od->OnPaint(dc, client);
        return;
    }
    int y = 0;
    for (int i = 0; i < c->GetCount() && y < client.bottom; ++i) {
        const int h = od->OnMeasureItem(i) > 0 ? od->OnMeasureItem(i) : c->GetItemHeight();
        CDrawItemStruct item;
        item.m_nCtlId = nId;
        item.m_nItemId = i;
        item.m_nItemState = (c->GetSel(i) > 0 ? ODS_SELECTED : 0) | (c->IsWindowEnabled() ? 0 : ODS_DISABLED);
        item.m_pDC = &dc;
        item.m_rcItem = CRect(0, y, client.right, y + h);
        item.m_nItemData = c->GetItemData(i);
        od->OnDrawItem(item);
        y += h;
    }
}

// --- popup menus ----------------------------------------------------------------------------------

CMenuEntry& CMenuModel::Append(int nId, const std::string& text) {
    CMenuEntry e;
    e.m_nId = nId;
    e.m_strText = text;
    m_entries.push_back(std::move(e));
    return m_entries.back();
}

CMenuEntry& CMenuModel::AppendSeparator() {
    CMenuEntry e;
    e.m_bSeparator = true;
    m_entries.push_back(std::move(e));
    return m_entries.back();
}

CMenuModel& CMenuModel::AppendSubmenu(const std::string& text) {
    CMenuEntry& e = Append(0, text);
    e.m_pSubmenu = std::make_shared<CMenuModel>();
    return *e.m_pSubmenu;
}

const CMenuEntry* CMenuModel::FindById(int nId) const {
    for (const auto& e : m_entries) {
        if (!e.m_bSeparator && !e.m_pSubmenu && e.m_nId == nId)
            return &e;
        if (e.m_pSubmenu)
            if (const CMenuEntry* p = e.m_pSubmenu->FindById(nId))
                return p;
    }
    return nullptr;
}

CMenuEntry* CMenuModel::FindById(int nId) {
    return const_cast<CMenuEntry*>(static_cast<const CMenuModel*>(this)->FindById(nId));
}

const CMenuEntry* CMenuModel::FindByText(const std::string& text) const {
    for (const auto& e : m_entries) {
        if (!e.m_bSeparator && !e.m_bMarkup && !e.m_pSubmenu && e.m_strText == text)
            return &e;
        if (e.m_pSubmenu)
            if (const CMenuEntry* p = e.m_pSubmenu->FindByText(text))
                return p;
    }
    return nullptr;
}

int TrackPopupMenu(const CMenuModel& menu, const CPoint& screenPoint, CWnd* pOwner) {
    auto& s = State();
    std::shared_ptr<IDialogPresenter> presenter;
    std::optional<MenuChoice> choice;
    {
        std::lock_guard lock(s.mutex);
        if (s.trackedMenus.size() >= kMaxTrackedMenus)
            s.trackedMenus.pop_front();
        s.trackedMenus.push_back(menu);
        presenter = s.presenter;
        if (!presenter && !s.menuChoices.empty()) {
            choice = s.menuChoices.front();
            s.menuChoices.pop_front();
        }
    }
    if (presenter)
        return presenter->TrackPopupMenu(menu, screenPoint, pOwner);
    if (!choice)
        return 0;
    const CMenuEntry* e = choice->bByText ? menu.FindByText(choice->strText) : menu.FindById(choice->nId);
    if (!e || !e->m_bEnabled || e->m_bMarkup || e->m_nId == 0)
        return 0;
    return e->m_nId;
}

// --- task dialogs ------------------------------------------------------------------------------

int ShowTaskDialog(CTaskDialogData& data, CWnd* pOwner) {
    if (auto presenter = GetDialogPresenter())
        return presenter->ShowTaskDialog(data, pOwner);

    // Headless: the message-box service answers and records. The style is the standard
    // box with the same buttons where there is one, so its default is the first button.
    std::vector<int> ids;
    for (const auto& b : data.m_buttons)
        ids.push_back(b.first);
    unsigned style = MB_OK;
    if (ids == std::vector<int>{IDOK, IDCANCEL})
        style = MB_OKCANCEL;
    else if (ids == std::vector<int>{IDYES, IDNO})
        style = MB_YESNO;
    else if (ids == std::vector<int>{IDYES, IDNO, IDCANCEL})
        style = MB_YESNOCANCEL;
    style |= static_cast<unsigned>(data.m_nIcon) & MB_ICONMASK;

    std::string text = data.m_strContent;
    if (!data.m_strMainInstruction.empty())
        text = data.m_strMainInstruction + "\n\n" + text;
    const bool bQueued = !IsQuietMode() && GetQueuedAnswerCount() > 0;
    const int answer = tyvBox(text, data.m_strWindowTitle, style);
    if (bQueued)
        return answer;
    return ids.empty() ? IDOK : ids.front();
}

// --- presenter and shell ------------------------------------------------------------------------

void SetDialogPresenter(std::shared_ptr<IDialogPresenter> presenter) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.presenter = std::move(presenter);
}

std::shared_ptr<IDialogPresenter> GetDialogPresenter() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.presenter;
}

bool ShellOpen(const std::string& target) {
    auto& s = State();
    std::shared_ptr<IDialogPresenter> presenter;
    {
        std::lock_guard lock(s.mutex);
        if (s.shellOpened.size() >= kMaxRecords)
            s.shellOpened.erase(s.shellOpened.begin());
        s.shellOpened.push_back(target);
        presenter = s.presenter;
    }
    return presenter ? presenter->OpenShellTarget(target) : true;
}

std::vector<std::string> GetShellOpened() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.shellOpened;
}

void ClearShellOpened() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.shellOpened.clear();
}

// --- scripted runner queues -------------------------------------------------------------------------

void QueueDialogAction(CDialogAction action) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.actions.push_back(std::move(action));
}

void QueueSetText(int nId, const std::string& text) {
    CDialogAction a;
    a.m_kind = EDialogAction::SetText;
    a.m_nId = nId;
    a.m_strText = text;
    QueueDialogAction(std::move(a));
}

void QueueClick(int nId) {
    CDialogAction a;
    a.m_kind = EDialogAction::Click;
    a.m_nId = nId;
    QueueDialogAction(std::move(a));
}

void QueueCheck(int nId, int nCheck) {
    CDialogAction a;
    a.m_kind = EDialogAction::Check;
    a.m_nId = nId;
    a.m_nValue = nCheck;
    QueueDialogAction(std::move(a));
}

void QueueSelect(int nId, int nIndex) {
    CDialogAction a;
    a.m_kind = EDialogAction::Select;
    a.m_nId = nId;
    a.m_nValue = nIndex;
    QueueDialogAction(std::move(a));
}

void QueueSelectText(int nId, const std::string& text) {
    CDialogAction a;
    a.m_kind = EDialogAction::SelectText;
    a.m_nId = nId;
    a.m_strText = text;
    QueueDialogAction(std::move(a));
}

void QueueDoubleClick(int nId, int nIndex) {
    CDialogAction a;
    a.m_kind = EDialogAction::DoubleClick;
    a.m_nId = nId;
    a.m_nValue = nIndex;
    QueueDialogAction(std::move(a));
}

void QueueKey(unsigned nVirtualKey, unsigned nFlags) {
    CDialogAction a;
    a.m_kind = EDialogAction::Key;
    a.m_key = {EKeyEvent::KeyDown, nVirtualKey, nFlags};
    QueueDialogAction(std::move(a));
}

void QueueMouse(int nId, const CControlMouseEvent& event) {
    CDialogAction a;
    a.m_kind = EDialogAction::Mouse;
    a.m_nId = nId;
    a.m_mouse = event;
    QueueDialogAction(std::move(a));
}

void QueueEndDialog(int nResult) {
    CDialogAction a;
    a.m_kind = EDialogAction::End;
    a.m_nId = nResult;
    QueueDialogAction(std::move(a));
}

void QueueCall(std::function<void(CDialog&)> fn) {
    CDialogAction a;
    a.m_kind = EDialogAction::Call;
    a.m_call = std::move(fn);
    QueueDialogAction(std::move(a));
}

int GetQueuedDialogActionCount() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return static_cast<int>(s.actions.size());
}

void ClearDialogActions() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.actions.clear();
}

void QueueMenuChoice(int nCommandId) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.menuChoices.push_back({nCommandId, {}, false});
}

void QueueMenuChoiceText(const std::string& text) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.menuChoices.push_back({0, text, true});
}

void ClearMenuChoices() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.menuChoices.clear();
}

std::vector<CMenuModel> GetTrackedMenus() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return {s.trackedMenus.begin(), s.trackedMenus.end()};
}

void ClearTrackedMenus() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.trackedMenus.clear();
}

std::vector<CDialogRunRecord> GetDialogRuns() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.runs;
}

void ClearDialogRuns() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.runs.clear();
}
