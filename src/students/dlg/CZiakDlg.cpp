/*
 * Runs two modal dialogs, one editing a student and one editing a single course request. The
 * student dialog writes its fields to the student on OK, while adding, editing or deleting a
 * request changes the year at once, then rebuilds the groups and refills the list. The request
 * dialog writes straight into the request it is given once OK passes its checks, so its caller
 * compares the subject before and after to know whether to relink. List rows hold plain pointers
 * to requests, so the list has to be refilled after a request is removed.
 */
#include "students/dlg/CZiakDlg.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

#include "core/StringUtil.h"
#include "lessons/CHodina.h"
#include "lessons/CMHodina.h"
#include "model/CCustomFields.h"
#include "model/CRok.h"
#include "model/CSettings.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CImportanceObj.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
#include "students/dlg/CReportItemSeminar.h"
#include "ui/CCustomFieldsDlg.h"
#include "ui/CTyvBox.h"
#include "ui/ReportColors.h"

IMPLEMENT_DYNAMIC(CZiakDlg, CMLDialog)
IMPLEMENT_DYNAMIC(CZiakPredmetDlg, CMLDialog)

namespace {

// Both dialog constructors call this. The static local runs the lambda on the first call only, so
// each template is registered once however many dialogs are made.
void RegisterZiakTemplates() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_ZIAK;
        t.m_strCaption = "#2956";
        // Captions starting with # are text numbers for the translation; literal captions carry
        // DCS_NOTRANSLATE so that they are shown as written.
        t.m_controls = {
            {IDC_ZIAK_NAME_LABEL, EControlKind::Static, "#1050"},
            {IDC_ZIAK_NAME, EControlKind::Edit},
            {IDC_ZIAK_FIRST_LABEL, EControlKind::Static, "#6383"},
            {IDC_ZIAK_FIRST, EControlKind::Edit},
            {IDC_ZIAK_LAST_LABEL, EControlKind::Static, "#6384"},
            {IDC_ZIAK_LAST, EControlKind::Edit},
            {IDC_ZIAK_CLASS, EControlKind::DropDownList, "", "#1074"},
            {IDC_ZIAK_NUMBER, EControlKind::Edit, "", "#4343"},
            {IDC_ZIAK_EMAIL, EControlKind::Edit, "", "#3768"},
            {IDC_ZIAK_MOBILE, EControlKind::Edit, "", "#3769"},
            {IDC_ZIAK_MALE, EControlKind::Check, "#1056"},
            {IDC_ZIAK_CUSTOM, EControlKind::Button, "#3119"},
            {IDC_ZIAK_REQUESTS, EControlKind::OwnerDraw, "", "", 0, 0, {}, CRect(0, 0, kZiakDlgListWidth, 300)},
            {IDC_ZIAK_ADD, EControlKind::Button, "#1401"},
            {IDC_ZIAK_EDIT, EControlKind::Button, "#1402", "", 0, DCS_SAMEROW},
            {IDC_ZIAK_DELETE, EControlKind::Button, "#1403", "", 0, DCS_SAMEROW},
            {IDC_ZIAK_SUGGEST, EControlKind::Button, "Suggest", "", 0, DCS_SAMEROW | DCS_NOTRANSLATE},
            {IDC_ZIAK_OTHER_CLASSES, EControlKind::Check, "Show also lessons for other classes", "", 0,
             DCS_SAMEROW | DCS_NOTRANSLATE},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
        };
        RegisterDialogTemplate(t);

        CDialogTemplate r;
        r.m_nId = IDD_ZIAK_PREDMET;
        r.m_strCaption = "#2609";
        // Control ids need to be unique only within one template: IDC_ZP_LOCKED and IDC_ZIAK_MALE
        // are both 1173.
        r.m_controls = {
            {IDC_ZP_SUBJECT, EControlKind::DropDownList, "", "#1072"},
            {IDC_ZP_IMPORTANCE, EControlKind::DropDownList, "", "#6387"},
            {IDC_ZP_ALTERNATIVE_LABEL, EControlKind::Static, "#6396"},
            {IDC_ZP_ALTERNATIVE, EControlKind::DropDownList},
            {IDC_ZP_GROUP_LABEL, EControlKind::Static, "#6397"},
            {IDC_ZP_GROUP, EControlKind::DropDownList},
            {IDC_ZP_LOCKED, EControlKind::Check, "#3627"},
            {IDC_ZP_GROUP_TEXT, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1007"},
        };
        RegisterDialogTemplate(r);
        return true;
    }();
    (void)bDone;
}

