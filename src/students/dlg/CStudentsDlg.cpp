#include "students/dlg/CStudentsDlg.h"

#include <cctype>
#include <memory>
#include <vector>

#include "core/CFastObList.h"
#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
#include "students/SummaryRecords.h"
#include "students/dlg/CZiakDlg.h"
#include "ui/CTyvBox.h"
#include "ui/DialogServices.h"

IMPLEMENT_DYNAMIC(CStudentsDlg, CMLDialog)
IMPLEMENT_DYNAMIC(CZiakAddMoreDlg, CMLDialog)

namespace {

constexpr int kStudentsNameWidth = 220;
constexpr int kStudentsClassWidth = 90;
constexpr int kStudentsNumberWidth = 90;
constexpr int kStudentsRequestsWidth = 300;
constexpr int kStudentsClassPaneWidth = 160;

void RegisterStudentsTemplates() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_STUDENTS;
        t.m_strCaption = "#2604";
        t.m_controls = {
            {IDC_STUDENTS_ADD, EControlKind::Button, "Add..."},
            {IDC_STUDENTS_EDIT, EControlKind::Button, "#1402", "", 0, DCS_SAMEROW},
            {IDC_STUDENTS_DELETE, EControlKind::Button, "#1403", "", 0, DCS_SAMEROW},
            {IDC_STUDENTS_CLASSES, EControlKind::OwnerDraw},
            {IDC_STUDENTS_LIST, EControlKind::OwnerDraw, "", "", 0, DCS_SAMEROW},
            {IDC_STUDENTS_STATUS, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
        };
        StudentsInsertSeminarTools(t.m_controls);
        RegisterDialogTemplate(t);

        CDialogTemplate m;
        m.m_nId = IDD_ZIAK_ADD_MORE;
        m.m_strCaption = "#3393";
        m.m_controls = {
            {IDC_ADD_MORE_CLASS, EControlKind::DropDownList, "", "#1074"},
            {IDC_ADD_MORE_NAMES, EControlKind::Edit, "", "#3624", 0, DCS_MULTILINE},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1202"},
        };
        RegisterDialogTemplate(m);
        return true;
    }();
    (void)bDone;
}

/// The piece without white space (as the C library counts it, carriage returns too) at its ends.
std::string StudentsTrim(const std::string& text) {
    std::size_t nBegin = 0;
    std::size_t nEnd = text.size();
    while (nBegin < nEnd && std::isspace(static_cast<unsigned char>(text[nBegin]))) ++nBegin;
    while (nEnd > nBegin && std::isspace(static_cast<unsigned char>(text[nEnd - 1]))) --nEnd;
    return text.substr(nBegin, nEnd - nBegin);
}

/// The subjects the student requests, by short name.
std::string StudentsRequestText(const CZiak& z) {
    std::string text;
    for (CObject* p : z.m_lstZiakPredmety) {
        const auto* pRequest = static_cast<const CZiakPredmet*>(p);
        if (!pRequest->m_pPredmet) continue;
        if (!text.empty()) text += ", ";
        text += pRequest->m_pPredmet->m_strShortName;
    }
    return text;
}

/// Deletes a student that never reached the year's list, with its requests.
void StudentsDeleteUnlisted(CRok* pRok, CZiak* pZiak) {
    std::vector<CZiakPredmet*> requests;
    for (CObject* p : pZiak->m_lstZiakPredmety) requests.push_back(static_cast<CZiakPredmet*>(p));
    for (CZiakPredmet* pRequest : requests) pRok->DeleteZiakPredmet(pRequest, true);
    pZiak->LeaveAllSkupiny();
    delete pZiak;
}

}  // namespace

// --- several students at once ---------------------------------------------------------------------

CZiakAddMoreDlg::CZiakAddMoreDlg(CRok* pRok, CXList* pResult, CWnd* pParent)
    : CMLDialog(IDD_ZIAK_ADD_MORE, pParent), m_pRok(pRok), m_pResult(pResult) {
    RegisterStudentsTemplates();
}

bool CZiakAddMoreDlg::OnInitDialog() {
    if (!m_pRok || !m_pResult) {
        EndDialog(IDCANCEL);
        return false;
    }
    CMLDialog::OnInitDialog();
    CDialogControl* pClass = GetDlgItem(IDC_ADD_MORE_CLASS);
    pClass->ResetContent();
    for (CTrieda* pTrieda : m_pRok->m_lstTriedy) pClass->SetItemDataPtr(pClass->AddString(pTrieda->GetName()), pTrieda);
    if (pClass->GetCount() > 0) pClass->SetCurSel(0);
    GotoDlgCtrl(IDC_ADD_MORE_NAMES);
    return true;
}

void CZiakAddMoreDlg::DeleteCreated() {
    for (CObject* p : *m_pResult) StudentsDeleteUnlisted(m_pRok, static_cast<CZiak*>(p));
    m_pResult->RemoveAll();
}

