/*
 * Gives property sheets and their pages shared behaviour: titles, a change flag, switching between
 * record lists and the steps run when a page is shown. Activating a page sets the wizard buttons
 * in mode 0, has the sheet rewrite its titles, refreshes the rows and posts a message; its handler
 * then notifies the sheet and moves the focus to the list. The sheet's mode decides which titles
 * and buttons apply, and a page's kind is the key by which the sheet finds it.
 */
#include "wizard/dlg/CPuxSheet.h"

#include <algorithm>

#include "document/CPuxDoc.h"
#include "platform/Translate.h"
#include "ui/DialogServices.h"

IMPLEMENT_DYNAMIC(CPuxSheet, CPropertySheet)
IMPLEMENT_DYNAMIC(CPuxPage, CMLDialog)

namespace {

/// The record list control of the record pages.
constexpr int kPuxPageListId = 1994;

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty: it would be found at every position and
// the loop would not end.
void ReplaceAllIn(std::string& text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

std::string StarIfSet(int nFlag) { return nFlag ? "*" : ""; }

// --- CPuxSheet ---------------------------------------------------------------------------------------

CPuxSheet::CPuxSheet(CRok* pRok, int nCaptionId, int nMode, CWnd* pParent)
    : CPropertySheet(TranslateId(nCaptionId), pParent, nCaptionId), m_pRok(pRok), m_nMode(nMode) {}

CPuxSheet::~CPuxSheet() = default;

void CPuxSheet::AddPuxPage(CPuxPage* pPage) {
    AddPage(pPage);
    // The index exists only once the page is added, so the title is set afterwards.
    if (pPage) SetPageTitle(GetPageIndex(pPage), TranslateId(pPage->GetCaptionId()));
}

void CPuxSheet::NoteChanged() {
    m_bChanged = true;
    if (m_pDoc) m_pDoc->SetModifiedFlag(true);
}

CPuxPage* CPuxSheet::FindRecordPage(int nKind) const {
    for (int i = 0; i < GetPageCount(); ++i)
        if (auto* pPage = dynamic_cast<CPuxPage*>(GetPage(i)); pPage && pPage->GetKind() == nKind) return pPage;
    return nullptr;
}

void CPuxSheet::ShowRecordKind(int nKind) {
    CPuxPage* pPage = FindRecordPage(nKind);
    if (!pPage) return;
    // Set before the page is activated, because its OnSetActive has the titles written from this
    // kind.
    m_nRecordKind = nKind;
    SetActivePage(GetPageIndex(pPage));
    UpdateTitles();
}

bool CPuxSheet::OnInitDialog() {
    CPropertySheet::OnInitDialog();
    AppendActionTrail("W");
    return true;
}

void CPuxSheet::UpdateTitles() {
    if (m_nMode == kPuxSheetRecords) {
        static const char* const kCaptions[] = {"#1021", "#1026", "#1085", "#1038"};
        if (m_nRecordKind >= 0 && m_nRecordKind < 4) SetWindowText(TranslateText(kCaptions[m_nRecordKind]));
        return;
    }
    if (m_nMode != kPuxSheetNewTimetable) return;
    // Steps count from 1 but page indexes from 0: the page at index 2 reads as step 3 of 7.
    for (int p = 1; p <= GetPageCount(); ++p) {
        std::string text = TranslateText("#1669");
        ReplaceAllIn(text, "%1", std::to_string(p));
        ReplaceAllIn(text, "%2", "7");
        SetPageTitle(p - 1, text);
    }
    // The window shows the step of the page shown (the first before any is).
    if (GetPageCount() > 0) SetWindowText(GetPageTitle(std::max(0, GetActiveIndex())));
}

bool CPuxSheet::PreTranslateKey(const CControlKeyEvent& event) {
    if (event.m_kind == EKeyEvent::KeyDown && (event.m_nChar == 'T' || event.m_nChar == 't') &&
        (event.m_nFlags & MK_CONTROL)) {
        ShowTranslateDialog();
        return true;
    }
    return CPropertySheet::PreTranslateKey(event);
}

// --- CPuxPage ----------------------------------------------------------------------------------------

CPuxPage::CPuxPage(int nTemplateId, int nCaptionId, int nKind)
    : CMLDialog(nTemplateId), CSheetPage(static_cast<CDialog&>(*this)), m_nKind(nKind), m_nCaptionId(nCaptionId) {
    OnMessageHandler(kPuxPageAfterActivate, [this](std::uintptr_t, std::intptr_t) -> std::intptr_t {
        OnAfterActivate();
        return 0;
    });
}

CPuxPage::~CPuxPage() = default;

bool CPuxPage::OnInitDialog() {
    AppendActionTrail("W");
    return CMLDialog::OnInitDialog();
}

bool CPuxPage::OnSetActive() {
    CPuxSheet* pSheet = GetPuxSheet();
    if (pSheet && pSheet->GetMode() == kPuxSheetNewTimetable) pSheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    if (pSheet) pSheet->UpdateTitles();
    RefreshRows();
    // Posted, not called, so OnAfterActivate runs from the message queue after this activation has
    // returned.
    PostMessage(kPuxPageAfterActivate);
    return true;
}

void CPuxPage::OnAfterActivate() {
    if (CPuxSheet* pSheet = GetPuxSheet()) pSheet->OnPageActivated();
    if (GetDlgItem(kPuxPageListId)) GotoDlgCtrl(kPuxPageListId);
}
