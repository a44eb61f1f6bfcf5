#pragma once
// CTlacRender: the page renderer of one page group of a print report. It builds the rows
// and columns of the printed grid as strips (the product of the report's row tables and of
// its column tables), splits them into pages, lays a page out in a table rectangle and
// draws it: slot backgrounds, the cards (through CTTRowRenderer), the lines, the header
// cells with day, period and record names and bell times, the extra columns and rows, and
// the frame.
//
// A strip is one row or one column. Split strips have one period each; in a merged strip
// the periods of the last table are one strip from the first period shown to the last.
// Sizes are in the device units of the context drawn into, kept as doubles and truncated
// only when drawn.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CFastObList.h"
#include "platform/CDC.h"

class CDen;
class CKarta;
class CMHodina;
class CPeriod;
class CPrintKartaStyle;
class CPrintKartyManag;
class CRok;
class CRokObject;
class CTerm;
class CTlacZostava;
class CTlacZostavaExtraItem;
class CTyzden;

class CTlacRender;

/// One row or column of the printed grid.
class CTlacRenderSlizik {
public:
    /// The most pages a page group has (a page flag per page).
    static constexpr int kMaxPages = 2000;

    CTlacRender* m_pRender = nullptr;
    CRokObject* m_pRecord = nullptr;  ///< class, subject, teacher, student or room; or null
    CTerm* m_pTerm = nullptr;
    int m_nTermMask = 0;
    CTyzden* m_pTyzden = nullptr;
    int m_nTyzdenMask = 0;
    CDen* m_pDen = nullptr;
    int m_nDenMask = 0;
    CPeriod* m_pPeriod = nullptr;     ///< first period, or null
    CPeriod* m_pEndPeriod = nullptr;  ///< last period (the same for split strips)
    std::vector<unsigned char> m_pages = std::vector<unsigned char>(kMaxPages, 0);
    double m_dTop = -1.0, m_dBottom = -1.0, m_dLeft = -1.0, m_dRight = -1.0;
    CFastObList m_cards;              ///< cards of the page in the strip (FillStripCards)

    /// Record, term, week and day (with masks) equal; periods not compared.
    bool Matches(const CTlacRenderSlizik& other) const;
    /// The split strips that match this one, in order.
    std::vector<CTlacRenderSlizik*> FindMembers(const std::vector<std::unique_ptr<CTlacRenderSlizik>>& split) const;
    /// 1 without a period, else the number of matching split strips.
    int CountMembers(const std::vector<std::unique_ptr<CTlacRenderSlizik>>& split) const;
    /// Whether the strip accepts the card (nPeriod -1 any period, -2 none).
    bool AcceptsCard(const CKarta* pKarta, int nPeriod) const;
    /// The text of an extra item for this strip (kind 1 column, 2 row).
    std::string GetExtraValueText(int nKind, int nIndex) const;
};

/// One call the renderer makes to draw a card: where, for whom and how.
struct STlacCardDraw {
    CKarta* m_pKarta = nullptr;       ///< the card, or null when a descriptor stands for it
    CMHodina* m_pHodina = nullptr;    ///< the lesson descriptor of cell types 1 and 2
    CPrintKartaStyle* m_pStyle = nullptr;
    CRokObject* m_pOwner = nullptr;   ///< the record the page is for
    int m_nKind = 0;                  ///< print kind
    COLORREF m_rgbText = 0;
    std::string m_strFace;
    CRect m_rect;
    int m_nRefHeight = 0;             ///< reference height of the card fonts
};

class CTlacRender {
public:
    /// The most cells of one run handed to the row renderer.
    static constexpr int kMaxRowCells = 950;
    /// The most rows a page of a report that fits its height takes; more go onto further pages
    /// down, spread evenly, so that a row stays readable (650 students' rows on one sheet
    /// printed as a black block).
    static constexpr int kMaxFittedRows = 60;

    CTlacRender(CRok* pRok, CTlacZostava* pZostava);
    ~CTlacRender();
    CTlacRender(const CTlacRender&) = delete;
    CTlacRender& operator=(const CTlacRender&) = delete;

    // --- input ------------------------------------------------------------------------------
    CRok* m_pRok;
    CTlacZostava* m_pZostava;
    int m_nReportKind = 0;
    CPrintKartyManag* m_pCardPrint = nullptr;  ///< the document's print settings (grid fonts), or null
    std::vector<CFastObList> m_rowTables;      ///< objects of each row table
    std::vector<CFastObList> m_columnTables;
    int m_nExtraColumns = 0;
    int m_nExtraRows = 0;
    /// Draws a card (the document's card printing); null draws none.
    std::function<void(CDC&, const STlacCardDraw&)> m_drawCard;

