/*
 * Edits the periods of the day on a working copy and writes them to the year only on OK.
 * OnInitDialog copies number, names and times into m_rows; m_nSel names the row whose texts the
 * fields show, and each edit goes straight back into that row. OnOK first parses every time, then
 * asks about cards that would be lost, then changes the period count, and only then writes names
 * and times. The functions at the end are shared: asking before a cut, reporting cards taken off,
 * and telling the document that the year's definitions changed.
 */
#include "wizard/dlg/CPeriodsDlg.h"

#include <algorithm>
#include <string>

#include "document/CPuxDoc.h"
#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "wizard/dlg/CNastZvoneniePage.h"

IMPLEMENT_DYNAMIC(CPeriodsDlg, CMLDialog)

namespace {

void RegisterPeriodsTemplate() {
    // The static makes the registration happen once, however many dialogs are built; this template
    // has no texts that vary.
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_PERIODS;
        t.m_strCaption = "#6700";
        t.m_controls = {
            {IDC_PERIODS_LIST, EControlKind::ListBox, "", "#6729", 0, 0, {}, CRect(0, 0, 300, 300)},
            {IDC_PERIODS_NAME, EControlKind::Edit, "", "#1013", 0, DCS_NEWCOLUMN},
            {IDC_PERIODS_SHORT, EControlKind::Edit, "", "#1014"},
            {IDC_PERIODS_START, EControlKind::Edit, "", "#6703"},
            {IDC_PERIODS_END, EControlKind::Edit, "", "#6704"},
            {-1, EControlKind::Static, "#6506"},
            {IDC_PERIODS_ADD, EControlKind::Button, "#6701"},
            {IDC_PERIODS_REMOVE, EControlKind::Button, "#6702"},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1007"},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

std::string PeriodsTrim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

CPeriodsDlg::CPeriodsDlg(CRok* pRok, CWnd* pParent) : CMLDialog(IDD_PERIODS, pParent), m_pRok(pRok) {
    RegisterPeriodsTemplate();
    OnCommandHandler(IDC_PERIODS_LIST, LBN_SELCHANGE, [this] { OnSelChange(); });
    for (int nId : {IDC_PERIODS_NAME, IDC_PERIODS_SHORT, IDC_PERIODS_START, IDC_PERIODS_END})
        OnCommandHandler(nId, EN_CHANGE, [this] { OnFieldChanged(); });
    OnCommandHandler(IDC_PERIODS_ADD, BN_CLICKED, [this] { OnAdd(); });
    OnCommandHandler(IDC_PERIODS_REMOVE, BN_CLICKED, [this] { OnRemove(); });
}

// A row reads like "1. First (1)    8:00 - 8:45". The short name is left out when it equals the
// name, and the times when both are empty.
std::string CPeriodsDlg::RowText(const SRow& row) {
    std::string text = std::to_string(row.nNumber) + ". " + row.name;
    if (!row.shortName.empty() && row.shortName != row.name) text += " (" + row.shortName + ")";
    if (!row.start.empty() || !row.end.empty()) text += "    " + row.start + " - " + row.end;
    return text;
}

bool CPeriodsDlg::OnInitDialog() {
    if (!m_pRok) {
        EndDialog(IDCANCEL);
        return false;
    }
    CMLDialog::OnInitDialog();
    // GetPeriodCount is the number after the last period, not how many there are: with a first
    // period of 1 and a count of 9 the rows are 1 to 8.
    for (int n = m_pRok->GetFirstPeriod(); n < m_pRok->GetPeriodCount(); ++n) {
        SRow row;
        row.nNumber = n;
        if (const CPeriod* p = m_pRok->FindPeriod(n, false)) {
            row.name = p->GetName();
            row.shortName = p->GetShortName();
            row.start = FormatBellTime(p->m_time.nStartHour, p->m_time.nStartMinute);
            row.end = FormatBellTime(p->m_time.nEndHour, p->m_time.nEndMinute);
        } else {
            // A number without a period object is named by its number, as OnAdd does for a new
            // row.
            row.name = row.shortName = std::to_string(n);
        }
        m_rows.push_back(row);
    }
    for (int nId : {IDC_PERIODS_NAME, IDC_PERIODS_SHORT}) GetDlgItem(nId)->LimitText(255);
    for (int nId : {IDC_PERIODS_START, IDC_PERIODS_END}) GetDlgItem(nId)->LimitText(8);
    FillList(m_rows.empty() ? -1 : 0);
    GotoDlgCtrl(IDC_PERIODS_NAME);
    return true;
}

void CPeriodsDlg::FillList(int nSelect) {
    CDialogControl* pList = GetDlgItem(IDC_PERIODS_LIST);
    pList->ResetContent();
    for (const SRow& row : m_rows) pList->AddString(RowText(row));
    // Set before LoadFields, which reads it. A row outside the list becomes -1, and the fields are
    // then emptied and disabled.
    m_nSel = nSelect >= 0 && nSelect < static_cast<int>(m_rows.size()) ? nSelect : -1;
    pList->SetCurSel(m_nSel);
    LoadFields();
    EnableButtons();
}

void CPeriodsDlg::LoadFields() {
    const SRow* pRow = m_nSel >= 0 ? &m_rows[static_cast<std::size_t>(m_nSel)] : nullptr;
    // Set from here, the fields tell nobody of the change.
    SetDlgItemText(IDC_PERIODS_NAME, pRow ? pRow->name : std::string());
    SetDlgItemText(IDC_PERIODS_SHORT, pRow ? pRow->shortName : std::string());
    SetDlgItemText(IDC_PERIODS_START, pRow ? pRow->start : std::string());
    SetDlgItemText(IDC_PERIODS_END, pRow ? pRow->end : std::string());
    for (int nId : {IDC_PERIODS_NAME, IDC_PERIODS_SHORT, IDC_PERIODS_START, IDC_PERIODS_END})
        GetDlgItem(nId)->EnableWindow(pRow != nullptr);
}

void CPeriodsDlg::EnableButtons() {
    const int nCount = static_cast<int>(m_rows.size());
    // The limit is on the period's number and not on the rows: a day that starts at 1 can hold one
    // row fewer than a day that starts at 0.
    GetDlgItem(IDC_PERIODS_ADD)->EnableWindow(m_pRok->GetFirstPeriod() + nCount < CRok::kMaxPeriods);
    // The day keeps one period at least.
    GetDlgItem(IDC_PERIODS_REMOVE)->EnableWindow(nCount > 1);
}

void CPeriodsDlg::OnSelChange() {
    m_nSel = GetDlgItem(IDC_PERIODS_LIST)->GetCurSel();
    LoadFields();
}

void CPeriodsDlg::OnFieldChanged() {
    // Without a selected row there is nowhere to store the text.
    if (m_nSel < 0 || m_nSel >= static_cast<int>(m_rows.size())) return;
    // The texts are kept as typed, even half-written times; OnOK trims the names and checks the
    // times.
    SRow& row = m_rows[static_cast<std::size_t>(m_nSel)];
    row.name = GetDlgItemText(IDC_PERIODS_NAME);
    row.shortName = GetDlgItemText(IDC_PERIODS_SHORT);
    row.start = GetDlgItemText(IDC_PERIODS_START);
    row.end = GetDlgItemText(IDC_PERIODS_END);
    CDialogControl* pList = GetDlgItem(IDC_PERIODS_LIST);
    pList->SetItemText(m_nSel, RowText(row));
    // The selection is set again so that the list stays on the row being edited after its text was
    // replaced.
    pList->SetCurSel(m_nSel);
}

void CPeriodsDlg::OnAdd() {
    if (m_pRok->GetFirstPeriod() + static_cast<int>(m_rows.size()) >= CRok::kMaxPeriods) return;
    SRow row;
    // Numbers run on without gaps: after rows 1 to 8 the new one is 9.
    row.nNumber = m_rows.empty() ? m_pRok->GetFirstPeriod() : m_rows.back().nNumber + 1;
    row.name = row.shortName = std::to_string(row.nNumber);
    m_rows.push_back(row);
    FillList(static_cast<int>(m_rows.size()) - 1);
    GotoDlgCtrl(IDC_PERIODS_NAME);
}

void CPeriodsDlg::OnRemove() {
    if (m_rows.size() <= 1) return;
    // The last period goes, whichever row is selected, so the numbers stay continuous. The
    // selection stays unless it was on the removed row; with rows 0 to 7 and row 7 selected, it
    // moves to 6.
    m_rows.pop_back();
    FillList(std::min(m_nSel, static_cast<int>(m_rows.size()) - 1));
}

void CPeriodsDlg::OnOK() {
    // Every time first: nothing is written while one of them is no time.
    std::vector<CBellTime> times;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        CBellTime time;
        for (const bool bEnd : {false, true}) {
            const std::string& text = bEnd ? m_rows[i].end : m_rows[i].start;
            int nHour = -1, nMinute = -1;
            if (!ParseBellTime(text, nHour, nMinute)) {
                // Selects the faulty row first, so that the field focused below shows the text the
                // message names.
                FillList(static_cast<int>(i));
                tyvBox(FormatTranslated("#6507", text), "", MB_OK | MB_ICONWARNING);
                GotoDlgCtrl(bEnd ? IDC_PERIODS_END : IDC_PERIODS_START);
                return;
            }
            (bEnd ? time.nEndHour : time.nStartHour) = nHour;
            (bEnd ? time.nEndMinute : time.nStartMinute) = nMinute;
        }
        times.push_back(time);
    }
    // The last row's number plus one, the same measure as GetPeriodCount: rows 1 to 6 give 7.
    const int nCount = m_rows.empty() ? m_pRok->GetPeriodCount() : m_rows.back().nNumber + 1;
    if (nCount < m_pRok->GetPeriodCount()) {
        // Cards in the periods removed would go off the timetable: the user says so first.
        CRok::SCalendarCounts counts = m_pRok->GetCalendarCounts();
        counts.nPeriodCount = nCount;
        if (const int nWould = m_pRok->CountKartaOutsideTheCalendar(counts); nWould > 0) {
            std::string question = TranslateText("#3612");
            // The question names the last period before and after, each one less than its count:
            // going from 9 to 7 puts in "8" and then "6".
            for (const int n : {m_pRok->GetPeriodCount() - 1, nCount - 1})
                if (const std::size_t at = question.find("%s"); at != std::string::npos)
                    question.replace(at, 2, std::to_string(n));
            if (!AskBeforeCut(question, nWould)) return;
        }
    }
    // The count changes before the names are written, because FindPeriod below must find the
    // periods just added. Cards are taken off only when the year accepted the count.
    if (nCount != m_pRok->GetPeriodCount() && m_pRok->SetPeriodCount(nCount)) {
        m_bChanged = true;
        m_nCardsTakenOff = m_pRok->TakeOffKartaOutsideTheDays();
    }
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        CPeriod* p = m_pRok->FindPeriod(m_rows[i].nNumber, false);
        // A row whose period the year does not have is passed over, for instance when the new
        // count was not accepted.
        if (!p) continue;
        // A period without a name is called by its number, as a new one is.
        std::string name = PeriodsTrim(m_rows[i].name);
        std::string shortName = PeriodsTrim(m_rows[i].shortName);
        if (name.empty()) name = std::to_string(m_rows[i].nNumber);
        if (shortName.empty()) shortName = name;
        // Written only when something differs, so that OK on an untouched dialog leaves m_bChanged
        // false.
        if (name != p->GetName() || shortName != p->GetShortName() || !(times[i] == p->m_time)) {
            p->SetName(name);
            p->SetShortName(shortName);
            p->m_time = times[i];
            m_bChanged = true;
        }
    }
    if (m_bChanged) m_pRok->SetModified();
    CMLDialog::OnOK();
}

// Says nothing for zero cards; one card has a text of its own for the singular.
void TellCardsTakenOff(int nTaken) {
    if (nTaken > 0)
        tyvBox(FormatTranslatedId(nTaken == 1 ? 6437 : 6438, std::to_string(nTaken)), "", MB_OK | MB_ICONINFORMATION);
}

// Only Yes goes ahead; No and Cancel both count as a refusal. With no cards affected the question
// stands alone.
bool AskBeforeCut(const std::string& question, int nWouldTakeOff) {
    std::string text = question;
    if (nWouldTakeOff > 0)
        text += "\n\n" + FormatTranslatedId(nWouldTakeOff == 1 ? 6990 : 6991, std::to_string(nWouldTakeOff));
    return tyvBox(text, "", MB_YESNOCANCEL | MB_ICONQUESTION) == IDYES;
}

void NoteYearDefinitionsChanged(CPuxDoc& doc) {
    doc.SetModifiedFlag(true);
    doc.ResetUndo();
    doc.UpdateAllViews(12);
    const SPuxDocEnvironment& env = GetPuxDocEnvironment();
    // The callback is optional and may be unset.
    if (env.m_RefreshControls) env.m_RefreshControls(&doc);
}

bool RunPeriodsDialog(CPuxDoc& doc, CWnd* pParent) {
    if (!doc.m_pRok) return false;
    CPeriodsDlg dlg(doc.m_pRok, pParent);
    // True is returned only for an OK that changed something; otherwise the document keeps its
    // undo and is not marked modified.
    if (dlg.DoModal() != IDOK || !dlg.m_bChanged) return false;
    TellCardsTakenOff(dlg.m_nCardsTakenOff);
    NoteYearDefinitionsChanged(doc);
    return true;
}
