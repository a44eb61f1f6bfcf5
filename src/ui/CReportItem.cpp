/*
 * Backs the cells of the report grid: a cell fetches its text from the grid, paints itself over
 * the row's background and ranks itself against another cell of its column. A cell stores borrowed
 * pointers, a column number and its text, so kind, id, selection and highlight are asked of the
 * grid at each call. RefreshCaption has to run before Draw or Compare, which work on the text it
 * stored. The helpers at the end turn date texts into comparable fields and shorten picture names.
 */
#include "ui/CReportItem.h"

#include <cctype>
#include <vector>

#include "core/Colour.h"
#include "core/StringUtil.h"
#include "ui/CReport.h"
#include "ui/SkinImage.h"

IMPLEMENT_DYNAMIC(CReportItem, CObject)
IMPLEMENT_DYNAMIC(CReportItemImage, CReportItem)
IMPLEMENT_DYNAMIC(CReportItemCheckBox, CReportItem)

CReportItem::CReportItem(CReport* pReport, CObject* pObject, int nColumn)
    : m_pReport(pReport), m_pObject(pObject), m_nColumn(nColumn) {}

CReportItem::~CReportItem() = default;

// GetReportColumn indexes without a check, so a missing grid or a column past the last one is
// caught here and counts as plain text.
int CReportItem::GetColumnKind() const {
    return m_pReport && m_nColumn < m_pReport->GetColumnCount() ? m_pReport->GetReportColumn(m_nColumn).nKind
                                                                : ReportCellText;
}

int CReportItem::GetColumnId() const {
    return m_pReport && m_nColumn < m_pReport->GetColumnCount() ? m_pReport->GetReportColumn(m_nColumn).nID : 0;
}

const CObject* CReportItem::GetColumnObject() const {
    return m_pReport && m_nColumn < m_pReport->GetColumnCount() ? m_pReport->GetReportColumn(m_nColumn).pObject
                                                                : nullptr;
}

bool CReportItem::IsRowSelected() const { return m_pReport && m_pReport->IsObjectSelected(m_pObject); }

bool CReportItem::IsRowHighlighted() const {
    const CReport::SRowInfo* pInfo = m_pReport ? m_pReport->FindRowInfo(m_pObject) : nullptr;
    return pInfo && pInfo->bHighlight;
}

void CReportItem::RefreshCaption() {
    if (m_pReport) m_strCaption = m_pReport->CellText(m_pObject, m_nColumn);
}

