// Printed cards.

#include "printing/render/PrintCard.h"

#include <algorithm>
#include <array>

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

}  // namespace

std::string GetPrintCardPartText(const CKarta& karta, const CPrintKartaStyle& style, int nPart,
                                 const CRokObject* pOwner, int nKind) {
    const CHodina* pLesson = karta.m_pHodina;
    if (!pLesson) return {};
    bool bSkip = false;
    switch (nPart) {
    case CPrintKartaStyle::Subjects: return pLesson->GetPredmetText(style.m_nSubjectNameCol == 0);
    case CPrintKartaStyle::Teachers: {
        std::string text = PrintCardTeacherText(*pLesson, style);
        if (text.empty() && !style.m_abEnabled[CPrintKartaStyle::Classes]) text = PrintCardClassText(*pLesson);
        return text;
    }
    case CPrintKartaStyle::Classrooms: {
        if (!karta.GetUcebnaInSlot(0)) return {};
        if (style.m_bHideHomeRoom && karta.IsInHomeUcebna()) {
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
    const auto lighten = [](int c) { return c + (255 - c) * 3 / 5; };
    fill = RGB(lighten(GetRValue(fill)), lighten(GetGValue(fill)), lighten(GetBValue(fill)));
    dc.FillSolidRect(CRect(rc.left + 1, rc.top + 1, rc.right, rc.bottom), fill);
    dc.SetBkMode(TRANSPARENT);

    static constexpr std::array<int, 7> kOrder = {CPrintKartaStyle::Classes,   CPrintKartaStyle::Subjects,
                                                  CPrintKartaStyle::Teachers,  CPrintKartaStyle::Classrooms,
                                                  CPrintKartaStyle::GroupNames, CPrintKartaStyle::Count,
                                                  CPrintKartaStyle::Time};
    SPrintTextBox box;
    box.m_rcPage = rc;
    for (int nPart : kOrder) {
        const auto i = static_cast<std::size_t>(nPart);
        if (!style.m_abEnabled[i]) continue;
        std::string text;
        if (draw.m_pKarta) {
            text = GetPrintCardPartText(*draw.m_pKarta, style, nPart, draw.m_pOwner, draw.m_nKind);
        } else {
            static constexpr std::array<int, 7> kCodes = {1, 2, 5, 4, 3, 7, 10};
            int nCode = kCodes[i];
            if (nPart == CPrintKartaStyle::Classes && style.m_nPrintArea == 25) nCode = 16;
            const bool bLong = (nPart == CPrintKartaStyle::Subjects && style.m_nSubjectNameCol == 1) ||
                               (nPart == CPrintKartaStyle::Teachers && style.m_nTeacherNameCol == 1);
            text = draw.m_pHodina->GetText(nCode, bLong ? 1 : 0);
        }
        if (text.empty()) continue;
        CPrintFont font = style.m_aFont[i];
        if (!font.m_LogFont) font.SetAppFont(font.m_dRatio > 0 ? font.m_dRatio : 0.1);
        FontSpec spec = font.MakeFontSpec(std::max(1, draw.m_nRefHeight));
        if (nPart == CPrintKartaStyle::Subjects && font.m_LogFont && font.m_LogFont->lfWeight == 100)
            spec.nWeight = FW_BOLD;
        if (!draw.m_strFace.empty()) spec.strFace = draw.m_strFace;
        // The part's font is selected only while the part draws (it must not outlive its selection).
        const int nPartLevel = dc.SaveDC();
        CFont gdi;
        gdi.CreateFontIndirect(spec);
        dc.SelectObject(&gdi);
        const int nPos = style.m_anPos[i];
        dc.SetTextColor(draw.m_rgbText & 0xFFFFFF);
        FitAndDrawText(dc, box, text, nPos, draw.m_nRefHeight, false, true, true, false, font.m_dRatio);
        dc.RestoreDC(nPartLevel);
    }
    dc.RestoreDC(nLevel);
}
