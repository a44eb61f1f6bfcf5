/*
 * Draws the planner's panels around a selected record and handles the clicks on them: the lesson
 * rows of up to three classes, the list of candidate teachers or rooms, the record's title and the
 * chosen candidate's scores. CZKtoSuplList and CZKriteriaPanel share the candidate rows and the
 * chosen index kept in CZWnd; a click in the list changes the index and the criteria follow at the
 * next paint. A CZSuvisPuxvrh has to be filled before moves are proposed from its items, and
 * painted before a click can hit them. CZKtoSuplList gives its grids their column widths, so their
 * periods stand above its own.
 */
#include "substitutions/planner/ZPanels.h"

#include <algorithm>
#include <cstdio>

#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/CDC.h"
#include "platform/DialogMenu.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "substitutions/CSuplDoc.h"
#include "substitutions/SuplMan.h"
#include "substitutions/planner/CZWnd.h"
#include "substitutions/planner/ZSkin.h"

namespace {

// Classes are compared by address, so pTrieda must come from the same year as the card; Fill
// resolves its class against the day's year first. A card without a lesson belongs to no class.
bool PanelsHasClass(const CKarta& k, const CTrieda* pTrieda) {
    if (!k.m_pHodina) return false;
    for (CObject* p : k.m_pHodina->m_lstSkupiny)
        if (static_cast<CSkupina*>(p)->m_pTrieda == pTrieda) return true;
    return false;
}

std::string PanelsLessonText(const CKarta& k) {
    const CHodina* h = k.m_pHodina;
    if (!h) return {};
    std::string text = h->m_pPredmet ? h->m_pPredmet->m_strShortName : std::string();
    text += " " + h->GetUcitelText(false, true);
    text += " " + h->GetTriedaAndSkupinaText();
    return text;
}

// Absences are matched by teacher address, day and period together. A null teacher counts as
// present, so ProposeMoves may move a lesson for which no teacher was found.
bool PanelsTeacherAbsent(const CSuplDoc& doc, const CSuplUcitel* pUcitel, int nDay, int nPeriod) {
    if (!pUcitel) return false;
    for (const auto& a : doc.m_absences)
        if (a->m_nKind == AbsentTeacher && a->m_pUcitel == pUcitel && a->CoversDay(nDay) && a->CoversPeriod(nPeriod))
            return true;
    return false;
}

/// The colour of a candidate's period by its occupation.
COLORREF PanelsCellColour(int nType) {
    switch (nType) {
    case SuplCellLesson: return RGB(0xB4, 0xC8, 0xE6);
    case SuplCellSubstitution: return RGB(0xF0, 0x8C, 0x8C);
    case SuplCellCancelled: return RGB(0xE6, 0xE6, 0xE6);
    case SuplCellOther: return RGB(0xF5, 0xCA, 0x70);
    default: return RGB(0xFF, 0xFF, 0xFF);
    }
}

}  // namespace

// The index is the position in a candidate's m_scores, so the order of the names is fixed: DrawRow
// reads 1 to 3 as the class criteria and CZKriteriaPanel skips 8 to 10 for teachers. The bound 13
// has to follow the length of the array; an index outside it gives an empty text.
const char* PlannerCriterionName(int nIndex) {
    static const char* const kNames[] = {"Gap",
                                         "Teaches the class",
                                         "Class teacher",
                                         "Qualified",
                                         "Periods in a row",
                                         "Can merge",
                                         "May not substitute",
                                         "On duty",
                                         "Missed less covered",
                                         "Points",
                                         "Resource teacher",
                                         "Periods left",
                                         "Teaches this lesson"};
    return nIndex >= 0 && nIndex < 13 ? kNames[nIndex] : "";
}

// --- related grids --------------------------------------------------------------------------------

CZSuvisPuxvrh::CZSuvisPuxvrh(CZWnd* pWnd, int nTooltipBase)
    : CZComponent(pWnd), m_pWnd(pWnd), m_nTooltipBase(nTooltipBase) {
    m_preferred = CSize(-200, 20);
}

void CZSuvisPuxvrh::Clear() {
    m_items.clear();
    m_moves.clear();
}

