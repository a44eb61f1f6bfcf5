#pragma once
// The panels beside the planner's list: the lesson title, the candidate list with its period
// labels and the related timetable grids of the lesson's classes, and the criteria panel that
// explains the selected candidate.

#include <string>
#include <vector>

#include "substitutions/planner/ZComponent.h"

class CKarta;
class CRurazuriziAbstract;
class CSuplDoc;
struct CSuplCandidate;
class CSuplTrieda;
class CZWnd;

/// One lesson period of a class's day in a related grid.
struct SZGridItem {
    const CKarta* m_pKarta = nullptr;
    int m_nOffset = 0;
    int m_nPeriod = 0;
    /// 2 cancelled or absent, 3 substituted or moved with another teacher, 4 in place,
    /// 7 moved, 8 substituted (not covered).
    int m_nKind = 4;
    std::string m_strText;
    bool m_bHighlighted = false;
    CRect m_rect;  ///< where it was drawn last
};

/// A proposed move of a later lesson of the class into the gap the selected lesson leaves.
struct SZProposedMove {
    const CKarta* m_pKarta = nullptr;
    int m_nOffset = 0;
    int m_nFrom = 0;
    int m_nTo = 0;
};

/// One class's lessons of the current day, period by period.
class CZSuvisPuxvrh : public CZComponent {
public:
    CZSuvisPuxvrh(CZWnd* pWnd, int nTooltipBase);
    void CalcPreferredSize() override { m_preferred = CSize(-200, 20); }
    void Paint(CDC& dc) override;
    void Clear();
    /// The items of the class on the current day, after the day's substitutions.
    void Fill();
    /// The moves of later lessons into the gap of the selected record (none for a lesson of
    /// two or more teachers under a teacher's absence: the other teacher still teaches).
    void ProposeMoves();
    /// A click on a lesson offers to substitute it (a record of its own, settled in the
    /// edit dialog).
    void OnLButtonDown(unsigned nFlags, int x, int y) override;

    CZWnd* m_pWnd;
    int m_nTooltipBase;
    std::string m_strTitle;
    int m_nPeriodCount = 0;
    int m_nTitleWidth = 35;
    int m_nCellWidth = 20;
    CSuplTrieda* m_pTrieda = nullptr;
    CRurazuriziAbstract* m_pRecord = nullptr;
    std::vector<SZGridItem> m_items;
    std::vector<SZProposedMove> m_moves;
};

/// The candidates of the selected record: the period labels, the related grids and the rows
/// (a name and one cell per period of the candidate's day).
class CZKtoSuplList : public CZAbstractLayout {
public:
    static constexpr int kItemHeight = 20;
    /// The layout's width of the name column: the least it is given (see FitNameColumn).
    static constexpr int kNameWidth = 35;

    explicit CZKtoSuplList(CZWnd* pWnd);
    void CalcPreferredSize() override { m_preferred = CSize(200, -200); }
    void CalcMinSize() override;
    void DoLayout() override;
    void Paint(CDC& dc) override;
    void OnLButtonDown(unsigned nFlags, int x, int y) override;
    /// The candidate row at the point, -1 for none.
    int HitCandidate(int x, int y) const;
    CZSuvisPuxvrh* GetGrid(int n) const { return static_cast<CZSuvisPuxvrh*>(GetChild(n)); }
    /// The name shown in a candidate's row: the short name, else the name (a blank for none
    /// or for one of more than 39 characters).
    static std::string CandidateName(const CSuplCandidate& row);
    /// Sizes the name column (of the rows and of the related grids) to the widest name it
    /// shows in the paint's font, at least kNameWidth, and leaves every period column at least
    /// the width of its label; the period columns share the rest. Paint calls it first.
    void FitNameColumn(const CDC& dc);

    CZWnd* m_pWnd;
    std::string m_strMessage;
    bool m_bRefilling = false;
    int m_nPeriodCount = 10;
    int m_nPeriodWidth = 20;
    int m_nNameWidth = kNameWidth;  ///< as FitNameColumn sized it last
    int m_nTopRow = 0;
    CRect m_listRect;
    CRect m_labelRect;

private:
    /// The period columns share what the name column leaves of the list; the related grids
    /// take the same columns.
    void PlaceColumns();
    void DrawRow(CDC& dc, int nRow, const CRect& item);
    void DrawMessage(CDC& dc);
};

/// The selected record's lesson in one line.
class CZNazovHodiny : public CZComponent {
public:
    explicit CZNazovHodiny(CZWnd* pWnd);
    void CalcPreferredSize() override { m_preferred = CSize(200, 24); }
    void CalcMinSize() override;
    void Paint(CDC& dc) override;
    /// The right button: the timetable of the record's absent teacher, class or room in the
    /// floating timetable window.
    void OnRButtonUp(unsigned nFlags, int x, int y) override;
    /// The whole title: the absent teacher's name and the lesson; empty without a record.
    std::string GetTitleText() const;
    CZWnd* m_pWnd;
    CRurazuriziAbstract* m_pRecord = nullptr;
    /// The last paint cut the title at the panel's width (its end shown as "...").
    bool m_bTitleCut = false;
};

/// The selected candidate's criteria and substitution statistics.
class CZKriteriaPanel : public CZComponent {
public:
    CZKriteriaPanel(CZWnd* pWnd, CZKtoSuplList* pList);
    void CalcPreferredSize() override { m_preferred = CSize(200, 200); }
    void CalcMinSize() override;
    void Paint(CDC& dc) override;
    CZWnd* m_pWnd;
    CZKtoSuplList* m_pList;
};

/// The display names of the criteria, in the document's order.
const char* PlannerCriterionName(int nIndex);
