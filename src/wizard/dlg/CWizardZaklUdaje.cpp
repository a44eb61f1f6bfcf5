/*
 * Edits the calendar of one year object, m_doc.m_pRok, through controls whose handlers the
 * constructor hooks up. A pick in the period or day list is asked about and stored at once by
 * OnPeriodsChanged and OnDaysChanged, while the texts and the weekend travel through
 * DoDataExchange. ApplyCalendar later stores the counts again together with the cycle and
 * zeroth-period checks, so those checks must hold the right state even while hidden. When a
 * handler cuts the calendar down, the order is fixed: count the cards that would fall outside,
 * ask, store the counts, then take the cards off.
 */
#include "wizard/dlg/CWizardZaklUdaje.h"

#include <ctime>
#include <string>
#include <vector>

#include "document/CPuxDoc.h"
#include "generation_ui/dlg/CGenerParamDlg.h"
#include "model/CRok.h"
#include "platform/CProfile.h"
#include "platform/DialogTemplate.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/dlg/CDayNamesDlg.h"
#include "ui/CCustomFieldsDlg.h"
#include "wizard/dlg/CPeriodsDlg.h"

namespace {

/// The school's name is the school-level custom field of this text.
constexpr const char* kSchoolNameField = "#1166";

// The item at index i reads i + 1, and the page's arithmetic leans on that: index 4 of the day
// list reads "5" and means 5 days. An nLast below 1 gives an empty list.
std::vector<std::string> NumberItems(int nLast) {
    std::vector<std::string> items;
    for (int i = 1; i <= nLast; ++i) items.push_back(std::to_string(i));
    return items;
}

void RegisterZaklUdajeTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_WIZARD_ZAKL_UDAJE;
        t.m_strCaption = "#6500";
        t.m_controls.push_back({IDC_ZAKL_SCHOOL_NAME, EControlKind::Edit, "", "#1166"});
        t.m_controls.push_back({IDC_ZAKL_SCHOOL_YEAR, EControlKind::Edit, "", "#1167"});
        // The list counts periods without the zeroth, while the year's count includes it. Index 0
        // reads "1" and stands for a count of 2; the last, index 30, reads "31" and stands for 32.
        // Hence the plus 2 and minus 2 around this list.
        t.m_controls.push_back({IDC_ZAKL_PERIODS, EControlKind::DropDownList, "", "#1176", 0, 0, NumberItems(31)});
        t.m_controls.push_back({IDC_ZAKL_PERIODS_DLG, EControlKind::Button, "#3424", "", 0, DCS_SAMEROW});
        t.m_controls.push_back({IDC_ZAKL_ZERO_PERIOD, EControlKind::Check, "#2656"});
        t.m_controls.push_back({IDC_ZAKL_ZERO_OPTION, EControlKind::Check, "#1338", "", 0, DCS_SAMEROW});
        t.m_controls.push_back({IDC_ZAKL_DAYS, EControlKind::DropDownList, "", "#3229", 0, 0, NumberItems(10)});
        t.m_controls.push_back({IDC_ZAKL_DAYS_DEF, EControlKind::Button, "#3425", "", 0, DCS_SAMEROW});
        t.m_controls.push_back({IDC_ZAKL_DAY_NAMES, EControlKind::Button, "#1805", "", 0, DCS_SAMEROW});
        t.m_controls.push_back({IDC_ZAKL_WEEKEND, EControlKind::DropDownList, "", "#2789"});
        t.m_controls.push_back({IDC_ZAKL_CYCLE, EControlKind::Check, "#3426"});
        t.m_controls.push_back({IDC_ZAKL_TERMS_DEF, EControlKind::Button, "#3427"});
        t.m_controls.push_back({IDC_ZAKL_WEEKS_DEF, EControlKind::Button, "#3428", "", 0, DCS_SAMEROW});
        t.m_controls.push_back({IDC_ZAKL_SHEET_GROUP, EControlKind::GroupBox, "#6502"});
        t.m_controls.push_back({IDC_ZAKL_CUSTOM_FIELDS, EControlKind::Button, "#3119", "", IDC_ZAKL_SHEET_GROUP});
        t.m_controls.push_back(
            {IDC_ZAKL_GENER_PARAMS, EControlKind::Button, "#1335", "", IDC_ZAKL_SHEET_GROUP, DCS_SAMEROW});
        RegisterDialogTemplate(t);
        RegisterStringResource(62480, "#6500");
        RegisterStringResource(62496, "#6500");
        return true;
    }();
    (void)bDone;
}

