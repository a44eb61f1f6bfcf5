/*
 * Edits the substitution settings of a document and writes them back together on OK. OnInitDialog
 * fills the controls from the document, and each criterion's field has a label beside it that
 * ShowWeight recomputes whenever the text changes. OnOK first reads all the criteria into a copy
 * and stores nothing unless each one is a number. Reset is the exception to this path: it changes
 * the document's criteria at once. List choices are stored as offsets, the year from
 * kFirstSchoolYear and the line width from 1.
 */
#include "substitutions/planner/dlg/CSuplNastavenieDlg.h"

#include <algorithm>
#include <cstdlib>

#include "core/UniqueId.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "substitutions/CSuplDoc.h"

IMPLEMENT_DYNAMIC(CSuplNastavenieDlg, CMLDialog)

namespace {

/// The width of the weight texts beside the criteria's fields.
constexpr int kSuplWeightLabelWidth = 90;

// Indexed by the criterion's number, not by its place in kCriteria. The empty entries 6, 9 and 12
// are the criteria without a field, so adding one of them to kCriteria needs a caption here as
// well.
const char* const kSuplSettingsCaptions[13] = {"#1529", "#1531", "#1532", "#1533", "#1534", "#1535", "",
                                               "#1537", "#1538", "",      "#2700", "#2771", ""};

void RegisterSuplSettingsTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_SUPL_SETTINGS;
        t.m_strCaption = "#2171";
        t.m_controls.push_back({1090, EControlKind::GroupBox, "#1543"});
        // Control ids and text ids run in parallel from Monday: day 6 is control 1078 with the
        // text "#1550". Only day 0 starts a new row.
        for (int d = 0; d < 7; ++d)
            t.m_controls.push_back({IDC_SUPL_SETTINGS_MONDAY + d, EControlKind::Check, "#" + std::to_string(1544 + d),
                                    "", 1090, d ? DCS_SAMEROW : 0u});
        t.m_controls.push_back({1091, EControlKind::GroupBox, "#1551"});
        t.m_controls.push_back({IDC_SUPL_SETTINGS_KEEP_DAY, EControlKind::Radio, "#1552", "", 1091, DCS_GROUPSTART});
        t.m_controls.push_back({IDC_SUPL_SETTINGS_TODAY, EControlKind::Radio, "#1553", "", 1091, DCS_SAMEROW});
        t.m_controls.push_back({IDC_SUPL_SETTINGS_HINTS, EControlKind::Check, "#1542"});
        t.m_controls.push_back({IDC_SUPL_SETTINGS_YEAR, EControlKind::DropDownList, "", "#1167"});
        t.m_controls.push_back({1093, EControlKind::GroupBox, "#1429"});
        t.m_controls.push_back({IDC_SUPL_SETTINGS_PORTRAIT, EControlKind::Radio, "#6445", "", 1093, DCS_GROUPSTART});
        t.m_controls.push_back({IDC_SUPL_SETTINGS_LANDSCAPE, EControlKind::Radio, "#6446", "", 1093, DCS_SAMEROW});
        t.m_controls.push_back({IDC_SUPL_SETTINGS_LINE_WIDTH, EControlKind::DropDownList, "", "#3221", 1093});
        t.m_controls.push_back({IDC_SUPL_SETTINGS_PRINT_DATE, EControlKind::Check, "#6600", "", 1093});
        t.m_controls.push_back({IDC_SUPL_SETTINGS_PRINT_LABEL, EControlKind::Edit, "", "#6602", 1093});
        t.m_controls.push_back({IDC_SUPL_SETTINGS_PRINT_TEXT, EControlKind::Edit, "", "#6603", 1093});
        t.m_controls.push_back({1092, EControlKind::GroupBox, "#1530"});
        // Each criterion gives a field and a weight label, both with ids computed from its number:
        // criterion 10 has field 1355 and label 1710. The handlers and ShowWeight find the
        // controls by the same functions.
        for (int k : CSuplNastavenieDlg::kCriteria) {
            t.m_controls.push_back(
                {CSuplNastavenieDlg::FieldId(k), EControlKind::Edit, "", kSuplSettingsCaptions[k], 1092, DCS_NUMBER});
            // One width for every weight ("= 50000", "= Not used"), so the fields end alike.
            t.m_controls.push_back({CSuplNastavenieDlg::LabelId(k), EControlKind::Static, "", "", 1092,
                                    DCS_SAMEROW | DCS_NOTRANSLATE, {}, CRect(0, 0, kSuplWeightLabelWidth, 0)});
        }
        t.m_controls.push_back({IDC_SUPL_SETTINGS_RESET, EControlKind::Button, "Reset", "", 1092});
        t.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
        t.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1007"});
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

/// The field's setting, 0 to 167; false for a text that is no number.
bool SuplSettingsRead(const std::string& text, int& out) {
    char* pEnd = nullptr;
    const long n = std::strtol(text.c_str(), &pEnd, 10);
    // An empty text needs its own test, as strtol then stops at the terminating zero just as it
    // does after a whole number. Anything left after the digits, as in "12a", is refused, and out
    // keeps its former value.
    if (text.empty() || (pEnd && *pEnd != '\0')) return false;
    // A number out of range is accepted and moved to the nearer limit: "200" gives 167 and "-5"
    // gives 0. One too large for a long also ends at 167, since strtol returns the largest long
    // for it.
    out = static_cast<int>(std::clamp<long>(n, 0, 167));
    return true;
}

}  // namespace