// Rebuilds the items from the year's cards and the day's records. The old moves are dropped too,
// so ProposeMoves has to run after this. Without a class the grid hides itself, and the list's
// DoLayout then gives it no room.
void CZSuvisPuxvrh::Fill() {
    Clear();
    SetVisible(m_pTrieda != nullptr);
    if (!m_pTrieda) return;
    CSuplDoc& doc = m_pWnd->m_doc;
    const int nDay = doc.m_nCurrentDay;
    // Set before the year is looked up, so the title is there even when the class has no timetable
    // for the day.
    m_strTitle = m_pTrieda->m_strShortName.empty() ? m_pTrieda->m_strName : m_pTrieda->m_strShortName;
    CRok* pRok = doc.GetRokForDay(nDay);
    const CTrieda* pTrieda = m_pTrieda->Resolve(pRok);
    if (!pRok || !pTrieda) return;
    // A record of another type gives null here; the grid is then filled without a highlighted
    // lesson.
    const auto* pSelected = dynamic_cast<const CRurazuriziSKartou*>(m_pRecord);
    const CKarta* pSelectedCard = pSelected ? pSelected->GetKarta() : nullptr;
    for (CKarta* k : pRok->m_lstKarty) {
        if (!k->m_nPlaced || k->m_nPeriod < 0 || !PanelsHasClass(*k, pTrieda) || !doc.CardTakesPlace(nDay, *k))
            continue;
        const int nCardId = pRok->m_lstKarty.IndexOf(k);
        // A lesson of several periods becomes one item per period, since a record is looked up for
        // a card and an offset. A card at period 3 with length 2 gives offset 0 at period 3 and
        // offset 1 at period 4, and one of them may be cancelled while the other stays.
        for (int o = 0; o < k->GetLength(); ++o) {
            SZGridItem item;
            item.m_pKarta = k;
            item.m_nOffset = o;
            const int p = k->m_nPeriod + o;
            item.m_bHighlighted = pSelectedCard == k && pSelected && pSelected->GetOriginalPeriod() == p;
            const CRurazuriziSKartou* sub = doc.m_records.FindCardRecord(nDay, nCardId, o, nullptr);
            const std::string lesson = PanelsLessonText(*k);
            if (sub && sub->m_nCancelled) {
                // A cancelled lesson stays at its timetable period, even if its record names
                // another one.
                item.m_nPeriod = p;
                item.m_nKind = 2;
                item.m_strText = lesson + " " + TranslateText("#1476");
            } else {
                // A record with a negative period leaves the lesson where the timetable has it.
                // The absence of the groups is then tested at the target, so a lesson moved from 5
                // to 2 is judged by who is away at 2.
                const int target = sub && sub->m_nPeriod >= 0 ? sub->m_nPeriod : p;
                item.m_nPeriod = target;
                if (doc.AreAllGroupsAbsent(nDay, target, k)) {
                    item.m_nKind = 2;
                    item.m_strText = lesson + " " + TranslateText("#1476");
                } else if (target == p) {
                    // Kind 4 is a lesson without a record, the one kind ProposeMoves may take; 3
                    // is a settled record and 8 a record in another state.
                    item.m_nKind = !sub ? 4 : (sub->m_nState == SuplSettled ? 3 : 8);
                    item.m_strText = sub ? sub->GetDescription() : lesson;
                } else {
                    // The target differs from p only when a record supplied it, so sub is not null
                    // in this branch.
                    item.m_nKind = 7;
                    item.m_strText = sub->GetDescription();
                }
            }
            // Paint draws periods 0 to m_nPeriodCount - 1; an item outside them would have no
            // cell.
            if (item.m_nPeriod >= 0 && item.m_nPeriod < m_nPeriodCount) m_items.push_back(item);
        }
    }
}

// Follows a chain of gaps, starting at the record's original period. With the gap at 2 and free
// lessons at 4 and 6, the lesson at 6 is tried first; if its teacher is absent at 2, the one at 4
// moves to 2 and 6 is tried again for the new gap at 4. A move comes from a later period than its
// gap, so the gaps run upwards and the loop ends.
void CZSuvisPuxvrh::ProposeMoves() {
    m_moves.clear();
    const auto* pRecord = dynamic_cast<const CRurazuriziSKartou*>(m_pRecord);
    if (!m_pTrieda || !pRecord) return;
    const CKarta* pCard = pRecord->GetKarta();
    // When a teacher is absent from a lesson that has two or more teachers, no moves are proposed.
    if (pCard && pRecord->m_pAbsence && pRecord->m_pAbsence->m_nKind == AbsentTeacher && pCard->m_pHodina &&
        pCard->m_pHodina->m_lstUcitelia.GetCount() >= 2)
        return;
    CSuplDoc& doc = m_pWnd->m_doc;
    const int nDay = doc.m_nCurrentDay;
    // The gap at the record's period takes the later lessons of the class whose teacher is
    // there at the gap; each move opens a gap of its own, filled the same way.
    std::vector<int> gaps{pRecord->GetOriginalPeriod()};
    // Holds addresses of elements of m_items, so m_items must not grow or shrink while the chain
    // is built.
    std::vector<const SZGridItem*> used;
    while (!gaps.empty()) {
        const int g = gaps.back();
        gaps.pop_back();
        // Periods are tried from 31 down to the one after the gap, so the latest lesson that fits
        // is taken first and the class's day gets shorter from its end.
        for (int c = 31; c > g; --c)
            for (const SZGridItem& item : m_items) {
                // Lessons that already have a record, and the lesson being replaced itself, stay
                // where they are.
                if (item.m_nPeriod != c || item.m_nKind != 4 || item.m_bHighlighted) continue;
                if (std::find(used.begin(), used.end(), &item) != used.end()) continue;
                const CHodina* h = item.m_pKarta->m_pHodina;
                const CSuplUcitel* pTeacher =
                    h && h->m_lstUcitelia.GetCount() > 0
                        ? doc.FindTeacher(static_cast<CUcitel*>(h->m_lstUcitelia.GetHead())->m_strName)
                        : nullptr;
                if (PanelsTeacherAbsent(doc, pTeacher, nDay, g)) continue;
                used.push_back(&item);
                m_moves.push_back({item.m_pKarta, item.m_nOffset, c, g});
                gaps.push_back(c);
                goto nextGap;  // one lesson per gap: the gap it leaves is filled next
            }
    nextGap:;
    }
}

