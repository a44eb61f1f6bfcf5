/*
 * Runs the dialogs that define a year's week, term and day sets, with one pair of dialog classes
 * serving all three kinds. The CRok methods open the list dialog, which works directly on the
 * year: changing the count, adding, editing and deleting take effect at once, and m_bChanged
 * collects whether anything happened. The list rows carry raw pointers to the year's entries, so
 * the list is refilled after each change. The edit dialog writes into the entry it was given only
 * when OK passes its checks; a new entry joins the year after that.
 */
#include "wizard/dlg/CObdobiaDefDlg.h"

#include <string>
#include <vector>

#include "model/CRok.h"
#include "model/PositionMask.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "wizard/dlg/CPeriodsDlg.h"

IMPLEMENT_DYNAMIC(CObdobiaDefDlg, CMLDialog)
IMPLEMENT_DYNAMIC(CObdobieEditDlg, CMLDialog)

namespace {

/// The texts of one kind of entries.
struct SObdobiaTexts {
    const char* pszCaption;      ///< the definitions dialog
    const char* pszCount;        ///< the count's label
    const char* pszCountAsk;     ///< "Change the number of ... from %s to %s?"
    const char* pszEditCaption;  ///< the edit dialog
    const char* pszMembers;      ///< the frame of the single entries
    // The count's list offers 1 up to this number.
    int nMaxCount;
};

// A kind that is neither terms nor days gets the week texts. The tables are static, so the
// returned reference stays valid after the call.
const SObdobiaTexts& TextsOfKind(int nKind) {
    static const SObdobiaTexts weeks{"#6705", "#6708", "#6723", "#6725", "#6711", CRok::kMaxWeeks};
    static const SObdobiaTexts terms{"#6706", "#6709", "#6724", "#6726", "#6712", CRok::kMaxTerms};
    static const SObdobiaTexts days{"#6707", "#6710", "#3613", "#6727", "#6713", kMaxDays};
    return nKind == ObdobieTerms ? terms : nKind == ObdobieDays ? days : weeks;
}

/// Single entries in a row of the edit dialog.
constexpr int kMembersPerRow = 4;

/// The translated text with its two "%s" replaced by the texts.
std::string FormatTwoTexts(const char* textId, const std::string& a, const std::string& b) {
    std::string text = TranslateText(textId);
    // Each pass replaces the first "%s" still in the text, so the order of the arguments matters:
    // "from %s to %s" with "3" and "5" becomes "from 3 to 5". A translation with fewer places
    // simply leaves the rest out.
    for (const std::string* p : {&a, &b})
        if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, *p);
    return text;
}

std::string ObdobiaTrim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    // A text of blanks only ends here, because substr with a start of npos would throw.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

/// The single entries of the list, by index (null where the list has none).
std::vector<const CObdobie*> SingleEntries(const CRok& rok, int nKind) {
    // Sized by the year's count and not by the list, so a slot stays null when its single entry is
    // missing; callers show the number in its place.
    std::vector<const CObdobie*> singles(static_cast<std::size_t>(rok.GetObdobieCount(nKind)), nullptr);
    if (const CFastObList* pList = rok.GetObdobieList(nKind))
        for (int i = 0; i < pList->GetCount(); ++i) {
            const auto* p = DynamicDowncast<CObdobie>(pList->GetAt(i));
            // Other types and indexes outside the count are skipped, and of two entries with the
            // same index the first one wins.
            if (p && p->m_nTyp == ObdobieSingle && p->m_nIndex >= 0 && p->m_nIndex < static_cast<int>(singles.size()) &&
                !singles[static_cast<std::size_t>(p->m_nIndex)])
                singles[static_cast<std::size_t>(p->m_nIndex)] = p;
        }
    return singles;
}

