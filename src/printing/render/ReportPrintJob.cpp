/*
 * Strings the pages of several reports together into one run of sheets and draws any sheet of it
 * on demand. The constructor gives each report that has pages the next range of sheet numbers, and
 * the queries and DrawSheet find the report of a sheet through these ranges. The reports are held
 * by plain pointers, so they must stay alive as long as the job is used.
 */
#include "printing/render/ReportPrintJob.h"

#include <algorithm>

#include "model/CRok.h"
#include "model/IRokDocument.h"
#include "platform/CDC.h"
#include "platform/PrintHost.h"
#include "printing/CPrintKartyManag.h"
#include "printing/IPrintDocument.h"
#include "printing/render/CTlacZostava.h"

CReportPrintJob::CReportPrintJob(std::vector<CTlacZostava*> reports) {
    for (CTlacZostava* p : reports) {
        if (!p) continue;
        // The lines and rectangles of the last pass go; this job's pages register theirs.
        const auto* pDoc = p->m_pRok ? dynamic_cast<const IPrintDocument*>(p->m_pRok->m_pDocument) : nullptr;
        if (CPrintKartyManag* pSettings = pDoc ? pDoc->GetCardPrintSettings() : nullptr) pSettings->RemoveAllObjects();
        const int n = p->GetPageCount();
        // A report without pages gets no range, which keeps the numbering free of gaps: reports of
        // 2, 0 and 3 sheets leave two parts, starting at sheets 0 and 2.
        if (n <= 0) continue;
        m_parts.push_back({p, m_nSheets, n});
        m_nSheets += n;
    }
}

const CReportPrintJob::SPart* CReportPrintJob::FindPart(int nSheet) const {
    for (const SPart& part : m_parts)
        if (nSheet >= part.nFirstSheet && nSheet < part.nFirstSheet + part.nSheets) return &part;
    return nullptr;
}

CTlacZostava* CReportPrintJob::GetSheetReport(int nSheet) const {
    const SPart* p = FindPart(nSheet);
    return p ? p->pReport : nullptr;
}

bool CReportPrintJob::IsLandscape(int nSheet) const {
    const SPart* p = FindPart(nSheet);
    return p && p->pReport->m_bLandscape;
}

void CReportPrintJob::DrawSheet(CDC& dc, int nSheet, const CRect& sheet) const {
    const SPart* p = FindPart(nSheet);
    if (!p) return;
    CTlacZostava& report = *p->pReport;
    // The page groups of another report may have been prepared since.
    report.Prepare();
    const int nCells = std::max(1, report.m_nPagesAcross * report.m_nPagesDown);
    for (int nCell = 0; nCell < nCells; ++nCell) {
        STlacRenderArgs args;
        args.m_bCountOnly = false;
        args.m_pDC = &dc;
        // Pages count from the report's own first sheet: with 2 by 2 cells, cell 1 of its third
        // sheet is page 2 * 4 + 1 = 9.
        args.m_nPage = (nSheet - p->nFirstSheet) * nCells + nCell;
        args.m_nCell = nCell;
        args.m_nOutputPage = nSheet + 1;
        args.m_nMode = 0;
        args.m_sheet = sheet;
        const int nLevel = dc.SaveDC();
        report.Render(args);
        dc.RestoreDC(nLevel);
    }
}

SPrintJob CReportPrintJob::MakePrintJob(const std::string& strTitle) const {
    SPrintJob job;
    job.m_strTitle = strTitle;
    job.m_nPages = m_nSheets;
    job.m_isLandscape = [this](int nPage) { return IsLandscape(nPage); };
    job.m_drawPage = [this](CDC& dc, int nPage, const CRect& sheet) { DrawSheet(dc, nPage, sheet); };
    return job;
}