// Besides drawing, this stores the rectangle of each drawn item, which OnLButtonDown searches;
// after a Fill the clicks depend on the next paint.
void CZSuvisPuxvrh::Paint(CDC& dc) {
    CFont font;
    font.CreateFont(14, 700, false, "Arial");
    const CFont* pOldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(0);
    dc.DrawText(m_strTitle, CRect(m_rect.left + 4, m_rect.top, m_rect.left + m_nTitleWidth, m_rect.bottom - 2),
                DT_SINGLELINE | DT_BOTTOM | DT_NOPREFIX);
    const CPen grey(PS_SOLID, 1, RGB(0xC5, 0xBD, 0xC5));
    const CPen* pOld = dc.SelectObject(&grey);
    dc.MoveTo(m_rect.left, m_rect.bottom - 1);
    dc.LineTo(m_rect.right, m_rect.bottom - 1);
    for (int i = 0; i < m_nPeriodCount; ++i) {
        // The title width and cell width come from PlaceColumns of the candidate list, which
        // starts at the same left edge, so a period here stands right above the same period there.
        const int x = m_rect.left + m_nTitleWidth + i * m_nCellWidth;
        const CRect cell(x, m_rect.top, x + m_nCellWidth, m_rect.bottom);
        std::vector<const SZGridItem*> here;
        for (const SZGridItem& item : m_items)
            if (item.m_nPeriod == i) here.push_back(&item);
        dc.MoveTo(cell.right - 1, cell.top);
        dc.LineTo(cell.right - 1, cell.bottom);
        if (here.empty()) continue;
        // Items in one period, such as lessons of several groups, share the cell side by side:
        // three in a 30 px cell get 10 px each. The floor of 2 px keeps an item from shrinking to
        // nothing.
        const int w = std::max(2, m_nCellWidth / static_cast<int>(here.size()));
        for (std::size_t n = 0; n < here.size(); ++n) {
            // The cast takes off the const that the pointers in here added; m_items itself is not
            // const.
            SZGridItem& item = const_cast<SZGridItem&>(*here[n]);
            const CRect r(cell.left + static_cast<int>(n) * w, cell.top + 1, cell.left + static_cast<int>(n + 1) * w,
                          cell.bottom - 1);
            item.m_rect = r;
            // A COLORREF holds blue, green, red from the high byte down, so 0x0000FF is red and
            // 0xC2C2FE a light red. Settled and moved lessons are red, cancelled and unsettled
            // ones light red, and lessons without a record blue.
            const COLORREF fill = item.m_nKind == 3 || item.m_nKind == 7 ? 0x0000FF : 0xC2C2FE;
            dc.FillSolidRect(r, item.m_nKind == 4 ? RGB(0xB4, 0xC8, 0xE6) : fill);
            if (item.m_bHighlighted) {
                const CPen black(PS_SOLID, 2, 0);
                const CPen* p = dc.SelectObject(&black);
                // With no brush the rectangle is an outline and leaves the fill under it visible.
                dc.SelectStockObject(NULL_BRUSH);
                dc.Rectangle(r);
                // The earlier pen has to be selected again before black goes out of scope at the
                // end of this block.
                dc.SelectObject(p);
            }
        }
        // A proposed move out of this cell: an arrow pointing left.
        for (const SZProposedMove& m : m_moves)
            if (m.m_nFrom == i) {
                const int my = (cell.top + cell.bottom) / 2;
                const CPen black(PS_SOLID, 1, 0);
                const CPen* p = dc.SelectObject(&black);
                dc.MoveTo(cell.left + 2, my);
                dc.LineTo(cell.left + 2 + std::min(8, cell.Width() - 4), my);
                dc.MoveTo(cell.left + 2, my);
                dc.LineTo(cell.left + 2 + std::min(4, cell.Width()), my - 3);
                dc.MoveTo(cell.left + 2, my);
                dc.LineTo(cell.left + 2 + std::min(4, cell.Width()), my + 3);
                dc.SelectObject(p);
            }
    }
    dc.SelectObject(pOld);
    dc.SelectObject(pOldFont);
}