/// The short names (else the names) of the single entries of the mask, joined by " + ".
std::string MaskText(const std::vector<const CObdobie*>& singles, int nMask) {
    std::string text;
    // The mask is one int, hence the stop at 32 entries. With the short names A, B, C and the
    // indexes 0 and 2 set, the text becomes "A + C"; if the entry at index 2 is missing, it
    // becomes "A + 3".
    for (std::size_t i = 0; i < singles.size() && i < 32; ++i) {
        if ((nMask & IndexToMask(static_cast<int>(i))) == 0) continue;
        if (!text.empty()) text += " + ";
        const CObdobie* p = singles[i];
        text += !p ? std::to_string(i + 1) : !p->GetShortName().empty() ? p->GetShortName() : p->GetName();
    }
    return text;
}

}  // namespace

// --- the year's dialogs --------------------------------------------------------------------

bool CRok::ShowTyzdenDefDialog() {
    CObdobiaDefDlg dlg(this, ObdobieWeeks);
    dlg.DoModal();
    // The result does not depend on how the dialog was closed, since its changes are already in
    // the year by then.
    return dlg.m_bChanged;
}

bool CRok::ShowTermDefDialog() {
    CObdobiaDefDlg dlg(this, ObdobieTerms);
    dlg.DoModal();
    return dlg.m_bChanged;
}

bool CRok::ShowDenDefDialog() {
    CObdobiaDefDlg dlg(this, ObdobieDays);
    dlg.DoModal();
    return dlg.m_bChanged;
}

// --- the definitions dialog ------------------------------------------------------------------

CObdobiaDefDlg::CObdobiaDefDlg(CRok* pRok, int nKind, CWnd* pParent)
    : CMLDialog(IDD_OBDOBIA_DEF, pParent), m_pRok(pRok), m_nKind(nKind) {
    // One template for the three kinds: its texts are those of the kind opened last.
    const SObdobiaTexts& texts = TextsOfKind(nKind);
    // Row 0 stands for a count of 1, so the rest of the dialog converts with count - 1 and row +
    // 1.
    std::vector<std::string> counts;
    for (int i = 1; i <= texts.nMaxCount; ++i) counts.push_back(std::to_string(i));
    CDialogTemplate t;
    t.m_nId = IDD_OBDOBIA_DEF;
    t.m_strCaption = texts.pszCaption;
    t.m_controls = {
        // The list is as wide as the field column: the count's list gives the column its width.
        {IDC_OBDOBIA_COUNT, EControlKind::DropDownList, "", texts.pszCount, 0, 0, counts, CRect(0, 0, 360, 0)},
        {IDC_OBDOBIA_LIST, EControlKind::ListBox, "", "#6730", 0, 0, {}, CRect(0, 0, 360, 260)},
        // The list's buttons in a row under it: a column of their own beside the list took a
        // share of the width as large as the list's, and the dialog ran across the screen.
        {IDC_OBDOBIA_NEW, EControlKind::Button, "#1401"},
        {IDC_OBDOBIA_EDIT, EControlKind::Button, "#1402", "", 0, DCS_SAMEROW},
        {IDC_OBDOBIA_DELETE, EControlKind::Button, "#1403", "", 0, DCS_SAMEROW},
        {IDOK, EControlKind::Button, "#1200", "", 0, DCS_DEFAULT},
    };
    RegisterDialogTemplate(t);
    OnCommandHandler(IDC_OBDOBIA_COUNT, CBN_SELCHANGE, [this] { OnCountChanged(); });
    OnCommandHandler(IDC_OBDOBIA_LIST, LBN_SELCHANGE, [this] { EnableButtons(); });
    OnCommandHandler(IDC_OBDOBIA_LIST, LBN_DBLCLK, [this] { OnEdit(); });
    OnCommandHandler(IDC_OBDOBIA_NEW, BN_CLICKED, [this] { OnNew(); });
    OnCommandHandler(IDC_OBDOBIA_EDIT, BN_CLICKED, [this] { OnEdit(); });
    OnCommandHandler(IDC_OBDOBIA_DELETE, BN_CLICKED, [this] { OnDelete(); });
}

