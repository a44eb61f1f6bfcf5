/*
 * Edits one room through two dialogs, a main one and a smaller one for capacity and cards per
 * position. Both write into the same room object, but at different moments: names and the
 * supervision switch wait for the saving pass of DoDataExchange, while the shared flag, the
 * building and the nearby rooms go into the room as soon as their control is used. The classes at
 * home in the room are held in a working list, filled when the dialog opens and turned into
 * changes of the classes' own room lists on saving. Control layouts are registered by the
 * constructors, and UpdateControls brings texts, enabling and visibility in line after a change.
 */
#include "records/dlg/CUcebnaDlg.h"

#include <algorithm>
#include <cctype>

#include "model/CCustomFields.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "records/CBudova.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/dlg/CBudovyDlg.h"
#include "ui/CColorPictureDlg.h"
#include "ui/CCustomFieldsDlg.h"
#include "ui/CVyberDlg.h"

IMPLEMENT_DYNAMIC(CUcebnaDlg, CMLDialog)
IMPLEMENT_DYNAMIC(CUcebnaDetailsDlg, CMLDialog)

namespace {

void RegisterUcebnaTemplates() {
    // The static initialiser runs the lambda on the first call and skips it afterwards, so both
    // constructors can call this function freely. On that first call the base constructor has
    // already run with the template's id, so the template must not be needed before the dialog is
    // opened.
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_UCEBNA;
        t.m_strCaption = "#1092";
        t.m_controls = {
            {IDC_UCEBNA_NAME, EControlKind::Edit, "", "#1013"},
            {IDC_UCEBNA_SHORT, EControlKind::Edit, "", "#1014"},
            {IDC_UCEBNA_HOME, EControlKind::Check, "#1094"},
            {IDC_UCEBNA_CLASSES_TEXT, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE},
            {IDC_UCEBNA_CLASSES, EControlKind::Button, "#1054", "", 0, DCS_SAMEROW},
            {IDC_UCEBNA_SHARED, EControlKind::Check, "#1097"},
            {IDC_UCEBNA_SUPERVISION, EControlKind::Check, "#3169"},
            {IDC_UCEBNA_NEARBY_GROUP, EControlKind::GroupBox, "", "", 0, DCS_NOTRANSLATE},
            {IDC_UCEBNA_NEARBY_TEXT, EControlKind::Static, "", "", IDC_UCEBNA_NEARBY_GROUP, DCS_NOTRANSLATE},
            {IDC_UCEBNA_NEARBY, EControlKind::Button, "#1024", "", IDC_UCEBNA_NEARBY_GROUP},
            {IDC_UCEBNA_BUILDING_GROUP, EControlKind::GroupBox, "#2967"},
            {IDC_UCEBNA_BUILDING, EControlKind::DropDownList, "", "", IDC_UCEBNA_BUILDING_GROUP},
            {IDC_UCEBNA_BUILDINGS, EControlKind::Button, "#1024", "", IDC_UCEBNA_BUILDING_GROUP, DCS_SAMEROW},
            {1051, EControlKind::GroupBox, "#1045"},
            {IDC_UCEBNA_COLOUR, EControlKind::Button, "#1054", "", 1051},
            {IDC_OBJECT_COLOR, EControlKind::Button, "", "", 1051, DCS_NOTRANSLATE | DCS_SAMEROW},
            {IDC_UCEBNA_CUSTOM, EControlKind::Button, "#3119"},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1093"},
        };
        RegisterDialogTemplate(t);

        CDialogTemplate d;
        d.m_nId = IDD_UCEBNA_DETAILS;
        d.m_strCaption = "#3071";
        d.m_controls = {
            {IDC_UCEBNA_CAPACITY, EControlKind::Edit, "", "#2737"},
            {-1, EControlKind::Static, "#3244"},
            {IDC_UCEBNA_CARDS, EControlKind::DropDownList, "", "#3829"},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1049"},
        };
        RegisterDialogTemplate(d);
        return true;
    }();
    (void)bDone;
}

/// The first UTF-8 character of the text.
std::string UcebnaFirstCharacterOf(const std::string& text) {
    if (text.empty()) return {};
    // Bytes of the form 10xxxxxx continue a character, so the loop takes them along with the lead
    // byte. "Čaj" starts with C4 8C 61: n stops at 2 and the result is "Č", where a plain one-byte
    // cut would leave broken text.
    std::size_t n = 1;
    while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) ++n;
    return text.substr(0, n);
}

}  // namespace

