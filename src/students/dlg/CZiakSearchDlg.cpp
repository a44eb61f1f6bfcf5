/*
 * Asks for part of a student's name and part of a number, and reports which of two searches was
 * chosen. Both search buttons go through Finish, which copies the fields before closing, so the
 * getters are valid once DoModal returns IDOK. Matches is static and needs no dialog.
 */
#include "students/dlg/CZiakSearchDlg.h"

#include <algorithm>
#include <cctype>

#include "platform/DialogTemplate.h"
#include "students/CZiak.h"

IMPLEMENT_DYNAMIC(CZiakSearchDlg, CMLDialog)

namespace {

void RegisterZiakSearchTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_ZIAK_SEARCH;
        t.m_strCaption = "#3518";
        t.m_controls = {
            {IDC_ZIAK_SEARCH_NAME, EControlKind::Edit, "", "#1050"},
            {IDC_ZIAK_SEARCH_NUMBER, EControlKind::Edit, "", "#4343"},
            {IDC_ZIAK_SEARCH_SHOWN, EControlKind::Button, "#3520"},
            {IDOK, EControlKind::Button, "#3519", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1007", "", 0, DCS_SAMEROW},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

std::string ZiakSearchLower(std::string text) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values.
    // Letters are converted byte by byte.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

CZiakSearchDlg::CZiakSearchDlg(CWnd* pParent) : CMLDialog(IDD_ZIAK_SEARCH, pParent) {
    RegisterZiakSearchTemplate();
    OnCommandHandler(IDC_ZIAK_SEARCH_SHOWN, BN_CLICKED, [this] { Finish(1); });
}

bool CZiakSearchDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    GotoDlgCtrl(IDC_ZIAK_SEARCH_NAME);
    return true;
}

void CZiakSearchDlg::Finish(int nMode) {
    m_strName = GetDlgItemText(IDC_ZIAK_SEARCH_NAME);
    m_strNumber = GetDlgItemText(IDC_ZIAK_SEARCH_NUMBER);
    m_nMode = nMode;
    EndDialog(IDOK);
}

void CZiakSearchDlg::OnOK() { Finish(0); }

bool CZiakSearchDlg::Matches(const CZiak& ziak, const std::string& name, const std::string& number) {
    const std::string lowerName = ZiakSearchLower(name);
    const std::string lowerNumber = ZiakSearchLower(number);
    // Empty texts are excluded because find would report an empty string in every name. One
    // matching text is enough, and two empty ones match nobody.
    if (!lowerName.empty() && ZiakSearchLower(ziak.m_strName).find(lowerName) != std::string::npos) return true;
    return !lowerNumber.empty() && ZiakSearchLower(ziak.m_strNumber).find(lowerNumber) != std::string::npos;
}
