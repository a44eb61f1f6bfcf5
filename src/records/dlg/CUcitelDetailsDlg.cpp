/*
 * Edits one teacher's timetable limits straight in the CUcitel. Loading fills the controls from
 * it, and UpdateData(true) writes most of them back through DoDataExchange. OnOK adds what that
 * exchange leaves out: the weekly gaps switch, the days switch, the daily gaps code and option
 * 1221. A copy button stores the controls, lets the user pick teachers in CVyberDlg and then
 * writes one group of fields to them. The year behind the teacher (m_pRok) decides whether the
 * gaps, consecutive, building and duty groups can be used.
 */
#include "records/dlg/CUcitelDetailsDlg.h"

#include <cstdlib>
#include <string>

#include "model/CRok.h"
#include "platform/Translate.h"
#include "records/CUcitel.h"
#include "ui/CVyberDlg.h"

IMPLEMENT_DYNAMIC(CUcitelDetailyDlg, CMLDialog)

namespace {

// Builds and registers the template on the first call; later calls find the function-local static
// already set and do nothing.
void RegisterTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_UCITEL_DETAILY;
        t.m_strCaption = "#1206";
        // The labels carry bare numbers, and UpdateEnabling and kDutyIds address them by the same
        // numbers, so an id changed here must change there too. The controls marked DCS_HIDDEN
        // still take part in loading and saving, which is how their stored values survive an OK.
        t.m_controls = {
            {1208, EControlKind::Static, "#1208"},
            {IDC_UD_NAME, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE | DCS_SAMEROW},
            {1209, EControlKind::Static, "#1209"},
            {IDC_UD_WORKLOAD, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE | DCS_SAMEROW},
            {IDC_UD_GAPS_WEEK_CHECK, EControlKind::Check, "#1212"},
            {IDC_UD_COPY_GAPS_WEEK, EControlKind::Button, "#1216", "", 0, DCS_SAMEROW},
            {1127, EControlKind::Static, "#1210"},
            {IDC_UD_GAPS_WEEK, EControlKind::Edit},
            {1128, EControlKind::Static, "#1215", "", 0, DCS_SAMEROW},
            {IDC_UD_DAYS_CHECK, EControlKind::Check, "#1213"},
            {IDC_UD_COPY_DAYS, EControlKind::Button, "#1216", "", 0, DCS_SAMEROW},
            {1129, EControlKind::Static, "#1211"},
            {IDC_UD_DAYS, EControlKind::Edit},
            {1130, EControlKind::Static, "#1214", "", 0, DCS_SAMEROW},
            {IDC_UD_PERIODS_CHECK, EControlKind::Check, "#2650"},
            {IDC_UD_COPY_PERIODS, EControlKind::Button, "#1216", "", 0, DCS_SAMEROW},
            {1132, EControlKind::Static, "#2651"},
            {IDC_UD_PERIODS_MIN, EControlKind::Edit},
            {1437, EControlKind::Static, "-", "", 0, DCS_NOTRANSLATE | DCS_SAMEROW},
            {IDC_UD_PERIODS_MAX, EControlKind::Edit, "", "", 0, DCS_SAMEROW},
            {IDC_UD_OPTION2745, EControlKind::Check, "#2745"},
            {IDC_UD_CONSEC_CHECK, EControlKind::Check, "#1218"},
            {IDC_UD_COPY_CONSEC, EControlKind::Button, "#1216", "", 0, DCS_SAMEROW},
            {1131, EControlKind::Static, "#1217"},
            {IDC_UD_CONSEC, EControlKind::Edit},
            {1133, EControlKind::Static, "#1219", "", 0, DCS_SAMEROW},
            {IDC_UD_OPTION2740, EControlKind::Check, "#2740"},
            {IDC_UD_GAPS_DAY, EControlKind::Check, "#1220"},
            {IDC_UD_COPY_GAPS_DAY, EControlKind::Button, "#1216", "", 0, DCS_SAMEROW},
            {IDC_UD_GAPS_DAY_STRICT, EControlKind::Check, "#1222"},
            {1259, EControlKind::Static, "#6385"},
            {IDC_UD_QUESTION, EControlKind::DropDownList},
            {IDC_UD_OPTION2743, EControlKind::Check, "#2743"},
            {IDC_UD_BUILDING_CHECK, EControlKind::Check, "#2969"},
            {IDC_UD_COPY_BUILDING, EControlKind::Button, "#1216", "", 0, DCS_SAMEROW},
            {1974, EControlKind::Static, "#3288"},
            {IDC_UD_BUILDING_DAY, EControlKind::DropDownList},
            {1975, EControlKind::Static, "#3287"},
            {IDC_UD_BUILDING_WEEK, EControlKind::DropDownList},
            {1889, EControlKind::GroupBox, "#3121"},
            {1941, EControlKind::Static, "#1266", "", 1889, DCS_FIELDCOLUMN},
            {1942, EControlKind::Static, "#3162", "", 1889, DCS_SAMEROW},
            {1943, EControlKind::Static, "#3002", "", 1889},
            {IDC_UD_DUTY_MIN_COUNT, EControlKind::Edit, "", "", 1889},
            {IDC_UD_DUTY_MIN_MINUTES, EControlKind::Edit, "", "", 1889, DCS_SAMEROW},
            {1944, EControlKind::Static, "#3001", "", 1889},
            {IDC_UD_DUTY_MAX_COUNT, EControlKind::Edit, "", "", 1889},
            {IDC_UD_DUTY_MAX_MINUTES, EControlKind::Edit, "", "", 1889, DCS_SAMEROW},
            {IDC_UD_COPY_DUTIES, EControlKind::Button, "#1216", "", 1889},
            {IDC_UD_OPTION1221, EControlKind::Check, "#1221", "", 0, DCS_HIDDEN},
            {IDC_UD_OPTION2741_CHECK, EControlKind::Check, "#2741", "", 0, DCS_HIDDEN},
            {IDC_UD_OPTION2741, EControlKind::Edit, "", "", 0, DCS_HIDDEN},
            {1493, EControlKind::Static, "#2742", "", 0, DCS_HIDDEN | DCS_SAMEROW},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1207"},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

// The whole duty group: its box, labels, four edits and copy button. OnInitDialog shows or hides
// them together, so a control added to the group must be listed here as well.
constexpr int kDutyIds[] = {1889, IDC_UD_DUTY_MIN_COUNT, IDC_UD_DUTY_MIN_MINUTES, IDC_UD_DUTY_MAX_COUNT,
                            IDC_UD_DUTY_MAX_MINUTES, 1941, 1942, 1943, 1944, IDC_UD_COPY_DUTIES};

}  // namespace

// A null pUcitel is accepted here because the pointer is only stored; OnInitDialog then ends the
// dialog. The template is registered in the body, after the base has received just the id.
CUcitelDetailyDlg::CUcitelDetailyDlg(CUcitel* pUcitel, CWnd* pParent)
    : CMLDialog(IDD_UCITEL_DETAILY, pParent), m_pUcitel(pUcitel) {
    RegisterTemplate();
    // The handlers outlive this loop, so each lambda captures nId by value and keeps the id of its
    // own control.
    for (int nId : {IDC_UD_GAPS_WEEK_CHECK, IDC_UD_DAYS_CHECK, IDC_UD_CONSEC_CHECK, IDC_UD_PERIODS_CHECK,
                    IDC_UD_OPTION2741_CHECK, IDC_UD_BUILDING_CHECK})
        OnCommandHandler(nId, BN_CLICKED, [this, nId] { OnLimitCheck(nId); });
    OnCommandHandler(IDC_UD_GAPS_DAY, BN_CLICKED, [this] { OnDailyGapsCheck(); });
    for (int nId : {IDC_UD_COPY_GAPS_WEEK, IDC_UD_COPY_DAYS, IDC_UD_COPY_PERIODS, IDC_UD_COPY_CONSEC,
                    IDC_UD_COPY_GAPS_DAY, IDC_UD_COPY_BUILDING, IDC_UD_COPY_DUTIES})
        OnCommandHandler(nId, BN_CLICKED, [this, nId] { OnCopyToTeachers(nId); });
}

// Tells whether the year works with gap limits; a teacher without a year counts as off.
bool CUcitelDetailyDlg::GapsSwitch() const { return m_pUcitel->m_pRok && m_pUcitel->m_pRok->m_bUcitelDiery; }
bool CUcitelDetailyDlg::ConsecutiveSwitch() const {
    return m_pUcitel->m_pRok && m_pUcitel->m_pRok->m_bUcitelZaSebou;
}
// Moves between buildings need at least two of them: one building gives false, two give true.
bool CUcitelDetailyDlg::SeveralBuildings() const {
    return m_pUcitel->m_pRok && m_pUcitel->m_pRok->m_lstBudovy.GetCount() > 1;
}
// Packs two check boxes into one code: 0 for no daily limit, 1 for the daily box alone, 2 for
// both. A tick left in the strict box counts for nothing while the daily box is clear.
// DoDataExchange unpacks the code with the tests > 0 and > 1.
int CUcitelDetailyDlg::DailyGapsCode() const {
    if (IsDlgButtonChecked(IDC_UD_GAPS_DAY) != BST_CHECKED) return 0;
    return IsDlgButtonChecked(IDC_UD_GAPS_DAY_STRICT) == BST_CHECKED ? 2 : 1;
}

// The null test has to come before the base call, since loading the controls runs DoDataExchange,
// which dereferences the teacher.
bool CUcitelDetailyDlg::OnInitDialog() {
    if (!m_pUcitel) {
        EndDialog(IDCANCEL);
        return false;
    }
    CMLDialog::OnInitDialog();   // loads the controls
    // Must follow the load, because the enabling is worked out from the check boxes that the load
    // has just set.
    UpdateEnabling();
    SetWindowText(TranslateText("#1206") + " - " + m_pUcitel->m_strName);
    // The duty limits only where the year uses supervision.
    const bool bDuties = m_pUcitel->m_pRok && m_pUcitel->m_pRok->HasSupervisedUcebna();
    for (int nId : kDutyIds)
        if (CDialogControl* p = GetDlgItem(nId)) p->ShowWindow(bDuties ? SW_SHOW : SW_HIDE);
    return true;
}

// Works out the enabled state of the dependent controls from the check boxes and the year. It
// stores nothing, so it can be run again after a change of a limit's check box.
void CUcitelDetailyDlg::UpdateEnabling() {
    auto enable = [this](int nId, bool b) {
        if (CDialogControl* p = GetDlgItem(nId)) p->EnableWindow(b);
    };
    auto checked = [this](int nId) { return IsDlgButtonChecked(nId) == BST_CHECKED; };
    const bool bGaps = GapsSwitch();
    // A weekly gaps field needs both the year's switch and its own tick; the check box itself, in
    // the next loop, needs only the switch, or it could not be ticked in the first place.
    for (int nId : {1127, 1128, IDC_UD_GAPS_WEEK}) enable(nId, bGaps && checked(IDC_UD_GAPS_WEEK_CHECK));
    for (int nId : {IDC_UD_GAPS_DAY, IDC_UD_GAPS_DAY_STRICT, IDC_UD_COPY_GAPS_DAY, IDC_UD_GAPS_WEEK_CHECK})
        enable(nId, bGaps);
    // The days limit has no switch in the year, so its tick alone decides.
    for (int nId : {1129, 1130, IDC_UD_DAYS}) enable(nId, checked(IDC_UD_DAYS_CHECK));
    const bool bConsec = ConsecutiveSwitch();
    for (int nId : {1131, 1133, IDC_UD_CONSEC}) enable(nId, bConsec && checked(IDC_UD_CONSEC_CHECK));
    enable(IDC_UD_CONSEC_CHECK, bConsec);
    enable(IDC_UD_OPTION2740, checked(IDC_UD_CONSEC_CHECK));
    for (int nId : {1132, IDC_UD_PERIODS_MIN, IDC_UD_PERIODS_MAX, 1437, IDC_UD_OPTION2745})
        enable(nId, checked(IDC_UD_PERIODS_CHECK));
    for (int nId : {IDC_UD_OPTION2741, 1493}) enable(nId, checked(IDC_UD_OPTION2741_CHECK));
    // With one building or none the check box and its fields are all disabled, even if the stored
    // limit is on.
    const bool bBuildings = SeveralBuildings();
    enable(IDC_UD_BUILDING_CHECK, bBuildings);
    for (int nId : {IDC_UD_BUILDING_DAY, IDC_UD_BUILDING_WEEK, 1974, 1975, IDC_UD_COPY_BUILDING})
        enable(nId, bBuildings && checked(IDC_UD_BUILDING_CHECK));
}

// Runs in both directions. The number fields go through DDX_Text first; then the load branch fills
// the rest and returns, and the code after it is the save. The numbers are exchanged whether or
// not their check box is ticked, so a limit switched off keeps its number.
void CUcitelDetailyDlg::DoDataExchange(CDataExchange* pDX) {
    CMLDialog::DoDataExchange(pDX);
    CUcitel& u = *m_pUcitel;
    DDX_Text(pDX, IDC_UD_GAPS_WEEK, u.m_nMaxGapsWeek);
    DDX_Text(pDX, IDC_UD_DAYS, u.m_nMaxDaysWeek);
    DDX_Text(pDX, IDC_UD_CONSEC, u.m_nMaxConsecutive);
    DDX_Text(pDX, IDC_UD_PERIODS_MIN, u.m_nMinPeriodsPerDay);
    DDX_Text(pDX, IDC_UD_PERIODS_MAX, u.m_nMaxPeriodsPerDay);
    DDX_Text(pDX, IDC_UD_OPTION2741, u.m_nOption2741);
    auto check = [this](int nId, bool b) { CheckDlgButton(nId, b ? BST_CHECKED : BST_UNCHECKED); };
    auto checked = [this](int nId) { return IsDlgButtonChecked(nId) == BST_CHECKED ? 1 : 0; };
    // nDuty and pDuty are parallel: entry i of one is the control for the field at entry i of the
    // other, so both must keep the same order.
    const int nDuty[] = {IDC_UD_DUTY_MIN_COUNT, IDC_UD_DUTY_MIN_MINUTES, IDC_UD_DUTY_MAX_COUNT,
                         IDC_UD_DUTY_MAX_MINUTES};
    int* pDuty[] = {&u.m_nMinDozorovPocet, &u.m_nMinDozorovMinut, &u.m_nMaxDozorovPocet, &u.m_nMaxDozorovMinut};
    CDialogControl* pQuestion = GetDlgItem(IDC_UD_QUESTION);
    CDialogControl* pDay = GetDlgItem(IDC_UD_BUILDING_DAY);
    CDialogControl* pWeek = GetDlgItem(IDC_UD_BUILDING_WEEK);

    if (!pDX->m_bSaveAndValidate) {
        check(IDC_UD_GAPS_WEEK_CHECK, u.m_bMaxGapsWeek != 0);
        check(IDC_UD_DAYS_CHECK, u.m_bMaxDaysWeek != 0);
        check(IDC_UD_CONSEC_CHECK, u.m_bMaxConsecutive != 0);
        check(IDC_UD_PERIODS_CHECK, u.m_bPeriodsPerDay != 0);
        // With the year's switch on, code 1 ticks only the daily box and code 2 ticks both; the
        // strict box is visible from code 1 up. With the switch off neither is ticked, whatever
        // code is stored.
        const bool bGaps = GapsSwitch();
        check(IDC_UD_GAPS_DAY, bGaps && u.m_nMaxGapsDayCode > 0);
        GetDlgItem(IDC_UD_GAPS_DAY_STRICT)->ShowWindow(bGaps && u.m_nMaxGapsDayCode > 0 ? SW_SHOW : SW_HIDE);
        check(IDC_UD_GAPS_DAY_STRICT, bGaps && u.m_nMaxGapsDayCode > 1);
        check(IDC_UD_OPTION2740, u.m_nOption2740 != 0);
        check(IDC_UD_OPTION2741_CHECK, u.m_bOption2741 != 0);
        check(IDC_UD_OPTION1221, u.m_nOption1221 != 0);
        check(IDC_UD_OPTION2743, u.m_nOption2743 != 0);
        check(IDC_UD_OPTION2745, u.m_nOption2745 != 0);
        SetDlgItemText(IDC_UD_NAME, u.m_strName);
        // The periods a week of the teacher's lessons.
        SetDlgItemText(IDC_UD_WORKLOAD, u.m_pRok ? u.GetUvazokLongText() : std::string());
        // Entry 0 is the text for no limit and entries 1 to 6 show their own index, so the
        // selected index is the limit itself and needs no item data.
        pQuestion->ResetContent();
        pQuestion->AddString(TranslateText("#1870"));
        for (int n = 1; n <= 6; ++n) pQuestion->AddString(std::to_string(n));
        pQuestion->SetCurSel(0);
        if (u.m_bMaxQuestionMarked)
            pQuestion->SetCurSel(u.m_nMaxQuestionMarked >= 0 && u.m_nMaxQuestionMarked <= 6 ? u.m_nMaxQuestionMarked
                                                                                            : -1);
        check(IDC_UD_BUILDING_CHECK, u.m_bPrechodyBudov != 0);
        // Fills a list with a "no limit" entry and the numbers nFirst to nLast. The value is kept
        // as item data because the index differs between the lists: 3 is at index 4 in the day
        // list, which starts at 0, but at index 3 in the week list, which starts at 1.
        auto fill = [](CDialogControl* p, int nFirst, int nLast, int nValue) {
            p->ResetContent();
            p->AddString(TranslateText("#1870"));
            // The value -1 passes through the unsigned item data; the save casts it back through
            // intptr_t and gets -1 again.
            p->SetItemData(0, static_cast<std::uintptr_t>(static_cast<std::intptr_t>(-1)));
            // Stays -1, meaning no selection, when the stored value is neither -1 nor in the
            // range. The save then leaves that value as it is.
            int nSel = nValue == -1 ? 0 : -1;
            for (int n = nFirst; n <= nLast; ++n) {
                const int i = p->AddString(std::to_string(n));
                p->SetItemData(i, static_cast<std::uintptr_t>(n));
                if (n == nValue) nSel = i;
            }
            p->SetCurSel(nSel);
        };
        fill(pDay, 0, 31, u.m_nMaxPrechodovBudovDen);
        fill(pWeek, 1, 19, u.m_nMaxPrechodovBudovTyzden);
        // A negative duty limit means none and is shown as an empty field; the save turns an empty
        // field back into -1.
        for (int i = 0; i < 4; ++i)
            SetDlgItemText(nDuty[i], *pDuty[i] < 0 ? std::string() : std::to_string(*pDuty[i]));
        return;
    }

    const int nQ = pQuestion->GetCurSel();
    if (nQ >= 1) {
        u.m_bMaxQuestionMarked = 1;
        u.m_nMaxQuestionMarked = nQ;
    } else {
        // Only the switch is cleared; the last number stays in the teacher.
        u.m_bMaxQuestionMarked = 0;
    }
    u.m_bPeriodsPerDay = checked(IDC_UD_PERIODS_CHECK);
    // A reversed range switches the limit off: minimum 5 with maximum 3 clears it, while 4 and 4
    // stays on. DDX_Text has already stored the new numbers by now, so the test sees what was
    // typed.
    if (u.m_bPeriodsPerDay && u.m_nMaxPeriodsPerDay < u.m_nMinPeriodsPerDay) u.m_bPeriodsPerDay = 0;
    u.m_nOption2740 = checked(IDC_UD_OPTION2740);
    u.m_bMaxConsecutive = checked(IDC_UD_CONSEC_CHECK);
    u.m_bOption2741 = checked(IDC_UD_OPTION2741_CHECK);
    u.m_nOption2743 = checked(IDC_UD_OPTION2743);
    u.m_nOption2745 = checked(IDC_UD_OPTION2745);
    u.m_bPrechodyBudov = checked(IDC_UD_BUILDING_CHECK);
    // Reads the value behind the selected entry; with no selection the field is left alone.
    auto data = [](CDialogControl* p, int& value) {
        const int nSel = p->GetCurSel();
        if (nSel >= 0) value = static_cast<int>(static_cast<std::intptr_t>(p->GetItemData(nSel)));
    };
    data(pDay, u.m_nMaxPrechodovBudovDen);
    data(pWeek, u.m_nMaxPrechodovBudovTyzden);
    for (int i = 0; i < 4; ++i) {
        const std::string text = GetDlgItemText(nDuty[i]);
        if (text.empty()) {
            *pDuty[i] = -1;
            continue;
        }
        // strtol stops at the first character it can't use, so "12x" gives 12 and "x" gives
        // nothing. A number too long for a long comes back as its limit and fails the range test,
        // which keeps the stored value.
        char* pEnd = nullptr;
        const long n = std::strtol(text.c_str(), &pEnd, 10);
        // An unreadable text keeps the stored value rather than inventing one.
        if (pEnd != text.c_str() && n >= -1 && n <= 1000000) *pDuty[i] = static_cast<int>(n);
    }
}

// The dialog stays open when the exchange fails. Otherwise the remaining check boxes are read
// here, while the controls still exist, and the dialog ends.
void CUcitelDetailyDlg::OnOK() {
    if (!UpdateData(true)) return;
    CUcitel& u = *m_pUcitel;
    u.m_bMaxGapsWeek = IsDlgButtonChecked(IDC_UD_GAPS_WEEK_CHECK) == BST_CHECKED ? 1 : 0;
    u.m_bMaxDaysWeek = IsDlgButtonChecked(IDC_UD_DAYS_CHECK) == BST_CHECKED ? 1 : 0;
    u.m_nMaxGapsDayCode = DailyGapsCode();
    u.m_nOption1221 = IsDlgButtonChecked(IDC_UD_OPTION1221) == BST_CHECKED ? 1 : 0;
    EndDialog(IDOK);
}

// Refreshes the enabling first, so that the number field can be used by the time the focus moves
// to it. Clearing a box moves no focus, and neither does the building box, which falls into the
// default case.
void CUcitelDetailyDlg::OnLimitCheck(int nId) {
    UpdateEnabling();
    if (IsDlgButtonChecked(nId) != BST_CHECKED) return;
    int nField = 0;
    switch (nId) {
        case IDC_UD_GAPS_WEEK_CHECK: nField = IDC_UD_GAPS_WEEK; break;
        case IDC_UD_DAYS_CHECK: nField = IDC_UD_DAYS; break;
        case IDC_UD_CONSEC_CHECK: nField = IDC_UD_CONSEC; break;
        case IDC_UD_PERIODS_CHECK: nField = IDC_UD_PERIODS_MIN; break;
        case IDC_UD_OPTION2741_CHECK: nField = IDC_UD_OPTION2741; break;
        default: return;
    }
    GotoDlgCtrl(nField);
}

// The strict box is cleared at every click on the daily box, so ticking it again starts from code
// 1, not from an earlier 2.
void CUcitelDetailyDlg::OnDailyGapsCheck() {
    CheckDlgButton(IDC_UD_GAPS_DAY_STRICT, BST_UNCHECKED);
    GetDlgItem(IDC_UD_GAPS_DAY_STRICT)
        ->ShowWindow(IsDlgButtonChecked(IDC_UD_GAPS_DAY) == BST_CHECKED ? SW_SHOW : SW_HIDE);
}

// Copies the group that belongs to button nId from this teacher to the picked ones.
void CUcitelDetailyDlg::OnCopyToTeachers(int nId) {
    // This teacher is the source of the copy, so the typed values must be stored in it before the
    // others read them.
    if (!UpdateData(true)) return;
    CUcitel& u = *m_pUcitel;
    CObList selection;
    CVyberDlg dlg(u.m_pRok, 2, &selection);
    if (dlg.DoModal() != IDOK) return;
    // Set as soon as the picker is confirmed, even if nothing was picked.
    m_bOtherTeachersChanged = true;
    bool bReload = false;
    // The exchange does not save these three values, so each is taken from its control when its
    // own group is copied.
    if (nId == IDC_UD_COPY_GAPS_WEEK) {
        u.m_bMaxGapsWeek = IsDlgButtonChecked(IDC_UD_GAPS_WEEK_CHECK) == BST_CHECKED ? 1 : 0;
        bReload = true;
    } else if (nId == IDC_UD_COPY_DAYS) {
        u.m_bMaxDaysWeek = IsDlgButtonChecked(IDC_UD_DAYS_CHECK) == BST_CHECKED ? 1 : 0;
        bReload = true;
    } else if (nId == IDC_UD_COPY_GAPS_DAY) {
        u.m_nMaxGapsDayCode = DailyGapsCode();
        bReload = true;
    }
    for (CObject* pObj : selection) {
        auto* p = dynamic_cast<CUcitel*>(pObj);
        // Skips list entries that are not teachers, and this teacher, who already holds the
        // values.
        if (!p || p == &u) continue;
        switch (nId) {
            case IDC_UD_COPY_GAPS_WEEK: p->m_bMaxGapsWeek = u.m_bMaxGapsWeek; p->m_nMaxGapsWeek = u.m_nMaxGapsWeek; break;
            case IDC_UD_COPY_DAYS: p->m_bMaxDaysWeek = u.m_bMaxDaysWeek; p->m_nMaxDaysWeek = u.m_nMaxDaysWeek; break;
            case IDC_UD_COPY_PERIODS:
                // The switch is copied as stored, so a reversed range, which the exchange has
                // switched off, arrives switched off too.
                p->m_bPeriodsPerDay = u.m_bPeriodsPerDay;
                p->m_nMinPeriodsPerDay = u.m_nMinPeriodsPerDay;
                p->m_nMaxPeriodsPerDay = u.m_nMaxPeriodsPerDay;
                break;
            case IDC_UD_COPY_CONSEC:
                p->m_bMaxConsecutive = u.m_bMaxConsecutive;
                p->m_nMaxConsecutive = u.m_nMaxConsecutive;
                break;
            case IDC_UD_COPY_GAPS_DAY: p->m_nMaxGapsDayCode = u.m_nMaxGapsDayCode; break;
            case IDC_UD_COPY_BUILDING:
                p->m_bPrechodyBudov = u.m_bPrechodyBudov;
                p->m_nMaxPrechodovBudovDen = u.m_nMaxPrechodovBudovDen;
                p->m_nMaxPrechodovBudovTyzden = u.m_nMaxPrechodovBudovTyzden;
                break;
            // A limit of -1 is copied like a number, so an empty field here clears that limit in
            // the picked teachers.
            case IDC_UD_COPY_DUTIES:
                p->m_nMinDozorovMinut = u.m_nMinDozorovMinut;
                p->m_nMinDozorovPocet = u.m_nMinDozorovPocet;
                p->m_nMaxDozorovMinut = u.m_nMaxDozorovMinut;
                p->m_nMaxDozorovPocet = u.m_nMaxDozorovPocet;
                break;
            default: break;
        }
    }
    if (bReload) UpdateData(false);
}
