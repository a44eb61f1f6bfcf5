/*
 * Edits a teacher's names, gender, contract, contacts, bell choice, classes, subjects and rooms,
 * and writes them into the CUcitel whenever the controls are stored, which some buttons do before
 * OK. The name is either one field or four parts, as m_bNameParts in the teacher says; OnSplitName
 * switches to the parts. For a new teacher, typing a name also proposes the short name. Changes of
 * names are gathered in m_bNamesChanged, and both OnOK and OnCancel then call NewChrId. If a
 * linked row is given, it supplies and receives the contacts in the teacher's place.
 */
#include "records/dlg/CUcitelDlg.h"

#include <atomic>

#include "core/Defs.h"
#include "core/PersonName.h"
#include "model/CCustomFields.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "ui/CColorPictureDlg.h"
#include "ui/CCustomFieldsDlg.h"
#include "records/CUcitel.h"
#include "ui/CVyberDlg.h"

IMPLEMENT_DYNAMIC(CUcitelDlg, CMLDialog)

namespace {

// One setting for the whole process, reached through the two functions below. When false, the
// subject controls can still appear, because OnInitDialog also looks for teachers who have
// subjects.
std::atomic<bool> g_bShowQualifiedSubjects{false};

void RegisterUcitelTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_UCITEL;
        t.m_strCaption = "#1048";
        // Controls that apply only in some cases start with DCS_HIDDEN. OnInitDialog reveals the
        // subjects, the option, the number and the bell list; DoDataExchange reveals the linked
        // row's text.
        t.m_controls = {
            {IDC_UCITEL_NAME_LABEL, EControlKind::Static, "#1050"},
            {IDC_UCITEL_NAME, EControlKind::Edit},
            {IDC_UCITEL_SPLIT, EControlKind::Button, "+", "", 0, DCS_NOTRANSLATE | DCS_SAMEROW},
            {IDC_UCITEL_FIRST_LABEL, EControlKind::Static, "#6383"},
            {IDC_UCITEL_FIRST, EControlKind::Edit},
            {IDC_UCITEL_LAST_LABEL, EControlKind::Static, "#6384"},
            {IDC_UCITEL_LAST, EControlKind::Edit},
            {IDC_UCITEL_TITLES_LABEL, EControlKind::Static, "#4046"},
            {IDC_UCITEL_PREFIX, EControlKind::Edit},
            {IDC_UCITEL_SUFFIX, EControlKind::Edit, "", "", 0, DCS_SAMEROW},
            {IDC_UCITEL_SHORT, EControlKind::Edit, "", "#1014"},
            {IDC_UCITEL_MALE, EControlKind::Check, "#1056"},
            {IDC_UCITEL_OPTION, EControlKind::Check, "#2700", "", 0, DCS_HIDDEN},
            {2287, EControlKind::Static, "#3313"},
            {IDC_UCITEL_CONTRACT, EControlKind::Edit},
            {IDC_UCITEL_CONTRACT_NOTE, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE | DCS_SAMEROW},
            {1719, EControlKind::Static, "#3768"},
            {IDC_UCITEL_EMAIL, EControlKind::Edit},
            {5215, EControlKind::Static, "#3769"},
            {IDC_UCITEL_MOBILE, EControlKind::Edit},
            {IDC_UCITEL_ROW_LABEL, EControlKind::Static, "#2706", "", 0, DCS_HIDDEN},
            {IDC_UCITEL_ROW_TEXT, EControlKind::Edit, "", "", 0, DCS_HIDDEN},
            {IDC_UCITEL_NUMBER_LABEL, EControlKind::Static, "#4343", "", 0, DCS_HIDDEN},
            {IDC_UCITEL_NUMBER, EControlKind::Edit, "", "", 0, DCS_HIDDEN},
            {IDC_UCITEL_BELL, EControlKind::DropDownList, "", "", 0, DCS_HIDDEN},
            {1050, EControlKind::GroupBox, "#1052"},
            {IDC_UCITEL_CLASSES_TEXT, EControlKind::Static, "", "", 1050, DCS_NOTRANSLATE},
            {IDC_UCITEL_CLASSES, EControlKind::Button, "#1054", "", 1050},
            {IDC_UCITEL_SUBJECTS_GROUP, EControlKind::GroupBox, "#1053", "", 0, DCS_HIDDEN},
            {IDC_UCITEL_SUBJECTS_TEXT, EControlKind::Static, "", "", IDC_UCITEL_SUBJECTS_GROUP,
             DCS_HIDDEN | DCS_NOTRANSLATE},
            {IDC_UCITEL_SUBJECTS, EControlKind::Button, "#1055", "", IDC_UCITEL_SUBJECTS_GROUP, DCS_HIDDEN},
            {IDC_UCITEL_ROOMS_GROUP, EControlKind::GroupBox, "#1085"},
            {IDC_UCITEL_ROOMS, EControlKind::Button, "", "", IDC_UCITEL_ROOMS_GROUP, DCS_NOTRANSLATE},
            {1051, EControlKind::GroupBox, "#1045"},
            {IDC_UCITEL_COLOUR, EControlKind::Button, "#1054", "", 1051},
            {IDC_OBJECT_COLOR, EControlKind::Button, "", "", 1051, DCS_NOTRANSLATE},
            {IDC_UCITEL_CUSTOM, EControlKind::Button, "#3119"},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1049"},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

/// The first UTF-8 character of the text (empty for an empty text).
std::string FirstChar(const std::string& text) {
    if (text.empty()) return {};
    // The lead byte tells how long the character should be: 0xC4 lies between 0xC0 and 0xE0, so it
    // announces two bytes.
    const auto c = static_cast<unsigned char>(text[0]);
    std::size_t n = 1;
    if (c >= 0xF0) n = 4;
    else if (c >= 0xE0) n = 3;
    else if (c >= 0xC0) n = 2;
    // Takes only continuation bytes (10xxxxxx) and stops at the end of the text, so a cut or
    // broken character gives the bytes that are there. At least one byte is returned for a text
    // that isn't empty, which MakeInitials needs to move on.
    std::size_t i = 1;
    while (i < n && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    return text.substr(0, i);
}

// Removes spaces and tabs at both ends and keeps those inside; a text of blanks alone becomes
// empty.
std::string TrimBlanks(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

bool LanguageShowsOption() {
    const char c = GetLanguageLetter();
    // Language letters are case-sensitive: only these upper-case letters show the option.
    return c == 'H' || c == 'T' || c == 'G' || c == 'E';
}

}  // namespace

void SetShowQualifiedSubjects(bool bShow) { g_bShowQualifiedSubjects = bShow; }
bool GetShowQualifiedSubjects() { return g_bShowQualifiedSubjects; }

// Joins the first character of each word without changing its case. Only a space starts a new
// word, so "Anna Maria" gives "AM" but "Anna-Maria" gives "A". Several spaces in a row add
// nothing.
std::string MakeInitials(const std::string& text) {
    std::string out;
    bool bWordStart = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ') {
            bWordStart = true;
        } else if (bWordStart) {
            const std::string ch = FirstChar(text.substr(i));
            out += ch;
            // The loop adds one itself, so this skips the other bytes of the character: one more
            // for a two-byte letter, none for an ASCII one.
            i += ch.size() - 1;
            bWordStart = false;
        }
    }
    return out;
}

CUcitelDlg::CUcitelDlg(CUcitel* pUcitel, CUcitelLinkedRow* pRow, CWnd* pParent)
    : CMLDialog(IDD_UCITEL, pParent), m_pUcitel(pUcitel), m_pRow(pRow) {
    RegisterUcitelTemplate();
    // Decided once, on opening. Filling in the short name later does not end the proposals, and a
    // teacher who already had one never gets it replaced.
    m_bNewTeacher = pUcitel && pUcitel->m_strShortName.empty();
    // The list has a "none" entry at index 0, so the stored bell is shifted by one: -1 selects
    // entry 0 and 3 selects entry 4. The save shifts it back.
    if (pUcitel) m_nBellSel = pUcitel->m_nBell + 1;
    OnCommandHandler(IDC_UCITEL_NAME, EN_CHANGE, [this] { OnNameChange(); });
    OnCommandHandler(IDC_UCITEL_LAST, EN_CHANGE, [this] { OnNamePartChange(); });
    OnCommandHandler(IDC_UCITEL_FIRST, EN_CHANGE, [this] { OnNamePartChange(); });
    OnCommandHandler(IDC_UCITEL_SPLIT, BN_CLICKED, [this] { OnSplitName(); });
    OnCommandHandler(IDC_UCITEL_CLASSES, BN_CLICKED, [this] { OnEditClasses(); });
    OnCommandHandler(IDC_UCITEL_SUBJECTS, BN_CLICKED, [this] { OnEditSubjects(); });
    OnCommandHandler(IDC_UCITEL_ROOMS, BN_CLICKED, [this] { OnEditClassrooms(); });
    OnCommandHandler(IDC_UCITEL_COLOUR, BN_CLICKED, [this] { OnColour(); });
    // The custom-fields editor saves the controls into the teacher first; the editor
    // itself is opened here once it exists.
    OnCommandHandler(IDC_UCITEL_CUSTOM, BN_CLICKED, [this] { OnCustomFields(); });
}

int CUcitelDlg::NameFormat() const { return m_pUcitel ? m_pUcitel->GetNameFormat() : 0; }

bool CUcitelDlg::ShortNamesRepeatNames() const {
    return m_pUcitel && m_pUcitel->m_pRok && m_pUcitel->m_pRok->m_bShortNamesRepeatNames;
}

// Switches between the single name, with its split button, and the four parts with their labels.
// It changes visibility only; filling the fields is up to the callers.
void CUcitelDlg::ShowNameParts(bool bParts) {
    const int nOne = bParts ? SW_HIDE : SW_SHOW;
    const int nParts = bParts ? SW_SHOW : SW_HIDE;
    for (int nId : {IDC_UCITEL_NAME, IDC_UCITEL_NAME_LABEL})
        if (CDialogControl* p = GetDlgItem(nId)) p->ShowWindow(nOne);
    for (int nId : {IDC_UCITEL_FIRST, IDC_UCITEL_FIRST_LABEL, IDC_UCITEL_LAST, IDC_UCITEL_LAST_LABEL,
                    IDC_UCITEL_PREFIX, IDC_UCITEL_SUFFIX, IDC_UCITEL_TITLES_LABEL})
        if (CDialogControl* p = GetDlgItem(nId)) p->ShowWindow(nParts);
    if (CDialogControl* p = GetDlgItem(IDC_UCITEL_SPLIT)) p->ShowWindow(nOne);
}

// Without a teacher the dialog ends before the base call, whose load would dereference it. The
// rest needs the loaded controls, so it follows that call.
bool CUcitelDlg::OnInitDialog() {
    if (!m_pUcitel) {
        EndDialog(IDCANCEL);
        return false;
    }
    CMLDialog::OnInitDialog();
    CUcitel& u = *m_pUcitel;
    const CRok* pRok = u.m_pRok;
    InitObjectColorButton(&u);
    SetDlgItemText(IDC_UCITEL_CONTRACT_NOTE, "(" + TranslateText("#3170") + ")");

    // The subject controls appear if the setting asks for them or if at least one teacher of the
    // year has subjects; the search stops at the first one found.
    bool bSubjects = GetShowQualifiedSubjects();
    if (!bSubjects && pRok)
        for (const CUcitel* p : pRok->m_lstUcitelia)
            if (p && !p->m_lstPredmety.IsEmpty()) {
                bSubjects = true;
                break;
            }
    for (int nId : {IDC_UCITEL_SUBJECTS_GROUP, IDC_UCITEL_SUBJECTS_TEXT, IDC_UCITEL_SUBJECTS})
        GetDlgItem(nId)->ShowWindow(bSubjects ? SW_SHOW : SW_HIDE);

    GetDlgItem(IDC_UCITEL_OPTION)->ShowWindow(LanguageShowsOption() ? SW_SHOW : SW_HIDE);

    // The list is filled even when it stays hidden, because the save reads its selection back; an
    // empty list would turn the stored bell into -1.
    CDialogControl* pBell = GetDlgItem(IDC_UCITEL_BELL);
    pBell->ResetContent();
    pBell->AddString(TranslateText("#1297"));
    for (int n = 1; n <= 49; ++n) pBell->AddString(TranslateText("#3809") + " " + std::to_string(n));
    // Entries 0 to 49 exist, so a stored bell outside -1 to 48 falls back to entry 0.
    pBell->SetCurSel(m_nBellSel >= 0 && m_nBellSel < pBell->GetCount() ? m_nBellSel : 0);
    pBell->ShowWindow(pRok && pRok->m_bOwnBellTimes ? SW_SHOW : SW_HIDE);

    if (pRok && pRok->UsesNumbers(RokTableTeachers)) {
        GetDlgItem(IDC_UCITEL_NUMBER_LABEL)->ShowWindow(SW_SHOW);
        GetDlgItem(IDC_UCITEL_NUMBER)->ShowWindow(SW_SHOW);
        SetDlgItemText(IDC_UCITEL_NUMBER, u.m_strNumber);
    }

    ShowNameParts(u.m_bNameParts);
    // The parts are filled here and in OnSplitName, not in DoDataExchange, so a later
    // UpdateData(false) leaves what is typed in them alone.
    if (u.m_bNameParts) {
        SetDlgItemText(IDC_UCITEL_FIRST, u.m_strFirstName);
        SetDlgItemText(IDC_UCITEL_LAST, u.m_strLastName);
        SetDlgItemText(IDC_UCITEL_PREFIX, u.m_strNamePrefix);
        SetDlgItemText(IDC_UCITEL_SUFFIX, u.m_strNameSuffix);
    }
    GotoDlgCtrl(u.m_bNameParts ? IDC_UCITEL_FIRST : IDC_UCITEL_NAME);
    return true;
}

// Loads or stores the controls; needs a teacher. The contacts go both ways through DDX_Text, then
// the load branch returns and the code after it is the save.
void CUcitelDlg::DoDataExchange(CDataExchange* pDX) {
    CMLDialog::DoDataExchange(pDX);
    CUcitel& u = *m_pUcitel;
    // With a linked row the e-mail and mobile belong to the row, and the teacher's own contacts
    // are neither shown nor changed.
    if (m_pRow) {
        DDX_Text(pDX, IDC_UCITEL_ROW_TEXT, m_pRow->m_strText);
        DDX_Text(pDX, IDC_UCITEL_EMAIL, m_pRow->m_strEmail);
        DDX_Text(pDX, IDC_UCITEL_MOBILE, m_pRow->m_strMobile);
    } else {
        DDX_Text(pDX, IDC_UCITEL_EMAIL, u.m_strEmail);
        DDX_Text(pDX, IDC_UCITEL_MOBILE, u.m_strMobile);
    }

    if (!pDX->m_bSaveAndValidate) {
        SetDlgItemText(IDC_UCITEL_NAME, u.m_strName);
        SetDlgItemText(IDC_UCITEL_SHORT, u.m_strShortName);
        SetDlgItemText(IDC_UCITEL_SUBJECTS_TEXT, u.GetQualifiedPredmetText());
        SetDlgItemText(IDC_UCITEL_CLASSES_TEXT, u.GetTriedaText());
        // Gender 0 is the ticked box; the save stores 1 for a clear one.
        CheckDlgButton(IDC_UCITEL_MALE, u.m_nGender == 0 ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_UCITEL_OPTION, u.m_nOption2700 ? BST_CHECKED : BST_UNCHECKED);
        // A negative contract means unset and is shown as an empty field, not as a number.
        if (u.m_dContract < 0.0) SetDlgItemText(IDC_UCITEL_CONTRACT, "");
        else SetItemDecimal(IDC_UCITEL_CONTRACT, u.m_dContract);
        if (m_pRow) {
            GetDlgItem(IDC_UCITEL_ROW_TEXT)->ShowWindow(SW_SHOW);
            GetDlgItem(IDC_UCITEL_ROW_LABEL)->ShowWindow(SW_SHOW);
        }
        // The button's caption doubles as the list of rooms; with no rooms it falls back to a
        // fixed text, so that it is never blank.
        const std::string rooms = u.GetUcebne().GetNamesText(", ", true);
        SetDlgItemText(IDC_UCITEL_ROOMS, rooms.empty() ? TranslateText("#1085") : rooms);
        return;
    }

    std::string newName;
    // All four parts are stored before FormatFullName, which takes no arguments and so has only
    // the teacher's fields to build the name from.
    if (u.m_bNameParts) {
        u.m_strFirstName = GetDlgItemText(IDC_UCITEL_FIRST);
        u.m_strLastName = GetDlgItemText(IDC_UCITEL_LAST);
        u.m_strNameSuffix = GetDlgItemText(IDC_UCITEL_SUFFIX);
        u.m_strNamePrefix = GetDlgItemText(IDC_UCITEL_PREFIX);
        newName = u.FormatFullName();
    } else {
        newName = GetDlgItemText(IDC_UCITEL_NAME);
    }
    // Trimmed before the comparison, so blanks typed around an unchanged name do not count as a
    // change. The short name is compared as typed.
    newName = TrimBlanks(newName);
    const std::string newShort = GetDlgItemText(IDC_UCITEL_SHORT);
    // The flag is only ever set, so a change found by an earlier store is still known when the
    // dialog ends.
    if (newName != u.m_strName || newShort != u.m_strShortName) {
        u.m_strName = newName;
        u.m_strShortName = newShort;
        m_bNamesChanged = true;
    }
    u.m_nGender = IsDlgButtonChecked(IDC_UCITEL_MALE) == BST_CHECKED ? 0 : 1;
    u.m_nOption2700 = IsDlgButtonChecked(IDC_UCITEL_OPTION) == BST_CHECKED ? 1 : 0;
    // Zero, a value above the limit, an unreadable text and (unlike a plain read) a
    // negative value leave the contract unset.
    const double dContract = GetItemDecimal(IDC_UCITEL_CONTRACT, false, false, 0.0);
    u.m_dContract = dContract > 0.0 ? dContract : kUnsetDecimal;
    // Reverses the shift made in the constructor: entry 4 gives 3, entry 0 gives -1, and no
    // selection gives -1 as well.
    const int nSel = GetDlgItem(IDC_UCITEL_BELL)->GetCurSel();
    u.m_nBell = nSel < 0 ? -1 : nSel - 1;
    // Without numbering in the year the field was never filled, and reading it would overwrite the
    // stored number with an empty text.
    if (u.m_pRok && u.m_pRok->UsesNumbers(RokTableTeachers)) u.m_strNumber = GetDlgItemText(IDC_UCITEL_NUMBER);
}

// The base call comes first because its store may set m_bNamesChanged. If the dialog has not ended
// after it, neither the id nor the row is touched.
void CUcitelDlg::OnOK() {
    CMLDialog::OnOK();
    if (!IsEnded()) return;
    if (m_bNamesChanged) m_pUcitel->NewChrId();
    // Copied after the store, so the row gets the final name.
    if (m_pRow) m_pRow->m_strName = m_pUcitel->m_strName;
}

// Names may already be in the teacher, through a button that stores the controls or through typing
// a new teacher's name. Cancelling does not put the old ones back, so the id is renewed here too.
void CUcitelDlg::OnCancel() {
    if (m_bNamesChanged) m_pUcitel->NewChrId();
    CMLDialog::OnCancel();
}

// Runs at every change of the name field and, for a new teacher only, writes the short name anew
// from the whole text.
void CUcitelDlg::OnNameChange() {
    if (!m_bNewTeacher) return;
    const std::string text = GetDlgItemText(IDC_UCITEL_NAME);
    // Where the year uses names as short names, the text is copied whole and no gender is guessed.
    if (ShortNamesRepeatNames()) {
        SetDlgItemText(IDC_UCITEL_SHORT, text);
        return;
    }
    SetDlgItemText(IDC_UCITEL_SHORT, MakeInitials(text));
    // GuessGender takes no arguments, so the typed name has to be in the teacher before the call.
    m_pUcitel->m_strName = text;
    m_pUcitel->m_nGender = m_pUcitel->GuessGender();
    CheckDlgButton(IDC_UCITEL_MALE, m_pUcitel->m_nGender == 0 ? BST_CHECKED : BST_UNCHECKED);
    // Set here because the name is already stored: the comparison in DoDataExchange could find it
    // equal and miss the change.
    m_bNamesChanged = true;
}

// The counterpart of OnNameChange for a name in parts. First name "Anna" and last name "Kos" give
// "Kos Anna" where short names repeat names, otherwise the initials "AK".
void CUcitelDlg::OnNamePartChange() {
    if (!m_bNewTeacher) return;
    const std::string first = GetDlgItemText(IDC_UCITEL_FIRST);
    const std::string last = GetDlgItemText(IDC_UCITEL_LAST);
    if (ShortNamesRepeatNames()) {
        SetDlgItemText(IDC_UCITEL_SHORT, last + " " + first);
        return;
    }
    const std::string initials = FirstChar(first) + FirstChar(last);
    SetDlgItemText(IDC_UCITEL_SHORT, initials);
    // Counts as a change once both initials are there. Utf8Length is used because a single
    // accented letter already has a size() of two.
    if (Utf8Length(initials) > 1) m_bNamesChanged = true;
}

// Goes from the single name to the parts; no method here goes back. The flag is set first, so that
// the next store reads the part fields.
void CUcitelDlg::OnSplitName() {
    CUcitel& u = *m_pUcitel;
    u.m_bNameParts = true;
    ShowNameParts(true);
    SplitPersonName(NameFormat(), GetDlgItemText(IDC_UCITEL_NAME), u.m_strFirstName, u.m_strLastName,
                    u.m_strNamePrefix, u.m_strNameSuffix);
    // The controls must receive the parts as well, or the next store would overwrite the teacher's
    // parts with empty fields.
    SetDlgItemText(IDC_UCITEL_FIRST, u.m_strFirstName);
    SetDlgItemText(IDC_UCITEL_LAST, u.m_strLastName);
    SetDlgItemText(IDC_UCITEL_PREFIX, u.m_strNamePrefix);
    SetDlgItemText(IDC_UCITEL_SUFFIX, u.m_strNameSuffix);
    GotoDlgCtrl(IDC_UCITEL_FIRST);
}

// The typed values are stored first because the reload after the picker fills the controls from
// the teacher and would otherwise discard them. The picker works on the teacher's own class list,
// and the reload refreshes the text that shows it.
void CUcitelDlg::OnEditClasses() {
    UpdateData(true);
    CVyberDlg dlg(m_pUcitel->m_pRok, 0, &m_pUcitel->m_lstTriedy);
    dlg.DoModal();
    UpdateData(false);
}

// Same order as in OnEditClasses, with the list of subjects.
void CUcitelDlg::OnEditSubjects() {
    UpdateData(true);
    CVyberDlg dlg(m_pUcitel->m_pRok, 3, &m_pUcitel->m_lstPredmety);
    dlg.DoModal();
    UpdateData(false);
}

void CUcitelDlg::OnEditClassrooms() {
    CVyberDlg dlg(m_pUcitel->m_pRok, 1, &m_pUcitel->GetUcebne());
    // The picker gets the teacher's room list itself, so after an OK the year has to rebuild what
    // it caches about rooms.
    if (dlg.DoModal() == IDOK && m_pUcitel->m_pRok) m_pUcitel->m_pRok->RebuildUcebnaCaches();
    UpdateData(false);
}

// The button is refreshed whatever way the colour dialog ends. The other controls are not
// reloaded, so typed text stays.
void CUcitelDlg::OnColour() {
    CColorPictureDlg dlg(m_pUcitel);
    dlg.DoModal();
    InitObjectColorButton(m_pUcitel);
}

void CUcitelDlg::OnCustomFields() {
    // The controls go into the teacher first, so the fields dialog works on what is typed.
    if (!UpdateData(true)) return;
    // The fields are created on first use. The second test covers a creation that left none, in
    // which case no dialog opens. The teacher keeps ownership, and the dialog gets a plain
    // pointer.
    if (!m_pUcitel->m_pCustomFields) m_pUcitel->CreateCustomFields(CustomFieldTableTeachers);
    if (!m_pUcitel->m_pCustomFields) return;
    CCustomFieldsDlg dlg(m_pUcitel->m_pCustomFields.get(), 0, this);
    dlg.DoModal();
}
