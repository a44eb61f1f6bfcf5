// The lesson descriptor's colours and the drawing of card and lesson boxes.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/CXList.h"
#include "core/Colour.h"
#include "core/StringUtil.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CMHodina.h"
#include "model/CPeriod.h"
#include "model/CRok.h"
#include "model/IRokServices.h"
#include "model/RecordPalette.h"
#include "platform/CDC.h"
#include "records/CBudova.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

namespace {

/// Palette-relative colour.
constexpr COLORREF P(unsigned r, unsigned g, unsigned b) { return RGB(r, g, b) | kPaletteRelativeMark; }

/// Most colours a mode gives for a box (terms x weeks of mode 7 at most 12 x 32).
constexpr int kMaxBoxColours = 400;
/// Fill and stripe colours taken for a box.
constexpr int kMaxFillColours = 100;
/// Emergency rooms of a room slot (section 8, the fourth section).
constexpr int kEmergencySection = 3;

// A null card yields the default look, whose negative colours, negative value and empty text all
// mean none, so callers can test the fields without checking the card again.
KartaLook GetKartaLook(const CKarta* pKarta) {
    KartaLook look;
    if (pKarta) pKarta->GetLook(look);
    return look;
}

// White stands in for anything that is not a CRokObject, so in the modes built on this each listed
// object still gets its column.
COLORREF ColourOf(const CObject* p) {
    const auto* pRecord = DynamicDowncast<CRokObject>(p);
    return pRecord ? pRecord->GetColor() : P(255, 255, 255);
}

/// The highest seminar group of the subject's seminar lessons (0 without any).
int MaxSeminarGroupForLabel(const CPredmet* pPredmet) {
    int nMax = 0;
    if (pPredmet)
        for (CObject* p : pPredmet->m_lstHodiny) {
            const auto* pHodina = DynamicDowncast<CHodina>(p);
            if (pHodina && pHodina->IsSeminar()) nMax = std::max(nMax, pHodina->m_nSeminarGroup);
        }
    return nMax;
}

/// The lowest time-off value of a placed card over its subject, teachers, classes and the
/// lesson's students; 0 when the card spans a marked break.
int KartaVolnoMin(const CKarta* pKarta) {
    // The result starts at 6 and can only be lowered, so 6 also comes back when the card has no
    // lesson or no record has time-off. GetColours tests the result just against 0.
    const CHodina* pHodina = pKarta->m_pHodina;
    if (!pHodina) return 6;
    int nMin = 6;
    // Records without a time-off table put no limit on the card and are passed over.
    const auto take = [&](const CObject* p) {
        const auto* pRecord = DynamicDowncast<CRokObject>(p);
        if (pRecord && pRecord->m_pVolno) nMin = std::min(nMin, pRecord->m_pVolno->MinValueOverKarta(pKarta));
    };
    take(pHodina->m_pPredmet);
    for (CObject* p : pHodina->m_lstUcitelia) take(p);
    CXList triedy;
    pHodina->CollectTrieda(triedy, true);
    for (CObject* p : triedy) take(p);
    const CRok* pRok = pHodina->m_pRok;
    if (!pRok) return nMin;
    // Students are found by walking the year's list and testing whether their lessons contain this
    // one; without a year both the students and the breaks are skipped.
    for (const CZiak* pZiak : pRok->m_lstZiaci)
        if (pZiak->m_lstHodiny.Contains(pHodina)) take(pZiak);
    // A break numbered n stands before period n.
    for (int n = pKarta->m_nPeriod + 1; n < pKarta->m_nPeriod + pKarta->GetLength(); ++n) {
        const CPeriod* pBreak = pRok->FindPeriod(n, true);
        if (pBreak && pBreak->m_bMarkedBreak) return 0;
    }
    return nMin;
}

/// The seminar lessons of the lesson's subject reached from it through shared groups
/// (step by step), the lesson included.
int CountParallelSeminarHodina(const CHodina* pHodina) {
    if (!pHodina->m_pPredmet) return 1;
    // The list is result and work queue in one: lessons appended in the loop are examined in their
    // turn. If A shares a group with B and B with C, the answer for A is 3 even when A and C share
    // none.
    std::vector<const CHodina*> reached{pHodina};
    // An index is used because push_back may reallocate the vector and would invalidate iterators.
    for (std::size_t i = 0; i < reached.size(); ++i) {
        for (CObject* p : pHodina->m_pPredmet->m_lstHodiny) {
            const auto* pOther = DynamicDowncast<CHodina>(p);
            // Skipping lessons already reached keeps the count free of repeats and makes the
            // search end.
            if (!pOther || !pOther->IsSeminar() || std::find(reached.begin(), reached.end(), pOther) != reached.end())
                continue;
            bool bShared = false;
            for (CObject* g : pOther->m_lstSkupiny) bShared = bShared || reached[i]->m_lstSkupiny.Contains(g);
            if (bShared) reached.push_back(pOther);
        }
    }
    return static_cast<int>(reached.size());
}

/// At most nChars characters (UTF-8) of the text.
std::string CutChars(const std::string& text, int nChars) {
    std::size_t i = 0;
    // Each pass takes one lead byte and then its continuation bytes (10xxxxxx), so a multi-byte
    // character is not cut in half. With a two-byte first letter, two characters of plain text
    // after it end at byte 3.
    for (int n = 0; n < nChars && i < text.size(); ++n) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return text.substr(0, i);
}

/// The light grey of a colour's brightness.
COLORREF DimmedColour(COLORREF c) {
    // Brightness 0..255 is mapped to 160..255, so black becomes a mid grey and white stays white.
    // Pure red has brightness 76, which gives 160 + 28 = 188.
    const unsigned nLuma = (30 * GetRValue(c) + 59 * GetGValue(c) + 11 * GetBValue(c)) / 100;
    const unsigned v = 160 + nLuma * 95 / 255;
    return RGB(v, v, v);
}

/// The fill of the card-value colouring: white blended toward (255, 68, 0) by 1 - (1 - v)^4.
COLORREF CardValueColour(float fValue) {
    // Clamping keeps the blend within byte range. The fourth power makes the colour rise fast at
    // low values: 0.5 gives f = 0.9375 and the colour (255, 80, 16), already close to the full
    // one.
    const double v = std::clamp(static_cast<double>(fValue), 0.0, 1.0);
    const double f = 1.0 - std::pow(1.0 - v, 4.0);
    const auto blend = [f](int nTarget) { return static_cast<unsigned>(std::lround(255.0 + (nTarget - 255) * f)); };
    return RGB(blend(255), blend(68), blend(0));
}

}  // namespace