/// The item data of a combo's selected entry, null without a selection.
CObject* ZiakComboSelected(const CDialog& dlg, int nId) {
    const CDialogControl* pCombo = dlg.GetDlgItem(nId);
    // A missing combo counts as one without a selection, so callers get null in both cases. They
    // cast the result to the type they stored as item data themselves.
    const int nSel = pCombo ? pCombo->GetCurSel() : -1;
    return nSel >= 0 ? static_cast<CObject*>(pCombo->GetItemDataPtr(nSel)) : nullptr;
}

/// The text without white space (as the C library counts it, carriage returns too) at its ends.
std::string ZiakTrim(const std::string& text) {
    // The begin stops at the end of the text, so a text of white space only gives an empty one.
    // The unsigned char cast is needed because std::isspace is undefined for negative values,
    // which a plain char above 127 may have. " Ann " gives begin 1, end 4 and so "Ann".
    std::size_t nBegin = 0;
    std::size_t nEnd = text.size();
    while (nBegin < nEnd && std::isspace(static_cast<unsigned char>(text[nBegin]))) ++nBegin;
    while (nEnd > nBegin && std::isspace(static_cast<unsigned char>(text[nEnd - 1]))) --nEnd;
    return text.substr(nBegin, nEnd - nBegin);
}

// Both bounds belong to the range: 3 still needs a lesson, 4 and 7 do not.
bool ZiakImportanceNeedsNoLesson(int nImportance) { return nImportance >= 4 && nImportance <= 7; }

}  // namespace

std::optional<CRect> ParseZiakDlgRect(const std::string& text) {
    CRect rect;
    char cTail = 0;
    // The extra %c catches anything after the fourth number: "10,20,300,400" converts 4 items and
    // passes, "10,20,300,400x" converts 5 and fails, and "10,20,300" converts 3 and fails. Even a
    // trailing space is refused.
    if (std::sscanf(text.c_str(), "%d,%d,%d,%d%c", &rect.left, &rect.top, &rect.right, &rect.bottom, &cTail) != 4)
        return std::nullopt;
    if (rect.IsRectEmpty()) return std::nullopt;
    return rect;
}

// Has to stay the inverse of ParseZiakDlgRect: four whole numbers in the same order, with commas
// between them and nothing after the last.
std::string FormatZiakDlgRect(const CRect& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
           std::to_string(rect.bottom);
}

// With 10 requests, a desktop of 1600 x 1000 at 0,0 and a current size of 800 x 600, the margin is
// 0.1, so the height is 800, the top 100 and the left 400: the result is 400,100,1200,900. With 13
// requests the margin is 0.05, which gives height 900 and top 50.
std::optional<CRect> ZiakDlgEnlargedRect(int nRequests, const CRect& current, const CRect& desktop) {
    if (nRequests <= 9) return std::nullopt;
    const double dMargin = nRequests > 12 ? 0.05 : 0.1;
    const int nHeight = static_cast<int>((1.0 - 2.0 * dMargin) * desktop.Height());
    if (nHeight <= current.Height()) return std::nullopt;
    // The desktop's own left and top are added because its rectangle need not start at 0,0.
    const int nLeft = desktop.left + (desktop.Width() - current.Width()) / 2;
    const int nTop = desktop.top + static_cast<int>(dMargin * desktop.Height());
    return CRect(nLeft, nTop, nLeft + current.Width(), nTop + nHeight);
}

// --- the course request dialog -----------------------------------------------------------------

