/*
 * Works through the current day's substitutions with two linked lists: the day's records and, for
 * the selected record, its ranked candidates. Row n of the first list is record n of the day, and
 * row n of the second is m_candidates[n]; the handlers find their objects by these positions.
 * FillRecords rebuilds everything and ends in FillCandidates, so the lists stay in step after each
 * action. Accepting a candidate, editing a record and changing a time map are saved at once, so
 * the OK button has nothing left to store.
 */
#include "substitutions/dlg/CSuplDenDlg.h"

#include "platform/MessageBox.h"
#include "records/dlg/CVolnoDlg.h"
#include "substitutions/CSuplDoc.h"
#include "substitutions/dlg/CSuplEditDlg.h"
#include "substitutions/dlg/SuplCommands.h"

IMPLEMENT_DYNAMIC(CSuplDenDlg, CMLDialog)

namespace {

void RegisterSuplDayTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_SUPL_DAY;
        t.m_strCaption = "#2087";
        t.m_controls = {
            {IDC_SUPL_DAY_LABEL, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE},
            {IDC_SUPL_DAY_PREVIOUS, EControlKind::Button, "<", "", 0, DCS_NOTRANSLATE | DCS_SAMEROW},
            {IDC_SUPL_DAY_NEXT, EControlKind::Button, ">", "", 0, DCS_NOTRANSLATE | DCS_SAMEROW},
            {IDC_SUPL_DAY_RECORDS, EControlKind::ListBox, "", "#1474"},
            {IDC_SUPL_DAY_CANDIDATES, EControlKind::ListBox, "", "#2041"},
            {IDC_SUPL_DAY_ACCEPT, EControlKind::Button, "#2041"},
            {IDC_SUPL_DAY_TIME_OFF, EControlKind::Button, "#1118", "", 0, DCS_SAMEROW},
            {IDC_SUPL_DAY_EDIT, EControlKind::Button, "#3794", "", 0, DCS_SAMEROW},
            {IDC_SUPL_DAY_NEW_ABSENCE, EControlKind::Button, "#3806", "", 0, DCS_SAMEROW},
            {IDC_SUPL_DAY_PRINT, EControlKind::Button, "#1510", "", 0, DCS_SAMEROW},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

// The handlers connect the lists: selecting a record refreshes its candidates, a double click on a
// record edits it, and one on a candidate accepts it.
CSuplDenDlg::CSuplDenDlg(CSuplDoc& doc, CSuplCommands& commands, CWnd* pParent)
    : CMLDialog(IDD_SUPL_DAY, pParent), m_doc(doc), m_commands(commands) {
    RegisterSuplDayTemplate();
    OnCommandHandler(IDC_SUPL_DAY_RECORDS, LBN_SELCHANGE, [this] { FillCandidates(); });
    OnCommandHandler(IDC_SUPL_DAY_RECORDS, LBN_DBLCLK, [this] { OnEdit(); });
    OnCommandHandler(IDC_SUPL_DAY_CANDIDATES, LBN_DBLCLK, [this] { OnAccept(); });
    OnCommandHandler(IDC_SUPL_DAY_ACCEPT, BN_CLICKED, [this] { OnAccept(); });
    OnCommandHandler(IDC_SUPL_DAY_EDIT, BN_CLICKED, [this] { OnEdit(); });
    OnCommandHandler(IDC_SUPL_DAY_PREVIOUS, BN_CLICKED, [this] { OnMove(-1); });
    OnCommandHandler(IDC_SUPL_DAY_NEXT, BN_CLICKED, [this] { OnMove(1); });
    OnCommandHandler(IDC_SUPL_DAY_NEW_ABSENCE, BN_CLICKED, [this] { OnNewAbsence(); });
    OnCommandHandler(IDC_SUPL_DAY_PRINT, BN_CLICKED, [this] { m_commands.PrintDay(); });
    OnCommandHandler(IDC_SUPL_DAY_TIME_OFF, BN_CLICKED, [this] { OnTimeOff(); });
}

bool CSuplDenDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    FillRecords();
    return true;
}

// The records are rebuilt before anything is read from them, so this is also the way to show
// changes made by other dialogs.
void CSuplDenDlg::FillRecords() {
    m_doc.RebuildDayRecords(-1);
    SetDlgItemText(IDC_SUPL_DAY_LABEL, m_commands.GetDayText());
    CDialogControl* pList = GetDlgItem(IDC_SUPL_DAY_RECORDS);
    // Read before the list is emptied, so that the same row can be selected again. It is kept by
    // position, not by record, and falls back to row 0 if the list has become shorter.
    const int nSel = pList->GetCurSel();
    pList->ResetContent();
    for (const auto& r : m_doc.m_records.Day(m_doc.m_nCurrentDay)) {
        const CSuplUcitel* pOriginal = r->GetOriginalTeacher();
        std::string text = (pOriginal ? pOriginal->m_strName : std::string()) + ": " + r->GetDescription();
        // Has to come before the state and the warning are read below, so that the marks fit the
        // record as it is now: "*" for open, "!" for a conflict.
        m_doc.EvaluateRecord(*r);
        if (r->m_nState == SuplOpen) text = "* " + text;
        if (r->m_nState == SuplConflict)
            text = "! " + text + "   " + r->m_strWarning.substr(0, r->m_strWarning.find('\n'));
        pList->AddString(text);
    }
    if (pList->GetCount() > 0) pList->SetCurSel(nSel >= 0 && nSel < pList->GetCount() ? nSel : 0);
    // Called for an empty day too, so the candidates of an earlier record disappear.
    FillCandidates();
}

void CSuplDenDlg::FillCandidates() {
    CDialogControl* pList = GetDlgItem(IDC_SUPL_DAY_CANDIDATES);
    pList->ResetContent();
    // Emptied together with the list and before the checks below, so no candidate of another
    // record can be accepted if one of them returns.
    m_candidates.clear();
    const int n = GetDlgItem(IDC_SUPL_DAY_RECORDS)->GetCurSel();
    const auto& records = m_doc.m_records.Day(m_doc.m_nCurrentDay);
    if (n < 0 || static_cast<std::size_t>(n) >= records.size()) return;
    m_candidates = BuildCandidateList(m_doc, *records[static_cast<std::size_t>(n)]);
    // Beside the score: the substitutions of this month with their rank, and the points.
    m_doc.UpdateTeacherSubstitutionStats();
    for (const CSuplCandidate& c : m_candidates) {
        const CSuplUcitel& t = *c.m_pUcitel;
        // After the name come the total score, the lesson count and the rank: "120   3 (2.)" is a
        // score of 120 with 3 lessons, ranked second. A leading ">" marks the candidate already
        // chosen.
        std::string text = (c.m_bChosen ? "> " : "") + t.m_strName + "   " + std::to_string(c.m_nTotal) + "   " +
                           std::to_string(t.m_nLessonCount) + " (" + std::to_string(t.m_nLessonRank) + ".)";
        const std::string points = m_doc.GetPointsText(t, "year");
        if (!points.empty()) text += "   " + points;
        pList->AddString(text);
    }
    // Preselects the first candidate, so the accept button works without another click.
    if (!m_candidates.empty()) pList->SetCurSel(0);
}

void CSuplDenDlg::OnTimeOff() {
    const int c = GetDlgItem(IDC_SUPL_DAY_CANDIDATES)->GetCurSel();
    if (c < 0 || static_cast<std::size_t>(c) >= m_candidates.size()) return;
    CSuplUcitel* pTeacher = m_candidates[static_cast<std::size_t>(c)].m_pUcitel;
    // The map is the one for the current day. Without a teacher or a map there is nothing to edit,
    // and the user is told so.
    CVolno* pMap = pTeacher ? m_doc.GetTimeMapForDay(*pTeacher, -1) : nullptr;
    if (!pMap) {
        tyvBox("Problem with missing Timeoff", "", MB_OK | MB_ICONWARNING);
        return;
    }
    CVolnoDlg dlg(pMap, pTeacher->m_strName, pTeacher->m_strShortName, this);
    if (dlg.DoModal() != IDOK) return;
    m_commands.Save();
    // Reloads only the candidates; the day's records and their selection stay as they are.
    FillCandidates();  // the grid feeds the ranking
}

// Needs a valid row in both lists and otherwise does nothing.
void CSuplDenDlg::OnAccept() {
    const int n = GetDlgItem(IDC_SUPL_DAY_RECORDS)->GetCurSel();
    const int c = GetDlgItem(IDC_SUPL_DAY_CANDIDATES)->GetCurSel();
    const auto& records = m_doc.m_records.Day(m_doc.m_nCurrentDay);
    if (n < 0 || c < 0 || static_cast<std::size_t>(n) >= records.size() ||
        static_cast<std::size_t>(c) >= m_candidates.size())
        return;
    CRurazuriziAbstract* pRecord = records[static_cast<std::size_t>(n)].get();
    // A lesson taken without a type gets the first one, as the edit dialog proposes it: a
    // record of no type is counted in no column of the summaries.
    if (!pRecord->m_pType && !pRecord->m_nCancelled && !m_doc.m_types.empty())
        pRecord->m_pType = m_doc.m_types.front().get();
    // The teacher is taken from m_candidates before FillRecords, which replaces that list.
    m_doc.SetSubstitute(pRecord, m_candidates[static_cast<std::size_t>(c)].m_pUcitel);
    m_commands.Save();
    FillRecords();
}

// The lists are refilled after Cancel as well, but only OK saves. The edit dialog works on the
// record itself, not on a copy.
void CSuplDenDlg::OnEdit() {
    const int n = GetDlgItem(IDC_SUPL_DAY_RECORDS)->GetCurSel();
    const auto& records = m_doc.m_records.Day(m_doc.m_nCurrentDay);
    if (n < 0 || static_cast<std::size_t>(n) >= records.size()) return;
    CSuplEditDlg dlg(m_doc, *records[static_cast<std::size_t>(n)], this);
    if (dlg.DoModal() == IDOK) m_commands.Save();
    FillRecords();
}

void CSuplDenDlg::OnMove(int nStep) {
    m_commands.MoveDay(nStep);
    // Drops the row so that FillRecords starts the new day at its first record; otherwise row 4 of
    // the old day would become row 4 of the new one.
    GetDlgItem(IDC_SUPL_DAY_RECORDS)->SetCurSel(-1);
    FillRecords();
}

// Refills whatever the outcome of the command, since its result is not looked at here.
void CSuplDenDlg::OnNewAbsence() {
    m_commands.NewAbsence(this);
    FillRecords();
}