std::string CObdobiaDefDlg::EntryText(const CRok& rok, const CObdobie& entry) {
    std::string text = entry.GetName();
    if (!entry.GetShortName().empty() && entry.GetShortName() != entry.GetName())
        text += " (" + entry.GetShortName() + ")";
    // The entry of all and the single ones are told by their names alone; only sets get their
    // members listed.
    if (entry.m_nTyp == ObdobieAll || entry.m_nTyp == ObdobieSingle) return text;
    const std::vector<const CObdobie*> singles = SingleEntries(rok, entry.GetKind());
    // A mask holds entries together ("W1 + W3"); "or" stands between the alternatives.
    std::string members;
    for (int nMask : entry.m_masks) {
        if (!members.empty()) members += TranslateText("#6721");
        members += MaskText(singles, nMask);
    }
    // A set "Odd" with the short name "O" and one mask of W1 and W3 gives "Odd (O): W1 + W3". A
    // set without masks ends after its names, with no colon.
    return members.empty() ? text : text + ": " + members;
}

bool CObdobiaDefDlg::OnInitDialog() {
    // The other methods use m_pRok without asking, so a dialog without a year ends before its
    // controls are filled.
    if (!m_pRok) {
        EndDialog(IDCANCEL);
        return false;
    }
    CMLDialog::OnInitDialog();
    GetDlgItem(IDC_OBDOBIA_COUNT)->SetCurSel(m_pRok->GetObdobieCount(m_nKind) - 1);
    FillList(nullptr);
    return true;
}

void CObdobiaDefDlg::FillList(const CObdobie* pSelect) {
    CDialogControl* pList = GetDlgItem(IDC_OBDOBIA_LIST);
    pList->ResetContent();
    int nSelect = -1;
    if (const CFastObList* pEntries = m_pRok->GetObdobieList(m_nKind))
        for (int i = 0; i < pEntries->GetCount(); ++i) {
            auto* p = DynamicDowncast<CObdobie>(pEntries->GetAt(i));
            if (!p) continue;
            // The row number comes from AddString and not from i, because list objects that are no
            // CObdobie are left out and the two can drift apart.
            const int n = pList->AddString(EntryText(*m_pRok, *p));
            pList->SetItemDataPtr(n, p);
            if (p == pSelect) nSelect = n;
        }
    // With nothing to select this is -1, which clears the selection; the buttons are then set to
    // match it.
    pList->SetCurSel(nSelect);
    EnableButtons();
}

// The pointer belongs to the year and is good only while that entry exists, which is why a
// deletion must be followed by FillList.
CObdobie* CObdobiaDefDlg::SelectedEntry() const {
    const CDialogControl* pList = GetDlgItem(IDC_OBDOBIA_LIST);
    const int n = pList ? pList->GetCurSel() : -1;
    return n >= 0 ? static_cast<CObdobie*>(pList->GetItemDataPtr(n)) : nullptr;
}

void CObdobiaDefDlg::EnableButtons() {
    const CObdobie* p = SelectedEntry();
    GetDlgItem(IDC_OBDOBIA_EDIT)->EnableWindow(p != nullptr);
    // The entry of all and the single entries belong to the cycle itself and follow the count, so
    // only sets can be deleted. OnDelete checks the same again.
    GetDlgItem(IDC_OBDOBIA_DELETE)->EnableWindow(p && p->m_nTyp != ObdobieAll && p->m_nTyp != ObdobieSingle);
}

