// The students dialog's seminar views: the view list and its customise and re-derive
// commands, the two column forms of the view kinds, the filters of the student pane by the
// side panes' selection, and the saved layout (window size, split ratios, column widths).

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/CStringVector.h"
#include "lessons/CHodina.h"
#include "model/CRok.h"
#include "model/CSettings.h"
#include "model/IRokDocument.h"
#include "platform/Translate.h"
#include "records/CPohlad.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
#include "students/dlg/CStudentsDlg.h"
#include "views/dlg/CPohladyDefinujDlg.h"

namespace {

/// A subject taught to the class in a seminar lesson, or requested by a student of the class.
bool StudentsViewsSubjectForClass(const CRok& rok, const CPredmet* pPredmet, const CTrieda* pTrieda) {
    // The lessons are searched first and the requests only when no lesson matches, so one hit in
    // either list settles the answer.
    for (const CHodina* pHodina : rok.m_lstHodiny)
        if (pHodina->m_pPredmet == pPredmet && pHodina->m_lstSeminarTriedy.Contains(pTrieda)) return true;
    // A request without a student is passed over, since the class is read through the student.
    for (const CZiakPredmet* pRequest : rok.m_lstZiakPredmety)
        if (pRequest->m_pPredmet == pPredmet && pRequest->m_pZiak && pRequest->m_pZiak->m_pTrieda == pTrieda)
            return true;
    return false;
}

}  // namespace

