#pragma once
// CListCtrlEx: the program's report-style list, drawn row by row through CDC, with
// its header CHeaderCtrlEx. Rows carry the object they show (usually a school-year
// record) as item data; the owner configures what is drawn through the public m_
// fields before it fills the rows: shaded alternate rows, rows marked in one of two
// colours, colour boxes, row icons, miniature cards of lessons, availability grids
// and week/term patterns in given columns. Clicking a header sorts by one or more
// columns (Ctrl+click adds a key); the header shows each key's direction and rank.
//
// The list keeps its rows, columns and states itself (no window behind it) and is
// attached to an owner-drawn control of a dialog, which paints it through OnPaint
// and feeds it mouse and key events. It tells the dialog about clicks, double
// clicks, selection and check changes with the list-view notification codes; the
// details of the last one are in GetNotifyItem / GetNotifySubItem.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/CDC.h"
#include "platform/CObject.h"
#include "platform/Colour.h"
#include "platform/DialogModel.h"
#include "platform/Geometry.h"
#include "ui/CHeaderCtrlEx.h"

class CListCtrlEx;
class CRokObject;

// --- list-view values (the framework's) --------------------------------------------------------

inline constexpr int LVCFMT_LEFT = 0;
inline constexpr int LVCFMT_RIGHT = 1;
inline constexpr int LVCFMT_CENTER = 2;
inline constexpr int LVCFMT_JUSTIFYMASK = 3;

inline constexpr unsigned LVIS_FOCUSED = 0x0001;
inline constexpr unsigned LVIS_SELECTED = 0x0002;
inline constexpr unsigned LVIS_CUT = 0x0004;
inline constexpr unsigned LVIS_DROPHILITED = 0x0008;
inline constexpr unsigned LVIS_STATEIMAGEMASK = 0xF000;
constexpr unsigned INDEXTOSTATEIMAGEMASK(unsigned i) { return i << 12; }

inline constexpr int LVIR_BOUNDS = 0;
inline constexpr int LVIR_ICON = 1;
inline constexpr int LVIR_LABEL = 2;

/// Notification codes sent to the dialog (CDialogControl::Notify).
inline constexpr int NM_CLICK = -2;
inline constexpr int NM_DBLCLK = -3;
inline constexpr int NM_RCLICK = -5;
inline constexpr int LVN_ITEMCHANGED = -101;
inline constexpr int LVN_COLUMNCLICK = -108;
inline constexpr int LVN_ENDSCROLL = -181;
/// Sent once after a user action (click, key) changed or confirmed the selection.
inline constexpr int NM_LIST_SELCHANGED = -1101;

/// The system colours the lists draw with.
namespace ListColours {
inline constexpr COLORREF kWindow = RGB(255, 255, 255);
inline constexpr COLORREF kHighlight = RGB(0, 120, 215);
inline constexpr COLORREF kHighlightText = RGB(255, 255, 255);
inline constexpr COLORREF kButtonFace = RGB(240, 240, 240);
inline constexpr COLORREF kButtonHighlight = RGB(255, 255, 255);
inline constexpr COLORREF kButtonShadow = RGB(160, 160, 160);
inline constexpr COLORREF kEvenRow = RGB(245, 245, 245);
}  // namespace ListColours

/// The report list.
class CListCtrlEx : public CObject, public IOwnerDrawControl {
    DECLARE_DYNAMIC(CListCtrlEx)
public:
    CListCtrlEx();
    ~CListCtrlEx() override;
    CListCtrlEx(const CListCtrlEx&) = delete;
    CListCtrlEx& operator=(const CListCtrlEx&) = delete;