void CObdobiaDefDlg::OnCountChanged() {
    CDialogControl* pCombo = GetDlgItem(IDC_OBDOBIA_COUNT);
    const int nOld = m_pRok->GetObdobieCount(m_nKind);
    const int nNew = pCombo->GetCurSel() + 1;
    // No selection gives -1 + 1 = 0 and is ignored, as is choosing the count already in force.
    if (nNew < 1 || nNew == nOld) return;
    // SetObdobieCounts takes all three counts together, so the two kinds not edited here pass
    // their present values.
    const int nTerms = m_nKind == ObdobieTerms ? nNew : m_pRok->GetTermCount();
    const int nWeeks = m_nKind == ObdobieWeeks ? nNew : m_pRok->GetTyzdenCount();
    const int nDays = m_nKind == ObdobieDays ? nNew : m_pRok->GetDenCount();
    // Starting from the year's own counts keeps the fields that this dialog does not change, such
    // as the number of periods.
    CRok::SCalendarCounts counts = m_pRok->GetCalendarCounts();
    counts.nTerms = nTerms;
    counts.nWeeks = nWeeks;
    counts.nDays = nDays;
    // The question comes before anything is changed and is asked for a larger count too; the
    // sentence about cards is added only when some would be taken off.
    if (!AskBeforeCut(FormatTwoTexts(TextsOfKind(m_nKind).pszCountAsk, std::to_string(nOld), std::to_string(nNew)),
                      m_pRok->CountKartaOutsideTheCalendar(counts))) {
        // Refused: the combo already shows the new number, so it goes back to the old one. A count
        // of 5 is row 4.
        pCombo->SetCurSel(nOld - 1);
        return;
    }
    if (m_pRok->SetObdobieCounts(nTerms, nWeeks, nDays)) {
        m_bChanged = true;
        // The cards can be taken off only after the new counts hold, because they are judged
        // against the year's calendar.
        TellCardsTakenOff(m_pRok->TakeOffKartaOutsideTheDays());
    }
    // Read back from the year, so the combo shows the count in force even when SetObdobieCounts
    // returned false. The refill also drops rows whose entries went with the old count.
    pCombo->SetCurSel(m_pRok->GetObdobieCount(m_nKind) - 1);
    FillList(nullptr);
}

// The entry belongs to this method until AddObdobie. It gets its owner and a set's type before the
// edit dialog opens, because the dialog takes the kind from the entry and allows members to be
// chosen only for a set.
void CObdobiaDefDlg::OnNew() {
    CObdobie* pEntry = CRok::NewObdobie(m_nKind);
    if (!pEntry) return;
    pEntry->AttachOwner(m_pRok);
    pEntry->m_nTyp = ObdobieCombination;
    CObdobieEditDlg dlg(m_pRok, pEntry, this);
    // Nothing has reached the year yet, so giving up only needs the entry deleted.
    if (dlg.DoModal() != IDOK || !dlg.m_bChanged) {
        delete pEntry;
        return;
    }
    m_pRok->AddObdobie(pEntry);
    m_pRok->SetModified();
    m_bChanged = true;
    FillList(pEntry);
}

void CObdobiaDefDlg::OnEdit() {
    CObdobie* pEntry = SelectedEntry();
    if (!pEntry) {
        tyvBox(TranslateText("#1633"), "", MB_OK);
        return;
    }
    CObdobieEditDlg dlg(m_pRok, pEntry, this);
    // The dialog has written into the entry itself, so there is nothing to copy back. An OK
    // without a difference leaves the year unmarked.
    if (dlg.DoModal() != IDOK || !dlg.m_bChanged) return;
    m_pRok->SetModified();
    m_bChanged = true;
    // The row's text is built from the names and masks, so the list is rebuilt and the same entry
    // selected again.
    FillList(pEntry);
}