// Returns the asked width or the room the caption needs, whichever is larger. Bytes of the form
// 10xxxxxx continue a UTF-8 character and are not counted, so "Žiak" is 5 bytes but 4 characters
// and needs 4 * 9 + 16 = 52. An asked width of 40 then becomes 52, and one of 80 stays 80.
int StudentsCaptionWidth(const std::string& caption, int nWidth) {
    // Characters (not bytes) at the width of an average character of the dialog font, with
    // the header's margins at both sides.
    const auto nChars = std::count_if(caption.begin(), caption.end(),
                                      [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    return std::max(nWidth, static_cast<int>(nChars) * 9 + 16);
}

// Puts the view tools right behind the statistics control, in the order listed here. Without a
// statistics control in the list they go to its end.
void StudentsInsertViewTools(std::vector<CControlDesc>& controls) {
    const auto at = std::find_if(controls.begin(), controls.end(),
                                 [](const CControlDesc& c) { return c.m_nId == IDC_STUDENTS_STATISTICS; });
    const std::vector<CControlDesc> tools = {
        {IDC_STUDENTS_VIEWS, EControlKind::DropDownList, "", "", 0, DCS_SAMEROW},
        {IDC_STUDENTS_VIEW_CUSTOMIZE, EControlKind::Button, "#3303", "", 0, DCS_SAMEROW},
        {IDC_STUDENTS_VIEW_REDERIVE, EControlKind::Button, "#3304", "", 0, DCS_SAMEROW},
        {IDC_STUDENTS_COLUMN_FORM, EControlKind::Check, "#3671", "", 0, DCS_SAMEROW},
    };
    // The end iterator must not be advanced, so the not-found case inserts at the end itself.
    controls.insert(at == controls.end() ? at : at + 1, tools.begin(), tools.end());
}

// Connects the controls added by StudentsInsertViewTools to their methods. The handlers capture
// this, so they must not be called after the dialog is gone.
void CStudentsDlg::RegisterViewTools() {
    OnCommandHandler(IDC_STUDENTS_VIEWS, CBN_SELCHANGE, [this] {
        const CDialogControl* pList = GetDlgItem(IDC_STUDENTS_VIEWS);
        // A missing list gives -1 just like an empty selection, so pList is not used below unless
        // it exists.
        const int nSel = pList ? pList->GetCurSel() : -1;
        // The item data is passed on, not the list index, because OnSeminarViewChosen looks a view
        // up by its gallery number.
        if (nSel >= 0) OnSeminarViewChosen(static_cast<int>(pList->GetItemData(nSel)));
    });
    OnCommandHandler(IDC_STUDENTS_VIEW_CUSTOMIZE, BN_CLICKED, [this] { OnCustomizeView(); });
    OnCommandHandler(IDC_STUDENTS_VIEW_REDERIVE, BN_CLICKED, [this] { OnRederiveView(); });
    OnCommandHandler(IDC_STUDENTS_COLUMN_FORM, BN_CLICKED, [this] { OnToggleColumnForm(); });
}

// --- the views ------------------------------------------------------------------------------------

void CStudentsDlg::FillSeminarViewGallery() {
    // Refills the list and renumbers the views as it goes. OnSeminarViewChosen and
    // SelectSeminarView find views by these numbers, so this has to run again after views are
    // added, removed or reordered.
    CDialogControl* pList = GetDlgItem(IDC_STUDENTS_VIEWS);
    if (!pList) return;
    pList->ResetContent();
    int nPosition = 0;
    for (CPohladSeminar* pPohlad : m_pRok->m_lstPohladySeminar) {
        // The record id becomes the view's position in the list, 0 for the first view, and the
        // item data below is the same number plus kStudentsViewGalleryBase. Both must change
        // together.
        pPohlad->m_nRecordId = nPosition;
        const int n = pList->AddString(pPohlad->GetName());
        // The data goes to the index AddString returned, not to nPosition, so it stays with its
        // text wherever the list put the item.
        pList->SetItemData(n, static_cast<std::uintptr_t>(kStudentsViewGalleryBase + nPosition));
        if (pPohlad == m_pPohlad) pList->SetCurSel(n);
        ++nPosition;
    }
}

// Takes the base plus the view's position, as stored by FillSeminarViewGallery. The side panes are
// not refilled, so their selection goes on filtering the new view. Returns false, changing
// nothing, when no view has that number.
bool CStudentsDlg::OnSeminarViewChosen(int nItemId) {
    for (CPohladSeminar* pPohlad : m_pRok->m_lstPohladySeminar)
        if (pPohlad->m_nRecordId + kStudentsViewGalleryBase == nItemId) {
            SelectSeminarView(pPohlad, false);
            return true;
        }
    return false;
}

// Makes the view current and rebuilds the student pane. With bRebuild the side panes are filled
// anew as well; without it they keep their selection, which is then applied as the filter. A null
// view is allowed and gives view kind 0. Passing the current view again rebuilds it and keeps its
// column filter.
void CStudentsDlg::SelectSeminarView(CPohladSeminar* pPohlad, bool bRebuild) {
    if (pPohlad != m_pPohlad) {
        // A column filter belongs to a subject column of the view it was chosen in.
        m_pFilterPredmet = nullptr;
        m_strFilterText1.clear();
        m_strFilterText2.clear();
    }
    m_pPohlad = pPohlad;
    // Set before the panes are built and filtered, because the filter methods and ApplyColumnForms
    // choose their behaviour by this kind.
    m_nViewKind = pPohlad ? pPohlad->m_nType : 0;
    if (CDialogControl* pList = GetDlgItem(IDC_STUDENTS_VIEWS)) {
        // Brings the list in line when the view was not chosen through it. Items are matched by
        // their data, so the loop relies on the numbering of FillSeminarViewGallery.
        for (int i = 0; i < pList->GetCount(); ++i)
            if (pPohlad && static_cast<int>(pList->GetItemData(i)) == kStudentsViewGalleryBase + pPohlad->m_nRecordId)
                pList->SetCurSel(i);
    }
    if (bRebuild) {
        FillClassPane();
        FillSubjectPane();
    }
    m_report.m_strEmptyText = TranslateText("#3595");
    BuildStudentPane();
    // The side panes were left alone, so the new rows and columns must be narrowed to what is
    // still selected there.
    if (!bRebuild) {
        FilterStudentRows();
        FilterStudentColumns();
        UpdateStatusText();
    }
}

// Lets the user edit the current view in a modal dialog. The document is marked as modified only
// on OK, but the view is rebuilt after either answer.
void CStudentsDlg::OnCustomizeView() {
    if (!m_pPohlad) return;
    CCustomizeCardsInPohladDlg dlg(m_pPohlad, this);
    if (dlg.DoModal() == IDOK && m_pRok->m_pDocument) m_pRok->m_pDocument->SetModifiedFlag();
    SelectSeminarView(m_pPohlad, true);
}

// Has the current view update its object kinds, without a question first, then marks the document
// and rebuilds the panes so that they show the result.
void CStudentsDlg::OnRederiveView() {
    if (!m_pPohlad) return;
    m_pPohlad->UpdateObjectKinds();
    if (m_pRok->m_pDocument) m_pRok->m_pDocument->SetModifiedFlag();
    SelectSeminarView(m_pPohlad, true);
}

// --- column forms -----------------------------------------------------------------------------------

bool* CStudentsDlg::ColumnFormFlag(int nKind) const {
    // The form is remembered per view kind in the settings. The pointer leads into them, so
    // OnToggleColumnForm changes the stored value directly. Null means that there are no settings
    // or that the kind has no second form, and callers must check for it.
    CSettings* pSettings = m_pRok->m_pSettings.get();
    if (!pSettings) return nullptr;
    switch (nKind) {
    case kStudentsViewPicks: return &pSettings->m_bAltColumns10;
    case kStudentsViewSubjects: return &pSettings->m_bAltColumns9;
    case kStudentsViewDivisions: return &pSettings->m_bAltColumns12;
    default: return nullptr;
    }
}

// A view kind without a flag counts as being in the normal form.
bool CStudentsDlg::IsAlternativeForm() const {
    const bool* pFlag = ColumnFormFlag(m_nViewKind);
    return pFlag && *pFlag;
}

// Flips the stored flag of the current view kind and redraws the columns by it. For a kind without
// a flag nothing is stored, and ApplyColumnForms sets the check box back to unchecked.
void CStudentsDlg::OnToggleColumnForm() {
    if (bool* pFlag = ColumnFormFlag(m_nViewKind)) {
        *pFlag = !*pFlag;
        if (m_pRok->m_pDocument) m_pRok->m_pDocument->SetModifiedFlag();
    }
    ApplyColumnForms();
}

// Adds a column to the report and its description to m_viewColumns. The two must grow in step,
// because ApplyColumnForms uses the report's column number as the index into m_viewColumns. Form 0
// is the normal one, form 1 the alternative. Only the normal width is widened to fit its caption;
// the narrow width is taken as given.
void CStudentsDlg::AddViewColumn(SViewColumn column, int nId, const std::string& caption, int nWidth,
                                 const std::string& narrowCaption, int nNarrowWidth) {
    column.strCaption[0] = caption;
    column.strCaption[1] = narrowCaption;
    column.nWidth[0] = StudentsCaptionWidth(caption, nWidth);
    column.nWidth[1] = nNarrowWidth;
    m_report.AddColumn(nId, caption, ReportCellText, false, column.nWidth[0]);
    m_viewColumns.push_back(column);
}

// Carries the current form and the bShown marks over to the report. The filters only set bShown,
// so a change of it is not seen until this runs.
void CStudentsDlg::ApplyColumnForms() {
    const bool bAlternative = IsAlternativeForm();
    CheckDlgButton(IDC_STUDENTS_COLUMN_FORM, bAlternative ? BST_CHECKED : BST_UNCHECKED);
    const int nForm = bAlternative ? 1 : 0;
    for (int c = 0; c < m_report.GetColumnCount(); ++c) {
        const SViewColumn& col = m_viewColumns[static_cast<std::size_t>(c)];
        // Columns of kind 0 do not depend on the form and keep their heading and width, including
        // one the user has dragged.
        if (col.nKind == 0) continue;
        m_report.SetColumnHeading(c, col.strCaption[nForm]);
        // A hidden column gets width 0 and stays in the report, so the column numbers still match
        // m_viewColumns.
        m_report.SetColumnWidth(c, col.bShown ? col.nWidth[nForm] : 0);
    }
    m_report.Invalidate();
}

// --- filters ------------------------------------------------------------------------------------------

void CStudentsDlg::FilterStudentRows() {
    // Only these three view kinds have rows that follow the side panes; for others the rows stay
    // as built.
    if (m_nViewKind != kStudentsViewSubjects && m_nViewKind != kStudentsViewPicks &&
        m_nViewKind != kStudentsViewDivisions)
        return;
    FillStudentRows();
}

void CStudentsDlg::FilterStudentColumns() {
    // Subject columns follow the subject pane. The summary row alone hands the choice to the
    // selected classes; together with other rows it shows every subject column. Without it only
    // the selected subjects are shown, so an empty selection hides them all.
    if (m_nViewKind == kStudentsViewSubjects) {
        const std::vector<CObject*> selected = m_reportPredmety.GetSelectedObjects();
        if (selected.size() == 1 && m_pRok->IsSummaryRecord(selected.front())) {
            ShowSubjectColumnsForClasses();
            UpdateStatusText();
            // ShowSubjectColumnsForClasses has already applied the forms.
            return;
        }
        const bool bAll = std::any_of(selected.begin(), selected.end(),
                                      [this](const CObject* p) { return m_pRok->IsSummaryRecord(p); });
        for (SViewColumn& col : m_viewColumns)
            if (col.nKind == kStudentsViewSubjects)
                col.bShown = bAll || std::find(selected.begin(), selected.end(), col.pPredmet) != selected.end();
    } else if (m_nViewKind == kStudentsViewDivisions) {
        const std::vector<CObject*> selected = m_reportTriedy.GetSelectedObjects();
        // Without a selected class the columns stay as they were, unlike the subject columns
        // above.
        if (selected.empty()) return;
        std::vector<CTrieda*> classes;
        // A summary row at the front of the selection stands for all classes; otherwise objects
        // that are not classes are dropped by the cast.
        if (m_pRok->IsSummaryRecord(selected.front())) {
            for (CTrieda* pTrieda : m_pRok->m_lstTriedy) classes.push_back(pTrieda);
        } else {
            for (CObject* p : selected)
                if (auto* pTrieda = DynamicDowncast<CTrieda>(p)) classes.push_back(pTrieda);
        }
        // The division texts of the chosen classes, each kept once. A column is shown when at
        // least one of these classes has its text.
        std::vector<std::string> texts;
        for (const CTrieda* pTrieda : classes) {
            CStringVector own;
            pTrieda->CollectDeleniaTexts(own);
            for (const std::string& text : own)
                if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(text);
        }
        for (SViewColumn& col : m_viewColumns)
            if (col.nKind == kStudentsViewDivisions)
                col.bShown = std::find(texts.begin(), texts.end(), col.strDivision) != texts.end();
    } else {
        return;
    }
    ApplyColumnForms();
}

void CStudentsDlg::ShowSubjectColumnsForClasses() {
    // Works only while the summary row is the sole selection of the subject pane; otherwise the
    // columns picked by single subjects stay untouched. That lets OnClassSelectionChanged call it
    // without checking.
    if (m_nViewKind == kStudentsViewPicks) return;
    const std::vector<CObject*> subjects = m_reportPredmety.GetSelectedObjects();
    if (subjects.size() != 1 || !m_pRok->IsSummaryRecord(subjects.front())) return;
    bool bAllClasses = false;
    std::vector<CTrieda*> classes = SelectedClasses(&bAllClasses);
    // The flag means no restriction by class, so the list is replaced by all classes of the
    // document.
    if (bAllClasses) {
        classes.clear();
        for (CTrieda* pTrieda : m_pRok->m_lstTriedy) classes.push_back(pTrieda);
    }
    const bool bHide = m_pRok->IsStudentsHideEmpty();
    for (SViewColumn& col : m_viewColumns) {
        if (!col.pPredmet) continue;
        // With the hide setting off every subject column is shown. With it on, a column needs at
        // least one of the classes to be taught the subject or to have a student requesting it.
        col.bShown = !bHide || std::any_of(classes.begin(), classes.end(), [this, &col](const CTrieda* pTrieda) {
            return StudentsViewsSubjectForClass(*m_pRok, col.pPredmet, pTrieda);
        });
    }
    ApplyColumnForms();
}

// In the subjects view the columns depend on the classes only while the subject summary row is
// selected, so that check is left to ShowSubjectColumnsForClasses. The other kinds go through the
// general filters, which ignore kinds they do not handle.
void CStudentsDlg::OnClassSelectionChanged() {
    if (m_nViewKind == kStudentsViewSubjects) {
        FillStudentRows();
        ShowSubjectColumnsForClasses();
    } else {
        FilterStudentRows();
        FilterStudentColumns();
    }
    UpdateStatusText();
}

// --- the saved layout ---------------------------------------------------------------------------------

void CStudentsDlg::SaveLayout() {
    // Writes the layout into the settings, then marks the document if it differs from the one at
    // opening. Without settings nothing is kept.
    CSettings* pSettings = m_pRok->m_pSettings.get();
    if (!pSettings) return;
    const CSize size = GetModel().GetSize();
    if (size.cx > 0 && size.cy > 0) pSettings->m_rcWindow = {0, 0, size.cx, size.cy};
    // The split ratios as the panes stand: the student pane's share of the panes' width, the
    // class pane's share of the right part's height.
    const CDialogControl* pStudents = GetDlgItem(IDC_STUDENTS_LIST);
    const CDialogControl* pClasses = GetDlgItem(IDC_STUDENTS_CLASSES);
    const CDialogControl* pSubjects = GetDlgItem(IDC_STUDENTS_SUBJECTS);
    if (pStudents && pClasses && pSubjects) {
        const CRect rcStudents = pStudents->GetWindowRect();
        const CRect rcClasses = pClasses->GetWindowRect();
        const CRect rcSubjects = pSubjects->GetWindowRect();
        // If the student pane starts at 0 and is 600 wide, and the class pane ends at 1000, the
        // horizontal ratio is 600 / 1000 = 0.6.
        const int nWidth = rcClasses.right - rcStudents.left;
        const int nHeight = rcSubjects.bottom - rcClasses.top;
        // A ratio is stored only when the panes have a size and stand in the expected order;
        // otherwise the earlier value stays, and a division by zero cannot happen.
        if (nWidth > 0 && rcStudents.Width() > 0 && rcClasses.left > rcStudents.left)
            pSettings->m_dSplitHorizontal = static_cast<double>(rcStudents.Width()) / nWidth;
        if (nHeight > 0 && rcClasses.Height() > 0 && rcSubjects.top > rcClasses.top)
            pSettings->m_dSplitVertical = static_cast<double>(rcClasses.Height()) / nHeight;
    }
    // Of the student pane only the leading fixed columns are kept; the side panes keep all of
    // theirs.
    KeepPaneLayout(m_report, kStudentsLayoutReport, kStudentsFixedColumns);
    KeepPaneLayout(m_reportTriedy, kStudentsLayoutClasses, m_reportTriedy.GetColumnCount());
    KeepPaneLayout(m_reportPredmety, kStudentsLayoutSubjects, m_reportPredmety.GetColumnCount());
    // A changed layout is a change of the document, so it is offered for saving.
    if (LayoutFingerprint() != m_strLayoutAtOpen && m_pRok->m_pDocument) m_pRok->m_pDocument->SetModifiedFlag();
}

// Joins the saved layout into one text, so that two states can be compared with one test. It reads
// the settings, not the controls, so SaveLayout must write them first. Ratios are printed with six
// decimals, so 0.6000001 and 0.6 count as equal.
std::string CStudentsDlg::LayoutFingerprint() const {
    const CSettings* pSettings = m_pRok->m_pSettings.get();
    if (!pSettings) return {};
    std::string text;
    for (const std::int32_t n : pSettings->m_rcWindow) text += std::to_string(n) + ",";
    text += std::to_string(pSettings->m_dSplitHorizontal) + "," + std::to_string(pSettings->m_dSplitVertical);
    for (const char* pszName : {kStudentsLayoutReport, kStudentsLayoutClasses, kStudentsLayoutSubjects}) {
        // The bar is added even for a pane without a saved layout, so widths of one pane cannot
        // pass for those of another.
        text += "|";
        if (const std::vector<std::int32_t>* pWidths = pSettings->FindLayout(pszName))
            for (const std::int32_t n : *pWidths) text += std::to_string(n) + ",";
    }
    return text;
}

void CStudentsDlg::KeepPaneLayout(const CReport& pane, const char* pszName, int nColumns) {
    CSettings* pSettings = m_pRok->m_pSettings.get();
    // A pane that has no columns yet must not replace its stored widths with an empty list.
    if (!pSettings || pane.GetColumnCount() == 0) return;
    std::vector<std::int32_t> widths;
    for (int c = 0; c < nColumns && c < pane.GetColumnCount(); ++c) {
        int nWidth = 0;
        pane.GetColumn(c, nullptr, &nWidth);
        // An auto-size column nobody gave a width is kept as 0: it fits its texts again.
        if (pane.GetReportColumn(c).bAutoSize && !pane.IsColumnWidthSet(c)) nWidth = 0;
        widths.push_back(nWidth);
    }
    pSettings->SaveLayout(pszName, widths);
}

void CStudentsDlg::RestorePaneLayout(CReport& pane, const char* pszName) {
    const CSettings* pSettings = m_pRok->m_pSettings.get();
    const std::vector<std::int32_t>* pWidths = pSettings ? pSettings->FindLayout(pszName) : nullptr;
    if (!pWidths) return;
    // A column hidden when the layout was saved (width 0) or a damaged width keeps its own.
    for (std::size_t c = 0; c < pWidths->size() && static_cast<int>(c) < pane.GetColumnCount(); ++c) {
        const std::int32_t nWidth = (*pWidths)[c];
        // Both limits are included: 9 is ignored and 10 is applied. The 0 that KeepPaneLayout
        // writes for an auto-size column is skipped here too.
        if (nWidth >= 10 && nWidth <= 10000) pane.SetColumnWidth(static_cast<int>(c), nWidth);
    }
}