/// The translated text with its two "%s" replaced by the texts.
std::string FormatTwo(const char* textId, const std::string& a, const std::string& b) {
    std::string text = TranslateText(textId);
    // Each pass replaces the first "%s" still left, so a fills the first place and b the second:
    // "%s to %s" with 6 and 8 becomes "6 to 8". A place missing from the translation is passed
    // over.
    for (const std::string* p : {&a, &b})
        if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, *p);
    return text;
}

}  // namespace

CWizardZaklUdaje::CWizardZaklUdaje(CPuxDoc& doc, int nSheetMode)
    : CPuxPage(IDD_WIZARD_ZAKL_UDAJE, nSheetMode == kPuxSheetNewTimetable ? 62480 : 62496, kPuxPageNoList),
      m_doc(doc),
      m_nSheetMode(nSheetMode) {
    RegisterZaklUdajeTemplate();
    OnCommandHandler(IDC_ZAKL_PERIODS, CBN_SELCHANGE, [this] { OnPeriodsChanged(); });
    OnCommandHandler(IDC_ZAKL_DAYS, CBN_SELCHANGE, [this] { OnDaysChanged(); });
    // Saves before it refills: the other way round, the refill would select the stored offset
    // again and the new choice would be lost. The whole exchange runs, so the school's name and
    // year typed so far are stored too.
    OnCommandHandler(IDC_ZAKL_WEEKEND, CBN_SELCHANGE, [this] {
        UpdateData(true);
        UpdateData(false);
    });
    OnCommandHandler(IDC_ZAKL_ZERO_PERIOD, BN_CLICKED, [this] {
        CRok* pRok = m_doc.m_pRok;
        const bool bOn = IsDlgButtonChecked(IDC_ZAKL_ZERO_PERIOD) != 0;
        if (!bOn && !pRok->IsZeroPeriodOff()) {
            // Cards in the zero period would go off the timetable: the user says so first.
            CRok::SCalendarCounts counts = pRok->GetCalendarCounts();
            // A trial copy of the counts with period 1 as the first: cards in period 0 then count
            // as outside, while the year itself stays as it is.
            counts.nFirstPeriod = 1;
            if (const int nWould = pRok->CountKartaOutsideTheCalendar(counts);
                nWould > 0 && !AskBeforeCut(TranslateText("#6992"), nWould)) {
                CheckDlgButton(IDC_ZAKL_ZERO_PERIOD, 1);
                return;
            }
        }
        // The year must change first: TakeOffCardsOutside judges the cards by the year's present
        // calendar, and ShowZeroOption reads the new state from it.
        pRok->EnableZeroPeriod(bOn);
        TakeOffCardsOutside();
        m_doc.UpdateAllViews(12);
        ShowZeroOption();
    });
    OnCommandHandler(IDC_ZAKL_PERIODS_DLG, BN_CLICKED, [this] {
        // The counts chosen on the page first, so the dialog shows the periods the page names.
        ApplyCounts();
        RunPeriodsDialog(m_doc);
        if (CDialogControl* p = GetDlgItem(IDC_ZAKL_PERIODS)) p->SetCurSel(m_doc.m_pRok->GetPeriodCount() - 2);
    });
    OnCommandHandler(IDC_ZAKL_DAYS_DEF, BN_CLICKED, [this] {
        ApplyCounts();
        if (m_doc.m_pRok->ShowDenDefDialog()) NoteYearDefinitionsChanged(m_doc);
        if (CDialogControl* p = GetDlgItem(IDC_ZAKL_DAYS)) p->SetCurSel(m_doc.m_pRok->GetDenCount() - 1);
    });
    OnCommandHandler(IDC_ZAKL_TERMS_DEF, BN_CLICKED, [this] {
        if (m_doc.m_pRok->ShowTermDefDialog()) NoteYearDefinitionsChanged(m_doc);
    });
    OnCommandHandler(IDC_ZAKL_WEEKS_DEF, BN_CLICKED, [this] {
        if (m_doc.m_pRok->ShowTyzdenDefDialog()) NoteYearDefinitionsChanged(m_doc);
    });
    OnCommandHandler(IDC_ZAKL_CYCLE, BN_CLICKED, [this] {
        // From here on FollowYearCycle leaves the user's choice alone; nothing in this class
        // clears the flag again.
        m_bCycleClicked = true;
        ShowCycleButtons();
    });
    OnCommandHandler(IDC_ZAKL_DAY_NAMES, BN_CLICKED, [this] {
        // The names are stored when the day names dialog ends with OK.
        CDayNamesDlg dlg(m_doc.m_pRok);
        if (dlg.DoModal() == IDOK) m_doc.SetModifiedFlag(true);
    });
    OnCommandHandler(IDC_ZAKL_CUSTOM_FIELDS, BN_CLICKED, [this] {
        CRok* pRok = m_doc.m_pRok;
        // Stores the typed name first, because the dialog edits the same custom fields and the
        // page's field is refilled from them afterwards, which would overwrite a name not yet
        // stored.
        StoreSchoolName();
        CCustomFieldsDlg dlg(&pRok->m_CustomFields, 0);
        dlg.DoModal();
        SetDlgItemText(IDC_ZAKL_SCHOOL_NAME, pRok->m_CustomFields.GetValue(kSchoolNameField));
        SetDlgItemText(IDC_ZAKL_SCHOOL_YEAR, pRok->GetSchoolYearText());
    });
    OnCommandHandler(IDC_ZAKL_GENER_PARAMS, BN_CLICKED, [this] {
        CGenerParamDlg dlg(m_doc.m_pRok, &m_doc);
        dlg.DoModal();
    });
}

