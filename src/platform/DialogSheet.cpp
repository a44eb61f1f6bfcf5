/*
 * Runs a dialog that shows one page dialog at a time, as a tabbed sheet or a wizard. Tab picks and
 * wizard buttons end in Activate, which asks the old page to leave, opens the new page's dialog if
 * needed and lets the new page accept; m_nActive holds the result, -1 while no page is shown. OK,
 * Finish and Cancel go through EndSheet, which tells the created pages before the dialog ends, and
 * DoModal closes their dialogs afterwards. Sheet and pages hold plain pointers to each other,
 * which their destructors clear.
 */
#include "platform/DialogSheet.h"

#include "platform/DialogTemplate.h"

IMPLEMENT_DYNAMIC(CPropertySheet, CDialog)

CPropertySheet::CPropertySheet(std::string caption, CWnd* pParent, int nSheetId) : CDialog(nSheetId, pParent) {
    SetWindowText(caption);
    OnCommandHandler(ID_WIZBACK, BN_CLICKED, [this] { OnWizardBackButton(); });
    OnCommandHandler(ID_WIZNEXT, BN_CLICKED, [this] { OnWizardNextButton(); });
    OnCommandHandler(ID_WIZFINISH, BN_CLICKED, [this] { OnWizardFinishButton(); });
}

CSheetPage::~CSheetPage() {
    if (!m_pSheet) return;
    // The entry stays in the list with a null pointer, so the indexes of the other pages,
    // m_nActive among them, do not shift.
    for (CPropertySheet::SPage& page : m_pSheet->m_pages)
        if (page.pPage == this) page.pPage = nullptr;
}

CPropertySheet::~CPropertySheet() {
    for (SPage& page : m_pages)
        if (page.pPage && page.pPage->m_pSheet == this) page.pPage->m_pSheet = nullptr;
}

// An index out of range gives null; GetActivePage relies on this when m_nActive is -1.
CSheetPage* CPropertySheet::GetPage(int nPage) const {
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[static_cast<std::size_t>(nPage)].pPage : nullptr;
}

int CPropertySheet::GetPageIndex(const CSheetPage* pPage) const {
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[static_cast<std::size_t>(i)].pPage == pPage) return i;
    return -1;
}

int CPropertySheet::FindPageOfTemplate(int nTemplateId) const {
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[static_cast<std::size_t>(i)].pPage->GetPageDialog().GetTemplateId() == nTemplateId) return i;
    return -1;
}

void CPropertySheet::AddPage(CSheetPage* pPage) {
    // Adding a page twice is ignored, which also keeps its handlers from being registered again.
    if (!pPage || GetPageIndex(pPage) >= 0) return;
    pPage->m_pSheet = this;
    m_pages.push_back({pPage, {}});
    // Enter and Esc on a page (and a page's own IDOK / IDCANCEL) act on the sheet: registered
    // after the page's handlers, these win.
    CDialog& dlg = pPage->GetPageDialog();
    // Cancel passes from the page to the sheet only while the sheet's own Cancel button is visible
    // and enabled, so disabling that button also blocks Esc on the page.
    dlg.OnCommandHandler(IDCANCEL, BN_CLICKED, [this] {
        if (const CDialogControl* p = GetDlgItem(IDCANCEL); p && p->IsWindowEnabled() && p->IsWindowVisible())
            OnCommand(IDCANCEL, BN_CLICKED);
    });
    dlg.OnCommandHandler(IDOK, BN_CLICKED, [this] {
        for (const auto& c : GetModel().GetControls())
            if (c->GetKind() == EControlKind::Button && (c->GetStyle() & DCS_DEFAULT) && c->IsWindowEnabled() &&
                c->IsWindowVisible()) {
                UserClick(c->GetDlgCtrlID());
                // One click per key press: Next may lead to a page that makes Finish the default,
                // and since Finish comes later in the control list, going on would press it too.
                return;
            }
    });
    NotifyListener();
    // A sheet opened without pages shows its first one as soon as it is added: the count is then
    // 1, so page 0 is activated.
    if (IsOpen() && m_nActive < 0) SetActivePage(GetPageCount() - 1);
}

std::string CPropertySheet::GetPageTitle(int nPage) const {
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[static_cast<std::size_t>(nPage)].strTitle : std::string();
}

void CPropertySheet::SetPageTitle(int nPage, const std::string& text) {
    if (nPage < 0 || nPage >= GetPageCount()) return;
    m_pages[static_cast<std::size_t>(nPage)].strTitle = text;
    NotifyListener();
}

void CPropertySheet::NotifyListener() {
    if (m_pListener) m_pListener->OnSheetPagesChanged();
}