CZiakPredmetDlg::CZiakPredmetDlg(CZiakPredmet* pRequest, CWnd* pParent)
    : CMLDialog(IDD_ZIAK_PREDMET, pParent), m_pRequest(pRequest) {
    RegisterZiakTemplates();
    OnCommandHandler(IDC_ZP_SUBJECT, CBN_SELCHANGE, [this] { OnSubjectChanged(); });
    // Group and importance share one handler because UpdateGroupText refreshes both the lesson
    // times and the visibility of the alternative.
    OnCommandHandler(IDC_ZP_GROUP, CBN_SELCHANGE, [this] { UpdateGroupText(); });
    OnCommandHandler(IDC_ZP_IMPORTANCE, CBN_SELCHANGE, [this] { UpdateGroupText(); });
}

CObject* CZiakPredmetDlg::SelectedData(int nId) const { return ZiakComboSelected(*this, nId); }

// Gives -1 in two cases: nothing is selected, or the "no group" entry is, whose item data was
// stored as -1 and comes back as -1 through the cast to int.
int CZiakPredmetDlg::SelectedGroup() const {
    const CDialogControl* pCombo = GetDlgItem(IDC_ZP_GROUP);
    const int nSel = pCombo->GetCurSel();
    return nSel >= 0 ? static_cast<int>(pCombo->GetItemData(nSel)) : -1;
}

bool CZiakPredmetDlg::OnInitDialog() {
    // Has to come before the base call and the filling below, which read the request and its year.
    if (!m_pRequest || !m_pRequest->m_pRok) {
        EndDialog(IDCANCEL);
        return false;
    }
    CMLDialog::OnInitDialog();
    CRok& rok = *m_pRequest->m_pRok;
    CDialogControl* pSubject = GetDlgItem(IDC_ZP_SUBJECT);
    CDialogControl* pAlternative = GetDlgItem(IDC_ZP_ALTERNATIVE);
    pSubject->ResetContent();
    pAlternative->ResetContent();
    // Entry 0 is the empty choice with null data. UpdateGroupText selects it to clear the
    // alternative, so it must stay first.
    pAlternative->SetItemDataPtr(pAlternative->AddString(""), nullptr);
    pAlternative->SetCurSel(0);
    for (CPredmet* pPredmet : rok.m_lstPredmety) {
        // A hidden subject is still listed when the request already uses it as subject or
        // alternative. Otherwise opening the dialog would show no selection for it, and OK would
        // ask for a subject or drop the alternative.
        if (pPredmet->m_bHiddenInLists && pPredmet != m_pRequest->m_pPredmet &&
            pPredmet != m_pRequest->m_pAlternateFor)
            continue;
        const int n = pSubject->AddString(pPredmet->GetName());
        pSubject->SetItemDataPtr(n, pPredmet);
        if (pPredmet == m_pRequest->m_pPredmet) pSubject->SetCurSel(n);
        const int a = pAlternative->AddString(pPredmet->GetName());
        pAlternative->SetItemDataPtr(a, pPredmet);
        if (pPredmet == m_pRequest->m_pAlternateFor) pAlternative->SetCurSel(a);
    }
    CDialogControl* pImportance = GetDlgItem(IDC_ZP_IMPORTANCE);
    pImportance->ResetContent();
    for (CImportanceObj* pLevel : rok.m_lstImportance) {
        const int n = pImportance->AddString(pLevel->GetName());
        pImportance->SetItemData(n, static_cast<std::uintptr_t>(pLevel->GetLevel()));
        if (pLevel->GetLevel() == m_pRequest->m_nImportance) pImportance->SetCurSel(n);
    }
    // The subject was selected by code above, so the group list, the lock and the group text are
    // filled by calling the handler directly.
    OnSubjectChanged();
    return true;
}

