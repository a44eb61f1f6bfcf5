// Printed cards.

#include "printing/render/PrintCard.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CMHodina.h"
#include "model/CRok.h"
#include "platform/CDC.h"
#include "platform/Translate.h"
#include "printing/CPrintKartaStyle.h"
#include "printing/PrintText.h"
#include "printing/render/CTlacRender.h"
#include "printing/render/CTlacZostava.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"

namespace {

// A single teacher prints by the full or the short name, as the style's name column says. Several
// teachers print by their short names whatever the style says, joined with " / ". The text is
// empty when the lesson has no teacher, and the callers test for that.
std::string PrintCardTeacherText(const CHodina& lesson, const CPrintKartaStyle& style) {
    if (lesson.m_lstUcitelia.GetCount() == 1) {
        const auto* p = static_cast<const CUcitel*>(lesson.m_lstUcitelia.GetAt(0));
        return style.m_nTeacherNameCol == 1 ? p->GetName() : p->GetShortName();
    }
    std::string text;
    for (CObject* p : lesson.m_lstUcitelia) {
        if (!text.empty()) text += " / ";
        text += static_cast<CUcitel*>(p)->GetShortName();
    }
    return text;
}

// Joins the short names of the classes that CollectTrieda gathers from the lesson, with "/" and no
// blanks. A lesson without groups gives an empty text, which lets GetPrintCardPartText fall back
// on the teachers.
std::string PrintCardClassText(const CHodina& lesson) {
    if (lesson.m_lstSkupiny.GetCount() == 0) return {};
    CObList classes;
    lesson.CollectTrieda(classes, false);
    std::string text;
    for (CObject* p : classes) {
        if (!text.empty()) text += "/";
        text += static_cast<CTrieda*>(p)->GetShortName();
    }
    return text;
}

// Looks for the lesson's group that belongs to the class owning the page; if several do, the last
// one in the list counts. With such a group the text is that group's name, otherwise the names of
// the lesson's groups together. Kind 0 is stricter: it gives no text and sets bSkip when the
// page's class has no group here, the lesson is a seminar, or the group is the whole class and the
// style hides those.
std::string PrintCardGroupText(const CHodina& lesson, const CPrintKartaStyle& style, const CRokObject* pOwner,
                               int nKind, bool& bSkip) {
    bSkip = false;
    const auto* pTrieda = DynamicDowncast<CTrieda>(pOwner);
    const CSkupina* pOwnGroup = nullptr;
    if (pTrieda)
        for (CObject* p : lesson.m_lstSkupiny)
            if (static_cast<CSkupina*>(p)->m_pTrieda == pTrieda) pOwnGroup = static_cast<CSkupina*>(p);
    if (nKind == 0) {
        if (!pOwnGroup || lesson.IsSeminar() || (pOwnGroup->m_nDelenie == 0 && style.m_bHideWholeClassGroup)) {
            bSkip = true;
            return {};
        }
    }
    if (pOwnGroup) return pOwnGroup->m_nDelenie == 0 && style.m_bHideWholeClassGroup ? "" : TranslateIfTextId(pOwnGroup->GetName());
    return TranslateIfTextId(lesson.GetSkupinaNamesText(true, false, !style.m_bHideWholeClassGroup));
}

/// The row (0 top, 1 middle, 2 bottom) and the column (0 left, 1 centre, 2 right) of a position.
int PrintCardRow(int nPos) { return nPos == 1 || nPos == 6 || nPos == 2 ? 0 : nPos == 3 || nPos == 5 || nPos == 4 ? 2 : 1; }
// Position 5, for example, gives row 2 and column 1, the bottom centre. Values that neither
// function lists, 0 among them, end up in the middle row and the centre column.
int PrintCardColumn(int nPos) { return nPos == 1 || nPos == 7 || nPos == 3 ? 0 : nPos == 2 || nPos == 8 || nPos == 4 ? 2 : 1; }

/// Runs f with the part's font selected.
template <class F>
void WithPrintCardFont(CDC& dc, const SPrintCardPart& part, F f) {
    // The font is deselected by RestoreDC before gdi goes out of scope. With the two the other way
    // round the font object would be destroyed while the context still had it selected.
    const int nLevel = dc.SaveDC();
    CFont gdi;
    gdi.CreateFontIndirect(part.font);
    dc.SelectObject(&gdi);
    f();
    dc.RestoreDC(nLevel);
}

/// The widths of a row's columns within x0..x1 (gap g between neighbours) for the widths the
/// texts want on one line; a centred column stays centred. Absent columns get nothing.
void SharePrintCardRow(const std::array<bool, 3>& used, const std::array<double, 3>& want, int x0, int x1, int g,
                       std::array<int, 3>& left, std::array<int, 3>& right) {
    const double dAvail = x1 - x0;
    if (!used[1]) {
        // Without a centre column there is one gap. If both texts fit, the right one gets just its
        // width and the left one the rest: for x0 = 0, x1 = 210, g = 10 and wanted widths 50 and
        // 80 the room is 200, so the columns are 0..120 and 130..210. If they don't fit, a text
        // within half the room keeps its width and the other takes what is left; two long texts
        // get half each.
        const double dRoom = dAvail - g, dHalf = dRoom / 2;
        double l = dHalf, r = dHalf;
        if (want[0] + want[2] <= dRoom) {
            r = std::ceil(want[2]);
            l = dRoom - r;
        } else if (want[0] <= dHalf) {
            l = std::ceil(want[0]);
            r = dRoom - l;
        } else if (want[2] <= dHalf) {
            r = std::ceil(want[2]);
            l = dRoom - r;
        }
        left[0] = x0;
        right[0] = x0 + static_cast<int>(l);
        left[2] = x1 - static_cast<int>(r);
        right[2] = x1;
        return;
    }
    // Both sides get the same width, taken from the wider one, even if one of them is absent,
    // because unequal sides would push the centre column off the middle. Two gaps are set aside.
    // For 0..320, g = 10 and wanted widths 40, 100 and 60 the room is 300, the sides get 60 each
    // and the centre 180, giving 0..60, 70..250 and 260..320.
    const double dRoom = dAvail - 2.0 * g, dSide = std::max(want[0], want[2]), dFair = dRoom / 3;
    double side = dFair, centre = dFair;
    // The sides keep their full width if all three texts fit, or if they stay within a third of
    // the room; in the second case the centre text has to wrap or shrink in the remainder.
    // Otherwise a centre text within its third keeps its width and the sides split the rest. When
    // both are too wide, the thirds set above stand.
    if (want[1] + 2 * dSide <= dRoom || dSide <= dFair) {
        side = std::ceil(dSide);
        centre = dRoom - 2 * side;
    } else if (want[1] <= dFair) {
        centre = std::ceil(want[1]);
        side = (dRoom - centre) / 2;
    }
    const int nMid = (x0 + x1) / 2, nHalf = static_cast<int>(centre / 2);
    left = {x0, nMid - nHalf, x1 - static_cast<int>(side)};
    right = {x0 + static_cast<int>(side), nMid + nHalf, x1};
}

}  // namespace

