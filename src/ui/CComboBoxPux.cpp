/*
 * Fills a combo box with a year's records and draws its entries; a second, smaller control draws
 * samples of line styles. The Init methods choose the records, Attach binds the control once, and
 * Fill writes the texts into the control and the pointers into m_items in the same order. Drawing
 * and selecting rely on an index meaning the same entry in both, so an entry must be added to or
 * left out of both together.
 */
#include "ui/CComboBoxPux.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/CFastObList.h"
#include "lessons/CHodina.h"
#include "lessons/CMHodina.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "model/CRokObject.h"
#include "platform/CDC.h"
#include "platform/Translate.h"
#include "records/CGrade.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "ui/CMLDialog.h"
#include "ui/SkinImage.h"

IMPLEMENT_DYNAMIC(CComboBoxPux, CObject)
IMPLEMENT_DYNAMIC(CComboLine, CObject)

namespace {

// Only the pointers are copied; the records stay with the list they come from.
std::vector<CObject*> ToVector(const CFastObList& list) { return {list.begin(), list.end()}; }
std::vector<CObject*> ToVector(const CObList& list) { return {list.begin(), list.end()}; }

/// The name of the single entry of index i in the year's list of the entry's kind; empty when none.
template <typename TList>
std::string ComboBoxPuxSingleName(const TList& list, int i) {
    // The type is tested as well as the index, so an entry that stands for several others is not
    // taken for the single one. The first match wins.
    for (const auto* p : list)
        if (p->m_nTyp == ObdobieSingle && p->m_nIndex == i) return p->GetName();
    return {};
}

std::string ComboBoxPuxSingleEntryName(const CObdobie& entry, int i) {
    // Needs an entry with a year; GetRecordChoiceText returns before coming here when m_pRok is
    // null.
    const CRok& rok = *entry.m_pRok;
    switch (entry.GetKind()) {
    case ObdobieWeeks: return ComboBoxPuxSingleName(rok.m_lstTyzdne, i);
    case ObdobieTerms: return ComboBoxPuxSingleName(rok.m_lstTermy, i);
    // Kinds other than weeks and terms are looked up among the days.
    default: return ComboBoxPuxSingleName(rok.m_lstDni, i);
    }
}

}  // namespace

// --- CComboBoxPux --------------------------------------------------------------------------------

CComboBoxPux::CComboBoxPux() { m_itemColors.fill(kWindowColour); }

CComboBoxPux::~CComboBoxPux() {
    // The "none" placeholder is a member: it must never be deleted with an owning list.
    m_items.RemoveAllOf(&m_noneRecord);
    m_items.RemoveAll();
    m_excluded.RemoveAll();
    // The control may still exist after this object, so it must not keep pointing here. The test
    // leaves the control alone if something else draws it by now.
    if (m_pControl && m_pControl->GetOwnerDraw() == this) m_pControl->SetOwnerDraw(nullptr);
}

void CComboBoxPux::Attach(int nId, CMLDialog* pDialog, CRok* pRok) {
    // Once attached, a further call changes nothing, whatever id, dialog or year it brings. This
    // lets Init be called again just to refill the box.
    if (m_pControl || !pDialog) return;
    if (!pDialog->SubclassDlgItem(nId, this)) return;
    m_pDialog = pDialog;
    m_pControl = pDialog->GetDlgItem(nId);
    m_pRok = pRok;
    // A box whose items are not drawn here cannot show the short names in a column of their
    // own: its texts would read "Any day Any".
    if (!(m_pControl->GetStyle() & DCS_OWNERDRAWITEMS)) m_bShowShortName = false;
    const int nWidth = m_pControl->GetWindowRect().Width();
    // The sizes derive from the closed box: at a width of 200 the list drops 250 wide, the
    // threshold is 210 and the second column starts 170 to the right of the name.
    m_nDropWidth = nWidth + 50;
    m_pControl->SetDroppedWidth(m_nDropWidth);
    m_nWideThreshold = nWidth + 10;
    m_nSecondColumnOffset = nWidth - 30;
}

std::string CComboBoxPux::GetRecordText(const CObject* pRecord) const {
    // The cast gives null for a null pointer and for an object that is not a CRecord; both yield
    // an empty text.
    const auto* pRec = dynamic_cast<const CRecord*>(pRecord);
    return pRec ? pRec->GetName() : std::string();
}

