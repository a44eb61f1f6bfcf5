/*
 * Edits one lesson in a dialog whose handlers write straight into the CHodina they were given;
 * EditLessonOfYear therefore passes a working copy and applies it to the year only after IDOK.
 * OnInitDialog fills the combos from the lesson, and a change handler first updates the lesson and
 * then calls the filling and layout methods that read it. Texts, minutes and the student range
 * reach the lesson through DoDataExchange, while the count, term and week are stored in OnOK. The
 * order of the calls matters, because some update methods read combos back into the lesson.
 */
#include "lessons/dlg/CHodinaDlg.h"

#include <algorithm>
#include <array>
#include <memory>

#include "core/CFastObList.h"
#include "core/StringUtil.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CMHodina.h"
#include "lessons/dlg/CSpojeneTriedyDlg.h"
#include "lessons/dlg/CViacUcebniDlg.h"
#include "model/CCustomFields.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "model/CSettings.h"
#include "model/RokTypes.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/dlg/CDelenieDlg.h"
#include "students/dlg/CSpojeneTriedyViacDlg.h"
#include "ui/CCustomFieldsDlg.h"
#include "ui/CVyberDlg.h"
#include "ui/HelpLinks.h"

IMPLEMENT_DYNAMIC(CHodinaDlg, CMLRATDialog)