// Only 6 and 5 have items of their own. Another value, such as 3, shows as item 0, and the next
// save then stores 0. This mapping, its inverse and the order of the items added in DoDataExchange
// must be changed together.
int CWizardZaklUdaje::WeekendItemOfOffset(int nOffset) { return nOffset == 6 ? 1 : nOffset == 5 ? 2 : 0; }

int CWizardZaklUdaje::OffsetOfWeekendItem(int nItem) { return nItem == 1 ? 6 : nItem == 2 ? 5 : 0; }

void CWizardZaklUdaje::StoreSchoolName() {
    const std::string name = GetDlgItemText(IDC_ZAKL_SCHOOL_NAME);
    m_doc.m_pRok->m_CustomFields.SetValue(kSchoolNameField, name);
    // The user's settings keep the last name for the next new timetable's custom fields.
    WriteProfileString("CustomFields", "SchoolName", name);
}

void CWizardZaklUdaje::SetDefaultSchoolYear() {
    CRok* pRok = m_doc.m_pRok;
    if (!pRok->GetSchoolYearText().empty()) return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const int nYear = local.tm_year + 1900;
    pRok->SetSchoolYearText(std::to_string(nYear) + "/" + std::to_string(nYear + 1));
}

bool CWizardZaklUdaje::OnInitDialog() {
    SetDefaultSchoolYear();
    const CRok* pRok = m_doc.m_pRok;
    if (CDialogControl* p = GetDlgItem(IDC_ZAKL_PERIODS)) p->SetCurSel(pRok->GetPeriodCount() - 2);
    // Needed in the wizard too, where this check is hidden: ApplyCalendar reads it on Next, and a
    // check left clear would switch off a zeroth period the year has.
    CheckDlgButton(IDC_ZAKL_ZERO_PERIOD, pRok->IsZeroPeriodOff() ? 0 : 1);
    CheckDlgButton(IDC_ZAKL_CYCLE, pRok->GetTermCount() > 1 || pRok->GetTyzdenCount() > 1 ? 1 : 0);
    CPuxPage::OnInitDialog();
    SetDlgItemText(IDC_ZAKL_PERIODS_DLG, TranslateText("#3424") + " / " + TranslateText("#1134"));
    ShowZeroOption();
    ShowCycleButtons();
    if (m_nSheetMode == kPuxSheetNewTimetable)
        for (int nId : {IDC_ZAKL_ZERO_PERIOD, IDC_ZAKL_ZERO_OPTION, IDC_ZAKL_GENER_PARAMS, IDC_ZAKL_CUSTOM_FIELDS,
                        IDC_ZAKL_SHEET_GROUP})
            if (CDialogControl* p = GetDlgItem(nId)) p->ShowWindow(SW_HIDE);
    GotoDlgCtrl(IDC_ZAKL_SCHOOL_NAME);
    return true;
}