std::string CComboBoxPux::GetRecordShortName(const CObject* pRecord) const {
    const auto* pRec = dynamic_cast<const CRecord*>(pRecord);
    return pRec ? pRec->GetShortName() : std::string();
}

std::string CComboBoxPux::GetRecordPictureName(const CObject* pRecord) const {
    const auto* pRec = DynamicDowncast<CRokObject>(pRecord);
    return pRec ? pRec->GetDefaultPictureName() : std::string();
}

std::string CComboBoxPux::GetRecordInfoText(const CObject* pRecord) const {
    // A CObdobie is listed with its single entries in this mode as well, so it is picked out
    // before the general name text is used.
    if (DynamicDowncast<CObdobie>(pRecord)) return GetRecordChoiceText(pRecord);
    const auto* pRec = DynamicDowncast<CRokObject>(pRecord);
    return pRec ? pRec->GetNameText() : GetRecordText(pRecord);
}

std::string CComboBoxPux::GetRecordChoiceText(const CObject* pRecord) const {
    const auto* pEntry = DynamicDowncast<CObdobie>(pRecord);
    if (!pEntry) return GetRecordText(pRecord);
    // A set entry names the single entries it stands for: "Name (A, B)"; an "all" or a single
    // entry needs no more than its name.
    std::string text = pEntry->GetName();
    if (pEntry->m_nTyp == ObdobieAll || pEntry->m_nTyp == ObdobieSingle || !pEntry->m_pRok) return text;
    // "A + B": all of them together; "A / B": one of them.
    const std::string sep = pEntry->m_nTyp == ObdobieCombination ? " + " : " / ";
    std::string parts;
    // The mask is an int, so at most 32 indexes can be tested with 1 << i.
    const int nCount = std::min(pEntry->GetYearCount(), 32);
    const int nUnion = pEntry->GetMaskUnion();
    // With a union of 5, bits 0 and 2 are set: for single entries A, B and C the parts become "A /
    // C", or "A + C" for a combination, and the result is "Name (A / C)".
    for (int i = 0; i < nCount; ++i) {
        if (!(nUnion & (1 << i))) continue;
        const std::string one = ComboBoxPuxSingleEntryName(*pEntry, i);
        // An index without a matching single entry is passed over before the separator is added,
        // so no stray separator appears.
        if (one.empty()) continue;
        parts += (parts.empty() ? "" : sep) + one;
    }
    return parts.empty() ? text : text + " (" + parts + ")";
}

std::string CComboBoxPux::GetEntryText(const CObject* pRecord) const {
    // Modes 1 and 2 have their own texts; any other value, such as InitSeminarGroups' 0, gives the
    // plain record name.
    if (m_nDisplayMode == 1) return GetRecordInfoText(pRecord);
    if (m_nDisplayMode == 2) return GetRecordChoiceText(pRecord);
    return GetRecordText(pRecord);
}

bool CComboBoxPux::RecordHasPicture(const CObject* pRecord) const {
    const auto* pRec = DynamicDowncast<CRokObject>(pRecord);
    return pRec && !pRec->m_strPictureName.empty();
}

void CComboBoxPux::AddNoneEntry(const std::string& text, int& nIndex) {
    if (!m_pControl) return;
    const int i = m_pControl->InsertString(-1, text);
    // Item data 0 makes GetRecordAt return null for this entry, while the placeholder added to
    // m_items keeps the indexes of both lists equal.
    m_pControl->SetItemData(i, 0);
    m_items.AddTail(&m_noneRecord);
    // Only a preselection: a record that Fill finds for pSelected afterwards replaces it.
    if (m_bSelectNone) {
        m_pControl->SetCurSel(i);
        m_nCurrentIndex = i;
    }
    ++nIndex;
}