int CZiakAddMoreDlg::CreateStudentsFromText() {
    const std::string text = GetDlgItemText(IDC_ADD_MORE_NAMES);
    DeleteCreated();
    const CDialogControl* pClass = GetDlgItem(IDC_ADD_MORE_CLASS);
    const int nSel = pClass->GetCurSel();
    auto* pTrieda = nSel >= 0 ? static_cast<CTrieda*>(pClass->GetItemDataPtr(nSel)) : nullptr;
    int nCount = 0;
    std::size_t nStart = 0;
    while (nStart <= text.size()) {
        std::size_t nEnd = text.find('\n', nStart);
        if (nEnd == std::string::npos) nEnd = text.size();
        const std::string name = StudentsTrim(text.substr(nStart, nEnd - nStart));
        nStart = nEnd + 1;
        if (name.empty()) continue;
        auto* pZiak = new CZiak(m_pRok);
        pZiak->SetTrieda(pTrieda);
        pZiak->m_strName = name;
        pZiak->m_bSplitName = false;
        m_pResult->AddTail(pZiak);
        ++nCount;
    }
    return nCount;
}

void CZiakAddMoreDlg::OnOK() {
    const int nCount = CreateStudentsFromText();
    const CDialogControl* pClass = GetDlgItem(IDC_ADD_MORE_CLASS);
    const int nSel = pClass->GetCurSel();
    auto* pTrieda = nSel >= 0 ? static_cast<CTrieda*>(pClass->GetItemDataPtr(nSel)) : nullptr;
    if (!pTrieda) {
        ShowMessageBoxFor(this, MB_OKCANCEL, TranslateText("#3668"));
        DeleteCreated();
        return;
    }
    std::string question = TranslateText("#3670");
    if (const std::size_t at = question.find("%1"); at != std::string::npos)
        question.replace(at, 2, std::to_string(nCount));
    if (const std::size_t at = question.find("%2"); at != std::string::npos) question.replace(at, 2, pTrieda->GetName());
    if (ShowMessageBoxFor(this, MB_YESNOCANCEL, question) != IDYES) {
        DeleteCreated();
        return;
    }
    CMLDialog::OnOK();
}

// --- the students dialog ------------------------------------------------------------------------

CStudentsDlg::CStudentsDlg(CRok* pRok, CWnd* pParent) : CMLDialog(IDD_STUDENTS, pParent), m_pRok(pRok) {
    RegisterStudentsTemplates();
    OnCommandHandler(IDC_STUDENTS_ADD, BN_CLICKED, [this] { OnAddStudent(); });
    OnCommandHandler(IDC_STUDENTS_EDIT, BN_CLICKED, [this] { OnEditStudent(); });
    OnCommandHandler(IDC_STUDENTS_DELETE, BN_CLICKED, [this] { OnDeleteStudents(); });
    OnCommandHandler(IDC_STUDENTS_LIST, NM_DBLCLK, [this] {
        const int nRow = m_students.GetNotifyItem();
        if (nRow < 0) return;
        if (auto* pZiak = static_cast<CZiak*>(m_students.GetItemData(nRow))) EditStudent(pZiak);
    });
    OnCommandHandler(IDC_STUDENTS_CLASSES, NM_LIST_SELCHANGED, [this] { RefillStudents(); });
    RegisterSeminarTools();
}

bool CStudentsDlg::OnInitDialog() {
    if (!m_pRok) {
        EndDialog(IDCANCEL);
        return false;
    }
    CMLDialog::OnInitDialog();
    m_classes.Attach(this, IDC_STUDENTS_CLASSES);
    m_classes.InsertColumn(0, TranslateText("#1026"), LVCFMT_LEFT, kStudentsClassPaneWidth);
    m_students.Attach(this, IDC_STUDENTS_LIST);
    m_students.InsertColumn(0, TranslateText("#1050"), LVCFMT_LEFT, kStudentsNameWidth);
    m_students.InsertColumn(1, TrimLabel(TranslateText("#1074")), LVCFMT_LEFT, kStudentsClassWidth);
    m_students.InsertColumn(2, TrimLabel(TranslateText("#4343")), LVCFMT_LEFT, kStudentsNumberWidth);
    m_students.InsertColumn(3, TranslateText("#1021"), LVCFMT_LEFT, kStudentsRequestsWidth);
    InitSeminarTools();
    FillClasses();
    RefillStudents();
    return true;
}

