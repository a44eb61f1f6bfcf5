/*
 * Applies one chosen change to many lessons at once. Filters for subjects, classes and teachers,
 * each either everything or a picked list, decide which lessons are meant; the action list decides
 * what happens to them. The handlers connected in the constructor edit the picked lists and the
 * room list, and UpdateControls then brings the controls into line with that state. OnApply checks
 * the input, gets the lessons from CollectLessons and carries out the action, with ConvertSubject
 * handling the change of subject. An action that is refused or cancelled returns before m_bChanged
 * is set.
 */
#include "records/dlg/CMassChangeDlg.h"

#include <algorithm>
#include <string>

#include "core/StringUtil.h"
#include "lessons/CHodina.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
#include "ui/CVyberDlg.h"

IMPLEMENT_DYNAMIC(CMassChangeDlg, CMLDialog)

namespace {

// The order matters: index k belongs to the special room kind k + 1, and UpdateControls,
// OnSpecialRoom and the constructor all count on it.
constexpr int kMassSpecialRoomIds[4] = {1385, 1386, 1387, 1388};

// Registered once per program run through the static initialiser, however often the dialog is
// constructed.
void RegisterMassChangeTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_MASS_CHANGE;
        t.m_strCaption = "#2785";
        t.m_controls = {
            {1500, EControlKind::GroupBox, "#1397"},
            {IDC_MASS_SUBJECTS_ALL, EControlKind::Radio, "#1398", "", 1500, DCS_GROUPSTART},
            {IDC_MASS_SUBJECTS_CHOSEN, EControlKind::Radio, "#1399", "", 1500, DCS_SAMEROW},
            {IDC_MASS_SUBJECTS_PICK, EControlKind::Button, "#1388", "", 1500, DCS_SAMEROW},
            {IDC_MASS_SUBJECTS_TEXT, EControlKind::Static, "", "", 1500, DCS_NOTRANSLATE},
            {1501, EControlKind::GroupBox, "#1396"},
            {IDC_MASS_CLASSES_ALL, EControlKind::Radio, "#1398", "", 1501, DCS_GROUPSTART},
            {IDC_MASS_CLASSES_CHOSEN, EControlKind::Radio, "#1399", "", 1501, DCS_SAMEROW},
            {IDC_MASS_CLASSES_PICK, EControlKind::Button, "#1329", "", 1501, DCS_SAMEROW},
            {IDC_MASS_CLASSES_TEXT, EControlKind::Static, "", "", 1501, DCS_NOTRANSLATE},
            {1502, EControlKind::GroupBox, "#1038"},
            {IDC_MASS_TEACHERS_ALL, EControlKind::Radio, "#1398", "", 1502, DCS_GROUPSTART},
            {IDC_MASS_TEACHERS_CHOSEN, EControlKind::Radio, "#1399", "", 1502, DCS_SAMEROW},
            {IDC_MASS_TEACHERS_PICK, EControlKind::Button, "#1332", "", 1502, DCS_SAMEROW},
            {IDC_MASS_TEACHERS_TEXT, EControlKind::Static, "", "", 1502, DCS_NOTRANSLATE},
            {IDC_MASS_ACTION, EControlKind::DropDownList, "", "", 0, DCS_NEWCOLUMN},
            {IDC_MASS_ROOMS_SET, EControlKind::Radio, "#1415", "", 0, DCS_GROUPSTART},
            {IDC_MASS_ROOMS_FILL, EControlKind::Radio, "#1416"},
            {IDC_MASS_ROOMS_PICK, EControlKind::Button, "", "", 0, DCS_NOTRANSLATE},
            {kMassSpecialRoomIds[0], EControlKind::Check, "#1067"},
            {kMassSpecialRoomIds[1], EControlKind::Check, "#1068"},
            {kMassSpecialRoomIds[2], EControlKind::Check, "#3773"},
            {kMassSpecialRoomIds[3], EControlKind::Check, "#3774"},
            {IDC_MASS_STUDENTS, EControlKind::Edit, "", "#3496"},
            {IDC_MASS_ONLY_IF, EControlKind::Check, "Only change if originally the lesson was in:"},
            {IDC_MASS_ONLY_IF_TERM, EControlKind::DropDownList},
            {IDC_MASS_DEFINITION, EControlKind::DropDownList},
            {IDC_MASS_COUNT, EControlKind::Edit, "", "#1641"},
            {IDC_MASS_APPLY, EControlKind::Button, "#1070", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1200"},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

// One entry of the action list. nData travels as the entry's item data, so the order of the table
// can change without affecting which action is carried out.
struct SMassChangeActionInfo {
    int nData;
    const char* pszText;
};
// The actions' own texts: "Change" before "Rooms" read "Change Rooms", a button's word before
// a column's heading.
constexpr SMassChangeActionInfo kMassChangeActions[] = {
    {MassChangeRooms, "#6037"},   {MassChangeStudents, "#6038"},   {MassChangeTerm, "#6039"},
    {MassChangeWeek, "#6040"},    {MassChangeDay, "#6041"},        {MassChangeSeminar, "#3852"},
    {MassChangeSubject, "#4271"}, {MassChangeNoTeachers, "#4272"}, {MassChangeDelete, "#4273"},
    {MassChangeCount, "#4274"},
};

/// The text of a label without its trailing colon and blanks.
std::string MassChangeTrimLabel(std::string text) {
    while (!text.empty() && (text.back() == ':' || text.back() == ' ' || text.back() == '.')) text.pop_back();
    // Full stops are stripped as well, in any mix with colons and blanks: "Count. :" becomes
    // "Count". A text made up of such characters alone ends up empty.
    return text;
}

// A lesson reaches its classes in two ways: directly through its seminar classes, or through the
// class that each of its groups belongs to. One match in either list is enough.
bool MassChangeLessonHasClassIn(const CHodina& h, const CObList& classes) {
    for (CObject* p : h.m_lstSeminarTriedy)
        if (classes.Contains(p)) return true;
    for (CObject* p : h.m_lstSkupiny)
        if (const auto* pSkupina = dynamic_cast<const CSkupina*>(p); pSkupina && classes.Contains(pSkupina->m_pTrieda))
            return true;
    return false;
}

// Requests are compared by subject pointer, so it must be the very same subject object.
bool MassChangeStudentRequests(const CZiak& ziak, const CPredmet* pPredmet) {
    for (CObject* p : ziak.m_lstZiakPredmety)
        if (const auto* pRequest = dynamic_cast<const CZiakPredmet*>(p); pRequest && pRequest->m_pPredmet == pPredmet)
            return true;
    return false;
}

void MassChangeDone() { tyvBox(TranslateText("#2787"), "", MB_OK | MB_ICONINFORMATION); }

}  // namespace

CMassChangeDlg::CMassChangeDlg(CRok* pRok, CWnd* pParent) : CMLDialog(IDD_MASS_CHANGE, pParent), m_pRok(pRok) {
    RegisterMassChangeTemplate();
    OnCommandHandler(IDC_MASS_APPLY, BN_CLICKED, [this] { OnApply(); });
    OnCommandHandler(IDC_MASS_SUBJECTS_PICK, BN_CLICKED, [this] { OnPick(VyberPredmety); });
    OnCommandHandler(IDC_MASS_CLASSES_PICK, BN_CLICKED, [this] { OnPick(VyberTriedy); });
    OnCommandHandler(IDC_MASS_TEACHERS_PICK, BN_CLICKED, [this] { OnPick(VyberUcitelia); });
    // Choosing the "chosen" option opens the picker straight away. UpdateControls goes first so
    // that the pick button is already enabled behind it.
    OnCommandHandler(IDC_MASS_SUBJECTS_CHOSEN, BN_CLICKED, [this] {
        UpdateControls();
        OnPick(VyberPredmety);
    });
    OnCommandHandler(IDC_MASS_CLASSES_CHOSEN, BN_CLICKED, [this] {
        UpdateControls();
        OnPick(VyberTriedy);
    });
    OnCommandHandler(IDC_MASS_TEACHERS_CHOSEN, BN_CLICKED, [this] {
        UpdateControls();
        OnPick(VyberUcitelia);
    });
    // Going back to "all" replaces the text but leaves the picked list in place, so the picker
    // starts from the earlier choice when "chosen" is selected again.
    for (int nId : {IDC_MASS_SUBJECTS_ALL, IDC_MASS_CLASSES_ALL, IDC_MASS_TEACHERS_ALL})
        OnCommandHandler(nId, BN_CLICKED, [this, nId] {
            SetDlgItemText(nId == IDC_MASS_CLASSES_ALL    ? IDC_MASS_CLASSES_TEXT
                           : nId == IDC_MASS_SUBJECTS_ALL ? IDC_MASS_SUBJECTS_TEXT
                                                          : IDC_MASS_TEACHERS_TEXT,
                           TranslateText(nId == IDC_MASS_CLASSES_ALL ? "#1868" : "#1297"));
            UpdateControls();
        });
    OnCommandHandler(IDC_MASS_ROOMS_PICK, BN_CLICKED, [this] { OnPickRooms(); });
    // Passes k + 1 because special room kinds count from 1.
    for (int k = 0; k < 4; ++k)
        OnCommandHandler(kMassSpecialRoomIds[k], BN_CLICKED, [this, k] { OnSpecialRoom(k + 1); });
    for (int nId : {IDC_MASS_ROOMS_SET, IDC_MASS_ROOMS_FILL})
        OnCommandHandler(nId, BN_CLICKED, [this] { UpdateControls(); });
    OnCommandHandler(IDC_MASS_ACTION, CBN_SELCHANGE, [this] { UpdateControls(); });
    OnCommandHandler(IDC_MASS_ONLY_IF, BN_CLICKED, [this] { UpdateControls(); });
}

// The base class initialises first; the checks, texts and action entries set afterwards therefore
// stand. No action is selected here, which keeps Apply disabled until the user picks one.
bool CMassChangeDlg::OnInitDialog() {
    if (!m_pRok) {
        EndDialog(IDCANCEL);
        return false;
    }
    CMLDialog::OnInitDialog();
    for (int nId : {IDC_MASS_CLASSES_ALL, IDC_MASS_TEACHERS_ALL, IDC_MASS_SUBJECTS_ALL})
        CheckDlgButton(nId, BST_CHECKED);
    SetDlgItemText(IDC_MASS_CLASSES_TEXT, TranslateText("#1868"));
    SetDlgItemText(IDC_MASS_TEACHERS_TEXT, TranslateText("#1297"));
    SetDlgItemText(IDC_MASS_SUBJECTS_TEXT, TranslateText("#1297"));
    CDialogControl* pActions = GetDlgItem(IDC_MASS_ACTION);
    pActions->ResetContent();
    for (const SMassChangeActionInfo& a : kMassChangeActions) {
        const int n = pActions->AddString(MassChangeTrimLabel(TranslateText(a.pszText)));
        // Stored with the index AddString returned, so text and action stay together wherever the
        // entry was placed.
        pActions->SetItemData(n, static_cast<std::uintptr_t>(a.nData));
    }
    UpdateControls();
    return true;
}

// Answers the action value from the item data, not the list index. -1 stands for no selection or
// no control, and callers treat negative values as "nothing chosen".
int CMassChangeDlg::SelectedAction() const {
    const CDialogControl* pActions = GetDlgItem(IDC_MASS_ACTION);
    const int n = pActions ? pActions->GetCurSel() : -1;
    return n < 0 ? -1 : static_cast<int>(pActions->GetItemData(n));
}

// Derives visibility, ticks, texts and enabled states from the selected action, the radio buttons
// and m_lstUcebne. It can be called at any time and is called after each change to one of these,
// so handlers need not adjust single controls themselves.
void CMassChangeDlg::UpdateControls() {
    const int nAction = SelectedAction();
    const auto show = [this](int nId, bool bShow) { GetDlgItem(nId)->ShowWindow(bShow ? SW_SHOW : SW_HIDE); };
    show(IDC_MASS_ROOMS_SET, nAction == MassChangeRooms);
    show(IDC_MASS_ROOMS_FILL, nAction == MassChangeRooms);
    // OnInitDialog checks neither of these two buttons, so the room picker and the special room
    // boxes appear only after the user has chosen how the rooms are to be applied.
    const bool bRoomMode =
        IsDlgButtonChecked(IDC_MASS_ROOMS_SET) == BST_CHECKED || IsDlgButtonChecked(IDC_MASS_ROOMS_FILL) == BST_CHECKED;
    for (int k = 0; k < 4; ++k) {
        show(kMassSpecialRoomIds[k], nAction == MassChangeRooms && bRoomMode);
        // The tick follows the room list, not the last click. A special room added through the
        // room picker therefore shows as ticked too.
        bool bHas = false;
        for (CObject* p : m_lstUcebne)
            if (const auto* pUcebna = dynamic_cast<const CUcebna*>(p); pUcebna && pUcebna->m_nSpecialKind == k + 1)
                bHas = true;
        CheckDlgButton(kMassSpecialRoomIds[k], bHas ? BST_CHECKED : BST_UNCHECKED);
    }
    show(IDC_MASS_ROOMS_PICK, nAction == MassChangeRooms && bRoomMode);
    // The button lists ordinary rooms only, as special ones are already shown by their check
    // boxes. Rooms "A1" and "B2" give "A1 B2 "; with no ordinary room the button falls back to its
    // standard text.
    std::string rooms;
    for (CObject* p : m_lstUcebne)
        if (const auto* pUcebna = dynamic_cast<const CUcebna*>(p); pUcebna && !pUcebna->IsSpecial())
            rooms += pUcebna->GetShortName() + " ";
    SetDlgItemText(IDC_MASS_ROOMS_PICK, rooms.empty() ? TranslateText("#1019") : rooms);
    show(IDC_MASS_STUDENTS, nAction == MassChangeStudents);
    show(IDC_MASS_COUNT, nAction == MassChangeCount);
    show(IDC_MASS_ONLY_IF, nAction == MassChangeTerm);
    show(IDC_MASS_ONLY_IF_TERM, nAction == MassChangeTerm && IsDlgButtonChecked(IDC_MASS_ONLY_IF) == BST_CHECKED);
    // Terms, weeks and days share this one list, which is why it has to be refilled when the
    // action changes.
    show(IDC_MASS_DEFINITION, nAction == MassChangeTerm || nAction == MassChangeWeek || nAction == MassChangeDay);
    // Refills only when the action differs from the one the lists were filled for. This method
    // also runs when the "only if" box is clicked, and refilling then would throw away the entry
    // the user had selected.
    if (nAction != m_nFilledFor) {
        m_nFilledFor = nAction;
        if (nAction == MassChangeTerm) {
            m_comboDefinition.InitTerms(IDC_MASS_DEFINITION, this, m_pRok, m_pRok->FindTermByIndex(0));
            m_comboOnlyIf.InitTerms(IDC_MASS_ONLY_IF_TERM, this, m_pRok, m_pRok->FindTermByIndex(0));
        } else if (nAction == MassChangeWeek) {
            m_comboDefinition.InitWeeks(IDC_MASS_DEFINITION, this, m_pRok, m_pRok->FindTyzdenByIndex(0));
        } else if (nAction == MassChangeDay) {
            m_comboDefinition.InitDays(IDC_MASS_DEFINITION, this, m_pRok, m_pRok->FindDenByIndex(0));
        }
    }
    // The pick buttons work only while their filter is set to "chosen", since the picked lists are
    // ignored under "all".
    GetDlgItem(IDC_MASS_SUBJECTS_PICK)->EnableWindow(IsDlgButtonChecked(IDC_MASS_SUBJECTS_CHOSEN) == BST_CHECKED);
    GetDlgItem(IDC_MASS_CLASSES_PICK)->EnableWindow(IsDlgButtonChecked(IDC_MASS_CLASSES_CHOSEN) == BST_CHECKED);
    GetDlgItem(IDC_MASS_TEACHERS_PICK)->EnableWindow(IsDlgButtonChecked(IDC_MASS_TEACHERS_CHOSEN) == BST_CHECKED);
    // Apply has nothing to do before a change is chosen.
    if (CDialogControl* pApply = GetDlgItem(IDC_MASS_APPLY)) pApply->EnableWindow(nAction >= 0);
}

// Binds a reference to the member list, and the picker gets its address and works on it directly.
// Any kind other than subjects or classes means teachers, here and in ShowPicked. The text is
// refreshed whatever the picker's result.
void CMassChangeDlg::OnPick(int nKind) {
    CXList& list = nKind == VyberPredmety ? m_lstPredmety : nKind == VyberTriedy ? m_lstTriedy : m_lstUcitelia;
    CVyberDlg dlg(m_pRok, nKind, &list);
    dlg.DoModal();
    ShowPicked(nKind);
}

// Subjects appear by short name, classes and teachers by name, each followed by a blank. Entries
// that are not a CRokObject are left out.
void CMassChangeDlg::ShowPicked(int nKind) {
    const CXList& list = nKind == VyberPredmety ? m_lstPredmety : nKind == VyberTriedy ? m_lstTriedy : m_lstUcitelia;
    std::string text;
    for (CObject* p : list)
        if (const auto* pRecord = dynamic_cast<const CRokObject*>(p))
            text += (nKind == VyberPredmety ? pRecord->GetShortName() : pRecord->GetName()) + " ";
    SetDlgItemText(nKind == VyberPredmety ? IDC_MASS_SUBJECTS_TEXT
                   : nKind == VyberTriedy ? IDC_MASS_CLASSES_TEXT
                                          : IDC_MASS_TEACHERS_TEXT,
                   text);
}

// The picker edits the same list as the special room boxes, so UpdateControls must follow to bring
// both the button text and the ticks up to date.
void CMassChangeDlg::OnPickRooms() {
    CVyberDlg dlg(m_pRok, VyberUcebneSections, &m_lstUcebne);
    dlg.DoModal();
    UpdateControls();
}

// nKind runs from 1 to 4, hence the - 1 for the control id. If the year has no room of that kind,
// nothing is added, and the closing UpdateControls clears the tick again because the list still
// lacks it.
void CMassChangeDlg::OnSpecialRoom(int nKind) {
    const bool bOn = IsDlgButtonChecked(kMassSpecialRoomIds[nKind - 1]) == BST_CHECKED;
    if (bOn) {
        if (CUcebna* pSpecial = m_pRok->GetSpecialUcebnaByKind(nKind)) m_lstUcebne.AddUnique(pSpecial);
    } else {
        // Goes from the end backwards because removing an entry shifts those behind it; a forward
        // loop would skip the one after each removal.
        for (int i = m_lstUcebne.GetCount() - 1; i >= 0; --i)
            if (const auto* p = dynamic_cast<const CUcebna*>(m_lstUcebne.GetAt(i)); p && p->m_nSpecialKind == nKind)
                m_lstUcebne.RemoveAt(i);
    }
    UpdateControls();
}

// Works out the lessons that pass all three filters, in the order of the year's lesson list. The
// result holds plain pointers to lessons the year keeps.
std::vector<CHodina*> CMassChangeDlg::CollectLessons() const {
    CXList subjects;
    CXList classes;
    CXList teachers;
    // Fills local lists, so the picked lists stay untouched and the tests below need not tell
    // "all" from "chosen".
    const auto fill = [](CXList& out, const auto& yearList, const CXList& chosen, bool bAll) {
        if (!bAll) {
            out.AddTail(chosen);
            return;
        }
        for (CObject* p : yearList) out.AddTail(p);
    };
    fill(subjects, m_pRok->m_lstPredmety, m_lstPredmety, IsDlgButtonChecked(IDC_MASS_SUBJECTS_ALL) == BST_CHECKED);
    fill(classes, m_pRok->m_lstTriedy, m_lstTriedy, IsDlgButtonChecked(IDC_MASS_CLASSES_ALL) == BST_CHECKED);
    fill(teachers, m_pRok->m_lstUcitelia, m_lstUcitelia, IsDlgButtonChecked(IDC_MASS_TEACHERS_ALL) == BST_CHECKED);
    std::vector<CHodina*> lessons;
    // A single empty list means no lessons, even under "all": a year without teachers yields an
    // empty result.
    if (subjects.IsEmpty() || classes.IsEmpty() || teachers.IsEmpty()) return lessons;
    // Compares counts and not the radio buttons, so picking all 12 of 12 classes by hand has the
    // same effect as "all".
    const bool bAllClasses = classes.GetCount() == m_pRok->m_lstTriedy.GetCount();
    const bool bAllTeachers = teachers.GetCount() == m_pRok->m_lstUcitelia.GetCount();
    for (CHodina* h : m_pRok->m_lstHodiny) {
        if (!subjects.Contains(h->m_pPredmet)) continue;
        // A lesson with neither groups nor seminar classes can match no class, so it passes only
        // if the filter covers all classes. Lessons without teachers are treated the same way
        // below.
        const bool bNoClass = h->m_lstSkupiny.IsEmpty() && h->m_lstSeminarTriedy.IsEmpty();
        if (!((bNoClass && bAllClasses) || MassChangeLessonHasClassIn(*h, classes))) continue;
        bool bTeacher = h->m_lstUcitelia.IsEmpty() && bAllTeachers;
        // One matching teacher is enough: a lesson taught by A and B is taken when only B was
        // picked.
        for (CObject* p : h->m_lstUcitelia) bTeacher = bTeacher || teachers.Contains(p);
        if (bTeacher) lessons.push_back(h);
    }
    return lessons;
}

// Checks the filters and the action, collects the lessons, then runs one branch of the switch.
// Branches that ask or validate do so before their loop, so returning from them leaves the lessons
// unchanged.
void CMassChangeDlg::OnApply() {
    // A filter set to "chosen" with nothing picked counts as incomplete input and is reported,
    // instead of quietly matching no lesson.
    const bool bEmptyFilter = (IsDlgButtonChecked(IDC_MASS_SUBJECTS_ALL) != BST_CHECKED && m_lstPredmety.IsEmpty()) ||
                              (IsDlgButtonChecked(IDC_MASS_CLASSES_ALL) != BST_CHECKED && m_lstTriedy.IsEmpty()) ||
                              (IsDlgButtonChecked(IDC_MASS_TEACHERS_ALL) != BST_CHECKED && m_lstUcitelia.IsEmpty());
    const int nAction = SelectedAction();
    // A new action with a value above 9 is turned away here until this limit is raised as well.
    if (bEmptyFilter || nAction < 0 || nAction > 9) {
        tyvBox(TranslateText("#2786"), "", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // A separate vector of pointers, not the year's own list, so the loops below do not walk the
    // list that DeleteHodina changes.
    const std::vector<CHodina*> lessons = CollectLessons();
    switch (nAction) {
    case MassChangeRooms: {
        const bool bSet = IsDlgButtonChecked(IDC_MASS_ROOMS_SET) == BST_CHECKED;
        const bool bFill = IsDlgButtonChecked(IDC_MASS_ROOMS_FILL) == BST_CHECKED;
        if (!bSet && !bFill) {
            tyvBox(TranslateText("#3928"), "", MB_OK | MB_ICONINFORMATION);
            return;
        }
        for (CHodina* h : lessons) {
            if (bSet)
                h->SetSameUcebnaForAllSlots(m_lstUcebne);
            else
                h->SetUcebnaFromSelection(m_lstUcebne);
            // Needed after either way of assigning rooms, so it stands outside the branch.
            h->RebuildSlotUcebna();
        }
        break;
    }
    case MassChangeStudents: {
        const std::string text = GetDlgItemText(IDC_MASS_STUDENTS);
        // -1 in both fields is what lessons get for an empty text or "0", because the parser is
        // then skipped. Other texts must parse as a range, or nothing is changed.
        int nFrom = -1;
        int nTo = -1;
        if (!text.empty() && text != "0" && !ParseNumberRange(text, nFrom, nTo)) {
            // Sound handling of a text that is no range: say so and change nothing.
            tyvBox(TranslateText("#3496") + ": " + text, "", MB_OK | MB_ICONWARNING);
            return;
        }
        for (CHodina* h : lessons) {
            h->m_nMinStudents = nFrom;
            h->m_nMaxStudents = nTo;
        }
        break;
    }
    case MassChangeTerm:
    case MassChangeWeek:
    case MassChangeDay: {
        CDialogControl* pCombo = GetDlgItem(IDC_MASS_DEFINITION);
        // The list index is turned into a record through the combo helper that filled the list. If
        // the record is null or of another type, the casts below give null and the lesson's
        // definition is set to null.
        CObject* pEntry = m_comboDefinition.GetRecordAt(pCombo->GetCurSel());
        const bool bOnlyIf = nAction == MassChangeTerm && IsDlgButtonChecked(IDC_MASS_ONLY_IF) == BST_CHECKED;
        CObject* pOnlyIf =
            bOnlyIf ? m_comboOnlyIf.GetRecordAt(GetDlgItem(IDC_MASS_ONLY_IF_TERM)->GetCurSel()) : nullptr;
        // Recognises the year's all-days entry by pointer, and only for the day action; it
        // triggers the extra ModifyHodina call in the loop.
        const bool bAllDays = nAction == MassChangeDay && pEntry && pEntry == m_pRok->FindAllDenEntry();
        for (CHodina* h : lessons) {
            if (nAction == MassChangeTerm) {
                // With the condition on, only lessons whose term definition is exactly the
                // selected entry are changed. If no entry is selected, each lesson is skipped.
                if (bOnlyIf && (!pOnlyIf || h->m_pTermDef != pOnlyIf)) continue;
                h->m_pTermDef = dynamic_cast<CTerm*>(pEntry);
            } else if (nAction == MassChangeWeek) {
                h->m_pTyzdenDef = dynamic_cast<CTyzden*>(pEntry);
            } else {
                h->m_pDenDef = dynamic_cast<CDen*>(pEntry);
            }
            // Runs after the new definition is in place, so that the check sees the changed value.
            h->ValidateTermTyzdenDen();
            // Passes 1 where the count action passes its number per week; subject and length stay
            // the lesson's own.
            if (bAllDays) m_pRok->ModifyHodina(h, false, h->m_pPredmet, 1, h->m_nLength);
        }
        break;
    }
    case MassChangeSeminar:
        for (CHodina* h : lessons) {
            // Must be read before m_nSeminar is set, as the lesson's former state decides below
            // whether it gets a new group number.
            const bool bWasSeminar = h->m_pPredmet && h->IsSeminar();
            h->m_nSeminar = 1;
            // The groups' classes are carried over before the groups are removed, otherwise the
            // lesson would lose its link to them. Two groups of the same class add that class
            // once.
            for (CObject* p : h->m_lstSkupiny)
                if (auto* pSkupina = dynamic_cast<CSkupina*>(p); pSkupina && pSkupina->m_pTrieda)
                    h->m_lstSeminarTriedy.AddUnique(pSkupina->m_pTrieda);
            h->m_lstSkupiny.RemoveAll();
            // A lesson that was already a seminar keeps its number. Others get the next one of
            // their subject: if the highest is 3, the lesson gets 4.
            if (!bWasSeminar && h->m_pPredmet) h->m_nSeminarGroup = h->m_pPredmet->GetMaxSeminarGroup() + 1;
        }
        break;
    case MassChangeSubject:
        if (!ConvertSubject(lessons)) return;
        break;
    case MassChangeNoTeachers:
        if (tyvBox(TranslateText("#4034"), "", MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES) return;
        for (CHodina* h : lessons) {
            // Lessons without groups and seminar classes keep their teachers; without them they
            // would belong to neither a class nor a teacher.
            if (h->m_lstSkupiny.IsEmpty() && h->m_lstSeminarTriedy.IsEmpty()) continue;
            // The link runs both ways. The lesson is taken out of the teachers' lists first,
            // because its own list, cleared afterwards, is what leads to them.
            for (CObject* p : h->m_lstUcitelia)
                if (auto* pUcitel = dynamic_cast<CUcitel*>(p)) pUcitel->m_lstHodiny.RemoveAllOf(h);
            h->m_lstUcitelia.RemoveAll();
        }
        break;
    case MassChangeCount: {
        if (tyvBox(TranslateText("Do you want to change the count per week?"), "", MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        const std::string text = GetDlgItemText(IDC_MASS_COUNT);
        int n = 0;
        // Digits only and at most three characters, so std::stoi can neither fail to parse nor
        // overflow. "7" and "007" are accepted as 7, "51" falls to the range check and "1000" to
        // the length.
        const bool bNumber = !text.empty() &&
                             std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                             text.size() <= 3;
        if (bNumber) n = std::stoi(text);
        if (!bNumber || n < 1 || n > 50) {
            tyvBox(TranslateText("Wrong count per week:") + " " + text, "", MB_OK | MB_ICONWARNING);
            return;
        }
        for (CHodina* h : lessons) m_pRok->ModifyHodina(h, false, h->m_pPredmet, n, h->m_nLength);
        break;
    }
    case MassChangeDelete:
        if (tyvBox(TranslateText("#1648"), "", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
        for (CHodina* h : lessons) m_pRok->DeleteHodina(h, true);
        break;
    default: return;
    }
    // Reached only when a branch ran to its end; refusals and cancelled questions have returned by
    // now.
    m_bChanged = true;
    MassChangeDone();
}

// Replaces one subject by another, both in the given lessons and in the students' requests.
// Answers false when the user cancels or a condition fails, and all these checks come before the
// first change.
bool CMassChangeDlg::ConvertSubject(const std::vector<CHodina*>& lessons) {
    // Looks at the picked list itself, whichever radio button is active, so the subject to be
    // replaced must have been picked even under "all".
    if (m_lstPredmety.GetCount() != 1) {
        tyvBox(TranslateText("Select one subject that you want to eliminate in the list of subjects"), "",
               MB_OK | MB_ICONINFORMATION);
        return false;
    }
    auto* pOld = dynamic_cast<CPredmet*>(m_lstPredmety.GetAt(0));
    tyvBox(TranslateText("Please select second subject to which the selected subject will be converted"), "",
           MB_OK | MB_ICONINFORMATION);
    // A list of its own, so that picking the target does not alter the subject filter.
    CXList chosen;
    CVyberDlg dlg(m_pRok, VyberPredmety, &chosen);
    if (dlg.DoModal() != IDOK) return false;
    if (chosen.GetCount() != 1) {
        tyvBox(TranslateText("Select one subject only"), "", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    auto* pNew = dynamic_cast<CPredmet*>(chosen.GetAt(0));
    if (!pOld || !pNew) return false;
    if (tyvBox(TranslateText("Do you really want to change subject:\n\n") + pOld->GetName() + "->" + pNew->GetName(),
               "", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // A student who requests both subjects would end up with two requests merged into one, so such
    // students are collected by name and the conversion stops before anything is touched.
    std::string both;
    for (CZiak* pZiak : m_pRok->m_lstZiaci)
        if (MassChangeStudentRequests(*pZiak, pNew) && MassChangeStudentRequests(*pZiak, pOld))
            both += pZiak->GetName() + ",";
    if (!both.empty()) {
        tyvBox(TranslateText("There are students with both subjects, the conversion cannot continue.\r\n\r\n") + both,
               "", MB_OK | MB_ICONWARNING);
        return false;
    }
    // The students are gathered beforehand so that requests are not added or removed while the
    // year's request list is being walked. They come from the whole year, not only from the
    // classes in the filter.
    std::vector<CZiak*> students;
    for (CZiakPredmet* pRequest : m_pRok->m_lstZiakPredmety)
        if (pRequest->m_pPredmet == pOld && pRequest->m_pZiak) students.push_back(pRequest->m_pZiak);
    // The order is deliberate: students get the new subject first, then the lessons move, and the
    // old requests go last. At no point is a student without a request for both subjects.
    for (CZiak* pZiak : students) pZiak->GetZiakPredmet(pNew, true);
    // The subject is tested again because the lessons may include others, for example under "all"
    // with one subject still picked. Count and length are passed on unchanged.
    for (CHodina* h : lessons)
        if (h->m_pPredmet == pOld) m_pRok->ModifyHodina(h, false, pNew, h->m_nCount, h->m_nLength);
    for (CZiak* pZiak : students) pZiak->RemoveZiakPredmet(pOld);
    return true;
}
