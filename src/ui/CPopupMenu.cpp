/*
 * Builds a tree of context menu entries, turns it into a CMenuModel for the platform and maps the
 * chosen command id back to its entry. The adders end in CreateItem, which puts the entry into the
 * root's list and, where something is to be shown, a control into the menu it was called on. Ids,
 * icons and entries are kept at the root, so submenus share them; controls, a pending group break
 * and m_menu belong to each menu. Fill the menu first and then call Track, since the model is a
 * copy made at that moment. Returned entries belong to the tree and must not be used once it is
 * gone.
 */
#include "ui/CPopupMenu.h"

#include <algorithm>
#include <utility>

#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRokObject.h"
#include "model/RokTypes.h"
#include "platform/Translate.h"
#include "ui/SkinImage.h"

IMPLEMENT_DYNAMIC(CPopupMenuItem, CObject)
IMPLEMENT_DYNAMIC(CPopupMenu, CWnd)

namespace {

/// Caption and icon of the well-known command values.
struct CommandEntry {
    int nValue;
    const char* caption;
    const char* icon;
};

// Captions go through TranslateText in AddItem. An empty caption makes AddCommand fall back to the
// data record's display text, and an empty icon leaves the entry without one unless the record's
// type supplies it.
constexpr CommandEntry kCommands[] = {
    {1, "OK", "ok"},
    {2, "#1007", ""},
    {35917, "#1712", ""},
    {35918, "#1712", ""},
    {35935, "#1616", "verification"},
    {37955, "#2047", "test"},
    {38966, "#3071", "constraints"},
    {38967, "#1118", "timeoff"},
    {38968, "#1032", "lessons"},
    {38969, "", ""},
    {38970, "", ""},
    {38971, "", ""},
    {38972, "#1031", "division"},
    {38973, "#2604", "student"},
    {41340, "#3092", "related"},
    {42501, "#3719", "constraints"},
    {42728, "#1017", ""},
    {42736, "#1510", "printer"},
    {42737, "#3351", "printer"},
    {45769, "#3302", "subject"},
};

const CommandEntry* FindCommand(int nValue) {
    for (const CommandEntry& e : kCommands)
        if (e.nValue == nValue) return &e;
    return nullptr;
}

// Attribute values stand in single quotes, so a raw quote in a filled-in value would end the
// attribute early; FillMenuMarkupTemplate escapes each value for that reason.
constexpr const char* kHeaderTemplate =
    "<TextBlock Padding='7,7,3,7' FontWeight='Bold' Background='{c}' Foreground='#15428b'>{a}</TextBlock>";
constexpr const char* kPictureHeaderTemplate =
    "<StackPanel Height='44' Orientation='Horizontal' Background='{c}'><Image Width='60' "
    "HorizontalAlignment='Right' VerticalAlignment='Center' Source='{p}'/><TextBlock Padding='7,7,3,7' "
    "VerticalAlignment='Center' FontSize='14' Background='{c}' Foreground='{cfont}'>{a}</TextBlock></StackPanel>";
constexpr const char* kPlainHeaderTemplate =
    "<StackPanel Height='8' Orientation='Horizontal' Background='{c}'><TextBlock HorizontalAlignment='Right' "
    "Padding='7,7,3,7' VerticalAlignment='Center' FontWeight='Bold' FontSize='13' Background='{c}' "
    "Foreground='{cfont}'>{a}</TextBlock></StackPanel>";

}  // namespace

// --- helpers ---------------------------------------------------------------------------------------