// --- colours -------------------------------------------------------------------------------------

void CMHodina::GetColours(int nMode, int nMaxCount, COLORREF* pColours, int& nCount, bool bAll) {
    // The count is cleared before the arguments are checked, so a caller that passes mode 0 or an
    // unknown mode reads zero colours, not a leftover count.
    nCount = 0;
    if (!pColours || nMaxCount <= 0 || nMode <= 0 || nMode > 9) return;
    Validate(kValidLists);
    // Colours beyond nMaxCount are dropped silently, so the loops below need no bounds check of
    // their own.
    const auto add = [&](COLORREF c) {
        if (nCount < nMaxCount) pColours[nCount++] = c;
    };
    switch (nMode) {
    case 1:
        for (CObject* p : m_lstPredmet) add(ColourOf(p));
        break;
    case 2:
        // Unlike the modes that go through ColourOf, an object that is not a CRokObject adds
        // nothing here instead of white.
        for (CObject* p : m_lstUcitel)
            if (const auto* pUcitel = DynamicDowncast<CRokObject>(p)) add(pUcitel->m_rgbColor);
        break;
    case 3:
        for (CObject* p : m_lstTrieda) add(ColourOf(p));
        break;
    case 5:
        for (CObject* p : m_lstUcebna) add(ColourOf(p));
        break;
    case 6:
        for (CObject* p : m_lstUcebna) {
            // Rooms without a building add nothing, and two rooms of one building add its colour
            // twice, which widens its share of the box.
            const auto* pUcebna = DynamicDowncast<CUcebna>(p);
            if (pUcebna && pUcebna->m_pBudova) add(pUcebna->m_pBudova->GetColor());
        }
        break;
    case 7: {
        const CRok* pRok = m_pRok;
        // Without an owner the first lesson supplies the year; with neither, one term and one week
        // are assumed.
        if (!pRok && !m_lstHodina.IsEmpty()) pRok = static_cast<const CHodina*>(m_lstHodina.GetAt(0))->m_pRok;
        const int nTerms = pRok ? std::clamp(pRok->GetTermCount(), 1, 32) : 1;
        const int nWeeks = pRok ? std::clamp(pRok->GetTyzdenCount(), 1, 32) : 1;
        // 32 needs its own case because shifting a 32-bit value by 32 is undefined. For n = 3 the
        // mask is 7.
        const auto allOf = [](int n) { return n >= 32 ? ~0u : (1u << n) - 1u; };
        // Bits above the year's own terms and weeks are masked out, so a mask of -1 counts as all
        // used.
        const bool bAllUsed = (m_nTermsUsed & allOf(nTerms)) == allOf(nTerms) &&
                              (m_nTyzdneUsed & allOf(nWeeks)) == allOf(nWeeks);
        // Leaving here with no colours is what makes Draw omit the left strip for a lesson held in
        // all terms and weeks.
        if (bAllUsed && !bAll) break;
        // Dividing by the last index lets the last combination reach white. Two terms of two weeks
        // give the greys 0, 85, 170 and 255.
        const int nSteps = std::max(1, nTerms * nWeeks - 1);  // one term of one week: black
        for (int i = 0; i < nTerms; ++i) {
            if (!(m_nTermsUsed & (1u << i))) continue;
            for (int j = 0; j < nWeeks; ++j) {
                if (!(m_nTyzdneUsed & (1u << j))) continue;
                // The grey depends on the position of the term and week in the year, not on how
                // many are used, so the same week looks alike in different boxes of that year.
                const unsigned v = static_cast<unsigned>((i * nWeeks + j) * 255 / nSteps) % 256;
                add(P(v, v, v));
            }
        }
        break;
    }
    case 8:
        for (CObject* p : m_lstHodina) {
            const auto* pHodina = static_cast<const CHodina*>(p);
            // Seminar groups count from 1, so group 1 takes palette entry 0; groups beyond the
            // palette size start over from the first entry.
            if (pHodina->IsSeminar() && pHodina->m_nSeminarGroup >= 1)
                add(GetRecordPaletteColour((pHodina->m_nSeminarGroup - 1) % kRecordPaletteSize));
        }
        break;
    case 9: {
        // The status colours are added in a fixed order: forbidden time, missing room, emergency
        // room, unfulfilled request, too many students. Draw stacks them from top to bottom in
        // that order. The first three need a single placed card, the last two a single lesson.
        if (const CKarta* pKarta = GetSingleKarta(); pKarta && pKarta->IsPlaced()) {
            const CHodina* pHodina = pKarta->m_pHodina;
            // KartaVolnoMin leaves out the rooms, so their time-off is tested in the slot loop
            // below.
            bool bForbidden = KartaVolnoMin(pKarta) == 0;
            bool bEmergency = false;
            for (int k = 0; k < CKarta::kSlotCount; ++k) {
                CUcebna* pUcebna = pKarta->GetUcebnaInSlot(k);
                if (!pUcebna) continue;
                if (pUcebna->m_pVolno && pUcebna->m_pVolno->MinValueOverKarta(pKarta) == 0) bForbidden = true;
                // A room counts as an emergency room when the lesson lists it as one for this same
                // slot; being listed under another slot does not matter.
                if (pHodina && pHodina->m_aSectionUcebne[kEmergencySection][static_cast<std::size_t>(k)].Contains(pUcebna))
                    bEmergency = true;
            }
            if (bForbidden) add(P(255, 0, 0));
            // A missing room is reported just when the lesson allows rooms in its first slot; a
            // lesson that asks for none there gets no mark.
            if (!pKarta->AreAllUcebnaAssigned() && pHodina && pHodina->GetSlotCount() > 0 &&
                !pHodina->GetSlotList(0).IsEmpty())
                add(P(255, 255, 255));
            if (bEmergency) add(P(128, 128, 128));
        }
        const CHodina* pHodina = GetSingleHodina();
        if (!pHodina) break;
        // With a context class the lesson must be a seminar for that class; without one, any
        // seminar lesson qualifies.
        const bool bSeminarHere = m_pTrieda ? pHodina->m_lstSeminarTriedy.Contains(m_pTrieda) : pHodina->IsSeminar();
        if (pHodina->m_pPredmet && bSeminarHere) {
            for (CObject* p : pHodina->m_pPredmet->m_lstZiakPredmety) {
                const auto* pRequest = DynamicDowncast<CZiakPredmet>(p);
                const CZiak* pZiak = pRequest ? pRequest->m_pZiak : nullptr;
                if (!pZiak) continue;
                const bool bInScope = m_pTrieda ? pZiak->m_pTrieda == m_pTrieda
                                                : pHodina->m_lstSeminarTriedy.Contains(pZiak->m_pTrieda);
                // One open request is enough for the mark, and the break leaves the request loop,
                // not the switch, so the student count below is still checked.
                if (bInScope && !pRequest->IsFulfilled(true)) {
                    add(P(0, 0, 255));
                    break;
                }
            }
        }
        const int nMax = pHodina->GetMaxStudents();
        const int nStudents = pHodina->GetZiakCount();
        // A negative maximum or a negative student count turns this check off.
        if (nMax >= 0 && nStudents >= 0 && nStudents > nMax) add(P(128, 0, 128));
        break;
    }
    default: break;
    }
}

