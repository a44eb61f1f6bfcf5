/*
 * Lets the user pick records from a candidate list on the left and shows the chosen ones on the
 * right. Two pieces of state drive it: m_working, the chosen records in order, and m_marked, the
 * records whose check box is on. Handlers that add or remove records change both, then refresh the
 * lists from them; OnOK copies m_working to the caller's list. When rooms are sorted into
 * sections, m_working may also hold marker records that separate the sections, so its positions
 * are not row numbers and rows are matched to records through their item data.
 */
#include "ui/CVyberDlg.h"

#include <algorithm>

#include "model/CRok.h"
#include "model/IRokDocument.h"
#include "model/CRokObject.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/UcebnaSections.h"
#include "students/CZiak.h"
#include "ui/CInputDlg.h"
#include "ui/CTyvBox.h"
#include "ui/DialogServices.h"

IMPLEMENT_DYNAMIC(CVyberDlg, CMLDialog)

namespace {

void RegisterVyberTemplate() {
    // The static local runs the lambda at the first call only, so later dialogs reuse the
    // registered template.
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_VYBER;
        t.m_strCaption = "#1298";
        t.m_controls = {
            // The lists scroll: their height leaves the dialog, title bar included, inside a
            // 1024 x 768 screen whatever the number of records.
            {IDC_VYBER_CANDIDATES, EControlKind::OwnerDraw, "", "#4340", 0, 0, {}, CRect(0, 0, 340, 260)},
            {IDC_VYBER_ALL, EControlKind::Button, "#1297"},
            {IDC_VYBER_NONE, EControlKind::Button, "#1025"},
            {IDC_VYBER_SAVED, EControlKind::DropDownList, "", "#3068"},
            {IDC_VYBER_SAVE, EControlKind::Button, "+", "", 0, DCS_NOTRANSLATE | DCS_SAMEROW},
            {IDC_VYBER_DELETE, EControlKind::Button, "-", "", 0, DCS_NOTRANSLATE | DCS_SAMEROW},
            {IDC_VYBER_NAMES, EControlKind::Edit, "", "#4339", 0, DCS_MULTILINE},
            {IDC_VYBER_ADD_NAMES, EControlKind::Button, "#1401"},
            {IDC_VYBER_SELECTION, EControlKind::OwnerDraw, "", "#1298", 0, DCS_NEWCOLUMN, {}, CRect(0, 0, 340, 260)},
            {IDC_VYBER_UP, EControlKind::Button, "\xE2\x96\xB2", "", 0, DCS_NOTRANSLATE},
            {IDC_VYBER_DOWN, EControlKind::Button, "\xE2\x96\xBC", "", 0, DCS_NOTRANSLATE},
            {IDC_VYBER_OPTIMAL, EControlKind::Button, "#4359"},
            {IDC_VYBER_NORMAL, EControlKind::Button, "#4361"},
            {IDC_VYBER_BAD, EControlKind::Button, "#4363"},
            {IDC_VYBER_EMERGENCY, EControlKind::Button, "#4365"},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            // Cancel (and Escape) leave the caller's list as it was: the dialog edits a copy.
            {IDCANCEL, EControlKind::Button, "#1007", "", 0, DCS_SAMEROW},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

/// Icon names of the four room-quality sections.
const char* SectionIconName(int nSection) {
    // Takes an index counted from 0, not a marker kind: FillRight subtracts UcebnaSpecialOptimal
    // first. Any other index gives an empty name.
    switch (nSection) {
    case 0: return "vyber_optimal";
    case 1: return "vyber_normal";
    case 2: return "vyber_bad";
    case 3: return "vyber_emergency";
    default: return "";
    }
}

std::string Join(const std::vector<std::string>& parts, const std::string& separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

/// The text split at "\n" (a CR before it is dropped).
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The test includes the end position, so a text ending in a line feed yields a last empty line
    // and an empty text yields one. "a\r\nb" gives "a" and "b": the second search starts at 3,
    // finds no line feed and takes the rest.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// The working list receives the caller's pointers in their order, not copies of the records. The
// selection may be null: the dialog then starts empty and OnOK hands nothing back.
CVyberDlg::CVyberDlg(CRok* pRok, int nKind, CObList* pSelection, int nExtraColumn,
                     const std::string& extraColumnHeader)
    : CMLDialog(IDD_VYBER),
      m_pRok(pRok),
      m_nKind(nKind),
      m_pSelection(pSelection),
      m_nExtraColumn(nExtraColumn),
      m_strExtraHeader(extraColumnHeader) {
    RegisterVyberTemplate();
    BuildCandidates();
    if (m_pSelection)
        for (CObject* p : *m_pSelection) m_working.AddTail(p);

    OnCommandHandler(IDC_VYBER_ALL, BN_CLICKED, [this] { OnAll(); });
    OnCommandHandler(IDC_VYBER_NONE, BN_CLICKED, [this] { OnNone(); });
    OnCommandHandler(IDC_VYBER_SAVED, CBN_SELCHANGE, [this] { OnComboChanged(); });
    OnCommandHandler(IDC_VYBER_SAVE, BN_CLICKED, [this] { OnSave(); });
    OnCommandHandler(IDC_VYBER_DELETE, BN_CLICKED, [this] { OnDeleteSaved(); });
    OnCommandHandler(IDC_VYBER_UP, BN_CLICKED, [this] { OnMove(-1); });
    OnCommandHandler(IDC_VYBER_DOWN, BN_CLICKED, [this] { OnMove(1); });
    OnCommandHandler(IDC_VYBER_ADD_NAMES, BN_CLICKED, [this] { OnAddByNames(); });
    // The four quality buttons share one handler and pass the kind of the marker whose section the
    // selected rooms go to.
    OnCommandHandler(IDC_VYBER_OPTIMAL, BN_CLICKED, [this] { OnSection(UcebnaSpecialOptimal); });
    OnCommandHandler(IDC_VYBER_NORMAL, BN_CLICKED, [this] { OnSection(UcebnaSpecialNormal); });
    OnCommandHandler(IDC_VYBER_BAD, BN_CLICKED, [this] { OnSection(UcebnaSpecialBad); });
    OnCommandHandler(IDC_VYBER_EMERGENCY, BN_CLICKED, [this] { OnSection(UcebnaSpecialEmergency); });
    OnCommandHandler(IDC_VYBER_CANDIDATES, LVN_ITEMCHANGED, [this] { OnLeftItemChanged(); });
    OnCommandHandler(IDC_VYBER_CANDIDATES, NM_LIST_SELCHANGED, [this] { OnLeftSelChanged(); });
    OnCommandHandler(IDC_VYBER_SELECTION, NM_LIST_SELCHANGED, [this] { OnRightSelChanged(); });
    OnCommandHandler(IDC_VYBER_SELECTION, NM_DBLCLK, [this] { OnRightDoubleClick(); });
}

CVyberDlg::~CVyberDlg() {
    // Candidates taken by BuildCandidates are the records in the lists of m_pRok, so this flag
    // must stay off for them.
    if (m_bOwnCandidates) m_candidates.DeleteAll();
}

void CVyberDlg::BuildCandidates() {
    // Without m_pRok the candidate list stays as it is, empty unless the caller fills it.
    if (!m_pRok) return;
    const CFastObList* pList = nullptr;
    switch (m_nKind) {
    case VyberTriedy: pList = &m_pRok->m_lstTriedy; break;
    case VyberUcebne:
    case VyberUcebneSections: pList = &m_pRok->m_lstUcebne; break;
    case VyberUcitelia: pList = &m_pRok->m_lstUcitelia; break;
    case VyberPredmety: pList = &m_pRok->m_lstPredmety; break;
    case VyberZiaci: pList = &m_pRok->m_lstZiaci; break;
    default: return;   // the caller fills m_candidates
    }
    for (CObject* p : *pList) m_candidates.AddTail(p);
    // The markers follow the rooms and are left out where m_pRok has none. IsShownCandidate keeps
    // them off the left list, but the marking in OnInitDialog goes over m_candidates itself and
    // still meets them.
    if (m_nKind == VyberUcebneSections)
        for (int nKind = UcebnaSpecialOptimal; nKind <= UcebnaSpecialEmergency; ++nKind)
            if (CUcebna* pMarker = m_pRok->GetSpecialUcebnaByKind(nKind)) m_candidates.AddTail(pMarker);
}

bool CVyberDlg::IsSectionMarker(const CObject* p) const { return GetUcebnaSectionKind(p) != 0; }

// Decides what the left list shows and also what the All and None buttons, the name search and the
// count in OnSave work on, so a record hidden here is out of reach for all of them.
bool CVyberDlg::IsShownCandidate(const CObject* p) const {
    if (!p || IsSectionMarker(p)) return false;
    if (m_bHideUcebnaKind4)
        if (const auto* pUcebna = DynamicDowncast<CUcebna>(p); pUcebna && pUcebna->m_nSpecialKind == UcebnaSpecialSubject)
            return false;
    return true;
}

// Returns a new vector, so callers can change the marks and m_working while they go through it.
std::vector<CObject*> CVyberDlg::ShownCandidates() const {
    std::vector<CObject*> out;
    for (CObject* p : m_candidates)
        if (IsShownCandidate(p)) out.push_back(p);
    return out;
}

// A store set on the dialog wins over the document. The result is null when there is neither, or
// when the document does not implement the interface, so callers have to test it.
ISavedSelections* CVyberDlg::GetStore() const {
    if (m_pSavedSelections) return m_pSavedSelections;
    return m_pRok ? dynamic_cast<ISavedSelections*>(m_pRok->m_pDocument) : nullptr;
}

std::string CVyberDlg::GetDisplayText(const CObject* pRecord) const {
    // Holds entries only for the section kind, where FillRight stores the icon name of each room;
    // other records give an empty text.
    auto it = m_displayText.find(pRecord);
    return it == m_displayText.end() ? std::string() : it->second;
}

// --- working selection --------------------------------------------------------------------------

void CVyberDlg::AddRecord(CObject* p) {
    // A record already chosen is left alone, so a room keeps the section it is in when it is
    // marked again.
    if (!p || IsSectionMarker(p) || m_working.Contains(p)) return;
    if (m_nKind == VyberUcebneSections) {
        // A new room enters through the optimal section. Here the last argument false puts the
        // room in, while RemoveRecord passes true to take it out. A record that is no room, or a
        // dialog without m_pRok, changes nothing.
        if (auto* pUcebna = DynamicDowncast<CUcebna>(p); pUcebna && m_pRok)
            m_pRok->MoveUcebnaToSection(m_working, pUcebna, UcebnaSpecialOptimal, false);
        return;
    }
    m_working.AddTail(p);
}

void CVyberDlg::RemoveRecord(CObject* p) {
    if (!p) return;
    if (m_nKind == VyberUcebneSections) {
        if (auto* pUcebna = DynamicDowncast<CUcebna>(p); pUcebna && m_pRok)
            m_pRok->MoveUcebnaToSection(m_working, pUcebna, UcebnaSpecialOptimal, true);
        return;
    }
    // Takes out every occurrence, since the caller's list is copied as it stands and may hold a
    // record twice, although AddRecord adds none twice.
    m_working.RemoveAllOf(p);
}

// Changes the set only. The check boxes follow when the caller runs SyncLeftChecks or FillLeft.
void CVyberDlg::SetMark(CObject* p, bool bMark) {
    if (bMark) m_marked.insert(p);
    else m_marked.erase(p);
}

// --- filling ---------------------------------------------------------------------------------------

void CVyberDlg::AddRow(CListCtrlEx& list, CObject* p, const std::string& iconText) {
    // The first column is empty on the left and holds the section icon's name on the right, where
    // OnInitDialog makes it the picture column.
    const int i = list.InsertItem(list.GetItemCount(), iconText);
    // Handlers find the record of a row through this pointer. It is stored even for an object that
    // is no CRokObject, whose text columns stay empty.
    list.SetItemData(i, p);
    if (const auto* pRecord = DynamicDowncast<CRokObject>(p)) {
        // The home, shared and section entries are named by text ids: shown translated.
        const auto* pUcebna = DynamicDowncast<CUcebna>(p);
        const bool bSpecial = pUcebna && pUcebna->IsSpecial();
        list.SetItemText(i, 1, bSpecial ? TranslateText(pRecord->GetName()) : pRecord->GetName());
        list.SetItemText(i, 2, bSpecial ? TranslateText(pRecord->GetShortName()) : pRecord->GetShortName());
        // The test matches the one in OnInitDialog, which creates column 3 only with an extra
        // column set.
        if (m_nExtraColumn != -1) list.SetItemText(i, 3, pRecord->GetColumnTextFor(m_nExtraColumn, m_pColumnContext));
    }
}

void CVyberDlg::FillLeft() {
    m_left.DeleteAllItems();
    for (CObject* p : ShownCandidates()) AddRow(m_left, p, "");
    // The row marks are indexed by row number, so they are reset and set after all rows are in.
    // The first kind colours the highlighted record, the second the special rooms.
    m_left.ResetItemMarks();
    for (int i = 0; i < m_left.GetItemCount(); ++i) {
        CObject* p = m_left.GetItemData(i);
        if (p == m_pHighlighted && p) m_left.m_rowMarks1[static_cast<std::size_t>(i)] = 1;
        if (const auto* pUcebna = DynamicDowncast<CUcebna>(p); pUcebna && pUcebna->m_nSpecialKind != 0)
            m_left.m_rowMarks2[static_cast<std::size_t>(i)] = 1;
    }
    SyncLeftChecks();
    m_left.SelectItems({});
}

void CVyberDlg::SyncLeftChecks() {
    // Goes one way, from m_marked to the check boxes; anything that changes marks in bulk calls
    // this afterwards.
    for (int i = 0; i < m_left.GetItemCount(); ++i) m_left.SetCheck(i, IsMarked(m_left.GetItemData(i)));
    m_left.Invalidate();
}

void CVyberDlg::FillRight() {
    m_right.DeleteAllItems();
    m_displayText.clear();
    // A marker gets no row but switches the section for the rooms after it. With room A, a marker
    // of kind UcebnaSpecialOptimal + 1 and room B in m_working, A shows "vyber_optimal" and B,
    // with nSection 1, "vyber_normal".
    int nSection = 0;   // the first rows belong to the optimal section
    for (CObject* p : m_working) {
        if (const int nMarker = GetUcebnaSectionKind(p)) {
            nSection = nMarker - UcebnaSpecialOptimal;
            continue;
        }
        std::string icon;
        if (m_nKind == VyberUcebneSections) {
            icon = SectionIconName(nSection);
            m_displayText[p] = icon;
        }
        AddRow(m_right, p, icon);
    }
    m_right.ResetItemMarks();
    if (m_nKind == VyberUcebneSections)
        for (int i = 0; i < m_right.GetItemCount(); ++i)
            if (const auto* pUcebna = DynamicDowncast<CUcebna>(m_right.GetItemData(i)); pUcebna && pUcebna->m_nSpecialKind != 0)
                m_right.m_rowMarks2[static_cast<std::size_t>(i)] = 1;
    // Rebuilding drops the selection and so disables the section buttons. A handler that wants
    // rows selected has to select them after this call, as OnMove and SelectRightFromLeft do.
    m_right.SelectItems({});
    UpdateSectionButtons();
}

void CVyberDlg::FillCombo() {
    CDialogControl* pCombo = GetDlgItem(IDC_VYBER_SAVED);
    if (!pCombo) return;
    pCombo->ResetContent();
    const std::string none = LoadResourceString(63193);
    const std::string all = LoadResourceString(63192);
    // Entry 0 is "none" and entry 1 "all"; saved selections start at 2. OnComboChanged and
    // OnDeleteSaved rely on these positions. An empty resource string falls back to the text id.
    pCombo->AddString(TranslateText(none.empty() ? "#1025" : none));
    pCombo->AddString(TranslateText(all.empty() ? "#1297" : all));
    if (ISavedSelections* pStore = GetStore(); pStore && m_nKind >= 0 && m_nKind < VyberOwnList) {
        for (const CSavedSelectionInfo& info : pStore->GetSavedSelections(m_nKind)) {
            // A selection without a name is listed by its summary. The handle in the item data,
            // not the position, identifies it to the store.
            const int i = pCombo->AddString(info.m_strName.empty() ? info.m_strSummary : info.m_strName);
            pCombo->SetItemData(i, static_cast<std::uintptr_t>(info.m_nHandle));
        }
    }
}

// Rows are matched by record pointer because the two lists differ in order and content. A record
// selected on the left but not chosen has no row here and is passed over.
void CVyberDlg::SelectRightFromLeft() {
    std::vector<int> rows;
    const std::vector<int> left = m_left.GetSelectedItems();
    for (int i = 0; i < m_right.GetItemCount(); ++i)
        for (int j : left)
            if (m_left.GetItemData(j) == m_right.GetItemData(i)) rows.push_back(i);
    m_right.SelectItems(rows);
    UpdateSectionButtons();
}

void CVyberDlg::UpdateSectionButtons() {
    // Other kinds return early: their section buttons are hidden by OnInitDialog.
    if (m_nKind != VyberUcebneSections) return;
    const bool bAny = m_right.GetSelectedCount() > 0;
    for (int nId : {IDC_VYBER_OPTIMAL, IDC_VYBER_NORMAL, IDC_VYBER_BAD, IDC_VYBER_EMERGENCY})
        if (CDialogControl* c = GetDlgItem(nId)) c->EnableWindow(bAny);
}

// --- initialisation and OK ----------------------------------------------------------------------------

bool CVyberDlg::OnInitDialog() {
    // Marks: the candidates in the caller's list, or the tutorial's pre-selection.
    m_marked.clear();
    ISavedSelections* pStore = GetStore();
    if (pStore && pStore->IsPreSelection() && m_pSelection) {
        m_pSelection->RemoveAll();
        for (CObject* p : m_candidates)
            if (pStore->IsPreSelected(p)) {
                m_pSelection->AddTail(p);
                m_marked.insert(p);
            }
    } else if (m_pSelection) {
        // Goes through the candidates, so an entry of the caller's list that is no candidate gets
        // no mark; it still has a place in m_working from the constructor.
        for (CObject* p : m_candidates)
            if (m_pSelection->Contains(p)) m_marked.insert(p);
    }
    m_displayText.clear();

    m_left.SetCheckBoxes(true);
    m_left.Attach(this, IDC_VYBER_CANDIDATES);
    m_right.Attach(this, IDC_VYBER_SELECTION);
    m_left.m_bShowSelAlways = m_right.m_bShowSelAlways = true;
    m_right.m_nPictureNameColumn = 0;   // the section pictures of kind 5
    for (CListCtrlEx* pList : {&m_left, &m_right}) {
        pList->m_crMark1 = kHighlightedBack;
        pList->m_crMark2 = kSpecialRoomBack;
        pList->m_bFillLastColumn = true;  // the lists are as wide as the dialog makes them
        pList->InsertColumn(0, "", LVCFMT_LEFT, 30);
        // With an extra column the four columns still fit the list's width beside its scroll bar.
        const bool bExtra = m_nExtraColumn != -1;
        // The widths add up to 30 + 100 + 60 + 115 = 305 with the extra column and 30 + 150 + 80 =
        // 260 without it, in a list 340 wide.
        pList->InsertColumn(1, TranslateText("#2100"), LVCFMT_LEFT, bExtra ? 100 : 150);
        pList->InsertColumn(2, TranslateText("#1647"), LVCFMT_LEFT, bExtra ? 60 : 80);
        if (bExtra) {
            // The extra column holds text, not the records' time-off miniature.
            pList->InsertColumn(3, TranslateText(m_strExtraHeader), LVCFMT_LEFT, 115);
            pList->m_nTimeOffColumn = CListCtrlEx::kNoTimeOffColumn;
        }
    }

    const bool bSections = m_nKind == VyberUcebneSections;
    // The section buttons and the up and down buttons exclude each other: rooms in sections are
    // moved by quality, and OnMove refuses that kind.
    for (int nId : {IDC_VYBER_OPTIMAL, IDC_VYBER_NORMAL, IDC_VYBER_BAD, IDC_VYBER_EMERGENCY})
        if (CDialogControl* c = GetDlgItem(nId)) c->ShowWindow(bSections ? SW_SHOW : SW_HIDE);
    for (int nId : {IDC_VYBER_UP, IDC_VYBER_DOWN})
        if (CDialogControl* c = GetDlgItem(nId)) c->ShowWindow(bSections ? SW_HIDE : SW_SHOW);
    // Without the section buttons a dialog of fixed size is narrower (the automatic layout needs nothing).
    if (!bSections && GetModel().GetSize().cx > 110)
        GetModel().SetSize(CSize(GetModel().GetSize().cx - 110, GetModel().GetSize().cy));

    FillLeft();
    FillRight();
    FillCombo();
    const bool bResult = CMLDialog::OnInitDialog();
    // Set after the base class has initialised the dialog, so that a title given by the caller
    // replaces the template's caption.
    if (!m_strTitle.empty()) SetWindowText(m_strTitle);
    return bResult;
}

void CVyberDlg::OnOK() {
    if (m_pSelection) {
        // The caller's list is rebuilt in the order of m_working, with any section markers in it,
        // so the sections survive into the next run on the same list.
        m_pSelection->RemoveAll();
        for (CObject* p : m_working) m_pSelection->AddTail(p);
    }
    CMLDialog::OnOK();
}

// --- buttons ---------------------------------------------------------------------------------------------

void CVyberDlg::OnAll() {
    // Records chosen before keep their places, since AddRecord skips them; the rest follow in
    // candidate order.
    for (CObject* p : ShownCandidates()) {
        SetMark(p, true);
        AddRecord(p);
    }
    SyncLeftChecks();
    FillRight();
}

void CVyberDlg::OnNone() {
    // Only shown candidates are taken out. A chosen record that the left list does not show stays,
    // unlike with the combo's first entry, which empties m_working.
    for (CObject* p : ShownCandidates()) {
        SetMark(p, false);
        RemoveRecord(p);
    }
    SyncLeftChecks();
    FillRight();
}

void CVyberDlg::OnComboChanged() {
    CDialogControl* pCombo = GetDlgItem(IDC_VYBER_SAVED);
    if (!pCombo) return;
    const int nSel = pCombo->GetCurSel();
    if (nSel < 0) return;
    // Each choice starts from nothing, so entry 0 needs no branch of its own, and a saved
    // selection replaces the current one instead of adding to it.
    m_marked.clear();
    m_working.RemoveAll();
    if (nSel == 1) {
        for (CObject* p : ShownCandidates()) {
            SetMark(p, true);
            AddRecord(p);
        }
    } else if (nSel >= 2) {
        if (ISavedSelections* pStore = GetStore()) {
            // The store fills a separate list, and its members then pass through AddRecord one by
            // one, which drops duplicates and section markers.
            CObList members;
            pStore->ApplySavedSelection(m_nKind, static_cast<int>(pCombo->GetItemData(nSel)), members);
            for (CObject* p : members) {
                SetMark(p, true);
                AddRecord(p);
            }
        }
    }
    FillLeft();
    FillRight();
}

void CVyberDlg::OnSave() {
    std::string name;
    CInputDlg input(&name, TranslateText("#3962"), this);
    if (input.DoModal() != IDOK) return;
    // A selection of nothing or of every candidate is not worth keeping.
    int nRecords = 0;
    // Markers are not counted, as they are no choice of the user's and would spoil the comparison
    // with the candidates. With 5 shown candidates, 3 records are stored, while 0 or 5 are not.
    for (CObject* p : m_working)
        if (!IsSectionMarker(p)) ++nRecords;
    const int nCandidates = static_cast<int>(ShownCandidates().size());
    ISavedSelections* pStore = GetStore();
    if (pStore && m_nKind >= 0 && m_nKind < VyberOwnList && nRecords > 0 && nRecords != nCandidates)
        pStore->AddSavedSelection(m_nKind, name, m_working);
    FillCombo();
    // After the refill no entry is current, so choosing any of them counts as a new choice.
    if (CDialogControl* pCombo = GetDlgItem(IDC_VYBER_SAVED)) pCombo->SetCurSel(-1);
}

void CVyberDlg::OnDeleteSaved() {
    CDialogControl* pCombo = GetDlgItem(IDC_VYBER_SAVED);
    ISavedSelections* pStore = GetStore();
    const int nSel = pCombo ? pCombo->GetCurSel() : -1;
    // Refuses an empty choice (-1) and the fixed entries 0 and 1. An entry from 2 on exists only
    // if FillCombo found a store and accepted the kind, so the kind is not tested again.
    if (nSel < 2 || !pStore) {
        ShowMessageBoxFor(this, MB_OK, "You can delete only customer created selections.");
        return;
    }
    const int nHandle = static_cast<int>(pCombo->GetItemData(nSel));
    std::string name;
    for (const CSavedSelectionInfo& info : pStore->GetSavedSelections(m_nKind))
        if (info.m_nHandle == nHandle) name = info.m_strName;
    const std::string text =
        "Do you really want to delete the selection '" + name + "' from your list of selections?";
    // No and Cancel both keep the selection; only Yes removes it.
    if (ShowMessageBoxFor(this, MB_YESNOCANCEL, text) == IDYES) pStore->RemoveSavedSelection(m_nKind, nHandle);
    FillCombo();
}

void CVyberDlg::OnMove(int nDelta) {
    // In the section kind the neighbour in m_working may be a marker, and swapping with it would
    // shift a section border.
    if (m_nKind == VyberUcebneSections) return;
    const std::vector<int> sel = m_right.GetSelectedItems();
    if (sel.empty()) return;
    CObject* p = m_right.GetItemData(sel.front());
    const int i = m_working.Find(p);
    // Swaps the first selected record with its neighbour; further selected rows stay put. In A, B,
    // C with B selected, -1 gives i = 1, j = 0 and the order B, A, C. For A, j would be -1 and
    // nothing happens.
    const int j = i + nDelta;
    if (i < 0 || j < 0 || j >= m_working.GetCount()) return;
    CObject* pOther = m_working.GetAt(j);
    m_working.SetAt(j, p);
    m_working.SetAt(i, pOther);
    FillRight();
    // FillRight has cleared the selection, so the moved record is selected again and the next
    // click moves it further.
    for (int r = 0; r < m_right.GetItemCount(); ++r)
        if (m_right.GetItemData(r) == p) m_right.SelectItems({r});
}

void CVyberDlg::OnAddByNames() {
    const std::vector<CObject*> candidates = ShownCandidates();
    std::vector<std::string> unmatched;
    std::vector<std::string> ambiguousLines;
    std::vector<std::string> ambiguousNames;
    std::vector<CObject*> matched;
    for (const std::string& raw : SplitLines(GetDlgItemText(IDC_VYBER_NAMES))) {
        // A line may also be a text id, which is translated before the comparison. The comparison
        // itself is exact, so upper and lower case count.
        const std::string line = TrimLabel(TranslateText(raw));
        if (line.empty()) continue;   // an empty line would match every candidate
        // An exact name beats any prefix match. With "Ann" and "Anna" as candidates, "Ann" picks
        // the first, "Anna" the second, and "An" is ambiguous. Prefixes collected before the exact
        // hit are ignored.
        CObject* pExact = nullptr;
        std::vector<CObject*> prefixed;
        for (CObject* p : candidates) {
            const auto* pRecord = DynamicDowncast<CRokObject>(p);
            if (!pRecord) continue;
            if (pRecord->GetName() == line) {
                pExact = p;
                break;
            }
            if (StartsWith(pRecord->GetName(), line)) prefixed.push_back(p);
        }
        if (pExact) {
            matched.push_back(pExact);
        } else if (prefixed.empty()) {
            unmatched.push_back(line);
        } else if (prefixed.size() > 1) {
            ambiguousLines.push_back(line);
            // The cast holds because only records that passed the CRokObject test above get into
            // this vector.
            for (CObject* p : prefixed) ambiguousNames.push_back(static_cast<CRokObject*>(p)->GetName());
        } else {
            matched.push_back(prefixed.front());
        }
    }
    // All lines are matched before anything is added, so one ambiguous or unknown line leaves the
    // selection unchanged. Ambiguous lines are reported first, and unknown ones only once no
    // ambiguous line is left.
    if (!ambiguousLines.empty()) {
        ShowMessageBoxFor(this, MB_OK,
                          Join(ambiguousLines, "|") +
                              "\r\n\r\nwould be assigned to several different objects:\r\n\r\n" +
                              Join(ambiguousNames, ","));
        return;
    }
    if (!unmatched.empty()) {
        ShowMessageBoxFor(this, MB_OK, "Cannot find: " + Join(unmatched, ", "));
        return;
    }
    int nAdded = 0;
    for (CObject* p : matched) {
        // Also catches two lines that lead to the same record: the first adds it, the second is
        // not counted.
        if (m_working.Contains(p)) continue;
        AddRecord(p);
        SetMark(p, true);
        ++nAdded;
    }
    if (nAdded == 0) ShowMessageBoxFor(this, MB_OK, "You already have all these objects in the selection");
    else ShowMessageBoxFor(this, MB_OK, "Added " + std::to_string(nAdded) + " objects");
    SyncLeftChecks();
    FillRight();
}

void CVyberDlg::OnSection(int nSection) {
    if (m_nKind != VyberUcebneSections || !m_pRok) return;
    // The selected rooms are collected from the rows first, then moved in row order; FillRight
    // rebuilds the rows afterwards and leaves none selected.
    std::vector<CUcebna*> rooms;
    for (int i : m_right.GetSelectedItems())
        if (auto* pUcebna = DynamicDowncast<CUcebna>(m_right.GetItemData(i))) rooms.push_back(pUcebna);
    for (CUcebna* pUcebna : rooms) m_pRok->MoveUcebnaToSection(m_working, pUcebna, nSection, false);
    FillRight();
}

// --- grids -----------------------------------------------------------------------------------------------

void CVyberDlg::OnLeftItemChanged() {
    // Only a change of the check box counts here; selection changes come one per user action.
    const unsigned changed = m_left.GetNotifyOldState() ^ m_left.GetNotifyNewState();
    // The bits that differ decide. A check box going from state image 1 to 2 turns 0x1000 into
    // 0x2000, a difference of 0x3000 inside the mask; a selected row differs in 0x2, outside it.
    // Nothing is done while OnRightSelChanged is setting the selection.
    if (!(changed & LVIS_STATEIMAGEMASK) || m_bInSelect) return;
    const int nItem = m_left.GetNotifyItem();
    CObject* p = m_left.GetItemData(nItem);
    if (!p) return;
    const bool bMark = m_left.GetCheck(nItem);
    SetMark(p, bMark);
    if (bMark) AddRecord(p);
    else RemoveRecord(p);
    // The check box already shows the new state, so only the right list is rebuilt. The selection
    // has to be mirrored after that, because the rebuild clears it.
    FillRight();
    SelectRightFromLeft();
}

void CVyberDlg::OnLeftSelChanged() {
    if (m_bInSelect) return;
    const std::vector<int> sel = m_left.GetSelectedItems();
    if (sel.size() > 1) {
        const int nFocus = m_left.GetFocusedItem();
        // Several selected rows all take the mark of the focused row, or of the first selected row
        // when none has the focus. With the focus on a checked row, each of them is checked and
        // added; otherwise each is unchecked and removed.
        const bool bMark = IsMarked(m_left.GetItemData(nFocus >= 0 ? nFocus : sel.front()));
        for (int i : sel) {
            CObject* p = m_left.GetItemData(i);
            SetMark(p, bMark);
            if (bMark) AddRecord(p);
            else RemoveRecord(p);
        }
        SyncLeftChecks();
        FillRight();
    } else {
        // With one row or none selected, no record is added or removed; the combo only loses its
        // current entry.
        FillRight();
        if (CDialogControl* pCombo = GetDlgItem(IDC_VYBER_SAVED)) pCombo->SetCurSel(-1);
    }
    SelectRightFromLeft();
}

void CVyberDlg::OnRightSelChanged() {
    std::vector<int> rows;
    for (int i : m_right.GetSelectedItems())
        for (int j = 0; j < m_left.GetItemCount(); ++j)
            if (m_left.GetItemData(j) == m_right.GetItemData(i)) rows.push_back(j);
    // The flag makes both left handlers ignore what this selection triggers. Otherwise several
    // rows selected on the right would count as a multiple selection on the left, change marks and
    // rebuild the list the user is working in.
    m_bInSelect = true;
    m_left.SelectItems(rows);
    m_bInSelect = false;
    UpdateSectionButtons();
}

void CVyberDlg::OnRightDoubleClick() {
    CObject* p = m_right.GetItemData(m_right.GetNotifyItem());
    // A double click that hits no record does nothing. On a record it undoes the choice on both
    // sides, the mark as well as the entry in m_working.
    if (!p) return;
    SetMark(p, false);
    RemoveRecord(p);
    SyncLeftChecks();
    FillRight();
}