void LayOutPrintCardParts(CDC& dc, const CRect& card, int nRefHeight, std::vector<SPrintCardPart>& parts) {
    if (parts.empty()) return;
    const std::size_t n = parts.size();
    std::vector<double> width(n), line(n);
    std::array<std::array<bool, 3>, 3> used{};
    std::array<std::array<double, 3>, 3> want{};
    for (std::size_t i = 0; i < n; ++i) {
        const int r = PrintCardRow(parts[i].nPos), c = PrintCardColumn(parts[i].nPos);
        WithPrintCardFont(dc, parts[i], [&] {
            MeasurePrintText(dc, parts[i].strText, nRefHeight, parts[i].dRatio, width[i], line[i]);
        });
        used[r][c] = true;
        // Parts at the same position stack in one column, so the column wants the width of the
        // widest of them, not their sum.
        want[r][c] = std::max(want[r][c], width[i]);
    }
    // The columns: a cell alone in its row keeps the margins of its position; cells side by
    // side share the row between the side margins.
    static constexpr int kPosition[3][3] = {{1, 6, 2}, {7, 0, 8}, {3, 5, 4}};
    // The margins are a twentieth of the card, rounded down: a card 200 wide has 10 at each side,
    // and the same 10 serves as the gap between columns.
    const int mx = card.Width() / 20, my = card.Height() / 20;
    std::array<std::array<int, 3>, 3> left{}, right{};
    for (int r = 0; r < 3; ++r) {
        const auto nUsed = std::count(used[r].begin(), used[r].end(), true);
        if (nUsed == 0) continue;
        if (nUsed == 1) {
            for (int c = 0; c < 3; ++c) {
                if (!used[r][c]) continue;
                const CRect inner = InsetRectForPosition(card, kPosition[r][c], {-1, -1, -1, -1});
                left[r][c] = inner.left;
                right[r][c] = inner.right;
            }
            continue;
        }
        SharePrintCardRow(used[r], want[r], card.left + mx, card.right - mx, mx, left[r], right[r]);
    }
    // The height each part needs in its column: its lines there (or one line) at full size.
    const auto need = [&](std::size_t i, bool bWrap) {
        const int r = PrintCardRow(parts[i].nPos), c = PrintCardColumn(parts[i].nPos);
        double nLines = 1;
        if (bWrap)
            WithPrintCardFont(dc, parts[i], [&] {
                const CRect column(left[r][c], 0, right[r][c], 1);
                const std::vector<std::string> lines =
                    WrapPrintText(dc, parts[i].strText, nRefHeight, column, parts[i].dRatio, 1);
                // Lines that break inside a word are not wanted: the text shrinks to one line.
                if (!PrintLinesBreakAWord(parts[i].strText, lines))
                    nLines = static_cast<double>(std::max<std::size_t>(1, lines.size()));
            });
        // Wrapped lines in the top and bottom rows get 2 units between them, those in the middle
        // row none. Three lines of height 10 need 34 in an outer row and 30 in the middle one.
        return std::ceil(nLines * line[i] + (r == 1 ? 0 : (nLines - 1) * 2));
    };
    std::vector<double> wrapped(n), single(n);
    for (std::size_t i = 0; i < n; ++i) {
        wrapped[i] = need(i, true);
        single[i] = std::ceil(line[i]);
    }
    // A row is as high as its tallest cell. Within a cell the heights of the stacked parts add up
    // with 2 units between them, so parts of 12 and 10 need 24. The same gap is used when the
    // boxes are set below.
    const auto rowNeed = [&](int r, const std::vector<double>& needs) {
        std::array<double, 3> cell{};
        for (std::size_t i = 0; i < n; ++i)
            if (PrintCardRow(parts[i].nPos) == r) {
                double& h = cell[static_cast<std::size_t>(PrintCardColumn(parts[i].nPos))];
                h += (h > 0 ? 2 : 0) + needs[i];
            }
        return *std::max_element(cell.begin(), cell.end());
    };
    // The rows: the top and bottom rows from the margins inward, the middle between them.
    const bool bTop = used[0][0] || used[0][1] || used[0][2], bBottom = used[2][0] || used[2][1] || used[2][2];
    const bool bMiddle = used[1][0] || used[1][1] || used[1][2];
    const int nTop = card.top + my, nBottom = card.bottom - my;
    // Fixed from the start are the upper edge of the top row and the lower edge of the bottom row.
    // Their inner edges come from place(), and the middle row spans the whole card until an outer
    // row limits it.
    std::array<int, 3> top{nTop, card.top, 0}, bottom{0, card.bottom, nBottom};
    const std::vector<double>* pNeeds = &single;
    const auto place = [&](double t, double b) {
        bottom[0] = nTop + static_cast<int>(t);
        top[2] = nBottom - static_cast<int>(b);
    };
    bool bPlaced = false;
    // Full size: the outer rows' wrapped lines, else one line each, while the middle row keeps
    // its lines (centred in the card when it can be).
    for (const std::vector<double>* pTry : {&wrapped, &single}) {
        const double t = bTop ? rowNeed(0, *pTry) : 0, b = bBottom ? rowNeed(2, *pTry) : 0;
        const double m = bMiddle ? rowNeed(1, wrapped) : 0;
        // The reserves dT and dB are measured from the card's edge, so they include the margin,
        // and they are 0 for an absent row.
        const int dT = bTop ? static_cast<int>(t) + my : 0, dB = bBottom ? static_cast<int>(b) + my : 0;
        if (bMiddle) {
            // Reserving the larger outer height on both sides keeps the middle row centred. For a
            // card of height 100 with margins of 5, t = 20 and b = 10, the reserves are 25 and 15:
            // a middle row of 50 fits centred at 25..75, while one of 60 fits only off centre, at
            // 25..85. A higher one moves on to the next try.
            const int d = std::max(dT, dB);
            if (card.Height() - 2 * d >= m) {
                top[1] = card.top + d;
                bottom[1] = card.bottom - d;
            } else if (card.Height() - dT - dB >= m) {
                top[1] = card.top + dT;
                bottom[1] = card.bottom - dB;
            } else {
                continue;
            }
        } else if (t + b > nBottom - nTop) {
            continue;
        }
        place(t, b);
        pNeeds = pTry;
        bPlaced = true;
        break;
    }
    const double t = bTop ? rowNeed(0, single) : 0, b = bBottom ? rowNeed(2, single) : 0;
    const double m = bMiddle ? rowNeed(1, single) : 0;
    // The middle row may shrink to half the height of its single lines before the outer rows have
    // to give way too. pNeeds still points to the one-line heights here, which are the heights the
    // outer rows were given.
    if (!bPlaced && bMiddle && nBottom - nTop - t - b >= m / 2) {
        // The outer rows keep one line at full size; the middle row shrinks in what is left.
        place(t, b);
        top[1] = bTop ? bottom[0] : card.top;
        bottom[1] = bBottom ? top[2] : card.bottom;
        bPlaced = true;
    }
    if (!bPlaced) {
        // Each row a share of the card for its one line.
        const double dScale = std::max(0.0, static_cast<double>(nBottom - nTop)) / std::max(1.0, t + m + b);
        place(t * dScale, b * dScale);
        top[1] = bTop ? bottom[0] : card.top;
        bottom[1] = bBottom ? top[2] : card.bottom;
    }
    // The boxes; parts at the same position stack in it in their order.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            if (!used[r][c]) continue;
            std::vector<std::size_t> cell;
            for (std::size_t i = 0; i < n; ++i)
                if (PrintCardRow(parts[i].nPos) == r && PrintCardColumn(parts[i].nPos) == c) cell.push_back(i);
            const CRect box(left[r][c], top[static_cast<std::size_t>(r)], right[r][c], bottom[static_cast<std::size_t>(r)]);
            // A part alone in its cell gets the whole box, not just the height it needs; where the
            // text sits inside is left to its position when it is drawn.
            if (cell.size() == 1) {
                parts[cell[0]].box = box;
                continue;
            }
            const int nGaps = 2 * static_cast<int>(cell.size() - 1);
            double dSum = 0;
            for (std::size_t i : cell) dSum += (*pNeeds)[i];
            // A stack is squeezed to fit but not stretched, and the gaps keep their size. Two
            // parts of 20 in a box of height 22 leave 20 units after the gap, so the factor is 0.5
            // and each part gets 10.
            const double dScale = std::min(1.0, std::max(0.0, static_cast<double>(box.Height() - nGaps)) / std::max(1.0, dSum));
            const int nTotal = static_cast<int>(dSum * dScale) + nGaps;
            // The stack hangs from the top edge in the top row, stands on the bottom edge in the
            // bottom row and is centred in the middle row.
            int y = r == 0 ? box.top : r == 2 ? box.bottom - nTotal : box.top + (box.Height() - nTotal) / 2;
            for (std::size_t i : cell) {
                const int h = static_cast<int>((*pNeeds)[i] * dScale);
                parts[i].box = CRect(box.left, y, box.right, y + h);
                y += h + 2;
            }
        }
}