// --- label -----------------------------------------------------------------------------------------

std::string CMHodina::GetViewLabel(const CardViewStyle& view, bool bFirstLineOnly) {
    const int nCodes = bFirstLineOnly ? 1 : 3;
    // All three codes are examined even when just the first line is wanted. If the view shows
    // nothing but classes, a lesson without a class text falls back to its subject below, so that
    // the box is not left blank.
    bool bOnlyClasses = true;
    for (int nCode : view.m_anLabelCodes) bOnlyClasses = bOnlyClasses && (nCode == 0 || nCode == 3);
    std::string label;
    for (int i = 0; i < nCodes; ++i) {
        const int nCode = view.m_anLabelCodes[i];
        if (nCode == 0) continue;
        std::string text = GetText(nCode, 0);
        if (nCode == 1) {
            const CHodina* pHodina = GetSingleHodina();
            // With a card as the focus the lesson may have to be taken from the card.
            if (!pHodina)
                if (const CKarta* pKarta = GetSingleKarta()) pHodina = pKarta->m_pHodina;
            bool bNamed = false;
            if (pHodina && !pHodina->m_strOwnSubjectText.empty()) {
                text = pHodina->m_strOwnSubjectText;
                bNamed = true;
            }
            // A seminar lesson with as many students as its first class is treated as the whole
            // class, so the group number is left off.
            if (pHodina && pHodina->IsSeminar()) {
                const auto* pFirst = DynamicDowncast<CTrieda>(pHodina->m_lstSeminarTriedy.GetHead());
                const int nStudents = pHodina->GetZiakCount();
                if (pFirst && nStudents >= 0 && nStudents == pFirst->GetZiakCount()) bNamed = true;
            }
            const CPredmet* pPredmet = pHodina ? pHodina->m_pPredmet : GetSinglePredmet();
            // Group 2 and above are numbered; group 1 is numbered just when the subject has a
            // higher group to tell it from. The values -1 (none) and -2 (several) add nothing. A
            // lesson with its own subject text is not numbered.
            if (!bNamed && (m_nSeminarGroup >= 2 || (m_nSeminarGroup == 1 && MaxSeminarGroupForLabel(pPredmet) > 1))) {
                // The space keeps the group number apart from a name ending in a digit: "M2" in
                // group 1 becomes "M2 1", not "M21".
                if (!text.empty() && text.back() >= '0' && text.back() <= '9') text += ' ';
                text += IntToStr(m_nSeminarGroup);
            }
        } else if (nCode == 3 && text.empty() && bOnlyClasses) {
            text = GetText(1, 0);
        }
        if (text.empty()) continue;
        if (!label.empty()) label += ' ';
        label += text;
    }
    return label;
}