void CComboBoxPux::Fill(const std::vector<CObject*>& records, CObject* pSelected, bool bWithNone,
                        const std::string& noneText) {
    // Without an attached control nothing is filled, so Attach has to come before Fill, as in
    // Init.
    if (!m_pControl) return;
    m_pControl->ResetContent();
    m_items.RemoveAllOf(&m_noneRecord);
    m_items.RemoveAll();
    m_nCurrentIndex = -1;
    int n = 0;
    if (bWithNone && !m_bNoneLast) AddNoneEntry(noneText, n);
    for (CObject* p : records) {
        // Null and excluded records are left out of the control and of m_items alike, which keeps
        // their indexes equal.
        if (!p || m_excluded.Contains(p)) continue;
        std::string text = GetEntryText(p);
        // The tab separates the two columns; OnDrawItem splits the text there again, for example
        // "Mathematics\tM".
        if (m_bShowShortName) text += "\t" + GetRecordShortName(p);
        const int i = m_pControl->InsertString(-1, text);
        m_items.AddTail(p);
        m_pControl->SetItemDataPtr(i, p);
        ++n;
    }
    if (bWithNone && m_bNoneLast) AddNoneEntry(noneText, n);
    // The position is searched in m_items, not in the records passed in, because a leading none
    // entry and excluded records shift it: with a none entry first, the first record has index 1.
    // A record that was left out leaves the selection as it stands.
    if (pSelected) {
        for (int i = 0; i < m_items.GetCount(); ++i)
            if (m_items.GetAt(i) == pSelected) {
                m_pControl->SetCurSel(i);
                m_nCurrentIndex = i;
                break;
            }
    }
    MatchReferenceItemHeight();
}

void CComboBoxPux::Fill(const CFastObList& records, CObject* pSelected, bool bWithNone, const std::string& noneText) {
    Fill(ToVector(records), pSelected, bWithNone, noneText);
}

void CComboBoxPux::Fill(const CObList& records, CObject* pSelected, bool bWithNone, const std::string& noneText) {
    Fill(ToVector(records), pSelected, bWithNone, noneText);
}

void CComboBoxPux::Init(int nId, CMLDialog* pDialog, const std::vector<CObject*>& records, CRok* pRok,
                        CObject* pSelected, bool bWithNone, const std::string& noneText, int nDisplayMode) {
    // The mode has to be set before Fill, which builds each entry's text through GetEntryText.
    m_nDisplayMode = nDisplayMode;
    Attach(nId, pDialog, pRok);
    Fill(records, pSelected, bWithNone, noneText);
}

void CComboBoxPux::InitClasses(CMLDialog* pDialog, CRok* pRok, CObject* pSelected, bool bWithNone,
                               const std::string& noneText) {
    if (!pRok) return;
    Init(IDC_COMBO_CLASSES, pDialog, ToVector(pRok->m_lstTriedy), pRok, pSelected, bWithNone, noneText);
}

void CComboBoxPux::InitSubjects(int nId, CMLDialog* pDialog, CRok* pRok, CObject* pSelected, bool bWithNone,
                                const std::string& noneText) {
    if (!pRok) return;
    std::vector<CObject*> subjects;
    // Subjects marked as hidden are not offered.
    for (CPredmet* p : pRok->m_lstPredmety)
        if (!p->m_bHiddenInLists) subjects.push_back(p);
    // The selected subject is an exception: if hidden it is appended at the end, since Fill could
    // not select a record that is not in the list.
    if (pSelected && std::find(subjects.begin(), subjects.end(), pSelected) == subjects.end())
        subjects.push_back(pSelected);
    Init(nId, pDialog, subjects, pRok, pSelected, bWithNone, noneText);
}

void CComboBoxPux::InitTerms(int nId, CMLDialog* pDialog, CRok* pRok, CObject* pSelected) {
    if (pRok) Init(nId, pDialog, ToVector(pRok->m_lstTermy), pRok, pSelected, false, {});
}

void CComboBoxPux::InitDays(int nId, CMLDialog* pDialog, CRok* pRok, CObject* pSelected) {
    if (pRok) Init(nId, pDialog, ToVector(pRok->m_lstDni), pRok, pSelected, false, {});
}

void CComboBoxPux::InitWeeks(int nId, CMLDialog* pDialog, CRok* pRok, CObject* pSelected) {
    if (pRok) Init(nId, pDialog, ToVector(pRok->m_lstTyzdne), pRok, pSelected, false, {});
}

void CComboBoxPux::InitGrades(CMLDialog* pDialog, CRok* pRok, CObject* pSelected) {
    if (pRok) Init(IDC_COMBO_GRADES, pDialog, ToVector(pRok->m_lstGrades), pRok, pSelected, true, "");
}