// Control order is extra buttons, then the standard ones, with Cancel last. AddSheetButton depends
// on Back or OK being the first standard button.
bool CPropertySheet::LoadTemplate() {
    CDialogTemplate t;
    t.m_nId = m_nTemplateId;
    t.m_strCaption = GetWindowText();
    for (const CControlDesc& desc : m_extraButtons) t.m_controls.push_back(desc);
    if (m_bWizard) {
        t.m_controls.push_back({ID_WIZBACK, EControlKind::Button, "< Back", "", 0, DCS_NOTRANSLATE});
        t.m_controls.push_back({ID_WIZNEXT, EControlKind::Button, "Next >", "", 0, DCS_DEFAULT | DCS_NOTRANSLATE});
        t.m_controls.push_back({ID_WIZFINISH, EControlKind::Button, "Finish", "", 0, DCS_HIDDEN | DCS_NOTRANSLATE});
    } else {
        t.m_controls.push_back({IDOK, EControlKind::Button, "OK", "", 0, DCS_DEFAULT | DCS_NOTRANSLATE});
    }
    t.m_controls.push_back({IDCANCEL, EControlKind::Button, "Cancel", "", 0, DCS_NOTRANSLATE});
    GetModel().LoadTemplate(t);
    return true;
}

void CPropertySheet::AddSheetButton(const CControlDesc& desc) {
    // Kept in the list even when the sheet is open, so that LoadTemplate adds the button again on
    // a later run.
    m_extraButtons.push_back(desc);
    if (!IsOpen()) return;
    // Into the open sheet: after the sheet's other own buttons, before the standard ones.
    const int nBack = GetModel().IndexOf(m_bWizard ? ID_WIZBACK : IDOK);
    // With one extra button in a wizard, Back is at index 1; the new button goes in there and Back
    // moves to 2.
    GetModel().InsertControl(nBack < 0 ? GetModel().GetControls().size() : static_cast<std::size_t>(nBack), desc);
}

int CPropertySheet::DoModal() {
    m_nActive = -1;
    // Each run starts with Back and Next enabled; flags set before DoModal do not carry over.
    m_nWizardButtons = PSWIZB_BACK | PSWIZB_NEXT;
    const int nResult = CDialog::DoModal();
    // Must come after the modal run, because EndSheet still needs the page dialogs open. Closing
    // them here makes Activate create them anew in the next run.
    for (SPage& page : m_pages) page.pPage->GetPageDialog().DestroyWindow();
    m_nActive = -1;
    return nResult;
}

bool CPropertySheet::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_bWizard) SetWizardButtons(m_nWizardButtons);
    // A start page out of range falls back to page 0. Step 1 means that a start page which refuses
    // is passed over for a later one.
    if (GetPageCount() > 0) MoveTo(m_nStartPage >= 0 && m_nStartPage < GetPageCount() ? m_nStartPage : 0, 1);
    return true;
}

// The result tells MoveTo whether to go on: 0 means try another page, -1 means the shown page will
// not leave. Asking for the page already shown returns 1 without calling its hooks.
int CPropertySheet::Activate(int nPage) {
    CSheetPage* pNew = GetPage(nPage);
    if (!pNew) return 0;
    if (nPage == m_nActive) return 1;
    if (CSheetPage* pOld = GetActivePage(); pOld && !pOld->OnKillActive()) return -1;
    CDialog& dlg = pNew->GetPageDialog();
    if (!dlg.IsOpen() && !dlg.CreateEmbedded()) return 0;
    const int nOld = m_nActive;
    // Set before OnSetActive so that the page finds itself as the active one when its hook asks
    // the sheet, and put back if it refuses. The refusing page's dialog stays open, so EndSheet
    // will notify it too.
    m_nActive = nPage;
    if (!pNew->OnSetActive()) {
        m_nActive = nOld;
        return 0;
    }
    NotifyListener();
    OnPageShown(nPage);
    return 1;
}

// Next from page 1, with page 2 refusing and page 3 accepting, tries 2 (result 0), then 3 (result
// 1) and stops. The shown page's OnKillActive is asked again for each page tried.
void CPropertySheet::MoveTo(int nPage, int nStep) {
    for (int n = nPage; n >= 0 && n < GetPageCount(); n += nStep) {
        const int r = Activate(n);
        if (r != 0) return;
    }
    // No page accepted: the page that was shown comes back.
    if (CSheetPage* pOld = GetActivePage()) {
        // The shown page had already agreed to leave, so it is activated again to undo what its
        // OnKillActive did.
        pOld->OnSetActive();
        NotifyListener();
    }
}

bool CPropertySheet::SetActivePage(int nPage) { return Activate(nPage) == 1; }

bool CPropertySheet::UserSelectPage(int nPage) {
    if (!IsOpen() || IsEnded() || !GetPage(nPage)) return false;
    const bool bShown = SetActivePage(nPage);
    // Messages posted by the page hooks are handled before the caller gets its answer, even if the
    // page was refused.
    PumpPostedMessages();
    return bShown;
}

