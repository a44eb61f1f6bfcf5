// Building the grid's columns.

#include "views/CVRiadokDesign.h"

#include <algorithm>

#include "document/CPuxDoc.h"
#include "document/PlacementView.h"
#include "model/CRok.h"
#include "records/CPredmet.h"
#include "records/CPohlad.h"
#include "views/CTriedyView.h"
#include "views/CVPolicko.h"

// Builds and owns the columns of the grid as fractions of its width, so that a row can scale them
// to its own pixels. Both builds drop the old cells first, which ends the life of pointers
// obtained from GetCell, and then place each new cell where the one before ends. Time slots are
// created with the period innermost; CVRiadok::DrawCards needs this, since it gathers neighbouring
// cells into days. Without a school year the set stays empty.
CVRiadokDesign::CVRiadokDesign() { m_font.CreateFont(8, FW_NORMAL, false, "Small Fonts"); }

CVRiadokDesign::~CVRiadokDesign() { DeleteCells(); }

void CVRiadokDesign::DeleteCells() { m_cells.RemoveAll(); }

CVPolicko* CVRiadokDesign::GetCell(int i) const {
    // An index outside the list answers null.
    if (i < 0 || i >= m_cells.GetCount()) return nullptr;
    return static_cast<CVPolicko*>(m_cells.GetAt(i));
}

void CVRiadokDesign::Build(CPuxDoc* pDoc, CPohlad* pPohlad) {
    DeleteCells();
    CRok* pRok = pDoc ? pDoc->m_pRok : nullptr;
    if (!pRok) return;
    // The definition may still be null after this; the year's own periods then apply.
    if (!pPohlad && pDoc->GetPohladList())
        pPohlad = DynamicDowncast<CPohlad>(pDoc->GetPohladList()->GetCurrentPohlad());

    // The year's current term, week and day: one of each, or all of them.
    const auto [nFirstTerm, nLastTerm] = pRok->GetCurrentIndexRange(ObdobieTerms);
    const auto [nFirstWeek, nLastWeek] = pRok->GetCurrentIndexRange(ObdobieWeeks);
    const auto [nFirstDay, nLastDay] = pRok->GetCurrentIndexRange(ObdobieDays);
    const int nTerms = nLastTerm - nFirstTerm + 1;
    const int nWeeks = nLastWeek - nFirstWeek + 1;
    const int nDays = nLastDay - nFirstDay + 1;

    int nFirst = pRok->GetFirstPeriod();
    // Periods count from 0, so the last is one less than their number.
    int nLast = pRok->GetPeriodCount() - 1;
    if (pPohlad) {
        if (pPohlad->m_nFirstPeriod >= 1 && pPohlad->m_nFirstPeriod <= 32) nFirst = pPohlad->m_nFirstPeriod;
        else pPohlad->m_nFirstPeriod = -1;
        if (pPohlad->m_nLastPeriod < -1 || pPohlad->m_nLastPeriod > 32) pPohlad->m_nLastPeriod = -1;
        if (pPohlad->m_nLastPeriod != -1) nLast = pPohlad->m_nLastPeriod;
    }
    const int nPeriods = nLast - nFirst + 1;
    // A first period of 5 with a last of 3 gives -1: no columns are made, and the division below
    // never meets zero.
    if (nPeriods <= 0) return;

    // Seven periods on five days of one week and term give columns of 1/35.
    const double dWidth = 1.0 / (static_cast<double>(nPeriods) * nDays * nWeeks * nTerms);
    double dPos = 0.0;
    for (int t = nFirstTerm; t <= nLastTerm; ++t)
        for (int w = nFirstWeek; w <= nLastWeek; ++w)
            for (int d = nFirstDay; d <= nLastDay; ++d)
                for (int p = nFirst; p <= nLast; ++p) {
                    auto* pCell = new CVPolicko;
                    pCell->m_pRok = pRok;
                    pCell->m_nTerm = t;
                    pCell->m_nWeek = w;
                    pCell->m_nDay = d;
                    pCell->m_nPeriod = p;
                    pCell->m_dStart = dPos;
                    dPos += dWidth;
                    pCell->m_dEnd = dPos;
                    m_cells.Add(pCell);
                }
}

void CVRiadokDesign::BuildSubjectColumns(CPuxDoc* pDoc, const CTriedyView* pView) {
    DeleteCells();
    CRok* pRok = pDoc ? pDoc->m_pRok : nullptr;
    if (!pRok) return;
    const int n = pRok->m_lstPredmety.GetCount();
    int nFrom = 0;
    int nTo = n;
    if (pView && pView->m_nColumnParts >= 2 && pView->m_nColumnPart >= 0) {
        // Multiplying first spreads the remainder without gaps: ten subjects in three parts give 0
        // to 3, 3 to 6 and 6 to 10, the upper end excluded.
        nFrom = n * pView->m_nColumnPart / pView->m_nColumnParts;
        nTo = n * (pView->m_nColumnPart + 1) / pView->m_nColumnParts;
    }
    const int nTaken = std::max(0, nTo - nFrom);
    // The extra one is the summary column: three subjects give four columns of 0.25. Without
    // subjects the summary takes half the width.
    const double dWidth = 1.0 / (std::max(1, nTaken) + 1);
    double dPos = 0.0;
    const auto add = [&](CPredmet* pPredmet, bool bSummary) {
        auto* pCell = new CVPolicko;
        pCell->m_pRok = pRok;
        pCell->m_pObject = pPredmet;
        pCell->m_bSummary = bSummary;
        pCell->m_dStart = dPos;
        dPos += dWidth;
        pCell->m_dEnd = dPos;
        m_cells.Add(pCell);
    };
    for (int i = nFrom; i < nTo; ++i) add(static_cast<CPredmet*>(pRok->m_lstPredmety.GetAt(i)), false);
    add(nullptr, true);
}