namespace {

/// The room-kind boxes of the first room slot, for kinds 1..4.
constexpr std::array<int, 4> kHodinaDlgKindBoxes = {IDC_HODINA_HOME, IDC_HODINA_SHARED, IDC_HODINA_TEACHER_ROOMS,
                                                    IDC_HODINA_SUBJECT_ROOMS};
// Index i belongs to room kind i + 1, as in kHodinaDlgKindBoxes, so both arrays must keep the same
// order.
constexpr std::array<const char*, 4> kHodinaDlgKindTexts = {"#1067", "#1068", "#3773", "#3774"};
// The seminar combo offers the groups 1 to this number, and lessons with a group number outside
// that range are left out of its descriptions.
constexpr int kHodinaDlgSeminarGroups = 200;
// The entries carry the captions of lengths 1 to 8, but the index itself is stored in m_nLength,
// so the lesson holds 0 to 7.
constexpr int kHodinaDlgLengths = 8;

// Registers the template once, through the initialisation of the static local. Many controls start
// hidden, because the fill and layout methods decide from the lesson and the year which of them
// apply.
void RegisterHodinaTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_HODINA;
        t.m_strCaption = "#1059";
        t.m_controls = {
            {IDC_HODINA_TEACHER, EControlKind::DropDownList, "", "#1071", 0, DCS_OWNERDRAWITEMS},
            {IDC_HODINA_TEACHERS, EControlKind::Button, "#1064", "", 0, DCS_SAMEROW | DCS_NOTRANSLATE},
            {IDC_HODINA_TEACHERS_TEXT, EControlKind::Static, "", "", 0, DCS_HIDDEN | DCS_NOTRANSLATE},
            {IDC_HODINA_SUBJECT, EControlKind::DropDownList, "", "#1072", 0, DCS_OWNERDRAWITEMS},
            {IDC_HODINA_OWN_TEXT, EControlKind::Edit, "", "", 0, DCS_SAMEROW | DCS_HIDDEN},
            {IDC_HODINA_TEXT1, EControlKind::Edit, "", "", 0, DCS_SAMEROW | DCS_HIDDEN},
            {IDC_HODINA_TEXT0, EControlKind::Edit, "", "", 0, DCS_SAMEROW | DCS_HIDDEN},
            {IDC_HODINA_SEMINAR_LABEL, EControlKind::Static, "#6391", "", 0, DCS_HIDDEN},
            {IDC_HODINA_SEMINAR, EControlKind::DropDownList, "", "", 0, DCS_HIDDEN | DCS_NOTRANSLATE},
            {IDC_HODINA_CLASS, EControlKind::DropDownList, "", "#1074", 0, DCS_OWNERDRAWITEMS},
            {IDC_HODINA_JOINED, EControlKind::Button, "#1066", "", 0, DCS_SAMEROW | DCS_NOTRANSLATE},
            {IDC_HODINA_GROUPS_TEXT, EControlKind::Static, "", "", 0, DCS_HIDDEN | DCS_NOTRANSLATE},
            {IDC_HODINA_GROUP_LABEL, EControlKind::Static, "#1076"},
            {IDC_HODINA_GROUP, EControlKind::DropDownList, "", "", 0, DCS_NOTRANSLATE},
            {IDC_HODINA_DIVIDE, EControlKind::Button, "#1065", "", 0, DCS_SAMEROW},
            {IDC_HODINA_RANGE_LABEL, EControlKind::Static, "#6386", "", 0, DCS_HIDDEN},
            {IDC_HODINA_RANGE, EControlKind::Edit, "", "", 0, DCS_HIDDEN},
            {IDC_HODINA_RANGE_ROOM, EControlKind::Static, "", "", 0, DCS_SAMEROW | DCS_HIDDEN | DCS_NOTRANSLATE},
            {IDC_HODINA_COUNT_LABEL, EControlKind::Static, "#6388"},
            {IDC_HODINA_COUNT, EControlKind::ComboBox, "", "", 0, DCS_NOTRANSLATE},
            {IDC_HODINA_COUNT_NUMBER, EControlKind::Edit, "", "", 0, DCS_HIDDEN | DCS_DISABLED},
            {IDC_HODINA_LENGTH, EControlKind::DropDownList, "", "#1073", 0, DCS_NOTRANSLATE},
            {IDC_HODINA_TERM, EControlKind::DropDownList, "", "#6389", 0, DCS_OWNERDRAWITEMS},
            {IDC_HODINA_WEEK, EControlKind::DropDownList, "", "#6390", 0, DCS_OWNERDRAWITEMS},
            {IDC_HODINA_MORE_WEEKS, EControlKind::Button, "#3765", "", 0, DCS_HIDDEN},
            {IDC_HODINA_DAY, EControlKind::DropDownList, "", "", 0, DCS_OWNERDRAWITEMS | DCS_HIDDEN | DCS_DISABLED},
            {IDC_HODINA_MINUTES_LABEL, EControlKind::Static, "#6392", "", 0, DCS_HIDDEN},
            {IDC_HODINA_MINUTES, EControlKind::Edit, "", "", 0, DCS_HIDDEN},
            {IDC_HODINA_ROOMS_GROUP, EControlKind::GroupBox, "#1085"},
            {IDC_HODINA_HOME, EControlKind::Check, "#1067", "", IDC_HODINA_ROOMS_GROUP, DCS_MANUAL | DCS_NOTRANSLATE},
            {IDC_HODINA_SHARED, EControlKind::Check, "#1068", "", IDC_HODINA_ROOMS_GROUP, DCS_MANUAL | DCS_NOTRANSLATE},
            {IDC_HODINA_TEACHER_ROOMS, EControlKind::Check, "#3773", "", IDC_HODINA_ROOMS_GROUP,
             DCS_MANUAL | DCS_NOTRANSLATE},
            {IDC_HODINA_SUBJECT_ROOMS, EControlKind::Check, "#3774", "", IDC_HODINA_ROOMS_GROUP,
             DCS_MANUAL | DCS_NOTRANSLATE},
            {IDC_HODINA_ROOMS, EControlKind::Button, "#1069", "", IDC_HODINA_ROOMS_GROUP, DCS_NOTRANSLATE},
            {IDC_HODINA_MORE_ROOMS, EControlKind::Button, "#2523", "", IDC_HODINA_ROOMS_GROUP,
             DCS_SAMEROW | DCS_NOTRANSLATE},
            {IDC_HODINA_DISTRIB, EControlKind::Check, "#4044", "", 0, DCS_HIDDEN},
            {IDC_HODINA_REFERENCE, EControlKind::DropDownList, "", "", 0, DCS_HIDDEN},
            {IDC_HODINA_CUSTOM, EControlKind::Button, "#3119", "", 0, DCS_HIDDEN},
            {IDC_HODINA_HELP, EControlKind::Button, "#3050", "", 0, DCS_SAMEROW},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1007"},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

/// The most frequent value below 10 of the subject's lessons (ties: the lower value); nKind 0
/// keeps lessons whose first group is an entire-class group, 1 the others, any other all.
int HodinaDlgSubjectGuess(const CPredmet& predmet, int nKind, bool bCount) {
    // One counter for each value from 0 to 9; lessons with any other value have no influence.
    std::array<int, 10> counts{};
    if (predmet.m_pRok)
        for (CHodina* p : predmet.m_pRok->m_lstHodiny) {
            // The kind of a lesson is read from its first group, so lessons without groups have to
            // be skipped before GetAt(0).
            if (p->m_pPredmet != &predmet || p->m_lstSkupiny.IsEmpty()) continue;
            const bool bEntire = static_cast<const CSkupina*>(p->m_lstSkupiny.GetAt(0))->m_bEntireClass != 0;
            if ((nKind == 0 && !bEntire) || (nKind == 1 && bEntire)) continue;
            // For the count, a lesson weighs as much as it has cards, but at least 1. One lesson
            // of count 4 with 4 cards beats three lessons of count 1 with one card each, by 4 to
            // 3. For the length each lesson weighs 1.
            const int nValue = bCount ? p->m_nCount : p->m_nLength;
            // The count is weighed by the cards, as the classes' card lists hold them.
            if (nValue >= 0 && nValue < 10)
                counts[static_cast<std::size_t>(nValue)] += bCount ? std::max(1, p->m_lstKarty.GetCount()) : 1;
        }
    // -1 means that nothing was counted. The strict comparison below keeps the earlier value on a
    // tie, so equal counters for 1 and 2 give 1.
    int nBest = -1;
    for (int i = 0; i < 10; ++i)
        if (counts[static_cast<std::size_t>(i)] > 0 &&
            (nBest < 0 || counts[static_cast<std::size_t>(i)] > counts[static_cast<std::size_t>(nBest)]))
            nBest = i;
    // A count of 0 is no useful proposal and becomes 1, as does an empty result. For the length, 0
    // is an ordinary value, the first entry of the combo, and also the answer when nothing was
    // counted.
    if (bCount) return nBest >= 1 && nBest <= 9 ? nBest : 1;
    return nBest >= 0 ? nBest : 0;
}

}  // namespace

// The lesson is kept by pointer and changed directly, so the caller must keep it alive while the
// dialog runs. The year is taken from it, and OnInitDialog cancels if either is null. pRecord is
// used in OnOK, which asks before accepting a lesson that does not contain it.
CHodinaDlg::CHodinaDlg(CHodina* pHodina, CRokObject* pRecord, int bNew, CWnd* pParent)
    : CMLRATDialog(IDD_HODINA, pParent),
      m_pHodina(pHodina),
      m_pRecord(pRecord),
      m_bNew(bNew ? 1 : 0),
      m_pRok(pHodina ? pHodina->m_pRok : nullptr) {
    RegisterHodinaTemplate();
    OnCommandHandler(IDC_HODINA_TEACHER, CBN_SELCHANGE, [this] { OnTeacherChange(); });
    OnCommandHandler(IDC_HODINA_TEACHER, CBN_DROPDOWN, [this] { m_comboUcitel.OnDropDown(); });
    OnCommandHandler(IDC_HODINA_TEACHERS, BN_CLICKED, [this] { OnTeachers(); });
    OnCommandHandler(IDC_HODINA_SUBJECT, CBN_SELCHANGE, [this] { OnSubjectChange(); });
    OnCommandHandler(IDC_HODINA_CLASS, CBN_SELCHANGE, [this] { OnClassChange(); });
    OnCommandHandler(IDC_HODINA_GROUP, CBN_SELCHANGE, [this] { OnGroupChange(); });
    OnCommandHandler(IDC_HODINA_DIVIDE, BN_CLICKED, [this] { OnDivide(); });
    OnCommandHandler(IDC_HODINA_JOINED, BN_CLICKED, [this] { OnJoinedClasses(); });
    OnCommandHandler(IDC_HODINA_ROOMS, BN_CLICKED, [this] { OnRooms(); });
    OnCommandHandler(IDC_HODINA_MORE_ROOMS, BN_CLICKED, [this] { OnMoreRooms(); });
    // The four boxes share one handler. The index is captured by value because the handler runs
    // long after the loop has ended, and kinds count from 1.
    for (int i = 0; i < 4; ++i)
        OnCommandHandler(kHodinaDlgKindBoxes[static_cast<std::size_t>(i)], BN_CLICKED,
                         [this, i] { OnRoomKind(i + 1); });
    OnCommandHandler(IDC_HODINA_SEMINAR, CBN_SELCHANGE, [this] { OnSeminarGroupChange(); });
    // A combo box reports a new selection before its edit field takes over the chosen text. The
    // text is therefore stripped at once and again from a posted message, which is handled after
    // the combo has finished.
    const auto stripLater = [this] {
        PostMessage(WM_HODINA_STRIP_COUNT);
        StripCountTab();
    };
    OnCommandHandler(IDC_HODINA_COUNT, CBN_EDITCHANGE, stripLater);
    OnCommandHandler(IDC_HODINA_COUNT, CBN_SELCHANGE, stripLater);
    OnCommandHandler(IDC_HODINA_COUNT, CBN_CLOSEUP, stripLater);
    OnMessageHandler(WM_HODINA_STRIP_COUNT, [this](std::uintptr_t, std::intptr_t) -> std::intptr_t {
        StripCountTab();
        return 0;
    });
    OnCommandHandler(IDC_HODINA_HELP, BN_CLICKED, [] { OpenHelpLink("?dlg_lesson_edit"); });
    OnCommandHandler(IDC_HODINA_MORE_WEEKS, BN_CLICKED, [] { OpenHelpLink("?more_weeks"); });
    OnCommandHandler(IDC_HODINA_CUSTOM, BN_CLICKED, [this] { OnCustomFields(); });
}

bool CHodinaDlg::OnInitDialog() {
    // Everything below dereferences the lesson and the year, so the dialog ends here without them.
    if (!m_pHodina || !m_pRok) {
        EndDialog(IDCANCEL);
        return false;
    }
    CHodina& h = *m_pHodina;
    m_comboUcitel.Attach(this, IDC_HODINA_TEACHER, m_pRok);
    if (CDialogControl* pCount = GetDlgItem(IDC_HODINA_COUNT)) pCount->SetDroppedWidth(150);
    if (CDialogControl* pGroup = GetDlgItem(IDC_HODINA_GROUP)) pGroup->SetDroppedWidth(150);

    const bool bOwnTexts = m_pRok->m_bOwnSubjectText;
    for (int nId : {IDC_HODINA_OWN_TEXT, IDC_HODINA_TEXT1, IDC_HODINA_TEXT0})
        GetDlgItem(nId)->ShowWindow(bOwnTexts ? SW_SHOW : SW_HIDE);
    // The texts are filled in even when their fields are hidden, because DoDataExchange stores all
    // three back regardless of visibility and blank fields would erase the lesson's texts.
    SetDlgItemText(IDC_HODINA_OWN_TEXT, h.m_strOwnSubjectText);
    SetDlgItemText(IDC_HODINA_TEXT1, h.m_strAltCardText1);
    SetDlgItemText(IDC_HODINA_TEXT0, h.m_strAltCardText0);

    // The default rooms have to be in the lesson before the captions, boxes and room texts are
    // read from it.
    if (m_bNew) h.SetDefaultUcebnaSlot();
    const bool bOneTermWeek = m_pRok->GetTermCount() == 1 && m_pRok->GetTyzdenCount() == 1;
    GetDlgItem(IDC_HODINA_MORE_WEEKS)->ShowWindow(bOneTermWeek ? SW_SHOW : SW_HIDE);

    // The group combo lists the groups of the class selected in the class combo, so the class
    // combo has to be filled before it.
    FillUcitelCombo();
    FillTriedaCombo();
    FillSkupinaCombo();
    FillTriedaCombo();
    FillPredmetCombo();
    m_comboTerms.InitTerms(IDC_HODINA_TERM, this, m_pRok, h.m_pTermDef);
    m_comboWeeks.InitWeeks(IDC_HODINA_WEEK, this, m_pRok, h.m_pTyzdenDef);
    m_comboDays.InitDays(IDC_HODINA_DAY, this, m_pRok, h.m_pDenDef);
    FillDlzkaCombo();
    // This reads the subject and length combos back into the lesson before it decides anything, so
    // both must already show the lesson's values.
    UpdateZiakCountVisibility();
    FillSeminarGroupCombo();

    CMLRATDialog::OnInitDialog();
    // A new lesson is no lesson being edited: the title says so.
    if (m_bNew) SetWindowText(TranslateText("#1058"));
    UpdateUcebnaKindCaptions();
    UpdateLayout();
    if (m_pRefCombo) m_comboUcitel.MatchItemHeight(m_pRefCombo);

    if (m_pRok->GetTyzdenCount() == 1) GetDlgItem(IDC_HODINA_WEEK)->ShowWindow(SW_HIDE);
    if (m_pRok->GetTermCount() == 1) GetDlgItem(IDC_HODINA_TERM)->ShowWindow(SW_HIDE);

    // The list offers the digits 0 to 9 and then the short names of the days. The lesson's own
    // count text is put in after the list has been refilled.
    CDialogControl* pCount = GetDlgItem(IDC_HODINA_COUNT);
    pCount->ResetContent();
    for (int i = 0; i <= 9; ++i) pCount->AddString(std::to_string(i));
    for (CDen* p : m_pRok->m_lstDni) pCount->AddString(p->GetShortName());
    ShowCountText();

    const bool bMinutes = m_pRok->m_bLessonMinutes;
    GetDlgItem(IDC_HODINA_MINUTES_LABEL)->ShowWindow(bMinutes ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_HODINA_MINUTES)->ShowWindow(bMinutes ? SW_SHOW : SW_HIDE);
    // A negative value means that no minutes are set and shows as an empty field; DoDataExchange
    // turns an empty field back into -1.
    if (h.m_nMinutes >= 0)
        SetItemNumber(IDC_HODINA_MINUTES, h.m_nMinutes);
    else
        SetDlgItemText(IDC_HODINA_MINUTES, "");

    const bool bCustom = h.m_pCustomFields && h.m_pCustomFields->GetCount() > 0;
    GetDlgItem(IDC_HODINA_CUSTOM)->ShowWindow(bCustom ? SW_SHOW : SW_HIDE);
    StripCountTab();
    // The buttons stay push buttons like OK: they keep the layout's spacing from their
    // fields, and the rooms button grows with the rooms it names instead of cutting them.
    GotoDlgCtrl(IDC_HODINA_TEACHER);
    return true;
}

// --- filling -------------------------------------------------------------------------------------

void CHodinaDlg::FillUcitelCombo() {
    CDialogControl* pCombo = m_comboUcitel.GetControl();
    if (!pCombo) return;
    pCombo->ResetContent();
    // The combo can show a single teacher, so the first one of the lesson stands for the list.
    CObject* pFirst = m_pHodina->m_lstUcitelia.IsEmpty() ? nullptr : m_pHodina->m_lstUcitelia.GetAt(0);
    int nSelected = -1;
    for (CUcitel* p : m_pRok->m_lstUcitelia) {
        const int n = pCombo->AddString(p->GetName() + " (" + p->GetShortName() + ")");
        pCombo->SetItemDataPtr(n, p);
        if (p == pFirst) nSelected = n;
    }
    const int nNone = pCombo->AddString(TranslateText("#3118"));
    pCombo->SetItemData(nNone, 0);
    // An existing lesson without a teacher shows the "#3118" entry. A new one starts with nothing
    // selected, and OnOK refuses that until the user has picked an entry, if only the one for no
    // teacher.
    if (!pFirst && !m_bNew) nSelected = nNone;
    pCombo->SetCurSel(nSelected);
    m_comboUcitel.m_nRemembered = nSelected;
    m_comboUcitel.m_pPredmet = m_pHodina->m_pPredmet;
}

// A lesson's class comes from its first seminar class, or else from the class of its first group.
// With neither, no class is passed to the combo.
void CHodinaDlg::FillTriedaCombo() {
    CTrieda* pSelected = nullptr;
    if (!m_pHodina->m_lstSeminarTriedy.IsEmpty())
        pSelected = static_cast<CTrieda*>(m_pHodina->m_lstSeminarTriedy.GetAt(0));
    else if (!m_pHodina->m_lstSkupiny.IsEmpty())
        pSelected = static_cast<CSkupina*>(m_pHodina->m_lstSkupiny.GetAt(0))->m_pTrieda;
    m_comboTriedy.m_bNoneLast = true;
    m_comboTriedy.InitClasses(this, m_pRok, pSelected, true, TranslateText("#2825"));
    // Nothing is selected for a new lesson without a class, so that the extra entry does not look
    // like a choice already made.
    if (!pSelected && m_bNew && m_comboTriedy.GetControl()) m_comboTriedy.GetControl()->SetCurSel(-1);
}

// Null when nothing is selected or the chosen entry has no class record. FillSkupinaCombo hides
// the group fields in that case, and the handlers treat it as no class.
CTrieda* CHodinaDlg::GetSelectedTrieda() const {
    const CDialogControl* pCombo = m_comboTriedy.GetControl();
    return pCombo ? DynamicDowncast<CTrieda>(m_comboTriedy.GetRecordAt(pCombo->GetCurSel())) : nullptr;
}

// Lists the groups of the selected class, leaving out the automatic ones, and ends with an entry
// for a seminar. Item data is a group pointer except in that last entry, which holds
// kHodinaSeminarEntry, so readers must test for the marker before they use the pointer.
void CHodinaDlg::FillSkupinaCombo() {
    CTrieda* pTrieda = GetSelectedTrieda();
    CDialogControl* pCombo = GetDlgItem(IDC_HODINA_GROUP);
    const bool bShow = pTrieda != nullptr;
    for (int nId : {IDC_HODINA_GROUP, IDC_HODINA_DIVIDE, IDC_HODINA_GROUP_LABEL})
        GetDlgItem(nId)->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    if (!bShow) return;
    pCombo->ResetContent();
    int nSelected = -1;
    for (CObject* p : pTrieda->m_lstSkupiny) {
        auto* pSkupina = static_cast<CSkupina*>(p);
        if (pSkupina->m_bAutomatic) continue;
        const int n = pCombo->AddString(TranslateText(pSkupina->GetName()) + " (" + pSkupina->GetPeriodsPerWeekText() + ")");
        pCombo->SetItemDataPtr(n, pSkupina);
        // If the lesson has several groups of this class, the first one found is selected.
        if (nSelected < 0 && m_pHodina->m_lstSkupiny.Contains(pSkupina)) nSelected = n;
    }
    const int nSeminar = pCombo->AddString(LoadResourceTextOr(63227, "#2609"));
    pCombo->SetItemData(nSeminar, kHodinaSeminarEntry);
    // A class in the lesson's seminar list overrides a group found above.
    if (m_pHodina->m_lstSeminarTriedy.Contains(pTrieda)) nSelected = nSeminar;
    pCombo->SetCurSel(nSelected >= 0 ? nSelected : 0);
}

void CHodinaDlg::FillPredmetCombo() {
    m_comboPredmety.InitSubjects(IDC_HODINA_SUBJECT, this, m_pRok, m_pHodina->m_pPredmet);
    FillSeminarGroupCombo();
}

// Shown only for a seminar lesson with a subject, since group numbers are counted per subject.
// Filling can also change the lesson, because a missing number is assigned here.
void CHodinaDlg::FillSeminarGroupCombo() {
    CHodina& h = *m_pHodina;
    const bool bShow = h.m_pPredmet && h.IsSeminar();
    GetDlgItem(IDC_HODINA_SEMINAR)->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_HODINA_SEMINAR_LABEL)->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    if (!bShow) return;
    // -1 stands for a number not yet given. The lesson gets the next one after the subject's
    // highest, so 3 in use gives 4.
    if (h.m_nSeminarGroup == -1) h.m_nSeminarGroup = h.m_pPredmet->GetMaxSeminarGroup() + 1;
    // The subject's seminar lessons by group number, to describe each entry.
    std::vector<std::vector<CHodina*>> groups(kHodinaDlgSeminarGroups + 1);
    for (CObject* p : h.m_pPredmet->m_lstHodiny) {
        auto* pLesson = static_cast<CHodina*>(p);
        if (pLesson->IsSeminar() && pLesson->m_nSeminarGroup >= 1 &&
            pLesson->m_nSeminarGroup <= kHodinaDlgSeminarGroups)
            groups[static_cast<std::size_t>(pLesson->m_nSeminarGroup)].push_back(pLesson);
    }
    CDialogControl* pCombo = GetDlgItem(IDC_HODINA_SEMINAR);
    pCombo->ResetContent();
    for (int n = 1; n <= kHodinaDlgSeminarGroups; ++n) {
        const std::vector<CHodina*>& lessons = groups[static_cast<std::size_t>(n)];
        std::string described;
        if (!lessons.empty()) {
            // A temporary CMHodina gathers the lessons of the group, and its text is taken only
            // after they have all been added and the lists and periods recalculated.
            CMHodina descriptor;
            for (CHodina* p : lessons) descriptor.AddHodina(p);
            descriptor.Recalculate(CMHodina::kValidLists | CMHodina::kValidPeriods);
            described = descriptor.GetText(2, 2);
        }
        std::string text = std::to_string(n) + " ";
        // Group 5 with two lessons reads "5 2x " followed by their description, with one lesson "5
        // " and the description, and an unused group shows just its number.
        if (lessons.size() > 1) text += std::to_string(lessons.size()) + "x ";
        pCombo->AddString(text + described);
    }
    // The entries start at group 1, so the index is one less than the number; OnSeminarGroupChange
    // does the reverse.
    pCombo->SetCurSel(h.m_nSeminarGroup - 1);
}

