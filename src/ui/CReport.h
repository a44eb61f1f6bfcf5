#pragma once
// CReport: the report grid, the program's list of objects with one column per property.
// It is the report list (CListCtrlEx) with columns that know their property id and cell
// kind, rows that know their object and hold one cell (CReportItem) per column, columns and
// sort settings taken from a report layout, shading by display position (white, then the
// alternate colour), grey inactive rows, rows of their own height, summary records kept
// first when sorting (the cells compare), and export as a SpreadsheetML worksheet or as
// comma-separated text. Columns of kinds 9 and 10 paint their own headings.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/CListCtrlEx.h"
#include "ui/CReportItem.h"

class CReportColorTable;
class CReportData;
class CRok;
class CRokObject;
class XMLNode;

/// The report colours the grids paint with (the defaults of InitReportColors until a skin
/// changes them).
CReportColorTable& ReportColors();

/// The alternate row colour ("ReportAlternateColor").
inline constexpr COLORREF kReportAlternateColor = RGB(245, 245, 245);

class CReport : public CListCtrlEx {
public:
    CReport();
    ~CReport() override;

    struct SColumn {
        int nID = 0;
        int nKind = ReportCellText;
        std::string strCaption;  ///< as given (a text id or plain text)
        /// Grows to its widest cell text and its caption (within the grid's width) and shares
        /// the room the columns leave of the grid, until a width is set (SetColumnWidth, the
        /// user's drag) or the columns are made again.
        bool bAutoSize = false;
        int nGivenWidth = 100;  ///< the width AddColumn was given: an auto-size column's least
        /// An auto-size column's most, in percent of the grid's width (its longer texts end
        /// in "..." and the columns after it stay in view).
        int nMaxPercent = 100;
        const CObject* pObject = nullptr;
    };
    struct SRowInfo {
        bool bInactive = false;
        COLORREF clrBack = 0xFFFFFF;  ///< 0xFFFFFF: none
        bool bHighlight = false;      ///< the cells are filled light green (selected) or light red
        int nRowHeight = -1;          ///< the row's own height; -1 the grid's
        std::vector<std::unique_ptr<CReportItem>> cells;  ///< one per column, in column order
    };

    bool m_bDescriptorMode = false;
    /// The year whose days and periods the timetable columns show.
    CRok* m_pRok = nullptr;
    /// The timetable cells show the seminar groups of every class.
    bool m_bShowAllClasses = false;
    /// The auto-size columns share the room the columns leave of the grid; false: each keeps
    /// the width of its texts.
    bool m_bAutoSizeTakesRoom = true;
    /// The program's folder: image cells drop it from their picture names.
    std::string m_strProgramFolder;
    /// The text of an object's cell for a column id; by default the record's column text.
    std::function<std::string(const CObject*, int)> m_cellText;
    /// Makes a cell before the grid does: the dialogs of the student lists install their
    /// cells (kinds 4, 6, 9, 10) here. Null or no answer: the grid's cell of the column's kind
    /// (image, check box, else a plain cell).
    std::function<std::unique_ptr<CReportItem>(CReport&, CObject* pObject, int nColumn)> m_createItem;
    /// Compares two rows' objects by a column for the sort (negative: a first); null: the
    /// rows' cells compare.
    std::function<int(const CObject* a, const CObject* b, int nColumn)> m_compareColumn;

    /// Appends a column; the shown caption is the translated caption. An auto-size column
    /// takes its width from its texts at each paint (SColumn::bAutoSize).
    int AddColumn(int nId, const std::string& caption, int nKind = ReportCellText, bool bAutoSize = false,
                  int nWidth = 100);
    const SColumn& GetReportColumn(int nCol) const { return m_reportColumns[static_cast<std::size_t>(nCol)]; }
    /// An auto-size column grows to at most that share of the grid's width (percent).
    void SetColumnMaxPercent(int nCol, int nPercent);
    /// Sets the object a column stands for (the subject of a seminar column).
    void SetColumnObject(int nCol, const CObject* pObject);
    /// Replaces the columns by those of the layout (widths in percent of the grid's width).
    void CreateColumnsFromLayout(const CReportData& layout, const CRokObject& prototype);
    /// The last layout column with a sort setting sorts the rows.
    void ApplyLayoutSort(const CReportData& layout);
    /// Removes every row (the objects stay).
    void RemoveAllRows();
    /// Removes every column (the rows' texts go with them).
    void RemoveAllColumns();
    /// One row per object, in order; then sorted by the sort keys.
    void AddRows(const std::vector<CObject*>& objects);
    /// Recomputes every row's texts and inactive flag.
    void RefreshAllRows();
    /// The cell of a row and column; null when there is none.
    CReportItem* GetCell(int nItem, int nCol);
    CReportItem* GetCellOfObject(const CObject* pObject, int nCol);
    /// The object's row is selected.
    bool IsObjectSelected(const CObject* pObject) const;
    /// The objects of the selected rows, in display order.
    std::vector<CObject*> GetSelectedObjects() const;
    CObject* GetFirstSelectedObject() const;
    void SelectObject(const CObject* pObject);
    /// Sorts the rows by the sort keys, summary records first.
    void SortRows() override;