// The first item under the point takes the click and opens a menu for its lesson. The two menu ids
// mean something only within this method, which compares them with the answer of TrackPopupMenu.
void CZSuvisPuxvrh::OnLButtonDown(unsigned /*nFlags*/, int x, int y) {
    for (const SZGridItem& item : m_items) {
        if (x < item.m_rect.left || x >= item.m_rect.right || y < item.m_rect.top || y >= item.m_rect.bottom) continue;
        const CHodina* h = item.m_pKarta->m_pHodina;
        if (!h) return;
        CMenuModel menu;
        // A lesson a proposed move takes away: the moves advisor first.
        bool bMoved = false;
        // A move is matched by card, offset and starting period, because another period of the
        // same card may stay in place.
        for (const SZProposedMove& m : m_moves)
            bMoved |= m.m_pKarta == item.m_pKarta && m.m_nOffset == item.m_nOffset && m.m_nFrom == item.m_nPeriod;
        if (bMoved) {
            CMenuEntry advisor;
            advisor.m_nId = 32781;
            advisor.m_strText = TranslateText("#3195");
            menu.m_entries.push_back(advisor);
        }
        CMenuEntry entry;
        entry.m_nId = 32782;
        entry.m_strText = TranslateText("#3196") + " " +
                          (h->m_pPredmet ? h->m_pPredmet->m_strShortName : std::string()) + " " +
                          h->GetUcitelText(false, true) + " " + h->GetTriedaAndSkupinaText();
        menu.m_entries.push_back(entry);
        const int nChosen = TrackPopupMenu(menu, m_pWnd->ClientToScreen(CPoint(x, y)));
        if (nChosen == 32782) m_pWnd->SubstituteLesson(item.m_pKarta, item.m_nOffset);
        if (nChosen == 32781) {
            const std::vector<SZProposedMove> moves = m_moves;  // the refresh fills the grid anew
            m_pWnd->ApplyMoveAdvice(moves);
        }
        return;
    }
}

// Shows the timetable of whatever the record's absence is about, looked for in the order teacher,
// class, room; the codes 2, 1 and 3 tell the window which it gets. Without a record, an absence or
// a year the click does nothing.
void CZNazovHodiny::OnRButtonUp(unsigned /*nFlags*/, int /*x*/, int /*y*/) {
    const CChybajuci* a = m_pRecord ? m_pRecord->m_pAbsence : nullptr;
    const CRok* pRok = a ? m_pWnd->m_doc.GetRokForDay(-1) : nullptr;
    if (!pRok) return;
    if (a->m_pUcitel)
        m_pWnd->ShowFloatingTimetable(2, a->m_pUcitel->Resolve(pRok));
    else if (a->m_pTrieda)
        m_pWnd->ShowFloatingTimetable(1, a->m_pTrieda->Resolve(pRok));
    else if (a->m_pUcebna)
        m_pWnd->ShowFloatingTimetable(3, a->m_pUcebna->Resolve(pRok));
}

// --- candidate list ----------------------------------------------------------------------------------

CZKtoSuplList::CZKtoSuplList(CZWnd* pWnd) : CZAbstractLayout(pWnd, 3), m_pWnd(pWnd) {
    AddChild(new CZSuvisPuxvrh(pWnd, 1000));
    AddChild(new CZSuvisPuxvrh(pWnd, 2000));
    AddChild(new CZSuvisPuxvrh(pWnd, 3000));
    m_preferred = CSize(200, -200);
}

// The configured size counts only when both sides are set: 300 by 0 falls back to 200 by 100, not
// to 300 by 100. The title and criteria panels follow the same rule with their own fallbacks.
void CZKtoSuplList::CalcMinSize() {
    m_minSize = m_configuredMin.cx > 0 && m_configuredMin.cy > 0 ? m_configuredMin : CSize(200, 100);
}

// Stacks the period labels, the visible grids and the list from top to bottom. The margins vanish
// when the panel is too small: the side ones at a width of 20 or less, the top and bottom ones at
// a height of 13 or less.
void CZKtoSuplList::DoLayout() {
    const int L = m_rect.left, T = m_rect.top, R = m_rect.right, B = m_rect.bottom;
    const int m = L + 10 < R - 10 ? 10 : 0;
    const int t = T + 3 < B - 10 ? 3 : 0;
    const int b = T + 3 < B - 10 ? 10 : 0;
    m_labelRect = CRect(L + m, T + t, R - m, T + t + kItemHeight);
    int y = T + t + kItemHeight;
    int nVisible = 0;
    for (int i = 0; i < 3; ++i) {
        CZSuvisPuxvrh* g = GetGrid(i);
        if (!g->IsVisible()) continue;
        g->SetRect(CRect(L + m, y, R - m, y + kItemHeight));
        y += kItemHeight;
        ++nVisible;
    }
    // The list moves down by one item height per visible grid. With T at 0 and two grids it starts
    // at 3 + 3 * kItemHeight + 10; the last 10 px hold the black rule that Paint draws just above
    // the list.
    m_listRect = CRect(L + m, T + t + (1 + nVisible) * kItemHeight + 10, R - m, b ? B - 10 : B);
    // Needs the new m_listRect, so it comes last.
    PlaceColumns();
}