void CHodinaDlg::FillDlzkaCombo() {
    CDialogControl* pCombo = GetDlgItem(IDC_HODINA_LENGTH);
    pCombo->ResetContent();
    for (int n = 1; n <= kHodinaDlgLengths; ++n) pCombo->AddString(CHodina::GetLengthCaption(n));
    const int nLength = m_pHodina->m_nLength;
    pCombo->SetCurSel(nLength >= 0 && nLength < kHodinaDlgLengths ? nLength : 0);
}

void CHodinaDlg::ShowCountText() { SetDlgItemText(IDC_HODINA_COUNT, m_pHodina->GetCountText()); }

// Keeps what follows the first tab: "Mon", a tab and "2" become "2". A text without a tab is left
// alone, which is why the handlers can call this both at once and later.
void CHodinaDlg::StripCountTab() {
    const std::string text = GetDlgItemText(IDC_HODINA_COUNT);
    const std::size_t n = text.find('\t');
    if (n != std::string::npos) SetDlgItemText(IDC_HODINA_COUNT, text.substr(n + 1));
}

// --- layout --------------------------------------------------------------------------------------

void CHodinaDlg::UpdateLayout() {
    CHodina& h = *m_pHodina;
    // The combo holds one teacher. With two or more it is hidden, and the button beside it carries
    // all the names in place of its usual caption.
    const bool bOneTeacher = h.m_lstUcitelia.GetCount() < 2;
    GetDlgItem(IDC_HODINA_TEACHER)->ShowWindow(bOneTeacher ? SW_SHOW : SW_HIDE);
    SetDlgItemText(IDC_HODINA_TEACHERS, bOneTeacher ? TranslateText("#1064") : h.GetUcitelText());

    // Classes work the same way, counted in class units. With one unit, FillSkupinaCombo also
    // decides whether the group fields are shown, which brings them back after a joined lesson has
    // been reduced to one class.
    const bool bOneClass = h.CountTriedaUnits() < 2;
    GetDlgItem(IDC_HODINA_CLASS)->ShowWindow(bOneClass ? SW_SHOW : SW_HIDE);
    if (bOneClass) {
        FillSkupinaCombo();
        SetDlgItemText(IDC_HODINA_JOINED, TranslateText("#1066"));
    } else {
        for (int nId : {IDC_HODINA_GROUP, IDC_HODINA_DIVIDE, IDC_HODINA_GROUP_LABEL})
            GetDlgItem(nId)->ShowWindow(SW_HIDE);
        SetDlgItemText(IDC_HODINA_JOINED, h.GetSkupinaDetailText());
    }

    // Special rooms in the slot are represented by the four boxes, so the button names the rooms
    // of slot 0 only if an ordinary room is among them.
    bool bPlainRoom = false;
    if (h.m_nSlotCount > 0)
        for (CObject* p : h.GetSlotList(0))
            if (!static_cast<const CUcebna*>(p)->IsSpecial()) bPlainRoom = true;
    SetDlgItemText(IDC_HODINA_ROOMS, bPlainRoom ? h.GetSlotUcebnaText(0, false) : TranslateText("#1069"));
    // The boxes and the rooms button edit slot 0 alone. With two or more slots they are hidden,
    // and the button for more rooms shows the text of all slots.
    const bool bOneSlot = h.m_nSlotCount < 2;
    for (int nId : kHodinaDlgKindBoxes) GetDlgItem(nId)->ShowWindow(bOneSlot ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_HODINA_ROOMS)->ShowWindow(bOneSlot ? SW_SHOW : SW_HIDE);
    SetDlgItemText(IDC_HODINA_MORE_ROOMS, bOneSlot ? TranslateText("#2523") : h.GetUcebnaSlotsText(false));
}

