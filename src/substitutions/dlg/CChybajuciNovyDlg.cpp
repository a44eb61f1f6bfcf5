/*
 * Collects one absence from the user and copies it into the caller's record once OK accepts the
 * input. OnInitDialog fills the lists and fields; after that, typing or choosing an entity updates
 * m_nKind and m_strName, which OnOK reads instead of the combo box. The entity list holds
 * teachers, then classes, then rooms, and OnEntityChosen works out the kind from the position, so
 * the filling order and that arithmetic have to change together. The reason list is tied to the
 * document's reasons by index in the same way, with one possible extra entry at its end.
 */
#include "substitutions/dlg/CChybajuciNovyDlg.h"

#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "substitutions/CSuplDoc.h"
#include "substitutions/SuplRanking.h"

IMPLEMENT_DYNAMIC(CChybajuciNovyDlg, CMLDialog)

namespace {

// The lambda initialises a function-local static, so the template is registered on the first call
// and later dialogs skip it.
void RegisterNewAbsenceTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_SUPL_NEW_ABSENCE;
        t.m_strCaption = "#1447";
        t.m_controls = {
            {IDC_ABSENCE_ENTITY, EControlKind::ComboBox, "", "#1449"},
            {IDC_ABSENCE_ENTITY_NAME, EControlKind::Static, ""},
            {IDC_ABSENCE_REASON, EControlKind::DropDownList, "", "#1450"},
            {1925, EControlKind::Static, "#1451"},
            {IDC_ABSENCE_WHOLE_DAY, EControlKind::Radio, "#1454", "", 0, DCS_GROUPSTART},
            {IDC_ABSENCE_PERIODS, EControlKind::Radio, "#1455"},
            {IDC_ABSENCE_FIRST_PERIOD, EControlKind::DropDownList, "", "#1452"},
            {IDC_ABSENCE_LAST_PERIOD, EControlKind::DropDownList, "", "#1456"},
            {IDC_ABSENCE_SEVERAL_DAYS, EControlKind::Check, "#1453"},
            {IDC_ABSENCE_FIRST_DATE, EControlKind::Edit, "", "#1498"},
            {IDC_ABSENCE_LAST_DATE, EControlKind::Edit, "", "#3883"},
            {IDC_ABSENCE_NOTE, EControlKind::Edit, "", "#1463"},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1448"},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

// The base constructor receives only the template's number, since the template is registered after
// it has run. Document and absence are kept as references and must outlive the dialog.
CChybajuciNovyDlg::CChybajuciNovyDlg(CSuplDoc& doc, CChybajuci& absence, CWnd* pParent)
    : CMLDialog(IDD_SUPL_NEW_ABSENCE, pParent), m_doc(doc), m_absence(absence) {
    RegisterNewAbsenceTemplate();
    OnCommandHandler(IDC_ABSENCE_ENTITY, CBN_EDITCHANGE, [this] { OnEntityTyped(); });
    OnCommandHandler(IDC_ABSENCE_ENTITY, CBN_SELCHANGE, [this] { OnEntityChosen(); });
    // This has to fire for the user's choice only: if the SetCurSel in FollowEntityWithReason also
    // ended up here, the reason would stop following the entity after its first change.
    OnCommandHandler(IDC_ABSENCE_REASON, CBN_SELCHANGE, [this] { m_bReasonPicked = true; });
    for (int nId : {IDC_ABSENCE_WHOLE_DAY, IDC_ABSENCE_PERIODS, IDC_ABSENCE_SEVERAL_DAYS})
        OnCommandHandler(nId, BN_CLICKED, [this] { UpdateStates(); });
}

bool CChybajuciNovyDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    const CRok* pRok = m_doc.GetRokForDay(-1);
    CDialogControl* pEntity = GetDlgItem(IDC_ABSENCE_ENTITY);
    if (pRok) {
        // OnEntityChosen depends on this order of the three loops and on no entry being skipped or
        // sorted.
        for (CUcitel* p : pRok->m_lstUcitelia) pEntity->AddString(p->m_strName);
        for (CTrieda* p : pRok->m_lstTriedy) pEntity->AddString(p->m_strName);
        for (CUcebna* p : pRok->m_lstUcebne) pEntity->AddString(p->m_strName);
    }
    CDialogControl* pReason = GetDlgItem(IDC_ABSENCE_REASON);
    int nReason = -1;
    for (std::size_t i = 0; i < m_doc.m_reasons.size(); ++i) {
        pReason->AddString(m_doc.m_reasons[i]->m_strName);
        if (m_doc.m_reasons[i].get() == m_absence.m_pDovod) nReason = static_cast<int>(i);
    }
    // The extra entry is added after the document's reasons, so its index equals m_reasons.size(),
    // one past the last real reason. It is offered only if the document has other reasons but none
    // for rooms.
    m_bRoomReasonOffered = !m_doc.FindRoomReason() && !m_doc.m_reasons.empty();
    if (m_bRoomReasonOffered) pReason->AddString(TranslateText(CSuplDoc::kRoomReasonName));
    // Set before the fallback to index 0 below, so a merely preselected first reason does not
    // count as picked and can still follow the entity.
    m_bReasonPicked = nReason >= 0;
    if (nReason < 0 && !m_doc.m_reasons.empty()) nReason = 0;
    pReason->SetCurSel(nReason);
    const std::string current = m_absence.GetAbsenteeName();
    if (!current.empty()) {
        pEntity->SelectString(-1, current);
        // Called by hand so that m_nKind and m_strName are filled for an absence that already
        // names somebody; OnOK would otherwise find kind 0.
        OnEntityChosen();
    }
    for (int nId : {IDC_ABSENCE_FIRST_PERIOD, IDC_ABSENCE_LAST_PERIOD}) {
        CDialogControl* p = GetDlgItem(nId);
        // Starting at 0 makes each list index equal to its period number, so SetCurSel and
        // GetCurSel work with periods directly.
        for (int i = 0; i <= 32; ++i) p->AddString(std::to_string(i));
    }
    // A whole-day absence is stored as periods 0 to 32, which would be a poor start for a range,
    // so both lists then show period 1.
    GetDlgItem(IDC_ABSENCE_FIRST_PERIOD)->SetCurSel(m_absence.m_nWholeDay ? 1 : m_absence.m_nFirstPeriod);
    GetDlgItem(IDC_ABSENCE_LAST_PERIOD)->SetCurSel(m_absence.m_nWholeDay ? 1 : m_absence.m_nLastPeriod);
    CheckDlgButton(IDC_ABSENCE_WHOLE_DAY, m_absence.m_nWholeDay ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_ABSENCE_PERIODS, m_absence.m_nWholeDay ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(IDC_ABSENCE_SEVERAL_DAYS,
                   m_absence.m_nFirstDay != m_absence.m_nLastDay ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IDC_ABSENCE_FIRST_DATE, m_doc.DayDateText(m_absence.m_nFirstDay));
    SetDlgItemText(IDC_ABSENCE_LAST_DATE, m_doc.DayDateText(m_absence.m_nLastDay));
    SetDlgItemText(IDC_ABSENCE_NOTE, m_absence.m_strNote);
    // Reads the check states set above, so it has to come after them.
    UpdateStates();
    GotoDlgCtrl(IDC_ABSENCE_ENTITY);
    return true;
}

// Looks the text up on every edit. A text that matches nothing resets the kind to 0, so a name
// recognised a moment ago does not survive further typing.
void CChybajuciNovyDlg::OnEntityTyped() {
    const SSuplEntityHit hit = FindAbsentEntity(m_doc.GetRokForDay(-1), GetDlgItemText(IDC_ABSENCE_ENTITY));
    m_nKind = hit.m_nKind;
    m_strName = hit.m_strName;
    SetDlgItemText(IDC_ABSENCE_ENTITY_NAME, m_strName);
    FollowEntityWithReason();
}

void CChybajuciNovyDlg::OnEntityChosen() {
    const CDialogControl* p = GetDlgItem(IDC_ABSENCE_ENTITY);
    const int n = p->GetCurSel();
    const CRok* pRok = m_doc.GetRokForDay(-1);
    // Without a selection or a timetable the earlier kind and name stay as they are.
    if (n < 0 || !pRok) return;
    const int nTeachers = pRok->m_lstUcitelia.GetCount(), nClasses = pRok->m_lstTriedy.GetCount();
    // The position gives the kind. With 2 teachers and 3 classes, indexes 0 and 1 are teachers, 2
    // to 4 are classes, and 5 is the first room.
    m_nKind = n < nTeachers ? AbsentTeacher : n < nTeachers + nClasses ? AbsentClass : AbsentRoom;
    m_strName = p->GetLBText(n);
    SetDlgItemText(IDC_ABSENCE_ENTITY_NAME, m_strName);
    FollowEntityWithReason();
}

// Does nothing once a reason is picked. Otherwise a room moves the selection to the room reason,
// and a teacher, a class or an unrecognised text moves it back to index 0.
void CChybajuciNovyDlg::FollowEntityWithReason() {
    if (m_bReasonPicked || m_doc.m_reasons.empty()) return;
    int nReason = 0;
    if (m_nKind == AbsentRoom) {
        // Starts at the offered entry and is replaced if the document already has a room reason.
        // With three reasons and no room reason the result is 3, the entry added in OnInitDialog.
        nReason = static_cast<int>(m_doc.m_reasons.size());  // the offered one, last
        for (std::size_t i = 0; i < m_doc.m_reasons.size(); ++i)
            if (m_doc.m_reasons[i].get() == m_doc.FindRoomReason()) nReason = static_cast<int>(i);
    }
    GetDlgItem(IDC_ABSENCE_REASON)->SetCurSel(nReason);
}

// Run after each click on the radios or the check box. Hiding the last date does not clear it;
// OnOK ignores the field while the box is unchecked.
void CChybajuciNovyDlg::UpdateStates() {
    const bool bPeriods = IsDlgButtonChecked(IDC_ABSENCE_PERIODS) == BST_CHECKED;
    GetDlgItem(IDC_ABSENCE_FIRST_PERIOD)->EnableWindow(bPeriods);
    GetDlgItem(IDC_ABSENCE_LAST_PERIOD)->EnableWindow(bPeriods);
    const bool bDays = IsDlgButtonChecked(IDC_ABSENCE_SEVERAL_DAYS) == BST_CHECKED;
    GetDlgItem(IDC_ABSENCE_LAST_DATE)->ShowWindow(bDays ? SW_SHOW : SW_HIDE);
}

void CChybajuciNovyDlg::OnOK() {
    // A second try at the text in the box, for a name that no edit or selection event has resolved
    // yet.
    if (m_nKind == 0) OnEntityTyped();
    if (m_nKind == 0) {
        tyvBox(TranslateText("#2165"), "", MB_OK | MB_ICONWARNING);
        return;
    }
    const int nFirst = m_doc.ParseDayDate(GetDlgItemText(IDC_ABSENCE_FIRST_DATE));
    const bool bDays = IsDlgButtonChecked(IDC_ABSENCE_SEVERAL_DAYS) == BST_CHECKED;
    // For a single day the hidden last date is not parsed, so old text in it cannot cause a
    // refusal.
    const int nLast = bDays ? m_doc.ParseDayDate(GetDlgItemText(IDC_ABSENCE_LAST_DATE)) : nFirst;
    // The refusal names the date that is wrong: the first, the last, or their order.
    if (nFirst < 0 || nLast < 0) {
        tyvBox(TranslateText(nFirst < 0 ? "#3907" : "#3908") + " : " +
                   GetDlgItemText(nFirst < 0 ? IDC_ABSENCE_FIRST_DATE : IDC_ABSENCE_LAST_DATE),
               "", MB_OK | MB_ICONWARNING);
        return;
    }
    if (nLast < nFirst) {
        tyvBox(TranslateText("#3909"), "", MB_OK | MB_ICONWARNING);
        return;
    }
    // Tests the periods button rather than the whole-day one, so the absence counts as whole-day
    // if neither is checked.
    const bool bWhole = IsDlgButtonChecked(IDC_ABSENCE_PERIODS) != BST_CHECKED;
    const int nFirstPeriod = GetDlgItem(IDC_ABSENCE_FIRST_PERIOD)->GetCurSel();
    const int nLastPeriod = GetDlgItem(IDC_ABSENCE_LAST_PERIOD)->GetCurSel();
    // Periods 3 to 3 pass as a single period, 4 to 3 are refused. A missing last period is -1 and
    // fails the same comparison.
    if (!bWhole && (nFirstPeriod < 0 || nLastPeriod < nFirstPeriod)) {
        tyvBox(TranslateText("#1455"), "", MB_OK | MB_ICONWARNING);
        return;
    }
    // Every refusal has returned by now, so the absence is either left untouched or written
    // completely.
    m_absence.m_nKind = m_nKind;
    // All three pointers are cleared first, so an absence changed from a teacher to a room does
    // not keep the teacher as well.
    m_absence.m_pUcitel = nullptr;
    m_absence.m_pTrieda = nullptr;
    m_absence.m_pUcebna = nullptr;
    if (m_nKind == AbsentTeacher) m_absence.m_pUcitel = m_doc.FindTeacher(m_strName);
    if (m_nKind == AbsentClass) m_absence.m_pTrieda = m_doc.FindSuplTriedaByName(m_strName);
    if (m_nKind == AbsentRoom) m_absence.m_pUcebna = m_doc.FindSuplUcebnaByName(m_strName);
    m_absence.m_nFirstDay = nFirst;
    m_absence.m_nLastDay = nLast;
    m_absence.m_nWholeDay = bWhole ? 1 : 0;
    // A whole day is stored as the full span the period lists offer, 0 to 32, whatever those
    // disabled lists show.
    m_absence.m_nFirstPeriod = bWhole ? 0 : nFirstPeriod;
    m_absence.m_nLastPeriod = bWhole ? 32 : nLastPeriod;
    const int nReason = GetDlgItem(IDC_ABSENCE_REASON)->GetCurSel();
    // Only the index just past the real reasons means the offered entry, and the document is asked
    // for its room reason only here, so cancelling adds none. Any other index outside the list
    // gives no reason.
    if (m_bRoomReasonOffered && nReason == static_cast<int>(m_doc.m_reasons.size()))
        m_absence.m_pDovod = m_doc.EnsureRoomReason();
    else
        m_absence.m_pDovod = nReason >= 0 && static_cast<std::size_t>(nReason) < m_doc.m_reasons.size()
                                 ? m_doc.m_reasons[static_cast<std::size_t>(nReason)].get()
                                 : nullptr;
    m_absence.m_strNote = GetDlgItemText(IDC_ABSENCE_NOTE);
    CMLDialog::OnOK();
}