// Divides what the name column leaves among the periods and passes both widths to the grids. A
// list of 416 px with a name column of 100 and 10 periods gives (416 - 100 - 16) / 10 = 30 px
// each. The floors of 1 prevent a division by zero and a width of zero or less.
void CZKtoSuplList::PlaceColumns() {
    m_nPeriodWidth = std::max(1, (m_listRect.Width() - m_nNameWidth - 16) / std::max(1, m_nPeriodCount));
    for (int i = 0; i < 3; ++i) {
        GetGrid(i)->m_nCellWidth = m_nPeriodWidth;
        GetGrid(i)->m_nTitleWidth = m_nNameWidth;
    }
}

// FitNameColumn measures and DrawRow draws this same text, so the column fits what is shown. A
// name that is empty or longer than 39 bytes becomes a single blank.
std::string CZKtoSuplList::CandidateName(const CSuplCandidate& row) {
    const CSuplUcitel* t = row.m_pUcitel;
    const CSuplUcebna* u = row.m_pUcebna;
    std::string name = t   ? (t->m_strShortName.empty() ? t->m_strName : t->m_strShortName)
                       : u ? (u->m_strShortName.empty() ? u->m_strName : u->m_strShortName)
                           : std::string();
    if (name.empty() || name.size() > 39) name = " ";
    return name;
}

// Fits the name column to the widest candidate name or grid title; it may shrink again, down to
// kNameWidth. The context must already hold the bold font the names are drawn in, which is why
// Paint calls this after selecting it.
void CZKtoSuplList::FitNameColumn(const CDC& dc) {
    // The name is drawn 4 px from the column's left edge and ends 2 px before the class
    // criteria's bar at its right edge (DrawRow); a grid's title the same.
    constexpr int kNameMargins = 4 + 2 + 2;
    int nWidest = 0;
    for (const CSuplCandidate& row : m_pWnd->m_candidateRows)
        nWidest = std::max(nWidest, dc.GetTextExtent(CandidateName(row)).cx);
    for (int i = 0; i < 3; ++i)
        if (GetGrid(i)->IsVisible()) nWidest = std::max(nWidest, dc.GetTextExtent(GetGrid(i)->m_strTitle).cx);
    // Every period column keeps room for its label ("9.") and a pixel either side.
    const int nLabel = dc.GetTextExtent(std::to_string(std::max(0, m_nPeriodCount - 1)) + ".").cx + 2;
    const int nRoom = m_listRect.Width() - 16 - std::max(1, m_nPeriodCount) * nLabel;
    // The periods' labels limit the names, and kNameWidth overrides both. In a 400 px list with 10
    // periods and 14 px per label the room is 400 - 16 - 140 = 244, so a widest name of 150 gives
    // 158, and one of 300 is held to 244.
    const int nWidth = std::max(kNameWidth, std::min(nWidest + kNameMargins, nRoom));
    if (nWidth == m_nNameWidth) return;
    m_nNameWidth = nWidth;
    PlaceColumns();
}

// Turns a point into an index into the candidate rows, counting from the scrolled top row. The
// test of the rectangle comes first, so the division never sees a negative offset; the empty space
// under the last row answers -1.
int CZKtoSuplList::HitCandidate(int x, int y) const {
    if (x < m_listRect.left || x >= m_listRect.right || y < m_listRect.top || y >= m_listRect.bottom) return -1;
    const int n = m_nTopRow + (y - m_listRect.top) / kItemHeight;
    return n < static_cast<int>(m_pWnd->m_candidateRows.size()) ? n : -1;
}

void CZKtoSuplList::OnLButtonDown(unsigned nFlags, int x, int y) {
    for (int i = 0; i < 3; ++i)
        if (GetGrid(i)->IsVisible() && GetGrid(i)->HitTest(x, y)) GetGrid(i)->OnLButtonDown(nFlags, x, y);
    const int n = HitCandidate(x, y);
    if (n >= 0) {
        // The index lives in the window because CZKriteriaPanel reads it as well; Invalidate lets
        // both panels show the new choice.
        m_pWnd->m_nCandidate = n;
        m_pWnd->Invalidate();
    }
}