// Each caption is built anew from the translated text plus the rooms that kind yields for the
// lesson, so repeated calls do not append the rooms twice.
void CHodinaDlg::UpdateUcebnaKindCaptions() {
    for (int i = 0; i < 4; ++i) {
        std::string caption = TranslateText(kHodinaDlgKindTexts[static_cast<std::size_t>(i)]);
        if (const std::string rooms = m_pHodina->GetSlotContentText(i + 1); !rooms.empty()) caption += " " + rooms;
        SetDlgItemText(kHodinaDlgKindBoxes[static_cast<std::size_t>(i)], caption);
    }
}

// Despite the name this also writes: it stores the selected subject and length first, because the
// tests below use the lesson's subject. Callers must have the length combo up to date, or an old
// length is written back. The visibility set here matters later too, since DoDataExchange discards
// the range when its field is hidden.
void CHodinaDlg::UpdateZiakCountVisibility() {
    StorePredmetAndDlzka();
    CHodina& h = *m_pHodina;
    const int nA = h.GetMaxStudents();
    const int nB = h.GetCapacity();
    const bool bAll = m_pRok->m_pSettings && m_pRok->m_pSettings->m_bSettingG1;
    const bool bShow = (h.m_pPredmet && h.IsSeminar()) || bAll;
    // The rooms' capacity is a hint beside the range: without the range it is not shown.
    CDialogControl* pHint = GetDlgItem(IDC_HODINA_RANGE_ROOM);
    // The hint is left out when it would repeat the lesson's own maximum. With a maximum of 20 and
    // a capacity of 30 it reads "30-room".
    if (nA == nB || !bShow) {
        pHint->ShowWindow(SW_HIDE);
        pHint->SetWindowText("");
    } else {
        pHint->ShowWindow(SW_SHOW);
        pHint->SetWindowText(std::to_string(nB) + "-room");
    }
    GetDlgItem(IDC_HODINA_RANGE_LABEL)->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_HODINA_RANGE)->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

