/*
 * Edits a private copy of the print filter and writes it back only on OK. One table of kinds
 * drives the record buttons: it supplies their controls, handlers and selection kind, while
 * ListOfButton finds the matching list in the copy. Record choices change the copy as soon as they
 * are made, but the day, week, term and period boxes are read only when OnOK calls ReadEntries.
 * Until then GetWorkingFilter may lag behind what those boxes show.
 */
#include "app/CFilterDlg.h"

#include "core/CXList.h"
#include <algorithm>
#include <tuple>

#include "model/CObdobie.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "ui/CVyberDlg.h"

namespace {

struct SFilterDlgKind {
    int nButton;
    int nCount;
    const char* pszLabel;
    int nVyberKind;
};

// A kind added here also needs its own case in ListOfButton; without one it would share the class
// list.
constexpr SFilterDlgKind kFilterDlgKinds[] = {
    {IDC_FILTER_CLASSES, IDC_FILTER_CLASSES_COUNT, "#1026", VyberTriedy},
    {IDC_FILTER_ROOMS, IDC_FILTER_ROOMS_COUNT, "#1085", VyberUcebne},
    {IDC_FILTER_TEACHERS, IDC_FILTER_TEACHERS_COUNT, "#1038", VyberUcitelia},
    {IDC_FILTER_SUBJECTS, IDC_FILTER_SUBJECTS_COUNT, "#1021", VyberPredmety},
    {IDC_FILTER_STUDENTS, IDC_FILTER_STUDENTS_COUNT, "#4391", VyberZiaci},
};

void RegisterFilterDlgTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_PRINT_FILTER;
        t.m_strCaption = "#3508";
        for (const SFilterDlgKind& kind : kFilterDlgKinds) {
            t.m_controls.push_back({kind.nCount, EControlKind::Static, ""});
            t.m_controls.push_back({kind.nButton, EControlKind::Button, "", kind.pszLabel});
        }
        // The part of the week: a day, week and term entry of the year, and the periods.
        t.m_controls.push_back({IDC_FILTER_DAY, EControlKind::DropDownList, "", "#2532", 0, DCS_NOTRANSLATE});
        t.m_controls.push_back({IDC_FILTER_WEEK, EControlKind::DropDownList, "", "#3410", 0, DCS_NOTRANSLATE});
        t.m_controls.push_back({IDC_FILTER_TERM, EControlKind::DropDownList, "", "#3409", 0, DCS_NOTRANSLATE});
        t.m_controls.push_back({IDC_FILTER_FIRST_PERIOD, EControlKind::DropDownList, "", "#3618", 0, DCS_NOTRANSLATE});
        t.m_controls.push_back({IDC_FILTER_LAST_PERIOD, EControlKind::DropDownList, "", "#3619", 0, DCS_NOTRANSLATE});
        t.m_controls.push_back({IDC_FILTER_ALL, EControlKind::Button, "#3615"});
        t.m_controls.push_back({IDOK, EControlKind::Button, "#1200", "", 0, DCS_DEFAULT});
        t.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1007"});
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

// The filter is copied in the initialiser list, so pFilter must not be null, and it must still
// exist when OnOK writes to it. A null pRok leaves the boxes unfilled and hides the student row.
CFilterDlg::CFilterDlg(CRok* pRok, CFilter* pFilter, CWnd* pParent)
    : CMLDialog(IDD_PRINT_FILTER, pParent), m_pRok(pRok), m_pFilter(pFilter), m_working(*pFilter) {
    RegisterFilterDlgTemplate();
    for (const SFilterDlgKind& kind : kFilterDlgKinds) {
        const int nButton = kind.nButton;
        OnCommandHandler(nButton, BN_CLICKED, [this, nButton] { OnPick(nButton); });
    }
    OnCommandHandler(IDC_FILTER_ALL, BN_CLICKED, [this] { OnAll(); });
}

bool CFilterDlg::OnInitDialog() {
    const bool bResult = CMLDialog::OnInitDialog();
    // Runs before the boxes and texts are filled, because both are taken from the working copy.
    m_working.ValidateAll();
    // The students' row only when the year has students.
    if (!m_pRok || m_pRok->m_lstZiaci.GetCount() == 0) {
        GetDlgItem(IDC_FILTER_STUDENTS)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_FILTER_STUDENTS_COUNT)->ShowWindow(SW_HIDE);
    }
    FillEntries();
    ShowTexts();
    return bResult;
}

