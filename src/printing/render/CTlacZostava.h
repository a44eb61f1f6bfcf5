#pragma once
// CTlacZostava: a print report: which object tables make the rows, columns and
// pages of the printed grid, sizes, sheet layout, card colours, line widths,
// card styles, extra rows and columns and the supervision cell. The document owns
// an ordered list of them and stores it in its file. Here the report keeps its
// stored values and its built-in defaults; rendering comes with the printing code.

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <vector>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/CFastObList.h"
#include "core/CXList.h"
#include "platform/Geometry.h"
#include "model/CRokObject.h"
#include "printing/render/CTlacZostavaParts.h"

class CDC;
class CFilter;
class CPrintKartaStyle;
class CTlacRender;
struct STlacCardDraw;
class CPrintTemplate;

/// What Render draws: nothing (count only), or one page into a cell of a sheet.
struct STlacRenderArgs {
    bool m_bCountOnly = true;
    CDC* m_pDC = nullptr;
    int m_nPage = -1;        ///< page of the report, from 0; -1 when counting
    int m_nCell = 0;         ///< cell of the sheet, 0 .. across x down - 1
    int m_nOutputPage = 1;   ///< sheet number in the whole job, from 1
    int m_nMode = 0;         ///< 0 printing, 1 the timetable window
    CRect m_sheet;           ///< the whole sheet (printable area), device units
    bool m_bShowBreakDuties = true;  ///< the supervision duties of the page's teacher or place
};

/// The name of a print kind (a text id translated; "Master timeable" for 16 as it stands).
std::string GetPrintKindName(int nKind);

class CTlacZostava : public CRokObject {
    DECLARE_DYNCREATE(CTlacZostava)
public:
    CTlacZostava();
    ~CTlacZostava() override;

    std::int32_t m_nTyp = 0;            ///< print kind 0..28
    bool m_bSelected = false;           ///< the document prints this report
    bool m_bReserved = false;
    bool m_bLandscape = true;
    std::int32_t m_bFixedCellHeight = 0;
    std::int32_t m_bFixedCellWidth = 0;
    std::int32_t m_nCellHeight = 1000;
    std::int32_t m_nCellWidth = 1000;
    std::int32_t m_nHeaderHeight = 1000;
    std::int32_t m_nHeaderWidth = 1000;
    CXList m_CardStyles{true};          ///< CPrintKartaStyle
    std::int32_t m_nFarba1 = 0;
    std::int32_t m_nFarba2 = 0;
    std::int32_t m_nSirkaCiaryLesson = 1;
    std::int32_t m_nSirkaCiaryOkraj = 2;
    std::int32_t m_nPagesAcross = 1;    ///< 1..10
    std::int32_t m_nPagesDown = 1;      ///< 1..10
    std::int32_t m_nCellType = 0;
    std::int32_t m_nSheetMode = 0;
    bool m_bHideEmptyRows = false;
    bool m_bHideEmptyColumns = false;
    CXList m_ExtraColumns{true};        ///< CTlacZostavaExtraItem
    CXList m_ExtraRows{true};
    CXList m_ColumnTables;              ///< CTlacDefObject of the document, not owned (null entries allowed)
    CXList m_RowTables;
    CXList m_PageTables;
    std::unique_ptr<CTlacZostavaCell> m_pCellDozor;
    bool m_bPageHeaderPrefix = true;
    std::int32_t m_nFarbaLeftOnly = 0;
    std::int32_t m_nSirkaCiaryDen = 1;
    bool m_bVerticalDayNames = false;
    std::int32_t m_nFarbaLeftOnlyTriangle = 0;
    bool m_bPlacementOption = false;
    std::array<CPrintColorRect, 5> m_ColorRects;  ///< row header, column header, inside, break, card
    std::int32_t m_bPrintFarebne = 1;
    std::int32_t m_rgbColorCiara = 0;
    bool m_bPrintLogo = false;
    std::string m_strFont;
    std::int32_t m_nTeacherNameFormat = -1;  ///< -1: the year's format
    // Memory only.
    double m_dTextSizeFactor = 0.06;    ///< ratio of the time part in new card styles
    double m_dTimeFontFactor = 0.0;     ///< bell-time font factor; 0 lets the renderer choose
    CRokObject* m_pCurrentRecord = nullptr;  ///< the record of the page drawn last
    /// The print designs of the records printed, by name (null: the design cannot be read).
    std::map<std::string, std::unique_ptr<CPrintTemplate>> m_designs;
    CPrintTemplate* m_pPageDesign = nullptr;  ///< the design of the page drawn last, or null
    CRect m_rcTable;                    ///< the table rectangle of the page drawn last
    CRect m_rcPage;                     ///< the sheet given to the last Render
    std::vector<CFastObList> m_pageGroups;  ///< built by Prepare
    /// The interface lays out right to left: pages are drawn mirrored (the first period at
    /// the right).
    bool m_bRightToLeft = false;
    /// The print filter: whether a class, teacher, subject, room or student prints (its pages,
    /// rows and columns); null: all of them.
    std::function<bool(const CObject*)> m_recordFilter;
    /// The print filter's days, weeks, terms and period range the tables print; null: every
    /// day, week, term and period shown.
    std::shared_ptr<const CFilter> m_pPrintFilter;
    /// Draws a card; null: the program's card printing (DrawPrintCard).
    std::function<void(CDC&, const STlacCardDraw&)> m_drawCard;
    /// Called with each design the report loads for its pages (the preview's design mode and
    /// selection); null: designs print as they are.
    std::function<void(CPrintTemplate&)> m_prepareDesign;
    bool m_bPreviewCopy1 = false;
    bool m_bPreviewCopy2 = false;