// Rebuilds the group list for the chosen subject. The request's own group and lock are shown only
// while its own subject is selected; another subject starts with no group and unlocked, and going
// back to the first one brings the stored values back.
void CZiakPredmetDlg::OnSubjectChanged() {
    auto* pPredmet = static_cast<CPredmet*>(SelectedData(IDC_ZP_SUBJECT));
    const int nShow = pPredmet ? SW_SHOW : SW_HIDE;
    for (int nId : {IDC_ZP_GROUP, IDC_ZP_LOCKED, IDC_ZP_GROUP_TEXT, IDC_ZP_GROUP_LABEL}) GetDlgItem(nId)->ShowWindow(nShow);
    if (pPredmet) {
        const bool bOwn = pPredmet == m_pRequest->m_pPredmet;
        const int nGroup = bOwn ? m_pRequest->GetSeminarGroup() : -1;
        const bool bLocked = bOwn && m_pRequest->IsLocked();
        CDialogControl* pGroup = GetDlgItem(IDC_ZP_GROUP);
        pGroup->ResetContent();
        // The "no group" entry comes first and is preselected, so it stays selected when the
        // request has no group or its number is above the subject's highest one.
        pGroup->SetItemData(pGroup->AddString(TranslateText("#3632")), static_cast<std::uintptr_t>(-1));
        pGroup->SetCurSel(0);
        for (int g = 1; g <= pPredmet->GetMaxSeminarGroup(); ++g) {
            const int n = pGroup->AddString(TranslateText("#1101") + ": " + std::to_string(g));
            pGroup->SetItemData(n, static_cast<std::uintptr_t>(g));
            if (g == nGroup) pGroup->SetCurSel(n);
        }
        CheckDlgButton(IDC_ZP_LOCKED, bLocked ? BST_CHECKED : BST_UNCHECKED);
    }
    UpdateGroupText();
}

// Refreshes what depends on the current choices without touching the request: the times of the
// selected group, and whether the alternative can be chosen.
void CZiakPredmetDlg::UpdateGroupText() {
    auto* pPredmet = static_cast<CPredmet*>(SelectedData(IDC_ZP_SUBJECT));
    std::string text;
    if (pPredmet && GetDlgItem(IDC_ZP_GROUP)->GetCurSel() >= 0) {
        // The times of the group's cards, over all classes.
        CZiakPredmet probe(m_pRequest->m_pRok);
        // A temporary request carries the chosen subject, so the times can be worked out before OK
        // while the real request keeps its old subject. The descriptor made from it belongs to
        // this function; a null one leaves just the label.
        probe.m_pZiak = m_pRequest->m_pZiak;
        probe.m_pPredmet = pPredmet;
        std::unique_ptr<CMHodina> pDescriptor(probe.MakeGroupDescriptor(SelectedGroup(), false));
        text = TranslateText("#3578") + ": " + (pDescriptor ? pDescriptor->GetText(8, 0) : std::string());
    }
    SetDlgItemText(IDC_ZP_GROUP_TEXT, text);
    const CDialogControl* pImportance = GetDlgItem(IDC_ZP_IMPORTANCE);
    const int nSel = pImportance->GetCurSel();
    const int nImportance = nSel >= 0 ? static_cast<int>(pImportance->GetItemData(nSel)) : -1;
    // Only importance 5 and 7 take an alternative subject.
    const bool bAlternative = nImportance == 5 || nImportance == 7;
    // Resetting the selection matters as much as hiding the combo: DoDataExchange reads it even
    // when hidden, and entry 0 makes it store null.
    if (!bAlternative) GetDlgItem(IDC_ZP_ALTERNATIVE)->SetCurSel(0);
    for (int nId : {IDC_ZP_ALTERNATIVE, IDC_ZP_ALTERNATIVE_LABEL})
        GetDlgItem(nId)->ShowWindow(bAlternative ? SW_SHOW : SW_HIDE);
}

