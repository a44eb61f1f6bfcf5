/*
 * Fills, sorts and paints the special cells of the student reports: a student's seminar choice, a
 * request's name, a request's week timetable and the group within a class division.
 * InstallStudentReportCells gives the report a factory that picks the cell class by the column's
 * kind. In each class RefreshCaption turns the row object and column into a caption and cached
 * values, which Compare and Draw read, so it has to run before them; the seminar choice also calls
 * it from its own Draw. The timetable's Draw keeps the rectangles and lessons of its bands, and
 * GetLessonAt answers from those, so a hit test reflects the last paint.
 */
#include "students/dlg/CReportItemSeminar.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/CFastObList.h"
#include "core/Colour.h"
#include "core/Importance.h"
#include "core/StringUtil.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CMHodina.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "records/CPohlad.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
#include "ui/CReport.h"
#include "ui/ReportColors.h"
#include "ui/SkinImage.h"

IMPLEMENT_DYNAMIC(CReportItemSeminar, CReportItem)
IMPLEMENT_DYNAMIC(CReportItemSeminarName, CReportItem)
IMPLEMENT_DYNAMIC(CReportItemStudentPuxvrh, CReportItem)

namespace {

// Importance 4 to 7, both ends included: such a request without a group is shown grey, not in the
// error colour.
bool SeminarCellNeedsNoLesson(int nImportance) { return nImportance >= 4 && nImportance <= 7; }

/// The subject has a seminar lesson open to the class.
bool SeminarCellHasSeminarLesson(const CPredmet* pPredmet, const CTrieda* pTrieda) {
    if (!pPredmet || !pPredmet->m_pRok) return false;
    // This walks the year's lessons up to the first match, and it runs at every paint of a seminar
    // cell, because Draw goes through RefreshCaption.
    for (CHodina* pHodina : pPredmet->m_pRok->m_lstHodiny)
        if (pHodina->m_pPredmet == pPredmet && pHodina->m_lstSeminarTriedy.Contains(pTrieda)) return true;
    return false;
}

/// The student's lesson list holds a lesson of the request's subject.
bool SeminarCellHasOwnLesson(const CZiakPredmet& request) {
    CFastObList own;
    request.CollectOwnHodiny(own);
    return own.GetCount() > 0;
}

// An importance without an icon name draws nothing; the callers start their text to the right of
// the icon area in either case.
void SeminarCellDrawIcon(CDC& dc, int nImportance, const CRect& rc) {
    if (const char* pName = GetImportanceIconName(nImportance))
        DrawPictureFileInto(dc, ResolveSkinImage(pName, 16), rc, true, false);
}

/// The students whose lesson lists hold the lesson.
int SeminarCellStudentCount(const CHodina& hodina) {
    if (!hodina.m_pRok) return 0;
    int n = 0;
    // Nothing is cached: each call walks all students of the year, and the timetable asks once per
    // drawn band.
    for (CZiak* pZiak : hodina.m_pRok->m_lstZiaci)
        if (pZiak->m_lstHodiny.Contains(&hodina)) ++n;
    return n;
}

/// Students over the lesson's capacity (0: full); -1 without a capacity or below it.
int SeminarCellOverCapacity(const CHodina& hodina) {
    const int nCapacity = hodina.GetMaxStudents();
    if (nCapacity < 0) return -1;
    // With places left the result is minus their number: 12 students and a capacity of 15 give -3.
    // Callers therefore test the sign and do not compare with -1.
    return SeminarCellStudentCount(hodina) - nCapacity;
}

// Index of the lowest set bit among bits 0 to 30, so a mask of 12 gives 2. An empty mask gives 0
// and cannot be told from bit 0.
int SeminarCellFirstBit(int nMask) {
    for (int i = 0; i < 31; ++i)
        if (nMask & (1 << i)) return i;
    return 0;
}

/// The year's first entry of the kind "all" in a calendar list.
template <class List>
const CObdobie* SeminarCellFirstAll(const List& list) {
    for (const auto* p : list)
        if (p->m_nTyp == ObdobieAll) return p;
    return nullptr;
}

COLORREF SeminarCellGrey(int nLevel) {
    // The remainder keeps the sign of a negative level, so 256 is added and the sum reduced again:
    // -1 becomes 255 and 300 becomes 44.
    const int n = ((nLevel % 256) + 256) % 256;
    return RGB(n, n, n);
}

/// The card covers the period (its start and the periods of the lesson's length after it).
/// A card's weeks; a card without week bits takes place every week.
int SeminarCellWeeks(const CKarta& karta) { return karta.m_nWeeks != 0 ? karta.m_nWeeks : -1; }

// Both ends count: a card at period 3 with length 1 covers periods 3 and 4. The length is thus the
// number of periods after the first, and the loop over periods in the timetable's Draw relies on
// the same rule.
bool SeminarCellCardCovers(const CKarta& karta, int nLength, int nPeriod) {
    return karta.m_nPlaced && karta.m_nPeriod >= 0 && nPeriod >= karta.m_nPeriod &&
           nPeriod <= karta.m_nPeriod + nLength;
}

}  // namespace