void CReportItem::DrawHighlightedCaption(CDC& dc, const CRect& rc) const {
    if (IsRowHighlighted())
        dc.FillSolidRect(rc, IsRowSelected() ? kReportHighlightSelected : kReportHighlightUnselected);
    // DT_BOTTOM takes effect only with DT_SINGLELINE; DT_NOPREFIX keeps an ampersand in the text
    // from becoming an underline.
    dc.DrawText(m_strCaption, CRect(rc.left + 4, rc.top + 2, rc.right - 4, rc.bottom),
                DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

bool CReportItem::Draw(CDC& dc, const CRect& rc) {
    // Plain rows keep the list's own text drawing.
    if (!IsRowHighlighted()) return false;
    dc.SetTextColor(RGB(0, 0, 0));
    DrawHighlightedCaption(dc, rc);
    return true;
}

int CReportItem::Compare(const CReportItem& other) const {
    switch (GetColumnKind()) {
    case ReportCellText:
    case ReportCellNumber:
    // Subtracting 2 maps a CompareNatural result of 2 to 0 (equal) and a smaller one to a negative
    // value (this cell first).
    case ReportCellDivision: return CompareNatural(m_strCaption, other.m_strCaption) - 2;
    case ReportCellDateTime: return CompareReportDateTimes(m_strCaption, other.m_strCaption);
    default: return 0;
    }
}

// --- pictures and colour swatches ---------------------------------------------------------------

void CReportItemImage::RefreshCaption() {
    m_strImage = m_pReport ? m_pReport->CellText(m_pObject, m_nColumn) : std::string();
    // An empty caption keeps the picture name or colour code from being shown as text.
    m_strCaption.clear();
}

// Returns true on every path, even with nothing to paint, so the list does not draw text of its
// own. The shortened name stays in m_strImage until the next refresh.
bool CReportItemImage::Draw(CDC& dc, const CRect& rc) {
    const CRect at(rc.left + 2, rc.top + 2, rc.right - 2, rc.bottom - 2);
    if (m_pReport) m_strImage = StripReportFolder(m_strImage, m_pReport->m_strProgramFolder);
    if (m_strImage.empty()) return true;
    COLORREF colour = 0;
    if (m_strImage[0] == '#') {
        if (!HexToColour(m_strImage, colour)) return true;
        dc.FillSolidRect(at, colour);
        dc.MoveTo(at.left, at.top);
        dc.LineTo(at.right, at.top);
        dc.LineTo(at.right, at.bottom);
        dc.LineTo(at.left, at.bottom);
        dc.LineTo(at.left, at.top);
        return true;
    }
    DrawPictureFileInto(dc, ResolveSkinImage(m_strImage, 16), at, true, false);
    return true;
}

int CReportItemImage::Compare(const CReportItem& other) const {
    const auto* pOther = DynamicDowncast<CReportItemImage>(&other);
    if (GetColumnKind() != ReportCellImage || !pOther) return 0;
    return CompareNatural(m_strImage, pOther->m_strImage) - 2;
}

// --- helpers -------------------------------------------------------------------------------------------

std::array<int, 6> ReadReportDateTime(const std::string& text) {
    std::array<int, 6> fields{-1, -1, -1, -1, -1, -1};
    std::vector<int> numbers;
    char cDateSep = 0;
    // Gathers the digit runs in order: "1.9.2026 8:05" gives 1, 9, 2026, 8, 5 with '.' as
    // separator, and so the fields 2026, 9, 1, 8, 5, -1.
    for (std::size_t i = 0; i < text.size();) {
        if (std::isdigit(static_cast<unsigned char>(text[i]))) {
            int n = 0;
            std::size_t nDigits = 0;
            // Nine digits fit an int; the rest of a longer run starts the next number.
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && nDigits < 9) {
                n = n * 10 + (text[i] - '0');
                ++i;
                ++nDigits;
            }
            numbers.push_back(n);
            // Looks just behind the first two numbers, so a mark further on cannot change the
            // order of the date parts.
            if (numbers.size() <= 2 && i < text.size() && (text[i] == '-' || text[i] == '.' || text[i] == '/') &&
                cDateSep == 0)
                cDateSep = text[i];
        } else {
            ++i;
        }
    }
    // A date needs its three parts; without them the text is no date.
    if (numbers.size() < 3 || cDateSep == 0) return fields;
    int nYear = numbers[0];
    int nMonth = numbers[1];
    int nDay = numbers[2];
    if (cDateSep == '.') {
        nDay = numbers[0];
        nMonth = numbers[1];
        nYear = numbers[2];
    } else if (cDateSep == '/') {
        nMonth = numbers[0];
        nDay = numbers[1];
        nYear = numbers[2];
    }
    // An impossible month or day voids the whole text, its time included.
    if (nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31) return fields;
    fields[0] = nYear;
    fields[1] = nMonth;
    fields[2] = nDay;
    for (std::size_t k = 3; k < numbers.size() && k < 6; ++k) fields[k] = numbers[k];
    return fields;
}

int CompareReportDateTimes(const std::string& a, const std::string& b) {
    const std::array<int, 6> fa = ReadReportDateTime(a);
    const std::array<int, 6> fb = ReadReportDateTime(b);
    // Texts without a date are -1 throughout and come before dated ones; likewise a date without a
    // time comes before the same date at midnight (-1 against 0).
    for (std::size_t i = 0; i < fa.size(); ++i)
        if (fa[i] != fb[i]) return fa[i] - fb[i];
    return 0;
}

std::string StripReportFolder(std::string name, const std::string& folder) {
    // An empty folder would be found at every position and erase nothing, so the loop below would
    // not end.
    if (folder.empty()) return name;
    for (std::size_t at = name.find(folder); at != std::string::npos; at = name.find(folder, at))
        name.erase(at, folder.size());
    return name;
}