// Only the saving direction does anything here, since OnInitDialog fills the controls. Both checks
// come before the first write, so a refused OK leaves the request as it was. The code after each
// Fail relies on it not returning, as in MFC, where it throws.
void CZiakPredmetDlg::DoDataExchange(CDataExchange* pDX) {
    CMLDialog::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate) return;
    auto* pPredmet = static_cast<CPredmet*>(SelectedData(IDC_ZP_SUBJECT));
    if (!pPredmet) {
        ShowMessageBoxFor(this, MB_OK, TranslateText("#3923"));
        pDX->PrepareCtrl(IDC_ZP_SUBJECT);
        pDX->Fail();
    }
    // A student may have only one request for a subject. The edited request itself is skipped, so
    // OK with an unchanged subject passes.
    if (CZiak* pZiak = m_pRequest->m_pZiak)
        for (CObject* p : pZiak->m_lstZiakPredmety) {
            auto* pOther = static_cast<CZiakPredmet*>(p);
            if (pOther != m_pRequest && pOther->m_pPredmet == pPredmet) {
                ShowMessageBoxFor(this, MB_OK, TranslateText("#3924"));
                pDX->PrepareCtrl(IDC_ZP_SUBJECT);
                pDX->Fail();
            }
        }
    // The subject is stored before the lock and the group, because the selected group number
    // counts within this subject.
    m_pRequest->m_pPredmet = pPredmet;
    m_pRequest->RelinkHodina(IsDlgButtonChecked(IDC_ZP_LOCKED) == BST_CHECKED);
    const CDialogControl* pImportance = GetDlgItem(IDC_ZP_IMPORTANCE);
    // Without a selected importance, for example when the stored level is not in the year's list,
    // the request keeps its old value.
    if (const int nSel = pImportance->GetCurSel(); nSel >= 0)
        m_pRequest->m_nImportance = static_cast<int>(pImportance->GetItemData(nSel));
    m_pRequest->m_pAlternateFor = static_cast<CPredmet*>(SelectedData(IDC_ZP_ALTERNATIVE));
    if (m_pRequest->m_pZiak) m_pRequest->SetSeminarGroup(SelectedGroup());
}

// --- the student dialog ---------------------------------------------------------------------------

CZiakDlg::CZiakDlg(CZiak* pZiak, CWnd* pParent)
    : CMLDialog(IDD_ZIAK, pParent), m_pRok(pZiak ? pZiak->m_pRok : nullptr), m_pZiak(pZiak) {
    RegisterZiakTemplates();
    if (pZiak) {
        // The names are kept from before any edit, because DoDataExchange overwrites them in the
        // student before it calls UpdateChrIdOnRename, which needs the old ones.
        m_strOldName = pZiak->m_strName;
        m_strOldShortName = pZiak->m_strShortName;
    }
    OnCommandHandler(IDC_ZIAK_ADD, BN_CLICKED, [this] { OnAddRequest(); });
    OnCommandHandler(IDC_ZIAK_EDIT, BN_CLICKED, [this] { OnEditRequest(); });
    OnCommandHandler(IDC_ZIAK_DELETE, BN_CLICKED, [this] { OnDeleteRequest(); });
    OnCommandHandler(IDC_ZIAK_CUSTOM, BN_CLICKED, [this] { OnCustomFields(); });
    OnCommandHandler(IDC_ZIAK_SUGGEST, BN_CLICKED, [this] { OnSuggest(); });
    OnCommandHandler(IDC_ZIAK_OTHER_CLASSES, BN_CLICKED, [this] { RefillRequestList(); });
    if (pZiak) {
        // This request is never added to the student or the year; it only serves as data for the
        // separator row. Its missing subject is the mark by which the handlers, the cell text and
        // SelectedRequest tell it from a real one. It is declared before m_list and so outlives
        // the list that points to it.
        m_pPlaceholder = std::make_unique<CZiakPredmet>(m_pRok);
        m_pPlaceholder->m_pZiak = pZiak;
    }
    OnCommandHandler(IDC_ZIAK_REQUESTS, NM_RCLICK, [this] {
        const int nRow = m_list.GetNotifyItem();
        if (nRow < 0) return;
        auto* pRequest = static_cast<CZiakPredmet*>(m_list.GetItemData(nRow));
        if (!pRequest || !pRequest->m_pPredmet) return;
        // The timetable cell keeps where it drew each group's band: the band under the click.
        int nBoxGroup = -1;
        if (const auto* pCell = DynamicDowncast<CReportItemStudentPuxvrh>(m_list.GetCell(nRow, 1))) {
            const CPoint at(m_list.GetNotifyPoint().x - m_list.m_nScrollX, m_list.GetNotifyPoint().y);
            if (const CHodina* pBand = pCell->GetLessonAt(at)) nBoxGroup = pBand->m_nSeminarGroup;
        }
        OnRequestRClick(nRow, nBoxGroup);
    });
    OnCommandHandler(IDC_ZIAK_REQUESTS, NM_DBLCLK, [this] {
        const int nRow = m_list.GetNotifyItem();
        if (nRow < 0) return;
        auto* pRequest = static_cast<CZiakPredmet*>(m_list.GetItemData(nRow));
        if (pRequest && pRequest->m_pPredmet) EditRequest(pRequest);
    });
}

