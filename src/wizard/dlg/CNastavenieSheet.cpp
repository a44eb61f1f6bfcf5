#include "wizard/dlg/CNastavenieSheet.h"

#include <string>

#include "document/CPuxDoc.h"
#include "model/CRok.h"
#include "platform/DialogTemplate.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/dlg/CDayNamesDlg.h"

namespace {

/// The school's name is the school-level custom field of this text.
constexpr const char* kNastavenieSchoolNameField = "#1166";

void RegisterNastavenieTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_NASTAVENIE_ZAKL;
        t.m_strCaption = "#1622";
        t.m_controls.push_back({IDC_NASTAVENIE_SCHOOL_NAME, EControlKind::Edit, "", "#1166"});
        t.m_controls.push_back({IDC_NASTAVENIE_SCHOOL_YEAR, EControlKind::Edit, "", "#1167"});
        std::vector<std::string> periods;
        for (int i = 1; i <= 31; ++i) periods.push_back(std::to_string(i));
        t.m_controls.push_back({IDC_NASTAVENIE_PERIODS, EControlKind::DropDownList, "", "#1176", 0, 0, periods});
        std::vector<std::string> days;
        for (int i = 1; i <= 10; ++i) days.push_back(std::to_string(i));
        t.m_controls.push_back({IDC_NASTAVENIE_DAYS, EControlKind::DropDownList, "", "#3229", 0, 0, days});
        t.m_controls.push_back({IDC_NASTAVENIE_DAY_NAMES, EControlKind::Button, "#1805", "", 0, DCS_SAMEROW});
        t.m_controls.push_back({IDOK, EControlKind::Button, "OK", "", 0, DCS_DEFAULT | DCS_NOTRANSLATE});
        t.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1007", "", 0, DCS_SAMEROW});
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

CNastavenieSheet::CNastavenieSheet(CPuxDoc& doc, CWnd* pParent) : CMLDialog(IDD_NASTAVENIE_ZAKL, pParent), m_doc(doc) {
    RegisterNastavenieTemplate();
    OnCommandHandler(IDC_NASTAVENIE_DAY_NAMES, BN_CLICKED, [this] {
        // The names are stored when the day names dialog ends with OK.
        CDayNamesDlg dlg(m_doc.m_pRok, this);
        if (dlg.DoModal() == IDOK) m_doc.SetModifiedFlag(true);
    });
}

bool CNastavenieSheet::OnInitDialog() {
    CMLDialog::OnInitDialog();
    const CRok* pRok = m_doc.m_pRok;
    if (!pRok) return true;
    SetDlgItemText(IDC_NASTAVENIE_SCHOOL_NAME, pRok->m_CustomFields.GetValue(kNastavenieSchoolNameField));
    SetDlgItemText(IDC_NASTAVENIE_SCHOOL_YEAR, pRok->GetSchoolYearText());
    // Periods are numbered from 0: the list shows the highest number (count - 1) from 1.
    if (CDialogControl* p = GetDlgItem(IDC_NASTAVENIE_PERIODS)) p->SetCurSel(pRok->GetPeriodCount() - 2);
    if (CDialogControl* p = GetDlgItem(IDC_NASTAVENIE_DAYS)) p->SetCurSel(pRok->GetDenCount() - 1);
    return true;
}

void CNastavenieSheet::OnOK() {
    CRok* pRok = m_doc.m_pRok;
    if (pRok) {
        pRok->m_CustomFields.SetValue(kNastavenieSchoolNameField, GetDlgItemText(IDC_NASTAVENIE_SCHOOL_NAME));
        pRok->SetSchoolYearText(GetDlgItemText(IDC_NASTAVENIE_SCHOOL_YEAR));
        const CDialogControl* pPeriods = GetDlgItem(IDC_NASTAVENIE_PERIODS);
        if (pPeriods && pPeriods->GetCurSel() >= 0) pRok->SetPeriodCount(pPeriods->GetCurSel() + 2);
        const CDialogControl* pDays = GetDlgItem(IDC_NASTAVENIE_DAYS);
        if (pDays && pDays->GetCurSel() >= 0)
            pRok->SetObdobieCounts(pRok->GetTermCount(), pRok->GetTyzdenCount(), pDays->GetCurSel() + 1);
        // Cards in the periods or days cut off would stand outside the days, unseen: they go
        // off the timetable (to be placed again), and the user is told how many.
        if (const int nTaken = pRok->TakeOffKartaOutsideTheDays(); nTaken > 0)
            tyvBox(FormatTranslatedId(nTaken == 1 ? 6437 : 6438, std::to_string(nTaken)), "", MB_OK | MB_ICONINFORMATION);
        m_doc.SetModifiedFlag(true);
        m_doc.ResetUndo();
    }
    EndDialog(IDOK);
}