    // --- configuration (public as the owners set them) ---------------------------------------
    bool m_bColorBoxes = false;            ///< colour box for every record (else teachers only)
    std::string m_strIconPicture;          ///< the row icon's picture file; empty: none
    CHeaderCtrlEx m_header;
    bool m_bCardMode = false;              ///< the icon area shows a miniature card of the row's lesson
    bool m_bPartnerMarks = false;          ///< the icon only for rows whose data is in the partner list
    CListCtrlEx* m_pPartnerList = nullptr;
    std::vector<int> m_sortKeys;           ///< column c increasing, c + 1000 decreasing; first key first
    std::vector<int> m_rowMarks1;          ///< one entry per row, 1 marks the row (m_crMark1)
    std::vector<int> m_rowMarks2;          ///< one entry per row, 1 marks the row (m_crMark2)
    bool m_bSortOnClick = false;
    /// A column of a fixed width that is narrower than its heading (its margins and, with
    /// m_bSortOnClick, the sort mark) widens to it at each paint, so that a heading of another
    /// language shows whole; a width the user dragged stays.
    bool m_bHeadingsWhole = false;
    COLORREF m_crMark1 = RGB(255, 179, 174);
    COLORREF m_crMark2 = RGB(0, 179, 174);
    /// Sub-item with the record's time-off miniature; -1: sub-item 3 for rooms, classes and
    /// subjects; kNoTimeOffColumn: none.
    int m_nTimeOffColumn = -1;
    static constexpr int kNoTimeOffColumn = -2;
    int m_nWeeksColumn = -1;               ///< sub-item with a lesson's week pattern
    int m_nTermsColumn = -1;               ///< sub-item with a lesson's term pattern
    int m_nIconColumn = -1;                ///< sub-item with a lesson's or room's marks
    int m_nPictureNameColumn = -1;         ///< sub-item whose text names a skin picture, drawn as it
    int m_nPictureNameColumn2 = -1;        ///< a second such sub-item
    int m_nPictureNameColumn3 = -1;        ///< a third such sub-item
    std::vector<COLORREF> m_rowColours;    ///< one per row: the row's own background (used when sized to the rows)
    std::vector<int> m_rowStruckOut;       ///< one per row: 1 draws a line through the row's texts
    std::string m_strEmptyText;            ///< drawn centred when the list has no rows; empty: nothing
    /// The last column takes the width the others leave of the client (never less than its
    /// own width), so the header and the rows reach the right edge.
    bool m_bFillLastColumn = false;
    /// Columns whose texts, when the column is too narrow for them (they end in "..."), show
    /// whole in the tooltip over the cell.
    std::vector<int> m_toolTipColumns;

    static constexpr int kDecreasing = 1000;
    static constexpr int kMaxItemText = 259;

    // --- the control ---------------------------------------------------------------------------
    /// Attaches the list to an owner-drawn control of the dialog; false when it is missing.
    bool Attach(CDialog* pDialog, int nId);
    CDialogControl* GetControl() const { return m_pControl; }
    int GetDlgCtrlID() const;
    /// Asks the dialog to paint the list again.
    void Invalidate();

    // --- columns ------------------------------------------------------------------------------------
    int InsertColumn(int nCol, const std::string& heading, int nFormat = LVCFMT_LEFT, int nWidth = 80);
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    /// The column's format and width; false when there is no such column.
    bool GetColumn(int nCol, int* pFormat, int* pWidth) const;
    /// A width the program or the user chose: the column keeps it (IsColumnWidthSet).
    bool SetColumnWidth(int nCol, int nWidth);
    /// SetColumnWidth or a drag of the heading's edge gave the column its width.
    bool IsColumnWidthSet(int nCol) const;
    /// Gives the fill column (m_nFillColumn) what the others leave of the client area.
    void FitFillColumn();
    std::string GetColumnHeading(int nCol) const;
    void SetColumnHeading(int nCol, const std::string& heading);
    /// Header item format (HDF_ flags) and writing it back.
    unsigned GetHeaderFormat(int nCol) const;
    void SetHeaderFormat(int nCol, unsigned nFormat);
    void DeleteAllColumns();

    // --- rows -------------------------------------------------------------------------------------
    int GetItemCount() const { return static_cast<int>(m_rows.size()); }
    /// Inserts a row at the index (past the end: appended); answers its index.
    int InsertItem(int nItem, const std::string& text, int nImage = 0);
    bool DeleteItem(int nItem);
    void DeleteAllItems();
    bool SetItemText(int nItem, int nSubItem, const std::string& text);
    std::string GetItemText(int nItem, int nSubItem) const;
    bool SetItemData(int nItem, CObject* pData);
    CObject* GetItemData(int nItem) const;
    /// The row's data as a school-year record, or null.
    CRokObject* GetItemRecord(int nItem) const;
    int GetItemImage(int nItem) const;
    bool SetItemState(int nItem, unsigned nState, unsigned nMask);
    unsigned GetItemState(int nItem, unsigned nMask) const;
    /// Check boxes (state images 1 unchecked, 2 checked).
    void SetCheckBoxes(bool bOn) { m_bCheckBoxes = bOn; }
    bool HasCheckBoxes() const { return m_bCheckBoxes; }
    bool SetCheck(int nItem, bool bCheck);
    bool GetCheck(int nItem) const;
    std::vector<int> GetSelectedItems() const;
    int GetSelectedCount() const { return static_cast<int>(GetSelectedItems().size()); }
    /// Selects exactly these rows (program change: no notification).
    void SelectItems(const std::vector<int>& items);
    int GetFocusedItem() const;
    /// The small image list's size (0 wide: none); it sizes the icon area and the rows.
    void SetSmallImageSize(int cx, int cy);

