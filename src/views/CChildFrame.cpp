/*
 * Builds a document window from a splitter with the switcher above and a card pane below, then
 * routes keys, resizes and print commands to them. CreateFrame has to run first, since it creates
 * the window and then the panes. Keys go to the upper pane and print commands to the lower one.
 */
#include "views/CChildFrame.h"

#include "document/CPositionsRecord.h"
#include "document/CPuxDoc.h"
#include "ui/DialogServices.h"

namespace {

/// What a row shows until its view is given: a white area.
class ChildFrameEmptyPane : public CViewWindow {
public:
    void OnPaint(CDC& dc) override { dc.FillSolidRect(GetClientRect(), RGB(255, 255, 255)); }
};

}  // namespace

CChildFrame::CChildFrame(CPuxDoc& doc, int nFontSize, SChildFrameViews views)
    : m_doc(doc), m_nFontSize(nFontSize), m_views(std::move(views)) {}

CChildFrame::~CChildFrame() = default;

int CChildFrame::GetLowerRowHeight(int nFontSize) {
    if (nFontSize <= 14) return 120;
    if (nFontSize <= 17) return 150;
    if (nFontSize <= 20) return 200;
    return 250;
}

void CChildFrame::CreateFrame(CViewWindow* pParent, const CRect& rect) {
    Create(pParent, rect, 0);
    OnCreateClient();
}

void CChildFrame::OnCreateClient() {
    const CRect client = GetClientRect();
    m_splitter.Create(this, client, kSplitterId);
    m_pSwitcher = std::make_unique<CPohladSwitcherView>(m_doc, m_views.makeGrid, m_views.faceName);
    m_pSwitcher->Create(&m_splitter, CRect(0, 0, 700, 100), kSplitterId);
    m_pCardPane = m_views.makeCardPane ? m_views.makeCardPane(m_doc) : nullptr;
    // This covers both a missing maker and a maker that returns null, so the lower row has a
    // window either way.
    if (!m_pCardPane) m_pCardPane = std::make_unique<ChildFrameEmptyPane>();
    m_pCardPane->Create(&m_splitter, CRect(0, 0, 700, 22), kSplitterId + 16);
    // Until this is set, OnSize moves the splitter but neither reads nor changes its rows.
    m_bSplitterReady = true;

    const int cyLower = GetLowerRowHeight(m_nFontSize);
    // The upper row gets what the lower row and the bar leave: at font size 14 that is the client
    // height less 120 and the bar.
    m_splitter.SetRowInfo(0, client.Height() - cyLower - CSplitterWnd::kBarHeight, kMinRowHeight);
    m_splitter.SetRowInfo(1, cyLower, kMinRowHeight);
    m_splitter.RecalcLayout();
    m_pSwitcher->OnInitialUpdate(m_views.bSubstitutionMode);
}

void CChildFrame::OnKeyDown(unsigned nChar, unsigned nRepCnt, unsigned nFlags) {
    // Keys that arrive before the switcher exists are dropped.
    if (m_pSwitcher) m_pSwitcher->OnKeyDown(nChar, nRepCnt, nFlags);
}

void CChildFrame::OnChar(unsigned nChar, unsigned nRepCnt, unsigned nFlags) {
    if (m_pSwitcher) m_pSwitcher->OnChar(nChar, nRepCnt, nFlags);
}

void CChildFrame::OnSize(int cx, int cy) {
    int cyLower = 0, cyMin = 0;
    // The splitter reports the row's real height, so no border allowance is added to it.
    if (m_bSplitterReady) m_splitter.GetRowInfo(1, cyLower, cyMin);
    m_splitter.MoveWindow(GetClientRect());
    // A zero width or height leaves the row heights alone, so the card pane's height survives
    // until a real size comes.
    if (!m_bSplitterReady || cx == 0 || cy == 0) return;
    const int cyUpper = cy - cyLower - CSplitterWnd::kBarHeight;
    // With 10 or less left for the upper row, no new heights are set and only the layout is
    // recalculated.
    if (cyUpper > 10) {
        m_splitter.SetRowInfo(0, cyUpper, kMinRowHeight);
        m_splitter.SetRowInfo(1, cyLower, kMinRowHeight);
    }
    m_splitter.RecalcLayout();
}

bool CChildFrame::OnCommand(int nId) {
    if (nId != 57607 && nId != 57608 && nId != 57609) return false;
    // The cast gives null both for no pane and for a pane that does not implement the print
    // commands.
    auto* pPane = dynamic_cast<IPrintCommandPane*>(m_pCardPane.get());
    // Without a pane of its own the document's reports print (the application's commands).
    if (!pPane) return false;
    switch (nId) {
    case 57607: pPane->OnFilePrint(); break;
    case 57608: pPane->OnFilePrintDirect(); break;
    default:
        AppendActionTrailRaw("PP");
        AppendActionTrailRaw("/");
        // A preview is counted for the application and, when the document has a positions record,
        // there too.
        ++GetApplicationPositions().m_nCounters[PositionsRecord::PrintPreview];
        if (m_doc.m_Positions) ++m_doc.m_Positions->m_nCounters[PositionsRecord::PrintPreview];
        pPane->OnFilePrintPreview();
        break;
    }
    return true;
}
