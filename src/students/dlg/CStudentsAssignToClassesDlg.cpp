/*
 * Checks the class-size bounds typed into the dialog, runs a CStudentAssignSearch on a worker
 * thread and polls it from a window timer. A non-null m_pSearch marks a search that has not been
 * wound up, and it is released only after the worker has been joined. OnStart creates it, and
 * FinishSearch, Close or the destructor ends it. The worker gets a pointer to the search, not to
 * the dialog, so controls and message boxes stay with the dialog's thread, and a result reaches
 * the year only through AskAndApply.
 */
#include "students/dlg/CStudentsAssignToClassesDlg.h"

#include <algorithm>
#include <cstdlib>
#include <random>

#include "core/StringUtil.h"
#include "model/CRok.h"
#include "platform/DialogTemplate.h"
#include "platform/MessageBox.h"
#include "ui/CTyvBox.h"

namespace {

constexpr int kAssignTimerId = 1;
constexpr int kAssignTimerMs = 250;

void RegisterAssignTemplate() {
    // The static's initializer runs once, so later dialogs reuse the registered template.
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_STUDENTS_ASSIGN;
        t.m_strCaption = "Assign students to classes";
        t.m_controls = {
            {IDC_ASSIGN_GROUP, EControlKind::GroupBox, "Assign students to classes"},
            {IDC_ASSIGN_ENDLESS, EControlKind::Check, "Endless mode", "", IDC_ASSIGN_GROUP},
            {IDC_ASSIGN_GENDER, EControlKind::Check, "Gender balance", "", IDC_ASSIGN_GROUP},
            {IDC_ASSIGN_SIZE_GROUP, EControlKind::GroupBox, "Class size balance", "", IDC_ASSIGN_GROUP},
            {IDC_ASSIGN_MIN, EControlKind::Edit, "", "Min:", IDC_ASSIGN_SIZE_GROUP},
            {IDC_ASSIGN_MAX, EControlKind::Edit, "", "Max:", IDC_ASSIGN_SIZE_GROUP},
            {IDC_ASSIGN_START, EControlKind::Button, "Start", "", IDC_ASSIGN_GROUP},
            {IDC_ASSIGN_STOP, EControlKind::Button, "Stop", "", IDC_ASSIGN_GROUP, DCS_SAMEROW},
            {IDC_ASSIGN_RESULT,
             EControlKind::Static,
             "",
             "",
             IDC_ASSIGN_GROUP,
             DCS_MULTILINE,
             {},
             CRect(0, 0, 460, 120)},
            {IDCANCEL, EControlKind::Button, "Close", "", 0, DCS_DEFAULT},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

/// A signed number of the edit; text that is no number reads as 0.
int AssignEditNumber(const CDialog& dlg, int nId) {
    const std::string text = dlg.GetDlgItemText(nId);
    char* pEnd = nullptr;
    // Parsing stops at the first character that is no digit, so "12abc" gives 12; "250000" is
    // clamped to 100000, which keeps the cast to int in range.
    const long n = std::strtol(text.c_str(), &pEnd, 10);
    if (pEnd == text.c_str()) return 0;
    return static_cast<int>(std::clamp(n, -100000L, 100000L));
}

}  // namespace

CStudentsAssignToClassesDlg::CStudentsAssignToClassesDlg(CRok* pRok, std::vector<CPredmet*> selection, CWnd* pParent)
    : CDialog(IDD_STUDENTS_ASSIGN, pParent), m_pRok(pRok), m_selection(std::move(selection)) {
    RegisterAssignTemplate();
    m_random = MakeSeededStudentAssignRandom(std::random_device{}());
    OnCommandHandler(IDC_ASSIGN_START, BN_CLICKED, [this] { OnStart(); });
    OnCommandHandler(IDC_ASSIGN_STOP, BN_CLICKED, [this] { OnStop(); });
    // A click during a search reaches the running one; without a search nothing is stored, as
    // OnStart reads the box itself.
    OnCommandHandler(IDC_ASSIGN_ENDLESS, BN_CLICKED, [this] {
        if (m_pSearch) m_pSearch->m_bEndless = IsDlgButtonChecked(IDC_ASSIGN_ENDLESS) == BST_CHECKED;
    });
}

CStudentsAssignToClassesDlg::~CStudentsAssignToClassesDlg() {
    // The worker uses the search object, and destroying a joinable std::thread terminates the
    // program, so stop and join come before the members go.
    if (m_pSearch) m_pSearch->m_bStop = true;
    if (m_worker.joinable()) m_worker.join();
}

bool CStudentsAssignToClassesDlg::OnInitDialog() {
    if (!m_pRok) {
        EndDialog(IDCANCEL);
        return false;
    }
    CDialog::OnInitDialog();
    int nMin = 0;
    int nMax = 0;
    StudentAssignDefaultBounds(*m_pRok, nMin, nMax);
    SetDlgItemText(IDC_ASSIGN_MIN, IntToStr(nMin));
    SetDlgItemText(IDC_ASSIGN_MAX, IntToStr(nMax));
    CheckDlgButton(IDC_ASSIGN_ENDLESS, BST_UNCHECKED);
    CheckDlgButton(IDC_ASSIGN_GENDER, BST_CHECKED);
    SetDlgItemText(IDC_ASSIGN_RESULT, "");
    GetDlgItem(IDC_ASSIGN_STOP)->EnableWindow(false);
    return true;
}

void CStudentsAssignToClassesDlg::SetRunning(bool bRunning) {
    // Close is locked with Start and the bounds. The gender box stays enabled but is read only at
    // the next Start.
    for (int nId : {IDC_ASSIGN_START, IDC_ASSIGN_MIN, IDC_ASSIGN_MAX, IDCANCEL})
        GetDlgItem(nId)->EnableWindow(!bRunning);
    GetDlgItem(IDC_ASSIGN_STOP)->EnableWindow(bRunning);
}

void CStudentsAssignToClassesDlg::OnStart() {
    // One search at a time.
    if (m_pSearch) return;
    int nMin = AssignEditNumber(*this, IDC_ASSIGN_MIN);
    int nMax = AssignEditNumber(*this, IDC_ASSIGN_MAX);
    StudentAssignClampBounds(*m_pRok, nMin, nMax);
    // The clamped bounds are written back so that the user sees the numbers the search works with.
    SetDlgItemText(IDC_ASSIGN_MIN, IntToStr(nMin));
    SetDlgItemText(IDC_ASSIGN_MAX, IntToStr(nMax));
    const bool bGender = IsDlgButtonChecked(IDC_ASSIGN_GENDER) == BST_CHECKED;
    m_pRok->m_bAssignGenderBalance = bGender;
    ChinaTripplesInput input = ChinaTripplesInput::FromYear(*m_pRok, m_selection, nMin, nMax, bGender);
    // The refusal is tested before SetRunning, so returning here leaves the controls idle and
    // m_pSearch null.
    if (const std::string refusal = input.CheckRunnable(); !refusal.empty()) {
        ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, refusal);
        return;
    }
    SetRunning(true);
    m_pSearch = std::make_unique<CStudentAssignSearch>(std::move(input), m_random);
    // Pass limit and endless flag are set before the thread starts, so Run sees them from its
    // first pass.
    m_pSearch->m_nLastPass = m_nLastPass;
    m_pSearch->m_bEndless = IsDlgButtonChecked(IDC_ASSIGN_ENDLESS) == BST_CHECKED;
    SetDlgItemText(IDC_ASSIGN_RESULT, m_pSearch->GetProgressText());
    CStudentAssignSearch* pSearch = m_pSearch.get();
    m_worker = std::thread([pSearch] { pSearch->Run(); });
    SetTimer(kAssignTimerId, kAssignTimerMs);
}

void CStudentsAssignToClassesDlg::OnStop() {
    if (m_pSearch) {
        // Only flags are set here, without waiting for the worker; FinishSearch reads m_bAsk once
        // the worker has ended.
        m_pSearch->m_bAsk = true;
        m_pSearch->m_bStop = true;
    }
    SetRunning(false);
    // Start stays unusable until the running pass has ended and its question is answered.
    if (m_pSearch) GetDlgItem(IDC_ASSIGN_START)->EnableWindow(false);
}

void CStudentsAssignToClassesDlg::OnTimer(int nId) {
    if (nId != kAssignTimerId || !m_pSearch) return;
    SetDlgItemText(IDC_ASSIGN_RESULT, m_pSearch->GetProgressText());
    if (m_pSearch->m_bFinished) FinishSearch();
}

void CStudentsAssignToClassesDlg::WaitForSearch() {
    if (!m_pSearch) return;
    if (m_worker.joinable()) m_worker.join();
    FinishSearch();
}

void CStudentsAssignToClassesDlg::FinishSearch() {
    KillTimer(kAssignTimerId);
    if (m_worker.joinable()) m_worker.join();
    // Moving the search out clears m_pSearch before the question opens, so a late timer message
    // does nothing; the local frees the search on return.
    std::unique_ptr<CStudentAssignSearch> pSearch = std::move(m_pSearch);
    SetDlgItemText(IDC_ASSIGN_RESULT, pSearch->GetProgressText());
    // Without a best candidate there is nothing to offer, and the search ends without a question.
    if (pSearch->m_bAsk && pSearch->GetBest()) AskAndApply(*pSearch->GetBest());
    SetRunning(false);
}

void CStudentsAssignToClassesDlg::AskAndApply(const ChinaTripples& best) {
    const std::string text =
        "Do you want to use this solution and assign students to generated classes?\n\n" + best.DescribeMismatches();
    // No and Cancel both leave the year unchanged.
    if (ShowMessageBoxFor(this, MB_YESNOCANCEL, text) != IDYES) return;
    best.Apply(*m_pRok);
    ShowMessageBoxFor(this, MB_OK, "Ok. Students have been assigned to new classes");
}

void CStudentsAssignToClassesDlg::Close(int nResult) {
    if (m_pSearch) {
        m_pSearch->m_bAsk = false;
        m_pSearch->m_bStop = true;
        // The running pass ends on its own; the search never asks and never applies now.
        if (m_worker.joinable()) m_worker.join();
        // FinishSearch is bypassed on this path, so the timer and the search are dropped here.
        KillTimer(kAssignTimerId);
        m_pSearch.reset();
    }
    EndDialog(nResult);
}

void CStudentsAssignToClassesDlg::OnOK() { Close(IDOK); }

void CStudentsAssignToClassesDlg::OnCancel() { Close(IDCANCEL); }