// Takes over the two values that live only in their combos until then. No selection, or an entry
// without a subject record, leaves the lesson's value as it was.
void CHodinaDlg::StorePredmetAndDlzka() {
    const CDialogControl* pSubject = GetDlgItem(IDC_HODINA_SUBJECT);
    if (pSubject && pSubject->GetCurSel() >= 0)
        if (auto* p = DynamicDowncast<CPredmet>(m_comboPredmety.GetRecordAt(pSubject->GetCurSel())))
            m_pHodina->m_pPredmet = p;
    const CDialogControl* pLength = GetDlgItem(IDC_HODINA_LENGTH);
    if (pLength && pLength->GetCurSel() >= 0) m_pHodina->m_nLength = pLength->GetCurSel();
}

// --- data exchange -------------------------------------------------------------------------------

void CHodinaDlg::DoDataExchange(CDataExchange* pDX) {
    CMLRATDialog::DoDataExchange(pDX);
    CHodina& h = *m_pHodina;
    if (pDX->m_bSaveAndValidate) {
        // A hidden range is stored as -1 for both ends, so a lesson that stops being a seminar
        // does not keep limits nobody can see.
        if (GetDlgItem(IDC_HODINA_RANGE)->IsWindowVisible()) {
            int nMin = -1;
            int nMax = -1;
            ParseNumberRange(GetDlgItemText(IDC_HODINA_RANGE), nMin, nMax);
            h.m_nMinStudents = nMin;
            h.m_nMaxStudents = nMax;
        } else {
            h.m_nMinStudents = -1;
            h.m_nMaxStudents = -1;
        }
        StorePredmetAndDlzka();
        // An empty field, a negative number and anything above 1000000 are all stored as -1, which
        // means no minutes: "45" gives 45 and "2000000" gives -1.
        const std::string minutes = GetDlgItemText(IDC_HODINA_MINUTES);
        const int nMinutes = GetItemNumber(IDC_HODINA_MINUTES);
        h.m_nMinutes = minutes.empty() || nMinutes < 0 || nMinutes > 1000000 ? -1 : nMinutes;
        h.SetOwnSubjectText(GetDlgItemText(IDC_HODINA_OWN_TEXT));
        h.m_strAltCardText1 = GetDlgItemText(IDC_HODINA_TEXT1);
        h.m_strAltCardText0 = GetDlgItemText(IDC_HODINA_TEXT0);
        return;
    }
    SetDlgItemText(IDC_HODINA_TEACHERS_TEXT, h.GetUcitelText());
    SetDlgItemText(IDC_HODINA_GROUPS_TEXT, h.GetSkupinaDetailText());
    // The boxes describe slot 0, so they are all cleared when the lesson has no slot.
    for (int i = 0; i < 4; ++i)
        CheckDlgButton(kHodinaDlgKindBoxes[static_cast<std::size_t>(i)],
                       h.m_nSlotCount > 0 && h.HasSlotMetaUcebna(i + 1, 0) ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IDC_HODINA_COUNT_NUMBER, std::to_string(h.m_nCount));
    SetDlgItemText(IDC_HODINA_RANGE, FormatNumberRange(h.m_nMinStudents, h.m_nMaxStudents));
    UpdateUcebnaKindCaptions();
}

