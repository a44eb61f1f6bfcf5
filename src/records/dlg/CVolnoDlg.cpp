/*
 * Edits one time-off grid through a working array of display values. CVolnoDlg builds the control
 * and CVolnoCtrl::Create loads the first block. Mouse and keys then change the array alone, and
 * StoreBlock translates it back into the grid. Every switch of term or week must store before it
 * loads, because LoadBlock overwrites both the array and the masks that say where it belongs.
 * Columns count from the grid's first valid period, so grid calls and period labels add
 * m_nFirstPeriod. Cancel drops just the edits made since the last store.
 */
#include "records/dlg/CVolnoDlg.h"

#include <algorithm>
#include <string>

#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "model/CRokObject.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CSuplVolno.h"
#include "records/CTrieda.h"
#include "records/CVolno.h"
#include "ui/CVyberDlg.h"
#include "ui/SkinImage.h"

IMPLEMENT_DYNAMIC(CVolnoDlg, CMLDialog)

namespace {

/// Pixels of a dialog unit across and down (an 8-point dialog font).
constexpr double kVolnoDluX = 1.5;
constexpr double kVolnoDluY = 1.625;

// The static's initialiser runs on the first call only, so each dialog can call this without
// registering the template again. The legend texts set here suit ordinary grids; OnInitDialog
// replaces them for a substitution grid.
void RegisterVolnoTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_VOLNO;
        t.m_strCaption = "#1118";
        t.m_controls = {
            {IDC_VOLNO_GRID, EControlKind::OwnerDraw, "", "", 0, DCS_NOTRANSLATE},
            {IDC_VOLNO_PICTURE1, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE},
            {IDC_VOLNO_LEGEND1, EControlKind::Static, "#1120", "", 0, DCS_SAMEROW},
            {IDC_VOLNO_PICTURE2, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE | DCS_SAMEROW},
            {IDC_VOLNO_LEGEND2, EControlKind::Static, "#1121", "", 0, DCS_SAMEROW},
            {IDC_VOLNO_PICTURE3, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE | DCS_SAMEROW},
            {IDC_VOLNO_LEGEND3, EControlKind::Static, "#1122", "", 0, DCS_SAMEROW},
            {IDC_VOLNO_TERMS, EControlKind::DropDownList, "", "#3327"},
            {IDC_VOLNO_SAME_TERMS, EControlKind::Check, "#3675", "", 0, DCS_SAMEROW},
            {IDC_VOLNO_WEEKS, EControlKind::DropDownList, "", "#1608"},
            {IDC_VOLNO_SAME_WEEKS, EControlKind::Check, "#3674", "", 0, DCS_SAMEROW},
            {-1, EControlKind::Static, "#6450"},
            {IDC_VOLNO_COPY, EControlKind::Button, "#1216"},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1007"},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

/// A legend picture: the skin picture of a state, fitted into the control.
class CVolnoLegendPicture : public IOwnerDrawControl {
public:
    std::string m_strName;
    void OnPaint(CDC& dc, const CRect& client) override {
        DrawPictureFileInto(dc, ResolveSkinImage(m_strName, 16), client, true, false);
    }
    CSize GetPreferredSize() const override { return CSize(18, 18); }
};

// Maps a display value to a picture name; an empty name means that nothing is drawn, which also
// covers values out of range. The same number differs by grid: 1 is "must_be" in a substitution
// grid, "question" in an ordinary one and blank in a relation grid, while 2 is "no" in all three.
const char* VolnoPictureOf(bool bSupl, bool bRelation, int nDisplay) {
    if (bSupl) {
        static const char* const kNames[] = {"", "must_be", "no", "overtime"};
        return nDisplay >= 0 && nDisplay < 4 ? kNames[nDisplay] : "";
    }
    if (bRelation) return nDisplay == 2 ? "no" : "";
    static const char* const kNames[] = {"ok", "question", "no"};
    return nDisplay >= 0 && nDisplay < 3 ? kNames[nDisplay] : "";
}

}  // namespace

// --- CVolnoCtrl --------------------------------------------------------------------------------

CVolnoCtrl::CVolnoCtrl(CRok* pRok, int nRows) : m_pRok(pRok), m_nRows(std::clamp(nRows, 1, kRows)) {}

// Must run before input arrives: Click, OnKey and OnMouse refuse everything until m_bCreated is
// set. The grid is kept by pointer and has to outlive the control. A null grid gives a single
// column.
void CVolnoCtrl::Create(CVolno* pVolno) {
    m_pVolno = pVolno;
    m_bCreated = true;
    m_nFirstPeriod = pVolno ? pVolno->GetFirstPeriod() : 0;
    // The period count serves as an end index: with first period 1 and count 8 the columns are
    // periods 1 to 7, seven in all. The clamp keeps at least one column, so widths can be divided
    // by it, and at most 32, which fits the 40 columns of m_display.
    m_nColumns = std::clamp((pVolno ? pVolno->GetPeriodCount() : 0) - m_nFirstPeriod, 1, 32);
    for (int d = 0; d < kRows; ++d)
        m_dayLabels[static_cast<std::size_t>(d)] = m_pRok ? m_pRok->GetDenLabel(d) : std::to_string(d + 1);
    // Labels are indexed by the period's own number, not by column. The short name wins, then the
    // full name, then the number; periods beyond the year's count stay blank.
    for (int i = 0; i < 32; ++i) {
        std::string label;
        if (m_pRok && i < m_pRok->GetPeriodCount())
            if (const CPeriod* pPeriod = m_pRok->FindPeriod(i, false))
                label = pPeriod->m_strShortName.empty() ? pPeriod->m_strName : pPeriod->m_strShortName;
        if (label.empty() && m_pRok && i < m_pRok->GetPeriodCount()) label = std::to_string(i);
        m_periodLabels[static_cast<std::size_t>(i)] = label;
    }
    LoadBlock(1, 1);
}

// Replaces the whole display array, so edits not yet stored are lost. The masks are remembered
// because StoreBlock and OnPaint work out the term and week from them.
void CVolnoCtrl::LoadBlock(int nTermMask, int nWeekMask) {
    m_nTermMask = nTermMask;
    m_nWeekMask = nWeekMask;
    if (!m_pVolno) return;
    const bool bSupl = m_pVolno->IsSubstitutionGrid();
    for (int d = 0; d < kRows; ++d)
        for (int c = 0; c < m_nColumns; ++c) {
            const int v =
                m_pVolno->AccessCells(nTermMask, nWeekMask, 1 << d, c + m_nFirstPeriod, nullptr, CVolno::OpMin);
            int& shown = m_display[static_cast<std::size_t>(d)][static_cast<std::size_t>(c)];
            // Substitution grids use the same numbers 0 to 3 in the grid and on display, so a
            // clamp is enough. In other grids the rows below the last day are zeroed, which leaves
            // no value from an earlier block.
            if (bSupl || d >= m_nRows) {
                shown = bSupl ? std::clamp(v, 0, 3) : 0;
                continue;
            }
            // Display numbers follow the order of clicks: 0 available, 1 if necessary, 2
            // unavailable. StoreBlock holds the reverse mapping, and the two must change together.
            switch (v) {
            case kVolnoUnavailable: shown = 2; break;
            case kVolnoIfNecessary: shown = 1; break;
            case kVolnoAvailable: shown = 0; break;
            default:
                // A value no record grid should hold: say so, and show the cell as available.
                tyvBox(std::to_string(v), "", MB_OK);
                tyvBox("Problem1", "", MB_OK);
                shown = 0;
            }
        }
}

// Writes the display array over the chosen blocks, replacing whatever differed there. With two
// terms, bAllTerms set and week 1 shown without bAllWeeks, it writes terms 0 and 1 of week 1 and
// leaves week 0 alone. Without a year, the shown term and week count as index 0.
void CVolnoCtrl::StoreBlock(bool bAllTerms, bool bAllWeeks) {
    if (!m_pVolno) return;
    const int nTerms = m_pVolno->GetTermCount();
    const int nWeeks = m_pVolno->GetWeekCount();
    const int nTerm = m_pRok ? m_pRok->GetTermIndexByMask(m_nTermMask) : 0;
    const int nWeek = m_pRok ? m_pRok->GetTyzdenIndexByMask(m_nWeekMask) : 0;
    const bool bSupl = m_pVolno->IsSubstitutionGrid();
    const bool bRelation = m_pVolno->m_nKind == VolnoKindRelation;
    for (int t = bAllTerms ? 0 : nTerm; t <= (bAllTerms ? nTerms - 1 : nTerm); ++t)
        for (int w = bAllWeeks ? 0 : nWeek; w <= (bAllWeeks ? nWeeks - 1 : nWeek); ++w)
            for (int d = 0; d < m_nRows; ++d)
                for (int c = 0; c < m_nColumns; ++c) {
                    const int shown = m_display[static_cast<std::size_t>(d)][static_cast<std::size_t>(c)];
                    // Reverses the mapping of LoadBlock. A relation grid has two states when
                    // stored, so any display value but 0 becomes unavailable.
                    int v = kVolnoAvailable;
                    if (bSupl)
                        v = shown >= 1 && shown <= 3 ? shown : 0;
                    else if (bRelation)
                        v = shown == 0 ? kVolnoAvailable : kVolnoUnavailable;
                    else
                        v = shown == 1 ? kVolnoIfNecessary : shown == 2 ? kVolnoUnavailable : kVolnoAvailable;
                    // Each call addresses one cell by single-bit masks: term index 2 becomes mask
                    // 4. The column is shifted back to the period's own number.
                    m_pVolno->AccessCells(1 << t, 1 << w, 1 << d, c + m_nFirstPeriod, nullptr, CVolno::OpSet(v));
                }
}

int CVolnoCtrl::Modulus() const {
    if (m_pVolno && m_pVolno->IsSubstitutionGrid()) return 4;
    if (m_pVolno && m_pVolno->m_nKind == VolnoKindRelation) return 2;
    return 3;
}

// Relation and class-teacher grids have no middle state, so they switch between 0 and 2 whatever
// the direction, and a 1 goes to 2. The others step through their states and wrap round.
int CVolnoCtrl::NextValue(int nValue, int nStep) const {
    const int nKind = m_pVolno ? m_pVolno->m_nKind : 0;
    if (m_pVolno && !m_pVolno->IsSubstitutionGrid() &&
        (nKind == VolnoKindClassTeacherPos || nKind == VolnoKindRelation))
        return nValue == 2 ? 0 : 2;
    const int m = Modulus();
    // In C++ the remainder of a negative number is negative, hence the second round. From 0 with
    // step -1 and three states: -1 % 3 is -1, plus 3 is 2, so a step back from "ok" gives "no".
    return ((nValue + nStep) % m + m) % m;
}

// Sets the geometry that painting and hit testing share, so it has to run for the current size
// before any of the rectangle methods. For a client of 531 by 245 with 7 columns and 5 rows, the
// headers take 50 and 29 pixels and a cell is 68 by 43. The pixels lost in rounding stay empty at
// the right and bottom.
void CVolnoCtrl::Layout(const CRect& client) {
    const int w = client.Width();
    const int h = client.Height();
    m_nHeaderWidth = std::min(w * 12 / 100, 50);
    m_nHeaderHeight = h * 12 / 100;
    // At least one pixel per cell, so a very small window never yields empty or negative cells.
    m_nCellWidth = std::max(1, (w - m_nHeaderWidth) / std::max(1, m_nColumns));
    m_nCellHeight = std::max(1, (h - m_nHeaderHeight) / m_nRows);
    if (w >= 301) {
        m_nHeaderFont = 14;
        m_nCellFont = 20;
    } else if (w >= 201) {
        m_nHeaderFont = 12;
        m_nCellFont = 14;
    } else {
        m_nHeaderFont = 10;
        m_nCellFont = 10;
    }
}

CRect CVolnoCtrl::GetCellRect(int nRow, int nColumn) const {
    const int x = m_nHeaderWidth + nColumn * m_nCellWidth;
    const int y = m_nHeaderHeight + nRow * m_nCellHeight;
    return CRect(x, y, x + m_nCellWidth, y + m_nCellHeight);
}

// Starts below the column headers, so the top left corner belongs to no header and a click there
// hits nothing.
CRect CVolnoCtrl::GetRowHeaderRect(int nRow) const {
    const int y = m_nHeaderHeight + nRow * m_nCellHeight;
    return CRect(0, y, m_nHeaderWidth, y + m_nCellHeight);
}

CRect CVolnoCtrl::GetColumnHeaderRect(int nColumn) const {
    const int x = m_nHeaderWidth + nColumn * m_nCellWidth;
    return CRect(x, 0, x + m_nCellWidth, m_nHeaderHeight);
}

// Tests row headers, then column headers, then cells. It changes the display array only;
// repainting is left to the caller.
bool CVolnoCtrl::Click(const CPoint& point, int nStep) {
    if (!m_bCreated) return false;
    auto set = [&](int d, int c, int v) { m_display[static_cast<std::size_t>(d)][static_cast<std::size_t>(c)] = v; };
    for (int d = 0; d < m_nRows; ++d)
        if (GetRowHeaderRect(d).PtInRect(point)) {
            // The new value comes from the row's first cell and goes to all of them, so a mixed
            // row becomes uniform: 0, 2, 1 turns into 1, 1, 1 on a left click in an ordinary grid.
            const int n = NextValue(GetDisplay(d, 0), nStep);
            for (int c = 0; c < m_nColumns; ++c) set(d, c, n);
            return true;
        }
    for (int c = 0; c < m_nColumns; ++c)
        if (GetColumnHeaderRect(c).PtInRect(point)) {
            // Here the top row's cell decides for the whole column.
            const int n = NextValue(GetDisplay(0, c), nStep);
            for (int d = 0; d < m_nRows; ++d) set(d, c, n);
            return true;
        }
    for (int d = 0; d < m_nRows; ++d)
        for (int c = 0; c < m_nColumns; ++c)
            if (GetCellRect(d, c).PtInRect(point)) {
                set(d, c, NextValue(GetDisplay(d, c), nStep));
                // Only a click on a cell moves the keyboard cursor; header clicks leave it where
                // it was.
                m_nCursorRow = d;
                m_nCursorColumn = c;
                return true;
            }
    return false;
}

// Returns true for each key it knows, even when an arrow is stopped at the edge, and false for the
// rest. The cursor does not wrap from one row to the next.
bool CVolnoCtrl::OnKey(const CControlKeyEvent& event) {
    if (!m_bCreated || event.m_kind != EKeyEvent::KeyDown || m_nRows <= 0 || m_nColumns <= 0) return false;
    int nRow = std::clamp(m_nCursorRow, 0, m_nRows - 1);
    int nColumn = std::clamp(m_nCursorColumn, 0, m_nColumns - 1);
    switch (event.m_nChar) {
    case VK_LEFT: nColumn = std::max(0, nColumn - 1); break;
    case VK_RIGHT: nColumn = std::min(m_nColumns - 1, nColumn + 1); break;
    case VK_UP: nRow = std::max(0, nRow - 1); break;
    case VK_DOWN: nRow = std::min(m_nRows - 1, nRow + 1); break;
    case VK_HOME: nColumn = 0; break;
    case VK_END: nColumn = m_nColumns - 1; break;
    case VK_SPACE: {
        int& value = m_display[static_cast<std::size_t>(nRow)][static_cast<std::size_t>(nColumn)];
        value = NextValue(value, (event.m_nFlags & MK_SHIFT) ? -1 : 1);
        break;
    }
    default: return false;
    }
    m_nCursorRow = nRow;
    m_nCursorColumn = nColumn;
    if (m_pControl) m_pControl->Invalidate();
    return true;
}

// Lays the control out afresh before hit testing, so a click is measured against the present size
// even if no paint has happened since a resize.
bool CVolnoCtrl::OnMouse(const CControlMouseEvent& event) {
    if (!m_bCreated) return false;
    // The geometry of the control's present size (its preferred size before it is shown).
    CRect client = m_pControl ? m_pControl->GetClientRect() : CRect();
    if (client.IsRectEmpty()) client = CRect(CPoint(0, 0), m_preferred);
    Layout(client);
    switch (event.m_kind) {
    case EMouseEvent::LButtonDown:
    // Windows sends a double click in place of the second button press, so it must count as a
    // click or quick clicking would lose every other step.
    case EMouseEvent::LButtonDblClk:
    case EMouseEvent::RButtonUp:
        if (Click(event.m_point, event.m_kind == EMouseEvent::RButtonUp ? -1 : 1) && m_pControl)
            m_pControl->Invalidate();
        return true;
    case EMouseEvent::MouseMove: {
        int nRow = -1;
        int nColumn = -1;
        for (int d = 0; d < m_nRows; ++d)
            if (GetRowHeaderRect(d).PtInRect(event.m_point)) nRow = d;
        for (int c = 0; c < m_nColumns; ++c)
            if (GetColumnHeaderRect(c).PtInRect(event.m_point)) nColumn = c;
        // Repaints only when the highlighted header changes, not on every mouse move. Over the
        // cells both indexes are -1, which clears the highlight.
        if ((nRow != m_nHotRow || nColumn != m_nHotColumn) && m_pControl) {
            m_nHotRow = nRow;
            m_nHotColumn = nColumn;
            m_pControl->Invalidate();
        }
        return true;
    }
    default: return false;
    }
}

// Paints in layers: background, cells, headers, lines, then the cursor frame. The order matters,
// because the fills of cells and headers would cover lines drawn earlier.
void CVolnoCtrl::OnPaint(CDC& dc, const CRect& client) {
    Layout(client);
    dc.FillSolidRect(client, RGB(255, 255, 255));
    // The right and bottom ends of the cells, which can fall short of the client's edge after
    // rounding; the lines stop here.
    const int nRight = m_nHeaderWidth + m_nColumns * m_nCellWidth;
    const int nBottom = m_nHeaderHeight + m_nRows * m_nCellHeight;
    const bool bSupl = m_pVolno && m_pVolno->IsSubstitutionGrid();
    const bool bRelation = m_pVolno && m_pVolno->m_nKind == VolnoKindRelation;
    // Cells: the owner's cards of the shown block, then the state's picture.
    const auto* pOwner = m_pVolno ? dynamic_cast<const CRokObject*>(m_pVolno->m_pOwner) : nullptr;
    // Clearing the owner switches off the card colouring for substitution grids. An owner that is
    // not a CRokObject has the same effect.
    if (bSupl) pOwner = nullptr;
    const int nTerm = m_pRok ? m_pRok->GetTermIndexByMask(m_nTermMask) : 0;
    const int nWeek = m_pRok ? m_pRok->GetTyzdenIndexByMask(m_nWeekMask) : 0;
    for (int d = 0; d < m_nRows; ++d)
        for (int c = 0; c < m_nColumns; ++c) {
            const CRect cell = GetCellRect(d, c);
            if (pOwner) {
                CFastObList cards;
                pOwner->CollectKartaAtSlot(cards, nTerm, nWeek, d, c + m_nFirstPeriod, 0);
                // The first card alone sets the colour, even if several share the slot; a locked
                // card gets the stronger blue.
                if (!cards.IsEmpty()) {
                    const auto* pKarta = static_cast<const CKarta*>(cards.GetAt(0));
                    dc.FillSolidRect(cell, pKarta->IsLocked() ? RGB(138, 138, 255) : RGB(138, 138, 158));
                }
            }
            const std::string picture = VolnoPictureOf(bSupl, bRelation, GetDisplay(d, c));
            if (!picture.empty()) {
                CRect inner = cell;
                // A margin of a fifth on each side keeps the card's colour visible round the
                // picture: a cell 50 wide leaves 30 for it.
                inner.DeflateRect(cell.Width() / 5, cell.Height() / 5);
                DrawPictureFileInto(dc, ResolveSkinImage(picture, 32), inner, true, false);
            }
        }
    // Headers, highlighted under the mouse.
    CFont headerFont;
    headerFont.CreateFont(m_nHeaderFont, FW_NORMAL, false, "Arial");
    const CFont* pOldFont = dc.SelectObject(&headerFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    for (int c = 0; c < m_nColumns; ++c) {
        const CRect r = GetColumnHeaderRect(c);
        if (c == m_nHotColumn) dc.FillSolidRect(r, RGB(255, 255, 0));
        dc.DrawText(m_periodLabels[static_cast<std::size_t>(c + m_nFirstPeriod)], r,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    for (int d = 0; d < m_nRows; ++d) {
        const CRect r = GetRowHeaderRect(d);
        if (d == m_nHotRow) dc.FillSolidRect(r, RGB(255, 255, 0));
        CRect text(r.left + r.Width() / 5, r.top + r.Height() * 3 / 10, r.right, r.bottom);
        dc.DrawText(m_dayLabels[static_cast<std::size_t>(d)], text, DT_LEFT | DT_TOP | DT_SINGLELINE);
    }
    // The local font must be out of the device context before it is destroyed at the end of the
    // method.
    dc.SelectObject(pOldFont);
    // Lines: light separators inside, solid ones under the headers.
    CPen inner(PS_SOLID, 1, RGB(200, 200, 200));
    CPen header(PS_SOLID, 1, RGB(128, 128, 128));
    // Only this first call returns the caller's pen. The later selections ignore their results, so
    // pOldPen stays the one to restore.
    const CPen* pOldPen = dc.SelectObject(&inner);
    for (int c = 1; c < m_nColumns; ++c) {
        dc.MoveTo(m_nHeaderWidth + c * m_nCellWidth, 0);
        dc.LineTo(m_nHeaderWidth + c * m_nCellWidth, nBottom);
    }
    for (int d = 1; d < m_nRows; ++d) {
        dc.MoveTo(0, m_nHeaderHeight + d * m_nCellHeight);
        dc.LineTo(nRight, m_nHeaderHeight + d * m_nCellHeight);
    }
    dc.SelectObject(&header);
    dc.MoveTo(m_nHeaderWidth, 0);
    dc.LineTo(m_nHeaderWidth, nBottom);
    dc.MoveTo(0, m_nHeaderHeight);
    dc.LineTo(nRight, m_nHeaderHeight);
    dc.MoveTo(nRight, 0);
    dc.LineTo(nRight, nBottom);
    dc.MoveTo(0, nBottom);
    // LineTo leaves out its end point, so one more pixel closes the bottom right corner.
    dc.LineTo(nRight + 1, nBottom);
    // The keyboard's cell, framed while the grid has the focus.
    const CDialogModel* pModel = m_pControl ? m_pControl->GetModel() : nullptr;
    // A model can only come from a non-null m_pControl, so the second test may use the control
    // without checking it again.
    if (pModel && pModel->GetFocusId() == m_pControl->GetDlgCtrlID()) {
        CPen cursor(PS_SOLID, 2, RGB(0, 0, 0));
        dc.SelectObject(&cursor);
        // The null brush leaves the inside unfilled; otherwise Rectangle would paint over the
        // cell's picture.
        const CGdiObject* pOldBrush = dc.SelectStockObject(NULL_BRUSH);
        CRect frame = GetCellRect(m_nCursorRow, m_nCursorColumn);
        frame.DeflateRect(2, 2);
        dc.Rectangle(frame);
        dc.SelectObject(pOldBrush);
        // The cursor pen goes out of scope at the end of this block, so it is deselected here and
        // not left to the call below.
        dc.SelectObject(pOldPen);
    }
    dc.SelectObject(pOldPen);
}

// --- CVolnoDlg ---------------------------------------------------------------------------------

CVolnoDlg::CVolnoDlg(CVolno* pVolno, const std::string& recordName, const std::string& /*text*/, CWnd* pParent)
    : CMLDialog(IDD_VOLNO, pParent), m_pVolno(pVolno), m_strRecordName(recordName) {
    // The template has to be registered before the dialog is created from IDD_VOLNO. The grid is
    // held by pointer and must outlive the dialog.
    RegisterVolnoTemplate();
    OnCommandHandler(IDC_VOLNO_TERMS, CBN_SELCHANGE, [this] { OnBlockChange(); });
    OnCommandHandler(IDC_VOLNO_WEEKS, CBN_SELCHANGE, [this] { OnBlockChange(); });
    OnCommandHandler(IDC_VOLNO_SAME_TERMS, BN_CLICKED, [this] { OnSameClick(); });
    OnCommandHandler(IDC_VOLNO_SAME_WEEKS, BN_CLICKED, [this] { OnSameClick(); });
    OnCommandHandler(IDC_VOLNO_COPY, BN_CLICKED, [this] { OnCopy(); });
}

CVolnoDlg::~CVolnoDlg() = default;

// Builds the control first, since the base class call, the check boxes and the handlers rely on
// it. A null grid ends the dialog with Cancel.
bool CVolnoDlg::OnInitDialog() {
    if (!m_pVolno) {
        EndDialog(IDCANCEL);
        return false;
    }
    const bool bSupl = m_pVolno->IsSubstitutionGrid();
    CRok* pRok = m_pVolno->m_pRok;
    // A substitution grid, or one without a year, goes by its own dimensions; others take the
    // year's numbers of terms and weeks.
    m_nTerms = bSupl || !pRok ? m_pVolno->GetTermCount() : pRok->GetTermCount();
    m_nWeeks = bSupl || !pRok ? m_pVolno->GetWeekCount() : pRok->GetTyzdenCount();
    m_pCtrl = std::make_unique<CVolnoCtrl>(pRok, m_pVolno->GetDayCount());
    m_pCtrl->Create(m_pVolno);
    // With 15 periods or more the dialog grows by 200 dialog units.
    const int nPeriods = pRok ? pRok->GetPeriodCount() : m_pVolno->GetPeriodCount();
    m_bWide = nPeriods >= 15;
    const int nGrowth = m_bWide ? 200 : 0;
    // Converts dialog units to pixels: the normal grid is 354 by 151 units, giving 531 by 245
    // pixels, and the wide one is 554 units or 831 pixels across.
    m_pCtrl->m_preferred =
        CSize(static_cast<int>((361 + nGrowth - 7) * kVolnoDluX), static_cast<int>((158 - 7) * kVolnoDluY));
    m_pCtrl->Layout(CRect(CPoint(0, 0), m_pCtrl->m_preferred));
    AddSubclassedControl(IDC_VOLNO_GRID, m_pCtrl.get());
    m_pCtrl->m_pControl = GetDlgItem(IDC_VOLNO_GRID);
    if (pRok) {
        m_comboTerms.InitTerms(IDC_VOLNO_TERMS, this, pRok, pRok->FindTermByIndex(0));
        m_comboWeeks.InitWeeks(IDC_VOLNO_WEEKS, this, pRok, pRok->FindTyzdenByIndex(0));
    }
    CMLDialog::OnInitDialog();
    SetWindowText(TranslateText("#1118") + " - " + m_strRecordName);
    // For a substitution grid the legend order is not the order of values: it shows display values
    // 1, 3 and 2. An ordinary grid shows 0, 1 and 2.
    const char* const pictures[3] = {bSupl ? "must_be" : "ok", bSupl ? "overtime" : "question", "no"};
    const int pictureIds[3] = {IDC_VOLNO_PICTURE1, IDC_VOLNO_PICTURE2, IDC_VOLNO_PICTURE3};
    for (int i = 0; i < 3; ++i) {
        auto pLegend = std::make_unique<CVolnoLegendPicture>();
        pLegend->m_strName = pictures[i];
        AddSubclassedControl(pictureIds[i], pLegend.get());
        // The control was handed a raw pointer, so the dialog keeps the picture alive in this
        // list.
        m_legendPictures.push_back(std::move(pLegend));
    }
    SetDlgItemText(IDC_VOLNO_LEGEND1, TranslateText(bSupl ? "#1471" : "#1120"));
    SetDlgItemText(IDC_VOLNO_LEGEND2, TranslateText(bSupl ? "#2529" : "#1121"));
    SetDlgItemText(IDC_VOLNO_LEGEND3, TranslateText(bSupl ? "#1472" : "#1122"));
    if (bSupl) GetDlgItem(IDC_VOLNO_COPY)->ShowWindow(SW_HIDE);
    const bool bSameTerms = m_pVolno->IsSameForAllTerms();
    // Compares each week with week 0 of the same term, which is enough to prove all weeks of that
    // term equal. Terms may differ from one another, and with a single week the answer stays true.
    bool bSameWeeks = true;
    for (int t = 0; t < m_nTerms && bSameWeeks; ++t)
        for (int w = 1; w < m_nWeeks && bSameWeeks; ++w)
            bSameWeeks = m_pVolno->GetBlock(t, w)->Equals(*m_pVolno->GetBlock(t, 0));
    CheckDlgButton(IDC_VOLNO_SAME_TERMS, bSameTerms ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_VOLNO_SAME_WEEKS, bSameWeeks ? BST_CHECKED : BST_UNCHECKED);
    // Sets the first visibility of the combo boxes, so it must follow the two check boxes being
    // set.
    OnSameClick();
    return true;
}

// Changes visibility only. Ticking a box stores nothing by itself; the next store then writes the
// shown block over the other terms or weeks. A combo box shows only if there is a choice and its
// box is not ticked.
void CVolnoDlg::OnSameClick() {
    const bool bTerms = m_nTerms > 1;
    const bool bWeeks = m_nWeeks > 1;
    GetDlgItem(IDC_VOLNO_SAME_TERMS)->ShowWindow(bTerms ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_VOLNO_SAME_WEEKS)->ShowWindow(bWeeks ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_VOLNO_TERMS)
        ->ShowWindow(bTerms && IsDlgButtonChecked(IDC_VOLNO_SAME_TERMS) != BST_CHECKED ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_VOLNO_WEEKS)
        ->ShowWindow(bWeeks && IsDlgButtonChecked(IDC_VOLNO_SAME_WEEKS) != BST_CHECKED ? SW_SHOW : SW_HIDE);
}

void CVolnoDlg::GetSameFlags(bool& bAllTerms, bool& bAllWeeks) const {
    bAllTerms = m_nTerms <= 1 || IsDlgButtonChecked(IDC_VOLNO_SAME_TERMS) == BST_CHECKED;
    bAllWeeks = m_nWeeks <= 1 || IsDlgButtonChecked(IDC_VOLNO_SAME_WEEKS) == BST_CHECKED;
}

void CVolnoDlg::OnBlockChange() {
    bool bAllTerms = false;
    bool bAllWeeks = false;
    GetSameFlags(bAllTerms, bAllWeeks);
    // Stores under the old masks before LoadBlock replaces them; the other way round, the edits
    // would be lost. The combo boxes already show the new choice, but StoreBlock does not read
    // them.
    m_pCtrl->StoreBlock(bAllTerms, bAllWeeks);
    const auto* pTerm = dynamic_cast<const CObdobie*>(
        m_comboTerms.GetRecordAt(m_comboTerms.GetControl() ? m_comboTerms.GetControl()->GetCurSel() : -1));
    const auto* pWeek = dynamic_cast<const CObdobie*>(
        m_comboWeeks.GetRecordAt(m_comboWeeks.GetControl() ? m_comboWeeks.GetControl()->GetCurSel() : -1));
    // With no period found in a combo box, as when there is no year to fill it, mask 1 selects the
    // first block.
    m_pCtrl->LoadBlock(pTerm ? pTerm->GetFirstMask() : 1, pWeek ? pWeek->GetFirstMask() : 1);
    if (CDialogControl* pGrid = GetDlgItem(IDC_VOLNO_GRID)) pGrid->Invalidate();
}

void CVolnoDlg::OnOK() {
    bool bAllTerms = false;
    bool bAllWeeks = false;
    GetSameFlags(bAllTerms, bAllWeeks);
    // Must come before the base class closes the dialog, because the edits since the last store
    // exist only in the control.
    m_pCtrl->StoreBlock(bAllTerms, bAllWeeks);
    CMLDialog::OnOK();
}

// Copies the whole grid, all terms and weeks, to the records picked. The shown block is stored
// first, because Assign reads the grid and not the display; it stays stored even if the picker is
// cancelled.
void CVolnoDlg::OnCopy() {
    CRok* pRok = m_pVolno->m_pRok;
    if (!pRok) return;
    bool bAllTerms = false;
    bool bAllWeeks = false;
    GetSameFlags(bAllTerms, bAllWeeks);
    m_pCtrl->StoreBlock(bAllTerms, bAllWeeks);
    int nKind = -1;
    switch (m_pVolno->m_nKind) {
    case VolnoKindTeacher: nKind = VyberUcitelia; break;
    case VolnoKindClass:
    case VolnoKindClassTeacherPos: nKind = VyberTriedy; break;
    case VolnoKindRoom: nKind = VyberUcebne; break;
    case VolnoKindSubject: nKind = VyberPredmety; break;
    default: return;  // relation and student grids have no copy
    }
    CObList chosen;
    CVyberDlg dlg(pRok, nKind, &chosen);
    if (dlg.DoModal() != IDOK) return;
    for (CObject* p : chosen) {
        // A class's class-teacher grid is a member of its own beside m_pVolno, so it needs its own
        // branch. The class being edited is skipped, and m_bClassTeacherPos is set along with the
        // copied grid.
        if (m_pVolno->m_nKind == VolnoKindClassTeacherPos) {
            if (auto* pTrieda = dynamic_cast<CTrieda*>(p); pTrieda && &pTrieda->m_VolnoClassTeacher != m_pVolno) {
                pTrieda->m_VolnoClassTeacher.Assign(*m_pVolno);
                pTrieda->m_VolnoClassTeacher.SetOwner(pTrieda);
                pTrieda->m_bClassTeacherPos = 1;
            }
            continue;
        }
        auto* pRecord = dynamic_cast<CRokObject*>(p);
        // Skips records without a grid and the record being edited, which would be assigned to
        // itself.
        if (!pRecord || !pRecord->m_pVolno || pRecord->m_pVolno == m_pVolno) continue;
        pRecord->m_pVolno->Assign(*m_pVolno);
        // The grid must name its own record as owner, since OnPaint finds the cards to colour
        // through the owner.
        pRecord->m_pVolno->SetOwner(pRecord);
    }
    // Set whenever the picker closes with OK, even if every chosen record was skipped.
    m_bChangedOthers = true;
}