void CStudentsDlg::FillClasses() {
    m_classes.DeleteAllItems();
    // The all-classes row first.
    std::string all = m_pRok->GetTriedaSum()->GetName();
    if (all.empty()) all = TranslateText("#1868");
    m_classes.SetItemData(m_classes.InsertItem(0, all), nullptr);
    for (CTrieda* pTrieda : m_pRok->m_lstTriedy) {
        if (StudentsHidesClass(*m_pRok, *pTrieda)) continue;
        m_classes.SetItemData(m_classes.InsertItem(m_classes.GetItemCount(), pTrieda->GetName()), pTrieda);
    }
    m_classes.SetItemState(0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    m_classes.Invalidate();
}

CTrieda* CStudentsDlg::SelectedTrieda() const {
    const std::vector<int> selected = m_classes.GetSelectedItems();
    return selected.empty() ? nullptr : static_cast<CTrieda*>(m_classes.GetItemData(selected.front()));
}

void CStudentsDlg::RefillStudents() {
    const CTrieda* pTrieda = SelectedTrieda();
    m_students.DeleteAllItems();
    for (CZiak* pZiak : m_pRok->m_lstZiaci) {
        if (pTrieda && pZiak->m_pTrieda != pTrieda) continue;
        const int nRow = m_students.InsertItem(m_students.GetItemCount(), pZiak->m_strName);
        m_students.SetItemText(nRow, 1, pZiak->m_pTrieda ? pZiak->m_pTrieda->GetName() : std::string());
        m_students.SetItemText(nRow, 2, pZiak->m_strNumber);
        m_students.SetItemText(nRow, 3, StudentsRequestText(*pZiak));
        m_students.SetItemData(nRow, pZiak);
    }
    m_students.Invalidate();
    UpdateStatusText();
}

void CStudentsDlg::UpdateStatusText() {
    SetDlgItemText(IDC_STUDENTS_STATUS, StudentsStatusText(m_students.GetItemCount(), m_students.GetSelectedCount()));
}

void CStudentsDlg::SortStudents() {
    CFastObList list;
    for (CZiak* pZiak : m_pRok->m_lstZiaci) list.Add(pZiak);
    SortZiakList(list);
    m_pRok->m_lstZiaci.Clear();
    for (CObject* p : list) m_pRok->m_lstZiaci.Add(static_cast<CZiak*>(p));
}

void CStudentsDlg::OnAddStudent() {
    if (m_pRok->m_lstPredmety.IsEmpty()) {
        ShowMessageBoxFor(this, MB_OK, TranslateText("#3398"));
        return;
    }
    if (m_pRok->m_lstTriedy.IsEmpty()) {
        ShowMessageBoxFor(this, MB_OK, TranslateText("#3399"));
        return;
    }
    const int nAnswer = ShowMessageButtons(this, TranslateText("#3390"), TranslateText("#3391"), {}, kStudentsAddOne,
                                           TranslateText("#3392"), kStudentsAddMore,
                                           TranslateText("#3393") + "\n" + TranslateText("#3628"), IDCANCEL,
                                           TranslateText("#1007"), true);
    if (nAnswer == kStudentsAddOne) {
        auto* pZiak = new CZiak(m_pRok);
        pZiak->SetTrieda(SelectedTrieda());
        CZiakDlg dlg(pZiak, this);
        if (dlg.DoModal() == IDOK) {
            if (m_pRok->m_lstZiaci.IndexOf(pZiak) < 0) m_pRok->AddZiak(pZiak);
            SortStudents();
        } else if (m_pRok->m_lstZiaci.IndexOf(pZiak) >= 0) {
            m_pRok->DeleteZiak(pZiak);
        } else {
            StudentsDeleteUnlisted(m_pRok, pZiak);
        }
    } else if (nAnswer == kStudentsAddMore) {
        CXList created;
        CZiakAddMoreDlg dlg(m_pRok, &created, this);
        if (dlg.DoModal() == IDOK) {
            for (CObject* p : created) {
                auto* pZiak = static_cast<CZiak*>(p);
                pZiak->m_bSplitName = false;
                if (pZiak->m_pTrieda)
                    m_pRok->AddZiak(pZiak);
                else
                    StudentsDeleteUnlisted(m_pRok, pZiak);
            }
            created.RemoveAll();
            SortStudents();
        } else {
            for (CObject* p : created) StudentsDeleteUnlisted(m_pRok, static_cast<CZiak*>(p));
        }
    } else {
        return;
    }
    RefillStudents();
}

void CStudentsDlg::EditStudent(CZiak* pZiak) {
    CZiakDlg dlg(pZiak, this);
    dlg.DoModal();
    RefillStudents();
}

void CStudentsDlg::OnEditStudent() {
    const std::vector<int> selected = m_students.GetSelectedItems();
    auto* pZiak = selected.empty() ? nullptr : static_cast<CZiak*>(m_students.GetItemData(selected.front()));
    if (!pZiak) {
        ShowMessageBoxFor(this, MB_OK, TranslateText("#1633"));
        return;
    }
    EditStudent(pZiak);
}

void CStudentsDlg::OnDeleteStudents() {
    std::vector<CZiak*> students;
    for (int nRow : m_students.GetSelectedItems())
        if (auto* pZiak = static_cast<CZiak*>(m_students.GetItemData(nRow))) students.push_back(pZiak);
    if (students.empty()) {
        ShowMessageBoxFor(this, MB_OK, TranslateText("#1633"));
        return;
    }
    if (ShowMessageBoxFor(this, MB_YESNOCANCEL, TranslateText("#3394")) != IDYES) return;
    for (CZiak* pZiak : students) m_pRok->DeleteZiak(pZiak);
    RefillStudents();
}

void CStudentsDlg::Close(int nResult) {
    m_pRok->RebuildStudentGroups();
    EndDialog(nResult);
}

void CStudentsDlg::OnOK() { Close(IDOK); }

void CStudentsDlg::OnCancel() { Close(IDCANCEL); }
