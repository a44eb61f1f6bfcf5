#pragma once
// The planner's list: rows of up to 15 cells with texts, colours and sort keys, sorted by a
// list of sort columns; columns with a look (width, short names, alignment) and a cell kind
// (text, check, button, named image). CZTable is the component that shows the list in the
// planner's component tree: a header row and the rows, drawn from the skin.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Defs.h"
#include "substitutions/planner/ZComponent.h"

class CZBitmap;
class CPozadie;
class XMLNode;

/// The stored look of one column of one list mode.
struct CZColumnLook {
    int m_nListType = 0;
    int m_nKind = 0;
    int m_nWidth = 100;
    int m_nShortNames = 1;
    int m_nAlign = 3;
    int m_nOrder = 0;
    std::string m_strBitmapSet;
};

/// One key of the sort order: the column and its direction (1: smallest key first).
struct CZSortColumn {
    int m_nColumn = 0;
    int m_nDirection = 1;
    friend bool operator==(const CZSortColumn&, const CZSortColumn&) = default;
};

/// The sort key of a cell: a text (compared by the locale's collation) or a number.
struct CZSortValue {
    std::string m_strText;
    int m_nNumber = 0;
    bool m_bText = true;
    void SetNumber(int n) {
        m_nNumber = n;
        m_strText.clear();
        m_bText = false;
    }
    int Compare(const CZSortValue& other) const;
};

/// The values of a state column and their pictures, read from the skin's "column" elements.
struct CZColumnBitmapValues {
    std::string m_strName;
    std::vector<std::string> m_values;
    std::vector<std::unique_ptr<CZBitmap>> m_pictures;
    void LoadFromSkin(const XMLNode* pElement, const class CZSkin* pSkin);
};

enum ZCellKind { ZCellText = 0, ZCellCheck = 1, ZCellButton = 2, ZCellImage = 4 };

class CZList {
public:
    static constexpr int kMaxRows = 1000;
    static constexpr int kMaxColumns = 15;
    static constexpr int kRowHeight = 20;
    static constexpr int kHeaderHeight = 23;

    CZList();
    ~CZList();

    struct SColumn {
        std::string m_strHeader;
        int m_nWidth = 40;
        CZColumnLook* m_pLook = nullptr;
        int m_nCellKind = ZCellText;
        int m_nCode = 0;
        std::string m_strPictureA, m_strPictureB;  ///< skin image names of check and button cells
        const CZColumnBitmapValues* m_pBitmapValues = nullptr;
        /// The column grows to its widest text (rows with a record only), up to kMaxFitWidth.
        bool m_bFitTexts = false;
    };
    /// The widest a column grows to its texts; a longer text ends in "...".
    static constexpr int kMaxFitWidth = 220;

    /// A column with the look's width (0 gives 40); the look's order becomes the index.
    void AddColumn(int nIndex, const std::string& header, CZColumnLook* pLook);
    void DeleteAllColumns() { m_columns.clear(); }
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    SColumn& Column(int n) { return m_columns[static_cast<std::size_t>(n)]; }
    const SColumn& Column(int n) const { return m_columns[static_cast<std::size_t>(n)]; }

    /// Column 0 adds the row (at most kMaxRows); the sort key becomes the text.
    void SetCellText(int nRow, int nColumn, const std::string& text);
    void SetCellCheck(int nRow, int nColumn, bool bSet);
    void SetSortNumber(int nRow, int nColumn, int nNumber);
    void SetCellColour(int nRow, int nColumn, COLORREF colour);
    const std::string& GetCellText(int nRow, int nColumn) const;
    COLORREF GetCellColour(int nRow, int nColumn) const;
    const CZSortValue& GetSortValue(int nRow, int nColumn) const;
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    void SetItemData(int nRow, void* pData) { m_rows[static_cast<std::size_t>(nRow)].pData = pData; }
    void* GetItemData(int nRow) const {
        return nRow < 0 || nRow >= GetRowCount() ? nullptr : m_rows[static_cast<std::size_t>(nRow)].pData;
    }
    void SetRowState(int nRow, int nState) { m_rows[static_cast<std::size_t>(nRow)].nState = nState; }
    int GetRowState(int nRow) const { return m_rows[static_cast<std::size_t>(nRow)].nState; }
    /// Rows, row states and colours go; columns and sort columns stay.
    void ClearRows();

    void SwapRows(int a, int b);
    /// Exchange sort by the sort columns; rows with equal keys are never swapped.
    void Sort();
    /// The column's direction switches when it is a key already; otherwise it becomes the
    /// only key (or the last, with append), smallest first.
    void AddSortColumn(int nColumn, bool bAppend);
    void ClearSortColumns() { m_sortColumns.clear(); }
    std::vector<CZSortColumn> m_sortColumns;

    int m_nSelected = -1;
    int m_nTopRow = 0;
    int m_nLastSelected = -1;
    std::vector<std::unique_ptr<CPozadie>> m_rowBackgrounds;
    std::unique_ptr<CPozadie> m_pHeaderBackground;
    std::vector<std::unique_ptr<CZColumnBitmapValues>> m_bitmapValues;
    void LoadFromSkin(const class CZSkin* pSkin, const std::string& tableName);

private:
    struct SCell {
        std::string text;
        COLORREF colour = 0;
        CZSortValue key;
    };
    struct SRow {
        std::vector<SCell> cells = std::vector<SCell>(kMaxColumns);
        void* pData = nullptr;
        int nState = 0;
    };
    std::vector<SColumn> m_columns;
    std::vector<SRow> m_rows;
};

/// The list's place in the component tree; draws the header and the rows.
class CZTable : public CZAbstractLayout {
public:
    CZTable(IZOwner* pOwner, CZList& list, std::string name);
    void CalcPreferredSize() override { m_preferred = CSize(-200, -100); }
    void Paint(CDC& dc) override;

    /// The row at the point (client coordinates), -1 for none; the header answers -2.
    int HitRow(int x, int y) const;
    /// The column at the x, -1 for none.
    int HitColumn(int x) const;
    /// The cell's rectangle.
    CRect GetCellRect(int nRow, int nColumn) const;
    int GetVisibleRowCount() const;
    void SelectRow(int nRow);
    int GetSelectedRow() const { return m_list.m_nSelected; }
    void Clear() { m_list.ClearRows(); }

    CZList& m_list;
    std::string m_strName;
    bool m_bBusy = false;
    /// The skin image of a named-image cell: its picture file (16 px) for the cell text.
    std::function<std::string(const std::string& name)> m_fnImagePath;

    /// The room a header's sort mark takes at its right end, and the least space either side
    /// of a header's text.
    static constexpr int kSortMarkReserve = 10;
    static constexpr int kHeaderPadding = 3;
    /// Widens every column whose header (in the context's font, the header's bold one) would
    /// not fit whole beside a sort mark; no column is made narrower. Paint calls it.
    void FitHeaders(const CDC& dc);
    /// Widens each column that fits its texts to its widest text of a row with a record (in
    /// the context's font, the rows' one), with the cell's margins, never past kMaxFitWidth and
    /// never narrower than it is. Paint calls it.
    void FitTexts(const CDC& dc);

private:
    void DrawCell(CDC& dc, int nRow, int nColumn, const CRect& cell);
};