    /// Back to the built-in values of its kind (tables, styles and extras emptied).
    void ResetToDefaults();
    /// A line of the printed grid dragged by (dx, dy) page units over the grid rectangle: the
    /// header width (kind 0), header height (1), cell height (2) or cell width (3) grows by the
    /// step in ten-thousandths of the grid, kept within 100..9900. Other kinds change nothing.
    /// False when nothing changed.
    bool ResizeByDrag(int nKind, int dx, int dy, const CRect& rcGrid);
    /// Creates the supervision cell when missing: kind 0 for print kinds 3 and 7, else 1, with one
    /// item (the rooms, or the teachers for kind 0; a tenth of the row height; the middle).
    void EnsureSupervisionCell();
    /// Gives a supervision cell without items (as older files store it) the default item, so
    /// that it can be edited.
    void EnsureSupervisionCellItem();
    /// Copies every stored setting of another report (tables refer to the same objects).
    void CopyFrom(const CTlacZostava& other);

    void Serialize(CArchive& ar) override;
    /// The JSON form: tables, sizes (fractions), sheet layout, card colouring, line widths.
    void ExchangeJson(JSONNode& node, bool bWrite) override;

    // --- tables -----------------------------------------------------------------------------
    /// Appends the document's object table of the type (a null entry when there is none).
    void AddColumnTable(int nType);
    void AddRowTable(int nType);
    void AddPageTable(int nType);
    /// A row or column table of records (types 4 to 8).
    bool HasRecordTables() const;
    /// Moves the periods table to the end of its side; with orient, periods go to the side
    /// opposite the year's "periods in rows" setting (see the report README).
    void ArrangePeriodTables(bool bOrient);
    /// Removes every table of the given table's type from the list, then the extra columns
    /// whose property content the row records no longer have (all of them when no row table
    /// holds records; the special contents stay).
    void RemoveTableAndPruneExtraColumns(CXList& tables, const CObject* pTable);
    /// The objects of a table (days, periods, weeks, terms, classes, teachers, subjects,
    /// rooms, students); answers the count.
    int CollectObjects(CFastObList& out, const CObject* pTable) const;
    /// Appends an extra column of the class (teacher) property with that caption (translated,
    /// compared without its trailing ":" part) at a size in percent; nothing when the records
    /// have no such property. True when a column was added.
    bool AddClassPropertyColumn(const std::string& caption, int nSize);
    bool AddTeacherPropertyColumn(const std::string& caption, int nSize);
    /// Appends the four rows of the daily-attendance sheet: the subjects, the absent students'
    /// numbers, the total and the teachers' signatures.
    void AddAttendanceRows();
    /// The index-th extra column (which 1) or extra row; null when none.
    CTlacZostavaExtraItem* GetExtraItem(int nWhich, int nIndex) const;

    // --- card styles --------------------------------------------------------------------------
    /// The style for a card of a length index, in a cell of a number of rows, in a mode;
    /// made (and kept) when the report has none.
    CPrintKartaStyle* FindCardStyle(int nLength, int nRows, int nMode);
    /// Appends the style unless one of the same key is there (then false; the caller keeps it).
    bool AddKartaStyle(CPrintKartaStyle* pStyle);

    // --- rendering and paging -------------------------------------------------------------------
    /// Rebuilds the page groups.
    bool Prepare();
    /// Pages of the report (all groups); draws the asked page unless counting.
    int Render(const STlacRenderArgs& args);
    /// Sheets: the pages over the cells of a sheet.
    int GetPageCount();
    int GetSheetNumber(int nPage) const;
    CRect GetCellRect(int nCell, const CRect& sheet) const;
    std::string GetPageTitle(const CFastObList& group) const;
    /// The summary record of the first record table among the lists (in that order).
    CRokObject* FindSummaryRecord(std::initializer_list<const CXList*> lists) const;
    /// The name of the report: the name of its kind.
    std::string GetKindName() const { return GetPrintKindName(m_nTyp); }

private:
    void DrawReportPage(CTlacRender& render, const STlacRenderArgs& args, const CFastObList& group,
                        const CRect& page);
};