    SRowInfo& RowInfo(int nItem) { return m_rowInfo[GetItemData(nItem)]; }
    const SRowInfo* FindRowInfo(const CObject* pObject) const;
    COLORREF GetRowBackground(int nItem) const override;
    COLORREF GetRowTextColour(int nItem) const override;
    int GetItemHeight(int nItem) const override;
    bool DrawCell(CDC& dc, int nItem, int nCol, const CRect& rc, bool bHighlight) override;
    bool DrawColumnHeader(CDC& dc, int nCol, const CRect& rc) override;
    /// Sizes the auto-size columns with the paint's font (measured again when a text, a
    /// column, the font or the grid's width changed).
    void FitColumns(const CDC& dc) override;
    /// The width an auto-size column's texts need: the widest cell text (text, number and
    /// date cells; other kinds draw pictures) and the caption, with the cell and heading
    /// margins, at least its given width and at most nCap.
    int MeasureAutoColumn(const CDC& dc, int nCol, int nCap) const;

    // --- export ---------------------------------------------------------------------------------
    /// Rows in the order they were added, columns in creation order.
    std::string ExportAsText(const std::string& suffix) const;
    /// A SpreadsheetML workbook with one worksheet of the grid (header row "Bold", data rows
    /// 1, 3, 5 ... "AlternateRow", first cells "Bold", number columns typed "Number").
    std::unique_ptr<XMLNode> ExportToXml(const std::string& sheetName) const;
    /// Asks for a file and writes the workbook; false when cancelled or not written (told).
    bool ExportToFile(const std::string& sheetName);

    /// The text of an object's cell for a column (m_cellText with the column's id).
    std::string CellText(const CObject* pObject, int nCol) const;

private:
    void RefreshRow(int nItem);
    /// Cells made for every column the row has none for.
    void CreateCells(CObject* pObject);
    /// Texts a dialog set on the list itself become the cells' captions.
    void SyncCaptions();
    int CompareRows(int a, int b);

    std::vector<SColumn> m_reportColumns;
    std::vector<CObject*> m_addedOrder;
    std::map<const CObject*, SRowInfo> m_rowInfo;
    /// What the auto-size widths were last fitted to (texts, font, width, columns).
    std::uint64_t m_nFittedTexts = ~std::uint64_t{0};
    int m_nFittedProbe = -1;
    int m_nFittedWidth = -1;
    std::vector<int> m_fittedWidths;
};

/// The slots of a student timetable cell or heading of width W: one per day and period
/// (one per period when most lessons meet on all days), each (W - 150) / slots wide, and the
/// summary block (the rest, at least 150) at the right.
struct SReportSlotGeometry {
    int nDays = 1;
    int nZero = 0;     ///< 1 when the year has the zero period
    int nPeriods = 0;  ///< periods per day less the zero period
    int nSlots = 0;
    int nSlotWidth = 0;
    int nSummaryWidth = 0;
    bool bPeriodColumns = false;
    /// The slot of a day and period.
    int SlotOf(int nDay, int nPeriod) const { return nDays > 1 ? nDay * nPeriods + nPeriod : nPeriod; }
};
SReportSlotGeometry ComputeReportSlotGeometry(const CRok& rok, int nWidth);
/// More than half of the year's lessons have cards on every day of the week.
bool ReportUsesPeriodColumns(const CRok& rok);
/// The heading of a seminar request column (kind 9): the translated caption centred and a
/// vertical line at the left.
void DrawSeminarNameColumnHeader(CDC& dc, const CReport& report, int nCol, const CRect& rc);
/// The heading of a student timetable column (kind 10): the day (or period) names over the
/// slots and "#1746" over the summary block.
void DrawStudentPuxvrhColumnHeader(CDC& dc, const CReport& report, int nCol, const CRect& rc);