// --- kind 4: the seminar choice -------------------------------------------------------------------

void CReportItemSeminar::RefreshCaption() {
    // Reset first, because the early returns for a missing view or request leave these values to
    // Draw, and group 0 is what makes Draw stop before painting.
    m_nGroup = 0;
    m_bColour1Set = m_bColour2Set = false;
    m_bSeminarLesson = false;
    if (!m_pView) return;
    // A fixed request wins. Without one, the row's student and the column's subject decide, and
    // the first request of that student for the subject is taken.
    m_pRequest = m_pFixedRequest;
    if (!m_pRequest) {
        const auto* pZiak = DynamicDowncast<CZiak>(m_pObject);
        const CObject* pSubject = GetColumnObject();
        if (pZiak && pSubject)
            for (CObject* p : pZiak->m_lstZiakPredmety)
                if (static_cast<CZiakPredmet*>(p)->m_pPredmet == pSubject) {
                    m_pRequest = static_cast<CZiakPredmet*>(p);
                    break;
                }
    }
    // A request without a subject counts as none; the null pointer also makes Compare sort the
    // cell behind those with a request.
    if (!m_pRequest || !m_pRequest->m_pPredmet) {
        m_pRequest = nullptr;
        return;
    }
    CZiakPredmet& r = *m_pRequest;
    m_bSeminarLesson = SeminarCellHasSeminarLesson(r.m_pPredmet, r.m_pZiak ? r.m_pZiak->m_pTrieda : nullptr);
    m_nGroup = r.GetSeminarGroup();
    const std::string texts = r.m_strHintTyp + " " + r.m_strHintNazov;
    // Outside view type 9 a request with group -1 shows the subject's short name and its hint
    // texts, and no group descriptor is built, so the colour flags stay unset.
    if (m_nGroup == -1 && m_pView->m_nType != 9) {
        m_strText = r.m_pPredmet->GetShortName() + " " + texts;
        return;
    }
    // The descriptor is a temporary lesson owned by this function. Its texts and colours are
    // copied into the cell before it is deleted on return, so no pointer to it may be kept.
    std::unique_ptr<CMHodina> pDescriptor(r.MakeGroupDescriptor(m_nGroup, false));
    // The first card text of the view becomes the caption on its own; the second and third are
    // added to the drawn text where they are not empty, and the hint texts come last.
    m_strCaption = pDescriptor->GetText(m_pView->m_nCardText[0], 0);
    m_strText = m_strCaption;
    for (int k = 1; k < 3; ++k)
        if (const std::string more = pDescriptor->GetText(m_pView->m_nCardText[k], 0); !more.empty())
            m_strText += " " + more;
    for (int k = 0; k < 2; ++k) {
        // A colour setting of 0 means no card colour: the flag stays false and Draw keeps its own
        // background or omits the foot strip.
        if (m_pView->m_nCardColor[k] == 0) continue;
        COLORREF colour = 0;
        int nCount = 0;
        pDescriptor->GetColours(m_pView->m_nCardColor[k], 1, &colour, nCount, false);
        (k == 0 ? m_bColour1Set : m_bColour2Set) = true;
        (k == 0 ? m_clrColour1 : m_clrColour2) = colour;
    }
    if (!m_strText.empty()) m_strText += " ";
    m_strText += texts;
}

