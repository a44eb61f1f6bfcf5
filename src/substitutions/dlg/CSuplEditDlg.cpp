#include "substitutions/dlg/CSuplEditDlg.h"

#include "lessons/CKarta.h"
#include "platform/Translate.h"
#include "records/CUcebna.h"
#include "substitutions/CSuplDoc.h"

IMPLEMENT_DYNAMIC(CSuplEditDlg, CMLDialog)

namespace {

void RegisterSuplEditTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_SUPL_EDIT;
        t.m_strCaption = "#1474";
        t.m_controls = {
            {IDC_SUPL_EDIT_LESSON, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE},
            {IDC_SUPL_EDIT_TEACHER, EControlKind::Edit, "", "#1071", 0, DCS_NOTRANSLATE | DCS_READONLY},
            {IDC_SUPL_EDIT_SUBSTITUTE, EControlKind::DropDownList, "", "#6393"},
            {IDC_SUPL_EDIT_ROOM_TEXT, EControlKind::Edit, "", "#6241", 0, DCS_NOTRANSLATE | DCS_READONLY},
            {IDC_SUPL_EDIT_REPLACED_ROOM, EControlKind::DropDownList, "", "#6241", 0, DCS_NOTRANSLATE},
            {IDC_SUPL_EDIT_ROOM, EControlKind::DropDownList, "", "->"},
            {IDC_SUPL_EDIT_PERIOD_TEXT, EControlKind::Edit, "", "#6394", 0, DCS_NOTRANSLATE | DCS_READONLY},
            {IDC_SUPL_EDIT_PERIOD, EControlKind::DropDownList, "", "->"},
            {IDC_SUPL_EDIT_TYPE, EControlKind::DropDownList, "", "#1483"},
            {IDC_SUPL_EDIT_CANCELLED, EControlKind::Check, "#1476"},
            {IDC_SUPL_EDIT_NOTE, EControlKind::Edit, "", "#1484"},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1475"},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

CSuplEditDlg::CSuplEditDlg(CSuplDoc& doc, CRurazuriziAbstract& record, CWnd* pParent)
    : CMLDialog(IDD_SUPL_EDIT, pParent), m_doc(doc), m_record(record) {
    RegisterSuplEditTemplate();
}

bool CSuplEditDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    SetDlgItemText(IDC_SUPL_EDIT_LESSON, m_record.GetDescription());
    const CSuplUcitel* pOriginal = m_record.GetOriginalTeacher();
    SetDlgItemText(IDC_SUPL_EDIT_TEACHER, pOriginal ? pOriginal->m_strName : std::string());
    m_candidates = BuildCandidateList(m_doc, m_record);
    CDialogControl* pSubstitute = GetDlgItem(IDC_SUPL_EDIT_SUBSTITUTE);
    pSubstitute->AddString("-");
    int nSel = 0;
    for (std::size_t i = 0; i < m_candidates.size(); ++i) {
        // A busy candidate's score is the busy penalty: a word says it better than the number.
        const CSuplCandidate& c = m_candidates[i];
        pSubstitute->AddString(c.m_pUcitel->m_strName + " (" +
                               (c.m_bBusy ? TranslateText("#6398") : std::to_string(c.m_nTotal)) + ")");
        if (m_candidates[i].m_pUcitel == m_record.m_pSubstitute) nSel = static_cast<int>(i) + 1;
    }
    pSubstitute->SetCurSel(nSel);
    // The room: the lesson's rooms in the timetable (which of them is replaced, when it has
    // more than one), and the rooms it can be taught in, the record's own first; a lesson
    // without one is offered the room it replaces (not when that one is closed).
    CDialogControl* pReplaced = GetDlgItem(IDC_SUPL_EDIT_REPLACED_ROOM);
    pReplaced->ShowWindow(SW_HIDE);
    if (auto* pCard = dynamic_cast<CRurazuriziSKartou*>(&m_record)) {
        const CKarta* k = pCard->GetKarta();
        SetDlgItemText(IDC_SUPL_EDIT_ROOM_TEXT, k ? k->GetUcebnaNames(",", false) : std::string());
        if (pCard->HasOriginalRoomChoice(&m_replacedRooms)) {
            pReplaced->AddString("-");
            int nReplaced = 0;
            CSuplUcebna* pOriginalRoom = pCard->GetOriginalRoom();
            for (std::size_t i = 0; i < m_replacedRooms.size(); ++i) {
                pReplaced->AddString(m_replacedRooms[i] ? m_replacedRooms[i]->m_strName : std::string("-"));
                if (nReplaced == 0 && m_replacedRooms[i] && m_replacedRooms[i] == pOriginalRoom)
                    nReplaced = static_cast<int>(i) + 1;
            }
            pReplaced->SetCurSel(nReplaced);
            pReplaced->ShowWindow(SW_SHOW);
            GetDlgItem(IDC_SUPL_EDIT_ROOM_TEXT)->ShowWindow(SW_HIDE);
            OnCommandHandler(IDC_SUPL_EDIT_REPLACED_ROOM, CBN_SELCHANGE, [this] { OnReplacedRoomChanged(); });
        }
        m_pProposedRoom = m_record.m_pUcebna ? m_record.m_pUcebna : m_doc.GetLessonRoom(m_record);
        FillRooms(m_pProposedRoom);
    } else {
        CDialogControl* pRoom = GetDlgItem(IDC_SUPL_EDIT_ROOM);
        pRoom->AddString("-");
        pRoom->SetCurSel(0);
        pRoom->EnableWindow(false);
    }
    const int nOriginal = m_record.GetOriginalPeriod();
    SetDlgItemText(IDC_SUPL_EDIT_PERIOD_TEXT, std::to_string(nOriginal));
    CDialogControl* pPeriod = GetDlgItem(IDC_SUPL_EDIT_PERIOD);
    for (int p = 0; p <= 32; ++p) pPeriod->AddString(std::to_string(p));
    m_nInitialPeriod = m_record.m_nPeriod >= 0 ? m_record.m_nPeriod : nOriginal;
    pPeriod->SetCurSel(m_nInitialPeriod);
    if (m_record.IsDuty()) pPeriod->EnableWindow(false);
    // Every type of the document: the record's is chosen, else the first, the type a substitute
    // chosen from the candidates' menu or by the generation gets.
    CDialogControl* pType = GetDlgItem(IDC_SUPL_EDIT_TYPE);
    int nType = 0;
    for (std::size_t i = 0; i < m_doc.m_types.size(); ++i) {
        pType->AddString(m_doc.m_types[i]->m_strName);
        if (m_doc.m_types[i].get() == m_record.m_pType) nType = static_cast<int>(i);
    }
    if (!m_doc.m_types.empty()) pType->SetCurSel(nType);
    CheckDlgButton(IDC_SUPL_EDIT_CANCELLED, m_record.m_nCancelled ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IDC_SUPL_EDIT_NOTE, m_record.m_strNote);
    GotoDlgCtrl(IDC_SUPL_EDIT_SUBSTITUTE);
    return true;
}

void CSuplEditDlg::FillRooms(CSuplUcebna* pProposed) {
    CDialogControl* pRoom = GetDlgItem(IDC_SUPL_EDIT_ROOM);
    pRoom->ResetContent();
    pRoom->AddString("-");
    int nRoom = 0;
    CSuplUcebna* pKept = m_record.m_pUcebna;
    m_record.m_pUcebna = pProposed;  // ranked as the record's room, as it is once taken
    m_rooms = BuildRoomCandidateList(m_doc, m_record);
    m_record.m_pUcebna = pKept;
    for (std::size_t i = 0; i < m_rooms.size(); ++i) {
        const CSuplCandidate& c = m_rooms[i];
        pRoom->AddString(c.m_pUcebna->m_strName + (c.m_bBusy ? " (" + TranslateText("#6398") + ")" : ""));
        if (pProposed && c.m_pUcebna == pProposed) nRoom = static_cast<int>(i) + 1;
    }
    pRoom->SetCurSel(nRoom);
}

CSuplUcebna* CSuplEditDlg::GetChosenReplacedRoom() const {
    const int nSel = GetDlgItem(IDC_SUPL_EDIT_REPLACED_ROOM)->GetCurSel();
    return nSel > 0 && nSel <= static_cast<int>(m_replacedRooms.size())
               ? m_replacedRooms[static_cast<std::size_t>(nSel - 1)]
               : nullptr;
}

void CSuplEditDlg::OnReplacedRoomChanged() {
    // The room the lesson is proposed (the one it replaces) follows the choice, unless the
    // user has chosen another room meanwhile or the record already has one of its own.
    if (m_record.m_pUcebna) return;
    const int nRoom = GetDlgItem(IDC_SUPL_EDIT_ROOM)->GetCurSel();
    CSuplUcebna* pShown = nRoom > 0 && nRoom <= static_cast<int>(m_rooms.size())
                              ? m_rooms[static_cast<std::size_t>(nRoom - 1)].m_pUcebna
                              : nullptr;
    if (pShown != m_pProposedRoom) return;
    auto& card = static_cast<CRurazuriziSKartou&>(m_record);
    CSuplUcebna* pKept = card.m_pReplacedUcebna;
    card.m_pReplacedUcebna = GetChosenReplacedRoom();
    m_pProposedRoom = m_doc.GetLessonRoom(m_record);
    card.m_pReplacedUcebna = pKept;
    FillRooms(m_pProposedRoom);
}

void CSuplEditDlg::OnOK() {
    m_doc.MarkDayChanged(m_record.m_nDay);
    const int nSubstitute = GetDlgItem(IDC_SUPL_EDIT_SUBSTITUTE)->GetCurSel();
    m_record.m_pSubstitute =
        nSubstitute > 0 ? m_candidates[static_cast<std::size_t>(nSubstitute - 1)].m_pUcitel : nullptr;
    if (!m_record.IsDuty()) m_record.m_nPeriod = GetDlgItem(IDC_SUPL_EDIT_PERIOD)->GetCurSel();
    const int nType = GetDlgItem(IDC_SUPL_EDIT_TYPE)->GetCurSel();
    m_record.m_pType = nType >= 0 && nType < static_cast<int>(m_doc.m_types.size())
                           ? m_doc.m_types[static_cast<std::size_t>(nType)].get()
                           : nullptr;
    m_record.m_nCancelled = IsDlgButtonChecked(IDC_SUPL_EDIT_CANCELLED) == BST_CHECKED ? 1 : 0;
    m_record.m_strNote = GetDlgItemText(IDC_SUPL_EDIT_NOTE);
    // The room chosen; a lesson that does not take place, or an absent teacher's lesson that
    // nobody takes, is in none, and a lesson moved to a period in which the room is closed
    // leaves it for its own room when that one is open.
    if (!m_record.IsDuty()) {
        // Which of the card's rooms the absent teacher's part used, as the user chose it.
        auto& card = static_cast<CRurazuriziSKartou&>(m_record);
        if (!m_replacedRooms.empty() && card.HasOriginalRoomChoice()) card.SetOriginalRoom(GetChosenReplacedRoom());
        const int nRoom = GetDlgItem(IDC_SUPL_EDIT_ROOM)->GetCurSel();
        m_record.m_pUcebna =
            nRoom > 0 && nRoom <= static_cast<int>(m_rooms.size()) ? m_rooms[static_cast<std::size_t>(nRoom - 1)].m_pUcebna
                                                                   : nullptr;
        const bool bTeacherAway = m_record.m_pAbsence && m_record.m_pAbsence->m_nKind == AbsentTeacher;
        if (m_record.m_nCancelled || (bTeacherAway && !m_record.m_pSubstitute)) {
            m_record.m_pUcebna = nullptr;
        } else if (m_record.m_pUcebna &&
                   m_doc.IsRoomClosed(m_record.m_nDay, m_record.m_pUcebna, m_record.m_nPeriod)) {
            m_record.m_pUcebna = nullptr;
            if (m_record.m_pSubstitute) m_doc.TakeLessonRoom(m_record);
        } else if (!m_record.m_pUcebna && m_record.m_pSubstitute && m_record.m_nPeriod != m_nInitialPeriod) {
            m_doc.TakeLessonRoom(m_record);  // the rooms were offered for the period it leaves
        }
    }
    m_doc.EvaluateRecord(m_record);
    CMLDialog::OnOK();
}
