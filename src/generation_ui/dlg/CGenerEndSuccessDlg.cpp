/*
 * Shows the closing figures of a generation run, and a separate notice about relaxations. The
 * constructor of the summary just stores the figures it is given; OnInitDialog turns them into
 * text and chooses between the success and the failure form. The names of the busiest teacher and
 * class are not passed in but worked out from the document's counters of the last run. Both
 * dialogs register their templates through one shared function.
 */
#include "generation_ui/dlg/CGenerEndSuccessDlg.h"

#include <cstdio>

#include "core/CRecord.h"
#include "document/CPuxDoc.h"
#include "generation_ui/dlg/GenerRunCounters.h"
#include "model/CRok.h"
#include "platform/DialogRunner.h"

IMPLEMENT_DYNAMIC(CGenerEndSuccessDlg, CMLDialog)
IMPLEMENT_DYNAMIC(CGenerEndRelaxDlg, CMLDialog)

namespace {

// Both templates are registered in one go, the first time either dialog is constructed.
void RegisterGenerEndTemplates() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_GENER_END;
        t.m_strCaption = "#2763";
        t.m_controls.push_back({IDC_GEND_ICON, EControlKind::Static, ""});
        t.m_controls.push_back({IDC_GEND_ANIMATION, EControlKind::Static, "", "", 0, DCS_HIDDEN});
        // Read-only fields with their captions: the captions line up in one column.
        const std::pair<const char*, int> lines[] = {{"#2761", IDC_GEND_TIME},    {"#2762", IDC_GEND_TRIES},
                                                     {"#2758", IDC_GEND_TEACHER}, {"#2759", IDC_GEND_CLASS},
                                                     {"#2760", IDC_GEND_RELAX},   {"#2770", IDC_GEND_UNPLACED},
                                                     {"#6901", IDC_GEND_NOROOM},  {"#6381", IDC_GEND_WISHES}};
        // The fields share the same flags and differ in caption and id, so a further figure takes
        // one more pair here and its text in OnInitDialog.
        for (const auto& [pszCaption, nId] : lines)
            t.m_controls.push_back({nId, EControlKind::Edit, "", pszCaption, 0, DCS_READONLY | DCS_RIGHTALIGN});
        t.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
        t.m_controls.push_back({IDC_GEND_CLOUD, EControlKind::Button, "#2765"});
        t.m_controls.push_back({IDC_GEND_STATISTICS, EControlKind::Button, "#1034", "", 0, DCS_HIDDEN});
        t.m_controls.push_back({IDC_GEND_SPARE, EControlKind::Button, "#1594", "", 0, DCS_HIDDEN});
        RegisterDialogTemplate(t);

        CDialogTemplate r;
        r.m_nId = IDD_GENER_END_RELAX;
        r.m_strCaption = "#3226";
        r.m_controls.push_back({-1, EControlKind::Static, "#3224"});
        r.m_controls.push_back({IDOK, EControlKind::Button, "#3225", "", 0, DCS_DEFAULT});
        r.m_controls.push_back({IDC_GEND_RELAX_HELP, EControlKind::Button, "#3050"});
        RegisterDialogTemplate(r);
        return true;
    }();
    (void)bDone;
}

// The cast gives null for a null object as well as for one that is not a CRecord, so a run without
// a largest sum leaves the field empty.
std::string GenerEndNameOf(const CObject* p) {
    const auto* pRecord = dynamic_cast<const CRecord*>(p);
    return pRecord ? pRecord->GetName() : std::string();
}

}  // namespace