// An empty result means that the part is not shown: DrawPrintCard drops it before the layout, so
// it takes no room from the others. A card without a lesson has no text for any part.
std::string GetPrintCardPartText(const CKarta& karta, const CPrintKartaStyle& style, int nPart,
                                 const CRokObject* pOwner, int nKind) {
    const CHodina* pLesson = karta.m_pHodina;
    if (!pLesson) return {};
    bool bSkip = false;
    switch (nPart) {
    case CPrintKartaStyle::Subjects: return pLesson->GetPredmetText(style.m_nSubjectNameCol == 0);
    case CPrintKartaStyle::Teachers: {
        std::string text = PrintCardTeacherText(*pLesson, style);
        // A lesson without teachers shows its classes here, but not when the style prints the
        // classes as a part of their own, since they would then appear twice. The Classes part
        // does the reverse with the teachers.
        if (text.empty() && !style.m_abEnabled[CPrintKartaStyle::Classes]) text = PrintCardClassText(*pLesson);
        return text;
    }
    case CPrintKartaStyle::Classrooms: {
        if (!karta.GetUcebnaInSlot(0)) return {};
        if (style.m_bHideHomeRoom && karta.IsInHomeUcebna()) {
            // On a class's page, being in a home room is not enough to hide the rooms: each room
            // of the card must also be in that class's own list. One room from outside the list
            // brings back the names of all the card's rooms.
            bool bOwnRooms = true;
            if (const auto* pTrieda = DynamicDowncast<CTrieda>(pOwner)) {
                CFastObList rooms;
                karta.GetUcebna(rooms);
                for (CObject* p : rooms)
                    if (!pTrieda->m_lstUcebne.Contains(p)) bOwnRooms = false;
            }
            if (bOwnRooms) return {};
        }
        return karta.GetUcebnaShortNames(",");
    }
    case CPrintKartaStyle::GroupNames: return PrintCardGroupText(*pLesson, style, pOwner, nKind, bSkip);
    case CPrintKartaStyle::Classes: {
        std::string text = PrintCardClassText(*pLesson);
        // One group that is not a whole class (m_nDelenie other than 0) is enough to replace the
        // class names by the group text. That text can be empty, in which case the teachers may
        // step in below.
        if (style.m_bClassesWithGroups && style.m_nPrintArea != 25) {
            bool bPart = false;
            for (CObject* p : pLesson->m_lstSkupiny)
                if (static_cast<CSkupina*>(p)->m_nDelenie != 0) bPart = true;
            if (bPart) text = PrintCardGroupText(*pLesson, style, pOwner, nKind, bSkip);
        }
        if (text.empty() && !style.m_abEnabled[CPrintKartaStyle::Teachers]) text = PrintCardTeacherText(*pLesson, style);
        return text;
    }
    case CPrintKartaStyle::Count: return "1";
    case CPrintKartaStyle::Time: return karta.GetClockTimeText(true, true);
    default: return {};
    }
}