// --- handlers ------------------------------------------------------------------------------------

void CHodinaDlg::OnTeacherChange() {
    const CDialogControl* pCombo = m_comboUcitel.GetControl();
    const int n = pCombo->GetCurSel();
    // The whole list is replaced. The "#3118" entry holds 0 as its data, so choosing it leaves the
    // lesson without a teacher.
    m_pHodina->m_lstUcitelia.RemoveAll();
    if (auto* p = reinterpret_cast<CUcitel*>(pCombo->GetItemData(n))) m_pHodina->m_lstUcitelia.AddTail(p);
    m_comboUcitel.m_nRemembered = n;
    // Only a new lesson has its rooms reset to the default for the changed teacher; an existing
    // lesson keeps the rooms it has.
    if (m_bNew) {
        m_pHodina->SetDefaultUcebnaSlot();
        UpdateUcebnaKindCaptions();
        UpdateLayout();
    }
    Reload();
}

void CHodinaDlg::OnTeachers() {
    // The selection dialog works on a copy of the list, so that cancelling it leaves the lesson's
    // teachers alone.
    CObList teachers;
    for (CObject* p : m_pHodina->m_lstUcitelia) teachers.AddTail(p);
    CVyberDlg dlg(m_pRok, VyberUcitelia, &teachers);
    if (dlg.DoModal() == IDOK) {
        m_pHodina->m_lstUcitelia.RemoveAll();
        for (CObject* p : teachers) m_pHodina->m_lstUcitelia.AddTail(p);
    }
    CDialogControl* pCombo = m_comboUcitel.GetControl();
    // The first teacher is selected even if several make UpdateLayout hide the combo, because OnOK
    // refuses a teacher combo without a selection.
    int nSelected = -1;
    if (!m_pHodina->m_lstUcitelia.IsEmpty())
        for (int i = 0; i < pCombo->GetCount(); ++i)
            if (pCombo->GetItemDataPtr(i) == m_pHodina->m_lstUcitelia.GetAt(0)) nSelected = i;
    pCombo->SetCurSel(nSelected);
    m_comboUcitel.m_nRemembered = nSelected;
    Reload();
    UpdateLayout();
}

// Proposes length and count for a new lesson from the other lessons of its subject, separately for
// entire-class groups and partial ones. It needs a real group in a visible combo, so a seminar or
// a lesson of joined classes keeps its values. The length combo is not redrawn here; both callers
// do that next.
void CHodinaDlg::ApplySubjectGuesses() {
    const CDialogControl* pGroup = GetDlgItem(IDC_HODINA_GROUP);
    if (!m_bNew || !m_pHodina->m_pPredmet || !pGroup->IsWindowVisible()) return;
    const auto* pSkupina = reinterpret_cast<const CSkupina*>(pGroup->GetItemData(pGroup->GetCurSel()));
    // The marker of the seminar entry is no address, so it has to be sorted out before pSkupina is
    // dereferenced.
    if (!pSkupina || pGroup->GetItemData(pGroup->GetCurSel()) == kHodinaSeminarEntry) return;
    const int nKind = pSkupina->m_bEntireClass ? 0 : 1;
    m_pHodina->m_nLength = HodinaDlgSubjectGuess(*m_pHodina->m_pPredmet, nKind, false);
    m_pHodina->m_nCount = HodinaDlgSubjectGuess(*m_pHodina->m_pPredmet, nKind, true);
    ShowCountText();
}

void CHodinaDlg::OnSubjectChange() {
    const CDialogControl* pSubject = GetDlgItem(IDC_HODINA_SUBJECT);
    auto* pPredmet = DynamicDowncast<CPredmet>(m_comboPredmety.GetRecordAt(pSubject->GetCurSel()));
    m_comboUcitel.m_pPredmet = pPredmet;
    // A new lesson takes the subject now, because its default rooms are set right after. For an
    // existing one the subject is stored later, through UpdateZiakCountVisibility, and its rooms
    // stay.
    if (m_bNew) {
        if (pPredmet) m_pHodina->m_pPredmet = pPredmet;
        m_pHodina->SetDefaultUcebnaSlot();
    }
    UpdateUcebnaKindCaptions();
    UpdateLayout();
    ApplySubjectGuesses();
    // The length combo must show the guessed length before UpdateZiakCountVisibility runs, because
    // that reads the combo back and would otherwise overwrite the guess with the old selection.
    FillDlzkaCombo();
    SetDlgItemText(IDC_HODINA_COUNT_NUMBER, std::to_string(m_pHodina->m_nCount));
    FillSeminarGroupCombo();
    UpdateZiakCountVisibility();
    Reload();
}

void CHodinaDlg::OnClassChange() {
    // Both lists are emptied, so that nothing of the previous class stays in the lesson.
    m_pHodina->m_lstSkupiny.RemoveAll();
    m_pHodina->m_lstSeminarTriedy.RemoveAll();
    if (CTrieda* pTrieda = GetSelectedTrieda()) {
        // In special modes 1 and 2 the class joins as a seminar class; otherwise the lesson starts
        // with its entire-class group. If no class is selected both lists stay empty, and OnOK
        // asks about it.
        if (m_pRok->m_nSpecialMode == 1 || m_pRok->m_nSpecialMode == 2)
            m_pHodina->m_lstSeminarTriedy.AddTail(pTrieda);
        else if (CSkupina* pEntire = pTrieda->GetEntireSkupina())
            m_pHodina->m_lstSkupiny.AddTail(pEntire);
    }
    FillSkupinaCombo();
    FillSeminarGroupCombo();
    Reload();
    FillSkupinaCombo();
}

