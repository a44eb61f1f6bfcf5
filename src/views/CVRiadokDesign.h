#pragma once
// CVRiadokDesign: the ordered set of columns (CVPolicko) that the rows of the
// grid share: the time slots of the current view definition, or the subject
// columns of one part plus the summary column.

#include "core/CFastObList.h"
#include "platform/CDC.h"

class CPuxDoc;
class CPohlad;
class CTriedyView;
class CVPolicko;

class CVRiadokDesign {
public:
    CVRiadokDesign();
    virtual ~CVRiadokDesign();
    CVRiadokDesign(const CVRiadokDesign&) = delete;
    CVRiadokDesign& operator=(const CVRiadokDesign&) = delete;

    /// The time-slot columns of the view definition (null: the document's current one):
    /// terms x weeks x days x periods, term outermost, of equal width. A first period
    /// outside 1..32 is stored back as -1 and gives the year's first period; a last period
    /// outside -1..32 is stored back as -1; -1 gives the year's last period.
    virtual void Build(CPuxDoc* pDoc, CPohlad* pPohlad = nullptr);
    /// The subject columns of the view's shown part, then the summary column; all of one width.
    void BuildSubjectColumns(CPuxDoc* pDoc, const CTriedyView* pView);

    void DeleteCells();
    int GetCount() const { return m_cells.GetCount(); }
    CVPolicko* GetCell(int i) const;
    /// The index of the cell, -1 when absent.
    int IndexOf(const CVPolicko* pCell) const { return m_cells.Find(reinterpret_cast<const CObject*>(pCell)); }

    CFastDObList m_cells;   ///< CVPolicko, owned, in display order
    CFont m_font;           ///< small cell font
};
