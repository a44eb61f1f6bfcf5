#include "app/CFilterDlg.h"

#include "core/CXList.h"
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
        t.m_controls.push_back({IDC_FILTER_ALL, EControlKind::Button, "#3615"});
        t.m_controls.push_back({IDOK, EControlKind::Button, "#1200", "", 0, DCS_DEFAULT});
        t.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1007"});
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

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
    m_working.ValidateAll();
    // The students' row only when the year has students.
    if (!m_pRok || m_pRok->m_lstZiaci.GetCount() == 0) {
        GetDlgItem(IDC_FILTER_STUDENTS)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_FILTER_STUDENTS_COUNT)->ShowWindow(SW_HIDE);
    }
    ShowTexts();
    return bResult;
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

void CFilterDlg::OnAll() {
    m_working.ResetRecords();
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
            std::size_t cut = 57;
            while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
            text = text.substr(0, cut) + "...";
        }
        SetDlgItemText(kind.nButton, text);
    }
    const std::string all = TranslateText("#3615");
    SetDlgItemText(IDC_FILTER_ALL, all.empty() || all[0] == '#' ? std::string("All") : all);
}

void CFilterDlg::OnOK() {
    *m_pFilter = m_working;
    EndDialog(IDOK);
}