// Whether the room counts as new is decided here, once, from its empty short name. It stays so
// while the dialog lives, even after a short name has been typed or saved.
CUcebnaDlg::CUcebnaDlg(CUcebna* pUcebna, CWnd* pParent)
    : CMLDialog(IDD_UCEBNA, pParent), m_pUcebna(pUcebna), m_bNewRoom(pUcebna && pUcebna->m_strShortName.empty()) {
    RegisterUcebnaTemplates();
    OnCommandHandler(IDC_UCEBNA_NAME, EN_CHANGE, [this] { OnNameChange(); });
    OnCommandHandler(IDC_UCEBNA_HOME, BN_CLICKED, [this] { OnHomeClick(); });
    OnCommandHandler(IDC_UCEBNA_CLASSES, BN_CLICKED, [this] { OnPickClasses(); });
    OnCommandHandler(IDC_UCEBNA_SHARED, BN_CLICKED, [this] { OnSharedClick(); });
    OnCommandHandler(IDC_UCEBNA_SUPERVISION, BN_CLICKED, [this] { UpdateControls(); });
    OnCommandHandler(IDC_UCEBNA_BUILDING, CBN_SELCHANGE, [this] { OnBuildingChange(); });
    OnCommandHandler(IDC_UCEBNA_NEARBY, BN_CLICKED, [this] { OnPickNearby(); });
    OnCommandHandler(IDC_UCEBNA_COLOUR, BN_CLICKED, [this] { OnColour(); });
    OnCommandHandler(IDC_UCEBNA_CUSTOM, BN_CLICKED, [this] { OnCustomFields(); });
    OnCommandHandler(IDC_UCEBNA_BUILDINGS, BN_CLICKED, [this] { OnBuildings(); });
}