// Defined here, where CZiakPredmet is a complete type; the header only declares it, and deleting
// the unique_ptr's object needs the full class.
CZiakDlg::~CZiakDlg() = default;

// A stored rectangle wins over the number of requests. A missing or malformed one falls through to
// the enlarged placement, which gives nothing for 9 requests or fewer.
std::optional<CRect> CZiakDlg::GetOpeningRect(const CRect& current, const CRect& desktop) const {
    if (m_pRok && m_pRok->m_pSettings)
        if (std::optional<CRect> stored = ParseZiakDlgRect(m_pRok->m_pSettings->GetValue(kZiakDlgRectName)))
            return stored;
    return ZiakDlgEnlargedRect(m_pZiak ? m_pZiak->m_lstZiakPredmety.GetCount() : 0, current, desktop);
}

bool CZiakDlg::OnInitDialog() {
    if (!m_pZiak || !m_pRok) {
        EndDialog(IDCANCEL);
        return false;
    }
    CZiak& z = *m_pZiak;
    // The title joins name and class only when both exist; a student without one of them gets the
    // general title.
    SetHeaderTitle(!z.m_strName.empty() && z.m_pTrieda ? z.m_strName + " " + z.m_pTrieda->GetName()
                                                       : TranslateText("#3577"));
    ShowHeader();
    CMLDialog::OnInitDialog();
    // This flag decides which name fields are shown here and which ones DoDataExchange reads on
    // OK, so the two places must agree.
    const bool bSplit = z.m_bSplitName;
    for (int nId : {IDC_ZIAK_NAME, IDC_ZIAK_NAME_LABEL}) GetDlgItem(nId)->ShowWindow(bSplit ? SW_HIDE : SW_SHOW);
    for (int nId : {IDC_ZIAK_FIRST, IDC_ZIAK_FIRST_LABEL, IDC_ZIAK_LAST, IDC_ZIAK_LAST_LABEL})
        GetDlgItem(nId)->ShowWindow(bSplit ? SW_SHOW : SW_HIDE);
    // Only the two name parts are set here; the single name field is filled by DoDataExchange in
    // its loading direction.
    SetDlgItemText(IDC_ZIAK_FIRST, z.m_strFirstName);
    SetDlgItemText(IDC_ZIAK_LAST, z.m_strLastName);
    GotoDlgCtrl(bSplit ? IDC_ZIAK_LAST : IDC_ZIAK_NAME);

    m_list.Attach(this, IDC_ZIAK_REQUESTS);
    InstallStudentReportCells(m_list);
    m_list.m_pRok = m_pRok;
    // The separator row has no subject, so it gets an empty text instead of a call to
    // GetColumnText.
    m_list.m_cellText = [](const CObject* pObject, int nId) {
        const auto* pRequest = DynamicDowncast<CZiakPredmet>(pObject);
        return pRequest && pRequest->m_pPredmet ? pRequest->GetColumnText(nId) : std::string();
    };
    m_list.RemoveAllColumns();
    m_list.AddColumn(23000, "#1011", ReportCellSeminarName, false, kZiakDlgSubjectColumnWidth);
    // The timetable column fills what the subject column leaves of the list, at every size and
    // with or without a scroll bar (the list's client area is what a shown bar leaves).
    m_list.AddColumn(23001, "#3578", ReportCellStudentTimetable, false, kZiakDlgGroupsColumnWidth);
    m_list.m_nFillColumn = 1;
    m_list.m_nFillMinWidth = kZiakDlgGroupsColumnWidth;
    m_list.FitFillColumn();
    m_list.m_sortKeys = {1};
    m_list.m_nRowHeight = kZiakDlgRowHeight;
    m_list.m_nHeaderHeight = kZiakDlgHeaderHeight;
    m_list.m_crHighlight = ReportColors().Get("ReportSelectionColor");
    m_list.m_crHighlightText = RGB(0, 0, 0);
    // The rows are added only after the columns, the cell text callback and the sort key are set.
    RefillRequestList();

    CDialogControl* pClass = GetDlgItem(IDC_ZIAK_CLASS);
    pClass->ResetContent();
    for (CTrieda* pTrieda : m_pRok->m_lstTriedy) {
        const int n = pClass->AddString(pTrieda->GetName());
        pClass->SetItemDataPtr(n, pTrieda);
        if (pTrieda == z.m_pTrieda) pClass->SetCurSel(n);
    }
    CheckDlgButton(IDC_ZIAK_MALE, z.m_cGender == 'M' ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IDC_ZIAK_EMAIL, z.m_strEmail);
    SetDlgItemText(IDC_ZIAK_MOBILE, z.m_strMobile);
    SetDlgItemText(IDC_ZIAK_NUMBER, z.m_strNumber);
    return true;
}