    // --- state of the window ---------------------------------------------------------------------------
    bool m_bHasFocus = false;  ///< a list of no dialog: whether it has the focus (see HasFocus)
    bool m_bShowSelAlways = false;
    int m_nHeaderHeight = 20;
    int m_nRowHeight = 20;
    int m_nTopIndex = 0;                  ///< first row shown
    int m_nScrollX = 0;                   ///< pixels the columns are scrolled to the left
    CRect m_clientRect{0, 0, 400, 300};   ///< set by OnPaint and Attach
    /// A column that takes the width the other columns leave of the client area (the area a
    /// shown scroll bar leaves), at least m_nFillMinWidth; -1 for none. Set again at each paint.
    int m_nFillColumn = -1;
    int m_nFillMinWidth = 0;

    /// Row rectangles in client coordinates (LVIR_BOUNDS, LVIR_ICON, LVIR_LABEL).
    CRect GetItemRect(int nItem, int nCode) const;
    /// Row under the point (client coordinates), -1 for none; pSubItem gets the column.
    int HitTest(const CPoint& point, int* pSubItem = nullptr) const;

    // --- sorting ------------------------------------------------------------------------------------------
    /// Updates m_sortKeys for a click on the column; does not sort.
    void SortByColumn(int nColumn, bool bAddKey);
    /// The sort comparison of two rows by m_sortKeys: -1, 0 or 1.
    static int CompareItems(int nIndex1, int nIndex2, CListCtrlEx* pList);
    /// Sorts the rows with the comparison (stable: equal rows keep their order).
    void SortItemsEx(const std::function<int(int, int)>& compare);
    /// Sorts the rows by m_sortKeys (report grids keep their summary rows first).
    virtual void SortRows();
    /// A header click: with m_bSortOnClick updates the keys, sorts, tells the dialog
    /// (LVN_ENDSCROLL) and answers true (handled); otherwise false.
    bool OnColumnClick(int nSubItem, bool bCtrl);

    // --- marks and pictures ------------------------------------------------------------------------------
    /// Both mark arrays sized to the row count, all 0.
    void ResetItemMarks();
    void SetBackgroundPicture(const std::string& file);
    /// The focus came: the focused and selected rows are drawn again.
    void OnSetFocus();
    void OnKillFocus();
    /// Whether the list has the keyboard focus: in a dialog, whether the dialog's focus is on
    /// its control (whichever way it came: a click, Tab, the dialog's first focus); a list of
    /// no dialog keeps m_bHasFocus.
    bool HasFocus() const;

    // --- drawing ---------------------------------------------------------------------------------------------
    /// The background and text colour of a row that is neither selected nor marked.
    virtual COLORREF GetRowBackground(int nItem) const;
    virtual COLORREF GetRowTextColour(int nItem) const;
    /// The background and text colour of a selected row.
    COLORREF m_crHighlight = ListColours::kHighlight;
    COLORREF m_crHighlightText = ListColours::kHighlightText;
    /// A row's height in pixels (m_nRowHeight unless a subclass keeps heights per row).
    virtual int GetItemHeight(int nItem) const;
    /// Lets a cell draw itself over the row's background: true when it did (the list then
    /// draws nothing more in it).
    virtual bool DrawCell(CDC& dc, int nItem, int nCol, const CRect& rc, bool bHighlight);
    /// Lets a column paint its own heading: true when it did.
    virtual bool DrawColumnHeader(CDC& dc, int nCol, const CRect& rc);
    /// Called at each paint with the paint's DC (its font) before the fill column is sized:
    /// a subclass sizes its columns here (report grids: auto-size columns).
    virtual void FitColumns(const CDC& dc);
    /// With m_bHeadingsWhole: widens the columns that FitColumns does not size (bSized gives
    /// those) to their headings.
    void WidenColumnsToHeadings(const CDC& dc, const std::function<bool(int)>& bSized);
    /// Pixels before a cell's text in the column (column 0: the check box and icon areas).
    int ColumnTextInset(int nCol) const;
    /// Counts every change of a text, row or column: equal counts, equal texts.
    std::uint64_t GetTextsVersion() const { return m_nTextsVersion; }
    /// Draws one row (m_nItemId) into the DC.
    void DrawItem(CDrawItemStruct& dis);
    void OnPaint(CDC& dc, const CRect& client) override;
    bool OnMouse(const CControlMouseEvent& event) override;
    bool OnKey(const CControlKeyEvent& event) override;
    bool GetVScrollInfo(CScrollInfo& info) const override;
    void OnVScroll(int nPos) override;
    /// A horizontal scroll bar when the columns are wider than the control.
    bool GetHScrollInfo(CScrollInfo& info) const override;
    void OnHScroll(int nPos) override;
    /// The header's tooltip over a heading (the full heading text); over a cell of one of
    /// m_toolTipColumns that the last paint cut, the cell's whole text; empty elsewhere.
    std::string GetToolTipText(const CPoint& point) const override;
    /// Rows that fit whole below the header from the first row shown (at least 1), each of its
    /// own height (GetItemHeight).
    int GetCountPerPage() const;
    /// Scrolls as little as needed for the row to show whole.
    void EnsureVisible(int nItem);