void CFilterDlg::FillEntries() {
    if (!m_pRok) return;
    // Each entry keeps its object's pointer as item data, which is how ReadEntries gets from the
    // selected index back to the object. If the filter's object isn't in the list, nothing is
    // selected and ReadEntries takes null for it.
    const auto fill = [this](int nId, const auto& list, const CObdobie* pSelected) {
        CDialogControl* pCombo = GetDlgItem(nId);
        if (!pCombo) return;
        pCombo->ResetContent();
        int nSelected = -1;
        for (auto* p : list) {
            const int n = pCombo->AddString(p->GetName());
            pCombo->SetItemDataPtr(n, p);
            if (p == pSelected) nSelected = n;
        }
        pCombo->SetCurSel(nSelected);
    };
    fill(IDC_FILTER_DAY, m_pRok->m_lstDni, m_working.m_pDay);
    fill(IDC_FILTER_WEEK, m_pRok->m_lstTyzdne, m_working.m_pWeek);
    fill(IDC_FILTER_TERM, m_pRok->m_lstTermy, m_working.m_pTerm);
    // A year of one week (term) has nothing to choose.
    if (m_pRok->GetTyzdenCount() <= 1) GetDlgItem(IDC_FILTER_WEEK)->ShowWindow(SW_HIDE);
    if (m_pRok->GetTermCount() <= 1) GetDlgItem(IDC_FILTER_TERM)->ShowWindow(SW_HIDE);
    // The first entry is "from the first" ("through the last"), then the period numbers.
    for (const auto& [nId, pszFirst, nValue] :
         {std::tuple{IDC_FILTER_FIRST_PERIOD, "#3618", m_working.m_nFirstPeriod},
          std::tuple{IDC_FILTER_LAST_PERIOD, "#3619", m_working.m_nLastPeriod}}) {
        CDialogControl* pCombo = GetDlgItem(nId);
        if (!pCombo) continue;
        pCombo->ResetContent();
        pCombo->AddString(TranslateText(pszFirst));
        for (int i = 0; i < m_pRok->GetPeriodCount(); ++i) pCombo->AddString(std::to_string(i));
        // A stored -1 means no limit and selects entry 0; period 3 selects entry 4. With 8 periods
        // the last entry is 8, so a stored 12 gives 13 and is clamped to 8. The first entry has
        // already been added, so the upper bound is not below 0.
        pCombo->SetCurSel(std::clamp(nValue + 1, 0, pCombo->GetCount() - 1));
    }
}

void CFilterDlg::ReadEntries() {
    const auto entry = [this](int nId) -> const CObdobie* {
        const CDialogControl* pCombo = GetDlgItem(nId);
        if (!pCombo || pCombo->GetCurSel() < 0) return nullptr;
        return static_cast<const CObdobie*>(pCombo->GetItemDataPtr(pCombo->GetCurSel()));
    };
    m_working.m_pDay = entry(IDC_FILTER_DAY);
    // A hidden week or term box keeps the filter's entry.
    if (m_pRok && m_pRok->GetTyzdenCount() > 1) m_working.m_pWeek = entry(IDC_FILTER_WEEK);
    if (m_pRok && m_pRok->GetTermCount() > 1) m_working.m_pTerm = entry(IDC_FILTER_TERM);
    // Period k is entry k + 1; the year's own first period is "from the first".
    if (const CDialogControl* pFirst = GetDlgItem(IDC_FILTER_FIRST_PERIOD)) {
        // Entry 0, entry 1 (period 0) and no selection all store -1. Entry 2 (period 1) stores 1
        // only if the year uses a zero period, because otherwise period 1 is already the first.
        // Entry 5 stores 4.
        const int k = pFirst->GetCurSel();
        if (k <= 1) m_working.m_nFirstPeriod = -1;
        else if (k == 2) m_working.m_nFirstPeriod = m_pRok && !m_pRok->IsZeroPeriodOff() ? 1 : -1;
        else m_working.m_nFirstPeriod = k - 1;
    }
    if (const CDialogControl* pLast = GetDlgItem(IDC_FILTER_LAST_PERIOD)) {
        // Here period 0 is a real limit: entry 1 stores 0, and only entry 0 or no selection stores
        // -1.
        const int k = pLast->GetCurSel();
        m_working.m_nLastPeriod = k <= 0 ? -1 : k - 1;
    }
}