void CWizardZaklUdaje::DoDataExchange(CDataExchange* pDX) {
    m_doc.SetModifiedFlag(true);
    CRok* pRok = m_doc.m_pRok;
    if (!pDX->m_bSaveAndValidate) {
        SetDlgItemText(IDC_ZAKL_SCHOOL_YEAR, pRok->GetSchoolYearText());
        if (CDialogControl* p = GetDlgItem(IDC_ZAKL_DAYS)) p->SetCurSel(pRok->GetDenCount() - 1);
        if (CDialogControl* p = GetDlgItem(IDC_ZAKL_WEEKEND)) {
            // The list is filled again after each weekend pick; without the reset the three items
            // would be added a second time.
            p->ResetContent();
            p->AddString(TranslateText("#1155") + " - " + TranslateText("#1156"));
            p->AddString(TranslateText("#1154") + " - " + TranslateText("#1155") + " (Hebrew/Arabia)");
            p->AddString(TranslateText("#1153") + " - " + TranslateText("#1154") + " (Arabia)");
            p->SetCurSel(WeekendItemOfOffset(pRok->m_nHebrewDayOption));
        }
        SetDlgItemText(IDC_ZAKL_SCHOOL_NAME, pRok->m_CustomFields.GetValue(kSchoolNameField));
        return;
    }
    // The save direction leaves out the period and day counts and the checks. Those can cost
    // cards, so they are stored elsewhere, by the handlers and ApplyCalendar.
    pRok->SetSchoolYearText(GetDlgItemText(IDC_ZAKL_SCHOOL_YEAR));
    if (const CDialogControl* p = GetDlgItem(IDC_ZAKL_WEEKEND))
        pRok->m_nHebrewDayOption = OffsetOfWeekendItem(p->GetCurSel());
    StoreSchoolName();
}

void CWizardZaklUdaje::ShowZeroOption() {
    CDialogControl* p = GetDlgItem(IDC_ZAKL_ZERO_OPTION);
    if (!p) return;
    const CRok* pRok = m_doc.m_pRok;
    if (pRok->IsZeroPeriodOff()) {
        p->ShowWindow(SW_HIDE);
        CheckDlgButton(IDC_ZAKL_ZERO_OPTION, 0);
    } else {
        // In the wizard the option stays hidden but still gets its tick below, because
        // ApplyCalendar reads it there and would otherwise store false over the year's setting.
        if (m_nSheetMode != kPuxSheetNewTimetable) p->ShowWindow(SW_SHOW);
        CheckDlgButton(IDC_ZAKL_ZERO_OPTION, pRok->m_bAllowZeroPeriod ? 1 : 0);
    }
}

