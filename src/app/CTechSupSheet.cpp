/*
 * Provides two small dialogs: a read-only list of support details and a prompt for a zoom
 * percentage. FormatTechSupLines turns the facts into finished texts, and CTechSupSheet puts them
 * into consecutive static controls. CZoomTViewDlg starts from the given zoom and replaces it only
 * when OK accepts the entry. Either constructor registers both templates, once per run.
 */
#include "app/CTechSupSheet.h"

#include <cstdlib>

#include "platform/DialogTemplate.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"

namespace {

void RegisterTechSupTemplates() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_TECHSUP_PAGE2;
        t.m_strCaption = "HelpDesk";
        t.m_controls.push_back({-1, EControlKind::Static, "#2902"});
        // The ids run on without gaps because OnInitDialog addresses line i as first id plus i.
        // The texts arrive already translated, hence DCS_NOTRANSLATE.
        for (int i = 0; i < kTechSupLineCount; ++i)
            t.m_controls.push_back({IDC_TECHSUP_FIRST_LINE + i, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE});
        t.m_controls.push_back({IDOK, EControlKind::Button, "OK", "", 0, DCS_DEFAULT | DCS_NOTRANSLATE});
        RegisterDialogTemplate(t);

        CDialogTemplate z;
        z.m_nId = IDD_ZOOM_TVIEW;
        z.m_strCaption = "#2551";
        z.m_controls.push_back({IDC_ZOOM_TVIEW_VALUE, EControlKind::Edit, "", "#2552", 0, DCS_NUMBER});
        z.m_controls.push_back({-1, EControlKind::Static, "%", "", 0, DCS_SAMEROW | DCS_NOTRANSLATE});
        z.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
        RegisterDialogTemplate(z);
        return true;
    }();
    (void)bDone;
}

std::string TechSupOrNone(const std::string& label, const std::string& value) {
    return TranslateText(label) + (value.empty() ? TranslateText("#6884") : value);
}

}  // namespace

// The order here is the order on the sheet. An empty distributor replaces the whole line, while an
// empty site or mail keeps its label and gets the text for a missing value.
std::vector<std::string> FormatTechSupLines(const STechSupFacts& facts) {
    return {facts.m_strTitle,
            facts.m_strDistributor.empty() ? TranslateText("#6876") : TranslateText("#6877") + facts.m_strDistributor,
            TechSupOrNone("#6878", facts.m_strWebSite),
            TechSupOrNone("#6879", facts.m_strHelpSite),
            TechSupOrNone("#6880", facts.m_strMail),
            TranslateText("#6881") + facts.m_strCrashFolder,
            TranslateText("#6882") + facts.m_strErrorLog,
            TranslateText("#6883") + facts.m_strBackupFolder};
}

CTechSupSheet::CTechSupSheet(STechSupFacts facts, CWnd* pParent)
    : CMLDialog(IDD_TECHSUP_PAGE2, pParent), m_facts(std::move(facts)) {
    RegisterTechSupTemplates();
}

bool CTechSupSheet::OnInitDialog() {
    CMLDialog::OnInitDialog();
    const std::vector<std::string> lines = FormatTechSupLines(m_facts);
    // Stops at the shorter of the two counts, so neither a missing control nor a missing text is
    // addressed.
    for (int i = 0; i < kTechSupLineCount && i < static_cast<int>(lines.size()); ++i)
        SetDlgItemText(IDC_TECHSUP_FIRST_LINE + i, lines[static_cast<std::size_t>(i)]);
    return true;
}

CZoomTViewDlg::CZoomTViewDlg(int nZoom, CWnd* pParent) : CMLDialog(IDD_ZOOM_TVIEW, pParent), m_nZoom(nZoom) {
    RegisterTechSupTemplates();
}

bool CZoomTViewDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    SetDlgItemText(IDC_ZOOM_TVIEW_VALUE, std::to_string(m_nZoom));
    return true;
}

void CZoomTViewDlg::OnOK() {
    const std::string text = GetDlgItemText(IDC_ZOOM_TVIEW_VALUE);
    char* pEnd = nullptr;
    const long nValue = std::strtol(text.c_str(), &pEnd, 10);
    // The whole text must be a number: "12a" stops at the "a" and is refused, as is "9" for its
    // range. An overflowing number is clamped by strtol to the limit of long, which is out of
    // range too, so the cast below cannot lose digits.
    if (text.empty() || *pEnd != '\0' || nValue < 10 || nValue > 10000) {
        tyvBox("Please enter a number between 10 and 10000.", "", MB_OK | MB_ICONWARNING);
        // Returning without EndDialog keeps the prompt open and m_nZoom unchanged.
        return;
    }
    m_nZoom = static_cast<int>(nValue);
    EndDialog(IDOK);
}
