/*
 * Shows how far a long operation has come, as a filled bar and a percentage. The constructor
 * registers the dialog template and makes the bar, a create call opens the window, and
 * OnInitDialog ties the bar to its control. SetProgress and StepIt change m_nPos and ask for a
 * repaint. The bar reads position and range from the dialog as it paints, so it keeps nothing but
 * a reference to it.
 */
#include "ui/CProgressDlg.h"

#include <algorithm>
#include <cstdio>

#include "platform/CDC.h"
#include "platform/Translate.h"

IMPLEMENT_DYNAMIC(CProgressDlg, CMLDialog)

namespace {

void RegisterProgressDlgTemplate() {
    // The static's initialiser runs once, so a second progress window does not register the
    // template again.
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_PROGRESS;
        t.m_controls.push_back({IDC_PROGRESS_MESSAGE, EControlKind::Static, "", "", 0, DCS_HIDDEN});
        t.m_controls.push_back({IDC_PROGRESS_BAR, EControlKind::OwnerDraw, "", "", 0, 0, {}, CRect(0, 0, 300, 18)});
        t.m_controls.push_back({IDC_PROGRESS_PERCENT, EControlKind::Static, "", "", 0, DCS_CENTER});
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

/// The bar of control 1003.
class CProgressDlg::CBar : public IOwnerDrawControl {
public:
    explicit CBar(const CProgressDlg& dlg) : m_dlg(dlg) {}
    void OnPaint(CDC& dc, const CRect& client) override {
        dc.FillSolidRect(client, RGB(255, 255, 255));
        // An empty range counts as a span of 1, which avoids a division by zero. The clamp keeps a
        // position outside the range within the bar: 150 of 0..100 fills it whole.
        const int nSpan = std::max(1, m_dlg.m_nHigh - m_dlg.m_nLow);
        const double d = std::clamp(static_cast<double>(m_dlg.m_nPos - m_dlg.m_nLow) / nSpan, 0.0, 1.0);
        dc.FillSolidRect(CRect(client.left, client.top, client.left + static_cast<int>(client.Width() * d + 0.5),
                               client.bottom),
                         RGB(6, 176, 37));
    }

private:
    const CProgressDlg& m_dlg;
};

CProgressDlg::CProgressDlg(int nTitleId, CWnd* pParent)
    : CMLDialog(IDD_PROGRESS, pParent), m_nTitleId(nTitleId), m_bTextOnly(nTitleId == -9) {
    RegisterProgressDlgTemplate();
    m_pBar = std::make_unique<CBar>(*this);
}

CProgressDlg::~CProgressDlg() {
    if (m_bCreated) DestroyWindow();
}

std::string CProgressDlg::FormatPercent(int nPos, int nLow, int nHigh) {
    float x = static_cast<float>(std::max(nPos - nLow, 1)) * 100.0f / static_cast<float>(std::max(nHigh - nLow, 1));
    // Exactly 100 stays as it is, but 200 loses two whole hundreds and gives "0.00%".
    if (x > 100.0f) x -= 100.0f * static_cast<float>(static_cast<int>(x / 100.0f));
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f%c", static_cast<double>(x), '%');
    return buf;
}

bool CProgressDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    SubclassDlgItem(IDC_PROGRESS_BAR, m_pBar.get());
    m_nPos = m_nLow;
    GetDlgItem(IDC_PROGRESS_MESSAGE)->ShowWindow(SW_HIDE);
    std::string title;
    if (m_bTextOnly) {
        title = TranslateText("#3039");
        // Leading line breaks go; a text of nothing else becomes empty.
        title.erase(0, title.find_first_not_of('\n') == std::string::npos ? title.size() : title.find_first_not_of('\n'));
        GetDlgItem(IDC_PROGRESS_BAR)->ShowWindow(SW_HIDE);
        SetDlgItemText(IDC_PROGRESS_MESSAGE, "#3038");
        GetDlgItem(IDC_PROGRESS_MESSAGE)->ShowWindow(SW_SHOW);
    } else if (m_nTitleId != 0) {
        title = TranslateId(m_nTitleId);
    }
    if (!m_strMessage.empty()) {
        SetDlgItemText(IDC_PROGRESS_MESSAGE, m_strMessage);
        GetDlgItem(IDC_PROGRESS_MESSAGE)->ShowWindow(SW_SHOW);
    }
    SetWindowText(title);
    return true;
}

bool CProgressDlg::CreateModeless() {
    m_bCreated = Create();
    return m_bCreated;
}

bool CProgressDlg::CreateModelessWithRange(int nMax) {
    if (!CreateModeless()) return false;
    SetRange(nMax);
    // One step now stands for one unit instead of the default 20: with nMax 4, StepIt shows
    // 25.00%, then 50.00%, and stops at 4.
    m_nStep = 1;
    return true;
}

void CProgressDlg::SetRange(int nMax) {
    nMax = std::clamp(nMax, 0, 0xFFFF);
    if (m_nLow == 0 && m_nHigh == nMax) return;
    m_nLow = 0;
    m_nHigh = nMax;
    if (CDialogControl* p = GetDlgItem(IDC_PROGRESS_BAR)) p->Invalidate();
}

void CProgressDlg::SetProgress(int nPos) {
    m_nPos = nPos;
    const std::string text = FormatPercent(nPos, m_nLow, m_nHigh);
    // Small steps in a long range often give the same two decimals; the label is then left alone.
    if (GetDlgItem(IDC_PROGRESS_PERCENT) && GetDlgItemText(IDC_PROGRESS_PERCENT) != text)
        SetDlgItemText(IDC_PROGRESS_PERCENT, text);
    if (CDialogControl* p = GetDlgItem(IDC_PROGRESS_BAR)) p->Invalidate();
}

void CProgressDlg::StepIt() { SetProgress(std::min(m_nHigh, m_nPos + m_nStep)); }

void CProgressDlg::DestroyWindow() {
    m_bCreated = false;
    CMLDialog::DestroyWindow();
}