    // --- notifications ---------------------------------------------------------------------------------------
    int GetNotifyItem() const { return m_nNotifyItem; }
    int GetNotifySubItem() const { return m_nNotifySubItem; }
    /// For NM_RCLICK: the point of the click, in the columns' coordinates (scrolling added).
    CPoint GetNotifyPoint() const { return m_ptNotify; }
    /// For LVN_ITEMCHANGED: the state bits before and after.
    unsigned GetNotifyOldState() const { return m_nNotifyOldState; }
    unsigned GetNotifyNewState() const { return m_nNotifyNewState; }

private:
    struct Column {
        std::string strHeading;
        int nFormat = LVCFMT_LEFT;
        int nWidth = 80;
        unsigned nHeaderFormat = HDF_LEFT;
        bool bWidthSet = false;  ///< SetColumnWidth or the user's drag gave the width
    };
    struct Row {
        std::vector<std::string> texts;
        CObject* pData = nullptr;
        unsigned nState = 0;
        int nImage = 0;
    };

    int ColumnLeft(int nCol) const;
    /// The cells (row, column) of m_toolTipColumns the last paint showed cut.
    std::vector<std::pair<int, int>> m_cutCells;

protected:
    /// Sets the width a layout computed (the column stays free: IsColumnWidthSet unchanged).
    void PlaceColumnWidth(int nCol, int nWidth);
private:
    /// The width a column is drawn with (the last one wider with m_bFillLastColumn).
    int ShownColumnWidth(int nCol) const;
    /// The top of the row in client coordinates (rows above the first shown: above the header).
    int RowTop(int nItem) const;
    int StateImageWidth() const { return m_bCheckBoxes ? 16 : 0; }
    /// Rows that fit whole below the header from row nFirst on (at least 1).
    int RowsFittingFrom(int nFirst) const;
    /// The first row shown when the rows up to nLast fill the list and nLast is the last one
    /// shown whole (nLast itself when it alone is higher than the list).
    int FirstRowEndingAt(int nLast) const;
    void Notify(int nCode, int nItem, int nSubItem, unsigned nOld = 0, unsigned nNew = 0);
    void SetSelection(int nItem, unsigned nMods);
    void ChangeState(int nItem, unsigned nState, unsigned nMask, bool bNotify);
    void DrawCheckBox(CDC& dc, const CRect& at, bool bChecked) const;
    void DrawIconArea(CDC& dc, int nItem, const CRect& rcIcon, COLORREF crRow, COLORREF crBack) const;
    void DrawCard(CDC& dc, CRokObject* pRecord, CRect rcIcon, bool bHighlight, COLORREF crRow) const;
    void DrawColumn(CDC& dc, int nItem, int nCol, const CRect& rc, bool bHighlight, CRokObject* pRecord);
    bool DrawPattern(CDC& dc, const CRect& rc, const CObject* pEntry) const;
    std::string IconPathFor(const CRokObject* pRecord) const;

    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    bool m_bCheckBoxes = false;
    int m_nSmallImageCx = 0;
    int m_nSmallImageCy = 0;
    int m_nAnchor = -1;
    int m_nResizeColumn = -1;      ///< the column whose right edge is being dragged
    int m_nResizeGrab = 0;         ///< where the drag began, less the column's width then
    CDialog* m_pDialog = nullptr;
    CDialogControl* m_pControl = nullptr;
    int m_nNotifyItem = -1;
    CPoint m_ptNotify;
    int m_nNotifySubItem = -1;
    unsigned m_nNotifyOldState = 0;
    unsigned m_nNotifyNewState = 0;
    std::uint64_t m_nTextsVersion = 0;
};

/// Index of the first row whose item data is the object; 0 when none has it.
int FindListItemByData(const CListCtrlEx& list, const CObject* pData);
/// The text as it fits the width with the margin: unchanged when it fits, else cut at the
/// end (at least one character kept) and ended with "...". Measured in the DC's font.
std::string FitTextToWidth(const CDC& dc, const std::string& text, int nWidth, int nMargin);
/// Draws a record's availability grid (days by periods of its first term and week) into
/// the rectangle: available cells green, cells available if necessary yellow, others red.
void DrawVolnoGrid(CDC& dc, const CRect& rect, const CObject* pRecord);