// When loading, this fills just the full name; OnInitDialog sets the other fields. When saving,
// the class is checked before anything is written to the student.
void CZiakDlg::DoDataExchange(CDataExchange* pDX) {
    CMLDialog::DoDataExchange(pDX);
    CZiak& z = *m_pZiak;
    if (!pDX->m_bSaveAndValidate) {
        SetDlgItemText(IDC_ZIAK_NAME, z.m_strName);
        return;
    }
    auto* pTrieda = static_cast<CTrieda*>(ZiakComboSelected(*this, IDC_ZIAK_CLASS));
    if (!pTrieda) {
        ShowMessageBoxFor(this, MB_OKCANCEL, TranslateText("#3668"));
        pDX->PrepareCtrl(IDC_ZIAK_CLASS);
        pDX->Fail();
    }
    // First and last name are trimmed and the full name is built from them, so it cannot differ
    // from its parts. A single name is stored exactly as typed.
    if (z.m_bSplitName) {
        z.m_strFirstName = ZiakTrim(GetDlgItemText(IDC_ZIAK_FIRST));
        z.m_strLastName = ZiakTrim(GetDlgItemText(IDC_ZIAK_LAST));
        z.m_strName = z.FormatFullName();
    } else {
        z.m_strName = GetDlgItemText(IDC_ZIAK_NAME);
    }
    // Runs after the new name is stored and gets the names from the opening of the dialog, so both
    // the old and the new ones are at hand.
    z.UpdateChrIdOnRename(m_strOldName, m_strOldShortName);
    if (pTrieda != z.m_pTrieda) {
        // A student without a class is simply given one. A student who has one must be moved,
        // which can be refused; then the message is shown and the OK fails.
        if (!z.m_pTrieda)
            z.SetTrieda(pTrieda);
        else if (!MoveZiakToTrieda(&z, pTrieda, true)) {
            ShowMessageBoxFor(this, MB_OK, TranslateText("#3669"));
            pDX->Fail();
        }
    }
    // The check box knows two states only: any gender other than 'M' is shown unchecked and stored
    // as 'F'.
    z.m_cGender = IsDlgButtonChecked(IDC_ZIAK_MALE) == BST_CHECKED ? 'M' : 'F';
    z.m_strEmail = GetDlgItemText(IDC_ZIAK_EMAIL);
    z.m_strMobile = GetDlgItemText(IDC_ZIAK_MOBILE);
    z.m_strNumber = GetDlgItemText(IDC_ZIAK_NUMBER);
}

void CZiakDlg::RefillRequestList() {
    // The old rows go first, since they may point to a request that has just been deleted.
    m_list.RemoveAllRows();
    m_list.m_bShowAllClasses = IsDlgButtonChecked(IDC_ZIAK_OTHER_CLASSES) == BST_CHECKED;
    std::vector<CObject*> rows;
    bool bSeparator = false;
    for (CObject* p : m_pZiak->m_lstZiakPredmety) {
        rows.push_back(p);
        // One request with importance 4 to 7 is enough: importances 1, 2 and 5 give three rows
        // plus the separator, while 1 and 2 give two rows and none.
        bSeparator = bSeparator || ZiakImportanceNeedsNoLesson(static_cast<CZiakPredmet*>(p)->m_nImportance);
    }
    // The thin row that parts the requests that need no lesson: the placeholder (no subject),
    // which the timetable cells sort between the two kinds.
    if (bSeparator && m_pPlaceholder) rows.push_back(m_pPlaceholder.get());
    m_list.AddRows(rows);
    // The placeholder's row is looked up by its data because sorting decides where it ends up.
    // Only this row gets the thin height.
    if (bSeparator && m_pPlaceholder)
        m_list.RowInfo(FindListItemByData(m_list, m_pPlaceholder.get())).nRowHeight = kZiakDlgSeparatorHeight;
    m_list.Invalidate();
}

