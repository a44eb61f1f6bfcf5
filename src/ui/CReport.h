#pragma once
// CReport: the report grid, the program's list of objects with one column per property.
// It is the report list (CListCtrlEx) with columns that know their property id and cell
// kind, rows that know their object, columns and sort settings taken from a report layout,
// shading by display position (white, then the alternate colour), grey inactive rows,
// summary records kept first when sorting, and export as a SpreadsheetML worksheet or as
// comma-separated text.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/CListCtrlEx.h"

class CReportData;
class CRokObject;
class XMLNode;

/// Cell kinds of a report column.
enum ReportCellKind : int {
    ReportCellText = 1,
    ReportCellNumber = 2,
    ReportCellImage = 3,
    ReportCellCheckBox = 5,
    ReportCellNoSort = 7,
    ReportCellDateTime = 8,
};

/// The alternate row colour ("ReportAlternateColor").
inline constexpr COLORREF kReportAlternateColor = RGB(245, 245, 245);

class CReport : public CListCtrlEx {
public:
    CReport();

    struct SColumn {
        int nID = 0;
        int nKind = ReportCellText;
        std::string strCaption;  ///< as given (a text id or plain text)
        bool bAutoSize = false;
        const CObject* pObject = nullptr;
    };
    struct SRowInfo {
        bool bInactive = false;
        COLORREF clrBack = 0xFFFFFF;  ///< 0xFFFFFF: none
    };

    bool m_bDescriptorMode = false;
    /// The text of an object's cell for a column id; by default the record's column text.
    std::function<std::string(const CObject*, int)> m_cellText;

    /// Appends a column; the shown caption is the translated caption.
    int AddColumn(int nId, const std::string& caption, int nKind = ReportCellText, bool bAutoSize = false,
                  int nWidth = 100);
    const SColumn& GetReportColumn(int nCol) const { return m_reportColumns[static_cast<std::size_t>(nCol)]; }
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
    /// The objects of the selected rows, in display order.
    std::vector<CObject*> GetSelectedObjects() const;
    CObject* GetFirstSelectedObject() const;
    void SelectObject(const CObject* pObject);
    /// Sorts the rows by the sort keys, summary records first.
    void SortRows() override;

    SRowInfo& RowInfo(int nItem) { return m_rowInfo[GetItemData(nItem)]; }
    COLORREF GetRowBackground(int nItem) const override;
    COLORREF GetRowTextColour(int nItem) const override;

    // --- export ---------------------------------------------------------------------------------
    /// Rows in the order they were added, columns in creation order.
    std::string ExportAsText(const std::string& suffix) const;
    /// A SpreadsheetML workbook with one worksheet of the grid (header row "Bold", data rows
    /// 1, 3, 5 ... "AlternateRow", first cells "Bold", number columns typed "Number").
    std::unique_ptr<XMLNode> ExportToXml(const std::string& sheetName) const;
    /// Asks for a file and writes the workbook; false when cancelled or not written (told).
    bool ExportToFile(const std::string& sheetName);

private:
    std::string CellText(const CObject* pObject, int nCol) const;
    void RefreshRow(int nItem);

    std::vector<SColumn> m_reportColumns;
    std::vector<CObject*> m_addedOrder;
    std::map<const CObject*, SRowInfo> m_rowInfo;
};