void CComboBoxPux::InitSeminarGroups(CMLDialog* pDialog, CRok* pRok, CPredmet* pPredmet, int nSelectedGroup) {
    std::vector<std::unique_ptr<CRokObject>> records;
    // This first entry has record id -1 and stays selected unless nSelectedGroup equals one of the
    // group numbers from 1 up. Each group entry carries its number as its record id.
    auto first = std::make_unique<CRokObject>();
    first->m_strName = TranslateText("#3632");
    first->m_strShortName = " ";
    first->m_nRecordId = -1;
    CObject* pSelected = first.get();
    records.push_back(std::move(first));

    // The subject's seminar lessons by group number.
    int nMaxGroup = 0;
    // Without a year or a subject nMaxGroup stays 0, so the loop over the groups, which
    // dereferences pRok, is not entered.
    if (pRok && pPredmet)
        for (CHodina* h : pRok->m_lstHodiny)
            if (h->m_pPredmet == pPredmet && h->IsSeminar()) nMaxGroup = std::max(nMaxGroup, h->m_nSeminarGroup);
    // Numbers up to the highest are listed without gaps: if lessons use only groups 1 and 3, group
    // 2 appears too, with a count of 0.
    for (int k = 1; k <= nMaxGroup; ++k) {
        // Each group gets a fresh descriptor, so its periods text covers only that group's
        // lessons.
        CMHodina desc;
        int nLessons = 0;
        for (CHodina* h : pRok->m_lstHodiny)
            if (h->m_pPredmet == pPredmet && h->IsSeminar() && h->m_nSeminarGroup == k) {
                desc.AddHodina(h);
                ++nLessons;
            }
        auto group = std::make_unique<CRokObject>();
        group->m_strName = TranslateText("#1101") + ": " + std::to_string(k);
        group->m_strShortName =
            " " + desc.GetText(2, 0) + " - " + std::to_string(nLessons) + " " + TranslateText("#3631");
        group->m_nRecordId = k;
        if (k == nSelectedGroup) pSelected = group.get();
        records.push_back(std::move(group));
    }
    // The box stores plain pointers to these records. Moving the vector afterwards hands over
    // ownership without moving the records themselves, so the pointers stay valid.
    std::vector<CObject*> list;
    for (auto& r : records) list.push_back(r.get());
    Init(IDC_COMBO_SEMINAR_GROUPS, pDialog, list, pRok, pSelected, false, {}, 0);
    // The entries refer to these records from now on; the previous ones are no longer shown.
    m_ownedRecords = std::move(records);
}

// The selection stays as it is when the record is null or not listed, or no control is attached.
// Otherwise m_nCurrentIndex moves along with it, so the dropped list tints the right entry as
// current.
int CComboBoxPux::SelectRecord(const CObject* pRecord) {
    if (!pRecord || !m_pControl) return 0;
    for (int i = 0; i < m_items.GetCount(); ++i)
        if (m_items.GetAt(i) == pRecord) {
            m_nCurrentIndex = i;
            return m_pControl->SetCurSel(i);
        }
    return 0;
}

CObject* CComboBoxPux::GetRecordAt(int nIndex) const {
    // Reads the control's item data rather than m_items, so the none entry comes back as null and
    // not as its placeholder.
    return m_pControl ? static_cast<CObject*>(m_pControl->GetItemDataPtr(nIndex)) : nullptr;
}

void CComboBoxPux::MatchReferenceItemHeight() {
    // Without a reference combo, or with a height of zero or less, the item height stays
    // unchanged.
    if (!m_pDialog || !m_pDialog->m_pRefCombo || !m_pControl) return;
    const int h = m_pDialog->m_pRefCombo->GetItemHeight();
    if (h <= 0) return;
    m_nItemHeight = h;
    m_pControl->SetItemHeight(h);
}

std::intptr_t CComboBoxPux::OnComboMessage(unsigned nMsg, std::uintptr_t wParam) {
    // Going through the signed type of the same width turns a -1 sent as an unsigned parameter
    // back into -1, which OnDrawItem takes as no forced index.
    if (nMsg == WM_COMBO_FORCE_INDEX) m_nForcedIndex = static_cast<int>(static_cast<std::intptr_t>(wParam));
    return 0;
}