CGenerEndSuccessDlg::CGenerEndSuccessDlg(bool bSuccess, CPuxDoc* pDoc, std::int64_t nElapsedSeconds, int nRelaxed,
                                         int nUnplaced, std::int64_t nTries, int nWishes, int nWithoutRoom,
                                         CWnd* pParent)
    : CMLDialog(IDD_GENER_END, pParent),
      m_bSuccess(bSuccess),
      m_pDoc(pDoc),
      m_nElapsed(nElapsedSeconds),
      m_nRelaxed(nRelaxed),
      m_nUnplaced(nUnplaced),
      m_nTries(nTries),
      m_nWishes(nWishes),
      m_nWithoutRoom(nWithoutRoom) {
    RegisterGenerEndTemplates();
    OnCommandHandler(IDC_GEND_CLOUD, BN_CLICKED, [this] {
        // The dialog is told to end before the document gets its command. m_pDoc is read after
        // that, so the dialog object must outlive the EndDialog call.
        EndDialog(IDCANCEL);
        if (m_pDoc) m_pDoc->OnCommand(32773);
    });
    OnCommandHandler(IDC_GEND_STATISTICS, BN_CLICKED, [this] {
        // The summary stays open here, unlike with the cloud button.
        if (m_pDoc) m_pDoc->OnCommand(kGenerStatisticsCommand);
    });
    OnCommandHandler(IDC_GEND_SPARE, BN_CLICKED, [] {});
}

// Each part is a remainder, so 3725 seconds give 01:02:05 and a full day starts again at 00:00:00.
// A negative time is shown as zero.
std::string CGenerEndSuccessDlg::FormatElapsed(std::int64_t nSeconds) {
    if (nSeconds < 0) nSeconds = 0;
    const int nHours = static_cast<int>((nSeconds / 3600) % 24);
    const int nMinutes = static_cast<int>((nSeconds / 60) % 60);
    const int nSecs = static_cast<int>(nSeconds % 60);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", nHours, nMinutes, nSecs);
    return buf;
}

bool CGenerEndSuccessDlg::OnInitDialog() {
    SetDlgItemText(IDC_GEND_TIME, FormatElapsed(m_nElapsed));
    SetDlgItemText(IDC_GEND_UNPLACED, std::to_string(m_nUnplaced));
    SetDlgItemText(IDC_GEND_NOROOM, std::to_string(m_nWithoutRoom));
    SetDlgItemText(IDC_GEND_RELAX, std::to_string(m_nRelaxed));
    SetDlgItemText(IDC_GEND_WISHES, std::to_string(m_nWishes));
    // The template's cloud button is visible with the caption #2765. Success hides it; failure
    // shows it and gives it the caption #4423.
    if (m_bSuccess) {
        SetWindowText("#2763");
        GetDlgItem(IDC_GEND_CLOUD)->ShowWindow(SW_HIDE);
        SetDlgItemText(IDC_GEND_ICON, "#2763");
    } else {
        SetWindowText("#2764");
        SetDlgItemText(IDC_GEND_CLOUD, "#4423");
        GetDlgItem(IDC_GEND_CLOUD)->ShowWindow(SW_SHOW);
        SetDlgItemText(IDC_GEND_ICON, "#2764");
    }
    // The counters are summed per teacher and per class, and the largest sum of each names the
    // field. Without a document or year both fields keep the template's empty text.
    if (m_pDoc && m_pDoc->m_pRok) {
        const SGenerCounterSums sums = SumGenerCounters(*m_pDoc->m_pRok, GetLastGenerCardCounters(*m_pDoc));
        SetDlgItemText(IDC_GEND_TEACHER, GenerEndNameOf(FindLargestGenerSum(sums.teachers)));
        SetDlgItemText(IDC_GEND_CLASS, GenerEndNameOf(FindLargestGenerSum(sums.classes)));
    }
    SetDlgItemText(IDC_GEND_TRIES, std::to_string(m_nTries));
    CMLDialog::OnInitDialog();
    // The focus is set after the base class has initialised the dialog, so that step cannot move
    // it away from OK again.
    GotoDlgCtrl(IDOK);
    return true;
}

CGenerEndRelaxDlg::CGenerEndRelaxDlg(CWnd* pParent) : CMLDialog(IDD_GENER_END_RELAX, pParent) {
    // Registering here too lets the notice open when no summary dialog was built before it.
    RegisterGenerEndTemplates();
    OnCommandHandler(IDC_GEND_RELAX_HELP, BN_CLICKED, [] { ShellOpen("?Gener_end_relax"); });
}