int CSuplNastavenieDlg::SchoolYearOf(const CSuplDoc& doc) {
    // A school-year number of -1 means that none is set.
    return doc.m_nSchoolYear != -1 ? doc.m_nSchoolYear : doc.m_calendar[0].m_nYear;
}

// With a document of 2016 the result is 2018, the lower limit; with one of 2025 it is 2026.
int CSuplNastavenieDlg::LastSchoolYear(const CSuplDoc& doc) {
    // A list that stopped at 2018/2019 could not name the years the data are for.
    return std::max(2018, SchoolYearOf(doc) + 1);
}

std::string CSuplNastavenieDlg::WeightText(int nSetting) {
    if (nSetting == 0) return TranslateText("#2173");
    return std::to_string(CriterionWeightFromSetting(nSetting));
}

CSuplNastavenieDlg::CSuplNastavenieDlg(CSuplDoc& doc, CWnd* pParent)
    : CMLDialog(IDD_SUPL_SETTINGS, pParent), m_doc(doc) {
    RegisterSuplSettingsTemplate();
    // The criterion is captured by value, so each field's handler keeps its own number after the
    // loop has ended.
    for (int k : kCriteria) OnCommandHandler(FieldId(k), EN_CHANGE, [this, k] { ShowWeight(k); });
    OnCommandHandler(IDC_SUPL_SETTINGS_RESET, BN_CLICKED, [this] { Reset(); });
}

bool CSuplNastavenieDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    for (int d = 0; d < 7; ++d)
        CheckDlgButton(IDC_SUPL_SETTINGS_MONDAY + d, m_doc.m_schoolDays[static_cast<std::size_t>(d)] != 0 ? 1 : 0);
    CheckRadioButton(IDC_SUPL_SETTINGS_KEEP_DAY, IDC_SUPL_SETTINGS_TODAY,
                     m_doc.m_nKeepCurrentDay ? IDC_SUPL_SETTINGS_KEEP_DAY : IDC_SUPL_SETTINGS_TODAY);
    CheckDlgButton(IDC_SUPL_SETTINGS_HINTS, m_doc.m_nTooltips == 1 ? 1 : 0);
    CDialogControl* pYear = GetDlgItem(IDC_SUPL_SETTINGS_YEAR);
    for (int y = kFirstSchoolYear; y <= LastSchoolYear(m_doc); ++y)
        pYear->AddString(std::to_string(y) + "/" + std::to_string(y + 1));
    // The list index is the distance from 2012, so 2025 is index 13. A year before 2012 gives a
    // negative index and leaves the list without a choice, which OnOK takes as no change of year.
    const int nYear = SchoolYearOf(m_doc) - kFirstSchoolYear;
    pYear->SetCurSel(nYear >= 0 && nYear < pYear->GetCount() ? nYear : -1);
    CheckRadioButton(IDC_SUPL_SETTINGS_PORTRAIT, IDC_SUPL_SETTINGS_LANDSCAPE,
                     m_doc.m_nLandscape ? IDC_SUPL_SETTINGS_LANDSCAPE : IDC_SUPL_SETTINGS_PORTRAIT);
    CDialogControl* pWidth = GetDlgItem(IDC_SUPL_SETTINGS_LINE_WIDTH);
    for (int w = 1; w <= 10; ++w) pWidth->AddString(std::to_string(w));
    // Width 3 is index 2; a width outside 1 to 10 selects nothing.
    pWidth->SetCurSel(m_doc.m_nLineWidth >= 1 && m_doc.m_nLineWidth <= 10 ? m_doc.m_nLineWidth - 1 : -1);
    CheckDlgButton(IDC_SUPL_SETTINGS_PRINT_DATE, m_doc.m_nPrintDate == 1 ? 1 : 0);
    // The texts are kept as text ids where they are the program's own, so they follow the language.
    SetDlgItemText(IDC_SUPL_SETTINGS_PRINT_LABEL, TranslateText(m_doc.m_strPrintLabel));
    SetDlgItemText(IDC_SUPL_SETTINGS_PRINT_TEXT, TranslateText(m_doc.m_strPrintText));
    for (int k : kCriteria) {
        SetDlgItemText(FieldId(k), std::to_string(m_doc.m_criteriaSettings[static_cast<std::size_t>(k)]));
        ShowWeight(k);
    }
    return true;
}