void CZKtoSuplList::Paint(CDC& dc) {
    CFont bold;
    bold.CreateFont(14, 700, false, "Arial");
    const CFont* pOldFont = dc.SelectObject(&bold);
    dc.SetBkMode(TRANSPARENT);
    CRurazuriziAbstract* pRecord = m_pWnd->GetSelectedRecord();
    const bool bSubstitutions = m_pWnd->m_nMode == PlannerSubstitutions;
    // Has to come before the labels, the grids and the rows, which all take their positions from
    // the widths it may change.
    FitNameColumn(dc);
    // The message takes the place of the whole panel unless substitutions are being planned and a
    // record is selected.
    if (!m_strMessage.empty() && (!bSubstitutions || !pRecord)) {
        dc.FillSolidRect(m_rect, m_pWnd->m_crListBackground);
        DrawMessage(dc);
        dc.SelectObject(pOldFont);
        return;
    }
    if (bSubstitutions && pRecord) {
        for (int i = 0; i < m_nPeriodCount; ++i) {
            const CRect cell(m_listRect.left + m_nNameWidth + i * m_nPeriodWidth + 1, m_labelRect.top,
                             m_listRect.left + m_nNameWidth + (i + 1) * m_nPeriodWidth, m_labelRect.bottom);
            // Yellow marks the original period and the present one, so a moved lesson has two
            // marked labels.
            if (i == pRecord->GetOriginalPeriod() || i == pRecord->m_nPeriod) dc.FillSolidRect(cell, 0x00FFFF);
            dc.SetTextColor(0);
            dc.DrawText(std::to_string(i) + ".", cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        dc.FillSolidRect(CRect(m_listRect.left, m_listRect.top - 3, m_listRect.right, m_listRect.top - 1), 0);
    }
    for (int i = 0; i < 3; ++i) GetGrid(i)->Draw(dc);
    if (!m_bRefilling && !m_pWnd->m_candidateRows.empty()) {
        const int nSaved = dc.SaveDC();
        // The last row may reach past the bottom of the list; the clip keeps it inside.
        dc.IntersectClipRect(m_listRect);
        dc.FillSolidRect(m_listRect, RGB(255, 255, 255));
        const int nRows = static_cast<int>(m_pWnd->m_candidateRows.size());
        for (int r = m_nTopRow; r < nRows; ++r) {
            const int top = m_listRect.top + (r - m_nTopRow) * kItemHeight;
            if (top >= m_listRect.bottom) break;
            DrawRow(dc, r, CRect(m_listRect.left, top, m_listRect.right, top + kItemHeight));
        }
        dc.RestoreDC(nSaved);
    }
    dc.SelectObject(pOldFont);
}

// Paints in layers: background, selection, name, periods, then the criteria bar. Later layers
// cover earlier ones, so their order matters.
void CZKtoSuplList::DrawRow(CDC& dc, int nRow, const CRect& item) {
    const CSuplCandidate& row = m_pWnd->m_candidateRows[static_cast<std::size_t>(nRow)];
    CSuplDoc& doc = m_pWnd->m_doc;
    CFont bold;
    bold.CreateFont(14, 700, false, "Arial");
    const CFont* pOldFont = dc.SelectObject(&bold);
    dc.FillSolidRect(item, RGB(255, 255, 255));
    if (nRow == m_pWnd->m_nCandidate) dc.FillSolidRect(item, 0x84E03D);
    const CPen line(PS_SOLID, 1, 0xC5BDC5);
    const CPen* pOld = dc.SelectObject(&line);
    dc.MoveTo(item.left + m_nNameWidth, item.top);
    dc.LineTo(item.left + m_nNameWidth, item.top + 20);
    dc.MoveTo(item.left, item.bottom - 1);
    dc.LineTo(item.right, item.bottom - 1);
    const CSuplUcitel* t = row.m_pUcitel;
    dc.SetTextColor(row.m_bBusy ? RGB(0x90, 0x90, 0x90) : 0);
    dc.DrawText(CandidateName(row), CRect(item.left + 4, item.top, item.left + m_nNameWidth - 4, item.bottom),
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    dc.SetTextColor(0);
    const CPen grey(PS_SOLID, 1, 0xA0A0A0);
    dc.SelectObject(&grey);
    CRurazuriziAbstract* pRecord = m_pWnd->GetSelectedRecord();
    std::vector<int> cells = t ? BuildTeacherDay(doc, *t, doc.m_nCurrentDay) : std::vector<int>();
    if (row.m_pUcebna) {
        // A room's day; at the lesson's period the chosen room holds it.
        cells = BuildRoomDay(doc, *row.m_pUcebna, doc.m_nCurrentDay, pRecord);
        // At the record's period a chosen room is shown as taken by the substitution. The write
        // needs BuildRoomDay to return an entry for each period below 32.
        if (pRecord && row.m_bChosen && pRecord->m_nPeriod >= 0 && pRecord->m_nPeriod < 32)
            cells[static_cast<std::size_t>(pRecord->m_nPeriod)] = SuplCellSubstitution;
    }
    for (int i = 0; i < m_nPeriodCount && i < 32; ++i) {
        const int x = item.left + 1 + m_nNameWidth + i * m_nPeriodWidth;
        const CRect cell(x, item.top, x + m_nPeriodWidth - 1, item.bottom - 1);
        const int nType = i < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(i)] : 0;
        // A free period is left unpainted, so the green of the selected row shows through it.
        if (nType != SuplCellFree) dc.FillSolidRect(cell, PanelsCellColour(nType));
        // A red core marks a candidate who is already occupied at the record's period; a cancelled
        // lesson does not count as occupation.
        if (pRecord && i == pRecord->m_nPeriod && nType != SuplCellFree && nType != SuplCellCancelled)
            dc.FillSolidRect(CRect(cell.left + 2, cell.top + 2, cell.right - 2, cell.bottom - 2), 0x0000FF);
        dc.MoveTo(cell.right, item.top);
        dc.LineTo(cell.right, item.bottom);
    }
    // The bar of the three class criteria: teaches the class, class teacher, qualified.
    std::vector<COLORREF> parts;
    const COLORREF kBar[] = {0x00FF00, 0xFF0000, 0x70CAF5};
    // Scores 1 to 3 add green, blue and amber in that order, whenever they are not zero. Rows
    // without a teacher get no bar.
    for (int k = 1; k <= 3 && t; ++k)
        if (k < static_cast<int>(row.m_scores.size()) && row.m_scores[static_cast<std::size_t>(k)] != 0)
            parts.push_back(kBar[k - 1]);
    if (!parts.empty()) {
        const int h = item.Height() / static_cast<int>(parts.size());
        for (std::size_t n = 0; n < parts.size(); ++n) {
            const int top = item.top + static_cast<int>(n) * h;
            // The last part takes the remainder of the division: in a 20 px row three parts end at
            // 6, 12 and 20.
            const int bottom = n + 1 == parts.size() ? item.bottom : top + h;
            dc.FillSolidRect(CRect(item.left + m_nNameWidth - 2, top, item.left + m_nNameWidth, bottom), parts[n]);
        }
    }
    dc.SelectObject(pOld);
    dc.SelectObject(pOldFont);
}

// Wraps the message word by word. Each word is measured with its trailing blank, and two blanks in
// a row yield an empty word, which keeps their width.
void CZKtoSuplList::DrawMessage(CDC& dc) {
    CFont normal;
    normal.CreateFont(14, 400, false, "Arial");
    const CFont* pOld = dc.SelectObject(&normal);
    dc.SetTextColor(0);
    const CRect r = m_listRect;
    const int h = dc.GetTextExtent("Ag").cy;
    int x = r.left + 8, y = r.top + 8;
    std::size_t at = 0;
    while (at < m_strMessage.size()) {
        std::size_t end = m_strMessage.find_first_of(" \n", at);
        if (end == std::string::npos) end = m_strMessage.size();
        const std::string word = m_strMessage.substr(at, end - at) + " ";
        const int w = dc.GetTextExtent(word).cx;
        // A word too wide for the panel is still drawn when it stands first in its line, as a new
        // line would give it no more room.
        if (x + w > r.right - 8 && x > r.left + 8) {
            // Stops, dropping the rest of the text, when the space below is too small: with h at
            // 16 and y at 8 the bottom must be at least 8 + 48 + 6 = 62.
            if (y + h + 2 * h + 6 > r.bottom) break;
            x = r.left + 8;
            y += h;
        }
        dc.TextOut(x, y, word);
        x += w;
        if (end < m_strMessage.size() && m_strMessage[end] == '\n') {
            x = r.left + 8;
            y += h;
        }
        at = end + 1;
    }
    dc.SelectObject(pOld);
}

// --- lesson title and criteria ----------------------------------------------------------------------

CZNazovHodiny::CZNazovHodiny(CZWnd* pWnd) : CZComponent(pWnd), m_pWnd(pWnd) { m_preferred = CSize(200, 24); }

void CZNazovHodiny::CalcMinSize() {
    m_minSize = m_configuredMin.cx > 0 && m_configuredMin.cy > 0 ? m_configuredMin : CSize(150, 24);
}

// Gives the uncut title, with the original teacher's full name and a colon before the description
// if there is such a teacher.
std::string CZNazovHodiny::GetTitleText() const {
    if (!m_pRecord) return {};
    std::string text = m_pRecord->GetDescription();
    if (const CSuplUcitel* t = m_pRecord->GetOriginalTeacher()) text = t->m_strName + ": " + text;
    return text;
}

void CZNazovHodiny::Paint(CDC& dc) {
    // Reset before the early return, so that the flag of an earlier title does not outlive its
    // record.
    m_bTitleCut = false;
    if (!m_pRecord) return;
    CFont bold;
    bold.CreateFont(14, 700, false, "Arial");
    const CFont* pOld = dc.SelectObject(&bold);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(0x511E1A);
    const std::string text = GetTitleText();
    const CSize size = dc.GetTextExtent(text);
    // Centres the title 6 px to the left, but at least 4 px from the edge. In a panel from 0 to
    // 200 a text of 100 px starts at 44 and fits; one of 210 px starts at 4, would end at 214,
    // past 196, and counts as cut.
    const int x = std::max(m_rect.left + 4, (m_rect.left + m_rect.right - size.cx) / 2 - 6);
    // A title wider than the panel ends in "..."; the window's tooltip shows it whole.
    m_bTitleCut = x + size.cx > m_rect.right - 4;
    dc.DrawText(text, CRect(x, m_rect.top, m_rect.right - 4, m_rect.bottom),
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    dc.SetTextColor(0);
    dc.SelectObject(pOld);
}

CZKriteriaPanel::CZKriteriaPanel(CZWnd* pWnd, CZKtoSuplList* pList) : CZComponent(pWnd), m_pWnd(pWnd), m_pList(pList) {
    m_preferred = CSize(200, 200);
}

void CZKriteriaPanel::CalcMinSize() {
    m_minSize = m_configuredMin.cx > 0 && m_configuredMin.cy > 0 ? m_configuredMin : CSize(50, 100);
}

void CZKriteriaPanel::Paint(CDC& dc) {
    const int W = m_rect.Width(), H = m_rect.Height();
    const int mx = W < 570 ? 18 : W / 30;
    const int my = H < 1020 ? 36 : H / 20;
    const CRect c(m_rect.left + mx, m_rect.top + my, m_rect.right - mx, m_rect.bottom - 10);
    // The saved state brings back the clip, colours and fonts in one step, so each way out after
    // this line has to call RestoreDC.
    const int nSaved = dc.SaveDC();
    dc.IntersectClipRect(m_rect);
    CFont bold, normal;
    bold.CreateFont(14, 700, false, "Arial");
    normal.CreateFont(14, 400, false, "Arial");
    dc.SelectObject(&bold);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(0x732828);
    const int n = m_pWnd->m_nCandidate;
    const auto& rows = m_pWnd->m_candidateRows;
    // The index may not match the present rows, for instance when the list is empty, so it is
    // checked at each paint.
    if (n < 0 || n >= static_cast<int>(rows.size()) || !m_pWnd->GetSelectedRecord()) {
        dc.RestoreDC(nSaved);
        return;
    }
    const CSuplCandidate& row = rows[static_cast<std::size_t>(n)];
    dc.TextOut(c.left, c.top - 20, TranslateText("#2071"));
    const std::string name = row.m_pUcitel   ? row.m_pUcitel->m_strName
                             : row.m_pUcebna ? row.m_pUcebna->m_strName
                                             : std::string();
    const int w = dc.GetTextExtent(name).cx;
    // The name starts 100 px from the left; one that would not fit there is set against the right
    // edge. In 300 px a name of 220 px starts at 80.
    dc.TextOut(w >= c.Width() - 100 ? c.right - w : c.left + 100, c.top - 20, name);
    dc.SelectObject(&normal);
    // Two columns where they fit, else one.
    const int nColumns = c.Width() >= 300 ? 2 : 1;
    const int nColumnWidth = c.Width() / nColumns;
    int line = 0, column = 0;
    for (int k = 0; k < static_cast<int>(row.m_scores.size()); ++k) {
        // A room row has the one free-room criterion.
        if (!row.m_pUcebna && (k == 8 || k == 9 || k == 10)) continue;
        // Skipped criteria do not advance the line or column, so they leave no holes.
        const int v = row.m_scores[static_cast<std::size_t>(k)];
        // Grey is zero, dark red a negative score and dark blue a positive one.
        dc.SetTextColor(v == 0 ? 0x808080 : (v < 0 ? 0x000080 : 0x800000));
        char buffer[160];
        // The translated string is a temporary, but it lives until the end of this statement, so
        // its c_str() holds for the call. Text beyond 159 bytes is cut.
        std::snprintf(buffer, sizeof buffer, "%s: %d",
                      row.m_pUcebna ? TranslateText("#6060").c_str() : PlannerCriterionName(k), v);
        dc.TextOut(c.left + nColumnWidth * column, c.top + 15 * line, buffer);
        if (++column == nColumns) {
            column = 0;
            ++line;
        }
    }
    // The first free height under the scores; a half-filled line counts as a whole one. Ten scores
    // in two columns take 75 px, eleven take 90.
    const int E = c.top + 15 * (line + (column ? 1 : 0));
    dc.SetTextColor(0x800000);
    // The statistics only where they leave the criteria above them readable.
    if (row.m_pUcitel) {
        const CSuplUcitel& t = *row.m_pUcitel;
        char buffer[96];
        // The figures stand in one column after the longer of the two labels (a translated
        // label may be longer than the usual 90 px). Where they would run past the panel
        // beside their label (the share and the rank were cut off in a narrow panel), they
        // go on the line under it.
        const std::string received = TranslateText("#2142"), total = TranslateText("#2693");
        const int nFigures =
            c.left + std::max(90, std::max(dc.GetTextExtent(received).cx, dc.GetTextExtent(total).cx) + 10);
        std::snprintf(buffer, sizeof buffer, "%d (%2.1f)   %5.1f%%   %d.", t.m_nLessonCount,
                      m_pWnd->m_doc.GetAverageSubstitutionCount(false), t.m_dLessonShare, t.m_nLessonRank);
        // Copied because buffer is used again for the total.
        const std::string figures = buffer;
        const bool bBelow = nFigures + dc.GetTextExtent(figures).cx > c.right;
        const int yReceived = c.bottom - (bBelow ? 58 : 40);
        // With c.top at 0, c.bottom at 140 and E at 75, the label at 100 is drawn since 88 < 100.
        // If the figures need their own line, the label moves up to 82 and the whole block is left
        // out.
        if (E + 13 < yReceived) {
            dc.TextOut(c.left, yReceived, received);
            dc.TextOut(bBelow ? c.left : nFigures, c.bottom - 40, figures);
            std::snprintf(buffer, sizeof buffer, "%d", row.m_nTotal);
            dc.TextOut(c.left, c.bottom - 22, total);
            dc.TextOut(nFigures, c.bottom - 22, buffer);
        }
    }
    dc.RestoreDC(nSaved);
}