CFilterList& CFilterDlg::ListOfButton(int nButton) {
    switch (nButton) {
    case IDC_FILTER_ROOMS: return m_working.m_rooms;
    case IDC_FILTER_TEACHERS: return m_working.m_teachers;
    case IDC_FILTER_SUBJECTS: return m_working.m_subjects;
    case IDC_FILTER_STUDENTS: return m_working.m_students;
    default: return m_working.m_classes;
    }
}

// The list's objects go into selection, the chooser works on it through the pointer, and the
// result replaces the kind's list. Anything but OK returns before SetObjects, so the earlier
// choice stays.
void CFilterDlg::OnPick(int nButton) {
    int nVyberKind = VyberTriedy;
    for (const SFilterDlgKind& kind : kFilterDlgKinds)
        if (kind.nButton == nButton) nVyberKind = kind.nVyberKind;
    CFilterList& list = ListOfButton(nButton);
    CXList selection;
    for (const CObject* p : list.GetObjects()) selection.AddTail(const_cast<CObject*>(p));
    CVyberDlg dlg(m_pRok, nVyberKind, &selection);
    if (dlg.DoModal() != IDOK) return;
    std::vector<const CObject*> chosen;
    for (CObject* p : selection) chosen.push_back(p);
    list.SetObjects(chosen);
    ShowTexts();
}

// Setting the boxes doesn't touch the working copy; their values reach it through ReadEntries at
// OK.
void CFilterDlg::OnAll() {
    m_working.ResetRecords();
    // The day and both period boxes go back to their first entry; week and term stay.
    for (int nId : {IDC_FILTER_DAY, IDC_FILTER_FIRST_PERIOD, IDC_FILTER_LAST_PERIOD})
        if (CDialogControl* pCombo = GetDlgItem(nId); pCombo && pCombo->GetCount() > 0) pCombo->SetCurSel(0);
    ShowTexts();
}

void CFilterDlg::ShowTexts() {
    if (!GetDlgItem(IDC_FILTER_CLASSES)) return;
    for (const SFilterDlgKind& kind : kFilterDlgKinds) {
        const CFilterList& list = ListOfButton(kind.nButton);
        SetDlgItemText(kind.nCount, list.GetCountText());
        // A long choice is cut on its button; the count above tells how many there are.
        std::string text = list.GetText();
        if (text.size() > 60) {
            // 57 bytes and three dots make 60. The loop steps back while the byte at the cut is a
            // UTF-8 continuation byte, so no character is split: for a two-byte character at 56
            // and 57 the cut moves to 56 and the whole character is dropped.
            std::size_t cut = 57;
            while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
            text = text.substr(0, cut) + "...";
        }
        SetDlgItemText(kind.nButton, text);
    }
    const std::string all = TranslateText("#3615");
    // An empty result, or one still starting with #, is not a usable caption, so the button shows
    // All.
    SetDlgItemText(IDC_FILTER_ALL, all.empty() || all[0] == '#' ? std::string("All") : all);
}

void CFilterDlg::OnOK() {
    ReadEntries();
    *m_pFilter = m_working;
    EndDialog(IDOK);
}