void CHodinaDlg::OnGroupChange() {
    CHodina& h = *m_pHodina;
    h.m_lstSeminarTriedy.RemoveAll();
    const CDialogControl* pGroup = GetDlgItem(IDC_HODINA_GROUP);
    const std::uintptr_t data = pGroup->GetItemData(pGroup->GetCurSel());
    CTrieda* pTrieda = GetSelectedTrieda();
    // The seminar entry is tested first, since its data is a marker and the other branch casts the
    // data to a group.
    if (data == kHodinaSeminarEntry) {
        if (pTrieda) h.m_lstSeminarTriedy.AddTail(pTrieda);
        h.m_nSeminar = 1;
        // Of the lesson's groups only the automatic ones of the selected class stay. The loop runs
        // backwards because RemoveAt shifts the entries behind the removed one.
        for (int i = h.m_lstSkupiny.GetCount() - 1; i >= 0; --i) {
            const auto* pSkupina = static_cast<const CSkupina*>(h.m_lstSkupiny.GetAt(i));
            if (!pSkupina->m_bAutomatic || pSkupina->m_pTrieda != pTrieda) h.m_lstSkupiny.RemoveAt(i);
        }
    } else if (auto* pSkupina = reinterpret_cast<CSkupina*>(data)) {
        h.m_lstSkupiny.RemoveAll();
        h.m_lstSkupiny.AddTail(pSkupina);
        ApplySubjectGuesses();
    }
    // As after a subject change, the length combo has to follow the guess before
    // UpdateZiakCountVisibility reads it back.
    FillDlzkaCombo();
    FillSeminarGroupCombo();
    UpdateZiakCountVisibility();
    Reload();
}

void CHodinaDlg::OnDivide() {
    CTrieda* pTrieda = GetSelectedTrieda();
    if (!pTrieda) return;
    CDelenieDlg dlg(pTrieda, -1, this);
    // Only a confirmed division with a result group replaces the lesson's groups. The combo is
    // refilled after a cancel as well.
    if (dlg.DoModal() == IDOK)
        if (CSkupina* pResult = dlg.GetResultGroup()) {
            m_pHodina->m_lstSkupiny.RemoveAll();
            m_pHodina->m_lstSkupiny.AddTail(pResult);
        }
    FillSkupinaCombo();
    Reload();
}

void CHodinaDlg::OnJoinedClasses() {
    // The dialogs below work on this same lesson object, so the subject and length still held by
    // the combos are stored first.
    StorePredmetAndDlzka();
    // Fewer than nine class units: the rows of a class and its group; its "More..." (and a lesson
    // of more units) goes on to the joined-classes list, which edits them as one list.
    bool bList = CountJoinedEntries(*m_pHodina) >= kJoinedEntriesForList;
    if (!bList) {
        // The scope ends the first dialog before the list dialog opens. The result of DoModal is
        // not used; only the request for more classes leads on.
        CSpojeneTriedyDlg dlg(m_pRok, m_pHodina, this);
        dlg.DoModal();
        bList = dlg.WantsMoreClasses();
    }
    if (bList) {
        CSpojeneTriedyViacDlg dlg(m_pRok, m_pHodina, this);
        dlg.DoModal();
    }
    // Again the class combo comes before the group combo, which depends on its selection, and
    // UpdateLayout then switches between one class and joined classes.
    FillTriedaCombo();
    FillSkupinaCombo();
    Reload();
    UpdateLayout();
}

void CHodinaDlg::OnRooms() {
    // Stores what has been typed so far, before the room dialog changes the same lesson and the
    // fields are loaded again.
    UpdateData(true);
    CHodina& h = *m_pHodina;
    // The rooms are edited in slot 0, so a lesson without slots is given one first.
    if (h.m_nSlotCount < 1) h.m_nSlotCount = 1;
    CVyberDlg dlg(m_pRok, VyberUcebneSections, &h.GetSlotList(0));
    dlg.DoModal();
    // The slot data is put in order right after the selection, whatever DoModal returned, so that
    // the texts and the capacity hint below are taken from the finished state.
    h.NormalizeSlotUcebny();
    h.RebuildSlotUcebna();
    Reload();
    UpdateLayout();
    UpdateZiakCountVisibility();
}

void CHodinaDlg::OnMoreRooms() {
    // The several-rooms dialog changes this dialog's lesson (the caller's working copy) directly;
    // afterwards the first slot's markers, the captions and the room texts follow the slots.
    CHodina& h = *m_pHodina;
    if (h.m_nSlotCount < 1) h.m_nSlotCount = 1;
    CViacUcebniDlg dlg(this);
    dlg.m_pHodina = &h;
    dlg.DoModal();
    for (int i = 0; i < 4; ++i)
        CheckDlgButton(kHodinaDlgKindBoxes[static_cast<std::size_t>(i)],
                       h.HasSlotMetaUcebna(i + 1, 0) ? BST_CHECKED : BST_UNCHECKED);
    UpdateUcebnaKindCaptions();
    UpdateLayout();
    UpdateZiakCountVisibility();
}

// Switches one room kind of slot 0 in the lesson and then sets the box from what the lesson
// reports. The box therefore shows the lesson's state even if the switch had no effect.
void CHodinaDlg::OnRoomKind(int nKind) {
    CHodina& h = *m_pHodina;
    if (h.m_nSlotCount < 1) h.m_nSlotCount = 1;
    h.SetSlotSpecialUcebna(nKind, 0, !h.HasSlotMetaUcebna(nKind, 0));
    CheckDlgButton(kHodinaDlgKindBoxes[static_cast<std::size_t>(nKind - 1)],
                   h.HasSlotMetaUcebna(nKind, 0) ? BST_CHECKED : BST_UNCHECKED);
    UpdateZiakCountVisibility();
    if (nKind == UcebnaSpecialShared) UpdateLayout();
}

void CHodinaDlg::OnSeminarGroupChange() {
    const int n = GetDlgItem(IDC_HODINA_SEMINAR)->GetCurSel();
    if (n >= 0) m_pHodina->m_nSeminarGroup = n + 1;
}

// The fields are created on first use. If that yields none, no dialog opens; otherwise the dialog
// edits the lesson's own set directly.
void CHodinaDlg::OnCustomFields() {
    if (!m_pHodina->m_pCustomFields) m_pHodina->CreateCustomFields(kHodinaCustomFieldTable);
    if (!m_pHodina->m_pCustomFields) return;
    CCustomFieldsDlg dlg(m_pHodina->m_pCustomFields.get(), 4, this);
    dlg.DoModal();
}