// --- drawing ---------------------------------------------------------------------------------------

namespace {
/// The year whose services a box asks: the descriptor's, else that of its first card or lesson.
const CRok* CardBoxYearOf(const CMHodina& m) {
    if (m.m_pRok) return m.m_pRok;
    // The first card is asked before the first lesson, and the first record found decides, even if
    // its year is null. Draw takes a null year as no ban on the gradient.
    for (const CFastObList* pList : {&m.m_lstKarta, &m.m_lstHodina})
        if (const auto* pRecord = DynamicDowncast<CRokObject>(pList->GetCount() ? pList->GetAt(0) : nullptr))
            return pRecord->m_pRok;
    return nullptr;
}
}  // namespace

// The parts are painted from back to front: fill, bottom stripe, corner mark, side strips, label,
// frame. The order matters because later parts cover earlier ones, and because the mark and the
// frame pick their contrast from the colour in result, which the stripe may replace.
COLORREF CMHodina::Draw(CDC& dc, const CRect& rect, const CardViewStyle& view, bool bDimmed, bool bKeepColours,
                        bool bFramed, bool bPlainFill, bool bFirstLineOnly) {
    Validate(kValidLists);
    const CKarta* pKarta = m_lstKarta.GetCount() == 1 ? static_cast<const CKarta*>(m_lstKarta.GetAt(0)) : nullptr;
    const KartaLook look = GetKartaLook(pKarta);
    // Keeping the colours affects the fill, stripe and label; the left strip is still left out for
    // a dimmed box, as it tests bDimmed itself.
    const bool bDimFill = bDimmed && !bKeepColours;
    // The year's services may forbid the gradient (printing, plain exports).
    const CRok* pYear = CardBoxYearOf(*this);
    const bool bPlainBox = bPlainFill || (pYear && !pYear->GetServices().IsCardGradientAllowed());
    const int nSaved = dc.SaveDC();

    // Fill.
    std::vector<COLORREF> colours(kMaxBoxColours);
    // The buffer already has its full length, so entry 0 may be set below even when the mode gave
    // no colour.
    int nCount = 0;
    GetColours(view.m_nFillMode, kMaxFillColours, colours.data(), nCount, false);
    // The overrides run from weak to strong: the card's own colour replaces the mode's colours,
    // and the generator's value, when shown, replaces both.
    if (pKarta && look.m_nColour >= 0) {
        colours[0] = static_cast<COLORREF>(look.m_nColour);
        nCount = 1;
    }
    if (pKarta && view.m_bShowCardValues && look.m_fValue >= 0.0f) {
        colours[0] = CardValueColour(look.m_fValue);
        nCount = 1;
    }
    COLORREF result = FillCardBox(colours.data(), nCount, dc, rect, bDimFill, bPlainBox);
    // The label's default colour follows the fill's mean brightness (white on dark cards).
    int nFillLuma = 255;
    // No colours means a white fill, hence the starting brightness of 255. Otherwise the columns
    // are averaged: 100 and 180 give 140, which is not below 128, so the label stays black.
    if (nCount > 0) {
        int nSum = 0;
        for (int i = 0; i < nCount; ++i) nSum += ColourLuma(colours[static_cast<std::size_t>(i)]);
        nFillLuma = nSum / nCount;
    }

    // Bottom stripe.
    nCount = 0;
    bool bStripe = view.m_nStripeMode != 0;
    if (bStripe) GetColours(view.m_nStripeMode, kMaxFillColours, colours.data(), nCount, false);
    // A card's own stripe colour brings up the stripe even when the view has stripes switched off.
    if (pKarta && look.m_nColour2 >= 0) {
        colours[0] = static_cast<COLORREF>(look.m_nColour2);
        nCount = 1;
        bStripe = true;
    }
    if (bStripe) {
        // The stripe takes the lowest quarter, 10 pixels of a box 40 high; boxes of 5 pixels or
        // less keep a single line.
        const int nTop = rect.Height() > 5 ? rect.bottom - rect.Height() / 4 : rect.bottom - 1;
        FillCardBox(colours.data(), nCount, dc, CRect(rect.left, nTop, rect.right, rect.bottom), bDimFill, bPlainBox);
        // The last stripe colour becomes the box's main colour, since it lies at the right, under
        // the corner mark.
        if (nCount > 0) result = colours[static_cast<std::size_t>(nCount - 1)];
    }

    // Corner mark of a fixed card.
    if (IsFixed(false)) {
        const COLORREF crMark = AreColoursClose(result, P(192, 192, 192)) ? P(0, 0, 0) : P(192, 192, 192);
        CPen pen(PS_SOLID, 1, crMark);
        dc.SelectObject(&pen);
        // Two neighbouring diagonals make the mark thicker. LineTo does not paint its end point,
        // so ending at rect.right stays inside the box.
        dc.MoveTo(rect.right - 5, rect.bottom - 1);
        dc.LineTo(rect.right, rect.bottom - 6);
        dc.MoveTo(rect.right - 4, rect.bottom - 1);
        dc.LineTo(rect.right, rect.bottom - 5);
        // A stock pen is selected again before the local pen is destroyed, because a GDI object
        // must not be deleted while a device context holds it.
        dc.SelectStockObject(BLACK_PEN);
    }

    // Left strip: the terms and weeks used, when not all.
    if (!bDimmed) {
        GetColours(7, kMaxBoxColours, colours.data(), nCount, false);
        if (nCount > 0) DrawColourStripes(colours.data(), nCount, dc, CRect(rect.left, rect.top, rect.left + 2, rect.bottom));
    }

    // Status strip.
    GetColours(9, kMaxBoxColours, colours.data(), nCount, false);
    if (nCount > 0) {
        DrawColourStripes(colours.data(), nCount, dc, CRect(rect.right - 3, rect.top + 1, rect.right - 1, rect.bottom - 1));
        // Grey covers the left of the strip's two pixel columns as a separator, leaving one column
        // of status colour plus the bottom pixel row.
        dc.FillSolidRect(CRect(rect.right - 3, rect.top + 1, rect.right - 2, rect.bottom - 2), P(128, 128, 128));
    }

    // Label.
    std::string label = GetViewLabel(view, bFirstLineOnly);
    if (pKarta && !look.m_strText.empty()) label = "[" + look.m_strText + "] " + label;
    // The text colour is settled by the last rule that applies: fill brightness, then the
    // teacher's own colour, then the view's white text, then grey for a dimmed box.
    COLORREF crText = nFillLuma < 128 ? P(255, 255, 255) : P(0, 0, 0);
    if (view.m_nFillMode == 2 && !m_lstHodina.IsEmpty()) {
        const auto* pFirst = static_cast<const CHodina*>(m_lstHodina.GetAt(0));
        const auto* pUcitel = DynamicDowncast<CRokObject>(pFirst->m_lstUcitelia.GetHead());
        // A teacher's own font colour, where the user chose one; otherwise the fill decides.
        if (pUcitel && pUcitel->m_bOwnFontColor) crText = pUcitel->m_rgbFontScreen;
    }
    if (view.m_bWhiteText) crText = P(255, 255, 255);
    if (bDimFill) crText = P(128, 128, 128);
    dc.SetTextColor(crText);
    dc.SetBkMode(TRANSPARENT);
    DrawWrappedText(label, dc, rect, DT_LEFT, DT_TOP);

    // Frame.
    if (bFramed) {
        CPen red(PS_SOLID, 1, P(255, 0, 0));
        CPen inner(PS_SOLID, 1, AreColoursClose(result, P(255, 0, 0)) ? P(255, 255, 255) : P(255, 0, 0));
        // Rectangle fills its inside with the current brush; the null brush keeps the box already
        // painted.
        dc.SelectStockObject(NULL_BRUSH);
        dc.SelectObject(&red);
        dc.Rectangle(rect);
        dc.SelectObject(&inner);
        dc.Rectangle(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1);
    }
    dc.RestoreDC(nSaved);
    return result;
}