void CWizardZaklUdaje::FollowYearCycle() {
    if (m_bCycleClicked || !GetDlgItem(IDC_ZAKL_CYCLE)) return;
    const CRok* pRok = m_doc.m_pRok;
    CheckDlgButton(IDC_ZAKL_CYCLE, pRok->GetTermCount() > 1 || pRok->GetTyzdenCount() > 1 ? 1 : 0);
    ShowCycleButtons();
}

void CWizardZaklUdaje::ShowCycleButtons() {
    const bool bCycle = IsDlgButtonChecked(IDC_ZAKL_CYCLE) != 0;
    for (int nId : {IDC_ZAKL_TERMS_DEF, IDC_ZAKL_WEEKS_DEF})
        if (CDialogControl* p = GetDlgItem(nId)) p->ShowWindow(bCycle ? SW_SHOW : SW_HIDE);
}

// Looks at the year as stored, so the new counts must be in it before the call; until then the
// cards being cut off would not be found.
void CWizardZaklUdaje::TakeOffCardsOutside() {
    // Cards in the periods or days cut off would stand outside the days, unseen: they go off
    // the timetable (to be placed again), and the user is told how many.
    TellCardsTakenOff(m_doc.m_pRok->TakeOffKartaOutsideTheDays());
}

void CWizardZaklUdaje::OnPeriodsChanged() {
    CRok* pRok = m_doc.m_pRok;
    CDialogControl* p = GetDlgItem(IDC_ZAKL_PERIODS);
    if (!p) return;
    const std::string oldText = std::to_string(pRok->GetPeriodCount() - 1);
    const std::string newText = p->GetCurSel() >= 0 ? p->GetLBText(p->GetCurSel()) : std::string();
    if (oldText == newText) return;
    CRok::SCalendarCounts counts = pRok->GetCalendarCounts();
    // Item "4" is index 3, so the trial count is 5: periods 0 to 4. The cards are counted against
    // this copy before the year is touched.
    counts.nPeriodCount = p->GetCurSel() + 2;
    if (AskBeforeCut(FormatTwo("#3612", oldText, newText), pRok->CountKartaOutsideTheCalendar(counts))) {
        pRok->SetPeriodCount(p->GetCurSel() + 2);
        TakeOffCardsOutside();
        m_doc.UpdateAllViews(12);
    } else {
        // Refused: the list already shows the new number, so it goes back to the count the year
        // kept.
        p->SetCurSel(pRok->GetPeriodCount() - 2);
    }
}

void CWizardZaklUdaje::OnDaysChanged() {
    CRok* pRok = m_doc.m_pRok;
    CDialogControl* p = GetDlgItem(IDC_ZAKL_DAYS);
    if (!p) return;
    const std::string oldText = std::to_string(pRok->GetDenCount());
    const std::string newText = p->GetCurSel() >= 0 ? p->GetLBText(p->GetCurSel()) : std::string();
    if (oldText == newText) return;
    CRok::SCalendarCounts counts = pRok->GetCalendarCounts();
    counts.nDays = p->GetCurSel() + 1;
    if (AskBeforeCut(FormatTwo("#3613", oldText, newText), pRok->CountKartaOutsideTheCalendar(counts))) {
        // The terms and weeks are passed back unchanged, since one call sets all three counts.
        pRok->SetObdobieCounts(pRok->GetTermCount(), pRok->GetTyzdenCount(), p->GetCurSel() + 1);
        TakeOffCardsOutside();
        m_doc.UpdateAllViews(12);
    } else {
        p->SetCurSel(pRok->GetDenCount() - 1);
    }
}