// Draws nothing without a style, or when there is neither a card nor a lesson. If both are given
// the card wins, for the texts as well as for the colour; a lesson alone keeps the white
// background.
void DrawPrintCard(CDC& dc, const STlacCardDraw& draw) {
    if (!draw.m_pStyle || (!draw.m_pKarta && !draw.m_pHodina)) return;
    const CPrintKartaStyle& style = *draw.m_pStyle;
    const int nLevel = dc.SaveDC();
    CRect rc = draw.m_rect;
    // Background: the card's colour (its subject's unless it has one of its own), lightened
    // so that black text stays readable on paper.
    COLORREF fill = RGB(255, 255, 255);
    if (draw.m_pKarta) {
        KartaLook look;
        draw.m_pKarta->GetLook(look);
        if (look.m_nColour >= 0) fill = static_cast<COLORREF>(look.m_nColour);
        else if (draw.m_pKarta->m_pHodina && draw.m_pKarta->m_pHodina->m_pPredmet)
            fill = draw.m_pKarta->m_pHodina->m_pPredmet->GetColor();
    }
    const CTlacZostava* pZostava = nullptr;
    (void)pZostava;
    fill &= 0xFFFFFF;
    // Moves a channel three fifths of the way to 255, in whole numbers: 0 becomes 153, 100 becomes
    // 193 and 255 stays as it is.
    const auto lighten = [](int c) { return c + (255 - c) * 3 / 5; };
    fill = RGB(lighten(GetRValue(fill)), lighten(GetGValue(fill)), lighten(GetBValue(fill)));
    dc.FillSolidRect(CRect(rc.left + 1, rc.top + 1, rc.right, rc.bottom), fill);
    dc.SetBkMode(TRANSPARENT);

    // This order decides how parts at the same position stack, because the layout piles them up in
    // the order of the vector. Classes come above subjects, subjects above teachers.
    static constexpr std::array<int, 7> kOrder = {CPrintKartaStyle::Classes,   CPrintKartaStyle::Subjects,
                                                  CPrintKartaStyle::Teachers,  CPrintKartaStyle::Classrooms,
                                                  CPrintKartaStyle::GroupNames, CPrintKartaStyle::Count,
                                                  CPrintKartaStyle::Time};
    std::vector<SPrintCardPart> parts;
    for (int nPart : kOrder) {
        const auto i = static_cast<std::size_t>(nPart);
        if (!style.m_abEnabled[i]) continue;
        std::string text;
        if (draw.m_pKarta) {
            text = GetPrintCardPartText(*draw.m_pKarta, style, nPart, draw.m_pOwner, draw.m_nKind);
        } else {
            // Indexed by the part's own number, not by its place in kOrder, so the table has to
            // follow the numbering of the style's parts.
            static constexpr std::array<int, 7> kCodes = {1, 2, 5, 4, 3, 7, 10};
            int nCode = kCodes[i];
            if (nPart == CPrintKartaStyle::Classes && style.m_nPrintArea == 25) nCode = 16;
            const bool bLong = (nPart == CPrintKartaStyle::Subjects && style.m_nSubjectNameCol == 1) ||
                               (nPart == CPrintKartaStyle::Teachers && style.m_nTeacherNameCol == 1);
            text = draw.m_pHodina->GetText(nCode, bLong ? 1 : 0);
        }
        if (text.empty()) continue;
        SPrintCardPart& part = parts.emplace_back();
        part.nPart = nPart;
        part.strText = std::move(text);
        CPrintFont font = style.m_aFont[i];
        // A style font without font data takes the application font at the style's ratio, or at
        // 0.1 if that ratio is not positive.
        if (!font.m_LogFont) font.SetAppFont(font.m_dRatio > 0 ? font.m_dRatio : 0.1);
        part.font = font.MakeFontSpec(std::max(1, draw.m_nRefHeight));
        // A subject font stored with weight 100 prints bold; other weights and other parts keep
        // what the style says.
        if (nPart == CPrintKartaStyle::Subjects && font.m_LogFont && font.m_LogFont->lfWeight == 100)
            part.font.nWeight = FW_BOLD;
        if (!draw.m_strFace.empty()) part.font.strFace = draw.m_strFace;
        part.dRatio = font.m_dRatio;
        part.nPos = std::clamp(style.m_anPos[i], 0, 8);
    }
    // The layout needs the complete list, since the box of one part depends on the texts of the
    // others. Drawing can only start afterwards.
    LayOutPrintCardParts(dc, rc, draw.m_nRefHeight, parts);
    for (const SPrintCardPart& part : parts) {
        // The part's font is selected only while the part draws (it must not outlive its selection).
        const int nPartLevel = dc.SaveDC();
        CFont gdi;
        gdi.CreateFontIndirect(part.font);
        dc.SelectObject(&gdi);
        dc.SetTextColor(draw.m_rgbText & 0xFFFFFF);
        SPrintTextBox box;
        box.m_rcPage = part.box;
        // The layout has already kept the margins when it set the box, so the text adds none of
        // its own.
        box.m_anMargin = {0, 0, 0, 0};
        FitAndDrawText(dc, box, part.strText, part.nPos, draw.m_nRefHeight, false, true, true, false, part.dRatio,
                       true);
        dc.RestoreDC(nPartLevel);
    }
    dc.RestoreDC(nLevel);
}