void CObdobiaDefDlg::OnDelete() {
    CObdobie* pEntry = SelectedEntry();
    if (!pEntry) {
        tyvBox(TranslateText("#1633"), "", MB_OK);
        return;
    }
    if (pEntry->m_nTyp == ObdobieAll || pEntry->m_nTyp == ObdobieSingle) {
        tyvBox(TranslateText("#6720"), "", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // A set that lessons have stays: the user gives them another one first (the lesson's
    // cards are placed by it).
    if (const int nUsers = m_pRok->CountHodinyUsingObdobie(pEntry); nUsers > 0) {
        tyvBox(FormatTranslated("#6718", std::to_string(nUsers)), "", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (tyvBox(FormatTranslated("#6719", pEntry->GetName()), "", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // When the year refuses, the list and m_bChanged stay as they are. After a success pEntry must
    // not be used again, and the refill removes the row that still holds it.
    if (!m_pRok->DeleteObdobie(pEntry)) return;
    m_bChanged = true;
    FillList(nullptr);
}

// --- one entry -------------------------------------------------------------------------------

CObdobieEditDlg::CObdobieEditDlg(CRok* pRok, CObdobie* pEntry, CWnd* pParent)
    : CMLDialog(IDD_OBDOBIE_EDIT, pParent), m_pRok(pRok), m_pEntry(pEntry) {
    // The template holds a check box per single entry of the year, so it is made each time.
    const int nKind = pEntry ? pEntry->GetKind() : ObdobieWeeks;
    const SObdobiaTexts& texts = TextsOfKind(nKind);
    constexpr int kMembersGroup = 2398;
    CDialogTemplate t;
    t.m_nId = IDD_OBDOBIE_EDIT;
    t.m_strCaption = texts.pszEditCaption;
    t.m_controls.push_back({IDC_OBDOBIE_NAME, EControlKind::Edit, "", "#1013"});
    t.m_controls.push_back({IDC_OBDOBIE_SHORT, EControlKind::Edit, "", "#1014"});
    t.m_controls.push_back({kMembersGroup, EControlKind::GroupBox, texts.pszMembers});
    if (pRok) {
        const std::vector<const CObdobie*> singles = SingleEntries(*pRok, nKind);
        for (std::size_t i = 0; i < singles.size(); ++i) {
            const std::string name = singles[i] ? singles[i]->GetName() : std::to_string(i + 1);
            // The id carries the index, and OnInitDialog and OnOK find the boxes by it. Four boxes
            // share a row: index 3 stays beside index 2, while index 4 (id 2404) starts the next
            // row. The names are the year's own texts and so are not translated.
            t.m_controls.push_back({IDC_OBDOBIE_MEMBER0 + static_cast<int>(i), EControlKind::Check, name, "",
                                    kMembersGroup, DCS_NOTRANSLATE | (i % kMembersPerRow != 0 ? DCS_SAMEROW : 0u)});
        }
    }
    t.m_controls.push_back({IDC_OBDOBIE_TOGETHER, EControlKind::Radio, "#6714", "", kMembersGroup, DCS_GROUPSTART});
    t.m_controls.push_back({IDC_OBDOBIE_ANY_ONE, EControlKind::Radio, "#6715", "", kMembersGroup, DCS_SAMEROW});
    t.m_controls.push_back({IDC_OBDOBIE_NOTE, EControlKind::Static, "#6722"});
    t.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
    t.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1007"});
    RegisterDialogTemplate(t);
}

// Zero without a year or an entry, so the loops over the check boxes do nothing.
int CObdobieEditDlg::Count() const { return m_pRok && m_pEntry ? m_pRok->GetObdobieCount(m_pEntry->GetKind()) : 0; }

// Decides both whether the boxes are enabled and whether OnOK reads them, so a locked set cannot
// change its members. A set of several sets is neither of the two types and stays locked as well.
bool CObdobieEditDlg::MembersEditable() const {
    // The cards of a lesson are placed by its set: what the set holds stays while lessons have it.
    return m_pEntry && (m_pEntry->m_nTyp == ObdobieCombination || m_pEntry->m_nTyp == ObdobieAnyOne) &&
           m_pRok->CountHodinyUsingObdobie(m_pEntry) == 0;
}

bool CObdobieEditDlg::OnInitDialog() {
    if (!m_pRok || !m_pEntry) {
        EndDialog(IDCANCEL);
        return false;
    }
    GetDlgItem(IDC_OBDOBIE_NAME)->LimitText(255);
    GetDlgItem(IDC_OBDOBIE_SHORT)->LimitText(25);
    CMLDialog::OnInitDialog();
    SetDlgItemText(IDC_OBDOBIE_NAME, m_pEntry->GetName());
    SetDlgItemText(IDC_OBDOBIE_SHORT, m_pEntry->GetShortName());
    // A box is ticked when any alternative holds its entry. A set of "1 and 3 together" and one of
    // "either 1 or 3" therefore tick the same boxes; the radio buttons tell them apart.
    const int nUnion = m_pEntry->GetMaskUnion();
    const bool bEditable = MembersEditable();
    for (int i = 0; i < Count(); ++i) {
        CheckDlgButton(IDC_OBDOBIE_MEMBER0 + i, (nUnion & IndexToMask(i)) != 0 ? 1 : 0);
        GetDlgItem(IDC_OBDOBIE_MEMBER0 + i)->EnableWindow(bEditable);
    }
    CheckRadioButton(IDC_OBDOBIE_TOGETHER, IDC_OBDOBIE_ANY_ONE,
                     m_pEntry->m_nTyp == ObdobieAnyOne ? IDC_OBDOBIE_ANY_ONE : IDC_OBDOBIE_TOGETHER);
    for (int nId : {IDC_OBDOBIE_TOGETHER, IDC_OBDOBIE_ANY_ONE}) GetDlgItem(nId)->EnableWindow(bEditable);
    // Why the entries cannot be chosen: the entry belongs to the cycle, or lessons have it.
    const bool bCycleEntry = m_pEntry->m_nTyp != ObdobieCombination && m_pEntry->m_nTyp != ObdobieAnyOne;
    SetDlgItemText(IDC_OBDOBIE_NOTE, bEditable ? std::string() : TranslateText(bCycleEntry ? "#6722" : "#6728"));
    GetDlgItem(IDC_OBDOBIE_NOTE)->ShowWindow(bEditable ? SW_HIDE : SW_SHOW);
    GotoDlgCtrl(IDC_OBDOBIE_NAME);
    return true;
}

void CObdobieEditDlg::OnOK() {
    std::string name = ObdobiaTrim(GetDlgItemText(IDC_OBDOBIE_NAME));
    std::string shortName = ObdobiaTrim(GetDlgItemText(IDC_OBDOBIE_SHORT));
    if (name.empty()) {
        tyvBox(TranslateText("#6716"), "", MB_OK | MB_ICONWARNING);
        GotoDlgCtrl(IDC_OBDOBIE_NAME);
        return;
    }
    if (shortName.empty()) shortName = name;
    // These start as the entry's present values, so when the members are locked the comparison
    // below finds no difference in them and they are written back unchanged.
    int nTyp = m_pEntry->m_nTyp;
    std::vector<int> masks = m_pEntry->m_masks;
    if (MembersEditable()) {
        std::vector<int> chosen;
        for (int i = 0; i < Count(); ++i)
            if (IsDlgButtonChecked(IDC_OBDOBIE_MEMBER0 + i)) chosen.push_back(i);
        if (chosen.empty()) {
            tyvBox(TranslateText("#6717"), "", MB_OK | MB_ICONWARNING);
            return;
        }
        masks.clear();
        // With the indexes 0 and 2 chosen, "any one" stores two masks of one entry each, while
        // "together" stores a single mask holding both. EntryText and the lessons' sets rely on
        // that difference.
        if (IsDlgButtonChecked(IDC_OBDOBIE_ANY_ONE)) {
            // Any one of them: one alternative per chosen entry.
            nTyp = ObdobieAnyOne;
            for (int i : chosen) masks.push_back(IndexToMask(i));
        } else {
            nTyp = ObdobieCombination;
            int nMask = 0;
            for (int i : chosen) nMask |= IndexToMask(i);
            masks.push_back(nMask);
        }
    }
    // Only a real difference sets m_bChanged; the callers use it to decide whether the year is
    // modified and, for a new entry, whether it is kept.
    if (name != m_pEntry->GetName() || shortName != m_pEntry->GetShortName() || nTyp != m_pEntry->m_nTyp ||
        masks != m_pEntry->m_masks) {
        m_pEntry->SetName(name);
        m_pEntry->SetShortName(shortName);
        m_pEntry->m_nTyp = nTyp;
        // Only a single entry has a place in the cycle; any other type carries -1.
        m_pEntry->m_nIndex = nTyp == ObdobieSingle ? m_pEntry->m_nIndex : -1;
        m_pEntry->m_masks = masks;
        m_bChanged = true;
    }
    CMLDialog::OnOK();
}
