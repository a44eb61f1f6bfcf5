/*
 * Builds the settings dialog from a template made in code, fills its controls from the document's
 * CRok and CSettings, and copies them back on OK. OnInitDialog fills both pages once; after that
 * ShowPage only shows one page frame and hides the other, so edits on the hidden page are kept and
 * saved as well. OnOK runs SaveUIPage first, because it alone can be refused, and then
 * SaveCountryPage. Both raise m_bChanged when a stored value differs, and that flag decides
 * whether the document is marked as modified.
 */
#include "app/CSettingsSheet.h"

#include <vector>

#include "core/StringUtil.h"
#include "document/CPuxDoc.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "model/CSettings.h"
#include "platform/CProfile.h"
#include "platform/DialogTemplate.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/dlg/CSettingsNameFormatDlg.h"
#include "ui/CTyvBox.h"

namespace {

// The captions of the pages' sections (frames).
constexpr int kSettingsUiDisplay = 2034;
constexpr int kSettingsUiNewLessons = 2035;
constexpr int kSettingsUiLessons = 2036;
constexpr int kSettingsUiNames = 2037;
constexpr int kSettingsUiType = 2038;
// This one is a plain text line on the country page; no control names it as its frame, unlike the
// three ids below.
constexpr int kSettingsCountryTitle = 2134;
constexpr int kSettingsCountryTime = 2135;
constexpr int kSettingsCountryChoice = 2136;
constexpr int kSettingsCountrySubjects = 2137;

// The template is registered on the first call only: the static is initialised once and later
// calls skip the lambda. The fifth value of an entry names the frame it lies in, and a section
// frame names its page. ShowPage hides nothing but the two page frames, so a new control has to
// hang below the right one to switch with its page.
void RegisterSettingsSheetTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_SETTINGS_SHEET;
        t.m_strCaption = "#3316";
        const int ui = IDC_SETTINGS_UI_PAGE;
        const int country = IDC_SETTINGS_COUNTRY_PAGE;
        t.m_controls = {
            {IDC_SETTINGS_PAGES, EControlKind::ListBox, "", "", 0, 0, {}, CRect(0, 0, 200, 200)},
            {ui, EControlKind::GroupBox, "#3536", "", 0, DCS_NEWCOLUMN},
            {kSettingsUiDisplay, EControlKind::GroupBox, "#1149", "", ui},
            {IDC_SETTINGS_A, EControlKind::Check, "#3531", "", kSettingsUiDisplay},
            {IDC_SETTINGS_B, EControlKind::Check, "#3532", "", kSettingsUiDisplay},
            {IDC_SETTINGS_CHOICE_C, EControlKind::DropDownList, "", "#3533", kSettingsUiDisplay},
            {kSettingsUiNewLessons, EControlKind::GroupBox, "#3534", "", ui},
            {IDC_SETTINGS_DEFAULT_DAY, EControlKind::DropDownList, "", "#3535", kSettingsUiNewLessons,
             DCS_OWNERDRAWITEMS},
            {kSettingsUiLessons, EControlKind::GroupBox, "#3654", "", ui},
            {IDC_SETTINGS_D, EControlKind::Check, "#3655", "", kSettingsUiLessons},
            {IDC_SETTINGS_E, EControlKind::Check, "#4342", "", kSettingsUiLessons},
            {kSettingsUiNames, EControlKind::GroupBox, "#3659", "", ui},
            {IDC_SETTINGS_NAME_FORMAT, EControlKind::DropDownList, "", "#3656", kSettingsUiNames},
            {IDC_SETTINGS_F, EControlKind::Check, "#3734", "", kSettingsUiNames},
            {IDC_SETTINGS_ENGLISH, EControlKind::Check, "#3673", "", kSettingsUiNames},
            {kSettingsUiType, EControlKind::GroupBox, "#3775", "", ui},
            {IDC_SETTINGS_TYPE, EControlKind::DropDownList, "", "", kSettingsUiType},
            {IDC_SETTINGS_G1, EControlKind::Check, "#3043", "", kSettingsUiType},
            {IDC_SETTINGS_G2, EControlKind::Check, "#4038", "", kSettingsUiType},
            {IDC_SETTINGS_G3, EControlKind::Check, "#4199", "", kSettingsUiType},
            {IDC_SETTINGS_H, EControlKind::Check, "#4349", "", kSettingsUiType},
            {IDC_SETTINGS_STRICT, EControlKind::Check, "#4291", "", kSettingsUiType},
            {IDC_SETTINGS_J, EControlKind::Check, "#4311", "", kSettingsUiType},
            {country, EControlKind::GroupBox, "#3526", "", 0},
            {kSettingsCountryTitle, EControlKind::Static, "#3524", "", country},
            {kSettingsCountryTime, EControlKind::GroupBox, "#2635", "", country},
            {IDC_SETTINGS_CLOCK, EControlKind::DropDownList, "", "#3527", kSettingsCountryTime},
            {kSettingsCountryChoice, EControlKind::GroupBox, "#3573", "", country},
            {IDC_SETTINGS_CHOICE_K, EControlKind::DropDownList, "", "", kSettingsCountryChoice},
            {kSettingsCountrySubjects, EControlKind::GroupBox, "#1021", "", country},
            {IDC_SETTINGS_L, EControlKind::Check, "#3574", "", kSettingsCountrySubjects},
            {IDC_SETTINGS_M, EControlKind::Check, "#3735", "", kSettingsCountrySubjects},
            {IDC_SETTINGS_N, EControlKind::Check, "#3764", "", kSettingsCountrySubjects},
            {IDOK, EControlKind::Button, "OK", "", 0, DCS_DEFAULT | DCS_NOTRANSLATE},
            {IDCANCEL, EControlKind::Button, "#1007", "", 0, DCS_SAMEROW},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

// The row index is the stored value, so the order of texts must not change. A value outside the
// list selects row 0: with three texts, 3 or -1 both show the first one, and OK then stores 0.
void SettingsFillCombo(CDialogControl* pCombo, const std::vector<std::string>& texts, int nSelected) {
    if (!pCombo) return;
    pCombo->ResetContent();
    for (const std::string& text : texts) pCombo->AddString(TranslateIfTextId(text));
    pCombo->SetCurSel(nSelected >= 0 && nSelected < static_cast<int>(texts.size()) ? nSelected : 0);
}

/// The first any-one-day entry of the year: the usual default day.
const CDen* SettingsFirstAnyOneDay(const CRok& rok) {
    // List order decides when several entries have this type.
    for (const CDen* pDen : rok.m_lstDni)
        if (pDen->m_nTyp == ObdobieAnyOne) return pDen;
    // With no such entry the result is null, so SaveUIPage treats whatever day is chosen as
    // unusual and asks.
    return nullptr;
}

}  // namespace

// The sheet keeps references to the document and to the caller's switch, so both must outlive it.
// The base class gets only the template's id here; the template itself is registered in the body,
// before OnInitDialog runs.
CSettingsSheet::CSettingsSheet(CPuxDoc& doc, bool& bEnglishTexts, int nPage, CWnd* pParent)
    : CMLDialog(IDD_SETTINGS_SHEET, pParent), m_doc(doc), m_bEnglishTexts(bEnglishTexts), m_nPage(nPage) {
    RegisterSettingsSheetTemplate();
    OnCommandHandler(IDC_SETTINGS_PAGES, LBN_SELCHANGE, [this] {
        if (const CDialogControl* p = GetDlgItem(IDC_SETTINGS_PAGES)) ShowPage(p->GetCurSel());
    });
}

bool CSettingsSheet::OnInitDialog() {
    CMLDialog::OnInitDialog();
    if (CDialogControl* pPages = GetDlgItem(IDC_SETTINGS_PAGES)) {
        // The rows must stay in page order, because the selection handler passes the row index
        // straight to ShowPage.
        pPages->ResetContent();
        pPages->AddString(TranslateIfTextId("#3536"));
        pPages->AddString(TranslateIfTextId("#3526"));
    }
    // Without a school year the controls stay unfilled, and OnOK then closes without reading them.
    if (m_doc.m_pRok) {
        FillUIPage();
        FillCountryPage();
    }
    // Comes after the list is filled, since ShowPage also selects the page's row in it.
    ShowPage(m_nPage);
    return true;
}

void CSettingsSheet::ShowPage(int nPage) {
    // Any number but 1 becomes page 0, so a list without a selection also leads to the first page.
    m_nPage = nPage == 1 ? 1 : 0;
    if (CDialogControl* p = GetDlgItem(IDC_SETTINGS_PAGES)) p->SetCurSel(m_nPage);
    if (CDialogControl* p = GetDlgItem(IDC_SETTINGS_UI_PAGE)) p->ShowWindow(m_nPage == 0 ? SW_SHOW : SW_HIDE);
    if (CDialogControl* p = GetDlgItem(IDC_SETTINGS_COUNTRY_PAGE)) p->ShowWindow(m_nPage == 1 ? SW_SHOW : SW_HIDE);
}

void CSettingsSheet::FillUIPage() {
    CRok& rok = *m_doc.m_pRok;
    const CSettings& s = *rok.m_pSettings;
    // Two of these values do not come from the settings record: the English switch is the caller's
    // flag, and the strict one belongs to the school year itself.
    const std::pair<int, bool> checks[] = {{IDC_SETTINGS_A, s.m_bSettingA},
                                           {IDC_SETTINGS_B, s.m_bSettingB},
                                           {IDC_SETTINGS_D, s.m_bSettingD},
                                           {IDC_SETTINGS_E, s.m_bSettingE},
                                           {IDC_SETTINGS_F, s.m_bSettingF},
                                           {IDC_SETTINGS_ENGLISH, m_bEnglishTexts},
                                           {IDC_SETTINGS_G1, s.m_bSettingG1},
                                           {IDC_SETTINGS_G2, s.m_bSettingG2},
                                           {IDC_SETTINGS_G3, s.m_bSettingG3},
                                           {IDC_SETTINGS_H, s.m_bSettingH},
                                           {IDC_SETTINGS_STRICT, rok.m_bStrictAllowed},
                                           {IDC_SETTINGS_J, s.m_bSettingJ}};
    for (const auto& [nId, bOn] : checks) CheckDlgButton(nId, bOn ? 1 : 0);
    // The rows are tied to day records inside m_comboDay; SaveUIPage gets the chosen record back
    // from it by row index.
    m_comboDay.InitDays(IDC_SETTINGS_DEFAULT_DAY, this, &rok, rok.GetDefaultDen());
    SettingsFillCombo(GetDlgItem(IDC_SETTINGS_CHOICE_C), {"#3537", "#3538", "#3539"}, s.m_nChoiceC);
    if (CDialogControl* p = GetDlgItem(IDC_SETTINGS_NAME_FORMAT)) {
        FillNameFormatCombo(*p);
        p->SetCurSel(rok.m_nNameFormat);
    }
    SettingsFillCombo(GetDlgItem(IDC_SETTINGS_TYPE), {"#3841", "#3842", "#3843"}, rok.m_nTimetableType);
}

void CSettingsSheet::FillCountryPage() {
    const CSettings& s = *m_doc.m_pRok->m_pSettings;
    std::vector<std::string> samples;
    // Each row shows the same sample range in one style, and the row number is the style number
    // kept in m_nClockFormat. The limit 6 here and in the range check below must change together.
    for (int nStyle = 0; nStyle < 6; ++nStyle) samples.push_back(FormatTimeRange(9, 45, 15, 8, nStyle));
    if (CDialogControl* p = GetDlgItem(IDC_SETTINGS_CLOCK)) {
        p->ResetContent();
        for (const std::string& sample : samples) p->AddString(sample);
        p->SetCurSel(s.m_nClockFormat >= 0 && s.m_nClockFormat < 6 ? s.m_nClockFormat : 0);
    }
    SettingsFillCombo(GetDlgItem(IDC_SETTINGS_CHOICE_K), {"#2899", "#3575"}, s.m_nChoiceK);
    // L and M are kept as numbers: any nonzero value shows as checked, but saving writes 1 or 0. A
    // stored 2 therefore becomes 1 on OK and counts as a change.
    CheckDlgButton(IDC_SETTINGS_L, s.m_nSettingL ? 1 : 0);
    CheckDlgButton(IDC_SETTINGS_M, s.m_nSettingM ? 1 : 0);
    CheckDlgButton(IDC_SETTINGS_N, s.m_bSettingN ? 1 : 0);
}

// The question comes before the first store, so a refusal leaves the document and the profile
// untouched. Nothing after it can stop the saving.
bool CSettingsSheet::SaveUIPage() {
    CRok& rok = *m_doc.m_pRok;
    CSettings& s = *rok.m_pSettings;
    const CDialogControl* pDay = GetDlgItem(IDC_SETTINGS_DEFAULT_DAY);
    // Null when there is no combo or the row gives no CDen; then no question is asked and the
    // stored default day stays as it is.
    auto* pChosenDay = pDay ? dynamic_cast<CDen*>(m_comboDay.GetRecordAt(pDay->GetCurSel())) : nullptr;
    const CDen* pUsual = SettingsFirstAnyOneDay(rok);
    // The comparison is with the usual day, not with the stored default, so an unusual day kept
    // from earlier is asked about again on every OK.
    if (pChosenDay && pChosenDay != pUsual) {
        if (ShowMessageBoxFor(this, MB_YESNOCANCEL, kSettingsSamePeriodQuestion, "?lesson_same_period") != IDYES) {
            // OK may have been pressed on the country page; this brings the day list back into
            // view.
            ShowPage(0);
            return false;
        }
    }
    // Compares before it writes and only ever sets m_bChanged, so one differing field is enough
    // and later equal ones do not clear it.
    auto store = [this](auto& field, auto value) {
        if (field != value) m_bChanged = true;
        field = value;
    };
    auto checked = [this](int nId) { return IsDlgButtonChecked(nId) != 0; };
    // Gives -1 for a missing control; the callers skip negative values so that the stored one
    // survives.
    auto selected = [this](int nId) {
        const CDialogControl* p = GetDlgItem(nId);
        return p ? p->GetCurSel() : -1;
    };
    store(s.m_bSettingA, checked(IDC_SETTINGS_A));
    store(s.m_bSettingB, checked(IDC_SETTINGS_B));
    // The usual day is stored as -1 instead of its record id; another day, say with id 7, is
    // stored as 7.
    if (pChosenDay) store(rok.m_nDefaultDenId, pChosenDay == pUsual ? -1 : pChosenDay->GetRecordId());
    if (selected(IDC_SETTINGS_CHOICE_C) >= 0) store(s.m_nChoiceC, selected(IDC_SETTINGS_CHOICE_C));
    store(s.m_bSettingD, checked(IDC_SETTINGS_D));
    store(s.m_bSettingE, checked(IDC_SETTINGS_E));
    // Kept out of store on purpose: changing this switch alone must not mark the document as
    // modified.
    const bool bEnglish = checked(IDC_SETTINGS_ENGLISH);
    store(s.m_bSettingG1, checked(IDC_SETTINGS_G1));
    store(s.m_bSettingG2, checked(IDC_SETTINGS_G2));
    store(s.m_bSettingG3, checked(IDC_SETTINGS_G3));
    store(s.m_bSettingH, checked(IDC_SETTINGS_H));
    store(rok.m_bStrictAllowed, checked(IDC_SETTINGS_STRICT));
    store(s.m_bSettingJ, checked(IDC_SETTINGS_J));
    store(s.m_bSettingF, checked(IDC_SETTINGS_F));
    if (selected(IDC_SETTINGS_NAME_FORMAT) >= 0) store(rok.m_nNameFormat, selected(IDC_SETTINGS_NAME_FORMAT));
    // The English texts are the user's switch, not the timetable's.
    m_bEnglishTexts = bEnglish;
    WriteProfileString("Language", "EnglishTexts", bEnglish ? "True" : "");
    // The type comes last: types 1 and 2 set choice C whatever was chosen above.
    if (selected(IDC_SETTINGS_TYPE) >= 0) {
        // SetTimetableType writes the fields itself, past store, so the old values are taken first
        // and compared afterwards. The old choice is already the one from the list above, whose
        // own change store has noted.
        const int nOldChoice = s.m_nChoiceC, nOldType = rok.m_nTimetableType;
        rok.SetTimetableType(selected(IDC_SETTINGS_TYPE));
        if (nOldChoice != s.m_nChoiceC || nOldType != rok.m_nTimetableType) m_bChanged = true;
    }
    return true;
}

// Runs only after SaveUIPage has returned true. A list that is missing or has no selection leaves
// its stored value alone.
void CSettingsSheet::SaveCountryPage() {
    CSettings& s = *m_doc.m_pRok->m_pSettings;
    auto store = [this](auto& field, auto value) {
        if (field != value) m_bChanged = true;
        field = value;
    };
    if (const CDialogControl* p = GetDlgItem(IDC_SETTINGS_CLOCK); p && p->GetCurSel() >= 0)
        store(s.m_nClockFormat, p->GetCurSel());
    if (const CDialogControl* p = GetDlgItem(IDC_SETTINGS_CHOICE_K); p && p->GetCurSel() >= 0)
        store(s.m_nChoiceK, p->GetCurSel());
    store(s.m_nSettingL, IsDlgButtonChecked(IDC_SETTINGS_L) != 0 ? 1 : 0);
    store(s.m_nSettingM, IsDlgButtonChecked(IDC_SETTINGS_M) != 0 ? 1 : 0);
    store(s.m_bSettingN, IsDlgButtonChecked(IDC_SETTINGS_N) != 0);
}

void CSettingsSheet::OnOK() {
    // Both save methods dereference these two pointers without a check, so this test has to stay
    // ahead of them.
    if (!m_doc.m_pRok || !m_doc.m_pRok->m_pSettings) {
        EndDialog(IDOK);
        return;
    }
    if (!SaveUIPage()) return;  // the user kept the sheet open
    SaveCountryPage();
    // When no value differs, the document's modified flag is not touched.
    if (m_bChanged) m_doc.SetModifiedFlag(true);
    EndDialog(IDOK);
}
