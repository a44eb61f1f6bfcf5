#pragma once
// CReportItem: one cell of the report grid (CReport). A column's cell kind decides the
// cell's class; the grid makes one cell per row and column when the row is added, asks it
// for its caption whenever the rows are refreshed, lets it draw itself over the row's
// background, compares cells of one column when sorting and asks it for its export style.
//
// The plain cell draws only rows that carry the highlight flag (light green when selected,
// light red when not); otherwise the list's own text drawing shows its caption. The image
// cell draws a skin picture or, for a "#RRGGBB" text, a colour swatch. The check box cell is
// the list's check box. Cells of the student lists (seminars, divisions, timetables) live
// with the student dialogs, which install them through CReport::m_createItem.

#include <array>
#include <memory>
#include <string>

#include "platform/CDC.h"
#include "platform/CObject.h"
#include "platform/Colour.h"

class CReport;

/// Cell kinds of a report column.
enum ReportCellKind : int {
    ReportCellText = 1,
    ReportCellNumber = 2,
    ReportCellImage = 3,
    ReportCellSeminar = 4,
    ReportCellCheckBox = 5,
    ReportCellDivision = 6,
    ReportCellNoSort = 7,
    ReportCellDateTime = 8,
    ReportCellSeminarName = 9,
    ReportCellStudentTimetable = 10,
};

/// The highlight fills of a row that carries the highlight flag.
inline constexpr COLORREF kReportHighlightSelected = RGB(0xEB, 0xFF, 0xC8);
inline constexpr COLORREF kReportHighlightUnselected = RGB(0xFF, 0x50, 0x50);

class CReportItem : public CObject {
    DECLARE_DYNAMIC(CReportItem)
public:
    /// The cell of the row showing pObject, in column nColumn of the grid.
    CReportItem(CReport* pReport, CObject* pObject, int nColumn);
    ~CReportItem() override;

    CReport* m_pReport;        ///< the grid (borrowed)
    CObject* m_pObject;        ///< the row's object (borrowed)
    int m_nColumn;             ///< the column the cell was created for
    std::string m_strCaption;  ///< the text the grid shows, sorts and exports

    int GetColumnKind() const;
    int GetColumnId() const;
    /// The object the column stands for (a subject of a seminar column); null for most.
    const CObject* GetColumnObject() const;
    /// The row is among the grid's selected rows.
    bool IsRowSelected() const;
    /// The row carries the highlight flag.
    bool IsRowHighlighted() const;

    /// Recomputes the caption from the row's object (the grid's text for the column id).
    virtual void RefreshCaption();
    /// Draws the cell over the row's background; false leaves it to the list's text drawing.
    virtual bool Draw(CDC& dc, const CRect& rc);
    /// This cell against another of the same column: negative when this one comes first.
    virtual int Compare(const CReportItem& other) const;
    virtual COLORREF GetBaseColour() const { return 0x010000; }
    /// The style name the spreadsheet export gives the cell; empty for none.
    virtual std::string GetExportStyle() const { return {}; }

protected:
    /// The highlight fill and the caption at the cell's bottom, narrowed by 4 and 2.
    void DrawHighlightedCaption(CDC& dc, const CRect& rc) const;
};

/// A picture name or a colour text ("#RRGGBB"): the swatch or the skin picture.
class CReportItemImage : public CReportItem {
    DECLARE_DYNAMIC(CReportItemImage)
public:
    using CReportItem::CReportItem;
    std::string m_strImage;
    void RefreshCaption() override;
    bool Draw(CDC& dc, const CRect& rc) override;
    int Compare(const CReportItem& other) const override;
};

/// The list's check box; no caption of its own, all cells equal.
class CReportItemCheckBox : public CReportItem {
    DECLARE_DYNAMIC(CReportItemCheckBox)
public:
    using CReportItem::CReportItem;
    void RefreshCaption() override {}
    bool Draw(CDC& /*dc*/, const CRect& /*rc*/) override { return false; }
};

/// The year, month, day, hour, minute and second a date and time text gives (day, month and
/// year in the order the text's separators tell: "2026-09-01", "1.9.2026", "9/1/2026"); a
/// field the text does not hold is -1.
std::array<int, 6> ReadReportDateTime(const std::string& text);
/// Kind 8: the difference of the first field that differs, 0 when all agree.
int CompareReportDateTimes(const std::string& a, const std::string& b);
/// Removes every occurrence of the folder from the name (the image cells keep the short name).
std::string StripReportFolder(std::string name, const std::string& folder);