// With several rows selected the first one counts. The separator row gives null like an empty
// selection, so callers may use the subject of a non-null result.
CZiakPredmet* CZiakDlg::SelectedRequest() const {
    const std::vector<int> selected = m_list.GetSelectedItems();
    if (selected.empty()) return nullptr;
    auto* pRequest = static_cast<CZiakPredmet*>(m_list.GetItemData(selected.front()));
    return pRequest && pRequest->m_pPredmet ? pRequest : nullptr;
}

// The groups are rebuilt before the list is refilled, so that the new rows are made from the
// updated groups.
void CZiakDlg::AfterGroupChange() {
    m_pRok->RebuildStudentGroups();
    RefillRequestList();
}

// The new request is owned here until the student's list holds it, so Cancel simply deletes it.
// Its student is set before the dialog opens, because the check for a duplicate subject and the
// storing of the group both depend on it.
void CZiakDlg::OnAddRequest() {
    auto pRequest = std::make_unique<CZiakPredmet>(m_pRok);
    pRequest->m_pZiak = m_pZiak;
    CZiakPredmetDlg dlg(pRequest.get(), this);
    if (dlg.DoModal() != IDOK) return;
    m_pRok->AddZiakPredmet(pRequest.get());
    // A request the year refused (the student already has the subject) stays ours to delete.
    if (m_pZiak->m_lstZiakPredmety.Contains(pRequest.get())) (void)pRequest.release();
    AfterGroupChange();
}

void CZiakDlg::OnEditRequest() {
    if (CZiakPredmet* pRequest = SelectedRequest())
        EditRequest(pRequest);
    else
        ShowMessageBoxFor(this, MB_OK, TranslateText("#1633"));
}

void CZiakDlg::EditRequest(CZiakPredmet* pRequest) {
    // Remembered before the dialog opens, since OK overwrites the subject in the request itself.
    CPredmet* pOldPredmet = pRequest->m_pPredmet;
    CZiakPredmetDlg dlg(pRequest, this);
    if (dlg.DoModal() != IDOK) return;
    if (pRequest->m_pPredmet != pOldPredmet) {
        // Relink under the new subject: the year's lists are keyed by the old one.
        CPredmet* pNewPredmet = pRequest->m_pPredmet;
        // The old subject is put back just for the removal and the new one is set again before
        // adding. The same object is added again, so the removal has to leave it alive.
        pRequest->m_pPredmet = pOldPredmet;
        m_pRok->DeleteZiakPredmet(pRequest, false);
        pRequest->m_pPredmet = pNewPredmet;
        m_pRok->AddZiakPredmet(pRequest);
    }
    AfterGroupChange();
}

void CZiakDlg::OnDeleteRequest() {
    CZiakPredmet* pRequest = SelectedRequest();
    if (!pRequest) {
        ShowMessageBoxFor(this, MB_OK, "Please select subject to remove.");
        return;
    }
    // Any answer but Yes, Cancel included, leaves the request in place.
    if (ShowMessageBoxFor(this, MB_YESNOCANCEL,
                          "Do you really want to delete request:" + pRequest->m_pPredmet->GetName()) != IDYES)
        return;
    // The subject is enough to name the request, as a student has at most one for each. The
    // pointer pRequest must not be used after this call.
    m_pZiak->RemoveZiakPredmet(pRequest->m_pPredmet);
    AfterGroupChange();
}

void CZiakDlg::OnCustomFields() {
    // The fields are created on first use. If there are still none afterwards, the command ends
    // without a dialog; otherwise the dialog works on the student's own object, which the student
    // keeps owning.
    if (!m_pZiak->m_pCustomFields) m_pZiak->CreateCustomFields(CustomFieldTableStudents);
    if (!m_pZiak->m_pCustomFields) return;
    CCustomFieldsDlg dlg(m_pZiak->m_pCustomFields.get(), 0, this);
    dlg.DoModal();
}
