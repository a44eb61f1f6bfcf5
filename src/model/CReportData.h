#pragma once
// CReportData: a report layout, the columns a table of records shows (id, width, header
// and footer texts) and how the table is framed and coloured. Legends of print designs
// draw it as a printed table; list dialogs hand it to the report grid, which takes its
// columns, widths, captions and sort settings from it. Its XML form is the children of one
// element (a legend writes it as "Reportdata").

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/CDC.h"
#include "platform/Colour.h"

class CRokObject;
class XMLNode;

class CReportDataColumn {
public:
    int nID = -1;
    int nWidth = -1;                       ///< printed: a weight; grid: percent (-1: 10 % and autosize)
    std::string strUserHeaderName = "{}";  ///< "{}": the default caption
    std::string strUserFooterName;         ///< "{}": none, "{sum}": the column's total
    std::string strScreenCaption;          ///< grid only; "*" gives an empty caption
    int nSort = -1;                        ///< grid only: -1 not sorted, 1 decreasing, else increasing

    void ExchangeXml(XMLNode& node, bool bWrite);
};

class CReportData {
public:
    std::vector<std::unique_ptr<CReportDataColumn>> m_Columns;
    int m_nDrawBorders = 3;
    int m_nDrawMainBorder = 10;
    bool m_bPrintHeader = true;
    bool m_bPrintFooter = false;
    bool m_bSummaryBellow = false;
    bool m_bGroupBySubject = false;
    int m_nHeaderHeight = -1;
    int m_nFooterHeight = -1;
    int m_nPadding[3][2] = {{0, 0}, {0, 0}, {0, 0}};
    COLORREF m_ColorHeader = 0xFFFFFF;
    COLORREF m_ColorFooter = 0xFFFFFF;
    COLORREF m_ColorOdd = 0xFFFFFF;
    COLORREF m_ColorEven = 0xFFFFFF;
    COLORREF m_fontColorLegenda = 0;
    COLORREF m_fontColorFooter = 0;
    COLORREF m_fontColorHeader = 0;
    const CRokObject* m_pCaptionSource = nullptr;  ///< not owned, not stored
    bool m_bMHodina = false;
    /// The text of a body cell when set (a lesson legend's lesson descriptors); null or an
    /// empty answer: the row's own column text.
    std::function<std::string(const CRokObject* pRow, int nId)> m_rowText;

    CReportDataColumn* AddColumn(int nId, int nWidth = -1);
    const CReportDataColumn* FindColumn(int nId) const;
    void ExchangeXml(XMLNode& node, bool bWrite);
    /// The untranslated header text of the column.
    std::string GetHeaderText(int nId, const CRokObject* pSource) const;
    /// The untranslated footer text of the column over the rows ("{sum}": their total).
    std::string GetFooterText(int nId, const std::vector<const CRokObject*>& rows) const;

    /// Draws the table into the rectangle: header, the rows spread over nBlocks side-by-side
    /// blocks, footer, inner lines and frames.
    void Draw(CDC& dc, int nBlocks, const std::vector<const CRokObject*>& rows, const FontSpec& body,
              const FontSpec& header, const FontSpec& footer, const CRect& rect);
    void DrawRow(CDC& dc, const CRokObject* pRow, const std::vector<const CRokObject*>& rows, bool bHeader,
                 bool bFooter, const CRect& rc);
    /// Rows per block for a row count (at least 1).
    static int RowsPerBlock(int nCount, int nBlocks);
};

/// A decimal number with "," or "." as the separator; 0 for a text that is none.
double ParseDecimalText(const std::string& text);