std::string EscapeMenuMarkupValue(const std::string& value) {
    // Works on one character at a time, so the "&" of an entity it writes is not converted again:
    // "A&B <1>" gives "A-B &lt;1&gt;". Pass raw text only, as a second run would turn "&lt;" into
    // "-lt;".
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        switch (c) {
        case '&': out += '-'; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\'': out += "&apos;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string FillMenuMarkupTemplate(const std::string& tmpl,
                                   const std::vector<std::pair<std::string, std::string>>& values) {
    std::string out;
    std::size_t pos = 0;
    while (pos < tmpl.size()) {
        // The longest placeholder that starts here wins ("{cfont}" over "{c}" is no issue
        // as both end in "}", but keep the rule general).
        const std::pair<std::string, std::string>* pMatch = nullptr;
        for (const auto& v : values) {
            // An empty placeholder has to be skipped: it would match at every position and advance
            // pos by 0, so the loop would never end.
            if (!v.first.empty() && tmpl.compare(pos, v.first.size(), v.first) == 0 &&
                (!pMatch || v.first.size() > pMatch->first.size()))
                pMatch = &v;
        }
        if (pMatch) {
            // The value goes straight to the output and pos moves past the placeholder in the
            // template, so a text of "{c}" for "{a}" stays literally "{c}". A placeholder without
            // a value in the list is copied as it stands.
            out += EscapeMenuMarkupValue(pMatch->second);
            pos += pMatch->first.size();
        } else {
            out += tmpl[pos++];
        }
    }
    return out;
}

std::string GetMenuRecordCaption(const CObject* pRecord) {
    const auto* pRec = DynamicDowncast<CRokObject>(pRecord);
    if (!pRec) return {};
    // A card has no name of its own: it reads as its lesson.
    if (const auto* pKarta = DynamicDowncast<CKarta>(pRec)) return pKarta->m_pHodina ? pKarta->m_pHodina->GetMenuCaption() : "";
    switch (GetObjectTypeCode(pRec)) {
    case ObjectTypeTeacher:
    case ObjectTypeClass:
    case ObjectTypeSubject:
    case ObjectTypeRoom: return "(" + pRec->GetShortName() + ") " + pRec->GetName();
    default: return pRec->GetName();
    }
}

// --- CPopupMenuItem ----------------------------------------------------------------------------------

CPopupMenuItem::~CPopupMenuItem() { delete m_pSubmenu; }

void CPopupMenuItem::SetIcon(const std::string& iconName) {
    if (m_pMenu) m_pMenu->m_pRoot->SetItemIcon(m_nId, iconName);
}

void CPopupMenuItem::Enable(bool bEnable) {
    if (m_pControl) m_pControl->m_bEnabled = bEnable;
    // Entries with id 0 (group breaks and submenus) are left out, as a search for 0 could hit an
    // unrelated entry of m_menu.
    if (m_pMenu && m_nId != 0)
        if (CMenuEntry* pEntry = m_pMenu->m_menu.FindById(m_nId)) pEntry->m_bEnabled = bEnable;
}

void CPopupMenuItem::Check(bool bCheck) {
    if (m_pControl) m_pControl->m_bChecked = bCheck;
    if (m_pMenu && m_nId != 0)
        if (CMenuEntry* pEntry = m_pMenu->m_menu.FindById(m_nId)) pEntry->m_bChecked = bCheck;
}

// --- CPopupMenu ----------------------------------------------------------------------------------------

CPopupMenu::CPopupMenu() : m_pRoot(this) {}

CPopupMenu::~CPopupMenu() {
    // Items own their submenus; a submenu's own item list is always empty.
    m_items.RemoveAll();
}

CPopupMenuItem* CPopupMenu::CreateItem(const std::string& caption, int nId, bool bPopup,
                                       const std::string& controlKind, CPopupMenu* pChild) {
    auto* pItem = new CPopupMenuItem;
    pItem->m_pMenu = this;
    // Stored at the root even when this is a submenu, so that Track and RemoveItem find entries of
    // any depth in one list.
    m_pRoot->m_items.Add(pItem);

    // Taken from the root's counter so that ids do not repeat between submenus: the first
    // automatic entry gets 3000, the next 3001, whichever menu of the tree they go to. An id given
    // by the caller does not move the counter.
    if (!bPopup && nId == 0) nId = m_pRoot->m_nNextId++;
    pItem->m_nId = nId;

    const int nControls = static_cast<int>(m_controls.size());
    // Counts the controls already in this menu, before the new one is added. With 20 per column, a
    // plain or markup entry added when 20 or 40 controls exist starts a column; a value of 0 or
    // less turns columns off.
    const bool bNewColumn = m_nItemsPerColumn > 0 && nControls > 0 && nControls % m_nItemsPerColumn == 0;

    if (bPopup && !pChild) {
        // A group break: no control, the next plain or markup entry begins a group.
        pItem->m_nId = 0;
        m_bBeginGroup = true;
        return pItem;
    }

    if (bPopup) {
        // Submenu entries carry no command id: they are never chosen themselves.
        pItem->m_nId = 0;
        auto control = std::make_unique<CPopupMenuControl>();
        control->m_kind = EPopupControlKind::Popup;
        control->m_strCaption = caption;
        control->m_pSubmenu = pChild;
        pChild->m_pPopupControl = control.get();
        pItem->m_pControl = control.get();
        m_controls.push_back(std::move(control));
        return pItem;
    }

    EPopupControlKind kind;
    if (controlKind == "button") kind = EPopupControlKind::Button;
    else if (controlKind == "markup") kind = EPopupControlKind::Markup;
    else return pItem;

    auto control = std::make_unique<CPopupMenuControl>();
    control->m_kind = kind;
    control->m_strCaption = caption;
    control->m_nId = nId;
    // The break is used up by the first control that takes it, so several separators in a row draw
    // one group line and a separator at the end draws none.
    if (m_bBeginGroup) {
        m_bBeginGroup = false;
        control->m_bBeginGroup = true;
    }
    if (bNewColumn) control->m_nFlags |= kPopupControlWrapRow;
    // The raw pointer stays valid while the vector grows, because the vector moves the unique_ptr
    // and not the control. It dangles once RemoveControl erases the control.
    pItem->m_pControl = control.get();
    m_controls.push_back(std::move(control));
    return pItem;
}

CPopupMenu* CPopupMenu::MakeSubmenu(const std::string& caption, int nValue) {
    auto* pChild = new CPopupMenu;
    // Must be set before anything is added to the child. Otherwise its entries would land in the
    // child's own list with ids starting at 3000 again, and Track on the root would not find them.
    // Copying m_pRoot instead of using this keeps deeper levels on the same root.
    pChild->m_pRoot = m_pRoot;
    CPopupMenuItem* pItem = CreateItem(TranslateText(caption), 0, true, "button", pChild);
    pItem->m_nValue = nValue;
    pItem->m_pSubmenu = pChild;
    pChild->m_pOwnerItem = pItem;
    return pChild;
}

CPopupMenuItem* CPopupMenu::AddItem(int nValue, const std::string& caption, CObject* pData, bool bPopup,
                                    const std::string& controlKind) {
    // A popup with value 0 is a group break and falls through to CreateItem without a child; with
    // another value it becomes a submenu, whose caption MakeSubmenu translates.
    if (bPopup && nValue != 0) {
        CPopupMenu* pChild = MakeSubmenu(caption, nValue);
        pChild->m_pOwnerItem->m_pData = pData;
        return pChild->m_pOwnerItem;
    }
    CPopupMenuItem* pItem = CreateItem(TranslateText(caption), 0, bPopup, controlKind, nullptr);
    pItem->m_nValue = nValue;
    pItem->m_pData = pData;
    if (pItem->m_nId != 0) m_pRoot->SetItemIcon(pItem->m_nId, {});
    return pItem;
}

// The caller's caption wins over the table's, and the table's over the record's. For icons the
// record's type keyword comes first and the table second: value 38973 without a record shows
// "#2604" translated, with the icon "student".
CPopupMenuItem* CPopupMenu::AddCommand(int nValue, const std::string& caption, CObject* pData) {
    const CommandEntry* pEntry = FindCommand(nValue);
    std::string tableCaption = pEntry ? pEntry->caption : "";
    const std::string tableIcon = pEntry ? pEntry->icon : "";
    const auto* pRecord = DynamicDowncast<CRokObject>(pData);
    if (tableCaption.empty() && pRecord) tableCaption = GetMenuRecordCaption(pRecord);
    const std::string& shown = caption.empty() ? tableCaption : caption;

    CPopupMenuItem* pItem = AddItem(nValue, shown, pData, false, "button");

    std::string icon;
    if (pRecord) icon = GetObjectTypeKeyword(GetObjectTypeCode(pRecord));
    if (icon.empty()) icon = tableIcon;
    // Has to follow AddItem, which clears the icon stored for the new id.
    if (!icon.empty()) m_pRoot->SetItemIcon(pItem->m_nId, icon);
    return pItem;
}

CPopupMenuItem* CPopupMenu::AddItemWithId(int nId, const char* text) {
    if (!text) return nullptr;
    CPopupMenuItem* pItem = CreateItem(text, nId, false, "button", nullptr);
    // An id of 0 is replaced by an automatic one in CreateItem, while the value stays 0.
    pItem->m_nValue = nId;
    // Icons are stored by id, so one left from an earlier use of this id would show up here. Set
    // an icon after adding the entry, not before.
    m_pRoot->SetItemIcon(pItem->m_nId, {});
    return pItem;
}

CPopupMenuItem* CPopupMenu::AddItemWithId(int nId, int nStringResource) {
    const std::string text = LoadTranslatedString(nStringResource);
    return AddItemWithId(nId, text.c_str());
}

CPopupMenu* CPopupMenu::AddSubmenu(const std::string& caption) {
    // The value of a submenu entry stands for the child menu; callers read m_pSubmenu.
    return MakeSubmenu(caption, 0);
}

void CPopupMenu::AddSeparator() { AddItem(0, "", nullptr, true, "button"); }

CPopupMenuItem* CPopupMenu::AddMarkupText(const std::string& markup) {
    return AddItem(kMarkupValue, markup, nullptr, false, "markup");
}

CPopupMenuItem* CPopupMenu::AddHeader(const std::string& text, const std::string& backgroundColour) {
    // Text and colour are passed raw, as the fill escapes them: "R&D" is shown as "R-D".
    return AddMarkupText(FillMenuMarkupTemplate(kHeaderTemplate, {{"{a}", text}, {"{c}", backgroundColour}}));
}

CPopupMenuItem* CPopupMenu::AddPictureHeader(const std::string& text, const std::string& backgroundColour,
                                             const std::string& picturePath, const std::string& fontColour) {
    // The plain template has no "{p}", so the empty path passed along with it is simply not used.
    const char* tmpl = picturePath.empty() ? kPlainHeaderTemplate : kPictureHeaderTemplate;
    return AddMarkupText(FillMenuMarkupTemplate(
        tmpl, {{"{a}", text}, {"{c}", backgroundColour}, {"{p}", picturePath}, {"{cfont}", fontColour}}));
}

void CPopupMenu::SetItemIcon(int nId, const std::string& iconName) {
    auto& icons = m_pRoot->m_icons;
    if (iconName.empty()) icons.erase(nId);
    else icons[nId] = iconName;
}

void CPopupMenu::SetItemIconIfMissing(const std::string& iconName, int nId) {
    auto& icons = m_pRoot->m_icons;
    if (icons.count(nId) || iconName.empty()) return;
    // Only a picture that exists is taken, as loading it would fail otherwise.
    if (!ResolveSkinImage(iconName, 32).empty()) icons[nId] = iconName;
}

std::string CPopupMenu::GetItemIcon(int nId) const {
    const auto& icons = m_pRoot->m_icons;
    auto it = icons.find(nId);
    return it == icons.end() ? std::string() : it->second;
}

bool CPopupMenu::RemoveControl(const CPopupMenuControl* pControl) {
    auto it = std::find_if(m_controls.begin(), m_controls.end(),
                           [pControl](const auto& c) { return c.get() == pControl; });
    if (it == m_controls.end()) return false;
    // Destroys the control, so pointers to it must be cleared by the caller, as RemoveItem does
    // with m_pControl.
    m_controls.erase(it);
    return true;
}

void CPopupMenu::RemoveItem(CPopupMenuItem* pItem) {
    // The lookup is in the root's list, so an entry may be removed through another menu of its
    // tree. The control and the m_menu entry are then taken from the menu that holds the item, not
    // from this one.
    if (!pItem || !m_pRoot->m_items.Contains(pItem)) return;
    CPopupMenu* pMenu = pItem->m_pMenu;
    if (pItem->m_nId != 0) {
        auto& entries = pMenu->m_menu.m_entries;
        auto it = std::find_if(entries.begin(), entries.end(),
                               [pItem](const CMenuEntry& e) { return e.m_nId == pItem->m_nId; });
        if (it != entries.end()) entries.erase(it);
    }
    if (pItem->m_pControl) pMenu->RemoveControl(pItem->m_pControl);
    pItem->m_pControl = nullptr;

    // A submenu goes with its own entries at any depth; each inner item deletes the
    // submenu it owns, the removed item deletes its own.
    if (pItem->m_pSubmenu) {
        std::vector<CPopupMenuItem*> inside;
        for (CObject* p : m_pRoot->m_items) {
            auto* pOther = static_cast<CPopupMenuItem*>(p);
            // Climbs from the entry's menu through the owner items towards the root. An entry two
            // levels below the removed one passes the inner submenu first and then meets
            // pItem->m_pSubmenu, so it is collected too.
            for (CPopupMenu* pm = pOther->m_pMenu; pm && pm != m_pRoot;
                 pm = pm->m_pOwnerItem ? pm->m_pOwnerItem->m_pMenu : nullptr) {
                if (pm == pItem->m_pSubmenu) {
                    inside.push_back(pOther);
                    break;
                }
            }
        }
        // Deleting waits until the search is complete, because the climb reads owner items and
        // menus that deletion frees. The entries also leave the root's list first, so that it
        // holds no pointer to a deleted item.
        for (CPopupMenuItem* pInner : inside) m_pRoot->m_items.Remove(pInner);
        for (CPopupMenuItem* pInner : inside) delete pInner;
    }
    m_pRoot->m_items.Remove(pItem);
    delete pItem;
}

void CPopupMenu::AppendControlsTo(CMenuModel& model) const {
    for (const auto& control : m_controls) {
        if (control->m_kind == EPopupControlKind::Popup) {
            CMenuModel& sub = model.AppendSubmenu(control->m_strCaption);
            if (control->m_pSubmenu) {
                // The recursion fills the child in the same order as BuildMenuModel does for the
                // top level: controls first, then the entries of its own m_menu.
                control->m_pSubmenu->AppendControlsTo(sub);
                for (const CMenuEntry& e : control->m_pSubmenu->m_menu.m_entries) sub.m_entries.push_back(e);
            }
            // Relies on AppendSubmenu having placed the submenu's entry last in this model; the
            // recursion above adds to the child only, so it is still the last one.
            CMenuEntry& entry = model.m_entries.back();
            entry.m_bEnabled = control->m_bEnabled;
            entry.m_bNewColumn = (control->m_nFlags & kPopupControlWrapRow) != 0;
            continue;
        }
        CMenuEntry& entry = model.Append(control->m_nId, control->m_strCaption);
        entry.m_bMarkup = control->m_kind == EPopupControlKind::Markup;
        entry.m_bBeginGroup = control->m_bBeginGroup;
        entry.m_bNewColumn = (control->m_nFlags & kPopupControlWrapRow) != 0;
        entry.m_bEnabled = control->m_bEnabled;
        entry.m_bChecked = control->m_bChecked;
        // Icon names become image paths only here, so icon changes made after an entry was added
        // still count until the model is built.
        const std::string icon = GetItemIcon(control->m_nId);
        if (!icon.empty()) entry.m_strIcon = ResolveSkinImage(icon, 16);
    }
}

CMenuModel CPopupMenu::BuildMenuModel() const {
    CMenuModel model;
    AppendControlsTo(model);
    for (const CMenuEntry& e : m_menu.m_entries) model.m_entries.push_back(e);
    return model;
}

CPopupMenuItem* CPopupMenu::Track(CWnd* pOwner, int x, int y) {
    m_pOwnerWnd = pOwner;
    const int nId = TrackPopupMenu(BuildMenuModel(), CPoint(x, y), pOwner);
    if (nId == 0) return nullptr;
    for (CObject* p : m_pRoot->m_items) {
        auto* pItem = static_cast<CPopupMenuItem*>(p);
        // Id 0 was ruled out above, so group breaks and submenu entries cannot match. If two
        // entries share an id, the first in the list is returned, so ids given by the caller
        // should stay clear of the automatic ones from 3000 up.
        if (pItem->m_nId == nId) return pItem;
    }
    return nullptr;
}