void CPropertySheet::SetWizardButtons(unsigned nFlags) {
    // Stored even while the sheet is closed or not a wizard; the controls are touched only in an
    // open wizard.
    m_nWizardButtons = nFlags;
    if (!m_bWizard || !IsOpen()) return;
    CDialogControl* pBack = GetDlgItem(ID_WIZBACK);
    CDialogControl* pNext = GetDlgItem(ID_WIZNEXT);
    CDialogControl* pFinish = GetDlgItem(ID_WIZFINISH);
    // Either finish flag swaps Next for Finish, but only PSWIZB_FINISH enables it: 0x1 | 0x8 gives
    // Back enabled, Next hidden and Finish visible but disabled.
    const bool bFinish = (nFlags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
    if (pBack) pBack->EnableWindow((nFlags & PSWIZB_BACK) != 0);
    if (pNext) {
        pNext->EnableWindow((nFlags & PSWIZB_NEXT) != 0);
        if (pFinish) pNext->ShowWindow(bFinish ? SW_HIDE : SW_SHOW);
        // The first argument removes style bits and the second adds them; with the matching call
        // for Finish, the default flag moves from one button to the other.
        pNext->ModifyStyle(bFinish ? DCS_DEFAULT : 0u, bFinish ? 0u : DCS_DEFAULT);
    }
    if (pFinish) {
        pFinish->ShowWindow(bFinish ? SW_SHOW : SW_HIDE);
        pFinish->EnableWindow((nFlags & PSWIZB_FINISH) != 0);
        pFinish->ModifyStyle(bFinish ? 0u : DCS_DEFAULT, bFinish ? DCS_DEFAULT : 0u);
    }
}

void CPropertySheet::OnWizardBackButton() {
    CSheetPage* pPage = GetActivePage();
    if (!pPage) return;
    const int r = pPage->OnWizardBack();
    if (r == -1) return;
    // On page 0 this asks for -1, as does a template number that no page has: MoveTo then tries
    // nothing and activates the shown page again.
    MoveTo(r == 0 ? m_nActive - 1 : FindPageOfTemplate(r), -1);
}

void CPropertySheet::OnWizardNextButton() {
    CSheetPage* pPage = GetActivePage();
    if (!pPage) return;
    const int r = pPage->OnWizardNext();
    if (r == -1) return;
    MoveTo(r == 0 ? m_nActive + 1 : FindPageOfTemplate(r), 1);
}

void CPropertySheet::OnWizardFinishButton() {
    // OnWizardFinish alone decides here; OnKillActive is not asked, unlike in OnOK.
    if (CSheetPage* pPage = GetActivePage(); pPage && !pPage->OnWizardFinish()) return;
    EndSheet(ID_WIZFINISH, true);
}

void CPropertySheet::OnOK() {
    if (CSheetPage* pPage = GetActivePage(); pPage && !pPage->OnKillActive()) return;
    EndSheet(IDOK, true);
}

void CPropertySheet::OnCancel() { EndSheet(IDCANCEL, false); }

void CPropertySheet::EndSheet(int nResult, bool bOK) {
    // The pages hear the outcome before EndDialog, while their controls can still be read. Pages
    // never opened in this run are skipped.
    for (SPage& page : m_pages)
        if (page.pPage->IsPageCreated()) {
            if (bOK)
                page.pPage->OnSheetOK();
            else
                page.pPage->OnSheetCancel();
        }
    EndDialog(nResult);
}

void CPropertySheet::PumpPostedMessages() {
    // A page's message may post to the sheet and the sheet's to a page: a few rounds.
    for (int round = 0; round < 8; ++round) {
        CDialog::PumpPostedMessages();
        for (SPage& page : m_pages)
            if (page.pPage->IsPageCreated()) page.pPage->GetPageDialog().PumpPostedMessages();
        bool bMore = HasPostedMessages();
        for (SPage& page : m_pages)
            if (page.pPage->IsPageCreated() && page.pPage->GetPageDialog().HasPostedMessages()) bMore = true;
        if (!bMore) break;
    }
}

CDialog& CPropertySheet::ActionTarget(int nId) {
    CSheetPage* pPage = GetActivePage();
    if (!pPage) return *this;
    CDialog& dlg = pPage->GetPageDialog();
    // The page comes first, so an id used by both reaches the page. Id 0 also goes to the page,
    // while 12324 (Next) goes to the sheet unless the page has that id.
    if (nId == 0 || dlg.GetDlgItem(nId)) return dlg;
    return *this;
}

bool CPropertySheet::ShowsTemplate(int nTemplateId) const {
    if (CDialog::ShowsTemplate(nTemplateId)) return true;
    const CSheetPage* pPage = GetActivePage();
    return pPage && pPage->GetPageDialog().GetTemplateId() == nTemplateId;
}