    /// Takes a page group's objects (the summary records are left out); null is ignored.
    void AddPageObjects(const CFastObList* pObjects);
    /// Every page object takes the card: a record takes part in it (IsInCard with the flags), a
    /// day, week or term shares a bit of the card's mask (as a strip of it does).
    bool PageObjectsAccept(const CKarta* pKarta, int nFlags) const;
    /// Split and merged strips of rows and columns.
    void BuildAllStrips();
    /// Fills the split strips' cards from the page cards (which 0 rows, 1 columns); with
    /// hideEmpty a strip without cards goes.
    void FillStripCards(int nWhich, bool bHideEmpty);
    CFastObList m_pageCards;
    /// Removes the strips not on the page (-1: none) and those of hidden periods.
    void SelectPage(int nPage);
    /// Pages of the group; fixed sizes overflow onto further pages.
    int CountPages(int nFixedWidth, int nFixedHeight);
    /// Positions of every strip in the table rectangle for the page index.
    void ComputeLayout(bool bFixedWidth, bool bFixedHeight);
    /// Draws the laid-out page (the pens and the context set before).
    void RenderPage();

    bool HasRowWithoutPeriod() const;
    int GetPeriodFontHeight() const;
    /// The reference height of record names: 0.6 of the row when every row is a record (in the
    /// header column), else 0.4 of the header row's share; names in the header row always take the
    /// header row's share.
    int GetRecordFontHeight(bool bInHeaderRow = false) const;
    int GetDayFontHeight() const;
    int GetTimeFontHeight() const;
    CRect MirrorRect(double l, double t, double r, double b) const;

    // --- layout -----------------------------------------------------------------------------
    CRect m_table;               ///< the table rectangle
    int m_nPageIndex = 0;
    int m_nColumnBands = 1, m_nRowBands = 1;
    double m_dGridRight = 0, m_dGridBottom = 0, m_dBodyRight = 0, m_dBodyBottom = 0;
    double m_dHeaderRowHeight = 0, m_dHeaderColumnWidth = 0, m_dRowHeight = 0, m_dColumnWidth = 0;
    double m_dReferenceRowHeight = 0;
    std::vector<std::unique_ptr<CTlacRenderSlizik>> m_splitRows, m_splitColumns, m_mergedRows, m_mergedColumns;
    std::vector<const CFastObList*> m_pageFilters;
    std::vector<int> m_extraColumnSize, m_extraColumnOffset, m_extraRowSize, m_extraRowOffset;
    /// The cards drawn in each cell of the last RenderPage (for tests and the preview).
    int m_nCellsDrawn = 0;

    // --- drawing state (set by the caller) ------------------------------------------------------
    CDC* m_pDC = nullptr;
    int m_nMode = 0;             ///< 0 printing, 1 the timetable window
    const CPen* m_pFramePen = nullptr;
    const CPen* m_pGridPen = nullptr;
    const CPen* m_pDottedPen = nullptr;
    const CPen* m_pDayPen = nullptr;
    bool m_bRightToLeft = false;
    /// The bar at the current time: shown when set, at that minute of the day (h x 60 + m).
    bool m_bShowCurrentTime = false;
    int m_nNowMinutes = -1;
    COLORREF m_rgbCurrentTime = RGB(255, 0, 0);
    /// The bar of the current time in the slot of a period on a day (index, -1 none); empty
    /// when the period is not running (or has no bell times).
    CRect GetCurrentTimeBar(const CPeriod* pPeriod, int nDay, const CRect& slot, bool bPeriodsOnColumns) const;
    /// Supervision duties of the page's teacher or place drawn as small boxes in the slots:
    /// the break duty before a period straddles the slot's leading edge, a duty during the
    /// period stands in its middle, the break after the run's last period on its trailing edge.
    bool m_bShowBreakDuties = true;
    /// The boxes of the duties before, during and after the period of a slot (empty: none),
    /// in this order.
    std::array<CRect, 3> GetBreakDutyBoxes(const CRect& slot, bool bNotFirst, bool bPeriodsOnColumns) const;

private:
    /// Draws the duties in the rectangle, each in an equal part (stacked: bands top to bottom).
    void DrawDutyList(const CObList& duties, const CRect& rect, bool bStacked, const CRokObject* pOwner);
    void BuildStrips(int nKind, bool bSplit);
    bool AddStrip(std::vector<std::unique_ptr<CTlacRenderSlizik>>& target, const CTlacRenderSlizik* pParent,
                  CObject* pObject, bool bSplit);
    bool IsPeriodHidden(const CTlacRenderSlizik& strip) const;
    bool HasRecordTables() const;
    /// A run of strips along the slot axis: consecutive periods of one merged strip.
    struct Run {
        std::vector<CTlacRenderSlizik*> strips;
    };
    std::vector<std::unique_ptr<CFastObList>> m_ownedFilters;
    const CFastObList* m_pPageCardsNow = nullptr;
    void DrawRun(const CTlacRenderSlizik& R, const CTlacRenderSlizik& C, int nRowIndex, const Run& run, bool bRowsArePeriods);
    void DrawLinesBetweenStrips(bool bRowsArePeriods);
    void DrawHeaderTable(int nKind, int nTable);
    void DrawHeaderText(CObject* pObject, CDen* pDen, const CRect& cell, int nKind);
    void DrawExtraItem(int nKind, int nIndex);
    void DrawFrame();
    void FillStylePart(int nPart, bool bOdd, bool bApplyMargins, CRect rect);
    void Line(const CPen* pPen, double x1, double y1, double x2, double y2);
    int MirrorX(double x) const;
    std::vector<CRokObject*> GetFilterObjects(const CTlacRenderSlizik& R, const CTlacRenderSlizik& C) const;
};