void CComboBoxPux::OnDrawItem(CDrawItemStruct& item) {
    if (!item.m_pDC) return;
    CDC& dc = *item.m_pDC;
    CRect r = item.m_rcItem;
    int i = item.m_nItemId;
    const int nSaved = dc.SaveDC();
    dc.SetTextColor(RGB(0, 0, 0));
    // The closed box's field (no entry, or the window says so) is drawn plain with the name
    // only, a dropped entry with its tints and second column. Widths alone cannot tell them
    // apart: the layout may stretch the field past the threshold, and the dropped list may be
    // no wider than the box.
    const bool bEntry = (item.m_nItemState & ODS_COMBOBOXEDIT) == 0 && item.m_nItemId >= 0;
    // A forced index only stands in for a missing one. bEntry was worked out before from the item
    // itself, so the forced entry is still drawn as the closed field, without tint or second
    // column.
    if (i == -1 && m_nForcedIndex != -1) i = m_nForcedIndex;
    // With no entry to draw, the current record's text is shown. If nothing is selected, or the
    // none entry is, the field gets no text.
    if (i == -1) {
        if (m_pControl) {
            const CObject* pCurrent = GetRecordAt(m_pControl->GetCurSel());
            if (m_pControl->GetCurSel() >= 0 && pCurrent) {
                dc.SetBkMode(TRANSPARENT);
                // The text is built anew instead of read from the item, which could hold a tab and
                // the short name.
                dc.DrawText(GetEntryText(pCurrent), r, DT_LEFT | DT_TOP | DT_NOPREFIX);
            }
        }
        dc.RestoreDC(nSaved);
        return;
    }
    // An index beyond m_items gives no record: the entry then has no picture, indent or
    // availability mark, only its text.
    const CObject* pRecord = i >= 0 && i < m_items.GetCount() ? m_items.GetAt(i) : nullptr;
    const std::string text = m_pControl ? m_pControl->GetItemText(i) : std::string();

    COLORREF crBack = kWindowColour;
    // The first that applies wins: selected, current, unavailable, then the entry's own tint. The
    // last three are for dropped entries only; the closed field keeps the window colour.
    if (item.m_nItemState & ODS_SELECTED) {
        crBack = kSelectedBack;
    } else if (bEntry) {
        // Entries from kMaxTints on have no tint of their own and take the window colour.
        crBack = i < kMaxTints ? m_itemColors[static_cast<std::size_t>(i)] : kWindowColour;
        if (i == m_nCurrentIndex) crBack = kCurrentBack;
        else if (m_bMarkUnavailable && pRecord && !IsRecordAvailable(pRecord)) crBack = kUnavailableBack;
    }
    dc.FillSolidRect(r, crBack);
    dc.SetBkMode(TRANSPARENT);

    const std::size_t tab = text.find('\t');
    // Without a tab, find gives npos, so substr takes the whole text as the name and the second
    // column stays empty.
    const std::string name = text.substr(0, tab);
    const std::string second = tab == std::string::npos ? std::string() : text.substr(tab + 1);

    // With m_bAlwaysPictureColumn the 20 pixels are kept free even for a record without a picture,
    // so that the names line up below each other.
    if (pRecord && (RecordHasPicture(pRecord) || m_bAlwaysPictureColumn)) {
        const std::string picture = GetRecordPictureName(pRecord);
        if (!picture.empty())
            DrawPictureFileInto(dc, ResolveSkinImage(picture, 16), CRect(r.left, r.top, r.left + 20, r.bottom), true,
                                false);
        r.left += 20;
    }
    if (pRecord) {
        const int nIndent = GetRecordIndent(pRecord);
        // An indent of -1 means none; the test keeps it from shifting the text one pixel to the
        // left.
        if (nIndent != -1) r.left += nIndent;
    }
    r.left += 2;
    // Names are data, not labels: "&" is shown as it is.
    dc.DrawText(name, r, DT_LEFT | DT_TOP | DT_NOPREFIX);
    if (bEntry) {
        // The offset counts from where the name starts, not from the row's edge: with an offset of
        // 170 the second column begins at 172, or at 192 after a picture column.
        r.left += m_nSecondColumnOffset;
        dc.DrawText(second, r, DT_LEFT | DT_TOP | DT_NOPREFIX);
    }
    dc.RestoreDC(nSaved);
}