void CWizardZaklUdaje::ApplyCounts(bool bTakeOff) {
    CRok* pRok = m_doc.m_pRok;
    const CDialogControl* pDays = GetDlgItem(IDC_ZAKL_DAYS);
    const int nDays = pDays && pDays->GetCurSel() >= 0 ? pDays->GetCurSel() + 1 : pRok->GetDenCount();
    // Must come before the check is read. If the year has gained a second week since the page
    // opened and the user hasn't touched the check, it is ticked here; left clear, it would cut
    // the year back to one week.
    FollowYearCycle();
    if (!IsDlgButtonChecked(IDC_ZAKL_CYCLE) && (pRok->GetTermCount() > 1 || pRok->GetTyzdenCount() > 1)) {
        // One term and one week: cards only in the others would go off the timetable, so the
        // user says so first; any answer but Yes keeps the year's terms and weeks.
        CRok::SCalendarCounts counts = pRok->GetCalendarCounts();
        counts.nTerms = counts.nWeeks = 1;
        if (const int nWould = pRok->CountKartaOutsideTheCalendar(counts);
            nWould > 0 && !AskBeforeCut(TranslateText("#6993"), nWould)) {
            CheckDlgButton(IDC_ZAKL_CYCLE, 1);
            ShowCycleButtons();
        }
    }
    // Read afresh, because a refusal just above may have ticked it again; the year's own terms and
    // weeks are then passed back and only the days can change.
    if (IsDlgButtonChecked(IDC_ZAKL_CYCLE))
        pRok->SetObdobieCounts(pRok->GetTermCount(), pRok->GetTyzdenCount(), nDays);
    else
        pRok->SetObdobieCounts(1, 1, nDays);
    // No question here: a pick in the period list was already answered in OnPeriodsChanged, which
    // puts a refused one back.
    if (const CDialogControl* p = GetDlgItem(IDC_ZAKL_PERIODS); p && p->GetCurSel() >= 0)
        pRok->SetPeriodCount(p->GetCurSel() + 2);
    if (bTakeOff) TakeOffCardsOutside();
}

void CWizardZaklUdaje::ApplyCalendar() {
    // Holds the cards back until the zeroth period is settled, so that one pass finds the cards
    // outside on either account and the user is told a single number.
    ApplyCounts(false);
    CRok* pRok = m_doc.m_pRok;
    const bool bZero = IsDlgButtonChecked(IDC_ZAKL_ZERO_PERIOD) != 0;
    pRok->EnableZeroPeriod(bZero);
    // With the zeroth period off the option is stored as false, whatever its hidden check holds.
    pRok->m_bAllowZeroPeriod = bZero && IsDlgButtonChecked(IDC_ZAKL_ZERO_OPTION) != 0;
    // After the zero period too: a card standing in it goes when it is switched off.
    TakeOffCardsOutside();
}

bool CWizardZaklUdaje::OnSetActive() {
    if (CPuxSheet* pSheet = GetPuxSheet()) pSheet->m_pCurrentPage = this;
    CPuxPage::OnSetActive();
    FollowYearCycle();
    if (m_nSheetMode == kPuxSheetNewTimetable)
        if (CPuxSheet* pSheet = GetPuxSheet()) pSheet->SetWizardButtons(PSWIZB_NEXT);
    return true;
}

int CWizardZaklUdaje::OnWizardNext() {
    UpdateData(true);
    ApplyCalendar();
    // The basic data is now the new timetable's: a Close later asks before it goes.
    NoteChanged();
    return 0;
}

bool CWizardZaklUdaje::OnKillActive() {
    // Stores the texts and the weekend but leaves the counts and checks alone, so moving between
    // tabs raises no question about cards.
    UpdateData(true);
    return true;
}

void CWizardZaklUdaje::OnSheetOK() {
    // The wizard applied the page when the user went on. The settings sheet applies it on OK
    // whichever page is shown then, so nothing edited here is lost by OK on another tab.
    if (m_nSheetMode == kPuxSheetNewTimetable) return;
    UpdateData(true);
    ApplyCalendar();
}