bool CUcebnaDlg::OnInitDialog() {
    // The other methods use the room pointer without testing it, so a null room has to end the
    // dialog here.
    if (!m_pUcebna) {
        EndDialog(IDCANCEL);
        return false;
    }
    CUcebna& u = *m_pUcebna;
    u.CollectTriedaWithUcebna(m_lstTriedy);
    CMLDialog::OnInitDialog();
    // No home flag is read from the room: the box is ticked when at least one class lists the
    // room.
    CheckDlgButton(IDC_UCEBNA_HOME, m_lstTriedy.IsEmpty() ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(IDC_UCEBNA_SHARED, u.m_nSharedRoom ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_UCEBNA_SUPERVISION, u.m_bNeedsSupervision ? BST_CHECKED : BST_UNCHECKED);
    const bool bBuildings = u.m_pRok && !u.m_pRok->m_lstBudovy.IsEmpty();
    for (int nId : {IDC_UCEBNA_BUILDING_GROUP, IDC_UCEBNA_BUILDING, IDC_UCEBNA_BUILDINGS})
        GetDlgItem(nId)->ShowWindow(bBuildings ? SW_SHOW : SW_HIDE);
    FillBuildings();
    SetDlgItemText(IDC_UCEBNA_NEARBY_GROUP, TranslateText("#3171") + " (" + TranslateText("#3170") + ")");
    UpdateControls();
    InitObjectColorButton(&u);
    GotoDlgCtrl(IDC_UCEBNA_NAME);
    return true;
}

// Each row carries its building's pointer, which OnBuildingChange casts back. The rows must
// therefore be rebuilt whenever buildings may have been deleted, or a row could point to a
// building that no longer exists.
void CUcebnaDlg::FillBuildings() {
    CDialogControl* pCombo = GetDlgItem(IDC_UCEBNA_BUILDING);
    pCombo->ResetContent();
    if (!m_pUcebna->m_pRok) return;
    for (CBudova* pBudova : m_pUcebna->m_pRok->m_lstBudovy) {
        const int n = pCombo->AddString(pBudova->GetName());
        pCombo->SetItemDataPtr(n, pBudova);
        if (pBudova == m_pUcebna->m_pBudova) pCombo->SetCurSel(n);
    }
}

void CUcebnaDlg::UpdateControls() {
    const bool bHome = IsDlgButtonChecked(IDC_UCEBNA_HOME) == BST_CHECKED;
    GetDlgItem(IDC_UCEBNA_CLASSES_TEXT)->EnableWindow(bHome);
    GetDlgItem(IDC_UCEBNA_CLASSES)->EnableWindow(bHome);
    SetDlgItemText(IDC_UCEBNA_CLASSES_TEXT, m_lstTriedy.GetNamesText(", ", true));
    // Nearby rooms stay visible without the supervision tick while the list still has entries, so
    // that they can be seen and edited.
    const bool bNearby = IsDlgButtonChecked(IDC_UCEBNA_SUPERVISION) == BST_CHECKED || !m_pUcebna->m_lstNearby.IsEmpty();
    for (int nId : {IDC_UCEBNA_NEARBY_GROUP, IDC_UCEBNA_NEARBY_TEXT, IDC_UCEBNA_NEARBY})
        GetDlgItem(nId)->ShowWindow(bNearby ? SW_SHOW : SW_HIDE);
    SetDlgItemText(IDC_UCEBNA_NEARBY_TEXT, m_pUcebna->m_lstNearby.GetNamesText(", ", true));
}

void CUcebnaDlg::DoDataExchange(CDataExchange* pDX) {
    CMLDialog::DoDataExchange(pDX);
    CUcebna& u = *m_pUcebna;
    if (!pDX->m_bSaveAndValidate) {
        SetDlgItemText(IDC_UCEBNA_NAME, u.m_strName);
        SetDlgItemText(IDC_UCEBNA_SHORT, u.m_strShortName);
    } else {
        const std::string name = GetDlgItemText(IDC_UCEBNA_NAME);
        const std::string shortName = GetDlgItemText(IDC_UCEBNA_SHORT);
        // A new id is requested just when one of the two names differs, so saving an unchanged
        // dialog keeps the old one.
        if (name != u.m_strName || shortName != u.m_strShortName) {
            u.SetName(name);
            u.SetShortName(shortName);
            u.NewChrId();
        }
        // Unticking the home box leaves the working list alone until this point, so ticking it
        // again before saving brings the same classes back.
        if (IsDlgButtonChecked(IDC_UCEBNA_HOME) != BST_CHECKED) m_lstTriedy.RemoveAll();
        if (u.m_pRok)
            for (CTrieda* pTrieda : u.m_pRok->m_lstTriedy) {
                // Compares the wanted state with the present one and touches a class just where
                // they differ. A class that already has the room keeps its list order and gets no
                // second entry; one that loses it has all its entries for the room removed.
                const bool bWanted = m_lstTriedy.Contains(pTrieda);
                const bool bHas = pTrieda->m_lstUcebne.Contains(&u);
                if (bHas && !bWanted) pTrieda->m_lstUcebne.RemoveAllOf(&u);
                if (bWanted && !bHas) pTrieda->m_lstUcebne.AddTail(&u);
            }
        u.m_bNeedsSupervision = IsDlgButtonChecked(IDC_UCEBNA_SUPERVISION) == BST_CHECKED;
        if (u.m_pRok) u.m_pRok->EnsureDefaultPohlad();
        u.SyncNearbyUcebna();
    }
    if (GetDlgItem(IDC_UCEBNA_BUILDING)->GetCurSel() < 0) u.m_pBudova = nullptr;
}

// For a new room, each change of the name replaces the short name, including one typed by hand.
// "Lab" gives "Lab" when short names repeat names, otherwise "L".
void CUcebnaDlg::OnNameChange() {
    if (!m_bNewRoom) return;
    const std::string text = GetDlgItemText(IDC_UCEBNA_NAME);
    const bool bCopy = m_pUcebna->m_pRok && m_pUcebna->m_pRok->m_bShortNamesRepeatNames;
    SetDlgItemText(IDC_UCEBNA_SHORT, bCopy ? text : UcebnaFirstCharacterOf(text));
}

// Ticking the box with no classes chosen opens the picker at once; with classes still in the
// working list it just enables them again.
void CUcebnaDlg::OnHomeClick() {
    UpdateControls();
    if (IsDlgButtonChecked(IDC_UCEBNA_HOME) == BST_CHECKED && m_lstTriedy.IsEmpty()) OnPickClasses();
}

void CUcebnaDlg::OnPickClasses() {
    CVyberDlg dlg(m_pUcebna->m_pRok, 0, &m_lstTriedy);
    dlg.DoModal();
    UpdateControls();
}

// Flips the stored flag instead of reading the box, which works because OnInitDialog starts the
// box from that flag. Any nonzero value becomes 0.
void CUcebnaDlg::OnSharedClick() { m_pUcebna->m_nSharedRoom = m_pUcebna->m_nSharedRoom ? 0 : 1; }

void CUcebnaDlg::OnBuildingChange() {
    CDialogControl* pCombo = GetDlgItem(IDC_UCEBNA_BUILDING);
    const int n = pCombo->GetCurSel();
    m_pUcebna->m_pBudova = n >= 0 ? static_cast<CBudova*>(pCombo->GetItemDataPtr(n)) : nullptr;
}

// The picker works on the room's own list, not on a copy as for classes, so the sync follows
// directly and does not wait for saving.
void CUcebnaDlg::OnPickNearby() {
    CVyberDlg dlg(m_pUcebna->m_pRok, 1, &m_pUcebna->m_lstNearby);
    dlg.DoModal();
    m_pUcebna->SyncNearbyUcebna();
    UpdateControls();
}

void CUcebnaDlg::OnBuildings() {
    if (!m_pUcebna->m_pRok) return;
    CBudovyDlg dlg(m_pUcebna->m_pRok, this);
    dlg.DoModal();
    // A deleted building is gone from the room too; the combo offers what is left.
    FillBuildings();
}

void CUcebnaDlg::OnColour() {
    CColorPictureDlg dlg(m_pUcebna);
    dlg.DoModal();
    InitObjectColorButton(m_pUcebna);
}

void CUcebnaDlg::OnCustomFields() {
    // Saves the dialog into the room first and stops if that fails. Names and classes are
    // therefore already stored when the custom fields open, even if this dialog is cancelled
    // later.
    if (!UpdateData(true)) return;
    if (!m_pUcebna->m_pCustomFields) m_pUcebna->CreateCustomFields(CustomFieldTableRooms);
    if (!m_pUcebna->m_pCustomFields) return;
    CCustomFieldsDlg dlg(m_pUcebna->m_pCustomFields.get(), 0, this);
    dlg.DoModal();
}

CUcebnaDetailsDlg::CUcebnaDetailsDlg(CUcebna* pUcebna, CWnd* pParent)
    : CMLDialog(IDD_UCEBNA_DETAILS, pParent), m_pUcebna(pUcebna) {
    RegisterUcebnaTemplates();
}

// Maps a capacity to -1, meaning none set, or to 1 to 20000: 0 gives -1, 35 stays 35, 25000 gives
// 20000.
int CUcebnaDetailsDlg::NormaliseCapacity(int nCapacity) {
    if (nCapacity <= 0) return -1;
    return std::min(nCapacity, 20000);
}

bool CUcebnaDetailsDlg::OnInitDialog() {
    if (!m_pUcebna) {
        EndDialog(IDCANCEL);
        return false;
    }
    CDialogControl* pCards = GetDlgItem(IDC_UCEBNA_CARDS);
    pCards->ResetContent();
    for (int n = 1; n <= 20; ++n) pCards->AddString(std::to_string(n));
    // Row index is the value less one, so 3 cards select row 2; saving adds the one back. The rows
    // must exist before a selection can be made.
    pCards->SetCurSel(m_pUcebna->m_nMaxCardsPerPosition - 1);
    CMLDialog::OnInitDialog();
    GotoDlgCtrl(IDC_UCEBNA_CAPACITY);
    return true;
}

void CUcebnaDetailsDlg::DoDataExchange(CDataExchange* pDX) {
    CMLDialog::DoDataExchange(pDX);
    CUcebna& u = *m_pUcebna;
    if (pDX->m_bSaveAndValidate) {
        std::string text = GetDlgItemText(IDC_UCEBNA_CAPACITY);
        // For text of blanks alone the search returns npos; the minimum turns that into the text's
        // length, so everything is erased and the empty case below applies.
        text.erase(0, std::min(text.size(), text.find_first_not_of(" \t")));
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
        if (text.empty()) {
            u.m_nCapacity = -1;
        } else {
            // The leading digits, as far as they go (0 when there are none).
            long long n = 0;
            // The bound on n ends the loop before it can overflow, however many digits are typed.
            // "30 seats" gives 30, "abc" gives 0, and "123456" leaves the loop above 20000, is cut
            // to 20001 and ends as 20000 after normalising.
            for (std::size_t i = 0; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && n <= 20000;
                 ++i)
                n = n * 10 + (text[i] - '0');
            u.m_nCapacity = static_cast<int>(std::min<long long>(n, 20001));
        }
        u.m_nMaxCardsPerPosition = GetDlgItem(IDC_UCEBNA_CARDS)->GetCurSel() + 1;
    }
    // Runs when loading too, so a stored 0 becomes -1 in the room before it is shown. An unset
    // capacity appears as an empty field, and an empty field is read back as -1.
    u.m_nCapacity = NormaliseCapacity(u.m_nCapacity);
    if (!pDX->m_bSaveAndValidate)
        SetDlgItemText(IDC_UCEBNA_CAPACITY, u.m_nCapacity < 0 ? "" : std::to_string(u.m_nCapacity));
}