// The label shows the weight of the setting that OK would store, so a typed 200 shows the weight
// of 167. A text that is no number clears the label.
void CSuplNastavenieDlg::ShowWeight(int nCriterion) {
    int n = 0;
    SetDlgItemText(LabelId(nCriterion),
                   SuplSettingsRead(GetDlgItemText(FieldId(nCriterion)), n) ? "= " + WeightText(n) : "");
}

void CSuplNastavenieDlg::Reset() {
    // The reset is written at once (as the criteria of the year's first start).
    m_doc.ResetCriteriaWeightSettings();
    // The fields are filled again from the document, which now holds the reset values. Nothing
    // here brings the earlier ones back on Cancel.
    for (int k : kCriteria) {
        SetDlgItemText(FieldId(k), std::to_string(m_doc.m_criteriaSettings[static_cast<std::size_t>(k)]));
        ShowWeight(k);
    }
}

void CSuplNastavenieDlg::OnOK() {
    // Starting from the document's own array keeps the values of the criteria that have no field.
    // Reading into the copy means that a bad field halfway through leaves the document untouched.
    std::array<int, kSuplCriteriaCount> settings = m_doc.m_criteriaSettings;
    for (int k : kCriteria) {
        if (!SuplSettingsRead(GetDlgItemText(FieldId(k)), settings[static_cast<std::size_t>(k)])) {
            tyvBox(TranslateText(kSuplSettingsCaptions[k]) + ": " + GetDlgItemText(FieldId(k)), "",
                   MB_OK | MB_ICONWARNING);
            // The dialog stays open with the refused field selected for correction.
            GotoDlgCtrl(FieldId(k));
            return;
        }
    }
    // From here on nothing can be refused, so all the settings are stored together.
    m_doc.m_criteriaSettings = settings;
    for (int d = 0; d < 7; ++d)
        m_doc.m_schoolDays[static_cast<std::size_t>(d)] = IsDlgButtonChecked(IDC_SUPL_SETTINGS_MONDAY + d) ? 1 : 0;
    m_doc.m_nKeepCurrentDay =
        GetCheckedRadioButton(IDC_SUPL_SETTINGS_KEEP_DAY, IDC_SUPL_SETTINGS_TODAY) == IDC_SUPL_SETTINGS_KEEP_DAY ? 1
                                                                                                                 : 0;
    m_doc.m_nTooltips = IsDlgButtonChecked(IDC_SUPL_SETTINGS_HINTS) ? 1 : 0;
    // Another school year is another set of data for the web: it gets an id of its own.
    if (const int nYear = GetDlgItem(IDC_SUPL_SETTINGS_YEAR)->GetCurSel(); nYear >= 0) {
        // The comparison uses the year in effect, not the stored number. With no number set and a
        // calendar starting in 2025, leaving the list at 2025 keeps the number at -1 and the
        // document's id as it is.
        if (kFirstSchoolYear + nYear != SchoolYearOf(m_doc)) {
            m_doc.m_nSchoolYear = kFirstSchoolYear + nYear;
            m_doc.m_nDocumentId = MakeUniqueId64();
        }
    }
    m_doc.m_nLandscape =
        GetCheckedRadioButton(IDC_SUPL_SETTINGS_PORTRAIT, IDC_SUPL_SETTINGS_LANDSCAPE) == IDC_SUPL_SETTINGS_LANDSCAPE
            ? 1
            : 0;
    // No choice (a width of 11 to 30 from older data) gives 1.
    const int nWidth = GetDlgItem(IDC_SUPL_SETTINGS_LINE_WIDTH)->GetCurSel();
    m_doc.m_nLineWidth = nWidth >= 0 ? nWidth + 1 : 1;
    m_doc.m_nPrintDate = IsDlgButtonChecked(IDC_SUPL_SETTINGS_PRINT_DATE) ? 1 : 0;
    // OnInitDialog showed these texts translated, so they are turned back into text ids before
    // they are stored.
    m_doc.m_strPrintLabel = TextToTextId(GetDlgItemText(IDC_SUPL_SETTINGS_PRINT_LABEL));
    m_doc.m_strPrintText = TextToTextId(GetDlgItemText(IDC_SUPL_SETTINGS_PRINT_TEXT));
    CMLDialog::OnOK();
}