// --- commit --------------------------------------------------------------------------------------

void CHodinaDlg::OnOK() {
    // Enter in any other control only moves the focus to the next one. The lesson is accepted only
    // when the OK button itself has the focus.
    if (GetModel().GetFocusId() != IDOK) {
        NextDlgCtrl();
        return;
    }
    CHodina& h = *m_pHodina;
    // A lesson without any class is allowed, but only after the user has confirmed it.
    if (h.m_lstSkupiny.IsEmpty() && h.m_lstSeminarTriedy.IsEmpty() &&
        tyvBox(TranslateText("#2906"), "", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // This stores the subject among other things, so it must come before the check for a missing
    // subject. A refusal further down leaves the lesson partly updated, which does no harm to the
    // year because the dialog works on the caller's copy.
    if (!UpdateData(true)) return;
    // The count, term and week are not part of DoDataExchange and are stored here. The term is
    // validated before the week is set, and then both together.
    h.SetCountText(GetDlgItemText(IDC_HODINA_COUNT));
    const CDialogControl* pTerm = GetDlgItem(IDC_HODINA_TERM);
    h.m_pTermDef = DynamicDowncast<CTerm>(m_comboTerms.GetRecordAt(pTerm->GetCurSel()));
    h.ValidateTermTyzdenDen();
    const CDialogControl* pWeek = GetDlgItem(IDC_HODINA_WEEK);
    h.m_pTyzdenDef = DynamicDowncast<CTyzden>(m_comboWeeks.GetRecordAt(pWeek->GetCurSel()));
    h.ValidateTermTyzdenDen();
    // The entry for no teacher counts as a choice; only a combo with nothing selected is refused.
    if (m_comboUcitel.GetControl()->GetCurSel() < 0) {
        tyvBox(TranslateText("#3307"), "", MB_OK | MB_ICONWARNING);
        return;
    }
    if (!h.m_pPredmet) {
        tyvBox(TranslateText("#3562"), "", MB_OK | MB_ICONWARNING);
        return;
    }
    // The user may have changed the lesson so that it no longer belongs to the record the dialog
    // was opened for. That is accepted only with Yes; No and Cancel both return to the dialog.
    // Classrooms are exempt from the question.
    if (m_pRecord && m_pRecord->m_nTableType != RokTableClassrooms && !h.ContainsObject(m_pRecord)) {
        std::string question = TranslateText("#3231");
        std::string lesson;
        switch (m_pRecord->m_nTableType) {
        case RokTableTeachers: lesson = h.GetUcitelText(); break;
        case RokTableSubjects: lesson = h.GetPredmetText(false); break;
        case RokTableClasses: lesson = h.GetTriedaNamesFirst(nullptr); break;
        default: break;
        }
        // For a subject record "Maths" and a lesson now in "Art", %1 becomes 'Maths' and %2
        // becomes 'Art'. If the lesson has no such text, %2 is removed without leaving empty
        // quotes.
        ReplaceAllText(question, "%1", "'" + m_pRecord->GetName() + "'");
        ReplaceAllText(question, "%2", lesson.empty() ? std::string() : "'" + lesson + "'");
        if (tyvBox(question, "", MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES) return;
    }
    // The final tidying runs only after every question has been passed, and it starts from at
    // least one room slot.
    if (h.m_nSlotCount < 1) h.m_nSlotCount = 1;
    h.NormalizeUcebnaSlots();
    h.ValidateTermTyzdenDen();
    h.DropRepeatedSeminarTrieda();
    EndDialog(IDOK);
}

// --- the callers' step ---------------------------------------------------------------------------

bool EditLessonOfYear(CRok& rok, CHodina* pLesson, CRokObject* pHint, CHodina** ppNew, CWnd* pParent) {
    // Returns true only when the year was changed. *ppNew is cleared first, so it stays null after
    // a cancel, a failure or the edit of an existing lesson, and points to the lesson only when
    // one was added.
    if (ppNew) *ppNew = nullptr;
    if (pLesson) {
        // A lesson that is not in this year's list is refused before it is touched.
        if (rok.m_lstHodiny.IndexOf(pLesson) < 0) return false;
        // The dialog writes into the copy, so cancelling needs no undo, and the year's lesson
        // changes only through ModifyHodinaFrom, which can still fail.
        CHodina copy;
        copy.AttachToRok(&rok);
        copy.InitFrom(pLesson);
        copy.RebuildSlotUcebna();
        CHodinaDlg dlg(&copy, pHint, 0, pParent);
        if (dlg.DoModal() != IDOK) return false;
        int nTakenOff = 0;
        if (!rok.ModifyHodinaFrom(pLesson, copy, nullptr, -1, -1, nullptr, nullptr, nullptr, &nTakenOff)) return false;
        // The cards that no longer fit where they stood went off the timetable: the user is
        // told how many, to place them again.
        if (nTakenOff > 0)
            tyvBox(FormatTranslatedId(nTakenOff == 1 ? 6439 : 6440, std::to_string(nTakenOff)), "", MB_OK | MB_ICONINFORMATION);
        return true;
    }
    // The new lesson is prepared in a local object that starts with what the hint offers: a class
    // gives its entire-class group, while a group, a subject or a teacher is entered itself.
    CHodina scratch;
    scratch.AttachToRok(&rok);
    if (auto* pTrieda = DynamicDowncast<CTrieda>(pHint)) {
        if (CSkupina* pEntire = pTrieda->GetEntireSkupina()) scratch.m_lstSkupiny.AddTail(pEntire);
    } else if (auto* pSkupina = DynamicDowncast<CSkupina>(pHint)) {
        scratch.m_lstSkupiny.AddTail(pSkupina);
    } else if (auto* pPredmet = DynamicDowncast<CPredmet>(pHint)) {
        scratch.m_pPredmet = pPredmet;
    } else if (auto* pUcitel = DynamicDowncast<CUcitel>(pHint)) {
        scratch.m_lstUcitelia.AddTail(pUcitel);
    }
    CHodinaDlg dlg(&scratch, pHint, 1, pParent);
    if (dlg.DoModal() != IDOK) return false;
    // The scratch lesson ends with this function, so the year gets a heap copy of it. The
    // unique_ptr holds the copy while it is being filled and lets go just before AddHodina takes
    // the pointer.
    auto pNew = std::make_unique<CHodina>();
    pNew->AttachToRok(&rok);
    pNew->InitFrom(&scratch);
    CHodina* pAdded = pNew.release();
    rok.AddHodina(pAdded);
    // The lesson has to be in the year first; its cards are created next, and the pass over the
    // students comes last.
    rok.CreateMissingKarta(pAdded);
    rok.RemoveZiakFromForeignHodina();
    if (ppNew) *ppNew = pAdded;
    return true;
}
