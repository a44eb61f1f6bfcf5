/*
 * Registers the templates of four small dialogs and fills in their controls when they open. Each
 * constructor first makes sure the templates are registered; OnInitDialog then copies the texts
 * the caller put in the public fields, or passed in, to the controls. Button and link handlers are
 * bound in the constructors but read those fields only at the click. A separate function tidies
 * backslashes in a file name.
 */
#include "ui/CLinkToUrlDlg.h"

#include "platform/DialogRunner.h"

IMPLEMENT_DYNAMIC(CLinkToUrlDlg, CMLDialog)
IMPLEMENT_DYNAMIC(CGlobalLocalDlg, CMLDialog)
IMPLEMENT_DYNAMIC(CKontrolaDlg, CMLDialog)
IMPLEMENT_DYNAMIC(CFindGlobalDlg, CMLDialog)

namespace {

void RegisterSmallDialogTemplates() {
    // The initialiser of a function-local static runs once, so all four constructors can call this
    // and the templates are still registered a single time.
    static const bool bDone = [] {
        CDialogTemplate link;
        link.m_nId = IDD_LINK_TO_URL;
        link.m_strCaption = "#1370";
        link.m_controls = {
            {IDC_LINK_TEXT, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE, {}, CRect(0, 0, 320, 60)},
            {IDC_LINK_LINK, EControlKind::Link, "", "", 0, DCS_NOTRANSLATE},
            {IDOK, EControlKind::Button, "OK", "", 0, DCS_DEFAULT},
        };
        RegisterDialogTemplate(link);

        CDialogTemplate choose;
        choose.m_nId = IDD_GLOBAL_LOCAL;
        choose.m_strCaption = "#1680";
        choose.m_controls = {
            {IDC_GLOBAL_LOCAL_FIRST, EControlKind::Button, "", "", 0, DCS_MULTILINE | DCS_NOTRANSLATE},
            {IDC_GLOBAL_LOCAL_SECOND, EControlKind::Button, "", "", 0, DCS_MULTILINE | DCS_NOTRANSLATE},
            {IDCANCEL, EControlKind::Button, "#1007"},
        };
        RegisterDialogTemplate(choose);

        CDialogTemplate check;
        check.m_nId = IDD_KONTROLA;
        check.m_strCaption = "#1238";
        check.m_controls = {
            {IDC_KONTROLA_LIST, EControlKind::ListBox, "", "#1239", 0, 0, {}, CRect(0, 0, 360, 200)},
            {IDOK, EControlKind::Button, "OK", "", 0, DCS_DEFAULT},
        };
        RegisterDialogTemplate(check);

        CDialogTemplate find;
        find.m_nId = IDD_FIND_GLOBAL;
        find.m_strCaption = "Dialog";
        find.m_controls = {
            {2237, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE},
            {2238, EControlKind::Edit},
            {IDOK, EControlKind::Button, "OK", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1007", "", 0, DCS_SAMEROW},
        };
        RegisterDialogTemplate(find);
        return true;
    }();
    (void)bDone;
}

}  // namespace

CLinkToUrlDlg::CLinkToUrlDlg(CWnd* pParent) : CMLDialog(IDD_LINK_TO_URL, pParent) {
    RegisterSmallDialogTemplates();
    // The handler opens the full m_strLink, with any "mailto:" prefix; only the shown text loses
    // it.
    OnCommandHandler(IDC_LINK_LINK, STN_CLICKED, [this] { ShellOpen(m_strLink); });
}

std::string CLinkToUrlDlg::GetShownLink(const std::string& link) {
    return link.rfind("mailto:", 0) == 0 ? link.substr(7) : link;
}

bool CLinkToUrlDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    SetDlgItemText(IDC_LINK_TEXT, m_strText);
    SetDlgItemText(IDC_LINK_LINK, GetShownLink(m_strLink));
    return true;
}

CGlobalLocalDlg::CGlobalLocalDlg(CWnd* pParent) : CMLDialog(IDD_GLOBAL_LOCAL, pParent) {
    RegisterSmallDialogTemplates();
    OnCommandHandler(IDC_GLOBAL_LOCAL_FIRST, BN_CLICKED, [this] {
        // The dialog pointer is tested at the click, so an unset one makes the button do nothing.
        // The selector itself stays open after the inner dialog ends.
        if (m_pFirst) m_pFirst->DoModal();
    });
    OnCommandHandler(IDC_GLOBAL_LOCAL_SECOND, BN_CLICKED, [this] {
        if (m_pSecond) m_pSecond->DoModal();
    });
}

bool CGlobalLocalDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    SetDlgItemText(IDC_GLOBAL_LOCAL_FIRST, m_strFirst);
    SetDlgItemText(IDC_GLOBAL_LOCAL_SECOND, m_strSecond);
    return true;
}

// Keeps the pointer and not a copy, so the vector must live until OnInitDialog has read it. Null
// gives an empty list.
CKontrolaDlg::CKontrolaDlg(const std::vector<std::string>* pTexts, CWnd* pParent)
    : CMLDialog(IDD_KONTROLA, pParent), m_pTexts(pTexts) {
    RegisterSmallDialogTemplates();
}

bool CKontrolaDlg::OnInitDialog() {
    CDialogControl* pList = GetDlgItem(IDC_KONTROLA_LIST);
    pList->ResetContent();
    if (m_pTexts)
        for (const std::string& text : *m_pTexts) pList->AddString(text);
    return CMLDialog::OnInitDialog();
}

CFindGlobalDlg::CFindGlobalDlg(CWnd* pParent) : CMLDialog(IDD_FIND_GLOBAL, pParent) { RegisterSmallDialogTemplates(); }

std::string NormaliseFileDialogName(const std::string& name) {
    const bool bNetwork = name.rfind("\\\\", 0) == 0;
    std::string out;
    for (std::size_t i = bNetwork ? 2 : 0; i < name.size(); ++i) {
        // Skips a backslash that another one follows, so a run of any length shrinks to its last
        // one: "C:\\\\a" with two becomes a single one. The leading pair of a network path is left
        // out of the loop and put back at the end.
        if (name[i] == '\\' && i + 1 < name.size() && name[i + 1] == '\\') continue;
        out += name[i];
    }
    return bNetwork ? "\\\\" + out : out;
}