void CMHodina::DrawLabelLines(CDC& dc, CRect& rect) {
    const int nSaved = dc.SaveDC();
    // The rectangle is the caller's own, so the moved top remains after the call: a top of 40
    // becomes 20.
    if (rect.top >= 10) rect.top /= 2;

    std::string lines[4];
    lines[0] = GetText(1, 0);
    // The group number is shown just when other seminar lessons are linked to this one through
    // shared groups.
    if (const CHodina* pHodina = GetSingleHodina();
        pHodina && pHodina->m_nSeminarGroup >= 1 && CountParallelSeminarHodina(pHodina) > 1)
        lines[0] += " (" + IntToStr(pHodina->m_nSeminarGroup) + ")";
    if (const CPredmet* pPredmet = GetSinglePredmet(); pPredmet && pPredmet->GetName() != pPredmet->GetShortName())
        lines[0] += " - " + CutChars(pPredmet->GetName(), 30);
    lines[1] = GetText(3, 0) + " " + GetText(4, 0);
    const auto* pUcitel = m_lstUcitel.GetCount() == 1 ? DynamicDowncast<CRecord>(m_lstUcitel.GetAt(0)) : nullptr;
    lines[2] = pUcitel ? pUcitel->GetShortName() + " - " + pUcitel->GetName() : GetText(2, 0);
    lines[3] = GetText(5, 0);

    const int nHeight = rect.Height();
    const CPoint centre = rect.CenterPoint();
    // The height lives outside the loop, so a size outside 11..24 leaves the last accepted one in
    // force, also from one line to the next.
    int nFontHeight = 14;
    CFont font;
    for (int i = 0; i < 4; ++i) {
        CRect box;
        // From 56 pixels on, the lines are four rows. Lower boxes use a two by two grid: subject
        // above classes on the left, teacher above rooms on the right.
        if (nHeight >= 56) {
            box = CRect(rect.left, rect.top + nHeight * i / 4, rect.right, rect.top + nHeight * (i + 1) / 4);
        } else {
            const bool bRight = i >= 2;
            const bool bBottom = i % 2 == 1;
            box = CRect(bRight ? centre.x : rect.left, bBottom ? centre.y : rect.top, bRight ? rect.right : centre.x,
                        bBottom ? rect.bottom : centre.y);
        }
        // The smaller divisor gives the subject line a larger font. In a height of 80 it starts at
        // 20 and the others at 16.
        int n = i == 0 ? 4 : 5;
        const auto makeFont = [&] {
            const int h = nHeight / n;
            if (h >= 11 && h <= 24) nFontHeight = h;
            font.CreateFont(nFontHeight, FW_NORMAL, false, "Arial");
            dc.SelectObject(&font);
        };
        makeFont();
        // A text that is too wide is retried with a larger divisor, up to 11. At a height of 80
        // this gives 16, 13, 11; then 10 is refused and 11 stays. What still does not fit ends in
        // an ellipsis.
        while (dc.GetTextExtent(lines[i]).cx > box.Width() && n <= 10) {
            ++n;
            makeFont();
        }
        dc.SetBkMode(TRANSPARENT);
        dc.DrawText(lines[i], box, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    dc.RestoreDC(nSaved);
}

// --- card box helpers ----------------------------------------------------------------------------

COLORREF FillCardBox(const COLORREF* pColours, int nCount, CDC& dc, const CRect& rect, bool bDimmed, bool bPlain) {
    const COLORREF white = P(255, 255, 255);
    if (!pColours || nCount <= 0) {
        pColours = &white;
        nCount = 1;
    }
    // The gradient needs some height to show, so boxes of 9 pixels or less are filled evenly.
    const bool bGradient = !bPlain && rect.Height() > 9;
    COLORREF first = 0;
    for (int i = 0; i < nCount; ++i) {
        const COLORREF c = bDimmed ? DimmedColour(pColours[i]) : pColours[i];
        if (i == 0) first = c;
        // Multiplying before dividing makes neighbouring columns share their edges, so rounding
        // leaves no gap. Three colours over 10 pixels have edges at 0, 3, 6 and 10.
        const CRect band(rect.left + rect.Width() * i / nCount, rect.top, rect.left + rect.Width() * (i + 1) / nCount,
                         rect.bottom);
        // With more colours than pixels some columns have no width; the first colour is answered
        // even if its own column was one of them.
        if (band.IsRectEmpty()) continue;
        if (bGradient)
            dc.FillGradientRect(band, LightenColor(c, 0.6), c, GRADIENT_FILL_RECT_V);
        else
            dc.FillSolidRect(band, c);
    }
    return first;
}

COLORREF DrawColourStripes(const COLORREF* pColours, int nCount, CDC& dc, const CRect& rect) {
    const COLORREF white = P(255, 255, 255);
    if (!pColours || nCount <= 0) {
        pColours = &white;
        nCount = 1;
    }
    for (int i = 0; i < nCount; ++i) {
        const CRect band(rect.left, rect.top + rect.Height() * i / nCount, rect.right,
                         rect.top + rect.Height() * (i + 1) / nCount);
        if (!band.IsRectEmpty()) dc.FillSolidRect(band, pColours[i]);
    }
    return pColours[0];
}

void DrawWrappedText(const std::string& text, CDC& dc, const CRect& rect, unsigned nHorzAlign, unsigned nVertAlign) {
    const unsigned nFormat = DT_WORDBREAK | DT_NOPREFIX | (nHorzAlign & (DT_CENTER | DT_RIGHT));
    // DT_CALCRECT changes the rectangle it is given and draws nothing, so the measuring works on a
    // copy.
    CRect measure = rect;
    const int nTextHeight = dc.DrawText(text, measure, nFormat | DT_CALCRECT);
    int nTop = rect.top;
    // The text is moved down just when there is room to spare. Centred text 14 high in a box of 40
    // starts 13 pixels below the top.
    if (nTextHeight < rect.Height()) {
        if (nVertAlign & DT_BOTTOM)
            nTop = rect.bottom - nTextHeight;
        else if (nVertAlign & DT_VCENTER)
            nTop = rect.top + (rect.Height() - nTextHeight) / 2;
    }
    dc.DrawText(text, CRect(rect.left, nTop, rect.right, rect.bottom), nFormat);
}