// --- CComboLine ----------------------------------------------------------------------------------------

bool CComboLine::Attach(CDialog* pDialog, int nId) {
    if (!pDialog || !pDialog->SubclassDlgItem(nId, this)) return false;
    m_pControl = pDialog->GetDlgItem(nId);
    return true;
}

void CComboLine::FillStyles() {
    if (!m_pControl) return;
    m_pControl->ResetContent();
    // The texts only make up the number of entries, since DrawStyle goes by the index. Entry 0
    // draws nothing and 1 to 9 are three kinds in three widths; mode 1 adds 10 to 12, a fourth
    // kind.
    for (char c = '0'; c <= '9'; ++c) m_pControl->InsertString(-1, std::string(1, c));
    if (m_nMode == 1)
        for (char c = 'a'; c <= 'c'; ++c) m_pControl->InsertString(-1, std::string(1, c));
}

void CComboLine::DrawStyle(CDC& dc, int nItem, const CRect& rc) const {
    if (nItem <= 0) return;
    // The index holds the kind d and the width w: item 6 gives c = 5, so d = 1 and w = 3. Items 1
    // to 3 are the first kind in widths 1 to 3.
    const int c = nItem - 1;
    const int d = c / 3;
    const int w = c % 3 + 1;
    const int nSaved = dc.SaveDC();
    if (m_nMode == 0) {
        CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
        dc.SelectObject(&pen);
        // Kind 0 is a solid line, as its pieces of 100 follow without a gap; kind 1 has dashes of
        // 20 with gaps of 5, and the rest have dots of 3 with gaps of 3.
        const int dash = d == 0 ? 100 : d == 1 ? 20 : 3;
        const int gap = d == 0 ? 0 : d == 1 ? 5 : 3;
        // The width is built from one-pixel lines stacked downwards: w = 3 draws at 8, 9 and 10
        // pixels below the top. The dashes start at the same x in each line, so they stay aligned.
        for (int k = 0; k < w; ++k) {
            const int y = rc.top + 8 + k;
            for (int x = rc.left; x < rc.right + 50; x += dash + gap) {
                dc.MoveTo(x, y);
                dc.LineTo(x + dash, y);
            }
        }
    } else {
        // Here the pen itself has the width w, and the kind chooses the shape: a level line
        // through the middle, a rising or a falling diagonal, or an ellipse.
        CPen pen(PS_SOLID, w, RGB(0, 0, 0));
        dc.SelectObject(&pen);
        if (d == 0) {
            const int y = (rc.top + rc.bottom) / 2;
            dc.MoveTo(rc.left, y);
            dc.LineTo(rc.right, y);
        } else if (d == 1) {
            dc.MoveTo(rc.left, rc.bottom);
            dc.LineTo(rc.right - 4, rc.top);
        } else if (d == 2) {
            dc.MoveTo(rc.left, rc.top);
            dc.LineTo(rc.right - 4, rc.bottom);
        } else {
            // An ellipse filling the rectangle, as a closed line of 32 segments.
            const double cx = (rc.left + rc.right) / 2.0;
            const double cy = (rc.top + rc.bottom) / 2.0;
            const double rx = rc.Width() / 2.0;
            const double ry = rc.Height() / 2.0;
            constexpr int kSegments = 32;
            constexpr double kPi = 3.14159265358979323846;
            // Starts at the rightmost point, angle 0. The last segment's angle is a full turn and
            // comes back to this point, which closes the line. In a rectangle 40 wide and 20 high
            // at the origin it starts at (40, 10) and reaches (20, 20) after 8 segments.
            dc.MoveTo(static_cast<int>(std::lround(cx + rx)), static_cast<int>(std::lround(cy)));
            for (int s = 1; s <= kSegments; ++s) {
                const double a = 2 * kPi * s / kSegments;
                dc.LineTo(static_cast<int>(std::lround(cx + rx * std::cos(a))),
                          static_cast<int>(std::lround(cy + ry * std::sin(a))));
            }
        }
    }
    dc.RestoreDC(nSaved);
}

void CComboLine::OnDrawItem(CDrawItemStruct& item) {
    // A negative id, as for a field without an entry, draws nothing.
    if (item.m_pDC && item.m_nItemId >= 0) DrawStyle(*item.m_pDC, item.m_nItemId, item.m_rcItem);
}
