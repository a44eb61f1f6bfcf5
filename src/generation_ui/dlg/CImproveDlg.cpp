/*
 * Improves the timetable by running generator passes one after another, driven by a timer tick
 * rather than a loop. OnStart launches the first pass as a child dialog, and OnTimer polls its
 * done flag, reads its figures, deletes it and either launches the next pass or ends the run. A
 * pass is running while m_pChild is set. m_bNothingLeft also serves as the mark of a finished run,
 * so OnStart has to clear it before OnStop can have an effect. The engine text is saved in
 * OnInitDialog, which must therefore come before the first StartPass.
 */
#include "generation_ui/dlg/CImproveDlg.h"

#include <algorithm>

#include "document/CPuxDoc.h"
#include "engine/ErrorItemView.h"
#include "engine/Generator.h"
#include "generation_ui/dlg/CErrorItemCollector.h"
#include "generation_ui/dlg/CGenerProgressDlg.h"
#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "ui/CTyvBox.h"

IMPLEMENT_DYNAMIC(CImproveDlg, CMLDialog)

namespace {

// The function-local static runs the lambda once, so opening the dialog again does not register
// the template a second time.
void RegisterImproveTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_IMPROVE;
        t.m_strCaption = "#1613";
        // A problem's line longer than the list is cut; its tooltip holds the whole line.
        t.m_controls.push_back(
            {IDC_IMPROVE_LIST, EControlKind::ListBox, "", "", 0, DCS_ELIDEITEMS, {}, CRect(0, 0, 480, 200)});
        t.m_controls.push_back({IDC_IMPROVE_START, EControlKind::Button, "#4336"});
        t.m_controls.push_back({IDC_IMPROVE_STOP, EControlKind::Button, "#4335", "", 0, DCS_SAMEROW});
        t.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1200"});
        // Wide enough for a problem's place, rule and figures on one line.
        t.m_size = CSize(960, 480);
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

std::string GetApplicationEngineText() { return GetGeneratorHost()->GetEngineParameters(); }

void SetApplicationEngineText(const std::string& text) { GetGeneratorHost()->SetEngineParameters(text); }

CImproveDlg::CImproveDlg(CPuxDoc* pDoc, std::string strRunParams, CWnd* pParent)
    : CMLDialog(IDD_IMPROVE, pParent), m_strRunParams(std::move(strRunParams)), m_pDoc(pDoc) {
    RegisterImproveTemplate();
    OnCommandHandler(IDC_IMPROVE_START, BN_CLICKED, [this] { OnStart(); });
    OnCommandHandler(IDC_IMPROVE_STOP, BN_CLICKED, [this] { OnStop(); });
}

CImproveDlg::~CImproveDlg() { DeleteChild(); }

// From the starting value 100 the product is 150, which the clamp lifts to 10000. The passes after
// it get 15000, 22500, 33750 and so on, with fractions cut off, until the budget stays at 1500000.
int CImproveDlg::NextBudget(int nBudget) {
    const int nNext = static_cast<int>(nBudget * 1.5);
    return std::clamp(nNext, 10000, 1500000);
}

bool CImproveDlg::OnInitDialog() {
    // StartPass appends its parameters to this saved text and not to the current one, so the
    // budgets of successive passes do not pile up.
    m_strSavedParams = GetApplicationEngineText();
    CMLDialog::OnInitDialog();
    FillList();
    SetTimer(1, 500);
    GetDlgItem(IDC_IMPROVE_STOP)->ShowWindow(SW_HIDE);
    return true;
}

// Rebuilds the document's check list, prunes it and shows what is left. If nothing is left that a
// pass could work on, it sets m_bNothingLeft and leaves the list box empty; OnTimer reads that
// flag right after the call.
void CImproveDlg::FillList() {
    CDialogControl* pList = GetDlgItem(IDC_IMPROVE_LIST);
    pList->ResetContent();
    if (!m_pDoc || !m_pDoc->m_pRok) return;
    m_pDoc->RebuildErrorList();
    // Settings-only findings that hold are of no use here.
    CXList& items = m_pDoc->m_ErrorList;
    // Runs from the end because RemoveAt shifts the later entries down. The entries leave the
    // document's own list, not a copy, and are deleted here after being unlinked.
    for (int i = items.GetCount() - 1; i >= 0; --i) {
        const auto* pEntry = dynamic_cast<const CErrorListEntry*>(items.GetAt(i));
        if (!pEntry || pEntry->Item().GetSettingsKey() != "advanced" || pEntry->Item().GetIcon() == 1) continue;
        CObject* pGone = items.GetAt(i);
        items.RemoveAt(i);
        delete pGone;
    }
    // Entries under "advanced" and "points" may still be listed, but they do not count as
    // remaining work: a list made up of these alone ends the improvement.
    int nReal = 0;
    for (CObject* p : items) {
        const auto* pEntry = dynamic_cast<const CErrorListEntry*>(p);
        if (pEntry && pEntry->Item().GetSettingsKey() != "advanced" && pEntry->Item().GetSettingsKey() != "points")
            ++nReal;
    }
    if (nReal == 0) {
        m_bNothingLeft = true;
        return;
    }
    // Builds a row such as "place  rule  (12)". The two-space gap is left out when the first
    // column is empty, and the brackets when there is no figure. Items of kind 2 show their value
    // as a number, others the text of their own column.
    const auto addRow = [pList](const CErrorItemView& item, const std::string& indent) {
        std::string text = indent + item.GetColumnText(23201);
        const std::string points = item.GetKind() == 2 ? std::to_string(item.GetValue()) : item.GetColumnText(23209);
        text += (text.size() > indent.size() ? "  " : "") + item.GetColumnText(23202);
        if (!points.empty()) text += "  (" + points + ")";
        pList->AddString(text);
    };
    // Members follow directly below the entry they belong to, indented by four spaces.
    for (CObject* p : items) {
        const auto* pEntry = dynamic_cast<const CErrorListEntry*>(p);
        if (!pEntry) continue;
        addRow(pEntry->Item(), "");
        for (const CErrorItemView& member : pEntry->Item().GetMembers()) addRow(member, "    ");
    }
}

// Begins a fresh run: the budget goes back to 100, so the first pass gets 10000, and the flags of
// an earlier run are cleared. m_nPasses is not reset and keeps counting over several runs.
void CImproveDlg::OnStart() {
    m_nT2 = 100;
    m_bNothingLeft = false;
    m_bNoGain = false;
    m_nLastPoints = -1;
    m_bStopped = false;
    m_bStopAsked = false;
    StartPass();
    GetDlgItem(IDC_IMPROVE_START)->EnableWindow(false);
    GetDlgItem(IDC_IMPROVE_STOP)->ShowWindow(SW_SHOW);
}

// Does nothing without a child, so callers need not check. The generator is deleted through the
// child's m_pInfo, which is out of reach once the child itself is destroyed.
void CImproveDlg::DeleteChild() {
    if (!m_pChild) return;
    if (m_pChild->m_pInfo) m_pChild->m_pInfo->DeleteGenerator();
    m_pChild->DestroyWindow();
    m_pChild.reset();
}

void CImproveDlg::StartPass() {
    DeleteChild();
    m_nT2 = NextBudget(m_nT2);
    // The first pass adds " m_nEngine_t2=10000 max_vykop_celkom=100 ": the second figure is a
    // hundredth of the budget.
    SetApplicationEngineText(m_strSavedParams + " m_nEngine_t2=" + std::to_string(m_nT2) +
                             " max_vykop_celkom=" + std::to_string(m_nT2 / 100) + " ");
    m_pChild = std::make_unique<CGenerProgressDlg>(m_pDoc ? m_pDoc->m_pRok : nullptr, 0, nullptr, this);
    m_pChild->m_strEngineParams = m_strRunParams;
    m_pChild->m_bImprove = true;
    // The pass window covers this dialog's own Stop: its Stop ends the improvement as this one does.
    m_pChild->m_fnStopAll = [this] { m_bStopAsked = true; };
    ++m_nPasses;
    m_pChild->Create();
}

// A stop request is handled before the done flag, so it wins even when the pass has finished by
// the same tick.
void CImproveDlg::OnTimer(int nId) {
    if (nId != 1 || !m_pChild) return;
    if (m_bStopAsked) {
        m_bStopAsked = false;
        OnStop();
        return;
    }
    if (m_pChild->m_bDone.load()) {
        m_pChild->StopGeneration(false);
        // The pass's own count of the check's points, before and after: a pass that lowered
        // them is followed by the next one at once. The check's list is made again only when
        // the improvement may be over (on a large school that takes seconds of the window).
        const bool bFigures = m_pChild->m_bHasResult && m_pChild->m_result.m_nImprovedFrom >= 0;
        // The drop must be strict: from 40 to 30 is a gain, from 40 to 40 is not, and a pass
        // without figures counts as no gain.
        const bool bGain = bFigures && m_pChild->m_result.m_nImprovedTo < m_pChild->m_result.m_nImprovedFrom;
        // Taken out of the child's result before DeleteChild destroys it.
        m_nLastPoints = bFigures ? m_pChild->m_result.m_nImprovedTo : -1;
        DeleteChild();
        if (bGain && m_nLastPoints > 0) {
            StartPass();
            return;
        }
        FillList();
        // A gain arrives here when the points came down to 0. If the rebuilt list still holds real
        // problems then, the else branch runs one more pass.
        if (m_bNothingLeft || !bGain) {
            GetDlgItem(IDC_IMPROVE_START)->EnableWindow(true);
            GetDlgItem(IDC_IMPROVE_STOP)->ShowWindow(SW_HIDE);
            SetApplicationEngineText("");
            if (m_bNothingLeft) {
                ShowMessageBox(MB_OK, TranslateText("#4434"));
            } else {
                // Another pass would search the same timetable again with a larger budget for
                // as long as the check lists anything: the user decides whether to go on.
                m_bNoGain = true;
                std::string strText = TranslateText("#6261");
                if (m_nLastPoints >= 0) strText += "\n" + TranslateText("#4457") + ": " + std::to_string(m_nLastPoints);
                ShowMessageBox(MB_OK, strText);
            }
            // Set when problems remain as well, since the run is over either way; m_bNoGain tells
            // the two endings apart.
            m_bNothingLeft = true;
        } else {
            StartPass();
        }
        return;
    }
    m_pChild->UpdateProgress();
}

// Returns at once when no pass is running, which lets OnCancel call it unconditionally. The child
// is deleted before the message appears, so a tick during the message finds nothing to poll.
void CImproveDlg::OnStop() {
    if (!m_pChild || m_bNothingLeft) return;
    m_bNothingLeft = true;
    m_bStopped = true;
    SetApplicationEngineText(m_strSavedParams);
    m_pChild->StopGeneration(false);
    DeleteChild();
    GetDlgItem(IDC_IMPROVE_START)->EnableWindow(true);
    GetDlgItem(IDC_IMPROVE_STOP)->ShowWindow(SW_HIDE);
    SetApplicationEngineText("");
    AfxMessageBox("Improved was stopped.");
}

void CImproveDlg::OnCancel() {
    OnStop();
    EndDialog(IDCANCEL);
}