bool CReportItemSeminar::Draw(CDC& dc, const CRect& rc) {
    // The student's requests may have changed since the last refresh of the rows: the cell
    // never draws from a request the student no longer has.
    RefreshCaption();
    if (m_nGroup == 0) return true;
    const bool bSelected = IsRowSelected();
    // Later assignments win: white, then blue for a cell with text, then the reddish tone for
    // group -1, then the card's first colour.
    COLORREF back = RGB(255, 255, 255);
    if (!m_strText.empty()) back = bSelected ? RGB(0xEB, 0xF5, 0xFF) : RGB(0xD7, 0xE1, 0xFF);
    if (m_nGroup == -1) back = bSelected ? RGB(0xFF, 0xEB, 0xE1) : RGB(0xFF, 0xD7, 0xCD);
    if (m_bColour1Set) back = m_clrColour1;
    dc.FillSolidRect(rc, back);
    if (m_bColour2Set) dc.FillSolidRect(CRect(rc.left, rc.bottom - 5, rc.right, rc.bottom), m_clrColour2);
    // This fill covers the whole cell, including both card colours, so it has to come before the
    // corner mark, the icon and the text.
    if (!m_bSeminarLesson) dc.FillSolidRect(rc, bSelected ? kReportHighlightSelected : kReportHighlightUnselected);
    // A diagonal across the lower right corner marks that the student already has a lesson of this
    // subject.
    if (m_pRequest && SeminarCellHasOwnLesson(*m_pRequest)) {
        dc.MoveTo(rc.right - 8, rc.bottom);
        dc.LineTo(rc.right, rc.bottom - 8);
    }
    if (m_pRequest) SeminarCellDrawIcon(dc, m_pRequest->m_nImportance, CRect(rc.left, rc.top, rc.left + 10, rc.bottom));
    dc.SetTextColor(RGB(0, 0, 0));
    dc.DrawText(m_strText, CRect(rc.left + 11, rc.top + 2, rc.right, rc.bottom),
                DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    return true;
}

int CReportItemSeminar::Compare(const CReportItem& other) const {
    const auto* pOther = DynamicDowncast<CReportItemSeminar>(&other);
    const bool bOther = pOther && pOther->m_pRequest;
    // Cells without a request go last, and two of them are equal. This reads the cached pointer,
    // so both cells need a refresh beforehand.
    if (!m_pRequest) return bOther ? 1 : 0;
    if (!bOther) return -1;
    if (m_strText == pOther->m_strText) return 0;
    // Subtracting 2 takes a result of 2 as equal, a smaller one as before and a larger one as
    // after.
    return CompareNatural(m_strText, pOther->m_strText) - 2;
}

std::string CReportItemSeminar::GetExportStyle() const {
    if (m_strText.empty()) return {};
    return m_strText == "-1" ? "SeminarLeft" : "SeminarSelected";
}

// --- kind 9: the request's name ---------------------------------------------------------------------

void CReportItemSeminarName::RefreshCaption() {
    const auto* pRequest = DynamicDowncast<CZiakPredmet>(m_pObject);
    // The importance doubles as the sort key in Compare. A row without a request gets 0 and so
    // ranks with importance 0.
    m_nStatus = pRequest ? pRequest->m_nImportance : 0;
    m_strCaption = pRequest && pRequest->m_pPredmet ? pRequest->m_pPredmet->GetName() : std::string();
}

COLORREF CReportItemSeminarName::GetTextColour() const {
    const auto* pRequest = DynamicDowncast<CZiakPredmet>(m_pObject);
    if (!pRequest) return RGB(0, 0, 0);
    const COLORREF grey = SeminarCellNeedsNoLesson(pRequest->m_nImportance) ? RGB(0x82, 0x82, 0x82) : RGB(0, 0, 0);
    // With a group the text is black, or grey for importance 4 to 7. Without one, importance 0 to
    // 3 takes the error colour: importance 2 is flagged, importance 5 stays grey.
    if (pRequest->GetSeminarGroup() >= 0) return grey;
    return m_nStatus >= 0 && m_nStatus <= 3 ? ReportColors().Get("ReportTextChyba") : grey;
}

bool CReportItemSeminarName::Draw(CDC& dc, const CRect& rc) {
    const auto* pRequest = DynamicDowncast<CZiakPredmet>(m_pObject);
    if (!pRequest || !pRequest->m_pPredmet) {
        dc.FillSolidRect(rc, ReportColors().Get("ReportSeparatorRowBack"));
        return true;
    }
    SeminarCellDrawIcon(dc, pRequest->m_nImportance, CRect(rc.left, rc.top, rc.left + 20, rc.bottom));
    const FontSpec previous = dc.GetFontSpec();
    CFont big;
    big.CreateFont(25, FW_NORMAL, previous.bItalic, previous.strFace);
    const CFont* pOld = dc.SelectObject(&big);
    dc.SetTextColor(GetTextColour());
    dc.SetBkMode(TRANSPARENT);
    const unsigned nFormat = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    dc.DrawText(pRequest->m_pPredmet->GetName(), CRect(rc.left + 21, rc.top + 2, rc.right, rc.top + 30), nFormat);
    // The previous font goes back before the second line, which is drawn in it, and before the
    // local font is destroyed while still selected.
    dc.SelectObject(pOld);
    // Short name, dash and group text, then the alternate after a "<": short name Ma, group text 2
    // and alternate Fy give "Ma-2<Fy".
    std::string second = pRequest->m_pPredmet->GetShortName() + "-" + pRequest->GetSeminarGroupText();
    if (const std::string alternate = pRequest->GetAlternateForName(); !alternate.empty()) second += "<" + alternate;
    dc.DrawText(second, CRect(rc.left + 21, rc.top + 32, rc.right, rc.top + 45), nFormat);
    dc.SetTextColor(RGB(0, 0, 0));
    return true;
}

int CReportItemSeminarName::Compare(const CReportItem& other) const {
    const auto* pOther = DynamicDowncast<CReportItemSeminarName>(&other);
    return pOther ? m_nStatus - pOther->m_nStatus : 0;
}

// --- kind 10: the request's week timetable --------------------------------------------------------------

int StudentTimetableImportanceKey(int nImportance) {
    // The steps of a thousand leave room for the first period that RefreshCaption adds, so the
    // period only orders requests within one step. Importance 3 with first period 4 gives -4996,
    // still below importance 2 with any small period, such as -3996.
    switch (nImportance) {
    case 6: return 6000;
    case 4:
    case 5:
    case 7: return 1000;
    case 3: return -5000;
    case 2: return -4000;
    case 1: return -3000;
    case 0: return -2000;
    default: return 0;
    }
}

void CReportItemStudentPuxvrh::RefreshCaption() {
    m_pRequest = DynamicDowncast<CZiakPredmet>(m_pObject);
    if (!m_pRequest || !m_pRequest->m_pPredmet) {
        // 100 lies above the keys of importance 0 to 3 and below those of 4 to 7, which puts a row
        // without a request between the two blocks.
        m_nSortKey = 100;
        m_strCaption.clear();
        return;
    }
    m_strCaption = m_pRequest->GetColumnText(GetColumnId());
    int nFirstPeriod = -1;
    const int nGroup = m_pRequest->GetSeminarGroup();
    // The period comes from the first card of the first group lesson that has cards. Without a
    // group or without cards it stays -1, so such a request sorts just ahead of others of its
    // importance.
    if (nGroup >= 0) {
        CFastObList hodiny;
        m_pRequest->CollectGroupHodiny(nGroup, hodiny, true);
        for (CObject* p : hodiny) {
            const auto* pHodina = static_cast<const CHodina*>(p);
            if (pHodina->m_lstKarty.GetCount() == 0) continue;
            nFirstPeriod = static_cast<const CKarta*>(pHodina->m_lstKarty.GetAt(0))->m_nPeriod;
            break;
        }
    }
    m_nSortKey = StudentTimetableImportanceKey(m_pRequest->m_nImportance) + nFirstPeriod;
}

int CReportItemStudentPuxvrh::Compare(const CReportItem& other) const {
    const auto* pOther = DynamicDowncast<CReportItemStudentPuxvrh>(&other);
    return pOther ? m_nSortKey - pOther->m_nSortKey : 0;
}

CHodina* CReportItemStudentPuxvrh::GetLessonAt(const CPoint& point) const {
    // The rectangles are in the coordinates of the last Draw. Bands past kMaxBands are painted but
    // not recorded, so a point on them gives null, as does a point outside the bands.
    for (int i = 0; i < m_nBandCount; ++i)
        if (m_bandRects[static_cast<std::size_t>(i)].PtInRect(point)) return m_bandLessons[static_cast<std::size_t>(i)];
    return nullptr;
}

bool CReportItemStudentPuxvrh::Draw(CDC& dc, const CRect& rc) {
    // Cleared before the early returns, so that a cell painted without a request or year keeps no
    // old bands for GetLessonAt.
    m_nBandCount = 0;
    if (!m_pRequest || !m_pRequest->m_pPredmet) {
        dc.FillSolidRect(rc, ReportColors().Get("ReportSeparatorRowBack"));
        return true;
    }
    const bool bSelected = IsRowSelected();
    CRok* pRok = m_pReport && m_pReport->m_pRok ? m_pReport->m_pRok : m_pRequest->m_pRok;
    if (!pRok) return true;
    const CRok& rok = *pRok;
    const CZiakPredmet& r = *m_pRequest;
    const CZiak* pZiak = r.m_pZiak;
    const SReportSlotGeometry g = ComputeReportSlotGeometry(rok, rc.Width());

    // The group lessons and the student's clashing lessons of every slot.
    const int nSlots = std::min(g.nSlots, 1001);
    // One list per slot. The lower bound of 0 matters because a negative count cast to size_t
    // would ask for a huge vector.
    std::vector<std::vector<CHodina*>> groupLists(static_cast<std::size_t>(std::max(0, nSlots)));
    std::vector<std::vector<CHodina*>> clashLists(groupLists.size());
    // A lesson may reach the same slot through several cards, or through several days when the
    // layout has one day, yet it must get a single band. Insertion order is kept, so bands run by
    // ascending group number.
    const auto addOnce = [](std::vector<CHodina*>& list, CHodina* p) {
        if (std::find(list.begin(), list.end(), p) == list.end()) list.push_back(p);
    };
    std::vector<int> unplacedGroups;
    // RefreshCaption passes true for this argument regardless, so showing all classes changes the
    // bands but not the sort key.
    const bool bClassOnly = !(m_pReport && m_pReport->m_bShowAllClasses);
    for (int nGroup = 1; nGroup <= r.m_pPredmet->GetMaxSeminarGroup(); ++nGroup) {
        CFastObList hodiny;
        r.CollectGroupHodiny(nGroup, hodiny, bClassOnly);
        bool bUnplaced = false;
        for (CObject* ph : hodiny) {
            auto* pHodina = static_cast<CHodina*>(ph);
            for (CObject* pk : pHodina->m_lstKarty) {
                const auto* pKarta = static_cast<const CKarta*>(pk);
                // One card without a place marks the whole group as unplaced, while the group's
                // placed cards still get their bands.
                if (!pKarta->m_nPlaced || pKarta->m_nPeriod < 0) {
                    bUnplaced = true;
                    continue;
                }
                for (int d = 0; d < rok.GetDenCount() && d < 31; ++d) {
                    if (!(pKarta->m_nDays & (1 << d))) continue;
                    for (int p = pKarta->m_nPeriod; p <= pKarta->m_nPeriod + pHodina->m_nLength; ++p) {
                        // With a single day in the layout all days fold into day 0. Periods count
                        // from the first shown one: with nZero 0 and nPeriods 8 only periods 0 to
                        // 7 pass. The slot is computed first but used only after these range
                        // checks.
                        const int nSlot = g.SlotOf(g.nDays > 1 ? d : 0, p - g.nZero);
                        if (p < g.nZero || p - g.nZero >= g.nPeriods || nSlot < 0 || nSlot >= nSlots) continue;
                        addOnce(groupLists[static_cast<std::size_t>(nSlot)], pHodina);
                        if (!pZiak) continue;
                        // Collects the student's other lessons that share day, period and week
                        // with this card. Terms are not compared here, and the list belongs to the
                        // slot rather than to one group lesson, so the band loop tests each clash
                        // again against its own lesson.
                        for (CObject* po : pZiak->m_lstHodiny) {
                            auto* pOther = static_cast<CHodina*>(po);
                            if (pOther == pHodina) continue;
                            for (CObject* pko : pOther->m_lstKarty) {
                                const auto* pK = static_cast<const CKarta*>(pko);
                                // Cards without week bits count as -1, all bits set, so they meet
                                // every other card's weeks.
                                if ((pK->m_nDays & (1 << d)) && (SeminarCellWeeks(*pK) & SeminarCellWeeks(*pKarta)) &&
                                    SeminarCellCardCovers(*pK, pOther->m_nLength, p)) {
                                    addOnce(clashLists[static_cast<std::size_t>(nSlot)], pOther);
                                    break;
                                }
                            }
                        }
                    }
                }
            }
        }
        if (bUnplaced) unplacedGroups.push_back(nGroup);
    }

    // The summary block.
    const int nSummaryLeft = rc.right - g.nSummaryWidth;
    dc.FillSolidRect(CRect(nSummaryLeft, rc.top, rc.right, rc.bottom),
                     bSelected ? RGB(220, 220, 220) : RGB(230, 230, 230));
    dc.MoveTo(nSummaryLeft, rc.top);
    dc.LineTo(nSummaryLeft, rc.bottom);
    const int nOwnGroup = r.GetSeminarGroup();
    dc.SetBkMode(TRANSPARENT);
    const unsigned nFormat = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    // The upper line appears only when the student's own group is unplaced; the lower one lists
    // all unplaced groups. Own group 3 with groups 2 and 3 unplaced shows both lines, the second
    // ending in "2,3".
    if (nOwnGroup > 0 && std::find(unplacedGroups.begin(), unplacedGroups.end(), nOwnGroup) != unplacedGroups.end()) {
        dc.SetTextColor(ReportColors().Get("ReportTextChyba"));
        dc.DrawText(TranslateText("#4181") + " " + std::to_string(nOwnGroup),
                    CRect(nSummaryLeft + 3, rc.top + 2, rc.right, rc.top + 16), nFormat);
    }
    if (!unplacedGroups.empty()) {
        std::string list;
        for (int n : unplacedGroups) list += (list.empty() ? "" : ",") + std::to_string(n);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.DrawText(TranslateText("#4182") + " " + list, CRect(nSummaryLeft + 3, rc.top + 18, rc.right, rc.top + 32),
                    nFormat);
    }

    // The student's group per term, and whether the terms differ.
    const int nTerms = std::max(1, std::min(rok.GetTermCount(), CZiakPredmet::kMaxTermSections));
    std::vector<int> termGroups;
    for (int j = 0; j < nTerms; ++j) termGroups.push_back(r.GetSeminarGroupForTerm(j));
    // Looks for two neighbouring terms with different groups: 2, 2, 3 gives true, and a single
    // term gives false.
    const bool bTermsDiffer =
        std::adjacent_find(termGroups.begin(), termGroups.end(), std::not_equal_to<>()) != termGroups.end();
    const CObdobie* pAllTerms = SeminarCellFirstAll(rok.m_lstTermy);
    const CObdobie* pAllDays = SeminarCellFirstAll(rok.m_lstDni);
    // Weeks and terms are both at least 1, because their product is the divisor of the grey levels
    // below.
    const int nWeeks = std::max(1, rok.GetTyzdenCount());
    const bool bOwnLesson = SeminarCellHasOwnLesson(r);

    CPen linePen(PS_SOLID, 1, ReportColors().Get("ReportZvislaCiara"));
    for (int nSlot = 0; nSlot < nSlots; ++nSlot) {
        const int nLeft = rc.left + nSlot * g.nSlotWidth;
        const int nRight = nLeft + g.nSlotWidth;
        const CPen* pOldPen = dc.SelectObject(&linePen);
        dc.MoveTo(nLeft, rc.top);
        dc.LineTo(nLeft, rc.bottom);
        dc.SelectObject(pOldPen);
        const std::vector<CHodina*>& lessons = groupLists[static_cast<std::size_t>(nSlot)];
        if (lessons.empty()) continue;
        const int n = static_cast<int>(lessons.size());
        const int nBandHeight = rc.Height() / n;
        for (int b = 0; b < n; ++b) {
            CHodina& h = *lessons[static_cast<std::size_t>(b)];
            CRect band(nLeft + 1, rc.top + b * nBandHeight, nRight, rc.top + (b + 1) * nBandHeight);
            // Integer division loses pixels, so the last band is stretched to the cell's foot:
            // three lessons in 50 pixels give bands of 16, 16 and 18.
            if (b == n - 1 || rc.bottom - band.bottom <= 2) band.bottom = rc.bottom;
            // Rectangle and lesson are stored here, but the count goes up only once the colour is
            // known, so the three arrays share one index per band.
            if (m_nBandCount < kMaxBands) {
                m_bandRects[static_cast<std::size_t>(m_nBandCount)] = band;
                m_bandLessons[static_cast<std::size_t>(m_nBandCount)] = &h;
            }
            int nMatchedTerm = -1;
            for (int j = 0; j < nTerms && nMatchedTerm < 0; ++j)
                if (h.m_nSeminarGroup >= 0 && h.m_nSeminarGroup == termGroups[static_cast<std::size_t>(j)])
                    nMatchedTerm = j;
            const bool bOwn = nMatchedTerm >= 0;
            int nContentLeft = band.left;
            // A lesson not held in all terms gets a grey strip at the left, darkest for the first
            // term and week. With 2 terms and 2 weeks, the second term's second week gives 3 * 255
            // / 4 = 191.
            if (h.m_pTermDef && h.m_pTermDef != pAllTerms) {
                const int i = SeminarCellFirstBit(h.m_pTermDef->GetFirstMask());
                const int k = h.m_pTyzdenDef ? SeminarCellFirstBit(h.m_pTyzdenDef->GetFirstMask()) : 0;
                dc.FillSolidRect(CRect(nContentLeft, band.top, nContentLeft + 4, band.bottom),
                                 SeminarCellGrey((i * nWeeks + k) * 255 / (nTerms * nWeeks)));
                nContentLeft += 4;
            }
            // When the student's group changes between terms, a second strip shows the first term
            // in which this group is theirs, on the same grey scale as above.
            if (bTermsDiffer && bOwn) {
                dc.FillSolidRect(CRect(nContentLeft, band.top, nContentLeft + 4, band.bottom),
                                 SeminarCellGrey(nMatchedTerm * nWeeks * 255 / (nTerms * nWeeks)));
                nContentLeft += 4;
            }
            const int nOver = SeminarCellOverCapacity(h);
            COLORREF back;
            // In the student's own group a lesson that is exactly full keeps the light green and
            // only overfilling darkens it; in other groups a full lesson already changes colour.
            if (bOwn) {
                back = nOver > 0 ? RGB(0x37, 0xC8, 0x37) : RGB(0x7D, 0xE3, 0x64);
            } else {
                back = SeminarCellNeedsNoLesson(r.m_nImportance) ? RGB(0xE3, 0xE3, 0xE3) : RGB(0xC8, 0xCF, 0xF2);
                if (nOver >= 0) back = RGB(0x96, 0x96, 0xC8);
            }
            // A clash overrides the colours above. Lessons of the same subject are skipped, a term
            // mask of 0 meets every term, and weeks are compared over all card pairs. Red means
            // the student's current group, pink another one.
            for (CHodina* pClash : clashLists[static_cast<std::size_t>(nSlot)]) {
                if (pClash->m_pPredmet == h.m_pPredmet) continue;
                const bool bTermsMeet = pClash->m_nTerms == 0 || h.m_nTerms == 0 || (pClash->m_nTerms & h.m_nTerms);
                bool bWeeksMeet = false;
                for (CObject* pa : pClash->m_lstKarty)
                    for (CObject* pb : h.m_lstKarty)
                        if (SeminarCellWeeks(*static_cast<const CKarta*>(pa)) &
                            SeminarCellWeeks(*static_cast<const CKarta*>(pb)))
                            bWeeksMeet = true;
                if (!bTermsMeet || !bWeeksMeet) continue;
                const bool bOwnInGroup = nOwnGroup >= 0 && nOwnGroup == h.m_nSeminarGroup;
                back = bOwnInGroup ? RGB(0xFF, 0, 0) : RGB(0xF0, 0xD5, 0xDC);
            }
            if (m_nBandCount < kMaxBands) m_bandColours[static_cast<std::size_t>(m_nBandCount++)] = back;
            int nBottom = band.bottom;
            if (g.nDays == 1 && h.m_pDenDef && h.m_pDenDef != pAllDays && rok.GetDenCount() > 0) {
                // The days the group meets, as strips along the band's foot.
                const int nDays = rok.GetDenCount();
                // The last day takes the pixels lost to the division: 52 pixels over 5 days give
                // four strips of 10 and one of 12.
                const int nStrip = (band.right - nContentLeft) / nDays;
                int nDayMask = 0;
                for (CObject* pk : h.m_lstKarty)
                    if (static_cast<const CKarta*>(pk)->m_nPlaced) nDayMask |= static_cast<const CKarta*>(pk)->m_nDays;
                for (int d = 0; d < nDays && d < 31; ++d) {
                    const int x = nContentLeft + d * nStrip;
                    const int xr = d == nDays - 1 ? band.right : x + nStrip;
                    if (nDayMask & (1 << d)) dc.FillSolidRect(CRect(x, band.bottom - 10, xr, band.bottom), back);
                }
                // The band's own fill must end above the strips, or it would paint over the gaps
                // of the days without a meeting.
                nBottom -= 10;
            }
            dc.FillSolidRect(CRect(nContentLeft, band.top, band.right, nBottom), back);
            // The group's number, in a font fitted to four fifths of the band within the slot.
            const CRect box(std::max(nContentLeft, nRight - 30), band.top + 2, nRight - 2,
                            band.top + 2 + band.Height() * 4 / 5);
            const std::string number = std::to_string(h.m_nSeminarGroup);
            CFont font;
            // The largest height that fits wins. The old font is restored after each try, since
            // the font object is created anew for the next height and the face is read from the
            // DC. If not even height 7 fits, no number is drawn.
            for (int nHeight = std::min(25, box.Height()); nHeight >= 7; --nHeight) {
                font.CreateFont(nHeight, 200, false, dc.GetFontSpec().strFace);
                const CFont* pTry = dc.SelectObject(&font);
                const bool bFits = dc.GetTextExtent(number).cx <= box.Width();
                dc.SelectObject(pTry);
                if (bFits) {
                    const CFont* pOldFont = dc.SelectObject(&font);
                    dc.SetTextColor(RGB(0, 0, 0));
                    dc.DrawText(number, box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
                    dc.SelectObject(pOldFont);
                    break;
                }
            }
            if (bOwn && bOwnLesson) {
                CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
                const CPen* pOld = dc.SelectObject(&pen);
                dc.MoveTo(nRight, band.bottom - 10);
                dc.LineTo(nRight - 10, band.bottom);
                dc.SelectObject(pOld);
            }
        }
    }
    return true;
}

// --- kind 6: the division's group ---------------------------------------------------------------------

void CReportItemDelenie::RefreshCaption() {
    const auto* pZiak = DynamicDowncast<CZiak>(m_pObject);
    m_pGroup = nullptr;
    if (!pZiak || !m_pReport) return;
    std::string key = m_pReport->GetColumnHeading(m_nColumn);
    // The heading's names are enclosed in bars so that whole names are compared: "1, 10" becomes
    // "|1|10|", and a group called "0" does not match inside "10". The first matching group in the
    // student's list is used.
    for (std::size_t at = key.find(", "); at != std::string::npos; at = key.find(", ", at + 1)) key.replace(at, 2, "|");
    key = "|" + key + "|";
    for (CObject* p : pZiak->m_lstSkupiny) {
        auto* pGroup = static_cast<CSkupina*>(p);
        if (key.find("|" + pGroup->GetName() + "|") == std::string::npos) continue;
        m_pGroup = pGroup;
        m_strCaption = pGroup->GetName();
        return;
    }
}

bool CReportItemDelenie::Draw(CDC& dc, const CRect& rc) {
    const auto* pZiak = DynamicDowncast<CZiak>(m_pObject);
    bool bFound = false;
    if (pZiak && pZiak->m_pTrieda && m_pReport)
        for (int d = 0; d < pZiak->m_pTrieda->m_nDeleniaCount; ++d)
            if (pZiak->m_pTrieda->GetDelenieText(d) == m_pReport->GetColumnHeading(m_nColumn)) bFound = true;
    // Three cases: the class has this division but the student is in none of its groups, so the
    // base class draws; the student has a group, so its colour fills the cell; or the class lacks
    // the division, which gives the pale fill.
    if (bFound && !m_pGroup) return CReportItem::Draw(dc, rc);
    COLORREF back = m_pGroup ? m_pGroup->GetColor() : RGB(0xE4, 0xE4, 0xF8);
    if (IsRowSelected()) back = LightenColor(back, 0.3);
    dc.FillSolidRect(rc, back);
    // Chosen after the lightening for a selected row, so the text suits the background actually
    // painted.
    dc.SetTextColor(ReadableTextColour(back));
    dc.DrawText(m_strCaption, CRect(rc.left + 10, rc.top + 2, rc.right, rc.bottom),
                DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    return true;
}

int CReportItemDelenie::Compare(const CReportItem& other) const {
    // Students without a group caption go behind those with one.
    if (m_strCaption.empty() != other.m_strCaption.empty()) return m_strCaption.empty() ? 1 : -1;
    if (m_strCaption == other.m_strCaption) return 0;
    return CompareNatural(m_strCaption, other.m_strCaption) - 2;
}

// --- installation ---------------------------------------------------------------------------------------

void InstallStudentReportCells(CReport& report) {
    // The caller owns the returned cell. Column kinds not listed give null, so a new cell class
    // needs a case here before it can appear.
    report.m_createItem = [](CReport& grid, CObject* pObject, int nCol) -> std::unique_ptr<CReportItem> {
        switch (grid.GetReportColumn(nCol).nKind) {
        case ReportCellSeminar: return std::make_unique<CReportItemSeminar>(&grid, pObject, nCol);
        case ReportCellDivision: return std::make_unique<CReportItemDelenie>(&grid, pObject, nCol);
        case ReportCellSeminarName: return std::make_unique<CReportItemSeminarName>(&grid, pObject, nCol);
        case ReportCellStudentTimetable: return std::make_unique<CReportItemStudentPuxvrh>(&grid, pObject, nCol);
        default: return nullptr;
        }
    };
}
